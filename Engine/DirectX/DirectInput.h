#pragma once

#include "Engine/Core/StartableSystem.h"
#include "Engine/Platform/Window.h"

#include <cstdint>

namespace Yarv
{

// The keyboard, the mouse and the game pad, read once per rendered frame. Each update reports what
// changed since the last one, event by event, to an UpdateFunctor; the key state it keeps answers
// the modifier queries. Started by the core's start chain once the graphics device exists, stopped
// by its reverse chain.
class DirectInput : public StartableSystem
{
public:
    static constexpr int KEY_COUNT = 256;
    static constexpr int MOUSE_BUTTON_COUNT = 8;
    static constexpr int KEY_LEFT_ALT = 0x38;
    static constexpr int KEY_RIGHT_ALT = 0xB8;
    static constexpr int KEY_LEFT_CTRL = 0x1D;
    static constexpr int KEY_RIGHT_CTRL = 0x9D;
    static constexpr int KEY_LEFT_SHIFT = 0x2A;
    static constexpr int KEY_RIGHT_SHIFT = 0x36;

    // The receiver of one update's reports. The first argument is the device number, always 0.
    class UpdateFunctor
    {
    public:
        virtual ~UpdateFunctor() = default;
        virtual void OnKeyboardKey(int keyboard, int key, bool isDown) = 0;
        virtual void OnMouseButton(int mouse, int button, bool isDown) = 0;
        // Axis 0 = x, 1 = y (mouse counts), 2 = wheel (notches).
        virtual void OnMouseAxis(int mouse, int axis, float value) = 0;
        virtual void OnGamePadButton(int gamePad, int button, bool isDown) = 0;
        virtual void OnGamePadAxis(int gamePad, int axis, float value) = 0;
        // The direction pad: x and y, each -1, 0 or 1.
        virtual void OnGamePadPad(int gamePad, int pad, const int* direction) = 0;
        // The cursor put at a window pixel by the scripted source.
        virtual void OnCursorPlaced(int mouse, int x, int y) = 0;
    };

    bool Setup(Platform::WindowHandle window);
    void ShutDown();
    // The window became active: the keyboard is read whole on the next update, so that a key
    // released while another window had the focus is reported released.
    void Acquire();
    // The graphics device changed: the keyboard is read whole on the next update.
    void MarkKeyboardForReacquisition() { m_IsKeyboardReacquisitionNeeded = true; }
    bool IsKeyboardReacquisitionNeeded() const { return m_IsKeyboardReacquisitionNeeded; }

    // Reports every queued device event, then counts the update.
    void Update(UpdateFunctor& functor);
    int GetUpdateCount() const { return m_UpdateCount; }

    // The keyboard's name of a key; "*UNKNOWN*" for a code without one.
    const wchar_t* GetKeyName(int keyID) const;
    bool IsKeyDown(int keyID) const;
    // During a key's own report these still show the key's previous position.
    bool IsAltDown() const { return IsKeyDown(KEY_LEFT_ALT) || IsKeyDown(KEY_RIGHT_ALT); }
    bool IsCtrlDown() const { return IsKeyDown(KEY_LEFT_CTRL) || IsKeyDown(KEY_RIGHT_CTRL); }
    bool IsShiftDown() const { return IsKeyDown(KEY_LEFT_SHIFT) || IsKeyDown(KEY_RIGHT_SHIFT); }
    bool IsMouseButtonDown(int button) const;

    // Test support: every key and button up, nothing queued, the count at 0.
    void ResetForTesting();

private:
    void ResyncKeyboard(UpdateFunctor& functor);

    int m_UpdateCount = 0;
    bool m_IsKeyboardReacquisitionNeeded = false;
    uint8_t m_KeyStates[KEY_COUNT] = {};
    uint8_t m_MouseButtonStates[MOUSE_BUTTON_COUNT] = {};
};

extern DirectInput g_DirectInput;

} // namespace Yarv

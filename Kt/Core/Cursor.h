#pragma once

#include "Engine/DirectX/D3D9.h"

#include <cstdint>
#include <vector>

namespace Yarv::Platform
{
struct CursorPictureState;
}

namespace Yarv
{

// The one mouse cursor of the game: where it is in window pixels, which of the three cursor
// buttons are down, and the kind of picture it shows. The cursor handlers record a button before
// any window sees its event, so every reader agrees on the buttons during the event.
//
// The pictures live as long as the graphics device: a device reset makes them again from the
// "Textures" data folder and shows the plain arrow. A cursor that never made its pictures (the
// tests' own) leaves the window system's cursor alone.
class Cursor : public D3D9DeviceChangeCallback
{
public:
    static constexpr int BUTTON_COUNT = 3;

    enum class InputState : int
    {
        Down = 0,
        Up = 1,
    };

    // The kinds of picture, chosen each frame by the in-game user interface.
    enum Kind : int
    {
        KIND_NONE = 0,
        KIND_DEFAULT = 1,
        KIND_ATTACK = 2,
        KIND_MOVE = 3,
        KIND_USE_ABILITY = 4,
        KIND_MODULE_PLACEMENT = 5,
        KIND_RIGHT_CLICK_ATTACK = 6,
        KIND_RIGHT_CLICK_MOVE = 7,
        KIND_FOCUS = 8,
        KIND_SET_RALLY_POINT = 9,
        KIND_PING = 10,
        KIND_ALLY_PING_ATTACK = 11,
        KIND_ALLY_PING_DEFEND = 12,
        KIND_INVALID_ACTION = 13,
        KIND_COUNT = 14,
    };

    Cursor() = default;
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    void SetPosition(int x, int y);
    int GetX() const { return m_X; }
    int GetY() const { return m_Y; }

    // Asserts a button in 0 to 2 and ignores any other.
    void SetInputState(int button, InputState state);
    InputState GetInputState(int button) const;
    bool IsButtonDown(int button) const { return GetInputState(button) == InputState::Down; }
    bool IsButton0Down() const { return IsButtonDown(0); }

    // Applying the kind already shown does nothing.
    void SetKind(int kind);
    int GetKind() const { return m_Kind; }
    // The picture file of a kind; null for kind 0 (no picture) and for a value outside the table.
    static const wchar_t* GetPictureFileName(int kind);
    // The pixel of a kind's picture that points.
    static void GetHotSpot(int kind, int& x, int& y);
    // The side of every picture, in pixels.
    static constexpr int PICTURE_SIZE = 32;

    // A picture file of the "Textures" data folder as A8R8G8B8 words, top row first, opaque black made
    // clear. False, with a clear picture of PICTURE_SIZE, when the file is missing or unreadable.
    static bool ReadPicture(const wchar_t* fileName, std::vector<uint32_t>& pixels, int& width, int& height);
    // Makes every kind's picture (opaque black becomes clear; a file that is missing leaves its
    // picture clear), then shows kind 1. Each made picture is forgotten first.
    void MakePictures();
    void ReleasePictures();
    // The window system's picture of the kind; null for none.
    Platform::CursorPictureState* GetPicture(int kind) const;

    void OnResetDevice() override { MakePictures(); }
    void OnLostDevice() override { ReleasePictures(); }

    // Test support: back to the start: at 0, 0, every button up, no kind, no pictures.
    void Reset();

private:
    int m_X = 0;
    int m_Y = 0;
    int m_Kind = -1;
    InputState m_Buttons[BUTTON_COUNT] = {InputState::Up, InputState::Up, InputState::Up};
    Platform::CursorPictureState* m_Pictures[KIND_COUNT] = {};
    bool m_ArePicturesMade = false;
};

extern Cursor g_Cursor;

} // namespace Yarv

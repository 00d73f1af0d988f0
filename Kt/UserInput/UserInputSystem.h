#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DirectX/DirectInput.h"
#include "Engine/File/FilePath.h"
#include "Kt/UserInput/UserInputID.h"

#include <cstdint>

namespace Yarv
{

// The device kinds a binding names; the names are the "Device" values of the key-binding file.
namespace UserInputDevice
{
enum Enum : int32_t
{
    Invalid = -1,
    MOUSE_BUTTONS,
    MOUSE_AXIS,
    KEYBOARD,
    GAMEPAD_BUTTONS,
    GAMEPAD_AXIS,
    GAMEPAD_PAD,
};
constexpr int COUNT = 6;
// "Invalid" for -1; any other value outside the list asserts and gives null.
const wchar_t* GetName(Enum device);
} // namespace UserInputDevice

// A step size of the market and HUD controls: the large one while Shift is held.
class ButtonPressAmount : public Archivable
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    float GetAmount(bool isIncrease, bool isShiftDown) const;
    float GetIncrease(bool isShiftDown) const { return GetAmount(true, isShiftDown); }

    float smallAmount = 0.0f;
    float largeAmount = 0.0f;
};

// Turns the devices' reports into input ids. Every id has a current value and up to two bindings
// of a device input with a required Alt/Ctrl/Shift state. A changed id is dispatched: a few are
// global actions, the cursor ids drive the game's cursor handlers, and the action ids go to the
// user action system. The bindings live in the key-binding file.
class UserInputSystem
{
public:
    static constexpr int MAX_MAPPINGS = 2;
    static constexpr int FILE_VERSION = 1130;
    static constexpr const wchar_t* FILE_NAME = L"ostrel.uimappings.setting";

    struct MappingInfo : public Archivable
    {
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;

        UserInputDevice::Enum device = UserInputDevice::Invalid;
        int32_t deviceInputID = -1;
        bool isAltDown = false;
        bool isCtrlDown = false;
        bool isShiftDown = false;
    };

    // The bindings of one id, in the order they were added.
    struct UserInputMappings : public Archivable
    {
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;

        MappingInfo mappings[MAX_MAPPINGS];
        int count = 0;
    };

    // What the dispatched ids reach outside this system. The defaults stand for a program without
    // a game: nothing is handled.
    class Handler
    {
    public:
        virtual ~Handler() = default;
        // The global actions of the ids below 18 and above 316 on their release; true when handled.
        virtual bool PerformGlobalAction(UserInputID::Enum) { return false; }
        // The user action system, for ids 18 to 316 on their release.
        virtual bool PerformUserAction(UserInputID::Enum) { return false; }
        // The game's cursor handlers: axis 0 = x, 1 = y.
        virtual void OnCursorMove(int, float) {}
        virtual void OnScrollWheel(float) {}
        virtual void OnCursorButton(int, bool) {}
        // The cursor put at a window pixel by the scripted source, as a window system's pointer move.
        virtual void OnCursorPlaced(int, int) {}
        // A game-pad button, offered to the windows before the key bindings; true when a window
        // took it (a taken press reaches no binding).
        virtual bool OnGamePadButton(int, bool) { return false; }
        virtual bool AreMouseButtonsSwapped() const { return false; }
        // The engine debug menu's navigation while it is open; true when it is.
        virtual bool NavigateDebugMenu(UserInputID::Enum, bool) { return false; }
        // A handled input was released: the player did one more thing.
        virtual void OnUserActionCounted() {}
    };

    UserInputSystem();

    // Defaults, then the key-binding file; true.
    bool StartUp();
    // Once per rendered frame: the devices' reports of the frame.
    void Update();
    void Update(DirectInput& input);

    // Not owned; null restores the defaults.
    void SetHandler(Handler* handler);
    // The devices whose key state answers the modifiers (the global one unless a test sets another).
    void SetDirectInput(DirectInput* input) { m_pDirectInput = input != nullptr ? input : &g_DirectInput; }

    const UserInput& GetUserInput(int id) const;
    void GetMappingText(int id, wchar_t* text, int textSize) const;
    void ResetToDefaults();
    void ClearMappings(int id);
    void SetIDAwaitingMapping(UserInputID::Enum id) { m_IDAwaitingMapping = id; }
    UserInputID::Enum GetIDAwaitingMapping() const { return m_IDAwaitingMapping; }
    void AddMapping(int id, UserInputDevice::Enum device, int deviceInputID, bool isAltDown, bool isCtrlDown,
                    bool isShiftDown);
    // The first binding of the id naming the device input; null when none. Modifiers play no part.
    const MappingInfo* FindMapping(int id, UserInputDevice::Enum device, int deviceInputID) const;
    int GetMappingCount(int id) const;
    // Whether a key bound to the id is held now (an input shown while held, such as "ShowAllBars").
    bool IsInputHeld(int id) const;
    const MappingInfo& GetMapping(int id, int index) const;

    bool SaveMappings();
    // The file's path in the per-user settings folder; empty without one.
    static FilePath GetFilePath();
    // The key-binding file at another path (tests and tools).
    bool SaveMappingsTo(const FilePath& path);
    void LoadMappingsFrom(const FilePath& path);

    // The device events.
    void OnButton(UserInputDevice::Enum device, int deviceInputID, bool isDown);
    void OnMouseAxis(int axis, float delta);
    void OnGamePadAxis(int axis, float value);
    void OnGamePadPad(int pad, int x, int y);
    bool DispatchUserInput(const UserInput& input);

    static bool IgnoresModifiers(int id);
    // The handled releases so far: the player's count of user actions. Kept here, on this machine
    // alone: the player statistics enter the checksums, which one machine's key presses must not move.
    int GetUserActionCount() const { return m_UserActionCount; }

private:
    class UpdateFunctor;
    class MappingsFile;

    bool DoModifiersMatch(int id, const MappingInfo& mapping) const;
    void SetAxisValue(int id, UserInputDevice::Enum device, float value, int x, int y);

    UserInput m_UserInputs[UserInputID::COUNT];
    UserInputMappings m_Mappings[UserInputID::COUNT];
    UserInputID::Enum m_IDAwaitingMapping = UserInputID::Invalid;
    int m_UserActionCount = 0;
    Handler m_DefaultHandler;
    Handler* m_pHandler = &m_DefaultHandler;
    DirectInput* m_pDirectInput = &g_DirectInput;
};

extern UserInputSystem g_UserInputSystem;

} // namespace Yarv

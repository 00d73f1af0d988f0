/*
 * Runs the game's window on SDL and turns SDL's events into the program's own messages and device
 * reports. PollEvents takes events from SDL, finds the window each belongs to and hands both to
 * Sdl::TranslateEvent. From there one event can take two paths: TranslateInput feeds the input
 * device layer, while the other translators update the shared key state and queue window messages.
 * The backend class also carries out requests in the other direction, such as size, cursor,
 * clipboard and message box, on the SDL window kept in WindowState::pNative. Start has to succeed
 * before the rest is used, because it opens the video driver and sets the GL attributes that
 * window creation reads.
 */
#include "Engine/Platform/WindowSdl.h"

#include "Engine/Platform/Input.h"
#include "Engine/Platform/Os.h"
#include "Engine/Platform/WindowBackend_local.h"

#include <SDL.h>
#include <cstdio>

namespace Yarv::Platform
{

namespace Sdl
{

// Maps an SDL key code to a VirtualKey number, or to 0 for a key that has none; TranslateKey takes
// 0 as "no message". Left and right Shift, Ctrl and Alt fall together here, and GetSideKey tells
// them apart.
int ToVirtualKey(int sdlKeyCode)
{
    // Letters, digits and function keys run without gaps in both numberings, so the distance from
    // the first key carries over. SDLK_d is 3 past SDLK_a and gives 'A' + 3 = 0x44; SDLK_F5 gives
    // 0x70 + 4 = 0x74.
    if (sdlKeyCode >= SDLK_a && sdlKeyCode <= SDLK_z)
    {
        return 'A' + (sdlKeyCode - SDLK_a);
    }
    if (sdlKeyCode >= SDLK_0 && sdlKeyCode <= SDLK_9)
    {
        return '0' + (sdlKeyCode - SDLK_0);
    }
    if (sdlKeyCode >= SDLK_F1 && sdlKeyCode <= SDLK_F12)
    {
        return VirtualKey::F1 + (sdlKeyCode - SDLK_F1);
    }
    // SDL numbers the keypad 1 to 9 and then 0, so only 1 to 9 can be shifted as a run: keypad 5
    // gives 0x60 + 1 + 4 = 0x65. Keypad 0 has its own case below.
    if (sdlKeyCode >= SDLK_KP_1 && sdlKeyCode <= SDLK_KP_9)
    {
        return VirtualKey::NUMPAD0 + 1 + (sdlKeyCode - SDLK_KP_1);
    }
    switch (sdlKeyCode)
    {
        case SDLK_BACKSPACE:
            return VirtualKey::BACK;
        case SDLK_TAB:
            return VirtualKey::TAB;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return VirtualKey::RETURN;
        case SDLK_ESCAPE:
            return VirtualKey::ESCAPE;
        case SDLK_SPACE:
            return VirtualKey::SPACE;
        case SDLK_PAGEUP:
            return VirtualKey::PRIOR;
        case SDLK_PAGEDOWN:
            return VirtualKey::NEXT;
        case SDLK_END:
            return VirtualKey::END;
        case SDLK_HOME:
            return VirtualKey::HOME;
        case SDLK_LEFT:
            return VirtualKey::LEFT;
        case SDLK_UP:
            return VirtualKey::UP;
        case SDLK_RIGHT:
            return VirtualKey::RIGHT;
        case SDLK_DOWN:
            return VirtualKey::DOWN;
        case SDLK_INSERT:
            return VirtualKey::INSERT;
        case SDLK_DELETE:
            return VirtualKey::DELETE_KEY;
        case SDLK_PAUSE:
            return VirtualKey::PAUSE;
        case SDLK_CAPSLOCK:
            return VirtualKey::CAPITAL;
        case SDLK_PRINTSCREEN:
            return VirtualKey::SNAPSHOT;
        case SDLK_NUMLOCKCLEAR:
            return VirtualKey::NUMLOCK;
        case SDLK_SCROLLLOCK:
            return VirtualKey::SCROLL;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return VirtualKey::SHIFT;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return VirtualKey::CONTROL;
        case SDLK_LALT:
        case SDLK_RALT:
            return VirtualKey::MENU;
        case SDLK_KP_0:
            return VirtualKey::NUMPAD0;
        case SDLK_KP_MULTIPLY:
            return VirtualKey::MULTIPLY;
        case SDLK_KP_PLUS:
            return VirtualKey::ADD;
        case SDLK_KP_MINUS:
            return VirtualKey::SUBTRACT;
        case SDLK_KP_PERIOD:
            return VirtualKey::DECIMAL;
        case SDLK_KP_DIVIDE:
            return VirtualKey::DIVIDE;
        case SDLK_SEMICOLON:
            return VirtualKey::OEM_1;
        case SDLK_EQUALS:
            return VirtualKey::OEM_PLUS;
        case SDLK_COMMA:
            return VirtualKey::OEM_COMMA;
        case SDLK_MINUS:
            return VirtualKey::OEM_MINUS;
        case SDLK_PERIOD:
            return VirtualKey::OEM_PERIOD;
        case SDLK_SLASH:
            return VirtualKey::OEM_2;
        case SDLK_BACKQUOTE:
            return VirtualKey::OEM_3;
        case SDLK_LEFTBRACKET:
            return VirtualKey::OEM_4;
        case SDLK_BACKSLASH:
            return VirtualKey::OEM_5;
        case SDLK_RIGHTBRACKET:
            return VirtualKey::OEM_6;
        case SDLK_QUOTE:
            return VirtualKey::OEM_7;
        default:
            return 0;
    }
}

namespace
{

// Gives the left or right code of a modifier key, and 0 for every other key, which tells
// TranslateKey to use the plain virtual key instead.
int GetSideKey(int sdlKeyCode)
{
    switch (sdlKeyCode)
    {
        case SDLK_LSHIFT:
            return VirtualKey::LSHIFT;
        case SDLK_RSHIFT:
            return VirtualKey::RSHIFT;
        case SDLK_LCTRL:
            return VirtualKey::LCONTROL;
        case SDLK_RCTRL:
            return VirtualKey::RCONTROL;
        case SDLK_LALT:
            return VirtualKey::LMENU;
        case SDLK_RALT:
            return VirtualKey::RMENU;
        default:
            return 0;
    }
}

// The character a key press makes by itself: control characters only. Printable characters come
// from text input, which knows the keyboard layout and the input method.
int GetControlCharacter(const SDL_KeyboardEvent& key, bool isControlDown)
{
    const int code = key.keysym.sym;
    // Ctrl with a letter makes the characters 1 to 26: Ctrl+C is 1 + 2 = 3. This test comes before
    // the switch, which would answer -1 for a letter.
    if (isControlDown && code >= SDLK_a && code <= SDLK_z)
    {
        return 1 + (code - SDLK_a);
    }
    switch (code)
    {
        case SDLK_BACKSPACE:
            return 8;
        case SDLK_TAB:
            return 9;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return isControlDown ? 10 : 13;
        case SDLK_ESCAPE:
            return 27;
        default:
            // The answer for "no character" is negative, so the caller tests for >= 0.
            return -1;
    }
}

// Records the key's new state, then queues the key message and, for a plain press, the control
// character it makes. The state is recorded even when there is no window to send a message to.
void TranslateKey(const SDL_KeyboardEvent& key, WindowHandle window)
{
    const int virtualKey = ToVirtualKey(key.keysym.sym);
    const int sideKey = GetSideKey(key.keysym.sym);
    const bool isDown = key.type == SDL_KEYDOWN;
    // Read before SetKeyState below overwrites it; afterwards a repeat could not be told from a
    // first press. For a modifier the side's own code is asked, so pressing right Shift while left
    // Shift is held still counts as a first press.
    const bool wasDown = virtualKey != 0 && IsKeyDown(sideKey != 0 ? sideKey : virtualKey);

    // A modifier is recorded under its left or right code, not under the common SHIFT, CONTROL or
    // MENU code.
    if (sideKey != 0)
    {
        SetKeyState(sideKey, isDown);
    }
    else if (virtualKey != 0)
    {
        SetKeyState(virtualKey, isDown);
    }

    if (window == nullptr || virtualKey == 0)
    {
        return;
    }

    // Alt held, Alt itself and F10 are system keys, as the game's window procedure expects.
    const bool isAltDown = IsKeyDown(VirtualKey::MENU);
    // The key state has already been updated, so when Alt is released isAltDown may be false by
    // now. Testing for the MENU key itself keeps that release a system message, matching its
    // press.
    const bool isSystemKey = isAltDown || virtualKey == VirtualKey::MENU || virtualKey == VirtualKey::F10;
    // The low word is a repeat count of 1, and bits 16 to 23 hold the low byte of SDL's scancode.
    // Scancode 4 gives 0x00040001.
    WindowLongParameter lParam = 1 | ((key.keysym.scancode & 0xFF) << 16);
    if (wasDown && isDown)
    {
        // Bit 30 says the key was down before this message, so a receiver can tell an automatic
        // repeat from a fresh press.
        lParam |= 1 << 30;
    }
    if (!isDown)
    {
        // A release sets bit 30 (was down) and bit 31 (going up), turning 0x00040001 into
        // 0xC0040001. The shift by 31 is done in the wider type because in a 32-bit int it would
        // land on the sign bit and, on a 64-bit build, spread through the upper half.
        lParam |= (1 << 30) | (static_cast<WindowLongParameter>(1) << 31);
    }

    const uint32_t message = isDown ? (isSystemKey ? WindowMessage::SYSKEYDOWN : WindowMessage::KEYDOWN)
                                    : (isSystemKey ? WindowMessage::SYSKEYUP : WindowMessage::KEYUP);
    QueueMessage(window, message, static_cast<WindowParameter>(virtualKey), lParam);

    // The character follows its KEYDOWN in the queue and shares its lParam. Automatic repeats get
    // here too, so a held Backspace goes on producing characters; system keys produce none here.
    if (isDown && !isSystemKey)
    {
        const int character = GetControlCharacter(key, IsKeyDown(VirtualKey::CONTROL));
        if (character >= 0)
        {
            QueueMessage(window, WindowMessage::CHAR, static_cast<WindowParameter>(character), lParam);
        }
    }
}

// Queues one character message for each wide character of the typed text, in order. One SDL event
// can carry several characters, for instance from an input method.
void TranslateText(const SDL_TextInputEvent& text, WindowHandle window)
{
    if (window == nullptr)
    {
        return;
    }
    // UTF-8 never decodes to more wide characters than it has bytes, so a buffer one longer than
    // SDL's text field holds the whole text and its terminator.
    wchar_t characters[SDL_TEXTINPUTEVENT_TEXT_SIZE + 1];
    Utf8ToWide(characters, SDL_TEXTINPUTEVENT_TEXT_SIZE + 1, text.text);
    // Text typed while Alt is held becomes SYSCHAR, in line with the SYSKEYDOWN that TranslateKey
    // queues for such keys.
    const uint32_t message = IsKeyDown(VirtualKey::MENU) ? WindowMessage::SYSCHAR : WindowMessage::CHAR;
    for (const wchar_t* p = characters; *p != 0; ++p)
    {
        QueueMessage(window, message, static_cast<WindowParameter>(*p), 1);
    }
}

// Builds the held-button and modifier bits of a mouse message's wParam. The buttons come from the
// given SDL mask, but Shift and Ctrl come from the shared key state, so that state must be up to
// date first. The left button with Shift gives 0x0001 | 0x0004 = 0x0005.
WindowParameter GetMouseButtonFlags(uint32_t buttons)
{
    WindowParameter flags = 0;
    if (buttons & SDL_BUTTON_LMASK)
    {
        flags |= 0x0001;
    }
    if (buttons & SDL_BUTTON_RMASK)
    {
        flags |= 0x0002;
    }
    if (buttons & SDL_BUTTON_MMASK)
    {
        flags |= 0x0010;
    }
    if (IsKeyDown(VirtualKey::SHIFT))
    {
        flags |= 0x0004;
    }
    if (IsKeyDown(VirtualKey::CONTROL))
    {
        flags |= 0x0008;
    }
    return flags;
}

// Keeps the size and minimised flag of the WindowState in step with SDL and queues the matching
// messages. The record is changed before the message is queued, so a handler that asks for the
// size or state gets the new one.
void TranslateWindowEvent(const SDL_WindowEvent& event, WindowHandle window)
{
    if (window == nullptr)
    {
        return;
    }
    switch (event.event)
    {
        case SDL_WINDOWEVENT_CLOSE:
            // This only asks: the SDL window stays open until DestroyNativeWindow is called for
            // it.
            QueueMessage(window, WindowMessage::CLOSE, 0, 0);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            window->isMinimized = true;
            // The message carries a size of 0, but the recorded width and height are left alone,
            // so the RESTORED case below can report them again.
            QueueMessage(window, WindowMessage::SIZE, SizeKind::MINIMIZED, 0);
            break;
        case SDL_WINDOWEVENT_MAXIMIZED:
            window->isMinimized = false;
            QueueMessage(window, WindowMessage::SIZE, SizeKind::MAXIMIZED,
                         MakeLongParameter(window->width, window->height));
            break;
        case SDL_WINDOWEVENT_RESTORED:
            window->isMinimized = false;
            QueueMessage(window, WindowMessage::SIZE, SizeKind::RESTORED,
                         MakeLongParameter(window->width, window->height));
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // SDL sends this event for changes made by the program as well as by the user, so a
            // SetClientSize that changes the size also ends up here.
            window->width = event.data1;
            window->height = event.data2;
            QueueMessage(window, WindowMessage::SIZE, SizeKind::RESTORED, MakeLongParameter(event.data1, event.data2));
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            QueueMessage(window, WindowMessage::ACTIVATE, ActivateKind::ACTIVE, 0);
            QueueMessage(window, WindowMessage::ACTIVATEAPP, 1, 0);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Keys released while another window has the focus are never reported to us.
            ClearKeyStates();
            // Both key records are cleared before the messages are queued, so a handler of the
            // deactivation no longer finds a key held down.
            Input::ReleaseAllPhysicalKeys();
            QueueMessage(window, WindowMessage::ACTIVATE, ActivateKind::INACTIVE, 0);
            QueueMessage(window, WindowMessage::ACTIVATEAPP, 0, 0);
            break;
        default:
            break;
    }
}

// The one controller held open, or null when there is none. TranslateInput opens it on an added
// event and closes it when that same device is removed.
SDL_GameController* s_pOpenPad = nullptr;

// The pad's buttons in the device layer's order; the direction buttons are summed into the pad.
int GetPadButtonIndex(int sdlButton)
{
    switch (sdlButton)
    {
        case SDL_CONTROLLER_BUTTON_START:
            return 0;
        case SDL_CONTROLLER_BUTTON_BACK:
            return 1;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return 2;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return 3;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return 4;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return 5;
        case SDL_CONTROLLER_BUTTON_A:
            return 6;
        case SDL_CONTROLLER_BUTTON_B:
            return 7;
        case SDL_CONTROLLER_BUTTON_X:
            return 8;
        case SDL_CONTROLLER_BUTTON_Y:
            return 9;
        default:
            // The direction buttons end here, as does any button without a place in the list; the
            // caller passes them on to QueuePadDirection, which drops those that are not
            // directions.
            return -1;
    }
}

// Keeps the four direction buttons as bits (1 up, 2 down, 4 left, 8 right) and reports them as one
// position with x and y from -1 to 1, where down and right are positive. Up and right held
// together are 1 | 8 = 9 and give x = 1, y = -1.
void QueuePadDirection(const SDL_ControllerButtonEvent& button)
{
    static int s_PadDirections = 0;
    int bit = 0;
    switch (button.button)
    {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            bit = 1;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            bit = 2;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            bit = 4;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            bit = 8;
            break;
        default:
            return;
    }
    const int before = s_PadDirections;
    s_PadDirections = button.state == SDL_PRESSED ? (s_PadDirections | bit) : (s_PadDirections & ~bit);
    // Opposite directions cancel out. If right is pressed while left is held, the bits go from 4
    // to 12 and x goes from -1 to 0.
    const auto sumX = [](int bits) { return ((bits & 8) != 0 ? 1 : 0) - ((bits & 4) != 0 ? 1 : 0); };
    const auto sumY = [](int bits) { return ((bits & 2) != 0 ? 1 : 0) - ((bits & 1) != 0 ? 1 : 0); };
    // One button moves one of the sums by exactly 1, so the position is unchanged only when the
    // button was already in the reported state; such an event is dropped.
    if (sumX(before) == sumX(s_PadDirections) && sumY(before) == sumY(s_PadDirections))
    {
        return;
    }
    Input::Event event;
    event.kind = Input::EventKind::GAMEPAD_PAD;
    event.x = sumX(s_PadDirections);
    event.y = sumY(s_PadDirections);
    Input::QueueEvent(event);
}

// Scales SDL's raw axis value, -32768 to 32767, and returns 0 for values near rest. Nothing is
// rescaled past that limit, so the result jumps from 0 to the true fraction at the edge.
float GetPadAxisValue(int axis, int raw)
{
    // The triggers run 0..1, the sticks -1..1; small values are the stick at rest.
    if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
    {
        // The limit is 30 * 128 = 3840: a raw 3839 gives 0, while 3840 gives about 0.117.
        return raw < 30 * 128 ? 0.0f : static_cast<float>(raw) / 32767.0f;
    }
    // The left stick has the smaller rest zone. A raw 8000 passes on the left stick as about 0.244
    // but counts as rest on the right one.
    const int deadZone = axis == SDL_CONTROLLER_AXIS_LEFTX || axis == SDL_CONTROLLER_AXIS_LEFTY ? 7849 : 8689;
    if (raw > -deadZone && raw < deadZone)
    {
        return 0.0f;
    }
    // The negative side reaches one step further than the positive; clamping -32768 to -32767
    // keeps the result from going below -1.
    return static_cast<float>(raw < -32767 ? -32767 : raw) / 32767.0f;
}

// The device reports of one window-system event, for the input device layer.
void TranslateInput(const SDL_Event& sdlEvent)
{
    Input::Event event;
    switch (sdlEvent.type)
    {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // The device layer reports changes only: the window system's repeats are no new press.
            if (sdlEvent.key.repeat != 0)
            {
                return;
            }
            event.kind = Input::EventKind::KEYBOARD_KEY;
            event.index = Input::KeyCodeFromSdlScancode(sdlEvent.key.keysym.scancode);
            event.isDown = sdlEvent.type == SDL_KEYDOWN;
            // A key code of 0 means the device layer has no code for this scancode, so nothing is
            // reported.
            if (event.index == 0)
            {
                return;
            }
            Input::QueueEvent(event);
            break;
        case SDL_MOUSEMOTION:
            event.kind = Input::EventKind::MOUSE_AXIS;
            // Horizontal and vertical movement are separate reports on axes 0 and 1, and an axis
            // that did not move gets none. The wheel uses axis 2 further down.
            if (sdlEvent.motion.xrel != 0)
            {
                event.index = 0;
                event.value = static_cast<float>(sdlEvent.motion.xrel);
                Input::QueueEvent(event);
            }
            if (sdlEvent.motion.yrel != 0)
            {
                event.index = 1;
                event.value = static_cast<float>(sdlEvent.motion.yrel);
                Input::QueueEvent(event);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            event.kind = Input::EventKind::MOUSE_BUTTON;
            event.isDown = sdlEvent.type == SDL_MOUSEBUTTONDOWN;
            // SDL counts left, middle, right as 1, 2, 3, whereas the device layer wants left,
            // right, middle as 0, 1, 2, so these three are mapped by hand.
            switch (sdlEvent.button.button)
            {
                case SDL_BUTTON_LEFT:
                    event.index = 0;
                    break;
                case SDL_BUTTON_RIGHT:
                    event.index = 1;
                    break;
                case SDL_BUTTON_MIDDLE:
                    event.index = 2;
                    break;
                default:
                    // Buttons past the first three keep SDL's order, moved down by one: SDL's
                    // button 4 becomes 3. The range check below drops those the device layer has
                    // no room for.
                    event.index = sdlEvent.button.button - 1;
                    break;
            }
            if (event.index >= 0 && event.index < Input::MOUSE_BUTTON_COUNT)
            {
                Input::QueueEvent(event);
            }
            break;
        case SDL_MOUSEWHEEL:
            if (sdlEvent.wheel.y != 0)
            {
                event.kind = Input::EventKind::MOUSE_AXIS;
                event.index = 2;
                event.value = static_cast<float>(sdlEvent.wheel.y);
                Input::QueueEvent(event);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            event.kind = Input::EventKind::GAMEPAD_BUTTON;
            event.index = GetPadButtonIndex(sdlEvent.cbutton.button);
            event.isDown = sdlEvent.cbutton.state == SDL_PRESSED;
            if (event.index >= 0)
            {
                Input::QueueEvent(event);
            }
            else
            {
                QueuePadDirection(sdlEvent.cbutton);
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            event.kind = Input::EventKind::GAMEPAD_AXIS;
            event.index = sdlEvent.caxis.axis;
            event.value = GetPadAxisValue(sdlEvent.caxis.axis, sdlEvent.caxis.value);
            Input::QueueEvent(event);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // The first pad found is the one read; others stay closed.
            if (s_pOpenPad == nullptr && SDL_IsGameController(sdlEvent.cdevice.which))
            {
                // An added event carries a device index, which is what the open call takes. If
                // opening fails the pointer stays null, and the next added event gets a try.
                s_pOpenPad = SDL_GameControllerOpen(sdlEvent.cdevice.which);
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Unlike the added event, a removed event carries the instance id, so it has to be
            // compared with the id of the open pad. The removal of another pad is ignored.
            if (s_pOpenPad != nullptr &&
                SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(s_pOpenPad)) == sdlEvent.cdevice.which)
            {
                SDL_GameControllerClose(s_pOpenPad);
                s_pOpenPad = nullptr;
            }
            break;
        default:
            break;
    }
}

} // namespace

// Sends one event down both paths, device report first and window message second. The window may
// be null: nothing is queued then, though key events still go through TranslateKey so that the key
// state stays current.
void TranslateEvent(const SDL_Event& event, WindowHandle window)
{
    if (window != nullptr)
    {
        TranslateInput(event);
    }
    switch (event.type)
    {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            TranslateKey(event.key, window);
            break;
        case SDL_TEXTINPUT:
            TranslateText(event.text, window);
            break;
        case SDL_MOUSEMOTION:
            if (window != nullptr)
            {
                // A motion event brings its own mask of held buttons; button and wheel events do
                // not, so their cases below ask SDL_GetMouseState.
                QueueMessage(window, WindowMessage::MOUSEMOVE, GetMouseButtonFlags(event.motion.state),
                             MakeLongParameter(event.motion.x, event.motion.y));
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        {
            if (window == nullptr)
            {
                break;
            }
            const bool isDown = event.type == SDL_MOUSEBUTTONDOWN;
            // The second press of a double click is sent as DBLCLK in place of DOWN, so the
            // handler sees DOWN, UP, DBLCLK, UP. A third quick press has clicks == 3 and is an
            // ordinary DOWN again.
            const bool isDouble = isDown && event.button.clicks == 2;
            uint32_t message = 0;
            switch (event.button.button)
            {
                case SDL_BUTTON_LEFT:
                    message = isDouble ? WindowMessage::LBUTTONDBLCLK
                                       : (isDown ? WindowMessage::LBUTTONDOWN : WindowMessage::LBUTTONUP);
                    SetKeyState(VirtualKey::LBUTTON, isDown);
                    break;
                case SDL_BUTTON_RIGHT:
                    message = isDouble ? WindowMessage::RBUTTONDBLCLK
                                       : (isDown ? WindowMessage::RBUTTONDOWN : WindowMessage::RBUTTONUP);
                    SetKeyState(VirtualKey::RBUTTON, isDown);
                    break;
                case SDL_BUTTON_MIDDLE:
                    message = isDouble ? WindowMessage::MBUTTONDBLCLK
                                       : (isDown ? WindowMessage::MBUTTONDOWN : WindowMessage::MBUTTONUP);
                    SetKeyState(VirtualKey::MBUTTON, isDown);
                    break;
                default:
                    break;
            }
            // Other mouse buttons leave the message at 0: they are reported to the device layer
            // alone.
            if (message != 0)
            {
                QueueMessage(window, message, GetMouseButtonFlags(SDL_GetMouseState(nullptr, nullptr)),
                             MakeLongParameter(event.button.x, event.button.y));
            }
            break;
        }
        case SDL_MOUSEWHEEL:
            if (window != nullptr)
            {
                const int delta = event.wheel.y * 120;
                // One wheel step counts 120 and goes into the high word of wParam, above the
                // button flags. The cast to 16 bits keeps a negative step from spilling over: -1
                // gives -120, which is 0xFF88 and becomes 0xFF880000.
                QueueMessage(window, WindowMessage::MOUSEWHEEL,
                             (static_cast<WindowParameter>(static_cast<uint16_t>(delta)) << 16) |
                                 GetMouseButtonFlags(SDL_GetMouseState(nullptr, nullptr)),
                             0);
            }
            break;
        case SDL_WINDOWEVENT:
            TranslateWindowEvent(event.window, window);
            break;
        default:
            break;
    }
}

} // namespace Sdl

namespace
{

// The SDL side of WindowBackend. It keeps no members of its own: what belongs to a window lives in
// its WindowState, where pNative is the SDL window and nativeId the number by which events find
// their way back.
class SdlWindowBackend : public WindowBackend
{
public:
    bool Start() override
    {
        // Termination signals are ours: they close the window as a click on its close box does.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // Only the event system is started here. Video is left to StartVideo, which must choose
        // the driver before SDL does.
        if (SDL_Init(SDL_INIT_EVENTS) != 0)
        {
            fprintf(stderr, "SDL_Init failed: %s\n", SDL_GetError());
            return false;
        }
        if (!StartVideo())
        {
            // Takes back the event system, so a failed Start leaves nothing running that it began.
            SDL_QuitSubSystem(SDL_INIT_EVENTS);
            return false;
        }
        // A machine without pad support still plays with keyboard and mouse.
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        {
            fprintf(stderr, "SDL game controllers unavailable: %s\n", SDL_GetError());
        }
        // These requests need a running video subsystem and must precede the creation of the
        // window and its GL context, which pick their pixel format by them.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        return true;
    }

    void Stop() override { SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_VIDEO | SDL_INIT_EVENTS); }

    bool CreateNativeWindow(WindowState& window) override
    {
        // No window exists yet, so this measures the first display and leaves no room for borders.
        // The cut size is written back into the record, which therefore holds what is really
        // requested.
        FitToUsableArea(nullptr, window.width, window.height);
        SDL_Window* pWindow =
            SDL_CreateWindow(window.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, window.width,
                             window.height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
        if (pWindow == nullptr)
        {
            fprintf(stderr, "SDL_CreateWindow failed: %s\n", SDL_GetError());
            return false;
        }
        window.pNative = pWindow;
        // FindWindowOf looks windows up by this id, so it has to be recorded before events are
        // polled. The window is created hidden and appears through Show.
        window.nativeId = SDL_GetWindowID(pWindow);
        return true;
    }

    void DestroyNativeWindow(WindowState& window) override
    {
        // The check and the reset to null make a second call do nothing.
        if (window.pNative != nullptr)
        {
            SDL_DestroyWindow(static_cast<SDL_Window*>(window.pNative));
            window.pNative = nullptr;
        }
    }

    void PollEvents() override
    {
        SDL_Event event;
        // Later events stay in SDL's own queue until the messages of this one have been taken.
        // Otherwise key state and window size would already reflect later events while an earlier
        // message is handled. Events that queue nothing are passed over in the same call.
        while (GetQueuedMessageCount() == 0 && SDL_PollEvent(&event) != 0)
        {
            Sdl::TranslateEvent(event, FindWindowOf(event));
        }
    }

    void WaitForEvents(int) override {}

    void SetTitle(WindowState& window) override { SDL_SetWindowTitle(Native(window), window.title.c_str()); }

    void Show(WindowState& window, bool isVisible) override
    {
        if (isVisible)
        {
            SDL_ShowWindow(Native(window));
        }
        else
        {
            SDL_HideWindow(Native(window));
        }
    }

    void SetClientSize(WindowState& window, int width, int height) override
    {
        FitToUsableArea(Native(window), width, height);
        SDL_SetWindowSize(Native(window), width, height);
        window.width = width;
        window.height = height;
        // Centring comes after the resize because the position is worked out from the window's
        // size. If the display cannot be found, the window stays where it is.
        const int display = SDL_GetWindowDisplayIndex(Native(window));
        if (display >= 0)
        {
            SDL_SetWindowPosition(Native(window), SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                                  SDL_WINDOWPOS_CENTERED_DISPLAY(display));
        }
    }

    void SetFullScreen(WindowState& window, bool isFullScreen, int width, int height) override
    {
        if (isFullScreen)
        {
            SDL_DisplayMode mode;
            // The current mode is fetched first so that its pixel format and refresh rate are kept
            // and only the size is replaced. It must be set before the switch to full screen; if
            // it cannot be read, the switch goes ahead with the mode SDL already has.
            if (SDL_GetWindowDisplayMode(Native(window), &mode) == 0)
            {
                mode.w = width;
                mode.h = height;
                SDL_SetWindowDisplayMode(Native(window), &mode);
            }
            SDL_SetWindowFullscreen(Native(window), SDL_WINDOW_FULLSCREEN);
        }
        else
        {
            SDL_SetWindowFullscreen(Native(window), 0);
        }
    }

    void GetDesktopSize(int& width, int& height) override
    {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0)
        {
            width = mode.w;
            height = mode.h;
        }
        else
        {
            width = 1024;
            height = 768;
        }
    }

    void GetCursorScreenPosition(int& x, int& y) override { SDL_GetGlobalMouseState(&x, &y); }

    void SetCursorScreenPosition(int x, int y) override { SDL_WarpMouseGlobal(x, y); }

    void ScreenToClient(WindowState& window, int& x, int& y) override
    {
        int left = 0;
        int top = 0;
        // SDL gives the position of the client area, without the borders, so subtracting it is
        // enough. With the window at (100, 50), the screen point (130, 90) becomes (30, 40).
        SDL_GetWindowPosition(Native(window), &left, &top);
        x -= left;
        y -= top;
    }

    void* CreateCursor(const uint32_t* pPixels, int width, int height, int hotSpotX, int hotSpotY) override
    {
        // The pixels are only read: the surface is freed before this returns.
        SDL_Surface* const pSurface =
            SDL_CreateRGBSurfaceFrom(const_cast<uint32_t*>(pPixels), width, height, 32, width * 4, 0x00FF0000u,
                                     0x0000FF00u, 0x000000FFu, 0xFF000000u);
        if (pSurface == nullptr)
        {
            fprintf(stderr, "Cursor picture: %s\n", SDL_GetError());
            return nullptr;
        }
        SDL_Cursor* const pCursor = SDL_CreateColorCursor(pSurface, hotSpotX, hotSpotY);
        // The surface is released whether or not the cursor was made; the cursor does not depend
        // on it afterwards.
        SDL_FreeSurface(pSurface);
        if (pCursor == nullptr)
        {
            fprintf(stderr, "Cursor picture: %s\n", SDL_GetError());
        }
        return pCursor;
    }

    void DestroyCursor(void* pCursor) override { SDL_FreeCursor(static_cast<SDL_Cursor*>(pCursor)); }

    void ShowCursor(void* pCursor) override
    {
        // Passing null to SDL_SetCursor would only redraw the current cursor, so hiding is left to
        // SDL_ShowCursor below.
        if (pCursor != nullptr)
        {
            SDL_SetCursor(static_cast<SDL_Cursor*>(pCursor));
        }
        SDL_ShowCursor(pCursor != nullptr ? SDL_ENABLE : SDL_DISABLE);
    }

    bool SetClipboardText(const char* utf8) override { return SDL_SetClipboardText(utf8) == 0; }

    bool GetClipboardText(std::string& utf8) override
    {
        if (!SDL_HasClipboardText())
        {
            return false;
        }
        char* pText = SDL_GetClipboardText();
        // SDL can return null on failure, and a std::string must not be assigned a null pointer.
        // The text belongs to the caller and is freed with SDL_free, which accepts null; empty
        // text is reported as none.
        utf8 = pText != nullptr ? pText : "";
        SDL_free(pText);
        return !utf8.empty();
    }

    int ShowMessageBox(WindowState* pOwner, const char* title, const char* text, const char* const* buttons,
                       int buttonCount, int defaultIndex, int escapeIndex) override
    {
        SDL_MessageBoxButtonData buttonData[3];
        int count = 0;
        for (int i = 0; i < buttonCount && i < 3; ++i)
        {
            buttonData[count].flags = 0;
            if (i == defaultIndex)
            {
                buttonData[count].flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
            }
            if (i == escapeIndex)
            {
                buttonData[count].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
            }
            // The id is the index in the caller's list, so the pressed id can be returned as it
            // is. One button may be both the default and the escape button, since the flags are
            // combined.
            buttonData[count].buttonid = i;
            buttonData[count].text = buttons[i];
            ++count;
        }
        SDL_MessageBoxData data;
        data.flags = SDL_MESSAGEBOX_INFORMATION;
        data.window = pOwner != nullptr ? Native(*pOwner) : nullptr;
        data.title = title;
        data.message = text;
        data.numbuttons = count;
        data.buttons = buttonData;
        data.colorScheme = nullptr;
        int pressed = -1;
        // SDL leaves a negative id when the box was closed without a button; that and a failure to
        // show the box both count as escape.
        if (SDL_ShowMessageBox(&data, &pressed) != 0 || pressed < 0)
        {
            return escapeIndex;
        }
        return pressed;
    }

private:
    static SDL_Window* Native(WindowState& window) { return static_cast<SDL_Window*>(window.pNative); }

    // Only drivers that open real windows: where none of them reaches a display, SDL would fall back
    // to its off-screen driver and the game would run with no window and no word of it. The
    // program runs headless instead, and says so.
    static bool StartVideo()
    {
        struct RealDriver
        {
            const char* name;
            const char* displayVariable;
        };
        const RealDriver REAL_DRIVERS[] = {{"x11", "DISPLAY"}, {"wayland", "WAYLAND_DISPLAY"}};
        const char* requested = SDL_getenv("SDL_VIDEODRIVER");
        // The first pass tries only the driver named in SDL_VIDEODRIVER, the second the others in
        // list order. With "wayland" named and both displays set, the order is wayland, x11; with
        // nothing named, or a name not in the list, it is x11, wayland.
        for (int pass = 0; pass < 2; ++pass)
        {
            for (const RealDriver& driver : REAL_DRIVERS)
            {
                // A driver named in the environment goes first.
                const bool isRequested = requested != nullptr && SDL_strcasecmp(requested, driver.name) == 0;
                const char* display = SDL_getenv(driver.displayVariable);
                // A driver is skipped when it belongs to the other pass or when its display
                // variable is unset or empty.
                if (isRequested != (pass == 0) || display == nullptr || display[0] == 0)
                {
                    continue;
                }
                // The override priority is needed because a hint of normal priority gives way to
                // an SDL_VIDEODRIVER set in the environment, and then the second pass could not
                // try a different driver.
                SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver.name, SDL_HINT_OVERRIDE);
                if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
                {
                    return true;
                }
                fprintf(stderr, "Cannot open the display %s=%s: %s\n", driver.displayVariable, display, SDL_GetError());
            }
        }
        return false;
    }

    // A window, decorations included, never larger than the display's usable area (the desktop
    // less panels and docks).
    static void FitToUsableArea(SDL_Window* pWindow, int& width, int& height)
    {
        const int display = pWindow != nullptr ? SDL_GetWindowDisplayIndex(pWindow) : 0;
        SDL_Rect usable;
        // When the usable area is unknown the requested size is left as it is.
        if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
        {
            return;
        }
        int top = 0;
        int left = 0;
        int bottom = 0;
        int right = 0;
        // Borders are known only for an existing window, and SDL may be unable to tell them even
        // then; they count as 0 in that case.
        if (pWindow == nullptr || SDL_GetWindowBordersSize(pWindow, &top, &left, &bottom, &right) != 0)
        {
            top = left = bottom = right = 0;
        }
        // A usable area of 1920 x 1040 with borders of 30 on top and 1 on the other sides leaves
        // 1918 x 1009 for the client area. Width and height are cut separately and never enlarged,
        // so the proportions can change.
        const int maximumWidth = usable.w - left - right;
        const int maximumHeight = usable.h - top - bottom;
        width = width < maximumWidth ? width : maximumWidth;
        height = height < maximumHeight ? height : maximumHeight;
    }

    // Finds the window an event is meant for. Events with no window id, such as those of a
    // controller, and ids that match no window go to the first window; the result is null only
    // when there is none.
    static WindowHandle FindWindowOf(const SDL_Event& event)
    {
        uint32_t windowId = 0;
        switch (event.type)
        {
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                windowId = event.key.windowID;
                break;
            case SDL_TEXTINPUT:
                windowId = event.text.windowID;
                break;
            case SDL_MOUSEMOTION:
                windowId = event.motion.windowID;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                windowId = event.button.windowID;
                break;
            case SDL_MOUSEWHEEL:
                windowId = event.wheel.windowID;
                break;
            case SDL_WINDOWEVENT:
                windowId = event.window.windowID;
                break;
            default:
                break;
        }
        WindowHandle window = FindWindowByNativeId(windowId);
        return window != nullptr ? window : GetFirstWindow();
    }
};

} // namespace

WindowBackend* CreateSdlWindowBackend()
{
    // Creating the object touches nothing in SDL; that begins with Start. The object is allocated
    // with new and handed to the caller.
    return new SdlWindowBackend;
}

} // namespace Yarv::Platform

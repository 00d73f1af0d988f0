/*
 * Turns the platform layer's queued input events into calls on an UpdateFunctor and keeps a table
 * of which keys and mouse buttons are down. Update drains the queue first, then, if the
 * reacquisition flag is set, compares the whole table with the physical keyboard. Both paths
 * report a key only when it differs from the table, so a change seen by one is not repeated by the
 * other. Mouse movement and game pad events pass through without being stored.
 */
#include "Engine/DirectX/DirectInput.h"

#include "Engine/Debug/Report.h"
#include "Engine/Platform/Input.h"

#include <cstring>

namespace Yarv
{

DirectInput g_DirectInput;

bool DirectInput::Setup(Platform::WindowHandle)
{
    // The window system delivers the devices' events from the start; a pad found later is opened
    // by the platform layer when it is plugged in.
    m_IsStartedUp = true;
    // Flags the first update for a whole-keyboard read, so keys already held at startup are
    // reported then.
    Acquire();
    return true;
}

void DirectInput::ShutDown()
{
    if (!BeginShutDown())
    {
        return;
    }
    Platform::Input::ClearEvents();
}

void DirectInput::Acquire()
{
    m_IsKeyboardReacquisitionNeeded = true;
}

// Catches key changes that produced no event. If the table holds 1 for key 0x38 but the key is
// physically up, the functor gets a release and the entry becomes 0. Code 0 is skipped, as in
// Update.
void DirectInput::ResyncKeyboard(UpdateFunctor& functor)
{
    m_IsKeyboardReacquisitionNeeded = false;
    for (int key = 1; key < KEY_COUNT; ++key)
    {
        const bool isDown = Platform::Input::IsPhysicalKeyDown(key);
        if (isDown != (m_KeyStates[key] != 0))
        {
            // Reported before the table changes, so the modifier queries behave here as they do
            // for queued events.
            functor.OnKeyboardKey(0, key, isDown);
            m_KeyStates[key] = isDown ? 1 : 0;
        }
    }
}

void DirectInput::Update(UpdateFunctor& functor)
{
    Platform::Input::Event event;
    while (Platform::Input::TakeEvent(event))
    {
        switch (event.kind)
        {
            case Platform::Input::EventKind::KEYBOARD_KEY:
                ASSERT(event.index >= 0);
                ASSERT(event.index < KEY_COUNT);
                // A second press of a key already down matches the table and is dropped.
                if (event.index > 0 && event.index < KEY_COUNT && (m_KeyStates[event.index] != 0) != event.isDown)
                {
                    // The modifiers still show the key's previous position while it is reported.
                    functor.OnKeyboardKey(0, event.index, event.isDown);
                    m_KeyStates[event.index] = event.isDown ? 1 : 0;
                }
                break;
            case Platform::Input::EventKind::MOUSE_BUTTON:
                if (event.index >= 0 && event.index < MOUSE_BUTTON_COUNT &&
                    (m_MouseButtonStates[event.index] != 0) != event.isDown)
                {
                    functor.OnMouseButton(0, event.index, event.isDown);
                    m_MouseButtonStates[event.index] = event.isDown ? 1 : 0;
                }
                break;
            case Platform::Input::EventKind::MOUSE_AXIS:
                if (event.index >= 0 && event.index <= 2)
                {
                    functor.OnMouseAxis(0, event.index, event.value);
                }
                break;
            case Platform::Input::EventKind::GAMEPAD_BUTTON:
                functor.OnGamePadButton(0, event.index, event.isDown);
                break;
            case Platform::Input::EventKind::GAMEPAD_AXIS:
                functor.OnGamePadAxis(0, event.index, event.value);
                break;
            case Platform::Input::EventKind::GAMEPAD_PAD:
            {
                // The functor receives a pointer to this local array, so it must copy the values
                // to keep them beyond the call.
                const int direction[2] = {event.x, event.y};
                functor.OnGamePadPad(0, 0, direction);
                break;
            }
            case Platform::Input::EventKind::CURSOR_POSITION:
                functor.OnCursorPlaced(0, event.x, event.y);
                break;
        }
    }
    // After the queue, so that the whole-keyboard read sees where the events left every key.
    if (m_IsKeyboardReacquisitionNeeded)
    {
        ResyncKeyboard(functor);
    }
    // Counted last, so a functor that reads the count during its reports sees only finished
    // updates.
    ++m_UpdateCount;
}

const wchar_t* DirectInput::GetKeyName(int keyID) const
{
    ASSERT(keyID >= 0);
    ASSERT(keyID < KEY_COUNT);
    // Code 0 passes the asserts but has no name here, so it gets the fallback text.
    const wchar_t* pName = keyID > 0 && keyID < KEY_COUNT ? Platform::Input::GetKeyName(keyID) : nullptr;
    return pName != nullptr ? pName : L"*UNKNOWN*";
}

bool DirectInput::IsKeyDown(int keyID) const
{
    return keyID >= 0 && keyID < KEY_COUNT && m_KeyStates[keyID] != 0;
}

bool DirectInput::IsMouseButtonDown(int button) const
{
    return button >= 0 && button < MOUSE_BUTTON_COUNT && m_MouseButtonStates[button] != 0;
}

void DirectInput::ResetForTesting()
{
    Platform::Input::ClearEvents();
    std::memset(m_KeyStates, 0, sizeof(m_KeyStates));
    std::memset(m_MouseButtonStates, 0, sizeof(m_MouseButtonStates));
    m_UpdateCount = 0;
    // With the flag cleared, the next update does not read the physical keyboard unless it is
    // marked again.
    m_IsKeyboardReacquisitionNeeded = false;
}

} // namespace Yarv

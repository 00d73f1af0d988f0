/*
 * Keeps one process-wide first-in, first-out ring of input events together with a down/up table of
 * the keyboard. Window backends and the Script functions alike go through QueueEvent, which
 * updates the key table and then appends; the reader drains the ring with TakeEvent. The two
 * states are separate: taking an event leaves the key table alone and ReleaseAllPhysicalKeys
 * leaves the ring alone, while ClearEvents resets both. One constant table translates scan codes
 * and supplies the key names. Nothing here locks, so producers and reader have to share a thread.
 */
#include "Engine/Platform/Input.h"

#include <array>
#include <cstddef>

namespace Yarv::Platform::Input
{

namespace
{

constexpr int INPUT_QUEUE_CAPACITY = 4096;
// Motion stops entering this far before the end, so that releases always find room.
constexpr int INPUT_QUEUE_MOTION_RESERVE = 256;

struct InputQueue
{
    std::array<Event, INPUT_QUEUE_CAPACITY> events{};
    // Slot of the oldest event. The next free slot follows from first and count, and count alone
    // tells an empty ring from a full one.
    int first = 0;
    int count = 0;
    // Indexed by our scan code, after translation, not by the window system's.
    std::array<bool, KEY_COUNT> physicalKeys{};
};

InputQueue& GetInputQueue()
{
    static InputQueue queue;
    return queue;
}

// A cursor position is not motion here: it may fill the ring up to its full capacity like a
// button, because a press queued after it depends on it.
bool IsInputMotion(const Event& event)
{
    return event.kind == EventKind::MOUSE_AXIS || event.kind == EventKind::GAMEPAD_AXIS;
}

struct KeyTableRow
{
    int sdlScancode;
    int keyCode;
    const wchar_t* name;
};

// The one table between the window system's scan codes (SDL_Scancode values, which are the USB
// keyboard usage ids) and our scan codes, with each key's name.
constexpr KeyTableRow INPUT_KEY_TABLE[] = {
    {41, 0x01, L"Esc"},
    {30, 0x02, L"1"},
    {31, 0x03, L"2"},
    {32, 0x04, L"3"},
    {33, 0x05, L"4"},
    {34, 0x06, L"5"},
    {35, 0x07, L"6"},
    {36, 0x08, L"7"},
    {37, 0x09, L"8"},
    {38, 0x0A, L"9"},
    {39, 0x0B, L"0"},
    {45, 0x0C, L"-"},
    {46, 0x0D, L"="},
    {42, 0x0E, L"Backspace"},
    {43, 0x0F, L"Tab"},
    {20, 0x10, L"Q"},
    {26, 0x11, L"W"},
    {8, 0x12, L"E"},
    {21, 0x13, L"R"},
    {23, 0x14, L"T"},
    {28, 0x15, L"Y"},
    {24, 0x16, L"U"},
    {12, 0x17, L"I"},
    {18, 0x18, L"O"},
    {19, 0x19, L"P"},
    {47, 0x1A, L"["},
    {48, 0x1B, L"]"},
    {40, 0x1C, L"Enter"},
    {224, 0x1D, L"Ctrl"},
    {4, 0x1E, L"A"},
    {22, 0x1F, L"S"},
    {7, 0x20, L"D"},
    {9, 0x21, L"F"},
    {10, 0x22, L"G"},
    {11, 0x23, L"H"},
    {13, 0x24, L"J"},
    {14, 0x25, L"K"},
    {15, 0x26, L"L"},
    {51, 0x27, L";"},
    {52, 0x28, L"'"},
    {53, 0x29, L"`"},
    {225, 0x2A, L"Shift"},
    {49, 0x2B, L"\\"},
    {50, 0x2B, L"\\"},
    {29, 0x2C, L"Z"},
    {27, 0x2D, L"X"},
    {6, 0x2E, L"C"},
    {25, 0x2F, L"V"},
    {5, 0x30, L"B"},
    {17, 0x31, L"N"},
    {16, 0x32, L"M"},
    {54, 0x33, L","},
    {55, 0x34, L"."},
    {56, 0x35, L"/"},
    {229, 0x36, L"Right Shift"},
    {85, 0x37, L"Num *"},
    {226, 0x38, L"Alt"},
    {44, 0x39, L"Space"},
    {57, 0x3A, L"Caps Lock"},
    {58, 0x3B, L"F1"},
    {59, 0x3C, L"F2"},
    {60, 0x3D, L"F3"},
    {61, 0x3E, L"F4"},
    {62, 0x3F, L"F5"},
    {63, 0x40, L"F6"},
    {64, 0x41, L"F7"},
    {65, 0x42, L"F8"},
    {66, 0x43, L"F9"},
    {67, 0x44, L"F10"},
    {83, 0x45, L"Num Lock"},
    {71, 0x46, L"Scroll Lock"},
    {95, 0x47, L"Num 7"},
    {96, 0x48, L"Num 8"},
    {97, 0x49, L"Num 9"},
    {86, 0x4A, L"Num -"},
    {92, 0x4B, L"Num 4"},
    {93, 0x4C, L"Num 5"},
    {94, 0x4D, L"Num 6"},
    {87, 0x4E, L"Num +"},
    {89, 0x4F, L"Num 1"},
    {90, 0x50, L"Num 2"},
    {91, 0x51, L"Num 3"},
    {98, 0x52, L"Num 0"},
    {99, 0x53, L"Num Del"},
    {100, 0x56, L"<>"},
    {68, 0x57, L"F11"},
    {69, 0x58, L"F12"},
    {104, 0x64, L"F13"},
    {105, 0x65, L"F14"},
    {106, 0x66, L"F15"},
    {259, 0x90, L"Previous Track"},
    {258, 0x99, L"Next Track"},
    {88, 0x9C, L"Num Enter"},
    {228, 0x9D, L"Right Ctrl"},
    {262, 0xA0, L"Mute"},
    {261, 0xA2, L"Play/Pause"},
    {260, 0xA4, L"Media Stop"},
    {129, 0xAE, L"Volume Down"},
    {128, 0xB0, L"Volume Up"},
    {84, 0xB5, L"Num /"},
    {70, 0xB7, L"Print Screen"},
    {230, 0xB8, L"Right Alt"},
    {72, 0xC5, L"Pause"},
    {74, 0xC7, L"Home"},
    {82, 0xC8, L"Up"},
    {75, 0xC9, L"Page Up"},
    {80, 0xCB, L"Left"},
    {79, 0xCD, L"Right"},
    {77, 0xCF, L"End"},
    {81, 0xD0, L"Down"},
    {78, 0xD1, L"Page Down"},
    {73, 0xD2, L"Insert"},
    {76, 0xD3, L"Delete"},
    {227, 0xDB, L"Left Windows"},
    {231, 0xDC, L"Right Windows"},
    {101, 0xDD, L"Application"},
};

} // namespace

void QueueEvent(const Event& event)
{
    InputQueue& queue = GetInputQueue();
    // Motion is refused from 4096 - 256 = 3840 waiting events on, the other kinds from 4096 on.
    const int limit = IsInputMotion(event) ? INPUT_QUEUE_CAPACITY - INPUT_QUEUE_MOTION_RESERVE : INPUT_QUEUE_CAPACITY;
    // Written before the room check, so a key event that finds the ring full still leaves its
    // state here. The range test protects the array; an event with an index outside it is queued
    // all the same.
    if (event.kind == EventKind::KEYBOARD_KEY && event.index >= 0 && event.index < KEY_COUNT)
    {
        queue.physicalKeys[static_cast<size_t>(event.index)] = event.isDown;
    }
    if (queue.count >= limit)
    {
        return;
    }
    // Wraps at the end of the array: with first 4090 and count 10 the event goes to slot 4100 %
    // 4096 = 4.
    queue.events[static_cast<size_t>((queue.first + queue.count) % INPUT_QUEUE_CAPACITY)] = event;
    ++queue.count;
}

// On an empty ring this returns false and leaves the caller's event as it was, so a reader can
// loop until false.
bool TakeEvent(Event& event)
{
    InputQueue& queue = GetInputQueue();
    if (queue.count == 0)
    {
        return false;
    }
    event = queue.events[static_cast<size_t>(queue.first)];
    queue.first = (queue.first + 1) % INPUT_QUEUE_CAPACITY;
    --queue.count;
    return true;
}

int GetQueuedEventCount()
{
    return GetInputQueue().count;
}

// The old events stay in the array but are out of reach once count is 0.
void ClearEvents()
{
    InputQueue& queue = GetInputQueue();
    queue.first = 0;
    queue.count = 0;
    queue.physicalKeys.fill(false);
}

bool IsPhysicalKeyDown(int keyCode)
{
    return keyCode >= 0 && keyCode < KEY_COUNT && GetInputQueue().physicalKeys[static_cast<size_t>(keyCode)];
}

// Queues no release events: a reader that follows keys through the events has to compare with
// IsPhysicalKeyDown afterwards.
void ReleaseAllPhysicalKeys()
{
    GetInputQueue().physicalKeys.fill(false);
}

// 0 can mean "no key" because no row of the table maps to it. Two window-system codes, 49 and 50,
// share our code 0x2B.
int KeyCodeFromSdlScancode(int sdlScancode)
{
    for (const KeyTableRow& row : INPUT_KEY_TABLE)
    {
        if (row.sdlScancode == sdlScancode)
        {
            return row.keyCode;
        }
    }
    return 0;
}

// The first matching row wins; the two rows of 0x2B carry the same name, so their order does not
// matter. The result is a string literal and is not to be freed.
const wchar_t* GetKeyName(int keyCode)
{
    for (const KeyTableRow& row : INPUT_KEY_TABLE)
    {
        if (row.keyCode == keyCode)
        {
            return row.name;
        }
    }
    return nullptr;
}

namespace Script
{

namespace
{

// Takes the same way in as a device report, so a scripted key also shows in IsPhysicalKeyDown and
// meets the same queue limits.
void QueueScriptedButton(EventKind kind, int index, bool isDown)
{
    Event event;
    event.kind = kind;
    event.index = index;
    event.isDown = isDown;
    QueueEvent(event);
}

void QueueScriptedAxis(int axis, float value)
{
    Event event;
    event.kind = EventKind::MOUSE_AXIS;
    event.index = axis;
    event.value = value;
    QueueEvent(event);
}

} // namespace

void PressKey(int keyCode)
{
    QueueScriptedButton(EventKind::KEYBOARD_KEY, keyCode, true);
}

void ReleaseKey(int keyCode)
{
    QueueScriptedButton(EventKind::KEYBOARD_KEY, keyCode, false);
}

void PressMouseButton(int button)
{
    QueueScriptedButton(EventKind::MOUSE_BUTTON, button, true);
}

void ReleaseMouseButton(int button)
{
    QueueScriptedButton(EventKind::MOUSE_BUTTON, button, false);
}

// The axes are separate events, x before y. An axis that did not move queues nothing: MoveMouse(5,
// 0) adds one event.
void MoveMouse(float dx, float dy)
{
    if (dx != 0.0f)
    {
        QueueScriptedAxis(0, dx);
    }
    if (dy != 0.0f)
    {
        QueueScriptedAxis(1, dy);
    }
}

// Unlike MoveMouse, this queues a movement of 0 too.
void RollWheel(float notches)
{
    QueueScriptedAxis(2, notches);
}

void PlaceCursor(int x, int y)
{
    Event event;
    event.kind = EventKind::CURSOR_POSITION;
    event.x = x;
    event.y = y;
    QueueEvent(event);
}

} // namespace Script

} // namespace Yarv::Platform::Input

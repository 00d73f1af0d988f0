#pragma once

// The raw input devices: keyboard, mouse and game pads, as the device layer above reads them. The
// sdl backend queues the window system's key, button, motion, wheel and game-controller events
// here; a scripted source (tests, headless runs) queues its own. Keys are keyboard scan codes
// (0 to 255, the numbering the key bindings store), translated from the window system's scan codes
// by one table, so that a binding names the same physical key on every keyboard layout.

namespace Yarv::Platform::Input
{

constexpr int KEY_COUNT = 256;
constexpr int MOUSE_BUTTON_COUNT = 8;

enum class EventKind
{
    KEYBOARD_KEY,
    MOUSE_BUTTON,
    // index 0 = x, 1 = y (relative movement in mouse counts), 2 = wheel (in notches).
    MOUSE_AXIS,
    // Buttons in the pad order: 0 start, 1 back, 2 left thumb, 3 right thumb, 4 left shoulder,
    // 5 right shoulder, 6 A, 7 B, 8 X, 9 Y.
    GAMEPAD_BUTTON,
    // index 0 left stick x, 1 left stick y, 2 right stick x, 3 right stick y (-1..1), 4 left trigger,
    // 5 right trigger (0..1).
    GAMEPAD_AXIS,
    // The direction pad as the sum of its pressed directions (x, y each -1, 0 or 1).
    GAMEPAD_PAD,
    // The cursor put at the main window's pixel (x, y) by the scripted source: what a window system
    // reports of a pointer moved there, alike in every backend (the headless one has no pointer).
    CURSOR_POSITION,
};

struct Event
{
    EventKind kind = EventKind::KEYBOARD_KEY;
    int index = 0;
    bool isDown = false;
    float value = 0.0f;
    int x = 0;
    int y = 0;
};

// Appends an event; a key event also updates the physical key state below. The queue holds a
// bounded number of events: the oldest motion is never worth more than a lost key release, so once
// full, further motion is dropped while button and key events still enter.
void QueueEvent(const Event& event);
bool TakeEvent(Event& event);
int GetQueuedEventCount();
void ClearEvents();

// The physical state of a key as the last queued event left it; the device layer compares with it
// when it reads the keyboard whole again (after the window was inactive).
bool IsPhysicalKeyDown(int keyCode);
// The window lost the focus: keys released meanwhile are never reported, so none counts as down.
void ReleaseAllPhysicalKeys();

// The scan code of a window-system scan code (SDL's numbering, the USB usage ids); 0 when the key
// has none.
int KeyCodeFromSdlScancode(int sdlScancode);
// The keyboard's name of a scan code; null for a code without a key.
const wchar_t* GetKeyName(int keyCode);

// The scripted source: the same reports a player's devices give.
namespace Script
{
void PressKey(int keyCode);
void ReleaseKey(int keyCode);
void PressMouseButton(int button);
void ReleaseMouseButton(int button);
void MoveMouse(float dx, float dy);
void RollWheel(float notches);
// Puts the cursor at the main window's pixel. It reaches the game in order with the buttons queued
// around it, so a press queued after it lands there. The window system's pointer stays where it is:
// a real pointer's next move puts the cursor back under it.
void PlaceCursor(int x, int y);
} // namespace Script

} // namespace Yarv::Platform::Input

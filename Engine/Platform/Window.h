#pragma once

#include <cstdint>

// The game window and its message queue. The queue carries our own message kinds, numbered as the
// core's window procedure knows them; the SDL backend turns window-system events into them and the
// headless backend keeps a queue in memory that code and tests feed.

namespace Yarv::Platform
{

struct WindowState;
using WindowHandle = WindowState*;

using WindowParameter = uintptr_t;
using WindowLongParameter = intptr_t;
using WindowResult = intptr_t;

namespace WindowMessage
{
constexpr uint32_t DESTROY = 0x0002;
constexpr uint32_t SIZE = 0x0005;
constexpr uint32_t ACTIVATE = 0x0006;
constexpr uint32_t CLOSE = 0x0010;
constexpr uint32_t QUIT = 0x0012;
constexpr uint32_t ACTIVATEAPP = 0x001C;
constexpr uint32_t SETCURSOR = 0x0020;
constexpr uint32_t KEYDOWN = 0x0100;
constexpr uint32_t KEYUP = 0x0101;
constexpr uint32_t CHAR = 0x0102;
constexpr uint32_t SYSKEYDOWN = 0x0104;
constexpr uint32_t SYSKEYUP = 0x0105;
constexpr uint32_t SYSCHAR = 0x0106;
constexpr uint32_t MOUSEMOVE = 0x0200;
constexpr uint32_t LBUTTONDOWN = 0x0201;
constexpr uint32_t LBUTTONUP = 0x0202;
constexpr uint32_t LBUTTONDBLCLK = 0x0203;
constexpr uint32_t RBUTTONDOWN = 0x0204;
constexpr uint32_t RBUTTONUP = 0x0205;
constexpr uint32_t RBUTTONDBLCLK = 0x0206;
constexpr uint32_t MBUTTONDOWN = 0x0207;
constexpr uint32_t MBUTTONUP = 0x0208;
constexpr uint32_t MBUTTONDBLCLK = 0x0209;
constexpr uint32_t MOUSEWHEEL = 0x020A;
constexpr uint32_t ENTERMENULOOP = 0x0211;
constexpr uint32_t EXITMENULOOP = 0x0212;
constexpr uint32_t ENTERSIZEMOVE = 0x0231;
constexpr uint32_t EXITSIZEMOVE = 0x0232;
// First number free for the program's own messages (the socket layer's is USER + 5).
constexpr uint32_t USER = 0x0400;
} // namespace WindowMessage

// The wParam of SIZE.
namespace SizeKind
{
constexpr WindowParameter RESTORED = 0;
constexpr WindowParameter MINIMIZED = 1;
constexpr WindowParameter MAXIMIZED = 2;
} // namespace SizeKind

// The wParam of ACTIVATE: 0 inactive, otherwise active.
namespace ActivateKind
{
constexpr WindowParameter INACTIVE = 0;
constexpr WindowParameter ACTIVE = 1;
} // namespace ActivateKind

// Virtual key codes of KEYDOWN, KEYUP and the key state.
namespace VirtualKey
{
constexpr int LBUTTON = 0x01;
constexpr int RBUTTON = 0x02;
constexpr int MBUTTON = 0x04;
constexpr int BACK = 0x08;
constexpr int TAB = 0x09;
constexpr int RETURN = 0x0D;
constexpr int SHIFT = 0x10;
constexpr int CONTROL = 0x11;
constexpr int MENU = 0x12; // Alt
constexpr int PAUSE = 0x13;
constexpr int CAPITAL = 0x14;
constexpr int ESCAPE = 0x1B;
constexpr int SPACE = 0x20;
constexpr int PRIOR = 0x21;
constexpr int NEXT = 0x22;
constexpr int END = 0x23;
constexpr int HOME = 0x24;
constexpr int LEFT = 0x25;
constexpr int UP = 0x26;
constexpr int RIGHT = 0x27;
constexpr int DOWN = 0x28;
constexpr int SNAPSHOT = 0x2C;
constexpr int INSERT = 0x2D;
constexpr int DELETE_KEY = 0x2E;
// '0'..'9' are 0x30..0x39 and 'A'..'Z' are 0x41..0x5A.
constexpr int NUMPAD0 = 0x60;
constexpr int MULTIPLY = 0x6A;
constexpr int ADD = 0x6B;
constexpr int SUBTRACT = 0x6D;
constexpr int DECIMAL = 0x6E;
constexpr int DIVIDE = 0x6F;
constexpr int F1 = 0x70; // F1..F12 are 0x70..0x7B
constexpr int F3 = 0x72;
constexpr int F4 = 0x73;
constexpr int F10 = 0x79;
constexpr int NUMLOCK = 0x90;
constexpr int SCROLL = 0x91;
constexpr int LSHIFT = 0xA0;
constexpr int RSHIFT = 0xA1;
constexpr int LCONTROL = 0xA2;
constexpr int RCONTROL = 0xA3;
constexpr int LMENU = 0xA4;
constexpr int RMENU = 0xA5;
constexpr int OEM_1 = 0xBA; // ;:
constexpr int OEM_PLUS = 0xBB;
constexpr int OEM_COMMA = 0xBC;
constexpr int OEM_MINUS = 0xBD;
constexpr int OEM_PERIOD = 0xBE;
constexpr int OEM_2 = 0xBF; // /?
constexpr int OEM_3 = 0xC0; // `~
constexpr int OEM_4 = 0xDB; // [{
constexpr int OEM_5 = 0xDC; // backslash
constexpr int OEM_6 = 0xDD; // ]}
constexpr int OEM_7 = 0xDE; // '"
constexpr int COUNT = 256;
} // namespace VirtualKey

struct Message
{
    WindowHandle window = nullptr;
    uint32_t message = 0;
    WindowParameter wParam = 0;
    WindowLongParameter lParam = 0;
};

using WindowProcedure = WindowResult (*)(WindowHandle window, uint32_t message, WindowParameter wParam,
                                         WindowLongParameter lParam);

// Something else the pump polls on every pass (the socket layer): it may post messages.
using MessagePumpPoller = void (*)();

enum class Backend
{
    SDL,
    HEADLESS,
};

// Picks the backend: headless when forced or when neither DISPLAY nor WAYLAND_DISPLAY is set.
// Returns false when the SDL backend was wanted and could not reach a display through a driver
// that opens real windows (the headless one then runs).
bool SelectBackend(bool forceHeadless);
Backend GetBackend();
// Shuts the window system down (after the last window was destroyed).
void ShutdownBackend();

WindowHandle CreateMainWindow(const wchar_t* title, int clientWidth, int clientHeight, WindowProcedure procedure);
void DestroyWindow(WindowHandle window);
bool IsWindow(WindowHandle window);

// Takes one message, never waits. Polls the window system, the pollers and the termination
// request first; a pending termination becomes a CLOSE of every window.
bool PeekMessage(Message& message);
// Waits at most the given milliseconds for a message. The headless backend has nothing that
// paces it (its device presents at once) and sleeps the whole time; the sdl backend's present
// waits for the display, and its device sleeps while the window is minimised, so it returns at
// once.
void WaitForMessages(int milliseconds);
void TranslateMessage(const Message& message);
WindowResult DispatchMessage(const Message& message);
void PostQuitMessage(int exitCode);
bool PostMessage(WindowHandle window, uint32_t message, WindowParameter wParam, WindowLongParameter lParam);
WindowResult SendMessage(WindowHandle window, uint32_t message, WindowParameter wParam, WindowLongParameter lParam);
WindowResult DefaultWindowProcedure(WindowHandle window, uint32_t message, WindowParameter wParam,
                                    WindowLongParameter lParam);
void AddMessagePumpPoller(MessagePumpPoller poller);
void RemoveMessagePumpPoller(MessagePumpPoller poller);

void SetWindowTitle(WindowHandle window, const wchar_t* title);
// The title as UTF-8, for tests and diagnostics.
const char* GetWindowTitle(WindowHandle window);
void ShowWindow(WindowHandle window, bool isVisible);
bool IsWindowVisible(WindowHandle window);
// On the sdl backend the window is cut to the display's usable area and centred on it; the size
// it got is the one GetWindowClientSize tells.
void SetWindowClientSize(WindowHandle window, int width, int height);
void GetWindowClientSize(WindowHandle window, int& width, int& height);
void SetWindowFullScreen(WindowHandle window, bool isFullScreen, int width, int height);
bool IsWindowMinimized(WindowHandle window);

// The desktop's size (the display mode the window would take in full screen).
void GetDesktopSize(int& width, int& height);

void GetCursorScreenPosition(int& x, int& y);
void ScreenToClient(WindowHandle window, int& x, int& y);
void SetCursorScreenPosition(int x, int y);

// The mouse cursor's pictures. A picture is made of A8R8G8B8 pixels, top row first, with the hot
// spot (the pixel that points) inside it; at most MAX_CURSOR_PICTURE_EXTENT on a side. The sdl
// backend makes a colour cursor of it; the headless backend keeps the record only. Pictures are
// never made or shown until a backend runs: without one, creation fails and showing is remembered.
struct CursorPictureState;
using CursorPicture = CursorPictureState*;
constexpr int MAX_CURSOR_PICTURE_EXTENT = 256;
// Null when the size or the hot spot is out of range or the window system refuses the picture.
CursorPicture CreateCursorPicture(const uint32_t* pPixels, int width, int height, int hotSpotX, int hotSpotY);
// A shown picture is hidden first.
void DestroyCursorPicture(CursorPicture picture);
// Shows the picture as the window's cursor; null hides the cursor.
void ShowCursorPicture(CursorPicture picture);
// What the cursor shows: null while hidden. Also for tests of the headless backend.
CursorPicture GetShownCursorPicture();
// The pictures made and not yet destroyed.
int GetCursorPictureCount();

// Whether the key is down now, as the window system last told (the asynchronous key state).
bool IsKeyDown(int virtualKey);

bool SetClipboardText(const wchar_t* text);
// Fills the buffer with the clipboard's text (cut to fit); false when there is none.
bool GetClipboardText(wchar_t* buffer, int bufferSize);

// A modal box. The buttons are given by their labels (at most three); returns the index of the
// pressed one, or escapeIndex when the box was closed or Escape was pressed. Headless: writes the
// box to standard error and returns escapeIndex.
int ShowMessageBox(WindowHandle owner, const wchar_t* title, const wchar_t* text, const wchar_t* const* buttonLabels,
                   int buttonCount, int defaultIndex, int escapeIndex);

// Test support for both backends: queue a message exactly as if the window system had sent it.
void InjectMessage(const Message& message);
// Test support: set the asynchronous state of a key.
void SetKeyDownForTesting(int virtualKey, bool isDown);

} // namespace Yarv::Platform

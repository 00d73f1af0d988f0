#pragma once

#include "Engine/Platform/Window.h"

#include <cstdint>
#include <string>

// What one window-system backend provides to the shared queue and dispatch of Window.cpp.

namespace Yarv::Platform
{

struct WindowState
{
    WindowProcedure procedure = nullptr;
    std::string title;
    int width = 0;
    int height = 0;
    bool isVisible = false;
    bool isMinimized = false;
    bool isFullScreen = false;
    bool isDestroyed = false;
    void* pNative = nullptr; // the backend's window
    uint32_t nativeId = 0;
};

class WindowBackend
{
public:
    virtual ~WindowBackend() = default;

    virtual bool Start() = 0;
    virtual void Stop() = 0;

    virtual bool CreateNativeWindow(WindowState& window) = 0;
    virtual void DestroyNativeWindow(WindowState& window) = 0;
    // Turns pending window-system events into queued messages, stopping after the first event that
    // queued any.
    virtual void PollEvents() = 0;
    virtual void WaitForEvents(int milliseconds) = 0;

    virtual void SetTitle(WindowState& window) = 0;
    virtual void Show(WindowState& window, bool isVisible) = 0;
    virtual void SetClientSize(WindowState& window, int width, int height) = 0;
    virtual void SetFullScreen(WindowState& window, bool isFullScreen, int width, int height) = 0;
    virtual void GetDesktopSize(int& width, int& height) = 0;

    virtual void GetCursorScreenPosition(int& x, int& y) = 0;
    virtual void SetCursorScreenPosition(int x, int y) = 0;
    virtual void ScreenToClient(WindowState& window, int& x, int& y) = 0;

    // The backend's cursor made of A8R8G8B8 pixels; null when refused. Showing null hides the cursor.
    virtual void* CreateCursor(const uint32_t* pPixels, int width, int height, int hotSpotX, int hotSpotY) = 0;
    virtual void DestroyCursor(void* pCursor) = 0;
    virtual void ShowCursor(void* pCursor) = 0;

    virtual bool SetClipboardText(const char* utf8) = 0;
    virtual bool GetClipboardText(std::string& utf8) = 0;

    virtual int ShowMessageBox(WindowState* pOwner, const char* title, const char* text, const char* const* buttons,
                               int buttonCount, int defaultIndex, int escapeIndex) = 0;
};

WindowBackend* CreateSdlWindowBackend();
WindowBackend* CreateNullWindowBackend();

// Shared by the backends: the queue and the key state.
void QueueMessage(WindowHandle window, uint32_t message, WindowParameter wParam, WindowLongParameter lParam);
void SetKeyState(int virtualKey, bool isDown);
void ClearKeyStates();
WindowHandle FindWindowByNativeId(uint32_t nativeId);
WindowHandle GetFirstWindow();
size_t GetQueuedMessageCount();

inline WindowLongParameter MakeLongParameter(int low, int high)
{
    return static_cast<WindowLongParameter>(static_cast<uint32_t>((static_cast<uint32_t>(low) & 0xFFFFu) |
                                                                  ((static_cast<uint32_t>(high) & 0xFFFFu) << 16)));
}

} // namespace Yarv::Platform

#include "Engine/Platform/Os.h"
#include "Engine/Platform/WindowBackend_local.h"

#include <cstdint>
#include <cstdio>

// The headless window system: windows exist only as records, every call succeeds, the queue is
// fed by code (InjectMessage) and by termination signals.

namespace Yarv::Platform
{

namespace
{

class NullWindowBackend : public WindowBackend
{
public:
    bool Start() override { return true; }
    void Stop() override {}

    bool CreateNativeWindow(WindowState& window) override
    {
        window.nativeId = ++m_NextId;
        return true;
    }

    void DestroyNativeWindow(WindowState&) override {}
    void PollEvents() override {}
    // Nothing arrives but termination signals, which the next poll sees: a plain sleep on the
    // platform clock, so that tests on a clock of their own see the time pass.
    void WaitForEvents(int milliseconds) override { Sleep(milliseconds); }
    void SetTitle(WindowState&) override {}

    void Show(WindowState& window, bool isVisible) override { window.isVisible = isVisible; }

    void SetClientSize(WindowState& window, int width, int height) override
    {
        window.width = width;
        window.height = height;
    }

    void SetFullScreen(WindowState& window, bool isFullScreen, int width, int height) override
    {
        window.isFullScreen = isFullScreen;
        if (isFullScreen)
        {
            window.width = width;
            window.height = height;
        }
    }

    void GetDesktopSize(int& width, int& height) override
    {
        width = 1920;
        height = 1080;
    }

    void GetCursorScreenPosition(int& x, int& y) override
    {
        x = m_CursorX;
        y = m_CursorY;
    }

    void SetCursorScreenPosition(int x, int y) override
    {
        m_CursorX = x;
        m_CursorY = y;
    }

    void ScreenToClient(WindowState&, int&, int&) override {}

    // A cursor is a number that stands for it: nothing is drawn.
    void* CreateCursor(const uint32_t*, int, int, int, int) override
    {
        return reinterpret_cast<void*>(static_cast<uintptr_t>(++m_NextCursor));
    }
    void DestroyCursor(void*) override {}
    void ShowCursor(void*) override {}

    bool SetClipboardText(const char* utf8) override
    {
        m_Clipboard = utf8;
        return true;
    }

    bool GetClipboardText(std::string& utf8) override
    {
        utf8 = m_Clipboard;
        return !m_Clipboard.empty();
    }

    int ShowMessageBox(WindowState*, const char* title, const char* text, const char* const*, int, int,
                       int escapeIndex) override
    {
        fprintf(stderr, "[%s] %s\n", title, text);
        return escapeIndex;
    }

private:
    uint32_t m_NextId = 0;
    uint32_t m_NextCursor = 0;
    int m_CursorX = 0;
    int m_CursorY = 0;
    std::string m_Clipboard;
};

} // namespace

WindowBackend* CreateNullWindowBackend()
{
    return new NullWindowBackend;
}

} // namespace Yarv::Platform

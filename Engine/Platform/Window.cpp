/*
 * Keeps the windows, the message queue, the key states and the cursor pictures of the program, and
 * passes native work to a backend, either windowed or headless. One shared record holds this
 * state. The main loop calls PeekMessage, which polls the backend and the registered pollers,
 * hands out queued messages first and a posted quit last; DispatchMessage then calls the window's
 * procedure. A backend is started on first need if SelectBackend has not chosen one, and
 * ShutdownBackend ends the windows, the cursors and the backend in that order.
 */
#include "Engine/Platform/Window.h"

#include "Engine/Platform/Os.h"
#include "Engine/Platform/Text_local.h"
#include "Engine/Platform/WindowBackend_local.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <memory>
#include <vector>

namespace Yarv::Platform
{

// The address of this object is the handle that callers hold. The native cursor belongs to the
// backend that made it and must be given back to that same backend.
struct CursorPictureState
{
    void* pNative = nullptr;
};

namespace
{

// The state behind the functions below. Nothing here locks it, so calls that touch it must not
// overlap between threads.
struct WindowSystem
{
    std::unique_ptr<WindowBackend> pBackend;
    Backend backend = Backend::HEADLESS;
    // Each entry is allocated on its own, so a handle stays valid when the vector grows. Destroyed
    // windows keep their entry until ShutdownBackend, which lets IsWindow answer for an old
    // handle.
    std::vector<std::unique_ptr<WindowState>> windows;
    std::deque<Message> queue;
    std::vector<MessagePumpPoller> pollers;
    // Quit is a flag and not a queue entry, so it cannot overtake messages still waiting.
    bool isQuitPosted = false;
    int quitCode = 0;
    bool keyStates[VirtualKey::COUNT] = {};
    std::vector<std::unique_ptr<CursorPictureState>> cursorPictures;
    // Not owned: null, or one of the pictures above.
    CursorPictureState* pShownCursorPicture = nullptr;
};

WindowSystem& GetSystem()
{
    static WindowSystem s_System;
    return s_System;
}

// After ShutdownBackend the next call through here starts a backend again. SelectBackend leaves
// one in place even when it returns false.
WindowBackend& GetBackendObject()
{
    WindowSystem& system = GetSystem();
    if (!system.pBackend)
    {
        SelectBackend(false);
    }
    return *system.pBackend;
}

// A backend's cursors go with it: the pictures are forgotten before it stops.
void ReleaseCursorPictures(WindowSystem& system)
{
    if (system.pBackend)
    {
        // The shown cursor is taken off first, so that no cursor is destroyed while it is in use.
        system.pBackend->ShowCursor(nullptr);
        for (const std::unique_ptr<CursorPictureState>& pPicture : system.cursorPictures)
        {
            system.pBackend->DestroyCursor(pPicture->pNative);
        }
    }
    system.cursorPictures.clear();
    system.pShownCursorPicture = nullptr;
}

// Compares addresses without reading through the handle, so a picture already destroyed may be
// asked about.
bool IsCursorPicture(const WindowSystem& system, const CursorPictureState* picture)
{
    return std::any_of(system.cursorPictures.begin(), system.cursorPictures.end(),
                       [picture](const std::unique_ptr<CursorPictureState>& pPicture)
                       { return pPicture.get() == picture; });
}

// A variable set to the empty text counts as unset.
bool HasDisplay()
{
    const char* display = getenv("DISPLAY");
    const char* wayland = getenv("WAYLAND_DISPLAY");
    return (display != nullptr && display[0] != 0) || (wayland != nullptr && wayland[0] != 0);
}

void PollEverything()
{
    WindowSystem& system = GetSystem();
    // Events are taken only when the queue is empty, and one at a time: the key state that the
    // window procedure reads then belongs to the message it handles.
    if (system.queue.empty() && system.pBackend)
    {
        system.pBackend->PollEvents();
    }
    if (system.queue.empty())
    {
        // The loop runs over a copy, because a poller may add or remove pollers, which would
        // invalidate iterators into the original. Pollers are skipped while messages wait.
        for (MessagePumpPoller poller : std::vector<MessagePumpPoller>(system.pollers))
        {
            poller();
        }
    }
    if (IsTerminationRequested())
    {
        // A termination signal closes the program as closing its window does.
        ClearTerminationRequest();
        // CLOSE goes to the back of the queue and through each window's own procedure, which can
        // save or ask before it lets the window go.
        for (const std::unique_ptr<WindowState>& pWindow : system.windows)
        {
            if (!pWindow->isDestroyed)
            {
                QueueMessage(pWindow.get(), WindowMessage::CLOSE, 0, 0);
            }
        }
        if (system.windows.empty())
        {
            PostQuitMessage(0);
        }
    }
}

} // namespace

// False means that a display was found but the windowed backend could not be used, and the
// headless one runs instead. Headless by request, or for lack of a display, returns true.
bool SelectBackend(bool forceHeadless)
{
    WindowSystem& system = GetSystem();
    // Must come before the old backend stops, since its cursors are destroyed through it.
    ReleaseCursorPictures(system);
    if (system.pBackend)
    {
        system.pBackend->Stop();
        system.pBackend.reset();
    }
    if (!forceHeadless && HasDisplay())
    {
        // A program built without the windowed backend has none to start.
        system.pBackend.reset(CreateSdlWindowBackend());
        if (system.pBackend && system.pBackend->Start())
        {
            system.backend = Backend::SDL;
            return true;
        }
        // The backend that failed to start is destroyed before the headless one is created.
        system.pBackend.reset();
        system.pBackend.reset(CreateNullWindowBackend());
        system.pBackend->Start();
        system.backend = Backend::HEADLESS;
        return false;
    }
    system.pBackend.reset(CreateNullWindowBackend());
    system.pBackend->Start();
    system.backend = Backend::HEADLESS;
    return true;
}

Backend GetBackend()
{
    GetBackendObject();
    return GetSystem().backend;
}

// Windows closed here get no DESTROY message, and messages still queued are dropped. Registered
// pollers stay registered. Handles from before this call no longer match a window.
void ShutdownBackend()
{
    WindowSystem& system = GetSystem();
    for (const std::unique_ptr<WindowState>& pWindow : system.windows)
    {
        if (!pWindow->isDestroyed && system.pBackend)
        {
            // Native windows go while the backend still runs; Stop comes last.
            system.pBackend->DestroyNativeWindow(*pWindow);
            pWindow->isDestroyed = true;
        }
    }
    system.windows.clear();
    system.queue.clear();
    system.isQuitPosted = false;
    ReleaseCursorPictures(system);
    if (system.pBackend)
    {
        system.pBackend->Stop();
        system.pBackend.reset();
    }
}

WindowHandle CreateMainWindow(const wchar_t* title, int clientWidth, int clientHeight, WindowProcedure procedure)
{
    WindowBackend& backend = GetBackendObject();
    std::unique_ptr<WindowState> pWindow(new WindowState);
    pWindow->procedure = procedure;
    pWindow->title = ToUtf8String(title);
    pWindow->width = clientWidth;
    pWindow->height = clientHeight;
    // The state is filled in before the backend sees it and joins the list only on success, so a
    // failure leaves no trace. During this call IsWindow does not yet know the window.
    if (!backend.CreateNativeWindow(*pWindow))
    {
        return nullptr;
    }
    // Taken before the move, which leaves pWindow null.
    WindowHandle handle = pWindow.get();
    GetSystem().windows.push_back(std::move(pWindow));
    return handle;
}

void DestroyWindow(WindowHandle window)
{
    if (!IsWindow(window))
    {
        return;
    }
    // As on the design's platform, the window hears of its destruction before it goes.
    if (window->procedure != nullptr)
    {
        // Called directly, not queued, while IsWindow still holds true, so the procedure can still
        // use the window.
        window->procedure(window, WindowMessage::DESTROY, 0, 0);
    }
    GetBackendObject().DestroyNativeWindow(*window);
    window->isDestroyed = true;
    WindowSystem& system = GetSystem();
    // Messages still queued for the window are removed; those of other windows keep their order.
    system.queue.erase(std::remove_if(system.queue.begin(), system.queue.end(),
                                      [window](const Message& message) { return message.window == window; }),
                       system.queue.end());
}

// The handle is read through only once it matches an entry, so null or an unknown address gives
// false.
bool IsWindow(WindowHandle window)
{
    for (const std::unique_ptr<WindowState>& pWindow : GetSystem().windows)
    {
        if (pWindow.get() == window)
        {
            return !window->isDestroyed;
        }
    }
    return false;
}

// Quit is handed out only when the queue is empty, and once per post. With two messages waiting
// and quit code 3 posted, two calls return the messages, the next returns QUIT with 3 in wParam,
// and a further one returns false if nothing new arrived.
bool PeekMessage(Message& message)
{
    PollEverything();
    WindowSystem& system = GetSystem();
    if (!system.queue.empty())
    {
        message = system.queue.front();
        system.queue.pop_front();
        return true;
    }
    if (system.isQuitPosted)
    {
        system.isQuitPosted = false;
        message = Message{nullptr, WindowMessage::QUIT, static_cast<WindowParameter>(system.quitCode), 0};
        return true;
    }
    return false;
}

// Returns at once when PeekMessage already has something to deliver or a termination signal is
// pending; sleeping then would delay it.
void WaitForMessages(int milliseconds)
{
    WindowSystem& system = GetSystem();
    if (milliseconds <= 0 || !system.queue.empty() || system.isQuitPosted || IsTerminationRequested())
    {
        return;
    }
    GetBackendObject().WaitForEvents(milliseconds);
}

void TranslateMessage(const Message&)
{
    // Characters are queued by the backends together with the key that made them.
}

// Messages without a live window, QUIT among them, are answered with 0 and reach no procedure.
WindowResult DispatchMessage(const Message& message)
{
    if (message.window == nullptr || !IsWindow(message.window) || message.window->procedure == nullptr)
    {
        return 0;
    }
    return message.window->procedure(message.window, message.message, message.wParam, message.lParam);
}

// A second call before the quit is delivered replaces the exit code.
void PostQuitMessage(int exitCode)
{
    WindowSystem& system = GetSystem();
    system.isQuitPosted = true;
    system.quitCode = exitCode;
}

bool PostMessage(WindowHandle window, uint32_t message, WindowParameter wParam, WindowLongParameter lParam)
{
    if (!IsWindow(window))
    {
        return false;
    }
    QueueMessage(window, message, wParam, lParam);
    return true;
}

// Runs the procedure before returning, so it overtakes messages already queued.
WindowResult SendMessage(WindowHandle window, uint32_t message, WindowParameter wParam, WindowLongParameter lParam)
{
    return DispatchMessage(Message{window, message, wParam, lParam});
}

WindowResult DefaultWindowProcedure(WindowHandle window, uint32_t message, WindowParameter wParam,
                                    WindowLongParameter lParam)
{
    switch (message)
    {
        case WindowMessage::CLOSE:
            // This posts no quit: a procedure that wants the loop to end calls PostQuitMessage
            // itself, for instance on DESTROY.
            DestroyWindow(window);
            return 0;
        case WindowMessage::SYSKEYDOWN:
            if (wParam == static_cast<WindowParameter>(VirtualKey::F4) && IsKeyDown(VirtualKey::MENU))
            {
                // Posted and not carried out here, so that the window's own procedure receives the
                // CLOSE and can refuse it.
                PostMessage(window, WindowMessage::CLOSE, 0, 0);
            }
            return 0;
        default:
            return 0;
    }
}

// A poller added twice is kept once, so it runs once per pass and a single removal is enough.
void AddMessagePumpPoller(MessagePumpPoller poller)
{
    std::vector<MessagePumpPoller>& pollers = GetSystem().pollers;
    if (std::find(pollers.begin(), pollers.end(), poller) == pollers.end())
    {
        pollers.push_back(poller);
    }
}

void RemoveMessagePumpPoller(MessagePumpPoller poller)
{
    std::vector<MessagePumpPoller>& pollers = GetSystem().pollers;
    pollers.erase(std::remove(pollers.begin(), pollers.end(), poller), pollers.end());
}

void SetWindowTitle(WindowHandle window, const wchar_t* title)
{
    if (!IsWindow(window))
    {
        return;
    }
    // Stored first, because the backend is handed the window state and not the text.
    window->title = ToUtf8String(title);
    GetBackendObject().SetTitle(*window);
}

// The pointer refers to the stored title, so it must not be kept across SetWindowTitle or
// ShutdownBackend.
const char* GetWindowTitle(WindowHandle window)
{
    return IsWindow(window) ? window->title.c_str() : "";
}

void ShowWindow(WindowHandle window, bool isVisible)
{
    if (IsWindow(window))
    {
        // The backend is called while isVisible still holds the old value.
        GetBackendObject().Show(*window, isVisible);
        window->isVisible = isVisible;
    }
}

bool IsWindowVisible(WindowHandle window)
{
    return IsWindow(window) && window->isVisible;
}

void SetWindowClientSize(WindowHandle window, int width, int height)
{
    if (IsWindow(window))
    {
        // The backend keeps the size it could give (a window never outgrows its display).
        GetBackendObject().SetClientSize(*window, width, height);
    }
}

void GetWindowClientSize(WindowHandle window, int& width, int& height)
{
    width = IsWindow(window) ? window->width : 0;
    height = IsWindow(window) ? window->height : 0;
}

void SetWindowFullScreen(WindowHandle window, bool isFullScreen, int width, int height)
{
    if (IsWindow(window))
    {
        GetBackendObject().SetFullScreen(*window, isFullScreen, width, height);
        window->isFullScreen = isFullScreen;
    }
}

bool IsWindowMinimized(WindowHandle window)
{
    return IsWindow(window) && window->isMinimized;
}

void GetDesktopSize(int& width, int& height)
{
    GetBackendObject().GetDesktopSize(width, height);
}

void GetCursorScreenPosition(int& x, int& y)
{
    GetBackendObject().GetCursorScreenPosition(x, y);
}

// For a handle that is no window, x and y stay as they were.
void ScreenToClient(WindowHandle window, int& x, int& y)
{
    if (IsWindow(window))
    {
        GetBackendObject().ScreenToClient(*window, x, y);
    }
}

void SetCursorScreenPosition(int x, int y)
{
    GetBackendObject().SetCursorScreenPosition(x, y);
}

// Unlike most calls here it does not start a backend: without one it returns null. The hot spot
// must lie inside the picture, so a width of 32 allows 0 to 31 for hotSpotX.
CursorPicture CreateCursorPicture(const uint32_t* pPixels, int width, int height, int hotSpotX, int hotSpotY)
{
    WindowSystem& system = GetSystem();
    if (!system.pBackend || pPixels == nullptr || width <= 0 || height <= 0 || width > MAX_CURSOR_PICTURE_EXTENT ||
        height > MAX_CURSOR_PICTURE_EXTENT || hotSpotX < 0 || hotSpotX >= width || hotSpotY < 0 || hotSpotY >= height)
    {
        return nullptr;
    }
    void* const pNative = system.pBackend->CreateCursor(pPixels, width, height, hotSpotX, hotSpotY);
    if (pNative == nullptr)
    {
        return nullptr;
    }
    system.cursorPictures.push_back(std::make_unique<CursorPictureState>());
    system.cursorPictures.back()->pNative = pNative;
    // The handle points to the separately allocated entry, so later additions to the vector do not
    // move it.
    return system.cursorPictures.back().get();
}

void DestroyCursorPicture(CursorPicture picture)
{
    WindowSystem& system = GetSystem();
    const auto found = std::find_if(system.cursorPictures.begin(), system.cursorPictures.end(),
                                    [picture](const std::unique_ptr<CursorPictureState>& pPicture)
                                    { return pPicture.get() == picture; });
    if (picture == nullptr || found == system.cursorPictures.end())
    {
        return;
    }
    if (system.pShownCursorPicture == picture)
    {
        // The backend must let go of the cursor before it is destroyed. This call leaves the
        // vector unchanged, so the iterator found above stays valid.
        ShowCursorPicture(nullptr);
    }
    if (system.pBackend)
    {
        system.pBackend->DestroyCursor(picture->pNative);
    }
    system.cursorPictures.erase(found);
}

void ShowCursorPicture(CursorPicture picture)
{
    WindowSystem& system = GetSystem();
    // A picture unknown here, such as one already destroyed, is treated as null and its native
    // cursor is not touched.
    if (picture != nullptr && !IsCursorPicture(system, picture))
    {
        picture = nullptr;
    }
    system.pShownCursorPicture = picture;
    if (system.pBackend)
    {
        system.pBackend->ShowCursor(picture != nullptr ? picture->pNative : nullptr);
    }
}

CursorPicture GetShownCursorPicture()
{
    return GetSystem().pShownCursorPicture;
}

int GetCursorPictureCount()
{
    return static_cast<int>(GetSystem().cursorPictures.size());
}

// The general codes for shift, control and menu also cover their left and right keys. With just
// RSHIFT held, SHIFT answers true and LSHIFT false.
bool IsKeyDown(int virtualKey)
{
    if (virtualKey < 0 || virtualKey >= VirtualKey::COUNT)
    {
        return false;
    }
    const bool* states = GetSystem().keyStates;
    switch (virtualKey)
    {
        case VirtualKey::SHIFT:
            return states[VirtualKey::SHIFT] || states[VirtualKey::LSHIFT] || states[VirtualKey::RSHIFT];
        case VirtualKey::CONTROL:
            return states[VirtualKey::CONTROL] || states[VirtualKey::LCONTROL] || states[VirtualKey::RCONTROL];
        case VirtualKey::MENU:
            return states[VirtualKey::MENU] || states[VirtualKey::LMENU] || states[VirtualKey::RMENU];
        default:
            return states[virtualKey];
    }
}

bool SetClipboardText(const wchar_t* text)
{
    return GetBackendObject().SetClipboardText(ToUtf8String(text).c_str());
}

bool GetClipboardText(wchar_t* buffer, int bufferSize)
{
    std::string utf8;
    // On failure the buffer becomes an empty text, unless its size leaves no room even for the
    // terminator.
    if (!GetBackendObject().GetClipboardText(utf8) || bufferSize <= 0)
    {
        if (bufferSize > 0)
        {
            buffer[0] = 0;
        }
        return false;
    }
    Utf8ToWide(buffer, bufferSize, utf8.c_str());
    return true;
}

int ShowMessageBox(WindowHandle owner, const wchar_t* title, const wchar_t* text, const wchar_t* const* buttonLabels,
                   int buttonCount, int defaultIndex, int escapeIndex)
{
    std::vector<std::string> labels;
    std::vector<const char*> pointers;
    // At most three buttons are passed on; further labels are dropped.
    for (int i = 0; i < buttonCount && i < 3; ++i)
    {
        labels.push_back(ToUtf8String(buttonLabels[i]));
    }
    // Pointers are taken in a second pass: while labels grows, its strings can move, and the
    // characters of short ones move with them.
    for (const std::string& label : labels)
    {
        pointers.push_back(label.c_str());
    }
    return GetBackendObject().ShowMessageBox(IsWindow(owner) ? owner : nullptr, ToUtf8String(title).c_str(),
                                             ToUtf8String(text).c_str(), pointers.data(),
                                             static_cast<int>(pointers.size()), defaultIndex, escapeIndex);
}

// Does not check the window, unlike PostMessage, so a test can queue a message with no window or a
// dead one.
void InjectMessage(const Message& message)
{
    GetSystem().queue.push_back(message);
}

void SetKeyDownForTesting(int virtualKey, bool isDown)
{
    SetKeyState(virtualKey, isDown);
}

void QueueMessage(WindowHandle window, uint32_t message, WindowParameter wParam, WindowLongParameter lParam)
{
    GetSystem().queue.push_back(Message{window, message, wParam, lParam});
}

// Codes outside the table are ignored, so a caller may pass on a key it could not map.
void SetKeyState(int virtualKey, bool isDown)
{
    if (virtualKey >= 0 && virtualKey < VirtualKey::COUNT)
    {
        GetSystem().keyStates[virtualKey] = isDown;
    }
}

void ClearKeyStates()
{
    bool* states = GetSystem().keyStates;
    std::fill(states, states + VirtualKey::COUNT, false);
}

WindowHandle FindWindowByNativeId(uint32_t nativeId)
{
    for (const std::unique_ptr<WindowState>& pWindow : GetSystem().windows)
    {
        // Destroyed windows keep their entry, and their old id must not catch events meant for a
        // newer window.
        if (!pWindow->isDestroyed && pWindow->nativeId == nativeId)
        {
            return pWindow.get();
        }
    }
    return nullptr;
}

size_t GetQueuedMessageCount()
{
    return GetSystem().queue.size();
}

// Goes by order of creation and skips destroyed windows; null when none is left.
WindowHandle GetFirstWindow()
{
    for (const std::unique_ptr<WindowState>& pWindow : GetSystem().windows)
    {
        if (!pWindow->isDestroyed)
        {
            return pWindow.get();
        }
    }
    return nullptr;
}

} // namespace Yarv::Platform

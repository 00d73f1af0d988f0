/*
 * Gives the window tests a clock set by hand, keys that count as held, ready-made key events and a
 * window that logs what it hears. WindowClock and HeldKey change program-wide state on
 * construction and undo it on destruction, so a test keeps them as locals for as long as it needs
 * them.
 */
#pragma once

#include "Engine/Platform/Window.h"
#include "Engine/Window/FocusWindow.h"
#include "Engine/Window/KeyboardEventInfo.h"
#include "Engine/Window/Window.h"
#include "Engine/Window/WindowImpl.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv::Testing
{

// A clock the windows read instead of real time, set by the test.
class WindowClock
{
public:
    WindowClock() { WindowTime::SetSource(&Now); }
    ~WindowClock() { WindowTime::SetSource(nullptr); }
    // The value is static and stays from one test to the next, so a test sets it before relying on
    // it.
    static void Set(double seconds) { s_Seconds = seconds; }

private:
    static double Now() { return s_Seconds; }
    static inline double s_Seconds = 0.0;
};

// A window that writes every event it hears into a shared log as "<name>:<event>".
class LoggingWindow : public Window
{
public:
    // The log is kept by reference and has to outlive the window.
    LoggingWindow(const wchar_t* name, std::vector<std::wstring>& log, const Rectangle& area) : Window(name), m_Log(log)
    {
        SetRect(area);
    }

    // Cuts the links in both directions, so neither a parent nor a child keeps a pointer to a
    // destroyed window.
    ~LoggingWindow() override
    {
        RemoveAllChildren();
        if (HasParent())
        {
            GetParent()->RemoveChild(this);
        }
    }

    // Logs first and leaves the answer to Window, so SetConsumesCursorInput still decides who
    // takes the event.
    bool OnCursorDown(const CursorCoord& position, int button) override
    {
        Log(L"down");
        return Window::OnCursorDown(position, button);
    }

    bool OnCursorUp(const CursorCoord& position, int button) override
    {
        Log(L"up");
        return Window::OnCursorUp(position, button);
    }

    void OnAnyCursorUp(const CursorCoord&, int) override { Log(L"anyUp"); }
    void OnPreCursorQuery() override { Log(L"preQuery"); }

    bool OnCursorQuery(const CursorCoord&) override
    {
        Log(L"query");
        return m_AnswersQuery;
    }

    bool OnKeyboardEvent(const KeyboardEventInfo&) override
    {
        Log(L"key");
        return m_TakesKeys;
    }

    // The flag is read here, so it has to be set before the window is added to its parent.
    void AddToFocusWindow() override
    {
        if (m_IsFocusable && HasParent())
        {
            AddToNearestFocusWindow(GetParent(), this);
        }
    }

    bool m_AnswersQuery = false;
    bool m_TakesKeys = false;
    bool m_IsFocusable = false;

private:
    void Log(const wchar_t* event) { m_Log.push_back(std::wstring(GetName()) + L":" + event); }

    std::vector<std::wstring>& m_Log;
};

// Holds Shift or Control down for the test's scope.
class HeldKey
{
public:
    // The destructor releases the key whatever its state was before, so two holders of one key
    // must not overlap.
    explicit HeldKey(int virtualKey) : m_Key(virtualKey) { Platform::SetKeyDownForTesting(m_Key, true); }
    ~HeldKey() { Platform::SetKeyDownForTesting(m_Key, false); }

private:
    int m_Key;
};

inline KeyboardEventInfo MakeKey(Key::Type key, int repeat = 1)
{
    return KeyboardEventInfo(key, KeyboardEventInfo::INVALID_CHARCODE(), repeat);
}

inline KeyboardEventInfo MakeCharacter(wchar_t character, int repeat = 1)
{
    return KeyboardEventInfo(Key::CHARCODE, character, repeat);
}

} // namespace Yarv::Testing

#pragma once

#include "Engine/Debug/DebugTextRender.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Render/Color.h"
#include "Engine/Window/CursorCoord.h"

#include <cstddef>
#include <vector>

namespace Yarv
{

class Brush;
class FocusWindow;
class GamePadEvent;
class KeyboardEventInfo;

// The clock the windows read: real seconds since start-up. Tests put a clock of their own in its
// place (auto-repeat, double clicks, the caret's blink), and give it back with null.
namespace WindowTime
{
using Source = double (*)();
double Now();
void SetSource(Source source);
} // namespace WindowTime

// What a parent window hears about its children.
class WindowChildEvents
{
public:
    virtual ~WindowChildEvents() = default;
    virtual bool OnChildEvent(int, int) { return false; }
    // A text list child whose selected line was clicked again within half a second.
    virtual void OnChildListItemActivated(class Window*) {}
    // A text list child without a callback of its own whose selection changed.
    virtual void OnChildListSelectionChanged(class Window*) {}
};

// Asked by a child whether it is enabled; a parent answers for its children.
class IsWindowEnabledCallback
{
public:
    virtual ~IsWindowEnabledCallback() = default;
    virtual bool IsWindowEnabled(const class Window* pChild) const = 0;
};

// The events a window hears; they index the window's last-event times.
namespace WindowEvent
{
enum Code : int
{
    CURSOR_UP = 0,
    CURSOR_DOWN = 1,
    PRE_CURSOR_QUERY = 2,
    CURSOR_QUERY = 3,
    SCROLL_WHEEL_MOVED = 4,
    KEYBOARD = 5,
    GAME_PAD = 6,
    RESERVED = 7,
    COUNT = 8,
};
} // namespace WindowEvent

// One rectangle of the interface with an ordered list of children. Children are drawn first to
// last and hear events last to first, so the last child lies on top; the first window that says
// it handled an event ends it, and only an event no window takes reaches the game world.
//
// A window owns neither its children nor its parent: whoever made a window takes it out of its
// parent before destroying it. Everything a window paints is queued with the window painter and
// drawn in queue order at the end of the pass.
class Window : public WindowChildEvents, public IsWindowEnabledCallback
{
public:
    explicit Window(const wchar_t* name);
    ~Window() override;

    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // ---- What a window class may answer ----
    virtual void OnRectChanged() {}
    virtual void OnParentRectChanged() {}
    virtual bool OnCursorDown(const CursorCoord&, int) { return m_ConsumesCursorInput; }
    virtual bool OnCursorUp(const CursorCoord&, int) { return m_ConsumesCursorInput; }
    // After every release the window's subtree was offered, wherever it happened.
    virtual void OnAnyCursorUp(const CursorCoord&, int) {}
    virtual void OnPreCursorQuery() {}
    virtual bool OnCursorQuery(const CursorCoord&) { return false; }
    virtual bool OnScrollWheelMoved(const CursorCoord&, float) { return false; }
    virtual bool OnKeyboardEvent(const KeyboardEventInfo&) { return false; }
    virtual bool OnGamePadInput(const GamePadEvent&) { return false; }
    virtual bool OnGamePadButton(const GamePadEvent&) { return false; }
    virtual bool OnReservedEvent() { return false; }
    virtual void Render(const CursorCoord&) {}
    virtual void PostRender(const CursorCoord&) {}
    virtual void OnVisibilityChanged() {}
    // A control that takes the keyboard joins its focus window here (AddToNearestFocusWindow).
    virtual void AddToFocusWindow() {}

    bool IsWindowEnabled(const Window* pChild) const override;

    // ---- The tree ----
    void AddChild(Window* pChild);
    void RemoveChild(Window* pChild);
    void RemoveAllChildren();
    Window* GetParent() const;
    bool HasParent() const { return m_pParent != nullptr; }
    int GetChildCount() const { return static_cast<int>(m_Children.size()); }
    Window* GetChild(int index) const { return m_Children[static_cast<size_t>(index)]; }

    const wchar_t* GetName() const { return m_Name; }
    const Rectangle& GetRect() const { return m_Area; }
    void SetRect(const Rectangle& area);

    void SetIsVisible(bool isVisible);
    bool IsVisible() const { return m_IsVisible; }
    bool IsVisibleInTree() const;
    bool IsEnabled() const;
    bool IsEnabledInTree() const;
    void SetIsWindowEnabledCallback(IsWindowEnabledCallback* pCallback) { m_pEnabledCallback = pCallback; }

    void SetFocusWindow(FocusWindow* pFocusWindow);
    FocusWindow* GetFocusWindow() const { return m_pFocusWindow; }
    bool HasFocus() const;
    void SetFocus();

    void SetAlpha(float alpha);
    float GetAlpha() const { return m_Alpha; }
    void SetConsumesCursorInput(bool consumes) { m_ConsumesCursorInput = consumes; }
    bool ConsumesCursorInput() const { return m_ConsumesCursorInput; }
    // The real time at which this window itself last handled an event of the code, -1 when never.
    double GetLastEventTime(WindowEvent::Code code) const { return m_LastEventTimes[code]; }

    // Joins the first ancestor, from pStart up, that is the focus parent of its focus window.
    static void AddToNearestFocusWindow(Window* pStart, Window* pWindow);

    // ---- The entry points the game calls on the root ----
    bool HandleCursorDown(const CursorCoord& position, int button);
    bool HandleCursorUp(const CursorCoord& position, int button);
    bool HandleCursorQuery(const CursorCoord& position);
    bool HandleScrollWheelMoved(const CursorCoord& position, float value);
    bool HandleGamePadInput(const GamePadEvent& input);
    static bool HandleKeyboardEvent(Window* pWindow, const KeyboardEventInfo& event);
    static void Render(Window* pWindow, const CursorCoord& position);

    // ---- Painting, from Render and PostRender only ----
    Color GetAlphaColor() const;
    Color ApplyAlpha(const Color& color) const;
    void PaintBrushOverRect(const Brush* pBrush) const;
    void PaintBrush(const Brush* pBrush, const Rectangle& area) const;
    void PaintText(const wchar_t* text, const Rectangle& area, int horizontalAlignment, bool isSingleLine, int fontId,
                   const Color& color) const;
    void PaintText(const wchar_t* text, const Rectangle& area, int fontId, int horizontalAlignment) const;
    void PaintTextMultiLine(const wchar_t* text, const Rectangle& area, int fontId, int horizontalAlignment) const;
    void PaintText(const wchar_t* text, const Rectangle& area, int horizontalAlignment, int fontId,
                   const Color& color) const;
    // Outlines only while the developer switch "Show Window Areas" is on.
    static void PaintFocusFrameIfEnabled(const Rectangle& area, const Color& color, int thickness);
    void PaintFocusFrame(const Color& color, int thickness) const;
    static void SetShowWindowAreas(bool isOn);
    static bool IsShowWindowAreasOn();

    // The developer listing of the visible tree ("Show Window Status"): one line per visible window,
    // "[E][F]:name (A=alpha)" indented by depth, yellow-green under the cursor, hot pink when it has
    // the focus elsewhere; an event the window itself handled flashes the line for a second (a
    // release red, a key blue, the pad yellow-green).
    static void PrintTree(const Window* pWindow, DebugTextRender::StringInfoVector& list, const CursorCoord& cursor,
                          int depth = 0);

protected:
    bool DispatchEvent(WindowEvent::Code code, const CursorCoord* pCursorCoord, const int* pCursorInput,
                       const float* pScrollWheelMovedValue, const GamePadEvent* pGamePadInput);

private:
    static bool DispatchToFocusWindows(Window* pWindow, const KeyboardEventInfo& event);
    void AddToFocusWindowRecursive();
    void CallAnyCursorUpRecursive(const CursorCoord& position, int button);
    void SetAlphaRecursive(float alpha);

    const wchar_t* m_Name;
    Rectangle m_Area;
    bool m_IsVisible = true;
    float m_Alpha = 1.0f;
    IsWindowEnabledCallback* m_pEnabledCallback = nullptr;
    std::vector<Window*> m_Children;
    Window* m_pParent = nullptr;
    FocusWindow* m_pFocusWindow = nullptr;
    bool m_IsValid = true;
    bool m_ConsumesCursorInput = true;
    double m_LastEventTimes[WindowEvent::COUNT];
};

// The root of every window: top-level windows lie directly under it, and one embedded child
// covers it ("ProxyTopLevelChild") so that windows added to the root after that child lie above
// everything under it. Neither takes cursor input for itself.
class MainWindow : public Window
{
public:
    MainWindow();
    ~MainWindow() override;

    void OnRectChanged() override;

    void AddTopLevelWindow(Window* pWindow) { AddChild(pWindow); }
    void RemoveTopLevelWindow(Window* pWindow) { RemoveChild(pWindow); }
    void AddProxyChild(Window* pWindow) { m_ProxyTopLevelChild.AddChild(pWindow); }
    void RemoveProxyChild(Window* pWindow) { m_ProxyTopLevelChild.RemoveChild(pWindow); }
    Window& GetProxyChild() { return m_ProxyTopLevelChild; }

private:
    Window m_ProxyTopLevelChild;
};

extern MainWindow g_MainWindow;

} // namespace Yarv

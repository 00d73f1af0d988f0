/*
 * Implements the window tree: parent and child links, visibility, enabling, alpha, event dispatch,
 * drawing order and a debug listing of the tree. Cursor, wheel and game pad input enters through
 * the Handle methods and runs down DispatchEvent, where children are asked before their parent,
 * the last added first, until one handles it. Keys take another path, on which focus windows get
 * them before the plain windows do. Drawing runs the other way, parent first, so the window drawn
 * last is asked first. Handled events leave time stamps that PrintTree turns into fading colours.
 */
#include "Engine/Window/Window.h"

#include "Engine/Debug/Report.h"
#include "Engine/Time/TimeSystem.h"
#include "Engine/Window/Brush.h"
#include "Engine/Window/FocusWindow.h"
#include "Engine/Window/GamePadEvent.h"
#include "Engine/Window/KeyboardEventInfo.h"
#include "Engine/Window/WindowPainter.h"

#include <algorithm>

namespace Yarv
{

MainWindow g_MainWindow;

namespace WindowTime
{

namespace
{
Source s_Source = nullptr;
} // namespace

double Now()
{
    // Without a source of its own the clock is the time system's real time. Passing null to
    // SetSource goes back to that.
    return s_Source != nullptr ? s_Source() : g_TimeSystem.GetRealTime();
}

void SetSource(Source source)
{
    s_Source = source;
}

} // namespace WindowTime

namespace
{
bool s_IsShowWindowAreasOn = false;
} // namespace

Window::Window(const wchar_t* name) : m_Name(name)
{
    m_Children.reserve(10);
    for (double& time : m_LastEventTimes)
    {
        // -1 marks an event that has not happened yet; FadeFromEvent shows no fade for times of 0
        // or less.
        time = -1.0;
    }
}

Window::~Window()
{
    // A window must be out of the tree before it dies: the links are raw pointers, and a parent or
    // child would be left pointing at it.
    ASSERT_TEXT(m_Children.size() == 0, L"m_Children.Size() == 0");
    ASSERT_TEXT(m_pParent == nullptr, L"m_pParent == NULL");
    m_IsValid = false;
}

// Each window can serve as the enabled callback of its children. The default lets them all be
// enabled, and a parent class overrides this to switch off some of them.
bool Window::IsWindowEnabled(const Window*) const
{
    return true;
}

// ---- The tree ----

void Window::AddChild(Window* pChild)
{
    ASSERT(m_IsValid);
    ASSERT(std::find(m_Children.begin(), m_Children.end(), pChild) == m_Children.end());
    ASSERT_TEXT(pChild->m_pParent == nullptr, L"pChild->m_pParent == NULL");
    // A window has one parent at a time; to move it, call RemoveChild on the old parent first.
    if (pChild->m_pParent != nullptr || std::find(m_Children.begin(), m_Children.end(), pChild) != m_Children.end())
    {
        return;
    }
    m_Children.push_back(pChild);
    // The parent link has to be set before the two calls below, since a control looks for its
    // focus window by walking up through m_pParent.
    pChild->m_pParent = this;
    pChild->OnParentRectChanged();
    pChild->AddToFocusWindowRecursive();
}

// Covers the whole subtree, because a branch may be built before it is attached, when its controls
// had no focus parent above them to find.
void Window::AddToFocusWindowRecursive()
{
    AddToFocusWindow();
    for (Window* pChild : m_Children)
    {
        pChild->AddToFocusWindowRecursive();
    }
}

void Window::RemoveChild(Window* pChild)
{
    ASSERT(m_IsValid);
    const auto found = std::find(m_Children.begin(), m_Children.end(), pChild);
    if (found == m_Children.end())
    {
        return;
    }
    // This only unlinks the child. It is not deleted, and the caller still has to see to its
    // lifetime.
    m_Children.erase(found);
    pChild->m_pParent = nullptr;
    if (pChild->m_pFocusWindow != nullptr)
    {
        pChild->m_pFocusWindow->RemoveFocusChild(pChild);
    }
}

void Window::RemoveAllChildren()
{
    while (!m_Children.empty())
    {
        // RemoveChild takes the front entry out of the list, so the loop ends once the list is
        // empty.
        RemoveChild(m_Children.front());
    }
}

Window* Window::GetParent() const
{
    // Having no parent is an error here, so callers test HasParent first.
    ASSERT_TEXT(m_pParent != nullptr, L"m_pParent != NULL");
    return m_pParent;
}

void Window::SetRect(const Rectangle& area)
{
    m_Area = area;
    // The window settles its own layout before its children hear of the change, so they read the
    // new m_Area. Children react in OnParentRectChanged; their rectangles are not moved here.
    OnRectChanged();
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        m_Children[i]->OnParentRectChanged();
    }
}

void Window::SetIsVisible(bool isVisible)
{
    m_IsVisible = isVisible;
    OnVisibilityChanged();
}

bool Window::IsVisibleInTree() const
{
    for (const Window* pWindow = this; pWindow != nullptr; pWindow = pWindow->m_pParent)
    {
        if (!pWindow->m_IsVisible)
        {
            return false;
        }
    }
    return true;
}

bool Window::IsEnabled() const
{
    // The window's own callback outranks the parent, which is then not asked at all. Only one
    // level is looked at here; IsEnabledInTree checks the ancestors as well.
    if (m_pEnabledCallback != nullptr)
    {
        return m_pEnabledCallback->IsWindowEnabled(this);
    }
    if (m_pParent != nullptr)
    {
        return static_cast<const IsWindowEnabledCallback*>(m_pParent)->IsWindowEnabled(this);
    }
    return true;
}

bool Window::IsEnabledInTree() const
{
    for (const Window* pWindow = this; pWindow != nullptr; pWindow = pWindow->m_pParent)
    {
        if (!pWindow->IsEnabled())
        {
            return false;
        }
    }
    return true;
}

void Window::SetFocusWindow(FocusWindow* pFocusWindow)
{
    ASSERT_TEXT(m_pFocusWindow == nullptr, L"focusWindow == NULL");
    m_pFocusWindow = pFocusWindow;
}

bool Window::HasFocus() const
{
    return m_pFocusWindow != nullptr && m_pFocusWindow->GetFocusedChild() == this;
}

void Window::SetFocus()
{
    ASSERT_TEXT(m_pFocusWindow != nullptr, L"focusWindow != 0");
    if (m_pFocusWindow != nullptr)
    {
        m_pFocusWindow->SetFocusedChild(this);
    }
}

void Window::SetAlpha(float alpha)
{
    ASSERT(alpha >= 0.0f);
    ASSERT(alpha <= 1.0f);
    // The clamp keeps the stored value in range where the asserts let execution go on: 1.5 becomes
    // 1.
    SetAlphaRecursive(std::clamp(alpha, 0.0f, 1.0f));
}

void Window::SetAlphaRecursive(float alpha)
{
    // The value replaces the children's alpha and is not multiplied with it. A child set to 0.5
    // becomes 0.8 when its parent is set to 0.8 afterwards.
    m_Alpha = alpha;
    for (Window* pChild : m_Children)
    {
        pChild->SetAlphaRecursive(alpha);
    }
}

void Window::AddToNearestFocusWindow(Window* pStart, Window* pWindow)
{
    // A window that already belongs to a focus window keeps it, so repeated calls do no harm.
    if (pWindow->m_pFocusWindow != nullptr)
    {
        return;
    }
    for (Window* pAncestor = pStart; pAncestor != nullptr; pAncestor = pAncestor->m_pParent)
    {
        FocusWindow* pFocusWindow = pAncestor->m_pFocusWindow;
        // An ancestor may merely be a member of a focus window. It counts only if it is that
        // window's focus parent, the root of the group. If none is found, the window stays without
        // one.
        if (pFocusWindow != nullptr && pFocusWindow->GetFocusParent() == pAncestor)
        {
            pFocusWindow->AddFocusChild(pWindow);
            return;
        }
    }
}

// ---- Dispatch ----

bool Window::DispatchEvent(WindowEvent::Code code, const CursorCoord* pCursorCoord, const int* pCursorInput,
                           const float* pScrollWheelMovedValue, const GamePadEvent* pGamePadInput)
{
    // A disabled control still claims the cursor hovering over it.
    const bool isEligible = m_IsVisible && (IsEnabled() || code == WindowEvent::CURSOR_QUERY);
    // The edges count as inside. The test comes before the children are asked, so a child sticking
    // out of its parent gets no cursor events there. Events without a position, such as game pad
    // input, skip it.
    if (pCursorCoord != nullptr && (pCursorCoord->x < m_Area.m_Left || pCursorCoord->x > m_Area.m_Right ||
                                    pCursorCoord->y < m_Area.m_Top || pCursorCoord->y > m_Area.m_Bottom))
    {
        return false;
    }
    if (!isEligible)
    {
        return false;
    }
    // The children are asked from the back of the list, as Render draws the last one on top. The
    // first to handle the event ends the search.
    bool isHandled = false;
    // A child may take windows out of the tree while it handles the event: the index is checked
    // against the list as it is now.
    for (int i = static_cast<int>(m_Children.size()) - 1; i >= 0 && !isHandled; --i)
    {
        if (i < static_cast<int>(m_Children.size()))
        {
            isHandled = m_Children[static_cast<size_t>(i)]->DispatchEvent(code, pCursorCoord, pCursorInput,
                                                                          pScrollWheelMovedValue, pGamePadInput);
        }
    }
    if (!isHandled)
    {
        // The window gets its turn only after all its children have declined.
        bool isOwnHandled = false;
        switch (code)
        {
            case WindowEvent::CURSOR_UP:
                ASSERT_TEXT(pCursorCoord != nullptr, L"pCursorCoord != NULL");
                ASSERT_TEXT(pCursorInput != nullptr, L"pCursorInput != NULL");
                isOwnHandled = OnCursorUp(*pCursorCoord, *pCursorInput);
                break;
            case WindowEvent::CURSOR_DOWN:
                ASSERT_TEXT(pCursorCoord != nullptr, L"pCursorCoord != NULL");
                ASSERT_TEXT(pCursorInput != nullptr, L"pCursorInput != NULL");
                isOwnHandled = OnCursorDown(*pCursorCoord, *pCursorInput);
                break;
            case WindowEvent::PRE_CURSOR_QUERY:
                OnPreCursorQuery();
                // Returning false keeps the search going, so this event reaches every visible and
                // enabled window whose ancestors are too, not just the first taker.
                return false;
            case WindowEvent::CURSOR_QUERY:
                ASSERT_TEXT(pCursorCoord != nullptr, L"pCursorCoord != NULL");
                isOwnHandled = OnCursorQuery(*pCursorCoord);
                break;
            case WindowEvent::SCROLL_WHEEL_MOVED:
                ASSERT_TEXT(pCursorCoord != nullptr, L"pCursorCoord != NULL");
                ASSERT_TEXT(pScrollWheelMovedValue != nullptr, L"pScrollWheelMovedValue != NULL");
                isOwnHandled = OnScrollWheelMoved(*pCursorCoord, *pScrollWheelMovedValue);
                break;
            case WindowEvent::GAME_PAD:
                ASSERT_TEXT(pGamePadInput != nullptr, L"pGamePadInput != NULL");
                if (pGamePadInput->GetType() == GamePadEvent::Type::BUTTON && !pGamePadInput->GetButtonFlag())
                {
                    isOwnHandled = OnGamePadButton(*pGamePadInput);
                }
                // A button event that OnGamePadButton declines still gets a second chance as
                // general input.
                if (!isOwnHandled)
                {
                    isOwnHandled = OnGamePadInput(*pGamePadInput);
                }
                break;
            case WindowEvent::RESERVED:
                isOwnHandled = OnReservedEvent();
                break;
            default:
                ASSERT(false);
                break;
        }
        if (isOwnHandled)
        {
            // Only the window that handled the event is stamped, not the ancestors it passed
            // through.
            m_LastEventTimes[code] = WindowTime::Now();
        }
        isHandled = isOwnHandled;
    }
    // A release is also told to the visible subtree whether or not it was handled, so a drag can
    // end away from the control that began it. Each level of the dispatch does this, so a window
    // under the cursor can hear one release several times, and OnAnyCursorUp must bear repeats.
    if (code == WindowEvent::CURSOR_UP && m_IsVisible)
    {
        CallAnyCursorUpRecursive(*pCursorCoord, *pCursorInput);
    }
    return isHandled;
}

void Window::CallAnyCursorUpRecursive(const CursorCoord& position, int button)
{
    // Only visibility is checked, so disabled windows hear the release too and can drop a drag
    // they began while enabled.
    if (!m_IsVisible)
    {
        return;
    }
    OnAnyCursorUp(position, button);
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        m_Children[i]->CallAnyCursorUpRecursive(position, button);
    }
}

bool Window::HandleCursorDown(const CursorCoord& position, int button)
{
    return DispatchEvent(WindowEvent::CURSOR_DOWN, &position, &button, nullptr, nullptr);
}

bool Window::HandleCursorUp(const CursorCoord& position, int button)
{
    return DispatchEvent(WindowEvent::CURSOR_UP, &position, &button, nullptr, nullptr);
}

bool Window::HandleCursorQuery(const CursorCoord& position)
{
    // Two passes: the first lets windows prepare before the cursor moves over them, the second
    // finds the one that claims it.
    DispatchEvent(WindowEvent::PRE_CURSOR_QUERY, nullptr, nullptr, nullptr, nullptr);
    return DispatchEvent(WindowEvent::CURSOR_QUERY, &position, nullptr, nullptr, nullptr);
}

bool Window::HandleScrollWheelMoved(const CursorCoord& position, float value)
{
    return DispatchEvent(WindowEvent::SCROLL_WHEEL_MOVED, &position, nullptr, &value, nullptr);
}

bool Window::HandleGamePadInput(const GamePadEvent& input)
{
    return DispatchEvent(WindowEvent::GAME_PAD, nullptr, nullptr, nullptr, &input);
}

bool Window::DispatchToFocusWindows(Window* pWindow, const KeyboardEventInfo& event)
{
    if (!pWindow->m_IsVisible || !pWindow->IsEnabled())
    {
        return false;
    }
    for (int i = static_cast<int>(pWindow->m_Children.size()) - 1; i >= 0; --i)
    {
        if (i < static_cast<int>(pWindow->m_Children.size()) &&
            DispatchToFocusWindows(pWindow->m_Children[static_cast<size_t>(i)], event))
        {
            return true;
        }
    }
    // The deepest windows come first, so a focus window inside a nested panel gets the key before
    // one further out. A hidden or disabled window cuts off its whole branch.
    return pWindow->m_pFocusWindow != nullptr && pWindow->m_pFocusWindow->HandleKeyboardEvent(pWindow, event);
}

bool Window::HandleKeyboardEvent(Window* pWindow, const KeyboardEventInfo& event)
{
    // Focus windows go first, so the focused control takes a key ahead of other windows. The
    // recursion below repeats this step for each child, so a focus window that declined may be
    // offered the same key again.
    if (DispatchToFocusWindows(pWindow, event))
    {
        return true;
    }
    if (pWindow->m_IsVisible && pWindow->IsEnabled())
    {
        for (int i = static_cast<int>(pWindow->m_Children.size()) - 1; i >= 0; --i)
        {
            if (i < static_cast<int>(pWindow->m_Children.size()) &&
                HandleKeyboardEvent(pWindow->m_Children[static_cast<size_t>(i)], event))
            {
                return true;
            }
        }
    }
    // A hidden or disabled window hears no keys of its own either.
    if (pWindow->m_IsVisible && pWindow->IsEnabled() && pWindow->OnKeyboardEvent(event))
    {
        pWindow->m_LastEventTimes[WindowEvent::KEYBOARD] = WindowTime::Now();
        return true;
    }
    return false;
}

void Window::Render(Window* pWindow, const CursorCoord& position)
{
    if (pWindow->m_IsVisible)
    {
        // Children paint over their parent, and PostRender paints over the children.
        pWindow->Render(position);
        for (size_t i = 0; i < pWindow->m_Children.size(); ++i)
        {
            Render(pWindow->m_Children[i], position);
        }
        pWindow->PostRender(position);
    }
    if (pWindow->HasFocus())
    {
        // This shows only while SetShowWindowAreas is on, which PaintFocusFrameIfEnabled checks.
        pWindow->PaintFocusFrame(Color(NAMED_COLOR_WHITE), 4);
    }
}

// ---- Painting ----

Color Window::GetAlphaColor() const
{
    return Color(1.0f, 1.0f, 1.0f, m_Alpha);
}

Color Window::ApplyAlpha(const Color& color) const
{
    return Color(color.r, color.g, color.b, color.a * m_Alpha * color.a);
}

void Window::PaintBrushOverRect(const Brush* pBrush) const
{
    PaintBrush(pBrush, m_Area);
}

void Window::PaintBrush(const Brush* pBrush, const Rectangle& area) const
{
    if (pBrush == nullptr)
    {
        return;
    }
    BrushInfo info;
    info.pBrush = pBrush;
    info.area = area;
    // White leaves the tint neutral, so the colour only carries the window's alpha.
    info.color = GetAlphaColor();
    info.drawType = BrushDrawType::NATURAL;
    g_WindowPainter.PaintBrush(info);
}

void Window::PaintText(const wchar_t* text, const Rectangle& area, int horizontalAlignment, bool isSingleLine,
                       int fontId, const Color& color) const
{
    if (text == nullptr || text[0] == 0)
    {
        return;
    }
    FontTextInfo info;
    info.text = text;
    info.area = area;
    // The colour is used as given, without m_Alpha. The overloads without a colour pass
    // GetAlphaColor, while callers with their own colour must bring in the alpha themselves.
    info.color = color;
    info.fontId = fontId;
    info.format.horizontalAlignment = horizontalAlignment;
    info.format.verticalAlignment = TextFormat::V_CENTER;
    info.format.isNoClip = 1;
    info.format.isWrap = isSingleLine ? 0 : 1;
    info.format.isNoShadow = 0;
    g_WindowPainter.PaintText(info);
}

void Window::PaintText(const wchar_t* text, const Rectangle& area, int fontId, int horizontalAlignment) const
{
    PaintText(text, area, horizontalAlignment, true, fontId, GetAlphaColor());
}

void Window::PaintTextMultiLine(const wchar_t* text, const Rectangle& area, int fontId, int horizontalAlignment) const
{
    PaintText(text, area, horizontalAlignment, false, fontId, GetAlphaColor());
}

void Window::PaintText(const wchar_t* text, const Rectangle& area, int horizontalAlignment, int fontId,
                       const Color& color) const
{
    PaintText(text, area, horizontalAlignment, true, fontId, color);
}

void Window::SetShowWindowAreas(bool isOn)
{
    s_IsShowWindowAreasOn = isOn;
}

bool Window::IsShowWindowAreasOn()
{
    return s_IsShowWindowAreasOn;
}

namespace
{

// From the event's colour back to the line's own over the second after the event.
Color FadeFromEvent(const Color& current, NamedColor eventColor, double eventTime)
{
    if (eventTime <= 0.0)
    {
        return current;
    }
    // t runs from 0 at the event to 1 a second later. A quarter of a second after the event, a
    // channel going from 0.2 to 1.0 stands at 0.4.
    const float t = static_cast<float>(std::clamp(WindowTime::Now() - eventTime, 0.0, 1.0));
    const Color from(eventColor);
    return Color(from.r + (current.r - from.r) * t, from.g + (current.g - from.g) * t,
                 from.b + (current.b - from.b) * t, from.a + (current.a - from.a) * t);
}

} // namespace

void Window::PrintTree(const Window* pWindow, DebugTextRender::StringInfoVector& list, const CursorCoord& cursor,
                       int depth)
{
    if (!pWindow->m_IsVisible)
    {
        return;
    }
    const Rectangle& area = pWindow->m_Area;
    Color color(NAMED_COLOR_WHITE);
    // Being under the cursor wins over having the focus when the base colour is chosen.
    if (cursor.x > area.m_Left && cursor.x < area.m_Right && cursor.y > area.m_Top && cursor.y < area.m_Bottom)
    {
        color = Color(NAMED_COLOR_YELLOW_GREEN);
    }
    else if (pWindow->HasFocus())
    {
        color = Color(NAMED_COLOR_HOT_PINK);
    }
    // Each fade starts from the result of the one before, so a later one covers the earlier ones:
    // right after a game pad event its colour alone shows.
    color = FadeFromEvent(color, NAMED_COLOR_RED, pWindow->m_LastEventTimes[WindowEvent::CURSOR_UP]);
    color = FadeFromEvent(color, NAMED_COLOR_BLUE, pWindow->m_LastEventTimes[WindowEvent::KEYBOARD]);
    color = FadeFromEvent(color, NAMED_COLOR_YELLOW_GREEN, pWindow->m_LastEventTimes[WindowEvent::GAME_PAD]);
    // The empty string padded to depth * 2 makes the indent: depth 3 gives six spaces. The E mark
    // tells of this window's own state and not of its ancestors'.
    DebugTextRender::AddString(list, color, Color(NAMED_COLOR_BLACK), L"%*s[%s][%s]:%s (A=%.2f)", depth * 2, L"",
                               pWindow->IsEnabled() ? L"E" : L".", pWindow->HasFocus() ? L"F" : L".", pWindow->m_Name,
                               pWindow->m_Alpha);
    int hiddenCount = 0;
    for (const Window* pChild : pWindow->m_Children)
    {
        if (pChild->m_IsVisible)
        {
            PrintTree(pChild, list, cursor, depth + 1);
        }
        else
        {
            ++hiddenCount;
        }
    }
    if (hiddenCount > 0)
    {
        // Hidden branches are counted and not listed. The extra 2 lines this entry up with the
        // visible children, printed at depth + 1.
        DebugTextRender::AddString(list, Color(NAMED_COLOR_WHITE), Color(NAMED_COLOR_BLACK), L"%*sHidden Children x%d",
                                   depth * 2 + 2, L"", hiddenCount);
    }
}

void Window::PaintFocusFrameIfEnabled(const Rectangle& area, const Color& color, int thickness)
{
    if (s_IsShowWindowAreasOn)
    {
        g_WindowPainter.PaintOutline(area, color, thickness);
    }
}

void Window::PaintFocusFrame(const Color& color, int thickness) const
{
    PaintFocusFrameIfEnabled(m_Area, color, thickness);
}

// ---- The root ----

MainWindow::MainWindow() : Window(L"MainWindow"), m_ProxyTopLevelChild(L"ProxyTopLevelChild")
{
    SetConsumesCursorInput(false);
    m_ProxyTopLevelChild.SetConsumesCursorInput(false);
    // The proxy is a member and not a heap object, so the tree must let go of it before it is
    // destroyed.
    AddChild(&m_ProxyTopLevelChild);
}

MainWindow::~MainWindow()
{
    // The proxy is emptied first and then unlinked from the root. Members are destroyed before the
    // base class, and both window destructors assert that no children or parent are left.
    m_ProxyTopLevelChild.RemoveAllChildren();
    RemoveAllChildren();
}

void MainWindow::OnRectChanged()
{
    // The proxy always covers the whole root area, and SetRect passes the change on to the windows
    // below it.
    m_ProxyTopLevelChild.SetRect(GetRect());
}

} // namespace Yarv

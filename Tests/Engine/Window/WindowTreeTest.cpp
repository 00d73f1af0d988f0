/*
 * Builds small trees of logging windows, sends an event in at the root and compares the shared
 * log, which shows who heard the event and in what order. The first half covers hit tests, order
 * of delivery, disabled and hidden windows, alpha and event times. The focus cases use
 * FocusScreen, three controls in one focus window, to follow Tab, key delivery and removal. The
 * last case reads the status listing as text and colours at chosen times.
 */
#include "Engine/Window/FocusWindow.h"
#include "Tests/Engine/Window/WindowTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>

namespace Yarv
{
namespace
{

using Testing::LoggingWindow;
using Log = std::vector<std::wstring>;

// Edges count as inside: a window's right and bottom pixels take the click.
TEST(WindowTreeTest, HitTestingCountsEveryEdgeAsInside)
{
    struct Case
    {
        int x;
        int y;
        bool isInside;
    };
    // The box spans 10 to 20, so 20 is still inside and 21 is the first coordinate outside.
    const Case cases[] = {
        {10, 10, true}, {20, 20, true},  {20, 10, true}, {10, 20, true},  {15, 15, true},
        {9, 15, false}, {21, 15, false}, {15, 9, false}, {15, 21, false}, {21, 21, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        Log log;
        LoggingWindow root(L"root", log, Rectangle(0, 0, 100, 100));
        // A root that lets input through leaves the answer to the box alone; otherwise a miss
        // would return true as well.
        root.SetConsumesCursorInput(false);
        LoggingWindow box(L"box", log, Rectangle(10, 10, 20, 20));
        root.AddChild(&box);
        EXPECT_EQ(root.HandleCursorDown(CursorCoord{c.x, c.y}, 0), c.isInside);
        // Searches the log instead of comparing it whole, because on a miss the root hears the
        // click too.
        EXPECT_EQ(std::find(log.begin(), log.end(), L"box:down") != log.end(), c.isInside);
    }
}

// Events go last child first; the first window that takes an event ends it, and a window that lets
// cursor input through passes it to the windows below it.
TEST(WindowTreeTest, ChildrenHearEventsLastToFirstAndTheFirstTakerEndsThem)
{
    struct Case
    {
        const char* name;
        bool topConsumes;
        bool bottomConsumes;
        bool isHandled;
        Log expected;
    };
    // A window that lets the event through still hears it before the ones below. The root comes
    // last, after its children have passed the event on.
    const Case cases[] = {
        {"top takes it", true, true, true, {L"top:down"}},
        {"top lets it through", false, true, true, {L"top:down", L"bottom:down"}},
        {"nobody takes it", false, false, false, {L"top:down", L"bottom:down", L"root:down"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Log log;
        LoggingWindow root(L"root", log, Rectangle(0, 0, 100, 100));
        root.SetConsumesCursorInput(false);
        LoggingWindow bottom(L"bottom", log, Rectangle(0, 0, 50, 50));
        LoggingWindow top(L"top", log, Rectangle(0, 0, 50, 50));
        // The window added last is the top one, so the order of these two calls decides who hears
        // the click first.
        root.AddChild(&bottom);
        root.AddChild(&top);
        top.SetConsumesCursorInput(c.topConsumes);
        bottom.SetConsumesCursorInput(c.bottomConsumes);
        EXPECT_EQ(root.HandleCursorDown(CursorCoord{5, 5}, 0), c.isHandled);
        EXPECT_EQ(log, c.expected);
    }
}

TEST(WindowTreeTest, ADisabledWindowAnswersTheCursorQueryButGetsNoClickAndNeitherDoItsChildren)
{
    // Declared before the windows, so it outlives the panel that holds its address.
    class Disabler : public IsWindowEnabledCallback
    {
    public:
        bool IsWindowEnabled(const Window*) const override { return false; }
    } disabler;
    Log log;
    LoggingWindow root(L"root", log, Rectangle(0, 0, 100, 100));
    root.SetConsumesCursorInput(false);
    LoggingWindow panel(L"panel", log, Rectangle(0, 0, 50, 50));
    LoggingWindow child(L"child", log, Rectangle(0, 0, 50, 50));
    root.AddChild(&panel);
    panel.AddChild(&child);
    // The callback is set on the panel alone. The child reports itself as enabled and is kept from
    // the click through its parent.
    panel.SetIsWindowEnabledCallback(&disabler);
    panel.m_AnswersQuery = true;

    EXPECT_FALSE(root.HandleCursorDown(CursorCoord{5, 5}, 0));
    EXPECT_EQ(log, (Log{L"root:down"}));
    log.clear();
    // The disabled panel still claims the hover (its child hears the query first and answers
    // nothing), but the reset before it reaches only enabled windows.
    EXPECT_TRUE(root.HandleCursorQuery(CursorCoord{5, 5}));
    EXPECT_EQ(log, (Log{L"root:preQuery", L"child:query", L"panel:query"}));
}

TEST(WindowTreeTest, EveryVisibleWindowHearsAnyCursorUpWhoeverTookTheRelease)
{
    Log log;
    LoggingWindow root(L"root", log, Rectangle(0, 0, 100, 100));
    root.SetConsumesCursorInput(false);
    LoggingWindow left(L"left", log, Rectangle(0, 0, 40, 40));
    LoggingWindow right(L"right", log, Rectangle(60, 60, 90, 90));
    LoggingWindow hidden(L"hidden", log, Rectangle(60, 60, 90, 90));
    root.AddChild(&left);
    root.AddChild(&right);
    root.AddChild(&hidden);
    hidden.SetIsVisible(false);
    // "hidden" is on top at this very spot, but an invisible window is passed over and the release
    // goes to "right".
    EXPECT_TRUE(root.HandleCursorUp(CursorCoord{70, 70}, 0));
    // The release over "right" ends its own step; the root's walk reaches every visible window.
    EXPECT_EQ(log, (Log{L"right:up", L"right:anyUp", L"root:anyUp", L"left:anyUp", L"right:anyUp"}));
}

TEST(WindowTreeTest, AHiddenTopLevelWindowNeitherHearsClicksNorKeys)
{
    Log log;
    LoggingWindow root(L"root", log, Rectangle(0, 0, 100, 100));
    root.SetConsumesCursorInput(false);
    LoggingWindow panel(L"panel", log, Rectangle(0, 0, 100, 100));
    // The panel would take the key if it heard it, so the false result below comes from its being
    // hidden.
    panel.m_TakesKeys = true;
    root.AddChild(&panel);
    panel.SetIsVisible(false);
    EXPECT_FALSE(root.HandleCursorDown(CursorCoord{5, 5}, 0));
    EXPECT_FALSE(Window::HandleKeyboardEvent(&root, Testing::MakeKey(Key::ENTER)));
    EXPECT_EQ(log, (Log{L"root:down", L"root:key"}));
}

TEST(WindowTreeTest, AWindowAddedToTheRootAfterTheProxyChildTakesTheClickFirst)
{
    Log log;
    MainWindow main;
    // Sized before anything is added; the check on the proxy child's right edge further down
    // expects it to have the same 200.
    main.SetRect(Rectangle(0, 0, 200, 200));
    LoggingWindow screen(L"screen", log, Rectangle(0, 0, 200, 200));
    LoggingWindow dialog(L"dialog", log, Rectangle(0, 0, 200, 200));
    // The screen hangs below the proxy child, while the dialog becomes a later sibling of that
    // proxy. It is therefore asked first and, as it consumes the click, the screen hears nothing.
    main.AddProxyChild(&screen);
    main.AddTopLevelWindow(&dialog);
    EXPECT_TRUE(main.HandleCursorDown(CursorCoord{10, 10}, 0));
    EXPECT_EQ(log, (Log{L"dialog:down"}));
    EXPECT_EQ(main.GetProxyChild().GetRect().m_Right, 200);
    main.RemoveTopLevelWindow(&dialog);
    main.RemoveProxyChild(&screen);
}

TEST(WindowTreeTest, AlphaCountsTheColoursOwnAlphaTwiceAndReachesEveryWindowBelow)
{
    Log log;
    LoggingWindow root(L"root", log, Rectangle(0, 0, 10, 10));
    LoggingWindow child(L"child", log, Rectangle(0, 0, 10, 10));
    root.AddChild(&child);
    // The window's own alpha is still 1, so the result is the colour's alpha squared: 0.5 * 0.5 =
    // 0.25.
    EXPECT_FLOAT_EQ(root.ApplyAlpha(Color(1.0f, 0.5f, 0.25f, 0.5f)).a, 0.25f);
    root.SetAlpha(0.5f);
    // Nothing was set on the child; the 0.5 comes from its parent. The colour's alpha then counts
    // twice on top of that: 0.5 * 0.5 * 0.5 = 0.125.
    EXPECT_FLOAT_EQ(child.GetAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(child.ApplyAlpha(Color(1.0f, 1.0f, 1.0f, 0.5f)).a, 0.125f);
}

TEST(WindowTreeTest, TheHandlingWindowRecordsTheTimeOfItsLastEvent)
{
    Testing::WindowClock clock;
    Testing::WindowClock::Set(12.5);
    Log log;
    LoggingWindow root(L"root", log, Rectangle(0, 0, 10, 10));
    // -1 stands for an event that has not happened yet. Each kind has its own time, so the click
    // leaves the release at -1.
    EXPECT_EQ(root.GetLastEventTime(WindowEvent::CURSOR_DOWN), -1.0);
    root.HandleCursorDown(CursorCoord{1, 1}, 0);
    EXPECT_EQ(root.GetLastEventTime(WindowEvent::CURSOR_DOWN), 12.5);
    EXPECT_EQ(root.GetLastEventTime(WindowEvent::CURSOR_UP), -1.0);
}

// ---- Focus ----

struct FocusScreen
{
    // The flags are set before AddChild because AddToFocusWindow reads m_IsFocusable when a
    // control joins the tree. The focus window is attached to the root before that, so it receives
    // all three, and the first one starts with the focus.
    explicit FocusScreen(Log& log)
        : root(L"screen", log, Rectangle(0, 0, 100, 100)), first(L"first", log, Rectangle(0, 0, 10, 10)),
          second(L"second", log, Rectangle(0, 0, 10, 10)), third(L"third", log, Rectangle(0, 0, 10, 10))
    {
        focus.SetFocusParent(&root);
        for (LoggingWindow* pControl : {&first, &second, &third})
        {
            pControl->m_IsFocusable = true;
            pControl->m_TakesKeys = true;
            root.AddChild(pControl);
        }
    }

    // Runs while the focus window still exists. As the last member it is destroyed first, so the
    // controls have to leave the tree before that.
    ~FocusScreen() { root.RemoveAllChildren(); }

    LoggingWindow root;
    LoggingWindow first;
    LoggingWindow second;
    LoggingWindow third;
    FocusWindow focus;
};

TEST(FocusWindowTest, TabAndShiftTabStepOverHiddenAndDisabledControlsAndWrap)
{
    struct Case
    {
        const char* name;
        bool isSecondHidden;
        bool isShiftHeld;
        int tabs;
        const wchar_t* focused;
    };
    // The focus starts on "first". With "second" hidden, one Tab leads to "third" and the next
    // wraps to "first"; backwards, the first step wraps to "third" and the next skips "second" on
    // its way to "first".
    const Case cases[] = {
        {"tab", false, false, 1, L"second"},
        {"tab over the hidden one", true, false, 1, L"third"},
        {"tab wraps", true, false, 2, L"first"},
        {"shift tab wraps backwards", false, true, 1, L"third"},
        {"shift tab over the hidden one", true, true, 2, L"first"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Log log;
        FocusScreen screen(log);
        screen.second.SetIsVisible(!c.isSecondHidden);
        // Declared outside the loop over the tabs, so Shift stays down for all of them and is
        // released before the next case.
        std::optional<Testing::HeldKey> shift;
        if (c.isShiftHeld)
        {
            shift.emplace(Platform::VirtualKey::SHIFT);
        }
        for (int i = 0; i < c.tabs; ++i)
        {
            EXPECT_TRUE(Window::HandleKeyboardEvent(&screen.root, Testing::MakeKey(Key::TAB)));
        }
        ASSERT_NE(screen.focus.GetFocusedChild(), nullptr);
        EXPECT_STREQ(screen.focus.GetFocusedChild()->GetName(), c.focused);
    }
}

TEST(FocusWindowTest, TabWithEveryControlDisabledChangesNothingAndIsStillConsumed)
{
    class Disabler : public IsWindowEnabledCallback
    {
    public:
        bool IsWindowEnabled(const Window*) const override { return false; }
    } disabler;
    Log log;
    FocusScreen screen(log);
    for (LoggingWindow* pControl : {&screen.first, &screen.second, &screen.third})
    {
        pControl->SetIsWindowEnabledCallback(&disabler);
    }
    EXPECT_TRUE(Window::HandleKeyboardEvent(&screen.root, Testing::MakeKey(Key::TAB)));
    // With no enabled control left there is no focused child, so code that asks for one has to
    // allow for null. The controls would all take keys, yet the log stays empty: the Tab is used
    // up before it reaches them.
    EXPECT_EQ(screen.focus.GetFocusedChild(), nullptr);
    EXPECT_EQ(log, Log{});
}

TEST(FocusWindowTest, OnlyTheFocusedControlGetsKeysAndTheOwnerSeesWhatItLeaves)
{
    class Owner : public FocusWindowCallback
    {
    public:
        bool OnKeyboardEventAfterFocusedChild(const KeyboardEventInfo& event) override
        {
            // Each key is noted before the answer is given, so the list also shows keys the owner
            // lets pass.
            afterKeys.push_back(event.GetKey());
            return event.GetKey() == Key::ESCAPE;
        }
        std::vector<int> afterKeys;
    } owner;
    Log log;
    FocusScreen screen(log);
    screen.focus.SetCallback(&owner);
    // The focused control refuses its keys, so ESCAPE goes on to the owner, who takes it.
    screen.first.m_TakesKeys = false;
    EXPECT_TRUE(Window::HandleKeyboardEvent(&screen.root, Testing::MakeKey(Key::ESCAPE)));
    EXPECT_EQ(log, (Log{L"first:key"}));
    EXPECT_EQ(owner.afterKeys, (std::vector<int>{Key::ESCAPE}));
    log.clear();
    screen.second.SetFocus();
    EXPECT_TRUE(screen.second.HasFocus());
    EXPECT_FALSE(screen.first.HasFocus());
    EXPECT_TRUE(Window::HandleKeyboardEvent(&screen.root, Testing::MakeKey(Key::ENTER)));
    EXPECT_EQ(log, (Log{L"second:key"}));
    // "second" took ENTER, so the owner was not asked again and the count stays at one.
    EXPECT_EQ(owner.afterKeys.size(), 1u);
}

// Where the owner forbids the focus cycle, Tab is treated as an ordinary key and offered to the
// owner before the focused control. The owner takes it here, so the focus stays on "first" and no
// control logs a key.
TEST(FocusWindowTest, AScreenThatKeepsTabForItselfSeesItAsAKey)
{
    class Hud : public FocusWindowCallback
    {
    public:
        bool IsFocusCycleAllowed() override { return false; }
        bool OnKeyboardEventBeforeFocusedChild(const KeyboardEventInfo& event) override
        {
            return event.GetKey() == Key::TAB;
        }
    } hud;
    Log log;
    FocusScreen screen(log);
    screen.focus.SetCallback(&hud);
    EXPECT_TRUE(Window::HandleKeyboardEvent(&screen.root, Testing::MakeKey(Key::TAB)));
    EXPECT_STREQ(screen.focus.GetFocusedChild()->GetName(), L"first");
    EXPECT_EQ(log, Log{});
}

TEST(FocusWindowTest, RemovingAControlTakesItOutOfItsFocusWindow)
{
    Log log;
    FocusScreen screen(log);
    EXPECT_EQ(screen.focus.GetFocusChildCount(), 3);
    // Leaving the tree is enough; the focus window is not told separately. The later controls move
    // up, so "third" goes from index 2 to 1.
    screen.root.RemoveChild(&screen.second);
    EXPECT_EQ(screen.focus.GetFocusChildCount(), 2);
    EXPECT_STREQ(screen.focus.GetFocusChild(1)->GetName(), L"third");
}

} // namespace
} // namespace Yarv

#include "Engine/Debug/DebugTextRender.h"

namespace Yarv
{
namespace
{

// "Show Window Status": the visible tree, indented, with enabled, focus, name and alpha; the line
// under the cursor yellow-green, the focused one elsewhere hot pink, and a release the window took
// flashing red and fading back over a second.
TEST(WindowTreeTest, TheStatusListingShowsTheVisibleTreeAndFlashesHandledEvents)
{
    Testing::WindowClock clock;
    Testing::WindowClock::Set(100.0);
    Window root(L"root");
    root.SetRect(Rectangle(0, 0, 100, 100));
    FocusWindow focus;
    focus.SetFocusParent(&root);
    Window hidden(L"hidden");
    hidden.SetIsVisible(false);
    Window panel(L"panel");
    panel.SetRect(Rectangle(10, 10, 40, 40));
    root.AddChild(&panel);
    root.AddChild(&hidden);
    // A plain Window is used here, so it is entered into the focus window by hand.
    focus.AddFocusChild(&panel);
    panel.SetFocus();
    panel.SetAlpha(0.5f);
    // Records a release at time 100, which is the moment the flash is measured from.
    ASSERT_TRUE(panel.HandleCursorUp(CursorCoord{20, 20}, 0));

    // The cursor at (60, 60) lies inside the root, 0 to 100, and outside the panel, 10 to 40. The
    // root thus gets the cursor colour and the panel the focus colour, with the flash laid over
    // it.
    const auto print = [&root](double seconds)
    {
        Testing::WindowClock::Set(seconds);
        DebugTextRender::StringInfoVector list;
        Window::PrintTree(&root, list, CursorCoord{60, 60});
        return list;
    };
    DebugTextRender::StringInfoVector list = print(100.0);
    // Hidden children take up one line together, a count, in place of a line each.
    ASSERT_EQ(list.Size(), 3);
    EXPECT_STREQ(list[0].text.GetText(), L"[E][.]:root (A=1.00)");
    EXPECT_STREQ(list[1].text.GetText(), L"  [E][F]:panel (A=0.50)");
    EXPECT_STREQ(list[2].text.GetText(), L"  Hidden Children x1");
    const Color yellowGreen(NAMED_COLOR_YELLOW_GREEN);
    const Color red(NAMED_COLOR_RED);
    const Color hotPink(NAMED_COLOR_HOT_PINK);
    EXPECT_EQ(list[0].textColor.g, yellowGreen.g);
    // The blue part is compared because red and hot pink differ in it, so it shows how far the
    // fade has come.
    EXPECT_EQ(list[1].textColor.b, red.b);
    EXPECT_EQ(list[1].backColor.r, 0.0f);
    list = print(100.5f);
    // Half a second into the one-second fade the colour is the mean of red and hot pink; at 103
    // the fade is long over.
    EXPECT_FLOAT_EQ(list[1].textColor.b, (red.b + hotPink.b) * 0.5f);
    list = print(103.0);
    EXPECT_EQ(list[1].textColor.b, hotPink.b);

    root.RemoveAllChildren();
}

} // namespace
} // namespace Yarv

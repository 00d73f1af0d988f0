/*
 * Checks text lists, buttons and the drawing of list rows by calling their handlers and reading
 * what comes out the other side. List notifications reach ListParent as strings, button presses
 * reach PressLog, and rows end up in the recording of the global painter, which DrawRows turns
 * into short texts. ListFixture ties a list of three lines to its parent under a clock set by
 * hand, so the timing cases need no waiting.
 */
#include "Engine/Window/Button.h"
#include "Engine/Window/GamePadEvent.h"
#include "Engine/Window/TextList.h"
#include "Tests/Engine/Window/WindowTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

// A list whose lines are clicked by index (the plain look draws no font, so lines have no height).
class ClickableTextList : public TextList
{
public:
    ClickableTextList() : TextList(L"list", false, false, 1) {}
    // Enters at the handler for a release over a line and so leaves out the hit test, which needs
    // lines of some height.
    void ReleaseOver(int index) { OnItemCursorUp(index); }
};

// Both kinds of notification go into one vector, so a comparison checks their order as well as
// their number. The selected index is read while the notification runs, which is how the empty
// selection between two lines shows up as -1.
class ListParent : public Window
{
public:
    ListParent() : Window(L"parent") {}
    void OnChildListItemActivated(Window*) override { events.push_back(L"activated"); }
    void OnChildListSelectionChanged(Window* pChild) override
    {
        // The cast holds because the fixture adds a TextList as the one child of this parent.
        const TextList* pList = static_cast<TextList*>(pChild);
        events.push_back(L"selection:" + std::to_wstring(pList->GetSelectedItem()));
    }
    std::vector<std::wstring> events;
};

struct ListFixture
{
    ListFixture()
    {
        parent.AddChild(&list);
        for (const wchar_t* text : {L"alpha", L"beta", L"gamma"})
        {
            list.AddItem(TextListItem(text, false));
        }
    }
    // Takes the list off the parent while both still exist; the members are destroyed only after
    // this body has run.
    ~ListFixture() { parent.RemoveChild(&list); }

    // Declared first and so destroyed last, which keeps the test's time in force for the whole
    // life of the parent and the list.
    Testing::WindowClock clock;
    ListParent parent;
    ClickableTextList list;
};

// A release over the selected line within half a second of the last click activates it; a release
// over another line only selects it, reporting the empty selection first.
TEST(TextListTest, DoubleClickTimingActivatesOnlyTheSelectedLine)
{
    struct Case
    {
        const char* name;
        int secondIndex;
        double secondTime;
        std::vector<std::wstring> events;
    };
    // The first release comes at 10.0. At 10.4 the gap is 0.4 seconds and counts as a double
    // click; at 10.5 it is exactly 0.5, which is already too late. The late release selects
    // nothing anew, as its line is selected already, so it reports nothing.
    const Case cases[] = {
        {"same line in time", 1, 10.4, {L"activated"}},
        {"same line too late", 1, 10.5, {}},
        {"other line in time", 2, 10.2, {L"selection:-1", L"selection:2"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ListFixture f;
        // The time is static and outlives the fixture, so each case sets its own start; otherwise
        // it would begin at the previous case's last time.
        Testing::WindowClock::Set(10.0);
        f.list.ReleaseOver(1);
        EXPECT_EQ(f.parent.events, (std::vector<std::wstring>{L"selection:-1", L"selection:1"}));
        // Drops the events of the first release, which are the same in every case, so the next
        // comparison sees the second release alone.
        f.parent.events.clear();
        Testing::WindowClock::Set(c.secondTime);
        f.list.ReleaseOver(c.secondIndex);
        EXPECT_EQ(f.parent.events, c.events);
    }
}

// A step that would leave the list returns false, which leaves the key unconsumed for other
// windows. With three lines the selection goes 0, 1, 2, and the third DOWN is refused.
TEST(TextListTest, UpAndDownStepTheSelectionButNotPastTheEnds)
{
    ListFixture f;
    f.list.SetSelectedItem(0);
    EXPECT_FALSE(f.list.OnKeyboardEvent(Testing::MakeKey(Key::UP)));
    EXPECT_TRUE(f.list.OnKeyboardEvent(Testing::MakeKey(Key::DOWN)));
    EXPECT_TRUE(f.list.OnKeyboardEvent(Testing::MakeKey(Key::DOWN)));
    EXPECT_EQ(f.list.GetSelectedItem(), 2);
    EXPECT_FALSE(f.list.OnKeyboardEvent(Testing::MakeKey(Key::DOWN)));
    EXPECT_STREQ(f.list.GetSelectedItemText(), L"gamma");
}

TEST(TextListTest, SelectionByTextRemovalAndRestoringAfterARefill)
{
    ListFixture f;
    // A text that matches no line selects the first line instead of leaving the list without a
    // selection.
    f.list.SelectItemByText(L"nothing like it");
    EXPECT_EQ(f.list.GetSelectedItem(), 0);
    f.list.SelectItemByText(L"gamma");
    EXPECT_EQ(f.list.GetSelectedItem(), 2);
    f.list.SaveSelection();
    f.list.RemoveAllItems();
    EXPECT_EQ(f.list.GetNumSelectedItems(), 0);
    f.list.AddItem(TextListItem(L"alpha", false));
    f.list.AddItem(TextListItem(L"beta", false));
    f.list.RestoreSelection();
    EXPECT_EQ(f.list.GetSelectedItem(), 1);
    f.parent.events.clear();
    f.list.RemoveItem(0);
    EXPECT_EQ(f.parent.events, (std::vector<std::wstring>{L"selection:-1"}));
}

TEST(TextListTest, AFadingLineLosesItsAlphaOverItsDuration)
{
    Testing::WindowClock clock;
    Testing::WindowClock::Set(100.0);
    TextListItem item(L"old news", false);
    EXPECT_EQ(item.GetFadeAlpha(), 1.0f);
    // The first number is the wait and the second the length of the fade. Started at 100, the line
    // keeps its full alpha until 102 and reaches zero at 106: at 103 one of four seconds has
    // passed, which leaves 1 - 1/4 = 0.75, and at 107 the value stays at 0.
    item.StartFadeOut(2.0f, 4.0f);
    Testing::WindowClock::Set(101.0);
    EXPECT_EQ(item.GetFadeAlpha(), 1.0f);
    Testing::WindowClock::Set(103.0);
    EXPECT_FLOAT_EQ(item.GetFadeAlpha(), 0.75f);
    Testing::WindowClock::Set(107.0);
    EXPECT_EQ(item.GetFadeAlpha(), 0.0f);
}

// ---- Buttons ----

class PressLog : public ButtonCallback
{
public:
    void OnButtonPressed(Button&, ButtonPressType::Enum pressType) override { presses.push_back(pressType); }
    std::vector<int> presses;
};

// Drawing is emptied out, while the handling of cursor, keys and gamepad remains that of Button.
class QuietButton : public Button
{
public:
    explicit QuietButton(ButtonCallback* pCallback) : Button(L"button", pCallback) {}
    void Render(const CursorCoord&) override {}
};

// Cursor button 2 is consumed without a press, so a release over a button does not fall through to
// what lies below, though the callback hears nothing of it. The last two checks separate primary
// presses, such as the Enter key, from the second cursor button.
TEST(ButtonTest, ReleasesOfTheFirstTwoButtonsPressAndOthersAreOnlyConsumed)
{
    struct Case
    {
        int cursorButton;
        std::vector<int> presses;
    };
    const Case cases[] = {
        {0, {ButtonPressType::CURSOR_BUTTON_0}},
        {1, {ButtonPressType::CURSOR_BUTTON_1}},
        {2, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.cursorButton);
        PressLog log;
        QuietButton button(&log);
        button.SetRect(Rectangle(0, 0, 50, 20));
        EXPECT_TRUE(button.HandleCursorUp(CursorCoord{10, 10}, c.cursorButton));
        EXPECT_EQ(log.presses, c.presses);
    }
    EXPECT_TRUE(ButtonPressType::IsPrimary(ButtonPressType::ENTER_KEY));
    EXPECT_FALSE(ButtonPressType::IsPrimary(ButtonPressType::CURSOR_BUTTON_1));
}

TEST(ButtonTest, EnterAndTheAcceptButtonPressOnlyTheFocusedButton)
{
    PressLog log;
    Window screen(L"screen");
    FocusWindow focus;
    // The focus window is attached before the buttons are added, so they join it on the way in and
    // the first one gets the focus.
    focus.SetFocusParent(&screen);
    QuietButton first(&log);
    QuietButton second(&log);
    screen.AddChild(&first);
    screen.AddChild(&second);
    EXPECT_TRUE(Window::HandleKeyboardEvent(&screen, Testing::MakeKey(Key::ENTER)));
    EXPECT_FALSE(second.OnKeyboardEvent(Testing::MakeKey(Key::ENTER)));
    EXPECT_TRUE(screen.HandleGamePadInput(GamePadEvent::MakeButton(0, false)));
    // Both buttons write to the same log, so two entries in all also show that the second button
    // added none.
    EXPECT_EQ(log.presses, (std::vector<int>{ButtonPressType::ENTER_KEY, ButtonPressType::GAMEPAD_ACCEPT}));
    screen.RemoveAllChildren();
}

} // namespace
} // namespace Yarv

#include "Engine/Window/ListWindow.h"
#include "Engine/Window/WindowPainter.h"

namespace Yarv
{
namespace
{

// Rows carry no data, as the cases look at nothing but where each one is drawn.
struct Row : ListWindowItem
{
};

// Rows of 10 pixels, each drawn as one rectangle over its area.
class RowList : public ListWindow<Row>
{
public:
    RowList() : ListWindow<Row>(L"rows", false, false)
    {
        // The area is 25 pixels high and the four rows need 40, so the list can scroll by up to
        // 15.
        SetRect(Rectangle(0, 100, 50, 125));
        for (int i = 0; i < 4; ++i)
        {
            AddItem(Row());
        }
    }

protected:
    int GetItemHeight(int, int) override { return 10; }
    // Paints the area exactly as received, so the recording shows where the list placed the row,
    // including any part that sticks out of the list.
    void OnItemRender(int, const Rectangle& area) override
    {
        g_WindowPainter.PaintRectangle(area, Color(1, 1, 1, 1), PaintBlend::NORMAL);
    }
};

// What the painter drew of a list: its clip and the rows' rectangles as "top..bottom", in order.
std::vector<std::string> DrawRows(RowList& list, int scrollPosition)
{
    list.GetItemRect(0);
    list.GetScrollBar().SetPosition(scrollPosition);
    g_WindowPainter.BeginRender(CursorCoord{0, 0}, false);
    // Something queued before the list is drawn before the clip starts.
    g_WindowPainter.PaintRectangle(Rectangle(0, 0, 1, 1), Color(1, 1, 1, 1), PaintBlend::NORMAL);
    list.PostRender(CursorCoord{0, 0});
    g_WindowPainter.EndRender();
    std::vector<std::string> drawn;
    // Read after EndRender, because the queue is drawn into the recording there and not by the
    // paint calls.
    for (const WindowPainterRecording::Entry& entry : g_WindowPainter.GetRecording().GetEntries())
    {
        const std::string span = std::to_string(entry.area.m_Top) + ".." + std::to_string(entry.area.m_Bottom);
        // Kinds without a case, such as mode changes, are left out, so the expected lists hold
        // nothing but clips and rectangles.
        switch (entry.kind)
        {
            case WindowPainterRecording::Entry::Kind::CLIP_BEGIN:
                drawn.push_back("clip " + span);
                break;
            case WindowPainterRecording::Entry::Kind::CLIP_END:
                drawn.push_back("unclip");
                break;
            case WindowPainterRecording::Entry::Kind::RECTANGLE:
                drawn.push_back(span);
                break;
            default:
                break;
        }
    }
    return drawn;
}

// A clipped list draws every row that shows at all, cut to its item area; an unclipped one leaves
// out the rows that its edges cut.
TEST(TextListTest, AClippedListDrawsItsCutRowsUnderItsItemArea)
{
    struct Case
    {
        bool isClipped;
        int scrollPosition;
        std::vector<std::string> drawn;
    };
    // A row's top is 100 + 10 * index - scroll position. At 5 the tops are 95, 105, 115 and 125;
    // the last row begins on the bottom edge and shows nothing, so it is left out even when
    // clipped. At 12 the first row spans 88..98 and is gone, while the fourth, 118..128, has come
    // in. Unclipped at 5, row 95..105 is cut by the top edge and dropped, but 115..125 just fits.
    const Case cases[] = {
        {true, 0, {"0..1", "clip 100..125", "100..110", "110..120", "120..130", "unclip"}},
        {true, 5, {"0..1", "clip 100..125", "95..105", "105..115", "115..125", "unclip"}},
        {true, 12, {"0..1", "clip 100..125", "98..108", "108..118", "118..128", "unclip"}},
        {false, 0, {"0..1", "100..110", "110..120"}},
        {false, 5, {"0..1", "105..115", "115..125"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.isClipped << " " << c.scrollPosition);
        RowList list;
        list.SetIsClipped(c.isClipped);
        EXPECT_EQ(DrawRows(list, c.scrollPosition), c.drawn);
    }
}

} // namespace
} // namespace Yarv

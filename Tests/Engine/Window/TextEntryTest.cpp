/*
 * Drives a text entry with made-up key, character and cursor events and checks its text, caret,
 * anchor, scroll position and render runs. Key cases are held as data: KeyPress and Typed build
 * the presses, and Handle sends them one by one into OnKeyboardEvent. MeasuredTextEntry replaces
 * the text width with a fixed one per character, so pixel results follow from character counts.
 * The clipboard is shared by the whole program, so a case that pastes first puts its own text
 * there, by setting it or by cutting.
 */
#include "Engine/Window/TextEntry.h"
#include "Engine/Platform/Window.h"
#include "Engine/String/String.h"
#include "Engine/Window/Clipboard.h"
#include "Tests/Engine/Window/WindowTestSupport.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

using Testing::MakeCharacter;
using Testing::MakeKey;

// Every character 10 pixels wide, so that positions can be worked out by hand.
class MeasuredTextEntry : public TextEntry
{
public:
    // The field is 100 pixels wide, so ten characters fill it; the clicking and scrolling cases
    // are worked out from that width.
    MeasuredTextEntry() : TextEntry(L"entry") { SetRect(Rectangle(0, 0, 100, 20)); }

protected:
    int GetTextWidth(const wchar_t* text) const override { return 10 * String::GetLength(text); }
};

// A count is enough to tell one notification for a whole paste from one notification per inserted
// character.
class ChangeCounter : public TextEntryCallback
{
public:
    void OnTextChanged(TextEntry&) override { ++changes; }
    int changes = 0;
};

// A key, with Shift or Control held while it is handled.
struct Press
{
    KeyboardEventInfo event;
    bool isShift = false;
    bool isControl = false;
};

// Expects the entry to consume the press even where nothing changes, as when a character is typed
// into a full entry. A handler that returned false for a refused character would fail here, not in
// the text comparison.
void Handle(TextEntry& entry, const Press& press)
{
    // HeldKey presses its key on construction, so the optionals stay empty until the flags are
    // looked at. Both release at the end of this call; a key left down would change the meaning of
    // the next press, turning a plain HOME into a selecting one.
    std::optional<Testing::HeldKey> shift;
    std::optional<Testing::HeldKey> control;
    if (press.isShift)
    {
        shift.emplace(Platform::VirtualKey::SHIFT);
    }
    if (press.isControl)
    {
        control.emplace(Platform::VirtualKey::CONTROL);
    }
    EXPECT_TRUE(entry.OnKeyboardEvent(press.event));
}

Press KeyPress(Key::Type key, bool isShift = false, bool isControl = false)
{
    return Press{MakeKey(key), isShift, isControl};
}

// A typed character travels as Key::CHARCODE with the character beside it, while an editing key
// carries no character. The repeat count belongs to one event: Typed(L'x', 3) is a single event
// that inserts "xxx".
Press Typed(wchar_t character, int repeat = 1)
{
    return Press{MakeCharacter(character, repeat)};
}

// SetText leaves the caret behind the last character, so in "abcd" the presses begin at 4 and a
// first LEFT leads to 3. The caret is the end that moves; the anchor stays where the selection
// began.
TEST(TextEntryTest, EditingKeysChangeTextCaretAndSelectionAsWorkedOutByHand)
{
    struct Case
    {
        const char* name;
        const wchar_t* start;
        int maxLength;
        std::vector<Press> presses;
        const wchar_t* text;
        // The selection lies between caret and anchor, and equal values mean that nothing is
        // selected. After LEFT and Shift+HOME in "abcd" they are 0 and 3, which selects "abc".
        int caret;
        int anchor;
    };
    // The third case runs like this: HOME goes to 0, DELETE leaves "bcd", END goes to 3, and
    // BACKSPACE leaves "bc" with the caret at 2. In the full entry, Shift+LEFT selects "d", so the
    // typed character finds room once that is deleted.
    const Case cases[] = {
        {"typing appends", L"", 511, {Typed(L'a'), Typed(L'b'), KeyPress(Key::SPACE), Typed(L'c')}, L"ab c", 4, 4},
        {"a repeated key inserts its count", L"", 511, {Typed(L'x', 3)}, L"xxx", 3, 3},
        {"backspace and delete",
         L"abcd",
         511,
         {KeyPress(Key::HOME), KeyPress(Key::DELETE), KeyPress(Key::END), KeyPress(Key::BACKSPACE)},
         L"bc",
         2,
         2},
        {"shift home selects to the start",
         L"abcd",
         511,
         {KeyPress(Key::LEFT), KeyPress(Key::HOME, true)},
         L"abcd",
         0,
         3},
        {"home alone collapses at the start",
         L"abcd",
         511,
         {KeyPress(Key::HOME, true), KeyPress(Key::HOME)},
         L"abcd",
         0,
         0},
        {"left over a selection only collapses it",
         L"abcd",
         511,
         {KeyPress(Key::LEFT, true), KeyPress(Key::LEFT)},
         L"abcd",
         3,
         3},
        {"typing replaces the selection", L"abcd", 511, {KeyPress(Key::HOME, true), Typed(L'z')}, L"z", 1, 1},
        {"a full entry makes room by deleting the selection",
         L"abcd",
         4,
         {KeyPress(Key::LEFT, true), Typed(L'z')},
         L"abcz",
         4,
         4},
        {"a full entry refuses more", L"abcd", 4, {Typed(L'z')}, L"abcd", 4, 4},
        {"a control character still deletes the selection",
         L"abcd",
         511,
         {KeyPress(Key::HOME, true), Typed(L'\x07')},
         L"",
         0,
         0},
        {"backspace deletes the selection first",
         L"abcd",
         511,
         {KeyPress(Key::LEFT, true), KeyPress(Key::LEFT, true), KeyPress(Key::BACKSPACE)},
         L"ab",
         2,
         2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MeasuredTextEntry entry;
        // The limit goes in before the text, so the start text is already held to it.
        entry.SetMaxTextLength(c.maxLength);
        entry.SetText(c.start);
        for (const Press& press : c.presses)
        {
            Handle(entry, press);
        }
        EXPECT_STREQ(entry.GetText(), c.text);
        EXPECT_EQ(entry.GetCaret(), c.caret);
        EXPECT_EQ(entry.GetAnchor(), c.anchor);
    }
}

// In "abc de": Control+Right from 0 to 3, from 2 to 4, from 3 to 6; Control+Left from 6 to 4 and
// from 4 to 3.
TEST(TextEntryTest, WordMovesStopAtTheEndsOfRunsOfOneKind)
{
    struct Case
    {
        int from;
        Key::Type key;
        int to;
    };
    // The runs are "abc" (0 to 3), the space (3 to 4) and "de" (4 to 6). The expected stops fit a
    // step of one character followed by the rest of the run reached: from 2 the step leads to 3,
    // where the space begins, and its run ends at 4. At either end of the text the caret stays
    // put.
    const Case cases[] = {
        {0, Key::RIGHT, 3}, {2, Key::RIGHT, 4}, {3, Key::RIGHT, 6}, {6, Key::LEFT, 4},
        {4, Key::LEFT, 3},  {3, Key::LEFT, 0},  {6, Key::RIGHT, 6}, {0, Key::LEFT, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.from << (c.key == Key::LEFT ? " left" : " right"));
        MeasuredTextEntry entry;
        entry.SetText(L"abc de");
        Handle(entry, KeyPress(Key::HOME));
        // Plain RIGHT moves one character at a time, so this loop leaves the caret at the index
        // the case starts from.
        for (int i = 0; i < c.from; ++i)
        {
            Handle(entry, KeyPress(Key::RIGHT));
        }
        Handle(entry, KeyPress(c.key, false, true));
        EXPECT_EQ(entry.GetCaret(), c.to);
    }
}

// With neither flag set, the slash is accepted, which shows that the two filters have to be
// switched on. A refused character leaves the text alone but is still consumed, as Handle checks.
TEST(TextEntryTest, FiltersJudgeTypedCharacters)
{
    struct Case
    {
        const char* name;
        bool isFileName;
        bool isDigits;
        const wchar_t* typed;
        const wchar_t* text;
    };
    const Case cases[] = {
        {"file name", true, false, L"a/b\\c:d*e?f\"g<h>i|j", L"abcdefghij"},
        {"digits", false, true, L"1a2-3", L"123"},
        {"anything printable", false, false, L"a/1", L"a/1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MeasuredTextEntry entry;
        if (c.isFileName)
        {
            entry.SetIsFileName();
        }
        if (c.isDigits)
        {
            entry.SetIsDigitsOnly();
        }
        for (const wchar_t* p = c.typed; *p != 0; ++p)
        {
            Handle(entry, Typed(*p));
        }
        EXPECT_STREQ(entry.GetText(), c.text);
    }
}

TEST(TextEntryTest, PasteIsCutToTheLimitAndTellsTheOwnerOnce)
{
    // Declared before the entry, so it outlives the entry that is given its address.
    ChangeCounter counter;
    MeasuredTextEntry entry;
    entry.SetCallback(&counter);
    entry.SetMaxTextLength(8);
    entry.SetText(L"ab");
    Clipboard::SetText(L"0123456789");
    Handle(entry, KeyPress(Key::PASTE));
    // Two of the eight places are taken, so six of the ten pasted characters fit: "012345".
    EXPECT_STREQ(entry.GetText(), L"ab012345");
    EXPECT_EQ(entry.GetCaret(), 8);
    // The callback was in place before SetText, so a total of one covers both calls. The second
    // paste finds the entry full, changes nothing and therefore reports nothing.
    EXPECT_EQ(counter.changes, 1);
    Handle(entry, KeyPress(Key::PASTE));
    EXPECT_EQ(counter.changes, 1);
}

// A name that becomes a path keeps its separators out whether it is typed or pasted.
TEST(TextEntryTest, AFileNameEntryDropsPathCharactersFromPastedText)
{
    MeasuredTextEntry entry;
    entry.SetIsFileName();
    Clipboard::SetText(L"../saves/My Game\t1");
    Handle(entry, KeyPress(Key::PASTE));
    // Both slashes and the tab are dropped, while the dots and the space are kept.
    EXPECT_STREQ(entry.GetText(), L"..savesMy Game1");
}

TEST(TextEntryTest, CutCopyAndPasteGoThroughTheClipboard)
{
    MeasuredTextEntry entry;
    entry.SetText(L"hello world");
    // The caret starts at 11, so five steps with Shift select 6 to 11, the word "world".
    for (int i = 0; i < 5; ++i)
    {
        Handle(entry, KeyPress(Key::LEFT, true));
    }
    Handle(entry, KeyPress(Key::CUT));
    EXPECT_STREQ(entry.GetText(), L"hello ");
    Handle(entry, KeyPress(Key::HOME));
    Handle(entry, KeyPress(Key::PASTE));
    EXPECT_STREQ(entry.GetText(), L"worldhello ");
    // Copying an empty selection empties the clipboard.
    Handle(entry, KeyPress(Key::COPY));
    wchar_t buffer[32];
    Clipboard::GetText(buffer, 32);
    EXPECT_STREQ(buffer, L"");
}

// Text that is too long is cut, not refused: three of the six characters stay, and the caret goes
// behind the last one kept.
TEST(TextEntryTest, SetTextKeepsTheFirstCharactersThatFit)
{
    MeasuredTextEntry entry;
    entry.SetMaxTextLength(3);
    entry.SetText(L"abcdef");
    EXPECT_STREQ(entry.GetText(), L"abc");
    EXPECT_EQ(entry.GetCaret(), 3);
}

// A click into an unfocused entry past its text selects it all; a second click places the caret.
TEST(TextEntryTest, TheFirstClickPastTheTextSelectsItAllAndTheSecondPlacesTheCaret)
{
    Window screen(L"screen");
    FocusWindow focus;
    focus.SetFocusParent(&screen);
    Window other(L"other");
    MeasuredTextEntry entry;
    // The entry has to begin without the focus, because a click into a focused entry places the
    // caret. Giving the focus window another child first keeps the focus elsewhere, and the ASSERT
    // below guards that start.
    screen.AddChild(&other);
    focus.AddFocusChild(&other);
    screen.AddChild(&entry);
    entry.SetText(L"abcd");
    ASSERT_FALSE(entry.HasFocus());
    // The text ends at 4 * 10 = 40, so 80 lies well past it.
    entry.OnCursorDown(CursorCoord{80, 5}, 0);
    EXPECT_TRUE(entry.HasFocus());
    EXPECT_EQ(entry.GetAnchor(), 0);
    EXPECT_EQ(entry.GetCaret(), 4);
    // The release ends the first press, so the next cursor-down is a click of its own.
    entry.OnAnyCursorUp(CursorCoord{80, 5}, 0);
    // Character 1 spans 10..20; its boundary with 2 lies at 15.
    entry.OnCursorDown(CursorCoord{16, 5}, 0);
    // 16 is nearer to the boundary at 20 than to the one at 10, so the caret lands at 20 / 10 = 2,
    // with the anchor beside it and no selection left.
    EXPECT_EQ(entry.GetAnchor(), 2);
    EXPECT_EQ(entry.GetCaret(), 2);
    // Detaches the children while all the windows still exist; the locals are destroyed one after
    // another, the entry before its parent.
    screen.RemoveAllChildren();
}

TEST(TextEntryTest, APasswordShowsOneMaskPerCharacterAndTheCaretFollowsTheMask)
{
    MeasuredTextEntry entry;
    entry.SetIsPassword();
    entry.SetText(L"secret");
    Handle(entry, KeyPress(Key::LEFT));
    const TextEntryRenderInfo info = entry.ComputeRenderInfo();
    // Without a selection the text is split at the caret. LEFT moved it from 6 to 5, so five masks
    // stand before it and one after, and its left edge is 5 * 10 = 50.
    EXPECT_STREQ(info.runs[TextEntryRenderInfo::BEFORE_SELECTION].GetText(), L"*****");
    EXPECT_STREQ(info.runs[TextEntryRenderInfo::AFTER_SELECTION].GetText(), L"*");
    EXPECT_EQ(info.caretArea.m_Left, 50);
}

// The caret is kept in view: typing past the right edge scrolls the text left.
TEST(TextEntryTest, TypingPastTheRightEdgeScrollsTheTextToKeepTheCaretVisible)
{
    MeasuredTextEntry entry;
    for (int i = 0; i < 12; ++i)
    {
        Handle(entry, Typed(L'a'));
    }
    // 12 characters of 10 pixels in a 100-pixel field: the first two scroll out.
    EXPECT_EQ(entry.GetFirstVisible(), 2);
    // HOME puts the caret at 0, left of the first visible character, so the view has to scroll
    // back as well.
    Handle(entry, KeyPress(Key::HOME));
    EXPECT_EQ(entry.GetFirstVisible(), 0);
}

} // namespace
} // namespace Yarv

#include "Engine/Debug/DebugMenu2.h"
#include "Engine/Window/KeyboardEventInfo.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

KeyboardEventInfo Character(wchar_t character)
{
    return KeyboardEventInfo(Key::CHARCODE, character, 1);
}

// An entry that counts its selections and its per-frame updates.
class CountingItem : public DebugMenuItem2
{
public:
    CountingItem() : DebugMenuItem2(L"count") {}
    void Select(bool forward) override { forward ? ++forwards : ++backwards; }
    void Update() override { ++updates; }
    int forwards = 0;
    int backwards = 0;
    int updates = 0;
};

struct MenuFixture
{
    MenuFixture()
    {
        root.SetTakesOpenerAsParent(false);
        root.AddItem(&first);
        root.AddItem(&second);
        first.AddItem(&shared);
        second.AddItem(&shared);
        shared.AddItem(&item);
        menu.SelectPage(&root);
        menu.Toggle();
    }

    DebugMenu2 menu;
    DebugMenuPage root{menu, L"Root"};
    DebugMenuPage first{menu, L"First"};
    DebugMenuPage second{menu, L"Second"};
    DebugMenuPage shared{menu, L"Shared"};
    CountingItem item;
};

// A page remembers the page it was first opened from; ',' walks back and closes on the root.
TEST(DebugMenu2Test, BackGoesToTheFirstOpenerAndClosesOnTheRoot)
{
    MenuFixture f;
    for (wchar_t key : {L'a', L'a'})
    {
        EXPECT_TRUE(f.menu.OnKeyboardEvent(Character(key)));
    }
    EXPECT_EQ(f.menu.GetCurrentPage(), &f.shared);
    f.menu.OnKeyboardEvent(Character(L','));
    f.menu.OnKeyboardEvent(Character(L','));
    // Opened again from the second page, the shared page still returns to the first.
    for (wchar_t key : {L'b', L'a', L','})
    {
        f.menu.OnKeyboardEvent(Character(key));
    }
    EXPECT_EQ(f.menu.GetCurrentPage(), &f.first);
    f.menu.OnKeyboardEvent(Character(L','));
    EXPECT_EQ(f.menu.GetCurrentPage(), &f.root);
    f.menu.OnKeyboardEvent(Character(L','));
    EXPECT_FALSE(f.menu.IsOpen());
    // Closed, it takes nothing; opened again, it shows the root.
    EXPECT_FALSE(f.menu.OnKeyboardEvent(Character(L'a')));
    f.menu.Toggle();
    EXPECT_EQ(f.menu.GetCurrentPage(), &f.root);
}

// Open, every key is taken but only characters of the table within the page act.
TEST(DebugMenu2Test, OnlyCharactersOfThePagesEntriesAct)
{
    MenuFixture f;
    f.menu.SelectPage(&f.shared);
    const struct
    {
        KeyboardEventInfo event;
        int forwards;
    } cases[] = {
        {Character(L'a'), 1}, {Character(L'b'), 1},
        {Character(L'!'), 1}, {KeyboardEventInfo(Key::ENTER, KeyboardEventInfo::INVALID_CHARCODE(), 1), 1},
        {Character(L'a'), 2},
    };
    for (const auto& c : cases)
    {
        EXPECT_TRUE(f.menu.OnKeyboardEvent(c.event));
        EXPECT_EQ(f.item.forwards, c.forwards);
    }
    // The page's entries hear their update every frame, open or closed.
    f.menu.Close();
    f.menu.Render();
    EXPECT_EQ(f.item.updates, 1);
}

TEST(DebugMenu2Test, KeysRunThroughTheTableAndEntriesBeyondItHaveNone)
{
    EXPECT_EQ(DebugMenu2::GetKeyOfIndex(0), L'a');
    EXPECT_EQ(DebugMenu2::GetKeyOfIndex(26), L'A');
    EXPECT_EQ(DebugMenu2::GetKeyOfIndex(61), L'9');
    EXPECT_EQ(DebugMenu2::GetKeyOfIndex(62), L' ');
    EXPECT_EQ(DebugMenu2::GetIndexOfKey(L'Z'), 51);
    EXPECT_EQ(DebugMenu2::GetIndexOfKey(L','), -1);

    DebugMenu2 menu;
    DebugMenuPage page(menu, L"Long");
    std::vector<std::unique_ptr<CountingItem>> items;
    for (int i = 0; i < 63; ++i)
    {
        items.push_back(std::make_unique<CountingItem>());
        page.AddItem(items.back().get());
    }
    menu.SelectPage(&page);
    menu.Toggle();
    menu.OnKeyboardEvent(Character(L'9'));
    EXPECT_EQ(items[61]->forwards, 1);
    EXPECT_EQ(items[62]->forwards, 0);
}

TEST(DebugMenu2Test, ASwitchShowsItsLabelAndValueAndFlipsEitherWay)
{
    BoolDebugMenuItem item(L"Show Window Areas");
    FixedString<256> text;
    item.GetText(text);
    EXPECT_STREQ(text.GetText(), L"Show Window Areas              false");
    Color color;
    item.GetTextColor(color);
    EXPECT_EQ(color.r, Color(NAMED_COLOR_LIGHT_GRAY).r);
    item.Select(false);
    item.GetText(text);
    EXPECT_STREQ(text.GetText(), L"Show Window Areas              true");
    item.GetTextColor(color);
    EXPECT_EQ(color.g, Color(NAMED_COLOR_GREEN).g);
    item.Select(true);
    EXPECT_FALSE(item.GetValue());
}

} // namespace
} // namespace Yarv

/*
 * Checks the top bar's placement and the figures shown in it and in its economy card. The window
 * tests load the shipped layout, hang the bar under a display window and resize that display,
 * which makes the bar place itself, its caps and its buttons again; their expected numbers
 * therefore follow the shipped file. The remaining tests call static helpers with tables of values
 * and need neither a window nor a layout file.
 */
#include "Engine/Math/Rectangle.h"
#include "Engine/Window/Window.h"
#include "Engine/Window/WindowDefs.h"
#include "Kt/UserInput/UserInputID.h"
#include "Kt/Window/HUDWindows/EconomyInfoCard.h"
#include "Kt/Window/HUDWindows/TopWindow.h"
#include "Kt/Window/Support/UserInputActionButton.h"
#include "Tests/Engine/File/DataTreeFixture.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace Yarv
{
namespace
{

// Compares edge by edge, so a failure names the edge that moved. Right and bottom lie one past the
// last pixel: a bar 640 wide that starts at 192 ends at 832.
void ExpectBarRect(const Rectangle& actual, const Rectangle& expected)
{
    EXPECT_EQ(actual.m_Left, expected.m_Left);
    EXPECT_EQ(actual.m_Top, expected.m_Top);
    EXPECT_EQ(actual.m_Right, expected.m_Right);
    EXPECT_EQ(actual.m_Bottom, expected.m_Bottom);
}

// The shipped layout of the top bar, read through the layout registry.
class TopWindowTest : public Testing::DataTreeTest
{
protected:
    // The shipped file is read before the base class sets up its data tree, then copied into that
    // tree. The search path is set up last, when the copy is already in place for the bar's
    // StartUp to find.
    void SetUp() override
    {
        m_Layout = Testing::ReadShippedDataFile(L"Window", L"TopBar.window");
        DataTreeTest::SetUp();
        WriteFile("dev/DataSource/Window/TopBar.window", m_Layout);
        SetupSearchPath();
    }

    // Empty if the shipped file could not be read, so the tests that use it assert on it before
    // they build a bar.
    std::string m_Layout;
};

TEST_F(TopWindowTest, TheCapsHugTheBarOnlyWhereTheDisplayLeavesMoreThanTheirToleranceBesideIt)
{
    ASSERT_FALSE(m_Layout.empty());
    Window display(L"display");
    TopWindow bar;
    display.AddChild(&bar);
    WindowDefs defs;
    bar.StartUp(defs);
    // Every rectangle below is derived from this size, for example (1024 - 640) / 2 = 192 for the
    // left edge, so a different size stops the test here instead of failing each row.
    ASSERT_EQ(bar.GetSize().width, 640);
    ASSERT_EQ(bar.GetSize().height, 36);
    struct Case
    {
        int displayWidth;
        bool isAttached;
        Rectangle bar;
        Rectangle leftCap;
        Rectangle rightCap;
    };
    // The tolerance is 180: the gap beside the bar must exceed it.
    const Case cases[] = {
        // 1024: a gap of 192 on each side; the caps hang off the bar's ends, 120 wide.
        {1024, true, Rectangle(192, 0, 832, 36), Rectangle(72, 0, 192, 36), Rectangle(832, 0, 952, 36)},
        // 1000: exactly 180 beside the bar is not enough; the caps sit at the display's edges, 48 wide.
        {1000, false, Rectangle(180, 0, 820, 36), Rectangle(0, 0, 48, 36), Rectangle(952, 0, 1000, 36)},
        // 1003: the halves round towards zero, 1003 / 2 = 501, so 181 on the left and 182 on the right.
        {1003, true, Rectangle(181, 0, 821, 36), Rectangle(61, 0, 181, 36), Rectangle(821, 0, 941, 36)},
        {640, false, Rectangle(0, 0, 640, 36), Rectangle(0, 0, 48, 36), Rectangle(592, 0, 640, 36)},
    };
    // The same bar goes through all the widths, so the caps have to attach, detach, attach and
    // detach again. A state left over from the previous width would show up in the next row.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.displayWidth);
        display.SetRect(Rectangle(0, 0, c.displayWidth, 768));
        ExpectBarRect(bar.GetRect(), c.bar);
        EXPECT_EQ(bar.IsLeftCapAttached(), c.isAttached);
        EXPECT_EQ(bar.IsRightCapAttached(), c.isAttached);
        ExpectBarRect(bar.GetLeftCap().GetRect(), c.leftCap);
        ExpectBarRect(bar.GetRightCap().GetRect(), c.rightCap);
        // Only the attached left cap names the player.
        EXPECT_EQ(bar.GetLeftCap().IsPlayerShown(), c.isAttached);
        EXPECT_FALSE(bar.GetRightCap().IsPlayerShown());
    }
    // The three resources span from the credits' left edge to the crystal's right edge.
    display.SetRect(Rectangle(0, 0, 1024, 768));
    // The third resource starts two steps of 96 after the first and is 92 wide, so the area runs
    // from 360 to 360 + 192 + 92 = 644.
    ExpectBarRect(bar.GetResourceSummariesArea(), Rectangle(192 + 168, 4, 192 + 168 + 2 * 96 + 92, 32));
    // Locals are destroyed in reverse order: the defs, then the bar, then the display. The bar is
    // shut down while the defs still exist and taken out of its parent before it is destroyed, so
    // the display keeps no pointer to a dead child.
    bar.ShutDown(defs);
    display.RemoveChild(&bar);
}

TEST_F(TopWindowTest, TheSevenButtonsStandForTheirActionsWithTheirLooksAndPlaces)
{
    ASSERT_FALSE(m_Layout.empty());
    Window display(L"display");
    TopWindow bar;
    display.AddChild(&bar);
    WindowDefs defs;
    bar.StartUp(defs);
    display.SetRect(Rectangle(0, 0, 1024, 768));
    using namespace UserInputActionButtonKind;
    struct Case
    {
        int button;
        const wchar_t* key;
        UserInputID::Enum action;
        int kind;
        // The button's left edge in the bar; every button is 24 x 24, 6 pixels from the bar's top.
        int left;
    };
    // Neighbouring buttons are 28 pixels apart, 24 for the button and 4 between them: 52, 80, 108
    // and 136 on the left, 552, 580 and 608 on the right.
    const Case cases[] = {
        {TopWindow::OpenEscapeMenuButton, L"openEscapeMenuButton", UserInputID::ActionOpenGameMenuScreen, Plain, 608},
        {TopWindow::OpenResearchButton, L"openResearchButton", UserInputID::ActionOpenResearchScreen, Research, 52},
        {TopWindow::OpenPlayersButton, L"openPlayersButton", UserInputID::ActionOpenPlayerScreen, PlayerScreen, 80},
        {TopWindow::OpenRelationshipsButton, L"openRelationshipsButton", UserInputID::ActionOpenRelationshipsScreen,
         RelationshipsScreen, 108},
        {TopWindow::OpenNPCButton, L"openNPCButton", UserInputID::ActionOpenNPCScreen, PirateRaid, 136},
        {TopWindow::ToggleAttachedToEntityButton, L"toggleAttachedToEntityButton",
         UserInputID::ActionCameraToggleZoomToCursor, ZoomToCursor, 552},
        {TopWindow::ToggleScreenShotModeButton, L"toggleScreenShotModeButton",
         UserInputID::ActionCameraToggleScreenShotMode, ScreenShotMode, 580},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.button);
        EXPECT_STREQ(TopWindow::GetButtonKey(c.button), c.key);
        const UserInputActionButton& button = bar.GetButton(c.button);
        EXPECT_EQ(button.GetAction(), c.action);
        EXPECT_EQ(button.GetKind(), c.kind);
        // At this display width the bar starts at 192, so the escape menu button, at 608 in the
        // bar, runs from 800 to 824 on the display.
        ExpectBarRect(button.GetRect(), Rectangle(192 + c.left, 6, 192 + c.left + 24, 30));
    }
    // The tutorial points at the research button.
    ExpectBarRect(bar.GetOpenResearchButtonArea(), Rectangle(192 + 52, 6, 192 + 76, 30));
    bar.ShutDown(defs);
    display.RemoveChild(&bar);
}

// The number shown is the maximum less the used slots, rounded down, while the colour compares the
// two unrounded values. Rounding down keeps them in step: 40 - 40.5 = -0.5 shows as -1 in red,
// where cutting off the fraction would show a red 0.
TEST(TopWindowSlotsTest, SupplyIsRedOnlyWhenTheShipsUseMoreThanTheMaximum)
{
    struct Case
    {
        float maximum;
        float used;
        int shown;
        bool isRed;
    };
    const Case cases[] = {
        {40.0f, 12.0f, 28, false},
        // Exactly full is not red.
        {40.0f, 40.0f, 0, false},
        // Fractions of a slot are dropped, downwards.
        {40.0f, 37.5f, 2, false},
        // Lost supply upgrades: more used than the maximum allows.
        {30.0f, 40.0f, -10, true},
        {40.0f, 40.5f, -1, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.used);
        EXPECT_EQ(SlotSummaryWindow::GetShownSupply(c.maximum, c.used), c.shown);
        EXPECT_EQ(SlotSummaryWindow::IsSupplyOverdrawn(c.maximum, c.used), c.isRed);
    }
    // Unlike supply, where exactly 0 left is not red, a capital ship count is red from 0
    // downwards.
    EXPECT_TRUE(SlotSummaryWindow::IsCapitalShipCountRed(0));
    EXPECT_TRUE(SlotSummaryWindow::IsCapitalShipCountRed(-1));
    EXPECT_FALSE(SlotSummaryWindow::IsCapitalShipCountRed(1));
}

// Stocks are rounded to the nearest number, so 99.6 is written 100, whereas the supply count
// rounds down. Thousands get no separator.
TEST(TopWindowSlotsTest, ResourceStocksAreWrittenAsWholeNumbers)
{
    const std::pair<float, const wchar_t*> cases[] = {
        {0.0f, L"0"}, {1234.4f, L"1234"}, {99.6f, L"100"}, {2500.0f, L"2500"}};
    for (const auto& [amount, expected] : cases)
    {
        wchar_t text[32];
        EconomySummaryWindow::FormatAmount(amount, text);
        EXPECT_STREQ(text, expected);
    }
}

// Entities stand in by their address only; the selection never reads them.
const Entity* Fake(int index)
{
    // Index 0 already gives a non-null address and each index gives a different one, so comparing
    // pointers is enough to identify an item.
    return reinterpret_cast<const Entity*>(static_cast<uintptr_t>(0x1000 + 0x10 * index));
}

TEST(EconomyInfoCardTest, AnIncomeListKeepsItsLossesAndFillsTheRestWithTheLargestGains)
{
    using Item = EconomyInfoCard::IncomeItem;
    struct Case
    {
        const char* name;
        std::vector<Item> items;
        int max;
        // Indices for Fake in the order the card lists them, the largest rate by size first in
        // both lists.
        std::vector<int> gains;
        std::vector<int> losses;
        bool isOverflowing;
    };
    // Losses take their places first and gains get what is left. In the first row three losses
    // leave 5 - 3 = 2 places, which go to the gains of 4 and 3, while 2 and 1 are dropped. In the
    // last row the losses of 3 and 2 fill both places, so even the gain of 5 is left out.
    const Case cases[] = {
        {"four gains and three losses over five: two gains, all losses, and the overflow line",
         {{Fake(0), 1.0f},
          {Fake(1), -2.0f},
          {Fake(2), 4.0f},
          {Fake(3), 3.0f},
          {Fake(4), -0.5f},
          {Fake(5), 2.0f},
          {Fake(6), -1.0f}},
         5,
         {2, 3},
         {1, 6, 4},
         true},
        {"rates within a ten-thousandth of zero are in neither list",
         {{Fake(0), 0.00005f}, {Fake(1), -0.00005f}, {Fake(2), 0.0f}, {Fake(3), 0.5f}},
         5,
         {3},
         {},
         false},
        {"equal rates keep their order, gains and losses alike by size",
         {{Fake(0), 2.0f}, {Fake(1), -2.0f}, {Fake(2), 2.0f}, {Fake(3), -2.0f}},
         8,
         {0, 2},
         {1, 3},
         false},
        {"exactly the maximum needs no overflow line", {{Fake(0), 1.0f}, {Fake(1), -1.0f}}, 2, {0}, {1}, false},
        {"more losses than room: the largest losses only",
         {{Fake(0), 5.0f}, {Fake(1), -1.0f}, {Fake(2), -3.0f}, {Fake(3), -2.0f}},
         2,
         {},
         {2, 3},
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const EconomyInfoCard::IncomeSelection shown = EconomyInfoCard::SelectIncomeItems(c.items, c.max);
        // The loops index the result by the expected count, so the sizes must match before any
        // element is read.
        ASSERT_EQ(shown.gains.size(), c.gains.size());
        for (size_t i = 0; i < c.gains.size(); ++i)
        {
            EXPECT_EQ(shown.gains[i].pEntity, Fake(c.gains[i]));
        }
        ASSERT_EQ(shown.losses.size(), c.losses.size());
        for (size_t i = 0; i < c.losses.size(); ++i)
        {
            EXPECT_EQ(shown.losses[i].pEntity, Fake(c.losses[i]));
        }
        EXPECT_EQ(shown.isOverflowing, c.isOverflowing);
    }
}

TEST(EconomyInfoCardTest, ValuesAreWrittenWithoutTheirSignInTheColourOfTheSign)
{
    struct Case
    {
        float value;
        const wchar_t* text;
        int sign;
    };
    // The sign comes from the value and not from the rounded text: -0.0002 is written 0.0 yet
    // counts as negative, while 0.00005 is close enough to zero to have no sign. 1.25 lies exactly
    // between two tenths and goes to the even digit, 1.2.
    const Case cases[] = {
        {2.345f, L"2.3", 1}, {-1.25f, L"1.2", -1}, {0.00005f, L"0.0", 0}, {0.0f, L"0.0", 0}, {-0.0002f, L"0.0", -1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        const InfoCardStringInfo item = EconomyInfoCard::MakeValueText(c.value, 1.0f);
        EXPECT_STREQ(item.GetText(), c.text);
        EXPECT_EQ(EconomyInfoCard::GetValueSign(c.value), c.sign);
    }
}

} // namespace
} // namespace Yarv

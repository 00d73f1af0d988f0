#include "Kt/Window/Support/HUD.h"
#include "Engine/Render/Color.h"
#include "Engine/Window/Window.h"
#include "Engine/Window/WindowDefs.h"
#include "Kt/Entity/Interfaces/IStarBaseUpgrade.h"
#include "Kt/Entity/Support/CanBuildPlanetModuleStatus.h"
#include "Kt/Entity/Support/PlanetUpgrade.h"
#include "Kt/Window/HUDWindows/BottomEntityInfoWindow.h"
#include "Kt/Window/HUDWindows/BottomWindow.h"
#include "Kt/Window/Support/HUDSkinBrush.h"
#include "Kt/Window/Support/InfoCardStringInfo.h"
#include "Tests/Engine/Archive/ArchiveTestSupport.h"
#include "Tests/Engine/File/DataTreeFixture.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

// One item of a built line as the test states it: its type, its text (or column) and whether it is
// a value (drawn in the value's colour) rather than a literal.
struct ItemExpectation
{
    InfoCardStringInfo::Type type;
    const wchar_t* text;
    bool isValue;
};

TEST(InfoCardStringInfoTest, AStringIsCutAtStarsIntoLiteralsValuesAndTabStops)
{
    const Color literal(1.0f, 1.0f, 1.0f, 0.5f);
    const Color value(1.0f, 0.0f, 0.0f, 1.0f);
    const InfoCardStringInfo values[] = {InfoCardStringInfo(L"12", value), InfoCardStringInfo(L"40", value)};
    struct Case
    {
        const wchar_t* text;
        int valueCount;
        std::vector<ItemExpectation> items;
    };
    const Case cases[] = {
        {L"*VALUE0* / *VALUE1*",
         2,
         {{InfoCardStringInfo::Text, L"12", true},
          {InfoCardStringInfo::Text, L" / ", false},
          {InfoCardStringInfo::Text, L"40", true}}},
        {L"Hull: *VALUE1*", 2, {{InfoCardStringInfo::Text, L"Hull: ", false}, {InfoCardStringInfo::Text, L"40", true}}},
        // A token with no value passed for it stands as a blank.
        {L"*VALUE0* of *VALUE1*",
         1,
         {{InfoCardStringInfo::Text, L"12", true},
          {InfoCardStringInfo::Text, L" of ", false},
          {InfoCardStringInfo::BlankText, L"", false}}},
        // Segments alternate: after a token comes a literal, even an empty one.
        {L"Cost*SPACING120**VALUE0*",
         1,
         {{InfoCardStringInfo::Text, L"Cost", false},
          {InfoCardStringInfo::Spacing, L"120", false},
          {InfoCardStringInfo::Text, L"12", true}}},
        // The empty literal between two stars yields no item; the token after it (B) is dropped.
        {L"A*VALUE0**B*", 1, {{InfoCardStringInfo::Text, L"A", false}, {InfoCardStringInfo::Text, L"12", true}}},
        {L"Cost*SPACING120*VALUE0",
         1,
         {{InfoCardStringInfo::Text, L"Cost", false},
          {InfoCardStringInfo::Spacing, L"120", false},
          {InfoCardStringInfo::Text, L"VALUE0", false}}},
        // A misspelt token is dropped; a literal of blanks is a blank.
        {L"A*VALUE9*B*VALUEX* ",
         2,
         {{InfoCardStringInfo::Text, L"A", false},
          {InfoCardStringInfo::Text, L"B", false},
          {InfoCardStringInfo::BlankText, L" ", false}}},
        {L"No tokens", 0, {{InfoCardStringInfo::Text, L"No tokens", false}}},
        {L"", 0, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Testing::ToNarrow(c.text));
        InfoCardStringInfo items[InfoCardStringInfo::MAX_LINE_ITEMS];
        const int count = InfoCardStringInfo::MakeLine(c.text, values, c.valueCount, literal, items);
        ASSERT_EQ(count, static_cast<int>(c.items.size()));
        for (int i = 0; i < count; ++i)
        {
            const ItemExpectation& expected = c.items[static_cast<size_t>(i)];
            EXPECT_EQ(items[i].GetType(), expected.type) << i;
            if (expected.type == InfoCardStringInfo::Spacing)
            {
                EXPECT_EQ(std::to_wstring(items[i].GetSpacingColumn()), expected.text);
                continue;
            }
            EXPECT_STREQ(items[i].GetText(), expected.text);
            if (expected.type == InfoCardStringInfo::Text)
            {
                EXPECT_EQ(items[i].GetColor(), expected.isValue ? value : literal) << i;
            }
        }
    }
}

TEST(InfoCardStringInfoTest, ALineLongerThanTheItemLimitIsCut)
{
    std::wstring text;
    for (int i = 0; i < 30; ++i)
    {
        text += L"a*SPACING10*";
    }
    InfoCardStringInfo items[InfoCardStringInfo::MAX_LINE_ITEMS];
    EXPECT_EQ(InfoCardStringInfo::MakeLine(text.c_str(), nullptr, 0, Color(), items),
              InfoCardStringInfo::MAX_LINE_ITEMS);
}

TEST(InfoCardStringInfoTest, TheLineCacheCutsAStringOnceAndPutsTheValuesAndTheColourInAtEveryBuild)
{
    // No string table here: an id stands for its own text.
    InfoCardStringInfo::ClearCache();
    const Color red(1.0f, 0.0f, 0.0f, 1.0f);
    const Color white(1.0f, 1.0f, 1.0f, 1.0f);
    const wchar_t* const id = L"Hull:*SPACING120* *VALUE0*";
    const InfoCardStringInfo five(L"5", red);
    const InfoCardLine first = InfoCardStringInfo::BuildLine(id, &five, 1, red);
    ASSERT_EQ(first.count, 4);
    EXPECT_EQ(first.pItems[0].GetType(), InfoCardStringInfo::Text);
    EXPECT_EQ(first.pItems[0].GetColor(), red);
    EXPECT_EQ(first.pItems[1].GetType(), InfoCardStringInfo::Spacing);
    EXPECT_EQ(first.pItems[1].GetSpacingColumn(), 120);
    EXPECT_EQ(first.pItems[2].GetType(), InfoCardStringInfo::BlankText);
    EXPECT_STREQ(first.pItems[3].GetText(), L"5");
    // The literal was laid out in font 3.
    first.pItems[0].SetMeasuredSize(3, 40, 12);

    // The same id again, from another copy of its text: the same entry, the literals in the new
    // colour, the new value in, the literal's size kept for its font only.
    const std::wstring sameId(id);
    const InfoCardStringInfo seven(L"7", white);
    const InfoCardLine second = InfoCardStringInfo::BuildLine(sameId.c_str(), &seven, 1, white);
    EXPECT_EQ(InfoCardStringInfo::GetCacheSize(), 1);
    ASSERT_EQ(second.pItems, first.pItems);
    ASSERT_EQ(second.count, 4);
    EXPECT_EQ(second.pItems[0].GetColor(), white);
    EXPECT_STREQ(second.pItems[3].GetText(), L"7");
    int width = 0;
    int height = 0;
    EXPECT_TRUE(second.pItems[0].GetMeasuredSize(3, width, height));
    EXPECT_EQ(width, 40);
    EXPECT_FALSE(second.pItems[0].GetMeasuredSize(4, width, height));
    // The value was copied fresh: never measured.
    EXPECT_FALSE(second.pItems[3].GetMeasuredSize(3, width, height));

    // Without a value the token stands as a blank; a new id makes a new entry and leaves the first
    // where it was.
    const InfoCardLine blank = InfoCardStringInfo::BuildLine(id, nullptr, 0, white);
    EXPECT_EQ(blank.pItems[3].GetType(), InfoCardStringInfo::BlankText);
    const InfoCardLine other = InfoCardStringInfo::BuildLine(L"*VALUE0* of *VALUE1*", nullptr, 0, white);
    EXPECT_EQ(other.count, 3);
    EXPECT_EQ(InfoCardStringInfo::BuildLine(id, nullptr, 0, white).pItems, first.pItems);
    EXPECT_EQ(InfoCardStringInfo::BuildLine(nullptr, nullptr, 0, white).count, 0);
    EXPECT_EQ(InfoCardStringInfo::GetCacheSize(), 3);
    InfoCardStringInfo::ClearCache();
    EXPECT_EQ(InfoCardStringInfo::GetCacheSize(), 0);
}

TEST(InfoCardStringInfoTest, ANoticeTakesItsValuesByTokenNeverByAFormatOfTheText)
{
    const wchar_t* const values[] = {L"4", L"x"};
    struct Case
    {
        const wchar_t* text;
        int valueCount;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"Game speed: *VALUE0*", 1, L"Game speed: 4"},
        {L"*VALUE1* and *VALUE0*", 2, L"x and 4"},
        // Format directives in the string file stay text.
        {L"%s%n *VALUE0*", 1, L"%s%n 4"},
        {L"Missing *VALUE1*.", 1, L"Missing ."},
    };
    for (const Case& c : cases)
    {
        EXPECT_STREQ(InfoCardStringInfo::FormatText(c.text, values, c.valueCount), c.expected);
    }
}

TEST(HUDSkinBrushTest, SlotsAreNamedAsTheRaceFilesKeyThemAndGiveNoBrushWithoutAnActivePlayer)
{
    EXPECT_STREQ(HUDSkinBrush::GetName(HUDSkinBrushType::Bandbox), L"Bandbox");
    EXPECT_STREQ(HUDSkinBrush::GetName(HUDSkinBrushType::BottomWindowBackdrop), L"BottomWindowBackdrop");
    EXPECT_STREQ(HUDSkinBrush::GetName(HUDSkinBrushType::ResourceInfoCardIconCredits), L"ResourceInfoCardIconCredits");
    EXPECT_STREQ(HUDSkinBrush::GetName(171), L"UserActionIconDecreaseGameSpeed");
    {
        Testing::ExpectedReports reports;
        EXPECT_EQ(HUDSkinBrush::GetName(172), nullptr);
        EXPECT_EQ(reports.GetCount(), 1);
    }
    {
        // Outside a game nothing is looked up and nothing is reported, whatever the slot.
        Testing::ExpectedReports reports;
        EXPECT_EQ(HUDSkinBrush::GetBrush(HUDSkinBrushType::None), nullptr);
        EXPECT_EQ(HUDSkinBrush::GetBrush(HUDSkinBrushType::FogOfWar), nullptr);
        EXPECT_EQ(HUDSkinBrush::GetResourceHUDIconBrush(3), nullptr);
        EXPECT_EQ(reports.GetCount(), 0);
    }
}

// Why a build slot cannot queue another, as the overlay's skin slot: none when it can, or when the
// reason has no picture.
TEST(HUDSkinBrushTest, EachBuildStatusGivesItsOverlaySlot)
{
    const struct
    {
        const char* name;
        int (*getSlot)(int);
        int status;
        int slot;
    } cases[] = {
        {"module: can build", HUDSkinBrush::GetBuildModuleStatusOverlaySlot, CanBuildPlanetModuleStatus::CAN_BUILD, -1},
        {"module: credits", HUDSkinBrush::GetBuildModuleStatusOverlaySlot, CanBuildPlanetModuleStatus::NOTENOUGHCREDITS,
         33},
        {"module: crystal", HUDSkinBrush::GetBuildModuleStatusOverlaySlot, CanBuildPlanetModuleStatus::NOTENOUGHCRYSTAL,
         35},
        {"module: research", HUDSkinBrush::GetBuildModuleStatusOverlaySlot, CanBuildPlanetModuleStatus::NOT_RESEARCHED,
         36},
        {"module: not the owner", HUDSkinBrush::GetBuildModuleStatusOverlaySlot,
         CanBuildPlanetModuleStatus::NOT_OWNED_BY_PLAYER, -1},
        {"module: no space", HUDSkinBrush::GetBuildModuleStatusOverlaySlot,
         CanBuildPlanetModuleStatus::NO_SPACE_AVAILABLE, -1},
        {"module: no asteroid", HUDSkinBrush::GetBuildModuleStatusOverlaySlot,
         CanBuildPlanetModuleStatus::NOAVAILABLERESOURCEASTEROIDS, 38},
        {"module: tactical slots", HUDSkinBrush::GetBuildModuleStatusOverlaySlot,
         CanBuildPlanetModuleStatus::NOTACTICALSLOTAVAILABLE, 39},
        {"module: civilian slots", HUDSkinBrush::GetBuildModuleStatusOverlaySlot,
         CanBuildPlanetModuleStatus::NOCIVILIANSLOTAVAILABLE, 40},
        {"module: mine slots", HUDSkinBrush::GetBuildModuleStatusOverlaySlot,
         CanBuildPlanetModuleStatus::NOSPACEMINESLOTAVAILABLE, -1},
        {"path: can queue", HUDSkinBrush::GetPlanetUpgradeStatusOverlaySlot,
         PlanetUpgradePathCanQueueNextStageStatus::CANQUEUE, -1},
        {"path: not the owner", HUDSkinBrush::GetPlanetUpgradeStatusOverlaySlot,
         PlanetUpgradePathCanQueueNextStageStatus::NOTOWNEDBYPLAYER, -1},
        {"path: metal", HUDSkinBrush::GetPlanetUpgradeStatusOverlaySlot,
         PlanetUpgradePathCanQueueNextStageStatus::NOTENOUGHMETAL, 34},
        {"path: last stage upgraded", HUDSkinBrush::GetPlanetUpgradeStatusOverlaySlot,
         PlanetUpgradePathCanQueueNextStageStatus::LASTSTAGEUPGRADED, 37},
        {"path: last stage queued", HUDSkinBrush::GetPlanetUpgradeStatusOverlaySlot,
         PlanetUpgradePathCanQueueNextStageStatus::LASTSTAGEQUEUED, 37},
        {"star base: can queue", HUDSkinBrush::GetStarBaseUpgradeStatusOverlaySlot,
         StarBaseUpgradeCanQueueNextStageStatus::CANQUEUE, -1},
        {"star base: credits", HUDSkinBrush::GetStarBaseUpgradeStatusOverlaySlot,
         StarBaseUpgradeCanQueueNextStageStatus::NOTENOUGHCREDITS, 33},
        {"star base: points", HUDSkinBrush::GetStarBaseUpgradeStatusOverlaySlot,
         StarBaseUpgradeCanQueueNextStageStatus::NOTENOUGHUPGRADEPOINTS, 45},
        {"star base: last stage upgraded", HUDSkinBrush::GetStarBaseUpgradeStatusOverlaySlot,
         StarBaseUpgradeCanQueueNextStageStatus::LASTSTAGEUPGRADED, 46},
        {"star base: last stage queued", HUDSkinBrush::GetStarBaseUpgradeStatusOverlaySlot,
         StarBaseUpgradeCanQueueNextStageStatus::LASTSTAGEQUEUED, 46},
        {"star base: research", HUDSkinBrush::GetStarBaseUpgradeStatusOverlaySlot,
         StarBaseUpgradeCanQueueNextStageStatus::RESEARCHNEEDED, 36},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.getSlot(c.status), c.slot);
    }
    EXPECT_STREQ(HUDSkinBrush::GetName(45), L"HUDIconOverlayStarBaseUpgradeNotEnoughUpgradePoints");
    EXPECT_STREQ(HUDSkinBrush::GetName(37), L"HUDIconOverlayPlanetUpgradePathLastStageUpgraded");
}

// The shipped layout of the bottom bar, read through the layout registry.
class BottomWindowTest : public Testing::DataTreeTest
{
protected:
    void SetUp() override
    {
        m_Layout = Testing::ReadShippedDataFile(L"Window", L"BottomBar.window");
        DataTreeTest::SetUp();
        WriteFile("dev/DataSource/Window/BottomBar.window", m_Layout);
        SetupSearchPath();
    }

    std::string m_Layout;
};

TEST_F(BottomWindowTest, TheBarStandsCentredOnTheBottomEdgeWhateverTheScreen)
{
    ASSERT_FALSE(m_Layout.empty());
    Window parent(L"parent");
    BottomWindow bar;
    parent.AddChild(&bar);
    WindowDefs defs;
    bar.StartUp(defs);
    EXPECT_EQ(bar.GetSize().width, 640);
    EXPECT_EQ(bar.GetSize().height, 120);
    struct Case
    {
        Rectangle screen;
        Rectangle bar;
    };
    const Case cases[] = {
        {Rectangle(0, 0, 1024, 768), Rectangle(192, 648, 832, 768)},
        // Halves round towards zero: 1023 / 2 = 511.
        {Rectangle(0, 0, 1023, 600), Rectangle(191, 480, 831, 600)},
        {Rectangle(0, 0, 640, 480), Rectangle(0, 360, 640, 480)},
        // A screen narrower than the bar leaves it hanging over both edges alike.
        {Rectangle(0, 0, 320, 240), Rectangle(-160, 120, 480, 240)},
    };
    for (const Case& c : cases)
    {
        parent.SetRect(c.screen);
        EXPECT_EQ(bar.GetRect().m_Left, c.bar.m_Left);
        EXPECT_EQ(bar.GetRect().m_Top, c.bar.m_Top);
        EXPECT_EQ(bar.GetRect().m_Right, c.bar.m_Right);
        EXPECT_EQ(bar.GetRect().m_Bottom, c.bar.m_Bottom);
    }
    // The value lines stand in the bar's layout, each at its row of the info window.
    parent.SetRect(Rectangle(0, 0, 1024, 768));
    const Rectangle shield = bar.GetEntityInfoWindow().GetItemRect(BottomEntityInfoType::ShipShield);
    EXPECT_EQ(shield.m_Left, 192 + 430);
    EXPECT_EQ(shield.m_Top, 648 + 14 + 19);
    EXPECT_EQ(shield.m_Right, 192 + 430 + 200);
    // The four game event buttons stand in a column beside the grid, ping to threat.
    EXPECT_EQ(bar.GetGameEventButton(0).GetRect().m_Left, 192 + 396);
    EXPECT_EQ(bar.GetGameEventButton(0).GetCategory(), GameEventCategory::Ping);
    EXPECT_EQ(bar.GetGameEventButton(3).GetCategory(), GameEventCategory::Threat);
    const Rectangle events = bar.GetGameEventButtonsArea();
    EXPECT_EQ(events.m_Top, 648 + 14);
    EXPECT_EQ(events.m_Bottom, 648 + 14 + 3 * 23 + 20);
    EXPECT_EQ(events.m_Right, 192 + 396 + 28);
    EXPECT_EQ(bar.GetPictureWindow().GetRect().m_Left, 192 + 84);
    bar.ShutDown(defs);
    parent.RemoveChild(&bar);
}

// Without an empire window the HUD's saved block is an empty reference in both forms: a save holds
// the block "hud" with nothing in it, so saves made before and after read alike, with no report.
TEST(HUDSaveTest, WithoutAnEmpireWindowTheHUDBlockIsEmptyInBothForms)
{
    Testing::ArchiveFile text("hud.txt");
    FileArchive& textOut = text.OpenForWrite(FileArchiveSystem::KIND_TEXT);
    textOut.WriteBlock(L"hud", g_HUD);
    textOut.WriteInt(L"after", 7);
    text.Close();
    EXPECT_EQ(text.GetBody(), "hud\r\nafter 7\r\n");

    Testing::ArchiveFile binary("hud.bin");
    FileArchive& binaryOut = binary.OpenForWrite(FileArchiveSystem::KIND_BINARY);
    binaryOut.WriteBlock(L"hud", g_HUD);
    binaryOut.WriteInt(L"after", 7);
    binary.Close();
    for (Testing::ArchiveFile* pFile : {&text, &binary})
    {
        SCOPED_TRACE(pFile->GetPath());
        FileArchive* const pIn = pFile->OpenForRead();
        ASSERT_NE(pIn, nullptr);
        pIn->ReadBlock(L"hud", g_HUD);
        int after = 0;
        pIn->ReadInt(L"after", after);
        EXPECT_FALSE(pIn->HasFailed());
        EXPECT_EQ(after, 7);
        pFile->Close();
    }
}

} // namespace
} // namespace Yarv

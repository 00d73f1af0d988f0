#include "Kt/Window/Support/InfoCard.h"
#include "Engine/DataStructures/Point.h"
#include "Engine/Math/IntSize.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Render/Color.h"
#include "Kt/UserInput/UserInputID.h"
#include "Kt/Window/HUDWindows/DetailedInfoCardWindow.h"
#include "Kt/Window/Support/InfoCardStringInfo.h"
#include "Kt/Window/Support/UserInputInfoCard.h"

#include <gtest/gtest.h>
#include <vector>

namespace Yarv
{
namespace
{

void ExpectArea(const Rectangle& area, int left, int top, int right, int bottom)
{
    EXPECT_EQ(area.m_Left, left);
    EXPECT_EQ(area.m_Top, top);
    EXPECT_EQ(area.m_Right, right);
    EXPECT_EQ(area.m_Bottom, bottom);
}

// The card layout reads the def of the detailed card window; each test sets the values it needs and
// puts the old def back.
class InfoCardLayoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Saved = g_DetailedInfoCardWindow.GetDef();
        InfoCardDef& def = g_DetailedInfoCardWindow.GetDefForWrite();
        def = InfoCardDef();
        def.categoryGapHeight = 6;
        def.minWidth = 300;
        def.minWidthForMultiLineString = 280;
        def.entityIconOffsetFromLeft = 4;
        def.entityIconOffsetFromTopAndBottom = 2;
        def.entityIconSize = IntSize{32, 32};
        def.entityNameOffsetFromIcon = 8;
        def.offsetFromBottomBarBottomRight = Point{0, -124};
        def.offsetFromTopCenterWhenFullScreenDialogOpen = Point{-150, 120};
    }

    void TearDown() override { g_DetailedInfoCardWindow.GetDefForWrite() = m_Saved; }

    InfoCardRenderState MakeState(int x, int y)
    {
        InfoCardRenderState state;
        state.x = x;
        state.y = y;
        state.pSize = &m_Size;
        return state;
    }

    InfoCardDef m_Saved;
    IntSize m_Size;
};

TEST_F(InfoCardLayoutTest, ACardNeverStartsWithAGapAndNeverHasTwoInARow)
{
    InfoCardRenderState state = MakeState(0, 0);
    InfoCard::AddCategoryGapIfNeeded(state);
    EXPECT_EQ(m_Size.height, 0);
    // A header 2 + 32 high, then one gap however often it is asked for.
    InfoCard::AddIconHeader(state, nullptr, L"");
    EXPECT_EQ(m_Size.height, 34);
    InfoCard::AddCategoryGapIfNeeded(state);
    InfoCard::AddCategoryGapIfNeeded(state);
    EXPECT_EQ(m_Size.height, 40);
    EXPECT_EQ(state.lastCategoryGapHeight, 40);
    // The plain gap is added whatever came before.
    InfoCard::AddCategoryGap(state);
    EXPECT_EQ(m_Size.height, 46);
}

TEST_F(InfoCardLayoutTest, TheHeaderPlacesItsIconAndTitleFromTheCardsTopLeft)
{
    InfoCardRenderState state = MakeState(100, 50);
    Rectangle icon;
    Rectangle title;
    InfoCard::GetHeaderAreas(state, 60, icon, title);
    ExpectArea(icon, 104, 52, 136, 84);
    // 8 pixels right of the icon, as tall as the icon, as wide as the title.
    ExpectArea(title, 144, 52, 204, 84);
    // Grown to the title's right (an empty title ends 44 pixels from x) and the icon's bottom.
    m_Size = IntSize{20, 0};
    InfoCard::AddEntityHeader(state, nullptr, L"", nullptr);
    EXPECT_EQ(m_Size.width, 44);
    EXPECT_EQ(m_Size.height, 34);
}

TEST_F(InfoCardLayoutTest, AParagraphWidensANarrowCardToTheLeastWrappedWidthButKeepsAWiderOne)
{
    InfoCardRenderState state = MakeState(0, 0);
    m_Size = IntSize{100, 0};
    InfoCard::AddWrappedText(state, L"A paragraph of text", Color());
    EXPECT_EQ(m_Size.width, 280);
    m_Size = IntSize{330, 0};
    InfoCard::AddWrappedText(state, L"A paragraph of text", Color());
    EXPECT_EQ(m_Size.width, 330);
}

TEST_F(InfoCardLayoutTest, IconsTakeTheCardsIconSizeAndAnIconValueItsNumberCellBesideIt)
{
    InfoCardDef& def = g_DetailedInfoCardWindow.GetDefForWrite();
    def.stringInfoIconSizeDefault = IntSize{16, 16};
    def.stringInfoTextSizeCredits = IntSize{48, 18};
    InfoCardRenderState state = MakeState(0, 0);
    // An icon without a brush still keeps its place, so that the lines under it stay aligned.
    const InfoCardStringInfo items[] = {InfoCardStringInfo::MakeIcon(nullptr), InfoCardStringInfo::MakeSpacing(50),
                                        InfoCardStringInfo::MakeIconValue(nullptr, L"12", Color())};
    InfoCard::AddLine(state, items, 3);
    // 16 for the icon, 34 more to column 50, then the icon and the number's cell: 16 + 48.
    EXPECT_EQ(m_Size.width, 114);
    // The taller of the cell and the icon.
    EXPECT_EQ(m_Size.height, 18);
    InfoCard::AddLine(state, items, 1);
    EXPECT_EQ(m_Size.height, 34);
    EXPECT_EQ(items[0].GetType(), InfoCardStringInfo::Icon);
    EXPECT_EQ(items[2].GetType(), InfoCardStringInfo::IconValue);
    EXPECT_STREQ(items[2].GetText(), L"12");
}

TEST(InfoCardTest, ASignedValueCarriesItsSignInItsColourAlone)
{
    struct Case
    {
        float value;
        const wchar_t* text;
    };
    const Case cases[] = {{-0.0004f, L"0.0"}, {0.0004f, L"0.0"}, {-3.0f, L"3.0"},
                          {2.0f, L"2.0"},     {-2.5f, L"2.5"},   {12.25f, L"12.2"}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.value);
        Color color;
        EXPECT_STREQ(InfoCard::FormatSignedValue(test.value, 1.0f, color).GetText(), test.text);
    }
}

TEST_F(InfoCardLayoutTest, CardsStandBesideTheBottomBarWhenThereIsRoomElseAboveItsRightEnd)
{
    const InfoCardDef& def = InfoCard::GetDef();
    struct Case
    {
        const char* name;
        DetailedInfoCardWindow::PlacementInput input;
        int mode;
        Point anchor;
    };
    const Rectangle screen(0, 0, 1024, 768);
    const Rectangle bar(192, 648, 832, 768);
    const Case cases[] = {
        {"HUD hidden", {screen, false, false, bar, false}, InfoCardPlacement::ScreenBottomRight, Point{1024, 768}},
        // 832 + 300 passes the right edge: the card hangs above the bar's right end.
        {"narrow screen", {screen, true, false, bar, false}, InfoCardPlacement::BottomBarBottomRight, Point{832, 644}},
        {"a screen open", {screen, true, false, bar, true}, InfoCardPlacement::ScreenBottomRight, Point{1024, 768}},
        // 960 + 300 < 1280: room beside the bar.
        {"wide screen",
         {Rectangle(0, 0, 1280, 800), true, false, Rectangle(320, 680, 960, 800), false},
         InfoCardPlacement::ScreenBottomRight,
         Point{1280, 800}},
        // 512 - 150 = 362, and 362 + 300 fits.
        {"full-screen dialog", {screen, true, true, bar, true}, InfoCardPlacement::TopCenter, Point{362, 120}},
        // 150 - 150 = 0, and 0 + 300 reaches the right edge of a 300-pixel screen.
        {"full-screen dialog, no room",
         {Rectangle(0, 0, 300, 768), true, true, bar, true},
         InfoCardPlacement::ScreenBottomRight,
         Point{300, 768}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        int mode = -1;
        const Point anchor = DetailedInfoCardWindow::ComputePlacement(test.input, def, mode);
        EXPECT_EQ(mode, test.mode);
        EXPECT_EQ(anchor.x, test.anchor.x);
        EXPECT_EQ(anchor.y, test.anchor.y);
    }
}

TEST(DetailedInfoCardWindowTest, TheContentIsTheBackdropsImageWidthInsideItsMarginsOrTheCardsWidthAtTheTop)
{
    // Margins: left 10, top 8, right 10, bottom 8; a 320-pixel image.
    const Rectangle margins(10, 8, 10, 8);
    // The anchor is the backdrop's outer bottom-right corner: 300 pixels of content end 10 before it.
    ExpectArea(DetailedInfoCardWindow::ComputeCardArea(Point{832, 644}, InfoCardPlacement::BottomBarBottomRight,
                                                       IntSize{500, 100}, margins, 320),
               522, 536, 822, 636);
    // At the top centre the card keeps its own width less the margins and extends right of the anchor.
    ExpectArea(DetailedInfoCardWindow::ComputeCardArea(Point{362, 120}, InfoCardPlacement::TopCenter, IntSize{340, 50},
                                                       margins, 320),
               352, 62, 672, 112);
    // Without a backdrop the content is zero pixels wide at the anchor.
    ExpectArea(DetailedInfoCardWindow::ComputeCardArea(Point{1024, 768}, InfoCardPlacement::ScreenBottomRight,
                                                       IntSize{300, 40}, Rectangle(), 0),
               1024, 728, 1024, 768);
}

TEST(DetailedInfoCardWindowTest, ACardClosesWhenItsEntityIsReleasedAndAResetKeepsNoTarget)
{
    DetailedInfoCardWindow window;
    Entity* const pTarget = reinterpret_cast<Entity*>(0x1000);
    Entity* const pOther = reinterpret_cast<Entity*>(0x2000);
    window.Show(DetailedInfoCardContext(pTarget));
    EXPECT_TRUE(window.IsVisible());
    window.HideIfTarget(pOther);
    EXPECT_TRUE(window.IsVisible());
    window.HideIfTarget(pTarget);
    EXPECT_FALSE(window.IsVisible());
    EXPECT_EQ(window.GetContext().kind, DetailedInfoCardContext::None);
    EXPECT_EQ(window.GetContext().m_pTarget, nullptr);
    // A group card closes when one of its members goes.
    window.Show(DetailedInfoCardContext(std::vector<Entity*>{pOther, pTarget}));
    window.HideIfTarget(pTarget);
    EXPECT_FALSE(window.IsVisible());
    EXPECT_TRUE(window.GetContext().entities.empty());
}

TEST(UserInputInfoCardTest, TheTableGivesNamesDescriptionsAndKeyLabelsAndNothingForAnUnlistedAction)
{
    const UserInputInfoCardData cycle = UserInputInfoCard::GetData(UserInputID::ActionCycleSubSelected);
    EXPECT_EQ(cycle.nameID, nullptr);
    EXPECT_EQ(cycle.descriptionID, nullptr);
    EXPECT_EQ(cycle.mappingLabelID, nullptr);
    const UserInputInfoCardData attack = UserInputInfoCard::GetData(UserInputID::ACTION_CAPITALSHIP_ATTACK);
    EXPECT_STREQ(attack.nameID, L"IDS_INFOCARD_CAPITALSHIPATTACK_NAME");
    EXPECT_STREQ(attack.descriptionID, L"IDS_INFOCARD_CAPITALSHIPATTACK_DESCRIPTION");
    EXPECT_STREQ(attack.mappingLabelID, L"IDS_USERINPUTID_MAPPINGLABEL_ATTACK");
    // The close-tactics page reuses the close-internals strings; a toggle has only its label.
    EXPECT_STREQ(UserInputInfoCard::GetData(UserInputID::ACTION_CAPITALSHIP_CLOSEMANAGETACTICS).nameID,
                 L"IDS_INFOCARD_CAPITALSHIPCLOSECAPITALABILITYMANAGEMENT_NAME");
    const UserInputInfoCardData toggle = UserInputInfoCard::GetData(UserInputID::ACTION_CAPITALSHIP_TOGGLEAUTOATTACK);
    EXPECT_EQ(toggle.nameID, nullptr);
    EXPECT_STREQ(toggle.mappingLabelID, L"IDS_USERINPUTID_MAPPINGLABEL_TOGGLEAUTOATTACK");
    // Ranges: every ability and every frigate build key share their label; only the first launch-all
    // slot has one.
    EXPECT_STREQ(UserInputInfoCard::GetData(UserInputID::ACTION_CAPITALSHIP_ABILITY_0 + 4).mappingLabelID,
                 L"IDS_USERINPUTID_MAPPINGLABEL_ABILITY");
    EXPECT_STREQ(UserInputInfoCard::GetData(UserInputID::ACTION_PLANET_BUILD_FRIGATE_0 + 9).mappingLabelID,
                 L"IDS_USERINPUTID_MAPPINGLABEL_BUILDFRIGATE");
    EXPECT_STREQ(UserInputInfoCard::GetData(UserInputID::ActionSquadOwnerLaunchAll0).mappingLabelID,
                 L"IDS_USERINPUTID_MAPPINGLABEL_LAUNCHALLSQUADS");
    EXPECT_EQ(UserInputInfoCard::GetData(UserInputID::ActionSquadOwnerLaunchAll0 + 1).mappingLabelID, nullptr);
    // Scuttling a ship, with no planet selected.
    EXPECT_STREQ(UserInputInfoCard::GetData(UserInputID::ActionToggleScuttle).nameID,
                 L"IDS_INFOCARD_TOGGLESCUTTLE_NAME");
}

} // namespace
} // namespace Yarv

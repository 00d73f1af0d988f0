/*
 * Checks the drawing parts of a HUD icon: the rectangles of its stacked bars, the placement of its
 * number texts, the items each layer adds to the paint list and the wording of its counts. The bar
 * tests build small bars by hand, collect them in a list and compare what the shape computation or
 * the drawing gives. The drawing tests fill their lists between the global painter's BeginRender
 * and EndRender. The count tests need string data on disk, so a fixture writes it and starts the
 * global string system before each of them.
 */
#include "Kt/Window/Support/HUDIcon.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/Font/Font.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Window/CursorCoord.h"
#include "Engine/Window/WindowPainter.h"
#include "Kt/Window/Support/HUDBar.h"
#include "Tests/Engine/File/DataTreeFixture.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

// The colours only fill the segments and the number text; no test in this file compares them.
const Color RED(1.0f, 0.0f, 0.0f, 1.0f);
const Color BLUE(0.0f, 0.0f, 1.0f, 1.0f);

// Gives a bar of one segment. The count has to be set along with the segment, because it tells the
// shape computation how many segments to use.
HUDBar MakeBar(float fraction)
{
    HUDBar bar;
    bar.segments[0] = HUDBar::Segment{fraction, RED};
    bar.segmentCount = 1;
    return bar;
}

// The hull comes first and the shields second. The order matters: the first segment's rectangle is
// expected at the left, the second's to the right of it.
HUDBar MakeHullAndShieldBar(float hull, float shields)
{
    HUDBar bar = MakeBar(hull);
    bar.segments[1] = HUDBar::Segment{shields, BLUE};
    bar.segmentCount = 2;
    return bar;
}

// Each bar owns two neighbouring items: bar 0 has items 0 and 1, bar 1 has 2 and 3, bar 2 has 4
// and 5. A plain bar leaves its second item hidden. Brace lists shorter than the arrays leave the
// remaining flags false, so those items are expected to be hidden.
struct BarShapeCase
{
    const char* name;
    HUDBar bars[HUDBarList::MAX_BARS];
    int barCount;
    int width;
    // The six items: shown or not, and each shown item's rectangle.
    bool isShown[HUDBarShapes::ITEM_COUNT];
    // Compared only where the matching flag is true.
    Rectangle areas[HUDBarShapes::ITEM_COUNT];
};

// Bars 3 high, 1 apart, hull and shields 2 apart, under an anchor at (100, 200): the lowest bar spans
// rows 197 to 200, the next 193 to 196, the third 189 to 192.
TEST(HUDBarTest, BarsStackUpwardsAndAHullBarGivesAQuarterToItsShields)
{
    const HUDBarLayout layout{3, 1, 2};
    const Point anchor{100, 200};
    // Fills the places of hidden items so that the later rectangles keep their index; its value is
    // never compared.
    const Rectangle none;
    const BarShapeCase cases[] = {
        // Half of 40: 20 pixels from the left edge 100 - 40 / 2.
        {"one plain bar", {MakeBar(0.5f)}, 1, 40, {true}, {Rectangle(80, 197, 100, 200)}},
        // Hull 75% of 40 = 30 full; shields 40 - 30 - 2 = 8 wide at 80 + 30 + 2, half full.
        {"hull and shields",
         {MakeHullAndShieldBar(1.0f, 0.5f)},
         1,
         40,
         {true, true},
         {Rectangle(80, 197, 110, 200), Rectangle(112, 197, 116, 200)}},
        // An odd width halves towards zero for the left edge (100 - 20) and rounds 30.75 to 31.
        {"odd width",
         {MakeHullAndShieldBar(1.0f, 1.0f)},
         1,
         41,
         {true, true},
         {Rectangle(80, 197, 111, 200), Rectangle(113, 197, 121, 200)}},
        // 40 x 0.3375 = 13.5 rounds up to 14; 40 x 0.33 = 13.2 rounds down to 13.
        {"three bars",
         {MakeBar(0.3375f), MakeBar(0.33f), MakeBar(1.0f)},
         3,
         40,
         {true, false, true, false, true, false},
         {Rectangle(80, 197, 94, 200), none, Rectangle(80, 193, 93, 196), none, Rectangle(80, 189, 120, 192), none}},
        // An empty bar (a star's) is a shown rectangle of no width.
        {"empty bar", {MakeBar(0.0f)}, 1, 40, {true}, {Rectangle(80, 197, 80, 200)}},
        {"no bar", {}, 0, 40, {}, {}},
    };
    for (const BarShapeCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        HUDBarList bars;
        for (int i = 0; i < test.barCount; ++i)
        {
            bars.Add(test.bars[i]);
        }
        // The odd width traced: the hull gets 31 of the 41 pixels, the gap 2 and the shields 41 -
        // 31 - 2 = 8. They run from 80 + 31 + 2 = 113 to 121, which is also the bar's right edge,
        // 80 + 41.
        const HUDBarShapes shapes = HUDBar::ComputeShapes(bars, anchor, test.width, layout);
        for (int item = 0; item < HUDBarShapes::ITEM_COUNT; ++item)
        {
            SCOPED_TRACE(item);
            // A wrong flag ends the whole test here, as the rectangles mean nothing when the wrong
            // items are shown.
            ASSERT_EQ(shapes.isShown[item], test.isShown[item]);
            if (test.isShown[item])
            {
                const Rectangle& area = shapes.areas[item];
                const Rectangle& expected = test.areas[item];
                EXPECT_EQ(area.m_Left, expected.m_Left);
                EXPECT_EQ(area.m_Top, expected.m_Top);
                EXPECT_EQ(area.m_Right, expected.m_Right);
                EXPECT_EQ(area.m_Bottom, expected.m_Bottom);
            }
        }
    }
}

TEST(HUDBarTest, AFourthBarIsDroppedAndABarOfThreeSegmentsAssertsAndDrawsNothing)
{
    HUDBarList bars;
    for (int i = 0; i < 4; ++i)
    {
        bars.Add(MakeBar(1.0f));
    }
    EXPECT_EQ(bars.count, 3);

    HUDBarList odd;
    HUDBar bar = MakeBar(1.0f);
    // Only the count is raised; no third segment is written.
    bar.segmentCount = 3;
    odd.Add(bar);
    // Declared just before the call, so the one report counted below is the one made by
    // ComputeShapes.
    Testing::ExpectedReports reports;
    const HUDBarShapes shapes = HUDBar::ComputeShapes(odd, Point{0, 0}, 40, HUDBarLayout{3, 1, 2});
    EXPECT_EQ(reports.GetCount(), 1);
    for (bool isShown : shapes.isShown)
    {
        EXPECT_FALSE(isShown);
    }
}

// Whatever the bars, the paint list gets six items: an icon's list keeps its shape every frame.
TEST(HUDBarTest, DrawAlwaysQueuesSixItems)
{
    g_WindowPainter.BeginRender(CursorCoord{0, 0}, false);
    HUDBarList one;
    one.Add(MakeBar(0.5f));
    HUDBarList hull;
    hull.Add(MakeHullAndShieldBar(0.5f, 0.5f));
    // The null entry stands for having no bars; the loop replaces it with an empty list.
    const HUDBarList* const lists[] = {&one, &hull, nullptr};
    for (const HUDBarList* pBars : lists)
    {
        const HUDBarList empty;
        // A fresh list for each case, so the count of six comes from a single Draw.
        LayeredItemInfo list;
        HUDBar::Draw(list, pBars != nullptr ? *pBars : empty, Point{50, 50}, 20, HUDBarLayout{3, 1, 2});
        ASSERT_EQ(list.m_LayerCount, 6);
        const int rectangles = pBars == &one ? 1 : pBars == &hull ? 2 : 0;
        for (int i = 0; i < 6; ++i)
        {
            // Rectangles are expected at the front because each list holds at most one bar. The
            // hull bar gives rectangles at 0 and 1 and leaves 2 to 5 as placeholders.
            EXPECT_EQ(list.m_LayerInfo[i].type, i < rectangles ? LayeredItemInfo::RECTANGLE : LayeredItemInfo::NOTHING);
        }
    }
    g_WindowPainter.EndRender();
}

// Numbers 3 and 2 pixels inside the corners of a 40-pixel icon, 1 inside those of an icon of at most
// 24 pixels.
TEST(HUDIconTest, NumberTextsStandInsideTheirCornerWithTheSmallIconInsetOnSmallIcons)
{
    HUDIconDef def;
    def.numberOffsetFromIconCorner = Point{3, 2};
    def.numberOffsetFromSmallIconCorner = Point{1, 1};
    def.smallIconWidth = 24;
    struct Case
    {
        int corner;
        Rectangle area;
        Rectangle textArea;
        int horizontal;
        int vertical;
    };
    // The four corners share one text rectangle, inset on all sides: 10 + 3, 20 + 2, 50 - 3 and 60
    // - 2 give (13, 22, 47, 58). Only the alignment moves the number into its corner. The centre
    // takes the icon's full rectangle without an inset.
    const Case cases[] = {
        {HUDIcon::BottomRight, Rectangle(10, 20, 50, 60), Rectangle(13, 22, 47, 58), TextFormat::H_RIGHT,
         TextFormat::V_BOTTOM},
        {HUDIcon::BottomLeft, Rectangle(10, 20, 50, 60), Rectangle(13, 22, 47, 58), TextFormat::H_LEFT,
         TextFormat::V_BOTTOM},
        {HUDIcon::TopLeft, Rectangle(10, 20, 50, 60), Rectangle(13, 22, 47, 58), TextFormat::H_LEFT, TextFormat::V_TOP},
        {HUDIcon::TopRight, Rectangle(10, 20, 50, 60), Rectangle(13, 22, 47, 58), TextFormat::H_RIGHT,
         TextFormat::V_TOP},
        {HUDIcon::Centre, Rectangle(10, 20, 50, 60), Rectangle(10, 20, 50, 60), TextFormat::H_CENTER,
         TextFormat::V_CENTER},
        // 24 wide is small; 25 is not.
        {HUDIcon::BottomRight, Rectangle(10, 20, 34, 44), Rectangle(11, 21, 33, 43), TextFormat::H_RIGHT,
         TextFormat::V_BOTTOM},
        {HUDIcon::TopRight, Rectangle(10, 20, 35, 45), Rectangle(13, 22, 32, 43), TextFormat::H_RIGHT,
         TextFormat::V_TOP},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.corner);
        Rectangle area;
        TextFormat format;
        ASSERT_TRUE(HUDIcon::GetNumberTextPlacement(test.corner, test.area, def, area, format));
        EXPECT_EQ(area.m_Left, test.textArea.m_Left);
        EXPECT_EQ(area.m_Top, test.textArea.m_Top);
        EXPECT_EQ(area.m_Right, test.textArea.m_Right);
        EXPECT_EQ(area.m_Bottom, test.textArea.m_Bottom);
        EXPECT_EQ(format.horizontalAlignment, test.horizontal);
        EXPECT_EQ(format.verticalAlignment, test.vertical);
        EXPECT_EQ(format.isNoClip, 1);
    }
    // Started after the loop, so it covers only the call with the unknown corner 5 below.
    Testing::ExpectedReports reports;
    Rectangle area;
    TextFormat format;
    EXPECT_FALSE(HUDIcon::GetNumberTextPlacement(5, Rectangle(10, 20, 50, 60), def, area, format));
    // Comparing the whole vector also requires that there is exactly one report.
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"false"}));
}

TEST(HUDIconTest, ANullEntityStillGivesEveryLayerItsItems)
{
    g_WindowPainter.BeginRender(CursorCoord{0, 0}, false);
    // All four calls append to this one list, so its final count is the sum of their items.
    LayeredItemInfo list;
    const Rectangle area(0, 0, 40, 40);
    HUDIcon::AddUnderlays(list, area, nullptr, true, false, 1.0f);
    HUDIcon::AddBarsAndThemeIcon(list, area, 1.0f, nullptr, true);
    HUDIcon::AddOverlay(list, nullptr, HUDIconOverlayDef(), area, 1.0f, 0, true);
    HUDIcon::AddNumberText(HUDIcon::BottomRight, RED, L"", list, area);
    // Two underlays, six bar items and the emblem, two overlays, one number.
    ASSERT_EQ(list.m_LayerCount, 12);
    for (int i = 0; i < list.m_LayerCount; ++i)
    {
        EXPECT_EQ(list.m_LayerInfo[i].type, LayeredItemInfo::NOTHING);
        // A placeholder is recognised by both its type and the index -1.
        EXPECT_EQ(list.m_LayerInfo[i].index, -1);
    }
    g_WindowPainter.EndRender();
}

// The count texts of the string table, as the data generator writes them.
class HUDIconStringsTest : public Testing::DataTreeTest
{
protected:
    void SetUp() override
    {
        DataTreeTest::SetUp();
        // NumStrings matches the number of StringInfo blocks below it. The file has to exist and
        // the search path has to be set before the string system starts.
        WriteFile("dev/DataSource/String/English.str",
                  "TXT\nNumStrings 2\n"
                  "StringInfo\n\tID \"IDS_HUDICON_NUMENTITIES_FORMAT\"\n\tValue \"*VALUE0*\"\n"
                  "StringInfo\n\tID \"IDS_HUDICON_NUMENTITIESWITHMAX_FORMAT\"\n\tValue \"*VALUE0*/*VALUE1*\"\n");
        SetupSearchPath();
        g_StringSystem.Setup();
    }

    void TearDown() override
    {
        // Undone in reverse order: the string system stops before the data tree it was set up on
        // is torn down.
        g_StringSystem.ShutDown();
        DataTreeTest::TearDown();
    }
};

TEST_F(HUDIconStringsTest, ACountIsEmptyAtZeroAndOtherwiseFormattedWithItsMaximum)
{
    EXPECT_STREQ(HUDIcon::FormatCount(0).GetText(), L"");
    EXPECT_STREQ(HUDIcon::FormatCount(7).GetText(), L"7");
    // With a maximum, zero is still written: 0 replaces VALUE0 and 4 replaces VALUE1, giving 0/4.
    EXPECT_STREQ(HUDIcon::FormatCountWithMax(0, 4).GetText(), L"0/4");
    EXPECT_STREQ(HUDIcon::FormatCountWithMax(12, 12).GetText(), L"12/12");
}

} // namespace
} // namespace Yarv

#include "Kt/Entity/Interfaces/IMainViewIcon.h"

#include "Tests/Support/FakeClock.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>

namespace Yarv
{
namespace
{

TEST(MainViewIconTest, RectanglesAreCentredWithIntegerHalves)
{
    const MainViewIconRectangle even = IMainViewIcon::MakeRectangle(20, 20, 100, 100);
    EXPECT_EQ(even.left, 90);
    EXPECT_EQ(even.right, 110);
    EXPECT_EQ(even.top, 90);
    EXPECT_EQ(even.bottom, 110);
    // An odd side loses its odd pixel: 21 wide spans 20.
    const MainViewIconRectangle odd = IMainViewIcon::MakeRectangle(21, 11, 100, 50);
    EXPECT_EQ(odd.left, 90);
    EXPECT_EQ(odd.right, 110);
    EXPECT_EQ(odd.top, 45);
    EXPECT_EQ(odd.bottom, 55);
    // Edges belong to the rectangle, for the cursor and for a band box alike.
    EXPECT_TRUE(even.Contains(90, 110));
    EXPECT_FALSE(even.Contains(89, 100));
    EXPECT_TRUE(even.Overlaps(110, 110, 200, 200));
    EXPECT_FALSE(even.Overlaps(111, 0, 200, 200));
}

TEST(MainViewIconTest, IconsOverTheirWellFanOutByEntityId)
{
    struct Case
    {
        int entityID;
        int parentX;
        int parentY;
        int expectedMoveX;
        int expectedMoveY;
    };
    // A 20-pixel icon centred on (100, 100): its radius is 10, and it moves by the radius less the
    // distance to the well's icon, along (0, -1) turned by 40 + (id mod 20) * 14 degrees.
    const Case cases[] = {
        {0, 100, 100, 6, -8},    // 40 degrees
        {3, 100, 100, 10, -1},   // 82 degrees
        {23, 100, 100, 10, -1},  // ids 20 apart share a direction
        {4, 100, 100, 10, 1},    // 96 degrees: 14 past id 3
        {0, 106, 100, 3, -3},    // the well 6 pixels off centre: moved by 4
        {0, 200, 200, 0, 0},     // the well outside the icon: it stays
        {-17, 100, 100, 10, -1}, // a negative id turns as its residue 3
    };
    for (const Case& c : cases)
    {
        MainViewIconRectangle rectangle = IMainViewIcon::MakeRectangle(20, 20, 100, 100);
        IMainViewIcon::PlaceAwayFromParent(rectangle, c.entityID, c.parentX, c.parentY);
        EXPECT_EQ(rectangle.left - 90, c.expectedMoveX) << "id " << c.entityID << " well " << c.parentX;
        EXPECT_EQ(rectangle.top - 90, c.expectedMoveY) << "id " << c.entityID << " well " << c.parentX;
        EXPECT_EQ(rectangle.right - rectangle.left, 20);
        EXPECT_EQ(rectangle.bottom - rectangle.top, 20);
    }
}

TEST(MainViewIconTest, ThePlaceHoldsOnlyInTheFrameThatGaveIt)
{
    MainViewIconVisibility visibility;
    EXPECT_FALSE(visibility.IsCacheValid(0));
    const MainViewIconRectangle rectangle = IMainViewIcon::MakeRectangle(10, 10, 50, 60);
    visibility.SetCache(7, rectangle, 3);
    ASSERT_TRUE(visibility.IsCacheValid(7));
    EXPECT_EQ(visibility.GetCachedRectangle(7).left, 45);
    EXPECT_EQ(visibility.GetCachedValue(7), 3);
    EXPECT_FALSE(visibility.IsCacheValid(8));

    Testing::ExpectedReports reports;
    visibility.GetCachedRectangle(8);
    visibility.SetCache(7, rectangle, 4);
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"IsCacheValid()", L"!IsCacheValid()"}));
}

TEST(MainViewIconTest, TheFadeTakesHalfASecondEachWayAndNeverStartsHidden)
{
    Testing::FakeClock clock;
    MainViewIconVisibility visibility;
    // Never asked to show: nothing starts and the icon counts as hidden.
    visibility.UpdateFade(false);
    EXPECT_FALSE(visibility.IsFadeStarted());
    EXPECT_TRUE(visibility.IsFadedOut());

    struct Step
    {
        double seconds;
        bool isFadeIn;
        float expectedFade;
        bool expectedFadedOut;
    };
    const Step steps[] = {
        {0.0, true, 0.0f, false},   // starts at 0, already on its way in: listed
        {0.25, true, 0.5f, false},  // 2 per second
        {0.5, true, 1.0f, false},   // held at 1
        {0.0, false, 1.0f, false},  // turning costs no time
        {0.25, false, 0.5f, false}, // still on its way out: still listed
        {0.3, false, 0.0f, true},   // out
        {0.1, true, 0.0f, false},   // turning back in starts from where it stood
        {0.1, true, 0.2f, false},
    };
    for (const Step& s : steps)
    {
        clock.Advance(s.seconds);
        visibility.UpdateFade(s.isFadeIn);
        EXPECT_TRUE(visibility.IsFadeStarted());
        EXPECT_NEAR(visibility.GetFade(), s.expectedFade, 1e-4f) << s.seconds << " " << s.isFadeIn;
        EXPECT_EQ(visibility.IsFadedOut(), s.expectedFadedOut) << s.seconds << " " << s.isFadeIn;
    }
}

} // namespace
} // namespace Yarv

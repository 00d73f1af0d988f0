#include "Kt/Window/Support/BrushAnimationSystem.h"

#include "Engine/Math/Rectangle.h"
#include "Kt/Core/Game.h"
#include "Tests/Kt/Entity/Interfaces/MovementFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace Yarv
{

namespace
{

using Info = BrushAnimationSystem::BrushAnimationInfo;

struct Area
{
    int left;
    int top;
    int right;
    int bottom;
};

} // namespace

TEST(BrushAnimationSystemTest, AStripOfSevenFramesThreeToARowStartsEachRowAgainAtItsLeft)
{
    Info info;
    info.numFrames = 7;
    info.startTopLeft = Point{10, 20};
    info.width = 8;
    info.height = 6;
    info.numPerRow = 3;
    info.horizontalStride = 9;
    info.verticalStride = 7;
    const Area expected[] = {{10, 20, 18, 26}, {19, 20, 27, 26}, {28, 20, 36, 26}, {10, 27, 18, 33},
                             {19, 27, 27, 33}, {28, 27, 36, 33}, {10, 34, 18, 40}};
    const std::vector<Rectangle> areas = info.GetFrameAreas();
    ASSERT_EQ(areas.size(), 7u);
    for (size_t i = 0; i < areas.size(); ++i)
    {
        EXPECT_EQ(areas[i].m_Left, expected[i].left) << "frame " << i;
        EXPECT_EQ(areas[i].m_Top, expected[i].top) << "frame " << i;
        EXPECT_EQ(areas[i].m_Right, expected[i].right) << "frame " << i;
        EXPECT_EQ(areas[i].m_Bottom, expected[i].bottom) << "frame " << i;
    }
}

TEST(BrushAnimationSystemTest, AFrameLastsLongerThanItsTimeAndAQueryAdvancesAtMostOneFrame)
{
    // Ten frames a second, asked every 1/32 s: a frame passes once more than 0.1 s went by, so
    // every fourth query (0.125 s) advances, and four frames wrap round to the first.
    Info info;
    info.numFrames = 4;
    info.framesPerSecond = 10;
    struct Step
    {
        int query;
        int frame;
    };
    const Step steps[] = {{1, 0}, {3, 0}, {4, 1}, {7, 1}, {8, 2}, {12, 3}, {15, 3}, {16, 0}, {20, 1}};
    int query = 0;
    for (const Step& step : steps)
    {
        int frame = -1;
        while (query < step.query)
        {
            ++query;
            frame = info.Advance(query / 32.0);
        }
        EXPECT_EQ(frame, step.frame) << "query " << step.query;
    }

    // Asked every half second, each query advances one frame, never more.
    Info slow;
    slow.numFrames = 4;
    slow.framesPerSecond = 10;
    const int slowFrames[] = {1, 2, 3, 0, 1};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(slow.Advance(0.5 * (i + 1)), slowFrames[i]) << "query at " << 0.5 * (i + 1) << " s";
    }

    // A clock that goes back (a new game) starts the animation again at its first frame, from then.
    EXPECT_EQ(slow.Advance(0.25), 0);
    EXPECT_EQ(slow.Advance(0.3), 0);
    EXPECT_EQ(slow.Advance(0.375), 1);
}

TEST(BrushAnimationSystemTest, KindsAreNamedAsTheFileKeysThemAndTheTabKindsRunOnRealTime)
{
    EXPECT_STREQ(BrushAnimationSystem::ToString(-1), L"Invalid");
    EXPECT_STREQ(BrushAnimationSystem::ToString(8), L"PirateRaidWarning");
    EXPECT_EQ(BrushAnimationSystem::FromString(L"ActionInProgressOverlay"),
              BrushAnimationSystem::ActionInProgressOverlay);
    EXPECT_EQ(BrushAnimationSystem::FromString(L"NoSuchAnimation"), BrushAnimationSystem::Invalid);
    for (int type = 0; type < BrushAnimationSystem::COUNT; ++type)
    {
        EXPECT_EQ(BrushAnimationSystem::FromString(BrushAnimationSystem::ToString(type)), type);
        EXPECT_EQ(BrushAnimationSystem::UsesRealTime(type), type >= 9 && type <= 13) << "kind " << type;
    }
    BrushAnimationSystem system;
    EXPECT_EQ(system.GetCurrentBrush(BrushAnimationSystem::Invalid, 1.0), nullptr);
    EXPECT_EQ(system.GetCurrentBrush(BrushAnimationSystem::PirateRaidWarning, 1.0), nullptr) << "no frames";
}

using BrushAnimationDataTest = Testing::MovementTest;

TEST_F(BrushAnimationDataTest, TheShippedFileGivesTheGridsOverlaysFourFramesEach)
{
    BrushAnimationSystem& system = m_Game.GetBrushAnimationSystem();
    for (int type : {BrushAnimationSystem::AutoCastEnabledOverlay, BrushAnimationSystem::ActionInProgressOverlay})
    {
        EXPECT_EQ(system.GetFrameBrushCount(type), 4) << BrushAnimationSystem::ToString(type);
        EXPECT_EQ(system.GetInfo(type).framesPerSecond, 8);
        EXPECT_NE(system.GetCurrentBrush(type, 0.0), nullptr);
    }
    EXPECT_EQ(system.GetFrameBrushCount(BrushAnimationSystem::BottomWindowCoinDrop), 0);
}

// The top bar's buttons call for attention with a rim that runs round them: four frames as large as
// the button, each a frame of its own brush.
TEST_F(BrushAnimationDataTest, TheTopBarButtonsOverlaysRunFourFramesAsLargeAsTheButton)
{
    BrushAnimationSystem& system = m_Game.GetBrushAnimationSystem();
    for (int type : {BrushAnimationSystem::ResearchButtonOverlay, BrushAnimationSystem::OpenNPCWindowButtonOverlay,
                     BrushAnimationSystem::OpenPlayersWindowButtonOverlay,
                     BrushAnimationSystem::OpenRelationshipWindowButtonOverlay})
    {
        SCOPED_TRACE(BrushAnimationSystem::ToString(type));
        ASSERT_EQ(system.GetFrameBrushCount(type), 4);
        EXPECT_EQ(system.GetInfo(type).width, 24);
        EXPECT_EQ(system.GetInfo(type).height, 24);
        const Brush* const pFirst = system.GetCurrentBrush(type, 0.0);
        ASSERT_NE(pFirst, nullptr);
        // Half a second on at eight frames a second the rim has moved on.
        const Brush* pLater = pFirst;
        for (int query = 1; query <= 16 && pLater == pFirst; ++query)
        {
            pLater = system.GetCurrentBrush(type, query / 32.0);
        }
        EXPECT_NE(pLater, pFirst);
    }
}

} // namespace Yarv

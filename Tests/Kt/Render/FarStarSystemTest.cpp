#include "Kt/Render/FarStarSystem.h"

#include "Engine/Math/MathConst.h"
#include "Engine/Math/RandomStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Yarv
{
namespace
{

std::vector<FarStarSystem::FarStarPoint> GatherPoints(const FarStarSystem& system)
{
    std::vector<FarStarSystem::FarStarPoint> points;
    for (int i = 0; i < FarStarSystem::POINT_LIST_COUNT; ++i)
    {
        const FarStarSystem::FarStarPointVector& list = system.GetPointList(i);
        for (int k = 0; k < list.Size(); ++k)
        {
            points.push_back(list[k]);
        }
    }
    return points;
}

// Two arms of two points without jitter: distances 20 then (20 + 10) x 2 = 60, angles a quarter
// then a half turn; the second arm is the first turned by half a turn about the vertical axis.
TEST(FarStarSystemTest, ArmsWindOutwardAndTheirPointsNarrow)
{
    FarStarSystem system;
    FarStarSystem::ArchiveInfo& info = system.GetInfo();
    info.numArms = 2;
    info.numPointsOnArm = 2;
    info.deltaAngle = MathConst::HalfPi();
    info.deltaAngleMult = 1.0f;
    info.deltaDist = 10.0f;
    info.deltaDistMult = 2.0f;
    info.randomDist = 0.0f;
    info.maxPointWidth = 100.0f;
    info.minPointWidth = 0.0f;
    RandomStream stream;
    system.GeneratePoints(stream);

    const struct
    {
        float x, y, z, width;
    } expected[] = {{0.0f, 0.0f, 20.0f, 100.0f},
                    {-60.0f, 0.0f, 0.0f, 50.0f},
                    {0.0f, 0.0f, -20.0f, 100.0f},
                    {60.0f, 0.0f, 0.0f, 50.0f}};
    const std::vector<FarStarSystem::FarStarPoint> points = GatherPoints(system);
    ASSERT_EQ(points.size(), 4u);
    for (const auto& e : expected)
    {
        int matches = 0;
        for (const FarStarSystem::FarStarPoint& point : points)
        {
            if (std::abs(point.position.x - e.x) < 1e-3f && std::abs(point.position.y - e.y) < 1e-3f &&
                std::abs(point.position.z - e.z) < 1e-3f && point.width == e.width)
            {
                ++matches;
            }
        }
        EXPECT_EQ(matches, 1) << e.x << " " << e.z;
    }
}

// Four arms of fifty points make 200, more than the three lists of 40 hold: every list fills and
// the rest are dropped; the jitter stays within its half-width on every axis.
TEST(FarStarSystemTest, FullListsDropPointsAndJitterStaysInBounds)
{
    FarStarSystem system;
    FarStarSystem::ArchiveInfo& info = system.GetInfo();
    info.numArms = 4;
    info.numPointsOnArm = 50;
    info.deltaAngle = 0.1f;
    info.deltaAngleMult = 1.0f;
    info.deltaDist = 1.0f;
    info.deltaDistMult = 1.0f;
    info.randomDist = 5.0f;
    info.maxPointWidth = 10.0f;
    info.minPointWidth = 1.0f;
    RandomStream stream;
    system.GeneratePoints(stream);
    for (int i = 0; i < FarStarSystem::POINT_LIST_COUNT; ++i)
    {
        EXPECT_EQ(system.GetPointList(i).Size(), FarStarSystem::MAX_POINTS_PER_LIST) << i;
    }
    for (const FarStarSystem::FarStarPoint& point : GatherPoints(system))
    {
        EXPECT_LE(std::abs(point.position.y), 5.0f);
        EXPECT_LE(point.position.GetLength(), 50.0f + 5.0f * 1.7321f);
        EXPECT_GT(point.width, 1.0f);
        EXPECT_LE(point.width, 10.0f);
    }

    system.ClearPoints();
    EXPECT_TRUE(GatherPoints(system).empty());
    // The reload draws afresh: the lists fill again, with other jitter.
    system.GeneratePoints(stream);
    EXPECT_EQ(GatherPoints(system).size(), 3u * FarStarSystem::MAX_POINTS_PER_LIST);
}

} // namespace
} // namespace Yarv

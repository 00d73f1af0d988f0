#include "Kt/Entity/Interfaces/IStar.h"

#include <gtest/gtest.h>

namespace Yarv
{
namespace
{

// A star interface on its own, for what needs no entity: its far extent and its pseudo camera.
class IStarFarTestStar : public IStar
{
public:
    explicit IStarFarTestStar(const IStarDefinition& def) : IStar(nullptr, def) {}
    ~IStarFarTestStar() override = default;
};

TEST(IStarFarTest, FarIconsFadeInBeyondTenExtents)
{
    struct Case
    {
        float distance;
        float expected;
    };
    // Ten extents of 1.5e6 are 1.5e7: the icons fade in from there to half as far again.
    const Case cases[] = {
        {1.0e6f, 0.0f}, {1.5e7f, 0.0f}, {1.875e7f, 0.5f}, {2.25e7f, 1.0f}, {1.0e9f, 1.0f},
    };
    for (const Case& c : cases)
    {
        EXPECT_NEAR(IStar::GetFarIconAlpha(c.distance, 1.5e6f, 1.0f, 1.5f), c.expected, 1e-6f) << c.distance;
    }
}

TEST(IStarFarTest, AFarSystemKeepsOneApparentSizeWhateverTheDistance)
{
    IStarDefinition def;
    IStarFarTestStar star(def);
    // Unset, and below the floor, the extent is the floor.
    EXPECT_EQ(star.GetFarRadius(), IStar::MIN_FAR_RADIUS);
    star.SetPlanetExtentsRadius(1.0e6f);
    EXPECT_EQ(star.GetFarRadius(), IStar::MIN_FAR_RADIUS);

    // Seen 2e8 and 4e8 units away down the z axis, the star is drawn 2 x 1.5e6 away: the same size.
    for (const float distance : {2.0e8f, 4.0e8f})
    {
        const Vector3 icon = star.GetPseudoCameraSpacePosition(Vector3(0.0f, 0.0f, distance), Vector3(), 2.0f);
        EXPECT_EQ(icon, Vector3(0.0f, 0.0f, 3.0e6f)) << distance;
        // What lies beside the star keeps its offset from it.
        const Vector3 point =
            star.GetPseudoCameraSpacePosition(Vector3(0.0f, 0.0f, distance), Vector3(5000.0f, 0.0f, 0.0f), 2.0f);
        EXPECT_EQ(point, Vector3(5000.0f, 0.0f, 3.0e6f)) << distance;
    }
    // A wider system is placed farther off, in its true direction.
    star.SetPlanetExtentsRadius(4.0e6f);
    const Vector3 wide = star.GetPseudoCameraSpacePosition(Vector3(-3.0e8f, 0.0f, 4.0e8f), Vector3(), 2.0f);
    EXPECT_NEAR(wide.x, -4.8e6f, 1.0f);
    EXPECT_EQ(wide.y, 0.0f);
    EXPECT_NEAR(wide.z, 6.4e6f, 1.0f);
}

} // namespace
} // namespace Yarv

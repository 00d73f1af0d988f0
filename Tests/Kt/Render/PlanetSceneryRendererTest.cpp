/*
 * Checks two calculations behind the drawing of planets: how the dust's alpha falls with distance,
 * and how a ring's orientation follows from the planet's own.
 */
#include "Kt/Render/PlanetSceneryRenderer.h"

#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Vector3.h"
#include "Kt/Render/EntityMeshRenderer.h"

#include <cmath>
#include <gtest/gtest.h>

namespace Yarv
{
namespace
{

TEST(PlanetSceneryRendererTest, DustIsOpaqueNearThePlanetAndFadesOutLinearlyWithDistance)
{
    struct Case
    {
        float distance;
        float expected;
    };
    // Scaled distances of a planet: opaque up to 3000, clear from 7000.
    const Case cases[] = {
        {0.0f, 1.0f}, {3000.0f, 1.0f}, {5000.0f, 0.5f}, {6000.0f, 0.25f}, {7000.0f, 0.0f}, {90000.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        // Between the limits alpha is the share of the fade still left: at 6000, (7000 - 6000) /
        // (7000 - 3000) = 0.25. Beyond 7000 it stays at zero instead of going negative.
        EXPECT_FLOAT_EQ(PlanetSceneryRenderer::GetDustCloudAlpha(c.distance, 3000.0f, 7000.0f), c.expected)
            << c.distance;
    }
}

TEST(EntityMeshRendererTest, RingsTiltTenDegreesAboutThePlanetsFirstAxis)
{
    const float cos10 = 0.98480775f;
    // The turned starts show that the tilt is about the planet's own first row, not a fixed world
    // axis.
    const Matrix33 initials[] = {Matrix33(), Matrix33::CreateRotationAboutAxis(Vector3(0.0f, 1.0f, 0.0f), 0.7f),
                                 Matrix33::CreateRotationAboutAxis(Vector3(0.6f, 0.0f, 0.8f), 2.0f)};
    for (const Matrix33& initial : initials)
    {
        const Matrix33 ring = EntityMeshRenderer::GetRingOrientation(initial);
        // The dot products below are cosines only while the rows have unit length.
        EXPECT_TRUE(ring.IsOrthonormal());
        // The tilt axis stays; the ring's up and forward axes lean ten degrees from the planet's.
        EXPECT_NEAR(Vector3::GetDot(ring.GetRow(0), initial.GetRow(0)), 1.0f, 1e-5f);
        EXPECT_NEAR(Vector3::GetDot(ring.GetRow(1), initial.GetRow(1)), cos10, 1e-5f);
        EXPECT_NEAR(Vector3::GetDot(ring.GetRow(2), initial.GetRow(2)), cos10, 1e-5f);
        // This is sin 10°; the absolute value accepts a tilt either way.
        EXPECT_NEAR(std::fabs(Vector3::GetDot(ring.GetRow(1), initial.GetRow(2))), 0.17364818f, 1e-5f);
    }
}

} // namespace
} // namespace Yarv

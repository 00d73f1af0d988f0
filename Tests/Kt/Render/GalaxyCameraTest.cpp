#include "Kt/Render/GalaxyCamera.h"

#include "Engine/Math/MathConst.h"
#include "Tests/Kt/Render/MainViewTestSupport.h"

#include <gtest/gtest.h>

namespace Yarv
{
namespace
{

// A right angle of vertical view over 800 × 600: at depth z the screen spans ±z vertically and
// ±(4/3)z horizontally, so pixel positions can be worked out by hand.
class GalaxyCameraTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Camera.SetViewport(Testing::MakeTestViewport(800, 600));
        m_Camera.SetProjection(MathConst::HalfPi(), 10.0f, 1000.0f);
    }

    GalaxyCamera m_Camera;
};

TEST_F(GalaxyCameraTest, ProjectsCameraRelativePointsToWholePixels)
{
    struct Case
    {
        Vector3 point;
        bool isProjected;
        int x;
        int y;
    };
    const Case cases[] = {
        {Vector3(0.0f, 0.0f, 100.0f), true, 400, 300},
        {Vector3(100.0f, 0.0f, 100.0f), true, 700, 300},
        {Vector3(0.0f, 50.0f, 100.0f), true, 400, 150},
        {Vector3(-100.0f, -100.0f, 100.0f), true, 100, 600},
        // 2.5 pixels right of the centre floors to 2 and snaps onto it; 3.5 floors to 3 and stays.
        {Vector3(0.8333f, 0.0f, 100.0f), true, 400, 300},
        {Vector3(1.1667f, 0.0f, 100.0f), true, 403, 300},
        {Vector3(0.0f, 0.0f, -100.0f), false, 0, 0},
        {Vector3(50.0f, 0.0f, 0.0f), false, 0, 0},
    };
    for (const Case& c : cases)
    {
        int x = 0;
        int y = 0;
        EXPECT_EQ(m_Camera.ProjectToScreen(c.point, x, y), c.isProjected) << c.point.x << " " << c.point.z;
        if (c.isProjected)
        {
            EXPECT_EQ(x, c.x) << c.point.x << " " << c.point.y;
            EXPECT_EQ(y, c.y) << c.point.x << " " << c.point.y;
        }
    }
}

TEST_F(GalaxyCameraTest, ProjectionFollowsTheBasisAndCrossesSectors)
{
    // Looking along +x from the low corner of sector (1, 0, 0): right is -z.
    GalaxyBasis basis;
    basis.rotation = Matrix33(Vector3(0.0f, 0.0f, -1.0f), Vector3(0.0f, 1.0f, 0.0f), Vector3(1.0f, 0.0f, 0.0f));
    basis.position = GalaxyPosition(1, 0, 0, Vector3(0.0f, 0.0f, 0.0f));
    m_Camera.SetBasis(basis);
    int x = 0;
    int y = 0;
    EXPECT_TRUE(m_Camera.ProjectPositionToScreen(GalaxyPosition(1, 0, 0, Vector3(100.0f, 0.0f, -100.0f)), x, y));
    EXPECT_EQ(x, 700);
    EXPECT_EQ(y, 300);
    // Behind the camera, in the sector below.
    EXPECT_FALSE(m_Camera.ProjectPositionToScreen(GalaxyPosition(0, 0, 0, Vector3(99900.0f, 0.0f, 0.0f)), x, y));
    EXPECT_TRUE(m_Camera.IsBeyondNearPlane(GalaxyPosition(1, 0, 0, Vector3(11.0f, 0.0f, 0.0f))));
    EXPECT_FALSE(m_Camera.IsBeyondNearPlane(GalaxyPosition(1, 0, 0, Vector3(9.0f, 0.0f, 500.0f))));
    // The world matrix carries only the offset from the camera, not the sector's distance.
    const Matrix44 world = m_Camera.GetRelativeWorldMatrix(GalaxyBasis());
    EXPECT_FLOAT_EQ(world(3, 0), -100000.0f);
    EXPECT_FLOAT_EQ(world(3, 1), 0.0f);
}

TEST_F(GalaxyCameraTest, UnprojectsPixelsOntoTheNearPlaneAndMeasuresScreenRadius)
{
    const GalaxyPosition centre = m_Camera.UnprojectFromScreen(400, 300);
    EXPECT_NEAR(centre.SectorPosition.x, 0.0f, 1e-3f);
    EXPECT_NEAR(centre.SectorPosition.z, 10.0f, 1e-3f);
    // The right edge on the near plane lies at x = (4/3) × 10.
    const GalaxyPosition edge = m_Camera.UnprojectFromScreen(800, 0);
    EXPECT_NEAR(edge.SectorPosition.x, 13.333f, 1e-2f);
    EXPECT_NEAR(edge.SectorPosition.y, 10.0f, 1e-2f);
    int pixels = 0;
    ASSERT_TRUE(m_Camera.GetScreenRadius(GalaxyPosition(0, 0, 0, Vector3(0.0f, 0.0f, 200.0f)), 100.0f, pixels));
    EXPECT_EQ(pixels, 300);
    EXPECT_FALSE(m_Camera.GetScreenRadius(GalaxyPosition(0, 0, 0, Vector3(0.0f, 0.0f, -200.0f)), 100.0f, pixels));
}

TEST_F(GalaxyCameraTest, TileModeShowsOneTileOfTheEnlargedView)
{
    // The top-left quarter's centre of the whole view is the centre of tile (0, 0) of 2 × 2.
    const Vector3 point(-50.0f * 4.0f / 3.0f, 50.0f, 100.0f);
    int x = 0;
    int y = 0;
    ASSERT_TRUE(m_Camera.ProjectToScreen(point, x, y));
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 150);
    m_Camera.SetTileMode(true, 0, 0, 2);
    ASSERT_TRUE(m_Camera.ProjectToScreen(point, x, y));
    EXPECT_EQ(x, 400);
    EXPECT_EQ(y, 300);
    m_Camera.SetTileMode(true, 1, 1, 2);
    ASSERT_TRUE(m_Camera.ProjectToScreen(Vector3(-point.x, -point.y, point.z), x, y));
    EXPECT_EQ(x, 400);
    EXPECT_EQ(y, 300);
    m_Camera.SetTileMode(false, 0, 0, 0);
    ASSERT_TRUE(m_Camera.ProjectToScreen(point, x, y));
    EXPECT_EQ(x, 200);
}

TEST_F(GalaxyCameraTest, FrustumTestsSpheresAgainstEveryPlane)
{
    // A square view: at depth z the sides lie at ±z.
    m_Camera.SetViewport(Testing::MakeTestViewport(600, 600));
    struct Case
    {
        Vector3 centre;
        float radius;
        GalaxyFrustrum::TestResult expected;
    };
    const Case cases[] = {
        {Vector3(0.0f, 0.0f, 500.0f), 10.0f, GalaxyFrustrum::INSIDE},
        {Vector3(0.0f, 0.0f, 12.0f), 5.0f, GalaxyFrustrum::INTERSECTING},   // straddles the near plane
        {Vector3(0.0f, 0.0f, 2.0f), 5.0f, GalaxyFrustrum::OUTSIDE},         // wholly before it
        {Vector3(0.0f, 0.0f, 995.0f), 10.0f, GalaxyFrustrum::INTERSECTING}, // straddles the far plane
        {Vector3(0.0f, 0.0f, 1020.0f), 10.0f, GalaxyFrustrum::OUTSIDE},
        {Vector3(0.0f, 0.0f, -300.0f), 10.0f, GalaxyFrustrum::OUTSIDE},
        {Vector3(500.0f, 0.0f, 500.0f), 10.0f, GalaxyFrustrum::INTERSECTING}, // on the right plane
        {Vector3(0.0f, -500.0f, 500.0f), 10.0f, GalaxyFrustrum::INTERSECTING},
        {Vector3(530.0f, 0.0f, 500.0f), 10.0f, GalaxyFrustrum::OUTSIDE}, // 21 units beyond it
        {Vector3(0.0f, 530.0f, 500.0f), 10.0f, GalaxyFrustrum::OUTSIDE},
        {Vector3(-530.0f, 0.0f, 500.0f), 30.0f, GalaxyFrustrum::INTERSECTING},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(m_Camera.GetFrustrum().TestSphere(GalaxyPosition(0, 0, 0, c.centre), c.radius), c.expected)
            << c.centre.x << " " << c.centre.y << " " << c.centre.z << " r " << c.radius;
    }
    // Across a sector boundary, relative to the camera's own sector.
    GalaxyBasis basis;
    basis.position = GalaxyPosition(1, 0, 0, Vector3(0.0f, 0.0f, 0.0f));
    m_Camera.SetBasis(basis);
    EXPECT_EQ(m_Camera.GetFrustrum().TestSphere(GalaxyPosition(0, 0, 0, Vector3(99950.0f, 0.0f, 500.0f)), 10.0f),
              GalaxyFrustrum::INSIDE);
    EXPECT_EQ(m_Camera.GetFrustrum().TestSphere(GalaxyPosition(0, 0, 0, Vector3(0.0f, 0.0f, 500.0f)), 10.0f),
              GalaxyFrustrum::OUTSIDE);
}

TEST_F(GalaxyCameraTest, ProjectionWaitsForAViewport)
{
    GalaxyCamera fresh;
    // No viewport yet: the projection waits and nothing projects into a zero-sized screen.
    fresh.SetProjection(MathConst::QuarterPi(), 10.0f, 10000000.0f);
    EXPECT_EQ(fresh.GetProjection()(0, 0), Matrix44()(0, 0));
    fresh.SetViewport(Testing::MakeTestViewport(1280, 1024));
    EXPECT_NE(fresh.GetProjection()(2, 3), 0.0f);
}

} // namespace
} // namespace Yarv

#include "Kt/Render/LensFlare.h"

#include <gtest/gtest.h>

namespace Yarv
{
namespace
{

TEST(LensFlareTest, CoverageIsTheShareOfTheStarsIntervalInsideTheOther)
{
    struct Case
    {
        float s0, s1, e0, e1;
        float expected;
    };
    const Case cases[] = {
        {0.0f, 10.0f, 0.0f, 10.0f, 1.0f},   // the same interval
        {0.0f, 10.0f, -5.0f, 20.0f, 1.0f},  // wider on both sides
        {0.0f, 10.0f, 5.0f, 20.0f, 0.5f},   // the right half
        {0.0f, 10.0f, -20.0f, 2.5f, 0.25f}, // the left quarter
        {0.0f, 10.0f, 3.0f, 4.0f, 0.1f},    // inside
        {0.0f, 10.0f, 11.0f, 20.0f, 0.0f},  // beside it
        {0.0f, 10.0f, -20.0f, -1.0f, 0.0f}, // beside it on the other side
        {5.0f, 5.0f, 0.0f, 10.0f, 0.0f},    // a star of no width
        {5.0f, 4.0f, 0.0f, 10.0f, 0.0f},    // nor of negative width
    };
    for (const Case& c : cases)
    {
        EXPECT_FLOAT_EQ(LensFlare::GetCoverage(c.s0, c.s1, c.e0, c.e1), c.expected)
            << c.s0 << ".." << c.s1 << " by " << c.e0 << ".." << c.e1;
    }
}

TEST(LensFlareTest, EdgeAlphaIsWholeNearTheCentreAndGoneNearTheEdge)
{
    // A 640 x 480 screen: the centre (320, 240) lies 400 pixels from the corner.
    struct Case
    {
        int x, y;
        float expected;
    };
    const Case cases[] = {
        {320, 240, 1.0f},       // at the centre
        {320 + 200, 240, 1.0f}, // r = 0.5
        {320 + 320, 240, 0.5f}, // r = 0.8, half-way down
        {320, 240 + 440, 0.0f}, // r = 1.1
        {0, 0, 1.0f / 6.0f},    // the corner, r = 1
        {2000, 2000, 0.0f},     // far off screen
    };
    for (const Case& c : cases)
    {
        EXPECT_NEAR(LensFlare::GetEdgeAlpha(c.x, c.y, 640, 480), c.expected, 1e-5f) << c.x << ", " << c.y;
    }
    // A screen of no size puts every star at the centre.
    EXPECT_FLOAT_EQ(LensFlare::GetEdgeAlpha(100, 100, 0, 0), 1.0f);
}

TEST(LensFlareTest, AlphaFadesAtThreeUnitsASecondAndStopsAtItsTarget)
{
    struct Case
    {
        float alpha, target, seconds;
        float expected;
    };
    const Case cases[] = {
        {0.0f, 1.0f, 0.1f, 0.3f},
        {0.9f, 1.0f, 0.1f, 1.0f},
        {1.0f, 0.0f, 0.2f, 0.4f},
        {0.2f, 0.0f, 0.1f, 0.0f},
        {0.5f, 0.5f, 1.0f, 0.5f},
        {0.0f, 1.0f, 0.0f, 0.0f},
        // A long pause since the last step jumps straight to the target.
        {0.0f, 0.8f, 5.0f, 0.8f},
    };
    for (const Case& c : cases)
    {
        EXPECT_NEAR(LensFlare::StepAlpha(c.alpha, c.target, c.seconds), c.expected, 1e-6f)
            << c.alpha << " -> " << c.target << " over " << c.seconds;
    }
}

TEST(LensFlareTest, HalosLieOnTheLineFromTheCentreThroughTheStar)
{
    struct Case
    {
        const char* name;
        int starX, starY;
        float lengthScale;
        float imageScale;
        LensFlare::ScreenRect expected;
    };
    // A 640 x 480 screen, a 32 x 16 texture, the star 200 pixels right of the centre or above it.
    const Case cases[] = {
        {"at the star", 520, 240, 1.0f, 1.0f, {504, 232, 536, 248}},
        {"half-way", 520, 240, 0.5f, 1.0f, {404, 232, 436, 248}},
        {"mirrored through the centre", 520, 240, -1.0f, 1.0f, {104, 232, 136, 248}},
        {"above the centre, at the star", 320, 40, 1.0f, 1.0f, {304, 32, 336, 48}},
        {"above the centre, mirrored below", 320, 40, -0.5f, 1.0f, {304, 332, 336, 348}},
        {"twice the size at the centre", 520, 240, 0.0f, 2.0f, {288, 224, 352, 256}},
        {"no size", 520, 240, 1.0f, 0.0f, {520, 240, 520, 240}},
        {"a star at the centre keeps every halo there", 320, 240, -1.0f, 1.0f, {304, 232, 336, 248}},
    };
    for (const Case& c : cases)
    {
        const LensFlare::ScreenRect rect =
            LensFlare::PlaceHalo(c.starX, c.starY, 640, 480, c.lengthScale, 32, 16, c.imageScale);
        EXPECT_EQ(rect.left, c.expected.left) << c.name;
        EXPECT_EQ(rect.top, c.expected.top) << c.name;
        EXPECT_EQ(rect.right, c.expected.right) << c.name;
        EXPECT_EQ(rect.bottom, c.expected.bottom) << c.name;
    }
}

} // namespace
} // namespace Yarv

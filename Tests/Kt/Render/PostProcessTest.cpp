#include "Kt/Render/PostProcess.h"

#include "Engine/Core/Settings.h"
#include "Tests/Engine/Render/RenderTestFixture.h"

#include <gtest/gtest.h>

namespace Yarv
{
namespace
{

TEST(PostProcessKernelTest, DownSampleTakesThirteenTapsThatSumToTheMultiplier)
{
    float offsets[PostProcessKernel::SAMPLE_COUNT][2] = {};
    float weights[PostProcessKernel::SAMPLE_COUNT][4] = {};
    PostProcessKernel::ComputeDownSampleKernel(160, 96, offsets, weights, 1.0f);
    // The taps of |x| + |y| <= 2, x outer, in texels of the 160 × 96 target.
    const int taps[PostProcessKernel::DOWN_SAMPLE_TAP_COUNT][2] = {
        {-2, 0}, {-1, -1}, {-1, 0}, {-1, 1}, {0, -2}, {0, -1}, {0, 0}, {0, 1}, {0, 2}, {1, -1}, {1, 0}, {1, 1}, {2, 0}};
    float total = 0.0f;
    for (int i = 0; i < PostProcessKernel::DOWN_SAMPLE_TAP_COUNT; ++i)
    {
        EXPECT_FLOAT_EQ(offsets[i][0], static_cast<float>(taps[i][0]) / 160.0f) << i;
        EXPECT_FLOAT_EQ(offsets[i][1], static_cast<float>(taps[i][1]) / 96.0f) << i;
        EXPECT_EQ(weights[i][0], weights[i][3]) << i;
        total += weights[i][0];
    }
    EXPECT_NEAR(total, 1.0f, 1e-5f);
    // e^0, e^-1/2, e^-1 and e^-2 over their sum 1 + 4e^-1/2 + 4e^-1 + 4e^-2 = 5.4380.
    EXPECT_NEAR(weights[6][0], 0.18389f, 1e-4f);
    EXPECT_NEAR(weights[5][0], 0.11153f, 1e-4f);
    EXPECT_NEAR(weights[1][0], 0.06765f, 1e-4f);
    EXPECT_NEAR(weights[0][0], 0.02489f, 1e-4f);
    // Untouched beyond the thirteenth tap.
    EXPECT_EQ(weights[13][0], 0.0f);

    PostProcessKernel::ComputeDownSampleKernel(160, 96, offsets, weights, 2.0f);
    EXPECT_NEAR(weights[6][0], 2.0f * 0.18389f, 2e-4f);
}

TEST(PostProcessKernelTest, BlurTapsMirrorAndKeepTheGaussiansShareOnThem)
{
    struct Case
    {
        float deviation;
        float multiplier;
        float expectedSum;
        float expectedCentre;
    };
    // The centre weight is m / sqrt(2 pi) / sigma; the sum is m times the Gaussian's share within
    // ±7.5 taps, as a sum of point samples.
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f, 0.398942f},
        {3.0f, 1.0f, 0.98758f, 0.132981f},
        {4.0f, 1.0f, 0.93986f, 0.099736f},
        {3.0f, 2.0f, 1.97516f, 0.265962f},
    };
    for (const Case& c : cases)
    {
        float offsets[PostProcessKernel::BLUR_TAP_COUNT] = {};
        float weights[PostProcessKernel::SAMPLE_COUNT][4] = {};
        PostProcessKernel::ComputeBlurKernel(200, offsets, weights, c.deviation, c.multiplier);
        float sum = 0.0f;
        for (int i = 0; i < PostProcessKernel::BLUR_TAP_COUNT; ++i)
        {
            sum += weights[i][0];
            EXPECT_EQ(weights[i][3], 1.0f);
        }
        EXPECT_NEAR(sum, c.expectedSum, 1e-3f) << c.deviation;
        EXPECT_NEAR(weights[0][0], c.expectedCentre, 1e-5f) << c.deviation;
        EXPECT_EQ(offsets[0], 0.0f);
        EXPECT_FLOAT_EQ(offsets[7], 7.0f / 200.0f);
        EXPECT_EQ(offsets[8], -offsets[1]);
        EXPECT_EQ(offsets[14], -offsets[7]);
        EXPECT_EQ(weights[9][0], weights[2][0]);
    }
}

TEST(PostProcessTest, GlowIsOffWithoutItsSettingAndWithoutSceneTextures)
{
    PostProcess postProcess;
    // Settings not set up: the frame draws its scene directly.
    EXPECT_FALSE(postProcess.IsEnabled());
    EXPECT_EQ(postProcess.GetData().shipColorMultiplier, 0.0f);
}

using PostProcessDataTest = Testing::RenderTest;

// The shipped data gives every value.
TEST_F(PostProcessDataTest, ShippedDataReadsAndTheGlowWaitsForItsTextures)
{
    PostProcess postProcess;
    postProcess.LoadData();
    EXPECT_EQ(postProcess.GetData().gaussianStdDev, 3.0f);
    EXPECT_EQ(postProcess.GetData().shipColorMultiplier, 0.5f);
    EXPECT_EQ(postProcess.GetData().skyboxIntensityThreshold, 0.75f);
    // The glow stays off while its scene textures are not made, even with the setting on.
    Settings::SetBool(SettingIndex::IsPostProcessSceneEnabled, true);
    EXPECT_FALSE(postProcess.IsEnabled());
}

} // namespace
} // namespace Yarv

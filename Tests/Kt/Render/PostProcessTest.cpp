#include "Kt/Render/PostProcess.h"

#include "Engine/Core/Settings.h"
#include "Engine/Render/Prim2D.h"
#include "Engine/Render/Texture/RenderToTextureHelper.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Tests/Engine/Render/RenderTestFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// The quads' corners sit half a pixel up and left of each target's truncated size.
TEST(PostProcessTest, QuadsCoverTheTruncatedTargetSizes)
{
    struct Case
    {
        int divisor;
        float right;
        float bottom;
    };
    // A 1366 × 768 back buffer: 341 × 192 at a quarter, 170 × 96 at an eighth.
    const Case cases[] = {{1, 1365.5f, 767.5f}, {4, 340.5f, 191.5f}, {8, 169.5f, 95.5f}};
    for (const Case& c : cases)
    {
        RenderToTextureVertex v[4];
        PostProcess::FillQuad(v, 1366 / c.divisor, 768 / c.divisor);
        const float expected[4][4] = {{-0.5f, -0.5f, 0.0f, 0.0f},
                                      {c.right, -0.5f, 1.0f, 0.0f},
                                      {-0.5f, c.bottom, 0.0f, 1.0f},
                                      {c.right, c.bottom, 1.0f, 1.0f}};
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(v[i].x, expected[i][0]) << c.divisor << " " << i;
            EXPECT_EQ(v[i].y, expected[i][1]) << c.divisor << " " << i;
            EXPECT_EQ(v[i].u, expected[i][2]) << c.divisor << " " << i;
            EXPECT_EQ(v[i].v, expected[i][3]) << c.divisor << " " << i;
            EXPECT_EQ(v[i].z, 0.0f);
            EXPECT_EQ(v[i].rhw, 1.0f);
        }
    }
}

// Draws a rectangle into whatever target is current and notes which one it was.
class RecordingSceneCallback : public PostProcessRenderSceneCallback
{
public:
    void Render(bool isBloomSource) override
    {
        calls.push_back(isBloomSource);
        targets.push_back(g_Core.GetD3D9()->GetDevice()->GetRenderTarget());
        g_Prim2D.Start();
        g_Prim2D.RenderRectangle(Rectangle(0, 0, 8, 8), Color(1.0f, 1.0f, 1.0f, 1.0f));
        g_Prim2D.Stop();
    }

    std::vector<bool> calls;
    std::vector<const Platform::GfxRenderTarget*> targets;
};

using PostProcessDrawTest = Testing::RenderTest;

// Registered, the glow makes its six targets at the back buffer's size divided by 1, 4, 1, 8, 8
// and 8, whether or not its setting is on; unregistered it lets them go.
TEST_F(PostProcessDrawTest, TargetsFollowTheDeviceAndStayWithTheSettingOff)
{
    const int helpersBefore = g_TextureSystem.GetRenderToTextureHelperCount();
    const D3D9SurfaceDesc& backBuffer = g_Core.GetD3D9()->GetBackBufferDesc();
    PostProcess postProcess;
    postProcess.Register();
    EXPECT_EQ(g_TextureSystem.GetRenderToTextureHelperCount(), helpersBefore + PostProcess::TARGET_COUNT);
    EXPECT_TRUE(postProcess.HasQuads());
    for (int i = 0; i < PostProcess::TARGET_COUNT; ++i)
    {
        const RenderToTextureHelper* pTarget = postProcess.GetTarget(static_cast<PostProcess::Target>(i));
        ASSERT_NE(pTarget, nullptr) << i;
        EXPECT_EQ(pTarget->GetWidth(), static_cast<int>(backBuffer.width) / PostProcess::TARGET_DIVISORS[i]) << i;
        EXPECT_EQ(pTarget->GetHeight(), static_cast<int>(backBuffer.height) / PostProcess::TARGET_DIVISORS[i]) << i;
    }
    // Only the two scene targets have depth buffers: the bloom source its own, never the game's.
    EXPECT_TRUE(postProcess.GetTarget(PostProcess::SCENE_SRC)->GetParams().m_HasDepthStencil);
    EXPECT_TRUE(postProcess.GetTarget(PostProcess::BLOOM_SCENE_SRC)->GetParams().m_HasDepthStencil);
    EXPECT_FALSE(postProcess.GetTarget(PostProcess::BLOOM_BLUR_V)->GetParams().m_HasDepthStencil);

    Settings::SetBool(SettingIndex::IsPostProcessSceneEnabled, false);
    EXPECT_FALSE(postProcess.IsEnabled());
    Settings::SetBool(SettingIndex::IsPostProcessSceneEnabled, true);
    EXPECT_TRUE(postProcess.IsEnabled());

    postProcess.Unregister();
    EXPECT_EQ(g_TextureSystem.GetRenderToTextureHelperCount(), helpersBefore);
    EXPECT_FALSE(postProcess.HasQuads());
    EXPECT_FALSE(postProcess.IsEnabled());
}

// A frame through the glow: the scene into its texture, the bloom source into its own, then the
// reduction and the two blurs in one begin of the bloom effect, and the final pass on screen.
TEST_F(PostProcessDrawTest, FrameDrawsTheSceneTwiceThenReducesBlursAndCombines)
{
    Settings::SetBool(SettingIndex::IsPostProcessSceneEnabled, true);
    PostProcess postProcess;
    postProcess.LoadData();
    postProcess.Register();
    ASSERT_TRUE(postProcess.IsEnabled());
    RecordingSceneCallback callback;
    GetDevice().ClearDrawLog();
    postProcess.Render(callback);

    ASSERT_EQ(callback.calls.size(), 2u);
    EXPECT_FALSE(callback.calls[0]);
    EXPECT_TRUE(callback.calls[1]);
    EXPECT_EQ(callback.targets[0], postProcess.GetTarget(PostProcess::SCENE_SRC)->GetRenderTarget());
    EXPECT_EQ(callback.targets[1], postProcess.GetTarget(PostProcess::BLOOM_SCENE_SRC)->GetRenderTarget());
    EXPECT_EQ(GetDevice().GetRenderTarget(), nullptr);

    struct Step
    {
        const char* effect;
        int pass;
        bool isIntoTarget;
    };
    const Step steps[] = {{"PostProcessBloom.fx", 0, true},
                          {"PostProcessBloom.fx", 1, true},
                          {"PostProcessBloom.fx", 2, true},
                          {"PostProcessFinal.fx", 0, false}};
    std::vector<Platform::GfxDrawRecord> postDraws;
    for (const Platform::GfxDrawRecord& record : GetDevice().GetDrawLog())
    {
        if (record.effectName.rfind("PostProcess", 0) == 0)
        {
            postDraws.push_back(record);
        }
    }
    ASSERT_EQ(postDraws.size(), 4u);
    for (size_t i = 0; i < postDraws.size(); ++i)
    {
        EXPECT_EQ(postDraws[i].effectName, steps[i].effect) << i;
        EXPECT_EQ(postDraws[i].pass, steps[i].pass) << i;
        EXPECT_EQ(postDraws[i].type, Platform::GfxPrimitiveType::TRIANGLE_STRIP) << i;
        EXPECT_EQ(postDraws[i].primitiveCount, 2) << i;
        EXPECT_EQ(!postDraws[i].renderTargetName.empty(), steps[i].isIntoTarget) << i;
    }
    postProcess.Unregister();
}

} // namespace
} // namespace Yarv

#include "Engine/Render/GammaRamp.h"
#include "Engine/Core/Settings.h"
#include "Tests/Engine/Render/RenderTestFixture.h"

#include <gtest/gtest.h>

namespace Yarv
{

// factor = trunc(512 * gamma); level i = i * factor, at most 65535.
TEST(GammaRampTest, TheRampOfAGamma)
{
    const struct
    {
        float gamma;
        int level;
        uint16_t value;
    } cases[] = {
        {0.5f, 0, 0},       {0.5f, 1, 256},     {0.5f, 255, 65280}, // the identity
        {1.0f, 100, 51200}, {1.0f, 128, 65535}, {1.0f, 255, 65535}, // doubled, saturating from 128
        {0.0f, 255, 0},     {0.3f, 10, 1530},                       // 512 * 0.3 = 153.6, truncated to 153
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(testing::Message() << test.gamma << " " << test.level);
        uint16_t levels[GammaRamp::LEVEL_COUNT];
        GammaRamp::Compute(test.gamma, levels);
        EXPECT_EQ(levels[test.level], test.value);
    }
}

using GammaRampDeviceTest = Testing::RenderTest;

// The ramp reaches the device when it is registered and whenever "Gamma" changes; other settings
// leave it as it is.
TEST_F(GammaRampDeviceTest, TheDeviceFollowsTheGammaSetting)
{
    uint16_t red[256];
    uint16_t green[256];
    uint16_t blue[256];
    ASSERT_TRUE(GetDevice().GetGammaRamp(red, green, blue));
    EXPECT_EQ(red[1], 256);
    EXPECT_EQ(blue[255], 65280);

    Settings::SetFloat(SettingIndex::Gamma, 1.0f);
    GetDevice().GetGammaRamp(red, green, blue);
    EXPECT_EQ(green[100], 51200);

    // Another setting: the ramp stays, even when the device's own was changed behind its back.
    const uint16_t black[256] = {};
    GetDevice().SetGammaRamp(black, black, black);
    Settings::SetFloat(SettingIndex::ZoomSensitivity, 2.0f);
    GetDevice().GetGammaRamp(red, green, blue);
    EXPECT_EQ(red[200], 0);
    Settings::SetFloat(SettingIndex::Gamma, 0.5f);
}

} // namespace Yarv

#include "Engine/Render/Texture/TextureAnimation.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Tests/Engine/Render/RenderTestFixture.h"
#include "Tests/Engine/Render/Texture/ImageTestSupport.h"

#include <gtest/gtest.h>

namespace Yarv
{

namespace
{

using TextureAnimationTest = Testing::RenderTest;

std::string MakeAnimationFile(int frameCount)
{
    return "\xEF\xBB\xBFTXT\r\ntextureFileName \"Strip\"\r\nnumFrames " + std::to_string(frameCount) +
           "\r\nnumFramesPerRow 4\r\nstartTopLeft [ 0 , 0 ]\r\nframeSize [ 128 , 128 ]\r\nframeStride [ 128 , 128 "
           "]\r\n";
}

} // namespace

// The grid of frames over the texture, worked out once: on a 512 x 512 texture with frames of 128
// in rows of four, frame 5 is the second of the second row.
TEST_F(TextureAnimationTest, FramesFollowTheGrid)
{
    UseScratchData();
    WriteDataFile("Textures/Strip.dds", Testing::MakeDds({Platform::GfxFormat::DXT1, 512, 512, 1, false, 0}));
    WriteDataFile("TextureAnimations/Eight.texanim", MakeAnimationFile(8));
    TextureAnimation animation;
    animation.Load(L"SomeFolder/Eight.texanim");
    ASSERT_NE(animation.GetTexture(), nullptr);
    ASSERT_EQ(animation.GetFrameCount(), 8);
    const TextureAnimation::FrameTexCoords& frame = animation.GetFrameTexCoords(5);
    EXPECT_EQ(frame.u[0], 0.25f);
    EXPECT_EQ(frame.v[0], 0.25f);
    EXPECT_EQ(frame.u[1], 0.5f);
    EXPECT_EQ(frame.v[2], 0.5f);
    EXPECT_EQ(frame.u[3], 0.25f);
    {
        Testing::ExpectedReports reports;
        EXPECT_EQ(animation.GetFrameTexCoords(8).u[1], 1.0f);
        EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"index < m_frameTextureCoords.Size()"}));
    }
    animation.Release();
    EXPECT_EQ(animation.GetFrameCount(), 0);

    // Twenty frames at most: more are reported and dropped.
    WriteDataFile("TextureAnimations/Many.texanim", MakeAnimationFile(21));
    {
        Testing::ExpectedReports reports;
        animation.Load(L"Many.texanim");
        EXPECT_EQ(reports.GetExpressions(),
                  (std::vector<std::wstring>{L"Many.texanim maxNumFrames exceeded 20. Extra frames ignored."}));
    }
    EXPECT_EQ(animation.GetFrameCount(), 20);
    animation.Release();

    // No frames: the texture is still taken.
    WriteDataFile("TextureAnimations/None.texanim", MakeAnimationFile(0));
    animation.Load(L"None.texanim");
    EXPECT_EQ(animation.GetFrameCount(), 0);
    EXPECT_NE(animation.GetTexture(), nullptr);
    animation.Release();
    // Nothing for no name.
    animation.Load(L"");
    EXPECT_EQ(animation.GetTexture(), nullptr);
}

} // namespace Yarv

#include "Kt/Render/SkyboxRenderer.h"

#include "Tests/Engine/File/DataTreeFixture.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>
#include <string>

namespace Yarv
{
namespace
{

TEST(SkyboxRendererTest, AStarsSkyFadesBetweenNineTenthsAndTwiceItsPlanetExtents)
{
    struct Case
    {
        float eyeDistance;
        bool isSeen;
        float expected;
    };
    // Planet extents of 1000: full up to 900, none from 2000, linear in between.
    const Case cases[] = {
        {0.0f, true, 1.0f},    {900.0f, true, 1.0f},  {1450.0f, true, 0.5f}, {1780.0f, true, 0.2f},
        {2000.0f, true, 0.0f}, {5000.0f, true, 0.0f}, {0.0f, false, 0.0f},
    };
    for (const Case& c : cases)
    {
        EXPECT_NEAR(SkyboxRenderer::GetColoredSkyboxIntensity(1000.0f, c.eyeDistance, c.isSeen), c.expected, 1e-5f)
            << c.eyeDistance << " " << c.isSeen;
    }
}

TEST(SkyboxRendererTest, NoGalaxyHasNoSkyboxStar)
{
    EXPECT_EQ(SkyboxRenderer::FindSkyboxStar(nullptr, nullptr, GalaxyPosition(), GalaxyPosition()), nullptr);
}

// Two backdrops in the manifest and the light of one backdrop and one star's sky.
class SkyboxRendererFileTest : public Testing::DataTreeTest
{
protected:
    void SetUp() override
    {
        DataTreeTest::SetUp();
        WriteFile("dev/DataSource/skybox.manifest",
                  "TXT\nmeshFileCount 2\nmeshFileName \"BackdropA\"\nmeshFileName \"BackdropB\"\n");
        WriteFile("dev/DataSource/GameInfo/SkyBoxProperties.skyboxstarsdata", "TXT\nstarsMesh \"Stars\"\n");
        WriteProperties(3);
        SetupSearchPath();
    }

    void TearDown() override
    {
        m_Renderer.Shutdown();
        DataTreeTest::TearDown();
    }

    void WriteProperties(int textureNameCount)
    {
        std::string text = "TXT\nnumProperties 2\n";
        const char* const records[][2] = {{"BackdropA", "ff336699"}, {"SkyRed", "ffcc2010"}};
        for (const auto& record : records)
        {
            text += std::string("properties\n\tmeshName \"") + record[0] + "\"\n\tdiffuseLiteColor " + record[1] +
                    "\n\tdiffuseDarkColor ff000000\n\tambientLiteColor ff808080\n\tambientDarkColor ff202020\n"
                    "\tspecularColor ffffffff\n\tdustCloudColor ff102030\n\tnumFarStarIconCloudTextureNames " +
                    std::to_string(textureNameCount) + "\n";
            for (int i = 0; i < textureNameCount; ++i)
            {
                text += "\ttextureName \"FarStarIcon\"\n";
            }
            text += "\tenvironmentMapName \"Reflection\"\n";
        }
        WriteFile("dev/DataSource/GameInfo/SkyBoxProperties.skyboxbackdropdata", text);
    }

    // The textures the records name are not in the tree: their reports are taken here.
    void StartUp()
    {
        Testing::ExpectedReports missingTextures;
        m_Renderer.StartUp();
        missingTextures.Get();
    }

    SkyboxRenderer m_Renderer;
};

TEST_F(SkyboxRendererFileTest, ABackdropsRecordLightsEveryQueryAndWithoutOneTheLightIsWhite)
{
    StartUp();
    ASSERT_EQ(m_Renderer.GetPropertiesCount(), 2);
    ASSERT_EQ(m_Renderer.GetCachedBackdropMeshNameCount(), 2);
    EXPECT_STREQ(m_Renderer.GetCachedBackdropMeshName(1), L"BackdropB");

    m_Renderer.SetBackdrop(L"BackdropA");
    EXPECT_EQ(m_Renderer.GetPropertiesIndex(0), 0);
    EXPECT_EQ(m_Renderer.GetDiffuseLiteColor(0).ToARGB(), 0xff336699u);
    EXPECT_EQ(m_Renderer.GetAmbientLiteColor(0).ToARGB(), 0xff808080u);
    EXPECT_EQ(m_Renderer.GetDustCloudColor().ToARGB(), 0xff102030u);
    EXPECT_EQ(m_Renderer.FindProperties(L"SkyRed")->index, 1);
    // Names match as they are written.
    EXPECT_EQ(m_Renderer.FindProperties(L"skyred"), nullptr);

    // No backdrop (and no galaxy, so no star's sky): white light, no record.
    m_Renderer.SetBackdrop(L"");
    EXPECT_TRUE(m_Renderer.GetBackdropName().IsEmpty());
    EXPECT_EQ(m_Renderer.GetPropertiesIndex(0), -1);
    EXPECT_EQ(m_Renderer.GetDiffuseLiteColor(0).ToARGB(), 0xffffffffu);
    EXPECT_EQ(m_Renderer.GetReflectionCubeMap(0), nullptr);
}

TEST_F(SkyboxRendererFileTest, TheNextBackdropWrapsAfterTheLastListed)
{
    StartUp();
    // Without a backdrop or a star's sky the walk starts at the first name.
    ASSERT_TRUE(m_Renderer.SelectNextBackdrop());
    EXPECT_STREQ(m_Renderer.GetBackdropName().GetText(), L"BackdropB");
    ASSERT_TRUE(m_Renderer.SelectNextBackdrop());
    EXPECT_STREQ(m_Renderer.GetBackdropName().GetText(), L"BackdropA");
    // A backdrop the manifest does not list counts as the first.
    m_Renderer.SetBackdrop(L"SkyRed");
    ASSERT_TRUE(m_Renderer.SelectNextBackdrop());
    EXPECT_STREQ(m_Renderer.GetBackdropName().GetText(), L"BackdropB");
}

TEST_F(SkyboxRendererFileTest, ARecordWithoutThreeFarStarTexturesIsReported)
{
    WriteProperties(2);
    Testing::ExpectedReports reports;
    m_Renderer.StartUp();
    bool isCountReported = false;
    for (const std::wstring& expression : reports.GetExpressions())
    {
        isCountReported = isCountReported || expression == L"elementCount == data->Size()";
    }
    EXPECT_TRUE(isCountReported);
    // The keys after the short list are still read in step.
    EXPECT_EQ(m_Renderer.GetPropertiesCount(), 2);
    EXPECT_EQ(m_Renderer.FindProperties(L"SkyRed")->diffuseLiteColor.ToARGB(), 0xffcc2010u);
}

} // namespace
} // namespace Yarv

#include "Engine/Render/Texture/TextureSystem.h"
#include "Engine/Core/Settings.h"
#include "Engine/Platform/GfxDevice.h"
#include "Engine/Window/BrushSystem.h"
#include "Tests/Engine/Render/RenderTestFixture.h"
#include "Tests/Engine/Render/Texture/ImageTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace Yarv
{

using Platform::GfxFormat;

namespace
{

class TextureSystemTest : public Testing::RenderTest
{
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        // The counts below are the test's own textures: the interface brushes give theirs back.
        g_Core.GetBrushSystem().ShutDown();
        UseScratchData();
    }

    void WriteDds(const std::string& title, const Testing::DdsLayout& layout)
    {
        WriteDataFile("Textures/" + title + ".dds", Testing::MakeDds(layout));
    }

    void WriteTga(const std::string& title, int width, int height)
    {
        WriteDataFile("Textures/" + title + ".tga",
                      Testing::MakeTga(width, height, 32, false,
                                       std::vector<uint32_t>(static_cast<size_t>(width * height), 0xFF808080u)));
    }

    static const Platform::GfxTexture* DeviceTexture(const FileTexture* pTexture)
    {
        return pTexture != nullptr ? pTexture->GetD3DTexture() : nullptr;
    }
};

// A name stands for its title: folders and extensions do not count, case does. The DDS file of a
// title is taken before its TGA file.
TEST_F(TextureSystemTest, TexturesAreSharedByTitle)
{
    WriteDds("ship", {GfxFormat::A8R8G8B8, 8, 8, 1, false, 0});
    WriteTga("ship", 16, 16);
    FileTexture* pFirst = g_TextureSystem.GetFileTexture(L"ship.tga", false);
    FileTexture* pSecond = g_TextureSystem.GetFileTexture(L"Textures\\ship.dds", false);
    FileTexture* pThird = g_TextureSystem.GetFileTexture(L"ship", false);
    EXPECT_EQ(pFirst, pSecond);
    EXPECT_EQ(pFirst, pThird);
    EXPECT_EQ(pFirst->GetRefCount(), 3);
    ASSERT_NE(DeviceTexture(pFirst), nullptr);
    EXPECT_EQ(DeviceTexture(pFirst)->GetWidth(), 8);
    EXPECT_EQ(DeviceTexture(pFirst)->GetDebugName(), "ship");

    // Another case is another name, and another texture (of the same file: file names are found
    // whatever their case).
    FileTexture* pOther = g_TextureSystem.GetFileTexture(L"Ship", false);
    EXPECT_NE(pOther, pFirst);
    EXPECT_TRUE(pOther->IsValid());
    EXPECT_EQ(g_TextureSystem.GetFileTexture(L"Ship", false), pOther);
    // A missing one stays registered with no device texture.
    FileTexture* pMissing = g_TextureSystem.GetFileTexture(L"nowhere", false);
    EXPECT_FALSE(pMissing->IsValid());
    EXPECT_EQ(DeviceTexture(pMissing), nullptr);
    EXPECT_EQ(g_TextureSystem.GetFileTexture(L"nowhere.tga", false), pMissing);
    g_TextureSystem.ReleaseFileTexture(pMissing);
    g_TextureSystem.ReleaseFileTexture(pMissing);

    // Released as often as asked for, a texture goes; asked for again, it loads anew.
    g_TextureSystem.ReleaseFileTexture(pFirst);
    g_TextureSystem.ReleaseFileTexture(pSecond);
    EXPECT_EQ(g_TextureSystem.GetFileTextureCount(), 2);
    EXPECT_TRUE(pThird->HasD3DTexture());
    g_TextureSystem.ReleaseFileTexture(pThird);
    EXPECT_EQ(g_TextureSystem.GetFileTextureCount(), 1);
    FileTexture* pAgain = g_TextureSystem.GetFileTexture(L"ship", false);
    EXPECT_TRUE(pAgain->HasD3DTexture());
    g_TextureSystem.ReleaseFileTexture(pAgain);
    g_TextureSystem.ReleaseFileTexture(pOther);
    g_TextureSystem.ReleaseFileTexture(pOther);
    EXPECT_EQ(g_TextureSystem.GetFileTextureCount(), 0);
    EXPECT_EQ(GetDevice().GetLiveTextureCount() > 0, true); // the glyph atlases stay
}

// Quality drops the largest levels: Low three, Medium two, High one; the first request decides.
TEST_F(TextureSystemTest, QualityDropsTheLargestLevels)
{
    WriteDds("hull", {GfxFormat::DXT1, 1024, 1024, 11, false, 0});
    const struct
    {
        int settingValue;
        int width;
        int levels;
    } cases[] = {
        {0, 128, 8},   // Low
        {1, 256, 9},   // Medium
        {2, 512, 10},  // High
        {3, 1024, 11}, // Highest
        {7, 1024, 11}, // above the range: Highest
        {-2, 128, 8},  // below it: Low
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.settingValue);
        Settings::SetInt(SettingIndex::TextureQualityForShipColor, test.settingValue);
        FileTexture* pTexture = g_TextureSystem.GetFileTexture(L"hull", true, SettingIndex::TextureQualityForShipColor);
        ASSERT_NE(DeviceTexture(pTexture), nullptr);
        EXPECT_EQ(DeviceTexture(pTexture)->GetWidth(), test.width);
        EXPECT_EQ(DeviceTexture(pTexture)->GetLevelCount(), test.levels);
        EXPECT_EQ(DeviceTexture(pTexture)->GetFormat(), GfxFormat::DXT1);
        g_TextureSystem.ReleaseFileTexture(pTexture);
    }

    // Without mip maps the whole picture, one level, whatever the quality.
    Settings::SetInt(SettingIndex::TextureQualityForShipColor, 0);
    FileTexture* pFlat = g_TextureSystem.GetFileTexture(L"hull", false, SettingIndex::TextureQualityForShipColor);
    EXPECT_EQ(DeviceTexture(pFlat)->GetWidth(), 1024);
    EXPECT_EQ(DeviceTexture(pFlat)->GetLevelCount(), 1);
    // A second request with other options gets the first texture as it is.
    FileTexture* pSecond = g_TextureSystem.GetFileTexture(L"hull", true);
    EXPECT_EQ(pSecond, pFlat);
    EXPECT_EQ(DeviceTexture(pSecond)->GetLevelCount(), 1);
    g_TextureSystem.ReleaseFileTexture(pFlat);
    g_TextureSystem.ReleaseFileTexture(pSecond);

    // A picture of one level gets its whole chain made.
    WriteTga("decal", 16, 4);
    FileTexture* pDecal = g_TextureSystem.GetFileTexture(L"decal", true);
    EXPECT_EQ(DeviceTexture(pDecal)->GetLevelCount(), 5);
    g_TextureSystem.ReleaseFileTexture(pDecal);
}

TEST_F(TextureSystemTest, CompressionOffLoadsBlocksAsColour)
{
    WriteDds("glow", {GfxFormat::DXT5, 64, 64, 7, false, 0});
    Settings::SetBool(SettingIndex::TextureCompressionEnabled, false);
    FileTexture* pTexture = g_TextureSystem.GetFileTexture(L"glow", true);
    EXPECT_EQ(DeviceTexture(pTexture)->GetFormat(), GfxFormat::A8R8G8B8);
    EXPECT_EQ(DeviceTexture(pTexture)->GetLevelCount(), 7);
    EXPECT_EQ(pTexture->GetImageInfo().format, GfxFormat::DXT5);
    // The quality options changed: every texture is made again, now with compression.
    Settings::SetBool(SettingIndex::TextureCompressionEnabled, true);
    g_TextureSystem.ReloadFileTextures();
    EXPECT_EQ(DeviceTexture(pTexture)->GetFormat(), GfxFormat::DXT5);
    g_TextureSystem.ReleaseFileTexture(pTexture);
}

// Textures with a quality setting made while the loader accepts are read on its side: until the
// copy arrives, drawing one makes a placeholder of its four smallest levels. The worker keeps at
// most two finished; each collection makes one final, those drawn with a placeholder first.
TEST_F(TextureSystemTest, BackgroundLoaderQueuesCapsAndCollects)
{
    TextureBackgroundLoader& loader = g_TextureSystem.GetBackgroundLoader();
    loader.Shutdown();
    loader.SetThreadlessForTesting(true);
    loader.StartUp(nullptr);
    loader.SetIsAccepting(true);
    ASSERT_TRUE(loader.IsAccepting());

    WriteDds("big", {GfxFormat::A8R8G8B8, 1024, 1024, 11, false, 0});
    std::vector<FileTexture*> textures;
    for (int i = 0; i < 5; ++i)
    {
        const std::string title = "module" + std::to_string(i);
        WriteDds(title, {GfxFormat::DXT1, 64, 64, 7, false, 0});
        const std::wstring name(title.begin(), title.end());
        textures.push_back(
            g_TextureSystem.GetFileTexture(name.c_str(), true, SettingIndex::TextureQualityForModuleColor));
    }
    FileTexture* pBig = g_TextureSystem.GetFileTexture(L"big", true, SettingIndex::TextureQualityForShipColor);
    loader.SetIsAccepting(false);
    int queued = 0;
    int finished = 0;
    loader.GetStatus(queued, finished);
    EXPECT_EQ(queued, 6);
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(pBig->HasD3DTexture());

    // Drawn before it arrives: the four smallest of eleven levels, 8 x 8.
    const Platform::GfxTexture* pPlaceholder = pBig->GetD3DTexture();
    ASSERT_NE(pPlaceholder, nullptr);
    EXPECT_EQ(pPlaceholder->GetWidth(), 8);
    EXPECT_EQ(pPlaceholder->GetLevelCount(), 4);
    EXPECT_EQ(pBig->GetDemandCount(), 1);

    for (int pass = 0; pass < 5; ++pass)
    {
        loader.RunWorkerPassForTesting();
    }
    loader.GetStatus(queued, finished);
    EXPECT_EQ(queued, 4);
    EXPECT_EQ(finished, TextureBackgroundLoader::MAX_FINISHED);

    // One texture becomes final per collection. The drawn texture moves to the front of the queue
    // at the first collection, is loaded next and, having been drawn, is copied before the one
    // that was finished before it.
    loader.CollectFinished();
    EXPECT_TRUE(textures[0]->HasCopiedTexture());
    EXPECT_FALSE(textures[1]->HasCopiedTexture());
    loader.RunWorkerPassForTesting();
    loader.CollectFinished();
    EXPECT_TRUE(pBig->HasCopiedTexture());
    EXPECT_FALSE(textures[1]->HasCopiedTexture());
    loader.RunWorkerPassForTesting();
    loader.CollectFinished();
    EXPECT_TRUE(textures[1]->HasCopiedTexture());
    EXPECT_FALSE(textures[2]->HasCopiedTexture());
    // Highest quality of the ship colour: the whole picture replaced the placeholder.
    EXPECT_EQ(pBig->GetD3DTexture()->GetWidth(), 1024);
    EXPECT_EQ(pBig->GetD3DTexture()->GetLevelCount(), 11);

    // A texture about to be drawn loads at once and leaves the lists.
    textures[4]->EnsureLoaded();
    EXPECT_TRUE(textures[4]->HasCopiedTexture());
    loader.GetStatus(queued, finished);
    EXPECT_EQ(queued + finished, 2);

    // A reload queues them all again; destroyed while queued, a texture leaves the queue.
    g_TextureSystem.ReloadFileTextures();
    loader.GetStatus(queued, finished);
    EXPECT_EQ(queued, 6);
    g_TextureSystem.ReleaseFileTexture(pBig);
    loader.GetStatus(queued, finished);
    EXPECT_EQ(queued, 5);
    for (FileTexture* pTexture : textures)
    {
        g_TextureSystem.ReleaseFileTexture(pTexture);
    }
    loader.GetStatus(queued, finished);
    EXPECT_EQ(queued + finished, 0);
    loader.Shutdown();
    loader.SetThreadlessForTesting(false);
}

// The worker thread sleeps until there is work: it never wakes while nothing is queued, reads
// until two copies wait to be collected, and waits again until a collection makes room.
TEST_F(TextureSystemTest, BackgroundWorkerWakesOnlyForWork)
{
    TextureBackgroundLoader& loader = g_TextureSystem.GetBackgroundLoader();
    loader.Shutdown();
    loader.StartUp(nullptr);
    ASSERT_TRUE(loader.IsRunning());
    loader.SetIsAccepting(true);
    ASSERT_TRUE(loader.IsAccepting());
    // The loader used to look for work ten times a second.
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    EXPECT_EQ(loader.GetWorkerWakeCount(), 0);

    std::vector<FileTexture*> textures;
    for (int i = 0; i < 3; ++i)
    {
        const std::string title = "hull" + std::to_string(i);
        WriteDds(title, {GfxFormat::DXT1, 64, 64, 7, false, 0});
        const std::wstring name(title.begin(), title.end());
        textures.push_back(
            g_TextureSystem.GetFileTexture(name.c_str(), true, SettingIndex::TextureQualityForShipColor));
    }
    loader.SetIsAccepting(false);

    // Waits (at most five seconds) until the worker has the given count finished.
    const auto waitForFinished = [&loader](int expected)
    {
        int queued = 0;
        int finished = 0;
        for (int i = 0; i < 500; ++i)
        {
            loader.GetStatus(queued, finished);
            if (finished == expected)
            {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return finished;
    };
    EXPECT_EQ(waitForFinished(TextureBackgroundLoader::MAX_FINISHED), TextureBackgroundLoader::MAX_FINISHED);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(loader.GetWorkerWakeCount(), 2);
    int queued = 0;
    int finished = 0;
    loader.GetStatus(queued, finished);
    EXPECT_EQ(queued, 1);

    // A collection makes room: the last texture is read, and the worker sleeps again.
    loader.CollectFinished();
    EXPECT_TRUE(textures[0]->HasCopiedTexture());
    EXPECT_EQ(waitForFinished(TextureBackgroundLoader::MAX_FINISHED), TextureBackgroundLoader::MAX_FINISHED);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(loader.GetWorkerWakeCount(), 3);
    loader.GetStatus(queued, finished);
    EXPECT_EQ(queued, 0);

    for (FileTexture* pTexture : textures)
    {
        g_TextureSystem.ReleaseFileTexture(pTexture);
    }
    // A stop wakes the sleeping worker at once.
    loader.Shutdown();
    EXPECT_FALSE(loader.IsRunning());
}

// With the setting off no worker runs: everything loads at once and the status reads empty.
TEST_F(TextureSystemTest, BackgroundLoadingOffLoadsAtOnce)
{
    TextureBackgroundLoader& loader = g_TextureSystem.GetBackgroundLoader();
    loader.Shutdown();
    Settings::SetBool(SettingIndex::IsTextureBackgroundLoadingOn, false);
    loader.StartUp(nullptr);
    EXPECT_FALSE(loader.IsRunning());
    loader.SetIsAccepting(true);
    EXPECT_FALSE(loader.IsAccepting());
    WriteDds("hull", {GfxFormat::DXT1, 64, 64, 7, false, 0});
    FileTexture* pTexture = g_TextureSystem.GetFileTexture(L"hull", true, SettingIndex::TextureQualityForShipColor);
    EXPECT_FALSE(pTexture->UsesBackgroundLoading());
    EXPECT_TRUE(pTexture->HasD3DTexture());
    int queued = -1;
    int finished = -1;
    loader.GetStatus(queued, finished);
    EXPECT_EQ(queued, 0);
    EXPECT_EQ(finished, 0);
    g_TextureSystem.ReleaseFileTexture(pTexture);
    loader.SetIsAccepting(false);
}

TEST_F(TextureSystemTest, CubeAndVolumeTextures)
{
    WriteDds("reflection", {GfxFormat::A8R8G8B8, 16, 16, 5, true, 0});
    FileCubeTexture* pCube = g_TextureSystem.GetFileCubeTexture(L"reflection");
    ASSERT_NE(pCube->GetD3DTexture(), nullptr);
    EXPECT_EQ(pCube->GetD3DTexture()->GetType(), Platform::GfxTextureType::CUBE);
    EXPECT_EQ(pCube->GetD3DTexture()->GetLevelCount(), 5);
    g_TextureSystem.ReleaseFileCubeTexture(pCube);

    {
        Testing::ExpectedReports reports;
        FileCubeTexture* pMissing = g_TextureSystem.GetFileCubeTexture(L"nowhere");
        EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"isValid"}));
        g_TextureSystem.ReleaseFileCubeTexture(pMissing);
    }

    // The shipped turbulence volume.
    g_TextureSystem.CreateTurbulenceTexture();
    ASSERT_NE(g_TextureSystem.GetTurbulenceTexture()->GetD3DTexture(), nullptr);
    EXPECT_EQ(g_TextureSystem.GetTurbulenceTexture()->GetD3DTexture()->GetType(), Platform::GfxTextureType::VOLUME);
    g_TextureSystem.DestroyTurbulenceTexture();
}

TEST_F(TextureSystemTest, MemoryReport)
{
    WriteDds("small", {GfxFormat::A8R8G8B8, 4, 4, 3, false, 0});
    FileTexture* pTexture = g_TextureSystem.GetFileTexture(L"small", true);
    DynamicVector<TextureReportRow, 1> rows;
    g_TextureSystem.AddFileTexturesToReport(rows);
    ASSERT_EQ(rows.Size(), 1);
    EXPECT_EQ(rows[0].bitsPerPixel, 32);
    EXPECT_EQ(rows[0].levelCount, 3);
    // (16 + 4 + 1) texels of 4 bytes.
    EXPECT_FLOAT_EQ(rows[0].megabytes, 84.0f / 1048576.0f);
    EXPECT_EQ(TextureSystem::GetBitsPerPixel(GfxFormat::DXT1), 4);
    EXPECT_EQ(TextureSystem::GetBitsPerPixel(GfxFormat::D24S8), 32);

    DebugTextRender::StringInfoVector lines;
    g_TextureSystem.RenderStatistics(lines);
    ASSERT_GE(lines.Size(), 4);
    EXPECT_STREQ(lines[0].text.GetText(), L"1 textures using 0.00 MB");
    EXPECT_STREQ(lines[lines.Size() - 1].text.GetText(), L"Background loader is empty.");
    g_TextureSystem.ReleaseFileTexture(pTexture);
}

} // namespace

} // namespace Yarv

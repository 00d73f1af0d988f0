/*
 * Checks that two reload callbacks, one for the planet elevators' data and one for the pip cloud
 * brush layout, bring an edited file into the global objects that hold its values. Both tests take
 * the same path: write generated text to the scratch data, load it, register the callback on the
 * file's path, write different text, drain the watcher, then compare the values and the log
 * output. Because the loaded data lives in globals, the fixture releases it after each test.
 */
#include "Kt/Debug/RenderDataChangedCallbacks.h"

#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/WatchedFiles.h"
#include "Kt/Render/CameraSystem.h"
#include "Kt/Render/MainViewIconSystem.h"
#include "Kt/Render/PipCloudBrushInfo.h"
#include "Kt/Render/PlanetElevators.h"
#include "Tests/Engine/Debug/WatchedFilesSupport.h"
#include "Tests/Engine/File/DataTreeFixture.h"
#include "Tests/Engine/Render/RenderTestFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace Yarv
{
namespace
{

// Only the car count and width vary between versions. std::to_string prints a float with six
// decimals, so 8.5f becomes "8.500000", in the same form as the fixed values around it.
std::string ElevatorsFile(int numCars, float carWidth)
{
    return "TXT\ncarWidth " + std::to_string(carWidth) + "\ncarHeight 14.000000\nnumCars " + std::to_string(numCars) +
           "\ncarPathMinTDelta 0.250000\ncarPathOffsetDist 12.000000\ncarPathMaxTravelTimeOffset 20.000000\n"
           "explosionEffectName \"Explosion_Small_Flash\"\nmaxTravelTime 20.000000\n";
}

// One ring of the given number of segments for each kind the main view shows.
std::string PipCloudLayout(int segmentCount)
{
    std::string text = "TXT\n";
    for (const char* kind : {"Modules", "FriendlyShips", "EnemyShips"})
    {
        text += std::string("pipCloud(") + kind + ")\n\tsegmentCount " + std::to_string(segmentCount) +
                "\n\tsegmentLayout\n\t\ttextureName \"MainViewSkin.png\"\n\t\tstartTopLeft [ 0 , 0 ]\n\t\twidth 14\n"
                "\t\theight 14\n\t\trowItemCount 16\n\t\thorizontalStride 15\n\t\tverticalStride 15\n";
        // Segment i gets the offset [ i , 2 ], so an x value read back tells which line it came
        // from: 12 segments give x values 0 to 11.
        for (int i = 0; i < segmentCount; ++i)
        {
            text += "\tsegmentOffset [ " + std::to_string(i) + " , 2 ]\n";
        }
    }
    return text;
}

class RenderDataChangedCallbacksTest : public Testing::RenderTest
{
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        UseScratchData();
        // Switched on before the watcher starts, as in a run of the game that watches its files.
        Settings::SetBool(SettingIndex::IsWatchedFilesOn, true);
        g_Core.GetWatchedFiles().StartUp();
    }
    void TearDown() override
    {
        g_Core.GetWatchedFiles().ShutDown();
        // The elevators' data and the main view's icons are globals that outlive the fixture, so
        // what a test loaded is released here and does not carry over into the next one.
        g_PlanetElevatorsData.Release();
        g_CameraSystem.GetIconSystem(CameraID::MainView).ShutDown();
        RenderTest::TearDown();
    }

    // The full path of a scratch file, used both to register the watch and to find the file's name
    // in the log output.
    std::string DataPath(const std::string& relative) const { return m_Data.GetPath() + "/" + relative; }
};

// Edited while watched, the elevators' data is read again: new cars, a full table of paths, and a
// notice naming the file.
TEST_F(RenderDataChangedCallbacksTest, EditedPlanetElevatorsDataIsReadAgain)
{
    WriteDataFile("GameInfo/PlanetElevators.data", ElevatorsFile(4, 6.0f));
    g_PlanetElevatorsData.Load(g_Core.GetNonDeterministicRandomStream());
    ASSERT_EQ(g_PlanetElevatorsData.GetValues().numCars, 4);
    const std::string path = DataPath("GameInfo/PlanetElevators.data");
    WatchedFiles& watchedFiles = g_Core.GetWatchedFiles();
    watchedFiles.BeginAddingWatchedFiles();
    // The test registers the callback itself, between the begin and end calls, after the first
    // load has put the old values in place.
    watchedFiles.AddWatchedFile<PlanetElevatorsChangedCallback>(Testing::ToWide(path).c_str());
    watchedFiles.EndAddingWatchedFiles();

    // Both varied values change, 4 to 9 cars and a width of 6.0 to 8.5, so neither check below can
    // pass on what was loaded first.
    WriteDataFile("GameInfo/PlanetElevators.data", ElevatorsFile(9, 8.5f));
    const std::string output = Testing::DrainWatchedFilesAfterEdit(watchedFiles, path);
    EXPECT_NE(output.find("PlanetElevators Reloaded: " + path), std::string::npos) << output;
    EXPECT_EQ(g_PlanetElevatorsData.GetValues().numCars, 9);
    EXPECT_FLOAT_EQ(g_PlanetElevatorsData.GetValues().carWidth, 8.5f);
    EXPECT_EQ(g_PlanetElevatorsData.GetCarPathCount(), PlanetElevatorsData::CAR_PATH_COUNT);
}

// Edited while watched, the pip clouds' ring layout is read again by the main view's icons.
TEST_F(RenderDataChangedCallbacksTest, EditedPipCloudLayoutIsReadAgainByTheIcons)
{
    WriteDataFile("Window/PipCloudBrush.brushlayout", PipCloudLayout(8));
    MainViewIconSystem& icons = g_CameraSystem.GetIconSystem(CameraID::MainView);
    ASSERT_TRUE(icons.LoadPipCloudBrushes());
    ASSERT_EQ(icons.GetPipCloudBrushes().Get(PipCloudType::EnemyShips).segmentCount, 8);
    const std::string path = DataPath("Window/PipCloudBrush.brushlayout");
    WatchedFiles& watchedFiles = g_Core.GetWatchedFiles();
    watchedFiles.BeginAddingWatchedFiles();
    watchedFiles.AddWatchedFile<PipCloudBrushChangedCallback>(Testing::ToWide(path).c_str());
    watchedFiles.EndAddingWatchedFiles();

    WriteDataFile("Window/PipCloudBrush.brushlayout", PipCloudLayout(12));
    const std::string output = Testing::DrainWatchedFilesAfterEdit(watchedFiles, path);
    EXPECT_NE(output.find("PipCloudBrush Reloaded: " + path), std::string::npos) << output;
    EXPECT_EQ(icons.GetPipCloudBrushes().Get(PipCloudType::EnemyShips).segmentCount, 12);
    // Index 11 is the last segment of the new layout; the old one with 8 segments ended at index
    // 7. Its x is 11 by the rule in PipCloudLayout. Modules is the first block in the file and
    // EnemyShips the last, so the two checks cover both ends of it.
    EXPECT_EQ(icons.GetPipCloudBrushes().Get(PipCloudType::Modules).segmentOffsets[11].x, 11);
}

} // namespace
} // namespace Yarv

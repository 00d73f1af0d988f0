#include "Engine/Core/Core.h"
#include "Engine/Window/Brush.h"
#include "Engine/Window/BrushSystem.h"
#include "Engine/Window/WindowDefs.h"
#include "Engine/Window/WindowImpl.h"
#include "Kt/Core/Game.h"
#include "Kt/Debug/BrushesChangedCallback.h"
#include "Kt/Debug/WindowDefChangedCallback.h"
#include "Kt/Window/WindowImplForKt.h"
#include "Tests/Engine/Debug/WatchedFilesSupport.h"
#include "Tests/Engine/File/DataTreeFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace Yarv
{

class WindowDataChangedCallbackTest : public Testing::DataTreeTest
{
protected:
    void SetUp() override
    {
        m_ShippedCommon = Testing::ReadShippedDataFile(L"Window", L"Common.window");
        ASSERT_FALSE(m_ShippedCommon.empty());
        DataTreeTest::SetUp();
    }

    void WriteProbeBrushes(int width) const
    {
        WriteFile("dev/DataSource/Window/Probe.brushes",
                  "TXT\nonlyLoadOnDemand FALSE\nbrushCount 1\nbrush\n\tname \"Probe\"\n\tcontent \"Simple\"\n"
                  "\tfileName \"\"\n\tpixelBox [ 0 , 0 , " +
                      std::to_string(width) + " , 10 ]\n");
    }

    std::string m_ShippedCommon;
};

// The brush files and the layouts the game read are watched; an edit reaches live references and
// defs at the next drain, and the windows keep working with what was read.
TEST_F(WindowDataChangedCallbackTest, EditedBrushesAndLayoutsAreReloadedWhileTheGameRuns)
{
    WriteFile("dev/DataSource/brush.manifest", "TXT\nbrushFileCount 1\nbrushFile \"Probe.brushes\"\n");
    WriteProbeBrushes(10);
    WriteFile("dev/DataSource/Window/Common.window", m_ShippedCommon);
    SetupSearchPath();
    BrushSystem& brushes = g_Core.GetBrushSystem();
    brushes.StartUp();
    {
        // This tree holds no entity data, which the entity system reports as it loads.
        Testing::ExpectedReports entityDataReports;
        ASSERT_TRUE(g_Game.Setup());
    }
    WatchedFiles& watchedFiles = g_Core.GetWatchedFiles();
    EXPECT_EQ(watchedFiles.GetWatchedFileCount(), 2);
    BrushRef probe;
    probe.SetName(L"Probe");
    ASSERT_NE(probe.GetBrush(), nullptr);
    EXPECT_EQ(probe.GetBrush()->GetStateArea(BrushState::NORMAL).m_Right, 10);

    const std::string brushPath = GetPath("dev/DataSource/Window/Probe.brushes");
    WriteProbeBrushes(24);
    std::string output = Testing::DrainWatchedFilesAfterEdit(watchedFiles, brushPath);
    ASSERT_NE(probe.GetBrush(), nullptr);
    EXPECT_EQ(probe.GetBrush()->GetStateArea(BrushState::NORMAL).m_Right, 24);
    EXPECT_NE(output.find("Brushes Reloaded: " + brushPath), std::string::npos) << output;

    const auto& impl = static_cast<const WindowImplForKt&>(WindowImpl::Get());
    EXPECT_EQ(impl.GetCaretWidth(), 2);
    std::string edited = m_ShippedCommon;
    const std::string from = "caretWidth 2";
    edited.replace(edited.find(from), from.size(), "caretWidth 5");
    const std::string layoutPath = GetPath("dev/DataSource/Window/Common.window");
    WriteFile("dev/DataSource/Window/Common.window", edited);
    output = Testing::DrainWatchedFilesAfterEdit(watchedFiles, layoutPath);
    EXPECT_EQ(impl.GetCaretWidth(), 5);
    EXPECT_NE(output.find("Window Reloaded: " + layoutPath), std::string::npos) << output;

    g_Game.Shutdown();
    brushes.ShutDown();
}

// A callback kept past a rebuild of what it points into (its entry or set since removed) does
// nothing rather than read past the end.
TEST(WindowDataChangedCallbacks, AnIndexThatNoLongerExistsReloadsNothing)
{
    WindowDefs defs;
    BrushSystem brushes;
    testing::internal::CaptureStderr();
    WindowDefChangedCallback(defs, 0).OnFileChanged(L"Gone.window");
    BrushesChangedCallback(brushes, 3).OnFileChanged(L"Gone.brushes");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(brushes.GetAnyChangeCounter(), 0);
}

} // namespace Yarv

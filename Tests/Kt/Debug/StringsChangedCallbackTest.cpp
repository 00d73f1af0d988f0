#include "Engine/String/StringSystem.h"
#include "Kt/Core/Game.h"
#include "Tests/Engine/Debug/WatchedFilesSupport.h"
#include "Tests/Engine/File/DataTreeFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace Yarv
{

class StringsChangedCallbackTest : public Testing::DataTreeTest
{
protected:
    void WriteEnglish(const char* value) const
    {
        WriteFile("dev/DataSource/String/English.str",
                  std::string("TXT\nNumStrings 1\nStringInfo\n\tID \"IDS_TITLE\"\n\tValue \"") + value + "\"\n");
    }
};

// The game watches the string file it loaded; an edit reaches the table at the next drain.
TEST_F(StringsChangedCallbackTest, EditedStringFileIsReloadedWhileTheGameRuns)
{
    WriteEnglish("Before");
    SetupSearchPath();
    g_StringSystem.Setup();
    EXPECT_STREQ(g_StringSystem.GetString(L"IDS_TITLE"), L"Before");

    {
        // This tree holds no entity data, which the entity system reports as it loads.
        Testing::ExpectedReports entityDataReports;
        ASSERT_TRUE(g_Game.Setup());
    }
    WatchedFiles& watchedFiles = g_Core.GetWatchedFiles();
    EXPECT_EQ(watchedFiles.GetWatchedFileCount(), 1);

    const std::string path = GetPath("dev/DataSource/String/English.str");
    WriteEnglish("After");
    const std::string output = Testing::DrainWatchedFilesAfterEdit(watchedFiles, path);
    EXPECT_STREQ(g_StringSystem.GetString(L"IDS_TITLE"), L"After");
    EXPECT_NE(output.find("Strings Reloaded: " + path), std::string::npos) << output;

    g_Game.Shutdown();
    EXPECT_FALSE(watchedFiles.IsEnabled());
    g_StringSystem.ShutDown();
}

} // namespace Yarv

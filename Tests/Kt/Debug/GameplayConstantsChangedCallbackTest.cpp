#include "Engine/File/DataFileSystem.h"
#include "Engine/String/StringSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Tests/Engine/Archive/ArchiveTestSupport.h"
#include "Tests/Engine/Debug/WatchedFilesSupport.h"
#include "Tests/Engine/File/DataTreeFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace Yarv
{

class GameplayConstantsChangedCallbackTest : public Testing::DataTreeTest
{
protected:
    void SetUp() override
    {
        // The game's own file, found before the scratch tree replaces the search path.
        m_Shipped =
            Testing::ReadShippedDataFile(GameplayConstantsSystem::DATA_FOLDER, GameplayConstantsSystem::FILE_NAME);
        ASSERT_FALSE(m_Shipped.empty());
        DataTreeTest::SetUp();
    }

    std::string m_Shipped;
};

// The game watches the constants file it read; an edit reaches the constants at the next drain.
TEST_F(GameplayConstantsChangedCallbackTest, EditedConstantsAreReloadedWhileTheGameRuns)
{
    const std::string relative = "dev/DataSource/GameInfo/Gameplay.constants";
    WriteFile(relative, m_Shipped);
    SetupSearchPath();
    {
        // This tree holds no entity data, which the entity system reports as it loads.
        Testing::ExpectedReports entityDataReports;
        ASSERT_TRUE(g_Game.Setup());
    }
    EXPECT_EQ(g_GameplayConstantsSystem.GetPingTime(), 6.0f);

    std::string edited = m_Shipped;
    const std::string from = "\tpingTime 6.000000";
    edited.replace(edited.find(from), from.size(), "\tpingTime 9.000000");
    WriteFile(relative, edited);
    const std::string path = GetPath(relative);
    const std::string output = Testing::DrainWatchedFilesAfterEdit(g_Core.GetWatchedFiles(), path);
    EXPECT_EQ(g_GameplayConstantsSystem.GetPingTime(), 9.0f);
    EXPECT_NE(output.find("Gameplay Constants Reloaded: " + path), std::string::npos) << output;

    g_Game.Shutdown();
    EXPECT_FALSE(g_GameplayConstantsSystem.IsStartedUp());
}

} // namespace Yarv

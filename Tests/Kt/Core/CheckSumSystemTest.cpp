/*
 * Checks when the checksum system computes a checksum, which client reports it accepts, how it
 * spreads a mismatch to the other machines and what it writes to its files. A source with fixed
 * numbers feeds it, so an expected sum can be worked out by hand. The tests set the game tick
 * themselves, because both the due times and the accepted reports depend on it. Settings, game
 * time and the user folder override are shared by the whole process, so the fixture sets them
 * before a test and puts them back afterwards.
 */
#include "Kt/Core/CheckSumSystem.h"
#include "Engine/Archive/Archive.h"
#include "Engine/Core/Settings.h"
#include "Engine/File/Directories.h"
#include "Engine/File/File.h"
#include "Engine/Platform/Os.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Command/Types/SimulationUpdatedCommand.h"
#include "Kt/Entity/EntityPool.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Tests/Engine/Archive/ArchiveTestSupport.h"
#include "Tests/Engine/File/DataTreeFixture.h"
#include "Tests/Kt/Command/CommandTestNetwork.h"
#include "Tests/Support/ReportRecorder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace Yarv
{

// A game state with known values: the random stream, and a galaxy whose partial and full
// checksums differ.
class FixedSource : public CheckSumSystem::Source
{
public:
    // Far larger than either galaxy checksum, so a sum shows which parts went in: 1000 is the
    // stream alone, 1003 adds the partial galaxy and 1020 the full one.
    int32_t GetRandomStreamState() const override { return 1000; }
    CheckSum GetGalaxyCheckSum(const Galaxy* galaxy, bool isFull) const override { return CheckSum(isFull ? 20 : 3); }
    void GetGalaxyCheckSumBreakdown(const Galaxy* galaxy, CheckSum (&totals)[4]) const override
    {
        // Four lengths and one negative sign, so the sync log test also pins the column padding
        // and the order of the totals.
        totals[0] = CheckSum(-1);
        totals[1] = CheckSum(22);
        totals[2] = CheckSum(333);
        totals[3] = CheckSum(4444);
    }
    void PrintGalaxyCheckSum(const Galaxy* galaxy, File& file) const override { file.Printf(L"Planet:%d\n", 7); }
    // A recognisable line that shows where the saved game body lands inside a snapshot.
    void SaveGameBody(const Galaxy* galaxy, Archive& archive) const override { archive.WriteInt(L"body", 1); }
    int GetActivePlayerIndex() const override { return playerIndex; }

    // Ends up in the names of the sync log and the sync error snapshots, which keeps machines that
    // share one folder from writing over each other's files.
    int playerIndex = 0;
};

namespace
{

std::string ReadText(const FixedString<260>& path)
{
    return Testing::ToText(Testing::ReadFileBytes(Testing::ToNarrow(path.GetText())));
}

} // namespace

// Settings set up, and snapshots in a per-user folder of the test's own.
class CheckSumSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        wchar_t previous[1024];
        Platform::GetLocalAppDataFolder(previous, 1024);
        // Copied into a member because the buffer is gone when SetUp returns, and TearDown needs
        // the path to restore it.
        m_PreviousUserFolder = previous;
        // Comes before the settings are set up and before a snapshot is written, so files bound
        // for the user folder land in the temporary one.
        Platform::SetLocalAppDataFolderOverride(m_Folder.GetWidePath().c_str());
        Settings::SetDefaults(Settings::GROUP_ALL);
        Settings::Setup();
        g_TimeSystem.SetGameTime(0, 0.0);
        m_CheckSums.SetSource(&m_Source);
    }

    void TearDown() override
    {
        m_CheckSums.Reset();
        Settings::Shutdown();
        Settings::SetDefaults(Settings::GROUP_ALL);
        Platform::SetLocalAppDataFolderOverride(m_PreviousUserFolder.c_str());
        g_TimeSystem.SetGameTime(0, 0.0);
    }

    int CountSnapshots(const char* prefix) const
    {
        // The folder must exist by now: the iterator below throws on a missing directory instead
        // of counting zero.
        const std::filesystem::path folder = Testing::ToNarrow(Directories::GetDirectoryPath(Directories::CHECKSUM));
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
        {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test.
            count += entry.path().filename().string().rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return count;
    }

    Testing::TemporaryFolder m_Folder;
    std::wstring m_PreviousUserFolder;
    FixedSource m_Source;
    // Declared after the source it points to, so it is destroyed first.
    CheckSumSystem m_CheckSums;
};

TEST_F(CheckSumSystemTest, DetailLevelsAndFrequency)
{
    struct Case
    {
        int detail;
        int frequency;
        int tick;
        bool isForced;
        bool isDue;
        int32_t cached;
    };
    // Tick 100 is a multiple of 50 and is due; tick 101 is not, and frequency 0 is due only when
    // forced. Detail 0 is still due but sums nothing, detail 2 takes the partial galaxy unless
    // forced, and detail 7 falls back to the random stream alone.
    const Case cases[] = {
        {0, 50, 100, false, true, 0},   {1, 50, 100, false, true, 1000}, {2, 50, 100, false, true, 1003},
        {2, 50, 100, true, true, 1020}, {3, 50, 100, false, true, 1020}, {7, 50, 100, false, true, 1000},
        {2, 50, 101, false, false, 0},  {2, 0, 100, false, false, 0},    {2, 0, 101, true, true, 1020},
    };
    for (const Case& c : cases)
    {
        Settings::SetInt(SettingIndex::CalculateCheckSumDetail, c.detail);
        Settings::SetInt(SettingIndex::CalculateCheckSumTickFrequency, c.frequency);
        g_TimeSystem.SetGameTime(c.tick, 0.0);
        // A checksum that is not due leaves the cached one as it was (0 after a reset).
        m_CheckSums.Reset();
        EXPECT_EQ(m_CheckSums.CacheCheckSum(nullptr, c.isForced), c.isDue)
            << "detail " << c.detail << " tick " << c.tick;
        EXPECT_EQ(m_CheckSums.GetCachedCheckSum(), c.cached) << "detail " << c.detail << " tick " << c.tick;
    }
}

TEST_F(CheckSumSystemTest, ReportsOnlyForReachedPeriods)
{
    g_TimeSystem.SetGameTime(600, 6.0);
    struct Case
    {
        int tick;
        int player;
        int checkSum;
        bool isTaken;
    };
    // With game time at 600, a report is refused for a negative tick, for one still ahead (700)
    // and for one between periods (150). A second player repeating the same value for tick 100 is
    // accepted.
    const Case cases[] = {
        {500, 1, 77, true}, {-100, 1, 5, false}, {700, 1, 5, false},
        {150, 1, 5, false}, {100, 1, 5, true},   {100, 2, 5, true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(m_CheckSums.ReportClientCheckSum(c.tick, c.player, c.checkSum), c.isTaken) << c.tick;
    }
    // Slots are periods of 100 ticks, so tick 500 fills slot 5 and makes the count 6; slots
    // without a report hold -1.
    ASSERT_EQ(m_CheckSums.GetReportedCheckSumCount(), 6);
    EXPECT_EQ(m_CheckSums.GetReportedCheckSum(0), -1);
    EXPECT_EQ(m_CheckSums.GetReportedCheckSum(1), 5);
    EXPECT_EQ(m_CheckSums.GetReportedCheckSum(4), -1) << "period 4 waits for its report";
    EXPECT_EQ(m_CheckSums.GetReportedCheckSum(5), 77);
    EXPECT_FALSE(m_CheckSums.GetSyncErrorInfo().isDetected);
}

TEST_F(CheckSumSystemTest, AMismatchGivesOneSnapshotOnEveryMachine)
{
    EntityPool pool;
    Galaxy galaxy(pool);
    Testing::CommandTestNetwork network({0, 1, 2});
    network.SetGalaxy(&galaxy);
    FixedSource sources[3];
    for (int i = 0; i < 3; ++i)
    {
        // Each machine needs its own player index, or the three snapshots would share one name.
        sources[i].playerIndex = network[i].GetPlayerIndex();
        network[i].checkSums.SetSource(&sources[i]);
    }
    g_TimeSystem.SetGameTime(200, 2.0);

    // Two equal reports leave no trace; a third with another value, and a fourth, each send a sync
    // error command, but only the first to execute has an effect.
    const int reports[][2] = {{1, 55}, {2, 55}, {0, 56}, {2, 57}};
    for (const auto& report : reports)
    {
        SimulationUpdatedCommand updated;
        updated.playerIndex = report[0];
        updated.gameTimeTick = 100;
        updated.checkSum = report[1];
        network[report[0]].commands.SendCommand(updated);
    }
    // Only the two sync error commands wait for the host's turn; the four reports do not count as
    // pending.
    EXPECT_EQ(network[0].commands.GetPendingCommandCount(), 2);
    network[0].commands.SendHostTurn();
    for (int tick = 200; tick < 203; ++tick)
    {
        for (const auto& machine : network.machines)
        {
            machine->commands.ExecuteDueCommands();
        }
        g_TimeSystem.Tick();
    }
    // The machines share this process's folder, so three files means one from each, although two
    // error commands ran on each.
    EXPECT_EQ(CountSnapshots("SyncError-"), 3);
    for (int i = 0; i < 3; ++i)
    {
        const SyncErrorInfo& info = network[i].checkSums.GetSyncErrorInfo();
        EXPECT_TRUE(info.isDetected);
        // Player 1 reported tick 100 first and player 0 was the first to differ; player 2's later
        // 57 does not replace them.
        EXPECT_EQ(info.playerIndexA, 1);
        EXPECT_EQ(info.playerIndexB, 0);
        EXPECT_EQ(info.tick, 100);
        EXPECT_EQ(network[i].commands.GetExecutedCount(CommandID::SYNC_ERROR_DETECTED), 2);
    }
    // The file name and the Tick line carry the tick the command ran on, 201, while the error info
    // keeps the reported tick, 100. The checksum is 0 because this test never caches one.
    const std::string snapshot = ReadText(CheckSumSystem::GetSnapshotPath(L"SyncError-Tick201-Player2"));
    EXPECT_EQ(snapshot, "\xEF\xBB\xBFTXT\r\n"
                        "SyncErrorInfo\r\n"
                        "\tisDetected TRUE\r\n"
                        "\tplayerIndexA 1\r\n"
                        "\tplayerIndexB 0\r\n"
                        "\ttick 100\r\n"
                        "body 1\r\n"
                        "Tick:201\r\n"
                        "CheckSum:0\r\n"
                        "DRandomStream:1000\r\n"
                        "Galaxy:20\r\n"
                        "Planet:7\r\n");
}

TEST_F(CheckSumSystemTest, SyncLogAndEventSnapshots)
{
    Settings::SetBool(SettingIndex::IsCheckSumLoggingOn, true);
    Settings::SetBool(SettingIndex::SaveCheckSumSnapShotsOnSave, true);
    Settings::SetInt(SettingIndex::SaveCheckSumSnapShotsInGameTickFrequency, 10);
    m_CheckSums.OpenSyncLog();
    ASSERT_TRUE(m_CheckSums.IsSyncLogOpen());
    g_TimeSystem.SetGameTime(50, 0.5);
    // Not forced at tick 50, so the partial galaxy counts: 1000 + 3 = 1003. The forced call at
    // tick 51 gives 1000 + 20 = 1020.
    m_CheckSums.CacheCheckSum(nullptr, false);
    m_CheckSums.LogTick(nullptr);
    m_CheckSums.SaveTickSnapshot(nullptr);
    g_TimeSystem.SetGameTime(51, 0.51);
    m_CheckSums.CacheCheckSum(nullptr, true);
    m_CheckSums.WriteToSyncLog(L"ToggleIsMultiPlayerPaused: GameTimeTick:51\n");
    // Writes nothing, as 51 is not a multiple of the frequency of 10 set above.
    m_CheckSums.SaveTickSnapshot(nullptr);
    m_CheckSums.SaveEventSnapshot(L"Recording", L"StartRecord", nullptr);
    m_CheckSums.Reset();

    // The byte order mark stands in a literal of its own because the C that follows is a hex digit
    // and would be read as part of the last escape.
    EXPECT_EQ(ReadText(CheckSumSystem::GetSnapshotPath(L"SyncLog-Player0")),
              "\xEF\xBB\xBF"
              "CheckSumCached: 1003. (WasForced=0)\r\n"
              "   50 - Tl=         -1 , Sp=         22 , Da=        333 , Od=       4444\r\n"
              "CheckSumCached: 1020. (WasForced=1)\r\n"
              "ToggleIsMultiPlayerPaused: GameTimeTick:51\r\n");
    EXPECT_EQ(CountSnapshots("SnapShot-50-Recording"), 1);
    EXPECT_EQ(CountSnapshots("SnapShot-51"), 0);
    // An event snapshot is named by its two labels without a tick, so the count for tick 51 above
    // stays 0 although this one was taken then.
    const std::string snapshot = ReadText(CheckSumSystem::GetSnapshotPath(L"SnapShot-Recording-StartRecord"));
    EXPECT_NE(snapshot.find("body 1\r\nTick:51\r\nCheckSum:1020\r\n"), std::string::npos) << snapshot;
}

} // namespace Yarv

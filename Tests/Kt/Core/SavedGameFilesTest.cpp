/*
 * Plays short games through the harness and checks the files they leave: which autosaves appear,
 * how saves are listed and read back, and what erasing removes. Both tests empty the folder they
 * inspect first, because they compare its whole contents and a leftover file would fail them. A
 * tick lasts a hundredth of a second, so tick counts fix the expected results.
 */
#include "Engine/Core/Settings.h"
#include "Engine/File/Directories.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Core/GameSaveSystem.h"
#include "Tests/Engine/File/DataTreeFixture.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

using Determinism::Harness;

// Returns file names with their extensions, sorted because directory iteration has no specified
// order and the callers compare with fixed lists.
std::vector<std::string> FilesIn(int directoryEntry)
{
    std::vector<std::string> names;
    const std::filesystem::path folder(Testing::ToNarrow(Directories::GetDirectoryPath(directoryEntry).GetText()));
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

void ClearFolder(int directoryEntry)
{
    const std::filesystem::path folder(Testing::ToNarrow(Directories::GetDirectoryPath(directoryEntry).GetText()));
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        std::filesystem::remove(entry.path());
    }
}

// Every period of the setting's seconds writes a new numbered autosave, but not at the game's
// first tick, and not at the first period a loaded game reaches.
TEST(SavedGameFilesTest, AutosaveWritesEachPeriodAndSkipsTheFirstAfterAStartOrALoad)
{
    Harness harness({});
    ClearFolder(Directories::AUTO_SAVE_SINGLE_PLAYER);
    Settings::SetBool(SettingIndex::IsAutoSaveOn, true);
    Settings::SetInt(SettingIndex::AutoSaveTickFrequency, 1);
    // Plays 350 ticks, or 3.5 seconds, and saves at tick 250. With a period of one second,
    // autosaves fall at 1, 2 and 3 seconds.
    harness.RunNewGame(350, 250, L"Middle");
    EXPECT_EQ(FilesIn(Directories::AUTO_SAVE_SINGLE_PLAYER),
              (std::vector<std::string>{"AutoSave-1.save", "AutoSave-1.stats", "AutoSave-2.save", "AutoSave-2.stats",
                                        "AutoSave-3.save", "AutoSave-3.stats"}));

    ClearFolder(Directories::AUTO_SAVE_SINGLE_PLAYER);
    // Resumes at 2.5 seconds and plays to tick 450. The period at 3 seconds is skipped and the one
    // at 4 writes, still numbered 4 although the folder was emptied.
    harness.ContinueSavedGame(L"Middle", 450);
    EXPECT_EQ(FilesIn(Directories::AUTO_SAVE_SINGLE_PLAYER),
              (std::vector<std::string>{"AutoSave-4.save", "AutoSave-4.stats"}));
}

// Saves are listed newest first, and erasing one takes its statistics with it.
TEST(SavedGameFilesTest, SavesAreListedNewestFirstAndErasedWithTheirStatistics)
{
    Harness harness({});
    ClearFolder(Directories::SAVE_SINGLE_PLAYER);
    harness.RunNewGame(30, 10, L"Older");
    harness.RunNewGame(30, 20, L"Newer");
    const std::filesystem::path folder(
        Testing::ToNarrow(Directories::GetDirectoryPath(Directories::SAVE_SINGLE_PLAYER).GetText()));
    // The two saves are written moments apart, so Older is set back an hour to make the order by
    // time certain.
    std::filesystem::last_write_time(folder / "Older.save",
                                     std::filesystem::last_write_time(folder / "Newer.save") - std::chrono::hours(1));

    GameSaveSystem saves;
    DynamicVector<FileSystem::FileInfo, 1> list;
    saves.ListSavedGames(GameSaveType::SavedSinglePlayer, list);
    ASSERT_EQ(list.Size(), 2);
    EXPECT_STREQ(list[0].m_Name.GetText(), L"Newer");
    EXPECT_STREQ(list[1].m_Name.GetText(), L"Older");

    GameSaveInfo info;
    ASSERT_TRUE(saves.ReadSaveInfo(GameSaveType::SavedSinglePlayer, L"Newer", info));
    // Newer was saved at tick 20, hence 0.2 seconds.
    EXPECT_FLOAT_EQ(info.gameTime, 0.2f);
    EXPECT_EQ(info.playerCount, 2);

    EXPECT_TRUE(saves.EraseSave(GameSaveType::SavedSinglePlayer, L"Older"));
    EXPECT_EQ(FilesIn(Directories::SAVE_SINGLE_PLAYER), (std::vector<std::string>{"Newer.save", "Newer.stats"}));
    EXPECT_FALSE(saves.EraseSave(GameSaveType::SavedSinglePlayer, L"Older"));
    EXPECT_FALSE(saves.DoesSaveExist(GameSaveType::SavedSinglePlayer, L"Older"));
    EXPECT_TRUE(saves.DoesSaveExist(GameSaveType::SavedSinglePlayer, L"Newer"));
}

} // namespace
} // namespace Yarv

#include "Engine/File/Directories.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Core/GameSaveSystem.h"
#include "Tests/Engine/File/DataTreeFixture.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"
#include "Tests/Support/ReportRecorder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace Yarv
{
namespace
{

using Determinism::Harness;

std::string GetSavePath(const char* name)
{
    return Testing::ToNarrow(Directories::GetDirectoryPath(Directories::SAVE_SINGLE_PLAYER).GetText()) + "/" + name +
           ".save";
}

std::string ReadSaveFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void ReplaceFirst(const std::string& path, const std::string& from, const std::string& to)
{
    std::string text = ReadSaveFile(path);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text = text.substr(0, at) + to + text.substr(at + from.size());
    std::ofstream(path, std::ios::binary) << text;
}

TEST(SavedGameSystemTest, KindsNameTheirFoldersAndExtensions)
{
    struct Case
    {
        GameSaveType::Enum type;
        const wchar_t* name;
        const wchar_t* folder;
        const wchar_t* extension;
        bool isRecorded;
    };
    const Case cases[] = {
        {GameSaveType::SavedSinglePlayer, L"SavedSinglePlayer", L"Save-SinglePlayer", L".save", false},
        {GameSaveType::SavedMultiPlayer, L"SavedMultiPlayer", L"Save-MultiPlayer", L".save", false},
        {GameSaveType::AutoSavedSinglePlayer, L"AutoSavedSinglePlayer", L"AutoSave-SinglePlayer", L".save", false},
        {GameSaveType::AutoSavedMultiPlayer, L"AutoSavedMultiPlayer", L"AutoSave-MultiPlayer", L".save", false},
        {GameSaveType::RecordedSinglePlayer, L"RecordedSinglePlayer", L"Record-SinglePlayer", L".record", true},
        {GameSaveType::RecordedMultiPlayer, L"RecordedMultiPlayer", L"Record-MultiPlayer", L".record", true},
        {GameSaveType::AutoRecordedSinglePlayer, L"AutoRecordedSinglePlayer", L"AutoRecord-SinglePlayer", L".record",
         true},
        {GameSaveType::AutoRecordedMultiPlayer, L"AutoRecordedMultiPlayer", L"AutoRecord-MultiPlayer", L".record",
         true},
    };
    GameSaveSystem saves;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Testing::ToNarrow(c.name));
        EXPECT_STREQ(GameSaveType::GetName(c.type), c.name);
        EXPECT_EQ(GameSaveType::FromName(c.name), c.type);
        EXPECT_EQ(GameSaveType::IsRecorded(c.type), c.isRecorded);
        const std::wstring path = saves.GetPath(c.type, L"Game", false).GetText();
        const std::wstring ending = std::wstring(c.folder) + L"/Game" + c.extension;
        ASSERT_GE(path.size(), ending.size());
        EXPECT_EQ(path.substr(path.size() - ending.size()), ending);
    }
    EXPECT_EQ(saves.GetSaveType(false), GameSaveType::SavedSinglePlayer);
    EXPECT_EQ(saves.GetRecordType(true), GameSaveType::AutoRecordedSinglePlayer);
}

// Names come from the user and from peers: only a bare name of 1 to 63 characters names a file.
TEST(SavedGameSystemTest, OnlyBareNamesOfUpTo63CharactersAreTaken)
{
    struct Case
    {
        std::wstring name;
        bool isTaken;
    };
    const Case cases[] = {
        {L"My game", true},
        {std::wstring(63, L'a'), true},
        {std::wstring(64, L'a'), false},
        {L"", false},
        {L"../Settings", false},
        {L"a/b", false},
        {L"a\\b", false},
        {L"C:game", false},
        {L"..", false},
        {L"tab\there", false},
    };
    GameSaveSystem saves;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Testing::ToNarrow(c.name.c_str()));
        EXPECT_EQ(GameSaveSystem::IsValidSaveName(c.name.c_str()), c.isTaken);
        EXPECT_EQ(saves.GetPath(GameSaveType::SavedSinglePlayer, c.name.c_str(), true).IsEmpty(), !c.isTaken);
    }
}

// Stops the process in the middle of writing a save's body, as a crash or a kill would: the body
// written once the game runs, not the record's start that every game writes at tick 0.
class StopInTheMiddle : public GameSaveSystem::Environment
{
public:
    GameEventSystem* GetGameEventSystem() const override
    {
        if (g_TimeSystem.GetTick() > 0)
        {
            _exit(3);
        }
        return nullptr;
    }
};

// A save is written beside the old one and takes its place only when whole: a writer stopped in
// the middle, or a disk that fills up, leaves the previous save loadable, and a failed save says so.
TEST(SavedGameSystemTest, InterruptedOrFailedSaveLeavesThePreviousOneLoadable)
{
    Harness harness({});
    harness.RunNewGame(100, 50, L"Base");
    const std::string path = GetSavePath("Base");
    const std::string before = ReadSaveFile(path);
    ASSERT_FALSE(before.empty());

    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0)
    {
        StopInTheMiddle stop;
        harness.SetSaveEnvironment(&stop);
        harness.RunNewGame(100, 80, L"Base");
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_EQ(ReadSaveFile(path), before);
    EXPECT_EQ(harness.ContinueSavedGame(L"Base", 60).size(), 10u);
    // The stopped writer's temporary file stays until the folder is written again.
    const auto countTemporaries = [&path]()
    {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
        {
            const std::string name = entry.path().filename().string();
            count += name.rfind(".Base.save.", 0) == 0 ? 1 : 0;
        }
        return count;
    };
    EXPECT_EQ(countTemporaries(), 1);
    harness.RunNewGame(20, 10, L"Other");
    EXPECT_EQ(countTemporaries(), 0);

    File::SetDiskSpaceForTesting(200);
    {
        Testing::ExpectedReports fullDisk;
        harness.RunNewGame(100, 80, L"Base");
        fullDisk.Get();
    }
    File::SetDiskSpaceForTesting(-1);
    EXPECT_EQ(ReadSaveFile(path), before);
    EXPECT_EQ(harness.ContinueSavedGame(L"Base", 60).size(), 10u);
}

// A save that names an entity definition the data does not hold, or claims more entities than it
// can hold, is refused as a whole.
TEST(SavedGameSystemTest, SaveWithUnknownDefinitionOrImpossibleCountIsRefused)
{
    Harness harness({});
    harness.RunNewGame(20, 10, L"Base");
    const std::string path = GetSavePath("Base");
    const std::string original = ReadSaveFile(path);

    ReplaceFirst(path, "entityDefName \"Star_Red\"", "entityDefName \"Star_Nowhere\"");
    {
        Testing::ExpectedReports reports;
        EXPECT_TRUE(harness.ContinueSavedGame(L"Base", 20).empty());
        // One box names the file and its first fault.
        const std::vector<std::wstring> messages = reports.GetExpressions();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find(L"Star_Nowhere"), std::wstring::npos);
    }

    std::ofstream(path, std::ios::binary) << original;
    const size_t countAt = original.find("entityCount ");
    ASSERT_NE(countAt, std::string::npos);
    const size_t countEnd = original.find_first_of("\r\n", countAt);
    ReplaceFirst(path, original.substr(countAt, countEnd - countAt), "entityCount 400000");
    {
        Testing::ExpectedReports reports;
        EXPECT_TRUE(harness.ContinueSavedGame(L"Base", 20).empty());
        const std::vector<std::wstring> messages = reports.GetExpressions();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find(L"Base.save' cannot be loaded: it is damaged"), std::wstring::npos);
    }

    std::ofstream(path, std::ios::binary) << original;
    EXPECT_EQ(harness.ContinueSavedGame(L"Base", 20).size(), 10u);
}

} // namespace
} // namespace Yarv

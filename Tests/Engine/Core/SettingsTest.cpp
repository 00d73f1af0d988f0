/*
 * Checks the settings from their defaults in memory to the text file and back: loading, saving,
 * change announcements, group resets, old and damaged files, and screenshot mode. Settings is one
 * shared, static store, so the fixture points it at a temporary folder and resets the values
 * around each test. Tests of loading follow one pattern: set up, change and save, shut down, put
 * the defaults back in memory, perhaps edit the file, then set up again. The reset in the middle
 * matters, because otherwise a value left in memory could pass for one read from the file.
 */
#include "Engine/Core/Settings.h"
#include "Engine/File/File.h"
#include "Engine/Platform/Os.h"
#include "Tests/Engine/Archive/ArchiveTestSupport.h"
#include "Tests/Engine/File/DataTreeFixture.h"
#include "Tests/Support/ReportRecorder.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace Yarv
{

namespace
{

// Keeps the indices in the order they were announced, repeats included, so that tests can check
// order and count as well as presence.
class RecordingSettingsCallback : public SettingsCallback
{
public:
    void OnSettingChanged(int index) override { indices.push_back(index); }
    std::vector<int> indices;
};

} // namespace

// The settings on a per-user folder of their own, with every value at its default before and
// after each test.
class SettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        wchar_t previous[1024];
        // Read before the override below replaces it, so that TearDown can put the same folder
        // back.
        Platform::GetLocalAppDataFolder(previous, 1024);
        m_PreviousUserFolder = previous;
        Platform::SetLocalAppDataFolderOverride(Testing::ToWide(m_Folder.GetPath()).c_str());
        Settings::SetDefaults(Settings::GROUP_ALL);
    }

    void TearDown() override
    {
        // Some tests end with the settings already shut down; the others are shut down here, while
        // the override still stands, so that anything written goes to the temporary folder.
        if (Settings::IsSetup())
        {
            Settings::Shutdown();
        }
        Settings::SetDefaults(Settings::GROUP_ALL);
        Platform::SetLocalAppDataFolderOverride(m_PreviousUserFolder.c_str());
    }

    // The path follows the folder override, so it is asked for anew at each use and not stored.
    static std::string GetFilePath() { return Testing::ToNarrow(Settings::GetFilePath()); }

    // The lines of the settings file, without the byte order mark and the line ends.
    static std::vector<std::string> ReadFileLines()
    {
        std::string text = Testing::ToText(Testing::ReadFileBytes(GetFilePath()));
        // The mark is three bytes in UTF-8. Left in place, it would make the first line differ
        // from "TXT".
        if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        {
            text = text.substr(3);
        }
        std::vector<std::string> lines;
        size_t start = 0;
        // Only text that ends in a line feed counts as a line: "TXT\r\nVersion 1202\r\n" gives two
        // lines, while a last piece without a line feed is dropped.
        for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start))
        {
            std::string line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r')
            {
                line.pop_back();
            }
            lines.push_back(line);
            start = end + 1;
        }
        return lines;
    }

    // Writes no byte order mark and ends each line with a bare line feed, so tests that use it
    // also need the settings reader to accept that form.
    static void WriteFileLines(const std::vector<std::string>& lines)
    {
        std::string text;
        for (const std::string& line : lines)
        {
            text += line + "\n";
        }
        Testing::WriteFileBytes(GetFilePath(), Testing::ToBytes(text));
    }

    // The file line of a setting, as the current values would write it.
    static std::string FindLine(const std::vector<std::string>& lines, int index)
    {
        // The space closes the key, so that a key which is the beginning of a longer one does not
        // match the longer one's line.
        const std::string prefix = Testing::ToNarrow(Settings::GetKeyName(index)) + " ";
        for (const std::string& line : lines)
        {
            if (line.compare(0, prefix.size(), prefix) == 0)
            {
                return line;
            }
        }
        // An index without a line gives an empty text, which then fails the comparison with the
        // expected line.
        return "";
    }

    // A member is destroyed only after TearDown has run, so the folder outlasts the shutdown
    // there.
    Testing::TemporaryFolder m_Folder;
    std::wstring m_PreviousUserFolder;
};

TEST_F(SettingsTest, NoFileGivesTheDefaultsAndWritesTheCurrentVersionInIndexOrder)
{
    ASSERT_FALSE(std::filesystem::exists(GetFilePath()));
    EXPECT_TRUE(Settings::Setup());
    EXPECT_EQ(GetFilePath(), m_Folder.GetPath() + "/Tavrel Games/Calvorin/Setting/ostrel.user.setting");

    const std::vector<std::string> lines = ReadFileLines();
    // Two header lines come first, so setting i stands in lines[2 + i]; Gamma, index 25, is in
    // lines[27].
    ASSERT_EQ(lines.size(), 2u + SettingIndex::COUNT);
    EXPECT_EQ(lines[0], "TXT");
    EXPECT_EQ(lines[1], "Version 1202");
    std::set<std::string> keys;
    for (int index = 0; index < SettingIndex::COUNT; ++index)
    {
        const std::string key = Testing::ToNarrow(Settings::GetKeyName(index));
        EXPECT_EQ(lines[2 + index].substr(0, key.size() + 1), key + " ") << index;
        keys.insert(key);
    }
    // A set drops duplicates, so the full size proves that no two settings share a key name.
    EXPECT_EQ(keys.size(), static_cast<size_t>(SettingIndex::COUNT));

    // These fix the written form as well as the values: texts in quotes, floats with six decimals,
    // bools as TRUE or FALSE. A backslash is written singly, so PrimaryPath stands in the file as
    // ".\" and its last backslash does not escape the closing quote.
    const struct
    {
        int index;
        const char* line;
    } DEFAULTS[] = {
        {0, "PlayerName \"NewPlayer\""},
        {1, "PlayerThemeIndex -1"},
        {4, "LastGameAddressConnectedTo \"\""},
        {8, "EnableUPnPPortForwarding TRUE"},
        {25, "Gamma 0.500000"},
        {30, "SoundUseHardware FALSE"},
        {34, "QelServerAddress \"qel.calvorin.net\""},
        {49, "Kt_CREATE_GALAXY_FOR_FRONTEND TRUE"},
        {55, "PrimaryPath \".\\\""},
        {56, "SecondaryPath \"..\\..\\DataSource\\\""},
        {66, "ExhaustTrailDetail 1.000000"},
        {88, "AreMouseButtonsSwapped FALSE"},
        {110, "IsWatchedFilesOn TRUE"},
        {115, "MaxAsteroidCount 10000"},
        {133, "ZoomSensitivity 0.400000"},
        {137, "LastSelectedIsBlackMarketEnabled TRUE"},
    };
    for (const auto& value : DEFAULTS)
    {
        EXPECT_EQ(lines[2 + value.index], value.line);
    }
    EXPECT_STREQ(Settings::GetString(SettingIndex::PlayerName), L"NewPlayer");
    EXPECT_EQ(Settings::GetInt(SettingIndex::GameHostPort), 6112);
    EXPECT_EQ(Settings::GetFloat(SettingIndex::SoundEffectVolume), 0.7f);
    EXPECT_TRUE(Settings::GetBool(SettingIndex::ShowErrors));
    EXPECT_TRUE(Settings::IsBool(SettingIndex::ShowErrors));
    EXPECT_FALSE(Settings::IsBool(SettingIndex::Gamma));
}

TEST_F(SettingsTest, GettersAskForTheSetUpAndTheType)
{
    Testing::ExpectedReports reports;
    // Reading before the setup is reported, but the caller still gets the default.
    EXPECT_EQ(Settings::GetInt(SettingIndex::GameHostPort), 6112);
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"isSetup"}));
    // LogOutput is an exception that may be read before the setup without a report. The count of 0
    // also shows that GetExpressions above took the earlier report away with it.
    EXPECT_TRUE(Settings::GetBool(SettingIndex::LogOutput));
    EXPECT_EQ(reports.GetCount(), 0);

    Settings::Setup();
    Settings::GetFloat(SettingIndex::GameHostPort);
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"m_DataType == DataType::FLOAT"}));
    // COUNT is one past the last index: the name comes back null, with a report.
    EXPECT_EQ(Settings::GetKeyName(SettingIndex::COUNT), nullptr);
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"false"}));
}

TEST_F(SettingsTest, NewCallbackHearsOfEverySettingAtOnce)
{
    Settings::Setup();
    RecordingSettingsCallback callback;
    // Registering calls back on the spot, once for each index from 0 to COUNT - 1 in rising order,
    // before anything has changed.
    Settings::AddCallback(&callback);
    std::vector<int> expected;
    for (int index = 0; index < SettingIndex::COUNT; ++index)
    {
        expected.push_back(index);
    }
    EXPECT_EQ(callback.indices, expected);

    Settings::RemoveCallback(&callback);
    callback.indices.clear();
    Settings::SetInt(SettingIndex::GameHostPort, 7000);
    EXPECT_TRUE(callback.indices.empty());
    // Removing one that is not registered does nothing.
    Settings::RemoveCallback(&callback);
}

TEST_F(SettingsTest, SettersAnnounceOnlyChangesButTextsAlways)
{
    Settings::Setup();
    RecordingSettingsCallback callback;
    Settings::AddCallback(&callback);

    // The rows run in order and build on each other. ShowNames goes from false to true and is
    // toggled back to false, so the last row sets a 0 that differs from the value held only in its
    // type, and that alone is announced once.
    const struct
    {
        const char* action;
        void (*apply)();
        int announced;
    } CASES[] = {
        {"same bool", [] { Settings::SetBool(SettingIndex::ShowNames, false); }, 0},
        {"other bool", [] { Settings::SetBool(SettingIndex::ShowNames, true); }, 1},
        {"toggle", [] { Settings::ToggleBool(SettingIndex::ShowNames); }, 1},
        {"same int", [] { Settings::SetInt(SettingIndex::GameHostPort, 6112); }, 0},
        {"other int", [] { Settings::SetInt(SettingIndex::GameHostPort, 7000); }, 1},
        {"same float", [] { Settings::SetFloat(SettingIndex::Gamma, 0.5f); }, 0},
        {"other float", [] { Settings::SetFloat(SettingIndex::Gamma, 0.50001f); }, 1},
        {"same text", [] { Settings::SetString(SettingIndex::PlayerName, L"NewPlayer"); }, 1},
        {"other type", [] { Settings::SetInt(SettingIndex::ShowNames, 0); }, 1},
    };
    for (const auto& testCase : CASES)
    {
        callback.indices.clear();
        testCase.apply();
        EXPECT_EQ(static_cast<int>(callback.indices.size()), testCase.announced) << testCase.action;
    }
    // SetInt has turned the setting into an int; the type follows the last setter and is not fixed
    // by the index.
    EXPECT_FALSE(Settings::IsBool(SettingIndex::ShowNames));
    EXPECT_EQ(Settings::GetInt(SettingIndex::GameHostPort), 7000);
    EXPECT_EQ(Settings::GetFloat(SettingIndex::Gamma), 0.50001f);

    // An overlong text is a broken invariant: cut to 255 characters.
    {
        Testing::ExpectedReports reports;
        // One call raises two reports: the length check, since 300 is not below the buffer size,
        // and then the failed copy.
        Settings::SetString(SettingIndex::PlayerName, std::wstring(300, L'x').c_str());
        EXPECT_EQ(reports.GetExpressions(),
                  (std::vector<std::wstring>{L"GetLength( source ) < destination.m_BufferSize", L"! FAILED( hr )"}));
    }
    EXPECT_EQ(String::GetLength(Settings::GetString(SettingIndex::PlayerName)), Settings::MAX_TEXT_LENGTH);

    // Defaults bring every changed value back, announcing those and every text.
    callback.indices.clear();
    Settings::SetDefaults(Settings::GROUP_ALL);
    // The defaults bring back the type too, undoing the SetInt above.
    EXPECT_TRUE(Settings::IsBool(SettingIndex::ShowNames));
    // GameHostPort returns from 7000 to 6112 and is announced once. LastGameAddressConnectedTo
    // never changed but is a text, so it is announced as well; VideoRefreshRate is neither changed
    // nor a text and stays silent.
    EXPECT_EQ(std::count(callback.indices.begin(), callback.indices.end(), SettingIndex::GameHostPort), 1);
    EXPECT_EQ(std::count(callback.indices.begin(), callback.indices.end(), SettingIndex::LastGameAddressConnectedTo),
              1);
    EXPECT_EQ(std::count(callback.indices.begin(), callback.indices.end(), SettingIndex::VideoRefreshRate), 0);
    Settings::RemoveCallback(&callback);
}

TEST_F(SettingsTest, GroupDefaultsResetTheirOwnColumnOnly)
{
    Settings::Setup();
    // The order must match isDefault below, as both are read with the same index.
    const int CHANGED[] = {SettingIndex::PlayerName, SettingIndex::Gamma, SettingIndex::SoundMusicVolume,
                           SettingIndex::ShowAsteroids, SettingIndex::ShowNames};
    const struct
    {
        Settings::SettingGroup group;
        int reset; // the one of CHANGED that comes back, -1 for all of them
    } CASES[] = {
        {Settings::GROUP_VIDEO, SettingIndex::Gamma},
        {Settings::GROUP_SOUND, SettingIndex::SoundMusicVolume},
        {Settings::GROUP_EFFECTS, SettingIndex::ShowAsteroids},
        {Settings::GROUP_USER_INTERFACE, SettingIndex::ShowNames},
        {Settings::GROUP_ALL, -1},
    };
    // All five values are moved off their defaults again in each round, because the round before
    // has reset at least one of them.
    for (const auto& testCase : CASES)
    {
        Settings::SetString(SettingIndex::PlayerName, L"Changed");
        Settings::SetFloat(SettingIndex::Gamma, 0.9f);
        Settings::SetFloat(SettingIndex::SoundMusicVolume, 0.9f);
        Settings::SetBool(SettingIndex::ShowAsteroids, false);
        Settings::SetBool(SettingIndex::ShowNames, true);
        Settings::SetDefaults(testCase.group);
        const bool isDefault[] = {
            String::IsEqual(Settings::GetString(SettingIndex::PlayerName), L"NewPlayer"),
            Settings::GetFloat(SettingIndex::Gamma) == 0.5f,
            Settings::GetFloat(SettingIndex::SoundMusicVolume) == 0.3f,
            Settings::GetBool(SettingIndex::ShowAsteroids),
            !Settings::GetBool(SettingIndex::ShowNames),
        };
        for (int i = 0; i < 5; ++i)
        {
            // For GROUP_VIDEO the expected row is false, true, false, false, false: Gamma alone
            // returns. PlayerName belongs to none of the four single groups and comes back only
            // with GROUP_ALL.
            EXPECT_EQ(isDefault[i], testCase.reset == -1 || testCase.reset == CHANGED[i])
                << "group " << testCase.group << ", setting " << CHANGED[i];
        }
    }
}

TEST_F(SettingsTest, CurrentFileKeepsEveryValue)
{
    Settings::Setup();
    Settings::SetString(SettingIndex::PlayerName, L"Ilsa Varn");
    Settings::SetInt(SettingIndex::GameHostPort, 7001);
    Settings::SetFloat(SettingIndex::ZoomSensitivity, 0.25f);
    Settings::SetBool(SettingIndex::ShowIntroMovies, false);
    Settings::SetBool(SettingIndex::LastSelectedUseQuickStart, true);
    EXPECT_TRUE(Settings::Save());
    Settings::Shutdown();
    // The values in memory are now the defaults, so those checked below can come only from the
    // file.
    Settings::SetDefaults(Settings::GROUP_ALL);

    RecordingSettingsCallback callback;
    // Registered before the setup on purpose: registering announces each setting once, which is
    // the 1 in the "2 + 1" below, and the setup's two passes add the 2.
    Settings::AddCallback(&callback);
    Settings::Setup();
    EXPECT_STREQ(Settings::GetString(SettingIndex::PlayerName), L"Ilsa Varn");
    EXPECT_EQ(Settings::GetInt(SettingIndex::GameHostPort), 7001);
    EXPECT_EQ(Settings::GetFloat(SettingIndex::ZoomSensitivity), 0.25f);
    EXPECT_FALSE(Settings::GetBool(SettingIndex::ShowIntroMovies));
    EXPECT_TRUE(Settings::GetBool(SettingIndex::LastSelectedUseQuickStart));
    // Every value read from the file is announced, changed or not, in both passes.
    EXPECT_EQ(std::count(callback.indices.begin(), callback.indices.end(), SettingIndex::VideoRefreshRate), 2 + 1);
    Settings::RemoveCallback(&callback);
}

TEST_F(SettingsTest, EarlierReleasesKeepOnlyTheAccountFields)
{
    // The versions stand on both sides of two limits. The account is kept at 1184 but not at 1183,
    // and the quick start line is there at 1192 but not at 1191.
    const struct
    {
        int version;
        bool hasQuickStart;
        bool keepsAccount;
    } CASES[] = {
        {1201, true, true},  {1192, true, true},   {1191, false, true},
        {1184, false, true}, {1183, false, false}, {1000, true, false},
    };
    for (const auto& testCase : CASES)
    {
        SCOPED_TRACE(testCase.version);
        // A file of that release, with values of its own.
        Settings::Setup();
        // The file of the previous round is still there and has just been loaded, so each round
        // sets its values anew.
        Settings::SetString(SettingIndex::PlayerName, L"Old Name");
        Settings::SetInt(SettingIndex::GameHostPort, 7777);
        Settings::SetBool(SettingIndex::QelIsAccountNameSaved, true);
        Settings::SetString(SettingIndex::QelAccountName, L"Pilot");
        Settings::Save();
        Settings::Shutdown();
        Settings::SetDefaults(Settings::GROUP_ALL);
        std::vector<std::string> lines = ReadFileLines();
        // Only the version number makes the file old; apart from a quick start line taken out
        // below, its lines are those the current release writes.
        lines[1] = "Version " + std::to_string(testCase.version);
        if (!testCase.hasQuickStart)
        {
            lines.erase(lines.begin() + 2 + SettingIndex::LastSelectedUseQuickStart);
        }
        WriteFileLines(lines);

        // Loads the old file and writes it anew at once in the current version, which is why the
        // file can be read again below without a Save.
        Settings::Setup();
        EXPECT_STREQ(Settings::GetString(SettingIndex::PlayerName), L"NewPlayer");
        EXPECT_EQ(Settings::GetInt(SettingIndex::GameHostPort), 6112);
        EXPECT_EQ(Settings::GetBool(SettingIndex::QelIsAccountNameSaved), testCase.keepsAccount);
        EXPECT_STREQ(Settings::GetString(SettingIndex::QelAccountName), testCase.keepsAccount ? L"Pilot" : L"");

        const std::vector<std::string> rewritten = ReadFileLines();
        ASSERT_EQ(rewritten.size(), 2u + SettingIndex::COUNT);
        EXPECT_EQ(rewritten[1], "Version 1202");
        EXPECT_EQ(FindLine(rewritten, SettingIndex::PlayerName), "PlayerName \"NewPlayer\"");
        EXPECT_EQ(FindLine(rewritten, SettingIndex::QelAccountName),
                  testCase.keepsAccount ? "QelAccountName \"Pilot\"" : "QelAccountName \"\"");
        Settings::Shutdown();
        Settings::SetDefaults(Settings::GROUP_ALL);
    }
}

TEST_F(SettingsTest, DamagedLinesKeepTheDefaultAndItsType)
{
    Settings::Setup();
    // Setting up and shutting down leaves a complete file of defaults to damage.
    Settings::Shutdown();
    std::vector<std::string> lines = ReadFileLines();
    lines[2 + SettingIndex::GameHostPort] = "GameHostPort \"not a number\"";
    // Erasing moves the later lines up by one, so it has to come after the line that is replaced
    // by its index.
    lines.erase(lines.begin() + 2 + SettingIndex::Gamma);
    WriteFileLines(lines);

    Testing::ExpectedReports reports;
    Settings::Setup();
    // The player's own file: one report for the whole file, naming it.
    const std::vector<std::wstring> texts = reports.GetExpressions();
    // The unreadable number and the missing line together make one report, which counts them as 2
    // values.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find(L"The file '" + Testing::ToWide(GetFilePath()) +
                            L"' was damaged and is written anew from the values in use"),
              std::wstring::npos)
        << Testing::ToNarrow(texts[0].c_str());
    EXPECT_NE(texts[0].find(L"(2 values could not be read)"), std::wstring::npos)
        << Testing::ToNarrow(texts[0].c_str());
    EXPECT_EQ(Settings::GetInt(SettingIndex::GameHostPort), 6112);
    EXPECT_EQ(Settings::GetFloat(SettingIndex::Gamma), 0.5f);
    // The lines of these two were whole; a bad line and a missing one must not upset how the
    // others are read.
    EXPECT_EQ(Settings::GetInt(SettingIndex::GameBroadcastPort), 6000);
    EXPECT_EQ(Settings::GetFloat(SettingIndex::SoundMusicVolume), 0.3f);
    EXPECT_EQ(reports.GetCount(), 0);

    // Written anew whole, with the defaults where the lines were bad: the next start says nothing.
    const std::vector<std::string> rewritten = ReadFileLines();
    // One more than the edited list, because the missing Gamma line is back.
    ASSERT_EQ(rewritten.size(), lines.size() + 1);
    // rfind with position 0 tests only the start of the line, so a result of 0 means that the line
    // begins with this text.
    EXPECT_EQ(rewritten[2 + SettingIndex::GameHostPort].rfind("GameHostPort 6112", 0), 0u);
    EXPECT_EQ(rewritten[2 + SettingIndex::Gamma].rfind("Gamma 0.5", 0), 0u);
    Settings::Shutdown();
    Settings::Setup();
    EXPECT_EQ(reports.GetCount(), 0);
}

TEST_F(SettingsTest, SaveThatCannotWriteIsReported)
{
    Settings::Setup();
    testing::internal::CaptureStderr();
    EXPECT_TRUE(Settings::Save());
    // Fetching the text also ends the capture, so the second Save below needs a capture of its
    // own.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Settings Saved: " + GetFilePath()), std::string::npos);

    // A folder where the file should be: nothing can be written there.
    std::filesystem::remove(GetFilePath());
    std::filesystem::create_directory(GetFilePath());
    Testing::ExpectedReports reports;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Settings::Save());
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_EQ(output.find("Settings Saved"), std::string::npos) << output;
    EXPECT_NE(output.find("Settings could not be saved: " + GetFilePath()), std::string::npos) << output;
    EXPECT_EQ(reports.GetExpressions(),
              (std::vector<std::wstring>{L"Failed to Open File: '" + Testing::ToWide(GetFilePath()) + L"'\r\n"}));
}

// A disk that fills up while the file is written: the save is reported as failed with the system's
// reason, never as saved, and the previous file stays byte for byte.
TEST_F(SettingsTest, SaveOnAFullDiskKeepsThePreviousFile)
{
    Settings::Setup();
    Settings::SetString(SettingIndex::PlayerName, L"Before");
    EXPECT_TRUE(Settings::Save());
    const Testing::Bytes before = Testing::ReadFileBytes(GetFilePath());

    Settings::SetString(SettingIndex::PlayerName, L"After");
    // The file has a line for each of more than 130 settings, so 200 bytes run out part way
    // through the write and not before it starts.
    File::SetDiskSpaceForTesting(200);
    Testing::ExpectedReports reports;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Settings::Save());
    const std::string output = testing::internal::GetCapturedStderr();
    // -1 lifts the limit again, so that the later shutdown and setup do not run against a full
    // disk.
    File::SetDiskSpaceForTesting(-1);
    EXPECT_EQ(output.find("Settings Saved"), std::string::npos) << output;
    EXPECT_NE(output.find("Settings could not be saved: " + GetFilePath() + " (No space left on device)"),
              std::string::npos)
        << output;
    EXPECT_EQ(reports.GetCount(), 1);
    EXPECT_EQ(Testing::ReadFileBytes(GetFilePath()), before);
    // Counts the entries in the folder: one means that the failed save left no partial file beside
    // the settings file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(std::filesystem::path(GetFilePath()).parent_path()),
                            std::filesystem::directory_iterator()),
              1);

    // The next start reads the previous file whole.
    Settings::Shutdown();
    // With "After" gone from memory and "NewPlayer" the default, "Before" can come only from the
    // file. It also means that the shutdown must not have written the unsaved name.
    Settings::SetDefaults(Settings::GROUP_ALL);
    Settings::Setup();
    EXPECT_STREQ(Settings::GetString(SettingIndex::PlayerName), L"Before");
}

// A FIFO in place of the file is neither read (the open would wait for a writer) nor replaced: one
// report names it, and the defaults stand.
TEST_F(SettingsTest, FileThatIsNoRegularFileIsReportedOnceAndLeftAlone)
{
    // Setup has not run yet, so the folder that is to hold the FIFO does not exist.
    std::filesystem::create_directories(std::filesystem::path(GetFilePath()).parent_path());
    ASSERT_EQ(mkfifo(GetFilePath().c_str(), 0600), 0);
    Testing::ExpectedReports reports;
    Settings::Setup();
    const std::vector<std::wstring> texts = reports.GetExpressions();
    ASSERT_EQ(texts.size(), 1u);
    // A position of 0 requires the report to begin with this text; find alone would accept it
    // anywhere.
    EXPECT_EQ(texts[0].find(L"The file '" + Testing::ToWide(GetFilePath()) + L"' is not a regular file"), 0u)
        << Testing::ToNarrow(texts[0].c_str());
    EXPECT_STREQ(Settings::GetString(SettingIndex::PlayerName), L"NewPlayer");
    EXPECT_TRUE(std::filesystem::is_fifo(GetFilePath()));
}

// A file cut short anywhere is one report at most, and every value it still holds is kept.
TEST_F(SettingsTest, FileCutShortIsOneReport)
{
    Settings::Setup();
    Settings::SetString(SettingIndex::PlayerName, L"Kept");
    Settings::Save();
    Settings::Shutdown();
    Settings::SetDefaults(Settings::GROUP_ALL);
    const Testing::Bytes whole = Testing::ReadFileBytes(GetFilePath());
    // The cuts fall at different places: an empty file, inside the first line, inside the version
    // line, among the settings, half way, and inside the last line.
    for (const size_t length : {size_t{0}, size_t{2}, size_t{9}, size_t{200}, whole.size() / 2, whole.size() - 3})
    {
        SCOPED_TRACE(length);
        // Each round cuts the saved original and not the file on disk, which the setup of the
        // round before may have written anew.
        Testing::WriteFileBytes(GetFilePath(), Testing::Bytes(whole.begin(), whole.begin() + length));
        Testing::ExpectedReports reports;
        Settings::Setup();
        EXPECT_LE(reports.GetCount(), 1);
        // PlayerName is setting 0 and so the third line, which is complete long before byte 400.
        if (length > 400)
        {
            EXPECT_STREQ(Settings::GetString(SettingIndex::PlayerName), L"Kept");
        }
        Settings::Shutdown();
        Settings::SetDefaults(Settings::GROUP_ALL);
    }
}

TEST_F(SettingsTest, ScreenShotModeHidesTheDisplayValuesAndBringsThemBack)
{
    // Listed in the order in which the mode hides them, since the announcements are compared with
    // this list as a whole.
    const int HIDDEN[] = {SettingIndex::ShowTacticalGrid,
                          SettingIndex::ShowInfoCards,
                          SettingIndex::ShowConnections,
                          SettingIndex::ShowGravWell,
                          SettingIndex::ShowCargoShipMainViewIcons,
                          SettingIndex::ShowMainViewIcons,
                          SettingIndex::ShowMeshPlayerOwnerIconAlways,
                          SettingIndex::ShowNames};
    Settings::Setup();
    for (const int index : HIDDEN)
    {
        // Only a changed value is announced, so each must be on before the mode can be seen to
        // switch it off.
        Settings::SetBool(index, true);
    }
    RecordingSettingsCallback callback;
    Settings::AddCallback(&callback);

    // Registering has just announced all the settings, which would spoil the comparison below.
    callback.indices.clear();
    Settings::ToggleScreenShotMode();
    EXPECT_TRUE(Settings::IsScreenShotModeOn());
    EXPECT_EQ(callback.indices, std::vector<int>(std::begin(HIDDEN), std::end(HIDDEN)));
    for (const int index : HIDDEN)
    {
        EXPECT_FALSE(Settings::GetBool(index)) << index;
    }

    callback.indices.clear();
    Settings::ToggleScreenShotMode();
    EXPECT_FALSE(Settings::IsScreenShotModeOn());
    // The way back has an order of its own: ShowCargoShipMainViewIcons is hidden fifth but
    // restored last.
    EXPECT_EQ(callback.indices,
              (std::vector<int>{SettingIndex::ShowTacticalGrid, SettingIndex::ShowInfoCards,
                                SettingIndex::ShowConnections, SettingIndex::ShowGravWell,
                                SettingIndex::ShowMainViewIcons, SettingIndex::ShowMeshPlayerOwnerIconAlways,
                                SettingIndex::ShowNames, SettingIndex::ShowCargoShipMainViewIcons}));
    for (const int index : HIDDEN)
    {
        EXPECT_TRUE(Settings::GetBool(index)) << index;
    }
    Settings::RemoveCallback(&callback);

    // Resetting the interface leaves the mode without bringing anything back.
    Settings::ToggleScreenShotMode();
    Settings::SetDefaults(Settings::GROUP_USER_INTERFACE);
    EXPECT_FALSE(Settings::IsScreenShotModeOn());
    // ShowNames was true before it was hidden, so false here is the default and shows that the
    // remembered value was dropped.
    EXPECT_FALSE(Settings::GetBool(SettingIndex::ShowNames));

    // Ending the program in the mode saves the values the player had, not the hidden ones.
    Settings::SetBool(SettingIndex::ShowNames, true);
    Settings::ToggleScreenShotMode();
    Settings::Shutdown();
    EXPECT_FALSE(Settings::IsScreenShotModeOn());
    // ShowNames was false in memory when Shutdown was called, so TRUE in the file means that the
    // mode was undone before the values were written.
    EXPECT_EQ(FindLine(ReadFileLines(), SettingIndex::ShowNames), "ShowNames TRUE");
}

TEST_F(SettingsTest, ShutDownWithACallbackStillRegisteredIsReported)
{
    Settings::Setup();
    RecordingSettingsCallback callback;
    Settings::AddCallback(&callback);
    {
        Testing::ExpectedReports reports;
        Settings::Shutdown();
        EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"callbacks.Size() == 0"}));
    }
    // The callback lives only as long as this test body, while the SetDefaults in TearDown
    // announces every text to whatever is still registered. Left in the list, it would be called
    // after its end.
    Settings::RemoveCallback(&callback);
}

} // namespace Yarv

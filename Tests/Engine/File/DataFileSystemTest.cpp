/*
 * Builds scratch trees of mods, installation folders and a development tree, and checks which copy
 * of a file the data search path finds and how the mod list behaves. Most tests write files first,
 * then call SetupSearchPath, which clears the path and reads the settings, the mods folder and the
 * enabled-mods list anew. Edits to the mod list act on the live search path without another setup.
 * The search path belongs to the shared core object, so the fixture's TearDown clears it between
 * tests.
 */
#include "Engine/File/DataFileSystem.h"
#include "Tests/Engine/File/DataTreeFixture.h"

#include <gtest/gtest.h>

namespace Yarv
{

class DataFileSystemTest : public Testing::DataTreeTest
{
protected:
    // The mods folder with the enabled-mods file holding the given body after its header.
    void WriteEnabledMods(const std::string& body) const
    {
        // The stream truncates the file, so a second call replaces the whole list. The tests call
        // SetupSearchPath afterwards to have it read.
        WriteFile("user/Tavrel Games/Calvorin/Mods-Ostrel v1.01/EnabledMods.txt", "TXT\nVersion 0\n" + body);
    }

    // Read by index, so the result keeps the search order and any duplicates.
    std::vector<std::string> GetEnabledMods() const
    {
        std::vector<std::string> names;
        for (int i = 0; i < GetDataFileSystem().GetEnabledModCount(); ++i)
        {
            names.push_back(Testing::ToNarrow(GetDataFileSystem().GetEnabledModName(i)));
        }
        return names;
    }
};

TEST_F(DataFileSystemTest, RootsAreSearchedInOrderAndTheFirstWins)
{
    const char* const MODS = "user/Tavrel Games/Calvorin/Mods-Ostrel v1.01/";
    WriteFile(std::string(MODS) + "A/GameInfo/both.txt", "a");
    WriteFile(std::string(MODS) + "B/GameInfo/both.txt", "b");
    WriteFile(std::string(MODS) + "B/GameInfo/onlyB.txt", "b");
    WriteFile("install/Ostrel/GameInfo/ostrel.txt", "o");
    WriteFile("install/Helvath/GameInfo/ostrel.txt", "h");
    WriteFile("install/Helvath/GameInfo/helvath.txt", "h");
    WriteFile("install/GameInfo/helvath.txt", "i");
    WriteFile("install/GameInfo/install.txt", "i");
    WriteFile("install/GameInfo/both.txt", "i");
    WriteFile("dev/DataSource/GameInfo/install.txt", "d");
    WriteFile("dev/DataSource/GameInfo/Sub/Deep/deep.txt", "d");
    // This file exists and still must not be found: a folder whose name begins with a dot is not
    // entered.
    WriteFile("dev/DataSource/GameInfo/Sub/.hidden/hidden.txt", "d");
    WriteEnabledMods("enabledModNameCount 2\nenabledModName \"A\"\nenabledModName \"B\"\n");
    SetupSearchPath();

    // Only folders count as mods; EnabledMods.txt lies beside A and B and adds nothing.
    EXPECT_EQ(GetDataFileSystem().GetAvailableModCount(), 2);
    EXPECT_EQ(GetEnabledMods(), (std::vector<std::string>{"A", "B"}));

    const struct
    {
        const wchar_t* fileName;
        const char* expected;
    } CASES[] = {
        {L"both.txt", "user/Tavrel Games/Calvorin/Mods-Ostrel v1.01/A/GameInfo/both.txt"},
        {L"onlyB.txt", "user/Tavrel Games/Calvorin/Mods-Ostrel v1.01/B/GameInfo/onlyB.txt"},
        {L"ostrel.txt", "install/Ostrel/GameInfo/ostrel.txt"},
        {L"helvath.txt", "install/Helvath/GameInfo/helvath.txt"},
        {L"install.txt", "install/GameInfo/install.txt"},
        // Only the development tree is searched below the data folder itself.
        {L"deep.txt", "dev/DataSource/GameInfo/Sub/Deep/deep.txt"},
        {L"hidden.txt", ""},
        {L"missing.txt", ""},
    };
    for (const auto& testCase : CASES)
    {
        // The name is streamed so that a failing row can be told from the others.
        EXPECT_EQ(Find(L"GameInfo", testCase.fileName), testCase.expected) << Testing::ToNarrow(testCase.fileName);
    }
}

TEST_F(DataFileSystemTest, MovingModsChangesWhichCopyIsFound)
{
    const char* const MODS = "user/Tavrel Games/Calvorin/Mods-Ostrel v1.01/";
    WriteFile(std::string(MODS) + "A/Mesh/ship.mesh", "a");
    WriteFile(std::string(MODS) + "B/Mesh/ship.mesh", "b");
    SetupSearchPath();
    DataFileSystem& data = GetDataFileSystem();
    // No enabled-mods file was written, so both mods are available but neither is enabled.
    EXPECT_EQ(GetEnabledMods(), std::vector<std::string>{});

    data.EnableMod(L"A");
    data.EnableMod(L"B");
    EXPECT_TRUE(data.IsModListChanged());
    // EnableMod appends, so A keeps the first place and its copy wins.
    EXPECT_EQ(Find(L"Mesh", L"ship.mesh"), std::string(MODS) + "A/Mesh/ship.mesh");

    // The argument is a place in the enabled list, not a name: moving place 0 down turns A, B into
    // B, A.
    data.MoveModDown(0);
    EXPECT_EQ(GetEnabledMods(), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(Find(L"Mesh", L"ship.mesh"), std::string(MODS) + "B/Mesh/ship.mesh");

    data.MoveModUp(1);
    EXPECT_EQ(GetEnabledMods(), (std::vector<std::string>{"A", "B"}));

    // Moves past either end change nothing in the list but still count as an edit.
    data.ApplyModChanges();
    // Applying lowers the changed flag and leaves a restart pending, so the flag seen after the
    // next two moves can only come from them.
    EXPECT_TRUE(data.IsRestartPending());
    EXPECT_FALSE(data.IsModListChanged());
    data.MoveModUp(0);
    data.MoveModDown(1);
    EXPECT_EQ(GetEnabledMods(), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(data.IsModListChanged());

    // A name enabled twice is listed twice; disabling removes the first only.
    data.EnableMod(L"A");
    EXPECT_EQ(GetEnabledMods(), (std::vector<std::string>{"A", "B", "A"}));
    data.DisableMod(L"A");
    EXPECT_EQ(GetEnabledMods(), (std::vector<std::string>{"B", "A"}));
    // C is not in the list, so there is nothing to remove and the order stays.
    data.DisableMod(L"C");
    EXPECT_EQ(GetEnabledMods(), (std::vector<std::string>{"B", "A"}));
    EXPECT_TRUE(data.IsModEnabled(L"B"));
    // Unlike the file lookup, this comparison minds the case of a mod's name.
    EXPECT_FALSE(data.IsModEnabled(L"b"));

    // The list survives in the enabled-mods file.
    data.SaveEnabledMods();
    // Setup starts from a cleared path, so the order B, A has to come from the file just saved.
    SetupSearchPath();
    EXPECT_EQ(GetEnabledMods(), (std::vector<std::string>{"B", "A"}));
}

// The expected paths carry the spelling on disk, not the one asked for.
TEST_F(DataFileSystemTest, NamesAreFoundWhateverTheirCase)
{
    WriteFile("user/Tavrel Games/Calvorin/Mods-Ostrel v1.01/Big Mod/GameInfo/Ship.Def", "m");
    WriteFile("install/Helvath/Window/Layouts/MainMenu.Window", "i");
    WriteFile("dev/DataSource/Sound/Effects/Laser.WAV", "d");
    // The list says "big mod" while the folder is "Big Mod", so the match must ignore case for mod
    // folders too.
    WriteEnabledMods("enabledModNameCount 1\nenabledModName \"big mod\"\n");
    SetupSearchPath();

    EXPECT_EQ(Find(L"gameinfo", L"ship.def"), "user/Tavrel Games/Calvorin/Mods-Ostrel v1.01/Big Mod/GameInfo/Ship.Def");
    // A file name may hold a folder part; case is ignored in the data folder, in that part and in
    // the name itself.
    EXPECT_EQ(Find(L"WINDOW", L"layouts/mainmenu.window"), "install/Helvath/Window/Layouts/MainMenu.Window");
    EXPECT_EQ(Find(L"sound", L"laser.wav"), "dev/DataSource/Sound/Effects/Laser.WAV");
    // A folder is not a file, whatever its case.
    EXPECT_EQ(Find(L"Window", L"layouts"), "");
}

TEST_F(DataFileSystemTest, NamesNeverClimbOutOfTheirFolder)
{
    WriteFile("install/secret.txt", "s");
    WriteFile("install/GameInfo/inside.txt", "i");
    SetupSearchPath();
    EXPECT_EQ(Find(L"GameInfo", L"inside.txt"), "install/GameInfo/inside.txt");
    // The file does exist one folder up, so an empty result means the step up was refused, not
    // that nothing was there.
    EXPECT_EQ(Find(L"GameInfo", L"../secret.txt"), "");
    // The data folder argument is held to the same rule as the file name.
    EXPECT_EQ(Find(L"GameInfo/..", L"secret.txt"), "");
    // A single dot stays in the folder, so it is accepted, and the path returned no longer
    // contains it.
    EXPECT_EQ(Find(L"GameInfo", L"./inside.txt"), "install/GameInfo/inside.txt");
}

TEST_F(DataFileSystemTest, MissingFileIsReportedOnlyWhenAsked)
{
    SetupSearchPath();
    EXPECT_EQ(Find(L"Font", L"optional.fnt"), "");

    Testing::ExpectedReports reports;
    EXPECT_EQ(Find(L"Font", L"required.fnt", true), "");
    EXPECT_EQ(reports.GetExpressions(),
              (std::vector<std::wstring>{L"Failed to find data file 'required.fnt'. (SubPath = Font)\r\n"}));
}

TEST_F(DataFileSystemTest, NamesFromTheEnabledModsFileStayInsideTheModsFolder)
{
    WriteFile("user/Tavrel Games/Calvorin/Mods-Ostrel v1.01/Good/GameInfo/a.txt", "g");
    // The same file name beside the mods folder: "../evil" stands before Good in the list, so if
    // it were accepted, its copy would win.
    WriteFile("user/Tavrel Games/Calvorin/evil/GameInfo/a.txt", "e");
    // One character over the limit, the shortest length that must be refused.
    const std::string tooLong(DataFileSystem::MAX_MOD_NAME_LENGTH + 1, 'x');
    // The count matches the nine names. Good comes last, so the eight refused names must be
    // skipped without ending the reading.
    WriteEnabledMods("enabledModNameCount 9\n"
                     "enabledModName \"..\"\n"
                     "enabledModName \"../evil\"\n"
                     "enabledModName \"..\\\\evil\"\n"
                     "enabledModName \"sub/dir\"\n"
                     "enabledModName \"/tmp\"\n"
                     "enabledModName \".\"\n"
                     "enabledModName \"\"\n"
                     "enabledModName \"" +
                     tooLong +
                     "\"\n"
                     "enabledModName \"Good\"\n");
    SetupSearchPath();
    EXPECT_EQ(GetEnabledMods(), std::vector<std::string>{"Good"});
    EXPECT_EQ(Find(L"GameInfo", L"a.txt"), "user/Tavrel Games/Calvorin/Mods-Ostrel v1.01/Good/GameInfo/a.txt");

    // A count that the file cannot hold reads nothing, and allocates nothing for it; the damaged
    // list is reported once, by its path.
    WriteEnabledMods("enabledModNameCount 2000000000\nenabledModName \"Good\"\n");
    {
        Testing::ExpectedReports reports;
        SetupSearchPath();
        const std::vector<std::wstring> texts = reports.GetExpressions();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_NE(
            texts[0].find(Testing::ToWide(GetModsFolder()) + L"/EnabledMods.txt' was damaged and is written anew"),
            std::wstring::npos);
    }
    EXPECT_EQ(GetEnabledMods(), std::vector<std::string>{});

    // The options screen cannot enable such a name either.
    GetDataFileSystem().EnableMod(L"../evil");
    EXPECT_EQ(GetEnabledMods(), std::vector<std::string>{});
    // A refused name leaves the flag down, whereas a move past either end of the list raises it.
    EXPECT_FALSE(GetDataFileSystem().IsModListChanged());
}

// A development tree whose folders link back to themselves: the search for a missing file ends, and
// a file below the links is still found.
TEST_F(DataFileSystemTest, LinkedLoopsInTheDevelopmentTreeAreSearchedOnce)
{
    WriteFile("dev/DataSource/String/deep/English.str", "s");
    // Links a and b lead back to String itself, and deep/c leads from deep up to String. The first
    // two sort before deep, so a walk in name order would meet them before the real folder.
    std::filesystem::create_directory_symlink(".", GetPath("dev/DataSource/String/a"));
    std::filesystem::create_directory_symlink(".", GetPath("dev/DataSource/String/b"));
    std::filesystem::create_directory_symlink("..", GetPath("dev/DataSource/String/deep/c"));
    SetupSearchPath();
    EXPECT_EQ(Find(L"String", L"Missing.str"), "");
    // Found by its own path, not through a link that leads back into the tree.
    EXPECT_EQ(Find(L"String", L"English.str"), "dev/DataSource/String/deep/English.str");
}

// With a limit of 5, "12345" passes and "123456" does not, and "My Mod" is refused as it has six
// characters. One dot inside or in front is accepted, but two in a row are refused even within a
// name, as are both separators, a tab and the empty name.
TEST(DataFileSystemNameTest, BareNamesStayInsideTheirFolder)
{
    const struct
    {
        const wchar_t* name;
        bool isBare;
    } CASES[] = {
        {L"Mod", true},   {L"My Mod", false}, {L"v1.2", true},    {L"..", false},   {L"a..b", false},
        {L".", false},    {L".git", true},    {L"a/b", false},    {L"a\\b", false}, {L"", false},
        {L"a\tb", false}, {L"12345", true},   {L"123456", false},
    };
    for (const auto& testCase : CASES)
    {
        EXPECT_EQ(DataFileSystem::IsBareName(testCase.name, 5), testCase.isBare) << Testing::ToNarrow(testCase.name);
    }
    EXPECT_FALSE(DataFileSystem::IsBareName(nullptr, 5));
}

// Each enabled mod's size is multiplied by its place, counted from one, so the same mods in
// another order give another sum. A holds 60 + 40 + 50 = 150 bytes and B holds 10: A, B gives 150
// + 2 * 10 = 170, and B, A gives 10 + 2 * 150 = 310.
TEST_F(DataFileSystemTest, ContentSizesWeighModsByTheirPlace)
{
    const char* const MODS = "user/Tavrel Games/Calvorin/Mods-Ostrel v1.01/";
    WriteFile(std::string(MODS) + "A/GameInfo/defs.txt", std::string(60, 'a'));
    WriteFile(std::string(MODS) + "A/GameInfo/More/more.txt", std::string(40, 'a'));
    WriteFile(std::string(MODS) + "A/Mesh/ship.mesh", std::string(50, 'a'));
    // Sound does not count towards the size; these 1000 bytes would spoil every sum below.
    WriteFile(std::string(MODS) + "A/Sound/ignored.wav", std::string(1000, 'a'));
    // The folder is in lower case on purpose: it must still count as GameInfo.
    WriteFile(std::string(MODS) + "B/gameinfo/defs.txt", std::string(10, 'b'));
    WriteFile("install/Mesh/a.mesh", std::string(7, 'i'));
    WriteFile("install/Ostrel/Mesh/b.mesh", std::string(5, 'i'));
    WriteFile("install/Helvath/Mesh/c.mesh", std::string(3, 'i'));
    WriteFile("install/Helvath/Mesh/.hidden", std::string(100, 'i'));
    SetupSearchPath();
    DataFileSystem& data = GetDataFileSystem();

    EXPECT_EQ(data.GetModsContentSize(), 0u);
    data.EnableMod(L"A");
    EXPECT_EQ(data.GetModsContentSize(), 150u);
    data.EnableMod(L"B");
    EXPECT_EQ(data.GetModsContentSize(), 150u + 2 * 10u);
    data.MoveModDown(0);
    EXPECT_EQ(data.GetModsContentSize(), 10u + 2 * 150u);
    // 7 + 5 + 3 bytes from the three fixed folders; the hidden file of 100 bytes is left out.
    EXPECT_EQ(data.GetFixedPathsContentSize(L"Mesh"), 15u);
}

TEST_F(DataFileSystemTest, FixedFoldersAndTheDevelopmentTreeFollowTheSettings)
{
    SetupSearchPath();
    // A reference to the shared object, so it also shows the path rebuilt further down.
    const DataFileSystem& data = GetDataFileSystem();
    ASSERT_EQ(data.GetFixedPathCount(), 3);
    const std::string install = GetPath("install");
    // The setting ends in a slash, but the folders returned do not.
    EXPECT_EQ(Testing::ToNarrow(data.GetFixedPath(0)), install + "/Ostrel");
    EXPECT_EQ(Testing::ToNarrow(data.GetFixedPath(1)), install + "/Helvath");
    EXPECT_EQ(Testing::ToNarrow(data.GetFixedPath(2)), install);
    EXPECT_EQ(Testing::ToNarrow(data.GetDevelopmentTree()), GetPath("dev/DataSource"));

    // Relative settings are taken from the program's folder, written with either separator.
    wchar_t programFolder[260];
    Platform::GetExecutableFolder(programFolder, 260);
    const std::filesystem::path program(Testing::ToNarrow(programFolder));
    // Down into Data and up again is the program's folder itself, so the expected paths hold
    // neither dots nor a trailing separator.
    Settings::SetString(SettingIndex::PrimaryPath, L".\\Data\\..\\");
    SetupSearchPath();
    EXPECT_EQ(Testing::ToNarrow(data.GetFixedPath(0)), (program / "Ostrel").string());
    EXPECT_EQ(Testing::ToNarrow(data.GetFixedPath(2)), program.string());
}

// The defaults as the program runs them from its build folder: the development tree named by
// "..\..\DataSource\" does not exist there, so the source tree's own DataSource/ is found.
TEST_F(DataFileSystemTest, BuildFolderFindsTheSourceTreesData)
{
    // Discards the scratch folders that the fixture put into the path settings.
    Settings::SetDefaults(Settings::GROUP_ALL);
    Settings::SetString(SettingIndex::SecondaryPath, L"..\\..\\..\\..\\..\\..\\..\\..\\..\\nowhere\\DataSource\\");
    SetupSearchPath();
    const std::string tree = Testing::ToNarrow(GetDataFileSystem().GetDevelopmentTree());
    // Where the tree lies depends on the build, so only its last name and one file in it are
    // checked.
    EXPECT_EQ(std::filesystem::path(tree).filename(), "DataSource");
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(tree) / "String" / "English.str")) << tree;
    // The file lies outside the scratch folder, so Find gives its full path; here it only matters
    // that it is not empty.
    EXPECT_NE(Find(L"String", L"English.str"), "");
}

} // namespace Yarv

/*
 * Checks how theme and picture groups load from text files and how a group, a kind and an index
 * lead to a brush. The fixture's helpers write a definition, group files and a manifest into the
 * test's data tree, set up the search path and call Load. The tests then ask for brushes, either
 * from the definitions or through references that hold a group name and an index. The last test
 * checks a scenario definition's names against the loaded groups.
 */
#include "Kt/Galaxy/GalaxyScenarioDef.h"
#include "Kt/Player/PlayerPicturesDef.h"
#include "Kt/Player/PlayerThemesDef.h"
#include "Tests/Engine/File/DataTreeFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

using Testing::ExpectedReports;

// A group file: count entries, every kind laid out as a grid of 3 columns of 10 by 20 brushes,
// 12 apart across and 25 down, in a texture of its own.
std::string GroupText(const char* countKey, int count, const std::vector<const char*>& kinds)
{
    std::string text = std::string("TXT\n") + countKey + " " + std::to_string(count) + "\n";
    for (const char* kind : kinds)
    {
        // The kind is both the block's key and its texture name, so a brush taken from the wrong
        // kind shows in its texture.
        text += std::string(kind) + "\n\ttextureName \"" + kind +
                ".png\"\n\tleft 4\n\ttop 8\n\twidth 10\n\theight 20\n\tcolumnCount 3\n\tstepX 12\n\tstepY 25\n";
    }
    return text;
}

const std::vector<const char*> THEME_KINDS = {"Icon", "IconOverlay", "Picture", "PlanetIcon"};
const std::vector<const char*> PICTURE_KINDS = {"LargeScreenPicture", "SmallScreenPicture", "BottomBarPicture",
                                                "ButtonIcon", "MediumScreenPicture"};

class PlayerThemeSystemTest : public Testing::DataTreeTest
{
protected:
    // Some tests load only one of the two systems or have unloaded already, so Unload must accept
    // an empty system.
    void TearDown() override
    {
        m_Themes.Unload();
        m_Pictures.Unload();
        DataTreeTest::TearDown();
    }

    void WriteManifest(const char* name, const std::vector<std::string>& files)
    {
        std::string text = "TXT\nfileCount " + std::to_string(files.size()) + "\n";
        for (const std::string& file : files)
        {
            text += "fileName \"" + file + "\"\n";
        }
        WriteFile(std::string("dev/DataSource/") + name, text);
    }

    // The groups differ in size, 5, 2 and 4 themes, so a count or a wrapped index tells which one
    // answered. The flag changes only the special name in the definition: the Special file is
    // written and listed either way.
    void WriteThemes(bool hasSpecialGroup)
    {
        WriteFile("dev/DataSource/Window/PlayerThemesDef.playerThemesDef",
                  std::string("TXT\ndefaultPlayerThemeGroupName \"Common\"\nspecialPlayerThemeGroupName \"") +
                      (hasSpecialGroup ? "Special" : "") + "\"\nunownedThemeIndex 0\nunknownThemeIndex 1\n");
        WriteFile("dev/DataSource/Window/Common.playerThemeGroup", GroupText("themeCount", 5, THEME_KINDS));
        WriteFile("dev/DataSource/Window/Special.playerThemeGroup", GroupText("themeCount", 2, THEME_KINDS));
        WriteFile("dev/DataSource/Window/Sorr.playerThemeGroup", GroupText("themeCount", 4, THEME_KINDS));
        // A second listing of one file is a second group of the same name; a missing file is none.
        WriteManifest("playerThemes.manifest",
                      {"Common.playerThemeGroup", "Special.playerThemeGroup", "Missing.playerThemeGroup",
                       "Sorr.playerThemeGroup", "Common.playerThemeGroup"});
        SetupSearchPath();
        m_Themes.Load();
    }

    void WritePictures()
    {
        WriteFile("dev/DataSource/Window/PlayerPicturesDef.playerPicturesDef",
                  "TXT\ndefaultPlayerPictureGroupName \"Faces\"\n");
        WriteFile("dev/DataSource/Window/Faces.playerPictureGroup", GroupText("pictureCount", 5, PICTURE_KINDS));
        WriteManifest("playerPictures.manifest", {"Faces.playerPictureGroup"});
        SetupSearchPath();
        m_Pictures.Load();
    }

    // While loaded, this is the object PlayerThemesDef::GetActive returns; Unload clears that
    // pointer, which must not outlive the fixture.
    PlayerThemesDef m_Themes;
    PlayerPicturesDef m_Pictures;
};

TEST_F(PlayerThemeSystemTest, GroupsLoadInManifestOrderAndCutTheirBrushesFromTheGrid)
{
    WriteThemes(true);
    // Five names are listed and the missing file yields no group, which leaves Common 0, Special
    // 1, Sorr 2 and the second Common 3.
    ASSERT_EQ(m_Themes.GetGroupCount(), 4);
    EXPECT_STREQ(m_Themes.GetGroup(2)->GetName(), L"Sorr");
    EXPECT_EQ(m_Themes.FindGroupIndex(L"Common"), 0) << "the first of two groups of one name";
    EXPECT_EQ(m_Themes.FindGroupIndex(L"Missing"), -1);
    EXPECT_EQ(m_Themes.GetDefaultGroupIndex(), 0);
    EXPECT_EQ(m_Themes.GetSpecialGroupIndex(), 1);
    EXPECT_EQ(m_Themes.GetDefaultGroupThemeCount(), 5);
    EXPECT_EQ(PlayerThemesDef::GetActive(), &m_Themes);

    // Brush 4 of a grid of three columns: second row, second column.
    const PlayerBrushSource* pBrush = m_Themes.GetDefaultGroupBrush(PlayerThemeType::PlanetIcon, 4);
    ASSERT_NE(pBrush, nullptr);
    EXPECT_STREQ(pBrush->textureName.GetText(), L"PlanetIcon.png");
    // Column 4 % 3 = 1 gives left 4 + 1 * 12 = 16, and row 4 / 3 = 1 gives top 8 + 1 * 25 = 33;
    // width 10 and height 20 then give right 26 and bottom 53.
    EXPECT_EQ(pBrush->area.m_Left, 16);
    EXPECT_EQ(pBrush->area.m_Top, 33);
    EXPECT_EQ(pBrush->area.m_Right, 26);
    EXPECT_EQ(pBrush->area.m_Bottom, 53);
    // Theme 7 of a group of five is theme 2; the unknown owner's emblem is special theme 1.
    EXPECT_EQ(m_Themes.GetDefaultGroupBrush(PlayerThemeType::Icon, 7),
              m_Themes.GetDefaultGroupBrush(PlayerThemeType::Icon, 2));
    EXPECT_EQ(m_Themes.GetUnknownThemeBrush(PlayerThemeType::Icon),
              m_Themes.GetSpecialGroupBrush(PlayerThemeType::Icon, 1));

    m_Themes.Unload();
    EXPECT_EQ(m_Themes.GetGroupCount(), 0);
    EXPECT_EQ(PlayerThemesDef::GetActive(), nullptr);
}

TEST_F(PlayerThemeSystemTest, WithoutTheSpecialGroupOrAnyDataThereAreNoBrushes)
{
    WriteThemes(false);
    EXPECT_EQ(m_Themes.GetUnownedThemeBrush(PlayerThemeType::Icon), nullptr);
    EXPECT_EQ(m_Themes.GetUnknownThemeBrush(PlayerThemeType::Picture), nullptr);
    // Load reports a fault when groups are still present, so the first set has to go before the
    // second Load.
    m_Themes.Unload();

    // No definition, no manifest: no groups and nothing reported.
    std::filesystem::remove(GetPath("dev/DataSource/Window/PlayerThemesDef.playerThemesDef"));
    std::filesystem::remove(GetPath("dev/DataSource/playerThemes.manifest"));
    SetupSearchPath();
    m_Themes.Load();
    EXPECT_EQ(m_Themes.GetGroupCount(), 0);
    // With no groups there is nothing to wrap index 0 into, so the result is null and callers have
    // to check for it.
    EXPECT_EQ(m_Themes.GetDefaultGroupBrush(PlayerThemeType::Icon, 0), nullptr);
}

TEST_F(PlayerThemeSystemTest, ALoadWithoutAnUnloadIsAFault)
{
    WriteThemes(true);
    ExpectedReports reports;
    m_Themes.Load();
    EXPECT_EQ(reports.GetExpressions(), std::vector<std::wstring>{L"playerThemeGroups.Size() == 0"});
}

TEST_F(PlayerThemeSystemTest, ADamagedGroupFileLeavesItsGroupEmpty)
{
    // The file exists, so unlike a missing one it still takes a place in the group list, but the
    // negative count ends as 0 themes.
    WriteFile("dev/DataSource/Window/Broken.playerThemeGroup", "TXT\nthemeCount -4\n");
    WriteManifest("playerThemes.manifest", {"Broken.playerThemeGroup"});
    SetupSearchPath();
    m_Themes.Load();
    ASSERT_EQ(m_Themes.GetGroupCount(), 1);
    EXPECT_EQ(m_Themes.GetGroup(0)->GetThemeCount(), 0);
    EXPECT_EQ(m_Themes.GetGroup(0)->GetBrush(0, PlayerThemeType::Icon), nullptr);
}

// A reference looks its group up once: a group that appears later is not seen until the reference
// is set again. Indices wrap whatever their sign, within the group.
TEST_F(PlayerThemeSystemTest, ReferencesResolveTheirGroupOnceAndWrapTheirIndex)
{
    WritePictures();
    PlayerPictureRef picture;
    // Of five pictures, 12 wraps to 12 - 2 * 5 = 2, and the -1 set below wraps to -1 + 5 = 4,
    // where a plain % would leave -1.
    picture.Set(L"Faces", 12);
    EXPECT_EQ(picture.GetBrush(PlayerPictureType::ButtonIcon),
              m_Pictures.GetGroup(0)->GetBrush(2, PlayerPictureType::ButtonIcon));
    picture.Set(L"Faces", -1);
    EXPECT_EQ(picture.GetBrush(PlayerPictureType::ButtonIcon),
              m_Pictures.GetGroup(0)->GetBrush(4, PlayerPictureType::ButtonIcon));

    PlayerThemeRef theme;
    theme.Set(L"Sorr", 1);
    EXPECT_EQ(theme.GetBrush(PlayerThemeType::Icon), nullptr) << "no theme system loaded";
    WriteThemes(true);
    PlayerThemeRef unknown;
    unknown.Set(L"Nowhere", 0);
    EXPECT_EQ(unknown.GetBrush(PlayerThemeType::Icon), nullptr);
    // The earlier try with no theme system loaded was not kept as the one lookup: the same
    // reference finds Sorr now without another Set.
    ASSERT_NE(theme.GetBrush(PlayerThemeType::Icon), nullptr);
    // Each Step(false) takes one off the index, 1 to 0 to -1. The index is stored unwrapped and
    // wraps only when a brush is fetched: -1 among Sorr's four themes is 3.
    theme.Step(false);
    theme.Step(false);
    EXPECT_EQ(theme.GetThemeIndex(), -1);
    EXPECT_EQ(theme.GetBrush(PlayerThemeType::Icon), m_Themes.GetGroup(2)->GetBrush(3, PlayerThemeType::Icon));
}

// The scenario definition names the groups its factions may use: an unknown name is reported, and
// the definition stays usable.
TEST_F(PlayerThemeSystemTest, TheScenarioDefinitionReportsGroupsThatDoNotExist)
{
    WriteThemes(true);
    WritePictures();
    GalaxyScenarioDef def;
    def.validThemeGroups.PushBack(GalaxyScenarioText(L"Sorr"));
    def.validThemeGroups.PushBack(GalaxyScenarioText(L"Nowhere"));
    def.validPictureGroups.PushBack(GalaxyScenarioText(L"Faces"));
    def.validPictureGroups.PushBack(GalaxyScenarioText(L"Strangers"));
    ExpectedReports reports;
    def.Validate();
    // Picture groups are reported before theme groups, although the themes were added first; the
    // known names Sorr and Faces give no report.
    EXPECT_EQ(reports.GetExpressions(),
              (std::vector<std::wstring>{L"GalaxyScenarioDef Error: Invalid PictureGroupName(Strangers) found.\r\n",
                                         L"GalaxyScenarioDef Error: Invalid ThemeGroupName(Nowhere) found.\r\n"}));
}

} // namespace
} // namespace Yarv

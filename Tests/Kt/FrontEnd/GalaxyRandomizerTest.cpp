/*
 * Drives the map designer's editor window and the galaxy setup window without a screen, by calling
 * the handlers that presses and typing would reach. The fixture writes shipped data files into a
 * folder tree of the test's own, then builds a game, a map definition and the editor over that
 * tree, and takes them down in reverse. Each test presses buttons and types text, then compares
 * the editor's lists, labels and current scenario with the map files on disk. That comparison
 * separates an edit that is only in memory from one that has been written, so the order of edit,
 * check and save matters throughout.
 */
#include "Engine/Archive/Archive.h"
#include "Engine/Core/Settings.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Window/ButtonPressType.h"
#include "Engine/Window/WindowDefs.h"
#include "Kt/Core/Game.h"
#include "Kt/FrontEnd/GalaxyRandomizerWindow.h"
#include "Kt/FrontEnd/GalaxySetupWindow.h"
#include "Kt/Galaxy/GalaxyScenario.h"
#include "Kt/Galaxy/GalaxyScenarioDef.h"
#include "Kt/Galaxy/GalaxyScenarioFileSystem.h"
#include "Kt/Galaxy/GalaxyScenarioRandomizer.h"
#include "Kt/Galaxy/GalaxySetup.h"
#include "Kt/Window/ScreenButton.h"
#include "Kt/Window/ScreenTextEntry.h"
#include "Tests/Engine/File/DataTreeFixture.h"
#include "Tests/Support/ReportRecorder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Yarv
{
namespace
{

using Location = GalaxyScenarioFileLocation::Enum;

// The button is handed its own press, so the editor hears of it only through the button. The
// helper itself does not ask whether the button is enabled or visible; tests check that separately
// with IsWindowEnabled.
void PressInEditor(ScreenButton& button)
{
    button.OnButtonPressed(button, ButtonPressType::CURSOR_BUTTON_0);
}

// What typing the text into the entry reports.
void TypeInEditor(GalaxyRandomizerWindow& editor, ScreenTextEntry& entry, const wchar_t* text)
{
    // The text goes in before the report because OnTextChanged gets the entry and not the text, so
    // the new text must already be there to be read.
    entry.SetText(text);
    editor.OnTextChanged(entry.GetTextEntry());
}

// Copies the row texts in list order, so that one comparison covers both the number of rows and
// their order. An empty list gives an empty vector.
std::vector<std::wstring> EditorRows(const TextList& list)
{
    std::vector<std::wstring> rows;
    for (int i = 0; i < list.GetNumItems(); ++i)
    {
        rows.push_back(list.GetItem(i).m_Text);
    }
    return rows;
}

// The editor on the shipped map definition, its layout and the shipped small random map as the
// template of new maps, over an empty folder of the player's own maps.
class GalaxyRandomizerTest : public Testing::DataTreeTest
{
protected:
    void SetUp() override
    {
        // Pairs of a path below the data folder and the file's content. The contents are held in
        // memory here and written out only after the base SetUp has run.
        std::vector<std::pair<std::string, std::string>> files;
        for (const wchar_t* name : {L"GalaxyRandomizer.window", L"GalaxyRandomizerRenameFileDialog.window",
                                    L"GalaxyRandomizerEntityTypeDialog.window"})
        {
            files.emplace_back("Window/" + Testing::ToNarrow(name), Testing::ReadShippedDataFile(L"Window", name));
        }
        files.emplace_back("GameInfo/galaxyScenarioDef.galaxyScenarioDef",
                           Testing::ReadShippedDataFile(L"GameInfo", L"galaxyScenarioDef.galaxyScenarioDef"));
        files.emplace_back("Galaxy/Random-Small.galaxy",
                           Testing::ReadShippedDataFile(L"Galaxy", L"Random-Small.galaxy"));
        files.emplace_back("String/English.str", Testing::ReadShippedDataFile(L"String", L"English.str"));
        DataTreeTest::SetUp();
        for (const auto& [name, content] : files)
        {
            // A failed ASSERT leaves SetUp at once, before the editor exists. The test body is
            // then skipped but TearDown still runs, which is why TearDown checks the editor for
            // null.
            ASSERT_FALSE(content.empty()) << name;
            WriteFile("dev/DataSource/" + name, content);
        }
        // The strings and the map definition come from the tree just written, so the files and the
        // search path have to be in place before either is loaded.
        SetupSearchPath();
        g_StringSystem.Setup();
        {
            // Without the entity definitions the map definition's types name no known entity.
            Testing::ExpectedReports reports;
            // The recorder covers this block alone; reports made later in the test are outside its
            // life.
            ASSERT_TRUE(m_Def.LoadFile());
        }
        // The editor is built on the game and the definition, so the game is created before it and
        // released after it.
        m_pGame = std::make_unique<Game>();
        m_pEditor = std::make_unique<GalaxyRandomizerWindow>(*m_pGame, m_Def);
        m_pEditor->RegisterDefs(m_WindowDefs);
    }

    void TearDown() override
    {
        if (m_pEditor != nullptr)
        {
            // The window definitions are a member of the fixture and outlive the editor, so the
            // editor has to take its entries out while it still exists.
            m_pEditor->UnregisterDefs(m_WindowDefs);
        }
        m_pEditor.reset();
        m_pGame.reset();
        g_StringSystem.ShutDown();
        DataTreeTest::TearDown();
    }

    // Takes the name without its extension: "New-0" gives a path ending in
    // MapDesigner/New-0.galaxy. Checks through this path look at the disk itself, not at what the
    // editor lists.
    std::string UserMap(const char* name) const
    {
        return GetPath(std::string("user/Tavrel Games/Calvorin/MapDesigner/") + name + ".galaxy");
    }

    // Loads the map afresh from the player's folder, so the result shows what was saved and never
    // the editor's unsaved edits. A failed load is recorded as a failure but does not stop the
    // test.
    GalaxyScenario ReadUserMap(const wchar_t* name) const
    {
        GalaxyScenario scenario(&m_Def);
        EXPECT_TRUE(GalaxyScenarioFileSystem::LoadScenario(scenario, Location::UserGenerated, name));
        return scenario;
    }

    // Declared first so that it is destroyed last: the editor is built on it and scenarios are
    // given its address.
    GalaxyScenarioDef m_Def;
    std::unique_ptr<Game> m_pGame;
    WindowDefs m_WindowDefs;
    std::unique_ptr<GalaxyRandomizerWindow> m_pEditor;
};

// Follows one map through its whole life: created twice, edited, copied with the edit, renamed and
// deleted. After each step both the folder and the editor's selection are checked, since either
// could move without the other.
TEST_F(GalaxyRandomizerTest, NewMapsComeFromTheTemplateAndAreCopiedRenamedAndDeletedInThePlayersFolder)
{
    GalaxyRandomizerWindow& editor = *m_pEditor;
    editor.RefillFileList();
    EXPECT_EQ(editor.GetFileList().GetNumItems(), 0);
    EXPECT_FALSE(editor.IsWindowEnabled(&editor.GetDeleteButton())) << "nothing to delete";
    EXPECT_FALSE(editor.IsWindowEnabled(&editor.GetPreviewButton())) << "no random map to preview";
    EXPECT_FALSE(editor.GetStarList().IsVisible()) << "the stars show only for a random map";

    PressInEditor(editor.GetCreateButton());
    ASSERT_TRUE(std::filesystem::exists(UserMap("New-0")));
    EXPECT_EQ(EditorRows(editor.GetFileList()), (std::vector<std::wstring>{L"New-0"}));
    EXPECT_EQ(editor.GetCurrentFileName(), L"New-0") << "the first map is selected and loaded";
    ASSERT_TRUE(editor.GetCurrentScenario().useRandomGenerator);
    // The small random map places four stars, the first a blue one with two rings.
    EXPECT_EQ(editor.GetStarList().GetNumItems(), 4);
    // Loading a map selects its first star without a press, and the ring list then shows that
    // star's rings.
    EXPECT_EQ(editor.GetStarList().GetSelectedItem(), 0);
    EXPECT_EQ(editor.GetRingList().GetNumItems(), 2);
    EXPECT_TRUE(editor.GetStarList().IsVisible());
    EXPECT_TRUE(editor.IsWindowEnabled(&editor.GetPreviewButton()));

    PressInEditor(editor.GetCreateButton());
    EXPECT_TRUE(std::filesystem::exists(UserMap("New-1")));
    EXPECT_EQ(editor.GetCurrentFileName(), L"New-0") << "a new map leaves the selection where it was";

    // An edit that is not saved goes with a copy, and the copy is edited from then on.
    TypeInEditor(editor, editor.GetStarPlayerCountEntry(), L"42");
    // The typed 42 is cut to the maximum of ten as it is taken into the scenario, so neither a
    // later save nor a copy sees 42.
    EXPECT_EQ(editor.GetCurrentScenario().randomizerParams.stars[0].maxPlayerCount,
              GalaxyRandomizerWindow::MAX_STAR_PLAYER_COUNT)
        << "a star holds at most ten players";
    EXPECT_EQ(ReadUserMap(L"New-0").randomizerParams.stars[0].maxPlayerCount, 0) << "nothing is written yet";
    PressInEditor(editor.GetCopyButton());
    EXPECT_EQ(ReadUserMap(L"New-0-Copy-0").randomizerParams.stars[0].maxPlayerCount, 10);
    EXPECT_EQ(editor.GetCurrentFileName(), L"New-0-Copy-0");

    // A name that is taken cannot be given; another one moves the file.
    PressInEditor(editor.GetRenameButton());
    // The dialog opens with the current name filled in. It is the copy that gets renamed, because
    // copying moved the selection to it.
    GalaxyRandomizerWindow::RenameFileDialogWindow& rename = editor.GetRenameDialog();
    ASSERT_TRUE(rename.IsOpen());
    EXPECT_EQ(std::wstring(rename.GetTextEntry().GetText()), L"New-0-Copy-0");
    rename.GetTextEntry().SetText(L"New-1");
    // New-1 was created above and still exists, so accepting has to be refused before any file is
    // touched.
    EXPECT_FALSE(rename.GetIsAcceptButtonEnabled());
    rename.GetTextEntry().SetText(L"Spiral");
    ASSERT_TRUE(rename.GetIsAcceptButtonEnabled());
    EXPECT_TRUE(rename.OnAccept());
    EXPECT_FALSE(std::filesystem::exists(UserMap("New-0-Copy-0")));
    // The ten players typed before the copy are still there, so renaming carries the content along
    // with the name.
    EXPECT_EQ(ReadUserMap(L"Spiral").randomizerParams.stars[0].maxPlayerCount, 10);
    EXPECT_EQ(std::wstring(editor.GetFileList().GetSelectedItemText()), L"Spiral");

    // Deleting moves the editor to the first map left.
    PressInEditor(editor.GetDeleteButton());
    EXPECT_FALSE(std::filesystem::exists(UserMap("Spiral")));
    // Spiral is gone and New-0 and New-1 remain, of which New-0 comes first in the list.
    EXPECT_EQ(editor.GetFileList().GetNumItems(), 2);
    EXPECT_EQ(editor.GetCurrentFileName(), L"New-0");
}

// Builds a map in code with numbers small enough to add up by hand, saves it, and lets the editor
// load it from disk. The steps build on each other: the values 8 and 0.5 set in the middle later
// tell the edited group and ring from the ones the templates add.
TEST_F(GalaxyRandomizerTest, TheCountsFollowTheEditsAndASaveOrdersEachGroupsLeastAndMost)
{
    // Every player has its home planet and one or two extra ones, or none to three more; the first
    // star seats two players and has a ring of three to five planets, the second seats one.
    GalaxyScenario map(&m_Def);
    map.isBrowsable = true;
    map.useRandomGenerator = true;
    map.metersPerGalaxyUnit = 1000.0f;
    GalaxyScenarioRandomizer::Params& params = map.randomizerParams;
    // The pairs are the least and most of two groups that apply to every player, so their counts
    // are multiplied by the number of players seated.
    for (const auto& [least, most] : {std::pair{1, 2}, std::pair{0, 3}})
    {
        GalaxyScenarioRandomizer::PlanetGroup* pGroup = params.playerParams.extraPlanetGroups.PushBackDefault();
        pGroup->minCount = least;
        pGroup->maxCount = most;
        pGroup->planetTypeNames.PushBack(L"Ice");
    }
    GalaxyScenarioRandomizer::StarParams* pFirst = params.stars.PushBackDefault();
    pFirst->type = L"Blue";
    pFirst->radius = 200.0f;
    pFirst->maxPlayerCount = 2;
    GalaxyScenarioRandomizer::StarRingParams* pRing = pFirst->rings.PushBackDefault();
    pRing->starRadiusRange.minPercentage = 0.4f;
    pRing->starRadiusRange.maxPercentage = 0.9f;
    GalaxyScenarioRandomizer::PlanetGroup* pGroup = pRing->planetGroups.PushBackDefault();
    pGroup->minCount = 3;
    pGroup->maxCount = 5;
    pGroup->planetTypeNames.PushBack(L"Desert");
    GalaxyScenarioRandomizer::StarParams* pSecond = params.stars.PushBackDefault();
    // The definition has no such type. This star checks that an unrecognised type gets a fallback
    // name in the list while its player still counts.
    pSecond->type = L"NoSuchStar";
    pSecond->maxPlayerCount = 1;
    // The map is saved past the editor, so the list has to be refilled before it shows up. As the
    // only map in the folder it becomes the current one.
    ASSERT_TRUE(GalaxyScenarioFileSystem::SaveUserScenario(L"Pair", map));

    GalaxyRandomizerWindow& editor = *m_pEditor;
    editor.RefillFileList();
    ASSERT_EQ(editor.GetCurrentFileName(), L"Pair");
    ASSERT_EQ(editor.GetStarList().GetNumItems(), 2);
    EXPECT_EQ(editor.GetTypeDisplayName(GalaxyRandomizerWindow::KIND_STAR, L"NoSuchStar"), L"unknown");
    EXPECT_EQ(editor.GetStarList().GetItem(1).m_Text, L"unknown");
    // Players 2 + 1; planets at least 2 x (1 + 1 + 0) + 3 + 1 x 2 = 9, at most 2 x (1 + 2 + 3) + 5 + 6 = 23.
    EXPECT_EQ(editor.GetTotalPlayerCount(), 3);
    EXPECT_EQ(std::wstring(editor.GetText(editor.GetPlanetCountLabel())), L"9 - 23");
    EXPECT_EQ(std::wstring(editor.GetText(editor.GetPlayerCountLabel())), L"3");
    EXPECT_FALSE(editor.IsWindowEnabled(&editor.GetPlanetCountLabel())) << "the counts are shown, not edited";

    // Least above most is taken as typed and put in order by the save.
    ASSERT_EQ(editor.GetPlanetList().GetSelectedItem(), 0);
    TypeInEditor(editor, editor.GetPlanetMinCountEntry(), L"8");
    TypeInEditor(editor, editor.GetPlanetMaxCountEntry(), L"4");
    // The typed numbers enter the sums as they are: at least 4 + 8 + 2 = 14, at most 12 + 4 + 6 =
    // 22. Had the pair been put in order already, the label would read 10 - 26.
    EXPECT_EQ(std::wstring(editor.GetText(editor.GetPlanetCountLabel())), L"14 - 22");
    const GalaxyScenarioRandomizer::PlanetGroup& edited =
        editor.GetCurrentScenario().randomizerParams.stars[0].rings[0].planetGroups[0];
    EXPECT_EQ(edited.minCount, 8);
    EXPECT_EQ(edited.maxCount, 4);
    PressInEditor(editor.GetSaveButton());
    const GalaxyScenarioRandomizer::PlanetGroup& saved =
        ReadUserMap(L"Pair").randomizerParams.stars[0].rings[0].planetGroups[0];
    EXPECT_EQ(saved.minCount, 4);
    EXPECT_EQ(saved.maxCount, 8);

    // The ring's inner edge pushes its outer edge out, and the outer edge pulls the inner one in.
    editor.GetRingMinRangeScrollBar().GetScrollBar().SetPosition(95);
    const GalaxyScenarioRandomizer::RadiusRange& range =
        editor.GetCurrentScenario().randomizerParams.stars[0].rings[0].starRadiusRange;
    // The scroll bar counts in hundredths, so 95 becomes 0.95. That is above the outer edge's 0.9,
    // which therefore moves out to 0.95 too.
    EXPECT_FLOAT_EQ(range.minPercentage, 0.95f);
    EXPECT_FLOAT_EQ(range.maxPercentage, 0.95f);
    // An outer edge of 0.5 would lie inside the inner edge's 0.95, so the inner edge comes down
    // with it. The reference points into the current scenario and sees both moves.
    editor.GetRingMaxRangeScrollBar().GetScrollBar().SetPosition(50);
    EXPECT_FLOAT_EQ(range.minPercentage, 0.5f);
    EXPECT_FLOAT_EQ(range.maxPercentage, 0.5f);

    // Stars, rings and groups are added from the layout's templates and removed at the selection.
    const GalaxyScenarioRandomizer::StarParams& firstStar = editor.GetCurrentScenario().randomizerParams.stars[0];
    PressInEditor(editor.GetAddPlanetButton());
    ASSERT_EQ(firstStar.rings[0].planetGroups.Size(), 2);
    // Adding left the selection on the first group, the one typed as 8. Removing takes that one,
    // and the added group moves up to index 0.
    PressInEditor(editor.GetRemovePlanetButton());
    ASSERT_EQ(firstStar.rings[0].planetGroups.Size(), 1);
    EXPECT_NE(firstStar.rings[0].planetGroups[0].minCount, 8) << "the selected group went, the template's stayed";
    PressInEditor(editor.GetAddRingButton());
    ASSERT_EQ(firstStar.rings.Size(), 2);
    // The added ring goes behind the existing one, which keeps index 0 and its edge of 0.5.
    EXPECT_FLOAT_EQ(firstStar.rings[0].starRadiusRange.minPercentage, 0.5f);
    PressInEditor(editor.GetRemoveRingButton());
    ASSERT_EQ(firstStar.rings.Size(), 1);
    EXPECT_NE(firstStar.rings[0].starRadiusRange.minPercentage, 0.5f) << "the selected ring went";
    // From here on the stars are reached through the current scenario again, because the reference
    // taken above belonged to the star now removed.
    PressInEditor(editor.GetRemoveStarButton());
    EXPECT_EQ(editor.GetCurrentScenario().randomizerParams.stars.Size(), 1);
    EXPECT_EQ(editor.GetTotalPlayerCount(), 1) << "the second star is left";
    PressInEditor(editor.GetAddStarButton());
    ASSERT_EQ(editor.GetCurrentScenario().randomizerParams.stars.Size(), 2);
    EXPECT_EQ(std::wstring(editor.GetCurrentScenario().randomizerParams.stars[1].type.GetText()), L"RandomStar");
}

// Opens the dialog from the star's type button, picks another type by its row and accepts. The
// result is checked both in the scenario and in the star list's text, which has to be refreshed
// with it.
TEST_F(GalaxyRandomizerTest, TheTypeDialogOffersTheDefinitionsTypesAndGivesTheChosenOneToTheStar)
{
    GalaxyRandomizerWindow& editor = *m_pEditor;
    PressInEditor(editor.GetCreateButton());
    ASSERT_EQ(editor.GetStarList().GetSelectedItem(), 0);
    PressInEditor(editor.GetStarTypeButton());
    GalaxyRandomizerWindow::SelectEntityTypeDialogWindow& dialog = editor.GetTypeDialog();
    ASSERT_TRUE(dialog.IsOpen());
    EXPECT_EQ(dialog.GetKind(), GalaxyRandomizerWindow::KIND_STAR);
    ASSERT_EQ(dialog.GetTypeList().GetNumItems(), m_Def.starTypes.Size());
    EXPECT_EQ(dialog.GetTypeList().GetSelectedItemText(),
              editor.GetTypeDisplayName(GalaxyRandomizerWindow::KIND_STAR, L"Blue"))
        << "the star's own type is chosen at first";
    int red = -1;
    for (int i = 0; i < m_Def.starTypes.Size(); ++i)
    {
        // Keeps the index of the match, or -1 if the definition has no such type, which the ASSERT
        // below turns into a clear failure.
        red = std::wstring(m_Def.starTypes[i].designName.GetText()) == L"Red" ? i : red;
    }
    ASSERT_NE(red, -1);
    // The index found in the definition is used as the row number, which works because the dialog
    // lists the types in the definition's order.
    dialog.GetTypeList().SetSelectedItem(red);
    EXPECT_TRUE(dialog.OnAccept());
    EXPECT_EQ(std::wstring(editor.GetCurrentScenario().randomizerParams.stars[0].type.GetText()), L"Red");
    EXPECT_EQ(editor.GetStarList().GetItem(0).m_Text,
              editor.GetTypeDisplayName(GalaxyRandomizerWindow::KIND_STAR, L"Red"));
}

// A map of the player's own is on this machine alone: a game set up on it carries the whole map, so
// that every machine of a network game makes its galaxy from the host's map.
TEST_F(GalaxyRandomizerTest, AGameOnAMapOfThePlayersOwnCarriesTheWholeMap)
{
    GalaxyRandomizerWindow& editor = *m_pEditor;
    PressInEditor(editor.GetCreateButton());
    TypeInEditor(editor, editor.GetStarPlayerCountEntry(), L"3");
    // The setup window is a window of its own and knows the map only from the player's folder, so
    // the edit has to be saved before that window lists it.
    PressInEditor(editor.GetSaveButton());

    GalaxySetupWindow window(L"galaxySetupWindow", m_Def);
    // The location is chosen first because Refresh fills the list for the location the button
    // shows at that moment.
    window.GetLocationButton().SetState(Location::UserGenerated);
    window.Refresh();
    ASSERT_TRUE(window.HasSelectedScenario());
    const GalaxySetup setup = window.GetGalaxySetup();
    EXPECT_TRUE(setup.useRandomScenario);
    EXPECT_TRUE(setup.randomScenario.useRandomGenerator);
    // Four stars come from the template and the three players from the edit, so the setup holds
    // the saved map's content and not just its name.
    ASSERT_EQ(setup.randomScenario.randomizerParams.stars.Size(), 4);
    EXPECT_EQ(setup.randomScenario.randomizerParams.stars[0].maxPlayerCount, 3);
}

} // namespace
} // namespace Yarv

/*
 * Exercises the game options dialog through button presses and reads the outcome back as a
 * GameOptions value. A small owner class answers the dialog's questions and counts acceptances.
 * The tests cover how teams, victors and diplomatic victory constrain each other, how values
 * without a matching button state are replaced, and what cancelling and accepting do. Whether the
 * dialog has been opened matters: opening brings the limits on stepping into force, marks the
 * options that cancelling returns to and, for an owner that uses the last selection, loads the
 * stored choices. The settings tests redirect the per-user folder so that they work on a settings
 * file of their own.
 */
#include "Kt/FrontEnd/GameOptionsDialogWindow.h"

#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/File/FilePath.h"
#include "Engine/Platform/Os.h"
#include "Engine/Window/ButtonPressType.h"
#include "Engine/Window/WindowDefs.h"
#include "Kt/Core/GameOptions.h"
#include "Tests/Support/ReportRecorder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

using Option = GameOptionsDialogWindow::Option;

// Its fields are public so that a test can change an answer while the dialog exists and read the
// count afterwards.
class OwnerOfDialog : public GameOptionsDialogWindowCallback
{
public:
    explicit OwnerOfDialog(bool usesLastSelected) : usesLastSelected(usesLastSelected) {}
    bool UsesLastSelectedOptions() const override { return usesLastSelected; }
    bool IsReadOnly() const override { return isReadOnly; }
    void OnOptionsAccepted() override { ++acceptedCount; }

    // Decides whether the dialog works with the stored choices: true for the dialog of a new game,
    // false for a lobby.
    bool usesLastSelected;
    bool isReadOnly = false;
    int acceptedCount = 0;
};

// The primary button steps an option forward and the other one steps it back. The press goes
// straight to the callback, so this helper does not ask whether the option is enabled.
void Press(GameOptionsDialogWindow& dialog, Option option, bool isPrimary = true)
{
    // Each option button is its own press callback, as a click reaches it.
    ScreenButton& button = dialog.GetOptionButton(option);
    // The cast is to a reference, so a button that is not its own callback throws here instead of
    // giving a null pointer.
    dynamic_cast<ScreenButtonCallback&>(button).OnScreenButtonPressed(
        button, isPrimary ? ButtonPressType::CURSOR_BUTTON_0 : ButtonPressType::CURSOR_BUTTON_1);
}

// Plain ints match the type of the option field and allow arithmetic: the cases write Eight as
// NINE - 1.
constexpr int ONE = NumberOfVictors::One;
constexpr int TWO = NumberOfVictors::Two;
constexpr int NINE = NumberOfVictors::Nine;
constexpr int LOCKED = NumberOfVictors::Locked;

// One press in a case: which option's button, and whether it steps forward (true) or back (false).
struct Step
{
    Option option;
    bool isPrimary;
};

// Runs a table of starting options and presses through an opened dialog. The rules it pins down
// are that locked teams force the victors to Locked and diplomatic victory off, and that free
// teams never step onto Locked.
TEST(GameOptionsDialogWindowTest, TeamsVictorsAndDiplomacyStayConsistentOnceOpened)
{
    constexpr Option TEAMS = GameOptionsDialogWindow::OPTION_ARE_TEAMS_LOCKED;
    constexpr Option VICTORS = GameOptionsDialogWindow::OPTION_NUMBER_OF_VICTORS;
    constexpr Option DIPLOMACY = GameOptionsDialogWindow::OPTION_DIPLOMATIC_VICTORY_ENABLED;
    // The three starting values, the presses in order and the three values expected after the last
    // press. The text names the case in a failure message.
    struct Case
    {
        const char* what;
        bool areTeamsLocked;
        int numberOfVictors;
        bool isDiplomaticVictoryEnabled;
        std::vector<Step> steps;
        bool expectedTeamsLocked;
        int expectedVictors;
        bool expectedDiplomacy;
    };
    // Locked lies directly after Nine in the button's order, so the wrap-around cases matter most.
    // Two steps up from Eight go to Nine and then past Locked to One; one step down from One goes
    // past Locked to Nine.
    const Case cases[] = {
        {"locking teams locks the victors and ends diplomatic victory",
         false,
         TWO,
         true,
         {{TEAMS, true}},
         true,
         LOCKED,
         false},
        {"freeing teams gives one victor", true, LOCKED, false, {{TEAMS, true}}, false, ONE, false},
        {"up from Nine comes One", false, NINE, false, {{VICTORS, true}}, false, ONE, false},
        {"down from One comes Nine", false, ONE, false, {{VICTORS, false}}, false, NINE, false},
        {"up from Eight comes Nine", false, NINE - 1, false, {{VICTORS, true}}, false, NINE, false},
        {"two steps up from Eight pass Locked",
         false,
         NINE - 1,
         false,
         {{VICTORS, true}, {VICTORS, true}},
         false,
         ONE,
         false},
        {"locked teams keep Locked going up", true, LOCKED, false, {{VICTORS, true}}, true, LOCKED, false},
        {"locked teams keep Locked going down", true, LOCKED, false, {{VICTORS, false}}, true, LOCKED, false},
        {"locked teams refuse diplomatic victory", true, LOCKED, false, {{DIPLOMACY, true}}, true, LOCKED, false},
        {"free teams take diplomatic victory", false, ONE, false, {{DIPLOMACY, true}}, false, ONE, true},
        {"after locking and freeing, down from One still comes Nine",
         false,
         NINE,
         false,
         {{TEAMS, true}, {TEAMS, true}, {VICTORS, false}},
         false,
         NINE,
         false},
        {"free teams, diplomacy on, then locking turns it off",
         false,
         ONE,
         false,
         {{DIPLOMACY, true}, {TEAMS, true}},
         true,
         LOCKED,
         false},
    };
    for (const Case& c : cases)
    {
        // Each case gets a new owner and dialog, so nothing set up by an earlier case, such as a
        // skipped Locked, can carry over.
        OwnerOfDialog owner(false);
        GameOptionsDialogWindow dialog(owner);
        // The dialog has to be opened before the presses: in one that was never opened, a step up
        // from Nine lands on Locked and the wrap-around cases would fail.
        dialog.Open();
        GameOptions options;
        options.areTeamsLocked = c.areTeamsLocked;
        options.numberOfVictors = c.numberOfVictors;
        options.diplomaticVictoryEnabled = c.isDiplomaticVictoryEnabled;
        dialog.SetGameOptions(options);
        for (const Step& step : c.steps)
        {
            Press(dialog, step.option, step.isPrimary);
        }
        // Only the state after the last press is compared; what the options pass through on the
        // way is not checked.
        const GameOptions result = dialog.GetGameOptions();
        EXPECT_EQ(result.areTeamsLocked, c.expectedTeamsLocked) << c.what;
        EXPECT_EQ(result.numberOfVictors, c.expectedVictors) << c.what;
        EXPECT_EQ(result.diplomaticVictoryEnabled, c.expectedDiplomacy) << c.what;
    }
}

// The counterpart of the opened case: without a call to Open, Locked is still among the values the
// button steps through, so Nine is followed by Locked and not by One.
TEST(GameOptionsDialogWindowTest, BeforeItFirstOpensTheButtonsStepFreely)
{
    OwnerOfDialog owner(false);
    GameOptionsDialogWindow dialog(owner);
    GameOptions options;
    options.numberOfVictors = NINE;
    dialog.SetGameOptions(options);
    Press(dialog, GameOptionsDialogWindow::OPTION_NUMBER_OF_VICTORS);
    EXPECT_EQ(dialog.GetGameOptions().numberOfVictors, LOCKED);
}

TEST(GameOptionsDialogWindowTest, ShowsAndReturnsEveryOptionAndTakesDefaultsForValuesItLacks)
{
    OwnerOfDialog owner(false);
    GameOptionsDialogWindow dialog(owner);
    EXPECT_TRUE(dialog.GetGameOptions() == GameOptions()) << "a new dialog shows the default options";

    GameOptions options;
    // Locked teams together with four victors and diplomatic victory is a mix the presses in an
    // opened dialog would not leave. Setting options on an unopened dialog does not correct it, so
    // the comparison below can expect every field back unchanged.
    options.areTeamsLocked = true;
    options.arePiratesActive = false;
    options.useQuickStart = true;
    options.buildSpeed = GamePace::Slow;
    options.cultureSpeed = GamePace::Fast;
    options.researchSpeed = GamePace::Faster;
    options.incomeSpeed = GamePace::Slow;
    options.shipPhysicsSpeed = GamePace::Fast;
    options.fleetSupplyScalar = FleetSupplyScalar::Large;
    options.diplomaticVictoryEnabled = true;
    options.numberOfVictors = NumberOfVictors::Four;
    options.diplomaticPointsSpeed = GamePace::Faster;
    dialog.SetGameOptions(options);
    EXPECT_TRUE(dialog.GetGameOptions() == options);

    // A damaged header reads -1; a newer file might hold a pace this build lacks.
    GameOptions damaged;
    // These numbers match no state of their buttons, one being negative and the others outside
    // what the buttons offer. The fields left alone keep their defaults.
    damaged.buildSpeed = -1;
    damaged.researchSpeed = 7;
    damaged.fleetSupplyScalar = 3;
    damaged.numberOfVictors = 10;
    dialog.SetGameOptions(damaged);
    const GameOptions shown = dialog.GetGameOptions();
    // Each value is replaced on its own: a pace and the supply become Normal, the victors One. The
    // bad number is not kept, so reading the options back gives usable values.
    EXPECT_EQ(shown.buildSpeed, GamePace::Normal);
    EXPECT_EQ(shown.researchSpeed, GamePace::Normal);
    EXPECT_EQ(shown.fleetSupplyScalar, FleetSupplyScalar::Normal);
    EXPECT_EQ(shown.numberOfVictors, NumberOfVictors::One);
}

// Being read-only is the owner's answer, not a state of the dialog. Accept and Cancel stay enabled
// so that the player can still close a dialog that only shows the options.
TEST(GameOptionsDialogWindowTest, AReadOnlyOwnerDisablesTheOptionsButNotTheDialogsButtons)
{
    OwnerOfDialog owner(false);
    owner.isReadOnly = true;
    GameOptionsDialogWindow dialog(owner);
    for (int i = 0; i < GameOptionsDialogWindow::OPTION_COUNT; ++i)
    {
        EXPECT_FALSE(dialog.IsWindowEnabled(&dialog.GetOptionButton(static_cast<Option>(i)))) << i;
    }
    EXPECT_TRUE(dialog.IsWindowEnabled(&dialog.GetAcceptButton()));
    EXPECT_TRUE(dialog.IsWindowEnabled(&dialog.GetCancelButton()));
    // Nothing tells the dialog about the change. The option is enabled at the next question, so
    // the owner is asked each time.
    owner.isReadOnly = false;
    EXPECT_TRUE(dialog.IsWindowEnabled(&dialog.GetOptionButton(GameOptionsDialogWindow::OPTION_BUILD_SPEED)));
}

// The options are set before opening because it is the state at opening that Cancel restores.
TEST(GameOptionsDialogWindowTest, CancelPutsBackTheOptionsTheDialogOpenedWith)
{
    OwnerOfDialog owner(false);
    GameOptionsDialogWindow dialog(owner);
    GameOptions options;
    options.buildSpeed = GamePace::Fast;
    dialog.SetGameOptions(options);
    dialog.Open();
    Press(dialog, GameOptionsDialogWindow::OPTION_BUILD_SPEED);
    // Locking the teams changes the victors as well, so cancelling has to restore an option that
    // was never pressed itself.
    Press(dialog, GameOptionsDialogWindow::OPTION_ARE_TEAMS_LOCKED);
    // The press is delivered to the dialog, which listens to its own Cancel button. The owner must
    // not hear of it, so its count stays at zero.
    dialog.OnScreenButtonPressed(dialog.GetCancelButton(), ButtonPressType::CURSOR_BUTTON_0);
    EXPECT_FALSE(dialog.IsOpen());
    EXPECT_EQ(owner.acceptedCount, 0);
    EXPECT_TRUE(dialog.GetGameOptions() == options);
}

// The shipped layout gives each yes/no option its two states, "true" and "false", and the buttons
// show the state's text: a press flips the option, a second press flips it back.
TEST(GameOptionsDialogWindowTest, TheShippedLayoutGivesTheYesNoOptionsTheirOnAndOffTexts)
{
    // The data file system is shared by the whole program. It is emptied and set up again so that
    // the layout is found, and emptied at the end so that later tests do not start with it.
    DataFileSystem& data = g_Core.GetDataFileSystem();
    data.Clear();
    data.Setup();
    {
        // The inner block ends the dialog and its definitions before the data file system is
        // cleared.
        OwnerOfDialog owner(false);
        GameOptionsDialogWindow dialog(owner);
        WindowDefs defs;
        dialog.RegisterDefs(defs);
        // The texts are string ids, the off text belonging to the value 0 and the on text to 1.
        struct Case
        {
            Option option;
            const wchar_t* offText;
            const wchar_t* onText;
        };
        const Case cases[] = {
            {GameOptionsDialogWindow::OPTION_ARE_TEAMS_LOCKED, L"IDS_GAMEOPTIONS_ARETEAMSLOCKED_OFF",
             L"IDS_GAMEOPTIONS_ARETEAMSLOCKED_ON"},
            {GameOptionsDialogWindow::OPTION_ARE_PIRATES_ACTIVE, L"IDS_GAMEOPTIONS_AREPIRATESACTIVE_OFF",
             L"IDS_GAMEOPTIONS_AREPIRATESACTIVE_ON"},
            {GameOptionsDialogWindow::OPTION_USE_QUICK_START, L"IDS_GAMEOPTIONS_USEQUICKSTART_OFF",
             L"IDS_GAMEOPTIONS_USEQUICKSTART_ON"},
            {GameOptionsDialogWindow::OPTION_DIPLOMATIC_VICTORY_ENABLED,
             L"IDS_GAMEOPTIONS_DIPLOMATICVICTORYENABLED_OFF", L"IDS_GAMEOPTIONS_DIPLOMATICVICTORYENABLED_ON"},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(static_cast<int>(c.option));
            ScreenButton& button = dialog.GetOptionButton(c.option);
            ASSERT_NE(dynamic_cast<StatefulBoolScreenButton*>(&button), nullptr);
            // The starting value is read and not assumed, so the checks hold whether an option is
            // on or off by default.
            const int first = dialog.GetOptionValue(c.option);
            EXPECT_STREQ(button.GetText(), first != 0 ? c.onText : c.offText);
            Press(dialog, c.option);
            // With the values 0 and 1, 1 - first is the opposite one: 0 gives 1 and 1 gives 0.
            EXPECT_EQ(dialog.GetOptionValue(c.option), 1 - first);
            EXPECT_STREQ(button.GetText(), first != 0 ? c.offText : c.onText);
            // The second cursor button flips it as well: a yes/no option has no way back to step.
            Press(dialog, c.option, false);
            EXPECT_EQ(dialog.GetOptionValue(c.option), first);
        }
        // The paces are still stepped through their values.
        EXPECT_EQ(dynamic_cast<StatefulBoolScreenButton*>(
                      &dialog.GetOptionButton(GameOptionsDialogWindow::OPTION_BUILD_SPEED)),
                  nullptr);
        // The dialog has to leave the definitions while both still exist.
        dialog.UnregisterDefs(defs);
    }
    data.Clear();
}

// Settings in a per-user folder of the test's own.
class GameOptionsDialogSettingsTest : public ::testing::Test
{
protected:
    // The settings are static and serve the whole program, so each test starts them from the
    // defaults. The folder is redirected first, because the settings file's path depends on it.
    void SetUp() override
    {
        wchar_t previous[1024];
        Platform::GetLocalAppDataFolder(previous, 1024);
        // The name is copied out of the local buffer, which ends with SetUp, so that TearDown can
        // put the folder back.
        m_PreviousUserFolder = previous;
        Platform::SetLocalAppDataFolderOverride(m_Folder.GetWidePath().c_str());
        Settings::SetDefaults(Settings::GROUP_ALL);
        Settings::Setup();
    }

    void TearDown() override
    {
        // The settings are shut down while the redirection still holds, so any file work this does
        // stays in the test's folder. The defaults are then put back for the tests that follow.
        Settings::Shutdown();
        Settings::SetDefaults(Settings::GROUP_ALL);
        Platform::SetLocalAppDataFolderOverride(m_PreviousUserFolder.c_str());
    }

    static bool IsSettingsFileWritten() { return std::filesystem::exists(Settings::GetFilePath().GetText()); }

    // As a member it lives until after TearDown, so the folder still exists when the settings are
    // shut down.
    Testing::TemporaryFolder m_Folder;
    std::wstring m_PreviousUserFolder;
};

// An owner that uses the last selection makes Open load the stored choices and Accept store the
// new ones. Both directions are checked, including a stored number that no button state matches.
TEST_F(GameOptionsDialogSettingsTest, TheNewGamesDialogStartsFromAndKeepsTheLastChoices)
{
    Settings::SetInt(SettingIndex::LastSelectedBuildSpeed, GamePace::Faster);
    Settings::SetBool(SettingIndex::LastSelectedArePiratesActive, false);
    // A hand-edited file's number the button does not have.
    Settings::SetInt(SettingIndex::LastSelectedNumberOfVictors, 42);
    // Any file written so far is removed, so that finding one at the end proves that accepting
    // wrote it.
    std::filesystem::remove(Settings::GetFilePath().GetText());

    OwnerOfDialog owner(true);
    GameOptionsDialogWindow dialog(owner);
    dialog.Open();
    GameOptions shown = dialog.GetGameOptions();
    EXPECT_EQ(shown.buildSpeed, GamePace::Faster);
    EXPECT_FALSE(shown.arePiratesActive);
    // The stored 42 matches no state of the button, so it falls back to One just as a damaged
    // value in the options does. The speed that was never stored shows its default.
    EXPECT_EQ(shown.numberOfVictors, NumberOfVictors::One);
    EXPECT_EQ(shown.researchSpeed, GamePace::Normal);

    Press(dialog, GameOptionsDialogWindow::OPTION_ARE_TEAMS_LOCKED);
    // Stepping back from Normal gives Small, the value expected in the settings below.
    Press(dialog, GameOptionsDialogWindow::OPTION_FLEET_SUPPLY_SCALAR, false);
    dialog.Accept();
    EXPECT_FALSE(dialog.IsOpen());
    EXPECT_EQ(owner.acceptedCount, 1);
    EXPECT_TRUE(Settings::GetBool(SettingIndex::LastSelectedAreTeamsLocked));
    // Only the teams button was pressed, but the victors that followed it to Locked are stored
    // too.
    EXPECT_EQ(Settings::GetInt(SettingIndex::LastSelectedNumberOfVictors), NumberOfVictors::Locked);
    EXPECT_EQ(Settings::GetInt(SettingIndex::LastSelectedFleetSupply), FleetSupplyScalar::Small);
    EXPECT_EQ(Settings::GetInt(SettingIndex::LastSelectedBuildSpeed), GamePace::Faster);
    EXPECT_FALSE(Settings::GetBool(SettingIndex::LastSelectedArePiratesActive));
    EXPECT_TRUE(IsSettingsFileWritten()) << "accepting writes the settings file";
}

// The same stored choice and the same kind of presses, but with an owner that does not use the
// last selection. The dialog must then neither read the settings on opening nor write them on
// accepting.
TEST_F(GameOptionsDialogSettingsTest, ALobbysDialogLeavesTheLastChoicesAlone)
{
    Settings::SetInt(SettingIndex::LastSelectedBuildSpeed, GamePace::Faster);
    std::filesystem::remove(Settings::GetFilePath().GetText());
    OwnerOfDialog owner(false);
    GameOptionsDialogWindow dialog(owner);
    dialog.Open();
    EXPECT_EQ(dialog.GetGameOptions().buildSpeed, GamePace::Normal) << "the lobby shows the setup's own options";
    // Two real changes are made before accepting, so unchanged settings below cannot be explained
    // by the dialog having had nothing to store.
    Press(dialog, GameOptionsDialogWindow::OPTION_BUILD_SPEED);
    Press(dialog, GameOptionsDialogWindow::OPTION_ARE_TEAMS_LOCKED);
    dialog.Accept();
    // The owner is still told of the acceptance; only the storing is left out.
    EXPECT_EQ(owner.acceptedCount, 1);
    EXPECT_EQ(Settings::GetInt(SettingIndex::LastSelectedBuildSpeed), GamePace::Faster);
    EXPECT_FALSE(Settings::GetBool(SettingIndex::LastSelectedAreTeamsLocked));
    EXPECT_FALSE(IsSettingsFileWritten());
}

} // namespace
} // namespace Yarv

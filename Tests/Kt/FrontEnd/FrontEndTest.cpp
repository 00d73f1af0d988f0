/*
 * Checks pieces of the front end one by one: where a screen is placed, a button that steps through
 * values, the seats of the lobby with their colour picker, and a game started from a save. The
 * seat tests give a window a PlayerSetup of their own, which the window edits in place, so most
 * results are read from the setup. The last test runs a real simulation and compares checksums
 * tick by tick, between the game that was saved and the one loaded from it.
 */
#include "Engine/Time/TimeSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameSaveSystem.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/FrontEnd/FrontEndScreen.h"
#include "Kt/FrontEnd/PlayerSetupWindow.h"
#include "Kt/FrontEnd/PlayerThemePickerWindow.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxySetup.h"
#include "Kt/Player/PlayerSetup.h"
#include "Kt/Player/PlayerStats.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Window/StatefulEnumScreenButton.h"
#include "Tests/Kt/Entity/Interfaces/MovementFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace Yarv
{
namespace
{

TEST(FrontEndScreenTest, EachLayoutModePlacesTheScreenInItsParent)
{
    struct Case
    {
        int mode;
        Rectangle parent;
        Rectangle expected;
    };
    // The screen is 1024 by 768. In a 1280 by 1024 parent, mode 0 leaves (1280 - 1024) / 2 = 128
    // on the left and (1024 - 768) / 2 = 128 above. In 800 by 600 the same sums give -112 and -84,
    // which are held at 0, so the screen runs past the right and bottom edges. Mode 1 adds the
    // parent's corner, 100 + 128 = 228, and keeps its top of 50. Mode 2 takes the parent's
    // rectangle as it is, and mode 7, which has no layout, gives an empty one.
    const Case cases[] = {
        // Centred in a larger window; never left of or above the corner in a smaller one.
        {0, Rectangle(0, 0, 1280, 1024), Rectangle(128, 128, 1152, 896)},
        {0, Rectangle(0, 0, 800, 600), Rectangle(0, 0, 1024, 768)},
        {0, Rectangle(0, 0, 1024, 768), Rectangle(0, 0, 1024, 768)},
        // Centred on the parent's middle at its top, from its own corner.
        {1, Rectangle(100, 50, 1380, 1074), Rectangle(228, 50, 1252, 818)},
        {2, Rectangle(10, 20, 30, 40), Rectangle(10, 20, 30, 40)},
        {7, Rectangle(0, 0, 1280, 1024), Rectangle(0, 0, 0, 0)},
    };
    for (const Case& c : cases)
    {
        const Rectangle area = FrontEndScreen::LayoutRect(c.mode, c.parent);
        EXPECT_EQ(area.m_Left, c.expected.m_Left) << "mode " << c.mode;
        EXPECT_EQ(area.m_Top, c.expected.m_Top) << "mode " << c.mode;
        EXPECT_EQ(area.m_Right, c.expected.m_Right) << "mode " << c.mode;
        EXPECT_EQ(area.m_Bottom, c.expected.m_Bottom) << "mode " << c.mode;
    }
}

// Keeps the states in the order they are reported, so a test sees how often the owner was called
// as well as with what.
class CountingStateCallback : public StatefulScreenButtonCallback
{
public:
    void OnStateChanged(StatefulEnumScreenButton& button) override { states.push_back(button.GetState()); }
    std::vector<int> states;
};

TEST(StatefulEnumScreenButtonTest, PressesStepThroughTheValuesAndWrapAtBothEnds)
{
    static const wchar_t* const VICTORS[] = {L"One", L"Two",   L"Three", L"Four", L"Five",
                                             L"Six", L"Seven", L"Eight", L"Nine", L"Locked"};
    // Declared before the button, so that it outlives the button that calls it.
    CountingStateCallback callback;
    StatefulEnumScreenButton button(L"numberOfVictorsButton", VICTORS, 10, &callback);
    // The owner hears the first state once, while the button is built.
    EXPECT_EQ(callback.states, (std::vector<int>{0}));
    button.OnScreenButtonPressed(button, ButtonPressType::CURSOR_BUTTON_1);
    EXPECT_EQ(button.GetState(), 9) << "the second cursor button steps back from the first value to the last";
    button.OnScreenButtonPressed(button, ButtonPressType::CURSOR_BUTTON_0);
    EXPECT_EQ(button.GetState(), 0) << "a primary press steps on from the last value to the first";
    button.OnScreenButtonPressed(button, ButtonPressType::ENTER_KEY);
    EXPECT_EQ(button.GetState(), 1);
    // One entry for the construction and one for each press: no press is reported twice or missed.
    EXPECT_EQ(callback.states, (std::vector<int>{0, 9, 0, 1}));
    // A state set directly wraps as a press does: -1 among ten values becomes 9.
    button.SetState(-1);
    EXPECT_EQ(button.GetState(), 9);
}

// The lobby's seats as a new single-player game on a three-seat map leaves them: the local human,
// a computer, a seat the map holds but nobody plays, and seats the map does not hold.
PlayerSetup MakeSkirmishSetup()
{
    PlayerSetup setup;
    setup.type = PlayerSetupType::SinglePlayerSkirmish;
    // Each seat's colour is its own index, so no two seats share one at the start; the picker test
    // counts on this when it follows a swap.
    for (int i = 0; i < PlayerSetup::SLOT_COUNT; ++i)
    {
        setup.GetSlot(i).SetCanBeAvailable(i < 3);
        setup.GetSlot(i).status = PlayerSetupSlotStatus::Closed;
        setup.GetSlot(i).colorIndex = i;
    }
    setup.GetSlot(0).status = PlayerSetupSlotStatus::Human;
    setup.GetSlot(0).name = L"Pilot";
    setup.GetSlot(1).status = PlayerSetupSlotStatus::AI;
    // The difficulty and the team both start at their last value, so a single step forward shows
    // the wrap, to Easy and to team 0.
    setup.GetSlot(1).aiDifficulty = PlayerAIDifficulty::Impossible;
    setup.GetSlot(1).teamIndex = 9;
    return setup;
}

TEST(PlayerSetupWindowTest, AClickChangesOnlyWhatTheSeatsRulesAllow)
{
    PlayerSetup setup = MakeSkirmishSetup();
    EntitySystem entitySystem;
    PlayerSetupWindow window(L"playerSetupWindow", setup, entitySystem);
    using Column = PlayerSetupWindow::Column;
    struct Case
    {
        int slot;
        Column column;
        int step;
        bool isChanged;
        const wchar_t* what;
    };
    // The cases run in order on one window, and later ones depend on earlier ones. Seat 1 has its
    // difficulty and team stepped while a computer still holds it; then it closes, and the same
    // click on its difficulty is refused. Moving a case changes what the ones after it should
    // expect.
    const Case cases[] = {
        {0, Column::COLUMN_STATUS, 1, false, L"the local player stays human"},
        {0, Column::COLUMN_DIFFICULTY, 1, false, L"a human has no difficulty"},
        {1, Column::COLUMN_DIFFICULTY, 1, true, L"the hardest computer becomes the easiest"},
        {1, Column::COLUMN_TEAM, 1, true, L"the last team wraps to the first"},
        {1, Column::COLUMN_STATUS, 1, true, L"a computer's seat closes"},
        {1, Column::COLUMN_DIFFICULTY, 1, false, L"a closed seat has no difficulty"},
        {2, Column::COLUMN_STATUS, -1, true, L"a closed seat the map holds takes a computer"},
        {3, Column::COLUMN_STATUS, 1, false, L"a seat the map does not hold stays closed"},
        {PlayerSetup::SLOT_COUNT, Column::COLUMN_STATUS, 1, false, L"no seat past the last"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(window.StepField(c.slot, c.column, c.step), c.isChanged) << c.what;
    }
    EXPECT_EQ(setup.GetSlot(0).status, PlayerSetupSlotStatus::Human);
    EXPECT_EQ(setup.GetSlot(1).status, PlayerSetupSlotStatus::Closed);
    // Closing the seat does not undo the earlier steps: it keeps the difficulty and team they
    // left.
    EXPECT_EQ(setup.GetSlot(1).aiDifficulty, PlayerAIDifficulty::Easy);
    EXPECT_EQ(setup.GetSlot(1).teamIndex, 0);
    EXPECT_EQ(setup.GetSlot(2).status, PlayerSetupSlotStatus::AI);
    EXPECT_EQ(setup.GetSlot(3).status, PlayerSetupSlotStatus::Closed);
    EXPECT_FALSE(window.GetButton(3, Column::COLUMN_STATUS).IsVisible()) << "a seat the map does not hold is hidden";
    EXPECT_TRUE(window.GetButton(2, Column::COLUMN_DIFFICULTY).IsVisible()) << "the new computer shows its difficulty";
}

TEST(PlayerSetupWindowTest, TheThemeButtonOpensTheSharedPickerWhichSwapsAComputersColourButNotAHumans)
{
    PlayerSetup setup = MakeSkirmishSetup();
    // Theme 5 and colour 1 differ, so a picker that mixed up the two indices would be noticed.
    setup.GetSlot(1).themeIndex = 5;
    EntitySystem entitySystem;
    PlayerSetupWindow window(L"playerSetupWindow", setup, entitySystem);
    PlayerThemePickerWindow& picker = window.GetThemePicker();
    EXPECT_FALSE(window.StepField(2, PlayerSetupWindow::COLUMN_THEME, 1)) << "a seat nobody plays has no theme";
    EXPECT_FALSE(picker.IsOpen());

    // The step counts as accepted although it only opens the picker; the seat changes when a
    // choice is made there.
    ASSERT_TRUE(window.StepField(1, PlayerSetupWindow::COLUMN_THEME, 1));
    ASSERT_TRUE(picker.IsOpen());
    ASSERT_NE(picker.GetCallback(), nullptr);
    EXPECT_EQ(picker.GetSelectedThemeIndex(), 5) << "the picker starts from the seat's theme";
    EXPECT_EQ(picker.GetSelectedColorIndex(), 1) << "and from its colour";
    EXPECT_EQ(setup.GetSlot(1).colorIndex, 1) << "opening the picker changes nothing";
    // Seat 0 is the human's (colour 0), seat 1 the computer's (colour 1), seat 2 nobody's (colour 2).
    struct Case
    {
        int slot;
        int color;
        bool isAvailable;
        const wchar_t* what;
    };
    // Only a human's hold on a colour keeps it from another seat. A computer's colour can be
    // taken, and so can that of a seat nobody plays.
    const Case cases[] = {
        {1, 0, false, L"the human's colour is not the computer's to take"},
        {1, 1, true, L"the seat's own colour"},
        {1, 2, true, L"a colour of a seat nobody plays"},
        {0, 0, true, L"the human's own colour"},
        {0, 1, true, L"the computer's colour, which it gives up in exchange"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(window.IsColorAvailable(c.slot, c.color), c.isAvailable) << c.what;
    }
    ASSERT_EQ(picker.GetColorButtonCount(), PlayerThemePickerWindow::COLOR_COUNT);
    // The picker was opened for seat 1, so its buttons follow the same rule for that seat: colour
    // 0 is off and colour 2 is on.
    EXPECT_FALSE(picker.GetColorButton(0).IsEnabled()) << "the picker greys the human's colour";
    EXPECT_TRUE(picker.GetColorButton(2).IsEnabled());

    // The choice comes back through the callback, as if made in the picker. Seat 1 goes from
    // colour 1 to 2 and seat 2, which held 2, gets 1, so the colours stay distinct.
    picker.GetCallback()->OnPicked(7, 2);
    EXPECT_EQ(setup.GetSlot(1).themeIndex, 7);
    EXPECT_EQ(setup.GetSlot(1).colorIndex, 2);
    EXPECT_EQ(setup.GetSlot(2).colorIndex, 1) << "the seat that held the colour takes the computer's";
    // The theme passed is the one the seat already has, so the colour alone decides the refusal.
    // The checks after it confirm that a refused pick changes neither seat.
    EXPECT_FALSE(window.PickTheme(1, 7, 0)) << "a human's colour is refused";
    EXPECT_FALSE(window.PickTheme(1, 7, PlayerThemePickerWindow::COLOR_COUNT)) << "no colour past the last";
    EXPECT_EQ(setup.GetSlot(0).colorIndex, 0);
    EXPECT_EQ(setup.GetSlot(1).colorIndex, 2);
}

// A game started by the start command from a saved game goes on from the save, on every machine,
// instead of generating a galaxy of its own.
class StartFromSaveTest : public Testing::MovementTest
{
};

TEST_F(StartFromSaveTest, TheStartCommandOfASavedGameLoadsItAndARefusedNameStartsNothing)
{
    constexpr int TICKS = 60;
    // Some ticks are played first, so that the save holds a game under way and not one just
    // started.
    for (int i = 0; i < 20; ++i)
    {
        m_Game.UpdateSimulation();
    }
    ASSERT_TRUE(m_Game.GetSaveSystem().Save(GameSaveType::SavedSinglePlayer, L"Started", GetGalaxy(), false));
    const int savedTick = g_TimeSystem.GetTick();
    std::vector<int32_t> wentOn;
    std::vector<int32_t> wentOnFull;
    // The saved game plays on for 60 ticks, and its sums after each are what the loaded game has
    // to repeat. Both kinds of sum are kept, since the full one can show a difference the short
    // one misses.
    for (int i = 0; i < TICKS; ++i)
    {
        m_Game.UpdateSimulation();
        wentOn.push_back(GetGalaxy().GetCheckSum(false));
        wentOnFull.push_back(GetGalaxy().GetCheckSum(true));
    }
    // The first game is let go before the start, so what follows can only come from the save.
    m_Game.ReleaseGame(false);

    GalaxySetup galaxySetup;
    galaxySetup.savedGameType = GameSaveType::SavedSinglePlayer;
    galaxySetup.savedGameFileName = L"Started";
    m_Game.StartGameFromSetups(12345, galaxySetup, m_Game.GetPlayerSetup());
    ASSERT_TRUE(m_Game.IsSimulationStarted());
    // The clock goes on from the tick of the save, not from the later tick the first game reached.
    EXPECT_EQ(g_TimeSystem.GetTick(), savedTick);
    // The player of the loaded game clicks once more than the one who saved it: a count of this
    // machine's own inputs, which the full sum leaves out.
    PlayerStats::AddToPlayerMiscStat(GetGalaxy().GetPlayerSystem(), m_Game.GetActivePlayerIndex(),
                                     PlayerStats::USER_ACTIONS_STAT, 1.0f);
    std::vector<int32_t> loaded;
    std::vector<int32_t> loadedFull;
    for (int i = 0; i < TICKS; ++i)
    {
        m_Game.UpdateSimulation();
        loaded.push_back(GetGalaxy().GetCheckSum(false));
        loadedFull.push_back(GetGalaxy().GetCheckSum(true));
    }
    // The lists are compared whole, so a difference at any of the 60 ticks fails the test, even if
    // the last sums agree.
    EXPECT_EQ(loaded, wentOn);
    EXPECT_EQ(loadedFull, wentOnFull) << "the loaded game's whole state equals the saved one's";
    m_Game.ReleaseGame(false);

    galaxySetup.savedGameFileName = L"../Started";
    // The same setup is used with a name that steps out of its folder. The start must refuse it
    // without falling back to a newly generated galaxy.
    m_Game.StartGameFromSetups(12345, galaxySetup, m_Game.GetPlayerSetup());
    EXPECT_FALSE(m_Game.IsSimulationStarted());
    EXPECT_FALSE(m_Game.IsGameCreated()) << "a save that cannot be loaded leaves no game behind";
}

} // namespace
} // namespace Yarv

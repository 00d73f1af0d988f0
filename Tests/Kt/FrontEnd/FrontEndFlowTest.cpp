#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Time/TimeSystem.h"
#include "Engine/Window/BrushSystem.h"
#include "Engine/Window/ButtonPressType.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameOptions.h"
#include "Kt/Core/GameRecordSystem.h"
#include "Kt/Core/GameSaveSystem.h"
#include "Kt/Core/GameSetup.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IParent.h"
#include "Kt/FrontEnd/FrontEnd.h"
#include "Kt/FrontEnd/GameOptionsDialogWindow.h"
#include "Kt/FrontEnd/SinglePlayerGameLobbyScreen.h"
#include "Kt/FrontEnd/SinglePlayerSetupScreen.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxySetup.h"
#include "Kt/Galaxy/SpatialSystem.h"
#include "Kt/Player/PlayerSetup.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Render/CameraController.h"
#include "Kt/Render/CameraSystem.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace Yarv
{
namespace
{

void Press(ScreenButton& button)
{
    button.OnButtonPressed(button, ButtonPressType::CURSOR_BUTTON_0);
}

// A headless game whose front end is started by the test, as a host or a tool that drives it does:
// the same screens, buttons and dialogs the window shows, pressed through their own calls.
class FrontEndFlowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Game.Setup());
        // The brushes the screens' layouts name, as the engine's start chain reads them.
        g_Core.GetBrushSystem().StartUp();
        m_Game.GetFrontEnd().StartUp(m_Game.GetWindowDefs());
    }

    void TearDown() override
    {
        if (m_Game.IsGameCreated())
        {
            m_Game.ReleaseGame(false);
        }
        m_Game.Shutdown();
        g_Core.GetBrushSystem().ShutDown();
        g_TimeSystem.SetGameTime(0, 0.0);
    }

    template <class T>
    T& GetScreen(int id)
    {
        return *static_cast<T*>(m_Game.GetFrontEnd().GetScreen(id));
    }

    // The settings, the shipped data and the string table, as the program sets them up.
    Determinism::Harness m_Harness{{}};
    Game m_Game;
};

TEST_F(FrontEndFlowTest, ANewGameSetUpInTheScreensStartsWithItsOptionsAndNoOpenSeat)
{
    FrontEnd& frontEnd = m_Game.GetFrontEnd();
    frontEnd.ChangeScreen(FrontEnd::SINGLE_PLAYER_SETUP);
    frontEnd.Update();
    ASSERT_EQ(frontEnd.GetCurrentScreen(), FrontEnd::SINGLE_PLAYER_SETUP);
    SinglePlayerSetupScreen& setup = GetScreen<SinglePlayerSetupScreen>(FrontEnd::SINGLE_PLAYER_SETUP);
    GalaxySetupWindow& galaxySetup = setup.GetNewGameTab().GetGalaxySetupWindow();
    galaxySetup.Refresh();
    ASSERT_GT(galaxySetup.GetScenarioList().GetNumItems(), 1);
    // The second small map seats three players.
    galaxySetup.GetScenarioList().SetSelectedItem(1);

    // The new game's options start from the defaults of a fresh settings file; the pace chosen here
    // goes with the map to the lobby.
    GameOptionsDialogWindow& newGameOptions = galaxySetup.GetGameOptionsDialog();
    Press(galaxySetup.GetOpenGameOptionsDialogButton());
    ASSERT_TRUE(newGameOptions.IsOpen());
    Press(newGameOptions.GetOptionButton(GameOptionsDialogWindow::OPTION_BUILD_SPEED));
    Press(newGameOptions.GetAcceptButton());
    EXPECT_FALSE(newGameOptions.IsOpen());
    Press(setup.GetNewGameTab().GetPlayButton());
    EXPECT_EQ(frontEnd.GetScreenToOpen(), FrontEnd::SINGLE_PLAYER_LOBBY);
    EXPECT_EQ(m_Game.GetGameSetup().GetGalaxySetup().gameOptions.buildSpeed, GamePace::Fast);

    SinglePlayerGameLobbyScreen& lobby = GetScreen<SinglePlayerGameLobbyScreen>(FrontEnd::SINGLE_PLAYER_LOBBY);
    lobby.SetGameSetup();
    GameOptionsDialogWindow& lobbyOptions = lobby.GetGameOptionsDialog();
    Press(lobby.GetOpenGameOptionsDialogButton());
    ASSERT_TRUE(lobbyOptions.IsOpen());
    EXPECT_EQ(lobbyOptions.GetGameOptions().buildSpeed, GamePace::Fast) << "the lobby shows the setup's options";
    Press(lobbyOptions.GetOptionButton(GameOptionsDialogWindow::OPTION_ARE_TEAMS_LOCKED));
    Press(lobbyOptions.GetAcceptButton());
    const GameOptions& chosen = m_Game.GetGameSetup().GetGalaxySetup().gameOptions;
    EXPECT_TRUE(chosen.areTeamsLocked);
    EXPECT_EQ(chosen.numberOfVictors, NumberOfVictors::Locked);
    EXPECT_EQ(chosen.buildSpeed, GamePace::Fast);

    // A seat of the map is left open for a player who never comes: the start closes it.
    PlayerSetup& seats = m_Game.GetPlayerSetup();
    int openSeat = -1;
    for (int i = PlayerSetup::SLOT_COUNT - 1; i >= 0 && openSeat == -1; --i)
    {
        if (seats.GetSlot(i).status == PlayerSetupSlotStatus::AI && seats.GetSlot(i).canBeAvailable)
        {
            openSeat = i;
        }
    }
    ASSERT_NE(openSeat, -1) << "the lobby seats a computer player";
    seats.GetSlot(openSeat).status = PlayerSetupSlotStatus::Available;
    ASSERT_TRUE(lobby.IsWindowEnabled(&lobby.GetStartGameButton()));
    Press(lobby.GetStartGameButton());
    for (int i = 0; i < 20 && !m_Game.IsSimulationStarted(); ++i)
    {
        m_Game.Update(0.01f);
    }
    ASSERT_TRUE(m_Game.IsSimulationStarted());
    EXPECT_EQ(m_Game.GetPlayerSetup().GetSlot(openSeat).status, PlayerSetupSlotStatus::Closed);
    EXPECT_FALSE(frontEnd.IsVisible()) << "the front end gives way to the galaxy";
    const Galaxy& galaxy = m_Game.GetGalaxy();
    EXPECT_TRUE(galaxy.GetGalaxySetup().gameOptions.areTeamsLocked);
    EXPECT_EQ(galaxy.GetGalaxySetup().gameOptions.buildSpeed, GamePace::Fast);
    EXPECT_TRUE(galaxy.GetPlayerSystem().GetGameOptions().areTeamsLocked);
    EXPECT_EQ(galaxy.GetPlayerSystem().GetPlayerSetup().GetSlot(openSeat).status, PlayerSetupSlotStatus::Closed);
}

// The automatic game's first ticks, from its start to its end: the galaxy's checksum after each.
std::vector<int32_t> PlayAutoStartedGame(Game& game, int ticks)
{
    game.AutoStartGame();
    for (int i = 0; i < 20 && !game.IsSimulationStarted(); ++i)
    {
        game.Update(0.01f);
    }
    std::vector<int32_t> checkSums;
    for (int i = 0; i < ticks && game.IsSimulationStarted(); ++i)
    {
        game.Update(0.01f);
        checkSums.push_back(game.GetGalaxy().GetCheckSum(true));
    }
    game.GetGameSetup().QuitToFrontEnd();
    return checkSums;
}

// The planet of the front end's star that the camera goes to for a screen.
const Entity* GetScreenPlanet(const Galaxy& galaxy, int screen)
{
    const IParent* const pStar = (*galaxy.GetStars().ConstBegin())->GetIParentPtr();
    int at = 0;
    for (EntityList::ConstIterator it = pStar->GetChildren().ConstBegin(); it != pStar->GetChildren().ConstEnd();
         ++it, ++at)
    {
        if (at == screen % pStar->GetChildren().Size())
        {
            return *it;
        }
    }
    return nullptr;
}

// Back from a game, the front end builds its galaxy behind the menu: the camera goes to the screen's
// planet of its star, by itself, and on to the next screen's in a flight, turning slowly; the galaxy
// runs while the screens show. A game started then lets it go, and plays tick for tick as the same
// game started before the front end ever had a galaxy.
TEST_F(FrontEndFlowTest, TheGalaxyBehindTheScreensRunsAndLeavesNoTraceInTheNextGame)
{
    constexpr int GAME_TICKS = 150;
    FrontEnd& frontEnd = m_Game.GetFrontEnd();
    // The galaxy keeps what only drawing reads (the entities in sight), as a game with a screen does.
    m_Game.GetGalaxy().GetSpatialSystem().SetIsDrawn(true);
    const std::vector<int32_t> before = PlayAutoStartedGame(m_Game, GAME_TICKS);
    ASSERT_EQ(before.size(), static_cast<size_t>(GAME_TICKS));
    EXPECT_FALSE(frontEnd.HasGalaxy()) << "the setting was off";

    Settings::SetBool(SettingIndex::Kt_CREATE_GALAXY_FOR_FRONTEND, true);
    frontEnd.Update();
    ASSERT_EQ(frontEnd.GetCurrentScreen(), FrontEnd::MAIN_MENU);
    frontEnd.ChangeScreen(FrontEnd::SINGLE_PLAYER_SETUP);
    ASSERT_TRUE(frontEnd.HasGalaxy());
    const Galaxy& galaxy = m_Game.GetGalaxy();
    ASSERT_EQ(frontEnd.GetGalaxy(), &galaxy);
    ASSERT_EQ(galaxy.GetStars().Size(), 1);
    ASSERT_EQ((*galaxy.GetStars().ConstBegin())->GetIParentPtr()->GetChildren().Size(), 6) << "the map's six planets";
    CameraController& camera = g_CameraSystem.GetMainCameraController();
    EXPECT_EQ(camera.GetZoomTarget(), GetScreenPlanet(galaxy, FrontEnd::SINGLE_PLAYER_SETUP));
    EXPECT_TRUE(camera.IsFlightInProgress()) << "from one screen to the next the camera flies";
    EXPECT_TRUE(camera.IsFrontEndRotating());

    const int tick = g_TimeSystem.GetTick();
    for (int i = 0; i < 100; ++i)
    {
        m_Game.Update(0.01f);
    }
    EXPECT_EQ(g_TimeSystem.GetTick(), tick + 100) << "the galaxy behind the screens runs";
    // Options wraps round the six planets to the third.
    frontEnd.ChangeScreen(FrontEnd::OPTIONS);
    EXPECT_EQ(camera.GetZoomTarget(), GetScreenPlanet(galaxy, FrontEnd::OPTIONS));

    const std::vector<int32_t> after = PlayAutoStartedGame(m_Game, GAME_TICKS);
    EXPECT_EQ(after, before);
    EXPECT_TRUE(frontEnd.HasGalaxy()) << "and the menu has it again";
    m_Game.GetFrontEnd().Hide();
    EXPECT_FALSE(frontEnd.HasGalaxy());
    EXPECT_FALSE(galaxy.IsStartedUp());
    EXPECT_FALSE(camera.IsFrontEndRotating());
}

// The rest of the menu's single-player path without a window: a game saved as it plays is loaded
// from the saved games' tab and the lobby, and goes on with the checksums the game had after its
// save; the game's own record, chosen on the records' tab, plays to its end with no tick that
// differs from the game it recorded.
TEST_F(FrontEndFlowTest, ASavedGameAndARecordStartFromTheLoadTabsAndGoOnAsTheyWereWritten)
{
    constexpr int TICKS_BEFORE_SAVE = 30;
    constexpr int TICKS_COMPARED = 20;
    Settings::SetBool(SettingIndex::IsAutoRecordOn, true);
    m_Game.AutoStartGame();
    for (int i = 0; i < 20 && !m_Game.IsSimulationStarted(); ++i)
    {
        m_Game.Update(0.01f);
    }
    ASSERT_TRUE(m_Game.IsSimulationStarted());
    for (int i = 0; i < TICKS_BEFORE_SAVE; ++i)
    {
        m_Game.Update(0.01f);
    }
    // The save holds the state between ticks: it is written once the next tick is over.
    ASSERT_TRUE(m_Game.SaveGame(L"FrontEndFlow"));
    m_Game.Update(0.01f);
    std::vector<int32_t> afterSave;
    for (int i = 0; i < TICKS_COMPARED; ++i)
    {
        m_Game.Update(0.01f);
        afterSave.push_back(m_Game.GetGalaxy().GetCheckSum(true));
    }
    m_Game.GetGameSetup().QuitToFrontEnd();
    ASSERT_FALSE(m_Game.IsSimulationStarted());

    SinglePlayerSetupScreen& setup = GetScreen<SinglePlayerSetupScreen>(FrontEnd::SINGLE_PLAYER_SETUP);
    SinglePlayerLoadSavedGameContentWindow& saves = setup.GetLoadSavedGameTab();
    saves.OnTabActivated();
    ASSERT_EQ(saves.GetGameSaveType(), GameSaveType::SavedSinglePlayer);
    ASSERT_NE(saves.GetFileNameList().GetSelectedFileName(), nullptr);
    EXPECT_STREQ(saves.GetFileNameList().GetSelectedFileName(), L"FrontEndFlow");
    ASSERT_TRUE(saves.GetGalaxyInfoWindow().IsValid());
    Press(saves.GetLoadButton());
    SinglePlayerGameLobbyScreen& lobby = GetScreen<SinglePlayerGameLobbyScreen>(FrontEnd::SINGLE_PLAYER_LOBBY);
    lobby.SetGameSetup();
    Press(lobby.GetStartGameButton());
    for (int i = 0; i < 20 && !m_Game.IsSimulationStarted(); ++i)
    {
        m_Game.Update(0.01f);
    }
    ASSERT_TRUE(m_Game.IsSimulationStarted()) << "the saved game starts from its lobby";
    std::vector<int32_t> loaded;
    for (int i = 0; i < TICKS_COMPARED; ++i)
    {
        m_Game.Update(0.01f);
        loaded.push_back(m_Game.GetGalaxy().GetCheckSum(true));
    }
    EXPECT_EQ(loaded, afterSave);
    m_Game.GetGameSetup().QuitToFrontEnd();

    // The newest of the automatic records, which the games wrote as they ended.
    SinglePlayerLoadSavedGameContentWindow& records = setup.GetLoadRecordedGameTab();
    records.OnTabActivated();
    // The kind button steps from the records kept by hand to the automatic ones.
    Press(records.GetSaveTypeButton());
    ASSERT_EQ(records.GetGameSaveType(), GameSaveType::AutoRecordedSinglePlayer);
    ASSERT_NE(records.GetFileNameList().GetSelectedFileName(), nullptr) << "the games were recorded";
    ASSERT_TRUE(records.GetGalaxyInfoWindow().IsValid());
    Press(records.GetLoadButton());
    for (int i = 0; i < 20 && !m_Game.IsSimulationStarted(); ++i)
    {
        m_Game.Update(0.01f);
    }
    ASSERT_TRUE(m_Game.IsPlayingBackRecord()) << "the record plays at once, with no lobby";
    GameRecordSystem& recordSystem = m_Game.GetRecordSystem();
    int played = 0;
    for (; played < 1000 && recordSystem.CanPlaybackAdvance(); ++played)
    {
        m_Game.Update(0.01f);
    }
    EXPECT_FALSE(recordSystem.CanPlaybackAdvance()) << "the record played to its end";
    EXPECT_GE(played, TICKS_COMPARED);
    EXPECT_EQ(recordSystem.GetPlaybackMismatchCount(), 0);
}

} // namespace
} // namespace Yarv

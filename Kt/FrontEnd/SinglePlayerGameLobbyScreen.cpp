/*
 * Shows the game setup before a single-player game starts and lets the player change its options,
 * go back or start. The game's own setup holds the state: SetGameSetup copies it into the galaxy
 * information and the options dialog, and accepted options are written back to it and then shown
 * afresh. The screen is itself the callback of its buttons and of the dialog, so presses and
 * accepted options both arrive here.
 */
#include "Kt/FrontEnd/SinglePlayerGameLobbyScreen.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameSaveSystem.h"
#include "Kt/Core/GameSetup.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/FrontEnd/FrontEnd.h"
#include "Kt/Galaxy/GalaxySetup.h"
#include "Kt/Player/PlayerSetup.h"

namespace Yarv
{

SinglePlayerGameLobbyScreen::SinglePlayerGameLobbyScreen(FrontEnd& frontEnd)
    : FrontEndScreen(L"SinglePlayerGameLobbyScreen", frontEnd), m_BackButton(L"backButton", this),
      m_StartGameButton(L"startGameButton", this), m_OpenGameOptionsDialogButton(L"openGameOptionsDialogButton", this),
      m_PlayerSetupWindow(L"playerSetupWindow", frontEnd.GetGame().GetPlayerSetup(),
                          frontEnd.GetGame().GetEntitySystem()),
      m_GalaxyInfoWindow(L"galaxyInfoWindow", GalaxyInfoWindow::MODE_GALAXY_SETUP), m_GameOptionsDialog(*this)
{
    AddChild(&m_BackButton);
    AddChild(&m_StartGameButton);
    AddChild(&m_OpenGameOptionsDialogButton);
    AddChild(&m_PlayerSetupWindow);
    AddChild(&m_GalaxyInfoWindow);
    // Last, so that the open dialog covers the whole screen.
    AddChild(&m_GameOptionsDialog);
    m_PlayerSetupWindow.AddDialogsTo(*this);
}

SinglePlayerGameLobbyScreen::~SinglePlayerGameLobbyScreen()
{
    RemoveAllChildren();
}

void SinglePlayerGameLobbyScreen::RegisterDefs(WindowDefs& windowDefs)
{
    windowDefs.Register(*this, this, LAYOUT_NAME);
    m_GameOptionsDialog.RegisterDefs(windowDefs);
    m_PlayerSetupWindow.RegisterDefs(windowDefs);
}

void SinglePlayerGameLobbyScreen::UnregisterDefs(WindowDefs& windowDefs)
{
    m_PlayerSetupWindow.UnregisterDefs(windowDefs);
    m_GameOptionsDialog.UnregisterDefs(windowDefs);
    windowDefs.Unregister(*this);
}

void SinglePlayerGameLobbyScreen::Load(Archive& archive)
{
    archive.ReadSingleLine(L"backdrop", m_Backdrop);
    archive.ReadBlock(L"backButton", m_BackButton);
    archive.ReadBlock(L"startGameButton", m_StartGameButton);
    archive.ReadBlock(L"openGameOptionsDialogButton", m_OpenGameOptionsDialogButton);
    archive.ReadBlock(L"playerSetupWindow", m_PlayerSetupWindow);
    archive.ReadBlock(L"galaxyInfoWindow", m_GalaxyInfoWindow);
}

// Brings the windows in line with the game setup. A saved game is shown from its file, a new one
// from the galaxy setup and the scenario. The information window has to be filled first, because
// the dialog takes its options from there. Whatever was set in the dialog but not accepted is
// replaced.
void SinglePlayerGameLobbyScreen::SetGameSetup()
{
    Game& game = GetFrontEnd().GetGame();
    const GalaxySetup& galaxySetup = game.GetGameSetup().GetGalaxySetup();
    if (galaxySetup.savedGameType != GalaxySetup::SAVED_GAME_TYPE_INVALID)
    {
        m_GalaxyInfoWindow.ShowSavedFile(game.GetSaveSystem(), galaxySetup.savedGameType,
                                         galaxySetup.savedGameFileName);
    }
    else
    {
        m_GalaxyInfoWindow.Show(galaxySetup, &game.GetGalaxyScenarioDef());
    }
    m_GameOptionsDialog.SetGameOptions(m_GalaxyInfoWindow.GetGameOptions());
    m_PlayerSetupWindow.Refresh();
}

void SinglePlayerGameLobbyScreen::OnShown()
{
    // Both dialogs are closed first, as an earlier visit may have left them open.
    m_GameOptionsDialog.Close();
    m_PlayerSetupWindow.GetThemePicker().Close();
    SetGameSetup();
}

void SinglePlayerGameLobbyScreen::Render(const CursorCoord&)
{
    PaintBrushStretched(*this, m_Backdrop.GetBrush(), GetRect());
}

bool SinglePlayerGameLobbyScreen::IsWindowEnabled(const Window* pChild) const
{
    if (pChild == &m_StartGameButton)
    {
        // Asked of the setup each time rather than stored, so the button follows changes to the
        // setup.
        return GetFrontEnd().GetGame().GetGameSetup().CanStartGame();
    }
    return true;
}

// Options can be changed only by the host and only for a new game; a player who is not the host,
// or any loaded saved game, makes the dialog read-only.
bool SinglePlayerGameLobbyScreen::IsReadOnly() const
{
    const PlayerSetup& playerSetup = GetFrontEnd().GetGame().GetPlayerSetup();
    return !playerSetup.IsHost() || playerSetup.IsLoadSavedGameType();
}

void SinglePlayerGameLobbyScreen::OnOptionsAccepted()
{
    if (IsReadOnly())
    {
        return;
    }
    Game& game = GetFrontEnd().GetGame();
    // The dialog's options must be stored before SetGameSetup runs, since that call sets the
    // dialog's options again from the information window.
    game.GetGameSetup().GetGalaxySetup().gameOptions = m_GameOptionsDialog.GetGameOptions();
    LOG(L"FrontEnd: the lobby's game options were changed.\n");
    SetGameSetup();
}

void SinglePlayerGameLobbyScreen::OnScreenButtonPressed(ScreenButton& button, ButtonPressType::Enum)
{
    if (&button == &m_BackButton)
    {
        GetFrontEnd().ChangeScreen(FrontEnd::SINGLE_PLAYER_SETUP);
    }
    else if (&button == &m_OpenGameOptionsDialogButton)
    {
        // The dialog shows the setup's options, not what an earlier visit left on its buttons.
        SetGameSetup();
        m_GameOptionsDialog.Open();
    }
    else if (&button == &m_StartGameButton)
    {
        GameSetup& gameSetup = GetFrontEnd().GetGame().GetGameSetup();
        // The condition that enables the button is checked again at the press, so a press that
        // arrives while the setup cannot start does nothing.
        if (gameSetup.CanStartGame())
        {
            gameSetup.StartGame();
        }
    }
}

} // namespace Yarv

#include "Kt/Core/GameUserInput.h"

#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/Window/GamePadEvent.h"
#include "Engine/Window/Window.h"
#include "Kt/Core/Cursor.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/UserActionSystem.h"
#include "Kt/Core/UserInterface.h"
#include "Kt/Debug/GameDebugMenu.h"
#include "Kt/FrontEnd/FrontEnd.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerStats.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Window/Support/HUD.h"

namespace Yarv
{

bool GameUserInputHandler::IsGalaxyStartedUp() const
{
    return m_Game.IsSimulationStarted() && m_Game.GetGalaxy().IsStartedUp();
}

bool GameUserInputHandler::PerformGlobalAction(UserInputID::Enum id)
{
    switch (id)
    {
        case UserInputID::TOGGLE_FULLSCREEN:
            g_Core.ToggleFullScreen();
            return true;
        case UserInputID::ToggleHUD:
            if (!IsGalaxyStartedUp())
            {
                return false;
            }
            // Placeholder: the screenshot switches join the flip here.
            g_HUD.SetIsVisible(!g_HUD.IsVisible());
            return true;
        case UserInputID::ToggleQuickNPCWindow:
            if (!IsGalaxyStartedUp())
            {
                return false;
            }
            Settings::ToggleBool(SettingIndex::ShowQuickNPCWindow);
            return true;
        case UserInputID::TakeScreenShot:
            if (g_Core.GetD3D9() != nullptr)
            {
                g_Core.GetD3D9()->RequestScreenShot();
            }
            return true;
        case UserInputID::TakeHighResScreenShot:
            // Placeholder: the main camera's high-resolution screenshot and its HUD notice go here.
            return true;
        case UserInputID::DEBUGMENU_TOGGLEOPENCLOSE:
            // Placeholder: the engine debug menu opens or closes here.
            return true;
        case UserInputID::ToggleDebugMenu:
            m_Game.GetDebugMenu().Toggle();
            return true;
        case UserInputID::DEBUG_TOGGLE_DISABLEMINIMUMDISTANCETOTARGET:
        case UserInputID::DebugToggleProfiler:
        case UserInputID::DebugToggleEntityState:
        case UserInputID::DebugToggleEntityIDs:
        case UserInputID::DEBUG_IGNORESENSORS:
            // Placeholder: the game debug menu's switches and their notices go here.
            return true;
        case UserInputID::DEBUG_TOGGLEPLAYERAI:
            m_Game.PostNotice(m_Game.GetDebugMenu().ToggleAIDisabled() ? L"Player AI: OFF" : L"Player AI: ON");
            return true;
        case UserInputID::DEBUG_ATTEMPT_SINGLESTEP:
            m_Game.RequestSingleStep();
            return true;
        default:
            return false;
    }
}

bool GameUserInputHandler::PerformUserAction(UserInputID::Enum id)
{
    return g_UserActionSystem.Perform(id, true);
}

bool GameUserInputHandler::IsGalaxyViewLive() const
{
    // The galaxy behind the front end's screens is only looked at: the cursor acts on the windows.
    return !m_Game.GetFrontEnd().IsActive();
}

void GameUserInputHandler::OnCursorMove(int axis, float delta)
{
    if (!IsGalaxyViewLive())
    {
        return;
    }
    if (axis == 0)
    {
        g_UserInterface.OnCursorMoveX(delta);
    }
    else
    {
        g_UserInterface.OnCursorMoveY(delta);
    }
}

void GameUserInputHandler::OnScrollWheel(float delta)
{
    // A window under the cursor (a list, a scroll bar) takes the wheel before the camera's zoom.
    if (g_MainWindow.HandleScrollWheelMoved(CursorCoord{g_Cursor.GetX(), g_Cursor.GetY()}, delta) ||
        !IsGalaxyViewLive())
    {
        return;
    }
    g_UserInterface.OnScrollWheel(delta);
}

void GameUserInputHandler::OnCursorButton(int button, bool isDown)
{
    // Every reader agrees on the buttons during the event.
    g_Cursor.SetInputState(button, isDown ? Cursor::InputState::Down : Cursor::InputState::Up);
    const CursorCoord position{g_Cursor.GetX(), g_Cursor.GetY()};
    // A press goes to the windows first: one that lands on a window never reaches the galaxy view.
    if (isDown)
    {
        if (!g_MainWindow.HandleCursorDown(position, button) && IsGalaxyViewLive())
        {
            g_UserInterface.OnCursorDown(button);
        }
        return;
    }
    if (!IsGalaxyViewLive())
    {
        g_MainWindow.HandleCursorUp(position, button);
        return;
    }
    // A release may end one of the galaxy view's own gestures (the band box) before any window
    // sees it; otherwise the windows have it first.
    if (g_UserInterface.OnBandBoxCursorUp(button) || !g_MainWindow.HandleCursorUp(position, button))
    {
        g_UserInterface.OnCursorUp(button);
    }
}

void GameUserInputHandler::OnCursorPlaced(int x, int y)
{
    m_Game.OnCursorMoved(x, y);
}

bool GameUserInputHandler::OnGamePadButton(int button, bool isDown)
{
    if (button != PAD_ACCEPT_BUTTON)
    {
        return false;
    }
    // The windows' accept button is button 0; its flag is set on the release, which no control
    // presses on.
    return g_MainWindow.HandleGamePadInput(GamePadEvent::MakeButton(0, !isDown));
}

bool GameUserInputHandler::AreMouseButtonsSwapped() const
{
    return Settings::GetBool(SettingIndex::AreMouseButtonsSwapped);
}

bool GameUserInputHandler::NavigateDebugMenu(UserInputID::Enum, bool)
{
    // Placeholder: the engine debug menu's navigation takes the key here while the menu is open.
    return false;
}

void GameUserInputHandler::OnUserActionCounted()
{
    if (!IsGalaxyStartedUp())
    {
        return;
    }
    // Machine-local: statistics take no part in the checksum.
    PlayerStats::AddToPlayerMiscStat(m_Game.GetGalaxy().GetPlayerSystem(), m_Game.GetActivePlayerIndex(),
                                     PlayerStats::USER_ACTIONS_STAT, 1.0f);
}

} // namespace Yarv

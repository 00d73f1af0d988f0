#include "Kt/Window/Support/HUD.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/String/LogText.h"
#include "Engine/Window/WindowPainter.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameRecordSystem.h"
#include "Kt/Core/UserActionSystem.h"
#include "Kt/Core/UserInterface.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/ICapitalShip.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IRender.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyPosition.h"
#include "Kt/Galaxy/SensorSystem.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Render/CameraSystem.h"
#include "Kt/Render/GalaxyCamera.h"
#include "Kt/Render/VisibilitySystem.h"
#include "Kt/Window/HUDWindows/BottomWindow.h"
#include "Kt/Window/HUDWindows/ChangeNameWindow.h"
#include "Kt/Window/HUDWindows/ChatWindow.h"
#include "Kt/Window/HUDWindows/DetailedInfoCardWindow.h"
#include "Kt/Window/HUDWindows/GameEventWindow.h"
#include "Kt/Window/HUDWindows/GameOverWindow.h"
#include "Kt/Window/HUDWindows/PlaybackWindow.h"
#include "Kt/Window/HUDWindows/QuickMarketWindow.h"
#include "Kt/Window/HUDWindows/ScuttleWindow.h"
#include "Kt/Window/HUDWindows/TopWindow.h"
#include "Kt/Window/Screens/EscapeMenuScreen.h"
#include "Kt/Window/Support/HUDSkinBrush.h"
#include "Kt/Window/Support/MarketScreenInfoCard.h"

namespace Yarv
{

HUD g_HUD;

namespace
{

int ActivePlayerIndexOrNone()
{
    return g_Game.HasGalaxy() ? g_Game.GetGalaxy().GetPlayerSystem().GetActivePlayerIndex() : -1;
}

} // namespace

HUD::HUD() : Window(L"HUD")
{
    SetIsVisible(false);
}

HUD::~HUD()
{
    ASSERT(!m_IsStartedUp);
}

void HUD::StartUp(WindowDefs& defs)
{
    ASSERT(m_pBottomWindow == nullptr);
    // Placeholder: the empire window's info card is made here, and the empire window joins after the
    // top window, with the HUD's other windows; the screens and the tutorial window join between the
    // quick market and the chat window.
    m_pMarketScreenInfoCard = new MarketScreenInfoCard();
    m_pPlaybackWindow = new PlaybackWindow();
    AddChild(m_pPlaybackWindow);
    m_pTopWindow = new TopWindow();
    AddChild(m_pTopWindow);
    m_pBottomWindow = new BottomWindow();
    AddChild(m_pBottomWindow);
    m_pChangeNameWindow = new ChangeNameWindow();
    AddChild(m_pChangeNameWindow);
    m_pScuttleWindow = new ScuttleWindow();
    AddChild(m_pScuttleWindow);
    m_pQuickMarketWindow = new QuickMarketWindow(*m_pTopWindow);
    AddChild(m_pQuickMarketWindow);
    m_pChatWindow = new ChatWindow();
    AddChild(m_pChatWindow);
    m_pGameEventWindow = new GameEventWindow();
    AddChild(m_pGameEventWindow);
    m_pEscapeMenu = new EscapeMenuScreen(g_Game.GetFrontEnd(), g_Game);
    AddChild(m_pEscapeMenu);
    m_pGameOverWindow = new GameOverWindow();
    AddChild(m_pGameOverWindow);
    ASSERT(!m_IsStartedUp);
    m_IsStartedUp = true;
    m_pPlaybackWindow->StartUp(defs);
    m_pTopWindow->StartUp(defs);
    m_pBottomWindow->StartUp(defs);
    m_pChangeNameWindow->StartUp(defs);
    m_pScuttleWindow->StartUp(defs);
    m_pQuickMarketWindow->StartUp(defs);
    m_pChatWindow->StartUp(defs);
    m_pGameEventWindow->StartUp(defs);
    m_pEscapeMenu->RegisterDefs(defs);
    m_pGameOverWindow->StartUp(defs);
    SetIsVisible(false);
}

void HUD::ShutDown(WindowDefs& defs)
{
    if (m_IsStartedUp)
    {
        // The shown card may be one of the HUD's own, deleted below.
        g_DetailedInfoCardWindow.Hide();
        m_pEscapeMenu->Hide();
        m_pEscapeMenu->UnregisterDefs(defs);
        m_pGameOverWindow->ShutDown(defs);
        m_pChangeNameWindow->Close();
        m_pScuttleWindow->ShutDown(defs);
        RemoveChild(m_pScuttleWindow);
        delete m_pScuttleWindow;
        m_pScuttleWindow = nullptr;
        m_pChangeNameWindow->ShutDown(defs);
        RemoveChild(m_pChangeNameWindow);
        delete m_pChangeNameWindow;
        m_pChangeNameWindow = nullptr;
        m_pGameEventWindow->ShutDown(defs);
        RemoveChild(m_pGameEventWindow);
        delete m_pGameEventWindow;
        m_pGameEventWindow = nullptr;
        m_pChatWindow->ShutDown(defs);
        RemoveChild(m_pChatWindow);
        delete m_pChatWindow;
        m_pChatWindow = nullptr;
        m_pQuickMarketWindow->ShutDown(defs);
        RemoveChild(m_pQuickMarketWindow);
        delete m_pQuickMarketWindow;
        m_pQuickMarketWindow = nullptr;
        m_pBottomWindow->ShutDown(defs);
        m_pPlaybackWindow->ShutDown(defs);
        RemoveChild(m_pEscapeMenu);
        delete m_pEscapeMenu;
        m_pEscapeMenu = nullptr;
        RemoveChild(m_pPlaybackWindow);
        delete m_pPlaybackWindow;
        m_pPlaybackWindow = nullptr;
        RemoveChild(m_pBottomWindow);
        delete m_pBottomWindow;
        m_pBottomWindow = nullptr;
        RemoveChild(m_pGameOverWindow);
        delete m_pGameOverWindow;
        m_pGameOverWindow = nullptr;
        m_pTopWindow->ShutDown(defs);
        RemoveChild(m_pTopWindow);
        delete m_pTopWindow;
        m_pTopWindow = nullptr;
        delete m_pMarketScreenInfoCard;
        m_pMarketScreenInfoCard = nullptr;
    }
    m_IsStartedUp = false;
}

void HUD::OnGameStarted()
{
    if (!m_IsStartedUp)
    {
        return;
    }
    SetIsVisible(true);
    Reset();
}

void HUD::OnGameEnded()
{
    if (m_IsStartedUp)
    {
        CloseScreens(true);
        m_pGameOverWindow->Close();
        SetIsVisible(false);
    }
}

void HUD::Reset()
{
    // Placeholder: the empire window is reset and the tutorial window hides here, with those windows.
    if (m_IsStartedUp)
    {
        m_pChatWindow->Clear();
    }
    CloseScreens(true);
    OnSelectionChanged();
}

bool HUD::IsKeyboardCaptured() const
{
    return m_IsStartedUp && (m_pEscapeMenu->IsFileTabShown() || IsRenameWindowOpen() ||
                             (IsVisible() && m_pChatWindow->IsTextEntryOpen()));
}

bool HUD::IsAnyScreenVisible() const
{
    // Placeholder: the research, player, NPC and relationships screens answer here, after the
    // escape menu, with those screens.
    return m_IsStartedUp && m_pEscapeMenu->IsVisible();
}

void HUD::CloseScreens(bool alsoEscapeMenu)
{
    // Placeholder: the empire window's selection window, the research, player, NPC and relationships
    // screens hide here, with those windows.
    if (m_IsStartedUp && alsoEscapeMenu)
    {
        m_pEscapeMenu->Hide();
    }
}

void HUD::OpenEscapeMenu(int tab)
{
    if (!m_IsStartedUp)
    {
        return;
    }
    CloseScreens(true);
    m_pEscapeMenu->SelectTab(tab);
    m_pEscapeMenu->Show();
}

void HUD::ToggleEscapeMenu(int tab)
{
    if (!m_IsStartedUp)
    {
        return;
    }
    if (m_pEscapeMenu->IsVisible())
    {
        m_pEscapeMenu->Hide();
        return;
    }
    OpenEscapeMenu(tab);
}

void HUD::ToggleResearchScreen(int)
{
    // Placeholder: the research screen opens on the field here, with the research screen.
}

void HUD::TogglePlayerScreen()
{
    // Placeholder: the player screen opens here, with the player screen.
}

void HUD::ToggleNPCScreen(int)
{
    // Placeholder: the NPC screen opens on the tab here, with the NPC screen.
}

void HUD::ToggleRelationshipsScreen()
{
    // Placeholder: the relationships screen opens here, with the relationships screen.
}

void HUD::ShowGameOverWindow()
{
    if (!m_IsStartedUp || g_Game.IsPlayingBackRecord())
    {
        return;
    }
    CloseScreens(true);
    m_pGameOverWindow->Open();
}

bool HUD::IsGameOverShown(bool& hasWon) const
{
    hasWon = false;
    if (!m_IsStartedUp || !m_pGameOverWindow->IsOpen())
    {
        return false;
    }
    const Entity* const pActive = g_Game.HasGalaxy() ? g_Game.GetGalaxy().GetPlayerSystem().GetActivePlayer() : nullptr;
    hasWon = pActive != nullptr && pActive->GetIPlayerPtr()->HasWon();
    return true;
}

void HUD::Update()
{
    if (!m_IsStartedUp || !IsVisible())
    {
        return;
    }
    // Placeholder: the debug switch "Show Playback Window" hides it here, with the debug switches.
    const bool isPlayingBack = g_Game.IsPlayingBackRecord();
    m_pPlaybackWindow->SetIsVisible(isPlayingBack);
    // At the end of a record the viewer is offered the way back, once: the menu opens on its quit tab.
    const bool isRecordOver = isPlayingBack && !g_Game.GetRecordSystem().CanPlaybackAdvance();
    if (isRecordOver && !m_IsRecordEndShown)
    {
        OpenEscapeMenu(EscapeMenuTabKind::Quit);
    }
    m_IsRecordEndShown = isRecordOver;
}

void HUD::DoEscapeAction(bool isFromButton)
{
    DoEscapeAction(isFromButton, g_UserActionSystem);
}

void HUD::DoEscapeAction(bool isFromButton, UserActionSystem& actions)
{
    if (isFromButton)
    {
        ToggleEscapeMenu(EscapeMenuTabKind::Keep);
        return;
    }
    if (m_IsStartedUp && m_pGameOverWindow->IsOpen())
    {
        m_pGameOverWindow->Close();
        return;
    }
    if (m_IsStartedUp && m_pChatWindow->IsTextEntryOpen())
    {
        m_pChatWindow->CloseTextEntry();
        return;
    }
    if (m_IsStartedUp && m_pEscapeMenu->IsVisible())
    {
        // Placeholder: the research, player, relationships and NPC screens hide ahead of the escape
        // menu here, with those screens.
        m_pEscapeMenu->Hide();
        return;
    }
    if (IsRenameWindowOpen())
    {
        m_pChangeNameWindow->Close();
        return;
    }
    if (actions.GetActionState().mode != UserActionMode::None)
    {
        actions.SetActionMode(UserActionMode::None);
        return;
    }
    if (actions.GetActionGridState() != ActionGridState::Default)
    {
        actions.SetActionGridState(ActionGridState::Default);
        return;
    }
    // Placeholder: the empire window's selection window hides here, with the empire window.
}

bool HUD::IsCameraInUndetectedPlanetWell(const Entity* pBody, const GalaxyPosition& cameraPosition,
                                         uint32_t frameNumber, bool isVisibleToActivePlayer)
{
    if (pBody == nullptr || pBody->GetIPlanetPtr() == nullptr || pBody->GetIOrbitBodyPtr() == nullptr ||
        pBody->GetIRenderPtr() == nullptr || isVisibleToActivePlayer)
    {
        return false;
    }
    if (pBody->GetIRenderPtr()->GetCameraRecord(0).meshFrame != frameNumber)
    {
        return false;
    }
    const float distance =
        GalaxyPosition::DifferenceBySector(cameraPosition, ISpatial::GetEntityPosition(pBody)).GetLength();
    return distance < 3.0f * pBody->GetIOrbitBodyPtr()->GetMoveAreaRadius();
}

void HUD::RenderFogOfWarOverlay()
{
    if (!m_IsStartedUp || !IsVisible())
    {
        return;
    }
    m_FogFade.Update(0.5f, false);
    if (!m_FogFade.IsClosed())
    {
        if (const Brush* const pBrush = HUDSkinBrush::GetBrush(HUDSkinBrushType::FogOfWar))
        {
            BrushInfo info;
            info.pBrush = pBrush;
            info.area = GetRect();
            info.color = Color(NAMED_COLOR_WHITE, m_FogFade.GetValue());
            info.drawType = BrushDrawType::NINE_PART;
            g_WindowPainter.PaintBrush(info);
        }
    }
    bool isFogged = false;
    const GalaxyCamera* const pCamera = UserInterface::Environment().GetMainCamera();
    if (pCamera != nullptr && g_Game.HasGalaxy())
    {
        const Entity* const pBody = g_UserInterface.GetReferenceOrbitBody();
        const Galaxy& galaxy = g_Game.GetGalaxy();
        isFogged = pBody != nullptr && IsCameraInUndetectedPlanetWell(
                                           pBody, pCamera->GetPosition(),
                                           g_CameraSystem.GetVisibilitySystem(CameraID::MainView).GetFrameNumber(),
                                           galaxy.GetSensorSystem().IsEntityVisibleToActivePlayer(*pBody));
    }
    // Open and Close restart the gate's timer: the direction is set only when it changes.
    if (isFogged != m_FogFade.IsOpening())
    {
        if (isFogged)
        {
            m_FogFade.Open();
        }
        else
        {
            m_FogFade.Close();
        }
    }
}

void HUD::PostNotice(const wchar_t* text)
{
    LOG(L"%s\n", LogText::Escape(text).c_str());
    if (m_IsStartedUp)
    {
        m_pChatWindow->AddSystemMessage(text);
    }
}

void HUD::ShowPlayerChatMessage(int messageType, int senderIndex, const wchar_t* text, const bool* pRecipients)
{
    if (!m_IsStartedUp)
    {
        return;
    }
    ChatRecipients recipients;
    for (int i = 0; i < ChatRecipients::Size(); ++i)
    {
        recipients[i] = pRecipients != nullptr && pRecipients[i];
    }
    m_pChatWindow->AddPlayerMessage(messageType, senderIndex, text, recipients);
}

void HUD::OnSelectionChanged()
{
    if (!m_IsStartedUp)
    {
        return;
    }
    m_pBottomWindow->RebuildActionGrid();
    if (IsRenameWindowOpen())
    {
        m_pChangeNameWindow->Close();
    }
    // Placeholder: the empire window refreshes its selection here, with the empire window.
}

void HUD::RebuildActionGrid()
{
    if (m_IsStartedUp)
    {
        m_pBottomWindow->RebuildActionGrid();
    }
}

void HUD::RefreshPlayerScreens()
{
    OnSelectionChanged();
    // Placeholder: the research, player and relationships screens rebuild their content for the
    // active player here, with those screens.
}

void HUD::OnEntityReleased(const Entity& entity)
{
    if (!m_IsStartedUp)
    {
        return;
    }
    m_pChangeNameWindow->OnEntityReleased(entity);
    // Placeholder: the empire window unpins the entity here, with the empire window.
}

void HUD::OnEntityOwnerChanged(const Entity& entity)
{
    const int activeIndex = ActivePlayerIndexOrNone();
    if (activeIndex != -1 && IPlayerOwned::GetEntityPlayerOwnerIndex(&entity) == activeIndex)
    {
        RebuildActionGrid();
    }
}

void HUD::OnPlayerLost(const Entity& playerEntity)
{
    const Entity* const pActive = g_Game.HasGalaxy() ? g_Game.GetGalaxy().GetPlayerSystem().GetActivePlayer() : nullptr;
    if (pActive == &playerEntity)
    {
        RebuildActionGrid();
    }
}

void HUD::ToggleRenameWindow(Entity* pEntity)
{
    if (!m_IsStartedUp)
    {
        return;
    }
    if (IsRenameWindowOpen())
    {
        m_pChangeNameWindow->Close();
    }
    else if (pEntity != nullptr)
    {
        m_pChangeNameWindow->Open(pEntity);
    }
}

bool HUD::IsRenameWindowOpen() const
{
    return m_IsStartedUp && m_pChangeNameWindow->IsOpen();
}

void HUD::OnRenameWindowToggled()
{
    g_UserActionSystem.OnSelectionChanged();
    RebuildActionGrid();
}

void HUD::OnAbilityPointsChanged(const Entity& capitalShip)
{
    UserActionSystem& actions = g_UserActionSystem;
    if (actions.GetSelection().GetSubSelectedEntityForFilter(SelectionFilter::CapitalShips) != &capitalShip)
    {
        return;
    }
    const ICapitalShip* const pShip = capitalShip.GetICapitalShipPtr();
    if (actions.GetActionGridState() == ActionGridState::ManageInternals && pShip != nullptr &&
        pShip->GetUnspentAbilityPoints(UISimulationContext::UI) == 0)
    {
        // Setting the page rebuilds the grid.
        actions.SetActionGridState(ActionGridState::Default);
        return;
    }
    RebuildActionGrid();
}

void HUD::OnParentRectChanged()
{
    if (HasParent())
    {
        SetRect(GetParent()->GetRect());
    }
}

// Without an empire window the block "empireWindow" is an empty reference: nothing is written or
// read for it, in the binary form as in the text form, so saves made before it stay readable
// without a missing-label report.
void HUD::Load(Archive&)
{
    // Placeholder: the block "empireWindow" with the pinned entities is read here, with the empire window.
}

void HUD::Save(Archive&) const
{
    // Placeholder: the block "empireWindow" with the pinned entities is written here, with the empire window.
}

} // namespace Yarv

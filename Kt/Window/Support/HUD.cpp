#include "Kt/Window/Support/HUD.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/String/LogText.h"
#include "Engine/Window/WindowPainter.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/UserActionSystem.h"
#include "Kt/Core/UserInterface.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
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
#include "Kt/Window/HUDWindows/ChatWindow.h"
#include "Kt/Window/HUDWindows/GameEventWindow.h"
#include "Kt/Window/HUDWindows/QuickMarketWindow.h"
#include "Kt/Window/HUDWindows/TopWindow.h"
#include "Kt/Window/Support/HUDSkinBrush.h"

namespace Yarv
{

HUD g_HUD;

namespace
{

int GetActivePlayerIndex()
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
    // Placeholder: the empire window's and the market screen's info cards are made here, and the
    // playback window joins ahead of the top window and the empire window after it, with those
    // windows; the rename and scuttle windows join between the bottom window and the quick market,
    // the screens and the tutorial window between the quick market and the chat window, and the
    // escape menu and the game over window after the game event window, in that order.
    m_pTopWindow = new TopWindow();
    AddChild(m_pTopWindow);
    m_pBottomWindow = new BottomWindow();
    AddChild(m_pBottomWindow);
    m_pQuickMarketWindow = new QuickMarketWindow(*m_pTopWindow);
    AddChild(m_pQuickMarketWindow);
    m_pChatWindow = new ChatWindow();
    AddChild(m_pChatWindow);
    m_pGameEventWindow = new GameEventWindow();
    AddChild(m_pGameEventWindow);
    ASSERT(!m_IsStartedUp);
    m_IsStartedUp = true;
    m_pTopWindow->StartUp(defs);
    m_pBottomWindow->StartUp(defs);
    m_pQuickMarketWindow->StartUp(defs);
    m_pChatWindow->StartUp(defs);
    m_pGameEventWindow->StartUp(defs);
    SetIsVisible(false);
}

void HUD::ShutDown(WindowDefs& defs)
{
    if (m_IsStartedUp)
    {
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
        RemoveChild(m_pBottomWindow);
        delete m_pBottomWindow;
        m_pBottomWindow = nullptr;
        m_pTopWindow->ShutDown(defs);
        RemoveChild(m_pTopWindow);
        delete m_pTopWindow;
        m_pTopWindow = nullptr;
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
    // Placeholder: the escape menu's text tabs and the rename window capture the keyboard here, with
    // those windows.
    return m_IsStartedUp && IsVisible() && m_pChatWindow->IsTextEntryOpen();
}

bool HUD::IsAnyScreenVisible() const
{
    // Placeholder: the escape menu, research, player, NPC and relationships screens answer here,
    // with the in-game screens.
    return false;
}

void HUD::CloseScreens(bool)
{
    // Placeholder: the empire window's selection window, the research, player, NPC and relationships
    // screens and, when asked, the escape menu hide here, with those windows.
}

void HUD::DoEscapeAction(bool isFromButton)
{
    DoEscapeAction(isFromButton, g_UserActionSystem);
}

void HUD::DoEscapeAction(bool isFromButton, UserActionSystem& actions)
{
    if (isFromButton)
    {
        // Placeholder: the escape menu toggles here, with the escape menu.
        return;
    }
    // Placeholder: the game over window closes first, with that window.
    if (m_IsStartedUp && m_pChatWindow->IsTextEntryOpen())
    {
        m_pChatWindow->CloseTextEntry();
        return;
    }
    // Placeholder: the open screen and the rename window close next, in that order, with those windows.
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
    // Placeholder: the rename window closes and the empire window refreshes its selection here.
}

void HUD::RebuildActionGrid()
{
    if (m_IsStartedUp)
    {
        m_pBottomWindow->RebuildActionGrid();
    }
}

void HUD::OnEntityReleased(const Entity&)
{
    if (!m_IsStartedUp)
    {
        return;
    }
    // Placeholder: the rename window closes on the entity and the empire window unpins it here.
}

void HUD::OnEntityOwnerChanged(const Entity& entity)
{
    const int activeIndex = GetActivePlayerIndex();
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

void HUD::OnParentRectChanged()
{
    if (HasParent())
    {
        SetRect(GetParent()->GetRect());
    }
}

void HUD::Load(Archive&)
{
    // Placeholder: the block "empireWindow" with the pinned entities is read here, with the empire window.
}

void HUD::Save(Archive&) const
{
    // Placeholder: the block "empireWindow" with the pinned entities is written here, with the empire window.
}

} // namespace Yarv

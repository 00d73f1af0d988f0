#include "Kt/FrontEnd/FrontEnd.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Kt/FrontEnd/FrontEndScreen.h"
#include "Kt/FrontEnd/MainMenuScreen.h"
#include "Kt/FrontEnd/MovieScreen.h"
#include "Kt/FrontEnd/MultiPlayerGameLobbyScreen.h"
#include "Kt/FrontEnd/MultiPlayerSetupScreen.h"
#include "Kt/FrontEnd/Options/OptionsScreen.h"
#include "Kt/FrontEnd/SinglePlayerGameLobbyScreen.h"
#include "Kt/FrontEnd/SinglePlayerSetupScreen.h"
#include "Kt/Sound/MusicSystem.h"
#include "Kt/Window/Support/HUD.h"

namespace Yarv
{

namespace
{

// Creation order; the screens with a layout register it in id order.
constexpr int CREATION_ORDER[] = {
    FrontEnd::PUBLISHER_LOGO,    FrontEnd::DEVELOPER_LOGO,      FrontEnd::OPENING_CINEMATIC,
    FrontEnd::MAIN_MENU,         FrontEnd::SINGLE_PLAYER_SETUP, FrontEnd::SINGLE_PLAYER_LOBBY,
    FrontEnd::MULTIPLAYER_SETUP, FrontEnd::MULTIPLAYER_LOBBY,   FrontEnd::OPTIONS,
};

} // namespace

FrontEnd::FrontEnd(Game& game) : Window(L"FrontEnd"), m_Game(game)
{
    SetConsumesCursorInput(false);
}

FrontEnd::~FrontEnd()
{
    RemoveAllChildren();
    for (FrontEndScreen*& pScreen : m_pScreens)
    {
        delete pScreen;
        pScreen = nullptr;
    }
}

void FrontEnd::StartUp(WindowDefs& windowDefs)
{
    ASSERT(!m_IsStartedUp);
    m_ChangeScreenTimeGate = TimeGate();
    m_ChangeScreenTimeGate.SetValue(1.0f);
    for (const int id : CREATION_ORDER)
    {
        FrontEndScreen* pScreen = nullptr;
        switch (id)
        {
            case PUBLISHER_LOGO:
                pScreen = new PublisherLogoScreen(*this);
                break;
            case DEVELOPER_LOGO:
                pScreen = new DeveloperLogoScreen(*this);
                break;
            case OPENING_CINEMATIC:
                pScreen = new OpeningCinematicScreen(*this);
                break;
            case MAIN_MENU:
                pScreen = new MainMenuScreen(*this);
                break;
            case SINGLE_PLAYER_SETUP:
                pScreen = new SinglePlayerSetupScreen(*this);
                break;
            case SINGLE_PLAYER_LOBBY:
                pScreen = new SinglePlayerGameLobbyScreen(*this);
                break;
            case MULTIPLAYER_SETUP:
                pScreen = new MultiPlayerSetupScreen(*this);
                break;
            case MULTIPLAYER_LOBBY:
                pScreen = new MultiPlayerGameLobbyScreen(*this);
                break;
            case OPTIONS:
                pScreen = new OptionsScreen(*this, m_Game);
                break;
            default:
                break;
        }
        m_pScreens[id] = pScreen;
        pScreen->SetIsVisible(false);
        AddChild(pScreen);
    }
    for (FrontEndScreen* pScreen : m_pScreens)
    {
        if (pScreen != nullptr && pScreen->HasLayout())
        {
            pScreen->RegisterDefs(windowDefs);
        }
    }
    m_IsStartedUp = true;
}

void FrontEnd::ShutDown(WindowDefs& windowDefs)
{
    if (!m_IsStartedUp)
    {
        return;
    }
    for (FrontEndScreen* pScreen : m_pScreens)
    {
        if (pScreen != nullptr && pScreen->HasLayout())
        {
            pScreen->UnregisterDefs(windowDefs);
        }
    }
    for (FrontEndScreen*& pScreen : m_pScreens)
    {
        if (pScreen != nullptr)
        {
            RemoveChild(pScreen);
            delete pScreen;
            pScreen = nullptr;
        }
    }
    m_CurrentScreen = NO_SCREEN;
    m_ScreenToOpen = NO_SCREEN;
    m_IsStartedUp = false;
}

void FrontEnd::Show(bool keepScreen)
{
    SetIsVisible(true);
    if (!keepScreen)
    {
        ChangeScreen(DEVELOPER_LOGO);
    }
    g_HUD.SetIsVisible(false);
    g_MusicSystem.EnterFrontEnd();
    // Placeholder: the main camera turns slowly at its front-end speed here, with the front-end galaxy.
}

void FrontEnd::Hide()
{
    if (IsScreenId(m_CurrentScreen) && m_pScreens[m_CurrentScreen] != nullptr)
    {
        m_pScreens[m_CurrentScreen]->Hide();
    }
    m_CurrentScreen = NO_SCREEN;
    m_ScreenToOpen = NO_SCREEN;
    if (IsVisible())
    {
        SetIsVisible(false);
        g_MusicSystem.LeaveFrontEnd();
    }
}

bool FrontEnd::IsShowingMovie() const
{
    return m_CurrentScreen == PUBLISHER_LOGO || m_CurrentScreen == DEVELOPER_LOGO ||
           m_CurrentScreen == OPENING_CINEMATIC;
}

FrontEndScreen* FrontEnd::GetScreen(int id) const
{
    return IsScreenId(id) ? m_pScreens[id] : nullptr;
}

void FrontEnd::ChangeScreen(int id)
{
    if (!m_IsStartedUp || id == m_ScreenToOpen)
    {
        return;
    }
    if (GetScreen(id) == nullptr)
    {
        LOG(L"FrontEnd: screen %d does not exist in this build: not opened.\n", id);
        return;
    }
    // Placeholder: the front-end galaxy is built here (once) and the camera pointed at it per screen.
    if (FrontEndScreen* pCurrent = GetScreen(m_CurrentScreen))
    {
        pCurrent->OnScreenChangeRequested();
    }
    m_ScreenToOpen = id;
    m_ChangeScreenTimeGate.Close();
}

void FrontEnd::Update()
{
    ASSERT_TEXT(m_IsStartedUp, L"changeScreenTimeGate != NULL");
    if (!m_IsStartedUp)
    {
        return;
    }
    g_Core.GetMoviePlayer().Update();
    if (m_ChangeScreenTimeGate.Update(FADE_RATE, false))
    {
        const float alpha = m_ChangeScreenTimeGate.GetValue();
        for (FrontEndScreen* pScreen : m_pScreens)
        {
            if (pScreen != nullptr)
            {
                pScreen->SetAlpha(alpha);
            }
        }
    }
    if (m_ScreenToOpen != NO_SCREEN && (m_ChangeScreenTimeGate.IsClosed() || m_CurrentScreen == NO_SCREEN))
    {
        if (FrontEndScreen* pCurrent = GetScreen(m_CurrentScreen))
        {
            pCurrent->Hide();
        }
        const int id = m_ScreenToOpen;
        m_ScreenToOpen = NO_SCREEN;
        m_CurrentScreen = id;
        m_pScreens[id]->SetAlpha(m_ChangeScreenTimeGate.GetValue());
        m_pScreens[id]->Show();
        m_ChangeScreenTimeGate.Open();
    }
}

void FrontEnd::ReopenOptionsAfterModChange()
{
    auto* pOptions = static_cast<OptionsScreen*>(GetScreen(OPTIONS));
    if (!m_IsStartedUp || pOptions == nullptr)
    {
        return;
    }
    LOG(L"FrontEnd: the engine restarted for the new mods: back to the mods tab.\n");
    ChangeScreen(OPTIONS);
    pOptions->SelectModsTab();
}

void FrontEnd::OnMainMenuReached()
{
    g_MusicSystem.SetIsMusicAllowed(true);
    if (m_IsFirstMainMenu)
    {
        // Placeholder: the HUD's fade is set fully shown here, with the HUD.
        m_IsFirstMainMenu = false;
    }
}

bool FrontEnd::IsWindowEnabled(const Window*) const
{
    return m_ChangeScreenTimeGate.IsOpening();
}

void FrontEnd::OnParentRectChanged()
{
    if (HasParent())
    {
        SetRect(GetParent()->GetRect());
    }
}

} // namespace Yarv

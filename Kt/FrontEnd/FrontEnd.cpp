/*
 * Switches between the screens shown outside a game and looks after the galaxy behind them. A
 * switch has two halves: ChangeScreen only records the wanted id, closes the fade gate and moves
 * the camera, and a later Update swaps the screens once the gate has closed, then opens it again.
 * StartUp must come before both, since it creates the screens. The galaxy is built on demand by
 * ChangeScreen and released by Hide, and m_HasGalaxy guards each use of it.
 */
#include "Kt/FrontEnd/FrontEnd.h"

#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/UserInterface.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IParent.h"
#include "Kt/Entity/Interfaces/IUserInterface.h"
#include "Kt/FrontEnd/FrontEndScreen.h"
#include "Kt/FrontEnd/MainMenuScreen.h"
#include "Kt/FrontEnd/MovieScreen.h"
#include "Kt/FrontEnd/MultiPlayerGameLobbyScreen.h"
#include "Kt/FrontEnd/MultiPlayerSetupScreen.h"
#include "Kt/FrontEnd/Options/OptionsScreen.h"
#include "Kt/FrontEnd/SinglePlayerGameLobbyScreen.h"
#include "Kt/FrontEnd/SinglePlayerSetupScreen.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyScenarioFileSystem.h"
#include "Kt/Galaxy/GalaxySetup.h"
#include "Kt/Player/PlayerSetup.h"
#include "Kt/Render/CameraController.h"
#include "Kt/Render/CameraSystem.h"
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
    // Screens are detached before they are deleted so that the window base keeps no pointers to
    // them. After ShutDown the slots are null and the loop deletes nothing.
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
    // The gate starts at 1, fully shown.
    m_ChangeScreenTimeGate.SetValue(1.0f);
    // An id added to CREATION_ORDER also needs a case below, because the pointer is used right
    // after the switch. Ids 9 to 11 are not in the list, so their slots stay null and loops over
    // m_pScreens must test for that.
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
    // Layouts are unregistered first, while the screens that own them still exist.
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
    // BuildGalaxy can start the rotation too, but with keepScreen true this call changes no screen
    // and so builds nothing.
    if (g_CameraSystem.IsStartedUp())
    {
        g_CameraSystem.GetMainCameraController().StartFrontEndRotation();
    }
}

void FrontEnd::Hide()
{
    // The screen goes at once, without a fade. Clearing both ids below also matters for the next
    // Show: a leftover m_ScreenToOpen would make ChangeScreen ignore a request for that same
    // screen.
    if (IsScreenId(m_CurrentScreen) && m_pScreens[m_CurrentScreen] != nullptr)
    {
        m_pScreens[m_CurrentScreen]->Hide();
    }
    m_CurrentScreen = NO_SCREEN;
    m_ScreenToOpen = NO_SCREEN;
    ReleaseGalaxy();
    // The test keeps a repeated Hide from telling the music system twice that the front end was
    // left.
    if (IsVisible())
    {
        SetIsVisible(false);
        g_MusicSystem.LeaveFrontEnd();
    }
    if (g_CameraSystem.IsStartedUp())
    {
        g_CameraSystem.GetMainCameraController().StopFrontEndRotation();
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
    // Asking again for the pending screen changes nothing. Asking for the current screen while
    // none is pending is not filtered out: it fades out and in again. NO_SCREEN cannot cancel a
    // pending request, as it has no screen and is turned away below.
    if (!m_IsStartedUp || id == m_ScreenToOpen)
    {
        return;
    }
    if (GetScreen(id) == nullptr)
    {
        LOG(L"FrontEnd: screen %d does not exist in this build: not opened.\n", id);
        return;
    }
    // The logos come before the galaxy: it is built on the first switch past them.
    const bool isAmongLogos = m_CurrentScreen == PUBLISHER_LOGO || m_CurrentScreen == DEVELOPER_LOGO ||
                              (m_CurrentScreen == NO_SCREEN && id == PUBLISHER_LOGO);
    // The test goes by the screen being left. While a logo is current nothing is built, whatever
    // the target; with no current screen, only a request for PUBLISHER_LOGO holds the build back.
    if (!isAmongLogos)
    {
        BuildGalaxy();
    }
    if (FrontEndScreen* pCurrent = GetScreen(m_CurrentScreen))
    {
        pCurrent->OnScreenChangeRequested();
    }
    // Only the last request counts: one made during the fade-out replaces the earlier id.
    m_ScreenToOpen = id;
    m_ChangeScreenTimeGate.Close();
    if (g_CameraSystem.IsStartedUp())
    {
        // This relies on the numbering of ScreenId: 0 to 3 are the logos, the cinematic and the
        // main menu.
        g_CameraSystem.GetMainCameraController().SetFrontEndMenuShown(id <= MAIN_MENU);
    }
    // m_CurrentScreen is still the old screen here, since Update does the swap. With no old
    // screen, or after the cinematic, the camera move is not smooth.
    PointCameraForScreen(id, m_CurrentScreen != NO_SCREEN && m_CurrentScreen != OPENING_CINEMATIC);
}

Galaxy* FrontEnd::GetGalaxy() const
{
    return m_HasGalaxy ? &m_Game.GetGalaxy() : nullptr;
}

void FrontEnd::BuildGalaxy()
{
    if (m_HasGalaxy || !Settings::GetBool(SettingIndex::Kt_CREATE_GALAXY_FOR_FRONTEND))
    {
        return;
    }
    // Built while a frame is drawn (a click opens the screen): the simulation's stream may be used.
    const bool isStreamLocked = g_Core.IsDeterministicRandomStreamLocked();
    // The lock is restored below only if it was held on entry. No return may come between the two,
    // so a failed start is tested after the lock is back.
    if (isStreamLocked)
    {
        g_Core.LockDeterministicRandomStream(false);
    }
    GalaxySetup galaxySetup;
    galaxySetup.scenarioFileName = GALAXY_SCENARIO_NAME;
    galaxySetup.scenarioFileLocation = GalaxyScenarioFileLocation::BuiltInSmall;
    PlayerSetup playerSetup;
    // If the start fails the flag stays false, and a later ChangeScreen may try again.
    m_HasGalaxy = m_Game.StartFrontEndGalaxy(galaxySetup, playerSetup, GALAXY_RANDOM_SEED);
    if (isStreamLocked)
    {
        g_Core.LockDeterministicRandomStream(true);
    }
    if (!m_HasGalaxy)
    {
        return;
    }
    // The galaxy's start tells the music a game began: the front end is still what plays.
    g_MusicSystem.EnterFrontEnd();
    if (g_CameraSystem.IsStartedUp())
    {
        // The camera system is already running at this point; it is started again to hand it the
        // new galaxy.
        g_CameraSystem.StartUp(m_Game.GetGalaxy());
        CameraController& controller = g_CameraSystem.GetMainCameraController();
        controller.EnterFrontEnd();
        if (IsVisible())
        {
            controller.StartFrontEndRotation();
        }
    }
}

void FrontEnd::ReleaseGalaxy()
{
    if (!m_HasGalaxy)
    {
        return;
    }
    // The flag falls first, so GetGalaxy already returns null during the teardown. The camera then
    // leaves before the galaxy is stopped.
    m_HasGalaxy = false;
    if (g_CameraSystem.IsStartedUp())
    {
        g_CameraSystem.GetMainCameraController().LeaveFrontEnd();
    }
    m_Game.StopFrontEndGalaxy();
}

void FrontEnd::UpdateGalaxy()
{
    if (!m_HasGalaxy)
    {
        return;
    }
    // Its particles gather their time on the game's front-end updates, and step as frames draw.
    m_Game.GetGalaxy().Update();
    g_TimeSystem.Tick();
}

void FrontEnd::PointCameraForScreen(int id, bool isSmooth)
{
    const Galaxy* const pGalaxy = GetGalaxy();
    // The star list must not be empty, because its first element is dereferenced next.
    if (pGalaxy == nullptr || !g_CameraSystem.IsStartedUp() || pGalaxy->GetStars().Size() == 0)
    {
        return;
    }
    const Entity* const pStar = *pGalaxy->GetStars().ConstBegin();
    const IParent* const pParent = pStar->GetIParentPtr();
    const int childCount = pParent != nullptr ? pParent->GetChildren().Size() : 0;
    // Zero children would also make the remainder below a division by zero.
    if (childCount == 0)
    {
        return;
    }
    // The id wraps around the number of children: with 3 of them, id 4 gives 1 and id 8 gives 2,
    // the same child as id 5. NO_SCREEN is handled apart because -1 % 3 is -1 in C++.
    const int index = id == NO_SCREEN ? 0 : id % childCount;
    Entity* pChild = nullptr;
    int at = 0;
    for (EntityList::ConstIterator it = pParent->GetChildren().ConstBegin(); it != pParent->GetChildren().ConstEnd();
         ++it, ++at)
    {
        if (at == index)
        {
            pChild = *it;
        }
    }
    const IUserInterface* const pInterface = pChild != nullptr ? pChild->GetIUserInterfacePtr() : nullptr;
    if (pInterface == nullptr)
    {
        return;
    }
    UserInterface::ZoomToEntityEx(pChild, CameraID::MainView, isSmooth, true, pInterface->GetMinZoomDistance());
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
        // Each screen gets the same alpha, shown or not.
        for (FrontEndScreen* pScreen : m_pScreens)
        {
            if (pScreen != nullptr)
            {
                pScreen->SetAlpha(alpha);
            }
        }
    }
    // The swap waits for the fade-out, except when no screen is current and there is nothing to
    // fade. At 6 per second the value falls from 1 to 0.4 in a tenth of a second, and the swap
    // comes when the gate is closed.
    if (m_ScreenToOpen != NO_SCREEN && (m_ChangeScreenTimeGate.IsClosed() || m_CurrentScreen == NO_SCREEN))
    {
        if (FrontEndScreen* pCurrent = GetScreen(m_CurrentScreen))
        {
            pCurrent->Hide();
        }
        const int id = m_ScreenToOpen;
        // Both ids are settled before Show runs, so the new screen already counts as current
        // inside it. Its alpha is set beforehand too, so it does not appear at an older value.
        m_ScreenToOpen = NO_SCREEN;
        m_CurrentScreen = id;
        m_pScreens[id]->SetAlpha(m_ChangeScreenTimeGate.GetValue());
        m_pScreens[id]->Show();
        m_ChangeScreenTimeGate.Open();
    }
}

void FrontEnd::ReopenOptionsAfterModChange()
{
    // The cast holds because StartUp puts an OptionsScreen, and nothing else, into this slot.
    auto* pOptions = static_cast<OptionsScreen*>(GetScreen(OPTIONS));
    if (!m_IsStartedUp || pOptions == nullptr)
    {
        return;
    }
    LOG(L"FrontEnd: the engine restarted for the new mods: back to the mods tab.\n");
    ChangeScreen(OPTIONS);
    // The tab is chosen at once, although the screen itself is shown only by a later Update.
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
    // The answer is the same for each child: closing the gate in ChangeScreen disables them all,
    // and opening it after the swap enables them again.
    return m_ChangeScreenTimeGate.IsOpening();
}

void FrontEnd::OnParentRectChanged()
{
    // Without a parent there is no rectangle to fill, and the old one is kept.
    if (HasParent())
    {
        SetRect(GetParent()->GetRect());
    }
}

} // namespace Yarv

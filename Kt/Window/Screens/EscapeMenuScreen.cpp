/*
 * Runs the in-game menu, a tab window whose pages leave, save, load, record or watch a game, show
 * the network status and change options. OnShown and OnHidden are a pair around each opening: the
 * first picks or refreshes a tab and asks for a pause, the second closes the dialogs, saves the
 * settings and gives the pause back. The save and record tabs hide the menu themselves once they
 * are done. On the quit page a surrender is sent as a command, while quitting goes straight to the
 * front end.
 */
#include "Kt/Window/Screens/EscapeMenuScreen.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Command/Types/InGamePlayerDisconnectedCommand.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameRecordSystem.h"
#include "Kt/Core/GameSetup.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxySetup.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Window/Support/HUD.h"

namespace Yarv
{

EscapeMenuQuitGameContentWindow::EscapeMenuQuitGameContentWindow(Game& game)
    : FixedIconAndTextTabContentWindow(L"EscapeMenuQuitGameContentWindow"), m_Game(game),
      m_QuitGameButton(L"quitGameButton", this), m_SurrenderButton(L"surrenderButton", this)
{
    AddChild(&m_QuitGameButton);
    AddChild(&m_SurrenderButton);
}

EscapeMenuQuitGameContentWindow::~EscapeMenuQuitGameContentWindow()
{
    RemoveAllChildren();
}

void EscapeMenuQuitGameContentWindow::Load(Archive& archive)
{
    FixedIconAndTextTabContentWindow::Load(archive);
    archive.ReadBlock(L"quitGameButton", m_QuitGameButton);
    archive.ReadBlock(L"surrenderButton", m_SurrenderButton);
}

bool EscapeMenuQuitGameContentWindow::IsWindowEnabled(const Window* pChild) const
{
    if (pChild != &m_SurrenderButton)
    {
        return true;
    }
    if (m_Game.IsPlayingBackRecord() || !m_Game.HasGalaxy() ||
        m_Game.GetGameSetup().GetGalaxySetup().tutorialType != -1)
    {
        return false;
    }
    const Entity* const pPlayer = m_Game.GetGalaxy().GetPlayerSystem().GetActivePlayer();
    return pPlayer != nullptr && pPlayer->GetIPlayerPtr()->GetGameResult() == IPlayer::GAME_RESULT_UNDECIDED;
}

void EscapeMenuQuitGameContentWindow::OnScreenButtonPressed(ScreenButton& button, ButtonPressType::Enum)
{
    if (&button == &m_QuitGameButton)
    {
        LOG(L"EscapeMenu: the player leaves the game.\n");
        m_Game.GetGameSetup().QuitToFrontEnd();
        return;
    }
    // The enabled state is checked again at the press. It also makes sure of the galaxy and the
    // active player that the command needs.
    if (&button != &m_SurrenderButton || !IsWindowEnabled(&m_SurrenderButton))
    {
        return;
    }
    // A surrender changes the game: it goes through the command in single player too, so that the
    // record and the checksums hold it; every machine records it at the command's tick.
    InGamePlayerDisconnectedCommand command;
    command.playerIndex = m_Game.GetGalaxy().GetPlayerSystem().GetActivePlayerIndex();
    command.isForSurrender = true;
    m_Game.GetCommandSystem().SendCommand(command);
    LOG(L"EscapeMenu: the player surrenders.\n");
    // The game-over window comes up as soon as the command is sent; nothing here waits for its
    // tick.
    g_HUD.CloseScreens(true);
    g_HUD.ShowGameOverWindow();
}

// Both shared definitions are handed to the tabs before Load has filled them. They are declared
// ahead of the tabs that take them, so they are constructed before those tabs and destroyed after
// them.
EscapeMenuScreen::EscapeMenuScreen(FrontEnd& frontEnd, Game& game)
    : FrontEndScreen(L"EscapeMenuScreen", frontEnd), m_Game(game), m_TabWindow(*this, MAX_TABS), m_QuitTab(game),
      m_SaveTab(game, *this, EscapeMenuSaveGameContentWindow::KIND_SAVE, m_SharedTextEntryDef),
      m_LoadTab(game, *this, EscapeMenuLoadGameContentWindow::KIND_LOAD),
      m_RecordTab(game, *this, EscapeMenuSaveGameContentWindow::KIND_RECORD, m_SharedTextEntryDef),
      m_WatchTab(game, *this, EscapeMenuLoadGameContentWindow::KIND_WATCH), m_NetworkStatusTab(game),
      m_SoundTab(m_OptionsSharedDef), m_VideoTab(m_OptionsSharedDef), m_EffectTab(m_OptionsSharedDef),
      m_KeyBindingsTab(m_OptionsSharedDef), m_UserInterfaceTab(m_OptionsSharedDef)
{
    AddChild(&m_TabWindow);
    // The quit tab has to stay first, since OnShown opens tab 0 when none was chosen. The order
    // here does not follow EscapeMenuTabKind: NetworkStatus is kind 3 but the sixth tab, which is
    // why SelectTab goes by content and not by index.
    m_TabWindow.AddTab(&m_QuitTab);
    m_TabWindow.AddTab(&m_SaveTab);
    m_TabWindow.AddTab(&m_LoadTab);
    m_TabWindow.AddTab(&m_RecordTab);
    m_TabWindow.AddTab(&m_WatchTab);
    m_TabWindow.AddTab(&m_NetworkStatusTab);
    m_TabWindow.AddTab(&m_UserInterfaceTab);
    m_TabWindow.AddTab(&m_VideoTab);
    m_TabWindow.AddTab(&m_SoundTab);
    m_TabWindow.AddTab(&m_EffectTab);
    m_TabWindow.AddTab(&m_KeyBindingsTab);
    // Over the whole screen, not only the tab that asks.
    AddChild(&m_SaveTab.GetOverwriteDialog());
    AddChild(&m_RecordTab.GetOverwriteDialog());
    AddChild(&m_VideoTab.GetConfirmDialog());
    SetIsVisible(false);
}

EscapeMenuScreen::~EscapeMenuScreen()
{
    // The tabs are declared after m_TabWindow and so are destroyed before it; they are taken out
    // while they still exist. The dialogs are members of the tabs and leave the screen's children
    // for the same reason.
    m_TabWindow.RemoveAllTabs();
    RemoveAllChildren();
}

void EscapeMenuScreen::RegisterDefs(WindowDefs& windowDefs)
{
    windowDefs.Register(*this, this, LAYOUT_NAME);
    m_SaveTab.RegisterDefs(windowDefs);
    m_RecordTab.RegisterDefs(windowDefs);
    // The casts give the braced list one element type; it could not be deduced from pointers to
    // different tab classes.
    for (OptionTabContentWindow* pTab :
         {static_cast<OptionTabContentWindow*>(&m_UserInterfaceTab), static_cast<OptionTabContentWindow*>(&m_VideoTab),
          static_cast<OptionTabContentWindow*>(&m_SoundTab), static_cast<OptionTabContentWindow*>(&m_EffectTab),
          static_cast<OptionTabContentWindow*>(&m_KeyBindingsTab)})
    {
        pTab->RegisterDefs(windowDefs);
    }
    windowDefs.Register(m_VideoTab.GetConfirmDialog(), &m_VideoTab.GetConfirmDialog(),
                        ConfirmVideoChangesDialogWindow::LAYOUT_NAME);
}

void EscapeMenuScreen::UnregisterDefs(WindowDefs& windowDefs)
{
    // Takes back what RegisterDefs put in. A tab or dialog added to one of the two has to be added
    // to the other.
    windowDefs.Unregister(m_VideoTab.GetConfirmDialog());
    for (OptionTabContentWindow* pTab :
         {static_cast<OptionTabContentWindow*>(&m_UserInterfaceTab), static_cast<OptionTabContentWindow*>(&m_VideoTab),
          static_cast<OptionTabContentWindow*>(&m_SoundTab), static_cast<OptionTabContentWindow*>(&m_EffectTab),
          static_cast<OptionTabContentWindow*>(&m_KeyBindingsTab)})
    {
        pTab->UnregisterDefs(windowDefs);
    }
    m_RecordTab.UnregisterDefs(windowDefs);
    m_SaveTab.UnregisterDefs(windowDefs);
    windowDefs.Unregister(*this);
}

void EscapeMenuScreen::Load(Archive& archive)
{
    archive.ReadBlock(L"tabWindow", m_TabWindow);
    archive.ReadBlock(L"sharedScreenTextEntryDef", m_SharedTextEntryDef);
    archive.ReadBlock(L"quitGame", m_QuitTab);
    archive.ReadBlock(L"saveGame", m_SaveTab);
    archive.ReadBlock(L"recordGame", m_RecordTab);
    archive.ReadBlock(L"loadGame", m_LoadTab);
    archive.ReadBlock(L"watchGame", m_WatchTab);
    archive.ReadBlock(L"networkStatus", m_NetworkStatusTab);
    // The option tabs have no blocks of their own in this layout, only this shared definition;
    // RegisterDefs lets each of them register separately.
    archive.ReadBlock(L"optionsScreenSharedDef", m_OptionsSharedDef);
}

void EscapeMenuScreen::SelectTab(int kind)
{
    TabContentWindow* pContent = nullptr;
    switch (kind)
    {
        case EscapeMenuTabKind::Keep:
            return;
        case EscapeMenuTabKind::Quit:
            pContent = &m_QuitTab;
            break;
        case EscapeMenuTabKind::Save:
            pContent = &m_SaveTab;
            break;
        case EscapeMenuTabKind::Load:
            pContent = &m_LoadTab;
            break;
        case EscapeMenuTabKind::NetworkStatus:
            pContent = &m_NetworkStatusTab;
            break;
        default:
            ASSERT_TEXT(false, L"an escape menu tab kind from -1 to 3");
            // Leaves while pContent is still null, so that SelectTabByContent is not given a null
            // content.
            return;
    }
    m_TabWindow.SelectTabByContent(pContent);
}

bool EscapeMenuScreen::IsFileTabShown() const
{
    // The tab window keeps its current tab while the menu is hidden, so visibility has to be
    // tested as well.
    if (!IsVisible())
    {
        return false;
    }
    const TabContentWindow* const pContent = m_TabWindow.GetCurrentContent();
    return pContent == &m_SaveTab || pContent == &m_RecordTab || pContent == &m_LoadTab || pContent == &m_WatchTab;
}

void EscapeMenuScreen::CloseIfOpenedForStall()
{
    // OnHidden clears this flag too, so a menu that the player closed and opened again during the
    // stall stays open when ticks return.
    if (m_IsOpenedForStall)
    {
        m_IsOpenedForStall = false;
        Hide();
    }
}

void EscapeMenuScreen::OnShown()
{
    // The index is -1 until a tab has been chosen, so a SelectTab before the first showing wins
    // over tab 0. Later showings return to the last tab.
    if (m_TabWindow.GetCurrentTabIndex() == -1)
    {
        m_TabWindow.SetCurrentTab(0);
    }
    else
    {
        m_TabWindow.RefreshCurrentTab();
    }
    m_NetworkStatusTab.AssignPlayers();
    // A second OnShown without an OnHidden in between adds no request, so one hide is enough to
    // undo it.
    if (!m_IsPauseRequested)
    {
        m_IsPauseRequested = true;
        m_Game.ChangePaused(true, false);
    }
}

void EscapeMenuScreen::OnHidden()
{
    m_IsOpenedForStall = false;
    m_SaveTab.GetOverwriteDialog().Close();
    m_RecordTab.GetOverwriteDialog().Close();
    m_VideoTab.GetConfirmDialog().Close();
    // What the option tabs changed reaches the settings file when the menu closes.
    if (Settings::IsSetup())
    {
        Settings::Save();
    }
    // Gives back only a request that OnShown made; without one, the game's pause is left alone.
    if (m_IsPauseRequested)
    {
        m_IsPauseRequested = false;
        m_Game.ChangePaused(false, false);
    }
}

void EscapeMenuScreen::OnCloseButtonPressed()
{
    Hide();
}

} // namespace Yarv

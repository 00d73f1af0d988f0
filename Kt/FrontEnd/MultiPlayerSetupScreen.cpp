/*
 * Offers the ways into a network game as tabs: hosting a new galaxy, hosting a saved one, or
 * joining a host found by broadcast or typed in by address. Both hosting tabs build a galaxy setup
 * and a player setup, store them in the game and then call HostGame. The joining tab keeps address
 * and port in the settings, connects from there, and joins once OnConnectedToHost reports whether
 * a password is needed. IsIdle ties the tabs together: while the client or the server is active,
 * these three cannot be switched to and hosting is disabled.
 */
#include "Kt/FrontEnd/MultiPlayerSetupScreen.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/Network/SocketSystem.h"
#include "Engine/String/LogText.h"
#include "Engine/String/String.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameSaveSystem.h"
#include "Kt/Core/GameSetup.h"
#include "Kt/Core/NetworkSystem.h"
#include "Kt/FrontEnd/FrontEnd.h"
#include "Kt/Galaxy/GalaxySetup.h"
#include "Kt/Player/PlayerSetup.h"

#include <cwchar>

namespace Yarv
{

namespace
{

constexpr uint32_t INVALID_ADDRESS = 0xFFFFFFFFu;

NetworkSystem& GetNetwork(const MultiPlayerSetupScreen& screen)
{
    return screen.GetGame().GetNetworkSystem();
}

} // namespace

MultiPlayerNewGameContentWindow::MultiPlayerNewGameContentWindow(MultiPlayerSetupScreen& screen,
                                                                 const ScreenTextEntryDef& textEntryDef)
    : FixedIconAndTextTabContentWindow(L"newGameContentWindow"), m_Screen(screen),
      m_GameNameAndPasswordEntryWindow(L"gameNameAndPasswordEntryWindow", textEntryDef),
      m_GalaxySetupWindow(L"galaxySetupWindow", screen.GetGame().GetGalaxyScenarioDef()),
      m_PlayNewGameButton(L"playNewGameButton", this)
{
    AddChild(&m_GameNameAndPasswordEntryWindow);
    AddChild(&m_GalaxySetupWindow);
    AddChild(&m_PlayNewGameButton);
}

// The children are members, so they are detached before the members are destroyed.
MultiPlayerNewGameContentWindow::~MultiPlayerNewGameContentWindow()
{
    RemoveAllChildren();
}

void MultiPlayerNewGameContentWindow::Load(Archive& archive)
{
    FixedIconAndTextTabContentWindow::Load(archive);
    archive.ReadBlock(L"gameNameAndPasswordEntryWindow", m_GameNameAndPasswordEntryWindow);
    archive.ReadBlock(L"galaxySetupWindow", m_GalaxySetupWindow);
    archive.ReadBlock(L"playNewGameButton", m_PlayNewGameButton);
}

// While a game is being hosted or joined, the tab that started it stays available and the others
// are locked; with no connection, every one of these tabs can be opened.
bool MultiPlayerNewGameContentWindow::IsTabAvailable() const
{
    return m_Screen.IsIdle() || m_Screen.GetTabWindow().IsCurrentTab(MultiPlayerSetupScreen::TAB_NEW_GAME);
}

// Runs on each activation, so the scenario list and the default game name are renewed when the
// player comes back to the tab.
void MultiPlayerNewGameContentWindow::OnTabActivated()
{
    m_GalaxySetupWindow.Refresh();
    m_GameNameAndPasswordEntryWindow.SetDefaultGameName();
}

bool MultiPlayerNewGameContentWindow::IsWindowEnabled(const Window* pChild) const
{
    if (pChild == &m_PlayNewGameButton)
    {
        return m_Screen.IsIdle() && m_GameNameAndPasswordEntryWindow.IsGameNameValid() &&
               m_GalaxySetupWindow.HasSelectedScenario();
    }
    return true;
}

// The tab has a single button, so the sender is not examined. The conditions that enable it are
// tested again before anything is changed.
void MultiPlayerNewGameContentWindow::OnScreenButtonPressed(ScreenButton&, ButtonPressType::Enum)
{
    if (!IsWindowEnabled(&m_PlayNewGameButton))
    {
        return;
    }
    Game& game = m_Screen.GetGame();
    // A copy of the window's choice: the seats are built from it and the same values then go into
    // the game, so the two setups agree.
    const GalaxySetup galaxySetup = m_GalaxySetupWindow.GetGalaxySetup();
    PlayerSetup playerSetup;
    playerSetup.SetUpHostSkirmish(PlayerSetupType::MultiPlayerLANHostSkirmish, galaxySetup,
                                  PlayerSetupSlotStatus::Available, g_Core.GetNonDeterministicRandomStream());
    GameSetup& gameSetup = game.GetGameSetup();
    // Both setups go into the game before HostGame, whose arguments carry only the name, the
    // password and the context. If hosting fails they stay there, and the next attempt overwrites
    // them.
    gameSetup.GetGalaxySetup() = galaxySetup;
    game.GetPlayerSetup() = playerSetup;
    // The game's name comes from the player; the log holds it escaped. The password is never logged.
    LOG(L"FrontEnd: hosting \"%s\" on '%s'.\n", LogText::Escape(m_GameNameAndPasswordEntryWindow.GetGameName()).c_str(),
        galaxySetup.scenarioFileName.GetText());
    if (!gameSetup.HostGame(m_GameNameAndPasswordEntryWindow.GetGameName(),
                            m_GameNameAndPasswordEntryWindow.GetPassword(), NetworkGameContext::HostNewGame, true))
    {
        game.ShowMessage(GameSetup::NETWORK_ERROR_TITLE, L"IDS_FRONTEND_HOSTFAILED");
    }
}

MultiPlayerLoadGameContentWindow::MultiPlayerLoadGameContentWindow(MultiPlayerSetupScreen& screen,
                                                                   const ScreenTextEntryDef& textEntryDef)
    : SavedFileContentWindow(screen.GetGame(), L"MultiPlayerLoadSavedGameContentWindow",
                             SelectGameSaveTypeWindow::MODE_MULTIPLAYER_SAVED),
      m_Screen(screen), m_GameNameAndPasswordEntryWindow(L"gameNameAndPasswordEntryWindow", textEntryDef)
{
    AddChild(&m_GameNameAndPasswordEntryWindow);
}

MultiPlayerLoadGameContentWindow::~MultiPlayerLoadGameContentWindow()
{
    // Its own child goes before the page's: the base's children are let go by the base.
    RemoveAllChildren();
}

// Calls the tab window's Load directly rather than that of SavedFileContentWindow, so that this
// tab's own block is read before LoadFileControls reads the inherited controls.
void MultiPlayerLoadGameContentWindow::Load(Archive& archive)
{
    FixedIconAndTextTabContentWindow::Load(archive);
    archive.ReadBlock(L"gameNameAndPasswordEntryWindow", m_GameNameAndPasswordEntryWindow);
    LoadFileControls(archive);
}

bool MultiPlayerLoadGameContentWindow::IsTabAvailable() const
{
    return m_Screen.IsIdle() || m_Screen.GetTabWindow().IsCurrentTab(MultiPlayerSetupScreen::TAB_LOAD_GAME);
}

void MultiPlayerLoadGameContentWindow::OnTabActivated()
{
    SavedFileContentWindow::OnTabActivated();
    m_GameNameAndPasswordEntryWindow.SetDefaultGameName();
}

bool MultiPlayerLoadGameContentWindow::IsWindowEnabled(const Window* pChild) const
{
    // Loading needs a valid file in the info window, where the new-game tab needs a selected
    // scenario.
    if (pChild == &m_LoadButton)
    {
        return m_Screen.IsIdle() && m_GameNameAndPasswordEntryWindow.IsGameNameValid() && m_GalaxyInfoWindow.IsValid();
    }
    return true;
}

void MultiPlayerLoadGameContentWindow::OnScreenButtonPressed(ScreenButton&, ButtonPressType::Enum)
{
    GalaxySetup galaxySetup;
    // The selected file is read into the setup only if the button is enabled; either test failing
    // leaves the game unchanged.
    if (!IsWindowEnabled(&m_LoadButton) || !m_FileNameList.FillGalaxySetupFromSelectedFile(galaxySetup))
    {
        return;
    }
    const GameSaveType::Enum type = static_cast<GameSaveType::Enum>(galaxySetup.savedGameType);
    ASSERT_TEXT(!GameSaveType::IsRecorded(static_cast<GameSaveType::Enum>(m_SaveTypeWindow.GetGameSaveType())),
                L"!GameSaveType::IsRecorded(selectGameSaveTypeWindow.GetGameSaveType())");
    // The assert looks at the type picked in the window, this test at the type of the selected
    // file. A recorded game is refused even where asserts are compiled out.
    if (GameSaveType::IsRecorded(type))
    {
        return;
    }
    // The host loads only its own files, listed here: the name goes to the clients, which look for
    // the same save among their own.
    PlayerSetup savedSetup;
    // The seats stored in the save are needed to build the lobby's. If they cannot be read, the
    // player is told and the game keeps its present setups.
    if (!m_Game.GetSaveSystem().ReadPlayerSetup(type, galaxySetup.savedGameFileName, savedSetup))
    {
        m_Game.ShowMessage(L"IDS_MESSAGEWINDOW_TITLETEXT_FILEERROR", L"IDS_FRONTEND_LOADFAILED");
        return;
    }
    // The lobby shows the options the game was saved with.
    galaxySetup.gameOptions = m_GalaxyInfoWindow.GetGameOptions();
    PlayerSetup playerSetup;
    // Builds the host's seats from the saved ones; the result replaces the game's player setup
    // below, before HostGame is called.
    playerSetup.SetUpHostLoadSavedGame(PlayerSetupType::MultiPlayerLANHostLoadSavedGame, savedSetup,
                                       PlayerSetupSlotStatus::Available, g_Core.GetNonDeterministicRandomStream());
    GameSetup& gameSetup = m_Game.GetGameSetup();
    gameSetup.GetGalaxySetup() = galaxySetup;
    m_Game.GetPlayerSetup() = playerSetup;
    LOG(L"FrontEnd: hosting \"%s\" from the saved game '%s'.\n",
        LogText::Escape(m_GameNameAndPasswordEntryWindow.GetGameName()).c_str(),
        galaxySetup.savedGameFileName.GetText());
    if (!gameSetup.HostGame(m_GameNameAndPasswordEntryWindow.GetGameName(),
                            m_GameNameAndPasswordEntryWindow.GetPassword(), NetworkGameContext::HostLoadedGame, true))
    {
        m_Game.ShowMessage(GameSetup::NETWORK_ERROR_TITLE, L"IDS_FRONTEND_HOSTFAILED");
    }
}

MultiPlayerJoinGameContentWindow::MultiPlayerJoinGameContentWindow(MultiPlayerSetupScreen& screen,
                                                                   const ScreenTextEntryDef& textEntryDef)
    : FixedIconAndTextTabContentWindow(L"joinGameContentWindow"), m_Screen(screen),
      m_HostAddressTextEntry(L"hostAddressTextEntry", textEntryDef, MAX_ADDRESS_LENGTH),
      m_HostPortTextEntry(L"hostPortTextEntry", textEntryDef, MAX_PORT_LENGTH),
      m_GameBroadcastResponseLabel(L"gameBroadcastResponseLabel"),
      m_GameBroadcastResponseList(L"gameBroadcastResponseList"),
      m_ResetGameBroadcastButton(L"resetGameBroadcastButton", this), m_JoinGameButton(L"joinGameButton", this),
      m_PasswordDialog(*this, textEntryDef)
{
    // Both entries and the list report to this tab: typing goes to OnTextChanged, picking a found
    // game to OnTextListSelectionChanged.
    m_HostAddressTextEntry.SetCallback(this);
    m_HostPortTextEntry.SetCallback(this);
    m_HostPortTextEntry.SetIsNumericOnly();
    m_GameBroadcastResponseList.SetCallback(this);
    AddChild(&m_HostAddressTextEntry);
    AddChild(&m_HostPortTextEntry);
    AddChild(&m_GameBroadcastResponseLabel);
    AddChild(&m_GameBroadcastResponseList);
    AddChild(&m_ResetGameBroadcastButton);
    AddChild(&m_JoinGameButton);
    // Last: the dialog covers the tab.
    AddChild(&m_PasswordDialog);
}

MultiPlayerJoinGameContentWindow::~MultiPlayerJoinGameContentWindow()
{
    // Ends the search and withdraws the callback first, so the broadcast client cannot report a
    // game to a tab whose list is already gone.
    StopGameSearch();
    RemoveAllChildren();
}

void MultiPlayerJoinGameContentWindow::Load(Archive& archive)
{
    FixedIconAndTextTabContentWindow::Load(archive);
    archive.ReadBlock(L"hostAddressTextEntry", m_HostAddressTextEntry);
    archive.ReadBlock(L"hostPortTextEntry", m_HostPortTextEntry);
    archive.ReadBlock(L"gameBroadcastResponseLabel", m_GameBroadcastResponseLabel);
    archive.ReadBlock(L"gameBroadcastResponseList", m_GameBroadcastResponseList);
    archive.ReadBlock(L"resetGameBroadcastButton", m_ResetGameBroadcastButton);
    archive.ReadBlock(L"joinGameButton", m_JoinGameButton);
    archive.ReadBlock(L"passwordDialog", m_PasswordDialog);
}

bool MultiPlayerJoinGameContentWindow::IsTabAvailable() const
{
    return m_Screen.IsIdle() || m_Screen.GetTabWindow().IsCurrentTab(MultiPlayerSetupScreen::TAB_JOIN_GAME);
}

// Looks only at the client, unlike IsIdle, which also asks whether this machine runs a server.
bool MultiPlayerJoinGameContentWindow::IsClientBusy() const
{
    return GetNetwork(m_Screen).GetGameClient().IsConnectingOrConnected();
}

void MultiPlayerJoinGameContentWindow::OnTabActivated()
{
    // SetText can raise OnTextChanged. The flag makes that handler ignore the filling, which would
    // otherwise write the settings back and save them while the entries are only half filled.
    m_IsFillingEntries = true;
    m_HostAddressTextEntry.SetText(Settings::GetString(SettingIndex::LastGameAddressConnectedTo));
    wchar_t port[16];
    // Sixteen characters hold any 32-bit int: the longest, -2147483648, takes eleven and the
    // terminator.
    String::Format(StringBuffer(port, 16), L"%d", Settings::GetInt(SettingIndex::LastGameHostPortConnectedTo));
    m_HostPortTextEntry.SetText(port);
    m_IsFillingEntries = false;
    RestartGameSearch();
}

bool MultiPlayerJoinGameContentWindow::IsWindowEnabled(const Window* pChild) const
{
    // The dialog opens only after the client has connected, which is just when the rest of the tab
    // is disabled, so it has to be exempt.
    if (pChild == &m_PasswordDialog)
    {
        return true;
    }
    return !IsClientBusy();
}

// The port entry takes only the digits 0 to 9; the address entry takes any character, so host
// names can be typed too.
bool MultiPlayerJoinGameContentWindow::IsCharacterAllowed(const TextEntry& entry, wchar_t character)
{
    return &entry != &m_HostPortTextEntry.GetTextEntry() || (character >= L'0' && character <= L'9');
}

// Every edit goes straight into the settings and is saved. JoinGame reads the settings and not the
// entries, so this handler is what makes typed text count.
void MultiPlayerJoinGameContentWindow::OnTextChanged(TextEntry& entry)
{
    if (m_IsFillingEntries)
    {
        return;
    }
    if (&entry == &m_HostPortTextEntry.GetTextEntry())
    {
        // Ten digits overflow an int: such a port is no port at all.
        const long long port = wcstoll(m_HostPortTextEntry.GetText(), nullptr, 10);
        // An empty port gives 0, and 9999999999 lies above 0x7FFFFFFF and is stored as 0 too. A
        // value such as 70000 is kept as typed; JoinGame refuses both.
        Settings::SetInt(SettingIndex::LastGameHostPortConnectedTo,
                         port >= 0 && port <= 0x7FFFFFFF ? static_cast<int>(port) : 0);
    }
    else
    {
        Settings::SetString(SettingIndex::LastGameAddressConnectedTo, m_HostAddressTextEntry.GetText());
    }
    Settings::Save();
    // The typed address no longer belongs to the highlighted game, so the highlight goes.
    m_GameBroadcastResponseList.ClearSelection();
}

void MultiPlayerJoinGameContentWindow::OnTextListSelectionChanged(TextList&)
{
    const int selected = m_GameBroadcastResponseList.GetSelectedItem();
    // A row number is used directly as a response index. The test covers an empty selection, -1,
    // and a row for which the client holds no response.
    if (selected < 0 || selected >= m_BroadcastClient.GetResponseCount())
    {
        return;
    }
    const GameBroadcastResponse& response = m_BroadcastClient.GetResponse(selected);
    const FixedString<256> address(SocketSystem::IpAddressToString(response.ipAddress));
    GameSetup::SetLastGameConnectedTo(address, response.port);
    // The settings already hold the chosen game. Without the flag, filling the entries would run
    // OnTextChanged, which clears the selection the player has just made.
    m_IsFillingEntries = true;
    m_HostAddressTextEntry.SetText(address);
    wchar_t port[16];
    String::Format(StringBuffer(port, 16), L"%d", response.port);
    m_HostPortTextEntry.SetText(port);
    m_IsFillingEntries = false;
}

void MultiPlayerJoinGameContentWindow::OnChildListItemActivated(Window* pChild)
{
    if (pChild != &m_GameBroadcastResponseList || IsClientBusy())
    {
        return;
    }
    const int selected = m_GameBroadcastResponseList.GetSelectedItem();
    if (selected < 0 || selected >= m_BroadcastClient.GetResponseCount())
    {
        return;
    }
    // Copies the activated row into the settings first, because JoinGame takes address and port
    // from there and knows nothing of the list.
    OnTextListSelectionChanged(m_GameBroadcastResponseList);
    JoinGame();
}

void MultiPlayerJoinGameContentWindow::OnGameFound(const GameBroadcastResponse& response, int)
{
    // Adds one row for each report. Rows must stay in the order of the client's responses, since
    // the selection is looked up by row number.
    m_GameBroadcastResponseList.AddItem(TextListItem(response.name.GetText(), false));
}

// The old search stops before the list is emptied, so old and new answers do not mix.
// StopGameSearch also clears the callback, which therefore has to be set again before the request
// goes out.
void MultiPlayerJoinGameContentWindow::RestartGameSearch()
{
    StopGameSearch();
    m_GameBroadcastResponseList.RemoveAllItems();
    m_BroadcastClient.SetCallback(this);
    m_BroadcastClient.SendRequest();
}

void MultiPlayerJoinGameContentWindow::StopGameSearch()
{
    m_BroadcastClient.Stop();
    m_BroadcastClient.SetCallback(nullptr);
}

void MultiPlayerJoinGameContentWindow::JoinGame()
{
    const uint32_t address =
        SocketSystem::ResolveIpAddress(Settings::GetString(SettingIndex::LastGameAddressConnectedTo));
    const int port = Settings::GetInt(SettingIndex::LastGameHostPortConnectedTo);
    // Port 0, which OnTextChanged stores for unusable input, is refused here, as is anything above
    // 65535, the largest 16-bit port.
    if (address == INVALID_ADDRESS || port <= 0 || port > 65535)
    {
        m_Screen.GetGame().ShowMessage(GameSetup::NETWORK_ERROR_TITLE, L"IDS_FRONTEND_BADHOSTADDRESS");
        return;
    }
    // The log gets the resolved address in numbers, not the text the player typed.
    LOG(L"FrontEnd: joining the game at %s:%d.\n", SocketSystem::IpAddressToString(address), port);
    m_Screen.GetGame().GetGameSetup().JoinGameAt(IpAddressAndPort(address, port));
}

void MultiPlayerJoinGameContentWindow::OnScreenButtonPressed(ScreenButton& button, ButtonPressType::Enum)
{
    // While the client is connecting or connected, neither a new search nor a second join may
    // start.
    if (IsClientBusy())
    {
        return;
    }
    if (&button == &m_ResetGameBroadcastButton)
    {
        RestartGameSearch();
    }
    else if (&button == &m_JoinGameButton)
    {
        JoinGame();
    }
}

// Second step of joining, reached once the connection stands. A game without a password is joined
// at once with an empty one; otherwise the connection is kept open while the dialog asks, and
// OnPasswordEntered finishes the join.
void MultiPlayerJoinGameContentWindow::OnConnectedToHost(bool hasPassword)
{
    if (!hasPassword)
    {
        m_Screen.GetGame().GetGameSetup().JoinGame(L"", L"", false);
        return;
    }
    m_PasswordDialog.Open();
}

bool MultiPlayerJoinGameContentWindow::IsPasswordAcceptEnabled() const
{
    // Connecting is not enough, and the connection may be lost while the dialog is open; the
    // password can be accepted only while the client is fully connected.
    return GetNetwork(m_Screen).GetGameClient().GetConnectStatus() == ClientConnectStatus::Connected;
}

void MultiPlayerJoinGameContentWindow::OnPasswordEntered(const wchar_t* password)
{
    if (IsPasswordAcceptEnabled())
    {
        m_Screen.GetGame().GetGameSetup().JoinGame(L"", password, false);
    }
}

void MultiPlayerJoinGameContentWindow::OnPasswordCancelled()
{
    // Drops the connection kept open for the dialog. Once the client is no longer connected, the
    // tab's controls are enabled again and another host can be tried.
    GetNetwork(m_Screen).GetGameClient().Disconnect();
}

MultiPlayerSetupScreen::MultiPlayerSetupScreen(FrontEnd& frontEnd)
    : FrontEndScreen(L"MultiPlayerSetupScreen", frontEnd), m_TabWindow(*this, MAX_TABS),
      m_NewGame(*this, m_TextEntryDef), m_LoadGame(*this, m_TextEntryDef), m_JoinGame(*this, m_TextEntryDef),
      m_GalaxyRandomizer(frontEnd.GetGame())
{
    AddChild(&m_TabWindow);
    // The order of these calls gives the tabs their positions: OnShown opens position 0, the
    // new-game tab, and the TAB_ constants used by IsTabAvailable depend on it too.
    m_TabWindow.AddTab(&m_NewGame);
    m_TabWindow.AddTab(&m_LoadGame);
    m_TabWindow.AddTab(&m_JoinGame);
    m_TabWindow.AddTab(&m_PlayerSetup);
    m_TabWindow.AddTab(&m_GalaxyRandomizer);
    m_PlayerSetup.AddDialogsTo(*this);
    m_GalaxyRandomizer.GetEditor().AddDialogsTo(*this);
}

// Undoes the constructor from the end: dialogs, then tabs, then the remaining children, while the
// members they belong to still exist.
MultiPlayerSetupScreen::~MultiPlayerSetupScreen()
{
    m_GalaxyRandomizer.GetEditor().RemoveDialogsFrom(*this);
    m_PlayerSetup.RemoveDialogsFrom(*this);
    m_TabWindow.RemoveAllTabs();
    RemoveAllChildren();
}

Game& MultiPlayerSetupScreen::GetGame() const
{
    return GetFrontEnd().GetGame();
}

void MultiPlayerSetupScreen::RegisterDefs(WindowDefs& windowDefs)
{
    windowDefs.Register(*this, this, LAYOUT_NAME);
    m_LoadGame.RegisterDefs(windowDefs);
    m_PlayerSetup.RegisterDefs(windowDefs);
    m_GalaxyRandomizer.GetEditor().RegisterDefs(windowDefs);
}

// Removes the definitions in the reverse of the order in which they were registered.
void MultiPlayerSetupScreen::UnregisterDefs(WindowDefs& windowDefs)
{
    m_GalaxyRandomizer.GetEditor().UnregisterDefs(windowDefs);
    m_PlayerSetup.UnregisterDefs(windowDefs);
    m_LoadGame.UnregisterDefs(windowDefs);
    windowDefs.Unregister(*this);
}

void MultiPlayerSetupScreen::Load(Archive& archive)
{
    archive.ReadBlock(L"tabWindow", m_TabWindow);
    // The tabs' text entries were constructed with this shared definition, so it is read before
    // the tabs themselves.
    archive.ReadBlock(L"sharedScreenTextEntryDef", m_TextEntryDef);
    archive.ReadBlock(L"newGameContentWindow", m_NewGame);
    archive.ReadBlock(L"loadGameContentWindow", m_LoadGame);
    archive.ReadBlock(L"joinGameContentWindow", m_JoinGame);
    archive.ReadBlock(L"playerSetupContentWindow", m_PlayerSetup);
    archive.ReadBlock(L"galaxyRandomizer", m_GalaxyRandomizer);
}

// True only if this machine neither hosts nor is joining. A client that is still connecting
// already counts as busy, so a second attempt cannot start beside it.
bool MultiPlayerSetupScreen::IsIdle() const
{
    NetworkSystem& network = GetGame().GetNetworkSystem();
    return !network.GetGameClient().IsConnectingOrConnected() && !network.GetGameServer().IsSetup();
}

void MultiPlayerSetupScreen::OnShown()
{
    // No tab is current on the first showing, so the first one is chosen. Later showings keep the
    // tab last used and only refresh it.
    if (m_TabWindow.GetCurrentTabIndex() < 0)
    {
        m_TabWindow.SetCurrentTab(0);
    }
    m_TabWindow.RefreshCurrentTab();
}

void MultiPlayerSetupScreen::OnHidden()
{
    // A hidden screen neither searches for games nor receives answers.
    m_JoinGame.StopGameSearch();
}

void MultiPlayerSetupScreen::OnCloseButtonPressed()
{
    // Ends the client, the server and the server's broadcasts whatever their state, so the player
    // reaches the main menu with no session left running.
    NetworkSystem& network = GetGame().GetNetworkSystem();
    network.GetGameClient().Disconnect();
    network.GetGameServer().ShutDown();
    network.GetBroadcastServer().Stop();
    GetFrontEnd().ChangeScreen(FrontEnd::MAIN_MENU);
}

void MultiPlayerSetupScreen::OnConnectedToHost(bool hasPassword)
{
    m_JoinGame.OnConnectedToHost(hasPassword);
}

} // namespace Yarv

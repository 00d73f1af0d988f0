/*
 * Takes a game from the front end to its start and back: it keeps the galaxy setup, hosts or joins
 * a network game and checks the host's choices against this machine's files. The context stored on
 * hosting or joining steers what follows: the connected handler sends the join request or holds it
 * back, the join response opens the matching lobby, and leaving returns to the matching screen.
 * Once the simulation has started, the connection handlers open no front-end screens and leave the
 * work to NetworkSystem or to the player slots. Problems found on the way reach the player as text
 * ids through the services.
 */
#include "Kt/Core/GameSetup.h"

#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Network/IgnoreSystem.h"
#include "Engine/String/String.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Command/Types/StartGameCommand.h"
#include "Kt/Core/ExeStats.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameSaveSystem.h"
#include "Kt/Core/NetworkGameServices.h"
#include "Kt/Core/NetworkSystem.h"
#include "Kt/Galaxy/GalaxyScenario.h"
#include "Kt/Galaxy/GalaxyScenarioFileSystem.h"
#include "Kt/Galaxy/GalaxySetup.h"
#include "Kt/Player/PlayerSetup.h"

namespace Yarv
{

namespace
{

// Index 0 stands in while the settings are not set up, so JoinGame() always has a value to send.
int GetIndexSetting(int index)
{
    return Settings::IsSetup() ? Settings::GetInt(index) : 0;
}

} // namespace

// Allocates the galaxy setup that the destructor frees, and hands the network system a pointer to
// this object.
GameSetup::GameSetup(NetworkSystem& networkSystem, NetworkGameServices& services)
    : m_NetworkSystem(networkSystem), m_Services(services), m_pGalaxySetup(new GalaxySetup())
{
    m_NetworkSystem.SetGameSetup(this);
}

GameSetup::~GameSetup()
{
    delete m_pGalaxySetup;
}

// Both setups are copied in first because StartGame() builds its command from the stored ones.
// Without a game object the player setup has nowhere to go, and StartGame() then refuses to start.
void GameSetup::StartGameWithSetups(const GalaxySetup& galaxySetup, const PlayerSetup& playerSetup, int randomSeed)
{
    *m_pGalaxySetup = galaxySetup;
    if (m_pGame != nullptr)
    {
        m_pGame->GetPlayerSetup() = playerSetup;
    }
    StartGame(randomSeed);
}

// The game object is tested first, so its player setup is asked only when there is one.
bool GameSetup::CanStartGame() const
{
    return m_pGame != nullptr && m_pGame->GetPlayerSetup().CanStartGame();
}

// Starts the game by sending a command that carries both setups and the seed, not by starting
// anything directly. A randomSeed of 0 asks for a drawn seed, taken from 1 upwards; any other
// value, such as 1234, is sent as given. Returns false, with nothing sent, when the game cannot
// start.
bool GameSetup::StartGame(int randomSeed)
{
    LOG(L"Starting Game...\n");
    ASSERT_TEXT(CanStartGame(), L"CanStartGame()");
    // Tested again as a plain condition, so the start is refused even where the assert lets the
    // call go on.
    if (!CanStartGame())
    {
        return false;
    }
    // No seat waits for a player once the game starts: an open seat is closed on every machine.
    m_pGame->GetPlayerSetup().CloseAvailableSlots();
    // Filled after the open seats are closed, so the player setup copied into it already has them
    // closed.
    StartGameCommand command;
    // Any seed will do as long as every machine gets the same one; it comes with the command.
    command.randomStreamSeed =
        randomSeed != 0 ? randomSeed : g_Core.GetNonDeterministicRandomStream().GetInt(1, 0x7FFFFFFE);
    command.galaxySetup = *m_pGalaxySetup;
    command.playerSetup = m_pGame->GetPlayerSetup();
    m_pGame->GetCommandSystem().SendCommand(command);
    // The player setup learns that the game is under way and the online service gets the custom
    // game's status here.
    return true;
}

// The network goes down first, then a created game is released, and the screen comes last. If the
// simulation still counts as started when the disconnect is reported, OnClientDisconnected() stops
// short of LeaveNetworkGame(), and the choice of screen is left to this method.
void GameSetup::QuitToFrontEnd()
{
    StopGame();
    if (m_pGame != nullptr && m_pGame->IsGameCreated())
    {
        m_pGame->ReleaseGame(false);
    }
    // The game's end has hidden the HUD.
    // A tutorial or a map preview returns to the single-player setup, any other game to the main
    // menu. Placeholder: the online-service lobby opens instead while its client is logged in.
    const bool isSetupScreen = m_pGalaxySetup->isPreview || m_pGalaxySetup->tutorialType != -1;
    // A tutorialType of -1 means no tutorial, so type 0 already counts as one and leads to the
    // setup screen.
    m_Services.ShowFrontEndScreen(isSetupScreen ? SCREEN_SINGLE_PLAYER_SETUP : SCREEN_MAIN_MENU);
}

// Only stores the setups and opens the lobby; nothing is sent to the command system until
// StartGame() is called.
void GameSetup::OpenSinglePlayerLobby(const GalaxySetup& galaxySetup, const PlayerSetup& playerSetup)
{
    *m_pGalaxySetup = galaxySetup;
    if (m_pGame != nullptr)
    {
        m_pGame->GetPlayerSetup() = playerSetup;
    }
    m_Services.ShowFrontEndScreen(SCREEN_SINGLE_PLAYER_LOBBY);
}

// Takes over the setup chosen by the host on a machine that joined; a machine running the server
// is turned away, as the setup it holds is the one that counts. The stored setup is replaced only
// after the check has passed, so a setup that fails never overwrites it.
void GameSetup::SetGalaxyCreationInfo(const GalaxySetup& galaxySetup, int scenarioFileChecksum)
{
    ASSERT_TEXT(!m_NetworkSystem.GetGameServer().IsSetup(), L"!g_Game.networkSystem->GetGameServer().IsSetup()");
    if (m_NetworkSystem.GetGameServer().IsSetup())
    {
        return;
    }
    const wchar_t* const error = GetGalaxySetupError(galaxySetup, scenarioFileChecksum);
    if (error != nullptr)
    {
        ShowNetworkError(error);
        LeaveNetworkGame();
        return;
    }
    *m_pGalaxySetup = galaxySetup;
    if (m_pGame != nullptr)
    {
        m_pGame->GetPlayerSetup().scenarioFileChecksum = scenarioFileChecksum;
    }
    // The front end shows the host's galaxy setup here.
}

// Returns nullptr when this machine can play the setup, otherwise the id of the text to show. A
// saved game is judged by its save alone and never reaches the map checks below.
const wchar_t* GameSetup::GetGalaxySetupError(const GalaxySetup& galaxySetup, int scenarioFileChecksum) const
{
    // The host names a saved game or a map: this machine must have the same one to play it. A
    // network game is hosted from a multiplayer save only: a host's name never opens this
    // machine's single-player saves or records.
    if (galaxySetup.savedGameType != GalaxySetup::SAVED_GAME_TYPE_INVALID)
    {
        const bool isMultiPlayerSave = galaxySetup.savedGameType == GameSaveType::SavedMultiPlayer ||
                                       galaxySetup.savedGameType == GameSaveType::AutoSavedMultiPlayer;
        // The order of the tests matters: the file name is looked up, and the number cast to the
        // enum, only after the type has proved to be one of the two multiplayer kinds.
        const bool isSaveHere =
            m_pGame != nullptr && isMultiPlayerSave &&
            m_pGame->GetSaveSystem().DoesSaveExist(static_cast<GameSaveType::Enum>(galaxySetup.savedGameType),
                                                   galaxySetup.savedGameFileName);
        return isSaveHere ? nullptr : L"IDS_GAMESERVERGALAXYSETUPNOTVALID";
    }
    // Neither case names a map file to compare, so the host's checksum is not looked at.
    if (galaxySetup.useRandomScenario || galaxySetup.scenarioFileLocation == -1)
    {
        return nullptr;
    }
    // A missing map gets a different message from one that is present but does not match the
    // host's.
    if (!GalaxyScenarioFileSystem::DoesScenarioFileExist(galaxySetup.scenarioFileName,
                                                         galaxySetup.scenarioFileLocation))
    {
        return L"IDS_GAMESERVERGALAXYSETUPNOTVALID";
    }
    GalaxyScenario scenario;
    // The checksum is read from the loaded scenario, so loading has to come first. A map that
    // cannot be loaded is reported like one with other contents: a local checksum of 7 against the
    // host's 9 gives the same text.
    if (!GalaxyScenarioFileSystem::LoadScenario(scenario, galaxySetup.scenarioFileLocation,
                                                galaxySetup.scenarioFileName) ||
        scenario.GetFileCheckSum() != scenarioFileChecksum)
    {
        return L"IDS_GAMESERVERGALAXYSCENARIODIFFERSFROMHOST";
    }
    return nullptr;
}

// The log receives the text ids rather than the wording shown to the player.
void GameSetup::ShowNetworkError(const wchar_t* textId)
{
    LOG(L"%s: %s\n", NETWORK_ERROR_TITLE, textId);
    m_Services.ShowMessage(NETWORK_ERROR_TITLE, textId);
}

// The host joins its own server as a client: the local connection leads to OnClientConnected(),
// which sends the join request like that of another player. Returns false when the server cannot
// be set up, before any connection, port mapping or broadcast is begun.
bool GameSetup::HostGame(const wchar_t* gameName, const wchar_t* password, NetworkGameContext context,
                         bool isLanBroadcastStarted)
{
    // Needed after this method has returned: the join request goes out only once the client is
    // connected, and OnClientConnected() then clears this copy.
    m_Password.AssignTruncated(password);
    m_Context = context;
    // The server, the local connection, the router mapping and the broadcast must all use this one
    // port, or players would be sent to a port where nobody listens.
    const int port = m_NetworkSystem.GetHostPort();
    if (!m_NetworkSystem.GetGameServer().SetUp(port, gameName, password))
    {
        return false;
    }
    m_NetworkSystem.GetGameClient().ConnectToLocalHost(port);
    // Players from outside the local network reach the host through its router, when the player
    // lets the game ask the router for the port.
    if (Settings::IsSetup() && Settings::GetBool(SettingIndex::EnableUPnPPortForwarding))
    {
        g_Core.GetUPnP().StartMapping(port);
    }
    // Comes after the server is up, so a game that failed to open is never announced.
    if (isLanBroadcastStarted)
    {
        m_NetworkSystem.GetBroadcastServer().Start(gameName, port);
    }
    return true;
}

// Only opens the connection; the request to join is a separate step, made through JoinGame().
void GameSetup::JoinGameAt(const IpAddressAndPort& address)
{
    m_Services.ResetPlayerSetup();
    // Set before connecting, because the connection handlers choose their action by it.
    m_Context = NetworkGameContext::JoinByAddress;
    m_NetworkSystem.GetGameClient().Connect(address);
}

// Needs a finished connection. Name, theme, picture and colour come from the local settings or
// their defaults, so the caller supplies just the passwords and the flag, which a host sets to
// true for its own join.
void GameSetup::JoinGame(const wchar_t* proxyPassword, const wchar_t* password, bool flag)
{
    ASSERT_TEXT(m_NetworkSystem.GetGameClient().GetConnectStatus() == ClientConnectStatus::Connected,
                L"g_Game.networkSystem->GetGameClient().GetConnectStatus() == ClientConnectStatus::Connected");
    m_NetworkSystem.GetGameClient().JoinGame(
        proxyPassword, m_NetworkSystem.GetHostPort(), password, GetLocalPlayerName(), flag,
        GetIndexSetting(SettingIndex::PlayerThemeIndex), GetIndexSetting(SettingIndex::PlayerPictureIndex),
        GetIndexSetting(SettingIndex::PlayerColorIndex));
}

// Closes server and client and returns to the screen the game was set up from. The context is not
// cleared here, as it is still needed to pick that screen.
void GameSetup::LeaveNetworkGame()
{
    // The disconnect below comes back through the disconnected handler: leave once.
    if (m_IsLeaving)
    {
        return;
    }
    // Covers both closing calls and is cleared before the screen opens, so a nested call does
    // nothing while a later leave works again.
    m_IsLeaving = true;
    m_NetworkSystem.GetGameServer().ShutDown();
    m_NetworkSystem.GetGameClient().Disconnect();
    m_IsLeaving = false;
    switch (m_Context)
    {
        case NetworkGameContext::HostNewGame:
        case NetworkGameContext::HostLoadedGame:
        case NetworkGameContext::JoinByAddress:
            m_Services.ShowFrontEndScreen(SCREEN_MULTIPLAYER_SETUP);
            break;
        case NetworkGameContext::HostOnlineCustomGame:
        case NetworkGameContext::HostOnlineMatchedGame:
        case NetworkGameContext::JoinOnlineGame:
            m_Services.ShowFrontEndScreen(SCREEN_ONLINE_LOBBY);
            break;
        default:
            ASSERT(false);
            break;
    }
}

// Closes the network side only: it opens no screen and releases no game, which QuitToFrontEnd()
// does afterwards.
void GameSetup::StopGame()
{
    LOG(L"Stopping Game...\n");
    // Must come before the disconnect: the reset sets isDisconnectExpected, so the connection lost
    // on the next line is not taken for a dead host.
    m_NetworkSystem.GetMigration().Reset();
    m_NetworkSystem.GetGameClient().Disconnect();
    m_NetworkSystem.GetGameServer().ShutDown();
}

void GameSetup::OnClientConnected()
{
    LOG(L"GameClient connected.\n");
    m_NetworkSystem.OnClientConnected();
    // NetworkSystem has been told by now. In a running game nothing more is done, since a lobby
    // join request has no place there.
    if (m_Services.IsSimulationStarted())
    {
        return;
    }
    switch (m_Context)
    {
        case NetworkGameContext::HostNewGame:
        case NetworkGameContext::HostLoadedGame:
        case NetworkGameContext::HostOnlineCustomGame:
        case NetworkGameContext::HostOnlineMatchedGame:
            // The host gives its own server the password it was set up with; one use is enough, so
            // the copy is cleared right after.
            JoinGame(L"", m_Password, true);
            m_Password.Clear();
            break;
        case NetworkGameContext::JoinOnlineGame:
            JoinGame(L"", L"", false);
            break;
        // Nothing is sent yet: for this context OnGameInfo() first shows the game to the player.
        case NetworkGameContext::JoinByAddress:
            break;
        default:
            ASSERT(false);
            break;
    }
}

// NetworkSystem hears of every lost connection first. Only before the simulation starts does the
// loss also end the network game and return the player to a front-end screen.
void GameSetup::OnClientDisconnected(SocketError::Type kind)
{
    LOG(L"GameClient has been disconnected. Error:%s\n", SocketError::ToString(kind));
    m_NetworkSystem.OnClientDisconnected(kind);
    if (m_Services.IsSimulationStarted())
    {
        return;
    }
    // LeaveNetworkGame() has no screen for None and would run into its assert.
    if (m_Context != NetworkGameContext::None)
    {
        LeaveNetworkGame();
    }
    // A connection closed without an error, as when the player leaves by choice, brings up no
    // message.
    if (kind != SocketError::None)
    {
        ShowNetworkError(L"IDS_DISCONNECTEDFROMGAMESERVER");
    }
}

// Only a join by address stops to show the game before joining; the other contexts send their
// request as soon as they are connected.
void GameSetup::OnGameInfo()
{
    if (!m_Services.IsSimulationStarted() && m_Context == NetworkGameContext::JoinByAddress)
    {
        m_Services.ShowGameInfo();
    }
}

// Success opens the lobby that fits the context; a refusal shows its reason and drops the
// connection.
void GameSetup::OnJoinResponse(JoinGameResult::Type result, const wchar_t* gameName)
{
    // During a running game the answer is for NetworkSystem alone: no lobby is opened and no
    // connection dropped here.
    if (m_Services.IsSimulationStarted())
    {
        m_NetworkSystem.OnJoinResponseInGame(result);
        return;
    }
    if (result == JoinGameResult::Success)
    {
        switch (m_Context)
        {
            case NetworkGameContext::HostNewGame:
            case NetworkGameContext::HostLoadedGame:
            case NetworkGameContext::JoinByAddress:
                ASSERT_TEXT(m_NetworkSystem.GetGameClient().IsConnected(),
                            L"g_Game.networkSystem->GetGameClient().IsConnected()");
                m_Services.ShowFrontEndScreen(SCREEN_MULTIPLAYER_LOBBY);
                break;
            case NetworkGameContext::HostOnlineCustomGame:
            case NetworkGameContext::HostOnlineMatchedGame:
            case NetworkGameContext::JoinOnlineGame:
                // The connection may be gone by the time an online game's answer is handled; the
                // lobby then stays closed.
                if (m_NetworkSystem.GetGameClient().IsConnected())
                {
                    m_Services.ShowFrontEndScreen(SCREEN_ONLINE_GAME_LOBBY);
                }
                break;
            default:
                ASSERT(false);
                break;
        }
        return;
    }
    switch (result)
    {
        case JoinGameResult::GameIsFull:
            ShowNetworkError(L"IDS_CONNECTFAILED_SESSION_FULL");
            break;
        case JoinGameResult::Rejected:
            ShowNetworkError(L"IDS_CONNECTFAILED_REJECTED_BY_HOST");
            break;
        case JoinGameResult::InvalidPassword:
            ShowNetworkError(L"IDS_CONNECTFAILED_INVALID_PASSWORD");
            break;
        default:
            ShowNetworkError(L"IDS_CONNECTFAILED_UNKNOWN_FAILURE");
            break;
    }
    // A refused player has no use for the connection. Once the disconnect is reported,
    // OnClientDisconnected() leaves the network game and brings back the screen for the context.
    m_NetworkSystem.GetGameClient().Disconnect();
}

// Where no join is decided, accept keeps the value it came in with, so the caller has to set it
// beforehand.
void GameSetup::OnJoinRequest(const wchar_t* name, bool flag, bool& accept)
{
    // Joins are decided in the lobby only; a running game takes nobody new.
    if (m_Services.IsFrontEndActive() && !m_Services.IsSimulationStarted())
    {
        accept = m_Services.AssignSlotToJoiningPlayer(name, flag);
    }
}

// In the lobby the slot simply becomes free again. In a running game the slot loses its network id
// and a command reports the departure by slot number.
void GameSetup::OnPlayerDisconnected(int playerNetworkId)
{
    LOG(L"GameServer_OnPlayerDisconnected:%d\n", playerNetworkId);
    if (!m_Services.IsSimulationStarted())
    {
        m_Services.FreeSlotOfPlayer(playerNetworkId);
        return;
    }
    // A host closing its game lets every player go: that is no player leaving the game.
    if (playerNetworkId == m_NetworkSystem.GetGameClient().GetPlayerNetworkId() ||
        m_NetworkSystem.GetGameServer().IsShuttingDown())
    {
        return;
    }
    for (int slot = 0; slot < NetworkGameServices::SLOT_COUNT; ++slot)
    {
        // Slots without a network player can hold INVALID_PLAYER_ID as well, so without the first
        // test an invalid id would match such a slot and report a departure that never took place.
        if (playerNetworkId != GameProtocol::INVALID_PLAYER_ID && m_Services.GetSlotNetworkId(slot) == playerNetworkId)
        {
            // Cleared before the command goes out: a second report for the same id finds no slot
            // and sends no second command.
            m_Services.SetSlotNetworkId(slot, GameProtocol::INVALID_PLAYER_ID);
            m_Services.SendInGamePlayerDisconnectedCommand(slot);
            break;
        }
    }
}

// The sender is matched by name, and an ignored sender's message is dropped before it reaches the
// screen.
void GameSetup::OnChatMessage(const IgnoreSystem& ignoreSystem, const wchar_t* sender, const wchar_t* text)
{
    if (ignoreSystem.IsIgnored(sender))
    {
        return;
    }
    m_Services.ShowChatMessage(sender, text);
}

// Accepts a plain file name and nothing that could lead to another folder. "game1" passes;
// "../game1" fails, and so does "a..b", because two dots in a row are refused wherever they stand.
// Null, empty and overlong names fail too.
bool GameSetup::IsBareFileName(const wchar_t* name)
{
    if (name == nullptr)
    {
        return false;
    }
    const int length = String::GetLength(name);
    if (length < 1 || length > MAX_FILE_NAME_LENGTH || String::Find(name, L"..") != nullptr)
    {
        return false;
    }
    for (int i = 0; i < length; ++i)
    {
        const wchar_t c = name[i];
        // Codes below 32 and 127 are control characters; a slash or backslash would add a folder,
        // and a colon could name a drive.
        if (c < 32 || c == 127 || c == L'/' || c == L'\\' || c == L':')
        {
            return false;
        }
    }
    return true;
}

// Compares the two programs first and looks for the saved game only if they agree, so the first
// problem found is the one reported. Returns nullptr when there is none; otherwise the result is
// shown as a text id.
const wchar_t* GameSetup::GetHostIdentityError(const HostExeInfo& hostInfo, const ExeStats& localStats,
                                               bool (*doesSavedGameExist)(const wchar_t* fileName))
{
    const wchar_t* const difference = ExeStats::GetFirstDifference(hostInfo.exeStats, localStats);
    if (difference != nullptr)
    {
        return difference;
    }
    const wchar_t* const savedGame = hostInfo.savedGameFileName;
    // An empty name means there is no save to look for. Any other name must be a bare file name
    // before the callback gets it, and a null callback counts as a save that was not found.
    if (savedGame[0] != 0 &&
        (!IsBareFileName(savedGame) || doesSavedGameExist == nullptr || !doesSavedGameExist(savedGame)))
    {
        return L"IDS_NETWORKERROR_SAVEDGAMENOTFOUND";
    }
    return nullptr;
}

// The host's settings are applied only after the whole check has passed, so a refused host changes
// nothing here. On failure the player sees the reason, the network game is left and the caller
// gets false.
bool GameSetup::CheckHostIdentity(const HostExeInfo& hostInfo, const ExeStats& localStats,
                                  bool (*doesSavedGameExist)(const wchar_t* fileName))
{
    const wchar_t* const error = GetHostIdentityError(hostInfo, localStats, doesSavedGameExist);
    if (error == nullptr)
    {
        hostInfo.ApplySettings();
        return true;
    }
    ShowNetworkError(error);
    LeaveNetworkGame();
    return false;
}

// Turns an online reply into a title and a text id. Returns false, with both left null, when there
// is nothing to tell the player. Login, player creation and custom games stay silent on success,
// while added accounts and friends are confirmed with a message.
bool GameSetup::GetOnlineReplyMessage(OnlineReply reply, int value, const wchar_t*& textId, const wchar_t*& titleId)
{
    textId = nullptr;
    titleId = nullptr;
    switch (reply)
    {
        case OnlineReply::AddAccount:
        {
            titleId = value == 0 ? L"IDS_MESSAGEWINDOW_TITLETEXT_QELADDACCOUNTSUCCESS"
                                 : L"IDS_MESSAGEWINDOW_TITLETEXT_QELADDACCOUNTERROR";
            // Indexed by the reply value. Values 1 and 4 have no text of their own, but their
            // empty places keep 5 on the text for a name already taken. They end up with the
            // unknown text, as do -1 and 6, which the range test keeps out of the table.
            static const wchar_t* const TEXTS[] = {L"IDS_QELLOGINSCREEN_ADDACCOUNTRESPONSE_SUCCESS",
                                                   nullptr,
                                                   L"IDS_QELLOGINSCREEN_ADDACCOUNTRESPONSE_INVALIDPASSWORD",
                                                   L"IDS_QELLOGINSCREEN_ADDACCOUNTRESPONSE_INVALIDACCOUNTNAME",
                                                   nullptr,
                                                   L"IDS_QELLOGINSCREEN_ADDACCOUNTRESPONSE_NAMEALREADYEXISTS"};
            textId = value >= 0 && value < 6 ? TEXTS[value] : nullptr;
            if (textId == nullptr)
            {
                textId = L"IDS_QELLOGINSCREEN_ADDACCOUNTRESPONSE_UNKNOWN";
            }
            return true;
        }
        case OnlineReply::Login:
        {
            // Place 0 is never read, since success returns before the lookup; it only keeps the
            // texts lined up with the values. A value of 3 picks the duplicate-name text, and 5 is
            // past the end and gets the unknown text.
            static const wchar_t* const TEXTS[] = {nullptr, L"IDS_QELLOGINSCREEN_FAILEDLOGIN_NAMENOTFOUND",
                                                   L"IDS_QELLOGINSCREEN_FAILEDLOGIN_INCORRECTPASSWORD",
                                                   L"IDS_QELLOGINSCREEN_FAILEDLOGIN_DUPLICATENAME",
                                                   L"IDS_QELLOGINSCREEN_FAILEDLOGIN_ALREADYLOGGEDIN"};
            if (value == 0)
            {
                return false;
            }
            titleId = L"IDS_MESSAGEWINDOW_TITLETEXT_QELLOGINERROR";
            textId = value > 0 && value < 5 ? TEXTS[value] : L"IDS_QELLOGINSCREEN_FAILEDLOGIN_UNKNOWN";
            return true;
        }
        case OnlineReply::AddPlayer:
        {
            // Values 1 and 4 deliberately lead to the same invalid-name text; place 0 is again
            // just a filler.
            static const wchar_t* const TEXTS[] = {nullptr, L"IDS_QELLOGINSCREEN_ADDCHARARCTERRESPONSE_INVALIDNAME",
                                                   L"IDS_QELLOGINSCREEN_ADDCHARARCTERRESPONSE_DUPLICATENAME",
                                                   L"IDS_QELLOGINSCREEN_ADDCHARARCTERRESPONSE_HASMAXNUMCHARACTERS",
                                                   L"IDS_QELLOGINSCREEN_ADDCHARARCTERRESPONSE_INVALIDNAME"};
            if (value == 0)
            {
                return false;
            }
            titleId = L"IDS_MESSAGEWINDOW_TITLETEXT_QELADDACCOUNTRESPONSE";
            textId = value > 0 && value < 5 ? TEXTS[value] : L"IDS_QELLOGINSCREEN_ADDCHARARCTERRESPONSE_UNKNOWN";
            return true;
        }
        case OnlineReply::AddFriend:
        {
            // Here 0 is a real entry, so a friend added successfully is announced like the
            // failures.
            static const wchar_t* const TEXTS[] = {
                L"IDSQELAddFriendResultSuccess",           L"IDSQELAddFriendResultInvalidPlayerName",
                L"IDSQELAddFriendResultInvalidFriendName", L"IDSQELAddFriendResultBothPlayersOwnedBySameAccount",
                L"IDSQELAddFriendResultDuplicateFriend",   L"IDSQELAddFriendResultHasMaximumFriends"};
            titleId = L"IDSQELAddFriendResultDialogTitle";
            textId = value >= 0 && value < 6 ? TEXTS[value] : L"IDSQELAddFriendResultUnknown";
            return true;
        }
        case OnlineReply::CreateCustomGame:
            if (value == 0)
            {
                return false;
            }
            titleId = L"IDS_MESSAGEWINDOW_TITLETEXT_QELCREATECUSTOMGAMEERROR";
            // Only 1 has a text of its own; every other failure shares the general one.
            textId = value == 1 ? L"IDS_QELCREATECUSTOMGAMEFAILED_DUPLICATEGAMENAME" : L"IDS_QELCREATECUSTOMGAMEFAILED";
            return true;
        case OnlineReply::JoinCustomGame:
        {
            // Refusals run from 1 to 5: a value of 4 tells the player that the game is in
            // progress, while 6 falls back to the general text.
            static const wchar_t* const TEXTS[] = {nullptr,
                                                   L"IDS_QELJOINCUSTOMGAMEFAILED_GAMENOTFOUND",
                                                   L"IDS_QELJOINCUSTOMGAMEFAILED_INVALIDPASSWORD",
                                                   L"IDS_QELJOINCUSTOMGAMEFAILED_ISFULL",
                                                   L"IDS_QELJOINCUSTOMGAMEFAILED_ISINPROGRESS",
                                                   L"IDS_QELJOINCUSTOMGAMEFAILED_ISNOTSETUP"};
            if (value == 0)
            {
                return false;
            }
            titleId = L"IDS_MESSAGEWINDOW_TITLETEXT_QELJOINCUSTOMGAMEERROR";
            textId = value > 0 && value < 6 ? TEXTS[value] : L"IDS_QELJOINCUSTOMGAMEFAILED";
            return true;
        }
    }
    // A reply without a case above ends here and shows nothing.
    return false;
}

// Replies that need no message leave no line in the log either.
void GameSetup::OnOnlineReply(OnlineReply reply, int value)
{
    const wchar_t* textId = nullptr;
    const wchar_t* titleId = nullptr;
    if (GetOnlineReplyMessage(reply, value, textId, titleId))
    {
        LOG(L"%s: %s\n", titleId, textId);
        m_Services.ShowMessage(titleId, textId);
    }
}

// The fallback name lets a join request go out before the settings are set up.
const wchar_t* GameSetup::GetLocalPlayerName()
{
    return Settings::IsSetup() ? Settings::GetString(SettingIndex::PlayerName) : L"NewPlayer";
}

// Saved at once, so the new name does not depend on a later save. Unlike the readers above, the
// setters do not ask whether the settings are set up, so call them only afterwards.
void GameSetup::SetPlayerName(const wchar_t* name)
{
    Settings::SetString(SettingIndex::PlayerName, name);
    Settings::Save();
}

// The three values are stored together and saved once; JoinGame() sends them with the next join
// request.
void GameSetup::SetPlayerIndices(int themeIndex, int pictureIndex, int colorIndex)
{
    Settings::SetInt(SettingIndex::PlayerThemeIndex, themeIndex);
    Settings::SetInt(SettingIndex::PlayerPictureIndex, pictureIndex);
    Settings::SetInt(SettingIndex::PlayerColorIndex, colorIndex);
    Settings::Save();
}

// Address and port belong together, so both are stored before the single save.
void GameSetup::SetLastGameConnectedTo(const wchar_t* address, int port)
{
    Settings::SetString(SettingIndex::LastGameAddressConnectedTo, address);
    Settings::SetInt(SettingIndex::LastGameHostPortConnectedTo, port);
    Settings::Save();
}

// Keeps valid choices and draws only the others, so the stream advances by no more than three
// draws. The result is not saved here; that is left to the caller.
void GameSetup::ChooseUnsetPlayerIndices(RandomStream& randomStream)
{
    struct Index
    {
        int setting;
        int maxValue;
    };
    // maxValue is itself a valid index: a colour of 9 is kept, while 10 or -1 is replaced by a
    // draw between 0 and 9.
    const Index indices[] = {{SettingIndex::PlayerThemeIndex, 100},
                             {SettingIndex::PlayerPictureIndex, 100},
                             {SettingIndex::PlayerColorIndex, 9}};
    for (const Index& index : indices)
    {
        // Unset (-1), or out of range in a file written by hand: chosen like an unset one.
        const int value = Settings::GetInt(index.setting);
        if (value < 0 || value > index.maxValue)
        {
            Settings::SetInt(index.setting, randomStream.GetInt(0, index.maxValue));
        }
    }
}

} // namespace Yarv

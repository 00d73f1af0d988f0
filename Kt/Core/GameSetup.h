#pragma once

#include "Engine/Network/GameProtocol.h"
#include "Engine/Network/IpAddressAndPort.h"
#include "Engine/Network/SocketError.h"
#include "Engine/String/FixedString.h"
#include "Kt/Core/ExeStats.h"

namespace Yarv
{

class Game;
class GalaxySetup;
class HostExeInfo;
class PlayerSetup;
class RandomStream;
class IgnoreSystem;
class NetworkGameServices;
class NetworkSystem;

// How the current network game came about; decides the screens after a join and after leaving.
enum class NetworkGameContext
{
    None = -1,
    HostNewGame = 0,
    HostLoadedGame = 1,
    JoinByAddress = 2,
    HostOnlineCustomGame = 3,
    HostOnlineMatchedGame = 4,
    JoinOnlineGame = 5,
};

// The game's one place where network games are hosted, joined and left, and where every network
// result becomes the localized message the player sees (logged when no window shows it).
class GameSetup
{
public:
    // Front-end screens.
    enum Screen
    {
        SCREEN_MAIN_MENU = 3,
        SCREEN_SINGLE_PLAYER_SETUP = 4,
        SCREEN_SINGLE_PLAYER_LOBBY = 5,
        SCREEN_MULTIPLAYER_SETUP = 6,
        SCREEN_MULTIPLAYER_LOBBY = 7,
        SCREEN_ONLINE_LOBBY = 10,
        SCREEN_ONLINE_GAME_LOBBY = 11,
    };

    static constexpr const wchar_t* NETWORK_ERROR_TITLE = L"IDS_MESSAGEWINDOW_TITLETEXT_NETWORKERROR";
    static constexpr int MAX_FILE_NAME_LENGTH = 63;

    GameSetup(NetworkSystem& networkSystem, NetworkGameServices& services);
    ~GameSetup();
    GameSetup(const GameSetup&) = delete;
    GameSetup& operator=(const GameSetup&) = delete;

    // The game that starts and ends games; without it nothing starts.
    void SetGame(Game* game) { m_pGame = game; }

    // Starting and ending games. Single-player and network games start alike: the start-game
    // command carries the setups and the seed to every machine (back to this one alone).
    // A seed of 0 draws one; a fixed seed gives the same galaxy on every run.
    void StartGameWithSetups(const GalaxySetup& galaxySetup, const PlayerSetup& playerSetup, int randomSeed = 0);
    bool CanStartGame() const;
    // False when the lobby does not allow a start.
    bool StartGame(int randomSeed = 0);
    // Ends the running game and returns to the front end.
    void QuitToFrontEnd();
    void OpenSinglePlayerLobby(const GalaxySetup& galaxySetup, const PlayerSetup& playerSetup);

    GalaxySetup& GetGalaxySetup() { return *m_pGalaxySetup; }
    // The host's galaxy setup reached this client. The saved game or map it names must be here, and a
    // map the same as the host's (its file's checksum): otherwise the player sees why and leaves
    // the network game.
    void SetGalaxyCreationInfo(const GalaxySetup& galaxySetup, int scenarioFileChecksum);
    // The text id of what keeps this machine from playing the host's galaxy setup; null when nothing.
    const wchar_t* GetGalaxySetupError(const GalaxySetup& galaxySetup, int scenarioFileChecksum) const;
    // This machine's version text and checksums, compared with the host's at a join.
    const ExeStats& GetLocalExeStats() const { return m_LocalExeStats; }
    ExeStats& GetLocalExeStats() { return m_LocalExeStats; }

    // Hosting: the game server on the host port, then this machine's own client.
    bool HostGame(const wchar_t* gameName, const wchar_t* password, NetworkGameContext context,
                  bool isLanBroadcastStarted);
    void JoinGameAt(const IpAddressAndPort& address);
    void JoinGame(const wchar_t* proxyPassword, const wchar_t* password, bool flag);
    void LeaveNetworkGame();
    // The network side of stopping a game.
    void StopGame();

    // Handlers, called through the network system.
    void OnClientConnected();
    void OnClientDisconnected(SocketError::Type kind);
    void OnGameInfo();
    void OnJoinResponse(JoinGameResult::Type result, const wchar_t* gameName);
    void OnJoinRequest(const wchar_t* name, bool flag, bool& accept);
    void OnPlayerDisconnected(int playerNetworkId);
    void OnChatMessage(const IgnoreSystem& ignoreSystem, const wchar_t* sender, const wchar_t* text);

    // A client's check of the host's identity (the host's setup command): on the first difference
    // the player sees why and leaves the network game. True when the game may go on.
    bool CheckHostIdentity(const HostExeInfo& hostInfo, const ExeStats& localStats,
                           bool (*doesSavedGameExist)(const wchar_t* fileName));
    // The text id of the first difference between the host's records and the local ones, null when
    // they agree. A saved game named by the host must be a bare file name that exists here.
    static const wchar_t* GetHostIdentityError(const HostExeInfo& hostInfo, const ExeStats& localStats,
                                               bool (*doesSavedGameExist)(const wchar_t* fileName));

    // A file name that came from the network: a bare name of 1 to 63 characters, without
    // separators, "..", colons or control characters.
    static bool IsBareFileName(const wchar_t* name);

    // The online service's replies that end in a message box.
    enum class OnlineReply
    {
        AddAccount,
        Login,
        AddPlayer,
        AddFriend,
        CreateCustomGame,
        JoinCustomGame,
    };
    // The box a reply value shows (text and title ids); false when the value shows none.
    static bool GetOnlineReplyMessage(OnlineReply reply, int value, const wchar_t*& textId, const wchar_t*& titleId);
    void OnOnlineReply(OnlineReply reply, int value);

    // The player's identity settings; each setter saves the settings file.
    // The "PlayerName" setting; "NewPlayer" before the settings are set up.
    static const wchar_t* GetLocalPlayerName();
    static void SetPlayerName(const wchar_t* name);
    static void SetPlayerIndices(int themeIndex, int pictureIndex, int colorIndex);
    static void SetLastGameConnectedTo(const wchar_t* address, int port);
    // At start-up an index still at -1, or outside its range, gets a random value of the
    // presentation stream: theme and picture 0 to 100, colour 0 to 9.
    static void ChooseUnsetPlayerIndices(RandomStream& randomStream);

    NetworkGameContext GetContext() const { return m_Context; }

private:
    void ShowNetworkError(const wchar_t* textId);

    NetworkSystem& m_NetworkSystem;
    NetworkGameServices& m_Services;
    Game* m_pGame = nullptr;
    GalaxySetup* m_pGalaxySetup;
    ExeStats m_LocalExeStats;
    NetworkGameContext m_Context = NetworkGameContext::None;
    FixedString<256> m_Password;
    bool m_IsLeaving = false;
};

} // namespace Yarv

#pragma once

#include "Engine/Network/GameBroadcast.h"
#include "Engine/Network/GameClient.h"
#include "Engine/Network/GameServer.h"
#include "Kt/Core/GameServerMigration.h"

namespace Yarv
{

class GameSetup;
class NetworkGameServices;

// The game's one owner of its network parties: the game client, the game server, the LAN
// broadcast server and the host migration. Their events go to the game setup, the command system
// and the migration through small forwarding objects.
//
// Host migration keeps a multiplayer game alive when the hosting machine drops out: the host names
// the next host after every join; when the connection to the host breaks during a game, that
// player starts a new game server and everybody else reconnects to it and rejoins with the player
// network id they had.
class NetworkSystem
{
public:
    explicit NetworkSystem(NetworkGameServices* pServices);
    ~NetworkSystem();
    NetworkSystem(const NetworkSystem&) = delete;
    NetworkSystem& operator=(const NetworkSystem&) = delete;

    void SetGameSetup(GameSetup* pGameSetup) { m_pGameSetup = pGameSetup; }

    GameClient& GetGameClient() { return m_GameClient; }
    GameServer& GetGameServer() { return m_GameServer; }
    GameBroadcastServer& GetBroadcastServer() { return m_BroadcastServer; }
    GameServerMigration& GetMigration() { return m_Migration; }
    const GameServerMigration& GetMigration() const { return m_Migration; }

    // Once per game update (every 0.01 s of real time, in and out of games).
    void Update();
    // Once per simulation step: the migration's completion check, then its timer.
    void SimulationTick();
    void ShutDown();

    // The port this machine hosts on and tells the host when it joins (the "GameHostPort" setting
    // unless set).
    int GetHostPort() const;
    void SetHostPort(int port) { m_HostPort = port; }

    // The developer tools' switches.
    void SetUseOldServer(bool isOn) { m_IsUseOldServerOn = isOn; }
    void SetBlockNewClients(bool isOn) { m_IsBlockNewClientsOn = isOn; }

    // The migration's steps that the game setup runs.
    void OnClientConnected();
    void OnClientDisconnected(SocketError::Type kind);
    void OnJoinResponseInGame(JoinGameResult::Type result);
    void RefreshAndBroadcastMigration();
    void OnHostPlayerDisconnected(int playerNetworkId);
    // The network status page: drop a player who has not rejoined, or stop waiting.
    void DropMigratingPlayer(int playerNetworkId);
    void CancelMigration() { m_Migration.isCancelled = true; }

    // An UpdateGameServerMigrationCommand executed: taken only from the current host, and only when
    // it names a player of the game as the next host.
    bool ApplyMigrationUpdate(const GameServerMigration& update, int senderPlayerNetworkId);

    bool IsMigrating() const { return m_Migration.isMigrating; }
    bool IsNewServer() const { return m_Migration.isMigrating && m_Migration.isNewServer; }
    bool IsWaitingForNewServer() const;
    bool CanPlayerRejoin(int playerNetworkId) const;
    // A migration is under way and the player has not joined the new host yet.
    bool IsPlayerMigrating(int playerNetworkId) const
    {
        return m_Migration.isMigrating && !IsJoinedToServer(playerNetworkId);
    }

private:
    class CustomGameClientImpl : public GameClientImpl
    {
    public:
        explicit CustomGameClientImpl(NetworkSystem& owner) : m_Owner(owner) {}
        void OnConnected() override;
        void OnDisconnected(SocketError::Type kind) override;
        void OnReceiveGameInfo() override;
        void OnJoinGameResponse(JoinGameResult::Type result) override;
        void OnReceiveGameData(const void* data, int size) override;

    private:
        NetworkSystem& m_Owner;
    };

    class CustomGameServerImpl : public GameServerImpl
    {
    public:
        explicit CustomGameServerImpl(NetworkSystem& owner) : m_Owner(owner) {}
        void OnShutDown() override;
        void OnJoinRequest(Socket* pSocket, const wchar_t* name, bool flag, bool& accept) override;
        void OnRejoinRequest(Socket* pSocket, int playerNetworkId, bool& accept) override;
        void OnReceiveGameData(int playerNetworkId, const void* data, int size) override;
        void OnPlayerJoined(int playerNetworkId, const wchar_t* name, bool flag, int themeIndex, int pictureIndex,
                            int colorIndex) override;
        void OnPlayerDisconnected(int playerNetworkId) override;

    private:
        NetworkSystem& m_Owner;
    };

    void RefreshMigration();
    bool CheckRejoin(int playerNetworkId);
    void TreatOtherPlayersAsGone();
    void CheckMigrationComplete();
    void StepMigrationTimer();
    int FindSlot(int playerNetworkId) const;
    bool IsJoinedToServer(int playerNetworkId) const;

    NetworkGameServices* m_pServices;
    GameSetup* m_pGameSetup = nullptr;
    CustomGameClientImpl m_ClientImpl;
    CustomGameServerImpl m_ServerImpl;
    GameClient m_GameClient;
    GameServer m_GameServer;
    GameBroadcastServer m_BroadcastServer;
    GameServerMigration m_Migration;
    int m_HostPort = 0;
    bool m_IsUseOldServerOn = false;
    bool m_IsBlockNewClientsOn = false;
};

} // namespace Yarv

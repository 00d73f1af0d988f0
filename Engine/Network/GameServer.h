#pragma once

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/Network/GameProtocol.h"
#include "Engine/Network/IpAddressAndPort.h"
#include "Engine/Network/Server.h"
#include "Engine/String/FixedString.h"

namespace Yarv
{

class Socket;

// The game's side of the server: every decision and every event of the game server.
class GameServerImpl
{
public:
    virtual void OnShutDown() = 0;
    // accept starts false.
    virtual void OnJoinRequest(Socket* pSocket, const wchar_t* name, bool flag, bool& accept) = 0;
    virtual void OnRejoinRequest(Socket* pSocket, int playerNetworkId, bool& accept) = 0;
    // The sender is the player the connection joined as (the invalid id before it joined), never
    // anything the message claims.
    virtual void OnReceiveGameData(int playerNetworkId, const void* data, int size) = 0;
    virtual void OnPlayerJoined(int playerNetworkId, const wchar_t* name, bool flag, int themeIndex, int pictureIndex,
                                int colorIndex) = 0;
    virtual void OnPlayerDisconnected(int playerNetworkId) = 0;

protected:
    ~GameServerImpl() = default;
};

// The host of a multiplayer game: verifies that a connecting program speaks the game protocol,
// answers game info queries, decides joins with the game's help, hands out player network ids
// (from 1, never reused while set up), relays game data between the players and the game, and pings
// every connection every 5 seconds. It knows nothing of the game itself.
//
// Every message is outside input: one that is not a whole packet of its type, or whose text has no
// terminator, closes its connection (with a log line); the other players go on. A connection that
// has not joined is held to what joining needs: at most MAX_UNJOINED_CONNECTIONS of them at once
// (a further one takes the place of the one that has waited longest, which is closed), messages of
// at most MAX_UNJOINED_MESSAGE_SIZE bytes, no message of an unknown type (either closes it), and
// UNJOINED_TIMEOUT seconds of real time to join (it is closed then): idle connections cannot keep
// a player out for longer. Its game data is logged and dropped. A joined player's unknown messages
// are logged and dropped.
class GameServer : public Server
{
public:
    static constexpr int MAX_UNJOINED_CONNECTIONS = 32;
    // Far above the largest message before joining (the join, 116 bytes).
    static constexpr int MAX_UNJOINED_MESSAGE_SIZE = 512;
    // Ample for a handshake, a game info query and a join over any link a game can be played on.
    static constexpr double UNJOINED_TIMEOUT = 10.0;

    explicit GameServer(GameServerImpl* pImpl);
    ~GameServer() override;

    bool SetUp(int port, const wchar_t* gameName, const wchar_t* password);
    void ShutDown();

    void BroadcastGameData(const void* data, int size);
    int GetPlayerCount() const { return m_PlayerSockets.Size(); }
    int GetPlayerNetworkId(int index) const;
    int GetPlayerHostPort(int index) const;
    IpAddressAndPort GetPlayerPeerAddress(int index) const;
    void DisconnectPlayer(int playerNetworkId);
    float GetPlayerLatency(int playerNetworkId) const;
    FixedString<256> GetDebugText() const;
    const wchar_t* GetGameName() const { return m_GameName; }
    // True while ShutDown lets the players go, one by one.
    bool IsShuttingDown() const { return m_IsShuttingDown; }
    int GetMaxPlayers() const { return m_MaxPlayers; }

    // The developer tools' "Fake Lag to Clients", in milliseconds (0 off).
    void SetFakeLagMilliseconds(int milliseconds) { m_FakeLagMilliseconds = milliseconds; }
    // The seconds a connection has to join (UNJOINED_TIMEOUT unless a test says otherwise).
    void SetUnjoinedTimeout(double seconds) { m_UnjoinedTimeout = seconds; }

protected:
    void OnShutDown() override;
    void OnAccepted(Socket* pSocket) override;
    void OnDisconnected(Socket* pSocket) override;
    void OnReceive(Socket* pSocket, const void* data, int size) override;
    void OnUpdate() override;
    void OnPing(Socket* pSocket, float now) override;

private:
    struct PlayerRecord
    {
        int playerNetworkId = GameProtocol::INVALID_PLAYER_ID;
        int hostPort = 0;
        // Real time of the accept, in seconds.
        double acceptTime = 0.0;
    };

    void ReceiveJoin(Socket* pSocket, const GameProtocol::JoinGamePacket& packet);
    void ReceiveRejoin(Socket* pSocket, const GameProtocol::RejoinGamePacket& packet);
    void SendJoinResponse(Socket* pSocket, JoinGameResult::Type result, int playerNetworkId);
    void DropConnection(Socket* pSocket, const wchar_t* reason);
    static PlayerRecord* GetRecord(Socket* pSocket);
    // The accepted connection that has not joined and has waited longest, other than the one given.
    Socket* FindOldestUnjoined(const Socket* pExcept) const;
    void CloseIdleUnjoined(double now);
    Socket* FindPlayerSocket(int playerNetworkId) const;

    GameServerImpl* m_pImpl;
    int m_ProtocolValue = GameProtocol::PROTOCOL_VALUE;
    FixedString<50> m_GameName;
    FixedString<50> m_Password;
    int m_MaxPlayers = 0;
    DynamicVector<Socket*, 0> m_PlayerSockets;
    int m_LastPlayerNetworkId = GameProtocol::INVALID_PLAYER_ID;
    DynamicVector<DataPacketWithFakeLag, 1> m_FakeLagQueue;
    int m_FakeLagMilliseconds = 0;
    double m_UnjoinedTimeout = UNJOINED_TIMEOUT;
    bool m_IsShuttingDown = false;
};

} // namespace Yarv

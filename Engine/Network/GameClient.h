#pragma once

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/Network/Client.h"
#include "Engine/Network/GameProtocol.h"
#include "Engine/Network/IpAddressAndPort.h"
#include "Engine/String/FixedString.h"

namespace Yarv
{

struct GameClientJoinGameStatus
{
    enum Type
    {
        NotJoined = 0,
        Joining = 1,
        Joined = 2,
    };
};

// The game's side of the client.
class GameClientImpl
{
public:
    // A route to the server is verified.
    virtual void OnConnected() = 0;
    // No route is left.
    virtual void OnDisconnected(SocketError::Type kind) = 0;
    virtual void OnReceiveGameInfo() = 0;
    virtual void OnJoinGameResponse(JoinGameResult::Type result) = 0;
    virtual void OnReceiveGameData(const void* data, int size) = 0;

protected:
    ~GameClientImpl() = default;
};

// What a game info message told of the game.
struct GameInfo
{
    FixedString<PACKET_TEXT_UNITS> name;
    bool hasPassword = false;
    int maxPlayers = 0;
};

// Every player's way to the game server, the host's own player included. Two routes may be tried
// at once, the server's public and its private end point; the first that proves it reaches a game
// server of our protocol wins and the other is dropped. Over the winning route the client asks
// for the game's information, joins, receives its player network id and then exchanges game data.
//
// The server's messages are outside input too: one that is not a whole packet of its type ends the
// route it came on.
class GameClient
{
public:
    explicit GameClient(GameClientImpl* pImpl);
    ~GameClient();
    GameClient(const GameClient&) = delete;
    GameClient& operator=(const GameClient&) = delete;

    void Connect(const IpAddressAndPort& address);
    void Connect(const IpAddressAndPort& publicAddress, const IpAddressAndPort& privateAddress);
    void ConnectToLocalHost(int port);
    void Disconnect();
    void Update();

    ClientConnectStatus::Type GetConnectStatus() const;
    bool IsConnected() const { return GetConnectStatus() == ClientConnectStatus::Connected; }
    bool IsConnectingOrConnected() const { return GetConnectStatus() != ClientConnectStatus::Disconnected; }

    void JoinGame(const wchar_t* proxyPassword, int hostPort, const wchar_t* password, const wchar_t* name, bool flag,
                  int themeIndex, int pictureIndex, int colorIndex);
    void RejoinGame(int hostPort, int playerNetworkId);
    void SendGameData(const void* data, int size);

    GameClientJoinGameStatus::Type GetJoinGameStatus() const { return m_JoinStatus; }
    int GetPlayerNetworkId() const { return m_PlayerNetworkId; }
    bool HasGameInfo() const { return m_HasQueryGameInfo; }
    const GameInfo& GetGameInfo() const;
    FixedString<256> GetDebugText() const;

    // The developer tools' "Fake Lag to Server", in milliseconds (0 off).
    void SetFakeLagMilliseconds(int milliseconds) { m_FakeLagMilliseconds = milliseconds; }

private:
    class ProxyClient : public Client
    {
    public:
        ProxyClient(GameClient& owner, const wchar_t* name) : Client(name), m_Owner(owner) {}
        bool IsVerified() const { return m_IsVerified; }
        // Connected but not yet verified counts as still connecting.
        ClientConnectStatus::Type GetRouteStatus() const;

    protected:
        void OnUpdate() override;
        void OnConnected() override;
        void OnDisconnected(SocketError::Type kind, const wchar_t* text) override;
        void OnReceive(const void* data, int size) override;

    private:
        GameClient& m_Owner;
        bool m_IsVerified = false;
    };

    void OnProxyVerified(ProxyClient& proxy);
    void OnProxyDisconnected(ProxyClient& proxy, SocketError::Type kind);
    void OnReceive(ProxyClient& proxy, const void* data, int size);
    ProxyClient* GetConnectionInUse();
    const ProxyClient* GetConnectionInUse() const;
    void SendQueuedPackets(ProxyClient& proxy);
    void ClearFakeLagQueue();

    GameClientImpl* m_pImpl;
    int m_ProtocolValue = GameProtocol::PROTOCOL_VALUE;
    GameClientJoinGameStatus::Type m_JoinStatus = GameClientJoinGameStatus::NotJoined;
    int m_PlayerNetworkId = GameProtocol::INVALID_PLAYER_ID;
    bool m_HasQueryGameInfo = false;
    GameInfo m_GameInfo;
    DynamicVector<DataPacketWithFakeLag, 1> m_FakeLagQueue;
    int m_FakeLagMilliseconds = 0;
    ProxyClient m_PublicEndPointClient;
    ProxyClient m_PrivateEndPointClient;
};

} // namespace Yarv

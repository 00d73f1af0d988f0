#pragma once

#include "Engine/Network/Client.h"
#include "Engine/Network/GameClient.h"
#include "Engine/Network/GameServer.h"
#include "Tests/Engine/Network/NetTestFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace Yarv::Testing
{

// The game's side of a server, recording every event; joins are accepted unless told otherwise.
class RecordingGameServerImpl : public GameServerImpl
{
public:
    struct Data
    {
        int playerNetworkId;
        std::string bytes;
    };

    void OnShutDown() override { ++shutDownCount; }
    void OnJoinRequest(Socket*, const wchar_t* name, bool, bool& accept) override
    {
        joinNames.emplace_back(name);
        accept = isAcceptingJoins;
    }
    void OnRejoinRequest(Socket*, int playerNetworkId, bool& accept) override
    {
        rejoinIds.push_back(playerNetworkId);
        accept = isAcceptingRejoins;
    }
    void OnReceiveGameData(int playerNetworkId, const void* data, int size) override
    {
        received.push_back(Data{playerNetworkId, std::string(static_cast<const char*>(data), size)});
    }
    void OnPlayerJoined(int playerNetworkId, const wchar_t*, bool, int, int, int) override
    {
        joinedIds.push_back(playerNetworkId);
    }
    void OnPlayerDisconnected(int playerNetworkId) override { disconnectedIds.push_back(playerNetworkId); }

    bool isAcceptingJoins = true;
    bool isAcceptingRejoins = true;
    int shutDownCount = 0;
    std::vector<std::wstring> joinNames;
    std::vector<int> rejoinIds;
    std::vector<Data> received;
    std::vector<int> joinedIds;
    std::vector<int> disconnectedIds;
};

// The game's side of a client, recording every event.
class RecordingGameClientImpl : public GameClientImpl
{
public:
    void OnConnected() override { ++connectedCount; }
    void OnDisconnected(SocketError::Type kind) override { disconnects.push_back(kind); }
    void OnReceiveGameInfo() override { ++gameInfoCount; }
    void OnJoinGameResponse(JoinGameResult::Type result) override { joinResults.push_back(result); }
    void OnReceiveGameData(const void* data, int size) override
    {
        received.emplace_back(static_cast<const char*>(data), size);
    }

    int connectedCount = 0;
    int gameInfoCount = 0;
    std::vector<SocketError::Type> disconnects;
    std::vector<JoinGameResult::Type> joinResults;
    std::vector<std::string> received;
};

// One player: a game client and its recorder.
struct TestPlayer
{
    TestPlayer() : client(&impl) {}
    RecordingGameClientImpl impl;
    GameClient client;
};

// A peer that speaks bytes of its choosing: framed packets, or raw bytes past the framing.
class RawPeer : public Client
{
public:
    RawPeer() : Client(L"RawPeer") {}

    void SendFrame(const void* data, int size) { GetSocket()->Send(data, size); }
    void SendUnframed(const void* data, int size);
    template <typename T>
    void SendPacket(const T& packet)
    {
        SendFrame(&packet, sizeof(T));
    }

    std::vector<std::string> messages;
    std::vector<SocketError::Type> disconnects;
    int connectedCount = 0;

protected:
    void OnConnected() override { ++connectedCount; }
    void OnDisconnected(SocketError::Type kind, const wchar_t*) override { disconnects.push_back(kind); }
    void OnReceive(const void* data, int size) override { messages.emplace_back(static_cast<const char*>(data), size); }
};

// A game server on a loopback port and the players that reach it.
class GameSessionTest : public NetTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Pumps the messages and runs every party's per-frame update, as the game's update does.
    bool Run(const std::function<bool()>& condition, int maxPasses = 3000);

    TestPlayer& AddPlayer();
    // Connects the player and waits for its verified route and the game info.
    void Connect(TestPlayer& player);
    // Connects and joins; returns the result the server gave.
    JoinGameResult::Type ConnectAndJoin(TestPlayer& player, const wchar_t* password = L"",
                                        const wchar_t* name = L"Tester");
    void ConnectRaw(RawPeer& peer);
    // The server holds the peer's connection.
    bool IsAccepted(const RawPeer& peer) const;

    int GetPort() const { return m_Server.GetListenPort(); }

    RecordingGameServerImpl m_ServerImpl;
    GameServer m_Server{&m_ServerImpl};
    std::vector<std::unique_ptr<TestPlayer>> m_Players;
};

} // namespace Yarv::Testing

#pragma once

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/Network/SocketEventCallback.h"
#include "Engine/String/FixedString.h"

#include <cstdint>

namespace Yarv
{

// LAN discovery. A host answers on the UDP port of "GameBroadcastPort"; a player looking for games
// broadcasts one request there and collects every answer. Both messages are bare records inside the
// usual frame, without the packet header: the request is one int32, the answer exactly 40 bytes.
namespace GameBroadcast
{
constexpr int32_t REQUEST_VALUE = 0x4C414E31;
constexpr int RESPONSE_SIZE = 40;
constexpr int NAME_UNITS = 16;
constexpr uint32_t BROADCAST_ADDRESS = 0xFFFFFFFFu;

struct ResponseRecord
{
    uint32_t ipAddress = 0;
    uint16_t name[NAME_UNITS] = {};
    int32_t port = 0;
};
static_assert(sizeof(ResponseRecord) == RESPONSE_SIZE);
} // namespace GameBroadcast

struct GameBroadcastResponse
{
    uint32_t ipAddress = 0;
    FixedString<GameBroadcast::NAME_UNITS> name;
    int port = 0;
};

class GameBroadcastClientCallback
{
public:
    virtual void OnGameFound(const GameBroadcastResponse& response, int index) = 0;

protected:
    ~GameBroadcastClientCallback() = default;
};

// One search for hosts: every SendRequest starts afresh (new socket, empty list); answers gather
// until the next request or Stop. The owner stops the client before it is destroyed.
class GameBroadcastClient : public SocketEventCallback
{
public:
    GameBroadcastClient() = default;
    ~GameBroadcastClient() override;

    // Broadcasts to the "GameBroadcastPort" setting; tests give the address and port themselves.
    void SendRequest();
    void SendRequest(uint32_t address, int port);
    void Stop();

    void SetCallback(GameBroadcastClientCallback* pCallback) { m_pCallback = pCallback; }
    int GetResponseCount() const { return m_Responses.Size(); }
    const GameBroadcastResponse& GetResponse(int index) const;

    void OnError(SocketError::Type, const wchar_t*) override {}
    void OnAccept(Platform::Net::SocketHandle) override {}
    void OnConnected() override {}
    void OnClosed() override {}
    void OnReceive(const void* data, int size, const IpAddressAndPort* pSender) override;

private:
    Socket* m_pSocket = nullptr;
    GameBroadcastClientCallback* m_pCallback = nullptr;
    DynamicVector<GameBroadcastResponse, 1> m_Responses;
};

// A host's answer to every request it hears, from Start until Stop.
class GameBroadcastServer : public SocketEventCallback
{
public:
    GameBroadcastServer() = default;
    ~GameBroadcastServer() override;

    // Listens on the "GameBroadcastPort" setting; tests give the port themselves.
    void Start(const wchar_t* gameName, int gamePort);
    bool Start(const wchar_t* gameName, int gamePort, int broadcastPort);
    void Stop();
    bool IsStarted() const { return m_pSocket != nullptr; }

    void OnError(SocketError::Type, const wchar_t*) override {}
    void OnAccept(Platform::Net::SocketHandle) override {}
    void OnConnected() override {}
    void OnClosed() override {}
    void OnReceive(const void* data, int size, const IpAddressAndPort* pSender) override;

private:
    Socket* m_pSocket = nullptr;
    int32_t m_RequestValue = 0;
    FixedString<GameBroadcast::NAME_UNITS> m_GameName;
    int m_GamePort = 0;
};

} // namespace Yarv

#pragma once

#include "Engine/Network/IpAddressAndPort.h"
#include "Engine/Network/SocketError.h"
#include "Engine/Network/SocketEventCallback.h"
#include "Engine/String/FixedString.h"

namespace Yarv
{

class Socket;

struct ClientConnectStatus
{
    enum Type
    {
        Disconnected = 0,
        Connecting = 1,
        Connected = 2,
    };

    static const wchar_t* ToString(int status);
};

// One outgoing TCP connection and its status. The derived class hears of the connection's life
// and of every complete message; the owner drives it once per frame with Update.
//
// Disconnected -> Connecting (Connect) -> Connected (the socket's connect event) -> Disconnected
// (Disconnect, a socket error or the peer's close). OnDisconnected is told once per connection,
// whatever ended it.
class Client
{
public:
    explicit Client(const wchar_t* name);
    virtual ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    void Connect(const IpAddressAndPort& address);
    void Disconnect(SocketError::Type kind, const wchar_t* text);
    void Disconnect() { Disconnect(SocketError::None, L""); }
    // Once per frame: reads what waits, then the derived class's hook.
    void Update();

    Socket* GetSocket() const;
    bool HasSocket() const { return m_pSocket != nullptr; }
    bool IsConnected() const { return m_ConnectStatus == ClientConnectStatus::Connected; }
    ClientConnectStatus::Type GetConnectStatus() const { return m_ConnectStatus; }
    const wchar_t* GetName() const { return m_Name; }

protected:
    virtual void OnUpdate() {}
    virtual void OnConnecting(const IpAddressAndPort& address) {}
    virtual void OnConnected() = 0;
    virtual void OnDisconnected(SocketError::Type kind, const wchar_t* text) = 0;
    virtual void OnReceive(const void* data, int size) = 0;

private:
    class ClientSocketEventCallback : public SocketEventCallback
    {
    public:
        explicit ClientSocketEventCallback(Client& client) : m_Client(client) {}
        void OnError(SocketError::Type kind, const wchar_t* text) override;
        void OnAccept(Platform::Net::SocketHandle handle) override;
        void OnConnected() override;
        void OnClosed() override;
        void OnReceive(const void* data, int size, const IpAddressAndPort* pSender) override;

    private:
        Client& m_Client;
    };

    FixedString<256> m_Name;
    Socket* m_pSocket = nullptr;
    ClientSocketEventCallback m_Callback;
    ClientConnectStatus::Type m_ConnectStatus = ClientConnectStatus::Disconnected;
};

} // namespace Yarv

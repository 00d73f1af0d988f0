#pragma once

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/Network/SocketEventCallback.h"
#include "Engine/String/FixedString.h"

namespace Yarv
{

class Socket;

// One listening TCP socket and the connections it accepted. The derived class hears of every
// accepted and lost connection and of every complete message; the owner drives it once per frame,
// which also pings every connection every PING_INTERVAL seconds of real time. A connection that
// holds the start of a message for PARTIAL_MESSAGE_TIMEOUT seconds without its end is closed: a
// peer cannot keep memory of the host's forever.
class Server
{
public:
    static constexpr int LISTEN_BACKLOG = 10;
    static constexpr double PING_INTERVAL = 5.0;
    static constexpr double PARTIAL_MESSAGE_TIMEOUT = 30.0;

    struct AcceptedSocketInfo
    {
        Socket* pSocket = nullptr;
        float latency = 0.0f;
        bool operator==(const AcceptedSocketInfo& other) const { return pSocket == other.pSocket; }
    };

    explicit Server(const wchar_t* name);
    virtual ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    bool SetUp(int port);
    void ShutDown();
    void Update();
    bool IsSetup() const { return m_pListenerSocket != nullptr; }

    void DisconnectAcceptedSocket(Socket* pSocket);
    void SetAcceptedSocketLatency(Socket* pSocket, float time);
    float GetAcceptedSocketLatency(int index) const;
    int GetAcceptedSocketCount() const { return m_AcceptedSockets.Size(); }
    Socket* GetAcceptedSocket(int index) const { return m_AcceptedSockets[index].pSocket; }
    // The port the listener is bound to (the system's choice when set up on port 0).
    int GetListenPort() const;
    const wchar_t* GetName() const { return m_Name; }

protected:
    virtual void OnSetUp(int port) {}
    virtual void OnShutDown() {}
    virtual void OnAccepted(Socket* pSocket) = 0;
    virtual void OnDisconnected(Socket* pSocket) = 0;
    virtual void OnReceive(Socket* pSocket, const void* data, int size) = 0;
    virtual void OnUpdate() {}
    virtual void OnPing(Socket* pSocket, float now) = 0;

private:
    class ListenerSocketEventCallback : public SocketEventCallback
    {
    public:
        explicit ListenerSocketEventCallback(Server& server) : m_Server(server) {}
        void OnError(SocketError::Type, const wchar_t*) override {}
        void OnAccept(Platform::Net::SocketHandle handle) override;
        void OnConnected() override;
        void OnClosed() override {}
        void OnReceive(const void*, int, const IpAddressAndPort*) override {}

    private:
        Server& m_Server;
    };

    class AcceptedSocketEventCallback : public SocketEventCallback
    {
    public:
        explicit AcceptedSocketEventCallback(Server& server) : m_Server(server) {}
        void OnError(SocketError::Type, const wchar_t*) override {}
        void OnAccept(Platform::Net::SocketHandle) override {}
        void OnConnected() override;
        void OnClosed() override;
        void OnReceive(const void* data, int size, const IpAddressAndPort* pSender) override;

    private:
        Server& m_Server;
    };

    void Accept(Platform::Net::SocketHandle handle);

    FixedString<256> m_Name;
    Socket* m_pListenerSocket = nullptr;
    ListenerSocketEventCallback m_ListenerCallback;
    DynamicVector<AcceptedSocketInfo, 1> m_AcceptedSockets;
    double m_LastPingTime = 0.0;
};

} // namespace Yarv

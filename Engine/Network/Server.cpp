/*
 * Listens on a TCP port, keeps the list of accepted sockets and turns their events into hooks for
 * a derived class. Events come in through two callback types that forward to Accept, OnReceive and
 * DisconnectAcceptedSocket. Update has to be called regularly: it reads the sockets, runs
 * OnUpdate, closes those stuck in an unfinished message and sends the pings.
 */
#include "Engine/Network/Server.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Network/Socket.h"
#include "Engine/Network/SocketSystem.h"
#include "Engine/String/String.h"
#include "Engine/Time/TimeSystem.h"

namespace Yarv
{

Server::Server(const wchar_t* name) : m_Name(name), m_ListenerCallback(*this) {}

Server::~Server()
{
    // The derived part is gone: close everything without telling it.
    while (m_AcceptedSockets.Size() > 0)
    {
        Socket* const pSocket = m_AcceptedSockets[0].pSocket;
        // The callback is fetched while the socket is still held, and deleted after the release.
        SocketEventCallback* const pCallback = pSocket->GetEventCallback();
        m_AcceptedSockets.Erase(m_AcceptedSockets.Begin());
        g_Core.GetSocketSystem().ReleaseSocket(pSocket);
        delete pCallback;
    }
    if (m_pListenerSocket != nullptr)
    {
        g_Core.GetSocketSystem().ReleaseSocket(m_pListenerSocket);
        m_pListenerSocket = nullptr;
    }
}

bool Server::SetUp(int port)
{
    LOG(L"Setup:%s (port=%d listenBacklog=%d)\n", m_Name.GetText(), port, LISTEN_BACKLOG);
    ASSERT(m_pListenerSocket == NULL);
    // A second SetUp without a ShutDown between is refused, and the running listener stays
    // untouched.
    if (m_pListenerSocket != nullptr)
    {
        return false;
    }
    FixedString<256> socketName;
    String::Format(socketName.GetStringBuffer(), L"%s-Socket", m_Name.GetText());
    m_pListenerSocket = g_Core.GetSocketSystem().CreateSocket(socketName, &m_ListenerCallback, SocketProtocol::Tcp);
    m_pListenerSocket->SetReuseAddress();
    const bool result = m_pListenerSocket->Listen(port);
    // The pings keep their period from the server's own start: a server set up late in a long-lived
    // process measures its players no sooner than one set up early.
    m_LastPingTime = g_TimeSystem.GetRealTime();
    // Releases the listener, so that a later SetUp does not find one and refuse.
    if (!result)
    {
        ShutDown();
    }
    OnSetUp(port);
    return result;
}

void Server::ShutDown()
{
    // Takes index 0 each time because DisconnectAcceptedSocket erases the entry. The hooks run for
    // each connection, and OnShutDown follows when none is left.
    while (m_AcceptedSockets.Size() > 0)
    {
        DisconnectAcceptedSocket(m_AcceptedSockets[0].pSocket);
    }
    if (m_pListenerSocket != nullptr)
    {
        g_Core.GetSocketSystem().ReleaseSocket(m_pListenerSocket);
        m_pListenerSocket = nullptr;
    }
    OnShutDown();
}

void Server::Update()
{
    // A socket that closes while being read leaves the list: walk a copy.
    DynamicVector<AcceptedSocketInfo, 1> sockets = m_AcceptedSockets;
    for (int i = 0; i < sockets.Size(); ++i)
    {
        // An earlier Receive in this loop may have closed this socket, so the live list is asked
        // before the copied pointer is used.
        if (m_AcceptedSockets.Contains(sockets[i]) && sockets[i].pSocket->GetEventCallback() != nullptr)
        {
            sockets[i].pSocket->Receive();
        }
    }
    OnUpdate();

    const double now = g_TimeSystem.GetRealTime();
    // Backwards, because a disconnect erases the entry. A negative start time stands for no
    // message in progress.
    for (int i = m_AcceptedSockets.Size() - 1; i >= 0; --i)
    {
        Socket* const pSocket = m_AcceptedSockets[i].pSocket;
        const double start = pSocket->GetPartialFrameStartTime();
        if (start >= 0.0 && now - start > PARTIAL_MESSAGE_TIMEOUT)
        {
            LOG(L"%s closes %s: %d bytes of a message did not end for %.0f seconds.\n", m_Name.GetText(),
                pSocket->GetPeerAddress().ToString().GetText(), pSocket->GetPendingReceiveSize(), now - start);
            DisconnectAcceptedSocket(pSocket);
        }
    }
    if (now - m_LastPingTime > PING_INTERVAL)
    {
        for (int i = 0; i < m_AcceptedSockets.Size(); ++i)
        {
            OnPing(m_AcceptedSockets[i].pSocket, static_cast<float>(now));
        }
        // The next period counts from this ping, not from when it was due: with a 5-second
        // interval, a ping sent at 105.3 is followed by one after 110.3.
        m_LastPingTime = now;
    }
}

void Server::Accept(Platform::Net::SocketHandle handle)
{
    AcceptedSocketEventCallback* const pCallback = new AcceptedSocketEventCallback(*this);
    FixedString<256> socketName;
    // The number is the current count, so a name can recur after others have left; it does not
    // identify a connection.
    String::Format(socketName.GetStringBuffer(), L"%s-%d", m_Name.GetText(), m_AcceptedSockets.Size());
    Socket* const pSocket = g_Core.GetSocketSystem().CreateAcceptedSocket(handle, socketName, pCallback);
    AcceptedSocketInfo info;
    info.pSocket = pSocket;
    m_AcceptedSockets.PushBack(info);
    // Must stay the last step, since OnAccepted may disconnect the socket.
    OnAccepted(pSocket);
}

void Server::DisconnectAcceptedSocket(Socket* pSocket)
{
    LOG(L"Server DisconnectAcceptedSocket Id:%d Name:%s PeerIp:%s\n", pSocket->GetHandle(), pSocket->GetName(),
        pSocket->GetPeerAddress().ToString().GetText());
    AcceptedSocketInfo key;
    key.pSocket = pSocket;
    AcceptedSocketInfo* const i = m_AcceptedSockets.Find(key);
    ASSERT(i != m_AcceptedSockets.End());
    if (i == m_AcceptedSockets.End())
    {
        return;
    }
    // The entry goes before OnDisconnected runs, so the hook sees a list without this socket. The
    // socket itself is released after the hook, which can still read its address and user data.
    m_AcceptedSockets.Erase(i);
    SocketEventCallback* const pCallback = pSocket->GetEventCallback();
    OnDisconnected(pSocket);
    g_Core.GetSocketSystem().ReleaseSocket(pSocket);
    delete pCallback;
}

void Server::SetAcceptedSocketLatency(Socket* pSocket, float time)
{
    const float now = static_cast<float>(g_TimeSystem.GetRealTime());
    for (int i = 0; i < m_AcceptedSockets.Size(); ++i)
    {
        if (m_AcceptedSockets[i].pSocket == pSocket)
        {
            // Both times come from this server's clock if the client returns the stamp unchanged,
            // so the clocks need not agree.
            m_AcceptedSockets[i].latency = now - time;
        }
    }
}

float Server::GetAcceptedSocketLatency(int index) const
{
    return m_AcceptedSockets[index].latency;
}

// 0 means that there is no listener.
int Server::GetListenPort() const
{
    return m_pListenerSocket != nullptr ? m_pListenerSocket->GetLocalAddress().port : 0;
}

void Server::ListenerSocketEventCallback::OnAccept(Platform::Net::SocketHandle handle)
{
    m_Server.Accept(handle);
}

void Server::ListenerSocketEventCallback::OnConnected()
{
    ASSERT(false);
}

void Server::AcceptedSocketEventCallback::OnConnected()
{
    ASSERT(false);
}

// The disconnect deletes this callback object, so nothing may use its members afterwards.
void Server::AcceptedSocketEventCallback::OnClosed()
{
    m_Server.DisconnectAcceptedSocket(GetSocket());
}

// The server may drop the connection while handling the data, which deletes this object too; the
// call has to stay last.
void Server::AcceptedSocketEventCallback::OnReceive(const void* data, int size, const IpAddressAndPort*)
{
    m_Server.OnReceive(GetSocket(), data, size);
}

} // namespace Yarv

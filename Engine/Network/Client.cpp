/*
 * Runs one TCP connection on a socket from the socket system and keeps m_pSocket and
 * m_ConnectStatus in step. Connect creates the socket and hands it m_Callback, whose methods turn
 * socket events into status changes and calls of the derived class's hooks. Socket errors and the
 * peer's close go through the same Disconnect that the owner calls, so OnDisconnected is raised
 * from one place.
 */
#include "Engine/Network/Client.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Network/Socket.h"
#include "Engine/Network/SocketSystem.h"
#include "Engine/String/String.h"

namespace Yarv
{

const wchar_t* ClientConnectStatus::ToString(int status)
{
    switch (status)
    {
        case Disconnected:
            return L"Disconnected";
        case Connecting:
            return L"Connecting";
        case Connected:
            return L"Connected";
        default:
            return L"";
    }
}

// m_Callback only stores the reference here, so passing *this before construction has finished
// does no harm.
Client::Client(const wchar_t* name) : m_Name(name), m_Callback(*this) {}

Client::~Client()
{
    // The derived part is gone: end the connection without telling it.
    if (m_pSocket != nullptr)
    {
        g_Core.GetSocketSystem().ReleaseSocket(m_pSocket);
        m_pSocket = nullptr;
    }
    m_ConnectStatus = ClientConnectStatus::Disconnected;
}

void Client::Connect(const IpAddressAndPort& address)
{
    LOG(L"%s connecting to %s\n", m_Name.GetText(), address.ToString().GetText());
    OnConnecting(address);
    ASSERT(m_ConnectStatus == ClientConnectStatus::Disconnected);
    if (m_ConnectStatus != ClientConnectStatus::Disconnected)
    {
        return;
    }
    ASSERT(m_pSocket == NULL);
    // The status changes before the socket exists: an error event that still met Disconnected
    // would make Disconnect skip OnDisconnected.
    m_ConnectStatus = ClientConnectStatus::Connecting;
    FixedString<256> socketName;
    String::Format(socketName.GetStringBuffer(), L"%s-Socket", m_Name.GetText());
    m_pSocket = g_Core.GetSocketSystem().CreateSocket(socketName, &m_Callback, SocketProtocol::Tcp);
    m_pSocket->SetReuseAddress();
    m_pSocket->Connect(address);
}

void Client::Disconnect(SocketError::Type kind, const wchar_t* text)
{
    if (m_pSocket != nullptr)
    {
        g_Core.GetSocketSystem().ReleaseSocket(m_pSocket);
        m_pSocket = nullptr;
    }
    if (m_ConnectStatus != ClientConnectStatus::Disconnected)
    {
        if (kind == SocketError::None)
        {
            LOG(L"Disconnecting %s\n", m_Name.GetText());
        }
        else
        {
            LOG(L"Disconnect %s due to Error:%s - %s\n", m_Name.GetText(), SocketError::ToString(kind), text);
        }
        // Set before the hook runs, with the socket already released: a Disconnect from inside
        // OnDisconnected then does nothing, and a Connect from there passes its status check.
        m_ConnectStatus = ClientConnectStatus::Disconnected;
        OnDisconnected(kind, text);
    }
}

void Client::Update()
{
    if (m_pSocket != nullptr && m_ConnectStatus == ClientConnectStatus::Connected)
    {
        m_pSocket->Receive();
    }
    // Runs in every status, also when there is no socket, so an override must check before it
    // calls GetSocket.
    OnUpdate();
}

Socket* Client::GetSocket() const
{
    ASSERT(m_pSocket != NULL);
    return m_pSocket;
}

void Client::ClientSocketEventCallback::OnError(SocketError::Type kind, const wchar_t* text)
{
    m_Client.Disconnect(kind, text);
}

void Client::ClientSocketEventCallback::OnAccept(Platform::Net::SocketHandle)
{
    ASSERT(false);
}

void Client::ClientSocketEventCallback::OnConnected()
{
    m_Client.m_ConnectStatus = ClientConnectStatus::Connected;
    m_Client.OnConnected();
}

void Client::ClientSocketEventCallback::OnClosed()
{
    // The peer's close carries the same None and empty text as a local Disconnect(), so the
    // derived class can't tell the two apart.
    m_Client.Disconnect(SocketError::None, L"");
}

void Client::ClientSocketEventCallback::OnReceive(const void* data, int size, const IpAddressAndPort*)
{
    m_Client.OnReceive(data, size);
}

} // namespace Yarv

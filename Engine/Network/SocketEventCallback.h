#pragma once

#include "Engine/Network/IpAddressAndPort.h"
#include "Engine/Network/SocketError.h"
#include "Engine/Platform/Net.h"

namespace Yarv
{

class Socket;

// How a socket reports to its owner. The socket system sets the socket pointer when it creates the
// socket and clears it when the socket is released; from then on no event arrives.
class SocketEventCallback
{
public:
    virtual ~SocketEventCallback() = default;

    // An asynchronous failure or a failed connect.
    virtual void OnError(SocketError::Type kind, const wchar_t* text) = 0;
    // A listening socket accepted a connection; the handle is the new connection's.
    virtual void OnAccept(Platform::Net::SocketHandle handle) = 0;
    virtual void OnConnected() = 0;
    // The connection is gone (closed by the peer, a 0-byte read or a failed send).
    virtual void OnClosed() = 0;
    // One complete message. The bytes lie inside the socket's receive buffer and live only during
    // the call; the sender is the one the last read reported (meaningful for datagrams).
    virtual void OnReceive(const void* data, int size, const IpAddressAndPort* pSender) = 0;

    Socket* GetSocket() const { return m_pSocket; }
    void SetSocket(Socket* pSocket) { m_pSocket = pSocket; }

private:
    Socket* m_pSocket = nullptr;
};

} // namespace Yarv

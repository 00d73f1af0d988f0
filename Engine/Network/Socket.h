#pragma once

#include "Engine/Network/IpAddressAndPort.h"
#include "Engine/Network/SocketDataBuffer.h"
#include "Engine/Platform/Net.h"
#include "Engine/String/FixedString.h"

namespace Yarv
{

class SocketEventCallback;

// 1 stream, 2 datagram; a socket around an accepted connection carries Accepted and is a stream.
enum class SocketProtocol
{
    Accepted = 0,
    Tcp = 1,
    Udp = 2,
};

// One non-blocking socket of the socket system. It frames what it sends and hands its owner only
// complete messages; its events run on the main thread, inside the window procedure. Owners never
// close a socket: they release it through the socket system, which frees it after the current
// message, so that no socket disappears while one of its own events runs.
//
// A peer is outside input, and a fast one must not starve the game: a socket reads at most
// MAX_RECEIVE_BYTES_PER_FRAME between two frames of the socket system (BeginFrame), then stops
// asking for read events until the next one. A stream whose unsent bytes pass MAX_PENDING_SEND_SIZE
// (a peer that stops reading) is closed. A datagram is taken only as one whole frame.
class Socket
{
public:
    static constexpr int RECEIVE_CHUNK_SIZE = 1024;
    static constexpr int MAX_DATAGRAM_SIZE = 512;
    // 6.4 MB a second at 100 frames: far above what a game sends, far below what stalls a frame.
    static constexpr int MAX_RECEIVE_BYTES_PER_FRAME = 64 * 1024;
    static constexpr int MAX_PENDING_SEND_SIZE = 8 * 1024 * 1024;

    Socket(Platform::Net::SocketHandle handle, Platform::WindowHandle window, const wchar_t* name,
           SocketEventCallback* pCallback, SocketProtocol protocol);
    ~Socket();
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    bool Bind(const IpAddressAndPort& address);
    bool Listen(int port);
    void Connect(const IpAddressAndPort& address);
    void Send(const void* data, int size);
    void SendTo(const void* data, int size, const IpAddressAndPort& address);
    void Receive();
    void SetBroadcast();
    void SetReuseAddress();

    const wchar_t* GetName() const { return m_Name; }
    Platform::Net::SocketHandle GetHandle() const { return m_Handle; }
    SocketProtocol GetProtocol() const { return m_Protocol; }
    bool IsStream() const { return m_Protocol != SocketProtocol::Udp; }
    const IpAddressAndPort& GetLocalAddress() const { return m_LocalAddress; }
    const IpAddressAndPort& GetPeerAddress() const { return m_PeerAddress; }
    SocketEventCallback* GetEventCallback() const { return m_pCallback; }
    void ClearEventCallback() { m_pCallback = nullptr; }
    void SetUserData(void* pUserData) { m_pUserData = pUserData; }
    void* GetUserData() const { return m_pUserData; }
    bool IsConnecting() const { return m_IsConnecting; }
    int GetPendingSendSize() const { return m_SendBuffer.GetRawSize(); }

    // The largest message this socket waits for (SocketDataBuffer); a larger one closes a stream.
    void SetMaxReceiveMessageSize(int size) { m_ReceiveBuffer.SetMaxMessageSize(size); }
    // Bytes of an unfinished frame held, and since when (real seconds; negative when none is held).
    int GetPendingReceiveSize() const { return m_ReceiveBuffer.GetRawSize(); }
    double GetPartialFrameStartTime() const { return m_PartialFrameStartTime; }
    // What both buffers hold in memory.
    int GetBufferCapacity() const { return m_SendBuffer.GetCapacity() + m_ReceiveBuffer.GetCapacity(); }
    // A new frame of the socket system: the read budget starts again.
    void BeginFrame();
    bool IsReadPaused() const { return m_IsReadPaused; }

    // One event of the platform layer; false when it is not this socket's.
    bool HandleEvent(Platform::WindowLongParameter lParam, Platform::WindowParameter wParam);

private:
    void Flush();
    void RunConnectEvent();
    void ReadAddresses();
    void QueueClosed();

    void SelectEvents();

    Platform::Net::SocketHandle m_Handle;
    Platform::WindowHandle m_Window;
    FixedString<256> m_Name;
    SocketEventCallback* m_pCallback;
    SocketProtocol m_Protocol;
    IpAddressAndPort m_LocalAddress;
    IpAddressAndPort m_PeerAddress;
    bool m_IsConnecting = false;
    IpAddressAndPort m_DatagramDestination;
    SocketDataBuffer m_SendBuffer;
    SocketDataBuffer m_ReceiveBuffer;
    void* m_pUserData = nullptr;
    bool m_IsInMsgProc = false;
    bool m_IsClosed = false;
    int m_ReceivedThisFrame = 0;
    bool m_IsReadPaused = false;
    double m_PartialFrameStartTime = -1.0;
};

} // namespace Yarv

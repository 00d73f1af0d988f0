/*
 * Runs one non-blocking socket from window messages: HandleEvent decodes an event and passes it to
 * Flush, Receive, the accept branch or RunConnectEvent. Outgoing data is framed into m_SendBuffer,
 * and Flush sends what the system will take and keeps the rest for a later write event. Incoming
 * bytes collect in m_ReceiveBuffer until whole frames can go to the callback. Reading pauses once
 * the frame's byte budget is spent and resumes in BeginFrame. A stream that ends, breaks or
 * exceeds a limit goes through QueueClosed, which sets m_IsClosed and tells the socket system
 * once.
 */
#include "Engine/Network/Socket.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Network/SocketEventCallback.h"
#include "Engine/Network/SocketSystem.h"
#include "Engine/Time/TimeSystem.h"

namespace Yarv
{

namespace Net = Platform::Net;

namespace
{

// Keep-alive as the game has always asked for it: probes after a minute of silence, then every
// second.
constexpr int KEEP_ALIVE_IDLE_SECONDS = 60;
constexpr int KEEP_ALIVE_INTERVAL_SECONDS = 1;

IpAddressAndPort ToEndPoint(const Net::Address& address)
{
    return IpAddressAndPort(address.ipAddress, address.port);
}

Net::Address ToNetAddress(const IpAddressAndPort& address)
{
    Net::Address result;
    result.ipAddress = address.ipAddress;
    result.port = address.port;
    return result;
}

// A reset is reported as ConnectionAborted and a refusal as ConnectionRefused; other errors become
// Unknown, so a callback that needs more detail has only the error text.
SocketError::Type GetErrorKind(int error)
{
    if (Net::IsConnectionReset(error))
    {
        return SocketError::ConnectionAborted;
    }
    if (Net::IsConnectionRefused(error))
    {
        return SocketError::ConnectionRefused;
    }
    return SocketError::Unknown;
}

} // namespace

// An invalid handle asks for a new socket of the given protocol; a valid one is already connected
// or bound, so its addresses can be read at once. Accepted has no way to create a handle and
// asserts without one. If creation fails the object still exists with an invalid handle, which
// Flush, Receive, BeginFrame and HandleEvent each test for.
Socket::Socket(Net::SocketHandle handle, Platform::WindowHandle window, const wchar_t* name,
               SocketEventCallback* pCallback, SocketProtocol protocol)
    : m_Handle(handle), m_Window(window), m_Name(name), m_pCallback(pCallback), m_Protocol(protocol)
{
    if (m_Handle == Net::INVALID_SOCKET_HANDLE)
    {
        if (protocol == SocketProtocol::Tcp)
        {
            m_Handle = Net::CreateStreamSocket();
        }
        else if (protocol == SocketProtocol::Udp)
        {
            m_Handle = Net::CreateDatagramSocket();
        }
        else
        {
            ASSERT(false);
        }
        if (m_Handle == Net::INVALID_SOCKET_HANDLE)
        {
            LOG(L"Failed to create socket: %s\n", Net::GetErrorText(Net::GetLastError()));
        }
    }
    else
    {
        ReadAddresses();
    }

    LOG(L"%s created - Id:%d\n", m_Name.GetText(), m_Handle);

    if (m_Handle == Net::INVALID_SOCKET_HANDLE)
    {
        return;
    }
    SelectEvents();
    if (IsStream())
    {
        Net::SetKeepAlive(m_Handle, KEEP_ALIVE_IDLE_SECONDS, KEEP_ALIVE_INTERVAL_SECONDS);
    }
}

// The socket owns its handle, including one passed to the constructor, and closing it here runs no
// callback.
Socket::~Socket()
{
    if (m_Handle != Net::INVALID_SOCKET_HANDLE)
    {
        Net::Close(m_Handle);
        m_Handle = Net::INVALID_SOCKET_HANDLE;
    }
}

// Each WSAAsyncSelect request replaces the one before it, so the full set of wanted events is
// passed every time; pausing reads means asking for ALL without READ.
void Socket::SelectEvents()
{
    const uint32_t events = m_IsReadPaused ? (Net::Event::ALL & ~Net::Event::READ) : Net::Event::ALL;
    if (!Net::SelectEvents(m_Handle, m_Window, SocketSystem::SOCKET_MESSAGE, events))
    {
        LOG(L"WSAAsyncSelect failed: %s\n", Net::GetErrorText(Net::GetLastError()));
    }
}

void Socket::BeginFrame()
{
    m_ReceivedThisFrame = 0;
    // A closed socket must be left out: selecting again would bring back the events that
    // QueueClosed cancelled. For a paused one, asking for READ again makes Winsock post a read
    // event if data is already waiting, so nothing has to be polled here.
    if (m_IsReadPaused && !m_IsClosed && m_Handle != Net::INVALID_SOCKET_HANDLE)
    {
        m_IsReadPaused = false;
        SelectEvents();
    }
}

void Socket::ReadAddresses()
{
    Net::Address address;
    m_LocalAddress = Net::GetLocalAddress(m_Handle, address) ? ToEndPoint(address) : IpAddressAndPort();
    m_PeerAddress = Net::GetPeerAddress(m_Handle, address) ? ToEndPoint(address) : IpAddressAndPort();
}

bool Socket::Bind(const IpAddressAndPort& address)
{
    LOG(L"%s binding to %s\n", m_Name.GetText(), address.ToString().GetText());
    if (!Net::Bind(m_Handle, ToNetAddress(address)))
    {
        LOG(L"Failed to bind socket: %s\n", Net::GetErrorText(Net::GetLastError()));
        return false;
    }
    // The address is read back because the system picks the port when port 0 is asked for;
    // m_LocalAddress then holds the real one.
    Net::Address local;
    if (Net::GetLocalAddress(m_Handle, local))
    {
        m_LocalAddress = ToEndPoint(local);
    }
    LOG(L"%s now bound to %s\n", m_Name.GetText(), m_LocalAddress.ToString().GetText());
    return true;
}

bool Socket::Listen(int port)
{
    // Address 0 binds to all local interfaces.
    if (!Bind(IpAddressAndPort(0, port)))
    {
        return false;
    }
    LOG(L"bind sucess... starting listen\n");
    if (!Net::Listen(m_Handle, 10))
    {
        LOG(L"Failed to listen on socket: %s\n", Net::GetErrorText(Net::GetLastError()));
        return false;
    }
    return true;
}

// Net::Connect gives 1 when connected at once, 0 while the attempt is under way, and anything else
// on failure. In the first case OnConnected runs inside this call, and a CONNECT event that still
// arrives is ignored because m_IsConnecting is false again. In the second, HandleEvent finishes
// the job.
void Socket::Connect(const IpAddressAndPort& address)
{
    LOG(L"%s connecting to %s\n", m_Name.GetText(), address.ToString().GetText());
    const int result = Net::Connect(m_Handle, ToNetAddress(address));
    if (result == 1)
    {
        m_IsConnecting = true;
        RunConnectEvent();
    }
    else if (result == 0)
    {
        m_IsConnecting = true;
    }
    else
    {
        // Read before logging, so that no call in between can replace the last error.
        const int error = Net::GetLastError();
        LOG(L"Failed to connect socket.\n");
        if (m_pCallback != nullptr)
        {
            m_pCallback->OnError(GetErrorKind(error), Net::GetErrorText(error));
        }
    }
}

void Socket::Send(const void* data, int size)
{
    if (m_IsClosed)
    {
        return;
    }
    // The test comes before the append, so the message that would pass the limit is never queued.
    // With 8,388,000 bytes pending, another 1,000 would make 8,389,000, above 8,388,608, and the
    // stream is closed.
    if (IsStream() && GetPendingSendSize() + size > MAX_PENDING_SEND_SIZE)
    {
        LOG(L"Socket '%s' holds %d bytes its peer does not read: closed.\n", m_Name.GetText(), GetPendingSendSize());
        // Clearing comes first because ReleaseSpareCapacity acts only on an empty buffer.
        m_SendBuffer.Clear();
        m_SendBuffer.ReleaseSpareCapacity();
        QueueClosed();
        return;
    }
    if (m_SendBuffer.AppendMessage(data, size))
    {
        Flush();
    }
}

// The payload limit is exclusive: 511 bytes is the largest accepted, a frame of 515 with its
// prefix, which fits the 1024-byte chunk that Receive reads into.
void Socket::SendTo(const void* data, int size, const IpAddressAndPort& address)
{
    ASSERT(m_Protocol == SocketProtocol::Udp);
    ASSERT(size < MAX_DATAGRAM_SIZE);
    if (m_Protocol != SocketProtocol::Udp || size < 0 || size >= MAX_DATAGRAM_SIZE)
    {
        return;
    }
    m_DatagramDestination = address;
    if (m_SendBuffer.AppendMessage(data, size))
    {
        Flush();
    }
}

// Sends from the front of m_SendBuffer, called right after an append and again on a write event.
void Socket::Flush()
{
    if (m_Handle == Net::INVALID_SOCKET_HANDLE)
    {
        return;
    }
    const int size = m_SendBuffer.GetRawSize();
    int sent = 0;
    if (IsStream())
    {
        sent = Net::Send(m_Handle, m_SendBuffer.GetRawData(), size);
    }
    else
    {
        if (size == 0)
        {
            return;
        }
        sent = Net::SendTo(m_Handle, m_SendBuffer.GetRawData(), size, ToNetAddress(m_DatagramDestination));
    }
    if (sent < 0)
    {
        const int error = Net::GetLastError();
        // The system's send buffer is full. A stream keeps its bytes queued, and Winsock posts a
        // write event when there is room again.
        if (Net::IsWouldBlock(error))
        {
            return;
        }
        LOG(L"Socket '%s' failed send: %s\n", m_Name.GetText(), Net::GetErrorText(error));
        if (IsStream())
        {
            QueueClosed();
        }
        else
        {
            // A datagram that cannot leave is lost; it must not hold back the next one.
            m_SendBuffer.Clear();
        }
        return;
    }
    // A stream may take only part: of 5000 bytes queued and 3000 sent, 2000 stay at the front for
    // the next Flush.
    m_SendBuffer.Consume(sent);
}

// Reads at most one chunk per call. Winsock posts another read event after a read that leaves data
// behind, so a long transfer arrives as many events with other messages able to run between them.
void Socket::Receive()
{
    if (m_Handle == Net::INVALID_SOCKET_HANDLE || m_IsClosed)
    {
        return;
    }
    // Tested before the read, so the last chunk can pass the budget slightly: at 65,535 bytes one
    // more read of 1024 is still allowed, ending at 66,559.
    if (m_ReceivedThisFrame >= MAX_RECEIVE_BYTES_PER_FRAME)
    {
        // What is left waits for the next frame: no more read events until then.
        if (!m_IsReadPaused)
        {
            m_IsReadPaused = true;
            SelectEvents();
        }
        return;
    }
    uint8_t chunk[RECEIVE_CHUNK_SIZE];
    Net::Address senderAddress;
    const int received = Net::ReceiveFrom(m_Handle, chunk, sizeof(chunk), &senderAddress);
    if (received < 0)
    {
        const int error = Net::GetLastError();
        if (Net::IsWouldBlock(error))
        {
            return;
        }
        LOG(L"Socket '%s' failed recv: (%d) - %s\n", m_Name.GetText(), error, Net::GetErrorText(error));
        if (IsStream())
        {
            // A stream that fails to read is broken: nothing more will come.
            QueueClosed();
        }
        return;
    }
    // Zero bytes on a stream means the peer has finished sending. On a datagram socket it is just
    // an empty datagram, which the prefix test below drops.
    if (received == 0 && IsStream())
    {
        LOG(L"Socket %s:%d recv 0 bytes closing...\n", m_Name.GetText(), m_Handle);
        QueueClosed();
        return;
    }

    m_ReceivedThisFrame += received;
    const IpAddressAndPort sender = ToEndPoint(senderAddress);
    if (!IsStream())
    {
        // A datagram carries one whole frame: one that holds less, more or several is dropped
        // whole, so that one datagram never makes more than one message.
        const uint32_t length = received >= SocketDataBuffer::PREFIX_SIZE
                                    ? static_cast<uint32_t>(chunk[0]) | (static_cast<uint32_t>(chunk[1]) << 8) |
                                          (static_cast<uint32_t>(chunk[2]) << 16) |
                                          (static_cast<uint32_t>(chunk[3]) << 24)
                                    : 0;
        // A datagram of 14 bytes must announce a payload of exactly 10; announcing 9 or 11 drops
        // it.
        if (received < SocketDataBuffer::PREFIX_SIZE ||
            static_cast<uint64_t>(length) + SocketDataBuffer::PREFIX_SIZE != static_cast<uint64_t>(received))
        {
            LOG(L"Socket '%s' dropped a datagram of %d bytes that is not one frame.\n", m_Name.GetText(), received);
            return;
        }
    }
    m_ReceiveBuffer.AppendRaw(chunk, received);
    // One chunk can complete several frames or none. The callback is tested for each message,
    // since a handler may clear it while earlier frames are being delivered.
    while (m_ReceiveBuffer.HasData())
    {
        const void* data = nullptr;
        int size = 0;
        m_ReceiveBuffer.PopMessage(data, size);
        if (m_pCallback != nullptr)
        {
            m_pCallback->OnReceive(data, size, &sender);
        }
    }
    // Checked after the loop so that good frames ahead of the oversized one are still delivered.
    // HasData stays false while such a frame is at the front, so the buffer has to be cleared; a
    // stream then has no known frame boundary left and must close.
    if (m_ReceiveBuffer.HasOversizedMessage())
    {
        LOG(L"Socket '%s' was sent a message larger than %d bytes: dropped.\n", m_Name.GetText(),
            m_ReceiveBuffer.GetMaxMessageSize());
        m_ReceiveBuffer.Clear();
        if (IsStream())
        {
            QueueClosed();
        }
    }
    if (!IsStream() && m_ReceiveBuffer.GetRawSize() > 0)
    {
        // A datagram carries whole frames: a partial one left over would be glued to the next
        // datagram, which may come from anyone.
        LOG(L"Socket '%s' dropped %d bytes of an incomplete datagram.\n", m_Name.GetText(),
            m_ReceiveBuffer.GetRawSize());
        m_ReceiveBuffer.Clear();
    }
    // The start time is set only if none is running, so later bytes that still leave a frame
    // unfinished do not renew it. Draining the buffer resets it to -1.
    if (m_ReceiveBuffer.GetRawSize() == 0)
    {
        m_PartialFrameStartTime = -1.0;
        m_ReceiveBuffer.ReleaseSpareCapacity();
    }
    else if (m_PartialFrameStartTime < 0.0)
    {
        m_PartialFrameStartTime = g_TimeSystem.GetRealTime();
    }
}

void Socket::SetBroadcast()
{
    // The call stands outside the ASSERT so that it runs even if ASSERT expands to nothing.
    const bool setOptResult = Net::SetBroadcast(m_Handle);
    ASSERT(setOptResult);
}

void Socket::SetReuseAddress()
{
    const bool setOptResult = Net::SetReuseAddress(m_Handle);
    ASSERT(setOptResult);
}

// HandleEvent has already refused a null callback, so the test matters for the direct call from
// Connect. The addresses are read here because they are settled only once connected, and
// m_IsConnecting is cleared first so that OnConnected sees the finished state.
void Socket::RunConnectEvent()
{
    if (m_pCallback == nullptr)
    {
        LOG(L"%s has connected while being queued for release... ignored.\n", m_Name.GetText());
        return;
    }
    ReadAddresses();
    LOG(L"%s has connected to %s\n", m_Name.GetText(), m_PeerAddress.ToString().GetText());
    m_IsConnecting = false;
    m_pCallback->OnConnected();
}

void Socket::QueueClosed()
{
    // A connection ends once: its owner hears of it once, and the socket stops being polled.
    if (m_IsClosed)
    {
        return;
    }
    m_IsClosed = true;
    // Asking for no events cancels the notifications. Messages already posted can still arrive,
    // and m_IsClosed makes Receive ignore them.
    Net::SelectEvents(m_Handle, nullptr, 0, 0);
    g_Core.GetSocketSystem().QueueClosed(this);
}

// The window message carries the socket handle in wParam and the event and error in lParam. A
// false return means another socket's event or an owner that has let go. m_IsInMsgProc is held for
// the whole call, so the ASSERT catches an event handled inside another one.
bool Socket::HandleEvent(Platform::WindowLongParameter lParam, Platform::WindowParameter wParam)
{
    ASSERT(!m_IsInMsgProc);
    if (static_cast<Net::SocketHandle>(wParam) != m_Handle || m_pCallback == nullptr ||
        m_Handle == Net::INVALID_SOCKET_HANDLE)
    {
        return false;
    }
    m_IsInMsgProc = true;

    const uint32_t kind = Net::GetEventKind(lParam);
    const int error = Net::GetEventError(lParam);
    if (error != 0)
    {
        LOG(L"Asynchronous socket failure notification: %s\n", Net::GetErrorText(error));
        // A failed connect arrives as a CONNECT event with an error; clearing the flag keeps
        // IsConnecting from staying true.
        if (kind == Net::Event::CONNECT)
        {
            m_IsConnecting = false;
        }
        m_pCallback->OnError(GetErrorKind(error), Net::GetErrorText(error));
        // A stream broken under its owner is gone, whether or not the owner minds the error.
        if (kind == Net::Event::CLOSE && IsStream())
        {
            QueueClosed();
        }
    }
    else
    {
        switch (kind)
        {
            case Net::Event::READ:
                Receive();
                break;
            case Net::Event::WRITE:
                Flush();
                break;
            case Net::Event::ACCEPT:
            {
                const Net::SocketHandle accepted = Net::Accept(m_Handle);
                if (accepted == Net::INVALID_SOCKET_HANDLE)
                {
                    // The connection went away before it was taken: nothing to hand on.
                    if (!Net::IsWouldBlock(Net::GetLastError()))
                    {
                        LOG(L"%s failed to accept: %s\n", m_Name.GetText(), Net::GetErrorText(Net::GetLastError()));
                    }
                    break;
                }
                Net::Address peer;
                const IpAddressAndPort peerAddress =
                    Net::GetPeerAddress(accepted, peer) ? ToEndPoint(peer) : IpAddressAndPort();
                LOG(L"%s has accepted socket:%d from %s\n", m_Name.GetText(), accepted,
                    peerAddress.ToString().GetText());
                // The accepted handle is passed on and not kept here, so the callback is
                // responsible for it from now on.
                m_pCallback->OnAccept(accepted);
                break;
            }
            case Net::Event::CONNECT:
                // A connect event left over from a handle that was closed and reused means nothing.
                if (m_IsConnecting)
                {
                    RunConnectEvent();
                }
                break;
            case Net::Event::CLOSE:
                LOG(L"FD_CLOSE - %s:%d\n", m_Name.GetText(), m_Handle);
                QueueClosed();
                break;
            default:
                break;
        }
    }

    m_IsInMsgProc = false;
    return true;
}

} // namespace Yarv

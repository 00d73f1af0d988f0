/*
 * Wraps POSIX sockets and turns the results of poll into window messages. SelectEvents records a
 * socket in one shared list; Listen, Connect, Send and SendTo set flags on that record, and
 * PollEvents, run by the message pump, combines readiness with the flags to choose the event to
 * post. SelectEvents has to come before Listen or Connect, since those mark a record that already
 * exists and create none. The list has no lock, so its users belong on one thread, while the last
 * error is kept per thread. Close drops the record along with the socket.
 */
#include "Engine/Platform/Net.h"

#include "Engine/Platform/Os.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace Yarv::Platform::Net
{

namespace
{

// What one selected socket waits for, and the one-shot events already told.
struct Selection
{
    SocketHandle handle = INVALID_SOCKET_HANDLE;
    WindowHandle window = nullptr;
    uint32_t message = 0;
    uint32_t mask = 0;
    // Set by Listen; from then on readiness means a waiting connection, not data.
    bool isListening = false;
    // True from a pending Connect until PollEvents has reported its outcome.
    bool isConnecting = false;
    // Set when a send would have blocked and cleared as WRITE is posted, which makes WRITE a
    // one-shot event. Asking poll for room all the time would wake it on nearly every pass.
    bool isWriteWanted = false;
    // Stays set for the life of the record, so a hang-up that poll keeps reporting is posted once.
    bool isCloseTold = false;
};

std::vector<Selection>& GetSelections()
{
    static std::vector<Selection> s_Selections;
    return s_Selections;
}

// The pointer goes stale as soon as a record is added or erased, because both can move the
// vector's elements. Use it at once and do not store it.
Selection* FindSelection(SocketHandle handle)
{
    for (Selection& selection : GetSelections())
    {
        if (selection.handle == handle)
        {
            return &selection;
        }
    }
    return nullptr;
}

thread_local int t_LastError = 0;

// For errors found here without a system call, where errno says nothing.
int SetError(int error)
{
    t_LastError = error;
    return error;
}

// Returns true so that a caller can clear the error and report success in one statement.
bool Succeed()
{
    t_LastError = 0;
    return true;
}

// Call it directly after the failed system call: any call in between may overwrite errno.
bool Fail()
{
    t_LastError = errno;
    return false;
}

sockaddr_in ToSocketAddress(const Address& address)
{
    sockaddr_in result = {};
    result.sin_family = AF_INET;
    result.sin_port = htons(static_cast<uint16_t>(address.port));
    result.sin_addr.s_addr = address.ipAddress;
    return result;
}

Address FromSocketAddress(const sockaddr_in& address)
{
    Address result;
    result.ipAddress = address.sin_addr.s_addr;
    result.port = ntohs(address.sin_port);
    return result;
}

// F_SETFL replaces the whole set of status flags, so the present ones are read first and kept.
bool MakeNonBlocking(SocketHandle handle)
{
    const int flags = fcntl(handle, F_GETFL, 0);
    return flags != -1 && fcntl(handle, F_SETFL, flags | O_NONBLOCK) != -1;
}

SocketHandle CreateSocket(int type, int protocol)
{
    // Close-on-exec keeps the socket out of programs that this process starts.
    const SocketHandle handle = socket(AF_INET, type | SOCK_CLOEXEC, protocol);
    if (handle == -1)
    {
        Fail();
        return INVALID_SOCKET_HANDLE;
    }
    if (!MakeNonBlocking(handle))
    {
        // The error is saved before close, which may change errno.
        Fail();
        close(handle);
        return INVALID_SOCKET_HANDLE;
    }
    Succeed();
    return handle;
}

// Reading SO_ERROR also clears it, so the result has to be used now: a second call would give 0.
// After a pending connect, 0 means that the connection stands.
int TakeSocketError(SocketHandle handle)
{
    int error = 0;
    socklen_t length = sizeof(error);
    if (getsockopt(handle, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
    {
        return errno;
    }
    return error;
}

// The single gate for outgoing events: a kind outside the mask, or a record without a window, is
// dropped here, so PollEvents need not test the mask for each kind.
void Post(const Selection& selection, uint32_t kind, int error)
{
    if (selection.window != nullptr && (selection.mask & kind) != 0)
    {
        PostMessage(selection.window, selection.message, static_cast<WindowParameter>(selection.handle),
                    MakeEventParameter(kind, error));
    }
}

// The order of the tests matters: a listening or connecting socket waits for one thing whatever
// its mask says. poll reports errors and hang-ups even when 0 is returned here, so a socket with
// paused reads can still learn of a broken connection.
short GetWantedEvents(const Selection& selection)
{
    if (selection.mask == 0)
    {
        return 0;
    }
    if (selection.isListening)
    {
        return POLLIN;
    }
    if (selection.isConnecting)
    {
        return POLLOUT;
    }
    // A socket that asks for no read events (its reads are paused) is not woken by what waits.
    short events = (selection.mask & Event::READ) != 0 ? POLLIN | POLLRDHUP : 0;
    if (selection.isWriteWanted)
    {
        events |= POLLOUT;
    }
    return events;
}

// Makes one entry per record in the same order, because PollEvents pairs the two lists by index.
// That is why an idle socket gets handle -1 and is not left out.
void BuildPollList(std::vector<pollfd>& list)
{
    list.clear();
    for (const Selection& selection : GetSelections())
    {
        pollfd entry = {};
        // A socket that wants nothing is skipped (poll ignores negative handles).
        entry.fd = selection.mask != 0 ? selection.handle : -1;
        entry.events = GetWantedEvents(selection);
        list.push_back(entry);
    }
}

} // namespace

int GetLastError()
{
    return t_LastError;
}

bool IsWouldBlock(int error)
{
    // EINPROGRESS is what a non-blocking connect gives while it is pending, so it counts as a wait
    // and not as a failure.
    return error == EAGAIN || error == EWOULDBLOCK || error == EINPROGRESS;
}

bool IsConnectionReset(int error)
{
    return error == ECONNRESET || error == EPIPE;
}

bool IsConnectionRefused(int error)
{
    return error == ECONNREFUSED;
}

const wchar_t* GetErrorText(int error)
{
    thread_local wchar_t t_Text[256];
    char narrow[200];
    // This is the GNU form of strerror_r, which returns the text and may leave the passed buffer
    // unused; the returned pointer is the one to read.
    const char* text = strerror_r(error, narrow, sizeof(narrow));
    if (!Utf8ToWide(t_Text, 256, text))
    {
        t_Text[0] = 0;
    }
    return t_Text;
}

SocketHandle CreateStreamSocket()
{
    return CreateSocket(SOCK_STREAM, IPPROTO_TCP);
}

SocketHandle CreateDatagramSocket()
{
    return CreateSocket(SOCK_DGRAM, IPPROTO_UDP);
}

void Close(SocketHandle handle)
{
    if (handle == INVALID_SOCKET_HANDLE)
    {
        return;
    }
    // The record goes before the descriptor does. The system soon reuses descriptor numbers, and a
    // new socket with the same number would otherwise inherit the old window, mask and flags.
    std::vector<Selection>& selections = GetSelections();
    for (auto i = selections.begin(); i != selections.end(); ++i)
    {
        if (i->handle == handle)
        {
            selections.erase(i);
            break;
        }
    }
    shutdown(handle, SHUT_WR);
    close(handle);
}

bool Bind(SocketHandle handle, const Address& address)
{
    const sockaddr_in socketAddress = ToSocketAddress(address);
    if (bind(handle, reinterpret_cast<const sockaddr*>(&socketAddress), sizeof(socketAddress)) != 0)
    {
        return Fail();
    }
    return Succeed();
}

bool Listen(SocketHandle handle, int backlog)
{
    if (listen(handle, backlog) != 0)
    {
        return Fail();
    }
    // Without a record yet, the mark is lost and a waiting connection would later be posted as
    // READ.
    if (Selection* pSelection = FindSelection(handle))
    {
        pSelection->isListening = true;
    }
    return Succeed();
}

int Connect(SocketHandle handle, const Address& address)
{
    const sockaddr_in socketAddress = ToSocketAddress(address);
    if (connect(handle, reinterpret_cast<const sockaddr*>(&socketAddress), sizeof(socketAddress)) == 0)
    {
        Succeed();
        return 1;
    }
    Fail();
    // Fail only reads errno, so it still holds the result of connect here.
    if (errno == EINPROGRESS)
    {
        if (Selection* pSelection = FindSelection(handle))
        {
            pSelection->isConnecting = true;
        }
        return 0;
    }
    return -1;
}

// The new socket has no record: it posts no events until SelectEvents is called for it. With no
// connection waiting, accept4 fails with an error for which IsWouldBlock is true.
SocketHandle Accept(SocketHandle handle)
{
    const SocketHandle accepted = accept4(handle, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (accepted == -1)
    {
        Fail();
        return INVALID_SOCKET_HANDLE;
    }
    Succeed();
    return accepted;
}

// After a Bind to port 0 this tells the port the system chose. On failure the caller's address is
// left as it was.
bool GetLocalAddress(SocketHandle handle, Address& address)
{
    sockaddr_in socketAddress = {};
    socklen_t length = sizeof(socketAddress);
    if (getsockname(handle, reinterpret_cast<sockaddr*>(&socketAddress), &length) != 0)
    {
        return Fail();
    }
    address = FromSocketAddress(socketAddress);
    return Succeed();
}

bool GetPeerAddress(SocketHandle handle, Address& address)
{
    sockaddr_in socketAddress = {};
    socklen_t length = sizeof(socketAddress);
    if (getpeername(handle, reinterpret_cast<sockaddr*>(&socketAddress), &length) != 0)
    {
        return Fail();
    }
    address = FromSocketAddress(socketAddress);
    return Succeed();
}

// May take fewer bytes than asked, and that arms no WRITE event. If 6000 of 10000 bytes are taken,
// the caller sends the other 4000 itself; the call that then returns -1 with a would-block error
// is the one that arms WRITE.
int Send(SocketHandle handle, const void* data, int size)
{
    // A peer that went away must end in an error, never in the signal that kills the process.
    const ssize_t sent = send(handle, data, static_cast<size_t>(size), MSG_NOSIGNAL);
    if (sent < 0)
    {
        Fail();
        if (IsWouldBlock(errno))
        {
            if (Selection* pSelection = FindSelection(handle))
            {
                pSelection->isWriteWanted = true;
            }
        }
        return -1;
    }
    Succeed();
    return static_cast<int>(sent);
}

int SendTo(SocketHandle handle, const void* data, int size, const Address& address)
{
    const sockaddr_in socketAddress = ToSocketAddress(address);
    const ssize_t sent = sendto(handle, data, static_cast<size_t>(size), MSG_NOSIGNAL,
                                reinterpret_cast<const sockaddr*>(&socketAddress), sizeof(socketAddress));
    if (sent < 0)
    {
        Fail();
        if (IsWouldBlock(errno))
        {
            if (Selection* pSelection = FindSelection(handle))
            {
                pSelection->isWriteWanted = true;
            }
        }
        return -1;
    }
    Succeed();
    return static_cast<int>(sent);
}

// Serves streams and datagrams alike. A stream's receive need not supply a sender, which shows in
// the returned length; the caller then gets an empty Address and not leftover data.
int ReceiveFrom(SocketHandle handle, void* buffer, int size, Address* pSender)
{
    sockaddr_in sender = {};
    socklen_t length = sizeof(sender);
    const ssize_t received =
        recvfrom(handle, buffer, static_cast<size_t>(size), 0, reinterpret_cast<sockaddr*>(&sender), &length);
    if (received < 0)
    {
        Fail();
        return -1;
    }
    Succeed();
    if (pSender != nullptr)
    {
        *pSender = length >= sizeof(sockaddr_in) ? FromSocketAddress(sender) : Address();
    }
    return static_cast<int>(received);
}

bool SetBroadcast(SocketHandle handle)
{
    const int on = 1;
    return setsockopt(handle, SOL_SOCKET, SO_BROADCAST, &on, sizeof(on)) == 0 ? Succeed() : Fail();
}

bool SetReuseAddress(SocketHandle handle)
{
    const int on = 1;
    return setsockopt(handle, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on)) == 0 ? Succeed() : Fail();
}

bool SetKeepAlive(SocketHandle handle, int idleSeconds, int intervalSeconds)
{
    const int on = 1;
    // The chain stops at the first option that fails, so errno still belongs to that option when
    // Fail reads it. Options set before it stay on.
    bool ok = setsockopt(handle, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof(on)) == 0;
    ok = ok && setsockopt(handle, IPPROTO_TCP, TCP_KEEPIDLE, &idleSeconds, sizeof(idleSeconds)) == 0;
    ok = ok && setsockopt(handle, IPPROTO_TCP, TCP_KEEPINTVL, &intervalSeconds, sizeof(intervalSeconds)) == 0;
    return ok ? Succeed() : Fail();
}

bool SelectEvents(SocketHandle handle, WindowHandle window, uint32_t message, uint32_t eventMask)
{
    if (handle == INVALID_SOCKET_HANDLE)
    {
        SetError(EBADF);
        return false;
    }
    Selection* pSelection = FindSelection(handle);
    if (pSelection == nullptr)
    {
        GetSelections().push_back(Selection());
        pSelection = &GetSelections().back();
        pSelection->handle = handle;
    }
    // A repeated call replaces window, message and mask but keeps the flags, so a pending connect
    // or a wanted WRITE survives it. Mask 0 pauses the socket without forgetting it.
    pSelection->window = window;
    pSelection->message = message;
    pSelection->mask = eventMask;
    return Succeed();
}

void PollEvents()
{
    std::vector<Selection>& selections = GetSelections();
    if (selections.empty())
    {
        return;
    }
    // Static so that its memory is reused on every pass of the pump.
    static std::vector<pollfd> s_List;
    BuildPollList(s_List);
    // Timeout 0 makes this a glance that never holds up the pump. An error ends the pass like
    // "nothing ready"; the next pass asks again.
    if (poll(s_List.data(), s_List.size(), 0) <= 0)
    {
        return;
    }
    // Posting never changes the list: the handlers run later, from the queue.
    for (size_t i = 0; i < s_List.size() && i < selections.size(); ++i)
    {
        const short ready = s_List[i].revents;
        Selection& selection = selections[i];
        // Skipped sockets carry -1 in the list and so fail the handle comparison.
        if (ready == 0 || selection.handle != s_List[i].fd || selection.mask == 0)
        {
            continue;
        }
        if (selection.isListening)
        {
            Post(selection, Event::ACCEPT, 0);
            continue;
        }
        // Writable or broken, the attempt is over; the socket's error tells which. Data that came
        // along is left for the next pass, so CONNECT is posted ahead of any READ.
        if (selection.isConnecting)
        {
            selection.isConnecting = false;
            Post(selection, Event::CONNECT, TakeSocketError(selection.handle));
            continue;
        }
        // No continue here: the same pass may also post READ.
        if ((ready & POLLOUT) != 0 && selection.isWriteWanted)
        {
            selection.isWriteWanted = false;
            Post(selection, Event::WRITE, 0);
        }
        if ((ready & POLLERR) != 0)
        {
            // A broken connection (or a datagram's error report) is told with its error, once per
            // error: reading the error clears it.
            const int error = TakeSocketError(selection.handle);
            if (error != 0 && !selection.isCloseTold)
            {
                selection.isCloseTold = true;
                Post(selection, Event::CLOSE, error);
                continue;
            }
        }
        // Posted again on every pass while data waits, so several READ messages can be queued
        // before the first is handled. A handler has to accept a read that finds nothing.
        if ((ready & POLLIN) != 0)
        {
            // What is left to read comes first; the read that finds the end reports the close.
            Post(selection, Event::READ, 0);
        }
        else if ((ready & (POLLHUP | POLLRDHUP)) != 0 && !selection.isCloseTold)
        {
            // Reached when no readable data was reported. If the peer sends 5 bytes and closes,
            // poll reports both, READ is posted, and after the 5 bytes ReceiveFrom returns 0; this
            // branch is for a socket that is not asking for READ.
            selection.isCloseTold = true;
            Post(selection, Event::CLOSE, 0);
        }
    }
}

// Only waits and posts nothing: the readiness is still there for the next PollEvents to find. An
// early return, such as one caused by a signal, is harmless to a caller that polls in a loop.
void WaitForEvents(int milliseconds)
{
    static std::vector<pollfd> s_List;
    BuildPollList(s_List);
    if (s_List.empty())
    {
        Platform::Sleep(milliseconds);
        return;
    }
    poll(s_List.data(), s_List.size(), milliseconds);
}

bool Startup()
{
    AddMessagePumpPoller(&PollEvents);
    return true;
}

// Stops the polling; open sockets and their records stay until Close.
void Shutdown()
{
    RemoveMessagePumpPoller(&PollEvents);
}

uint32_t GetLocalIpAddress(const wchar_t*& errorText)
{
    errorText = L"";
    char name[80];
    if (gethostname(name, sizeof(name)) != 0)
    {
        errorText = GetErrorText(errno);
        return ADDRESS_NONE;
    }
    // gethostname need not terminate a name that was cut to fit.
    name[sizeof(name) - 1] = 0;
    addrinfo hints = {};
    hints.ai_family = AF_INET;
    addrinfo* pList = nullptr;
    const int result = getaddrinfo(name, nullptr, &hints, &pList);
    if (result != 0 || pList == nullptr)
    {
        // getaddrinfo has its own error numbers, so GetErrorText would give the wrong text for
        // them.
        static thread_local wchar_t t_Text[256];
        if (!Utf8ToWide(t_Text, 256, gai_strerror(result)))
        {
            t_Text[0] = 0;
        }
        errorText = t_Text;
        return ADDRESS_NONE;
    }
    // The hints ask for AF_INET, which makes the cast to sockaddr_in valid. The address is copied
    // out before the list is freed.
    const uint32_t address = reinterpret_cast<const sockaddr_in*>(pList->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(pList);
    return address;
}

uint32_t ResolveIpAddress(const char* text)
{
    in_addr address = {};
    // Trying the dotted form first spares it a name lookup, which can block the calling thread.
    if (inet_pton(AF_INET, text, &address) == 1)
    {
        return address.s_addr;
    }
    addrinfo hints = {};
    hints.ai_family = AF_INET;
    addrinfo* pList = nullptr;
    if (getaddrinfo(text, nullptr, &hints, &pList) != 0 || pList == nullptr)
    {
        return ADDRESS_NONE;
    }
    const uint32_t result = reinterpret_cast<const sockaddr_in*>(pList->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(pList);
    return result;
}

} // namespace Yarv::Platform::Net

/*
 * Keeps the list of live sockets and hands window messages to them. AddSocket makes each socket
 * and links it to its owner; HandleWindowMessage offers a socket message down the list until one
 * socket takes it, then drains two queues: owners hear of closed connections first, and released
 * sockets are freed after that. ReleaseSocket and QueueClosed delete nothing themselves, so an
 * event handler may call them while the list is being walked. One recursive lock guards the lists.
 */
#include "Engine/Network/SocketSystem.h"

#include "Engine/Debug/Report.h"
#include "Engine/Network/SocketEventCallback.h"
#include "Engine/Platform/Os.h"
#include "Engine/String/String.h"

#include <mutex>

namespace Yarv
{

namespace Net = Platform::Net;

// Everything runs on the main thread; the lock is recursive because a socket's event may create
// or release sockets while the list is being walked.
struct SocketSystem::Lock
{
    std::recursive_mutex mutex;
};

// IpAddressToString hands back a static buffer that its next call overwrites. Formatting it into a
// local text at once gives the caller a copy that stays as it is.
FixedString<256> IpAddressAndPort::ToString() const
{
    FixedString<256> text;
    String::Format(text.GetStringBuffer(), L"%s:%d", SocketSystem::IpAddressToString(ipAddress), port);
    return text;
}

const wchar_t* SocketError::ToString(int kind)
{
    switch (kind)
    {
        case None:
            return L"None";
        case Unknown:
            return L"Unknown";
        case ConnectionAborted:
            return L"ConnectionAborted";
        case ConnectionRefused:
            return L"ConnectionRefused";
        default:
            // A number outside the enum asserts and yields an empty text, never null.
            ASSERT(false);
            return L"";
    }
}

// The header only declares Lock, so it must be allocated here, where the type is complete.
SocketSystem::SocketSystem() : m_pLock(new Lock) {}

SocketSystem::~SocketSystem()
{
    delete m_pLock;
}

void SocketSystem::Setup(Platform::WindowHandle window)
{
    LOG(L"Setup:SocketSystem\n");
    m_Window = window;
    if (!Net::Startup())
    {
        LOG(L"WSAStartup failed.");
    }
    m_IsSetup = true;
}

void SocketSystem::Shutdown()
{
    // Runs before the set-up check and before Net::Shutdown, so queued sockets are closed while
    // the network layer is still up.
    ProcessReleaseQueue();
    if (!m_IsSetup)
    {
        return;
    }
    Net::Shutdown();
    m_Window = nullptr;
    m_IsSetup = false;
    // Only released sockets were freed above. Owners must release theirs before shut-down.
    ASSERT(m_Sockets.Size() == 0);
}

Socket* SocketSystem::AddSocket(Net::SocketHandle handle, const wchar_t* name, SocketEventCallback* pCallback,
                                SocketProtocol protocol)
{
    Socket* pSocket = nullptr;
    {
        std::lock_guard<std::recursive_mutex> guard(m_pLock->mutex);
        pSocket = new Socket(handle, m_Window, name, pCallback, protocol);
        m_Sockets.PushBack(pSocket);
        if (pCallback != nullptr)
        {
            pCallback->SetSocket(pSocket);
        }
    }
    LOG(L"SocketSystem CreateSocket Id:%d Name:%s PeerIp:%s\n", pSocket->GetHandle(), pSocket->GetName(),
        pSocket->GetPeerAddress().ToString().GetText());
    return pSocket;
}

void SocketSystem::BeginFrame()
{
    std::lock_guard<std::recursive_mutex> guard(m_pLock->mutex);
    for (int i = 0; i < m_Sockets.Size(); ++i)
    {
        m_Sockets[i]->BeginFrame();
    }
}

int64_t SocketSystem::GetBufferCapacity() const
{
    std::lock_guard<std::recursive_mutex> guard(m_pLock->mutex);
    int64_t capacity = 0;
    for (int i = 0; i < m_Sockets.Size(); ++i)
    {
        capacity += m_Sockets[i]->GetBufferCapacity();
    }
    return capacity;
}

Socket* SocketSystem::CreateSocket(const wchar_t* name, SocketEventCallback* pCallback, SocketProtocol protocol)
{
    // The invalid handle marks a socket that has no connection yet; accepted sockets bring theirs
    // along.
    return AddSocket(Net::INVALID_SOCKET_HANDLE, name, pCallback, protocol);
}

Socket* SocketSystem::CreateAcceptedSocket(Net::SocketHandle handle, const wchar_t* name,
                                           SocketEventCallback* pCallback)
{
    return AddSocket(handle, name, pCallback, SocketProtocol::Accepted);
}

void SocketSystem::ReleaseSocket(Socket* pSocket)
{
    if (pSocket == nullptr)
    {
        return;
    }
    std::lock_guard<std::recursive_mutex> guard(m_pLock->mutex);
    // A second release of the same socket does nothing. Queued twice, it would be deleted twice.
    if (m_ReleaseQueue.Contains(pSocket))
    {
        return;
    }
    m_ReleaseQueue.PushBack(pSocket);
    // Released sockets are freed after the next message: make sure one comes, even to a window
    // that hears nothing else for a while.
    if (m_Window != nullptr && m_ReleaseQueue.Size() == 1)
    {
        Platform::PostMessage(m_Window, SOCKET_MESSAGE,
                              static_cast<Platform::WindowParameter>(Net::INVALID_SOCKET_HANDLE), 0);
    }
    // A released socket has nobody left to tell of its close.
    m_ClosedQueue.Remove(pSocket);
    // The link is cut on both sides: the owner loses its pointer to a socket about to be freed,
    // and the socket loses the owner it would report to.
    if (SocketEventCallback* pCallback = pSocket->GetEventCallback())
    {
        pCallback->SetSocket(nullptr);
    }
    pSocket->ClearEventCallback();
}

void SocketSystem::QueueClosed(Socket* pSocket)
{
    std::lock_guard<std::recursive_mutex> guard(m_pLock->mutex);
    // A close is queued at most once for a socket, and not at all when nobody listens or when the
    // socket is already waiting to be freed.
    if (pSocket->GetEventCallback() != nullptr && !m_ClosedQueue.Contains(pSocket) && !m_ReleaseQueue.Contains(pSocket))
    {
        m_ClosedQueue.PushBack(pSocket);
    }
}

void SocketSystem::HandleWindowMessage(uint32_t message, Platform::WindowParameter wParam,
                                       Platform::WindowLongParameter lParam)
{
    if (message == SOCKET_MESSAGE)
    {
        std::lock_guard<std::recursive_mutex> guard(m_pLock->mutex);
        // A socket created by an event lands at the end of the list: walking by index stays valid.
        for (int i = 0; i < m_Sockets.Size(); ++i)
        {
            if (m_Sockets[i]->HandleEvent(lParam, wParam))
            {
                break;
            }
        }
    }
    // Runs after messages of any kind, not just socket ones. Closes come first, so a socket that
    // its owner releases inside OnClosed is freed in this same call.
    ProcessClosedQueue();
    ProcessReleaseQueue();
}

void SocketSystem::ProcessClosedQueue()
{
    std::lock_guard<std::recursive_mutex> guard(m_pLock->mutex);
    // An owner told of one close may close or release others: take the queue one socket at a time.
    while (m_ClosedQueue.Size() > 0)
    {
        Socket* const pSocket = m_ClosedQueue[0];
        // Taken out before the owner is called, because OnClosed may change the queue and index 0
        // could then be another socket.
        m_ClosedQueue.Erase(m_ClosedQueue.Begin());
        if (SocketEventCallback* pCallback = pSocket->GetEventCallback())
        {
            pCallback->OnClosed();
        }
    }
}

void SocketSystem::ProcessReleaseQueue()
{
    // The depth stops a nested call from walking or clearing the queue under the outer one. The
    // outer loop reads the size anew on each pass, so sockets released meanwhile are freed too.
    ++m_ReleaseDepth;
    if (m_ReleaseDepth == 1 && m_ReleaseQueue.Size() > 0)
    {
        std::lock_guard<std::recursive_mutex> guard(m_pLock->mutex);
        for (int i = 0; i < m_ReleaseQueue.Size(); ++i)
        {
            Socket* const pSocket = m_ReleaseQueue[i];
            Socket** const iSocket = m_Sockets.Find(pSocket);
            ASSERT(iSocket != m_Sockets.End());
            LOG(L"SocketSystem ReleaseSocket Id:%d Name:%s PeerIp:%s\n", pSocket->GetHandle(), pSocket->GetName(),
                pSocket->GetPeerAddress().ToString().GetText());
            // Off the list before it is deleted, so that no walk of m_Sockets meets a freed
            // socket.
            if (iSocket != m_Sockets.End())
            {
                m_Sockets.Erase(iSocket);
            }
            delete pSocket;
        }
        // Cleared only at the end: until then ReleaseSocket still finds the sockets already
        // handled and ignores them.
        m_ReleaseQueue.Clear();
    }
    --m_ReleaseDepth;
}

uint32_t SocketSystem::GetLocalIpAddress()
{
    const wchar_t* errorText = L"";
    const uint32_t address = Net::GetLocalIpAddress(errorText);
    if (address == Net::ADDRESS_NONE)
    {
        LOG(L"gethostbyname failed: %s\n", errorText);
    }
    return address;
}

uint32_t SocketSystem::ResolveIpAddress(const wchar_t* text)
{
    char narrow[512];
    // Null text and a failed conversion give INVALID_ADDRESS without a lookup.
    if (text == nullptr || !Platform::WideToUtf8(narrow, sizeof(narrow), text))
    {
        return INVALID_ADDRESS;
    }
    return Net::ResolveIpAddress(narrow);
}

const wchar_t* SocketSystem::IpAddressToString(uint32_t address)
{
    static FixedString<256> s_Text;
    // The lowest byte is the first number: 0x0100007F gives 127.0.0.1. The static result lasts
    // until the next call.
    String::Format(s_Text.GetStringBuffer(), L"%d.%d.%d.%d", static_cast<int>(address & 0xFF),
                   static_cast<int>((address >> 8) & 0xFF), static_cast<int>((address >> 16) & 0xFF),
                   static_cast<int>((address >> 24) & 0xFF));
    return s_Text;
}

const wchar_t* SocketSystem::GetLastErrorText()
{
    static FixedString<256> s_Text;
    // Call it right after the failure, before another network call changes the last error.
    s_Text.AssignTruncated(Net::GetErrorText(Net::GetLastError()));
    return s_Text;
}

} // namespace Yarv

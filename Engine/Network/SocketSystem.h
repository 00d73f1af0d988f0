#pragma once

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/Network/IpAddressAndPort.h"
#include "Engine/Network/Socket.h"
#include "Engine/Platform/Window.h"

namespace Yarv
{

class SocketEventCallback;

// The sockets of the program. Their events arrive as window messages on the main thread, through
// the game window's procedure; the platform layer polls every socket once per pass of the message
// pump and posts what is ready.
//
// Sockets are created here and released here. A released socket is detached from its owner at
// once and closed and freed only after the current window message has been handled, so an owner
// may release any socket, its own included, from inside one of its events.
class SocketSystem
{
public:
    // The message that carries a socket's event: wParam names the socket, lParam the event.
    static constexpr uint32_t SOCKET_MESSAGE = Platform::WindowMessage::USER + 5;
    static constexpr uint32_t INVALID_ADDRESS = 0xFFFFFFFFu;

    SocketSystem();
    ~SocketSystem();

    void Setup(Platform::WindowHandle window);
    void Shutdown();
    bool IsSetup() const { return m_IsSetup; }

    Socket* CreateSocket(const wchar_t* name, SocketEventCallback* pCallback, SocketProtocol protocol);
    Socket* CreateAcceptedSocket(Platform::Net::SocketHandle handle, const wchar_t* name,
                                 SocketEventCallback* pCallback);
    void ReleaseSocket(Socket* pSocket);
    // Called back by a socket whose connection is gone; told to its owner after the event.
    void QueueClosed(Socket* pSocket);

    void HandleWindowMessage(uint32_t message, Platform::WindowParameter wParam, Platform::WindowLongParameter lParam);

    int GetSocketCount() const { return m_Sockets.Size(); }
    // Once per frame of the program (the core's tick): every socket's read budget starts again.
    void BeginFrame();
    // What the buffers of every live socket hold in memory.
    int64_t GetBufferCapacity() const;

    static uint32_t GetLocalIpAddress();
    static uint32_t ResolveIpAddress(const wchar_t* text);
    static const wchar_t* IpAddressToString(uint32_t address);
    static const wchar_t* GetLastErrorText();

private:
    struct Lock;

    Socket* AddSocket(Platform::Net::SocketHandle handle, const wchar_t* name, SocketEventCallback* pCallback,
                      SocketProtocol protocol);
    void ProcessClosedQueue();
    void ProcessReleaseQueue();

    Platform::WindowHandle m_Window = nullptr;
    DynamicVector<Socket*, 1> m_Sockets;
    DynamicVector<Socket*, 1> m_ReleaseQueue;
    DynamicVector<Socket*, 1> m_ClosedQueue;
    Lock* m_pLock;
    int m_ReleaseDepth = 0;
    bool m_IsSetup = false;
};

} // namespace Yarv

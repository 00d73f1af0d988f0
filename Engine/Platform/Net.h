#pragma once

#include "Engine/Platform/Window.h"

#include <cstdint>

// Non-blocking IPv4 sockets whose readiness reaches the program as window messages. Every socket
// handed to SelectEvents is polled once on every pass of the message pump; what it is ready for is
// posted to its window as one message per event (wParam the handle, lParam the event in the low
// 16 bits and an error code in the bits above), so that every socket event runs on the main thread
// inside the window procedure, between the game's updates.
//
// The events follow the asynchronous-select model the network layer was written against: READ
// while data (or the peer's close) waits, WRITE once after a send had to wait and room came back,
// ACCEPT while a connection waits on a listening socket, CONNECT once when a pending connect ends
// (with its error), CLOSE once when the peer hung up or the connection broke (with its error).

namespace Yarv::Platform::Net
{

using SocketHandle = int;
constexpr SocketHandle INVALID_SOCKET_HANDLE = -1;

namespace Event
{
constexpr uint32_t READ = 0x01;
constexpr uint32_t WRITE = 0x02;
constexpr uint32_t ACCEPT = 0x08;
constexpr uint32_t CONNECT = 0x10;
constexpr uint32_t CLOSE = 0x20;
constexpr uint32_t ALL = READ | WRITE | ACCEPT | CONNECT | CLOSE;
} // namespace Event

inline uint32_t GetEventKind(WindowLongParameter lParam)
{
    return static_cast<uint32_t>(lParam) & 0xFFFFu;
}
inline int GetEventError(WindowLongParameter lParam)
{
    return static_cast<int>((static_cast<uint64_t>(lParam) >> 16) & 0xFFFFu);
}
inline WindowLongParameter MakeEventParameter(uint32_t kind, int error)
{
    return static_cast<WindowLongParameter>((static_cast<uint64_t>(error & 0xFFFF) << 16) | (kind & 0xFFFFu));
}

// An IPv4 end point: the address in network byte order (first octet in the lowest byte), the port
// in host order. Address 0 is any address.
struct Address
{
    uint32_t ipAddress = 0;
    int port = 0;
};

constexpr uint32_t ADDRESS_NONE = 0xFFFFFFFFu;

// The error of the last call on this thread (0 after a success).
int GetLastError();
bool IsWouldBlock(int error);
bool IsConnectionReset(int error);
bool IsConnectionRefused(int error);
// The system's text for an error code, in a buffer that the next call on this thread overwrites.
const wchar_t* GetErrorText(int error);

// A non-blocking socket, or INVALID_SOCKET_HANDLE.
SocketHandle CreateStreamSocket();
SocketHandle CreateDatagramSocket();
// Shuts the sending side down and closes; forgets the socket's event selection.
void Close(SocketHandle handle);

bool Bind(SocketHandle handle, const Address& address);
bool Listen(SocketHandle handle, int backlog);
// 1 connected at once, 0 pending (a CONNECT event follows), -1 failed.
int Connect(SocketHandle handle, const Address& address);
// A new non-blocking connection, or INVALID_SOCKET_HANDLE.
SocketHandle Accept(SocketHandle handle);
bool GetLocalAddress(SocketHandle handle, Address& address);
bool GetPeerAddress(SocketHandle handle, Address& address);

// The bytes taken, or -1 (GetLastError tells; a wait asks for a WRITE event later).
int Send(SocketHandle handle, const void* data, int size);
int SendTo(SocketHandle handle, const void* data, int size, const Address& address);
// The bytes read (0: the peer closed a stream), or -1. The sender when asked.
int ReceiveFrom(SocketHandle handle, void* buffer, int size, Address* pSender);

bool SetBroadcast(SocketHandle handle);
bool SetReuseAddress(SocketHandle handle);
// Keep-alive probes after idleSeconds of silence, then every intervalSeconds.
bool SetKeepAlive(SocketHandle handle, int idleSeconds, int intervalSeconds);

// Delivers the socket's events (a mask of Event values) to the window as the given message.
bool SelectEvents(SocketHandle handle, WindowHandle window, uint32_t message, uint32_t eventMask);

// Checks every selected socket once and posts what is ready. The message pump calls it on every
// pass through its poller; Startup registers it, Shutdown removes it.
void PollEvents();
// Blocks for at most the given time until some selected socket may have an event (tests that wait
// for loopback traffic without spinning).
void WaitForEvents(int milliseconds);
bool Startup();
void Shutdown();

// The host's first IPv4 address, or ADDRESS_NONE (errorText tells why).
uint32_t GetLocalIpAddress(const wchar_t*& errorText);
// A dotted address as it is; otherwise the first IPv4 address of the name; ADDRESS_NONE when
// neither works.
uint32_t ResolveIpAddress(const char* text);

} // namespace Yarv::Platform::Net

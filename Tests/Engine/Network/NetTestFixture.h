#pragma once

#include "Engine/Core/Core.h"
#include "Engine/Network/IpAddressAndPort.h"
#include "Engine/Network/SocketSystem.h"
#include "Engine/Platform/Net.h"
#include "Engine/Platform/Window.h"

#include <functional>
#include <gtest/gtest.h>

namespace Yarv::Testing
{

// 127.0.0.1 in the socket layer's byte order.
constexpr uint32_t LOOPBACK_ADDRESS = 0x0100007Fu;

inline IpAddressAndPort Loopback(int port)
{
    return IpAddressAndPort(LOOPBACK_ADDRESS, port);
}

// The procedure of a headless test window: it hands every message to the core's socket system, as
// the game's window procedure does.
Platform::WindowResult SocketWindowProcedure(Platform::WindowHandle window, uint32_t message,
                                             Platform::WindowParameter wParam, Platform::WindowLongParameter lParam);
// One pass of the message pump: a frame of the socket system, and the messages it has waiting.
void PumpSocketsOnce();
// A loopback port that nothing listens on right now (the system's choice, freed again).
int GetFreeLoopbackPort();

// A forked machine's start: the headless backend, a window whose procedure feeds the core's socket
// system, and the default settings.
void SetUpPeerProcessSockets();
// Forks one process a machine, each running runPeer(machine) as its exit status, and waits for all
// of them; a process that fails fails the test.
void RunPeerProcesses(int count, const std::function<int(int)>& runPeer);

// The core's socket system set up on a headless window whose procedure hands it every message, as
// the game's window procedure does. Traffic stays on the loopback address; every wait is bounded.
class NetTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the message pump until the condition holds, at most maxPasses passes (each waiting up to
    // a millisecond for the sockets); returns whether it held.
    bool PumpUntil(const std::function<bool()>& condition, int maxPasses = 3000);
    // Runs the pump for a number of passes, for traffic that is expected not to come.
    void Pump(int passes = 50);

    static int GetFreePort() { return GetFreeLoopbackPort(); }

    Platform::WindowHandle m_Window = nullptr;
};

} // namespace Yarv::Testing

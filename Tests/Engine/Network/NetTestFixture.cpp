/*
 * Drives the core's socket system from tests without a visible window. Socket events arrive as
 * window messages, so a pump pass begins a frame and dispatches what is waiting, and the window
 * procedure hands it to the socket system. The fixture and the forked peers make the same kind of
 * set-up, each in its own process.
 */
#include "Tests/Engine/Network/NetTestFixture.h"

#include "Engine/Core/Settings.h"

#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace Yarv::Testing
{

Platform::WindowResult SocketWindowProcedure(Platform::WindowHandle, uint32_t message, Platform::WindowParameter wParam,
                                             Platform::WindowLongParameter lParam)
{
    g_Core.GetSocketSystem().HandleWindowMessage(message, wParam, lParam);
    return 0;
}

void PumpSocketsOnce()
{
    // Each pass is a frame of the program, as the core's tick makes one.
    g_Core.GetSocketSystem().BeginFrame();
    Platform::Message message;
    // Bounded: what one pass posts is at most one message per socket and event.
    for (int i = 0; i < 1000 && Platform::PeekMessage(message); ++i)
    {
        Platform::DispatchMessage(message);
    }
}

int GetFreeLoopbackPort()
{
    const Platform::Net::SocketHandle handle = Platform::Net::CreateStreamSocket();
    Platform::Net::Address address;
    address.ipAddress = LOOPBACK_ADDRESS;
    Platform::Net::Bind(handle, address);
    // Overwrites the address with the bound one, which carries the port the system chose.
    Platform::Net::GetLocalAddress(handle, address);
    Platform::Net::Close(handle);
    return address.port;
}

void SetUpPeerProcessSockets()
{
    Platform::SelectBackend(true);
    const Platform::WindowHandle window = Platform::CreateMainWindow(L"Peer", 64, 64, &SocketWindowProcedure);
    g_Core.GetSocketSystem().Setup(window);
    Settings::SetDefaults(Settings::GROUP_ALL);
}

void RunPeerProcesses(int count, const std::function<int(int)>& runPeer)
{
    std::vector<pid_t> children;
    for (int peer = 0; peer < count; ++peer)
    {
        const pid_t pid = fork();
        if (pid == 0)
        {
            // _exit keeps the child from going on with the loop and the parent's remaining tests,
            // and skips the exit handlers it inherited. Only the low 8 bits reach waitpid, so a
            // failing peer should return 1 to 255.
            _exit(runPeer(peer));
        }
        children.push_back(pid);
    }
    // Waiting starts after the last fork, so the peers run side by side and can talk to each
    // other.
    for (const pid_t pid : children)
    {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a machine's process failed";
    }
}

void NetTest::SetUp()
{
    Platform::SelectBackend(true);
    m_Window = Platform::CreateMainWindow(L"NetTest", 64, 64, &SocketWindowProcedure);
    g_Core.GetSocketSystem().Setup(m_Window);
}

void NetTest::TearDown()
{
    Pump(5);
    g_Core.GetSocketSystem().Shutdown();
    Platform::ShutdownBackend();
}

bool NetTest::PumpUntil(const std::function<bool()>& condition, int maxPasses)
{
    for (int pass = 0; pass < maxPasses; ++pass)
    {
        PumpSocketsOnce();
        // Tested after the pump, so even a condition that already holds costs one pass.
        if (condition())
        {
            return true;
        }
        Platform::Net::WaitForEvents(1);
    }
    return condition();
}

void NetTest::Pump(int passes)
{
    for (int pass = 0; pass < passes; ++pass)
    {
        PumpSocketsOnce();
        Platform::Net::WaitForEvents(1);
    }
}

} // namespace Yarv::Testing

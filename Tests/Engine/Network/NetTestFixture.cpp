#include "Tests/Engine/Network/NetTestFixture.h"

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
    Platform::Net::GetLocalAddress(handle, address);
    Platform::Net::Close(handle);
    return address.port;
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

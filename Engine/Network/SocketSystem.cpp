#include "Engine/Network/SocketSystem.h"

#include "Engine/Debug/Report.h"

namespace Yarv
{

void SocketSystem::Setup(Platform::WindowHandle window)
{
    LOG(L"Setup:SocketSystem\n");
    m_Window = window;
    m_IsSetup = true;
}

void SocketSystem::Shutdown()
{
    if (!m_IsSetup)
    {
        return;
    }
    m_IsSetup = false;
    m_Window = nullptr;
}

void SocketSystem::HandleWindowMessage(uint32_t message, Platform::WindowParameter, Platform::WindowLongParameter)
{
    if (message != SOCKET_MESSAGE)
    {
        return;
    }
}

} // namespace Yarv

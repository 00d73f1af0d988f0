#pragma once

#include "Engine/Platform/Window.h"

namespace Yarv
{

// The sockets of the program. Their events arrive as window messages on the main thread, through
// the game window's procedure.
class SocketSystem
{
public:
    // The message that carries a socket's event: wParam names the socket, lParam the event.
    static constexpr uint32_t SOCKET_MESSAGE = Platform::WindowMessage::USER + 5;

    void Setup(Platform::WindowHandle window);
    void Shutdown();
    void HandleWindowMessage(uint32_t message, Platform::WindowParameter wParam, Platform::WindowLongParameter lParam);
    bool IsSetup() const { return m_IsSetup; }

private:
    Platform::WindowHandle m_Window = nullptr;
    bool m_IsSetup = false;
};

} // namespace Yarv

#pragma once

#include "Engine/Platform/Window.h"

namespace Yarv
{

// The game pads: their connection state, probed after the start chain.
class GamePadInput
{
public:
    void Probe();
    void ShutDown();
    void SetApplicationActive(Platform::WindowParameter isActive) { m_IsApplicationActive = isActive != 0; }
    bool IsApplicationActive() const { return m_IsApplicationActive; }
    bool IsProbed() const { return m_IsProbed; }

private:
    bool m_IsProbed = false;
    bool m_IsApplicationActive = true;
};

} // namespace Yarv

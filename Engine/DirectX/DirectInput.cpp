#include "Engine/DirectX/DirectInput.h"

namespace Yarv
{

DirectInput g_DirectInput;

bool DirectInput::Setup(Platform::WindowHandle)
{
    // Placeholder: the keyboard, mouse and game pads are opened here, with the input work.
    m_IsStartedUp = true;
    return true;
}

void DirectInput::ShutDown()
{
    if (!BeginShutDown())
    {
        return;
    }
}

void DirectInput::Acquire() {}

} // namespace Yarv

#include "Engine/Sound/AudioSystem.h"

namespace Yarv
{

AudioSystem g_AudioSystem;

bool AudioSystem::Setup(Platform::WindowHandle)
{
    m_IsStartedUp = true;
    return true;
}

void AudioSystem::ShutDown()
{
    if (!BeginShutDown())
    {
        return;
    }
}

} // namespace Yarv

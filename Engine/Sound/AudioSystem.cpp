#include "Engine/Sound/AudioSystem.h"

namespace Yarv
{

AudioSystem g_AudioSystem;

bool AudioSystem::Setup(Platform::WindowHandle)
{
    // Placeholder: the sound output device opens here, with the audio work.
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

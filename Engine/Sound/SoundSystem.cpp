#include "Engine/Sound/SoundSystem.h"

namespace Yarv
{

SoundSystem g_SoundSystem;

bool SoundSystem::Setup()
{
    // Placeholder: the sound definitions load here, with the audio work.
    m_IsStartedUp = true;
    return true;
}

void SoundSystem::ShutDown()
{
    BeginShutDown();
}

void SoundSystem::Update(float) {}

} // namespace Yarv

#include "Engine/Sound/SoundSystem.h"

namespace Yarv
{

SoundSystem g_SoundSystem;

bool SoundSystem::Setup()
{
    m_IsStartedUp = true;
    return true;
}

void SoundSystem::ShutDown()
{
    BeginShutDown();
}

void SoundSystem::Update(float) {}

} // namespace Yarv

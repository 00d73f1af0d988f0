/*
 * Ends an entity's sound by stopping its instance on destruction.
 */
#include "Kt/Sound/EntitySound.h"

#include "Engine/Sound/SoundSystem.h"

namespace Yarv
{

EntitySound::~EntitySound()
{
    g_SoundSystem.StopSound(m_Sound);
}

} // namespace Yarv

#include "Engine/Render/Font/FontSystem.h"

namespace Yarv
{

FontSystem g_FontSystem;

bool FontSystem::Setup()
{
    m_IsStartedUp = true;
    return true;
}

void FontSystem::ShutDown()
{
    if (!BeginShutDown())
    {
        return;
    }
}

} // namespace Yarv

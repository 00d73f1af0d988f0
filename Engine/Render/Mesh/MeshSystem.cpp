#include "Engine/Render/Mesh/MeshSystem.h"

namespace Yarv
{

MeshSystem g_MeshSystem;

bool MeshSystem::Setup()
{
    m_IsStartedUp = true;
    return true;
}

void MeshSystem::ShutDown()
{
    if (!BeginShutDown())
    {
        return;
    }
}

} // namespace Yarv

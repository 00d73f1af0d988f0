#include "Engine/Render/Prim3D.h"

namespace Yarv
{

Prim3D g_Prim3D;

bool Prim3D::Setup()
{
    m_IsStartedUp = true;
    return true;
}

void Prim3D::ShutDown()
{
    if (!BeginShutDown())
    {
        return;
    }
}

} // namespace Yarv

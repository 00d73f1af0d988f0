#include "Engine/Render/Prim2D.h"

namespace Yarv
{

Prim2D g_Prim2D;

bool Prim2D::Setup()
{
    m_IsStartedUp = true;
    return true;
}

void Prim2D::ShutDown()
{
    if (!BeginShutDown())
    {
        return;
    }
}

} // namespace Yarv

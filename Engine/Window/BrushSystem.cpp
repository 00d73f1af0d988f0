#include "Engine/Window/BrushSystem.h"

namespace Yarv
{

void BrushSystem::Load()
{
    m_IsLoaded = true;
}

void BrushSystem::Unload()
{
    m_IsLoaded = false;
}

} // namespace Yarv

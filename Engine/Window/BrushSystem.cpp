#include "Engine/Window/BrushSystem.h"

namespace Yarv
{

void BrushSystem::Load()
{
    // Placeholder: the brush files load here, with the window toolkit.
    m_IsLoaded = true;
}

void BrushSystem::Unload()
{
    m_IsLoaded = false;
}

} // namespace Yarv

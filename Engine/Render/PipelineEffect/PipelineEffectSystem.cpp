#include "Engine/Render/PipelineEffect/PipelineEffectSystem.h"

namespace Yarv
{

PipelineEffectSystem g_PipelineEffectSystem;

bool PipelineEffectSystem::Setup()
{
    m_IsStartedUp = true;
    return true;
}

void PipelineEffectSystem::ShutDown()
{
    if (!BeginShutDown())
    {
        return;
    }
}

} // namespace Yarv

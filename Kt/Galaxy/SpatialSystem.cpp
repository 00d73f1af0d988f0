#include "Kt/Galaxy/SpatialSystem.h"

#include "Engine/Debug/Report.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IRender.h"

namespace Yarv
{

SpatialSystem::~SpatialSystem()
{
    ASSERT_TEXT(m_Entities.Size() == 0, L"m_Entities.Size() == 0");
}

void SpatialSystem::AddEntity(Entity& entity)
{
    if (entity.GetISpatialPtr() != nullptr)
    {
        m_Entities.PushBack(&entity);
    }
}

void SpatialSystem::RemoveEntity(Entity& entity, bool isReleased)
{
    if (isReleased)
    {
        m_Entities.TryRemove(&entity);
    }
}

void SpatialSystem::Update(int tick)
{
    if (!m_IsDrawn)
    {
        return;
    }
    for (EntityList::Iterator i = m_Entities.Begin(); i != m_Entities.End(); ++i)
    {
        if (IRender* const pRender = (*i)->GetIRenderPtr())
        {
            pRender->SampleBasis(tick);
        }
    }
}

} // namespace Yarv

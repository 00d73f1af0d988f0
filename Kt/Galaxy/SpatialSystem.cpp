/*
 * Keeps an ordered list of spatial entities plus a map from each entity to its list position, and
 * samples the render bases of those that can be drawn.
 */
#include "Kt/Galaxy/SpatialSystem.h"

#include "Engine/Debug/Report.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IRender.h"

namespace Yarv
{

SpatialSystem::~SpatialSystem()
{
    // The list holds plain pointers, so each entity must have been released before this system is
    // destroyed.
    ASSERT_TEXT(m_Entities.Size() == 0, L"m_Entities.Size() == 0");
}

void SpatialSystem::AddEntity(Entity& entity)
{
    if (entity.GetISpatialPtr() != nullptr)
    {
        const EntityList::Iterator position = m_Entities.Insert(m_Entities.End(), &entity);
        // An entity added twice leaves by its first place, where a search would have found it.
        m_Positions.emplace(&entity, position);
    }
}

void SpatialSystem::RemoveEntity(Entity& entity, bool isReleased)
{
    if (!isReleased)
    {
        return;
    }
    const auto position = m_Positions.find(&entity);
    if (position != m_Positions.end())
    {
        // The list goes first, because the iterator it needs is stored in the map entry erased
        // next.
        m_Entities.Erase(position->second);
        m_Positions.erase(position);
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
        // Having a place does not imply being drawable, so entities without a render interface are
        // skipped.
        if (IRender* const pRender = (*i)->GetIRenderPtr())
        {
            pRender->SampleBasis(tick);
        }
    }
}

} // namespace Yarv

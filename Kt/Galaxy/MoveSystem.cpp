#include "Kt/Galaxy/MoveSystem.h"

#include "Engine/Debug/Report.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IMove.h"

namespace Yarv
{

MoveSystem::~MoveSystem()
{
    ASSERT_TEXT(m_MoveEntityList.Size() == 0, L"m_MoveEntityList.Size() == 0");
}

void MoveSystem::AddEntity(Entity& entity)
{
    if (entity.GetIMovePtr() != nullptr && !IDamage::IsEntityDead(&entity))
    {
        m_Positions.emplace(&entity, m_MoveEntityList.Insert(m_MoveEntityList.End(), &entity));
        // Its segments may name entities no other mover names.
        m_ArePossibleTargetsKnown = false;
    }
}

void MoveSystem::RemoveEntity(Entity& entity, bool isReleased)
{
    if (IMove* const pMove = entity.GetIMovePtr())
    {
        const auto position = m_Positions.find(&entity);
        if (position != m_Positions.end())
        {
            pMove->OnEntityReleased(&entity);
            m_MoveEntityList.Erase(position->second);
            m_Positions.erase(position);
        }
    }
    if (entity.GetISpatialPtr() == nullptr || !MayBeTarget(entity))
    {
        return;
    }
    for (EntityList::Iterator i = m_MoveEntityList.Begin(); i != m_MoveEntityList.End(); ++i)
    {
        (*i)->GetIMovePtr()->OnEntityReleased(&entity);
    }
    if (isReleased)
    {
        // No segment names it any more, and its address may come back as another entity.
        m_PossibleTargets.erase(&entity);
    }
}

void MoveSystem::NotifyEntityChanged(const Entity& entity)
{
    if (!MayBeTarget(entity))
    {
        return;
    }
    for (EntityList::Iterator i = m_MoveEntityList.Begin(); i != m_MoveEntityList.End(); ++i)
    {
        (*i)->GetIMovePtr()->ReexamineEntity(&entity);
    }
}

void MoveSystem::NoteTargets(const Entity* pTarget, const Entity* pCollisionTarget)
{
    if (pTarget != nullptr)
    {
        m_PossibleTargets.insert(pTarget);
    }
    if (pCollisionTarget != nullptr)
    {
        m_PossibleTargets.insert(pCollisionTarget);
    }
}

bool MoveSystem::MayBeTarget(const Entity& entity)
{
    if (!m_ArePossibleTargetsKnown)
    {
        m_PossibleTargets.clear();
        for (EntityList::Iterator i = m_MoveEntityList.Begin(); i != m_MoveEntityList.End(); ++i)
        {
            const IMove::MoveSegmentList& segments = (*i)->GetIMovePtr()->GetSegments();
            for (IMove::MoveSegmentList::ConstIterator j = segments.Begin(); j != segments.End(); ++j)
            {
                NoteTargets((*j).m_target, (*j).m_collisionTarget);
            }
        }
        m_ArePossibleTargetsKnown = true;
    }
    return m_PossibleTargets.count(&entity) != 0;
}

} // namespace Yarv

#include "Kt/Galaxy/MoveSystem.h"

#include "Engine/Debug/Report.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IMove.h"

#include <optional>
#include <vector>

namespace Yarv
{

MoveSystem::MoveSystem()
    : m_Namers([this](Entity* pMover, const Entity* pNamed)
               { return m_Positions.count(pMover) != 0 && pMover->GetIMovePtr()->NamesEntity(pNamed); })
{
}

MoveSystem::~MoveSystem()
{
    ASSERT_TEXT(m_MoveEntityList.Size() == 0, L"m_MoveEntityList.Size() == 0");
}

void MoveSystem::AddEntity(Entity& entity)
{
    if (entity.GetIMovePtr() != nullptr && !IDamage::IsEntityDead(&entity))
    {
        const auto [position, isNew] = m_Positions.emplace(
            &entity, Position{m_MoveEntityList.Insert(m_MoveEntityList.End(), &entity), m_NextPlace});
        ++m_NextPlace;
        // A loaded mover's segments name entities resolved only after it joins: the namers are found
        // again when next asked. Any other joins with the entities its segments name now.
        const Galaxy* const pGalaxy = entity.GetGalaxy();
        if (pGalaxy == nullptr || pGalaxy->IsReadingContents())
        {
            m_AreNamersKnown = false;
        }
        else if (m_AreNamersKnown && isNew)
        {
            NoteSegmentsOf(entity);
        }
    }
}

void MoveSystem::RemoveEntity(Entity& entity, bool isReleased, bool isNamersTold)
{
    if (IMove* const pMove = entity.GetIMovePtr())
    {
        const auto position = m_Positions.find(&entity);
        if (position != m_Positions.end())
        {
            pMove->OnEntityReleased(&entity);
            m_MoveEntityList.Erase(position->second.iterator);
            m_Positions.erase(position);
        }
    }
    if (entity.GetISpatialPtr() == nullptr || !isNamersTold)
    {
        return;
    }
    ForEachNamer(entity, [&entity](IMove& mover) { mover.OnEntityReleased(&entity); });
    if (isReleased)
    {
        // No segment names it any more, and its address may come back as another entity.
        m_Namers.Forget(&entity);
    }
}

void MoveSystem::NotifyEntityChanged(const Entity& entity)
{
    ForEachNamer(entity, [&entity](IMove& mover) { mover.ReexamineEntity(&entity); });
}

void MoveSystem::NoteTargets(Entity& mover, const Entity* pTarget, const Entity* pCollisionTarget)
{
    if (m_AreNamersKnown)
    {
        m_Namers.Note(pTarget, &mover);
        m_Namers.Note(pCollisionTarget, &mover);
    }
}

bool MoveSystem::MayNameEntity(const Entity& mover, const Entity& named) const
{
    return !m_AreNamersKnown || m_Namers.MayName(&mover, &named);
}

void MoveSystem::NoteSegmentsOf(Entity& mover)
{
    const IMove::MoveSegmentList& segments = mover.GetIMovePtr()->GetSegments();
    for (IMove::MoveSegmentList::ConstIterator i = segments.Begin(); i != segments.End(); ++i)
    {
        NoteTargets(mover, (*i).m_target, (*i).m_collisionTarget);
    }
}

template <typename Visit>
void MoveSystem::ForEachNamer(const Entity& entity, const Visit& visit)
{
    if (!m_AreNamersKnown)
    {
        m_Namers.Clear();
        m_AreNamersKnown = true;
        for (EntityList::Iterator i = m_MoveEntityList.Begin(); i != m_MoveEntityList.End(); ++i)
        {
            NoteSegmentsOf(**i);
        }
    }
    if (!m_Namers.IsNamed(&entity))
    {
        return;
    }
    // What a mover does as it hears of the entity (its next segment starts, a jump ends) can reach
    // others, so the movers are told in the list's order, as walking it would. Those that have left
    // the list since they were noted are passed over unread.
    std::vector<Entity*> naming;
    m_Namers.CopyNamersInOrder(
        &entity,
        [this](const Entity* pMover)
        {
            const auto position = m_Positions.find(pMover);
            return position != m_Positions.end() ? std::optional<uint64_t>(position->second.place) : std::nullopt;
        },
        naming);
    for (Entity* const pMover : naming)
    {
        visit(*pMover->GetIMovePtr());
    }
}

} // namespace Yarv

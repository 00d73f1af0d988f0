#include "Kt/Entity/Interfaces/IChild.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IHyperspace.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IParent.h"
#include "Kt/Entity/Interfaces/ISquad.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"

namespace Yarv
{

namespace
{

// The first of the entity and those above it that is wanted. The tree is shallow (star, planet,
// well children, their squads); the walk is bounded all the same, so that a cycle a damaged save
// could make cannot hang the simulation. The kind is turned into a test once, outside the walk:
// the well above an entity is asked for every candidate target and every steering step, and it
// steps through the child part each entity noted.
template <typename IsWanted>
Entity* FindUpwards(Entity* pFirst, IsWanted isWanted)
{
    Entity* pEntity = pFirst;
    for (int depth = 0; pEntity != nullptr && depth < 64; ++depth)
    {
        if (isWanted(*pEntity))
        {
            return pEntity;
        }
        const IChild* const pChild = pEntity->GetNotedIChildPtr();
        pEntity = pChild != nullptr ? pChild->GetParent() : nullptr;
    }
    return nullptr;
}

constexpr auto IS_ORBIT_BODY = [](const Entity& entity) { return entity.IsOrbitBodyKind(); };

template <typename IsWanted>
Entity* FindAncestorOf(Entity* pOwner, Entity* pParent, bool includeSelf, IsWanted isWanted)
{
    if (includeSelf && isWanted(*pOwner))
    {
        return pOwner;
    }
    return FindUpwards(pParent, isWanted);
}

} // namespace

void IChild::SetParent(Entity* pNewParent)
{
    if (pNewParent == m_pParent)
    {
        return;
    }
    Entity* const pChild = GetOwner();
    if (m_pParent != nullptr)
    {
        IParent* const pOldParent = m_pParent->GetIParentPtr();
        if (pOldParent != nullptr)
        {
            pOldParent->RemoveChild(pChild);
        }
        m_pParent = nullptr;
    }
    if (pNewParent != nullptr)
    {
        IParent* const pParent = pNewParent->GetIParentPtr();
        ASSERT(pParent != NULL);
        if (pParent != nullptr)
        {
            pParent->AddChild(pChild);
        }
    }
}

void IChild::ApplyParentChange(int mode)
{
    if (mode == PARENT_CHANGE_READD)
    {
        Entity* const pParent = m_pParent;
        if (pParent == nullptr || pParent->GetIParentPtr() == nullptr)
        {
            return;
        }
        pParent->GetIParentPtr()->RemoveChild(GetOwner());
        pParent->GetIParentPtr()->AddChild(GetOwner());
    }
    else if (mode == PARENT_CHANGE_DETACH)
    {
        SetParent(nullptr);
        ASSERT(m_pParent == NULL);
    }
    else
    {
        ASSERT_TEXT(false, L"unknown parent change mode");
    }
}

Entity* IChild::FindAncestor(AncestorKind kind, bool includeSelf) const
{
    switch (kind)
    {
        case AncestorKind::Star:
            return FindAncestorOf(GetOwner(), m_pParent, includeSelf,
                                  [](const Entity& entity) { return entity.GetIStarPtr() != nullptr; });
        case AncestorKind::Planet:
            return FindAncestorOf(GetOwner(), m_pParent, includeSelf,
                                  [](const Entity& entity) { return entity.GetIPlanetPtr() != nullptr; });
        case AncestorKind::OrbitBody:
            return FindAncestorOf(GetOwner(), m_pParent, includeSelf, IS_ORBIT_BODY);
    }
    return nullptr;
}

Entity* IChild::WalkUpToOrbitBody() const
{
    return FindUpwards(m_pParent, IS_ORBIT_BODY);
}

Entity* IChild::GetStar() const
{
    // An entity travelling between systems outside the tree is judged by the first segment of its
    // move; the move interface answers that once movement keeps its segments here.
    return FindAncestor(AncestorKind::Star, true);
}

Entity* IChild::GetBestOrbitBody() const
{
    // Every mover asks this on every step: the parts are asked for once each, and only a squad
    // out of the tree asks for its squad part.
    const Entity* const pOwner = GetOwner();
    const IHyperspace* const pHyperspace = pOwner->GetIHyperspacePtr();
    const int hyperspaceState = pHyperspace != nullptr ? pHyperspace->GetState() : IHyperspace::STATE_NONE;
    if (hyperspaceState != IHyperspace::STATE_NONE && hyperspaceState != IHyperspace::STATE_CHARGING)
    {
        if (Entity* const pDestination = IHyperspace::GetEntityOrbitBodyForObserver(pOwner, nullptr, true))
        {
            return pDestination;
        }
    }
    else if (const IOrder* const pOrder = pOwner->GetIOrderPtr();
             pOrder != nullptr && pOrder->GetCurrentOrderType() == OrderType::FORCEHYPERSPACE)
    {
        Entity* const pTarget = pOrder->GetCurrentOrderSegment()->m_target;
        if (pTarget != nullptr)
        {
            return pTarget;
        }
    }
    // A squad whose fighters are all docked has left the tree; it is where its carrier is.
    if (m_pParent == nullptr && pOwner->IsSquadKind())
    {
        const ISquad* const pSquad = pOwner->GetISquadPtr();
        const Entity* const pCarrier = pSquad->GetOwner();
        ASSERT_TEXT(pCarrier != nullptr, L"owner != 0");
        const IChild* const pCarrierChild = pCarrier != nullptr ? pCarrier->GetIChildPtr() : nullptr;
        if (pCarrierChild != nullptr)
        {
            if (Entity* const pWell = pCarrierChild->GetBestOrbitBody())
            {
                return pWell;
            }
        }
    }
    return GetOrbitBody();
}

Entity* IChild::GetEntityParent(const Entity* pEntity)
{
    const IChild* const pChild = pEntity != nullptr ? pEntity->GetNotedIChildPtr() : nullptr;
    return pChild != nullptr ? pChild->GetParent() : nullptr;
}

Entity* IChild::GetEntityStar(const Entity* pEntity)
{
    const IChild* const pChild = pEntity != nullptr ? pEntity->GetNotedIChildPtr() : nullptr;
    return pChild != nullptr ? pChild->GetStar() : nullptr;
}

void IChild::Load(Archive& archive)
{
    ArchivableEntityPtr parent(&m_pParent);
    archive.ReadSingleLine(L"parent", parent);
}

void IChild::Save(Archive& archive) const
{
    const ArchivableEntityPtr parent(&m_pParent);
    archive.WriteSingleLine(L"parent", parent);
}

} // namespace Yarv

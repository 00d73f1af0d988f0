/*
 * Keeps the list of an entity's children, living and dead, together with narrower lists by kind,
 * and holds each child's m_pParent link in step with them. AddChild and RemoveChild change both
 * sides together and tell the owner's gravity well about living children. Load refills the lists
 * alone, without touching the links, so RepairChildLinks and RepairParentLink exist to make the
 * two sides agree again. Before a parent is destroyed its children must have been removed or
 * released through DetachAllChildren, because the destructor expects the two main lists to be
 * empty.
 */
#include "Kt/Entity/Interfaces/IParent.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/ICargoShip.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"

namespace Yarv
{

namespace
{

bool IsDead(const Entity& entity)
{
    return IDamage::IsEntityDead(&entity);
}

bool IsCapitalShipFrigateOrStarBase(const Entity& entity)
{
    return entity.GetICapitalShipPtr() != nullptr || entity.GetIFrigatePtr() != nullptr ||
           entity.GetIStarBasePtr() != nullptr;
}

// Every frigate carries the cargo part; it is a cargo ship when its definition names a cargo type.
bool IsCargoShip(const Entity& entity)
{
    return ICargoShip::IsEntityCargoShip(&entity);
}

// Differs from the test above in two ways: squads count, and frigates that are cargo ships do not.
// A cargo frigate is thus listed among capital ships, frigates and star bases but not among the
// sensor ships.
bool IsSensorShip(const Entity& entity)
{
    return entity.GetICapitalShipPtr() != nullptr || entity.GetIStarBasePtr() != nullptr ||
           entity.GetISquadPtr() != nullptr || (entity.GetIFrigatePtr() != nullptr && !IsCargoShip(entity));
}

// Appends each child directly before its own descendants and does not clear the list first. A
// skipped well takes its whole subtree with it. The skipping applies to direct children only,
// since deeper levels go through CollectDescendants, which passes false for it.
void CollectFrom(const IParent& parent, EntityList& out, bool includeDead, bool isSkippingWells)
{
    for (auto it = parent.GetChildren().Begin(); it != parent.GetChildren().End(); ++it)
    {
        Entity* const pChild = *it;
        if (isSkippingWells && pChild->GetIOrbitBodyPtr() != nullptr)
        {
            continue;
        }
        out.PushBack(pChild);
        if (const IParent* const pChildParent = pChild->GetIParentPtr())
        {
            pChildParent->CollectDescendants(out, includeDead);
        }
    }
    // Dead children follow after all living ones of this parent. The flag is also handed down, so
    // a living child's dead descendants have been collected already by then.
    if (includeDead)
    {
        for (auto it = parent.GetDeadChildren().Begin(); it != parent.GetDeadChildren().End(); ++it)
        {
            Entity* const pChild = *it;
            if (isSkippingWells && pChild->GetIOrbitBodyPtr() != nullptr)
            {
                continue;
            }
            out.PushBack(pChild);
            if (const IParent* const pChildParent = pChild->GetIParentPtr())
            {
                pChildParent->CollectDescendants(out, includeDead);
            }
        }
    }
}

} // namespace

IParent::~IParent()
{
    // Children are never touched here: by now they may be gone themselves.
    ASSERT(m_Children.Size() == 0);
    ASSERT(m_DeadChildren.Size() == 0);
    for (EntityList* pList :
         {&m_Children, &m_Planets, &m_CapitalShips, &m_StarBases, &m_CapitalShipsAndFrigatesAndStarBases,
          &m_SensorShips, &m_ResourceAsteroids, &m_DeadChildren})
    {
        pList->Clear();
    }
}

// Unlike the destructor, this reaches into the children, so it must run while they still exist.
// The gravity well is not told that they left.
void IParent::DetachAllChildren()
{
    for (EntityList* pList : {&m_Children, &m_DeadChildren})
    {
        for (auto it = pList->Begin(); it != pList->End(); ++it)
        {
            // A damaged save that was refused may leave a reference it could not resolve.
            IChild* const pChild = *it != nullptr ? (*it)->GetIChildPtr() : nullptr;
            // Only a link that points back here is cleared. A child that is listed here but
            // belongs to another parent keeps its real one.
            if (pChild != nullptr && pChild->m_pParent == GetOwner())
            {
                pChild->m_pParent = nullptr;
            }
        }
    }
    for (EntityList* pList :
         {&m_Children, &m_Planets, &m_CapitalShips, &m_StarBases, &m_CapitalShipsAndFrigatesAndStarBases,
          &m_SensorShips, &m_ResourceAsteroids, &m_DeadChildren})
    {
        pList->Clear();
    }
}

// Works in a fixed order: links first, then strays, then repeats, then the kind lists. The last
// step trusts m_Children, so it has to come after everything that can remove a child from there.
void IParent::RepairChildLinks()
{
    EntityList strays;
    for (EntityList* pList : {&m_Children, &m_DeadChildren})
    {
        for (auto it = pList->Begin(); it != pList->End(); ++it)
        {
            IChild* const pChild = *it != nullptr ? (*it)->GetIChildPtr() : nullptr;
            // A listed child without a parent is adopted. One that is null, has no IChild part or
            // names another parent is a stray; strays are gathered first and removed afterwards,
            // so that the lists do not change while they are being walked.
            if (pChild != nullptr && pChild->m_pParent == nullptr)
            {
                pChild->m_pParent = GetOwner();
            }
            else if (pChild == nullptr || pChild->m_pParent != GetOwner())
            {
                strays.PushBack(*it);
            }
        }
    }
    for (auto it = strays.Begin(); it != strays.End(); ++it)
    {
        for (EntityList* pList :
             {&m_Children, &m_Planets, &m_CapitalShips, &m_StarBases, &m_CapitalShipsAndFrigatesAndStarBases,
              &m_SensorShips, &m_ResourceAsteroids, &m_DeadChildren})
        {
            // An entry may be listed several times, so removal repeats until none is left.
            while (pList->Contains(*it))
            {
                pList->TryRemove(*it);
            }
        }
    }
    // A child is listed once, as living or as dead, never as both.
    for (EntityList* pList : {&m_Children, &m_DeadChildren})
    {
        EntityList seen;
        for (auto it = pList->Begin(); it != pList->End();)
        {
            // The living list is handled first and wins. Children A, B, A with dead B, C become
            // children A, B and dead C.
            const bool isRepeated = seen.Contains(*it) || (pList == &m_DeadChildren && m_Children.Contains(*it));
            if (isRepeated)
            {
                it = pList->Erase(it);
                continue;
            }
            seen.PushBack(*it);
            ++it;
        }
    }
    // A kind list holds only children.
    for (EntityList* pList : {&m_Planets, &m_CapitalShips, &m_StarBases, &m_CapitalShipsAndFrigatesAndStarBases,
                              &m_SensorShips, &m_ResourceAsteroids})
    {
        for (auto it = pList->Begin(); it != pList->End();)
        {
            // Entries are only taken out here. A child missing from a kind list it belongs to is
            // not added.
            it = m_Children.Contains(*it) ? ++it : pList->Erase(it);
        }
    }
}

// The same repair from the child's side: a link to a parent that lists the child neither as living
// nor as dead is cut, which leaves the child free to be adopted or added again.
void IParent::RepairParentLink(Entity& child)
{
    IChild* const pChild = child.GetIChildPtr();
    if (pChild == nullptr || pChild->m_pParent == nullptr)
    {
        return;
    }
    const IParent* const pParent = pChild->m_pParent->GetIParentPtr();
    if (pParent == nullptr || (!pParent->m_Children.Contains(&child) && !pParent->m_DeadChildren.Contains(&child)))
    {
        pChild->m_pParent = nullptr;
    }
}

const EntityList& IParent::GetPlanetModules() const
{
    // A planet answers its own module register's list; every other parent has none.
    if (const IPlanet* const pPlanet = GetOwner()->GetIPlanetPtr())
    {
        return pPlanet->modules.GetAllModules();
    }
    // One empty list is shared by all parents that are not planets, so a reference can be returned
    // in every case. Nothing may ever be added to it, which the assert watches.
    static const EntityList emptyPlanetModules;
    ASSERT_TEXT(emptyPlanetModules.Size() == 0, L"m_EmptyPlanetModules.Size() == 0");
    return emptyPlanetModules;
}

// The child must have left its former parent first. Kinds overlap, so a living capital ship goes
// into four lists: children, capital ships, the combined list and sensor ships.
void IParent::AddChild(Entity* pChild)
{
    IChild* const pChildLink = pChild->GetIChildPtr();
    ASSERT_TEXT(pChildLink != nullptr && pChildLink->GetParent() == nullptr,
                L"child->GetIChildPtr()->GetParent() == NULL");
    if (pChildLink == nullptr)
    {
        return;
    }
    pChildLink->m_pParent = GetOwner();
    // A child that is already dead goes into the dead list alone: it gets no kind list, and the
    // gravity well is not told.
    if (IsDead(*pChild))
    {
        m_DeadChildren.PushBack(pChild);
        return;
    }
    m_Children.PushBack(pChild);
    if (pChild->GetIPlanetPtr() != nullptr)
    {
        m_Planets.PushBack(pChild);
    }
    if (pChild->GetICapitalShipPtr() != nullptr)
    {
        m_CapitalShips.PushBack(pChild);
    }
    if (pChild->GetIStarBasePtr() != nullptr)
    {
        m_StarBases.PushBack(pChild);
    }
    if (IsCapitalShipFrigateOrStarBase(*pChild))
    {
        m_CapitalShipsAndFrigatesAndStarBases.PushBack(pChild);
    }
    if (IsSensorShip(*pChild))
    {
        m_SensorShips.PushBack(pChild);
    }
    if (pChild->GetIResourceAsteroidPtr() != nullptr)
    {
        m_ResourceAsteroids.PushBack(pChild);
    }
    if (IOrbitBody* const pWell = GetOwner()->GetIOrbitBodyPtr())
    {
        pWell->OnChildAdded(pChild);
    }
}

// Goes by the list the child is in and not by whether it is dead now, since it may have died while
// listed as living. It must be in exactly one of the two lists.
void IParent::RemoveChild(Entity* pChild)
{
    const bool isFoundInChildren = m_Children.Contains(pChild);
    const bool isFoundInDeadChildren = m_DeadChildren.Contains(pChild);
    ASSERT_TEXT(isFoundInChildren != isFoundInDeadChildren,
                L"(foundInChildren && !foundInDeadChildren) || (foundInDeadChildren && !foundInChildren)");
    if (isFoundInChildren)
    {
        m_Children.TryRemove(pChild);
        // Every kind list is tried without asking what the child is, so nothing stays behind if
        // its kind would be judged differently now.
        for (EntityList* pList : {&m_Planets, &m_CapitalShips, &m_StarBases, &m_CapitalShipsAndFrigatesAndStarBases,
                                  &m_SensorShips, &m_ResourceAsteroids})
        {
            pList->TryRemove(pChild);
        }
        if (IOrbitBody* const pWell = GetOwner()->GetIOrbitBodyPtr())
        {
            // The well is told while the child's parent link is still set; the link is cleared
            // only at the end.
            pWell->OnChildRemoved(pChild);
        }
    }
    if (isFoundInDeadChildren)
    {
        m_DeadChildren.TryRemove(pChild);
    }
    if (IChild* const pChildLink = pChild->GetIChildPtr())
    {
        pChildLink->m_pParent = nullptr;
    }
}

void IParent::CollectDescendants(EntityList& out, bool includeDead) const
{
    CollectFrom(*this, out, includeDead, false);
}

void IParent::CollectDescendantsOutsideWells(EntityList& out, bool includeDead) const
{
    CollectFrom(*this, out, includeDead, true);
}

void IParent::Load(Archive& archive)
{
    struct Entry
    {
        EntityList* pList;
        const wchar_t* key;
    };
    // The keys and their order match those in Save, and must be changed in both together or
    // existing saves no longer load.
    const Entry entries[] = {
        {&m_Children, L"numChildren"},
        {&m_Planets, L"numPlanets"},
        {&m_CapitalShips, L"numCapitalShips"},
        {&m_StarBases, L"numStarBases"},
        {&m_CapitalShipsAndFrigatesAndStarBases, L"numCapitalShipsAndFrigatesAndStarBases"},
        {&m_SensorShips, L"sensorShips"},
        {&m_ResourceAsteroids, L"resourceAsteroids"},
        {&m_DeadChildren, L"numDeadChildren"},
    };
    for (const Entry& entry : entries)
    {
        entry.pList->Clear();
        ArchivableEntityPtrList<EntityList>(entry.pList, entry.key).Load(archive);
    }
}

void IParent::Save(Archive& archive) const
{
    ArchivableEntityPtrList<EntityList>(&m_Children, L"numChildren").Save(archive);
    ArchivableEntityPtrList<EntityList>(&m_Planets, L"numPlanets").Save(archive);
    ArchivableEntityPtrList<EntityList>(&m_CapitalShips, L"numCapitalShips").Save(archive);
    ArchivableEntityPtrList<EntityList>(&m_StarBases, L"numStarBases").Save(archive);
    ArchivableEntityPtrList<EntityList>(&m_CapitalShipsAndFrigatesAndStarBases,
                                        L"numCapitalShipsAndFrigatesAndStarBases")
        .Save(archive);
    ArchivableEntityPtrList<EntityList>(&m_SensorShips, L"sensorShips").Save(archive);
    ArchivableEntityPtrList<EntityList>(&m_ResourceAsteroids, L"resourceAsteroids").Save(archive);
    ArchivableEntityPtrList<EntityList>(&m_DeadChildren, L"numDeadChildren").Save(archive);
}

// All eight lists count, so a kind list that has drifted apart shows even when the children agree.
// A new list has to be added here, in Load and Save, and in the loops that clear and repair the
// lists.
CheckSum IParent::GetCheckSum() const
{
    return CheckSum::FromEntityList(m_Children) + CheckSum::FromEntityList(m_Planets) +
           CheckSum::FromEntityList(m_CapitalShips) + CheckSum::FromEntityList(m_StarBases) +
           CheckSum::FromEntityList(m_CapitalShipsAndFrigatesAndStarBases) + CheckSum::FromEntityList(m_SensorShips) +
           CheckSum::FromEntityList(m_ResourceAsteroids) + CheckSum::FromEntityList(m_DeadChildren);
}

} // namespace Yarv

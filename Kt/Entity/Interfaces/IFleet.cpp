/*
 * Keeps a group of ships under one leader and holds the member list, the ships' links back to the
 * fleet, the pip clouds and the formation in step. SetShips fills a fleet: IFleetMember::SetFleet
 * takes a ship out of its old fleet and calls AddShip here, then SetLeader ends in
 * UpdateFormationAndOrders. RemoveShip undoes AddShip and, when the leader goes, finds another
 * through GetBestLeader. A ship has to be a member before it can lead, so joining comes before
 * SetLeader.
 */
#include "Kt/Entity/Interfaces/IFleet.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IFleetMember.h"
#include "Kt/Entity/Interfaces/IFormation.h"
#include "Kt/Entity/Interfaces/IFormationMember.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyPositionOffset.h"
#include "Kt/Window/Support/HUD.h"

#include <algorithm>

namespace Yarv
{

namespace
{

constexpr const wchar_t* FLEET_DEFINITION_NAME = L"Fleet";

// Copies the list into the vector that the formation and leader functions take. The copy stays
// fixed while a caller loops over it, whatever happens to m_Ships meanwhile.
std::vector<Entity*> GetFleetShipVector(const EntityList& ships)
{
    std::vector<Entity*> result;
    for (EntityList::ConstIterator i = ships.Begin(); i != ships.End(); ++i)
    {
        result.push_back(*i);
    }
    return result;
}

// Gives a leaving ship a return place at its current well, so that it no longer heads for a slot
// beside its former leader. A ship without orders or outside any well is left as it is.
void RecordFleetReturnPlace(Entity* pShip)
{
    IOrder* const pOrder = pShip->GetIOrderPtr();
    Entity* const pWell = IChild::GetEntityOrbitBody(pShip);
    if (pOrder != nullptr && pWell != nullptr)
    {
        pOrder->SetPreAutoActionPosition(
            pWell, GalaxyPositionOffset(GALAXY_SPACE_ABSOLUTE, ISpatial::GetVectorBetween(pWell, pShip)));
    }
}

} // namespace

// Leaves the formation alone, so that a caller adding several ships can form them up once at the
// end. The ship must be in no fleet yet; IFleetMember::SetFleet sees to that by leaving the old
// one first.
void IFleet::AddShip(Entity* pShip)
{
    IFleetMember* const pMember = pShip->GetIFleetMemberPtr();
    ASSERT_TEXT(!m_Ships.Contains(pShip), L"ships.Find(ship) == ships.ConstEnd()");
    ASSERT_TEXT(pMember->GetFleet() == nullptr, L"ship->GetIFleetMemberPtr()->GetFleet() == NULL");
    m_Ships.PushBack(pShip);
    pMember->SetFleetLink(GetOwner());
    m_PipCloudContainer.AddEntity(pShip, false);
}

void IFleet::AddShipAndUpdate(Entity* pShip)
{
    AddShip(pShip);
    UpdateFormationAndOrders();
}

void IFleet::RemoveShip(Entity* pShip, bool releaseWhenEmpty)
{
    IFleetMember* const pMember = pShip->GetIFleetMemberPtr();
    ASSERT_TEXT(pMember->GetFleet() == GetOwner(), L"ship->GetIFleetMemberPtr()->GetFleet() == thisEntity");
    const EntityList::Iterator found = m_Ships.Find(pShip);
    ASSERT_TEXT(found != m_Ships.End(), L"iFind != ships.End()");
    // Tested again after the assertion, so that a ship missing from the list never leads to
    // erasing the end iterator.
    if (found != m_Ships.End())
    {
        m_Ships.Erase(found);
    }
    pMember->SetFleetLink(nullptr);
    m_PipCloudContainer.RemoveEntity(pShip);
    RecordFleetReturnPlace(pShip);
    if (m_Ships.Size() > 0)
    {
        if (pShip == m_pLeader)
        {
            // The leaving ship is already out of m_Ships, so it cannot be chosen again. SetLeader
            // also forms the remaining ships up behind the new leader.
            Entity* const pNewLeader = GetBestLeader(GetFleetShipVector(m_Ships));
            SetLeader(pNewLeader);
            IAttacker* const pOld = pShip->GetIAttackerPtr();
            IAttacker* const pNew = pNewLeader != nullptr ? pNewLeader->GetIAttackerPtr() : nullptr;
            if (pOld != nullptr && pNew != nullptr)
            {
                // The new leader takes over the attack range the old one had in the simulation,
                // not one the UI may only be predicting.
                pNew->SetAutoAttackRange(pOld->GetAutoAttackRange(UISimulationContext::Simulation));
            }
        }
        return;
    }
    m_pLeader = nullptr;
    // A caller about to refill the fleet passes false, as SetShips does, and the empty fleet stays
    // in the galaxy.
    if (releaseWhenEmpty && GetOwner()->GetGalaxy() != nullptr)
    {
        GetOwner()->GetGalaxy()->ReleaseEntity(GetOwner());
    }
}

void IFleet::RebuildPipClouds()
{
    ASSERT_TEXT(m_PipCloudContainer.IsEmpty(), L"pipCloudContainer.IsEmpty()");
    // Clearing first keeps a ship from being added twice if the container was not empty after all.
    m_PipCloudContainer.ClearAll();
    for (EntityList::ConstIterator i = m_Ships.Begin(); i != m_Ships.End(); ++i)
    {
        m_PipCloudContainer.AddEntity(*i, false);
    }
}

void IFleet::RemoveAllShips(bool releaseWhenEmpty)
{
    // Takes the first ship anew on each pass, because RemoveShip erases it and an iterator kept
    // across the call would be invalid. When the leader's turn comes with others left, the lead
    // passes on before the loop continues.
    while (m_Ships.Size() > 0)
    {
        RemoveShip(*m_Ships.Begin(), releaseWhenEmpty);
    }
}

void IFleet::SetLeader(Entity* pLeader)
{
    ASSERT_TEXT(pLeader != nullptr, L"_leader != NULL");
    ASSERT_TEXT(m_Ships.Contains(pLeader), L"ships.Find(_leader) != ships.ConstEnd()");
    if (pLeader == nullptr)
    {
        return;
    }
    m_pLeader = pLeader;
    const int leaderOwner = IPlayerOwned::GetEntityPlayerOwnerIndex(pLeader);
    IPlayerOwned* const pOwned = GetOwner()->GetIPlayerOwnedPtr();
    // The fleet belongs to whoever owns its leader. With a leader of player 2, a fleet at index -1
    // gets SetPlayerIndex(2, true), while one of player 1 gets SetPlayerIndex(2, false).
    if (pOwned != nullptr && IPlayerOwned::GetEntityPlayerOwnerIndex(GetOwner()) != leaderOwner)
    {
        pOwned->SetPlayerIndex(leaderOwner, IPlayerOwned::GetEntityPlayerOwnerIndex(GetOwner()) == -1);
    }
    UpdateFormationAndOrders();
}

void IFleet::SetShips(Entity* pLeader, const std::vector<Entity*>& ships)
{
    Galaxy* const pGalaxy = GetOwner()->GetGalaxy();
    // The clouds must exist before ships join, since AddShip puts each newcomer into them. They
    // are set up once, and only when there is a galaxy to make them in.
    if (pGalaxy != nullptr && !m_PipCloudContainer.IsSetUp())
    {
        m_PipCloudContainer.CreateClouds(*pGalaxy, GetOwner());
    }
    if (ships.empty())
    {
        RemoveAllShips(true);
        return;
    }
    // Read before any ship moves: the moves below take the leader out of its old fleet, which then
    // has another leader or is released if that was its last ship.
    const Entity* const pOldFleet = IFleetMember::GetEntityFleet(pLeader);
    if (pOldFleet != nullptr && pOldFleet->GetIFleetPtr()->GetLeader() == pLeader)
    {
        // A new fleet under an old fleet's leader keeps that fleet's number.
        m_IconIndex = pOldFleet->GetIFleetPtr()->GetIconIndex();
    }
    else
    {
        Entity* const pPlayer = IPlayerOwned::GetEntityPlayerOwner(pLeader);
        m_IconIndex = pPlayer != nullptr && pPlayer->GetIPlayerPtr() != nullptr
                          ? pPlayer->GetIPlayerPtr()->GetNextFleetIconIndex()
                          : 0;
    }
    // Passing false keeps this fleet alive while it is empty. Ships that were members already lose
    // their link here, so SetFleet below adds them again and the list follows the order of the
    // given vector.
    RemoveAllShips(false);
    for (Entity* pShip : ships)
    {
        pShip->GetIFleetMemberPtr()->SetFleet(GetOwner());
    }
    // Comes last because the leader must be in m_Ships by now, and because the formation is then
    // built once for the whole group.
    SetLeader(pLeader);
}

void IFleet::UpdateFormationAndOrders()
{
    // A game being released takes its fleets apart ship by ship: no formation is formed again.
    const Galaxy* const pGalaxy = m_pLeader != nullptr ? m_pLeader->GetGalaxy() : nullptr;
    if (m_pLeader == nullptr || (pGalaxy != nullptr && !pGalaxy->IsStartedUp()))
    {
        return;
    }
    const std::vector<Entity*> ships = GetFleetShipVector(m_Ships);
    Entity* const pFormation = IFormationMember::GetEntityFormation(m_pLeader);
    // A formation the leader already has is given the new ship list instead of being replaced.
    if (pFormation != nullptr)
    {
        pFormation->GetIFormationPtr()->SetShips(m_pLeader, ships);
    }
    else if (ships.size() > 1)
    {
        Entity* const pNew = IFormation::CreateFormation(ships);
        // CreateFormation is not told who leads the fleet, so its choice can differ; the fleet's
        // leader then takes over with the same ships.
        if (pNew != nullptr && pNew->GetIFormationPtr()->GetLeader() != m_pLeader)
        {
            pNew->GetIFormationPtr()->SetShips(m_pLeader, ships);
        }
    }
    else
    {
        IFormation::CreateFormation(ships);
    }
    // Runs after the formation is set, because the offset read below is the ship's place in it.
    // The leader is skipped: the others' places are relative to it.
    for (Entity* pShip : ships)
    {
        if (pShip == m_pLeader)
        {
            continue;
        }
        const IFormationMember* const pMember = pShip->GetIFormationMemberPtr();
        IOrder* const pOrder = pShip->GetIOrderPtr();
        if (pOrder != nullptr && pMember != nullptr)
        {
            pOrder->SetPreAutoActionPosition(m_pLeader,
                                             GalaxyPositionOffset(GALAXY_SPACE_RELATIVE, pMember->GetOffset()));
        }
        if (IMove* const pMove = pShip->GetIMovePtr())
        {
            pMove->ClearFollow();
        }
    }
}

void IFleet::SetCohesionRange(CohesionRange::Enum range)
{
    ASSERT_TEXT(range > CohesionRange::Invalid && range < CohesionRange::EnumSize,
                L"range > CohesionRange::Invalid && range < CohesionRange::EnumSize");
    // A value outside None to Far leaves the old range in force; the action grid is rebuilt either
    // way.
    if (range > CohesionRange::Invalid && range < CohesionRange::EnumSize)
    {
        m_CohesionRange = range;
    }
    g_HUD.RebuildActionGrid();
}

// Gives the range as a distance, for example 5000 for Near. Any value other than the three asserts
// and gives -1, which callers must not take for a distance.
float IFleet::GetCohesionDistance(CohesionRange::Enum range)
{
    switch (range)
    {
        case CohesionRange::None:
            return 2500.0f;
        case CohesionRange::Near:
            return 5000.0f;
        case CohesionRange::Far:
            return 7500.0f;
        default:
            ASSERT_TEXT(false, L"false");
            return -1.0f;
    }
}

Entity* IFleet::GetBestLeader(const std::vector<Entity*>& ships)
{
    if (ships.empty())
    {
        return nullptr;
    }
    // The well most of the ships are at, the first seen on a tie.
    const Entity* pBestWell = nullptr;
    int bestCount = 0;
    for (const Entity* pShip : ships)
    {
        const Entity* const pWell = IChild::GetEntityOrbitBody(pShip);
        const int count = static_cast<int>(std::count_if(ships.begin(), ships.end(),
                                                         [pWell](const Entity* pOther)
                                                         { return IChild::GetEntityOrbitBody(pOther) == pWell; }));
        // Only a strictly higher count wins. Ships at wells A, B, B, A count 2 for A first, and
        // B's 2 does not replace it. Ships outside any well count together under null, so two of
        // them outvote a single ship at A.
        if (count > bestCount)
        {
            bestCount = count;
            pBestWell = pWell;
        }
    }
    // With every ship between wells (a fleet whose leader leaves it while the rest jump), those in
    // hyperspace are the ones to lead.
    std::vector<Entity*> here;
    for (Entity* pShip : ships)
    {
        if (IChild::GetEntityOrbitBody(pShip) == pBestWell)
        {
            here.push_back(pShip);
        }
    }
    // Holds for any list that is not empty: a ship counts itself, so bestCount reaches at least 1
    // and the chosen well is that of some listed ship.
    ASSERT_TEXT(!here.empty(), L"shipsToConsider.Size() > 0");
    return IFormation::GetBestLeader(here);
}

Entity* IFleet::CreateFleet(const std::vector<Entity*>& ships)
{
    return CreateFleet(GetBestLeader(ships), ships);
}

// Returns null without a leader, ships or galaxy, so the overload above may pass on the null that
// GetBestLeader gives for an empty list.
Entity* IFleet::CreateFleet(Entity* pLeader, const std::vector<Entity*>& ships)
{
    if (pLeader == nullptr || ships.empty() || pLeader->GetGalaxy() == nullptr)
    {
        return nullptr;
    }
    Entity* const pFleet = pLeader->GetGalaxy()->CreateEntity(EntityDefName(FLEET_DEFINITION_NAME));
    if (pFleet == nullptr || pFleet->GetIFleetPtr() == nullptr)
    {
        LOG(L"The \"%s\" definition makes no fleet.\n", FLEET_DEFINITION_NAME);
        return nullptr;
    }
    pFleet->GetIFleetPtr()->SetShips(pLeader, ships);
    return pFleet;
}

void IFleet::Read(Archive& archive)
{
    // Fills the list directly and not through AddShip, so the ships' own links must come from
    // IFleetMember::Load and match it.
    m_Ships.Clear();
    ArchivableEntityPtrList<EntityList> ships(&m_Ships);
    archive.ReadBlock(L"ships", ships);
    ArchivableEntityPtr(&m_pLeader).Read(L"leader", archive);
    archive.ReadBlock(L"pipCloudContainer", m_PipCloudContainer);
    archive.ReadInt(L"iconIndex", m_IconIndex);
    // Read as a plain integer and checked before the cast, so that a value such as 3 fails the
    // archive and m_CohesionRange keeps its old value.
    int32_t range = m_CohesionRange;
    archive.ReadInt(L"cohesionRange", range);
    if (range <= CohesionRange::Invalid || range >= CohesionRange::EnumSize)
    {
        LOG(L"A saved fleet's cohesion range %d is none of the three.\n", range);
        archive.SetFailed();
        return;
    }
    m_CohesionRange = static_cast<CohesionRange::Enum>(range);
}

void IFleet::Write(Archive& archive) const
{
    const ArchivableEntityPtrList<EntityList> ships(&m_Ships);
    archive.WriteBlock(L"ships", ships);
    ArchivableEntityPtr(&m_pLeader).Write(L"leader", archive);
    archive.WriteBlock(L"pipCloudContainer", m_PipCloudContainer);
    archive.WriteInt(L"iconIndex", m_IconIndex);
    archive.WriteInt(L"cohesionRange", m_CohesionRange);
}

CheckSum IFleet::GetCheckSum() const
{
    // Covers the saved state except the pip clouds. The pending range is left out too, as it only
    // predicts the local player's commands.
    return CheckSum::FromEntityList(m_Ships) + CheckSum::FromEntity(m_pLeader) + CheckSum(m_CohesionRange) +
           CheckSum(m_IconIndex);
}

} // namespace Yarv

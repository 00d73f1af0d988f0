/*
 * Gives a ship its side of fleet membership: the link to its fleet, questions about who leads, and
 * joining or leaving. SetFleet changes fleets by calling IFleet::RemoveShip and IFleet::AddShip,
 * which set the link here, so the link and the fleet's list change together. The static functions
 * answer for single entities or whole selections, and most build on GetEntityFleetLeader or the
 * orbit body. TryAutoJoinFleet lets a ship pick a fleet of its owner at its well, and
 * CreateFleetsAtOrbitBodies makes new fleets well by well.
 */
#include "Kt/Entity/Interfaces/IFleetMember.h"

#include "Engine/Archive/Archive.h"
#include "Kt/AI/PlayerAI.h"
#include "Kt/Core/UserInterface.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IFleet.h"
#include "Kt/Entity/Interfaces/IFormationMember.h"
#include "Kt/Entity/Interfaces/IFrigate.h"
#include "Kt/Entity/Interfaces/IModuleConstructor.h"
#include "Kt/Entity/Interfaces/IParent.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Entity/Support/CombatRules.h"
#include "Kt/Entity/Support/FrigateRoleType.h"

#include <algorithm>

namespace Yarv
{

void IFleetMemberDefinition::Load(Archive& archive)
{
    archive.ReadBool(L"autoJoinFleetDefault", autoJoinFleetDefault);
}

void IFleetMemberDefinition::Save(Archive& archive) const
{
    archive.WriteBool(L"autoJoinFleetDefault", autoJoinFleetDefault);
}

namespace
{

// How well a fleet suits a ship that joins by itself: a capital ship counts the fleet's capital
// ships, a frigate the roles it shares with each of the fleet's frigates.
int GetFleetMatchScore(const Entity& ship, const IFleet& fleet)
{
    const IFrigate* const pFrigate = ship.GetIFrigatePtr();
    int score = 0;
    // Two capital ships and three frigates score 2 for a capital ship. A frigate with two roles
    // scores 3 against one frigate that has both and another that has one. A ship that is neither
    // scores 0 everywhere.
    for (EntityList::ConstIterator i = fleet.GetShips().Begin(); i != fleet.GetShips().End(); ++i)
    {
        const Entity* const pMember = *i;
        if (ship.GetICapitalShipPtr() != nullptr)
        {
            score += pMember->GetICapitalShipPtr() != nullptr ? 1 : 0;
            continue;
        }
        const IFrigate* const pOther = pMember->GetIFrigatePtr();
        if (pFrigate == nullptr || pOther == nullptr)
        {
            continue;
        }
        const auto& roles = pFrigate->GetDefinition().roleTypes;
        for (int r = 0; r < roles.Size(); ++r)
        {
            score += CombatRules::IsFrigateOfRole(pMember, roles[r]) ? 1 : 0;
        }
    }
    return score;
}

} // namespace

Entity* IFleetMember::GetFleetLeader() const
{
    return m_pFleet != nullptr && m_pFleet->GetIFleetPtr() != nullptr ? m_pFleet->GetIFleetPtr()->GetLeader() : nullptr;
}

bool IFleetMember::IsFleetLeader() const
{
    return m_pFleet != nullptr && GetFleetLeader() == GetOwner();
}

bool IFleetMember::IsFleetFollower() const
{
    // The link has to be tested here: without a fleet the leader is null, which differs from the
    // owner and would make a lone ship a follower. A member of a fleet that has no leader yet, as
    // while SetShips fills it, counts as a follower.
    return m_pFleet != nullptr && GetFleetLeader() != GetOwner();
}

void IFleetMember::SetFleet(Entity* pFleet)
{
    // Without this return, the last ship of a fleet joining that same fleet would first leave it
    // and have it released.
    if (pFleet == m_pFleet)
    {
        return;
    }
    if (m_pFleet != nullptr)
    {
        // Leaving comes first because AddShip asserts that the ship has no fleet. Passing true
        // releases the old fleet if this was its last ship.
        m_pFleet->GetIFleetPtr()->RemoveShip(GetOwner(), true);
    }
    if (pFleet != nullptr)
    {
        pFleet->GetIFleetPtr()->AddShip(GetOwner());
    }
}

// Like the other functions here that take one entity, accepts null and entities without a fleet
// member part, and treats both as being in no fleet.
Entity* IFleetMember::GetEntityFleet(const Entity* pEntity)
{
    const IFleetMember* const pMember = pEntity != nullptr ? pEntity->GetIFleetMemberPtr() : nullptr;
    return pMember != nullptr ? pMember->GetFleet() : nullptr;
}

Entity* IFleetMember::GetEntityFleetLeader(const Entity* pEntity)
{
    const IFleetMember* const pMember = pEntity != nullptr ? pEntity->GetIFleetMemberPtr() : nullptr;
    return pMember != nullptr ? pMember->GetFleetLeader() : nullptr;
}

bool IFleetMember::IsEntityFleetFollower(const Entity* pEntity)
{
    const IFleetMember* const pMember = pEntity != nullptr ? pEntity->GetIFleetMemberPtr() : nullptr;
    return pMember != nullptr && pMember->IsFleetFollower();
}

void IFleetMember::LeaveEntityFleet(Entity* pEntity)
{
    if (IFleetMember* const pMember = pEntity != nullptr ? pEntity->GetIFleetMemberPtr() : nullptr)
    {
        pMember->LeaveFleet();
    }
}

// Decides which ships of an order stay with their fleets. With the target at well A, a ship whose
// absent leader is at A stays and one whose leader is at B leaves. Without a target, any ship
// whose leader is not listed leaves.
void IFleetMember::DetachFromFleets(const std::vector<Entity*>& ships, const Entity* pTarget)
{
    const Entity* const pTargetWell = pTarget != nullptr ? IChild::GetEntityOrbitBody(pTarget) : nullptr;
    for (Entity* pShip : ships)
    {
        const Entity* const pLeader = GetEntityFleetLeader(pShip);
        // A listed leader takes part in the same order, so its followers need not leave. The ships
        // that do leave are therefore never leaders, and no fleet changes its leader here.
        if (pLeader == nullptr || std::find(ships.begin(), ships.end(), pLeader) != ships.end())
        {
            continue;
        }
        if (pTarget == nullptr || IChild::GetEntityOrbitBody(pLeader) != pTargetWell)
        {
            LeaveEntityFleet(pShip);
        }
    }
}

bool IFleetMember::AreAllInOneFleet(const std::vector<Entity*>& ships)
{
    if (ships.size() < 2)
    {
        return true;
    }
    // Comparing leaders is enough, as a fleet has a single one. A first ship without a leader
    // gives false, so several ships outside any fleet do not pass as one fleet.
    const Entity* const pLeader = GetEntityFleetLeader(ships.front());
    return pLeader != nullptr &&
           std::all_of(ships.begin(), ships.end(),
                       [pLeader](const Entity* pShip) { return GetEntityFleetLeader(pShip) == pLeader; });
}

// Weaker than AreAllInOneFleet, since the ships may come from several fleets. Two leaders and a
// follower of the first give true here and false there; the follower with the second leader alone
// gives false in both.
bool IFleetMember::AreAllFleetLeadersIncluded(const std::vector<Entity*>& ships)
{
    if (ships.size() < 2)
    {
        return true;
    }
    return std::all_of(ships.begin(), ships.end(),
                       [&ships](const Entity* pShip)
                       {
                           const Entity* const pLeader = GetEntityFleetLeader(pShip);
                           return pLeader != nullptr && std::find(ships.begin(), ships.end(), pLeader) != ships.end();
                       });
}

bool IFleetMember::CanAutoJoinFleet() const
{
    const Entity* const pShip = GetOwner();
    // Ships with a job of their own, such as constructors and cargo ships, stay out, and so do
    // ships the unit AI controls. A ship already in a fleet is refused, so joining by itself never
    // moves a ship between fleets.
    return m_IsAutoJoinFleetEnabled && !IModuleConstructor::IsEntityModuleConstructor(pShip) &&
           !CombatRules::IsCargoShip(pShip) &&
           !CombatRules::IsFrigateOfRole(pShip, FrigateRoleType::StarBaseConstructor) && m_pFleet == nullptr &&
           !PlayerAI::IsUnitAIControlActiveFor(pShip);
}

bool IFleetMember::TryAutoJoinFleet(Entity* pShip)
{
    const IFleetMember* const pMember = pShip != nullptr ? pShip->GetIFleetMemberPtr() : nullptr;
    if (pMember == nullptr || !pMember->CanAutoJoinFleet())
    {
        return false;
    }
    // A ship outside any well or of no player joins nothing. Not asserted: a damaged save can
    // bring either to an arrival, and no file may reach an assertion.
    const Entity* const pWell = IChild::GetEntityOrbitBody(pShip);
    const int ownerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(pShip);
    const IParent* const pChildren = pWell != nullptr ? pWell->GetIParentPtr() : nullptr;
    if (pChildren == nullptr || IPlayerOwned::GetEntityPlayerOwner(pShip) == nullptr)
    {
        return false;
    }
    // The owner's own ships at the well, in the order they came there: its view of the well lists
    // the same ones in the same order.
    Entity* pBest = nullptr;
    int bestScore = 0;
    for (EntityList::ConstIterator i = pChildren->GetChildren().Begin(); i != pChildren->GetChildren().End(); ++i)
    {
        const Entity* const pLeader = *i;
        // Looking only at leaders meets each fleet at most once, and only where its leader is at
        // this well; followers here whose leader is elsewhere offer nothing to join.
        if (pLeader == pShip || IPlayerOwned::GetEntityPlayerOwnerIndex(pLeader) != ownerIndex ||
            pLeader->GetIFleetMemberPtr() == nullptr || !pLeader->GetIFleetMemberPtr()->IsFleetLeader())
        {
            continue;
        }
        Entity* const pFleet = pLeader->GetIFleetMemberPtr()->GetFleet();
        const IFleet& fleet = *pFleet->GetIFleetPtr();
        const int score = GetFleetMatchScore(*pShip, fleet);
        const bool isLarger = pBest != nullptr && fleet.GetShips().Size() > pBest->GetIFleetPtr()->GetShips().Size();
        // The first fleet is taken even at score 0, and size counts only while the best score is
        // 0. With fleets of 3, 5, 2 and 9 ships scoring 0, 0, 1 and 1, the choice goes from the
        // first to the second to the third and stays there: the last only ties.
        if (pBest == nullptr || score > bestScore || (bestScore == 0 && isLarger))
        {
            pBest = pFleet;
            bestScore = score;
        }
    }
    if (pBest == nullptr)
    {
        return false;
    }
    IFleet& fleet = *pBest->GetIFleetPtr();
    if (IPlayerOwned::IsEntityOwnedByActivePlayer(pShip))
    {
        // Called before the ship joins, so the list passed holds only the earlier members.
        g_UserInterface.AddFleetNewcomerToHotKeyGroup(fleet.GetShips(), pShip);
    }
    Entity* const pLeader = fleet.GetLeader();
    IFormationMember* const pFormationMember = pShip->GetIFormationMemberPtr();
    const IFormationMember* const pLeaderFormation = pLeader != nullptr ? pLeader->GetIFormationMemberPtr() : nullptr;
    if (pFormationMember != nullptr && pLeaderFormation != nullptr)
    {
        // The newcomer takes on the leader's formation movement and, below, its attack range, so
        // that it behaves like the fleet from the start. Both are set before AddShipAndUpdate
        // gives it a place.
        pFormationMember->SetMoveWithFormation(pLeaderFormation->IsMovingWithFormation());
    }
    IAttacker* const pAttacker = pShip->GetIAttackerPtr();
    const IAttacker* const pLeaderAttacker = pLeader != nullptr ? pLeader->GetIAttackerPtr() : nullptr;
    if (pAttacker != nullptr && pLeaderAttacker != nullptr)
    {
        pAttacker->SetAutoAttackRange(pLeaderAttacker->GetAutoAttackRange(UISimulationContext::Simulation));
    }
    fleet.AddShipAndUpdate(pShip);
    return true;
}

// With wells A and B, three ships at A and one at C, one fleet of three is made: B has no ships
// and C is not listed. New fleets are appended, so what createdFleets already holds stays.
void IFleetMember::CreateFleetsAtOrbitBodies(const std::vector<Entity*>& orbitBodies, const std::vector<Entity*>& ships,
                                             std::vector<Entity*>& createdFleets)
{
    for (const Entity* pWell : orbitBodies)
    {
        std::vector<Entity*> here;
        for (Entity* pShip : ships)
        {
            if (IChild::GetEntityOrbitBody(pShip) == pWell)
            {
                here.push_back(pShip);
            }
        }
        if (here.empty())
        {
            continue;
        }
        // IFleet::CreateFleet chooses the leader from these ships. It can return null, and such a
        // well adds nothing to the result.
        if (Entity* const pFleet = IFleet::CreateFleet(here))
        {
            createdFleets.push_back(pFleet);
        }
    }
}

void IFleetMember::Load(Archive& archive)
{
    // Restores the link alone, without IFleet::AddShip; the fleet reads its own ship list, and the
    // two must agree, as RemoveShip asserts.
    ArchivableEntityPtr(&m_pFleet).Read(L"fleet", archive);
    archive.ReadBool(L"isAutoJoinFleetEnabled", m_IsAutoJoinFleetEnabled);
}

void IFleetMember::Save(Archive& archive) const
{
    ArchivableEntityPtr(&m_pFleet).Write(L"fleet", archive);
    archive.WriteBool(L"isAutoJoinFleetEnabled", m_IsAutoJoinFleetEnabled);
}

CheckSum IFleetMember::GetCheckSum() const
{
    // Sums the same two values that Save writes.
    return CheckSum::FromEntity(m_pFleet) + CheckSum::FromBool(m_IsAutoJoinFleetEnabled);
}

} // namespace Yarv

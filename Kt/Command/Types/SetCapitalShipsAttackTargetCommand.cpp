/*
 * Sends a group of the sender's entities against a list of targets. Execute first resolves the
 * targets, then builds the list of attackers, in which an unarmed carrier is replaced by its
 * docked squads. Each attacker then gets a bombing order if it can bomb one of the listed planets,
 * or otherwise an attack order on a target it chooses itself. Last, the same list of attackers is
 * used to detach them from fleets where needed. Entries that cannot take part are skipped without
 * stopping the rest.
 */
#include "Kt/Command/Types/SetCapitalShipsAttackTargetCommand.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Kt/Command/CommandEntities.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/IBombPlanet.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IFleetMember.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/ISquadOwner.h"
#include "Kt/Entity/Interfaces/IWeaponOwner.h"
#include "Kt/Entity/Support/WeaponBank.h"
#include "Kt/Galaxy/Galaxy.h"

#include <algorithm>
#include <vector>

namespace Yarv
{

namespace
{
// A carrier whose weapon owner has no weapon in any bank can only fight through its squads.
bool HasAttackTargetWeaponBank(const Entity& entity)
{
    // An entity without a weapon owner never enters the loop and counts as unarmed. One armed bank
    // is enough to return true.
    const IWeaponOwner* pWeapons = entity.GetIWeaponOwnerPtr();
    for (int bank = 0; pWeapons != nullptr && bank < WeaponBank::Count; ++bank)
    {
        if (pWeapons->BankHasWeapons(static_cast<WeaponBank::Enum>(bank)))
        {
            return true;
        }
    }
    return false;
}
} // namespace

SetCapitalShipsAttackTargetCommand::SetCapitalShipsAttackTargetCommand()
    : Command(CommandID::SET_CAPITAL_SHIPS_ATTACK_TARGET)
{
}

void SetCapitalShipsAttackTargetCommand::Load(Archive& archive)
{
    // Attackers and targets are two separate lists with their own count and entry keys, which Save
    // repeats in the same order.
    CommandPayload::ReadEntityIds(archive, L"EntityIDCount", L"EntityID", attackerIDs);
    CommandPayload::ReadEntityIds(archive, L"TargetIDCount", L"TargetID", targetIDs);
    archive.ReadBool(L"m_stopAllOrders", m_stopAllOrders);
}

void SetCapitalShipsAttackTargetCommand::Save(Archive& archive) const
{
    CommandPayload::WriteEntityIds(archive, L"EntityIDCount", L"EntityID", attackerIDs);
    CommandPayload::WriteEntityIds(archive, L"TargetIDCount", L"TargetID", targetIDs);
    archive.WriteBool(L"m_stopAllOrders", m_stopAllOrders);
}

void SetCapitalShipsAttackTargetCommand::Execute(Galaxy* galaxy)
{
    if (galaxy == nullptr)
    {
        return;
    }
    std::vector<Entity*> targets;
    // A planet goes into both lists: bombers search this one, while ChooseTarget is given the full
    // one. Both keep the order of the command.
    std::vector<Entity*> planetTargets;
    for (EntityIDList::ConstIterator i = targetIDs.Begin(); i != targetIDs.End(); ++i)
    {
        Entity* const pTarget = galaxy->GetEntityByID(*i);
        if (pTarget == nullptr)
        {
            // A target may be gone by the time the command executes; the others still count.
            continue;
        }
        targets.push_back(pTarget);
        if (pTarget->GetIPlanetPtr() != nullptr)
        {
            planetTargets.push_back(pTarget);
        }
    }
    // One mode serves the launch, bombing and attack orders alike.
    const int mode = m_stopAllOrders ? IOrder::ClearAndLeaveFormation : IOrder::Keep;
    // Whatever enters this list has been found to have an order interface, and the loop that hands
    // out orders relies on that without testing again.
    std::vector<Entity*> attackers;
    for (EntityIDList::ConstIterator i = attackerIDs.Begin(); i != attackerIDs.End(); ++i)
    {
        Entity* const pEntity = CommandEntities::GetSenderOwnedEntity(*galaxy, *this, *i);
        // Dead entities can still be found by ID, so they are filtered out here along with those
        // the sender does not own.
        if (pEntity == nullptr || IDamage::IsEntityDead(pEntity))
        {
            continue;
        }
        IOrder* const pOrder = pEntity->GetIOrderPtr();
        if (pOrder == nullptr)
        {
            LOG(L"SetCapitalShipsAttackTargetCommand: %s takes no orders: skipped.\n",
                pEntity->GetDebugName().GetText());
            continue;
        }
        const ISquadOwner* const pCarrier = pEntity->GetISquadOwnerPtr();
        // An entity attacks in person if it can have no squads, has a weapon in some bank, or has
        // no squad interface to work through. Only an unarmed carrier goes on to the code below.
        if (!ISquadOwner::CanEntityHaveSquads(pEntity) || HasAttackTargetWeaponBank(*pEntity) || pCarrier == nullptr)
        {
            attackers.push_back(pEntity);
            continue;
        }
        // A carrier without weapons attacks through its squads: the docked ones launch.
        pOrder->ClearOrders();
        std::vector<Entity*> squads;
        pCarrier->GetSquads(-1, squads);
        for (Entity* pSquad : squads)
        {
            IOrder* const pSquadOrder = pSquad->GetIOrderPtr();
            const int current = IOrder::GetCurrentOrderType(pSquad);
            // Only squads whose current order is a dock or autodock order are launched and added;
            // squads already doing something else keep their orders.
            if (pSquadOrder != nullptr && (current == OrderType::DOCK || current == OrderType::AUTODOCK))
            {
                pSquadOrder->PushLaunchOrder(mode);
                // The squad stands in for its carrier, which is not added itself and so gets no
                // attack order.
                attackers.push_back(pSquad);
            }
        }
    }
    for (Entity* pAttacker : attackers)
    {
        IOrder* const pOrder = pAttacker->GetIOrderPtr();
        Entity* pPlanet = nullptr;
        const IBombPlanet* const pBomber = pAttacker->GetIBombPlanetPtr();
        // Bombing is tried before attacking, so a bomber with a suitable planet in the list does
        // not choose among the other targets.
        if (IBombPlanet::CanEntityBomb(pAttacker) && pBomber != nullptr)
        {
            for (Entity* pCandidate : planetTargets)
            {
                // The first planet it can bomb wins. For a list of a ship, a planet it cannot bomb
                // and a planet it can, the bomber gets the last one.
                if (pBomber->CanBombPlanet(pCandidate, true, false))
                {
                    pPlanet = pCandidate;
                    break;
                }
            }
        }
        if (pPlanet != nullptr)
        {
            pOrder->PushBombOrder(pPlanet, mode);
            // Keeps an attack order from following the bombing order.
            continue;
        }
        const IAttacker* const pIAttacker = pAttacker->GetIAttackerPtr();
        if (pIAttacker == nullptr)
        {
            LOG(L"SetCapitalShipsAttackTargetCommand: %s cannot attack: skipped.\n",
                pAttacker->GetDebugName().GetText());
            continue;
        }
        // Each attacker chooses for itself, so a group may spread over several targets. Null means
        // none of them suits it, and it then gets no order from this loop.
        Entity* const pTarget = pIAttacker->ChooseTarget(targets, false, true);
        if (pTarget != nullptr)
        {
            pOrder->PushAttackOrder(pTarget, mode);
        }
    }
    // Attackers whose fleet leader stays behind at another gravity well leave their fleets.
    const Entity* const pFirstTarget =
        !targets.empty() ? targets.front() : (!planetTargets.empty() ? planetTargets.front() : nullptr);
    // Without a single resolved target there is no place to compare the fleets with, so they stay
    // as they are.
    if (pFirstTarget != nullptr)
    {
        // The first listed target serves as the reference for the whole group, even for attackers
        // that chose another one. Launched squads are in the list, but their unarmed carriers are
        // not.
        IFleetMember::DetachFromFleets(attackers, pFirstTarget);
    }
}

} // namespace Yarv

/*
 * Runs one planet's local military reactions on each slow update, without storing anything between
 * calls. SlowUpdate walks the players: those that are not normal players either hunt colony ships
 * at an unowned planet or send their siege frigates to bomb an owned one. It then lets the
 * planet's owner answer enemy siege ships. The three jobs read the per-player view of the gravity
 * well (PlayerOrbitBodyInfo) and act only through orders given to ships, so what a ship is already
 * doing is read back from its current target or order.
 */
#include "Kt/AI/PlanetAI.h"

#include "Kt/AI/AICommands.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/IBombPlanet.h"
#include "Kt/Entity/Interfaces/IBuildOverTime.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IFrigate.h"
#include "Kt/Entity/Interfaces/IMissionRosterMember.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IWeaponOwner.h"
#include "Kt/Entity/Support/FleetInfo.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"

namespace Yarv
{

namespace
{

// Takes a snapshot, so a loop that gives orders stays valid even if the source list changes
// meanwhile.
std::vector<Entity*> ToVector(const EntityList& list)
{
    std::vector<Entity*> items;
    for (EntityList::ConstIterator it = list.Begin(); it != list.End(); ++it)
    {
        items.push_back(*it);
    }
    return items;
}

// Alive, in no mission and able to attack.
bool IsFreeFighter(const Entity* pEntity)
{
    return !IDamage::IsEntityDead(pEntity) && !IMissionRosterMember::IsInMission(pEntity) &&
           IAttacker::CanEntityAttack(pEntity);
}

} // namespace

// The choice depends only on the entity id and the list size, so a ship keeps its target while the
// list stays the same: id 17 with 5 colony ships gives index 2. The empty check also keeps the
// modulo from dividing by zero.
Entity* PlanetAI::ChooseColonyShip(const Entity& ship, const std::vector<Entity*>& colonyShips)
{
    if (colonyShips.empty())
    {
        return nullptr;
    }
    const size_t index = static_cast<size_t>(ship.GetEntityID()) % colonyShips.size();
    return colonyShips[index];
}

void PlanetAI::SlowUpdate()
{
    const Galaxy* const pGalaxy = m_Planet.GetGalaxy();
    if (pGalaxy == nullptr)
    {
        return;
    }
    const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(&m_Planet);
    const EntityList& players = pGalaxy->GetPlayerSystem().GetAllPlayers();
    for (EntityList::ConstIterator it = players.Begin(); it != players.End(); ++it)
    {
        const IPlayer& player = *(*it)->GetIPlayerPtr();
        if (player.IsNormalPlayer())
        {
            // Normal players get nothing from this loop; their part is the owner's defence below.
            continue;
        }
        // An owner index of -1 means nobody owns the planet. A faction that owns the planet itself
        // matches neither branch and so does nothing here.
        if (owner == -1)
        {
            DenyColonization(player.GetIndex());
        }
        else if (owner != player.GetIndex())
        {
            UseSiegeShips(player.GetIndex());
        }
    }
    DefendAgainstSiege();
}

void PlanetAI::DenyColonization(int playerIndex)
{
    const PlayerOrbitBodyInfo* const pInfo = m_Planet.GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(playerIndex);
    if (pInfo == nullptr || pInfo->GetOwnedChildren().Size() == 0)
    {
        return;
    }
    const std::vector<Entity*> colonyShips = ToVector(pInfo->GetAttackableEnemyColonyShips());
    if (colonyShips.empty())
    {
        return;
    }
    for (Entity* const pShip : ToVector(pInfo->GetOwnedChildren()))
    {
        if (!IsFreeFighter(pShip))
        {
            continue;
        }
        Entity* const pTarget = ChooseColonyShip(*pShip, colonyShips);
        // A ship already shooting its assigned target gets no new command, so repeated updates
        // don't restart the attack.
        if (pShip->GetIAttackerPtr()->GetCurrentTarget() != pTarget)
        {
            AICommands::Attack(playerIndex, pShip, pTarget);
        }
    }
}

void PlanetAI::UseSiegeShips(int playerIndex)
{
    const PlayerOrbitBodyInfo* const pInfo = m_Planet.GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(playerIndex);
    if (pInfo == nullptr)
    {
        return;
    }
    for (Entity* const pShip : ToVector(pInfo->GetOwnedChildren()))
    {
        if (!IFrigate::IsFrigateWithRole(pShip, FrigateRoleType::Siege) || !IsFreeFighter(pShip))
        {
            continue;
        }
        const IOrder* const pOrder = pShip->GetIOrderPtr();
        const IOrder::OrderSegment* const pSegment = pOrder != nullptr ? pOrder->GetCurrentOrderSegment() : nullptr;
        // Both the manual and the automatic bombing order count as already at work, but only with
        // this planet as target; a siege ship bombing elsewhere is redirected here.
        const bool isBombingHere = pSegment != nullptr && pSegment->m_target == &m_Planet &&
                                   (pSegment->m_order == OrderType::BOMB || pSegment->m_order == OrderType::BOMBAUTO);
        if (!isBombingHere)
        {
            AICommands::Attack(playerIndex, pShip, &m_Planet);
        }
    }
}

void PlanetAI::DefendAgainstSiege()
{
    const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(&m_Planet);
    if (owner == -1)
    {
        return;
    }
    const PlayerOrbitBodyInfo* const pInfo = m_Planet.GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(owner);
    if (pInfo == nullptr)
    {
        return;
    }
    const std::vector<Entity*> siegeShips = ToVector(pInfo->GetAttackableEnemySiegeShips());
    if (siegeShips.empty())
    {
        return;
    }
    // Placeholder: the planet's own modules (and the squads of those without weapons) are assigned
    // first here, with the planet modules' defence.
    const float ownStrength = pInfo->GetLastDetectedFleetInfoOfOwnedEntities().GetTotalStrength();
    // The weaker the planet, the more defenders are called in. At health 0.7 with an own strength
    // of 100, ships of 20 damage per second each stop the loop after the second one, as 0.4
    // reaches 1 - 0.7. At full health the first successful assignment is enough.
    const float health = m_Planet.GetIPlanetPtr()->GetHealthFraction();
    float sum = 0.0f;
    for (Entity* const pChild : ToVector(pInfo->GetOwnedChildren()))
    {
        // The assignment stands first in the condition so that it happens even when the strength
        // is zero. In that case the division is skipped, the loop has no early stop and all
        // children are tried.
        if (AssignAgainstSiege(*pChild, siegeShips) && ownStrength > 0.0f)
        {
            const IWeaponOwner* const pWeapons = pChild->GetIWeaponOwnerPtr();
            sum += pWeapons != nullptr ? pWeapons->GetTotalDamagePerSecond() : 0.0f;
            if (sum / ownStrength >= 1.0f - health)
            {
                return;
            }
        }
    }
}

// Returns true when the entity ends up with a target that can bomb, which makes its damage count
// in the caller's sum. Entities that are dead, unfinished, unable to attack or switched off for
// auto attack are turned down.
bool PlanetAI::AssignAgainstSiege(Entity& entity, const std::vector<Entity*>& siegeShips)
{
    IAttacker* const pAttacker = entity.GetIAttackerPtr();
    IOrder* const pOrder = entity.GetIOrderPtr();
    const IBuildOverTime* const pBuild = entity.GetIBuildOverTimePtr();
    if (pAttacker == nullptr || pOrder == nullptr || IDamage::IsEntityDead(&entity) ||
        (pBuild != nullptr && !pBuild->IsConstructionFinished()) || !IAttacker::CanEntityAttack(&entity) ||
        !pAttacker->IsAutoAttackEnabled(UISimulationContext::Simulation))
    {
        return false;
    }
    const OrderType::Enum order = pOrder->GetCurrentOrderType();
    // An idle entity or one on an automatic order may be diverted. Player-given orders are left
    // alone, and so is an automatic ability use, although it is automatic too.
    if (order != OrderType::NONE && (!OrderType::IsAutomatic(order) || order == OrderType::USETARGETABILITYAUTO))
    {
        return false;
    }
    Entity* pTarget = pAttacker->GetCurrentTarget();
    // A target that can already bomb is kept without a new order, which stops defenders from
    // switching between siege ships at each update.
    if (!IFrigate::IsFrigateThatCanBomb(pTarget))
    {
        pTarget = nullptr;
        // Takes the first siege ship in list order that this entity can attack, without comparing
        // distance or strength.
        for (Entity* const pSiege : siegeShips)
        {
            if (pAttacker->CanAttackTarget(pSiege))
            {
                pTarget = pSiege;
                break;
            }
        }
        if (pTarget == nullptr)
        {
            return false;
        }
        pOrder->PushAttackAutoOrder(pTarget);
    }
    return IFrigate::IsFrigateThatCanBomb(pTarget);
}

} // namespace Yarv

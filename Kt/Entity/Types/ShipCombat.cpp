#include "Kt/Entity/Types/ShipCombat.h"

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IWeaponOwner.h"
#include "Kt/Entity/Support/CombatLinks.h"

namespace Yarv::ShipCombat
{

void SetUpInGalaxy(Entity& ship)
{
    if (IDamage* pDamage = ship.GetIDamagePtr())
    {
        pDamage->RestoreHullAndShields();
    }
    if (IWeaponOwner* pWeapons = ship.GetIWeaponOwnerPtr())
    {
        pWeapons->CreateWeapons(true);
    }
    if (IAttacker* pAttacker = ship.GetIAttackerPtr())
    {
        pAttacker->SetCanMoveToAttack(CombatMoves::CanEntityMove(&ship));
    }
}

bool CanTakeDamage(const Entity& ship)
{
    return !CombatBuffs::IsPhasedOut(&ship) && !CombatBuffs::IsRegenerationDisabled(&ship) &&
           CombatMoves::IsInNormalSpace(&ship);
}

void OnDeath(Entity& ship, Entity* pDealer, bool playsDeathEffects)
{
    if (playsDeathEffects)
    {
        CombatBuffs::OnOwnerDied(&ship, pDealer);
    }
    // Placeholder: the ship leaves its formation and its fleet, ends hyperspace and stops its physics,
    // with formations, fleets, hyperspace and ship physics.
}

} // namespace Yarv::ShipCombat

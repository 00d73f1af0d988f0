/*
 * Holds combat steps for ships as free functions without state of their own. They ask the entity
 * for the parts they need, and a missing part is skipped or counts as nothing, so one function
 * serves ships with different parts. Set-up fills and arms a ship, death detaches it from what it
 * was doing, and the squad functions draw on buffs, research and the ship's condition.
 */
#include "Kt/Entity/Types/ShipCombat.h"

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IAbilityContainer.h"
#include "Kt/Entity/Interfaces/IAntiMatterPool.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/IBuffContainer.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IFleetMember.h"
#include "Kt/Entity/Interfaces/IFormationMember.h"
#include "Kt/Entity/Interfaces/IHyperspace.h"
#include "Kt/Entity/Interfaces/IShipPhysics.h"
#include "Kt/Entity/Interfaces/IWeaponOwner.h"
#include "Kt/Entity/Support/CombatLinks.h"
#include "Kt/Entity/Support/CombatRules.h"

#include <cmath>

namespace Yarv::ShipCombat
{

void SetUpInGalaxy(Entity& ship)
{
    if (IDamage* pDamage = ship.GetIDamagePtr())
    {
        pDamage->RestoreHullAndShields();
    }
    if (IAntiMatterPool* pAntiMatter = ship.GetIAntiMatterPoolPtr();
        pAntiMatter != nullptr && ship.GetGalaxy() != nullptr)
    {
        // AddAntiMatter takes an amount to add, not a level: with a maximum of 200 and 150
        // present, 50 is added; a full pool is left alone.
        const float missing = pAntiMatter->GetMaxAntiMatter() - pAntiMatter->GetCurrentAntiMatter();
        if (missing > 0.0f)
        {
            pAntiMatter->AddAntiMatter(missing);
        }
    }
    // Capital ships buy their ability levels with experience; frigates know theirs from the start.
    if (IAbilityContainer* pAbilities = ship.GetIAbilityContainerPtr())
    {
        pAbilities->CreateAbilities(ship.GetICapitalShipPtr() == nullptr);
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
    // Buffs are told before the steps below, while the ship is still in its formation and fleet.
    if (playsDeathEffects)
    {
        CombatBuffs::OnOwnerDied(&ship, pDealer);
    }
    // A jump ends where the ship died, and its engines give out into a tumble.
    if (IHyperspace* const pHyperspace = ship.GetIHyperspacePtr())
    {
        pHyperspace->ResetState();
    }
    if (IShipPhysics* const pPhysics = ship.GetIShipPhysicsPtr())
    {
        pPhysics->StartDeathTumble();
    }
    if (IFormationMember* const pMember = ship.GetIFormationMemberPtr())
    {
        pMember->LeaveFormation();
    }
    IFleetMember::LeaveEntityFleet(&ship);
}

bool CanBuildSquads(const Entity& ship)
{
    const IBuffContainer* const pBuffs = ship.GetIBuffContainerPtr();
    // A ship without a buff container cannot be blocked, so only being dead or out of normal space
    // stops it.
    return !IDamage::IsEntityDead(&ship) && IHyperspace::IsInNormalSpace(&ship) &&
           (pBuffs == nullptr || !pBuffs->IsConstructionBlocked());
}

int GetBonusSquads(const Entity& ship)
{
    const IBuffContainer* const pBuffs = ship.GetIBuffContainerPtr();
    // floor rounds down, not toward zero: 2.7 gives 2 squads and -0.5 gives -1, where a plain cast
    // would give 0.
    return pBuffs != nullptr
               ? static_cast<int>(std::floor(pBuffs->GetFloatModifierTotal(BuffEntityModifierType::BonusMaxSquads)))
               : 0;
}

float GetExtraFightersPerSquad(const Entity& ship)
{
    const IBuffContainer* const pBuffs = ship.GetIBuffContainerPtr();
    const float buffs =
        pBuffs != nullptr ? pBuffs->GetFloatModifierTotal(BuffEntityModifierType::FightersPerSquadron) : 0.0f;
    // The total keeps its fraction, so any rounding is left to the caller.
    return buffs + CombatRules::GetResearchTotal(&ship, ResearchFloatModifierType::CarrierFightersPerSquadAdjustment);
}

} // namespace Yarv::ShipCombat

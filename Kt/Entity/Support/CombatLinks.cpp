#include "Kt/Entity/Support/CombatLinks.h"

#include "Engine/Math/Vector3.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IHyperspace.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IRigidBody.h"
#include "Kt/Entity/Interfaces/IShipPhysics.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Galaxy/GalaxyPosition.h"
#include "Kt/Research/ResearchModifierTypes.h"

namespace Yarv
{

namespace CombatBuffs
{

float GetTotal(const Entity* pEntity, Float)
{
    if (pEntity == nullptr || pEntity->GetIBuffContainerPtr() == nullptr)
    {
        return 0.0f;
    }
    return 0.0f; // Placeholder: IBuffContainer::GetFloatModifierTotal of the kind, with the buff container.
}

float GetMultiplier(const Entity* pEntity, Float modifier)
{
    return ModifierToMultiplier(GetTotal(pEntity, modifier));
}

bool Get(const Entity* pEntity, Bool)
{
    if (pEntity == nullptr || pEntity->GetIBuffContainerPtr() == nullptr)
    {
        return false;
    }
    return false; // Placeholder: IBuffContainer::GetBoolModifier of the kind, with the buff container.
}

bool IsProtectedFromDamage(const Entity* pEntity)
{
    return Get(pEntity, Bool::CannotBeDamaged) && !Get(pEntity, Bool::CancelCannotBeDamaged);
}

bool IsPhasedOut(const Entity* pEntity)
{
    return Get(pEntity, Bool::PhaseOut) && !Get(pEntity, Bool::CancelPhaseOut);
}

bool AreWeaponsDisabled(const Entity*)
{
    return false; // Placeholder: IBuffContainer::AreWeaponsDisabled, with the buff container.
}

bool IsChannelling(const Entity*)
{
    return false; // Placeholder: whether an active buff of the container channels, with the buff container.
}

bool AreAbilitiesDisabled(const Entity*)
{
    return false; // Placeholder: IBuffContainer::AreAbilitiesDisabled, with the buff container.
}

Entity* GetDamageSharingSpawner(const Entity*)
{
    return nullptr; // Placeholder: the first DamageSharing buff's first spawner, with the buff container.
}

void OnWeaponFired(Entity*, WeaponClassType::Enum, Entity*, float)
{
    // Placeholder: IBuffContainer::OnWeaponFired (buffs applied on weapon fire), with the buff container.
}

void OnDamageTaken(Entity*, Entity*, float, float, float, bool, const DamageInfo&)
{
    // Placeholder: IBuffContainer::OnDamageTaken (finish conditions, damage propagation), with the buff
    // container.
}

void OnOwnerDied(Entity*)
{
    // Placeholder: IBuffContainer::OnOwnerDied (owner-death actions), with the buff container.
}

void ApplyImpactBuff(Entity*, const EntityDefName&, Entity*, int)
{
    // Placeholder: IBuffContainer::ApplyBuff of the named buff, with the buff container.
}

} // namespace CombatBuffs

namespace CombatAbilities
{

bool HasFirstAbility(const Entity*)
{
    return false; // Placeholder: IAbilityContainer's ability in slot 0, with abilities.
}

bool FirstAbilityAccepts(const Entity*, const Entity*)
{
    return false; // Placeholder: the apply action's TargetFilter of the ability in slot 0, with abilities.
}

void LearnAbilitiesAtOnce(Entity*)
{
    // Placeholder: IAbilityContainer creates its abilities, learnt at once, with abilities.
}

} // namespace CombatAbilities

namespace CombatMoves
{

bool CanEntityMove(const Entity* pEntity)
{
    return IShipPhysics::CanEntityMove(pEntity);
}

bool IsValidMoveTarget(const Entity* pMover, const Entity* pTarget)
{
    const IMove* pMove = pMover != nullptr ? pMover->GetIMovePtr() : nullptr;
    return pMove != nullptr && pMove->IsValidMoveTarget(pTarget);
}

GalaxyPosition GetPreAutoActionReturnPosition(const Entity* pEntity)
{
    if (const IOrder* pOrder = pEntity != nullptr ? pEntity->GetIOrderPtr() : nullptr)
    {
        return pOrder->GetPreAutoActionReturnPosition();
    }
    return ISpatial::GetEntityPosition(pEntity);
}

void RecordPreAutoActionPosition(Entity* pEntity)
{
    if (IOrder* pOrder = pEntity != nullptr ? pEntity->GetIOrderPtr() : nullptr)
    {
        pOrder->RecordPreAutoActionPosition();
    }
}

bool IsInNormalSpace(const Entity* pEntity)
{
    return IHyperspace::IsInNormalSpace(pEntity);
}

Vector3 GetLinearVelocity(const Entity* pEntity)
{
    const IRigidBody* pBody = pEntity != nullptr ? pEntity->GetIRigidBodyPtr() : nullptr;
    return pBody != nullptr ? pBody->GetLinearVelocity() : Vector3(0.0f, 0.0f, 0.0f);
}

bool IsFleetFollower(const Entity*)
{
    return false; // Placeholder: IFleetMember::IsFleetFollower, with fleets.
}

float GetFleetCohesionDistance(const Entity*)
{
    return 0.0f; // Placeholder: IFleet::GetCohesionDistance of the unit's fleet, with fleets.
}

int GetCurrentOrderType(const Entity* pEntity)
{
    return IOrder::GetCurrentOrderType(pEntity);
}

Entity* GetCurrentOrderTarget(const Entity* pEntity)
{
    const IOrder* pOrder = pEntity != nullptr ? pEntity->GetIOrderPtr() : nullptr;
    const IOrder::OrderSegment* pSegment = pOrder != nullptr ? pOrder->GetCurrentOrderSegment() : nullptr;
    return pSegment != nullptr ? pSegment->m_target : nullptr;
}

bool IsOnExploreMission(const Entity*)
{
    return false; // Placeholder: the unit's mission roster membership, with the computer players.
}

void StartIdleWithVelocity(Entity* pEntity, const Vector3&)
{
    if (IShipPhysics* pPhysics = pEntity != nullptr ? pEntity->GetIShipPhysicsPtr() : nullptr)
    {
        pPhysics->SetAtRest();
    }
    // Placeholder: the rigid body takes the linear velocity, with the rigid body.
}

void MoveToTargetWithOffset(Entity* pEntity, Entity* pTarget, const Vector3& offset)
{
    if (IMove* pMove = pEntity != nullptr ? pEntity->GetIMovePtr() : nullptr)
    {
        pMove->GoToTargetWithOffset(offset, pTarget);
    }
}

void UpdateMove(Entity* pEntity)
{
    if (IMove* pMove = pEntity != nullptr ? pEntity->GetIMovePtr() : nullptr)
    {
        pMove->Update();
    }
}

bool HasMoveSegments(const Entity* pEntity)
{
    const IMove* pMove = pEntity != nullptr ? pEntity->GetIMovePtr() : nullptr;
    return pMove != nullptr && !pMove->IsSegmentListEmpty();
}

} // namespace CombatMoves

namespace CombatSquads
{

bool CanEntityHaveSquads(const Entity*)
{
    return false; // Placeholder: ISquadOwner::CanEntityHaveSquads, with squads.
}

int GetFighterCount(const Entity*)
{
    return 0; // Placeholder: the squad's fighter count, with squads.
}

Entity* GetFighter(const Entity*, int)
{
    return nullptr; // Placeholder: the squad's fighter at the index, with squads.
}

const Entity* GetFighterReference(const Entity&)
{
    return nullptr; // Placeholder: the reference fighter of the squad's fighter definition, with squads.
}

Entity* GetSquadOfFighter(const Entity*)
{
    return nullptr; // Placeholder: IFighter's squad, with fighters.
}

Entity* GetCarrier(const Entity*)
{
    return nullptr; // Placeholder: the squad's owner, with squads.
}

} // namespace CombatSquads

namespace CombatStarBases
{

float GetWeaponUpgradeLevel(const Entity*)
{
    return 0.0f; // Placeholder: IStarBase::GetUpgradePropertyValue("WeaponUpgradeLevel"), with star bases.
}

float GetWeaponDamageUpgrade(const Entity*)
{
    return 0.0f; // Placeholder: IStarBase::GetUpgradePropertyValue("WeaponDamage"), with star bases.
}

} // namespace CombatStarBases

} // namespace Yarv

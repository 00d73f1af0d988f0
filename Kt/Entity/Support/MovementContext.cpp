/*
 * Answers what movement code asks about an entity by forwarding each question to the interface
 * that holds the answer, with a neutral result (zero or false) where the entity lacks that
 * interface. A single global pointer may hold a replacement source for the bool modifiers; while
 * it is set, the jump and engine tests compose their answers from it by name instead of asking the
 * buff container. Float modifiers and imposed motion ignore that source.
 */
#include "Kt/Entity/Support/MovementContext.h"

#include "Engine/Math/Vector3.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IAntiMatterPool.h"
#include "Kt/Entity/Interfaces/IBuffContainer.h"
#include "Kt/Entity/Interfaces/ICargoShip.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IFighter.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Support/PlanetContext.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Galaxy/GalaxyBasis.h"

namespace Yarv
{

namespace MovementContext
{

namespace
{

// Null means the buff containers answer. It is shared by the whole process, so a source once set
// stays in force for every entity until null is set again.
BuffBoolModifierSource g_BuffBoolModifierSource = nullptr;

} // namespace

float GetBuffFloatModifierTotal(const Entity& entity, const wchar_t* modifierName)
{
    return PlanetContext::GetBuffFloatModifierTotal(entity, modifierName);
}

float GetBuffFloatModifierTotal(const Entity& entity, BuffEntityModifierType::Enum type)
{
    const IBuffContainer* const pBuffs = entity.GetIBuffContainerPtr();
    // An Invalid kind yields 0 here and is not passed on to the container.
    return pBuffs != nullptr && type != BuffEntityModifierType::Invalid ? pBuffs->GetFloatModifierTotal(type) : 0.0f;
}

bool GetBuffBoolModifier(const Entity& entity, const wchar_t* modifierName)
{
    if (g_BuffBoolModifierSource != nullptr)
    {
        return g_BuffBoolModifierSource(entity, modifierName);
    }
    return PlanetContext::GetBuffBoolModifier(entity, modifierName);
}

void SetBuffBoolModifierSource(BuffBoolModifierSource source)
{
    g_BuffBoolModifierSource = source;
}

namespace
{

// The test hook's modifiers, composed as the buff container composes its own.
bool IsPhasedOutByHook(const Entity& entity)
{
    // Calls the source without a null check, so callers test the pointer first, as
    // IsPhaseJumpDisabled and GetBuffMotion do.
    return g_BuffBoolModifierSource(entity, L"PhaseOut") && !g_BuffBoolModifierSource(entity, L"CancelPhaseOut");
}

bool IsDisabledByHook(const Entity& entity, const wchar_t* disablingName)
{
    // The immunity cancels only the named disabling. A phase-out is tested apart from this, so an
    // immune entity that is phased out still loses its engines.
    return g_BuffBoolModifierSource(entity, disablingName) &&
           !g_BuffBoolModifierSource(entity, L"ImmuneToNonUltimateDisable");
}

// Only a running buff imposes motion: a container without one (most of them) is not searched.
void AddBuffImposedMotion(const IBuffContainer* pBuffs, BuffMotion& motion)
{
    if (pBuffs != nullptr && pBuffs->GetBuffs().Size() != 0)
    {
        // One buff imposes both, so either both flags are set or neither.
        motion.hasImposedVelocity = pBuffs->GetPhysicsMotion(motion.imposedVelocity, motion.imposedRotationAxis);
        motion.hasImposedRotationAxis = motion.hasImposedVelocity;
    }
}

} // namespace

bool IsPhaseJumpDisabled(const Entity& entity)
{
    if (g_BuffBoolModifierSource != nullptr)
    {
        // JumpBlockerImmune lifts DisablePhaseJump alone: a phased-out entity that has it still
        // cannot jump.
        return IsPhasedOutByHook(entity) || (IsDisabledByHook(entity, L"DisablePhaseJump") &&
                                             !g_BuffBoolModifierSource(entity, L"JumpBlockerImmune"));
    }
    const IBuffContainer* const pBuffs = entity.GetIBuffContainerPtr();
    return pBuffs != nullptr && pBuffs->IsPhaseJumpDisabled();
}

BuffMotion GetBuffMotion(const Entity& entity)
{
    // Every flag starts false, so an entity with neither a container nor a replacement source
    // keeps both engines and has no motion imposed.
    BuffMotion motion;
    const IBuffContainer* const pBuffs = entity.GetNotedIBuffContainerPtr();
    if (g_BuffBoolModifierSource != nullptr)
    {
        // A phase-out stops both engines, while each disabling modifier stops its own.
        motion.areLinearEnginesDisabled =
            IsPhasedOutByHook(entity) || IsDisabledByHook(entity, L"DisableLinearEngines");
        motion.areAngularEnginesDisabled =
            IsPhasedOutByHook(entity) || IsDisabledByHook(entity, L"DisableAngularEngines");
    }
    else if (pBuffs != nullptr)
    {
        pBuffs->GetDisabledEngines(motion.areLinearEnginesDisabled, motion.areAngularEnginesDisabled);
    }
    // Runs in both cases: the source replaces the engine flags only, and a push or spin still
    // comes from the entity's real container.
    AddBuffImposedMotion(pBuffs, motion);
    return motion;
}

BuffMotion GetBuffImposedMotion(const Entity& entity)
{
    BuffMotion motion;
    AddBuffImposedMotion(entity.GetNotedIBuffContainerPtr(), motion);
    return motion;
}

bool GetBuffImposedAngularSpeed(const Entity& entity, float& angularSpeed)
{
    const IBuffContainer* const pBuffs = entity.GetIBuffContainerPtr();
    // Without a container the result is false and angularSpeed keeps the caller's value, so the
    // result must be tested before the speed is used.
    return pBuffs != nullptr && pBuffs->GetPhysicsAngularSpeed(angularSpeed);
}

bool IsDead(const Entity& entity)
{
    return IDamage::IsEntityDead(&entity);
}

bool IsCargoShip(const Entity& entity)
{
    return ICargoShip::IsEntityCargoShip(&entity);
}

Entity* GetCarrier(const Entity& entity)
{
    return IFighter::GetEntitySquadOwner(&entity);
}

bool HasPlayerSeenEnemyFleetAt(const Entity& well, int playerIndex)
{
    const IOrbitBody* const pOrbitBody = well.GetIOrbitBodyPtr();
    const PlayerOrbitBodyInfo* const pInfo =
        pOrbitBody != nullptr ? pOrbitBody->GetPlayerOrbitBodyInfo(playerIndex) : nullptr;
    // A well that is no orbit body, or that has no info for this player, counts as one where no
    // enemy was seen.
    return pInfo != nullptr && pInfo->GetLastDetectedFleetInfoOfEnemyEntities().HasAnyStrength();
}

float GetAntiMatterCapacity(const Entity& entity)
{
    // A ship without a pool jumps for free.
    const IAntiMatterPool* const pPool = entity.GetIAntiMatterPoolPtr();
    return pPool != nullptr ? pPool->GetMaxAntiMatter() : 0.0f;
}

void SpendAntiMatter(Entity& entity, float amount)
{
    // An entity without a pool spends nothing, in line with the zero capacity reported for it.
    if (IAntiMatterPool* const pPool = entity.GetIAntiMatterPoolPtr())
    {
        pPool->SpendAntiMatter(amount);
    }
}

bool IsHyperspaceForbidden()
{
    return PlanetContext::IsDeveloperToggleOn(L"Hyperspace Disabled");
}

} // namespace MovementContext

} // namespace Yarv

#pragma once

#include "Engine/Math/Vector3.h"
#include "Kt/Entity/Support/BuffEntityModifierType.h"

namespace Yarv
{

class Entity;
class GalaxyBasis;

// What ship physics, hyperspace and collision ask of the parts of an entity that other systems
// keep: its buffs, its death, a fighter's carrier, what its player saw at a gravity well and the
// developer switches. Kept in one place so that each answer is wired once, where its system lands.
namespace MovementContext
{

// The entity's buff container's float modifier total and bool modifier of the named kind.
float GetBuffFloatModifierTotal(const Entity& entity, const wchar_t* modifierName);
bool GetBuffBoolModifier(const Entity& entity, const wchar_t* modifierName);
// The float modifier total of the kind itself, for the callers that ask on every step: no name to look up.
float GetBuffFloatModifierTotal(const Entity& entity, BuffEntityModifierType::Enum type);
// The bool modifiers come from the entity's buff container; a test may put a source of its own in
// their place (null restores them).
using BuffBoolModifierSource = bool (*)(const Entity& entity, const wchar_t* modifierName);
void SetBuffBoolModifierSource(BuffBoolModifierSource source);
// What buffs switch off: phase jumps, the linear and the angular engines (a phase-out switches off
// all three, an immunity keeps them).
bool IsPhaseJumpDisabled(const Entity& entity);
// What buffs do to the entity's motion, asked of its buff container in one go by each physics
// step: the engines they switch off, and the motion they impose (a push, a pull, a spin), each
// with its flag (the value is only set when the flag is).
struct BuffMotion
{
    bool areLinearEnginesDisabled = false;
    bool areAngularEnginesDisabled = false;
    bool hasImposedVelocity = false;
    Vector3 imposedVelocity;
    bool hasImposedRotationAxis = false;
    Vector3 imposedRotationAxis;
};
BuffMotion GetBuffMotion(const Entity& entity);
// Only the motion buffs impose, with both engine flags left false: for a step that steers nothing,
// to which the engines make no difference.
BuffMotion GetBuffImposedMotion(const Entity& entity);
// The speed of an imposed spin: true with the value when a buff imposes one.
bool GetBuffImposedAngularSpeed(const Entity& entity, float& speed);

bool IsDead(const Entity& entity);
bool IsCargoShip(const Entity& entity);
// A fighter's carrier (the owner of its squad); null for any other entity.
Entity* GetCarrier(const Entity& entity);
// Whether the player's last view of the gravity well saw enemy fleet strength there.
bool HasPlayerSeenEnemyFleetAt(const Entity& well, int playerIndex);
// The capacity of the entity's antimatter pool (0 without one) and a spending from it.
float GetAntiMatterCapacity(const Entity& entity);
void SpendAntiMatter(Entity& entity, float amount);
// The developer setting that forbids hyperspace.
bool IsHyperspaceForbidden();

} // namespace MovementContext

} // namespace Yarv

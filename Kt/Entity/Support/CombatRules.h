#pragma once

#include "Kt/Entity/Support/FrigateRoleType.h"
#include "Kt/Galaxy/SimulationSwitches.h"
#include "Kt/Research/ResearchModifierTypes.h"

namespace Yarv
{

class Entity;
class Galaxy;
class IPlayer;
class RandomStream;

// The small questions every combat part asks the same way: whose player owns an entity, what its
// research adds, the game time, the simulation's random stream and the developer switches.
namespace CombatRules
{

// The player of the entity's owner index in the galaxy (the entity's own when none is given);
// null for an entity without an owner, a galaxy or such a player.
IPlayer* GetOwnerPlayer(const Entity* pEntity, const Galaxy* pGalaxy = nullptr);
// The owner player's summed research modifier; 0 without an owner player.
float GetResearchTotal(const Entity* pEntity, ResearchFloatModifierType::Enum type);
// ModifierToMultiplier of the sum; 1 without an owner player.
float GetResearchMultiplier(const Entity* pEntity, ResearchFloatModifierType::Enum type);
// The per weapon class sum (the general sum plus the class's own); 0 without an owner player.
float GetWeaponResearchTotal(const Entity* pEntity, WeaponClassType::Enum weaponClass,
                             ResearchFloatModifierType::Enum type);
// The culture level of the player at the gravity well the entity sits at: its culture balance
// over the well's lanes, never below 0; 0 away from a well.
float GetCultureLevel(const Entity* pEntity, int playerIndex);

// A frigate whose definition lists the role.
bool IsFrigateOfRole(const Entity* pEntity, FrigateRoleType::Enum role);
// The roles a frigate's definition lists, one bit each (1 << role), for a caller that asks about
// several of them; none for an entity that is not a frigate.
unsigned GetFrigateRoleBits(const Entity* pEntity);
constexpr bool HasFrigateRole(unsigned roleBits, FrigateRoleType::Enum role)
{
    return (roleBits >> role & 1U) != 0;
}
bool IsCargoShip(const Entity* pEntity);

float GetNow();
// The stream every gameplay draw comes from: saved with the game, the same on every machine.
RandomStream& GetSimulationStream();

// A developer switch of the entity's galaxy; off (and auto attack enabled) outside a galaxy.
bool IsSwitchOn(const Entity* pEntity, SimulationSwitches::Switch value);

} // namespace CombatRules

} // namespace Yarv

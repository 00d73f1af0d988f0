#pragma once

namespace Yarv
{

class Entity;

// What capital ships and frigates share in combat.
namespace ShipCombat
{

// A ship the galaxy creates for an owner, after its mesh for its level was chosen: full hull,
// shields and antimatter, its abilities and weapons made, and whether it may leave its place to
// attack.
void SetUpInGalaxy(Entity& ship);
// Regeneration runs unless the ship is phased out or its regeneration disabled, and only in
// normal space.
bool CanTakeDamage(const Entity& ship);
// Cargo ships, formations, hyperspace and physics let go of a dead ship; with death effects its
// buffs hear of the death.
void OnDeath(Entity& ship, Entity* pDealer, bool playsDeathEffects);

// A carrier ship builds squads while alive, in normal space and not blocked by its buffs.
bool CanBuildSquads(const Entity& ship);
// The whole squads its buffs add to its command points.
int GetBonusSquads(const Entity& ship);
// The fighters its buffs and its owner's research add to each squad.
float GetExtraFightersPerSquad(const Entity& ship);

} // namespace ShipCombat

} // namespace Yarv

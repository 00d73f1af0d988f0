#pragma once

#include <vector>

namespace Yarv
{

class Entity;
class EntityDefName;
class Vector3;

// The orders a computer player gives its ships, as the commands a human player would send for them,
// stamped with the computer player as their sender and executed at once inside the simulation tick.
// Every machine of a lockstep game runs the computer players itself, so the commands are not sent:
// each machine executes the same ones at the same point of the same tick. The command's own checks
// (the sender owns the ship) hold for the computer player as for anyone.
namespace AICommands
{

// Move to the target until within reach of it, as a right click on it does.
void MoveTo(int playerIndex, Entity* pShip, Entity* pTarget);
// Use the ability on the target with the position offset from it; the ship's other orders go.
void UseAbility(int playerIndex, Entity* pShip, const EntityDefName& ability, Entity* pTarget, const Vector3& offset);
// Attack the target, or bomb it when it is a planet the ship can bomb.
void Attack(int playerIndex, Entity* pShip, Entity* pTarget);
void Stop(int playerIndex, Entity* pShip);
void Retreat(int playerIndex, Entity* pShip);
// Forms one fleet of the ships, led by the best leader among them (IFleet::GetBestLeader).
void FormFleet(int playerIndex, const std::vector<Entity*>& ships);

} // namespace AICommands

} // namespace Yarv

#pragma once

#include "Kt/AI/Routine.h"

namespace Yarv
{

class Entity;
class Vector3;

// Carries out an attack order of a unit that does not fight as fighters do: keeps it within weapon
// range of its attacker's current target and turns it so that its weapons bear, straight at the
// target, tilted, or broadside as its weapon layout asks. The weapons fire in the attacker's own
// step; this routine only moves and turns. It keeps no state: every step is derived from where the
// unit and its target are.
class Routine_CapitalShip_AttackTarget : public Routine
{
public:
    explicit Routine_CapitalShip_AttackTarget(Entity* pThisEntity) : Routine(pThisEntity) {}

    void Update(float dt) override;

    // A target flying off (not a squad) is chased through a point short of it rather than to it.
    static bool IsTargetMovingAway(const Entity* pUnit, const Entity* pTarget);
    // The way the unit faces to bring its weapons to bear on the target.
    static Vector3 GetFiringDirection(const Entity* pUnit, const Entity* pTarget);

protected:
    void OnStart() override;
    void OnFinish() override;

private:
    // Plans the approach; whether the unit counts as within range.
    bool ApproachTarget(Entity* pTarget, bool isMovingAway);
};

} // namespace Yarv

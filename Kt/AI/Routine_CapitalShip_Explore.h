#pragma once

#include "Kt/AI/Routine.h"

namespace Yarv
{

class Entity;

// Carries out the explore order: sends the unit to the gravity well its player has seen least
// recently (unexplored ones first, the nearest first), leaves wells that another ship of the player
// already heads for, and takes the unit through wormholes the player may use but has not travelled.
// It ends when the unit has arrived and has nothing further to do there.
class Routine_CapitalShip_Explore : public Routine
{
public:
    explicit Routine_CapitalShip_Explore(Entity* pThisEntity) : Routine(pThisEntity) {}

    void Update(float dt) override;

    // A wormhole the unit's player may travel but has not yet.
    static bool IsUntravelledWormhole(const Entity* pUnit, const Entity* pWell);
    // The well to explore next; null when there is none (or it is the unit's own, already done).
    static Entity* ChooseExploreTarget(const Entity* pUnit);
    // Seconds since the player last saw the well: 0 while it is seen, the largest float when it
    // was never explored.
    static float GetTimeSinceLastDetected(const Entity* pWell, int playerIndex);

protected:
    void OnStart() override { ExploreNext(); }
    void OnFinish() override;

private:
    void ExploreNext();
    void MoveToExploreTarget(Entity* pWell);
};

} // namespace Yarv

#pragma once

#include "Kt/Entity/Interfaces/ICollidable.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"

namespace Yarv
{

class Entity;
class Galaxy;

// Moves ships by their physics and keeps the ships at an orbit body from passing through one
// another and through the body's other solid members. It keeps no state: every step walks the
// galaxy's type lists, and collision tests run only among the members of one collision bubble of
// one orbit body, never across bodies; resting members are never tested against each other. Its
// list of bubbles is only room kept for the next body: every body's pass makes it anew.
//
// The physics of one ship and the tests between two collidables are the entity parts'; this system
// fixes which entities are moved and tested, in which order, and which pairs. Tests replace the
// two per-pair questions to watch the pairs.
class DynamicsSystem
{
public:
    DynamicsSystem() = default;
    DynamicsSystem(const DynamicsSystem&) = delete;
    DynamicsSystem& operator=(const DynamicsSystem&) = delete;
    virtual ~DynamicsSystem() = default;

    // Capital ships, frigates, star bases and space mines, in that order.
    void UpdateShipPhysics(Galaxy& galaxy, float dt);
    // Planets, then stars: every bubble's pairs; on long-period ticks the settle pass as well.
    void UpdateCollisions(Galaxy& galaxy, bool isLongPeriodTick);
    // Fighters, then entry vehicles.
    void UpdateFighterPhysics(Galaxy& galaxy, float dt);

    // One orbit body's collision pass.
    void UpdateOrbitBodyCollisions(Entity& body, bool isLongPeriodTick);

protected:
    virtual bool IsMoving(const Entity& entity) const;
    // Asked only for the pairs whose spheres meet (the rest cannot collide), with both boxes made.
    // The measure is the pair's, as ICollidable::MeasurePair takes it. True when it has moved either
    // of the two (most pairs that come this near do not collide, and move nothing).
    virtual bool ResolvePair(Entity& a, Entity& b, const ICollidable::PairMeasure& measure);

private:
    IOrbitBody::CollisionBubbleList m_Bubbles;
};

} // namespace Yarv

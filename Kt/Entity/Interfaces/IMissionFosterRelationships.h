#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The foster-relationships part of a mission: how it judges a ship's route to its target.
class IMissionFosterRelationships : public EntityInterface
{
public:
    explicit IMissionFosterRelationships(Entity* pOwner) : EntityInterface(pOwner) {}

    // Some gravity well of the ship's route to the target is dangerous; the route avoids enemy
    // planets when asked to.
    virtual bool IsRouteDangerous(const Entity* pShip, bool avoidEnemyPlanets) const = 0;
    // One of the two routes, with or without enemy planets, is safe.
    virtual bool HasSafeRoute(const Entity* pShip) const = 0;

protected:
    ~IMissionFosterRelationships() = default;
};

} // namespace Yarv

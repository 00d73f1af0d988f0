#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

class Vector3;

// The ship builder part of an entity (a planet, a star). What the order commands ask of it is
// declared here; building and launching come with the ship builder behaviour.
class IShipBuilder : public EntityInterface
{
public:
    explicit IShipBuilder(Entity* pOwner) : EntityInterface(pOwner) {}

    // Where the player's ships launched here go; a none target clears it.
    void SetRallyTarget(int playerIndex, Entity* pTarget)
    {
        // Placeholder: the builder's rally point per player, with the ship builder.
    }
    void SetRallyTargetWithOffset(int playerIndex, Entity* pTarget, const Vector3& offset)
    {
        // Placeholder: the builder's rally point per player, with the ship builder.
    }
};

} // namespace Yarv

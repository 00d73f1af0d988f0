#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

class GalaxyBasis;
class GalaxyPosition;

// Where an entity is: its basis (position and orientation) and the radius of the sphere it takes
// up. The entity type answers from what it keeps; an entity that keeps nothing sits at the origin
// with no size.
class ISpatial : public EntityInterface
{
public:
    explicit ISpatial(Entity* pOwner) : EntityInterface(pOwner) {}

    virtual const GalaxyBasis& GetSpatialBasis() const;
    virtual float GetSpatialRadius() const { return 0.0f; }
    const GalaxyPosition& GetSpatialPosition() const;

    // Centre to centre, or edge to edge with both radii subtracted; 0 for the same entity and for
    // an entity without a place.
    static float GetDistance(const Entity* pA, const Entity* pB, bool isEdgeToEdge = false);

protected:
    virtual ~ISpatial() = default;
};

} // namespace Yarv

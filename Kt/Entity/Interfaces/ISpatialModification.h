#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

class GalaxyBasis;

// Write access to where an entity is: the basis that its ISpatial answers. Orbiting, ship physics,
// the rigid body, placement and the galaxy generator move entities only through it. Every entity
// type with this part keeps the basis as its own member.
class ISpatialModification : public EntityInterface
{
public:
    explicit ISpatialModification(Entity* pOwner) : EntityInterface(pOwner) {}

    virtual GalaxyBasis& GetBasis() = 0;
    void SetSpatialBasis(const GalaxyBasis& basis);

protected:
    virtual ~ISpatialModification() = default;
};

} // namespace Yarv

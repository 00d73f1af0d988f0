#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

class GalaxyBasis;

// How the galaxy generator and movement place an entity: the type stores the basis its ISpatial
// answers. The base stores nothing.
class ISpatialModification : public EntityInterface
{
public:
    explicit ISpatialModification(Entity* pOwner) : EntityInterface(pOwner) {}

    virtual void SetSpatialBasis(const GalaxyBasis& basis) {}

protected:
    virtual ~ISpatialModification() = default;
};

} // namespace Yarv

#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// What builds ships for a ship builder: a planet's factory module, or a star base.
class IShipBuilderFactory : public EntityInterface
{
public:
    explicit IShipBuilderFactory(Entity* pOwner) : EntityInterface(pOwner) {}

    // Multiplies the build time of every request this factory works on.
    virtual float GetBuildTimeScalar() const { return 1.0f; }
    // Whether it serves only the owner of its builder's entity (a planet's modules do).
    virtual bool RequiresBuilderOwnership() const { return true; }
};

} // namespace Yarv

#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The release hook: the galaxy calls it when it removes a released entity, after the entity has
// left every galaxy-wide system. An entity that owns others (a planet its modules, a ship its
// weapons) releases them here, so that they go in the same flush.
class IRelease : public EntityInterface
{
public:
    explicit IRelease(Entity* pOwner) : EntityInterface(pOwner) {}

    virtual void OnRelease() = 0;

protected:
    virtual ~IRelease() = default;
};

} // namespace Yarv

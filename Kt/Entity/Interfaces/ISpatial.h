#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The spatial part of an entity. For now it knows only its owner; its state and operations come
// with the spatial behaviour.
class ISpatial : public EntityInterface
{
public:
    explicit ISpatial(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv

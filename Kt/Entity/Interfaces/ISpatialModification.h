#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The spatial modification part of an entity. For now it knows only its owner; its state and operations come
// with the spatial modification behaviour.
class ISpatialModification : public EntityInterface
{
public:
    explicit ISpatialModification(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv

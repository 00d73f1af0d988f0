#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The mesh part of an entity. For now it knows only its owner; its state and operations come
// with the mesh behaviour.
class IMesh : public EntityInterface
{
public:
    explicit IMesh(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv

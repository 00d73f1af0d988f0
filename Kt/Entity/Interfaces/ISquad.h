#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The squad part of an entity. For now it knows only its owner; its state and operations come
// with the squad behaviour.
class ISquad : public EntityInterface
{
public:
    explicit ISquad(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv

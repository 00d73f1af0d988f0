#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The mission build mines part of an entity. For now it knows only its owner; its state and operations come
// with the mission build mines behaviour.
class IMissionBuildMines : public EntityInterface
{
public:
    explicit IMissionBuildMines(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv

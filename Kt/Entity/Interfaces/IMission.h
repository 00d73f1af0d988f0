#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The mission part of an entity. For now it knows only its owner; its state and operations come
// with the mission behaviour.
class IMission : public EntityInterface
{
public:
    explicit IMission(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv

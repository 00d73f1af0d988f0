#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The frigate part of an entity. For now it knows only its owner; its state and operations come
// with the frigate behaviour.
class IFrigate : public EntityInterface
{
public:
    explicit IFrigate(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv

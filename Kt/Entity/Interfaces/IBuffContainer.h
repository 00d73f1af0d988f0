#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The buff container part of an entity. For now it knows only its owner; its state and operations come
// with the buff container behaviour.
class IBuffContainer : public EntityInterface
{
public:
    explicit IBuffContainer(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv

#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The debris part of an entity. For now it knows only its owner; its state and operations come
// with the debris behaviour.
class IDebris : public EntityInterface
{
public:
    explicit IDebris(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv

#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The name part of an entity. For now it knows only its owner; its state and operations come
// with the name behaviour.
class IName : public EntityInterface
{
public:
    explicit IName(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv

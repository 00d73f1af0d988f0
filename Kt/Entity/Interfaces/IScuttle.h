#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The scuttle part of an entity. For now it knows only its owner; its state and operations come
// with the scuttle behaviour.
class IScuttle : public EntityInterface
{
public:
    explicit IScuttle(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv

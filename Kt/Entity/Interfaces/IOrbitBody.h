#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The orbit body part of an entity. For now it knows only its owner; its state and operations come
// with the orbit body behaviour.
class IOrbitBody : public EntityInterface
{
public:
    explicit IOrbitBody(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv

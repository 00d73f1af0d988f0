#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The formation part of an entity. For now it knows only its owner; its state and operations come
// with the formation behaviour.
class IFormation : public EntityInterface
{
public:
    explicit IFormation(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv

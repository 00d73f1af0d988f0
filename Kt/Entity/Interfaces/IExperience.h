#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The experience part of an entity. For now it knows only its owner; its state and operations come
// with the experience behaviour.
class IExperience : public EntityInterface
{
public:
    explicit IExperience(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv

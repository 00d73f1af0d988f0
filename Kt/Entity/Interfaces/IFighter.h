#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The fighter part of an entity. For now it knows only its owner; its state and operations come
// with the fighter behaviour.
class IFighter : public EntityInterface
{
public:
    explicit IFighter(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv

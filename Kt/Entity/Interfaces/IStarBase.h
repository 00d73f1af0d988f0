#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The star base part of an entity. For now it knows only its owner; its state and operations come
// with the star base behaviour.
class IStarBase : public EntityInterface
{
public:
    explicit IStarBase(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv

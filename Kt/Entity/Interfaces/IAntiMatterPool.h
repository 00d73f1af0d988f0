#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The anti matter pool part of an entity. For now it knows only its owner; its state and operations come
// with the anti matter pool behaviour.
class IAntiMatterPool : public EntityInterface
{
public:
    explicit IAntiMatterPool(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv

#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The hyperspace part of an entity. For now it knows only its owner; its state and operations come
// with the hyperspace behaviour.
class IHyperspace : public EntityInterface
{
public:
    explicit IHyperspace(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv

#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The trade port part of an entity. For now it knows only its owner; its state and operations come
// with the trade port behaviour.
class ITradePort : public EntityInterface
{
public:
    explicit ITradePort(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv

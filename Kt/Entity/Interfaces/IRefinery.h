#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The refinery part of an entity. For now it knows only its owner; its state and operations come
// with the refinery behaviour.
class IRefinery : public EntityInterface
{
public:
    explicit IRefinery(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv

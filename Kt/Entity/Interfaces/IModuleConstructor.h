#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The module constructor part of an entity. For now it knows only its owner; its state and operations come
// with the module constructor behaviour.
class IModuleConstructor : public EntityInterface
{
public:
    explicit IModuleConstructor(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv

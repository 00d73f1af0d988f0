#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The user interface part of an entity. For now it knows only its owner; its state and operations come
// with the user interface behaviour.
class IUserInterface : public EntityInterface
{
public:
    explicit IUserInterface(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv

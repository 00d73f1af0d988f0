#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The HUD part of an entity. For now it knows only its owner; its state and operations come
// with the HUD behaviour.
class IHUD : public EntityInterface
{
public:
    explicit IHUD(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv

#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The culture repel part of an entity. For now it knows only its owner; its state and operations come
// with the culture repel behaviour.
class ICultureRepel : public EntityInterface
{
public:
    explicit ICultureRepel(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv

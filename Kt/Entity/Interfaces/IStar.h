#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The star part of an entity. For now it knows only its owner; its state and operations come
// with the star behaviour.
class IStar : public EntityInterface
{
public:
    explicit IStar(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv

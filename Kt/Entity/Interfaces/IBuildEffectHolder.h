#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The build effect holder part of an entity. For now it knows only its owner; its state and operations come
// with the build effect holder behaviour.
class IBuildEffectHolder : public EntityInterface
{
public:
    explicit IBuildEffectHolder(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv

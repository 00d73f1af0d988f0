#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The build over time part of an entity. For now it knows only its owner; its state and operations come
// with the build over time behaviour.
class IBuildOverTime : public EntityInterface
{
public:
    explicit IBuildOverTime(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv

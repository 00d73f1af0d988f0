#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The mission foster relationships part of an entity. For now it knows only its owner; its state and operations come
// with the mission foster relationships behaviour.
class IMissionFosterRelationships : public EntityInterface
{
public:
    explicit IMissionFosterRelationships(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv

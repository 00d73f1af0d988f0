#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The squad owner part of an entity. For now it knows only its owner; its state and operations come
// with the squad owner behaviour.
class ISquadOwner : public EntityInterface
{
public:
    explicit ISquadOwner(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv

#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The stats part of an entity. For now it knows only its owner; its state and operations come
// with the stats behaviour.
class IStats : public EntityInterface
{
public:
    explicit IStats(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv

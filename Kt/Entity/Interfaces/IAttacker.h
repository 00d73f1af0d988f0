#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The attacker part of an entity. For now it knows only its owner; its state and operations come
// with the attacker behaviour.
class IAttacker : public EntityInterface
{
public:
    explicit IAttacker(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv

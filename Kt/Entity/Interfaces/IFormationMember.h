#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The formation member part of an entity. For now it knows only its owner; its state and operations come
// with the formation member behaviour.
class IFormationMember : public EntityInterface
{
public:
    explicit IFormationMember(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv

#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The empire window node part of an entity. For now it knows only its owner; its state and operations come
// with the empire window node behaviour.
class IEmpireWindowNode : public EntityInterface
{
public:
    explicit IEmpireWindowNode(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv

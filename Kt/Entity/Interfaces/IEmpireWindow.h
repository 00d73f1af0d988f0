#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The empire window part of an entity. For now it knows only its owner; its state and operations come
// with the empire window behaviour.
class IEmpireWindow : public EntityInterface
{
public:
    explicit IEmpireWindow(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv

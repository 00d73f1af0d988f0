#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The quest part of an entity. For now it knows only its owner; its state and operations come
// with the quest behaviour.
class IQuest : public EntityInterface
{
public:
    explicit IQuest(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv

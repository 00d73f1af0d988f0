#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The mission raid part of an entity. For now it knows only its owner; its state and operations come
// with the mission raid behaviour.
class IMissionRaid : public EntityInterface
{
public:
    explicit IMissionRaid(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv

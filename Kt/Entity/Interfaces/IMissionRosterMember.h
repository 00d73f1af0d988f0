#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The mission roster member part of an entity. For now it knows only its owner; its state and operations come
// with the mission roster member behaviour.
class IMissionRosterMember : public EntityInterface
{
public:
    explicit IMissionRosterMember(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv

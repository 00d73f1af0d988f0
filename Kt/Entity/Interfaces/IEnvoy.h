#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The envoy part of an entity. For now it knows only its owner; its state and operations come
// with the envoy behaviour.
class IEnvoy : public EntityInterface
{
public:
    explicit IEnvoy(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv

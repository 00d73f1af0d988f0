#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The star base upgrade part of an entity. For now it knows only its owner; its state and operations come
// with the star base upgrade behaviour.
class IStarBaseUpgrade : public EntityInterface
{
public:
    explicit IStarBaseUpgrade(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv

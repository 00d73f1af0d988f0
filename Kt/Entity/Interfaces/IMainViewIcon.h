#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The main view icon part of an entity. For now it knows only its owner; its state and operations come
// with the main view icon behaviour.
class IMainViewIcon : public EntityInterface
{
public:
    explicit IMainViewIcon(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv

#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The research subject part of an entity. For now it knows only its owner; its state and operations come
// with the research subject behaviour.
class IResearchSubject : public EntityInterface
{
public:
    explicit IResearchSubject(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv

#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The hook through which experience is granted to an entity that gains it (a capital ship).
class IExperience : public EntityInterface
{
public:
    explicit IExperience(Entity* pOwner) : EntityInterface(pOwner) {}
    virtual ~IExperience() = default;

    virtual void AddExperience(float amount) = 0;
};

} // namespace Yarv

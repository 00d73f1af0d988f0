#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// An entity that gains experience from kills near it (capital ships).
class IExperience : public EntityInterface
{
public:
    explicit IExperience(Entity* pOwner) : EntityInterface(pOwner) {}

    // The entity type passes the amount to what it levels with.
    virtual void AddExperience(float amount) = 0;

protected:
    virtual ~IExperience() = default;
};

} // namespace Yarv

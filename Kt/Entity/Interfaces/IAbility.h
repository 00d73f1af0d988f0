#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The ability part of an ability entity. What the order code asks of it is declared here; the
// abilities' behaviour comes with the abilities.
class IAbility : public EntityInterface
{
public:
    explicit IAbility(Entity* pOwner) : EntityInterface(pOwner) {}

    // Placeholder: the answers of the ability's definition and its target, with abilities.
    bool NeedsSingleTarget() const { return false; }
    bool NeedsPositionTarget() const { return false; }
    bool NeedsToFaceTarget() const { return true; }
    bool CanTargetEntity(const Entity* pTarget, bool showMessage, bool isStrict, bool isAutoCastTarget,
                         bool isAutomaticOrder) const
    {
        return false;
    }
    void SetTarget(Entity* pTarget) {}
    void ClearTarget() {}
};

} // namespace Yarv

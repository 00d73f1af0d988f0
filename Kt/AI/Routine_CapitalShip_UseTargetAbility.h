#pragma once

#include "Kt/AI/Routine.h"

#include <cstdint>

namespace Yarv
{

class Entity;
class IAbility;

// Carries out a use-ability order: finds the ability the order names, brings the unit into the
// ability's range of its target entity or position, turns it when the ability must face its
// target, uses the ability once and then waits while the unit channels it.
class Routine_CapitalShip_UseTargetAbility : public Routine
{
public:
    explicit Routine_CapitalShip_UseTargetAbility(Entity* pThisEntity) : Routine(pThisEntity) {}

    void Update(float dt) override;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    uint32_t GetCheckSum() const override;

    bool HasUsedAbility() const { return m_UsedAbility; }

    // Facing within ten degrees; an entity always faces itself.
    static bool IsFacing(const Entity* pUnit, const Entity* pTarget);

protected:
    void OnStart() override;
    void OnFinish() override;

private:
    void UseOrderAbility(bool isStart);
    void UseSingleTargetAbility(IAbility& ability, bool isStart);
    void UsePositionAbility(IAbility& ability, bool isStart);
    void UseAbility(IAbility& ability);
    void MoveToUseAbility(IAbility& ability);

    bool m_UsedAbility = false;
};

} // namespace Yarv

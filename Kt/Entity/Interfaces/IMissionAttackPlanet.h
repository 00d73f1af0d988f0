#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

#include <cstdint>
#include <string>

namespace Yarv
{

class Archive;
class CheckSum;

// The attack-planet part of a mission: which kind of attack the attack planner asked for, whether
// the roster is complete, and what kinds of frigate the mission still wants (which lets it take
// such a frigate from another attack that does not).
class IMissionAttackPlanet : public EntityInterface
{
public:
    explicit IMissionAttackPlanet(Entity* pOwner) : EntityInterface(pOwner) {}

    int GetAttackType() const { return m_AttackType; }
    void SetAttackType(int attackType) { m_AttackType = attackType; }
    bool IsAttackRosterComplete() const { return m_IsRosterComplete; }
    // Set at creation and not saved: the mission skips its target validity test.
    bool GetSkipTargetValidity() const { return m_SkipTargetValidity; }
    void SetSkipTargetValidity(bool isSkipped) { m_SkipTargetValidity = isSkipped; }

    // The names of the mission's state and of why its assembly last counted as done, for the
    // developer overlay.
    virtual const wchar_t* GetStateName() const = 0;
    virtual const wchar_t* GetAssemblyReasonName() const = 0;
    // For the developer overlay: one line per armour type weighing the roster against the enemy the
    // owner last saw at the target, both ways.
    virtual std::wstring GetArmorDebugText() const = 0;
    // The target exists and the owner regards it as an enemy's.
    virtual bool IsTargetHostile() const = 0;
    // Still gathering its fleet at the staging wells.
    virtual bool IsAssemblingForLaunch() const = 0;
    // Its assembled fleet sets out for the target.
    virtual bool IsLaunching() const = 0;
    // Launching or attacking.
    virtual bool IsUnderWay() const = 0;
    virtual bool WantsBombers() const = 0;
    virtual bool WantsScout() const = 0;
    virtual bool WantsAntiModule() const = 0;
    virtual bool WantsAntiMine() const = 0;

    // "m_attackType", then "isRosterComplete".
    void LoadAttackPlanet(Archive& archive);
    void SaveAttackPlanet(Archive& archive) const;
    CheckSum GetAttackPlanetCheckSum() const;

protected:
    ~IMissionAttackPlanet() = default;

    bool m_IsRosterComplete = false;

private:
    int32_t m_AttackType = -1;
    bool m_SkipTargetValidity = false;
};

} // namespace Yarv

#pragma once

#include "Engine/Archive/CheckSum.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/Math/Vector3.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"
#include "Kt/Entity/Interfaces/IBuffDef.h"

namespace Yarv
{

class Archive;

// The run-time state of one buff: who holds it and who caused it, its level, when it starts, what
// its owner went through since, and which of its actions have run. Its owner's buff container
// starts it, updates it, asks whether it has finished and ends it.
class IBuff : public EntityInterface
{
public:
    IBuff(Entity* pOwner, const IBuffDef& def);

    // Spawners and targets are entities that can hold buffs, or cannon shells.
    static bool CanEntityBeAttached(const Entity* pEntity);

    void Start(Entity* owner, Entity* firstSpawner, Entity* firstSpawnerPlayerOwner, Entity* lastSpawner,
               Entity* target, int level, float range, float startDelay);
    bool IsStarted() const;
    // One update per tick at most; isFirstUpdate tells the caller that the buff has just started.
    void Update(float elapsed, bool& isFirstUpdate);
    bool IsFinished() const;

    void DoInstantActions(InstantActionTriggerType::Enum trigger);
    void DoInstantActionsWithTarget(InstantActionTriggerType::Enum trigger, Entity* target,
                                    WeaponClassType::Enum weaponClass, float impactDelay,
                                    const BuffInstantActionParams* pEventValues = nullptr);
    // Performs one action of the definition for the buff's owner and spawners; the caller gives the
    // event's values.
    void PerformAction(const BuffInstantAction& action, Entity* target, const BuffInstantActionParams* pEventValues);

    void OnAbilityUsed();
    void OnDamageTaken(Entity* damageDealer, float hullDamage, float shieldDamage, float totalDamage,
                       bool canDamagePropagate, DamageType::Enum hitDamageType, const DamageInfo* damageInfo);
    void OnWeaponFired(WeaponClassType::Enum weaponClass, Entity* target, float impactDelay);
    void OnEnterHyperspace() { m_HasEnteredHyperspace = true; }
    void OnExitHyperspace();
    void OnOwnerDetached(Entity* pEntity);
    void OnEntityReleased(Entity* pEntity);
    void KeepEffectsAlive();
    void StopEffects();

    const IBuffDef& GetDefinition() const { return m_Def; }
    Entity* GetOwner() const { return m_pOwner; }
    Entity* GetFirstSpawner() const { return m_pFirstSpawner; }
    Entity* GetFirstSpawnerPlayerOwner() const { return m_pFirstSpawnerPlayerOwner; }
    Entity* GetLastSpawner() const { return m_pLastSpawner; }
    Entity* GetTarget() const { return m_pTarget; }
    Entity* GetPlayerOwnerOnSpawn() const { return m_pPlayerOwnerOnSpawn; }
    int GetLevel() const { return m_Level; }
    float GetRange() const { return m_Range; }
    float GetStartTime() const { return m_StartTime; }
    float GetTimeSinceStart() const;
    bool HasEnteredHyperspace() const { return m_HasEnteredHyperspace; }
    bool HasExitedHyperspace() const { return m_HasExitedHyperspace; }
    bool HasUsedAbility() const { return m_HasUsedAbility; }
    float GetHullDamageTaken() const { return m_HullDamageTaken; }
    float GetShieldDamageTaken() const { return m_ShieldDamageTaken; }
    int GetFightersKilled() const { return m_FightersKilled; }
    void AddFighterKilled() { ++m_FightersKilled; }
    float GetDamageRecorded() const { return m_DamageRecorded; }
    void RecordDamage(float amount) { m_DamageRecorded += amount; }
    bool DidInstantAction(int index) const { return m_DidInstantAction[index]; }
    int GetPeriodicActionCount(int index) const { return m_PeriodicActionCount[index]; }

    bool HasPhysicsValues() const { return m_HasPhysicsValues; }
    const Vector3& GetPhysicsRotationAxis() const { return m_PhysicsRotationAxis; }
    const Vector3& GetPhysicsVelocity() const { return m_PhysicsVelocity; }
    float GetPhysicsAngularSpeed() const { return m_PhysicsAngularSpeed; }
    void SetRandomMotion(const Vector3& rotationAxis, const Vector3& velocity, float angularSpeed);
    void SetPhysicsVelocity(const Vector3& velocity);

    // Modifier and info queries answer 0 or false until the buff has started.
    bool HasBoolModifier(BuffEntityBoolModifierType::Enum type) const;
    float GetFloatModifier(BuffEntityModifierType::Enum type) const;
    bool HasFloatModifierOfType(BuffEntityModifierType::Enum type) const { return m_Def.HasFloatModifierOfType(type); }
    bool IsConstructingModule() const { return m_Def.IsConstructingModule(); }
    float GetInstantActionInfoValue(int infoKind) const;
    float GetOverTimeActionInfoValue(int infoKind) const;

    void Load(Archive& archive);
    void Save(Archive& archive) const;
    CheckSum GetCheckSum() const;

protected:
    virtual ~IBuff();

private:
    void Reset();
    void Fields(ArchiveFields& fields);

    const IBuffDef& m_Def;
    int m_FightersKilled = 0;
    float m_DamageRecorded = 0.0f;
    bool m_HasPhysicsValues = false;
    Vector3 m_PhysicsRotationAxis;
    Vector3 m_PhysicsVelocity;
    float m_PhysicsAngularSpeed = 0.0f;
    Entity* m_pFirstSpawner = nullptr;
    Entity* m_pFirstSpawnerPlayerOwner = nullptr;
    Entity* m_pLastSpawner = nullptr;
    Entity* m_pOwner = nullptr;
    Entity* m_pPlayerOwnerOnSpawn = nullptr;
    Entity* m_pTarget = nullptr;
    int m_Level = -1;
    float m_Range = 0.0f;
    float m_StartTime = 0.0f;
    bool m_StartedThisFrame = false;
    int m_LastUpdateTick = -1;
    bool m_HasEnteredHyperspace = false;
    bool m_HasExitedHyperspace = false;
    bool m_HasUsedAbility = false;
    float m_HullDamageTaken = 0.0f;
    float m_ShieldDamageTaken = 0.0f;
    FixedArray<bool, IBuffDef::MAX_INSTANT_ACTIONS> m_DidInstantAction;
    FixedArray<int, IBuffDef::MAX_PERIODIC_ACTIONS> m_PeriodicActionCount;
};

} // namespace Yarv

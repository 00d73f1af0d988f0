#pragma once

#include <atomic>

#include "Engine/Archive/CheckSum.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/List.h"
#include "Engine/DataStructures/ListNodeFactory_Pool.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"
#include "Kt/Entity/Support/BuffEntityModifierType.h"
#include "Kt/Entity/Support/DamageType.h"
#include "Kt/Entity/Support/WeaponClassType.h"

namespace Yarv
{

class Archive;
class DamageInfo;
class EntityDefName;
class File;
class IBuff;
class IBuffDef;
class Vector3;
struct GalaxyEntityListTag;
using EntityList = List<Entity*, ListNodeFactory_Pool<Entity*, 500000, GalaxyEntityListTag, 1>>;

// The buffs attached to an entity: it decides whether a newly applied buff is taken and which
// older one it replaces, keeps the sums of the modifiers of its running buffs, answers what those
// modifiers make of its owner, and passes the owner's events on to its buffs.
class IBuffContainer : public EntityInterface
{
public:
    explicit IBuffContainer(Entity* pOwner);

    void ApplyBuff(const EntityDefName& buffType, Entity* firstSpawner, Entity* firstSpawnerPlayerOwner,
                   Entity* lastSpawner, Entity* target, int level, float range, float startDelay);
    // Finishes the first buff of the type.
    void RemoveBuffOfType(const EntityDefName& buffType);
    // Finishes every buff of the type.
    void RemoveAllBuffsOfType(const EntityDefName& buffType);
    bool DoesBuffExist(const EntityDefName& buffType) const;
    Entity* GetBuffOfTypeFromPlayer(const EntityDefName& buffType, const Entity* player) const;
    Entity* GetConstructingBuff() const;
    Entity* GetBuffWithFloatModifier(BuffEntityModifierType::Enum type) const;

    // Inline: target search asks it of every candidate in reach, and the combat rules of every shot.
    // The kind is checked once; the pair's two halves need no check of their own.
    float GetFloatModifierTotal(BuffEntityModifierType::Enum type) const
    {
        const float* const pPair = m_FloatModifiers[type].Begin();
        return pPair[0] + pPair[1];
    }
    float GetFloatModifierMultiplier(BuffEntityModifierType::Enum type) const;
    // False while no buff container anywhere has a chance to be not optimally targetted other than
    // zero: every such total is then zero, and target search need not read it of each candidate.
    static bool MayAnyBeNotOptimallyTargetted()
    {
        return s_NotOptimallyTargettedCount.load(std::memory_order_relaxed) != 0;
    }
    // The sums of the non-negative and of the negative contributions.
    float GetFloatModifierPositive(BuffEntityModifierType::Enum type) const { return m_FloatModifiers[type][0]; }
    float GetFloatModifierNegative(BuffEntityModifierType::Enum type) const { return m_FloatModifiers[type][1]; }
    // The disabling kinds are read only through the tests below.
    bool GetBoolModifier(BuffEntityBoolModifierType::Enum type) const;
    float GetFloatModifierFromPlayer(BuffEntityModifierType::Enum type, const Entity* player, bool isAveraged) const;
    bool GetBoolModifierFromPlayer(const Entity* player, BuffEntityBoolModifierType::Enum type) const;

    bool IsPhasedOut() const;
    bool CannotBeDamaged() const;
    bool IsImmuneToNonUltimateDisable() const;
    bool AreAbilitiesDisabled() const;
    bool AreWeaponsDisabled() const;
    bool IsConstructionBlocked() const;
    bool IsModuleFunctionalityDisabled() const;
    bool IsPhaseJumpDisabled() const;
    // Whether the linear and the angular engines are disabled, both at once: a physics step asks both.
    void GetDisabledEngines(bool& areLinearEnginesDisabled, bool& areAngularEnginesDisabled) const;
    bool IsRegenerationDisabled() const;
    // Any entity; false for one without a container.
    static bool IsEntityPhasedOut(const Entity* pEntity);
    static bool IsEntityRegenerationDisabled(const Entity* pEntity);
    static float GetEntityFloatModifierMultiplier(const Entity* pEntity, BuffEntityModifierType::Enum type);

    float GetInstantActionInfoValue(int infoKind) const;
    float GetOverTimeActionInfoValue(int infoKind) const;
    bool GetPhysicsAngularSpeed(float& angularSpeed) const;
    // The velocity and the rotation axis that the first buff with physics values imposes, read
    // from one search: false, with both left as they were, without such a buff.
    bool GetPhysicsMotion(Vector3& velocity, Vector3& rotationAxis) const;

    bool HasChannellingBuff() const;
    bool HasInterruptableBuff() const;
    void InterruptChannelling();
    void Interrupt(bool isUltimate);

    void OnAbilityUsed();
    void OnDamageTaken(Entity* damageDealer, float hullDamage, float shieldDamage, float totalDamage,
                       bool canDamagePropagate, DamageType::Enum hitDamageType, const DamageInfo* damageInfo);
    void OnEnterHyperspace();
    void OnExitHyperspace();
    void OnWeaponFired(Entity* target, WeaponClassType::Enum weaponClass, float travelTime);
    void OnOwnerDeath(Entity* killer);

    void Update(float elapsed);
    void KeepEffectsAlive();
    void StopEffects();
    void MergeAddedBuffs();
    bool HasAddedBuffs() const { return m_AddedBuffs.Size() > 0; }
    void RecomputeModifiers();
    // quiet: the buffs only lose their owner; otherwise they run their finish actions.
    void RemoveAllBuffs(bool isQuiet);

    void OnBuffReleased(Entity* pBuff);
    // After a load: the lists keep each buff that names this container as its owner, once; the
    // answer is the number of entries dropped that named no buff at all.
    int RepairBuffLinks();
    // Whether the entity is a container that lists the buff.
    static bool IsBuffListedBy(const Entity* pBuff, const Entity* pContainer);
    void OnEntityReleased(Entity* pEntity);

    void AddProxyHyperspaceDetectorPlayer(Entity* player);
    void ClearProxyHyperspaceDetectorPlayers();

    const EntityList& GetBuffs() const { return m_Buffs; }
    const EntityList& GetWeaponPassiveBuffs() const { return m_WeaponPassiveBuffs; }
    const EntityList& GetProxySensorPlayers() const { return m_ProxySensorPlayers; }
    const EntityList& GetProxyHyperspaceDetectorPlayers() const { return m_ProxyHyperspaceDetectorPlayers; }

    void Load(Archive& archive);
    void Save(Archive& archive) const;
    CheckSum GetCheckSum() const;
    void PrintCheckSum(File& file) const;

protected:
    virtual ~IBuffContainer();

private:
    // The proxy sensor's player sees the well of this container's owner at once.
    void MarkOwnerWellDetected(const Entity* pPlayer) const;
    const IBuff* FindBuffWithPhysicsValues() const;
    CheckSum GetFloatModifiersCheckSum() const;
    CheckSum GetBoolModifiersCheckSum() const;
    bool HasStartedBuff(bool IBuffDef::*flag) const;
    void FinishStartedBuffs(bool IBuffDef::*flag);
    // Ends one buff: its finish actions, its effects, its release.
    void FinishBuff(Entity* pBuff);
    void OnBuffStarted(Entity* pBuff);
    void OnBuffStopped(Entity* pBuff, bool isQuiet);
    void RunStartOrStopEffects(Entity* pBuff, bool isStart, bool isQuiet);

    EntityList m_Buffs;
    EntityList m_AddedBuffs;
    EntityList m_WeaponPassiveBuffs;
    EntityList m_ProxySensorPlayers;
    EntityList m_ProxyHyperspaceDetectorPlayers;
    FixedArray<FixedArray<float, 2>, BuffEntityModifierType::Count> m_FloatModifiers;
    FixedArray<bool, BuffEntityBoolModifierType::Count> m_BoolModifiers;
    bool m_CachedPlayerOrbitBodyInfoState = false;
    // Whether this container's ChanceToBeNotOptimallyTargetted pair is other than (0, 0) (a NaN
    // counts), and so counted in s_NotOptimallyTargettedCount. Only the constructor and
    // RecomputeModifiers write the pairs.
    bool m_IsNotOptimallyTargetted = false;
    // The live containers whose pair is other than (0, 0), in every galaxy of the process.
    static inline std::atomic<int> s_NotOptimallyTargettedCount{0};
};

} // namespace Yarv

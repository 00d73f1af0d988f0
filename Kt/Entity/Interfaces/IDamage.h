#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/String/FixedString.h"
#include "Engine/Time/Timer.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"
#include "Kt/Entity/Support/ArmorType.h"
#include "Kt/Entity/Support/DamageInfo.h"

namespace Yarv
{

class Entity;
class ExplosionEffect;
class File;
class Galaxy;
class IPlayer;
class PlayerSystem;
class Price;
class Vector3;

// The damage block of a damageable entity's definition, flat keys inside the entity's file: the
// wreckage it leaves (fragments drawn from its race's debris meshes and its own named ones) and
// its armour class.
class IDamageDefinition
{
public:
    static constexpr int MAX_SPECIFIC_DEBRIS = 2;
    using MeshName = FixedString<256>;

    // A named debris mesh that the mesh system does not know is reported and kept.
    void Read(Archive& archive);
    void Write(Archive& archive) const;

    int numRandomDebrisLarge = 0;
    int numRandomDebrisSmall = 0;
    FixedVector<MeshName, MAX_SPECIFIC_DEBRIS> specificDebrisMeshNames;
    ArmorType::Enum armorType = ArmorType::Invalid;
};

// The hull, shields, armour and death of an entity. Every hit in the game enters through
// TakeDamage, which rolls the chance to hit, scales the amount by attack type against armour and
// by research and buffs, and queues it; the galaxy's damage system pays queued hits out in each
// entity's fast update (at once, or spread over a duration) through shields, armour and hull, and
// regenerates hull and shields in its slow update. Hull at 0 makes the entity dead, once: kill
// statistics, bounty, experience and salvage are paid, and the damage system detaches the entity
// from the galaxy's systems and has it released when its death is over.
//
// Alive -> dead -> detached -> released. A dead entity takes no damage and neither regenerates nor
// decays. Everything here runs in the simulation tick and draws only from the simulation stream.
class IDamage : public EntityInterface
{
public:
    // One queued hit.
    class DamageApplier : public Archivable
    {
    public:
        DamageApplier() = default;
        DamageApplier(const DamageApplier&) = default;
        DamageApplier& operator=(const DamageApplier&) = default;
        virtual ~DamageApplier() = default;

        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;
        CheckSum GetCheckSum() const;

        Entity* m_pDamageDealer = nullptr;
        // The fully modified amount.
        float m_DamageDealt = 0.0f;
        bool m_IgnoresShields = false;
        DamageInfo m_DamageInfo;
        float m_TimeOfDamageStart = 0.0f;
        float m_DamageDuration = 0.0f;
        bool m_CanDamagePropagate = true;
    };

    static constexpr int MAX_PERSISTENT_DAMAGE_EFFECTS_PER_DEFINITION = 10;

    IDamage(Entity* pOwner, const IDamageDefinition& definition);

    const IDamageDefinition& GetDamageDefinition() const { return m_Definition; }

    // Queries.
    static bool IsEntityDead(const Entity* pEntity);
    // Every non-null dealer has a buff container.
    static bool CanEntityBeDamageDealer(const Entity* pEntity);
    // A squad answers its fighter type's armour; -1 for anything without one.
    static ArmorType::Enum GetEntityArmorType(const Entity* pEntity);
    // Its effective hit points are below 0.75 of the damage already on its way.
    static bool WillDieFromPendingDamage(const Entity* pEntity);

    float GetCurrentHullPoints() const { return m_CurrentHullPoints; }
    float GetCurrentShieldPoints() const { return m_CurrentShieldPoints; }
    bool IsDead() const { return m_IsDead; }
    float GetTotalPendingDamage() const { return m_TotalPendingDamage; }
    bool ShouldPlayDeathEffects() const { return m_ShouldPlayDeathEffects; }
    bool IsWaitingToLeaveSystems() const { return m_GalaxyDetachFromDeadEntity; }
    float GetShieldBonus() const { return m_ShieldBonus; }
    float GetLastTimeDamaged() const { return m_LastTimeDamaged; }
    const DynamicVector<DamageApplier, 1>& GetDamageAppliers() const { return m_DamageAppliers; }

    // The galaxy is the one whose player system holds the owner's player; the overloads without one
    // take the owner's.
    float GetMaxHullPoints(const Galaxy* pGalaxy) const;
    float GetMaxHullPoints() const;
    float GetMaxShieldPoints(const Galaxy* pGalaxy) const;
    float GetMaxShieldPoints() const;
    float GetHullPointRestoreRate() const;
    float GetShieldPointRestoreRate() const;
    float GetShieldMitigation() const;
    float GetArmorPoints(const Galaxy* pGalaxy) const;
    // a·k / (a·k + 1) for armour a ≥ 0, (1 − k)^(−a) − 1 below, k the hull increase per armour point.
    float GetArmorDamageReduction(const Galaxy* pGalaxy) const;
    float GetArmorDamageReduction() const;
    // Current over maximum, 0 without a maximum, within [0, 1].
    float GetHullPercentage() const;
    float GetShieldPercentage() const;
    float GetEffectiveHitPoints() const;
    float GetMaxEffectiveHitPoints(const Galaxy* pGalaxy) const;
    bool WasDamagedRecently() const;
    // What destroying the entity is worth in experience (and, through it, in bounty).
    float GetExperienceForDestroying() const { return GetExperiencePointsForDestroying(); }
    // Not dead, not protected by buffs, and in normal space.
    bool CanBeDamaged() const;
    float GetChanceToHit(const DamageInfo& damageInfo, const Entity* pDealer) const;
    float GetChanceToIgnoreShields(const DamageInfo& damageInfo, const Entity* pDealer) const;

    // The single entry of every hit. The out flags (may be null) tell the caller's hit effects
    // whether the hit reaches the hull and whether the shields take part; both stay false for a
    // miss. timeToDamage is the projectile's travel time.
    void TakeDamage(bool* pOutReachesHull, bool* pOutShieldsAbsorb, Entity* pDealer, const DamageInfo& damageInfo,
                    float timeToDamage, float damageDuration, bool ignoreChanceToHit, bool allowDamageSharing,
                    bool canDamagePropagate);
    // Damage dealt by a buff action or a debug command: sure to hit, no out flags.
    void TakeDamageFromEffect(Entity* pDealer, const DamageInfo& damageInfo, float timeToDamage, float damageDuration,
                              bool allowDamageSharing, bool canDamagePropagate);

    // A value of 0 or less kills.
    void SetCurrentHullPoints(float value);
    // Hull and shields at their maxima, as a new entity starts; a maximum of 0 kills nothing.
    void RestoreHullAndShields();
    // Adds and clamps to the maximum; a negative amount is refused.
    void AddHullPoints(float amount);
    void SetCurrentShieldPoints(float value);
    void AddShieldPoints(float amount);

    // Death: MakeDead without a dealer. Later calls do nothing.
    void Kill(bool withDeathEffects = true);
    void MakeDead(bool withDeathEffects, Entity* pDealer);
    // Salvage of a dead entity at its gravity well: every other normal player with a living capital
    // ship or frigate there gains price × scale × its SalvageWreckagePercent, once.
    void GiveSalvage(const Price& price, float scale);

    // Persistent hull damage effects (presentation only).
    int GetWantedPersistentDamageEffectCount(int definitionIndex) const;
    void AddPersistentDamageEffect(const Vector3& hitPosition);
    void RefreshPersistentDamageEffects();
    void RemovePersistentDamageEffects();

    void SetExpiryTime(float seconds);
    bool HasExpiryTime() const { return m_ExpiryTime > 0.0f; }
    float GetExpiryTime() const { return m_ExpiryTime; }

    // Every applier whose dealer is the entity forgets it.
    void ClearDamageDealer(const Entity* pEntity);

    // From the damage system's stagger callbacks and its dead list.
    void FastUpdate();
    void SlowUpdate();
    // When the entity has died and not yet left the galaxy's systems: it leaves them now.
    void RemoveFromSystemsIfPending();
    // Each tick while the dead entity stays in the galaxy.
    void UpdateDead(float elapsed) { OnDeadUpdate(elapsed); }
    // The entity's death explosion, started at death with death effects; null for a type without one.
    virtual ExplosionEffect* GetDeathExplosion() { return nullptr; }

    // The parts of the entity's save, in its own order.
    void Load(Archive& archive);
    void Save(Archive& archive) const;
    CheckSum GetCheckSum() const;
    void PrintCheckSum(File& file) const;
    // "HP:%.2f ShP:%.2f ShBonus:%.4f PendingDmg:%.1f", then the highest mitigation seen.
    void GetDebugText(wchar_t* pBuffer, int bufferSize) const;

protected:
    virtual ~IDamage() = default;

    // Hooks the entity type supplies; every type that takes damage answers its own values, and the
    // defaults stand for none.
    virtual bool CanTakeDamage() const { return true; }
    virtual float GetBaseMaxHullPoints() const { return 0.0f; }
    virtual float GetBaseMaxShieldPoints() const { return 0.0f; }
    virtual float GetBaseHullPointRestoreRate() const { return 0.0f; }
    virtual float GetBaseShieldPointRestoreRate() const { return 0.0f; }
    virtual float GetBaseArmorPoints() const { return 0.0f; }
    // The cap of the shield bonus, below 1.
    virtual float GetBaseMaxMitigation() const { return 0.0f; }
    virtual float GetExperiencePointsForDestroying() const { return 0.0f; }
    virtual void OnDeath(Entity* pDealer) {}
    // Plays the death explosion tick by tick when death effects play; when it has played (at once
    // without effects, or when the explosion has no definition to play) spawns debris with death
    // effects and asks the galaxy to release the entity.
    virtual void OnDeadUpdate(float elapsed);
    virtual bool ShowsPersistentDamageEffects() const { return false; }
    virtual void OnLeftSystems() {}

    // The shared end of a death update: debris when death effects play, effects removed, release.
    void FinishDeath();

private:
    // A salvage or experience share computed from data: only a finite, positive amount is paid.
    static bool IsPayable(float amount);

    // The figures above for an owner player already looked up (CombatRules::GetOwnerPlayer of the owner in
    // the galaxy meant), so that one question needing several of them finds the player once.
    float GetShieldMitigation(const IPlayer* pOwnerPlayer) const;
    float GetArmorPoints(const IPlayer* pOwnerPlayer) const;
    // GetMaxShieldPoints in the owner's own galaxy.
    float GetMaxShieldPointsWithOwnerPlayer(const IPlayer* pOwnerPlayer) const;
    // The maximum from the base points, with the research of the player (none when null).
    float GetMaxShieldPoints(float base, const IPlayer* pPlayer) const;
    float GetArmorDamageReductionFromPoints(float armor) const;
    float GetEffectiveHitPoints(float armorDamageReduction, float shieldMitigation) const;

    // GetChanceToIgnoreShields with the dealer's owner player already looked up.
    float GetChanceToIgnoreShields(const DamageInfo& damageInfo, const Entity* pDealer,
                                   const IPlayer* pDealerPlayer) const;
    float ComputeDamage(const DamageInfo& damageInfo, const Entity* pDealer, bool& outIgnoresShields) const;
    void QueueDamage(bool* pOutReachesHull, bool* pOutShieldsAbsorb, Entity* pDealer, const DamageInfo& damageInfo,
                     float timeToDamage, float damageDuration, bool canDamagePropagate);
    // True when the applier is done.
    bool PayOut(DamageApplier& applier, float elapsed);
    void ApplyDamage(Entity* pDealer, float amount, bool ignoresShields, bool canDamagePropagate,
                     const DamageInfo& damageInfo);
    // The shield step: what the shields take and what goes on to the hull. Both take the owner's
    // player already looked up.
    void SplitByShields(float amount, bool ignoresShields, DamageAffectType::Enum affectType,
                        const IPlayer* pOwnerPlayer, float& outShieldDamage, float& outRest) const;
    void GrowShieldBonus(float amount, const IPlayer* pOwnerPlayer);
    void DecayShieldBonus(float elapsed);
    void UpdatePersistentDamageEffects();
    void AwardExperience(Entity* pDealer);
    void OnKilledByDealer(Entity* pDealer);
    // The victim's owner, unless at cease fire with the killer, and the other players without a
    // cease fire towards the victim's owner hold a kill against the killer's owner.
    static void RecordKillAgainstDealer(IPlayer& victimOwner, int dealerIndex, int eventCode);
    void RaiseUnderAttackNotifications(Entity* pDealer);
    // The damaged owner, and the other players without a cease fire towards it, hold damage short
    // of a kill against the dealer's owner.
    void RecordDamageAgainstDealer(PlayerSystem& players, Entity* pDealer);

    const IDamageDefinition& m_Definition;
    float m_CurrentHullPoints = 0.0f;
    float m_CurrentShieldPoints = 0.0f;
    DynamicVector<DamageApplier, 1> m_DamageAppliers;
    bool m_IsDead = false;
    bool m_GalaxyDetachFromDeadEntity = false;
    // Stand-in for the live effects per persistent damage definition until the effect system keeps
    // them: only their counts.
    FixedArray<int, 6> m_PersistentDamageEffectCounts{};
    bool m_ShouldPlayDeathEffects = true;
    float m_ShieldBonus = 0.0f;
    Timer<1> m_ExpiryTimer;
    float m_ExpiryTime = -1.0f;
    float m_LastTimeDamaged = -1.0f;
    float m_TotalPendingDamage = 0.0f;
    float m_MaxMitigationSeen = 0.0f;
    float m_ShieldPointsAtMaxMitigation = 0.0f;
    bool m_IsApplying = false;
    float m_LastFastUpdateTime;
    float m_LastSlowUpdateTime;
};

} // namespace Yarv

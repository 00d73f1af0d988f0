#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/List.h"
#include "Engine/DataStructures/ListNodeFactory_Pool.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"
#include "Kt/Entity/Support/DamageInfo.h"
#include "Kt/Entity/Support/FireConstraintType.h"
#include "Kt/Entity/Support/WeaponBank.h"
#include "Kt/Entity/Support/WeaponEffects.h"
#include "Kt/Entity/Support/WeaponType.h"
#include "Kt/Research/ResearchModifierTypes.h"

#include <optional>

namespace Yarv
{

class Entity;
class IPlayer;
struct GalaxyEntityListTag;
// The galaxy's entity list (Galaxy.h), declared again to keep this header lean.
using EntityList = List<Entity*, ListNodeFactory_Pool<Entity*, 500000, GalaxyEntityListTag, 1>>;

// One weapon of a weapon owner's definition: what its hits are, how much each bank deals, its
// range and cooldown, how its shots travel, when it may fire and how it looks.
class IWeaponDefinition : public Archivable
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    WeaponType::Enum m_WeaponType = WeaponType::Invalid;
    DamageInfoEnums m_DamageEnums;
    FixedArray<float, WeaponBank::Count> m_DamagePerBank{};
    float m_Range = 0.0f;
    // Seconds between two shots of one bank.
    float m_PreBuffCooldownTime = 0.0f;
    bool m_CanFireAtFighter = false;
    bool m_SynchronizedTargeting = false;
    // Seconds between successive firing points of one volley.
    float m_PointStaggerDelay = 0.0f;
    // Units per second of a missile or projectile; 0 or less for a beam.
    float m_TravelSpeed = 0.0f;
    // Seconds a beam lasts; 0 or less for missiles and projectiles.
    float m_Duration = 0.0f;
    FireConstraintType::Enum m_FireConstraintType = FireConstraintType::CanAlwaysFire;
    ResearchPrerequisites m_ResearchPrerequisites;
    int m_RequiredStarBaseWeaponLevel = 0;
    WeaponEffectsDef m_weaponEffectsDef;
    // The weapon's place in its owner's list; -1 until the owner's definition is read.
    int m_WeaponIndex = -1;
};

// One weapon of a weapon owner, kept as an entity of its own: it remembers when each bank last
// fired. Its numbers are its definition's, scaled by the owner's player research, the owner's buffs
// and the owner type's multipliers.
class IWeapon : public EntityInterface
{
public:
    static constexpr float SHOW_MUZZLE_STAGGER = 0.17f;

    explicit IWeapon(Entity* pOwner) : EntityInterface(pOwner) {}

    // Binds the definition and the owner; every bank starts one cooldown in the past, so a new
    // weapon may fire at once.
    void SetUp(const IWeaponDefinition& definition, Entity* pOwner);
    // After a data reload, or when the owner's weapon set changes with its level.
    void SetDefinition(const IWeaponDefinition& definition) { m_pDefinition = &definition; }
    const IWeaponDefinition* GetDefinition() const { return m_pDefinition; }
    Entity* GetWeaponOwner() const { return m_pWeaponOwner; }

    float GetBankDamage(WeaponBank::Enum bank) const;
    float GetTotalDamage() const;
    float GetCooldownTime() const;
    float GetRange() const;
    float GetDamagePerSecond() const;
    // What the damage and cooldown figures ask of the weapon owner alone: the same for every weapon
    // it carries, so a sum over its weapons works it out once. The figure with the facts of the
    // weapon's own owner is the figure without them.
    struct OwnerFacts
    {
        const IPlayer* pPlayer = nullptr;
        float damageMultiplier = 1.0f;
        bool hasCultureDamage = false;
        float cultureDamageMultiplier = 1.0f;
        bool hasGalaxy = false;
        float energyCooldownMultiplier = 1.0f;
        float physicalCooldownMultiplier = 1.0f;
        float cooldownBuffMultiplier = 1.0f;
        float cooldownMultiplier = 1.0f;
    };
    static OwnerFacts GetOwnerFacts(const Entity* pWeaponOwner);
    float GetDamagePerSecond(const OwnerFacts& facts) const;
    // Seconds a shot takes to reach a target this far away: 0 for a beam.
    float GetTravelTime(float distance) const;
    float GetBeamDuration() const;
    bool IsFireBlocked() const;
    float GetLastFireTime(WeaponBank::Enum bank) const { return m_LastFireTime[bank]; }
    void SetLastFireTime(WeaponBank::Enum bank, float time) { m_LastFireTime[bank] = time; }
    // Whether the weapon could hit the target now, cooldown apart.
    bool CanFireAtTarget(const Entity* pTarget) const;
    // Fires every ready bank at its targets; true when a point fired at the attacker's current
    // target while the attacker holds a user target. The owner facts are those of the weapon's
    // owner, worked out at their first use and dropped once a point fires (a shot can change them):
    // the weapons of one owner firing in turn may share them.
    bool FireAtTargets(const EntityList* const (&bankTargets)[WeaponBank::Count],
                       std::optional<OwnerFacts>& ownerFacts);

    void Load(Archive& archive);
    void Save(Archive& archive) const;
    CheckSum GetCheckSum() const;

protected:
    virtual ~IWeapon() = default;

private:
    float GetBankDamage(WeaponBank::Enum bank, const OwnerFacts& facts) const;
    float GetTotalDamage(const OwnerFacts& facts) const;
    float GetCooldownTime(const OwnerFacts& facts) const;

    // Fires points first to last of the bank at the target; true when some point hit.
    bool FirePoints(WeaponBank::Enum bank, int firstPoint, int lastPoint, Entity* pTarget, float distance,
                    const DamageInfo& damageInfo);

    const IWeaponDefinition* m_pDefinition = nullptr;
    float m_LastFireTime[WeaponBank::Count] = {-1.0f, -1.0f, -1.0f, -1.0f};
    float m_RandomTimeOffset = 0.0f;
    Entity* m_pWeaponOwner = nullptr;
};

} // namespace Yarv

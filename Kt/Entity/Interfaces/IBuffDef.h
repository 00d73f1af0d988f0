#pragma once

#include "Engine/Archive/ArchiveFields.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/String/FixedString.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/Support/BuffEffectAttachType.h"
#include "Kt/Entity/Support/BuffEntityModifierType.h"
#include "Kt/Entity/Support/BuffLevelFloatTable.h"
#include "Kt/Entity/Support/DamageAffectType.h"
#include "Kt/Entity/Support/DamageType.h"
#include "Kt/Entity/Support/TargetFilter.h"
#include "Kt/Entity/Support/WeaponClassType.h"
#include "Kt/Entity/Support/WeaponEffects.h"
#include "Kt/Entity/Support/WeaponType.h"
#include "Kt/Galaxy/SpawnShips.h"
#include "Kt/Player/PlayerEconomyTypes.h"
#include "Kt/Research/ResearchModifierTypes.h"

namespace Yarv
{

class Entity;
class DamageInfo;
class RandomStream;
class Vector3;

// Names of sounds and particle effects, as data files give them.
using BuffAssetName = FixedString<256>;

// What one instant action of a buff, a periodic action or an ability does. Written by name.
namespace BuffInstantActionType
{

enum Enum
{
    Invalid = -1,
    ApplyBuffToSelf,
    ApplyBuffToSelfWithFilter,
    ApplyOrRemoveBuffToSelf,
    ApplyTargettedBuffToSelf,
    ApplyTargettedBuffToSelfNoRange,
    ApplyTargettedBuffToSelfNoFilterNoRange,
    ApplyBuffToTarget,
    ApplyBuffToTargetWithEntryVehicles,
    ApplyBuffToTargetWithTravel,
    ApplyBuffToTargetWithTravelNoFilterNoRange,
    ApplyBuffToTargetNoRange,
    ApplyBuffToTargetNoFilterNoRange,
    ApplyBuffToTargetOnWeaponFired,
    ApplyBuffToTargetsAtOrbitBody,
    ApplyBuffToTargetsInColumn,
    ApplyBuffToTargetsInRadius,
    ApplyBuffToTargetsInRadiusWithTravel,
    ApplyBuffToTargetsInRadiusWithChainTravel,
    ApplyBuffToTargetsInRadiusOfTargetWithTravel,
    ApplyBuffToTargetsLinked,
    ApplyBuffToLastSpawnerNoFilterNoRange,
    ApplyBuffToLastSpawnerWithTravelNoFilterNoRange,
    ApplyBuffToLocalOrbitBody,
    ApplyBuffToLocalOrbitBodyWithTravel,
    ApplyBuffToIncomingHyperspacers,
    ApplyImpulseFromSpawner,
    ApplyForceFromSpawner,
    AddPopulationToPlanet,
    AttractDebris,
    ChangePlayerIndexToFirstSpawner,
    ColonizePlanet,
    ConvertDamageToAntiMatter,
    ConvertNearbyDebrisToHull,
    ConvertSquadMembersToMines,
    CreateClonedFrigate,
    CreateFrigate,
    CreateFrigateAtTarget,
    CreateSpaceMine,
    CreateSquad,
    CreateStarBase,
    CreateIllusionFighters,
    CreateCannonShell,
    DoDamage,
    DoDamagePercOfCurrentHull,
    DoDamageToPlanet,
    DoInterrupt,
    DoInterruptUltimate,
    ForceAttackFirstSpawner,
    ForceAttackersToRepickAttackTarget,
    InitializeRandomMotion,
    InitializeMovementTowardLastSpawner,
    MakeDead,
    PropagateWeaponDamageReceivedToTargetsInRadius,
    RecordDamage,
    RemoveBuffOfType,
    RemoveAntiMatter,
    RemoveAntiMatterPerc,
    MatchTargetVelocity,
    ResetPhysicsState,
    RestoreAntiMatter,
    RestoreHullPoints,
    RestoreShieldPoints,
    RetaliateBounty,
    RetaliateDamage,
    ResurrectCapitalShip,
    SetTauntTargetToLastSpawner,
    StealAntiMatterForFirstSpawner,
    StealResources,
    Explore,
    PlayAttachedEffect,
    PlayPersistantAttachedEffect,
    PlayPersistantBeamEffect,
    PlayDetachedEffectsInRadius,
    SpawnShipsAtPlanet,
    SpawnResourceExtractors,
    TeleportTowardsMoveTarget,
    TeleportTowardsTarget,
    TiltUpVectorInTargetDirection,
    ApplyRelationshipModifierToOwnerOfPlanetInCurrentGravityWell,
    GiveCreditsToPlayer,
    Count
};

const wchar_t* ToString(Enum value);

} // namespace BuffInstantActionType

// The event that performs an instant action.
namespace InstantActionTriggerType
{

enum Enum
{
    Invalid = -1,
    OnAbilityUsed,
    OnChance,
    OnDamageTaken,
    OnDelay,
    OnOwnerDeath,
    OnBuffFinish,
    OnHyperspaceExit,
    OnWeaponFired,
    AlwaysPerform,
    Count
};

const wchar_t* ToString(Enum value);

} // namespace InstantActionTriggerType

// What an action aims at; a function of its kind, never read from files.
enum class BuffInstantActionTargetting
{
    SelfTarget = 0,
    SingleTarget = 1,
    AreaTarget = 2,
    PositionTarget = 3,
};

namespace ImpactOffsetType
{

enum Enum
{
    Invalid = -1,
    Center,
    CenterOffsetBySpatialRadius,
    RandomMesh,
    RandomSpatialRadius,
    Count
};

const wchar_t* ToString(Enum value);

} // namespace ImpactOffsetType

namespace TargetCentricEffectPointSpawnType
{

enum Enum
{
    Invalid = -1,
    CompletelyRandom,
    RandomFromUp,
    Count
};

const wchar_t* ToString(Enum value);

} // namespace TargetCentricEffectPointSpawnType

// The effect an action plays where it acts, and its sound. The large effect serves capital ships
// and planet modules, the small one everything else.
class BuffEffectInfo : public FieldsArchivable<BuffEffectInfo>
{
public:
    void Fields(ArchiveFields& fields);

    BuffEffectAttachInfo effectAttachInfo;
    BuffAssetName smallEffectName;
    BuffAssetName largeEffectName;
    BuffAssetName soundID;
};

class TargetCentricEffectPointSpawnInfo : public FieldsArchivable<TargetCentricEffectPointSpawnInfo>
{
public:
    void Fields(ArchiveFields& fields);

    TargetCentricEffectPointSpawnType::Enum spawnType = TargetCentricEffectPointSpawnType::Invalid;
    float minRadius = 0.0f;
    float maxRadius = 0.0f;
    // Radians; the file gives degrees.
    float angleVariance = 0.0f;
};

// The record of one execution of an instant action.
struct BuffInstantActionParams
{
    Entity* buff = nullptr;
    Entity* owner = nullptr;
    Entity* firstSpawner = nullptr;
    Entity* firstSpawnerPlayerOwner = nullptr;
    Entity* lastSpawner = nullptr;
    Entity* target = nullptr;
    int level = -1;
    float weaponImpactDelay = -1.0f;
    Entity* damageDealer = nullptr;
    float hullDamage = -1.0f;
    float shieldDamage = -1.0f;
    float totalDamage = -1.0f;
    bool canDamagePropagate = false;
    // The damage type of the hit for "OnDamageTaken", else none.
    DamageType::Enum hitDamageType = DamageType::Invalid;
    const DamageInfo* damageInfo = nullptr;
};

// One action: a flat record with a field for every parameter of any kind; the kind decides which
// keys are read and which fields mean something.
class BuffInstantAction : public Archivable
{
public:
    static constexpr int MAX_LEVEL_COUNT = BuffLevelFloatTable::LEVEL_COUNT;

    virtual ~BuffInstantAction() = default;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    // The keys without the validation, for records whose keys sit inside another block.
    void Fields(ArchiveFields& fields);
    void Validate() const;

    static BuffInstantActionTargetting GetTargetting(BuffInstantActionType::Enum type);
    static bool HasRange(BuffInstantActionType::Enum type);
    static bool HasAreaRadius(BuffInstantActionType::Enum type);
    static bool AppliesBuff(BuffInstantActionType::Enum type);
    BuffInstantActionTargetting GetTargetting() const { return GetTargetting(buffInstantActionType); }
    bool HasRange() const { return HasRange(buffInstantActionType); }
    bool HasAreaRadius() const { return HasAreaRadius(buffInstantActionType); }
    bool AppliesBuff() const { return AppliesBuff(buffInstantActionType); }
    float GetRange(int level) const;

    // The trigger condition: delay, chance, weapon class. Chances draw from the simulation stream.
    bool ShouldPerform(float timeSinceStart, WeaponClassType::Enum weaponClass, int level) const;
    void Execute(const BuffInstantActionParams& params) const;
    float GetInfoValue(int infoKind, int level) const;
    // The cleanup sounds take turns, across every execution of the action. Sound only: the cursor
    // is neither saved nor summed and no simulation state reads it.
    const BuffAssetName& TakeDebrisCleanupSound() const;
    // The way from the target's centre to a point around it where an effect of this action leaves,
    // looking back at the target, drawn from the stream given: the simulation's when the point
    // decides when a travelling buff lands, the presentation's when it only places the effect.
    Vector3 DrawTargetCentricEffectOffset(RandomStream& stream, const Entity& target) const;

    BuffInstantActionType::Enum buffInstantActionType = BuffInstantActionType::Invalid;
    InstantActionTriggerType::Enum instantActionTriggerType = InstantActionTriggerType::Invalid;
    float delayTime = 0.0f;
    DynamicVector<WeaponClassType::Enum, 1> weaponClasses;
    BuffLevelFloatTable chance;
    TargetFilter targetFilter;
    EntityDefName buffType;
    EntityDefName entityTypeToCreate;
    bool matchOwnerDamageState = false;
    BuffLevelFloatTable count;
    BuffLevelFloatTable damage;
    BuffLevelFloatTable damageRetaliationPerc;
    BuffLevelFloatTable antiMatterFromDamagePerc;
    BuffLevelFloatTable population;
    BuffLevelFloatTable credits;
    BuffLevelFloatTable relationshipIncrease;
    DamageAffectType::Enum damageAffectType = DamageAffectType::Invalid;
    DamageType::Enum damageType = DamageType::Invalid;
    bool isDamageShared = false;
    BuffLevelFloatTable antiMatter;
    BuffLevelFloatTable hull;
    BuffLevelFloatTable shields;
    BuffLevelFloatTable range;
    BuffEffectInfo effectInfo;
    float travelTime = 0.0f;
    float travelSpeed = 0.0f;
    float impulse = 0.0f;
    float force = 0.0f;
    float teleportDistance = 0.0f;
    float minRandomAngularSpeed = 0.0f;
    float maxRandomAngularSpeed = 0.0f;
    float minLinearSpeed = 0.0f;
    float maxLinearSpeed = 0.0f;
    float angle = 0.0f;
    BuffLevelFloatTable expiryTime;
    BuffLevelFloatTable numFighters;
    BuffAssetName spawnSound;
    DynamicVector<BuffAssetName, 1> debrisCleanupSounds;
    BuffLevelFloatTable maxTargetCount;
    BuffLevelFloatTable amount;
    ResourceType::Enum resourceToSteal = ResourceType::Invalid;
    bool hasWeaponEffects = false;
    BuffEffectAttachInfo weaponEffectAttachInfo;
    TargetCentricEffectPointSpawnInfo targetCentricEffectPointSpawnInfo;
    ImpactOffsetType::Enum weaponEffectImpactOffsetType = ImpactOffsetType::Invalid;
    bool canWeaponEffectHitHull = false;
    bool canWeaponEffectHitShields = false;
    WeaponEffectsDef weaponEffectsDef;
    DynamicVector<SpawnShipsWithInternalFleetPoints, 1> spawnShips;
    float spawnShipsArrivalDelayTime = 0.0f;
    HyperspaceSpawnType::Enum spawnShipsHyperspaceSpawnType = HyperspaceSpawnType::FleetBeacon;
    float staggerDelay = 0.0f;
    int numEffects = 0;
    FixedString<256> toggleStateOnNameStringID;
    FixedString<256> toggleStateOnDescStringID;
    WeaponEffectOriginType::Enum weaponEffectOriginType = WeaponEffectOriginType::Invalid;

private:
    void TriggerFields(ArchiveFields& fields);
    void KindFields(ArchiveFields& fields);
    void WeaponEffectFields(ArchiveFields& fields);

    mutable int m_NextDebrisCleanupSound = 0;
};

namespace BuffPeriodicActionCountType
{

enum Enum
{
    Invalid = -1,
    Infinite,
    Finite,
    Count
};

const wchar_t* ToString(Enum value);

} // namespace BuffPeriodicActionCountType

class IBuff;

// An instant action performed at a fixed interval, a fixed or unlimited number of times.
class BuffPeriodicAction : public Archivable
{
public:
    virtual ~BuffPeriodicAction() = default;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    int GetActionCount(int level) const;
    float GetFiringTime(int level, int firingCount) const;
    // True when the action fired (whether or not its own chance passed).
    bool TryFire(IBuff& buff, int firingCount) const;

    BuffInstantAction instantAction;
    BuffPeriodicActionCountType::Enum actionCountType = BuffPeriodicActionCountType::Invalid;
    BuffLevelFloatTable actionCount;
    BuffLevelFloatTable actionIntervalTime;

private:
    void Fields(ArchiveFields& fields);
};

namespace BuffOverTimeActionType
{

enum Enum
{
    Invalid = -1,
    DoDamage,
    DoDamageToPlanet,
    DoPercOfMaxDamageToPlanet,
    DoDamageToTarget,
    DoModuleConstruction,
    DrainAntiMatter,
    DrainAntiMatterAndDoDamage,
    EarnCredits,
    EarnResources,
    RestoreAntiMatter,
    RestoreShields,
    RestoreHull,
    Magnetize,
    StealPlanetProduction,
    RestoreAllegiance,
    RestorePlanetHealth,
    Count
};

const wchar_t* ToString(Enum value);

} // namespace BuffOverTimeActionType

struct BuffOverTimeActionParams
{
    Entity* owner = nullptr;
    Entity* firstSpawner = nullptr;
    Entity* firstSpawnerPlayerOwner = nullptr;
    Entity* lastSpawner = nullptr;
    Entity* target = nullptr;
    Entity* buff = nullptr;
    int level = -1;
    // 0 on the buff's first update, else the update's elapsed time.
    float timeStep = 0.0f;
};

// An action on every update of the buff, in proportion to the time passed.
class BuffOverTimeAction : public FieldsArchivable<BuffOverTimeAction>
{
public:
    void Fields(ArchiveFields& fields);

    void Execute(const BuffOverTimeActionParams& params) const;
    // Advances the target module by the step at the build rate, the planet's owner paying its share.
    void DoModuleConstruction(const BuffOverTimeActionParams& params, int level, float step) const;
    float GetInfoValue(int infoKind, int level) const;

    BuffOverTimeActionType::Enum buffOverTimeActionType = BuffOverTimeActionType::Invalid;
    TargetFilter targetFilter;
    BuffLevelFloatTable range;
    BuffLevelFloatTable maxNumTargets;
    BuffLevelFloatTable earnRate;
    BuffLevelFloatTable damageRate;
    BuffLevelFloatTable populationKillRate;
    BuffLevelFloatTable drainAntiMatterRate;
    BuffLevelFloatTable antiMatterRestoreRate;
    BuffLevelFloatTable shieldRestoreRate;
    BuffLevelFloatTable hullRestoreRate;
    BuffLevelFloatTable allegianceRestoreRate;
    BuffLevelFloatTable planetHealthRestoreRate;
    BuffLevelFloatTable damagePerImpact;
    BuffLevelFloatTable buildRate;
    BuffLevelFloatTable moduleCostFraction;
    BuffLevelFloatTable stolenPlanetProductionPerc;
    DamageAffectType::Enum damageAffectType = DamageAffectType::Invalid;
    DamageType::Enum damageType = DamageType::Invalid;
    bool isDamageShared = false;
    float pullForceMagnitude = 0.0f;
};

// One float modifier: a signed amount per level added to one statistic of the owner.
class BuffEntityModifier : public FieldsArchivable<BuffEntityModifier>
{
public:
    void Fields(ArchiveFields& fields);

    BuffEntityModifierType::Enum buffEntityModifierType = BuffEntityModifierType::Invalid;
    BuffLevelFloatTable value;
};

namespace BuffFinishConditionType
{

enum Enum
{
    Invalid = -1,
    AbilityUsed,
    AllOnDelayInstantActionsDone,
    AllPeriodicActionsDone,
    AntiMatterDepleted,
    TimeElapsed,
    DamageTaken,
    EnterHyperspace,
    ExitHyperspace,
    OutOfRange,
    NoTarget,
    FightersKilled,
    FirstSpawnerNoLongerHasBuff,
    LastSpawnerNoLongerHasBuff,
    OwnerChanged,
    OwnerIsFriendlyToFirstSpawner,
    ResearchNotMet,
    ShieldFailure,
    TargetIsConstructed,
    TargetNoLongerActivelyBeingConstructed,
    TargetConstructionCannotBeUpdated,
    TargetOwnerIsNeutral,
    TargetOwnerIsFriendly,
    TargetOwnerIsHostile,
    Count
};

const wchar_t* ToString(Enum value);

} // namespace BuffFinishConditionType

class BuffFinishCondition : public FieldsArchivable<BuffFinishCondition>
{
public:
    void Fields(ArchiveFields& fields);

    bool IsMet(const IBuff& buff) const;

    BuffFinishConditionType::Enum finishConditionType = BuffFinishConditionType::Invalid;
    BuffLevelFloatTable time;
    BuffLevelFloatTable damageNeeded;
    BuffLevelFloatTable fightersKilled;
    DamageAffectType::Enum typeOfDamageNeeded = DamageAffectType::Invalid;
    EntityDefName buffTypeToQuery;
    ResearchPrerequisites researchPrerequisites;
};

// Stacking: which of two buffs of a type wins when the limit is reached.
namespace OnReapplyDuplicateType
{

enum Enum
{
    Invalid = -1,
    PrioritizeOldBuffs,
    PrioritizeNewBuffs,
    Count
};

const wchar_t* ToString(Enum value);

} // namespace OnReapplyDuplicateType

namespace BuffStackingLimitType
{

enum Enum
{
    Invalid = -1,
    ForAllPlayers,
    PerPlayer,
    Count
};

const wchar_t* ToString(Enum value);

} // namespace BuffStackingLimitType

namespace BuffExclusivityForAIType
{

enum Enum
{
    Invalid = -1,
    ExclusiveForAllPlayers,
    ExclusivePerPlayer,
    NotExclusive,
    Count
};

const wchar_t* ToString(Enum value);

} // namespace BuffExclusivityForAIType

// The buff part of a buff type's definition, shared by every buff of the type.
class IBuffDef : public Archivable
{
public:
    // What the run-time state of a buff tracks; a definition with more is reported when read.
    static constexpr int MAX_INSTANT_ACTIONS = 5;
    static constexpr int MAX_PERIODIC_ACTIONS = 2;

    virtual ~IBuffDef() = default;

    void Load(Archive& archive) override;
    // Reports of a definition that has more actions than a buff tracks name the file.
    void LoadNamed(Archive& archive, const wchar_t* fileName);
    void Save(Archive& archive) const override;

    bool HasFloatModifierOfType(BuffEntityModifierType::Enum type) const;
    bool HasBoolModifier(BuffEntityBoolModifierType::Enum type) const;
    bool IsConstructingModule() const;
    bool HasInstantActionWithTrigger(InstantActionTriggerType::Enum trigger) const;
    // The last "TimeElapsed" condition, null when there is none.
    const BuffFinishCondition* GetTimeElapsedFinishCondition() const;
    // The actions the run-time state tracks: at most MAX_INSTANT_ACTIONS and MAX_PERIODIC_ACTIONS.
    int GetTrackedInstantActionCount() const;
    int GetTrackedPeriodicActionCount() const;

    OnReapplyDuplicateType::Enum onReapplyDuplicateType = OnReapplyDuplicateType::Invalid;
    BuffStackingLimitType::Enum buffStackingLimitType = BuffStackingLimitType::Invalid;
    int stackingLimit = -1;
    bool allowFirstSpawnerToStack = false;
    BuffExclusivityForAIType::Enum buffExclusivityForAIType = BuffExclusivityForAIType::Invalid;
    bool isInterruptable = false;
    bool isChannelling = false;
    DynamicVector<BuffInstantAction, 1> instantActions;
    DynamicVector<BuffPeriodicAction, 1> periodicActions;
    DynamicVector<BuffOverTimeAction, 1> overTimeActions;
    DynamicVector<BuffEntityModifier, 1> entityModifiers;
    DynamicVector<BuffEntityBoolModifierType::Enum, 1> entityBoolModifiers;
    DynamicVector<BuffFinishCondition, 1> finishConditions;

private:
    void Fields(ArchiveFields& fields);
};

} // namespace Yarv

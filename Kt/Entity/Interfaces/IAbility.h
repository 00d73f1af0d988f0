/*
 * Splits an ability into a description, read and written through an archive, and the running state
 * of one entity's ability, which keeps a reference to that description. Questions about the kind
 * of target and about facing are passed on to the definition, while level, owner, target, cooldown
 * and auto-cast switch live in the instance. A use is judged by a status code, where zero means
 * allowed, and carried out by a separate call. Many queries take a UISimulationContext, and the
 * level and the auto-cast switch each have a pending UISimulationValue beside the plain field.
 */
#pragma once

#include "Engine/Archive/CheckSum.h"
#include "Engine/DataStructures/UISimulationContext.h"
#include "Engine/DataStructures/UISimulationValue.h"
#include "Engine/Math/Vector3.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"
#include "Kt/Entity/Interfaces/IBuffDef.h"
#include "Kt/Entity/Support/StarBaseUpgradePropertyType.h"
#include "Kt/Entity/Support/UnitSoundType.h"
#include "Kt/Player/PlayerEconomyTypes.h"

namespace Yarv
{

class Archive;

// The definition of an ability: the one instant action that using it performs, where its level
// comes from, what it costs, and when it may be cast by itself.
class IAbilityDef : public Archivable
{
public:
    // Counting starts at 0 after Invalid, so Intrinsic is 0, StarBaseUpgradeLevel is 4 and Count
    // is 5. A real source is at least 0 and below Count; add a new one before Count to keep that
    // true.
    enum class LevelSourceType
    {
        Invalid = -1,
        Intrinsic,
        FixedLevel0,
        ResearchWithBase,
        ResearchWithoutBase,
        StarBaseUpgradeLevel,
        Count
    };
    // Values run from 0 for NotInCombat to 19 for OnlyWhenAboutToDie, which makes Count 20.
    // Inserting a name in the middle shifts the values after it, which matters wherever the number
    // itself is stored or used as an index.
    enum class AIUseTime
    {
        Invalid = -1,
        NotInCombat,
        OnlyInCombat,
        Anytime,
        HomingMineDeploymentTime,
        OnlyWithNoOrder,
        OnlyWithNoOrderOrAutoAttack,
        OnlyWithNoOrderOrAutoAttackButNotIfTargettingMine,
        OnlyWhenTakingDamage,
        OnlyWhenBombing,
        OnlyWhenAttackTargetIsInFiringSolutionAndHasAttackOrder,
        OnlyWhenOrbitingEnemyPlanet,
        OnlyWhenOrbitingEnemyOrAlliedPlanet,
        OnlyWhenManyTargetsInRange,
        OnlyWhenManyTargetsHaveShieldDamage,
        OnlyWhenManyTargetsHaveHullDamage,
        OnlyWhenManyTargetsHyperspacingTowardsMyGravityWell,
        OnlyWhenMovingThresholdDistance,
        OnlyWhenOrbitingHomeworld,
        OnlyWhenEnemyFleetWillPrevail,
        OnlyWhenAboutToDie,
        Count
    };
    enum class AIUseTargetCondition
    {
        Invalid = -1,
        Any,
        HullDamageExceedsAmount,
        ShieldDamageExceedsAmount,
        IsDifferentRoleType,
        IsNotAbilityDisabled,
        IsNotWeaponDisabled,
        HasAbilityInCooldown,
        IsCapitalShipOrStarbase,
        Count
    };
    // None is 1, not 0, because AntiMatter comes first. Compare against the names: a cast to bool
    // would take AntiMatter for no cost and None for a cost.
    enum class UseCostType
    {
        Invalid = -1,
        AntiMatter,
        None,
        Passive,
        Resources,
        Count
    };

    static const wchar_t* ToString(LevelSourceType value);
    static const wchar_t* ToString(AIUseTime value);
    static const wchar_t* ToString(AIUseTargetCondition value);
    static const wchar_t* ToString(UseCostType value);

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    void Validate() const;

    bool NeedsSingleTarget() const;
    bool NeedsPositionTarget() const;
    // Answered by the action itself, so the range rule lives in one place; IAbility::HasRange ends
    // up here too.
    bool HasRange() const { return m_buffApplyAction.HasRange(); }
    int GetMaxLevel() const;

    BuffInstantAction m_buffApplyAction;
    bool m_needsToFaceTarget = false;
    bool m_canCollideWithTarget = true;
    bool m_moveThruTarget = false;
    bool m_isUltimateAbility = false;
    int m_maxNumLevels = 0;
    // Stays Invalid until set. Invalid does not count as Intrinsic, so
    // IAbilityContainer::CreateAbilities would not raise the level of such an ability at creation.
    LevelSourceType m_levelSourceType = LevelSourceType::Invalid;
    EntityDefName m_baseSourceResearchSubject;
    EntityDefName m_improveSourceResearchSubject;
    BuffLevelFloatTable m_minExperienceLevelRequired;
    StarBaseUpgradePropertyType::Enum m_sourcePropertyType = StarBaseUpgradePropertyType::Invalid;
    AIUseTime m_aiUseTime = AIUseTime::Invalid;
    float m_thresholdDistance = 0.0f;
    BuffLevelFloatTable m_onlyAutoCastWhenTotalHullDamageExceedsAmount;
    BuffLevelFloatTable m_onlyAutoCastWhenTargetCountExceedsAmount;
    AIUseTargetCondition m_aiUseTargetCondition = AIUseTargetCondition::Invalid;
    BuffLevelFloatTable m_onlyAutoCastWhenTargetHullDamageExceedsAmount;
    BuffLevelFloatTable m_onlyAutoCastWhenTargetShieldDamageExceedsAmount;
    bool m_isAutoCastAvailable = false;
    bool m_isAutoCastOnByDefault = false;
    bool m_pickRandomPlanetToExploreForAutoCastTarget = false;
    bool m_ignoreNonCombatShipsForAutoCastTarget = true;
    float m_onlyAutoCastWhenDamageTakenExceedsPerc = 0.0f;
    UseCostType m_useCostType = UseCostType::Invalid;
    BuffLevelFloatTable m_antiMatterCost;
    Price m_resourceCost;
    BuffLevelFloatTable m_cooldownTime;
    UnitSoundType::Enum m_orderAcknowledgementType = UnitSoundType::Invalid;
    ResearchPrerequisites m_researchPrerequisites;
    FixedString<256> m_nameStringID;
    FixedString<256> m_descStringID;

private:
    void Fields(ArchiveFields& fields);
};

// Why an ability may not be used now; the numbering is the info cards'.
namespace CanUseAbilityStatus
{

// Each value is written out, so reordering the names changes nothing, while a new reason needs a
// number not yet taken. The enum is unscoped and converts to int, which lets a status go straight
// into GetStringID.
enum Enum
{
    CANUSE = 0,
    ISPASSIVE = 1,
    INVALIDLEVEL = 2,
    DISABLEDBYBUFFS = 3,
    NOTENOUGHANTIMATTER = 4,
    NOTENOUGHRESOURCES = 5,
    OWNERNOTBUILT = 6,
    COOLDOWNNOTEXPIRED = 7,
    RESEARCHPREREQUISITESNOTMET = 8,
    ISSQUADNOTIN3DSPACE = 9,
    MINEISNOTACTIVATED = 10,
    MINELIMITREACHED = 11,
};

// The info card text id of the status; null, reported, for anything else.
const wchar_t* GetStringID(int status);

} // namespace CanUseAbilityStatus

// One ability of an entity: its level, cooldown, target and auto-cast switch.
class IAbility : public EntityInterface
{
public:
    IAbility(Entity* pEntity, const IAbilityDef& def);

    const IAbilityDef& GetDefinition() const { return m_Def; }
    Entity* GetOwner() const { return m_pOwner; }
    // The container calls this right after creating the ability, and its repair step drops a slot
    // whose ability names another owner, so moving an ability between containers means changing
    // the owner as well.
    void SetOwner(Entity* pOwner) { m_pOwner = pOwner; }
    Entity* GetTarget() const { return m_pTarget; }
    // The galaxy notes an ability that names a target, to tell it when the target is released.
    void SetTarget(Entity* pTarget);
    // Only forgets the pointer; the target entity itself is not touched.
    void ClearTarget() { m_pTarget = nullptr; }
    void OnEntityReleased(const Entity* pEntity);

    int GetLevel(UISimulationContext context) const;
    bool IsMaxLevel(UISimulationContext context) const;
    // Level 0 passes and -1, the starting value of m_Level, does not: the first level is numbered
    // 0, not 1.
    bool IsLevelValid(UISimulationContext context) const { return GetLevel(context) >= 0; }
    int GetRequiredExperienceLevelForNextLevel(UISimulationContext context) const;
    void IncreaseLevel();
    // Hands out the member itself, not a copy, so a caller can change the pending level through
    // the returned reference while m_Level stays as it is.
    UISimulationValue<int>& GetPendingLevel() { return m_PendingLevel; }

    bool HasCooldown() const;
    float GetCooldownTime() const;
    float GetAntiMatterCost(UISimulationContext context) const;
    float GetCooldownRecoveryRate(UISimulationContext context) const;
    float GetRemainingCooldown(UISimulationContext context) const;
    float GetCooldownRecoveryPerc() const { return m_CooldownRecoveryPerc; }

    CanUseAbilityStatus::Enum GetCanUseAbilityStatus(bool isCostAndCooldownSkipped, bool isMessageShown,
                                                     UISimulationContext context) const;
    // Reduces the status to yes or no by comparing with CANUSE. The comparison matters because
    // CANUSE is 0: the raw status used as a condition would read 0 as false and ISPASSIVE, which
    // is 1, as true.
    bool CanUseAbility(bool isCostAndCooldownSkipped, bool isMessageShown, UISimulationContext context) const
    {
        return GetCanUseAbilityStatus(isCostAndCooldownSkipped, isMessageShown, context) == CanUseAbilityStatus::CANUSE;
    }
    void UseAbility();
    void Update(float elapsed);
    // A passive ability whose own buff sits on its owner right now.
    bool IsPassiveBuffActive() const;

    bool NeedsSingleTarget() const { return m_Def.NeedsSingleTarget(); }
    bool NeedsToFaceTarget() const { return m_Def.m_needsToFaceTarget; }
    bool NeedsPositionTarget() const { return m_Def.NeedsPositionTarget(); }
    bool HasRange() const { return m_Def.HasRange(); }
    float GetRange() const;
    const TargetFilter& GetTargetFilter() const { return m_Def.m_buffApplyAction.targetFilter; }

    bool CanTargetEntity(const Entity* pTarget, bool usePlayerKnowledge, bool isMessageShown, bool isInPlace,
                         bool isExcludedForAISkipped) const;
    bool CanTargetPosition(bool isMessageShown, Entity* pGravityWell, const Vector3& offset,
                           bool isOnlyMoveTestedWhenUndetected, UISimulationContext context) const;
    bool HasRoomForStarBase(bool isMessageShown, Entity* pGravityWell, const Vector3& offset,
                            UISimulationContext context) const;
    bool IsSpaceMineLimitMet(Entity* pGravityWell, bool isMessageShown) const;
    bool IsTargetExcludedForAI(const Entity* pTarget) const;

    // Auto-cast.
    bool IsAutoCastAvailable() const { return m_Def.m_isAutoCastAvailable; }
    bool IsAutoCastEnabled(UISimulationContext context) const;
    void SetAutoCastEnabled(bool isEnabled);
    UISimulationValue<bool>& GetPendingAutoCast() { return m_PendingAutoCast; }
    // 1 to 6 name a found target; any other value is a refusal.
    int GetAutoCastTarget(Entity*& pTarget, Vector3& offset, bool isExclusivityTestSkipped) const;
    // Checks both ends of the range: 1 and 6 succeed, while 0, 7 and negative numbers do not. Test
    // the result of GetAutoCastTarget here before relying on the target and offset it takes by
    // reference.
    static bool IsAutoCastSuccess(int status) { return status >= 1 && status <= 6; }
    static bool GetAbilityRangeByLevel(const IAbilityDef& def, BuffLevelFloatTable& range);
    static bool GetFirstTargetFilter(const IAbilityDef& def, const TargetFilter*& pFilter);

    void Load(Archive& archive);
    void Save(Archive& archive) const;
    CheckSum GetCheckSum() const;

protected:
    // Protected, so code outside the class hierarchy cannot delete an ability through an IAbility
    // pointer.
    virtual ~IAbility() = default;

private:
    void Fields(ArchiveFields& fields);
    void PerformApplyAction(Entity* pTarget) const;
    int GetRadiusCountStatus(int threshold) const;
    int GetSingleTargetStatus(Entity*& pTarget) const;
    int ApplyUseTimeTest(int status) const;
    bool PassesOrderTest(const Entity* pTarget) const;
    bool MeetsTargetCondition(const Entity& candidate) const;
    // The entities in the nested range accepted by the nested filter together lack at least the
    // budget of hull (or shield) points.
    bool AreTargetsMissingPoints(bool isHull, float budget) const;
    int CountIncomingHyperspaceTargets() const;

    // Held by reference, so the definition must outlive the ability, and an ability cannot be
    // switched to another definition or be copy-assigned.
    const IAbilityDef& m_Def;
    Entity* m_pOwner = nullptr;
    Entity* m_pTarget = nullptr;
    int m_Level = -1;
    UISimulationValue<int> m_PendingLevel;
    bool m_IsAutoCastEnabled = false;
    UISimulationValue<bool> m_PendingAutoCast;
    float m_CooldownRecoveryPerc = 1.0f;
    int m_LastCooldownRecoveryTick = 0;
};

} // namespace Yarv

/*
 * Runs an ability from its definition to its use, and chooses targets when it is cast
 * automatically. The definition is read through one field list and then checked; the ability
 * itself holds a level, a cooldown, a target and the auto-cast setting. Update refills the
 * cooldown and applies passive abilities, while an active one is given a target by SetTarget and
 * then spent by UseAbility, which acts, charges the cost and empties the cooldown.
 * GetAutoCastTarget finds a target and passes it through a chain of tests, giving a numeric status
 * that says how it ended.
 */
#include "Kt/Entity/Interfaces/IAbility.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveEnum.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/AI/BuildPlanetModulesAI.h"
#include "Kt/AI/PlayerAI.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IAbilityContainer.h"
#include "Kt/Entity/Interfaces/IAntiMatterPool.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/IBombPlanet.h"
#include "Kt/Entity/Interfaces/IBuff.h"
#include "Kt/Entity/Interfaces/IBuffContainer.h"
#include "Kt/Entity/Interfaces/IBuildOverTime.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IFrigate.h"
#include "Kt/Entity/Interfaces/IMission.h"
#include "Kt/Entity/Interfaces/IMissionRosterMember.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IParent.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IResearchSubject.h"
#include "Kt/Entity/Interfaces/IShipPhysics.h"
#include "Kt/Entity/Interfaces/ISpaceMine.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISquad.h"
#include "Kt/Entity/Interfaces/IStarBase.h"
#include "Kt/Entity/Interfaces/IWeaponOwner.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Entity/Support/CombatRules.h"
#include "Kt/Entity/Support/PlanetContext.h"
#include "Kt/Entity/Support/PlanetModuleRoleType.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Galaxy/BuffSystem.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Player/PlayerSystem.h"

#include <limits>

namespace Yarv
{

namespace
{

// Looked up by the integer value of LevelSourceType, so the entries must keep the order of the
// enum. The ToString functions that read these tables are also handed to the archive fields, so
// the words belong to the data format.
const wchar_t* const LEVEL_SOURCE_NAMES[] = {L"Intrinsic", L"FixedLevel0", L"ResearchWithBase", L"ResearchWithoutBase",
                                             L"StarBaseUpgradeLevel"};
// In the order of AIUseTime. The names starting with Only are each matched by a case in
// ApplyUseTimeTest, so a new one needs an entry here, a place in the enum and a case there.
const wchar_t* const AI_USE_TIME_NAMES[] = {L"NotInCombat",
                                            L"OnlyInCombat",
                                            L"Anytime",
                                            L"HomingMineDeploymentTime",
                                            L"OnlyWithNoOrder",
                                            L"OnlyWithNoOrderOrAutoAttack",
                                            L"OnlyWithNoOrderOrAutoAttackButNotIfTargettingMine",
                                            L"OnlyWhenTakingDamage",
                                            L"OnlyWhenBombing",
                                            L"OnlyWhenAttackTargetIsInFiringSolutionAndHasAttackOrder",
                                            L"OnlyWhenOrbitingEnemyPlanet",
                                            L"OnlyWhenOrbitingEnemyOrAlliedPlanet",
                                            L"OnlyWhenManyTargetsInRange",
                                            L"OnlyWhenManyTargetsHaveShieldDamage",
                                            L"OnlyWhenManyTargetsHaveHullDamage",
                                            L"OnlyWhenManyTargetsHyperspacingTowardsMyGravityWell",
                                            L"OnlyWhenMovingThresholdDistance",
                                            L"OnlyWhenOrbitingHomeworld",
                                            L"OnlyWhenEnemyFleetWillPrevail",
                                            L"OnlyWhenAboutToDie"};
const wchar_t* const TARGET_CONDITION_NAMES[] = {L"Any",
                                                 L"HullDamageExceedsAmount",
                                                 L"ShieldDamageExceedsAmount",
                                                 L"IsDifferentRoleType",
                                                 L"IsNotAbilityDisabled",
                                                 L"IsNotWeaponDisabled",
                                                 L"HasAbilityInCooldown",
                                                 L"IsCapitalShipOrStarbase"};
const wchar_t* const USE_COST_NAMES[] = {L"AntiMatter", L"None", L"Passive", L"Resources"};
// Twelve text IDs in the order of CanUseAbilityStatus, so status 0 is CANUSE and 11 is the mine
// limit. GetStringID indexes straight into them.
const wchar_t* const STATUS_IDS[] = {
    L"IDS_CANUSEABILITYSTATUS_CANUSE",
    L"IDS_CANUSEABILITYSTATUS_ISPASSIVE",
    L"IDS_CANUSEABILITYSTATUS_INVALIDLEVEL",
    L"IDS_CANUSEABILITYSTATUS_DISABLEDBYBUFFS",
    L"IDS_CANUSEABILITYSTATUS_NOTENOUGHANTIMATTER",
    L"IDS_CANUSEABILITYSTATUS_NOTENOUGHRESOURCES",
    L"IDS_CANUSEABILITYSTATUS_OWNERNOTBUILT",
    L"IDS_CANUSEABILITYSTATUS_COOLDOWNNOTEXPIRED",
    L"IDS_CANUSEABILITYSTATUS_RESEARCHPREREQUISITESNOTMET",
    L"IDS_CANUSEABILITYSTATUS_ISSQUADNOTIN3DSPACE",
    L"IDS_CANUSEABILITYSTATUS_MINEISNOTACTIVATED",
    L"IDS_CANUSEABILITYSTATUS_MINELIMITREACHED",
};

// The largest ability level of any table.
constexpr int MAX_ABILITY_LEVEL = BuffLevelFloatTable::LEVEL_COUNT - 1;

// Takes the table by reference to an array, so its length N is part of the type and is passed on
// without being written at the call.
template <typename E, int N>
const wchar_t* EnumName(E value, const wchar_t* const (&names)[N])
{
    return ArchiveEnum::NameOf(static_cast<int>(value), names);
}

// The type of getName depends on E, which picks the right one of the four ToString overloads.
// E::Count gives the archive the number of values.
template <typename E>
void EnumField(ArchiveFields& fields, const wchar_t* label, E& value, const wchar_t* (*getName)(E))
{
    fields.Enum(label, value, static_cast<int>(E::Count), getName);
}

// Gives null both when the entity has no owning player and when the owner lacks a player part, so
// callers need a single test.
IPlayer* GetAbilityOwnerPlayer(const Entity* pEntity)
{
    Entity* pPlayer = IPlayerOwned::GetEntityPlayerOwner(pEntity);
    return pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
}

// The working level of a research subject of the player, or -1 when the player has none of it.
int GetSubjectLevel(const IPlayer& player, const EntityDefName& subjectName)
{
    Entity* pSubject = player.FindSubjectByName(subjectName);
    const IResearchSubject* pPart = pSubject != nullptr ? pSubject->GetIResearchSubjectPtr() : nullptr;
    return pPart != nullptr ? pPart->GetWorkingLevel() : -1;
}

// Both action types add mines to a gravity well, so both are held to the mine limit. The tests of
// use, of position and of auto-casting share this function; a further mine-laying action belongs
// here.
bool IsCreatingMines(BuffInstantActionType::Enum type)
{
    return type == BuffInstantActionType::CreateSpaceMine || type == BuffInstantActionType::ConvertSquadMembersToMines;
}

} // namespace

const wchar_t* IAbilityDef::ToString(LevelSourceType value)
{
    return EnumName(value, LEVEL_SOURCE_NAMES);
}

const wchar_t* IAbilityDef::ToString(AIUseTime value)
{
    return EnumName(value, AI_USE_TIME_NAMES);
}

const wchar_t* IAbilityDef::ToString(AIUseTargetCondition value)
{
    return EnumName(value, TARGET_CONDITION_NAMES);
}

const wchar_t* IAbilityDef::ToString(UseCostType value)
{
    return EnumName(value, USE_COST_NAMES);
}

// Accepts 0 to 11, the indexes of STATUS_IDS. Another value asserts and gives null, so a caller
// with an unchecked number must be ready for that.
const wchar_t* CanUseAbilityStatus::GetStringID(int status)
{
    if (status < 0 || status >= static_cast<int>(sizeof(STATUS_IDS) / sizeof(STATUS_IDS[0])))
    {
        ASSERT(false);
        return nullptr;
    }
    return STATUS_IDS[status];
}

// Validation waits until the whole definition is read, because its checks compare fields that lie
// far apart in the data.
void IAbilityDef::Load(Archive& archive)
{
    ArchiveFields fields(archive, false);
    Fields(fields);
    Validate();
}

// Loading and saving share one Fields function, which therefore cannot be const. The cast lets a
// const definition through it, with the flag set to true for saving.
void IAbilityDef::Save(Archive& archive) const
{
    ArchiveFields fields(archive, true);
    const_cast<IAbilityDef&>(*this).Fields(fields);
}

// The order of these calls is the order of the data, in both directions. Some fields exist only
// for certain values of an earlier one, so the deciding field has to come first: on loading, the
// test below it uses the value just read. Moving, adding or removing a line changes which files
// can be read.
void IAbilityDef::Fields(ArchiveFields& fields)
{
    m_buffApplyAction.Fields(fields);
    fields.Bool(L"needsToFaceTarget", m_needsToFaceTarget);
    fields.Bool(L"canCollideWithTarget", m_canCollideWithTarget);
    fields.Bool(L"moveThruTarget", m_moveThruTarget);
    fields.Bool(L"isUltimateAbility", m_isUltimateAbility);
    fields.Int(L"maxNumLevels", m_maxNumLevels);
    EnumField<LevelSourceType>(fields, L"levelSourceType", m_levelSourceType, &IAbilityDef::ToString);
    // Research with a base names two subjects: the base one makes the ability available and the
    // other raises its level. Without a base only the second is present.
    if (m_levelSourceType == LevelSourceType::ResearchWithBase)
    {
        fields.Line(L"baseSourceResearchSubject", m_baseSourceResearchSubject);
    }
    if (m_levelSourceType == LevelSourceType::ResearchWithBase ||
        m_levelSourceType == LevelSourceType::ResearchWithoutBase)
    {
        fields.Line(L"improveSourceResearchSubject", m_improveSourceResearchSubject);
    }
    // Experience levels matter for abilities whose level is stored and raised by hand; the other
    // sources work out the level from research or upgrades, so their data has no such table.
    if (m_levelSourceType == LevelSourceType::Intrinsic)
    {
        fields.Block(L"minExperienceLevelRequired", m_minExperienceLevelRequired);
    }
    if (m_levelSourceType == LevelSourceType::StarBaseUpgradeLevel)
    {
        fields.Enum(L"sourcePropertyType", m_sourcePropertyType, StarBaseUpgradePropertyType::Count,
                    &StarBaseUpgradePropertyType::ToString);
    }
    EnumField<AIUseTime>(fields, L"aiUseTime", m_aiUseTime, &IAbilityDef::ToString);
    // The amounts below belong to one use time or target condition each and are absent from the
    // data otherwise. A definition with another use time keeps the default of the member.
    if (m_aiUseTime == AIUseTime::OnlyWhenMovingThresholdDistance)
    {
        fields.Float(L"thresholdDistance", m_thresholdDistance);
    }
    if (m_aiUseTime == AIUseTime::OnlyWhenManyTargetsHaveHullDamage)
    {
        fields.Block(L"onlyAutoCastWhenTotalHullDamageExceedsAmount", m_onlyAutoCastWhenTotalHullDamageExceedsAmount);
    }
    if (m_aiUseTime == AIUseTime::OnlyWhenManyTargetsInRange)
    {
        fields.Block(L"onlyAutoCastWhenTargetCountExceedsAmount", m_onlyAutoCastWhenTargetCountExceedsAmount);
    }
    EnumField<AIUseTargetCondition>(fields, L"aiUseTargetCondition", m_aiUseTargetCondition, &IAbilityDef::ToString);
    if (m_aiUseTargetCondition == AIUseTargetCondition::HullDamageExceedsAmount)
    {
        fields.Block(L"onlyAutoCastWhenTargetHullDamageExceedsAmount", m_onlyAutoCastWhenTargetHullDamageExceedsAmount);
    }
    if (m_aiUseTargetCondition == AIUseTargetCondition::ShieldDamageExceedsAmount)
    {
        fields.Block(L"onlyAutoCastWhenTargetShieldDamageExceedsAmount",
                     m_onlyAutoCastWhenTargetShieldDamageExceedsAmount);
    }
    fields.Bool(L"isAutoCastAvailable", m_isAutoCastAvailable);
    fields.Bool(L"isAutoCastOnByDefault", m_isAutoCastOnByDefault);
    fields.Bool(L"pickRandomPlanetToExploreForAutoCastTarget", m_pickRandomPlanetToExploreForAutoCastTarget);
    fields.Bool(L"ignoreNonCombatShipsForAutoCastTarget", m_ignoreNonCombatShipsForAutoCastTarget);
    fields.Float(L"onlyAutoCastWhenDamageTakenExceedsPerc", m_onlyAutoCastWhenDamageTakenExceedsPerc);
    EnumField<UseCostType>(fields, L"useCostType", m_useCostType, &IAbilityDef::ToString);
    // A passive ability is not ordered and has no cooldown, so it has none of these fields. The
    // other three share the cooldown and the acknowledgement sound, and the two with a price put
    // it in front. An ability that costs nothing still has a cooldown.
    switch (m_useCostType)
    {
        case UseCostType::AntiMatter:
        case UseCostType::None:
        case UseCostType::Resources:
            if (m_useCostType == UseCostType::AntiMatter)
            {
                fields.Block(L"antiMatterCost", m_antiMatterCost);
            }
            if (m_useCostType == UseCostType::Resources)
            {
                fields.Block(L"resourceCost", m_resourceCost);
            }
            fields.Block(L"cooldownTime", m_cooldownTime);
            fields.Enum(L"orderAcknowledgementType", m_orderAcknowledgementType, UnitSoundType::Count,
                        &UnitSoundType::ToString);
            break;
        case UseCostType::Passive:
            break;
        default:
            ASSERT(false);
            break;
    }
    fields.Block(L"researchPrerequisites", m_researchPrerequisites);
    fields.Text(L"nameStringID", m_nameStringID);
    fields.Text(L"descStringID", m_descStringID);
}

// Reports faults through asserts and changes nothing, so a definition that fails a check is still
// kept as it was read.
void IAbilityDef::Validate() const
{
    // PerformApplyAction executes this action at the moment of use, so a trigger that waits for
    // something else has no place at this level.
    ASSERT(m_buffApplyAction.instantActionTriggerType == InstantActionTriggerType::AlwaysPerform);
    // Turning towards a target or moving through it makes sense only when there is one entity to
    // turn to, which rules out self, area and position abilities.
    if (m_needsToFaceTarget || m_moveThruTarget)
    {
        ASSERT(NeedsSingleTarget());
    }
    // The required experience may stay equal from one level to the next but must not fall. With 3
    // levels it compares level 0 with 1 and 1 with 2. The second bound keeps the index inside the
    // table when the data asks for more levels than it holds.
    for (int i = 1; i < m_maxNumLevels && i <= MAX_ABILITY_LEVEL; ++i)
    {
        ASSERT_TEXT(m_minExperienceLevelRequired.GetValueAtLevel(i - 1) <=
                        m_minExperienceLevelRequired.GetValueAtLevel(i),
                    L"m_minExperienceLevelRequired.GetValueAtLevel(i - 1) <= "
                    L"m_minExperienceLevelRequired.GetValueAtLevel(i)");
    }
    // The base subject has to be among the prerequisites too, so that the level worked out in
    // GetLevel and the prerequisite test in GetCanUseAbilityStatus agree on when the ability is
    // available.
    if (m_levelSourceType == LevelSourceType::ResearchWithBase)
    {
        ASSERT_TEXT(m_researchPrerequisites.Contains(m_baseSourceResearchSubject),
                    L"m_researchPrerequisites.HasSubject(m_baseSourceResearchSubject)");
    }
    // Passive abilities are applied by Update and so cannot be auto-cast. An ability with
    // auto-cast needs both a use time and a target condition; one without must leave both Invalid
    // and cannot be on by default.
    if (m_isAutoCastAvailable)
    {
        ASSERT(m_useCostType != UseCostType::Passive);
        ASSERT(m_aiUseTime != AIUseTime::Invalid && m_aiUseTargetCondition != AIUseTargetCondition::Invalid);
    }
    else
    {
        ASSERT(m_aiUseTime == AIUseTime::Invalid && m_aiUseTargetCondition == AIUseTargetCondition::Invalid);
        ASSERT(!m_isAutoCastOnByDefault);
    }
}

bool IAbilityDef::NeedsSingleTarget() const
{
    return m_buffApplyAction.GetTargetting() == BuffInstantActionTargetting::SingleTarget;
}

bool IAbilityDef::NeedsPositionTarget() const
{
    return m_buffApplyAction.GetTargetting() == BuffInstantActionTargetting::PositionTarget;
}

// The highest level index, counted from 0: 3 levels give 2. It is held to the last entry of the
// level tables, so that a level at or below it does not read past their end. A definition with 0
// levels gives -1, the value for no level.
int IAbilityDef::GetMaxLevel() const
{
    return m_maxNumLevels - 1 < MAX_ABILITY_LEVEL ? m_maxNumLevels - 1 : MAX_ABILITY_LEVEL;
}

// The ability.

IAbility::IAbility(Entity* pEntity, const IAbilityDef& def)
    : EntityInterface(pEntity), m_Def(def), m_IsAutoCastEnabled(def.m_isAutoCastOnByDefault)
{
}

// A target is also noted with the buff system, under the ability's own entity; clearing the target
// with null does not undo that here. An entity outside a galaxy just stores the pointer.
void IAbility::SetTarget(Entity* pTarget)
{
    m_pTarget = pTarget;
    // Two different owners meet in this class. EntityInterface::GetOwner is the entity of the
    // ability itself, while m_pOwner is the unit that carries the ability and acts with it. The
    // explicit qualification keeps them apart.
    Galaxy* const pGalaxy = pTarget != nullptr ? EntityInterface::GetOwner()->GetGalaxy() : nullptr;
    if (pGalaxy != nullptr)
    {
        pGalaxy->GetBuffSystem().NoteAbilityWithTarget(*EntityInterface::GetOwner());
    }
}

// The target is a plain pointer, so it has to be dropped when its entity goes away; otherwise
// UseAbility or Save would follow a dead pointer. The carrying unit in m_pOwner is not cleared
// here.
void IAbility::OnEntityReleased(const Entity* pEntity)
{
    if (m_pTarget == pEntity)
    {
        m_pTarget = nullptr;
    }
}

// Levels are indexes from 0, and -1 means that the ability is not available yet. Apart from the
// stored level of the Intrinsic source, the level is worked out anew on each call, so finished
// research shows at once without a notice to the ability.
int IAbility::GetLevel(UISimulationContext context) const
{
    int level = -1;
    const IPlayer* pPlayer = GetAbilityOwnerPlayer(m_pOwner);
    switch (m_Def.m_levelSourceType)
    {
        case IAbilityDef::LevelSourceType::Intrinsic:
            // The one source that uses the context, since it is the only one with a stored level
            // that a pending change can apply to.
            level = m_PendingLevel.Get(m_Level, context);
            break;
        case IAbilityDef::LevelSourceType::FixedLevel0:
            level = 0;
            break;
        case IAbilityDef::LevelSourceType::ResearchWithBase:
            // An ability whose unit has no player is not held back by research and works at its
            // first level.
            if (pPlayer == nullptr)
            {
                level = 0;
            }
            else if (GetSubjectLevel(*pPlayer, m_Def.m_baseSourceResearchSubject) < 1)
            {
                // The base subject must have reached level 1. Below that, or when the player does
                // not have it, the ability is unavailable whatever the improving subject says.
                level = -1;
            }
            else if (!m_Def.m_improveSourceResearchSubject.IsValid())
            {
                level = 0;
            }
            else
            {
                // With a base, the improving subject's level is taken as it is: level 0 gives 0
                // and level 2 gives 2, because the base subject has already granted the first
                // step.
                level = GetSubjectLevel(*pPlayer, m_Def.m_improveSourceResearchSubject);
            }
            break;
        case IAbilityDef::LevelSourceType::ResearchWithoutBase:
            if (pPlayer == nullptr)
            {
                level = 0;
            }
            else
            {
                // Without a base, the first research level has to unlock the ability itself, so
                // the count is shifted by one: subject level 0 gives -1, 1 gives 0 and 3 gives 2.
                // A missing subject stays at -1 instead of becoming -2, which the tests for -1
                // would not catch.
                const int subjectLevel = GetSubjectLevel(*pPlayer, m_Def.m_improveSourceResearchSubject);
                level = subjectLevel < 0 ? -1 : subjectLevel - 1;
            }
            break;
        case IAbilityDef::LevelSourceType::StarBaseUpgradeLevel:
            ASSERT(m_pOwner != nullptr && m_pOwner->GetIStarBasePtr() != nullptr);
            {
                // An upgrade value of 2.7 is floored to 2 and gives level 1; a value from 0 up to
                // 1 gives -1, so an upgrade is needed first. The comparison keeps the subtraction
                // from overflowing when the floored value is the smallest int.
                const int floored =
                    Math::Floor(IStarBase::GetEntityUpgradePropertyValue(m_pOwner, m_Def.m_sourcePropertyType));
                level = floored > std::numeric_limits<int>::min() ? floored - 1 : -1;
            }
            break;
        default:
            break;
    }
    // Caps the level from above and lets -1 through. With 4 levels, a research level of 5 gives 3,
    // so research may go further than the ability's tables.
    const int maxLevel = m_Def.GetMaxLevel();
    return level < maxLevel ? level : maxLevel;
}

// Levels start at 0, so an ability with 4 levels is at its top at 3.
bool IAbility::IsMaxLevel(UISimulationContext context) const
{
    return GetLevel(context) >= m_Def.m_maxNumLevels - 1;
}

// For an ability not yet learned the level is -1, so this reads the requirement of level 0. Beyond
// the end of the table it gives 0 without a lookup; that 0 does not mean that a further level can
// be had, which is for IsMaxLevel to answer.
int IAbility::GetRequiredExperienceLevelForNextLevel(UISimulationContext context) const
{
    const int next = GetLevel(context) + 1;
    return next > MAX_ABILITY_LEVEL ? 0 : static_cast<int>(m_Def.m_minExperienceLevelRequired.GetValueAtLevel(next));
}

// Raises the stored level, which GetLevel reads for the Intrinsic source alone; for the other
// sources the change would have no effect. Both conditions are asserts, so the caller has to test
// for the maximum first.
void IAbility::IncreaseLevel()
{
    ASSERT_TEXT(m_Def.m_levelSourceType == IAbilityDef::LevelSourceType::Intrinsic,
                L"m_def->m_levelSourceType == IAbilityDef::LevelSourceType::Intrinsic");
    ASSERT_TEXT(!IsMaxLevel(UISimulationContext::Simulation), L"!IsMaxLevel(UISimulationContext::Simulation)");
    ++m_Level;
}

bool IAbility::HasCooldown() const
{
    return m_Def.m_useCostType != IAbilityDef::UseCostType::Passive;
}

// The plain time from the table. Buffs that speed up recovery do not show here but in
// GetCooldownRecoveryRate.
float IAbility::GetCooldownTime() const
{
    ASSERT_TEXT(HasCooldown(), L"HasCooldown()");
    return m_Def.m_cooldownTime.GetValueAtLevel(GetLevel(UISimulationContext::Simulation));
}

// Buffs can make abilities cheaper or dearer, but ultimates keep the price of the table. A cost of
// 100 with a multiplier of 0.8 gives 80, and a unit without a buff container pays the full 100.
// The use test and the charge in UseAbility both call this, so they apply the same rule.
float IAbility::GetAntiMatterCost(UISimulationContext context) const
{
    float cost = m_Def.m_antiMatterCost.GetValueAtLevel(GetLevel(context));
    const IBuffContainer* pBuffs = m_pOwner != nullptr ? m_pOwner->GetIBuffContainerPtr() : nullptr;
    if (!m_Def.m_isUltimateAbility && pBuffs != nullptr)
    {
        cost *= pBuffs->GetFloatModifierMultiplier(BuffEntityModifierType::AntimatterCostOfNonUltimates);
    }
    return cost;
}

// The share of the cooldown regained per unit of elapsed time: a cooldown of 10 gives 0.1, and a
// buff multiplier of 1.5 makes that 0.15. At level -1 there is no table entry to read and nothing
// is regained.
float IAbility::GetCooldownRecoveryRate(UISimulationContext context) const
{
    const int level = GetLevel(context);
    if (level == -1)
    {
        return 0.0f;
    }
    const float cooldown = m_Def.m_cooldownTime.GetValueAtLevel(level);
    // A cooldown of 0 recovers at once.
    float rate = cooldown > 0.0f ? 1.0f / cooldown : std::numeric_limits<float>::max();
    const IBuffContainer* pBuffs = m_pOwner != nullptr ? m_pOwner->GetIBuffContainerPtr() : nullptr;
    // The multiplier is left out for a cooldown of 0, because the rate is then the largest float
    // and a factor above 1 would push it to infinity.
    if (pBuffs != nullptr && cooldown > 0.0f)
    {
        rate *= pBuffs->GetFloatModifierMultiplier(BuffEntityModifierType::AbilityCooldownRate);
    }
    return rate;
}

// Gives the share still to wait, from 1 down to 0, and not a time. Between updates it projects the
// stored share forward: with 0.5 recovered, a rate of 0.1 and 200 ticks since the last update, it
// adds 0.1 * 200 * 0.01 = 0.2 and leaves 0.3. The projection is returned and not stored.
float IAbility::GetRemainingCooldown(UISimulationContext context) const
{
    if (GetLevel(context) == -1)
    {
        return 0.0f;
    }
    const int deltaTicks = g_TimeSystem.GetTick() - m_LastCooldownRecoveryTick;
    ASSERT_TEXT(deltaTicks >= 0, L"deltaTicks >= 0");
    const float projected =
        m_CooldownRecoveryPerc + GetCooldownRecoveryRate(context) * static_cast<float>(deltaTicks) * 0.01f;
    return projected < 1.0f ? 1.0f - projected : 0.0f;
}

// Gives the first reason that stands against the use, or CANUSE. The order decides which reason
// and which message the player gets: construction, level and disabling buffs come before the
// cooldown and the price, and the rules about squads and mines come last. Skipping cost and
// cooldown leaves the remaining tests in force.
CanUseAbilityStatus::Enum IAbility::GetCanUseAbilityStatus(bool isCostAndCooldownSkipped, bool isMessageShown,
                                                           UISimulationContext context) const
{
    using Status = CanUseAbilityStatus::Enum;
    Status status = CanUseAbilityStatus::CANUSE;
    const IBuildOverTime* const pOwnerBuild = m_pOwner != nullptr ? m_pOwner->GetIBuildOverTimePtr() : nullptr;
    if (pOwnerBuild != nullptr && !pOwnerBuild->IsConstructionFinished())
    {
        status = CanUseAbilityStatus::OWNERNOTBUILT;
    }
    // Passive abilities are refused here, but only while cost and cooldown are being tested.
    // Update has to ask with both skipped, or it would get ISPASSIVE and could not apply them.
    if (!isCostAndCooldownSkipped)
    {
        if (status != CanUseAbilityStatus::CANUSE)
        {
            return status;
        }
        if (m_Def.m_useCostType == IAbilityDef::UseCostType::Passive)
        {
            return CanUseAbilityStatus::ISPASSIVE;
        }
    }
    const int ownerPlayerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(m_pOwner);
    // Raises a message for the unit's player if the caller wants messages. Tests made in the
    // background or for the computer pass false and stay silent.
    auto raise = [&](GameEventType::Enum type, const wchar_t* textID)
    {
        if (isMessageShown && m_pOwner != nullptr)
        {
            PlanetContext::RaiseGameEvent(*m_pOwner, ownerPlayerIndex, type, textID);
        }
    };
    if (status == CanUseAbilityStatus::CANUSE)
    {
        const IBuffContainer* pBuffs = m_pOwner != nullptr ? m_pOwner->GetIBuffContainerPtr() : nullptr;
        // The level is tested before the cost, because the cost and cooldown tables are read with
        // it and -1 is no entry of theirs.
        if (GetLevel(context) == -1)
        {
            status = CanUseAbilityStatus::INVALIDLEVEL;
        }
        else if (pBuffs != nullptr && pBuffs->AreAbilitiesDisabled() &&
                 m_Def.m_buffApplyAction.buffInstantActionType != BuffInstantActionType::Explore)
        {
            // Exploring is exempt from the buffs that disable abilities; the condition above lets
            // it through.
            status = CanUseAbilityStatus::DISABLEDBYBUFFS;
            raise(GameEventType::UseAbilityDisabledByDebuff, L"IDS_GAMEMESSAGE_USEABILITYDISABLEDBYDEBUFF");
        }
    }
    if (status != CanUseAbilityStatus::CANUSE)
    {
        return status;
    }
    if (!isCostAndCooldownSkipped)
    {
        // Reads the share stored by the last Update, not the projection of GetRemainingCooldown.
        // Update caps the share at exactly 1, so a full cooldown passes this comparison.
        if (m_CooldownRecoveryPerc < 1.0f)
        {
            raise(GameEventType::UseAbilityCooldownNotExpired, L"IDS_GAMEMESSAGE_USEABILITYCOOLDOWNNOTEXPIRED");
            return CanUseAbilityStatus::COOLDOWNNOTEXPIRED;
        }
        if (m_Def.m_useCostType == IAbilityDef::UseCostType::AntiMatter)
        {
            // A unit with no antimatter pool is treated like one whose pool is too low.
            const IAntiMatterPool* pPool = m_pOwner != nullptr ? m_pOwner->GetIAntiMatterPoolPtr() : nullptr;
            if (pPool == nullptr || !pPool->HasAntiMatter(GetAntiMatterCost(context)))
            {
                raise(GameEventType::UseAbilityNoAntimatter, L"IDS_GAMEMESSAGE_USEABILITYNOANTIMATTER");
                return CanUseAbilityStatus::NOTENOUGHANTIMATTER;
            }
        }
        if (m_Def.m_useCostType == IAbilityDef::UseCostType::Resources)
        {
            const IPlayer* pPlayer = GetAbilityOwnerPlayer(m_pOwner);
            // The message flag goes to the purchase test, which is why there is no raise call in
            // this branch.
            if (pPlayer == nullptr || !pPlayer->CanMakePurchase(m_Def.m_resourceCost, isMessageShown, context))
            {
                return CanUseAbilityStatus::NOTENOUGHRESOURCES;
            }
        }
    }
    // Prerequisites are tested even when cost and cooldown are skipped, so they hold for passive
    // abilities as well. A unit without a player has no research to ask for and passes.
    const IPlayer* pPlayer = GetAbilityOwnerPlayer(m_pOwner);
    if (pPlayer != nullptr && !pPlayer->ArePrerequisitesMet(m_Def.m_researchPrerequisites, isMessageShown, false))
    {
        return CanUseAbilityStatus::RESEARCHPREREQUISITESNOTMET;
    }
    // A squad acts through its fighters, so one that has them all in the hangar cannot.
    if (const ISquad* const pSquad = m_pOwner != nullptr ? m_pOwner->GetISquadPtr() : nullptr;
        pSquad != nullptr && pSquad->GetFirstUndockedFighter() == nullptr)
    {
        raise(GameEventType::UseAbilityNoUndockedSquadMembers, L"IDS_GAMEMESSAGE_USEABILITYNOUNDOCKEDSQUADMEMBERS");
        return CanUseAbilityStatus::ISSQUADNOTIN3DSPACE;
    }
    if (const ISpaceMine* const pMine = m_pOwner != nullptr ? m_pOwner->GetISpaceMinePtr() : nullptr;
        pMine != nullptr && !pMine->IsActivated())
    {
        raise(GameEventType::UseAbilityMineIsNotActivated, L"IDS_GAMEMESSAGE_USEABILITYMINEISNOTACTIVATED");
        return CanUseAbilityStatus::MINEISNOTACTIVATED;
    }
    // An ability that lays mines also needs room under the limit of the gravity well where the
    // unit is now. CanTargetPosition makes the same test for the well aimed at.
    if (IsCreatingMines(m_Def.m_buffApplyAction.buffInstantActionType) &&
        !IsSpaceMineLimitMet(IChild::GetEntityOrbitBody(m_pOwner), isMessageShown))
    {
        return CanUseAbilityStatus::MINELIMITREACHED;
    }
    return CanUseAbilityStatus::CANUSE;
}

// Hands the action to the definition's executor. The carrying unit is entered as owner and as both
// first and last spawner, because the effect starts with it directly and no buff stands between.
// The target may be null: Update passes none for passive abilities.
void IAbility::PerformApplyAction(Entity* pTarget) const
{
    if (m_pOwner == nullptr)
    {
        return;
    }
    BuffInstantActionParams params;
    params.owner = m_pOwner;
    params.firstSpawner = m_pOwner;
    params.lastSpawner = m_pOwner;
    params.firstSpawnerPlayerOwner = IPlayerOwned::GetEntityPlayerOwner(m_pOwner);
    params.target = pTarget;
    // The level is fixed at the time of use and goes along with the action.
    params.level = GetLevel(UISimulationContext::Simulation);
    m_Def.m_buffApplyAction.Execute(params);
}

// Works on the target stored by SetTarget, so that call has to come first. The use test is an
// assert and not a guard: a caller must have asked CanUseAbility itself. The action runs first,
// then the price is taken, the buffs are told and the cooldown is emptied.
void IAbility::UseAbility()
{
    ASSERT_TEXT(CanUseAbility(false, false, UISimulationContext::Simulation),
                L"CanUseAbility(false, false, UISimulationContext::Simulation)");
    PerformApplyAction(m_pTarget);
    if (m_Def.m_useCostType == IAbilityDef::UseCostType::AntiMatter)
    {
        // An ability of cost type None matches neither branch and goes straight on to the buffs
        // and the cooldown.
        if (IAntiMatterPool* pPool = m_pOwner != nullptr ? m_pOwner->GetIAntiMatterPoolPtr() : nullptr)
        {
            pPool->RemoveAntiMatter(GetAntiMatterCost(UISimulationContext::Simulation));
        }
    }
    else if (m_Def.m_useCostType == IAbilityDef::UseCostType::Resources)
    {
        IPlayer* pPlayer = GetAbilityOwnerPlayer(m_pOwner);
        ASSERT_TEXT(pPlayer != nullptr, L"ownerPlayer != NULL");
        if (pPlayer != nullptr)
        {
            pPlayer->MakePurchase(m_Def.m_resourceCost, ResourceChangeContext::Invalid);
        }
    }
    if (IBuffContainer* pBuffs = m_pOwner != nullptr ? m_pOwner->GetIBuffContainerPtr() : nullptr)
    {
        pBuffs->OnAbilityUsed();
    }
    // Starts the cooldown. Until Update has brought the share back to 1, GetCanUseAbilityStatus
    // answers COOLDOWNNOTEXPIRED.
    m_CooldownRecoveryPerc = 0.0f;
}

// Meant to be called regularly with the time passed since the last call. An ability takes one of
// two ways: passive ones are applied again on each update for as long as they may be used, the
// others regain their cooldown.
void IAbility::Update(float elapsed)
{
    if (m_Def.m_useCostType == IAbilityDef::UseCostType::Passive &&
        CanUseAbility(true, false, UISimulationContext::Simulation))
    {
        PerformApplyAction(nullptr);
    }
    if (HasCooldown())
    {
        // With a cooldown of 20 the rate is 0.05, so an elapsed 0.5 adds 0.025. The result is
        // capped at 1, so time spent ready is not saved up for the next cooldown.
        const float recovered =
            m_CooldownRecoveryPerc + GetCooldownRecoveryRate(UISimulationContext::Simulation) * elapsed;
        m_CooldownRecoveryPerc = recovered < 1.0f ? recovered : 1.0f;
        if (PlanetContext::IsDeveloperToggleOn(L"Instant Ability Cooldowns"))
        {
            m_CooldownRecoveryPerc = 1.0f;
        }
        // Marks the moment up to which the share is correct. GetRemainingCooldown projects from
        // this tick; without it, time already counted here would be counted twice.
        m_LastCooldownRecoveryTick = g_TimeSystem.GetTick();
    }
}

// True only for a passive ability that puts a buff on its own unit, and only while the unit has
// that buff. Passives that act on other entities answer false even while they work.
bool IAbility::IsPassiveBuffActive() const
{
    const BuffInstantAction& action = m_Def.m_buffApplyAction;
    if (m_Def.m_useCostType != IAbilityDef::UseCostType::Passive || !action.AppliesBuff() ||
        action.GetTargetting() != BuffInstantActionTargetting::SelfTarget || m_pOwner == nullptr)
    {
        return false;
    }
    const IBuffContainer* const pBuffs = m_pOwner->GetIBuffContainerPtr();
    return pBuffs != nullptr && pBuffs->DoesBuffExist(action.buffType);
}

float IAbility::GetRange() const
{
    return m_Def.m_buffApplyAction.range.GetValueAtLevel(GetLevel(UISimulationContext::Simulation));
}

// Keeps the computer from wasting a buff on a target that already has it. Whether that matters is
// a setting of the buff, read from the reference entity of its type. When the target, the buff or
// its container is missing, the target counts as open.
bool IAbility::IsTargetExcludedForAI(const Entity* pTarget) const
{
    const BuffInstantAction& action = m_Def.m_buffApplyAction;
    if (pTarget == nullptr || !action.buffType.IsValid() || EntitySystem::GetActive() == nullptr)
    {
        return false;
    }
    const Entity* pRef = EntitySystem::GetActive()->GetEntityRef(action.buffType);
    const IBuff* pBuff = pRef != nullptr ? pRef->GetIBuffPtr() : nullptr;
    const IBuffContainer* pBuffs = pTarget->GetIBuffContainerPtr();
    if (pBuff == nullptr || pBuffs == nullptr)
    {
        return false;
    }
    switch (pBuff->GetDefinition().buffExclusivityForAIType)
    {
        // In the first case a buff of this type from whichever player rules the target out. In the
        // second only one from the same player does, so two players can each place theirs on one
        // target.
        case BuffExclusivityForAIType::ExclusiveForAllPlayers:
            return pBuffs->DoesBuffExist(action.buffType);
        case BuffExclusivityForAIType::ExclusivePerPlayer:
            return pBuffs->GetBuffOfTypeFromPlayer(action.buffType, IPlayerOwned::GetEntityPlayerOwner(m_pOwner)) !=
                   nullptr;
        default:
            return false;
    }
}

// Position abilities are settled first, then the cheap refusals, and the target filter has the
// last word. In place means that the unit is not to travel: the target must share its gravity well
// and, for units with weapons, be within attack range already.
bool IAbility::CanTargetEntity(const Entity* pConstTarget, bool usePlayerKnowledge, bool isMessageShown, bool isInPlace,
                               bool isExcludedForAISkipped) const
{
    // The filter's test reads the target only.
    Entity* const pTarget = const_cast<Entity*>(pConstTarget);
    const int ownerPlayerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(m_pOwner);
    // An ability aimed at a spot takes no entity as target, except the unit itself, which stands
    // for the place where it is. That needs a gravity well, since positions are given relative to
    // one.
    if (NeedsPositionTarget())
    {
        if (pTarget == m_pOwner && IChild::GetEntityOrbitBody(m_pOwner) != nullptr)
        {
            return true;
        }
        if (isMessageShown && m_pOwner != nullptr)
        {
            PlanetContext::RaiseGameEvent(*m_pOwner, ownerPlayerIndex,
                                          GameEventType::UseAbilityCannotUseAbitraryLocationOnEntity,
                                          L"IDS_GAMEMESSAGE_USEABILITYCANNOTUSEABITRARYLOCATIONONENTITY");
        }
        return false;
    }
    // Self and area abilities have no target to choose, so a caller should not ask for one; if it
    // does, the answer is true after the assert.
    if (!NeedsSingleTarget())
    {
        ASSERT(false);
        return true;
    }
    if (isInPlace)
    {
        // A target outside a gravity well is refused even if the unit is outside one too, so two
        // missing wells do not count as the same place.
        const Entity* pWell = IChild::GetEntityOrbitBody(pTarget);
        if (pTarget == nullptr || pWell == nullptr || pWell != IChild::GetEntityOrbitBody(m_pOwner))
        {
            return false;
        }
    }
    if (isExcludedForAISkipped && IsTargetExcludedForAI(pTarget))
    {
        return false;
    }
    TargetRangeInfo rangeInfo;
    if (HasRange())
    {
        // A unit that may move closes in on its own, so only reachability is asked of the target;
        // in place it must already be within its attacker's reach.
        const float range = GetRange();
        const bool canMove = m_pOwner->GetIMovePtr() != nullptr && IShipPhysics::CanEntityMove(m_pOwner);
        const IAttacker* pAttacker = m_pOwner->GetIAttackerPtr();
        if (canMove && pAttacker != nullptr)
        {
            // Both the range and the way to measure it go to the filter. Reachable leaves room for
            // the unit to close in, so the strict range test is added here for the in-place case
            // alone.
            rangeInfo.range = range;
            rangeInfo.rangeType = TargetRangeType::Reachable;
            if (isInPlace && !pAttacker->IsInAttackRange(pTarget, range))
            {
                return false;
            }
        }
        else if (!canMove)
        {
            // A unit that cannot move has to have the target within its range now, measured as
            // plain distance.
            rangeInfo.range = range;
            rangeInfo.rangeType = TargetRangeType::Distance;
        }
    }
    return GetTargetFilter().IsValidTarget(pTarget, m_pOwner, IPlayerOwned::GetEntityPlayerOwner(m_pOwner), m_pOwner,
                                           usePlayerKnowledge, isMessageShown, rangeInfo);
}

// The unit must be able to go to the well in the first place; after that come the rules of what is
// to be created there. The offset matters for star bases alone, as the mine limit counts for the
// whole well.
bool IAbility::CanTargetPosition(bool isMessageShown, Entity* pGravityWell, const Vector3& offset,
                                 bool isOnlyMoveTestedWhenUndetected, UISimulationContext context) const
{
    ASSERT_TEXT(m_pOwner != nullptr && m_pOwner->GetIMovePtr() != nullptr, L"m_owner->GetIMovePtr() != NULL");
    const bool canMove =
        m_pOwner->GetIMovePtr()->GetMoveTargetStatus(pGravityWell, isMessageShown, true) == IMove::MOVE_TARGET_VALID;
    if (isOnlyMoveTestedWhenUndetected && pGravityWell != nullptr)
    {
        // What the player cannot see it cannot judge: an undetected well is tested by the move alone.
        const Entity* const pPlayer = IPlayerOwned::GetEntityPlayerOwner(m_pOwner);
        if (pPlayer != nullptr && !pPlayer->GetIPlayerPtr()->IsEntityDetected(*pGravityWell))
        {
            return canMove;
        }
    }
    if (!canMove)
    {
        return false;
    }
    if (IsCreatingMines(m_Def.m_buffApplyAction.buffInstantActionType))
    {
        // Mines are limited by number and not by space, so no radius is tested for them here.
        return IsSpaceMineLimitMet(pGravityWell, isMessageShown);
    }
    if (m_Def.m_buffApplyAction.buffInstantActionType == BuffInstantActionType::CreateStarBase)
    {
        return HasRoomForStarBase(isMessageShown, pGravityWell, offset, context);
    }
    return true;
}

// Tests for free space first and then for the number of star bases the player already has in this
// well. Each refusal has its own message.
bool IAbility::HasRoomForStarBase(bool isMessageShown, Entity* pGravityWell, const Vector3& offset,
                                  UISimulationContext context) const
{
    const int ownerPlayerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(m_pOwner);
    const GalaxyPosition position = ISpatial::GetEntityBasis(pGravityWell).position + offset;
    // The range of the action serves here as the radius that must be free around the spot, not as
    // a distance to the unit.
    const float radius = m_Def.m_buffApplyAction.range.GetValueAtLevel(GetLevel(context));
    // The constructor stands where the star base will: it is spent, so it takes no room.
    if (!IOrbitBody::IsSpotFreeExcept(pGravityWell, position, radius, m_pOwner, true))
    {
        if (isMessageShown)
        {
            PlanetContext::RaiseGameEvent(*m_pOwner, ownerPlayerIndex,
                                          GameEventType::UseAbilityNotEnoughRoomForStarBase,
                                          L"IDS_GAMEMESSAGE_USEABILITYNOTENOUGHROOMFORSTARBASE");
        }
        return false;
    }
    const IParent* const pParent = pGravityWell->GetIParentPtr();
    const IOrbitBody* const pOrbitBody = pGravityWell->GetIOrbitBodyPtr();
    // The limit applies per player, so without one there is nothing to count. A well without the
    // needed parts and the developer toggle also skip the count, though the space test above has
    // been made by then.
    if (ownerPlayerIndex == -1 || pParent == nullptr || pOrbitBody == nullptr ||
        PlanetContext::IsDeveloperToggleOn(L"No Slot Restrictions"))
    {
        return true;
    }
    // Counts the player's own star bases in this well; those of allies and enemies do not matter.
    // With a limit of 1, the first can be built and a second is refused, because 1 is not below 1.
    int count = 0;
    const EntityList& starBases = pParent->GetStarBases();
    for (EntityList::ConstIterator i = starBases.Begin(); i != starBases.End(); ++i)
    {
        count += IPlayerOwned::GetEntityPlayerOwnerIndex(*i) == ownerPlayerIndex ? 1 : 0;
    }
    if (count >= pOrbitBody->GetMaxStarBaseCountPerPlayer())
    {
        if (isMessageShown)
        {
            PlanetContext::RaiseGameEvent(*m_pOwner, ownerPlayerIndex, GameEventType::UseAbilityTooManyStarBases,
                                          L"IDS_GAMEMESSAGE_USEABILITYTOOMANYSTARBASES");
        }
        return false;
    }
    return true;
}

// Despite the wording, true means that there is still room for mines and false that the limit is
// reached. The limit is kept per player and gravity well. A missing player or well asserts and
// then passes.
bool IAbility::IsSpaceMineLimitMet(Entity* pGravityWell, bool isMessageShown) const
{
    const Entity* pPlayer = IPlayerOwned::GetEntityPlayerOwner(m_pOwner);
    ASSERT_TEXT(pPlayer != nullptr && pGravityWell != nullptr && pGravityWell->GetIOrbitBodyPtr() != nullptr,
                L"(ownerPlayer != 0) && (orbitBody != 0) && (orbitBody->GetIOrbitBodyPtr() != 0)");
    if (pPlayer == nullptr || pGravityWell == nullptr || pGravityWell->GetIOrbitBodyPtr() == nullptr ||
        PlanetContext::IsDeveloperToggleOn(L"No Slot Restrictions"))
    {
        return true;
    }
    const int playerIndex = pPlayer->GetIPlayerPtr()->GetIndex();
    if (pGravityWell->GetIOrbitBodyPtr()->HasSpaceMineRoom(playerIndex))
    {
        return true;
    }
    if (isMessageShown)
    {
        PlanetContext::RaiseGameEvent(*m_pOwner, playerIndex, GameEventType::SpaceMineLimitReached,
                                      L"IDS_GAMEMESSAGE_SPACEMINELIMITREACHED");
    }
    return false;
}

// For a unit run by the computer the stored setting is ignored and worked out from the definition;
// for a unit run by a player the setting decides. An ability that offers no auto-cast and the
// developer toggle end the question before that.
bool IAbility::IsAutoCastEnabled(UISimulationContext context) const
{
    if (!IsAutoCastAvailable() || PlanetContext::IsDeveloperToggleOn(L"Auto Cast Disabled"))
    {
        return false;
    }
    if (PlayerAI::IsUnitAIControlActiveFor(m_pOwner))
    {
        // The computer's units cast what a player would leave on, and their cannons, ultimates and
        // squads' mines; the mine layer of a mine-building mission lays its mines as well.
        const bool isCreatingMines = IsCreatingMines(m_Def.m_buffApplyAction.buffInstantActionType);
        const Entity* const pMission = IMissionRosterMember::GetMissionOf(m_pOwner);
        const bool isMineMissionMember =
            pMission != nullptr && pMission->GetIMissionPtr()->GetMissionType() == MissionType::BuildMines;
        // Four reasons, of which one is enough. The mine-laying one also asks who carries the
        // ability: a squad may lay its mines freely, while another unit must be on a mission to
        // build mines.
        return m_Def.m_isAutoCastOnByDefault ||
               IPlanetModule::IsEntityOfRoleType(m_pOwner, PlanetModuleRoleType::CANNON) || m_Def.m_isUltimateAbility ||
               (isCreatingMines && (m_pOwner->GetISquadPtr() != nullptr || isMineMissionMember));
    }
    return m_PendingAutoCast.GetLatest(m_IsAutoCastEnabled, context);
}

// Changes the player's setting. While the computer controls the unit, IsAutoCastEnabled does not
// look at it.
void IAbility::SetAutoCastEnabled(bool isEnabled)
{
    ASSERT_TEXT(IsAutoCastAvailable(), L"IsAutoCastAvailable()");
    m_IsAutoCastEnabled = isEnabled;
}

void IAbility::Load(Archive& archive)
{
    ArchiveFields fields(archive, false);
    Fields(fields);
}

void IAbility::Save(Archive& archive) const
{
    ArchiveFields fields(archive, true);
    const_cast<IAbility&>(*this).Fields(fields);
}

// The saved state, in the order of the data, with the two entities stored as references. Pending
// changes are not among the fields. A field added here changes the format and belongs in
// GetCheckSum too.
void IAbility::Fields(ArchiveFields& fields)
{
    EntityReferenceField(fields, L"owner", m_pOwner);
    EntityReferenceField(fields, L"target", m_pTarget);
    fields.Int(L"level", m_Level);
    fields.Bool(L"isAutoCastEnabled", m_IsAutoCastEnabled);
    fields.Float(L"cooldownRecoveryPerc", m_CooldownRecoveryPerc);
    fields.Int(L"lastCooldownRecoveryTick", m_LastCooldownRecoveryTick);
}

// Covers the same six values that Fields saves, so two copies of the game state that differ in one
// of them can be told apart. The pending level and setting are left out, as they are no part of
// the simulated state.
CheckSum IAbility::GetCheckSum() const
{
    return CheckSum::FromEntity(m_pOwner) + CheckSum::FromEntity(m_pTarget) + CheckSum(m_Level) +
           CheckSum::FromBool(m_IsAutoCastEnabled) + CheckSum::FromFloat(m_CooldownRecoveryPerc) +
           CheckSum(m_LastCooldownRecoveryTick);
}

// Auto-cast.

namespace
{

// What the entity lacks of its maximum hull or shields, never below 0.
float GetAutoCastMissingPoints(const Entity& entity, bool isHull)
{
    const IDamage* pDamage = entity.GetIDamagePtr();
    if (pDamage == nullptr)
    {
        return 0.0f;
    }
    // The maximum is scaled by how far the entity is built. A half-built one with a maximum of
    // 1000 and 400 points lacks 100 and not 600, so a building site does not look like a badly
    // damaged target.
    const float builtPerc = IBuildOverTime::GetEntityConstructionPerc(entity);
    const float missing = isHull ? pDamage->GetMaxHullPoints() * builtPerc - pDamage->GetCurrentHullPoints()
                                 : pDamage->GetMaxShieldPoints() * builtPerc - pDamage->GetCurrentShieldPoints();
    return missing > 0.0f ? missing : 0.0f;
}

// One waiting ability is enough. Passive and unlearned ones are passed over before the cooldown is
// asked for, as neither has a cooldown to shorten.
bool HasAutoCastAbilityInCooldown(const Entity& entity)
{
    const IAbilityContainer* pContainer = entity.GetIAbilityContainerPtr();
    if (pContainer == nullptr)
    {
        return false;
    }
    for (int slot = 0; slot < IAbilityContainer::GetNumAbilities(); ++slot)
    {
        const Entity* pAbilityEntity = pContainer->GetAbility(slot);
        const IAbility* pAbility = pAbilityEntity != nullptr ? pAbilityEntity->GetIAbilityPtr() : nullptr;
        if (pAbility != nullptr && pAbility->HasCooldown() && pAbility->IsLevelValid(UISimulationContext::Simulation) &&
            pAbility->GetRemainingCooldown(UISimulationContext::Simulation) > 0.0f)
        {
            return true;
        }
    }
    return false;
}

// In combat for auto-casting: a weapon still reloading after a shot, or damage taken lately.
bool IsAutoCastOwnerInCombat(const Entity& owner)
{
    const IWeaponOwner* pWeapons = owner.GetIWeaponOwnerPtr();
    const IDamage* pDamage = owner.GetIDamagePtr();
    return (pWeapons != nullptr && pWeapons->HasFiredRecently()) ||
           (pDamage != nullptr && pDamage->WasDamagedRecently());
}

bool DoFrigatesShareRole(const Entity& first, const Entity& second)
{
    // One role in common counts as sharing. Both entities must be frigates: the first is used here
    // without a test, and MeetsTargetCondition has checked both before it calls this.
    const auto& roles = first.GetIFrigatePtr()->GetDefinition().roleTypes;
    for (int i = 0; i < roles.Size(); ++i)
    {
        if (CombatRules::IsFrigateOfRole(&second, roles[i]))
        {
            return true;
        }
    }
    return false;
}

// A squad lays its homing mines while it is mostly whole, out in space, where its player sees
// something to chase.
bool IsHomingMineDeploymentTime(const Entity& owner)
{
    const ISquad* const pSquad = owner.GetISquadPtr();
    const IChild* const pChild = owner.GetIChildPtr();
    // A squad needs at least 60 percent of its full number: of 10 fighters, 7 are enough and 5 are
    // not. It must also have a parent, and an entity that is no squad fails at once.
    if (pSquad == nullptr || pChild == nullptr || pChild->GetParent() == nullptr ||
        static_cast<float>(pSquad->GetFighters().Size()) < 0.6f * static_cast<float>(pSquad->GetMaxNumFighters()))
    {
        return false;
    }
    const Entity* const pWell = IChild::GetEntityOrbitBody(&owner);
    ASSERT_TEXT(pWell != nullptr, L"ownerOrbitBody != 0");
    const int playerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(&owner);
    const PlayerOrbitBodyInfo* const pInfo = pWell != nullptr && playerIndex != -1
                                                 ? pWell->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(playerIndex)
                                                 : nullptr;
    // Asks what the player knows about this well, so without an owner or such a record there is
    // nothing to chase and the mines are kept.
    return pInfo != nullptr && pInfo->GetAttackableEnemyChildren().Size() > 0;
}

OrderType::Enum GetAutoCastOwnerOrder(const Entity& owner)
{
    const IOrder* pOrder = owner.GetIOrderPtr();
    // An entity that takes no orders counts as one without an order, so abilities that wait for an
    // idle unit can work for it.
    return pOrder != nullptr ? pOrder->GetCurrentOrderType() : OrderType::NONE;
}

// The attacker whose reach limits auto-cast targets. Fixed defences have no order queue to return
// to, so their abilities keep the plain distance test.
const IAttacker* GetAutoCastRangeAttacker(const Entity& owner)
{
    return owner.GetIOrderPtr() != nullptr ? owner.GetIAttackerPtr() : nullptr;
}

float GetAutoCastHullFraction(const Entity& owner)
{
    const IDamage* pDamage = owner.GetIDamagePtr();
    // An entity that cannot be damaged counts as whole, so it does not pass for one about to die.
    return pDamage != nullptr ? pDamage->GetHullPercentage() : 1.0f;
}

// At the owner's well, the enemy strength its player last saw outweighs its own there by a quarter.
bool IsEnemyFleetSeenPrevailing(const Entity& owner)
{
    const Entity* const pWell = IChild::GetEntityOrbitBody(&owner);
    const int playerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(&owner);
    const PlayerOrbitBodyInfo* const pInfo = pWell != nullptr && playerIndex != -1
                                                 ? pWell->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(playerIndex)
                                                 : nullptr;
    // The enemy must be stronger by more than a quarter: against an own strength of 100 it takes
    // more than 125. If the player has no strength there, a seen enemy strength above 0 is enough.
    return pInfo != nullptr && pInfo->GetLastDetectedFleetInfoOfEnemyEntities().GetTotalStrength() >
                                   1.25f * pInfo->GetLastDetectedFleetInfoOfOwnedEntities().GetTotalStrength();
}

// The first action, from the ability's own through the actions of the buffs it applies (their
// instant actions, then those of their periodic actions), down to depth 2, that answers.
template <typename Answers>
const BuffInstantAction* FindNestedAction(const IAbilityDef& def, Answers answers)
{
    // The search follows one path and not a full tree. It tests an action, then all actions of the
    // buff that action applies, and goes on with the first instant action of that buff alone. So
    // depth 0 covers the ability and its buff, and two further buffs can follow. The fixed depth
    // also ends the search when buffs apply each other in a circle.
    const BuffInstantAction* pAction = &def.m_buffApplyAction;
    for (int depth = 0; depth <= 2 && pAction != nullptr; ++depth)
    {
        if (answers(*pAction))
        {
            // The result points into a definition, so it is not owned by the caller and lasts as
            // long as that definition does.
            return pAction;
        }
        const Entity* pRef = pAction->buffType.IsValid() && EntitySystem::GetActive() != nullptr
                                 ? EntitySystem::GetActive()->GetEntityRef(pAction->buffType)
                                 : nullptr;
        const IBuff* pBuff = pRef != nullptr ? pRef->GetIBuffPtr() : nullptr;
        // Cleared so that the loop ends unless the buff offers an instant action to go on with.
        pAction = nullptr;
        if (pBuff == nullptr)
        {
            break;
        }
        const IBuffDef& buffDef = pBuff->GetDefinition();
        for (const BuffInstantAction* p = buffDef.instantActions.ConstBegin(); p != buffDef.instantActions.ConstEnd();
             ++p)
        {
            if (answers(*p))
            {
                return p;
            }
        }
        for (const BuffPeriodicAction* p = buffDef.periodicActions.ConstBegin();
             p != buffDef.periodicActions.ConstEnd(); ++p)
        {
            if (answers(p->instantAction))
            {
                return &p->instantAction;
            }
        }
        if (buffDef.instantActions.Size() > 0)
        {
            pAction = &buffDef.instantActions[0];
        }
    }
    return nullptr;
}

} // namespace

// Many area abilities have no range of their own but apply a buff whose action has one, so the
// nested actions are searched too. If none has a range or radius, the result is false and the
// table is left as it was.
bool IAbility::GetAbilityRangeByLevel(const IAbilityDef& def, BuffLevelFloatTable& range)
{
    const BuffInstantAction* pAction = FindNestedAction(def, [](const BuffInstantAction& action)
                                                        { return action.HasRange() || action.HasAreaRadius(); });
    if (pAction != nullptr)
    {
        range = pAction->range;
    }
    return pAction != nullptr;
}

// Searches on its own, so the filter may come from another action than the range that
// GetAbilityRangeByLevel finds. The pointer is set only when the result is true.
bool IAbility::GetFirstTargetFilter(const IAbilityDef& def, const TargetFilter*& pFilter)
{
    const BuffInstantAction* pAction =
        FindNestedAction(def, [](const BuffInstantAction& action) { return action.targetFilter.isLoaded; });
    if (pAction != nullptr)
    {
        pFilter = &pAction->targetFilter;
    }
    return pAction != nullptr;
}

// Counts the valid targets around the unit and gives 5 when there are enough, 10 when not.
// Reaching the threshold suffices: with 3, three targets give 5 and two give 10. A threshold of 0
// passes with no target at all, but an ability without a range or filter still gets 10.
int IAbility::GetRadiusCountStatus(int threshold) const
{
    BuffLevelFloatTable rangeTable;
    const bool hasAnyRange = GetAbilityRangeByLevel(m_Def, rangeTable);
    ASSERT_TEXT(hasAnyRange, L"hasAnyRange");
    const TargetFilter* pFilter = nullptr;
    if (!hasAnyRange || !GetFirstTargetFilter(m_Def, pFilter))
    {
        return 10;
    }
    TargetEntityList targets;
    pFilter->GetValidTargetsInRange(targets, m_pOwner, IPlayerOwned::GetEntityPlayerOwner(m_pOwner), m_pOwner,
                                    rangeTable.GetValueAtLevel(GetLevel(UISimulationContext::Simulation)), -1);
    return targets.Size() >= threshold ? 5 : 10;
}

// Looks at the candidate alone; distance and exclusivity are tested elsewhere. A value without a
// case here refuses the candidate.
bool IAbility::MeetsTargetCondition(const Entity& candidate) const
{
    switch (m_Def.m_aiUseTargetCondition)
    {
        case IAbilityDef::AIUseTargetCondition::Any:
            return true;
        case IAbilityDef::AIUseTargetCondition::IsNotAbilityDisabled:
            // Without a buff container there is nothing on the candidate to disable, so it is
            // refused and not taken as one that is still enabled.
            return candidate.GetIBuffContainerPtr() != nullptr &&
                   !candidate.GetIBuffContainerPtr()->AreAbilitiesDisabled();
        case IAbilityDef::AIUseTargetCondition::IsNotWeaponDisabled:
            return candidate.GetIBuffContainerPtr() != nullptr &&
                   !candidate.GetIBuffContainerPtr()->AreWeaponsDisabled();
        case IAbilityDef::AIUseTargetCondition::IsCapitalShipOrStarbase:
            return candidate.GetICapitalShipPtr() != nullptr || candidate.GetIStarBasePtr() != nullptr;
        case IAbilityDef::AIUseTargetCondition::IsDifferentRoleType:
        {
            // Two frigates are compared by their lists of roles and two modules by their single
            // role type. A mixed pair has no common measure and counts as different.
            const bool bothFrigates = m_pOwner->GetIFrigatePtr() != nullptr && candidate.GetIFrigatePtr() != nullptr;
            const bool bothModules =
                m_pOwner->GetIPlanetModulePtr() != nullptr && candidate.GetIPlanetModulePtr() != nullptr;
            if (bothFrigates)
            {
                return !DoFrigatesShareRole(*m_pOwner, candidate);
            }
            if (bothModules)
            {
                return IPlanetModule::GetEntityRoleType(m_pOwner) != IPlanetModule::GetEntityRoleType(&candidate);
            }
            return true;
        }
        case IAbilityDef::AIUseTargetCondition::HullDamageExceedsAmount:
        case IAbilityDef::AIUseTargetCondition::ShieldDamageExceedsAmount:
        {
            if (candidate.GetIDamagePtr() == nullptr)
            {
                return false;
            }
            // Hull and shields share this case; the flag picks both the points to measure and the
            // table to compare with. Lacking exactly the listed amount is enough, despite the
            // names of the members.
            const bool isHull =
                m_Def.m_aiUseTargetCondition == IAbilityDef::AIUseTargetCondition::HullDamageExceedsAmount;
            const BuffLevelFloatTable& amount = isHull ? m_Def.m_onlyAutoCastWhenTargetHullDamageExceedsAmount
                                                       : m_Def.m_onlyAutoCastWhenTargetShieldDamageExceedsAmount;
            return GetAutoCastMissingPoints(candidate, isHull) >=
                   amount.GetValueAtLevel(GetLevel(UISimulationContext::Simulation));
        }
        case IAbilityDef::AIUseTargetCondition::HasAbilityInCooldown:
            return HasAutoCastAbilityInCooldown(candidate);
        default:
            return false;
    }
}

// Finds the entity for an ability that needs one. The target is set along with status 3 or 4; with
// the other values it stays as the caller had it. The failures differ by stage: 8 for nothing in
// reach, 29 for nothing that meets the condition and 12 for nothing that is not excluded.
int IAbility::GetSingleTargetStatus(Entity*& pTarget) const
{
    const BuffInstantAction& action = m_Def.m_buffApplyAction;
    const Entity* pPlayer = IPlayerOwned::GetEntityPlayerOwner(m_pOwner);
    if (!action.HasRange())
    {
        // Placeholder: a random unexplored planet, or a planet for a cannon, with the computer
        // players' exploration and attack missions.
        return 0;
    }
    // If the filter accepts planets, the gravity well of the unit is the one candidate, and ships
    // are not considered at all.
    if (action.targetFilter.CanTargetPlanets())
    {
        Entity* pWell = IChild::GetEntityOrbitBody(m_pOwner);
        if (pWell == nullptr)
        {
            return 0;
        }
        if (!action.targetFilter.IsValidTarget(pWell, m_pOwner, const_cast<Entity*>(pPlayer), nullptr, false, false,
                                               TargetRangeInfo()))
        {
            return 7;
        }
        // The range is tested through the weapons part of units that take orders; for others the
        // well passes without a range test here.
        const IAttacker* pAttacker = GetAutoCastRangeAttacker(*m_pOwner);
        if (pAttacker != nullptr && !pAttacker->IsInAttackRange(pWell, GetRange()))
        {
            return 8;
        }
        pTarget = pWell;
        return 4;
    }
    const float range = GetRange();
    TargetEntityList candidates;
    if (const IAttacker* pAttacker = GetAutoCastRangeAttacker(*m_pOwner))
    {
        // What the unit is already fighting comes first, so that the ability backs up its guns.
        Entity* pCurrent = pAttacker->GetCurrentTarget();
        // The current target is taken without the condition and nearest-target steps below, if the
        // filter and range allow it. GetAutoCastTarget still tests it for exclusivity afterwards.
        if (pCurrent != nullptr &&
            action.targetFilter.IsValidTarget(pCurrent, m_pOwner, const_cast<Entity*>(pPlayer), nullptr, false, false,
                                              TargetRangeInfo()) &&
            pAttacker->IsInAttackRange(pCurrent, range))
        {
            pTarget = pCurrent;
            return 3;
        }
        TargetEntityList accepted;
        // Two steps: the filter gathers valid targets from the whole gravity well, then the
        // attacker's own range test thins them out. That range test is not the plain distance used
        // for fixed defences below.
        action.targetFilter.GetValidTargetsInGravityWell(accepted, m_pOwner, const_cast<Entity*>(pPlayer));
        for (int i = 0; i < accepted.Size(); ++i)
        {
            if (pAttacker->IsInAttackRange(accepted[i], range))
            {
                candidates.PushBack(accepted[i]);
            }
        }
    }
    else
    {
        action.targetFilter.GetValidTargetsInRange(candidates, m_pOwner, const_cast<Entity*>(pPlayer), m_pOwner, range,
                                                   -1);
    }
    if (candidates.Size() == 0)
    {
        return 8;
    }
    TargetEntityList kept;
    // Applies the condition of the definition and, if asked for, drops cargo ships and
    // constructors. This is kept apart from the exclusivity test below so that the status can tell
    // the two failures apart.
    for (int i = 0; i < candidates.Size(); ++i)
    {
        const Entity& candidate = *candidates[i];
        const bool isNonCombat =
            candidate.GetICargoShipPtr() != nullptr || candidate.GetIModuleConstructorPtr() != nullptr;
        if (MeetsTargetCondition(candidate) && !(m_Def.m_ignoreNonCombatShipsForAutoCastTarget && isNonCombat))
        {
            kept.PushBack(candidates[i]);
        }
    }
    if (kept.Size() == 0)
    {
        return 29;
    }
    // Excluded targets are passed over here, so the nearest of the remaining ones is taken even if
    // a closer one already has the buff.
    Entity* pNearest = nullptr;
    float nearest = 0.0f;
    for (int i = 0; i < kept.Size(); ++i)
    {
        if (IsTargetExcludedForAI(kept[i]))
        {
            continue;
        }
        const float distance = ISpatial::GetDistance(m_pOwner, kept[i], true);
        // Strictly nearer only: of two at one distance the first gathered stays first.
        if (pNearest == nullptr || distance < nearest)
        {
            pNearest = kept[i];
            nearest = distance;
        }
    }
    if (pNearest == nullptr)
    {
        return 12;
    }
    pTarget = pNearest;
    return 3;
}

// Hands the given status back if this is the moment for the ability, or replaces it with a number
// of its own for the failed test. So a passing test keeps the information about the kind of target
// found.
int IAbility::ApplyUseTimeTest(int status) const
{
    switch (m_Def.m_aiUseTime)
    {
        case IAbilityDef::AIUseTime::Anytime:
            return status;
        case IAbilityDef::AIUseTime::OnlyWhenManyTargetsInRange:
        {
            // The threshold is counted again around the unit, which makes this use time work for
            // single-target and self abilities as well as for area ones.
            const int threshold = static_cast<int>(m_Def.m_onlyAutoCastWhenTargetCountExceedsAmount.GetValueAtLevel(
                GetLevel(UISimulationContext::Simulation)));
            return GetRadiusCountStatus(threshold) == 5 ? status : 10;
        }
        case IAbilityDef::AIUseTime::OnlyWhenOrbitingEnemyPlanet:
        {
            const IPlayer* pPlayer = GetAbilityOwnerPlayer(m_pOwner);
            const Entity* pWell = IChild::GetEntityOrbitBody(m_pOwner);
            // Without a player or a gravity well the test fails; the status 23 does not say which
            // was missing.
            return pPlayer != nullptr && pWell != nullptr && pPlayer->IsEnemy(pWell) ? status : 23;
        }
        case IAbilityDef::AIUseTime::OnlyWhenOrbitingHomeworld:
        {
            const IPlayer* pPlayer = GetAbilityOwnerPlayer(m_pOwner);
            const Entity* pWell = IChild::GetEntityOrbitBody(m_pOwner);
            return pPlayer != nullptr && pWell != nullptr && pPlayer->GetHomePlanet() == pWell ? status : 31;
        }
        case IAbilityDef::AIUseTime::NotInCombat:
            // This case and the next are mirror images and share one test of combat, so at a given
            // moment just one of them passes.
            return IsAutoCastOwnerInCombat(*m_pOwner) ? 14 : status;
        case IAbilityDef::AIUseTime::OnlyInCombat:
            return IsAutoCastOwnerInCombat(*m_pOwner) ? status : 15;
        case IAbilityDef::AIUseTime::HomingMineDeploymentTime:
            return IsHomingMineDeploymentTime(*m_pOwner) ? status : 16;
        case IAbilityDef::AIUseTime::OnlyWithNoOrder:
            return GetAutoCastOwnerOrder(*m_pOwner) == OrderType::NONE ? status : 17;
        case IAbilityDef::AIUseTime::OnlyWithNoOrderOrAutoAttack:
        case IAbilityDef::AIUseTime::OnlyWithNoOrderOrAutoAttackButNotIfTargettingMine:
        {
            const bool isMineTest =
                m_Def.m_aiUseTime == IAbilityDef::AIUseTime::OnlyWithNoOrderOrAutoAttackButNotIfTargettingMine;
            // Both use times accept a unit that is idle or attacks by its own choice, and so leave
            // a given order alone. The second also refuses while the current target is a mine. The
            // numbers 18 and 19 tell which of the two failed.
            const OrderType::Enum order = GetAutoCastOwnerOrder(*m_pOwner);
            bool passes = order == OrderType::NONE || order == OrderType::ATTACKAUTO;
            if (passes && isMineTest)
            {
                const IAttacker* pAttacker = m_pOwner->GetIAttackerPtr();
                const Entity* pCurrent = pAttacker != nullptr ? pAttacker->GetCurrentTarget() : nullptr;
                passes = pCurrent == nullptr || pCurrent->GetISpaceMinePtr() == nullptr;
            }
            return passes ? status : (isMineTest ? 19 : 18);
        }
        case IAbilityDef::AIUseTime::OnlyWhenTakingDamage:
            return m_pOwner->GetIDamagePtr() != nullptr && m_pOwner->GetIDamagePtr()->WasDamagedRecently() ? status
                                                                                                           : 20;
        case IAbilityDef::AIUseTime::OnlyWhenBombing:
            return m_pOwner->GetIBombPlanetPtr() != nullptr && m_pOwner->GetIBombPlanetPtr()->IsBombing() ? status : 21;
        case IAbilityDef::AIUseTime::OnlyWhenAttackTargetIsInFiringSolutionAndHasAttackOrder:
        {
            const OrderType::Enum order = GetAutoCastOwnerOrder(*m_pOwner);
            const IAttacker* pAttacker = m_pOwner->GetIAttackerPtr();
            // Asks for two things at once: an attack order, given or automatic, and proof that the
            // fight is on, either by recent combat or by a target that can be hit now.
            const bool isAttacking = order == OrderType::ATTACK || order == OrderType::ATTACKAUTO;
            const bool isFiring =
                IsAutoCastOwnerInCombat(*m_pOwner) || (pAttacker != nullptr && pAttacker->CanAttackCurrentTarget());
            return isAttacking && isFiring ? status : 22;
        }
        case IAbilityDef::AIUseTime::OnlyWhenOrbitingEnemyOrAlliedPlanet:
        {
            const IPlayer* pPlayer = GetAbilityOwnerPlayer(m_pOwner);
            const Entity* pWell = IChild::GetEntityOrbitBody(m_pOwner);
            // The planet must belong to another player who is an enemy or at peace. An unowned
            // planet, one's own, and that of a player who is neither all give 24.
            const int wellPlayer = pWell != nullptr ? IPlayerOwned::GetEntityPlayerOwnerIndex(pWell) : -1;
            const bool isOthers = pPlayer != nullptr && wellPlayer != -1 &&
                                  wellPlayer != IPlayerOwned::GetEntityPlayerOwnerIndex(m_pOwner);
            return isOthers && (pPlayer->IsEnemy(pWell) || pPlayer->IsAtPeaceWithEntity(pWell)) ? status : 24;
        }
        case IAbilityDef::AIUseTime::OnlyWhenManyTargetsHaveShieldDamage:
            // The sum over the targets counts, not a single one: two that lack 400 shield points
            // each make 800 and fail, three make 1200 and pass. The hull case below takes its
            // amount from the definition instead.
            return AreTargetsMissingPoints(false, 1050.0f) ? status : 25;
        case IAbilityDef::AIUseTime::OnlyWhenManyTargetsHaveHullDamage:
            return AreTargetsMissingPoints(true, m_Def.m_onlyAutoCastWhenTotalHullDamageExceedsAmount.GetValueAtLevel(
                                                     GetLevel(UISimulationContext::Simulation)))
                       ? status
                       : 26;
        case IAbilityDef::AIUseTime::OnlyWhenManyTargetsHyperspacingTowardsMyGravityWell:
            // One ship on its way is not enough; two or more detected ones are needed.
            return CountIncomingHyperspaceTargets() >= 2 ? status : 27;
        case IAbilityDef::AIUseTime::OnlyWhenMovingThresholdDistance:
        {
            // A unit that is not moving has no segment and gets 28. For one that is, the way left
            // to the end of the current segment must be at least the threshold, so short hops do
            // not trigger the ability.
            const IMove* pMove = m_pOwner->GetIMovePtr();
            const IMove::MoveSegment* pSegment = pMove != nullptr ? pMove->GetCurrentMoveSegment() : nullptr;
            if (pSegment == nullptr || m_pOwner->GetISpatialPtr() == nullptr)
            {
                return 28;
            }
            const float distance = ISpatial::GetDistanceToPosition(
                m_pOwner, IMove::MoveSegment::GetDestinationPosition(*pSegment, false), false);
            return distance >= m_Def.m_thresholdDistance ? status : 28;
        }
        case IAbilityDef::AIUseTime::OnlyWhenEnemyFleetWillPrevail:
            return IsEnemyFleetSeenPrevailing(*m_pOwner) ? status : 32;
        case IAbilityDef::AIUseTime::OnlyWhenAboutToDie:
            // At most a twentieth of the hull is left: 50 of 1000 points pass, 60 do not.
            return GetAutoCastHullFraction(*m_pOwner) <= 0.05f ? status : 33;
        default:
            return 0;
    }
}

// Subtracts what each target lacks from the budget and stops as soon as it is used up, so later
// targets are not measured. With a budget of 0 the answer is true even without targets; without a
// range or filter it is false.
bool IAbility::AreTargetsMissingPoints(bool isHull, float budget) const
{
    BuffLevelFloatTable rangeTable;
    const TargetFilter* pFilter = nullptr;
    if (!GetAbilityRangeByLevel(m_Def, rangeTable) || !GetFirstTargetFilter(m_Def, pFilter))
    {
        return false;
    }
    TargetEntityList targets;
    pFilter->GetValidTargetsInRange(targets, m_pOwner, IPlayerOwned::GetEntityPlayerOwner(m_pOwner), m_pOwner,
                                    rangeTable.GetValueAtLevel(GetLevel(UISimulationContext::Simulation)), -1);
    float remaining = budget;
    for (int i = 0; i < targets.Size() && remaining > 0.0f; ++i)
    {
        remaining -= GetAutoCastMissingPoints(*targets[i], isHull);
    }
    return remaining <= 0.0f;
}

// Counts ships in hyperspace on their way to the unit's gravity well that the ability could
// affect. Those the player has not detected are left out, so the computer does not react to what
// it cannot know.
int IAbility::CountIncomingHyperspaceTargets() const
{
    const TargetFilter* pFilter = nullptr;
    const Entity* pWell = IChild::GetEntityOrbitBody(m_pOwner);
    const IPlayer* pPlayer = GetAbilityOwnerPlayer(m_pOwner);
    if (!GetFirstTargetFilter(m_Def, pFilter) || pWell == nullptr || pWell->GetIOrbitBodyPtr() == nullptr ||
        pPlayer == nullptr)
    {
        return 0;
    }
    int count = 0;
    const EntityList& incoming = pWell->GetIOrbitBodyPtr()->GetIncomingHyperspacers();
    for (EntityList::ConstIterator it = incoming.Begin(); it != incoming.End(); ++it)
    {
        Entity* pCandidate = *it;
        if (pCandidate != nullptr && pPlayer->IsEntityDetected(*pCandidate) &&
            pFilter->IsValidTarget(pCandidate, m_pOwner, IPlayerOwned::GetEntityPlayerOwner(m_pOwner), nullptr, false,
                                   false, TargetRangeInfo()))
        {
            ++count;
        }
    }
    return count;
}

// Decides whether casting would disturb what the unit is doing. Idle units and those acting by
// themselves are free, and so is one ordered against this same target. For others the ability must
// work on the side, without turning, channelling or moving.
bool IAbility::PassesOrderTest(const Entity* pTarget) const
{
    if (const IOrder* pOrder = m_pOwner->GetIOrderPtr())
    {
        const IOrder::OrderSegment* pSegment = pOrder->GetCurrentOrderSegment();
        const OrderType::Enum order = pSegment != nullptr ? pSegment->m_order : OrderType::NONE;
        if (order == OrderType::NONE || order == OrderType::ATTACKAUTO || order == OrderType::BOMBAUTO)
        {
            return true;
        }
        // The unit is already busy with this very target.
        if ((order == OrderType::ATTACK || order == OrderType::BOMB) && pSegment->m_target == pTarget)
        {
            return true;
        }
    }
    // Reached by units with another order and by those that take none. Turning to the target would
    // break off the current movement.
    if (m_Def.m_needsToFaceTarget)
    {
        return false;
    }
    const BuffInstantAction& action = m_Def.m_buffApplyAction;
    const Entity* pRef = action.buffType.IsValid() && EntitySystem::GetActive() != nullptr
                             ? EntitySystem::GetActive()->GetEntityRef(action.buffType)
                             : nullptr;
    // A channelled buff ties the unit down for as long as it lasts, so it is not started during
    // another order.
    if (pRef != nullptr && pRef->GetIBuffPtr() != nullptr && pRef->GetIBuffPtr()->GetDefinition().isChannelling)
    {
        return false;
    }
    // The target must be in range already, since moving closer would break the order. Abilities
    // without a range or a target need no approach and pass.
    return !action.HasRange() || pTarget == nullptr || ISpatial::GetDistance(m_pOwner, pTarget, true) <= GetRange();
}

// Works in stages: find a target by the kind of targetting, then test damage, exclusivity, use
// time and the current order, in that order. The first failure is returned as the status. The
// target may already be set when a later stage fails, so a caller must go by the status and not by
// the pointer.
int IAbility::GetAutoCastTarget(Entity*& pTarget, Vector3& offset, bool isExclusivityTestSkipped) const
{
    pTarget = nullptr;
    offset = Vector3(0.0f, 0.0f, 0.0f);
    if (m_pOwner == nullptr)
    {
        return 0;
    }
    int status = 0;
    switch (m_Def.m_buffApplyAction.GetTargetting())
    {
        case BuffInstantActionTargetting::SelfTarget:
            pTarget = m_pOwner;
            status = 1;
            break;
        case BuffInstantActionTargetting::SingleTarget:
            status = GetSingleTargetStatus(pTarget);
            break;
        case BuffInstantActionTargetting::AreaTarget:
        {
            // An area ability has no single target, so the pointer stays null. For use times other
            // than the target count the threshold is 0, and then a known range and filter are
            // enough to go on.
            const int threshold =
                m_Def.m_aiUseTime == IAbilityDef::AIUseTime::OnlyWhenManyTargetsInRange
                    ? static_cast<int>(m_Def.m_onlyAutoCastWhenTargetCountExceedsAmount.GetValueAtLevel(
                          GetLevel(UISimulationContext::Simulation)))
                    : 0;
            status = GetRadiusCountStatus(threshold);
            break;
        }
        case BuffInstantActionTargetting::PositionTarget:
        {
            if (!m_Def.m_buffApplyAction.entityTypeToCreate.IsValid())
            {
                return 0;
            }
            const IPlayer* pPlayer = GetAbilityOwnerPlayer(m_pOwner);
            Entity* pWell = IChild::GetEntityOrbitBody(m_pOwner);
            // Things are not created in an enemy's gravity well; one's own and those of players
            // who are not enemies are accepted.
            if (pPlayer == nullptr || pWell == nullptr || pPlayer->IsEnemy(pWell))
            {
                return 30;
            }
            // A free spot of the owner's size in a band of the well from its surface to a drawn depth
            // inside its exit radius, found as the module planner places a mine field.
            const IOrbitBody* const pOrbitBody = pWell->GetIOrbitBodyPtr();
            if (pOrbitBody == nullptr)
            {
                return 30;
            }
            // The draws come from the simulation's own random stream and move it on even when no
            // spot is found in the end. A change in their number or order changes the draws that
            // follow.
            RandomStream& stream = CombatRules::GetSimulationStream();
            const float radius = ISpatial::GetEntityRadius(m_pOwner);
            const float nearDistance = pOrbitBody->GetOwnerRadiusPlus(0.0f);
            // The outer edge of the band is drawn anew on each call, from a depth of 0 up to 5000,
            // so repeated casts do not crowd at one distance.
            const float farDistance = pOrbitBody->GetPlacementDistance(0.0f, stream.GetFloat(0.0f, 5000.0f));
            const GalaxyPosition preferred =
                pWell->GetIPlanetPtr() != nullptr
                    ? BuildPlanetModulesAI::ChoosePreferredPosition(PlanetModuleRoleType::SPACEMINE, pWell,
                                                                    pPlayer->GetOwner(), nearDistance, farDistance,
                                                                    nullptr, stream)
                    : IOrbitBody::GetRandomPointInRing(pWell, stream, nearDistance, farDistance);
            GalaxyPosition spot;
            // The last two arguments grow with the unit: a radius of 50 gives 100 and 200. If no
            // free spot turns up, the cast is dropped for now with status 30.
            if (!IOrbitBody::FindFreePlacement(preferred, pWell, stream, spot, radius, nearDistance, farDistance,
                                               2.0f * radius, 4.0f * radius))
            {
                return 30;
            }
            // From here on the spot is given relative to the gravity well, the form in which
            // CanTargetPosition takes it and in which it goes back to the caller.
            offset = GalaxyPosition::Difference(ISpatial::GetEntityPosition(pWell), spot);
            if (!CanTargetPosition(false, pWell, offset, true, UISimulationContext::Simulation))
            {
                return 30;
            }
            pTarget = pWell;
            status = 6;
            break;
        }
        default:
            ASSERT(false);
            return 0;
    }
    if (!IsAutoCastSuccess(status))
    {
        return status;
    }
    // Compares the share of hull lost with the share asked for: at 0.8 of its hull a unit has lost
    // 0.2, which is too little for a setting of 0.25 and gives 11. A setting of 0 does not hold
    // anything back, and units without hull points skip the test.
    if (m_pOwner->GetIDamagePtr() != nullptr &&
        1.0f - GetAutoCastHullFraction(*m_pOwner) < m_Def.m_onlyAutoCastWhenDamageTakenExceedsPerc)
    {
        return 11;
    }
    // Catches targets that were not tested on the way, such as the unit itself or its current
    // target. Without a target nothing is excluded.
    if (!isExclusivityTestSkipped && IsTargetExcludedForAI(pTarget))
    {
        return 12;
    }
    // The use time comes after the target search, because its result either keeps the status found
    // there or replaces it with a failure.
    status = ApplyUseTimeTest(status);
    if (!IsAutoCastSuccess(status))
    {
        return status;
    }
    // The order test is last, as it needs the final target to compare with the one the unit is
    // ordered to attack.
    return PassesOrderTest(pTarget) ? status : 13;
}

} // namespace Yarv

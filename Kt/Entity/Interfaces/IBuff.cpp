/*
 * Runs one buff on an entity from its start to its end. Start records who holds the buff and who
 * caused it and sets a start time that may lie ahead; Update then goes once per tick through the
 * delayed instant actions, the periodic actions and the over-time actions, while event methods
 * such as OnDamageTaken run the instant actions waiting for that event. What happened is kept in
 * flags, counters and damage sums, and IsFinished reads these through BuffFinishCondition::IsMet,
 * where one met condition is enough. OnOwnerDetached has to come before destruction, and
 * OnEntityReleased lets go of spawners and targets that go away. Fields carries the state in both
 * archive directions, and GetCheckSum covers the same members.
 */
#include "Kt/Entity/Interfaces/IBuff.h"
#include "Kt/Entity/Interfaces/IDamage.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/String/String.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IAntiMatterPool.h"
#include "Kt/Entity/Interfaces/IBuffContainer.h"
#include "Kt/Entity/Interfaces/IBuildOverTime.h"
#include "Kt/Entity/Interfaces/ICannonShell.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Entity/Support/BuffPresentation.h"
#include "Kt/Galaxy/BuffSystem.h"
#include "Kt/Galaxy/Galaxy.h"

namespace Yarv
{

namespace
{

// One archive label per action slot, indexed in step with m_DidInstantAction. The array takes its
// size from the definition's maximum, so raising that maximum without adding a label here leaves a
// null pointer in the new slot.
const wchar_t* const DID_INSTANT_ACTION_LABELS[IBuffDef::MAX_INSTANT_ACTIONS] = {
    L"didInstantAction:0", L"didInstantAction:1", L"didInstantAction:2", L"didInstantAction:3", L"didInstantAction:4"};
const wchar_t* const PERIODIC_ACTION_COUNT_LABELS[IBuffDef::MAX_PERIODIC_ACTIONS] = {L"periodicActionCount:0",
                                                                                     L"periodicActionCount:1"};

// Actions on these two triggers may run again at every such event: DoInstantActionsWithTarget lets
// them past the done flag, while an action on another trigger is skipped once its flag is set.
bool IsRepeatable(InstantActionTriggerType::Enum trigger)
{
    return trigger == InstantActionTriggerType::OnWeaponFired || trigger == InstantActionTriggerType::OnDamageTaken;
}

// A null player gives a null part, so the finish conditions make one check for both "no player"
// and "no player part".
const IPlayer* GetBuffPlayerPart(const Entity* pPlayer)
{
    return pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
}

// The shield points of an entity's damage part, current and maximum; none without one.
void GetShieldPoints(const Entity& entity, float& current, float& maximum)
{
    // The cast is there to reach the getter; the part is held as const and only read. Without a
    // damage part both values come out as 0, which the ShieldFailure condition then treats as
    // shields that are down.
    const IDamage* pDamage = const_cast<Entity&>(entity).GetIDamagePtr();
    current = pDamage != nullptr ? pDamage->GetCurrentShieldPoints() : 0.0f;
    maximum = pDamage != nullptr ? pDamage->GetMaxShieldPoints() : 0.0f;
}

} // namespace

// The definition is kept by reference and has to outlive the buff. Reset gives the done flags and
// the periodic counts their first values, as the class declares those arrays without initialisers.
IBuff::IBuff(Entity* pOwner, const IBuffDef& def) : EntityInterface(pOwner), m_Def(def)
{
    Reset();
}

IBuff::~IBuff()
{
    // The holder has to be let go through OnOwnerDetached before the buff is destroyed. A buff
    // that was never started passes too, as Reset leaves the holder null.
    ASSERT_TEXT(m_pOwner == nullptr, L"owner == NULL");
}

// Start asserts this for both spawners and the target, and OnEntityReleased for the entity that
// goes away. The holder and the spawner's player are not held to it.
bool IBuff::CanEntityBeAttached(const Entity* pEntity)
{
    return pEntity != nullptr &&
           (pEntity->GetIBuffContainerPtr() != nullptr || pEntity->GetICannonShellPtr() != nullptr);
}

// Runs from the constructor and again at the top of Start, so a buff started a second time carries
// nothing over. A member added to the class needs a line here, in Fields and in GetCheckSum.
void IBuff::Reset()
{
    m_FightersKilled = 0;
    m_DamageRecorded = 0.0f;
    m_HasPhysicsValues = false;
    m_PhysicsRotationAxis = Vector3(0.0f, 1.0f, 0.0f);
    m_PhysicsVelocity = Vector3(0.0f, 0.0f, 0.0f);
    m_PhysicsAngularSpeed = 0.0f;
    m_pFirstSpawner = nullptr;
    m_pFirstSpawnerPlayerOwner = nullptr;
    m_pLastSpawner = nullptr;
    // This is the entity holding the buff, not the buff's own entity. The latter is reached
    // through EntityInterface::GetOwner(), which the GetOwner of this class hides; mixing up the
    // two would hand actions the wrong entity.
    m_pOwner = nullptr;
    m_pPlayerOwnerOnSpawn = nullptr;
    m_pTarget = nullptr;
    // Level -1 marks a buff that has not been given a level by Start.
    m_Level = -1;
    m_Range = 0.0f;
    m_StartTime = 0.0f;
    m_StartedThisFrame = false;
    // No tick has been updated yet; -1 keeps the first Update from being taken for a repeat of the
    // same tick.
    m_LastUpdateTick = -1;
    m_HasEnteredHyperspace = false;
    m_HasExitedHyperspace = false;
    m_HasUsedAbility = false;
    m_HullDamageTaken = 0.0f;
    m_ShieldDamageTaken = 0.0f;
    for (int i = 0; i < IBuffDef::MAX_INSTANT_ACTIONS; ++i)
    {
        m_DidInstantAction[i] = false;
    }
    for (int i = 0; i < IBuffDef::MAX_PERIODIC_ACTIONS; ++i)
    {
        m_PeriodicActionCount[i] = 0;
    }
}

// Reset has to come first, as it clears the very members set below. The player owning the holder
// is noted here so that the OwnerChanged condition can later compare against it.
void IBuff::Start(Entity* owner, Entity* firstSpawner, Entity* firstSpawnerPlayerOwner, Entity* lastSpawner,
                  Entity* target, int level, float range, float startDelay)
{
    Reset();
    ASSERT_TEXT(owner != nullptr, L"_owner != NULL");
    ASSERT_TEXT(firstSpawner == nullptr || CanEntityBeAttached(firstSpawner),
                L"_firstSpawner == NULL || CanEntityBeAttached(_firstSpawner)");
    ASSERT_TEXT(lastSpawner == nullptr || CanEntityBeAttached(lastSpawner),
                L"_lastSpawner == NULL || CanEntityBeAttached(_lastSpawner)");
    ASSERT_TEXT(target == nullptr || CanEntityBeAttached(target), L"_target == NULL || CanEntityBeAttached(_target)");
    m_pFirstSpawner = firstSpawner;
    m_pFirstSpawnerPlayerOwner = firstSpawnerPlayerOwner;
    m_pLastSpawner = lastSpawner;
    m_pOwner = owner;
    m_Range = range;
    m_Level = level;
    m_pTarget = target;
    m_pPlayerOwnerOnSpawn = IPlayerOwned::GetEntityPlayerOwner(owner);
    // Despite its name this stays true once the first Update has set it: it says that the first
    // update has taken place, and Update uses it to report isFirstUpdate a single time.
    m_StartedThisFrame = false;
    // The start may lie ahead: at game time 100 with a delay of 2.5 the buff starts at 102.5, and
    // until then GetTimeSinceStart is negative and IsStarted false.
    m_StartTime = g_TimeSystem.GetGameTime() + startDelay;
    // The names are noted for the buff's own entity, and skipped when that entity is in no galaxy.
    if (Galaxy* const pGalaxy = EntityInterface::GetOwner()->GetGalaxy())
    {
        pGalaxy->GetBuffSystem().NoteBuffNames(*EntityInterface::GetOwner());
    }
}

bool IBuff::IsStarted() const
{
    return g_TimeSystem.GetGameTime() - m_StartTime >= 0.0f;
}

float IBuff::GetTimeSinceStart() const
{
    return g_TimeSystem.GetGameTime() - m_StartTime;
}

// Work is done in a fixed order: delayed instant actions, then periodic ones, then those over
// time. Before the start and on a second call within one tick the method returns with
// isFirstUpdate false and nothing done.
void IBuff::Update(float elapsed, bool& isFirstUpdate)
{
    isFirstUpdate = false;
    if (!IsStarted())
    {
        return;
    }
    const int tick = g_TimeSystem.GetTick();
    // The tick is compared rather than the time passed, so a buff reached twice in one tick
    // neither fires twice nor applies its rates twice.
    if (m_LastUpdateTick == tick)
    {
        return;
    }
    m_LastUpdateTick = tick;
    if (!m_StartedThisFrame)
    {
        m_StartedThisFrame = true;
        isFirstUpdate = true;
    }
    // OnDelay actions are offered at each update; ShouldPerform holds them back until their delay
    // has passed, and the done flag keeps them from running again.
    DoInstantActions(InstantActionTriggerType::OnDelay);
    for (int i = 0; i < m_Def.GetTrackedPeriodicActionCount(); ++i)
    {
        // At most one firing per action and update. When several firings are due, the action
        // catches up by one per tick, as the count raised here moves the next firing time on.
        if (m_Def.periodicActions[i].TryFire(*this, m_PeriodicActionCount[i]))
        {
            ++m_PeriodicActionCount[i];
        }
    }
    // Filled in after the instant and periodic actions, since those may have changed whom the buff
    // refers to.
    BuffOverTimeActionParams params;
    params.owner = m_pOwner;
    params.firstSpawner = m_pFirstSpawner;
    params.firstSpawnerPlayerOwner = m_pFirstSpawnerPlayerOwner;
    params.lastSpawner = m_pLastSpawner;
    params.target = m_pTarget;
    params.buff = EntityInterface::GetOwner();
    params.level = m_Level;
    // The first update passes a step of 0: the elapsed time of that tick may lie partly before the
    // start. With an elapsed time of 0.1 a rate of 10 adds nothing on the first update and 1 on
    // the next.
    params.timeStep = isFirstUpdate ? 0.0f : elapsed;
    for (const BuffOverTimeAction* p = m_Def.overTimeActions.ConstBegin(); p != m_Def.overTimeActions.ConstEnd(); ++p)
    {
        p->Execute(params);
    }
}

// The conditions are alternatives: the first one met ends the search. A definition without
// conditions never reports an end here. The start time is not asked, so a condition such as a lost
// target can be met while the start delay is still running.
bool IBuff::IsFinished() const
{
    for (const BuffFinishCondition* p = m_Def.finishConditions.ConstBegin(); p != m_Def.finishConditions.ConstEnd();
         ++p)
    {
        if (p->IsMet(*this))
        {
            return true;
        }
    }
    return false;
}

// For triggers that come with no target or weapon of their own: the buff's target is used,
// together with an invalid weapon class and an impact delay of -1.
void IBuff::DoInstantActions(InstantActionTriggerType::Enum trigger)
{
    DoInstantActionsWithTarget(trigger, m_pTarget, WeaponClassType::Invalid, -1.0f);
}

// Walks the tracked actions and runs those waiting for this trigger. The index is shared by the
// definition's list and m_DidInstantAction, which is how each flag finds its action.
void IBuff::DoInstantActionsWithTarget(InstantActionTriggerType::Enum trigger, Entity* target,
                                       WeaponClassType::Enum weaponClass, float impactDelay,
                                       const BuffInstantActionParams* pEventValues)
{
    for (int i = 0; i < m_Def.GetTrackedInstantActionCount(); ++i)
    {
        const BuffInstantAction& action = m_Def.instantActions[i];
        // A finished action is passed over before its flag could be written again below.
        // Repeatable triggers ignore the flag.
        if (!IsRepeatable(action.instantActionTriggerType) && m_DidInstantAction[i])
        {
            continue;
        }
        bool isDone = false;
        if (action.instantActionTriggerType != trigger)
        {
            isDone = false;
        }
        else if (action.GetTargetting() == BuffInstantActionTargetting::SingleTarget && target == nullptr)
        {
            // With no target there is nothing to act on, so the action is ticked off without
            // running. Left undone, it would keep the AllOnDelayInstantActionsDone condition from
            // ever being met. The test comes before ShouldPerform, so this happens even ahead of
            // the action's delay.
            isDone = true;
        }
        else if (!action.ShouldPerform(GetTimeSinceStart(), weaponClass, m_Level))
        {
            // A delay not yet over or a chance that failed leaves the action open, and the next
            // matching trigger asks again.
            isDone = false;
        }
        else
        {
            BuffInstantActionParams values;
            if (pEventValues != nullptr)
            {
                values = *pEventValues;
            }
            // Set after the event's values are copied, so the delay given as an argument wins over
            // the one in the struct.
            values.weaponImpactDelay = impactDelay;
            PerformAction(action, target, &values);
            isDone = true;
        }
        // Written for actions on other triggers as well. For an action that runs once this can
        // only replace false with false, since a set flag was skipped above.
        m_DidInstantAction[i] = isDone;
    }
}

// The event's values are copied first and the buff's own references written over them, so a caller
// can add facts about a hit or a shot but cannot change whose buff acts, on which level or for
// whom.
void IBuff::PerformAction(const BuffInstantAction& action, Entity* target, const BuffInstantActionParams* pEventValues)
{
    BuffInstantActionParams params;
    if (pEventValues != nullptr)
    {
        params = *pEventValues;
    }
    params.buff = EntityInterface::GetOwner();
    params.owner = m_pOwner;
    params.firstSpawner = m_pFirstSpawner;
    params.firstSpawnerPlayerOwner = m_pFirstSpawnerPlayerOwner;
    params.lastSpawner = m_pLastSpawner;
    params.target = target;
    params.level = m_Level;
    // After OnOwnerDetached the buff has no holder and its actions do nothing;
    // BuffInstantAction::Execute would assert on a null owner.
    if (params.owner == nullptr)
    {
        return;
    }
    action.Execute(params);
}

// Returns whether a firing was used up, not whether the action ran: Update raises the count on
// true. A chance that fails in ShouldPerform therefore costs one of a finite action's firings.
bool BuffPeriodicAction::TryFire(IBuff& buff, int firingCount) const
{
    const int level = buff.GetLevel();
    // Only the finite kind is limited by its count. With three firings allowed, the counts 0, 1
    // and 2 may go on and 3 stops here.
    if (actionCountType == BuffPeriodicActionCountType::Finite && firingCount >= GetActionCount(level))
    {
        return false;
    }
    if (GetFiringTime(level, firingCount) > buff.GetTimeSinceStart())
    {
        return false;
    }
    if (instantAction.ShouldPerform(buff.GetTimeSinceStart(), WeaponClassType::Invalid, level))
    {
        BuffInstantActionParams values;
        // No hit stands behind a periodic firing, so the flag is set by hand; the RecordDamage
        // kind does nothing while it is false.
        values.canDamagePropagate = true;
        buff.PerformAction(instantAction, buff.GetTarget(), &values);
    }
    return true;
}

// Decides whether an action whose trigger has come really runs. Asking about a chance takes a
// number from the deterministic stream, so an additional call would shift the later draws of the
// simulation.
bool BuffInstantAction::ShouldPerform(float timeSinceStart, WeaponClassType::Enum weaponClass, int level) const
{
    switch (instantActionTriggerType)
    {
        case InstantActionTriggerType::OnChance:
            // A chance of 0.25 passes draws from 0 up to and including 0.25.
            return g_Core.GetDeterministicRandomStream().GetFloat(0.0f, 1.0f) <= chance.GetValueAtLevel(level);
        case InstantActionTriggerType::OnDelay:
            return delayTime <= timeSinceStart;
        case InstantActionTriggerType::OnWeaponFired:
            // The weapon class is tested first, so a shot from a weapon the action does not listen
            // to takes no random number.
            if (!weaponClasses.Contains(weaponClass))
            {
                return false;
            }
            return g_Core.GetDeterministicRandomStream().GetFloat(0.0f, 1.0f) <= chance.GetValueAtLevel(level);
        default:
            return true;
    }
}

void IBuff::OnAbilityUsed()
{
    // The actions run before the flag is set, so while they run the AbilityUsed condition is not
    // yet met. OnExitHyperspace keeps the same order.
    DoInstantActions(InstantActionTriggerType::OnAbilityUsed);
    m_HasUsedAbility = true;
}

// The sums grow before the actions run, so an action that looks at the buff sees this hit
// included. They feed the DamageTaken condition, while the separate values of this hit travel to
// the actions in the params.
void IBuff::OnDamageTaken(Entity* damageDealer, float hullDamage, float shieldDamage, float totalDamage,
                          bool canDamagePropagate, DamageType::Enum hitDamageType, const DamageInfo* damageInfo)
{
    m_HullDamageTaken += hullDamage;
    m_ShieldDamageTaken += shieldDamage;
    BuffInstantActionParams values;
    values.damageDealer = damageDealer;
    values.hullDamage = hullDamage;
    values.shieldDamage = shieldDamage;
    values.totalDamage = totalDamage;
    values.canDamagePropagate = canDamagePropagate;
    values.hitDamageType = hitDamageType;
    values.damageInfo = damageInfo;
    DoInstantActionsWithTarget(InstantActionTriggerType::OnDamageTaken, m_pTarget, WeaponClassType::Invalid, -1.0f,
                               &values);
}

// The target shot at takes the place of the buff's own target, and the impact delay reaches the
// action so that its effect can wait for the shot to land.
void IBuff::OnWeaponFired(WeaponClassType::Enum weaponClass, Entity* target, float impactDelay)
{
    DoInstantActionsWithTarget(InstantActionTriggerType::OnWeaponFired, target, weaponClass, impactDelay);
}

void IBuff::OnExitHyperspace()
{
    DoInstantActions(InstantActionTriggerType::OnHyperspaceExit);
    m_HasExitedHyperspace = true;
}

// From here on PerformAction does nothing and the destructor's assertion holds. Passing an entity
// other than the holder is a caller's error.
void IBuff::OnOwnerDetached(Entity* pEntity)
{
    ASSERT_TEXT(pEntity == m_pOwner, L"entity == owner");
    m_pOwner = nullptr;
}

// One entity may fill several of these roles, which is why the tests are independent rather than
// chained. A cleared reference can end the buff: a null target meets NoTarget, and a null last
// spawner meets OutOfRange. The holder is let go through OnOwnerDetached instead.
void IBuff::OnEntityReleased(Entity* pEntity)
{
    ASSERT_TEXT(CanEntityBeAttached(pEntity), L"CanEntityBeAttached(entity)");
    if (m_pFirstSpawner == pEntity)
    {
        m_pFirstSpawner = nullptr;
    }
    if (m_pLastSpawner == pEntity)
    {
        m_pLastSpawner = nullptr;
    }
    if (m_pTarget == pEntity)
    {
        m_pTarget = nullptr;
    }
}

void IBuff::KeepEffectsAlive()
{
    // A game running without a presenter skips the effects; the buff's state is the same either
    // way.
    if (BuffPresenter* pPresenter = BuffPresentation::GetPresenter())
    {
        pPresenter->KeepEffectsAlive(*EntityInterface::GetOwner());
    }
}

void IBuff::StopEffects()
{
    if (BuffPresenter* pPresenter = BuffPresentation::GetPresenter())
    {
        pPresenter->StopEffects(*EntityInterface::GetOwner());
    }
}

// Stores the values without moving anything. HasPhysicsValues tells readers that the vectors hold
// more than the defaults from Reset.
void IBuff::SetRandomMotion(const Vector3& rotationAxis, const Vector3& velocity, float angularSpeed)
{
    m_HasPhysicsValues = true;
    m_PhysicsRotationAxis = rotationAxis;
    m_PhysicsVelocity = velocity;
    m_PhysicsAngularSpeed = angularSpeed;
}

// Sets the velocity alone; the rotation axis and angular speed keep what they had, which after
// Reset is the y axis and no spin.
void IBuff::SetPhysicsVelocity(const Vector3& velocity)
{
    m_HasPhysicsValues = true;
    m_PhysicsVelocity = velocity;
}

bool IBuff::HasBoolModifier(BuffEntityBoolModifierType::Enum type) const
{
    return IsStarted() && m_Def.HasBoolModifier(type);
}

float IBuff::GetFloatModifier(BuffEntityModifierType::Enum type) const
{
    if (!IsStarted())
    {
        return 0.0f;
    }
    // Entries of one type add up: two of 0.1 and 0.25 at the buff's level give 0.35. No entry of
    // the type gives 0.
    float sum = 0.0f;
    for (const BuffEntityModifier* p = m_Def.entityModifiers.ConstBegin(); p != m_Def.entityModifiers.ConstEnd(); ++p)
    {
        if (p->buffEntityModifierType == type)
        {
            sum += p->value.GetValueAtLevel(m_Level);
        }
    }
    return sum;
}

float IBuff::GetInstantActionInfoValue(int infoKind) const
{
    if (!IsStarted())
    {
        return 0.0f;
    }
    float sum = 0.0f;
    for (const BuffInstantAction* p = m_Def.instantActions.ConstBegin(); p != m_Def.instantActions.ConstEnd(); ++p)
    {
        sum += p->GetInfoValue(infoKind, m_Level);
    }
    return sum;
}

float IBuff::GetOverTimeActionInfoValue(int infoKind) const
{
    if (!IsStarted())
    {
        return 0.0f;
    }
    float sum = 0.0f;
    for (const BuffOverTimeAction* p = m_Def.overTimeActions.ConstBegin(); p != m_Def.overTimeActions.ConstEnd(); ++p)
    {
        sum += p->GetInfoValue(infoKind, m_Level);
    }
    return sum;
}

void IBuff::Load(Archive& archive)
{
    ArchiveFields fields(archive, false);
    Fields(fields);
}

// The cast is needed because Load and Save share Fields; with the archive in writing mode the
// members are only read.
void IBuff::Save(Archive& archive) const
{
    ArchiveFields fields(archive, true);
    const_cast<IBuff&>(*this).Fields(fields);
}

// One list of fields for both directions, so that reading meets the fields in the order in which
// they were written. The labels and the order are the stored format, and changing either affects
// what existing archives can be read into.
void IBuff::Fields(ArchiveFields& fields)
{
    // References and labels are parallel arrays: entry i of one belongs to entry i of the other,
    // and the loop's 6 has to follow when one is added.
    Entity** const references[] = {&m_pFirstSpawner, &m_pFirstSpawnerPlayerOwner, &m_pLastSpawner,
                                   &m_pOwner,        &m_pPlayerOwnerOnSpawn,      &m_pTarget};
    const wchar_t* const labels[] = {L"firstSpawner", L"firstSpawnerPlayerOwner", L"lastSpawner",
                                     L"owner",        L"playerOwnerOnSpawn",      L"target"};
    for (int i = 0; i < 6; ++i)
    {
        EntityReferenceField(fields, labels[i], *references[i]);
    }
    fields.Int(L"level", m_Level);
    fields.Float(L"range", m_Range);
    fields.Float(L"startTime", m_StartTime);
    fields.Bool(L"startedThisFrame", m_StartedThisFrame);
    fields.Int(L"lastUpdateTick", m_LastUpdateTick);
    fields.Bool(L"hasEnteredHyperspace", m_HasEnteredHyperspace);
    fields.Bool(L"hasExitedHyperspace", m_HasExitedHyperspace);
    fields.Bool(L"hasUsedAbility", m_HasUsedAbility);
    fields.Float(L"hullDamageTaken", m_HullDamageTaken);
    fields.Float(L"shieldDamageTaken", m_ShieldDamageTaken);
    fields.Int(L"fightersKilled", m_FightersKilled);
    fields.Float(L"damageRecorded", m_DamageRecorded);
    fields.Bool(L"hasPhysicsValues", m_HasPhysicsValues);
    Archive& archive = fields.GetArchive();
    // Vectors go through the archive itself and so need the direction spelled out here; the order
    // in both branches must stay the same.
    if (fields.IsWriting())
    {
        archive.WriteVector3(L"physicsRotationAxis", m_PhysicsRotationAxis);
        archive.WriteVector3(L"physicsVelocity", m_PhysicsVelocity);
    }
    else
    {
        archive.ReadVector3(L"physicsRotationAxis", m_PhysicsRotationAxis);
        archive.ReadVector3(L"physicsVelocity", m_PhysicsVelocity);
    }
    fields.Float(L"physicsAngularSpeed", m_PhysicsAngularSpeed);
    for (int i = 0; i < IBuffDef::MAX_INSTANT_ACTIONS; ++i)
    {
        fields.Bool(DID_INSTANT_ACTION_LABELS[i], m_DidInstantAction[i]);
    }
    for (int i = 0; i < IBuffDef::MAX_PERIODIC_ACTIONS; ++i)
    {
        fields.Int(PERIODIC_ACTION_COUNT_LABELS[i], m_PeriodicActionCount[i]);
    }
}

// Adds up the same members that Fields stores, so two copies of a buff can be compared. A member
// that influences the simulation but is left out here would let copies drift apart unnoticed.
CheckSum IBuff::GetCheckSum() const
{
    CheckSum sum = CheckSum::FromEntity(m_pFirstSpawner) + CheckSum::FromEntity(m_pFirstSpawnerPlayerOwner) +
                   CheckSum::FromEntity(m_pLastSpawner) + CheckSum::FromEntity(m_pOwner) +
                   CheckSum::FromEntity(m_pPlayerOwnerOnSpawn) + CheckSum::FromEntity(m_pTarget);
    sum += CheckSum(m_Level) + CheckSum::FromFloat(m_Range) + CheckSum::FromFloat(m_StartTime) +
           CheckSum::FromBool(m_StartedThisFrame) + CheckSum(m_LastUpdateTick) +
           CheckSum::FromBool(m_HasEnteredHyperspace) + CheckSum::FromBool(m_HasExitedHyperspace) +
           CheckSum::FromBool(m_HasUsedAbility) + CheckSum::FromFloat(m_HullDamageTaken) +
           CheckSum::FromFloat(m_ShieldDamageTaken) + CheckSum(m_FightersKilled) +
           CheckSum::FromFloat(m_DamageRecorded) + CheckSum::FromBool(m_HasPhysicsValues) +
           CheckSum::FromVector3(m_PhysicsRotationAxis) + CheckSum::FromVector3(m_PhysicsVelocity) +
           CheckSum::FromFloat(m_PhysicsAngularSpeed);
    for (int i = 0; i < IBuffDef::MAX_INSTANT_ACTIONS; ++i)
    {
        sum += CheckSum::FromBool(m_DidInstantAction[i]);
    }
    for (int i = 0; i < IBuffDef::MAX_PERIODIC_ACTIONS; ++i)
    {
        sum += CheckSum(m_PeriodicActionCount[i]);
    }
    return sum;
}

// Finish conditions.

bool BuffFinishCondition::IsMet(const IBuff& buff) const
{
    const int level = buff.GetLevel();
    const Entity* pOwner = buff.GetOwner();
    const IBuffDef& def = buff.GetDefinition();
    switch (finishConditionType)
    {
        case BuffFinishConditionType::AbilityUsed:
            return buff.HasUsedAbility();
        // With no OnDelay action among the tracked ones the loop finds nothing open and the
        // condition is met.
        case BuffFinishConditionType::AllOnDelayInstantActionsDone:
            for (int i = 0; i < def.GetTrackedInstantActionCount(); ++i)
            {
                if (def.instantActions[i].instantActionTriggerType == InstantActionTriggerType::OnDelay &&
                    !buff.DidInstantAction(i))
                {
                    return false;
                }
            }
            return true;
        case BuffFinishConditionType::AllPeriodicActionsDone:
            for (int i = 0; i < def.GetTrackedPeriodicActionCount(); ++i)
            {
                if (buff.GetPeriodicActionCount(i) < def.periodicActions[i].GetActionCount(level))
                {
                    return false;
                }
            }
            return true;
        // A holder without an antimatter pool never meets this. The limit is 5 rather than 0, so
        // the buff ends while a small rest remains.
        case BuffFinishConditionType::AntiMatterDepleted:
        {
            const IAntiMatterPool* pPool = pOwner != nullptr ? pOwner->GetIAntiMatterPoolPtr() : nullptr;
            return pPool != nullptr && pPool->GetCurrentAntiMatter() <= 5.0f;
        }
        // With a start at 102.5 and a time of 30 the condition is met from game time 132.5 on; the
        // start delay does not count towards it.
        case BuffFinishConditionType::TimeElapsed:
            return time.GetValueAtLevel(level) <= buff.GetTimeSinceStart();
        // The damage has to exceed the amount: with 100 needed, 100 taken is not yet enough. The
        // sums cover the hits reported since Start.
        case BuffFinishConditionType::DamageTaken:
        {
            const float needed = damageNeeded.GetValueAtLevel(level);
            switch (typeOfDamageNeeded)
            {
                case DamageAffectType::AFFECTS_ONLY_HULL:
                    return needed < buff.GetHullDamageTaken();
                case DamageAffectType::AFFECTS_ONLY_SHIELDS:
                    return needed < buff.GetShieldDamageTaken();
                case DamageAffectType::AFFECTS_SHIELDS_AND_HULL:
                    return needed < buff.GetHullDamageTaken() + buff.GetShieldDamageTaken();
                default:
                    ASSERT(false);
                    return false;
            }
        }
        case BuffFinishConditionType::EnterHyperspace:
            return buff.HasEnteredHyperspace();
        case BuffFinishConditionType::ExitHyperspace:
            return buff.HasExitedHyperspace();
        // A missing last spawner or holder counts as out of range, and so does a distance exactly
        // equal to the range.
        case BuffFinishConditionType::OutOfRange:
            return buff.GetLastSpawner() == nullptr || pOwner == nullptr ||
                   buff.GetRange() <= ISpatial::GetDistance(pOwner, buff.GetLastSpawner(), true);
        case BuffFinishConditionType::NoTarget:
            return buff.GetTarget() == nullptr;
        case BuffFinishConditionType::FightersKilled:
            // The level value is cut to a whole number before comparing, so 2.9 asks for 2
            // fighters.
            return static_cast<float>(buff.GetFightersKilled()) >=
                   static_cast<float>(static_cast<int>(fightersKilled.GetValueAtLevel(level)));
        case BuffFinishConditionType::FirstSpawnerNoLongerHasBuff:
        case BuffFinishConditionType::LastSpawnerNoLongerHasBuff:
        {
            const Entity* pSpawner = finishConditionType == BuffFinishConditionType::FirstSpawnerNoLongerHasBuff
                                         ? buff.GetFirstSpawner()
                                         : buff.GetLastSpawner();
            if (pSpawner == nullptr)
            {
                return true;
            }
            // A spawner that holds no buffs at all (a cannon shell) holds none of the type either.
            const IBuffContainer* pContainer = pSpawner->GetIBuffContainerPtr();
            return pContainer == nullptr || !pContainer->DoesBuffExist(buffTypeToQuery);
        }
        case BuffFinishConditionType::OwnerChanged:
            return IPlayerOwned::GetEntityPlayerOwner(pOwner) != buff.GetPlayerOwnerOnSpawn();
        // Ends the buff when the holder belongs to the spawner's player or is at peace with it,
        // and also when there is no such player left to ask.
        case BuffFinishConditionType::OwnerIsFriendlyToFirstSpawner:
        {
            const IPlayer* pPlayer = GetBuffPlayerPart(buff.GetFirstSpawnerPlayerOwner());
            if (pPlayer == nullptr)
            {
                return true;
            }
            const int ownerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(pOwner);
            return ownerIndex == pPlayer->GetIndex() || pPlayer->IsAtPeaceWith(ownerIndex);
        }
        case BuffFinishConditionType::ResearchNotMet:
        {
            // Without the spawner's player nothing upholds the buff's research any more.
            const IPlayer* pPlayer = GetBuffPlayerPart(buff.GetFirstSpawnerPlayerOwner());
            return pPlayer == nullptr || !pPlayer->ArePrerequisitesMet(researchPrerequisites, false, false);
        }
        case BuffFinishConditionType::ShieldFailure:
        {
            if (pOwner == nullptr)
            {
                return false;
            }
            float current = 0.0f;
            float maximum = 0.0f;
            GetShieldPoints(*pOwner, current, maximum);
            // A maximum of 0 gives a fraction of 0 instead of a division by zero, so a holder
            // without shields meets the condition at once. With shields of 1000 it is met below 50
            // points.
            float fraction = maximum > 0.0f ? current / maximum : 0.0f;
            fraction = fraction < 0.0f ? 0.0f : (fraction > 1.0f ? 1.0f : fraction);
            return fraction < 0.05f;
        }
        case BuffFinishConditionType::TargetIsConstructed:
        {
            const Entity* pTarget = buff.GetTarget();
            const IBuildOverTime* pBuild = pTarget != nullptr ? pTarget->GetIBuildOverTimePtr() : nullptr;
            // A missing target or build part counts as finished, unlike in
            // TargetConstructionCannotBeUpdated below.
            return pBuild == nullptr || pBuild->IsConstructionFinished();
        }
        // A target that is gone or is no planet module ends the buff. Otherwise the target's own
        // buffs are asked whether one of them still marks it as being built.
        case BuffFinishConditionType::TargetNoLongerActivelyBeingConstructed:
        {
            const Entity* pTarget = buff.GetTarget();
            if (pTarget == nullptr || pTarget->GetIPlanetModulePtr() == nullptr)
            {
                return true;
            }
            const IBuffContainer* pContainer = pTarget->GetIBuffContainerPtr();
            return pContainer == nullptr ||
                   !pContainer->GetBoolModifier(BuffEntityBoolModifierType::ActivelyBeingConstructed);
        }
        case BuffFinishConditionType::TargetConstructionCannotBeUpdated:
        {
            // A missing target or part never ends the buff here; the other conditions see to it.
            const Entity* pTarget = buff.GetTarget();
            const IBuildOverTime* pBuild = pTarget != nullptr ? pTarget->GetIBuildOverTimePtr() : nullptr;
            return pBuild != nullptr && !pBuild->CanProgress();
        }
        case BuffFinishConditionType::TargetOwnerIsNeutral:
            // Index -1 stands for no player.
            return IPlayerOwned::GetEntityPlayerOwnerIndex(buff.GetTarget()) == -1;
        case BuffFinishConditionType::TargetOwnerIsFriendly:
        case BuffFinishConditionType::TargetOwnerIsHostile:
        {
            // Both kinds rest on one question, peace between the holder's player and the target,
            // and the hostile kind turns the answer round. Without a player for the holder both
            // are met.
            const IPlayer* pPlayer = GetBuffPlayerPart(IPlayerOwned::GetEntityPlayerOwner(pOwner));
            if (pPlayer == nullptr)
            {
                return true;
            }
            const bool isAtPeace = pPlayer->IsAtPeaceWithEntity(buff.GetTarget());
            return finishConditionType == BuffFinishConditionType::TargetOwnerIsFriendly ? isAtPeace : !isAtPeace;
        }
        default:
            ASSERT(false);
            return false;
    }
}

} // namespace Yarv

/*
 * Describes what a buff does: its actions, modifiers and finish conditions, how they are stored
 * under text keys, and how the loaded values are looked up by level. IBuffDef::LoadNamed wraps the
 * archive in ArchiveFields and runs Fields, which descends into the lists of actions, modifiers
 * and conditions. Apart from one record with separate Load and Save bodies, a single Fields
 * function serves both directions, so the order of its calls is the layout of the stored data.
 * Each record handles its kind first, because the kind decides which further keys exist. Many
 * members are shared between kinds, so what a member means depends on the kind beside it; the
 * checks and the GetInfoValue lookups therefore test the kind before using a value.
 */
#include "Kt/Entity/Interfaces/IBuffDef.h"

#include "Engine/Archive/ArchiveEnum.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/MathConst.h"

namespace Yarv
{

namespace
{

using IAT = BuffInstantActionType::Enum;

// Indexed by the enumeration value, so the entries must stand in the order of
// BuffInstantActionType::Enum. Too many entries do not compile, but too few leave null pointers at
// the end without an error, and a forgotten comma joins two neighbouring literals into one name
// and shifts all that follow. These strings are also what the archive functions are given as the
// stored names, so changing a spelling changes the data format.
const wchar_t* const INSTANT_ACTION_NAMES[BuffInstantActionType::Count] = {
    L"ApplyBuffToSelf",
    L"ApplyBuffToSelfWithFilter",
    L"ApplyOrRemoveBuffToSelf",
    L"ApplyTargettedBuffToSelf",
    L"ApplyTargettedBuffToSelfNoRange",
    L"ApplyTargettedBuffToSelfNoFilterNoRange",
    L"ApplyBuffToTarget",
    L"ApplyBuffToTargetWithEntryVehicles",
    L"ApplyBuffToTargetWithTravel",
    L"ApplyBuffToTargetWithTravelNoFilterNoRange",
    L"ApplyBuffToTargetNoRange",
    L"ApplyBuffToTargetNoFilterNoRange",
    L"ApplyBuffToTargetOnWeaponFired",
    L"ApplyBuffToTargetsAtOrbitBody",
    L"ApplyBuffToTargetsInColumn",
    L"ApplyBuffToTargetsInRadius",
    L"ApplyBuffToTargetsInRadiusWithTravel",
    L"ApplyBuffToTargetsInRadiusWithChainTravel",
    L"ApplyBuffToTargetsInRadiusOfTargetWithTravel",
    L"ApplyBuffToTargetsLinked",
    L"ApplyBuffToLastSpawnerNoFilterNoRange",
    L"ApplyBuffToLastSpawnerWithTravelNoFilterNoRange",
    L"ApplyBuffToLocalOrbitBody",
    L"ApplyBuffToLocalOrbitBodyWithTravel",
    L"ApplyBuffToIncomingHyperspacers",
    L"ApplyImpulseFromSpawner",
    L"ApplyForceFromSpawner",
    L"AddPopulationToPlanet",
    L"AttractDebris",
    L"ChangePlayerIndexToFirstSpawner",
    L"ColonizePlanet",
    L"ConvertDamageToAntiMatter",
    L"ConvertNearbyDebrisToHull",
    L"ConvertSquadMembersToMines",
    L"CreateClonedFrigate",
    L"CreateFrigate",
    L"CreateFrigateAtTarget",
    L"CreateSpaceMine",
    L"CreateSquad",
    L"CreateStarBase",
    L"CreateIllusionFighters",
    L"CreateCannonShell",
    L"DoDamage",
    L"DoDamagePercOfCurrentHull",
    L"DoDamageToPlanet",
    L"DoInterrupt",
    L"DoInterruptUltimate",
    L"ForceAttackFirstSpawner",
    L"ForceAttackersToRepickAttackTarget",
    L"InitializeRandomMotion",
    L"InitializeMovementTowardLastSpawner",
    L"MakeDead",
    L"PropagateWeaponDamageReceivedToTargetsInRadius",
    L"RecordDamage",
    L"RemoveBuffOfType",
    L"RemoveAntiMatter",
    L"RemoveAntiMatterPerc",
    L"MatchTargetVelocity",
    L"ResetPhysicsState",
    L"RestoreAntiMatter",
    L"RestoreHullPoints",
    L"RestoreShieldPoints",
    L"RetaliateBounty",
    L"RetaliateDamage",
    L"ResurrectCapitalShip",
    L"SetTauntTargetToLastSpawner",
    L"StealAntiMatterForFirstSpawner",
    L"StealResources",
    L"Explore",
    L"PlayAttachedEffect",
    L"PlayPersistantAttachedEffect",
    L"PlayPersistantBeamEffect",
    L"PlayDetachedEffectsInRadius",
    L"SpawnShipsAtPlanet",
    L"SpawnResourceExtractors",
    L"TeleportTowardsMoveTarget",
    L"TeleportTowardsTarget",
    L"TiltUpVectorInTargetDirection",
    L"ApplyRelationshipModifierToOwnerOfPlanetInCurrentGravityWell",
    L"GiveCreditsToPlayer",
};

// Same rule as the table above: position is the enumeration value. A trigger added here also needs
// a case in TriggerFields, whose default asserts.
const wchar_t* const TRIGGER_NAMES[InstantActionTriggerType::Count] = {
    L"OnAbilityUsed", L"OnChance",         L"OnDamageTaken", L"OnDelay",      L"OnOwnerDeath",
    L"OnBuffFinish",  L"OnHyperspaceExit", L"OnWeaponFired", L"AlwaysPerform"};
const wchar_t* const IMPACT_OFFSET_NAMES[ImpactOffsetType::Count] = {L"Center", L"CenterOffsetBySpatialRadius",
                                                                     L"RandomMesh", L"RandomSpatialRadius"};
const wchar_t* const SPAWN_TYPE_NAMES[TargetCentricEffectPointSpawnType::Count] = {L"CompletelyRandom",
                                                                                   L"RandomFromUp"};
// The one table here without a declared size, so it grows silently with its entries. Its length is
// repeated as the literal 3 where KindFields handles spawnShipsHyperspaceSpawnType; a fourth name
// needs that number raised too.
const wchar_t* const HYPERSPACE_SPAWN_NAMES[] = {L"FleetBeacon", L"PirateRaid", L"Rebellion"};
const wchar_t* const COUNT_TYPE_NAMES[BuffPeriodicActionCountType::Count] = {L"Infinite", L"Finite"};
const wchar_t* const OVER_TIME_NAMES[BuffOverTimeActionType::Count] = {L"DoDamage",
                                                                       L"DoDamageToPlanet",
                                                                       L"DoPercOfMaxDamageToPlanet",
                                                                       L"DoDamageToTarget",
                                                                       L"DoModuleConstruction",
                                                                       L"DrainAntiMatter",
                                                                       L"DrainAntiMatterAndDoDamage",
                                                                       L"EarnCredits",
                                                                       L"EarnResources",
                                                                       L"RestoreAntiMatter",
                                                                       L"RestoreShields",
                                                                       L"RestoreHull",
                                                                       L"Magnetize",
                                                                       L"StealPlanetProduction",
                                                                       L"RestoreAllegiance",
                                                                       L"RestorePlanetHealth"};
// Only some of these conditions carry keys of their own. A new one without keys needs just its
// name here, while one with keys also needs a case in BuffFinishCondition::Fields, because the
// default there accepts every value in range without reading anything further.
const wchar_t* const FINISH_NAMES[BuffFinishConditionType::Count] = {
    L"AbilityUsed",
    L"AllOnDelayInstantActionsDone",
    L"AllPeriodicActionsDone",
    L"AntiMatterDepleted",
    L"TimeElapsed",
    L"DamageTaken",
    L"EnterHyperspace",
    L"ExitHyperspace",
    L"OutOfRange",
    L"NoTarget",
    L"FightersKilled",
    L"FirstSpawnerNoLongerHasBuff",
    L"LastSpawnerNoLongerHasBuff",
    L"OwnerChanged",
    L"OwnerIsFriendlyToFirstSpawner",
    L"ResearchNotMet",
    L"ShieldFailure",
    L"TargetIsConstructed",
    L"TargetNoLongerActivelyBeingConstructed",
    L"TargetConstructionCannotBeUpdated",
    L"TargetOwnerIsNeutral",
    L"TargetOwnerIsFriendly",
    L"TargetOwnerIsHostile",
};
const wchar_t* const REAPPLY_NAMES[OnReapplyDuplicateType::Count] = {L"PrioritizeOldBuffs", L"PrioritizeNewBuffs"};
const wchar_t* const STACKING_NAMES[BuffStackingLimitType::Count] = {L"ForAllPlayers", L"PerPlayer"};
const wchar_t* const EXCLUSIVITY_NAMES[BuffExclusivityForAIType::Count] = {L"ExclusiveForAllPlayers",
                                                                           L"ExclusivePerPlayer", L"NotExclusive"};

const wchar_t* HyperspaceSpawnTypeName(HyperspaceSpawnType::Enum value)
{
    // Gives the table the shape of a function from value to name, which is what fields.Enum takes
    // as its last argument.
    return ArchiveEnum::NameOf(value, HYPERSPACE_SPAWN_NAMES);
}

// A list of enumeration values under a count key and one element key each.
template <typename E>
void EnumList(ArchiveFields& fields, const wchar_t* countKey, const wchar_t* elementKey, DynamicVector<E, 1>& list,
              int enumCount, const wchar_t* (*getName)(E))
{
    // ArchiveFields offers no call used here for a bare list of enumeration values, so this goes
    // to the archive below it and handles both directions itself. Written form: the count under
    // countKey, then one elementKey entry per value. A list of two values gives three entries, an
    // empty list just the count 0.
    Archive& archive = fields.GetArchive();
    if (fields.IsWriting())
    {
        archive.WriteInt(countKey, list.Size());
        for (int i = 0; i < list.Size(); ++i)
        {
            ArchiveEnum::Write(archive, elementKey, list[i], getName);
        }
        // Leaves before the reading half, which would clear the list that has just been written.
        return;
    }
    const int count = ArchiveArray::ReadCount(archive, countKey);
    // Reading replaces the content instead of adding to it, so loading into a record that already
    // holds values does not double them.
    list.Clear();
    // Stops as soon as the archive reports a failure, so a damaged file cannot keep the loop
    // running for the whole count. The list may then be shorter than the count that was read.
    for (int i = 0; i < count && !archive.HasFailed(); ++i)
    {
        // Starts at -1, outside the range 0 to enumCount - 1, so that an element the read leaves
        // untouched does not pass for the first enumeration value.
        E value = static_cast<E>(-1);
        ArchiveEnum::Read(archive, elementKey, value, enumCount, getName);
        list.PushBack(value);
    }
}

// An angle the file gives in degrees and the record keeps in radians.
void DegreesField(ArchiveFields& fields, const wchar_t* label, float& radians)
{
    // Converted before the call in both directions. When writing, this is the number that goes
    // out: a stored pi / 2 becomes 90. When reading, it is the starting value, so if the key does
    // not change it the old angle survives, up to rounding.
    float degrees = radians * 180.0f / MathConst::Pi();
    fields.Float(label, degrees);
    if (!fields.IsWriting())
    {
        // Done only when reading, 90 turning back into pi / 2. When writing the member stays
        // untouched, which the const_cast in BuffInstantAction::Save relies on, and repeated saves
        // cannot make the angle drift.
        radians = degrees * MathConst::Pi() / 180.0f;
    }
}

} // namespace

// This and the other ToString functions below are plain table lookups. They are passed by address
// to fields.Enum and EnumList for reading as well as writing, so each has to keep the form of a
// function taking one value and returning its name.
const wchar_t* BuffInstantActionType::ToString(Enum value)
{
    return ArchiveEnum::NameOf(value, INSTANT_ACTION_NAMES);
}

const wchar_t* InstantActionTriggerType::ToString(Enum value)
{
    return ArchiveEnum::NameOf(value, TRIGGER_NAMES);
}

const wchar_t* ImpactOffsetType::ToString(Enum value)
{
    return ArchiveEnum::NameOf(value, IMPACT_OFFSET_NAMES);
}

const wchar_t* TargetCentricEffectPointSpawnType::ToString(Enum value)
{
    return ArchiveEnum::NameOf(value, SPAWN_TYPE_NAMES);
}

const wchar_t* BuffPeriodicActionCountType::ToString(Enum value)
{
    return ArchiveEnum::NameOf(value, COUNT_TYPE_NAMES);
}

const wchar_t* BuffOverTimeActionType::ToString(Enum value)
{
    return ArchiveEnum::NameOf(value, OVER_TIME_NAMES);
}

const wchar_t* BuffFinishConditionType::ToString(Enum value)
{
    return ArchiveEnum::NameOf(value, FINISH_NAMES);
}

const wchar_t* OnReapplyDuplicateType::ToString(Enum value)
{
    return ArchiveEnum::NameOf(value, REAPPLY_NAMES);
}

const wchar_t* BuffStackingLimitType::ToString(Enum value)
{
    return ArchiveEnum::NameOf(value, STACKING_NAMES);
}

const wchar_t* BuffExclusivityForAIType::ToString(Enum value)
{
    return ArchiveEnum::NameOf(value, EXCLUSIVITY_NAMES);
}

// The keys belong to every place that uses an effect block, whatever its outer label: KindFields
// stores this record under effectInfo for most kinds and under entryVehicleLaunchInfo for those
// that send entry vehicles.
void BuffEffectInfo::Fields(ArchiveFields& fields)
{
    fields.Block(L"effectAttachInfo", effectAttachInfo);
    fields.Text(L"smallEffectName", smallEffectName);
    fields.Text(L"largeEffectName", largeEffectName);
    fields.Text(L"soundID", soundID);
}

void TargetCentricEffectPointSpawnInfo::Load(Archive& archive)
{
    // The flag selects the direction: false reads, true writes.
    ArchiveFields fields(archive, false);
    fields.Enum(L"spawnType", spawnType, TargetCentricEffectPointSpawnType::Count,
                &TargetCentricEffectPointSpawnType::ToString);
    fields.Float(L"minRadius", minRadius);
    fields.Float(L"maxRadius", maxRadius);
    // The spawn type has to be read before this test. For the other type the key does not exist,
    // and angleVariance keeps the value it had.
    if (spawnType == TargetCentricEffectPointSpawnType::RandomFromUp)
    {
        DegreesField(fields, L"angleVariance", angleVariance);
    }
}

void TargetCentricEffectPointSpawnInfo::Save(Archive& archive) const
{
    ArchiveFields fields(archive, true);
    // The field calls take references they could write through, while this method is const, so
    // they are given a copy. Load and Save are written out separately for this record; a key added
    // to one must be added to the other at the same place.
    TargetCentricEffectPointSpawnInfo copy = *this;
    fields.Enum(L"spawnType", copy.spawnType, TargetCentricEffectPointSpawnType::Count,
                &TargetCentricEffectPointSpawnType::ToString);
    fields.Float(L"minRadius", copy.minRadius);
    fields.Float(L"maxRadius", copy.maxRadius);
    // Has to match the condition in Load exactly, otherwise the reader would meet a key it does
    // not expect or miss one that it does.
    if (spawnType == TargetCentricEffectPointSpawnType::RandomFromUp)
    {
        DegreesField(fields, L"angleVariance", copy.angleVariance);
    }
}

// Instant actions.

BuffInstantActionTargetting BuffInstantAction::GetTargetting(BuffInstantActionType::Enum type)
{
    // Sorts the kinds by what the user must point at. The names do not decide it:
    // ApplyTargettedBuffToSelf needs a single target, while ApplyBuffToTargetsLinked,
    // ApplyBuffToTargetsAtOrbitBody and ApplyBuffToTargetOnWeaponFired fall to the default and
    // count as self targeting.
    switch (type)
    {
        case BuffInstantActionType::ApplyTargettedBuffToSelf:
        case BuffInstantActionType::ApplyTargettedBuffToSelfNoRange:
        case BuffInstantActionType::ApplyTargettedBuffToSelfNoFilterNoRange:
        case BuffInstantActionType::ApplyBuffToTarget:
        case BuffInstantActionType::ApplyBuffToTargetWithEntryVehicles:
        case BuffInstantActionType::ApplyBuffToTargetWithTravel:
        case BuffInstantActionType::ApplyBuffToTargetWithTravelNoFilterNoRange:
        case BuffInstantActionType::ApplyBuffToTargetNoRange:
        case BuffInstantActionType::ApplyBuffToTargetNoFilterNoRange:
        case BuffInstantActionType::ApplyBuffToTargetsInColumn:
        case BuffInstantActionType::ApplyBuffToTargetsInRadiusOfTargetWithTravel:
        case BuffInstantActionType::ColonizePlanet:
        case BuffInstantActionType::CreateFrigateAtTarget:
        case BuffInstantActionType::PlayPersistantBeamEffect:
        case BuffInstantActionType::TeleportTowardsTarget:
            return BuffInstantActionTargetting::SingleTarget;
        case BuffInstantActionType::ApplyBuffToTargetsInRadius:
        case BuffInstantActionType::ApplyBuffToTargetsInRadiusWithTravel:
        case BuffInstantActionType::ApplyBuffToTargetsInRadiusWithChainTravel:
            return BuffInstantActionTargetting::AreaTarget;
        case BuffInstantActionType::ConvertSquadMembersToMines:
        case BuffInstantActionType::CreateSpaceMine:
        case BuffInstantActionType::CreateStarBase:
            return BuffInstantActionTargetting::PositionTarget;
        // A newly added kind lands here without any warning, so one that needs a target or a
        // position must be listed above.
        default:
            return BuffInstantActionTargetting::SelfTarget;
    }
}

bool BuffInstantAction::HasRange(BuffInstantActionType::Enum type)
{
    // True for the kinds whose range table is the reach to a single target; each of them is also a
    // SingleTarget in GetTargetting. Other kinds fill the same member with something else or for
    // another use, such as columnRadius for ApplyBuffToTargetsInColumn or the range of
    // AttractDebris, and answer false here.
    switch (type)
    {
        case BuffInstantActionType::ApplyTargettedBuffToSelf:
        case BuffInstantActionType::ApplyBuffToTarget:
        case BuffInstantActionType::ApplyBuffToTargetWithEntryVehicles:
        case BuffInstantActionType::ApplyBuffToTargetWithTravel:
        case BuffInstantActionType::ApplyBuffToTargetsInRadiusOfTargetWithTravel:
        case BuffInstantActionType::ColonizePlanet:
        case BuffInstantActionType::CreateFrigateAtTarget:
            return true;
        default:
            return false;
    }
}

bool BuffInstantAction::HasAreaRadius(BuffInstantActionType::Enum type)
{
    // The counterpart of HasRange for kinds that keep an area's size in the range table: the three
    // AreaTarget kinds, and CreateStarBase, which stores its placementRadius there. No kind is
    // accepted by both functions.
    switch (type)
    {
        case BuffInstantActionType::ApplyBuffToTargetsInRadius:
        case BuffInstantActionType::ApplyBuffToTargetsInRadiusWithTravel:
        case BuffInstantActionType::ApplyBuffToTargetsInRadiusWithChainTravel:
        case BuffInstantActionType::CreateStarBase:
            return true;
        default:
            return false;
    }
}

bool BuffInstantAction::AppliesBuff(BuffInstantActionType::Enum type)
{
    // Depends on the order of the enumeration: the kinds from ApplyBuffToSelf to
    // ApplyBuffToIncomingHyperspacers must stay together, the first 25 entries of the name table.
    // A new applying kind placed after them would answer false. ColonizePlanet, CreateFrigate and
    // RemoveBuffOfType also fill buffType but lie outside the block and so do not count.
    return type >= BuffInstantActionType::ApplyBuffToSelf &&
           type <= BuffInstantActionType::ApplyBuffToIncomingHyperspacers;
}

float BuffInstantAction::GetRange(int level) const
{
    // Callers are expected to have asked HasRange first. An area kind such as
    // ApplyBuffToTargetsInRadius passes this first check but not the second one, although its
    // radius sits in the same table.
    ASSERT_TEXT(GetTargetting() != BuffInstantActionTargetting::SelfTarget,
                L"GetTargetting() != BuffInstantActionTargetting::SelfTarget");
    ASSERT_TEXT(HasRange(), L"HasRange()");
    return range.GetValueAtLevel(level);
}

void BuffInstantAction::Load(Archive& archive)
{
    ArchiveFields fields(archive, false);
    Fields(fields);
    // Comes last because the checks compare fields from different parts of the record: trigger,
    // filter and weapon effects. BuffPeriodicAction does not pass through here, as it calls Fields
    // on its inner action directly, and so it runs Validate itself.
    Validate();
}

void BuffInstantAction::Save(Archive& archive) const
{
    ArchiveFields fields(archive, true);
    // Fields is not const because it also loads. The cast holds only as long as writing changes no
    // member, so a step in Fields that computes or converts a member must be limited to reading,
    // as DegreesField does.
    const_cast<BuffInstantAction&>(*this).Fields(fields);
}

void BuffInstantAction::Fields(ArchiveFields& fields)
{
    // The kind and the trigger come before everything else because the two calls below switch on
    // them. The trigger's keys precede the kind's keys in the stored layout, so these calls cannot
    // change places.
    fields.Enum(L"buffInstantActionType", buffInstantActionType, BuffInstantActionType::Count,
                &BuffInstantActionType::ToString);
    fields.Enum(L"instantActionTriggerType", instantActionTriggerType, InstantActionTriggerType::Count,
                &InstantActionTriggerType::ToString);
    TriggerFields(fields);
    KindFields(fields);
}

void BuffInstantAction::TriggerFields(ArchiveFields& fields)
{
    switch (instantActionTriggerType)
    {
        case InstantActionTriggerType::OnChance:
            // Two triggers share the chance member under different labels: buffApplyChance here,
            // passiveWeaponEffectChance for OnWeaponFired. An action has one trigger, so the two
            // never compete.
            fields.Block(L"buffApplyChance", chance);
            break;
        case InstantActionTriggerType::OnDelay:
            fields.Float(L"delayTime", delayTime);
            break;
        case InstantActionTriggerType::OnWeaponFired:
            EnumList(fields, L"numWeaponClasses", L"weaponClassForWeaponPassive", weaponClasses, WeaponClassType::Count,
                     &WeaponClassType::ToString);
            fields.Block(L"passiveWeaponEffectChance", chance);
            break;
        // These triggers need no data beyond their name. They are listed one by one so that an
        // unknown value reaches the assertion instead of being taken for one of them.
        case InstantActionTriggerType::OnAbilityUsed:
        case InstantActionTriggerType::OnDamageTaken:
        case InstantActionTriggerType::OnOwnerDeath:
        case InstantActionTriggerType::OnBuffFinish:
        case InstantActionTriggerType::OnHyperspaceExit:
        case InstantActionTriggerType::AlwaysPerform:
            break;
        default:
            ASSERT(false);
            break;
    }
}

void BuffInstantAction::WeaponEffectFields(ArchiveFields& fields)
{
    // The flag is stored even when it is false, and then it is the only key of the group. Validate
    // later insists on true for the kinds that cannot work without weapon effects.
    fields.Bool(L"hasWeaponEffects", hasWeaponEffects);
    if (!hasWeaponEffects)
    {
        return;
    }
    fields.Enum(L"weaponEffectOriginType", weaponEffectOriginType, WeaponEffectOriginType::Count,
                &WeaponEffectOriginType::ToString);
    // The origin picks one of two blocks: an attachment for effects that start at the targetter,
    // or a spawn description for effects that start around the target. Only the chosen block is
    // stored; the other member keeps what it held.
    if (weaponEffectOriginType == WeaponEffectOriginType::Targetter)
    {
        fields.Block(L"weaponEffectAttachInfo", weaponEffectAttachInfo);
    }
    else if (weaponEffectOriginType == WeaponEffectOriginType::Target)
    {
        fields.Block(L"targetCentricEffectPointSpawnInfo", targetCentricEffectPointSpawnInfo);
    }
    else
    {
        ASSERT(false);
    }
    fields.Enum(L"weaponEffectImpactOffsetType", weaponEffectImpactOffsetType, ImpactOffsetType::Count,
                &ImpactOffsetType::ToString);
    // Both flags are tied to the impact offset just read: Validate reports them when either is set
    // together with Center or RandomSpatialRadius.
    fields.Bool(L"canWeaponEffectHitHull", canWeaponEffectHitHull);
    fields.Bool(L"canWeaponEffectHitShields", canWeaponEffectHitShields);
    fields.Block(L"weaponEffectsDef", weaponEffectsDef);
}

// Lists, for each kind, the keys that follow the trigger. The order of calls inside a case is the
// stored order, so swapping two lines changes the format for that kind. To keep the record small
// in members, one member serves several labels; before changing the meaning of one, look for every
// case that fills it. Members a kind does not mention are left as they were.
void BuffInstantAction::KindFields(ArchiveFields& fields)
{
    auto buff = [&]() { fields.Line(L"buffType", buffType); };
    auto filter = [&]() { fields.Block(L"targetFilter", targetFilter); };
    // The label varies while the member does not: range also holds columnRadius and
    // placementRadius, depending on the kind.
    auto rangeKey = [&](const wchar_t* label) { fields.Block(label, range); };
    auto effect = [&]() { fields.Block(L"effectInfo", effectInfo); };
    auto maxTargets = [&]() { fields.Block(L"maxTargetCount", maxTargetCount); };
    // The amount is points of damage for DoDamage and a share of the current hull for
    // DoDamagePercOfCurrentHull. Both go to the damage table, and GetInfoValue keeps them apart by
    // kind, in rows 0 and 1.
    auto damageKeys = [&](const wchar_t* amountLabel)
    {
        fields.Block(amountLabel, damage);
        fields.Enum(L"damageAffectType", damageAffectType, DamageAffectType::Count, &DamageAffectType::ToString);
        fields.Enum(L"damageType", damageType, DamageType::Count, &DamageType::ToString);
        fields.Bool(L"isDamageShared", isDamageShared);
    };
    // Used where these four keys stand together. CreateFrigate writes them out itself because
    // matchOwnerDamageState comes between the count and the impulse.
    auto frigateSpawn = [&]()
    {
        fields.Block(L"numFrigates", count);
        fields.Float(L"impulse", impulse);
        fields.Block(L"expiryTime", expiryTime);
        fields.Text(L"spawnFrigateSoundID", spawnSound);
    };
    // The same four keys for ApplyBuffToTargetWithEntryVehicles and ColonizePlanet. The vehicle
    // type takes the member other kinds use for the thing they create, and the launch effect takes
    // effectInfo, so neither kind can have a separate effectInfo block as well.
    auto entryVehicles = [&]()
    {
        fields.Line(L"entryVehicleType", entityTypeToCreate);
        fields.Block(L"numEntryVehicles", count);
        fields.Float(L"travelTime", travelTime);
        fields.Block(L"entryVehicleLaunchInfo", effectInfo);
    };

    switch (buffInstantActionType)
    {
        case IAT::ApplyBuffToSelf:
        case IAT::ApplyTargettedBuffToSelfNoFilterNoRange:
            buff();
            effect();
            break;
        case IAT::ApplyBuffToSelfWithFilter:
        case IAT::ApplyBuffToTargetOnWeaponFired:
            buff();
            filter();
            break;
        case IAT::ApplyOrRemoveBuffToSelf:
            buff();
            effect();
            fields.Text(L"toggleStateOnNameStringID", toggleStateOnNameStringID);
            fields.Text(L"toggleStateOnDescStringID", toggleStateOnDescStringID);
            break;
        case IAT::ApplyTargettedBuffToSelf:
        case IAT::ApplyBuffToTarget:
            buff();
            filter();
            rangeKey(L"range");
            effect();
            break;
        case IAT::ApplyTargettedBuffToSelfNoRange:
        case IAT::ApplyBuffToTargetNoRange:
        case IAT::ApplyBuffToTargetsLinked:
        case IAT::ApplyBuffToLocalOrbitBody:
        case IAT::ApplyBuffToIncomingHyperspacers:
            buff();
            filter();
            effect();
            break;
        // Has no separate effect call: the launch effect read by entryVehicles already fills
        // effectInfo.
        case IAT::ApplyBuffToTargetWithEntryVehicles:
            buff();
            filter();
            rangeKey(L"range");
            entryVehicles();
            break;
        // For this kind Validate demands weapon effects that are not a beam, so hasWeaponEffects
        // must be true in the data even though the key itself is read like an optional one.
        case IAT::ApplyBuffToTargetWithTravel:
            buff();
            filter();
            rangeKey(L"range");
            fields.Float(L"travelSpeed", travelSpeed);
            WeaponEffectFields(fields);
            break;
        case IAT::ApplyBuffToTargetWithTravelNoFilterNoRange:
        case IAT::ApplyBuffToLastSpawnerWithTravelNoFilterNoRange:
            buff();
            fields.Float(L"travelSpeed", travelSpeed);
            WeaponEffectFields(fields);
            break;
        case IAT::ApplyBuffToTargetNoFilterNoRange:
        case IAT::ApplyBuffToLastSpawnerNoFilterNoRange:
            buff();
            break;
        case IAT::ApplyBuffToTargetsAtOrbitBody:
            buff();
            filter();
            maxTargets();
            effect();
            break;
        // The column's radius goes into range, but neither HasRange nor HasAreaRadius accepts this
        // kind, so GetRange is not the way to read it.
        case IAT::ApplyBuffToTargetsInColumn:
            buff();
            filter();
            rangeKey(L"columnRadius");
            maxTargets();
            effect();
            break;
        case IAT::ApplyBuffToTargetsInRadius:
            buff();
            filter();
            rangeKey(L"range");
            maxTargets();
            effect();
            break;
        // staggerDelay is stored as effectStaggerDelay here, as chainDelay for the chain kind and
        // as delayBetweenEffects for PlayDetachedEffectsInRadius. Of the three radius kinds with
        // travel this is the only one that also stores an effectInfo block.
        case IAT::ApplyBuffToTargetsInRadiusWithTravel:
            buff();
            filter();
            rangeKey(L"range");
            maxTargets();
            effect();
            fields.Float(L"travelSpeed", travelSpeed);
            fields.Float(L"effectStaggerDelay", staggerDelay);
            WeaponEffectFields(fields);
            break;
        // Has no travelSpeed key, unlike its two neighbours: the chain is timed by chainDelay
        // alone in the stored data.
        case IAT::ApplyBuffToTargetsInRadiusWithChainTravel:
            buff();
            filter();
            rangeKey(L"range");
            maxTargets();
            fields.Float(L"chainDelay", staggerDelay);
            WeaponEffectFields(fields);
            break;
        case IAT::ApplyBuffToTargetsInRadiusOfTargetWithTravel:
            buff();
            filter();
            rangeKey(L"range");
            maxTargets();
            fields.Float(L"travelSpeed", travelSpeed);
            fields.Float(L"effectStaggerDelay", staggerDelay);
            WeaponEffectFields(fields);
            break;
        case IAT::ApplyBuffToLocalOrbitBodyWithTravel:
            buff();
            filter();
            fields.Float(L"travelSpeed", travelSpeed);
            WeaponEffectFields(fields);
            break;
        case IAT::ApplyImpulseFromSpawner:
            fields.Float(L"impulse", impulse);
            break;
        case IAT::ApplyForceFromSpawner:
            fields.Float(L"force", force);
            break;
        case IAT::AddPopulationToPlanet:
            fields.Block(L"populationAdded", population);
            break;
        case IAT::AttractDebris:
            rangeKey(L"range");
            fields.Float(L"travelSpeed", travelSpeed);
            break;
        // Kinds without any keys of their own. They are spelled out instead of being left to the
        // default, so that a new kind added without a layout fails the assertion there.
        case IAT::ChangePlayerIndexToFirstSpawner:
        case IAT::DoInterrupt:
        case IAT::DoInterruptUltimate:
        case IAT::ForceAttackFirstSpawner:
        case IAT::ForceAttackersToRepickAttackTarget:
        case IAT::MakeDead:
        case IAT::RecordDamage:
        case IAT::MatchTargetVelocity:
        case IAT::ResetPhysicsState:
        case IAT::ResurrectCapitalShip:
        case IAT::SetTauntTargetToLastSpawner:
        case IAT::Explore:
            break;
        case IAT::ColonizePlanet:
            filter();
            rangeKey(L"range");
            // Shares delayTime with the OnDelay trigger. It also matters for periodic actions,
            // whose load asserts that delayTime is 0: a ColonizePlanet action with a delay of 5
            // would not pass there, whatever its trigger.
            fields.Float(L"delayUntilColonization", delayTime);
            entryVehicles();
            // The buff comes after the entry vehicles here, not first as in the applying kinds. It
            // uses the common buffType member, yet AppliesBuff answers false for this kind.
            fields.Line(L"afterColonizeBuffType", buffType);
            break;
        case IAT::ConvertDamageToAntiMatter:
            fields.Enum(L"damageType", damageType, DamageType::Count, &DamageType::ToString);
            fields.Block(L"antiMatterFromDamagePerc", antiMatterFromDamagePerc);
            break;
        case IAT::ConvertNearbyDebrisToHull:
            rangeKey(L"range");
            fields.Block(L"hullPerDebris", hull);
            fields.Array(L"numDebrisCleanupSounds", L"debrisCleanupSounds", debrisCleanupSounds);
            break;
        case IAT::ConvertSquadMembersToMines:
            fields.Line(L"spaceMineType", entityTypeToCreate);
            fields.Block(L"expiryTime", expiryTime);
            break;
        case IAT::CreateClonedFrigate:
            frigateSpawn();
            break;
        // Keeps the keys of frigateSpawn in the same order but with matchOwnerDamageState inserted
        // after the count, and ends with a buff for the new ship in buffType.
        case IAT::CreateFrigate:
            fields.Line(L"frigateType", entityTypeToCreate);
            fields.Block(L"numFrigates", count);
            fields.Bool(L"matchOwnerDamageState", matchOwnerDamageState);
            fields.Float(L"impulse", impulse);
            fields.Block(L"expiryTime", expiryTime);
            fields.Text(L"spawnFrigateSoundID", spawnSound);
            fields.Line(L"postSpawnBuff", buffType);
            break;
        case IAT::CreateFrigateAtTarget:
            fields.Line(L"frigateType", entityTypeToCreate);
            frigateSpawn();
            filter();
            rangeKey(L"range");
            break;
        case IAT::CreateSpaceMine:
            fields.Line(L"spaceMineType", entityTypeToCreate);
            fields.Block(L"numMines", count);
            fields.Float(L"impulse", impulse);
            fields.Float(L"angleVariance", angle);
            fields.Block(L"expiryTime", expiryTime);
            fields.Text(L"spawnMineSoundID", spawnSound);
            break;
        case IAT::CreateSquad:
            fields.Line(L"squadType", entityTypeToCreate);
            fields.Block(L"numSquads", count);
            fields.Block(L"expiryTime", expiryTime);
            fields.Text(L"spawnSquadSoundID", spawnSound);
            break;
        // The placement radius is held in range, which is why HasAreaRadius names this kind beside
        // the radius kinds.
        case IAT::CreateStarBase:
            fields.Line(L"starBaseType", entityTypeToCreate);
            rangeKey(L"placementRadius");
            break;
        case IAT::CreateIllusionFighters:
            fields.Block(L"numFighters", numFighters);
            fields.Block(L"expiryTime", expiryTime);
            effect();
            break;
        case IAT::CreateCannonShell:
            fields.Line(L"cannonShellType", entityTypeToCreate);
            effect();
            break;
        case IAT::DoDamage:
            damageKeys(L"damage");
            break;
        case IAT::DoDamagePercOfCurrentHull:
            damageKeys(L"hullDamagePerc");
            break;
        // Fills two tables, so one action answers two rows of GetInfoValue: row 0 with the damage
        // and row 3 with the population. It stores no damage type keys, which is why it does not
        // use damageKeys.
        case IAT::DoDamageToPlanet:
            fields.Block(L"damage", damage);
            fields.Block(L"populationKilled", population);
            break;
        // The linear limits go to the same members as those of InitializeMovementTowardLastSpawner
        // below, under different labels; only the angular ones belong to this kind alone.
        case IAT::InitializeRandomMotion:
            fields.Float(L"minRandomAngularSpeed", minRandomAngularSpeed);
            fields.Float(L"maxRandomAngularSpeed", maxRandomAngularSpeed);
            fields.Float(L"minRandomLinearSpeed", minLinearSpeed);
            fields.Float(L"maxRandomLinearSpeed", maxLinearSpeed);
            break;
        case IAT::InitializeMovementTowardLastSpawner:
            fields.Float(L"minLinearSpeed", minLinearSpeed);
            fields.Float(L"maxLinearSpeed", maxLinearSpeed);
            break;
        case IAT::PropagateWeaponDamageReceivedToTargetsInRadius:
            filter();
            rangeKey(L"range");
            maxTargets();
            break;
        case IAT::RemoveBuffOfType:
            fields.Line(L"buffTypeToRemove", buffType);
            break;
        case IAT::RemoveAntiMatter:
        case IAT::StealAntiMatterForFirstSpawner:
            fields.Block(L"antiMatter", antiMatter);
            break;
        // A share instead of an amount, but in the same antiMatter table as the kinds around it.
        // Code that reads the table must look at the kind to know which it has.
        case IAT::RemoveAntiMatterPerc:
            fields.Block(L"antiMatterPerc", antiMatter);
            break;
        case IAT::RestoreAntiMatter:
            fields.Block(L"antiMatter", antiMatter);
            effect();
            break;
        case IAT::RestoreHullPoints:
            fields.Block(L"hull", hull);
            break;
        case IAT::RestoreShieldPoints:
            fields.Block(L"shields", shields);
            break;
        // The amount table is shared with StealResources, whose label is resourceAmount. Row 11 of
        // GetInfoValue asks for the bounty kind, so a stolen amount is not reported as a bounty.
        case IAT::RetaliateBounty:
            fields.Block(L"bountyAmount", amount);
            break;
        case IAT::RetaliateDamage:
            fields.Block(L"damageRetaliationPerc", damageRetaliationPerc);
            break;
        case IAT::StealResources:
            fields.Enum(L"resourceToSteal", resourceToSteal, ResourceType::Count, &ResourceType::ToString);
            fields.Block(L"resourceAmount", amount);
            break;
        case IAT::PlayAttachedEffect:
        case IAT::PlayPersistantAttachedEffect:
            effect();
            break;
        case IAT::PlayPersistantBeamEffect:
            WeaponEffectFields(fields);
            break;
        case IAT::PlayDetachedEffectsInRadius:
            effect();
            rangeKey(L"range");
            fields.Int(L"numEffects", numEffects);
            fields.Float(L"delayBetweenEffects", staggerDelay);
            break;
        case IAT::SpawnShipsAtPlanet:
            fields.Array(L"spawnShipsLevelCount", L"spawnShips", spawnShips);
            fields.Float(L"spawnShipsArrivalDelayTime", spawnShipsArrivalDelayTime);
            // The 3 is the length of HYPERSPACE_SPAWN_NAMES and must follow it.
            fields.Enum(L"spawnShipsHyperspaceSpawnType", spawnShipsHyperspaceSpawnType, 3, &HyperspaceSpawnTypeName);
            break;
        case IAT::SpawnResourceExtractors:
            fields.Block(L"numExtractors", count);
            break;
        // teleportDistance is how far to jump for this kind, but for TeleportTowardsTarget below
        // it holds the teleportStopOffset.
        case IAT::TeleportTowardsMoveTarget:
            fields.Float(L"teleportDistance", teleportDistance);
            break;
        case IAT::TeleportTowardsTarget:
            fields.Float(L"teleportStopOffset", teleportDistance);
            break;
        case IAT::TiltUpVectorInTargetDirection:
            DegreesField(fields, L"angleOffset", angle);
            break;
        case IAT::ApplyRelationshipModifierToOwnerOfPlanetInCurrentGravityWell:
            fields.Block(L"relationshipIncrease", relationshipIncrease);
            break;
        case IAT::GiveCreditsToPlayer:
            fields.Block(L"credits", credits);
            effect();
            break;
        default:
            ASSERT(false);
            break;
    }
}

// Checks combinations that the layout alone cannot rule out, and only reports them: nothing is
// corrected and no result is returned, so the caller carries on with the record as loaded.
void BuffInstantAction::Validate() const
{
    switch (buffInstantActionType)
    {
        case IAT::ApplyBuffToTargetsLinked:
        {
            // Exactly one ownership is allowed and it must be Player, together with at least one
            // of the two linked constraints. Player with LinkedCargoShip passes; Player plus a
            // second ownership fails even when LinkedSquad is present. The size is tested first,
            // so element 0 is not read from an empty list.
            const bool isFilterValid = targetFilter.ownerships.Size() == 1 &&
                                       targetFilter.ownerships[0] == TargetOwnershipType::Player &&
                                       (targetFilter.constraints.Contains(TargetConstraintType::LinkedSquad) ||
                                        targetFilter.constraints.Contains(TargetConstraintType::LinkedCargoShip));
            ASSERT_TEXT(isFilterValid, L"isFilterValid");
            break;
        }
        case IAT::RetaliateDamage:
        case IAT::ConvertDamageToAntiMatter:
            // Both kinds work from damage that has just been received, and that is known only
            // under the OnDamageTaken trigger. It follows that neither can be the inner action of
            // a periodic action, which accepts other triggers.
            ASSERT_TEXT(instantActionTriggerType == InstantActionTriggerType::OnDamageTaken,
                        L"instantActionTriggerType == InstantActionTriggerType::OnDamageTaken");
            break;
        case IAT::ApplyBuffToTargetWithTravel:
        case IAT::ApplyBuffToTargetWithTravelNoFilterNoRange:
            ASSERT_TEXT(hasWeaponEffects, L"hasWeaponEffects");
            // A beam has no travelling shot, so it does not fit a buff that arrives after a
            // flight. The beam kind below demands the opposite.
            ASSERT_TEXT(weaponEffectsDef.weaponType != WeaponType::Beam,
                        L"weaponEffectsDef.weaponType != WeaponType::Beam");
            break;
        case IAT::PlayPersistantBeamEffect:
            ASSERT_TEXT(hasWeaponEffects, L"hasWeaponEffects");
            ASSERT_TEXT(weaponEffectsDef.weaponType == WeaponType::Beam,
                        L"weaponEffectsDef.weaponType == WeaponType::Beam");
            break;
        case IAT::ApplyBuffToTargetsInRadiusWithChainTravel:
        case IAT::ApplyBuffToTargetsInRadiusOfTargetWithTravel:
            ASSERT_TEXT(hasWeaponEffects, L"hasWeaponEffects");
            break;
        default:
            break;
    }
    // Runs for every kind, after the checks of the particular one. A hit on hull or shields needs
    // an impact point away from the centre that can lie on them, so RandomMesh and
    // CenterOffsetBySpatialRadius pass; Center or RandomSpatialRadius with either flag set brings
    // up the message.
    if ((canWeaponEffectHitHull || canWeaponEffectHitShields) &&
        weaponEffectImpactOffsetType != ImpactOffsetType::RandomMesh &&
        weaponEffectImpactOffsetType != ImpactOffsetType::CenterOffsetBySpatialRadius)
    {
        Report::ErrorBox(L"'canWeaponEffectHitHull' and 'canWeaponEffectHitShields' only make sense whent then "
                         L"ImpactOffsetType is 'RandomMesh'. If the impact isn't on the mesh then these values are "
                         L"ignored.");
    }
}

float BuffInstantAction::GetInfoValue(int infoKind, int level) const
{
    // One kind of information: the action kinds that can supply it and the table it is read from.
    // Where a single kind qualifies, second is Invalid.
    struct Row
    {
        IAT first;
        IAT second;
        // A pointer to a member, so the table is chosen by row and then read from whichever action
        // is asked.
        const BuffLevelFloatTable BuffInstantAction::*table;
    };
    // The position of a row is the infoKind number that callers pass, so rows must not be
    // reordered, and a new one belongs at the end. Numbers 0 to 14 are valid. DoDamageToPlanet
    // appears twice on purpose of its two tables: damage in row 0, population in row 3.
    static const Row ROWS[] = {
        {IAT::DoDamage, IAT::DoDamageToPlanet, &BuffInstantAction::damage},
        {IAT::DoDamagePercOfCurrentHull, IAT::Invalid, &BuffInstantAction::damage},
        {IAT::RetaliateDamage, IAT::Invalid, &BuffInstantAction::damageRetaliationPerc},
        {IAT::DoDamageToPlanet, IAT::Invalid, &BuffInstantAction::population},
        {IAT::RemoveAntiMatterPerc, IAT::Invalid, &BuffInstantAction::antiMatter},
        {IAT::RestoreAntiMatter, IAT::Invalid, &BuffInstantAction::antiMatter},
        {IAT::RemoveAntiMatter, IAT::Invalid, &BuffInstantAction::antiMatter},
        {IAT::StealAntiMatterForFirstSpawner, IAT::Invalid, &BuffInstantAction::antiMatter},
        {IAT::ConvertDamageToAntiMatter, IAT::Invalid, &BuffInstantAction::antiMatterFromDamagePerc},
        {IAT::RestoreHullPoints, IAT::Invalid, &BuffInstantAction::hull},
        {IAT::RestoreShieldPoints, IAT::Invalid, &BuffInstantAction::shields},
        {IAT::RetaliateBounty, IAT::Invalid, &BuffInstantAction::amount},
        {IAT::SpawnResourceExtractors, IAT::Invalid, &BuffInstantAction::count},
        {IAT::GiveCreditsToPlayer, IAT::Invalid, &BuffInstantAction::credits},
        {IAT::ApplyRelationshipModifierToOwnerOfPlanetInCurrentGravityWell, IAT::Invalid,
         &BuffInstantAction::relationshipIncrease},
    };
    if (infoKind < 0 || infoKind >= static_cast<int>(sizeof(ROWS) / sizeof(ROWS[0])))
    {
        ASSERT(false);
        return 0.0f;
    }
    const Row& row = ROWS[infoKind];
    // An action of another kind contributes 0, so a caller can ask every action the same question
    // and add up the answers. Example: for infoKind 9 a RestoreHullPoints action gives its hull
    // value at the level, and a DoDamage action gives 0.
    if (buffInstantActionType != row.first && buffInstantActionType != row.second)
    {
        return 0.0f;
    }
    return (this->*row.table).GetValueAtLevel(level);
}

// Periodic actions.

void BuffPeriodicAction::Load(Archive& archive)
{
    // The inner action's keys were read through its Fields function, which skips its own Load and
    // therefore its checks, so they are made here, followed by the rules that hold for periodic
    // actions alone.
    ArchiveFields fields(archive, false);
    Fields(fields);
    instantAction.Validate();
    // The timing of a periodic action comes from its interval, so the inner action must not bring
    // a delay of its own.
    ASSERT_TEXT(instantAction.delayTime == 0.0f, L"instantAction.delayTime == 0.f");
    // The period itself is the trigger. The inner action may happen at each firing or by chance at
    // each firing, but it may not wait for an event such as damage or death.
    ASSERT_TEXT(instantAction.instantActionTriggerType == InstantActionTriggerType::AlwaysPerform ||
                    instantAction.instantActionTriggerType == InstantActionTriggerType::OnChance,
                L"(instantAction.instantActionTriggerType == InstantActionTriggerType::AlwaysPerform) || "
                L"(instantAction.instantActionTriggerType == InstantActionTriggerType::OnChance)");
}

void BuffPeriodicAction::Save(Archive& archive) const
{
    ArchiveFields fields(archive, true);
    const_cast<BuffPeriodicAction&>(*this).Fields(fields);
}

void BuffPeriodicAction::Fields(ArchiveFields& fields)
{
    fields.Enum(L"actionCountType", actionCountType, BuffPeriodicActionCountType::Count,
                &BuffPeriodicActionCountType::ToString);
    // An infinite action has no count key. The actionCount table then keeps what it held, so
    // GetActionCount has a meaning only for the Finite type.
    if (actionCountType == BuffPeriodicActionCountType::Finite)
    {
        fields.Block(L"actionCount", actionCount);
    }
    fields.Block(L"actionIntervalTime", actionIntervalTime);
    // Called directly rather than through a block, so the inner action's keys follow the interval
    // at the same depth, without a label around them.
    instantAction.Fields(fields);
}

int BuffPeriodicAction::GetActionCount(int level) const
{
    // The table holds floats; the cast drops the fraction, so 2.9 gives 2 firings, not 3.
    return static_cast<int>(actionCount.GetValueAtLevel(level));
}

float BuffPeriodicAction::GetFiringTime(int level, int firingCount) const
{
    // Time from the start as a multiple of the interval: with an interval of 2.5, firingCount 3
    // gives 7.5 and 0 gives 0. Multiplying each time, instead of adding the interval again and
    // again, keeps rounding errors from building up.
    return actionIntervalTime.GetValueAtLevel(level) * static_cast<float>(firingCount);
}

// Over-time actions.

void BuffOverTimeAction::Fields(ArchiveFields& fields)
{
    fields.Enum(L"buffOverTimeActionType", buffOverTimeActionType, BuffOverTimeActionType::Count,
                &BuffOverTimeActionType::ToString);
    // For the two kinds that store the complete damage description. DrainAntiMatterAndDoDamage
    // stores only the rate and the sharing flag, so its damageAffectType and damageType keep the
    // values they had.
    auto damageKeys = [&]()
    {
        fields.Block(L"damageRate", damageRate);
        fields.Enum(L"damageAffectType", damageAffectType, DamageAffectType::Count, &DamageAffectType::ToString);
        fields.Enum(L"damageType", damageType, DamageType::Count, &DamageType::ToString);
        fields.Bool(L"isDamageShared", isDamageShared);
    };
    switch (buffOverTimeActionType)
    {
        case BuffOverTimeActionType::DoDamage:
        case BuffOverTimeActionType::DoDamageToTarget:
            damageKeys();
            break;
        // Both kinds use the same two tables, but the rate is an amount for one and a share of the
        // maximum for the other. GetInfoValue reports them under separate numbers, 2 and 3.
        case BuffOverTimeActionType::DoDamageToPlanet:
        case BuffOverTimeActionType::DoPercOfMaxDamageToPlanet:
            fields.Block(L"damageRate", damageRate);
            fields.Block(L"populationKillRate", populationKillRate);
            break;
        case BuffOverTimeActionType::DoModuleConstruction:
            fields.Block(L"buildRate", buildRate);
            fields.Block(L"moduleCostFraction", moduleCostFraction);
            break;
        case BuffOverTimeActionType::DrainAntiMatter:
            fields.Block(L"drainAntiMatterRate", drainAntiMatterRate);
            break;
        case BuffOverTimeActionType::DrainAntiMatterAndDoDamage:
            fields.Block(L"drainAntiMatterRate", drainAntiMatterRate);
            fields.Block(L"damageRate", damageRate);
            fields.Bool(L"isDamageShared", isDamageShared);
            break;
        // One earnRate table for credits and resources; the kind tells which is earned.
        case BuffOverTimeActionType::EarnCredits:
        case BuffOverTimeActionType::EarnResources:
            fields.Block(L"earnRate", earnRate);
            break;
        case BuffOverTimeActionType::RestoreAntiMatter:
            fields.Block(L"antiMatterRestoreRate", antiMatterRestoreRate);
            break;
        case BuffOverTimeActionType::RestoreShields:
            fields.Block(L"shieldRestoreRate", shieldRestoreRate);
            break;
        case BuffOverTimeActionType::RestoreHull:
            fields.Block(L"hullRestoreRate", hullRestoreRate);
            break;
        case BuffOverTimeActionType::Magnetize:
            fields.Block(L"targetFilter", targetFilter);
            fields.Block(L"range", range);
            fields.Block(L"maxNumTargets", maxNumTargets);
            fields.Block(L"damagePerImpact", damagePerImpact);
            fields.Float(L"pullForceMagnitude", pullForceMagnitude);
            break;
        case BuffOverTimeActionType::StealPlanetProduction:
            fields.Block(L"stolenPlanetProductionPerc", stolenPlanetProductionPerc);
            break;
        case BuffOverTimeActionType::RestoreAllegiance:
            fields.Block(L"allegianceRestoreRate", allegianceRestoreRate);
            break;
        case BuffOverTimeActionType::RestorePlanetHealth:
            fields.Block(L"planetHealthRestoreRate", planetHealthRestoreRate);
            break;
        default:
            ASSERT(false);
            break;
    }
}

float BuffOverTimeAction::GetInfoValue(int infoKind, int level) const
{
    using OT = BuffOverTimeActionType::Enum;
    // The counterpart of BuffInstantAction::GetInfoValue with its own numbering, so an infoKind
    // from one must not be passed to the other: 9 means restored hull there and restored
    // antimatter here.
    const OT type = buffOverTimeActionType;
    const BuffLevelFloatTable* pTable = nullptr;
    // Each case names the kinds that can answer and leaves the pointer null for the others.
    // Numbers 0 to 6 and 8 to 13 are valid; 7 has no case and ends in the default like any unknown
    // number.
    switch (infoKind)
    {
        case 0:
            pTable = type == OT::EarnCredits ? &earnRate : nullptr;
            break;
        case 1:
            // Two kinds cause plain damage over time, so both count. Damage to a target or to a
            // planet has its own number.
            pTable = type == OT::DoDamage || type == OT::DrainAntiMatterAndDoDamage ? &damageRate : nullptr;
            break;
        case 2:
            pTable = type == OT::DoDamageToPlanet ? &damageRate : nullptr;
            break;
        case 3:
            pTable = type == OT::DoPercOfMaxDamageToPlanet ? &damageRate : nullptr;
            break;
        // Reads the second table of the kind that case 3 reads the first of, so one
        // DoPercOfMaxDamageToPlanet action answers both numbers.
        case 4:
            pTable = type == OT::DoPercOfMaxDamageToPlanet ? &populationKillRate : nullptr;
            break;
        case 5:
            pTable = type == OT::DoDamageToTarget ? &damageRate : nullptr;
            break;
        case 6:
            pTable = type == OT::DrainAntiMatter ? &drainAntiMatterRate : nullptr;
            break;
        case 8:
            pTable = type == OT::EarnResources ? &earnRate : nullptr;
            break;
        case 9:
            pTable = type == OT::RestoreAntiMatter ? &antiMatterRestoreRate : nullptr;
            break;
        case 10:
            pTable = type == OT::RestoreShields ? &shieldRestoreRate : nullptr;
            break;
        case 11:
            pTable = type == OT::RestoreHull ? &hullRestoreRate : nullptr;
            break;
        case 12:
            pTable = type == OT::RestoreAllegiance ? &allegianceRestoreRate : nullptr;
            break;
        case 13:
            pTable = type == OT::RestorePlanetHealth ? &planetHealthRestoreRate : nullptr;
            break;
        default:
            ASSERT(false);
            return 0.0f;
    }
    // A null table means that the number is valid but this action is of another kind, which counts
    // as 0 and raises no assertion.
    return pTable != nullptr ? pTable->GetValueAtLevel(level) : 0.0f;
}

void BuffEntityModifier::Fields(ArchiveFields& fields)
{
    fields.Enum(L"buffEntityModifierType", buffEntityModifierType, BuffEntityModifierType::Count,
                &BuffEntityModifierType::ToString);
    // A table by level, not a single number; the same modifier can grow with the level of the
    // buff.
    fields.Block(L"value", value);
}

void BuffFinishCondition::Fields(ArchiveFields& fields)
{
    fields.Enum(L"finishConditionType", finishConditionType, BuffFinishConditionType::Count,
                &BuffFinishConditionType::ToString);
    switch (finishConditionType)
    {
        case BuffFinishConditionType::TimeElapsed:
            fields.Block(L"time", time);
            break;
        case BuffFinishConditionType::DamageTaken:
            fields.Block(L"damageNeeded", damageNeeded);
            fields.Enum(L"typeOfDamageNeeded", typeOfDamageNeeded, DamageAffectType::Count,
                        &DamageAffectType::ToString);
            break;
        case BuffFinishConditionType::FightersKilled:
            fields.Block(L"fightersKilled", fightersKilled);
            break;
        // Both conditions ask whether a spawner still has a certain buff and differ only in which
        // spawner is meant, so one type member is enough.
        case BuffFinishConditionType::FirstSpawnerNoLongerHasBuff:
        case BuffFinishConditionType::LastSpawnerNoLongerHasBuff:
            fields.Line(L"buffTypeToQuery", buffTypeToQuery);
            break;
        case BuffFinishConditionType::ResearchNotMet:
            fields.Block(L"researchPrerequisites", researchPrerequisites);
            break;
        // Most conditions have nothing to store beyond their name and arrive here legitimately, so
        // only a value outside the enumeration, such as -1 from an unrecognised name, is asserted.
        default:
            if (finishConditionType < 0 || finishConditionType >= BuffFinishConditionType::Count)
            {
                ASSERT(false);
            }
            break;
    }
}

// The definition.

void IBuffDef::Load(Archive& archive)
{
    // This way in has no file name to offer. LoadNamed uses the name only in its messages, so the
    // loading itself is the same.
    LoadNamed(archive, L"");
}

void IBuffDef::LoadNamed(Archive& archive, const wchar_t* fileName)
{
    // Loads everything first and then compares the two limited lists with what a running buff can
    // track. Exceeding a limit is reported but does not stop the load; the tracked counts at the
    // end of the code are what keep a buff within its limits. The other lists are not checked
    // here.
    ArchiveFields fields(archive, false);
    Fields(fields);
    // Every action stays in its list, but a buff runs only the ones its state can track.
    if (instantActions.Size() > MAX_INSTANT_ACTIONS)
    {
        Report::ErrorBox(L"%s: Too many instant actions (%d). Can only support %d\n", fileName, instantActions.Size(),
                         MAX_INSTANT_ACTIONS);
    }
    if (periodicActions.Size() > MAX_PERIODIC_ACTIONS)
    {
        Report::ErrorBox(L"%s: Too many periodic actions (%d). Can only support %d\n", fileName, periodicActions.Size(),
                         MAX_PERIODIC_ACTIONS);
    }
}

void IBuffDef::Save(Archive& archive) const
{
    ArchiveFields fields(archive, true);
    // The same arrangement as in BuffInstantAction::Save: Fields serves both directions, and the
    // cast relies on the writing direction leaving the members alone.
    const_cast<IBuffDef&>(*this).Fields(fields);
}

void IBuffDef::Fields(ArchiveFields& fields)
{
    fields.Enum(L"onReapplyDuplicateType", onReapplyDuplicateType, OnReapplyDuplicateType::Count,
                &OnReapplyDuplicateType::ToString);
    fields.Enum(L"buffStackingLimitType", buffStackingLimitType, BuffStackingLimitType::Count,
                &BuffStackingLimitType::ToString);
    // Must be handled before the test below, which decides by its value whether a further key
    // exists. With a limit of 0 or less there is no allowFirstSpawnerToStack key, and the member
    // keeps its value.
    fields.Int(L"stackingLimit", stackingLimit);
    if (stackingLimit > 0)
    {
        fields.Bool(L"allowFirstSpawnerToStack", allowFirstSpawnerToStack);
    }
    fields.Enum(L"buffExclusivityForAIType", buffExclusivityForAIType, BuffExclusivityForAIType::Count,
                &BuffExclusivityForAIType::ToString);
    fields.Bool(L"isInterruptable", isInterruptable);
    fields.Bool(L"isChannelling", isChannelling);
    fields.Array(L"numInstantActions", L"instantAction", instantActions);
    fields.Array(L"numPeriodicActions", L"periodicAction", periodicActions);
    fields.Array(L"numOverTimeActions", L"overTimeAction", overTimeActions);
    fields.Array(L"numEntityModifiers", L"entityModifier", entityModifiers);
    // These modifiers are simply on when listed and have no value by level, so they are stored as
    // bare names and not as records like the entity modifiers above.
    EnumList(fields, L"numEntityBoolModifiers", L"entityBoolModifier", entityBoolModifiers,
             BuffEntityBoolModifierType::Count, &BuffEntityBoolModifierType::ToString);
    fields.Array(L"numFinishConditions", L"finishCondition", finishConditions);
}

bool IBuffDef::HasFloatModifierOfType(BuffEntityModifierType::Enum type) const
{
    // Tells whether the definition mentions the modifier at all, at any level; a listed modifier
    // whose value is 0 counts as well.
    for (const BuffEntityModifier* p = entityModifiers.ConstBegin(); p != entityModifiers.ConstEnd(); ++p)
    {
        if (p->buffEntityModifierType == type)
        {
            return true;
        }
    }
    return false;
}

bool IBuffDef::HasBoolModifier(BuffEntityBoolModifierType::Enum type) const
{
    return entityBoolModifiers.Contains(type);
}

bool IBuffDef::IsConstructingModule() const
{
    // One DoModuleConstruction action is enough, wherever it stands among the over-time actions.
    for (const BuffOverTimeAction* p = overTimeActions.ConstBegin(); p != overTimeActions.ConstEnd(); ++p)
    {
        if (p->buffOverTimeActionType == BuffOverTimeActionType::DoModuleConstruction)
        {
            return true;
        }
    }
    return false;
}

bool IBuffDef::HasInstantActionWithTrigger(InstantActionTriggerType::Enum trigger) const
{
    // Looks through the whole list, including actions beyond the tracked limit that a buff does
    // not run. The inner actions of periodic actions are not considered.
    for (const BuffInstantAction* p = instantActions.ConstBegin(); p != instantActions.ConstEnd(); ++p)
    {
        if (p->instantActionTriggerType == trigger)
        {
            return true;
        }
    }
    return false;
}

const BuffFinishCondition* IBuffDef::GetTimeElapsedFinishCondition() const
{
    // Does not stop at the first match, so the last one wins: with limits of 10 and then 20
    // seconds the condition with 20 is returned. Null means that the buff has no time limit, which
    // callers must test for. The pointer leads into finishConditions and is good only while that
    // list is unchanged.
    const BuffFinishCondition* pLast = nullptr;
    for (const BuffFinishCondition* p = finishConditions.ConstBegin(); p != finishConditions.ConstEnd(); ++p)
    {
        if (p->finishConditionType == BuffFinishConditionType::TimeElapsed)
        {
            pLast = p;
        }
    }
    return pLast;
}

int IBuffDef::GetTrackedInstantActionCount() const
{
    // The smaller of the list's size and the limit. Loops that use the state of a running buff
    // must stop here and not at the list's size, because actions past the limit stay in the
    // definition but have no state. With two actions too many the answer is MAX_INSTANT_ACTIONS;
    // an empty list gives 0.
    return instantActions.Size() < MAX_INSTANT_ACTIONS ? instantActions.Size() : MAX_INSTANT_ACTIONS;
}

int IBuffDef::GetTrackedPeriodicActionCount() const
{
    // The same bound for periodic actions, with a limit of its own; the two counts are not
    // interchangeable.
    return periodicActions.Size() < MAX_PERIODIC_ACTIONS ? periodicActions.Size() : MAX_PERIODIC_ACTIONS;
}

} // namespace Yarv

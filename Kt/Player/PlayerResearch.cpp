/*
 * Keeps one player's research: the subject entities, one queue per research field, the lab tiers,
 * and the summed effects of it all. Subjects feed two ResearchModifierValues views, index 0 for
 * finished levels and index 1 with queued levels added, and the getters read those sums instead of
 * walking the subjects. A change to the queue, the tiers or the subjects must therefore be
 * followed by a rebuild of the views it touches. Update moves the queues forward, grants constant
 * experience and launches rebellions. After Load, ValidateLoaded checks the lists and rebuilds the
 * sums, which are not archived.
 */
#include "Kt/Player/PlayerResearch.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Core/GameEvent.h"
#include "Kt/Core/GameEventText.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/ICapitalShip.h"
#include "Kt/Entity/Interfaces/IExperience.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IResearchSubject.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Galaxy/SpawnShips.h"
#include "Kt/Player/PlayerSystem.h"

#include <cmath>
#include <cstdio>

namespace Yarv
{

namespace
{

// Each status and queued-level query below passes this one context, so the views, the prerequisite
// checks and the load check count queued levels in the same way.
constexpr UISimulationContext SIMULATION = UISimulationContext::Simulation;

// Gives null both for a null entity and for one that is not a research subject, so callers need a
// single test.
const IResearchSubject* SubjectOf(const Entity* pEntity)
{
    return pEntity != nullptr ? pEntity->GetIResearchSubjectPtr() : nullptr;
}

// Guards each index into m_Queues and m_FieldInfos that comes from a subject or a caller.
bool IsValidField(ResearchField::Enum field)
{
    return field >= 0 && field < ResearchField::Count;
}

// Adds one float entry's value to the slot it aims at, or to the kind's general value.
void AddFloatEntry(ResearchModifierValues& view, const ResearchFloatModifierTable& table, float value)
{
    using Type = ResearchFloatModifierType::Enum;
    const Type type = table.modifierType;
    if (type < 0 || type >= ResearchFloatModifierType::Count)
    {
        return;
    }
    // A linked index counts only when it lies inside its array. An entry whose link is out of
    // range, such as a planet type of -1, falls through to the last branch and is added to the
    // kind's general value.
    const bool hasPlanetType = table.linkedPlanetType >= 0 && table.linkedPlanetType < ResearchPlanetType::Count;
    const bool hasPath =
        table.linkedPlanetUpgradeType >= 0 && table.linkedPlanetUpgradeType < RESEARCH_PLANET_UPGRADE_PATH_COUNT;
    const bool hasWeapon = table.linkedWeaponClass >= 0 && table.linkedWeaponClass < WeaponClassType::Count;
    if (type == ResearchFloatModifierType::PlanetPopulationCapAdjustment && hasPlanetType)
    {
        view.populationCapAdjustment[table.linkedPlanetType] += value;
    }
    else if (type == ResearchFloatModifierType::PlanetUpgradeBuildRateAdjustment && hasPath)
    {
        view.planetUpgradeBuildRateAdjustment[table.linkedPlanetUpgradeType] += value;
    }
    else if (type == ResearchFloatModifierType::PlanetUpgradeCostAdjustment && hasPath)
    {
        view.planetUpgradeCostAdjustment[table.linkedPlanetUpgradeType] += value;
    }
    else if (type == ResearchFloatModifierType::WeaponDamageAdjustment && hasWeapon)
    {
        view.weaponDamageAdjustment[table.linkedWeaponClass] += value;
    }
    else if (type == ResearchFloatModifierType::WeaponIgnoresShieldsAdjustment && hasWeapon)
    {
        view.weaponIgnoresShieldsAdjustment[table.linkedWeaponClass] += value;
    }
    else if (type == ResearchFloatModifierType::WeaponRangeAdjustment && hasWeapon)
    {
        view.weaponRangeAdjustment[table.linkedWeaponClass] += value;
    }
    else if (type == ResearchFloatModifierType::WeaponRateOfFireAdjustment && hasWeapon)
    {
        view.weaponRateOfFireAdjustment[table.linkedWeaponClass] += value;
    }
    else
    {
        // Takes the kinds that have no per-target array and the entries without a usable link. The
        // planet getters add this general value on top of the specific slot, so an entry must land
        // in one place only or it would count twice.
        view.floatValues[type] += value;
    }
}

// Sorts a switch by kind: colonizing and pacts have an array slot per target, and the other kinds
// share one flag each.
void AddBoolEntry(ResearchModifierValues& view, const ResearchBoolModifierTable& table, bool isEnabled)
{
    const ResearchBoolModifierType::Enum type = table.modifierType;
    if (type == ResearchBoolModifierType::PlanetIsColonizable)
    {
        // Unlike a float entry, a switch with an out-of-range target is dropped, as there is no
        // general flag for it to fall back on.
        if (table.linkedPlanetType >= 0 && table.linkedPlanetType < ResearchPlanetType::Count)
        {
            view.isPlanetTypeColonizable[table.linkedPlanetType] = isEnabled;
        }
    }
    else if (type == ResearchBoolModifierType::UnlockPact)
    {
        if (table.allianceType >= 0 && table.allianceType < AllianceType::Count)
        {
            view.isPactUnlocked[table.allianceType] = isEnabled;
            // The name is stored whether or not the subject is researched, so
            // GetPactUnlockEntityDefName can answer for a pact that is still locked.
            view.pactUnlockEntityDefName[table.allianceType] = table.pactUnlockEntityDefName;
        }
    }
    else if (type >= 0 && type < ResearchBoolModifierType::Count)
    {
        // Several subjects may carry the same switch. The OR keeps it on once one of them is
        // researched, whatever the later ones in the list say.
        view.boolValues[type] = view.boolValues[type] || isEnabled;
    }
}

} // namespace

uint32_t PlayerResearch::FieldInfo::GetCheckSum() const
{
    return (CheckSum(builtModuleCount) + CheckSum(builtAndQueuedModuleCount) + CheckSum(currentTier) +
            CheckSum(futureTier))
        .GetBits();
}

// Reads the same four labels in the same order as Save writes them; a field added to one must be
// added to the other.
void PlayerResearch::FieldInfo::Load(Archive& archive)
{
    archive.ReadInt(L"builtModuleCount", builtModuleCount);
    archive.ReadInt(L"builtAndQueuedModuleCount", builtAndQueuedModuleCount);
    archive.ReadInt(L"currentTier", currentTier);
    archive.ReadInt(L"futureTier", futureTier);
}

void PlayerResearch::FieldInfo::Save(Archive& archive) const
{
    archive.WriteInt(L"builtModuleCount", builtModuleCount);
    archive.WriteInt(L"builtAndQueuedModuleCount", builtAndQueuedModuleCount);
    archive.WriteInt(L"currentTier", currentTier);
    archive.WriteInt(L"futureTier", futureTier);
}

// Both views are cleared here because getters may be asked before CreateResearchSubjects or
// RebuildDerived has filled them.
PlayerResearch::PlayerResearch(IPlayer& owner) : m_Owner(owner)
{
    m_Views[0].Clear();
    m_Views[1].Clear();
}

// Names the module roles whose counts are added up for a field's tier. Fleet uses both kinds of
// lab, so 3 combat and 2 noncombat labs give it 5, while Combat sees 3 and NonCombat 2. Artifact
// and PactBonus return an empty list, which UpdateFieldTiers takes to mean that the field has no
// labs.
PlayerResearch::LabRoleTypes PlayerResearch::GetLabModuleRoleTypes(ResearchField::Enum field)
{
    LabRoleTypes roles;
    switch (field)
    {
        case ResearchField::Combat:
        case ResearchField::Defense:
            roles.PushBack(PlanetModuleRoleType::RESEARCHCOMBAT);
            break;
        case ResearchField::NonCombat:
        case ResearchField::Diplomacy:
            roles.PushBack(PlanetModuleRoleType::RESEARCHNONCOMBAT);
            break;
        case ResearchField::Fleet:
            roles.PushBack(PlanetModuleRoleType::RESEARCHCOMBAT);
            roles.PushBack(PlanetModuleRoleType::RESEARCHNONCOMBAT);
            break;
        case ResearchField::Artifact:
        case ResearchField::PactBonus:
            break;
        default:
            ASSERT(false);
            break;
    }
    return roles;
}

// Creates one entity per name and appends it to the subject list in the order given. Without a
// galaxy nothing is created and the existing state stays as it was.
void PlayerResearch::CreateResearchSubjects(const EntityDefName* pNames, int count)
{
    Entity* pPlayerEntity = m_Owner.GetOwner();
    Galaxy* pGalaxy = pPlayerEntity->GetGalaxy();
    if (pGalaxy == nullptr)
    {
        return;
    }
    for (int i = 0; i < count; ++i)
    {
        Entity* pSubject = pGalaxy->CreateEntity(pNames[i]);
        IPlayerOwned* pOwned = pSubject->GetIPlayerOwnedPtr();
        // A race that lists something other than a research subject gets nothing for it.
        if (pSubject->GetIResearchSubjectPtr() == nullptr || pOwned == nullptr)
        {
            ASSERT_TEXT(false, L"researchSubject->GetIResearchSubjectPtr() != NULL");
            pGalaxy->ReleaseEntity(pSubject);
            continue;
        }
        // The owner is set before the subject is listed, since QueueSubject and ValidateLoaded
        // both reject a subject that belongs to another player.
        pOwned->SetPlayerIndex(m_Owner.GetIndex(), true);
        m_ResearchSubjects.PushBack(pSubject);
    }
    pGalaxy->FlushCreatedEntities();
    // Tiers come first because a subject's working level can depend on its field's tier, and both
    // views sum working levels.
    UpdateFieldTiers();
    // UpdateFieldTiers rebuilds the views only if a tier changed, so they are rebuilt here in any
    // case to take in the new subjects.
    RebuildModifierTables(false);
    RebuildModifierTables(true);
    BuildFleetLevelTables();
}

// Releases the subjects and empties each list that points at them. With no galaxy the entities are
// not released, but the lists and sums are still reset.
void PlayerResearch::DestroyResearchSubjects()
{
    Galaxy* pGalaxy = m_Owner.GetOwner()->GetGalaxy();
    for (EntityList::ConstIterator i = m_ResearchSubjects.Begin(); i != m_ResearchSubjects.End(); ++i)
    {
        if (pGalaxy != nullptr)
        {
            pGalaxy->ReleaseEntity(*i);
        }
    }
    // The lists are emptied before the flush, so an OnEntityRemoved call that arrives during it
    // finds no subject here and returns at once.
    m_ResearchSubjects.Clear();
    for (int field = 0; field < ResearchField::Count; ++field)
    {
        m_Queues[field].Clear();
    }
    if (pGalaxy != nullptr)
    {
        pGalaxy->FlushReleasedEntities();
    }
    // With no subjects left, both rebuilds produce cleared views and turn the available-research
    // flag off.
    RebuildModifierTables(false);
    RebuildModifierTables(true);
}

// Drops the pointers to a subject that is being released. A removal without release leaves the
// lists alone, and so does an entity that is not one of this player's listed subjects.
void PlayerResearch::OnEntityRemoved(Entity& entity, bool isReleased)
{
    if (!isReleased || entity.GetIResearchSubjectPtr() == nullptr || !m_ResearchSubjects.Contains(&entity))
    {
        return;
    }
    m_ResearchSubjects.Remove(&entity);
    for (int field = 0; field < ResearchField::Count; ++field)
    {
        // A subject can stand in its queue several times, once for each queued level, so removal
        // repeats until no entry is left.
        while (m_Queues[field].Contains(&entity))
        {
            m_Queues[field].Remove(&entity);
        }
    }
}

// Linear search by definition name that returns the first match, or null when the player has no
// such subject.
Entity* PlayerResearch::FindSubjectByName(const EntityDefName& name) const
{
    for (EntityList::ConstIterator i = m_ResearchSubjects.Begin(); i != m_ResearchSubjects.End(); ++i)
    {
        if ((*i)->GetEntityDef()->GetName() == name)
        {
            return *i;
        }
    }
    return nullptr;
}

// Appends one entry for one more level, so repeated calls put the same subject in the queue
// repeatedly. Only the future view is rebuilt, because queueing changes no finished level. That
// view reads the subject's GetQueuedLevels and does not count the entries here.
void PlayerResearch::QueueSubject(Entity& subject)
{
    const IPlayerOwned* pOwned = subject.GetIPlayerOwnedPtr();
    const IResearchSubject* pSubject = subject.GetIResearchSubjectPtr();
    const bool isOwn = pOwned != nullptr && pOwned->GetPlayerIndex() == m_Owner.GetIndex();
    ASSERT_TEXT(isOwn,
                L"IPlayerOwned::GetEntityPlayerOwnerIndex(researchSubject) == thisEntity->GetIPlayerPtr()->GetIndex()");
    // The assert only reports a foreign subject; this test also keeps it out of the queue. The
    // field check protects the array index below.
    if (!isOwn || pSubject == nullptr || !IsValidField(pSubject->GetResearchField()))
    {
        return;
    }
    m_Queues[pSubject->GetResearchField()].PushBack(&subject);
    RebuildModifierTables(true);
}

void PlayerResearch::DequeueSubject(Entity& subject)
{
    const IResearchSubject* pSubject = subject.GetIResearchSubjectPtr();
    if (pSubject == nullptr || !IsValidField(pSubject->GetResearchField()))
    {
        return;
    }
    EntityList& queue = m_Queues[pSubject->GetResearchField()];
    const bool isQueued = queue.Contains(&subject);
    ASSERT_TEXT(isQueued, L"iRemove != listToRemoveFrom->End()");
    if (isQueued)
    {
        queue.Remove(&subject);
    }
    // Runs even when the subject was not found in the queue, so the future view always matches the
    // queued levels the subject now reports.
    RebuildModifierTables(true);
}

// Returns the first entry that can be upgraded now, passing over blocked ones, so a subject that
// has to wait does not hold up those behind it. Null means an invalid field, an empty queue or a
// queue in which each entry is blocked.
Entity* PlayerResearch::GetFirstResearchableQueuedSubject(ResearchField::Enum field) const
{
    if (!IsValidField(field))
    {
        return nullptr;
    }
    const EntityList& queue = m_Queues[field];
    for (EntityList::ConstIterator i = queue.Begin(); i != queue.End(); ++i)
    {
        const IResearchSubject* pSubject = SubjectOf(*i);
        if (pSubject != nullptr &&
            pSubject->GetUpgradeStatus(false, false, SIMULATION) == IResearchSubject::UpgradeStatus::CAN_BE_UPGRADED)
        {
            return *i;
        }
    }
    return nullptr;
}

// Recomputes one view from nothing by walking all subjects, which makes it safe to repeat: nothing
// is added on top of old sums. The cost grows with the number of subjects and their tables, so it
// runs on changes and the getters only read.
void PlayerResearch::RebuildModifierTables(bool isFuture)
{
    ResearchModifierValues& view = m_Views[isFuture ? 1 : 0];
    view.Clear();
    for (EntityList::ConstIterator i = m_ResearchSubjects.Begin(); i != m_ResearchSubjects.End(); ++i)
    {
        const IResearchSubject* pSubject = SubjectOf(*i);
        if (pSubject == nullptr)
        {
            continue;
        }
        const int workingLevel = pSubject->GetWorkingLevel();
        // With 2 working levels and 1 queued, the current view takes each table's value at level 2
        // and the future view its value at level 3.
        const int level = workingLevel + (isFuture ? pSubject->GetQueuedLevels(SIMULATION) : 0);
        const IResearchSubjectDefinition& def = pSubject->GetDefinition();
        for (int t = 0; t < def.floatModifierTables.Size(); ++t)
        {
            // A subject at level 0 is not skipped, so whatever its table gives for level 0 is part
            // of the sum.
            AddFloatEntry(view, def.floatModifierTables[t], def.floatModifierTables[t].GetValueAtLevel(level));
        }
        // Switches follow finished research only, in either view.
        for (int t = 0; t < def.boolModifierTables.Size(); ++t)
        {
            AddBoolEntry(view, def.boolModifierTables[t], workingLevel > 0);
        }
    }
    // Whether a subject can be upgraded may have changed along with the levels, so each rebuild
    // refreshes the flag too.
    RefreshHasAvailableResearch();
}

// Adds the planet type's own sum to the general one: 0.05 for the type and 0.1 in general give
// 0.15. A type out of range gets the general part alone.
float PlayerResearch::GetPlanetPopulationCapAdjustment(ResearchPlanetType::Enum planetType, bool isQueuedIncluded) const
{
    const ResearchModifierValues& view = GetView(isQueuedIncluded);
    const float general = view.floatValues[ResearchFloatModifierType::PlanetPopulationCapAdjustment];
    if (planetType < 0 || planetType >= ResearchPlanetType::Count)
    {
        return general;
    }
    return view.populationCapAdjustment[planetType] + general;
}

// Only build rate and cost have a slot per upgrade path. For these the result is the path's sum
// plus the general one, or the general one alone if the path is out of range. Another kind asserts
// and yields its general value, or 0 when the kind itself is invalid.
float PlayerResearch::GetPlanetUpgradeAdjustment(int pathType, ResearchFloatModifierType::Enum type,
                                                 bool isQueuedIncluded) const
{
    const ResearchModifierValues& view = GetView(isQueuedIncluded);
    const bool isBuildRate = type == ResearchFloatModifierType::PlanetUpgradeBuildRateAdjustment;
    const bool isCost = type == ResearchFloatModifierType::PlanetUpgradeCostAdjustment;
    if (!isBuildRate && !isCost)
    {
        ASSERT(false);
        return type >= 0 && type < ResearchFloatModifierType::Count ? view.floatValues[type] : 0.0f;
    }
    const float general = view.floatValues[type];
    if (pathType < 0 || pathType >= RESEARCH_PLANET_UPGRADE_PATH_COUNT)
    {
        return general;
    }
    return (isBuildRate ? view.planetUpgradeBuildRateAdjustment[pathType]
                        : view.planetUpgradeCostAdjustment[pathType]) +
           general;
}

// Takes no queued option, since switches follow finished research in both views and the answer
// would be the same.
bool PlayerResearch::GetResearchBoolModifier(ResearchBoolModifierType::Enum type) const
{
    if (type < 0 || type >= ResearchBoolModifierType::Count)
    {
        ASSERT(false);
        return false;
    }
    return m_Views[0].boolValues[type];
}

bool PlayerResearch::IsPlanetTypeColonizable(ResearchPlanetType::Enum planetType) const
{
    if (planetType < 0 || planetType >= ResearchPlanetType::Count)
    {
        return false;
    }
    return m_Views[0].isPlanetTypeColonizable[planetType];
}

bool PlayerResearch::IsPactUnlocked(AllianceType::Enum type) const
{
    if (type < 0 || type >= AllianceType::Count)
    {
        return false;
    }
    return m_Views[0].isPactUnlocked[type];
}

const EntityDefName& PlayerResearch::GetPactUnlockEntityDefName(AllianceType::Enum type) const
{
    // The function returns a reference, so the out-of-range answer needs an object that outlives
    // the call.
    static const EntityDefName NONE;
    if (type < 0 || type >= AllianceType::Count)
    {
        return NONE;
    }
    return m_Views[0].pactUnlockEntityDefName[type];
}

float PlayerResearch::GetShipSlotsMultiplier(bool isQueuedIncluded) const
{
    return GetResearchFloatModifierMultiplier(ResearchFloatModifierType::PlanetSlotsShipsAdjustment, isQueuedIncluded);
}

// The modifier is a float sum, rounded down so that 2.9 still counts as level 2. The result is on
// the scale that indexes the fleet level tables.
int PlayerResearch::GetCapitalShipSlotLevel() const
{
    return static_cast<int>(std::floor(GetResearchFloatModifier(ResearchFloatModifierType::CapitalShipMaxSlotLevel)));
}

int PlayerResearch::GetShipSlotLevel() const
{
    return static_cast<int>(std::floor(GetResearchFloatModifier(ResearchFloatModifierType::ShipMaxSlotLevel)));
}

// Scales the base speed first, so a base of 100 with a between-stars multiplier of 5 starts from
// 500, and then applies research. Travel between stars and travel inside a system use different
// modifier kinds, and just one of them applies to a jump.
float PlayerResearch::GetHyperspaceSpeed(bool isBetweenStars, bool isThroughPhaseGate) const
{
    const PlayerDataDef::HyperspaceData& data = m_Owner.GetDef().data.hyperspaceData;
    float speed = data.baseHyperspaceSpeed;
    if (isBetweenStars)
    {
        speed *= data.hyperspaceSpeedBetweenStarsMultiplier;
    }
    float modifier =
        GetResearchFloatModifier(isBetweenStars ? ResearchFloatModifierType::HyperspaceBetweenSystemSpeedAdjustment
                                                : ResearchFloatModifierType::HyperspaceInSystemSpeedAdjustment);
    if (isThroughPhaseGate)
    {
        // Added to the other modifier before the single conversion to a multiplier, so the two
        // bonuses add up and do not compound.
        modifier += GetResearchFloatModifier(ResearchFloatModifierType::HyperspaceSpeedPhaseGateAdjustment);
    }
    return speed * ModifierToMultiplier(modifier);
}

// The modifier is the share of income lost: at 0.25, an income of 200 becomes 150, and at 0 it is
// unchanged.
float PlayerResearch::ApplyIncomeLoss(float value) const
{
    return value - value * GetResearchFloatModifier(ResearchFloatModifierType::IncomePercLost);
}

// Tests one prerequisite against the player's own subject of that name. A player who lacks the
// subject fails the test, whatever level is asked for.
bool PlayerResearch::CheckPrerequisite(const ResearchPrerequisite& prerequisite, bool isMessageShown,
                                       bool isQueuedIncluded) const
{
    const IResearchSubject* pSubject = SubjectOf(FindSubjectByName(prerequisite.subject));
    if (pSubject != nullptr)
    {
        const int level = pSubject->GetWorkingLevel() + (isQueuedIncluded ? pSubject->GetQueuedLevels(SIMULATION) : 0);
        if (level >= prerequisite.level)
        {
            return true;
        }
    }
    const PlayerSystem* pSystem = m_Owner.GetPlayerSystem();
    // Computer players and other humans run through the same check, so the message is raised only
    // if this player is the active one.
    if (isMessageShown && pSystem != nullptr && pSystem->GetActivePlayerIndex() == m_Owner.GetIndex())
    {
        // A player without the subject names it by its definition's name.
        const wchar_t* const subjectName = pSubject != nullptr
                                               ? GameEventText::Show(pSubject->GetDefinition().nameStringID)
                                               : prerequisite.subject.GetText();
        pSystem->RaiseGameEvent(GameEvent(
            GameEventType::ResearchNeedPrerequisite,
            GameEventText::Format(prerequisite.level == 1 ? L"IDS_GAMEMESSAGE_RESEARCHNEEDPREREQUISITEONEPOINT"
                                                          : L"IDS_GAMEMESSAGE_RESEARCHNEEDPREREQUISITEMANYPOINTS",
                                  prerequisite.level, subjectName)
                .GetText()));
    }
    return false;
}

// Stops at the first prerequisite that fails, so a call raises at most one message. An empty list
// counts as met.
bool PlayerResearch::ArePrerequisitesMet(const ResearchPrerequisites& prerequisites, bool isMessageShown,
                                         bool isQueuedIncluded) const
{
    for (int i = 0; i < prerequisites.Size(); ++i)
    {
        if (!CheckPrerequisite(prerequisites.At(i), isMessageShown, isQueuedIncluded))
        {
            return false;
        }
    }
    return true;
}

// Finds the subject that still needs levels queued: with level 3 required, 1 working and 1 queued
// level make 2, so that subject is returned. A prerequisite whose subject the player lacks is
// skipped, as there is no entity to return, so null does not prove that all prerequisites are met.
Entity* PlayerResearch::FindFirstUnmetPrerequisite(const ResearchPrerequisites& prerequisites) const
{
    for (int i = 0; i < prerequisites.Size(); ++i)
    {
        Entity* pEntity = FindSubjectByName(prerequisites.At(i).subject);
        const IResearchSubject* pSubject = SubjectOf(pEntity);
        if (pSubject != nullptr &&
            pSubject->GetWorkingLevel() + pSubject->GetQueuedLevels(SIMULATION) < prerequisites.At(i).level)
        {
            return pEntity;
        }
    }
    return nullptr;
}

// Counts each module role once and hands the totals to the overload below, because several fields
// draw on the same role.
void PlayerResearch::UpdateFieldTiers()
{
    ModuleCounts built{};
    ModuleCounts builtAndQueued{};
    for (int role = 0; role < PlanetModuleRoleType::Count; ++role)
    {
        const PlanetModuleRoleType::Enum roleType = static_cast<PlanetModuleRoleType::Enum>(role);
        built[role] = m_Owner.GetNumOwnedModulesOfRole(roleType, true);
        builtAndQueued[role] = m_Owner.GetNumOwnedModulesOfRole(roleType, false);
    }
    UpdateFieldTiers(built, builtAndQueued);
}

void PlayerResearch::UpdateFieldTiers(const ModuleCounts& builtCounts, const ModuleCounts& builtAndQueuedCounts)
{
    const bool hasConstants = g_GameplayConstantsSystem.IsStartedUp();
    bool isCurrentTierChanged = false;
    for (int field = 0; field < ResearchField::Count; ++field)
    {
        FieldInfo& info = m_FieldInfos[field];
        // The old tier is kept before the reset, which is needed because the module counts below
        // are accumulated with +=.
        const int previousTier = info.currentTier;
        info = FieldInfo();
        const LabRoleTypes roles = GetLabModuleRoleTypes(static_cast<ResearchField::Enum>(field));
        // Fields without labs keep the default FieldInfo, and so do all fields until the gameplay
        // constants are loaded.
        if (roles.Size() == 0 || !hasConstants)
        {
            continue;
        }
        for (int r = 0; r < roles.Size(); ++r)
        {
            info.builtModuleCount += builtCounts[roles[r]];
            info.builtAndQueuedModuleCount += builtAndQueuedCounts[roles[r]];
        }
        const GameplayConstantsSystem::ResearchData& data = g_GameplayConstantsSystem.GetResearchData();
        // The loop does not stop at a match, so the highest tier whose lab count is reached wins.
        // With lab counts of 0, 2 and 4 for the first three tiers, 3 built labs give tier 1, and a
        // fourth one in the queue lifts only futureTier to 2.
        for (int tier = 0; tier < GameplayConstantsSystem::RESEARCH_TIER_COUNT; ++tier)
        {
            if (info.builtModuleCount >= data.tierLabCount[tier])
            {
                info.currentTier = tier;
            }
            if (info.builtAndQueuedModuleCount >= data.tierLabCount[tier])
            {
                info.futureTier = tier;
            }
        }
        // Only the current tier counts here. A queued lab that raises futureTier alone does not
        // cause a rebuild.
        isCurrentTierChanged = isCurrentTierChanged || info.currentTier != previousTier;
    }
    // A subject that only works while its tier's labs stand loses or regains its levels with the
    // tier: the sums follow at once, as a loaded game's rebuilt ones would.
    if (isCurrentTierChanged)
    {
        RebuildModifierTables(false);
        RebuildModifierTables(true);
    }
    // The rebuilds above refresh this flag themselves; this call covers the usual case in which no
    // current tier changed.
    RefreshHasAvailableResearch();
}

// Returns -1 for an invalid field, which cannot be mistaken for tier 0, the lowest one.
int PlayerResearch::GetCurrentTier(ResearchField::Enum field) const
{
    return IsValidField(field) ? m_FieldInfos[field].currentTier : -1;
}

int PlayerResearch::GetFutureTier(ResearchField::Enum field) const
{
    return IsValidField(field) ? m_FieldInfos[field].futureTier : -1;
}

int PlayerResearch::GetBuiltModuleCount(ResearchField::Enum field) const
{
    return IsValidField(field) ? m_FieldInfos[field].builtModuleCount : 0;
}

int PlayerResearch::GetBuiltAndQueuedModuleCount(ResearchField::Enum field) const
{
    return IsValidField(field) ? m_FieldInfos[field].builtAndQueuedModuleCount : 0;
}

// Caches whether some subject could be researched, stopping at the first one found. A subject that
// is merely too expensive counts as available, so the flag does not depend on the player's current
// funds.
void PlayerResearch::RefreshHasAvailableResearch()
{
    m_HasAvailableResearch = false;
    for (EntityList::ConstIterator i = m_ResearchSubjects.Begin(); i != m_ResearchSubjects.End(); ++i)
    {
        const IResearchSubject* pSubject = SubjectOf(*i);
        if (pSubject == nullptr)
        {
            continue;
        }
        const IResearchSubject::UpgradeStatus status = pSubject->GetUpgradeStatus(false, true, SIMULATION);
        if (status == IResearchSubject::UpgradeStatus::CAN_BE_UPGRADED ||
            status == IResearchSubject::UpgradeStatus::CANNOT_AFFORD)
        {
            m_HasAvailableResearch = true;
            return;
        }
    }
}

// The table keeps the raw float and rounding down happens here. A level outside the table asserts
// and gives 0.
int PlayerResearch::GetCapitalShipSlotsAtLevel(int level) const
{
    const bool isInRange = level >= 0 && level < FLEET_LEVEL_COUNT;
    ASSERT_TEXT(isInRange, L"level >= 0 && level < Size()");
    return isInRange ? static_cast<int>(std::floor(m_CapitalShipSlotsAtLevel[level])) : 0;
}

int PlayerResearch::GetFleetSupplyAtLevel(int level) const
{
    const bool isInRange = level >= 0 && level < FLEET_LEVEL_COUNT;
    ASSERT_TEXT(isInRange, L"level >= 0 && level < Size()");
    return isInRange ? static_cast<int>(std::floor(m_FleetSupplyAtLevel[level])) : 0;
}

// Returned without rounding, because this is a share of income and flooring it would turn a value
// such as 0.25 into 0.
float PlayerResearch::GetIncomeLostAtLevel(int level) const
{
    const bool isInRange = level >= 0 && level < FLEET_LEVEL_COUNT;
    ASSERT_TEXT(isInRange, L"level >= 0 && level < Size()");
    return isInRange ? m_IncomeLostAtLevel[level] : 0.0f;
}

void PlayerResearch::BuildFleetLevelTables()
{
    using Type = ResearchFloatModifierType::Enum;
    // Emptied first, so a level that no subject stands for reads as 0.
    m_CapitalShipSlotsAtLevel = {};
    m_FleetSupplyAtLevel = {};
    m_IncomeLostAtLevel = {};
    const auto fill =
        [](const IResearchSubject& subject, Type levelKind, Type valueKind, FixedArray<float, FLEET_LEVEL_COUNT>& table)
    {
        // A subject lacking either kind says nothing about this table, which lets each subject be
        // offered to all three tables in turn.
        if (!subject.HasFloatModifier(levelKind) || !subject.HasFloatModifier(valueKind))
        {
            return;
        }
        // A fleet subject stands for one slot level: its researched value names the level, and
        // the paired kind gives what that level brings (level 1 also tells what level 0 has).
        const IResearchSubjectDefinition& def = subject.GetDefinition();
        const auto valueAt = [&def](Type kind, int researched)
        {
            // Takes the first table of the kind; further tables of the same kind in the definition
            // are not added.
            for (int t = 0; t < def.floatModifierTables.Size(); ++t)
            {
                if (def.floatModifierTables[t].modifierType == kind)
                {
                    return def.floatModifierTables[t].GetValueAtLevel(researched);
                }
            }
            return 0.0f;
        };
        // The definition is read at its full research level, not at the player's progress, so the
        // tables describe levels the player has yet to reach.
        const int level = static_cast<int>(std::floor(valueAt(levelKind, def.maxNumResearchLevels)));
        const bool isInRange = level >= 0 && level < FLEET_LEVEL_COUNT;
        ASSERT_TEXT(isInRange, L"level >= 0 && level < table->Size()");
        if (!isInRange)
        {
            return;
        }
        // For a subject whose full research gives level 1 and 200 supply, with 100 supply at no
        // research, entry 1 becomes 200 and entry 0 becomes 100.
        table[level] = valueAt(valueKind, def.maxNumResearchLevels);
        if (level == 1)
        {
            table[0] = valueAt(valueKind, 0);
        }
    };
    for (EntityList::ConstIterator i = m_ResearchSubjects.Begin(); i != m_ResearchSubjects.End(); ++i)
    {
        const IResearchSubject* pSubject = SubjectOf(*i);
        if (pSubject == nullptr)
        {
            continue;
        }
        fill(*pSubject, ResearchFloatModifierType::CapitalShipMaxSlotLevel,
             ResearchFloatModifierType::CapitalShipMaxSlots, m_CapitalShipSlotsAtLevel);
        fill(*pSubject, ResearchFloatModifierType::ShipMaxSlotLevel, ResearchFloatModifierType::ShipMaxSlots,
             m_FleetSupplyAtLevel);
        // Supply and income loss share the ship slot level as their index, so the same level can
        // be looked up in both tables.
        fill(*pSubject, ResearchFloatModifierType::ShipMaxSlotLevel, ResearchFloatModifierType::IncomePercLost,
             m_IncomeLostAtLevel);
    }
}

void PlayerResearch::Update(float seconds)
{
    // Research progress: each field researches the first queued level it may, fields in parallel.
    for (int field = 0; field < ResearchField::Count; ++field)
    {
        // Searches past entries that cannot go on at the moment, so each field advances one
        // subject at most per call and a blocked head does not stall the queue.
        Entity* pEntity = nullptr;
        for (EntityList::ConstIterator i = m_Queues[field].Begin(); i != m_Queues[field].End(); ++i)
        {
            const IResearchSubject* pSubject = SubjectOf(*i);
            if (pSubject != nullptr &&
                pSubject->GetUpgradeStatus(false, true, SIMULATION) == IResearchSubject::UpgradeStatus::CAN_BE_UPGRADED)
            {
                pEntity = *i;
                break;
            }
        }
        // A true result takes the subject's entry off the queue, and the future view is rebuilt
        // from the levels it now reports. The search loop has ended by then, so no iterator into
        // the queue is in use when it changes.
        if (pEntity != nullptr && pEntity->GetIResearchSubjectPtr()->UpdateResearch(seconds))
        {
            m_Queues[field].Remove(pEntity);
            RebuildModifierTables(true);
        }
    }
    // Constant experience: every owned capital ship gains until it shows the capped level, so a cap of
    // 4 lets ships gain up to the start of displayed level 4.
    const float experienceRate = GetResearchFloatModifier(ResearchFloatModifierType::ExperienceConstantGainRate);
    if (experienceRate > 0.0f)
    {
        const int cap = static_cast<int>(
            std::floor(GetResearchFloatModifier(ResearchFloatModifierType::ExperienceConstantGainLevelCap)));
        const EntityList& ships = m_Owner.GetOwnedCapitalShips();
        for (EntityList::ConstIterator i = ships.Begin(); i != ships.End(); ++i)
        {
            const ICapitalShip* const pShip = (*i)->GetICapitalShipPtr();
            IExperience* const pExperience = (*i)->GetIExperiencePtr();
            // The cap is compared before the gain is added, so the step that reaches the capped
            // level is applied in full and the next one is skipped.
            if (pShip != nullptr && pExperience != nullptr && pShip->GetDisplayedExperienceLevel() < cap)
            {
                // The rate is per second: at 0.5, a step of 0.1 seconds adds 0.05.
                pExperience->AddExperience(experienceRate * seconds);
            }
        }
    }
    UpdateRebellion();
}

// From rebellion level 1 upward, sends rebel ships at regular intervals against the players this
// one is at war with. Nothing happens without a rebel player or before the constants are loaded.
void PlayerResearch::UpdateRebellion()
{
    const int level = static_cast<int>(std::floor(GetResearchFloatModifier(ResearchFloatModifierType::RebellionLevel)));
    if (level < 1)
    {
        return;
    }
    const PlayerSystem* pSystem = m_Owner.GetPlayerSystem();
    if (pSystem == nullptr || pSystem->GetRebelPlayer() == nullptr || !g_GameplayConstantsSystem.IsStartedUp())
    {
        return;
    }
    const GameplayConstantsSystem::ResearchData& data = g_GameplayConstantsSystem.GetResearchData();
    // Levels count from 1 and the array from 0, so level 1 uses entry 0.
    const bool hasInfo = level - 1 < data.rebellionInfos.Size();
    ASSERT_TEXT(hasInfo, L"rebellionInfo != NULL");
    if (!hasInfo)
    {
        return;
    }
    const GameplayConstantsSystem::ResearchData::RebellionInfo& info = data.rebellionInfos[level - 1];
    const float now = g_TimeSystem.GetGameTime();
    if (m_TimeOfNextRebellion >= now)
    {
        return;
    }
    // The next wave is timed before this one is spawned. At time 600 with bounds of 120 and 300,
    // it falls between 720 and 900. The deterministic stream is drawn from only once all checks
    // have passed; an extra or missing draw would shift each later result taken from it.
    m_TimeOfNextRebellion =
        now + g_Core.GetDeterministicRandomStream().GetFloat(info.minTimeBetweenAttacks, info.maxTimeBetweenAttacks);
    for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
    {
        const Entity* pTarget = pSystem->GetNormalPlayer(i);
        // Slots that are empty or unused are passed over, as are players who are not enemies. Each
        // remaining one is hit on its own, so a single wave can strike several players.
        if (pTarget == nullptr || !pSystem->IsNormalPlayerSlotInUse(i) || !m_Owner.IsEnemyPlayerIndex(i))
        {
            continue;
        }
        const EntityList& planets = pTarget->GetIPlayerPtr()->GetOwnedPlanets();
        // An index cannot be drawn from an empty list, so a player without planets is skipped
        // before the random stream is touched.
        if (planets.Size() == 0)
        {
            continue;
        }
        const int choice = g_Core.GetDeterministicRandomStream().GetIndex(planets.Size());
        Entity* const pPlanet = *planets.GetConstIterator(choice);
        // The ships belong to the rebel player, not to the owner of this research.
        info.spawnShips.Spawn(pPlanet, pSystem->GetRebelPlayer()->GetIPlayerPtr()->GetIndex(), 1.0f,
                              info.arrivalDelayTime, HyperspaceSpawnType::Rebellion);
    }
}

// Covers the archived state and also both modifier views, so a view that was not rebuilt after a
// change shows up as a difference. The fleet level tables and the available-research flag are left
// out.
uint32_t PlayerResearch::GetCheckSum() const
{
    CheckSum sum;
    for (int field = 0; field < ResearchField::Count; ++field)
    {
        sum += CheckSum(m_FieldInfos[field].GetCheckSum());
    }
    sum += CheckSum::FromEntityList(m_ResearchSubjects);
    for (int field = 0; field < ResearchField::Count; ++field)
    {
        sum += CheckSum::FromEntityList(m_Queues[field]);
    }
    sum += CheckSum(m_Views[0].GetCheckSum()) + CheckSum(m_Views[1].GetCheckSum());
    sum += CheckSum::FromFloat(m_TimeOfNextRebellion);
    return sum.GetBits();
}

namespace
{

// Adapter that lets ReadBlock and WriteBlock handle a FieldInfo. It holds a reference, so the
// FieldInfo must outlive the block.
class FieldInfoBlock : public Archivable
{
public:
    explicit FieldInfoBlock(PlayerResearch::FieldInfo& info) : m_Info(info) {}
    // Needed by the const Save of PlayerResearch. The cast is sound only while such a block is
    // used for saving, which is why Save declares it const.
    explicit FieldInfoBlock(const PlayerResearch::FieldInfo& info)
        : m_Info(const_cast<PlayerResearch::FieldInfo&>(info))
    {
    }
    void Load(Archive& archive) override { m_Info.Load(archive); }
    void Save(Archive& archive) const override { m_Info.Save(archive); }

private:
    PlayerResearch::FieldInfo& m_Info;
};

// Load and Save both take the label from here, so each queue is read back under the name it was
// written with. Prefix, field name and terminator must fit into 64 characters.
void QueueLabel(wchar_t (&label)[64], int field)
{
    std::swprintf(label, 64, L"researchSubjectsQueuedForUpgrade:%ls",
                  ResearchField::ToString(static_cast<ResearchField::Enum>(field)));
}

} // namespace

// Restores the field counts, the subject list, the queues and the rebellion time, in the order
// Save writes them. The views and fleet level tables stay as they were until ValidateLoaded
// rebuilds them.
void PlayerResearch::Load(Archive& archive)
{
    for (int field = 0; field < ResearchField::Count; ++field)
    {
        FieldInfoBlock block(m_FieldInfos[field]);
        archive.ReadBlock(ResearchField::ToString(static_cast<ResearchField::Enum>(field)), block);
    }
    m_ResearchSubjects.Clear();
    ArchivableEntityPtrList<EntityList> subjects(&m_ResearchSubjects, L"researchSubjectCount");
    subjects.Load(archive);
    for (int field = 0; field < ResearchField::Count; ++field)
    {
        wchar_t label[64];
        QueueLabel(label, field);
        m_Queues[field].Clear();
        ArchivableEntityPtrList<EntityList> queue(&m_Queues[field], label);
        queue.Load(archive);
    }
    archive.ReadFloat(L"timeOfNextRebellion", m_TimeOfNextRebellion);
}

// Writes only what cannot be derived from the subjects; a value added here must be read at the
// same place in Load.
void PlayerResearch::Save(Archive& archive) const
{
    for (int field = 0; field < ResearchField::Count; ++field)
    {
        const FieldInfoBlock block(m_FieldInfos[field]);
        archive.WriteBlock(ResearchField::ToString(static_cast<ResearchField::Enum>(field)), block);
    }
    const ArchivableEntityPtrList<EntityList> subjects(&m_ResearchSubjects, L"researchSubjectCount");
    subjects.Save(archive);
    for (int field = 0; field < ResearchField::Count; ++field)
    {
        wchar_t label[64];
        QueueLabel(label, field);
        const ArchivableEntityPtrList<EntityList> queue(&m_Queues[field], label);
        queue.Save(archive);
    }
    archive.WriteFloat(L"timeOfNextRebellion", m_TimeOfNextRebellion);
}

// Returns false at the first broken rule, before the derived tables are touched. Only a true
// result means that the sums match the loaded subjects.
bool PlayerResearch::ValidateLoaded()
{
    // Every subject must be the player's own research subject, listed once; every queue entry one
    // of them in its own field, standing in the queue once per level it has queued.
    for (EntityList::ConstIterator i = m_ResearchSubjects.Begin(); i != m_ResearchSubjects.End(); ++i)
    {
        const Entity* pEntity = *i;
        if (SubjectOf(pEntity) == nullptr || pEntity->GetIPlayerOwnedPtr() == nullptr ||
            pEntity->GetIPlayerOwnedPtr()->GetPlayerIndex() != m_Owner.GetIndex())
        {
            return false;
        }
        int listed = 0;
        int queued = 0;
        for (EntityList::ConstIterator j = m_ResearchSubjects.Begin(); j != m_ResearchSubjects.End(); ++j)
        {
            listed += *j == pEntity ? 1 : 0;
        }
        const IResearchSubject* pSubject = SubjectOf(pEntity);
        // The field comes from the loaded subject and is checked before it serves as an index.
        if (IsValidField(pSubject->GetResearchField()))
        {
            const EntityList& queue = m_Queues[pSubject->GetResearchField()];
            for (EntityList::ConstIterator j = queue.Begin(); j != queue.End(); ++j)
            {
                queued += *j == pEntity ? 1 : 0;
            }
        }
        // With 2 levels queued on the subject, up to 2 queue entries pass and a third fails.
        if (listed != 1 || queued > pSubject->GetQueuedLevels(SIMULATION))
        {
            return false;
        }
    }
    // The first pass looks at listed subjects in their own field's queue. This one starts from the
    // queues and so catches entries that stand in the wrong field or are missing from the subject
    // list.
    for (int field = 0; field < ResearchField::Count; ++field)
    {
        for (EntityList::ConstIterator i = m_Queues[field].Begin(); i != m_Queues[field].End(); ++i)
        {
            const IResearchSubject* pSubject = SubjectOf(*i);
            if (pSubject == nullptr || pSubject->GetResearchField() != field || !m_ResearchSubjects.Contains(*i))
            {
                return false;
            }
        }
    }
    // Waits until all checks have passed, since the rebuild reads levels and definitions from the
    // subjects.
    RebuildDerived();
    return true;
}

// Recomputes what Load does not restore. The tiers are left alone because the archive holds them,
// and they are already in place when the working levels are read.
void PlayerResearch::RebuildDerived()
{
    RebuildModifierTables(false);
    RebuildModifierTables(true);
    BuildFleetLevelTables();
}

} // namespace Yarv

/*
 * Moves a planet along its upgrade paths: stages are bought into a queue, built over time, and
 * then read back as population, health, slot and income figures. Definitions loaded from data
 * describe the stages; a path bound to one of them holds the current stage, the queue and the
 * running progress. Queueing charges the owner, cancelling refunds, and each update advances a
 * single path, the one queued earliest. Paths must be bound before they are loaded, since loading
 * clamps against the definition, and a change of owner must be followed by a reset of all paths.
 */
#include "Kt/Entity/Support/PlanetUpgrade.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveArray.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Report.h"
#include "Engine/String/String.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Support/PlanetContext.h"
#include "Kt/Galaxy/Galaxy.h"

#include <cmath>

namespace Yarv
{

namespace
{

// Indexed by the enum value, so the entries must keep the enum's order. FromString matches these
// texts and FormatPathKey builds archive keys from them, such as path:Home, so changing one would
// make existing definitions and saves miss their block.
const wchar_t* const PATH_NAMES[PlanetUpgradePathType::Count] = {
    L"Population", L"CivilianModules", L"TacticalModules", L"Home", L"ArtifactLevel", L"Infrastructure",
};
const wchar_t* const PATH_STRING_IDS[PlanetUpgradePathType::Count] = {
    L"IDS_PLANETUPGRADEPATHTYPE_POPULATION",      L"IDS_PLANETUPGRADEPATHTYPE_CIVILIANMODULES",
    L"IDS_PLANETUPGRADEPATHTYPE_TACTICALMODULES", L"IDS_PLANETUPGRADEPATHTYPE_HOME",
    L"IDS_PLANETUPGRADEPATHTYPE_ARTIFACTLEVEL",   L"IDS_PLANETUPGRADEPATHTYPE_INFRASTRUCTURE",
};
const wchar_t* const SLOT_NAMES[PlanetUpgradeModuleSlotType::Count] = {L"Civilian", L"Tactical"};
const wchar_t* const SLOT_STRING_IDS[PlanetUpgradeModuleSlotType::Count] = {
    L"IDS_PLANETUPGRADEMODULESLOTTYPE_CIVILIAN",
    L"IDS_PLANETUPGRADEMODULESLOTTYPE_TACTICAL",
};
// Indexed by the status value in GetStringID, so a new status needs its entry at the same
// position.
const wchar_t* const QUEUE_STATUS_STRING_IDS[PlanetUpgradePathCanQueueNextStageStatus::Count] = {
    L"IDS_PLANETUPGRADEPATHCANQUEUENEXTSTAGESTATUS_CANQUEUE",
    L"IDS_PLANETUPGRADEPATHCANQUEUENEXTSTAGESTATUS_NOTOWNEDBYPLAYER",
    L"IDS_PLANETUPGRADEPATHCANQUEUENEXTSTAGESTATUS_NOTENOUGHCREDITS",
    L"IDS_PLANETUPGRADEPATHCANQUEUENEXTSTAGESTATUS_NOTENOUGHMETAL",
    L"IDS_PLANETUPGRADEPATHCANQUEUENEXTSTAGESTATUS_NOTENOUGHCRYSTAL",
    L"IDS_PLANETUPGRADEPATHCANQUEUENEXTSTAGESTATUS_LASTSTAGEUPGRADED",
    L"IDS_PLANETUPGRADEPATHCANQUEUENEXTSTAGESTATUS_LASTSTAGEQUEUED",
};

// The owner's misc statistics counting the stages each path completed, in path order.
constexpr int UPGRADES_DONE_MISC_STAT[PlanetUpgradePathType::Count] = {34, 35, 36, 37, 38, 39};

// The shared bounds check of the name tables. N is deduced from the array, so the limit follows
// the table's size. The value -1 gives the text Invalid only where the caller allows it; otherwise
// it asserts and gives null, like other values outside the table.
template <int N>
const wchar_t* NameOrNull(int value, const wchar_t* const (&names)[N], bool invalidHasName)
{
    if (value == -1 && invalidHasName)
    {
        return L"Invalid";
    }
    if (value < 0 || value >= N)
    {
        ASSERT(false);
        return nullptr;
    }
    return names[value];
}

// A factor from data may be anything; only a finite amount of 0 or more is ever charged.
float SanitiseAmount(float amount)
{
    return std::isfinite(amount) && amount > 0.0f ? amount : 0.0f;
}

IPlanet* GetPlanetPart(Entity* pEntity)
{
    return pEntity != nullptr ? pEntity->GetIPlanetPtr() : nullptr;
}

} // namespace

const wchar_t* PlanetUpgradePathType::ToString(Enum value)
{
    return NameOrNull(value, PATH_NAMES, true);
}

const wchar_t* PlanetUpgradePathType::GetNameStringID(Enum value)
{
    return NameOrNull(value, PATH_STRING_IDS, false);
}

// Searches the names in order. A text that matches none gives Invalid without an assertion, so
// callers have to test for it.
PlanetUpgradePathType::Enum PlanetUpgradePathType::FromString(const wchar_t* text)
{
    for (int i = 0; i < Count; ++i)
    {
        if (String::IsEqual(PATH_NAMES[i], text))
        {
            return static_cast<Enum>(i);
        }
    }
    return Invalid;
}

const wchar_t* PlanetUpgradeModuleSlotType::ToString(Enum value)
{
    return NameOrNull(value, SLOT_NAMES, true);
}

const wchar_t* PlanetUpgradeModuleSlotType::GetNameStringID(Enum value)
{
    return NameOrNull(value, SLOT_STRING_IDS, false);
}

// Links a kind of slot to the path that grants it. PlanetUpgrade::GetMaxModuleSlotCount picks its
// path this way, and the stage's getter asserts against the same link.
PlanetUpgradePathType::Enum PlanetUpgradeModuleSlotType::GetPathType(Enum value)
{
    switch (value)
    {
        case Civilian:
            return PlanetUpgradePathType::CivilianModules;
        case Tactical:
            return PlanetUpgradePathType::TacticalModules;
        default:
            ASSERT(false);
            return PlanetUpgradePathType::Invalid;
    }
}

const wchar_t* PlanetUpgradePathCanQueueNextStageStatus::GetStringID(Enum value)
{
    // Unlike the name lookups above, a value out of range gives null without an assertion.
    return value >= 0 && value < Count ? QUEUE_STATUS_STRING_IDS[value] : nullptr;
}

// --- PlanetUpgradePathStageDef ---

void PlanetUpgradePathStageDef::Load(Archive& archive)
{
    // The path type decides which fields are read but is not itself in the stage's block, so it
    // must be set before the load, as PlanetUpgradePathDef::Load does.
    ASSERT_TEXT(pathType != PlanetUpgradePathType::Invalid, L"pathType != PlanetUpgradePathType::Invalid");
    archive.ReadBlock(L"price", price);
    archive.ReadFloat(L"upgradeTime", upgradeTime);
    switch (pathType)
    {
        case PlanetUpgradePathType::Home:
            archive.ReadBool(L"isHomePlanet", isHomePlanet);
            // Home and Population stages keep their credit bonus in the same field under two
            // different keys, which is why GetIncomeBonus can answer for credits from either.
            archive.ReadFloat(L"homePlanetTaxRateBonus", taxRateBonus);
            archive.ReadFloat(L"homePlanetMetalIncomeBonus", homePlanetMetalIncomeBonus);
            archive.ReadFloat(L"homePlanetCrystalIncomeBonus", homePlanetCrystalIncomeBonus);
            break;
        case PlanetUpgradePathType::Population:
            archive.ReadFloat(L"maxPopulation", maxPopulation);
            archive.ReadFloat(L"populationGrowthRate", populationGrowthRate);
            archive.ReadFloat(L"developmentTaxPenalty", taxRateBonus);
            break;
        case PlanetUpgradePathType::CivilianModules:
            archive.ReadFloat(L"maxModuleSlotCount:Civilian",
                              maxModuleSlotCount[PlanetUpgradeModuleSlotType::Civilian]);
            archive.ReadInt(L"maxModuleConstructorCount", maxModuleConstructorCount);
            break;
        case PlanetUpgradePathType::TacticalModules:
            archive.ReadFloat(L"maxModuleSlotCount:Tactical",
                              maxModuleSlotCount[PlanetUpgradeModuleSlotType::Tactical]);
            archive.ReadInt(L"maxModuleConstructorCount", maxModuleConstructorCount);
            break;
        case PlanetUpgradePathType::Infrastructure:
            archive.ReadFloat(L"maxHealth", maxHealth);
            break;
        // The remaining path, ArtifactLevel, has nothing beyond its price and time.
        default:
            break;
    }
}

// Mirrors Load case by case, with the same keys in the same order. A field added to one must be
// added to the other under the same path type.
void PlanetUpgradePathStageDef::Save(Archive& archive) const
{
    ASSERT_TEXT(pathType != PlanetUpgradePathType::Invalid, L"pathType != PlanetUpgradePathType::Invalid");
    archive.WriteBlock(L"price", price);
    archive.WriteFloat(L"upgradeTime", upgradeTime);
    switch (pathType)
    {
        case PlanetUpgradePathType::Home:
            archive.WriteBool(L"isHomePlanet", isHomePlanet);
            archive.WriteFloat(L"homePlanetTaxRateBonus", taxRateBonus);
            archive.WriteFloat(L"homePlanetMetalIncomeBonus", homePlanetMetalIncomeBonus);
            archive.WriteFloat(L"homePlanetCrystalIncomeBonus", homePlanetCrystalIncomeBonus);
            break;
        case PlanetUpgradePathType::Population:
            archive.WriteFloat(L"maxPopulation", maxPopulation);
            archive.WriteFloat(L"populationGrowthRate", populationGrowthRate);
            archive.WriteFloat(L"developmentTaxPenalty", taxRateBonus);
            break;
        case PlanetUpgradePathType::CivilianModules:
            archive.WriteFloat(L"maxModuleSlotCount:Civilian",
                               maxModuleSlotCount[PlanetUpgradeModuleSlotType::Civilian]);
            archive.WriteInt(L"maxModuleConstructorCount", maxModuleConstructorCount);
            break;
        case PlanetUpgradePathType::TacticalModules:
            archive.WriteFloat(L"maxModuleSlotCount:Tactical",
                               maxModuleSlotCount[PlanetUpgradeModuleSlotType::Tactical]);
            archive.WriteInt(L"maxModuleConstructorCount", maxModuleConstructorCount);
            break;
        case PlanetUpgradePathType::Infrastructure:
            archive.WriteFloat(L"maxHealth", maxHealth);
            break;
        default:
            break;
    }
}

bool PlanetUpgradePathStageDef::IsHomePlanet() const
{
    // This getter and the ones below assert that the stage belongs to a path whose load fills the
    // field; on another path the field would still hold its initial value.
    ASSERT_TEXT(pathType == PlanetUpgradePathType::Home, L"pathType == PlanetUpgradePathType::Home");
    return isHomePlanet;
}

float PlanetUpgradePathStageDef::GetMaxPopulation() const
{
    ASSERT_TEXT(pathType == PlanetUpgradePathType::Population, L"pathType == PlanetUpgradePathType::Population");
    return maxPopulation;
}

float PlanetUpgradePathStageDef::GetPopulationGrowthRate() const
{
    ASSERT_TEXT(pathType == PlanetUpgradePathType::Population, L"pathType == PlanetUpgradePathType::Population");
    return populationGrowthRate;
}

float PlanetUpgradePathStageDef::GetMaxHealth() const
{
    ASSERT_TEXT(pathType == PlanetUpgradePathType::Infrastructure,
                L"pathType == PlanetUpgradePathType::Infrastructure");
    return maxHealth;
}

int PlanetUpgradePathStageDef::GetMaxModuleConstructorCount() const
{
    ASSERT_TEXT((pathType == PlanetUpgradePathType::CivilianModules) ||
                    (pathType == PlanetUpgradePathType::TacticalModules),
                L"(pathType == PlanetUpgradePathType::CivilianModules) || (pathType == "
                L"PlanetUpgradePathType::TacticalModules)");
    return maxModuleConstructorCount;
}

float PlanetUpgradePathStageDef::GetMaxModuleSlotCount(PlanetUpgradeModuleSlotType::Enum slotType) const
{
    // Tested first because both GetPathType and the array index below need a valid slot type.
    if (slotType < 0 || slotType >= PlanetUpgradeModuleSlotType::Count)
    {
        ASSERT(false);
        return 0.0f;
    }
    ASSERT_TEXT(pathType == PlanetUpgradeModuleSlotType::GetPathType(slotType),
                L"pathType == PlanetUpgradeModuleSlotType::GetPathType(slotType)");
    return maxModuleSlotCount[slotType];
}

float PlanetUpgradePathStageDef::GetIncomeBonus(ResourceType::Enum resource) const
{
    switch (resource)
    {
        case ResourceType::Credits:
            ASSERT_TEXT(
                (pathType == PlanetUpgradePathType::Home) || (pathType == PlanetUpgradePathType::Population),
                L"(pathType == PlanetUpgradePathType::Home) || (pathType == PlanetUpgradePathType::Population)");
            return taxRateBonus;
        // Load fills the metal and crystal bonuses for Home stages only, so these are meant to be
        // asked of a Home stage, as PlanetUpgrade::GetIncomeBonus does.
        case ResourceType::Metal:
            return homePlanetMetalIncomeBonus;
        case ResourceType::Crystal:
            return homePlanetCrystalIncomeBonus;
        default:
            ASSERT(false);
            return 0.0f;
    }
}

// --- PlanetUpgradePathDef ---

void PlanetUpgradePathDef::Load(Archive& archive)
{
    // Stages beyond the capacity are dropped; the reader keeps the values after them in step.
    stages.Clear();
    const int count = ArchiveArray::ReadCount(archive, L"stageCount");
    if (count > MAX_STAGES)
    {
        ArchiveArray::ReportExceeded(L"stageCount", count, MAX_STAGES);
    }
    for (int i = 0; i < count && !archive.HasFailed(); ++i)
    {
        // A fresh stage for each block, so that nothing carries over from the one before. Its type
        // is set ahead of the read because the stage's Load chooses its fields by it.
        PlanetUpgradePathStageDef stage;
        stage.pathType = pathType;
        archive.ReadBlock(L"stage", stage);
        if (i < MAX_STAGES)
        {
            stages.PushBack(stage);
        }
    }
}

void PlanetUpgradePathDef::Save(Archive& archive) const
{
    archive.WriteInt(L"stageCount", stages.Size());
    for (int i = 0; i < stages.Size(); ++i)
    {
        archive.WriteBlock(L"stage", stages[i]);
    }
}

// --- PlanetUpgradeDef ---

PlanetUpgradeDef::PlanetUpgradeDef()
{
    // Gives each path its index as its type. This has to happen before loading: the archive tells
    // the paths apart only by key, and each path hands its type on to its stages.
    for (int i = 0; i < PlanetUpgradePathType::Count; ++i)
    {
        paths[i].pathType = static_cast<PlanetUpgradePathType::Enum>(i);
    }
}

namespace
{
// Builds keys such as path:Home. Definitions and the saved state of a planet both use them, so a
// change here affects both formats.
void FormatPathKey(wchar_t (&key)[64], int pathType)
{
    String::Format(StringBuffer(key, 64), L"path:%s", PATH_NAMES[pathType]);
}
} // namespace

void PlanetUpgradeDef::Load(Archive& archive)
{
    for (int i = 0; i < PlanetUpgradePathType::Count; ++i)
    {
        wchar_t key[64];
        FormatPathKey(key, i);
        archive.ReadBlock(key, paths[i]);
    }
}

void PlanetUpgradeDef::Save(Archive& archive) const
{
    for (int i = 0; i < PlanetUpgradePathType::Count; ++i)
    {
        wchar_t key[64];
        FormatPathKey(key, i);
        archive.WriteBlock(key, paths[i]);
    }
}

// --- PlanetUpgradePath ---

PlanetUpgradePath::PlanetUpgradePath()
{
    // -1 marks a player who has never reached a level on this path, which is different from having
    // reached level 0.
    for (int i = 0; i < PerNormalPlayerArray<int>::NORMAL_PLAYER_COUNT; ++i)
    {
        m_HighestLevelReachedPerPlayer[i] = -1;
    }
}

// Stores both pointers without taking ownership, so the planet and the definition must outlive the
// path. Load relies on this call: with no definition the highest level is 0, and a saved stage 3
// would be cut to 0.
void PlanetUpgradePath::Bind(Entity* pPlanet, const PlanetUpgradePathDef* pDef)
{
    m_pPlanet = pPlanet;
    m_pDef = pDef;
}

void PlanetUpgradePath::Load(Archive& archive)
{
    archive.ReadInt(L"currentStage", m_CurrentStage);
    archive.ReadInt(L"queuedStageCount", m_QueuedStageCount);
    archive.ReadFloat(L"prevQueuedPerc", m_PrevQueuedPerc);
    archive.ReadFloat(L"nextQueuedPerc", m_NextQueuedPerc);
    archive.ReadFloat(L"prevQueuedTime", m_PrevQueuedTime);
    archive.ReadFloat(L"nextQueuedTime", m_NextQueuedTime);
    ArchiveArray::Read(archive, L"queuedTimesCount", L"queuedTime", m_QueuedTime);
    archive.ReadBlock(L"highestLevelReachedPerPlayer", m_HighestLevelReachedPerPlayer);
    // A damaged save may hold any stage; keep the path inside its definition.
    const int maxLevel = GetMaxLevel();
    // With five stages the highest level is 4, so a saved stage of 9 becomes 4 and one of -2
    // becomes 0.
    if (m_CurrentStage < 0 || m_CurrentStage > maxLevel)
    {
        m_CurrentStage = m_CurrentStage < 0 ? 0 : maxLevel;
    }
    // Comes after the stage is clamped, so that the room left cannot be negative. With highest
    // level 4 and stage 3, a saved queue of 3 shrinks to 1.
    if (m_QueuedStageCount < 0 || m_QueuedStageCount > maxLevel - m_CurrentStage)
    {
        m_QueuedStageCount = m_QueuedStageCount < 0 ? 0 : maxLevel - m_CurrentStage;
    }
}

void PlanetUpgradePath::Save(Archive& archive) const
{
    archive.WriteInt(L"currentStage", m_CurrentStage);
    archive.WriteInt(L"queuedStageCount", m_QueuedStageCount);
    archive.WriteFloat(L"prevQueuedPerc", m_PrevQueuedPerc);
    archive.WriteFloat(L"nextQueuedPerc", m_NextQueuedPerc);
    archive.WriteFloat(L"prevQueuedTime", m_PrevQueuedTime);
    archive.WriteFloat(L"nextQueuedTime", m_NextQueuedTime);
    ArchiveArray::Write(archive, L"queuedTimesCount", L"queuedTime", m_QueuedTime);
    archive.WriteBlock(L"highestLevelReachedPerPlayer", m_HighestLevelReachedPerPlayer);
}

// Adds up the same state that Save writes; the pending queue count is in neither. A new field of
// the simulation's state belongs in Load, Save and here alike.
uint32_t PlanetUpgradePath::GetCheckSum() const
{
    CheckSum sum = CheckSum(m_CurrentStage) + CheckSum(m_QueuedStageCount) + CheckSum::FromFloat(m_PrevQueuedPerc) +
                   CheckSum::FromFloat(m_NextQueuedPerc) + CheckSum::FromFloat(m_PrevQueuedTime) +
                   CheckSum::FromFloat(m_NextQueuedTime);
    for (int i = 0; i < PlanetUpgradePathDef::MAX_STAGES; ++i)
    {
        sum += CheckSum::FromFloat(m_QueuedTime[i]);
    }
    for (int i = 0; i < PerNormalPlayerArray<int>::NORMAL_PLAYER_COUNT; ++i)
    {
        sum += CheckSum(m_HighestLevelReachedPerPlayer[i]);
    }
    return sum.GetBits();
}

PlanetUpgradePathType::Enum PlanetUpgradePath::GetPathType() const
{
    return m_pDef != nullptr ? m_pDef->pathType : PlanetUpgradePathType::Invalid;
}

int PlanetUpgradePath::GetMaxLevel() const
{
    // A path without stages has nothing to reach: it stays at its first stage.
    return m_pDef != nullptr && m_pDef->stages.Size() > 0 ? m_pDef->stages.Size() - 1 : 0;
}

// An index outside the normal players gives -1, the same answer as for a player who never reached
// a level.
int PlanetUpgradePath::GetHighestLevelReached(int playerIndex) const
{
    return playerIndex >= 0 && playerIndex < PerNormalPlayerArray<int>::NORMAL_PLAYER_COUNT
               ? m_HighestLevelReachedPerPlayer[playerIndex]
               : -1;
}

// The simulation's own count is passed through the pending one, so the answer can depend on the
// context. Code that changes the queue or picks the path to build passes Simulation.
int PlanetUpgradePath::GetQueuedStageCount(UISimulationContext context) const
{
    return m_PendingQueuedStageCount.Get(m_QueuedStageCount, context);
}

bool PlanetUpgradePath::CanCancelQueue(bool, UISimulationContext context) const
{
    return GetQueuedStageCount(context) > 0;
}

// The stage that the next purchase would buy: at stage 1 with one queued it is 3. It stops at the
// highest level, so a full queue has to be ruled out by GetCanQueueNextStageStatus and not by this
// index.
int PlanetUpgradePath::GetNextStageIndex(UISimulationContext context) const
{
    const int next = m_CurrentStage + GetQueuedStageCount(context) + 1;
    const int maxLevel = GetMaxLevel();
    return next < maxLevel ? next : maxLevel;
}

const PlanetUpgradePathStageDef* PlanetUpgradePath::GetStageDef(int stage) const
{
    // A planet kind may leave a path without stages: it gives nothing and costs nothing.
    if (m_pDef == nullptr || m_pDef->stages.Size() == 0)
    {
        return nullptr;
    }
    // A stage out of range is clamped, not refused: in a path of five stages both 4 and 7 give the
    // last definition.
    const int clamped = stage < 0 ? 0 : (stage > GetMaxLevel() ? GetMaxLevel() : stage);
    return &m_pDef->stages[clamped];
}

// Works out the price from the modifiers in force at the time of the call, so the same stage can
// cost differently later. A missing stage or planet gives an empty price.
Price PlanetUpgradePath::GetStagePrice(int stage) const
{
    const PlanetUpgradePathStageDef* pStage = GetStageDef(stage);
    if (pStage == nullptr || m_pPlanet == nullptr)
    {
        return Price();
    }
    float factor = 1.0f;
    if (IPlayer* pOwner = PlanetContext::GetOwnerPlayer(*m_pPlanet))
    {
        const float r =
            pOwner->GetPlanetUpgradeAdjustment(GetPathType(), ResearchFloatModifierType::PlanetUpgradeCostAdjustment);
        const float b =
            PlanetContext::GetPlanetBonusFloatSum(*m_pPlanet, PlanetBonusFloatType::PlanetUpgradeBuildCostPerc);
        // The modifiers are summed, not multiplied, with research counted as a reduction. Research
        // 0.2, a planet bonus of -0.1 and a buff total of 0.05 give 1 - 0.2 - 0.1 + 0.05 = 0.75,
        // so 400 credits become 300.
        factor = 1.0f - r + b;
    }
    factor += PlanetContext::GetBuffFloatModifierTotal(*m_pPlanet, L"PlanetUpgradeCost");
    // Reductions of more than 100% stop at free instead of turning negative. A NaN fails the
    // comparison and becomes 0 too, while an infinite factor is left for SanitiseAmount to catch.
    factor = factor > 0.0f ? factor : 0.0f;
    const Price& price = pStage->price;
    return Price(SanitiseAmount(price.credits * factor), SanitiseAmount(price.metal * factor),
                 SanitiseAmount(price.crystal * factor));
}

Price PlanetUpgradePath::GetNextStagePrice(UISimulationContext context) const
{
    return GetStagePrice(GetNextStageIndex(context));
}

// The price of the stage that CancelQueue takes back: at stage 1 with two queued, that of stage 3.
// With nothing queued it is the price of the current stage.
Price PlanetUpgradePath::GetLastQueuedStagePrice(UISimulationContext context) const
{
    return GetStagePrice(m_CurrentStage + GetQueuedStageCount(context));
}

float PlanetUpgradePath::GetStageUpgradeTime(int stage) const
{
    const PlanetUpgradePathStageDef* pStage = GetStageDef(stage);
    if (pStage == nullptr || m_pPlanet == nullptr)
    {
        return 0.0f;
    }
    float time = pStage->upgradeTime;
    // These modifiers are build rates, so they divide the time: a combined multiplier of 2 turns
    // 60 into 30. A planet without an owner keeps the time from the definition.
    if (IPlayer* pOwner = PlanetContext::GetOwnerPlayer(*m_pPlanet))
    {
        time /= ModifierToMultiplier(pOwner->GetPlanetUpgradeAdjustment(
            GetPathType(), ResearchFloatModifierType::PlanetUpgradeBuildRateAdjustment));
        time /= PlanetContext::GetPlanetBonusMultiplier(*m_pPlanet, PlanetBonusFloatType::PlanetUpgradeBuildRatePerc);
    }
    return time;
}

// Looks past the queue as the UI context sees it. Update does not use this; it times stage
// m_CurrentStage + 1, the one being built.
float PlanetUpgradePath::GetNextStageUpgradeTime() const
{
    return GetStageUpgradeTime(GetNextStageIndex(UISimulationContext::UI));
}

// Reports the first obstacle found, in the order ownership, highest level, full queue, price. The
// two level cases raise their own events when messages are wanted; for the price the flag is
// passed on to the purchase check.
PlanetUpgradePathCanQueueNextStageStatus::Enum
PlanetUpgradePath::GetCanQueueNextStageStatus(bool postMessages, UISimulationContext context) const
{
    using Status = PlanetUpgradePathCanQueueNextStageStatus::Enum;
    IPlayer* pOwner = m_pPlanet != nullptr ? PlanetContext::GetOwnerPlayer(*m_pPlanet) : nullptr;
    if (pOwner == nullptr)
    {
        return PlanetUpgradePathCanQueueNextStageStatus::NOTOWNEDBYPLAYER;
    }
    const int ownerIndex = pOwner->GetIndex();
    // Must come before the queue test, which would also hold here with an empty queue and give the
    // wrong reason. With highest level 4, stage 4 is reported as upgraded, but stage 3 with one
    // queued as queued. A path without stages has highest level 0, so nothing can be queued on it.
    if (m_CurrentStage >= GetMaxLevel())
    {
        if (postMessages)
        {
            PlanetContext::RaiseGameEvent(*m_pPlanet, ownerIndex, GameEventType::PlanetUpgradeAlreadyMaxLevel,
                                          L"IDS_GAMEMESSAGE_PLANETUPGRADEALREADYMAXLEVEL");
        }
        return PlanetUpgradePathCanQueueNextStageStatus::LASTSTAGEUPGRADED;
    }
    if (m_CurrentStage + GetQueuedStageCount(context) >= GetMaxLevel())
    {
        if (postMessages)
        {
            PlanetContext::RaiseGameEvent(*m_pPlanet, ownerIndex, GameEventType::PlanetUpgradeMaxLevelQueued,
                                          L"IDS_GAMEMESSAGE_PLANETUPGRADEMAXLEVELQUEUED");
        }
        return PlanetUpgradePathCanQueueNextStageStatus::LASTSTAGEQUEUED;
    }
    const Price price = GetNextStagePrice(context);
    if (pOwner->CanMakePurchase(price, postMessages, context))
    {
        return PlanetUpgradePathCanQueueNextStageStatus::CANQUEUE;
    }
    // The purchase was refused, so the resources are compared one at a time to name the reason.
    // Crystal is what remains when credits and metal both suffice.
    if (pOwner->GetResourceAmount(ResourceType::Credits, context) < price.credits)
    {
        return PlanetUpgradePathCanQueueNextStageStatus::NOTENOUGHCREDITS;
    }
    if (pOwner->GetResourceAmount(ResourceType::Metal, context) < price.metal)
    {
        return PlanetUpgradePathCanQueueNextStageStatus::NOTENOUGHMETAL;
    }
    return static_cast<Status>(PlanetUpgradePathCanQueueNextStageStatus::NOTENOUGHCRYSTAL);
}

bool PlanetUpgradePath::QueueNextStage()
{
    // The lines below use the planet and its owner without testing them, so this check has to stay
    // in front.
    if (!CanQueueNextStage(false, UISimulationContext::Simulation))
    {
        ASSERT_TEXT(false, L"CanQueueNextStage(false, UISimulationContext::Simulation)");
        return false;
    }
    IPlayer* pOwner = PlanetContext::GetOwnerPlayer(*m_pPlanet);
    // Charged before the count rises, because the price is that of stage m_CurrentStage + count +
    // 1; raising the count first would charge for the stage after it. A failed purchase leaves the
    // queue as it was.
    if (!pOwner->MakePurchase(GetNextStagePrice(UISimulationContext::Simulation),
                              ResourceChangeContext::LostToPlanetUpgradePurchase))
    {
        return false;
    }
    ++m_QueuedStageCount;
    // The clock starts with the first queued stage. Resetting it for a later one would throw away
    // the progress of the stage being built.
    if (m_QueuedStageCount == 1)
    {
        ResetProgress();
    }
    // A queued stage is filed under the stage it starts from: at stage 2 the first goes into slot
    // 2 and the second into slot 3. Written after ResetProgress, which clears the slots.
    m_QueuedTime[m_CurrentStage + m_QueuedStageCount - 1] = PlanetContext::GetNow();
    return true;
}

// Takes back the last queued stage, one per call, and refunds the given player. That need not be
// the current owner: ResetForNewOwner passes the previous one.
bool PlanetUpgradePath::CancelQueue(int playerIndex)
{
    if (!CanCancelQueue(false, UISimulationContext::Simulation))
    {
        ASSERT_TEXT(false, L"CanCancelQueue(false, UISimulationContext::Simulation)");
        return false;
    }
    // Read before the count drops, since the count decides which stage is the last one.
    const Price price = GetLastQueuedStagePrice(UISimulationContext::Simulation);
    float progress = 0.0f;
    // With a single stage queued, the cancelled stage is also the one being built, so its progress
    // goes into the refund and is read before the reset wipes it. With more queued, the last one
    // has not begun and is refunded at progress 0.
    if (m_QueuedStageCount == 1)
    {
        progress = GetQueuedProgress(UISimulationContext::Simulation);
        ResetProgress();
    }
    if (IPlayer* pPlayer = m_pPlanet != nullptr ? PlanetContext::GetPlayer(*m_pPlanet, playerIndex) : nullptr)
    {
        pPlayer->RefundPrice(m_pPlanet, price, progress);
    }
    // The count drops even when no player was found to refund, so the loop in ResetForNewOwner
    // still comes to an end.
    --m_QueuedStageCount;
    return true;
}

// Raises the level without charging and without touching the queue; steps beyond the highest level
// are ignored.
void PlanetUpgradePath::AdvanceStages(int count)
{
    for (int i = 0; i < count; ++i)
    {
        if (m_CurrentStage >= GetMaxLevel())
        {
            continue;
        }
        ++m_CurrentStage;
        const int ownerIndex = m_pPlanet != nullptr ? PlanetContext::GetOwnerIndex(*m_pPlanet) : -1;
        if (ownerIndex >= 0 && ownerIndex < PerNormalPlayerArray<int>::NORMAL_PLAYER_COUNT)
        {
            int& highest = m_HighestLevelReachedPerPlayer[ownerIndex];
            // In this method the record only rises. It is kept per player and outlasts the loss of
            // the planet, and ResetForNewOwner restores the artifact level from it.
            highest = highest > m_CurrentStage ? highest : m_CurrentStage;
            ApplyHomePlanetRule(ownerIndex);
        }
    }
}

// Builds the first queued stage and finishes at most one stage per call. PlanetUpgrade::Update
// calls it for just the path whose turn it is.
void PlanetUpgradePath::Update(float elapsed)
{
    if (m_QueuedStageCount <= 0)
    {
        return;
    }
    const float time = GetStageUpgradeTime(m_CurrentStage + 1);
    ASSERT_TEXT(time > 0.f, L"upgradeTime > 0.f");
    // A stage without a time (bad data) completes at once rather than dividing by zero.
    float rate = time > 0.0f ? elapsed / time : 1.0f;
    if (PlanetContext::IsDeveloperToggleOn(L"Instant Build Times"))
    {
        rate = 1.0f;
    }
    // The last two progress values are kept with their times, so that GetQueuedProgress can give
    // smooth values between updates.
    m_PrevQueuedPerc = m_NextQueuedPerc;
    m_PrevQueuedTime = m_NextQueuedTime;
    m_NextQueuedPerc += rate;
    m_NextQueuedTime = PlanetContext::GetNow();
    // With a stage time of 10 and updates of 4, progress runs 0.4, 0.8, 1.2 and completes on the
    // third update. The 0.2 left over is not carried into the next stage.
    if (m_NextQueuedPerc < 1.0f)
    {
        return;
    }
    // The level goes up and the queue down by one, so their sum, the last stage bought, stays the
    // same. The artifact branch below needs the new level already in place.
    AdvanceStages(1);
    --m_QueuedStageCount;
    ResetProgress();
    const int ownerIndex = PlanetContext::GetOwnerIndex(*m_pPlanet);
    const PlanetUpgradePathType::Enum type = GetPathType();
    // Guards the table index, because a path without a definition has the type Invalid.
    if (type >= 0 && type < PlanetUpgradePathType::Count)
    {
        PlanetContext::AddToMiscStat(*m_pPlanet, ownerIndex, UPGRADES_DONE_MISC_STAT[type], 1.0f);
    }
    if (type == PlanetUpgradePathType::ArtifactLevel)
    {
        IPlanet* pPlanet = m_pPlanet->GetIPlanetPtr();
        // Two separate statements, so that both searches run. Joining the calls with || would skip
        // the bonus whenever an artifact was found.
        const bool hasFoundArtifact = pPlanet != nullptr && pPlanet->artifacts.TryDiscover(ownerIndex, false);
        const bool hasFoundBonus = pPlanet != nullptr && pPlanet->bonuses.OnArtifactLevelReached(m_CurrentStage);
        const bool hasFoundSomething = hasFoundArtifact || hasFoundBonus;
        if (!hasFoundSomething)
        {
            PlanetContext::RaiseFocusedGameEvent(*m_pPlanet, ownerIndex, GameEventType::NothingDiscovered,
                                                 L"IDS_GAMEMESSAGE_NOTHINGDISCOVERED");
        }
    }
    else
    {
        PlanetContext::RaiseFocusedGameEvent(*m_pPlanet, ownerIndex, GameEventType::PlanetUpgradeComplete,
                                             L"IDS_GAMEMESSAGE_PLANETUPGRADECOMPLETE");
    }
}

// Expects the planet to have its new owner already, which it reads from the planet. The previous
// owner comes as the parameter; with -1 the queue is dropped without a refund.
void PlanetUpgradePath::ResetForNewOwner(int previousOwnerIndex)
{
    if (previousOwnerIndex != -1)
    {
        // Refunds come before the stage is cleared, because the price depends on it. At stage 2
        // with one queued, stage 3 is refunded; after clearing it would be stage 1.
        while (GetQueuedStageCount(UISimulationContext::Simulation) > 0)
        {
            CancelQueue(previousOwnerIndex);
        }
    }
    m_CurrentStage = 0;
    const int newOwnerIndex = m_pPlanet != nullptr ? PlanetContext::GetOwnerIndex(*m_pPlanet) : -1;
    if (newOwnerIndex >= 0 && newOwnerIndex < PerNormalPlayerArray<int>::NORMAL_PLAYER_COUNT)
    {
        int& highest = m_HighestLevelReachedPerPlayer[newOwnerIndex];
        highest = highest > 0 ? highest : 0;
        // Artifact levels are remembered for each player: one who had reached level 3 and takes
        // the planet back starts at 3 again. The other paths start at 0 whoever the owner is.
        if (GetPathType() == PlanetUpgradePathType::ArtifactLevel)
        {
            m_CurrentStage = highest;
        }
    }
    m_QueuedStageCount = 0;
    ResetProgress();
    // On the Home path the stage is 0 by now, so the rule takes the home planet away from the
    // previous owner if it was this one.
    ApplyHomePlanetRule(previousOwnerIndex);
}

// Interpolates between the last two updates: 0.4 at time 10 and 0.5 at time 12 give 0.45 at time
// 11. Past the later time it holds the newer value and does not run ahead.
float PlanetUpgradePath::GetQueuedProgress(UISimulationContext context) const
{
    const float span = m_NextQueuedTime - m_PrevQueuedTime;
    // Right after ResetProgress both times are equal. This test then gives 0 and avoids a division
    // by zero.
    if (GetQueuedStageCount(context) == 0 || span <= 0.0f)
    {
        return 0.0f;
    }
    float t = (PlanetContext::GetNow() - m_PrevQueuedTime) / span;
    t = t < 1.0f ? t : 1.0f;
    return m_PrevQueuedPerc + (m_NextQueuedPerc - m_PrevQueuedPerc) * t;
}

float PlanetUpgradePath::GetQueuedTimeOfCurrentStage() const
{
    ASSERT_TEXT(m_QueuedStageCount > 0, L"queuedStageCount > 0");
    // The stage being built is filed under the stage it starts from, as QueueNextStage does, hence
    // no + 1 here.
    return m_QueuedTime[m_CurrentStage];
}

// Level 2 of 4 gives 0.5, and -1, never reached, gives 0. A path whose highest level is 0 counts
// as complete, which also avoids a division by zero.
float PlanetUpgradePath::GetLevelFraction(int level) const
{
    const int maxLevel = GetMaxLevel();
    if (maxLevel == 0)
    {
        return 1.0f;
    }
    return level < 0 ? 0.0f : static_cast<float>(level) / static_cast<float>(maxLevel);
}

float PlanetUpgradePath::GetArtifactLevelFraction(int playerIndex) const
{
    ASSERT_TEXT(GetPathType() == PlanetUpgradePathType::ArtifactLevel,
                L"def->pathType == PlanetUpgradePathType::ArtifactLevel");
    const bool isOwner = m_pPlanet != nullptr && PlanetContext::GetOwnerIndex(*m_pPlanet) == playerIndex;
    // For the owner, queued stages count as reached: stage 1 with two queued and highest level 4
    // gives 0.75. Another player gets the level recorded from their own time as owner.
    const int level = isOwner ? m_CurrentStage + m_QueuedStageCount : GetHighestLevelReached(playerIndex);
    return GetLevelFraction(level);
}

// One stage further than GetArtifactLevelFraction for the owner, so stage 1 with two queued and
// highest level 4 gives 1. For other players both methods give the same value.
float PlanetUpgradePath::GetNextArtifactLevelFraction(int playerIndex) const
{
    ASSERT_TEXT(GetPathType() == PlanetUpgradePathType::ArtifactLevel,
                L"def->pathType == PlanetUpgradePathType::ArtifactLevel");
    const bool isOwner = m_pPlanet != nullptr && PlanetContext::GetOwnerIndex(*m_pPlanet) == playerIndex;
    const int level =
        isOwner ? GetNextStageIndex(UISimulationContext::Simulation) : GetHighestLevelReached(playerIndex);
    return GetLevelFraction(level);
}

void PlanetUpgradePath::ResetProgress()
{
    m_PrevQueuedPerc = 0.0f;
    m_NextQueuedPerc = 0.0f;
    // Equal times make the span 0, so the progress reads 0 until the next update.
    m_PrevQueuedTime = PlanetContext::GetNow();
    m_NextQueuedTime = m_PrevQueuedTime;
    // Clears the slots of stages still queued as well. After a completion those read 0, which puts
    // their path ahead of paths queued at a later time in PlanetUpgrade::Update.
    for (int i = 0; i < PlanetUpgradePathDef::MAX_STAGES; ++i)
    {
        m_QueuedTime[i] = 0.0f;
    }
}

// Keeps the player's home planet in step with the stage of the Home path. Stage 0 gives the title
// up, and a higher stage claims it and sends the player's other planets back to Home stage 0, so
// that one planet at a time holds it. On other paths it does nothing.
void PlanetUpgradePath::ApplyHomePlanetRule(int playerIndex)
{
    if (GetPathType() != PlanetUpgradePathType::Home || playerIndex == -1 || m_pPlanet == nullptr)
    {
        return;
    }
    IPlayer* pPlayer = PlanetContext::GetPlayer(*m_pPlanet, playerIndex);
    if (pPlayer == nullptr)
    {
        return;
    }
    if (m_CurrentStage == 0)
    {
        if (pPlayer->GetHomePlanet() == m_pPlanet)
        {
            pPlayer->SetHomePlanet(nullptr);
        }
        return;
    }
    // A rise from stage 1 to 2 ends here: the title is already held and the other planets need no
    // change.
    if (pPlayer->GetHomePlanet() == m_pPlanet)
    {
        return;
    }
    pPlayer->SetHomePlanet(m_pPlanet);
    const EntityList& planets = pPlayer->GetOwnedPlanets();
    for (auto it = planets.Begin(); it != planets.End(); ++it)
    {
        IPlanet* pOther = GetPlanetPart(*it);
        // This planet can be in the owned list too, and its own new stage must not be set back.
        if (*it != m_pPlanet && pOther != nullptr)
        {
            if (PlanetUpgradePath* pHome = pOther->GetPlanetUpgrade().GetPath(PlanetUpgradePathType::Home))
            {
                pHome->SetCurrentStageDirectly(0);
            }
        }
    }
}

// --- PlanetUpgrade ---

PlanetUpgrade::PlanetUpgrade(Entity* pPlanet, const PlanetUpgradeDef& def) : m_pPlanet(pPlanet), m_Def(def)
{
    // The paths point into the definition passed in, which must therefore outlive this object.
    for (int i = 0; i < PlanetUpgradePathType::Count; ++i)
    {
        m_Paths[i].Bind(pPlanet, &def.paths[i]);
    }
}

void PlanetUpgrade::Load(Archive& archive)
{
    for (int i = 0; i < PlanetUpgradePathType::Count; ++i)
    {
        wchar_t key[64];
        FormatPathKey(key, i);
        archive.ReadBlock(key, m_Paths[i]);
    }
}

void PlanetUpgrade::Save(Archive& archive) const
{
    for (int i = 0; i < PlanetUpgradePathType::Count; ++i)
    {
        wchar_t key[64];
        FormatPathKey(key, i);
        archive.WriteBlock(key, m_Paths[i]);
    }
}

uint32_t PlanetUpgrade::GetCheckSum() const
{
    uint32_t sum = 0;
    for (int i = 0; i < PlanetUpgradePathType::Count; ++i)
    {
        sum += m_Paths[i].GetCheckSum();
    }
    return sum;
}

PlanetUpgradePath* PlanetUpgrade::GetPath(PlanetUpgradePathType::Enum type)
{
    if (type < 0 || type >= PlanetUpgradePathType::Count)
    {
        ASSERT_TEXT(false, L"the upgrade path type is one of the six");
        return nullptr;
    }
    return &m_Paths[type];
}

const PlanetUpgradePath* PlanetUpgrade::GetPath(PlanetUpgradePathType::Enum type) const
{
    // The other overload changes nothing itself; the cast only lets both share one range check.
    return const_cast<PlanetUpgrade*>(this)->GetPath(type);
}

// Builds for one path per call, the one whose waiting stage was queued first. With Population
// queued at 50 and Home at 42, Home advances while Population keeps its progress and waits.
void PlanetUpgrade::Update(float elapsed)
{
    PlanetUpgradePath* pEarliest = nullptr;
    float earliestTime = 0.0f;
    for (int i = 0; i < PlanetUpgradePathType::Count; ++i)
    {
        PlanetUpgradePath& path = m_Paths[i];
        if (path.GetQueuedStageCount(UISimulationContext::Simulation) <= 0)
        {
            continue;
        }
        const float queuedTime = path.GetQueuedTimeOfCurrentStage();
        // The comparison is strict, so on equal times the path with the lower index keeps the
        // turn.
        if (pEarliest == nullptr || queuedTime < earliestTime)
        {
            pEarliest = &path;
            earliestTime = queuedTime;
        }
    }
    if (pEarliest != nullptr)
    {
        pEarliest->Update(elapsed);
    }
}

// To be called once the planet has its new owner, with the index of the previous one, or -1 if
// there was none.
void PlanetUpgrade::ResetAllPaths(int previousOwnerIndex)
{
    for (int i = 0; i < PlanetUpgradePathType::Count; ++i)
    {
        m_Paths[i].ResetForNewOwner(previousOwnerIndex);
    }
}

// The getter must fit the path type, since the stage getters assert on it, and the type indexes
// the array unchecked. A path without stages gives 0.
float PlanetUpgrade::GetCurrentStageValue(PlanetUpgradePathType::Enum type,
                                          float (PlanetUpgradePathStageDef::*getter)() const) const
{
    const PlanetUpgradePathStageDef* pStage = m_Paths[type].GetCurrentStageDef();
    return pStage != nullptr ? (pStage->*getter)() : 0.0f;
}

bool PlanetUpgrade::IsHomePlanet() const
{
    // Answers from the flag in the current stage's data, not from the player's GetHomePlanet,
    // which ApplyHomePlanetRule maintains.
    const PlanetUpgradePathStageDef* pStage = m_Paths[PlanetUpgradePathType::Home].GetCurrentStageDef();
    return pStage != nullptr && pStage->IsHomePlanet();
}

float PlanetUpgrade::GetMaxModuleSlotCount(PlanetUpgradeModuleSlotType::Enum slotType, bool includeQueued) const
{
    const PlanetUpgradePathType::Enum pathType = PlanetUpgradeModuleSlotType::GetPathType(slotType);
    if (pathType == PlanetUpgradePathType::Invalid)
    {
        return 0.0f;
    }
    const PlanetUpgradePath& path = m_Paths[pathType];
    // With includeQueued the stages already bought count as finished, so the result is the slot
    // count once the queue has run out.
    const PlanetUpgradePathStageDef* pStage = includeQueued ? path.GetLastQueuedStageDef() : path.GetCurrentStageDef();
    float count = pStage != nullptr ? pStage->GetMaxModuleSlotCount(slotType) : 0.0f;
    // Bonuses and research add slots on top, for an owned planet only: 12 from the stage, 2 from
    // bonuses and 3 from research give 17.
    if (PlanetContext::GetOwnerPlayer(*m_pPlanet) != nullptr)
    {
        const bool isCivilian = slotType == PlanetUpgradeModuleSlotType::Civilian;
        count +=
            PlanetContext::GetPlanetBonusFloatSum(*m_pPlanet, isCivilian ? PlanetBonusFloatType::AdditiveSlotsCivilian
                                                                         : PlanetBonusFloatType::AdditiveSlotsTactical);
        count += PlanetContext::GetOwnerResearchModifier(
            *m_pPlanet, isCivilian ? ResearchFloatModifierType::PlanetSlotsCivilianIncrease
                                   : ResearchFloatModifierType::PlanetSlotsTacticalIncrease);
    }
    return count;
}

// Fills in, by position, the stage's maximum population, that maximum after modifiers, the stage's
// growth rate and that rate after modifiers. Callers depend on this order.
void PlanetUpgrade::GetPopulationValues(float (&values)[4]) const
{
    values[0] = GetCurrentStageValue(PlanetUpgradePathType::Population, &PlanetUpgradePathStageDef::GetMaxPopulation);
    values[1] = GetMaxPopulation(values[0]);
    values[2] =
        GetCurrentStageValue(PlanetUpgradePathType::Population, &PlanetUpgradePathStageDef::GetPopulationGrowthRate);
    float growth = values[2] * ModifierToMultiplier(
                                   PlanetContext::GetBuffFloatModifierTotal(*m_pPlanet, L"PlanetPopulationGrowthRate"));
    // Research needs an owner, while buffs and planet bonuses count for an unowned planet as well.
    if (PlanetContext::GetOwnerPlayer(*m_pPlanet) != nullptr)
    {
        growth *= ModifierToMultiplier(PlanetContext::GetOwnerResearchModifier(
            *m_pPlanet, ResearchFloatModifierType::PopulationGrowthRateAdjustment));
    }
    growth *= PlanetContext::GetPlanetBonusMultiplier(*m_pPlanet, PlanetBonusFloatType::PopulationGrowthPerc);
    values[3] = growth;
}

float PlanetUpgrade::GetMaxPopulation(float base) const
{
    float r = 1.0f;
    if (const IPlayer* pOwner = PlanetContext::GetOwnerPlayer(*m_pPlanet))
    {
        const IPlanet* pPlanet = m_pPlanet->GetIPlanetPtr();
        const ResearchPlanetType::Enum type =
            pPlanet != nullptr ? pPlanet->GetDefinition().planetTypeForResearch : ResearchPlanetType::Invalid;
        r = ModifierToMultiplier(pOwner->GetPlanetPopulationCapAdjustment(type));
    }
    float m = 1.0f + PlanetContext::GetBuffFloatModifierTotal(*m_pPlanet, L"PlanetMaxPopulation");
    // A buff total of -1 or lower brings the maximum to 0 and not below.
    m = m > 0.0f ? m : 0.0f;
    // Research scales the stage's figure alone, while buffs scale the flat bonus too: base 100,
    // research 1.2, bonus 10 and a buff factor of 0.5 give (120 + 10) * 0.5 = 65.
    const float result =
        (base * r + PlanetContext::GetPlanetBonusFloatSum(*m_pPlanet, PlanetBonusFloatType::AdditivePopulation)) * m;
    return result > 0.0f ? result : 0.0f;
}

float PlanetUpgrade::GetBaseMaxHealth() const
{
    return GetCurrentStageValue(PlanetUpgradePathType::Infrastructure, &PlanetUpgradePathStageDef::GetMaxHealth);
}

// Adds the constructors of both module paths, then the bonus of an owned planet: 1 and 2 from the
// stages and 1 from bonuses give 4.
int PlanetUpgrade::GetMaxModuleConstructorCount() const
{
    int count = 0;
    for (PlanetUpgradePathType::Enum type :
         {PlanetUpgradePathType::TacticalModules, PlanetUpgradePathType::CivilianModules})
    {
        const PlanetUpgradePathStageDef* pStage = m_Paths[type].GetCurrentStageDef();
        count += pStage != nullptr ? pStage->GetMaxModuleConstructorCount() : 0;
    }
    if (PlanetContext::GetOwnerPlayer(*m_pPlanet) != nullptr)
    {
        count += PlanetContext::GetPlanetBonusIntSum(*m_pPlanet, PlanetBonusIntType::ModuleConstructors);
    }
    return count;
}

float PlanetUpgrade::GetIncomeBonus(ResourceType::Enum resource) const
{
    const PlanetUpgradePathStageDef* pHome = m_Paths[PlanetUpgradePathType::Home].GetCurrentStageDef();
    switch (resource)
    {
        case ResourceType::Credits:
        {
            const PlanetUpgradePathStageDef* pPopulation =
                m_Paths[PlanetUpgradePathType::Population].GetCurrentStageDef();
            // Home and Population stages each carry a credit bonus and the two add up: 0.25 and
            // -0.1 give 0.15.
            return (pHome != nullptr ? pHome->GetIncomeBonus(resource) : 0.0f) +
                   (pPopulation != nullptr ? pPopulation->GetIncomeBonus(resource) : 0.0f);
        }
        // Metal and crystal bonuses come from the Home path alone.
        case ResourceType::Metal:
        case ResourceType::Crystal:
            return pHome != nullptr ? pHome->GetIncomeBonus(resource) : 0.0f;
        default:
            ASSERT(false);
            return 0.0f;
    }
}

} // namespace Yarv

/*
 * Runs one upgrade ladder of a star base. A stage definition gives the price, time, research and
 * figures of a step; the upgrade holds the stage reached, the number of paid stages queued behind
 * it and the progress of the first of them. QueueNextStage checks the status, charges the owner
 * and lengthens the queue. Update moves the progress on and, once it reaches 1, has CompleteStage
 * raise the stage and refit the star base's hull, shields, antimatter, trade and culture.
 * CancelQueue gives back the last queued stage. The owner is found through m_pStarBase, so an
 * upgrade without a star base can buy nothing.
 */
#include "Kt/Entity/Interfaces/IStarBaseUpgrade.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveArray.h"
#include "Engine/Archive/ArchiveEnum.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Report.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IAntiMatterPool.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IStarBase.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Entity/Support/PlanetContext.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSetup.h"
#include "Kt/Player/PlayerSystem.h"

#include <cmath>

namespace Yarv
{

namespace
{

// Indexed directly by the status value, so the rows must stand in the order of the enum. The array
// has Count elements: a status added to the enum without a row here would leave a null pointer at
// the end.
const wchar_t* const STAR_BASE_UPGRADE_STATUS_STRING_IDS[StarBaseUpgradeCanQueueNextStageStatus::Count] = {
    L"IDS_ISTARBASEUPGRADECANQUEUENEXTSTAGESTATUS_CANQUEUE",
    L"IDS_ISTARBASEUPGRADECANQUEUENEXTSTAGESTATUS_NOTENOUGHCREDITS",
    L"IDS_ISTARBASEUPGRADECANQUEUENEXTSTAGESTATUS_NOTENOUGHMETAL",
    L"IDS_ISTARBASEUPGRADECANQUEUENEXTSTAGESTATUS_NOTENOUGHCRYSTAL",
    L"IDS_ISTARBASEUPGRADECANQUEUENEXTSTAGESTATUS_NOTENOUGHUPGRADEPOINTS",
    L"IDS_ISTARBASEUPGRADECANQUEUENEXTSTAGESTATUS_LASTSTAGEUPGRADED",
    L"IDS_ISTARBASEUPGRADECANQUEUENEXTSTAGESTATUS_LASTSTAGEQUEUED",
    L"IDS_ISTARBASEUPGRADECANQUEUENEXTSTAGESTATUS_RESEARCHNEEDED",
};

// The owner's misc statistic of star base upgrade stages completed.
constexpr int STAR_BASE_UPGRADES_DONE_MISC_STAT = 40;

void ReadStarBaseUpgradeText(Archive& archive, const wchar_t* label, std::wstring& text)
{
    // Zeroed before the read, so the text is terminated even if nothing is written into it. The
    // assignment below then replaces whatever the string held before.
    wchar_t buffer[StarBaseUpgradeStageDef::STRING_SIZE] = {};
    archive.ReadString(label, buffer, StarBaseUpgradeStageDef::STRING_SIZE);
    text = buffer;
}

void WriteStarBaseUpgradeText(Archive& archive, const wchar_t* label, const std::wstring& text)
{
    archive.WriteString(label, text.c_str(), StarBaseUpgradeStageDef::STRING_SIZE);
}

// One "upgradeProperty" block of a stage.
class StarBaseUpgradePropertyEntry : public Archivable
{
public:
    void Load(Archive& archive) override
    {
        ArchiveEnum::Read(archive, L"propertyType", type, StarBaseUpgradePropertyType::Count,
                          &StarBaseUpgradePropertyType::ToString);
        archive.ReadFloat(L"value", value);
    }
    void Save(Archive& archive) const override
    {
        ArchiveEnum::Write(archive, L"propertyType", type, &StarBaseUpgradePropertyType::ToString);
        archive.WriteFloat(L"value", value);
    }

    StarBaseUpgradePropertyType::Enum type = StarBaseUpgradePropertyType::Invalid;
    float value = 0.0f;
};

// A figure from data or a save may be anything; only a finite amount of 0 or more is charged.
float SanitiseStarBaseUpgradeAmount(float amount)
{
    // The comparison alone already turns NaN and negative amounts into 0; isfinite is there for
    // positive infinity, which would pass it.
    return std::isfinite(amount) && amount > 0.0f ? amount : 0.0f;
}

} // namespace

const wchar_t* StarBaseUpgradeCanQueueNextStageStatus::GetStringID(Enum value)
{
    // A value outside the table gives null rather than a string, so callers must be ready for
    // that.
    return value >= 0 && value < Count ? STAR_BASE_UPGRADE_STATUS_STRING_IDS[value] : nullptr;
}

// Fills the stage from a sparse list: only the properties named in the archive are set, the others
// end at 0 or false. Fields are read in the order Save writes them, so a new one belongs at the
// same place in both.
void StarBaseUpgradeStageDef::Load(Archive& archive)
{
    archive.ReadBlock(L"price", price);
    archive.ReadFloat(L"upgradeTime", upgradeTime);
    ReadStarBaseUpgradeText(archive, L"nameStringID", nameStringID);
    ReadStarBaseUpgradeText(archive, L"descStringID", descStringID);
    archive.ReadBlock(L"researchPrerequisites", researchPrerequisites);
    ReadStarBaseUpgradeText(archive, L"hudIcon", hudIcon);
    ReadStarBaseUpgradeText(archive, L"smallHudIcon", smallHudIcon);
    ReadStarBaseUpgradeText(archive, L"infoCardIcon", infoCardIcon);
    // Cleared first because the blocks below name only some of the types; without this, loading
    // into a used object would keep old figures.
    for (int i = 0; i < StarBaseUpgradePropertyType::Count; ++i)
    {
        properties[i] = 0.0f;
    }
    const int count = ArchiveArray::ReadCount(archive, L"upgradePropertyCount");
    // A failed archive ends the loop, so a damaged count cannot keep it running over data that is
    // no longer there.
    for (int i = 0; i < count && !archive.HasFailed(); ++i)
    {
        // Made anew for each block, so a type or value that fails to load cannot be inherited from
        // the block before.
        StarBaseUpgradePropertyEntry entry;
        archive.ReadBlock(L"upgradeProperty", entry);
        // The type is used as an array index, so one that is out of range is dropped. If a type is
        // named twice, the later block wins: 5 followed by 8 leaves 8.
        if (entry.type >= 0 && entry.type < StarBaseUpgradePropertyType::Count)
        {
            properties[entry.type] = entry.value;
        }
    }
    for (int i = 0; i < StarBaseUpgradeBoolPropertyType::Count; ++i)
    {
        boolProperties[i] = false;
    }
    const int boolCount = ArchiveArray::ReadCount(archive, L"upgradeBoolPropertyCount");
    for (int i = 0; i < boolCount && !archive.HasFailed(); ++i)
    {
        StarBaseUpgradeBoolPropertyType::Enum type = StarBaseUpgradeBoolPropertyType::Invalid;
        ArchiveEnum::Read(archive, L"upgradeBoolProperty", type, StarBaseUpgradeBoolPropertyType::Count,
                          &StarBaseUpgradeBoolPropertyType::ToString);
        if (type >= 0 && type < StarBaseUpgradeBoolPropertyType::Count)
        {
            // A flag has no value of its own in the archive: being listed makes it true.
            boolProperties[type] = true;
        }
    }
}

// Writes only what differs from the defaults that Load sets, so a property of 0 and a property
// left out come back the same.
void StarBaseUpgradeStageDef::Save(Archive& archive) const
{
    archive.WriteBlock(L"price", price);
    archive.WriteFloat(L"upgradeTime", upgradeTime);
    WriteStarBaseUpgradeText(archive, L"nameStringID", nameStringID);
    WriteStarBaseUpgradeText(archive, L"descStringID", descStringID);
    archive.WriteBlock(L"researchPrerequisites", researchPrerequisites);
    WriteStarBaseUpgradeText(archive, L"hudIcon", hudIcon);
    WriteStarBaseUpgradeText(archive, L"smallHudIcon", smallHudIcon);
    WriteStarBaseUpgradeText(archive, L"infoCardIcon", infoCardIcon);
    // The count goes into the archive ahead of the blocks, so it takes a pass of its own. Both
    // loops must use the same test, or Load would read too few or too many blocks. Properties of
    // 0, 5, 0 and 2 give a count of 2 and two blocks.
    int count = 0;
    for (int i = 0; i < StarBaseUpgradePropertyType::Count; ++i)
    {
        count += properties[i] != 0.0f ? 1 : 0;
    }
    archive.WriteInt(L"upgradePropertyCount", count);
    for (int i = 0; i < StarBaseUpgradePropertyType::Count; ++i)
    {
        if (properties[i] != 0.0f)
        {
            StarBaseUpgradePropertyEntry entry;
            entry.type = static_cast<StarBaseUpgradePropertyType::Enum>(i);
            entry.value = properties[i];
            archive.WriteBlock(L"upgradeProperty", entry);
        }
    }
    // Counted ahead for the same reason as the properties; only flags that are true are written.
    int boolCount = 0;
    for (int i = 0; i < StarBaseUpgradeBoolPropertyType::Count; ++i)
    {
        boolCount += boolProperties[i] ? 1 : 0;
    }
    archive.WriteInt(L"upgradeBoolPropertyCount", boolCount);
    for (int i = 0; i < StarBaseUpgradeBoolPropertyType::Count; ++i)
    {
        if (boolProperties[i])
        {
            ArchiveEnum::Write(archive, L"upgradeBoolProperty", static_cast<StarBaseUpgradeBoolPropertyType::Enum>(i),
                               &StarBaseUpgradeBoolPropertyType::ToString);
        }
    }
}

void IStarBaseUpgradeDef::Load(Archive& archive)
{
    ArchiveArray::Read(archive, L"stageCount", L"stage", stages);
    // An empty ladder is a data error, yet the getters of the upgrade still cope with it:
    // GetStageDef returns null and GetLastStageIndex returns 0.
    ASSERT_TEXT(stages.Size() > 0, L"stages.Size() > 0");
}

void IStarBaseUpgradeDef::Save(Archive& archive) const
{
    ArchiveArray::Write(archive, L"stageCount", L"stage", stages);
}

IStarBaseUpgrade::IStarBaseUpgrade(Entity* pOwner, const IStarBaseUpgradeDef& def) : EntityInterface(pOwner), m_Def(def)
{
    // Equal times give GetProgress a span of 0, which it reports as no progress.
    m_PrevQueuedTime = PlanetContext::GetNow();
    m_NextQueuedTime = m_PrevQueuedTime;
}

IPlayer* IStarBaseUpgrade::GetOwnerPlayer() const
{
    return m_pStarBase != nullptr ? PlanetContext::GetOwnerPlayer(*m_pStarBase) : nullptr;
}

// The answer depends on the context, as m_PendingQueuedStageCount is asked along with the
// simulated count. Code that changes the queue uses m_QueuedStageCount itself or asks with the
// Simulation context.
int IStarBaseUpgrade::GetQueuedStageCount(UISimulationContext context) const
{
    return m_PendingQueuedStageCount.Get(m_QueuedStageCount, context);
}

int IStarBaseUpgrade::GetLastStageIndex() const
{
    // An upgrade without stages has nothing to reach: it stays at its first.
    return m_Def.stages.Size() > 0 ? m_Def.stages.Size() - 1 : 0;
}

// The stage that would be bought next, behind those already queued. With four stages, current
// stage 1 and one queued, it is 3. With two queued the sum is 4 and is held at 3, so a full queue
// names the last stage again; IsLastStageQueued has to be asked to tell the two apart.
int IStarBaseUpgrade::GetNextStageIndex(UISimulationContext context) const
{
    const int next = m_CurrentStage + GetQueuedStageCount(context) + 1;
    const int last = GetLastStageIndex();
    return next < last ? next : last;
}

// Clamps the stage into the ladder instead of failing: with five stages, 7 gives stage 4 and -1
// gives stage 0. Null is returned only when the definition has no stages. The pointer leads into
// m_Def and is not the caller's to free.
const StarBaseUpgradeStageDef* IStarBaseUpgrade::GetStageDef(int stage) const
{
    if (m_Def.stages.Size() == 0)
    {
        return nullptr;
    }
    const int last = GetLastStageIndex();
    return &m_Def.stages[stage < 0 ? 0 : (stage > last ? last : stage)];
}

Price IStarBaseUpgrade::GetStagePrice(int stage) const
{
    const StarBaseUpgradeStageDef* pStage = GetStageDef(stage);
    if (pStage == nullptr)
    {
        return Price();
    }
    // Cleaned up part by part, so one bad figure in the data costs nothing while the other two are
    // still charged.
    return Price(SanitiseStarBaseUpgradeAmount(pStage->price.credits),
                 SanitiseStarBaseUpgradeAmount(pStage->price.metal),
                 SanitiseStarBaseUpgradeAmount(pStage->price.crystal));
}

// Starts from the time in the definition and applies the star base's scalar and the game speed. A
// stage of 60 with a scalar of 0.5 and a speed multiplier of 2 takes 60 * 0.5 / 2 = 15. Either
// factor is left out when the star base part or the galaxy is not there.
float IStarBaseUpgrade::GetStageUpgradeTime(int stage) const
{
    const StarBaseUpgradeStageDef* pStage = GetStageDef(stage);
    if (pStage == nullptr)
    {
        return 0.0f;
    }
    float time = pStage->upgradeTime;
    const IStarBase* pStarBase = m_pStarBase != nullptr ? m_pStarBase->GetIStarBasePtr() : nullptr;
    if (pStarBase != nullptr)
    {
        time *= pStarBase->GetBuildTimeScalar();
    }
    const Galaxy* pGalaxy = m_pStarBase != nullptr ? m_pStarBase->GetGalaxy() : nullptr;
    if (pGalaxy != nullptr)
    {
        const GameOptions& options = pGalaxy->GetPlayerSystem().GetGameOptions();
        // Divided, not multiplied, because this is a rate: the higher it is, the shorter the stage
        // takes.
        time /=
            ModifierToMultiplier(g_GameplayConstantsSystem.GetBuildSpeedData(options).moduleBuildRateGameSpeedScalar);
    }
    return time;
}

// The projected value comes from the projected stage instead of the current one. An unknown type
// or an empty ladder gives 0, which adds nothing when the star base sums its upgrades.
float IStarBaseUpgrade::GetPropertyValue(StarBaseUpgradePropertyType::Enum type, bool isProjected) const
{
    const StarBaseUpgradeStageDef* pStage = isProjected ? GetProjectedStageDef() : GetCurrentStageDef();
    if (pStage == nullptr || type < 0 || type >= StarBaseUpgradePropertyType::Count)
    {
        return 0.0f;
    }
    return pStage->properties[type];
}

// Takes no projected variant: the flag is read from the current stage, so a stage that is merely
// queued does not grant it.
bool IStarBaseUpgrade::GetBoolProperty(StarBaseUpgradeBoolPropertyType::Enum type) const
{
    const StarBaseUpgradeStageDef* pStage = GetCurrentStageDef();
    return pStage != nullptr && type >= 0 && type < StarBaseUpgradeBoolPropertyType::Count &&
           pStage->boolProperties[type];
}

// Interpolates between the last two samples taken by Update. With 0.2 at time 10 and 0.3 at time
// 12, time 11 gives t = 0.5 and a progress of 0.25.
float IStarBaseUpgrade::GetProgress(UISimulationContext context) const
{
    const float span = m_NextQueuedTime - m_PrevQueuedTime;
    if (GetQueuedStageCount(context) <= 0 || span <= 0.0f)
    {
        return 0.0f;
    }
    float t = (PlanetContext::GetNow() - m_PrevQueuedTime) / span;
    // Past the later sample the progress holds at that sample and is not extrapolated: in the
    // example above, time 13 still gives 0.3.
    t = t < 1.0f ? t : 1.0f;
    return m_PrevQueuedPerc + (m_NextQueuedPerc - m_PrevQueuedPerc) * t;
}

// Needs a queued stage. Slots of m_QueuedTime lie one below the stage they belong to, so the first
// queued stage, m_CurrentStage + 1, uses slot m_CurrentStage.
float IStarBaseUpgrade::GetFirstQueuedTime() const
{
    ASSERT_TEXT(m_QueuedStageCount > 0, L"queuedStageCount > 0");
    return m_CurrentStage >= 0 && m_CurrentStage < IStarBaseUpgradeDef::MAX_STAGES ? m_QueuedTime[m_CurrentStage]
                                                                                   : 0.0f;
}

Price IStarBaseUpgrade::GetValue() const
{
    const int last = GetLastStageIndex();
    // Stages are counted from 0 up to the last one queued, capped at the end of the ladder:
    // current stage 1 with two queued covers stages 0 to 3.
    const int reached = m_CurrentStage + m_QueuedStageCount < last ? m_CurrentStage + m_QueuedStageCount : last;
    Price value;
    for (int stage = 0; stage <= reached; ++stage)
    {
        const Price price = GetStagePrice(stage);
        if (m_QueuedStageCount > 0 && stage == m_CurrentStage + 1)
        {
            value.Add(Price(price, 1.0f - GetProgress(UISimulationContext::Simulation)));
        }
        else
        {
            value.Add(price);
        }
    }
    return value;
}

// For a ladder without stages both sides are 0, so it counts as fully upgraded and nothing can be
// queued on it.
bool IStarBaseUpgrade::IsLastStageUpgraded(bool isMessageShown) const
{
    const bool isUpgraded = m_CurrentStage == GetLastStageIndex();
    if (isUpgraded && isMessageShown && m_pStarBase != nullptr)
    {
        PlanetContext::RaiseGameEvent(*m_pStarBase, PlanetContext::GetOwnerIndex(*m_pStarBase),
                                      GameEventType::StarBaseUpgradeAlreadyMaxLevel,
                                      L"IDS_GAMEMESSAGE_STARBASEUPGRADEALREADYMAXLEVEL");
    }
    return isUpgraded;
}

// True as well when the last stage is already reached and nothing is queued. That is why
// GetCanQueueNextStageStatus asks IsLastStageUpgraded first.
bool IStarBaseUpgrade::IsLastStageQueued(bool isMessageShown, UISimulationContext context) const
{
    const bool isQueued = GetQueuedStageCount(context) + m_CurrentStage == GetLastStageIndex();
    if (isQueued && isMessageShown && m_pStarBase != nullptr)
    {
        PlanetContext::RaiseGameEvent(*m_pStarBase, PlanetContext::GetOwnerIndex(*m_pStarBase),
                                      GameEventType::StarBaseUpgradeMaxLevelQueued,
                                      L"IDS_GAMEMESSAGE_STARBASEUPGRADEMAXLEVELQUEUED");
    }
    return isQueued;
}

// Compares the levels used across the whole star base, queued ones included, with the limit of its
// definition. The test is strict: with a limit of 8, 7 used levels leave room for one more and 8
// leave none.
bool IStarBaseUpgrade::HasUpgradePoints(bool isMessageShown, UISimulationContext context) const
{
    const IStarBase* pStarBase = m_pStarBase != nullptr ? m_pStarBase->GetIStarBasePtr() : nullptr;
    if (pStarBase == nullptr)
    {
        return false;
    }
    int limit = pStarBase->GetDefinition().maxUpgradeLevelCount;
    const IPlayer* pOwner = GetOwnerPlayer();
    const Galaxy* pGalaxy = m_pStarBase->GetGalaxy();
    // The bonus is only for AI players in a normal player slot, since the difficulty is looked up
    // in that slot of the start setup.
    if (pOwner != nullptr && pOwner->IsPlayerAIControlled() && pGalaxy != nullptr &&
        pGalaxy->GetPlayerSystem().IsNormalPlayerIndex(pOwner->GetIndex()))
    {
        const PlayerAIDifficulty::Enum difficulty =
            pGalaxy->GetPlayerSystem().GetStartPlayerSetup().GetSlot(pOwner->GetIndex()).aiDifficulty;
        // The cast drops any fraction: a bonus of 2.9 raises the limit by 2.
        limit += static_cast<int>(GetAIStarBaseUpgradePointBonus(difficulty));
    }
    const bool hasPoints = pStarBase->GetUsedUpgradeLevels(true, context) < limit ||
                           PlanetContext::IsDeveloperToggleOn(L"Unlimited Star Base Upgrade Points");
    if (!hasPoints && isMessageShown)
    {
        PlanetContext::RaiseGameEvent(*m_pStarBase, PlanetContext::GetOwnerIndex(*m_pStarBase),
                                      GameEventType::StarBaseUpgradeNotEnoughUpgradePoints,
                                      L"IDS_GAMEMESSAGE_STARBASEUPGRADENOTENOUGHUPGRADEPOINTS");
    }
    return hasPoints;
}

bool IStarBaseUpgrade::CanAffordNextStage(bool isMessageShown, UISimulationContext context) const
{
    const IPlayer* pOwner = GetOwnerPlayer();
    return pOwner != nullptr && pOwner->CanMakePurchase(GetNextStagePrice(context), isMessageShown, context);
}

// Returns the first obstacle found, in the order points, end of ladder, price, research. With
// isStageInProgress it asks whether the stage being built may go on: points, queue length and
// price are skipped because they were settled when it was queued, while research is still
// required.
IStarBaseUpgrade::Status IStarBaseUpgrade::GetCanQueueNextStageStatus(bool isMessageShown, bool isStageInProgress,
                                                                      UISimulationContext context) const
{
    using S = StarBaseUpgradeCanQueueNextStageStatus::Enum;
    if (!isStageInProgress && !HasUpgradePoints(isMessageShown, context))
    {
        return StarBaseUpgradeCanQueueNextStageStatus::NOTENOUGHUPGRADEPOINTS;
    }
    if (IsLastStageUpgraded(isMessageShown))
    {
        return StarBaseUpgradeCanQueueNextStageStatus::LASTSTAGEUPGRADED;
    }
    if (!isStageInProgress && IsLastStageQueued(isMessageShown, context))
    {
        return StarBaseUpgradeCanQueueNextStageStatus::LASTSTAGEQUEUED;
    }
    const IPlayer* pOwner = GetOwnerPlayer();
    // An unowned star base buys nothing: it falls short of everything.
    if (pOwner != nullptr && (isStageInProgress || CanAffordNextStage(isMessageShown, context)))
    {
        // The stage being built is the one right after the current, whereas GetNextStageIndex
        // looks behind the queue. With current stage 1 and two queued, these are 2 and 4.
        const int stage = isStageInProgress ? m_CurrentStage + 1 : GetNextStageIndex(context);
        const StarBaseUpgradeStageDef* pStage = GetStageDef(stage);
        const bool isMet =
            pStage == nullptr || pOwner->ArePrerequisitesMet(pStage->researchPrerequisites, isMessageShown, false);
        return isMet ? StarBaseUpgradeCanQueueNextStageStatus::CANQUEUE
                     : StarBaseUpgradeCanQueueNextStageStatus::RESEARCHNEEDED;
    }
    // Finds which resource to blame, checked in a fixed order. A price of 400 credits, 100 metal
    // and 50 crystal against 500, 60 and 0 reports metal, although crystal is short too.
    const Price price = GetNextStagePrice(context);
    if (pOwner == nullptr || pOwner->GetResourceAmount(ResourceType::Credits, context) < price.credits)
    {
        return StarBaseUpgradeCanQueueNextStageStatus::NOTENOUGHCREDITS;
    }
    if (pOwner->GetResourceAmount(ResourceType::Metal, context) < price.metal)
    {
        return StarBaseUpgradeCanQueueNextStageStatus::NOTENOUGHMETAL;
    }
    if (pOwner->GetResourceAmount(ResourceType::Crystal, context) < price.crystal)
    {
        return StarBaseUpgradeCanQueueNextStageStatus::NOTENOUGHCRYSTAL;
    }
    ASSERT_TEXT(false, L"the owner can afford the stage it could not buy");
    return static_cast<S>(StarBaseUpgradeCanQueueNextStageStatus::CANQUEUE);
}

// Buys the next stage for the owner. False means that nothing was queued; a caller is expected to
// have checked first, as a failed check also asserts.
bool IStarBaseUpgrade::QueueNextStage()
{
    if (!CanQueueNextStage(false, false, UISimulationContext::Simulation))
    {
        ASSERT_TEXT(false, L"CanQueueNextStage(false, false, UISimulationContext::Simulation)");
        return false;
    }
    IPlayer* pOwner = GetOwnerPlayer();
    // Paid before the count rises, so a refused purchase leaves the queue as it was.
    if (pOwner == nullptr || !pOwner->MakePurchase(GetNextStagePrice(UISimulationContext::Simulation),
                                                   ResourceChangeContext::LostToStarBaseUpgradePurchase))
    {
        return false;
    }
    ++m_QueuedStageCount;
    // Only the first stage in the queue makes progress, so the clock restarts just when the queue
    // was empty. Otherwise the first sample would span the idle time since the last stage. This
    // must come before the queue time is stored, because ResetProgress clears all of m_QueuedTime.
    if (m_QueuedStageCount == 1)
    {
        ResetProgress();
    }
    // The count has already risen, hence the -1: with current stage 1, the first queued stage uses
    // slot 1 and the second slot 2.
    const int index = m_CurrentStage + m_QueuedStageCount - 1;
    if (index >= 0 && index < IStarBaseUpgradeDef::MAX_STAGES)
    {
        m_QueuedTime[index] = PlanetContext::GetNow();
    }
    return true;
}

// Takes back the stage queued last, not the one being built, unless they are the same. The refund
// goes to the player of the given index.
bool IStarBaseUpgrade::CancelQueue(int playerIndex)
{
    if (!CanCancelQueue(UISimulationContext::Simulation))
    {
        ASSERT_TEXT(false, L"CanCancelQueue(false, UISimulationContext::Simulation)");
        return false;
    }
    // Price and progress are both read while the stage still counts as queued; GetProgress gives 0
    // once the queue is empty.
    const Price price = GetLastQueuedStagePrice(UISimulationContext::Simulation);
    float doneFraction = 0.0f;
    // With a single stage queued, the cancelled one is the one being built, so its progress is
    // handed to the refund. It has to be read before ResetProgress wipes it. A stage further back
    // has not begun and keeps the fraction 0.
    if (m_QueuedStageCount == 1)
    {
        doneFraction = GetProgress(UISimulationContext::Simulation);
        ResetProgress();
    }
    if (IPlayer* pPlayer = m_pStarBase != nullptr ? PlanetContext::GetPlayer(*m_pStarBase, playerIndex) : nullptr)
    {
        pPlayer->RefundPrice(m_pStarBase, price, doneFraction);
    }
    --m_QueuedStageCount;
    return true;
}

// Advances the first queued stage and completes at most one stage per call. While the check fails,
// for instance because research is missing, the stage stays queued and its progress stands still.
void IStarBaseUpgrade::Update(float elapsed)
{
    if (m_QueuedStageCount <= 0 || !CanQueueNextStage(false, true, UISimulationContext::Simulation))
    {
        return;
    }
    const float time = GetStageUpgradeTime(m_CurrentStage + 1);
    ASSERT_TEXT(time > 0.f, L"upgradeTime > 0.f");
    // A stage without a time (bad data) completes at once rather than dividing by zero.
    float step = time > 0.0f ? elapsed / time : 1.0f;
    if (PlanetContext::IsDeveloperToggleOn(L"Instant Build Times"))
    {
        step = 1.0f;
    }
    // The last sample becomes the earlier one before the new one is taken; GetProgress needs the
    // pair.
    m_PrevQueuedPerc = m_NextQueuedPerc;
    m_PrevQueuedTime = m_NextQueuedTime;
    m_NextQueuedPerc += step;
    m_NextQueuedTime = PlanetContext::GetNow();
    if (m_NextQueuedPerc < 1.0f)
    {
        return;
    }
    // The stage goes up by one and the queue down by one, so their sum, and with it the next stage
    // to buy, stays the same: 1 with two queued becomes 2 with one queued.
    CompleteStage();
    --m_QueuedStageCount;
    // Whatever went beyond 1 is dropped: a step of 0.4 from 0.9 makes 1.3, and the following stage
    // still starts at 0.
    ResetProgress();
    if (m_pStarBase != nullptr)
    {
        PlanetContext::AddToMiscStat(*m_pStarBase, PlanetContext::GetOwnerIndex(*m_pStarBase),
                                     STAR_BASE_UPGRADES_DONE_MISC_STAT, 1.0f);
    }
}

// Raises the stage and carries the star base's condition over to its new maximums. The old figures
// must all be read before m_CurrentStage changes, because the star base derives its figures from
// the current stages of its upgrades.
void IStarBaseUpgrade::CompleteStage()
{
    Entity* const pStarBaseEntity = m_pStarBase;
    IStarBase* const pStarBase = pStarBaseEntity != nullptr ? pStarBaseEntity->GetIStarBasePtr() : nullptr;
    IAntiMatterPool* const pPool = pStarBaseEntity != nullptr ? pStarBaseEntity->GetIAntiMatterPoolPtr() : nullptr;
    IDamage* const pDamage = pStarBaseEntity != nullptr ? pStarBaseEntity->GetIDamagePtr() : nullptr;
    const float oldMaxAntiMatter = pPool != nullptr ? pPool->GetMaxAntiMatter() : 0.0f;
    const float oldAntiMatterFraction = pPool != nullptr ? pPool->GetAntiMatterFraction() : 0.0f;
    const float hullFraction = pDamage != nullptr ? pDamage->GetHullPercentage() : 0.0f;
    const float oldMaxShields = pDamage != nullptr ? pDamage->GetMaxShieldPoints() : 0.0f;
    // Without shields before, the fraction is 1, so shields gained by this stage start full.
    const float shieldFraction =
        pDamage != nullptr && oldMaxShields > 0.0f ? pDamage->GetCurrentShieldPoints() / oldMaxShields : 1.0f;
    const float oldTradeRate =
        pStarBase != nullptr
            ? pStarBase->GetUpgradePropertyValue(StarBaseUpgradePropertyType::BaseTradeIncomeRate, false)
            : 0.0f;
    const float oldCultureRate =
        pStarBase != nullptr ? pStarBase->GetUpgradePropertyValue(StarBaseUpgradePropertyType::CultureSpreadRate, false)
                             : 0.0f;

    // Never steps past the end of the ladder.
    if (m_CurrentStage < GetLastStageIndex())
    {
        ++m_CurrentStage;
    }
    // The stage still rises without a star base part; there is just nothing to adjust.
    if (pStarBase == nullptr)
    {
        return;
    }
    if (pDamage != nullptr)
    {
        // Keeps the fraction, not the points: 500 of 1000 hull points becomes 750 when the maximum
        // grows to 1500, so damage is neither repaired nor made worse in proportion.
        pDamage->SetCurrentHullPoints(pDamage->GetMaxHullPoints() * hullFraction);
        pDamage->SetCurrentShieldPoints(pDamage->GetMaxShieldPoints() * shieldFraction);
    }
    if (pPool != nullptr)
    {
        const float newMax = pPool->GetMaxAntiMatter();
        // A pool that had no capacity has no meaningful fraction, so it is filled.
        if (oldMaxAntiMatter <= 0.0f && newMax > 0.0f)
        {
            pPool->AddAntiMatter(newMax);
        }
        else if (newMax != oldMaxAntiMatter)
        {
            // AddAntiMatter takes a difference, so the current amount is subtracted from the
            // target. With 50 of 100 and a new maximum of 200, the target is 100 and 50 is added.
            pPool->AddAntiMatter(newMax * oldAntiMatterFraction - pPool->GetCurrentAntiMatter());
        }
    }
    const float newTradeRate =
        pStarBase->GetUpgradePropertyValue(StarBaseUpgradePropertyType::BaseTradeIncomeRate, false);
    IPlayer* const pOwner = GetOwnerPlayer();
    Entity* const pWell = IChild::GetEntityOrbitBody(pStarBaseEntity);
    // The star base is a trade port while its summed rate is above 0, so only crossing 0 matters:
    // a rise from 2 to 3 must not add the port again. Adding needs the orbit body as well,
    // removing does not.
    if (pOwner != nullptr && oldTradeRate <= 0.0f && newTradeRate > 0.0f && pWell != nullptr)
    {
        pOwner->AddTradePort(*pStarBaseEntity, *pWell);
    }
    else if (pOwner != nullptr && oldTradeRate > 0.0f && newTradeRate <= 0.0f)
    {
        pOwner->RemoveTradePort(*pStarBaseEntity);
    }
    const float newCultureRate =
        pStarBase->GetUpgradePropertyValue(StarBaseUpgradePropertyType::CultureSpreadRate, false);
    // Unlike trade, a change of any size counts here, and the rates are refreshed only after the
    // stage has risen so that the new value is used.
    if (newCultureRate != oldCultureRate && pWell != nullptr && pWell->GetIOrbitBodyPtr() != nullptr)
    {
        pWell->GetIOrbitBodyPtr()->GetCultureInfo().UpdateCultureRates();
    }
}

// Sets both samples to 0 at the present time, which makes GetProgress return 0 until the next
// Update. It clears the queue times of all stages too, so a time to be kept must be stored
// afterwards.
void IStarBaseUpgrade::ResetProgress()
{
    m_PrevQueuedPerc = 0.0f;
    m_NextQueuedPerc = 0.0f;
    m_PrevQueuedTime = PlanetContext::GetNow();
    m_NextQueuedTime = m_PrevQueuedTime;
    for (int i = 0; i < IStarBaseUpgradeDef::MAX_STAGES; ++i)
    {
        m_QueuedTime[i] = 0.0f;
    }
}

void IStarBaseUpgrade::Load(Archive& archive)
{
    ArchivableEntityPtr starBase(&m_pStarBase);
    archive.ReadSingleLine(L"starBase", starBase);
    archive.ReadInt(L"currentStage", m_CurrentStage);
    archive.ReadInt(L"queuedStageCount", m_QueuedStageCount);
    archive.ReadFloat(L"prevQueuedPerc", m_PrevQueuedPerc);
    archive.ReadFloat(L"prevQueuedTime", m_PrevQueuedTime);
    archive.ReadFloat(L"nextQueuedPerc", m_NextQueuedPerc);
    archive.ReadFloat(L"nextQueuedTime", m_NextQueuedTime);
    ArchiveArray::Read(archive, L"queuedTimesCount", L"queuedTime", m_QueuedTime);
    // A damaged save may hold any stage; keep the ladder inside its definition.
    const int last = GetLastStageIndex();
    // The current stage is clamped first because the room for the queue depends on it. With a last
    // stage of 4, a saved stage of 3 and a queue of 4 leave room for 1, so the queue becomes 1.
    m_CurrentStage = m_CurrentStage < 0 ? 0 : (m_CurrentStage > last ? last : m_CurrentStage);
    const int room = last - m_CurrentStage;
    m_QueuedStageCount = m_QueuedStageCount < 0 ? 0 : (m_QueuedStageCount > room ? room : m_QueuedStageCount);
}

// Writes the fields in the order Load reads them. m_PendingQueuedStageCount is not part of the
// save.
void IStarBaseUpgrade::Save(Archive& archive) const
{
    const ArchivableEntityPtr starBase(static_cast<Entity* const*>(&m_pStarBase));
    archive.WriteSingleLine(L"starBase", starBase);
    archive.WriteInt(L"currentStage", m_CurrentStage);
    archive.WriteInt(L"queuedStageCount", m_QueuedStageCount);
    archive.WriteFloat(L"prevQueuedPerc", m_PrevQueuedPerc);
    archive.WriteFloat(L"prevQueuedTime", m_PrevQueuedTime);
    archive.WriteFloat(L"nextQueuedPerc", m_NextQueuedPerc);
    archive.WriteFloat(L"nextQueuedTime", m_NextQueuedTime);
    ArchiveArray::Write(archive, L"queuedTimesCount", L"queuedTime", m_QueuedTime);
}

// Covers the same state that Save writes, queue times included. A field added to the saved state
// belongs here too, or a difference in it would go unnoticed.
uint32_t IStarBaseUpgrade::GetCheckSum() const
{
    CheckSum sum = CheckSum::FromEntity(m_pStarBase) + CheckSum(m_CurrentStage) + CheckSum(m_QueuedStageCount) +
                   CheckSum::FromFloat(m_PrevQueuedPerc) + CheckSum::FromFloat(m_NextQueuedPerc) +
                   CheckSum::FromFloat(m_PrevQueuedTime) + CheckSum::FromFloat(m_NextQueuedTime);
    for (int i = 0; i < IStarBaseUpgradeDef::MAX_STAGES; ++i)
    {
        sum += CheckSum::FromFloat(m_QueuedTime[i]);
    }
    return sum.GetBits();
}

} // namespace Yarv

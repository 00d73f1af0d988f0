/*
 * Loads and saves the definitions of research subjects, and runs the state of one subject for one
 * player: levels done, levels queued, progress of the level in work, and artifacts held. A
 * purchase passes GetUpgradeStatus, is paid for, raises the queued count and joins the player's
 * queue; UpdateResearch then adds progress until CompleteLevel turns a queued level into a done
 * one. Prices and times are worked out from the definition and the owning player's modifiers, so
 * the player is looked up anew through the galaxy whenever needed. Artifacts and pact bonuses go
 * another way: their level follows from gains and losses reported to the subject. Since prices
 * depend on the queued count, they must be read before that count changes.
 */
#include "Kt/Entity/Interfaces/IResearchSubject.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveArray.h"
#include "Engine/Archive/ArchiveEnum.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Report.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Core/GameEvent.h"
#include "Kt/Core/GameEventText.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"

#include <algorithm>

namespace Yarv
{

void IResearchSubjectDefinition::ResearchWindowLocation::Load(Archive& archive)
{
    archive.ReadInt(L"block", block);
    archive.ReadIntPair(L"pos", pos);
}

void IResearchSubjectDefinition::ResearchWindowLocation::Save(Archive& archive) const
{
    archive.WriteInt(L"block", block);
    archive.WriteIntPair(L"pos", pos);
}

// Reads the values first and tests them afterwards, because the tests compare fields with each
// other. The keys must stay the same as those in Save, or a written definition does not read back.
void IResearchSubjectDefinition::Load(Archive& archive)
{
    archive.ReadString(L"NameStringID", nameStringID, STRING_SIZE);
    archive.ReadString(L"DescriptionStringID", descriptionStringID, STRING_SIZE);
    archive.ReadBlock(L"researchWindowLocation", researchWindowLocation);
    ArchiveEnum::Read(archive, L"ResearchField", researchField, ResearchField::Count, &ResearchField::ToString);
    archive.ReadBlock(L"Prerequisites", prerequisites);
    archive.ReadInt(L"MinimumArtifactLevel", minimumArtifactLevel);
    archive.ReadFloat(L"BaseUpgradeTime", baseUpgradeTime);
    archive.ReadFloat(L"PerLevelUpgradeTime", perLevelUpgradeTime);
    archive.ReadBlock(L"BaseCost", baseCost);
    archive.ReadBlock(L"PerLevelCostIncrease", perLevelCostIncrease);
    archive.ReadInt(L"Tier", tier);
    archive.ReadBool(L"onlyWorksIfTierLabsExist", onlyWorksIfTierLabsExist);
    archive.ReadInt(L"MaxNumResearchLevels", maxNumResearchLevels);
    archive.ReadFloat(L"priority", priority);
    ArchiveArray::Read(archive, L"researchBoolModifiers", L"researchModifier", boolModifierTables);
    ArchiveArray::Read(archive, L"researchFloatModifiers", L"researchModifier", floatModifierTables);
    archive.ReadString(L"artifactPicture", artifactPicture, STRING_SIZE);

    // Only the upper bound is tested. A negative tier passes, and GetUpgradeStatus then asks for
    // no laboratories at all.
    ASSERT_TEXT(tier < GameplayConstantsSystem::RESEARCH_TIER_COUNT, L"m_Tier < GameConstants::MAX_NUM_RESEARCH_TIERS");
    // An artifact is either held or not, so it has a single level and no prerequisites;
    // GetCurrentLevel relies on this when it maps ownership to 0 or the maximum level.
    if (researchField == ResearchField::Artifact)
    {
        ASSERT_TEXT(minimumArtifactLevel >= 0, L"m_minimumArtifactLevel >= 0");
        ASSERT_TEXT(maxNumResearchLevels == 1, L"m_MaxNumResearchLevels == 1");
        ASSERT_TEXT(prerequisites.Size() == 0, L"m_Prerequisites.Size() == 0");
    }
    else if (researchField == ResearchField::PactBonus)
    {
        ASSERT_TEXT(maxNumResearchLevels == 1, L"m_MaxNumResearchLevels == 1");
        ASSERT_TEXT(prerequisites.Size() == 0, L"m_Prerequisites.Size() == 0");
    }
    else
    {
        // For ordinary research the column in the research window is the tier: a subject of tier 2
        // must stand at x = 2. Moving a subject sideways therefore means changing its tier as
        // well.
        ASSERT_TEXT(tier == researchWindowLocation.pos.x, L"m_Tier == researchWindowLocation.pos.m_X");
    }
    // A table count above the number of modifier types would mean that some type is listed twice.
    ASSERT_TEXT(boolModifierTables.Size() <= ResearchBoolModifierType::EnumSize,
                L"boolModifierTables.Size() <= ResearchBoolModifierType::EnumSize");
    // A level count below 0 would make every level test meaningless: treat it as no levels.
    maxNumResearchLevels = std::max(maxNumResearchLevels, 0);
}

// Writes the same keys in the same order as Load. The unlocked entity is left out, since it is
// linked after loading.
void IResearchSubjectDefinition::Save(Archive& archive) const
{
    archive.WriteString(L"NameStringID", nameStringID, STRING_SIZE);
    archive.WriteString(L"DescriptionStringID", descriptionStringID, STRING_SIZE);
    archive.WriteBlock(L"researchWindowLocation", researchWindowLocation);
    ArchiveEnum::Write(archive, L"ResearchField", researchField, &ResearchField::ToString);
    archive.WriteBlock(L"Prerequisites", prerequisites);
    archive.WriteInt(L"MinimumArtifactLevel", minimumArtifactLevel);
    archive.WriteFloat(L"BaseUpgradeTime", baseUpgradeTime);
    archive.WriteFloat(L"PerLevelUpgradeTime", perLevelUpgradeTime);
    archive.WriteBlock(L"BaseCost", baseCost);
    archive.WriteBlock(L"PerLevelCostIncrease", perLevelCostIncrease);
    archive.WriteInt(L"Tier", tier);
    archive.WriteBool(L"onlyWorksIfTierLabsExist", onlyWorksIfTierLabsExist);
    archive.WriteInt(L"MaxNumResearchLevels", maxNumResearchLevels);
    archive.WriteFloat(L"priority", priority);
    ArchiveArray::Write(archive, L"researchBoolModifiers", L"researchModifier", boolModifierTables);
    ArchiveArray::Write(archive, L"researchFloatModifiers", L"researchModifier", floatModifierTables);
    archive.WriteString(L"artifactPicture", artifactPicture, STRING_SIZE);
}

// GetOwner gives the entity that carries this interface, not the player; the player is found from
// that entity's player index. The result is null when the entity is not player-owned, has a
// negative index or is in no galaxy, or when no such player exists, so callers must test it.
IPlayer* IResearchSubject::GetPlayer() const
{
    const Entity* pEntity = GetOwner();
    const IPlayerOwned* pOwned = pEntity->GetIPlayerOwnedPtr();
    if (pOwned == nullptr || pOwned->GetPlayerIndex() < 0 || pEntity->GetGalaxy() == nullptr)
    {
        return nullptr;
    }
    Entity* pPlayer = pEntity->GetGalaxy()->GetPlayerSystem().GetAnyPlayer(pOwned->GetPlayerIndex());
    return pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
}

// With the flag set, a subject disabled by missing laboratories counts as level 0; without it the
// researched level is returned even while it has no effect. For example, a subject at level 2
// whose tier is lost gives 0 with true and 2 with false.
int IResearchSubject::GetCurrentLevel(bool isDisabledIgnored) const
{
    if (m_pDefinition->researchField == ResearchField::Artifact)
    {
        // Artifacts ignore m_CurrentLevel: holding one or more copies gives the full level, and
        // losing the last copy takes it away at once.
        return m_ArtifactOwnershipCount > 0 ? m_pDefinition->maxNumResearchLevels : 0;
    }
    if (isDisabledIgnored && IsDisabledByMissingLabs())
    {
        return 0;
    }
    return m_CurrentLevel;
}

// Compares the tier the player has now in this field with the subject's own tier: a tier 3 subject
// stops working when the player drops to tier 2, and works again once tier 3 is back, as
// m_CurrentLevel is kept.
bool IResearchSubject::IsDisabledByMissingLabs() const
{
    // Reads m_CurrentLevel directly. Asking GetWorkingLevel here would call back into this method
    // without end. A subject with no level done has nothing to disable.
    if (!m_pDefinition->onlyWorksIfTierLabsExist || m_CurrentLevel <= 0)
    {
        return false;
    }
    // Without a player there are no laboratories to compare with, and the subject counts as not
    // disabled.
    const IPlayer* pPlayer = GetPlayer();
    return pPlayer != nullptr && pPlayer->GetCurrentTier(m_pDefinition->researchField) < m_pDefinition->tier;
}

bool IResearchSubject::IsTierAvailable(bool isFuture) const
{
    const IPlayer* pPlayer = GetPlayer();
    if (pPlayer == nullptr)
    {
        return false;
    }
    const ResearchField::Enum field = m_pDefinition->researchField;
    return m_pDefinition->tier <= (isFuture ? pPlayer->GetFutureTier(field) : pPlayer->GetCurrentTier(field));
}

bool IResearchSubject::IsMaxLevelReached(bool isDisabledIgnored) const
{
    return GetCurrentLevel(isDisabledIgnored) >= m_pDefinition->maxNumResearchLevels;
}

// Counts paid levels together with done ones: with a maximum of 3, working level 1 and 2 queued,
// no further level may be queued.
bool IResearchSubject::IsMaxLevelQueued(UISimulationContext context) const
{
    return GetQueuedLevels(context) + GetWorkingLevel() >= m_pDefinition->maxNumResearchLevels;
}

bool IResearchSubject::IsArtifactOwned() const
{
    ASSERT_TEXT(m_pDefinition->researchField == ResearchField::Artifact,
                L"m_pDefinition->m_ResearchField == ResearchField::Artifact");
    return m_ArtifactOwnershipCount > 0;
}

bool IResearchSubject::HasArtifactEverBeenOwned() const
{
    ASSERT_TEXT(m_pDefinition->researchField == ResearchField::Artifact,
                L"m_pDefinition->m_ResearchField == ResearchField::Artifact");
    return m_HighestArtifactOwnershipCount > 0;
}

// Can be asked of a subject in any field, and is false for whatever is not an artifact. It is thus
// not the plain opposite of IsArtifactOwned, which asserts that the subject is one.
bool IResearchSubject::IsArtifactUnowned() const
{
    return m_pDefinition->researchField == ResearchField::Artifact && m_ArtifactOwnershipCount <= 0;
}

// Uses the highest count ever held, so an artifact that was held and then lost stays discovered.
bool IResearchSubject::IsUndiscoveredArtifact() const
{
    return m_pDefinition->researchField == ResearchField::Artifact && m_HighestArtifactOwnershipCount <= 0;
}

// Keeps a count rather than a flag, so that losing one of several copies leaves the artifact in
// effect. Gaining two and losing one leaves a count of 1 and a highest count of 2.
void IResearchSubject::OnArtifactOwnershipChanged(bool isGained)
{
    ASSERT_TEXT(m_pDefinition->researchField == ResearchField::Artifact,
                L"m_pDefinition->m_ResearchField == ResearchField::Artifact");
    m_ArtifactOwnershipCount += isGained ? 1 : -1;
    ASSERT_TEXT(m_ArtifactOwnershipCount >= 0, L"artifactOwnershipCount >= 0");
    m_ArtifactOwnershipCount = std::max(m_ArtifactOwnershipCount, 0);
    // The highest count never falls and is never below the current one; ReadResearchSubject
    // refuses a save that breaks this.
    m_HighestArtifactOwnershipCount = std::max(m_HighestArtifactOwnershipCount, m_ArtifactOwnershipCount);
}

// Pact bonuses change level only by one step here, without price or queue. The clamp makes a
// repeated gain at the maximum, or a loss at 0, change nothing.
void IResearchSubject::OnPactBonusChanged(bool isGained)
{
    ASSERT_TEXT(m_pDefinition->researchField == ResearchField::PactBonus,
                L"m_pDefinition->m_ResearchField == ResearchField::PactBonus");
    m_CurrentLevel = std::clamp(m_CurrentLevel + (isGained ? 1 : -1), 0, m_pDefinition->maxNumResearchLevels);
}

void IResearchSubject::SetToMaxLevel(bool isGained)
{
    // Pact bonuses are left alone, as their level is moved by OnPactBonusChanged.
    if (m_pDefinition->researchField == ResearchField::PactBonus)
    {
        return;
    }
    m_CurrentLevel = m_pDefinition->maxNumResearchLevels;
    if (m_pDefinition->researchField == ResearchField::Artifact)
    {
        // The level of an artifact is read from its ownership count, so setting m_CurrentLevel
        // alone would have no effect on GetCurrentLevel.
        OnArtifactOwnershipChanged(isGained);
    }
}

// The level is counted from 0, as the number of levels that come before the one being priced, so
// the first level costs just the base. With a base of 400, an increase of 100 and a cost
// adjustment of -0.1, level 2 costs (400 + 200) * 0.9 = 540.
Price IResearchSubject::GetLevelPrice(int level) const
{
    const IPlayer* pPlayer = GetPlayer();
    ASSERT_TEXT(pPlayer != nullptr, L"m_pThisEntity->GetIPlayerOwnedPtr()->GetPlayer() != NULL");
    Price price = m_pDefinition->baseCost;
    price.Add(Price(m_pDefinition->perLevelCostIncrease, static_cast<float>(level)));
    const float adjustment = pPlayer != nullptr
                                 ? pPlayer->GetResearchFloatModifier(ResearchFloatModifierType::ResearchCostAdjustment)
                                 : 0.0f;
    // An adjustment below -1 would turn the price negative and pay the buyer; the price stops at
    // zero instead.
    return Price(price, std::max(0.0f, 1.0f + adjustment));
}

// Levels already queued push the price up: with working level 2 and one level queued, the next
// purchase is priced as level 3.
Price IResearchSubject::GetNextLevelPrice(UISimulationContext context) const
{
    return GetLevelPrice(GetQueuedLevels(context) + GetWorkingLevel());
}

// Gives the price of the level that CancelUpgrade takes back. With working level 2 and 3 queued,
// the queued levels are priced as 2, 3 and 4, so the last is 2 + 3 - 1 = 4.
Price IResearchSubject::GetLastQueuedLevelPrice(UISimulationContext context) const
{
    const int queued = GetQueuedLevels(context);
    return GetLevelPrice(queued > 0 ? GetWorkingLevel() + queued - 1 : GetWorkingLevel());
}

// The time grows by a fixed step per level, counted from 0 as in GetLevelPrice, and is then
// divided by the game speed and by the player's research rate. Without a player the unscaled time
// is returned.
float IResearchSubject::GetLevelUpgradeTime(int level) const
{
    const float time = m_pDefinition->baseUpgradeTime + m_pDefinition->perLevelUpgradeTime * static_cast<float>(level);
    const IPlayer* pPlayer = GetPlayer();
    if (pPlayer == nullptr)
    {
        return time;
    }
    float speed = 0.0f;
    // The speed option can be read only while the constants are started up and the player belongs
    // to a player system; otherwise the modifier stays 0.
    if (g_GameplayConstantsSystem.IsStartedUp() && pPlayer->GetPlayerSystem() != nullptr)
    {
        speed = g_GameplayConstantsSystem.GetResearchSpeedData(pPlayer->GetPlayerSystem()->GetGameOptions())
                    .researchRateGameSpeedScalar;
    }
    return time / ModifierToMultiplier(speed) /
           pPlayer->GetResearchFloatModifierMultiplier(ResearchFloatModifierType::ResearchBuildRateAdjustment);
}

// Smooths the progress between research updates by running one update behind: it moves from the
// previous value to the latest one during the interval after the latest update. With 0.2 at time
// 10 and 0.3 at time 11, asking at 11.5 gives a blend of 0.5 and a progress of 0.25.
float IResearchSubject::GetUpgradeProgress() const
{
    // Equal times mean that no update has run since the progress was reset, and the test also
    // keeps the division below from dividing by zero.
    if (IsUpgrading(UISimulationContext::Simulation) && m_NextUpgradePercTime > m_PrevUpgradePercTime)
    {
        const float now = g_TimeSystem.GetGameTime();
        // The cap holds the value at the latest known progress when the next update comes late.
        const float blend =
            std::min(1.0f, (now - m_NextUpgradePercTime) / (m_NextUpgradePercTime - m_PrevUpgradePercTime));
        return m_PrevUpgradePerc + (m_NextUpgradePerc - m_PrevUpgradePerc) * blend;
    }
    return m_PrevUpgradePerc;
}

// The first failing test decides the status, and with messages on also which event is raised. A
// completing check is made for a level already paid for, so it skips the level limits and the
// price, and counts only laboratories that are built.
IResearchSubject::UpgradeStatus IResearchSubject::GetUpgradeStatus(bool isMessageShown, bool isCompleting,
                                                                   UISimulationContext context) const
{
    if (IsArtifactUnowned())
    {
        return UpgradeStatus::ARTIFACT_NOT_OWNED;
    }
    const IPlayer* pPlayer = GetPlayer();
    const PlayerSystem* pSystem = pPlayer != nullptr ? pPlayer->GetPlayerSystem() : nullptr;
    // Messages about this subject are raised only for the player active on this machine. When this
    // is true, both pSystem and pPlayer are known not to be null, which the calls below rely on.
    const bool isLocal = pSystem != nullptr && isMessageShown && pSystem->GetActivePlayerIndex() == pPlayer->GetIndex();
    if (!isCompleting)
    {
        // Asks for the researched level, not the working one, so a finished subject that is
        // disabled for lack of laboratories still counts as finished.
        if (IsMaxLevelReached(false))
        {
            if (isLocal)
            {
                pSystem->RaiseGameEvent(GameEvent(
                    GameEventType::ResearchAlreadyMaxLevel,
                    GameEventText::Format(L"IDS_GAMEMESSAGE_RESEARCHALREADYMAXLEVEL", GetShownName()).GetText()));
            }
            return UpgradeStatus::ALREADY_MAX_LEVEL;
        }
        if (IsMaxLevelQueued(context))
        {
            if (isLocal)
            {
                pSystem->RaiseGameEvent(GameEvent(
                    GameEventType::ResearchMaxLevelQueued,
                    GameEventText::Format(L"IDS_GAMEMESSAGE_RESEARCHMAXLEVELQUEUED", GetShownName()).GetText()));
            }
            return UpgradeStatus::MAX_LEVEL_QUEUED;
        }
    }
    if (pPlayer == nullptr)
    {
        return UpgradeStatus::PREREQUISITES_NOT_MET;
    }
    if (!pPlayer->ArePrerequisitesMet(m_pDefinition->prerequisites, isMessageShown, !isCompleting))
    {
        return UpgradeStatus::PREREQUISITES_NOT_MET;
    }
    const ResearchField::Enum field = m_pDefinition->researchField;
    // Fields without laboratory modules, and subjects with a negative tier, need no laboratories.
    // The sign test also keeps the table index below from being negative.
    if (PlayerResearch::GetLabModuleRoleTypes(field).Size() > 0 && m_pDefinition->tier >= 0)
    {
        // The tier is capped at the last table entry because Load merely asserts its upper bound.
        // Before the constants are started up, the requirement is 0 and the test passes.
        const int required =
            g_GameplayConstantsSystem.IsStartedUp()
                ? g_GameplayConstantsSystem.GetResearchData()
                      .tierLabCount[std::min(m_pDefinition->tier, GameplayConstantsSystem::RESEARCH_TIER_COUNT - 1)]
                : 0;
        // A purchase may count on laboratories still in the queue, while progress and completion
        // need them built.
        const int available =
            isCompleting ? pPlayer->GetBuiltModuleCount(field) : pPlayer->GetBuiltAndQueuedModuleCount(field);
        if (available < required)
        {
            if (isLocal)
            {
                // The text names the missing labs by module; the count and names are filled in by the
                // event's presentation.
                pSystem->RaiseGameEvent(GameEventType::ResearchNeedMoreLabModules,
                                        required - available == 1 ? L"IDS_GAMEMESSAGE_RESEARCHNEEDONEMORELABMODULE"
                                                                  : L"IDS_GAMEMESSAGE_RESEARCHNEEDMORELABMODULES");
            }
            return UpgradeStatus::NEED_MORE_LAB_MODULES;
        }
    }
    if (isCompleting)
    {
        return UpgradeStatus::CAN_BE_UPGRADED;
    }
    // The price comes last, so a player who lacks both laboratories and resources is told about
    // the laboratories.
    if (!pPlayer->CanMakePurchase(GetNextLevelPrice(context), isMessageShown, context))
    {
        return UpgradeStatus::CANNOT_AFFORD;
    }
    return UpgradeStatus::CAN_BE_UPGRADED;
}

// Keeps the queued count and the progress fields in step. Going from 0 to 1 starts a new level, so
// progress left from a cancelled one is cleared; adding behind a level in work leaves its progress
// alone.
void IResearchSubject::ChangeQueuedLevels(bool isAdded)
{
    if (isAdded)
    {
        ++m_QueuedLevelCount;
        ASSERT_TEXT(m_CurrentLevel + m_QueuedLevelCount <= m_pDefinition->maxNumResearchLevels,
                    L"m_CurrentLevel + m_QueuedLevels <= GetDefinition().m_MaxNumResearchLevels");
        if (m_QueuedLevelCount == 1)
        {
            const float now = g_TimeSystem.GetGameTime();
            m_PrevUpgradePerc = 0.0f;
            m_NextUpgradePerc = 0.0f;
            m_PrevUpgradePercTime = now;
            m_NextUpgradePercTime = now;
        }
    }
    else
    {
        --m_QueuedLevelCount;
        ASSERT_TEXT(m_QueuedLevelCount >= 0, L"m_QueuedLevels >= 0");
        m_QueuedLevelCount = std::max(m_QueuedLevelCount, 0);
    }
}

// Checks, pays and only then changes the state. With isQueued the level waits in the player's
// queue for UpdateResearch; without it, the level is finished on the spot.
bool IResearchSubject::BuyUpgrade(bool isQueued)
{
    IPlayer* pPlayer = GetPlayer();
    const bool canBuy = pPlayer != nullptr && GetUpgradeStatus(false, false, UISimulationContext::Simulation) ==
                                                  UpgradeStatus::CAN_BE_UPGRADED;
    ASSERT_TEXT(canBuy, L"GetUpgradeStatus(false,false, UISimulationContext::Simulation) == "
                        L"IResearchSubject::UpgradeStatus::CAN_BE_UPGRADED");
    // A level is never given without its price: a refused purchase leaves everything as it was.
    if (!canBuy || !pPlayer->MakePurchase(GetNextLevelPrice(UISimulationContext::Simulation),
                                          ResourceChangeContext::LostToResearchSubjectPurchase))
    {
        return false;
    }
    // Needed in both cases, because CompleteLevel takes one level off the queued count. It must
    // also follow the payment, as a higher count would raise the price.
    ChangeQueuedLevels(true);
    if (isQueued)
    {
        pPlayer->QueueSubject(*GetOwner());
    }
    else
    {
        CompleteLevel();
    }
    // The tutorial hears of the purchase here.
    return true;
}

// Takes back the level queued last, so the levels before it and their prices stay valid.
bool IResearchSubject::CancelUpgrade()
{
    IPlayer* pPlayer = GetPlayer();
    if (pPlayer == nullptr || m_QueuedLevelCount <= 0)
    {
        return false;
    }
    // Only when a single level is queued is the cancelled level also the one in work. With more
    // queued, the last one has not been started and nothing of it is used up.
    const float usedFraction = m_QueuedLevelCount == 1 ? GetUpgradeProgress() : 0.0f;
    // The refund must come before the count is lowered, since both the price and the progress are
    // read from the current queue.
    pPlayer->RefundPrice(GetOwner(), GetLastQueuedLevelPrice(UISimulationContext::Simulation), usedFraction);
    ChangeQueuedLevels(false);
    pPlayer->DequeueSubject(*GetOwner());
    return true;
}

// Adds the share of the level that was researched in the given seconds: with a level time of 40,
// an update of 2 seconds adds 0.05. The caller must make sure that a level is queued and that its
// requirements still hold.
bool IResearchSubject::UpdateResearch(float seconds)
{
    ASSERT_TEXT(IsUpgrading(UISimulationContext::Simulation), L"IsUpgrading(UISimulationContext::Simulation)");
    ASSERT_TEXT(GetUpgradeStatus(false, true, UISimulationContext::Simulation) == UpgradeStatus::CAN_BE_UPGRADED,
                L"GetUpgradeStatus(false, true, UISimulationContext::Simulation) == UpgradeStatus::CAN_BE_UPGRADED");
    // The last target becomes the new starting point, together with its time. GetUpgradeProgress
    // needs both pairs to move without jumps.
    m_PrevUpgradePerc = m_NextUpgradePerc;
    m_PrevUpgradePercTime = m_NextUpgradePercTime;
    const float time = GetLevelUpgradeTime(GetWorkingLevel());
    // A level without research time (or with a broken one) completes in one update.
    m_NextUpgradePerc += time > 0.0f ? seconds / time : 1.0f;
    m_NextUpgradePercTime = g_TimeSystem.GetGameTime();
    if (m_NextUpgradePerc >= 1.0f)
    {
        // Progress beyond 1 is dropped, not carried over: reaching 1.05 finishes the level, and
        // the next queued one starts at 0.
        CompleteLevel();
        return true;
    }
    return false;
}

// Skips prerequisites and laboratories, but not the payment. The level is queued for a moment
// because CompleteLevel expects one to take off.
bool IResearchSubject::BuyLevelAtOnce()
{
    IPlayer* pPlayer = GetPlayer();
    if (pPlayer == nullptr || IsAtMaxLevel() ||
        !pPlayer->MakePurchase(GetNextLevelPrice(UISimulationContext::Simulation),
                               ResourceChangeContext::LostToResearchSubjectPurchase))
    {
        return false;
    }
    ChangeQueuedLevels(true);
    CompleteLevel();
    return true;
}

// Moves one level from queued to done, so the caller must have queued it first. Resetting the
// progress here is needed when more levels wait, since ChangeQueuedLevels resets it only when the
// queue was empty.
void IResearchSubject::CompleteLevel()
{
    ASSERT_TEXT(m_pDefinition->researchField != ResearchField::PactBonus,
                L"m_pDefinition->m_ResearchField != ResearchField::PactBonus");
    ++m_CurrentLevel;
    const float now = g_TimeSystem.GetGameTime();
    m_PrevUpgradePerc = 0.0f;
    m_NextUpgradePerc = 0.0f;
    m_PrevUpgradePercTime = now;
    m_NextUpgradePercTime = now;
    ChangeQueuedLevels(false);
    ASSERT_TEXT(m_CurrentLevel <= m_pDefinition->maxNumResearchLevels,
                L"m_CurrentLevel <= GetDefinition().m_MaxNumResearchLevels");
    IPlayer* pPlayer = GetPlayer();
    if (pPlayer == nullptr)
    {
        return;
    }
    // Comes after the level has been raised, so that the rebuilt tables can take the new level
    // into account.
    pPlayer->RebuildModifierTables(false);
    pPlayer->RebuildModifierTables(true);
    // Artifacts and pact bonuses are not researched, and have no counter.
    const ResearchField::Enum field = m_pDefinition->researchField;
    if (field >= ResearchField::Combat && field <= ResearchField::Fleet && field != ResearchField::Artifact)
    {
        // The field is added to the first counter's index, so these counters must stay in the
        // order of the ResearchField values.
        pPlayer->GetPlayerStats().AddToMiscStat(PlayerStats::RESEARCH_UPGRADES_DONE_STAT + field, 1.0f);
    }
    const PlayerSystem* pSystem = pPlayer->GetPlayerSystem();
    if (pSystem != nullptr && pSystem->GetActivePlayerIndex() == pPlayer->GetIndex() &&
        field != ResearchField::PactBonus)
    {
        pSystem->RaiseGameEvent(
            GameEvent(GameEventType::ResearchComplete,
                      GameEventText::Format(L"IDS_GAMEMESSAGE_RESEARCHCOMPLETE", GetShownName()).GetText(),
                      GameEventFocusAction::OpenResearchWindow(field)));
    }
}

const wchar_t* IResearchSubject::GetShownName() const
{
    return GameEventText::Show(m_pDefinition->nameStringID);
}

bool IResearchSubject::HasFloatModifier(ResearchFloatModifierType::Enum type) const
{
    for (int i = 0; i < m_pDefinition->floatModifierTables.Size(); ++i)
    {
        if (m_pDefinition->floatModifierTables[i].modifierType == type)
        {
            return true;
        }
    }
    return false;
}

bool IResearchSubject::HasBoolModifier(ResearchBoolModifierType::Enum type) const
{
    for (int i = 0; i < m_pDefinition->boolModifierTables.Size(); ++i)
    {
        if (m_pDefinition->boolModifierTables[i].modifierType == type)
        {
            return true;
        }
    }
    return false;
}

// Gives the value at level 0, or 0 when the subject has no such modifier. If several tables have
// the type, the last one counts.
float IResearchSubject::GetFloatModifierBaseValue(ResearchFloatModifierType::Enum type) const
{
    float value = 0.0f;
    for (int i = 0; i < m_pDefinition->floatModifierTables.Size(); ++i)
    {
        if (m_pDefinition->floatModifierTables[i].modifierType == type)
        {
            value = m_pDefinition->floatModifierTables[i].GetValueAtLevel(0);
        }
    }
    return value;
}

// Only the type of the given table is used; the value comes from the subject's own first table of
// that type, at its maximum level. The result is 0 when there is none.
float IResearchSubject::GetFloatModifierMaxValue(const ResearchFloatModifierTable& table) const
{
    for (int i = 0; i < m_pDefinition->floatModifierTables.Size(); ++i)
    {
        if (m_pDefinition->floatModifierTables[i].modifierType == table.modifierType)
        {
            return m_pDefinition->floatModifierTables[i].GetValueAtLevel(m_pDefinition->maxNumResearchLevels);
        }
    }
    return 0.0f;
}

// Marking again restarts the time. A game time of 0 or more also sets the subject apart from one
// never marked, whose time is -1.
void IResearchSubject::MarkRequiredAsPrerequisiteForUI()
{
    m_RequiredAsPrerequisiteTime = g_TimeSystem.GetGameTime();
}

float IResearchSubject::GetTimeSinceRequiredAsPrerequisite() const
{
    ASSERT_TEXT(IsRequiredAsPrerequisiteForUI(), L"IsRequiredAsPrerequisiteForUI()");
    return g_TimeSystem.GetGameTime() - m_RequiredAsPrerequisiteTime;
}

// Needs the definition for its level limit, so the same definition must be in place as when the
// game was saved. The values are stored before they are tested; on failure the archive is marked
// and the subject must not be used further.
void IResearchSubject::ReadResearchSubject(Archive& archive)
{
    archive.ReadInt(L"CurrentLevel", m_CurrentLevel);
    archive.ReadInt(L"QueuedLevels", m_QueuedLevelCount);
    archive.ReadFloat(L"prevUpgradePerc", m_PrevUpgradePerc);
    archive.ReadFloat(L"nextUpgradePerc", m_NextUpgradePerc);
    archive.ReadFloat(L"prevUpgradePercTime", m_PrevUpgradePercTime);
    archive.ReadFloat(L"nextUpgradePercTime", m_NextUpgradePercTime);
    archive.ReadInt(L"artifactOwnershipCount", m_ArtifactOwnershipCount);
    archive.ReadInt(L"highestArtifactOwnershipCount", m_HighestArtifactOwnershipCount);
    // Levels outside what the definition allows cannot come from play: the save is broken.
    const int maxLevels = m_pDefinition->maxNumResearchLevels;
    // The queue is compared with the levels left instead of being added to the current level, so
    // huge values from a broken save cannot overflow. With a maximum of 3 and level 2 done, a
    // queue of 2 exceeds the 1 left and is refused.
    if (m_CurrentLevel < 0 || m_QueuedLevelCount < 0 || m_CurrentLevel > maxLevels ||
        m_QueuedLevelCount > maxLevels - m_CurrentLevel || m_ArtifactOwnershipCount < 0 ||
        m_HighestArtifactOwnershipCount < m_ArtifactOwnershipCount)
    {
        archive.SetFailed();
    }
}

void IResearchSubject::WriteResearchSubject(Archive& archive) const
{
    archive.WriteInt(L"CurrentLevel", m_CurrentLevel);
    archive.WriteInt(L"QueuedLevels", m_QueuedLevelCount);
    archive.WriteFloat(L"prevUpgradePerc", m_PrevUpgradePerc);
    archive.WriteFloat(L"nextUpgradePerc", m_NextUpgradePerc);
    archive.WriteFloat(L"prevUpgradePercTime", m_PrevUpgradePercTime);
    archive.WriteFloat(L"nextUpgradePercTime", m_NextUpgradePercTime);
    archive.WriteInt(L"artifactOwnershipCount", m_ArtifactOwnershipCount);
    archive.WriteInt(L"highestArtifactOwnershipCount", m_HighestArtifactOwnershipCount);
}

// Covers the same eight fields that are saved. The pending queue changes and the prerequisite mark
// belong to the screens and are left out, so they cannot alter the sum. A new saved field should
// be added here too.
uint32_t IResearchSubject::GetResearchSubjectCheckSum() const
{
    const CheckSum sum = CheckSum(m_CurrentLevel) + CheckSum(m_QueuedLevelCount) +
                         CheckSum::FromFloat(m_PrevUpgradePerc) + CheckSum::FromFloat(m_NextUpgradePerc) +
                         CheckSum::FromFloat(m_PrevUpgradePercTime) + CheckSum::FromFloat(m_NextUpgradePercTime) +
                         CheckSum(m_ArtifactOwnershipCount) + CheckSum(m_HighestArtifactOwnershipCount);
    return sum.GetBits();
}

} // namespace Yarv

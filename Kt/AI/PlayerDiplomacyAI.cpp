/*
 * Keeps how one player regards the others as a row of separate factors per player index, and
 * derives sums, levels, colours and texts from them. InitializeAtGameStart or Load fills the
 * table. After that, most changes go through ChangeRelationship, or write a factor directly and
 * then call it with no change type so that the relationship requirements are enforced again. Reads
 * go through GetRelationshipFactor, which adjusts some stored values for research and alliances
 * when asked, so a stored factor is not always the effective one. Update runs the timed steps from
 * game time and the deterministic random stream, and Save and Load must agree on the order of
 * their fields.
 */
#include "Kt/AI/PlayerDiplomacyAI.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveArray.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/AI/BuildAI.h"
#include "Kt/AI/PlayerAI.h"
#include "Kt/AI/PlayerDiplomacyAIDef.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameOptions.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxySetup.h"
#include "Kt/Player/PlayerSetup.h"
#include "Kt/Player/PlayerSystem.h"

#include <algorithm>

namespace Yarv
{

// Shared by every instance: while it is false, Save writes zeros for the taunt times but keeps
// their place in the archive, so Load reads the same layout either way.
bool PlayerDiplomacyAI::s_IsArchivingLocalState = true;

namespace
{

// Indexed by factor in ToLabelStringID, so the order must follow RelationshipModType. A factor
// added there without a label here still compiles and leaves a null entry at the end.
constexpr const wchar_t* FACTOR_LABELS[RelationshipModType::Count] = {
    L"IDS_RELATIONSHIPINFOCARD_AGGRESSIVENESSRATINGLABEL",
    L"IDS_RELATIONSHIPINFOCARD_RACERELATIONSLABEL",
    L"IDS_RELATIONSHIPINFOCARD_ADJACENTERRITORYLABEL",
    L"IDS_RELATIONSHIPINFOCARD_MISSIONSLABEL",
    L"IDS_RELATIONSHIPINFOCARD_MISSIONREJECTIONS",
    L"IDS_RELATIONSHIPINFOCARD_MILITARYPRESENCELABEL",
    L"IDS_RELATIONSHIPINFOCARD_MILITARYACTIONSLABEL",
    L"IDS_RELATIONSHIPINFOCARD_DIPLOMATICACTIONSLABEL",
    L"IDS_RELATIONSHIPINFOCARD_RESOURCEGIVENLABEL",
    L"IDS_RELATIONSHIPINFOCARD_ENVOYBONUSLABEL",
    L"IDS_RELATIONSHIPINFOCARD_RESEARCHBONUS",
    L"IDS_RELATIONSHIPINFOCARD_ISHUMAN",
};

// Indexed by level, like LEVEL_STRING_IDS below; the two tables and RelationshipLevel must keep
// the same order.
constexpr const wchar_t* LEVEL_NAMES[RelationshipLevel::Count] = {
    L"Hateful",  L"Abysmal",     L"Warming",    L"Neutral",   L"Friendly",
    L"Peaceful", L"Cooperative", L"Beneficial", L"Symbiotic", L"Devoted",
};

constexpr const wchar_t* LEVEL_STRING_IDS[RelationshipLevel::Count] = {
    L"IDS_RELATIONSHIPINFOCARD_HATEFUL",     L"IDS_RELATIONSHIPINFOCARD_ABYSMAL",
    L"IDS_RELATIONSHIPINFOCARD_WARMING",     L"IDS_RELATIONSHIPINFOCARD_NEUTRAL",
    L"IDS_RELATIONSHIPINFOCARD_FRIENDLY",    L"IDS_RELATIONSHIPINFOCARD_PEACEFUL",
    L"IDS_RELATIONSHIPINFOCARD_COOPERATIVE", L"IDS_RELATIONSHIPINFOCARD_BENEFICIAL",
    L"IDS_RELATIONSHIPINFOCARD_SYMBIOTIC",   L"IDS_RELATIONSHIPINFOCARD_DEVOTED",
};

// Guards the indexing of m_AllianceCounts, so that a bad type is turned away before it reaches the
// array.
bool IsValidAllianceType(int type)
{
    return type >= 0 && type < AllianceType::Count;
}

// The lower bound is applied first, so if low were above high the result would be high.
float Clamp(float value, float low, float high)
{
    return std::min(std::max(value, low), high);
}

// Setup slots are looked up for normal players only. Any other player counts as Medium, for which
// GetAIBonusDifficultyFactor gives 0.
int GetDifficultyOf(const IPlayer& player)
{
    const PlayerSystem* const pPlayers = player.GetPlayerSystem();
    if (pPlayers == nullptr || !player.IsNormalPlayer())
    {
        return PlayerAIDifficulty::Medium;
    }
    return pPlayers->GetPlayerSetupSlot(player.GetIndex()).aiDifficulty;
}

} // namespace

// Gives a string ID, not the translated text. A factor out of range asserts and gives null, which
// GetRelationshipFactorLabel hands on to its caller.
const wchar_t* RelationshipModType::ToLabelStringID(int factor)
{
    if (factor < 0 || factor >= Count)
    {
        ASSERT(false);
        return nullptr;
    }
    return FACTOR_LABELS[factor];
}

const wchar_t* RelationshipLevel::ToName(int level)
{
    if (level < 0 || level >= Count)
    {
        ASSERT(false);
        return nullptr;
    }
    return LEVEL_NAMES[level];
}

// GetRelationshipLevelText looks this ID up in the string system. GetRelationshipLevel yields only
// levels within the table, so the null result is for other callers with a bad level.
const wchar_t* RelationshipLevel::ToStringID(int level)
{
    if (level < 0 || level >= Count)
    {
        ASSERT(false);
        return nullptr;
    }
    return LEVEL_STRING_IDS[level];
}

// ----------------------------------------------------------------------------------------------
// PlayerInfo

void PlayerDiplomacyAI::PlayerInfo::Load(Archive& archive)
{
    archive.ReadFloat(L"lastOfferTime", lastOfferTime);
    int count = 0;
    archive.ReadInt(L"RelationshipModCount", count);
    // The stored count is only compared, it does not drive the loop: FACTOR_COUNT values are read
    // whatever it says. Changing the number of factors therefore changes the layout of a saved
    // game.
    ASSERT_TEXT(count == FACTOR_COUNT, L"elementCount == data->Size()");
    // Stops at the first failed read; the factors after it keep the values they had.
    for (int i = 0; i < FACTOR_COUNT && !archive.HasFailed(); ++i)
    {
        archive.ReadFloat(L"RelationshipMod", relationshipMod[i]);
    }
}

void PlayerDiplomacyAI::PlayerInfo::Save(Archive& archive) const
{
    archive.WriteFloat(L"lastOfferTime", lastOfferTime);
    archive.WriteInt(L"RelationshipModCount", FACTOR_COUNT);
    for (int i = 0; i < FACTOR_COUNT; ++i)
    {
        archive.WriteFloat(L"RelationshipMod", relationshipMod[i]);
    }
}

// Covers the same values that Save writes for the entry, the offer time and each stored factor,
// before any adjustment by GetRelationshipFactor.
uint32_t PlayerDiplomacyAI::PlayerInfo::GetCheckSum() const
{
    CheckSum sum = CheckSum::FromFloat(lastOfferTime);
    for (int i = 0; i < FACTOR_COUNT; ++i)
    {
        sum += CheckSum::FromFloat(relationshipMod[i]);
    }
    return sum.GetBits();
}

// ----------------------------------------------------------------------------------------------
// Construction and access

PlayerDiplomacyAI::PlayerDiplomacyAI(PlayerAI& owner) : m_Owner(owner), m_LastUpdateTime(GetNow()) {}

PlayerDiplomacyAI::~PlayerDiplomacyAI() = default;

float PlayerDiplomacyAI::GetNow()
{
    return g_TimeSystem.GetGameTime();
}

const PlayerDiplomacyAIDef& PlayerDiplomacyAI::GetDef()
{
    return g_GameplayConstantsSystem.GetPlayerDiplomacyAIDef();
}

IPlayer& PlayerDiplomacyAI::GetPlayer()
{
    // Relies on PlayerAI and IPlayer being related by inheritance; static_cast makes no check at
    // run time.
    return static_cast<IPlayer&>(m_Owner);
}

const IPlayer& PlayerDiplomacyAI::GetPlayer() const
{
    return static_cast<const IPlayer&>(m_Owner);
}

// Null stands for several cases: no player system, an index out of range, an empty slot, or an
// entity without a player interface. The owner's own index is not refused, so loops that must skip
// the owner test for it themselves.
IPlayer* PlayerDiplomacyAI::GetOtherPlayer(int otherIndex) const
{
    const PlayerSystem* const pPlayers = GetPlayer().GetPlayerSystem();
    if (pPlayers == nullptr || otherIndex < 0 || otherIndex >= pPlayers->GetPlayerCount())
    {
        return nullptr;
    }
    Entity* const pEntity = pPlayers->GetAnyPlayer(otherIndex);
    return pEntity != nullptr ? pEntity->GetIPlayerPtr() : nullptr;
}

// The pointer leads into m_PlayerInfos, which InitializeAtGameStart and Load rebuild, so it should
// not be kept across them.
const PlayerDiplomacyAI::PlayerInfo* PlayerDiplomacyAI::GetPlayerInfo(int otherIndex) const
{
    return IsValidIndex(otherIndex) ? &m_PlayerInfos[otherIndex] : nullptr;
}

// Makes an entry for each player index, the owner's own included, so that the index of a player
// can be used directly as the index of its entry. Must run on an empty table; a loaded game gets
// its entries from Load instead.
void PlayerDiplomacyAI::InitializeAtGameStart()
{
    ASSERT_TEXT(m_PlayerInfos.Size() == 0, L"playerInfo.Size() == 0");
    const PlayerSystem* const pPlayers = GetPlayer().GetPlayerSystem();
    const int count = pPlayers != nullptr ? pPlayers->GetPlayerCount() : 0;
    ASSERT_TEXT(count >= PlayerSystem::NORMAL_PLAYER_COUNT, L"allPlayers.Size() >= MaxNormalPlayerCount");
    m_PlayerInfos.Resize(count, false);
    for (int i = 0; i < count; ++i)
    {
        m_PlayerInfos.PushBack(PlayerInfo());
    }
    // Restarts the clock, so that time passed between construction and the start of the game does
    // not count as elapsed in the first Update.
    m_LastUpdateTime = GetNow();
}

// ----------------------------------------------------------------------------------------------
// Relationship

void PlayerDiplomacyAI::SetAggressivenessRating(int otherIndex, float value)
{
    if (!IsValidIndex(otherIndex))
    {
        return;
    }
    m_PlayerInfos[otherIndex].relationshipMod[RelationshipModType::AggressivenessRating] = value;
    // Changes no factor by itself: an Invalid change falls to the default case and only reaches
    // the enforcement at the end of ChangeRelationship.
    ChangeRelationship(otherIndex, RelationshipChangeType::Invalid, 0.0f);
}

// Applies one change to the stored factors, each case with its own rule for adding, replacing or
// limiting. The amount is ignored by the cases that set or count on their own. An unknown player
// is ignored without an assert.
void PlayerDiplomacyAI::ChangeRelationship(int otherIndex, RelationshipChangeType::Enum changeType, float amount)
{
    IPlayer* const pOther = GetOtherPlayer(otherIndex);
    if (!IsValidIndex(otherIndex) || pOther == nullptr)
    {
        return;
    }
    const PlayerDiplomacyAIDef& def = GetDef();
    // A reference into the table, so the cases below write the stored factors directly.
    FixedArray<float, FACTOR_COUNT>& f = m_PlayerInfos[otherIndex].relationshipMod;
    using RM = RelationshipModType::Enum;
    switch (changeType)
    {
        case RelationshipChangeType::RaceRelations:
            // Recomputed from the other player's race rather than added to, so repeating this
            // change has no further effect.
            f[RM::RaceRelations] = GetPlayer().GetRaceRelationsModifier(pOther->GetDef().raceNameStringID.c_str());
            break;
        case RelationshipChangeType::MissionResult:
        {
            const float a = amount * def.missionHappinessModifier;
            // Results of the same sign do not add up, the stronger one stays; a result of the
            // opposite sign replaces the old one. With 0.5 stored, 0.3 leaves 0.5 and -0.2 gives
            // -0.2; a later 0.3 then gives 0.3.
            f[RM::Missions] = a >= 0.0f ? std::max(a, f[RM::Missions]) : std::min(a, f[RM::Missions]);
            // A new result wipes the rejections, whose limit depends on the mission factor that
            // has just changed.
            f[RM::MissionRejections] = 0.0f;
            break;
        }
        case RelationshipChangeType::MilitaryAction:
            // The running sum has a floor but no ceiling here. With a floor of -5 and -4 stored, a
            // change of -3 stops at -5 instead of -7.
            f[RM::MilitaryActions] =
                std::max(f[RM::MilitaryActions] + amount * def.militaryActionModifier, def.negativeMilitaryActionCap);
            break;
        case RelationshipChangeType::DiplomaticAction:
            f[RM::DiplomaticActions] += amount * def.diplomaticActionModifier;
            break;
        case RelationshipChangeType::AdjacentTerritoryGained:
            // This factor is a counter of adjacent territories, not a relationship value:
            // GetRelationshipFactor only asks whether it is zero. Gains and losses must therefore
            // be reported in pairs, or the penalty stays on or goes missing.
            f[RM::AdjacentTerritory] += 1.0f;
            break;
        case RelationshipChangeType::AdjacentTerritoryLost:
            f[RM::AdjacentTerritory] -= 1.0f;
            break;
        case RelationshipChangeType::ControlSwitched:
            ApplyControlSwitched(otherIndex);
            break;
        case RelationshipChangeType::ResourcesGiven:
            // Gifts add up to a ceiling that the other player's research can move. Because the
            // minimum covers the whole sum, a ceiling that has dropped also lowers what was stored
            // before.
            f[RM::ResourceGiven] =
                std::min(f[RM::ResourceGiven] + amount,
                         def.resourceGivenMax +
                             pOther->GetResearchFloatModifier(
                                 ResearchFloatModifierType::TemporaryRelationshipFromGiveResourceMaxAdjustment));
            break;
        case RelationshipChangeType::EnvoyBonus:
            f[RM::EnvoyBonus] += amount;
            break;
        case RelationshipChangeType::MissionRejected:
        {
            const float x = f[RM::MissionRejections] + amount * def.missionHappinessModifier;
            // Rejections can at most cancel the happiness earned by missions, never push the two
            // together below zero. With missions at 0.5, rejections at -0.3 and a change of -0.4,
            // the sum of -0.7 is held at -0.5. If missions are already negative, rejections count
            // as zero.
            f[RM::MissionRejections] = f[RM::Missions] >= 0.0f ? std::max(x, -f[RM::Missions]) : 0.0f;
            break;
        }
        case RelationshipChangeType::MaximizeDiplomaticActions:
        {
            const PlayerSystem* const pPlayers = GetPlayer().GetPlayerSystem();
            const bool areTeamsLocked = pPlayers != nullptr && pPlayers->GetGameOptions().areTeamsLocked;
            const float cap = areTeamsLocked ? 2.0f * def.maxRelationship : def.maxRelationship;
            const float others = GetRelationshipTotal(otherIndex) - GetRelationshipFactor(otherIndex, RM::IsHuman) -
                                 GetRelationshipFactor(otherIndex, RM::EnvoyBonus);
            f[RM::DiplomaticActions] = std::max(0.0f, cap - others);
            break;
        }
        case RelationshipChangeType::AIBonus:
            f[RM::IsHuman] = std::min(f[RM::IsHuman] + amount, def.aiBonusMax);
            break;
        case RelationshipChangeType::BrokePeaceTreaty:
            f[RM::DiplomaticActions] += def.breakPeaceTreatyPenalty;
            break;
        case RelationshipChangeType::BrokeCeaseFire:
            f[RM::DiplomaticActions] += def.breakCeasefirePenalty;
            break;
        default:
            break;
    }
    // Enforcement waits until the simulation runs, so changes made during setup only fill the
    // table. Race relations are exempt at any time.
    if (changeType != RelationshipChangeType::RaceRelations && IsSimulationStarted())
    {
        EnforceRelationshipRequirements(otherIndex);
    }
}

// A missing player system or game counts as not started. A true result thus also proves that the
// player system exists, which OnAllianceCountChanged relies on.
bool PlayerDiplomacyAI::IsSimulationStarted() const
{
    const PlayerSystem* const pPlayers = GetPlayer().GetPlayerSystem();
    const Game* const pGame = pPlayers != nullptr ? pPlayers->GetGalaxy().GetGame() : nullptr;
    return pGame != nullptr && pGame->IsSimulationStarted();
}

// Compares the relationship with the owner's AI control flag flipped and as it stands, then pays
// the difference into the diplomatic actions so that existing pacts are not undercut. The human
// bonus is left out of both sums.
void PlayerDiplomacyAI::ApplyControlSwitched(int otherIndex)
{
    IPlayer& owner = GetPlayer();
    const IPlayer* const pOther = GetOtherPlayer(otherIndex);
    const PlayerDiplomacyAIDef& def = GetDef();
    FixedArray<float, FACTOR_COUNT>& f = m_PlayerInfos[otherIndex].relationshipMod;
    const bool was = owner.IsPlayerAIControlActive();
    // The flag is flipped only for this one measurement and must be put back before the second one
    // below, which needs the real state.
    owner.SetIsPlayerAIControlActive(!was);
    float d = GetRelationshipTotal(otherIndex) - GetRelationshipFactor(otherIndex, RelationshipModType::IsHuman);
    owner.SetIsPlayerAIControlActive(was);
    // Fixed before the loop changes the diplomatic actions, since those are part of the total. If
    // the flipped total is 5 and the real one 4, the bonus is 1; a flipped total that is lower
    // gives 0.
    const float bonus = std::max(
        0.0f, d - (GetRelationshipTotal(otherIndex) - GetRelationshipFactor(otherIndex, RelationshipModType::IsHuman)));
    for (int t = 0; t < AllianceType::Count; ++t)
    {
        const auto type = static_cast<AllianceType::Enum>(t);
        if (!owner.HasMutualAllianceType(otherIndex, type))
        {
            continue;
        }
        const float threshold = def.offerOrAcceptTreatyHappinessThreshold[t];
        if (d < threshold)
        {
            f[RelationshipModType::DiplomaticActions] += threshold - d;
            // Raising d along with the factor keeps a later alliance type from paying the same gap
            // twice. With d at 3 and thresholds of 4 and then 6, the steps add 1 and 2, which is 3
            // in all.
            d = threshold;
        }
    }
    // The bonus goes only towards a player who is not under AI control; the threshold top-up above
    // applies to both kinds.
    if (pOther != nullptr && !pOther->IsPlayerAIControlActive())
    {
        f[RelationshipModType::DiplomaticActions] += bonus;
    }
}

// Gives the effective value of a factor, which can differ from the stored one, or the clamped
// total for -1. An unknown player gives 0.
float PlayerDiplomacyAI::GetRelationshipFactor(int otherIndex, int factor) const
{
    const IPlayer* const pOther = GetOtherPlayer(otherIndex);
    if (!IsValidIndex(otherIndex) || pOther == nullptr)
    {
        return 0.0f;
    }
    const FixedArray<float, FACTOR_COUNT>& f = m_PlayerInfos[otherIndex].relationshipMod;
    switch (factor)
    {
        case -1:
            // GetRelationshipTotal asks only for factors from 0 up, so this call back into it
            // cannot recurse without end.
            return Clamp(GetRelationshipTotal(otherIndex), 0.0f, GetDef().maxRelationship);
        case RelationshipModType::RaceRelations:
            // The research belongs to the other player and removes only a penalty: a stored -2
            // reads as 0, while a stored 1 stays 1.
            return pOther->GetResearchBoolModifier(ResearchBoolModifierType::RemoveRacialRelationPenalty)
                       ? std::max(f[factor], 0.0f)
                       : f[factor];
        case RelationshipModType::AdjacentTerritory:
            // A single adjacent territory weighs as much as ten, because the stored count is only
            // tested against zero. A cease fire suspends the effect without touching the count, so
            // it returns when the cease fire ends.
            if (f[factor] == 0.0f || GetPlayer().HasAllianceTypeWith(otherIndex, AllianceType::CeaseFire))
            {
                return 0.0f;
            }
            return GetDef().adjacentTerritoryModifier;
        case RelationshipModType::ResearchBonus:
            // Read live from the other player's research; the stored slot for this factor is not
            // used here.
            return pOther->GetResearchFloatModifier(ResearchFloatModifierType::RelationshipBonus);
        default:
            if (factor < 0 || factor >= FACTOR_COUNT)
            {
                ASSERT(false);
                return 0.0f;
            }
            return f[factor];
    }
}

// The plain sum of the effective factors, with no limits: it can be negative or exceed
// maxRelationship. An unknown player sums to 0.
float PlayerDiplomacyAI::GetRelationshipTotal(int otherIndex) const
{
    float total = 0.0f;
    for (int factor = 0; factor < FACTOR_COUNT; ++factor)
    {
        total += GetRelationshipFactor(otherIndex, factor);
    }
    return total;
}

float PlayerDiplomacyAI::GetRelationshipScore(int otherIndex) const
{
    if (!IsValidIndex(otherIndex) || GetOtherPlayer(otherIndex) == nullptr)
    {
        return 0.0f;
    }
    const float maxRelationship = GetDef().maxRelationship;
    float s = 0.0f;
    for (int factor = 0; factor < FACTOR_COUNT; ++factor)
    {
        // The envoy bonus is kept out so that it can lift the score above the ordinary maximum.
        // With a maximum of 10, other factors of 13 and an envoy bonus of 4, the score is 10 + 4 =
        // 14; the final limit would be 20. There is no lower limit.
        if (factor != RelationshipModType::EnvoyBonus)
        {
            s += GetRelationshipFactor(otherIndex, factor);
        }
    }
    s = std::min(s, maxRelationship);
    s += GetRelationshipFactor(otherIndex, RelationshipModType::EnvoyBonus);
    return std::min(s, 2.0f * maxRelationship);
}

// Turns a gift into a relationship amount. For 1000 credits at a ratio of 0.001 and a giver's
// research adjustment of 0.2, the value is 1000 * 0.001 * 1.2 = 1.2. The limit on the total is
// applied later, in ChangeRelationship.
void PlayerDiplomacyAI::ResourcesGiven(ResourceType::Enum type, int giverIndex, float amount)
{
    const IPlayer* const pGiver = GetOtherPlayer(giverIndex);
    if (pGiver == nullptr)
    {
        return;
    }
    const PlayerDiplomacyAIDef& def = GetDef();
    float value = 0.0f;
    switch (type)
    {
        case ResourceType::Credits:
            value = amount * def.creditsGivenRelationshipRatio *
                    (1.0f + pGiver->GetResearchFloatModifier(
                                ResearchFloatModifierType::TemporaryRelationshipFromGiveCreditsValueAdjustment));
            break;
        case ResourceType::Metal:
            value = amount * def.metalGivenRelationshipRatio *
                    (1.0f + pGiver->GetResearchFloatModifier(
                                ResearchFloatModifierType::TemporaryRelationshipFromGiveMetalValueAdjustment));
            break;
        case ResourceType::Crystal:
            value = amount * def.crystalGivenRelationshipRatio *
                    (1.0f + pGiver->GetResearchFloatModifier(
                                ResearchFloatModifierType::TemporaryRelationshipFromGiveCrystalValueAdjustment));
            break;
        default:
            // Another resource type is worth 0, yet the call below is still made and the
            // requirements are still enforced.
            break;
    }
    ChangeRelationship(giverIndex, RelationshipChangeType::ResourcesGiven, value);
}

// Zero while the owner's fleet is no larger than the other's, then falling with the ratio. With
// 150 slots against 100 and a minimum of -2, the factor is 1 - 1.5 = -0.5; at 400 against 100 the
// -3 is held at -2.
float PlayerDiplomacyAI::GetMilitaryPresenceFactor(float own, float theirs, float fleetStrengthMin)
{
    if (own <= theirs)
    {
        return 0.0f;
    }
    // Avoids the division by zero: any fleet against none gets the full minimum at once.
    if (theirs == 0.0f)
    {
        return fleetStrengthMin;
    }
    return Clamp(1.0f - own / theirs, fleetStrengthMin, 0.0f);
}

void PlayerDiplomacyAI::UpdateMilitaryPresence(int otherIndex)
{
    const IPlayer* const pOther = GetOtherPlayer(otherIndex);
    if (!IsValidIndex(otherIndex) || pOther == nullptr)
    {
        return;
    }
    const float own = GetPlayer().GetSupplySlotsUsedByShips(UISimulationContext::Simulation);
    const float theirs = pOther->GetSupplySlotsUsedByShips(UISimulationContext::Simulation);
    // Replaced at each update, not added to, so the factor follows the present fleets and recovers
    // when the balance changes.
    m_PlayerInfos[otherIndex].relationshipMod[RelationshipModType::MilitaryPresence] =
        GetMilitaryPresenceFactor(own, theirs, GetDef().fleetStrengthMin);
    ChangeRelationship(otherIndex, RelationshipChangeType::Invalid, 0.0f);
}

// Codes in range but without a case give 0, so they leave a relationship as it is; a code out of
// range asserts as well.
float PlayerDiplomacyAI::GetEventRelationshipChange(int eventCode)
{
    if (eventCode < 0 || eventCode >= EVENT_CODE_COUNT)
    {
        ASSERT(false);
        return 0.0f;
    }
    switch (eventCode)
    {
        case 4:
            return -0.1f;
        case 5:
            return -0.05f;
        case 6:
            return -0.75f;
        case 7:
            return -1.0f;
        default:
            return 0.0f;
    }
}

RelationshipLevel::Enum PlayerDiplomacyAI::GetRelationshipLevel(float value, const PlayerDiplomacyAIDef& def)
{
    // A negative relationship is read as 0, so it shares the level that 0 has.
    const float v = std::max(value, 0.0f);
    int level = RelationshipLevel::Hateful;
    for (int i = 0; i < RelationshipLevel::Count; ++i)
    {
        // Each entry is the lower bound of its level, and the search stops at the first bound
        // above the value, so the bounds must rise with the index. With bounds 0, 1, 2 and 3, a
        // value of 2.5 stops at 3 and gives level 2; a value equal to a bound already belongs to
        // that level.
        if (def.flavorTextLevel[i] > v)
        {
            break;
        }
        level = i;
    }
    return static_cast<RelationshipLevel::Enum>(level);
}

const wchar_t* PlayerDiplomacyAI::GetRelationshipLevelText(float value)
{
    return g_StringSystem.GetString(RelationshipLevel::ToStringID(GetRelationshipLevel(value, GetDef())));
}

Color PlayerDiplomacyAI::GetRelationshipChangeColor(float value)
{
    if (value < 0.0f)
    {
        return Color(NAMED_COLOR_RED);
    }
    return value > 0.0f ? Color(NAMED_COLOR_GREEN) : Color(NAMED_COLOR_YELLOW);
}

// Blends through four equal bands from 0 to twice maxRelationship, the upper limit of
// GetRelationshipScore. With a maximum of 10 each band is 5 wide, so 7.5 lies halfway between
// yellow and green.
Color PlayerDiplomacyAI::GetRelationshipColor(float value, float maxRelationship)
{
    const float q = 2.0f * maxRelationship / 4.0f;
    // Keeps the divisions by q below from dividing by zero when the maximum is 0.
    if (q <= 0.0f)
    {
        return Color(NAMED_COLOR_YELLOW);
    }
    if (value < q)
    {
        return Color::Lerp(Color(NAMED_COLOR_RED), Color(NAMED_COLOR_YELLOW), value / q);
    }
    if (value < 2.0f * q)
    {
        return Color::Lerp(Color(NAMED_COLOR_YELLOW), Color(NAMED_COLOR_GREEN), (value - q) / q);
    }
    if (value < 3.0f * q)
    {
        return Color::Lerp(Color(NAMED_COLOR_GREEN), Color(NAMED_COLOR_AQUAMARINE), (value - 2.0f * q) / q);
    }
    return Color::Lerp(Color(NAMED_COLOR_AQUAMARINE), Color(0.3f, 0.3f, 1.0f, 1.0f), (value - 3.0f * q) / q);
}

const wchar_t* PlayerDiplomacyAI::GetRelationshipFactorLabel(int factor)
{
    return RelationshipModType::ToLabelStringID(factor);
}

// ----------------------------------------------------------------------------------------------
// Periodic update

void PlayerDiplomacyAI::Update()
{
    IPlayer& owner = GetPlayer();
    PlayerSystem* const pPlayers = owner.GetPlayerSystem();
    if (pPlayers == nullptr)
    {
        return;
    }
    // The deterministic stream is shared, so the number and order of draws below matter: an added
    // or skipped draw shifts the values every later user gets.
    RandomStream& random = g_Core.GetDeterministicRandomStream();
    const float now = GetNow();
    const float elapsed = now - m_LastUpdateTime;
    m_LastUpdateTime = now;

    CheckFosterMissions();

    const float decay = GetDef().resourceGivenChangeRate * elapsed;
    for (int i = 0; i < m_PlayerInfos.Size(); ++i)
    {
        float& given = m_PlayerInfos[i].relationshipMod[RelationshipModType::ResourceGiven];
        // The rate is added, so gifts fade only when it is negative. At -0.1 per unit of time and
        // 2 units elapsed, 0.5 becomes 0.3, and 0.15 stops at 0 instead of turning into a penalty.
        given += decay;
        if (given <= 0.0f)
        {
            given = 0.0f;
        }
    }

    // With the always-accept switch on, this step runs at each update and draws a new random delay
    // each time.
    if (now > m_NextTimeToUpdateAlliances || s_IsAlwaysAcceptAlliancesOn)
    {
        m_NextTimeToUpdateAlliances = now + random.GetFloat(5.0f, 15.0f);
        UpdateTreaties();
        if (ShouldResign())
        {
            LOG(L"AI %s: resigns.\n", owner.GetDebugName().c_str());
            GalaxySetup::SetPlayerHasBeenDefeated(pPlayers->GetGalaxy(), owner.GetIndex(),
                                                  GalaxyGameOver::LOST_NO_PLANETS);
            // Tested again because the defeat is decided elsewhere: once the owner has lost, the
            // remaining steps and their random draws are left out, otherwise the update goes on.
            if (owner.HasLost())
            {
                return;
            }
        }
    }
    if (now > m_NextTimeToUpdateQuestsAndTaunts)
    {
        m_NextTimeToUpdateQuestsAndTaunts = now + random.GetFloat(10.0f, 90.0f);
        m_QuestManager.Update();
    }
    if (now > m_NextTimeToUpdateFosterTarget)
    {
        UpdateFosterTarget();
        // Moves on from the planned time, not from now, so the average period does not drift with
        // the update rate. After a long gap the step runs once per update until it has caught up.
        m_NextTimeToUpdateFosterTarget += FOSTER_TARGET_PERIOD;
    }
    if (now > m_NextTimeToUpdateMilitaryPresence)
    {
        for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
        {
            if (i != owner.GetIndex())
            {
                UpdateMilitaryPresence(i);
            }
        }
        m_NextTimeToUpdateMilitaryPresence += MILITARY_PRESENCE_PERIOD;
    }
    if (now > m_NextTimeToOfferRandomQuest)
    {
        const int x = static_cast<int>(100.0f * random.GetUnitFloat());
        // The cast cuts off the fraction and the test is strict: a draw of 0.605 gives 60 and no
        // quest, 0.615 gives 61 and an offer.
        if (x > 60)
        {
            m_QuestManager.OfferPirateQuest();
        }
        // A new delay is drawn whether or not a quest was offered.
        m_NextTimeToOfferRandomQuest += random.GetFloat(300.0f, 600.0f);
    }

    // Scaled by elapsed time, so the gain does not depend on how often Update runs. With 2 units
    // elapsed, a rate of 0.01 and Nightmare, it is 2 * 0.01 * 0.75 = 0.015.
    const float aiBonus = elapsed * GetDef().aiBonusRate * GetAIBonusDifficultyFactor(GetDifficultyOf(owner));
    for (int i = 0; i < pPlayers->GetPlayerCount(); ++i)
    {
        IPlayer* const pOther = GetOtherPlayer(i);
        if (i == owner.GetIndex() || pOther == nullptr || pOther->HasLost() || !pOther->IsInPlay() ||
            pOther->IsPlayerAIControlActive())
        {
            continue;
        }
        // The direction is reversed here: the bonus goes into the other player's own table, in its
        // entry for the owner, and only for players still in play and not under AI control.
        // ChangeRelationship limits it to aiBonusMax.
        pOther->GetDiplomacyAI().ChangeRelationship(owner.GetIndex(), RelationshipChangeType::AIBonus, aiBonus);
    }
}

void PlayerDiplomacyAI::ForgetEntity(const Entity& entity)
{
    m_AllyRequestManager.OnMissionRemoved(&entity);
}

// Appends to the list without clearing it. The -1 asks for the clamped total, so a negative
// relationship shows as 0.
void PlayerDiplomacyAI::GetDebugLines(std::vector<std::wstring>& lines) const
{
    const PlayerSystem* const pPlayers = GetPlayer().GetPlayerSystem();
    if (pPlayers == nullptr)
    {
        return;
    }
    for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
    {
        const IPlayer* const pOther = GetOtherPlayer(i);
        if (i == GetPlayer().GetIndex() || pOther == nullptr || !pPlayers->IsNormalPlayerSlotInUse(i))
        {
            continue;
        }
        wchar_t line[256];
        String::Format(line, L"%s Relationship:%f%%", pOther->GetName().c_str(),
                       static_cast<double>(GetRelationshipFactor(i, -1)));
        lines.emplace_back(line);
    }
}

void PlayerDiplomacyAI::OnAllianceCountChanged(AllianceType::Enum type, bool isSet)
{
    if (!IsValidAllianceType(type))
    {
        ASSERT(false);
        return;
    }
    // A running count without a check, so each pact must be reported exactly once when made and
    // once when broken.
    m_AllianceCounts[type] += isSet ? 1 : -1;
    // A pact made or broken may end the game: the last alliance standing wins, or a diplomatic
    // winner's new partner shares the win.
    if (IsSimulationStarted())
    {
        Galaxy& galaxy = GetPlayer().GetPlayerSystem()->GetGalaxy();
        galaxy.GetGalaxySetup().CheckVictoryNow(galaxy);
    }
}

int PlayerDiplomacyAI::GetAllianceCount(AllianceType::Enum type) const
{
    return IsValidAllianceType(type) ? m_AllianceCounts[type] : 0;
}

// Difficulties below Unfair get 0, so the AI bonus never grows for them.
float PlayerDiplomacyAI::GetAIBonusDifficultyFactor(int difficulty)
{
    switch (difficulty)
    {
        case PlayerAIDifficulty::Unfair:
            return 0.5f;
        case PlayerAIDifficulty::Nightmare:
            return 0.75f;
        case PlayerAIDifficulty::Impossible:
            return 1.0f;
        default:
            return 0.0f;
    }
}

// Rises with difficulty; Impossible has no case of its own and takes the full 1.0 of the default.
float PlayerDiplomacyAI::GetDiplomaticPointsDifficultyFactor(int difficulty)
{
    switch (difficulty)
    {
        case PlayerAIDifficulty::Easy:
            return 0.5f;
        case PlayerAIDifficulty::Medium:
            return 0.6f;
        case PlayerAIDifficulty::Hard:
            return 0.7f;
        case PlayerAIDifficulty::Unfair:
            return 0.8f;
        case PlayerAIDifficulty::Nightmare:
            return 0.9f;
        default:
            return 1.0f;
    }
}

float PlayerDiplomacyAI::GetCeaseFireIncomeFactor(int difficulty)
{
    switch (difficulty)
    {
        case PlayerAIDifficulty::Easy:
            return 1.5f;
        case PlayerAIDifficulty::Medium:
            return 1.4f;
        case PlayerAIDifficulty::Hard:
            return 1.3f;
        case PlayerAIDifficulty::Unfair:
            return 1.15f;
        case PlayerAIDifficulty::Nightmare:
            return 1.1f;
        default:
            return 1.0f;
    }
}

// ----------------------------------------------------------------------------------------------
// Saving

void PlayerDiplomacyAI::Load(Archive& archive)
{
    const int count = ArchiveArray::ReadCount(archive, L"playerInfoCount");
    // The count sizes the table, so a bad one fails the whole archive before anything in this
    // object is changed.
    if (archive.HasFailed() || count < 0 || count > PlayerSystem::MAX_PLAYER_COUNT)
    {
        archive.SetFailed();
        return;
    }
    m_PlayerInfos.Resize(count, false);
    for (int i = 0; i < count; ++i)
    {
        m_PlayerInfos.PushBack(PlayerInfo());
        // Reads into the entry just pushed, which counts on Resize having left the table empty so
        // that entry i is the new one.
        archive.ReadBlock(L"playerInfo", m_PlayerInfos[i]);
    }
    int tauntCount = 0;
    archive.ReadInt(L"tauntTimeCount", tauntCount);
    ASSERT_TEXT(tauntCount == TAUNT_TYPE_COUNT, L"elementCount == data->Size()");
    for (int i = 0; i < TAUNT_TYPE_COUNT && !archive.HasFailed(); ++i)
    {
        archive.ReadFloat(L"tauntTime", m_TauntTime[i]);
    }
    archive.ReadFloat(L"lastTauntTime", m_LastTauntTime);
    archive.ReadFloat(L"nextTimeToUpdateAlliances", m_NextTimeToUpdateAlliances);
    archive.ReadFloat(L"nextTimeToUpdateQuestsAndTaunts", m_NextTimeToUpdateQuestsAndTaunts);
    archive.ReadFloat(L"nextTimeToUpdateFosterTarget", m_NextTimeToUpdateFosterTarget);
    archive.ReadFloat(L"nextTimeToUpdateDiplomaticPoints", m_NextTimeToUpdateDiplomaticPoints);
    archive.ReadFloat(L"lastUpdateDiplomaticPointsTime", m_LastUpdateDiplomaticPointsTime);
    archive.ReadInt(L"fosterTargetIndex", m_FosterTargetIndex);
    m_QuestManager.Load(archive);
    m_AllyRequestManager.Load(archive);
    // Cleared first, so that no count from before the load survives if the archive does not supply
    // it.
    m_AllianceCounts = {};
    ArchiveArray::Read(archive, L"alliancesCounts", L"allianceCounts", m_AllianceCounts);
    archive.ReadFloat(L"diplomaticPoints", m_DiplomaticPoints);
    archive.ReadFloat(L"diplomaticRate", m_DiplomaticRate);
    // The periodic steps go on from where they were, so that a loaded game plays on as the saved one.
    archive.ReadFloat(L"lastUpdateTime", m_LastUpdateTime);
    archive.ReadFloat(L"nextTimeToUpdateMilitaryPresence", m_NextTimeToUpdateMilitaryPresence);
    archive.ReadFloat(L"nextTimeToOfferRandomQuest", m_NextTimeToOfferRandomQuest);
}

void PlayerDiplomacyAI::Save(Archive& archive) const
{
    archive.WriteInt(L"playerInfoCount", m_PlayerInfos.Size());
    for (int i = 0; i < m_PlayerInfos.Size(); ++i)
    {
        archive.WriteBlock(L"playerInfo", m_PlayerInfos[i]);
    }
    // Taunt times are this machine's own: a save without machine-local state holds zeros.
    archive.WriteInt(L"tauntTimeCount", TAUNT_TYPE_COUNT);
    for (int i = 0; i < TAUNT_TYPE_COUNT; ++i)
    {
        const float time = s_IsArchivingLocalState ? m_TauntTime[i] : 0.0f;
        archive.WriteFloat(L"tauntTime", time);
    }
    const float lastTauntTime = s_IsArchivingLocalState ? m_LastTauntTime : 0.0f;
    archive.WriteFloat(L"lastTauntTime", lastTauntTime);
    archive.WriteFloat(L"nextTimeToUpdateAlliances", m_NextTimeToUpdateAlliances);
    archive.WriteFloat(L"nextTimeToUpdateQuestsAndTaunts", m_NextTimeToUpdateQuestsAndTaunts);
    archive.WriteFloat(L"nextTimeToUpdateFosterTarget", m_NextTimeToUpdateFosterTarget);
    archive.WriteFloat(L"nextTimeToUpdateDiplomaticPoints", m_NextTimeToUpdateDiplomaticPoints);
    archive.WriteFloat(L"lastUpdateDiplomaticPointsTime", m_LastUpdateDiplomaticPointsTime);
    archive.WriteInt(L"fosterTargetIndex", m_FosterTargetIndex);
    m_QuestManager.Save(archive);
    m_AllyRequestManager.Save(archive);
    ArchiveArray::Write(archive, L"alliancesCounts", L"allianceCounts", m_AllianceCounts);
    archive.WriteFloat(L"diplomaticPoints", m_DiplomaticPoints);
    archive.WriteFloat(L"diplomaticRate", m_DiplomaticRate);
    archive.WriteFloat(L"lastUpdateTime", m_LastUpdateTime);
    archive.WriteFloat(L"nextTimeToUpdateMilitaryPresence", m_NextTimeToUpdateMilitaryPresence);
    archive.WriteFloat(L"nextTimeToOfferRandomQuest", m_NextTimeToOfferRandomQuest);
}

// Taunt times are not part of the sum: they belong to the local machine, and would make equal game
// states give different sums.
uint32_t PlayerDiplomacyAI::GetCheckSum() const
{
    CheckSum sum;
    for (int i = 0; i < m_PlayerInfos.Size(); ++i)
    {
        sum += CheckSum(m_PlayerInfos[i].GetCheckSum());
    }
    sum += CheckSum::FromFloat(m_NextTimeToUpdateAlliances);
    sum += CheckSum::FromFloat(m_NextTimeToUpdateQuestsAndTaunts);
    sum += CheckSum::FromFloat(m_NextTimeToUpdateFosterTarget);
    sum += CheckSum::FromFloat(m_NextTimeToUpdateDiplomaticPoints);
    sum += CheckSum::FromFloat(m_LastUpdateDiplomaticPointsTime);
    sum += CheckSum(m_FosterTargetIndex);
    sum += CheckSum(m_QuestManager.GetCheckSum());
    sum += CheckSum(m_AllyRequestManager.GetCheckSum());
    for (int i = 0; i < ALLIANCE_TYPE_COUNT; ++i)
    {
        sum += CheckSum(m_AllianceCounts[i]);
    }
    return sum.GetBits();
}

} // namespace Yarv

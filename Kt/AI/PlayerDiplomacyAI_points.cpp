/*
 * Decides when a computer player or the pirates may taunt the local human, turns the regard of the
 * other players into diplomatic points, and picks whom the owner fosters relations with. Taunts
 * pass a chain of eligibility checks and two timers, then go out as chat messages. Points grow or
 * shrink with the summed scores the others hold for the owner, not with the owner's own view of
 * them. UpdateFosterTarget reads those same scores to choose a target, and CheckFosterMissions
 * then sends missions to that target's planets, one per call.
 */
#include "Kt/AI/PlayerDiplomacyAI.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/String/String.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/AI/BuildAI.h"
#include "Kt/AI/BuildResearchAI.h"
#include "Kt/AI/PlayerDiplomacyAIDef.h"
#include "Kt/Command/Types/InGameChatMessageCommand.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IMission.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxySetup.h"
#include "Kt/Player/PlayerSetup.h"
#include "Kt/Player/PlayerSystem.h"

#include <cmath>
#include <string>

namespace Yarv
{

namespace
{

// The message type under which a taunt reaches the chat window.
constexpr int32_t TAUNT_CHAT_MESSAGE_TYPE = 5;
// A sender says at most one timed taunt in this many seconds.
constexpr float TIMED_TAUNT_GAP = 60.0f;
// A player close to a diplomatic victory: this share of the victory points.
constexpr float NEAR_DIPLOMATIC_VICTORY_SHARE = 0.75f;
// A computer player is established once it has owned this many planets, or after this long.
constexpr int ESTABLISHED_PLANET_COUNT = 4;
constexpr float ESTABLISHED_MINUTES = 20.0f;

} // namespace

// ----------------------------------------------------------------------------------------------
// Taunts

float PlayerDiplomacyAI::GetTauntCooldown(TauntType::Enum type)
{
    // The result has three meanings for CanSendTaunt: a positive value is a timed taunt, 0 is one
    // without a cooldown, and a negative value is no taunt type at all and is refused.
    switch (type)
    {
        case TauntType::AllyBackUpArrived:
        case TauntType::AllyBackUpEnRoute:
        case TauntType::AllyCapitalShipLost:
        case TauntType::AllyPlanetLost:
        case TauntType::AllyPlanetUnderAttack:
        case TauntType::BountyIncreasedOther:
        case TauntType::HostileFleetArrived:
        case TauntType::HostilePlanetDestroyed:
        case TauntType::PlayerDetectedEnroute:
        case TauntType::HostileFleetEnroute:
        case TauntType::HostileFleetEnrouteForAttack:
        case TauntType::PirateRaidStart:
            return 60.0f;
        case TauntType::AllyResourcesReceived:
            return 20.0f;
        case TauntType::RandomThreat:
        case TauntType::RandomFriendly:
            return 300.0f;
        case TauntType::AllyDefenseRequest:
        case TauntType::AllyAttackRequest:
        case TauntType::AllyTradeportRequest:
            return 180.0f;
        default:
            // The default branch gets both the valid types without a cooldown of their own and
            // values outside the enum, so the range test has to tell them apart.
            if (type < 0 || type >= TauntType::Count)
            {
                ASSERT(false);
                return -1.0f;
            }
            return 0.0f;
    }
}

// The receiver's time is kept per type and shared by all senders, so two players cannot repeat the
// same timed line to one listener within its cooldown. For RandomThreat (300 s) at now = 1000, the
// listener must last have heard one before 700 and the sender must last have spoken before 940.
// Both comparisons refuse equality, so even a type with cooldown 0 goes at most once at the same
// game time.
bool PlayerDiplomacyAI::CanSendTaunt(TauntType::Enum type, float now, float& receiverTauntTime,
                                     float& senderLastTauntTime)
{
    const float cooldown = GetTauntCooldown(type);
    if (cooldown < 0.0f || now - receiverTauntTime <= cooldown)
    {
        return false;
    }
    // Untimed taunts skip this gap but still stamp the sender's time below, so an untimed line at
    // 1000 holds back the sender's timed ones until after 1060.
    if (cooldown > 0.0f && now - senderLastTauntTime <= TIMED_TAUNT_GAP)
    {
        return false;
    }
    senderLastTauntTime = now;
    receiverTauntTime = now;
    return true;
}

// Finds the sender's own diplomacy and lets it speak, so all checks and timers of the member
// version apply. An empty slot or an entity without a player component also gives false.
bool PlayerDiplomacyAI::SendTaunt(int senderIndex, TauntType::Enum type, const wchar_t* parameter,
                                  const PlayerSystem& players)
{
    if (senderIndex < 0 || senderIndex >= players.GetPlayerCount())
    {
        return false;
    }
    Entity* const pSender = players.GetAnyPlayer(senderIndex);
    return pSender != nullptr && pSender->GetIPlayerPtr() != nullptr &&
           pSender->GetIPlayerPtr()->GetDiplomacyAI().SendTaunt(type, parameter);
}

// The test against -1 keeps a missing listener from matching an active player index that is also
// -1.
bool PlayerDiplomacyAI::SendTauntTo(TauntType::Enum type, int listenerIndex)
{
    const PlayerSystem* const pPlayers = GetPlayer().GetPlayerSystem();
    return pPlayers != nullptr && listenerIndex != -1 && listenerIndex == pPlayers->GetActivePlayerIndex() &&
           SendTaunt(type, L"");
}

// Returns true only once the chat command has been executed. The listener is this machine's active
// player, who must not be the sender or under computer control; the sender must be a computer
// player or the pirates, and neither may have lost.
bool PlayerDiplomacyAI::SendTaunt(TauntType::Enum type, const wchar_t* parameter)
{
    ASSERT_TEXT(type != TauntType::Invalid, L"tauntType != TauntType::Invalid");
    // The type indexes the listener's timer array further down, so it must be in range before
    // anything else is done with it.
    if (type < 0 || type >= TauntType::Count)
    {
        return false;
    }
    IPlayer& sender = GetPlayer();
    PlayerSystem* const pPlayers = sender.GetPlayerSystem();
    Entity* const pReceiverEntity = pPlayers != nullptr ? pPlayers->GetActivePlayer() : nullptr;
    IPlayer* const pReceiver = pReceiverEntity != nullptr ? pReceiverEntity->GetIPlayerPtr() : nullptr;
    if (pReceiver == nullptr || pReceiver == &sender || pReceiver->IsPlayerAIControlActive())
    {
        return false;
    }
    if (!sender.IsPlayerAIControlActive() && !sender.IsPirateRaider())
    {
        return false;
    }
    if (sender.HasLost() || pReceiver->HasLost())
    {
        return false;
    }
    const int receiverIndex = pReceiver->GetIndex();
    if (!PlayerSystem::IsNormalPlayerIndex(receiverIndex))
    {
        return false;
    }
    // The pirates know everyone; a normal player only those its sensors have met.
    if (!sender.IsPirateRaider())
    {
        const AllPlayerSensorInfo& sensors = sender.GetSensorInfo();
        // The bound is tested first because the sensor table is indexed with the listener's index
        // right after it.
        if (receiverIndex >= sensors.GetPlayerCount() || !sensors.GetPlayerSensorInfo(receiverIndex).IsDiscovered())
        {
            return false;
        }
    }
    PlayerDiplomacyAI& receiver = pReceiver->GetDiplomacyAI();
    // This check changes state when it succeeds, so it has to follow the eligibility checks;
    // placed earlier, a refused taunt would still use up the cooldown. The per-type time belongs
    // to the listener, the last-spoken time to this sender.
    if (!CanSendTaunt(type, GetNow(), receiver.m_TauntTime[type], m_LastTauntTime))
    {
        return false;
    }
    const wchar_t* const phrase = sender.GetDef().diplomacy.GetRandomTauntText(type);
    if (phrase == nullptr)
    {
        return false;
    }
    std::wstring text = phrase;
    // The phrase serves as a format string only when there is both a parameter and a place for it;
    // otherwise it is sent unformatted, so Format is not run with a missing argument.
    if (parameter != nullptr && parameter[0] != L'\0' && text.find(L"%s") != std::wstring::npos)
    {
        wchar_t formatted[256];
        String::Format(formatted, phrase, parameter);
        text = formatted;
    }
    // The line reaches the chat window as a chat message of the sender to this machine's player.
    InGameChatMessageCommand command;
    command.message.AssignTruncated(text.c_str());
    command.fromPlayer = sender.GetIndex();
    command.sendToPlayer[receiverIndex] = true;
    command.messageType = TAUNT_CHAT_MESSAGE_TYPE;
    command.SetSenderPlayerIndex(sender.GetIndex());
    command.Execute(&pPlayers->GetGalaxy());
    return true;
}

// ----------------------------------------------------------------------------------------------
// Diplomatic points

float PlayerDiplomacyAI::GetDiplomaticSupport() const
{
    const IPlayer& owner = GetPlayer();
    float support = 0.0f;
    for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
    {
        IPlayer* const pOther = GetOtherPlayer(i);
        // Empty seats, the owner and players who are out of the game have no say, so support drops
        // or rises at the next update when another player is defeated.
        if (pOther == nullptr || i == owner.GetIndex() || !pOther->IsInPlay() || pOther->HasLost())
        {
            continue;
        }
        // The direction matters: this is what the other player thinks of the owner. A score can be
        // negative and then cancels goodwill from others.
        support += pOther->GetDiplomacyAI().GetRelationshipScore(owner.GetIndex());
    }
    return support;
}

// The goal scales with the seats in use: with a multiplier of 500, four seats need 2000 points.
// Without a player system it is 0.
float PlayerDiplomacyAI::GetDiplomaticVictoryPoints() const
{
    const PlayerSystem* const pPlayers = GetPlayer().GetPlayerSystem();
    const int slots = pPlayers != nullptr ? pPlayers->CountInUseNormalSlots() : 0;
    return static_cast<float>(slots) * GetDef().diplomaticVictoryMultiplier;
}

// With a positive per-point rate of 0.01, speed 1, six seats and two players remaining, a support
// of 50 gives 0.01 * 1 * 3 * 50 = 1.5 points per second for a human. With a negative per-point
// rate of 0.02, a support of -50 gives -3.
float PlayerDiplomacyAI::GetDiplomaticPointsRate(float support, float speedScalar, int slotsInUse, int playersRemaining,
                                                 bool isComputer, int difficulty)
{
    const PlayerDiplomacyAIDef& def = GetDef();
    // A support of exactly 0 takes the negative branch, which does no harm because the rate is
    // multiplied by its magnitude at the end.
    const float perPoint =
        support > 0.0f ? def.positiveDiplomaticPointsPerPoint : -def.negativeDiplomaticPointsPerPoint;
    // Whole-number division makes the share move in steps: six seats with four players left give
    // 1, with three left 2. No players remaining gives 0 and avoids dividing by zero.
    const int share = playersRemaining > 0 ? slotsInUse / playersRemaining : 0;
    float rate = perPoint * speedScalar * static_cast<float>(share);
    if (isComputer)
    {
        rate *= GetDiplomaticPointsDifficultyFactor(difficulty);
    }
    // The rate is signed by the support: points are lost, not won, while the others think ill of
    // the player.
    return rate * std::fabs(support);
}

void PlayerDiplomacyAI::UpdateDiplomaticPoints()
{
    IPlayer& owner = GetPlayer();
    PlayerSystem* const pPlayers = owner.GetPlayerSystem();
    const float now = GetNow();
    if (pPlayers == nullptr || now <= m_NextTimeToUpdateDiplomaticPoints)
    {
        return;
    }
    Galaxy& galaxy = pPlayers->GetGalaxy();
    const Entity* const pEntity = owner.GetOwner();
    if (pEntity == nullptr || !GalaxySetup::IsPlayerActive(*pEntity, GalaxySetup::IsNetworkedGame(galaxy)))
    {
        return;
    }
    // Points are paid for the time that really passed, not for the nominal period, so a late call
    // loses nothing: a rate of 1.5 over 32 s adds 48.
    const float elapsed = now - m_LastUpdateDiplomaticPointsTime;
    const float speedScalar = g_GameplayConstantsSystem.GetDiplomaticPointsSpeedData(pPlayers->GetGameOptions())
                                  .diplomaticPointsRateSpeedScalar;
    m_DiplomaticRate = GetDiplomaticPointsRate(GetDiplomaticSupport(), speedScalar, pPlayers->CountInUseNormalSlots(),
                                               GetPlayersRemaining(), owner.IsPlayerAIControlActive(),
                                               pPlayers->GetPlayerSetupSlot(owner.GetIndex()).aiDifficulty);
    m_DiplomaticPoints += m_DiplomaticRate * elapsed;
    // The total has a floor of 0, so a long spell of ill will builds up no debt that later
    // goodwill would first have to pay off.
    if (m_DiplomaticPoints <= 0.0f)
    {
        m_DiplomaticPoints = 0.0f;
    }
    m_LastUpdateDiplomaticPointsTime = now;
    // The schedule advances by whole periods from its previous value, not from now. After a gap,
    // later calls run without waiting until it has caught up; their elapsed time is short, so
    // nothing is paid twice.
    m_NextTimeToUpdateDiplomaticPoints += DIPLOMATIC_POINTS_PERIOD;
    if (GetDiplomaticVictoryPoints() * NEAR_DIPLOMATIC_VICTORY_SHARE < m_DiplomaticPoints)
    {
        // Placeholder: the relationships screen hears that this player nears a diplomatic victory,
        // with the relationships screen.
    }
}

// ----------------------------------------------------------------------------------------------
// Foster target

void PlayerDiplomacyAI::UpdateFosterTarget()
{
    IPlayer& owner = GetPlayer();
    const int self = owner.GetIndex();
    // Only pacts that both sides hold count, and a player with both pacts goes into the peace list
    // alone.
    FixedVector<int, PlayerSystem::NORMAL_PLAYER_COUNT> peace;
    FixedVector<int, PlayerSystem::NORMAL_PLAYER_COUNT> ceaseFire;
    for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
    {
        if (i == self || GetOtherPlayer(i) == nullptr)
        {
            continue;
        }
        if (owner.HasMutualAllianceType(i, AllianceType::PeaceTreaty))
        {
            peace.PushBack(i);
        }
        else if (owner.HasMutualAllianceType(i, AllianceType::CeaseFire))
        {
            ceaseFire.PushBack(i);
        }
    }
    // Cease-fire partners are considered only when there is no peace partner at all, even if the
    // peace partners are then all ruled out below.
    const FixedVector<int, PlayerSystem::NORMAL_PLAYER_COUNT>& candidates = peace.Size() > 0 ? peace : ceaseFire;
    FixedVector<int, PlayerSystem::NORMAL_PLAYER_COUNT> ties;
    // Starting at 0 rules out anyone with a negative score, while a score of exactly 0 still
    // qualifies as a tie. Scores of 0, 40, 40 and 25 leave the two players at 40 in the list.
    float best = 0.0f;
    for (int n = 0; n < candidates.Size(); ++n)
    {
        const int candidate = candidates[n];
        // A player whom one of the owner's partners already fosters is left out, so partners
        // spread their efforts over different targets.
        if (IsFosteredByPartner(candidate))
        {
            continue;
        }
        const float score = GetOtherPlayer(candidate)->GetDiplomacyAI().GetRelationshipScore(self);
        if (score == best)
        {
            ties.PushBack(candidate);
        }
        else if (score > best)
        {
            ties.Clear();
            ties.PushBack(candidate);
            best = score;
        }
    }
    // The choice among equals comes from the deterministic stream, as this decision changes the
    // game's state. The size test comes first because an empty list has no index to draw; -1 then
    // stands for no target.
    const int target = ties.Size() > 0 ? ties[g_Core.GetDeterministicRandomStream().GetInt(0, ties.Size() - 1)] : -1;
    // An unchanged target must leave here, or its running missions would be finished at every
    // update.
    if (target == m_FosterTargetIndex)
    {
        return;
    }
    m_FosterTargetIndex = target;
    EntityList missions;
    owner.GetMissionManagement().GetMissionsOfType(MissionType::FosterRelationships, missions);
    // These missions were created for the previous target's planets, so they end with the change;
    // CheckFosterMissions starts those for the new target.
    for (EntityList::Iterator it = missions.Begin(); it != missions.End(); ++it)
    {
        if (IMission* const pMission = (*it)->GetIMissionPtr())
        {
            pMission->Finish();
        }
    }
}

// Looks just one step away, at the targets of players with whom the owner has a mutual peace
// treaty or cease fire. The index asked about must be a real player's, since a partner without a
// target holds -1 and would match a query for -1.
bool PlayerDiplomacyAI::IsFosteredByPartner(int playerIndex) const
{
    const IPlayer& owner = GetPlayer();
    for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
    {
        IPlayer* const pPartner = GetOtherPlayer(i);
        if (pPartner == nullptr || i == owner.GetIndex())
        {
            continue;
        }
        const bool isPartner = owner.HasMutualAllianceType(i, AllianceType::PeaceTreaty) ||
                               owner.HasMutualAllianceType(i, AllianceType::CeaseFire);
        if (isPartner && pPartner->GetDiplomacyAI().GetFosterTargetIndex() == playerIndex)
        {
            return true;
        }
    }
    return false;
}

// Creates at most one mission per call, so the number builds up over successive calls until it
// reaches the limit or each of the target's planets has one.
void PlayerDiplomacyAI::CheckFosterMissions()
{
    IPlayer& owner = GetPlayer();
    // Besides a target, the owner needs its envoy researches complete and must count as
    // established by the planet count or the minutes given.
    if (m_FosterTargetIndex == -1 || !owner.GetBuildAI().GetResearchAI().AreEnvoyResearchesComplete() ||
        !owner.IsReadyToExpand(ESTABLISHED_PLANET_COUNT, ESTABLISHED_MINUTES))
    {
        return;
    }
    IPlayer* const pTarget = GetOtherPlayer(m_FosterTargetIndex);
    if (pTarget == nullptr)
    {
        return;
    }
    EntityList missions;
    owner.GetMissionManagement().GetMissionsOfType(MissionType::FosterRelationships, missions);
    // The limit covers all foster missions the owner has at the moment, so finished ones must drop
    // out of the list before new ones can follow.
    if (missions.Size() >= MAX_FOSTER_MISSIONS)
    {
        return;
    }
    const EntityList& planets = pTarget->GetOwnedPlanets();
    for (EntityList::ConstIterator it = planets.Begin(); it != planets.End(); ++it)
    {
        // A planet that already has a foster mission from the owner is passed over, which keeps
        // the missions to one per planet.
        if (owner.GetMissionManagement().FindMission(*it, MissionType::FosterRelationships) == nullptr)
        {
            owner.GetMissionManagement().CreateFosterRelationshipsMission(*it);
            return;
        }
    }
}

} // namespace Yarv

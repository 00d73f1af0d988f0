#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/Render/Color.h"
#include "Kt/AI/AllyRequestManager.h"
#include "Kt/AI/QuestManager.h"
#include "Kt/Player/PlayerConst.h"
#include "Kt/Player/PlayerEconomyTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Yarv
{

class Command;
class Entity;
class IPlayer;
class PlayerAI;
class PlayerDiplomacyAIDef;
class PlayerSystem;

// The twelve parts of one player's regard for another; the relationship is their sum.
namespace RelationshipModType
{
enum Enum : int32_t
{
    Invalid = -1,
    AggressivenessRating,
    RaceRelations,
    AdjacentTerritory,
    Missions,
    MissionRejections,
    MilitaryPresence,
    MilitaryActions,
    DiplomaticActions,
    ResourceGiven,
    EnvoyBonus,
    ResearchBonus,
    IsHuman,
    Count
};
// The relationship info card's label of the factor; null, reported, outside 0..11.
const wchar_t* ToLabelStringID(int factor);
} // namespace RelationshipModType

// The events that move a relationship factor.
namespace RelationshipChangeType
{
enum Enum : int32_t
{
    Invalid = -1,
    RaceRelations,
    MissionResult,
    MilitaryAction,
    DiplomaticAction,
    AdjacentTerritoryGained,
    AdjacentTerritoryLost,
    ControlSwitched,
    ResourcesGiven,
    EnvoyBonus,
    MissionRejected,
    MaximizeDiplomaticActions,
    AIBonus,
    BrokePeaceTreaty,
    BrokeCeaseFire,
    Count
};
} // namespace RelationshipChangeType

// The named bands of a relationship value, from "Hateful" to "Devoted".
namespace RelationshipLevel
{
enum Enum : int32_t
{
    Hateful,
    Abysmal,
    Warming,
    Neutral,
    Friendly,
    Peaceful,
    Cooperative,
    Beneficial,
    Symbiotic,
    Devoted,
    Count
};
// Null, reported, outside 0..9.
const wchar_t* ToName(int level);
const wchar_t* ToStringID(int level);
} // namespace RelationshipLevel

// What a treaty decision is about: answering an offer, making one, or ending a pact.
namespace TreatyDecision
{
enum Enum : int32_t
{
    Accept = 1,
    Offer = 2,
    Break = 3
};
} // namespace TreatyDecision

// The answer a computer player gives on a pact, as its taunt says it.
namespace AllianceResponse
{
enum Enum : int32_t
{
    Reject,
    Accept,
    Offer,
    Break
};
} // namespace AllianceResponse

// One player's diplomatic memory of every other player, held by its player AI: twelve relationship
// factors per other player, moved by game events and a periodic update, and the pacts, taunts,
// diplomatic points and foster target that follow from them. Every player has one; only a computer
// player decides with it, but the regard of every player, human or computer, feeds the diplomatic
// points of the others. Its decisions reach the galaxy as the commands a human player would send,
// stamped with the owner.
class PlayerDiplomacyAI : public Archivable
{
public:
    static constexpr int FACTOR_COUNT = RelationshipModType::Count;
    static constexpr int TAUNT_TYPE_COUNT = TauntType::Count;
    static constexpr int ALLIANCE_TYPE_COUNT = AllianceType::Count;
    // The events a caller may ask the relationship change of.
    static constexpr int EVENT_CODE_COUNT = 10;
    // Event codes of GetEventRelationshipChange.
    static constexpr int EVENT_PLANET_ATTACKED_WITH_SHIPS = 3;
    static constexpr int EVENT_PLANET_BOMBED = 7;
    static constexpr int EVENT_ALLIANCE_CHANGED = 9;
    // Seconds between the periodic steps.
    static constexpr float MILITARY_PRESENCE_PERIOD = 300.0f;
    static constexpr float FOSTER_TARGET_PERIOD = 600.0f;
    static constexpr float DIPLOMATIC_POINTS_PERIOD = 30.0f;
    static constexpr int MAX_FOSTER_MISSIONS = 8;

    // What this player remembers of one other player.
    class PlayerInfo : public Archivable
    {
    public:
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;
        uint32_t GetCheckSum() const;

        // Game seconds of this player's last treaty offer to that player.
        float lastOfferTime = 0.0f;
        FixedArray<float, FACTOR_COUNT> relationshipMod{};
    };

    explicit PlayerDiplomacyAI(PlayerAI& owner);
    virtual ~PlayerDiplomacyAI();
    PlayerDiplomacyAI(const PlayerDiplomacyAI&) = delete;
    PlayerDiplomacyAI& operator=(const PlayerDiplomacyAI&) = delete;

    // The constants of the gameplay constants file.
    static const PlayerDiplomacyAIDef& GetDef();

    // At the start of a new game, once every player exists: one memory per player of the galaxy.
    void InitializeAtGameStart();
    int GetPlayerInfoCount() const { return m_PlayerInfos.Size(); }
    const PlayerInfo* GetPlayerInfo(int otherIndex) const;

    // The relationship. Every operation that takes a player index ignores an index outside the
    // memory (no change, and 0 for a query).
    void SetAggressivenessRating(int otherIndex, float value);
    void ChangeRelationship(int otherIndex, RelationshipChangeType::Enum changeType, float amount);
    // Factor -1 is the relationship value: the sum of the factors within 0..maxRelationship.
    float GetRelationshipFactor(int otherIndex, int factor) const;
    float GetRelationshipValue(int otherIndex) const { return GetRelationshipFactor(otherIndex, -1); }
    float GetRelationshipTotal(int otherIndex) const;
    // The sum of the factors but the envoy bonus capped at maxRelationship, then the envoy bonus on
    // top, capped at twice that; unbounded below.
    float GetRelationshipScore(int otherIndex) const;
    // Another player gave this one resources.
    void ResourcesGiven(ResourceType::Enum type, int giverIndex, float amount);
    void UpdateMilitaryPresence(int otherIndex);
    // The military presence factor from the fleet supply the two players use.
    static float GetMilitaryPresenceFactor(float own, float theirs, float fleetStrengthMin);
    static float GetEventRelationshipChange(int eventCode);
    // Presentation of a relationship value, for the relationship info card: the last level whose
    // threshold the value (0 at least) reaches.
    static RelationshipLevel::Enum GetRelationshipLevel(float value, const PlayerDiplomacyAIDef& def);
    static const wchar_t* GetRelationshipLevelText(float value);
    static Color GetRelationshipChangeColor(float value);
    static Color GetRelationshipColor(float value, float maxRelationship);
    static const wchar_t* GetRelationshipFactorLabel(int factor);
    // Every 10 s of game time while the owner is under computer control.
    void Update();
    // An entity leaves the galaxy: nothing of the diplomacy may point at it afterwards.
    void ForgetEntity(const Entity& entity);
    // One line per other player in use.
    void GetDebugLines(std::vector<std::wstring>& lines) const;

    // The count of other players toward whom the owner holds its side of a pact of the type, kept
    // by the owner's alliances.
    void OnAllianceCountChanged(AllianceType::Enum type, bool isSet);
    int GetAllianceCount(AllianceType::Enum type) const;

    // Treaties.
    void UpdateTreaties();
    void UpdateAllianceOffers();
    void EnforceRelationshipRequirements(int otherIndex);
    bool ShouldResign() const;
    bool CanChangeAllianceIgnoringRelationship(int otherIndex, AllianceType::Enum type) const;
    bool ShouldAcceptAlliance(int otherIndex, AllianceType::Enum type);
    bool ShouldOfferAlliance(int otherIndex, AllianceType::Enum type);
    bool ShouldBreakAlliance(int otherIndex, AllianceType::Enum type);
    bool EvaluateAllianceChange(int otherIndex, AllianceType::Enum type, TreatyDecision::Enum decision) const;
    static float GetTreatyThreshold(int decision, AllianceType::Enum type);
    static TauntType::Enum GetAllianceTauntType(int response, AllianceType::Enum type);
    void SendAllianceTaunt(AllianceResponse::Enum response, AllianceType::Enum type, int otherIndex);
    int GetPlayersRemaining() const;
    int GetPeacePartnerCount() const;
    int GetHumanSlotPeacePartnerCount() const;
    bool HasMutualAllianceWithAllParticipants(AllianceType::Enum type) const;

    // Taunts: lines the owner, a computer player or the pirates, says to the local human player.
    bool SendTaunt(TauntType::Enum type, const wchar_t* parameter);
    // A taunt meant for one player (a quest's sender, an ally who asked for help): said only when that
    // player is the local human.
    bool SendTauntTo(TauntType::Enum type, int listenerIndex);
    // False for a sender that is no player.
    static bool SendTaunt(int senderIndex, TauntType::Enum type, const wchar_t* parameter, const PlayerSystem& players);
    // Stamps both timers when the taunt may go.
    static bool CanSendTaunt(TauntType::Enum type, float now, float& receiverTauntTime, float& senderLastTauntTime);
    static float GetTauntCooldown(TauntType::Enum type);
    // Game seconds of the last taunt of the type this player heard, and of the last it said.
    float GetTauntTime(TauntType::Enum type) const
    {
        return type >= 0 && type < TAUNT_TYPE_COUNT ? m_TauntTime[type] : 0.0f;
    }
    float GetLastTauntTime() const { return m_LastTauntTime; }
    // Whether the save system writes machine-local state (the taunt timers).
    static void SetArchivingLocalState(bool isArchiving) { s_IsArchivingLocalState = isArchiving; }
    // The developer switch under which computer players accept every pact and break none.
    static bool IsAlwaysAcceptAlliancesOn() { return s_IsAlwaysAcceptAlliancesOn; }
    static void SetAlwaysAcceptAlliancesOn(bool isOn) { s_IsAlwaysAcceptAlliancesOn = isOn; }

    // Diplomatic points and the foster target.
    float GetDiplomaticSupport() const;
    float GetDiplomaticVictoryPoints() const;
    void UpdateDiplomaticPoints();
    void UpdateFosterTarget();
    void CheckFosterMissions();
    bool IsFosteredByPartner(int playerIndex) const;
    int GetFosterTargetIndex() const { return m_FosterTargetIndex; }
    // The quests the player sent, and its answers to its allies' requests for help.
    QuestManager& GetQuestManager() { return m_QuestManager; }
    const QuestManager& GetQuestManager() const { return m_QuestManager; }
    AllyRequestManager& GetAllyRequestManager() { return m_AllyRequestManager; }
    const AllyRequestManager& GetAllyRequestManager() const { return m_AllyRequestManager; }
    float GetDiplomaticPoints() const { return m_DiplomaticPoints; }
    float GetDiplomaticRate() const { return m_DiplomaticRate; }
    // Points per second for a support: the per-point rate by its sign, the pace, the share of the
    // seats still playing (an integer division) and, for a computer player, its difficulty.
    static float GetDiplomaticPointsRate(float support, float speedScalar, int slotsInUse, int playersRemaining,
                                         bool isComputer, int difficulty);
    // Rate factors by the AI difficulty.
    static float GetDiplomaticPointsDifficultyFactor(int difficulty);
    static float GetAIBonusDifficultyFactor(int difficulty);
    static float GetCeaseFireIncomeFactor(int difficulty);

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    uint32_t GetCheckSum() const;

private:
    IPlayer& GetPlayer();
    const IPlayer& GetPlayer() const;
    bool IsValidIndex(int otherIndex) const { return otherIndex >= 0 && otherIndex < m_PlayerInfos.Size(); }
    // The other player's component, or null.
    IPlayer* GetOtherPlayer(int otherIndex) const;
    // Game seconds.
    static float GetNow();
    bool IsSimulationStarted() const;
    void ApplyControlSwitched(int otherIndex);
    // The owner's decisions, as the commands a human would send.
    void SetAllianceByCommand(int otherIndex, AllianceType::Enum type);
    void GoToWarByCommand(int otherIndex);
    void ExecuteAsOwner(Command& command);
    // Clears the other player's offer of the type to the owner.
    void RejectOffer(int otherIndex, AllianceType::Enum type);

    static bool s_IsArchivingLocalState;
    static bool s_IsAlwaysAcceptAlliancesOn;

    PlayerAI& m_Owner;
    DynamicVector<PlayerInfo, 1> m_PlayerInfos;
    FixedArray<float, TAUNT_TYPE_COUNT> m_TauntTime{};
    float m_LastTauntTime = 0.0f;
    float m_NextTimeToUpdateAlliances = 0.0f;
    float m_NextTimeToUpdateQuestsAndTaunts = 0.0f;
    float m_NextTimeToUpdateFosterTarget = 0.0f;
    float m_NextTimeToUpdateMilitaryPresence = 0.0f;
    float m_NextTimeToOfferRandomQuest = 0.0f;
    float m_NextTimeToUpdateDiplomaticPoints = 0.0f;
    float m_LastUpdateDiplomaticPointsTime = 0.0f;
    int32_t m_FosterTargetIndex = -1;
    QuestManager m_QuestManager;
    AllyRequestManager m_AllyRequestManager;
    float m_LastUpdateTime = 0.0f;
    float m_DiplomaticPoints = 0.0f;
    float m_DiplomaticRate = 0.0f;
    FixedArray<int32_t, ALLIANCE_TYPE_COUNT> m_AllianceCounts{};
};

} // namespace Yarv

#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"
#include "Kt/Player/PlayerEconomyTypes.h"

#include <cfloat>
#include <cstdint>
#include <string>

namespace Yarv
{

class Archive;
class Entity;
class IPlayer;
class PlayerSystem;

namespace QuestType
{
// Values and names are a data and save vocabulary.
enum Enum : int32_t
{
    Invalid = -1,
    BombAnyPlanet,
    GiveResources,
    KillShips,
    KillCivilianStructures,
    KillTacticalStructures,
    Count
};
// Null, after the assertion, for a value outside BombAnyPlanet to KillTacticalStructures.
const wchar_t* ToString(Enum type);
// Whether the quest is aimed at a third player's planets or entities.
inline bool HasTargetPlayer(Enum type)
{
    return type == BombAnyPlanet || type == KillShips || type == KillCivilianStructures ||
           type == KillTacticalStructures;
}
} // namespace QuestType

namespace QuestConstraintType
{
enum Enum : int32_t
{
    Invalid = -1,
    TargetHappiness,
    TargetCreditIncome,
    TargetMetalIncome,
    TargetCrystalIncome,
    TargetTacticalSlots,
    TargetCivilianSlots,
    TargetShipSlots,
    TargetDist,
    Count
};
const wchar_t* ToString(Enum type);
} // namespace QuestConstraintType

// One kind of quest, as its definition file gives it: the task, the time allowed, the reward, the
// relationship it moves, and the constraints on whom it may be sent to and aimed at.
class IQuestDefinition : public Archivable
{
public:
    static constexpr int MAX_CONSTRAINTS = 8;
    static constexpr int STRING_ID_SIZE = 256;

    // One constraint: the measured value must lie between min and max.
    class MinMax : public Archivable
    {
    public:
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;
        bool Passes(float value) const { return min <= value && value <= max; }

        QuestConstraintType::Enum type = QuestConstraintType::Invalid;
        float min = 0.0f;
        float max = FLT_MAX;
    };

    // What a constraint measures of the player under test.
    class TargetValidation
    {
    public:
        virtual ~TargetValidation() = default;
        virtual float GetValue(QuestConstraintType::Enum type) const = 0;
    };

    // The measures of player T as seen by player V, with distances from player A's territory.
    class TargetValidationForPlayer : public TargetValidation
    {
    public:
        TargetValidationForPlayer(const PlayerSystem& players, int viewer, int second, int tested)
            : m_Players(players), m_Viewer(viewer), m_Second(second), m_Tested(tested)
        {
        }
        float GetValue(QuestConstraintType::Enum type) const override;

    private:
        const PlayerSystem& m_Players;
        int m_Viewer;
        int m_Second;
        int m_Tested;
    };

    virtual ~IQuestDefinition() = default;
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // For the receiver (viewer and second = sender, tested = receiver) or the target (viewer = sender,
    // second = receiver, tested = target): the tested player is not the second one (nor, for a
    // target, the viewer) and every constraint of the list passes.
    static bool CheckConstraints(const IQuestDefinition& definition, bool forReceiver, int viewer, int second,
                                 int tested, const TargetValidation& validation);

    wchar_t titleStringId[STRING_ID_SIZE] = {};
    wchar_t infoCardDescStringId[STRING_ID_SIZE] = {};
    QuestType::Enum questType = QuestType::Invalid;
    float duration = 0.0f;
    float happinessChangeForSuccess = 0.0f;
    float happinessChangeForFailure = 0.0f;
    Price reward;
    Price priceDemanded;
    float valueToKill = 0.0f;
    FixedVector<MinMax, MAX_CONSTRAINTS> receiverConstraints;
    FixedVector<MinMax, MAX_CONSTRAINTS> targetConstraints;
    float weight = 0.0f;
};

// The state of one quest: one player (the sender) sets another (the receiver) a task against a third
// (the target) within a time limit. Progress events from the player system move it on; Finish pays
// the reward, moves the sender's regard for the receiver and tells both players.
class IQuest : public EntityInterface
{
public:
    IQuest(Entity* pOwner, const IQuestDefinition& definition) : EntityInterface(pOwner), m_Def(definition) {}
    virtual ~IQuest() = default;

    const IQuestDefinition& GetQuestDefinition() const { return m_Def; }
    QuestType::Enum GetQuestType() const { return m_Def.questType; }

    void Start(int senderPlayerIndex, int receiverPlayerIndex);
    void SetTargetForBombAnyPlanet(int targetPlayerIndex);
    void SetTargetPlayerIndex(int targetPlayerIndex) { m_TargetPlayerIndex = targetPlayerIndex; }
    void SetTargetAndPrice(int targetPlayerIndex, const Price& price);
    void SetTargetAndKills(int targetPlayerIndex, float kills);
    void SetIsPlayerCreatedQuest() { m_IsPlayerCreatedQuest = true; }
    void SetOverrideDuration(float duration) { m_OverrideDuration = duration; }
    void SetOverrideReward(const Price& reward) { m_OverrideReward = reward; }
    void SetValueToKillRemaining(float kills) { m_ValueToKillRemaining = kills; }
    void SetPriceRemaining(const Price& price) { m_PriceRemaining = price; }
    void SetIsPirateQuest(bool isPirateQuest) { m_IsPirateQuest = isPirateQuest; }
    void SetPlanetID(int planetID) { m_PlanetID = planetID; }
    void SetStartTime(float time) { m_StartTime = time; }

    bool IsDone() const { return m_IsDone; }
    bool IsSuccess() const { return m_IsSuccess; }
    int GetSenderPlayerIndex() const { return m_SenderPlayerIndex; }
    int GetReceiverPlayerIndex() const { return m_ReceiverPlayerIndex; }
    int GetTargetPlayerIndex() const { return m_TargetPlayerIndex; }
    float GetStartTime() const { return m_StartTime; }
    float GetValueToKillRemaining() const { return m_ValueToKillRemaining; }
    Price GetPriceRemaining() const { return m_PriceRemaining; }
    bool IsPlayerCreatedQuest() const { return m_IsPlayerCreatedQuest; }
    bool IsPirateQuest() const { return m_IsPirateQuest; }
    int GetPlanetID() const { return m_PlanetID; }

    float GetDuration() const;
    float GetTimeRemaining() const;
    bool IsExpired() const { return GetTimeRemaining() <= 0.0f; }
    float GetHappinessChangeForSuccess() const;
    float GetHappinessChangeForFailure() const;
    Price GetReward() const;

    // The texts of the notices and the quest window, in this machine's language.
    std::wstring GetTitleText() const;
    std::wstring GetDescriptionText() const;
    std::wstring GetStatusText() const;

    // Progress, forwarded by the player system to every open quest.
    void OnPlanetBombed(int bomberPlayerIndex, const Entity& planet);
    void OnResourcesGiven(int giverPlayerIndex, const Price& resources);
    void OnResourcesGivenToPlayer(int recipientPlayerIndex, int giverPlayerIndex, const Price& resources);
    void OnEntityKilled(int killerPlayerIndex, const Entity& entity);

    // Ends the quest; only the first call after it was open pays, moves relationships and notifies,
    // but every call tells the receiver's quest answerer.
    void Finish(bool isSuccess, bool isRejected);

    void Load(Archive& archive);
    void Save(Archive& archive) const;
    CheckSum GetCheckSum() const;

private:
    PlayerSystem* GetPlayerSystem() const;
    IPlayer* GetPlayer(int playerIndex) const;
    void SubtractGiven(const Price& resources);

    const IQuestDefinition& m_Def;
    bool m_IsDone = false;
    bool m_IsSuccess = false;
    int32_t m_SenderPlayerIndex = -1;
    int32_t m_ReceiverPlayerIndex = -1;
    float m_StartTime = 0.0f;
    int32_t m_TargetPlayerIndex = -1;
    Price m_PriceRemaining;
    float m_ValueToKillRemaining = 0.0f;
    bool m_IsPlayerCreatedQuest = false;
    float m_OverrideDuration = 0.0f;
    Price m_OverrideReward;
    bool m_IsPirateQuest = false;
    int32_t m_PlanetID = -1;
};

} // namespace Yarv

#pragma once

#include "Engine/Archive/Archivable.h"
#include "Kt/Entity/Interfaces/IQuest.h"
#include "Kt/Player/PlayerEconomyTypes.h"

#include <cstdint>

namespace Yarv
{

class Archive;
class Entity;
class IPlayer;
class QuestInfo;

// How a computer player, or the pirate faction, answers the quests other players send it: it weighs
// the reward and its regard for the sender against the task's cost and its regard for the target,
// then rejects the quest, pays what it demands, or opens an attack mission on the target. The
// pirates take every affordable hire at once and raid.
class PlayerQuestAI : public Archivable
{
public:
    void SetOwner(IPlayer* pOwner) { m_pOwner = pOwner; }

    void Update();
    // A quest of the sender ended: the attack mission that served it ends too.
    void OnQuestEnded(int senderPlayerIndex);

    bool ShouldAcceptQuest(const IQuest& quest, int senderPlayerIndex) const;
    void AcceptQuest(IQuest& quest, int senderPlayerIndex);
    void RejectQuest(IQuest& quest, int senderPlayerIndex);
    bool ShouldAcceptPirateQuest(const IQuest& quest, int senderPlayerIndex) const;
    void AcceptPirateQuest(IQuest& quest, int senderPlayerIndex);

    // 5 times the sum over the resources of the amount over the owner's stock of it.
    float GetRewardValue(const Price& price) const;
    float GetQuestCost(QuestType::Enum type, int targetPlayerIndex, float kills, const Price& price) const;
    // For the player screen while a human composes a quest for this player: false when the owner
    // cannot pay a demanded price; else the reward still missing.
    bool GetQuestShortfall(const QuestInfo& info, float& shortfall) const;

    bool IsDoingAttackMission() const { return m_DoingAttackMission; }
    int GetAttackMissionSenderIndex() const { return m_AttackMissionSenderIndex; }

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    uint32_t GetCheckSum() const;

private:
    bool HasAttackQuestMission() const;
    void StartAttackQuestMission(Entity* pPlanet, int senderPlayerIndex);
    Entity* ChooseKillTargetPlanet(int targetPlayerIndex, QuestType::Enum type) const;

    IPlayer* m_pOwner = nullptr;
    bool m_DoingAttackMission = false;
    int32_t m_AttackMissionSenderIndex = -1;
};

} // namespace Yarv

#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/List.h"
#include "Engine/DataStructures/ListNodeFactory_Pool.h"
#include "Kt/Entity/Interfaces/IQuest.h"
#include "Kt/Player/PlayerEconomyTypes.h"

#include <cstdint>
#include <string>

namespace Yarv
{

class Archive;
class Entity;
class IPlayer;
struct GalaxyEntityListTag;
using EntityList = List<Entity*, ListNodeFactory_Pool<Entity*, 500000, GalaxyEntityListTag, 1>>;

// The terms of a quest as a player composes it and the send-quest command carries it.
class QuestInfo : public Archivable
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    int32_t senderIndex = -1;
    int32_t receiverIndex = -1;
    int32_t targetIndex = -1;
    QuestType::Enum questType = QuestType::Invalid;
    Price reward;
    Price price;
    float killValue = 0.0f;
    float duration = 0.0f;
    bool isPirateQuest = false;
    int32_t planetID = -1;
};

// Whether a quest may be offered, and why not; the player screen shows the reason.
namespace CanOfferQuestStatus
{
enum Enum : int32_t
{
    OK,
    LockedTeams,
    PlayerHasLost,
    InvalidPlayer,
    NotEnoughPlayers,
    NeedMoreResearch,
    HaventDiscoveredPlayer,
    InvalidTarget,
    PlayerNotActive,
    PlayerNeedsMoreResearch,
    AlreadyOfferedQuest,
    NoValidTargets,
    YouHaveLost,
    NotEnoughCredits,
    PiratesBusy,
    NoTargetPlanetsFound,
    PiratesHaveLost,
    Count
};
// The player screen's string id; null, after the assertion, for another value.
const wchar_t* ToStringID(Enum status);
} // namespace CanOfferQuestStatus

// The quests one player has sent and not yet released, with the time its last quest to each
// receiver ended. A computer player also decides here which quests to send and when to hire the
// pirates; a human's quests arrive by command. Held by the player's diplomacy AI.
class QuestManager : public Archivable
{
public:
    static constexpr int RECEIVER_COUNT = 10;
    // The pirate hire's share of the owner's credits, by AI difficulty (Easy to Impossible).
    static float GetPirateCreditShare(int difficulty);

    QuestManager() = default;
    QuestManager(const QuestManager&) = delete;
    QuestManager& operator=(const QuestManager&) = delete;
    virtual ~QuestManager();

    void SetOwner(IPlayer* pOwner) { m_pOwner = pOwner; }

    // The computer player's quest pass: a random quest to every player it may send one to.
    void Update();
    // Hires the pirates against the player that likes the owner least, when it can pay.
    void OfferPirateQuest();
    // Expired quests fail; done quests are released.
    void UpdateQuests();
    // At galaxy start-up: no quest, and every receiver's last quest time is now.
    void ResetQuests();
    // The galaxy releases every entity at once: the list lets its quests go without touching them.
    void ForgetAllQuests() { m_SentQuests.Clear(); }

    Entity* GetSentQuest(int receiverIndex) const;
    bool HasSentAnyQuests(int receiverIndex) const;
    float GetLastQuestTime(int receiverIndex) const;
    const EntityList& GetSentQuests() const { return m_SentQuests; }

    CanOfferQuestStatus::Enum CanOfferQuests(bool isPirate) const;
    CanOfferQuestStatus::Enum CanOfferQuestToPlayer(int receiverIndex, bool isPirate) const;
    CanOfferQuestStatus::Enum CanOfferQuest(int receiverIndex, int targetIndex, QuestType::Enum type,
                                            bool isPirate) const;
    // -1 for any of the five types.
    bool CanOfferAnyQuestOfType(int receiverIndex, int type, bool isPirate) const;
    CanOfferQuestStatus::Enum GetCanOfferQuestStatus(int receiverIndex, bool isPirate) const;

    // A player-created quest on the terms; null when no definition of its type exists.
    Entity* CreateQuestFromInfo(const QuestInfo& info);
    void SendQuest(Entity* pQuest);
    // The developer menu: replaces the open quest to the receiver with a random one aimed loosely.
    void ForceQuest(int receiverIndex);

    // Progress, forwarded to every sent quest.
    void OnPlanetBombed(int bomberIndex, const Entity& planet);
    void OnResourcesGiven(int giverIndex, const Price& resources);
    void OnResourcesGivenToPlayer(int recipientIndex, int giverIndex, const Price& resources);
    void OnEntityKilled(int killerIndex, const Entity& entity);

    // A quest entity removed from the galaxy leaves the list.
    void OnEntityRemoved(Entity& entity)
    {
        if (m_SentQuests.Contains(&entity))
        {
            m_SentQuests.Remove(&entity);
        }
    }

    std::wstring GetDebugText() const;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    uint32_t GetCheckSum() const;

private:
    Entity* CreateRandomQuest(int receiverIndex, bool isLoose);
    int ChooseQuestTarget(const IQuestDefinition& definition, int receiverIndex, bool isLoose) const;
    void ReleaseQuest(Entity* pQuest);
    bool IsUnderAIControl() const;
    IPlayer* GetPlayer(int playerIndex) const;
    bool IsDiscovered(int playerIndex) const;

    IPlayer* m_pOwner = nullptr;
    EntityList m_SentQuests;
    FixedArray<float, RECEIVER_COUNT> m_SentQuestTimes{};
};

} // namespace Yarv

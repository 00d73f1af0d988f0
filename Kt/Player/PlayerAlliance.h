#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/UISimulationContext.h"
#include "Engine/DataStructures/UISimulationValue.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerConst.h"

#include <cstdint>

namespace Yarv
{

class Entity;
class EntityDefName;
class IPlayer;

// The treaties and pacts a player holds toward every other player, and the answers about
// hostility that the whole game asks. Holding a type is an offer; it takes effect when both hold
// it. A cease fire or peace treaty, once mutual, ends only by going to war; a broken peace treaty
// still keeps the peace for the cooldown of the gameplay constants.
class PlayerAlliance
{
public:
    // One player's stance on one alliance type toward one other player.
    class AllianceStatus : public Archivable
    {
    public:
        bool IsAllied(UISimulationContext context) const { return m_Pending.GetLatest(m_IsAllied, context); }
        // The time of the change in game seconds; letting go records it as the last break.
        void SetIsAllied(bool isAllied, float time);
        bool HasBrokenAlliance() const { return m_LastBrokenAllianceTime >= 0.0f; }
        float GetLastBrokenAllianceTime() const { return m_LastBrokenAllianceTime; }
        bool IsForcedWhenTimeExpired() const { return m_ForceHandleAllianceChangedWhenTimeExpired; }
        void ClearForcedWhenTimeExpired() { m_ForceHandleAllianceChangedWhenTimeExpired = false; }
        UISimulationValue<bool>& GetPending() { return m_Pending; }

        uint32_t GetCheckSum() const;
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;

    private:
        bool m_IsAllied = false;
        UISimulationValue<bool> m_Pending;
        bool m_ForceHandleAllianceChangedWhenTimeExpired = false;
        float m_LastBrokenAllianceTime = -1.0f;
    };

    class PerPlayerInfo : public Archivable
    {
    public:
        uint32_t GetCheckSum() const;
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;

        AllianceStatus statuses[AllianceType::Count];
    };

    // The state of going to war with a player: 0 allowed, 1 teams are locked, 2 nothing to end.
    static constexpr int GO_TO_WAR_ALLOWED = 0;
    static constexpr int GO_TO_WAR_TEAMS_LOCKED = 1;
    static constexpr int GO_TO_WAR_NO_PEACE = 2;

    explicit PlayerAlliance(IPlayer& owner) : m_Owner(owner) {}

    // Sized once the number of players is known.
    void Initialize(int playerCount);
    int GetPlayerInfoCount() const { return m_PlayerInfos.Size(); }

    bool HasAllianceTypeWith(int otherIndex, AllianceType::Enum type,
                             UISimulationContext context = UISimulationContext::Simulation) const;
    bool HasMutualAllianceType(int otherIndex, AllianceType::Enum type,
                               UISimulationContext context = UISimulationContext::Simulation) const;
    // Whether HasAllianceTypeWith answers yes, in the simulation, for any type: most pairs of
    // players hold none, and damage asks after every type of the pair for each hit.
    bool HoldsAnyAllianceTypeWith(int otherIndex) const;
    bool IsAtPeaceWith(int playerIndex) const;
    bool IsAtPeaceWithOther(int playerIndex) const;
    bool IsEnemyPlayerIndex(int playerIndex) const;
    bool IsAtPeaceWithEntity(const Entity* pEntity) const;
    bool IsEnemy(const Entity* pEntity) const;
    // IsEnemy for an entity that is no player, by its owner's index and whether it is a cargo ship
    // (ICargoShip::IsEntityCargoShip): the answer turns on nothing else of the entity. Target search
    // asks it of every candidate, so the answers are kept until any player's alliance status changes;
    // one that a broken peace treaty's cooldown decides changes with time, and is worked out afresh.
    bool IsEnemyOwner(int ownerIndex, bool isCargoShip) const;
    bool IsSelfOrTradePartner(int playerIndex) const;
    bool SharesExternalVisionWith(int playerIndex) const;
    bool IsInBrokenPeaceTreatyGracePeriod(int playerIndex) const;
    float GetBrokenPeaceTreatyTimeRemaining(int playerIndex) const;
    // Null, after the assertion, for an index or type out of range.
    AllianceStatus* GetStatus(int playerIndex, AllianceType::Enum type);
    const AllianceStatus* GetStatus(int playerIndex, AllianceType::Enum type) const;
    UISimulationValue<bool>* GetPendingAlliedValues(int playerIndex, AllianceType::Enum type);

    const EntityList& GetTradePartnerPlayers() const { return m_TradePartnerPlayers; }
    const EntityList& GetShareExternalVisionPlayers() const { return m_ShareExternalVisionPlayers; }
    const EntityList& GetShareInternalVisionPlayers() const { return m_ShareInternalVisionPlayers; }

    CanChangeAllianceResult::Enum CanChangeAlliance(int otherIndex, AllianceType::Enum type,
                                                    UISimulationContext context, bool isRelationshipChecked) const;
    int GetGoToWarStatus(int otherIndex) const;
    bool CanGoToWar(int otherIndex) const { return GetGoToWarStatus(otherIndex) == GO_TO_WAR_ALLOWED; }
    // Carries a change out without the checks of CanChangeAlliance.
    void ChangeAlliance(int otherIndex, AllianceType::Enum type, bool isAllied);
    void GoToWar(int otherIndex);
    // The players toward whom this player holds a type: how many pacts of it it has given its word to.
    int CountHeld(AllianceType::Enum type) const;

    void Update();

    uint32_t GetCheckSum() const;
    // A player count beyond what a game can hold breaks the save: the archive fails.
    void Load(Archive& archive);
    void Save(Archive& archive) const;

protected:
    ~PlayerAlliance() = default;

private:
    bool IsValidIndex(int playerIndex) const { return playerIndex >= 0 && playerIndex < m_PlayerInfos.Size(); }
    // IsInBrokenPeaceTreatyGracePeriod for a player already known to hold neither cease-fire nor peace
    // treaty mutually: IsAtPeaceWith has just asked both, and target search asks it of every candidate.
    bool IsInGracePeriodWithoutPeace(int playerIndex) const;
    // IsAtPeaceWithEntity for an entity that is no player, owned by the given player: the rest of
    // the answer, shared with IsEnemy, which has just read the owner.
    bool IsAtPeaceWithOwnedEntity(const Entity& entity, int ownerIndex) const;
    bool IsAtPeaceWithOwner(int ownerIndex, bool isCargoShip) const;
    EntityList* GetPartnerList(AllianceType::Enum type);
    void RebuildPartnerList(AllianceType::Enum type);
    void ApplyPactBonus(AllianceType::Enum type, bool isFormed, const EntityDefName& subjectName);
    void TellLocalPlayer(int otherIndex, AllianceType::Enum type);

    IPlayer& m_Owner;
    EntityList m_TradePartnerPlayers;
    EntityList m_ShareExternalVisionPlayers;
    EntityList m_ShareInternalVisionPlayers;
    DynamicVector<PerPlayerInfo, 1> m_PlayerInfos;

    // Moves on whenever any player's alliance status is set or loaded, or a player's statuses are
    // made afresh: the kept enemy answers of every player are then stale.
    static uint64_t s_StatusVersion;
    static constexpr int ENEMY_ANSWER_OWNERS = 32;
    // IsEnemyOwner's answers by owner and cargo ship (0 not kept, 1 enemy, -1 not), as of the version.
    mutable uint64_t m_EnemyAnswersVersion = 0;
    mutable int8_t m_EnemyAnswers[ENEMY_ANSWER_OWNERS][2] = {};
};

} // namespace Yarv

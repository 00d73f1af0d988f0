#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/UISimulationContext.h"
#include "Kt/Core/GameEventType.h"
#include "Kt/Core/GameOptions.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerConst.h"
#include "Kt/Player/PlayerSetup.h"

#include <cstdint>

namespace Yarv
{

class Achievements;
class Entity;
class EntityDefName;
class File;
class GameEvent;
class GameEventSystem;
class Price;

// Every player of one galaxy: the ten normal players, one per lobby seat whatever the seat's
// status, then the non-player factions a scenario adds (indices 10, 11, ... in creation order).
// It runs the players' periodic updates, pays bounties and purchase derivatives, and saves its
// references to the player entities, which the galaxy saves as entities.
class PlayerSystem final : public Archivable
{
public:
    static constexpr int NORMAL_PLAYER_COUNT = 10;
    // More players than this cannot come from any scenario: a save that claims more is broken.
    static constexpr int MAX_PLAYER_COUNT = 64;

    static bool IsNormalPlayerIndex(int index) { return static_cast<uint32_t>(index) < NORMAL_PLAYER_COUNT; }

    explicit PlayerSystem(Galaxy& galaxy);
    ~PlayerSystem();
    PlayerSystem(const PlayerSystem&) = delete;
    PlayerSystem& operator=(const PlayerSystem&) = delete;

    // Creation and set-up.
    void SetPlayerSetup(const PlayerSetup& setup);
    Entity* CreateNormalPlayer(int playerIndex, const EntityDefName& defName);
    Entity* CreateNPCPlayer(const EntityDefName& defName);
    // Also sizes every player's alliances for the number of players, creates every player's
    // research subjects and gives the computer players control of their decisions.
    void BuildAllPlayersArray();
    // At galaxy shutdown: every player released; with the flag the economy report is written first.
    void Clear(bool isEconomyReportSaved);

    // Lookup.
    Galaxy& GetGalaxy() const { return m_Galaxy; }
    Entity* GetNormalPlayer(int playerIndex) const;
    // Inline: every owner-player lookup of the combat rules ends here.
    Entity* GetAnyPlayer(int playerIndex) const
    {
        if (playerIndex < 0 || playerIndex >= m_AllPlayers.Size())
        {
            ASSERT(playerIndex >= 0 && playerIndex < m_AllPlayers.Size());
            return nullptr;
        }
        return m_AllPlayers[playerIndex];
    }
    int GetPlayerCount() const { return m_AllPlayers.Size(); }
    const EntityList& GetAllPlayers() const { return m_Galaxy.GetEntityListOfType(EntityType::Player); }
    int GetActivePlayerIndex() const { return m_ActivePlayerIndex; }
    Entity* GetActivePlayer() const;
    void SetActivePlayerIndex(int playerIndex);
    const PlayerSetup& GetPlayerSetup() const { return m_PlayerSetup; }
    PlayerSetup& GetPlayerSetup() { return m_PlayerSetup; }
    const PlayerSetup& GetStartPlayerSetup() const { return m_StartPlayerSetup; }
    PlayerSetup& GetStartPlayerSetup() { return m_StartPlayerSetup; }
    const PlayerSetupSlot& GetPlayerSetupSlot(int playerIndex) const { return m_PlayerSetup.GetSlot(playerIndex); }
    bool IsNormalPlayerSlotInUse(int playerIndex) const;
    bool IsNormalPlayerSlotNetworkHuman(int playerIndex) const;
    int CountInUseNormalSlots() const;
    int CountActiveNormalPlayers() const;
    Entity* GetPirateRaiderPlayer() const;
    Entity* GetRebelPlayer() const;
    // How a type stands between a player and the local player; NoAlliance without a local player.
    AllianceRelationshipStatus::Enum GetAllianceRelationshipToActive(int playerIndex, AllianceType::Enum type) const;

    // The options of the game being played (teams locked, fleet supply).
    void SetGameOptions(const GameOptions& options) { m_GameOptions = options; }
    const GameOptions& GetGameOptions() const { return m_GameOptions; }

    // The difficulty scalar of a computer player's planet tax or extraction income.
    float GetAIDifficultyIncomeScalar(int playerIndex, bool isExtraction) const;

    // Bounty.
    float GetTotalBountyOnPlayer(int targetIndex, UISimulationContext context) const;
    float GetTotalBountyOnAllPlayers() const;
    float GetBountyForKill(int killerIndex, const Entity& entity) const;
    void PayBountyForKill(int killerIndex, const Entity& entity);
    // Pays the killer an amount out of the bounties that the other normal players placed on the
    // owner, lowest index first, and tells when none is left. The amount is never more than they
    // placed (GetBountyForKill sees to it).
    void CollectBounty(int killerIndex, int ownerIndex, float amount);
    void ClearUnannouncedBounties();

    // Purchases: what the other players earn from a player's spending (negative to take back).
    void GiveDerivativeCredits(float credits, int buyerIndex);

    // Broadcasts to every player. Owner changes come from each entity's owner index as it is set.
    void OnEntityOwnerChanged(Entity& entity, int previousOwnerIndex);
    void OnEntityRemoved(Entity& entity, bool isReleased);
    // Quest progress, told to every player's sent quests: a planet bombed, resources one player gave
    // another, an entity killed (killer -1 for none).
    void OnPlanetBombed(int bomberIndex, const Entity& planet);
    void OnResourcesGiven(int giverIndex, int recipientIndex, const Price& resources);
    void OnEntityKilled(int killerIndex, const Entity& entity);

    // Periodic updates, once a simulated second.
    void UpdateResearch(float seconds);
    void UpdatePlayers(float seconds);

    // Notices for the local player; without a game event system they go nowhere.
    void SetGameEventSystem(GameEventSystem* pGameEventSystem) { m_pGameEventSystem = pGameEventSystem; }
    // Null while notices go nowhere.
    const GameEventSystem* GetGameEventSystem() const { return m_pGameEventSystem; }
    void RaiseGameEvent(GameEventType::Enum type, const wchar_t* textID) const;
    // The local person's achievements, told of every win; null when nobody listens.
    void SetAchievements(Achievements* pAchievements) { m_pAchievements = pAchievements; }
    Achievements* GetAchievements() const { return m_pAchievements; }
    void RaiseGameEvent(const GameEvent& event) const;

    // The player references. Counts and indices are checked: a save that breaks them fails the
    // archive whole.
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    // After the galaxy resolved the references of a load: every reference must be a player whose
    // index is its place. False, and the system emptied, when the save broke that.
    bool ValidateLoadedPlayers();
    void PrintCheckSum(File& file) const;

private:
    void SetPlayerIndex(Entity& player, int playerIndex);
    // The gains and losses of every seated player by cause, into the per-user "Stats" folder.
    void WriteEconomyReport() const;

    Galaxy& m_Galaxy;
    PlayerSetup m_PlayerSetup;
    PlayerSetup m_StartPlayerSetup;
    FixedArray<Entity*, NORMAL_PLAYER_COUNT> m_NormalPlayers;
    EntityList m_NPCPlayers;
    DynamicVector<Entity*, 1> m_AllPlayers;
    int32_t m_ActivePlayerIndex = -1;
    GameOptions m_GameOptions;
    GameEventSystem* m_pGameEventSystem = nullptr;
    Achievements* m_pAchievements = nullptr;
};

} // namespace Yarv

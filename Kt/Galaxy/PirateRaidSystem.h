#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/List.h"
#include "Engine/DataStructures/ListNodeFactory_Pool.h"

#include <cstdint>

namespace Yarv
{

class Entity;
class File;
class Galaxy;
class PirateRaidDef;
struct GalaxyEntityListTag;
using EntityList = List<Entity*, ListNodeFactory_Pool<Entity*, 500000, GalaxyEntityListTag, 1>>;

// Where the raid timer stands; saved as its number.
namespace PirateRaidState
{
enum Enum : int32_t
{
    Invalid = -1,
    Inactive = 0,
    WaitingToWarn = 1,
    WaitingToLaunch = 2,
};
} // namespace PirateRaidState

// What the pirates owe one normal player that paid them to attack a planet: whether that raid is
// still running, and how long the player waits before paying again.
class PirateQuestInfo : public Archivable
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    bool isDoingPirateQuest = false;
    float pirateQuestTime = 0.0f;
};

// The strength of a raid worked out from the galaxy: its planet, cargo ship and bounty parts, each
// per player in play, scaled together to a total of at most 1.
struct PirateRaidStrength
{
    float planets = 0.0f;
    float cargoShips = 0.0f;
    float bounty = 0.0f;

    float GetTotal() const { return planets + cargoShips + bounty; }
};

// The pirates' raid timer. While the game's options have pirates and the pirate player holds a
// planet, it warns the player with the highest bounty on his head that a raid is coming, launches
// the raid a random while later from the pirate planet nearest to one of his planets, and waits
// again. Raids grow with the planets owned, the cargo ships flying and the bounty placed. Every
// choice draws from the simulation's stream, so every machine raids alike; the state is saved with
// the galaxy and summed into its checksum.
class PirateRaidSystem final : public Archivable
{
public:
    explicit PirateRaidSystem(Galaxy& galaxy);

    void StartUp();
    // Back to the constructed state when the galaxy shuts down; the missions must be gone by then.
    void ShutDown();
    // Every second of game time.
    void Update(float dt);

    // Keeps the current target unless another player in play carries a strictly higher bounty;
    // among the highest, one is drawn. The player economy calls it whenever a bounty grows.
    void ChooseTarget();
    // A raid paid by the player against the planet, with its credits buying its supply.
    void LaunchPirateQuest(int payerIndex, Entity* pTargetPlanet, float credits);
    // A raid mission left the galaxy.
    void OnEntityReleased(Entity& entity);

    PirateRaidStrength ComputeRaidStrength() const;
    // The supply and the level a raid of the strength takes.
    static float GetRaidSupply(const PirateRaidDef& def, const PirateRaidStrength& strength);
    static int GetRaidLevel(const PirateRaidDef& def, const PirateRaidStrength& strength);
    // The largest displayed strength level whose threshold is at most the value; -1 when none.
    static int GetFleetStrengthLevel(const PirateRaidDef& def, float value);
    // The display text id and the named colour index of a displayed strength level.
    static const wchar_t* GetFleetStrengthTextID(int level);
    static int GetFleetStrengthColourIndex(int level);

    // At least the threshold of ship factories (frigates or capital ships, any owner) orbit it.
    static bool IsJuicyPlanet(const Entity& planet, const PirateRaidDef& def);
    // The pirate planet with the cheapest route to the target planet for the pirates; null when no
    // pirate planet reaches it.
    Entity* FindNearestPiratePlanet(const Entity& targetPlanet) const;

    PirateRaidState::Enum GetState() const { return m_State; }
    Entity* GetCurrentTargetPlayer() const { return m_pCurrentTargetPlayer; }
    float GetFinishWaitingTime() const { return m_FinishWaitingTime; }
    // The countdown to the warning, for the screens: only while waiting to warn.
    float GetTimeToNextStep() const;
    float GetTotalWaitingTime() const;
    bool IsPlayerBeingRaided(int playerIndex) const;
    const EntityList& GetCurrentRaidMissions() const { return m_CurrentRaidMissions; }
    bool IsDoingPirateQuest(int playerIndex) const;
    float GetPirateQuestTime(int playerIndex) const;
    void ClearIsDoingPirateQuest(int playerIndex);
    // The developers' shortcut: the current wait ends on the next update.
    void ForceNextStep() { m_FinishWaitingTime = 0.0f; }

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    uint32_t GetCheckSum() const;

private:
    static constexpr int QUEST_PLAYER_COUNT = 10;

    // Pirates on, the pirate player present with a planet.
    bool IsValid() const;
    Entity* GetPiratePlayer() const;
    void RaiseRaidEvent(bool isLaunched) const;
    void LaunchRaid();
    void BuyUpgrades();
    // The target player's planet to raid and the pirate planet it is raided from; false for none.
    bool ChooseRaidPlanets(Entity*& pTargetPlanet, Entity*& pPiratePlanet) const;
    // Spawns a raid's ships for the pirates at their planet and hands them to a raid mission of the
    // pirate player against the target planet, on behalf of the source player (-1: the pirates');
    // false when no ship came out, so no raid set out.
    bool SpawnRaid(Entity& targetPlanet, Entity& piratePlanet, int level, float minSupply, float maxSupply,
                   int sourcePlayerIndex, bool isPirateQuest);
    int CountPlayersInPlay() const;
    bool IsPlayerValidTarget(const Entity* pPlayer) const;

    Galaxy& m_Galaxy;
    PirateRaidState::Enum m_State = PirateRaidState::Inactive;
    float m_FinishWaitingTime = 0.0f;
    float m_TotalWaitingTime = 0.0f;
    Entity* m_pCurrentTargetPlayer = nullptr;
    EntityList m_CurrentRaidMissions;
    FixedArray<PirateQuestInfo, QUEST_PLAYER_COUNT> m_PerPlayerQuestInfo;
    int32_t m_PerPlayerQuestInfoCount = 0;
};

} // namespace Yarv

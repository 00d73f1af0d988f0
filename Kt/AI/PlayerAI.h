#pragma once

#include "Kt/AI/AllyRequestManager.h"
#include "Kt/AI/MissionCreators.h"
#include "Kt/AI/MissionManagement.h"
#include "Kt/AI/PlayerAISharedDef.h"
#include "Kt/AI/PlayerAttackAI.h"
#include "Kt/AI/PlayerDiplomacyAI.h"
#include "Kt/AI/PlayerQuestAI.h"
#include "Kt/Player/PlayerSensorInfo.h"
#include "Kt/Player/PlayerSetup.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Yarv
{

class Archive;
class BuildAI;
class Entity;
class IPlayer;
class IsPlanetValid;

// How a computer player judges the fighting where its forces are; recomputed at every update.
namespace CombatState
{
enum Enum
{
    NONE,
    ENEMIESNEARBY,
    EVEN,
    LOSING,
    WINNING,
    Count
};
// The debug name; null, reported, for any other value.
const wchar_t* ToString(int state);
} // namespace CombatState

// The computer player of one player entity. Every player has one; it acts only while its control
// flags are set (a computer seat from the start, a human seat once its player dropped out of a
// network game). The galaxy's AI update system calls Update once per player every 1000 ticks, inside
// the simulation tick, so every machine of a lockstep game makes the same choices: the mission
// creators add missions, the missions drive their ships, and every order reaches the ships as the
// command a human would send, stamped with this player.
class PlayerAI
{
public:
    // The strategic AI: missions, expansion and, with later planners, attacks, building and diplomacy.
    bool IsPlayerAIControlActive() const;
    void SetIsPlayerAIControlActive(bool isActive);
    // False while the developer switch is off or once the player has lost.
    bool IsPlayerAIEnabled() const;
    // The developer menu's switch of every player AI.
    static bool IsPlayerAISwitchOn() { return s_IsPlayerAISwitchOn; }
    static void SetPlayerAISwitchOn(bool isOn) { s_IsPlayerAISwitchOn = isOn; }

    // Every 1000 ticks: sensors, combat state, then, under control, the creators and the missions.
    void Update();
    // Every 5000 ticks, normal players only.
    void UpdateAllianceOffers();
    // The player's human left a running network game: the computer plays the seat on.
    void TakeOverDisconnectedPlayer();
    CombatState::Enum GetCombatState() const { return m_CombatState; }

    // The temperament the player plays: its seat's, or for Random the one its offset picks; a
    // faction plays Aggressive.
    PlayerAIStyle::Enum GetStyle() const;
    // The weight of a kind of spending: the style's table entry scaled by the difficulty.
    int GetBuildWeight(int kind) const;
    int GetAIStyleRandomOffset() const { return m_AIStyleRandomOffset; }
    // The style a seat's choice and a random offset give: the choice itself unless it is Random, else
    // the offset wrapped into 0..4, with 0 playing Aggressive.
    static PlayerAIStyle::Enum ResolveStyle(PlayerAIStyle::Enum seatStyle, int randomOffset);
    // Nightmare doubles the weights and Impossible triples them; the rest keep them.
    static float GetDifficultyWeightFactor(PlayerAIDifficulty::Enum difficulty);
    // A planet's state: under attack by the strength ratio, else whether enemies stand near.
    static CombatState::Enum GetPlanetCombatState(bool isUnderAttack, float friendly, float enemy);

    PlayerAttackAI& GetAttackAI() { return m_AttackAI; }
    // How the player spends its money: the build planners.
    BuildAI& GetBuildAI() { return *m_pBuildAI; }
    const BuildAI& GetBuildAI() const { return *m_pBuildAI; }
    // After a load: the planners' research groups are sorted again from the loaded subjects.
    void RebuildAfterLoad();

    // The player's regard for every other player, its pacts, taunts and diplomatic points.
    PlayerDiplomacyAI& GetDiplomacyAI() { return m_DiplomacyAI; }
    const PlayerDiplomacyAI& GetDiplomacyAI() const { return m_DiplomacyAI; }

    MissionManagement& GetMissionManagement() { return m_MissionManagement; }
    // How the player answers the quests others send it.
    PlayerQuestAI& GetQuestAI() { return m_QuestAI; }
    const PlayerQuestAI& GetQuestAI() const { return m_QuestAI; }
    // The quests the player sent, and how it answers its allies' requests for help.
    QuestManager& GetQuestManager() { return m_DiplomacyAI.GetQuestManager(); }
    const QuestManager& GetQuestManager() const { return m_DiplomacyAI.GetQuestManager(); }
    AllyRequestManager& GetAllyRequestManager() { return m_DiplomacyAI.GetAllyRequestManager(); }
    const AllyRequestManager& GetAllyRequestManager() const { return m_DiplomacyAI.GetAllyRequestManager(); }
    const MissionManagement& GetMissionManagement() const { return m_MissionManagement; }

    // Map questions, answered from the player's own knowledge. A route counts jumps after its start.
    // Some owned planet has a route to the target.
    bool IsReachable(const Entity* pTarget) const;
    // The nearest ring of planets outward from the owned ones that pass the test, through explored
    // wells only; with continueOutward the search goes on ring by ring until one matches.
    void SearchOutward(EntityList& planets, const IsPlanetValid& predicate, bool continueOutward) const;
    // The owned planets, and the wells threatening them.
    void GatherOwnedPlanetsAndNeighbours(EntityList& owned, EntityList& neighbours) const;
    // The owned planet fewest jumps from the ship's well, other than that well; null when none.
    Entity* FindClosestOwnedPlanet(const Entity* pShip, std::vector<Entity*>* pPath, bool allowEnemyPlanetsOnRoute,
                                   bool includeThreatened) const;
    // Jumps from the nearest owned planet; the largest int when none reaches it.
    int GetPathLengthFromOwnedPlanets(const Entity* pOrbitBody) const;
    int GetPathLengthToPlayer(int playerIndex) const;
    // Time to build star bases and mines: the player once owned minPlanets, or (owning none ever)
    // senses someone who does, or the game is older than the minutes.
    bool IsReadyToExpand(int minPlanets, float minutes) const;

    // The AI controls the player's units: their bombing positions, ability levels and auto-cast.
    // Computer players and the non-player factions have it from the start.
    bool IsUnitAIControlActive() const { return m_IsUnitAIControlActive; }
    void SetIsUnitAIControlActive(bool isActive) { m_IsUnitAIControlActive = isActive; }
    // The flag of the unit's owner; false for a unit without one.
    static bool IsUnitAIControlActiveFor(const Entity* pUnit);

    // The gravity wells (planets and stars, in the orbit system's order) the ship could be sent to
    // look at: those its owner knows of, unless ignoreVisits those the owner neither sees now nor
    // has another ship heading for, and with checkMovable those the ship may move to. Nothing for a
    // ship without an owner.
    static void GatherScoutTargets(const Entity* pShip, std::vector<Entity*>& result, bool checkMovable,
                                   bool ignoreVisits);
    // The scout targets with visits counted, or, when that leaves none, without.
    static void GatherTargetsWithFallback(const Entity* pShip, std::vector<Entity*>& result, bool checkMovable);
    // The player sees the target now, or one of its frigates or capital ships other than the
    // excluded one is heading for it.
    static bool IsTargetKnownToPlayer(int playerIndex, const Entity* pTarget, const Entity* pExcluded);
    // The target is where the ship's move ends or its last order's target.
    static bool IsShipHeadingFor(const Entity* pShip, const Entity* pTarget);
    // The player knows of the well: a star, a well it explored, or a well a phase lane joins to one
    // it explored.
    static bool IsWellKnownToPlayer(const Entity* pWell, int playerIndex);

    // The mean top speed of the ships the player's race builds: its capital ships and the frigates of
    // its two build pages, each entry counted. A route asked for without a ship is timed at it.
    float GetAverageShipSpeed() const { return m_AverageShipSpeed; }
    // Once all the galaxy's players exist, at the start of a new game.
    void InitializeAtStart(const IPlayer& player);

    // What the player has learnt of the other players through its sensors.
    AllPlayerSensorInfo& GetSensorInfo() { return m_SensorInfo; }
    const AllPlayerSensorInfo& GetSensorInfo() const { return m_SensorInfo; }

    void Load(Archive& archive);
    void Save(Archive& archive) const;
    uint32_t GetCheckSum() const;

protected:
    PlayerAI();
    ~PlayerAI();

private:
    IPlayer& GetPlayer();
    const IPlayer& GetPlayer() const;
    void UpdateCombatState();
    void ReleaseShipsToAutoAttack();

    static bool s_IsPlayerAISwitchOn;

    bool m_IsUnitAIControlActive = false;
    CombatState::Enum m_CombatState = CombatState::NONE;
    float m_AverageShipSpeed = 0.0f;
    MissionManagement m_MissionManagement;
    AllPlayerSensorInfo m_SensorInfo;
    MissionCreators m_MissionCreators;
    PlayerAttackAI m_AttackAI;
    int32_t m_AIStyleRandomOffset = 0;
    std::unique_ptr<BuildAI> m_pBuildAI;
    PlayerDiplomacyAI m_DiplomacyAI;
    PlayerQuestAI m_QuestAI;
};

} // namespace Yarv

#pragma once

#include "Engine/DataStructures/List.h"
#include "Engine/DataStructures/ListNodeFactory_Pool.h"
#include "Kt/Entity/Support/EntityType.h"
#include "Kt/Galaxy/EntityIDIndex.h"
#include "Kt/Galaxy/GalaxyPosition.h"
#include "Kt/Galaxy/GalaxySystems.h"
#include "Kt/Galaxy/SimulationSwitches.h"

#include <cstdint>

namespace Yarv
{

class AntiMatterPoolSystem;
class AIUpdateSystem;
class Archive;
class BuffSystem;
class CheckSum;
class DamageSystem;
class DebrisSystem;
class Market;
class PirateRaidSystem;
class PipCloudContainerSystem;
class MarketStats;
struct CombatSystems;
class DynamicsSystem;
class MoveSystem;
class OrbitSystem;
class OrderSystem;
class SensorSystem;
class SpatialSystem;
class Entity;
class EntityDefName;
class File;
class EntityPool;
class GalaxyGeneratorRecord;
class GalaxySetup;
class PathFinder;
class PathFinderGalaxyWorld;
class PlayerSystem;
class Game;

struct GalaxyEntityListTag;
// Every entity list of the galaxy takes its nodes from one shared pool.
using EntityList = List<Entity*, ListNodeFactory_Pool<Entity*, 500000, GalaxyEntityListTag, 1>>;

// The world of one game: it owns every entity and runs the whole simulation's per-tick update in
// one fixed order.
//
// Entities come and go only through the galaxy. A created entity gets its id at once but joins the
// type lists and the galaxy-wide systems only when created entities are flushed; a released one is
// only queued, and leaves every system and is destroyed when released entities are flushed. Both
// flushes run after the commands of a tick and at the end of every update, so between ticks
// nothing is pending. Until it is destroyed, an entity stays in memory for every system that may
// still hold it.
//
// Stopped (no entities, id counter 0) -> started by StartNewGame (or StartUp and a save's
// contents) -> stopped again by ShutDown, which destroys every entity; the galaxy is reused from
// game to game.
class Galaxy
{
public:
    // The six period members of the update schedule, first to sixth.
    static constexpr int UPDATE_PERIOD_COUNT = 6;

    explicit Galaxy(EntityPool& entityPool);
    ~Galaxy();
    Galaxy(const Galaxy&) = delete;
    Galaxy& operator=(const Galaxy&) = delete;

    void StartUp();
    void StartNewGame();
    void ShutDown(bool keepStats);
    bool IsStartedUp() const { return m_IsStartedUp; }
    // While a save's contents are read: entities join before their references are resolved.
    bool IsReadingContents() const { return m_isInReadContents; }

    // Never null. The entity is found by id and updated only after the next flush.
    Entity* CreateEntity(const EntityDefName& defName);
    // Queues the entity for destruction at the next flush; queuing it again does nothing.
    void ReleaseEntity(Entity* pEntity);
    bool IsEntityReleased(const Entity* pEntity) const;
    // The live entity of the id: null for an unknown id, -1, an entity not yet flushed in, and
    // a released one.
    Entity* GetEntityByID(int entityID) const;

    EntityList& GetEntityListOfType(EntityType::Enum entityType);
    const EntityList& GetEntityListOfType(EntityType::Enum entityType) const;
    const EntityList& GetStars() const { return GetEntityListOfType(EntityType::Star); }

    // The mean of the stars' positions and how far from it the farthest star reaches, for the
    // camera; the generator sets them once the stars stand where they stay.
    void ComputeCenterAndSpatialRadius();
    const GalaxyPosition& GetCenter() const { return m_Center; }
    float GetSpatialRadius() const { return m_SpatialRadius; }

    void FlushCreatedEntities();
    void FlushReleasedEntities();
    void ReleaseAllEntitiesOfType(EntityType::Enum entityType);
    // Releases what was read of a refused file, whose links may not agree with each other: the
    // players' references first, then the owners, then whatever is left, so that nothing is
    // released twice.
    void ReleaseRefusedContents();

    // Tells every system to forget the entity; isReleased is false for an entity that died and
    // stays until it is released.
    void RemoveEntityFromSystems(Entity& entity, bool isReleased);
    // The galaxy systems alone forget the entity; the players are not told. A dying entity read
    // from a save leaves the systems the load added it to this way: its players heard of its
    // death before the save and keep what they made of it as saved.
    void RemoveEntityFromGalaxySystemsOnly(Entity& entity, bool isReleased);

    // The entity's owner was set (to the same one too): it moves from the former owner's entity
    // lists to the new owner's. A created entity not yet flushed in takes part, so that its first
    // owner lists it at once.
    void OnEntityOwnerChanged(Entity& entity, int previousOwnerIndex);
    // A buff changed the entity: every attacker re-examines it as a target.
    void NotifyEntityChanged(Entity& entity);
    // A buff phased the entity out: no attacker keeps it as a target.
    void OnEntityPhasedOut(Entity& entity);
    // Alliances changed: every attacker drops the targets that are no longer enemies.
    void OnAllianceChanged();

    // A save's entity ids have all been turned back into entities: what is built on references
    // is linked again.
    void OnReferencesResolved();

    // One tick of the galaxy, run by the game before the tick's checksum.
    void Update();

    // The period in ticks of a step of the update: it runs on the ticks that the period divides.
    int GetUpdatePeriod(GalaxyUpdateStep step) const;

    int GetNextEntityID() const { return m_NextEntityID; }

    // The galaxy's block of a save: the setup, the players and the galaxy-wide systems, every live
    // entity in id order with its own keys, the id counter. Written only between ticks, when
    // nothing is pending.
    void WriteContents(Archive& archive) const;
    // Into a started, empty galaxy, inside an entity-reference load. Entities come back with their
    // saved ids and the next created entity gets the saved "nextEntityID". False, with the archive
    // failed and the reason logged, for a block that cannot be a galaxy's: more entities than the
    // file can hold or a galaxy ever has, a definition the data does not hold, ids out of
    // order. What was read stays in the galaxy until it shuts down.
    bool ReadContents(Archive& archive);
    // After a load's references are resolved: state built from other state comes back.
    void RebuildDerivedState();
    void RefreshPlayerOwnership();

    // The wrap-around sum of the simulation state; the full one covers every entity's whole
    // checksum, the quick one only where entities are.
    int32_t GetCheckSum(bool isFull) const;
    // Added to: the entities' checksums, their bases, their damage and their orders.
    void GetCheckSumBreakdown(CheckSum (&totals)[4]) const;
    // The galaxy's part of a checksum snapshot: per system, then per entity.
    void PrintCheckSum(File& file) const;

    // The entity of the list nearest to the position (the first of equally near ones); null for an
    // empty list. The stars, or the children of an entity (null for none).
    static Entity* FindNearestEntity(const EntityList& entities, const GalaxyPosition& position);
    Entity* FindNearestStar(const GalaxyPosition& position) const;
    static Entity* FindNearestChild(const Entity* pEntity, const GalaxyPosition& position);

    // The galaxy-wide systems of orders and movement.
    AIUpdateSystem& GetAIUpdateSystem() { return *m_pAIUpdateSystem; }
    const AIUpdateSystem& GetAIUpdateSystem() const { return *m_pAIUpdateSystem; }
    DynamicsSystem& GetDynamicsSystem() { return *m_pDynamicsSystem; }
    MoveSystem& GetMoveSystem() { return *m_pMoveSystem; }
    const MoveSystem& GetMoveSystem() const { return *m_pMoveSystem; }
    OrbitSystem& GetOrbitSystem() { return *m_pOrbitSystem; }
    const OrbitSystem& GetOrbitSystem() const { return *m_pOrbitSystem; }
    OrderSystem& GetOrderSystem() { return *m_pOrderSystem; }
    const OrderSystem& GetOrderSystem() const { return *m_pOrderSystem; }
    SensorSystem& GetSensorSystem() { return *m_pSensorSystem; }
    const SensorSystem& GetSensorSystem() const { return *m_pSensorSystem; }
    SpatialSystem& GetSpatialSystem() { return *m_pSpatialSystem; }
    const SpatialSystem& GetSpatialSystem() const { return *m_pSpatialSystem; }

    // Routes between wells; its cache serves only requests made during the update.
    PathFinder& GetPathFinder() { return *m_pPathFinder; }

    PlayerSystem& GetPlayerSystem() { return *m_pPlayerSystem; }
    const PlayerSystem& GetPlayerSystem() const { return *m_pPlayerSystem; }

    BuffSystem& GetBuffSystem() { return *m_pBuffSystem; }
    AntiMatterPoolSystem& GetAntiMatterPoolSystem() { return *m_pAntiMatterPoolSystem; }

    // The game being played; back to its defaults when the galaxy shuts down.
    GalaxySetup& GetGalaxySetup() { return *m_pGalaxySetup; }
    const GalaxySetup& GetGalaxySetup() const { return *m_pGalaxySetup; }

    // What generation decided for the bodies and their scenery; emptied when the galaxy shuts down.
    GalaxyGeneratorRecord& GetGeneratorRecord() { return *m_pGeneratorRecord; }
    const GalaxyGeneratorRecord& GetGeneratorRecord() const { return *m_pGeneratorRecord; }

    // The galaxy-wide systems of combat.
    DamageSystem& GetDamageSystem() { return *m_pDamageSystem; }
    const DamageSystem& GetDamageSystem() const { return *m_pDamageSystem; }
    DebrisSystem& GetDebrisSystem() { return *m_pDebrisSystem; }
    const DebrisSystem& GetDebrisSystem() const { return *m_pDebrisSystem; }
    Market& GetMarket() { return *m_pMarket; }
    const Market& GetMarket() const { return *m_pMarket; }
    MarketStats& GetMarketStats() { return *m_pMarketStats; }
    const MarketStats& GetMarketStats() const { return *m_pMarketStats; }
    CombatSystems& GetCombatSystems() { return *m_pCombatSystems; }
    PirateRaidSystem& GetPirateRaidSystem() { return *m_pPirateRaidSystem; }
    const PirateRaidSystem& GetPirateRaidSystem() const { return *m_pPirateRaidSystem; }
    PipCloudContainerSystem& GetPipCloudContainerSystem() { return *m_pPipCloudContainerSystem; }
    const PipCloudContainerSystem& GetPipCloudContainerSystem() const { return *m_pPipCloudContainerSystem; }
    const CombatSystems& GetCombatSystems() const { return *m_pCombatSystems; }

    // The developer switches of this game; back to normal play when the galaxy shuts down.
    SimulationSwitches& GetSimulationSwitches() { return m_SimulationSwitches; }
    const SimulationSwitches& GetSimulationSwitches() const { return m_SimulationSwitches; }

    // The galaxy-wide systems' calls; null puts the galaxy's own back.
    void SetSystems(GalaxySystems* pSystems);

    // The game that owns the galaxy hears of every entity that leaves it, to forget it too.
    void SetGame(Game* pGame) { m_pGame = pGame; }
    Game* GetGame() const { return m_pGame; }

    // The view's two elevation switches: the first lets moves and rally points aim at a well's
    // raised plane, the second lets planet modules be placed on it. While neither is on, every well
    // reads a move height of 0. They belong to this machine's view: never saved, summed nor sent,
    // and the simulation never reads them (an elevated point reaches it only inside a command).
    bool IsMoveElevationOn() const { return m_IsMoveElevationOn; }
    bool IsModuleElevationOn() const { return m_IsModuleElevationOn; }
    bool IsAnyElevationOn() const { return m_IsMoveElevationOn || m_IsModuleElevationOn; }
    void SetElevationSwitches(bool isMoveElevationOn, bool isModuleElevationOn)
    {
        m_IsMoveElevationOn = isMoveElevationOn;
        m_IsModuleElevationOn = isModuleElevationOn;
    }

private:
    void AssertCleared() const;
    void AddEntity(Entity& entity);
    void RemoveEntity(Entity& entity);
    void ReleaseAllEntities();
    void DestroyReleasedEntities();

    EntityPool& m_EntityPool;
    GalaxySystems* m_pSystems;
    Game* m_pGame;
    bool m_isInReadContents;
    float m_SpatialRadius = 0.0f;
    GalaxyPosition m_Center;
    bool m_IsStartedUp;
    bool m_IsMoveElevationOn = true;
    bool m_IsModuleElevationOn = true;
    // Set by each start; the first update after it ends the loading screen.
    bool m_IsFirstUpdatePending = false;
    int32_t m_NextEntityID;
    EntityList m_EntityListOfType[EntityType::Count];
    EntityList m_CreatedEntities;
    EntityList m_ReleasedEntities;
    EntityIDIndex m_EntityIndex;
    int32_t m_UpdatePeriods[UPDATE_PERIOD_COUNT];
    PlayerSystem* m_pPlayerSystem;
    GalaxySetup* m_pGalaxySetup;
    PathFinderGalaxyWorld* m_pPathFinderWorld;
    PathFinder* m_pPathFinder;
    GalaxyGeneratorRecord* m_pGeneratorRecord;
    SimulationSwitches m_SimulationSwitches;
    DamageSystem* m_pDamageSystem;
    DebrisSystem* m_pDebrisSystem;
    Market* m_pMarket;
    MarketStats* m_pMarketStats;
    CombatSystems* m_pCombatSystems;
    MoveSystem* m_pMoveSystem;
    OrbitSystem* m_pOrbitSystem;
    OrderSystem* m_pOrderSystem;
    AIUpdateSystem* m_pAIUpdateSystem;
    SpatialSystem* m_pSpatialSystem;
    SensorSystem* m_pSensorSystem;
    DynamicsSystem* m_pDynamicsSystem;
    BuffSystem* m_pBuffSystem;
    AntiMatterPoolSystem* m_pAntiMatterPoolSystem;
    PirateRaidSystem* m_pPirateRaidSystem = nullptr;
    PipCloudContainerSystem* m_pPipCloudContainerSystem = nullptr;
};

} // namespace Yarv

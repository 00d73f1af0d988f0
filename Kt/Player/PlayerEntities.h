#pragma once

#include "Engine/DataStructures/FixedVector.h"
#include "Kt/Entity/Support/FrigateRoleType.h"
#include "Kt/Entity/Support/PlanetModuleRoleType.h"
#include "Kt/Galaxy/Galaxy.h"

#include <cstdint>
#include <unordered_map>

namespace Yarv
{

class Archive;
class Entity;
class IPlayer;
class RandomStream;

namespace PlanetUpgradeModuleSlotType
{
enum Enum : int32_t;
}

class StringSystem;

// What a player owns, sorted by kind, and its home planet. Other systems read these lists instead
// of walking the galaxy; the owner change of every entity and the galaxy's releases keep them
// current. A list holds an entity at most once and does not own it.
class PlayerEntities
{
public:
    static constexpr int MAX_RANDOM_NAME_COUNT = 512;
    using RandomNameIndices = FixedVector<int32_t, MAX_RANDOM_NAME_COUNT>;
    static constexpr int SAVED_LIST_COUNT = 17;

    explicit PlayerEntities(IPlayer& owner) : m_Owner(owner) {}

    // Run on every player's component whenever an entity's owner index is set.
    void OnEntityOwnerChanged(Entity& entity, int previousOwnerIndex);
    // Does nothing unless the entity is released.
    void OnEntityRemoved(Entity& entity, bool isReleased);
    void SetHomePlanet(Entity* pPlanet) { m_pHomePlanet = pPlanet; }

    // Active trade ports (trade port modules, star bases with trade) and the orbit body each stands
    // at. An orbit body is a trade port site as long as one of the player's trade ports stands
    // there. Each change rebuilds the player's trade network.
    void AddTradePort(Entity& tradePort, Entity& orbitBody);
    void RemoveTradePort(Entity& tradePort);
    const EntityList& GetOwnedTradePorts() const { return m_OwnedTradePorts; }
    const EntityList& GetOwnedTradePortOrbitBodies() const { return m_OwnedTradePortOrbitBodies; }

    // Labs and other modules of a role that are not dead, and finished when asked.
    int GetNumOwnedModulesOfRole(PlanetModuleRoleType::Enum role, bool isFinishedOnly) const;
    // Owned frigates whose definition lists the role, and those fit to fight, appended in list order.
    void GetOwnedFrigatesWithRole(FrigateRoleType::Enum role, EntityList& frigates) const;
    void GetOwnedCombatFrigates(EntityList& frigates) const;
    // The ships this player has queued at the builders of its planets and at every star.
    int GetNumCapitalShipRequests() const;
    int GetNumFrigateRequestsOfRole(FrigateRoleType::Enum role) const;
    // Finished, living modules taking a civilian or a tactical slot.
    int GetNumOwnedModulesOfSlotType(PlanetUpgradeModuleSlotType::Enum slotType) const;
    // Owned planets where at least one trade port module of the planet stands, finished or not.
    int GetNumPlanetsWithTradePortModule() const;
    // Whether the player sees the entity now: an orbit body the sensor pass detected, anything at
    // such an orbit body, and a ship in flight between wells that is the player's own or that the
    // sensor pass saw.
    bool IsEntityDetected(const Entity& entity) const;

    // What the sensor pass sees of the galaxy, refilled on every pass: orbit bodies, and ships
    // outside any orbit body.
    void ClearDetectedEntities();
    void AddDetectedOrbitBody(Entity& orbitBody);
    void AddDetectedShip(Entity& ship);
    const EntityList& GetDetectedOrbitBodies() const { return m_DetectedOrbitBodies; }
    const EntityList& GetDetectedShips() const { return m_DetectedShips; }

    // Wormholes a ship of the player has been through, which the path finder may then use.
    void AddTravelledWormHoleConnection(Entity& connection);
    bool HasTravelledWormHoleConnection(const Entity* pConnection) const;
    const EntityList& GetTravelledWormHoleConnections() const { return m_TravelledWormHoleConnections; }
    // Set once a ship of the player has jumped from one star to another.
    void SetHasTravelledStarLane() { m_HasTravelledStarLane = true; }
    bool HasTravelledStarLane() const { return m_HasTravelledStarLane; }

    // Orbit bodies that serve the player as phase gate end points. With isPathInvalidated the
    // paths planned through every end point are planned anew.
    void AddPhaseGateEndPoint(Entity& endPoint);
    void RemovePhaseGateEndPoint(Entity& endPoint, bool isPathInvalidated);
    const EntityList& GetPhaseGateEndPoints() const { return m_PhaseGateEndPoints; }

    // Random names of the race's capital ships and star bases: the string table indices of every
    // string whose id holds the race's prefix, walked from a random start drawn from the stream.
    void InitRandomNames(const StringSystem& strings, RandomStream& stream);
    // The string table index of the next name; -1 when the race has none.
    int GetNextCapitalShipNameIndex();
    int GetNextStarBaseNameIndex();

    Entity* GetHomePlanet() const { return m_pHomePlanet; }
    const EntityList& GetOwnedFleets() const { return m_OwnedFleets; }
    const EntityList& GetOwnedPlanets() const { return m_OwnedPlanets; }
    const EntityList& GetOwnedFrigates() const { return m_OwnedFrigates; }
    const EntityList& GetOwnedCapitalShips() const { return m_OwnedCapitalShips; }
    const EntityList& GetOwnedPlanetModules() const { return m_OwnedPlanetModules; }
    const EntityList& GetOwnedStarBases() const { return m_OwnedStarBases; }
    const EntityList& GetOwnedResourceExtractors() const { return m_OwnedResourceExtractors; }
    const EntityList& GetOwnedResourceExtractorPlanets() const { return m_OwnedResourceExtractorPlanets; }
    const EntityList& GetOwnedRefineries() const { return m_OwnedRefineries; }
    const EntityList& GetOwnedRefineryPlanets() const { return m_OwnedRefineryPlanets; }
    int GetMaxOwnedPlanetsCount() const { return m_MaxOwnedPlanetsCount; }

    uint32_t GetCheckSum() const;
    // After a load: every trade port with its site, every site among the trade port orbit bodies.
    bool ValidateLoaded() const;
    void Load(Archive& archive);
    void Save(Archive& archive) const;

protected:
    ~PlayerEntities() = default;

private:
    void Leave(Entity& entity);
    void Join(Entity& entity);
    // Extractor and refinery modules: the module list of its role and the list of the orbit bodies
    // they stand at; false for another module.
    bool GetRoleLists(const Entity& module, EntityList*& pModules, EntityList*& pSites);
    void InvalidatePhaseGatePaths();
    // The saved lists in their order; the trade port sites follow the trade ports they belong to.
    void GetSavedLists(EntityList* (&lists)[SAVED_LIST_COUNT]) const;

    // The owned lists that every owner change joins and leaves. Each keeps the position of every
    // entity it holds, so that a join or a leave costs the same on a list of any length; the
    // positions are only looked up, never walked, and the lists keep their order.
    static constexpr int INDEXED_LIST_COUNT = 8;
    using EntityPositions = std::unordered_map<const Entity*, EntityList::Iterator>;
    void GetIndexedLists(EntityList* (&lists)[INDEXED_LIST_COUNT]);
    EntityPositions& GetPositions(const EntityList& list);
    void Append(EntityList& list, Entity& entity);
    // With isExpected an entity that is not in the list is reported.
    void Remove(EntityList& list, Entity& entity, bool isExpected);
    void RebuildPositions();

    IPlayer& m_Owner;
    Entity* m_pHomePlanet = nullptr;
    EntityList m_OwnedFleets;
    EntityList m_OwnedPlanets;
    EntityList m_OwnedFrigates;
    EntityList m_OwnedCapitalShips;
    EntityList m_OwnedPlanetModules;
    EntityList m_OwnedStarBases;
    EntityList m_OwnedTradePorts;
    // The orbit body of each trade port, in the order of the trade ports.
    EntityList m_TradePortSites;
    EntityList m_OwnedTradePortOrbitBodies;
    EntityList m_OwnedResourceExtractors;
    EntityList m_OwnedResourceExtractorPlanets;
    EntityList m_OwnedRefineries;
    EntityList m_OwnedRefineryPlanets;
    EntityList m_TravelledWormHoleConnections;
    EntityList m_DetectedOrbitBodies;
    EntityList m_DetectedShips;
    EntityList m_PhaseGateEndPoints;
    RandomNameIndices m_CapitalShipRandomNameIndices;
    int32_t m_CapitalShipNameIndex = 0;
    RandomNameIndices m_StarBaseRandomNameIndices;
    int32_t m_StarBaseNameIndex = 0;
    int32_t m_MaxOwnedPlanetsCount = 0;
    bool m_HasTravelledStarLane = false;
    EntityPositions m_Positions[INDEXED_LIST_COUNT];
    bool m_ArePositionsCurrent = true;
};

} // namespace Yarv

#pragma once

#include "Engine/DataStructures/BinaryHeap.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Yarv
{

class Entity;

namespace PathFinderCacheType
{
enum Enum
{
    Invalid = -1,
    EnemyPlanetRuleOff = 0,
    EnemyPlanetRuleOn = 1,
};
} // namespace PathFinderCacheType

// Routes between gravity wells (stars and planets) over phase lanes, travelled wormholes and phase
// gates, for one player and optionally one travelling ship: an A* search whose cost is the request's
// (jumps, distance or travel time), with per-request rules that refuse certain wells. A route is the
// list of wells to jump to, the destination last.
//
// During the galaxy's update, requests of the standard kind (travel time, every feature on, the
// trade-port and retreat rules off) are answered from a per-tick cache of the player and source
// well; requests between ticks (the user interface) never read or fill it, so that they cannot make
// the machines of a game differ.
//
// The search is deterministic: neighbours come in the galaxy's order, the open list breaks ties by
// heap position, and no allocation or address decides anything.
class PathFinder
{
public:
    // Result codes. Without a route the answer is the largest code among NoPath and every refusal
    // met during the search.
    enum Result
    {
        Found = 0,
        NoPath = 1,
        RefusedUnexplored = 2,
        RefusedStarTravelResearch = 3,
        RefusedEnemyPlanet = 4,
        RefusedTradePort = 5,
        CannotJumpBetweenWells = 6,
        CannotMove = 7,
        RefusedAssemblyRetreat = 8,
    };

    enum CostMode
    {
        COST_JUMPS = 0,
        COST_DISTANCE = 1,
        COST_TRAVEL_TIME = 2,
    };

    // The speeds a travel-time cost divides by; each at least 1.
    struct Speeds
    {
        float subSpaceSpeed = 1.0f;
        float phaseGateSpeed = 1.0f;
        float phaseLaneSpeed = 1.0f;
        float starLaneSpeed = 1.0f;
    };

    // What the search reads of the galaxy and of the player model. The galaxy's own answers go
    // through the entities' parts; tests give a small world of their own.
    class World
    {
    public:
        virtual ~World() = default;
        // The other ends of the well's phase lanes that are open to travel, in the well's order.
        virtual void GetPhaseLaneNeighbours(const Entity& well, std::vector<Entity*>& out) const = 0;
        // The far end of the well's wormhole when the player has travelled through it, else null.
        virtual Entity* GetTravelledWormholeEnd(const Entity& well, const Entity& player) const = 0;
        // The player's phase-gate wells of the well's star system, when the well carries the
        // player's phase-gate effect; the well itself may be among them.
        virtual void GetPhaseGateNeighbours(const Entity& well, const Entity& player,
                                            std::vector<Entity*>& out) const = 0;
        // -1 when no lane joins the two wells, else the lane's connection type (1 a wormhole).
        virtual int GetConnectionType(const Entity& from, const Entity& to) const = 0;
        virtual float GetDistance(const Entity& from, const Entity& to) const = 0;
        virtual float GetHyperspaceExitRadius(const Entity& well) const = 0;
        virtual bool IsStar(const Entity& well) const = 0;
        // The player model's answers.
        virtual bool IsExplored(const Entity& well, const Entity& player) const = 0;
        virtual bool HasStarTravelResearch(const Entity& player) const = 0;
        virtual bool IsKnownEnemyHeldWithForces(const Entity& well, const Entity& player) const = 0;
        virtual bool IsAssemblyRetreatWell(const Entity& well, const Entity& player) const = 0;
        virtual bool HasTradePort(const Entity& well, const Entity& player) const = 0;
        virtual bool IsPirateOrRebel(const Entity& player) const = 0;
        virtual Speeds GetSpeeds(const Entity& player, const Entity* pTraveller) const = 0;
        // The traveller's answers.
        virtual Entity* GetOrbitBody(const Entity& traveller) const = 0;
        virtual Entity* GetOwnerPlayer(const Entity& traveller) const = 0;
        virtual bool CanMove(const Entity& traveller) const = 0;
        virtual bool CanJumpBetweenWells(const Entity& traveller) const = 0;
        // Above every entity id of the galaxy (its next entity id).
        virtual int GetEntityIDLimit() const = 0;
    };

    // One request, set up once.
    struct Params
    {
        const Entity* srcOrbitBody = nullptr;
        const Entity* dstOrbitBody = nullptr;
        const Entity* pathTraveller = nullptr;
        const Entity* pathPlayer = nullptr;
        int32_t costMode = COST_TRAVEL_TIME;
        bool usePhaseGates = true;
        bool useTravelledWormHoles = true;
        bool failIfUnexplored = true;
        bool failIfStarTravelResearchNeeded = true;
        bool failIfEnemyPlanetFound = false;
        bool failIfAssemblyStateRetreatPlanetFound = false;
        bool failIfTradePortNotFound = false;
        bool retryWithoutEnemyPlanetRule = false;

        // A ship's request: to the destination from where it is, for its owner.
        void Setup(const World& world, const Entity* destination, const Entity* traveller);
        // A player's request between two wells.
        void Setup(const World& world, const Entity* destination, const Entity* player, const Entity* source);
        void ClearFailFlags();
        PathFinderCacheType::Enum GetCacheType(const World& world, bool isCachingAllowed) const;
    };

    explicit PathFinder(const World& world);
    PathFinder(const PathFinder&) = delete;
    PathFinder& operator=(const PathFinder&) = delete;

    // What the searches read; requests are set up against it.
    const World& GetWorld() const { return m_World; }

    // The galaxy's hooks: its update runs between these two, and a new game sizes the open list.
    void BeginGalaxyUpdate() { m_IsInGalaxyUpdate = true; }
    void EndGalaxyUpdate() { m_IsInGalaxyUpdate = false; }
    void PrepareForGame(int orbitBodyCount);
    // A game ends: every cached route is dropped.
    void Clear();
    // The ways out of a well changed (a phase gate came or went): every player's routes cached from
    // it this tick are dropped.
    void ForgetRoutesFrom(const Entity& well);

    // The route into pPath (emptied first; null to test reachability only): the wells to jump to,
    // without the source, the destination last; empty when source and destination are one well or
    // there is no route.
    int FindPath(std::vector<Entity*>* pPath, const Params& params);
    bool CanFindPath(const Params& params) { return FindPath(nullptr, params) == Found; }
    // Every well a route of the request's rules leads to from its source, marked with 1 by entity
    // id in reachable (0 elsewhere, sized to cover every id): FindPath finds a route to exactly
    // these, and one search finds them all. The request names no destination, so the rules that
    // depend on one (enemy planets, retreat wells) must be off.
    void FindReachableWells(const Params& params, std::vector<uint8_t>& reachable);
    // The cost of a route that FindPath gave for the request, from its source through each well.
    float GetRouteCost(const Params& params, const std::vector<Entity*>& route);

    // Searches run and requests answered from the cache since construction, for the benchmarks.
    int64_t GetSearchCount() const { return m_SearchCount; }
    int64_t GetCacheHitCount() const { return m_CacheHitCount; }

private:
    struct Node
    {
        const Entity* pWell = nullptr;
        int32_t generation = -1;
        Node* pParent = nullptr;
        float g = 0.0f;
        float f = 0.0f;
        bool isOpen = false;
        bool isClosed = false;

        bool operator<(const Node& other) const { return f < other.f; }
    };

    struct CacheItem
    {
        int32_t result = NoPath;
        const Entity* pDestination = nullptr;
        std::vector<Entity*> route;
    };

    // One player's routes from one source well, for the tick they were found in.
    struct SourceCache
    {
        int32_t fillTick = -1;
        std::vector<CacheItem> items[2];
    };

    // The resolved source and player of a request.
    const Entity* GetSource(const Params& params) const;
    const Entity* GetPlayer(const Params& params) const;
    bool RunSanityCheck(const Params& params) const;
    // The player's speeds, which the travel-time cost divides by, for the request.
    void SetSpeeds(const Params& params);
    int FindPathUncached(std::vector<Entity*>& path, const Params& params);
    int FindPathCached(std::vector<Entity*>* pPath, const Params& params, PathFinderCacheType::Enum cacheType);
    int Search(const Params& params, std::vector<Entity*>& path);
    // Null for a well whose id the node table does not cover (none of a consistent galaxy).
    Node* GetNode(const Entity& well);
    void ResetNode(Node& node) const;
    float GetCost(const Entity& from, const Entity& to, float edgeCost, int costMode) const;
    void GetNeighbours(const Params& params, const Entity& well, std::vector<Entity*>& out) const;
    int CheckEdge(const Params& params, const Entity& from, const Entity& to) const;

    const World& m_World;
    int32_t m_SearchGeneration = -1;
    bool m_IsInGalaxyUpdate = false;
    Speeds m_Speeds;
    // Search nodes by entity id: reset lazily by generation, never freed during a game.
    std::vector<Node> m_Nodes;
    BinaryHeap<Node*> m_OpenNodes;
    std::vector<Entity*> m_Neighbours;
    std::unordered_map<uint64_t, SourceCache> m_Caches;
    int64_t m_SearchCount = 0;
    int64_t m_CacheHitCount = 0;
};

} // namespace Yarv

/*
 * Drives the path finder over a hand-built map of seven wells and checks its routes, refusal
 * codes, reachable sets and cache counters. The fixture creates real entities for their ids, while
 * lanes, exploration, enemy holdings and trade ports live in the map world, which the path finder
 * queries through its world interface. The tests change that map directly between requests, so a
 * result depends on the map's state when the request is made. The two table tests restore the
 * saved wells before each case, and the last test brackets its requests with the begin and end of
 * a galaxy update to turn caching on.
 */
#include "Kt/Galaxy/PathFinder.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/EntityPool.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Tests/Kt/Entity/Types/CapitalShipTestData.h"
#include "Tests/Kt/Galaxy/GalaxyDataFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

// A small map of wells for the path finder: lanes, positions on a line, and the player's view of
// each well, all set by the test.
class MapWorld : public PathFinder::World
{
public:
    // The defaults refuse nothing: a fresh well is explored, free of enemies and has a trade port.
    // A case therefore changes just the property whose rule it checks.
    struct Well
    {
        bool isStar = false;
        float x = 0.0f;
        bool isExplored = true;
        bool isEnemyHeld = false;
        bool hasTradePort = true;
        std::vector<Entity*> lanes;
    };

    // Lanes are read one way, from the well asked about. Clearing one well's list stops travel out
    // of it, but its neighbours still list it and can lead into it.
    void GetPhaseLaneNeighbours(const Entity& well, std::vector<Entity*>& out) const override
    {
        for (Entity* pOther : At(well).lanes)
        {
            out.push_back(pOther);
        }
    }
    // Wormholes and phase gates yield nothing here, so the lanes are the sole links between wells.
    Entity* GetTravelledWormholeEnd(const Entity&, const Entity&) const override { return nullptr; }
    void GetPhaseGateNeighbours(const Entity&, const Entity&, std::vector<Entity*>&) const override {}
    // Returns 0 for a lane listed at the starting well and -1 for none. Like the neighbour list it
    // looks at one direction, so after a one-sided change the two directions can give different
    // answers.
    int GetConnectionType(const Entity& from, const Entity& to) const override
    {
        for (const Entity* pOther : At(from).lanes)
        {
            if (pOther == &to)
            {
                return 0;
            }
        }
        return -1;
    }
    // The gap between the two positions on the line, the same both ways: S0 at 10 and P0 at 40 are
    // 30 apart.
    float GetDistance(const Entity& from, const Entity& to) const override
    {
        const float d = At(from).x - At(to).x;
        return d < 0.0f ? -d : d;
    }
    float GetHyperspaceExitRadius(const Entity&) const override { return 1.0f; }
    bool IsStar(const Entity& well) const override { return At(well).isStar; }
    bool IsExplored(const Entity& well, const Entity&) const override { return At(well).isExplored; }
    bool HasStarTravelResearch(const Entity&) const override { return hasStarTravelResearch; }
    bool IsKnownEnemyHeldWithForces(const Entity& well, const Entity&) const override { return At(well).isEnemyHeld; }
    bool IsAssemblyRetreatWell(const Entity&, const Entity&) const override { return false; }
    bool HasTradePort(const Entity& well, const Entity&) const override { return At(well).hasTradePort; }
    bool IsPirateOrRebel(const Entity&) const override { return false; }
    PathFinder::Speeds GetSpeeds(const Entity&, const Entity*) const override { return PathFinder::Speeds(); }
    // The argument is ignored, so the ship and the squad both start from the same well.
    Entity* GetOrbitBody(const Entity&) const override { return travellerWell; }
    Entity* GetOwnerPlayer(const Entity&) const override { return player; }
    bool CanMove(const Entity&) const override { return true; }
    // Tells the two travellers apart: the capital ship has no squad interface and may jump, the
    // squad has one and may not.
    bool CanJumpBetweenWells(const Entity& traveller) const override { return traveller.GetISquadPtr() == nullptr; }
    int GetEntityIDLimit() const override { return idLimit; }

    // Throws when the entity has no entry, as for the ship, the squad or the player, instead of
    // quietly adding a default well as the subscript operator would.
    const Well& At(const Entity& well) const { return wells.at(well.GetEntityID()); }

    std::map<int, Well> wells;
    bool hasStarTravelResearch = true;
    Entity* travellerWell = nullptr;
    Entity* player = nullptr;
    // Exclusive upper bound of the entity ids. The reachability result has one element per id up
    // to here, so this must exceed the id of each well.
    int idLimit = 0;
};

// A galaxy of real entities (so that each has its id) whose lanes and views the map world holds:
//
//   star S0 - star S1 - star S2
//    |   \       |
//   P0   P1     P2 - P3 (unexplored)
//
// P0 and P1 are joined only through S0. A capital ship and a squad travel from S0.
class PathFinderTest : public Testing::GalaxyDataTest
{
protected:
    void WriteEntityData() override
    {
        // The names in the manifest are the file names written below, and without their extension
        // they are the definition names SetUp creates entities from. The count has to match the
        // number of names listed.
        WriteFile("dev/DataSource/entity.manifest",
                  "TXT\nentityNameCount 4\nentityName \"TestStar.entity\"\nentityName \"TestPlanet.entity\"\n"
                  "entityName \"TestShip.entity\"\nentityName \"TestSquad.entity\"\n");
        WriteFile("dev/DataSource/GameInfo/TestStar.entity", "TXT\nentityType \"Star\"\n");
        WriteFile("dev/DataSource/GameInfo/TestPlanet.entity", "TXT\nentityType \"Planet\"\n");
        WriteFile("dev/DataSource/GameInfo/TestShip.entity", Testing::CapitalShipDefinitionText());
        WriteFile("dev/DataSource/GameInfo/TestSquad.entity", "TXT\nentityType \"Squad\"\n");
    }

    void SetUp() override
    {
        GalaxyDataTest::SetUp();
        // The first letter decides the type: S makes a star, P a planet. Later code looks wells up
        // by these names.
        const char* const names[] = {"S0", "S1", "S2", "P0", "P1", "P2", "P3"};
        for (const char* name : names)
        {
            Entity* pWell = m_Galaxy.CreateEntity(EntityDefName(name[0] == 'S' ? L"TestStar" : L"TestPlanet"));
            m_Wells[name] = pWell;
            // The subscript creates the entry with its open defaults, keyed by entity id, which is
            // how the map world finds a well again.
            MapWorld::Well& well = m_World.wells[pWell->GetEntityID()];
            well.isStar = name[0] == 'S';
            // The well is already in the name map, so the size counts it: S0 lies at 10, S1 at 20,
            // and so on to P3 at 70.
            well.x = static_cast<float>(m_Wells.size()) * 10.0f;
        }
        // P3 alone is unexplored, and its one neighbour P2 is explored. That lane stays open; it
        // is refused once a case makes P2 unexplored too, because the rule needs both ends
        // unexplored.
        m_World.wells[W("P3")->GetEntityID()].isExplored = false;
        // The six lanes join seven wells without a loop, so two wells have a single direct route
        // between them and the expected routes follow from the lanes alone, whatever the
        // distances.
        Join("S0", "S1");
        Join("S1", "S2");
        Join("S0", "P0");
        Join("S0", "P1");
        Join("S1", "P2");
        Join("P2", "P3");
        m_pShip = m_Galaxy.CreateEntity(EntityDefName(L"TestShip"));
        m_pSquad = m_Galaxy.CreateEntity(EntityDefName(L"TestSquad"));
        // The map world answers for the player itself: any entity stands for it.
        m_World.player = m_Galaxy.CreateEntity(EntityDefName(L"TestShip"));
        m_World.travellerWell = W("S0");
        m_Galaxy.FlushCreatedEntities();
        // Read after the last entity is created, so that the ids of the whole map lie below the
        // limit.
        m_World.idLimit = m_Galaxy.GetNextEntityID();
    }

    Entity* W(const std::string& name) { return m_Wells.at(name); }

    // Writes the lane into both wells' lists, since the map world reads each direction separately.
    void Join(const std::string& a, const std::string& b)
    {
        m_World.wells[W(a)->GetEntityID()].lanes.push_back(W(b));
        m_World.wells[W(b)->GetEntityID()].lanes.push_back(W(a));
    }

    // Keeps the order of the route. An entity that is not one of the named wells adds no name, so
    // it would show up as a shorter list.
    std::vector<std::string> Names(const std::vector<Entity*>& route)
    {
        std::vector<std::string> names;
        for (const Entity* pWell : route)
        {
            for (const auto& [name, pEntity] : m_Wells)
            {
                if (pEntity == pWell)
                {
                    names.push_back(name);
                }
            }
        }
        return names;
    }

    // A request without a ship: the player stands as owner and the source is given explicitly. The
    // ship and squad requests leave the source out and take it from the traveller's well.
    PathFinder::Params PlayerRequest(const std::string& from, const std::string& to)
    {
        PathFinder::Params params;
        params.Setup(m_World, W(to), m_World.player, W(from));
        return params;
    }

    // The world as a table case finds it: the wells as they were, star lanes researched, then the
    // case's own change.
    void ArrangeWorld(const std::map<int, MapWorld::Well>& wells, const std::function<void()>& arrange)
    {
        m_World.wells = wells;
        m_World.hasStarTravelResearch = true;
        if (arrange)
        {
            arrange();
        }
    }

    // Must stay declared before the path finder, which is constructed with a reference to it and
    // reads later changes to the map through it.
    MapWorld m_World;
    PathFinder m_PathFinder{m_World};
    std::map<std::string, Entity*> m_Wells;
    Entity* m_pShip = nullptr;
    Entity* m_pSquad = nullptr;
};

TEST_F(PathFinderTest, RoutesAndRefusals)
{
    // The request is a function so that it is built after the case has arranged the world. An
    // empty arrange function leaves the restored map as it is.
    struct Case
    {
        const char* name;
        std::function<PathFinder::Params()> request;
        std::function<void()> arrange;
        int expectedResult;
        std::vector<std::string> expectedRoute;
        // False where the refusal comes before a search is started, as for a squad asked to leave
        // its well.
        bool isSearched;
    };
    const Case cases[] = {
        {"same source and destination, even for a squad",
         [&]
         {
             PathFinder::Params params;
             // Source and destination are both S0, so the squad's inability to jump does not
             // matter: the answer is found, with an empty route because the source is not listed.
             params.Setup(m_World, W("S0"), m_pSquad);
             return params;
         },
         nullptr,
         PathFinder::Found,
         {},
         true},
        {"two planets joined only through their star",
         [&] { return PlayerRequest("P0", "P1"); },
         nullptr,
         PathFinder::Found,
         {"S0", "P1"},
         true},
        {"across stars to a planet",
         [&] { return PlayerRequest("P0", "P2"); },
         nullptr,
         PathFinder::Found,
         {"S0", "S1", "P2"},
         true},
        {"a ship from where it is",
         [&]
         {
             PathFinder::Params params;
             params.Setup(m_World, W("S2"), m_pShip);
             return params;
         },
         nullptr,
         PathFinder::Found,
         {"S1", "S2"},
         true},
        {"a squad cannot jump between wells",
         [&]
         {
             PathFinder::Params params;
             params.Setup(m_World, W("S2"), m_pSquad);
             return params;
         },
         nullptr,
         PathFinder::CannotJumpBetweenWells,
         {},
         false},
        {"unreachable without refusals",
         [&]
         {
             // With P2's own lanes cleared, the search still enters P2 from S1 but cannot go on to
             // P3. The unexplored rule is off, so no edge was refused and the plain no-path code
             // remains.
             PathFinder::Params params = PlayerRequest("P0", "P3");
             params.failIfUnexplored = false;
             return params;
         },
         [&] { m_World.wells[W("P2")->GetEntityID()].lanes.clear(); },
         PathFinder::NoPath,
         {},
         true},
        {"unreachable behind an unexplored edge",
         [&] { return PlayerRequest("P0", "P3"); },
         [&] { m_World.wells[W("P2")->GetEntityID()].isExplored = false; },
         PathFinder::RefusedUnexplored,
         {},
         true},
        {"two refusals give the larger code",
         [&]
         {
             // P3 cannot be reached, so the search runs through what is left and meets both
             // refusals: the lane from S1 to S2 for the trade port and the lane from P2 to P3 as
             // unexplored.
             PathFinder::Params params = PlayerRequest("P0", "P3");
             params.failIfTradePortNotFound = true;
             return params;
         },
         [&]
         {
             m_World.wells[W("P2")->GetEntityID()].isExplored = false;
             m_World.wells[W("S2")->GetEntityID()].hasTradePort = false;
         },
         PathFinder::RefusedTradePort,
         {},
         true},
        {"star lanes need their research",
         [&] { return PlayerRequest("P0", "S2"); },
         [&] { m_World.hasStarTravelResearch = false; },
         PathFinder::RefusedStarTravelResearch,
         {},
         true},
        {"an enemy-held well on the only route",
         [&]
         {
             // The single route is S0, S1, S2, so an enemy-held S1 cannot be bypassed.
             PathFinder::Params params = PlayerRequest("P0", "S2");
             params.failIfEnemyPlanetFound = true;
             return params;
         },
         [&] { m_World.wells[W("S1")->GetEntityID()].isEnemyHeld = true; },
         PathFinder::RefusedEnemyPlanet,
         {},
         true},
        {"an enemy-held destination is not refused",
         [&]
         {
             // S1 is now the destination itself, and the enemy rule applies to wells passed
             // through on the way.
             PathFinder::Params params = PlayerRequest("P0", "S1");
             params.failIfEnemyPlanetFound = true;
             return params;
         },
         [&] { m_World.wells[W("S1")->GetEntityID()].isEnemyHeld = true; },
         PathFinder::Found,
         {"S0", "S1"},
         true},
        {"the retry without the enemy-planet rule",
         [&]
         {
             PathFinder::Params params = PlayerRequest("P0", "S2");
             params.failIfEnemyPlanetFound = true;
             // The first attempt fails at S1 as in the case above; the retry drops the enemy rule
             // and returns the route straight through the held well.
             params.retryWithoutEnemyPlanetRule = true;
             return params;
         },
         [&] { m_World.wells[W("S1")->GetEntityID()].isEnemyHeld = true; },
         PathFinder::Found,
         {"S0", "S1", "S2"},
         true},
    };
    // Copied before the first case, because the cases edit the live map and would otherwise build
    // on each other's changes.
    const std::map<int, MapWorld::Well> original = m_World.wells;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ArrangeWorld(original, c.arrange);
        // Starts with a stale well in the route, so a refusal or an empty route passes only if the
        // path finder clears what the caller handed in.
        std::vector<Entity*> route = {W("S2")};
        const int64_t searches = m_PathFinder.GetSearchCount();
        EXPECT_EQ(m_PathFinder.FindPath(&route, c.request()), c.expectedResult);
        EXPECT_EQ(Names(route), c.expectedRoute);
        // The counter runs on across the cases, so the difference is compared. Greater than, not
        // one more, leaves room for a case that searches twice, such as the retry.
        EXPECT_EQ(m_PathFinder.GetSearchCount() > searches, c.isSearched);
    }
}

// One walk finds the wells a route leads to: exactly those FindPath finds a route to, from every
// source, for a player and for a ship, under each of the rules that refuse edges.
TEST_F(PathFinderTest, TheReachableWellsAreThoseARouteIsFoundTo)
{
    struct Case
    {
        const char* name;
        std::function<void(PathFinder::Params&)> rules;
        std::function<void()> arrange;
        // Names in alphabetical order, because the wells are collected by walking a sorted map. P0
        // itself belongs to the list, since a route to its own source is found.
        std::vector<std::string> reachedFromP0;
    };
    const Case cases[] = {
        {"every lane open", nullptr, nullptr, {"P0", "P1", "P2", "P3", "S0", "S1", "S2"}},
        {"a lane between two unexplored wells",
         nullptr,
         [&] { m_World.wells[W("P2")->GetEntityID()].isExplored = false; },
         {"P0", "P1", "P2", "S0", "S1", "S2"}},
        {"unexplored wells allowed",
         [](PathFinder::Params& params) { params.failIfUnexplored = false; },
         [&] { m_World.wells[W("P2")->GetEntityID()].isExplored = false; },
         {"P0", "P1", "P2", "P3", "S0", "S1", "S2"}},
        {"star lanes without their research",
         nullptr,
         [&] { m_World.hasStarTravelResearch = false; },
         {"P0", "P1", "S0"}},
        {"trade ports required",
         [](PathFinder::Params& params) { params.failIfTradePortNotFound = true; },
         [&] { m_World.wells[W("S1")->GetEntityID()].hasTradePort = false; },
         {"P0", "P1", "S0"}},
        {"a well cut off", nullptr, [&] { m_World.wells[W("S0")->GetEntityID()].lanes = {W("P0")}; }, {"P0", "S0"}},
    };
    const std::map<int, MapWorld::Well> original = m_World.wells;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ArrangeWorld(original, c.arrange);
        // Every well as a player's source, then the ship and the squad from where they are.
        std::vector<std::pair<std::string, std::function<PathFinder::Params(Entity*)>>> requests;
        for (const auto& [name, pSource] : m_Wells)
        {
            // The source is copied into the closure: the closures run in a later loop, when this
            // loop's variable is gone.
            requests.push_back({"from " + name, [&, pSource = pSource](Entity* pDestination)
                                {
                                    PathFinder::Params params;
                                    params.Setup(m_World, pDestination, m_World.player, pSource);
                                    return params;
                                }});
        }
        for (Entity* pTraveller : {m_pShip, m_pSquad})
        {
            requests.push_back({pTraveller == m_pShip ? "the ship" : "the squad", [&, pTraveller](Entity* pDestination)
                                {
                                    PathFinder::Params params;
                                    params.Setup(m_World, pDestination, pTraveller);
                                    return params;
                                }});
        }
        for (const auto& [requestName, request] : requests)
        {
            SCOPED_TRACE(requestName);
            // The walk has no destination, so null is passed; the same function later builds the
            // request for each single well.
            PathFinder::Params reachParams = request(nullptr);
            if (c.rules)
            {
                // The walk and the single searches must be given the same rules, or their answers
                // could not be compared.
                c.rules(reachParams);
            }
            // Deliberately of the wrong size and full of set flags, to show that the walk resizes
            // the result and clears what was in it.
            std::vector<uint8_t> reachable = {1, 1, 1};
            m_PathFinder.FindReachableWells(reachParams, reachable);
            // An assertion that stops the test, because the loop below indexes the result by
            // entity id.
            ASSERT_EQ(reachable.size(), static_cast<size_t>(m_World.idLimit));
            std::vector<std::string> reached;
            for (const auto& [name, pWell] : m_Wells)
            {
                PathFinder::Params params = request(pWell);
                if (c.rules)
                {
                    c.rules(params);
                }
                // A null route asks for the result code alone. No galaxy update is open here, so
                // answers are not cached and cannot carry over from a case with another map.
                const bool isFound = m_PathFinder.FindPath(nullptr, params) == PathFinder::Found;
                EXPECT_EQ(reachable[static_cast<size_t>(pWell->GetEntityID())] != 0, isFound) << name;
                if (isFound)
                {
                    reached.push_back(name);
                }
            }
            if (requestName == "from P0")
            {
                EXPECT_EQ(reached, c.reachedFromP0);
            }
            if (requestName == "the squad")
            {
                EXPECT_EQ(reached, std::vector<std::string>{"S0"}) << "a squad stays where it is";
            }
        }
    }
}

// Follows the search and hit counters through three stages: outside an update, within one, and in
// the update of the next tick. The counters are never reset, so the expected numbers add up.
TEST_F(PathFinderTest, RequestsDuringTheUpdateAreCachedForTheTick)
{
    const PathFinder::Params params = PlayerRequest("P0", "P2");
    std::vector<Entity*> first;
    std::vector<Entity*> second;

    // Between ticks (the user interface) nothing is cached.
    m_PathFinder.FindPath(&first, params);
    m_PathFinder.FindPath(&second, params);
    EXPECT_EQ(m_PathFinder.GetSearchCount(), 2);

    m_PathFinder.BeginGalaxyUpdate();
    EXPECT_EQ(m_PathFinder.FindPath(&first, params), PathFinder::Found);
    // The map changes within the tick: the cached answer stands until the tick is over.
    m_World.wells[W("S1")->GetEntityID()].lanes.clear();
    EXPECT_EQ(m_PathFinder.FindPath(&second, params), PathFinder::Found);
    // The route is still S0, S1, P2 although S1 has lost its lanes, which a new search could not
    // have returned.
    EXPECT_EQ(Names(second), Names(first));
    // Two searches before the update and one inside it make 3; the repeated request was answered
    // from the cache and adds a hit instead.
    EXPECT_EQ(m_PathFinder.GetSearchCount(), 3);
    EXPECT_EQ(m_PathFinder.GetCacheHitCount(), 1);
    // A request of another rule set is searched on its own.
    PathFinder::Params withEnemyRule = params;
    withEnemyRule.failIfEnemyPlanetFound = true;
    // Finding no path proves that this request was searched: the cached answer for the other rules
    // was a route, while the map now ends at S1.
    EXPECT_EQ(m_PathFinder.FindPath(&second, withEnemyRule), PathFinder::NoPath);
    m_PathFinder.EndGalaxyUpdate();

    // Moves the clock to another tick before the next update begins, so the answer kept for the
    // earlier tick no longer applies.
    g_TimeSystem.SetGameTime(1, 0.01);
    m_PathFinder.BeginGalaxyUpdate();
    EXPECT_EQ(m_PathFinder.FindPath(&second, params), PathFinder::NoPath);
    m_PathFinder.EndGalaxyUpdate();
    // Still the single hit from the first update: neither the request with the enemy rule nor the
    // one in the new tick was served from the cache.
    EXPECT_EQ(m_PathFinder.GetCacheHitCount(), 1);
}

} // namespace
} // namespace Yarv

/*
 * Times route searches under a steady load: each iteration is one tick of 200 requests, made
 * between the path finder's begin and end calls. The first benchmark builds its own PathFinder
 * over GridWorld, an artificial map whose answers come from plain tables, so the cost of the
 * game's entity queries stays out of the figures. The second generates a real galaxy and uses its
 * own path finder and world, so those queries count. Both draw end points from small sets with a
 * fixed generator, so that routes recur and the cache is exercised, and report the rates of
 * searches, requests and cache hits.
 */
#include "Engine/Platform/Os.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IResearchSubject.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyScenarioFileSystem.h"
#include "Kt/Galaxy/GalaxySetup.h"
#include "Kt/Galaxy/PathFinder.h"
#include "Kt/Player/PlayerSetup.h"
#include "Kt/Player/PlayerSystem.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"
#include "Tools/Bench/BenchScratchFolder.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Yarv
{

namespace
{

constexpr int STAR_ROWS = 10;
// With its planets each star makes 11 wells, so the map has 1,100 in all.
constexpr int STAR_COUNT = STAR_ROWS * STAR_ROWS;
constexpr int PLANETS_PER_STAR = 10;

// A galaxy as large as the largest maps: 100 stars in a 10 by 10 grid of star lanes, each with ten
// planets in a chain from the star. Every well is explored and open.
class GridWorld : public PathFinder::World
{
public:
    // Appends to the list without clearing it; emptying it is up to the caller.
    void GetPhaseLaneNeighbours(const Entity& well, std::vector<Entity*>& out) const override
    {
        for (Entity* pOther : lanes[static_cast<size_t>(well.GetEntityID())])
        {
            out.push_back(pOther);
        }
    }
    // No wormholes, and the phase gate query below adds nothing, so lanes are the only links a
    // route can use.
    Entity* GetTravelledWormholeEnd(const Entity&, const Entity&) const override { return nullptr; }
    void GetPhaseGateNeighbours(const Entity&, const Entity&, std::vector<Entity*>&) const override {}
    // Gives 0 for two wells joined by a lane and -1 for two that are not. A plain scan is enough,
    // as a star has at most five lanes: four to other stars and one to its first planet.
    int GetConnectionType(const Entity& from, const Entity& to) const override
    {
        for (const Entity* pOther : lanes[static_cast<size_t>(from.GetEntityID())])
        {
            if (pOther == &to)
            {
                return 0;
            }
        }
        return -1;
    }
    // The sum of the differences along the two axes, not the straight line. A star and its first
    // planet, 300 apart on both axes, are 600 apart here; neighbouring stars are 10,000 apart.
    float GetDistance(const Entity& from, const Entity& to) const override
    {
        const float dx = x[static_cast<size_t>(from.GetEntityID())] - x[static_cast<size_t>(to.GetEntityID())];
        const float dy = y[static_cast<size_t>(from.GetEntityID())] - y[static_cast<size_t>(to.GetEntityID())];
        return dx * dx + dy * dy > 0.0f ? std::abs(dx) + std::abs(dy) : 0.0f;
    }
    float GetHyperspaceExitRadius(const Entity&) const override { return 5.0f; }
    bool IsStar(const Entity& well) const override { return isStar[static_cast<size_t>(well.GetEntityID())]; }
    bool IsExplored(const Entity&, const Entity&) const override { return true; }
    bool HasStarTravelResearch(const Entity&) const override { return true; }
    bool IsKnownEnemyHeldWithForces(const Entity&, const Entity&) const override { return false; }
    bool IsAssemblyRetreatWell(const Entity&, const Entity&) const override { return false; }
    bool HasTradePort(const Entity&, const Entity&) const override { return true; }
    bool IsPirateOrRebel(const Entity&) const override { return false; }
    PathFinder::Speeds GetSpeeds(const Entity&, const Entity*) const override
    {
        return PathFinder::Speeds{100.0f, 2000.0f, 1000.0f, 1500.0f};
    }
    Entity* GetOrbitBody(const Entity&) const override { return nullptr; }
    Entity* GetOwnerPlayer(const Entity&) const override { return nullptr; }
    bool CanMove(const Entity&) const override { return true; }
    bool CanJumpBetweenWells(const Entity&) const override { return true; }
    // One past the highest ID the tables can be asked about, as all four have the same size.
    int GetEntityIDLimit() const override { return static_cast<int>(lanes.size()); }

    // These four tables are indexed by entity ID, not by place in the list of wells. IDs that
    // belong to other entities keep an empty or zero entry. Lanes are entered at both ends, so the
    // graph is symmetric.
    std::vector<std::vector<Entity*>> lanes;
    std::vector<float> x;
    std::vector<float> y;
    std::vector<bool> isStar;
};

// Requests as the simulation makes them: each tick, ships of the ten players ask for routes from
// a few wells where they gather to wells across the map, many of them the same.
void BM_PathFinderSearches(benchmark::State& state)
{
    const Bench::ScratchFolder folder("calvorin-path-bench");
    {
        Determinism::Harness harness({});
        Game game;
        game.Setup();
        game.CreateGame();
        game.StartSimulation(1);
        Determinism::Harness::PlaceShippedData(game);
        Galaxy& galaxy = game.GetGalaxy();
        GridWorld world;
        std::vector<Entity*> wells;
        for (int star = 0; star < STAR_COUNT; ++star)
        {
            for (int i = 0; i <= PLANETS_PER_STAR; ++i)
            {
                // The order fixes the index arithmetic below: star s is at s * 11 and its planets
                // follow it. Star 12 is at 132, its planets at 133 to 142.
                wells.push_back(galaxy.CreateEntity(EntityDefName(i == 0 ? L"Star_Yellow" : L"Planet_Barren")));
            }
        }
        galaxy.FlushCreatedEntities();
        // Taken once the wells exist, so that their IDs fall inside the tables. A well created
        // after this point would index past their end.
        const size_t size = static_cast<size_t>(galaxy.GetNextEntityID());
        world.lanes.resize(size);
        world.x.resize(size);
        world.y.resize(size);
        world.isStar.resize(size);
        auto join = [&](Entity* a, Entity* b)
        {
            world.lanes[static_cast<size_t>(a->GetEntityID())].push_back(b);
            world.lanes[static_cast<size_t>(b->GetEntityID())].push_back(a);
        };
        for (int star = 0; star < STAR_COUNT; ++star)
        {
            Entity* pStar = wells[static_cast<size_t>(star * (PLANETS_PER_STAR + 1))];
            const size_t id = static_cast<size_t>(pStar->GetEntityID());
            world.isStar[id] = true;
            // Column from the remainder, row from the quotient: star 12 lies at x 20,000, y
            // 10,000, and its fourth planet at x 21,200, y 10,300.
            world.x[id] = static_cast<float>(star % STAR_ROWS) * 10000.0f;
            world.y[id] = static_cast<float>(star / STAR_ROWS) * 10000.0f;
            // The last column has no neighbour to the right. Without this test star 9 would be
            // joined to star 10, at the start of the next row. Joining only right and down is
            // enough, since join enters both directions.
            if (star % STAR_ROWS != STAR_ROWS - 1)
            {
                join(pStar, wells[static_cast<size_t>((star + 1) * (PLANETS_PER_STAR + 1))]);
            }
            // Star 90 and those after it are in the last row; the index below would run past the
            // end of the wells for them.
            if (star + STAR_ROWS < STAR_COUNT)
            {
                join(pStar, wells[static_cast<size_t>((star + STAR_ROWS) * (PLANETS_PER_STAR + 1))]);
            }
            // Each planet hangs on the one before, so a route to the tenth planet passes through
            // the other nine.
            Entity* pPrevious = pStar;
            for (int i = 1; i <= PLANETS_PER_STAR; ++i)
            {
                Entity* pPlanet = wells[static_cast<size_t>(star * (PLANETS_PER_STAR + 1) + i)];
                const size_t planetID = static_cast<size_t>(pPlanet->GetEntityID());
                world.x[planetID] = world.x[id] + static_cast<float>(i) * 300.0f;
                world.y[planetID] = world.y[id] + static_cast<float>(i % 3) * 300.0f;
                join(pPrevious, pPlanet);
                pPrevious = pPlanet;
            }
        }
        // Made after the tables are filled and declared after the world, so that it is also
        // destroyed before it.
        PathFinder pathFinder(world);
        pathFinder.PrepareForGame(static_cast<int>(wells.size()));
        // All requests of this benchmark are made for this one player.
        const Entity* pPlayer = galaxy.GetPlayerSystem().GetNormalPlayer(0);
        uint32_t random = 12345;
        auto next = [&random](uint32_t range)
        {
            random = random * 1664525u + 1013904223u;
            return (random >> 8) % range;
        };
        std::vector<Entity*> route;
        int tick = 0;
        int64_t requests = 0;
        for (auto _ : state)
        {
            ++tick;
            g_TimeSystem.SetGameTime(tick, tick * 0.01);
            pathFinder.BeginGalaxyUpdate();
            for (int i = 0; i < 200; ++i)
            {
                PathFinder::Params params;
                // Twenty possible sources and forty possible targets make 800 pairs, so 200
                // requests a tick soon repeat themselves. The multipliers scatter the picks over
                // the map: a draw of 3 gives source 111, the first planet of star 10, and target
                // 87, the last planet of star 7. Both can be well 0, which asks for a route from a
                // well to itself.
                params.srcOrbitBody = wells[next(20) * 37 % wells.size()];
                params.dstOrbitBody = wells[next(40) * 29 % wells.size()];
                params.pathPlayer = pPlayer;
                benchmark::DoNotOptimize(pathFinder.FindPath(&route, params));
                ++requests;
            }
            pathFinder.EndGalaxyUpdate();
        }
        // The library divides a rate counter by the elapsed time, so this is searches per second.
        // The hit rate below is a plain share from 0 to 1, guarded against division by zero.
        state.counters["searches"] =
            benchmark::Counter(static_cast<double>(pathFinder.GetSearchCount()), benchmark::Counter::kIsRate);
        state.counters["requests"] = benchmark::Counter(static_cast<double>(requests), benchmark::Counter::kIsRate);
        state.counters["cacheHitRate"] =
            static_cast<double>(pathFinder.GetCacheHitCount()) / static_cast<double>(requests > 0 ? requests : 1);
        game.ReleaseGame(false);
        game.Shutdown();
    }
    g_TimeSystem.SetGameTime(0, 0.0);
}
// The time shown is for a whole tick: 1 ms means 5 µs a request.
BENCHMARK(BM_PathFinderSearches)->Unit(benchmark::kMillisecond);

// The same kind of requests on the largest random map the front end offers, generated as a game
// starts with all ten seats taken, through the galaxy's own path finder and its view of the
// entities. Every player has explored every well, so that no request stops at the fog.
void BM_PathFinderSearchesRandomLarge(benchmark::State& state)
{
    const Bench::ScratchFolder folder("calvorin-path-bench");
    {
        Determinism::Harness harness({});
        Game game;
        game.Setup();
        game.CreateGame();
        PlayerSetup playerSetup;
        playerSetup.type = PlayerSetupType::SinglePlayerSkirmish;
        const EntityDefNameDynamicVector& races = EntitySystem::GetActive()->GetSelectablePlayerEntityDefNames();
        for (int i = 0; i < PlayerSetup::SLOT_COUNT; ++i)
        {
            PlayerSetupSlot& slot = playerSetup.GetSlot(i);
            slot.status = i == 0 ? PlayerSetupSlotStatus::Human : PlayerSetupSlotStatus::AI;
            // The races are dealt out in turn: with three of them, slot 4 gets the second. With
            // none selectable the name stays a default one, which also avoids a remainder by zero.
            slot.actualRace = races.Size() > 0 ? races[i % races.Size()] : EntityDefName();
            slot.raceIfNotRandom = slot.actualRace;
            // The race is fixed here and not left to chance, so each run sets up the same players.
            slot.isRaceRandom = false;
        }
        GalaxySetup galaxySetup;
        galaxySetup.scenarioFileName = L"Random-Large";
        galaxySetup.scenarioFileLocation = GalaxyScenarioFileLocation::BuiltInLarge;
        game.GenerateGalaxy(galaxySetup, playerSetup, 4711);
        Galaxy& galaxy = game.GetGalaxy();

        std::vector<Entity*> wells;
        // Stars come first, then planets. The requests pick wells by index, so another order here
        // would ask for different routes and make the figures incomparable with earlier ones.
        for (const EntityType::Enum type : {EntityType::Star, EntityType::Planet})
        {
            const EntityList& list = galaxy.GetEntityListOfType(type);
            for (EntityList::ConstIterator i = list.Begin(); i != list.End(); ++i)
            {
                IOrbitBody* const pOrbitBody = (*i)->GetIOrbitBodyPtr();
                // The null test sits in the loop condition, so an entity without an orbit body
                // skips the marking but still joins the list of wells.
                for (int player = 0; pOrbitBody != nullptr && player < galaxy.GetPlayerSystem().GetPlayerCount();
                     ++player)
                {
                    PlayerOrbitBodyInfo* const pInfo = pOrbitBody->GetPlayerOrbitBodyInfo(player);
                    if (pInfo != nullptr)
                    {
                        pInfo->SetExplored(true);
                    }
                }
                wells.push_back(*i);
            }
        }
        // Late in a game: every player may travel between stars.
        for (int player = 0; player < PlayerSystem::NORMAL_PLAYER_COUNT; ++player)
        {
            IPlayer& research = *galaxy.GetPlayerSystem().GetNormalPlayer(player)->GetIPlayerPtr();
            const EntityList& subjects = research.GetResearchSubjects();
            for (EntityList::ConstIterator i = subjects.Begin(); i != subjects.End(); ++i)
            {
                IResearchSubject& subject = *(*i)->GetIResearchSubjectPtr();
                if (subject.HasBoolModifier(ResearchBoolModifierType::AllowGalaxyTravel))
                {
                    // Paid in before the purchase, once for each matching subject, so that a lack
                    // of resources does not stand in its way.
                    research.AddResource(ResourceType::Credits, 10000.0f, ResourceChangeContext::GainedFromDebug);
                    research.AddResource(ResourceType::Metal, 10000.0f, ResourceChangeContext::GainedFromDebug);
                    research.AddResource(ResourceType::Crystal, 10000.0f, ResourceChangeContext::GainedFromDebug);
                    // The level is completed only if the purchase went through, and at once, so no
                    // simulation ticks are needed to finish the research.
                    if (subject.BuyUpgrade(true))
                    {
                        subject.CompleteLevel();
                    }
                }
            }
        }
        PathFinder& pathFinder = galaxy.GetPathFinder();
        // This path finder belongs to the galaxy and may have counted searches before the loop, so
        // the counters below report differences from these values.
        const int64_t searchesBefore = pathFinder.GetSearchCount();
        const int64_t hitsBefore = pathFinder.GetCacheHitCount();
        uint32_t random = 12345;
        auto next = [&random](uint32_t range)
        {
            random = random * 1664525u + 1013904223u;
            return (random >> 8) % range;
        };
        std::vector<Entity*> route;
        // Goes on from the present tick, so the clock does not run backwards for a galaxy that
        // already exists.
        int tick = g_TimeSystem.GetTick();
        int64_t requests = 0;
        int64_t found = 0;
        for (auto _ : state)
        {
            ++tick;
            g_TimeSystem.SetGameTime(tick, tick * 0.01);
            pathFinder.BeginGalaxyUpdate();
            for (int i = 0; i < 200; ++i)
            {
                // Each player's ships gather at a few wells near its home and head for a dozen
                // targets across the map.
                PathFinder::Params params;
                const uint32_t playerIndex = next(10);
                const Entity* pPlayer = galaxy.GetPlayerSystem().GetNormalPlayer(static_cast<int>(playerIndex));
                // Each player has four wells at one end and shares twelve at the other, which
                // makes 48 pairs a player and 480 in all. Player 3 uses indices 21 to 24, before
                // the remainder brings them inside the list. The remainder needs at least one
                // well.
                params.Setup(pathFinder.GetWorld(), wells[next(12) * 29 % wells.size()], pPlayer,
                             wells[(playerIndex * 7 + next(4)) % wells.size()]);
                const int result = pathFinder.FindPath(&route, params);
                // Other results count as not found. The share is reported as foundRate, which
                // tells whether the timed work is real routes or failed searches.
                found += result == PathFinder::Found ? 1 : 0;
                ++requests;
            }
            pathFinder.EndGalaxyUpdate();
        }
        state.counters["wells"] = static_cast<double>(wells.size());
        state.counters["searches"] = benchmark::Counter(
            static_cast<double>(pathFinder.GetSearchCount() - searchesBefore), benchmark::Counter::kIsRate);
        state.counters["requests"] = benchmark::Counter(static_cast<double>(requests), benchmark::Counter::kIsRate);
        state.counters["cacheHitRate"] = static_cast<double>(pathFinder.GetCacheHitCount() - hitsBefore) /
                                         static_cast<double>(requests > 0 ? requests : 1);
        state.counters["foundRate"] = static_cast<double>(found) / static_cast<double>(requests > 0 ? requests : 1);
        // Must follow the counters above: they read from the path finder, which the galaxy owns.
        game.ReleaseGame(false);
        game.Shutdown();
    }
    g_TimeSystem.SetGameTime(0, 0.0);
}
BENCHMARK(BM_PathFinderSearchesRandomLarge)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace Yarv

/*
 * Times the making of a galaxy from scenario data, once for a small two-seat map and once for a
 * large ten-seat one. Both benchmarks go through one helper, which loads the global systems and
 * definitions ahead of the timed loop, then starts, seeds and fills the same galaxy object anew in
 * each pass. The helper takes those shared systems down before it returns, so each run begins with
 * its own setup.
 */
#include "Engine/Core/Core.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/String/StringSystem.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Core/NameSystem.h"
#include "Kt/Entity/EntityPool.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyGenerator.h"
#include "Kt/Galaxy/GalaxyGeneratorRecord.h"
#include "Kt/Galaxy/GalaxyScenarioDef.h"
#include "Kt/Galaxy/GalaxyScenarioFileSystem.h"
#include "Kt/Galaxy/GalaxySetup.h"
#include "Kt/Player/PlayerSetup.h"
#include "Kt/Player/PlayerSystem.h"

#include <benchmark/benchmark.h>

namespace Yarv
{

namespace
{

// A whole new galaxy from the game's shipped data, the way a game starts: the random map of the
// location with every one of the given seats taken by a computer player. Each iteration also shuts
// the galaxy down again (untimed).
void GenerateShippedMap(benchmark::State& state, const wchar_t* name, int location, int seatCount)
{
    DataFileSystem& dataFileSystem = g_Core.GetDataFileSystem();
    dataFileSystem.Clear();
    dataFileSystem.Setup();
    g_StringSystem.Setup();
    NameSystem nameSystem;
    nameSystem.SetUp(g_StringSystem);
    g_GameplayConstantsSystem.StartUp();
    EntitySystem entitySystem;
    entitySystem.Load();
    EntityPool pool;
    pool.StartUp();
    GalaxyScenarioDef def;
    def.LoadFile();
    {
        // This inner block ends the galaxy's life before the pool it was built on is shut down
        // below.
        Galaxy galaxy(pool);
        galaxy.GetGeneratorRecord().LoadDefinitions(10000, 5000);
        PlayerSetup playerSetup;
        const EntityDefNameDynamicVector& races = entitySystem.GetPlayerEntityDefNames();
        for (int i = 0; i < PlayerSetup::SLOT_COUNT; ++i)
        {
            PlayerSetupSlot& slot = playerSetup.GetSlot(i);
            slot.status = i < seatCount ? PlayerSetupSlotStatus::AI : PlayerSetupSlotStatus::Closed;
            // Races are dealt out in turn: with three of them, slot 3 gets race 0 again. The size
            // check also keeps the remainder from dividing by zero when no race is loaded.
            slot.actualRace = races.Size() > 0 ? races[i % races.Size()] : EntityDefName();
        }
        GalaxySetup galaxySetup;
        galaxySetup.scenarioFileName = name;
        galaxySetup.scenarioFileLocation = location;
        RandomStream& stream = g_Core.GetDeterministicRandomStream();
        int seed = 1;
        int entities = 0;
        for (auto _ : state)
        {
            galaxy.GetPlayerSystem().SetPlayerSetup(playerSetup);
            galaxy.StartUp();
            // Seeds run 1, 2, 3 and so on, and start at 1 again in each call, so a pass is
            // repeatable but the average covers as many different maps as there are iterations.
            stream.Seed(seed++);
            GalaxyGenerator generator(galaxy, def, &nameSystem, stream);
            generator.Generate(galaxySetup);
            // Overwritten in each pass, so the counter shows the last map's next id and not an
            // average.
            entities = galaxy.GetNextEntityID();
            state.PauseTiming();
            galaxy.ShutDown(false);
            state.ResumeTiming();
        }
        state.counters["entities"] = entities;
    }
    pool.ShutDown();
    entitySystem.Unload();
    g_GameplayConstantsSystem.ShutDown();
    g_StringSystem.ShutDown();
    dataFileSystem.Clear();
}

void BM_GenerateRandomSmall(benchmark::State& state)
{
    GenerateShippedMap(state, L"Random-Small", GalaxyScenarioFileLocation::BuiltInSmall, 2);
}
BENCHMARK(BM_GenerateRandomSmall)->Unit(benchmark::kMicrosecond);

// The largest random map the front end offers, with all ten seats taken.
void BM_GenerateRandomLarge(benchmark::State& state)
{
    GenerateShippedMap(state, L"Random-Large", GalaxyScenarioFileLocation::BuiltInLarge, 10);
}
BENCHMARK(BM_GenerateRandomLarge)->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace Yarv

/*
 * Loads a shipped scenario, then times the randomizer turning its parameters into a fresh
 * scenario. Loading, and checking that the map uses the random generator, come before the loop and
 * so stay out of the measured time.
 */
#include "Engine/Core/Core.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Math/RandomStream.h"
#include "Kt/Galaxy/GalaxyScenario.h"
#include "Kt/Galaxy/GalaxyScenarioFileSystem.h"
#include "Kt/Galaxy/GalaxyScenarioRandomizer.h"

#include <benchmark/benchmark.h>

namespace Yarv
{

namespace
{

// The largest random map the front end offers, "Random-Large" as the game ships it, made for ten
// players; a new seed each iteration.
void BM_RandomizeLargestScenario(benchmark::State& state)
{
    DataFileSystem& dataFileSystem = g_Core.GetDataFileSystem();
    dataFileSystem.Clear();
    dataFileSystem.Setup();
    GalaxyScenario shipped;
    const bool isLoaded =
        GalaxyScenarioFileSystem::LoadScenario(shipped, GalaxyScenarioFileLocation::BuiltInLarge, L"Random-Large") &&
        shipped.useRandomGenerator;
    // Comes before the check so that the file system is cleared on failure too; the loop needs
    // only the parameters held in shipped.
    dataFileSystem.Clear();
    if (!isLoaded)
    {
        state.SkipWithError("the shipped Random-Large map was not found");
        return;
    }
    int seed = 1;
    for (auto _ : state)
    {
        // Seeds restart at 1 on every call of this function, so repeated runs go through the same
        // sequence.
        RandomStream stream;
        stream.Seed(seed++);
        GalaxyScenario scenario;
        GalaxyScenarioRandomizer randomizer(stream, shipped.randomizerParams);
        randomizer.Randomize(scenario, 10);
        benchmark::DoNotOptimize(scenario.stars.Size());
    }
    state.counters["planets"] = static_cast<double>(shipped.GetPlanetCount());
}
BENCHMARK(BM_RandomizeLargestScenario)->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace Yarv

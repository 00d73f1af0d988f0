#include "Engine/Math/RandomStream.h"
#include "Kt/Galaxy/GalaxyScenario.h"
#include "Kt/Galaxy/GalaxyScenarioRandomizer.h"

#include <benchmark/benchmark.h>

namespace Yarv
{

namespace
{

GalaxyScenarioRandomizer::RadiusRange Range(float low, float high)
{
    GalaxyScenarioRandomizer::RadiusRange range;
    range.minPercentage = low;
    range.maxPercentage = high;
    return range;
}

GalaxyScenarioRandomizer::PlanetGroup Group(int low, int high)
{
    GalaxyScenarioRandomizer::PlanetGroup group;
    group.minCount = low;
    group.maxCount = high;
    for (const wchar_t* type : {L"Desert", L"Ice", L"Volcanic", L"Barren", L"Ferrous"})
    {
        group.planetTypeNames.PushBack(GalaxyScenarioRandomizer::Text(type));
    }
    return group;
}

// The largest random map the front end offers ("Random-Large": a guarded core and ten systems of
// one player each, two rings per system and two extra planet groups per player).
GalaxyScenarioRandomizer::Params LargestParams()
{
    GalaxyScenarioRandomizer::Params params;
    params.starPosOffsetRange = Range(1.5f, 2.2f);
    params.playerParams.homePlanetType = L"Terran";
    params.playerParams.homePlanetStarRadiusRange = Range(0.55f, 0.8f);
    params.playerParams.extraPlanetsMaxRadius = 60.0f;
    params.playerParams.extraPlanetsRadiusRange = Range(0.6f, 1.0f);
    params.playerParams.extraPlanetGroups.PushBack(Group(1, 2));
    params.playerParams.extraPlanetGroups.PushBack(Group(0, 1));
    for (int i = 0; i < 11; ++i)
    {
        GalaxyScenarioRandomizer::StarParams* pStar = params.stars.PushBackDefault();
        pStar->type = L"RandomStar";
        pStar->radius = i == 0 ? 200.0f : 160.0f;
        pStar->connectionStarRadiusRange = 0.6f;
        pStar->connectionChance = 0.35f;
        pStar->maxPlayerCount = i == 0 ? 0 : 1;
        GalaxyScenarioRandomizer::StarRingParams* pInner = pStar->rings.PushBackDefault();
        pInner->starRadiusRange = Range(0.3f, 0.45f);
        pInner->militiaColonizationPerc = 0.5f;
        pInner->planetGroups.PushBack(Group(i == 0 ? 3 : 1, i == 0 ? 5 : 2));
        GalaxyScenarioRandomizer::StarRingParams* pOuter = pStar->rings.PushBackDefault();
        pOuter->starRadiusRange = Range(0.85f, 1.0f);
        pOuter->planetGroups.PushBack(Group(0, 2));
    }
    return params;
}

void BM_RandomizeLargestScenario(benchmark::State& state)
{
    const GalaxyScenarioRandomizer::Params params = LargestParams();
    int seed = 1;
    for (auto _ : state)
    {
        RandomStream stream;
        stream.Seed(seed++);
        GalaxyScenario scenario;
        GalaxyScenarioRandomizer randomizer(stream, params);
        randomizer.Randomize(scenario, 10);
        benchmark::DoNotOptimize(scenario.stars.Size());
    }
}
BENCHMARK(BM_RandomizeLargestScenario)->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace Yarv

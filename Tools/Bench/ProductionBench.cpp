#include "Engine/Math/RandomStream.h"
#include "Kt/AI/BuildPlanetModulesAI.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IShipBuilder.h"
#include "Kt/Entity/Support/PlanetModules.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyScenarioFileSystem.h"
#include "Kt/Player/PlayerSystem.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"
#include "Tools/Bench/BenchScratchFolder.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

namespace Yarv
{

namespace
{

constexpr int PRODUCTION_SEATS = 10;
constexpr int PLANETS_PER_PLAYER = 20;
constexpr int PRODUCTION_TICKS = 1000;
// Frigates queued at each factory: more than the ticks measured can finish.
constexpr int QUEUED_PER_FACTORY = 5;

std::wstring GetProductionRace(const Entity& player)
{
    const std::wstring name = player.GetEntityDef()->GetName().GetText();
    const size_t separator = name.find(L'_');
    return separator == std::wstring::npos ? name : name.substr(separator + 1);
}

// The generated "Random-Large" map with ten players, each holding up to twenty planets (its home
// and unowned colonisable planets dealt out in turn, as far as the map has them), a finished frigate
// factory at each and light frigates queued there, as many as the owner's ship slots allow, with the
// money to pay for them.
class ProductionGame
{
public:
    ProductionGame()
    {
        // The game sums itself as it would in play, not on every tick as the comparisons need.
        Determinism::Harness::Options options;
        options.isSummedEveryTick = false;
        m_pHarness = std::make_unique<Determinism::Harness>(options);
        m_pGame = std::make_unique<Game>();
        m_pGame->Setup();
        m_pGame->CreateGame();
        Determinism::Harness::GenerateGalaxy(*m_pGame, L"Random-Large", GalaxyScenarioFileLocation::BuiltInLarge,
                                             PRODUCTION_SEATS, 4711);
        Galaxy& galaxy = m_pGame->GetGalaxy();
        std::vector<int> held(PRODUCTION_SEATS, 0);
        const EntityList planets = galaxy.GetEntityListOfType(EntityType::Planet);
        int seat = 0;
        for (EntityList::ConstIterator i = planets.Begin(); i != planets.End(); ++i)
        {
            const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(*i);
            if (owner >= 0 && owner < PRODUCTION_SEATS)
            {
                ++held[owner];
                m_Planets.push_back(*i);
                continue;
            }
            if (owner != -1 || !(*i)->GetIPlanetPtr()->GetDefinition().isColonizable)
            {
                continue;
            }
            for (int tries = 0; tries < PRODUCTION_SEATS && held[seat] >= PLANETS_PER_PLAYER; ++tries)
            {
                seat = (seat + 1) % PRODUCTION_SEATS;
            }
            if (held[seat] >= PLANETS_PER_PLAYER)
            {
                break;
            }
            (*i)->GetIPlayerOwnedPtr()->SetPlayerIndex(seat, true);
            ++held[seat];
            m_Planets.push_back(*i);
            seat = (seat + 1) % PRODUCTION_SEATS;
        }
        RandomStream placing;
        for (Entity* pPlanet : m_Planets)
        {
            const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(pPlanet);
            Entity* const pPlayer = galaxy.GetPlayerSystem().GetNormalPlayer(owner);
            IPlayer& player = *pPlayer->GetIPlayerPtr();
            player.AddResource(ResourceType::Credits, 20000.0f, ResourceChangeContext::GainedFromDebug);
            player.AddResource(ResourceType::Metal, 10000.0f, ResourceChangeContext::GainedFromDebug);
            player.AddResource(ResourceType::Crystal, 10000.0f, ResourceChangeContext::GainedFromDebug);
            const std::wstring race = GetProductionRace(*pPlayer);
            const std::wstring factory = L"PlanetModule_" + race + L"_FrigateFactory";
            // A race that builds no factories of its own (the raiders') only holds its planets.
            if (EntityDefName(factory.c_str()).GetIndex() == -1)
            {
                continue;
            }
            GalaxyPosition position;
            if (BuildPlanetModulesAI::FindModulePosition(pPlanet, EntityDefName(factory.c_str()), placing, position))
            {
                pPlanet->GetIPlanetPtr()->modules.AddModule(position, nullptr, EntityDefName(factory.c_str()), true,
                                                            true);
            }
            galaxy.FlushCreatedEntities();
            IShipBuilder* const pBuilder = pPlanet->GetIShipBuilderPtr();
            const std::wstring frigate = L"Frigate_" + race + L"_Light";
            // Up to the player's ship slots: the rest would be refused.
            for (int n = 0; pBuilder != nullptr && n < QUEUED_PER_FACTORY &&
                            pBuilder->GetCanRequestShipStatusForFrigate(
                                EntityDefName(frigate.c_str()), owner, false, false, false,
                                UISimulationContext::Simulation) == CanRequestShipStatus::Ok;
                 ++n)
            {
                pBuilder->AddFrigateRequest(EntityDefName(frigate.c_str()), owner);
                ++m_Queued;
            }
        }
    }

    ~ProductionGame()
    {
        m_pGame->ReleaseGame(false);
        m_pGame->Shutdown();
        m_pGame.reset();
        m_pHarness.reset();
    }

    Game& GetGame() { return *m_pGame; }
    int GetPlanetCount() const { return static_cast<int>(m_Planets.size()); }
    int GetQueuedCount() const { return m_Queued; }

private:
    // First, so that it goes last: the game and harness write into it until they go.
    Bench::ScratchFolder m_Folder{"calvorin-production-bench"};
    std::unique_ptr<Determinism::Harness> m_pHarness;
    std::unique_ptr<Game> m_pGame;
    std::vector<Entity*> m_Planets;
    int m_Queued = 0;
};

// Ticks of the production game, every planet building frigates: game time per second of the
// machine's time (100 ticks are a game second).
void BM_ProductionTicks(benchmark::State& state)
{
    ProductionGame production;
    Game& game = production.GetGame();
    int64_t ticks = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < PRODUCTION_TICKS; ++i)
        {
            game.UpdateSimulation();
        }
        ticks += PRODUCTION_TICKS;
    }
    state.counters["planets"] = production.GetPlanetCount();
    state.counters["frigatesQueued"] = production.GetQueuedCount();
    state.counters["timesRealTime"] =
        benchmark::Counter(static_cast<double>(ticks) / 100.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ProductionTicks)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

} // namespace Yarv

#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Render/Particle/ParticleAffector.h"
#include "Kt/Render/Particle/ParticleEmitter.h"
#include "Kt/Render/Particle/ParticleSimulationDefinition.h"
#include "Kt/Render/Particle/ParticleSimulationSystem.h"
#include "Tools/Bench/BenchTickMeter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace Yarv
{

// One particle step of the game's frame for N running emitters: each a sphere of sparks (200 a
// second, living 1 s) slowed by drag, growing and fading, as the explosions' bursts are. Before
// timing, a second of game time has filled every emitter to its steady count of about 200 particles.
// "ticks" counts the steps measured (each 0.05 s of particle time), so that scripts/bench --callgrind
// prints the instructions of one step.

namespace
{

class BenchController : public ParticleSimulationController
{
public:
    bool GetBasis(GalaxyBasis& basis) const override
    {
        basis = m_Basis;
        return true;
    }
    GalaxyBasis m_Basis;
};

std::unique_ptr<ParticleSimulationDefinition> MakeSparks()
{
    auto pDefinition = std::make_unique<ParticleSimulationDefinition>();
    pDefinition->SetLifeTime(true, 0.0f);
    ParticleEmitter* const pEmitter = pDefinition->CreateEmitter(ParticleEmitterType::Sphere);
    pEmitter->SetName(L"Sparks");
    pEmitter->m_EmitRate = 200.0f;
    pEmitter->m_ParticleLifeTime = 1.0f;
    pEmitter->m_ParticleMinStartLinearSpeed = 50.0f;
    pEmitter->m_ParticleMaxStartLinearSpeed = 100.0f;
    pEmitter->m_AreParticlesAttached = false;
    for (ParticleAffectorType::Enum type :
         {ParticleAffectorType::Drag, ParticleAffectorType::LinearInflate, ParticleAffectorType::Fade})
    {
        ParticleAffector* const pAffector = pDefinition->CreateAffector(type);
        pAffector->m_AffectAttachedParticles = false;
        pAffector->AddAttachedEmitterName(L"Sparks");
    }
    static_cast<ParticleAffector_Drag*>(pDefinition->GetAffector(0))->m_DragCoefficient = 0.005f;
    return pDefinition;
}

} // namespace

static void BM_ParticleUpdate(benchmark::State& state)
{
    const int emitterCount = static_cast<int>(state.range(0));
    ParticleSimulationSystem system;
    system.SetUp(emitterCount * 220, emitterCount);
    auto pDefinition = MakeSparks();
    std::vector<std::unique_ptr<BenchController>> controllers;
    for (int i = 0; i < emitterCount; ++i)
    {
        controllers.push_back(std::make_unique<BenchController>());
        controllers.back()->m_Basis.position = GalaxyPosition(0, 0, 0, Vector3(100.0f * static_cast<float>(i), 0, 0));
        system.CreateSimulation(pDefinition.get(), *controllers.back());
    }
    int tick = 0;
    for (int i = 0; i < 100; ++i)
    {
        system.AccumulateTime(ParticleSimulationSystem::TIME_QUANTUM, tick);
        tick += 5;
        system.Update();
    }
    int steps = 0;
    for (auto _ : state)
    {
        system.AccumulateTime(ParticleSimulationSystem::TIME_QUANTUM, tick);
        tick += 5;
        Bench::RunMeasured([&system] { system.Update(); });
        ++steps;
    }
    state.counters["ticks"] = static_cast<double>(steps);
    state.counters["particles"] = static_cast<double>(system.GetParticlesInUse());
    state.counters["particles/s"] = benchmark::Counter(static_cast<double>(system.GetParticlesInUse()),
                                                       benchmark::Counter::kIsIterationInvariantRate);
    system.ShutDown();
}
BENCHMARK(BM_ParticleUpdate)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace Yarv

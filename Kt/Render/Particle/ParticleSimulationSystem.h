#pragma once

#include "Engine/DataStructures/Pool.h"
#include "Engine/Debug/DebugTextRender.h"
#include "Engine/Math/RandomStream.h"
#include "Kt/Render/Particle/ParticleRenderer.h"
#include "Kt/Render/Particle/ParticleSimulation.h"

#include <cstdint>
#include <vector>

namespace Yarv
{

class GalaxyCamera;
class ParticleSimulationDefinitionRef;
class ParticleSimulationDefinitionSystem;
class ParticleSimulationSystem;

// The particle system's numbers over the last ten frames, for the developer overlay.
class ParticleStats
{
public:
    enum Index
    {
        ParticlePoolMax = 0,
        ParticlePoolUsed = 1,
        SimPoolMax = 2,
        SimPoolUsed = 3,
        SimsUpdated = 4,
        ParticlesAffected = 5,
        Count = 6,
    };
    static constexpr int HISTORY = 10;

    static const wchar_t* GetName(int index);
    static bool IsAveraged(int index) { return index == SimsUpdated || index == ParticlesAffected; }

    // Advances the history; the new frame starts at zero.
    void NextFrame();
    void Set(int index, uint32_t value) { m_Values[m_Current][index] = value; }
    void Add(int index, uint32_t value) { m_Values[m_Current][index] += value; }
    // The current frame's value, or for an averaged one the mean of the other nine frames.
    uint32_t GetValue(int index) const;

    // The developer overlay's particle page: the six values, the definitions with running
    // simulations (by their particles, largest first) and the definitions that cost the most so far
    // (by their most instances times their longest update), ten rows each at most.
    void BuildReport(DebugTextRender::StringInfoVector& list, const ParticleSimulationSystem& system,
                     const ParticleSimulationDefinitionSystem& definitions) const;
    // Builds the page and draws it at the top left of the screen.
    void Report(const ParticleSimulationSystem& system, const ParticleSimulationDefinitionSystem& definitions) const;

private:
    uint32_t m_Values[HISTORY][Count] = {};
    int m_Current = 0;
};

// The one owner of every running particle simulation. Particles and simulations come from fixed
// pools sized at set-up; the simulations advance by the game time gathered since the last frame,
// in quanta of 0.05 s, and are drawn through the particle renderer. Presentation only: it reads the
// galaxy and never changes it, and a game that draws nothing never sets it up.
class ParticleSimulationSystem : public ParticleSimulationPools
{
public:
    static constexpr int MIN_PARTICLES = 6000;
    static constexpr int MIN_SIMULATIONS = 2000;
    static constexpr float TIME_QUANTUM = 0.05f;

    ParticleSimulationSystem();
    ~ParticleSimulationSystem() override;
    ParticleSimulationSystem(const ParticleSimulationSystem&) = delete;
    ParticleSimulationSystem& operator=(const ParticleSimulationSystem&) = delete;

    // Pool sizes: the settings "MaxParticleCount" and "MaxParticleSimulationsCount", at least 6000
    // and 2000.
    void SetUp();
    void SetUp(int maxParticles, int maxSimulations);
    void ShutDown();
    bool IsSetUp() const { return m_IsSetUp; }

    // Nothing when the reference resolves to nothing or the pool is full; the owner learns of its
    // simulation through its controller.
    void CreateSimulation(const ParticleSimulationDefinitionRef& ref, ParticleSimulationController& controller);
    void CreateSimulation(ParticleSimulationDefinition* pDefinition, ParticleSimulationController& controller);
    void ReleaseSimulation(ParticleSimulationController& controller);
    // Steps the controller's running simulation by the seconds, in quanta, as though it had started
    // that much earlier (at most MAX_RUN_AHEAD); a simulation that ends on the way is released.
    void RunAhead(ParticleSimulationController& controller, float seconds);
    static constexpr float MAX_RUN_AHEAD = 10.0f;

    // From the simulation tick: the time is kept only on ticks whose counter is a multiple of 5.
    void AccumulateTime(float seconds, int tick);
    // Once a drawn frame: steps every simulation by the gathered time.
    void Update();
    void Render(const GalaxyCamera& camera);

    int GetNumActiveSimulations() const { return static_cast<int>(m_ActiveSimulations.size()); }
    ParticleSimulation* GetActiveSimulationAt(int index) const { return m_ActiveSimulations[index]; }
    int GetParticleCapacity() const { return m_ParticleCapacity; }
    int GetSimulationCapacity() const { return m_SimulationCapacity; }
    int GetParticlesInUse() const { return m_ParticlesInUse; }
    int GetParticleFailures() const { return m_ParticleFailures; }
    int GetSimulationFailures() const { return m_SimulationFailures; }
    float GetAccumulatedTime() const { return m_AccumulatedTime; }
    const ParticleRenderer& GetRenderer() const { return m_Renderer; }
    ParticleStats& GetStats() { return m_Stats; }

    Particle* TakeParticle() override;
    void GiveBackParticle(Particle* pParticle) override;
    void RegisterEmitterParticles(EmitterParticles& list) override { m_Renderer.Register(list); }
    void UnregisterEmitterParticles(EmitterParticles& list) override { m_Renderer.Unregister(list); }
    RandomStream& GetRandomStream() override;

private:
    void DestroySimulation(int index);

    Pool m_ParticlePool;
    Pool m_SimulationPool;
    int m_ParticleCapacity = 0;
    int m_SimulationCapacity = 0;
    int m_ParticlesInUse = 0;
    int m_ParticleFailures = 0;
    int m_SimulationFailures = 0;
    std::vector<ParticleSimulation*> m_ActiveSimulations;
    float m_AccumulatedTime = 0.0f;
    bool m_IsUpdating = false;
    bool m_IsSetUp = false;
    ParticleRenderer m_Renderer;
    ParticleStats m_Stats;
};

extern ParticleSimulationSystem g_ParticleSimulationSystem;

} // namespace Yarv

#pragma once

#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Math/Matrix44.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Render/Particle/Particle.h"

namespace Yarv
{

class Entity;
class GalaxyCamera;
class ParticleAffector;
class ParticleEmitter;
class ParticleSimulationDefinition;
class ParticleSimulationPools;

// The owner's side of one running particle simulation: where it is, when it must end early, which
// extra affectors it brings and how far its bounded affectors stretch. The owner must release its
// simulation before the controller goes.
class ParticleSimulationController
{
public:
    ParticleSimulationController() = default;
    virtual ~ParticleSimulationController();
    ParticleSimulationController(const ParticleSimulationController&) = delete;
    ParticleSimulationController& operator=(const ParticleSimulationController&) = delete;

    // The simulation's frame now; false when there is none (its particles then stand still).
    virtual bool GetBasis(GalaxyBasis& basis) const = 0;
    virtual int GetNumExposedAffectors() const { return 0; }
    virtual ParticleAffector* GetExposedAffector(int index);
    virtual const ParticleAffector* GetExposedAffector(int index) const;
    // May set the flag to end the simulation now.
    virtual void CheckFinished(bool& isFinished) const { (void)isFinished; }
    virtual float GetInterpolation() const { return 1.0f; }
    // The entity whose lights light particles drawn with the ship effect; null for none.
    virtual const Entity* GetLightingEntity() const { return nullptr; }

    ParticleSimulation* GetParticleSimulation() const { return m_pParticleSimulation; }
    // From none to a simulation, or back.
    void SetParticleSimulation(ParticleSimulation* pSimulation);
    bool NeedsAffectorSetup() const { return m_NeedsAffectorSetup; }
    void ClearNeedsAffectorSetup() { m_NeedsAffectorSetup = false; }
    // Passed on to the running simulation, if any.
    void SetEmitCountLimit(bool hasLimit, int limit);

private:
    ParticleSimulation* m_pParticleSimulation = nullptr;
    bool m_NeedsAffectorSetup = true;
};

// The particles of one emitter in one simulation, and the emitter's running state there.
struct EmitterParticles
{
    ParticleEmitter* pEmitter = nullptr;
    ParticleSimulation* pSimulation = nullptr;
    int emittedCount = 0;
    // In emission order, chained through Particle::pNext.
    Particle* pFirst = nullptr;
    Particle* pLast = nullptr;
    int particleCount = 0;
    bool isEmitting = true;
    float intervalTimer = 0.0f;
    int sequentialCounter = 0;
    float animationTimer = 0.0f;

    void Append(Particle* pParticle);
};

// One running instance of a particle definition, stepped by the particle system.
class ParticleSimulation
{
public:
    static constexpr int MAX_EMITTERS = 10;

    // Takes particles from and registers its lists with the given pools.
    ParticleSimulation(ParticleSimulationDefinition& definition, ParticleSimulationController& controller,
                       ParticleSimulationPools& pools);
    ~ParticleSimulation();
    ParticleSimulation(const ParticleSimulation&) = delete;
    ParticleSimulation& operator=(const ParticleSimulation&) = delete;

    // One step of dt seconds; isFinished tells whether the simulation has ended.
    void Update(float dt, bool& isFinished);
    void UpdateRenderBasis(const GalaxyCamera& camera);
    int GetParticleCount() const;
    void SetEmitCountLimit(bool hasLimit, int limit)
    {
        m_HasLimit = hasLimit;
        m_Limit = limit;
    }

    ParticleSimulationDefinition& GetDefinition() const { return m_Definition; }
    ParticleSimulationController& GetController() const { return m_Controller; }
    float GetTime() const { return m_Time; }
    float GetLastUpdateTime() const { return m_LastUpdateTime; }
    bool IsVisible() const { return m_IsVisible; }
    const GalaxyBasis& GetRenderBasis() const { return m_RenderBasis; }
    const Matrix44& GetRenderMatrix() const { return m_RenderMatrix; }
    int GetNumEmitterParticles() const { return m_EmitterParticles.Size(); }
    const EmitterParticles& GetEmitterParticles(int index) const { return m_EmitterParticles[index]; }

private:
    void UpdateEmitIntervals(EmitterParticles& list, float dt) const;
    void UpdateParticles(float dt, const GalaxyBasis& attached, const GalaxyBasis& world);

    ParticleSimulationDefinition& m_Definition;
    ParticleSimulationController& m_Controller;
    ParticleSimulationPools& m_Pools;
    float m_LastUpdateTime = 0.0f;
    FixedVector<EmitterParticles, MAX_EMITTERS> m_EmitterParticles;
    float m_Time = 0.0f;
    bool m_HasLimit = false;
    int m_Limit = -1;
    bool m_IsVisible = false;
    GalaxyBasis m_RenderBasis;
    Matrix44 m_RenderMatrix;
};

// What a simulation takes its particles from and files its lists with: the particle system, or a
// test's own.
class ParticleSimulationPools
{
public:
    virtual ~ParticleSimulationPools() = default;
    // Null when the pool is used up (counted as a failure).
    virtual Particle* TakeParticle() = 0;
    virtual void GiveBackParticle(Particle* pParticle) = 0;
    virtual void RegisterEmitterParticles(EmitterParticles& list) = 0;
    virtual void UnregisterEmitterParticles(EmitterParticles& list) = 0;
    virtual RandomStream& GetRandomStream() = 0;
};

} // namespace Yarv

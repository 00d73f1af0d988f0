#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Render/Color.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Galaxy/GalaxyOrientation.h"
#include "Kt/Galaxy/GalaxyPositionOffset.h"
#include "Kt/Render/Particle/ParticleAffector.h"
#include "Kt/Render/Particle/ParticleSimulation.h"
#include "Kt/Render/Particle/ParticleSimulationSystem.h"

#include <cstdint>

namespace Yarv
{

class Entity;
class ParticleSimulationDefinitionRef;

// One particle simulation tied to an entity: it follows the entity's drawn position at a fixed
// offset and orientation, may be kept alive frame by frame by its holder, may tint every particle
// with one colour, and may stretch its bounded affectors by the entity's speed or its closeness to
// an entry target. Presentation only: it reads the entity and never changes it.
class EffectParticleSimulation : public Archivable
{
public:
    // Supplies the simulation's frame, its end and its interpolation from the owner.
    class Controller : public ParticleSimulationController
    {
    public:
        explicit Controller(EffectParticleSimulation& owner);
        ~Controller() override;

        bool GetBasis(GalaxyBasis& basis) const override;
        int GetNumExposedAffectors() const override;
        ParticleAffector* GetExposedAffector(int index) override;
        const ParticleAffector* GetExposedAffector(int index) const override;
        void CheckFinished(bool& isFinished) const override;
        float GetInterpolation() const override;
        const Entity* GetLightingEntity() const override;

        // Real time, in seconds, since the last refresh and since the last start or stop.
        double GetSecondsSinceKeptAlive() const;
        double GetSecondsSinceStarted() const;
        void RestartKeepAliveTimer();
        void RestartStartTimer();

    private:
        EffectParticleSimulation& m_Owner;
        int64_t m_KeptAliveAt;
        int64_t m_StartedAt;
    };

    // Sets the red, green and blue of every particle it selects to the owner's override colour.
    class Affector : public ParticleAffector
    {
    public:
        explicit Affector(EffectParticleSimulation& owner);
        void Affect(Particle* pParticles, const GalaxyBasis& frame, float dt, float time,
                    const ParticleSimulationController* pController, RandomStream& stream) override;

    protected:
        void LoadKind(Archive&) override {}
        void SaveKind(Archive&) const override {}
        void CopyKind(const ParticleAffector&) override {}

    private:
        EffectParticleSimulation& m_Owner;
    };

    EffectParticleSimulation();
    virtual ~EffectParticleSimulation();
    EffectParticleSimulation(const EffectParticleSimulation&) = delete;
    // The set-up part only: entity, offset, orientation, the four flags and the colour.
    EffectParticleSimulation& operator=(const EffectParticleSimulation& other);

    // "Entity", "EntityOffset", "Orientation", "NeedsToBeKeptAlive", "NeedsToOverrideParticleColor",
    // "NeedsToUseShipPhysics", "NeedsToUseDistanceToTarget".
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // Each flag is on only when its argument is 1.
    void Setup(const GalaxyOrientation& orientation, const GalaxyPositionOffset& entityOffset, Entity* pEntity,
               int keepAlive, int overrideColor, int useShipPhysics, int useDistanceToTarget);
    // For effects that are not kept alive: the simulation starts at the first call after the start
    // timer passed the delay, when none runs.
    void Start(const ParticleSimulationDefinitionRef& definitionRef, float delay);
    // For kept-alive effects, every frame: the same start, then the refresh.
    void KeepAlive(const ParticleSimulationDefinitionRef& definitionRef, float delay);
    // Releases a running simulation at once, then restarts the start timer.
    void Stop();
    void ReleaseWhenEmpty();
    // Steps a running simulation ahead, as though it had started the seconds earlier.
    void RunAhead(float seconds) { g_ParticleSimulationSystem.RunAhead(m_Controller, seconds); }
    bool HasSimulation() const { return m_Controller.GetParticleSimulation() != nullptr; }
    void SetEmitCountLimit(bool hasLimit, int limit) { m_Controller.SetEmitCountLimit(hasLimit, limit); }
    void SetOverrideColor(const Color& color);

    // The entity is going (or gone): the simulation stays where it last followed it and never
    // reads it again.
    void ForgetEntity();
    Entity* GetEntity() const { return m_pEntity; }
    // Seconds a kept-alive simulation lives unrefreshed: 10 for endless definitions, else the
    // definition's life but at least 1.
    static double GetKeepAliveTimeout(const ParticleSimulationDefinition& definition);
    // The simulation's frame from the entity's drawn basis; false without an entity.
    bool ComputeBasis(GalaxyBasis& basis) const;

private:
    void StartIfDue(const ParticleSimulationDefinitionRef& definitionRef, float delay);

    Entity* m_pEntity = nullptr;
    GalaxyPositionOffset m_EntityOffset;
    GalaxyOrientation m_Orientation;
    bool m_NeedsToBeKeptAlive = false;
    bool m_NeedsToOverrideParticleColor = false;
    bool m_NeedsToUseShipPhysics = false;
    bool m_NeedsToUseDistanceToTarget = false;
    Color m_OverrideColor;
    // Where the simulation last followed the entity: its frame once the entity has gone.
    mutable GalaxyBasis m_LastBasis;
    mutable bool m_HasLastBasis = false;
    Controller m_Controller;
    Affector m_Affector;
};

} // namespace Yarv

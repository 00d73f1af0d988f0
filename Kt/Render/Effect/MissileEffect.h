#pragma once

#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Galaxy/GalaxyOrientation.h"
#include "Kt/Galaxy/GalaxyPositionOffset.h"
#include "Kt/Render/Effect/EffectChild.h"
#include "Kt/Render/Effect/EffectParent.h"
#include "Kt/Render/Effect/EffectWithReference.h"
#include "Kt/Render/Effect/EffectWithStartDelay.h"
#include "Kt/Render/Particle/ParticleSimulation.h"
#include "Kt/Render/Particle/ParticleSimulationDefinition.h"

namespace Yarv
{

class Entity;

// A missile's flight as its weapon asks for it.
struct MissileEffectInfo
{
    const wchar_t* definitionName = L"";
    Entity* pSource = nullptr;
    Entity* pTarget = nullptr;
    // The weapon point and its orientation, in the source's frame.
    GalaxyPositionOffset launchOffset;
    GalaxyOrientation launchOrientation;
    // The hit point, in the target's frame.
    GalaxyPositionOffset targetOffset;
    // World units flown straight before turning.
    float startTurningDistance = -1.0f;
    // Radians per second while turning slowly.
    float slowTurnRate = -1.0f;
    // Seconds of slow turning before the missile homes in.
    float maxSlowTurnTime = -1.0f;
    // World units per second.
    float speed = -1.0f;
};

// A missile that flies straight for a while, turns toward its target at a limited rate, then
// homes in on it; it follows a moving target. Its children start when it arrives.
class MissileEffect : public EffectWithStartDelay, public EffectChild, public EffectParent, public EffectWithReference
{
public:
    enum FlightPhase
    {
        PHASE_LAUNCH = 0,
        PHASE_STRAIGHT = 1,
        PHASE_SLOW_TURN = 2,
        PHASE_HOMING = 3,
        PHASE_ARRIVED = 4,
    };

    // Where the missile's particles are drawn: the flight's moving basis.
    struct Controller : public ParticleSimulationController
    {
        explicit Controller(const MissileEffect& owner) : m_Owner(owner) {}
        ~Controller() override;
        bool GetBasis(GalaxyBasis& basisOut) const override { return m_Owner.GetBasis(basisOut); }
        const Entity* GetLightingEntity() const override { return m_Owner.m_Info.pSource; }

        GalaxyBasis basis;
        GalaxyBasis launchBasis;
        int flightPhase = PHASE_LAUNCH;
        // Seconds in the slow turn.
        float phaseTime = 0.0f;
        // A missile with a travel effect flies, seen or not, so that it lands when its damage does.
        bool isInFlight = false;

    private:
        const MissileEffect& m_Owner;
    };

    MissileEffect() = default;
    ~MissileEffect() override = default;

    void Init(const MissileEffectInfo& info, float startDelay);
    void Update(float dt);
    bool IsFinished() const { return m_Controller.flightPhase == PHASE_ARRIVED; }
    bool UsesEntity(const Entity* pEntity) const { return m_Info.pSource == pEntity || m_Info.pTarget == pEntity; }
    bool GetBasis(GalaxyBasis& basis) const;

    const MissileEffectInfo& GetInfo() const { return m_Info; }
    const Controller& GetController() const { return m_Controller; }

protected:
    void OnStart() override;

private:
    void Move(float distance);

    MissileEffectInfo m_Info;
    ParticleSimulationDefinitionRef m_Definition;
    // Destroyed first: it releases a running simulation.
    Controller m_Controller{*this};
};

} // namespace Yarv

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

// A projectile's flight as its weapon asks for it.
struct LinearPathEffectInfo
{
    // The particle definition that draws the shot in flight.
    const wchar_t* definitionName = L"";
    Entity* pSource = nullptr;
    Entity* pTarget = nullptr;
    // The start point in the start entity's frame (the weapon point).
    GalaxyPositionOffset startOffset;
    // Fixed for the shot's life: the weapon leads a moving target.
    GalaxyPosition endPoint;
    GalaxyOrientation orientation;
    // World units per second.
    float speed = -1.0f;
    // The path starts at the source; else at the target, with the same offset.
    bool isStartFromSource = true;
};

// A shot flying in a straight line at a constant speed from its start point to a fixed end point.
// Its children (the hit and the shield hit) start when it arrives and is released.
class LinearPathEffect : public EffectWithStartDelay,
                         public EffectChild,
                         public EffectParent,
                         public EffectWithReference
{
public:
    // Where the shot's particles are drawn: the flight's moving basis.
    struct Controller : public ParticleSimulationController
    {
        explicit Controller(const LinearPathEffect& owner) : m_Owner(owner) {}
        ~Controller() override;
        bool GetBasis(GalaxyBasis& basisOut) const override { return m_Owner.GetBasis(basisOut); }
        const Entity* GetLightingEntity() const override { return m_Owner.m_Info.pSource; }

        GalaxyBasis basis;
        bool isInitialised = false;
        bool hasArrived = false;
        // A shot with a travel effect flies, seen or not, so that it lands when its damage does.
        bool isInFlight = false;

    private:
        const LinearPathEffect& m_Owner;
    };

    LinearPathEffect() = default;
    ~LinearPathEffect() override = default;

    void Init(const LinearPathEffectInfo& info, float startDelay);
    void Update(float dt);
    bool IsFinished() const { return m_Controller.hasArrived; }
    bool UsesEntity(const Entity* pEntity) const { return m_Info.pSource == pEntity || m_Info.pTarget == pEntity; }
    // The basis the shot is drawn at; false before the start and after the arrival.
    bool GetBasis(GalaxyBasis& basis) const;
    void RenderDebugLines(int camera) const;

    const LinearPathEffectInfo& GetInfo() const { return m_Info; }
    const Controller& GetController() const { return m_Controller; }

protected:
    void OnStart() override;

private:
    LinearPathEffectInfo m_Info;
    ParticleSimulationDefinitionRef m_Definition;
    // Destroyed first: it releases a running simulation.
    Controller m_Controller{*this};
};

} // namespace Yarv

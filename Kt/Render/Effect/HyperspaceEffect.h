#pragma once

#include "Kt/Entity/Support/HyperspacePresentation.h"
#include "Kt/Galaxy/GalaxyOrientation.h"
#include "Kt/Galaxy/GalaxyPositionOffset.h"
#include "Kt/Render/Effect/EffectParticleSimulation.h"
#include "Kt/Render/Particle/ParticleSimulationDefinition.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace Yarv
{

class Entity;

// The two kept-alive particle simulations of a jump: the first (the charge-up) and the second (the
// travel effect). The holder refreshes the active ones every frame.
class HyperspaceEffect
{
public:
    // Both on the entity, unturned at its centre, kept alive.
    void SetUp(Entity& entity);
    void StartFirst(Entity& entity, const GalaxyPositionOffset& offset, const GalaxyOrientation& orientation);
    void KeepAlive(const ParticleSimulationDefinitionRef& first, const ParticleSimulationDefinitionRef& second);
    // The first emits no more (its live particles play out); the second becomes the active one.
    void SwitchToSecond();
    void SetSecondActive() { m_IsSecondActive = true; }
    void ReleaseFirstWhenEmpty() { m_First.ReleaseWhenEmpty(); }
    bool IsActive() const { return m_IsFirstActive || m_IsSecondActive; }
    bool IsFirstActive() const { return m_IsFirstActive; }
    bool IsSecondActive() const { return m_IsSecondActive; }
    bool IsSetUp() const { return m_IsSetUp; }
    void Stop();
    // The flash where a ship leaves hyperspace: a one-shot effect with its sound at the entity.
    static void PlayFlash(Entity& entity, const wchar_t* effectName, const wchar_t* soundID);
    // The entity goes: neither simulation reads it again.
    void ForgetEntity();

    const EffectParticleSimulation& GetFirst() const { return m_First; }
    const EffectParticleSimulation& GetSecond() const { return m_Second; }

private:
    EffectParticleSimulation m_First;
    EffectParticleSimulation m_Second;
    bool m_IsSetUp = false;
    bool m_IsSecondActive = false;
    bool m_IsFirstActive = false;
};

// The glowing trail of an entry vehicle falling through a planet's atmosphere: one kept-alive
// simulation that burns brighter as the vehicle nears its landing point.
class AtmosphereEntryEffect
{
public:
    // Keeps the effect alive on the vehicle for one more frame.
    void KeepAlive(Entity& vehicle, const wchar_t* effectName);
    void Stop() { m_Simulation.Stop(); }
    bool HasSimulation() const { return m_Simulation.HasSimulation(); }

private:
    EffectParticleSimulation m_Simulation;
    const Entity* m_pVehicle = nullptr;
    ParticleSimulationDefinitionRef m_Definition;
};

// The jumps the cameras show, one effect per jumping ship, made when its charge begins and let go
// when it arrives, cancels or leaves the galaxy. Drawing state only.
class HyperspaceEffects : public HyperspacePresenter
{
public:
    HyperspaceEffects() = default;
    ~HyperspaceEffects() override;
    HyperspaceEffects(const HyperspaceEffects&) = delete;
    HyperspaceEffects& operator=(const HyperspaceEffects&) = delete;

    void StartCharging(Entity& ship, const HyperspaceJumpLook& look) override;
    void OnJumpImminent(Entity& ship) override;
    void CancelCharging(Entity& ship) override;
    void EnterTransit(Entity& ship) override;
    void Arrive(Entity& ship) override;

    // Each frame: the active effects live on; a charge-up that gave way goes once empty.
    void Update();
    void OnEntityRemoved(const Entity& entity);
    void Clear();
    int GetCount() const { return static_cast<int>(m_Jumps.size()); }
    const HyperspaceEffect* GetEffect(const Entity& ship) const;
    // The second pair of a destabilised jump; null for any other jump.
    const HyperspaceEffect* GetDestabilizedEffect(const Entity& ship) const;

private:
    struct Jump
    {
        HyperspaceEffect effect;
        ParticleSimulationDefinitionRef chargeUp;
        ParticleSimulationDefinitionRef travel;
        // The second pair, run beside the first while the jump is destabilised.
        HyperspaceEffect destabilized;
        ParticleSimulationDefinitionRef destabilizedChargeUp;
        ParticleSimulationDefinitionRef destabilizedTravel;
        bool isDestabilized = false;
        std::wstring exitEffectName;
        std::wstring exitSoundID;
    };

    Jump* Find(const Entity& ship);
    // Both pairs of a jump end: their particles vanish.
    static void Stop(Jump& jump);

    std::unordered_map<const Entity*, std::unique_ptr<Jump>> m_Jumps;
};

} // namespace Yarv

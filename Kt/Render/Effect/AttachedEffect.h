#pragma once

#include "Engine/Render/Color.h"
#include "Kt/Galaxy/GalaxyOrientation.h"
#include "Kt/Galaxy/GalaxyPositionOffset.h"
#include "Kt/Render/Effect/EffectChild.h"
#include "Kt/Render/Effect/EffectParticleSimulation.h"
#include "Kt/Render/Effect/EffectWithReference.h"
#include "Kt/Render/Effect/EffectWithStartDelay.h"
#include "Kt/Render/Particle/ParticleSimulationDefinition.h"
#include "Kt/Sound/EntitySound.h"

#include <cstdint>

namespace Yarv
{

class EffectParent;
class Entity;
class Mesh;

// What game code asks of an attached effect.
struct AttachedEffectInfo
{
    // A one-shot effect at the owner, or one kept alive by its holder every frame.
    AttachedEffectInfo(const wchar_t* definition, Entity* pOwner, const GalaxyPositionOffset& offset,
                       const GalaxyOrientation& orientation, const wchar_t* soundName, int32_t keepAlive);
    // An engine's plume: kept alive, tinted in the owner's colour, moving with the ship, silent.
    static AttachedEffectInfo MakeExhaust(const wchar_t* definition, Entity* pOwner, const GalaxyPositionOffset& offset,
                                          const GalaxyOrientation& orientation);

    // The particle definition's name.
    const wchar_t* definitionName = L"";
    Entity* pOwner = nullptr;
    // The effect's origin in the owner's frame.
    GalaxyPositionOffset offset;
    GalaxyOrientation orientation;
    const wchar_t* soundName = L"";
    int32_t keepAlive = 0;
    int32_t overrideColor = 0;
    int32_t useShipPhysics = 0;
    int32_t useDistanceToTarget = 0;
    bool isPersistent = false;
};

// One particle simulation fixed to an entity at an offset, with its sound: a muzzle flash, an
// impact, a buff aura, a hull breach, a build flare, an exhaust plume. A one-shot effect ends with
// its simulation; a kept-alive one runs while its holder refreshes it and ends when stopped.
class AttachedEffect : public EffectWithStartDelay, public EffectChild, public EffectWithReference
{
public:
    AttachedEffect() = default;
    ~AttachedEffect() override;

    void Init(const AttachedEffectInfo& info, EffectParent* pParent, float startDelay);
    void Update(float dt);
    // The holder's refresh each frame; nothing before the start.
    void KeepAlive();
    // The particles vanish and the effect goes at the next render pass.
    void Stop();
    bool IsFinished() const;
    bool UsesEntity(const Entity* pEntity) const { return m_Info.pOwner == pEntity; }
    bool NeedsToBeKeptAlive() const { return m_Info.keepAlive == 1; }

    // What the holder tunes on the running simulation. The colour tints only an effect asked to
    // override its particles' colour.
    void SetOverrideColor(const Color& color);
    const Color& GetOverrideColor() const { return m_OverrideColor; }
    // At most count particles per emitter and simulation when isLimited.
    void SetEmitCountLimit(int count, bool isLimited);
    int GetEmitCountLimit() const { return m_IsEmitCountLimited ? m_EmitCountLimit : -1; }
    bool IsSimulationRunning() const { return m_Simulation.HasSimulation(); }
    // Its first simulation starts as though it had started the seconds earlier.
    void SetStartOffset(float seconds) { m_StartOffset = seconds; }
    EffectParticleSimulation& GetParticleSimulation() { return m_Simulation; }

    const AttachedEffectInfo& GetInfo() const { return m_Info; }

protected:
    void OnStart() override;

private:
    // Runs a simulation that just started ahead by the start offset, once.
    void ApplyStartOffset(bool hadSimulation);

    AttachedEffectInfo m_Info{L"", nullptr, GalaxyPositionOffset(), GalaxyOrientation(), L"", 0};
    ParticleSimulationDefinitionRef m_Definition;
    EntitySound m_Sound;
    bool m_IsSoundLooping = false;
    float m_StartOffset = 0.0f;
    // Its destruction releases a running simulation.
    EffectParticleSimulation m_Simulation;
    Color m_OverrideColor;
    int m_EmitCountLimit = 0;
    bool m_IsEmitCountLimited = false;
};

// Calls onPoint(pointIndex, rest) for every point of the entity's mesh whose name holds the
// prefix, rest being the name after the prefix's length, in point order; points past maxCount are
// reported and skipped. False when the entity has no mesh or its data is not loaded.
class MeshPointEffectCallback
{
public:
    virtual ~MeshPointEffectCallback() = default;
    virtual void OnMeshPoint(int pointIndex, const wchar_t* rest) = 0;
};
bool ForEachMeshPointNamed(const Entity& entity, const wchar_t* effectLabel, const wchar_t* prefix, int maxCount,
                           MeshPointEffectCallback& callback);

} // namespace Yarv

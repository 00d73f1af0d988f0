#pragma once

#include "Kt/Entity/Support/BuffPresentation.h"
#include "Kt/Galaxy/GalaxyOrientation.h"
#include "Kt/Galaxy/GalaxyPositionOffset.h"
#include "Kt/Render/Effect/EffectWithReference.h"

#include <memory>
#include <unordered_map>

namespace Yarv
{

class AttachedEffect;
class BeamEffect;
class BuffEffectAttachInfo;
class Entity;

// Shows what buffs and abilities ask for: their particle effects at the attach points of the
// entities' meshes, their weapon-like effects from one entity to another, and the one-shot effects
// of levels, pings, rally points and impacts. A buff's persistent effect and beam are held until the
// buff stops its effects; either may be evicted at any time, and a persistent effect that is gone is
// not made again. Presentation only: every draw comes from the presentation stream.
class BuffEffectSpawner : public BuffPresenter
{
public:
    BuffEffectSpawner() = default;
    ~BuffEffectSpawner() override;
    BuffEffectSpawner(const BuffEffectSpawner&) = delete;
    BuffEffectSpawner& operator=(const BuffEffectSpawner&) = delete;

    void PlayAttachedEffect(const BuffEffectInfo& effectInfo, Entity& entity, bool isPersistent,
                            Entity* pBuff) override;
    void PlayWeaponEffect(const BuffInstantAction& action, int level, Entity& source, Entity& target, float startDelay,
                          bool isPersistentBeam, Entity* pBuff) override;
    void PlaySound(const wchar_t* soundID, Entity& entity) override;
    void KeepEffectsAlive(Entity& buff) override;
    void StopEffects(Entity& buff) override;
    void PlayEntityEffect(Entity& entity, const wchar_t* effectName, const GalaxyPositionOffset& offset,
                          const GalaxyOrientation& orientation, bool isImpact) override;
    EffectWithReference* PlayEntityEffectToHold(Entity& entity, const wchar_t* effectName,
                                                const GalaxyPositionOffset& offset,
                                                const GalaxyOrientation& orientation) override;
    void StopHeldEntityEffect(EffectWithReference& effect) override;
    void PlayEntityEffectAtAttachPoint(Entity& entity, const wchar_t* effectName,
                                       const BuffEffectAttachInfo& attachInfo) override;
    void ShakeCamera(Entity& entity, float maxSize, float strength, float duration) override;

    // Stops and forgets every held effect.
    void StopAll();
    // The persistent effect and the beam a buff holds; null when it holds none (or they went).
    AttachedEffect* GetHeldEffect(const Entity& buff) const;
    BeamEffect* GetHeldBeam(const Entity& buff) const;
    int GetNumHeld() const { return static_cast<int>(m_Held.size()); }

    // The large effect for capital ships and planet modules, the small one for the rest.
    static const wchar_t* ChooseEffectName(const BuffEffectInfo& effectInfo, const Entity& entity);
    // The mesh points of the entity's mesh named by the attach info ("Above", "Aura", "Center" or
    // "Ability-n"), in point order: how many, and the place of the one at the index. False (the
    // centre, unturned) when the mesh has no such point or is not loaded.
    static int GetAttachPointCount(const Entity& entity, const BuffEffectAttachInfo& attachInfo);
    static bool GetAttachPoint(const Entity& entity, const BuffEffectAttachInfo& attachInfo, int index,
                               GalaxyPositionOffset& offset, GalaxyOrientation& orientation);

private:
    // What one buff holds; it hears when either effect goes.
    class Held : public ReferenceToEffect
    {
    public:
        ~Held() override;
        void OnEffectReleased(EffectWithReference* pEffect) override;
        void Stop();

        AttachedEffect* pEffect = nullptr;
        BeamEffect* pBeam = nullptr;
    };

    Held& GetHeld(const Entity& buff);

    std::unordered_map<const Entity*, std::unique_ptr<Held>> m_Held;
};

} // namespace Yarv

#pragma once

#include "Kt/Galaxy/GalaxyOrientation.h"
#include "Kt/Galaxy/GalaxyPositionOffset.h"

namespace Yarv
{

class BuffEffectAttachInfo;
class BuffEffectInfo;
class BuffInstantAction;
class EffectWithReference;
class Entity;

// What buffs and abilities show and play: particle effects on entities, travelling weapon effects
// and sounds. The simulation only says what to show; a game with a window installs a presenter,
// a headless game has none and stays silent. No presenter call changes simulation state.
class BuffPresenter
{
public:
    virtual ~BuffPresenter() = default;

    // A persistent effect stays until the buff stops its effects; others play once.
    virtual void PlayAttachedEffect(const BuffEffectInfo& effectInfo, Entity& entity, bool isPersistent,
                                    Entity* pBuff) = 0;
    // The action's weapon effect from the source to the target at the level; a persistent beam
    // stays until the buff stops its effects.
    virtual void PlayWeaponEffect(const BuffInstantAction& action, int level, Entity& source, Entity& target,
                                  float startDelay, bool isPersistentBeam, Entity* pBuff) = 0;
    virtual void PlaySound(const wchar_t* soundID, Entity& entity) = 0;
    virtual void KeepEffectsAlive(Entity& buff) = 0;
    virtual void StopEffects(Entity& buff) = 0;

    // The one-shot effects of other entity events that share the buffs' effects: a capital ship's
    // level, a ping, a rally point, a shell or a vehicle hitting a planet. The effect sits on the
    // entity at the offset, turned by the orientation (both in the entity's frame); an impact
    // counts among the critical hits rather than the buffs. A presenter that shows none of them
    // keeps these defaults.
    virtual void PlayEntityEffect(Entity& /*entity*/, const wchar_t* /*effectName*/,
                                  const GalaxyPositionOffset& /*offset*/, const GalaxyOrientation& /*orientation*/,
                                  bool /*isImpact*/)
    {
    }
    // The same one-shot effect for a caller that follows its life: the answer is the effect made,
    // which the caller holds through a ReferenceToEffect that hears when it goes; null when none was
    // made (a presenter that shows none, no camera that sees the entity, an empty name).
    virtual EffectWithReference* PlayEntityEffectToHold(Entity& /*entity*/, const wchar_t* /*effectName*/,
                                                        const GalaxyPositionOffset& /*offset*/,
                                                        const GalaxyOrientation& /*orientation*/)
    {
        return nullptr;
    }
    // Stops an effect that PlayEntityEffectToHold made and the caller still holds.
    virtual void StopHeldEntityEffect(EffectWithReference& /*effect*/) {}
    // The same at the entity's buff effect attach point, or at its centre when its mesh has none.
    virtual void PlayEntityEffectAtAttachPoint(Entity& /*entity*/, const wchar_t* /*effectName*/,
                                               const BuffEffectAttachInfo& /*attachInfo*/)
    {
    }
    // A camera shake at the entity, as an explosion asks for one.
    virtual void ShakeCamera(Entity& /*entity*/, float /*maxSize*/, float /*strength*/, float /*duration*/) {}
};

namespace BuffPresentation
{

// Null (the default) for a headless game.
void SetPresenter(BuffPresenter* pPresenter);
BuffPresenter* GetPresenter();

} // namespace BuffPresentation

} // namespace Yarv

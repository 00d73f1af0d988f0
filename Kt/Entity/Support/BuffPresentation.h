#pragma once

namespace Yarv
{

class BuffEffectInfo;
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
    virtual void PlayWeaponEffect(Entity& source, Entity& target, float startDelay, bool isPersistentBeam,
                                  Entity* pBuff) = 0;
    virtual void PlaySound(const wchar_t* soundID, Entity& entity) = 0;
    virtual void KeepEffectsAlive(Entity& buff) = 0;
    virtual void StopEffects(Entity& buff) = 0;
};

namespace BuffPresentation
{

// Null (the default) for a headless game.
void SetPresenter(BuffPresenter* pPresenter);
BuffPresenter* GetPresenter();

} // namespace BuffPresentation

} // namespace Yarv

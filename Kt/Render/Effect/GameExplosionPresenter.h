#pragma once

#include "Kt/Render/Effect/ExplosionEffect.h"

#include <cstdint>
#include <memory>

namespace Yarv
{

class EffectParticleSimulation;
class Galaxy;

// How a game with a window shows and plays the sub-explosions of dying entities: particle bursts
// that follow their entity, a shake of the main camera and the sound at the entity. A headless game
// installs none of it. Presentation only: it reads entities and never changes them.
class GameExplosionPresenter : public ExplosionPresenter
{
public:
    static constexpr int MAX_BURSTS = 256;

    GameExplosionPresenter();
    ~GameExplosionPresenter() override;
    GameExplosionPresenter(const GameExplosionPresenter&) = delete;
    GameExplosionPresenter& operator=(const GameExplosionPresenter&) = delete;

    // A burst of the named particle effect on the owner; with every burst in use the oldest ends.
    void PlayExplosionParticles(Entity& owner, const wchar_t* particleSystemName,
                                SubExplosionLocation::Enum location) override;
    void ShakeCamera(Entity& owner, float maxSize, float strength, float duration) override;
    void PlaySoundAtEntity(Entity& owner, const wchar_t* soundID) override;

    // Once a frame, before the particles step: bursts whose simulation ended are given back, and
    // bursts whose entity is no longer in the galaxy stop following it.
    void Update(const Galaxy* pGalaxy);
    void OnEntityReleased(const Entity* pEntity);
    // Ends every burst.
    void Clear();
    int GetActiveBurstCount() const;

private:
    struct Burst;

    // Made at the first burst.
    std::unique_ptr<Burst[]> m_Bursts;
    uint64_t m_NextOrder = 1;
};

extern GameExplosionPresenter g_GameExplosionPresenter;

} // namespace Yarv

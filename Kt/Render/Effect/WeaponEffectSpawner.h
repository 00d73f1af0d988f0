#pragma once

#include "Kt/Entity/Support/WeaponEffects.h"

namespace Yarv
{

// Turns the shots of weapon bursts into effects: the muzzle flash, the beam, missile or projectile,
// and the hull, shield and critical hits, the hits waiting for the shot that carries them. The game
// installs it while it draws (EffectPresentation).
class WeaponEffectSpawner : public WeaponEffectPresenter
{
public:
    bool IsBurstVisible(const WeaponFireInfo& fireInfo) const override;
    float GetHitParticleDuration(const WeaponEffectsDef& def) const override;
    void SpawnShot(const WeaponFireInfo& fireInfo, const WeaponEffects::ShotInfo& shot,
                   const WeaponHitPlacement& placement) override;

    // The direction, in the entity's frame, of a direction given in the galaxy's.
    static Vector3 ToLocalDirection(const Matrix33& rotation, const Vector3& direction);
};

// The presenters of the drawing side: installed by a game that draws, so that the simulation's
// weapon fire reaches the effect system.
namespace EffectPresentation
{

void StartUp();
void ShutDown();

} // namespace EffectPresentation

} // namespace Yarv

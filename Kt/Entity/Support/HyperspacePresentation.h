#pragma once

namespace Yarv
{

class Entity;

// The particle effects and sounds of one jump, as the jumping ship's race names them.
struct HyperspaceJumpLook
{
    const wchar_t* chargeUpEffectName = L"";
    const wchar_t* travelEffectName = L"";
    const wchar_t* exitEffectName = L"";
    const wchar_t* exitSoundID = L"";
    // A ship whose jump is destabilised shows this charge-up and travel pair as well; empty for
    // any other jump.
    const wchar_t* destabilizedChargeUpEffectName = L"";
    const wchar_t* destabilizedTravelEffectName = L"";
};

// What a jump shows: the charge-up around the ship, the travel effect that takes over when the ship
// leaves normal space, and the flash where it comes out. The simulation only says what happens; a
// game with a window installs a presenter, a headless game has none. No call changes simulation
// state.
class HyperspacePresenter
{
public:
    virtual ~HyperspacePresenter() = default;

    virtual void StartCharging(Entity& ship, const HyperspaceJumpLook& look) = 0;
    // Less than a second of charging is left: the travel effect begins to form.
    virtual void OnJumpImminent(Entity& ship) = 0;
    virtual void CancelCharging(Entity& ship) = 0;
    // The ship leaves normal space: the charge-up plays out and the travel effect takes over.
    virtual void EnterTransit(Entity& ship) = 0;
    // The ship is back in normal space: the travel effect ends and the exit flash plays.
    virtual void Arrive(Entity& ship) = 0;
};

namespace HyperspacePresentation
{

// Null (the default) for a headless game.
void SetPresenter(HyperspacePresenter* pPresenter);
HyperspacePresenter* GetPresenter();

} // namespace HyperspacePresentation

} // namespace Yarv

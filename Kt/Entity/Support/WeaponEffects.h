#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/Render/Color.h"
#include "Engine/String/FixedString.h"
#include "Kt/Entity/Support/WeaponType.h"
#include "Kt/Galaxy/GalaxyOrientation.h"
#include "Kt/Galaxy/GalaxyPositionOffset.h"

namespace Yarv
{

class Entity;
class RandomStream;

// From which end a weapon-like effect starts. Written by name; -1 is none.
namespace WeaponEffectOriginType
{

enum Enum
{
    Invalid = -1,
    Targetter,
    Target,
    Count
};

const wchar_t* ToString(Enum value);

} // namespace WeaponEffectOriginType

// How a weapon's shots look and sound: the burst, the muzzle, the shot in flight (beam, missile or
// projectile) and the hits on hull and shields. Presentation only; the keys of other weapon types
// are neither read nor written.
class WeaponEffectsDef : public Archivable
{
public:
    using AssetName = FixedString<256>;

    // Sound names used in turn: "soundCount", then "sound" per entry.
    class SoundList : public Archivable
    {
    public:
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;
        // The entry after the last one handed out, wrapping; empty for an empty list. The turn is
        // what is heard, not part of the definition's data, so a shared definition hands it out.
        const AssetName& GetNextSoundID() const;

        DynamicVector<AssetName, 1> sounds;
        mutable int nextIndex = 0;
    };

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    WeaponType::Enum weaponType = WeaponType::Invalid;
    int burstCount = 0;
    float burstDelay = 0.0f;
    AssetName muzzleEffectName;
    float muzzleSoundMinRespawnTime = 0.0f;
    SoundList muzzleSounds;
    AssetName hitEffectName;
    SoundList hitHullEffectSounds;
    SoundList hitShieldsEffectSounds;
    SoundList beamEffectSounds;
    AssetName beamGlowTextureName;
    AssetName beamCoreTextureName;
    float beamWidth = 0.0f;
    Color beamGlowColor = Color(0.0f, 0.0f, 0.0f, 0.0f);
    Color beamCoreColor = Color(0.0f, 0.0f, 0.0f, 0.0f);
    float beamTilingRate = 0.0f;
    AssetName missileTravelEffectName;
    float missileStartTurningDistance = 0.0f;
    float missileSlowTurnRate = 0.0f;
    float missileMaxSlowTurnTime = 0.0f;
    AssetName projectileTravelEffectName;
};

// Where the shots of one burst land on one target: shots walk across the side of the target's
// mesh that faces the shooter instead of piling up.
class WeaponHitPlacement
{
public:
    WeaponHitPlacement(const Entity* pTargetter, const Entity* pTarget, int hitCount, bool isSinglePlacement,
                       const GalaxyPosition& firingPosition);

    // The impact point of the next shot; a single placement already made is kept.
    void PlaceNextHit(bool hitsShields, RandomStream& presentationStream);

    const Entity* targetter = nullptr;
    const Entity* target = nullptr;
    int hitCount = 0;
    bool isSinglePlacement = false;
    GalaxyPositionOffset hitOffset;
    GalaxyOrientation hitOrientation;
    int hullCursor = 0;
    int shieldCursor = 0;
    bool firstCalculation = true;
    bool isMirrored = false;
    int facingDirection = -1;
};

// One firing of a weapon at one target, as the weapon hands it to the effects.
struct WeaponFireInfo
{
    const WeaponEffectsDef* pEffectsDef = nullptr;
    Entity* pSource = nullptr;
    Entity* pTarget = nullptr;
    bool allowCriticalHitEffect = false;
    bool hitsShields = false;
    WeaponHitPlacement* pHitPlacement = nullptr;
    GalaxyPositionOffset muzzleOffset;
    GalaxyOrientation muzzleOrientation;
    WeaponEffectOriginType::Enum originType = WeaponEffectOriginType::Targetter;
    float startTime = 0.0f;
    float travelTime = 0.0f;
    float beamDuration = 0.0f;
    bool playMuzzleSounds = false;
};

// The shots of one burst as the effect system is asked to show them.
namespace WeaponEffects
{

// The chance that a burst on a target with this much hull left shows a critical hit:
// (1 - hull fraction) x 0.25, at least 0.05.
float GetCriticalHitChance(float hullFraction);

// Shows the burst (presentation only, its draws from the presentation stream); the shots, in
// order, each with its time and whether it shows a hull hit, a shield hit, the critical hit and
// the muzzle sound.
struct ShotInfo
{
    float time = 0.0f;
    bool showsHullHit = false;
    bool showsShieldHit = false;
    bool isCritical = false;
    bool playsMuzzleSound = false;
};
int PlanBurst(const WeaponFireInfo& fireInfo, float hitParticleDuration, RandomStream& presentationStream,
              ShotInfo* pShots, int maxShots);
// The shots a burst shows at most.
constexpr int MAX_BURST_SHOTS = 64;
// Plans the burst and hands each shot, with its impact point, to the presenter; nothing without
// one (a headless game) or when the presenter finds the burst out of sight.
void SpawnBurst(const WeaponFireInfo& fireInfo);

} // namespace WeaponEffects

// What shows weapon fire. The simulation only says what was fired; a game with a window installs a
// presenter that makes the effects, a headless game has none. No presenter call changes simulation
// state, and every draw comes from the presentation stream.
class WeaponEffectPresenter
{
public:
    virtual ~WeaponEffectPresenter() = default;

    // False when no camera would see the burst: nothing of it is planned.
    virtual bool IsBurstVisible(const WeaponFireInfo& fireInfo) const = 0;
    // Seconds the hit effect shows: a burst shows a new hull hit only once the last one has ended.
    virtual float GetHitParticleDuration(const WeaponEffectsDef& def) const = 0;
    // The muzzle, the shot in flight and the hits of one shot, at the shot's time.
    virtual void SpawnShot(const WeaponFireInfo& fireInfo, const WeaponEffects::ShotInfo& shot,
                           const WeaponHitPlacement& placement) = 0;
};

namespace WeaponEffectPresentation
{

// Null (the default) for a headless game.
void SetPresenter(WeaponEffectPresenter* pPresenter);
WeaponEffectPresenter* GetPresenter();

} // namespace WeaponEffectPresentation

} // namespace Yarv

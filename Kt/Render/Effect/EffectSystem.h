#pragma once

#include "Kt/Render/Effect/ExhaustTrailEffect.h"

#include <cstdint>

namespace Yarv
{

class AttachedEffect;
class BeamEffect;
class EffectParent;
class EffectView;
class Entity;
class FileTexture;
class GalaxyPositionOffset;
class HyperspaceEffects;
class LinearPathEffect;
class MissileEffect;
class ShieldEffect;
struct AttachedEffectInfo;
struct BeamEffectInfo;
struct LinearPathEffectInfo;
struct MissileEffectInfo;
struct ShieldEffectInfo;
struct TrailEffectInfo;

// Which budget an attached effect is counted in; the requester chooses, not the look.
namespace AttachedEffectType
{
enum Enum
{
    WeaponFire = 0,
    WeaponHit = 1,
    WeaponCritical = 2,
    PersistentDamage = 3,
    Buff = 4,
    Exhaust = 5,
    Explosion = 6,
    Count
};
} // namespace AttachedEffectType

// Every running combat and attachment effect of the galaxy view: shots in flight, beams, missiles,
// shield hits, exhaust trails and the effects attached to entities. Each kind lives in a fixed pool
// whose oldest effect is evicted when a new one finds it full, so no effect is ever taken from the
// heap during play. An effect is made only while some camera can see it: a headless game, which
// has no camera, makes none.
//
// Effects are drawing only. Nothing in the simulation reads them; they run on the simulation time
// that passed between two frames (standing still in a pause) and on the drawn bases of entities.
// Game code holds at most a weak handle (ReferenceToEffect), told when the effect goes.
//
// The frame: Update (after the cameras' update), then Render inside the scene pass (start what is
// due, release what is finished, draw beams and shield hits). Clear when a game is released;
// OnEntityRemoved when an entity leaves the galaxy for good, so that no effect outlives what it
// draws from.
class EffectSystem
{
public:
    // The pools, in the order they are visited.
    enum PoolIndex
    {
        POOL_LINEAR_PATHS = 0,
        POOL_BEAMS,
        POOL_ATTACHED_WEAPON_FIRE,
        POOL_ATTACHED_WEAPON_HIT,
        POOL_ATTACHED_WEAPON_CRITICAL,
        POOL_ATTACHED_PERSISTENT_DAMAGE,
        POOL_ATTACHED_BUFF,
        POOL_ATTACHED_EXHAUST,
        POOL_ATTACHED_EXPLOSION,
        POOL_SHIELDS,
        POOL_MISSILES,
        POOL_TRAILS,
        POOL_COUNT
    };

    struct PoolStatistics
    {
        const wchar_t* label = L"";
        int liveCount = 0;
        int32_t highWaterMark = 0;
        int32_t evictedCount = 0;
        unsigned reservedBytes = 0;
    };

    EffectSystem();
    ~EffectSystem();
    EffectSystem(const EffectSystem&) = delete;
    EffectSystem& operator=(const EffectSystem&) = delete;

    // The view the effects read the game through; null puts back the camera system's.
    void SetView(const EffectView* pView);
    const EffectView& GetView() const { return *m_pView; }

    // Each returns the new effect, or null when no camera sees it (the caller then has none).
    LinearPathEffect* CreateLinearPathEffect(const LinearPathEffectInfo& info, float startDelay);
    BeamEffect* CreateBeamEffect(const BeamEffectInfo& info, float startDelay);
    // Also null for an owner without a galaxy or already queued for release.
    AttachedEffect* CreateAttachedEffect(EffectParent* pParent, const AttachedEffectInfo& info,
                                         AttachedEffectType::Enum type, float startDelay);
    ShieldEffect* CreateShieldEffect(const ShieldEffectInfo& info, EffectParent* pParent, float startDelay);
    MissileEffect* CreateMissileEffect(const MissileEffectInfo& info, float startDelay);
    ExhaustTrailEffect::TrailEffect* CreateTrailEffect(const TrailEffectInfo& info);

    // dt: the simulation seconds run since the last frame (0 in a pause).
    void Update(float dt);
    // The frame's simulation time from the game's tick count: the ticks run since the last frame
    // advance the effects (ticks of 0.01 s), and the game time the trails stamp follows.
    void UpdateToTick(int gameTick);
    void Render();
    void Clear();
    void OnEntityRemoved(const Entity& entity, bool isFinalRemoval);
    // A ship whose mesh the camera shows this frame: its engines' plumes and trails live on.
    void UpdateShipExhaust(Entity& entity, int camera);
    int GetNumShipExhausts() const;
    // The jumps the cameras show: the hyperspace presenter of a game that draws.
    HyperspaceEffects& GetHyperspaceEffects();

    // The shot is worth showing: its source or its target is in view of the camera.
    bool IsPathVisible(const Entity* pSource, const Entity* pTarget, int camera) const;
    bool IsBeamVisible(const Entity* pSource, const Entity* pTarget) const;

    // Game time the effects run on, seconds, and its tick stamp.
    float GetGameTime() const { return m_GameTime; }
    int GetGameTimeStamp() const { return m_LastTick; }

    PoolStatistics GetPoolStatistics(int pool) const;
    // Effects made since the program started, of every kind.
    int64_t GetCreatedCount() const { return m_CreatedCount; }
    // The live weapon fire, hit and critical effects (what a battle sounds like to the music).
    int GetLiveWeaponEffectCount() const;
    // The developer overlay's lines, one per pool, as "# Beams: live Max: ... Deleted: ... Mem: ...".
    void RenderStatistics() const;
    void RenderLinearPathDebugLines() const;

    // A texture the effects draw with, taken on first use and kept until ReleaseTextures; null for
    // an empty name or one that finds no file.
    FileTexture* GetTexture(const wchar_t* name);
    void ReleaseTextures();

    // Sounds at a point on an entity, heard only while the camera measured the entity's distance in
    // this frame and the sound reaches that far. An empty name plays nothing.
    void PlaySoundAtEntity(const Entity& entity, const wchar_t* soundName, const GalaxyPositionOffset& offset) const;

private:
    struct Pools;
    bool IsAnyCameraPassing(bool (*test)(const EffectSystem&, const void*, int), const void* pInfo) const;

    Pools* m_pPools = nullptr;
    const EffectView* m_pView = nullptr;
    int m_LastTick = -1;
    float m_GameTime = 0.0f;
    int64_t m_CreatedCount = 0;
};

extern EffectSystem g_EffectSystem;

} // namespace Yarv

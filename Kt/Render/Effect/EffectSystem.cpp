/*
 * Owns the live visual effects of the galaxy view and decides which requests become effects. A
 * Create call first asks the current view whether a camera justifies the effect, then takes a slot
 * from the fixed pool of that kind and initialises it. Each frame UpdateToTick turns the game's
 * tick count into elapsed seconds and advances the pools, and Render then starts what is due,
 * releases what has finished and draws beams and shields. The pools, texture cache, ship exhausts
 * and hyperspace effects sit together in one heap block, and everything that touches all pools
 * goes through its ForEach. Removing an entity for good or clearing the system takes effects out
 * early.
 */
#include "Kt/Render/Effect/EffectSystem.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/DebugTextRender.h"
#include "Engine/Debug/Report.h"
#include "Engine/Render/Color.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IRender.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Render/CameraSystem.h"
#include "Kt/Render/Effect/AttachedEffect.h"
#include "Kt/Render/Effect/BeamEffect.h"
#include "Kt/Render/Effect/EffectPool.h"
#include "Kt/Render/Effect/EffectView.h"
#include "Kt/Render/Effect/HyperspaceEffect.h"
#include "Kt/Render/Effect/LinearPathEffect.h"
#include "Kt/Render/Effect/MissileEffect.h"
#include "Kt/Render/Effect/ShieldEffect.h"
#include "Kt/Render/Effect/ShipExhaustEffects.h"
#include "Kt/Render/NamedTextureCache.h"
#include "Kt/Sound/GameSound.h"

#include <type_traits>

namespace Yarv
{

EffectSystem g_EffectSystem;

namespace
{

// The camera system's cameras and the drawing records the visibility system stamps on entities.
class CameraEffectView : public EffectView
{
public:
    int GetActiveCameraCount() const override
    {
        // A game whose frames reach no screen (headless) shows no effects and makes none.
        return g_Core.IsDrawing() && g_CameraSystem.IsStartedUp() && g_CameraSystem.IsCameraActive(CameraID::MainView)
                   ? CameraSystem::CAMERA_COUNT
                   : 0;
    }

    // A record counts only while its stamp equals the visibility system's current frame number. An
    // entity last drawn in frame 41 is therefore out of view in frame 42 without anything having
    // to reset its record.
    bool IsInView(const Entity& entity, int camera) const override
    {
        const RenderCameraRecord* const pRecord = GetRecord(entity);
        return pRecord != nullptr && pRecord->meshFrame == GetFrame(camera);
    }

    bool IsMeshCandidate(const Entity& entity, int camera) const override
    {
        const RenderCameraRecord* const pRecord = GetRecord(entity);
        return pRecord != nullptr && pRecord->candidateFrame == GetFrame(camera);
    }

    bool GetDistanceToCamera(const Entity& entity, int camera, float& distance) const override
    {
        const RenderCameraRecord* const pRecord = GetRecord(entity);
        if (pRecord == nullptr || pRecord->distanceFrame != GetFrame(camera))
        {
            // The distance is left untouched here, so a caller may read it only after a true
            // result.
            return false;
        }
        distance = pRecord->distanceToCamera;
        return true;
    }

    // Prefers the basis recorded for this frame, so that effects line up with the entity as it was
    // drawn. With no record, or one from an earlier frame, the basis is asked for directly.
    GalaxyBasis GetRenderBasis(const Entity& entity, int camera) const override
    {
        const RenderCameraRecord* const pRecord = GetRecord(entity);
        if (pRecord != nullptr && pRecord->renderBasisFrame == GetFrame(camera))
        {
            return pRecord->renderBasis;
        }
        return IRender::GetEntityBasis(&entity, true);
    }

private:
    // Null for an entity without a render interface; each query above tests for that before it
    // reads a stamp.
    static const RenderCameraRecord* GetRecord(const Entity& entity)
    {
        const IRender* const pRender = entity.GetIRenderPtr();
        return pRender != nullptr ? &pRender->GetCameraRecord(0) : nullptr;
    }

    static uint32_t GetFrame(int camera)
    {
        return g_CameraSystem.GetVisibilitySystem(static_cast<CameraID>(camera)).GetFrameNumber();
    }
};

// Stands in whenever no other view is set, so it has to last as long as the program's effect
// system.
const CameraEffectView s_CameraView;

constexpr float SECONDS_PER_TICK = 0.01f;

} // namespace

// Node pool tags: two pools of one effect kind keep separate list nodes.
template <int I>
struct EffectPoolTag
{
};

// Defined here rather than in the header, so users of EffectSystem do not need the effect kinds'
// full definitions. The number in each pool is its limit of live effects: the 1001st beam pushes
// out the oldest one.
struct EffectSystem::Pools
{
    EffectPool<LinearPathEffect, 1000, EffectPoolTag<POOL_LINEAR_PATHS>> linearPaths;
    EffectPool<BeamEffect, 1000, EffectPoolTag<POOL_BEAMS>> beams;
    EffectPool<AttachedEffect, 2000, EffectPoolTag<POOL_ATTACHED_WEAPON_FIRE>> weaponFire;
    EffectPool<AttachedEffect, 2000, EffectPoolTag<POOL_ATTACHED_WEAPON_HIT>> weaponHit;
    EffectPool<AttachedEffect, 200, EffectPoolTag<POOL_ATTACHED_WEAPON_CRITICAL>> weaponCritical;
    EffectPool<AttachedEffect, 200, EffectPoolTag<POOL_ATTACHED_PERSISTENT_DAMAGE>> persistentDamage;
    EffectPool<AttachedEffect, 1000, EffectPoolTag<POOL_ATTACHED_BUFF>> buff;
    EffectPool<AttachedEffect, 1000, EffectPoolTag<POOL_ATTACHED_EXHAUST>> exhaust;
    EffectPool<AttachedEffect, 200, EffectPoolTag<POOL_ATTACHED_EXPLOSION>> explosion;
    EffectPool<ShieldEffect, 1000, EffectPoolTag<POOL_SHIELDS>> shields;
    EffectPool<MissileEffect, 1000, EffectPoolTag<POOL_MISSILES>> missiles;
    EffectPool<ExhaustTrailEffect::TrailEffect, 250, EffectPoolTag<POOL_TRAILS>> trails;
    NamedTextureCache textures;
    ShipExhaustEffects shipExhausts;
    HyperspaceEffects hyperspace;

    // visit(pool, label) for every pool in order.
    template <typename Visit>
    void ForEach(Visit&& visit)
    {
        // The visiting order must match EffectSystem::PoolIndex, because GetPoolStatistics finds a
        // pool by counting visits. A new pool needs its enumerator and its visit at the same
        // position.
        visit(linearPaths, L"LinearPaths");
        visit(beams, L"Beams");
        visit(weaponFire, L"Attached_WeaponsFire");
        visit(weaponHit, L"Attached_WeaponsHit");
        visit(weaponCritical, L"Attached_WeaponsCritical");
        visit(persistentDamage, L"Attached_PersistentDamage");
        visit(buff, L"Attached_Buff");
        visit(exhaust, L"Attached_Exhaust");
        visit(explosion, L"Attached_Explosion");
        visit(shields, L"Shields");
        visit(missiles, L"Missiles");
        visit(trails, L"Trails");
    }
};

// Only the address of s_CameraView is stored, which is valid although that object is defined after
// g_EffectSystem.
EffectSystem::EffectSystem() : m_pPools(new Pools), m_pView(&s_CameraView) {}

EffectSystem::~EffectSystem()
{
    // The pools' destructors assert that their lists are empty, so the effects must be released
    // before the block is deleted.
    Clear();
    delete m_pPools;
}

void EffectSystem::SetView(const EffectView* pView)
{
    // m_pView is never null, which lets the other methods use it unchecked. The view is borrowed:
    // it is not deleted here and must outlive its use.
    m_pView = pView != nullptr ? pView : &s_CameraView;
}

// Runs the test for camera 0 upwards and stops at the first that passes. With no active camera the
// test never runs and the answer is false, even for a test that would accept anything. The info
// travels as an untyped pointer, so each test must cast it back to the type its caller passed.
bool EffectSystem::IsAnyCameraPassing(bool (*test)(const EffectSystem&, const void*, int), const void* pInfo) const
{
    const int count = m_pView->GetActiveCameraCount();
    for (int camera = 0; camera < count; ++camera)
    {
        if (test(*this, pInfo, camera))
        {
            return true;
        }
    }
    return false;
}

// One visible end is enough. A null end counts as unseen, so a path with neither end is not
// visible.
bool EffectSystem::IsPathVisible(const Entity* pSource, const Entity* pTarget, int camera) const
{
    return (pSource != nullptr && m_pView->IsInView(*pSource, camera)) ||
           (pTarget != nullptr && m_pView->IsInView(*pTarget, camera));
}

bool EffectSystem::IsBeamVisible(const Entity* pSource, const Entity* pTarget) const
{
    return m_pView->GetActiveCameraCount() > 0 && IsPathVisible(pSource, pTarget, 0);
}

LinearPathEffect* EffectSystem::CreateLinearPathEffect(const LinearPathEffectInfo& info, float startDelay)
{
    const auto test = [](const EffectSystem& system, const void* pInfo, int camera)
    {
        const LinearPathEffectInfo& path = *static_cast<const LinearPathEffectInfo*>(pInfo);
        return system.IsPathVisible(path.pSource, path.pTarget, camera);
    };
    if (!IsAnyCameraPassing(test, &info))
    {
        return nullptr;
    }
    // Create always yields an effect, evicting the oldest if the pool is full, so visibility is
    // settled first: a shot nobody sees must not push out one that is showing. Init has to follow
    // at once, since the pool leaves initialising to its caller.
    LinearPathEffect* const pEffect = m_pPools->linearPaths.Create();
    ++m_CreatedCount;
    pEffect->Init(info, startDelay);
    return pEffect;
}

BeamEffect* EffectSystem::CreateBeamEffect(const BeamEffectInfo& info, float startDelay)
{
    // Beams need only an active camera. Whether either end is in view is not asked here;
    // IsBeamVisible answers that separately.
    if (m_pView->GetActiveCameraCount() == 0)
    {
        return nullptr;
    }
    BeamEffect* const pEffect = m_pPools->beams.Create();
    ++m_CreatedCount;
    pEffect->Init(info, startDelay);
    return pEffect;
}

AttachedEffect* EffectSystem::CreateAttachedEffect(EffectParent* pParent, const AttachedEffectInfo& info,
                                                   AttachedEffectType::Enum type, float startDelay)
{
    const Entity* const pOwner = info.pOwner;
    // Must come before the camera test, which dereferences the owner. An owner already queued for
    // release is refused because an effect attached to it would soon lose what it follows.
    if (pOwner == nullptr || pOwner->GetGalaxy() == nullptr || pOwner->GetGalaxy()->IsEntityReleased(pOwner))
    {
        return nullptr;
    }
    if (type < 0 || type >= AttachedEffectType::Count)
    {
        ASSERT_TEXT(false, L"false");
        return nullptr;
    }
    const auto test = [](const EffectSystem& system, const void* pInfo, int camera)
    {
        const AttachedEffectInfo& attached = *static_cast<const AttachedEffectInfo*>(pInfo);
        // A persistent effect passes with any active camera, even if its owner is off screen; the
        // others need the owner to be a mesh candidate in this frame.
        return attached.isPersistent || system.GetView().IsMeshCandidate(*attached.pOwner, camera);
    };
    if (!IsAnyCameraPassing(test, &info))
    {
        return nullptr;
    }
    AttachedEffect* pEffect = nullptr;
    switch (type)
    {
        case AttachedEffectType::WeaponFire:
            pEffect = m_pPools->weaponFire.Create();
            break;
        case AttachedEffectType::WeaponHit:
            pEffect = m_pPools->weaponHit.Create();
            break;
        case AttachedEffectType::WeaponCritical:
            pEffect = m_pPools->weaponCritical.Create();
            break;
        case AttachedEffectType::PersistentDamage:
            pEffect = m_pPools->persistentDamage.Create();
            break;
        case AttachedEffectType::Buff:
            pEffect = m_pPools->buff.Create();
            break;
        case AttachedEffectType::Exhaust:
            pEffect = m_pPools->exhaust.Create();
            break;
        // The range check above leaves only Explosion to arrive here. A type added to the enum
        // needs its own case, or it would be counted among the explosions.
        default:
            pEffect = m_pPools->explosion.Create();
            break;
    }
    pEffect->Init(info, pParent, startDelay);
    ++m_CreatedCount;
    return pEffect;
}

ShieldEffect* EffectSystem::CreateShieldEffect(const ShieldEffectInfo& info, EffectParent* pParent, float startDelay)
{
    const auto test = [](const EffectSystem& system, const void* pInfo, int camera)
    {
        const ShieldEffectInfo& shield = *static_cast<const ShieldEffectInfo*>(pInfo);
        // A missing entity is refused here, before its view is queried.
        return shield.pEntity != nullptr && system.GetView().IsInView(*shield.pEntity, camera);
    };
    if (!IsAnyCameraPassing(test, &info))
    {
        return nullptr;
    }
    ShieldEffect* const pEffect = m_pPools->shields.Create();
    ++m_CreatedCount;
    pEffect->Init(info, pParent, startDelay);
    return pEffect;
}

MissileEffect* EffectSystem::CreateMissileEffect(const MissileEffectInfo& info, float startDelay)
{
    const auto test = [](const EffectSystem& system, const void* pInfo, int camera)
    {
        const MissileEffectInfo& missile = *static_cast<const MissileEffectInfo*>(pInfo);
        return system.IsPathVisible(missile.pSource, missile.pTarget, camera);
    };
    if (!IsAnyCameraPassing(test, &info))
    {
        return nullptr;
    }
    MissileEffect* const pEffect = m_pPools->missiles.Create();
    ++m_CreatedCount;
    pEffect->Init(info, startDelay);
    return pEffect;
}

ExhaustTrailEffect::TrailEffect* EffectSystem::CreateTrailEffect(const TrailEffectInfo& info)
{
    // Like beams, trails ask only for an active camera, and they are always initialised with no
    // start delay.
    if (m_pView->GetActiveCameraCount() == 0)
    {
        return nullptr;
    }
    ExhaustTrailEffect::TrailEffect* const pEffect = m_pPools->trails.Create();
    ++m_CreatedCount;
    pEffect->Init(info, 0.0f);
    return pEffect;
}

void EffectSystem::Update(float dt)
{
    // Each pool skips effects that have a parent, because the parent drives them; nothing is taken
    // out of the pools here.
    m_pPools->ForEach([dt](auto& pool, const wchar_t*) { pool.Update(dt); });
    m_pPools->hyperspace.Update();
}

void EffectSystem::UpdateToTick(int gameTick)
{
    // A new game, or a load, starts the count again.
    const int ticks = m_LastTick >= 0 && gameTick >= m_LastTick ? gameTick - m_LastTick : 0;
    // Stored after the difference is taken but before Update, so effects that ask for the game
    // time or tick while updating get the new values. Going from tick 500 to 503 gives 3 ticks, a
    // step of 0.03 s and a game time of 5.03 s.
    m_LastTick = gameTick;
    m_GameTime = static_cast<float>(gameTick) * SECONDS_PER_TICK;
    Update(static_cast<float>(ticks) * SECONDS_PER_TICK);
}

// Does more than draw: pool.Render also starts waiting effects and releases finished ones, so it
// matters for kinds that draw nothing here.
void EffectSystem::Render()
{
    const int camera = 0;
    m_pPools->ForEach(
        [camera](auto& pool, const wchar_t*)
        {
            pool.Render(
                [camera](auto& effect)
                {
                    using Kind = std::decay_t<decltype(effect)>;
                    // The effect arrives as a reference, so decay_t strips that before the
                    // comparison. The constexpr branch is discarded for other kinds, which
                    // therefore need no Render method taking a camera.
                    if constexpr (std::is_same_v<Kind, BeamEffect> || std::is_same_v<Kind, ShieldEffect>)
                    {
                        // Tested inside the callback, so starting and releasing go on even while
                        // the view cannot draw.
                        if (g_EffectSystem.GetView().CanDraw())
                        {
                            effect.Render(camera);
                        }
                    }
                });
        });
}

void EffectSystem::Clear()
{
    m_pPools->shipExhausts.Clear();
    m_pPools->hyperspace.Clear();
    m_pPools->ForEach([](auto& pool, const wchar_t*) { pool.Clear(); });
    // Makes the next UpdateToTick advance by zero ticks, so a game loaded at tick 90000 does not
    // run its effects 900 seconds ahead. The created count and the cached textures are kept.
    m_LastTick = -1;
}

void EffectSystem::OnEntityRemoved(const Entity& entity, bool isFinalRemoval)
{
    // An entity that leaves only for a time keeps its effects.
    if (!isFinalRemoval)
    {
        return;
    }
    m_pPools->shipExhausts.OnEntityRemoved(entity);
    m_pPools->hyperspace.OnEntityRemoved(entity);
    m_pPools->ForEach([&entity](auto& pool, const wchar_t*) { pool.ReleaseEffectsOfEntity(entity); });
}

void EffectSystem::UpdateShipExhaust(Entity& entity, int camera)
{
    if (m_pView->GetActiveCameraCount() > 0)
    {
        m_pPools->shipExhausts.Update(entity, camera);
    }
}

int EffectSystem::GetNumShipExhausts() const
{
    return m_pPools->shipExhausts.GetCount();
}

HyperspaceEffects& EffectSystem::GetHyperspaceEffects()
{
    return m_pPools->hyperspace;
}

EffectSystem::PoolStatistics EffectSystem::GetPoolStatistics(int poolIndex) const
{
    PoolStatistics statistics;
    int index = 0;
    m_pPools->ForEach(
        [&](auto& pool, const wchar_t* label)
        {
            // The index rises on every visit, matching or not. An index outside the pools matches
            // nothing and returns the default statistics: an empty label and zeros.
            if (index++ != poolIndex)
            {
                return;
            }
            statistics.label = label;
            statistics.liveCount = pool.GetLiveCount();
            statistics.highWaterMark = pool.GetHighWaterMark();
            statistics.evictedCount = pool.GetEvictedCount();
            statistics.reservedBytes = pool.GetReservedBytes();
        });
    return statistics;
}

// Counts list entries, so effects still waiting out their start delay are included.
int EffectSystem::GetLiveWeaponEffectCount() const
{
    return m_pPools->weaponFire.GetLiveCount() + m_pPools->weaponHit.GetLiveCount() +
           m_pPools->weaponCritical.GetLiveCount();
}

void EffectSystem::RenderStatistics() const
{
    DebugTextRender::StringInfoVector lines;
    for (int i = 0; i < POOL_COUNT; ++i)
    {
        const PoolStatistics statistics = GetPoolStatistics(i);
        // The arguments must keep the order and types of the format. Megabytes are whole ones
        // rounded down: 3000000 bytes show as 2, and less than 1048576 as 0.
        DebugTextRender::AddString(lines, Color(1.0f, 1.0f, 1.0f, 1.0f), Color(0.0f, 0.0f, 0.0f, 1.0f),
                                   L"# %s: %d Max: %d Deleted: %d Mem: %u %u(mb)", statistics.label,
                                   statistics.liveCount, statistics.highWaterMark, statistics.evictedCount,
                                   statistics.reservedBytes, statistics.reservedBytes / 1048576U);
    }
    DebugTextRender::RenderAlignedList(300, 10, lines, DebugTextRender::ALIGN_TOP_LEFT);
}

void EffectSystem::RenderLinearPathDebugLines() const
{
    m_pPools->linearPaths.ForEach([](const LinearPathEffect& effect) { effect.RenderDebugLines(0); });
}

FileTexture* EffectSystem::GetTexture(const wchar_t* name)
{
    return m_pPools->textures.Get(name);
}

void EffectSystem::ReleaseTextures()
{
    m_pPools->textures.Release();
}

void EffectSystem::PlaySoundAtEntity(const Entity& entity, const wchar_t* soundName,
                                     const GalaxyPositionOffset& offset) const
{
    float distance = 0.0f;
    // The order matters: the name is checked for null before its first character is read, and the
    // distance is queried last. That query serves as a gate, as it fails unless the entity was
    // measured in this frame.
    if (soundName == nullptr || soundName[0] == 0 || m_pView->GetActiveCameraCount() == 0 ||
        !m_pView->GetDistanceToCamera(entity, 0, distance))
    {
        return;
    }
    // The offset is applied with the entity's rotation, so the sound point turns with the entity
    // as drawn.
    const GalaxyBasis basis = m_pView->GetRenderBasis(entity, 0);
    GameSound::PlaySoundAtPosition(basis.position.ApplyOffset(offset, basis.rotation), soundName);
}

} // namespace Yarv

/*
 * Places each shot of a burst in the drawn scene and connects the drawing side to the simulation.
 * SpawnShot works out muzzle and impact from the drawn positions of the entities, makes the muzzle
 * flash, then the beam, missile or projectile, and last the hits. A missile or projectile becomes
 * the parent of its hits; without such a parent the hits run on a computed delay. StartUp puts the
 * spawners into the presenter slots that the simulation calls, and ShutDown takes them out before
 * it clears the effects.
 */
#include "Kt/Render/Effect/WeaponEffectSpawner.h"

#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IRigidBody.h"
#include "Kt/Entity/Support/BuffPresentation.h"
#include "Kt/Entity/Support/HyperspacePresentation.h"
#include "Kt/Render/Effect/AttachedEffect.h"
#include "Kt/Render/Effect/BeamEffect.h"
#include "Kt/Render/Effect/BuffEffectSpawner.h"
#include "Kt/Render/Effect/EffectSystem.h"
#include "Kt/Render/Effect/EffectView.h"
#include "Kt/Render/Effect/HyperspaceEffect.h"
#include "Kt/Render/Effect/LinearPathEffect.h"
#include "Kt/Render/Effect/MeshEffectSpawner.h"
#include "Kt/Render/Effect/MissileEffect.h"
#include "Kt/Render/Effect/ShieldEffect.h"
#include "Kt/Render/Particle/ParticleSimulationDefinition.h"

namespace Yarv
{

namespace
{

// The presenter slots hold the addresses of these objects, and ShutDown compares against them to
// tell its own presenters from others.
WeaponEffectSpawner s_WeaponEffectSpawner;
MeshEffectSpawner s_MeshEffectSpawner;
BuffEffectSpawner s_BuffEffectSpawner;

// The shot's world units a second: it lands when the weapon's damage does.
float GetShotSpeed(float distance, float travelTime)
{
    // A distance of 3000 over 1.5 seconds gives 2000 units a second. A travel time of zero or less
    // would divide badly, so it gives a speed high enough to arrive practically at once.
    return travelTime > 0.0f ? distance / travelTime : 1.0e9f;
}

} // namespace

Vector3 WeaponEffectSpawner::ToLocalDirection(const Matrix33& rotation, const Vector3& direction)
{
    // Dotting with each axis undoes an orthonormal rotation: a direction equal to the entity's
    // forward axis becomes (0, 0, 1).
    return Vector3(Vector3::GetDot(direction, rotation.GetCross()), Vector3::GetDot(direction, rotation.GetUp()),
                   Vector3::GetDot(direction, rotation.GetForward()));
}

bool WeaponEffectSpawner::IsBurstVisible(const WeaponFireInfo& fireInfo) const
{
    const EffectView& view = g_EffectSystem.GetView();
    if (view.GetActiveCameraCount() == 0)
    {
        return false;
    }
    // Only beams and projectiles are tested against the view. Missiles and the remaining types
    // count as visible as soon as one camera is active.
    switch (fireInfo.pEffectsDef->weaponType)
    {
        case WeaponType::Beam:
            return g_EffectSystem.IsBeamVisible(fireInfo.pSource, fireInfo.pTarget);
        case WeaponType::Projectile:
            return g_EffectSystem.IsPathVisible(fireInfo.pSource, fireInfo.pTarget, 0);
        default:
            return true;
    }
}

float WeaponEffectSpawner::GetHitParticleDuration(const WeaponEffectsDef& def) const
{
    // An endless or missing hit effect throttles nothing: every shot shows its hit.
    const ParticleSimulationDefinition* const pDefinition =
        ParticleSimulationDefinitionRef(def.hitEffectName.GetText()).Get();
    if (pDefinition == nullptr || pDefinition->HasInfiniteLifeTime())
    {
        return 0.0f;
    }
    return pDefinition->GetTotalLifeTime();
}

void WeaponEffectSpawner::SpawnShot(const WeaponFireInfo& fireInfo, const WeaponEffects::ShotInfo& shot,
                                    const WeaponHitPlacement& placement)
{
    const WeaponEffectsDef& def = *fireInfo.pEffectsDef;
    const EffectView& view = g_EffectSystem.GetView();
    // Some weapons start their effects at the target itself. Muzzle flash, beam and missile then
    // attach to the target, and the muzzle offset is read in the target's frame.
    Entity* const pOrigin = fireInfo.originType == WeaponEffectOriginType::Target ? fireInfo.pTarget : fireInfo.pSource;
    Entity* const pTarget = fireInfo.pTarget;
    const GalaxyBasis originBasis = view.GetRenderBasis(*pOrigin, 0);
    const GalaxyBasis targetBasis = view.GetRenderBasis(*pTarget, 0);
    const GalaxyPosition muzzle = originBasis.position.ApplyOffset(fireInfo.muzzleOffset, originBasis.rotation);
    const GalaxyPosition impact = targetBasis.position.ApplyOffset(placement.hitOffset, targetBasis.rotation);
    const Vector3 toImpact = GalaxyPosition::Difference(muzzle, impact);
    const float distance = toImpact.GetLength();

    // Beams and projectiles leave the muzzle toward the impact; a missile keeps the muzzle's turn.
    GalaxyOrientation muzzleOrientation = fireInfo.muzzleOrientation;
    // The distance test keeps the division below away from zero; a shot whose muzzle lies on its
    // impact point keeps the orientation it came with.
    if (def.weaponType != WeaponType::Missile && distance > 0.0f)
    {
        muzzleOrientation = GalaxyOrientation(GALAXY_SPACE_RELATIVE,
                                              ToLocalDirection(originBasis.rotation, toImpact * (1.0f / distance)));
    }
    if (!def.muzzleEffectName.IsEmpty())
    {
        const AttachedEffectInfo info(def.muzzleEffectName.GetText(), pOrigin, fireInfo.muzzleOffset, muzzleOrientation,
                                      shot.playsMuzzleSound ? def.muzzleSounds.GetNextSoundID().GetText() : L"", 0);
        g_EffectSystem.CreateAttachedEffect(nullptr, info, AttachedEffectType::WeaponFire, shot.time);
    }

    // Stays null for beams and for projectiles without a travel effect, and also when the effect
    // system returns no effect. The hits then use the delay worked out below: a projectile shot at
    // 0.2 seconds with a travel time of 1.5 hits at 1.7, a beam at 0.2.
    EffectParent* pCarrier = nullptr;
    switch (def.weaponType)
    {
        case WeaponType::Beam:
        {
            BeamEffectInfo info;
            info.glowTextureName = def.beamGlowTextureName.GetText();
            info.coreTextureName = def.beamCoreTextureName.GetText();
            info.glowColor = def.beamGlowColor;
            info.coreColor = def.beamCoreColor;
            info.width = def.beamWidth;
            info.pSource = pOrigin;
            info.sourceOffset = fireInfo.muzzleOffset;
            info.pTarget = pTarget;
            info.targetOffset = placement.hitOffset;
            info.duration = fireInfo.beamDuration;
            info.soundName = def.beamEffectSounds.GetNextSoundID().GetText();
            info.tilingRate = def.beamTilingRate;
            g_EffectSystem.CreateBeamEffect(info, shot.time);
            break;
        }
        case WeaponType::Missile:
        {
            MissileEffectInfo info;
            info.definitionName = def.missileTravelEffectName.GetText();
            info.pSource = pOrigin;
            info.pTarget = pTarget;
            info.launchOffset = fireInfo.muzzleOffset;
            info.launchOrientation = muzzleOrientation;
            info.targetOffset = placement.hitOffset;
            info.startTurningDistance = def.missileStartTurningDistance;
            info.slowTurnRate = def.missileSlowTurnRate;
            info.maxSlowTurnTime = def.missileMaxSlowTurnTime;
            info.speed = GetShotSpeed(distance, fireInfo.travelTime);
            pCarrier = g_EffectSystem.CreateMissileEffect(info, shot.time);
            break;
        }
        case WeaponType::Projectile:
        {
            if (def.projectileTravelEffectName.IsEmpty())
            {
                break;
            }
            // The shot is aimed where the target will be when it lands.
            const IRigidBody* const pBody = pTarget->GetIRigidBodyPtr();
            // A target moving at 100 units a second with a travel time of 2 seconds shifts the end
            // point by 200 units. A target without a rigid body is aimed at where it stands.
            const Vector3 lead = pBody != nullptr ? pBody->GetLinearVelocity() * fireInfo.travelTime : Vector3();
            LinearPathEffectInfo info;
            info.definitionName = def.projectileTravelEffectName.GetText();
            // The firing entity stays the source here even when the shot begins at the target;
            // isStartFromSource, set below, tells the two cases apart.
            info.pSource = fireInfo.pSource;
            info.pTarget = pTarget;
            info.startOffset = fireInfo.muzzleOffset;
            info.endPoint = impact + lead;
            info.orientation = muzzleOrientation;
            // Measured to the shifted end point and not to the impact, so that the flight still
            // takes exactly the travel time when the target moves.
            info.speed =
                GetShotSpeed(GalaxyPosition::Difference(muzzle, info.endPoint).GetLength(), fireInfo.travelTime);
            info.isStartFromSource = pOrigin == fireInfo.pSource;
            pCarrier = g_EffectSystem.CreateLinearPathEffect(info, shot.time);
            break;
        }
        default:
            break;
    }

    // Carried hits wait for their shot; the others wait for the shot to land.
    const float hitDelay =
        pCarrier != nullptr
            ? 0.0f
            : shot.time + (def.weaponType == WeaponType::Beam ? 0.0f : Math::Max(fireInfo.travelTime, 0.0f));
    if (shot.showsHullHit && !def.hitEffectName.IsEmpty())
    {
        const AttachedEffectInfo info(def.hitEffectName.GetText(), pTarget, placement.hitOffset,
                                      placement.hitOrientation, def.hitHullEffectSounds.GetNextSoundID().GetText(), 0);
        g_EffectSystem.CreateAttachedEffect(pCarrier, info, AttachedEffectType::WeaponHit, hitDelay);
    }
    // Independent of the hull hit above: one shot may show both, either or neither, as its flags
    // say.
    if (shot.showsShieldHit)
    {
        ShieldEffectInfo info;
        info.pEntity = pTarget;
        info.impactPoint = placement.hitOffset.offset;
        info.soundName = def.hitShieldsEffectSounds.GetNextSoundID().GetText();
        g_EffectSystem.CreateShieldEffect(info, pCarrier, hitDelay);
    }
    if (!shot.isCritical)
    {
        return;
    }
    const GameplayConstantsSystem::DamageData& damage = g_GameplayConstantsSystem.GetDamageData();
    if (damage.criticalHitEffectNames.Size() > 0)
    {
        // The choice is only for show, so it comes from the non-deterministic stream and leaves
        // deterministic random sequences untouched.
        RandomStream& stream = g_Core.GetNonDeterministicRandomStream();
        const AssetName& effectName =
            damage.criticalHitEffectNames[stream.GetIndex(damage.criticalHitEffectNames.Size())];
        // Drawn separately from the effect, so sound and effect are not paired by index. With no
        // sounds listed the effect plays silently.
        const wchar_t* const soundName =
            damage.criticalHitEffectSoundIDs.Size() > 0
                ? damage.criticalHitEffectSoundIDs[stream.GetIndex(damage.criticalHitEffectSoundIDs.Size())].GetText()
                : L"";
        const AttachedEffectInfo info(effectName.GetText(), pTarget, placement.hitOffset, placement.hitOrientation,
                                      soundName, 0);
        g_EffectSystem.CreateAttachedEffect(pCarrier, info, AttachedEffectType::WeaponCritical, hitDelay);
    }
    // Placeholder: the target's IDamage is told of the critical hit and adds a persistent damage effect there.
}

namespace EffectPresentation
{

void StartUp()
{
    // A game whose frames reach no screen shows nothing and asks the simulation for nothing to show.
    if (!g_Core.IsDrawing())
    {
        return;
    }
    // Each slot is filled only while it is empty. A presenter installed earlier by someone else
    // stays, and a second call changes nothing.
    if (WeaponEffectPresentation::GetPresenter() == nullptr)
    {
        WeaponEffectPresentation::SetPresenter(&s_WeaponEffectSpawner);
    }
    if (MeshEffectPresentation::GetPresenter() == nullptr)
    {
        MeshEffectPresentation::SetPresenter(&s_MeshEffectSpawner);
    }
    if (BuffPresentation::GetPresenter() == nullptr)
    {
        BuffPresentation::SetPresenter(&s_BuffEffectSpawner);
    }
    if (HyperspacePresentation::GetPresenter() == nullptr)
    {
        HyperspacePresentation::SetPresenter(&g_EffectSystem.GetHyperspaceEffects());
    }
}

// Empties only the slots that still hold this side's presenters, so it may also run when StartUp
// installed none or another presenter took a slot.
void ShutDown()
{
    if (WeaponEffectPresentation::GetPresenter() == &s_WeaponEffectSpawner)
    {
        WeaponEffectPresentation::SetPresenter(nullptr);
    }
    if (MeshEffectPresentation::GetPresenter() == &s_MeshEffectSpawner)
    {
        MeshEffectPresentation::SetPresenter(nullptr);
    }
    if (BuffPresentation::GetPresenter() == &s_BuffEffectSpawner)
    {
        BuffPresentation::SetPresenter(nullptr);
    }
    if (HyperspacePresentation::GetPresenter() == &g_EffectSystem.GetHyperspaceEffects())
    {
        HyperspacePresentation::SetPresenter(nullptr);
    }
    // By now the simulation can no longer reach these spawners, so no new effects arrive from them
    // during the clean-up. The spawners stop what they run before the effect system is cleared,
    // and the textures go last, once no effect is left to draw with them.
    s_MeshEffectSpawner.StopAll();
    s_BuffEffectSpawner.StopAll();
    g_EffectSystem.Clear();
    g_EffectSystem.ReleaseTextures();
}

} // namespace EffectPresentation

} // namespace Yarv

/*
 * Turns what buffs ask for into attached particle effects, weapon-like shots and beams, most of
 * them made through g_EffectSystem. Effects that must last with a buff are filed in m_Held under
 * the buff's address, and the rest are left to run out or handed to the caller. The spawner keeps
 * plain pointers to effects it does not own, so each held effect gets the buff's Held record as
 * its reference and tells it when it goes. StopEffects or StopAll ends the held effects and drops
 * the records; since the key is an address, call StopEffects before a buff's memory can be reused.
 */
#include "Kt/Render/Effect/BuffEffectSpawner.h"

#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IBuff.h"
#include "Kt/Entity/Interfaces/IBuffDef.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IMesh.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Support/BuffEffectAttachType.h"
#include "Kt/Entity/Support/CombatGeometry.h"
#include "Kt/Entity/Support/CombatLinks.h"
#include "Kt/Entity/Support/WeaponEffects.h"
#include "Kt/Render/CameraController.h"
#include "Kt/Render/CameraSystem.h"
#include "Kt/Render/Effect/AttachedEffect.h"
#include "Kt/Render/Effect/BeamEffect.h"
#include "Kt/Render/Effect/EffectSystem.h"
#include "Kt/Render/Effect/WeaponEffectSpawner.h"
#include "Kt/Sound/GameSound.h"

namespace Yarv
{

namespace
{

// A planet is hit within this angle of the line from its centre towards the effect's origin.
constexpr float PLANET_HIT_ANGLE_VARIANCE = 0.959931f;

// A mesh whose data is not loaded yet counts as no mesh, so callers fall back to the entity's
// centre instead of reading its points.
const Mesh* GetLoadedBuffMesh(const Entity& entity)
{
    const Mesh* const pMesh = IMesh::GetEntityMesh(&entity);
    return pMesh != nullptr && pMesh->GetData().isLoaded ? pMesh : nullptr;
}

// The index-th point of the mesh whose name equals the attach point's name; -1 when there is none.
int FindAttachPoint(const Mesh& mesh, const BuffEffectAttachInfo& attachInfo, int index)
{
    if (attachInfo.attachType == BuffEffectAttachType::Invalid)
    {
        return -1;
    }
    const wchar_t* const name = attachInfo.GetName();
    if (name == nullptr)
    {
        return -1;
    }
    int found = 0;
    for (int i = 0; i < mesh.GetNumMeshPoints(); ++i)
    {
        // The counter moves only on a name match, because && skips it otherwise. For index 1 and
        // points named A, B, A, point 0 leaves found at 1, point 1 is passed over and point 2 is
        // returned.
        if (mesh.GetMeshPoint(i).m_DataString == name && found++ == index)
        {
            return i;
        }
    }
    return -1;
}

// Seconds a buff's beam shows: its buff's last time limit at the level.
float GetBuffBeamDuration(const Entity* pBuff, int level)
{
    // Each link may be missing: no buff, no buff part, or a buff without a time limit all give 0
    // seconds.
    const IBuff* const pBuffPart = pBuff != nullptr ? pBuff->GetIBuffPtr() : nullptr;
    const BuffFinishCondition* const pCondition =
        pBuffPart != nullptr ? pBuffPart->GetDefinition().GetTimeElapsedFinishCondition() : nullptr;
    return pCondition != nullptr ? pCondition->time.GetValueAtLevel(level) : 0.0f;
}

} // namespace

// Stopping here means that no effect is left with a reference to a destroyed record, whichever way
// the record leaves the map.
BuffEffectSpawner::Held::~Held()
{
    Stop();
}

// Only the pointer is dropped; the effect is on its way out and is not touched. Comparing both as
// the common base lets one callback serve the particle effect and the beam, and a pointer that
// matches neither changes nothing.
void BuffEffectSpawner::Held::OnEffectReleased(EffectWithReference* pReleased)
{
    if (pEffect != nullptr && static_cast<EffectWithReference*>(pEffect) == pReleased)
    {
        pEffect = nullptr;
    }
    if (pBeam != nullptr && static_cast<EffectWithReference*>(pBeam) == pReleased)
    {
        pBeam = nullptr;
    }
}

void BuffEffectSpawner::Held::Stop()
{
    // The local copy matters: should Stop lead back into OnEffectReleased, pEffect is already null
    // when ClearReference is called.
    if (AttachedEffect* const pHeld = pEffect)
    {
        pHeld->Stop();
        pHeld->ClearReference(this);
        pEffect = nullptr;
    }
    if (BeamEffect* const pHeld = pBeam)
    {
        pHeld->Stop();
        pHeld->ClearReference(this);
        pBeam = nullptr;
    }
}

BuffEffectSpawner::~BuffEffectSpawner()
{
    StopAll();
}

const wchar_t* BuffEffectSpawner::ChooseEffectName(const BuffEffectInfo& effectInfo, const Entity& entity)
{
    const bool isLarge = entity.GetICapitalShipPtr() != nullptr || entity.GetIPlanetModulePtr() != nullptr;
    return isLarge ? effectInfo.largeEffectName.GetText() : effectInfo.smallEffectName.GetText();
}

// Probes with rising indices until one fails: with three matching points, 0, 1 and 2 succeed, 3
// fails and the count is 3. Each probe scans the mesh from its first point again.
int BuffEffectSpawner::GetAttachPointCount(const Entity& entity, const BuffEffectAttachInfo& attachInfo)
{
    const Mesh* const pMesh = GetLoadedBuffMesh(entity);
    int count = 0;
    while (pMesh != nullptr && FindAttachPoint(*pMesh, attachInfo, count) >= 0)
    {
        ++count;
    }
    return count;
}

bool BuffEffectSpawner::GetAttachPoint(const Entity& entity, const BuffEffectAttachInfo& attachInfo, int index,
                                       GalaxyPositionOffset& offset, GalaxyOrientation& orientation)
{
    // The outputs are reset before anything can fail, so callers that ignore the result, such as
    // PlayAttachedEffect, still get a usable place at the centre.
    offset = GalaxyPositionOffset();
    orientation = GalaxyOrientation();
    const Mesh* const pMesh = GetLoadedBuffMesh(entity);
    const int point = pMesh != nullptr ? FindAttachPoint(*pMesh, attachInfo, index) : -1;
    if (point < 0)
    {
        return false;
    }
    const Mesh::Point& meshPoint = pMesh->GetMeshPoint(point);
    // Mesh points are given in the entity's own frame, hence the relative space; the offsets drawn
    // for impacts in PlayWeaponEffect are absolute.
    offset = GalaxyPositionOffset(GALAXY_SPACE_RELATIVE, meshPoint.m_Position);
    orientation = GalaxyOrientation(GALAXY_SPACE_RELATIVE, meshPoint.m_Orientation);
    return true;
}

BuffEffectSpawner::Held& BuffEffectSpawner::GetHeld(const Entity& buff)
{
    // The lookup inserts an empty slot for a buff not seen before, which is then filled. Effects
    // keep the record's address as their reference, so it must stay in place until it is erased.
    std::unique_ptr<Held>& pHeld = m_Held[&buff];
    if (pHeld == nullptr)
    {
        pHeld = std::make_unique<Held>();
    }
    return *pHeld;
}

void BuffEffectSpawner::PlayAttachedEffect(const BuffEffectInfo& effectInfo, Entity& entity, bool isPersistent,
                                           Entity* pBuff)
{
    // Fighters are too small to carry an effect.
    if (entity.GetIFighterPtr() != nullptr)
    {
        return;
    }
    const wchar_t* const name = ChooseEffectName(effectInfo, entity);
    if (name == nullptr || name[0] == 0)
    {
        return;
    }
    GalaxyPositionOffset offset;
    GalaxyOrientation orientation;
    GetAttachPoint(entity, effectInfo.effectAttachInfo, 0, offset, orientation);
    // A persistent request without a buff plays as an unheld effect, since there is no key to file
    // it under and nothing that could stop it later.
    const bool isHeld = isPersistent && pBuff != nullptr;
    const AttachedEffectInfo info(name, &entity, offset, orientation, L"", isHeld ? 1 : 0);
    AttachedEffect* const pEffect = g_EffectSystem.CreateAttachedEffect(nullptr, info, AttachedEffectType::Buff, 0.0f);
    // The record is fetched only after this check, so a failed creation adds nothing to the map
    // and leaves an older held effect running.
    if (pEffect == nullptr || !isHeld)
    {
        return;
    }
    // A buff holds one persistent effect: one still held from before gives way.
    Held& held = GetHeld(*pBuff);
    // The old effect must also let go of the record, or it could call back into it after the
    // buff's entry is erased.
    if (AttachedEffect* const pOld = held.pEffect)
    {
        pOld->Stop();
        pOld->ClearReference(&held);
    }
    held.pEffect = pEffect;
    pEffect->SetReference(&held);
}

// Works out in turn where the effect leaves, where it lands and how long it travels, then either
// fires an untracked shot or makes a beam held for the buff.
void BuffEffectSpawner::PlayWeaponEffect(const BuffInstantAction& action, int level, Entity& source, Entity& target,
                                         float startDelay, bool isPersistentBeam, Entity* pBuff)
{
    if (!action.hasWeaponEffects)
    {
        return;
    }
    const WeaponEffectsDef& def = action.weaponEffectsDef;
    WeaponEffectSpawner shots;
    WeaponFireInfo fire;
    fire.pEffectsDef = &def;
    fire.pSource = &source;
    fire.pTarget = &target;
    fire.originType = action.weaponEffectOriginType == WeaponEffectOriginType::Target
                          ? WeaponEffectOriginType::Target
                          : WeaponEffectOriginType::Targetter;
    // Checked before any random draw or placement. A burst that is not visible makes nothing at
    // all, so a persistent beam is not held for it either.
    if (!shots.IsBurstVisible(fire))
    {
        return;
    }
    RandomStream& stream = g_Core.GetNonDeterministicRandomStream();
    const GalaxyBasis& targetBasis = ISpatial::GetEntityBasis(&target);
    const float targetRadius = ISpatial::GetEntityRadius(&target);

    // Where the effect leaves: around the target looking back at it, or a named point of the source.
    GalaxyPosition origin;
    if (fire.originType == WeaponEffectOriginType::Target)
    {
        // The offset is kept in muzzleOffset as well as applied to origin, because a held beam is
        // later attached to the target with this same offset.
        fire.muzzleOffset =
            GalaxyPositionOffset(GALAXY_SPACE_ABSOLUTE, action.DrawTargetCentricEffectOffset(stream, target));
        origin = targetBasis.position.ApplyOffset(fire.muzzleOffset, targetBasis.rotation);
    }
    else
    {
        const int count = GetAttachPointCount(source, action.weaponEffectAttachInfo);
        // Without a matching point no index is drawn and the muzzle offset keeps its default. With
        // several, one is picked at random for each call.
        if (count > 0)
        {
            GetAttachPoint(source, action.weaponEffectAttachInfo, stream.GetIndex(count), fire.muzzleOffset,
                           fire.muzzleOrientation);
        }
        const GalaxyBasis& sourceBasis = ISpatial::GetEntityBasis(&source);
        origin = sourceBasis.position.ApplyOffset(fire.muzzleOffset, sourceBasis.rotation);
    }

    // Where it lands, and whether that shows as a hull or a shield hit.
    WeaponHitPlacement placement(&source, &target, 1, true, origin);
    WeaponEffects::ShotInfo shot;
    shot.time = startDelay;
    shot.playsMuzzleSound = true;
    switch (action.weaponEffectImpactOffsetType)
    {
        // These two types differ only for planets; a target with a damage part is handled the same
        // way under both.
        case ImpactOffsetType::CenterOffsetBySpatialRadius:
        case ImpactOffsetType::RandomMesh:
            if (const IDamage* const pDamage = target.GetIDamagePtr())
            {
                // Shields are hit while any points remain, and also at 0 points when the hull may
                // not be hit. With 0 points and both flags set it is a hull hit; with both flags
                // clear neither kind of hit is shown.
                const bool hitsShields = action.canWeaponEffectHitShields &&
                                         (pDamage->GetCurrentShieldPoints() > 0.0f || !action.canWeaponEffectHitHull);
                placement.PlaceNextHit(hitsShields, stream);
                shot.showsShieldHit = hitsShields;
                shot.showsHullHit = !hitsShields && action.canWeaponEffectHitHull;
            }
            else if (target.GetIPlanetPtr() != nullptr)
            {
                Vector3 direction = GalaxyPosition::Difference(targetBasis.position, origin);
                // When the origin lies exactly on the planet's centre there is no direction to
                // normalise, so a fixed axis stands in.
                direction = direction.GetLength() > 0.0f ? direction.GetNormalized() : Vector3(0.0f, 1.0f, 0.0f);
                if (action.weaponEffectImpactOffsetType == ImpactOffsetType::RandomMesh)
                {
                    direction =
                        CombatGeometry::GetRandomDirectionNearAxis(stream, direction, PLANET_HIT_ANGLE_VARIANCE);
                }
                // A unit direction times the radius puts the hit on the planet's sphere: (0, 1, 0)
                // with radius 500 gives (0, 500, 0).
                placement.hitOffset = GalaxyPositionOffset(GALAXY_SPACE_ABSOLUTE, direction * targetRadius);
                shot.showsShieldHit =
                    CombatBuffs::GetTotal(&target, CombatBuffs::Float::PlanetBombingDamageAbsorption) > 0.0f;
            }
            break;
        case ImpactOffsetType::RandomSpatialRadius:
            // A random direction scaled by a distance between 0 and the radius, so the point may
            // lie inside the target and not just on its sphere.
            placement.hitOffset =
                GalaxyPositionOffset(GALAXY_SPACE_ABSOLUTE,
                                     CombatGeometry::GetRandomDirection(stream) * stream.GetFloat(0.0f, targetRadius));
            break;
        default:
            break;
    }

    // Measured to the target's sphere, not its centre, and held at 0 when the origin is inside it.
    // An origin 1300 away from a target of radius 300 leaves 1000, which takes 2 seconds at speed
    // 500.
    const float distance =
        Math::Max(GalaxyPosition::Difference(origin, targetBasis.position).GetLength() - targetRadius, 0.0f);
    // A speed of 0 or less means arrival at once and also avoids the division.
    fire.travelTime = action.travelSpeed > 0.0f ? distance / action.travelSpeed : 0.0f;
    // A beam spans the gap at once, so the travel time just worked out is dropped and the buff's
    // time limit sets how long it shows.
    if (def.weaponType == WeaponType::Beam)
    {
        fire.travelTime = 0.0f;
        fire.beamDuration = GetBuffBeamDuration(pBuff, level);
    }
    // Only a persistent beam with a buff to hold it goes on from here; the rest is fired once and
    // not tracked.
    if (!isPersistentBeam || def.weaponType != WeaponType::Beam || pBuff == nullptr)
    {
        shots.SpawnShot(fire, shot, placement);
        return;
    }
    // A beam that lasts as long as its buff: held, so that the buff can end it early.
    BeamEffectInfo info;
    info.glowTextureName = def.beamGlowTextureName.GetText();
    info.coreTextureName = def.beamCoreTextureName.GetText();
    info.glowColor = def.beamGlowColor;
    info.coreColor = def.beamCoreColor;
    info.width = def.beamWidth;
    // The beam starts at the entity that muzzleOffset was measured from, so this choice must
    // follow the origin type used above.
    info.pSource = fire.originType == WeaponEffectOriginType::Target ? &target : &source;
    info.sourceOffset = fire.muzzleOffset;
    info.pTarget = &target;
    info.targetOffset = placement.hitOffset;
    info.duration = fire.beamDuration;
    info.soundName = def.beamEffectSounds.GetNextSoundID().GetText();
    info.tilingRate = def.beamTilingRate;
    BeamEffect* const pBeam = g_EffectSystem.CreateBeamEffect(info, startDelay);
    // As with attached effects, a failed creation leaves the buff's earlier beam in place.
    if (pBeam == nullptr)
    {
        return;
    }
    Held& held = GetHeld(*pBuff);
    if (BeamEffect* const pOld = held.pBeam)
    {
        pOld->Stop();
        pOld->ClearReference(&held);
    }
    held.pBeam = pBeam;
    pBeam->SetReference(&held);
}

void BuffEffectSpawner::PlaySound(const wchar_t* soundID, Entity& entity)
{
    GameSound::PlaySoundAtEntity(entity, soundID);
}

void BuffEffectSpawner::KeepEffectsAlive(Entity& buff)
{
    // Looks the buff up without GetHeld, which would add an empty record for a buff that holds
    // nothing.
    const auto found = m_Held.find(&buff);
    if (found == m_Held.end())
    {
        return;
    }
    // The beam needs no such call, as its duration was fixed when it was made.
    if (AttachedEffect* const pEffect = found->second->pEffect)
    {
        pEffect->KeepAlive();
    }
}

void BuffEffectSpawner::StopEffects(Entity& buff)
{
    const auto found = m_Held.find(&buff);
    if (found != m_Held.end())
    {
        found->second->Stop();
        // Erasing destroys the record, whose destructor calls Stop again; both pointers are null
        // by then, so nothing is stopped twice.
        m_Held.erase(found);
    }
}

void BuffEffectSpawner::PlayEntityEffect(Entity& entity, const wchar_t* effectName, const GalaxyPositionOffset& offset,
                                         const GalaxyOrientation& orientation, bool isImpact)
{
    if (effectName == nullptr || effectName[0] == 0)
    {
        return;
    }
    const AttachedEffectInfo info(effectName, &entity, offset, orientation, L"", 0);
    // The result is dropped, so the effect cannot be stopped from here later. isImpact changes
    // only the type it is created with.
    g_EffectSystem.CreateAttachedEffect(nullptr, info,
                                        isImpact ? AttachedEffectType::WeaponCritical : AttachedEffectType::Buff, 0.0f);
}

// The caller becomes the holder: the effect is not entered in m_Held, so StopEffects and StopAll
// do not reach it. Null comes back for a missing or empty name, or when no effect could be made.
EffectWithReference* BuffEffectSpawner::PlayEntityEffectToHold(Entity& entity, const wchar_t* effectName,
                                                               const GalaxyPositionOffset& offset,
                                                               const GalaxyOrientation& orientation)
{
    if (effectName == nullptr || effectName[0] == 0)
    {
        return nullptr;
    }
    const AttachedEffectInfo info(effectName, &entity, offset, orientation, L"", 0);
    return g_EffectSystem.CreateAttachedEffect(nullptr, info, AttachedEffectType::Buff, 0.0f);
}

// Unlike Held::Stop, this leaves alone any reference the holder has set, which the holder must
// clear itself.
void BuffEffectSpawner::StopHeldEntityEffect(EffectWithReference& effect)
{
    // Only PlayEntityEffectToHold hands effects out, and it makes attached effects alone.
    static_cast<AttachedEffect&>(effect).Stop();
}

void BuffEffectSpawner::PlayEntityEffectAtAttachPoint(Entity& entity, const wchar_t* effectName,
                                                      const BuffEffectAttachInfo& attachInfo)
{
    GalaxyPositionOffset offset;
    GalaxyOrientation orientation;
    GetAttachPoint(entity, attachInfo, 0, offset, orientation);
    // The effect stands upright at the point; only its place comes from the mesh.
    PlayEntityEffect(entity, effectName, offset, GalaxyOrientation(), false);
}

void BuffEffectSpawner::ShakeCamera(Entity& entity, float maxSize, float strength, float duration)
{
    // A size of 0 or less or a strength of exactly 0 is ignored, while a negative strength passes.
    // The controller is not asked for before the camera system has started.
    if (maxSize > 0.0f && strength != 0.0f && g_CameraSystem.IsStartedUp())
    {
        g_CameraSystem.GetMainCameraController().ShakeCamera(&entity, GalaxyPositionOffset(), maxSize, strength,
                                                             duration);
    }
}

void BuffEffectSpawner::StopAll()
{
    // Stopping an effect may call OnEffectReleased, which changes the record but not the map, so
    // the loop stays valid; the records go only afterwards.
    for (auto& entry : m_Held)
    {
        entry.second->Stop();
    }
    m_Held.clear();
}

// Null does not mean the buff has no record: it may hold just a beam, or its effect may have gone.
// GetNumHeld counts such records too. Do not store the pointer, as the effect can go at any time.
AttachedEffect* BuffEffectSpawner::GetHeldEffect(const Entity& buff) const
{
    const auto found = m_Held.find(&buff);
    return found != m_Held.end() ? found->second->pEffect : nullptr;
}

BeamEffect* BuffEffectSpawner::GetHeldBeam(const Entity& buff) const
{
    const auto found = m_Held.find(&buff);
    return found != m_Held.end() ? found->second->pBeam : nullptr;
}

} // namespace Yarv

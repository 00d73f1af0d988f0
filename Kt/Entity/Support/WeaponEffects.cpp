/*
 * Loads and saves how a weapon's fire looks and sounds, and turns one firing into the shots that a
 * presenter shows. SpawnBurst asks the installed presenter whether the burst is visible, lets
 * PlanBurst time the shots and choose their effects, then advances a WeaponHitPlacement before
 * handing over each shot. The random draws use the non-deterministic stream, so showing or
 * skipping a burst leaves the simulation's own draws alone. Until SetPresenter has installed a
 * presenter, SpawnBurst returns at once.
 */
#include "Kt/Entity/Support/WeaponEffects.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveArray.h"
#include "Engine/Archive/ArchiveEnum.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/Direction.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IMesh.h"
#include "Kt/Entity/Interfaces/IRender.h"
#include "Kt/Entity/Interfaces/IShield.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Support/CombatLinks.h"
#include "Kt/Galaxy/GalaxyBasis.h"

namespace Yarv
{

namespace WeaponEffectOriginType
{

const wchar_t* ToString(Enum value)
{
    // The entries follow the enum's order: Targetter is 0 and Target is 1.
    static const wchar_t* const NAMES[] = {L"Targetter", L"Target"};
    return ArchiveEnum::NameOf(value, NAMES);
}

} // namespace WeaponEffectOriginType

void WeaponEffectsDef::SoundList::Load(Archive& archive)
{
    ArchiveArray::Read(archive, L"soundCount", L"sound", sounds);
    // A reloaded list may be shorter or hold other sounds, so the turn starts again at the first
    // entry.
    nextIndex = 0;
}

void WeaponEffectsDef::SoundList::Save(Archive& archive) const
{
    // The turn, nextIndex, is left out: saving a definition after some sounds have played gives
    // the same data as before.
    ArchiveArray::Write(archive, L"soundCount", L"sound", sounds);
}

const WeaponEffectsDef::AssetName& WeaponEffectsDef::SoundList::GetNextSoundID() const
{
    // The result is a reference, so an empty list needs an object that outlives the call.
    static const AssetName none;
    if (sounds.Size() == 0)
    {
        return none;
    }
    // The list is public and can shrink between calls, so the stored turn is brought back into
    // range before it is used. With three sounds the turns run 0, 1, 2, 0.
    nextIndex = nextIndex % sounds.Size();
    const AssetName& sound = sounds[nextIndex];
    nextIndex = (nextIndex + 1) % sounds.Size();
    return sound;
}

namespace
{

void Text(Archive& archive, bool isWriting, const wchar_t* label, WeaponEffectsDef::AssetName& text)
{
    // The buffer size goes along in both directions, as the archive works on the raw text buffer
    // of the fixed string.
    isWriting ? archive.WriteString(label, text.GetText(), WeaponEffectsDef::AssetName::BUFFER_SIZE)
              : archive.ReadString(label, text.GetText(), WeaponEffectsDef::AssetName::BUFFER_SIZE);
}

void Number(Archive& archive, bool isWriting, const wchar_t* label, float& value)
{
    isWriting ? archive.WriteFloat(label, value) : archive.ReadFloat(label, value);
}

void Colour(Archive& archive, bool isWriting, const wchar_t* label, Color& value)
{
    isWriting ? archive.WriteColor(label, value) : archive.ReadColor(label, value);
}

void Block(Archive& archive, bool isWriting, const wchar_t* label, Archivable& block)
{
    isWriting ? archive.WriteBlock(label, block) : archive.ReadBlock(label, block);
}

// One list of keys for both directions, so that reading and writing cannot drift apart.
void VisitEffects(WeaponEffectsDef& def, Archive& archive, bool isWriting)
{
    if (isWriting)
    {
        ArchiveEnum::Write(archive, L"weaponType", def.weaponType, &WeaponType::ToString);
        archive.WriteInt(L"burstCount", def.burstCount);
    }
    else
    {
        // The type has to be read before the switch below, which uses it to decide which further
        // keys to expect.
        ArchiveEnum::Read(archive, L"weaponType", def.weaponType, WeaponType::Count, &WeaponType::ToString);
        archive.ReadInt(L"burstCount", def.burstCount);
    }
    Number(archive, isWriting, L"burstDelay", def.burstDelay);
    Text(archive, isWriting, L"muzzleEffectName", def.muzzleEffectName);
    Number(archive, isWriting, L"muzzleSoundMinRespawnTime", def.muzzleSoundMinRespawnTime);
    Block(archive, isWriting, L"muzzleSounds", def.muzzleSounds);
    Text(archive, isWriting, L"hitEffectName", def.hitEffectName);
    Block(archive, isWriting, L"hitHullEffectSounds", def.hitHullEffectSounds);
    Block(archive, isWriting, L"hitShieldsEffectSounds", def.hitShieldsEffectSounds);
    // Keys that belong to another type are skipped, so their fields keep the values they had.
    // Loading a Missile definition, for example, leaves beamWidth untouched.
    switch (def.weaponType)
    {
        case WeaponType::Beam:
            Block(archive, isWriting, L"beamEffectSounds", def.beamEffectSounds);
            Text(archive, isWriting, L"beamGlowTextureName", def.beamGlowTextureName);
            Text(archive, isWriting, L"beamCoreTextureName", def.beamCoreTextureName);
            Number(archive, isWriting, L"beamWidth", def.beamWidth);
            Colour(archive, isWriting, L"beamGlowColor", def.beamGlowColor);
            Colour(archive, isWriting, L"beamCoreColor", def.beamCoreColor);
            Number(archive, isWriting, L"beamTilingRate", def.beamTilingRate);
            break;
        case WeaponType::Missile:
            Text(archive, isWriting, L"missileTravelEffectName", def.missileTravelEffectName);
            Number(archive, isWriting, L"missileStartTurningDistance", def.missileStartTurningDistance);
            Number(archive, isWriting, L"missileSlowTurnRate", def.missileSlowTurnRate);
            Number(archive, isWriting, L"missileMaxSlowTurnTime", def.missileMaxSlowTurnTime);
            break;
        case WeaponType::Projectile:
            Text(archive, isWriting, L"projectileTravelEffectName", def.projectileTravelEffectName);
            break;
        default:
            break;
    }
}

// The result can be null when the target has no mesh to offer, which PlaceNextHit checks for.
const Mesh* GetHitMesh(const Entity& target, bool hitsShields)
{
    // A shield hit lands on the shield's own mesh; an entity that makes none is hit on its hull.
    const IShield* const pShield = hitsShields ? target.GetIShieldPtr() : nullptr;
    if (pShield != nullptr && pShield->GetShieldMesh() != nullptr)
    {
        return pShield->GetShieldMesh();
    }
    return IMesh::GetEntityMesh(&target);
}

// Not owned: nothing here deletes it, so whoever installs a presenter must set this back to null
// before destroying it.
WeaponEffectPresenter* s_pWeaponEffectPresenter = nullptr;

} // namespace

void WeaponEffectsDef::Load(Archive& archive)
{
    VisitEffects(*this, archive, false);
}

void WeaponEffectsDef::Save(Archive& archive) const
{
    // The cast is needed because the shared visitor also reads and so takes a mutable definition.
    // With isWriting true, the fields are passed to write calls and none is assigned.
    VisitEffects(const_cast<WeaponEffectsDef&>(*this), archive, true);
}

WeaponHitPlacement::WeaponHitPlacement(const Entity* pTargetter, const Entity* pTarget, int count, bool isSingle,
                                       const GalaxyPosition& firingPosition)
    : targetter(pTargetter), target(pTarget), hitCount(count), isSinglePlacement(isSingle)
{
    // PlaceNextHit divides by hitCount unless the placement is single, so zero is allowed just for
    // that case.
    ASSERT_TEXT(isSinglePlacement || hitCount > 0, L"hitCount > 0");
    const ISpatial* pTargetterSpatial = pTargetter != nullptr ? pTargetter->GetISpatialPtr() : nullptr;
    const ISpatial* pTargetSpatial = pTarget != nullptr ? pTarget->GetISpatialPtr() : nullptr;
    if (pTargetterSpatial == nullptr || pTargetSpatial == nullptr)
    {
        // Without both positions there is no facing side: facingDirection stays -1 and
        // PlaceNextHit picks from the whole mesh.
        return;
    }
    const Matrix33& targetRotation = pTargetSpatial->GetSpatialBasis().rotation;
    // A negative dot product means the two cross axes are more than 90 degrees apart, as when two
    // upright entities face each other. The walk over the vertices then runs from the far end of
    // the list.
    isMirrored =
        Vector3::GetDot(pTargetterSpatial->GetSpatialBasis().rotation.GetCross(), targetRotation.GetCross()) < 0.0f;
    const Vector3 toFiring =
        GalaxyPosition::Difference(pTargetSpatial->GetSpatialPosition(), firingPosition).GetNormalized();
    // This index selects one of the mesh's cached vertex lists. It is fixed here, so later hits
    // keep to the same side even if the target turns during the burst.
    facingDirection = Direction::GetClosest(targetRotation, toFiring);
}

void WeaponHitPlacement::PlaceNextHit(bool hitsShields, RandomStream& presentationStream)
{
    ASSERT_TEXT(targetter != nullptr, L"targetter != NULL");
    // A single placement keeps its first point and makes no further random draws.
    if (isSinglePlacement && !firstCalculation)
    {
        return;
    }
    firstCalculation = false;
    const Mesh* pMesh = target != nullptr ? GetHitMesh(*target, hitsShields) : nullptr;
    // These values stand when the target has no mesh or the mesh has no vertices.
    Vector3 position(100.0f, 0.0f, 0.0f);
    Vector3 normal(1.0f, 0.0f, 0.0f);
    if (pMesh != nullptr && pMesh->GetData().m_Vertices.Size() > 0)
    {
        const Mesh::Data& data = pMesh->GetData();
        const bool hasFacing = facingDirection >= 0 && facingDirection < Direction::Count;
        const Mesh::Data::VertexIndexVector* pFacing =
            hasFacing ? &data.m_CachedVertexIndices[facingDirection] : nullptr;
        int vertexIndex = 0;
        // With no known side, or a side without vertices, any vertex of the mesh will do. The
        // cursors do not move in this case.
        if (pFacing == nullptr || pFacing->Size() == 0)
        {
            vertexIndex = presentationStream.GetIndex(data.m_Vertices.Size());
        }
        else
        {
            const int count = pFacing->Size();
            // Shield and hull hits can land on different meshes with lists of different lengths,
            // so each kind keeps its own place.
            int& cursor = hitsShields ? shieldCursor : hullCursor;
            // The list is cut into one window per expected hit, and a hit takes a random vertex
            // from its window. With 10 vertices and 4 hits the step is 2, giving the windows 0-1,
            // 2-3, 4-5 and 6-7. A single placement uses the whole list as its window.
            int step = count / (isSinglePlacement ? 1 : hitCount);
            // More hits than vertices would give a step of zero. With 3 vertices and 10 hits the
            // step becomes 1, and the hits take 0, 1, 2 and then stay on 2.
            step = step > 1 ? step : 1;
            const int last = cursor + step - 1 < count - 1 ? cursor + step - 1 : count - 1;
            int index = presentationStream.GetInt(cursor, last);
            if (isMirrored)
            {
                // The cursor still counts upwards; just the chosen index is flipped. In a list of
                // 10, index 1 becomes 8.
                index = count - 1 - index;
            }
            vertexIndex = (*pFacing)[index];
            // Stopping at the last index keeps the window valid when more hits are placed than
            // hitCount announced, as a placement shared between bursts may do.
            cursor = cursor + step < count - 1 ? cursor + step : count - 1;
        }
        position = data.m_Vertices[vertexIndex].position;
        normal = data.m_Vertices[vertexIndex].normal;
        ASSERT_TEXT(position.GetLength() > 0.01f, L"vertexPosition.GetLength() > 0.01f");
    }
    // The vertex is in the mesh's own space, so the offset and direction are stored as relative
    // ones, not as a place in the galaxy.
    hitOffset = GalaxyPositionOffset(GALAXY_SPACE_RELATIVE, position);
    hitOrientation = GalaxyOrientation(GALAXY_SPACE_RELATIVE, normal);
}

namespace WeaponEffects
{

float GetCriticalHitChance(float hullFraction)
{
    // A target at 20% hull gives 0.8 x 0.25 = 0.2. The floor takes over above 80% hull, where the
    // product drops below 0.05.
    const float chance = (1.0f - hullFraction) * 0.25f;
    return chance < 0.05f ? 0.05f : chance;
}

// Fills pShots, which must have room for maxShots entries, and returns how many were filled. The
// effects definition must not be null; a null target merely rules out the critical hit.
int PlanBurst(const WeaponFireInfo& fireInfo, float hitParticleDuration, RandomStream& presentationStream,
              ShotInfo* pShots, int maxShots)
{
    const WeaponEffectsDef& def = *fireInfo.pEffectsDef;
    const int shotCount = def.burstCount < maxShots ? def.burstCount : maxShots;
    bool isCritical = false;
    int criticalShot = -1;
    const IDamage* pDamage = fireInfo.pTarget != nullptr ? fireInfo.pTarget->GetIDamagePtr() : nullptr;
    if (fireInfo.allowCriticalHitEffect && pDamage != nullptr)
    {
        const float maxHull = pDamage->GetMaxHullPoints();
        // A target whose maximum hull is zero counts as having none left, which avoids the
        // division and gives the highest chance, 0.25.
        const float hullFraction = maxHull > 0.0f ? pDamage->GetCurrentHullPoints() / maxHull : 0.0f;
        isCritical = presentationStream.GetUnitFloat() < GetCriticalHitChance(hullFraction);
        // The shot is drawn whether or not the burst turned out critical. At most one shot of a
        // burst carries the effect.
        criticalShot = def.burstCount > 0 ? presentationStream.GetInt(0, def.burstCount - 1) : -1;
    }
    // Muzzle sounds are kept at least 0.1 seconds apart, even if the definition asks for less.
    // With shots every 0.04 seconds and that gap, shots 0 and 3 sound.
    const float soundGap = def.muzzleSoundMinRespawnTime > 0.1f ? def.muzzleSoundMinRespawnTime : 0.1f;
    float sinceHullHit = 0.0f;
    float sinceShieldHit = 0.0f;
    float soundCountdown = 0.0f;
    for (int i = 0; i < shotCount; ++i)
    {
        ShotInfo& shot = pShots[i];
        shot.time = fireInfo.startTime + static_cast<float>(i) * def.burstDelay;
        // The first shot shows a hit, and later ones wait until the previous effect has run out.
        // With a duration of 1 second and shots every 0.4 seconds, shots 0, 3 and 6 show one.
        shot.showsHullHit = i == 0 || sinceHullHit >= hitParticleDuration;
        if (shot.showsHullHit)
        {
            sinceHullHit = 0.0f;
        }
        // Shield hits use a fixed gap of 2 seconds instead of the particle duration: with shots
        // every 0.5 seconds, shots 0 and 4 show one.
        shot.showsShieldHit = fireInfo.hitsShields && (i == 0 || sinceShieldHit >= 2.0f);
        if (shot.showsShieldHit)
        {
            sinceShieldHit = 0.0f;
        }
        shot.playsMuzzleSound = fireInfo.playMuzzleSounds && (i == 0 || soundCountdown <= 0.0f);
        if (shot.playsMuzzleSound)
        {
            soundCountdown = soundGap;
        }
        shot.isCritical = isCritical && i == criticalShot;
        // The timers advance after the shot is decided, so the next pass sees the time that will
        // have gone by when its shot is fired.
        sinceHullHit += def.burstDelay;
        sinceShieldHit += def.burstDelay;
        soundCountdown -= def.burstDelay;
    }
    return shotCount;
}

void SpawnBurst(const WeaponFireInfo& fireInfo)
{
    WeaponEffectPresenter* const pPresenter = s_pWeaponEffectPresenter;
    // The visibility test comes last, so the presenter is asked about bursts that have a
    // definition, a source and a target.
    if (pPresenter == nullptr || fireInfo.pEffectsDef == nullptr || fireInfo.pSource == nullptr ||
        fireInfo.pTarget == nullptr || !pPresenter->IsBurstVisible(fireInfo))
    {
        return;
    }
    const WeaponEffectsDef& def = *fireInfo.pEffectsDef;
    RandomStream& presentationStream = g_Core.GetNonDeterministicRandomStream();
    ShotInfo shots[MAX_BURST_SHOTS];
    const int shotCount =
        PlanBurst(fireInfo, pPresenter->GetHitParticleDuration(def), presentationStream, shots, MAX_BURST_SHOTS);
    // A burst count of zero or less ends here, before it could reach the placement's check on
    // hitCount.
    if (shotCount <= 0)
    {
        return;
    }
    const GalaxyBasis& sourceBasis = IRender::GetEntityBasis(fireInfo.pSource, false);
    // A beam gets a single placement, so its whole burst stays on one point, while missiles and
    // projectiles spread out. The firing position is the muzzle offset applied to the source's
    // render basis.
    WeaponHitPlacement burstPlacement(fireInfo.pSource, fireInfo.pTarget, shotCount, def.weaponType == WeaponType::Beam,
                                      sourceBasis.position.ApplyOffset(fireInfo.muzzleOffset, sourceBasis.rotation));
    // A placement supplied by the weapon takes precedence and keeps its cursors after this call,
    // so the next burst can carry on where this one stopped.
    WeaponHitPlacement& placement = fireInfo.pHitPlacement != nullptr ? *fireInfo.pHitPlacement : burstPlacement;
    for (int i = 0; i < shotCount; ++i)
    {
        // The placement has to move on before the shot is handed over, as the presenter reads the
        // impact point from it.
        placement.PlaceNextHit(fireInfo.hitsShields, presentationStream);
        pPresenter->SpawnShot(fireInfo, shots[i], placement);
    }
}

} // namespace WeaponEffects

namespace WeaponEffectPresentation
{

void SetPresenter(WeaponEffectPresenter* pPresenter)
{
    s_pWeaponEffectPresenter = pPresenter;
}

WeaponEffectPresenter* GetPresenter()
{
    return s_pWeaponEffectPresenter;
}

} // namespace WeaponEffectPresentation

} // namespace Yarv

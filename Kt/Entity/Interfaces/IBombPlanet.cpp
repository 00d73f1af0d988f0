/*
 * Lets an entity bombard a planet in repeated steps. Once a target is set, each BombingStep checks
 * the cooldown, and when it has run out hands damage and population loss to the planet and
 * launches a volley of effects. IsValidTarget is the common test behind setting a target and
 * stepping. The target and the time of the last bomb are what gets saved and check-summed, while
 * bomb points live in a reference-counted registry shared by mesh name. Impact points are drawn
 * from the simulation's random stream whether or not the volley is shown, which keeps machines in
 * step.
 */
#include "Kt/Entity/Interfaces/IBombPlanet.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/MathConst.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/String/String.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Entity/Support/CombatLinks.h"
#include "Kt/Entity/Support/CombatMesh.h"
#include "Kt/Entity/Support/CombatRules.h"
#include "Kt/Galaxy/GalaxyBasis.h"

#include <map>
#include <string>

namespace Yarv
{

namespace
{

constexpr const wchar_t* BOMB_POINT_NAME = L"Bomb";

// The shared bomb points, one record per mesh name; looked up only, never walked.
std::map<std::wstring, IBombPlanetMeshDefData>& GetBombPointRegistry()
{
    // Bombers keep raw pointers to these records. Adding to a std::map does not move its other
    // elements, and records are emptied rather than erased, so the pointers stay valid.
    static std::map<std::wstring, IBombPlanetMeshDefData> registry;
    return registry;
}

int ClampLevel(int level)
{
    // With three levels, -1 becomes 0 and 3 becomes 2, so the result can index the level tables
    // directly.
    return level < 0 ? 0
                     : (level >= IBombPlanetDefinition::LEVEL_COUNT ? IBombPlanetDefinition::LEVEL_COUNT - 1 : level);
}

} // namespace

void IBombPlanetDefinition::Load(Archive& archive)
{
    archive.ReadBool(L"canBomb", canBomb);
    // For a non-bomber the block ends here and the remaining fields keep the values they had. Save
    // stops at the same point, so the two must change together.
    if (!canBomb)
    {
        return;
    }
    // Must be read before the two level values, which use it to choose between one number and one
    // per level.
    archive.ReadBool(L"hasBombingLevels", hasBombingLevels);
    IFrigateDefinition::ReadLevelValue(archive, L"baseDamage", hasBombingLevels, baseDamage);
    IFrigateDefinition::ReadLevelValue(archive, L"basePopulationKilled", hasBombingLevels, basePopulationKilled);
    archive.ReadFloat(L"bombingFreqTime", bombingFreqTime);
    archive.ReadFloat(L"baseRange", baseRange);
    archive.ReadFloat(L"bombTransitTime", bombTransitTime);
    archive.ReadInt(L"bombEffectCount", bombEffectCount);
    archive.ReadFloat(L"bombEffectAngleVariance", bombEffectAngleVariance);
    archive.ReadBlock(L"bombEffectsDef", bombEffectsDef);
}

void IBombPlanetDefinition::Save(Archive& archive) const
{
    archive.WriteBool(L"canBomb", canBomb);
    if (!canBomb)
    {
        return;
    }
    archive.WriteBool(L"hasBombingLevels", hasBombingLevels);
    IFrigateDefinition::WriteLevelValue(archive, L"baseDamage", hasBombingLevels, baseDamage);
    IFrigateDefinition::WriteLevelValue(archive, L"basePopulationKilled", hasBombingLevels, basePopulationKilled);
    archive.WriteFloat(L"bombingFreqTime", bombingFreqTime);
    archive.WriteFloat(L"baseRange", baseRange);
    archive.WriteFloat(L"bombTransitTime", bombTransitTime);
    archive.WriteInt(L"bombEffectCount", bombEffectCount);
    archive.WriteFloat(L"bombEffectAngleVariance", bombEffectAngleVariance);
    archive.WriteBlock(L"bombEffectsDef", bombEffectsDef);
}

IBombPlanet::IBombPlanet(Entity* pOwner, const IBombPlanetDefinition* pDefinition)
    : EntityInterface(pOwner), m_pDefinition(pDefinition)
{
}

IBombPlanet::~IBombPlanet()
{
    // Gives back this bomber's reference; otherwise the shared count would never fall to zero.
    ReleaseBombPoints();
}

bool IBombPlanet::CanEntityBomb(const Entity* pEntity)
{
    // A null entity, one without a bombing part and one without a definition all count as unable
    // to bomb.
    const IBombPlanet* pBomber = pEntity != nullptr ? pEntity->GetIBombPlanetPtr() : nullptr;
    return pBomber != nullptr && pBomber->m_pDefinition != nullptr && pBomber->m_pDefinition->canBomb;
}

bool IBombPlanet::IsValidTarget(const Entity* pBomber, const Entity* pPlanet, bool judgeByLiveOwner, bool isRangeTested)
{
    // CanEntityBomb also rejects a null bomber and guarantees its bombing part, and the code below
    // uses both without testing again.
    if (pPlanet == nullptr || !CanEntityBomb(pBomber) || pPlanet->GetIPlanetPtr() == nullptr)
    {
        return false;
    }
    // A bomber with a move part needs the planet to be a valid move target. One without can only
    // bomb the body it already orbits.
    if (pBomber->GetIMovePtr() != nullptr)
    {
        if (!CombatMoves::IsValidMoveTarget(pBomber, pPlanet))
        {
            return false;
        }
    }
    else if (IChild::GetEntityOrbitBody(pBomber) != pPlanet)
    {
        return false;
    }
    const IPlayer* pPlayer = CombatRules::GetOwnerPlayer(pBomber);
    if (pPlayer == nullptr)
    {
        return false;
    }
    // The planet's live owner is consulted only when the flag is set and the planet is undetected.
    // If the flag is clear or the planet is detected, hostility follows the owner index looked up
    // for this player.
    if (judgeByLiveOwner && !pPlayer->IsEntityDetected(*pPlanet))
    {
        if (!pPlayer->IsEnemy(pPlanet))
        {
            return false;
        }
    }
    else if (!pPlayer->IsEnemyPlayerIndex(IPlayerOwned::GetEntityPlayerOwnerIndex(pPlanet, pPlayer->GetIndex())))
    {
        return false;
    }
    // Range is judged through the attacker part, so a bomber lacking one fails this test at any
    // distance.
    if (isRangeTested)
    {
        const IAttacker* pAttacker = pBomber->GetIAttackerPtr();
        const float range = pBomber->GetIBombPlanetPtr()->GetBombingRange();
        if (pAttacker == nullptr || !pAttacker->IsInAttackRange(pPlanet, range))
        {
            return false;
        }
    }
    return true;
}

void IBombPlanet::SetBombingTarget(Entity* pPlanet)
{
    // Null is the way to clear the target and skips the check. Range is left out of the check, so
    // a target may be set while the bomber is still too far away.
    if (pPlanet != nullptr)
    {
        ASSERT_TEXT(IsValidTarget(pPlanet, true, false), L"IsValidTarget(thisEntity, planet, true, false)");
    }
    m_pTarget = pPlanet;
}

float IBombPlanet::GetBombingRange() const
{
    if (m_pDefinition == nullptr)
    {
        return 0.0f;
    }
    // Without an owning player there is no research to apply, and the base range stands unchanged.
    const IPlayer* pPlayer = CombatRules::GetOwnerPlayer(GetOwner());
    if (pPlayer == nullptr)
    {
        return m_pDefinition->baseRange;
    }
    // Used as a factor, not as an addition: a base range of 1000 with 1.2 gives 1200, and 1.0
    // changes nothing.
    const float bonusFromResearch =
        pPlayer->GetResearchFloatModifierMultiplier(ResearchFloatModifierType::BombingRangeAdjustment);
    ASSERT_TEXT(bonusFromResearch >= 0.0f, L"bonusFromResearch >= 0.f");
    return m_pDefinition->baseRange * bonusFromResearch;
}

float IBombPlanet::GetBombingDamage() const
{
    if (m_pDefinition == nullptr)
    {
        return 0.0f;
    }
    // The level comes from a virtual hook, so it is clamped before indexing. A table value of 50
    // with a research factor of 1.1 gives 55.
    return m_pDefinition->baseDamage.values[ClampLevel(GetBombingLevel())] *
           CombatRules::GetResearchMultiplier(GetOwner(),
                                              ResearchFloatModifierType::BombingDamageAsDamageDealerAdjustment);
}

float IBombPlanet::GetPopulationKilled() const
{
    if (m_pDefinition == nullptr)
    {
        return 0.0f;
    }
    // Same scheme as the damage, but with a research modifier of its own, so the two can grow
    // apart.
    return m_pDefinition->basePopulationKilled.values[ClampLevel(GetBombingLevel())] *
           CombatRules::GetResearchMultiplier(
               GetOwner(), ResearchFloatModifierType::BombingPopulationKilledAsDamageDealerAdjustment);
}

float IBombPlanet::GetBombingProgress() const
{
    const float period = m_pDefinition != nullptr ? m_pDefinition->bombingFreqTime : 0.0f;
    ASSERT_TEXT(period > 0.0f, L"def->bombingFreqTime > 0");
    // Written as a negation so that a NaN period is caught along with zero and negative ones.
    // Returning 0 means BombingStep never finds the period complete.
    if (!(period > 0.0f))
    {
        return 0.0f;
    }
    // Buffs scale the period: 10 seconds with a multiplier of 0.8 makes 8, so 6 seconds after the
    // last bomb the progress is 0.75. Past the period it is capped at 1.
    const float progress = (CombatRules::GetNow() - m_LastTimeBombed) /
                           (period * CombatBuffs::GetMultiplier(GetOwner(), CombatBuffs::Float::PlanetBombingCooldown));
    return progress < 1.0f ? progress : 1.0f;
}

bool IBombPlanet::IsBombing() const
{
    // True only while a target is set and the period is still running; once the next bomb is due
    // this turns false until it drops.
    return m_pTarget != nullptr && GetBombingProgress() < 1.0f;
}

void IBombPlanet::BombingStep()
{
    ASSERT_TEXT(IsValidTarget(m_pTarget, false, false), L"IsValidTarget(target, false, false)");
    ASSERT_TEXT(m_pDefinition != nullptr && m_pDefinition->canBomb, L"def->canBomb");
    // Callers may step as often as they like, since nothing happens until the progress reaches
    // exactly 1, the value GetBombingProgress caps at.
    if (m_pTarget == nullptr || m_pDefinition == nullptr || GetBombingProgress() < 1.0f)
    {
        return;
    }
    Entity* pOwner = GetOwner();
    // Stamping the time sends the progress back to 0, so the following steps return early until
    // another period has passed.
    m_LastTimeBombed = CombatRules::GetNow();
    // The period restarts all the same when the weapons are disabled.
    if (CombatBuffs::AreWeaponsDisabled(pOwner))
    {
        return;
    }
    if (IPlanet* pPlanet = m_pTarget->GetIPlanetPtr())
    {
        // Damage and population loss are worked out at the drop, with the level and research of
        // this moment, and are handed over before the volley is launched.
        pPlanet->OnBombed(pOwner, GetBombingDamage(), GetPopulationKilled());
    }
    // Placeholder: the tutorial is signalled with the owner's player index here, with the tutorials.
    CombatBuffs::OnWeaponFired(pOwner, WeaponClassType::PLANETBOMBARDMENT, m_pTarget, m_pDefinition->bombTransitTime);
    LaunchBombEffects();
}

void IBombPlanet::LaunchBombEffects()
{
    if (m_pDefinition->bombEffectCount <= 0 || m_pTarget == nullptr)
    {
        return;
    }
    ASSERT_TEXT(m_pDefinition->bombTransitTime > 0.0f, L"def->bombTransitTime > 0.f");
    // SetUpBombPoints expects no record to be held yet, so it is called only while there is none;
    // later volleys reuse the record.
    if (m_pMeshDefData == nullptr && GetBombPointsMesh() != nullptr)
    {
        SetUpBombPoints(GetBombPointsMesh());
    }
    IPlanet* pPlanet = m_pTarget->GetIPlanetPtr();
    const ISpatial* pOwnerSpatial = GetOwner()->GetISpatialPtr();
    if (pPlanet == nullptr || pOwnerSpatial == nullptr)
    {
        return;
    }
    const Vector3 towardsBomber =
        GalaxyPosition::Difference(pPlanet->GetPlanetBasis().position, pOwnerSpatial->GetSpatialPosition())
            .GetNormalized();
    // The definition keeps degrees, while the angle passed on is in radians.
    const float variance = m_pDefinition->bombEffectAngleVariance * (MathConst::Pi() / 180.0f);
    // Spreads the volley over the first half of the unbuffed period: 8 seconds and 4 effects give
    // a spacing of 1, with starts at 0, 1, 2 and 3. The early return above rules out division by
    // zero.
    const float spacing = m_pDefinition->bombingFreqTime * 0.5f / static_cast<float>(m_pDefinition->bombEffectCount);
    // Only a game that draws shows the volley; the presentation stream picks the first bomb point
    // and the others follow in turn.
    WeaponEffectPresenter* const pPresenter = WeaponEffectPresentation::GetPresenter();
    const Mesh* const pMesh = GetBombPointsMesh();
    const int pointCount = m_pMeshDefData != nullptr ? m_pMeshDefData->bombEffectPointIndices.Size() : 0;
    WeaponFireInfo fire;
    fire.pEffectsDef = &m_pDefinition->bombEffectsDef;
    fire.pSource = GetOwner();
    fire.pTarget = m_pTarget;
    fire.travelTime = m_pDefinition->bombTransitTime;
    fire.playMuzzleSounds = true;
    // Gathers all that the drawing part of the loop relies on: a presenter, a mesh and at least
    // one point, which also keeps the modulo below from dividing by zero.
    const bool isShown =
        pPresenter != nullptr && pMesh != nullptr && pointCount > 0 && pPresenter->IsBurstVisible(fire);
    // Taking this number from the simulation's stream would put machines that show the volley out
    // of step with those that do not.
    int point = isShown ? g_Core.GetNonDeterministicRandomStream().GetIndex(pointCount) : 0;
    for (int i = 0; i < m_pDefinition->bombEffectCount; ++i)
    {
        // The impact points come from the simulation's stream, so they are drawn on every machine,
        // with a window or without.
        const GalaxyPositionOffset impact = pPlanet->GetSurfaceImpactOffset(towardsBomber, variance, false);
        if (!isShown)
        {
            continue;
        }
        const Mesh::Point& meshPoint = pMesh->GetMeshPoint(m_pMeshDefData->bombEffectPointIndices[point]);
        // Goes round the points in turn: with 3 points and a start at 2, the order is 2, 0, 1, 2.
        point = (point + 1) % pointCount;
        fire.muzzleOffset = GalaxyPositionOffset(GALAXY_SPACE_RELATIVE, meshPoint.m_Position);
        fire.muzzleOrientation = GalaxyOrientation(GALAXY_SPACE_RELATIVE, meshPoint.m_Orientation);
        fire.startTime = static_cast<float>(i) * spacing;
        WeaponHitPlacement placement(GetOwner(), m_pTarget, 1, true, pOwnerSpatial->GetSpatialPosition());
        // The effect lands on the point drawn from the simulation's stream above.
        placement.hitOffset = impact;
        WeaponEffects::ShotInfo shot;
        shot.time = fire.startTime;
        shot.showsHullHit = true;
        shot.playsMuzzleSound = true;
        pPresenter->SpawnShot(fire, shot, placement);
    }
}

void IBombPlanet::ForgetPlanet(const Entity* pPlanet)
{
    // The target is a plain pointer, so this has to be called before the planet is destroyed. The
    // time of the last bomb is kept, and a new target does not shorten the cooldown.
    if (m_pTarget == pPlanet)
    {
        m_pTarget = nullptr;
    }
}

void IBombPlanet::SetUpBombPoints(const Mesh* pMesh)
{
    const Entity* pOwner = GetOwner();
    if (pMesh == nullptr)
    {
        Report::ErrorBox(L"No mesh found to setup bomb effect points: %s", pOwner->GetDebugName().GetText());
        return;
    }
    ASSERT_TEXT(m_pMeshDefData == nullptr, L"iBombPlanetMeshDefData == NULL");
    CombatMesh::EnsureLoaded(pMesh);
    // Tested again after the load, so that a bomber already holding a record does not count itself
    // twice. Each bomber owns at most one reference.
    if (m_pMeshDefData != nullptr)
    {
        return;
    }
    // The first use of a mesh name creates an empty record with a count of 0, which triggers the
    // scan below.
    IBombPlanetMeshDefData& data = GetBombPointRegistry()[pMesh->GetData().fileName.GetText()];
    // Only the first holder scans the mesh; the others share the indices it found.
    if (data.setupReferenceCount == 0)
    {
        data.bombEffectPointIndices.Clear();
        for (int i = 0; i < pMesh->GetNumMeshPoints(); ++i)
        {
            if (!String::IsEqual(pMesh->GetMeshPoint(i).m_DataString.GetText(), BOMB_POINT_NAME))
            {
                continue;
            }
            // Points past the limit are reported and left out. The loop carries on, so each extra
            // point brings its own report.
            if (data.bombEffectPointIndices.Size() >= IBombPlanetMeshDefData::MAX_BOMB_POINTS)
            {
                Report::ErrorBox(L"Too many bomb effect points on mesh: %s", pMesh->GetData().fileName.GetText());
                continue;
            }
            data.bombEffectPointIndices.PushBack(i);
        }
    }
    // Counted even when no points were found, so that each set-up is matched by one release.
    ++data.setupReferenceCount;
    m_pMeshDefData = &data;
    const bool canBomb = CanEntityBomb(pOwner);
    // A mismatch between definition and mesh is only logged, and the record stays held. A bomber
    // without points still bombs, but its volley is not shown.
    if (canBomb && data.bombEffectPointIndices.Size() == 0)
    {
        LOG(L"Error - No bomb effect points found on bomber: %s\n", pOwner->GetDebugName().GetText());
    }
    else if (!canBomb && data.bombEffectPointIndices.Size() > 0)
    {
        LOG(L"Error - Bomb effect points found on non-bomber: %s\n", pOwner->GetDebugName().GetText());
    }
}

void IBombPlanet::ReleaseBombPoints()
{
    // Without a held record there is nothing to give back, so a second call in a row does nothing.
    if (m_pMeshDefData == nullptr)
    {
        return;
    }
    --m_pMeshDefData->setupReferenceCount;
    ASSERT_TEXT(m_pMeshDefData->setupReferenceCount >= 0, L"iBombPlanetMeshDefData->setupReferenceCount >= 0");
    // The last holder empties the indices but leaves the record in the registry. With the count at
    // 0, the next set-up scans the mesh afresh.
    if (m_pMeshDefData->setupReferenceCount <= 0)
    {
        m_pMeshDefData->setupReferenceCount = 0;
        m_pMeshDefData->bombEffectPointIndices.Clear();
    }
    m_pMeshDefData = nullptr;
}

void IBombPlanet::Load(Archive& archive)
{
    // Same fields in the same order as Save. The bomb points are not archived, as they can be
    // found again from the mesh.
    ArchivableEntityPtr(&m_pTarget).Read(L"target", archive);
    archive.ReadFloat(L"lastTimeBombed", m_LastTimeBombed);
}

void IBombPlanet::Save(Archive& archive) const
{
    ArchivableEntityPtr(&m_pTarget).Write(L"target", archive);
    archive.WriteFloat(L"lastTimeBombed", m_LastTimeBombed);
}

CheckSum IBombPlanet::GetCheckSum() const
{
    // Covers the same two values that are saved, so a difference in target or bomb time between
    // machines shows up in the sum.
    return CheckSum::FromEntity(m_pTarget) + CheckSum::FromFloat(m_LastTimeBombed);
}

} // namespace Yarv

/*
 * Turns a weapon's static numbers into live ones and fires its banks. SetUp binds a definition and
 * an owner, which the figures all rely on. Damage, cooldown and range are then worked out on
 * demand from the definition, the owner's multipliers, the player's research and the owner's
 * buffs, and no scaled figure is stored in the weapon. FireAtTargets takes one target list per
 * bank, tests cooldown and fire constraint, and shares the bank's points among the targets.
 * FirePoints deals the damage and spawns the effects for each share. The last fire time of each
 * bank is the state that carries over from one update to the next.
 */
#include "Kt/Entity/Interfaces/IWeapon.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveArray.h"
#include "Engine/Archive/ArchiveEnum.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/RandomStream.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/IWeaponOwner.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Entity/Support/CombatLinks.h"
#include "Kt/Entity/Support/CombatRules.h"
#include "Kt/Galaxy/GalaxyBasis.h"

namespace Yarv
{

namespace
{

// Edge to edge, never below 0.
float GetFiringDistance(const Entity* pFrom, const Entity* pTo)
{
    const float distance = ISpatial::GetDistance(pFrom, pTo, true);
    return distance > 0.0f ? distance : 0.0f;
}

// Gives a unit vector, or the zero vector when either entity has no spatial part. Both pointers
// are dereferenced at once, so neither may be null.
Vector3 GetDirectionTo(const Entity* pFrom, const Entity* pTo)
{
    const ISpatial* pFromSpatial = pFrom->GetISpatialPtr();
    const ISpatial* pToSpatial = pTo->GetISpatialPtr();
    if (pFromSpatial == nullptr || pToSpatial == nullptr)
    {
        return Vector3(0.0f, 0.0f, 0.0f);
    }
    return GalaxyPosition::Difference(pFromSpatial->GetSpatialPosition(), pToSpatial->GetSpatialPosition())
        .GetNormalized();
}

const Matrix33& GetOrientation(const Entity* pEntity)
{
    // Static because the function returns a reference: a plain local matrix would be gone before
    // the caller could read it.
    static const Matrix33 identity;
    const ISpatial* pSpatial = pEntity != nullptr ? pEntity->GetISpatialPtr() : nullptr;
    return pSpatial != nullptr ? pSpatial->GetSpatialBasis().rotation : identity;
}

bool IsFighter(const Entity* pEntity)
{
    return pEntity != nullptr && pEntity->GetIFighterPtr() != nullptr;
}

} // namespace

// Reads the fields under the same keys and in the same order as Save writes them, so a change to
// one needs the same change in the other. m_WeaponIndex is not in the archive: the owner's
// definition assigns it in Derive once its whole weapon list is read.
void IWeaponDefinition::Load(Archive& archive)
{
    ArchiveEnum::Read(archive, L"WeaponType", m_WeaponType, WeaponType::Count, &WeaponType::ToString);
    archive.ReadBlock(L"damageEnums", m_DamageEnums);
    for (int bank = 0; bank < WeaponBank::Count; ++bank)
    {
        wchar_t key[64];
        WeaponBank::MakeKey(key, L"DamagePerBank:", static_cast<WeaponBank::Enum>(bank));
        archive.ReadFloat(key, m_DamagePerBank[bank]);
    }
    archive.ReadFloat(L"Range", m_Range);
    archive.ReadFloat(L"PreBuffCooldownTime", m_PreBuffCooldownTime);
    archive.ReadBool(L"CanFireAtFighter", m_CanFireAtFighter);
    archive.ReadBool(L"SynchronizedTargeting", m_SynchronizedTargeting);
    archive.ReadFloat(L"PointStaggerDelay", m_PointStaggerDelay);
    archive.ReadFloat(L"TravelSpeed", m_TravelSpeed);
    archive.ReadFloat(L"Duration", m_Duration);
    ArchiveEnum::Read(archive, L"fireConstraintType", m_FireConstraintType, FireConstraintType::Count,
                      &FireConstraintType::ToString);
    // The constraint type has to be read first, because it decides which extra field follows. Save
    // makes the same choice, so a weapon that can always fire has neither field in its data.
    if (m_FireConstraintType == FireConstraintType::Research)
    {
        archive.ReadBlock(L"researchPrerequisites", m_ResearchPrerequisites);
    }
    else if (m_FireConstraintType == FireConstraintType::StarBaseUpgradeLevel)
    {
        archive.ReadInt(L"requiredStarBaseWeaponLevel", m_RequiredStarBaseWeaponLevel);
    }
    archive.ReadBlock(L"WeaponEffects", m_weaponEffectsDef);

    ASSERT_TEXT(m_PointStaggerDelay >= 0.0f, L"m_PointStaggerDelay >= 0.f");
    ASSERT_TEXT(m_weaponEffectsDef.weaponType == m_WeaponType, L"m_weaponEffectsDef.weaponType == m_WeaponType");
    // A beam has a duration and no travel speed; other types have a speed above 0 and no duration.
    // GetTravelTime and GetBeamDuration rest on this split. The effects block carries its own
    // weapon type, which must agree with the one read above.
    if (m_WeaponType == WeaponType::Beam)
    {
        ASSERT_TEXT(m_TravelSpeed <= 0.0f, L"m_TravelSpeed <= 0.f");
        ASSERT_TEXT(m_Duration >= 0.0f, L"m_Duration >= 0.f");
    }
    else
    {
        ASSERT_TEXT(m_TravelSpeed > 0.0f, L"m_TravelSpeed > 0.f");
        ASSERT_TEXT(m_Duration <= 0.0f, L"m_Duration <= 0.f");
    }
}

void IWeaponDefinition::Save(Archive& archive) const
{
    ArchiveEnum::Write(archive, L"WeaponType", m_WeaponType, &WeaponType::ToString);
    archive.WriteBlock(L"damageEnums", m_DamageEnums);
    for (int bank = 0; bank < WeaponBank::Count; ++bank)
    {
        wchar_t key[64];
        WeaponBank::MakeKey(key, L"DamagePerBank:", static_cast<WeaponBank::Enum>(bank));
        archive.WriteFloat(key, m_DamagePerBank[bank]);
    }
    archive.WriteFloat(L"Range", m_Range);
    archive.WriteFloat(L"PreBuffCooldownTime", m_PreBuffCooldownTime);
    archive.WriteBool(L"CanFireAtFighter", m_CanFireAtFighter);
    archive.WriteBool(L"SynchronizedTargeting", m_SynchronizedTargeting);
    archive.WriteFloat(L"PointStaggerDelay", m_PointStaggerDelay);
    archive.WriteFloat(L"TravelSpeed", m_TravelSpeed);
    archive.WriteFloat(L"Duration", m_Duration);
    ArchiveEnum::Write(archive, L"fireConstraintType", m_FireConstraintType, &FireConstraintType::ToString);
    // Mirrors the branch in Load: writing a field for the wrong constraint type would put a key in
    // the data that Load does not ask for at this place.
    if (m_FireConstraintType == FireConstraintType::Research)
    {
        archive.WriteBlock(L"researchPrerequisites", m_ResearchPrerequisites);
    }
    else if (m_FireConstraintType == FireConstraintType::StarBaseUpgradeLevel)
    {
        archive.WriteInt(L"requiredStarBaseWeaponLevel", m_RequiredStarBaseWeaponLevel);
    }
    archive.WriteBlock(L"WeaponEffects", m_weaponEffectsDef);
}

// Meant for a weapon that is not bound yet, as both asserts demand; a later change of definition
// goes through SetDefinition, which leaves the fire times alone.
void IWeapon::SetUp(const IWeaponDefinition& definition, Entity* pOwner)
{
    ASSERT_TEXT(m_pDefinition == nullptr, L"m_def == NULL");
    ASSERT_TEXT(m_pWeaponOwner == nullptr, L"m_pOwner == NULL");
    m_pDefinition = &definition;
    m_pWeaponOwner = pOwner;
    m_RandomTimeOffset = 0.0f;
    // GetCooldownTime reads the definition and the owner, so both must be assigned before this
    // line. With a clock of 100 and a cooldown of 10, each bank starts with a last fire time of
    // 90.
    const float start = CombatRules::GetNow() - GetCooldownTime();
    for (int bank = 0; bank < WeaponBank::Count; ++bank)
    {
        m_LastFireTime[bank] = start;
    }
}

// Collects in one pass what depends on the owner and not on the weapon. A null owner is accepted:
// its facts keep neutral multipliers of 1, no culture damage and no galaxy. The result is a
// snapshot, so it has to be thrown away when buffs, research or culture may have changed.
IWeapon::OwnerFacts IWeapon::GetOwnerFacts(const Entity* pWeaponOwner)
{
    OwnerFacts facts;
    const IWeaponOwner* pOwner = pWeaponOwner != nullptr ? pWeaponOwner->GetIWeaponOwnerPtr() : nullptr;
    facts.damageMultiplier = pOwner != nullptr ? pOwner->GetDamageMultiplier() : 1.0f;
    facts.cooldownMultiplier = pOwner != nullptr ? pOwner->GetCooldownMultiplier() : 1.0f;
    facts.pPlayer = CombatRules::GetOwnerPlayer(pWeaponOwner);
    if (facts.pPlayer != nullptr)
    {
        const float research =
            facts.pPlayer->GetResearchFloatModifier(ResearchFloatModifierType::CultureWeaponDamageAdjustment);
        // The culture level is looked up only for a player with the research, and both must be
        // above 0. Otherwise hasCultureDamage stays false and GetBankDamage skips the factor.
        if (research > 0.0f)
        {
            const float level = CombatRules::GetCultureLevel(pWeaponOwner, facts.pPlayer->GetIndex());
            if (level > 0.0f)
            {
                facts.hasCultureDamage = true;
                facts.cultureDamageMultiplier = ModifierToMultiplier(level * research);
            }
        }
    }
    facts.hasGalaxy = pWeaponOwner != nullptr && pWeaponOwner->GetGalaxy() != nullptr;
    // The cooldown buffs are asked for only when the owner is in a galaxy. Elsewhere the three
    // multipliers keep 1, and GetCooldownTime does not use them.
    if (facts.hasGalaxy)
    {
        const CombatBuffs::WeaponCooldownMultipliers buffs = CombatBuffs::GetWeaponCooldownMultipliers(pWeaponOwner);
        facts.energyCooldownMultiplier = buffs.energy;
        facts.physicalCooldownMultiplier = buffs.physical;
        facts.cooldownBuffMultiplier = buffs.general;
    }
    return facts;
}

float IWeapon::GetBankDamage(WeaponBank::Enum bank) const
{
    return GetBankDamage(bank, GetOwnerFacts(m_pWeaponOwner));
}

// Scales the bank's base damage by the owner multiplier and, where it applies, by culture: a base
// of 40 with multipliers 1.5 and 1.1 gives 66. The research adjustment for the weapon class is not
// part of this figure; GetDamagePerSecond multiplies it in separately.
float IWeapon::GetBankDamage(WeaponBank::Enum bank, const OwnerFacts& facts) const
{
    float damage = m_pDefinition->m_DamagePerBank[bank] * facts.damageMultiplier;
    if (facts.hasCultureDamage)
    {
        damage *= facts.cultureDamageMultiplier;
    }
    return damage;
}

float IWeapon::GetTotalDamage() const
{
    return GetTotalDamage(GetOwnerFacts(m_pWeaponOwner));
}

// Adds up the banks as if they all had a target, so it is an upper figure for one volley and not
// what a single target takes.
float IWeapon::GetTotalDamage(const OwnerFacts& facts) const
{
    float total = 0.0f;
    for (int bank = 0; bank < WeaponBank::Count; ++bank)
    {
        total += GetBankDamage(static_cast<WeaponBank::Enum>(bank), facts);
    }
    return total;
}

float IWeapon::GetCooldownTime() const
{
    return GetCooldownTime(GetOwnerFacts(m_pWeaponOwner));
}

// Starts from the definition's seconds and applies research, then buffs, then the owner's own
// multiplier. Outside a galaxy the research and buff steps are left out together, and only the
// owner's multiplier scales the base value.
float IWeapon::GetCooldownTime(const OwnerFacts& facts) const
{
    float cooldown = m_pDefinition->m_PreBuffCooldownTime;
    if (facts.hasGalaxy)
    {
        const WeaponClassType::Enum weaponClass = m_pDefinition->m_DamageEnums.m_WeaponClassType;
        if (facts.pPlayer != nullptr)
        {
            // A rate of fire bonus shortens the wait, so it divides where the buffs multiply. With
            // a rate multiplier of 1.25, a 10 second cooldown becomes 8; an energy multiplier of
            // 0.5 then makes it 4.
            cooldown /= ModifierToMultiplier(
                facts.pPlayer->GetWeaponAdjustment(weaponClass, ResearchFloatModifierType::WeaponRateOfFireAdjustment));
        }
        // Whatever is not energy damage takes the physical multiplier, so there is no third case.
        // The general buff multiplier on the line after applies to both.
        const bool isEnergy = m_pDefinition->m_DamageEnums.m_DamageType == DamageType::ENERGY;
        cooldown *= isEnergy ? facts.energyCooldownMultiplier : facts.physicalCooldownMultiplier;
        cooldown *= facts.cooldownBuffMultiplier;
    }
    return cooldown * facts.cooldownMultiplier;
}

// Range is not part of OwnerFacts: research and buffs are asked afresh at each call. FireAtTargets
// calls this for each allowed target, so a range changed by one shot already counts for the next
// target.
float IWeapon::GetRange() const
{
    const WeaponClassType::Enum weaponClass = m_pDefinition->m_DamageEnums.m_WeaponClassType;
    return m_pDefinition->m_Range *
           ModifierToMultiplier(CombatRules::GetWeaponResearchTotal(m_pWeaponOwner, weaponClass,
                                                                    ResearchFloatModifierType::WeaponRangeAdjustment)) *
           CombatBuffs::GetMultiplier(m_pWeaponOwner, CombatBuffs::Float::WeaponRange);
}

float IWeapon::GetDamagePerSecond() const
{
    return GetDamagePerSecond(GetOwnerFacts(m_pWeaponOwner));
}

// An estimate with all banks firing: 30 and 10 damage in two banks with a cooldown of 8 give 5. It
// uses the plain cooldown, without the random spread that FireAtTargets applies.
float IWeapon::GetDamagePerSecond(const OwnerFacts& facts) const
{
    float damage = GetTotalDamage(facts);
    if (facts.pPlayer != nullptr)
    {
        damage *= ModifierToMultiplier(facts.pPlayer->GetWeaponAdjustment(
            m_pDefinition->m_DamageEnums.m_WeaponClassType, ResearchFloatModifierType::WeaponDamageAdjustment));
    }
    const float cooldown = GetCooldownTime(facts);
    // A cooldown of 0 or less reports 0 damage per second instead of dividing by it.
    return cooldown > 0.0f ? damage / cooldown : 0.0f;
}

float IWeapon::GetTravelTime(float distance) const
{
    // The negated comparison also catches a speed of 0 or NaN, so the division below has a
    // positive divisor. A distance of 500 at speed 250 takes 2 seconds.
    if (m_pDefinition->m_WeaponType == WeaponType::Beam || !(m_pDefinition->m_TravelSpeed > 0.0f))
    {
        return 0.0f;
    }
    return distance / m_pDefinition->m_TravelSpeed;
}

float IWeapon::GetBeamDuration() const
{
    return m_pDefinition->m_WeaponType == WeaponType::Beam ? m_pDefinition->m_Duration : 0.0f;
}

// Tests the definition's constraint alone; cooldown, range and targets play no part. When the
// needed owner or player is absent the answer is blocked, not free to fire.
bool IWeapon::IsFireBlocked() const
{
    switch (m_pDefinition->m_FireConstraintType)
    {
        case FireConstraintType::CanAlwaysFire:
            return false;
        case FireConstraintType::Research:
        {
            // A weapon whose owner has no player cannot meet research.
            const IPlayer* pPlayer = CombatRules::GetOwnerPlayer(m_pWeaponOwner);
            return pPlayer == nullptr ||
                   !pPlayer->ArePrerequisitesMet(m_pDefinition->m_ResearchPrerequisites, false, false);
        }
        case FireConstraintType::StarBaseUpgradeLevel:
        {
            const bool isStarBase = m_pWeaponOwner != nullptr && m_pWeaponOwner->GetIStarBasePtr() != nullptr;
            ASSERT_TEXT(isStarBase, L"GetOwner()->GetIStarBasePtr() != NULL");
            // The level is floored before the comparison, so partial progress does not count:
            // level 2.9 against a required 3 is still blocked. The owner test comes first, so the
            // level is not asked of something that is no star base.
            return !isStarBase || Math::Floor(CombatStarBases::GetWeaponUpgradeLevel(m_pWeaponOwner)) <
                                      m_pDefinition->m_RequiredStarBaseWeaponLevel;
        }
        default:
            ASSERT(false);
            return true;
    }
}

// Tests fighter permission, range and firing arcs, and stops at the first bank that has points and
// faces the target. The fire constraint is not looked at; IsFireBlocked answers that. The owner
// entity must have a weapon owner part, since its pointer is used without a test.
bool IWeapon::CanFireAtTarget(const Entity* pTarget) const
{
    if (pTarget == nullptr || m_pWeaponOwner == nullptr)
    {
        return false;
    }
    if (IsFighter(pTarget) && !m_pDefinition->m_CanFireAtFighter)
    {
        return false;
    }
    if (GetFiringDistance(m_pWeaponOwner, pTarget) > GetRange())
    {
        return false;
    }
    const IWeaponOwner* pOwner = m_pWeaponOwner->GetIWeaponOwnerPtr();
    const Vector3 direction = GetDirectionTo(m_pWeaponOwner, pTarget);
    const Matrix33& orientation = GetOrientation(m_pWeaponOwner);
    for (int bank = 0; bank < WeaponBank::Count; ++bank)
    {
        const WeaponBank::Enum bankValue = static_cast<WeaponBank::Enum>(bank);
        if (pOwner->GetNumWeaponPoints(m_pDefinition->m_WeaponIndex, bankValue) > 0 &&
            WeaponBank::IsInArc(direction, WeaponBank::GetDirection(bankValue, orientation)))
        {
            return true;
        }
    }
    return false;
}

// Each entry of bankTargets must point to a list, though the list may be empty, and the lists must
// hold no null targets. The returned flag tells that the ordered target was fired at, whether or
// not the shot hit, because the result of FirePoints is not used.
bool IWeapon::FireAtTargets(const EntityList* const (&bankTargets)[WeaponBank::Count],
                            std::optional<OwnerFacts>& ownerFacts)
{
    Entity* pOwnerEntity = m_pWeaponOwner;
    IWeaponOwner* pOwner = pOwnerEntity->GetIWeaponOwnerPtr();
    const IAttacker* pAttacker = pOwnerEntity->GetIAttackerPtr();
    // Read once before any shot. Hits may make the attacker change its target, and the comparison
    // below must still be with the target held when the volley began.
    const Entity* pCurrentTarget = pAttacker != nullptr ? pAttacker->GetCurrentTarget() : nullptr;
    const bool hasUserTarget = pAttacker != nullptr && pAttacker->GetUserTarget() != nullptr;
    const float now = CombatRules::GetNow();
    RandomStream& stream = CombatRules::GetSimulationStream();
    bool hasShotCurrentTarget = false;
    // This weapon's cooldown by the owner facts at hand: the same for every bank, worked out at the
    // first bank that asks and dropped with the facts.
    std::optional<float> cooldown;
    for (int bankIndex = 0; bankIndex < WeaponBank::Count; ++bankIndex)
    {
        const WeaponBank::Enum bank = static_cast<WeaponBank::Enum>(bankIndex);
        const EntityList& targets = *bankTargets[bankIndex];
        const int targetCount = targets.Size();
        if (targetCount == 0)
        {
            continue;
        }
        const int pointCount = pOwner->GetNumWeaponPoints(m_pDefinition->m_WeaponIndex, bank);
        if (pointCount == 0)
        {
            continue;
        }
        // Drawn for every bank with targets and points, whether it fires or not.
        const float spread = stream.GetFloat(0.8f, 1.2f);
        // The spread must stay above the cooldown test. Moved below, the number of draws taken
        // from the shared simulation stream would depend on which banks are ready, and later draws
        // from it would come out differently.
        if (!ownerFacts)
        {
            ownerFacts = GetOwnerFacts(pOwnerEntity);
        }
        if (!cooldown)
        {
            cooldown = GetCooldownTime(*ownerFacts);
        }
        // The spread makes the wait vary around the cooldown: with a cooldown of 10 a bank can
        // fire after 8 seconds and has to wait 12 at the longest. It is drawn again at each call,
        // so a bank refused now may pass at the next update with hardly any time gone. This test
        // is made once per bank, so several targets can be shot in the same volley.
        if (*cooldown * spread > now - m_LastFireTime[bank])
        {
            continue;
        }
        if (IsFireBlocked())
        {
            continue;
        }
        const Vector3 bankDirection = WeaponBank::GetDirection(bank, GetOrientation(pOwnerEntity));
        // Integer division with a floor of 1. Five points on two targets give 2 each, as 0-1 and
        // 2-3, and point 4 stays idle. Two points on five targets give 1 each with indices 0 to 4,
        // which FirePoints folds back to 0, 1, 0, 1, 0.
        const int pointsPerTarget = pointCount / targetCount > 1 ? pointCount / targetCount : 1;
        int first = 0;
        int last = pointsPerTarget - 1;
        for (auto it = targets.Begin(); it != targets.End(); ++it)
        {
            Entity* pTarget = *it;
            const float distance = GetFiringDistance(pOwnerEntity, pTarget);
            const bool isAllowed = !IsFighter(pTarget) || m_pDefinition->m_CanFireAtFighter;
            if (isAllowed && distance <= GetRange() &&
                WeaponBank::IsInArc(GetDirectionTo(pOwnerEntity, pTarget), bankDirection))
            {
                // Each target fired at takes the bank's full damage spread over its points; the points
                // of a target passed over go to the next one.
                if (!ownerFacts)
                {
                    ownerFacts = GetOwnerFacts(pOwnerEntity);
                }
                // Dividing by the number of points in the share keeps the sum at the bank's
                // damage: 60 damage over points 0 to 3 is 15 per point.
                const DamageInfo damageInfo(m_pDefinition->m_DamageEnums,
                                            GetBankDamage(bank, *ownerFacts) / static_cast<float>(last - first + 1));
                FirePoints(bank, first, last, pTarget, distance, damageInfo);
                // A hit can change what the owner deals or how fast it reloads (a buff, a kill).
                ownerFacts.reset();
                cooldown.reset();
                // Set for a shot that was fired, even if no point hit, so a miss costs the
                // cooldown too. A bank whose targets were all out of range or arc keeps its old
                // time and may try again at the next call.
                m_LastFireTime[bank] = now;
                if (hasUserTarget && pTarget == pCurrentTarget)
                {
                    hasShotCurrentTarget = true;
                }
                first += pointsPerTarget;
            }
            last += pointsPerTarget;
        }
    }
    return hasShotCurrentTarget;
}

// Sends each point of the range at the target as a separate hit with its own delay, and tells the
// owner's buffs at most once per call. The bank must have at least one point, since the count is
// used as a divisor; FireAtTargets has made sure of that.
bool IWeapon::FirePoints(WeaponBank::Enum bank, int firstPoint, int lastPoint, Entity* pTarget, float distance,
                         const DamageInfo& damageInfo)
{
    ASSERT_TEXT(firstPoint <= lastPoint, L"startIndex <= endIndex");
    Entity* pOwnerEntity = m_pWeaponOwner;
    IWeaponOwner* pOwner = pOwnerEntity->GetIWeaponOwnerPtr();
    const int pointCount = pOwner->GetNumWeaponPoints(m_pDefinition->m_WeaponIndex, bank);
    int first = firstPoint;
    // The range may run past the bank's last point, so its end is clipped to keep the point lookup
    // within the list.
    int last = pointCount - 1 < lastPoint ? pointCount - 1 : lastPoint;
    if (firstPoint == lastPoint)
    {
        // Fewer points than targets: the points are used again in turn, one per target.
        first = firstPoint % pointCount;
        last = first;
    }
    // A target that cannot take damage ends the call before anything is recorded or shown.
    IDamage* pTargetDamage = pTarget->GetIDamagePtr();
    if (pTargetDamage == nullptr)
    {
        return false;
    }
    const float stagger = m_pDefinition->m_PointStaggerDelay;
    bool hasHit = false;
    float firstHitDelay = 0.0f;
    for (int point = first; point <= last; ++point)
    {
        // The delay follows the point's index in the bank, not its place in this share, so a
        // second target's points go on where the first target's stopped. With a stagger of 0.1 and
        // no offset, point 3 leaves at 0.3; with 2 seconds of flight its damage is due at 2.3.
        const float delay = m_RandomTimeOffset + static_cast<float>(point) * stagger;
        const float timeToDamage = delay + GetTravelTime(distance);
        bool reachesHull = false;
        bool shieldsAbsorb = false;
        pTargetDamage->TakeDamage(&reachesHull, &shieldsAbsorb, pOwnerEntity, damageInfo, timeToDamage,
                                  GetBeamDuration(), false, true, true);
        // Neither the hull nor the shields took the hit: the point counts as a miss, with no
        // record and no effect, and the next point is tried.
        if (!reachesHull && !shieldsAbsorb)
        {
            continue;
        }
        if (!hasHit)
        {
            // Points are walked in rising order, so with a stagger of 0 or more this is the
            // earliest impact of the volley. It is the delay handed to the buffs after the loop.
            hasHit = true;
            firstHitDelay = timeToDamage;
        }
        pOwner->RecordHit(damageInfo.m_damageAmount);
        bool showsMuzzle = point == 0 || stagger > SHOW_MUZZLE_STAGGER;
        if (!showsMuzzle && stagger > 0.0f)
        {
            showsMuzzle = Math::Floor(stagger * static_cast<float>(point) / SHOW_MUZZLE_STAGGER) <=
                          Math::Floor(stagger * static_cast<float>(point - 1) / SHOW_MUZZLE_STAGGER);
        }
        WeaponFireInfo fireInfo;
        fireInfo.pEffectsDef = &m_pDefinition->m_weaponEffectsDef;
        fireInfo.pSource = pOwnerEntity;
        fireInfo.pTarget = pTarget;
        fireInfo.allowCriticalHitEffect = reachesHull;
        fireInfo.hitsShields = shieldsAbsorb;
        fireInfo.muzzleOffset = GalaxyPositionOffset(
            GALAXY_SPACE_RELATIVE, pOwner->GetWeaponPointPosition(m_pDefinition->m_WeaponIndex, point, bank));
        // The effect gets the start delay and the travel time apart, and their sum is the time to
        // damage given to TakeDamage. Changing one side alone would make the visible impact and
        // the damage fall at different moments.
        fireInfo.startTime = delay;
        fireInfo.travelTime = GetTravelTime(distance);
        fireInfo.beamDuration = GetBeamDuration();
        fireInfo.playMuzzleSounds = showsMuzzle;
        WeaponEffects::SpawnBurst(fireInfo);
    }
    if (hasHit && pOwnerEntity->GetIBuffContainerPtr() != nullptr)
    {
        CombatBuffs::OnWeaponFired(pOwnerEntity, m_pDefinition->m_DamageEnums.m_WeaponClassType, pTarget,
                                   firstHitDelay);
    }
    return hasHit;
}

// Restores the owner link, the fire times and the offset. The definition is not saved, so the
// weapon cannot give its figures until IWeaponOwner::OnLoaded has bound one again.
void IWeapon::Load(Archive& archive)
{
    ArchivableEntityPtr(&m_pWeaponOwner).Read(L"owner", archive);
    int bankCount = 0;
    archive.ReadInt(L"bankCount", bankCount);
    // The count indexes m_LastFireTime, so a value outside its bounds would write past the array.
    // A smaller count is accepted and leaves the remaining banks with the times they had.
    if (bankCount < 0 || bankCount > WeaponBank::Count)
    {
        LOG(L"IWeapon: a saved bank count of %d cannot be right: refused.\n", bankCount);
        archive.SetFailed();
        return;
    }
    for (int bank = 0; bank < bankCount && !archive.HasFailed(); ++bank)
    {
        // A small adapter that lets a single float be read as a block. It holds a reference, so
        // reading the block writes straight into m_LastFireTime.
        class BankInfo : public Archivable
        {
        public:
            explicit BankInfo(float& time) : m_Time(time) {}
            void Load(Archive& in) override { in.ReadFloat(L"lastFireTime", m_Time); }
            void Save(Archive&) const override {}

        private:
            float& m_Time;
        } info(m_LastFireTime[bank]);
        archive.ReadBlock(L"bank", info);
    }
    archive.ReadFloat(L"RandomTimeOffset", m_RandomTimeOffset);
}

void IWeapon::Save(Archive& archive) const
{
    ArchivableEntityPtr(&m_pWeaponOwner).Write(L"owner", archive);
    archive.WriteInt(L"bankCount", WeaponBank::Count);
    for (int bank = 0; bank < WeaponBank::Count; ++bank)
    {
        // The counterpart of the adapter in Load, with the same block and key names. It is used
        // for writing only, so it keeps a copy of the time and its Load does nothing.
        class BankInfo : public Archivable
        {
        public:
            explicit BankInfo(float time) : m_Time(time) {}
            void Load(Archive&) override {}
            void Save(Archive& out) const override { out.WriteFloat(L"lastFireTime", m_Time); }

        private:
            float m_Time;
        } info(m_LastFireTime[bank]);
        archive.WriteBlock(L"bank", info);
    }
    archive.WriteFloat(L"RandomTimeOffset", m_RandomTimeOffset);
}

// Covers the same state that Save writes. The definition is left out, so two weapons that differ
// in nothing but their definition give the same sum.
CheckSum IWeapon::GetCheckSum() const
{
    CheckSum sum = CheckSum::FromEntity(m_pWeaponOwner);
    for (int bank = 0; bank < WeaponBank::Count; ++bank)
    {
        sum += CheckSum::FromFloat(m_LastFireTime[bank]);
    }
    return sum + CheckSum::FromFloat(m_RandomTimeOffset);
}

} // namespace Yarv

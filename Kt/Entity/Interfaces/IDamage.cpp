/*
 * Carries a hit from its arrival to the death it may cause. TakeDamage rolls to hit and may split
 * the hit with a sharer, QueueDamage fixes its amount and stores it as an applier, and FastUpdate
 * pays the appliers out through PayOut and ApplyDamage, which spends shields before hull. The
 * shield bonus grows with payments and decays in FastUpdate, while SlowUpdate restores hull and
 * shields. After death OnDeadUpdate runs the explosion and FinishDeath releases the entity. Rolls
 * come from the shared simulation stream, so their number and order are part of the outcome.
 */
#include "Kt/Entity/Interfaces/IDamage.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveArray.h"
#include "Engine/Archive/ArchiveEnum.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/File.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Engine/String/String.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/IBuffContainer.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/IStats.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Entity/Support/CombatLinks.h"
#include "Kt/Entity/Support/CombatRules.h"
#include "Kt/Galaxy/DamageSystem.h"
#include "Kt/Galaxy/DebrisSystem.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Player/PlayerStats.h"
#include "Kt/Render/Effect/ExplosionEffect.h"

#include <cmath>

namespace Yarv
{

namespace
{

// The player statistics that damage adds to.
constexpr int STAT_HULL_DAMAGE_DONE = 15;
constexpr int STAT_HULL_DAMAGE_TAKEN = 16;
constexpr int STAT_SHIELD_DAMAGE_DONE = 17;
constexpr int STAT_SHIELD_DAMAGE_TAKEN = 18;

const GameplayConstantsSystem::DamageData& GetDamageData()
{
    return g_GameplayConstantsSystem.GetDamageData();
}

bool IsStarBase(const Entity& entity)
{
    return entity.GetIStarBasePtr() != nullptr;
}

// The share of hull damage that armour of so many points takes away, with the gameplay constants'
// increase per point already read.
float GetArmorReduction(float armor, float increasePerPoint)
{
    if (armor >= 0.0f)
    {
        // At 0.05 per point, 10 points give an increase of 0.5 and a reduction of 0.5 / 1.5, a
        // third. The share nears 1 but does not reach it, which keeps the divisions by 1 minus the
        // reduction possible.
        const float increase = armor * increasePerPoint;
        return increase / (increase + 1.0f);
    }
    // Negative armour gives a negative reduction, so more hull damage. At 0.05 per point, -10
    // points give 0.95 to the power 10, less 1, about -0.4, and the hull takes about 1.4 times the
    // damage.
    return Math::Pow(1.0f - increasePerPoint, -armor) - 1.0f;
}

// A buff total of the entity, as CombatBuffs::GetTotal answers it, read through its noted container
// without the call: the pending-damage test that target search asks of every candidate in weapon
// range reads two of them.
float GetOwnBuffTotal(const Entity& entity, BuffEntityModifierType::Enum type)
{
    const IBuffContainer* const pContainer = entity.GetNotedIBuffContainerPtr();
    return pContainer != nullptr ? pContainer->GetFloatModifierTotal(type) : 0.0f;
}

// A missing player counts as no research, so callers can add the result without a test.
float GetResearch(const IPlayer* pPlayer, ResearchFloatModifierType::Enum type)
{
    return pPlayer != nullptr ? pPlayer->GetResearchFloatModifier(type) : 0.0f;
}

void AddPlayerStat(const Entity* pEntity, int statIndex, float amount)
{
    // Damage without a dealer, or with an entity outside a galaxy, is left out of the statistics.
    Galaxy* pGalaxy = pEntity != nullptr ? pEntity->GetGalaxy() : nullptr;
    if (pGalaxy != nullptr)
    {
        PlayerStats::AddToEntityOwnerMiscStat(pGalaxy->GetPlayerSystem(), *pEntity, statIndex, amount);
    }
}

} // namespace

void IDamageDefinition::Read(Archive& archive)
{
    archive.ReadInt(L"numRandomDebrisLarge", numRandomDebrisLarge);
    archive.ReadInt(L"numRandomDebrisSmall", numRandomDebrisSmall);
    ArchiveArray::Read(archive, L"numSpecificDebris", L"specificDebrisMeshName", specificDebrisMeshNames);
    ArchiveEnum::Read(archive, L"armorType", armorType, ArmorType::Count, &ArmorType::ToString);
    // A missing debris mesh is logged and the definition is kept as read. The check is skipped
    // while the mesh system is not running or is a mock, as no files can be looked up then.
    for (int i = 0; i < specificDebrisMeshNames.Size(); ++i)
    {
        const wchar_t* const name = specificDebrisMeshNames[i].GetText();
        if (g_MeshSystem.IsStartedUp() && !g_MeshSystem.IsMock() && !g_MeshSystem.DoesMeshFileExist(name))
        {
            LOG(L"IDamage debris mesh does not exist: %s", name);
        }
    }
}

// The keys and their order match Read; a field added to one has to be added to the other.
void IDamageDefinition::Write(Archive& archive) const
{
    archive.WriteInt(L"numRandomDebrisLarge", numRandomDebrisLarge);
    archive.WriteInt(L"numRandomDebrisSmall", numRandomDebrisSmall);
    ArchiveArray::Write(archive, L"numSpecificDebris", L"specificDebrisMeshName", specificDebrisMeshNames);
    ArchiveEnum::Write(archive, L"armorType", armorType, &ArmorType::ToString);
}

void IDamage::DamageApplier::Load(Archive& archive)
{
    // The dealer is read as a reference into the member itself and is filled in only after the
    // whole save is read. Until then the pointer must not be used and the applier must not move.
    ArchivableEntityPtr(&m_pDamageDealer).Read(L"DamageDealer", archive);
    archive.ReadFloat(L"damageDealt", m_DamageDealt);
    archive.ReadBool(L"ignoresShields", m_IgnoresShields);
    archive.ReadBlock(L"DamageInfo", m_DamageInfo);
    archive.ReadFloat(L"timeOfDamageStart", m_TimeOfDamageStart);
    archive.ReadFloat(L"DamageDuration", m_DamageDuration);
    archive.ReadBool(L"canDamagePropagate", m_CanDamagePropagate);
}

void IDamage::DamageApplier::Save(Archive& archive) const
{
    ArchivableEntityPtr(&m_pDamageDealer).Write(L"DamageDealer", archive);
    archive.WriteFloat(L"damageDealt", m_DamageDealt);
    archive.WriteBool(L"ignoresShields", m_IgnoresShields);
    archive.WriteBlock(L"DamageInfo", m_DamageInfo);
    archive.WriteFloat(L"timeOfDamageStart", m_TimeOfDamageStart);
    archive.WriteFloat(L"DamageDuration", m_DamageDuration);
    archive.WriteBool(L"canDamagePropagate", m_CanDamagePropagate);
}

// Covers each field that Save writes, the dealer included, so that a difference in an unpaid hit
// shows before the hit lands.
CheckSum IDamage::DamageApplier::GetCheckSum() const
{
    return CheckSum::FromEntity(m_pDamageDealer) + CheckSum::FromFloat(m_DamageDealt) +
           CheckSum::FromBool(m_IgnoresShields) + CheckSum::FromFloat(m_TimeOfDamageStart) +
           CheckSum::FromFloat(m_DamageDuration) + CheckSum::FromBool(m_CanDamagePropagate) +
           m_DamageInfo.GetCheckSum();
}

// Both update clocks start at the present time. Otherwise the first update would take the whole
// game time so far as elapsed, and decay or restore far too much.
IDamage::IDamage(Entity* pOwner, const IDamageDefinition& definition)
    : EntityInterface(pOwner), m_Definition(definition), m_LastFastUpdateTime(CombatRules::GetNow()),
      m_LastSlowUpdateTime(CombatRules::GetNow())
{
}

// No entity, or one that has no damage part, counts as not dead.
bool IDamage::IsEntityDead(const Entity* pEntity)
{
    const IDamage* pDamage = pEntity != nullptr ? pEntity->GetNotedIDamagePtr() : nullptr;
    return pDamage != nullptr && pDamage->IsDead();
}

// A dealer needs a buff container; QueueDamage asserts this for each dealer that is not null.
bool IDamage::CanEntityBeDamageDealer(const Entity* pEntity)
{
    return pEntity != nullptr && pEntity->GetIBuffContainerPtr() != nullptr;
}

ArmorType::Enum IDamage::GetEntityArmorType(const Entity* pEntity)
{
    if (pEntity == nullptr)
    {
        return ArmorType::Invalid;
    }
    // Through the noted part: target choice asks the armour of every candidate in weapon range.
    if (const IDamage* pDamage = pEntity->GetNotedIDamagePtr())
    {
        return pDamage->m_Definition.armorType;
    }
    // A squad without a damage part answers with the armour type of its reference fighter, and
    // with Invalid when it has no such fighter.
    if (pEntity->GetISquadPtr() != nullptr)
    {
        const Entity* pFighter = CombatSquads::GetFighterReference(*pEntity);
        const IDamage* pFighterDamage = pFighter != nullptr ? pFighter->GetIDamagePtr() : nullptr;
        return pFighterDamage != nullptr ? pFighterDamage->m_Definition.armorType : ArmorType::Invalid;
    }
    return ArmorType::Invalid;
}

bool IDamage::WillDieFromPendingDamage(const Entity* pEntity)
{
    const IDamage* pDamage = pEntity != nullptr ? pEntity->GetNotedIDamagePtr() : nullptr;
    if (pDamage == nullptr)
    {
        return false;
    }
    // Three quarters of the pending damage must exceed the effective hit points. With 70 points
    // left, 100 pending gives 75 and counts as a kill, while 90 gives 67.5 and does not.
    const float threshold = 0.75f * pDamage->m_TotalPendingDamage;
    // Both the mitigation and the armour need the owner's player: it is found once for the two.
    const IPlayer* pPlayer = CombatRules::GetOwnerPlayer(pEntity);
    const float mitigation = pDamage->GetShieldMitigation(pPlayer);
    // With nothing pending only negative effective hit points fall below the threshold. With shield and
    // hull points not negative and an armour increase per point within [0, 1], the armour factor is
    // not negative either, so the points can only be negative through a shield mitigation above 1:
    // target search asks this of every candidate, and many have nothing pending, so the armour work
    // waits for that case. The answer is the one the full formula gives.
    const float increasePerPoint = GetDamageData().hullPointPercentageIncreasePerArmorPoint;
    if (threshold <= 0.0f && pDamage->m_CurrentShieldPoints >= 0.0f && pDamage->m_CurrentHullPoints >= 0.0f &&
        increasePerPoint >= 0.0f && increasePerPoint <= 1.0f && !(1.0f - mitigation < 0.0f))
    {
        return false;
    }
    const float armorReduction = GetArmorReduction(pDamage->GetArmorPoints(pPlayer), increasePerPoint);
    return pDamage->GetEffectiveHitPoints(armorReduction, mitigation) < threshold;
}

float IDamage::GetMaxHullPoints(const Galaxy* pGalaxy) const
{
    const float base = GetBaseMaxHullPoints();
    // Without a positive base or a galaxy the bare base is returned, with neither research nor
    // buffs added.
    if (!(base > 0.0f) || pGalaxy == nullptr)
    {
        return base;
    }
    const Entity* pOwner = GetOwner();
    float multiplier = 1.0f;
    if (const IPlayer* pPlayer = CombatRules::GetOwnerPlayer(pOwner, pGalaxy))
    {
        // The research adjustments are summed before they become one multiplier, so the star
        // base's share does not compound with the general one. The buff total is added afterwards
        // and is not scaled by research.
        float research = pPlayer->GetResearchFloatModifier(ResearchFloatModifierType::HullPointsMaxAdjustment);
        if (IsStarBase(*pOwner))
        {
            research += pPlayer->GetResearchFloatModifier(ResearchFloatModifierType::StarBaseHullPointsMaxAdjustment);
        }
        multiplier = ModifierToMultiplier(research);
    }
    return multiplier * base + CombatBuffs::GetTotal(pOwner, CombatBuffs::Float::MaxHullPoints);
}

float IDamage::GetMaxHullPoints() const
{
    return GetMaxHullPoints(GetOwner()->GetGalaxy());
}

float IDamage::GetMaxShieldPoints(const Galaxy* pGalaxy) const
{
    const float base = GetBaseMaxShieldPoints();
    // The player is looked up only when there is a base for research to scale. The buffs are added
    // either way, unlike for the hull.
    const bool hasResearch = base > 0.0f && pGalaxy != nullptr;
    return GetMaxShieldPoints(base, hasResearch ? CombatRules::GetOwnerPlayer(GetOwner(), pGalaxy) : nullptr);
}

float IDamage::GetMaxShieldPointsWithOwnerPlayer(const IPlayer* pOwnerPlayer) const
{
    // A player is found at all only in the owner's galaxy.
    return GetMaxShieldPoints(GetBaseMaxShieldPoints(), pOwnerPlayer);
}

float IDamage::GetMaxShieldPoints(float base, const IPlayer* pPlayer) const
{
    const Entity* pOwner = GetOwner();
    float value = base;
    if (value > 0.0f && pPlayer != nullptr)
    {
        float research = pPlayer->GetResearchFloatModifier(ResearchFloatModifierType::ShieldPointsMaxAdjustment);
        if (IsStarBase(*pOwner))
        {
            research += pPlayer->GetResearchFloatModifier(ResearchFloatModifierType::StarBaseShieldPointsMaxAdjustment);
        }
        value *= ModifierToMultiplier(research);
    }
    // Added in every case, so that an entity without base shields can gain shields from a buff.
    return value + CombatBuffs::GetTotal(pOwner, CombatBuffs::Float::MaxShieldPoints);
}

float IDamage::GetMaxShieldPoints() const
{
    return GetMaxShieldPoints(GetOwner()->GetGalaxy());
}

float IDamage::GetHullPointRestoreRate() const
{
    const Entity* pOwner = GetOwner();
    // The penalty is a factor on the rate: a value of 0.25 leaves a quarter of the hull repair
    // while the owner is in combat. Shield restoring has no such factor.
    const float penalty = IAttacker::IsEntityInCombat(pOwner) ? GetDamageData().inCombatHullRegenerationPenalty : 1.0f;
    return GetBaseHullPointRestoreRate() *
           CombatRules::GetResearchMultiplier(pOwner, ResearchFloatModifierType::HullPointsRegenAdjustment) *
           CombatBuffs::GetMultiplier(pOwner, CombatBuffs::Float::HullPointRestoreRate) * penalty;
}

float IDamage::GetShieldPointRestoreRate() const
{
    const Entity* pOwner = GetOwner();
    // General and star base research are summed first and applied as one multiplier, as for the
    // maximum.
    float research = CombatRules::GetResearchTotal(pOwner, ResearchFloatModifierType::ShieldPointsRegenAdjustment);
    if (IsStarBase(*pOwner))
    {
        research +=
            CombatRules::GetResearchTotal(pOwner, ResearchFloatModifierType::StarBaseShieldPointsRegenAdjustment);
    }
    return GetBaseShieldPointRestoreRate() * ModifierToMultiplier(research) *
           CombatBuffs::GetMultiplier(pOwner, CombatBuffs::Float::ShieldPointRestoreRate);
}

float IDamage::GetShieldMitigation() const
{
    return GetShieldMitigation(CombatRules::GetOwnerPlayer(GetOwner()));
}

// The shares are added, not multiplied: a bonus of 0.15, a buff of 0.05, research of 0.05 and
// culture research of 0.1 at level 0.5 make 0.3. The sum is not limited here, so it can reach 1 or
// more, which SplitByShields handles.
float IDamage::GetShieldMitigation(const IPlayer* pPlayer) const
{
    const Entity* pOwner = GetOwner();
    float mitigation = m_ShieldBonus + GetOwnBuffTotal(*pOwner, BuffEntityModifierType::ShieldMitigation);
    if (pPlayer != nullptr)
    {
        mitigation += pPlayer->GetResearchFloatModifier(ResearchFloatModifierType::ShieldMaxMitigationAdjustment);
        const float culture =
            pPlayer->GetResearchFloatModifier(ResearchFloatModifierType::CultureShieldMitigationAdjustment);
        // The culture level is looked up only when the player has research that uses it, and only
        // a positive level adds mitigation.
        if (culture > 0.0f)
        {
            const float level = CombatRules::GetCultureLevel(pOwner, pPlayer->GetIndex());
            if (level > 0.0f)
            {
                mitigation += culture * level;
            }
        }
    }
    return mitigation;
}

float IDamage::GetArmorPoints(const Galaxy* pGalaxy) const
{
    const Entity* pOwner = GetOwner();
    const IPlayer* pPlayer = nullptr;
    // An unowned entity has no research to look up and so may pass a null galaxy; for an owned one
    // the galaxy is required.
    if (IPlayerOwned::GetEntityPlayerOwnerIndex(pOwner) != -1)
    {
        ASSERT_TEXT(pGalaxy != nullptr, L"galaxy != NULL");
        pPlayer = CombatRules::GetOwnerPlayer(pOwner, pGalaxy);
    }
    return GetArmorPoints(pPlayer);
}

float IDamage::GetArmorPoints(const IPlayer* pPlayer) const
{
    const Entity* pOwner = GetOwner();
    float armor = GetBaseArmorPoints();
    // Research is added for every owned entity, even when its player is not found (it then adds zero).
    // The owner's player is found only for an owned entity, so with one the owner index need not be
    // read.
    if (pPlayer != nullptr || IPlayerOwned::GetEntityPlayerOwnerIndex(pOwner) != -1)
    {
        armor += GetResearch(pPlayer, ResearchFloatModifierType::ArmorBaseAdjustment);
        // The kind bit answers what the star base accessor does, without the call.
        if (pOwner->IsStarBaseKind())
        {
            armor += GetResearch(pPlayer, ResearchFloatModifierType::StarBaseArmorAdjustment);
        }
    }
    // Buffs count for unowned entities as well, and a negative total can take the armour below
    // zero.
    return armor + GetOwnBuffTotal(*pOwner, BuffEntityModifierType::ArmorAsDamageTarget);
}

float IDamage::GetArmorDamageReduction(const Galaxy* pGalaxy) const
{
    return GetArmorDamageReductionFromPoints(GetArmorPoints(pGalaxy));
}

float IDamage::GetArmorDamageReductionFromPoints(float armor) const
{
    return GetArmorReduction(armor, GetDamageData().hullPointPercentageIncreasePerArmorPoint);
}

float IDamage::GetArmorDamageReduction() const
{
    return GetArmorDamageReduction(GetOwner()->GetGalaxy());
}

float IDamage::GetHullPercentage() const
{
    const float maximum = GetMaxHullPoints();
    // The current points can lie above the maximum, for instance after a buff that raised it ends,
    // so the ratio is clamped. A maximum of 0 or less reads as 0 instead of being divided by.
    return maximum > 0.0f ? Math::Clamp(m_CurrentHullPoints / maximum, 0.0f, 1.0f) : 0.0f;
}

float IDamage::GetShieldPercentage() const
{
    const float maximum = GetMaxShieldPoints();
    return maximum > 0.0f ? Math::Clamp(m_CurrentShieldPoints / maximum, 0.0f, 1.0f) : 0.0f;
}

float IDamage::GetEffectiveHitPoints() const
{
    return GetEffectiveHitPoints(GetArmorDamageReduction(), GetShieldMitigation());
}

// The raw damage it would take to kill the entity, found by running the damage steps backwards.
// With 300 shield, 600 hull, an armour reduction of 0.4 and a mitigation of 0.2 it is (300 + 600 /
// 0.6) / 0.8 = 1625. Forwards, 1625 loses a fifth and leaves 1300: 300 for the shields, and 1000
// that armour cuts to 600.
float IDamage::GetEffectiveHitPoints(float armorDamageReduction, float shieldMitigation) const
{
    return (m_CurrentShieldPoints + m_CurrentHullPoints / (1.0f - armorDamageReduction)) / (1.0f - shieldMitigation);
}

float IDamage::GetMaxEffectiveHitPoints(const Galaxy* pGalaxy) const
{
    // The points are taken at their maximum, but the mitigation is the present one, so the result
    // moves with the shield bonus.
    return (GetMaxShieldPoints(pGalaxy) + GetMaxHullPoints(pGalaxy) / (1.0f - GetArmorDamageReduction(pGalaxy))) /
           (1.0f - GetShieldMitigation());
}

bool IDamage::WasDamagedRecently() const
{
    // A last damage time of 0 or less reads as never damaged, which keeps the first moments of a
    // game from counting as recent.
    return m_LastTimeDamaged > 0.0f &&
           CombatRules::GetNow() - m_LastTimeDamaged < GetDamageData().considerBeingDamagedTime;
}

// Asked when damage is paid out, not when it is queued. A hit that comes due while the owner is
// protected or outside normal space is therefore lost, not put off.
bool IDamage::CanBeDamaged() const
{
    const Entity* pOwner = GetOwner();
    return !m_IsDead && !CombatBuffs::IsProtectedFromDamage(pOwner) && CombatMoves::IsInNormalSpace(pOwner);
}

float IDamage::GetChanceToHit(const DamageInfo& damageInfo, const Entity* pDealer) const
{
    const AttackType::Enum attackType = damageInfo.m_enums.m_AttackType;
    ASSERT_TEXT(attackType != AttackType::Invalid, L"m_AttackType != AttackType::Invalid");
    const TargetType::Enum targetType = DamageInfo::GetTargetType(*GetOwner());
    float chance = 1.0f;
    // Indices outside the table leave the chance at 1 instead of reading past the arrays.
    if (attackType >= 0 && attackType < AttackType::Count && targetType >= 0 && targetType < TargetType::Count)
    {
        chance = GetDamageData().chanceToHitTargetType[attackType].Get(targetType);
    }
    // Both buff multipliers apply before the clamp: a table value of 0.8 with 0.5 from the dealer
    // and 1.5 from the target gives 0.6.
    chance *= CombatBuffs::GetMultiplier(pDealer, CombatBuffs::Float::ChanceToHitAsDamageDealer);
    chance *= CombatBuffs::GetMultiplier(GetOwner(), CombatBuffs::Float::ChanceToHitAsDamageTarget);
    return Math::Clamp(chance, 0.0f, 1.0f);
}

float IDamage::GetChanceToIgnoreShields(const DamageInfo& damageInfo, const Entity* pDealer) const
{
    return GetChanceToIgnoreShields(damageInfo, pDealer, CombatRules::GetOwnerPlayer(pDealer));
}

float IDamage::GetChanceToIgnoreShields(const DamageInfo& damageInfo, const Entity* pDealer,
                                        const IPlayer* pDealerPlayer) const
{
    // The chance starts from the research of the dealer's player, so without one it is 0 whatever
    // the buffs say.
    if (pDealerPlayer == nullptr)
    {
        return 0.0f;
    }
    return pDealerPlayer->GetWeaponAdjustment(damageInfo.m_enums.m_WeaponClassType,
                                              ResearchFloatModifierType::WeaponIgnoresShieldsAdjustment) *
           CombatBuffs::GetMultiplier(GetOwner(), CombatBuffs::Float::ChanceToIgnoreShieldsAsDamageTarget) *
           CombatBuffs::GetMultiplier(pDealer, CombatBuffs::Float::ChanceToIgnoreShieldsAsDamageDealer);
}

// The amount is the product of the base damage, the attack against armour bonus, the dealer's
// weapon research, and the buffs of dealer and target. Shields and armour points are not
// considered here; they count when the damage is paid out.
float IDamage::ComputeDamage(const DamageInfo& damageInfo, const Entity* pDealer, bool& outIgnoresShields) const
{
    const Entity* pOwner = GetOwner();
    const DamageInfoEnums& kinds = damageInfo.m_enums;
    ASSERT_TEXT(kinds.m_AttackType != AttackType::Invalid, L"m_AttackType != AttackType::Invalid");
    ASSERT_TEXT(kinds.m_DamageType != DamageType::Invalid, L"m_DamageType != DamageType::Invalid");
    float amount = damageInfo.m_damageAmount;
    const ArmorType::Enum armorType = m_Definition.armorType;
    // An attack or armour type outside the table gets no bonus, and the table is not read.
    if (kinds.m_AttackType >= 0 && kinds.m_AttackType < AttackType::Count && armorType >= 0 &&
        armorType < ArmorType::Count)
    {
        amount *= GetDamageData().damagePercentBonus[kinds.m_AttackType].Get(armorType);
    }
    // The dealer's player serves the research of the damage and of the chance to ignore shields.
    const IPlayer* const pDealerPlayer = CombatRules::GetOwnerPlayer(pDealer);
    if (pDealerPlayer != nullptr)
    {
        amount *= ModifierToMultiplier(pDealerPlayer->GetWeaponAdjustment(
            kinds.m_WeaponClassType, ResearchFloatModifierType::WeaponDamageAdjustment));
    }
    const bool isEnergy = kinds.m_DamageType == DamageType::ENERGY;
    if (pDealer != nullptr && pDealer->GetIBuffContainerPtr() != nullptr)
    {
        amount *= CombatBuffs::GetMultiplier(pDealer, isEnergy ? CombatBuffs::Float::EnergyDamageAsDamageDealer
                                                               : CombatBuffs::Float::PhysicalDamageAsDamageDealer);
        amount *= CombatBuffs::GetMultiplier(pDealer, CombatBuffs::Float::DamageAsDamageDealer);
    }
    if (pOwner->GetIBuffContainerPtr() != nullptr)
    {
        amount *= CombatBuffs::GetMultiplier(pOwner, isEnergy ? CombatBuffs::Float::EnergyDamageAsDamageTarget
                                                              : CombatBuffs::Float::PhysicalDamageAsDamageTarget);
        amount *= CombatBuffs::GetMultiplier(pOwner, CombatBuffs::Float::DamageAsDamageTarget);
        // A modifier for hits from the front, weighted by the cosine of the angle between the
        // owner's forward axis and the dealer. Straight ahead it counts in full and at 60 degrees
        // by half, so -0.4 becomes -0.2. From the side or behind it does nothing.
        const float fromForward = CombatBuffs::GetTotal(pOwner, CombatBuffs::Float::DamageAsDamageTargetFromForward);
        const ISpatial* pSpatial = pOwner->GetISpatialPtr();
        const ISpatial* pDealerSpatial = pDealer != nullptr ? pDealer->GetISpatialPtr() : nullptr;
        if (fromForward != 0.0f && pSpatial != nullptr && pDealerSpatial != nullptr)
        {
            const Vector3 toDealer =
                GalaxyPosition::Difference(pSpatial->GetSpatialPosition(), pDealerSpatial->GetSpatialPosition())
                    .GetNormalized();
            const float facing = Vector3::GetDot(toDealer, pSpatial->GetSpatialBasis().rotation.GetForward());
            if (facing > 0.0f)
            {
                amount *= ModifierToMultiplier(facing * fromForward);
            }
        }
    }
    // The draw is made whatever the chance, so that every hit draws alike.
    outIgnoresShields = CombatRules::GetSimulationStream().GetFloat(0.0f, 1.0f) <
                        GetChanceToIgnoreShields(damageInfo, pDealer, pDealerPlayer);
    return amount;
}

void IDamage::TakeDamage(bool* pOutReachesHull, bool* pOutShieldsAbsorb, Entity* pDealer, const DamageInfo& damageInfo,
                         float timeToDamage, float damageDuration, bool ignoreChanceToHit, bool allowDamageSharing,
                         bool canDamagePropagate)
{
    // The answers are cleared first, because a miss returns before anything else sets them.
    if (pOutReachesHull != nullptr)
    {
        *pOutReachesHull = false;
    }
    if (pOutShieldsAbsorb != nullptr)
    {
        *pOutShieldsAbsorb = false;
    }
    ASSERT_TEXT(timeToDamage >= 0.0f, L"timeToDamage >= 0.f");
    ASSERT_TEXT(damageDuration >= 0.0f, L"damageDuration >= 0.f");
    if (!ignoreChanceToHit)
    {
        // A roll above the chance is a miss, so a chance of 1 always hits. The roll is drawn only
        // when the chance counts, so changing that flag for a hit also shifts later draws.
        const float roll = CombatRules::GetSimulationStream().GetFloat(0.0f, 1.0f);
        if (GetChanceToHit(damageInfo, pDealer) < roll)
        {
            return;
        }
    }
    Entity* pOwner = GetOwner();
    const float sharing = CombatBuffs::GetTotal(pOwner, CombatBuffs::Float::DamageSharing);
    if (allowDamageSharing && sharing > 0.0f)
    {
        // Shared only with a living damageable entity other than this one; otherwise this entity
        // takes the whole hit.
        Entity* pSharer = CombatBuffs::GetDamageSharingSpawner(pOwner);
        IDamage* pSharerDamage = pSharer != nullptr && pSharer != pOwner ? pSharer->GetIDamagePtr() : nullptr;
        if (pSharerDamage != nullptr && !pSharerDamage->IsDead())
        {
            // A hit of 100 with sharing of 0.3 queues 70 here and sends 30 on. Each part then goes
            // through its own bonuses and its own draw for ignoring shields, the kept part first.
            DamageInfo kept = damageInfo;
            kept.m_damageAmount = damageInfo.m_damageAmount * (1.0f - sharing);
            QueueDamage(pOutReachesHull, pOutShieldsAbsorb, pDealer, kept, timeToDamage, damageDuration,
                        canDamagePropagate);
            DamageInfo shared = damageInfo;
            shared.m_damageAmount = damageInfo.m_damageAmount * sharing;
            // The hit has landed already, so the sharer makes no second roll, and sharing is off
            // so that two entities cannot pass a hit back and forth. The null answers keep the
            // caller's results about this entity.
            pSharerDamage->TakeDamage(nullptr, nullptr, pDealer, shared, timeToDamage, damageDuration, true, false,
                                      canDamagePropagate);
            return;
        }
    }
    QueueDamage(pOutReachesHull, pOutShieldsAbsorb, pDealer, damageInfo, timeToDamage, damageDuration,
                canDamagePropagate);
}

// Damage from an effect does not roll to hit, and its caller is not told whether it reached the
// hull or the shields.
void IDamage::TakeDamageFromEffect(Entity* pDealer, const DamageInfo& damageInfo, float timeToDamage,
                                   float damageDuration, bool allowDamageSharing, bool canDamagePropagate)
{
    TakeDamage(nullptr, nullptr, pDealer, damageInfo, timeToDamage, damageDuration, true, allowDamageSharing,
               canDamagePropagate);
}

void IDamage::SplitByShields(float amount, bool ignoresShields, DamageAffectType::Enum affectType,
                             const IPlayer* pOwnerPlayer, float& outShieldDamage, float& outRest) const
{
    // These defaults stand for a hit that passes the shields by: the whole amount goes on, without
    // mitigation.
    outShieldDamage = 0.0f;
    outRest = amount;
    if (ignoresShields || affectType == DamageAffectType::AFFECTS_ONLY_HULL)
    {
        return;
    }
    const float mitigation = GetShieldMitigation(pOwnerPlayer);
    // A mitigation of 1 or more swallows the hit whole. Without this exit the factor below could
    // turn negative and add shield points.
    if (mitigation >= 1.0f)
    {
        outRest = 0.0f;
        return;
    }
    // The mitigated share is lost, also when the shields are down.
    const float unmitigated = (1.0f - mitigation) * amount;
    // With an amount of 100, a mitigation of 0.2 and 50 shield points, 80 is left after
    // mitigation, the shields take 50 and 30 goes on to the hull.
    outShieldDamage = unmitigated < m_CurrentShieldPoints ? unmitigated : m_CurrentShieldPoints;
    outRest = unmitigated - outShieldDamage;
}

void IDamage::QueueDamage(bool* pOutReachesHull, bool* pOutShieldsAbsorb, Entity* pDealer, const DamageInfo& damageInfo,
                          float timeToDamage, float damageDuration, bool canDamagePropagate)
{
    ASSERT_TEXT(pDealer == nullptr || CanEntityBeDamageDealer(pDealer),
                L"pDamageDealer == NULL || CanEntityBeDamageDealer(pDamageDealer)");
    DamageApplier applier;
    applier.m_pDamageDealer = pDealer;
    // The dealer's and target's damage modifiers are fixed now, so buffs that change before the
    // payment do not alter the amount. The same call draws whether the hit ignores shields, once
    // for its whole duration.
    applier.m_DamageDealt = ComputeDamage(damageInfo, pDealer, applier.m_IgnoresShields);
    applier.m_DamageInfo = damageInfo;
    applier.m_TimeOfDamageStart = CombatRules::GetNow() + timeToDamage;
    applier.m_DamageDuration = damageDuration;
    applier.m_CanDamagePropagate = canDamagePropagate;
    m_TotalPendingDamage += applier.m_DamageDealt;

    // This split is a forecast for the two answers and takes nothing from the shields. ApplyDamage
    // splits again with the shield points it finds at each payment.
    float shieldDamage = 0.0f;
    float rest = 0.0f;
    SplitByShields(applier.m_DamageDealt, applier.m_IgnoresShields, damageInfo.m_enums.m_DamageAffectType,
                   CombatRules::GetOwnerPlayer(GetOwner()), shieldDamage, rest);
    if (pOutReachesHull != nullptr)
    {
        *pOutReachesHull = applier.m_IgnoresShields || rest > 0.0f;
    }
    // The shields count as absorbing only above 5 percent of their maximum, so a nearly empty
    // shield does not, even if it would take a little of the hit.
    if (pOutShieldsAbsorb != nullptr)
    {
        *pOutShieldsAbsorb = !applier.m_IgnoresShields && shieldDamage > 0.0f && GetShieldPercentage() > 0.05f;
    }

    // Dropped hits keep their amount in the pending total until the list next empties.
    const bool isDamageDisabled = CombatRules::IsSwitchOn(GetOwner(), SimulationSwitches::Switch::DamageDisabled);
    // Capital ship abilities are exempt from the buff that disarms a dealer's weapons.
    const bool dealsNoDamage = CombatBuffs::Get(pDealer, CombatBuffs::Bool::WeaponsDealNoDamage) &&
                               damageInfo.m_enums.m_WeaponClassType != WeaponClassType::CAPITALABILITY;
    // A hit that arrives while the appliers are being paid out is dropped. PayOut holds a
    // reference into the list, and adding to it then could move the element in use.
    if (isDamageDisabled || dealsNoDamage || m_IsApplying)
    {
        return;
    }
    m_DamageAppliers.PushBack(applier);
    Galaxy* const pGalaxy = GetOwner()->GetGalaxy();
    if (pGalaxy != nullptr)
    {
        pGalaxy->GetDamageSystem().NoteDamageApplier(*GetOwner(), pDealer);
    }
}

// True means that the applier is finished and the caller should erase it; false keeps it for the
// next update.
bool IDamage::PayOut(DamageApplier& applier, float elapsed)
{
    const float now = CombatRules::GetNow();
    if (now <= applier.m_TimeOfDamageStart)
    {
        return false;
    }
    switch (applier.m_DamageInfo.m_enums.m_DamageApplyType)
    {
        // Back-loaded damage falls as a whole in the first update after its start time.
        case DamageApplyType::BACKLOADED:
            ApplyDamage(applier.m_pDamageDealer, applier.m_DamageDealt, applier.m_IgnoresShields,
                        applier.m_CanDamagePropagate, applier.m_DamageInfo);
            return true;
        case DamageApplyType::OVERTIME:
        {
            // A duration of 0 or less pays everything at once rather than dividing by it.
            if (elapsed > applier.m_DamageDuration || !(applier.m_DamageDuration > 0.0f))
            {
                ApplyDamage(applier.m_pDamageDealer, applier.m_DamageDealt, applier.m_IgnoresShields,
                            applier.m_CanDamagePropagate, applier.m_DamageInfo);
                return true;
            }
            const float end = applier.m_TimeOfDamageStart + applier.m_DamageDuration;
            const float rate = applier.m_DamageDealt / applier.m_DamageDuration;
            // Pays for the part of the update that lies after the start. For 100 damage over 4
            // seconds from time 10, the rate is 25; with updates every 0.5 seconds and the first
            // at 10.2, that one pays 5 and the next seven pay 12.5 each.
            if (now < end)
            {
                const float sinceStart = now - applier.m_TimeOfDamageStart;
                ApplyDamage(applier.m_pDamageDealer, (elapsed < sinceStart ? elapsed : sinceStart) * rate,
                            applier.m_IgnoresShields, applier.m_CanDamagePropagate, applier.m_DamageInfo);
                return false;
            }
            // The last payment covers the time up to the end only. In the same case the update at
            // 14.2 overshoots by 0.2, pays for 0.3 seconds, 7.5, and brings the sum to 100. The
            // floor at 0 prevents a negative payment.
            const float inside = elapsed - (now - end);
            ApplyDamage(applier.m_pDamageDealer, (inside > 0.0f ? inside : 0.0f) * rate, applier.m_IgnoresShields,
                        applier.m_CanDamagePropagate, applier.m_DamageInfo);
            return true;
        }
        default:
            ASSERT(false);
            return false;
    }
}

void IDamage::ApplyDamage(Entity* pDealer, float amount, bool ignoresShields, bool canDamagePropagate,
                          const DamageInfo& damageInfo)
{
    // A refused payment leaves the pending total as it is; FastUpdate clears the remainder once
    // the list is empty.
    if (!CanBeDamaged())
    {
        return;
    }
    Entity* pOwner = GetOwner();
    m_LastTimeDamaged = CombatRules::GetNow();
    // The raw amount is taken off, before mitigation and armour, because QueueDamage added it in
    // that form.
    m_TotalPendingDamage -= amount;

    const DamageAffectType::Enum affectType = damageInfo.m_enums.m_DamageAffectType;
    // The shield, armour and shield bonus figures all need the owner's player, which nothing here
    // changes: it is found once for them.
    const IPlayer* const pOwnerPlayer = CombatRules::GetOwnerPlayer(pOwner);
    float shieldDamage = 0.0f;
    float rest = 0.0f;
    SplitByShields(amount, ignoresShields, affectType, pOwnerPlayer, shieldDamage, rest);
    float hullDamage = 0.0f;
    // Armour weakens only what passes the shields: 30 with a reduction of a third costs 20 hull
    // points. For other affect types the part beyond the shields is lost.
    if (affectType == DamageAffectType::AFFECTS_ONLY_HULL || affectType == DamageAffectType::AFFECTS_SHIELDS_AND_HULL)
    {
        hullDamage = (1.0f - GetArmorDamageReductionFromPoints(GetArmorPoints(pOwnerPlayer))) * rest;
    }
    ASSERT_TEXT(hullDamage >= 0.0f, L"damageToHull >= 0.f");

    ASSERT_TEXT(Math::IsBetweenInclusive(shieldDamage, 0.0f, m_CurrentShieldPoints),
                L"Math::IsBetweenInclusive(damageToShields, 0.f, GetCurrentShieldPoints())");
    m_CurrentShieldPoints -= shieldDamage;
    ASSERT_TEXT(std::isfinite(m_CurrentShieldPoints), L"std::isfinite(m_CurrentShieldPoints)");
    AddPlayerStat(pOwner, STAT_SHIELD_DAMAGE_TAKEN, shieldDamage);
    AddPlayerStat(pDealer, STAT_SHIELD_DAMAGE_DONE, shieldDamage);
    IStats::AddDamage(pOwner, pDealer, shieldDamage, IStats::ShieldDamageTaken, IStats::ShieldDamageDone);

    // The bonus grows after the split, so a payment meets the mitigation that earlier ones built
    // up and strengthens the shields only against later ones.
    GrowShieldBonus(amount, pOwnerPlayer);
    const float mitigation = GetShieldMitigation(pOwnerPlayer);
    // This peak and the shield points at that moment are kept for GetDebugText and do not affect
    // the damage.
    if (mitigation > m_MaxMitigationSeen)
    {
        m_MaxMitigationSeen = mitigation;
        m_ShieldPointsAtMaxMitigation = m_CurrentShieldPoints;
    }

    // The damage is cut to the hull points that are left, so the statistics do not count more than
    // was there. The second line keeps a negative value from repairing the hull.
    hullDamage = hullDamage < m_CurrentHullPoints ? hullDamage : m_CurrentHullPoints;
    hullDamage = hullDamage > 0.0f ? hullDamage : 0.0f;
    m_CurrentHullPoints -= hullDamage;
    AddPlayerStat(pOwner, STAT_HULL_DAMAGE_TAKEN, hullDamage);
    AddPlayerStat(pDealer, STAT_HULL_DAMAGE_DONE, hullDamage);
    IStats::AddDamage(pOwner, pDealer, hullDamage, IStats::HullDamageTaken, IStats::HullDamageDone);

    // Buffs hear of the damage before death is handled, with the hull and shield shares as
    // actually taken and the amount as it came in.
    CombatBuffs::OnDamageTaken(pOwner, pDealer, hullDamage, shieldDamage, amount, canDamagePropagate, damageInfo);

    // The cut above lets the hull reach 0 but not fall below it through damage. The entity is made
    // dead first, and the dealer's kill is reported afterwards.
    if (m_CurrentHullPoints <= 0.0f)
    {
        MakeDead(true, pDealer);
        OnKilledByDealer(pDealer);
    }
    RaiseUnderAttackNotifications(pDealer);
}

void IDamage::GrowShieldBonus(float amount, const IPlayer* pOwnerPlayer)
{
    const IPlayer* pPlayer = pOwnerPlayer;
    // Entities without a player or without any maximum shield points build up no bonus.
    if (pPlayer == nullptr || !(GetMaxShieldPointsWithOwnerPlayer(pPlayer) > 0.0f))
    {
        return;
    }
    const float maximum = GetBaseMaxMitigation();
    ASSERT_TEXT(maximum < 1.0f, L"max < 1.f");
    // Growth follows the raw amount: at 0.001 per point, a payment of 50 adds 0.05. The cap must
    // stay below 1, or the bonus alone would block all shield-affected damage.
    m_ShieldBonus += pPlayer->GetDef().data.shieldData.shieldAbsorbGrowthPerDamage * amount;
    m_ShieldBonus = m_ShieldBonus < maximum ? m_ShieldBonus : maximum;
    ASSERT_TEXT(std::isfinite(m_ShieldBonus), L"std::isfinite(m_shieldBonus)");
}

void IDamage::DecayShieldBonus(float elapsed)
{
    const IPlayer* pPlayer = CombatRules::GetOwnerPlayer(GetOwner());
    if (pPlayer == nullptr)
    {
        return;
    }
    const PlayerDataDef::ShieldData& shieldData = pPlayer->GetDef().data.shieldData;
    m_ShieldBonus -= shieldData.shieldAbsorbDecayRate * elapsed;
    // The floor also works upwards: a bonus that is below the player's minimum is raised to it in
    // the first update.
    m_ShieldBonus = m_ShieldBonus > shieldData.shieldAbsorbBaseMin ? m_ShieldBonus : shieldData.shieldAbsorbBaseMin;
}

// Sets the value without limiting it to the maximum; 0 or less kills the owner, so this is not a
// plain setter.
void IDamage::SetCurrentHullPoints(float value)
{
    m_CurrentHullPoints = value;
    if (value <= 0.0f)
    {
        Kill();
    }
}

// Writes the fields directly, so a maximum of 0 does not kill as it would through
// SetCurrentHullPoints. It does not bring a dead entity back, since the dead flag is left alone.
void IDamage::RestoreHullAndShields()
{
    const float maxHull = GetMaxHullPoints();
    const float maxShields = GetMaxShieldPoints();
    m_CurrentHullPoints = maxHull > 0.0f ? maxHull : 0.0f;
    m_CurrentShieldPoints = maxShields > 0.0f ? maxShields : 0.0f;
}

void IDamage::AddHullPoints(float amount)
{
    ASSERT_TEXT(amount >= 0.0f, L"addHullPoints >= 0.0f");
    // Written as a negated comparison so that an amount that is not a number is refused along with
    // negative ones.
    if (!(amount >= 0.0f))
    {
        return;
    }
    const float maximum = GetMaxHullPoints();
    m_CurrentHullPoints += amount;
    // The limit also cuts points that already lay above the maximum, even when the amount is 0.
    // SlowUpdate avoids this by calling only below the maximum.
    m_CurrentHullPoints = m_CurrentHullPoints < maximum ? m_CurrentHullPoints : maximum;
}

// Shields may be set to 0 without further effect, unlike the hull, and the value is not limited to
// the maximum.
void IDamage::SetCurrentShieldPoints(float value)
{
    m_CurrentShieldPoints = value;
    ASSERT_TEXT(std::isfinite(m_CurrentShieldPoints), L"std::isfinite(m_CurrentShieldPoints)");
}

void IDamage::AddShieldPoints(float amount)
{
    ASSERT_TEXT(amount >= 0.0f, L"addShieldPoints >= 0.0f");
    if (!(amount >= 0.0f))
    {
        return;
    }
    const float maximum = GetMaxShieldPoints();
    m_CurrentShieldPoints += amount;
    // As with the hull, points above the maximum are cut down to it.
    m_CurrentShieldPoints = m_CurrentShieldPoints < maximum ? m_CurrentShieldPoints : maximum;
    ASSERT_TEXT(std::isfinite(m_CurrentShieldPoints), L"std::isfinite(m_CurrentShieldPoints)");
}

// The time counts from this call, and calling again starts it over. A time of 0 or less means no
// expiry, as FastUpdate tests only positive ones.
void IDamage::SetExpiryTime(float seconds)
{
    m_ExpiryTime = seconds;
    m_ExpiryTimer.Start();
}

// The hits stay queued and are paid out without a dealer. This has to run before the entity goes
// away, or the appliers would keep a pointer to something that no longer exists.
void IDamage::ClearDamageDealer(const Entity* pEntity)
{
    for (int i = 0; i < m_DamageAppliers.Size(); ++i)
    {
        if (m_DamageAppliers[i].m_pDamageDealer == pEntity)
        {
            m_DamageAppliers[i].m_pDamageDealer = nullptr;
        }
    }
}

void IDamage::FastUpdate()
{
    const float now = CombatRules::GetNow();
    const float elapsed = now - m_LastFastUpdateTime;
    ASSERT_TEXT(elapsed >= 0.0f, L"timeElapsed >= 0.f");
    // The clock moves on even for a dead owner, before any work is done, so no stretch of time is
    // counted twice.
    m_LastFastUpdateTime = now;
    if (m_ExpiryTime > 0.0f && m_ExpiryTimer.GetElapsedTime() >= m_ExpiryTime)
    {
        Kill();
    }
    if (!m_IsDead && !m_IsApplying)
    {
        // While this is set QueueDamage drops new hits and a nested FastUpdate skips the payments,
        // so the list changes only through the loop below.
        m_IsApplying = true;
        for (int i = 0; i < m_DamageAppliers.Size();)
        {
            if (PayOut(m_DamageAppliers[i], elapsed))
            {
                // Another applier takes the freed index, so the index stays put after an erase;
                // advancing it would skip one.
                m_DamageAppliers.Erase(&m_DamageAppliers[i]);
            }
            else
            {
                ++i;
            }
        }
        // With nothing queued the total has to be 0. This clears rounding remains, refused
        // payments and the amounts of dropped hits, which would otherwise make
        // WillDieFromPendingDamage foresee kills that do not come.
        if (m_DamageAppliers.Size() == 0)
        {
            m_TotalPendingDamage = 0.0f;
        }
        m_IsApplying = false;
    }
    // Asked again because the expiry or a payment may have killed the owner in this very update.
    if (!m_IsDead)
    {
        UpdatePersistentDamageEffects();
        DecayShieldBonus(elapsed);
    }
}

void IDamage::SlowUpdate()
{
    const float now = CombatRules::GetNow();
    const float elapsed = now - m_LastSlowUpdateTime;
    ASSERT_TEXT(elapsed >= 0.0f, L"timeElapsed >= 0.f");
    // The clock advances before the exit below, so time during which the owner cannot take damage
    // is not made good in one large restore later.
    m_LastSlowUpdateTime = now;
    if (m_IsDead || !CanTakeDamage())
    {
        return;
    }
    // Called only below the maximum, so a surplus left by an ended buff is not cut away here.
    if (m_CurrentHullPoints < GetMaxHullPoints())
    {
        AddHullPoints(GetHullPointRestoreRate() * elapsed);
    }
    if (m_CurrentShieldPoints < GetMaxShieldPoints())
    {
        AddShieldPoints(GetShieldPointRestoreRate() * elapsed);
    }
}

int IDamage::GetWantedPersistentDamageEffectCount(int definitionIndex) const
{
    const auto& definitions = GetDamageData().persistentHullDamageEffects;
    if (definitionIndex < 0 || definitionIndex >= definitions.Size())
    {
        return 0;
    }
    const PersistentDamageEffectDefinition& definition = definitions[definitionIndex];
    // The threshold is a divisor below, so a definition with 0 or less wants no effects.
    if (!(definition.minHullDamagePercentage > 0.0f))
    {
        return 0;
    }
    // The count rises from 0 at the threshold to the maximum at an empty hull. With a threshold of
    // 0.5, a maximum of 4 and the hull at 0.2 it is 0.6 * 4 = 2.4, rounded up to 3. Above the
    // threshold the result is negative and becomes 0.
    const float wanted = std::ceil((1.0f - GetHullPercentage() / definition.minHullDamagePercentage) *
                                   static_cast<float>(definition.maxNumEffects));
    return wanted > 0.0f ? static_cast<int>(wanted) : 0;
}

void IDamage::UpdatePersistentDamageEffects()
{
    if (!ShowsPersistentDamageEffects())
    {
        return;
    }
    // One effect per definition ends in each update while more live than are wanted. No count is
    // wanted below 0, so a definition without live effects need not work out its wanted count.
    for (int i = 0; i < m_PersistentDamageEffectCounts.Size(); ++i)
    {
        if (m_PersistentDamageEffectCounts[i] > 0 &&
            m_PersistentDamageEffectCounts[i] > GetWantedPersistentDamageEffectCount(i))
        {
            --m_PersistentDamageEffectCounts[i];
        }
    }
}

void IDamage::AddPersistentDamageEffect(const Vector3&)
{
    if (!ShowsPersistentDamageEffects())
    {
        return;
    }
    // Placeholder: a PersistentDamage effect of a definition below its wanted count is attached at the hit.
}

void IDamage::RefreshPersistentDamageEffects()
{
    // Placeholder: every live effect is bound again to the new mesh, with the effect system.
}

// The counts are zeroed and not erased, so each index still stands for the same definition.
void IDamage::RemovePersistentDamageEffects()
{
    for (int i = 0; i < m_PersistentDamageEffectCounts.Size(); ++i)
    {
        m_PersistentDamageEffectCounts[i] = 0;
    }
}

// Works once for each time the flag is set. The flag is cleared and OnLeftSystems is called even
// when the owner has no galaxy to be removed from.
void IDamage::RemoveFromSystemsIfPending()
{
    if (!m_GalaxyDetachFromDeadEntity)
    {
        return;
    }
    Entity* pOwner = GetOwner();
    if (Galaxy* pGalaxy = pOwner->GetGalaxy())
    {
        pGalaxy->RemoveEntityFromSystems(*pOwner, false);
    }
    m_GalaxyDetachFromDeadEntity = false;
    OnLeftSystems();
}

void IDamage::OnDeadUpdate(float)
{
    // Without death effects the explosion is not even asked for, and the owner is released at the
    // first dead update.
    ExplosionEffect* const pExplosion = m_ShouldPlayDeathEffects ? GetDeathExplosion() : nullptr;
    // An explosion with nothing to play would never end: its entity goes at once, as one without.
    if (pExplosion == nullptr || pExplosion->GetCurrentDefinition() == nullptr)
    {
        FinishDeath();
        return;
    }
    // The explosion runs on the tick's length, the same on every machine and after a load.
    const bool hasEnded = pExplosion->Update(static_cast<float>(TimeSystem::TICK_SECONDS));
    if (hasEnded || pExplosion->IsFinished())
    {
        FinishDeath();
    }
}

void IDamage::FinishDeath()
{
    Entity* pOwner = GetOwner();
    Galaxy* pGalaxy = pOwner->GetGalaxy();
    // An owner that is already released must not be released again, nor leave its debris twice.
    if (pGalaxy == nullptr || pGalaxy->IsEntityReleased(pOwner))
    {
        return;
    }
    if (m_ShouldPlayDeathEffects)
    {
        // The debris is made from the owner, so it has to come before the release.
        pGalaxy->GetDebrisSystem().SpawnDebris(*pOwner);
    }
    RemovePersistentDamageEffects();
    pGalaxy->ReleaseEntity(pOwner);
}

void IDamage::Load(Archive& archive)
{
    archive.ReadFloat(L"CurrentHullPoints", m_CurrentHullPoints);
    archive.ReadFloat(L"CurrentShieldPoints", m_CurrentShieldPoints);
    const int count = EntityReferences::ReadCount(archive, L"NumDamageAppliers", ArchiveArray::MAX_COUNT);
    // Room for all of them at once: each applier's dealer is filled in where it lies once the whole
    // save is read, so the list must not move while it is read.
    m_DamageAppliers.Resize(count > 0 ? count : 0, false);
    // The loop stops at the first failed read, so a damaged save cannot fill the list with empty
    // appliers.
    for (int i = 0; i < count && !archive.HasFailed(); ++i)
    {
        DamageApplier* pApplier = m_DamageAppliers.PushBackDefault();
        archive.ReadBlock(L"DamageApplier", *pApplier);
    }
    archive.ReadBool(L"IsDead", m_IsDead);
    archive.ReadBool(L"GalaxyDetachFromDeadEntity", m_GalaxyDetachFromDeadEntity);
    archive.ReadFloat(L"shieldBonus", m_ShieldBonus);
    archive.ReadBlock(L"ExpiryTimer", m_ExpiryTimer);
    archive.ReadFloat(L"ExpiryTime", m_ExpiryTime);
    archive.ReadFloat(L"lastTimeDamaged", m_LastTimeDamaged);
    archive.ReadFloat(L"totalPendingDamage", m_TotalPendingDamage);
    archive.ReadFloat(L"lastFastUpdateTime", m_LastFastUpdateTime);
    archive.ReadFloat(L"lastSlowUpdateTime", m_LastSlowUpdateTime);
    archive.ReadBool(L"shouldPlayDeathEffects", m_ShouldPlayDeathEffects);
}

// Keys and order match Load. The effect counts and the two peak mitigation figures are not saved;
// those figures serve only the debug text.
void IDamage::Save(Archive& archive) const
{
    archive.WriteFloat(L"CurrentHullPoints", m_CurrentHullPoints);
    archive.WriteFloat(L"CurrentShieldPoints", m_CurrentShieldPoints);
    archive.WriteInt(L"NumDamageAppliers", m_DamageAppliers.Size());
    for (int i = 0; i < m_DamageAppliers.Size(); ++i)
    {
        archive.WriteBlock(L"DamageApplier", m_DamageAppliers[i]);
    }
    archive.WriteBool(L"IsDead", m_IsDead);
    archive.WriteBool(L"GalaxyDetachFromDeadEntity", m_GalaxyDetachFromDeadEntity);
    archive.WriteFloat(L"shieldBonus", m_ShieldBonus);
    archive.WriteBlock(L"ExpiryTimer", m_ExpiryTimer);
    archive.WriteFloat(L"ExpiryTime", m_ExpiryTime);
    archive.WriteFloat(L"lastTimeDamaged", m_LastTimeDamaged);
    archive.WriteFloat(L"totalPendingDamage", m_TotalPendingDamage);
    archive.WriteFloat(L"lastFastUpdateTime", m_LastFastUpdateTime);
    archive.WriteFloat(L"lastSlowUpdateTime", m_LastSlowUpdateTime);
    archive.WriteBool(L"shouldPlayDeathEffects", m_ShouldPlayDeathEffects);
}

// Built from the same fields that Save writes, so machines that run in step can be compared. A new
// field that affects the simulation belongs in Load, Save and here.
CheckSum IDamage::GetCheckSum() const
{
    CheckSum sum = CheckSum::FromFloat(m_CurrentHullPoints) + CheckSum::FromFloat(m_CurrentShieldPoints);
    for (int i = 0; i < m_DamageAppliers.Size(); ++i)
    {
        sum += m_DamageAppliers[i].GetCheckSum();
    }
    sum += CheckSum::FromBool(m_IsDead) + CheckSum::FromBool(m_GalaxyDetachFromDeadEntity) +
           CheckSum::FromFloat(m_ShieldBonus) + CheckSum::FromTimer(m_ExpiryTimer) + CheckSum::FromFloat(m_ExpiryTime) +
           CheckSum::FromFloat(m_LastTimeDamaged) + CheckSum::FromFloat(m_TotalPendingDamage) +
           CheckSum::FromFloat(m_LastFastUpdateTime) + CheckSum::FromFloat(m_LastSlowUpdateTime) +
           CheckSum::FromBool(m_ShouldPlayDeathEffects);
    return sum;
}

// Prints the hull and each applier separately, which helps to narrow down where two checksums
// part.
void IDamage::PrintCheckSum(File& file) const
{
    file.Printf(L"CurrentHullPoints:%d\n", CheckSum::FromFloat(m_CurrentHullPoints).GetValue());
    for (int i = 0; i < m_DamageAppliers.Size(); ++i)
    {
        file.Printf(L"DamageApply:%d\n", m_DamageAppliers[i].GetCheckSum().GetValue());
    }
}

void IDamage::GetDebugText(wchar_t* pBuffer, int bufferSize) const
{
    const float maxShields = GetMaxShieldPoints();
    // The percentage uses today's maximum, not the one at the time of the peak, and is 0 when
    // there are no shields.
    const float percent = maxShields > 0.0f ? 100.0f * m_ShieldPointsAtMaxMitigation / maxShields : 0.0f;
    // The figure labelled ShBonus is the full mitigation with buffs and research, not the growing
    // bonus alone.
    String::Format(StringBuffer(pBuffer, bufferSize),
                   L"HP:%.2f ShP:%.2f ShBonus:%.4f PendingDmg:%.1f\nMaxShBonus:%.2f ShP@Max:%.2f(%s%%)",
                   m_CurrentHullPoints, m_CurrentShieldPoints, GetShieldMitigation(), m_TotalPendingDamage,
                   m_MaxMitigationSeen, m_ShieldPointsAtMaxMitigation, String::FormatStatic(L"%.0f", percent));
}

} // namespace Yarv

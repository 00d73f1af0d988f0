/*
 * Holds, saves and checksums the kinds and the amount of one hit, sorts an entity into the target
 * type an attacker sees, and computes a value that grows with experience. A DamageInfo hands its
 * kinds to DamageInfoEnums as a nested block and adds their checksum to that of its amount, so a
 * new kind is added in DamageInfoEnums alone. Each Load reads the labels its Save writes, in the
 * same order, so the two have to change together.
 */
#include "Kt/Entity/Support/DamageInfo.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveEnum.h"
#include "Engine/Debug/Report.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Support/CombatLinks.h"

namespace Yarv
{

DamageInfoEnums::DamageInfoEnums(AttackType::Enum attackType, DamageAffectType::Enum affectType,
                                 DamageApplyType::Enum applyType, DamageType::Enum damageType,
                                 WeaponClassType::Enum weaponClass)
    : m_AttackType(attackType), m_DamageAffectType(affectType), m_DamageApplyType(applyType), m_DamageType(damageType),
      m_WeaponClassType(weaponClass)
{
}

DamageInfoEnums::DamageInfoEnums(DamageType::Enum damageType, DamageAffectType::Enum affectType,
                                 WeaponClassType::Enum weaponClass)
    : DamageInfoEnums(AttackType::CAPITALABILITY, affectType, DamageApplyType::BACKLOADED, damageType, weaponClass)
{
}

// Each kind passes its own enum's Count and ToString. Files hold names and not numbers, so a value
// added to an enum also needs its name in that enum's table.
void DamageInfoEnums::Load(Archive& archive)
{
    ArchiveEnum::Read(archive, L"AttackType", m_AttackType, AttackType::Count, &AttackType::ToString);
    ArchiveEnum::Read(archive, L"DamageAffectType", m_DamageAffectType, DamageAffectType::Count,
                      &DamageAffectType::ToString);
    ArchiveEnum::Read(archive, L"DamageApplyType", m_DamageApplyType, DamageApplyType::Count,
                      &DamageApplyType::ToString);
    ArchiveEnum::Read(archive, L"DamageType", m_DamageType, DamageType::Count, &DamageType::ToString);
    ArchiveEnum::Read(archive, L"WeaponClassType", m_WeaponClassType, WeaponClassType::Count,
                      &WeaponClassType::ToString);
}

void DamageInfoEnums::Save(Archive& archive) const
{
    ArchiveEnum::Write(archive, L"AttackType", m_AttackType, &AttackType::ToString);
    ArchiveEnum::Write(archive, L"DamageAffectType", m_DamageAffectType, &DamageAffectType::ToString);
    ArchiveEnum::Write(archive, L"DamageApplyType", m_DamageApplyType, &DamageApplyType::ToString);
    ArchiveEnum::Write(archive, L"DamageType", m_DamageType, &DamageType::ToString);
    ArchiveEnum::Write(archive, L"WeaponClassType", m_WeaponClassType, &WeaponClassType::ToString);
}

// An unset kind enters the sum as -1, so it still counts towards the result.
CheckSum DamageInfoEnums::GetCheckSum() const
{
    return CheckSum(static_cast<int32_t>(m_AttackType)) + CheckSum(static_cast<int32_t>(m_DamageAffectType)) +
           CheckSum(static_cast<int32_t>(m_DamageApplyType)) + CheckSum(static_cast<int32_t>(m_DamageType)) +
           CheckSum(static_cast<int32_t>(m_WeaponClassType));
}

DamageInfo::DamageInfo(AttackType::Enum attackType, DamageAffectType::Enum affectType, DamageApplyType::Enum applyType,
                       DamageType::Enum damageType, WeaponClassType::Enum weaponClass, float damageAmount)
    : m_enums(attackType, affectType, applyType, damageType, weaponClass), m_damageAmount(damageAmount)
{
}

void DamageInfo::Load(Archive& archive)
{
    archive.ReadBlock(L"m_enums", m_enums);
    archive.ReadFloat(L"m_damageAmount", m_damageAmount);
}

void DamageInfo::Save(Archive& archive) const
{
    archive.WriteBlock(L"m_enums", m_enums);
    archive.WriteFloat(L"m_damageAmount", m_damageAmount);
}

CheckSum DamageInfo::GetCheckSum() const
{
    return m_enums.GetCheckSum() + CheckSum::FromFloat(m_damageAmount);
}

namespace
{

// Fighters that attack heavy armour are the bombers.
TargetType::Enum GetFighterTargetType(const Entity* pFighter)
{
    // Without a fighter or an attacker interface the answer falls back to INTERCEPTOR.
    const IAttacker* pAttacker = pFighter != nullptr ? pFighter->GetIAttackerPtr() : nullptr;
    const bool isBomber = pAttacker != nullptr && pAttacker->GetMainAttackType() == AttackType::ANTIVERYHEAVY;
    return isBomber ? TargetType::BOMBER : TargetType::INTERCEPTOR;
}

} // namespace

// Tests the entity's interfaces in turn and takes the first that fits. Only squads and fighters
// need a further look, at the main attack type, to tell bombers from interceptors.
TargetType::Enum DamageInfo::GetTargetType(const Entity& target)
{
    if (target.GetIPlanetModulePtr() != nullptr || target.GetISpaceMinePtr() != nullptr ||
        target.GetICapitalShipPtr() != nullptr || target.GetIFrigatePtr() != nullptr ||
        target.GetIStarBasePtr() != nullptr)
    {
        return TargetType::CAPITALSHIP;
    }
    if (target.GetISquadPtr() != nullptr)
    {
        // A squad is judged by one reference fighter, so its fighters are taken to share a main
        // attack type; if there is none, the squad counts as INTERCEPTOR.
        return GetFighterTargetType(CombatSquads::GetFighterReference(target));
    }
    if (target.GetIFighterPtr() != nullptr)
    {
        return GetFighterTargetType(&target);
    }
    ASSERT(false);
    return TargetType::Invalid;
}

// Level 0 gives the start value itself. With a start of 100 and 20 per level, level 3 gives 100 +
// 20 x 3 = 160, and the top level, 9, gives 280.
float ExperienceLevelFloatTable::GetValue(int level) const
{
    // The checks only report and do not clamp: with the same numbers level 10 would still be
    // computed, as 300.
    ASSERT_TEXT(level >= 0, L"iLevel >= 0");
    ASSERT_TEXT(level < MAX_NUM_EXPERIENCE_LEVELS, L"iLevel < GameConstants::MAX_NUM_EXPERIENCE_LEVELS");
    return m_StartValue + m_ValueIncreasePerLevel * static_cast<float>(level);
}

void ExperienceLevelFloatTable::Load(Archive& archive)
{
    archive.ReadFloat(L"StartValue", m_StartValue);
    archive.ReadFloat(L"ValueIncreasePerLevel", m_ValueIncreasePerLevel);
}

void ExperienceLevelFloatTable::Save(Archive& archive) const
{
    archive.WriteFloat(L"StartValue", m_StartValue);
    archive.WriteFloat(L"ValueIncreasePerLevel", m_ValueIncreasePerLevel);
}

} // namespace Yarv

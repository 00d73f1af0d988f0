#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/CheckSum.h"
#include "Kt/Entity/Support/AttackType.h"
#include "Kt/Entity/Support/DamageAffectType.h"
#include "Kt/Entity/Support/DamageApplyType.h"
#include "Kt/Entity/Support/DamageType.h"
#include "Kt/Entity/Support/TargetType.h"
#include "Kt/Entity/Support/WeaponClassType.h"

namespace Yarv
{

class Entity;

// The kinds of one hit: what it is built against, which layers it reaches, whether it lands at once
// or over time, whether it is energy or physical, and the weapon class it comes from. All -1 until
// set; definition files and saves hold them by name.
class DamageInfoEnums : public Archivable
{
public:
    DamageInfoEnums() = default;
    DamageInfoEnums(AttackType::Enum attackType, DamageAffectType::Enum affectType, DamageApplyType::Enum applyType,
                    DamageType::Enum damageType, WeaponClassType::Enum weaponClass);
    // Damage dealt by an ability: attack type CAPITALABILITY, applied at once.
    DamageInfoEnums(DamageType::Enum damageType, DamageAffectType::Enum affectType, WeaponClassType::Enum weaponClass);
    DamageInfoEnums(const DamageInfoEnums&) = default;
    DamageInfoEnums& operator=(const DamageInfoEnums&) = default;
    virtual ~DamageInfoEnums() = default;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    // The sum of the five values.
    CheckSum GetCheckSum() const;

    AttackType::Enum m_AttackType = AttackType::Invalid;
    DamageAffectType::Enum m_DamageAffectType = DamageAffectType::Invalid;
    DamageApplyType::Enum m_DamageApplyType = DamageApplyType::Invalid;
    DamageType::Enum m_DamageType = DamageType::Invalid;
    WeaponClassType::Enum m_WeaponClassType = WeaponClassType::Invalid;
};

// One application of damage: its kinds and its amount (-1 until set).
class DamageInfo : public Archivable
{
public:
    DamageInfo() = default;
    DamageInfo(const DamageInfoEnums& enums, float damageAmount) : m_enums(enums), m_damageAmount(damageAmount) {}
    DamageInfo(AttackType::Enum attackType, DamageAffectType::Enum affectType, DamageApplyType::Enum applyType,
               DamageType::Enum damageType, WeaponClassType::Enum weaponClass, float damageAmount);
    DamageInfo(const DamageInfo&) = default;
    DamageInfo& operator=(const DamageInfo&) = default;
    virtual ~DamageInfo() = default;

    // "m_enums" as a block, then "m_damageAmount".
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    CheckSum GetCheckSum() const;

    // Which of the three target types a weapon or fighter sees in the entity: every ship, module,
    // mine and star base is CAPITALSHIP, a fighter (or a squad by its fighters) BOMBER when it
    // attacks heavy armour, else INTERCEPTOR; -1, reported, for anything else.
    static TargetType::Enum GetTargetType(const Entity& target);

    DamageInfoEnums m_enums;
    float m_damageAmount = -1.0f;
};

// A capital ship's value that grows linearly with its experience level (0 to 9).
class ExperienceLevelFloatTable : public Archivable
{
public:
    static constexpr int MAX_NUM_EXPERIENCE_LEVELS = 10;

    ExperienceLevelFloatTable() = default;
    ExperienceLevelFloatTable(float startValue, float valueIncreasePerLevel)
        : m_StartValue(startValue), m_ValueIncreasePerLevel(valueIncreasePerLevel)
    {
    }
    virtual ~ExperienceLevelFloatTable() = default;

    // StartValue + ValueIncreasePerLevel x level; a level out of range is reported and used as it is.
    float GetValue(int level) const;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    float m_StartValue = -1.0f;
    float m_ValueIncreasePerLevel = -1.0f;
};

} // namespace Yarv

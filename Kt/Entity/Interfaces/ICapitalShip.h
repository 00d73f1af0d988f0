#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/String/FixedString.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"
#include "Kt/Entity/Support/CapitalShipRoleType.h"
#include "Kt/Entity/Support/DamageInfo.h"
#include "Kt/Player/PlayerEconomyTypes.h"
#include "Kt/Player/PlayerStats.h"
#include "Kt/Research/ResearchModifierTypes.h"

namespace Yarv
{

// What a capital ship type is: its look, price, supply and build time, and its per-level hull,
// shields, armour, mitigation, antimatter and culture protection.
class ICapitalShipDefinition : public Archivable
{
public:
    static constexpr int TEXT_SIZE = 256;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    FixedString<TEXT_SIZE> mainViewIcon;
    Price basePrice;
    float slotCount = 0.0f;
    float buildTime = -1.0f;
    ExperienceLevelFloatTable maxHullPoints;
    ExperienceLevelFloatTable maxShieldPoints;
    ExperienceLevelFloatTable hullPointRestoreRate;
    ExperienceLevelFloatTable shieldPointRestoreRate;
    ExperienceLevelFloatTable armorPointsFromExperience;
    ExperienceLevelFloatTable maxMitigation;
    ExperienceLevelFloatTable maxAntiMatter;
    ExperienceLevelFloatTable antiMatterRestoreRate;
    ExperienceLevelFloatTable cultureProtectRate;
    FixedString<TEXT_SIZE> nameStringID;
    FixedString<TEXT_SIZE> descriptionStringID;
    FixedString<TEXT_SIZE> picture;
    ResearchPrerequisites prerequisites;
    CapitalShipRoleType::Enum roleType = CapitalShipRoleType::Invalid;
    PlayerEntityCountType::Enum statCountType = PlayerEntityCountType::Invalid;
};

// The capital ship part of an entity: its definition, and the experience level its per-level values
// are read at.
class ICapitalShip : public EntityInterface
{
public:
    ICapitalShip(Entity* pOwner, const ICapitalShipDefinition& definition)
        : EntityInterface(pOwner), m_Definition(definition)
    {
    }

    const ICapitalShipDefinition& GetDefinition() const { return m_Definition; }
    // 0 to 9. Placeholder: the level from experience and purchases, with capital ship levels.
    int GetExperienceLevel() const { return 0; }
    float GetExperiencePoints() const { return m_ExperiencePoints; }
    // Placeholder: the levels and ability points an amount reaches, with capital ship levels; until
    // then the experience accumulates.
    void GainExperience(float amount) { m_ExperiencePoints += amount; }
    // The galaxy's capital ship step. Placeholder: scuttling and the mesh of the ship's level, with
    // scuttling and capital ship levels.
    void PeriodicUpdate() {}

    // "ExperiencePoints"; the level keys follow with capital ship levels.
    void Load(Archive& archive);
    void Save(Archive& archive) const;
    CheckSum GetCheckSum() const { return CheckSum::FromFloat(m_ExperiencePoints); }

protected:
    ~ICapitalShip() = default;

private:
    const ICapitalShipDefinition& m_Definition;
    float m_ExperiencePoints = 0.0f;
};

} // namespace Yarv

#pragma once

#include "Engine/Archive/ArchiveFields.h"
#include "Engine/String/FixedString.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"
#include "Kt/Entity/Support/PlanetModuleRoleType.h"
#include "Kt/Entity/Support/PlanetUpgrade.h"
#include "Kt/Player/PlayerEconomyTypes.h"
#include "Kt/Player/PlayerStats.h"
#include "Kt/Research/ResearchModifierTypes.h"

#include <cstdint>

namespace Yarv
{

class Galaxy;

// What a module type is: its role and slot, its price, hull and shields, where around the planet
// it may stand, and what it extracts or spreads.
class IPlanetModuleDefinition : public FieldsArchivable<IPlanetModuleDefinition>
{
public:
    static constexpr int TEXT_SIZE = 256;

    void Fields(ArchiveFields& fields);
    // Values that would break placement or payment are reported once read; a price amount that
    // is negative or not a number is reported and taken as 0, so that no purchase or refund of
    // the module can move a stock by it.
    void Load(Archive& archive) override;

    bool IsExtractor() const { return resourceExtractionType != ResourceType::Invalid; }

    PlanetUpgradeModuleSlotType::Enum planetUpgradeSlotType = PlanetUpgradeModuleSlotType::Invalid;
    float planetUpgradeSlotCount = 0.0f;
    Price basePrice;
    FixedString<TEXT_SIZE> nameStringID;
    FixedString<TEXT_SIZE> descriptionStringID;
    PlanetModuleRoleType::Enum planetModuleRoleType = PlanetModuleRoleType::Invalid;
    PlayerEntityCountType::Enum statCountType = PlayerEntityCountType::Invalid;
    ResearchPrerequisites prerequisites;
    float maxHullPoints = -1.0f;
    float hullPointRestoreRate = -1.0f;
    float baseArmorPoints = 0.0f;
    float maxShieldPoints = -1.0f;
    float shieldPointRestoreRate = -1.0f;
    float maxShieldMitigation = 0.0f;
    float experiencePointsForDestroying = -1.0f;
    ResourceType::Enum resourceExtractionType = ResourceType::Invalid;
    float cultureSpreadRate = 0.0f;
    bool isAffectedBySimilarModuleCostResearch = false;
    float placementRadius = 0.0f;
    float nearPlacementDistOffset = -1.0f;
    float farPlacementDistOffset = -1.0f;
    int32_t spawnCount = 0;
    EntityDefName swapMineType;
};

// A structure in orbit around a planet: the planet whose register lists it and, for an extractor,
// the resource asteroid it stands on. Both links are weak; the register and the asteroid clear
// them before the module goes.
class IPlanetModule : public EntityInterface
{
public:
    IPlanetModule(Entity* pOwner, const IPlanetModuleDefinition& definition)
        : EntityInterface(pOwner), m_Definition(definition)
    {
    }

    const IPlanetModuleDefinition& GetDefinition() const { return m_Definition; }

    // The smallest and largest step of the free-spot search around the planet.
    virtual float GetMinPlacementStep() const { return 2.0f * m_Definition.placementRadius; }
    virtual float GetMaxPlacementStep() const { return 4.0f * GetMinPlacementStep(); }

    // The base price, lowered for its owner by the research that makes similar modules cheaper.
    // Never negative and never more than the base price.
    Price GetPrice(const Galaxy* pGalaxy) const;
    float GetPlacementRadius() const { return m_Definition.placementRadius; }
    float GetCultureSpreadRate() const { return m_Definition.cultureSpreadRate; }
    // What the module extracts a second for its owner: 0 without an asteroid.
    float GetExtractionRate() const;

    Entity* GetPlanet() const { return m_pPlanet; }
    void SetPlanet(Entity* pPlanet);
    Entity* GetResourceAsteroid() const { return m_pResourceAsteroid; }
    void SetResourceAsteroid(Entity* pAsteroid) { m_pResourceAsteroid = pAsteroid; }

    // The role of the entity's module type; -1 for none or an entity that is no module.
    static int GetEntityRoleType(const Entity* pEntity);
    static bool IsEntityOfRoleType(const Entity* pEntity, int role) { return GetEntityRoleType(pEntity) == role; }

    void Read(Archive& archive);
    void Write(Archive& archive) const;
    uint32_t GetCheckSum() const;

protected:
    virtual ~IPlanetModule();

private:
    const IPlanetModuleDefinition& m_Definition;
    Entity* m_pPlanet = nullptr;
    Entity* m_pResourceAsteroid = nullptr;
};

} // namespace Yarv

#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Math/Matrix33.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Player/PlayerEconomyTypes.h"

#include <cstdint>
#include <vector>

namespace Yarv
{

class Entity;
class RandomStream;

// How many asteroids of one kind a planet gets, and what they yield.
class PlanetResourceAsteroidSetupInfo : public Archivable
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    int minCount = 0;
    int maxCount = 0;
    float extractionRate = 0.0f;
    float refineryRate = 0.0f;
    int maxRefineryCount = 0;
};

// The resource asteroids of a planet kind: owned metal and crystal ones, and neutral ones that
// come with a capturable extractor, at most totalMaxResourceAsteroids in all.
class PlanetResourceSetupInfo : public Archivable
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    float asteroidSpawnAngleVariance = 0.0f;
    int totalMaxResourceAsteroids = 0;
    PlanetResourceAsteroidSetupInfo metal;
    PlanetResourceAsteroidSetupInfo crystal;
    PlanetResourceAsteroidSetupInfo neutralMetal;
    PlanetResourceAsteroidSetupInfo neutralCrystal;
};

// The figures of a planet's tax income, kept apart so that the interface can show them.
struct PlanetTaxIncomeInfo
{
    const Entity* planet = nullptr;
    float populationTax = 0.0f;
    float researchTaxMultiplier = 0.0f;
    float upgradeTaxBonus = 0.0f;
    float bonusTax = 0.0f;
    float allegiance = 0.0f;
    float keptShare = 1.0f;
};

// Where one asteroid goes: the planet's frame and size, the ring it may use, and the asteroids
// already placed around it.
struct AsteroidPlacementInput
{
    struct Placed
    {
        GalaxyPosition position;
        float radius = 0.0f;
    };

    GalaxyBasis planetBasis;
    float planetRadius = 0.0f;
    float hyperspaceExitRadius = 0.0f;
    float nearPlacementDistOffset = 0.0f;
    float farPlacementDistOffset = 0.0f;
    float asteroidRadius = 0.0f;
    float angleVariance = 0.0f;
    std::vector<Placed> placed;
};

// A planet's population and resource asteroids.
class PlanetResources : public Archivable
{
public:
    static constexpr int MAX_PLACEMENT_ATTEMPTS = 1001;
    static constexpr float MODULE_HEIGHT_OFFSET_MIN = -666.6666f;
    static constexpr float MODULE_HEIGHT_OFFSET_MAX = 1333.3334f;

    explicit PlanetResources(Entity* pPlanet) : m_pPlanet(pPlanet) {}
    PlanetResources(const PlanetResources&) = delete;
    PlanetResources& operator=(const PlanetResources&) = delete;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    uint32_t GetCheckSum() const;

    void SetUp(const PlanetResourceSetupInfo& setup);
    // The number spawned: at most remaining, fewer when the definition cannot be made.
    int SpawnAsteroids(int remaining, const wchar_t* definitionName, const PlanetResourceAsteroidSetupInfo& setup,
                       float angleVariance, bool isNeutral);
    // Draws the four values of each attempt and the final turn from the stream, in that order;
    // after the last attempt its position stands even if it is too close to another asteroid.
    static GalaxyBasis PlaceAsteroid(const AsteroidPlacementInput& input, RandomStream& stream,
                                     int* pAttempts = nullptr);

    void UpdatePopulation(float elapsed);
    void ReducePopulation(float amount);
    float GetPopulation() const { return m_Population; }
    void SetPopulation(float population) { m_Population = population; }

    const EntityList& GetResourceAsteroids() const { return m_ResourceAsteroids; }
    bool IsFreeAsteroidOfType(const Entity* pAsteroid, ResourceType::Enum resource) const;
    int CountFreeAsteroids(ResourceType::Enum resource) const;
    Entity* FindFreeAsteroid(ResourceType::Enum resource) const;

    float GetExtractionIncome(ResourceType::Enum resource, int playerIndex) const;
    void GetTaxIncomeInfo(PlanetTaxIncomeInfo& info) const;
    float ComputeTaxIncome(const PlanetTaxIncomeInfo& info) const;

    void OnPlanetOwnerChanged();
    void OnEntityRemoved(Entity* pEntity);
    // After a load: keeps only resource asteroids, each once.
    void RepairAsteroidLinks();

private:
    Entity* m_pPlanet;
    EntityList m_ResourceAsteroids;
    float m_Population = 0.0f;
    // Where this planet's asteroids were put while it is set up, to keep them apart.
    std::vector<AsteroidPlacementInput::Placed> m_PlacedDuringSetUp;
};

} // namespace Yarv

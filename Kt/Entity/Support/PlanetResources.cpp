/*
 * Gives a planet its resource asteroids and population, and works out the extraction and tax
 * income they bring. SetUp draws counts and positions from the deterministic random stream and
 * creates four groups of asteroids under one shared total; the neutral groups also get an
 * extractor through the planet's module register. Afterwards the asteroid list answers which
 * asteroids are free and what their extractors yield, while the population feeds the tax sum. The
 * list holds plain entity pointers, so OnEntityRemoved has to hear of released entities, and
 * RepairAsteroidLinks has to follow a Load before the loops that use entries without a null test.
 */
#include "Kt/Entity/Support/PlanetResources.h"

#include "Kt/Entity/Interfaces/IBuffContainer.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/RandomStream.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IResourceAsteroid.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Entity/Support/PlanetContext.h"
#include "Kt/Entity/Support/PlanetUpgrade.h"
#include "Kt/Player/PlayerSystem.h"

namespace Yarv
{

namespace
{

constexpr float TWO_PI = 6.2831855f;

// v turned by angle (radians) about the unit axis, right-handed (Rodrigues).
Vector3 RotateDirectionAboutAxis(const Vector3& v, const Vector3& axis, float angle)
{
    // The axis must have unit length, or the result is scaled as well as turned. For v at right
    // angles to the axis, dot is 0 and the last term drops out, so a quarter turn gives exactly
    // the cross product.
    const float c = Math::Cos(angle);
    const float s = Math::Sin(angle);
    const float dot = v.x * axis.x + v.y * axis.y + v.z * axis.z;
    const Vector3 cross(axis.y * v.z - axis.z * v.y, axis.z * v.x - axis.x * v.z, axis.x * v.y - axis.y * v.x);
    return v * c + cross * s + axis * (dot * (1.0f - c));
}

// Null, or an entity that is no resource asteroid, gives Invalid instead of failing, which lets
// the caller fall back to the definition's name.
ResourceType::Enum ResourceOfAsteroid(const Entity* pAsteroid)
{
    const IResourceAsteroid* pResource = pAsteroid != nullptr ? pAsteroid->GetIResourceAsteroidPtr() : nullptr;
    return pResource != nullptr ? pResource->GetDefinition().resource : ResourceType::Invalid;
}

// Works from the name alone, for when the entity itself cannot tell its resource. Just the two
// kinds that SetUp spawns are known here; another kind needs its own branch, or its neutral
// asteroids get no extractor.
ResourceType::Enum ResourceOfDefinition(const wchar_t* definitionName)
{
    const EntityDefName name(definitionName);
    if (name == EntityDefName(L"ResourceAsteroidMetal"))
    {
        return ResourceType::Metal;
    }
    if (name == EntityDefName(L"ResourceAsteroidCrystal"))
    {
        return ResourceType::Crystal;
    }
    return ResourceType::Invalid;
}

} // namespace

// The two counts bound the draw in SpawnAsteroids; the rates and the refinery limit are handed to
// each new asteroid unchanged.
void PlanetResourceAsteroidSetupInfo::Load(Archive& archive)
{
    archive.ReadInt(L"minCount", minCount);
    archive.ReadInt(L"maxCount", maxCount);
    archive.ReadFloat(L"extractionRate", extractionRate);
    archive.ReadFloat(L"refineryRate", refineryRate);
    archive.ReadInt(L"maxRefineryCount", maxRefineryCount);
}

// Keys and order match Load, so a field added to one has to be added to the other.
void PlanetResourceAsteroidSetupInfo::Save(Archive& archive) const
{
    archive.WriteInt(L"minCount", minCount);
    archive.WriteInt(L"maxCount", maxCount);
    archive.WriteFloat(L"extractionRate", extractionRate);
    archive.WriteFloat(L"refineryRate", refineryRate);
    archive.WriteInt(L"maxRefineryCount", maxRefineryCount);
}

// The total covers all four blocks together, not each of them, and the one angle variance serves
// them all.
void PlanetResourceSetupInfo::Load(Archive& archive)
{
    archive.ReadFloat(L"asteroidSpawnAngleVariance", asteroidSpawnAngleVariance);
    archive.ReadInt(L"totalMaxResourceAsteroids", totalMaxResourceAsteroids);
    archive.ReadBlock(L"metalResourceAsteroidSetup", metal);
    archive.ReadBlock(L"crystalResourceAsteroidSetup", crystal);
    archive.ReadBlock(L"neutralMetalResourceAsteroidSetup", neutralMetal);
    archive.ReadBlock(L"neutralCrystalResourceAsteroidSetup", neutralCrystal);
}

void PlanetResourceSetupInfo::Save(Archive& archive) const
{
    archive.WriteFloat(L"asteroidSpawnAngleVariance", asteroidSpawnAngleVariance);
    archive.WriteInt(L"totalMaxResourceAsteroids", totalMaxResourceAsteroids);
    archive.WriteBlock(L"metalResourceAsteroidSetup", metal);
    archive.WriteBlock(L"crystalResourceAsteroidSetup", crystal);
    archive.WriteBlock(L"neutralMetalResourceAsteroidSetup", neutralMetal);
    archive.WriteBlock(L"neutralCrystalResourceAsteroidSetup", neutralCrystal);
}

void PlanetResources::Load(Archive& archive)
{
    // The wrapper below fills this same list through its pointer, so entries from before the load
    // are dropped first.
    m_ResourceAsteroids.Clear();
    ArchivableEntityPtrList<EntityList> asteroids(&m_ResourceAsteroids);
    archive.ReadBlock(L"resourceAsteroids", asteroids);
    archive.ReadFloat(L"population", m_Population);
}

void PlanetResources::Save(Archive& archive) const
{
    const ArchivableEntityPtrList<EntityList> asteroids(&m_ResourceAsteroids);
    archive.WriteBlock(L"resourceAsteroids", asteroids);
    archive.WriteFloat(L"population", m_Population);
}

// Covers the same two values that Save writes. The placement list is left out because it is filled
// only while SetUp runs.
uint32_t PlanetResources::GetCheckSum() const
{
    return (CheckSum::FromEntityList(m_ResourceAsteroids) + CheckSum::FromFloat(m_Population)).GetBits();
}

void PlanetResources::SetUp(const PlanetResourceSetupInfo& setup)
{
    // Stays all zero when the entity has no planet interface, so the population then starts at 0.
    float population[4] = {};
    if (const IPlanet* pPlanet = m_pPlanet->GetIPlanetPtr())
    {
        pPlanet->GetPlanetUpgrade().GetPopulationValues(population);
    }
    // Entry 1 is the maximum, the same one UpdatePopulation caps at: a share of 0.5 and a maximum
    // of 100 start the planet at 50.
    m_Population = g_GameplayConstantsSystem.GetPlanetData().startingPopulationPercOfMax * population[1];

    // The order fixes which kinds are cut when the total is reached, and the order of the draws.
    const int total = setup.totalMaxResourceAsteroids;
    const float variance = setup.asteroidSpawnAngleVariance;
    // The list is kept across the four calls below, so a crystal asteroid also stays clear of the
    // metal ones placed before it.
    m_PlacedDuringSetUp.clear();
    const int metalCount = SpawnAsteroids(total, L"ResourceAsteroidMetal", setup.metal, variance, false);
    // Each call gets what the earlier ones left over. With a total of 6 and 4 metal asteroids
    // spawned, a crystal draw of 3 is cut to 2 and both neutral kinds get none.
    const int crystalCount =
        SpawnAsteroids(total - metalCount, L"ResourceAsteroidCrystal", setup.crystal, variance, false);
    const int neutralMetalCount =
        SpawnAsteroids(total - metalCount - crystalCount, L"ResourceAsteroidMetal", setup.neutralMetal, variance, true);
    SpawnAsteroids(total - metalCount - crystalCount - neutralMetalCount, L"ResourceAsteroidCrystal",
                   setup.neutralCrystal, variance, true);
    m_PlacedDuringSetUp.clear();
}

// Takes all it needs from the input and the stream, so equal inputs and an equal stream state give
// the same spot. Each try makes four draws (distance, spread, angle, height) and the facing takes
// one more after the loop; adding, dropping or reordering a draw shifts all later results of the
// stream.
GalaxyBasis PlanetResources::PlaceAsteroid(const AsteroidPlacementInput& input, RandomStream& stream, int* pAttempts)
{
    const Matrix33& planetRotation = input.planetBasis.rotation;
    const Vector3 forward = planetRotation.GetForward().GetNormalized();
    const Vector3 up = planetRotation.GetUp();
    const float nearDistance = input.planetRadius + input.nearPlacementDistOffset;
    const float farCandidate = input.hyperspaceExitRadius - input.farPlacementDistOffset;
    // Keeps the range from turning inside out around a small gravity area. With a planet radius of
    // 100 and a near offset of 20, near is 120; an exit radius of 110 less a far offset of 10
    // gives 100, so far becomes 120 and the distance is fixed there.
    const float farDistance = farCandidate > nearDistance ? farCandidate : nearDistance;
    ASSERT_TEXT(farDistance >= nearDistance, L"maxV >= minV");

    GalaxyPosition position;
    int attempts = 0;
    bool collides = true;
    // When the tries run out, the last position stands even if it is too close to another
    // asteroid, so a crowded planet still gets its full count and the loop is sure to end.
    while (collides && attempts < MAX_PLACEMENT_ATTEMPTS)
    {
        const float distance = stream.GetFloat(nearDistance, farDistance);
        // Drawing the limit first and then the angle within it favours directions near the
        // planet's forward: a small angle fits almost any spread, a large one only a large spread.
        // With a variance of 1.0 and a spread of 0.4, the angle lies between -0.4 and 0.4.
        const float spread = stream.GetFloat(0.0f, input.angleVariance);
        const float angle = stream.GetFloat(-spread, spread);
        const Vector3 direction = RotateDirectionAboutAxis(forward, up, angle);
        position = input.planetBasis.position + direction * distance;
        position.Normalize();
        position = position + up * stream.GetFloat(MODULE_HEIGHT_OFFSET_MIN, MODULE_HEIGHT_OFFSET_MAX);
        position.Normalize();
        ++attempts;

        collides = false;
        for (const AsteroidPlacementInput::Placed& other : input.placed)
        {
            // Comes to three times the sum of both radii: 10 and 20 must be at least 90 apart. The
            // height is already part of the position, so the gap is measured in three dimensions,
            // and comparing squares spares a square root.
            const float minDistance = 2.0f * (1.5f * input.asteroidRadius + 1.5f * other.radius);
            if (GalaxyPosition::Difference(position, other.position).GetLengthSquared() < minDistance * minDistance)
            {
                collides = true;
                break;
            }
        }
    }
    if (pAttempts != nullptr)
    {
        *pAttempts = attempts;
    }

    // Only the facing is turned, about the planet's up; the position is settled by now.
    const float turn = stream.GetFloat(0.0f, TWO_PI);
    GalaxyBasis basis;
    basis.position = position;
    Matrix33 rotation;
    rotation.SetOrientation(RotateDirectionAboutAxis(planetRotation.GetForward(), up, turn), up);
    rotation.Orthonormalize();
    basis.rotation = rotation;
    return basis;
}

// Returns how many asteroids were really made, which SetUp takes off the budget for the next kind.
int PlanetResources::SpawnAsteroids(int remaining, const wchar_t* definitionName,
                                    const PlanetResourceAsteroidSetupInfo& setup, float angleVariance, bool isNeutral)
{
    // Drawn before the budget is looked at, so a kind with no room left still uses its draw and
    // the stream's order does not depend on the total.
    int count = g_Core.GetDeterministicRandomStream().GetInt(setup.minCount, setup.maxCount);
    count = count < remaining ? count : remaining;
    if (count <= 0)
    {
        return count;
    }
    Galaxy* pGalaxy = m_pPlanet->GetGalaxy();
    const EntityDefName name(definitionName);
    if (pGalaxy == nullptr || name.GetIndex() < 0)
    {
        // Data that lacks the asteroid kind gives the planet none of it, rather than a broken one.
        LOG(L"Planet resources: no asteroid definition '%s'; none spawned.\n", definitionName);
        return 0;
    }
    const int ownerIndex = PlanetContext::GetOwnerIndex(*m_pPlanet);

    // The planet's values and the variance hold for the whole batch; the offsets, the radius and
    // the list of placed asteroids are filled in again for each asteroid.
    AsteroidPlacementInput input;
    input.planetBasis = PlanetContext::GetBasis(*m_pPlanet);
    input.planetRadius = PlanetContext::GetSpatialRadius(*m_pPlanet);
    input.hyperspaceExitRadius = PlanetContext::GetHyperspaceExitRadius(*m_pPlanet);
    input.angleVariance = angleVariance;

    int spawned = 0;
    for (int i = 0; i < count; ++i)
    {
        Entity* pAsteroid = pGalaxy->CreateEntity(name);
        if (pAsteroid == nullptr)
        {
            // Those made so far stay and are counted, so the budget still matches what exists.
            break;
        }
        if (IResourceAsteroid* pResource = pAsteroid->GetIResourceAsteroidPtr())
        {
            pResource->Init(setup.extractionRate, setup.refineryRate, setup.maxRefineryCount);
        }
        if (IChild* pChild = pAsteroid->GetIChildPtr())
        {
            pChild->SetParent(m_pPlanet);
        }
        if (IPlayerOwned* pOwned = pAsteroid->GetIPlayerOwnedPtr())
        {
            // The asteroid follows the planet's owner even in a neutral batch; there it is the
            // extractor that is made neutral.
            pOwned->SetPlayerIndex(ownerIndex, true);
        }
        m_ResourceAsteroids.PushBack(pAsteroid);
        ++spawned;

        PlanetContext::GetAsteroidPlacementOffsets(*pAsteroid, input.nearPlacementDistOffset,
                                                   input.farPlacementDistOffset);
        input.asteroidRadius = PlanetContext::GetSpatialRadius(*pAsteroid);
        // Taken anew each time round, so that it includes the asteroid placed just before.
        input.placed = m_PlacedDuringSetUp;
        const GalaxyBasis basis = PlaceAsteroid(input, g_Core.GetDeterministicRandomStream());
        PlanetContext::SetBasis(*pAsteroid, basis);
        // Recorded with its own radius, because the spacing test needs the sizes of both
        // asteroids.
        m_PlacedDuringSetUp.push_back({basis.position, input.asteroidRadius});

        if (isNeutral)
        {
            // The asteroid's own definition decides which extractor fits; the name it was created
            // from is used only when that gives Invalid.
            ResourceType::Enum resource = ResourceOfAsteroid(pAsteroid);
            resource = resource != ResourceType::Invalid ? resource : ResourceOfDefinition(definitionName);
            const wchar_t* extractor = resource == ResourceType::Metal     ? L"PLANETMODULE_TECHORBITALMETALEXTRACTOR"
                                       : resource == ResourceType::Crystal ? L"PLANETMODULE_TECHORBITALCRYSTALEXTRACTOR"
                                                                           : nullptr;
            ASSERT_TEXT(extractor != nullptr, L"false");
            IPlanet* pPlanet = m_pPlanet->GetIPlanetPtr();
            // Needs both the extractor's definition and the planet interface; lacking either, the
            // asteroid stays in place without an extractor.
            if (extractor != nullptr && EntityDefName(extractor).GetIndex() >= 0 && pPlanet != nullptr)
            {
                Entity* pModule =
                    pPlanet->modules.AddModule(basis.position, pAsteroid, EntityDefName(extractor), true, true);
                if (pModule != nullptr && pModule->GetIPlayerOwnedPtr() != nullptr &&
                    pModule->GetIPlayerOwnedPtr()->GetPlayerIndex() != -1)
                {
                    // AddModule may have given the extractor an owner, so it is set back to -1,
                    // the index for no player; one that already has -1 is left alone.
                    pModule->GetIPlayerOwnedPtr()->SetPlayerIndex(-1, false);
                }
                if (pModule != nullptr && pModule->GetIBuffContainerPtr() != nullptr &&
                    EntityDefName(L"BuffNeutralCapturableEntity").GetIndex() >= 0)
                {
                    pModule->GetIBuffContainerPtr()->ApplyBuff(EntityDefName(L"BuffNeutralCapturableEntity"), nullptr,
                                                               nullptr, nullptr, nullptr, 0, 0.0f, 0.0f);
                }
            }
        }
    }
    return spawned;
}

// Entry 3 is the growth per unit of elapsed time and entry 1 the maximum. At 99 of 100 with a
// growth of 4, an elapsed 0.5 gives 101, which the last line cuts to 100.
void PlanetResources::UpdatePopulation(float elapsed)
{
    const IPlanet* pPlanet = m_pPlanet->GetIPlanetPtr();
    if (pPlanet == nullptr)
    {
        return;
    }
    float values[4] = {};
    pPlanet->GetPlanetUpgrade().GetPopulationValues(values);
    float growth = values[3];
    if (pPlanet->WasRecentlyBombed(false))
    {
        // Scales only the growth of this step; the people already there are not touched.
        growth *= g_GameplayConstantsSystem.GetPlanetData().populationGrowthPercWhenBombed;
    }
    m_Population += growth * elapsed;
    if (PlanetContext::IsDeveloperToggleOn(L"Max Planet Population"))
    {
        m_Population = values[1];
    }
    // This also brings the population down at once when the maximum has fallen below it.
    m_Population = m_Population < values[1] ? m_Population : values[1];
}

void PlanetResources::ReducePopulation(float amount)
{
    m_Population -= amount;
    // Losing 50 out of 30 leaves 0, so the tax on population cannot turn negative through a loss.
    m_Population = m_Population > 0.0f ? m_Population : 0.0f;
}

// Null, an entity of another kind, an asteroid with an extractor and one of another resource all
// count as not free. The count and the search below share this test, so a count above 0 means the
// search finds one.
bool PlanetResources::IsFreeAsteroidOfType(const Entity* pAsteroid, ResourceType::Enum resource) const
{
    const IResourceAsteroid* pResource = pAsteroid != nullptr ? pAsteroid->GetIResourceAsteroidPtr() : nullptr;
    return pResource != nullptr && pResource->GetExtractor() == nullptr &&
           pResource->GetDefinition().resource == resource;
}

int PlanetResources::CountFreeAsteroids(ResourceType::Enum resource) const
{
    int count = 0;
    for (auto it = m_ResourceAsteroids.Begin(); it != m_ResourceAsteroids.End(); ++it)
    {
        count += IsFreeAsteroidOfType(*it, resource) ? 1 : 0;
    }
    return count;
}

// The first match in list order wins, which after SetUp is the order of spawning.
Entity* PlanetResources::FindFreeAsteroid(ResourceType::Enum resource) const
{
    for (auto it = m_ResourceAsteroids.Begin(); it != m_ResourceAsteroids.End(); ++it)
    {
        if (IsFreeAsteroidOfType(*it, resource))
        {
            return *it;
        }
    }
    return nullptr;
}

float PlanetResources::GetExtractionIncome(ResourceType::Enum resource, int playerIndex) const
{
    float income = 0.0f;
    for (auto it = m_ResourceAsteroids.Begin(); it != m_ResourceAsteroids.End(); ++it)
    {
        const IResourceAsteroid* pResource = (*it)->GetIResourceAsteroidPtr();
        const Entity* pExtractor = pResource != nullptr ? pResource->GetExtractor() : nullptr;
        const IPlanetModule* pModule = pExtractor != nullptr ? pExtractor->GetIPlanetModulePtr() : nullptr;
        // The extractor's own rate: nothing until it is built.
        if (pModule != nullptr && pResource->GetDefinition().resource == resource &&
            IPlayerOwned::GetEntityPlayerOwnerIndex(pExtractor) == playerIndex)
        {
            income += pModule->GetExtractionRate();
        }
    }
    const IPlanet* pPlanet = m_pPlanet->GetIPlanetPtr();
    // The upgrade bonus comes on top and needs no extractor.
    return income + (pPlanet != nullptr ? pPlanet->GetPlanetUpgrade().GetIncomeBonus(resource) : 0.0f);
}

void PlanetResources::GetTaxIncomeInfo(PlanetTaxIncomeInfo& info) const
{
    // Clears what the caller's struct held, so a planet without an owner reports just itself and
    // the default values.
    info = PlanetTaxIncomeInfo();
    info.planet = m_pPlanet;
    const IPlayer* pOwner = PlanetContext::GetOwnerPlayer(*m_pPlanet);
    const IPlanet* pPlanet = m_pPlanet->GetIPlanetPtr();
    if (pOwner == nullptr || pPlanet == nullptr)
    {
        return;
    }
    info.populationTax = m_Population * g_GameplayConstantsSystem.GetPlanetData().baseTaxRatePerPopulation;
    info.researchTaxMultiplier =
        pOwner->GetResearchFloatModifierMultiplier(ResearchFloatModifierType::PopulationTaxRateAdjustment);
    info.upgradeTaxBonus = pPlanet->GetPlanetUpgrade().GetIncomeBonus(ResourceType::Credits);
    info.bonusTax = PlanetContext::GetPlanetBonusFloatSum(*m_pPlanet, PlanetBonusFloatType::AdditiveTaxIncome);
    info.allegiance = pPlanet->GetAllegiance();
    const float kept = 1.0f - PlanetContext::GetBuffFloatModifierTotal(*m_pPlanet, L"PlanetProductionStolen");
    // Stolen shares add up and may pass the whole: a total of 0.3 keeps 0.7, while 1.2 would give
    // -0.2 and is held at 0.
    info.keptShare = kept > 0.0f ? kept : 0.0f;
}

float PlanetResources::ComputeTaxIncome(const PlanetTaxIncomeInfo& info) const
{
    // Allegiance scales the taxes and the planet bonus but not the upgrade part, which may be
    // negative. A multiplier of 1.1, a tax of 10, a bonus of 1, an allegiance of 0.5 and an
    // upgrade part of 2 give (11 + 1) * 0.5 + 2 = 8.
    float income =
        (info.researchTaxMultiplier * info.populationTax + info.bonusTax) * info.allegiance + info.upgradeTaxBonus;
    float speedScalar = 0.0f;
    if (const Galaxy* pGalaxy = m_pPlanet->GetGalaxy())
    {
        speedScalar = g_GameplayConstantsSystem.GetIncomeSpeedData(pGalaxy->GetPlayerSystem().GetGameOptions())
                          .incomeRateGameSpeedScalar;
    }
    income *= ModifierToMultiplier(speedScalar);
    // A penalty is not reduced by stealing.
    if (income >= 0.0f)
    {
        income *= info.keptShare;
    }
    return income;
}

// Reads the owner from the planet, so it has to run after the planet itself has changed hands.
// Only the asteroids are handled here, not the extractors on them.
void PlanetResources::OnPlanetOwnerChanged()
{
    const int ownerIndex = PlanetContext::GetOwnerIndex(*m_pPlanet);
    for (auto it = m_ResourceAsteroids.Begin(); it != m_ResourceAsteroids.End(); ++it)
    {
        IPlayerOwned* pOwned = (*it)->GetIPlayerOwnedPtr();
        if (pOwned != nullptr && pOwned->GetPlayerIndex() != ownerIndex)
        {
            pOwned->SetPlayerIndex(ownerIndex, false);
        }
    }
}

void PlanetResources::OnEntityRemoved(Entity* pEntity)
{
    // Whatever the list holds, a released entity leaves it wholly: the list never keeps a pointer to
    // what is gone.
    while (pEntity != nullptr && m_ResourceAsteroids.Contains(pEntity))
    {
        m_ResourceAsteroids.TryRemove(pEntity);
    }
    // The released entity may be an extractor rather than an asteroid, so each remaining asteroid
    // is asked to let go of it; without that, the asteroid would go on counting as taken.
    for (auto it = m_ResourceAsteroids.Begin(); it != m_ResourceAsteroids.End(); ++it)
    {
        if (IResourceAsteroid* pResource = (*it)->GetIResourceAsteroidPtr())
        {
            pResource->ClearExtractorIf(pEntity);
        }
    }
}

void PlanetResources::RepairAsteroidLinks()
{
    // A save is outside input: a list that named one asteroid twice, or an entity of another kind,
    // would count it twice and keep a pointer to it once it is released.
    EntityList kept;
    for (auto it = m_ResourceAsteroids.Begin(); it != m_ResourceAsteroids.End(); ++it)
    {
        // The first mention is kept and the order stays: A, B, A, null becomes A, B. The order
        // matters because FindFreeAsteroid takes the first match.
        if (*it != nullptr && (*it)->GetIResourceAsteroidPtr() != nullptr && !kept.Contains(*it))
        {
            kept.PushBack(*it);
        }
    }
    m_ResourceAsteroids = kept;
}

} // namespace Yarv

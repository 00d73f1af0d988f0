/*
 * Reads a planet module type from its data file and works out what a module in the galaxy costs
 * and earns. Load fills a definition through Fields and then checks it; the modules refer to that
 * definition and add just two links of their own, to a planet and a resource asteroid. Price and
 * extraction rate are computed anew on each call from the definition, the links and the owning
 * player, so no stored result has to follow a change of owner or research.
 */
#include "Kt/Entity/Interfaces/IPlanetModule.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Report.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IBuildOverTime.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IResourceAsteroid.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"

#include <cmath>

namespace Yarv
{

namespace
{

// A price amount from a data file: a negative or non-finite one is reported and becomes 0.
void SanitizePriceAmount(float& amount)
{
    // The finite test is needed for NaN, for which amount < 0 is false, and for positive infinity.
    // An amount of -50 becomes 0.
    if (!std::isfinite(amount) || amount < 0.0f)
    {
        ASSERT_TEXT(false, L"basePrice amounts are finite and not negative");
        amount = 0.0f;
    }
}

} // namespace

// The members go in by reference, so values land in the definition itself. A new member needs a
// line here to be read at all.
void IPlanetModuleDefinition::Fields(ArchiveFields& fields)
{
    fields.Enum(L"planetUpgradeSlotType", planetUpgradeSlotType, PlanetUpgradeModuleSlotType::Count,
                &PlanetUpgradeModuleSlotType::ToString);
    fields.Float(L"planetUpgradeSlotCount", planetUpgradeSlotCount);
    fields.Block(L"basePrice", basePrice);
    fields.Text(L"NameStringID", nameStringID);
    fields.Text(L"DescriptionStringID", descriptionStringID);
    fields.Enum(L"planetModuleRoleType", planetModuleRoleType, PlanetModuleRoleType::Count,
                &PlanetModuleRoleType::ToString);
    fields.Enum(L"statCountType", statCountType, PlayerEntityCountType::Count, &PlayerEntityCountType::ToString);
    fields.Block(L"Prerequisites", prerequisites);
    fields.Float(L"MaxHullPoints", maxHullPoints);
    fields.Float(L"HullPointRestoreRate", hullPointRestoreRate);
    fields.Float(L"BaseArmorPoints", baseArmorPoints);
    fields.Float(L"MaxShieldPoints", maxShieldPoints);
    fields.Float(L"ShieldPointRestoreRate", shieldPointRestoreRate);
    fields.Float(L"maxShieldMitigation", maxShieldMitigation);
    fields.Float(L"ExperiencePointsForDestroying", experiencePointsForDestroying);
    fields.Enum(L"resourceExtractionType", resourceExtractionType, ResourceType::Count, &ResourceType::ToString);
    fields.Float(L"cultureSpreadRate", cultureSpreadRate);
    fields.Bool(L"isAffectedBySimilarModuleCostResearch", isAffectedBySimilarModuleCostResearch);
    fields.Float(L"placementRadius", placementRadius);
    fields.Float(L"nearPlacementDistOffset", nearPlacementDistOffset);
    fields.Float(L"farPlacementDistOffset", farPlacementDistOffset);
    fields.Int(L"spawnCount", spawnCount);
    fields.Line(L"swapMineType", swapMineType);
}

void IPlanetModuleDefinition::Load(Archive& archive)
{
    FieldsArchivable<IPlanetModuleDefinition>::Load(archive);
    // The defaults, -1 for both offsets and 0 for spawnCount, fail these checks, so a definition
    // left unfilled is reported too. The checks change no value.
    ASSERT_TEXT(farPlacementDistOffset >= 0.0f, L"m_farPlacementDistOffset >= 0.f");
    ASSERT_TEXT(nearPlacementDistOffset >= 0.0f, L"m_nearPlacementDistOffset >= 0.f");
    ASSERT(spawnCount > 0);
    // A module links to a single asteroid, so a spawnCount of 3 is accepted only while
    // resourceExtractionType is Invalid.
    ASSERT_TEXT(spawnCount == 1 || resourceExtractionType == ResourceType::Invalid,
                L"spawnCount == 1 || m_resourceExtractionType == Resource::Invalid");
    // The price is corrected and not just reported, because GetPrice scales it by 0 to 1, which
    // would leave a negative amount negative.
    SanitizePriceAmount(basePrice.credits);
    SanitizePriceAmount(basePrice.metal);
    SanitizePriceAmount(basePrice.crystal);
}

IPlanetModule::~IPlanetModule()
{
    ASSERT_TEXT(m_pPlanet == nullptr, L"m_pPlanet == NULL");
    ASSERT_TEXT(m_pResourceAsteroid == nullptr, L"resourceAsteroid == NULL");
}

// The factor stays 1, the full base price, when the module has no owner, its type is not affected
// by the research, no galaxy is given or the player is not found.
Price IPlanetModule::GetPrice(const Galaxy* pGalaxy) const
{
    float factor = 1.0f;
    const IPlayerOwned* const pOwned = GetOwner()->GetIPlayerOwnedPtr();
    const int ownerIndex = pOwned != nullptr ? pOwned->GetPlayerIndex() : -1;
    if (ownerIndex != -1 && m_Definition.isAffectedBySimilarModuleCostResearch && pGalaxy != nullptr)
    {
        const Entity* const pPlayer = pGalaxy->GetPlayerSystem().GetAnyPlayer(ownerIndex);
        const IPlayer* const pIPlayer = pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
        if (pIPlayer != nullptr)
        {
            factor = 1.0f -
                     pIPlayer->GetResearchFloatModifier(ResearchFloatModifierType::ModuleCostForSimilarTypesAdjustment);
            // A modifier that is not a number leaves the price as it is.
            if (std::isnan(factor))
            {
                factor = 1.0f;
            }
            // A modifier of 0.25 gives 0.75 and passes; 1.3 gives -0.3 and so 0; -0.2 gives 1.2
            // and so 1. NaN must be handled before this, since both comparisons are false for it.
            factor = factor < 0.0f ? 0.0f : (factor > 1.0f ? 1.0f : factor);
        }
    }
    return Price(m_Definition.basePrice, factor);
}

float IPlanetModule::GetExtractionRate() const
{
    // An extractor earns nothing until it is built, nor while dead or switched off by a buff.
    const IBuildOverTime* const pBuild = GetOwner()->GetIBuildOverTimePtr();
    // Without a build-over-time interface there is no active state to ask for, so such a module
    // works until it is dead.
    const bool isActive = pBuild != nullptr ? pBuild->IsActive() : !IDamage::IsEntityDead(GetOwner());
    if (m_pResourceAsteroid == nullptr || !isActive)
    {
        return 0.0f;
    }
    const IPlayerOwned* const pOwned = GetOwner()->GetIPlayerOwnedPtr();
    const int ownerIndex = pOwned != nullptr ? pOwned->GetPlayerIndex() : -1;
    const Galaxy* const pGalaxy = GetOwner()->GetGalaxy();
    const Entity* const pPlayer =
        (pGalaxy != nullptr && ownerIndex != -1) ? pGalaxy->GetPlayerSystem().GetAnyPlayer(ownerIndex) : nullptr;
    return IResourceAsteroid::GetExtractionRate(m_pResourceAsteroid, pPlayer);
}

void IPlanetModule::SetPlanet(Entity* pPlanet)
{
    // Setting the planet it already has is reported, and so is clearing a link that is already
    // null.
    ASSERT_TEXT(m_pPlanet != pPlanet, L"m_pPlanet != _planet");
    m_pPlanet = pPlanet;
}

// Null and entities that are no module give -1, so IsEntityOfRoleType called with -1 is true for
// them.
int IPlanetModule::GetEntityRoleType(const Entity* pEntity)
{
    const IPlanetModule* const pModule = pEntity != nullptr ? pEntity->GetIPlanetModulePtr() : nullptr;
    return pModule != nullptr ? pModule->GetDefinition().planetModuleRoleType : -1;
}

// Reads straight into the links, past SetPlanet and its check, in the order that Write puts them
// out.
void IPlanetModule::Read(Archive& archive)
{
    ArchivableEntityPtr planet(&m_pPlanet);
    archive.ReadSingleLine(L"Planet", planet);
    ArchivableEntityPtr asteroid(&m_pResourceAsteroid);
    archive.ReadSingleLine(L"resourceAsteroid", asteroid);
}

void IPlanetModule::Write(Archive& archive) const
{
    const ArchivableEntityPtr planet(static_cast<Entity* const*>(&m_pPlanet));
    archive.WriteSingleLine(L"Planet", planet);
    const ArchivableEntityPtr asteroid(static_cast<Entity* const*>(&m_pResourceAsteroid));
    archive.WriteSingleLine(L"resourceAsteroid", asteroid);
}

uint32_t IPlanetModule::GetCheckSum() const
{
    return (CheckSum::FromEntity(m_pPlanet) + CheckSum::FromEntity(m_pResourceAsteroid)).GetBits();
}

} // namespace Yarv

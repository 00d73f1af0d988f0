/*
 * Works out what a player earns per second from the planets, star bases, trade ports, extractors
 * and refineries it owns, and pays it into the player's stocks. Recalculate rebuilds the refinery
 * links and then sums raw rates; ApplyIncome multiplies the stored rates by the elapsed seconds
 * and books them through the owner's AddResource. Between two recalculations the rate getters read
 * the same stored sums, so a change in what the player owns shows only after the next Recalculate.
 * The figures for one place are instead gathered from the entities at each call. Research loss is
 * taken off on reading and is never part of the stored rates.
 */
#include "Kt/Player/PlayerEconomyRates.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Report.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlanetConnection.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IRefinery.h"
#include "Kt/Entity/Interfaces/IResourceAsteroid.h"
#include "Kt/Entity/Interfaces/IStarBase.h"
#include "Kt/Entity/Interfaces/ITradePort.h"
#include "Kt/Entity/Support/PlanetResources.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"

namespace Yarv
{

namespace
{

// The player's extractors on the asteroids of the planet join the refinery.
void LinkRefineryToPlanet(IRefinery& refinery, const Entity* pPlanet, int playerIndex)
{
    // A null entity or one that is no planet is passed over, so the caller may hand in the far end
    // of a phase lane without checking it.
    const IPlanet* const pPlanet2 = pPlanet != nullptr ? pPlanet->GetIPlanetPtr() : nullptr;
    if (pPlanet2 == nullptr)
    {
        return;
    }
    const EntityList& asteroids = pPlanet2->GetPlanetResources().GetResourceAsteroids();
    for (EntityList::ConstIterator i = asteroids.Begin(); i != asteroids.End(); ++i)
    {
        IResourceAsteroid* const pAsteroid = (*i)->GetIResourceAsteroidPtr();
        Entity* const pExtractor = pAsteroid != nullptr ? pAsteroid->GetExtractor() : nullptr;
        // An extractor joins a refinery once, even when two lanes lead to the same planet and it
        // is visited twice. The asteroid's count rises only together with the list, so both keep
        // telling the same number of links.
        if (pExtractor != nullptr && IPlayerOwned::GetEntityPlayerOwnerIndex(pExtractor) == playerIndex &&
            !refinery.GetResourceExtractors().Contains(pExtractor))
        {
            refinery.AddResourceExtractor(pExtractor);
            pAsteroid->IncrementRefineryCount();
        }
    }
}

// A trade port counts at the body it stands at and at every body above it in the tree (a star holds
// its planets), so a star's figure takes in the ports at its planets.
bool IsEconomyPlaceAtOrAroundBody(const Entity* pPlace, const Entity& orbitBody)
{
    // The walk starts at the place itself, so a port standing directly at the body counts. A null
    // place ends the loop at once and gives false.
    for (const Entity* pBody = pPlace; pBody != nullptr; pBody = IChild::GetEntityParent(pBody))
    {
        if (pBody == &orbitBody)
        {
            return true;
        }
    }
    return false;
}

// A refinery reaches the extractors at its own planet and at the planets one phase lane away, the
// same reach its links are rebuilt with.
bool IsRefineryPlanetInReach(const Entity* pRefineryPlanet, const Entity& planet)
{
    // Null is expected here: the caller passes on whatever planet the module reports.
    if (pRefineryPlanet == nullptr)
    {
        return false;
    }
    if (pRefineryPlanet == &planet)
    {
        return true;
    }
    // Without an orbit body there are no lanes to follow, and the refinery reaches its own planet
    // alone.
    const IOrbitBody* const pWell = pRefineryPlanet->GetIOrbitBodyPtr();
    if (pWell == nullptr)
    {
        return false;
    }
    const EntityList& lanes = pWell->GetPhaseLaneConnections();
    for (EntityList::ConstIterator lane = lanes.Begin(); lane != lanes.End(); ++lane)
    {
        const IPlanetConnection* const pLane = (*lane)->GetIPlanetConnectionPtr();
        if (pLane != nullptr && pLane->GetOtherEndPoint(pRefineryPlanet) == &planet)
        {
            return true;
        }
    }
    return false;
}

} // namespace

// Runs in two passes: first the counts of all asteroids worked by this player are cleared, then
// each refinery is emptied and linked again. The passes must not be merged, because refineries
// share asteroids: clearing a count after the first refinery had been linked would lose its link.
// An asteroid in reach of two refineries ends with a count of 2, however often this runs.
void PlayerEconomyRates::RebuildRefineryLinks()
{
    const int playerIndex = m_Owner.GetIndex();
    const EntityList& extractors = m_Owner.GetOwnedResourceExtractors();
    for (EntityList::ConstIterator i = extractors.Begin(); i != extractors.End(); ++i)
    {
        const IPlanetModule* const pModule = (*i)->GetIPlanetModulePtr();
        Entity* const pAsteroid = pModule != nullptr ? pModule->GetResourceAsteroid() : nullptr;
        // An extractor still on its way to its asteroid has none yet.
        if (pAsteroid != nullptr && pAsteroid->GetIResourceAsteroidPtr() != nullptr)
        {
            pAsteroid->GetIResourceAsteroidPtr()->ClearRefineryCount();
        }
    }
    const EntityList& refineries = m_Owner.GetOwnedRefineries();
    for (EntityList::ConstIterator i = refineries.Begin(); i != refineries.End(); ++i)
    {
        IRefinery* const pRefinery = (*i)->GetIRefineryPtr();
        if (pRefinery == nullptr)
        {
            continue;
        }
        // Emptied before the planet is looked up, so a refinery without a planet keeps no links
        // from an earlier run.
        pRefinery->ClearResourceExtractors();
        const IPlanetModule* const pModule = (*i)->GetIPlanetModulePtr();
        const Entity* const pPlanet = pModule != nullptr ? pModule->GetPlanet() : nullptr;
        ASSERT_TEXT(pPlanet != nullptr, L"planet != 0");
        if (pPlanet == nullptr)
        {
            continue;
        }
        LinkRefineryToPlanet(*pRefinery, pPlanet, playerIndex);
        const IOrbitBody* const pWell = pPlanet->GetIOrbitBodyPtr();
        if (pWell == nullptr)
        {
            continue;
        }
        // One step along the lanes only: planets two lanes away are left out.
        // IsRefineryPlanetInReach follows the same rule for the info card, so a change of reach
        // has to be made in both.
        const EntityList& lanes = pWell->GetPhaseLaneConnections();
        for (EntityList::ConstIterator lane = lanes.Begin(); lane != lanes.End(); ++lane)
        {
            const IPlanetConnection* const pLane = (*lane)->GetIPlanetConnectionPtr();
            if (pLane != nullptr)
            {
                LinkRefineryToPlanet(*pRefinery, pLane->GetOtherEndPoint(pPlanet), playerIndex);
            }
        }
    }
}

// Replaces all the rates with fresh sums. The refinery links come first, because the refinery
// income read at the end should rest on the current links. Until the galaxy has started the links
// are left as they are, but the rates are still summed.
void PlayerEconomyRates::Recalculate()
{
    const Entity* const pPlayerEntity = m_Owner.GetOwner();
    const Galaxy* const pGalaxy = pPlayerEntity != nullptr ? pPlayerEntity->GetGalaxy() : nullptr;
    if (pGalaxy != nullptr && pGalaxy->IsStartedUp())
    {
        RebuildRefineryLinks();
    }
    // The loops below add to the members themselves, so without this reset each run would pile its
    // income on top of the last one.
    m_PlanetTaxIncomeRate = 0.0f;
    m_PlanetUpkeepRate = 0.0f;
    m_StarBaseTaxIncomeRate = 0.0f;
    m_TradeNetworkIncomeRate = 0.0f;
    m_MetalExtractionRate = 0.0f;
    m_CrystalExtractionRate = 0.0f;
    m_MetalRefineryIncomeRate = 0.0f;
    m_CrystalRefineryIncomeRate = 0.0f;
    const EntityList& planets = m_Owner.GetOwnedPlanets();
    for (EntityList::ConstIterator i = planets.Begin(); i != planets.End(); ++i)
    {
        const IPlanet* pPlanet = (*i)->GetIPlanetPtr();
        if (pPlanet == nullptr)
        {
            continue;
        }
        PlanetTaxIncomeInfo info;
        pPlanet->GetPlanetResources().GetTaxIncomeInfo(info);
        const float income = pPlanet->GetPlanetResources().ComputeTaxIncome(info);
        // Planets that earn and planets that cost are summed apart, since the research loss lowers
        // tax but not upkeep. Upkeep is kept as a positive rate: planets at 5, -2 and 3 give a tax
        // rate of 8 and an upkeep rate of 2.
        if (income >= 0.0f)
        {
            m_PlanetTaxIncomeRate += income;
        }
        else
        {
            m_PlanetUpkeepRate -= income;
        }
    }
    const EntityList& tradePorts = m_Owner.GetOwnedTradePorts();
    for (EntityList::ConstIterator i = tradePorts.Begin(); i != tradePorts.End(); ++i)
    {
        if (const ITradePort* pPort = (*i)->GetITradePortPtr())
        {
            m_TradeNetworkIncomeRate += pPort->GetTradeIncome();
        }
    }
    // Star bases have no planet resources to ask for tax, so theirs is worked out here as
    // population times the base rate, with the player's research multiplier. The factor is the
    // same for each star base and is computed once.
    const float taxPerPopulation =
        g_GameplayConstantsSystem.GetPlanetData().baseTaxRatePerPopulation *
        m_Owner.GetResearchFloatModifierMultiplier(ResearchFloatModifierType::PopulationTaxRateAdjustment);
    const EntityList& starBases = m_Owner.GetOwnedStarBases();
    for (EntityList::ConstIterator i = starBases.Begin(); i != starBases.End(); ++i)
    {
        m_StarBaseTaxIncomeRate +=
            IStarBase::GetEntityUpgradePropertyValue(*i, StarBaseUpgradePropertyType::Population) * taxPerPopulation;
    }
    // Goes over the planets where the player has extractors rather than the planets it owns, and
    // passes the player's index so that the planet can tell whose extraction is asked for.
    const EntityList& extractorPlanets = m_Owner.GetOwnedResourceExtractorPlanets();
    for (EntityList::ConstIterator i = extractorPlanets.Begin(); i != extractorPlanets.End(); ++i)
    {
        const IPlanet* pPlanet = (*i)->GetIPlanetPtr();
        if (pPlanet != nullptr)
        {
            const PlanetResources& resources = pPlanet->GetPlanetResources();
            m_MetalExtractionRate += resources.GetExtractionIncome(ResourceType::Metal, m_Owner.GetIndex());
            m_CrystalExtractionRate += resources.GetExtractionIncome(ResourceType::Crystal, m_Owner.GetIndex());
        }
    }
    const EntityList& refineries = m_Owner.GetOwnedRefineries();
    for (EntityList::ConstIterator i = refineries.Begin(); i != refineries.End(); ++i)
    {
        if (const IRefinery* pRefinery = (*i)->GetIRefineryPtr())
        {
            m_MetalRefineryIncomeRate += pRefinery->GetRefineryIncome(ResourceType::Metal);
            m_CrystalRefineryIncomeRate += pRefinery->GetRefineryIncome(ResourceType::Crystal);
        }
    }
}

// Gives the factor for planet tax or extraction of a player run by the computer. Without a player
// system, or for a player that is not a normal one, the factor is 1 and the income stays
// unchanged.
float PlayerEconomyRates::GetComputerIncomeScalar(bool isExtraction) const
{
    const PlayerSystem* pPlayerSystem = m_Owner.GetPlayerSystem();
    if (pPlayerSystem == nullptr || !m_Owner.IsNormalPlayer() || !m_Owner.IsPlayerAIControlled())
    {
        return 1.0f;
    }
    return pPlayerSystem->GetAIDifficultyIncomeScalar(m_Owner.GetIndex(), isExtraction);
}

// Pays the stored rates for a span of seconds, with the research loss applied, and then takes the
// planet upkeep. Each source is booked under its own call, so that gains and losses do not cancel
// out before the statistics see them. The difficulty scalar enters here alone; the rate getters
// give a computer player's income without it.
void PlayerEconomyRates::ApplyIncome(float seconds)
{
    float planetIncome = GetPlanetTaxIncomeRate(true) * seconds;
    // Only a gain is scaled. A loss share above 1 would turn the income negative, and the scalar
    // must not enlarge that. Star base tax is added afterwards and stays unscaled.
    if (planetIncome > 0.0f)
    {
        planetIncome *= GetComputerIncomeScalar(false);
    }
    m_Owner.AddResource(ResourceType::Credits, planetIncome + GetStarBaseTaxIncomeRate(true) * seconds,
                        ResourceChangeContext::GainedFromPlanetIncome);
    m_Owner.AddResource(ResourceType::Credits, GetTradeNetworkIncomeRate(true) * seconds,
                        ResourceChangeContext::GainedFromCargoShip);

    // Upkeep never drives credits below 0; a stock already below 0 is brought back to 0.
    const float owed = m_PlanetUpkeepRate * seconds;
    // Read after the income has been added, so that what was just earned can pay the upkeep. With
    // 10 in stock, 20 earned and 50 owed, the stock stands at 30, upkeep takes those 30 and the
    // stock ends at 0; the other 20 are not carried over.
    const float credits = m_Owner.GetResourceAmount(ResourceType::Credits, UISimulationContext::Simulation);
    const float upkeep = owed < credits ? owed : credits;
    m_Owner.AddResource(ResourceType::Credits, -upkeep, ResourceChangeContext::LostToPlanetIncome);

    const ResourceType::Enum materials[] = {ResourceType::Metal, ResourceType::Crystal};
    for (ResourceType::Enum type : materials)
    {
        // Metal and crystal follow the same path: extraction is scaled for a computer player,
        // refinery income is not. Refinery income shares its change context with trade income.
        float extraction = GetExtractionRate(type, true) * seconds;
        if (extraction > 0.0f)
        {
            extraction *= GetComputerIncomeScalar(true);
        }
        m_Owner.AddResource(type, extraction, ResourceChangeContext::GainedFromResourceAsteroid);
        m_Owner.AddResource(type, GetRefineryIncomeRate(type, true) * seconds,
                            ResourceChangeContext::GainedFromCargoShip);
    }
}

float PlayerEconomyRates::ApplyIncomeLoss(float rate, bool isLossApplied) const
{
    if (!isLossApplied)
    {
        return rate;
    }
    return rate - rate * m_Owner.GetResearchFloatModifier(ResearchFloatModifierType::IncomePercLost);
}

float PlayerEconomyRates::GetPlanetTaxIncomeRate(bool isLossApplied) const
{
    return ApplyIncomeLoss(m_PlanetTaxIncomeRate, isLossApplied);
}

float PlayerEconomyRates::GetStarBaseTaxIncomeRate(bool isLossApplied) const
{
    return ApplyIncomeLoss(m_StarBaseTaxIncomeRate, isLossApplied);
}

float PlayerEconomyRates::GetTradeNetworkIncomeRate(bool isLossApplied) const
{
    return ApplyIncomeLoss(m_TradeNetworkIncomeRate, isLossApplied);
}

// Credits are not extracted, so asking for them is a caller's mistake and asserts, just like an
// invalid type.
float PlayerEconomyRates::GetExtractionRate(ResourceType::Enum type, bool isLossApplied) const
{
    switch (type)
    {
        case ResourceType::Metal:
            return ApplyIncomeLoss(m_MetalExtractionRate, isLossApplied);
        case ResourceType::Crystal:
            return ApplyIncomeLoss(m_CrystalExtractionRate, isLossApplied);
        default:
            ASSERT(false);
            return 0.0f;
    }
}

float PlayerEconomyRates::GetRefineryIncomeRate(ResourceType::Enum type, bool isLossApplied) const
{
    switch (type)
    {
        case ResourceType::Metal:
            return ApplyIncomeLoss(m_MetalRefineryIncomeRate, isLossApplied);
        case ResourceType::Crystal:
            return ApplyIncomeLoss(m_CrystalRefineryIncomeRate, isLossApplied);
        default:
            ASSERT(false);
            return 0.0f;
    }
}

// The loss lowers the tax only; upkeep is taken off in full. Tax of 100, upkeep of 10 and a loss
// of 0.2 give 80 - 10 = 70. The result is negative when upkeep exceeds the tax.
float PlayerEconomyRates::GetNetPlanetIncomeRate(bool isLossApplied) const
{
    return GetPlanetTaxIncomeRate(isLossApplied) - m_PlanetUpkeepRate;
}

// Credits add buff credits to the stored rates, spread over the window in which they were
// gathered: 120 buff credits over 60 seconds count as 2 per second. The research loss does not
// touch that part. An invalid type reads 0 without an assert, unlike in the getters for one
// source.
float PlayerEconomyRates::GetTotalIncomeRate(ResourceType::Enum type, bool isLossApplied) const
{
    switch (type)
    {
        case ResourceType::Credits:
            return GetNetPlanetIncomeRate(isLossApplied) + GetTradeNetworkIncomeRate(isLossApplied) +
                   GetStarBaseTaxIncomeRate(isLossApplied) +
                   m_Owner.GetBuffCredits() / PlayerEconomy::BUFF_CREDIT_WINDOW_SECONDS;
        case ResourceType::Metal:
        case ResourceType::Crystal:
            return GetExtractionRate(type, isLossApplied) + GetRefineryIncomeRate(type, isLossApplied);
        default:
            return 0.0f;
    }
}

// A price serves as the carrier of the three rates, so the market conversion for prices can be
// used. The credits part may be negative when upkeep exceeds income, and so may the result.
float PlayerEconomyRates::GetIncomeValue() const
{
    const Price income(GetIncomeRate(ResourceType::Credits), GetIncomeRate(ResourceType::Metal),
                       GetIncomeRate(ResourceType::Crystal));
    return m_Owner.GetPriceValueInCredits(income);
}

// Adds the plain income value of each peace partner, not its combined one. Partners of partners
// are therefore left out, and two players at peace do not call each other endlessly.
float PlayerEconomyRates::GetCombinedIncomeValue(const IPlayer& player)
{
    float value = player.GetIncomeValue();
    const PlayerSystem* pPlayers = player.GetPlayerSystem();
    if (pPlayers == nullptr)
    {
        return value;
    }
    for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
    {
        const Entity* pOther = pPlayers->GetNormalPlayer(i);
        if (pOther != nullptr && pOther->GetIPlayerPtr() != nullptr && player.IsAtPeaceWithOther(i))
        {
            value += pOther->GetIPlayerPtr()->GetIncomeValue();
        }
    }
    return value;
}

// Compares the combined values of all normal players, so players at peace with each other are
// measured as a group.
float PlayerEconomyRates::GetHighestCombinedIncomeValue(const PlayerSystem& players)
{
    bool isAnyPlayer = false;
    float highest = 0.0f;
    for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
    {
        const Entity* pPlayer = players.GetNormalPlayer(i);
        if (pPlayer == nullptr || pPlayer->GetIPlayerPtr() == nullptr)
        {
            continue;
        }
        const float value = GetCombinedIncomeValue(*pPlayer->GetIPlayerPtr());
        // The first player is taken whatever its value, because values can be negative: with -8
        // and -5 the result is -5, where a plain comparison with the starting 0 would give 0.
        if (!isAnyPlayer || value > highest)
        {
            highest = value;
            isAnyPlayer = true;
        }
    }
    return highest;
}

// Gathers the raw income of the ports at a body and below it, without the research loss. The
// figures of a star and of its planets overlap: a port earning 3 at a planet adds 3 to both, so
// they must not be summed.
float PlayerEconomyRates::GetTradeIncomeAtOrbitBody(const Entity& orbitBody) const
{
    float income = 0.0f;
    const EntityList& tradePorts = m_Owner.GetOwnedTradePorts();
    for (EntityList::ConstIterator i = tradePorts.Begin(); i != tradePorts.End(); ++i)
    {
        const ITradePort* const pPort = (*i)->GetITradePortPtr();
        if (pPort != nullptr && IsEconomyPlaceAtOrAroundBody(IChild::GetEntityOrbitBody(*i), orbitBody))
        {
            income += pPort->GetTradeIncome();
        }
    }
    return income;
}

// Asks the planet directly, so the figure is current even between two recalculations. It is raw,
// without research loss or difficulty scalar.
float PlayerEconomyRates::GetExtractionRateAtPlanet(const Entity& planet, ResourceType::Enum type) const
{
    if (type != ResourceType::Metal && type != ResourceType::Crystal)
    {
        ASSERT(false);
        return 0.0f;
    }
    const IPlanet* pPlanet = planet.GetIPlanetPtr();
    return pPlanet != nullptr ? pPlanet->GetPlanetResources().GetExtractionIncome(type, m_Owner.GetIndex()) : 0.0f;
}

// A refinery counts with its whole income at each planet it reaches, since its income is not split
// by planet. One that earns 4 and has two neighbouring planets shows 4 at all three, while the
// player's rate holds it once.
float PlayerEconomyRates::GetRefineryIncomeAtPlanet(const Entity& planet, ResourceType::Enum type) const
{
    if (type != ResourceType::Metal && type != ResourceType::Crystal)
    {
        ASSERT(false);
        return 0.0f;
    }
    float income = 0.0f;
    const EntityList& refineries = m_Owner.GetOwnedRefineries();
    for (EntityList::ConstIterator i = refineries.Begin(); i != refineries.End(); ++i)
    {
        const IRefinery* const pRefinery = (*i)->GetIRefineryPtr();
        const IPlanetModule* const pModule = (*i)->GetIPlanetModulePtr();
        if (pRefinery != nullptr && pModule != nullptr && IsRefineryPlanetInReach(pModule->GetPlanet(), planet))
        {
            income += pRefinery->GetRefineryIncome(type);
        }
    }
    return income;
}

// Covers all stored rates, so machines whose sums differ can be told apart. A rate added to the
// class belongs here and in Load and Save too.
uint32_t PlayerEconomyRates::GetCheckSum() const
{
    const CheckSum sum = CheckSum::FromFloat(m_PlanetTaxIncomeRate) + CheckSum::FromFloat(m_PlanetUpkeepRate) +
                         CheckSum::FromFloat(m_StarBaseTaxIncomeRate) + CheckSum::FromFloat(m_TradeNetworkIncomeRate) +
                         CheckSum::FromFloat(m_MetalExtractionRate) + CheckSum::FromFloat(m_CrystalExtractionRate) +
                         CheckSum::FromFloat(m_MetalRefineryIncomeRate) +
                         CheckSum::FromFloat(m_CrystalRefineryIncomeRate);
    return sum.GetBits();
}

// Restores the rates as they were saved, so income can be read and paid before the next
// Recalculate. Names and order match Save and have to be changed together with it.
void PlayerEconomyRates::Load(Archive& archive)
{
    archive.ReadFloat(L"planetTaxIncomeRate", m_PlanetTaxIncomeRate);
    archive.ReadFloat(L"planetUpkeepRate", m_PlanetUpkeepRate);
    archive.ReadFloat(L"tradeNetworkIncomeRate", m_TradeNetworkIncomeRate);
    archive.ReadFloat(L"starBaseTaxIncomeRate", m_StarBaseTaxIncomeRate);
    archive.ReadFloat(L"metalExtractionRate", m_MetalExtractionRate);
    archive.ReadFloat(L"crystalExtractionRate", m_CrystalExtractionRate);
    archive.ReadFloat(L"metalRefineryIncomeRate", m_MetalRefineryIncomeRate);
    archive.ReadFloat(L"crystalRefineryIncomeRate", m_CrystalRefineryIncomeRate);
}

void PlayerEconomyRates::Save(Archive& archive) const
{
    archive.WriteFloat(L"planetTaxIncomeRate", m_PlanetTaxIncomeRate);
    archive.WriteFloat(L"planetUpkeepRate", m_PlanetUpkeepRate);
    archive.WriteFloat(L"tradeNetworkIncomeRate", m_TradeNetworkIncomeRate);
    archive.WriteFloat(L"starBaseTaxIncomeRate", m_StarBaseTaxIncomeRate);
    archive.WriteFloat(L"metalExtractionRate", m_MetalExtractionRate);
    archive.WriteFloat(L"crystalExtractionRate", m_CrystalExtractionRate);
    archive.WriteFloat(L"metalRefineryIncomeRate", m_MetalRefineryIncomeRate);
    archive.WriteFloat(L"crystalRefineryIncomeRate", m_CrystalRefineryIncomeRate);
}

} // namespace Yarv

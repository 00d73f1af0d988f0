#pragma once

#include "Engine/Archive/Archivable.h"
#include "Kt/Player/PlayerEconomyTypes.h"

#include <cstdint>

namespace Yarv
{

class Entity;
class IPlayer;
class PlayerSystem;

// A player's income per second from what it owns, recomputed once a simulated second and then
// paid into its economy with planet upkeep taken out of the credits. The rates are raw sums; the
// fleet upkeep (research's IncomePercLost) is taken off when they are read with loss applied.
//
// A base of the player entity, which saves it as a block of its own: its Load and Save are not
// virtual, so that they never meet the entity's own.
class PlayerEconomyRates
{
public:
    explicit PlayerEconomyRates(IPlayer& owner) : m_Owner(owner) {}

    // Also rebuilds the refinery links, once the galaxy has started.
    void Recalculate();
    // Each of this player's refineries serves the player's extractors on the asteroids of its planet
    // and of the planets one phase lane away; each asteroid counts the refineries drawing from it.
    void RebuildRefineryLinks();
    void ApplyIncome(float seconds);

    float ApplyIncomeLoss(float rate, bool isLossApplied) const;
    float GetPlanetTaxIncomeRate(bool isLossApplied) const;
    float GetStarBaseTaxIncomeRate(bool isLossApplied) const;
    float GetTradeNetworkIncomeRate(bool isLossApplied) const;
    // Metal or crystal; another type reads 0.
    float GetExtractionRate(ResourceType::Enum type, bool isLossApplied) const;
    float GetRefineryIncomeRate(ResourceType::Enum type, bool isLossApplied) const;
    float GetPlanetUpkeepRate() const { return m_PlanetUpkeepRate; }
    float GetNetPlanetIncomeRate(bool isLossApplied) const;
    float GetTotalIncomeRate(ResourceType::Enum type, bool isLossApplied) const;
    float GetIncomeRate(ResourceType::Enum type) const { return GetTotalIncomeRate(type, true); }

    // The income of all three resources in credits, metal and crystal at the market's buy values.
    float GetIncomeValue() const;
    // The player's income value with that of every normal player it is at peace with.
    static float GetCombinedIncomeValue(const IPlayer& player);
    // The largest combined income value among the normal players; 0 without any.
    static float GetHighestCombinedIncomeValue(const PlayerSystem& players);

    // What this player earns at one place, for the planet's info card.
    float GetTradeIncomeAtOrbitBody(const Entity& orbitBody) const;
    float GetExtractionRateAtPlanet(const Entity& planet, ResourceType::Enum type) const;
    float GetRefineryIncomeAtPlanet(const Entity& planet, ResourceType::Enum type) const;

    uint32_t GetCheckSum() const;
    void Load(Archive& archive);
    void Save(Archive& archive) const;

protected:
    ~PlayerEconomyRates() = default;

private:
    // The AI difficulty's scalars of planet tax and of extraction; 1 for a player no computer runs.
    float GetComputerIncomeScalar(bool isExtraction) const;

    IPlayer& m_Owner;
    float m_PlanetTaxIncomeRate = 0.0f;
    float m_PlanetUpkeepRate = 0.0f;
    float m_StarBaseTaxIncomeRate = 0.0f;
    float m_TradeNetworkIncomeRate = 0.0f;
    float m_MetalExtractionRate = 0.0f;
    float m_CrystalExtractionRate = 0.0f;
    float m_MetalRefineryIncomeRate = 0.0f;
    float m_CrystalRefineryIncomeRate = 0.0f;
};

} // namespace Yarv

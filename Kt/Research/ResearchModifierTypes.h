#pragma once

#include <cstdint>

namespace Yarv
{

// The research float modifiers that players' economies read. The rest of the vocabulary, with its
// names for the definition files, joins with research subjects.
namespace ResearchFloatModifierType
{

enum Enum : int32_t
{
    Invalid = -1,
    BountyBoughtAdjustment,
    BountyCollectedAdjustment,
    CapitalShipMaxSlots,
    CreditCostAdjustment,
    DerivativeCreditsFromPurchasesPercent,
    IncomePercLost,
    PlanetSlotsShipsAdjustment,
    PopulationTaxRateAdjustment,
    ResourceCostAdjustment,
    ScuttleValueAdjustment,
    ShipMaxSlots,
    Count
};

} // namespace ResearchFloatModifierType

// The one rule by which a summed modifier becomes a factor: growth adds, shrinking divides, so that
// +1 doubles and -1 halves.
inline float ModifierToMultiplier(float modifier)
{
    return modifier >= 0.0f ? 1.0f + modifier : 1.0f / (1.0f - modifier);
}

} // namespace Yarv

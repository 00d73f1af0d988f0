#pragma once

#include <cstdint>

namespace Yarv
{

// The figures of a planet that a planet bonus can raise. Named in bonus definition keys
// ("floatBonus:<name>", "intBonus:<name>"); -1 is none.
namespace PlanetBonusFloatType
{

enum Enum : int32_t
{
    Invalid = -1,
    AdditiveCultureSpreadPerc,
    AdditivePopulation,
    AdditivePlanetHealth,
    AdditiveSlotsCivilian,
    AdditiveSlotsTactical,
    AdditiveTaxIncome,
    AdditiveTradeIncomePerc,
    MetalIncomePerc,
    CrystalIncomePerc,
    GravityWellRadiusPerc,
    ModuleBuildCostPerc,
    ModuleBuildRatePerc,
    PlanetUpgradeBuildCostPerc,
    PlanetUpgradeBuildRatePerc,
    PopulationGrowthPerc,
    Count
};

// "Invalid" for -1; null, asserted, for anything else outside the range.
const wchar_t* ToString(Enum type);

} // namespace PlanetBonusFloatType

namespace PlanetBonusIntType
{

enum Enum : int32_t
{
    Invalid = -1,
    ModuleConstructors,
    SpacePonies,
    Count
};

const wchar_t* ToString(Enum type);

} // namespace PlanetBonusIntType

} // namespace Yarv

/*
 * Looks up the names of the planet bonus figures, with one table for the float bonuses and one for
 * the whole-number bonuses.
 */
#include "Kt/Entity/Support/PlanetBonusType.h"

#include "Engine/Archive/ArchiveEnum.h"

namespace Yarv
{

namespace
{

// Read row by row, the names follow the enum: MetalIncomePerc is 7 and ends the second row. A new
// figure needs its name at the same position.
const wchar_t* const FLOAT_TYPE_NAMES[PlanetBonusFloatType::Count] = {
    L"AdditiveCultureSpreadPerc",  L"AdditivePopulation",         L"AdditivePlanetHealth",    L"AdditiveSlotsCivilian",
    L"AdditiveSlotsTactical",      L"AdditiveTaxIncome",          L"AdditiveTradeIncomePerc", L"MetalIncomePerc",
    L"CrystalIncomePerc",          L"GravityWellRadiusPerc",      L"ModuleBuildCostPerc",     L"ModuleBuildRatePerc",
    L"PlanetUpgradeBuildCostPerc", L"PlanetUpgradeBuildRatePerc", L"PopulationGrowthPerc",
};

const wchar_t* const INT_TYPE_NAMES[PlanetBonusIntType::Count] = {
    L"ModuleConstructors",
    L"SpacePonies",
};

} // namespace

const wchar_t* PlanetBonusFloatType::ToString(Enum type)
{
    return ArchiveEnum::NameOf(type, FLOAT_TYPE_NAMES);
}

const wchar_t* PlanetBonusIntType::ToString(Enum type)
{
    return ArchiveEnum::NameOf(type, INT_TYPE_NAMES);
}

} // namespace Yarv

/*
 * Turns an achievement value into its text name by using the value as an index into one table. The
 * names double as keys in saved files, so the table has to stay in step with the enum in both
 * order and spelling.
 */
#include "Kt/Core/AchievementType.h"

#include "Engine/Archive/ArchiveEnum.h"

namespace Yarv
{

namespace
{

// Entry order must match the enum: HasWonAsTech is 0 and takes the first name, HasWonAsPsi is 1
// and takes the second. A surplus name fails to compile, but a missing one does not: the names
// after the gap move to the wrong values and the last entry becomes null.
constexpr const wchar_t* ACHIEVEMENT_NAMES[AchievementType::Count] = {
    L"HasWonAsTech",
    L"HasWonAsPsi",
    L"HasWonAsPhase",
    L"HasWonAsRandom",
    L"HasWonAgainst1AI",
    L"HasWonAgainst2AI",
    L"HasWonAgainst3AI",
    L"HasWonAgainst4AI",
    L"HasWonWithNoCapitalShips",
    L"HasWonWithNoSquads",
    L"HasWonWithNoTacticalModules",
    L"HasWonWithNoFrigates",
    L"HasResearchedAllCombatTech",
    L"HasResearchedAllCombatPsi",
    L"HasResearchedAllCombatPhase",
    L"HasResearchedAllNonCombatTech",
    L"HasResearchedAllNonCombatPsi",
    L"HasResearchedAllNonCombatPhase",
    L"HasFoundEveryArtifact",
    L"HasBuiltEveryCapitalShipTypeTech",
    L"HasBuiltEveryCapitalShipTypePsi",
    L"HasBuiltEveryCapitalShipTypePhase",
    L"HasReachedMaxCapitalShipLevel",
    L"HasBuiltSquads",
    L"HasMaxedCapitalShipSlots",
    L"HasMaxedShipSlots",
    L"HasDoneQuests",
    L"HasTravelledStarLane",
    L"HasTravelledWormHole",
    L"HasGivenCredits",
    L"HasGivenMetal",
    L"HasGivenCrystal",
    L"HasFormedAllianceCeaseFire",
    L"HasFormedAlliancePeaceTreaty",
    L"HasFormedAllianceTrade",
    L"HasFormedAllianceInternalVision",
    L"HasFormedAllianceExternalVision",
    L"HasPopulation",
    L"HasMadeTaxIncome",
    L"HasMadeTradeIncome",
    L"HasMadeMetalIncome",
    L"HasMadeCrystalIncome",
    L"HasMadeRefineryIncome",
    L"HasUsedCulture",
    L"HasBombedPlanet",
    L"HasKilledFrigates",
    L"HasKilledCapitalShips",
    L"HasKilledModules",
    L"HasKilledFighters",
    L"HasKilledPirates",
    L"HasKilledTradeShips",
    L"HasKilledRefineryShips",
    L"HasKilledModuleConstructors",
    L"HasColonizedPiratePlanet",
    L"HasFoundSpacePonies",
    L"HasColonizedPlanets",
    L"HasBoughtMetal",
    L"HasSoldMetalToMarket",
    L"HasBoughtCrystal",
    L"HasSoldCrystalToMarket",
    L"HasSoldResourcesToPlayers",
    L"HasIncreasedBounty",
    L"HasPreviewedRandomGalaxy",
};

} // namespace

// The table has no entry for Invalid, which is -1; values outside the table are left to NameOf.
const wchar_t* AchievementType::ToString(Enum type)
{
    return ArchiveEnum::NameOf(type, ACHIEVEMENT_NAMES);
}

} // namespace Yarv

#pragma once

#include <cstdint>

namespace Yarv
{

// The achievements the person at this machine can earn. The names are the keys of the per-user
// achievements file and of the blocks of the achievements' definition file; the values never move.
namespace AchievementType
{

enum Enum : int32_t
{
    Invalid = -1,
    HasWonAsTech,
    HasWonAsPsi,
    HasWonAsPhase,
    HasWonAsRandom,
    HasWonAgainst1AI,
    HasWonAgainst2AI,
    HasWonAgainst3AI,
    HasWonAgainst4AI,
    HasWonWithNoCapitalShips,
    HasWonWithNoSquads,
    HasWonWithNoTacticalModules,
    HasWonWithNoFrigates,
    HasResearchedAllCombatTech,
    HasResearchedAllCombatPsi,
    HasResearchedAllCombatPhase,
    HasResearchedAllNonCombatTech,
    HasResearchedAllNonCombatPsi,
    HasResearchedAllNonCombatPhase,
    HasFoundEveryArtifact,
    HasBuiltEveryCapitalShipTypeTech,
    HasBuiltEveryCapitalShipTypePsi,
    HasBuiltEveryCapitalShipTypePhase,
    HasReachedMaxCapitalShipLevel,
    HasBuiltSquads,
    HasMaxedCapitalShipSlots,
    HasMaxedShipSlots,
    HasDoneQuests,
    HasTravelledStarLane,
    HasTravelledWormHole,
    HasGivenCredits,
    HasGivenMetal,
    HasGivenCrystal,
    HasFormedAllianceCeaseFire,
    HasFormedAlliancePeaceTreaty,
    HasFormedAllianceTrade,
    HasFormedAllianceInternalVision,
    HasFormedAllianceExternalVision,
    HasPopulation,
    HasMadeTaxIncome,
    HasMadeTradeIncome,
    HasMadeMetalIncome,
    HasMadeCrystalIncome,
    HasMadeRefineryIncome,
    HasUsedCulture,
    HasBombedPlanet,
    HasKilledFrigates,
    HasKilledCapitalShips,
    HasKilledModules,
    HasKilledFighters,
    HasKilledPirates,
    HasKilledTradeShips,
    HasKilledRefineryShips,
    HasKilledModuleConstructors,
    HasColonizedPiratePlanet,
    HasFoundSpacePonies,
    HasColonizedPlanets,
    HasBoughtMetal,
    HasSoldMetalToMarket,
    HasBoughtCrystal,
    HasSoldCrystalToMarket,
    HasSoldResourcesToPlayers,
    HasIncreasedBounty,
    HasPreviewedRandomGalaxy,
    Count
};

// "Invalid" for -1; null, asserted, for anything else outside the range.
const wchar_t* ToString(Enum type);

} // namespace AchievementType

} // namespace Yarv

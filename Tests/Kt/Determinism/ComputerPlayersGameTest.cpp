#include "Kt/AI/BuildAI.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IResearchSubject.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyScenarioFileSystem.h"
#include "Kt/Player/PlayerStats.h"
#include "Kt/Player/PlayerSystem.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"

#include <gtest/gtest.h>
#include <vector>

namespace Yarv
{
namespace
{

using Determinism::CheckSums;
using Determinism::Harness;

// The medium random map seats six; the shipped large one's ten-seat half hour is a benchmark.
constexpr int SEAT_COUNT = 6;
constexpr int TICKS_PER_MINUTE = 6000;
// Long enough for every seat to send its colony ship to a planet of its own and settle it.
constexpr int GAME_MINUTES = 4;

// What each seat holds at one moment.
struct SeatState
{
    int planets = 0;
    int missions = 0;
    // Gravity wells other than the home planet that the seat has explored.
    int wellsExploredAbroad = 0;
    // Credits the seat's build planners have paid, by what they bought.
    float researchSpent = 0.0f;
    float modulesSpent = 0.0f;
    // Research levels done or queued, and modules owned.
    int researchLevels = 0;
    int modules = 0;
    // What the seat gained from the market: credits for its sales, metal and crystal it bought.
    float marketGains = 0.0f;
};

std::vector<SeatState> InspectSeats(Game& game)
{
    std::vector<SeatState> seats(SEAT_COUNT);
    Galaxy& galaxy = game.GetGalaxy();
    for (int i = 0; i < SEAT_COUNT; ++i)
    {
        const Entity* const pPlayer = galaxy.GetPlayerSystem().GetNormalPlayer(i);
        if (pPlayer == nullptr)
        {
            continue;
        }
        const IPlayer& player = *pPlayer->GetIPlayerPtr();
        seats[i].planets = player.GetOwnedPlanets().Size();
        seats[i].missions = player.GetMissionManagement().GetMissions().Size();
        const BuildAI& buildAI = player.GetBuildAI();
        seats[i].researchSpent = buildAI.GetSpending(BuildSpendingType::Research);
        seats[i].modulesSpent = buildAI.GetSpending(BuildSpendingType::PlanetModuleLogistics) +
                                buildAI.GetSpending(BuildSpendingType::PlanetModuleTactical);
        const EntityList& subjects = player.GetResearchSubjects();
        for (auto it = subjects.Begin(); it != subjects.End(); ++it)
        {
            const IResearchSubject* const pSubject = (*it)->GetIResearchSubjectPtr();
            seats[i].researchLevels +=
                pSubject->GetCurrentLevel(true) + pSubject->GetQueuedLevels(UISimulationContext::Simulation);
        }
        seats[i].modules = player.GetOwnedPlanetModules().Size();
        const ResourceChangeTotals& totals = player.GetResourceChangeTotals();
        seats[i].marketGains =
            totals.GetContextTotal(ResourceType::Credits, ResourceChangeContext::GainedFromStockMarketPurchase) +
            totals.GetContextTotal(ResourceType::Metal, ResourceChangeContext::GainedFromStockMarketPurchase) +
            totals.GetContextTotal(ResourceType::Crystal, ResourceChangeContext::GainedFromStockMarketPurchase);
        const Entity* const pHome = player.GetHomePlanet();
        for (const EntityType::Enum type : {EntityType::Planet, EntityType::Star})
        {
            const EntityList& wells = galaxy.GetEntityListOfType(type);
            for (auto it = wells.Begin(); it != wells.End(); ++it)
            {
                const PlayerOrbitBodyInfo* const pInfo = (*it)->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(i);
                if (pInfo != nullptr && pInfo->IsExplored() && *it != pHome)
                {
                    ++seats[i].wellsExploredAbroad;
                }
            }
        }
    }
    return seats;
}

// Six computer players and no human on the shipped medium random map. Left to themselves they
// explore the wells around their homes and colonise planets there with the ships they start with,
// and their build planners spend their money: every seat orders modules, funding them on the
// market, and half of them buy research within the four minutes; two runs agree on every tick, and
// so does the game continued from a save halfway through.
TEST(ComputerPlayersGameTest, ComputerSeatsExpandAlikeInEveryRunAndAcrossASave)
{
    const int gameTicks = GAME_MINUTES * TICKS_PER_MINUTE;
    const int saveTick = gameTicks / 2;
    Harness::Options options{4711, 1, Harness::GalaxyKind::Generated};
    options.mapName = L"Random-Medium";
    options.mapLocation = GalaxyScenarioFileLocation::BuiltInMedium;
    options.seatCount = SEAT_COUNT;
    options.humanName = nullptr;
    options.isCommanding = false;
    std::vector<SeatState> atStart;
    options.setUp = [&atStart](Game& game) { atStart = InspectSeats(game); };
    std::vector<SeatState> atEnd;
    options.inspectAtEnd = [&atEnd](Game& game) { atEnd = InspectSeats(game); };
    Harness harness(options);

    const CheckSums first = harness.RunNewGame(gameTicks, saveTick, L"ComputerPlayersGame");
    ASSERT_EQ(atStart.size(), static_cast<size_t>(SEAT_COUNT));
    ASSERT_EQ(atEnd.size(), static_cast<size_t>(SEAT_COUNT));
    for (int i = 0; i < SEAT_COUNT; ++i)
    {
        EXPECT_GT(atStart[i].planets, 0) << "seat " << i << " starts with a home";
        EXPECT_GT(atEnd[i].planets, atStart[i].planets) << "seat " << i << " colonised";
        EXPECT_GT(atEnd[i].wellsExploredAbroad, atStart[i].wellsExploredAbroad)
            << "seat " << i << " explored beyond what it knew at the start";
        EXPECT_GE(atEnd[i].missions, 2) << "seat " << i << " keeps its explorers";
        EXPECT_GT(atEnd[i].modulesSpent, 0.0f) << "seat " << i << " ordered modules";
        EXPECT_GT(atEnd[i].modules, atStart[i].modules) << "seat " << i << " has modules of its own";
        EXPECT_GT(atEnd[i].marketGains, 0.0f) << "seat " << i << " traded on the market to fund them";
    }
    int researchingSeats = 0;
    for (const SeatState& seat : atEnd)
    {
        researchingSeats += seat.researchSpent > 0.0f && seat.researchLevels > 0 ? 1 : 0;
    }
    EXPECT_GE(researchingSeats, 3) << "half the seats bought research";
    const std::vector<SeatState> firstEnd = atEnd;

    const CheckSums second = harness.RunNewGame(gameTicks);
    ASSERT_EQ(Determinism::FirstDifference(first, second), -1);

    const CheckSums continued = harness.ContinueSavedGame(L"ComputerPlayersGame", gameTicks);
    ASSERT_EQ(continued.size(), first.size() - static_cast<size_t>(saveTick));
    const CheckSums tail(first.begin() + saveTick, first.end());
    EXPECT_EQ(Determinism::FirstDifference(tail, continued), -1);
    for (int i = 0; i < SEAT_COUNT; ++i)
    {
        EXPECT_EQ(atEnd[i].planets, firstEnd[i].planets) << "seat " << i << " after the save";
    }
}

} // namespace
} // namespace Yarv

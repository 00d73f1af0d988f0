#include "Kt/AI/BuildAI.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IMission.h"
#include "Kt/Entity/Interfaces/IMissionAttackPlanet.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Support/AttackMissionType.h"
#include "Kt/Entity/Support/MissionType.h"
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

constexpr int HOUR_SEAT_COUNT = 10;
constexpr int HOUR_TICKS = 60 * 60 * 100;
// How often the script looks at the missions: an attack stays under way far longer than this.
constexpr int HOUR_LOOK_PERIOD = 500;

// What each seat did over the hour.
struct HourSeat
{
    // An attack mission of the seat's was launched, or one of another's was launched at its planet.
    bool hasAttacked = false;
    bool wasAttacked = false;
    float researchSpent = 0.0f;
    // Credits from the seat's sales, metal and crystal from its purchases.
    float marketGains = 0.0f;
};

// Every launched attack (under way: launching or attacking) marks its owner and the owner of its
// target planet.
void LookAtAttacks(Game& game, std::vector<HourSeat>& seats)
{
    PlayerSystem& players = game.GetGalaxy().GetPlayerSystem();
    for (int i = 0; i < HOUR_SEAT_COUNT; ++i)
    {
        const Entity* const pPlayer = players.GetNormalPlayer(i);
        if (pPlayer == nullptr)
        {
            continue;
        }
        EntityList attacks;
        pPlayer->GetIPlayerPtr()->GetMissionManagement().GetAttackMissionsOfAttackType(AttackMissionType::AttackPlanet,
                                                                                       attacks);
        for (auto it = attacks.Begin(); it != attacks.End(); ++it)
        {
            if (!(*it)->GetIMissionAttackPlanetPtr()->IsUnderWay())
            {
                continue;
            }
            seats[static_cast<size_t>(i)].hasAttacked = true;
            const int victim = IPlayerOwned::GetEntityPlayerOwnerIndex((*it)->GetIMissionPtr()->GetTarget());
            if (victim >= 0 && victim < HOUR_SEAT_COUNT)
            {
                seats[static_cast<size_t>(victim)].wasAttacked = true;
            }
        }
    }
}

void InspectHourSeats(Game& game, std::vector<HourSeat>& seats)
{
    PlayerSystem& players = game.GetGalaxy().GetPlayerSystem();
    for (int i = 0; i < HOUR_SEAT_COUNT; ++i)
    {
        const Entity* const pPlayer = players.GetNormalPlayer(i);
        if (pPlayer == nullptr)
        {
            continue;
        }
        const IPlayer& player = *pPlayer->GetIPlayerPtr();
        HourSeat& seat = seats[static_cast<size_t>(i)];
        seat.researchSpent = player.GetBuildAI().GetSpending(BuildSpendingType::Research);
        const ResourceChangeTotals& totals = player.GetResourceChangeTotals();
        seat.marketGains =
            totals.GetContextTotal(ResourceType::Credits, ResourceChangeContext::GainedFromStockMarketPurchase) +
            totals.GetContextTotal(ResourceType::Metal, ResourceChangeContext::GainedFromStockMarketPurchase) +
            totals.GetContextTotal(ResourceType::Crystal, ResourceChangeContext::GainedFromStockMarketPurchase);
    }
}

// The shipped large random map with ten computer seats and no human, for a whole game hour. The
// seats expand until they meet, then fight: every seat has launched an attack or had one launched at
// its planets, every seat has bought research and traded on the market, and a second run agrees on
// every tick of the game's own checksum.
TEST(ComputerPlayersHourGameTest, TenComputerSeatsFightWithinTheHourAlikeInEveryRun)
{
    Harness::Options options{4711, 1, Harness::GalaxyKind::Generated};
    options.mapName = L"Random-Large";
    options.mapLocation = GalaxyScenarioFileLocation::BuiltInLarge;
    options.seatCount = HOUR_SEAT_COUNT;
    options.humanName = nullptr;
    options.isCommanding = false;
    // The game's own sync checksum (every 50 ticks) rather than the full sum on every tick: the full
    // sum would make the hour several times longer than CI allows a test.
    options.isSummedEveryTick = false;
    std::vector<HourSeat> seats(HOUR_SEAT_COUNT);
    options.script = [&seats](Game& game, int tick)
    {
        if (tick % HOUR_LOOK_PERIOD == 0)
        {
            LookAtAttacks(game, seats);
        }
    };
    options.inspectAtEnd = [&seats](Game& game) { InspectHourSeats(game, seats); };
    Harness harness(options);

    const CheckSums first = harness.RunNewGame(HOUR_TICKS);
    for (int i = 0; i < HOUR_SEAT_COUNT; ++i)
    {
        const HourSeat& seat = seats[static_cast<size_t>(i)];
        EXPECT_TRUE(seat.hasAttacked || seat.wasAttacked) << "seat " << i << " fought";
        EXPECT_GT(seat.researchSpent, 0.0f) << "seat " << i << " bought research";
        EXPECT_GT(seat.marketGains, 0.0f) << "seat " << i << " traded on the market";
    }

    seats.assign(HOUR_SEAT_COUNT, HourSeat());
    const CheckSums second = harness.RunNewGame(HOUR_TICKS);
    EXPECT_EQ(Determinism::FirstDifference(first, second), -1);
}

} // namespace
} // namespace Yarv

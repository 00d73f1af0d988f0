/*
 * Prints the progress of games played by computer seats to standard output for a person to read,
 * and asserts nothing. Both tests skip themselves unless the environment gives a positive number
 * of minutes. Otherwise each fills in its options and hands them to RunReport, which installs a
 * callback that picks the reports by tick and then runs the game. The seat and diplomacy reports
 * keep no state, while the result report compares each seat with a vector shared over the whole
 * run.
 */
#include "Kt/AI/BuildAI.h"
#include "Kt/AI/PlayerDiplomacyAI.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Support/FrigateRoleType.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyScenarioFileSystem.h"
#include "Kt/Galaxy/GalaxySetup.h"
#include "Kt/Player/PlayerSetup.h"
#include "Kt/Player/PlayerSystem.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace Yarv
{
namespace
{

using Determinism::Harness;

// The reports count 100 ticks to a second, so a minute is 60 * 100 ticks.
constexpr int REPORT_TICKS_PER_MINUTE = 6000;

// What a seat holds and has left unspent at a look, as one line.
void ReportSeats(Game& game, int seatCount, int minute)
{
    PlayerSystem& players = game.GetGalaxy().GetPlayerSystem();
    std::printf("minute %d\n", minute);
    for (int i = 0; i < seatCount; ++i)
    {
        const Entity* const pPlayer = players.GetNormalPlayer(i);
        // An empty seat is passed over but keeps its number, so the seats printed after it still
        // show their own index.
        if (pPlayer == nullptr)
        {
            continue;
        }
        const IPlayer& player = *pPlayer->GetIPlayerPtr();
        // The three lists are created anew for each seat, so no count can carry over from the seat
        // before.
        EntityList combat;
        player.GetOwnedCombatFrigates(combat);
        EntityList cargo;
        player.GetOwnedFrigatesWithRole(FrigateRoleType::Cargo, cargo);
        EntityList constructors;
        player.GetOwnedFrigatesWithRole(FrigateRoleType::ModuleConstructor, constructors);
        const BuildAI& build = player.GetBuildAI();
        float spent = 0.0f;
        // The total runs over every spending type below Count, so it also holds types that the
        // line does not print separately.
        for (int k = 0; k < BuildSpendingType::Count; ++k)
        {
            spent += build.GetSpending(static_cast<BuildSpendingType::Enum>(k));
        }
        // The arguments must stay in the order of the format. Warships counts the combat frigates,
        // while frigates counts all owned ones. In the pairs joined by a plus, modules are
        // tactical then logistics, and upgrades are planet then star base.
        std::printf("  seat %d%s planets %d capital %d warships %d frigates %d cargo %d constructors %d "
                    "credits %.0f metal %.0f crystal %.0f supply %.0f/%.0f spent %.0f (ships %.0f+%.0f "
                    "research %.0f modules %.0f+%.0f upgrades %.0f+%.0f bounty %.0f) planner %d\n",
                    i, player.HasLost() ? " (lost)" : "", player.GetOwnedPlanets().Size(),
                    player.GetOwnedCapitalShips().Size(), combat.Size(), player.GetOwnedFrigates().Size(), cargo.Size(),
                    constructors.Size(), static_cast<double>(player.GetResourceAmount(ResourceType::Credits)),
                    static_cast<double>(player.GetResourceAmount(ResourceType::Metal)),
                    static_cast<double>(player.GetResourceAmount(ResourceType::Crystal)),
                    static_cast<double>(player.GetSupplySlotsUsedByShips(UISimulationContext::Simulation)),
                    static_cast<double>(player.GetMaxSupplySlots(false)), static_cast<double>(spent),
                    static_cast<double>(build.GetSpending(BuildSpendingType::CapitalShip)),
                    static_cast<double>(build.GetSpending(BuildSpendingType::Frigate)),
                    static_cast<double>(build.GetSpending(BuildSpendingType::Research)),
                    static_cast<double>(build.GetSpending(BuildSpendingType::PlanetModuleTactical)),
                    static_cast<double>(build.GetSpending(BuildSpendingType::PlanetModuleLogistics)),
                    static_cast<double>(build.GetSpending(BuildSpendingType::PlanetUpgrade)),
                    static_cast<double>(build.GetSpending(BuildSpendingType::StarBaseUpgrade)),
                    static_cast<double>(build.GetSpending(BuildSpendingType::Bounty)), build.GetCurrentPlannerIndex());
    }
    // Flushing after each look shows the lines while a long game is still running, even when the
    // output goes to a file.
    std::fflush(stdout);
}

// Where each seat stands towards a diplomatic victory, as one line: its points of the points that
// win, its rate a second, the support the others give it, and its result (1 won, 2 lost) with its kind.
void ReportDiplomacy(Game& game, int seatCount, int tick)
{
    PlayerSystem& players = game.GetGalaxy().GetPlayerSystem();
    // Remainder and division bind equally and run from left to right: tick 33000 gives 33000 /
    // 6000 = 5 minutes and 33000 % 6000 / 100 = 30 seconds, printed as 5:30.
    std::printf("%d:%02d diplomacy", tick / REPORT_TICKS_PER_MINUTE, tick % REPORT_TICKS_PER_MINUTE / 100);
    for (int i = 0; i < seatCount; ++i)
    {
        const Entity* const pPlayer = players.GetNormalPlayer(i);
        if (pPlayer == nullptr)
        {
            continue;
        }
        const IPlayer& player = *pPlayer->GetIPlayerPtr();
        const PlayerDiplomacyAI& diplomacy = player.GetDiplomacyAI();
        std::printf(" | %d: %.2f/%.0f %+.4f/s support %.1f", i, static_cast<double>(diplomacy.GetDiplomaticPoints()),
                    static_cast<double>(diplomacy.GetDiplomaticVictoryPoints()),
                    static_cast<double>(diplomacy.GetDiplomaticRate()),
                    static_cast<double>(diplomacy.GetDiplomaticSupport()));
        // Zero means that the seat's result is still open, so the result and its kind are left
        // off.
        if (player.GetGameResult() != 0)
        {
            std::printf(" result %d kind %d", player.GetGameResult(), player.GetVictoryKind());
        }
    }
    std::printf("\n");
    std::fflush(stdout);
}

// The first time a seat's result is decided, when and how.
void ReportResults(Game& game, int seatCount, int tick, std::vector<int>& results)
{
    PlayerSystem& players = game.GetGalaxy().GetPlayerSystem();
    for (int i = 0; i < seatCount; ++i)
    {
        const Entity* const pPlayer = players.GetNormalPlayer(i);
        // The stored result starts at 0, so an undecided seat is skipped, and so is one whose
        // result was already printed. The vector needs one element for each seat.
        if (pPlayer == nullptr || pPlayer->GetIPlayerPtr()->GetGameResult() == results[static_cast<size_t>(i)])
        {
            continue;
        }
        const IPlayer& player = *pPlayer->GetIPlayerPtr();
        results[static_cast<size_t>(i)] = player.GetGameResult();
        std::printf("%d:%02d seat %d %s (kind %d)\n", tick / REPORT_TICKS_PER_MINUTE,
                    tick % REPORT_TICKS_PER_MINUTE / 100, i, player.HasWon() ? "won" : "lost", player.GetVictoryKind());
        std::fflush(stdout);
    }
}

int ReportMinutes()
{
    // An unset variable gives 0, and so does text that atoi cannot read as a number. Both make the
    // tests skip.
    const char* const pMinutes = std::getenv("CALVORIN_PLANNER_REPORT");
    return pMinutes != nullptr ? std::atoi(pMinutes) : 0;
}

// The options come by value, so the settings made here stay out of the caller's copy. What the
// caller chose for the map and the lobby is kept.
void RunReport(Harness::Options options, int seatCount, int minutes)
{
    options.humanName = nullptr;
    options.isCommanding = false;
    options.seatCount = seatCount;
    options.isSummedEveryTick = false;
    // The callback outlives this statement and may be copied, so it holds the results through a
    // shared pointer: every copy then sees what has already been printed.
    auto results = std::make_shared<std::vector<int>>(static_cast<size_t>(seatCount), 0);
    options.script = [seatCount, results](Game& game, int tick)
    {
        // Tick 0 is divisible by everything, so it is excluded. The first seat report comes at
        // tick 60000, minute 10.
        if (tick > 0 && tick % (10 * REPORT_TICKS_PER_MINUTE) == 0)
        {
            ReportSeats(game, seatCount, tick / REPORT_TICKS_PER_MINUTE);
        }
        if (tick > 0 && tick % (5 * REPORT_TICKS_PER_MINUTE) == 0)
        {
            ReportDiplomacy(game, seatCount, tick);
        }
        // Results are looked for once a second, so a printed time lags the decision by less than
        // 100 ticks.
        if (tick % 100 == 0)
        {
            ReportResults(game, seatCount, tick, *results);
        }
    };
    // The closing look covers lengths that are no multiple of ten: a run of 25 minutes reports at
    // 10, at 20 and at its end.
    options.inspectAtEnd = [seatCount, minutes](Game& game) { ReportSeats(game, seatCount, minutes); };
    Harness harness(options);
    harness.RunNewGame(minutes * REPORT_TICKS_PER_MINUTE);
}

PlayerAIDifficulty::Enum ReportDifficulty()
{
    // Hard applies only when the variable is unset. Text that is no number becomes 0 through atoi
    // and is used as that difficulty.
    const char* const pDifficulty = std::getenv("CALVORIN_PLANNER_REPORT_DIFFICULTY");
    return pDifficulty != nullptr ? static_cast<PlayerAIDifficulty::Enum>(std::atoi(pDifficulty))
                                  : PlayerAIDifficulty::Hard;
}

// Reports, not checks: how the computer seats spend in a duel from an even start and in the
// ten-seat game of the large map, every ten minutes, where they stand towards a diplomatic victory
// every five, and when a seat wins or loses. Run by hand with CALVORIN_PLANNER_REPORT set
// to the game minutes (and CALVORIN_PLANNER_REPORT_DIFFICULTY to a difficulty's number).
TEST(PlannerSpendingReportGameTest, TwoSeatsFromAnEvenStart)
{
    const int minutes = ReportMinutes();
    if (minutes <= 0)
    {
        GTEST_SKIP() << "run by hand with CALVORIN_PLANNER_REPORT";
    }
    Harness::Options options{4711, 0, Harness::GalaxyKind::Generated};
    const PlayerAIDifficulty::Enum difficulty = ReportDifficulty();
    // The difficulty is captured by value because the harness calls this later, and both seats get
    // the same one.
    options.chooseInLobby = [difficulty](GalaxySetup&, PlayerSetup& playerSetup)
    {
        for (int i = 0; i < 2; ++i)
        {
            playerSetup.GetSlot(i).aiDifficulty = difficulty;
        }
    };
    RunReport(options, 2, minutes);
}

// Differs from the duel in more than size: every seat is Hard whatever the environment says about
// difficulty, and the diplomatic victory is switched on, which gives the diplomacy lines a goal.
TEST(PlannerSpendingReportGameTest, TenSeatsOfTheLargeMap)
{
    const int minutes = ReportMinutes();
    if (minutes <= 0)
    {
        GTEST_SKIP() << "run by hand with CALVORIN_PLANNER_REPORT";
    }
    Harness::Options options{4711, 1, Harness::GalaxyKind::Generated};
    options.mapName = L"Random-Large";
    options.mapLocation = GalaxyScenarioFileLocation::BuiltInLarge;
    options.chooseInLobby = [](GalaxySetup& galaxySetup, PlayerSetup& playerSetup)
    {
        galaxySetup.gameOptions.diplomaticVictoryEnabled = true;
        // The count must match the seat count passed to RunReport below.
        for (int i = 0; i < 10; ++i)
        {
            playerSetup.GetSlot(i).aiDifficulty = PlayerAIDifficulty::Hard;
        }
    };
    RunReport(options, 10, minutes);
}

} // namespace
} // namespace Yarv

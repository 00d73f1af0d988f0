#include "Engine/Debug/Report.h"
#include "Kt/AI/BuildAI.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IResearchSubject.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyScenarioFileSystem.h"
#include "Kt/Player/PlayerStats.h"
#include "Kt/Player/PlayerSystem.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"
#include "Tests/Support/ReportRecorder.h"

#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

using Determinism::CheckSums;
using Determinism::Harness;

// The shipped large random map seats ten.
constexpr int SEAT_COUNT = 10;
constexpr int TICKS_PER_MINUTE = 6000;
constexpr int GAME_MINUTES = 30;
constexpr int SAVE_MINUTE = 15;

// What each seat holds at one moment.
struct SeatState
{
    int planets = 0;
    // The seat's missions, by entity id.
    std::set<int> missions;
    // Gravity wells the seat has explored in star systems other than its home planet's.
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

struct GalaxyState
{
    std::vector<SeatState> seats = std::vector<SeatState>(SEAT_COUNT);
    // The star bases and space mines the seats own.
    int starBases = 0;
    int mines = 0;
};

int CountSeated(Galaxy& galaxy, EntityType::Enum type)
{
    int count = 0;
    const EntityList& entities = galaxy.GetEntityListOfType(type);
    for (auto it = entities.Begin(); it != entities.End(); ++it)
    {
        const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(*it);
        count += owner >= 0 && owner < SEAT_COUNT ? 1 : 0;
    }
    return count;
}

GalaxyState InspectGalaxy(Game& game)
{
    GalaxyState state;
    Galaxy& galaxy = game.GetGalaxy();
    for (int i = 0; i < SEAT_COUNT; ++i)
    {
        const Entity* const pPlayer = galaxy.GetPlayerSystem().GetNormalPlayer(i);
        if (pPlayer == nullptr)
        {
            continue;
        }
        SeatState& seat = state.seats[static_cast<size_t>(i)];
        const IPlayer& player = *pPlayer->GetIPlayerPtr();
        seat.planets = player.GetOwnedPlanets().Size();
        const EntityList& missions = player.GetMissionManagement().GetMissions();
        for (auto it = missions.Begin(); it != missions.End(); ++it)
        {
            seat.missions.insert((*it)->GetEntityID());
        }
        const BuildAI& buildAI = player.GetBuildAI();
        seat.researchSpent = buildAI.GetSpending(BuildSpendingType::Research);
        seat.modulesSpent = buildAI.GetSpending(BuildSpendingType::PlanetModuleLogistics) +
                            buildAI.GetSpending(BuildSpendingType::PlanetModuleTactical);
        const EntityList& subjects = player.GetResearchSubjects();
        for (auto it = subjects.Begin(); it != subjects.End(); ++it)
        {
            const IResearchSubject* const pSubject = (*it)->GetIResearchSubjectPtr();
            seat.researchLevels +=
                pSubject->GetCurrentLevel(true) + pSubject->GetQueuedLevels(UISimulationContext::Simulation);
        }
        seat.modules = player.GetOwnedPlanetModules().Size();
        const ResourceChangeTotals& totals = player.GetResourceChangeTotals();
        seat.marketGains =
            totals.GetContextTotal(ResourceType::Credits, ResourceChangeContext::GainedFromStockMarketPurchase) +
            totals.GetContextTotal(ResourceType::Metal, ResourceChangeContext::GainedFromStockMarketPurchase) +
            totals.GetContextTotal(ResourceType::Crystal, ResourceChangeContext::GainedFromStockMarketPurchase);
        const Entity* const pHomeStar = IChild::GetEntityStar(player.GetHomePlanet());
        for (const EntityType::Enum type : {EntityType::Planet, EntityType::Star})
        {
            const EntityList& wells = galaxy.GetEntityListOfType(type);
            for (auto it = wells.Begin(); it != wells.End(); ++it)
            {
                const PlayerOrbitBodyInfo* const pInfo = (*it)->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(i);
                const Entity* const pStar = type == EntityType::Star ? *it : IChild::GetEntityStar(*it);
                if (pInfo != nullptr && pInfo->IsExplored() && pStar != pHomeStar)
                {
                    ++seat.wellsExploredAbroad;
                }
            }
        }
    }
    state.starBases = CountSeated(galaxy, EntityType::StarBase);
    state.mines = CountSeated(galaxy, EntityType::SpaceMine);
    return state;
}

// The missions the log says each seat started and ended, by entity id, from the player AI's lines
// "AI <index>-<name>: mission <id> <type> started (...)" and "... ended.".
struct MissionLog
{
    std::vector<std::multiset<int>> started = std::vector<std::multiset<int>>(SEAT_COUNT);
    std::vector<std::multiset<int>> ended = std::vector<std::multiset<int>>(SEAT_COUNT);
    // The started lines of each seat by mission type, e.g. "Explore".
    std::vector<std::multiset<std::string>> startedTypes = std::vector<std::multiset<std::string>>(SEAT_COUNT);
};

MissionLog ReadMissionLog(const std::string& log)
{
    MissionLog missions;
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line))
    {
        const size_t ai = line.find("AI ");
        const size_t mission = line.find(": mission ", ai);
        if (ai == std::string::npos || mission == std::string::npos)
        {
            continue;
        }
        const int seat = std::atoi(line.c_str() + ai + 3);
        const char* const pId = line.c_str() + mission + 10;
        char* pType = nullptr;
        const long id = std::strtol(pId, &pType, 10);
        if (seat < 0 || seat >= SEAT_COUNT || pType == pId)
        {
            continue;
        }
        std::istringstream rest(pType);
        std::string type;
        rest >> type;
        if (line.find(" started (", mission) != std::string::npos)
        {
            missions.started[static_cast<size_t>(seat)].insert(static_cast<int>(id));
            missions.startedTypes[static_cast<size_t>(seat)].insert(type);
        }
        else if (line.find(" ended.", mission) != std::string::npos)
        {
            missions.ended[static_cast<size_t>(seat)].insert(static_cast<int>(id));
        }
    }
    return missions;
}

// Ten computer players and no human on the shipped large random map, left to themselves for half an
// hour. Every seat explores into the star systems around its own, colonises planets, builds modules
// on them, and the seats build star bases or lay mines somewhere; the log tells every mission each
// seat started and ended, and those still running are the seat's missions at the end. A second run
// agrees on every tick up to the quarter hour, and the game continued from a save there agrees on
// every tick after it: between them every tick of the half hour is played again and compared.
TEST(ComputerPlayersGameTest, TenComputerSeatsExpandForHalfAnHourAlikeInEveryRunAndAcrossASave)
{
    const int gameTicks = GAME_MINUTES * TICKS_PER_MINUTE;
    const int saveTick = SAVE_MINUTE * TICKS_PER_MINUTE;
    Harness::Options options{4711, 1, Harness::GalaxyKind::Generated};
    options.mapName = L"Random-Large";
    options.mapLocation = GalaxyScenarioFileLocation::BuiltInLarge;
    options.seatCount = SEAT_COUNT;
    options.humanName = nullptr;
    options.isCommanding = false;
    // Every tick sums the random stream and every entity's place; the whole galaxy is summed once a
    // game minute (summing it on every tick of three half hours would take many minutes).
    options.checkSumDetail = 2;
    std::vector<int32_t> fullSums;
    options.script = [&fullSums](Game& game, int tick)
    {
        if (tick % TICKS_PER_MINUTE == 0)
        {
            fullSums.push_back(game.GetGalaxy().GetCheckSum(true));
        }
    };
    GalaxyState atStart;
    options.setUp = [&atStart](Game& game) { atStart = InspectGalaxy(game); };
    GalaxyState atEnd;
    options.inspectAtEnd = [&atEnd](Game& game) { atEnd = InspectGalaxy(game); };
    Harness harness(options);

    // Ten seats start and end hundreds of missions within seconds: every line is kept.
    const Report::RepeatLimit repeatLimit = Report::GetRepeatLimit();
    Report::SetRepeatLimit(Report::RepeatLimit{0, repeatLimit.windowSeconds});
    Testing::LogCapture log;
    const CheckSums first = harness.RunNewGame(gameTicks, saveTick, L"ComputerPlayersGame");
    const MissionLog missionLog = ReadMissionLog(log.Close());
    Report::SetRepeatLimit(repeatLimit);

    for (int i = 0; i < SEAT_COUNT; ++i)
    {
        SCOPED_TRACE(testing::Message() << "seat " << i);
        const SeatState& start = atStart.seats[static_cast<size_t>(i)];
        const SeatState& end = atEnd.seats[static_cast<size_t>(i)];
        EXPECT_GT(start.planets, 0) << "starts with a home";
        EXPECT_GT(end.planets, start.planets) << "colonised";
        EXPECT_GT(end.wellsExploredAbroad, 0) << "explored beyond its home star";
        EXPECT_GT(end.modulesSpent, 0.0f) << "ordered modules";
        EXPECT_GT(end.modules, start.modules) << "has modules of its own";
        EXPECT_GT(end.marketGains, 0.0f) << "traded on the market to fund its building";
        // Among them the travel between stars that its explorers need: a research whose prerequisite
        // the planner listed behind it held every seat of one race up for good.
        EXPECT_GT(end.researchSpent, 0.0f) << "bought research";
        EXPECT_GT(end.researchLevels, 0) << "has research levels done or queued";
        EXPECT_GE(end.missions.size(), 2u) << "keeps its explorers";

        const std::multiset<int>& started = missionLog.started[static_cast<size_t>(i)];
        const std::multiset<int>& ended = missionLog.ended[static_cast<size_t>(i)];
        EXPECT_GT(missionLog.startedTypes[static_cast<size_t>(i)].count("Explore"), 0u);
        EXPECT_GT(missionLog.startedTypes[static_cast<size_t>(i)].count("Colonize"), 0u);
        EXPECT_GT(ended.size(), 0u) << "some mission came to its end";
        // Every mission starts once and ends at most once; those that started and did not end are
        // the ones the seat runs at the end.
        std::set<int> running;
        for (const int id : started)
        {
            EXPECT_EQ(started.count(id), 1u) << "mission " << id << " started once";
            EXPECT_LE(ended.count(id), 1u) << "mission " << id << " ended once";
            if (ended.count(id) == 0)
            {
                running.insert(id);
            }
        }
        for (const int id : ended)
        {
            EXPECT_EQ(started.count(id), 1u) << "mission " << id << " ended without a start line";
        }
        EXPECT_EQ(running, end.missions);
    }
    EXPECT_GT(atEnd.starBases + atEnd.mines, 0) << "a star base or a mine field somewhere";
    const GalaxyState firstEnd = atEnd;
    const std::vector<int32_t> firstFullSums = fullSums;
    ASSERT_EQ(firstFullSums.size(), static_cast<size_t>(GAME_MINUTES));

    // The second run stops at the save: from there the continued game below plays the same ticks
    // against the first run's.
    fullSums.clear();
    const CheckSums second = harness.RunNewGame(saveTick);
    ASSERT_EQ(Determinism::FirstDifference(CheckSums(first.begin(), first.begin() + saveTick), second), -1);
    EXPECT_EQ(fullSums, std::vector<int32_t>(firstFullSums.begin(), firstFullSums.begin() + SAVE_MINUTE));

    fullSums.clear();
    const CheckSums continued = harness.ContinueSavedGame(L"ComputerPlayersGame", gameTicks);
    ASSERT_EQ(continued.size(), first.size() - static_cast<size_t>(saveTick));
    const CheckSums tail(first.begin() + saveTick, first.end());
    EXPECT_EQ(Determinism::FirstDifference(tail, continued), -1);
    EXPECT_EQ(fullSums, std::vector<int32_t>(firstFullSums.begin() + SAVE_MINUTE, firstFullSums.end()));
    for (int i = 0; i < SEAT_COUNT; ++i)
    {
        EXPECT_EQ(atEnd.seats[static_cast<size_t>(i)].planets, firstEnd.seats[static_cast<size_t>(i)].planets)
            << "seat " << i << " after the save";
        EXPECT_EQ(atEnd.seats[static_cast<size_t>(i)].missions, firstEnd.seats[static_cast<size_t>(i)].missions)
            << "seat " << i << " after the save";
    }
}

} // namespace
} // namespace Yarv

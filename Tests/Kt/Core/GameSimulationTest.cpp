/*
 * Drives a Game through Update calls with recorders in place of its tick systems and its galaxy's
 * systems, then compares what was recorded with the schedule the test spells out. The tick
 * recorder passes each step on, so a tick still reaches the galaxy and moves the clock, while the
 * galaxy recorder stops there and no galaxy work is done. Both stamp their entries from the global
 * g_TimeSystem, which outlives a test and is therefore set back to zero afterwards. The last two
 * tests use plain games without recorders to check how broken preconditions and a wrong
 * floating-point mode are reported.
 */
#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Platform/Os.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameSystems.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <xmmintrin.h>

namespace Yarv
{
namespace
{

using Testing::ExpectedReports;

// Records each step of a tick with the tick it ran on, then lets the game's own systems run it.
class RecordingGameSystems : public GameSystems
{
public:
    struct Call
    {
        SimulationTickStep step;
        int tick;
    };

    // The call is recorded before the base class runs the step because the TIME step moves the
    // tick on: recorded afterwards, TIME would carry the number of the next tick.
    void RunTickStep(Game& game, SimulationTickStep step) override
    {
        calls.push_back({step, g_TimeSystem.GetTick()});
        GameSystems::RunTickStep(game, step);
    }

    std::vector<Call> calls;
};

// Records each galaxy update step with its tick and time.
class ScheduleRecordingGalaxySystems : public GalaxySystems
{
public:
    struct Call
    {
        GalaxyUpdateStep step;
        int tick;
        GalaxyStepTime time;
    };

    // The base class is not called, so the test sees the schedule alone and needs no entities in
    // the galaxy.
    void RunUpdateStep(Galaxy&, GalaxyUpdateStep step, const GalaxyStepTime& time) override
    {
        calls.push_back({step, g_TimeSystem.GetTick(), time});
    }

    // Keeps the order in which the steps ran, so comparing the result checks order as well as
    // membership. A tick that never ran gives an empty list.
    std::vector<GalaxyUpdateStep> StepsAt(int tick) const
    {
        std::vector<GalaxyUpdateStep> steps;
        for (const Call& call : calls)
        {
            if (call.tick == tick)
            {
                steps.push_back(call.step);
            }
        }
        return steps;
    }

    // Answers the first match, or null if the step did not run on that tick. The pointer goes into
    // the calls vector, so it must not be kept across further updates, which may move the entries.
    const Call* Find(int tick, GalaxyUpdateStep step) const
    {
        for (const Call& call : calls)
        {
            if (call.tick == tick && call.step == step)
            {
                return &call;
            }
        }
        return nullptr;
    }

    std::vector<Call> calls;
};

// Comparing names instead of enum values lets a failed expectation print which steps differ.
std::vector<std::wstring> Names(const std::vector<GalaxyUpdateStep>& steps)
{
    std::vector<std::wstring> names;
    for (const GalaxyUpdateStep step : steps)
    {
        names.push_back(GetGalaxyUpdateStepName(step));
    }
    return names;
}

// Relies on the enumerators running from 0 to COUNT without gaps. Since the result is compared
// with recorded lists, it also relies on their declaration order being the order of execution.
std::vector<GalaxyUpdateStep> AllGalaxySteps()
{
    std::vector<GalaxyUpdateStep> steps;
    for (int i = 0; i < static_cast<int>(GalaxyUpdateStep::COUNT); ++i)
    {
        steps.push_back(static_cast<GalaxyUpdateStep>(i));
    }
    return steps;
}

// A game with a started simulation and recording systems in place of the game's and the galaxy's.
class GameSimulationTest : public ::testing::Test
{
protected:
    // The recorders go in before the game is created and started, so nothing the simulation runs
    // can slip past them.
    void SetUp() override
    {
        m_Game.SetSystems(&m_TickSteps);
        m_Game.GetGalaxy().SetSystems(&m_GalaxySteps);
        m_Game.CreateGame();
        m_Game.StartSimulation(12345);
    }

    void TearDown() override
    {
        // Some tests release the game themselves, and releasing without a game is a reported
        // precondition failure.
        if (m_Game.IsGameCreated())
        {
            m_Game.ReleaseGame(false);
        }
        g_TimeSystem.SetGameTime(0, 0.0);
    }

    // Runs updates and answers how many ticks they ran.
    int RunUpdates(int count)
    {
        // The difference is taken because the clock may already have moved: a test can call this
        // several times in one simulation.
        const int before = g_TimeSystem.GetTick();
        for (int i = 0; i < count; ++i)
        {
            m_Game.Update(Core::UPDATE_STEP);
        }
        return g_TimeSystem.GetTick() - before;
    }

    // The game is handed plain pointers to the two recorders, which the fixture owns. TearDown
    // releases the game while both still exist.
    Game m_Game;
    RecordingGameSystems m_TickSteps;
    ScheduleRecordingGalaxySystems m_GalaxySteps;
};

TEST_F(GameSimulationTest, TickRunsItsStepsInOrderAndCountsTheTickLast)
{
    // Six ticks, 0 to 5, are the fewest that show the particle clock running a second time.
    RunUpdates(6);

    // Ticks 0 and 5 advance the particle clock; the others skip it.
    const std::vector<SimulationTickStep> everyStep = {
        SimulationTickStep::RECORD,      SimulationTickStep::COMMANDS, SimulationTickStep::TUTORIAL,
        SimulationTickStep::GALAXY,      SimulationTickStep::CHECKSUM, SimulationTickStep::STATISTICS,
        SimulationTickStep::GAME_EVENTS, SimulationTickStep::AUTOSAVE, SimulationTickStep::PARTICLE_CLOCK,
        SimulationTickStep::STARSCAPE,   SimulationTickStep::TIME,
    };
    std::vector<std::wstring> expected;
    for (int tick = 0; tick < 6; ++tick)
    {
        for (const SimulationTickStep step : everyStep)
        {
            // Ticks 0 and 5 contribute 11 entries each and ticks 1 to 4 contribute 10, which makes
            // 62 in all.
            if (step != SimulationTickStep::PARTICLE_CLOCK || tick % 5 == 0)
            {
                expected.push_back(std::to_wstring(tick) + L" " + GetSimulationTickStepName(step));
            }
        }
    }
    std::vector<std::wstring> actual;
    for (const RecordingGameSystems::Call& call : m_TickSteps.calls)
    {
        actual.push_back(std::to_wstring(call.tick) + L" " + GetSimulationTickStepName(call.step));
    }
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(g_TimeSystem.GetTick(), 6);
    EXPECT_DOUBLE_EQ(g_TimeSystem.GetGameSeconds(), 6 * TimeSystem::TICK_SECONDS);
}

TEST_F(GameSimulationTest, GalaxyRunsEachStepOnTheTicksItsPeriodDivides)
{
    // Ticks start at 0, so 5001 updates are needed for tick 5000 to run.
    RunUpdates(5001);

    const std::vector<GalaxyUpdateStep> tick50 = {
        GalaxyUpdateStep::SPATIAL,
        GalaxyUpdateStep::SENSORS,
        GalaxyUpdateStep::ORBITS,
        GalaxyUpdateStep::PLANETS,
        GalaxyUpdateStep::AI_UPDATES,
        GalaxyUpdateStep::STARS,
        GalaxyUpdateStep::STAR_BASES,
        GalaxyUpdateStep::SQUAD_OWNERS_AND_SQUADS,
        GalaxyUpdateStep::SQUADS_FREQUENT,
        GalaxyUpdateStep::ENTRY_VEHICLES,
        GalaxyUpdateStep::DAMAGE,
        GalaxyUpdateStep::DYNAMICS_SHIPS,
        GalaxyUpdateStep::DYNAMICS_ORBIT_BODIES,
        GalaxyUpdateStep::DYNAMICS_FIGHTERS_AND_ENTRY_VEHICLES,
        GalaxyUpdateStep::ANTI_MATTER_POOLS,
        GalaxyUpdateStep::BUFFS,
        GalaxyUpdateStep::CANNON_SHELLS,
        GalaxyUpdateStep::ABILITIES,
        GalaxyUpdateStep::DEBRIS,
        GalaxyUpdateStep::PLANET_MODULES,
        GalaxyUpdateStep::MARKET,
        GalaxyUpdateStep::MARKET_STATS,
        GalaxyUpdateStep::DIPLOMATIC_VICTORY,
        GalaxyUpdateStep::VICTORY_AND_DEFEAT,
        GalaxyUpdateStep::DEAD_ENTITIES_LEAVE,
    };
    // Tick 100 leaves out only the rankings, whose period does not divide 100 but does divide
    // 5000.
    std::vector<GalaxyUpdateStep> tick100 = AllGalaxySteps();
    std::erase(tick100, GalaxyUpdateStep::PLAYER_RANKINGS);
    // Checked at tick 4999, which is prime, so no step with a period between 2 and 4998 can fall
    // on it and only the steps of every tick remain.
    const std::vector<GalaxyUpdateStep> everyTick = {
        GalaxyUpdateStep::SPATIAL,
        GalaxyUpdateStep::SENSORS,
        GalaxyUpdateStep::AI_UPDATES,
        GalaxyUpdateStep::STARS,
        GalaxyUpdateStep::STAR_BASES,
        GalaxyUpdateStep::DAMAGE,
        GalaxyUpdateStep::DEBRIS,
        GalaxyUpdateStep::PLANET_MODULES,
        GalaxyUpdateStep::MARKET,
        GalaxyUpdateStep::MARKET_STATS,
        GalaxyUpdateStep::DIPLOMATIC_VICTORY,
        GalaxyUpdateStep::VICTORY_AND_DEFEAT,
        GalaxyUpdateStep::DEAD_ENTITIES_LEAVE,
    };

    // Every period divides 0, so the first tick runs the complete list.
    EXPECT_EQ(Names(m_GalaxySteps.StepsAt(0)), Names(AllGalaxySteps()));
    EXPECT_EQ(Names(m_GalaxySteps.StepsAt(50)), Names(tick50));
    EXPECT_EQ(Names(m_GalaxySteps.StepsAt(100)), Names(tick100));
    EXPECT_EQ(Names(m_GalaxySteps.StepsAt(5000)), Names(AllGalaxySteps()));
    EXPECT_EQ(Names(m_GalaxySteps.StepsAt(4999)), Names(everyTick));

    // Each step is given its period in seconds; the orbit bodies also learn whether the tick is
    // one of the long period.
    struct TimeCase
    {
        int tick;
        GalaxyUpdateStep step;
        // A tick is 0.01 seconds, so a step's dt is its period in ticks times that: the orbits run
        // every 50 ticks and get 0.5.
        float dt;
        bool isLongPeriodTick;
    };
    const TimeCase times[] = {
        {100, GalaxyUpdateStep::PLAYER_RESEARCH, 1.0f, true},
        {50, GalaxyUpdateStep::ORBITS, 0.5f, false},
        {10, GalaxyUpdateStep::DYNAMICS_SHIPS, 0.1f, false},
        {100, GalaxyUpdateStep::DYNAMICS_ORBIT_BODIES, 0.1f, true},
        {30, GalaxyUpdateStep::DYNAMICS_ORBIT_BODIES, 0.1f, false},
        {7, GalaxyUpdateStep::SPATIAL, 0.01f, false},
    };
    for (const TimeCase& c : times)
    {
        SCOPED_TRACE(std::to_string(c.tick) + " " + std::to_string(static_cast<int>(c.step)));
        const ScheduleRecordingGalaxySystems::Call* pCall = m_GalaxySteps.Find(c.tick, c.step);
        // Stops the test when the step did not run, since the lines below read through the
        // pointer.
        ASSERT_NE(pCall, nullptr);
        // An exact comparison on purpose: the step must receive the very float written in the
        // table, not one a rounding error away.
        EXPECT_EQ(pCall->time.dt, c.dt);
        EXPECT_EQ(pCall->time.isLongPeriodTick, c.isLongPeriodTick);
    }
}

TEST_F(GameSimulationTest, GameSpeedStaysOnItsListAndSetsTheTicksOfAnUpdate)
{
    struct Case
    {
        const char* presses; // '+' faster, '-' slower
        int speed;
    };
    // The speeds are 1, 2, 4, 6 and 8, and presses beyond either end have no effect. For example,
    // "++++-----" climbs to 8, comes back to 1 in four presses and ignores the fifth.
    const Case cases[] = {
        {"", 1}, {"+", 2}, {"++", 4}, {"+++", 6}, {"++++", 8}, {"++++++", 8}, {"-", 1}, {"++-", 2}, {"++++-----", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.presses);
        // Starting a running simulation is reported, so it is stopped first. The fresh start also
        // puts the speed back to 1, which each case counts its presses from.
        m_Game.StopSimulation(false);
        m_Game.StartSimulation(1);
        for (const char* press = c.presses; *press != '\0'; ++press)
        {
            m_Game.ChangeGameSpeed(*press == '+');
        }
        EXPECT_EQ(m_Game.GetGameSpeed(), c.speed);
        // The speed is the number of ticks per update, so three updates at speed 8 run 24 ticks.
        EXPECT_EQ(RunUpdates(3), 3 * c.speed);
    }
}

TEST_F(GameSimulationTest, PausedGameRunsOnlyTheSingleStepsAskedFor)
{
    // Speed 2 makes the difference visible later: a single step runs one tick while an ordinary
    // update runs two.
    m_Game.ChangeGameSpeed(true);
    m_Game.ChangePaused(true, true);
    EXPECT_TRUE(m_Game.IsPaused());
    const float secondsBefore = m_Game.GetSimulatedSeconds();
    EXPECT_EQ(RunUpdates(5), 0);
    EXPECT_EQ(m_Game.GetSimulatedSeconds(), secondsBefore);

    // Each request lets one tick run, whatever the speed.
    m_Game.RequestSingleStep();
    // Requests add up and are used one per update: two of them give two ticks over five updates,
    // and the other three updates run nothing.
    m_Game.RequestSingleStep();
    EXPECT_EQ(RunUpdates(5), 2);

    // Pauses nest, and unpausing below zero is not remembered.
    m_Game.ChangePaused(true, false);
    // With the pause from the start of the test the depth is now two, so one unpause still leaves
    // the game paused.
    m_Game.ChangePaused(false, false);
    EXPECT_TRUE(m_Game.IsPaused());
    m_Game.ChangePaused(false, false);
    // One unpause too many. If the depth went below zero here, the single pause further down would
    // only bring it back to zero and the game would keep running.
    m_Game.ChangePaused(false, false);
    EXPECT_FALSE(m_Game.IsPaused());
    m_Game.RequestSingleStep();
    // A single step asked for while the game runs adds no tick: the update runs its usual two. The
    // paused update at the end shows that the request was not saved up either.
    EXPECT_EQ(RunUpdates(1), 2);
    m_Game.ChangePaused(true, false);
    EXPECT_TRUE(m_Game.IsPaused());
    EXPECT_EQ(RunUpdates(1), 0);
}

TEST_F(GameSimulationTest, SimulatedSecondsCountTheTicksRun)
{
    const float before = m_Game.GetSimulatedSeconds();
    RunUpdates(3);
    // Three ticks of 0.01 seconds each; the tolerance of the float comparison absorbs rounding in
    // the sum.
    EXPECT_FLOAT_EQ(m_Game.GetSimulatedSeconds() - before, 0.03f);
}

TEST_F(GameSimulationTest, ReleasingAGameStopsItsSimulationAndTheGalaxy)
{
    RunUpdates(10);
    // Leaves a pause in place so that the release has something to clear.
    m_Game.ChangePaused(true, false);
    m_Game.ReleaseGame(false);
    EXPECT_FALSE(m_Game.IsGameCreated());
    EXPECT_FALSE(m_Game.IsSimulationStarted());
    EXPECT_FALSE(m_Game.GetGalaxy().IsStartedUp());
    EXPECT_FALSE(m_Game.IsPaused());

    // The next game starts from tick 0 at speed 1 with a running clock.
    m_Game.CreateGame();
    // Raises the speed before the start, so the speed of 1 expected below must come from
    // StartSimulation resetting it.
    m_Game.ChangeGameSpeed(true);
    m_Game.StartSimulation(3);
    EXPECT_EQ(g_TimeSystem.GetTick(), 0);
    EXPECT_EQ(m_Game.GetGameSpeed(), 1);
    EXPECT_TRUE(m_Game.GetGalaxy().IsStartedUp());
    EXPECT_EQ(RunUpdates(1), 1);
}

TEST_F(GameSimulationTest, UpdateRunsNothingWithoutAStartedSimulation)
{
    m_Game.StopSimulation(false);
    EXPECT_EQ(RunUpdates(3), 0);
    // Also shows that starting the simulation in SetUp ran no galaxy step by itself.
    EXPECT_TRUE(m_GalaxySteps.calls.empty());
}

TEST_F(GameSimulationTest, StreamsAreSeededForEachGame)
{
    // The simulation's stream starts from the game's seed; the global stream from its default.
    m_Game.ReleaseGame(false);
    std::vector<float> draws[2];
    for (std::vector<float>& gameDraws : draws)
    {
        // Draws from both streams before each game move them off their starting points, so the two
        // games can only agree if each start seeds the streams again.
        g_RandomStream.GetUnitFloat();
        g_Core.GetDeterministicRandomStream().GetUnitFloat();
        m_Game.CreateGame();
        m_Game.StartSimulation(77);
        gameDraws.push_back(g_Core.GetDeterministicRandomStream().GetUnitFloat());
        gameDraws.push_back(g_RandomStream.GetUnitFloat());
        m_Game.ReleaseGame(false);
    }
    EXPECT_EQ(draws[0], draws[1]);
    RandomStream seeded;
    seeded.Seed(77);
    // Left unseeded, it stands for the default state that the global stream has to be returned to.
    RandomStream defaultSeeded;
    EXPECT_EQ(draws[0], (std::vector<float>{seeded.GetUnitFloat(), defaultSeeded.GetUnitFloat()}));
}

// Each case gets a fresh Game and compares the reported expressions in both wording and order, so
// changing a checked condition in the game means changing the text here.
TEST(GameLifecycleTest, BrokenPreconditionsAreReportedAndTheGameGoesOn)
{
    struct Case
    {
        const char* name;
        void (*run)(Game& game);
        std::vector<std::wstring> reports;
    };
    const Case cases[] = {
        {"create twice",
         [](Game& game)
         {
             game.CreateGame();
             game.CreateGame();
         },
         {L"!m_IsGameCreated"}},
        {"release without a game", [](Game& game) { game.ReleaseGame(false); }, {L"m_IsGameCreated"}},
        {"start without a game", [](Game& game) { game.StartSimulation(1); }, {L"m_IsGameCreated"}},
        {"start twice",
         [](Game& game)
         {
             game.CreateGame();
             game.StartSimulation(1);
             // The second start does not give up at its first failed check: it goes on into the
             // parts it starts, and their own checks account for the other reports.
             game.StartSimulation(1);
         },
         {L"!isSimulationStarted", L"m_IsStartedUp == false", L"!m_IsStartedUp", L"mode == GameRecordMode::Invalid",
          L"startTick == -1"}},
        {"stop a stopped simulation",
         [](Game& game)
         {
             game.CreateGame();
             game.StopSimulation(false);
         },
         {L"isSimulationStarted"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Game game;
        {
            // The inner scope ends the catching before the clean-up, so reports made there are not
            // counted for the case.
            ExpectedReports reports;
            c.run(game);
            EXPECT_EQ(reports.GetExpressions(), c.reports);
        }
        if (game.IsGameCreated())
        {
            game.ReleaseGame(false);
        }
        // Covers a simulation started without a game, for which the release above is skipped.
        // Stopping it may report as well, so those reports are caught without being compared.
        if (game.IsSimulationStarted())
        {
            ExpectedReports reports;
            game.StopSimulation(false);
        }
    }
    g_TimeSystem.SetGameTime(0, 0.0);
}

// A mode left behind by something else (here flush-to-zero) would make this machine's simulation
// differ from its peers': starting a game reports it and sets it right.
TEST(GameLifecycleTest, StartingASimulationRepairsTheFloatingPointMode)
{
    // The control register belongs to the thread and would carry over into later tests, so its
    // value is kept and put back at the end.
    const uint32_t original = _mm_getcsr();
    Game game;
    game.CreateGame();
    // Set after CreateGame, so that StartSimulation is the call that meets the wrong mode.
    _mm_setcsr(_mm_getcsr() | 0x8000u);
    {
        ExpectedReports reports;
        game.StartSimulation(1);
        EXPECT_EQ(reports.GetCount(), 1);
    }
    EXPECT_TRUE(Platform::IsDeterministicFloatingPointControl());
    game.ReleaseGame(false);
    _mm_setcsr(original);
    g_TimeSystem.SetGameTime(0, 0.0);
}

} // namespace
} // namespace Yarv

/*
 * Checks the order in which g_Core starts and stops the engine systems, and what a failed start
 * means for the game. RecordingSystems takes the place of the engine's systems and writes into the
 * call list of the fixture's game, so a single vector shows both sides in sequence. The tests call
 * Setup with a set of switches, start the chain through StartUp or the first Tick, and compare the
 * list. g_Core is shared between tests, so changes to its mod list or functor are undone before a
 * test ends. The last test runs the real systems without the recorder.
 */
#include "Engine/Core/Core.h"
#include "Tests/Engine/Core/CoreTestFixture.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>

namespace Yarv
{

namespace
{

// Engine systems that record into the game's call list, so that the order of systems and game
// shows in one list.
class RecordingSystems : public EngineSystems
{
public:
    explicit RecordingSystems(std::vector<std::wstring>& calls) : m_Calls(calls) {}

    // Records the step before deciding its result, so a step that fails shows in the list as well.
    bool StartUp(Core&, EngineStep step) override
    {
        m_Calls.push_back(std::wstring(L"start ") + GetEngineStepName(step));
        return step != failingStep;
    }

    // Records without asking whether the step ever started, so the list shows exactly what the
    // core called.
    void ShutDown(Core&, EngineStep step) override
    {
        m_Calls.push_back(std::wstring(L"stop ") + GetEngineStepName(step));
    }

    void SetInterfaceSoundsEnabled(bool isEnabled) override
    {
        m_Calls.push_back(isEnabled ? L"interface sounds on" : L"interface sounds off");
    }

    // The step whose StartUp returns false. The tests use COUNT for no failure, as it is not one
    // of the steps they expect in the list.
    EngineStep failingStep = EngineStep::COUNT;

private:
    // Refers to the game's own vector, which has to outlive this object. Clearing m_Game.calls
    // therefore clears the entries of both sides.
    std::vector<std::wstring>& m_Calls;
};

// Not quite the start order reversed: the game pads stop before the movie player, and the sound
// system stops after the texture system although it started after the fonts. The game shuts down
// while brushes, fonts, meshes and sounds are still up.
const std::vector<std::wstring> SHUT_DOWN_CALLS = {
    L"stop gamma ramp",    L"stop game pads",     L"stop movie player",     L"game shutdown",
    L"stop brushes",       L"stop font system",   L"stop pipeline effects", L"stop 3D primitives",
    L"stop 2D primitives", L"stop mesh system",   L"stop texture system",   L"stop sound system",
    L"stop audio system",  L"stop input devices", L"stop string system",
};

// The fixture and its tests share the helpers' internal linkage.
class CoreChainTest : public Testing::CoreTest
{
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        // Googletest builds a new fixture object for each test, so the recorder's address has to
        // be registered each time, and before the test calls Setup.
        g_Core.SetEngineSystems(&m_Systems);
    }

    // Every switch of the chain off; the settings stay on, since set-up reads the video settings.
    static Core::SetupParameters MakeAllSwitchesOff()
    {
        Core::SetupParameters parameters(false);
        parameters.m_IsSettingsEnabled = true;
        return parameters;
    }

    // The base class is built first and destroyed last, so the list this refers to is valid for
    // the recorder's whole life.
    RecordingSystems m_Systems{m_Game.calls};
};

// The interface sounds go off before the game's set-up and come on again as the last call, so they
// stay off throughout the set-up and the three steps after it.
TEST_F(CoreChainTest, EveryStepRunsInOrderWhenAllStart)
{
    ASSERT_TRUE(g_Core.Setup(Core::SetupParameters(true), m_Window));
    EXPECT_TRUE(g_Core.StartUp());
    const std::vector<std::wstring> expected = {
        L"start string system", L"start input devices", L"start audio system",  L"start texture system",
        L"start mesh system",   L"start 2D primitives", L"start 3D primitives", L"start pipeline effects",
        L"start font system",   L"start sound system",  L"start brushes",       L"interface sounds off",
        L"game setup",          L"start game pads",     L"start movie player",  L"start gamma ramp",
        L"interface sounds on",
    };
    EXPECT_EQ(m_Game.calls, expected);
}

// The eleven steps before the game's set-up fall away with their switches, while game pads, movie
// player and gamma ramp start regardless.
TEST_F(CoreChainTest, AllSwitchesOffStillRunsTheGameAndTheLastSteps)
{
    ASSERT_TRUE(g_Core.Setup(MakeAllSwitchesOff(), m_Window));
    EXPECT_TRUE(g_Core.StartUp());
    const std::vector<std::wstring> expected = {
        L"interface sounds off", L"game setup",       L"start game pads",
        L"start movie player",   L"start gamma ramp", L"interface sounds on",
    };
    EXPECT_EQ(m_Game.calls, expected);
}

// After the failure the steps up to the sound system and the game's set-up are skipped. The
// brushes and the last three steps still run, and the interface sounds are turned on again.
TEST_F(CoreChainTest, FailingStringSystemStopsLaterStepsAndIsReported)
{
    m_Systems.failingStep = EngineStep::STRING_SYSTEM;
    ASSERT_TRUE(g_Core.Setup(Core::SetupParameters(true), m_Window));
    Testing::ExpectedReports reports;
    EXPECT_FALSE(g_Core.StartUp());
    // The core counts as started although StartUp returned false, and the shut-down below runs its
    // full chain.
    EXPECT_TRUE(g_Core.IsStarted());
    const std::vector<std::wstring> expected = {
        L"start string system", L"start brushes",    L"interface sounds off", L"start game pads",
        L"start movie player",  L"start gamma ramp", L"interface sounds on",
    };
    EXPECT_EQ(m_Game.calls, expected);
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"Failed to start the string system.\r\n"}));

    m_Game.calls.clear();
    g_Core.ShutDownSystems();
    EXPECT_EQ(m_Game.calls, SHUT_DOWN_CALLS);
}

TEST_F(CoreChainTest, FailingGameSetupIsReported)
{
    m_Game.setupResult = false;
    ASSERT_TRUE(g_Core.Setup(MakeAllSwitchesOff(), m_Window));
    Testing::ExpectedReports reports;
    EXPECT_FALSE(g_Core.StartUp());
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"Failed to start the game.\r\n"}));
}

TEST_F(CoreChainTest, FailedStartNeverRunsTheGameAndEndsThePumpWithAFailure)
{
    struct FailureCase
    {
        const char* name;
        EngineStep failingStep;
        bool isGameSetupOk;
        const wchar_t* report;
    };
    // The first row fails in an engine step. The second uses COUNT, so that the systems start and
    // only the game's own set-up fails.
    const FailureCase cases[] = {
        {"an engine system", EngineStep::FONTS, true, L"Failed to start the font system.\r\n"},
        {"the game's set-up", EngineStep::COUNT, false, L"Failed to start the game.\r\n"},
    };
    for (const FailureCase& failure : cases)
    {
        SCOPED_TRACE(failure.name);
        if (!Platform::IsWindow(m_Window))
        {
            // The failed start of the row before has closed the window, and Setup needs a live
            // one.
            m_Window = Platform::CreateMainWindow(L"Calvorin", 640, 480, Core::WindowProc);
        }
        m_Systems.failingStep = failure.failingStep;
        m_Game.setupResult = failure.isGameSetupOk;
        // The game object serves both rows, so its counters are set back before each.
        m_Game.updateCount = 0;
        m_Game.renderCount = 0;
        ASSERT_TRUE(g_Core.Setup(Core::SetupParameters(true), m_Window));
        Testing::ExpectedReports reports;

        // No StartUp call here: the first tick runs the chain. The nine further ticks and the
        // direct Update give a game that was wrongly left running ample chance to update or
        // render.
        for (int tick = 0; tick < 10; ++tick)
        {
            m_Clock.Advance(0.1);
            g_Core.Tick();
        }
        g_Core.Update(Core::UPDATE_STEP);

        EXPECT_TRUE(g_Core.HasStartFailed());
        EXPECT_FALSE(g_Core.IsGameRunning());
        EXPECT_EQ(m_Game.updateCount, 0);
        EXPECT_EQ(m_Game.renderCount, 0);
        // A single report after ten ticks also shows that the failed start is not tried again.
        EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{failure.report}));
        EXPECT_FALSE(Platform::IsWindow(m_Window));
        EXPECT_EQ(g_Core.RunMessagePump(), Core::EXIT_CODE_START_FAILED);
        // Ends the failed state, so that the next row can set up and start anew.
        g_Core.Shutdown();
        EXPECT_FALSE(g_Core.HasStartFailed());
    }
}

TEST_F(CoreChainTest, StartUpTwiceRunsTheChainOnce)
{
    ASSERT_TRUE(g_Core.Setup(MakeAllSwitchesOff(), m_Window));
    EXPECT_TRUE(g_Core.StartUp());
    // The call count after the first start; the second StartUp has to return true and leave it
    // unchanged.
    const size_t callCount = m_Game.calls.size();
    EXPECT_TRUE(g_Core.StartUp());
    EXPECT_EQ(m_Game.calls.size(), callCount);
}

// Steps that were switched off are asked to stop as well, so a system's ShutDown has to cope with
// never having been started.
TEST_F(CoreChainTest, ShutDownChainRunsEveryStepWhateverTheSwitches)
{
    ASSERT_TRUE(g_Core.Setup(MakeAllSwitchesOff(), m_Window));
    g_Core.StartUp();
    m_Game.calls.clear();
    g_Core.ShutDownSystems();
    EXPECT_EQ(m_Game.calls, SHUT_DOWN_CALLS);
}

TEST_F(CoreChainTest, AppliedModChangesRestartTheEngineAtTheNextUpdateStep)
{
    ASSERT_TRUE(g_Core.Setup(MakeAllSwitchesOff(), m_Window));
    g_Core.Tick();
    ASSERT_TRUE(g_Core.IsStarted());
    DataFileSystem& data = g_Core.GetDataFileSystem();
    m_Game.calls.clear();

    // An edit alone restarts nothing; the apply does, at the start of the next step.
    data.EnableMod(L"Restart");
    g_Core.Update(Core::UPDATE_STEP);
    EXPECT_TRUE(m_Game.calls.empty());
    data.ApplyModChanges();
    EXPECT_TRUE(m_Game.calls.empty());
    g_Core.Update(Core::UPDATE_STEP);

    // A restart is the whole shut-down chain, then the start chain under the same switches, then
    // one call that tells the game about it.
    std::vector<std::wstring> expected = SHUT_DOWN_CALLS;
    for (const wchar_t* call : {L"interface sounds off", L"game setup", L"start game pads", L"start movie player",
                                L"start gamma ramp", L"interface sounds on", L"engine restarted"})
    {
        expected.push_back(call);
    }
    EXPECT_EQ(m_Game.calls, expected);
    EXPECT_FALSE(data.IsRestartPending());

    // The new list was saved with the restart.
    data.Clear();
    // Loads the list again after Clear, so the mod found enabled comes from what was saved and not
    // from memory.
    data.Setup();
    EXPECT_TRUE(data.IsModEnabled(L"Restart"));
    // The saved list outlives this test, so the mod is taken out and the list saved again.
    data.DisableMod(L"Restart");
    data.SaveEnabledMods();

    m_Game.calls.clear();
    // Disabling and saving without ApplyModChanges leaves no restart pending, so this step records
    // nothing.
    g_Core.Update(Core::UPDATE_STEP);
    EXPECT_TRUE(m_Game.calls.empty());
}

// A second SetFunctor is reported but still takes effect, and removing a functor other than the
// registered one is reported too.
TEST_F(CoreChainTest, FunctorIsRegisteredOnce)
{
    Testing::RecordingFunctor other;
    Testing::ExpectedReports reports;
    g_Core.SetFunctor(&other);
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"m_pFunctor == NULL"}));
    EXPECT_EQ(g_Core.GetFunctor(), &other);
    g_Core.RemoveFunctor(&m_Game);
    // Only the newer expression is expected, as the first GetExpressions call has already taken
    // the earlier one.
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"m_pFunctor == pFunctor"}));
    // The local functor dies with this test, so the fixture's game is registered again.
    g_Core.SetFunctor(&m_Game);
}

// The real engine systems: stopping one that never started does nothing, and the core's own
// systems come up with the chain.
TEST(CoreSystemsTest, RealChainStartsAndStopsTheEngineSystems)
{
    // Without the fixture, the test has to choose the backend and create the window itself before
    // Setup, and shut the backend down after the core.
    Platform::SelectBackend(true);
    Platform::WindowHandle window = Platform::CreateMainWindow(L"Calvorin", 640, 480, Core::WindowProc);
    ASSERT_TRUE(g_Core.Setup(Core::SetupParameters(true), window));
    g_Core.Tick();
    EXPECT_TRUE(g_Core.IsStarted());
    EXPECT_TRUE(g_Core.GetBrushSystem().IsLoaded());
    EXPECT_TRUE(g_Core.GetGamePadInput().IsProbed());
    EXPECT_TRUE(g_Core.GetMoviePlayer().IsRegistered());
    EXPECT_TRUE(g_Core.GetGammaRamp().IsStartedUp());
    g_Core.Shutdown();
    EXPECT_FALSE(g_Core.GetBrushSystem().IsLoaded());
    EXPECT_FALSE(g_Core.GetGammaRamp().IsStartedUp());
    // A second shut-down finds nothing started and does nothing.
    g_Core.Shutdown();
    Platform::ShutdownBackend();
}

} // namespace

} // namespace Yarv

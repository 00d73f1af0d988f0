#include "Engine/Core/Core.h"
#include "Engine/Platform/GfxDevice.h"
#include "Engine/Time/TimeSystem.h"
#include "Tests/Engine/Core/CoreTestFixture.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>

namespace Yarv
{

using CoreLoopTest = Testing::CoreTest;

TEST_F(CoreLoopTest, StallOfOneSecondRunsTenStepsThenJumpsToNow)
{
    StartCore();
    m_Clock.Advance(1.0);
    g_Core.Tick();
    EXPECT_EQ(m_Game.updateCount, 10);
    EXPECT_FLOAT_EQ(m_Game.lastDt, 0.01f);
    EXPECT_DOUBLE_EQ(g_Core.GetUpdateClock(), g_TimeSystem.GetRealTime());

    // The dropped 0.9 s is not caught up later.
    g_Core.Tick();
    EXPECT_EQ(m_Game.updateCount, 10);
}

TEST_F(CoreLoopTest, StepRunsOnlyWhenMoreThanOneStepHasPassed)
{
    StartCore();
    m_Clock.Advance(0.01);
    g_Core.Tick();
    EXPECT_EQ(m_Game.updateCount, 0);

    m_Clock.Advance(0.0005);
    g_Core.Tick();
    EXPECT_EQ(m_Game.updateCount, 1);
}

TEST_F(CoreLoopTest, BacklogOfTenStepsOrFewerIsWorkedOffCompletely)
{
    StartCore();
    m_Clock.Advance(0.0955);
    g_Core.Tick();
    EXPECT_EQ(m_Game.updateCount, 9);
    EXPECT_DOUBLE_EQ(g_Core.GetUpdateClock(), 0.09);
}

TEST_F(CoreLoopTest, MinimisedWindowDrawsNothingButKeepsTheGameSpeed)
{
    StartCore();
    const int rendersBefore = m_Game.renderCount;
    Platform::SendMessage(m_Window, Platform::WindowMessage::SIZE, Platform::SizeKind::MINIMIZED, 0);

    for (int tick = 0; tick < 20; ++tick)
    {
        g_Core.Tick();
    }
    EXPECT_EQ(m_Game.renderCount, rendersBefore);
    EXPECT_EQ(m_Clock.GetSleptMilliseconds(), 20 * 50);
    // Each tick sleeps 50 ms and then runs the five steps those are worth.
    EXPECT_GE(m_Game.updateCount, 20 * 5 - 1);
    EXPECT_LE(m_Game.updateCount, 20 * 5);

    Platform::SendMessage(m_Window, Platform::WindowMessage::SIZE, Platform::SizeKind::RESTORED, 0);
    g_Core.Tick();
    EXPECT_EQ(m_Game.renderCount, rendersBefore + 1);
}

TEST_F(CoreLoopTest, FramesPerSecondIsZeroUntilTheFirstSecondAndChangesAtMostOncePerSecond)
{
    StartCore();
    for (int frame = 0; frame < 30; ++frame)
    {
        m_Clock.Advance(0.02);
        g_Core.Tick();
    }
    EXPECT_EQ(g_Core.GetFramesPerSecond(), 0.0f);

    for (int frame = 0; frame < 30; ++frame)
    {
        m_Clock.Advance(0.02);
        g_Core.Tick();
    }
    const float framesPerSecond = g_Core.GetFramesPerSecond();
    EXPECT_NEAR(framesPerSecond, 50.0f, 2.0f);

    m_Clock.Advance(0.02);
    g_Core.Tick();
    EXPECT_EQ(g_Core.GetFramesPerSecond(), framesPerSecond);
}

TEST_F(CoreLoopTest, RenderHoldsTheDeterministicRandomStreamLock)
{
    class LockCheckingFunctor : public Testing::RecordingFunctor
    {
    public:
        void Render(bool) override { wasLocked = g_Core.IsDeterministicRandomStreamLocked(); }
        bool wasLocked = false;
    };
    LockCheckingFunctor game;
    g_Core.RemoveFunctor(&m_Game);
    g_Core.SetFunctor(&game);
    Core::SetupParameters parameters(true);
    parameters.m_AreUnseenFramesDrawn = true;
    ASSERT_TRUE(g_Core.Setup(parameters, m_Window));
    // The first tick starts the game; the second draws it.
    g_Core.Tick();
    g_Core.Tick();
    EXPECT_TRUE(game.wasLocked);
    EXPECT_FALSE(g_Core.IsDeterministicRandomStreamLocked());
    g_Core.Shutdown();
    g_Core.RemoveFunctor(&game);
    g_Core.SetFunctor(&m_Game);
}

TEST_F(CoreLoopTest, PumpEndsWithZeroWhenTheWindowIsClosed)
{
    StartCore();
    Platform::PostMessage(m_Window, Platform::WindowMessage::CLOSE, 0, 0);
    EXPECT_EQ(g_Core.RunMessagePump(), 0);
    EXPECT_FALSE(Platform::IsWindow(m_Window));
}

TEST_F(CoreLoopTest, DeviceThatCanNeverBeCreatedIsReportedAndEndsThePumpWithAFailure)
{
    Platform::SetGfxDeviceCreationFailsForTesting(true);
    ASSERT_TRUE(g_Core.Setup(Core::SetupParameters(true), m_Window));
    Testing::ExpectedReports reports;
    for (int tick = 0; tick < D3D9::MAX_DEVICE_CREATION_ATTEMPTS + 1 && Platform::IsWindow(m_Window); ++tick)
    {
        g_Core.Tick();
    }
    Platform::SetGfxDeviceCreationFailsForTesting(false);
    EXPECT_FALSE(g_Core.IsStarted());
    EXPECT_FALSE(Platform::IsWindow(m_Window));
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"Failed to create the graphics device.\r\n"}));
    EXPECT_EQ(g_Core.RunMessagePump(), Core::EXIT_CODE_START_FAILED);
}

// A game that asks to close after a number of update steps, or after far more frames than steps
// (a loop that never waits would otherwise spin forever on a clock that only sleeping moves).
class ClosingFunctor : public Testing::RecordingFunctor
{
public:
    void Update(float dt) override
    {
        RecordingFunctor::Update(dt);
        CloseAfter(updateCount == stepsToRun);
    }
    void Render(bool isWithinForceRender) override
    {
        RecordingFunctor::Render(isWithinForceRender);
        CloseAfter(renderCount == 10 * stepsToRun);
    }

    int stepsToRun = 100;

private:
    void CloseAfter(bool isDone)
    {
        if (isDone)
        {
            Platform::PostMessage(g_Core.GetWindowHandle(), Platform::WindowMessage::CLOSE, 0, 0);
        }
    }
};

TEST_F(CoreLoopTest, HeadlessPumpSleepsUntilEachStepIsDue)
{
    ClosingFunctor game;
    g_Core.RemoveFunctor(&m_Game);
    g_Core.SetFunctor(&game);
    // The frames count too: they end a loop that would never sleep.
    Core::SetupParameters parameters(true);
    parameters.m_AreUnseenFramesDrawn = true;
    ASSERT_TRUE(g_Core.Setup(parameters, m_Window));
    const int sleptBefore = m_Clock.GetSleptMilliseconds();

    EXPECT_EQ(g_Core.RunMessagePump(), 0);

    EXPECT_EQ(game.updateCount, game.stepsToRun);
    EXPECT_FLOAT_EQ(game.lastDt, Core::UPDATE_STEP);
    // About one frame per step, and the time between them slept, not spun.
    EXPECT_LE(game.renderCount, game.stepsToRun + 2);
    const int slept = m_Clock.GetSleptMilliseconds() - sleptBefore;
    EXPECT_GE(slept, game.stepsToRun * 10);
    EXPECT_LE(slept, game.stepsToRun * 11 + 20);
    g_Core.Shutdown();
    g_Core.RemoveFunctor(&game);
    g_Core.SetFunctor(&m_Game);
}

// Where no frame is drawn and no peer waits on the game, the pump wakes once for five steps (each
// wake costs about a quiet step on a virtual machine); a game that draws, or one with a peer,
// wakes for every step. Every step runs either way, at the same pace.
TEST_F(CoreLoopTest, HeadlessPumpWakesOnceForSeveralStepsOnlyWhereNothingIsDrawnAndNoPeerWaits)
{
    class PeerlessFunctor : public ClosingFunctor
    {
    public:
        bool MayRunStepsTogether() const override { return mayRunStepsTogether; }
        bool mayRunStepsTogether = true;
    };
    struct Case
    {
        const char* name;
        bool mayRunStepsTogether;
        bool areUnseenFramesDrawn;
        int fewestSleeps;
        int mostSleeps;
    };
    const Case cases[] = {
        {"nothing drawn, no peer", true, false, 18, 26},
        {"nothing drawn, a peer waits", false, false, 95, 102},
        {"frames drawn, no peer", true, true, 95, 102},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        g_TimeSystem.RestartRealTime();
        g_Core.ResetLoopClocks();
        PeerlessFunctor game;
        game.mayRunStepsTogether = test.mayRunStepsTogether;
        g_Core.RemoveFunctor(&m_Game);
        g_Core.SetFunctor(&game);
        Core::SetupParameters parameters(true);
        parameters.m_AreUnseenFramesDrawn = test.areUnseenFramesDrawn;
        ASSERT_TRUE(g_Core.Setup(parameters, m_Window));
        const int sleptBefore = m_Clock.GetSleptMilliseconds();
        const int sleepsBefore = m_Clock.GetSleepCount();

        EXPECT_EQ(g_Core.RunMessagePump(), 0);

        EXPECT_EQ(game.updateCount, game.stepsToRun);
        const int sleeps = m_Clock.GetSleepCount() - sleepsBefore;
        EXPECT_GE(sleeps, test.fewestSleeps);
        EXPECT_LE(sleeps, test.mostSleeps);
        // A hundred steps take a second, however they are woken for.
        const int slept = m_Clock.GetSleptMilliseconds() - sleptBefore;
        EXPECT_GE(slept, game.stepsToRun * 10);
        EXPECT_LE(slept, game.stepsToRun * 10 + 60);
        g_Core.Shutdown();
        g_Core.RemoveFunctor(&game);
        g_Core.SetFunctor(&m_Game);
        // The pump closed the window: the next case gets a new one.
        m_Window = Platform::CreateMainWindow(L"Calvorin", 640, 480, Core::WindowProc);
    }
}

// A headless host, set up as the program sets itself up, draws no frame: the game's update steps
// run at their pace while nothing of drawing (the camera, the visibility lists, the frame-rate
// text) runs for a screen that does not exist.
TEST_F(CoreLoopTest, HeadlessHostRunsEveryStepAndDrawsNoFrame)
{
    ASSERT_TRUE(g_Core.Setup(Core::SetupParameters(true), m_Window));
    g_Core.Tick();
    ASSERT_TRUE(g_Core.IsStarted());
    // Each tick a second late: the ten steps a tick may run.
    for (int tick = 0; tick < 5; ++tick)
    {
        m_Clock.Advance(1.0);
        g_Core.Tick();
    }
    EXPECT_EQ(m_Game.updateCount, 50);
    EXPECT_EQ(m_Game.renderCount, 0);
    EXPECT_EQ(g_Core.GetFramesPerSecond(), 0.0f);
}

} // namespace Yarv

/*
 * Gives each test restarted clocks, a new window and a recording game on the headless backend, and
 * takes them down again.
 */
#include "Tests/Engine/Core/CoreTestFixture.h"

#include "Engine/Time/TimeSystem.h"
#include "Engine/Window/KeyboardEventInfo.h"

namespace Yarv::Testing
{

void RecordingFunctor::OnKeyboardEvent(const KeyboardEventInfo& eventInfo)
{
    // Only CHARCODE carries a character; other keys record -1.
    const int character = eventInfo.GetKey() == ::Yarv::Key::CHARCODE ? eventInfo.GetCharCode() : -1;
    keys.push_back(Key{eventInfo.GetKey(), character});
}

void CoreTest::SetUp()
{
    Platform::SelectBackend(true);
    g_TimeSystem.RestartRealTime();
    g_Core.ResetLoopClocks();
    m_Window = Platform::CreateMainWindow(L"Calvorin", 640, 480, Core::WindowProc);
    g_Core.SetFunctor(&m_Game);
}

void CoreTest::TearDown()
{
    // The core goes down first, while the game and the backend it uses still exist.
    g_Core.Shutdown();
    g_Core.RemoveFunctor(&m_Game);
    g_Core.SetEngineSystems(nullptr);
    Platform::ShutdownBackend();
}

void CoreTest::StartCore()
{
    // The loop's tests count the frames drawn on the null device.
    Core::SetupParameters parameters(true);
    parameters.m_AreUnseenFramesDrawn = true;
    ASSERT_TRUE(g_Core.Setup(parameters, m_Window));
    // Setup alone does not start the core; the first tick does.
    g_Core.Tick();
    ASSERT_TRUE(g_Core.IsStarted());
}

} // namespace Yarv::Testing

// What the HUD costs the processor a frame with 100 of the local player's ships selected: the cursor
// query of the window tree (the card of the action grid slot under the cursor built to measure it),
// the HUD's per-frame update and the painting of the whole window tree (the bottom bar with the
// selection, the top bar, the chat, the quick market...), on a painter device that only counts what
// reaches it, so that the figure is the HUD's own work without the graphics driver's. Target: under
// 2 ms of the processor a frame. Run by hand, under Xvfb with Mesa's software renderer (the game
// needs a window for its fonts, brushes and layouts):
//   xvfb-run -a -s "-screen 0 1280x1024x24" env LIBGL_ALWAYS_SOFTWARE=1 build/Tools/Bench/HUDFrameCost
// Options: --frames <n> measured (600), --ships <n> selected (100). Prints the processor time of the
// measured pass a frame (median, tenth and ninetieth percentile, mean) and, where the processor's
// counters can be read, the instructions a frame, which the machine's load does not move. Without a
// display the program says so and ends without a figure (exit status 0).
#include "Engine/Core/Core.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Platform/Os.h"
#include "Engine/Platform/ProcessorCounters.h"
#include "Engine/Platform/Window.h"
#include "Engine/Time/TimeSystem.h"
#include "Engine/Window/Window.h"
#include "Engine/Window/WindowPainter.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameLoadingSystem.h"
#include "Kt/Core/Selection.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IRender.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/UserInput/UserInputID.h"
#include "Kt/Window/HUDWindows/BottomUserInputGridWindow.h"
#include "Kt/Window/HUDWindows/BottomWindow.h"
#include "Kt/Window/HUDWindows/DetailedInfoCardWindow.h"
#include "Kt/Window/Support/HUD.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"
#include "Tools/Bench/BenchScratchFolder.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace Yarv;

namespace
{

constexpr int HUD_COST_SEED = 20261217;
constexpr int HUD_COST_WIDTH = 1280;
constexpr int HUD_COST_HEIGHT = 1024;
// Frames drawn after the ships are selected before the measuring starts: the bar lays itself out and
// the card's texts are measured once.
constexpr int HUD_COST_WARMUP_FRAMES = 60;
// The selected ships stand in a ring this far from the home planet's centre.
constexpr float HUD_COST_RING = 7000.0f;

struct HUDCostOptions
{
    int frames = 600;
    int ships = 100;
};

// The local player's light frigates in a ring about its home planet; null when it has none.
std::vector<Entity*> PlaceSelectedShips(int count)
{
    std::vector<Entity*> ships;
    const int localIndex = g_Game.GetActivePlayerIndex();
    const Entity* const pPlayer = g_Game.GetGalaxy().GetPlayerSystem().GetAnyPlayer(localIndex);
    Entity* const pWell = pPlayer != nullptr ? pPlayer->GetIPlayerPtr()->GetHomePlanet() : nullptr;
    if (pWell == nullptr)
    {
        return ships;
    }
    const float turn = 2.0f * 3.14159265f / static_cast<float>(count);
    for (int i = 0; i < count; ++i)
    {
        const float angle = static_cast<float>(i) * turn;
        const Vector3 offset(HUD_COST_RING * Math::Cos(angle), 0.0f, HUD_COST_RING * Math::Sin(angle));
        Entity* const pShip = Determinism::Harness::PlaceShip(g_Game, *pWell, L"Frigate_Halden_Light", localIndex,
                                                              offset, Vector3(0.0f, 0.0f, 1.0f));
        if (IRender* const pRender = pShip->GetIRenderPtr())
        {
            pRender->ResetBasis();
        }
        ships.push_back(pShip);
    }
    g_Game.GetGalaxy().FlushCreatedEntities();
    return ships;
}

int64_t GetPercentile(std::vector<int64_t> values, int percent)
{
    if (values.empty())
    {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() * static_cast<size_t>(percent) / 100];
}

class HUDFrameCost : public Core::Functor
{
public:
    explicit HUDFrameCost(const HUDCostOptions& options) : m_Options(options) {}

    bool Setup() override
    {
        g_Core.GetNonDeterministicRandomStream().Seed(HUD_COST_SEED);
        if (!g_Game.Setup())
        {
            return false;
        }
        g_Game.AutoStartGame();
        return g_Game.IsSimulationStarted();
    }

    void Shutdown() override { g_Game.Shutdown(); }
    void Update(float dt) override { g_Game.Update(dt); }

    void Render(bool isWithinForceRender) override
    {
        g_Game.Render(isWithinForceRender);
        if (isWithinForceRender || m_IsDone)
        {
            return;
        }
        if (m_Ships.empty())
        {
            if (!g_GameLoadingSystem.IsStarted() && g_TimeSystem.GetTick() > 0 && g_HUD.GetBottomWindow() != nullptr)
            {
                Select();
            }
            return;
        }
        ++m_Frame;
        if (m_Frame > HUD_COST_WARMUP_FRAMES)
        {
            Measure();
        }
        if (static_cast<int>(m_Times.size()) >= m_Options.frames)
        {
            Report();
            m_IsDone = true;
            Platform::PostMessage(g_Core.GetWindowHandle(), Platform::WindowMessage::CLOSE, 0, 0);
        }
    }

    void OnKeyboardEvent(const KeyboardEventInfo& eventInfo) override { g_Game.OnKeyboardEvent(eventInfo); }
    void OnCursorMoved(int x, int y) override { g_Game.OnCursorMoved(x, y); }
    const wchar_t* GetRequiredDataFile() const override { return g_Game.GetRequiredDataFile(); }

    bool IsDone() const { return m_IsDone; }

private:
    void Select()
    {
        m_Ships = PlaceSelectedShips(m_Options.ships);
        if (m_Ships.empty())
        {
            fprintf(stderr, "the local player has no home planet to place the ships at\n");
            m_IsDone = true;
            Platform::PostMessage(g_Core.GetWindowHandle(), Platform::WindowMessage::CLOSE, 0, 0);
            return;
        }
        g_Selection.SelectOnly(nullptr);
        for (Entity* pShip : m_Ships)
        {
            g_Selection.Add(pShip);
        }
    }

    // One pass of the HUD's work, as the game's frame does it, on the counting device: the cursor
    // rests on the grid's stop slot, whose card is built to measure it.
    void Measure()
    {
        const Rectangle slot =
            g_HUD.GetBottomWindow()->GetUserInputGridWindow().GetActionSlotArea(UserInputID::ACTION_CAPITALSHIP_STOP);
        const CursorCoord cursor{(slot.m_Left + slot.m_Right) / 2, (slot.m_Top + slot.m_Bottom) / 2};
        WindowPainterDevice& drawingDevice = g_WindowPainter.GetDevice();
        m_Counting.SetIsRecording(false);
        const uint64_t instructionsBefore = m_Instructions.Read();
        const int64_t before = Platform::GetThreadProcessorNanoseconds();
        g_DetailedInfoCardWindow.Hide();
        g_MainWindow.HandleCursorQuery(cursor);
        g_HUD.Update();
        g_WindowPainter.SetDevice(&m_Counting);
        g_WindowPainter.BeginRender(cursor, false);
        Window::Render(&g_MainWindow, cursor);
        g_WindowPainter.EndRender();
        const int64_t after = Platform::GetThreadProcessorNanoseconds();
        const uint64_t instructionsAfter = m_Instructions.Read();
        g_WindowPainter.SetDevice(&drawingDevice);
        m_Times.push_back(after - before);
        m_InstructionCounts.push_back(static_cast<int64_t>(instructionsAfter - instructionsBefore));
        m_IsCardShown = m_IsCardShown || g_DetailedInfoCardWindow.IsVisible();
    }

    void Report() const
    {
        int64_t total = 0;
        for (const int64_t time : m_Times)
        {
            total += time;
        }
        const double mean = static_cast<double>(total) / static_cast<double>(m_Times.size());
        printf("%zu ships selected (%d in the selection), the card %s: processor time of the HUD a frame over %zu "
               "frames: median %.3f ms, 10th percentile %.3f ms, 90th percentile %.3f ms, mean %.3f ms "
               "(target: under 2 ms)\n",
               m_Ships.size(), g_Selection.GetSelectedEntities().Size(), m_IsCardShown ? "shown" : "not shown",
               m_Times.size(), GetPercentile(m_Times, 50) / 1.0e6, GetPercentile(m_Times, 10) / 1.0e6,
               GetPercentile(m_Times, 90) / 1.0e6, mean / 1.0e6);
        if (m_Instructions.IsAvailable())
        {
            printf("instructions of the HUD a frame: median %lld\n",
                   static_cast<long long>(GetPercentile(m_InstructionCounts, 50)));
        }
        else
        {
            printf("instructions not counted: %s\n", m_Instructions.GetUnavailableReason());
        }
        fflush(stdout);
    }

    HUDCostOptions m_Options;
    std::vector<Entity*> m_Ships;
    int m_Frame = 0;
    bool m_IsDone = false;
    bool m_IsCardShown = false;
    WindowPainterRecording m_Counting;
    Platform::InstructionCounter m_Instructions;
    std::vector<int64_t> m_Times;
    std::vector<int64_t> m_InstructionCounts;
};

bool ParseHUDCostOptions(int argc, char** argv, HUDCostOptions& options)
{
    for (int i = 1; i < argc; ++i)
    {
        const bool hasValue = i + 1 < argc;
        if (strcmp(argv[i], "--frames") == 0 && hasValue)
        {
            options.frames = atoi(argv[++i]);
        }
        else if (strcmp(argv[i], "--ships") == 0 && hasValue)
        {
            options.ships = atoi(argv[++i]);
        }
        else
        {
            return false;
        }
    }
    return options.frames > 0 && options.ships > 0 && options.ships <= 1000;
}

} // namespace

int main(int argc, char** argv)
{
    HUDCostOptions options;
    if (!ParseHUDCostOptions(argc, argv, options))
    {
        fprintf(stderr, "usage: %s [--frames <n>] [--ships <1-1000>]\n", argv[0]);
        return 2;
    }
    Platform::MarkMainThread();
    if (!Platform::SelectBackend(false) || Platform::GetBackend() != Platform::Backend::SDL)
    {
        printf("skipped: no display (run under a display or xvfb-run)\n");
        return 0;
    }
    Bench::ScratchFolder folder("calvorin-hud-cost");
    HUDFrameCost cost(options);
    Platform::WindowHandle window =
        Platform::CreateMainWindow(L"Calvorin HUD cost", HUD_COST_WIDTH, HUD_COST_HEIGHT, Core::WindowProc);
    g_Core.SetFunctor(&cost);
    Core::SetupParameters parameters(true);
    parameters.m_IsFixedWindowSize = true;
    parameters.m_FixedWidth = HUD_COST_WIDTH;
    parameters.m_FixedHeight = HUD_COST_HEIGHT;
    if (g_Core.Setup(parameters, window))
    {
        g_Core.RunMessagePump();
    }
    g_Core.Shutdown();
    g_Core.RemoveFunctor(&cost);
    Platform::ShutdownBackend();
    if (!cost.IsDone())
    {
        fprintf(stderr, "the game did not run to the end of the measurement\n");
        return 1;
    }
    return 0;
}

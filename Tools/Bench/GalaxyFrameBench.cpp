#include "Engine/Core/Settings.h"
#include "Engine/Platform/GfxTypes.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Render/CameraSystem.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"
#include "Tools/Bench/BenchScratchFolder.h"

#include <benchmark/benchmark.h>

namespace Yarv
{

namespace
{

// The main view's share of a frame of the "Random-Large" galaxy at 1280 × 1024, a few seconds into
// the game: the camera's step, the visibility lists and the entity mesh lists, with the camera
// framing the local home planet as a started game does. The drawing itself is the device's.
void BM_GalaxyFrameVisibilityAndMeshLists(benchmark::State& state)
{
    Bench::ScratchFolder folder("calvorin-frame-bench");
    Determinism::Harness::Options options;
    options.galaxy = Determinism::Harness::GalaxyKind::Generated;
    options.mapName = L"Random-Large";
    options.isDrawn = true;
    options.isCommanding = false;
    int listed = 0;
    options.inspectAtEnd = [&state, &listed](Game& game)
    {
        Galaxy& galaxy = game.GetGalaxy();
        Platform::GfxViewport viewport;
        viewport.width = 1280;
        viewport.height = 1024;
        g_CameraSystem.SetViewport(CameraID::MainView, viewport);
        const Entity* const pPlayer = galaxy.GetPlayerSystem().GetAnyPlayer(game.GetActivePlayerIndex());
        if (pPlayer != nullptr && pPlayer->GetIPlayerPtr()->GetHomePlanet() != nullptr)
        {
            g_CameraSystem.GetMainCameraController().FocusOnEntity(pPlayer->GetIPlayerPtr()->GetHomePlanet());
        }
        for (auto _ : state)
        {
            g_CameraSystem.Update(galaxy, g_TimeSystem.GetTick(), 0.005f);
            listed = static_cast<int>(g_CameraSystem.GetVisibilitySystem(CameraID::MainView).GetMeshList().size());
            g_CameraSystem.EndFrame();
        }
    };
    Determinism::Harness harness(options);
    harness.RunNewGame(300);
    state.counters["meshesListed"] = listed;
    // The frames a second this share of the frame alone would allow: the target is 30 for all of it.
    state.counters["framesPerSecond"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GalaxyFrameVisibilityAndMeshLists)->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace Yarv

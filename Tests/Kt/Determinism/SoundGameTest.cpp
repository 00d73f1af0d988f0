#include "Engine/Core/Core.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Platform/Audio.h"
#include "Engine/Sound/AudioSystem.h"
#include "Engine/Sound/Sound.h"
#include "Engine/Sound/SoundData.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/String/String.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IMovingSound.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IShipBuilder.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Galaxy/CombatSystems.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Render/CameraSystem.h"
#include "Kt/Render/Effect/BuffEffectSpawner.h"
#include "Kt/Render/Effect/EffectSystem.h"
#include "Kt/Render/GalaxyCamera.h"
#include "Kt/Sound/EntitySound.h"
#include "Kt/Sound/MusicSystem.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"
#include "Tests/Support/SeeingEffectView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cwchar>
#include <thread>
#include <vector>

namespace Yarv
{
namespace
{

using Determinism::CheckSums;
using Determinism::FirstDifference;
using Determinism::Harness;

// Past the duel's first deaths: frigates have exploded by then.
constexpr int SOUND_GAME_TICKS = 4000;

// The sound frame of a drawn game, played beside the harness's ticks: the main camera rides with
// the Halden battleship, the sound system updates once a tick and refreshes the moving sounds of the
// harness's galaxy, and what plays is noted.
class SoundFrame : public SoundSystemHooks
{
public:
    bool IsGamePaused() const override { return false; }
    void UpdateSoundPositions() override
    {
        if (pGame != nullptr)
        {
            pGame->GetGalaxy().GetCombatSystems().soundPositions.Update(g_TimeSystem.GetUpdateCount());
        }
    }

    void Run(Game& game)
    {
        pGame = &game;
        const EntityList& ships = game.GetGalaxy().GetEntityListOfType(EntityType::CapitalShip);
        for (auto it = ships.Begin(); it != ships.End(); ++it)
        {
            if (IPlayerOwned::GetEntityPlayerOwnerIndex(*it) == 0 && !IDamage::IsEntityDead(*it))
            {
                g_CameraSystem.GetGalaxyCamera(CameraID::MainView).SetBasis((*it)->GetISpatialPtr()->GetSpatialBasis());
            }
        }
        g_SoundSystem.Update(0.01f);
        g_TimeSystem.CountUpdate();
        for (int i = 0; i < g_SoundSystem.GetPlayingCount(); ++i)
        {
            const SoundData* pData = g_SoundSystem.GetPlayingSound(i)->GetSoundData();
            const wchar_t* name = pData != nullptr ? pData->GetName() : L"";
            engineSteps += std::wcsstr(name, L"_Engine") != nullptr ? 1 : 0;
            explosionSteps += std::wcsstr(name, L"Explosion_") != nullptr ? 1 : 0;
        }
        mostPlaying = g_SoundSystem.GetPlayingCount() > mostPlaying ? g_SoundSystem.GetPlayingCount() : mostPlaying;
    }

    Game* pGame = nullptr;
    int engineSteps = 0;
    int explosionSteps = 0;
    int mostPlaying = 0;
};

// The duel played by its commands twice, once silent and once with the sound system running on the
// null device beside every tick (engines moving with their ships, explosions as the frigates die):
// the sound reads the game and never changes it, so every tick's checksum agrees.
TEST(SoundGameTest, TheGameTicksAlikeWithSoundOnAndOff)
{
    Harness::Options options{4711, 0, Harness::GalaxyKind::Duel};
    SoundFrame frame;
    bool isSoundOn = false;
    int livingSorrShips = -1;
    options.setUp = [&frame, &isSoundOn](Game& game)
    {
        frame.pGame = &game;
        if (isSoundOn)
        {
            g_AudioSystem.InitWithDevice(Platform::OpenNullAudioDevice(), false);
            g_SoundSystem.Setup();
            g_SoundSystem.OnWindowMinimized(false);
            g_SoundSystem.OnWindowActivated(true);
        }
        g_SoundSystem.SetHooks(&frame);
    };
    options.script = [&frame](Game& game, int) { frame.Run(game); };
    int engineLoopsAtEnd = 0;
    options.inspectAtEnd = [&frame, &isSoundOn, &livingSorrShips, &engineLoopsAtEnd](Game& game)
    {
        livingSorrShips = 0;
        for (const EntityType::Enum type : {EntityType::CapitalShip, EntityType::Frigate})
        {
            const EntityList& ships = game.GetGalaxy().GetEntityListOfType(type);
            for (auto it = ships.Begin(); it != ships.End(); ++it)
            {
                livingSorrShips += IPlayerOwned::GetEntityPlayerOwnerIndex(*it) == 1 && !IDamage::IsEntityDead(*it);
            }
        }
        // The Halden ships that came through carry their engines' loops at the end.
        const EntityList& ships = game.GetGalaxy().GetEntityListOfType(EntityType::CapitalShip);
        for (auto it = ships.Begin(); it != ships.End(); ++it)
        {
            const EntitySound* pSound = (*it)->GetIMovingSoundPtr()->GetCurrentSound();
            engineLoopsAtEnd += pSound != nullptr && pSound->HasChannel() &&
                                std::wcscmp(pSound->GetName(), L"Sound_Halden_Engine") == 0;
        }
        g_SoundSystem.SetHooks(nullptr);
        if (isSoundOn)
        {
            g_SoundSystem.OnWindowActivated(false);
            g_SoundSystem.ShutDown();
            g_AudioSystem.Close();
        }
        frame.pGame = nullptr;
    };
    Harness harness(options);

    const CheckSums silent = harness.RunNewGame(SOUND_GAME_TICKS);
    EXPECT_EQ(livingSorrShips, 0);
    EXPECT_EQ(frame.mostPlaying, 0);
    EXPECT_EQ(engineLoopsAtEnd, 0);

    isSoundOn = true;
    const CheckSums heard = harness.RunNewGame(SOUND_GAME_TICKS);
    EXPECT_EQ(livingSorrShips, 0);
    ASSERT_EQ(heard.size(), silent.size());
    EXPECT_EQ(FirstDifference(silent, heard), -1);
    EXPECT_GT(frame.engineSteps, 0);
    EXPECT_GT(frame.explosionSteps, 0);
    EXPECT_LE(frame.mostPlaying, SoundSystem::MAX_NUM_SOUNDS);
    EXPECT_EQ(engineLoopsAtEnd, 1);
}

int CountPlaying(const wchar_t* name)
{
    int count = 0;
    for (int i = 0; i < g_SoundSystem.GetPlayingCount(); ++i)
    {
        const SoundData* pData = g_SoundSystem.GetPlayingSound(i)->GetSoundData();
        count += pData != nullptr && std::wcscmp(pData->GetName(), name) == 0;
    }
    return count;
}

// A rally point set for the player at this machine shows its marker with its sound once; asking to
// show it again while it shows plays nothing, setting it anew shows it again, and another player's
// rally point makes no sound here. The marker is an effect that a camera sees: the game is lent a
// presenter and a camera, as a window's game has them.
TEST(SoundGameTest, TheLocalPlayersRallyMarkerSoundsOnceEachTimeItIsSet)
{
    Harness::Options options{4711, 0, Harness::GalaxyKind::Duel};
    std::vector<int> heard;
    Testing::SeeingEffectView view;
    BuffEffectSpawner spawner;
    options.setUp = [&heard, &view, &spawner](Game& game)
    {
        g_EffectSystem.Clear();
        g_EffectSystem.SetView(&view);
        BuffPresentation::SetPresenter(&spawner);
        g_AudioSystem.InitWithDevice(Platform::OpenNullAudioDevice(), false);
        g_SoundSystem.Setup();
        g_SoundSystem.OnWindowMinimized(false);
        g_SoundSystem.OnWindowActivated(true);
        g_SoundSystem.Update(0.01f);
        Galaxy& galaxy = game.GetGalaxy();
        const int local = galaxy.GetPlayerSystem().GetActivePlayerIndex();
        const EntityList& planets = galaxy.GetEntityListOfType(EntityType::Planet);
        ASSERT_GE(planets.Size(), 1);
        Entity* pPlanet = *planets.Begin();
        IShipBuilder& builder = *pPlanet->GetIShipBuilderPtr();
        builder.SetRallyTarget(local + 1, pPlanet);
        heard.push_back(CountPlaying(L"UI_COMMON_SHOWRALLY"));
        builder.SetRallyTarget(local, pPlanet);
        heard.push_back(CountPlaying(L"UI_COMMON_SHOWRALLY"));
        builder.ShowRallyEffect(local);
        heard.push_back(CountPlaying(L"UI_COMMON_SHOWRALLY"));
        g_SoundSystem.StopAllSounds();
        // Past the sound's respawn time (50 ms).
        std::this_thread::sleep_for(std::chrono::milliseconds(80));
        builder.SetRallyTargetWithOffset(local, pPlanet, Vector3(100.0f, 0.0f, 0.0f));
        heard.push_back(CountPlaying(L"UI_COMMON_SHOWRALLY"));
        builder.SetRallyTarget(local, nullptr);
        EXPECT_FALSE(builder.IsRallyMarkerShown());
        g_SoundSystem.OnWindowActivated(false);
        g_SoundSystem.ShutDown();
        g_AudioSystem.Close();
        BuffPresentation::SetPresenter(nullptr);
        g_EffectSystem.Clear();
        g_EffectSystem.SetView(nullptr);
    };
    Harness harness(options);
    harness.RunNewGame(1);
    EXPECT_EQ(heard, (std::vector<int>{0, 1, 1, 1}));
}

// A host that draws no frames and plays through the silent device (a headless server) has nobody
// to hear its music: the game's music step picks no track and keeps no place, however long it runs,
// while the sound system itself still runs.
TEST(SoundGameTest, AHostThatNeitherDrawsNorSoundsPicksNoMusic)
{
    Harness::Options options{4711, 0, Harness::GalaxyKind::Duel};
    options.setUp = [](Game&)
    {
        g_AudioSystem.InitWithDevice(Platform::OpenNullAudioDevice(), false);
        g_SoundSystem.Setup();
        g_SoundSystem.OnWindowMinimized(false);
        g_SoundSystem.OnWindowActivated(true);
        g_MusicSystem.ClearContexts();
    };
    int mostContexts = 0;
    bool wasTrackPicked = false;
    options.script = [&mostContexts, &wasTrackPicked](Game& game, int)
    {
        g_SoundSystem.Update(0.01f);
        game.UpdateMusic();
        g_TimeSystem.CountUpdate();
        mostContexts = std::max(mostContexts, g_MusicSystem.GetContextCount());
        wasTrackPicked = wasTrackPicked || g_MusicSystem.GetMusicSound().GetSoundData() != nullptr;
    };
    bool wasSilentHost = false;
    options.inspectAtEnd = [&wasSilentHost](Game&)
    {
        wasSilentHost = g_AudioSystem.IsStarted() && g_AudioSystem.IsSilent() && !g_Core.IsDrawing();
        g_SoundSystem.OnWindowActivated(false);
        g_SoundSystem.ShutDown();
        g_AudioSystem.Close();
    };
    Harness harness(options);
    // Past the music's first pick (4 game seconds).
    harness.RunNewGame(1000);
    EXPECT_TRUE(wasSilentHost);
    EXPECT_EQ(mostContexts, 0);
    EXPECT_FALSE(wasTrackPicked);
}

} // namespace
} // namespace Yarv

#include "Engine/Time/TimeSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameSaveSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyScenarioFileSystem.h"
#include "Kt/Galaxy/GalaxySetup.h"
#include "Kt/Player/PlayerSetup.h"
#include "Kt/Player/PlayerSystem.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace Yarv
{
namespace
{

// The players' looks chosen in the lobby: what each seat's theme and picture were, per player.
struct Look
{
    int theme;
    int picture;
};

std::vector<Look> LooksOf(Galaxy& galaxy)
{
    std::vector<Look> looks;
    PlayerSystem& players = galaxy.GetPlayerSystem();
    for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
    {
        const Entity* pPlayer = players.GetNormalPlayer(i);
        if (pPlayer != nullptr)
        {
            const IPlayer& player = *pPlayer->GetIPlayerPtr();
            looks.push_back(Look{player.GetThemeRef().GetThemeIndex(), player.GetPictureRef().GetPictureIndex()});
        }
    }
    return looks;
}

// A game started from a lobby whose seats chose their themes keeps them in its players, and a save
// of it brings them back.
TEST(PlayerThemeSaveTest, TheSeatsChosenThemesReachThePlayersAndComeBackFromASave)
{
    // The program's settings, data and string table, as the harness's runs have them.
    Determinism::Harness harness(Determinism::Harness::Options{});
    Game game;
    game.Setup();
    game.CreateGame();
    PlayerSetup setup = Determinism::Harness::MakeLobbySetup(L"Ilsa", 3);
    const int themes[] = {7, 2, 93};
    const int pictures[] = {4, 61, 0};
    for (int i = 0; i < 3; ++i)
    {
        setup.GetSlot(i).themeIndex = themes[i];
        setup.GetSlot(i).pictureIndex = pictures[i];
    }
    GalaxySetup galaxySetup;
    galaxySetup.scenarioFileName = Determinism::Harness::GENERATED_MAP;
    galaxySetup.scenarioFileLocation = GalaxyScenarioFileLocation::BuiltInSmall;
    game.GenerateGalaxy(galaxySetup, setup, 5);

    // The generator may seat the lobby's players at other indices: each player has its seat's look,
    // and the three seats in use are the lobby's three.
    const std::vector<Look> started = LooksOf(game.GetGalaxy());
    const PlayerSystem& players = game.GetGalaxy().GetPlayerSystem();
    std::vector<std::pair<int, int>> seated;
    for (size_t i = 0; i < started.size(); ++i)
    {
        const PlayerSetupSlot& slot = players.GetPlayerSetupSlot(static_cast<int>(i));
        EXPECT_EQ(started[i].theme, slot.themeIndex) << i;
        EXPECT_EQ(started[i].picture, slot.pictureIndex) << i;
        if (slot.IsInUse())
        {
            seated.emplace_back(started[i].theme, started[i].picture);
        }
    }
    std::sort(seated.begin(), seated.end());
    EXPECT_EQ(seated, (std::vector<std::pair<int, int>>{{2, 61}, {7, 4}, {93, 0}}));

    EXPECT_TRUE(game.GetSaveSystem().Save(GameSaveType::SavedSinglePlayer, L"ThemesKept", game.GetGalaxy(), false));
    game.ReleaseGame(false);
    game.CreateGame();
    EXPECT_TRUE(game.StartSimulationFromSave(GameSaveType::SavedSinglePlayer, L"ThemesKept"));
    const std::vector<Look> loaded = LooksOf(game.GetGalaxy());
    EXPECT_EQ(loaded.size(), started.size());
    for (size_t i = 0; i < loaded.size() && i < started.size(); ++i)
    {
        EXPECT_EQ(loaded[i].theme, started[i].theme) << i;
        EXPECT_EQ(loaded[i].picture, started[i].picture) << i;
    }
    if (game.IsGameCreated())
    {
        game.ReleaseGame(false);
    }
    game.Shutdown();
    g_TimeSystem.SetGameTime(0, 0.0);
}

} // namespace
} // namespace Yarv

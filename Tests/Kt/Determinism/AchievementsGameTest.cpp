#include "Engine/File/Directories.h"
#include "Kt/Core/Achievements.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSetup.h"
#include "Kt/Player/PlayerSystem.h"
#include "Tests/Engine/File/DataTreeFixture.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace Yarv
{
namespace
{

using Determinism::CheckSums;
using Determinism::FirstDifference;
using Determinism::Harness;

std::string AchievementsGameFilePath()
{
    return Testing::ToNarrow(Directories::GetDirectoryPath(Directories::SETTING).GetText()) + "/" +
           Testing::ToNarrow(Achievements::FILE_NAME);
}

std::string AchievementsGameReadFile()
{
    std::ifstream file(AchievementsGameFilePath(), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The shipped galaxy with every seat on a team of its own, so that the game qualifies, and a local
// player who has jumped between stars, which the check on tick 500 finds. Without isJudged the
// game's achievements have nothing to read.
Harness::Options AchievementsGameOptions(bool isJudged, float& completedFraction)
{
    Harness::Options options{4711, 0, Harness::GalaxyKind::Shipped};
    options.setUp = [isJudged](Game& game)
    {
        PlayerSystem& players = game.GetGalaxy().GetPlayerSystem();
        for (int slot = 0; slot < PlayerSystem::NORMAL_PLAYER_COUNT; ++slot)
        {
            players.GetPlayerSetup().GetSlot(slot).teamIndex = slot;
        }
        players.GetActivePlayer()->GetIPlayerPtr()->SetHasTravelledStarLane();
        if (!isJudged)
        {
            game.GetAchievements().SetEnvironment(nullptr);
        }
    };
    options.inspectAtEnd = [&completedFraction](Game& game)
    { completedFraction = game.GetAchievements().GetCompletedFraction(); };
    return options;
}

// Achievements read the game and never feed it: a game that earns them runs tick for tick as one
// that judges nothing, and its record played back earns the person at this machine nothing.
TEST(AchievementsGameTest, AGameThatEarnsAchievementsKeepsEveryChecksumAndItsRecordEarnsNothing)
{
    constexpr int TICK_COUNT = 1200;
    float judgedFraction = -1.0f;
    float unjudgedFraction = -1.0f;
    CheckSums judged;
    CheckSums unjudged;
    {
        std::filesystem::remove(AchievementsGameFilePath());
        Harness harness(AchievementsGameOptions(true, judgedFraction));
        judged = harness.RunNewGame(TICK_COUNT, -1, nullptr, L"Achievements");
    }
    ASSERT_EQ(judged.size(), static_cast<size_t>(TICK_COUNT));
    EXPECT_GT(judgedFraction, 0.0f) << "the judged game earned something";
    EXPECT_NE(AchievementsGameReadFile().find("HasTravelledStarLane TRUE"), std::string::npos);
    {
        std::filesystem::remove(AchievementsGameFilePath());
        Harness harness(AchievementsGameOptions(false, unjudgedFraction));
        unjudged = harness.RunNewGame(TICK_COUNT);
    }
    EXPECT_EQ(unjudgedFraction, 0.0f);
    EXPECT_EQ(FirstDifference(judged, unjudged), -1);

    std::filesystem::remove(AchievementsGameFilePath());
    float unused = 0.0f;
    Harness player(AchievementsGameOptions(true, unused));
    int mismatches = -1;
    const CheckSums played = player.PlayBackRecord(L"Achievements", mismatches);
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(FirstDifference(judged, played), -1);
    const std::string file = AchievementsGameReadFile();
    EXPECT_NE(file.find("HasTravelledStarLane FALSE"), std::string::npos);
    EXPECT_EQ(file.find(" TRUE"), std::string::npos);
}

} // namespace
} // namespace Yarv

#include "Kt/AI/MissionCreators.h"
#include "Kt/AI/PlayerAI.h"
#include "Kt/Entity/Types/Mission_BuildMines.h"

#include <gtest/gtest.h>

namespace Yarv
{
namespace
{

// A random seat plays the style its offset picks; offsets 0, 1 and 5 all play Aggressive, and a
// chosen style is kept whatever the offset.
TEST(PlayerAIRulesTest, StyleOfASeat)
{
    struct Case
    {
        PlayerAIStyle::Enum seat;
        int offset;
        PlayerAIStyle::Enum expected;
    };
    const Case cases[] = {
        {PlayerAIStyle::Random, 0, PlayerAIStyle::Aggressive},   {PlayerAIStyle::Random, 1, PlayerAIStyle::Aggressive},
        {PlayerAIStyle::Random, 2, PlayerAIStyle::Defensive},    {PlayerAIStyle::Random, 3, PlayerAIStyle::Research},
        {PlayerAIStyle::Random, 4, PlayerAIStyle::Economic},     {PlayerAIStyle::Random, 5, PlayerAIStyle::Aggressive},
        {PlayerAIStyle::Random, -3, PlayerAIStyle::Defensive},   {PlayerAIStyle::Economic, 2, PlayerAIStyle::Economic},
        {PlayerAIStyle::Defensive, 0, PlayerAIStyle::Defensive},
    };
    for (const Case& testCase : cases)
    {
        EXPECT_EQ(PlayerAI::ResolveStyle(testCase.seat, testCase.offset), testCase.expected)
            << "seat " << testCase.seat << " offset " << testCase.offset;
    }
}

// Nightmare doubles a weight of 3 to 6, Impossible makes it 9, the others keep 3.
TEST(PlayerAIRulesTest, DifficultyScalesBuildWeights)
{
    const struct
    {
        PlayerAIDifficulty::Enum difficulty;
        int weightOfThree;
    } cases[] = {
        {PlayerAIDifficulty::Easy, 3},   {PlayerAIDifficulty::Medium, 3},    {PlayerAIDifficulty::Hard, 3},
        {PlayerAIDifficulty::Unfair, 3}, {PlayerAIDifficulty::Nightmare, 6}, {PlayerAIDifficulty::Impossible, 9},
    };
    for (const auto& testCase : cases)
    {
        EXPECT_EQ(static_cast<int>(PlayerAI::GetDifficultyWeightFactor(testCase.difficulty) * 3.0f),
                  testCase.weightOfThree)
            << PlayerAIDifficulty::ToString(testCase.difficulty);
    }
}

// A planet under attack is judged by the ratio of enemy to friendly strength, the bounds 1.5 and 2/3
// themselves even; a quiet planet only notes enemies above 10.
TEST(PlayerAIRulesTest, CombatStateOfAPlanet)
{
    const struct
    {
        bool isUnderAttack;
        float friendly;
        float enemy;
        CombatState::Enum expected;
    } cases[] = {
        {true, 0.0f, 5.0f, CombatState::LOSING},    {true, 10.0f, 15.0f, CombatState::EVEN},
        {true, 10.0f, 15.1f, CombatState::LOSING},  {true, 30.0f, 20.0f, CombatState::EVEN},
        {true, 30.0f, 19.0f, CombatState::WINNING}, {true, 10.0f, 0.0f, CombatState::WINNING},
        {false, 0.0f, 10.0f, CombatState::NONE},    {false, 0.0f, 10.5f, CombatState::ENEMIESNEARBY},
        {false, 100.0f, 0.0f, CombatState::NONE},
    };
    for (const auto& testCase : cases)
    {
        EXPECT_EQ(PlayerAI::GetPlanetCombatState(testCase.isUnderAttack, testCase.friendly, testCase.enemy),
                  testCase.expected)
            << testCase.isUnderAttack << " " << testCase.friendly << " against " << testCase.enemy;
    }
}

// Two explore missions for up to two planets, one per planet up to three.
TEST(PlayerAIRulesTest, ExploreMissionsFollowTheOwnedPlanets)
{
    const int expected[] = {2, 2, 2, 3, 3, 3, 3};
    for (int planets = 0; planets < 7; ++planets)
    {
        EXPECT_EQ(MissionCreators::GetWantedExploreMissionCount(planets), expected[planets]) << planets << " planets";
    }
}

// A player keeps a quarter of a well's mines, a defensive one a third, in whole mines.
TEST(PlayerAIRulesTest, MineLimitOfAWell)
{
    const struct
    {
        int wellLimit;
        bool isDefensive;
        int expected;
    } cases[] = {{10, false, 2}, {10, true, 3}, {3, false, 0}, {3, true, 1}, {2, true, 0}, {0, false, 0}};
    for (const auto& testCase : cases)
    {
        EXPECT_EQ(Mission_BuildMines::GetMineLimit(testCase.wellLimit, testCase.isDefensive), testCase.expected)
            << testCase.wellLimit << (testCase.isDefensive ? " defensive" : "");
    }
}

} // namespace
} // namespace Yarv

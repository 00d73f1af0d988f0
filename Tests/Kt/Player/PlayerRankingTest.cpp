/*
 * Checks how players are placed against one another. The tests set seat statuses and a culture
 * statistic, run PlayerRankingUpdate once over the players, and read value, place, lowest place
 * and bar fraction back from each ranking. The seat status decides who takes part, so it must be
 * set before the run. The last test needs no players and asks for a category's components and for
 * name ids.
 */
#include "Kt/Player/PlayerRanking.h"
#include "Engine/Archive/CheckSum.h"
#include "Kt/Player/PlayerStats.h"
#include "Tests/Kt/Player/PlayerSystemFixture.h"

#include <gtest/gtest.h>

namespace Yarv
{
namespace
{

using PlayerRankingTest = Testing::PlayerSystemTest;

PlayerRanking& RankingOf(IPlayer& player)
{
    return player.GetPlayerRanking();
}

// Four players in play with culture 9, 9, 4 and 1 (in seat order 3, 0, 2, 1) take dense places
// 1, 1, 2, 3; the players out of play keep their zeros. Every other measured ranking ties all four
// at 0, so each category sums 4 - 1 per tied component; the Civilian category alone splits them.
TEST_F(PlayerRankingTest, TiedValuesSharePlacesAndTheNextValueTakesTheNextPlace)
{
    // The fixture already has seats 0 to 2 in play; this one makes four.
    Players().GetPlayerSetup().GetSlot(3).status = PlayerSetupSlotStatus::AI;
    const float culture[] = {9.0f, 1.0f, 4.0f, 9.0f};
    for (int i = 0; i < 4; ++i)
    {
        PlayerAt(i).GetPlayerStats().SetMiscStat(PlayerStats::OVERALL_CULTURE_STAT, culture[i]);
    }
    PlayerRankingUpdate(Players()).Run();

    const int places[] = {1, 3, 2, 1};
    // The fraction is the distance from the lowest place over the whole range: with 3 as the
    // lowest, place 1 gives 2/2, place 2 gives 1/2 and place 3 gives 0.
    const float fractions[] = {1.0f, 0.0f, 0.5f, 1.0f};
    for (int i = 0; i < 4; ++i)
    {
        const PlayerRanking& ranking = RankingOf(PlayerAt(i));
        EXPECT_EQ(ranking.GetNumber(PlayerRankingType::Culture), places[i]) << i;
        EXPECT_EQ(ranking.GetLowestNumber(PlayerRankingType::Culture), 3) << i;
        EXPECT_FLOAT_EQ(ranking.GetFraction(PlayerRankingType::Culture), fractions[i]) << i;
        EXPECT_EQ(ranking.GetNumberText(PlayerRankingType::Culture), std::to_wstring(places[i]));
        // Everyone ties on planets: place 1 of 1.
        EXPECT_EQ(ranking.GetNumber(PlayerRankingType::PlanetsOwned), 1);
        EXPECT_EQ(ranking.GetLowestNumber(PlayerRankingType::PlanetsOwned), 1);
        EXPECT_EQ(ranking.GetValue(PlayerRankingType::Military), 9.0f);
    }
    // Civilian: planets 3 + research 3 + culture (4 - place).
    EXPECT_EQ(RankingOf(PlayerAt(0)).GetValue(PlayerRankingType::Civilian), 9.0f);
    // Player 1 is third in culture: 3 + 3 + (4 - 3) = 7. Player 2 is second and gets 8.
    EXPECT_EQ(RankingOf(PlayerAt(1)).GetValue(PlayerRankingType::Civilian), 7.0f);
    EXPECT_EQ(RankingOf(PlayerAt(2)).GetValue(PlayerRankingType::Civilian), 8.0f);
    // The category is ranked in turn by its sums: 9, 9, 8 and 7 take places 1, 1, 2 and 3.
    EXPECT_EQ(RankingOf(PlayerAt(1)).GetNumber(PlayerRankingType::Civilian), 3);
    EXPECT_EQ(RankingOf(PlayerAt(4)).GetNumber(PlayerRankingType::Culture), 0);
    EXPECT_NE(RankingOf(PlayerAt(0)).GetCheckSum().GetValue(), 0);
}

// With one player, the first place is also the lowest, so the range the fraction is measured over
// is zero; the expected result is a full bar.
TEST_F(PlayerRankingTest, ASingleRankedPlayerTakesTheFirstPlaceWithTheWholeBar)
{
    for (int i = 1; i < 3; ++i)
    {
        Players().GetPlayerSetup().GetSlot(i).status = PlayerSetupSlotStatus::Closed;
    }
    PlayerAt(0).GetPlayerStats().SetMiscStat(PlayerStats::OVERALL_CULTURE_STAT, 5.0f);
    PlayerRankingUpdate(Players()).Run();
    const PlayerRanking& ranking = RankingOf(PlayerAt(0));
    // Runs over the categories as well as the measured rankings, since both share the same enum.
    for (int r = 0; r < PlayerRankingType::Count; ++r)
    {
        const auto type = static_cast<PlayerRankingType::Enum>(r);
        EXPECT_EQ(ranking.GetNumber(type), 1) << r;
        EXPECT_EQ(ranking.GetLowestNumber(type), 1) << r;
        EXPECT_EQ(ranking.GetFraction(type), 1.0f) << r;
    }
    EXPECT_EQ(ranking.GetValue(PlayerRankingType::Culture), 5.0f);
}

TEST(PlayerRankingNamesTest, CategoriesListTheirComponentsInOrder)
{
    std::vector<PlayerRankingType::Enum> components;
    PlayerRanking::GetCategoryComponents(PlayerRankingType::Diplomacy, components);
    const std::vector<PlayerRankingType::Enum> diplomacy = {
        PlayerRankingType::DiplomaticPoints, PlayerRankingType::Relationship, PlayerRankingType::EnvoyBonuses};
    // Comparing vectors checks the order of the components too.
    EXPECT_EQ(components, diplomacy);
    EXPECT_STREQ(PlayerRanking::GetNameStringID(PlayerRankingType::EnvoyBonuses), L"IDSPlayerRankingNameEnvoyBonuses");
    // Count is the end mark of the enum and no ranking, so it has no name id and gives a null
    // pointer.
    EXPECT_EQ(PlayerRanking::GetNameStringID(PlayerRankingType::Count), nullptr);
}

} // namespace
} // namespace Yarv

#include "Engine/Math/RandomStream.h"
#include "Kt/AI/BuildAI.h"
#include "Kt/AI/BuildBountyAI.h"
#include "Kt/AI/BuildPlanetModulesAI.h"
#include "Kt/AI/BuildResearchAI.h"
#include "Kt/Player/PlayerEconomyTypes.h"
#include "Kt/Player/PlayerSetup.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace Yarv
{
namespace
{

// Easy plans every 50 s, Medium every 25 s, the rest at every update; Easy to Hard wait 40 s for a
// resource to be earned before buying it, Unfair 20 s, Nightmare and Impossible buy at once.
TEST(BuildAIRulesTest, DifficultySetsThePaceAndThePatience)
{
    const struct
    {
        PlayerAIDifficulty::Enum difficulty;
        float period;
        float waitLimit;
    } cases[] = {
        {PlayerAIDifficulty::Easy, 50.0f, 40.0f},    {PlayerAIDifficulty::Medium, 25.0f, 40.0f},
        {PlayerAIDifficulty::Hard, 0.0f, 40.0f},     {PlayerAIDifficulty::Unfair, 0.0f, 20.0f},
        {PlayerAIDifficulty::Nightmare, 0.0f, 0.0f}, {PlayerAIDifficulty::Impossible, 0.0f, 0.0f},
    };
    for (const auto& testCase : cases)
    {
        EXPECT_EQ(BuildAI::GetPlanningPeriod(testCase.difficulty), testCase.period) << testCase.difficulty;
        EXPECT_EQ(BuildAI::GetResourceWaitLimit(testCase.difficulty), testCase.waitLimit) << testCase.difficulty;
    }
}

// One planning pass's turns, in planner order (0 ships, 1 research, 2-4 the module planners, 5
// planet upgrades, 6 star base upgrades, 7 bounty). The current planner takes its turn; while a
// planner passes, the next one is made current and takes its turn, the ship planner after the
// bounty planner and when none is current. A planner that keeps the turn ends the pass. When every
// planner passes, the pass stops after 19 changes: the planner made current last (the research
// module planner, from none and from the bounty planner alike) has not taken its turn and takes it
// at the next pass.
TEST(BuildAIRulesTest, ThePlannersTakeTheirTurnsInOrderUntilOneKeepsIt)
{
    const struct
    {
        const char* name;
        int current;
        int keeper;
        std::vector<int> turns;
        int lastMadeCurrent;
    } cases[] = {
        {"none current, the ship planner keeps it", -1, 0, {0}, 0},
        {"the research planner keeps its own turn", 1, 1, {1}, -1},
        {"from planet upgrades round to research", 5, 1, {5, 6, 7, 0, 1}, 1},
        {"the bounty planner passes to the ships", 7, 0, {7, 0}, 0},
        {"all pass from none", -1, -1, {0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7, 0, 1}, 2},
        {"all pass from the bounty planner", 7, -1, {7, 0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7, 0, 1}, 2},
    };
    for (const auto& testCase : cases)
    {
        std::vector<int> turns;
        int lastMadeCurrent = -1;
        int changes = 0;
        BuildAI::PassTurns(
            testCase.current,
            [&](int index)
            {
                turns.push_back(index);
                return index != testCase.keeper;
            },
            [&](int index)
            {
                lastMadeCurrent = index;
                ++changes;
            });
        EXPECT_EQ(turns, testCase.turns) << testCase.name;
        EXPECT_EQ(lastMadeCurrent, testCase.lastMadeCurrent) << testCase.name;
        EXPECT_LE(changes, BuildAI::MAX_TURN_CHANGES) << testCase.name;
    }
}

// The resource sold for missing credits is the one whose stock most exceeds what is kept back (the
// larger of the price's amount and the highest purchase price's), metal on a tie, none when neither
// exceeds it.
TEST(BuildAIRulesTest, ResourceToSellKeepsTheLargerReserve)
{
    const struct
    {
        Price price;
        Price stock;
        Price highest;
        int resource;
        float surplus;
    } cases[] = {
        // Metal 900 over a reserve of 300 (the highest purchase), crystal 100 over 400.
        {Price(1000.0f, 100.0f, 0.0f), Price(0.0f, 900.0f, 500.0f), Price(0.0f, 300.0f, 400.0f), ResourceType::Metal,
         600.0f},
        // The price's own crystal (700) is the reserve, not the smaller highest purchase.
        {Price(1000.0f, 0.0f, 700.0f), Price(0.0f, 100.0f, 1000.0f), Price(0.0f, 50.0f, 200.0f), ResourceType::Crystal,
         300.0f},
        // Equal surpluses: metal.
        {Price(500.0f, 0.0f, 0.0f), Price(0.0f, 400.0f, 400.0f), Price(0.0f, 100.0f, 100.0f), ResourceType::Metal,
         300.0f},
        // Everything is kept back.
        {Price(500.0f, 0.0f, 0.0f), Price(0.0f, 100.0f, 100.0f), Price(0.0f, 100.0f, 150.0f), -1, 0.0f},
    };
    for (const auto& testCase : cases)
    {
        float surplus = -1.0f;
        EXPECT_EQ(BuildAI::ChooseResourceToSell(testCase.price, testCase.stock, testCase.highest, surplus),
                  testCase.resource);
        EXPECT_EQ(surplus, testCase.surplus);
    }
}

// Selling pays without credit income, when waiting would take 45 s or more, or when the surplus is
// three times the highest purchase amount.
TEST(BuildAIRulesTest, SellWhenWaitingIsTooSlowOrTheSurplusLarge)
{
    const struct
    {
        float shortage;
        float income;
        float surplus;
        float highest;
        bool sells;
    } cases[] = {
        {100.0f, 0.0f, 10.0f, 100.0f, true},    // nothing earns credits
        {100.0f, -2.0f, 10.0f, 100.0f, true},   // upkeep eats the income
        {450.0f, 10.0f, 10.0f, 100.0f, true},   // exactly 45 s
        {440.0f, 10.0f, 10.0f, 100.0f, false},  // 44 s: wait
        {440.0f, 10.0f, 300.0f, 100.0f, true},  // surplus three times the reserve
        {440.0f, 10.0f, 299.0f, 100.0f, false}, // just below
    };
    for (const auto& testCase : cases)
    {
        EXPECT_EQ(BuildAI::ShouldSell(testCase.shortage, testCase.income, testCase.surplus, testCase.highest),
                  testCase.sells)
            << testCase.shortage << " " << testCase.income << " " << testCase.surplus;
    }
}

// The bounty paid closes the gap to the owner's own bounty: exactly when it is smaller than a step
// and affordable, else in whole steps, at least one; nothing when the target already carries more.
TEST(BuildAIRulesTest, BountyToPayClosesTheGapInSteps)
{
    const struct
    {
        float onOwner;
        float onTarget;
        float credits;
        float toPay;
    } cases[] = {
        {1000.0f, 1200.0f, 5000.0f, 0.0f},  // the target carries more
        {1000.0f, 900.0f, 5000.0f, 100.0f}, // a gap below the step, affordable
        {1000.0f, 900.0f, 50.0f, 250.0f},   // the same gap unaffordable: one whole step
        {1000.0f, 400.0f, 5000.0f, 750.0f}, // 600 rounds up to three steps
        {1000.0f, 750.0f, 5000.0f, 250.0f}, // a gap of exactly one step
        {1000.0f, 1000.0f, 10.0f, 0.0f},    // no gap and affordable: nothing
    };
    for (const auto& testCase : cases)
    {
        EXPECT_EQ(BuildBountyAI::GetBountyToPay(testCase.onOwner, testCase.onTarget, testCase.credits, 250.0f),
                  testCase.toPay)
            << testCase.onOwner << " " << testCase.onTarget << " " << testCase.credits;
    }
}

// The unit draw picks its index truncated and kept below the count, so a draw of 1 never runs past
// the end.
TEST(BuildAIRulesTest, PickIndexTruncatesAndStaysInRange)
{
    EXPECT_EQ(BuildLists::PickIndex(0.0f, 4), 0);
    EXPECT_EQ(BuildLists::PickIndex(0.49f, 4), 1);
    EXPECT_EQ(BuildLists::PickIndex(0.5f, 4), 2);
    EXPECT_EQ(BuildLists::PickIndex(0.999f, 4), 3);
    EXPECT_EQ(BuildLists::PickIndex(1.0f, 4), 3);
    EXPECT_EQ(BuildLists::PickIndex(0.7f, 1), 0);
}

// A shuffle keeps every element once and, from the same seed, gives the same order.
TEST(BuildAIRulesTest, ShuffleIsAPermutationRepeatedFromTheSeed)
{
    const std::vector<int> original = {1, 2, 3, 4, 5, 6, 7, 8};
    RandomStream first;
    first.Seed(99);
    RandomStream second;
    second.Seed(99);
    std::vector<int> a = original;
    std::vector<int> b = original;
    BuildLists::Shuffle(a, first);
    BuildLists::Shuffle(b, second);
    EXPECT_EQ(a, b);
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, original);
    EXPECT_NE(a, original);
}

// A metal or crystal shortage is bought when earning it would take longer than the difficulty's
// wait: 100 at 2 a second is 50 s, over Hard's 40; at 2.5 it is exactly 40 and is waited for; with
// no income it is never earned; Nightmare's limit of 0 buys any shortage.
TEST(BuildAIRulesTest, AShortageIsBoughtWhenEarningItTakesLongerThanTheWait)
{
    const struct
    {
        float shortage;
        float income;
        float waitLimit;
        bool buys;
    } cases[] = {
        {100.0f, 5.0f, 40.0f, false}, {100.0f, 2.0f, 40.0f, true},  {100.0f, 2.5f, 40.0f, false},
        {100.0f, 0.0f, 40.0f, true},  {100.0f, -1.0f, 20.0f, true}, {50.0f, 1000.0f, 0.0f, true},
        {0.0f, 0.0f, 0.0f, false},    {-10.0f, 0.0f, 0.0f, false},
    };
    for (const auto& testCase : cases)
    {
        EXPECT_EQ(BuildAI::ShouldBuyShortage(testCase.shortage, testCase.income, testCase.waitLimit), testCase.buys)
            << testCase.shortage << " " << testCase.income << " " << testCase.waitLimit;
    }
}

// A credit shortage of 300 at a sell price of 1.5 sells 200 of the surplus resource; nothing when
// the surplus holds less or the market pays nothing.
TEST(BuildAIRulesTest, TheAmountSoldCoversTheShortageWithinTheSurplus)
{
    const struct
    {
        float shortage;
        float sellPrice;
        float surplus;
        float amount;
    } cases[] = {
        {300.0f, 1.5f, 1000.0f, 200.0f}, {300.0f, 1.5f, 200.0f, 200.0f}, {300.0f, 1.5f, 199.0f, 0.0f},
        {300.0f, 0.0f, 1000.0f, 0.0f},   {300.0f, -1.0f, 1000.0f, 0.0f},
    };
    for (const auto& testCase : cases)
    {
        EXPECT_EQ(BuildAI::GetAmountToSell(testCase.shortage, testCase.sellPrice, testCase.surplus), testCase.amount)
            << testCase.shortage << " " << testCase.sellPrice << " " << testCase.surplus;
    }
}

// The spending names of the debug overlay, in category order.
TEST(BuildAIRulesTest, SpendingNames)
{
    const wchar_t* const names[] = {
        L"PlanetModuleTactical", L"PlanetModuleLogistics", L"CapitalShip", L"Frigate", L"Research",
        L"PlanetUpgrade",        L"StarBaseUpgrade",       L"Bounty",      L"Metal",   L"Crystal"};
    for (int i = 0; i < BuildSpendingType::Count; ++i)
    {
        EXPECT_STREQ(BuildSpendingType::ToString(i), names[i]);
    }
}

// The research planner's weighted pick. A subject weighs its priority times its working level plus
// 2; a population subject raising the cap of a planet type the player owns weighs at least 5. Of
// weights 4, 10 and 5 (a sum of 19) the draw r takes the first whose running sum (4, 14, 19)
// exceeds it: r below 4 the first, from 4 below 14 the second, from 14 the third, and r at the
// sum, which nothing exceeds, the last.
TEST(BuildAIRulesTest, TheResearchPickIsWeightedByPriorityAndLevel)
{
    const struct
    {
        float priority;
        int workingLevel;
        bool raisesOwnedPopulationCap;
        float weight;
    } weights[] = {
        {2.0f, 0, false, 4.0f}, {2.0f, 3, false, 10.0f}, {0.5f, 1, false, 1.5f}, {0.5f, 1, true, 5.0f},
        {3.0f, 1, true, 9.0f},  {0.0f, 4, false, 0.0f},  {0.0f, 0, true, 5.0f},
    };
    for (const auto& testCase : weights)
    {
        EXPECT_EQ(
            BuildResearchAI::GetPickWeight(testCase.priority, testCase.workingLevel, testCase.raisesOwnedPopulationCap),
            testCase.weight)
            << testCase.priority << " " << testCase.workingLevel << " " << testCase.raisesOwnedPopulationCap;
    }
    const std::vector<float> candidates = {4.0f, 10.0f, 5.0f};
    const struct
    {
        float r;
        int picked;
    } draws[] = {{0.0f, 0}, {3.99f, 0}, {4.0f, 1}, {13.99f, 1}, {14.0f, 2}, {18.99f, 2}, {19.0f, 2}};
    for (const auto& draw : draws)
    {
        EXPECT_EQ(BuildResearchAI::PickWeighted(candidates, draw.r), draw.picked) << draw.r;
    }
}

// Another frigate factory is wanted with none, and while the owned planets over seven thirds (in
// single precision, 2.3333333) exceed the factories: one factory serves up to two planets, two up
// to four, three up to seven (7 / 2.3333333 rounds to exactly 3, not above it).
TEST(BuildAIRulesTest, FrigateFactoriesFollowThePlanetsBySevenThirds)
{
    const struct
    {
        int planets;
        int factories;
        bool isWanted;
    } cases[] = {
        {0, 0, true},  {1, 0, true}, {1, 1, false}, {2, 1, false}, {3, 1, true},   {4, 1, true},
        {4, 2, false}, {5, 2, true}, {7, 3, false}, {8, 3, true},  {14, 6, false}, {15, 6, true},
    };
    for (const auto& testCase : cases)
    {
        EXPECT_EQ(BuildPlanetModulesAI::WantsFrigateFactory(testCase.planets, testCase.factories), testCase.isWanted)
            << testCase.planets << " planets, " << testCase.factories << " factories";
    }
}

} // namespace
} // namespace Yarv

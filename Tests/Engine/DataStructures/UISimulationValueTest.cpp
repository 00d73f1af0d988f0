/*
 * Checks a value that the UI sees with its pending changes applied while the simulation sees the
 * plain one. Get adds the pending entries to the base value, GetLatest replaces the base with the
 * newest entry, and RemoveOldest drops entries from the front. An installed query can force the
 * plain value on the UI as well.
 */
#include "Engine/DataStructures/UISimulationValue.h"

#include <gtest/gtest.h>

namespace Yarv
{

namespace
{

bool s_ForceSimulationValues = false;

bool ShouldForceSimulationValuesForTest()
{
    return s_ForceSimulationValues;
}

// Installs the game's query for one test and takes it away again.
class ForcedSimulationValuesQuery
{
public:
    ForcedSimulationValuesQuery() { UISimulation::SetForceSimulationValuesQuery(&ShouldForceSimulationValuesForTest); }
    // Runs however the test body ends, so neither the query nor a set flag carries over into later
    // tests.
    ~ForcedSimulationValuesQuery()
    {
        UISimulation::SetForceSimulationValuesQuery(nullptr);
        s_ForceSimulationValues = false;
    }
};

} // namespace

// The UI gets 3 + 1 + 1 = 5, then 4 once one entry is removed. The float amounts are exactly
// representable, so plain equality works.
TEST(UISimulationValueTest, AdditiveValues)
{
    UISimulationValue<int> levels;
    levels.AddPending(1);
    levels.AddPending(1);
    EXPECT_EQ(levels.Get(3, UISimulationContext::UI), 5);
    EXPECT_EQ(levels.Get(3, UISimulationContext::Simulation), 3);
    levels.RemoveOldest();
    EXPECT_EQ(levels.Get(3, UISimulationContext::UI), 4);

    UISimulationValue<float> credits;
    credits.AddPending(-25.0f);
    credits.AddPending(-25.0f);
    EXPECT_EQ(credits.Get(100.0f, UISimulationContext::UI), 50.0f);
    EXPECT_EQ(credits.Get(100.0f, UISimulationContext::Simulation), 100.0f);
}

// Entries 2 and 1 show as 1, not as a sum, and an empty list gives the base value.
TEST(UISimulationValueTest, ReplacingValues)
{
    UISimulationValue<int> range;
    EXPECT_EQ(range.GetLatest(0, UISimulationContext::UI), 0);
    range.AddPending(2);
    range.AddPending(1);
    EXPECT_EQ(range.GetLatest(0, UISimulationContext::UI), 1);
    EXPECT_EQ(range.GetLatest(0, UISimulationContext::Simulation), 0);
    range.RemoveOldest();
    range.RemoveOldest();
    EXPECT_EQ(range.GetLatest(0, UISimulationContext::UI), 0);
    EXPECT_EQ(range.GetLatest(0, UISimulationContext::Simulation), 0);

    UISimulationValue<bool> autoAttack;
    // A pending false must still override a true base, so the presence of an entry decides, not
    // its value.
    autoAttack.AddPending(false);
    EXPECT_FALSE(autoAttack.GetLatest(true, UISimulationContext::UI));
    EXPECT_TRUE(autoAttack.GetLatest(true, UISimulationContext::Simulation));
}

TEST(UISimulationValueTest, RemoveOldestOnAnEmptyListDoesNothing)
{
    UISimulationValue<int> value;
    value.RemoveOldest();
    EXPECT_EQ(value.GetPendingCount(), 0);
    EXPECT_EQ(value.Get(7, UISimulationContext::UI), 7);
}

// Forcing hides the pending entries without removing them: 3 is shown while forced, and 3 + 2 = 5
// again as soon as the flag drops.
TEST(UISimulationValueTest, ForcedContextShowsThePlainValue)
{
    ForcedSimulationValuesQuery query;
    UISimulationValue<int> levels;
    levels.AddPending(2);
    UISimulationValue<bool> autoJoin;
    autoJoin.AddPending(true);

    s_ForceSimulationValues = true;
    EXPECT_EQ(levels.Get(3, UISimulationContext::UI), 3);
    EXPECT_FALSE(autoJoin.GetLatest(false, UISimulationContext::UI));
    EXPECT_EQ(levels.GetPendingCount(), 1);

    s_ForceSimulationValues = false;
    EXPECT_EQ(levels.Get(3, UISimulationContext::UI), 5);
    EXPECT_TRUE(autoJoin.GetLatest(false, UISimulationContext::UI));
}

} // namespace Yarv

#include "Kt/Player/PlayerStats.h"

#include <gtest/gtest.h>
#include <string>

namespace Yarv
{
namespace
{

// The per-cause readout of the statistics: only causes that moved something, in cause order, each
// cell the amount and its share of the gains or losses.
TEST(PlayerStatsTest, TheReadoutListsTheCausesThatMovedSomething)
{
    ResourceChangeTotals totals;
    totals.AddChange(ResourceType::Metal, ResourceChangeContext::GainedFromRefund, 50.0f);
    totals.AddChange(ResourceType::Credits, ResourceChangeContext::GainedFromPlanetIncome, 300.0f);
    totals.AddChange(ResourceType::Credits, ResourceChangeContext::GainedFromRefund, 100.0f);
    totals.AddChange(ResourceType::Credits, ResourceChangeContext::LostToShipPurchase, -100.0f);
    const ResourceChangeTotals::ContextList contexts = totals.GetContextsWithGains();
    ASSERT_EQ(contexts.Size(), 3);
    EXPECT_EQ(contexts[0], ResourceChangeContext::GainedFromPlanetIncome);
    EXPECT_EQ(contexts[1], ResourceChangeContext::GainedFromRefund);
    EXPECT_EQ(contexts[2], ResourceChangeContext::LostToShipPurchase);

    const struct
    {
        ResourceType::Enum type;
        ResourceChangeContext::Enum context;
        const wchar_t* line;
    } lines[] = {
        {ResourceType::Credits, ResourceChangeContext::GainedFromPlanetIncome, L"300        (75%)"},
        {ResourceType::Credits, ResourceChangeContext::GainedFromRefund, L"100        (25%)"},
        {ResourceType::Metal, ResourceChangeContext::GainedFromRefund, L"50         (100%)"},
        {ResourceType::Metal, ResourceChangeContext::GainedFromPlanetIncome, L"-"},
    };
    std::wstring line;
    for (const auto& expected : lines)
    {
        totals.FormatContextLine(expected.type, expected.context, line);
        EXPECT_EQ(line, expected.line) << ResourceChangeContext::ToString(expected.context);
    }
}

// The summary's lists keep the first ships built and abilities raised and ignore the rest; they
// are no part of the saved or checked state.
TEST(PlayerStatsTest, TheSummaryListsKeepTheirFirstEntries)
{
    PlayerStats stats;
    const uint32_t before = stats.GetCheckSum();
    for (int i = 0; i < 30; ++i)
    {
        stats.AddShipBuilt(100 + i);
        stats.AddAbilityLeveled(200 + i);
    }
    ASSERT_EQ(stats.GetShipsBuilt().Size(), PlayerStats::MAX_SHIPS_BUILT);
    ASSERT_EQ(stats.GetAbilitiesLeveled().Size(), PlayerStats::MAX_ABILITIES_LEVELED);
    EXPECT_EQ(stats.GetShipsBuilt()[14], 114);
    EXPECT_EQ(stats.GetAbilitiesLeveled()[19], 219);
    EXPECT_EQ(stats.GetCheckSum(), before);
}

// Each machine counts only its own player's user actions and hears the others' late, so the count
// is kept (and saved) but summed as in a game with no input: a loaded game and every peer agree.
TEST(PlayerStatsTest, TheUserActionCountTakesNoPartInTheCheckSum)
{
    PlayerStats stats;
    const uint32_t fresh = stats.GetCheckSum();
    stats.SetMiscStat(PlayerStats::USER_ACTIONS_STAT, 1.0f);
    EXPECT_EQ(stats.GetCheckSum(), fresh);
    stats.SetMiscStat(PlayerStats::USER_ACTIONS_STAT, 2.0f);
    EXPECT_EQ(stats.GetCheckSum(), fresh);
    EXPECT_EQ(stats.GetMiscStat(PlayerStats::USER_ACTIONS_STAT), 2.0f);

    // Any other statistic is summed: 1.0 (0x3F800000) sums to 0x3F803F80 and 2.0 (0x40000000) to
    // 0x40004000, so the step from 1 to 2 adds 0x00800080.
    stats.SetMiscStat(PlayerStats::PIRATES_KILLED_STAT, 1.0f);
    const uint32_t one = stats.GetCheckSum();
    EXPECT_NE(one, fresh);
    stats.SetMiscStat(PlayerStats::PIRATES_KILLED_STAT, 2.0f);
    EXPECT_EQ(stats.GetCheckSum() - one, 0x00800080u);
}

} // namespace
} // namespace Yarv

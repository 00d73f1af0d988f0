/*
 * Checks how GameStats turns the running totals of the players into statistics, keeps them as a
 * history of samples, and writes and reads that history. Tests put values into a player's
 * PlayerStats, take a sample either directly or through Update, and read the result back by seat
 * and statistic. Miscellaneous entry 44, which feeds UserActions, serves as the probe in most of
 * them because one call sets it. The file tests write text archives, so their content can be
 * searched and deliberately damaged.
 */
#include "Kt/Core/GameStats.h"

#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Kt/Player/PlayerStats.h"
#include "Tests/Kt/Player/PlayerSystemFixture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace Yarv
{
namespace
{

using K = GameStatType::Enum;

// Adds shortcuts to a fixture that supplies the players and a place for files. Each test gets its
// own m_Stats, so no samples carry over from one to the next.
class GameStatsTest : public Testing::PlayerSystemTest
{
protected:
    // Hands out the player's own statistics by reference, so a value set through it is what the
    // next sample reads.
    PlayerStats& StatsOf(int index) { return PlayerAt(index).GetPlayerStats(); }

    // Binary mode keeps line ends exactly as written, which matters to the tests that search for a
    // newline. A file that cannot be opened reads as an empty string.
    static std::string ReadText(const std::string& path)
    {
        std::ifstream stream(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    }

    GameStats m_Stats;
};

// A sample takes each statistic from the one place the player keeps it: a resource change under
// its cause (several causes for the "Other" kinds, and no cargo-ship kills for metal), an entity
// count of its kind, or a miscellaneous value.
TEST_F(GameStatsTest, EachStatisticComesFromItsOwnSource)
{
    PlayerStats stats;
    ResourceChangeTotals& totals = stats.GetResourceChangeTotals();
    totals.AddChange(ResourceType::Credits, ResourceChangeContext::GainedFromPlanetIncome, 10.0f);
    totals.AddChange(ResourceType::Credits, ResourceChangeContext::GainedFromCargoShip, 11.0f);
    // Together with the 3 from cargo-ship kills this makes the 7 expected for
    // CreditsGainedFromOther.
    totals.AddChange(ResourceType::Credits, ResourceChangeContext::GainedFromCargoShipKilling, 3.0f);
    totals.AddChange(ResourceType::Credits, ResourceChangeContext::GainedFromRefund, 4.0f);
    totals.AddChange(ResourceType::Credits, ResourceChangeContext::LostToStealing, 6.0f);
    // For metal the same cause is left out: MetalGainedFromOther is expected to be the 2 from
    // salvage, not 7.
    totals.AddChange(ResourceType::Metal, ResourceChangeContext::GainedFromCargoShipKilling, 5.0f);
    totals.AddChange(ResourceType::Metal, ResourceChangeContext::GainedFromSalvage, 2.0f);
    totals.AddChange(ResourceType::Metal, ResourceChangeContext::GainedFromCargoShip, 8.0f);
    totals.AddChange(ResourceType::Crystal, ResourceChangeContext::LostToStockMarketBucket, 7.0f);
    totals.AddChange(ResourceType::Crystal, ResourceChangeContext::LostToStarBaseUpgradePurchase, 9.0f);
    stats.AddToEntityCount(PlayerEntityCountKind::Current, PlayerEntityCountType::AllFrigates, 3);
    // The statistics named "Built" read the Current count, so AllFrigatesBuilt is 3 and this 30
    // must appear nowhere.
    stats.AddToEntityCount(PlayerEntityCountKind::Built, PlayerEntityCountType::AllFrigates, 30);
    stats.AddToEntityCount(PlayerEntityCountKind::Lost, PlayerEntityCountType::AllFrigates, 2);
    stats.AddToEntityCount(PlayerEntityCountKind::Killed, PlayerEntityCountType::AllMines, 4);
    stats.AddToEntityCount(PlayerEntityCountKind::Current, PlayerEntityCountType::SquadMineLayer, 1);
    stats.AddToEntityCount(PlayerEntityCountKind::Current, PlayerEntityCountType::FrigateColony, 5);
    // Feeds no statistic: FrigateEnvoyBuilt is expected to stay 0, and the sum at the end would
    // show these 6 anywhere else.
    stats.AddToEntityCount(PlayerEntityCountKind::Current, PlayerEntityCountType::FrigateEnvoy, 6);
    stats.AddToEntityCount(PlayerEntityCountKind::Current, PlayerEntityCountType::CapitalShipBattleship, 12);
    stats.AddToEntityCount(PlayerEntityCountKind::Current, PlayerEntityCountType::ModuleUtility, 13);
    // Each miscellaneous value is 100 plus its index, so a statistic reading the wrong entry gives
    // itself away: 107 can only come from entry 7.
    stats.SetMiscStat(0, 100.0f);
    stats.SetMiscStat(1, 101.0f);
    stats.SetMiscStat(2, 102.0f);
    stats.SetMiscStat(7, 107.0f);
    stats.SetMiscStat(8, 108.0f);
    stats.SetMiscStat(30, 130.0f);
    stats.SetMiscStat(31, 131.0f);
    stats.SetMiscStat(44, 144.0f);

    GameStats::StatValues values;
    GameStats::FillPlayerValues(stats, values);
    const struct
    {
        const wchar_t* kind;
        float expected;
    } cases[] = {
        {L"CreditsGainedFromPlanetIncome", 10.0f},
        {L"CreditsGainedFromTradeShips", 11.0f},
        {L"CreditsGainedFromOther", 7.0f},
        {L"CreditsLostToOther", 6.0f},
        {L"MetalGainedFromOther", 2.0f},
        {L"MetalGainedFromRefineryShips", 8.0f},
        {L"CrystalLostToStockMarketBucket", 7.0f},
        {L"CrystalLostToStarBaseUpgradePurchase", 9.0f},
        {L"AllFrigatesBuilt", 3.0f},
        {L"AllFrigatesLost", 2.0f},
        {L"AllMinesKilled", 4.0f},
        {L"SquadMineLayerBuilt", 1.0f},
        {L"FrigateColonyBuilt", 5.0f},
        {L"FrigateEnvoyBuilt", 0.0f},
        {L"CapitalShipBattleshipBuilt", 12.0f},
        {L"ModuleUtilityBuilt", 13.0f},
        {L"CreditIncomeRate", 100.0f},
        {L"CreditsAvailable", 101.0f},
        {L"MetalIncomeRate", 102.0f},
        {L"PlanetsOwned", 107.0f},
        {L"NonCombatResearchUpgradesDone", 130.0f},
        {L"FleetResearchUpgradesDone", 0.0f},
        {L"UserActions", 144.0f},
    };
    float sum = 0.0f;
    for (const auto& c : cases)
    {
        const K kind = GameStatType::FromString(c.kind);
        // An unknown name would give Invalid, which must not be used as an index into the values,
        // so the test stops here.
        ASSERT_NE(kind, GameStatType::Invalid) << Testing::ToNarrow(c.kind);
        EXPECT_FLOAT_EQ(values.values[kind], c.expected) << Testing::ToNarrow(c.kind);
    }
    // The total of all statistics must be 784, the sum of the amounts expected above, so a value
    // counted twice or landing in a statistic not listed is noticed too.
    for (float value : values.values)
    {
        sum += value;
    }
    // Misc entries 8 and 31 feed no statistic; nothing else leaked in.
    EXPECT_FLOAT_EQ(sum,
                    10 + 11 + 7 + 6 + 2 + 8 + 7 + 9 + 3 + 2 + 4 + 1 + 5 + 12 + 13 + 100 + 101 + 102 + 107 + 130 + 144);
}

// The ring keeps the newest 500 samples and counts the time of those it dropped; the extremes span
// every value sampled, starting from 0 (100 for the culture share's highest). Only seated players
// are sampled.
TEST_F(GameStatsTest, RingKeepsTheNewestSamplesAndTheExtremes)
{
    EXPECT_FLOAT_EQ(m_Stats.GetMaxValue(K::OverallCulturePercentage), 100.0f);
    const K userActions = K::UserActions;
    // One sample more than the ring holds: i runs from 0 to 500, and the sample of i = 0 is the
    // one pushed out.
    for (int i = 0; i < GameStats::MAX_SAMPLE_COUNT + 1; ++i)
    {
        StatsOf(0).SetMiscStat(44, static_cast<float>(i));
        // Seat 3 is empty, so this 1000 must not become the highest value, which is expected to be
        // the 500 of player 0.
        StatsOf(3).SetMiscStat(44, 1000.0f);
        // A single dip at i = 7 is enough to set the lowest value, although every later sample is
        // back at 0.
        StatsOf(2).SetMiscStat(44, i == 7 ? -5.0f : 0.0f);
        m_Stats.Update(Players(), i * GameStats::SAMPLE_PERIOD_TICKS);
        // One tick past the period must take no sample. Otherwise the ring would fill twice as
        // fast and the oldest sample kept would not be that of i = 1.
        m_Stats.Update(Players(), i * GameStats::SAMPLE_PERIOD_TICKS + 1);
    }
    EXPECT_EQ(m_Stats.GetSampleCount(), GameStats::MAX_SAMPLE_COUNT);
    // One sample was dropped and each stands for 60, so the oldest one kept lies at 60.
    EXPECT_FLOAT_EQ(m_Stats.GetFirstSampleTime(), 60.0f);
    EXPECT_FLOAT_EQ(m_Stats.GetSampleValue(0, 0, userActions), 1.0f);
    EXPECT_FLOAT_EQ(m_Stats.GetMostRecentValue(0, userActions), 500.0f);
    EXPECT_FLOAT_EQ(m_Stats.GetMostRecentValue(3, userActions), 0.0f);
    EXPECT_FLOAT_EQ(m_Stats.GetMinValue(userActions), -5.0f);
    EXPECT_FLOAT_EQ(m_Stats.GetMaxValue(userActions), 500.0f);
    // From the first sample at 0 to the 501st at 500 * 60, which includes the time of the dropped
    // one.
    EXPECT_EQ(m_Stats.GetSampledSpan(), 500 * 60);

    m_Stats.Reset();
    EXPECT_EQ(m_Stats.GetSampleCount(), 0);
    EXPECT_FLOAT_EQ(m_Stats.GetMinValue(userActions), 0.0f);
    EXPECT_FLOAT_EQ(m_Stats.GetMaxValue(userActions), 0.0f);
    {
        // Asking for the newest value when there is none answers 0 and makes exactly one report,
        // which is caught here.
        Testing::ExpectedReports noSample;
        EXPECT_FLOAT_EQ(m_Stats.GetMostRecentValue(0, userActions), 0.0f);
        EXPECT_EQ(noSample.Get().size(), 1u);
    }
}

// A save holds the newest sample and the span sampled; its companion the whole history. Loading the
// short form shows no samples until the next one but keeps the scales; a damaged history is
// dropped whole.
TEST_F(GameStatsTest, ShortAndFullFormsComeBack)
{
    for (int i = 0; i < 10; ++i)
    {
        // Sample i holds i + 1, so the ten samples run from 1 to 10 and a sample's position cannot
        // be mistaken for its value.
        StatsOf(0).SetMiscStat(44, static_cast<float>(i + 1));
        m_Stats.TakeSample(Players());
    }
    FileArchiveSystem archives;
    const std::string shortPath = GetPath("short.stats");
    const std::string fullPath = GetPath("full.stats");
    for (const auto& [path, isFull] : {std::pair{shortPath, false}, std::pair{fullPath, true}})
    {
        FileArchive* archive = archives.OpenForWrite(Testing::ToWide(path).c_str(), FileArchiveSystem::KIND_TEXT, true,
                                                     FileAccess::Replace);
        ASSERT_NE(archive, nullptr);
        isFull ? m_Stats.SaveAll(*archive) : m_Stats.SaveMostRecent(*archive);
        EXPECT_EQ(archives.CloseArchive(archive), 0);
    }

    GameStats loaded;
    FileArchive* archive = archives.OpenForRead(Testing::ToWide(shortPath).c_str(), true);
    ASSERT_NE(archive, nullptr);
    loaded.LoadMostRecent(*archive);
    archives.CloseArchive(archive);
    EXPECT_EQ(loaded.GetSampleCount(), 0);
    // Ten samples of 60 each have gone by, so the next sample will continue at 600 even though
    // none of the ten was loaded.
    EXPECT_FLOAT_EQ(loaded.GetFirstSampleTime(), 600.0f);
    EXPECT_FLOAT_EQ(loaded.GetMaxValue(K::UserActions), 10.0f);

    archive = archives.OpenForRead(Testing::ToWide(fullPath).c_str(), true);
    ASSERT_NE(archive, nullptr);
    // Loaded into the object that already took the short form: the history replaces that state, so
    // the count is 10 and the samples start from the beginning again.
    loaded.LoadAll(*archive);
    archives.CloseArchive(archive);
    ASSERT_EQ(loaded.GetSampleCount(), 10);
    EXPECT_FLOAT_EQ(loaded.GetSampleValue(3, 0, K::UserActions), 4.0f);
    EXPECT_FLOAT_EQ(loaded.GetMaxValue(K::UserActions), 10.0f);

    std::string damaged = ReadText(fullPath);
    const size_t at = damaged.find("currentSize 10");
    ASSERT_NE(at, std::string::npos);
    // 14 is the length of "currentSize 10". The new count of 9999 is far more than the 500 samples
    // the ring can hold.
    damaged.replace(at, 14, "currentSize 9999");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is opened for reading.
    std::ofstream(fullPath, std::ios::binary) << damaged;
    archive = archives.OpenForRead(Testing::ToWide(fullPath).c_str(), true);
    ASSERT_NE(archive, nullptr);
    loaded.LoadAll(*archive);
    archives.CloseArchive(archive);
    // The object still held ten good samples before this load, so 0 shows that a damaged history
    // clears the old one as well.
    EXPECT_EQ(loaded.GetSampleCount(), 0);
    EXPECT_FLOAT_EQ(loaded.GetMaxValue(K::UserActions), 0.0f);
}

// The end-of-game file holds one block per seated player, keyed by a name that cannot break the
// file's lines, and no block before the first sample.
TEST_F(GameStatsTest, PlayerStatsFileHoldsTheSeatedPlayers)
{
    const std::string path = GetPath("PlayerStats.stats");
    // The space and the newline both have to become underscores, giving the key "Ada_Lov_elace".
    PlayerAt(0).SetName(L"Ada Lov\nelace");
    PlayerAt(1).SetName(L"Computer");
    // Having no samples is not a failure: the call succeeds and the file merely lacks the player
    // blocks.
    ASSERT_TRUE(m_Stats.WritePlayerStatsFile(Testing::ToWide(path).c_str(), Players()));
    EXPECT_EQ(ReadText(path).find("Computer"), std::string::npos);

    StatsOf(1).SetMiscStat(44, 3.0f);
    m_Stats.TakeSample(Players());
    ASSERT_TRUE(m_Stats.WritePlayerStatsFile(Testing::ToWide(path).c_str(), Players()));
    const std::string text = ReadText(path);
    EXPECT_NE(text.find("Ada_Lov_elace"), std::string::npos);
    EXPECT_NE(text.find("Computer"), std::string::npos);
    EXPECT_EQ(text.find("Lov\nelace"), std::string::npos);
    EXPECT_NE(text.find("UserActions 3"), std::string::npos);
    // Seats 3 to 9 are empty: three player blocks in all.
    size_t blocks = 0;
    // Counts blocks by a label expected once in each. The third block belongs to seat 2, which is
    // seated although this test gives it no name.
    for (size_t at = text.find("CreditIncomeRate"); at != std::string::npos; at = text.find("CreditIncomeRate", at + 1))
    {
        ++blocks;
    }
    EXPECT_EQ(blocks, 3u);
}

} // namespace
} // namespace Yarv

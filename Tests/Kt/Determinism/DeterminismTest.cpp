#include "Engine/File/Directories.h"
#include "Kt/Core/GameSaveSystem.h"
#include "Tests/Engine/File/DataTreeFixture.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"
#include "Tests/Support/ReportRecorder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace Yarv
{
namespace
{

using Determinism::CheckSums;
using Determinism::Harness;
using GalaxyKind = Determinism::Harness::GalaxyKind;

// Every test runs on a generated galaxy, the one a player's game starts on, and on the shipped
// data placed directly, which holds players and bodies of kinds a small map may not draw.
constexpr GalaxyKind GALAXY_KINDS[] = {GalaxyKind::Generated, GalaxyKind::Shipped};

const char* NameOf(GalaxyKind kind)
{
    return kind == GalaxyKind::Generated ? "generated" : "shipped";
}

std::string GetFolder(int directoryEntry)
{
    return Testing::ToNarrow(Directories::GetDirectoryPath(directoryEntry).GetText());
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The index of the first tick whose checksums differ, -1 when none do: a failure names the tick.
int FirstDifference(const CheckSums& a, const CheckSums& b)
{
    const size_t count = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < count; ++i)
    {
        if (a[i] != b[i])
        {
            return static_cast<int>(i);
        }
    }
    return a.size() == b.size() ? -1 : static_cast<int>(count);
}

TEST(DeterminismTest, TwoRunsOfOneSeedAndOneCommandScriptAgreeOnEveryTick)
{
    for (const GalaxyKind kind : GALAXY_KINDS)
    {
        SCOPED_TRACE(NameOf(kind));
        Harness harness({4711, 0, kind});
        const CheckSums first = harness.RunNewGame(600);
        const CheckSums second = harness.RunNewGame(600);
        ASSERT_EQ(first.size(), 600u);
        EXPECT_EQ(FirstDifference(first, second), -1);
        // The checksum covers the state: it is neither empty nor left at its reset value.
        EXPECT_NE(first.back(), 0);
    }
}

// Two machines of one game play different players: what each shows its own player (events,
// their stamps on the bodies, the view) never reaches the checksums.
TEST(DeterminismTest, MachinesPlayingOtherPlayersAgreeOnEveryTick)
{
    // One harness at a time: each holds the program's settings.
    const auto runAs = [](int localPlayerIndex)
    {
        Harness::Options options{4711, 0, GalaxyKind::Generated};
        options.localPlayerIndex = localPlayerIndex;
        options.isCommanding = false;
        Harness harness(options);
        return harness.RunNewGame(600);
    };
    const CheckSums asFirst = runAs(0);
    const CheckSums asSecond = runAs(1);
    ASSERT_EQ(asFirst.size(), 600u);
    EXPECT_EQ(FirstDifference(asFirst, asSecond), -1);
}

// A game saved at tick T, loaded into a fresh game and run on gives every later tick the checksum
// of the game that was never interrupted, in both archive forms and at several ticks.
TEST(DeterminismTest, SavedAndLoadedGameGoesOnAsTheUninterruptedOne)
{
    constexpr int TICK_COUNT = 400;
    for (const GalaxyKind kind : GALAXY_KINDS)
    {
        for (const int archiveKind : {0, 1})
        {
            for (const int saveTick : {0, 50, 200, 350})
            {
                SCOPED_TRACE(testing::Message()
                             << NameOf(kind) << ", form " << archiveKind << ", saved at tick " << saveTick);
                Harness harness({4711, archiveKind, kind});
                const CheckSums uninterrupted = harness.RunNewGame(TICK_COUNT, saveTick, L"Harness");
                const CheckSums continued = harness.ContinueSavedGame(L"Harness", TICK_COUNT);
                ASSERT_EQ(continued.size(), static_cast<size_t>(TICK_COUNT - saveTick));
                const CheckSums expected(uninterrupted.begin() + saveTick, uninterrupted.end());
                EXPECT_EQ(FirstDifference(expected, continued), -1);
            }
        }
    }
}

// A record of 12,345 ticks holds one checksum per tick, labelled from Tick:0 to Tick:12344, and
// plays back without one mismatch; a record whose start no longer gives the recorded state is
// refused with the load's message instead of being played into mismatches.
TEST(DeterminismTest, RecordPlaysBackEveryTickAndADamagedOneIsRefused)
{
    constexpr int TICK_COUNT = 12345;
    Harness harness({4711, 0, GalaxyKind::Generated});
    const CheckSums recorded = harness.RunNewGame(TICK_COUNT, -1, nullptr, L"Harness");

    const std::string path = GetFolder(Directories::RECORD_SINGLE_PLAYER) + "/Harness.record";
    const std::string text = ReadWholeFile(path);
    EXPECT_NE(text.find("CheckSumTickCount 12345"), std::string::npos);
    EXPECT_NE(text.find("Tick:0 "), std::string::npos);
    EXPECT_NE(text.find("Tick:12344 "), std::string::npos);
    EXPECT_EQ(text.find("Tick:12345 "), std::string::npos);
    EXPECT_NE(text.find("simulatonCommandClumpCount"), std::string::npos);

    int mismatches = -1;
    const CheckSums played = harness.PlayBackRecord(L"Harness", mismatches);
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(FirstDifference(recorded, played), -1);

    // The recorded galaxy checksum no longer fits the galaxy the record starts from.
    const size_t checkSumAt = text.find("\ncheckSum ");
    ASSERT_NE(checkSumAt, std::string::npos);
    const size_t valueAt = checkSumAt + 10;
    const size_t valueEnd = text.find_first_of("\r\n", valueAt);
    const long long value = std::stoll(text.substr(valueAt, valueEnd - valueAt));
    const std::string damaged = text.substr(0, valueAt) + std::to_string(value ^ 1) + text.substr(valueEnd);
    std::ofstream(path, std::ios::binary) << damaged;
    Testing::ExpectedReports reports;
    const CheckSums refused = harness.PlayBackRecord(L"Harness", mismatches);
    EXPECT_TRUE(refused.empty());
    EXPECT_EQ(mismatches, 0);
    const std::vector<std::wstring> messages = reports.GetExpressions();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind(
                  L"Error - the state of the game loaded in isn't the same as the state of the game saved out.", 0),
              0u);
}

} // namespace
} // namespace Yarv

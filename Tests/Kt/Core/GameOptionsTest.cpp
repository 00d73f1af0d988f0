/*
 * Checks that game options survive a save and load, that option values map to their display names,
 * and that a latency becomes a text and a colour. The archive tests pass a temporary file from
 * writer or literal text to Load, then compare the fields. Each test builds its own objects, so
 * none depends on another having run.
 */
#include "Kt/Core/GameOptions.h"

#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Tests/Engine/Archive/ArchiveTestSupport.h"

#include <gtest/gtest.h>

namespace Yarv
{

TEST(GameOptionsTest, SavedAndLoadedOptionsCompareEqual)
{
    GameOptions options;
    options.buildSpeed = GamePace::Faster;
    options.fleetSupplyScalar = FleetSupplyScalar::Large;
    options.numberOfVictors = NumberOfVictors::Locked;
    options.arePiratesActive = false;
    const GameOptions defaults;
    // If these two compared equal, the loop below would run the same case twice and an equality
    // that ignores fields could go unnoticed.
    EXPECT_NE(options, defaults);

    const GameOptions* originals[] = {&defaults, &options};
    for (const GameOptions* pOriginal : originals)
    {
        Testing::ArchiveFile file;
        pOriginal->Save(file.OpenForWrite(FileArchiveSystem::KIND_BINARY));
        file.Close();
        GameOptions loaded;
        // Slow differs from the Faster saved in options, so a Load that left the pace untouched
        // would fail the comparison.
        loaded.buildSpeed = GamePace::Slow;
        loaded.Load(*file.OpenForRead());
        EXPECT_EQ(loaded, *pOriginal);
    }
}

// A header without a pace reads it as -1, whose name is "Invalid", rather than keeping a stale pace.
TEST(GameOptionsTest, MissingPaceReadsAsInvalid)
{
    Testing::ArchiveFile file;
    // Only the pace is left out; cultureSpeed 2 must still load, as Fast.
    file.SetBody("arePiratesActive TRUE\nareTeamsLocked FALSE\nuseQuickStart FALSE\ncultureSpeed 2\n");
    GameOptions options;
    {
        Testing::ExpectedReports reports;
        options.Load(*file.OpenForRead());
    }
    EXPECT_EQ(options.buildSpeed, -1);
    EXPECT_STREQ(GamePace::ToString(static_cast<GamePace::Enum>(options.buildSpeed)), L"Invalid");
    EXPECT_EQ(options.cultureSpeed, GamePace::Fast);
}

TEST(GameOptionsTest, ValueNames)
{
    EXPECT_STREQ(GamePace::ToString(GamePace::Fast), L"Fast");
    EXPECT_STREQ(FleetSupplyScalar::ToString(FleetSupplyScalar::Small), L"Small");
    EXPECT_STREQ(NumberOfVictors::ToString(NumberOfVictors::Nine), L"Nine");
    EXPECT_STREQ(NumberOfVictors::ToString(NumberOfVictors::Locked), L"Locked");
    // Starts after the valid lookups, so the single report counted belongs to the value 4, which
    // yields null where -1 has a name.
    Testing::ExpectedReports reports;
    EXPECT_EQ(GamePace::ToString(static_cast<GamePace::Enum>(4)), nullptr);
    EXPECT_EQ(reports.GetCount(), 1);
}

// Half the round trip in milliseconds; the colour runs from positive at 50 ms to negative at 1000.
TEST(GameOptionsTest, FormatLatency)
{
    const Color negative(1.0f, 0.0f, 0.0f, 1.0f);
    const Color middle(1.0f, 1.0f, 0.0f, 1.0f);
    const Color positive(0.0f, 1.0f, 0.0f, 1.0f);
    struct Case
    {
        float latency;
        const wchar_t* text;
        Color color;
    };
    // The text is latency times 500: 1.05 gives 525, halfway between 50 and 1000, hence exactly
    // the middle colour. Zero falls below the range and stays positive instead of extrapolating.
    const Case cases[] = {
        {0.1f, L"50", positive},
        {2.0f, L"1000", negative},
        {1.05f, L"525", middle},
        {0.0f, L"0", positive},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.latency);
        const LatencyDisplay display = FormatLatency(testCase.latency, 0.5f, negative, middle, positive);
        EXPECT_STREQ(display.text.GetText(), testCase.text);
        EXPECT_NEAR(display.color.r, testCase.color.r, 1e-4f);
        EXPECT_NEAR(display.color.g, testCase.color.g, 1e-4f);
        EXPECT_NEAR(display.color.b, testCase.color.b, 1e-4f);
        // The alpha comes from the 0.5 argument, not from the three colours, whose own alpha is 1.
        EXPECT_FLOAT_EQ(display.color.a, 0.5f);
    }
}

} // namespace Yarv

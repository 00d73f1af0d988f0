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
    EXPECT_NE(options, defaults);

    const GameOptions* originals[] = {&defaults, &options};
    for (const GameOptions* pOriginal : originals)
    {
        Testing::ArchiveFile file;
        pOriginal->Save(file.OpenForWrite(FileArchiveSystem::KIND_BINARY));
        file.Close();
        GameOptions loaded;
        loaded.buildSpeed = GamePace::Slow;
        loaded.Load(*file.OpenForRead());
        EXPECT_EQ(loaded, *pOriginal);
    }
}

// A header without a pace reads it as -1, whose name is "Invalid", rather than keeping a stale pace.
TEST(GameOptionsTest, MissingPaceReadsAsInvalid)
{
    Testing::ArchiveFile file;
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
    Testing::ExpectedReports reports;
    EXPECT_EQ(GamePace::ToString(static_cast<GamePace::Enum>(4)), nullptr);
    EXPECT_EQ(reports.GetCount(), 1);
}

} // namespace Yarv

#include "Kt/Galaxy/GalaxySetup.h"
#include "Engine/Archive/BitStreamArchive.h"
#include "Kt/Galaxy/GalaxyScenarioFileSystem.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>

namespace Yarv
{
namespace
{

TEST(GalaxySetupTest, SavesAndLoadsEveryStoredMember)
{
    GalaxySetup setup;
    setup.isPreview = true;
    setup.useRandomScenario = true;
    setup.randomScenario.useRandomGenerator = true;
    setup.randomScenario.randomizerParams.stars.PushBackDefault()->maxPlayerCount = 3;
    setup.scenarioFileName = L"Twin Reach";
    setup.scenarioFileLocation = GalaxyScenarioFileLocation::BuiltInSmall;
    setup.savedGameFileName = L"Quick";
    setup.tutorialType = 2;
    setup.gameOptions.numberOfVictors = NumberOfVictors::Three;
    setup.arePlayerIndicesRandomized = false;
    setup.isChatEnabledWhenLost = true;

    BitStreamArchive stream;
    setup.Save(stream);
    stream.Rewind();
    GalaxySetup loaded;
    loaded.Load(stream);
    EXPECT_FALSE(stream.HasFailed());
    EXPECT_TRUE(loaded.isPreview);
    EXPECT_TRUE(loaded.useRandomScenario);
    EXPECT_EQ(loaded.randomScenario.GetPlayerCount(), 3);
    EXPECT_EQ(std::wstring(loaded.scenarioFileName.GetText()), L"Twin Reach");
    EXPECT_EQ(loaded.scenarioFileLocation, GalaxyScenarioFileLocation::BuiltInSmall);
    EXPECT_EQ(std::wstring(loaded.savedGameFileName.GetText()), L"Quick");
    EXPECT_EQ(loaded.tutorialType, 2);
    EXPECT_EQ(loaded.gameOptions, setup.gameOptions);
    EXPECT_FALSE(loaded.arePlayerIndicesRandomized);
    EXPECT_TRUE(loaded.isFullVisibilityEnabledWhenLost);
    EXPECT_TRUE(loaded.isChatEnabledWhenLost);
}

// The host names the map: only a bare name reaches the file system.
TEST(GalaxySetupTest, RefusesAScenarioNameThatIsNotABareName)
{
    for (const wchar_t* name : {L"../../secret", L"/etc/passwd", L"c:map", L"..", L""})
    {
        GalaxySetup setup;
        setup.scenarioFileName = name;
        setup.scenarioFileLocation = GalaxyScenarioFileLocation::UserGenerated;
        GalaxyScenario scenario;
        EXPECT_FALSE(setup.GetScenario(scenario));
    }
    GalaxySetup random;
    random.useRandomScenario = true;
    random.randomScenario.useRandomGenerator = true;
    random.randomScenario.randomizerParams.stars.PushBackDefault();
    GalaxyScenario scenario;
    EXPECT_TRUE(random.GetScenario(scenario));
    EXPECT_EQ(scenario.GetStarCount(), 1);
}

// Two allied players win together at the next check only when the lobby's number of victors
// allows two.
TEST(GalaxySetupTest, ChecksTheEndWithTheLobbysOptions)
{
    struct Case
    {
        int32_t numberOfVictors;
        int tick;
        bool isPreview;
        bool isChecked;
        int result;
    };
    const Case cases[] = {
        {NumberOfVictors::One, 300, false, true, GalaxyGameOver::UNDECIDED},
        {NumberOfVictors::Two, 300, false, true, GalaxyGameOver::WON},
        {NumberOfVictors::Locked, 300, false, true, GalaxyGameOver::WON},
        {NumberOfVictors::Two, 301, false, false, GalaxyGameOver::UNDECIDED},
        {NumberOfVictors::Two, 300, true, false, GalaxyGameOver::UNDECIDED},
    };
    for (const Case& c : cases)
    {
        GalaxySetup setup;
        setup.isPreview = c.isPreview;
        setup.gameOptions.numberOfVictors = c.numberOfVictors;
        GalaxyGameOver::State state;
        for (int i = 0; i < 2; ++i)
        {
            state.players[i].isSlotInUse = state.players[i].isInPlay = state.players[i].isActive = true;
            state.players[i].ownedPlanets = 1;
        }
        state.isAtPeace[0][1] = state.isAtPeace[1][0] = true;
        EXPECT_EQ(setup.CheckGameOver(c.tick, false, state), c.isChecked) << c.numberOfVictors;
        EXPECT_EQ(state.players[0].result, c.result) << c.numberOfVictors;
        EXPECT_EQ(state.players[1].result, c.result) << c.numberOfVictors;
    }
}

} // namespace
} // namespace Yarv

#include "Engine/Archive/BitStreamArchive.h"
#include "Kt/Command/Types/ChangeClientPlayerSetupTypeCommand.h"
#include "Kt/Command/Types/PlayerChangeResourceCommand.h"
#include "Kt/Command/Types/SetGalaxyCreationInfoCommand.h"
#include "Kt/Command/Types/StartGameCommand.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace Yarv
{

namespace
{

std::vector<unsigned char> WireBytes(const Command& command)
{
    BitStreamArchive stream;
    command.Save(stream);
    return std::vector<unsigned char>(stream.GetData(), stream.GetData() + stream.GetByteCount());
}

// Reads the bytes into a fresh command of the same kind and writes that again: a block that is
// lost or read out of order on the way comes back different.
template <typename CommandType>
void ExpectCrossesWhole(const CommandType& sent)
{
    const std::vector<unsigned char> bytes = WireBytes(sent);
    BitStreamArchive stream(bytes.data(), static_cast<int>(bytes.size()));
    CommandType received;
    received.Load(stream);
    ASSERT_FALSE(stream.HasFailed());
    EXPECT_EQ(WireBytes(received), bytes);
}

} // namespace

// The lobby's game setup, the host's program information and the game options travel inside
// their commands: a client starts the same game the host chose.
TEST(CommandPayloadTest, LobbyBlocksCrossTheWireWhole)
{
    StartGameCommand start;
    start.randomStreamSeed = 4242;
    start.galaxySetup.useRandomScenario = false;
    start.galaxySetup.scenarioFileName = L"Twin Reach";
    start.galaxySetup.scenarioFileLocation = 1;
    start.galaxySetup.gameOptions.areTeamsLocked = true;
    start.galaxySetup.gameOptions.buildSpeed = GamePace::Fast;
    ExpectCrossesWhole(start);

    SetGalaxyCreationInfoCommand creation;
    creation.galaxySetup.scenarioFileName = L"Four Winds";
    creation.scenarioFileChecksum = 77;
    ExpectCrossesWhole(creation);

    ChangeClientPlayerSetupTypeCommand setupType;
    setupType.hostPlayerSetupType = 2;
    setupType.gameOptions.researchSpeed = GamePace::Slow;
    setupType.gameOptions.diplomaticVictoryEnabled = true;
    ExpectCrossesWhole(setupType);

    StartGameCommand received;
    const std::vector<unsigned char> bytes = WireBytes(start);
    BitStreamArchive stream(bytes.data(), static_cast<int>(bytes.size()));
    received.Load(stream);
    EXPECT_EQ(received.randomStreamSeed, 4242);
    EXPECT_TRUE(received.galaxySetup.scenarioFileName == L"Twin Reach");
    EXPECT_TRUE(received.galaxySetup.gameOptions == start.galaxySetup.gameOptions);
}

// A resource change carries its three amounts, negative ones included; an amount that is not a
// finite number fails the stream, so no machine adds it to a player's stocks.
TEST(CommandPayloadTest, ResourceChangeCarriesFiniteAmountsOnly)
{
    constexpr float INFINITE = std::numeric_limits<float>::infinity();
    constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        Price delta;
        bool isDropped;
    };
    const Case cases[] = {
        {Price(250.0f, -40.5f, 0.0f), false},    {Price(-1.0e30f, 3.0f, 7.25f), false},
        {Price(NOT_A_NUMBER, 0.0f, 0.0f), true}, {Price(0.0f, INFINITE, 0.0f), true},
        {Price(0.0f, 0.0f, -INFINITE), true},
    };
    for (const Case& c : cases)
    {
        PlayerChangeResourceCommand sent;
        sent.playerIndex = 3;
        sent.deltaResource = c.delta;
        const std::vector<unsigned char> bytes = WireBytes(sent);
        BitStreamArchive stream(bytes.data(), static_cast<int>(bytes.size()));
        PlayerChangeResourceCommand received;
        received.Load(stream);
        EXPECT_EQ(stream.HasFailed(), c.isDropped) << c.delta.credits << " " << c.delta.metal << " " << c.delta.crystal;
        if (!c.isDropped)
        {
            EXPECT_EQ(received.playerIndex, 3);
            EXPECT_EQ(received.deltaResource.credits, c.delta.credits);
            EXPECT_EQ(received.deltaResource.metal, c.delta.metal);
            EXPECT_EQ(received.deltaResource.crystal, c.delta.crystal);
        }
    }
}

} // namespace Yarv

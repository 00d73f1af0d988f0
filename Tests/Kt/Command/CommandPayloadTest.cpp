/*
 * Checks that command payloads survive being saved and loaded, and that unacceptable values are
 * refused while reading. A command is saved to a bit stream, a second command of the same type
 * loads those bytes, and the result is judged by saving it again or by comparing single fields.
 * Refusal shows as a failed reading stream, on bytes written by hand for a lobby slot and on bytes
 * saved by the command itself for a resource change. No command system or network takes part, so
 * the bytes hold the payload alone, without id, sender or receive action.
 */
#include "Engine/Archive/BitStreamArchive.h"
#include "Kt/Command/Types/ChangeClientPlayerSetupTypeCommand.h"
#include "Kt/Command/Types/ChangePlayerSetupSlotCommand.h"
#include "Kt/Command/Types/PlayerChangeResourceCommand.h"
#include "Kt/Command/Types/SetGalaxyCreationInfoCommand.h"
#include "Kt/Command/Types/StartGameCommand.h"
#include "Kt/Command/Types/UpdateGameServerMigrationCommand.h"
#include "Kt/Command/Types/UpdatePlayerClientInfoCommand.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace Yarv
{

namespace
{

// Holds just what the command's own Save writes. The bytes are copied out because the stream that
// provides them ends with this function.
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
    // A fatal assertion returns from this helper alone, so the calling test still goes on to its
    // next command after a failure here.
    ASSERT_FALSE(stream.HasFailed());
    // Comparing bytes needs no list of fields and no comparison operator on the command type. A
    // field that Save itself left out would give equal bytes both times, which is why the test
    // below also compares chosen fields one by one.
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
    start.playerSetup.type = PlayerSetupType::MultiPlayerLANHostSkirmish;
    start.playerSetup.gameType = 2;
    start.playerSetup.GetSlot(0).status = PlayerSetupSlotStatus::Human;
    start.playerSetup.GetSlot(0).networkPlayerID = 17;
    start.playerSetup.GetSlot(0).name = L"Host";
    start.playerSetup.GetSlot(1).status = PlayerSetupSlotStatus::AI;
    start.playerSetup.GetSlot(1).aiDifficulty = PlayerAIDifficulty::Unfair;
    start.playerSetup.GetSlot(1).actualRace = L"Player_Sorr";
    // Availability goes through a setter rather than a plain field. The last check of this test
    // expects the slot to come back with the status Closed.
    start.playerSetup.GetSlot(9).SetCanBeAvailable(false);
    ExpectCrossesWhole(start);

    ChangePlayerSetupSlotCommand slot;
    slot.playerIndex = 3;
    // Starts from the AI slot filled in above, so its difficulty and race cross in this command
    // too, then adds a team and readiness.
    slot.slot = start.playerSetup.GetSlot(1);
    slot.slot.teamIndex = 2;
    slot.slot.isReadyToStart = true;
    ExpectCrossesWhole(slot);

    SetGalaxyCreationInfoCommand creation;
    creation.galaxySetup.scenarioFileName = L"Four Winds";
    creation.scenarioFileChecksum = 77;
    ExpectCrossesWhole(creation);

    ChangeClientPlayerSetupTypeCommand setupType;
    setupType.hostPlayerSetupType = 2;
    setupType.gameOptions.researchSpeed = GamePace::Slow;
    setupType.gameOptions.diplomaticVictoryEnabled = true;
    ExpectCrossesWhole(setupType);

    UpdateGameServerMigrationCommand migration;
    migration.migration.oldServerPlayerNetworkId = 1;
    migration.migration.newServerPlayerNetworkId = 4;
    migration.migration.newServerAddress = IpAddressAndPort(0x7F000001u, 6112);
    ExpectCrossesWhole(migration);

    UpdatePlayerClientInfoCommand clientInfo;
    clientInfo.playerIndex = 6;
    clientInfo.clientInfo.isLagging = true;
    clientInfo.clientInfo.averageTickUpdateTime = 0.004f;
    clientInfo.clientInfo.latency = 0.12f;
    clientInfo.clientInfo.lastKnownTick = 9300;
    clientInfo.clientInfo.userActionCount = 41.0f;
    ExpectCrossesWhole(clientInfo);
    {
        // Loads the same bytes once more to look at values instead of bytes. isLagging was set and
        // isMigrating was not, so a mix-up of the two flags would show here.
        const std::vector<unsigned char> infoBytes = WireBytes(clientInfo);
        BitStreamArchive infoStream(infoBytes.data(), static_cast<int>(infoBytes.size()));
        UpdatePlayerClientInfoCommand infoReceived;
        infoReceived.Load(infoStream);
        EXPECT_EQ(infoReceived.playerIndex, 6);
        EXPECT_TRUE(infoReceived.clientInfo.isLagging);
        EXPECT_FALSE(infoReceived.clientInfo.isMigrating);
        // Exact comparison of floats is right here: the value that was stored is the value that
        // comes back, with no arithmetic in between.
        EXPECT_EQ(infoReceived.clientInfo.latency, 0.12f);
        EXPECT_EQ(infoReceived.clientInfo.lastKnownTick, 9300);
        EXPECT_EQ(infoReceived.clientInfo.userActionCount, 41.0f);
    }

    // The round trip of the start command is repeated with single fields compared, from the outer
    // seed down to the nested slots, so a block that is not carried at all is noticed.
    StartGameCommand received;
    const std::vector<unsigned char> bytes = WireBytes(start);
    BitStreamArchive stream(bytes.data(), static_cast<int>(bytes.size()));
    received.Load(stream);
    EXPECT_EQ(received.randomStreamSeed, 4242);
    EXPECT_TRUE(received.galaxySetup.scenarioFileName == L"Twin Reach");
    EXPECT_TRUE(received.galaxySetup.gameOptions == start.galaxySetup.gameOptions);
    EXPECT_EQ(received.playerSetup.type, PlayerSetupType::MultiPlayerLANHostSkirmish);
    EXPECT_EQ(received.playerSetup.GetSlot(0).networkPlayerID, 17);
    EXPECT_STREQ(received.playerSetup.GetSlot(0).name.GetText(), L"Host");
    EXPECT_EQ(received.playerSetup.GetSlot(1).aiDifficulty, PlayerAIDifficulty::Unfair);
    EXPECT_EQ(received.playerSetup.GetSlot(9).status, PlayerSetupSlotStatus::Closed);
}

// A peer's slot is read in full or refused: a status, difficulty or style the game does not know
// or a name longer than a seat holds fails the command instead of reaching the lobby.
TEST(CommandPayloadTest, AForgedSlotFailsTheCommand)
{
    // The values are plain integers so that a row can hold numbers outside the enumerations;
    // isRead is the expected outcome.
    struct Case
    {
        const char* what;
        int status;
        int aiDifficulty;
        int aiStyle;
        int nameLength;
        bool isRead;
    };
    // The rows sit on the edges of what is accepted. A name of 50 letters is read and one of 51 is
    // refused; -1 passes as a missing status, difficulty or style, while -7 is refused as a
    // status. An enumeration's Count is refused as well.
    const Case cases[] = {
        {"an honest slot", PlayerSetupSlotStatus::AI, PlayerAIDifficulty::Hard, 0, 50, true},
        {"a missing value", -1, -1, -1, 0, true},
        {"an unknown status", PlayerSetupSlotStatus::Count, PlayerAIDifficulty::Hard, 0, 4, false},
        {"a negative status", -7, PlayerAIDifficulty::Hard, 0, 4, false},
        {"an unknown difficulty", PlayerSetupSlotStatus::AI, PlayerAIDifficulty::Count, 0, 4, false},
        {"an unknown style", PlayerSetupSlotStatus::AI, PlayerAIDifficulty::Hard, 1000, 4, false},
        {"a name longer than a seat's", PlayerSetupSlotStatus::Human, PlayerAIDifficulty::Hard, 0, 51, false},
    };
    for (const Case& c : cases)
    {
        const std::wstring name(c.nameLength, L'n');
        // Written field by field, so the values reach the wire without passing through a slot
        // object. The order and kind of these writes must follow what the command's Load reads; a
        // field added there has to be added here.
        BitStreamArchive forged;
        forged.WriteInt(L"playerIndex", 2);
        forged.WriteBool(L"canBeAvailable", true);
        forged.WriteInt(L"status", c.status);
        forged.WriteInt(L"defaultAvailableStatus", 0);
        forged.WriteInt(L"networkPlayerID", 5);
        // The size passed along counts the terminator: 51 for a name of 50 letters, and 12 for the
        // eleven letters of the race below.
        forged.WriteString(L"name", name.c_str(), static_cast<int>(name.size()) + 1);
        forged.WriteString(L"actualRace", L"Player_Sorr", 12);
        forged.WriteString(L"raceIfNotRandom", L"", 1);
        forged.WriteBool(L"isRaceRandom", false);
        forged.WriteBool(L"isReadyToStart", true);
        for (const wchar_t* key : {L"colorIndex", L"themeIndex", L"pictureIndex", L"teamIndex"})
        {
            forged.WriteInt(key, 1);
        }
        forged.WriteInt(L"aiDifficulty", c.aiDifficulty);
        forged.WriteInt(L"aiStyle", c.aiStyle);

        BitStreamArchive stream(forged.GetData(), forged.GetByteCount());
        ChangePlayerSetupSlotCommand received;
        received.Load(stream);
        // The outcome is taken from the stream, since a refused value is reported by marking the
        // stream as failed.
        EXPECT_EQ(!stream.HasFailed(), c.isRead) << c.what;
        // After a refusal the content of the received slot is left unchecked; nothing may rely on
        // it.
        if (c.isRead)
        {
            EXPECT_EQ(static_cast<int>(received.slot.status), c.status) << c.what;
            EXPECT_EQ(received.slot.name.GetLength(), c.nameLength) << c.what;
            EXPECT_STREQ(received.slot.actualRace, L"Player_Sorr") << c.what;
        }
    }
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
    // The three dropped rows place the bad amount in credits, metal and crystal in turn, so a
    // finite check missing on one of them would fail its own row. The amount -1.0e30 is read: the
    // rule concerns finiteness, not size or sign.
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
        // Saving puts the value on the wire as it is; the check belongs to Load, so the reading
        // stream is the one examined.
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

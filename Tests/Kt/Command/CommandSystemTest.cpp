/*
 * Exercises the path of a command from SendCommand to its execution, on one machine and across a
 * simulated network of a host and clients. Simulation commands wait on the host until a turn or a
 * flush turns them into a clump for the following tick, and ExecuteDueCommands runs the clump when
 * that tick comes. Session commands and requests execute at once, and relayed ones are passed on
 * to every machine. Other tests cover exact wire bytes, refused messages, limits per turn and the
 * record of clumps. The global game clock is shared by all tests, so the fixture resets it around
 * each one.
 */
#include "Kt/Command/CommandSystem.h"
#include "Engine/Archive/BitStreamArchive.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Command/Types/InGamePlayerDisconnectedCommand.h"
#include "Kt/Command/Types/LobbyChatMessageCommand.h"
#include "Kt/Command/Types/SetCapitalShipsStopCommand.h"
#include "Kt/Command/Types/SetGroupHyperspaceStateCommand.h"
#include "Kt/Command/Types/SimulationUpdatedCommand.h"
#include "Kt/Command/Types/StartGameCommand.h"
#include "Kt/Command/Types/SyncErrorDetectedCommand.h"
#include "Kt/Command/Types/TogglePausedCommand.h"
#include "Kt/Command/Types/ToggleScuttleCapitalShipCommand.h"
#include "Kt/Entity/EntityPool.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Tests/Engine/Archive/ArchiveTestSupport.h"
#include "Tests/Kt/Command/CommandTestNetwork.h"
#include "Tests/Support/ReportRecorder.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace Yarv
{

namespace
{

using Testing::Bytes;
using Testing::CommandTestNetwork;

// Gives two upper-case digits per byte with single spaces between, so the bytes 28 and 0 become
// "1C 00". This form makes a mismatch readable in the test output.
std::string ToHex(const Bytes& bytes)
{
    std::string text;
    // Room for two digits, the space and the terminator.
    char buffer[4];
    for (unsigned char byte : bytes)
    {
        std::snprintf(buffer, sizeof(buffer), "%02X ", byte);
        text += buffer;
    }
    // pop_back on an empty string is undefined, so the trailing space is removed only when a byte
    // was written.
    if (!text.empty())
    {
        text.pop_back();
    }
    return text;
}

// Sums the counters over the whole range of ids, so a result of 0 proves that no command of any
// kind ran on the machine.
int GetTotalExecuted(CommandTestNetwork::Machine& machine)
{
    int total = 0;
    for (int id = 0; id < CommandID::COUNT; ++id)
    {
        total += machine.commands.GetExecutedCount(id);
    }
    return total;
}

} // namespace

// Each test starts at tick 0 with a galaxy of its own.
class CommandSystemTest : public ::testing::Test
{
protected:
    void SetUp() override { g_TimeSystem.SetGameTime(0, 0.0); }
    // The clock is global and outlives the fixture; resetting it here keeps a late tick from
    // leaking into tests of other fixtures.
    void TearDown() override { g_TimeSystem.SetGameTime(0, 0.0); }

    // Must stay declared before the galaxy, which is constructed from it. Members are destroyed in
    // reverse order, so the pool also outlives the galaxy.
    EntityPool m_Pool;
    Galaxy m_Galaxy{m_Pool};
};

// Samples the id table, then creates a command for each id to see that the factory and the
// command's own id agree.
TEST_F(CommandSystemTest, IdsNamesAndCategories)
{
    struct Case
    {
        int id;
        const wchar_t* name;
        CommandCategory category;
    };
    const Case cases[] = {
        {0, L"STARTGAME", CommandCategory::HostToAll},
        {7, L"TogglePausedMessage", CommandCategory::HostToAll},
        {8, L"SIMULATIONUPDATED", CommandCategory::ClientToHost},
        {10, L"TogglePaused", CommandCategory::ClientToHost},
        {11, L"LOBBYCHATMESSAGE", CommandCategory::Relayed},
        {12, L"InGamePlayerDisconnected", CommandCategory::Simulation},
        {33, L"ChangeCapitalShipQueuedPurchasedLevel", CommandCategory::Simulation},
        {54, L"RespondToMission", CommandCategory::Simulation},
    };
    for (const Case& c : cases)
    {
        EXPECT_STREQ(CommandID::GetName(c.id), c.name);
        EXPECT_EQ(CommandID::GetCategory(c.id), c.category);
    }
    for (int id = 0; id < CommandID::COUNT; ++id)
    {
        // The caller owns the created command and deletes it. Its sender stays -1 until a command
        // system stamps it.
        Command* const command = CommandID::CreateCommand(id);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->GetCommandId(), id);
        EXPECT_EQ(command->GetSenderPlayerIndex(), -1);
        delete command;
    }
    // Must exist before the three calls with unknown ids below, since each of them is expected to
    // raise one report. Id 54 is still known above, while 55 is not.
    Testing::ExpectedReports reports;
    EXPECT_EQ(CommandID::CreateCommand(55), nullptr);
    EXPECT_EQ(CommandID::GetName(-1), nullptr);
    EXPECT_EQ(CommandID::GetCategory(55), CommandCategory::Invalid);
    EXPECT_EQ(reports.GetCount(), 3);
}

// Pins the exact bytes of a message. A change of field order or width in a Save, or of the header,
// fails here even if Load was changed to match.
TEST_F(CommandSystemTest, GoldenWireBytes)
{
    // The list gives player indices, while the brackets below take a position: network[1] is the
    // machine of player 3, hence the sender 3 in each row.
    CommandTestNetwork network({0, 3});
    network.SetGalaxy(&m_Galaxy);
    CommandSystem& client = network[1].commands;

    SetCapitalShipsStopCommand stop;
    stop.moverIDs.PushBack(5);
    stop.moverIDs.PushBack(7);
    TogglePausedCommand pause;
    pause.playerIndex = 3;
    ToggleScuttleCapitalShipCommand scuttle;
    scuttle.entityID = 9;
    SetGroupHyperspaceStateCommand hyperspace;
    hyperspace.entityIDs.PushBack(1);
    hyperspace.isEnabled = true;
    SimulationUpdatedCommand updated;
    updated.playerIndex = 3;
    updated.gameTimeTick = 100;
    updated.checkSum = 0x12345678;
    updated.simulationUpdateTime = 0.5f;
    updated.userActionCount = 2.0f;
    LobbyChatMessageCommand chat;
    chat.message = L"Hi";
    chat.sender = 3;

    struct Case
    {
        const char* name;
        Command& command;
        const char* bytes;
    };
    // Header: id, sender, receive action, 32 bits each; then the payload in the order of its Save.
    const Case cases[] = {
        {"stop: a list of two ids", stop, "1C 00 00 00 03 00 00 00 02 00 00 00 02 00 00 00 05 00 00 00 07 00 00 00"},
        {"pause request: executes on the host", pause, "0A 00 00 00 03 00 00 00 00 00 00 00 03 00 00 00"},
        {"scuttle", scuttle, "1F 00 00 00 03 00 00 00 02 00 00 00 09 00 00 00"},
        {"a bool in the last byte", hyperspace, "2E 00 00 00 03 00 00 00 02 00 00 00 01 00 00 00 01 00 00 00 01"},
        {"a 4-bit player index before ints and floats", updated,
         "08 00 00 00 03 00 00 00 00 00 00 00 43 06 00 00 80 67 45 23 01 00 00 F0 03 00 00 00 04"},
        {"chat: relayed, a string of two units and a 4-bit sender", chat,
         "0B 00 00 00 03 00 00 00 01 00 00 00 02 48 00 00 00 69 00 00 00 03"},
    };
    for (const Case& c : cases)
    {
        // Emptied for each row so that front() is the message of this row, not of an earlier one.
        network.toHost.clear();
        client.SendCommand(c.command);
        ASSERT_FALSE(network.toHost.empty()) << c.name;
        EXPECT_EQ(ToHex(network.toHost.front()), c.bytes) << c.name;
        // SendCommand stamps the sender on the caller's own object, not just on the bytes.
        EXPECT_EQ(c.command.GetSenderPlayerIndex(), 3) << c.name;
    }
    EXPECT_EQ(client.GetSentCount(CommandID::SET_CAPITAL_SHIPS_STOP), 1);
    // The header takes 12 bytes. The stop command adds a count and two ids of 4 bytes each, making
    // 24. The hyperspace command adds a count, one id and a single bit, rounded up to a whole
    // byte, making 21. The update adds 4 bits and four 4-byte values, rounded up to 17, making 29.
    EXPECT_EQ(client.GetBytesSent(), 24 + 16 + 16 + 21 + 29 + 22);
}

// Follows one command through the single-player loop. Sent at tick 7, it is flushed once the clock
// reads 8, gets the execute tick 9, and so runs two ticks after the one it was sent in.
TEST_F(CommandSystemTest, SinglePlayerCommandExecutesTwoTicksAfterTheNextOne)
{
    CommandSystem commands;
    CheckSumSystem checkSums;
    commands.SetCheckSumSystem(&checkSums);
    commands.SetGalaxy(&m_Galaxy);
    const int k = 7;
    g_TimeSystem.SetGameTime(k, 0.07);

    SyncErrorDetectedCommand command;
    command.info.isDetected = true;
    command.info.tick = 5;
    commands.SendCommand(command);
    EXPECT_EQ(commands.GetPendingCommandCount(), 1);

    for (int tick = k; tick <= k + 3; ++tick)
    {
        // Guards the loop's assumption that its counter and the global clock move together.
        ASSERT_EQ(g_TimeSystem.GetTick(), tick);
        commands.ExecuteDueCommands();
        EXPECT_EQ(checkSums.GetSyncErrorInfo().isDetected, tick >= k + 2) << "tick " << tick;
        g_TimeSystem.Tick();
        // The flush comes after the tick on purpose: a clump is due one tick after the clock at
        // the time of the flush. Flushed before the tick, the command would be due at 8 instead of
        // 9.
        commands.FlushPendingCommands();
        if (tick == k)
        {
            ASSERT_EQ(commands.GetClumpCount(), 1);
            EXPECT_EQ(commands.GetClump(0).executeTick, k + 2);
        }
    }
    // Due commands were executed again at tick 10 with the clump already run, and the count of 1
    // shows that it did not run a second time.
    EXPECT_EQ(commands.GetExecutedCount(CommandID::SYNC_ERROR_DETECTED), 1);
    EXPECT_EQ(checkSums.GetSyncErrorInfo().tick, 5);
    commands.Reset();
}

// Covers a command system with no network environment, first without a galaxy and then with one,
// since the galaxy decides whether commands are stamped and simulation commands are kept.
TEST_F(CommandSystemTest, SinglePlayerSessionAndTurnCommandsLoopBack)
{
    CommandSystem commands;
    // A session command without a game server executes at once on the sending machine.
    StartGameCommand start;
    commands.SendCommand(start);
    EXPECT_EQ(commands.GetExecutedCount(CommandID::START_GAME), 1);
    EXPECT_EQ(start.GetSenderPlayerIndex(), -1) << "no game: not stamped";

    // Without a game, simulation commands are deleted on arrival.
    SetCapitalShipsStopCommand stop;
    commands.SendCommand(stop);
    EXPECT_EQ(commands.GetPendingCommandCount(), 0);

    // The host's turn loops back as well and becomes a clump after the released ticks.
    commands.SetGalaxy(&m_Galaxy);
    stop.moverIDs.PushBack(42);
    // The same object is sent twice and yields two entries in the clump. The system holds commands
    // of its own, so the caller may reuse or destroy the one it sent.
    commands.SendCommand(stop);
    commands.SendCommand(stop);
    g_TimeSystem.SetGameTime(30, 0.3);
    // Empties the pending list as a flush does, here through the host's turn. With the clock at 30
    // the clump is due at 31.
    commands.SendHostTurn();
    EXPECT_EQ(commands.GetPendingCommandCount(), 0);
    ASSERT_EQ(commands.GetClumpCount(), 1);
    EXPECT_EQ(commands.GetClump(0).executeTick, 31);
    EXPECT_EQ(commands.GetClump(0).commands.Size(), 2);
    commands.Reset();
}

// Each of the two states blocks simulation commands by itself, which is why playback is switched
// off again before the migration is switched on.
TEST_F(CommandSystemTest, BlockedWhilePlayingBackOrMigrating)
{
    CommandTestNetwork network({0});
    // Without a connection a sent command stays on this machine, so the local pending count is the
    // place to see whether it was blocked.
    network.isConnected = false;
    network.SetGalaxy(&m_Galaxy);
    CommandTestNetwork::Machine& machine = network[0];
    SetCapitalShipsStopCommand stop;
    InGamePlayerDisconnectedCommand disconnected;

    machine.isPlayingBack = true;
    machine.commands.SendCommand(stop);
    machine.isPlayingBack = false;
    machine.isMigrating = true;
    machine.commands.SendCommand(stop);
    EXPECT_EQ(machine.commands.GetPendingCommandCount(), 0);
    // A blocked command is not counted as sent either.
    EXPECT_EQ(machine.commands.GetSentCount(CommandID::SET_CAPITAL_SHIPS_STOP), 0);

    // Session commands still go out during a migration.
    TogglePausedCommand pause;
    machine.commands.SendCommand(pause);
    EXPECT_EQ(machine.commands.GetExecutedCount(CommandID::TOGGLE_PAUSED), 1);
}

// Takes one command of each route through a host and two clients, then sends the host's turn and
// compares the clumps of all three machines.
TEST_F(CommandSystemTest, MultiplayerRoutes)
{
    CommandTestNetwork network({0, 1, 2});
    network.SetGalaxy(&m_Galaxy);

    // A simulation command of a client queues on the host, bound to the client's player.
    SetCapitalShipsStopCommand stop;
    stop.moverIDs.PushBack(11);
    network[1].commands.SendCommand(stop);
    EXPECT_EQ(network[0].commands.GetPendingCommandCount(), 1);
    EXPECT_EQ(network[1].commands.GetPendingCommandCount(), 0);

    // A request that acts for its own sender executes on the host only.
    TogglePausedCommand pause;
    // Has to match the sending player: the host drops this request when it names somebody else, as
    // the refused messages in a later test show.
    pause.playerIndex = 2;
    network[2].commands.SendCommand(pause);
    EXPECT_EQ(network[0].commands.GetExecutedCount(CommandID::TOGGLE_PAUSED), 1);
    EXPECT_EQ(network[2].commands.GetExecutedCount(CommandID::TOGGLE_PAUSED), 0);

    // A relayed chat line reaches every machine exactly once, its sender's included.
    LobbyChatMessageCommand chat;
    chat.message = L"gg";
    chat.sender = 2;
    network[2].commands.SendCommand(chat);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(network[i].commands.GetExecutedCount(CommandID::LOBBY_CHAT_MESSAGE), 1) << "machine " << i;
    }

    // The host's own commands may name other players.
    InGamePlayerDisconnectedCommand disconnected;
    disconnected.playerIndex = 2;
    network[0].commands.SendCommand(disconnected);
    // The client's stop command and the host's own command now wait together, in the order in
    // which they reached the host.
    EXPECT_EQ(network[0].commands.GetPendingCommandCount(), 2);

    // The turn reaches every machine and becomes the same clump everywhere.
    g_TimeSystem.SetGameTime(100, 1.0);
    network[0].commands.SendHostTurn();
    for (int i = 0; i < 3; ++i)
    {
        CommandSystem& commands = network[i].commands;
        ASSERT_EQ(commands.GetClumpCount(), 1) << "machine " << i;
        const CommandSystem::SimulationCommandClump& clump = commands.GetClump(0);
        EXPECT_EQ(clump.executeTick, 101);
        ASSERT_EQ(clump.commands.Size(), 2);
        // Order within the clump is the order of arrival on the host, so player 1's command
        // precedes the host's on each machine.
        EXPECT_EQ(clump.commands[0]->GetCommandId(), CommandID::SET_CAPITAL_SHIPS_STOP);
        EXPECT_EQ(clump.commands[0]->GetSenderPlayerIndex(), 1);
        // The sender is the host, player 0, although the command is about player 2.
        EXPECT_EQ(clump.commands[1]->GetSenderPlayerIndex(), 0);
        // The host counts its own turn as well: it takes the turn in like the clients do.
        EXPECT_EQ(network[i].hostTurnsExecuted, 1);
    }
    EXPECT_EQ(network[0].commands.GetPendingCommandCount(), 0);
}

// Each row is one message built by hand and given straight to the receiver. It must execute,
// queue, relay and record nothing, and the receiving system must go on working afterwards.
TEST_F(CommandSystemTest, ForgedMessagesAreDroppedAndTheGameGoesOn)
{
    using Writer = std::function<void(BitStreamArchive&)>;
    // Builds the writer of the three header fields. Action 0 executes on arrival, 1 relays and 2
    // queues for the simulation. The returned lambda copies its values, since it runs after this
    // call has ended.
    auto header = [](int id, int sender, int action)
    {
        return [=](BitStreamArchive& s)
        {
            s.WriteInt(L"", id);
            s.WriteInt(L"", sender);
            s.WriteInt(L"", action);
        };
    };
    // Appends plain integers as payload. The vector is captured by value for the same reason as in
    // the header writer.
    auto ints = [](std::vector<int> values)
    {
        return [=](BitStreamArchive& s)
        {
            for (int value : values)
            {
                s.WriteInt(L"", value);
            }
        };
    };
    // The parts are written one after another into a single stream. isFromHost selects both the
    // link and the machine that receives.
    struct Case
    {
        const char* name;
        bool isFromHost;
        std::vector<Writer> parts;
    };
    // Client 1 is bound to player 1.
    const Case cases[] = {
        {"wrong sender", false, {header(28, 2, 2), ints({0})}},
        {"acts for another player", false, {header(10, 1, 0), ints({2})}},
        {"host-only command from a client", false, {header(0, 1, 0), ints({1234})}},
        {"migration record from a client", false, {header(5, 1, 0)}},
        {"simulation command marked execute now", false, {header(28, 1, 0), ints({0})}},
        {"relayed command marked execute now",
         false,
         {header(11, 1, 0), [](BitStreamArchive& s) { s.WriteString(L"", L"x", 200); },
          [](BitStreamArchive& s) { s.WriteBits(L"", 1, 4); }}},
        {"a sync error from a client",
         false,
         {header(47, 1, 2), [](BitStreamArchive& s) { s.WriteBool(L"", true); }, ints({0, 1, 100})}},
        {"id 55", false, {header(55, 1, 2)}},
        {"id -1", false, {header(-1, 1, 2)}},
        {"a count of 2^30 ids", false, {header(28, 1, 2), ints({1 << 30, 1, 2})}},
        {"a negative count", false, {header(28, 1, 2), ints({-5})}},
        {"2^30 modules",
         false,
         {header(16, 1, 2), ints({1, 0, 0, 0}), [](BitStreamArchive& s) { s.WriteVector3(L"", Vector3()); },
          [](BitStreamArchive& s) { s.WriteString(L"", L"Mine", 80); }, ints({-1, 1 << 30}),
          [](BitStreamArchive& s) { s.WriteBool(L"", false); }, ints({0})}},
        {"a name longer than its field",
         false,
         {header(17, 1, 2), ints({4}),
          [](BitStreamArchive& s) { s.WriteString(L"", L"abcdefghijklmnopqrstuvwxyz0123", 256); }}},
        {"a definition name longer than its field",
         false,
         {header(20, 1, 2), ints({4, 1}),
          [](BitStreamArchive& s) { s.WriteString(L"", std::wstring(100, L'x').c_str(), 256); }}},
        {"save under a path",
         false,
         {header(13, 1, 2), [](BitStreamArchive& s) { s.WriteString(L"", L"../../x", 260); }}},
        {"a byte after the command",
         false,
         {header(28, 1, 2), ints({0}), [](BitStreamArchive& s) { s.WriteBits(L"", 0, 8); }}},
        {"a turn of 2^30 commands", true, {header(1, 0, 0), ints({1 << 30})}},
        {"a turn holding a turn", true, {header(1, 0, 0), ints({1, 1, 0, 0})}},
        {"a turn holding an unknown id", true, {header(1, 0, 0), ints({1, 77, 0})}},
        {"a simulation command straight from the host", true, {header(28, 0, 0), ints({0})}},
        {"a client's request from the host", true, {header(10, 0, 0), ints({0})}},
    };
    for (const Case& c : cases)
    {
        // A new network for each row keeps the counters at zero, so the checks below measure this
        // message alone.
        CommandTestNetwork network({0, 1});
        network.SetGalaxy(&m_Galaxy);
        BitStreamArchive stream;
        for (const Writer& part : c.parts)
        {
            part(stream);
        }
        // The link states which connection the bytes came in on, independently of the header. The
        // wrong-sender row claims player 2 over the link of client 1 and is refused for that
        // difference.
        const CommandLink link = c.isFromHost ? CommandLink::FromHost() : CommandLink::FromClient(1);
        CommandTestNetwork::Machine& receiver = network[c.isFromHost ? 1 : 0];
        // Calls the receiving side directly, because SendCommand would write a correct header of
        // its own.
        receiver.commands.ReceiveCommandData(stream.GetData(), stream.GetSize(), link);
        EXPECT_EQ(GetTotalExecuted(receiver), 0) << c.name;
        EXPECT_EQ(receiver.commands.GetPendingCommandCount(), 0) << c.name;
        EXPECT_EQ(receiver.commands.GetClumpCount(), 0) << c.name;
        // Nothing was passed on to the other machines either.
        EXPECT_TRUE(network.toAll.empty()) << c.name;

        // The game goes on: the next good message is taken.
        SetCapitalShipsStopCommand stop;
        network[1].commands.SendCommand(stop);
        EXPECT_EQ(network[0].commands.GetPendingCommandCount(), 1) << c.name;
    }
}

// Sends one good message to obtain its bytes, then offers the host each shorter beginning of it.
TEST_F(CommandSystemTest, AMessageCutAtAnyByteIsDropped)
{
    CommandTestNetwork network({0, 1});
    network.SetGalaxy(&m_Galaxy);
    SetGroupHyperspaceStateCommand hyperspace;
    hyperspace.entityIDs.PushBack(3);
    hyperspace.entityIDs.PushBack(4);
    hyperspace.isEnabled = true;
    network[1].commands.SendCommand(hyperspace);
    // The good message itself has queued one command; the count has to stay at 1 through the whole
    // loop.
    ASSERT_EQ(network[0].commands.GetPendingCommandCount(), 1);
    const Bytes whole = network.toHost.front();

    // The message has 25 bytes: 12 of header, a count, two ids and one byte for the flag. The
    // sizes therefore run from 0, an empty message, to 24, where just the flag is missing.
    for (int size = 0; size < static_cast<int>(whole.size()); ++size)
    {
        network[0].commands.ReceiveCommandData(whole.data(), size, CommandLink::FromClient(1));
        EXPECT_EQ(network[0].commands.GetPendingCommandCount(), 1) << "cut at " << size;
    }
    // The same bytes in full are accepted, which shows that the length was the reason for the
    // drops. A repeated message is taken as a new command.
    network[0].commands.ReceiveCommandData(whole.data(), static_cast<int>(whole.size()), CommandLink::FromClient(1));
    EXPECT_EQ(network[0].commands.GetPendingCommandCount(), 2);
}

// A client that sends more simulation commands than a turn takes from one player loses the rest of
// its own, counted; the other client's and the host's own commands all go into the turn, and the
// next turn takes the flooding client's commands again.
TEST_F(CommandSystemTest, AFloodingClientLosesOnlyItsOwnCommandsBeyondATurnsBound)
{
    CommandTestNetwork network({0, 1, 2});
    network.SetGalaxy(&m_Galaxy);
    const auto sendStops = [&](int machine, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            SetCapitalShipsStopCommand stop;
            network[machine].commands.SendCommand(stop);
        }
    };
    sendStops(1, 200);
    sendStops(2, 3);
    sendStops(0, 100);
    CommandSystem& host = network[0].commands;
    // Of the 200 commands of player 1 the host keeps 64 and counts 136 as dropped. The host's own
    // 100 exceed 64 and are still kept, as the bound applies to clients.
    EXPECT_EQ(host.GetPendingCommandCount(), 64 + 3 + 100);
    EXPECT_EQ(host.GetFloodDroppedCount(), 200 - 64);

    g_TimeSystem.SetGameTime(100, 1.0);
    host.SendHostTurn();
    // Sent after the turn has gone out, so player 1's allowance has started afresh and these ten
    // go into the second clump.
    sendStops(1, 10);
    host.SendHostTurn();
    for (int i = 0; i < 3; ++i)
    {
        CommandSystem& commands = network[i].commands;
        ASSERT_EQ(commands.GetClumpCount(), 2) << "machine " << i;
        // Tallies the first clump by sender. The sender serves as index, so the array needs a
        // place for each of the three players.
        int senders[3] = {};
        for (int c = 0; c < commands.GetClump(0).commands.Size(); ++c)
        {
            ++senders[commands.GetClump(0).commands[c]->GetSenderPlayerIndex()];
        }
        EXPECT_EQ(senders[0], 100) << "machine " << i;
        EXPECT_EQ(senders[1], 64) << "machine " << i;
        EXPECT_EQ(senders[2], 3) << "machine " << i;
        EXPECT_EQ(commands.GetClump(1).commands.Size(), 10) << "machine " << i;
    }
    // Still 136: none of the ten later commands was dropped.
    EXPECT_EQ(host.GetFloodDroppedCount(), 200 - 64);
}

// The host's own commands are never dropped, but a turn carries no more than every receiver reads:
// what does not fit goes, in order, in the next turn.
TEST_F(CommandSystemTest, ATurnCarriesWhatReceiversReadAndTheRestWaitsForTheNext)
{
    CommandTestNetwork network({0, 1});
    network.SetGalaxy(&m_Galaxy);
    // One full turn plus 904, so exactly two turns are needed.
    const int count = CommandVector::MAX_COMMANDS + 904;
    for (int i = 0; i < count; ++i)
    {
        ToggleScuttleCapitalShipCommand scuttle;
        // Numbers the commands from 0, so that the checks can tell by entity which ones went into
        // which turn and in what order.
        scuttle.entityID = i;
        network[0].commands.SendCommand(scuttle);
    }
    g_TimeSystem.SetGameTime(100, 1.0);
    network[0].commands.SendHostTurn();
    // The remainder stays pending after the first turn instead of being dropped.
    EXPECT_EQ(network[0].commands.GetPendingCommandCount(), 904);
    network[0].commands.SendHostTurn();
    EXPECT_EQ(network[0].commands.GetPendingCommandCount(), 0);
    for (int i = 0; i < 2; ++i)
    {
        const CommandSystem& commands = network[i].commands;
        ASSERT_EQ(commands.GetClumpCount(), 2) << "machine " << i;
        // These size checks are fatal because the lines below index the second clump up to 903.
        ASSERT_EQ(commands.GetClump(0).commands.Size(), CommandVector::MAX_COMMANDS) << "machine " << i;
        ASSERT_EQ(commands.GetClump(1).commands.Size(), 904) << "machine " << i;
        // The first turn took the entities 0 to MAX_COMMANDS - 1, so the second has to begin at
        // MAX_COMMANDS and end at count - 1.
        EXPECT_EQ(static_cast<ToggleScuttleCapitalShipCommand*>(commands.GetClump(1).commands[0])->entityID,
                  CommandVector::MAX_COMMANDS);
        EXPECT_EQ(static_cast<ToggleScuttleCapitalShipCommand*>(commands.GetClump(1).commands[903])->entityID,
                  count - 1);
    }
}

// With room for 10 commands, clumps of 4 a tick: the first two are kept, the third would pass the
// bound, so the record ends at its tick, and it and every later clump are let go once they ran.
TEST_F(CommandSystemTest, TheRecordKeepsItsBoundOfCommandsAndLetsLaterClumpsGo)
{
    CommandSystem commands;
    commands.SetGalaxy(&m_Galaxy);
    commands.SetMaxRecordedCommands(10);
    for (int round = 0; round < 10; ++round)
    {
        for (int i = 0; i < 4; ++i)
        {
            SetCapitalShipsStopCommand stop;
            commands.SendCommand(stop);
        }
        // Flush, tick, execute: the clump is made due for the next tick, the clock moves there,
        // and the clump runs within the same round.
        commands.FlushPendingCommands();
        g_TimeSystem.Tick();
        commands.ExecuteDueCommands();
    }
    // All ten rounds ran. The bound limits what is kept for the record, not what is executed.
    EXPECT_EQ(commands.GetExecutedCount(CommandID::SET_CAPITAL_SHIPS_STOP), 40);
    EXPECT_EQ(commands.GetClumpCount(), 2);
    // The counts go 4, 8, and then 12 would exceed 10, so 8 commands remain. The third clump was
    // due at tick 3, which becomes the end of the record.
    EXPECT_EQ(commands.GetRecordedCommandCount(), 8);
    EXPECT_EQ(commands.GetRecordEndTick(), 3);
    EXPECT_EQ(commands.GetClump(1).executeTick, 2);
    commands.Reset();
    // INT32_MAX stands for a record without an end, the state that Reset restores.
    EXPECT_EQ(commands.GetRecordEndTick(), INT32_MAX);
}

// Writes a record as text, reads it back into another command system, and then reads one that
// cannot be completed.
TEST_F(CommandSystemTest, ClumpsOfARecord)
{
    CommandSystem recorded;
    recorded.SetGalaxy(&m_Galaxy);
    ToggleScuttleCapitalShipCommand scuttle;
    scuttle.entityID = 9;
    recorded.SendCommand(scuttle);
    // The clock stands at 1 when the command is flushed, which gives the execute tick 2 in the
    // text below.
    g_TimeSystem.Tick();
    recorded.FlushPendingCommands();

    Testing::ArchiveFile file;
    recorded.WriteClumps(file.OpenForWrite(0));
    file.Close();
    // Key spelling, tabs and line ends are compared exactly, as they make up the record's format.
    // The sender is 0 because a game was set when the command was sent; without one it would have
    // stayed -1.
    EXPECT_EQ(file.GetBody(), "simulatonCommandClumpCount 1\r\n"
                              "simulationCommandClump\r\n"
                              "\texecuteTick 2\r\n"
                              "\tcommands\r\n"
                              "\t\tcommandCount 1\r\n"
                              "\t\tcommandId 31\r\n"
                              "\t\tsenderPlayerIndex 0\r\n"
                              "\t\tcommand\r\n"
                              "\t\t\tEntityID 9\r\n");

    // Reading needs no galaxy: the clump is rebuilt from the record alone.
    CommandSystem played;
    ASSERT_TRUE(played.ReadClumps(*file.OpenForRead()));
    file.Close();
    ASSERT_EQ(played.GetClumpCount(), 1);
    EXPECT_EQ(played.GetClump(0).executeTick, 2);
    ASSERT_EQ(played.GetClump(0).commands.Size(), 1);
    // The cast relies on the record's command id 31 having created a command of this type.
    EXPECT_EQ(static_cast<ToggleScuttleCapitalShipCommand*>(played.GetClump(0).commands[0])->entityID, 9);

    // A damaged record keeps no clump.
    file.SetBody("simulatonCommandClumpCount 1\n"
                 "simulationCommandClump\n"
                 "\texecuteTick 2\n"
                 "\tcommands\n"
                 "\t\tcommandCount 1\n"
                 "\t\tcommandId 99\n"
                 "\t\tsenderPlayerIndex 0\n");
    CommandSystem damaged;
    // Id 99 is unknown, so reading stops inside the first clump. The call returns false and the
    // clump already begun is not kept.
    EXPECT_FALSE(damaged.ReadClumps(*file.OpenForRead()));
    EXPECT_EQ(damaged.GetClumpCount(), 0);
    recorded.Reset();
}

TEST_F(CommandSystemTest, PredictionsAreHiddenWhileIgnoredOrAfterAMigration)
{
    // A stand-alone environment whose two answers the test can switch through plain fields.
    struct Environment : CommandSystem::Environment
    {
        bool IsIgnoringPredictions() const override { return isIgnoring; }
        bool HasServerMigrationStarted() const override { return hasMigrated; }
        bool isIgnoring = false;
        bool hasMigrated = false;
    } environment;
    CommandSystem commands;
    // The environment is set once and its fields change afterwards, so the system has to ask it
    // anew at each query. It is declared before the system and therefore outlives it.
    commands.SetEnvironment(&environment);
    EXPECT_FALSE(commands.IsUserInterfacePredictionDisabled());
    environment.isIgnoring = true;
    EXPECT_TRUE(commands.IsUserInterfacePredictionDisabled());
    // Switched off again so that the migration alone has to account for the next result.
    environment.isIgnoring = false;
    environment.hasMigrated = true;
    EXPECT_TRUE(commands.IsUserInterfacePredictionDisabled());
}

} // namespace Yarv

#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Network/GameClient.h"
#include "Engine/Network/GameProtocol.h"
#include "Engine/String/String.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Command/Types/SetCapitalShipsStopCommand.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameSetup.h"
#include "Kt/Core/GameSystems.h"
#include "Kt/Core/NetworkSystem.h"
#include "Kt/Player/PlayerSetup.h"
#include "Tests/Engine/Network/GameSessionFixture.h"
#include "Tests/Engine/Network/NetTestFixture.h"
#include "Tests/Support/ReportRecorder.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace Yarv
{

namespace GameNetworkTestSupport
{

// Stands in for the player system: the player whose commands this machine sends.
class LocalPlayer : public CommandSystem::Environment
{
public:
    int GetActivePlayerIndex() const override { return playerIndex; }
    int playerIndex = 0;
};

// Runs a tick's commands and its clock, and notes the ticks in which a stop command executed.
class StopExecutionLog : public GameSystems
{
public:
    void RunTickStep(Game& game, SimulationTickStep step) override
    {
        if (step != SimulationTickStep::COMMANDS && step != SimulationTickStep::TIME)
        {
            return;
        }
        const int tick = g_TimeSystem.GetTick();
        GameSystems::RunTickStep(game, step);
        const int executed = game.GetCommandSystem().GetExecutedCount(CommandID::SET_CAPITAL_SHIPS_STOP);
        if (executed > m_Executed)
        {
            m_Executed = executed;
            executionTick = tick;
        }
    }

    int executionTick = -1;

private:
    int m_Executed = 0;
};

// One machine: its game, its local player and its own simulation clock.
struct Machine
{
    Game game;
    LocalPlayer player;
    StopExecutionLog log;
    int tick = 0;

    Machine()
    {
        game.GetCommandSystem().SetEnvironment(&player);
        game.SetSystems(&log);
    }
    ~Machine()
    {
        if (game.IsGameCreated())
        {
            game.ReleaseGame(false);
        }
        game.GetNetworkSystem().ShutDown();
        game.SetSystems(nullptr);
        game.GetCommandSystem().SetEnvironment(nullptr);
    }

    // The machines of one process share the time system: each runs its ticks on its own clock.
    void RunTick()
    {
        g_TimeSystem.SetGameTime(tick, tick * 0.01);
        game.SimulationTick();
        tick = g_TimeSystem.GetTick();
    }
};

// A host game and a client game joined to it over 127.0.0.1, both with a game created.
class GameNetworkTest : public Testing::NetTest
{
protected:
    void SetUp() override
    {
        NetTest::SetUp();
        m_Host = std::make_unique<Machine>();
        m_Client = std::make_unique<Machine>();
        Machine& host = *m_Host;
        Machine& client = *m_Client;
        host.game.GetNetworkSystem().SetHostPort(GetFreePort());
        client.game.GetNetworkSystem().SetHostPort(GetFreePort());

        // The host's lobby: seats 0 to 3 on one team with seat 1 closed, every other seat a team
        // of its own. Joining players take the first open seat of the team with the most open
        // seats: the host's own client seat 0, the client seat 2.
        PlayerSetup& hostSetup = host.game.GetPlayerSetup();
        hostSetup.type = PlayerSetupType::MultiPlayerLANHostSkirmish;
        for (int slot = 0; slot < 4; ++slot)
        {
            hostSetup.GetSlot(slot).teamIndex = 0;
        }
        hostSetup.GetSlot(1).status = PlayerSetupSlotStatus::Closed;

        ASSERT_TRUE(host.game.GetGameSetup().HostGame(L"Loopback", L"", NetworkGameContext::HostNewGame, false));
        ASSERT_TRUE(Run([&]() { return IsJoined(host); }));
        client.game.GetGameSetup().JoinGameAt(Testing::Loopback(host.game.GetNetworkSystem().GetHostPort()));
        ASSERT_TRUE(Run([&]() { return client.game.GetNetworkSystem().GetGameClient().IsConnected(); }));
        client.game.GetGameSetup().JoinGame(L"", L"", false);
        ASSERT_TRUE(Run([&]() { return IsJoined(client); }));

        // These machines answer for their local player themselves, so the host's seat commands do
        // not reach their games: the client's lobby takes the seats as those commands bring them.
        client.game.GetPlayerSetup().slots = hostSetup.slots;
        host.player.playerIndex = host.game.GetLocalSlot();
        client.player.playerIndex = client.game.GetLocalSlot();
        host.game.CreateGame();
        client.game.CreateGame();
    }

    void TearDown() override
    {
        m_Client.reset();
        m_Host.reset();
        g_TimeSystem.SetGameTime(0, 0.0);
        NetTest::TearDown();
    }

    static bool IsJoined(Machine& machine)
    {
        return machine.game.GetNetworkSystem().GetGameClient().GetJoinGameStatus() == GameClientJoinGameStatus::Joined;
    }

    // The games' network updates, until the condition holds (bounded).
    bool Run(const std::function<bool()>& condition)
    {
        return PumpUntil(
            [&]()
            {
                m_Host->game.GetNetworkSystem().Update();
                m_Client->game.GetNetworkSystem().Update();
                return condition();
            });
    }

    // The host's turn goes to every machine, and each adds its clump.
    void SendHostTurn()
    {
        m_Host->game.GetCommandSystem().SendHostTurn();
        ASSERT_TRUE(Run(
            [&]()
            {
                return m_Host->game.GetCommandSystem().GetClumpCount() == 1 &&
                       m_Client->game.GetCommandSystem().GetClumpCount() == 1;
            }));
    }

    std::unique_ptr<Machine> m_Host;
    std::unique_ptr<Machine> m_Client;
};

// Each machine finds its own seat in the lobby by its network player id; the host's holds both.
TEST_F(GameNetworkTest, AJoiningClientTakesTheSeatTheLobbyGivesIt)
{
    Machine& host = *m_Host;
    Machine& client = *m_Client;
    const int hostId = host.game.GetNetworkSystem().GetGameClient().GetPlayerNetworkId();
    const int clientId = client.game.GetNetworkSystem().GetGameClient().GetPlayerNetworkId();
    ASSERT_NE(hostId, GameProtocol::INVALID_PLAYER_ID);
    ASSERT_NE(clientId, GameProtocol::INVALID_PLAYER_ID);
    ASSERT_NE(hostId, clientId);

    EXPECT_EQ(host.game.GetLocalSlot(), 0);
    EXPECT_EQ(client.game.GetLocalSlot(), 2);
    const int expectedIds[NetworkGameServices::SLOT_COUNT] = {hostId, 0, clientId};
    for (int slot = 0; slot < NetworkGameServices::SLOT_COUNT; ++slot)
    {
        const int expectedStatus = slot == 1                ? NetworkGameServices::SLOT_CLOSED
                                   : slot == 0 || slot == 2 ? NetworkGameServices::SLOT_HUMAN
                                                            : NetworkGameServices::SLOT_AVAILABLE;
        EXPECT_EQ(host.game.GetSlotStatus(slot), expectedStatus) << "seat " << slot;
        EXPECT_EQ(host.game.GetSlotNetworkId(slot), expectedIds[slot]) << "seat " << slot;
    }
    // Both machines join under this process's one player name: the second seat gets it numbered.
    EXPECT_STRNE(host.game.GetSlotName(0), L"");
    EXPECT_FALSE(String::IsEqualNoCase(host.game.GetSlotName(0), host.game.GetSlotName(2)));
    EXPECT_STREQ(host.game.GetSlotName(-1), L"");
    EXPECT_EQ(host.game.GetSlotStatus(NetworkGameServices::SLOT_COUNT), NetworkGameServices::SLOT_CLOSED);
}

// A client that disconnects in the lobby gives its seat back.
TEST_F(GameNetworkTest, AClientLeavingTheLobbyFreesItsSeat)
{
    Machine& host = *m_Host;
    Machine& client = *m_Client;
    client.game.GetNetworkSystem().GetGameClient().Disconnect();
    ASSERT_TRUE(Run([&]() { return host.game.GetSlotNetworkId(2) == GameProtocol::INVALID_PLAYER_ID; }));
    EXPECT_EQ(host.game.GetSlotStatus(2), NetworkGameServices::SLOT_AVAILABLE);
    EXPECT_EQ(host.game.GetLocalSlot(), 0);
    EXPECT_EQ(host.game.GetSlotStatus(0), NetworkGameServices::SLOT_HUMAN);
}

TEST_F(GameNetworkTest, AClientCommandReturnsInTheHostTurnAndExecutesOnBothAtOneTick)
{
    Machine& host = *m_Host;
    Machine& client = *m_Client;
    EXPECT_TRUE(client.game.IsClientConnected());
    EXPECT_FALSE(client.game.IsServerSetup());
    EXPECT_TRUE(host.game.IsServerSetup());
    EXPECT_EQ(host.game.GetSimulationStepsPerUpdate(), 1) << "a network game runs one step per update";

    SetCapitalShipsStopCommand stop;
    client.game.GetCommandSystem().SendCommand(stop);
    EXPECT_EQ(client.game.GetCommandSystem().GetPendingCommandCount(), 0) << "a client never queues its own";
    ASSERT_TRUE(Run([&]() { return host.game.GetCommandSystem().GetPendingCommandCount() == 1; }));

    SendHostTurn();
    for (Machine* machine : {&host, &client})
    {
        const CommandSystem::SimulationCommandClump& clump = machine->game.GetCommandSystem().GetClump(0);
        EXPECT_EQ(clump.executeTick, 1);
        ASSERT_EQ(clump.commands.Size(), 1);
        EXPECT_EQ(clump.commands[0]->GetCommandId(), CommandID::SET_CAPITAL_SHIPS_STOP);
        EXPECT_EQ(clump.commands[0]->GetSenderPlayerIndex(), 2) << "the player of the connection's seat";
    }
    for (int i = 0; i < 3; ++i)
    {
        host.RunTick();
        client.RunTick();
    }
    EXPECT_EQ(host.log.executionTick, 1);
    EXPECT_EQ(client.log.executionTick, 1);
    EXPECT_EQ(host.game.GetCommandSystem().GetExecutedCount(CommandID::SET_CAPITAL_SHIPS_STOP), 1);
    EXPECT_EQ(client.game.GetCommandSystem().GetExecutedCount(CommandID::SET_CAPITAL_SHIPS_STOP), 1);
}

TEST_F(GameNetworkTest, TheHostDropsAClientCommandThatNamesAnotherSender)
{
    Machine& host = *m_Host;
    Machine& client = *m_Client;
    CommandSystem& hostCommands = host.game.GetCommandSystem();

    // Sent as the host's player, then as the client's own; the connection belongs to the second.
    const int receivedBefore = hostCommands.GetBytesReceived();
    client.player.playerIndex = 0;
    SetCapitalShipsStopCommand forged;
    client.game.GetCommandSystem().SendCommand(forged);
    client.player.playerIndex = 2;
    SetCapitalShipsStopCommand honest;
    client.game.GetCommandSystem().SendCommand(honest);
    const int bothSizes = client.game.GetCommandSystem().GetBytesSent();
    ASSERT_TRUE(Run([&]() { return hostCommands.GetBytesReceived() - receivedBefore >= bothSizes; }));
    EXPECT_EQ(hostCommands.GetReceivedCount(CommandID::SET_CAPITAL_SHIPS_STOP), 1);
    EXPECT_EQ(hostCommands.GetPendingCommandCount(), 1);

    SendHostTurn();
    const CommandSystem::SimulationCommandClump& clump = client.game.GetCommandSystem().GetClump(0);
    ASSERT_EQ(clump.commands.Size(), 1);
    EXPECT_EQ(clump.commands[0]->GetSenderPlayerIndex(), 2);
}

// Takes what a command system sends to its host.
class CapturedSend : public CommandTransport
{
public:
    bool IsClientConnected() const override { return true; }
    bool IsServerSetup() const override { return false; }
    void SendToHost(const unsigned char* data, int size) override { bytes.assign(data, data + size); }
    void SendToAll(const unsigned char*, int) override {}

    std::vector<unsigned char> bytes;
};

TEST_F(GameNetworkTest, AConnectionWhosePlayerHoldsNoSeatSpeaksForNobody)
{
    Machine& host = *m_Host;
    Machine& client = *m_Client;
    const int clientId = client.game.GetNetworkSystem().GetGameClient().GetPlayerNetworkId();
    CapturedSend captured;
    client.game.GetCommandSystem().SetTransport(&captured);
    SetCapitalShipsStopCommand stop;
    client.game.GetCommandSystem().SendCommand(stop);
    client.game.GetCommandSystem().SetTransport(&client.game);
    ASSERT_FALSE(captured.bytes.empty());

    // The client leaves the lobby and joins again under its seat's name, which gives it that seat back.
    const std::wstring seatName = host.game.GetSlotName(2);
    struct Case
    {
        const wchar_t* what;
        std::function<void()> change;
        int pending;
    };
    const Case cases[] = {
        {L"the player left the lobby", [&]() { host.game.FreeSlotOfPlayer(clientId); }, 0},
        {L"the player joined again",
         [&]() { host.game.FillJoinedPlayerSlot(clientId, seatName.c_str(), false, 0, 0, 0); }, 1},
    };
    for (const Case& c : cases)
    {
        c.change();
        host.game.ReceiveGameData(captured.bytes.data(), static_cast<int>(captured.bytes.size()), clientId, true);
        EXPECT_EQ(host.game.GetCommandSystem().GetPendingCommandCount(), c.pending) << c.what;
    }
    EXPECT_EQ(host.game.GetSlotNetworkId(2), clientId);
}

// A joining player names itself: a name with a line break and a quote takes its seat as sent,
// and the lobby's seats, written to a text archive as every save writes them, read back as they
// were.
TEST_F(GameNetworkTest, AJoiningNameWithALineBreakAndAQuoteIsSeatedAndSavedWhole)
{
    Machine& host = *m_Host;
    const std::wstring name = L"Eve\r\n[host] \"Bob\"";
    Testing::RawPeer peer;
    peer.Connect(Testing::Loopback(host.game.GetNetworkSystem().GetHostPort()));
    ASSERT_TRUE(Run([&]() { return peer.IsConnected(); }));
    GameProtocol::JoinGamePacket join =
        GameProtocol::MakePacket<GameProtocol::JoinGamePacket>(GameProtocol::ClientMessage::JoinGame);
    join.protocol = GameProtocol::PROTOCOL_VALUE;
    join.hostPort = 7001;
    SetPacketText(join.name, PACKET_TEXT_UNITS, name.c_str());
    SetPacketText(join.password, PACKET_TEXT_UNITS, L"");
    peer.SendPacket(join);
    int seat = -1;
    ASSERT_TRUE(Run(
        [&]()
        {
            for (int slot = 0; slot < NetworkGameServices::SLOT_COUNT && seat < 0; ++slot)
            {
                seat = name == host.game.GetSlotName(slot) ? slot : -1;
            }
            return seat >= 0;
        }));
    EXPECT_EQ(host.game.GetSlotStatus(seat), NetworkGameServices::SLOT_HUMAN);

    Testing::TemporaryFolder folder;
    const std::wstring path = folder.GetWidePath() + L"/lobby.txt";
    FileArchiveSystem archives;
    FileArchive* pArchive = archives.OpenForWrite(path.c_str(), FileArchiveSystem::KIND_TEXT, true);
    ASSERT_NE(pArchive, nullptr);
    host.game.GetPlayerSetup().Save(*pArchive);
    archives.CloseArchive(pArchive);
    pArchive = archives.OpenForRead(path.c_str(), true);
    ASSERT_NE(pArchive, nullptr);
    PlayerSetup read;
    read.Load(*pArchive);
    EXPECT_FALSE(pArchive->HasFailed());
    archives.CloseArchive(pArchive);
    for (int slot = 0; slot < PlayerSetup::SLOT_COUNT; ++slot)
    {
        EXPECT_EQ(std::wstring(read.GetSlot(slot).name.GetText()),
                  host.game.GetPlayerSetup().GetSlot(slot).name.GetText())
            << "seat " << slot;
    }
    peer.Disconnect();
}

} // namespace GameNetworkTestSupport

} // namespace Yarv

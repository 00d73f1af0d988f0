#include "Engine/Network/GameClient.h"
#include "Engine/Network/GameProtocol.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Command/Types/SetCapitalShipsStopCommand.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameSetup.h"
#include "Kt/Core/GameSystems.h"
#include "Kt/Core/NetworkSystem.h"
#include "Tests/Engine/Network/NetTestFixture.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

namespace Yarv
{

namespace GameNetworkTestSupport
{

// A game with the player setup's slots filled in, which the game does not hold itself yet: every
// joining player takes the next free slot, and the slot is the player's index.
class SlotGame : public Game
{
public:
    int GetLocalSlot() const override { return localSlot; }
    int GetSlotStatus(int slot) const override
    {
        return slotIds[slot] != GameProtocol::INVALID_PLAYER_ID ? SLOT_HUMAN : SLOT_AVAILABLE;
    }
    int GetSlotNetworkId(int slot) const override { return slotIds[slot]; }
    void SetSlotNetworkId(int slot, int playerNetworkId) override { slotIds[slot] = playerNetworkId; }
    bool AssignSlotToJoiningPlayer(const wchar_t*, bool) override { return true; }
    void FillJoinedPlayerSlot(int playerNetworkId, const wchar_t*, bool, int, int, int) override
    {
        for (int& slotId : slotIds)
        {
            if (slotId == GameProtocol::INVALID_PLAYER_ID)
            {
                slotId = playerNetworkId;
                return;
            }
        }
    }

    int localSlot = -1;
    int slotIds[SLOT_COUNT] = {};
};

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
    SlotGame game;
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

        ASSERT_TRUE(host.game.GetGameSetup().HostGame(L"Loopback", L"", NetworkGameContext::HostNewGame, false));
        ASSERT_TRUE(Run([&]() { return IsJoined(host); }));
        client.game.GetGameSetup().JoinGameAt(Testing::Loopback(host.game.GetNetworkSystem().GetHostPort()));
        ASSERT_TRUE(Run([&]() { return client.game.GetNetworkSystem().GetGameClient().IsConnected(); }));
        client.game.GetGameSetup().JoinGame(L"", L"", false);
        ASSERT_TRUE(Run([&]() { return IsJoined(client); }));

        // The host's player setup reaches the client with the setup commands, once they are built.
        ASSERT_EQ(host.game.slotIds[0], host.game.GetNetworkSystem().GetGameClient().GetPlayerNetworkId());
        ASSERT_EQ(host.game.slotIds[1], client.game.GetNetworkSystem().GetGameClient().GetPlayerNetworkId());
        std::copy(std::begin(host.game.slotIds), std::end(host.game.slotIds), std::begin(client.game.slotIds));
        host.game.localSlot = host.player.playerIndex = 0;
        client.game.localSlot = client.player.playerIndex = 1;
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
        EXPECT_EQ(clump.commands[0]->GetSenderPlayerIndex(), 1) << "the connection's player";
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
    client.player.playerIndex = 1;
    SetCapitalShipsStopCommand honest;
    client.game.GetCommandSystem().SendCommand(honest);
    const int bothSizes = client.game.GetCommandSystem().GetBytesSent();
    ASSERT_TRUE(Run([&]() { return hostCommands.GetBytesReceived() - receivedBefore >= bothSizes; }));
    EXPECT_EQ(hostCommands.GetReceivedCount(CommandID::SET_CAPITAL_SHIPS_STOP), 1);
    EXPECT_EQ(hostCommands.GetPendingCommandCount(), 1);

    SendHostTurn();
    const CommandSystem::SimulationCommandClump& clump = client.game.GetCommandSystem().GetClump(0);
    ASSERT_EQ(clump.commands.Size(), 1);
    EXPECT_EQ(clump.commands[0]->GetSenderPlayerIndex(), 1);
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

TEST_F(GameNetworkTest, AConnectionWhosePlayerHoldsNoSlotSpeaksForNobody)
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

    struct Case
    {
        const wchar_t* what;
        int slotId;
        int pending;
    };
    const Case cases[] = {
        {L"the player left the player setup", GameProtocol::INVALID_PLAYER_ID, 0},
        {L"the player holds its slot", clientId, 1},
    };
    for (const Case& c : cases)
    {
        host.game.slotIds[1] = c.slotId;
        host.game.ReceiveGameData(captured.bytes.data(), static_cast<int>(captured.bytes.size()), clientId, true);
        EXPECT_EQ(host.game.GetCommandSystem().GetPendingCommandCount(), c.pending) << c.what;
    }
}

} // namespace GameNetworkTestSupport

} // namespace Yarv

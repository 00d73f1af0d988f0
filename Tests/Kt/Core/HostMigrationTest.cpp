/*
 * Runs several networked machines in one process over loopback and checks how a game survives the
 * loss of its host. Each test first brings up a host and two players, then closes the host's
 * server or sends a migration message and pumps the networks until the machines agree. Network
 * traffic moves only while the condition loop runs, whereas the reconnect timer needs the fake
 * clock advanced and then a simulation tick, so the tests alternate the two. Fake games record
 * what the network asks of them, and the assertions read those records.
 */
#include "Engine/Network/Socket.h"
#include "Kt/Core/GameSetup.h"
#include "Kt/Core/NetworkGameServices.h"
#include "Kt/Core/NetworkSystem.h"
#include "Tests/Engine/Network/NetTestFixture.h"
#include "Tests/Kt/Core/FakeNetworkGame.h"
#include "Tests/Support/FakeClock.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Yarv
{

using Testing::Loopback;

namespace HostMigrationTestSupport
{

// One machine: its game, network system and game setup.
using Testing::FakeGame;

// Declaration order matters here: the network takes a pointer to the game and the setup takes
// references to both, so the game must be built first and destroyed last.
struct Machine
{
    explicit Machine(int hostPort) : network(&game), setup(network, game)
    {
        // The game needs its way back to the network, which can only be set now that both exist.
        game.pNetwork = &network;
        network.SetHostPort(hostPort);
    }
    // Shuts the network down while the game it points to is still alive.
    ~Machine() { network.ShutDown(); }

    FakeGame game;
    NetworkSystem network;
    GameSetup setup;
};

class HostMigrationTest : public Testing::NetTest
{
protected:
    void TearDown() override
    {
        // Destroying the machines shuts down their networks, which has to happen before the base
        // fixture takes its own part down.
        m_Machines.clear();
        NetTest::TearDown();
    }

    // The returned reference stays valid when later machines are added, because the vector holds
    // pointers and only those move when it grows.
    Machine& AddMachine()
    {
        m_Machines.push_back(std::make_unique<Machine>(GetFreePort()));
        return *m_Machines.back();
    }

    // Updates all machines once per pass before testing the condition, since both ends of a
    // connection live in this thread and neither advances alone. Returns false when the passes run
    // out. Simulation ticks are left out on purpose of the caller, so a reconnect starts only
    // where a test ticks.
    bool Run(const std::function<bool()>& condition, int maxPasses = 3000)
    {
        return PumpUntil(
            [&]()
            {
                for (std::unique_ptr<Machine>& pMachine : m_Machines)
                {
                    pMachine->network.Update();
                }
                return condition();
            },
            maxPasses);
    }

    void Tick()
    {
        for (std::unique_ptr<Machine>& pMachine : m_Machines)
        {
            pMachine->network.SimulationTick();
        }
    }

    // A host and two players in a running game.
    void StartGameOfThree()
    {
        // The host has to be joined to its own server before the others come, which gives it
        // network id 1; the players then join one at a time and get 2 and 3.
        Machine& host = AddMachine();
        ASSERT_TRUE(host.setup.HostGame(L"Loopback", L"", NetworkGameContext::HostNewGame, false));
        ASSERT_TRUE(Run(
            [&]() { return host.network.GetGameClient().GetJoinGameStatus() == GameClientJoinGameStatus::Joined; }));
        for (int i = 0; i < 2; ++i)
        {
            Machine& player = AddMachine();
            player.setup.JoinGameAt(Loopback(host.network.GetHostPort()));
            ASSERT_TRUE(Run([&]() { return player.network.GetGameClient().IsConnected(); }));
            player.setup.JoinGame(L"", L"", false);
            ASSERT_TRUE(Run(
                [&]()
                { return player.network.GetGameClient().GetJoinGameStatus() == GameClientJoinGameStatus::Joined; }));
        }
        // The setup commands give every machine the host's player setup; the game starts.
        ASSERT_TRUE(Run(
            [&]()
            {
                // Both players must have heard that id 2 is next in line, or a host lost right
                // away would leave them without a successor.
                return m_Machines[2]->network.GetMigration().newServerPlayerNetworkId == 2 &&
                       m_Machines[1]->network.GetMigration().newServerPlayerNetworkId == 2;
            }));
        for (int i = 0; i < 3; ++i)
        {
            FakeGame& game = m_Machines[i]->game;
            std::copy(std::begin(host.game.slots), std::end(host.game.slots), std::begin(game.slots));
            game.localSlot = i;
            game.isSimulationStarted = true;
            // The tests rely on this mapping: slot 0 holds id 1, slot 1 holds id 2 and slot 2
            // holds id 3.
            EXPECT_EQ(game.slots[i].networkId, i + 1);
        }
    }

    std::vector<std::unique_ptr<Machine>> m_Machines;
};

} // namespace HostMigrationTestSupport

using HostMigrationTestSupport::HostMigrationTest;
using HostMigrationTestSupport::Machine;
using Testing::FakeGame;

TEST_F(HostMigrationTest, WhenTheHostLeavesTheNextHostTakesOverAndTheOthersRejoin)
{
    Testing::FakeClock clock;
    StartGameOfThree();
    Machine& oldHost = *m_Machines[0];
    Machine& nextHost = *m_Machines[1];
    Machine& player = *m_Machines[2];

    // Every machine knows the next host: the first player after the host, at its own host port.
    for (int i = 0; i < 3; ++i)
    {
        const GameServerMigration& migration = m_Machines[i]->network.GetMigration();
        EXPECT_EQ(migration.oldServerPlayerNetworkId, 1) << i;
        EXPECT_EQ(migration.newServerPlayerNetworkId, 2) << i;
        EXPECT_EQ(migration.newServerAddress, Loopback(nextHost.network.GetHostPort())) << i;
    }

    // The host's connections close.
    oldHost.network.GetGameServer().ShutDown();
    // Only the old host's server is closed; its machine stays in the list and is still updated
    // with the rest.
    ASSERT_TRUE(Run([&]() { return nextHost.network.IsMigrating() && player.network.IsMigrating(); }));
    EXPECT_TRUE(nextHost.network.IsNewServer());
    // The successor's server is up before anybody reconnects, so the player has something to
    // connect to.
    EXPECT_TRUE(nextHost.network.GetGameServer().IsSetup());
    EXPECT_TRUE(player.network.IsWaitingForNewServer());
    EXPECT_EQ(player.game.slots[0].networkId, GameProtocol::INVALID_PLAYER_ID);
    EXPECT_EQ(player.game.statusPageCount, 1);

    // After the reconnect delay both connect to the new host and rejoin as who they were.
    clock.Advance(0.6);
    // The advanced clock has no effect by itself; the tick is what acts on the elapsed delay.
    Tick();
    ASSERT_TRUE(Run(
        [&]()
        {
            // Two players are counted because the new host also joins its own server as a client,
            // next to the remaining player.
            return nextHost.network.GetGameServer().GetPlayerCount() == 2 &&
                   player.network.GetGameClient().GetJoinGameStatus() == GameClientJoinGameStatus::Joined &&
                   nextHost.network.GetGameClient().GetJoinGameStatus() == GameClientJoinGameStatus::Joined;
        }));
    // The ids from the old session are kept; a fresh server numbering from 1 would have given
    // other values.
    EXPECT_EQ(nextHost.network.GetGameClient().GetPlayerNetworkId(), 2);
    EXPECT_EQ(player.network.GetGameClient().GetPlayerNetworkId(), 3);
    EXPECT_FALSE(player.network.IsMigrating());

    // The new host completes once everybody is back and frees the old host's slot.
    Tick();
    EXPECT_FALSE(nextHost.network.IsMigrating());
    EXPECT_TRUE(nextHost.network.GetMigration().hasStarted);
    // Slot 0 was the old host's. The new host sends the disconnect as a command, so the player
    // carries it out only after further network passes.
    EXPECT_EQ(nextHost.game.sentDisconnectSlots, std::vector<int>{0});
    ASSERT_TRUE(Run([&]() { return player.game.executedDisconnectSlots.size() == 1; }));

    // The session goes on: the new host names the next one, and commands flow.
    EXPECT_EQ(player.network.GetMigration().oldServerPlayerNetworkId, 2);
    // The pair has moved on by one: from old 1 and new 2 to old 2 and new 3.
    EXPECT_EQ(player.network.GetMigration().newServerPlayerNetworkId, 3);
    const uint8_t chat[2] = {FakeGame::COMMAND_CHAT, 0};
    player.game.SendCommand(chat, sizeof(chat));
    ASSERT_TRUE(Run([&]() { return nextHost.game.chatSenders.size() == 1 && player.game.chatSenders.size() == 1; }));
    // The sender is recorded as a network id, so the player in slot 2 appears as 3.
    EXPECT_EQ(player.game.chatSenders, std::vector<int>{3});
}

TEST_F(HostMigrationTest, AMigrationMessageFromAPlayerIsDroppedEverywhere)
{
    StartGameOfThree();
    Machine& player = *m_Machines[2];
    // A player claims to be the host and names itself the next one.
    GameServerMigration forged;
    // Id 3 is the sending player itself, while the host is id 1.
    forged.oldServerPlayerNetworkId = 3;
    forged.newServerPlayerNetworkId = 3;
    forged.newServerAddress = Loopback(9);
    player.game.SendUpdateGameServerMigrationCommand(forged);
    // Waiting for the refusal on all three machines, the sender's included, proves the message
    // arrived; otherwise the unchanged successor below could just mean it was still under way.
    ASSERT_TRUE(Run(
        [&]()
        {
            return m_Machines[0]->game.refusedMigrationSenders.size() == 1 &&
                   m_Machines[1]->game.refusedMigrationSenders.size() == 1 &&
                   player.game.refusedMigrationSenders.size() == 1;
        }));
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(m_Machines[i]->network.GetMigration().newServerPlayerNetworkId, 2) << i;
    }

    // Nor may the host name an address of somebody outside the game.
    GameServerMigration stranger;
    stranger.oldServerPlayerNetworkId = 1;
    // The game holds ids 1 to 3, so 7 belongs to nobody. The update is applied directly with the
    // host's id 1 as sender, which leaves the unknown successor as the reason for the refusal.
    stranger.newServerPlayerNetworkId = 7;
    stranger.newServerAddress = Loopback(9);
    EXPECT_FALSE(player.network.ApplyMigrationUpdate(stranger, 1));
}

TEST_F(HostMigrationTest, APlayerWhoLeftByChoiceOrWithMigrationOffHandsTheOthersToTheComputer)
{
    StartGameOfThree();
    Machine& player = *m_Machines[2];
    // Has to be set before the connection drops, because it decides whether the loss starts a
    // migration or ends the network game for this player.
    player.network.GetMigration().isDisconnectExpected = true;
    m_Machines[0]->network.GetGameServer().ShutDown();
    ASSERT_TRUE(Run([&]() { return !player.game.takenOverSlots.empty(); }));
    EXPECT_FALSE(player.network.IsMigrating());
    // Slots 0 and 1 go to the computer, while slot 2 is the player's own and stays out of the
    // list.
    EXPECT_EQ(player.game.takenOverSlots, (std::vector<int>{0, 1}));
    EXPECT_EQ(player.game.slots[0].networkId, GameProtocol::INVALID_PLAYER_ID);
    EXPECT_EQ(player.game.slots[1].networkId, GameProtocol::INVALID_PLAYER_ID);
}

TEST_F(HostMigrationTest, ARefusedRejoinEndsTheMigrationForThatPlayerAndAFailedConnectIsRetried)
{
    Testing::FakeClock clock;
    StartGameOfThree();
    Machine& nextHost = *m_Machines[1];
    Machine& player = *m_Machines[2];
    // Has no effect on the connect attempt, which fails for want of a server; it matters once the
    // server is back and the player asks to rejoin.
    nextHost.network.SetBlockNewClients(true);

    m_Machines[0]->network.GetGameServer().ShutDown();
    ASSERT_TRUE(Run([&]() { return nextHost.network.IsMigrating() && player.network.IsMigrating(); }));
    // The player tries before the new host listens: the connect fails and is tried again later.
    nextHost.network.GetGameServer().ShutDown();
    clock.Advance(0.6);
    // Ticks the player alone, so the next host does not start its own reconnect here.
    player.network.SimulationTick();
    ASSERT_TRUE(
        Run([&]() { return player.network.GetGameClient().GetConnectStatus() == ClientConnectStatus::Disconnected; }));
    EXPECT_TRUE(player.network.IsMigrating());
    // A failed connect keeps the migration going and arms the timer again, unlike a refusal, which
    // ends it.
    EXPECT_TRUE(player.network.GetMigration().isReconnectTimerActive);

    // Uses the same port as before, since the player still holds the address it was told while the
    // old host was running.
    ASSERT_TRUE(nextHost.network.GetGameServer().SetUp(nextHost.network.GetHostPort(), L"MigratedGame", L""));
    // The retry is given a longer wait than the 0.6 of the first attempt.
    clock.Advance(5.1);
    player.network.SimulationTick();
    // Only slot 1 is left to hand over afterwards: slot 0 lost its player when the migration
    // began, and slot 2 is the player's own.
    ASSERT_TRUE(Run([&]() { return !player.network.IsMigrating(); }));
    // Refused: the others are handed to the computer and the player is on its own.
    EXPECT_EQ(player.game.takenOverSlots, (std::vector<int>{1}));
    ASSERT_TRUE(
        Run([&]() { return player.network.GetGameClient().GetConnectStatus() == ClientConnectStatus::Disconnected; }));
}

} // namespace Yarv

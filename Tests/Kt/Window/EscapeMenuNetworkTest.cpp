/*
 * Plays out a host dropping a player from a running three-machine game over loopback connections,
 * and watches the outcome on the machines that stay. The fixture owns the machines, and its pump
 * updates them all in turn until a condition holds, since progress on one can depend on a reply
 * from another. Starting a game joins the players one by one, then copies the host's seat table
 * into the fake games and marks them as started. The tests then hand the menu's action function a
 * network system, a host flag, a network id and an action.
 */
#include "Engine/Network/GameProtocol.h"
#include "Kt/Core/GameSetup.h"
#include "Kt/Core/NetworkGameServices.h"
#include "Kt/Core/NetworkSystem.h"
#include "Kt/Window/Screens/EscapeMenuNetworkStatusContentWindow.h"
#include "Tests/Engine/Network/NetTestFixture.h"
#include "Tests/Kt/Core/FakeNetworkGame.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace Yarv
{
namespace
{

using PlayerAction = EscapeMenuNetworkStatusContentWindow::PlayerAction;

// One machine of a LAN game on loopback: its game, network system and game setup.
struct LanMachine
{
    // Members are built in declaration order (game, network, setup), so the game and network
    // passed on here are already constructed when the next member receives them.
    explicit LanMachine(int hostPort) : network(&game), setup(network, game)
    {
        game.pNetwork = &network;
        network.SetHostPort(hostPort);
    }
    // This body runs before the members are destroyed, so the network shuts down while the game it
    // was given still exists.
    ~LanMachine() { network.ShutDown(); }

    Testing::FakeGame game;
    NetworkSystem network;
    GameSetup setup;
};

class EscapeMenuDropTest : public Testing::NetTest
{
protected:
    void TearDown() override
    {
        // The machines go first, so that their networks are shut down before the base fixture is
        // torn down.
        m_Machines.clear();
        NetTest::TearDown();
    }

    LanMachine& AddMachine()
    {
        m_Machines.push_back(std::make_unique<LanMachine>(GetFreePort()));
        return *m_Machines.back();
    }

    bool Run(const std::function<bool()>& condition)
    {
        return PumpUntil(
            [&]()
            {
                for (std::unique_ptr<LanMachine>& pMachine : m_Machines)
                {
                    pMachine->network.Update();
                }
                return condition();
            },
            3000);
    }

    // A host and two players in a running game, seated 0, 1 and 2 with network ids 1, 2 and 3.
    void StartGameOfThree()
    {
        LanMachine& host = AddMachine();
        ASSERT_TRUE(host.setup.HostGame(L"Loopback", L"", NetworkGameContext::HostNewGame, false));
        ASSERT_TRUE(Run(
            [&]() { return host.network.GetGameClient().GetJoinGameStatus() == GameClientJoinGameStatus::Joined; }));
        for (int i = 0; i < 2; ++i)
        {
            LanMachine& player = AddMachine();
            player.setup.JoinGameAt(Testing::Loopback(host.network.GetHostPort()));
            // The join request waits until the connection stands, and the next player is added
            // once this one has joined. Ids therefore follow the order of joining, which the check
            // of id i + 1 in seat i relies on.
            ASSERT_TRUE(Run([&]() { return player.network.GetGameClient().IsConnected(); }));
            player.setup.JoinGame(L"", L"", false);
            ASSERT_TRUE(Run(
                [&]()
                { return player.network.GetGameClient().GetJoinGameStatus() == GameClientJoinGameStatus::Joined; }));
        }
        for (int i = 0; i < 3; ++i)
        {
            Testing::FakeGame& game = m_Machines[i]->game;
            std::copy(std::begin(host.game.slots), std::end(host.game.slots), std::begin(game.slots));
            game.localSlot = i;
            game.isSimulationStarted = true;
            ASSERT_EQ(game.slots[i].networkId, i + 1);
        }
    }

    // Held by pointer so that a growing vector never moves a machine: its network was given the
    // address of its game, and the callers keep the references AddMachine returns.
    std::vector<std::unique_ptr<LanMachine>> m_Machines;
};

TEST_F(EscapeMenuDropTest, TheHostsDropHandsTheSeatToTheComputerOnEveryMachineThatStays)
{
    StartGameOfThree();
    LanMachine& host = *m_Machines[0];
    LanMachine& other = *m_Machines[1];
    // A player's own menu cannot drop anybody: only the host holds the connections.
    EXPECT_FALSE(
        EscapeMenuNetworkStatusContentWindow::PerformAction(other.network, false, 3, PlayerAction::DropLaggingPlayer));
    EXPECT_FALSE(EscapeMenuNetworkStatusContentWindow::PerformAction(
        host.network, true, GameProtocol::INVALID_PLAYER_ID, PlayerAction::DropLaggingPlayer));
    // Network id 3 sits in seat 2, so the checks below look for slot 2 in both the sent and the
    // executed lists.
    ASSERT_TRUE(
        EscapeMenuNetworkStatusContentWindow::PerformAction(host.network, true, 3, PlayerAction::DropLaggingPlayer));
    ASSERT_TRUE(Run([&]() { return !other.game.executedDisconnectSlots.empty(); }));
    EXPECT_EQ(host.game.sentDisconnectSlots, std::vector<int>{2});
    EXPECT_EQ(host.game.slots[2].networkId, GameProtocol::INVALID_PLAYER_ID);
    EXPECT_EQ(other.game.executedDisconnectSlots, std::vector<int>{2});
    // The game goes on between those who stay.
    EXPECT_TRUE(other.network.GetGameClient().IsConnected());
    EXPECT_EQ(host.network.GetGameServer().GetPlayerCount(), 2);
}

TEST_F(EscapeMenuDropTest, MigrationActionsNeedAMigrationUnderWay)
{
    StartGameOfThree();
    LanMachine& other = *m_Machines[1];
    EXPECT_FALSE(EscapeMenuNetworkStatusContentWindow::PerformAction(other.network, false, 3,
                                                                     PlayerAction::DropMigratingPlayer));
    EXPECT_FALSE(
        EscapeMenuNetworkStatusContentWindow::PerformAction(other.network, false, 2, PlayerAction::CancelMigration));
    // The refused cancel must also leave no mark on the migration state.
    EXPECT_FALSE(other.network.GetMigration().isCancelled);
    EXPECT_FALSE(EscapeMenuNetworkStatusContentWindow::PerformAction(other.network, false, 2, PlayerAction::None));
}

} // namespace
} // namespace Yarv

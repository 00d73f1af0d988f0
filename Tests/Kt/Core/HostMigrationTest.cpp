#include "Engine/Network/Socket.h"
#include "Kt/Core/GameSetup.h"
#include "Kt/Core/NetworkGameServices.h"
#include "Kt/Core/NetworkSystem.h"
#include "Tests/Engine/Network/NetTestFixture.h"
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

// The stand-in of one machine's game: ten player setup slots, and a command system that carries
// commands as game data. A player's command goes to the host ('C'); the host stamps it with the
// sender of the connection it came on and sends it to every machine ('B'), where it executes.
class FakeGame : public NetworkGameServices
{
public:
    enum Command : uint8_t
    {
        COMMAND_MIGRATION = 1,
        COMMAND_PLAYER_DISCONNECTED = 2,
        COMMAND_CHAT = 3,
    };

    struct Slot
    {
        int status = SLOT_AVAILABLE;
        int networkId = GameProtocol::INVALID_PLAYER_ID;
    };

    void ReceiveGameData(const void* data, int size, int senderPlayerNetworkId) override
    {
        const uint8_t* const bytes = static_cast<const uint8_t*>(data);
        if (size < 2)
        {
            return;
        }
        if (bytes[0] == 'C' && pNetwork->GetGameServer().IsSetup())
        {
            Broadcast(senderPlayerNetworkId, bytes + 1, size - 1);
        }
        else if (bytes[0] == 'B' && size >= 6)
        {
            int32_t stampedSender = 0;
            memcpy(&stampedSender, bytes + 1, 4);
            Execute(stampedSender, bytes + 5, size - 5);
        }
    }
    void SendUpdateGameServerMigrationCommand(const GameServerMigration& migration) override
    {
        int32_t fields[4] = {migration.oldServerPlayerNetworkId, migration.newServerPlayerNetworkId,
                             migration.newServerAddress.port,
                             static_cast<int32_t>(migration.newServerAddress.ipAddress)};
        uint8_t command[1 + sizeof(fields)] = {COMMAND_MIGRATION};
        memcpy(command + 1, fields, sizeof(fields));
        SendCommand(command, sizeof(command));
    }
    void SendInGamePlayerDisconnectedCommand(int slot) override
    {
        sentDisconnectSlots.push_back(slot);
        const uint8_t command[2] = {COMMAND_PLAYER_DISCONNECTED, static_cast<uint8_t>(slot)};
        SendCommand(command, sizeof(command));
    }

    bool IsSimulationStarted() const override { return isSimulationStarted; }
    bool IsFrontEndActive() const override { return !isSimulationStarted; }
    int GetLocalSlot() const override { return localSlot; }
    int GetSlotStatus(int slot) const override { return slots[slot].status; }
    int GetSlotNetworkId(int slot) const override { return slots[slot].networkId; }
    void SetSlotNetworkId(int slot, int playerNetworkId) override { slots[slot].networkId = playerNetworkId; }
    const wchar_t* GetSlotName(int) const override { return L"Player"; }
    bool AssignSlotToJoiningPlayer(const wchar_t*, bool) override { return true; }
    void FillJoinedPlayerSlot(int playerNetworkId, const wchar_t*, bool, int, int, int) override
    {
        for (Slot& slot : slots)
        {
            if (slot.status == SLOT_AVAILABLE)
            {
                slot.status = SLOT_HUMAN;
                slot.networkId = playerNetworkId;
                return;
            }
        }
    }
    void FreeSlotOfPlayer(int) override {}
    void ResetPlayerSetup() override {}
    void TakeOverPlayer(int slot) override { takenOverSlots.push_back(slot); }
    void PostNotice(const wchar_t*) override {}
    void ShowNetworkStatusPage() override { ++statusPageCount; }
    void ShowMessage(const wchar_t*, const wchar_t* textId) override { messages.emplace_back(textId); }
    void ShowFrontEndScreen(int screen) override { screens.push_back(screen); }
    void ShowChatMessage(const wchar_t*, const wchar_t*) override {}
    void ShowGameInfo() override {}
    void FormatString(wchar_t* buffer, int bufferSize, const wchar_t* stringId, const wchar_t*) override
    {
        wcsncpy(buffer, stringId, static_cast<size_t>(bufferSize - 1));
        buffer[bufferSize - 1] = 0;
    }

    void SendCommand(const uint8_t* command, int size)
    {
        if (pNetwork->GetGameServer().IsSetup())
        {
            Broadcast(pNetwork->GetGameClient().GetPlayerNetworkId(), command, size);
            return;
        }
        std::vector<uint8_t> bytes(1, 'C');
        bytes.insert(bytes.end(), command, command + size);
        pNetwork->GetGameClient().SendGameData(bytes.data(), static_cast<int>(bytes.size()));
    }

    NetworkSystem* pNetwork = nullptr;
    Slot slots[SLOT_COUNT];
    int localSlot = -1;
    bool isSimulationStarted = false;
    int statusPageCount = 0;
    std::vector<int> sentDisconnectSlots;
    std::vector<int> executedDisconnectSlots;
    std::vector<int> takenOverSlots;
    std::vector<int> screens;
    std::vector<std::wstring> messages;
    std::vector<int> refusedMigrationSenders;
    std::vector<int> chatSenders;

private:
    void Broadcast(int sender, const uint8_t* command, int size)
    {
        std::vector<uint8_t> bytes(5, 'B');
        const int32_t stamp = sender;
        memcpy(bytes.data() + 1, &stamp, 4);
        bytes.insert(bytes.end(), command, command + size);
        pNetwork->GetGameServer().BroadcastGameData(bytes.data(), static_cast<int>(bytes.size()));
    }

    void Execute(int sender, const uint8_t* command, int size)
    {
        if (command[0] == COMMAND_MIGRATION && size == 17)
        {
            int32_t fields[4];
            memcpy(fields, command + 1, sizeof(fields));
            GameServerMigration update;
            update.oldServerPlayerNetworkId = fields[0];
            update.newServerPlayerNetworkId = fields[1];
            update.newServerAddress = IpAddressAndPort(static_cast<uint32_t>(fields[3]), fields[2]);
            if (!pNetwork->ApplyMigrationUpdate(update, sender))
            {
                refusedMigrationSenders.push_back(sender);
            }
        }
        else if (command[0] == COMMAND_PLAYER_DISCONNECTED && size == 2)
        {
            executedDisconnectSlots.push_back(command[1]);
        }
        else if (command[0] == COMMAND_CHAT)
        {
            chatSenders.push_back(sender);
        }
    }
};

// One machine: its game, network system and game setup.
struct Machine
{
    explicit Machine(int hostPort) : network(&game), setup(network, game)
    {
        game.pNetwork = &network;
        network.SetHostPort(hostPort);
    }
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
        m_Machines.clear();
        NetTest::TearDown();
    }

    Machine& AddMachine()
    {
        m_Machines.push_back(std::make_unique<Machine>(GetFreePort()));
        return *m_Machines.back();
    }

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
                return m_Machines[2]->network.GetMigration().newServerPlayerNetworkId == 2 &&
                       m_Machines[1]->network.GetMigration().newServerPlayerNetworkId == 2;
            }));
        for (int i = 0; i < 3; ++i)
        {
            FakeGame& game = m_Machines[i]->game;
            std::copy(std::begin(host.game.slots), std::end(host.game.slots), std::begin(game.slots));
            game.localSlot = i;
            game.isSimulationStarted = true;
            EXPECT_EQ(game.slots[i].networkId, i + 1);
        }
    }

    std::vector<std::unique_ptr<Machine>> m_Machines;
};

} // namespace HostMigrationTestSupport

using HostMigrationTestSupport::FakeGame;
using HostMigrationTestSupport::HostMigrationTest;
using HostMigrationTestSupport::Machine;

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
    ASSERT_TRUE(Run([&]() { return nextHost.network.IsMigrating() && player.network.IsMigrating(); }));
    EXPECT_TRUE(nextHost.network.IsNewServer());
    EXPECT_TRUE(nextHost.network.GetGameServer().IsSetup());
    EXPECT_TRUE(player.network.IsWaitingForNewServer());
    EXPECT_EQ(player.game.slots[0].networkId, GameProtocol::INVALID_PLAYER_ID);
    EXPECT_EQ(player.game.statusPageCount, 1);

    // After the reconnect delay both connect to the new host and rejoin as who they were.
    clock.Advance(0.6);
    Tick();
    ASSERT_TRUE(Run(
        [&]()
        {
            return nextHost.network.GetGameServer().GetPlayerCount() == 2 &&
                   player.network.GetGameClient().GetJoinGameStatus() == GameClientJoinGameStatus::Joined &&
                   nextHost.network.GetGameClient().GetJoinGameStatus() == GameClientJoinGameStatus::Joined;
        }));
    EXPECT_EQ(nextHost.network.GetGameClient().GetPlayerNetworkId(), 2);
    EXPECT_EQ(player.network.GetGameClient().GetPlayerNetworkId(), 3);
    EXPECT_FALSE(player.network.IsMigrating());

    // The new host completes once everybody is back and frees the old host's slot.
    Tick();
    EXPECT_FALSE(nextHost.network.IsMigrating());
    EXPECT_TRUE(nextHost.network.GetMigration().hasStarted);
    EXPECT_EQ(nextHost.game.sentDisconnectSlots, std::vector<int>{0});
    ASSERT_TRUE(Run([&]() { return player.game.executedDisconnectSlots.size() == 1; }));

    // The session goes on: the new host names the next one, and commands flow.
    EXPECT_EQ(player.network.GetMigration().oldServerPlayerNetworkId, 2);
    EXPECT_EQ(player.network.GetMigration().newServerPlayerNetworkId, 3);
    const uint8_t chat[2] = {FakeGame::COMMAND_CHAT, 0};
    player.game.SendCommand(chat, sizeof(chat));
    ASSERT_TRUE(Run([&]() { return nextHost.game.chatSenders.size() == 1 && player.game.chatSenders.size() == 1; }));
    EXPECT_EQ(player.game.chatSenders, std::vector<int>{3});
}

TEST_F(HostMigrationTest, AMigrationMessageFromAPlayerIsDroppedEverywhere)
{
    StartGameOfThree();
    Machine& player = *m_Machines[2];
    // A player claims to be the host and names itself the next one.
    GameServerMigration forged;
    forged.oldServerPlayerNetworkId = 3;
    forged.newServerPlayerNetworkId = 3;
    forged.newServerAddress = Loopback(9);
    player.game.SendUpdateGameServerMigrationCommand(forged);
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
    stranger.newServerPlayerNetworkId = 7;
    stranger.newServerAddress = Loopback(9);
    EXPECT_FALSE(player.network.ApplyMigrationUpdate(stranger, 1));
}

TEST_F(HostMigrationTest, APlayerWhoLeftByChoiceOrWithMigrationOffHandsTheOthersToTheComputer)
{
    StartGameOfThree();
    Machine& player = *m_Machines[2];
    player.network.GetMigration().isDisconnectExpected = true;
    m_Machines[0]->network.GetGameServer().ShutDown();
    ASSERT_TRUE(Run([&]() { return !player.game.takenOverSlots.empty(); }));
    EXPECT_FALSE(player.network.IsMigrating());
    EXPECT_EQ(player.game.takenOverSlots, (std::vector<int>{0, 1}));
    EXPECT_EQ(player.game.slots[0].networkId, GameProtocol::INVALID_PLAYER_ID);
    EXPECT_EQ(player.game.slots[1].networkId, GameProtocol::INVALID_PLAYER_ID);
}

} // namespace Yarv

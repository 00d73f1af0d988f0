/*
 * Plays a lobby of three complete games in one process and checks which changes of seats and
 * settings the host accepts and spreads. The fixture hosts with the first game, joins the other
 * two in turn and waits until both hold the same seats as the host. The tests then send commands
 * from one game and pump all networks until the result shows up in the others. Where a request
 * should be dropped, a second request that must succeed follows it, so that the test has something
 * to wait for.
 */
#include "Engine/Archive/BitStreamArchive.h"
#include "Engine/Network/GameClient.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Command/Types/ChangePlayerSetupSlotCommand.h"
#include "Kt/Command/Types/LobbyChatMessageCommand.h"
#include "Kt/Command/Types/RequestChangePlayerSetupSlotCommand.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameSetup.h"
#include "Kt/Core/NetworkSystem.h"
#include "Kt/Galaxy/GalaxySetup.h"
#include "Kt/Player/PlayerSetup.h"
#include "Tests/Engine/Network/NetTestFixture.h"

#include <functional>
#include <memory>

namespace Yarv
{

// A host and two clients in the lobby on 127.0.0.1: the host tells the clients its settings and
// every seat when somebody joins or leaves, and passes on what a player changes of its own seat.
class LobbyCommandTest : public Testing::NetTest
{
protected:
    // Index 0 is the host and 1 and 2 are the clients throughout. All three games exist before the
    // first pump, and each step waits for the previous one, so the clients are seated one after
    // the other.
    void SetUp() override
    {
        NetTest::SetUp();
        for (int i = 0; i < 3; ++i)
        {
            m_Games[i] = std::make_unique<Game>();
            m_Games[i]->GetNetworkSystem().SetHostPort(GetFreePort());
        }
        Game& host = *m_Games[0];
        // The lobby type and the options are set before hosting, so they are in place when the
        // first client joins and is told about them.
        host.GetPlayerSetup().type = PlayerSetupType::MultiPlayerLANHostSkirmish;
        host.GetGameSetup().GetGalaxySetup().gameOptions.buildSpeed = GamePace::Fast;
        host.GetGameSetup().GetGalaxySetup().gameOptions.numberOfVictors = 3;
        ASSERT_TRUE(host.GetGameSetup().HostGame(L"Lobby", L"", NetworkGameContext::HostNewGame, false));
        // The host is also a client of its own server and must be in before the others connect.
        ASSERT_TRUE(Run([&]() { return IsJoined(host); }));
        for (int i = 1; i < 3; ++i)
        {
            Game& client = *m_Games[i];
            client.GetGameSetup().JoinGameAt(Testing::Loopback(host.GetNetworkSystem().GetHostPort()));
            ASSERT_TRUE(Run([&]() { return client.GetNetworkSystem().GetGameClient().IsConnected(); }));
            client.GetGameSetup().JoinGame(L"", L"", false);
            // Being joined is not enough: the local slot stays -1 until the client has learned
            // which seat is its own, and the tests use that slot as an index.
            ASSERT_TRUE(Run([&]() { return IsJoined(client) && client.GetLocalSlot() != -1; }));
        }
        // The seats the second join brought reach the first client too.
        ASSERT_TRUE(Run([&]() { return HasHostSeats(*m_Games[1]) && HasHostSeats(*m_Games[2]); }));
    }

    void TearDown() override
    {
        // Clients go first and the host last, so no client is left running after the server it is
        // connected to. Each network is shut down before its game is destroyed.
        for (int i = 2; i >= 0; --i)
        {
            m_Games[i]->GetNetworkSystem().ShutDown();
            m_Games[i].reset();
        }
        NetTest::TearDown();
    }

    static bool IsJoined(Game& game)
    {
        return game.GetNetworkSystem().GetGameClient().GetJoinGameStatus() == GameClientJoinGameStatus::Joined;
    }

    // Updates only the network systems, not the whole games, and tests the condition after each
    // pass. Returns false when it is not met within the default number of passes.
    bool Run(const std::function<bool()>& condition)
    {
        return PumpUntil(
            [&]()
            {
                for (const std::unique_ptr<Game>& game : m_Games)
                {
                    // Entries become null when the fixture is torn down.
                    if (game != nullptr)
                    {
                        game->GetNetworkSystem().Update();
                    }
                }
                return condition();
            });
    }

    // Every seat of the game's lobby as the host holds it.
    bool HasHostSeats(Game& game)
    {
        // Compares status, network id, team and name, slot by slot; other fields of a seat may
        // differ without being noticed here.
        const PlayerSetup& host = m_Games[0]->GetPlayerSetup();
        const PlayerSetup& lobby = game.GetPlayerSetup();
        for (int slot = 0; slot < PlayerSetup::SLOT_COUNT; ++slot)
        {
            if (lobby.GetSlot(slot).status != host.GetSlot(slot).status ||
                lobby.GetSlot(slot).networkPlayerID != host.GetSlot(slot).networkPlayerID ||
                lobby.GetSlot(slot).teamIndex != host.GetSlot(slot).teamIndex ||
                !(lobby.GetSlot(slot).name == host.GetSlot(slot).name.GetText()))
            {
                return false;
            }
        }
        return true;
    }

    std::unique_ptr<Game> m_Games[3];
};

TEST_F(LobbyCommandTest, ClientsTakeTheHostsSettingsAndSeats)
{
    for (int i = 1; i < 3; ++i)
    {
        Game& client = *m_Games[i];
        EXPECT_TRUE(HasHostSeats(client)) << "client " << i;
        // The type is not copied as it stands: the host's says LAN host, and a client turns it
        // into the matching client type.
        EXPECT_EQ(client.GetPlayerSetup().type, PlayerSetupType::MultiPlayerLANClientSkirmish);
        EXPECT_TRUE(client.GetGameSetup().GetGalaxySetup().gameOptions ==
                    m_Games[0]->GetGameSetup().GetGalaxySetup().gameOptions);
    }
    // Equal seats alone would not show that the two clients were given different ones.
    EXPECT_NE(m_Games[1]->GetLocalSlot(), m_Games[2]->GetLocalSlot());

    // A lobby chat line goes through the host to every lobby, its sender's included.
    LobbyChatMessageCommand chat;
    chat.message = L"Ready when you are";
    // The sender is given as a lobby slot, not as a network id.
    chat.sender = m_Games[2]->GetLocalSlot();
    m_Games[2]->GetCommandSystem().SendCommand(chat);
    // The sender's own count is part of the condition, as its line also comes back by way of the
    // host.
    ASSERT_TRUE(Run(
        [&]()
        {
            return m_Games[0]->GetShownChatMessageCount() == 1 && m_Games[1]->GetShownChatMessageCount() == 1 &&
                   m_Games[2]->GetShownChatMessageCount() == 1;
        }));
}

// A player changes its own seat through the host; the seat stays with its connection, and a
// request for somebody else's seat is dropped.
TEST_F(LobbyCommandTest, APlayerChangesItsOwnSeatOnly)
{
    // Slots and the id are read before anything is sent, so the later comparisons are against the
    // state the lobby started in.
    Game& client = *m_Games[1];
    const int ownSlot = client.GetLocalSlot();
    const int otherSlot = m_Games[2]->GetLocalSlot();
    const int ownId = client.GetSlotNetworkId(ownSlot);

    RequestChangePlayerSetupSlotCommand other;
    other.playerIndex = otherSlot;
    // Starts from the seat as it is and changes only the team, so the seat's owner is the one
    // reason to turn the request down.
    other.slot = client.GetPlayerSetup().GetSlot(otherSlot);
    other.slot.teamIndex = 6;
    // Goes out ahead of the permitted request, so the wait for that one also gives this one time
    // to show up if it were accepted.
    client.GetCommandSystem().SendCommand(other);

    RequestChangePlayerSetupSlotCommand own;
    own.playerIndex = ownSlot;
    own.slot = client.GetPlayerSetup().GetSlot(ownSlot);
    own.slot.teamIndex = 5;
    // Claims the other client's network id for this seat; the seat must still carry its own id
    // afterwards.
    own.slot.networkPlayerID = m_Games[2]->GetSlotNetworkId(otherSlot);
    // Nor does a request rename the seat or hand it to a computer.
    const std::wstring ownName = client.GetPlayerSetup().GetSlot(ownSlot).name.GetText();
    // Borrows the host's name, which makes a wrongly accepted rename visible against the name
    // saved above.
    own.slot.name = m_Games[0]->GetPlayerSetup().GetSlot(m_Games[0]->GetLocalSlot()).name;
    own.slot.status = PlayerSetupSlotStatus::AI;
    client.GetCommandSystem().SendCommand(own);

    // Team 5 on all three games is the signal that the permitted request went to the host and came
    // back out to the clients.
    ASSERT_TRUE(Run(
        [&]()
        {
            for (const std::unique_ptr<Game>& game : m_Games)
            {
                if (game->GetPlayerSetup().GetSlot(ownSlot).teamIndex != 5)
                {
                    return false;
                }
            }
            return true;
        }));
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(m_Games[i]->GetPlayerSetup().GetSlot(ownSlot).teamIndex, 5);
        // Of the four fields changed in the request, only the team gets through; id, name and
        // status are as before.
        EXPECT_EQ(m_Games[i]->GetSlotNetworkId(ownSlot), ownId);
        EXPECT_EQ(std::wstring(m_Games[i]->GetPlayerSetup().GetSlot(ownSlot).name.GetText()), ownName);
        EXPECT_EQ(m_Games[i]->GetPlayerSetup().GetSlot(ownSlot).status, PlayerSetupSlotStatus::Human);
        EXPECT_NE(m_Games[i]->GetPlayerSetup().GetSlot(otherSlot).teamIndex, 6);
    }
}

// The host sets the open and the computers' seats, but a seat a guest holds is the guest's alone.
TEST_F(LobbyCommandTest, TheHostChangesTheOpenSeatsButNotAGuests)
{
    Game& host = *m_Games[0];
    const int guestSlot = m_Games[1]->GetLocalSlot();
    // Takes the first slot that no player holds and that is not closed. The loop ends as soon as
    // one is found, and -1 means there was none.
    int openSlot = -1;
    for (int slot = 0; slot < PlayerSetup::SLOT_COUNT && openSlot == -1; ++slot)
    {
        if (host.GetPlayerSetup().GetSlot(slot).networkPlayerID == 0 &&
            host.GetPlayerSetup().GetSlot(slot).status != PlayerSetupSlotStatus::Closed)
        {
            openSlot = slot;
        }
    }
    ASSERT_NE(openSlot, -1);
    // Remembered from the host before the request, to compare all three games with it at the end.
    const int guestTeam = host.GetPlayerSetup().GetSlot(guestSlot).teamIndex;

    RequestChangePlayerSetupSlotCommand guests;
    guests.playerIndex = guestSlot;
    guests.slot = host.GetPlayerSetup().GetSlot(guestSlot);
    // Picks a team that is sure to differ from the present one: a guest on team 7 is asked to move
    // to 8, one on team 2 to 7. Otherwise an accepted request could go unnoticed.
    guests.slot.teamIndex = guestTeam == 7 ? 8 : 7;
    host.GetCommandSystem().SendCommand(guests);

    // The permitted change follows the one to be dropped, and its arrival everywhere ends the
    // wait.
    RequestChangePlayerSetupSlotCommand computer;
    computer.playerIndex = openSlot;
    computer.slot = host.GetPlayerSetup().GetSlot(openSlot);
    computer.slot.status = PlayerSetupSlotStatus::AI;
    host.GetCommandSystem().SendCommand(computer);

    ASSERT_TRUE(Run(
        [&]()
        {
            for (const std::unique_ptr<Game>& game : m_Games)
            {
                if (game->GetPlayerSetup().GetSlot(openSlot).status != PlayerSetupSlotStatus::AI)
                {
                    return false;
                }
            }
            return true;
        }));
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        // The guest's team is checked on the clients too, not just on the host that had to drop
        // the request.
        EXPECT_EQ(m_Games[i]->GetPlayerSetup().GetSlot(guestSlot).teamIndex, guestTeam);
    }
}

// A client that leaves frees its seat on the host, and the other client hears of it.
TEST_F(LobbyCommandTest, ASeatFreedByALeavingClientReachesTheOthers)
{
    // Read before leaving, while the client still knows its seat.
    const int leavingSlot = m_Games[2]->GetLocalSlot();
    m_Games[2]->GetGameSetup().LeaveNetworkGame();
    // Network id 0 marks a seat without a player, and the remaining client learns of it through
    // the host.
    ASSERT_TRUE(Run([&]() { return m_Games[1]->GetSlotNetworkId(leavingSlot) == 0; }));
    EXPECT_NE(m_Games[1]->GetSlotStatus(leavingSlot), NetworkGameServices::SLOT_HUMAN);
    // Beyond the freed seat, the whole lobby must still match the host's.
    EXPECT_TRUE(HasHostSeats(*m_Games[1]));
}

// The host's own copy of a lobby message can arrive after a seat was taken since: it leaves the
// seat with its player, and the next player to join gets another one.
TEST_F(LobbyCommandTest, TheHostKeepsASeatTakenAfterItsOlderLobbyMessage)
{
    Game& host = *m_Games[0];
    const int seat = m_Games[2]->GetLocalSlot();
    const int seatedId = host.GetSlotNetworkId(seat);
    // Describes the seat as it was before the player took it: available and with network id 0.
    // Applied as it stands, it would throw the seated player out.
    ChangePlayerSetupSlotCommand older;
    older.playerIndex = seat;
    older.slot = host.GetPlayerSetup().GetSlot(seat);
    older.slot.status = PlayerSetupSlotStatus::Available;
    older.slot.networkPlayerID = 0;
    older.slot.name = L"";
    // The bytes are built by hand in the order a command is received, header first and body after
    // it, with the id in the header telling which command follows.
    BitStreamArchive stream;
    CommandSystem::CommandHeader header;
    header.commandId = older.GetCommandId();
    header.receiveAction = static_cast<int32_t>(ReceiveAction::ExecuteNow);
    header.Save(stream);
    older.Save(stream);
    // Handed straight to the host under its own client's id, so it counts as the host's own
    // message coming back; no network pass is needed.
    host.ReceiveGameData(stream.GetData(), stream.GetSize(),
                         host.GetNetworkSystem().GetGameClient().GetPlayerNetworkId(), false);
    EXPECT_EQ(host.GetSlotStatus(seat), NetworkGameServices::SLOT_HUMAN);
    EXPECT_EQ(host.GetSlotNetworkId(seat), seatedId);

    // Offset from the seated player's id so that the two cannot be the same.
    const int lateId = seatedId + 10;
    // Seats a player without a real connection, which is enough to see which slot is chosen.
    host.FillJoinedPlayerSlot(lateId, L"Late", false, 0, 0, 0);
    const int lateSeat = host.GetPlayerSetup().FindSlotByNetworkPlayerID(lateId);
    EXPECT_NE(lateSeat, -1);
    // Had the old message freed the seat, the late player could have been given it and two players
    // would share one slot.
    EXPECT_NE(lateSeat, seat);
    EXPECT_EQ(host.GetSlotNetworkId(seat), seatedId);
}

} // namespace Yarv

/*
 * Runs a game server against real clients and raw peers: joining, game data, latency, delayed
 * broadcasts and malformed packets. Ordinary players go through ConnectAndJoin, while a RawPeer
 * sends hand-made packets that a game client would not. Each test drives the session with Run and
 * then compares what the recorders on both sides hold. Tests about time put a FakeClock in place
 * and advance it by hand, so the order of Advance, Update and Run matters.
 */
#include "Engine/Network/GameProtocol.h"
#include "Tests/Engine/Network/GameSessionFixture.h"
#include "Tests/Support/FakeClock.h"

#include <algorithm>
#include <cstring>

namespace Yarv
{

using namespace GameProtocol;
using Testing::GameSessionTest;
using Testing::RawPeer;
using Testing::TestPlayer;

namespace
{

// Builds a join that is well formed unless the caller spoils it, for instance with PROTOCOL_VALUE
// + 1, so a test can break one thing at a time.
JoinGamePacket MakeJoin(const wchar_t* name, const wchar_t* password, int protocol = PROTOCOL_VALUE)
{
    JoinGamePacket join = MakePacket<JoinGamePacket>(ClientMessage::JoinGame);
    join.protocol = protocol;
    join.hostPort = 7001;
    SetPacketText(join.name, PACKET_TEXT_UNITS, name);
    SetPacketText(join.password, PACKET_TEXT_UNITS, password);
    return join;
}

// Offers each recorded message to GetRecvPacket with the same response object, so the last join
// response overwrites the earlier ones. This relies on messages of other types leaving the object
// as it was.
JoinGameResponsePacket GetLastResponse(const RawPeer& peer)
{
    JoinGameResponsePacket response;
    for (const std::string& message : peer.messages)
    {
        GetRecvPacket(message.data(), static_cast<int>(message.size()), response);
    }
    return response;
}

} // namespace

TEST_F(GameSessionTest, APlayerConnectsLearnsTheGameJoinsAndExchangesGameData)
{
    TestPlayer& player = AddPlayer();
    Connect(player);
    EXPECT_EQ(player.impl.connectedCount, 1);
    EXPECT_STREQ(player.client.GetGameInfo().name.GetText(), L"Loopback Game");
    EXPECT_FALSE(player.client.GetGameInfo().hasPassword);
    EXPECT_EQ(player.client.GetGameInfo().maxPlayers, 10);

    // The player is already connected, so ConnectAndJoin only joins here. The name has 24
    // characters, and the cut takes off the last four, "e ch".
    EXPECT_EQ(ConnectAndJoin(player, L"", L"A name of twenty-five ch"), JoinGameResult::Success);
    EXPECT_EQ(player.client.GetJoinGameStatus(), GameClientJoinGameStatus::Joined);
    EXPECT_EQ(player.client.GetPlayerNetworkId(), 1);
    // Names are cut to their first 20 characters on the way.
    EXPECT_EQ(m_ServerImpl.joinNames, std::vector<std::wstring>{L"A name of twenty-fiv"});
    EXPECT_EQ(m_ServerImpl.joinedIds, std::vector<int>{1});
    // The 7000 is what ConnectAndJoin hands to JoinGame. The player is looked up by 0 here,
    // although its network id is 1.
    EXPECT_EQ(m_Server.GetPlayerHostPort(0), 7000);

    player.client.SendGameData("commands", 8);
    ASSERT_TRUE(Run([&]() { return m_ServerImpl.received.size() == 1; }));
    EXPECT_EQ(m_ServerImpl.received[0].playerNetworkId, 1);
    EXPECT_EQ(m_ServerImpl.received[0].bytes, "commands");

    m_Server.BroadcastGameData("batch", 5);
    // Data of no length must still arrive as an event of its own, which the client records as an
    // empty string after "batch".
    m_Server.BroadcastGameData("", 0);
    ASSERT_TRUE(Run([&]() { return player.impl.received.size() == 2; }));
    EXPECT_EQ(player.impl.received, (std::vector<std::string>{"batch", ""}));

    player.client.Disconnect();
    ASSERT_TRUE(Run([&]() { return m_ServerImpl.disconnectedIds.size() == 1; }));
    EXPECT_EQ(m_ServerImpl.disconnectedIds, std::vector<int>{1});
    EXPECT_EQ(player.impl.disconnects, std::vector<SocketError::Type>{SocketError::None});
}

TEST_F(GameSessionTest, JoinChecksRunInOrderAndLeaveTheConnectionOpen)
{
    // The fixture has already started a server without a password, so that one is shut down first.
    // Later connects still find the new server because GetPort asks for the listen port each time.
    m_Server.ShutDown();
    ASSERT_TRUE(m_Server.SetUp(0, L"Locked", L"secret"));

    TestPlayer& player = AddPlayer();
    Connect(player);
    EXPECT_TRUE(player.client.GetGameInfo().hasPassword);
    EXPECT_EQ(ConnectAndJoin(player, L"wrong"), JoinGameResult::InvalidPassword);
    EXPECT_TRUE(player.client.IsConnected());
    EXPECT_EQ(player.client.GetJoinGameStatus(), GameClientJoinGameStatus::NotJoined);
    EXPECT_EQ(player.client.GetPlayerNetworkId(), INVALID_PLAYER_ID);

    // The password is right this time, so the refusal can only come from the game's own answer in
    // OnJoinRequest.
    m_ServerImpl.isAcceptingJoins = false;
    EXPECT_EQ(ConnectAndJoin(player, L"secret"), JoinGameResult::Rejected);
    m_ServerImpl.isAcceptingJoins = true;
    EXPECT_EQ(ConnectAndJoin(player, L"secret"), JoinGameResult::Success);

    // Through raw packets: the protocol check comes before the password, and a connection that
    // has joined cannot join again.
    RawPeer peer;
    ConnectRaw(peer);
    struct Case
    {
        JoinGamePacket join;
        JoinGameResult::Type result;
    };
    // The cases share one connection and must stay in this order: AlreadyJoined in the last
    // depends on the success before it. "Secret" differs from "secret" only in its first letter's
    // case, so passwords are compared with case.
    const Case cases[] = {
        {MakeJoin(L"Other", L"secret", PROTOCOL_VALUE + 1), JoinGameResult::GameNotFound},
        {MakeJoin(L"Other", L"Secret"), JoinGameResult::InvalidPassword},
        {MakeJoin(L"Other", L"secret"), JoinGameResult::Success},
        {MakeJoin(L"Other", L"secret"), JoinGameResult::AlreadyJoined},
    };
    for (const Case& c : cases)
    {
        const size_t before = peer.messages.size();
        peer.SendPacket(c.join);
        ASSERT_TRUE(Run([&]() { return peer.messages.size() > before; }));
        EXPECT_EQ(GetLastResponse(peer).result, c.result);
    }
    // The last response is the AlreadyJoined refusal, which carries no id. The two players counted
    // are the game client and the raw peer, whose second join added nobody.
    EXPECT_EQ(GetLastResponse(peer).playerNetworkId, INVALID_PLAYER_ID);
    EXPECT_EQ(m_Server.GetPlayerCount(), 2);
    EXPECT_TRUE(peer.IsConnected());
}

TEST_F(GameSessionTest, TheEleventhJoinIsRefusedAndIdsAreNeverReused)
{
    for (int i = 0; i < MAX_PLAYERS; ++i)
    {
        ASSERT_EQ(ConnectAndJoin(AddPlayer()), JoinGameResult::Success) << i;
        EXPECT_EQ(m_Players.back()->client.GetPlayerNetworkId(), i + 1);
    }
    TestPlayer& eleventh = AddPlayer();
    EXPECT_EQ(ConnectAndJoin(eleventh), JoinGameResult::GameIsFull);

    // Index 3 is the player with id 4. The eleventh then joins over the connection it kept and
    // gets MAX_PLAYERS + 1, not the freed 4; the refused attempt used up no id either.
    m_Players[3]->client.Disconnect();
    ASSERT_TRUE(Run([&]() { return m_Server.GetPlayerCount() == MAX_PLAYERS - 1; }));
    EXPECT_EQ(ConnectAndJoin(eleventh), JoinGameResult::Success);
    EXPECT_EQ(eleventh.client.GetPlayerNetworkId(), MAX_PLAYERS + 1);
}

TEST_F(GameSessionTest, FakeLagHoldsBroadcastsBackFromAllButTheFirstPlayerInOrder)
{
    Testing::FakeClock clock;
    TestPlayer& host = AddPlayer();
    TestPlayer& other = AddPlayer();
    ASSERT_EQ(ConnectAndJoin(host), JoinGameResult::Success);
    ASSERT_EQ(ConnectAndJoin(other), JoinGameResult::Success);

    m_Server.SetFakeLagMilliseconds(500);
    m_Server.BroadcastGameData("1", 1);
    m_Server.BroadcastGameData("2", 1);
    m_Server.SetFakeLagMilliseconds(0);
    // The queue drains before packets go directly again.
    m_Server.BroadcastGameData("3", 1);
    // The host's three packets arrive while the clock has not been advanced, so the other player's
    // are still held back. Advancing 0.6 seconds below takes them past the 500 ms lag.
    ASSERT_TRUE(Run([&]() { return host.impl.received.size() == 3; }));
    Pump(20);
    EXPECT_TRUE(other.impl.received.empty());

    clock.Advance(0.6);
    ASSERT_TRUE(Run([&]() { return other.impl.received.size() == 3; }));
    EXPECT_EQ(other.impl.received, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(host.impl.received, (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(GameSessionTest, PingsAreAnsweredAndGiveEachPlayerItsLatency)
{
    Testing::FakeClock clock;
    TestPlayer& player = AddPlayer();
    ASSERT_EQ(ConnectAndJoin(player), JoinGameResult::Success);
    clock.Advance(6.0);
    // This Update must run between the two advances: it sends the ping at the first time, so that
    // the answer handled in Run is measured a quarter second later.
    m_Server.Update();
    // The answer comes back a quarter second of the server's time later.
    clock.Advance(0.25);
    ASSERT_TRUE(Run([&]() { return m_Server.GetPlayerLatency(1) > 0.0f; }));
    EXPECT_NEAR(m_Server.GetPlayerLatency(1), 0.25f, 0.01f);
    // An id that no player holds gives a latency of zero.
    EXPECT_EQ(m_Server.GetPlayerLatency(99), 0.0f);
}

// Forged and malformed input: each case either closes the sender's connection or is dropped, and
// a joined player goes on receiving.
TEST_F(GameSessionTest, MalformedPacketsCloseTheirConnectionAndTheSessionGoesOn)
{
    TestPlayer& player = AddPlayer();
    ASSERT_EQ(ConnectAndJoin(player), JoinGameResult::Success);

    JoinGamePacket unterminated = MakeJoin(L"Forger", L"");
    for (uint16_t& unit : unterminated.name)
    {
        unit = 'x';
    }
    // The header claims 400 bytes while the frame carries only sizeof(lying).
    ValuePacket lying = MakePacket<ValuePacket>(ClientMessage::GameInfoQuery);
    lying.size = 400;
    // Sent unframed, the first four bytes stand where a frame's length belongs and read, low byte
    // first, as 0x7FFFFFFF.
    const uint8_t oversized[] = {0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0};
    const uint8_t shortPacket[] = {3, 0, 0, 0};
    ValuePacket unknown = MakePacket<ValuePacket>(77);
    RejoinGamePacket stolenIdentity = MakePacket<RejoinGamePacket>(ClientMessage::RejoinGame);
    stolenIdentity.playerNetworkId = 1;

    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        // A framed case goes out through the socket's own framing; an unframed one supplies the
        // length bytes itself.
        bool isFramed;
        bool isClosed;
    };
    // The size is passed separately so that a case can leave off the end of a packet, as the join
    // one byte short does.
    auto bytesOf = [](const auto& packet, int size)
    {
        const uint8_t* const p = reinterpret_cast<const uint8_t*>(&packet);
        return std::vector<uint8_t>(p, p + size);
    };
    const Case cases[] = {
        {"a frame beyond the largest message", std::vector<uint8_t>(oversized, oversized + sizeof(oversized)), false,
         true},
        {"a packet shorter than its header", std::vector<uint8_t>(shortPacket, shortPacket + sizeof(shortPacket)), true,
         true},
        {"a header whose size disagrees with the frame", bytesOf(lying, sizeof(lying)), true, true},
        {"a join one byte short", bytesOf(MakeJoin(L"Forger", L""), sizeof(JoinGamePacket) - 1), true, true},
        {"a join whose name has no terminator", bytesOf(unterminated, sizeof(unterminated)), true, true},
        {"an unknown message type before joining", bytesOf(unknown, sizeof(unknown)), true, true},
        {"a rejoin claiming a connected player's id", bytesOf(stolenIdentity, sizeof(stolenIdentity)), true, false},
    };
    for (const Case& c : cases)
    {
        RawPeer peer;
        ConnectRaw(peer);
        // A size field of the short packets must still tell the truth about the frame.
        std::vector<uint8_t> bytes = c.bytes;
        // Only the shortened join has its size field, at offset 4, rewritten. Otherwise it would
        // be closed for a header that disagrees with its frame, which the lying packet already
        // covers, and the length of a join would go untested.
        if (c.isFramed && bytes.size() >= 8 && std::string(c.what).find("one byte short") != std::string::npos)
        {
            const int32_t size = static_cast<int32_t>(bytes.size());
            memcpy(bytes.data() + 4, &size, 4);
        }
        if (c.isFramed)
        {
            peer.SendFrame(bytes.data(), static_cast<int>(bytes.size()));
        }
        else
        {
            peer.SendUnframed(bytes.data(), static_cast<int>(bytes.size()));
        }
        if (c.isClosed)
        {
            EXPECT_TRUE(Run([&]() { return !peer.IsConnected(); })) << c.what;
        }
        else
        {
            // Nothing is expected to happen, so there is no event to wait for; the 30 passes give
            // a wrongful close time to appear.
            Run([&]() { return false; }, 30);
            EXPECT_TRUE(peer.IsConnected()) << c.what;
        }
        peer.Disconnect();
    }
    // The forged rejoin was refused, not taken for the player it named.
    EXPECT_TRUE(m_ServerImpl.rejoinIds.empty());
    // Only the real player ever joined; none of the forged joins got that far.
    EXPECT_EQ(m_ServerImpl.joinedIds, std::vector<int>{1});

    const size_t before = player.impl.received.size();
    m_Server.BroadcastGameData("still here", 10);
    ASSERT_TRUE(Run([&]() { return player.impl.received.size() > before; }));
    EXPECT_EQ(player.impl.received.back(), "still here");
    EXPECT_EQ(m_Server.GetPlayerCount(), 1);
}

TEST_F(GameSessionTest, GameDataOfAConnectionIsAlwaysItsOwnPlayers)
{
    TestPlayer& first = AddPlayer();
    TestPlayer& second = AddPlayer();
    ASSERT_EQ(ConnectAndJoin(first), JoinGameResult::Success);
    ASSERT_EQ(ConnectAndJoin(second), JoinGameResult::Success);
    // A connection that has not joined speaks for nobody: its game data is dropped at the server,
    // and the connection stays.
    RawPeer stranger;
    ConnectRaw(stranger);
    Packet* const pData = CreateDataPacket(ClientMessage::GameData, "x", 1);
    // The length sent is the packet's own size, header included, not the one byte of payload.
    stranger.SendFrame(pData, pData->size);
    DestroyDataPacket(pData);
    // Lets the server handle the stranger's data before the second player sends, so a wrongly
    // accepted "x" would be in the list first. The 50 passes after the wait catch one that comes
    // late.
    Run([&]() { return false; }, 50);
    second.client.SendGameData("y", 1);
    ASSERT_TRUE(Run([&]() { return m_ServerImpl.received.size() == 1; }));
    Run([&]() { return false; }, 50);
    std::vector<std::pair<int, std::string>> senders;
    for (const Testing::RecordingGameServerImpl::Data& data : m_ServerImpl.received)
    {
        senders.emplace_back(data.playerNetworkId, data.bytes);
    }
    // Comparing the whole list catches an extra entry as well as a wrong sender. The second player
    // to join has id 2.
    EXPECT_EQ(senders, (std::vector<std::pair<int, std::string>>{{2, "y"}}));
    EXPECT_TRUE(stranger.IsConnected());
}

} // namespace Yarv

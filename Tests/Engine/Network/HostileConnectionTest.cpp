#include "Engine/Network/GameServer.h"
#include "Engine/Network/Socket.h"
#include "Tests/Engine/Network/GameSessionFixture.h"
#include "Tests/Support/FakeClock.h"

#include <memory>
#include <string>
#include <vector>

// Peers that fight back, on 127.0.0.1: connections that stream, never join or never finish a
// message must not stall the host, nor hold its memory.

namespace Yarv
{

using namespace GameProtocol;
using Testing::GameSessionTest;
using Testing::RawPeer;

namespace
{

JoinGamePacket MakeJoinPacket(const wchar_t* name)
{
    JoinGamePacket join = MakePacket<JoinGamePacket>(ClientMessage::JoinGame);
    join.protocol = PROTOCOL_VALUE;
    join.hostPort = 7001;
    SetPacketText(join.name, PACKET_TEXT_UNITS, name);
    SetPacketText(join.password, PACKET_TEXT_UNITS, L"");
    return join;
}

size_t CountReceivedBytes(const Testing::RecordingGameServerImpl& impl)
{
    size_t bytes = 0;
    for (const Testing::RecordingGameServerImpl::Data& data : impl.received)
    {
        bytes += data.bytes.size();
    }
    return bytes;
}

} // namespace

// A connection that has not joined and sends a message of a type the protocol does not know is
// closed at once, however fast it sends; a joined player's unknown message is dropped and the
// player stays.
TEST_F(GameSessionTest, UnknownMessagesCloseAConnectionThatHasNotJoinedButNotAPlayer)
{
    const ValuePacket unknown = MakePacket<ValuePacket>(77);
    RawPeer stranger;
    ConnectRaw(stranger);
    for (int i = 0; i < 1000; ++i)
    {
        stranger.SendPacket(unknown);
    }
    EXPECT_TRUE(Run([&]() { return !stranger.IsConnected(); }));
    EXPECT_EQ(m_Server.GetAcceptedSocketCount(), 0);

    RawPeer player;
    ConnectRaw(player);
    player.SendPacket(MakeJoinPacket(L"Player"));
    ASSERT_TRUE(Run([&]() { return m_Server.GetPlayerCount() == 1; }));
    player.SendPacket(unknown);
    Packet* const pData = CreateDataPacket(ClientMessage::GameData, "after", 5);
    player.SendFrame(pData, pData->size);
    DestroyDataPacket(pData);
    ASSERT_TRUE(Run([&]() { return m_ServerImpl.received.size() == 1; }));
    EXPECT_TRUE(player.IsConnected());
    EXPECT_EQ(m_ServerImpl.received[0].bytes, "after");
}

// A joined peer that sends without pause is read a frame's worth at a time: once a socket has read
// its budget it asks for no more read events, so the message pump runs dry and the game's frame
// comes; the rest is read in the next frames, in order and whole. A buffer that grew for a large
// message gives its memory back once that message is handed on.
TEST_F(GameSessionTest, APeerSendingWithoutPauseIsReadAFramesWorthAtATime)
{
    RawPeer peer;
    ConnectRaw(peer);
    peer.SendPacket(MakeJoinPacket(L"Streamer"));
    ASSERT_TRUE(Run([&]() { return m_Server.GetPlayerCount() == 1; }));

    constexpr int MESSAGE_COUNT = 200;
    constexpr int PAYLOAD_SIZE = 4096;
    constexpr int LARGE_PAYLOAD_SIZE = 600 * 1024;
    for (int i = 0; i < MESSAGE_COUNT; ++i)
    {
        const std::string payload(PAYLOAD_SIZE, static_cast<char>('a' + i % 26));
        Packet* const pData = CreateDataPacket(ClientMessage::GameData, payload.data(), PAYLOAD_SIZE);
        peer.SendFrame(pData, pData->size);
        DestroyDataPacket(pData);
    }
    const std::string large(LARGE_PAYLOAD_SIZE, 'z');
    Packet* const pLarge = CreateDataPacket(ClientMessage::GameData, large.data(), LARGE_PAYLOAD_SIZE);
    peer.SendFrame(pLarge, pLarge->size);
    DestroyDataPacket(pLarge);

    const size_t mostPerFrame = Socket::MAX_RECEIVE_BYTES_PER_FRAME + Socket::RECEIVE_CHUNK_SIZE + PAYLOAD_SIZE;
    int pausedFrames = 0;
    for (int frame = 0; frame < 3000 && m_ServerImpl.received.size() < MESSAGE_COUNT + 1; ++frame)
    {
        g_Core.GetSocketSystem().BeginFrame();
        const size_t before = CountReceivedBytes(m_ServerImpl);
        Platform::Message message;
        int handled = 0;
        while (handled < 20000 && Platform::PeekMessage(message))
        {
            Platform::DispatchMessage(message);
            ++handled;
        }
        ASSERT_LT(handled, 20000) << "the pump never ran dry in frame " << frame;
        m_Server.Update();
        ASSERT_EQ(m_Server.GetAcceptedSocketCount(), 1);
        if (m_ServerImpl.received.size() <= MESSAGE_COUNT)
        {
            EXPECT_LE(CountReceivedBytes(m_ServerImpl) - before, mostPerFrame) << "frame " << frame;
        }
        pausedFrames += m_Server.GetAcceptedSocket(0)->IsReadPaused() ? 1 : 0;
        Platform::Net::WaitForEvents(1);
    }
    ASSERT_EQ(m_ServerImpl.received.size(), static_cast<size_t>(MESSAGE_COUNT + 1));
    EXPECT_GT(pausedFrames, 0);
    for (int i = 0; i < MESSAGE_COUNT; ++i)
    {
        ASSERT_EQ(m_ServerImpl.received[i].bytes, std::string(PAYLOAD_SIZE, static_cast<char>('a' + i % 26))) << i;
    }
    EXPECT_EQ(m_ServerImpl.received.back().bytes, large);
    EXPECT_LE(m_Server.GetAcceptedSocket(0)->GetBufferCapacity(), 2 * SocketDataBuffer::SPARE_CAPACITY);
    EXPECT_TRUE(peer.IsConnected());
}

// 300 connections that never join, each holding the start of a message: the host keeps no more
// than its bound of them, each held to the small messages joining needs (a longer one closes it at
// once), none of their buffers grows, and once their messages have not ended for the timeout they
// are closed and their memory goes back. A player joins afterwards as before.
TEST_F(GameSessionTest, ConnectionsThatHaveNotJoinedAreBoundedAndTheirPartialMessagesTimeOut)
{
    constexpr int PEER_COUNT = 300;
    const int socketsBefore = g_Core.GetSocketSystem().GetSocketCount();
    const int64_t capacityBefore = g_Core.GetSocketSystem().GetBufferCapacity();
    // In waves the size of the listen backlog, so that no connection waits on the system's retries.
    std::vector<std::unique_ptr<RawPeer>> peers;
    while (static_cast<int>(peers.size()) < PEER_COUNT)
    {
        const size_t waveStart = peers.size();
        for (int i = 0; i < Server::LISTEN_BACKLOG; ++i)
        {
            peers.push_back(std::make_unique<RawPeer>());
            peers.back()->Connect(Testing::Loopback(GetPort()));
        }
        ASSERT_TRUE(Run(
            [&]()
            {
                for (size_t i = waveStart; i < peers.size(); ++i)
                {
                    const RawPeer& peer = *peers[i];
                    // Kept by the host, or closed by it (beyond the bound).
                    if (!(peer.IsConnected() && IsAccepted(peer)) && peer.disconnects.empty())
                    {
                        return false;
                    }
                }
                return true;
            }))
            << "wave from " << waveStart;
    }
    const auto countConnected = [&peers]()
    {
        int count = 0;
        for (const std::unique_ptr<RawPeer>& pPeer : peers)
        {
            count += pPeer->IsConnected() ? 1 : 0;
        }
        return count;
    };
    EXPECT_EQ(countConnected(), GameServer::MAX_UNJOINED_CONNECTIONS);
    EXPECT_EQ(m_Server.GetAcceptedSocketCount(), GameServer::MAX_UNJOINED_CONNECTIONS);

    // Every connection left begins a message it never ends; three announce one beyond what a
    // connection that has not joined may send.
    const uint8_t partial[8] = {200, 1, 0, 0, 1, 2, 3, 4};
    const uint8_t tooLong[8] = {0, 0, 16, 0, 1, 2, 3, 4};
    int tooLongCount = 0;
    for (const std::unique_ptr<RawPeer>& pPeer : peers)
    {
        if (pPeer->IsConnected())
        {
            const bool isTooLong = tooLongCount < 3;
            pPeer->SendUnframed(isTooLong ? tooLong : partial, 8);
            tooLongCount += isTooLong ? 1 : 0;
        }
    }
    const int holding = countConnected() - tooLongCount;
    ASSERT_TRUE(Run([&]() { return m_Server.GetAcceptedSocketCount() == holding; }));
    for (int i = 0; i < m_Server.GetAcceptedSocketCount(); ++i)
    {
        const Socket* const pSocket = m_Server.GetAcceptedSocket(i);
        EXPECT_EQ(pSocket->GetPendingReceiveSize(), 8);
        EXPECT_LE(pSocket->GetBufferCapacity(), 2 * SocketDataBuffer::INITIAL_CAPACITY);
    }

    {
        // These connections are closed for their unfinished messages, not for failing to join.
        m_Server.SetUnjoinedTimeout(2.0 * Server::PARTIAL_MESSAGE_TIMEOUT);
        Testing::FakeClock clock;
        clock.Advance(Server::PARTIAL_MESSAGE_TIMEOUT - 1.0);
        m_Server.Update();
        EXPECT_EQ(m_Server.GetAcceptedSocketCount(), holding);
        clock.Advance(2.0);
        m_Server.Update();
        EXPECT_EQ(m_Server.GetAcceptedSocketCount(), 0);
    }
    ASSERT_TRUE(Run([&]() { return countConnected() == 0; }));
    for (std::unique_ptr<RawPeer>& pPeer : peers)
    {
        pPeer->Disconnect();
    }
    peers.clear();
    Pump(5);
    EXPECT_EQ(g_Core.GetSocketSystem().GetSocketCount(), socketsBefore);
    EXPECT_EQ(g_Core.GetSocketSystem().GetBufferCapacity(), capacityBefore);

    Testing::TestPlayer& player = AddPlayer();
    EXPECT_EQ(ConnectAndJoin(player), JoinGameResult::Success);
}

// A full table of idle connections that never ask to join: a player who comes joins at once, in the
// place of the one that has waited longest; game data an idle connection sends is logged and
// dropped; and once they have had their time to join, every idle connection is closed while the
// player stays.
TEST_F(GameSessionTest, IdleConnectionsMakeRoomForAPlayerAndAreClosedAfterTheirTimeToJoin)
{
    std::vector<std::unique_ptr<RawPeer>> idle;
    for (int i = 0; i < GameServer::MAX_UNJOINED_CONNECTIONS; ++i)
    {
        idle.push_back(std::make_unique<RawPeer>());
        ConnectRaw(*idle.back());
    }
    ASSERT_EQ(m_Server.GetAcceptedSocketCount(), GameServer::MAX_UNJOINED_CONNECTIONS);

    Packet* const pData = CreateDataPacket(ClientMessage::GameData, "forged", 6);
    idle.back()->SendFrame(pData, pData->size);
    DestroyDataPacket(pData);
    Run([&]() { return false; }, 50);
    EXPECT_TRUE(m_ServerImpl.received.empty());
    EXPECT_TRUE(idle.back()->IsConnected());

    Testing::TestPlayer& player = AddPlayer();
    EXPECT_EQ(ConnectAndJoin(player), JoinGameResult::Success);
    EXPECT_EQ(m_Server.GetPlayerCount(), 1);
    ASSERT_TRUE(Run([&]() { return !idle.front()->IsConnected(); })) << "the longest waiting makes room";
    EXPECT_EQ(m_Server.GetAcceptedSocketCount(), GameServer::MAX_UNJOINED_CONNECTIONS);

    {
        Testing::FakeClock clock;
        clock.Advance(GameServer::UNJOINED_TIMEOUT - 5.0);
        m_Server.Update();
        EXPECT_EQ(m_Server.GetAcceptedSocketCount(), GameServer::MAX_UNJOINED_CONNECTIONS);
        clock.Advance(6.0);
        m_Server.Update();
        EXPECT_EQ(m_Server.GetAcceptedSocketCount(), 1);
        EXPECT_EQ(m_Server.GetPlayerCount(), 1);
    }
    EXPECT_TRUE(Run(
        [&]()
        {
            for (const std::unique_ptr<RawPeer>& pPeer : idle)
            {
                if (pPeer->IsConnected())
                {
                    return false;
                }
            }
            return true;
        }));
    EXPECT_TRUE(player.client.IsConnected());
}

} // namespace Yarv

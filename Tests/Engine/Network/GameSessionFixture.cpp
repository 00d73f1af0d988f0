/*
 * Starts a game server for each test, supplies players and raw peers that connect to it, and takes
 * the session down afterwards. The helpers wait through Run, which updates the server and players
 * on each pass, and they judge progress by the recorders' counts.
 */
#include "Tests/Engine/Network/GameSessionFixture.h"

#include "Engine/Network/Socket.h"

namespace Yarv::Testing
{

// Writes to the handle directly, past Socket::Send and its framing.
void RawPeer::SendUnframed(const void* data, int size)
{
    Platform::Net::Send(GetSocket()->GetHandle(), data, size);
}

void GameSessionTest::SetUp()
{
    NetTest::SetUp();
    ASSERT_TRUE(m_Server.SetUp(0, L"Loopback Game", L""));
}

void GameSessionTest::TearDown()
{
    for (std::unique_ptr<TestPlayer>& pPlayer : m_Players)
    {
        pPlayer->client.Disconnect();
    }
    // Players disconnect first and are destroyed only after the server has shut down.
    m_Server.ShutDown();
    m_Players.clear();
    NetTest::TearDown();
}

bool GameSessionTest::Run(const std::function<bool()>& condition, int maxPasses)
{
    return PumpUntil(
        [&]()
        {
            m_Server.Update();
            for (std::unique_ptr<TestPlayer>& pPlayer : m_Players)
            {
                pPlayer->client.Update();
            }
            // Checked after the updates, so it sees what this pass did. Raw peers are not in
            // m_Players and get no Update here.
            return condition();
        },
        maxPasses);
}

TestPlayer& GameSessionTest::AddPlayer()
{
    // Each player has its own allocation, so returned references stay valid when the vector grows.
    m_Players.push_back(std::make_unique<TestPlayer>());
    return *m_Players.back();
}

void GameSessionTest::Connect(TestPlayer& player)
{
    player.client.Connect(Loopback(GetPort()));
    ASSERT_TRUE(Run([&]() { return player.client.IsConnected() && player.impl.gameInfoCount > 0; }));
}

JoinGameResult::Type GameSessionTest::ConnectAndJoin(TestPlayer& player, const wchar_t* password, const wchar_t* name)
{
    if (!player.client.IsConnected())
    {
        Connect(player);
    }
    // Counted beforehand so that an answer to an earlier join does not end the wait.
    const size_t answers = player.impl.joinResults.size();
    player.client.JoinGame(L"", 7000, password, name, false, 1, 2, 3);
    EXPECT_TRUE(Run([&]() { return player.impl.joinResults.size() > answers; }));
    // A failed EXPECT does not return, so the list may still be empty here.
    return player.impl.joinResults.empty() ? JoinGameResult::GameNotFound : player.impl.joinResults.back();
}

void GameSessionTest::ConnectRaw(RawPeer& peer)
{
    peer.Connect(Loopback(GetPort()));
    // The peer can be connected before the server has accepted it, so both sides are checked.
    ASSERT_TRUE(Run([&]() { return peer.IsConnected() && IsAccepted(peer); }));
}

bool GameSessionTest::IsAccepted(const RawPeer& peer) const
{
    for (int i = 0; i < m_Server.GetAcceptedSocketCount(); ++i)
    {
        if (m_Server.GetAcceptedSocket(i)->GetPeerAddress() == peer.GetSocket()->GetLocalAddress())
        {
            return true;
        }
    }
    return false;
}

} // namespace Yarv::Testing

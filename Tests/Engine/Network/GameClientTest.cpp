/*
 * Checks how a game client chooses between two offered routes, leaves a server whose handshake
 * answer is wrong, and holds back a rejoin while a join is pending. AddPlayer gives each test a
 * client with a recorder, Run drives the session until a condition holds, and the assertions then
 * read the recorder's counts and lists.
 */
#include "Engine/Network/GameProtocol.h"
#include "Engine/Network/Server.h"
#include "Engine/Network/Socket.h"
#include "Tests/Engine/Network/GameSessionFixture.h"

namespace Yarv
{

using namespace GameProtocol;
using Testing::GameSessionTest;
using Testing::Loopback;
using Testing::TestPlayer;

namespace GameClientTestSupport
{

// A listener that answers every handshake with a value of its choosing.
class ImpostorServer : public Server
{
public:
    explicit ImpostorServer(int32_t answer) : Server(L"Impostor"), m_Answer(answer) {}

protected:
    void OnAccepted(Socket*) override {}
    void OnDisconnected(Socket*) override {}
    void OnPing(Socket*, float) override {}
    // The received bytes are not looked at, so whatever a client sends draws the same answer.
    void OnReceive(Socket* pSocket, const void*, int) override
    {
        ValuePacket answer = MakePacket<ValuePacket>(ServerMessage::HandshakeAnswer);
        answer.value = m_Answer;
        SendPacket(pSocket, answer);
    }

private:
    int32_t m_Answer;
};

} // namespace GameClientTestSupport

TEST_F(GameSessionTest, ARefusedRouteGivesWayToTheOtherWithoutADisconnect)
{
    TestPlayer& player = AddPlayer();
    player.client.Connect(Loopback(GetFreePort()), Loopback(GetPort()));
    EXPECT_EQ(player.client.GetConnectStatus(), ClientConnectStatus::Connecting);
    ASSERT_TRUE(Run([&]() { return player.client.IsConnected() && player.impl.gameInfoCount == 1; }));
    EXPECT_EQ(player.impl.connectedCount, 1);
    EXPECT_TRUE(player.impl.disconnects.empty());
    EXPECT_EQ(ConnectAndJoin(player), JoinGameResult::Success);
}

TEST_F(GameSessionTest, OfTwoWorkingRoutesOnlyOneIsVerified)
{
    TestPlayer& player = AddPlayer();
    player.client.Connect(Loopback(GetPort()), Loopback(GetPort()));
    ASSERT_TRUE(Run([&]() { return player.client.IsConnected() && player.impl.gameInfoCount == 1; }));
    // The condition is never true, so this uses up its 30 passes and gives a second connection
    // time to show itself before the counts are checked.
    Run([&]() { return false; }, 30);
    EXPECT_EQ(player.impl.connectedCount, 1);
    EXPECT_TRUE(player.impl.disconnects.empty());
    EXPECT_EQ(m_Server.GetAcceptedSocketCount(), 1);
}

TEST_F(GameSessionTest, AServerThatAnswersTheHandshakeWronglyIsLeftAndJoinsWaitForTheirAnswer)
{
    GameClientTestSupport::ImpostorServer impostor(HANDSHAKE_ANSWER + 1);
    // Run calls Update on the fixture's server and players only, so the impostor has to answer
    // from its callbacks alone.
    ASSERT_TRUE(impostor.SetUp(0));
    TestPlayer& player = AddPlayer();
    player.client.Connect(Loopback(impostor.GetListenPort()));
    ASSERT_TRUE(Run([&]() { return !player.impl.disconnects.empty(); }));
    // Leaving over a wrong answer is reported as a disconnect without a socket error, though
    // OnConnected never came.
    EXPECT_EQ(player.impl.disconnects, std::vector<SocketError::Type>{SocketError::None});
    EXPECT_EQ(player.impl.connectedCount, 0);
    impostor.ShutDown();

    // Rejoining while a join is pending sends nothing more.
    TestPlayer& rejoiner = AddPlayer();
    Connect(rejoiner);
    rejoiner.client.JoinGame(L"", 7000, L"", L"Rejoiner", false, 0, 0, 0);
    // No pass runs between the two calls, so the join is still unanswered when the rejoin is asked
    // for.
    rejoiner.client.RejoinGame(7000, 5);
    ASSERT_TRUE(Run([&]() { return rejoiner.impl.joinResults.size() == 1; }));
    Run([&]() { return false; }, 20);
    EXPECT_EQ(rejoiner.impl.joinResults, std::vector<JoinGameResult::Type>{JoinGameResult::Success});
    EXPECT_TRUE(m_ServerImpl.rejoinIds.empty());
}

} // namespace Yarv

/*
 * Runs sockets, clients and servers against each other over the loopback address, inside one
 * process. The pair fixture connects two ends through a listener, and recording owners note each
 * event so that a test can pump until the expected one has come. The tests then cover message
 * framing, release from inside a callback, closing from either side, refused connections, address
 * lookup and the server's ping interval. Where an event must not come twice, a test pumps on for
 * some passes before it counts again.
 */
#include "Engine/Network/Socket.h"
#include "Engine/Network/Client.h"
#include "Engine/Network/Server.h"
#include "Engine/Network/SocketEventCallback.h"
#include "Tests/Engine/Network/NetTestFixture.h"
#include "Tests/Support/FakeClock.h"
#include "Tests/Support/ReportRecorder.h"

#include <string>
#include <vector>

namespace Yarv
{

using Testing::Loopback;

namespace SocketTestSupport
{

// A socket owner that records its events; it may release its socket from inside OnReceive.
class RecordingCallback : public SocketEventCallback
{
public:
    void OnError(SocketError::Type kind, const wchar_t*) override { errors.push_back(kind); }
    void OnAccept(Platform::Net::SocketHandle handle) override
    {
        // The listener is handed a bare handle; wrapping it in a socket sends the later events of
        // that connection to pAcceptedCallback, which therefore has to be set before a client
        // connects.
        accepted.push_back(g_Core.GetSocketSystem().CreateAcceptedSocket(handle, L"Accepted", pAcceptedCallback));
    }
    void OnConnected() override { ++connectedCount; }
    void OnClosed() override { ++closedCount; }
    void OnReceive(const void* data, int size, const IpAddressAndPort*) override
    {
        // Copied at once, so the record does not depend on how long the received bytes stay valid.
        messages.emplace_back(static_cast<const char*>(data), static_cast<size_t>(size));
        if (isReleasingOnReceive)
        {
            g_Core.GetSocketSystem().ReleaseSocket(GetSocket());
        }
    }

    std::vector<SocketError::Type> errors;
    std::vector<Socket*> accepted;
    std::vector<std::string> messages;
    SocketEventCallback* pAcceptedCallback = nullptr;
    int connectedCount = 0;
    int closedCount = 0;
    bool isReleasingOnReceive = false;
};

// Two ends of one loopback stream, each with a recording owner.
class SocketPairTest : public Testing::NetTest
{
protected:
    void SetUp() override
    {
        NetTest::SetUp();
        m_Listener.pAcceptedCallback = &m_ServerEnd;
        m_pListenerSocket = g_Core.GetSocketSystem().CreateSocket(L"Listener-Socket", &m_Listener, SocketProtocol::Tcp);
        // Port 0 lets the system choose a free port, which the client then reads from the
        // listener's local address.
        ASSERT_TRUE(m_pListenerSocket->Listen(0));
        m_pClientSocket = g_Core.GetSocketSystem().CreateSocket(L"Client-Socket", &m_ClientEnd, SocketProtocol::Tcp);
        m_pClientSocket->Connect(Loopback(m_pListenerSocket->GetLocalAddress().port));
        // The client's connect and the listener's accept are separate events that may come in
        // either order, so both are awaited before the accepted socket is read.
        ASSERT_TRUE(PumpUntil([this]() { return m_ClientEnd.connectedCount == 1 && m_Listener.accepted.size() == 1; }));
        m_pServerSocket = m_Listener.accepted[0];
    }

    // Releases what the test left open while the socket system is still set up, since
    // NetTest::TearDown shuts it down. A pointer is null if SetUp stopped early or the test
    // cleared it, and a socket without a callback has already been released.
    void TearDown() override
    {
        SocketSystem& system = g_Core.GetSocketSystem();
        for (Socket* pSocket : {m_pListenerSocket, m_pClientSocket, m_pServerSocket})
        {
            if (pSocket != nullptr && pSocket->GetEventCallback() != nullptr)
            {
                system.ReleaseSocket(pSocket);
            }
        }
        NetTest::TearDown();
    }

    RecordingCallback m_Listener;
    RecordingCallback m_ClientEnd;
    RecordingCallback m_ServerEnd;
    Socket* m_pListenerSocket = nullptr;
    Socket* m_pClientSocket = nullptr;
    Socket* m_pServerSocket = nullptr;
};

} // namespace SocketTestSupport

using SocketTestSupport::RecordingCallback;
using SocketTestSupport::SocketPairTest;
using LoopbackSocketTest = Testing::NetTest;

TEST_F(SocketPairTest, MessagesArriveWholeWhetherMergedInOneReadOrSplitOverMany)
{
    const std::string large(5000, 'L');
    m_pClientSocket->Send("one", 3);
    m_pClientSocket->Send("two", 3);
    m_pClientSocket->Send(large.data(), static_cast<int>(large.size()));
    // A message without payload still travels as a frame and has to arrive as the fourth one.
    m_pClientSocket->Send("", 0);
    ASSERT_TRUE(PumpUntil([this]() { return m_ServerEnd.messages.size() == 4; }));
    EXPECT_EQ(m_ServerEnd.messages, (std::vector<std::string>{"one", "two", large, ""}));

    m_pServerSocket->Send("back", 4);
    ASSERT_TRUE(PumpUntil([this]() { return m_ClientEnd.messages.size() == 1; }));
    EXPECT_EQ(m_ClientEnd.messages[0], "back");
}

TEST_F(SocketPairTest, ASocketReleasedInsideItsOwnReceiveDropsTheRestAndIsFreedAfterTheMessage)
{
    m_ServerEnd.isReleasingOnReceive = true;
    m_pClientSocket->Send("first", 5);
    m_pClientSocket->Send("second", 6);
    // Counted before the first pump, while the released socket still exists. The count falls by
    // one when that socket is freed; the listener and the client end remain.
    const int socketCount = g_Core.GetSocketSystem().GetSocketCount();
    ASSERT_TRUE(PumpUntil([&]() { return g_Core.GetSocketSystem().GetSocketCount() == socketCount - 1; }));
    // Both messages were sent before the release, yet the second must not reach an owner that has
    // let go of its socket.
    EXPECT_EQ(m_ServerEnd.messages, std::vector<std::string>{"first"});
    EXPECT_EQ(m_ServerEnd.GetSocket(), nullptr);
    EXPECT_EQ(m_ServerEnd.closedCount, 0);
    // The socket is freed by now, so TearDown must not look at it.
    m_pServerSocket = nullptr;

    // The peer learns that the connection is gone.
    ASSERT_TRUE(PumpUntil([this]() { return m_ClientEnd.closedCount == 1; }));
}

TEST_F(SocketPairTest, ThePeersCloseIsToldOnceAndNotToAReleasedSocket)
{
    g_Core.GetSocketSystem().ReleaseSocket(m_pClientSocket);
    // A second release of the same socket has to be harmless. It comes before any pump pass, so
    // the first one has not been followed by a freeing pass yet.
    g_Core.GetSocketSystem().ReleaseSocket(m_pClientSocket);
    m_pClientSocket = nullptr;
    ASSERT_TRUE(PumpUntil([this]() { return m_ServerEnd.closedCount == 1; }));
    // Gives a repeated close event the time to show up before the count is read again.
    Pump(20);
    EXPECT_EQ(m_ServerEnd.closedCount, 1);
    EXPECT_EQ(m_ClientEnd.closedCount, 0);
}

TEST_F(SocketPairTest, AFrameAnnouncingMoreThanTheLimitClosesTheConnection)
{
    // The prefix reads 0x7FFFFFFF in little-endian order, the largest signed 32-bit value. It is
    // sent through the platform layer because Socket::Send would put a correct prefix of its own
    // in front.
    const uint8_t forged[] = {0xFF, 0xFF, 0xFF, 0x7F, 'x', 'y'};
    Platform::Net::Send(m_pClientSocket->GetHandle(), forged, sizeof(forged));
    ASSERT_TRUE(PumpUntil([this]() { return m_ServerEnd.closedCount == 1; }));
    EXPECT_TRUE(m_ServerEnd.messages.empty());
}

TEST_F(LoopbackSocketTest, AConnectToAPortWithoutListenerIsRefused)
{
    class RefusedClient : public Client
    {
    public:
        RefusedClient() : Client(L"Refused") {}
        std::vector<SocketError::Type> disconnects;

    protected:
        void OnConnected() override {}
        void OnDisconnected(SocketError::Type kind, const wchar_t*) override { disconnects.push_back(kind); }
        void OnReceive(const void*, int) override {}
    };

    RefusedClient client;
    // The port was bound and closed again just before, so nothing listens there and the connect is
    // refused.
    client.Connect(Loopback(GetFreePort()));
    ASSERT_TRUE(PumpUntil([&]() { return client.GetConnectStatus() == ClientConnectStatus::Disconnected; }));
    EXPECT_EQ(client.disconnects, std::vector<SocketError::Type>{SocketError::ConnectionRefused});

    // Disconnecting again tells nobody.
    client.Disconnect();
    EXPECT_EQ(client.disconnects.size(), 1u);
}

TEST(SocketSystemTest, ResolvesDottedAddressesAndNames)
{
    struct Case
    {
        const wchar_t* text;
        uint32_t address;
    };
    const Case cases[] = {
        {L"127.0.0.1", Testing::LOOPBACK_ADDRESS},
        {L"10.1.2.3", 0x0302010Au},
        {L"localhost", Testing::LOOPBACK_ADDRESS},
        {L"no-such-host.invalid", SocketSystem::INVALID_ADDRESS},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(SocketSystem::ResolveIpAddress(c.text), c.address) << c.text;
    }
    EXPECT_STREQ(IpAddressAndPort(0x0302010Au, 6112).ToString().GetText(), L"10.1.2.3:6112");
}

namespace SocketTestSupport
{

// A server that records the life of its connections and answers pings with nothing.
class RecordingServer : public Server
{
public:
    RecordingServer() : Server(L"TestServer") {}
    std::vector<int> setUpPorts;
    int acceptedCount = 0;
    int disconnectedCount = 0;
    int pingCount = 0;

protected:
    // Notes the port of each call, including the one that follows a failed set-up.
    void OnSetUp(int port) override { setUpPorts.push_back(port); }
    void OnAccepted(Socket*) override { ++acceptedCount; }
    void OnDisconnected(Socket*) override { ++disconnectedCount; }
    void OnReceive(Socket*, const void*, int) override {}
    void OnPing(Socket*, float) override { ++pingCount; }
};

class PlainClient : public Client
{
public:
    PlainClient() : Client(L"Plain") {}
    int disconnectedCount = 0;

protected:
    void OnConnected() override {}
    void OnDisconnected(SocketError::Type, const wchar_t*) override { ++disconnectedCount; }
    void OnReceive(const void*, int) override {}
};

} // namespace SocketTestSupport

TEST_F(LoopbackSocketTest, ServerConnectionsComeAndGoAndPingEveryFiveSeconds)
{
    Testing::FakeClock clock;
    SocketTestSupport::RecordingServer server;
    ASSERT_TRUE(server.SetUp(0));
    SocketTestSupport::PlainClient client;
    client.Connect(Loopback(server.GetListenPort()));
    ASSERT_TRUE(PumpUntil([&]() { return client.IsConnected() && server.acceptedCount == 1; }));

    // However often the server updates, it pings once per five seconds of real time.
    clock.Advance(5.5);
    // The first update, at 5.5 seconds, sends the ping. The last of the twenty comes at 7.4, too
    // early for another.
    for (int i = 0; i < 20; ++i)
    {
        server.Update();
        clock.Advance(0.1);
    }
    EXPECT_EQ(server.pingCount, 1);
    // The clock now stands at 5.5 + 2.0 + 3.5 = 11 seconds, 5.5 after the first ping, so one more
    // is due.
    clock.Advance(3.5);
    server.Update();
    EXPECT_EQ(server.pingCount, 2);

    // A second server on the same port fails, leaves no listener and is still told.
    SocketTestSupport::RecordingServer second;
    {
        // Confined to this block, so that just the reports of the failing set-up are expected.
        Testing::ExpectedReports reports;
        EXPECT_FALSE(second.SetUp(server.GetListenPort()));
    }
    EXPECT_FALSE(second.IsSetup());
    EXPECT_EQ(second.setUpPorts, std::vector<int>{server.GetListenPort()});

    client.Disconnect();
    ASSERT_TRUE(PumpUntil([&]() { return server.disconnectedCount == 1; }));
    EXPECT_EQ(server.GetAcceptedSocketCount(), 0);
    Pump(10);
    EXPECT_EQ(server.disconnectedCount, 1);
    // The client is told of its own disconnect too, and also just once.
    EXPECT_EQ(client.disconnectedCount, 1);
    // Shut down here because the fixture takes the socket system down right after the test body.
    server.ShutDown();
}

} // namespace Yarv

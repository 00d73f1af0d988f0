#include "Engine/Network/GameBroadcast.h"
#include "Engine/Network/Socket.h"
#include "Tests/Engine/Network/NetTestFixture.h"

#include <cstring>
#include <string>
#include <vector>

namespace Yarv
{

using Testing::Loopback;

namespace GameBroadcastTestSupport
{

class RecordingFinder : public GameBroadcastClientCallback
{
public:
    void OnGameFound(const GameBroadcastResponse& response, int index) override
    {
        names.emplace_back(response.name.GetText());
        ports.push_back(response.port);
        indices.push_back(index);
    }
    std::vector<std::wstring> names;
    std::vector<int> ports;
    std::vector<int> indices;
};

// A datagram socket that records what comes back to it.
class DatagramPeer : public SocketEventCallback
{
public:
    void OnError(SocketError::Type, const wchar_t*) override {}
    void OnAccept(Platform::Net::SocketHandle) override {}
    void OnConnected() override {}
    void OnClosed() override {}
    void OnReceive(const void* data, int size, const IpAddressAndPort*) override
    {
        messages.emplace_back(static_cast<const char*>(data), size);
    }
    std::vector<std::string> messages;
};

class GameBroadcastTest : public Testing::NetTest
{
protected:
    void TearDown() override
    {
        m_Client.Stop();
        m_First.Stop();
        m_Second.Stop();
        NetTest::TearDown();
    }

    int GetFreeDatagramPort()
    {
        const Platform::Net::SocketHandle handle = Platform::Net::CreateDatagramSocket();
        Platform::Net::Address address;
        address.ipAddress = Testing::LOOPBACK_ADDRESS;
        Platform::Net::Bind(handle, address);
        Platform::Net::GetLocalAddress(handle, address);
        Platform::Net::Close(handle);
        return address.port;
    }

    GameBroadcastClient m_Client;
    GameBroadcastServer m_First;
    GameBroadcastServer m_Second;
    RecordingFinder m_Finder;
};

} // namespace GameBroadcastTestSupport

using GameBroadcastTestSupport::GameBroadcastTest;

TEST_F(GameBroadcastTest, AHostAnswersARequestWithItsNameAndPort)
{
    const int port = GetFreeDatagramPort();
    ASSERT_TRUE(m_First.Start(L"Twenty characters!!!", 6112, port));
    m_Client.SetCallback(&m_Finder);
    // The loopback address stands for the broadcast address.
    m_Client.SendRequest(Testing::LOOPBACK_ADDRESS, port);
    ASSERT_TRUE(PumpUntil([&]() { return m_Finder.names.size() == 1; }));
    EXPECT_EQ(m_Finder.names[0], L"Twenty characte");
    EXPECT_EQ(m_Finder.ports[0], 6112);
    EXPECT_EQ(m_Finder.indices[0], 0);
    EXPECT_EQ(m_Client.GetResponse(0).ipAddress, SocketSystem::GetLocalIpAddress());

    // A second host on the same port cannot start.
    EXPECT_FALSE(m_Second.Start(L"Second", 6200, port));
}

TEST_F(GameBroadcastTest, MalformedDatagramsAreDroppedAndBothSidesGoOn)
{
    const int port = GetFreeDatagramPort();
    ASSERT_TRUE(m_First.Start(L"Host", 6112, port));
    m_Client.SetCallback(&m_Finder);
    m_Client.SendRequest(Testing::LOOPBACK_ADDRESS, port);
    ASSERT_TRUE(PumpUntil([&]() { return m_Finder.names.size() == 1; }));
    const int clientPort = m_Client.GetSocket()->GetLocalAddress().port;

    GameBroadcastTestSupport::DatagramPeer peerCallback;
    Socket* const pPeer = g_Core.GetSocketSystem().CreateSocket(L"Peer-Socket", &peerCallback, SocketProtocol::Udp);
    ASSERT_TRUE(pPeer->Bind(Loopback(0)));

    GameBroadcast::ResponseRecord unterminated;
    for (uint16_t& unit : unterminated.name)
    {
        unit = 'x';
    }
    const int32_t wrongValue = GameBroadcast::REQUEST_VALUE + 1;
    const int32_t rightValue = GameBroadcast::REQUEST_VALUE;
    const char shortAnswer[39] = {};
    const uint8_t halfFrame[] = {40, 0, 0, 0, 1, 2, 3};

    // To the host: a request of another value or size gets no answer.
    pPeer->SendTo(&wrongValue, sizeof(wrongValue), Loopback(port));
    pPeer->SendTo("abc", 3, Loopback(port));
    // To the finder: answers of the wrong size or without a terminated name, and a datagram
    // holding half a frame.
    pPeer->SendTo(shortAnswer, sizeof(shortAnswer), Loopback(clientPort));
    pPeer->SendTo(&unterminated, sizeof(unterminated), Loopback(clientPort));
    Platform::Net::Address to;
    to.ipAddress = Testing::LOOPBACK_ADDRESS;
    to.port = clientPort;
    Platform::Net::SendTo(pPeer->GetHandle(), halfFrame, sizeof(halfFrame), to);
    Pump(30);
    EXPECT_TRUE(peerCallback.messages.empty());
    EXPECT_EQ(m_Finder.names.size(), 1u);

    // Both still work.
    pPeer->SendTo(&rightValue, sizeof(rightValue), Loopback(port));
    ASSERT_TRUE(PumpUntil([&]() { return peerCallback.messages.size() == 1; }));
    EXPECT_EQ(peerCallback.messages[0].size(), static_cast<size_t>(GameBroadcast::RESPONSE_SIZE));
    pPeer->SendTo(peerCallback.messages[0].data(), GameBroadcast::RESPONSE_SIZE, Loopback(clientPort));
    ASSERT_TRUE(PumpUntil([&]() { return m_Finder.names.size() == 2; }));
    EXPECT_EQ(m_Finder.indices, (std::vector<int>{0, 1}));

    // After Stop nothing more is delivered.
    m_Client.Stop();
    pPeer->SendTo(peerCallback.messages[0].data(), GameBroadcast::RESPONSE_SIZE, Loopback(clientPort));
    Pump(20);
    EXPECT_EQ(m_Finder.names.size(), 2u);
    EXPECT_EQ(m_Client.GetResponseCount(), 0);
    g_Core.GetSocketSystem().ReleaseSocket(pPeer);
}

// A datagram is one request at most: one that packs many request frames (a kilobyte of them, to
// be answered 128 times at someone else's address) gets no answer at all; each well-formed request
// of the right size gets exactly one.
TEST_F(GameBroadcastTest, OneDatagramIsAnsweredOnceAndOnlyWhenItIsOneRequest)
{
    const int port = GetFreeDatagramPort();
    ASSERT_TRUE(m_First.Start(L"Host", 6112, port));
    GameBroadcastTestSupport::DatagramPeer peerCallback;
    Socket* const pPeer = g_Core.GetSocketSystem().CreateSocket(L"Peer-Socket", &peerCallback, SocketProtocol::Udp);
    ASSERT_TRUE(pPeer->Bind(Loopback(0)));
    Platform::Net::Address to;
    to.ipAddress = Testing::LOOPBACK_ADDRESS;
    to.port = port;

    std::vector<uint8_t> packed;
    for (int i = 0; i < 128; ++i)
    {
        const int32_t frame[2] = {4, GameBroadcast::REQUEST_VALUE};
        const uint8_t* const bytes = reinterpret_cast<const uint8_t*>(frame);
        packed.insert(packed.end(), bytes, bytes + sizeof(frame));
    }
    ASSERT_EQ(packed.size(), 1024u);
    Platform::Net::SendTo(pPeer->GetHandle(), packed.data(), static_cast<int>(packed.size()), to);
    // One request with a byte too many after its frame.
    Platform::Net::SendTo(pPeer->GetHandle(), packed.data(), 9, to);
    Pump(30);
    EXPECT_TRUE(peerCallback.messages.empty());

    for (int i = 0; i < 3; ++i)
    {
        Platform::Net::SendTo(pPeer->GetHandle(), packed.data(), 8, to);
    }
    ASSERT_TRUE(PumpUntil([&]() { return peerCallback.messages.size() == 3; }));
    Pump(10);
    EXPECT_EQ(peerCallback.messages.size(), 3u);
    g_Core.GetSocketSystem().ReleaseSocket(pPeer);
}

} // namespace Yarv

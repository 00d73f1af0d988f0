/*
 * Connects a player to the game server over one or two routes, each a ProxyClient. A route that
 * connects sends a handshake request, and the first to receive the right answer becomes the
 * connection in use while the other is dropped. From then on its packets pass from
 * ProxyClient::OnReceive to GameClient::OnReceive, which checks them, updates the join status,
 * player id and game info, and calls m_pImpl. Outgoing game data goes straight to the verified
 * route's socket or waits in the fake-lag queue until Update sends it.
 */
#include "Engine/Network/GameClient.h"

#include "Engine/Debug/Report.h"
#include "Engine/Network/Socket.h"
#include "Engine/Network/SocketSystem.h"
#include "Engine/String/String.h"
#include "Engine/Time/TimeSystem.h"

namespace Yarv
{

using namespace GameProtocol;

namespace
{

// 127.0.0.1 in network byte order.
constexpr uint32_t LOOPBACK_ADDRESS = 0x0100007Fu;

} // namespace

GameClient::GameClient(GameClientImpl* pImpl)
    : m_pImpl(pImpl), m_PublicEndPointClient(*this, L"GameClient-PublicEndPoint"),
      m_PrivateEndPointClient(*this, L"GameClient-PrivateEndPoint")
{
}

// The queue holds raw pointers, so its packets must be freed here. The routes' sockets are
// released afterwards by the Client destructor, which calls no hook, so m_pImpl hears nothing of
// the end.
GameClient::~GameClient()
{
    ClearFakeLagQueue();
}

void GameClient::Connect(const IpAddressAndPort& address)
{
    // A single address uses the private route alone. The public one stays Disconnected, which
    // makes GetConnectStatus fall through to this one.
    m_PrivateEndPointClient.Connect(address);
}

void GameClient::Connect(const IpAddressAndPort& publicAddress, const IpAddressAndPort& privateAddress)
{
    m_PublicEndPointClient.Connect(publicAddress);
    m_PrivateEndPointClient.Connect(privateAddress);
}

void GameClient::ConnectToLocalHost(int port)
{
    // The loopback address reaches a server on this machine whatever the network does.
    Connect(IpAddressAndPort(LOOPBACK_ADDRESS, port));
}

// m_pImpl is told once even when both routes are open: the end of the public one finds the private
// one still alive and returns early, and the end of the private one then resets the state and
// reports.
void GameClient::Disconnect()
{
    m_PublicEndPointClient.Disconnect();
    m_PrivateEndPointClient.Disconnect();
}

void GameClient::Update()
{
    m_PublicEndPointClient.Update();
    m_PrivateEndPointClient.Update();
}

ClientConnectStatus::Type GameClient::ProxyClient::GetRouteStatus() const
{
    const ClientConnectStatus::Type status = GetConnectStatus();
    if (status == ClientConnectStatus::Connected && !m_IsVerified)
    {
        return ClientConnectStatus::Connecting;
    }
    return status;
}

// The public route's status hides the private one's until the public route is Disconnected. If the
// private route is verified while the public one is still Connecting, OnProxyVerified drops the
// public one, and from then on this returns the private route's Connected.
ClientConnectStatus::Type GameClient::GetConnectStatus() const
{
    const ClientConnectStatus::Type publicStatus = m_PublicEndPointClient.GetRouteStatus();
    if (publicStatus != ClientConnectStatus::Disconnected)
    {
        return publicStatus;
    }
    return m_PrivateEndPointClient.GetRouteStatus();
}

// At least one route must be verified. Otherwise this asserts and returns null, so callers check
// IsConnected first.
GameClient::ProxyClient* GameClient::GetConnectionInUse()
{
    if (m_PublicEndPointClient.IsVerified())
    {
        return &m_PublicEndPointClient;
    }
    if (m_PrivateEndPointClient.IsVerified())
    {
        return &m_PrivateEndPointClient;
    }
    ASSERT(false);
    return nullptr;
}

const GameClient::ProxyClient* GameClient::GetConnectionInUse() const
{
    return const_cast<GameClient*>(this)->GetConnectionInUse();
}

const GameInfo& GameClient::GetGameInfo() const
{
    ASSERT(m_HasQueryGameInfo);
    // A disconnect clears only the flag, not m_GameInfo, so the flag alone tells whether the
    // contents belong to the present connection.
    return m_GameInfo;
}

FixedString<256> GameClient::GetDebugText() const
{
    FixedString<256> text;
    const ClientConnectStatus::Type status = GetConnectStatus();
    if (status == ClientConnectStatus::Connected)
    {
        const ProxyClient* const pProxy = GetConnectionInUse();
        String::Format(text.GetStringBuffer(), L"PlayerId:%d  ConnectedTo:%s", m_PlayerNetworkId,
                       pProxy != nullptr ? pProxy->GetSocket()->GetPeerAddress().ToString().GetText() : L"");
    }
    else
    {
        text = ClientConnectStatus::ToString(status);
    }
    return text;
}

void GameClient::JoinGame(const wchar_t* proxyPassword, int hostPort, const wchar_t* password, const wchar_t* name,
                          bool flag, int themeIndex, int pictureIndex, int colorIndex)
{
    ASSERT(GetConnectStatus() == ClientConnectStatus::Connected);
    ASSERT(GetJoinGameStatus() == GameClientJoinGameStatus::NotJoined);
    ProxyClient* const pProxy = IsConnected() ? GetConnectionInUse() : nullptr;
    if (pProxy == nullptr || m_JoinStatus != GameClientJoinGameStatus::NotJoined)
    {
        return;
    }
    // Joining blocks a second JoinGame or RejoinGame until the response arrives. A refusal sets
    // NotJoined again, so the player can retry on the same connection.
    m_JoinStatus = GameClientJoinGameStatus::Joining;
    JoinGamePacket packet = MakePacket<JoinGamePacket>(ClientMessage::JoinGame);
    packet.hostPort = hostPort;
    packet.protocol = m_ProtocolValue;
    SetPacketText(packet.password, PACKET_TEXT_UNITS, password);
    SetPacketText(packet.name, PACKET_TEXT_UNITS, name);
    packet.flag = flag ? 1 : 0;
    packet.themeIndex = themeIndex;
    packet.pictureIndex = pictureIndex;
    packet.colorIndex = colorIndex;
    SendPacket(pProxy->GetSocket(), packet);
}

void GameClient::RejoinGame(int hostPort, int playerNetworkId)
{
    ASSERT(IsConnected());
    ASSERT(GetJoinGameStatus() != GameClientJoinGameStatus::Joined);
    if (!IsConnected() || m_JoinStatus != GameClientJoinGameStatus::NotJoined)
    {
        return;
    }
    m_JoinStatus = GameClientJoinGameStatus::Joining;
    // The id is taken over before the server has agreed. The response then replaces it, with the
    // server's id on success or INVALID_PLAYER_ID on refusal.
    m_PlayerNetworkId = playerNetworkId;
    RejoinGamePacket packet = MakePacket<RejoinGamePacket>(ClientMessage::RejoinGame);
    packet.hostPort = hostPort;
    packet.playerNetworkId = playerNetworkId;
    SendPacket(GetConnectionInUse()->GetSocket(), packet);
}

void GameClient::SendGameData(const void* data, int size)
{
    ASSERT(GetConnectStatus() == ClientConnectStatus::Connected);
    ASSERT(GetJoinGameStatus() == GameClientJoinGameStatus::Joined);
    if (!IsConnected())
    {
        return;
    }
    // The packet belongs to this method until it is queued; after that SendQueuedPackets or
    // ClearFakeLagQueue destroys it.
    Packet* const pPacket = CreateDataPacket(ClientMessage::GameData, data, size);
    // The queue's size counts too, to keep the order: if the lag is set to 0 while packets still
    // wait, a new one must line up behind them instead of overtaking them.
    if (m_FakeLagMilliseconds > 0 || m_FakeLagQueue.Size() > 0)
    {
        DataPacketWithFakeLag entry;
        entry.pPacket = pPacket;
        // Milliseconds to seconds: at real time 10.0 a lag of 250 gives 10.25.
        entry.sendTime = g_TimeSystem.GetRealTime() + m_FakeLagMilliseconds / 1000.0;
        m_FakeLagQueue.PushBack(entry);
        return;
    }
    SendPacket(GetConnectionInUse()->GetSocket(), *pPacket);
    DestroyDataPacket(pPacket);
}

void GameClient::SendQueuedPackets(ProxyClient& proxy)
{
    const double now = g_TimeSystem.GetRealTime();
    // Only the front is tested, so packets leave in the order they were queued even if the lag was
    // lowered meanwhile. One due at 10.2 behind one due at 10.5 waits until the time is past 10.5.
    while (m_FakeLagQueue.Size() > 0 && m_FakeLagQueue[0].sendTime < now && proxy.HasSocket())
    {
        SendPacket(proxy.GetSocket(), *m_FakeLagQueue[0].pPacket);
        DestroyDataPacket(m_FakeLagQueue[0].pPacket);
        m_FakeLagQueue.Erase(m_FakeLagQueue.Begin());
    }
}

void GameClient::ClearFakeLagQueue()
{
    for (int i = 0; i < m_FakeLagQueue.Size(); ++i)
    {
        DestroyDataPacket(m_FakeLagQueue[i].pPacket);
    }
    m_FakeLagQueue.Clear();
}

void GameClient::OnProxyVerified(ProxyClient& proxy)
{
    ProxyClient& other = &proxy == &m_PublicEndPointClient ? m_PrivateEndPointClient : m_PublicEndPointClient;
    // The other route goes first, so that GetConnectStatus reports this one when m_pImpl is
    // called. Its end is not reported: OnProxyDisconnected finds this route still connected and
    // returns.
    other.Disconnect();
    ValuePacket query = MakePacket<ValuePacket>(ClientMessage::GameInfoQuery);
    query.value = m_ProtocolValue;
    // Sent before m_pImpl hears of the connection, so a JoinGame called from its OnConnected
    // follows the query.
    SendPacket(proxy.GetSocket(), query);
    m_pImpl->OnConnected();
}

void GameClient::OnProxyDisconnected(ProxyClient& proxy, SocketError::Type kind)
{
    const ProxyClient& other = &proxy == &m_PublicEndPointClient ? m_PrivateEndPointClient : m_PublicEndPointClient;
    // A route that is still connecting counts as alive, so the failure of one attempt stays silent
    // while the other may yet succeed. The kind reported in the end is that of the last route to
    // go.
    if (other.GetConnectStatus() != ClientConnectStatus::Disconnected)
    {
        return;
    }
    // All state is reset before the call, so m_pImpl sees a client that has not joined and may
    // connect again from inside OnDisconnected.
    m_JoinStatus = GameClientJoinGameStatus::NotJoined;
    m_PlayerNetworkId = INVALID_PLAYER_ID;
    m_HasQueryGameInfo = false;
    ClearFakeLagQueue();
    m_pImpl->OnDisconnected(kind);
}

void GameClient::OnReceive(ProxyClient& proxy, const void* data, int size)
{
    Packet header;
    if (!GetRecvHeader(data, size, header))
    {
        LOG(L"%s received a packet whose size disagrees with its frame: disconnecting.\n", proxy.GetName());
        proxy.Disconnect(SocketError::Unknown, L"malformed packet");
        return;
    }
    // In the cases below, return means the packet is dealt with, and break means it is malformed
    // and leads to the disconnect after the switch.
    switch (header.type)
    {
        case ServerMessage::Ping:
        {
            TimePacket ping;
            if (!GetRecvPacket(data, size, ping))
            {
                break;
            }
            TimePacket answer = MakePacket<TimePacket>(ClientMessage::PingAnswer);
            answer.time = ping.time;
            SendPacket(proxy.GetSocket(), answer);
            return;
        }
        case ServerMessage::GameData:
            // The pointer leads into the received frame just behind the header; no copy is made
            // here.
            m_pImpl->OnReceiveGameData(static_cast<const uint8_t*>(data) + PACKET_HEADER_SIZE,
                                       size - PACKET_HEADER_SIZE);
            return;
        case ServerMessage::GameInfo:
        {
            GameInfoPacket packet;
            wchar_t name[PACKET_TEXT_UNITS];
            // The whole packet and its name are checked before anything is stored, so a malformed
            // one leaves the earlier game info untouched.
            if (!GetRecvPacket(data, size, packet) ||
                !GetPacketText(packet.name, PACKET_TEXT_UNITS, name, PACKET_TEXT_UNITS))
            {
                break;
            }
            m_HasQueryGameInfo = true;
            m_GameInfo.name = name;
            m_GameInfo.hasPassword = packet.hasPassword != 0;
            m_GameInfo.maxPlayers = packet.maxPlayers;
            m_pImpl->OnReceiveGameInfo();
            return;
        }
        case ServerMessage::JoinGameResponse:
        {
            JoinGameResponsePacket packet;
            // The range is checked before the cast to the enum: 0 to 5 pass, while -1 or 6 ends
            // the route.
            if (!GetRecvPacket(data, size, packet) || packet.result < JoinGameResult::Success ||
                packet.result > JoinGameResult::AlreadyJoined)
            {
                break;
            }
            const JoinGameResult::Type result = static_cast<JoinGameResult::Type>(packet.result);
            LOG(L"Received JoinGameResponse: %s\n", JoinGameResult::ToString(result));
            const bool isSuccess = result == JoinGameResult::Success;
            m_JoinStatus = isSuccess ? GameClientJoinGameStatus::Joined : GameClientJoinGameStatus::NotJoined;
            m_PlayerNetworkId = isSuccess ? packet.playerNetworkId : INVALID_PLAYER_ID;
            m_pImpl->OnJoinGameResponse(result);
            return;
        }
        default:
            // An unknown type is only logged and the route stays open. A HandshakeAnswer that
            // arrives after verification ends up here too.
            LOG(L"%s received unknown packet: %d\n", proxy.GetName(), header.type);
            return;
    }
    LOG(L"%s received a malformed packet of type %d: disconnecting.\n", proxy.GetName(), header.type);
    proxy.Disconnect(SocketError::Unknown, L"malformed packet");
}

void GameClient::ProxyClient::OnUpdate()
{
    // Only the verified route may empty the queue; the other one is updated in the same frame but
    // must not send game data.
    if (m_IsVerified)
    {
        m_Owner.SendQueuedPackets(*this);
    }
}

void GameClient::ProxyClient::OnConnected()
{
    ValuePacket request = MakePacket<ValuePacket>(ClientMessage::HandshakeRequest);
    request.value = m_Owner.m_ProtocolValue;
    // The socket is connected, but GetRouteStatus goes on reporting Connecting until the answer
    // has been checked in OnReceive.
    SendPacket(GetSocket(), request);
}

void GameClient::ProxyClient::OnDisconnected(SocketError::Type kind, const wchar_t*)
{
    // Client::Disconnect has already set the status, so IsConnected is false during this call
    // although m_IsVerified is cleared only after it. The flag must be cleared because the object
    // is reused: the next connection has to pass the handshake again.
    m_Owner.OnProxyDisconnected(*this, kind);
    m_IsVerified = false;
}

void GameClient::ProxyClient::OnReceive(const void* data, int size)
{
    Packet header;
    const bool isHeaderValid = GetRecvHeader(data, size, header);
    if (!m_IsVerified)
    {
        // Until the handshake is answered only the answer counts.
        if (!isHeaderValid || header.type != ServerMessage::HandshakeAnswer)
        {
            // Anything else, malformed packets included, is ignored here without ending the route;
            // after verification a malformed packet disconnects it.
            return;
        }
        ValuePacket answer;
        if (GetRecvPacket(data, size, answer) && answer.value == HANDSHAKE_ANSWER)
        {
            LOG(L"%s has verified the connection and is now considered connected.\n", GetName());
            // Set before OnProxyVerified, which calls m_pImpl: without it GetConnectionInUse would
            // find no route and IsConnected would be false inside that call.
            m_IsVerified = true;
            m_Owner.OnProxyVerified(*this);
        }
        else
        {
            LOG(L"%s has failed to verify the connection.\n", GetName());
            // A wrong answer ends this route only; the other may still be verified, and m_pImpl
            // hears of it only if no route is left.
            Disconnect();
        }
        return;
    }
    m_Owner.OnReceive(*this, data, size);
}

} // namespace Yarv

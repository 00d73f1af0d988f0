/*
 * Runs the host's end of a multiplayer game on top of Server, which owns the connections and calls
 * the hooks overridden here. An accepted socket carries a PlayerRecord as its user data and counts
 * as unjoined until ReceiveJoin or ReceiveRejoin adds it to m_PlayerSockets and writes its id into
 * the record; the two must change together. OnReceive sorts frames by type, answers protocol
 * messages itself and leaves join decisions and game data to m_pImpl. Outgoing game data passes
 * through BroadcastGameData, at once or by way of m_FakeLagQueue, which OnUpdate drains.
 */
#include "Engine/Network/GameServer.h"

#include "Engine/Debug/Report.h"
#include "Engine/Network/Socket.h"
#include "Engine/String/String.h"
#include "Engine/Time/TimeSystem.h"

namespace Yarv
{

using namespace GameProtocol;

const wchar_t* JoinGameResult::ToString(int result)
{
    switch (result)
    {
        case Success:
            return L"Success";
        case GameNotFound:
            return L"GameNotFound";
        case GameIsFull:
            return L"GameIsFull";
        case Rejected:
            return L"Rejected";
        case InvalidPassword:
            return L"InvalidPassword";
        case AlreadyJoined:
            return L"AlreadyJoined";
        default:
            ASSERT(false);
            return L"";
    }
}

GameServer::GameServer(GameServerImpl* pImpl) : Server(L"GameServer"), m_pImpl(pImpl) {}

// Server's destructor releases the sockets without calling OnDisconnected, so the records and
// queued packets are freed here, while the accepted list still exists. The game is told nothing on
// this path, unlike in ShutDown.
GameServer::~GameServer()
{
    for (int i = 0; i < m_FakeLagQueue.Size(); ++i)
    {
        DestroyDataPacket(m_FakeLagQueue[i].pPacket);
    }
    for (int i = 0; i < GetAcceptedSocketCount(); ++i)
    {
        Socket* const pSocket = GetAcceptedSocket(i);
        delete GetRecord(pSocket);
        pSocket->SetUserData(nullptr);
    }
}

bool GameServer::SetUp(int port, const wchar_t* gameName, const wchar_t* password)
{
    if (!Server::SetUp(port))
    {
        return false;
    }
    m_GameName.AssignTruncated(gameName);
    m_Password.AssignTruncated(password);
    m_MaxPlayers = MAX_PLAYERS;
    m_PlayerSockets.Resize(MAX_PLAYERS, false);
    return true;
}

void GameServer::ShutDown()
{
    // The base disconnects the connections one by one, which reaches m_pImpl->OnPlayerDisconnected
    // through OnDisconnected. The flag lets the game tell these departures from others, so it has
    // to span the whole base call.
    m_IsShuttingDown = true;
    Server::ShutDown();
    m_IsShuttingDown = false;
    ASSERT(m_PlayerSockets.Size() == 0);
    m_GameName.Clear();
    m_Password.Clear();
    m_MaxPlayers = 0;
    // Numbering starts over with the next SetUp: ids are unique within a session, not across
    // sessions.
    m_LastPlayerNetworkId = INVALID_PLAYER_ID;
    for (int i = 0; i < m_FakeLagQueue.Size(); ++i)
    {
        DestroyDataPacket(m_FakeLagQueue[i].pPacket);
    }
    m_FakeLagQueue.Clear();
}

// The record exists from OnAccepted until OnDisconnected; outside that span the result can be
// null.
GameServer::PlayerRecord* GameServer::GetRecord(Socket* pSocket)
{
    return static_cast<PlayerRecord*>(pSocket->GetUserData());
}

Socket* GameServer::FindPlayerSocket(int playerNetworkId) const
{
    for (int i = 0; i < m_PlayerSockets.Size(); ++i)
    {
        if (GetRecord(m_PlayerSockets[i])->playerNetworkId == playerNetworkId)
        {
            return m_PlayerSockets[i];
        }
    }
    return nullptr;
}

// The index must lie between 0 and GetPlayerCount() - 1 and is not checked. A player's index can
// change when another leaves, so the network id is the one to keep.
int GameServer::GetPlayerNetworkId(int index) const
{
    return GetRecord(m_PlayerSockets[index])->playerNetworkId;
}

int GameServer::GetPlayerHostPort(int index) const
{
    return GetRecord(m_PlayerSockets[index])->hostPort;
}

IpAddressAndPort GameServer::GetPlayerPeerAddress(int index) const
{
    return m_PlayerSockets[index]->GetPeerAddress();
}

void GameServer::DisconnectPlayer(int playerNetworkId)
{
    if (Socket* const pSocket = FindPlayerSocket(playerNetworkId))
    {
        DisconnectAcceptedSocket(pSocket);
    }
}

// Latencies are stored by position in the accepted list, which also holds unjoined connections and
// so differs from the player index; hence the second search, by socket. An id that nobody holds
// gives 0.
float GameServer::GetPlayerLatency(int playerNetworkId) const
{
    const Socket* const pSocket = FindPlayerSocket(playerNetworkId);
    for (int i = 0; pSocket != nullptr && i < GetAcceptedSocketCount(); ++i)
    {
        if (GetAcceptedSocket(i) == pSocket)
        {
            return GetAcceptedSocketLatency(i);
        }
    }
    return 0.0f;
}

FixedString<256> GameServer::GetDebugText() const
{
    FixedString<256> text;
    if (IsSetup())
    {
        String::Format(text.GetStringBuffer(), L"GameName:%s  Password:%s  PlayerCount:%d", m_GameName.GetText(),
                       m_Password.GetText(), m_PlayerSockets.Size());
    }
    else
    {
        text = L"NotSetup";
    }
    return text;
}

// Runs after the last connection is closed but before ShutDown clears the game name, so the game
// can still read it.
void GameServer::OnShutDown()
{
    m_pImpl->OnShutDown();
}

void GameServer::OnAccepted(Socket* pSocket)
{
    PlayerRecord* const pRecord = new PlayerRecord;
    pRecord->acceptTime = g_TimeSystem.GetRealTime();
    pSocket->SetUserData(pRecord);
    pSocket->SetMaxReceiveMessageSize(MAX_UNJOINED_MESSAGE_SIZE);
    // The newcomer may be a player: the connection that has had the longest time to join makes room.
    if (GetAcceptedSocketCount() - m_PlayerSockets.Size() > MAX_UNJOINED_CONNECTIONS)
    {
        // Server::Accept has already listed the newcomer, so the count includes it: 36 accepted
        // sockets with 3 players leave 33 unjoined, one above the 32 allowed. The newcomer itself
        // is closed when the search finds no other.
        Socket* const pOldest = FindOldestUnjoined(pSocket);
        DropConnection(pOldest != nullptr ? pOldest : pSocket, L"too many connections have not joined");
    }
}

Socket* GameServer::FindOldestUnjoined(const Socket* pExcept) const
{
    Socket* pOldest = nullptr;
    double oldestTime = 0.0;
    for (int i = 0; i < GetAcceptedSocketCount(); ++i)
    {
        Socket* const pSocket = GetAcceptedSocket(i);
        const PlayerRecord* const pRecord = GetRecord(pSocket);
        if (pSocket == pExcept || pRecord == nullptr || pRecord->playerNetworkId != INVALID_PLAYER_ID)
        {
            continue;
        }
        // On equal times the strict comparison keeps the one met first.
        if (pOldest == nullptr || pRecord->acceptTime < oldestTime)
        {
            pOldest = pSocket;
            oldestTime = pRecord->acceptTime;
        }
    }
    return pOldest;
}

void GameServer::CloseIdleUnjoined(double now)
{
    // Walks backwards because DropConnection erases from this list: closing index 5 leaves indices
    // 4 to 0 where they were.
    for (int i = GetAcceptedSocketCount() - 1; i >= 0; --i)
    {
        Socket* const pSocket = GetAcceptedSocket(i);
        const PlayerRecord* const pRecord = GetRecord(pSocket);
        if (pRecord != nullptr && pRecord->playerNetworkId == INVALID_PLAYER_ID &&
            now - pRecord->acceptTime > m_UnjoinedTimeout)
        {
            DropConnection(pSocket, L"it did not join in time");
        }
    }
}

void GameServer::OnDisconnected(Socket* pSocket)
{
    PlayerRecord* const pRecord = GetRecord(pSocket);
    Socket** const iPlayer = m_PlayerSockets.Find(pSocket);
    if (iPlayer != m_PlayerSockets.End())
    {
        // The player leaves the list first, so the game sees the reduced count, and a broadcast
        // made from the callback skips this socket. The record is deleted last because the id is
        // read from it. An unjoined connection ends without the game being told.
        m_PlayerSockets.Erase(iPlayer);
        m_pImpl->OnPlayerDisconnected(pRecord != nullptr ? pRecord->playerNetworkId : INVALID_PLAYER_ID);
    }
    delete pRecord;
    pSocket->SetUserData(nullptr);
}

// Callers must treat pSocket and its record as gone once this returns.
void GameServer::DropConnection(Socket* pSocket, const wchar_t* reason)
{
    LOG(L"%s dropped the connection of %s: %s.\n", GetName(), pSocket->GetPeerAddress().ToString().GetText(), reason);
    DisconnectAcceptedSocket(pSocket);
}

// A case that has dealt with its message returns; a break means the frame does not fit the record
// of its type and leads to the drop at the end.
void GameServer::OnReceive(Socket* pSocket, const void* data, int size)
{
    Packet header;
    if (!GetRecvHeader(data, size, header))
    {
        DropConnection(pSocket, L"a packet whose size disagrees with its frame");
        return;
    }
    switch (header.type)
    {
        case ClientMessage::PingAnswer:
        {
            TimePacket packet;
            if (!GetRecvPacket(data, size, packet))
            {
                break;
            }
            // The time in the answer is taken to be the one OnPing sent: a ping stamped 12.00 and
            // answered at 12.08 gives 0.08 seconds.
            SetAcceptedSocketLatency(pSocket, packet.time);
            return;
        }
        case ClientMessage::HandshakeRequest:
        {
            ValuePacket request;
            if (!GetRecvPacket(data, size, request))
            {
                break;
            }
            ValuePacket answer = MakePacket<ValuePacket>(ServerMessage::HandshakeAnswer);
            answer.value = HANDSHAKE_ANSWER;
            SendPacket(pSocket, answer);
            return;
        }
        case ClientMessage::GameData:
        {
            const PlayerRecord* const pRecord = GetRecord(pSocket);
            // A connection that has not joined speaks for nobody.
            if (pRecord == nullptr || pRecord->playerNetworkId == INVALID_PLAYER_ID)
            {
                LOG(L"%s dropped game data from %s, which has not joined.\n", GetName(),
                    pSocket->GetPeerAddress().ToString().GetText());
                return;
            }
            // The game gets a pointer into the received frame, not a copy. A 20-byte frame passes
            // 12 bytes, and a bare header passes 0.
            m_pImpl->OnReceiveGameData(pRecord->playerNetworkId, static_cast<const uint8_t*>(data) + PACKET_HEADER_SIZE,
                                       size - PACKET_HEADER_SIZE);
            return;
        }
        case ClientMessage::GameInfoQuery:
        {
            ValuePacket query;
            if (!GetRecvPacket(data, size, query))
            {
                break;
            }
            // A query with another protocol value gets no answer, but its connection stays open.
            if (query.value == m_ProtocolValue)
            {
                GameInfoPacket info = MakePacket<GameInfoPacket>(ServerMessage::GameInfo);
                SetPacketText(info.name, PACKET_TEXT_UNITS, m_GameName);
                info.hasPassword = m_Password.IsEmpty() ? 0 : 1;
                info.maxPlayers = m_MaxPlayers;
                SendPacket(pSocket, info);
            }
            return;
        }
        case ClientMessage::JoinGame:
        {
            JoinGamePacket packet;
            if (!GetRecvPacket(data, size, packet))
            {
                break;
            }
            ReceiveJoin(pSocket, packet);
            return;
        }
        case ClientMessage::RejoinGame:
        {
            RejoinGamePacket packet;
            if (!GetRecvPacket(data, size, packet))
            {
                break;
            }
            ReceiveRejoin(pSocket, packet);
            return;
        }
        default:
            LOG(L"%s received unknown packet: %d\n", GetName(), header.type);
            if (!m_PlayerSockets.Contains(pSocket))
            {
                DropConnection(pSocket, L"an unknown packet before joining");
            }
            return;
    }
    DropConnection(pSocket, L"a packet of the wrong size for its type");
}

void GameServer::SendJoinResponse(Socket* pSocket, JoinGameResult::Type result, int playerNetworkId)
{
    JoinGameResponsePacket response = MakePacket<JoinGameResponsePacket>(ServerMessage::JoinGameResponse);
    response.result = result;
    response.playerNetworkId = playerNetworkId;
    SendPacket(pSocket, response);
}

// The first test that fails decides the answer, so their order is visible to the client: a player
// who asks again in a full game hears GameIsFull, not AlreadyJoined. The game is asked last, when
// protocol, room and password have passed.
void GameServer::ReceiveJoin(Socket* pSocket, const JoinGamePacket& packet)
{
    wchar_t password[PACKET_TEXT_UNITS];
    wchar_t name[PACKET_TEXT_UNITS];
    if (!GetPacketText(packet.password, PACKET_TEXT_UNITS, password, PACKET_TEXT_UNITS) ||
        !GetPacketText(packet.name, PACKET_TEXT_UNITS, name, PACKET_TEXT_UNITS))
    {
        DropConnection(pSocket, L"a join whose text has no end");
        return;
    }

    JoinGameResult::Type result = JoinGameResult::Success;
    bool accept = false;
    if (packet.protocol != m_ProtocolValue)
    {
        result = JoinGameResult::GameNotFound;
    }
    else if (m_PlayerSockets.Size() >= m_MaxPlayers)
    {
        result = JoinGameResult::GameIsFull;
    }
    else if (m_PlayerSockets.Contains(pSocket))
    {
        result = JoinGameResult::AlreadyJoined;
    }
    else if (!String::IsEqual(password, m_Password))
    {
        result = JoinGameResult::InvalidPassword;
    }
    else
    {
        // The socket is not a player yet: during this call it has no id and gets no broadcasts.
        m_pImpl->OnJoinRequest(pSocket, name, packet.flag != 0, accept);
        if (!accept)
        {
            result = JoinGameResult::Rejected;
        }
    }
    if (result != JoinGameResult::Success)
    {
        SendJoinResponse(pSocket, result, INVALID_PLAYER_ID);
        return;
    }

    // Incremented before use, so the first id of a session is one above INVALID_PLAYER_ID.
    const int playerNetworkId = ++m_LastPlayerNetworkId;
    m_PlayerSockets.PushBack(pSocket);
    pSocket->SetMaxReceiveMessageSize(SocketDataBuffer::MAX_MESSAGE_SIZE);
    PlayerRecord* const pRecord = GetRecord(pSocket);
    pRecord->playerNetworkId = playerNetworkId;
    pRecord->hostPort = packet.hostPort;
    // The answer goes out before the game is told, so the client learns its id ahead of anything
    // the game sends from OnPlayerJoined.
    SendJoinResponse(pSocket, JoinGameResult::Success, playerNetworkId);
    m_pImpl->OnPlayerJoined(playerNetworkId, name, packet.flag != 0, packet.themeIndex, packet.pictureIndex,
                            packet.colorIndex);
}

void GameServer::ReceiveRejoin(Socket* pSocket, const RejoinGamePacket& packet)
{
    // A connection stands for one player: it cannot take a second identity, nor the identity of a
    // player who is connected already.
    bool accept = false;
    if (packet.playerNetworkId != INVALID_PLAYER_ID && !m_PlayerSockets.Contains(pSocket) &&
        FindPlayerSocket(packet.playerNetworkId) == nullptr && m_PlayerSockets.Size() < m_MaxPlayers)
    {
        m_pImpl->OnRejoinRequest(pSocket, packet.playerNetworkId, accept);
    }
    else
    {
        LOG(L"%s refused a rejoin as player %d from %s.\n", GetName(), packet.playerNetworkId,
            pSocket->GetPeerAddress().ToString().GetText());
    }
    if (!accept)
    {
        SendJoinResponse(pSocket, JoinGameResult::Rejected, INVALID_PLAYER_ID);
        return;
    }
    m_PlayerSockets.PushBack(pSocket);
    pSocket->SetMaxReceiveMessageSize(SocketDataBuffer::MAX_MESSAGE_SIZE);
    PlayerRecord* const pRecord = GetRecord(pSocket);
    pRecord->playerNetworkId = packet.playerNetworkId;
    pRecord->hostPort = packet.hostPort;
    // Ids handed out later must not meet the ones that came back.
    if (packet.playerNetworkId > m_LastPlayerNetworkId)
    {
        // With 2 as the last id and a player coming back as 7, the next join gets 8. A lower id
        // leaves the counter alone.
        m_LastPlayerNetworkId = packet.playerNetworkId;
    }
    SendJoinResponse(pSocket, JoinGameResult::Success, packet.playerNetworkId);
    // Just the id and host port are taken from a rejoin, so the game gets an empty name and -1 for
    // each index.
    m_pImpl->OnPlayerJoined(packet.playerNetworkId, L"", true, -1, -1, -1);
}

void GameServer::BroadcastGameData(const void* data, int size)
{
    Packet* const pPacket = CreateDataPacket(ServerMessage::GameData, data, size);
    // A queue that still holds packets is used even when the lag is off again, so that packets
    // keep their order. With 200 ms, a packet from 10.0 is due at 10.2; one from 10.1, sent with
    // the lag back at 0, waits behind it.
    if (m_FakeLagMilliseconds > 0 || m_FakeLagQueue.Size() > 0)
    {
        DataPacketWithFakeLag entry;
        entry.pPacket = pPacket;
        entry.sendTime = g_TimeSystem.GetRealTime() + m_FakeLagMilliseconds / 1000.0;
        // The queue now owns the packet: OnUpdate frees it after sending, ShutDown or the
        // destructor if it is still waiting.
        m_FakeLagQueue.PushBack(entry);
        // The host's own client, the first to join, never sees the lag.
        if (m_PlayerSockets.Size() > 0)
        {
            SendPacket(m_PlayerSockets[0], *pPacket);
        }
        return;
    }
    for (int i = 0; i < m_PlayerSockets.Size(); ++i)
    {
        SendPacket(m_PlayerSockets[i], *pPacket);
    }
    DestroyDataPacket(pPacket);
}

void GameServer::OnUpdate()
{
    const double now = g_TimeSystem.GetRealTime();
    CloseIdleUnjoined(now);
    // Testing the front alone keeps the order even where a later entry has an earlier time. The
    // loop inside starts at 1 because BroadcastGameData has already served index 0.
    while (m_FakeLagQueue.Size() > 0 && m_FakeLagQueue[0].sendTime < now)
    {
        Packet* const pPacket = m_FakeLagQueue[0].pPacket;
        for (int i = 1; i < m_PlayerSockets.Size(); ++i)
        {
            SendPacket(m_PlayerSockets[i], *pPacket);
        }
        DestroyDataPacket(pPacket);
        m_FakeLagQueue.Erase(m_FakeLagQueue.Begin());
    }
}

void GameServer::OnPing(Socket* pSocket, float now)
{
    TimePacket ping = MakePacket<TimePacket>(ServerMessage::Ping);
    ping.time = now;
    SendPacket(pSocket, ping);
}

} // namespace Yarv

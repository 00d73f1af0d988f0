/*
 * Finds games on the local network over UDP. The client sends a four-byte request from a socket on
 * a port of its own; each server that recognises the value sends one ResponseRecord back to the
 * sender, with its address, game name and game port. The client checks each answer, adds it to
 * m_Responses and tells its callback. Both sides create their socket when started and release it
 * in Stop, which every new start calls first.
 */
#include "Engine/Network/GameBroadcast.h"

#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/Network/Packet.h"
#include "Engine/Network/Socket.h"
#include "Engine/Network/SocketSystem.h"

#include <cstring>

namespace Yarv
{

using namespace GameBroadcast;

GameBroadcastClient::~GameBroadcastClient()
{
    ASSERT(m_pSocket == NULL);
}

void GameBroadcastClient::SendRequest()
{
    SendRequest(BROADCAST_ADDRESS, Settings::GetInt(SettingIndex::GameBroadcastPort));
}

void GameBroadcastClient::SendRequest(uint32_t address, int port)
{
    Stop();
    m_pSocket = g_Core.GetSocketSystem().CreateSocket(L"GameBroadcastClient-Socket", this, SocketProtocol::Udp);
    // A UDP socket may not send to the broadcast address until this option is set.
    m_pSocket->SetBroadcast();
    // Port 0 lets the system pick a free port. The server answers to the sender's address and
    // port, so the answers arrive on this same socket.
    m_pSocket->Bind(IpAddressAndPort(0, 0));
    uint8_t request[4];
    const uint32_t value = static_cast<uint32_t>(REQUEST_VALUE);
    // Lowest byte first, whatever the machine's own byte order: 0x4C414E31 goes out as 31 4E 41
    // 4C, and the server's OnReceive puts it together the same way.
    request[0] = static_cast<uint8_t>(value);
    request[1] = static_cast<uint8_t>(value >> 8);
    request[2] = static_cast<uint8_t>(value >> 16);
    request[3] = static_cast<uint8_t>(value >> 24);
    m_pSocket->SendTo(request, sizeof(request), IpAddressAndPort(address, port));
}

void GameBroadcastClient::Stop()
{
    if (m_pSocket != nullptr)
    {
        g_Core.GetSocketSystem().ReleaseSocket(m_pSocket);
        m_pSocket = nullptr;
    }
    m_Responses.Clear();
}

const GameBroadcastResponse& GameBroadcastClient::GetResponse(int index) const
{
    ASSERT(index >= 0 && index < m_Responses.Size());
    // The reference points into m_Responses, which Stop and SendRequest clear; copy what must last
    // longer.
    return m_Responses[index];
}

void GameBroadcastClient::OnReceive(const void* data, int size, const IpAddressAndPort*)
{
    ResponseRecord record;
    wchar_t name[NAME_UNITS];
    // The exact size must be known before the copy: memcpy always reads 40 bytes (4 for the
    // address, 32 for the name, 4 for the port).
    if (size != RESPONSE_SIZE)
    {
        LOG(L"GameBroadcastClient received unknown packet.\n");
        return;
    }
    memcpy(&record, data, sizeof(record));
    if (!GetPacketText(record.name, NAME_UNITS, name, NAME_UNITS))
    {
        LOG(L"GameBroadcastClient received unknown packet.\n");
        return;
    }
    GameBroadcastResponse response;
    response.ipAddress = record.ipAddress;
    response.name = name;
    response.port = record.port;
    LOG(L"Received GameBroadcastResponse: %s - %s\n", SocketSystem::IpAddressToString(response.ipAddress),
        response.name.GetText());
    // Without a callback an answer is logged but not kept, so GetResponseCount stays 0. Answers
    // are not compared with each other: a host that answers twice gets two entries.
    if (m_pCallback != nullptr)
    {
        m_Responses.PushBack(response);
        // The callback gets the local record, not the list's element, so the reference holds even
        // if the list changes during the call. The index of the first answer is 0.
        m_pCallback->OnGameFound(response, m_Responses.Size() - 1);
    }
}

GameBroadcastServer::~GameBroadcastServer()
{
    Stop();
}

void GameBroadcastServer::Start(const wchar_t* gameName, int gamePort)
{
    Start(gameName, gamePort, Settings::GetInt(SettingIndex::GameBroadcastPort));
}

bool GameBroadcastServer::Start(const wchar_t* gameName, int gamePort, int broadcastPort)
{
    Stop();
    m_RequestValue = REQUEST_VALUE;
    // A name too long for the NAME_UNITS string is cut, not refused.
    m_GameName.AssignTruncated(gameName);
    m_GamePort = gamePort;
    m_pSocket = g_Core.GetSocketSystem().CreateSocket(L"GameBroadcastServer-Socket", this, SocketProtocol::Udp);
    return m_pSocket->Bind(IpAddressAndPort(0, broadcastPort));
}

void GameBroadcastServer::Stop()
{
    if (m_pSocket != nullptr)
    {
        g_Core.GetSocketSystem().ReleaseSocket(m_pSocket);
        m_pSocket = nullptr;
    }
}

void GameBroadcastServer::OnReceive(const void* data, int size, const IpAddressAndPort* pSender)
{
    if (size != 4)
    {
        LOG(L"GameBroadcastServer received unknown packet.\n");
        return;
    }
    const uint8_t* const bytes = static_cast<const uint8_t*>(data);
    const int32_t value =
        static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
                             (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24));
    // A wrong value is dropped without an answer, and without a sender there is nowhere to send
    // one.
    if (value != m_RequestValue || pSender == nullptr)
    {
        return;
    }
    ResponseRecord record;
    record.ipAddress = SocketSystem::GetLocalIpAddress();
    SetPacketText(record.name, NAME_UNITS, m_GameName);
    // This is the port to join the game on, not the broadcast port the request came in on.
    record.port = m_GamePort;
    LOG(L"Sending GameBroadcastResponse to %s.\n", SocketSystem::IpAddressToString(pSender->ipAddress));
    m_pSocket->SendTo(&record, sizeof(record), *pSender);
}

} // namespace Yarv

// Fuzz target: the typed reader of received packets, as the game server, the game client and the
// LAN finder read one frame's payload. See README.md for how to run it.

#include "Engine/Network/GameBroadcast.h"
#include "Engine/Network/GameProtocol.h"

#include <cstdlib>
#include <cstring>

using namespace Yarv;
using namespace Yarv::GameProtocol;

namespace
{

wchar_t g_Text[PACKET_TEXT_UNITS];
uint32_t g_Sink = 0;

// Checks that an accepted text ends within its field: with 16 units, at most 15 characters may
// come before the zero. The scan has no limit of its own and relies on GetPacketText to terminate
// what it accepts. A refused text is an ordinary outcome.
void ReadText(const uint16_t* field, int units)
{
    wchar_t text[PACKET_TEXT_UNITS];
    if (GetPacketText(field, units, text, PACKET_TEXT_UNITS))
    {
        int length = 0;
        while (text[length] != 0)
        {
            ++length;
        }
        if (length >= units)
        {
            abort();
        }
        memcpy(g_Text, text, sizeof(text));
    }
}

// A refused packet just returns false. An accepted one must have both its size field and the
// received length equal to sizeof(T), or the abort reports a finding.
template <typename T>
bool Read(const uint8_t* data, int size, T& packet)
{
    const bool isRead = GetRecvPacket(data, size, packet);
    if (isRead && (packet.size != static_cast<int>(sizeof(T)) || size != static_cast<int>(sizeof(T))))
    {
        abort();
    }
    return isRead;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int dataSize = static_cast<int>(size);
    Packet header;
    if (GetRecvHeader(data, dataSize, header))
    {
        TimePacket time;
        ValuePacket value;
        JoinGamePacket join;
        RejoinGamePacket rejoin;
        GameInfoPacket info;
        JoinGameResponsePacket response;
        // Every packet type is tried on the same bytes, without choosing by the header, so each
        // reader also meets frames meant for another.
        if (Read(data, dataSize, time))
        {
            // Adds 0 for a NaN time and 1 otherwise, without converting a floating-point value
            // that might not fit an integer.
            g_Sink += time.time == time.time ? 1u : 0u;
        }
        if (Read(data, dataSize, value))
        {
            g_Sink += static_cast<uint32_t>(value.value);
        }
        if (Read(data, dataSize, join))
        {
            ReadText(join.password, PACKET_TEXT_UNITS);
            ReadText(join.name, PACKET_TEXT_UNITS);
        }
        if (Read(data, dataSize, rejoin))
        {
            g_Sink += static_cast<uint32_t>(rejoin.playerNetworkId);
        }
        if (Read(data, dataSize, info))
        {
            ReadText(info.name, PACKET_TEXT_UNITS);
        }
        if (Read(data, dataSize, response))
        {
            g_Sink += static_cast<uint32_t>(response.result);
        }
        // Holds for every accepted header, even when none of the typed reads took the frame.
        if (header.size < PACKET_HEADER_SIZE || header.size != dataSize)
        {
            abort();
        }
    }
    // Stands outside the header check because the record is copied from the raw bytes, whether or
    // not they also form a packet.
    if (dataSize == GameBroadcast::RESPONSE_SIZE)
    {
        GameBroadcast::ResponseRecord record;
        memcpy(&record, data, sizeof(record));
        ReadText(record.name, GameBroadcast::NAME_UNITS);
    }
    return 0;
}

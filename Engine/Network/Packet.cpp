/*
 * Builds, sends and checks the packets of the game protocol, whose header counts itself in its
 * size. Outgoing data is laid out behind a header or written into fixed text fields; incoming data
 * is checked before its content is used.
 */
#include "Engine/Network/Packet.h"

#include "Engine/Debug/Report.h"
#include "Engine/Network/Socket.h"

namespace Yarv
{

// Reads packet.size bytes from the packet's address, so that many must really lie there.
void SendPacket(Socket* s, const Packet& packet)
{
    ASSERT(s != 0);
    if (s != nullptr)
    {
        s->Send(&packet, packet.size);
    }
}

Packet* CreateDataPacket(int type, const void* data, int size)
{
    ASSERT(size >= 0);
    const int payloadSize = size > 0 ? size : 0;
    // Header and payload share one byte array: 12 bytes of data make a 20-byte packet. It has to
    // be freed as bytes, as DestroyDataPacket does.
    uint8_t* const pBytes = new uint8_t[static_cast<size_t>(PACKET_HEADER_SIZE + payloadSize)];
    Packet* const pPacket = new (pBytes) Packet;
    pPacket->type = type;
    pPacket->size = PACKET_HEADER_SIZE + payloadSize;
    if (payloadSize > 0)
    {
        memcpy(pBytes + PACKET_HEADER_SIZE, data, static_cast<size_t>(payloadSize));
    }
    return pPacket;
}

void DestroyDataPacket(Packet* pPacket)
{
    delete[] reinterpret_cast<uint8_t*>(pPacket);
}

int GetDataSize(const Packet& packet)
{
    return packet.size - PACKET_HEADER_SIZE;
}

bool GetRecvHeader(const void* data, int dataSize, Packet& header)
{
    if (data == nullptr || dataSize < PACKET_HEADER_SIZE)
    {
        return false;
    }
    // Copied because the received bytes need not be aligned for a Packet.
    memcpy(&header, data, sizeof(header));
    return header.size == dataSize;
}

void SetPacketText(uint16_t* field, int units, const wchar_t* text)
{
    int count = 0;
    if (text != nullptr)
    {
        for (; count < units - 1 && text[count] != 0; ++count)
        {
            const uint32_t character = static_cast<uint32_t>(text[count]);
            // One unit per character keeps the cut where the peer expects it.
            field[count] = character <= 0xFFFF ? static_cast<uint16_t>(character) : static_cast<uint16_t>(0xFFFD);
        }
    }
    for (int i = count; i < units; ++i)
    {
        field[i] = 0;
    }
}

bool GetPacketText(const uint16_t* field, int units, wchar_t* buffer, int bufferSize)
{
    ASSERT(bufferSize >= units);
    int length = 0;
    while (length < units && field[length] != 0)
    {
        ++length;
    }
    // A 21-unit field without a zero stops at length 21 and is refused, leaving an empty text in
    // the buffer.
    if (length == units || length >= bufferSize)
    {
        if (bufferSize > 0)
        {
            buffer[0] = 0;
        }
        return false;
    }
    for (int i = 0; i < length; ++i)
    {
        const uint16_t unit = field[i];
        // A surrogate on its own is no character.
        buffer[i] = (unit >= 0xD800 && unit <= 0xDFFF) ? static_cast<wchar_t>(0xFFFD) : static_cast<wchar_t>(unit);
    }
    buffer[length] = 0;
    return true;
}

} // namespace Yarv

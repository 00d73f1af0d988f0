#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace Yarv
{

class Socket;

// The layout that the game protocol shares: an 8-byte header (type, total size, both little-endian
// int32) followed by the message's fields as a plain record, at natural alignment, texts as fixed
// arrays of zero-terminated UTF-16 units. One packet travels as exactly one frame.
//
// Everything received is outside input: a packet is read only through GetRecvPacket, which copies
// it out of the receive buffer when, and only when, the frame's length, the header's size and the
// record's size all agree. A text is read only through GetPacketText, which refuses one without its
// terminator.
struct Packet
{
    int32_t type = 0;
    int32_t size = 0;
};
static_assert(sizeof(Packet) == 8);

constexpr int PACKET_HEADER_SIZE = 8;
// A text field of 21 units: at most 20 characters and the terminator.
constexpr int PACKET_TEXT_UNITS = 21;

// Sends the packet's first `size` bytes as one message; a missing socket sends nothing.
void SendPacket(Socket* s, const Packet& packet);

// A heap packet of the given type with the payload copied behind the header; freed with
// DestroyDataPacket once sent or dropped.
Packet* CreateDataPacket(int type, const void* data, int size);
void DestroyDataPacket(Packet* pPacket);
int GetDataSize(const Packet& packet);
inline const uint8_t* GetDataPayload(const Packet& packet)
{
    return reinterpret_cast<const uint8_t*>(&packet) + PACKET_HEADER_SIZE;
}

// The header of a received frame: false (nothing to read) when the frame is shorter than a header
// or its size field disagrees with the frame's length.
bool GetRecvHeader(const void* data, int dataSize, Packet& header);

// A received fixed message has exactly its record's size.
template <typename T>
bool IsRecvValid(int dataSize)
{
    return dataSize == static_cast<int>(sizeof(T));
}

// Copies the received bytes into the record; false (the record untouched) when they are not one
// whole message of that record.
template <typename T>
bool GetRecvPacket(const void* data, int dataSize, T& out)
{
    static_assert(std::is_trivially_copyable_v<T> && std::is_base_of_v<Packet, T>);
    Packet header;
    if (!IsRecvValid<T>(dataSize) || !GetRecvHeader(data, dataSize, header))
    {
        return false;
    }
    memcpy(static_cast<void*>(&out), data, sizeof(T));
    return true;
}

// Writes the text into a field of `units` UTF-16 units, cut to units - 1 code units, terminated and
// zero-filled.
void SetPacketText(uint16_t* field, int units, const wchar_t* text);
// Reads a field into the buffer (at least `units` characters); false when the field holds no
// terminator.
bool GetPacketText(const uint16_t* field, int units, wchar_t* buffer, int bufferSize);

} // namespace Yarv

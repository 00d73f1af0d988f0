#pragma once

#include <cstdint>

namespace Yarv
{

// The length-prefixed framing of every socket, stream and datagram alike: each message travels as
// a 4-byte little-endian payload length followed by the payload. One buffer holds the bytes
// waiting to be sent, another the bytes read but not yet handed on; both grow by compacting first
// and doubling only when the unconsumed bytes and the new ones still do not fit, and never shrink.
//
// A received frame is handed on in place (PopMessage points into the buffer); the payload stays
// valid until the next append to the same buffer.
//
// The length comes from a peer: a frame announcing more than the buffer's largest message (at most
// MAX_MESSAGE_SIZE, less for a peer that has not joined) is never waited for
// (HasOversizedMessage), so a receiving buffer stays bounded whatever a peer claims. A buffer that
// grew for a large frame gives its memory back once it is drained (ReleaseSpareCapacity).
class SocketDataBuffer
{
public:
    static constexpr int INITIAL_CAPACITY = 1000;
    static constexpr int PREFIX_SIZE = 4;
    // The largest payload either side accepts: far above any command batch or protocol message.
    static constexpr int MAX_MESSAGE_SIZE = 1 << 20;
    // A drained buffer larger than this shrinks back to its initial capacity.
    static constexpr int SPARE_CAPACITY = 64 * 1024;

    SocketDataBuffer();
    ~SocketDataBuffer();
    SocketDataBuffer(const SocketDataBuffer&) = delete;
    SocketDataBuffer& operator=(const SocketDataBuffer&) = delete;

    // One frame: the prefix, then the payload. A payload beyond MAX_MESSAGE_SIZE is refused.
    bool AppendMessage(const void* data, int size);
    // Bytes as they came from the network, no prefix.
    void AppendRaw(const void* data, int size);

    // At least one complete frame waits.
    bool HasData() const;
    // The first frame announces a payload larger than MAX_MESSAGE_SIZE.
    bool HasOversizedMessage() const;
    // Points at the first frame's payload, gives its size and consumes the frame.
    void PopMessage(const void*& data, int& size);

    const uint8_t* GetRawData() const { return m_pStorage + m_RawBegin; }
    int GetRawSize() const { return m_RawEnd - m_RawBegin; }
    void Consume(int count);
    void Clear();
    int GetCapacity() const { return m_Capacity; }

    // The largest payload waited for, 0 to MAX_MESSAGE_SIZE; MAX_MESSAGE_SIZE at construction.
    void SetMaxMessageSize(int size);
    int GetMaxMessageSize() const { return m_MaxMessageSize; }
    // An empty buffer above SPARE_CAPACITY goes back to INITIAL_CAPACITY.
    void ReleaseSpareCapacity();

private:
    uint32_t PeekLength() const;
    uint8_t* MakeRoom(int count);

    uint8_t* m_pStorage;
    int m_Capacity;
    int m_RawBegin;
    int m_RawEnd;
    int m_MaxMessageSize = MAX_MESSAGE_SIZE;
};

} // namespace Yarv

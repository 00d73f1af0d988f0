/*
 * Keeps unconsumed bytes as one contiguous range, m_RawBegin to m_RawEnd, inside a growing heap
 * block. Appends write at the end through MakeRoom, while PopMessage and Consume only advance the
 * start, which is why a popped payload stays readable until an append moves or overwrites it. The
 * sending side adds frames and consumes raw bytes; the receiving side adds raw bytes and pops
 * frames.
 */
#include "Engine/Network/SocketDataBuffer.h"

#include "Engine/Debug/Report.h"

#include <cstring>

namespace Yarv
{

SocketDataBuffer::SocketDataBuffer()
    : m_pStorage(new uint8_t[INITIAL_CAPACITY]), m_Capacity(INITIAL_CAPACITY), m_RawBegin(0), m_RawEnd(0)
{
}

SocketDataBuffer::~SocketDataBuffer()
{
    delete[] m_pStorage;
}

uint8_t* SocketDataBuffer::MakeRoom(int count)
{
    // Sizes are bounded by the callers (a frame never exceeds MAX_MESSAGE_SIZE + 4, a raw read
    // is one socket read), so the doubling stays far from the int range.
    while (m_RawEnd + count > m_Capacity)
    {
        // With capacity 1000 and bytes at 600 to 900, adding 200 moves the 300 bytes to the front
        // and then fits. With bytes at 0 to 900 there is nothing to reclaim, so capacity doubles
        // to 2000.
        const int rawSize = GetRawSize();
        if (m_RawBegin > 0)
        {
            // Source and target may overlap, which memcpy does not allow.
            memmove(m_pStorage, m_pStorage + m_RawBegin, static_cast<size_t>(rawSize));
            m_RawBegin = 0;
            m_RawEnd = rawSize;
            continue;
        }
        const int newCapacity = m_Capacity * 2;
        uint8_t* const pStorage = new uint8_t[static_cast<size_t>(newCapacity)];
        memcpy(pStorage, m_pStorage + m_RawBegin, static_cast<size_t>(rawSize));
        delete[] m_pStorage;
        m_pStorage = pStorage;
        m_Capacity = newCapacity;
        m_RawBegin = 0;
        m_RawEnd = rawSize;
    }
    uint8_t* const pWrite = m_pStorage + m_RawEnd;
    // The room counts as filled from here on, so the caller must write all of it.
    m_RawEnd += count;
    return pWrite;
}

bool SocketDataBuffer::AppendMessage(const void* data, int size)
{
    ASSERT(size >= 0 && size <= MAX_MESSAGE_SIZE);
    if (size < 0 || size > MAX_MESSAGE_SIZE)
    {
        return false;
    }
    uint8_t* const pWrite = MakeRoom(size + PREFIX_SIZE);
    const uint32_t length = static_cast<uint32_t>(size);
    // A size of 300 is stored as 44, 1, 0, 0.
    pWrite[0] = static_cast<uint8_t>(length);
    pWrite[1] = static_cast<uint8_t>(length >> 8);
    pWrite[2] = static_cast<uint8_t>(length >> 16);
    pWrite[3] = static_cast<uint8_t>(length >> 24);
    // An empty message is a prefix alone, and data may then be null.
    if (size > 0)
    {
        memcpy(pWrite + PREFIX_SIZE, data, static_cast<size_t>(size));
    }
    return true;
}

void SocketDataBuffer::AppendRaw(const void* data, int size)
{
    ASSERT(size >= 0);
    if (size <= 0)
    {
        return;
    }
    // MakeRoom may move or free the storage, so data must not point into this buffer.
    memcpy(MakeRoom(size), data, static_cast<size_t>(size));
}

// Needs at least PREFIX_SIZE unconsumed bytes; both callers that test for frames check that first.
uint32_t SocketDataBuffer::PeekLength() const
{
    const uint8_t* const p = m_pStorage + m_RawBegin;
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

bool SocketDataBuffer::HasData() const
{
    if (GetRawSize() < PREFIX_SIZE)
    {
        return false;
    }
    // Compared in 64 bits: a length near the 32-bit maximum must not wrap the test.
    const uint64_t length = PeekLength();
    return length <= static_cast<uint64_t>(m_MaxMessageSize) &&
           static_cast<uint64_t>(GetRawSize()) >= length + PREFIX_SIZE;
}

// The prefix alone decides, before any payload arrives, against the limit set by
// SetMaxMessageSize.
bool SocketDataBuffer::HasOversizedMessage() const
{
    return GetRawSize() >= PREFIX_SIZE && PeekLength() > static_cast<uint32_t>(m_MaxMessageSize);
}

void SocketDataBuffer::SetMaxMessageSize(int size)
{
    ASSERT(size >= 0 && size <= MAX_MESSAGE_SIZE);
    m_MaxMessageSize = size < 0 ? 0 : (size > MAX_MESSAGE_SIZE ? MAX_MESSAGE_SIZE : size);
}

void SocketDataBuffer::ReleaseSpareCapacity()
{
    // Doubling from 1000 passes through 64,000, which is kept, to 128,000, the first size given
    // back.
    if (GetRawSize() != 0 || m_Capacity <= SPARE_CAPACITY)
    {
        return;
    }
    delete[] m_pStorage;
    m_pStorage = new uint8_t[INITIAL_CAPACITY];
    m_Capacity = INITIAL_CAPACITY;
    m_RawBegin = 0;
    m_RawEnd = 0;
}

void SocketDataBuffer::PopMessage(const void*& data, int& size)
{
    ASSERT(HasData());
    if (!HasData())
    {
        data = nullptr;
        size = 0;
        return;
    }
    // The cast cannot overflow: HasData has limited the length to m_MaxMessageSize.
    size = static_cast<int>(PeekLength());
    data = m_pStorage + m_RawBegin + PREFIX_SIZE;
    Consume(size + PREFIX_SIZE);
}

void SocketDataBuffer::Consume(int count)
{
    ASSERT(count >= 0);
    ASSERT(m_RawBegin + count <= m_RawEnd);
    if (count < 0)
    {
        return;
    }
    m_RawBegin = m_RawBegin + count <= m_RawEnd ? m_RawBegin + count : m_RawEnd;
}

// Drops the content but keeps the capacity.
void SocketDataBuffer::Clear()
{
    m_RawBegin = 0;
    m_RawEnd = 0;
}

} // namespace Yarv

// Fuzz target: the stream framing of every socket, fed a received byte stream in reads of varying
// size. See README.md for how to run it.

#include "Engine/Network/SocketDataBuffer.h"

#include <cstdlib>
#include <cstring>

using namespace Yarv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
    {
        return 0;
    }
    // The first byte sets the read size, as one socket read may end anywhere.
    const int chunk = 1 + data[0] % 97;
    SocketDataBuffer buffer;
    uint32_t sum = 0;
    for (size_t offset = 1; offset < size; offset += static_cast<size_t>(chunk))
    {
        const size_t remaining = size - offset;
        const int count = remaining < static_cast<size_t>(chunk) ? static_cast<int>(remaining) : chunk;
        buffer.AppendRaw(data + offset, count);
        while (buffer.HasData())
        {
            const void* payload = nullptr;
            int payloadSize = 0;
            buffer.PopMessage(payload, payloadSize);
            if (payloadSize < 0 || payloadSize > SocketDataBuffer::MAX_MESSAGE_SIZE)
            {
                abort();
            }
            // Every byte of a handed-on payload lies inside the buffer.
            for (int i = 0; i < payloadSize; ++i)
            {
                sum += static_cast<const uint8_t*>(payload)[i];
            }
        }
        if (buffer.HasOversizedMessage())
        {
            buffer.Clear();
        }
        // The receiving side never holds more than the largest frame and one read.
        if (buffer.GetRawSize() > SocketDataBuffer::MAX_MESSAGE_SIZE + 4 + chunk)
        {
            abort();
        }
    }
    // What was read can be sent back framed.
    buffer.AppendMessage(&sum, sizeof(sum));
    return 0;
}

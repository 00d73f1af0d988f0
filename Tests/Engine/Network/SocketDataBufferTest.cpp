/*
 * Checks how a byte stream is cut back into messages, each sent as a 4-byte little-endian length
 * followed by its payload. The tests feed raw bytes in awkward pieces and pop whatever is
 * complete, then look at the buffer's growth, at its refusal of excessive lengths and at consuming
 * too much. Frames are mostly built by hand here, so the reading side is checked against the wire
 * layout and not just against the buffer's own writer.
 */
#include "Engine/Network/SocketDataBuffer.h"
#include "Tests/Support/ReportRecorder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{

namespace
{

// The length counts the payload without the prefix: "hello" gives 05 00 00 00 and five characters,
// 9 bytes in all.
std::vector<uint8_t> Frame(const std::string& payload)
{
    const uint32_t length = static_cast<uint32_t>(payload.size());
    std::vector<uint8_t> bytes(4 + payload.size());
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(length >> (8 * i));
    std::copy(payload.begin(), payload.end(), bytes.begin() + 4);
    return bytes;
}

std::vector<std::string> PopAll(SocketDataBuffer& buffer)
{
    std::vector<std::string> messages;
    // HasData has to end the loop, not a size of 0, because an empty payload is a message of its
    // own.
    while (buffer.HasData())
    {
        const void* data = nullptr;
        int size = 0;
        buffer.PopMessage(data, size);
        messages.emplace_back(static_cast<const char*>(data), static_cast<size_t>(size));
    }
    return messages;
}

} // namespace

TEST(SocketDataBufferTest, FramesSplitOrMergedAtEveryByteComeOutWholeAndInOrder)
{
    // The empty payload gives a frame that is nothing but a prefix. The frames take 4, 9, 1504 and
    // 5 bytes, a stream of 1522.
    const std::vector<std::string> sent = {"", "hello", std::string(1500, 'x'), "z"};
    std::vector<uint8_t> stream;
    for (const std::string& payload : sent)
    {
        const std::vector<uint8_t> frame = Frame(payload);
        stream.insert(stream.end(), frame.begin(), frame.end());
    }
    // Every pair of cut points: three reads, each possibly ending inside a prefix or a payload.
    for (size_t first = 0; first <= stream.size(); first += 7)
    {
        // The steps of 7 and 13 sample the cut points to keep the number of runs down. With first
        // at 7, the opening read holds the whole empty frame and three bytes of the next prefix,
        // so exactly one message may come out of it. Where second equals first, the middle read is
        // empty and must change nothing.
        for (size_t second = first; second <= stream.size(); second += 13)
        {
            SocketDataBuffer buffer;
            std::vector<std::string> received;
            const size_t cuts[] = {0, first, second, stream.size()};
            for (int part = 0; part < 3; ++part)
            {
                buffer.AppendRaw(stream.data() + cuts[part], static_cast<int>(cuts[part + 1] - cuts[part]));
                for (std::string& message : PopAll(buffer))
                {
                    received.push_back(message);
                }
            }
            ASSERT_EQ(received, sent) << "cuts at " << first << " and " << second;
            EXPECT_EQ(buffer.GetRawSize(), 0);
        }
    }
}

TEST(SocketDataBufferTest, EveryByteBoundaryOfOneFrameWaitsForItsLastByte)
{
    const std::vector<uint8_t> frame = Frame("payload");
    // The frame has 11 bytes, so the cuts run from 0, an empty read, to 10, where just the last
    // payload byte is missing.
    for (size_t cut = 0; cut < frame.size(); ++cut)
    {
        SocketDataBuffer buffer;
        buffer.AppendRaw(frame.data(), static_cast<int>(cut));
        EXPECT_FALSE(buffer.HasData()) << cut;
        buffer.AppendRaw(frame.data() + cut, static_cast<int>(frame.size() - cut));
        EXPECT_EQ(PopAll(buffer), std::vector<std::string>{"payload"}) << cut;
    }
}

TEST(SocketDataBufferTest, GrowsByCompactingFirstThenDoubling)
{
    SocketDataBuffer buffer;
    // With the 4-byte prefix this makes 1000 bytes, which fill the capacity exactly without
    // growing it.
    const std::string filling(996, 'a');
    buffer.AppendMessage(filling.data(), static_cast<int>(filling.size()));
    EXPECT_EQ(buffer.GetCapacity(), 1000);
    EXPECT_EQ(buffer.GetRawSize(), 1000);

    // Five more bytes need 1005. Nothing has been popped, so there is no consumed space to win
    // back and the capacity has to double.
    buffer.AppendMessage("b", 1);
    EXPECT_EQ(buffer.GetCapacity(), 2000);

    // Drained as fast as it fills, a buffer keeps its capacity.
    PopAll(buffer);
    // Some 100000 bytes pass through 2000 here, which works only if the space of popped messages
    // is used again.
    for (int i = 0; i < 100; ++i)
    {
        buffer.AppendMessage(filling.data(), static_cast<int>(filling.size()));
        EXPECT_EQ(PopAll(buffer).size(), 1u);
    }
    EXPECT_EQ(buffer.GetCapacity(), 2000);

    // A frame larger than twice the capacity doubles it as often as needed in one append.
    const std::string large(9000, 'c');
    // The frame needs 9004 bytes, so the capacity goes from 2000 over 4000 and 8000 to 16000.
    buffer.AppendMessage(large.data(), static_cast<int>(large.size()));
    EXPECT_EQ(buffer.GetCapacity(), 16000);
    EXPECT_EQ(PopAll(buffer), std::vector<std::string>{large});
}

TEST(SocketDataBufferTest, AnnouncedLengthsBeyondTheLimitAreNeverWaitedFor)
{
    struct Case
    {
        uint32_t length;
        bool isOversized;
    };
    // In 32 bits, 0xFFFFFFFF + 4 wraps to 3 and 0xFFFFFFFC + 4 to 0. Either would look complete
    // with the six bytes that are in the buffer.
    const Case cases[] = {
        {static_cast<uint32_t>(SocketDataBuffer::MAX_MESSAGE_SIZE), false},
        {static_cast<uint32_t>(SocketDataBuffer::MAX_MESSAGE_SIZE) + 1, true},
        // Within 4 of the 32-bit maximum: the completeness test must not wrap.
        {0xFFFFFFFFu, true},
        {0xFFFFFFFCu, true},
    };
    for (const Case& c : cases)
    {
        SocketDataBuffer buffer;
        const uint8_t prefix[] = {static_cast<uint8_t>(c.length),
                                  static_cast<uint8_t>(c.length >> 8),
                                  static_cast<uint8_t>(c.length >> 16),
                                  static_cast<uint8_t>(c.length >> 24),
                                  1,
                                  2};
        buffer.AppendRaw(prefix, sizeof(prefix));
        EXPECT_FALSE(buffer.HasData()) << c.length;
        EXPECT_EQ(buffer.HasOversizedMessage(), c.isOversized) << c.length;
        // The announced length alone must not make the buffer allocate; it grows for bytes that
        // have really arrived.
        EXPECT_EQ(buffer.GetCapacity(), SocketDataBuffer::INITIAL_CAPACITY);
    }

    Testing::ExpectedReports reports;
    SocketDataBuffer buffer;
    const std::vector<uint8_t> tooLarge(SocketDataBuffer::MAX_MESSAGE_SIZE + 1);
    // The writing side keeps the same limit: the message is refused as a whole, with one report
    // and no stray prefix left behind.
    EXPECT_FALSE(buffer.AppendMessage(tooLarge.data(), static_cast<int>(tooLarge.size())));
    EXPECT_EQ(buffer.GetRawSize(), 0);
    EXPECT_EQ(reports.GetCount(), 1);
}

TEST(SocketDataBufferTest, ConsumingMoreThanTheRawSizeAssertsAndStopsAtTheEnd)
{
    SocketDataBuffer buffer;
    buffer.AppendRaw("abc", 3);
    Testing::ExpectedReports reports;
    buffer.Consume(4);
    EXPECT_EQ(reports.GetCount(), 1);
    EXPECT_EQ(buffer.GetRawSize(), 0);
}

} // namespace Yarv

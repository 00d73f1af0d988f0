/*
 * Checks how a bit stream packs values and how it behaves at its limits. Values follow each other
 * without padding, lowest bit first, so a field may start in the middle of a byte, and the reader
 * must repeat the writer's order and bit counts exactly. Writing and reading share one position,
 * which Rewind puts back to the start. A read past the end marks the stream as failed, and from
 * then on reads give zero, false or empty text.
 */
#include "Engine/Archive/BitStreamArchive.h"
#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/Point.h"
#include "Engine/Math/IntSize.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Render/Color.h"
#include "Tests/Support/ReportRecorder.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace Yarv
{

namespace
{

using Bytes = std::vector<unsigned char>;

// Copies GetSize() bytes, which after a Rewind covers only what has been written since, not the
// whole buffer.
Bytes GetBytes(const BitStreamArchive& stream)
{
    return Bytes(stream.GetData(), stream.GetData() + stream.GetSize());
}

// A command as the command layer would send it.
struct MoveCommand : public Archivable
{
    // Sent in 4 bits, so it can range from 0 to 15.
    int playerIndex = 0;
    // Sent in 10 bits, so 1023 is the largest count that fits.
    int unitCount = 0;
    bool isQueued = false;
    Vector3 target;
    wchar_t note[16] = L"";

    // The bit counts must equal those in Save. The stream stores neither names nor widths, so one
    // differing count would shift each field after it.
    void Load(Archive& a) override
    {
        a.ReadBits(L"playerIndex", playerIndex, 4);
        a.ReadBits(L"unitCount", unitCount, 10);
        a.ReadBool(L"isQueued", isQueued);
        a.ReadVector3(L"target", target);
        a.ReadString(L"note", note, 16);
    }

    void Save(Archive& a) const override
    {
        a.WriteBits(L"playerIndex", playerIndex, 4);
        a.WriteBits(L"unitCount", unitCount, 10);
        a.WriteBool(L"isQueued", isQueued);
        // The fields before this take 4 + 10 + 1 = 15 bits, so the vector does not start on a byte
        // boundary.
        a.WriteVector3(L"target", target);
        a.WriteString(L"note", note, 16);
    }
};

} // namespace

TEST(BitStreamArchiveTest, ValuesArePackedLeastSignificantBitFirst)
{
    struct Case
    {
        const char* name;
        std::function<void(BitStreamArchive&)> write;
        Bytes expected;
    };
    // In the first case 5 fills bits 0 to 2, true is bit 3 and 1 starts at bit 4: 5 + 8 + 16 =
    // 0x1D. An int after one bit is shifted left by one, so 0x01020304 becomes 0x02040608, plus
    // the leading bit 0x02040609, and its top bit spills into a fifth byte. A string is an 8-bit
    // length and 32 bits per UTF-16 unit, so "Abc" takes 8 + 96 = 104 bits.
    const Case cases[] = {
        {"5 in 3 bits, true, 1 in 2 bits",
         [](BitStreamArchive& s)
         {
             s.WriteBits(L"a", 5, 3);
             s.WriteBool(L"b", true);
             s.WriteBits(L"c", 1, 2);
         },
         {0x1D}},
        {"int -1", [](BitStreamArchive& s) { s.WriteInt(L"x", -1); }, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"int after one bit",
         [](BitStreamArchive& s)
         {
             s.WriteBool(L"b", true);
             s.WriteInt(L"x", 0x01020304);
         },
         {0x09, 0x06, 0x04, 0x02, 0x00}},
        {"float 1", [](BitStreamArchive& s) { s.WriteFloat(L"x", 1.0f); }, {0x00, 0x00, 0x80, 0x3F}},
        {"string of 3 characters in 104 bits",
         [](BitStreamArchive& s) { s.WriteString(L"x", L"Abc", 16); },
         {0x03, 0x41, 0, 0, 0, 0x62, 0, 0, 0, 0x63, 0, 0, 0}},
        {"string beyond the basic plane",
         [](BitStreamArchive& s) { s.WriteString(L"x", L"\U0001F600", 16); },
         {0x02, 0x3D, 0xD8, 0, 0, 0x00, 0xDE, 0, 0}},
        {"rectangle as its edges",
         [](BitStreamArchive& s) { s.WriteRect(L"x", Rectangle(1, 2, 3, 4)); },
         {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0}},
        {"64-bit int low half first",
         [](BitStreamArchive& s) { s.WriteInt64(L"x", static_cast<int64_t>(0x0102030405060708LL)); },
         {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        BitStreamArchive stream;
        testCase.write(stream);
        EXPECT_EQ(stream.GetSize(), static_cast<int>(testCase.expected.size()));
        EXPECT_EQ(stream.GetByteCount(), static_cast<int>(testCase.expected.size()));
        EXPECT_EQ(GetBytes(stream), testCase.expected);
    }
}

TEST(BitStreamArchiveTest, SizeCountsTheBytesTheWrittenBitsOccupy)
{
    BitStreamArchive stream;
    EXPECT_EQ(stream.GetSize(), 0);
    // Nine bits fill one byte and put a single bit in the next, which counts as a whole byte. The
    // seven unused bits are zero.
    stream.WriteBits(L"a", 0x1FF, 9);
    EXPECT_EQ(stream.GetSize(), 2);
    EXPECT_EQ(stream.GetByteCount(), 2);
    EXPECT_EQ(GetBytes(stream), (Bytes{0xFF, 0x01}));
}

TEST(BitStreamArchiveTest, ReceivedBytesReadBackTheSameValues)
{
    MoveCommand sent;
    sent.playerIndex = 9;
    sent.unitCount = 1000;
    sent.isQueued = true;
    sent.target = Vector3(1.5f, -2.25f, 1.0e-20f);
    wcscpy(sent.note, L"go \u00e9ast");
    BitStreamArchive writer;
    sent.Save(writer);
    // Placed after the string to show that the variable-length text leaves the reader at the right
    // bit.
    writer.WriteBits(L"seven", 7, 3);

    // Built from nothing but the bytes and their number, which is what a receiver has.
    BitStreamArchive reader(writer.GetData(), writer.GetSize());
    MoveCommand received;
    received.Load(reader);
    int seven = 0;
    reader.ReadBits(L"seven", seven, 3);
    EXPECT_EQ(received.playerIndex, 9);
    EXPECT_EQ(received.unitCount, 1000);
    EXPECT_TRUE(received.isQueued);
    EXPECT_EQ(received.target.x, 1.5f);
    EXPECT_EQ(received.target.y, -2.25f);
    EXPECT_EQ(received.target.z, 1.0e-20f);
    EXPECT_EQ(std::wstring(received.note), L"go \u00e9ast");
    // Not sign-extended: three bits of 7 read as 7, not -1.
    EXPECT_EQ(seven, 7);
    EXPECT_FALSE(reader.HasFailed());
    EXPECT_EQ(reader.GetSize(), writer.GetSize());
}

TEST(BitStreamArchiveTest, ValueWiderThanItsBitsIsReportedAndCut)
{
    Testing::ExpectedReports reports;
    BitStreamArchive stream;
    // As unsigned, -1 is 0xFFFFFFFF, far above the 255 that 8 bits can hold. The report does not
    // stop the write: the low 8 bits still go out.
    stream.WriteBits(L"x", -1, 8);
    EXPECT_EQ(reports.GetExpressions(),
              (std::vector<std::wstring>{L"(unsigned int)(*data) <= CreateLargestUInt(bitCount)"}));
    EXPECT_EQ(GetBytes(stream), (Bytes{0xFF}));
}

TEST(BitStreamArchiveTest, ReadPastTheEndFailsAndStaysFailed)
{
    BitStreamArchive writer;
    writer.WriteBits(L"a", 3, 2);
    BitStreamArchive reader(writer.GetData(), writer.GetSize());

    // The start values differ from what a failed read stores, so the checks below show that the
    // variables really are overwritten.
    int a = -1;
    int b = -1;
    bool c = true;
    wchar_t text[4] = L"abc";
    reader.ReadBits(L"a", a, 2);
    EXPECT_FALSE(reader.HasFailed());
    // Six bits are left in the byte: an int does not fit.
    reader.ReadInt(L"b", b);
    EXPECT_TRUE(reader.HasFailed());
    // Even a bit that is still there is not read once the stream has failed.
    reader.ReadBool(L"c", c);
    reader.ReadString(L"text", text, 4);
    EXPECT_EQ(a, 3);
    // A failed number becomes 0 here, whereas a binary file archive leaves the variable as it was.
    EXPECT_EQ(b, 0);
    EXPECT_FALSE(c);
    EXPECT_EQ(std::wstring(text), L"");
}

TEST(BitStreamArchiveTest, StringReadsNeverPassTheirBuffer)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
        std::wstring expected;
        bool isFailed;
        int after;
    };
    // A length of 5 for a buffer of 4, then an int 9 after it.
    const Case cases[] = {
        {"cut and stepped over",
         {0x05, 'a', 0, 0, 0, 'b', 0, 0, 0, 'c', 0, 0, 0, 'd', 0, 0, 0, 'e', 0, 0, 0, 9, 0, 0, 0},
         L"abc",
         false,
         9},
        {"length beyond the stream", {0xFF, 'a', 0, 0, 0}, L"", true, 0},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        Testing::ExpectedReports reports;
        BitStreamArchive reader(testCase.bytes.data(), static_cast<int>(testCase.bytes.size()));
        // Two characters longer than the size given to ReadString, so that the marker at index 4
        // catches a write beyond the four allowed.
        wchar_t buffer[6];
        buffer[4] = L'#';
        int after = 0;
        reader.ReadString(L"text", buffer, 4);
        reader.ReadInt(L"after", after);
        // In the first case the length byte and five characters of four bytes take 21 bytes, and
        // the int 9 starts right there, so the two dropped characters must be skipped. In the
        // second, 255 characters are announced with four bytes left, so nothing is copied.
        EXPECT_EQ(std::wstring(buffer), testCase.expected);
        EXPECT_EQ(buffer[4], L'#');
        EXPECT_EQ(reader.HasFailed(), testCase.isFailed);
        EXPECT_EQ(after, testCase.after);
        // Cutting a string to its buffer is reported once, while a length the stream cannot hold
        // only sets the failed state.
        EXPECT_EQ(reports.GetCount(), testCase.isFailed ? 0 : 1);
    }
}

TEST(BitStreamArchiveTest, OverlongStringIsCutToWhatItsLengthHolds)
{
    Testing::ExpectedReports reports;
    std::wstring text(300, L'x');
    BitStreamArchive writer;
    // The length has 8 bits, so 255 is its maximum. Merely dropping the high bits of 300 would
    // announce 44 characters; the length is limited to 255 instead, and just that many characters
    // follow it.
    writer.WriteString(L"text", text.c_str(), 301);
    writer.WriteInt(L"after", 5);
    EXPECT_EQ(reports.GetExpressions(),
              (std::vector<std::wstring>{L"(unsigned int)(*data) <= CreateLargestUInt(bitCount)"}));

    BitStreamArchive reader(writer.GetData(), writer.GetSize());
    // Large enough for the full text, so the cut seen below was made by the writer.
    wchar_t buffer[301];
    int after = 0;
    reader.ReadString(L"text", buffer, 301);
    reader.ReadInt(L"after", after);
    EXPECT_EQ(std::wstring(buffer), std::wstring(255, L'x'));
    EXPECT_EQ(after, 5);
}

TEST(BitStreamArchiveTest, DoublesAreReportedButStillCarried)
{
    Testing::ExpectedReports reports;
    BitStreamArchive writer;
    writer.WriteDouble(L"x", 0.1);
    BitStreamArchive reader(writer.GetData(), writer.GetSize());
    double value = 0.0;
    reader.ReadDouble(L"x", value);
    EXPECT_EQ(value, 0.1);
    EXPECT_EQ(writer.GetSize(), 8);
    // One report comes from the write and one from the read, yet the full 64 bits travel and the
    // value comes back exactly.
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"false", L"false"}));
}

TEST(BitStreamArchiveTest, RewindOverwritesInPlace)
{
    BitStreamArchive stream;
    stream.WriteInt(L"a", -1);
    stream.Rewind();
    stream.WriteBits(L"b", 0, 4);
    // The size follows the position, now 4 bits in, while the byte count still covers the four
    // bytes written before the Rewind.
    EXPECT_EQ(stream.GetSize(), 1);
    EXPECT_EQ(stream.GetByteCount(), 4);
    // Reading starts at the current position, so without this the int would begin at bit 4.
    stream.Rewind();
    int value = 0;
    stream.ReadInt(L"a", value);
    // The four zero bits replaced the lowest four of the 32 ones, and the rest stayed.
    EXPECT_EQ(static_cast<uint32_t>(value), 0xFFFFFFF0u);
}

} // namespace Yarv

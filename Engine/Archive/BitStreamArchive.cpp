/*
 * Packs values into a byte array bit by bit and unpacks them in the same order. Writers and
 * readers come down to WriteRawBits and ReadRawBits, which share one position (m_ByteIndex,
 * m_BitIndex), so writing and then reading the same stream needs a Rewind in between. Compound
 * kinds pass through a small float or int array that ArchiveValues fills or consumes, and nested
 * objects call back into this archive. Nothing in the stream identifies a value, so one read of
 * the wrong width shifts the meaning of what follows. A read that does not fit marks the stream
 * failed and gives zero bits from then on.
 */
#include "Engine/Archive/BitStreamArchive.h"

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/ArchiveValues_local.h"
#include "Engine/Archive/SingleLineArchivable.h"
#include "Engine/Archive/Utf16_local.h"

#include <climits>
#include <cstring>
#include <type_traits>

namespace Yarv
{

namespace
{

constexpr int STRING_LENGTH_BITS = 8;
constexpr int STRING_UNIT_BITS = 32;
// The largest count that the 8-bit length field can hold. The two must change together, or the
// mask in WriteRawBits would cut the length while the units were still written.
constexpr int MAX_STRING_UNITS = 255;
// A stream is a command or a packet: far below this many bytes.
constexpr int MAX_STREAM_BYTES = INT_MAX / 16;

// Keeps the shifts in the raw bit loops in range. Both directions clamp alike, so a writer and a
// reader given the same odd count still move by the same number of bits.
int ClampBitCount(int bitCount)
{
    return bitCount < 0 ? 0 : (bitCount > 32 ? 32 : bitCount);
}

} // namespace

BitStreamArchive::BitStreamArchive() = default;

// Copies the received bytes, so the caller may release its buffer afterwards. With null bytes or a
// count of zero or less the stream stays empty, and the first read from it fails.
BitStreamArchive::BitStreamArchive(const void* bytes, int count)
{
    ASSERT(count >= 0);
    ASSERT(bytes != NULL || count == 0);
    if (bytes == nullptr || count <= 0)
    {
        return;
    }
    m_Stream.SetSize(count);
    memcpy(m_Stream.Begin(), bytes, static_cast<size_t>(count));
    m_ByteCount = count;
}

// Moves the position only: a stream that has failed stays failed, and later writes overwrite the
// stored bits in place.
void BitStreamArchive::Rewind()
{
    m_ByteIndex = 0;
    m_BitIndex = 0;
}

// Derived from the position and not from the stored byte count, so it must be asked before a
// Rewind. After 9 written bits the position is byte 1, bit 1, which gives 2 bytes.
int BitStreamArchive::GetSize() const
{
    return m_ByteIndex + (m_BitIndex > 0 ? 1 : 0);
}

// The pointer leads into the stream's own storage, which a later write may grow, so fetch it after
// the last write.
const unsigned char* BitStreamArchive::GetData() const
{
    ASSERT_TEXT(m_ByteCount > 0, L"stream.Size() > 0");
    return m_Stream.ConstBegin();
}

uint32_t BitStreamArchive::CreateLargestUInt(int bitCount)
{
    ASSERT_TEXT(static_cast<unsigned int>(bitCount) <= (sizeof(unsigned int) * 8U),
                L"(unsigned int)(bitCount) <= (sizeof(unsigned int) * 8U)");
    if (bitCount <= 0)
    {
        return 0;
    }
    // Shifting a 32-bit value by 32 is undefined in C++, so the full width needs its own branch.
    // Three bits give 8 - 1 = 7.
    return bitCount >= 32 ? 0xFFFFFFFFu : (1u << bitCount) - 1u;
}

int64_t BitStreamArchive::GetMaxRemainingValueCount() const
{
    const int64_t remaining = static_cast<int64_t>(m_ByteCount) * 8 - GetPosition();
    return remaining > 0 ? remaining : 0;
}

// Extends the bytes in use if needed, then stores the low bitCount bits of value from the current
// position on; higher bits of value are dropped. Expects a count from 0 to 32, which the callers
// ensure with constants or ClampBitCount.
void BitStreamArchive::WriteRawBits(uint32_t value, int bitCount)
{
    const int64_t neededBits = GetPosition() + bitCount;
    if (neededBits > static_cast<int64_t>(m_ByteCount) * 8)
    {
        // Rounds up to whole bytes: 9 bits need (9 + 7) / 8 = 2. A write over the limit returns
        // before the position or the byte count has changed.
        const int neededBytes = static_cast<int>((neededBits + 7) / 8);
        ASSERT(neededBytes <= MAX_STREAM_BYTES);
        if (neededBytes > MAX_STREAM_BYTES)
        {
            return;
        }
        if (neededBytes > m_Stream.Size())
        {
            // Starts at 16 bytes or more and doubles after that, so that many small writes rarely
            // reallocate. The storage is smaller than neededBytes here, so the doubled size stays
            // below twice MAX_STREAM_BYTES and cannot overflow an int.
            const int capacity =
                m_Stream.Size() * 2 > neededBytes ? m_Stream.Size() * 2 : (neededBytes < 16 ? 16 : neededBytes);
            m_Stream.Grow(capacity);
        }
        m_ByteCount = neededBytes;
    }

    unsigned char* const bytes = m_Stream.Begin();
    while (bitCount > 0)
    {
        // Takes as many bits as the current byte still has room for. Writing 5 (binary 101) in 3
        // bits at bit 6 puts the low two bits, 01, into bits 6 and 7, then the remaining 1 into
        // bit 0 of the next byte.
        const int take = 8 - m_BitIndex < bitCount ? 8 - m_BitIndex : bitCount;
        const uint32_t mask = (1u << take) - 1u;
        unsigned char& byte = bytes[m_ByteIndex];
        // Clears the target bits before setting them, so that overwriting after a Rewind works and
        // the neighbouring bits of the byte survive.
        byte = static_cast<unsigned char>((byte & ~(mask << m_BitIndex)) | ((value & mask) << m_BitIndex));
        value = take < 32 ? value >> take : 0;
        bitCount -= take;
        m_BitIndex += take;
        if (m_BitIndex == 8)
        {
            m_BitIndex = 0;
            ++m_ByteIndex;
        }
    }
}

uint32_t BitStreamArchive::ReadRawBits(int bitCount)
{
    // Checked before any bit is taken: a value is read whole or not at all, and a failed read
    // leaves the position where it was.
    if (HasFailed() || GetPosition() + bitCount > static_cast<int64_t>(m_ByteCount) * 8)
    {
        SetFailed();
        return 0;
    }
    const unsigned char* const bytes = m_Stream.ConstBegin();
    uint32_t value = 0;
    int shift = 0;
    while (bitCount > 0)
    {
        const int take = 8 - m_BitIndex < bitCount ? 8 - m_BitIndex : bitCount;
        const uint32_t mask = (1u << take) - 1u;
        // The pieces arrive lowest first, so each one goes above the bits already gathered; shift
        // counts those.
        value |= ((static_cast<uint32_t>(bytes[m_ByteIndex]) >> m_BitIndex) & mask) << shift;
        shift += take;
        bitCount -= take;
        m_BitIndex += take;
        if (m_BitIndex == 8)
        {
            m_BitIndex = 0;
            ++m_ByteIndex;
        }
    }
    return value;
}

// Reads each element as 32 bits, a float through its bit pattern and not by numeric conversion. If
// the stream ends midway, the elements before the end keep their real values and the rest come
// from zero bits.
template <typename T, int N>
void BitStreamArchive::ReadWords(T (&values)[N])
{
    for (T& value : values)
    {
        const uint32_t bits = ReadRawBits(32);
        if constexpr (std::is_same_v<T, float>)
        {
            value = ArchiveValues::BitsToFloat(bits);
        }
        else
        {
            value = static_cast<T>(bits);
        }
    }
}

template <typename T, int N>
void BitStreamArchive::WriteWords(const T (&values)[N])
{
    for (const T& value : values)
    {
        if constexpr (std::is_same_v<T, float>)
        {
            WriteRawBits(ArchiveValues::FloatToBits(value), 32);
        }
        else
        {
            WriteRawBits(static_cast<uint32_t>(value), 32);
        }
    }
}

// The bits come back without sign extension: 3 bits yield 0 to 7. A negative value survives only
// at the full 32 bits, which is why WriteBits compares the value as unsigned.
void BitStreamArchive::ReadBits(const wchar_t* label, int& value, int bitCount)
{
    ASSERT(bitCount > 0);
    value = static_cast<int>(ReadRawBits(ClampBitCount(bitCount)));
}

void BitStreamArchive::WriteBits(const wchar_t* label, const int& value, int bitCount)
{
    ASSERT(bitCount > 0);
    ASSERT_TEXT(static_cast<unsigned int>(value) <= CreateLargestUInt(bitCount),
                L"(unsigned int)(*data) <= CreateLargestUInt(bitCount)");
    WriteRawBits(static_cast<uint32_t>(value), ClampBitCount(bitCount));
}

void BitStreamArchive::ReadInt(const wchar_t* label, uint32_t& value)
{
    value = ReadRawBits(32);
}

void BitStreamArchive::ReadInt(const wchar_t* label, int& value)
{
    value = static_cast<int>(ReadRawBits(32));
}

void BitStreamArchive::WriteInt(const wchar_t* label, const uint32_t& value)
{
    WriteRawBits(value, 32);
}

void BitStreamArchive::WriteInt(const wchar_t* label, const int& value)
{
    WriteRawBits(static_cast<uint32_t>(value), 32);
}

void BitStreamArchive::ReadInt64(const wchar_t* label, int64_t& value)
{
    // Two separate statements fix the order of the reads; inside one expression the compiler could
    // evaluate them either way round.
    const uint64_t low = ReadRawBits(32);
    const uint64_t high = ReadRawBits(32);
    value = static_cast<int64_t>(low | (high << 32));
}

void BitStreamArchive::WriteInt64(const wchar_t* label, const int64_t& value)
{
    const uint64_t bits = static_cast<uint64_t>(value);
    WriteRawBits(static_cast<uint32_t>(bits), 32);
    WriteRawBits(static_cast<uint32_t>(bits >> 32), 32);
}

void BitStreamArchive::ReadFloat(const wchar_t* label, float& value)
{
    value = ArchiveValues::BitsToFloat(ReadRawBits(32));
}

void BitStreamArchive::WriteFloat(const wchar_t* label, const float& value)
{
    WriteRawBits(ArchiveValues::FloatToBits(value), 32);
}

void BitStreamArchive::ReadDouble(const wchar_t* label, double& value)
{
    // Doubles have no place in commands or packets.
    ASSERT(false);
    // Past the assertion the 64 bits are still consumed, matching WriteDouble, so the values after
    // them stay in step.
    int64_t bits = 0;
    ReadInt64(label, bits);
    value = ArchiveValues::BitsToDouble(static_cast<uint64_t>(bits));
}

void BitStreamArchive::WriteDouble(const wchar_t* label, const double& value)
{
    ASSERT(false);
    const int64_t bits = static_cast<int64_t>(ArchiveValues::DoubleToBits(value));
    WriteInt64(label, bits);
}

void BitStreamArchive::ReadBool(const wchar_t* label, bool& value)
{
    value = ReadRawBits(1) == 1;
}

void BitStreamArchive::WriteBool(const wchar_t* label, const bool& value)
{
    WriteRawBits(value ? 1u : 0u, 1);
}

void BitStreamArchive::ReadString(const wchar_t* label, wchar_t* buffer, int bufferSize)
{
    ASSERT(bufferSize > 0);
    Utf16::Decoder decoder(buffer, bufferSize);
    const int stringLength = static_cast<int>(ReadRawBits(STRING_LENGTH_BITS));
    // Tests the announced length against the bits left before reading any unit: a length of 3
    // needs 96 bits. A failed length read gives 0 and passes this test, so HasFailed is asked
    // separately below.
    if (GetMaxRemainingValueCount() < static_cast<int64_t>(stringLength) * STRING_UNIT_BITS)
    {
        SetFailed();
    }
    if (HasFailed())
    {
        // Finishing the decoder with nothing pushed leaves the buffer as an empty string in the
        // stream would.
        decoder.Finish();
        return;
    }
    // Every stored unit is consumed, so that the values after the string stay in step.
    for (int i = 0; i < stringLength; ++i)
    {
        decoder.Push(static_cast<uint16_t>(ReadRawBits(STRING_UNIT_BITS)));
    }
    decoder.Finish();
    ASSERT_TEXT(decoder.GetCharacterCount() < bufferSize, L"stringLength < bufferSize");
}

void BitStreamArchive::WriteString(const wchar_t* label, const wchar_t* text, int bufferSize)
{
    ASSERT(text != NULL);
    if (text == nullptr)
    {
        text = L"";
    }
    // The length field holds 255 units: a longer text is reported and cut to whole characters.
    int unitCount = 0;
    // Characters are counted apart from units because one character may encode to two units. The
    // first pass only measures, since the length must precede the text.
    int characterCount = 0;
    for (const wchar_t* p = text; *p != 0; ++p)
    {
        uint16_t units[2];
        const int count = Utf16::Encode(*p, units);
        // With 254 units counted, a two-unit character would make 256, so the text ends at 254 and
        // the pair is not split.
        if (unitCount + count > MAX_STRING_UNITS)
        {
            const int fullLength = Utf16::GetLength(text);
            ASSERT_TEXT(static_cast<unsigned int>(fullLength) <= CreateLargestUInt(STRING_LENGTH_BITS),
                        L"(unsigned int)(*data) <= CreateLargestUInt(bitCount)");
            break;
        }
        unitCount += count;
        ++characterCount;
    }
    WriteRawBits(static_cast<uint32_t>(unitCount), STRING_LENGTH_BITS);
    // Encodes the same characters again, so the number of units written equals the length just
    // stored.
    for (int i = 0; i < characterCount; ++i)
    {
        uint16_t units[2];
        const int count = Utf16::Encode(text[i], units);
        for (int j = 0; j < count; ++j)
        {
            WriteRawBits(units[j], STRING_UNIT_BITS);
        }
    }
}

// The vector is assigned even when the stream fails, so callers must ask HasFailed before they use
// it.
void BitStreamArchive::ReadVector3(const wchar_t* label, Vector3& vector)
{
    float values[3];
    ReadWords(values);
    ArchiveValues::Set(vector, values);
}

void BitStreamArchive::WriteVector3(const wchar_t* label, const Vector3& vector)
{
    float values[3];
    ArchiveValues::Get(vector, values);
    WriteWords(values);
}

void BitStreamArchive::ReadMatrix33(const wchar_t* label, Matrix33& matrix)
{
    float values[9];
    ReadWords(values);
    ArchiveValues::Set(matrix, values);
}

void BitStreamArchive::WriteMatrix33(const wchar_t* label, const Matrix33& matrix)
{
    float values[9];
    ArchiveValues::Get(matrix, values);
    WriteWords(values);
}

void BitStreamArchive::ReadMatrix44(const wchar_t* label, Matrix44& matrix)
{
    float values[16];
    ReadWords(values);
    ArchiveValues::Set(matrix, values);
}

void BitStreamArchive::WriteMatrix44(const wchar_t* label, const Matrix44& matrix)
{
    float values[16];
    ArchiveValues::Get(matrix, values);
    WriteWords(values);
}

// Fills the caller's array directly; no conversion through ArchiveValues is needed.
void BitStreamArchive::ReadFloat4(const wchar_t* label, float (&values)[4])
{
    ReadWords(values);
}

void BitStreamArchive::WriteFloat4(const wchar_t* label, const float (&values)[4])
{
    WriteWords(values);
}

void BitStreamArchive::ReadColor(const wchar_t* label, Color& color)
{
    float values[4];
    ReadWords(values);
    ArchiveValues::Set(color, values);
}

void BitStreamArchive::WriteColor(const wchar_t* label, const Color& color)
{
    float values[4];
    ArchiveValues::Get(color, values);
    WriteWords(values);
}

void BitStreamArchive::ReadRect(const wchar_t* label, Rectangle& rectangle)
{
    int values[4];
    ReadWords(values);
    ArchiveValues::Set(rectangle, values);
}

void BitStreamArchive::WriteRect(const wchar_t* label, const Rectangle& rectangle)
{
    int values[4];
    ArchiveValues::Get(rectangle, values);
    WriteWords(values);
}

// IntSize and Point both take two 32-bit words, and the stream does not record which of them was
// written.
void BitStreamArchive::ReadIntPair(const wchar_t* label, IntSize& size)
{
    int values[2];
    ReadWords(values);
    ArchiveValues::Set(size, values);
}

void BitStreamArchive::WriteIntPair(const wchar_t* label, const IntSize& size)
{
    int values[2];
    ArchiveValues::Get(size, values);
    WriteWords(values);
}

void BitStreamArchive::ReadIntPair(const wchar_t* label, Point& point)
{
    int values[2];
    ReadWords(values);
    ArchiveValues::Set(point, values);
}

void BitStreamArchive::WriteIntPair(const wchar_t* label, const Point& point)
{
    int values[2];
    ArchiveValues::Get(point, values);
    WriteWords(values);
}

// The object chooses what to read and calls back into this archive, so its Read must mirror its
// Write bit for bit.
void BitStreamArchive::ReadSingleLine(const wchar_t* label, SingleLineArchivable& object)
{
    object.Read(label, *this);
}

void BitStreamArchive::WriteSingleLine(const wchar_t* label, const SingleLineArchivable& object)
{
    object.Write(label, *this);
}

// Neither the label nor a block boundary is stored. A Load that reads more or less than Save wrote
// therefore shifts the values after the block.
void BitStreamArchive::ReadBlock(const wchar_t* label, Archivable& object)
{
    object.Load(*this);
}

void BitStreamArchive::WriteBlock(const wchar_t* label, const Archivable& object)
{
    object.Save(*this);
}

} // namespace Yarv

/*
 * Stores values in a file as bare little-endian bytes, without labels, type tags or padding. Reads
 * pass through ReadBytes, which refuses to go on once the archive has failed, so one short read
 * stops the later ones as well. Scalar reads then decode the bytes and add the value to the
 * running sum; the scalar writers leave the sum alone. Compound kinds travel as flat arrays from
 * ArchiveValues, while blocks and single lines call back into the object with this archive. Since
 * position alone identifies a value, reads must repeat the order and kinds of the writes.
 */
#include "Engine/Archive/BinaryFileArchive.h"

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/ArchiveSum.h"
#include "Engine/Archive/ArchiveValues_local.h"
#include "Engine/Archive/SingleLineArchivable.h"
#include "Engine/Archive/Utf16_local.h"
#include "Engine/File/File.h"

namespace Yarv
{

namespace
{

// Only the size of the working buffer for strings; it leaves no trace in the file and may change
// freely.
constexpr int STRING_CHUNK_UNITS = 256;

// Built from shifts, so it works on machines of either byte order: the bytes 78 56 34 12 give
// 0x12345678. The casts come before the shifts to keep the top byte out of a signed int's sign
// bit.
uint32_t LoadLittleEndian32(const unsigned char* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

void StoreLittleEndian32(uint32_t value, unsigned char* bytes)
{
    bytes[0] = static_cast<unsigned char>(value);
    bytes[1] = static_cast<unsigned char>(value >> 8);
    bytes[2] = static_cast<unsigned char>(value >> 16);
    bytes[3] = static_cast<unsigned char>(value >> 24);
}

} // namespace

// The gate for reading raw bytes. Callers must use the data only when it returns true. Without a
// file it returns false but does not itself mark the archive failed.
bool BinaryFileArchive::ReadBytes(void* data, int count)
{
    if (HasFailed() || m_pFile == nullptr)
    {
        return false;
    }
    if (!m_pFile->Read(data, 1, count))
    {
        SetFailed();
        return false;
    }
    return true;
}

// Without a file, the bytes are dropped.
void BinaryFileArchive::WriteBytes(const void* data, int count)
{
    if (m_pFile != nullptr)
    {
        m_pFile->Write(data, 1, count);
    }
}

// Leaves the running sum to the caller, because the same four bytes count differently as an int, a
// float or the length of a string. The local buffer keeps value untouched when the read fails.
bool BinaryFileArchive::ReadWord(uint32_t& value)
{
    unsigned char bytes[4];
    if (!ReadBytes(bytes, 4))
    {
        return false;
    }
    value = LoadLittleEndian32(bytes);
    return true;
}

void BinaryFileArchive::ReadInt(const wchar_t* label, uint32_t& value)
{
    if (ReadWord(value))
    {
        AddToRunningSum(value);
    }
}

void BinaryFileArchive::ReadInt(const wchar_t* label, int& value)
{
    // Preset with the current value, so that a failed read writes the same number back. The
    // unsigned overload adds to the sum; adding here as well would count the value twice.
    uint32_t bits = static_cast<uint32_t>(value);
    ReadInt(label, bits);
    value = static_cast<int>(bits);
}

void BinaryFileArchive::ReadFloat(const wchar_t* label, float& value)
{
    uint32_t bits = 0;
    if (ReadWord(bits))
    {
        value = ArchiveValues::BitsToFloat(bits);
        // Adds a checksum of the float's bits, not the raw word as an int would.
        AddToRunningSum(ArchiveSum::FromFloat(value));
    }
}

void BinaryFileArchive::ReadDouble(const wchar_t* label, double& value)
{
    unsigned char bytes[8];
    // All eight bytes are read in one call, so a file that ends between the two halves does not
    // leave a half-changed value.
    if (ReadBytes(bytes, 8))
    {
        const uint64_t bits = static_cast<uint64_t>(LoadLittleEndian32(bytes)) |
                              (static_cast<uint64_t>(LoadLittleEndian32(bytes + 4)) << 32);
        value = ArchiveValues::BitsToDouble(bits);
        AddToRunningSum(ArchiveSum::FromDouble(value));
    }
}

void BinaryFileArchive::ReadBool(const wchar_t* label, bool& value)
{
    unsigned char byte;
    if (ReadBytes(&byte, 1))
    {
        // Any byte other than 0 reads as true, and the sum takes the resulting bool: a stored 2
        // adds 1, just like a stored 1.
        value = byte != 0;
        AddToRunningSum(ArchiveSum::FromBool(value));
    }
}

void BinaryFileArchive::ReadString(const wchar_t* label, wchar_t* buffer, int bufferSize)
{
    ASSERT(bufferSize > 0);
    Utf16::Decoder decoder(buffer, bufferSize);
    uint32_t storedCount = 0;
    // The count is in UTF-16 units, not bytes, and does not enter the running sum. A stored count
    // of 2^31 or more turns negative in the cast, as 0xFFFFFFFF becomes -1, and so joins the
    // failed read in the branch below.
    const int numChars = ReadWord(storedCount) ? static_cast<int>(storedCount) : -1;
    if (numChars < 0)
    {
        // Either the count could not be read or it is impossible: the file is damaged.
        SetFailed();
        decoder.Finish();
        return;
    }

    // Every stored unit is consumed, so that the values after the string stay in step; what does
    // not fit the buffer is dropped. A count larger than the file fails at the file's end.
    unsigned char bytes[STRING_CHUNK_UNITS * 2];
    int remaining = numChars;
    while (remaining > 0)
    {
        // The last chunk is cut to what is left, so reading stops exactly at the next value: 600
        // units are read as 256, 256 and 88.
        const int chunk = remaining < STRING_CHUNK_UNITS ? remaining : STRING_CHUNK_UNITS;
        if (!ReadBytes(bytes, chunk * 2))
        {
            // ReadBytes has already marked the failure; leaving the loop rather than the function
            // lets the decoder finish.
            break;
        }
        for (int i = 0; i < chunk; ++i)
        {
            // Low byte first: 41 00 is the unit 0x0041.
            const uint16_t unit = static_cast<uint16_t>(bytes[i * 2] | (bytes[i * 2 + 1] << 8));
            decoder.Push(unit);
            // Counts units that the buffer has no room for too, so the sum does not depend on the
            // reader's buffer size.
            AddToRunningSum(unit);
        }
        remaining -= chunk;
    }
    decoder.Finish();
    ASSERT_TEXT(decoder.GetCharacterCount() < bufferSize, L"numChars < bufferSize");
}

void BinaryFileArchive::ReadVector3(const wchar_t* label, Vector3& vector)
{
    float values[3];
    // Loads the current components first, so that one which ReadFloats does not fill goes back
    // unchanged. The other compound readers do the same.
    ArchiveValues::Get(vector, values);
    ReadFloats(label, values);
    ArchiveValues::Set(vector, values);
}

void BinaryFileArchive::ReadMatrix33(const wchar_t* label, Matrix33& matrix)
{
    float values[9];
    ArchiveValues::Get(matrix, values);
    ReadFloats(label, values);
    ArchiveValues::Set(matrix, values);
}

void BinaryFileArchive::ReadMatrix44(const wchar_t* label, Matrix44& matrix)
{
    float values[16];
    ArchiveValues::Get(matrix, values);
    ReadFloats(label, values);
    ArchiveValues::Set(matrix, values);
}

// The target is already a flat array, so it needs no copy in and out.
void BinaryFileArchive::ReadFloat4(const wchar_t* label, float (&values)[4])
{
    ReadFloats(label, values);
}

void BinaryFileArchive::ReadColor(const wchar_t* label, Color& color)
{
    float values[4];
    ArchiveValues::Get(color, values);
    ReadFloats(label, values);
    ArchiveValues::Set(color, values);
}

void BinaryFileArchive::ReadRect(const wchar_t* label, Rectangle& rectangle)
{
    int values[4];
    ArchiveValues::Get(rectangle, values);
    // Edges are whole numbers and go through ReadInts, so they are stored as ints, not as floats.
    ReadInts(label, values);
    ArchiveValues::Set(rectangle, values);
}

void BinaryFileArchive::ReadIntPair(const wchar_t* label, IntSize& size)
{
    int values[2];
    ArchiveValues::Get(size, values);
    ReadInts(label, values);
    ArchiveValues::Set(size, values);
}

void BinaryFileArchive::ReadIntPair(const wchar_t* label, Point& point)
{
    int values[2];
    ArchiveValues::Get(point, values);
    ReadInts(label, values);
    ArchiveValues::Set(point, values);
}

// A line has no meaning in this form. The object reads its own values from this archive, and
// nothing marks where they end.
void BinaryFileArchive::ReadSingleLine(const wchar_t* label, SingleLineArchivable& object)
{
    object.Read(label, *this);
}

// No length or end mark is stored, so a Load that reads one value too few or too many shifts what
// follows the block. A failure inside the block is visible to the caller, as both share this
// archive.
void BinaryFileArchive::ReadBlock(const wchar_t* label, Archivable& object)
{
    object.Load(*this);
}

// Also carries floats and string lengths, so a change of its byte layout reaches those too.
void BinaryFileArchive::WriteInt(const wchar_t* label, const uint32_t& value)
{
    unsigned char bytes[4];
    StoreLittleEndian32(value, bytes);
    WriteBytes(bytes, 4);
}

void BinaryFileArchive::WriteInt(const wchar_t* label, const int& value)
{
    // The cast keeps the bits: -1 is stored as FF FF FF FF and comes back as -1 through the
    // reverse cast in ReadInt.
    WriteInt(label, static_cast<uint32_t>(value));
}

void BinaryFileArchive::WriteFloat(const wchar_t* label, const float& value)
{
    // Stores the exact bits, without rounding: 1.0f is 0x3F800000, in the file 00 00 80 3F.
    WriteInt(label, ArchiveValues::FloatToBits(value));
}

void BinaryFileArchive::WriteDouble(const wchar_t* label, const double& value)
{
    const uint64_t bits = ArchiveValues::DoubleToBits(value);
    unsigned char bytes[8];
    // The low half goes first, where ReadDouble expects it.
    StoreLittleEndian32(static_cast<uint32_t>(bits), bytes);
    StoreLittleEndian32(static_cast<uint32_t>(bits >> 32), bytes + 4);
    WriteBytes(bytes, 8);
}

void BinaryFileArchive::WriteBool(const wchar_t* label, const bool& value)
{
    // Takes one byte, not four, so a bool and an int cannot stand in for each other in the file.
    const unsigned char byte = value ? 1 : 0;
    WriteBytes(&byte, 1);
}

// Writes up to the terminating zero, which the text must have; bufferSize plays no part here. The
// terminator itself is not stored, since the count gives the length.
void BinaryFileArchive::WriteString(const wchar_t* label, const wchar_t* text, int bufferSize)
{
    ASSERT(text != NULL);
    if (text == nullptr)
    {
        // A null text is written as an empty one, so that its count still takes its place in the
        // file.
        text = L"";
    }
    // Must equal the number of units the loop below writes, because ReadString consumes exactly
    // that many. A character that needs a surrogate pair counts as two.
    WriteInt(label, Utf16::GetLength(text));
    // The 4 spare bytes hold a surrogate pair that starts just before the limit: at most 510 bytes
    // are waiting when a character is added, and 510 + 4 = 514 fits into 516.
    unsigned char bytes[STRING_CHUNK_UNITS * 2 + 4];
    int count = 0;
    for (const wchar_t* p = text; *p != 0; ++p)
    {
        uint16_t units[2];
        const int unitCount = Utf16::Encode(*p, units);
        for (int i = 0; i < unitCount; ++i)
        {
            bytes[count++] = static_cast<unsigned char>(units[i]);
            bytes[count++] = static_cast<unsigned char>(units[i] >> 8);
        }
        // Tested after a whole character, so a chunk may be slightly over 512 bytes; the reader
        // does not depend on where chunks end.
        if (count >= STRING_CHUNK_UNITS * 2)
        {
            WriteBytes(bytes, count);
            count = 0;
        }
    }
    // Writes the rest of the last chunk. An empty text leaves nothing here and consists of its
    // count alone.
    if (count > 0)
    {
        WriteBytes(bytes, count);
    }
}

// Flattens the value with the same Get that its reader uses, so both sides agree on the component
// order.
void BinaryFileArchive::WriteVector3(const wchar_t* label, const Vector3& vector)
{
    float values[3];
    ArchiveValues::Get(vector, values);
    WriteFloats(label, values);
}

void BinaryFileArchive::WriteMatrix33(const wchar_t* label, const Matrix33& matrix)
{
    float values[9];
    ArchiveValues::Get(matrix, values);
    WriteFloats(label, values);
}

void BinaryFileArchive::WriteMatrix44(const wchar_t* label, const Matrix44& matrix)
{
    float values[16];
    ArchiveValues::Get(matrix, values);
    WriteFloats(label, values);
}

void BinaryFileArchive::WriteFloat4(const wchar_t* label, const float (&values)[4])
{
    WriteFloats(label, values);
}

void BinaryFileArchive::WriteColor(const wchar_t* label, const Color& color)
{
    float values[4];
    ArchiveValues::Get(color, values);
    WriteFloats(label, values);
}

void BinaryFileArchive::WriteRect(const wchar_t* label, const Rectangle& rectangle)
{
    int values[4];
    ArchiveValues::Get(rectangle, values);
    WriteInts(label, values);
}

// Writes the same form as the Point overload; only the matching call on reading restores the right
// type.
void BinaryFileArchive::WriteIntPair(const wchar_t* label, const IntSize& size)
{
    int values[2];
    ArchiveValues::Get(size, values);
    WriteInts(label, values);
}

void BinaryFileArchive::WriteIntPair(const wchar_t* label, const Point& point)
{
    int values[2];
    ArchiveValues::Get(point, values);
    WriteInts(label, values);
}

void BinaryFileArchive::WriteSingleLine(const wchar_t* label, const SingleLineArchivable& object)
{
    object.Write(label, *this);
}

// Adds nothing of its own to the file: the block is just the values that Save writes, in its
// order.
void BinaryFileArchive::WriteBlock(const wchar_t* label, const Archivable& object)
{
    object.Save(*this);
}

} // namespace Yarv

/*
 * Records a sequence of archive writes in a binary file and later plays it back into another
 * archive. BeginWrite opens the file, the Write methods append records while it is open, and
 * EndWrite adds the closing tag and closes it. A record is a tag word, a label and a payload; a
 * block's payload is further records up to an end tag. Replay walks the records and calls the
 * matching Write method on the target, recursing through ArchivableNode for blocks. One
 * ReplayState is shared by all nesting levels, so damage found deep inside stops the whole replay.
 */
#include "Engine/Archive/CacheArchive.h"

#include "Engine/Archive/ArchiveValues_local.h"
#include "Engine/Archive/SingleLineArchivable.h"
#include "Engine/Archive/Utf16_local.h"
#include "Engine/File/FileSystem.h"
#include "Engine/String/FixedString.h"

namespace Yarv
{

namespace
{

// The text buffer size for both directions: strings pass through a buffer of this size when
// written and again when replayed. Labels are written in full and limited only on replay.
constexpr int CACHE_TEXT_SIZE = 256;
// Blocks nest a few levels deep in real data; a deeper nesting is a damaged file, and each level
// costs stack in the replay.
constexpr int MAX_BLOCK_DEPTH = 64;
// Text goes to and from the file in pieces of about this many units, so a long label needs no
// allocation.
constexpr int TEXT_CHUNK_UNITS = 128;

} // namespace

// The progress of one replay. It lives on the stack of Replay, and the block nodes point to it, so
// they must not outlive that call.
struct CacheArchive::ReplayState
{
    // Borrowed: Replay opens and closes it. Nested levels continue from its current position.
    File* m_pFile = nullptr;
    // Once set it is not cleared, and ReadWord refuses to read any further.
    bool m_IsDamaged = false;
    // The number of blocks now open around the record being read; 0 at the top level of the file.
    int m_Depth = 0;
};

namespace
{

using ReplayState = CacheArchive::ReplayState;

// Builds the word from single bytes, lowest first, so the result does not depend on the byte order
// of the machine: 2C 01 00 00 gives 0x012C = 300. On failure word is left unchanged.
bool ReadWord(ReplayState& state, uint32_t& word)
{
    if (state.m_IsDamaged)
    {
        return false;
    }
    unsigned char bytes[4];
    if (!state.m_pFile->Read(bytes, 1, 4))
    {
        state.m_IsDamaged = true;
        return false;
    }
    word = static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    return true;
}

// Stops at the first failed word and leaves the rest of the array unset, so callers must not use
// it after false.
template <int N>
bool ReadWords(ReplayState& state, uint32_t (&words)[N])
{
    for (uint32_t& word : words)
    {
        if (!ReadWord(state, word))
        {
            return false;
        }
    }
    return true;
}

// A label or a string: its length, its code units and the terminating unit. What does not fit the
// buffer is read and dropped.
bool ReadText(ReplayState& state, FixedString<CACHE_TEXT_SIZE>& text)
{
    uint32_t word = 0;
    if (!ReadWord(state, word))
    {
        return false;
    }
    // Taken as signed, so that a damaged length such as FFFFFFFF becomes -1 and is rejected. The
    // 64-bit type keeps (length + 1) * 2 from overflowing.
    const int64_t length = static_cast<int32_t>(word);
    // Compares the whole text, terminator included, with what the file still holds before reading
    // it. A length of 3 needs 4 units, or 8 bytes.
    if (length < 0 || (length + 1) * 2 > state.m_pFile->GetRemainingSize())
    {
        state.m_IsDamaged = true;
        return false;
    }
    // One decoder serves all chunks, so the two units of a character may fall on either side of a
    // chunk border.
    Utf16::Decoder decoder(text.GetText(), CACHE_TEXT_SIZE);
    unsigned char bytes[TEXT_CHUNK_UNITS * 2];
    int64_t remaining = length + 1;
    while (remaining > 0)
    {
        const int chunk = static_cast<int>(remaining < TEXT_CHUNK_UNITS ? remaining : TEXT_CHUNK_UNITS);
        if (!state.m_pFile->Read(bytes, 2, chunk))
        {
            state.m_IsDamaged = true;
            return false;
        }
        // For a length of 128, 129 units are read: a first chunk of 128 text units, then a chunk
        // of 1 that is the terminator alone and pushes nothing.
        remaining -= chunk;
        // The last unit is the terminator.
        const int textUnits = remaining == 0 ? chunk - 1 : chunk;
        for (int i = 0; i < textUnits; ++i)
        {
            decoder.Push(static_cast<uint16_t>(bytes[i * 2] | (bytes[i * 2 + 1] << 8)));
        }
    }
    decoder.Finish();
    return true;
}

template <int N>
void ToFloats(const uint32_t (&words)[N], float (&values)[N])
{
    for (int i = 0; i < N; ++i)
    {
        values[i] = ArchiveValues::BitsToFloat(words[i]);
    }
}

template <int N>
void ToInts(const uint32_t (&words)[N], int (&values)[N])
{
    for (int i = 0; i < N; ++i)
    {
        values[i] = static_cast<int>(words[i]);
    }
}

// Replays records into the target up to the end tag of the current block (or of the file).
void ReplayRecords(ReplayState& state, Archive& target)
{
    for (;;)
    {
        // WriteBlock returns no result, so damage inside a nested block shows up here, when the
        // outer level comes round for its next record.
        if (state.m_IsDamaged)
        {
            return;
        }
        // A file that ends between records was cut short: nothing more to replay.
        if (state.m_pFile->IsAtEnd())
        {
            state.m_IsDamaged = true;
            return;
        }
        uint32_t tag = 0;
        if (!ReadWord(state, tag))
        {
            return;
        }
        // An end tag carries no label, so it has to be recognised before ReadText below. At depth
        // 0 it ends the file, otherwise the innermost block.
        if (tag == CacheArchive::TAG_END)
        {
            return;
        }
        // An unknown tag gives no payload size, so there is no way to find the next record and the
        // replay must stop. This bound has to move if a tag above TAG_COLOR is added.
        if (tag > CacheArchive::TAG_COLOR)
        {
            ASSERT(false);
            state.m_IsDamaged = true;
            return;
        }

        FixedString<CACHE_TEXT_SIZE> label;
        if (!ReadText(state, label))
        {
            return;
        }
        // Each case must consume exactly the payload that its Write method stored; otherwise the
        // next tag would be read from the middle of a value.
        switch (tag)
        {
            case CacheArchive::TAG_BLOCK:
            {
                // The file's own level has depth 0, so 64 nested blocks are accepted and the 65th
                // counts as damage.
                if (state.m_Depth >= MAX_BLOCK_DEPTH)
                {
                    state.m_IsDamaged = true;
                    return;
                }
                // The node holds no data, only access to the file and the state. The target's
                // WriteBlock is expected to call Save once, during the call, and this consumes the
                // nested records and their end tag. Without it, the nested records would be
                // replayed at this level and their end tag would close it too early.
                const CacheArchive::ArchivableNode node(state.m_pFile, &state);
                ++state.m_Depth;
                target.WriteBlock(label, node);
                --state.m_Depth;
                break;
            }
            case CacheArchive::TAG_INT:
            case CacheArchive::TAG_UNSIGNED_INT:
            case CacheArchive::TAG_FLOAT:
            {
                uint32_t word = 0;
                if (!ReadWord(state, word))
                {
                    return;
                }
                // The three kinds share a one-word payload; the tag decides the overload, so the
                // target sees the signed or unsigned call that was recorded.
                if (tag == CacheArchive::TAG_INT)
                {
                    target.WriteInt(label, static_cast<int>(word));
                }
                else if (tag == CacheArchive::TAG_UNSIGNED_INT)
                {
                    target.WriteInt(label, word);
                }
                else
                {
                    target.WriteFloat(label, ArchiveValues::BitsToFloat(word));
                }
                break;
            }
            case CacheArchive::TAG_DOUBLE:
            {
                uint32_t words[2];
                if (!ReadWords(state, words))
                {
                    return;
                }
                // The low word comes first, as WriteDouble stores it. The high word is widened
                // before the shift, since shifting a 32-bit value by 32 is undefined.
                target.WriteDouble(label,
                                   ArchiveValues::BitsToDouble(words[0] | (static_cast<uint64_t>(words[1]) << 32)));
                break;
            }
            case CacheArchive::TAG_BOOL:
            {
                // The one payload that is a single byte and not whole words; any value but 0
                // counts as true.
                unsigned char byte = 0;
                if (!state.m_pFile->Read(&byte, 1, 1))
                {
                    state.m_IsDamaged = true;
                    return;
                }
                target.WriteBool(label, byte != 0);
                break;
            }
            case CacheArchive::TAG_STRING:
            {
                FixedString<CACHE_TEXT_SIZE> text;
                if (!ReadText(state, text))
                {
                    return;
                }
                target.WriteString(label, text, CACHE_TEXT_SIZE);
                break;
            }
            case CacheArchive::TAG_VECTOR3:
            {
                uint32_t words[3];
                float values[3];
                if (!ReadWords(state, words))
                {
                    return;
                }
                ToFloats(words, values);
                ArchiveValues::WriteVector3(target, label, values);
                break;
            }
            case CacheArchive::TAG_MATRIX33:
            {
                uint32_t words[9];
                float values[9];
                if (!ReadWords(state, words))
                {
                    return;
                }
                ToFloats(words, values);
                ArchiveValues::WriteMatrix33(target, label, values);
                break;
            }
            case CacheArchive::TAG_MATRIX44:
            {
                uint32_t words[16];
                float values[16];
                if (!ReadWords(state, words))
                {
                    return;
                }
                ToFloats(words, values);
                ArchiveValues::WriteMatrix44(target, label, values);
                break;
            }
            case CacheArchive::TAG_FLOAT4:
            case CacheArchive::TAG_COLOR:
            {
                uint32_t words[4];
                float values[4];
                if (!ReadWords(state, words))
                {
                    return;
                }
                ToFloats(words, values);
                // Both kinds store four float words, and the tag alone keeps a colour from
                // arriving as a plain float array.
                if (tag == CacheArchive::TAG_FLOAT4)
                {
                    target.WriteFloat4(label, values);
                }
                else
                {
                    ArchiveValues::WriteColor(target, label, values);
                }
                break;
            }
            case CacheArchive::TAG_POINT:
            case CacheArchive::TAG_SIZE:
            {
                uint32_t words[2];
                int values[2];
                if (!ReadWords(state, words))
                {
                    return;
                }
                ToInts(words, values);
                // Point and size have the same two-word payload, so the choice between them rests
                // on the tag.
                if (tag == CacheArchive::TAG_POINT)
                {
                    ArchiveValues::WritePoint(target, label, values);
                }
                else
                {
                    ArchiveValues::WriteSize(target, label, values);
                }
                break;
            }
            case CacheArchive::TAG_RECT:
            {
                uint32_t words[4];
                int values[4];
                if (!ReadWords(state, words))
                {
                    return;
                }
                ToInts(words, values);
                ArchiveValues::WriteRect(target, label, values);
                break;
            }
            default:
                break;
        }
    }
}

} // namespace

// A node can only be saved: it is a source of records for the target and has nowhere to put loaded
// values.
void CacheArchive::ArchivableNode::Load(Archive& archive)
{
    ASSERT(false);
}

// Continues the replay one level down, from the current file position to the block's end tag. The
// node is const, but the state behind its pointer is not, so the reading position and the damage
// flag still advance.
void CacheArchive::ArchivableNode::Save(Archive& archive) const
{
    ReplayRecords(*m_pState, archive);
}

// Expects EndWrite to have been called. A file closed here instead gets no end tag, so a later
// Replay reports it as damaged.
CacheArchive::~CacheArchive()
{
    ASSERT_TEXT(m_pWriteFile == nullptr, L"writeFile == NULL");
    if (m_pWriteFile != nullptr)
    {
        FileSystem::CloseFile(m_pWriteFile);
        m_pWriteFile = nullptr;
    }
}

void CacheArchive::BeginWrite(const wchar_t* path)
{
    // A cache left read-only (by a copy, say) must still be replaced; a new one has nothing to
    // clear.
    if (FileSystem::DoesFileExist(path))
    {
        FileSystem::SetReadOnly(path, false);
    }
    ASSERT_TEXT(m_pWriteFile == nullptr, L"writeFile == NULL");
    // A recording still open is closed without its end tag before the new one starts.
    if (m_pWriteFile != nullptr)
    {
        FileSystem::CloseFile(m_pWriteFile);
    }
    // If the file cannot be opened, the pointer is null and the Write methods then record nothing.
    m_pWriteFile = FileSystem::OpenFile(path, FileAccess::Write, FileTranslation::Binary);
}

void CacheArchive::EndWrite()
{
    ASSERT_TEXT(m_pWriteFile != nullptr, L"writeFile != NULL");
    if (m_pWriteFile == nullptr)
    {
        return;
    }
    // Closes the top level. Replay relies on this tag to tell a complete file from one that was
    // cut short at a record border.
    WriteTag(TAG_END);
    FileSystem::CloseFile(m_pWriteFile);
    m_pWriteFile = nullptr;
}

// True only when the replay reached the end tag of the top level. Records are passed on as they
// are read, so after false because of damage the target may already hold part of the data, and the
// caller has to decide what to do with it.
bool CacheArchive::Replay(const wchar_t* path, Archive& target)
{
    File* pFile = FileSystem::OpenFile(path, FileAccess::Read, FileTranslation::Binary);
    ASSERT_TEXT(pFile != nullptr, L"file != 0");
    if (pFile == nullptr)
    {
        return false;
    }
    ReplayState state;
    state.m_pFile = pFile;
    ReplayRecords(state, target);
    FileSystem::CloseFile(pFile);
    // The file is closed before the message appears, so it is not held open while the box is
    // shown.
    if (state.m_IsDamaged)
    {
        Report::ErrorBox(L"The cache file '%s' is damaged: only what it held before the damage was replayed.\n", path);
        return false;
    }
    return true;
}

// The Read methods only assert and leave their target untouched, because recorded values come back
// through Replay as writes and are not pulled out one by one.
void CacheArchive::ReadBits(const wchar_t* label, int& value, int bitCount)
{
    ASSERT(false);
}

void CacheArchive::ReadInt(const wchar_t* label, uint32_t& value)
{
    ASSERT(false);
}

void CacheArchive::ReadInt(const wchar_t* label, int& value)
{
    ASSERT(false);
}

void CacheArchive::ReadSingleLine(const wchar_t* label, SingleLineArchivable& object)
{
    ASSERT(false);
}

void CacheArchive::ReadBlock(const wchar_t* label, Archivable& object)
{
    ASSERT(false);
}

// The counterpart of ReadWord, lowest byte first. It uses the file without a test, so callers
// check that one is open.
void CacheArchive::WriteWord(uint32_t word)
{
    const unsigned char bytes[4] = {static_cast<unsigned char>(word), static_cast<unsigned char>(word >> 8),
                                    static_cast<unsigned char>(word >> 16), static_cast<unsigned char>(word >> 24)};
    m_pWriteFile->Write(bytes, 1, 4);
}

void CacheArchive::WriteTag(Tag tag)
{
    if (m_pWriteFile != nullptr)
    {
        WriteWord(static_cast<uint32_t>(tag));
    }
}

// Writes the length in units without the terminator, then the units, then a zero unit. The text
// "ab" becomes the word 2 and the bytes 61 00 62 00 00 00. The caller must have checked that the
// file is open, and null text is stored as empty.
void CacheArchive::WriteText(const wchar_t* text)
{
    if (text == nullptr)
    {
        text = L"";
    }
    WriteWord(static_cast<uint32_t>(Utf16::GetLength(text)));
    // The four spare bytes make room for one last two-unit character: the buffer is flushed at 256
    // bytes, so at most 254 are waiting when up to 4 more are added.
    unsigned char bytes[TEXT_CHUNK_UNITS * 2 + 4];
    int count = 0;
    for (const wchar_t* p = text;; ++p)
    {
        uint16_t units[2];
        // The terminator counts as one unit and bypasses Encode, so it travels through the same
        // buffer as the text.
        const int unitCount = *p != 0 ? Utf16::Encode(*p, units) : 1;
        if (*p == 0)
        {
            units[0] = 0;
        }
        for (int i = 0; i < unitCount; ++i)
        {
            bytes[count++] = static_cast<unsigned char>(units[i]);
            bytes[count++] = static_cast<unsigned char>(units[i] >> 8);
        }
        // Flushes on a full buffer and also at the terminator, which sends out whatever is left.
        if (count >= TEXT_CHUNK_UNITS * 2 || *p == 0)
        {
            m_pWriteFile->Write(bytes, 1, count);
            count = 0;
        }
        if (*p == 0)
        {
            break;
        }
    }
}

// Writes the frame common to the labelled records. An int labelled "a" takes 16 bytes: 4 for the
// tag, 4 for the label length, 4 for the letter and terminator, 4 for the value. Kinds whose
// payload is not made of words pass a null array with count 0 and append the payload themselves.
void CacheArchive::WriteRecord(Tag tag, const wchar_t* label, const uint32_t* words, int wordCount)
{
    if (m_pWriteFile == nullptr)
    {
        return;
    }
    WriteWord(static_cast<uint32_t>(tag));
    WriteText(label);
    for (int i = 0; i < wordCount; ++i)
    {
        WriteWord(words[i]);
    }
}

// The bit count is not stored, so on replay the target receives a WriteInt call and not WriteBits.
void CacheArchive::WriteBits(const wchar_t* label, const int& value, int bitCount)
{
    WriteInt(label, value);
}

void CacheArchive::WriteInt(const wchar_t* label, const int& value)
{
    const uint32_t word = static_cast<uint32_t>(value);
    WriteRecord(TAG_INT, label, &word, 1);
}

void CacheArchive::WriteInt(const wchar_t* label, const uint32_t& value)
{
    WriteRecord(TAG_UNSIGNED_INT, label, &value, 1);
}

void CacheArchive::WriteFloat(const wchar_t* label, const float& value)
{
    const uint32_t word = ArchiveValues::FloatToBits(value);
    WriteRecord(TAG_FLOAT, label, &word, 1);
}

void CacheArchive::WriteDouble(const wchar_t* label, const double& value)
{
    const uint64_t bits = ArchiveValues::DoubleToBits(value);
    const uint32_t words[2] = {static_cast<uint32_t>(bits), static_cast<uint32_t>(bits >> 32)};
    WriteRecord(TAG_DOUBLE, label, words, 2);
}

void CacheArchive::WriteBool(const wchar_t* label, const bool& value)
{
    // Tested here as well as in WriteRecord, because the payload byte goes straight to the file
    // below.
    if (m_pWriteFile == nullptr)
    {
        return;
    }
    WriteRecord(TAG_BOOL, label, nullptr, 0);
    const unsigned char byte = value ? 1 : 0;
    m_pWriteFile->Write(&byte, 1, 1);
}

void CacheArchive::WriteString(const wchar_t* label, const wchar_t* text, int bufferSize)
{
    if (m_pWriteFile == nullptr)
    {
        return;
    }
    // Passes the text through a buffer of the size that the replay reads into, so the stored
    // string is bounded by the same limit. The bufferSize argument plays no part.
    FixedString<CACHE_TEXT_SIZE> copy;
    String::Copy(copy.GetStringBuffer(), text != nullptr ? text : L"");
    WriteRecord(TAG_STRING, label, nullptr, 0);
    WriteText(copy);
}

// The size comes from the array types, so a values array and a words array of different lengths do
// not compile.
template <int N>
static void FloatsToWords(const float (&values)[N], uint32_t (&words)[N])
{
    for (int i = 0; i < N; ++i)
    {
        words[i] = ArchiveValues::FloatToBits(values[i]);
    }
}

void CacheArchive::WriteVector3(const wchar_t* label, const Vector3& vector)
{
    float values[3];
    uint32_t words[3];
    ArchiveValues::Get(vector, values);
    FloatsToWords(values, words);
    WriteRecord(TAG_VECTOR3, label, words, 3);
}

void CacheArchive::WriteMatrix33(const wchar_t* label, const Matrix33& matrix)
{
    float values[9];
    uint32_t words[9];
    ArchiveValues::Get(matrix, values);
    FloatsToWords(values, words);
    WriteRecord(TAG_MATRIX33, label, words, 9);
}

// Stores 16 words, or 64 bytes of payload. The element order is the one ArchiveValues::Get gives,
// and replay hands the same sequence to ArchiveValues::WriteMatrix44.
void CacheArchive::WriteMatrix44(const wchar_t* label, const Matrix44& matrix)
{
    float values[16];
    uint32_t words[16];
    ArchiveValues::Get(matrix, values);
    FloatsToWords(values, words);
    WriteRecord(TAG_MATRIX44, label, words, 16);
}

void CacheArchive::WriteFloat4(const wchar_t* label, const float (&values)[4])
{
    uint32_t words[4];
    FloatsToWords(values, words);
    WriteRecord(TAG_FLOAT4, label, words, 4);
}

void CacheArchive::WriteColor(const wchar_t* label, const Color& color)
{
    float values[4];
    uint32_t words[4];
    ArchiveValues::Get(color, values);
    FloatsToWords(values, words);
    WriteRecord(TAG_COLOR, label, words, 4);
}

void CacheArchive::WriteIntPair(const wchar_t* label, const Point& point)
{
    int values[2];
    ArchiveValues::Get(point, values);
    // The casts keep the bit pattern of negative coordinates: -1 is stored as FFFFFFFF, and ToInts
    // turns it back into -1.
    const uint32_t words[2] = {static_cast<uint32_t>(values[0]), static_cast<uint32_t>(values[1])};
    WriteRecord(TAG_POINT, label, words, 2);
}

void CacheArchive::WriteIntPair(const wchar_t* label, const IntSize& size)
{
    int values[2];
    ArchiveValues::Get(size, values);
    const uint32_t words[2] = {static_cast<uint32_t>(values[0]), static_cast<uint32_t>(values[1])};
    WriteRecord(TAG_SIZE, label, words, 2);
}

void CacheArchive::WriteRect(const wchar_t* label, const Rectangle& rectangle)
{
    int values[4];
    ArchiveValues::Get(rectangle, values);
    uint32_t words[4];
    for (int i = 0; i < 4; ++i)
    {
        words[i] = static_cast<uint32_t>(values[i]);
    }
    WriteRecord(TAG_RECT, label, words, 4);
}

// Leaves no record of its own. The object's Write produces ordinary records, and replay repeats
// those without a WriteSingleLine call.
void CacheArchive::WriteSingleLine(const wchar_t* label, const SingleLineArchivable& object)
{
    object.Write(label, *this);
}

void CacheArchive::WriteBlock(const wchar_t* label, const Archivable& object)
{
    // Returns early so that a whole object tree is not walked when there is no file to record it.
    if (m_pWriteFile == nullptr)
    {
        return;
    }
    WriteRecord(TAG_BLOCK, label, nullptr, 0);
    // The object's values become records between the block tag and the end tag. A block inside it
    // comes back through this method, so the end tags pair up from the innermost block outwards.
    object.Save(*this);
    WriteTag(TAG_END);
}

} // namespace Yarv

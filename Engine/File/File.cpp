/*
 * Reads and writes one file through a C stream, as raw bytes or as text. Reading passes through a
 * private buffer, from which the text side decodes UTF-8 or little-endian UTF-16 into code points,
 * then characters, then lines. Text is written as UTF-8 with a byte order mark and CR LF line
 * ends. The first write error is kept and blocks later writes, and Close reports it. A file opened
 * as a replacement takes effect only when Close finds no such error, so a writer has to call Close
 * and check its result.
 */
#include "Engine/File/File.h"

#include "Engine/Platform/FileSystem.h"
#include "Engine/Platform/Os.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>

namespace Yarv
{

namespace
{

// Signed, because the read functions return it alongside -1 for the end of the file.
constexpr int32_t REPLACEMENT_CHARACTER = static_cast<int32_t>(Platform::REPLACEMENT_CHARACTER);
constexpr int PRINTF_BUFFER_SIZE = 4096;

// Bytes left on the pretended disk, shared by all files; a negative value means no limit.
std::atomic<int64_t> s_DiskSpaceForTesting{-1};

// How many of the bytes fit the disk the test hook stands for: all of them without the hook.
size_t TakeDiskSpace(size_t byteCount)
{
    int64_t space = s_DiskSpaceForTesting.load();
    for (;;)
    {
        if (space < 0)
        {
            return byteCount;
        }
        const int64_t taken = space < static_cast<int64_t>(byteCount) ? space : static_cast<int64_t>(byteCount);
        // A failed exchange reloads space, so the next round decides on the fresh value. With 10
        // bytes left, a request for 16 takes 10 and leaves 0.
        if (s_DiskSpaceForTesting.compare_exchange_weak(space, space - taken))
        {
            return static_cast<size_t>(taken);
        }
    }
}

} // namespace

void File::SetDiskSpaceForTesting(int64_t bytes)
{
    s_DiskSpaceForTesting.store(bytes < 0 ? -1 : bytes);
}

// Takes over the open stream, which Close or the destructor will close.
File::File(FILE* pStream, FileAccess access, FileTranslation translation, const wchar_t* name)
    : m_pStream(pStream), m_Access(access), m_Translation(translation)
{
    m_Name.AssignTruncated(name);
    if (m_Access == FileAccess::Read)
    {
        m_pReadBuffer = new unsigned char[READ_BUFFER_SIZE];
        // Stands when the size cannot be measured, so that GetRemainingSize sets no practical
        // limit; callers must not take its result as an amount to allocate.
        m_FileSize = LLONG_MAX;
        if (fseek(m_pStream, 0, SEEK_END) == 0)
        {
            const long size = ftell(m_pStream);
            if (size >= 0)
            {
                m_FileSize = size;
            }
        }
        // Measuring left the stream at its end; DetectEncoding and the first read need it back at
        // the start.
        fseek(m_pStream, 0, SEEK_SET);
        if (m_Translation == FileTranslation::Text)
        {
            DetectEncoding();
        }
    }
    else
    {
        WriteByteOrderMark();
    }
}

// Takes ownership of pReplacement and deletes it later. The stream belongs to the replacement, so
// it is finished by CommitReplacement or DiscardReplacement and not by fclose here.
File::File(Platform::ReplacementFile* pReplacement, FileTranslation translation, const wchar_t* name)
    : m_pStream(pReplacement->m_pStream), m_Access(FileAccess::Write), m_Translation(translation),
      m_pReplacement(pReplacement)
{
    m_Name.AssignTruncated(name);
    WriteByteOrderMark();
}

// After Close both pointers are null and only the read buffer is left to free. Without Close, a
// plain file is still closed, but any error from that is lost.
File::~File()
{
    delete[] m_pReadBuffer;
    if (m_pReplacement != nullptr)
    {
        // Never closed: whatever was written is not the whole file.
        Platform::DiscardReplacement(*m_pReplacement);
        delete m_pReplacement;
    }
    else if (m_pStream != nullptr)
    {
        fclose(m_pStream);
    }
}

void File::WriteByteOrderMark()
{
    if (m_Translation == FileTranslation::Text)
    {
        static const unsigned char BYTE_ORDER_MARK[] = {0xEF, 0xBB, 0xBF};
        Write(BYTE_ORDER_MARK, 1, sizeof(BYTE_ORDER_MARK));
    }
}

// Returns 0 or an errno value, the earliest error winning. A second call returns 0 even if the
// first one failed, so keep the first result.
int File::Close()
{
    if (m_pStream == nullptr)
    {
        return 0;
    }
    int error = m_WriteError;
    if (m_pReplacement != nullptr)
    {
        // Only a file whose writes all succeeded may take effect; after any error the partial
        // content is dropped.
        if (error == 0)
        {
            error = Platform::CommitReplacement(*m_pReplacement);
        }
        else
        {
            Platform::DiscardReplacement(*m_pReplacement);
        }
        delete m_pReplacement;
        m_pReplacement = nullptr;
    }
    else
    {
        // A write error can first show when the buffer is flushed, or when the file is closed.
        if (m_Access == FileAccess::Write && fflush(m_pStream) != 0 && error == 0)
        {
            // EIO fills in when errno was left at 0, which would otherwise read as success.
            error = errno != 0 ? errno : EIO;
        }
        // fclose comes first in the condition so that it runs even when an error is already held.
        if (fclose(m_pStream) != 0 && error == 0)
        {
            error = errno != 0 ? errno : EIO;
        }
    }
    m_pStream = nullptr;
    return error;
}

// Skips a leading byte order mark so that it is not read as the first character. Without a mark
// m_Encoding stays as it was initialised.
void File::DetectEncoding()
{
    const int available = FillReadBuffer(3);
    // Taken after the fill, which may move the buffered bytes.
    const unsigned char* bytes = m_pReadBuffer + m_ReadBufferPosition;
    if (available >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
    {
        m_ReadBufferPosition += 3;
    }
    else if (available >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE)
    {
        m_ReadBufferPosition += 2;
        m_Encoding = Encoding::Utf16LittleEndian;
    }
}

// Tries to have at least count unread bytes in the buffer and returns how many there are, fewer at
// the end of the file or on a read error. The count must not exceed READ_BUFFER_SIZE. Pointers
// into the buffer do not survive a call.
int File::FillReadBuffer(int count)
{
    int available = m_ReadBufferCount - m_ReadBufferPosition;
    if (available >= count || m_pReadBuffer == nullptr)
    {
        return available;
    }
    if (m_ReadBufferPosition > 0)
    {
        // Slides the unread tail to the front to make room. With position 5 and count 6, one byte
        // moves to index 0 and reading continues at index 1.
        memmove(m_pReadBuffer, m_pReadBuffer + m_ReadBufferPosition, static_cast<size_t>(available));
        m_ReadBufferPosition = 0;
        m_ReadBufferCount = available;
    }
    while (available < count)
    {
        const size_t readCount = fread(m_pReadBuffer + m_ReadBufferCount, 1,
                                       static_cast<size_t>(READ_BUFFER_SIZE - m_ReadBufferCount), m_pStream);
        if (readCount == 0)
        {
            break;
        }
        m_ReadBufferCount += static_cast<int>(readCount);
        m_StreamPosition += static_cast<int64_t>(readCount);
        available = m_ReadBufferCount;
    }
    return available;
}

int64_t File::GetRemainingSize() const
{
    if (m_Access != FileAccess::Read)
    {
        return 0;
    }
    // The stream runs ahead of the caller by the unread bytes. With 64 bytes fetched, 10 of them
    // consumed and a size of 100, the position is 10 and 90 remain.
    const int64_t position = m_StreamPosition - (m_ReadBufferCount - m_ReadBufferPosition);
    return m_FileSize > position ? m_FileSize - position : 0;
}

// Once a write has failed, later ones are refused, so the file never continues after a gap. A zero
// or negative size returns false but records no error.
bool File::Write(const void* data, int elementSize, int count)
{
    ASSERT(m_Access == FileAccess::Write);
    if (m_Access != FileAccess::Write || m_pStream == nullptr || elementSize <= 0 || count <= 0)
    {
        return false;
    }
    if (m_WriteError != 0)
    {
        return false;
    }
    // Widened before multiplying, since the product of two ints can overflow an int.
    const size_t byteCount = static_cast<size_t>(elementSize) * static_cast<size_t>(count);
    const size_t allowed = TakeDiskSpace(byteCount);
    // Cleared so that a stale value is not taken for the cause of this write's failure.
    errno = 0;
    const size_t written = allowed > 0 ? fwrite(data, 1, allowed, m_pStream) : 0;
    if (written < allowed)
    {
        m_WriteError = errno != 0 ? errno : EIO;
        return false;
    }
    // The part that fitted is already written, as on a disk that fills up midway.
    if (allowed < byteCount)
    {
        m_WriteError = ENOSPC;
        return false;
    }
    return true;
}

// Succeeds only if every byte arrives; a request for 0 bytes succeeds. After a short read, the
// bytes that did arrive are in data and the position has moved past them.
bool File::Read(void* data, int elementSize, int count)
{
    ASSERT(m_Access == FileAccess::Read);
    const int64_t desired = static_cast<int64_t>(elementSize) * count;
    int64_t actual = 0;
    if (m_pReadBuffer != nullptr && desired > 0)
    {
        unsigned char* out = static_cast<unsigned char*>(data);
        while (actual < desired)
        {
            int available = m_ReadBufferCount - m_ReadBufferPosition;
            if (available == 0)
            {
                m_ReadBufferPosition = 0;
                m_ReadBufferCount = 0;
                // Large reads skip the buffer.
                if (desired - actual >= READ_BUFFER_SIZE)
                {
                    const size_t readCount = fread(out + actual, 1, static_cast<size_t>(desired - actual), m_pStream);
                    // Direct reads must be counted too, or GetRemainingSize would report too much.
                    m_StreamPosition += static_cast<int64_t>(readCount);
                    actual += static_cast<int64_t>(readCount);
                    break;
                }
                available = FillReadBuffer(1);
                if (available == 0)
                {
                    break;
                }
            }
            const int take = static_cast<int>(desired - actual < available ? desired - actual : available);
            memcpy(out + actual, m_pReadBuffer + m_ReadBufferPosition, static_cast<size_t>(take));
            m_ReadBufferPosition += take;
            actual += take;
        }
    }
    if (actual < desired || desired < 0)
    {
        Report::ErrorBox(L"Failed to Read File '%s'. desired read bytes = %d, actual read bytes = %d.\n", m_Name,
                         desired, actual);
        return false;
    }
    return true;
}

// Write results are not checked here: a failure stays in m_WriteError until Close. An \r already
// in the text is encoded too, so lines should end in a bare \n.
void File::WriteEncoded(const wchar_t* text)
{
    // Encoded in chunks; a line end becomes CR LF on disk.
    unsigned char bytes[1024];
    int count = 0;
    for (const wchar_t* p = text; *p != 0; ++p)
    {
        // Keeps 8 bytes free for the next character, enough for CR LF or a four-byte UTF-8
        // sequence. The flush happens once count passes 1016.
        if (count > static_cast<int>(sizeof(bytes)) - 8)
        {
            Write(bytes, 1, count);
            count = 0;
        }
        if (*p == L'\n')
        {
            bytes[count++] = '\r';
            bytes[count++] = '\n';
        }
        else
        {
            count += Platform::EncodeUtf8(static_cast<uint32_t>(*p), reinterpret_cast<char*>(bytes + count));
        }
    }
    if (count > 0)
    {
        Write(bytes, 1, count);
    }
}

// Does no formatting, so percent signs are plain text and PRINTF_BUFFER_SIZE sets no limit on the
// length.
void File::WriteText(const wchar_t* text)
{
    ASSERT(m_Translation == FileTranslation::Text);
    if (m_Translation == FileTranslation::Text && m_Access == FileAccess::Write)
    {
        WriteEncoded(text);
    }
}

void File::PrintfV(const wchar_t* format, const FormatArgumentList& arguments)
{
    ASSERT(m_Translation == FileTranslation::Text);
    wchar_t buffer[PRINTF_BUFFER_SIZE];
    String::FormatV(StringBuffer(buffer, PRINTF_BUFFER_SIZE), format, arguments);
    const int result = m_Access == FileAccess::Write ? 0 : -1;
    ASSERT(result >= 0);
    if (result >= 0 && m_Translation == FileTranslation::Text)
    {
        WriteEncoded(buffer);
    }
}

// Returns the next unit, low byte first (41 00 gives 0x0041), or -1 at the end.
int32_t File::ReadUtf16Unit()
{
    if (FillReadBuffer(2) < 2)
    {
        // An odd byte at the end stands for nothing readable.
        m_ReadBufferPosition = m_ReadBufferCount;
        return -1;
    }
    const unsigned char* bytes = m_pReadBuffer + m_ReadBufferPosition;
    m_ReadBufferPosition += 2;
    return static_cast<int32_t>(bytes[0] | (bytes[1] << 8));
}

int32_t File::ReadCodePoint()
{
    if (m_Encoding == Encoding::Utf16LittleEndian)
    {
        const int32_t unit = ReadUtf16Unit();
        // The -1 for the end of the file leaves here too, being below 0xD800.
        if (unit < 0xD800 || unit > 0xDFFF)
        {
            return unit;
        }
        if (unit >= 0xDC00)
        {
            return REPLACEMENT_CHARACTER;
        }
        if (FillReadBuffer(2) >= 2)
        {
            // The second unit is only peeked at. If it is no low surrogate it stays in the buffer
            // and is read as a character of its own.
            const unsigned char* bytes = m_pReadBuffer + m_ReadBufferPosition;
            const int32_t low = bytes[0] | (bytes[1] << 8);
            if (low >= 0xDC00 && low <= 0xDFFF)
            {
                m_ReadBufferPosition += 2;
                // For example D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            }
        }
        return REPLACEMENT_CHARACTER;
    }

    // Asks for 4 bytes, the longest UTF-8 sequence, but goes on with fewer near the end of the
    // file.
    if (FillReadBuffer(4) < 1)
    {
        return -1;
    }
    int length = 0;
    const uint32_t codePoint =
        Platform::DecodeUtf8(m_pReadBuffer + m_ReadBufferPosition, m_ReadBufferCount - m_ReadBufferPosition, length);
    m_ReadBufferPosition += length;
    return static_cast<int32_t>(codePoint);
}

// Folds CR LF into one \n, undoing what WriteEncoded does; a CR on its own is returned unchanged.
// The end of the file stays -1.
int32_t File::ReadCharacter()
{
    const int32_t codePoint = ReadCodePoint();
    if (codePoint == L'\r')
    {
        const int unitSize = m_Encoding == Encoding::Utf16LittleEndian ? 2 : 1;
        if (FillReadBuffer(unitSize) >= unitSize && m_pReadBuffer[m_ReadBufferPosition] == '\n' &&
            (unitSize == 1 || m_pReadBuffer[m_ReadBufferPosition + 1] == 0))
        {
            m_ReadBufferPosition += unitSize;
            return L'\n';
        }
    }
    // A zero would end the line early in memory: it stands for a character that cannot be shown.
    if (codePoint == 0)
    {
        return REPLACEMENT_CHARACTER;
    }
    return codePoint;
}

// Returns true when there is nothing more to read and false when text was delivered, so loops run
// while it is false. The \n is kept, which tells an empty line from the end. A line too long for
// the buffer continues in the next call: with size 5, "abcdef\n" arrives as "abcd" and then
// "ef\n".
bool File::GetString(const StringBuffer& buffer)
{
    ASSERT(m_Access == FileAccess::Read);
    if (buffer.m_BufferSize <= 0)
    {
        return true;
    }
    buffer.m_Buffer[0] = 0;
    if (m_Access != FileAccess::Read || buffer.m_BufferSize < 2)
    {
        return true;
    }
    int count = 0;
    while (count < buffer.m_BufferSize - 1)
    {
        const int32_t character = ReadCharacter();
        if (character < 0)
        {
            break;
        }
        buffer.m_Buffer[count++] = static_cast<wchar_t>(character);
        if (character == L'\n')
        {
            break;
        }
    }
    buffer.m_Buffer[count] = 0;
    if (count == 0)
    {
        // A read error also ends the loop with true; only this report tells it from a normal end.
        if (ferror(m_pStream) != 0)
        {
            Report::ErrorBox(L"File GetString - Error Encountered. [ File = %s ]\n", m_Name);
        }
        return true;
    }
    // Reached by a last line without \n and by a line cut at the buffer's size. The text is still
    // delivered.
    if (buffer.m_Buffer[count - 1] != L'\n')
    {
        Report::Error(
            L"Missing \\n in %s\n\nThis is a mostly harmless error message usually caused by forgetting to hit "
            L"enter at the end of an archive file.\nIt is only here to verify that the buffer given to read "
            L"the string is big enough to hold the string read from the file.\nIf there is no \\n character "
            L"then this particular bug can't be properly detected.\n\nto fix - put a newline at the end of "
            L"this file.",
            m_Name);
    }
    return false;
}

} // namespace Yarv

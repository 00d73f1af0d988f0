#pragma once

#include "Engine/File/FilePath.h"

#include <cstdint>
#include <cstdio>

namespace Yarv
{

namespace Platform
{
struct ReplacementFile;
}

enum class FileAccess
{
    Read = 0,
    Write = 1,
    // Writing the whole file anew, for every file the program keeps for the player (settings,
    // the mods list, saves, records): the bytes go to a temporary file beside the path, which takes
    // the path's place only when it is closed without a single failed write. Until then, and for
    // ever after a failure (a full disk, say), the old file stays as it was.
    Replace = 2,
};

enum class FileTranslation
{
    Text = 0,
    Binary = 1,
};

// One open file. Every archive file, and every other file the program reads or writes, goes
// through it. Files are opened and closed by FileSystem only.
//
// Binary translation moves bytes unchanged. Text translation is the program's text file form:
// written as UTF-8 with a byte order mark and CR LF line ends; read as UTF-8, or UTF-16
// little-endian when the file starts with that byte order mark, with CR LF taken as one line feed.
// In memory the text is wide (one character per code point).
//
// A failed write is remembered, not reported on the spot: every later write is skipped, and
// closing the file answers the system's reason, which the file system reports.
class File
{
public:
    File(FILE* pStream, FileAccess access, FileTranslation translation, const wchar_t* name);
    // A file opened for FileAccess::Replace; the file takes the replacement over.
    File(Platform::ReplacementFile* pReplacement, FileTranslation translation, const wchar_t* name);
    ~File();

    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Writes count elements of elementSize bytes; false when they did not all reach the file.
    bool Write(const void* data, int elementSize, int count);

    // Reads count elements of elementSize bytes; true when all of them arrived. A short read is
    // reported ("Failed to Read File...") and leaves the unread bytes of the target as they were.
    bool Read(void* data, int elementSize, int count);

    // Formatted wide write, text translation only.
    template <typename... Arguments>
    void Printf(const wchar_t* format, const Arguments&... arguments)
    {
        const FormatArgument list[sizeof...(Arguments) + 1] = {FormatArgument(arguments)..., FormatArgument(0)};
        PrintfV(format, FormatArgumentList{list, static_cast<int>(sizeof...(Arguments))});
    }
    void PrintfV(const wchar_t* format, const FormatArgumentList& arguments);

    // Writes a wide text as it is, text translation only.
    void WriteText(const wchar_t* text);

    // Reads one line, its line feed included, of at most capacity - 1 characters. Returns true when
    // nothing could be read (end of file or error). A line that does not end in a line feed (the
    // last line of a file, or a line longer than the buffer, whose rest the next call returns) is
    // reported.
    bool GetString(const StringBuffer& buffer);

    // Bytes of the file not yet read (reading only): the most any reader can still take from it.
    int64_t GetRemainingSize() const;
    bool IsAtEnd() const { return GetRemainingSize() <= 0; }

    // Write for both kinds of writing.
    FileAccess GetAccess() const { return m_Access; }
    bool IsReplacing() const { return m_pReplacement != nullptr; }
    // The system error code of the first failed write, 0 while none failed.
    int GetWriteError() const { return m_WriteError; }
    FileTranslation GetTranslation() const { return m_Translation; }
    const wchar_t* GetName() const { return m_Name; }

    // Closes the stream, flushing what is buffered; a replacing file then takes its path's place.
    // 0 on success, else the system error code of the first failure (a failed replacement leaves
    // the old file as it was).
    int Close();

    // Test hook standing for a disk that fills up: every file written from now on shares this
    // many bytes, and a write beyond them fails as on a full disk (ENOSPC). Negative: no limit.
    static void SetDiskSpaceForTesting(int64_t bytes);

private:
    enum class Encoding
    {
        Utf8,
        Utf16LittleEndian,
    };

    static constexpr int READ_BUFFER_SIZE = 4096;

    // Makes at least count bytes available in the read buffer when the file still holds them;
    // returns how many are available.
    int FillReadBuffer(int count);
    // The next code point of a text file, or -1 at the end. CR LF comes back as one line feed.
    int32_t ReadCharacter();
    int32_t ReadCodePoint();
    int32_t ReadUtf16Unit();
    void DetectEncoding();
    void WriteEncoded(const wchar_t* text);

    void WriteByteOrderMark();

    FILE* m_pStream;
    FileAccess m_Access;
    FileTranslation m_Translation;
    FixedString<MAX_FILE_PATH_LENGTH> m_Name;
    Platform::ReplacementFile* m_pReplacement = nullptr;
    int m_WriteError = 0;
    Encoding m_Encoding = Encoding::Utf8;

    // Reading goes through a buffer of our own, so that text decoding and binary reads share one
    // position and the remaining size is known without asking the system.
    unsigned char* m_pReadBuffer = nullptr;
    int m_ReadBufferPosition = 0;
    int m_ReadBufferCount = 0;
    int64_t m_FileSize = 0;
    int64_t m_StreamPosition = 0; // bytes taken from the stream into the buffer
};

} // namespace Yarv

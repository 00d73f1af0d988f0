#pragma once

#include "Engine/File/File.h"

namespace Yarv
{

class Archivable;
class FileArchive;

// Turns a path into an open archive and back. Tells a text archive (first line holding "TXT")
// from a binary one (first bytes "BIN" and a line feed), skips or writes that header, and counts
// the archives it has open: every archive opened must be closed before the system ends.
class FileArchiveSystem
{
public:
    enum Kind
    {
        KIND_UNKNOWN = -1,
        KIND_TEXT = 0,
        KIND_BINARY = 1,
    };

    FileArchiveSystem() = default;
    virtual ~FileArchiveSystem();

    FileArchiveSystem(const FileArchiveSystem&) = delete;
    FileArchiveSystem& operator=(const FileArchiveSystem&) = delete;

    // An archive positioned after the header, or null when the file is missing, is no regular file
    // or is of neither kind; reported once, errno telling why the file could not be opened (0 for
    // one of neither kind).
    FileArchive* OpenForRead(const wchar_t* path, bool isBitExact);
    // The whole file read into the archivable; false when the file does not open.
    bool ReadArchivable(const wchar_t* path, Archivable& archivable);
    // An archive on a new, emptied file whose header is written, or null. The user's own files
    // (settings, the mods list, saves, records) are written with FileAccess::Replace: whole, or
    // not at all, the previous file staying as it was.
    FileArchive* OpenForWrite(const wchar_t* path, int kind, bool isBitExact, FileAccess access = FileAccess::Write);
    // Destroys the archive, when there is one, and forgets the caller's pointer. 0 when all that
    // was written reached the file (and took its place), else the system error code of the failure,
    // which the file system has reported.
    int CloseArchive(FileArchive*& pArchive);
    int DestroyArchive(FileArchive* pArchive);

    int DetectKind(const wchar_t* path);
    int GetFileArchiveCount() const { return m_FileArchiveCount; }

private:
    // The file positioned after the header of its kind, or null: isOpened tells a file of neither
    // kind (closed again, unreported) from one that could not be opened (reported).
    static File* OpenPastHeader(const wchar_t* path, int& kind, bool& isOpened);

    int m_FileArchiveCount = 0;
};

} // namespace Yarv

#pragma once

namespace Yarv
{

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

    // An archive positioned after the header, or null (reported) when the file is missing or of
    // neither kind.
    FileArchive* OpenForRead(const wchar_t* path, bool isBitExact);
    // An archive on a new, emptied file whose header is written, or null.
    FileArchive* OpenForWrite(const wchar_t* path, int kind, bool isBitExact);
    // Destroys the archive, when there is one, and forgets the caller's pointer.
    void CloseArchive(FileArchive*& pArchive);
    void DestroyArchive(FileArchive* pArchive);

    int DetectKind(const wchar_t* path);
    int GetFileArchiveCount() const { return m_FileArchiveCount; }

private:
    int m_FileArchiveCount = 0;
};

} // namespace Yarv

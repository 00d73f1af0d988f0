/*
 * Opens files as archives, choosing the text or binary form from a short header at the start of
 * the file. Reading goes through OpenPastHeader, which leaves the file just after the header;
 * writing puts the header there first, so the archive itself never sees it. Both ways of opening
 * raise a shared count, and DestroyArchive lowers it while closing the file and deleting the
 * archive. Each opened archive must therefore be closed before the system is destroyed, where the
 * count is asserted to be 0.
 */
#include "Engine/Archive/FileArchiveSystem.h"

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/BinaryFileArchive.h"
#include "Engine/Archive/TextFileArchive.h"
#include "Engine/File/FileSystem.h"

#include <cerrno>

namespace Yarv
{

namespace
{

const unsigned char BINARY_HEADER[4] = {'B', 'I', 'N', '\n'};
constexpr int HEADER_LINE_SIZE = 256;

FileArchive* CreateArchive(File* pFile, int kind, bool isBitExact)
{
    switch (kind)
    {
        case FileArchiveSystem::KIND_TEXT:
            return new TextFileArchive(pFile, isBitExact);
        case FileArchiveSystem::KIND_BINARY:
            return new BinaryFileArchive(pFile, isBitExact);
        default:
            ASSERT(false);
            return nullptr;
    }
}

} // namespace

FileArchiveSystem::~FileArchiveSystem()
{
    ASSERT_TEXT(m_FileArchiveCount == 0, L"fileArchiveCount == 0");
}

int FileArchiveSystem::DetectKind(const wchar_t* path)
{
    int kind = KIND_UNKNOWN;
    bool isOpened = false;
    File* pFile = OpenPastHeader(path, kind, isOpened);
    FileSystem::CloseFile(pFile);
    // A file that did not open and one with no known header both give KIND_UNKNOWN.
    return kind;
}

File* FileArchiveSystem::OpenPastHeader(const wchar_t* path, int& kind, bool& isOpened)
{
    kind = KIND_UNKNOWN;
    isOpened = false;
    File* pFile = FileSystem::OpenFile(path, FileAccess::Read, FileTranslation::Binary);
    if (pFile == nullptr)
    {
        return nullptr;
    }
    // Stays true through every later failure, so the caller can tell an unrecognised file from one
    // that did not open.
    isOpened = true;
    // A file shorter than the header is of neither kind; it is not read past its end.
    unsigned char header[4] = {0, 0, 0, 0};
    const int headerSize = pFile->GetRemainingSize() < 4 ? static_cast<int>(pFile->GetRemainingSize()) : 4;
    // Three bytes decide, but up to four are consumed: the fourth is skipped unchecked, and a file
    // of just "BIN" still counts as binary.
    if (headerSize >= 3 && pFile->Read(header, 1, headerSize) && header[0] == BINARY_HEADER[0] &&
        header[1] == BINARY_HEADER[1] && header[2] == BINARY_HEADER[2])
    {
        kind = KIND_BINARY;
        return pFile;
    }
    FileSystem::CloseFile(pFile);

    // Opening again goes back to the start, as the test above has consumed bytes, and switches to
    // text translation.
    pFile = FileSystem::OpenFile(path, FileAccess::Read, FileTranslation::Text);
    if (pFile == nullptr)
    {
        return nullptr;
    }
    FixedString<HEADER_LINE_SIZE> line;
    pFile->GetString(line.GetStringBuffer());
    // TXT may stand anywhere in the first line, not only at its start.
    if (String::Find(line.GetText(), L"TXT") != nullptr)
    {
        kind = KIND_TEXT;
        return pFile;
    }
    FileSystem::CloseFile(pFile);
    return nullptr;
}

bool FileArchiveSystem::ReadArchivable(const wchar_t* path, Archivable& archivable)
{
    FileArchive* pArchive = OpenForRead(path, false);
    if (pArchive == nullptr)
    {
        return false;
    }
    // Load returns nothing, so true means only that the file was opened and recognised.
    archivable.Load(*pArchive);
    CloseArchive(pArchive);
    return true;
}

FileArchive* FileArchiveSystem::OpenForRead(const wchar_t* path, bool isBitExact)
{
    int kind = KIND_UNKNOWN;
    bool isOpened = false;
    File* pFile = OpenPastHeader(path, kind, isOpened);
    if (pFile == nullptr)
    {
        if (isOpened)
        {
            Report::Error(L"Could not detect if Archive File is Binary or Text: %s", path);
            errno = 0;
        }
        return nullptr;
    }
    FileArchive* pArchive = CreateArchive(pFile, kind, isBitExact);
    ++m_FileArchiveCount;
    return pArchive;
}

FileArchive* FileArchiveSystem::OpenForWrite(const wchar_t* path, int kind, bool isBitExact, FileAccess access)
{
    if ((kind != KIND_TEXT && kind != KIND_BINARY) || access == FileAccess::Read)
    {
        // No file of an unknown kind is made.
        ASSERT(false);
        return nullptr;
    }
    // The cast relies on the kinds having the same numbers as the matching FileTranslation values;
    // renumber them together.
    File* pFile = FileSystem::OpenFile(path, access, static_cast<FileTranslation>(kind));
    if (pFile == nullptr)
    {
        return nullptr;
    }
    ASSERT_TEXT(pFile->GetAccess() == FileAccess::Write, L"file->GetAccess() == FileAccess::Write");
    if (kind == KIND_TEXT)
    {
        pFile->Printf(L"TXT\n");
    }
    else
    {
        for (const unsigned char& byte : BINARY_HEADER)
        {
            pFile->Write(&byte, 1, 1);
        }
    }
    FileArchive* pArchive = CreateArchive(pFile, kind, isBitExact);
    ++m_FileArchiveCount;
    return pArchive;
}

int FileArchiveSystem::CloseArchive(FileArchive*& pArchive)
{
    const int error = DestroyArchive(pArchive);
    pArchive = nullptr;
    return error;
}

int FileArchiveSystem::DestroyArchive(FileArchive* pArchive)
{
    if (pArchive == nullptr)
    {
        return 0;
    }
    // The archive does not own its file, so the file is closed here, and before the delete, since
    // the pointer comes from the archive.
    const int error = FileSystem::CloseFile(pArchive->GetFile());
    delete pArchive;
    --m_FileArchiveCount;
    ASSERT_TEXT(m_FileArchiveCount >= 0, L"fileArchiveCount >= 0");
    return error;
}

} // namespace Yarv

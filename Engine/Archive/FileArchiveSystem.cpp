#include "Engine/Archive/FileArchiveSystem.h"

#include "Engine/Archive/BinaryFileArchive.h"
#include "Engine/Archive/TextFileArchive.h"
#include "Engine/File/FileSystem.h"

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
    File* pFile = FileSystem::OpenFile(path, FileAccess::Read, FileTranslation::Binary);
    if (pFile != nullptr)
    {
        unsigned char header[4] = {0, 0, 0, 0};
        for (unsigned char& byte : header)
        {
            pFile->Read(&byte, 1, 1);
        }
        FileSystem::CloseFile(pFile);
        if (header[0] == BINARY_HEADER[0] && header[1] == BINARY_HEADER[1] && header[2] == BINARY_HEADER[2])
        {
            return KIND_BINARY;
        }
    }

    pFile = FileSystem::OpenFile(path, FileAccess::Read, FileTranslation::Text);
    if (pFile != nullptr)
    {
        FixedString<HEADER_LINE_SIZE> line;
        pFile->GetString(line.GetStringBuffer());
        FileSystem::CloseFile(pFile);
        if (String::Find(line.GetText(), L"TXT") != nullptr)
        {
            return KIND_TEXT;
        }
    }
    return KIND_UNKNOWN;
}

FileArchive* FileArchiveSystem::OpenForRead(const wchar_t* path, bool isBitExact)
{
    const int kind = DetectKind(path);
    if (kind == KIND_UNKNOWN)
    {
        Report::Error(L"Could not detect if Archive File is Binary or Text: %s", path);
        return nullptr;
    }
    File* pFile = FileSystem::OpenFile(path, FileAccess::Read, static_cast<FileTranslation>(kind));
    if (pFile == nullptr)
    {
        return nullptr;
    }
    if (kind == KIND_TEXT)
    {
        FixedString<HEADER_LINE_SIZE> line;
        pFile->GetString(line.GetStringBuffer());
    }
    else
    {
        unsigned char header[4];
        for (unsigned char& byte : header)
        {
            pFile->Read(&byte, 1, 1);
        }
    }
    FileArchive* pArchive = CreateArchive(pFile, kind, isBitExact);
    ++m_FileArchiveCount;
    return pArchive;
}

FileArchive* FileArchiveSystem::OpenForWrite(const wchar_t* path, int kind, bool isBitExact)
{
    if (kind != KIND_TEXT && kind != KIND_BINARY)
    {
        // No file of an unknown kind is made.
        ASSERT(false);
        return nullptr;
    }
    File* pFile = FileSystem::OpenFile(path, FileAccess::Write, static_cast<FileTranslation>(kind));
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

void FileArchiveSystem::CloseArchive(FileArchive*& pArchive)
{
    if (pArchive != nullptr)
    {
        DestroyArchive(pArchive);
        pArchive = nullptr;
    }
}

void FileArchiveSystem::DestroyArchive(FileArchive* pArchive)
{
    if (pArchive == nullptr)
    {
        return;
    }
    FileSystem::CloseFile(pArchive->GetFile());
    delete pArchive;
    --m_FileArchiveCount;
    ASSERT_TEXT(m_FileArchiveCount >= 0, L"fileArchiveCount >= 0");
}

} // namespace Yarv

#include "Engine/Archive/VersionedFileArchive.h"

#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/File/FileSystem.h"

namespace Yarv
{

VersionedFileArchive::VersionedFileArchive(const wchar_t* fileName, int versionNumber)
    : m_FileName(fileName), m_ArchiveKind(FileArchiveSystem::KIND_TEXT), m_VersionNumber(versionNumber)
{
}

bool VersionedFileArchive::IsOldVersion(int versionFromFile) const
{
    return versionFromFile != m_VersionNumber;
}

void VersionedFileArchive::Load()
{
    FileArchiveSystem& fileArchiveSystem = g_Core.GetFileArchiveSystem();
    if (!FileSystem::DoesFileExist(m_FileName))
    {
        LOG(L"%s not found... New Version being created.\n", m_FileName);
        Save();
    }

    FileArchive* pArchive = fileArchiveSystem.OpenForRead(m_FileName, false);
    if (pArchive == nullptr)
    {
        LOG(L"%s failed to open... New Version being created.\n", m_FileName);
        Save();
        pArchive = fileArchiveSystem.OpenForRead(m_FileName, false);
        if (pArchive == nullptr)
        {
            return;
        }
    }

    int versionNumberFromFile = -1;
    pArchive->ReadInt(L"Version", versionNumberFromFile);
    if (IsOldVersion(versionNumberFromFile))
    {
        LOG(L"Detected old version of %s... New Version being created.\n", m_FileName);
        fileArchiveSystem.CloseArchive(pArchive);
        Save();
        pArchive = fileArchiveSystem.OpenForRead(m_FileName, false);
        if (pArchive == nullptr)
        {
            return;
        }
        int newVersionNumberFromFile = -1;
        pArchive->ReadInt(L"Version", newVersionNumberFromFile);
        ASSERT_TEXT(newVersionNumberFromFile == m_VersionNumber, L"newVersionNumberFromFile == versionNumber");
        versionNumberFromFile = newVersionNumberFromFile;
    }

    Load(*pArchive, versionNumberFromFile);
    fileArchiveSystem.CloseArchive(pArchive);
}

bool VersionedFileArchive::Save()
{
    FileArchiveSystem& fileArchiveSystem = g_Core.GetFileArchiveSystem();
    FileArchive* pArchive = fileArchiveSystem.OpenForWrite(m_FileName, m_ArchiveKind, false);
    if (pArchive == nullptr)
    {
        return false;
    }
    pArchive->WriteInt(L"Version", m_VersionNumber);
    Save(*pArchive);
    fileArchiveSystem.CloseArchive(pArchive);
    return true;
}

} // namespace Yarv

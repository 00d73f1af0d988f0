#include "Engine/Archive/VersionedFileArchive.h"

#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Platform/FileSystem.h"

#include <cerrno>
#include <optional>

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

void VersionedFileArchive::ReportDamage(const wchar_t* problem, const wchar_t* reason) const
{
    // A quiet pass says nothing: the pass that reports reads the same file again.
    if (m_IsQuiet)
    {
        return;
    }
    Report::ErrorBox(L"The file '%s' %s (%s).\n", m_FileName, problem, reason);
}

void VersionedFileArchive::Load()
{
    // No per-user folder (reported once by the file system): nothing is read or written.
    if (m_FileName.IsEmpty())
    {
        return;
    }
    // A quiet pass shows and logs nothing at all, not even a failed write: the pass that reports
    // follows.
    std::optional<Report::Gathering> quietPass;
    if (m_IsQuiet)
    {
        quietPass.emplace(true);
    }
    FileArchiveSystem& fileArchiveSystem = g_Core.GetFileArchiveSystem();
    const Platform::FileStatus status = Platform::GetFileStatus(m_FileName);
    if (status.m_Exists && !status.m_IsRegularFile)
    {
        ReportDamage(L"is not a regular file and is left alone; its values keep their defaults",
                     GetSystemErrorText(status.m_IsFolder ? EISDIR : Platform::ERROR_NOT_REGULAR_FILE));
        return;
    }
    if (!status.m_Exists)
    {
        LOG(L"%s not found... New Version being created.\n", m_FileName);
        if (!Save())
        {
            // Nothing is lost: there was no file. The owner goes on with its current values.
            return;
        }
    }

    // The problems of a damaged file are counted, not each told: the player hears of the file once,
    // and the file is written anew whole from the values in use, so that the next start finds it
    // sound.
    int problemCount = 0;
    FileArchive* pArchive = nullptr;
    int openError = 0;
    {
        Report::Gathering gathering(true);
        pArchive = fileArchiveSystem.OpenForRead(m_FileName, false);
        openError = pArchive == nullptr ? errno : 0;
        problemCount = gathering.GetCount();
    }
    if (pArchive == nullptr)
    {
        if (openError != 0)
        {
            ReportDamage(L"cannot be read; its values keep their defaults", GetSystemErrorText(openError));
            return;
        }
        LOG(L"%s failed to open... New Version being created.\n", m_FileName);
        ReportWrittenAnew(L"neither a text nor a binary archive");
        return;
    }

    int versionNumberFromFile = -1;
    {
        Report::Gathering gathering(true);
        pArchive->ReadInt(L"Version", versionNumberFromFile);
        problemCount += gathering.GetCount();
    }
    if (IsOldVersion(versionNumberFromFile))
    {
        LOG(L"Detected old version of %s... New Version being created.\n", m_FileName);
        fileArchiveSystem.CloseArchive(pArchive);
        if (!Save())
        {
            return;
        }
        pArchive = fileArchiveSystem.OpenForRead(m_FileName, false);
        if (pArchive == nullptr)
        {
            return;
        }
        int newVersionNumberFromFile = -1;
        pArchive->ReadInt(L"Version", newVersionNumberFromFile);
        ASSERT_TEXT(newVersionNumberFromFile == m_VersionNumber, L"newVersionNumberFromFile == versionNumber");
        versionNumberFromFile = newVersionNumberFromFile;
        problemCount = 0;
    }

    {
        Report::Gathering gathering(true);
        Load(*pArchive, versionNumberFromFile);
        problemCount += gathering.GetCount();
    }
    const bool hasFailed = pArchive->HasFailed();
    fileArchiveSystem.CloseArchive(pArchive);
    if (problemCount > 0 || hasFailed)
    {
        FixedString<64> reason;
        if (hasFailed)
        {
            reason = L"it ends early or holds an impossible count";
        }
        else
        {
            String::Format(reason.GetStringBuffer(), L"%d values could not be read", problemCount);
        }
        ReportWrittenAnew(reason);
    }
}

void VersionedFileArchive::ReportWrittenAnew(const wchar_t* reason)
{
    // The quiet pass leaves the file as it is: the pass that reports writes it.
    if (m_IsQuiet)
    {
        return;
    }
    if (Save())
    {
        ReportDamage(L"was damaged and is written anew from the values in use, the defaults standing for what "
                     L"it could not give",
                     reason);
        return;
    }
    FixedString<256> reasons;
    String::Format(reasons.GetStringBuffer(), L"%s; it cannot be written anew: %s", reason,
                   GetSystemErrorText(m_SaveError));
    ReportDamage(L"is damaged; the values it could not give keep their defaults", reasons);
}

bool VersionedFileArchive::Save()
{
    m_SaveError = 0;
    if (m_FileName.IsEmpty())
    {
        m_SaveError = ENOENT;
        return false;
    }
    FileArchiveSystem& fileArchiveSystem = g_Core.GetFileArchiveSystem();
    FileArchive* pArchive = fileArchiveSystem.OpenForWrite(m_FileName, m_ArchiveKind, false, FileAccess::Replace);
    if (pArchive == nullptr)
    {
        m_SaveError = errno != 0 ? errno : EIO;
        return false;
    }
    pArchive->WriteInt(L"Version", m_VersionNumber);
    Save(*pArchive);
    m_SaveError = fileArchiveSystem.CloseArchive(pArchive);
    return m_SaveError == 0;
}

} // namespace Yarv

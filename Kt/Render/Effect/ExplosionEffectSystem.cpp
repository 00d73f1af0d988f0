/*
 * Owns the loaded explosion groups and answers lookups by name. The file load finds and opens the
 * data file, hands it to the archive overload and drops everything if the archive failed. Clear
 * has to come before another file load.
 */
#include "Kt/Render/Effect/ExplosionEffectSystem.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveArray.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/String/String.h"

namespace Yarv
{

ExplosionEffectSystem g_ExplosionEffectSystem;

void ExplosionEffectSystem::Load()
{
    ASSERT_TEXT(m_Groups.Size() == 0, L"groups.Size() == 0");
    // Set before the search, so a missing or unreadable file still counts as loaded and a
    // reference that names a group is then reported instead of silently answering null.
    m_IsLoaded = true;
    DataFileSystem::Path path;
    if (!g_Core.GetDataFileSystem().FindFile(path, L"GameInfo", FILE_NAME, false))
    {
        LOG(L"ExplosionEffectSystem: no '%s'; nothing explodes.\n", FILE_NAME);
        return;
    }
    FileArchive* pArchive = g_Core.GetFileArchiveSystem().OpenForRead(path, false);
    if (pArchive == nullptr)
    {
        return;
    }
    Load(*pArchive);
    // The failure state is taken while the archive is still open, since the pointer is not used
    // after CloseArchive.
    const bool hasFailed = pArchive->HasFailed();
    g_Core.GetFileArchiveSystem().CloseArchive(pArchive);
    if (hasFailed)
    {
        // Half a file is not used: how long the dying stay would rest on where the damage began.
        Report::ErrorBox(L"ExplosionEffectSystem Error: '%s' is damaged and is not used.\n", path.GetText());
        m_Groups.Clear();
    }
}

void ExplosionEffectSystem::Clear()
{
    m_Groups.Clear();
    m_IsLoaded = false;
    // References compare this number before using their cached pointers, which would otherwise
    // still point at the groups destroyed above.
    ++m_Generation;
}

ExplosionEffectDefGroup* ExplosionEffectSystem::FindGroup(const wchar_t* name)
{
    for (int i = 0; i < m_Groups.Size(); ++i)
    {
        if (String::IsEqual(m_Groups[i].groupName.GetText(), name))
        {
            return &m_Groups[i];
        }
    }
    return nullptr;
}

void ExplosionEffectSystem::Load(Archive& archive)
{
    m_IsLoaded = true;
    ArchiveArray::Read(archive, L"explosionEffectGroupCount", L"explosionEffectGroup", m_Groups);
}

void ExplosionEffectSystem::Save(Archive& archive) const
{
    ArchiveArray::Write(archive, L"explosionEffectGroupCount", L"explosionEffectGroup", m_Groups);
}

} // namespace Yarv

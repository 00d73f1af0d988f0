/*
 * Keeps the list of ignored names in memory and mirrors it to a text file. Add and Remove change
 * m_Names and then call Save, while lookups go through Find and do not touch the disk.
 */
#include "Engine/Network/IgnoreSystem.h"

#include "Engine/Archive/ArchiveArray.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/Directories.h"
#include "Engine/File/File.h"
#include "Engine/File/FilePath.h"
#include "Engine/Platform/Os.h"
#include "Engine/String/String.h"

namespace Yarv
{

namespace
{

FilePath GetFilePath()
{
    FilePath path = Directories::GetDirectoryPath(Directories::SETTING);
    path.Append(L"/");
    path.Append(IgnoreSystem::FILE_NAME);
    return path;
}

} // namespace

// A missing or unopenable file leaves the current list as it is.
void IgnoreSystem::Load()
{
    const FilePath path = GetFilePath();
    if (!Platform::DoesFileExist(path))
    {
        return;
    }
    FileArchiveSystem& archiveSystem = g_Core.GetFileArchiveSystem();
    FileArchive* pArchive = archiveSystem.OpenForRead(path, false);
    if (pArchive == nullptr)
    {
        return;
    }
    ArchiveArray::Read(*pArchive, L"nameCount", L"name", m_Names);
    archiveSystem.CloseArchive(pArchive);
}

void IgnoreSystem::Save() const
{
    FileArchiveSystem& archiveSystem = g_Core.GetFileArchiveSystem();
    // The list is the player's own file: written whole or not at all.
    FileArchive* pArchive =
        archiveSystem.OpenForWrite(GetFilePath(), FileArchiveSystem::KIND_TEXT, false, FileAccess::Replace);
    // A failed open is silent: the change stays in memory and the file keeps its earlier content.
    if (pArchive == nullptr)
    {
        return;
    }
    ArchiveArray::Write(*pArchive, L"nameCount", L"name", m_Names);
    archiveSystem.CloseArchive(pArchive);
}

// Gives the index of the first match, or -1; "Bob" finds "bob".
int IgnoreSystem::Find(const wchar_t* name) const
{
    for (int i = 0; i < m_Names.Size(); ++i)
    {
        if (String::IsEqualNoCase(m_Names[i], name))
        {
            return i;
        }
    }
    return -1;
}

bool IgnoreSystem::IsIgnored(const wchar_t* name) const
{
    return Find(name) != -1;
}

// The name must not be in the list yet, in whatever case; Toggle makes that test first. A name too
// long for the entry is cut.
void IgnoreSystem::Add(const wchar_t* name)
{
    ASSERT(!IsIgnored(name));
    FixedString<256> entry;
    entry.AssignTruncated(name);
    m_Names.PushBack(entry);
    Save();
}

void IgnoreSystem::Remove(const wchar_t* name)
{
    const int index = Find(name);
    ASSERT(index != -1);
    // The assertion reports an unknown name, and this test keeps -1 from reaching Erase.
    if (index != -1)
    {
        m_Names.Erase(m_Names.Begin() + index);
        Save();
    }
}

bool IgnoreSystem::Toggle(const wchar_t* name)
{
    if (IsIgnored(name))
    {
        Remove(name);
        return false;
    }
    Add(name);
    return true;
}

} // namespace Yarv

/*
 * Ties layout files to the defs and windows they configure, and fills the defs from those files
 * through the engine's archives. Registering lists a def under its file name and reads the file at
 * once; a reload reads the file again into each def listed under it. A load ends by putting the
 * window through its layout again, so that the new values show. The list holds bare pointers, so a
 * def must be unregistered before it is destroyed, and no def may still be listed when the list
 * itself goes.
 */
#include "Engine/Window/WindowDefs.h"

#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Window/Window.h"

namespace Yarv
{

void WindowDef::Save(Archive&) const
{
    ASSERT(false);
}

WindowDefs::~WindowDefs()
{
    // An entry goes away with its last ref, so a file still listed here means that some def was
    // never unregistered.
    ASSERT_TEXT(m_Files.size() == 0, L"files.Size() == 0");
}

void WindowDefs::Register(Archivable& def, Window* pWindow, const wchar_t* fileName)
{
    WindowDefFile* pFile = nullptr;
    for (WindowDefFile& file : m_Files)
    {
        if (String::IsEqual(file.fileName, fileName))
        {
            pFile = &file;
            break;
        }
    }
    if (pFile == nullptr)
    {
        pFile = &m_Files.emplace_back();
        pFile->fileName = fileName;
    }
    pFile->refs.push_back(WindowDefRef{&def, pWindow});
    LoadWindowDef(fileName, def, pWindow);
}

void WindowDefs::Unregister(const Archivable& def)
{
    bool foundWindowDef = false;
    // Stops at the first match: a def registered twice needs two calls.
    for (size_t fileIndex = 0; fileIndex < m_Files.size() && !foundWindowDef; ++fileIndex)
    {
        std::vector<WindowDefRef>& refs = m_Files[fileIndex].refs;
        for (size_t refIndex = 0; refIndex < refs.size(); ++refIndex)
        {
            if (refs[refIndex].def == &def)
            {
                refs.erase(refs.begin() + static_cast<std::ptrdiff_t>(refIndex));
                if (refs.empty())
                {
                    // This destroys the vector that refs names, so both loops must end without
                    // touching it again. Later files move down by one, so a file index kept from
                    // before no longer fits.
                    m_Files.erase(m_Files.begin() + static_cast<std::ptrdiff_t>(fileIndex));
                }
                foundWindowDef = true;
                break;
            }
        }
    }
    ASSERT(foundWindowDef);
}

namespace
{

bool FindWindowLayoutFile(DataFileSystem::Path& path, const wchar_t* fileName, bool isReported)
{
    FixedString<256> name;
    name = fileName;
    String::Append(name.GetStringBuffer(), WindowDefs::EXTENSION);
    return g_Core.GetDataFileSystem().FindFile(path, WindowDefs::DATA_FOLDER, name, isReported);
}

} // namespace

void WindowDefs::LoadWindowDef(const wchar_t* fileName, Archivable& def, Window* pWindow)
{
    DataFileSystem::Path path;
    if (!FindWindowLayoutFile(path, fileName, true))
    {
        return;
    }
    FileArchiveSystem& archives = g_Core.GetFileArchiveSystem();
    FileArchive* pArchive = archives.OpenForRead(path, false);
    if (pArchive == nullptr)
    {
        return;
    }
    def.Load(*pArchive);
    if (pArchive->HasFailed())
    {
        LOG(L"Window layout %s is damaged; the values read before the damage are used.\n", path.GetText());
    }
    if (pWindow != nullptr)
    {
        // The window's own rectangle goes back in unchanged; the call is made for the layout work,
        // after Load has filled the def.
        pWindow->SetRect(pWindow->GetRect());
        if (pWindow->HasParent())
        {
            pWindow->OnParentRectChanged();
        }
    }
    // The returns above come before an archive is open, so this is the one place that has to close
    // it.
    archives.CloseArchive(pArchive);
}

FixedString<256> WindowDefs::GetFilePath(int index) const
{
    DataFileSystem::Path path;
    FixedString<256> result;
    if (FindWindowLayoutFile(path, m_Files[static_cast<size_t>(index)].fileName, true))
    {
        result = path.GetText();
    }
    return result;
}

void WindowDefs::ReloadFile(int index)
{
    // Copied: a def's Load must not see the list it is in change under it.
    const WindowDefFile file = m_Files[static_cast<size_t>(index)];
    for (const WindowDefRef& ref : file.refs)
    {
        LoadWindowDef(file.fileName, *ref.def, ref.window);
    }
}

} // namespace Yarv

/*
 * Turns a data folder and a file name into a full path by searching the enabled mods in list
 * order, then the fixed folders, then the development tree. Setup builds these roots from the
 * settings, the program's folder and the mods folder, and Clear must empty them before Setup runs
 * again. Below a root, ResolveBelow follows the relative path component by component, with a
 * look-up that ignores case as its fallback. Edits of the mod list lead to a restart in two steps:
 * ApplyModChanges marks it as pending and Update carries it out.
 */
#include "Engine/File/DataFileSystem.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveArray.h"
#include "Engine/Archive/VersionedFileArchive.h"
#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/File/Directories.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Platform/FileSystem.h"
#include "Engine/Platform/Os.h"

#include <memory>
#include <vector>

namespace Yarv
{

namespace
{

using Path = DataFileSystem::Path;

// In search order: Setup makes a fixed path of each and FindFile stops at the first that has the
// file, so reordering the names changes which copy wins.
const wchar_t* const FIXED_FOLDER_NAMES[] = {L"Ostrel", L"Helvath", L""};
// The defaults serve while the settings are not set up. Their backslashes are turned into '/' by
// MakeRoot.
const wchar_t* const DEFAULT_PRIMARY_PATH = L".\\";
const wchar_t* const DEFAULT_SECONDARY_PATH = L"..\\..\\DataSource\\";
const wchar_t* const ENABLED_MODS_FILE_TITLE = L"EnabledMods";
const wchar_t* const ENABLED_MODS_FILE_EXTENSION = L".txt";
const wchar_t* const GAME_INFO_FOLDER = L"GameInfo";
const wchar_t* const MESH_FOLDER = L"Mesh";

// Deep enough for any data tree; a link that leads back up the tree ends the walk here.
constexpr int MAX_TREE_DEPTH = 32;
// The components of one path, the most a 260-character path can hold.
constexpr int MAX_PATH_COMPONENTS = Path::BUFFER_SIZE / 2;

bool IsSeparator(wchar_t character)
{
    return character == L'/' || character == L'\\';
}

// Takes a length because a component points into a longer path and has no terminator of its own.
bool IsDotDot(const wchar_t* component, int length)
{
    return length == 2 && component[0] == L'.' && component[1] == L'.';
}

// Folder, '/', name into the path; false, with the path unchanged, when the result does not fit.
bool JoinPath(Path& path, const wchar_t* folder, const wchar_t* name, int nameLength)
{
    const int folderLength = String::GetLength(folder);
    const bool needsSeparator = folderLength > 0 && !IsSeparator(folder[folderLength - 1]);
    const int length = folderLength + (needsSeparator ? 1 : 0) + nameLength;
    // The terminator needs a place too, so a length equal to BUFFER_SIZE is already too long.
    if (length >= Path::BUFFER_SIZE)
    {
        return false;
    }
    // Built in a buffer of its own, because the path may be the same object as the folder, as in
    // ResolveBelow's call of FindEntryIgnoringCase.
    wchar_t joined[Path::BUFFER_SIZE];
    for (int i = 0; i < folderLength; ++i)
    {
        joined[i] = folder[i];
    }
    int position = folderLength;
    if (needsSeparator)
    {
        joined[position++] = L'/';
    }
    for (int i = 0; i < nameLength; ++i)
    {
        joined[position++] = name[i];
    }
    joined[position] = 0;
    path = joined;
    return true;
}

bool JoinPath(Path& path, const wchar_t* folder, const wchar_t* name)
{
    return JoinPath(path, folder, name, String::GetLength(name));
}

// The next component of a relative path: its start and length, or false at the end.
bool NextComponent(const wchar_t*& cursor, const wchar_t*& component, int& length)
{
    for (;;)
    {
        while (IsSeparator(*cursor))
        {
            ++cursor;
        }
        if (*cursor == 0)
        {
            return false;
        }
        component = cursor;
        while (*cursor != 0 && !IsSeparator(*cursor))
        {
            ++cursor;
        }
        length = static_cast<int>(cursor - component);
        // A lone "." names the folder it stands in, so the loop goes on to the next component:
        // "a/./b//c" gives a, b and c.
        if (length != 1 || component[0] != L'.')
        {
            return true;
        }
    }
}

// An absolute path without "." and ".." components (lexically, as a person reads it); a path that
// is not absolute stays as it is.
void NormalizePath(Path& path)
{
    if (path[0] != L'/')
    {
        return;
    }
    // Read from a copy, and written back only at the end, so a path that does not fit is left as
    // it was.
    const Path source(path);
    wchar_t normalized[Path::BUFFER_SIZE];
    int length = 0;
    // Remembers the length before each component, so that ".." can cut the last one off. For
    // "/app/bin/../data" the starts are 0 and 4; ".." sets the length back to 4 and "data" then
    // makes "/app/data".
    int componentStarts[MAX_PATH_COMPONENTS];
    int depth = 0;
    const wchar_t* cursor = source.GetText();
    const wchar_t* component = nullptr;
    int componentLength = 0;
    while (NextComponent(cursor, component, componentLength))
    {
        if (IsDotDot(component, componentLength))
        {
            // Above the root is the root.
            if (depth > 0)
            {
                length = componentStarts[--depth];
            }
            continue;
        }
        if (depth == MAX_PATH_COMPONENTS || length + 1 + componentLength >= Path::BUFFER_SIZE)
        {
            return;
        }
        componentStarts[depth++] = length;
        normalized[length++] = L'/';
        for (int i = 0; i < componentLength; ++i)
        {
            normalized[length++] = component[i];
        }
    }
    // All components were cancelled or there were none, which leaves the root itself.
    if (length == 0)
    {
        normalized[length++] = L'/';
    }
    normalized[length] = 0;
    path = normalized;
}

// A root named by a setting: taken as it stands when absolute, else below the program's folder.
void MakeRoot(Path& root, const wchar_t* programFolder, const wchar_t* setting)
{
    Path relative(setting);
    for (int i = 0; relative[i] != 0; ++i)
    {
        if (relative[i] == L'\\')
        {
            relative[i] = L'/';
        }
    }
    // A setting that does not fit behind the program's folder is taken as it stands, like an
    // absolute one.
    if (relative[0] == L'/' || !JoinPath(root, programFolder, relative))
    {
        root = relative;
    }
    // Removes the dots that settings tend to hold: "../../DataSource/" below "/a/b/c" becomes
    // "/a/DataSource".
    NormalizePath(root);
}

// The last component of a path named by a setting ("DataSource" of "..\..\DataSource\").
void GetLastComponent(Path& name, const wchar_t* path)
{
    name.Clear();
    const wchar_t* cursor = path;
    const wchar_t* component = nullptr;
    int length = 0;
    while (NextComponent(cursor, component, length))
    {
        // Each component overwrites the one before, so the last one remains; a path without
        // components leaves the name empty.
        name = Path(component, 0, length);
    }
}

// The nearest folder of the given name in the start folder or one of its parents.
bool FindFolderUpwards(Path& found, const wchar_t* startFolder, const wchar_t* folderName)
{
    Path folder(startFolder);
    for (int depth = 0; depth < MAX_PATH_COMPONENTS; ++depth)
    {
        Path candidate;
        if (JoinPath(candidate, folder, folderName) && Platform::DoesFolderExist(candidate))
        {
            found = candidate;
            return true;
        }
        // Cuts the last component off: "/a/b" becomes "/a". A folder directly below the root would
        // become empty, so it is replaced by "/" and tried once more before the search ends.
        int length = folder.GetLength();
        while (length > 0 && folder[length - 1] != L'/')
        {
            --length;
        }
        if (length <= 1)
        {
            if (String::IsEqual(folder, L"/") || length == 0)
            {
                return false;
            }
            folder = L"/";
            continue;
        }
        folder[length - 1] = 0;
    }
    return false;
}

enum class EntryKind
{
    FILE,
    FOLDER,
};

// A folder where a file is wanted does not count, nor the other way round.
bool IsOfKind(const Platform::FileStatus& status, EntryKind kind)
{
    return status.m_Exists && status.m_IsFolder == (kind == EntryKind::FOLDER);
}

// The entry of the folder named like the component ignoring case, of the wanted kind: the first
// in name order.
bool FindEntryIgnoringCase(Path& path, const wchar_t* folder, const wchar_t* component, EntryKind kind)
{
    // "First in name order" rests on the order in which ListFolder returns the entries; nothing is
    // sorted here.
    std::vector<Platform::FolderEntry> entries;
    if (!Platform::ListFolder(folder, entries))
    {
        return false;
    }
    for (const Platform::FolderEntry& entry : entries)
    {
        if (entry.m_IsFolder == (kind == EntryKind::FOLDER) && String::IsEqualNoCase(entry.m_Name.c_str(), component))
        {
            return JoinPath(path, folder, entry.m_Name.c_str());
        }
    }
    return false;
}

// The entry that the relative path names below the base folder, each component found as spelt or
// else ignoring case. A ".." component is never followed.
bool ResolveBelow(Path& path, const wchar_t* base, const wchar_t* relative, EntryKind kind)
{
    // Works on a copy, so the caller's path changes only when every component was found.
    Path current(base);
    const wchar_t* cursor = relative;
    const wchar_t* component = nullptr;
    int length = 0;
    bool hasComponent = NextComponent(cursor, component, length);
    if (!hasComponent)
    {
        // A relative path without components names no entry, so the base folder itself is never
        // the result.
        return false;
    }
    while (hasComponent)
    {
        // Following ".." would lead out of the base folder. The length is tested before the
        // component is copied into a Path.
        if (IsDotDot(component, length) || length >= Path::BUFFER_SIZE)
        {
            return false;
        }
        const Path name(component, 0, length);
        // Looks one component ahead, after the current one was copied, to know whether this is the
        // last. For "Mesh/Tree/a.msh" with kind FILE, "Mesh" and "Tree" must be folders and only
        // "a.msh" a file.
        hasComponent = NextComponent(cursor, component, length);
        const EntryKind componentKind = hasComponent ? EntryKind::FOLDER : kind;

        Path candidate;
        if (!JoinPath(candidate, current, name))
        {
            return false;
        }
        // The exact spelling comes first: it needs no listing of the folder, and it wins where two
        // names differ only by case.
        if (IsOfKind(Platform::GetFileStatus(candidate), componentKind))
        {
            current = candidate;
        }
        else if (!FindEntryIgnoringCase(current, current, name, componentKind))
        {
            return false;
        }
    }
    path = current;
    return true;
}

// The file anywhere below the folder: the folder itself first, then its sub-folders in name order,
// depth first, hidden ones skipped, each folder entered once however many links lead to it.
bool FindFileInTree(Path& path, const wchar_t* folder, const wchar_t* fileName, int depth, FileSystem::FolderWalk& walk)
{
    // The file name may hold folders of its own, so the whole relative path is tried at every
    // level of the tree.
    if (ResolveBelow(path, folder, fileName, EntryKind::FILE))
    {
        return true;
    }
    std::vector<Platform::FolderEntry> entries;
    // At the depth limit the folder has still been searched for the file, only its sub-folders are
    // not entered. The walk is shared by the whole recursion, which is how a folder reached twice
    // is noticed.
    if (depth >= MAX_TREE_DEPTH || !walk.Enter(folder, depth) || !Platform::ListFolder(folder, entries))
    {
        return false;
    }
    for (const Platform::FolderEntry& entry : entries)
    {
        if (!entry.m_IsFolder || entry.m_IsHidden)
        {
            continue;
        }
        // Held on the heap: a path for every level of a deep tree would crowd the stack.
        std::unique_ptr<Path> pSubFolder = std::make_unique<Path>();
        if (JoinPath(*pSubFolder, folder, entry.m_Name.c_str()) &&
            FindFileInTree(path, *pSubFolder, fileName, depth + 1, walk))
        {
            return true;
        }
    }
    return false;
}

// The data folder's relative path and the file's: "<data folder>/<file>".
bool MakeDataRelativePath(Path& relative, const wchar_t* dataFolder, const wchar_t* fileName)
{
    if (dataFolder == nullptr || dataFolder[0] == 0)
    {
        // Without a data folder the file name is the whole relative path, and it has to fit just
        // as a joined one would.
        if (String::GetLength(fileName) >= Path::BUFFER_SIZE)
        {
            return false;
        }
        relative = fileName;
        return true;
    }
    return JoinPath(relative, dataFolder, fileName);
}

uint32_t GetDataFolderContentSize(const wchar_t* root, const wchar_t* dataFolder)
{
    Path folder;
    // A data folder missing below this root adds 0, so callers can sum over roots that hold only
    // some of the folders.
    return ResolveBelow(folder, root, dataFolder, EntryKind::FOLDER) ? FileSystem::GetFolderContentSize(folder) : 0;
}

const wchar_t* GetPathSetting(int index, const wchar_t* defaultValue)
{
    return Settings::IsSetup() ? Settings::GetString(index) : defaultValue;
}

} // namespace

// "EnabledMods.txt": the count, then one folder name per enabled mod in search order.
class DataFileSystem::EnabledModsVersionedFileArchive : public VersionedFileArchive
{
public:
    // Keeps a reference to the list, so the list must outlive the archive. Loading replaces its
    // contents and saving reads them.
    EnabledModsVersionedFileArchive(const wchar_t* fileName, DynamicVector<Path, 1>& enabledModNames)
        : VersionedFileArchive(fileName, 0), m_EnabledModNames(enabledModNames)
    {
    }

    using VersionedFileArchive::Load;
    using VersionedFileArchive::Save;

    void Load(Archive& archive, int) override
    {
        m_EnabledModNames.Clear();
        const int count = ArchiveArray::ReadCount(archive, L"enabledModNameCount");
        for (int i = 0; i < count && !archive.HasFailed(); ++i)
        {
            Path name;
            archive.ReadString(L"enabledModName", name.GetText(), Path::BUFFER_SIZE);
            // The name just read is not used when the read failed; the names read before it stay
            // in the list.
            if (archive.HasFailed())
            {
                break;
            }
            // The file can be edited by hand. A name with a separator or ".." would point
            // somewhere other than a folder directly in the mods folder, so it is dropped and the
            // rest is still read.
            if (!IsBareName(name, MAX_MOD_NAME_LENGTH))
            {
                LOG(L"Dropped the enabled mod '%s' of %s: a mod is named by its folder alone.\n", name, GetFileName());
                continue;
            }
            m_EnabledModNames.PushBack(name);
        }
    }

    void Save(Archive& archive) override
    {
        ArchiveArray::Write(archive, L"enabledModNameCount", L"enabledModName", m_EnabledModNames);
    }

private:
    DynamicVector<Path, 1>& m_EnabledModNames;
};

// Builds the search roots, then the mod lists. The fixed paths and available mods must be empty on
// entry, as they are at first and after Clear.
void DataFileSystem::Setup()
{
    LOG(L"Setup:DataFileSystem\n");

    wchar_t programFolder[Path::BUFFER_SIZE];
    Platform::GetExecutableFolder(programFolder, Path::BUFFER_SIZE);

    ASSERT_TEXT(m_FixedPaths.Size() == 0, L"fixedPaths.Size() == 0");
    Path primaryRoot;
    MakeRoot(primaryRoot, programFolder, GetPathSetting(SettingIndex::PrimaryPath, DEFAULT_PRIMARY_PATH));
    for (const wchar_t* folderName : FIXED_FOLDER_NAMES)
    {
        Path fixedPath(primaryRoot);
        // An empty folder name stands for the primary root itself; a name that does not fit behind
        // the root is left out.
        if (folderName[0] == 0 || JoinPath(fixedPath, primaryRoot, folderName))
        {
            m_FixedPaths.PushBack(fixedPath);
        }
    }
    LOG(L"Added %d Fixed Data File paths\n", m_FixedPaths.Size());
    for (int i = 0; i < m_FixedPaths.Size(); ++i)
    {
        LOG(L"> %s\n", m_FixedPaths[i]);
    }

    const wchar_t* secondaryPath = GetPathSetting(SettingIndex::SecondaryPath, DEFAULT_SECONDARY_PATH);
    MakeRoot(m_DevelopmentTree, programFolder, secondaryPath);
    // Kept even when the folder is not there, so that DescribeSearchPath can tell where it was
    // expected.
    m_SoughtDevelopmentTree = m_DevelopmentTree;
    // When the program runs from another depth than the setting assumes, the tree is sought by its
    // last name instead: "DataSource" in the program's folder, then in each parent up to the root.
    if (!Platform::DoesFolderExist(m_DevelopmentTree))
    {
        Path treeName;
        GetLastComponent(treeName, secondaryPath);
        Path found;
        // A setting that ends in ".." has no name to search for, so it leaves no development tree.
        const bool isNamed = !treeName.IsEmpty() && !IsDotDot(treeName, treeName.GetLength());
        m_DevelopmentTree.Clear();
        if (isNamed && FindFolderUpwards(found, programFolder, treeName))
        {
            m_DevelopmentTree = found;
        }
    }
    if (m_DevelopmentTree.IsEmpty())
    {
        LOG(L"No development data tree\n");
    }
    else
    {
        LOG(L"Development data tree: %s\n", m_DevelopmentTree);
    }

    ASSERT_TEXT(m_AvailableModNames.Size() == 0, L"availableModNames.Size() == 0");
    Path modsFolder;
    GetModsFolder(modsFolder);
    if (modsFolder.IsEmpty())
    {
        // No per-user folder (reported once by the file system): no mods, and no list of them.
        LOG(L"No mods folder: no mods are used\n");
        return;
    }
    // Only the names of folders found on disk; whether a mod is used depends on the enabled list
    // read below.
    FileSystem::ListSubFolders(modsFolder, m_AvailableModNames);
    LOG(L"Found %d Available Mods in %s\n", m_AvailableModNames.Size(), modsFolder);
    for (int i = 0; i < m_AvailableModNames.Size(); ++i)
    {
        LOG(L"> %s\n", m_AvailableModNames[i]);
    }

    Path enabledModsFile;
    GetEnabledModsFilePath(enabledModsFile);
    EnabledModsVersionedFileArchive file(enabledModsFile, m_EnabledModNames);
    file.Load();
    LOG(L"Found %d Enabled Mods in %s\n", m_EnabledModNames.Size(), enabledModsFile);
    for (int i = 0; i < m_EnabledModNames.Size(); ++i)
    {
        LOG(L"> %s\n", m_EnabledModNames[i]);
    }
}

// Describes the roots in the order FindFile tries them, for a message. The earlier parts end in a
// comma, and the part about the development tree closes the sentence in either case.
std::wstring DataFileSystem::DescribeSearchPath() const
{
    std::wstring text;
    Path modsFolder;
    GetModsFolder(modsFolder);
    if (!modsFolder.IsEmpty())
    {
        text += L"the mods folder '" + std::wstring(modsFolder.GetText()) + L"' (" +
                std::to_wstring(m_EnabledModNames.Size()) + L" enabled), ";
    }
    for (int i = 0; i < m_FixedPaths.Size(); ++i)
    {
        text += L"'" + std::wstring(m_FixedPaths[i].GetText()) + L"', ";
    }
    if (m_DevelopmentTree.IsEmpty())
    {
        text += L"and no development tree: not at '" + std::wstring(m_SoughtDevelopmentTree.GetText()) +
                L"', nor a folder of its name in the program's folder or above";
    }
    else
    {
        text += L"and the development tree '" + std::wstring(m_DevelopmentTree.GetText()) + L"'";
    }
    return text;
}

// Forgets the roots and both mod lists without saving; the enabled list on disk stays as it is.
void DataFileSystem::Clear()
{
    m_FixedPaths.Clear();
    m_AvailableModNames.Clear();
    m_EnabledModNames.Clear();
    m_DevelopmentTree.Clear();
    m_SoughtDevelopmentTree.Clear();
    // Edits of a list that is gone restart nothing.
    m_IsModListChanged = false;
    m_IsRestartPending = false;
}

// The first match wins, so a mod's file hides one of the same relative path in later mods, the
// fixed folders and the tree. The path is written only on success.
bool DataFileSystem::FindFile(Path& path, const wchar_t* dataFolder, const wchar_t* fileName, bool isReported) const
{
    Path relative;
    if (fileName != nullptr && fileName[0] != 0 && MakeDataRelativePath(relative, dataFolder, fileName))
    {
        Path modsFolder;
        GetModsFolder(modsFolder);
        // Stops at once without a mods folder, since an enabled name would then have no root to
        // stand below.
        for (int i = 0; i < m_EnabledModNames.Size() && !modsFolder.IsEmpty(); ++i)
        {
            Path modRelative;
            // The mod's name is joined in front and resolved like any component, so its folder may
            // differ in case from the enabled name.
            if (JoinPath(modRelative, m_EnabledModNames[i], relative) &&
                ResolveBelow(path, modsFolder, modRelative, EntryKind::FILE))
            {
                return true;
            }
        }
        for (int i = 0; i < m_FixedPaths.Size(); ++i)
        {
            if (ResolveBelow(path, m_FixedPaths[i], relative, EntryKind::FILE))
            {
                return true;
            }
        }
        if (!m_DevelopmentTree.IsEmpty())
        {
            // The development tree is looser than the other roots: the data folder must stand
            // directly below it, but the file may lie in any sub-folder of that. "Mesh" and
            // "a.msh" also find "Mesh/Trees/a.msh" there.
            Path treeFolder(m_DevelopmentTree);
            const bool hasDataFolder = dataFolder == nullptr || dataFolder[0] == 0 ||
                                       ResolveBelow(treeFolder, m_DevelopmentTree, dataFolder, EntryKind::FOLDER);
            FileSystem::FolderWalk walk;
            if (hasDataFolder && FindFileInTree(path, treeFolder, fileName, 0, walk))
            {
                return true;
            }
        }
    }
    // Callers that only probe for an optional file pass false and get no message box.
    if (isReported)
    {
        Report::ErrorBox(L"Failed to find data file '%s'. (SubPath = %s)\n", fileName, dataFolder);
    }
    return false;
}

void DataFileSystem::GetModsFolder(Path& path) const
{
    path = Directories::GetDirectoryPath(Directories::MODS);
}

// Leaves the path empty when there is no mods folder.
void DataFileSystem::GetEnabledModsFilePath(Path& path) const
{
    Path modsFolder;
    GetModsFolder(modsFolder);
    path.Clear();
    if (modsFolder.IsEmpty())
    {
        return;
    }
    FileSystem::MakeFullFileName(path.GetStringBuffer(), modsFolder, ENABLED_MODS_FILE_TITLE,
                                 ENABLED_MODS_FILE_EXTENSION);
}

DataFileSystem::Path DataFileSystem::GetAvailableModName(int index) const
{
    return m_AvailableModNames[index];
}

DataFileSystem::Path DataFileSystem::GetEnabledModName(int index) const
{
    return m_EnabledModNames[index];
}

// Compares with IsEqual, not with the case-blind comparison used for files, so the name must be
// spelt as in the list.
bool DataFileSystem::IsModEnabled(const wchar_t* name) const
{
    for (int i = 0; i < m_EnabledModNames.Size(); ++i)
    {
        if (String::IsEqual(m_EnabledModNames[i], name))
        {
            return true;
        }
    }
    return false;
}

// Adds the mod at the end, where it is searched after the other enabled mods; MoveModUp gives it
// more weight. The name passes the same test as one read from the file.
void DataFileSystem::EnableMod(const wchar_t* name)
{
    if (!IsBareName(name, MAX_MOD_NAME_LENGTH))
    {
        LOG(L"Cannot enable the mod '%s': a mod is named by its folder alone.\n", name);
        return;
    }
    m_EnabledModNames.PushBack(Path(name));
    m_IsModListChanged = true;
}

void DataFileSystem::DisableMod(const wchar_t* name)
{
    for (int i = 0; i < m_EnabledModNames.Size(); ++i)
    {
        if (String::IsEqual(m_EnabledModNames[i], name))
        {
            // Erasing shifts the indices of the later mods, so the loop must end here.
            m_EnabledModNames.Erase(m_EnabledModNames.Begin() + i);
            break;
        }
    }
    m_IsModListChanged = true;
}

// One place up means searched earlier: of two mods with the same file, the one higher in the list
// supplies it. The first mod and an index out of range move nothing.
void DataFileSystem::MoveModUp(int index)
{
    if (index > 0 && index < m_EnabledModNames.Size())
    {
        const Path moved(m_EnabledModNames[index]);
        m_EnabledModNames[index] = m_EnabledModNames[index - 1];
        m_EnabledModNames[index - 1] = moved;
    }
    m_IsModListChanged = true;
}

void DataFileSystem::MoveModDown(int index)
{
    // The last mod has none below it to swap with. In an empty list the bound is -1, so no index
    // passes.
    if (index >= 0 && index < m_EnabledModNames.Size() - 1)
    {
        const Path moved(m_EnabledModNames[index]);
        m_EnabledModNames[index] = m_EnabledModNames[index + 1];
        m_EnabledModNames[index + 1] = moved;
    }
    m_IsModListChanged = true;
}

// Restarts nothing itself: the systems stay up until the next Update, so the caller can finish its
// work with them.
void DataFileSystem::ApplyModChanges()
{
    m_IsRestartPending = m_IsModListChanged;
    m_IsModListChanged = false;
}

void DataFileSystem::Update()
{
    if (!m_IsRestartPending)
    {
        return;
    }
    // Every engine system reloads its data through the new search order.
    g_Core.ShutDownSystems();
    g_Core.StartUpSystems();
    // Told only after the systems are up again, so the callback can use them.
    if (g_Core.GetFunctor() != nullptr)
    {
        g_Core.GetFunctor()->OnEngineRestarted();
    }
    SaveEnabledMods();
    m_IsRestartPending = false;
}

// Writes the names in list order, which is also the search order after the next load.
void DataFileSystem::SaveEnabledMods()
{
    Path enabledModsFile;
    GetEnabledModsFilePath(enabledModsFile);
    EnabledModsVersionedFileArchive file(enabledModsFile, m_EnabledModNames);
    file.Save();
}

// Gives a number that changes with the mods' content and also with their order. Only the two data
// folders named here are counted.
uint32_t DataFileSystem::GetModsContentSize() const
{
    Path modsFolder;
    GetModsFolder(modsFolder);
    uint32_t size = 0;
    for (int i = 0; i < m_EnabledModNames.Size() && !modsFolder.IsEmpty(); ++i)
    {
        Path modFolder;
        if (!ResolveBelow(modFolder, modsFolder, m_EnabledModNames[i], EntryKind::FOLDER))
        {
            // A mod without a folder adds nothing, but it keeps its position, so the weights of
            // the later mods stay the same.
            continue;
        }
        const uint32_t modSize =
            GetDataFolderContentSize(modFolder, GAME_INFO_FOLDER) + GetDataFolderContentSize(modFolder, MESH_FOLDER);
        // Weighted by position: sizes 10 and 20 give 10 + 40 = 50, and in the other order 20 + 20
        // = 40. The unsigned sum wraps round when it overflows.
        size += static_cast<uint32_t>(i + 1) * modSize;
    }
    return size;
}

// A plain sum over the fixed paths: their order is fixed, so no weights are needed.
uint32_t DataFileSystem::GetFixedPathsContentSize(const wchar_t* dataFolder) const
{
    uint32_t size = 0;
    for (int i = 0; i < m_FixedPaths.Size(); ++i)
    {
        size += GetDataFolderContentSize(m_FixedPaths[i], dataFolder);
    }
    return size;
}

// Accepts a name that can only mean an entry directly in a folder, since mod names are joined to
// the mods folder. Null and empty names are refused.
bool DataFileSystem::IsBareName(const wchar_t* name, int maxLength)
{
    if (name == nullptr || name[0] == 0)
    {
        return false;
    }
    int length = 0;
    for (const wchar_t* p = name; *p != 0; ++p, ++length)
    {
        // The length is tested per character, so exactly maxLength are allowed: with 3, "abc"
        // passes and "abcd" fails at its fourth. Control characters are refused, and so are two
        // dots in a row anywhere, even in "a..b".
        if (length >= maxLength || IsSeparator(*p) || *p < 32 || *p == 127 || (p[0] == L'.' && p[1] == L'.'))
        {
            return false;
        }
    }
    // A single dot would name the mods folder itself; a dot within a longer name, as in "mod.v2",
    // is allowed.
    return !(length == 1 && name[0] == L'.');
}

} // namespace Yarv

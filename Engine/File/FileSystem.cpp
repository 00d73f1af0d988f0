/*
 * Opens, closes and finds files on top of the Platform calls, and does the path work around them.
 * OpenFile puts each File it makes on a shared list, CloseFile takes it off and deletes it, and
 * ShutDown frees the list, so it belongs after the last CloseFile. Paths are built by joining
 * parts and taken apart by finding the last separator and then the last dot. Each tree walk
 * carries one FolderWalk from its first folder to its last, which is what stops links from sending
 * it round in circles. Where a system error must reach a caller or a message, errno is saved
 * before any reporting.
 */
#include "Engine/File/FileSystem.h"

#include "Engine/Platform/FileSystem.h"
#include "Engine/Platform/Os.h"

#include <atomic>
#include <cerrno>
#include <cwchar>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace Yarv
{

namespace
{

// Folder trees are walked at most this deep: a link that leads back up the tree ends the walk
// instead of looping for ever.
constexpr int MAX_FOLDER_DEPTH = 32;

// Hands out a reference to the pointer itself, so that ShutDown can set it back to null and
// GetOpenFileCount can look at it without making a list.
DynamicVector<File*, 1>*& GetOpenFilesPointer()
{
    static DynamicVector<File*, 1>* s_pOpenFiles = nullptr;
    return s_pOpenFiles;
}

// Makes the list on first use. After ShutDown the pointer is null again, so a later OpenFile would
// simply start a new list.
DynamicVector<File*, 1>& GetOpenFiles()
{
    DynamicVector<File*, 1>*& pOpenFiles = GetOpenFilesPointer();
    if (pOpenFiles == nullptr)
    {
        pOpenFiles = new DynamicVector<File*, 1>();
    }
    return *pOpenFiles;
}

// The position just past the last separator (the start of the file name).
const wchar_t* FindFileNameStart(const wchar_t* path)
{
    // A path without a separator is all file name; one that ends in a separator gives the empty
    // text at its end.
    const wchar_t* start = path;
    for (const wchar_t* p = path; *p != 0; ++p)
    {
        if (FileSystem::IsSeparator(*p))
        {
            start = p + 1;
        }
    }
    return start;
}

// The extension's dot within the file name, or its end when it has none.
const wchar_t* FindExtensionStart(const wchar_t* fileName)
{
    // The last dot wins: "a.b.txt" gives ".txt", and ".cfg" is all extension. Without a dot the
    // result points at the closing zero, so callers can always subtract pointers to get the length
    // of the part before it.
    const wchar_t* dot = nullptr;
    const wchar_t* p = fileName;
    for (; *p != 0; ++p)
    {
        if (*p == L'.')
        {
            dot = p;
        }
    }
    return dot != nullptr ? dot : p;
}

// Joins a folder and a name with one '/'; false, the output unchanged, when the result does not fit.
bool JoinPath(const StringBuffer& out, const wchar_t* folder, const wchar_t* name)
{
    // All lengths are measured before anything is written, because moving the name in overwrites
    // the folder's closing zero when the folder is the output itself.
    const int folderLength = String::GetLength(folder);
    const bool needsSeparator = folderLength > 0 && !FileSystem::IsSeparator(folder[folderLength - 1]);
    const int nameLength = String::GetLength(name);
    const int length = folderLength + (needsSeparator ? 1 : 0) + nameLength;
    // Equal is already too long, since the closing zero needs a place: "data" and "maps" make 4 +
    // 1 + 4 = 9 characters and need a buffer of 10.
    if (length >= out.m_BufferSize)
    {
        return false;
    }
    // The folder may be the output itself: the name goes in first, from the back.
    wmemmove(out.m_Buffer + length - nameLength, name, static_cast<size_t>(nameLength));
    // When the folder is the output, its characters already stand where they belong.
    if (folder != out.m_Buffer)
    {
        wmemmove(out.m_Buffer, folder, static_cast<size_t>(folderLength));
    }
    if (needsSeparator)
    {
        out.m_Buffer[folderLength] = L'/';
    }
    out.m_Buffer[length] = 0;
    return true;
}

// Has no length limit, so callers compare the result with MAX_PATH_LENGTH themselves. An empty
// folder gives the bare name, not "/name", which would start from the root.
std::wstring JoinPath(const std::wstring& folder, const std::wstring& name)
{
    if (folder.empty() || FileSystem::IsSeparator(folder.back()))
    {
        return folder + name;
    }
    return folder + L"/" + name;
}

// The disk space the test hook stands for, from the environment of a program test.
void ReadDiskSpaceForTesting()
{
    static std::atomic<bool> s_IsRead{false};
    // Only the first call gets past this, so a limit set later through
    // File::SetDiskSpaceForTesting is not overwritten by the next file opened for writing.
    if (s_IsRead.exchange(true))
    {
        return;
    }
    wchar_t value[32];
    if (Platform::GetEnvironment("CALVORIN_TEST_DISK_SPACE", value, 32))
    {
        // Text that is not a number reads as 0, which means a disk with no room left; it takes a
        // negative number to mean no limit.
        File::SetDiskSpaceForTesting(wcstoll(value, nullptr, 10));
    }
}

void ReportOpenFailure(const wchar_t* path, int error)
{
    if (error == Platform::ERROR_NOT_REGULAR_FILE)
    {
        Report::ErrorBox(L"Failed to Open File: '%s' is not a regular file.\n", path);
    }
    else
    {
        Report::ErrorBox(L"Failed to Open File: '%s'\n", path);
    }
}

// Guards the list of reasons below.
std::mutex s_UserFolderFailureMutex;
// Holds the reason texts alone, without paths, so the same reason met in another folder counts as
// told.
std::vector<std::wstring> s_ReportedUserFolderFailures;

// Every per-user file lives below the one data home, and every later attempt to make a folder there
// fails for the same reason: one report says so for all. Only a failure for another reason is told
// again, in the log.
void ReportUserFolderFailure(const wchar_t* problem, const wchar_t* path, const wchar_t* reason)
{
    const wchar_t* const FORMAT = L"The per-user folder %s '%s' (%s): settings, mods and logs are not kept.\n";
    bool isFirst = false;
    {
        // The lock covers the list only and is released before the message goes out, so no other
        // thread waits on an open error box. For the reasons A, B, A in turn, the first call shows
        // a box, the second writes to the log and the third returns here.
        std::lock_guard<std::mutex> lock(s_UserFolderFailureMutex);
        for (const std::wstring& reported : s_ReportedUserFolderFailures)
        {
            if (reported == reason)
            {
                return;
            }
        }
        // Must be read before the reason is added, or the list would never be empty and no box
        // would ever be shown.
        isFirst = s_ReportedUserFolderFailures.empty();
        s_ReportedUserFolderFailures.emplace_back(reason);
    }
    if (isFirst)
    {
        Report::ErrorBox(FORMAT, problem, path, reason);
    }
    else
    {
        LOG(FORMAT, problem, path, reason);
    }
}

} // namespace

File* FileSystem::OpenFile(const wchar_t* path, FileAccess access, FileTranslation translation)
{
    // Catches numbers cast to the enums that name no member; past this point, whatever is neither
    // Read nor Replace is opened as Write.
    if ((access != FileAccess::Read && access != FileAccess::Write && access != FileAccess::Replace) ||
        (translation != FileTranslation::Text && translation != FileTranslation::Binary))
    {
        ASSERT(false);
        return nullptr;
    }
    if (access != FileAccess::Read)
    {
        // Comes before the file is opened, so the limit holds from its first byte.
        ReadDiskSpaceForTesting();
    }
    // Text translation is done by File itself, so the stream always moves plain bytes.
    File* pFile = nullptr;
    if (access == FileAccess::Replace)
    {
        // On success the File owns the replacement from here on; on failure it is still ours and
        // is deleted below.
        Platform::ReplacementFile* pReplacement = new Platform::ReplacementFile;
        if (Platform::OpenReplacement(path, *pReplacement))
        {
            pFile = new File(pReplacement, translation, path);
        }
        else
        {
            delete pReplacement;
        }
    }
    else
    {
        // "wb" empties an existing file at once, unlike Replace, which leaves the old one in place
        // until closing.
        FILE* pStream = Platform::OpenFileStream(path, access == FileAccess::Read ? "rb" : "wb");
        if (pStream != nullptr)
        {
            pFile = new File(pStream, access, translation, path);
        }
    }
    if (pFile == nullptr)
    {
        // Reporting may make system calls that change errno, so the reason is kept and put back
        // for the caller.
        const int error = errno;
        ReportOpenFailure(path, error);
        errno = error;
        return nullptr;
    }
    GetOpenFiles().PushBack(pFile);
    return pFile;
}

// Accepts null as nothing to close. The File is deleted whether closing succeeded or not, so the
// caller's pointer is dead afterwards in either case.
int FileSystem::CloseFile(File* pFile)
{
    if (pFile == nullptr)
    {
        return 0;
    }
    const bool isWriting = pFile->GetAccess() == FileAccess::Write;
    // Asked before Close, since the answer rests on the replacement pointer that the file holds
    // while it is open.
    const bool isReplacing = pFile->IsReplacing();
    const int error = pFile->Close();
    // An error on a file opened for reading is not shown, but it is still returned and left in
    // errno.
    if (error != 0 && isWriting)
    {
        Report::ErrorBox(isReplacing ? L"Failed to Write File: '%s' (%s). The previous file is kept.\n"
                                     : L"Failed to Write File: '%s' (%s).\n",
                         pFile->GetName(), GetSystemErrorText(error));
    }
    DynamicVector<File*, 1>& openFiles = GetOpenFiles();
    // Must come before the delete, so that the list never holds a pointer to a deleted File. The
    // message above needs the File too, for its name.
    openFiles.Erase(openFiles.Find(pFile));
    delete pFile;
    // Set last, after the reporting. On success this clears errno to 0.
    errno = error;
    return error;
}

void FileSystem::ShutDown()
{
    DynamicVector<File*, 1>*& pOpenFiles = GetOpenFilesPointer();
    // Looks at the pointer directly: GetOpenFiles would make a list just to check it when no file
    // was ever opened.
    ASSERT(pOpenFiles == nullptr || pOpenFiles->Size() == 0);
    delete pOpenFiles;
    pOpenFiles = nullptr;
}

int FileSystem::GetOpenFileCount()
{
    const DynamicVector<File*, 1>* pOpenFiles = GetOpenFilesPointer();
    return pOpenFiles != nullptr ? pOpenFiles->Size() : 0;
}

// Puts in the separator and the dot only where they are missing: "data", "map" and "txt" give
// "data/map.txt", and so do "data/", "map" and ".txt". A null or empty part is left out along with
// its separator or dot.
void FileSystem::MakeFullFileName(const StringBuffer& fullFileName, const wchar_t* folder, const wchar_t* fileName,
                                  const wchar_t* extension)
{
    ASSERT(fullFileName.m_Buffer != NULL);
    if (fullFileName.m_Buffer == nullptr || fullFileName.m_BufferSize <= 0)
    {
        return;
    }
    // Built apart and copied at the end, so a part may lie in the output buffer itself.
    FixedString<MAX_PATH_LENGTH * 2> path;
    if (folder != nullptr && folder[0] != 0)
    {
        path.Append(folder);
        if (!IsSeparator(folder[String::GetLength(folder) - 1]))
        {
            path.Append(L"/");
        }
    }
    if (fileName != nullptr)
    {
        path.Append(fileName);
    }
    if (extension != nullptr && extension[0] != 0)
    {
        if (extension[0] != L'.')
        {
            path.Append(L".");
        }
        path.Append(extension);
    }
    String::Copy(fullFileName, path);
}

void FileSystem::RemoveExtension(const StringBuffer& out, const wchar_t* path)
{
    // The file name is found first, so a dot in a folder name does not count: "mods/v1.2/readme"
    // stays as it is, while "mods/a.b.txt" becomes "mods/a.b".
    const wchar_t* extension = FindExtensionStart(FindFileNameStart(path));
    FixedString<MAX_PATH_LENGTH * 2> result(path, 0, static_cast<int>(extension - path));
    String::Copy(out, result);
}

void FileSystem::GetFileNameWithExtension(const StringBuffer& out, const wchar_t* path)
{
    String::Copy(out, FindFileNameStart(path));
}

// The name without folder or extension: "mods/a.b.txt" gives "a.b".
void FileSystem::GetFileTitle(const StringBuffer& out, const wchar_t* path)
{
    const wchar_t* name = FindFileNameStart(path);
    const wchar_t* extension = FindExtensionStart(name);
    FixedString<MAX_PATH_LENGTH * 2> result(name, 0, static_cast<int>(extension - name));
    String::Copy(out, result);
}

// The dot is part of the result, and a name without one gives an empty text.
void FileSystem::GetExtension(const StringBuffer& out, const wchar_t* path)
{
    String::Copy(out, FindExtensionStart(FindFileNameStart(path)));
}

bool FileSystem::GetUserDataFolder(const StringBuffer& out, const wchar_t* name, bool isCommon)
{
    // Both the user's and the all-users application data live in the user's data home here.
    if (out.m_BufferSize > 0)
    {
        // Emptied first, so each failure below leaves the caller an empty path.
        out.m_Buffer[0] = 0;
    }
    FilePath path;
    Platform::GetLocalAppDataFolder(path.GetText(), FilePath::BUFFER_SIZE);
    if (path.IsEmpty())
    {
        ReportUserFolderFailure(L"cannot be made from", L"$XDG_DATA_HOME", GetSystemErrorText(ENAMETOOLONG));
        return false;
    }
    FilePath subPath(name);
    for (int i = 0; subPath[i] != 0; ++i)
    {
        // A '\' is an ordinary character in a name on this system, so "Game\Logs" would become one
        // oddly named folder instead of two levels.
        if (subPath[i] == L'\\')
        {
            subPath[i] = L'/';
        }
    }
    // The joins below write into path itself, and the first may succeed before the second fails;
    // the report needs the path as it was.
    FilePath base(path);
    if (!JoinPath(path.GetStringBuffer(), path, L"Tavrel Games") || !JoinPath(path.GetStringBuffer(), path, subPath))
    {
        ReportUserFolderFailure(L"cannot be made below", base, GetSystemErrorText(ENAMETOOLONG));
        return false;
    }
    int length = path.GetLength();
    // An empty name leaves the path ending in "Tavrel Games/", and this takes the separator off.
    // Stopping at length 1 keeps a lone "/". The length is kept in step for the size check below.
    while (length > 1 && IsSeparator(path[length - 1]))
    {
        path[--length] = 0;
    }
    if (!Platform::CreateFolder(path))
    {
        const int error = errno;
        ReportUserFolderFailure(L"cannot be made:", path, GetSystemErrorText(error));
        return false;
    }
    // A path cut short would name some other folder, so a buffer that is too small counts as
    // failure, although the folder exists by now.
    if (length >= out.m_BufferSize)
    {
        ASSERT_TEXT(false, L"the per-user folder fits the caller's path");
        return false;
    }
    String::Copy(out, path);
    return true;
}

// Also true when the folder was there already; false when the joined path does not fit, in which
// case nothing is made.
bool FileSystem::CreateFolderIfMissing(const wchar_t* baseFolder, const wchar_t* subPath)
{
    FilePath path;
    if (!JoinPath(path.GetStringBuffer(), baseFolder, subPath))
    {
        return false;
    }
    return Platform::DoesFolderExist(path) || Platform::CreateSingleFolder(path);
}

bool FileSystem::DoesFileExist(const wchar_t* path)
{
    const Platform::FileStatus status = Platform::GetFileStatus(path);
    return status.m_Exists && !status.m_IsFolder;
}

bool FileSystem::DeleteFile(const wchar_t* path)
{
    // Failure goes to the log only, so callers that care must look at the result.
    if (!Platform::DeleteFile(path))
    {
        LOG(L"Failed to DeleteFile: %s\n", GetLastSystemErrorText());
        return false;
    }
    return true;
}

bool FileSystem::TestWrite(const wchar_t* path)
{
    // "w" makes a missing file and empties an existing one, and the file stays behind, so use this
    // only on a path whose content may be lost. It goes round OpenFile, so a failure is answered
    // without an error box.
    FILE* pStream = Platform::OpenFileStream(path, "w");
    if (pStream == nullptr)
    {
        return false;
    }
    const int closeResult = fclose(pStream);
    ASSERT(closeResult == 0);
    return true;
}

void FileSystem::SetReadOnly(const wchar_t* path, bool isReadOnly)
{
    const bool bResult = Platform::SetFileReadOnly(path, isReadOnly);
    ASSERT_TEXT(bResult, L"bResult == TRUE");
}

uint64_t FileSystem::GetLastWriteTime(const wchar_t* path)
{
    return Platform::GetFileStatus(path).m_LastWriteTime;
}

uint32_t FileSystem::GetFileSize(const wchar_t* path)
{
    return static_cast<uint32_t>(Platform::GetFileStatus(path).m_Size);
}

// Folders are told apart by identity rather than by path, so one folder reached through two links
// counts as one.
struct FileSystem::FolderWalk::VisitedFolders
{
    std::set<Platform::FolderIdentity> identities;
};

FileSystem::FolderWalk::FolderWalk() : m_pVisited(new VisitedFolders) {}

FileSystem::FolderWalk::~FolderWalk()
{
    delete m_pVisited;
}

// Asking also records the folder, so a walk must call this just once per visit: a second call for
// the same folder answers false. The starting folder has depth 0, and depth 32 is the last one let
// in.
bool FileSystem::FolderWalk::Enter(const wchar_t* folder, int depth)
{
    Platform::FolderIdentity identity;
    if (depth > MAX_FOLDER_DEPTH || Platform::IsTerminationRequested() ||
        !Platform::GetFolderIdentity(folder, identity))
    {
        return false;
    }
    return m_pVisited->identities.insert(identity).second;
}

// What stays the same through the whole recursion of FindFilesInFolder. The list belongs to the
// caller.
struct FileSystem::FindFilesRequest
{
    DynamicVector<FileInfo, 1>* pFileInfos;
    std::wstring wantedExtension; // lower case
    bool isFiltered;
    int pathStyle;
    bool isKeepingExtension;
};

uint32_t FileSystem::GetFolderContentSize(const wchar_t* folder)
{
    // Sizes add up as the files are found: no list of every file's path is kept.
    uint32_t size = 0;
    FolderWalk walk;
    // Folders still to visit and their depths are two stacks in step: each push or pop on one
    // needs the same on the other. They take the place of recursion here.
    std::vector<std::wstring> pending{folder};
    std::vector<int> depths{0};
    std::vector<Platform::FolderEntry> entries;
    while (!pending.empty())
    {
        // Copied, not referenced, because the pops below destroy the element.
        const std::wstring current = pending.back();
        const int depth = depths.back();
        pending.pop_back();
        depths.pop_back();
        if (!walk.Enter(current.c_str(), depth) || !Platform::ListFolder(current.c_str(), entries))
        {
            continue;
        }
        for (const Platform::FolderEntry& entry : entries)
        {
            const std::wstring entryPath = JoinPath(current, entry.m_Name);
            // Hidden folders are entered like others; only hidden files are left out of the sum.
            if (entry.m_IsFolder)
            {
                pending.push_back(entryPath);
                depths.push_back(depth + 1);
            }
            else if (!entry.m_IsHidden && static_cast<int>(entryPath.size()) < MAX_PATH_LENGTH)
            {
                size += static_cast<uint32_t>(Platform::GetFileStatus(entryPath.c_str()).m_Size);
            }
        }
    }
    return size;
}

void FileSystem::ListSubFolders(const wchar_t* folder, DynamicVector<FixedString<MAX_PATH_LENGTH>, 1>& subFolders)
{
    std::vector<Platform::FolderEntry> entries;
    Platform::ListFolder(folder, entries);
    for (const Platform::FolderEntry& entry : entries)
    {
        // Adds bare names, not paths, behind whatever the caller's list already holds, and
        // includes hidden folders.
        if (entry.m_IsFolder && static_cast<int>(entry.m_Name.size()) < MAX_PATH_LENGTH)
        {
            subFolders.PushBack(FixedString<MAX_PATH_LENGTH>(entry.m_Name.c_str()));
        }
    }
}

void FileSystem::FindFiles(DynamicVector<FileInfo, 1>* pFileInfos, const wchar_t* directory, const wchar_t* extension,
                           bool isFiltered, int pathStyle, bool isKeepingExtension)
{
    ASSERT(pFileInfos != NULL);
    ASSERT(directory != NULL);
    ASSERT(extension != NULL);
    if (pFileInfos == nullptr || directory == nullptr || extension == nullptr)
    {
        return;
    }
    ASSERT(String::GetLength(directory) > 0);
    FindFilesRequest request{pFileInfos, extension, isFiltered, pathStyle, isKeepingExtension};
    // Lower-cased once here, and each file's extension likewise later, so case does not matter.
    // The wanted extension needs its dot: "Map.TXT" is compared as ".txt", which "txt" would not
    // match. An empty one matches names without a dot.
    String::ToLower(request.wantedExtension.data());
    FolderWalk walk;
    FindFilesInFolder(request, directory, 0, walk);
}

void FileSystem::FindFilesInFolder(const FindFilesRequest& request, const wchar_t* directory, int depth,
                                   FolderWalk& walk)
{
    std::vector<Platform::FolderEntry> entries;
    if (!walk.Enter(directory, depth) || !Platform::ListFolder(directory, entries))
    {
        return;
    }
    for (const Platform::FolderEntry& entry : entries)
    {
        const std::wstring entryPath = JoinPath(directory, entry.m_Name);
        // A name that does not fit a path cannot be opened by the program either.
        if (static_cast<int>(entryPath.size()) >= MAX_PATH_LENGTH)
        {
            continue;
        }
        if (entry.m_IsFolder)
        {
            // Recursing on the spot puts a subfolder's files at that folder's place in the sorted
            // listing, between its neighbours.
            FindFilesInFolder(request, entryPath.c_str(), depth + 1, walk);
            continue;
        }
        // With the filter on, the extension alone decides, and a hidden file that matches is
        // taken; hidden files are skipped only when it is off.
        if (request.isFiltered)
        {
            const size_t dot = entry.m_Name.rfind(L'.');
            std::wstring entryExtension = dot == std::wstring::npos ? std::wstring() : entry.m_Name.substr(dot);
            String::ToLower(entryExtension.data());
            if (entryExtension != request.wantedExtension)
            {
                continue;
            }
        }
        else if (entry.m_IsHidden)
        {
            continue;
        }

        FileInfo info;
        const wchar_t* name = request.pathStyle == PATH_STYLE_FULL ? entryPath.c_str() : entry.m_Name.c_str();
        if (request.isKeepingExtension)
        {
            info.m_Name = name;
        }
        else
        {
            RemoveExtension(info.m_Name.GetStringBuffer(), name);
        }
        // Uses the full path whatever the path style, since a bare name would be looked up in the
        // current folder.
        const uint64_t time = Platform::GetFileStatus(entryPath.c_str()).m_LastWriteTime;
        // Split into two words: 0x0000000500000007 gives low 7 and high 5, which
        // FileInfo::GetLastWriteTime joins again.
        info.m_LastWriteTimeLow = static_cast<uint32_t>(time);
        info.m_LastWriteTimeHigh = static_cast<uint32_t>(time >> 32);
        request.pFileInfos->PushBack(info);
    }
}

bool FileSystem::FindFileInTree(const StringBuffer& out, const wchar_t* folder, const wchar_t* fileName)
{
    FolderWalk walk;
    return FindFileInTreeAtDepth(out, folder, fileName, 0, walk);
}

// Looks in the folder itself before going down, then takes the subfolders one by one to their full
// depth: with "a/x/map" and "b/map", the first is found. The output serves as working space, so
// after false it holds the last path tried and must not be used.
bool FileSystem::FindFileInTreeAtDepth(const StringBuffer& out, const wchar_t* folder, const wchar_t* fileName,
                                       int depth, FolderWalk& walk)
{
    MakeFullFileName(out, folder, fileName, nullptr);
    if (DoesFileExist(out.m_Buffer))
    {
        return true;
    }
    std::vector<Platform::FolderEntry> entries;
    // At depth 32 the folder itself has been checked above, but its subfolders are no longer
    // listed.
    if (depth >= MAX_FOLDER_DEPTH || !walk.Enter(folder, depth) || !Platform::ListFolder(folder, entries))
    {
        return false;
    }
    for (const Platform::FolderEntry& entry : entries)
    {
        // Hidden folders are passed over here, unlike in FindFiles.
        if (!entry.m_IsFolder || entry.m_IsHidden)
        {
            continue;
        }
        const std::wstring subFolder = JoinPath(folder, entry.m_Name);
        if (static_cast<int>(subFolder.size()) < MAX_PATH_LENGTH &&
            FindFileInTreeAtDepth(out, subFolder.c_str(), fileName, depth + 1, walk))
        {
            return true;
        }
    }
    return false;
}

bool FileSystem::IsNewer(const FileInfo& a, const FileInfo& b)
{
    // Strictly greater, so of two files with equal times neither is newer; that makes this usable
    // as a sort order, newest first.
    return a.GetLastWriteTime() > b.GetLastWriteTime();
}

void FileSystem::MakeTimeStampedName(const StringBuffer& out, const wchar_t* prefix, bool hasDash,
                                     const wchar_t* extension, const Platform::LocalTime& localTime)
{
    ASSERT_TEXT(prefix != NULL, L"fileName != NULL");
    // Month 7, day 3, 14:05 with the prefix "Save", a dash and ".sav" gives "Save-07031405.sav".
    // Year and seconds are not in the name, so two calls within one minute give the same name.
    String::Format(out, L"%s%s%02d%02d%02d%02d%s", prefix != nullptr ? prefix : L"", hasDash ? L"-" : L"",
                   localTime.month, localTime.day, localTime.hour, localTime.minute,
                   extension != nullptr ? extension : L"");
}

void FileSystem::MakeEconomyStatsFileName(const StringBuffer& out)
{
    MakeTimeStampedName(out, L"PlayerEconomy", true, L".stats", Platform::GetLocalTime());
}

} // namespace Yarv

#include "Engine/File/FileSystem.h"

#include "Engine/Platform/FileSystem.h"
#include "Engine/Platform/Os.h"

namespace Yarv
{

namespace
{

// Folder trees are walked at most this deep: a link that leads back up the tree ends the walk
// instead of looping for ever.
constexpr int MAX_FOLDER_DEPTH = 32;

DynamicVector<File*, 1>*& GetOpenFilesPointer()
{
    static DynamicVector<File*, 1>* s_pOpenFiles = nullptr;
    return s_pOpenFiles;
}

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

// Joins a folder and a name with one '/'; false when the result does not fit.
bool JoinPath(const StringBuffer& out, const wchar_t* folder, const wchar_t* name)
{
    const int folderLength = String::GetLength(folder);
    const bool needsSeparator = folderLength > 0 && !FileSystem::IsSeparator(folder[folderLength - 1]);
    if (folderLength + (needsSeparator ? 1 : 0) + String::GetLength(name) >= out.m_BufferSize)
    {
        return false;
    }
    FixedString<FileSystem::MAX_PATH_LENGTH * 2> joined(folder);
    if (needsSeparator)
    {
        joined.Append(L"/");
    }
    joined.Append(name);
    String::Copy(out, joined);
    return true;
}

} // namespace

File* FileSystem::OpenFile(const wchar_t* path, FileAccess access, FileTranslation translation)
{
    const char* mode = nullptr;
    if (access == FileAccess::Read)
    {
        mode = "rb";
    }
    else if (access == FileAccess::Write)
    {
        mode = "wb";
    }
    if (mode == nullptr || (translation != FileTranslation::Text && translation != FileTranslation::Binary))
    {
        ASSERT(false);
        return nullptr;
    }
    // Text translation is done by File itself, so the stream always moves plain bytes.
    FILE* pStream = Platform::OpenFileStream(path, mode);
    if (pStream == nullptr)
    {
        Report::ErrorBox(L"Failed to Open File: '%s'\n", path);
        return nullptr;
    }
    File* pFile = new File(pStream, access, translation, path);
    GetOpenFiles().PushBack(pFile);
    return pFile;
}

void FileSystem::CloseFile(File* pFile)
{
    if (pFile == nullptr)
    {
        return;
    }
    const int closeResult = pFile->Close();
    ASSERT(closeResult == 0);
    DynamicVector<File*, 1>& openFiles = GetOpenFiles();
    openFiles.Erase(openFiles.Find(pFile));
    delete pFile;
}

void FileSystem::ShutDown()
{
    DynamicVector<File*, 1>*& pOpenFiles = GetOpenFilesPointer();
    ASSERT(pOpenFiles == nullptr || pOpenFiles->Size() == 0);
    delete pOpenFiles;
    pOpenFiles = nullptr;
}

int FileSystem::GetOpenFileCount()
{
    const DynamicVector<File*, 1>* pOpenFiles = GetOpenFilesPointer();
    return pOpenFiles != nullptr ? pOpenFiles->Size() : 0;
}

void FileSystem::MakeFullFileName(const StringBuffer& fullFileName, const wchar_t* folder, const wchar_t* fileName,
                                  const wchar_t* extension)
{
    ASSERT(fullFileName.m_Buffer != NULL);
    if (fullFileName.m_Buffer == nullptr || fullFileName.m_BufferSize <= 0)
    {
        return;
    }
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
    const wchar_t* extension = FindExtensionStart(FindFileNameStart(path));
    FixedString<MAX_PATH_LENGTH * 2> result(path, 0, static_cast<int>(extension - path));
    String::Copy(out, result);
}

void FileSystem::GetFileNameWithExtension(const StringBuffer& out, const wchar_t* path)
{
    String::Copy(out, FindFileNameStart(path));
}

void FileSystem::GetFileTitle(const StringBuffer& out, const wchar_t* path)
{
    const wchar_t* name = FindFileNameStart(path);
    const wchar_t* extension = FindExtensionStart(name);
    FixedString<MAX_PATH_LENGTH * 2> result(name, 0, static_cast<int>(extension - name));
    String::Copy(out, result);
}

void FileSystem::GetExtension(const StringBuffer& out, const wchar_t* path)
{
    String::Copy(out, FindExtensionStart(FindFileNameStart(path)));
}

void FileSystem::GetUserDataFolder(const StringBuffer& out, const wchar_t* name, bool isCommon)
{
    // Both the user's and the all-users application data live in the user's data home here.
    wchar_t base[MAX_PATH_LENGTH];
    Platform::GetLocalAppDataFolder(base, MAX_PATH_LENGTH);
    const bool hr = base[0] != 0 && Platform::CreateFolder(base);
    ASSERT_TEXT(hr, L"!FAILED(hr)");

    FixedString<MAX_PATH_LENGTH> path(base);
    CreateFolderIfMissing(path, L"Tavrel Games");
    bool br = JoinPath(path.GetStringBuffer(), FixedString<MAX_PATH_LENGTH>(path), L"Tavrel Games");
    ASSERT_TEXT(br, L"br == TRUE");

    FixedString<MAX_PATH_LENGTH> subPath(name);
    for (int i = 0; subPath[i] != 0; ++i)
    {
        if (subPath[i] == L'\\')
        {
            subPath[i] = L'/';
        }
    }
    const wchar_t* separator = String::FindChar(subPath.GetText(), L'/');
    if (separator != nullptr)
    {
        const FixedString<MAX_PATH_LENGTH> firstComponent(subPath, 0, static_cast<int>(separator - subPath.GetText()));
        CreateFolderIfMissing(path, firstComponent);
    }
    CreateFolderIfMissing(path, subPath);
    br = JoinPath(path.GetStringBuffer(), FixedString<MAX_PATH_LENGTH>(path), subPath);
    ASSERT_TEXT(br, L"br == TRUE");
    br = Platform::DoesFolderExist(path);
    ASSERT_TEXT(br, L"br == TRUE");

    int length = path.GetLength();
    while (length > 1 && IsSeparator(path[length - 1]))
    {
        path[--length] = 0;
    }
    String::Copy(out, path);
}

void FileSystem::CreateFolderIfMissing(const wchar_t* baseFolder, const wchar_t* subPath)
{
    FixedString<MAX_PATH_LENGTH> path;
    const bool br = JoinPath(path.GetStringBuffer(), baseFolder, subPath);
    ASSERT_TEXT(br, L"br == TRUE");
    if (!Platform::DoesFolderExist(path))
    {
        const bool hr = Platform::CreateSingleFolder(path);
        ASSERT_TEXT(hr, L"! FAILED(hr)");
    }
}

bool FileSystem::DoesFileExist(const wchar_t* path)
{
    const Platform::FileStatus status = Platform::GetFileStatus(path);
    return status.m_Exists && !status.m_IsFolder;
}

bool FileSystem::DeleteFile(const wchar_t* path)
{
    if (!Platform::DeleteFile(path))
    {
        LOG(L"Failed to DeleteFile: %s\n", GetLastSystemErrorText());
        return false;
    }
    return true;
}

bool FileSystem::TestWrite(const wchar_t* path)
{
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

uint32_t FileSystem::GetFolderContentSize(const wchar_t* folder)
{
    DynamicVector<FileInfo, 1> files;
    FindFiles(&files, folder, L"", false, PATH_STYLE_FULL, true);
    uint32_t size = 0;
    for (int i = 0; i < files.Size(); ++i)
    {
        size += GetFileSize(files[i].m_Name);
    }
    return size;
}

void FileSystem::ListSubFolders(const wchar_t* folder, DynamicVector<FixedString<MAX_PATH_LENGTH>, 1>& subFolders)
{
    std::vector<Platform::FolderEntry> entries;
    Platform::ListFolder(folder, entries);
    for (const Platform::FolderEntry& entry : entries)
    {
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
    FindFilesInFolder(pFileInfos, directory, extension, isFiltered, pathStyle, isKeepingExtension, 0);
}

void FileSystem::FindFilesInFolder(DynamicVector<FileInfo, 1>* pFileInfos, const wchar_t* directory,
                                   const wchar_t* extension, bool isFiltered, int pathStyle, bool isKeepingExtension,
                                   int depth)
{
    std::vector<Platform::FolderEntry> entries;
    if (depth > MAX_FOLDER_DEPTH || !Platform::ListFolder(directory, entries))
    {
        return;
    }
    FixedString<MAX_PATH_LENGTH> wantedExtension(extension);
    String::ToLower(wantedExtension.GetText());

    for (const Platform::FolderEntry& entry : entries)
    {
        FixedString<MAX_PATH_LENGTH> entryPath;
        // A name that does not fit a path cannot be opened by the program either.
        if (!JoinPath(entryPath.GetStringBuffer(), directory, entry.m_Name.c_str()))
        {
            continue;
        }
        if (entry.m_IsFolder)
        {
            FindFilesInFolder(pFileInfos, entryPath, extension, isFiltered, pathStyle, isKeepingExtension, depth + 1);
            continue;
        }
        if (isFiltered)
        {
            FixedString<MAX_PATH_LENGTH> entryExtension;
            GetExtension(entryExtension.GetStringBuffer(), entry.m_Name.c_str());
            String::ToLower(entryExtension.GetText());
            if (!String::IsEqual(entryExtension, wantedExtension))
            {
                continue;
            }
        }
        else if (entry.m_IsHidden)
        {
            continue;
        }

        FileInfo info;
        const wchar_t* name = pathStyle == PATH_STYLE_FULL ? entryPath.GetText() : entry.m_Name.c_str();
        if (isKeepingExtension)
        {
            info.m_Name = name;
        }
        else
        {
            RemoveExtension(info.m_Name.GetStringBuffer(), name);
        }
        const uint64_t time = Platform::GetFileStatus(entryPath).m_LastWriteTime;
        info.m_LastWriteTimeLow = static_cast<uint32_t>(time);
        info.m_LastWriteTimeHigh = static_cast<uint32_t>(time >> 32);
        pFileInfos->PushBack(info);
    }
}

bool FileSystem::FindFileInTree(const StringBuffer& out, const wchar_t* folder, const wchar_t* fileName)
{
    return FindFileInTreeAtDepth(out, folder, fileName, 0);
}

bool FileSystem::FindFileInTreeAtDepth(const StringBuffer& out, const wchar_t* folder, const wchar_t* fileName,
                                       int depth)
{
    MakeFullFileName(out, folder, fileName, nullptr);
    if (DoesFileExist(out.m_Buffer))
    {
        return true;
    }
    std::vector<Platform::FolderEntry> entries;
    if (depth >= MAX_FOLDER_DEPTH || !Platform::ListFolder(folder, entries))
    {
        return false;
    }
    for (const Platform::FolderEntry& entry : entries)
    {
        if (!entry.m_IsFolder || entry.m_IsHidden)
        {
            continue;
        }
        FixedString<MAX_PATH_LENGTH> subFolder;
        if (JoinPath(subFolder.GetStringBuffer(), folder, entry.m_Name.c_str()) &&
            FindFileInTreeAtDepth(out, subFolder, fileName, depth + 1))
        {
            return true;
        }
    }
    return false;
}

bool FileSystem::IsNewer(const FileInfo& a, const FileInfo& b)
{
    return a.GetLastWriteTime() > b.GetLastWriteTime();
}

void FileSystem::MakeTimeStampedName(const StringBuffer& out, const wchar_t* prefix, bool hasDash,
                                     const wchar_t* extension, const Platform::LocalTime& localTime)
{
    ASSERT_TEXT(prefix != NULL, L"fileName != NULL");
    String::Format(out, L"%s%s%02d%02d%02d%02d%s", prefix != nullptr ? prefix : L"", hasDash ? L"-" : L"",
                   localTime.month, localTime.day, localTime.hour, localTime.minute,
                   extension != nullptr ? extension : L"");
}

void FileSystem::MakeEconomyStatsFileName(const StringBuffer& out)
{
    MakeTimeStampedName(out, L"PlayerEconomy", true, L".stats", Platform::GetLocalTime());
}

} // namespace Yarv

#include "Engine/Platform/FileSystem.h"

#include "Engine/Platform/Text_local.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Yarv::Platform
{

namespace
{

// Seconds between 1601-01-01 and 1970-01-01.
constexpr uint64_t EPOCH_DIFFERENCE_SECONDS = 11644473600ull;

FileTime ToFileTime(const timespec& time)
{
    const int64_t seconds = static_cast<int64_t>(time.tv_sec) + static_cast<int64_t>(EPOCH_DIFFERENCE_SECONDS);
    if (seconds < 0)
    {
        return 0;
    }
    return static_cast<uint64_t>(seconds) * 10000000ull + static_cast<uint64_t>(time.tv_nsec) / 100ull;
}

} // namespace

std::string ToSystemPath(const wchar_t* path)
{
    std::string result = ToUtf8String(path);
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
}

FILE* OpenFileStream(const wchar_t* path, const char* mode)
{
    const std::string systemPath = ToSystemPath(path);
    if (systemPath.empty())
    {
        errno = ENOENT;
        return nullptr;
    }
    FILE* pStream = fopen(systemPath.c_str(), mode);
    if (pStream == nullptr)
    {
        return nullptr;
    }
    // A folder opens for reading on this system; as a file it does not exist.
    struct stat info;
    if (fstat(fileno(pStream), &info) == 0 && S_ISDIR(info.st_mode))
    {
        fclose(pStream);
        errno = EISDIR;
        return nullptr;
    }
    return pStream;
}

FileStatus GetFileStatus(const wchar_t* path)
{
    FileStatus status;
    struct stat info;
    const std::string systemPath = ToSystemPath(path);
    if (systemPath.empty() || stat(systemPath.c_str(), &info) != 0)
    {
        return status;
    }
    status.m_Exists = true;
    status.m_IsFolder = S_ISDIR(info.st_mode);
    status.m_Size = static_cast<uint64_t>(info.st_size);
    status.m_LastWriteTime = ToFileTime(info.st_mtim);
    return status;
}

bool ListFolder(const wchar_t* path, std::vector<FolderEntry>& entries)
{
    entries.clear();
    const std::string systemPath = ToSystemPath(path);
    DIR* pFolder = opendir(systemPath.empty() ? "." : systemPath.c_str());
    if (pFolder == nullptr)
    {
        return false;
    }
    while (const dirent* pEntry = readdir(pFolder))
    {
        const char* name = pEntry->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
        {
            continue;
        }
        FolderEntry entry;
        wchar_t wideName[1024];
        Utf8ToWide(wideName, 1024, name);
        entry.m_Name = wideName;
        entry.m_IsHidden = name[0] == '.';

        bool isFolder = pEntry->d_type == DT_DIR;
        if (pEntry->d_type == DT_UNKNOWN || pEntry->d_type == DT_LNK)
        {
            // Links are taken as what they point to.
            struct stat info;
            const std::string entryPath = systemPath + "/" + name;
            isFolder = stat(entryPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        }
        entry.m_IsFolder = isFolder;
        entries.push_back(std::move(entry));
    }
    closedir(pFolder);
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.m_Name < b.m_Name; });
    return true;
}

bool CreateSingleFolder(const wchar_t* path)
{
    const std::string systemPath = ToSystemPath(path);
    if (mkdir(systemPath.c_str(), 0755) == 0)
    {
        return true;
    }
    struct stat info;
    return errno == EEXIST && stat(systemPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool DeleteFile(const wchar_t* path)
{
    const std::string systemPath = ToSystemPath(path);
    struct stat info;
    if (stat(systemPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
    {
        errno = EISDIR;
        return false;
    }
    return unlink(systemPath.c_str()) == 0;
}

bool SetFileReadOnly(const wchar_t* path, bool isReadOnly)
{
    const std::string systemPath = ToSystemPath(path);
    struct stat info;
    if (stat(systemPath.c_str(), &info) != 0)
    {
        return false;
    }
    mode_t mode = info.st_mode & 07777;
    if (isReadOnly)
    {
        mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    }
    else
    {
        mode |= S_IWUSR;
    }
    return chmod(systemPath.c_str(), mode) == 0;
}

} // namespace Yarv::Platform

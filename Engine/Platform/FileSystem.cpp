/*
 * Carries out the engine's file operations with POSIX calls, turning each wide path into a UTF-8
 * one with forward slashes first. Streams are opened only on regular files, tested once by path
 * and again on the open descriptor. A replacement goes through OpenReplacement, writing to its
 * stream, and then either CommitReplacement or DiscardReplacement; the ReplacementFile carries the
 * stream and both paths between them. Leftover temporary files of dead processes are removed
 * whenever a new replacement is opened in their folder. Most failures are told through errno, so
 * cleanup calls must not overwrite it.
 */
#include "Engine/Platform/FileSystem.h"

#include "Engine/Platform/Text_local.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace Yarv::Platform
{

namespace
{

// Seconds between 1601-01-01 and 1970-01-01.
constexpr uint64_t EPOCH_DIFFERENCE_SECONDS = 11644473600ull;

// Counts in 100-nanosecond units: 1 January 1970 gives 116444736000000000. The sum is signed so
// that dates before 1970 work too; those before 1601 become 0.
FileTime ToFileTime(const timespec& time)
{
    const int64_t seconds = static_cast<int64_t>(time.tv_sec) + static_cast<int64_t>(EPOCH_DIFFERENCE_SECONDS);
    if (seconds < 0)
    {
        return 0;
    }
    return static_cast<uint64_t>(seconds) * 10000000ull + static_cast<uint64_t>(time.tv_nsec) / 100ull;
}

// The reason for refusing an entry that is there but is no regular file.
int GetNotRegularError(const struct stat& info)
{
    return S_ISDIR(info.st_mode) ? EISDIR : ERROR_NOT_REGULAR_FILE;
}

} // namespace

std::string ToSystemPath(const wchar_t* path)
{
    // Replacing after the conversion is sound because in UTF-8 the byte of a backslash never
    // occurs inside a longer character.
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
    // Only the first letter of the mode counts; anything but 'w' opens for reading.
    const bool isWriting = mode != nullptr && mode[0] == 'w';
    struct stat info;
    // Tested before the open, since opening a device can already have effects. A missing entry
    // passes, so that writing can create it.
    if (stat(systemPath.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
    {
        errno = GetNotRegularError(info);
        return nullptr;
    }
    // Not blocking: an entry swapped for a FIFO since the test above would otherwise hold the open
    // until some other program opens its other end.
    const int flags = (isWriting ? O_WRONLY | O_CREAT : O_RDONLY) | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    // The flags hold no O_TRUNC: the ftruncate below empties the file only after the descriptor
    // has proved to be a regular file.
    const int descriptor = open(systemPath.c_str(), flags, 0666);
    if (descriptor < 0)
    {
        return nullptr;
    }
    int error = 0;
    // This looks at what was really opened, which can no longer be swapped for something else as
    // the path could.
    if (fstat(descriptor, &info) != 0)
    {
        error = errno;
    }
    else if (!S_ISREG(info.st_mode))
    {
        error = GetNotRegularError(info);
    }
    else if (fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) != 0 ||
             (isWriting && ftruncate(descriptor, 0) != 0))
    {
        error = errno;
    }
    // From here the stream owns the descriptor, and fclose closes both. If fdopen fails, the
    // descriptor is still ours to close.
    FILE* pStream = error == 0 ? fdopen(descriptor, isWriting ? "wb" : "rb") : nullptr;
    if (pStream == nullptr)
    {
        // The error is kept aside because close may change errno.
        error = error != 0 ? error : errno;
        close(descriptor);
        errno = error;
    }
    return pStream;
}

namespace
{

// The process id in the name of a temporary file that OpenReplacement makes:
// ".<name>.<process id>-<counter>.tmp". Zero for any other name.
pid_t GetReplacementOwner(const char* entryName)
{
    const std::string name = entryName;
    const std::string suffix = ".tmp";
    if (name.size() < 1 + suffix.size() || name[0] != '.' ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
    {
        return 0;
    }
    // For ".save.dat.4711-3.tmp" the stem is ".save.dat.4711-3"; its last dot is at 9, the owner
    // part is "4711-3" and the result is 4711.
    const std::string stem = name.substr(0, name.size() - suffix.size());
    const size_t dot = stem.rfind('.');
    // The name of the file it stood for is not empty.
    if (dot == std::string::npos || dot < 2)
    {
        return 0;
    }
    const std::string owner = stem.substr(dot + 1);
    const size_t dash = owner.find('-');
    // There must be exactly one dash with digits on both sides. At most nine digits may stand
    // before it, so the number fits a 32-bit process id.
    if (dash == std::string::npos || dash == 0 || dash + 1 == owner.size() || dash > 9 ||
        owner.find_first_not_of("0123456789-") != std::string::npos || owner.find('-', dash + 1) != std::string::npos)
    {
        return 0;
    }
    return static_cast<pid_t>(std::strtol(owner.substr(0, dash).c_str(), nullptr, 10));
}

// A write stopped by a crash or a kill leaves its temporary file behind. Ours are known by their
// names, and stale when the process that made them runs no more: those of the folder go whenever
// it is written again. A process that still runs (this one, another instance, or one that took a
// dead one's id) keeps its files.
void RemoveStaleReplacements(const std::string& folder)
{
    DIR* const pFolder = opendir(folder.empty() ? "." : folder.c_str());
    if (pFolder == nullptr)
    {
        return;
    }
    const pid_t self = getpid();
    while (const dirent* const pEntry = readdir(pFolder))
    {
        const pid_t owner = GetReplacementOwner(pEntry->d_name);
        // Signal 0 sends nothing and only asks whether the process exists. ESRCH alone proves it
        // is gone; a refusal for lack of rights means it runs under another user, and its file is
        // kept. Zero is skipped first because kill would take it as our whole process group.
        if (owner <= 0 || owner == self || kill(owner, 0) == 0 || errno != ESRCH)
        {
            continue;
        }
        // The folder is either empty or ends with a slash, so the name can be appended as it is.
        const std::string path = folder + pEntry->d_name;
        struct stat info;
        // With lstat a link that happens to bear such a name is left alone.
        if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        {
            unlink(path.c_str());
        }
    }
    closedir(pFolder);
}

} // namespace

bool OpenReplacement(const wchar_t* path, ReplacementFile& file)
{
    // Any stream still held in the structure would be forgotten here, so an earlier replacement
    // must be committed or discarded first.
    file = ReplacementFile();
    std::string target = ToSystemPath(path);
    if (target.empty())
    {
        errno = ENOENT;
        return false;
    }
    struct stat info;
    // A rename over a link would replace the link itself, so the path it leads to becomes the
    // target.
    if (lstat(target.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
    {
        if (char* resolved = realpath(target.c_str(), nullptr))
        {
            target = resolved;
            free(resolved);
        }
    }
    bool hasOldFile = false;
    // What stat fills in here is used again further down for the permissions of the new file.
    if (stat(target.c_str(), &info) == 0)
    {
        if (!S_ISREG(info.st_mode))
        {
            errno = GetNotRegularError(info);
            return false;
        }
        hasOldFile = true;
    }

    // Hidden, and with an extension of its own, so that no listing of the folder takes it for
    // the file it replaces.
    const size_t slash = target.rfind('/');
    // "saves/slot1.dat" splits into "saves/" and "slot1.dat". The temporary file is made in the
    // same folder because rename cannot cross file systems.
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    RemoveStaleReplacements(folder);
    static std::atomic<unsigned> s_Counter{0};
    // The process id and the counter keep names apart between processes and threads. O_EXCL
    // refuses a name that is taken, and the next pass tries a new number; any other error ends the
    // loop at once.
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const std::string temporary = folder + "." + name + "." + std::to_string(getpid()) + "-" +
                                      std::to_string(s_Counter.fetch_add(1)) + ".tmp";
        const int descriptor =
            open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
        if (descriptor < 0)
        {
            if (errno == EEXIST)
            {
                continue;
            }
            return false;
        }
        if (hasOldFile)
        {
            // The new file keeps the permissions the player gave the old one.
            fchmod(descriptor, info.st_mode & 07777);
        }
        FILE* pStream = fdopen(descriptor, "wb");
        if (pStream == nullptr)
        {
            const int error = errno;
            close(descriptor);
            unlink(temporary.c_str());
            errno = error;
            return false;
        }
        // The structure is filled only on success. After a failure its stream is null, so
        // DiscardReplacement does nothing and CommitReplacement returns EBADF.
        file.m_pStream = pStream;
        file.m_TemporaryPath = temporary;
        file.m_TargetPath = target;
        return true;
    }
    errno = EEXIST;
    return false;
}

// The order matters: flush the stream's buffer to the system, sync it to the disk, close, then
// rename. The first error is kept and the later steps that could touch the target are skipped.
int CommitReplacement(ReplacementFile& file)
{
    if (file.m_pStream == nullptr)
    {
        return EBADF;
    }
    int error = 0;
    if (fflush(file.m_pStream) != 0)
    {
        error = errno;
    }
    // Only bytes that are on the disk may take the old file's place; a file system that cannot
    // sync (EINVAL) is taken at its word.
    if (error == 0 && fsync(fileno(file.m_pStream)) != 0 && errno != EINVAL)
    {
        error = errno;
    }
    // Closing happens even after an earlier error, as the stream must be released either way; a
    // failed close also counts as a failed write.
    if (fclose(file.m_pStream) != 0 && error == 0)
    {
        error = errno;
    }
    file.m_pStream = nullptr;
    // The rename swaps the files in one step, so a reader finds either the old file or the new
    // one, never a part.
    if (error == 0 && rename(file.m_TemporaryPath.c_str(), file.m_TargetPath.c_str()) != 0)
    {
        error = errno;
    }
    if (error != 0)
    {
        unlink(file.m_TemporaryPath.c_str());
        return error;
    }
    // Syncing the folder makes the new name itself last through a power cut. Its failure is not
    // reported, since the target has already been replaced.
    const size_t slash = file.m_TargetPath.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : file.m_TargetPath.substr(0, slash + 1);
    const int folderDescriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderDescriptor >= 0)
    {
        fsync(folderDescriptor);
        close(folderDescriptor);
    }
    return 0;
}

void DiscardReplacement(ReplacementFile& file)
{
    // The stream is null after a commit, so calling this afterwards is harmless and leaves the
    // target alone.
    if (file.m_pStream != nullptr)
    {
        fclose(file.m_pStream);
        file.m_pStream = nullptr;
        unlink(file.m_TemporaryPath.c_str());
    }
}

bool GetFolderIdentity(const wchar_t* path, FolderIdentity& identity)
{
    struct stat info;
    const std::string systemPath = ToSystemPath(path);
    // Since stat follows links, a link and the folder it leads to give the same identity. On
    // failure the identity is not written.
    if (systemPath.empty() || stat(systemPath.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
    {
        return false;
    }
    identity.m_Device = static_cast<uint64_t>(info.st_dev);
    identity.m_Inode = static_cast<uint64_t>(info.st_ino);
    return true;
}

FileStatus GetFileStatus(const wchar_t* path)
{
    FileStatus status;
    struct stat info;
    const std::string systemPath = ToSystemPath(path);
    // An entry that is missing and one that cannot be reached look alike: both return the
    // defaults, with m_Exists false.
    if (systemPath.empty() || stat(systemPath.c_str(), &info) != 0)
    {
        return status;
    }
    status.m_Exists = true;
    status.m_IsFolder = S_ISDIR(info.st_mode);
    status.m_IsRegularFile = S_ISREG(info.st_mode);
    status.m_Size = static_cast<uint64_t>(info.st_size);
    status.m_LastWriteTime = ToFileTime(info.st_mtim);
    return status;
}

bool ListFolder(const wchar_t* path, std::vector<FolderEntry>& entries)
{
    entries.clear();
    const std::string systemPath = ToSystemPath(path);
    if (systemPath.empty())
    {
        return false;
    }
    DIR* pFolder = opendir(systemPath.c_str());
    if (pFolder == nullptr)
    {
        return false;
    }
    while (const dirent* pEntry = readdir(pFolder))
    {
        const char* name = pEntry->d_name;
        // Skips exactly "." and ".."; other names that begin with a dot are listed and marked
        // hidden.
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
        // Some file systems do not tell the type and give DT_UNKNOWN, so the entry has to be
        // looked up. A link that leads nowhere fails the lookup and is listed as a file.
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
    // Makes the last folder of the path only; its parents must exist already.
    if (mkdir(systemPath.c_str(), 0755) == 0)
    {
        return true;
    }
    struct stat info;
    // EEXIST is also given when a file has that name, so the entry must prove to be a folder. A
    // link to a folder passes.
    return errno == EEXIST && stat(systemPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool DeleteFile(const wchar_t* path)
{
    const std::string systemPath = ToSystemPath(path);
    struct stat info;
    // A link to a folder is refused as well, because stat follows it. For a link to a file, unlink
    // removes the link and not the file.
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
    // The mask keeps the permission bits and drops the file type, which is no part of what chmod
    // sets.
    mode_t mode = info.st_mode & 07777;
    if (isReadOnly)
    {
        mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    }
    else
    {
        // Only the owner gets write permission back: a file of mode 0664 becomes 0444 when made
        // read-only and 0644 afterwards.
        mode |= S_IWUSR;
    }
    return chmod(systemPath.c_str(), mode) == 0;
}

} // namespace Yarv::Platform

#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The file system as the engine's file layer sees it: opening streams by wide path, folder
// listings, file status, deletion and the write permission. Paths may use '\' (data written with
// the design's separators) or '/'; both name the same folder here.

namespace Yarv::Platform
{

// A file time: 100-nanosecond intervals since 1 January 1601 (UTC), the unit and epoch the
// program's file times were designed with, so that newer is simply larger.
using FileTime = uint64_t;

struct FileStatus
{
    bool m_Exists = false;
    bool m_IsFolder = false;
    // A plain file: not a folder, a FIFO, a device or a socket.
    bool m_IsRegularFile = false;
    uint64_t m_Size = 0;
    FileTime m_LastWriteTime = 0;
};

struct FolderEntry
{
    std::wstring m_Name;
    bool m_IsFolder = false;
    // Hidden entries are the ones whose name starts with a dot.
    bool m_IsHidden = false;
};

// The path as the system takes it: UTF-8, every '\' turned into '/'.
std::string ToSystemPath(const wchar_t* path);

// The reason given (in errno) for an entry that is there but is no regular file: a FIFO, a
// device or a socket would block the program or never end, so none is ever opened as a file. A
// folder gives EISDIR.
constexpr int ERROR_NOT_REGULAR_FILE = 0x10000;

// A regular file opened as a stream, "rb" for reading, "wb" for writing (emptied, created when
// missing). The open itself never blocks. Null on failure, errno set (ERROR_NOT_REGULAR_FILE for
// an entry of another kind).
FILE* OpenFileStream(const wchar_t* path, const char* mode);

// A file written whole or not at all: the bytes go to a new temporary file beside the target,
// which takes the target's name only once everything is on the disk. A target that is a link
// is followed, so the link stays and the file it names is replaced.
struct ReplacementFile
{
    FILE* m_pStream = nullptr;
    std::string m_TemporaryPath;
    std::string m_TargetPath;
};

// Opens the temporary file; false, errno set, when the target exists and is no regular file or
// the temporary file cannot be made.
bool OpenReplacement(const wchar_t* path, ReplacementFile& file);
// Flushes, syncs and closes the temporary file and renames it over the target: 0, or the first
// system error code, in which case the temporary file is removed and the target is untouched.
int CommitReplacement(ReplacementFile& file);
// Closes and removes the temporary file; the target is untouched.
void DiscardReplacement(ReplacementFile& file);

// A folder as the system knows it (device and inode), whatever the path that reaches it: a walk
// over a folder tree that remembers these never enters one folder twice through links.
struct FolderIdentity
{
    uint64_t m_Device = 0;
    uint64_t m_Inode = 0;

    bool operator<(const FolderIdentity& other) const
    {
        return m_Device != other.m_Device ? m_Device < other.m_Device : m_Inode < other.m_Inode;
    }
    bool operator==(const FolderIdentity& other) const
    {
        return m_Device == other.m_Device && m_Inode == other.m_Inode;
    }
};
bool GetFolderIdentity(const wchar_t* path, FolderIdentity& identity);

FileStatus GetFileStatus(const wchar_t* path);

// The entries of a folder, "." and ".." excepted, sorted by name (code point order) so that every
// machine walks a folder in the same order. False when the folder cannot be listed (an empty path
// names no folder).
bool ListFolder(const wchar_t* path, std::vector<FolderEntry>& entries);

// Creates one folder; true when it exists afterwards.
bool CreateSingleFolder(const wchar_t* path);

// Deletes a file; false with errno set on failure.
bool DeleteFile(const wchar_t* path);

// Clears the owner's write permission (read-only) or gives it back. False when the path has no
// entry or the change failed.
bool SetFileReadOnly(const wchar_t* path, bool isReadOnly);

} // namespace Yarv::Platform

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

// fopen of the path with the C library's mode text; null on failure (errno set).
FILE* OpenFileStream(const wchar_t* path, const char* mode);

FileStatus GetFileStatus(const wchar_t* path);

// The entries of a folder, "." and ".." excepted, sorted by name (code point order) so that every
// machine walks a folder in the same order. False when the folder cannot be listed.
bool ListFolder(const wchar_t* path, std::vector<FolderEntry>& entries);

// Creates one folder; true when it exists afterwards.
bool CreateSingleFolder(const wchar_t* path);

// Deletes a file; false with errno set on failure.
bool DeleteFile(const wchar_t* path);

// Clears the owner's write permission (read-only) or gives it back. False when the path has no
// entry or the change failed.
bool SetFileReadOnly(const wchar_t* path, bool isReadOnly);

} // namespace Yarv::Platform

#pragma once

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/File/File.h"
#include "Engine/String/FixedString.h"

#include <cstdint>

namespace Yarv
{

namespace Platform
{
struct LocalTime;
}

// The file system: opening and closing files, the per-user data folders, building and splitting
// paths, finding files and folders, file times and sizes, time-stamped names.
//
// Paths are wide texts of at most 260 characters; '\' and '/' both separate folders, and the
// paths built here use '/'. Folder listings are sorted by name, so every machine walks a folder in
// the same order.
class FileSystem
{
public:
    static constexpr int MAX_PATH_LENGTH = 260;

    // A found file and its last write time: 100-nanosecond intervals since 1601 (UTC), kept as two
    // 32-bit words, low first.
    struct FileInfo
    {
        FixedString<MAX_PATH_LENGTH> m_Name;
        uint32_t m_LastWriteTimeLow = 0;
        uint32_t m_LastWriteTimeHigh = 0;

        uint64_t GetLastWriteTime() const
        {
            return (static_cast<uint64_t>(m_LastWriteTimeHigh) << 32) | m_LastWriteTimeLow;
        }
    };

    // How FindFiles names what it finds.
    enum PathStyle
    {
        PATH_STYLE_NAME = 0,
        PATH_STYLE_FULL = 1,
    };

    static int GetMaxPathLength() { return MAX_PATH_LENGTH; }

    // Files. A file that cannot be opened is reported ("Failed to Open File") and gives null.
    static File* OpenFile(const wchar_t* path, FileAccess access, FileTranslation translation);
    static void CloseFile(File* pFile);
    // Checks that every file was closed and frees the list of open files.
    static void ShutDown();
    static int GetOpenFileCount();

    // Paths.
    static void MakeFullFileName(const StringBuffer& fullFileName, const wchar_t* folder, const wchar_t* fileName,
                                 const wchar_t* extension);
    static void RemoveExtension(const StringBuffer& out, const wchar_t* path);
    static void GetFileNameWithExtension(const StringBuffer& out, const wchar_t* path);
    static void GetFileTitle(const StringBuffer& out, const wchar_t* path);
    static void GetExtension(const StringBuffer& out, const wchar_t* path);

    // Folders.
    static void GetUserDataFolder(const StringBuffer& out, const wchar_t* name, bool isCommon);
    static void CreateFolderIfMissing(const wchar_t* baseFolder, const wchar_t* subPath);

    static bool DoesFileExist(const wchar_t* path);
    static bool DeleteFile(const wchar_t* path);
    static bool TestWrite(const wchar_t* path);
    static void SetReadOnly(const wchar_t* path, bool isReadOnly);
    static uint64_t GetLastWriteTime(const wchar_t* path);
    static uint32_t GetFileSize(const wchar_t* path);
    static uint32_t GetFolderContentSize(const wchar_t* folder);

    static void ListSubFolders(const wchar_t* folder, DynamicVector<FixedString<MAX_PATH_LENGTH>, 1>& subFolders);
    static void FindFiles(DynamicVector<FileInfo, 1>* pFileInfos, const wchar_t* directory, const wchar_t* extension,
                          bool isFiltered, int pathStyle, bool isKeepingExtension);
    static bool FindFileInTree(const StringBuffer& out, const wchar_t* folder, const wchar_t* fileName);
    static bool IsNewer(const FileInfo& a, const FileInfo& b);

    // "<prefix>[-]MMDDhhmm<extension>" of the given local time.
    static void MakeTimeStampedName(const StringBuffer& out, const wchar_t* prefix, bool hasDash,
                                    const wchar_t* extension, const Platform::LocalTime& localTime);
    static void MakeEconomyStatsFileName(const StringBuffer& out);

    static bool IsSeparator(wchar_t character) { return character == L'\\' || character == L'/'; }

private:
    static void FindFilesInFolder(DynamicVector<FileInfo, 1>* pFileInfos, const wchar_t* directory,
                                  const wchar_t* extension, bool isFiltered, int pathStyle, bool isKeepingExtension,
                                  int depth);
    static bool FindFileInTreeAtDepth(const StringBuffer& out, const wchar_t* folder, const wchar_t* fileName,
                                      int depth);
};

} // namespace Yarv

#pragma once

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/File/File.h"
#include "Engine/File/FilePath.h"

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
// Paths are wide texts of at most MAX_PATH_LENGTH - 1 characters (as long as the system allows);
// '\' and '/' both separate folders, and the paths built here use '/'. Folder listings are sorted
// by name, so every machine walks a folder in the same order.
//
// The walks over folder trees (FindFiles, FindFileInTree, GetFolderContentSize) enter every folder
// once at most, however many links lead back to it, and stop when the program is asked to end.
class FileSystem
{
public:
    static constexpr int MAX_PATH_LENGTH = MAX_FILE_PATH_LENGTH;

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

    // Files. A file that cannot be opened is reported ("Failed to Open File") and gives null, with
    // errno telling why (Platform::ERROR_NOT_REGULAR_FILE for a FIFO, a device or a socket, which
    // are never opened). FileAccess::Replace writes the file whole or not at all.
    static File* OpenFile(const wchar_t* path, FileAccess access, FileTranslation translation);
    // 0 when everything written reached the file (and a replacing file took its path's place);
    // else the system error code, after reporting the failed write ("Failed to Write File").
    static int CloseFile(File* pFile);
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

    // Folders. The per-user folder "<data home>/Tavrel Games/<name>", made with every missing
    // level. False, and an empty path, when it cannot be made or does not fit a path: the first
    // such failure is reported (once for the whole run), so that a data home that cannot be
    // written is one message and never a file opened or made anywhere else.
    static bool GetUserDataFolder(const StringBuffer& out, const wchar_t* name, bool isCommon);
    static bool CreateFolderIfMissing(const wchar_t* baseFolder, const wchar_t* subPath);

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

    // The folders a walk over a tree has entered. Enter answers false for a folder entered before
    // (through whatever path), one that is not there, a walk deeper than any data tree, and once
    // the program has been asked to end.
    class FolderWalk
    {
    public:
        FolderWalk();
        ~FolderWalk();
        FolderWalk(const FolderWalk&) = delete;
        FolderWalk& operator=(const FolderWalk&) = delete;

        bool Enter(const wchar_t* folder, int depth);

    private:
        struct VisitedFolders;
        VisitedFolders* m_pVisited;
    };

private:
    struct FindFilesRequest;
    static void FindFilesInFolder(const FindFilesRequest& request, const wchar_t* directory, int depth,
                                  FolderWalk& walk);
    static bool FindFileInTreeAtDepth(const StringBuffer& out, const wchar_t* folder, const wchar_t* fileName,
                                      int depth, FolderWalk& walk);
};

} // namespace Yarv

#pragma once

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/FilePath.h"
#include "Engine/String/FixedString.h"

#include <cstdint>
#include <vector>

namespace Yarv
{

// What to do when a watched file changed: the base of every hot-reload callback. A callback may
// carry state (the object to reload), copied from a prototype when its file is registered.
class WatchedFileChangedCallback
{
public:
    virtual ~WatchedFileChangedCallback() = default;
    virtual void OnFileChanged(const wchar_t* fileName) = 0;
};

// Told the name of each changed file during a drain, before that file's own callback runs.
class CheckWatchedFilesCallback
{
public:
    virtual ~CheckWatchedFilesCallback() = default;
    virtual void Notify(const wchar_t* fileName) = 0;
};

// Reloads data files that change while the program runs.
//
// A worker thread finds the files that changed. It sleeps until the system tells of a change in
// the folder of a watched file (Platform::FolderWatch), then compares the modification times of
// that folder's watched files with the last ones seen: the notice only says where to look, the
// times decide. A file whose folder cannot be watched (it does not exist yet, or the system's
// watches ran out) is looked at on a timer, as every file once was: each pass checks the files
// that have changed before ("hot" files, so that a file being edited is seen at once) and the next
// files of a round robin; while such a file is hot a pass checks one more file and sleeps a
// millisecond, otherwise it checks ten and sleeps a hundred. With every folder watched the thread
// sleeps a second at a time and checks ten files of the round robin then, in case the system
// missed a change: an idle game, a headless host above all, does not keep waking a core. It only
// records which files changed; the main thread drains that record (CheckWatchedFiles, at the end
// of every update step) and runs each changed file's callback there, so every reload happens on
// the main thread between two updates. A file changed twice before a drain is reloaded twice, in
// the order the changes were found.
//
// One recursive lock guards the lists: the main thread holds it for a registration bracket, a
// drain (the callbacks included) and a dump, so a callback may register further files. The worker
// never waits on the lock (it tries, and tries again a millisecond later while the main thread
// holds it, keeping the changes it was told of), and a stop wakes it, so shutting down from
// anywhere, even from inside a callback, stops the thread at once.
//
// The whole facility follows the setting "IsWatchedFilesOn" as StartUp finds it: when it is off no
// thread starts, and registration, the drain and the dump do nothing until the next StartUp.
class WatchedFiles
{
public:
    struct WatchedFileInfo
    {
        FilePath m_FileName;
        uint64_t m_LastWriteTime; // 0 while the file does not exist
        WatchedFileChangedCallback* m_pCallback;
        // The watch of the file's folder (Platform::FolderWatch), or NOT_WATCHED: checked on a timer.
        int m_Folder = NOT_WATCHED;
    };

    static constexpr int NOT_WATCHED = -1;

    WatchedFiles();
    ~WatchedFiles();

    WatchedFiles(const WatchedFiles&) = delete;
    WatchedFiles& operator=(const WatchedFiles&) = delete;

    void StartUp();
    // Forgets every file, then stops and joins the thread.
    void ShutDown();
    bool IsEnabled() const { return m_pWorker != nullptr; }
    // Within a registration bracket (a file met while one is open joins it).
    bool IsAddingWatchedFiles() const { return m_IsAddingWatchedFiles; }

    void RemoveAllWatchedFiles();
    void BeginAddingWatchedFiles();
    void EndAddingWatchedFiles();

    // Registers one file with a new callback of type T, default-constructed or copied from the
    // prototype. Only between Begin and End.
    template <typename T>
    void AddWatchedFile(const wchar_t* fileName)
    {
        if (IsEnabled())
        {
            AddWatchedFileInfo(fileName, new T());
        }
    }

    template <typename T>
    void AddWatchedFile(const wchar_t* fileName, const T& prototype)
    {
        if (IsEnabled())
        {
            AddWatchedFileInfo(fileName, new T(prototype));
        }
    }

    // Runs the callbacks of the files that changed since the last drain.
    void CheckWatchedFiles(CheckWatchedFilesCallback& callback);

    // Writes the list of watched files; false when the file could not be opened or written.
    bool DumpWatchedFiles(const wchar_t* path);

    int GetWatchedFileCount();
    int GetChangedFileCount();
    int GetHotFileCount();
    // How many times the worker thread looked at files: it does so when told of a change, on its
    // timer and when a registration or a stop wakes it.
    int GetPassCount() const;
    // How many watched files are looked at on a timer because their folder is not watched.
    int GetPolledFileCount();

private:
    struct Worker;

    static void RunWorker(WatchedFiles* pWatchedFiles, Worker* pWorker);
    // One pass of the worker, under the lock: the files of the folders that changed, then on a
    // timed pass the hot files and the round robin. Returns how long to sleep before the next.
    int RunWorkerPass(Worker* pWorker, const std::vector<int>& changedFolders, bool isTimedPass);
    // The file's folder watched again, from the worker or a registration.
    void WatchFolder(Worker* pWorker, WatchedFileInfo* pInfo);
    // Takes the callback; an info is made only for a valid registration.
    void AddWatchedFileInfo(const wchar_t* fileName, WatchedFileChangedCallback* pCallback);
    void CheckFile(WatchedFileInfo* pInfo);
    static void DeleteInfos(DynamicVector<WatchedFileInfo*, 1>& infos);

    DynamicVector<WatchedFileInfo*, 1> m_WatchedFiles;
    DynamicVector<WatchedFileInfo*, 1> m_ChangedFiles;
    DynamicVector<WatchedFileInfo*, 1> m_HotFiles;
    int m_NextIndex;
    Worker* m_pWorker;
    bool m_IsAddingWatchedFiles;
    // The watcher whose lock a registration bracket holds.
    Worker* m_pAddingWorker;

    // The watcher whose lock a running drain holds. Files removed while the drain runs their
    // callbacks are freed when it ends, and so is the watcher when the callbacks shut it down.
    Worker* m_pDrainingWorker;
    DynamicVector<WatchedFileInfo*, 1> m_RemovedDuringDrain;
};

} // namespace Yarv

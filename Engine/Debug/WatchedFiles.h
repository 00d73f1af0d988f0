#pragma once

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/FilePath.h"
#include "Engine/String/FixedString.h"

#include <cstdint>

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
// A worker thread watches the modification times of the registered files: every pass checks each
// file that has changed before ("hot" files, so that a file being edited is seen at once) and the
// next files of a round robin, then sleeps. While any file is hot a pass checks one more file and
// sleeps a millisecond; otherwise it checks ten and sleeps a hundred (an idle game, a headless
// host above all, must not keep waking a core: the round robin still checks a file every ten
// milliseconds). It only records which files changed; the main
// thread drains that record (CheckWatchedFiles, at the end of every update step) and runs each
// changed file's callback there, so every reload happens on the main thread between two updates.
// A file changed twice before a drain is reloaded twice, in the order the changes were found.
//
// One recursive lock guards the lists: the main thread holds it for a registration bracket, a
// drain (the callbacks included) and a dump, so a callback may register further files. The worker
// never waits on the lock (it tries, and sleeps when the main thread holds it), and a stop wakes it
// from its sleep, so shutting down from anywhere, even from inside a callback, stops the thread at once.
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
    };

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

private:
    struct Worker;

    static void RunWorker(WatchedFiles* pWatchedFiles, Worker* pWorker);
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

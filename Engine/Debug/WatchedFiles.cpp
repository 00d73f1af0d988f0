#include "Engine/Debug/WatchedFiles.h"

#include "Engine/Core/Settings.h"
#include "Engine/File/File.h"
#include "Engine/File/FileSystem.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace Yarv
{

namespace
{
constexpr int HOT_PASS_MILLISECONDS = 1;
// With no file hot, the thread wakes ten times a second and checks ten files of the round robin:
// a file every ten milliseconds, as one a pass would at a pass every ten, for a tenth of the wake-ups.
constexpr int IDLE_PASS_MILLISECONDS = 100;
constexpr int IDLE_PASS_FILE_COUNT = 10;
} // namespace

// The watcher thread and the lock it shares with the main thread: they exist from StartUp (with
// the setting on) to ShutDown.
struct WatchedFiles::Worker
{
    std::recursive_mutex mutex;
    std::atomic<bool> isStopRequested{false};
    // What the thread sleeps on between passes, so that a stop wakes it at once.
    std::mutex sleepMutex;
    std::condition_variable wakeUp;
    std::thread thread;
};

WatchedFiles::WatchedFiles()
    : m_NextIndex(0), m_pWorker(nullptr), m_IsAddingWatchedFiles(false), m_pAddingWorker(nullptr),
      m_pDrainingWorker(nullptr)
{
}

WatchedFiles::~WatchedFiles()
{
    ShutDown();
    // Files registered while the watcher ran are gone with ShutDown; this frees anything left.
    DeleteInfos(m_WatchedFiles);
    DeleteInfos(m_RemovedDuringDrain);
}

void WatchedFiles::StartUp()
{
    if (m_pWorker != nullptr || !Settings::GetBool(SettingIndex::IsWatchedFilesOn))
    {
        return;
    }
    m_pWorker = new Worker();
    m_pWorker->thread = std::thread(RunWorker, this, m_pWorker);
}

void WatchedFiles::ShutDown()
{
    if (m_pWorker == nullptr)
    {
        return;
    }
    if (m_IsAddingWatchedFiles)
    {
        ASSERT_TEXT(!m_IsAddingWatchedFiles, L"!isAddingWatchedFiles");
        EndAddingWatchedFiles();
    }
    RemoveAllWatchedFiles();

    Worker* const pWorker = m_pWorker;
    {
        std::lock_guard<std::mutex> sleepLock(pWorker->sleepMutex);
        pWorker->isStopRequested.store(true);
    }
    pWorker->wakeUp.notify_all();
    pWorker->thread.join();
    m_pWorker = nullptr;
    // A drain that is running holds this worker's lock: it frees the worker when it ends.
    if (pWorker != m_pDrainingWorker)
    {
        delete pWorker;
    }
}

void WatchedFiles::RemoveAllWatchedFiles()
{
    if (!IsEnabled())
    {
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(m_pWorker->mutex);
    if (m_pDrainingWorker != nullptr)
    {
        // The drain may be inside the callback of one of these files.
        for (int i = 0; i < m_WatchedFiles.Size(); ++i)
        {
            m_RemovedDuringDrain.PushBack(m_WatchedFiles[i]);
        }
        m_WatchedFiles.Clear();
    }
    else
    {
        DeleteInfos(m_WatchedFiles);
    }
    m_ChangedFiles.Clear();
    m_HotFiles.Clear();
    m_NextIndex = 0;
}

void WatchedFiles::BeginAddingWatchedFiles()
{
    if (!IsEnabled())
    {
        return;
    }
    ASSERT_TEXT(!m_IsAddingWatchedFiles, L"!isAddingWatchedFiles");
    if (m_IsAddingWatchedFiles)
    {
        return;
    }
    m_IsAddingWatchedFiles = true;
    m_pAddingWorker = m_pWorker;
    m_pAddingWorker->mutex.lock();
}

void WatchedFiles::EndAddingWatchedFiles()
{
    if (!IsEnabled() && m_pAddingWorker == nullptr)
    {
        return;
    }
    ASSERT_TEXT(m_IsAddingWatchedFiles, L"isAddingWatchedFiles");
    if (!m_IsAddingWatchedFiles)
    {
        return;
    }
    m_IsAddingWatchedFiles = false;
    Worker* const pWorker = m_pAddingWorker;
    m_pAddingWorker = nullptr;
    pWorker->mutex.unlock();
}

void WatchedFiles::AddWatchedFileInfo(const wchar_t* fileName, WatchedFileChangedCallback* pCallback)
{
    ASSERT_TEXT(m_IsAddingWatchedFiles, L"isAddingWatchedFiles");
    ASSERT_TEXT(String::GetLength(fileName) > 0, L"String::GetLength(fileName) > 0");
    const int length = String::GetLength(fileName);
    if (length == 0 || length >= FileSystem::MAX_PATH_LENGTH)
    {
        delete pCallback;
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(m_pWorker->mutex);
    WatchedFileInfo* pInfo = new WatchedFileInfo{FilePath(fileName), 0, pCallback};
    pInfo->m_LastWriteTime = FileSystem::GetLastWriteTime(fileName);
    m_WatchedFiles.PushBack(pInfo);
}

void WatchedFiles::CheckWatchedFiles(CheckWatchedFilesCallback& callback)
{
    Worker* const pWorker = m_pWorker;
    if (pWorker == nullptr || m_pDrainingWorker != nullptr)
    {
        return;
    }
    {
        std::lock_guard<std::recursive_mutex> lock(pWorker->mutex);
        m_pDrainingWorker = pWorker;
        for (int i = 0; i < m_ChangedFiles.Size(); ++i)
        {
            WatchedFileInfo* const pInfo = m_ChangedFiles[i];
            callback.Notify(pInfo->m_FileName);
            pInfo->m_pCallback->OnFileChanged(pInfo->m_FileName);
            if (m_pWorker != pWorker)
            {
                // Shut down by the callback: the lists belong to another watcher now, if any.
                break;
            }
        }
        if (m_pWorker == pWorker)
        {
            m_ChangedFiles.Clear();
        }
        m_pDrainingWorker = nullptr;
    }
    DeleteInfos(m_RemovedDuringDrain);
    if (m_pWorker != pWorker)
    {
        delete pWorker;
    }
}

bool WatchedFiles::DumpWatchedFiles(const wchar_t* path)
{
    if (!IsEnabled())
    {
        return false;
    }
    std::lock_guard<std::recursive_mutex> lock(m_pWorker->mutex);
    File* pFile = FileSystem::OpenFile(path, FileAccess::Write, FileTranslation::Text);
    if (pFile == nullptr)
    {
        return false;
    }
    pFile->Printf(L"%d Files...\n", m_WatchedFiles.Size());
    pFile->Printf(L"\n");
    pFile->Printf(L"\n");
    for (int i = 0; i < m_WatchedFiles.Size(); ++i)
    {
        pFile->Printf(L"%s\n", m_WatchedFiles[i]->m_FileName);
    }
    return FileSystem::CloseFile(pFile) == 0;
}

int WatchedFiles::GetWatchedFileCount()
{
    if (!IsEnabled())
    {
        return 0;
    }
    std::lock_guard<std::recursive_mutex> lock(m_pWorker->mutex);
    return m_WatchedFiles.Size();
}

int WatchedFiles::GetChangedFileCount()
{
    if (!IsEnabled())
    {
        return 0;
    }
    std::lock_guard<std::recursive_mutex> lock(m_pWorker->mutex);
    return m_ChangedFiles.Size();
}

int WatchedFiles::GetHotFileCount()
{
    if (!IsEnabled())
    {
        return 0;
    }
    std::lock_guard<std::recursive_mutex> lock(m_pWorker->mutex);
    return m_HotFiles.Size();
}

void WatchedFiles::RunWorker(WatchedFiles* pWatchedFiles, Worker* pWorker)
{
    bool isAnyFileHot = false;
    while (!pWorker->isStopRequested.load())
    {
        // Never waits for the main thread: a shut-down from inside a locked section must still see
        // this thread end.
        std::unique_lock<std::recursive_mutex> lock(pWorker->mutex, std::try_to_lock);
        if (lock.owns_lock())
        {
            isAnyFileHot = pWatchedFiles->m_HotFiles.Size() > 0;
            for (int i = 0; i < pWatchedFiles->m_HotFiles.Size(); ++i)
            {
                pWatchedFiles->CheckFile(pWatchedFiles->m_HotFiles[i]);
            }
            const int count = pWatchedFiles->m_WatchedFiles.Size();
            const int roundRobinCount = std::min(count, isAnyFileHot ? 1 : IDLE_PASS_FILE_COUNT);
            for (int i = 0; i < roundRobinCount; ++i)
            {
                const int index = pWatchedFiles->m_NextIndex % count;
                pWatchedFiles->m_NextIndex = index + 1;
                pWatchedFiles->CheckFile(pWatchedFiles->m_WatchedFiles[index]);
            }
            lock.unlock();
        }
        // A file being edited is watched closely; the others at a pace that costs an idle game
        // next to nothing. A pass that found the lock taken waits as the last pass did.
        std::unique_lock<std::mutex> sleepLock(pWorker->sleepMutex);
        pWorker->wakeUp.wait_for(
            sleepLock, std::chrono::milliseconds(isAnyFileHot ? HOT_PASS_MILLISECONDS : IDLE_PASS_MILLISECONDS),
            [pWorker] { return pWorker->isStopRequested.load(); });
    }
}

void WatchedFiles::CheckFile(WatchedFileInfo* pInfo)
{
    // Any difference counts, older or newer: a file put back from a backup is a change too.
    const uint64_t lastWriteTime = FileSystem::GetLastWriteTime(pInfo->m_FileName);
    if (lastWriteTime == pInfo->m_LastWriteTime)
    {
        return;
    }
    pInfo->m_LastWriteTime = lastWriteTime;
    m_ChangedFiles.PushBack(pInfo);
    if (!m_HotFiles.Contains(pInfo))
    {
        m_HotFiles.PushBack(pInfo);
    }
}

void WatchedFiles::DeleteInfos(DynamicVector<WatchedFileInfo*, 1>& infos)
{
    for (int i = 0; i < infos.Size(); ++i)
    {
        delete infos[i]->m_pCallback;
        delete infos[i];
    }
    infos.Clear();
}

} // namespace Yarv

#include "Engine/Debug/WatchedFiles.h"

#include "Engine/Core/Settings.h"
#include "Engine/File/File.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Platform/FolderWatch.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace Yarv
{

namespace
{
constexpr int HOT_PASS_MILLISECONDS = 1;
// With a file on the timer and none hot, the thread wakes ten times a second and checks ten files
// of the round robin: a file every ten milliseconds, as one a pass would at a pass every ten, for a
// tenth of the wake-ups.
constexpr int IDLE_PASS_MILLISECONDS = 100;
constexpr int IDLE_PASS_FILE_COUNT = 10;
// With every folder watched, the round robin only guards against a change the system did not tell.
constexpr int WATCHED_PASS_MILLISECONDS = 1000;
// A pass that found the main thread holding the lock tries again this soon.
constexpr int BUSY_PASS_MILLISECONDS = 1;

// The folder part of a path, either separator.
FilePath GetFolder(const wchar_t* path)
{
    const std::wstring text(path);
    const size_t separator = text.find_last_of(L"/\\");
    if (separator == std::wstring::npos)
    {
        return FilePath(L".");
    }
    return FilePath(separator == 0 ? L"/" : text.substr(0, separator).c_str());
}
} // namespace

// The watcher thread and the lock it shares with the main thread: they exist from StartUp (with
// the setting on) to ShutDown.
struct WatchedFiles::Worker
{
    std::recursive_mutex mutex;
    std::atomic<bool> isStopRequested{false};
    std::atomic<int> passCount{0};
    // What the thread sleeps on between passes: changes in the watched folders, and a stop or a
    // registration, which wake it at once.
    Platform::FolderWatch folderWatch;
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
    pWorker->isStopRequested.store(true);
    pWorker->folderWatch.Wake();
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
    // Files whose folder is not watched are looked at on the short timer from now on.
    pWorker->folderWatch.Wake();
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
    // Watched before its time is read, so that no change falls between the two.
    WatchFolder(m_pWorker, pInfo);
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

int WatchedFiles::GetPassCount() const
{
    return m_pWorker != nullptr ? m_pWorker->passCount.load() : 0;
}

int WatchedFiles::GetPolledFileCount()
{
    if (!IsEnabled())
    {
        return 0;
    }
    std::lock_guard<std::recursive_mutex> lock(m_pWorker->mutex);
    int count = 0;
    for (int i = 0; i < m_WatchedFiles.Size(); ++i)
    {
        count += m_WatchedFiles[i]->m_Folder == NOT_WATCHED ? 1 : 0;
    }
    return count;
}

void WatchedFiles::WatchFolder(Worker* pWorker, WatchedFileInfo* pInfo)
{
    pInfo->m_Folder = pWorker->folderWatch.AddFolder(GetFolder(pInfo->m_FileName));
    if (pInfo->m_Folder < 0)
    {
        pInfo->m_Folder = NOT_WATCHED;
    }
}

void WatchedFiles::RunWorker(WatchedFiles* pWatchedFiles, Worker* pWorker)
{
    // Changes told while the main thread held the lock wait here for the next pass.
    std::vector<int> pendingFolders;
    std::vector<int> changedFolders;
    bool isTimedPass = true;
    int sleepMilliseconds = 0;
    while (!pWorker->isStopRequested.load())
    {
        // Never waits for the main thread: a shut-down from inside a locked section must still see
        // this thread end.
        std::unique_lock<std::recursive_mutex> lock(pWorker->mutex, std::try_to_lock);
        if (lock.owns_lock())
        {
            ++pWorker->passCount;
            sleepMilliseconds = pWatchedFiles->RunWorkerPass(pWorker, pendingFolders, isTimedPass);
            pendingFolders.clear();
            lock.unlock();
        }
        else
        {
            sleepMilliseconds = BUSY_PASS_MILLISECONDS;
        }
        isTimedPass = !pWorker->folderWatch.Wait(sleepMilliseconds, changedFolders);
        for (const int folder : changedFolders)
        {
            if (std::find(pendingFolders.begin(), pendingFolders.end(), folder) == pendingFolders.end())
            {
                pendingFolders.push_back(folder);
            }
        }
    }
}

int WatchedFiles::RunWorkerPass(Worker* pWorker, const std::vector<int>& changedFolders, bool isTimedPass)
{
    const bool isEveryFolder = std::find(changedFolders.begin(), changedFolders.end(),
                                         Platform::FolderWatch::EVERY_FOLDER) != changedFolders.end();
    bool isAnyFilePolled = false;
    for (int i = 0; i < m_WatchedFiles.Size(); ++i)
    {
        WatchedFileInfo* const pInfo = m_WatchedFiles[i];
        const bool isFolderChanged =
            pInfo->m_Folder != NOT_WATCHED && (isEveryFolder || std::find(changedFolders.begin(), changedFolders.end(),
                                                                          pInfo->m_Folder) != changedFolders.end());
        if (isFolderChanged)
        {
            CheckFile(pInfo);
            // The folder may have gone (its watch with it) or come back as another: watched anew.
            WatchFolder(pWorker, pInfo);
        }
        else if (pInfo->m_Folder == NOT_WATCHED && isTimedPass)
        {
            // Its folder may exist by now.
            WatchFolder(pWorker, pInfo);
        }
        isAnyFilePolled = isAnyFilePolled || pInfo->m_Folder == NOT_WATCHED;
    }
    if (!isTimedPass)
    {
        // Woken by a change or a registration: the timer's work waits for the timer.
        return isAnyFilePolled ? IDLE_PASS_MILLISECONDS : WATCHED_PASS_MILLISECONDS;
    }

    bool isAnyPolledFileHot = false;
    for (int i = 0; i < m_HotFiles.Size(); ++i)
    {
        CheckFile(m_HotFiles[i]);
        isAnyPolledFileHot = isAnyPolledFileHot || m_HotFiles[i]->m_Folder == NOT_WATCHED;
    }
    const int count = m_WatchedFiles.Size();
    const int roundRobinCount = std::min(count, isAnyPolledFileHot ? 1 : IDLE_PASS_FILE_COUNT);
    for (int i = 0; i < roundRobinCount; ++i)
    {
        const int index = m_NextIndex % count;
        m_NextIndex = index + 1;
        CheckFile(m_WatchedFiles[index]);
    }
    // A file being edited where no folder watch tells of it is looked at closely; the others at a
    // pace that costs an idle game next to nothing.
    if (isAnyPolledFileHot)
    {
        return HOT_PASS_MILLISECONDS;
    }
    return isAnyFilePolled ? IDLE_PASS_MILLISECONDS : WATCHED_PASS_MILLISECONDS;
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

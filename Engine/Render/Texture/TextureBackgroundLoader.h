#pragma once

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/Platform/Window.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace Yarv
{

class FileTexture;

// Reads large file textures on a thread of its own while the main thread keeps drawing. The texture
// system queues the textures that have a quality setting and are made while the loader accepts
// (the game accepts only while it prepares the meshes of a new game); the worker reads one at a
// time into a scratch copy in memory, at most two ahead of the main thread, which turns one finished
// copy into a device texture per collection (every half second of the core's frames). Textures
// already drawn with a placeholder go first.
//
// The worker sleeps until there is a texture to read and room to keep it: queuing a texture or
// collecting a finished one wakes it, so a loader with nothing to do (a headless game, which
// queues nothing, above all) never wakes.
//
// Everything that touches the two lists or a queued texture's scratch copy runs under one lock; the
// worker holds it while it reads a file, so a main-thread call may wait for one texture. The loader
// does not own the textures: a texture leaves both lists before it is destroyed.
class TextureBackgroundLoader
{
public:
    static constexpr int MAX_FINISHED = 2;

    TextureBackgroundLoader() = default;
    ~TextureBackgroundLoader();
    TextureBackgroundLoader(const TextureBackgroundLoader&) = delete;
    TextureBackgroundLoader& operator=(const TextureBackgroundLoader&) = delete;

    // With the setting "IsTextureBackgroundLoadingOn" on, starts the worker; otherwise nothing.
    void StartUp(Platform::WindowHandle window);
    // Stops the worker and waits for it.
    void Shutdown();
    bool IsRunning() const { return m_IsStarted; }

    // The setting "IsTextureBackgroundLoadingOn".
    bool IsEnabled() const;
    void SetIsAccepting(bool isAccepting) { m_IsAccepting = isAccepting; }
    // Accepting and enabled (and running: a loader that did not start takes nothing).
    bool IsAccepting() const;

    void Enqueue(FileTexture* pTexture);
    void Remove(FileTexture* pTexture);
    // Loads and copies the texture at once, and takes it off both lists.
    void LoadNow(FileTexture* pTexture);
    // Main thread: copies one finished texture and puts the queue in demand order.
    void CollectFinished();
    void GetStatus(int& queuedCount, int& finishedCount) const;

    // Test support: started without a thread, the worker's pass runs only when asked.
    void SetThreadlessForTesting(bool isThreadless) { m_IsThreadless = isThreadless; }
    void RunWorkerPassForTesting() { RunWorkerPass(); }
    // How many times the worker thread woke to look for work since it started.
    int GetWorkerWakeCount() const { return m_WorkerWakeCount.load(); }

private:
    void RunWorker();
    void RunWorkerPass();
    // Under the lock: a texture is queued and there is room for it among the finished.
    bool HasWork() const { return m_Queued.Size() > 0 && m_Finished.Size() < MAX_FINISHED; }
    static void SortByDemand(DynamicVector<FileTexture*, 1>& textures);

    std::thread m_Thread;
    std::atomic<bool> m_IsAccepting{false};
    std::atomic<bool> m_Stop{false};
    std::atomic<int> m_WorkerWakeCount{0};
    bool m_IsStarted = false;
    bool m_IsThreadless = false;
    mutable std::recursive_mutex m_Lock;
    // Told under the lock whenever the worker may have work, and at a stop.
    std::condition_variable_any m_WorkChanged;
    DynamicVector<FileTexture*, 1> m_Queued;
    DynamicVector<FileTexture*, 1> m_Finished;
};

} // namespace Yarv

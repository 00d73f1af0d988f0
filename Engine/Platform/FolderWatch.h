#pragma once

#include <vector>

// Lets a thread sleep until something changes in the folders it watches, instead of waking on a
// timer to look. The system tells of changes to entries of a watched folder (written, closed after
// writing, touched, created, deleted, moved in or out), not of what is inside its subfolders; the
// watcher then looks at the files themselves. Built on inotify.

namespace Yarv::Platform
{

class FolderWatch
{
public:
    // Wait's report when the system lost track (too many changes at once): look at every folder.
    static constexpr int EVERY_FOLDER = -2;

    FolderWatch();
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // False where the system refused a watch altogether: Wait then only sleeps and wakes.
    bool IsValid() const { return m_WatchHandle >= 0; }

    // The folder's number (the same for the same folder), or -1 when it cannot be watched (it does
    // not exist, or the system's limit of watches is reached): its files must then be looked at on
    // a timer.
    int AddFolder(const wchar_t* path);

    // Waits at most the given milliseconds (a negative time: until something happens) for changes
    // in the watched folders or a Wake. Fills the numbers of the folders that changed, each once:
    // EVERY_FOLDER when the system lost track, and the number of a folder that went away (its
    // watch is gone; add it again). True when woken by a change or a Wake, false on timeout.
    bool Wait(int milliseconds, std::vector<int>& changedFolders);

    // Ends a Wait at once, from any thread (the next Wait when none is under way).
    void Wake();

private:
    int m_WatchHandle;
    int m_WakeHandle;
};

} // namespace Yarv::Platform

/*
 * Sleeps in poll on two descriptors: an inotify handle that reports folder changes and an eventfd
 * that another thread writes to in order to end the sleep. AddFolder gives out inotify's own watch
 * numbers, and Wait returns the same numbers, so a caller can match them directly. Either
 * descriptor may be missing, and Wait then works with what is left. Wait empties both before it
 * returns, so that old events do not wake the next call.
 */
#include "Engine/Platform/FileSystem.h"
#include "Engine/Platform/FolderWatch.h"
#include "Engine/Platform/Os.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace Yarv::Platform
{

namespace
{
// Every way an entry of the folder can come to hold other bytes or another date, or go.
constexpr uint32_t WATCHED_EVENTS = IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                                    IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// A single write to a file can raise several events for its folder, so repeats are dropped here.
void AddOnce(std::vector<int>& folders, int folder)
{
    if (std::find(folders.begin(), folders.end(), folder) == folders.end())
    {
        folders.push_back(folder);
    }
}
} // namespace

// Both handles are non-blocking; the read loops in Wait rely on this to end once nothing is left.
FolderWatch::FolderWatch()
    : m_WatchHandle(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), m_WakeHandle(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
}

FolderWatch::~FolderWatch()
{
    if (m_WatchHandle >= 0)
    {
        close(m_WatchHandle);
    }
    if (m_WakeHandle >= 0)
    {
        close(m_WakeHandle);
    }
}

int FolderWatch::AddFolder(const wchar_t* path)
{
    if (m_WatchHandle < 0)
    {
        return -1;
    }
    // IN_ONLYDIR among the events makes this fail for a path that is no folder.
    const int folder = inotify_add_watch(m_WatchHandle, ToSystemPath(path).c_str(), WATCHED_EVENTS);
    return folder >= 0 ? folder : -1;
}

bool FolderWatch::Wait(int milliseconds, std::vector<int>& changedFolders)
{
    changedFolders.clear();
    pollfd handles[2];
    nfds_t count = 0;
    if (m_WakeHandle >= 0)
    {
        handles[count++] = pollfd{m_WakeHandle, POLLIN, 0};
    }
    if (m_WatchHandle >= 0)
    {
        handles[count++] = pollfd{m_WatchHandle, POLLIN, 0};
    }
    if (count == 0)
    {
        // Nothing to wait on: sleep in short steps, so that a caller that looks for a stop between
        // waits still stops soon.
        Sleep(milliseconds < 0 || milliseconds > 10 ? 10 : milliseconds);
        return false;
    }
    const int ready = poll(handles, count, milliseconds < 0 ? -1 : milliseconds);
    if (ready == 0)
    {
        return false;
    }
    if (ready < 0)
    {
        // A signal: the caller looks again, as after any wake.
        return true;
    }
    if (m_WakeHandle >= 0)
    {
        uint64_t wakes = 0;
        // The first read returns the count of wakes and resets it to zero, the second fails and
        // ends the loop. Several Wakes before a Wait therefore end only one Wait.
        while (read(m_WakeHandle, &wakes, sizeof(wakes)) > 0)
        {
        }
    }
    if (m_WatchHandle >= 0)
    {
        alignas(inotify_event) char buffer[4096];
        for (;;)
        {
            const ssize_t length = read(m_WatchHandle, buffer, sizeof(buffer));
            if (length <= 0)
            {
                break;
            }
            // The system puts only whole events in the buffer, each followed by len bytes of
            // padded name. An event of 16 bytes with a name field of 16 moves the offset on by 32.
            for (ssize_t offset = 0; offset + static_cast<ssize_t>(sizeof(inotify_event)) <= length;)
            {
                const inotify_event* pEvent = reinterpret_cast<const inotify_event*>(buffer + offset);
                // An overflow event belongs to no watch and carries -1, so it is turned into
                // EVERY_FOLDER.
                AddOnce(changedFolders, (pEvent->mask & IN_Q_OVERFLOW) != 0 ? EVERY_FOLDER : pEvent->wd);
                offset += static_cast<ssize_t>(sizeof(inotify_event) + pEvent->len);
            }
        }
    }
    return true;
}

void FolderWatch::Wake()
{
    if (m_WakeHandle >= 0)
    {
        // The count stays until it is read, so a Wake before the Wait is not lost. A write can be
        // refused when the count is full, but then the handle is readable anyway.
        const uint64_t one = 1;
        const ssize_t written = write(m_WakeHandle, &one, sizeof(one));
        static_cast<void>(written);
    }
}

} // namespace Yarv::Platform

#pragma once

#include "Engine/Debug/WatchedFiles.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace Yarv::Testing
{

// Waits, a bounded while, for the watcher thread to have recorded the given number of changes.
inline bool WaitForChangedFiles(WatchedFiles& watchedFiles, int count)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (watchedFiles.GetChangedFileCount() < count)
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The watched file at the path, just written anew, dated 10 s on (past any file system's time
// resolution), its change awaited and the watched files drained as the game's update drains them:
// what the reloads wrote to the error stream.
inline std::string DrainWatchedFilesAfterEdit(WatchedFiles& watchedFiles, const std::string& path)
{
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(10));
    WaitForChangedFiles(watchedFiles, 1);

    class IgnoreNotice : public CheckWatchedFilesCallback
    {
    public:
        void Notify(const wchar_t*) override {}
    } ignoreNotice;
    testing::internal::CaptureStderr();
    watchedFiles.CheckWatchedFiles(ignoreNotice);
    return testing::internal::GetCapturedStderr();
}

} // namespace Yarv::Testing

/*
 * Exercises the file watcher with real files in a temporary folder. A test registers files between
 * BeginAddingWatchedFiles and EndAddingWatchedFiles, changes them on disk, waits until the watcher
 * thread has counted the change, and then drains, which runs the callbacks on the test's own
 * thread. The wait has to come before the drain, because a drain handles just what has been
 * recorded by then. Both kinds of callback write to one shared log, so its order shows how notices
 * and reloads interleave. The last test drains through the core's update instead.
 */
#include "Engine/Debug/WatchedFiles.h"
#include "Engine/Core/Settings.h"
#include "Tests/Engine/Archive/ArchiveTestSupport.h"
#include "Tests/Engine/Core/CoreTestFixture.h"
#include "Tests/Engine/Debug/WatchedFilesSupport.h"
#include "Tests/Engine/File/DataTreeFixture.h"
#include "Tests/Support/ReportRecorder.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace Yarv
{

namespace
{

// What the callbacks saw, in order: "notify <file>" and "changed <file>", by file name.
struct WatchLog
{
    // Entries stay until a test clears them, so a test with several drains clears the log in
    // between to compare each drain alone.
    std::vector<std::string> calls;
};

// Reduces a path to its last part, so that expected entries do not depend on where the temporary
// folder lies: "later/c.txt" under it is logged as "c.txt".
std::string GetFileName(const wchar_t* path)
{
    return std::filesystem::path(Testing::ToNarrow(path)).filename().string();
}

// The tests pass this object as a temporary. It therefore refers to the log by pointer: a copy of
// it writes to the same log as the original.
class RecordingFileCallback : public WatchedFileChangedCallback
{
public:
    // The log may be left out when building the object, but OnFileChanged uses the pointer
    // unchecked, so an object that is to be called needs one.
    explicit RecordingFileCallback(WatchLog* pLog = nullptr, std::function<void()> action = nullptr)
        : m_pLog(pLog), m_Action(std::move(action))
    {
    }

    void OnFileChanged(const wchar_t* fileName) override
    {
        m_pLog->calls.push_back("changed " + GetFileName(fileName));
        // The entry is written before the action runs, so it is there even if the action removes
        // this registration or stops the watcher. Calling an empty std::function would throw,
        // hence the check.
        if (m_Action)
        {
            m_Action();
        }
    }

private:
    // Not owned: the log has to live as long as the callback can still be called.
    WatchLog* m_pLog;
    std::function<void()> m_Action;
};

// Logs the notice that the drain gives ahead of each reload. It lives only for one drain, so a
// reference to the log is enough.
class RecordingCheckCallback : public CheckWatchedFilesCallback
{
public:
    explicit RecordingCheckCallback(WatchLog& log) : m_Log(log) {}
    void Notify(const wchar_t* fileName) override { m_Log.calls.push_back("notify " + GetFileName(fileName)); }

private:
    WatchLog& m_Log;
};

// The fixture and its tests share the helpers' internal linkage.
class WatchedFilesTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Stops the watcher while the log and the folder still exist. Members are destroyed in
        // reverse order, so m_Log would otherwise go before m_WatchedFiles, whose callbacks point
        // to it.
        m_WatchedFiles.ShutDown();
        // The setting is shared by all tests in the process and one of them turns it off.
        // Restoring it here also covers a test body that a failed ASSERT left early.
        Settings::SetBool(SettingIndex::IsWatchedFilesOn, true);
    }

    std::string GetPath(const std::string& name) const { return m_Folder.GetPath() + "/" + name; }

    // The file's content is its own name; the tests look at changes, not at what is in the file.
    void WriteFile(const std::string& name) const { Testing::WriteFileBytes(GetPath(name), Testing::ToBytes(name)); }

    // Puts the file in place whole, as an editor that saves through a temporary does: a watcher
    // that looks while a plain write is under way sees the file twice, empty and then written.
    void WriteFileWhole(const std::string& name) const
    {
        // The temporary name is in the same folder, so the rename stays within one file system and
        // the finished file appears in one step. The ".new" name itself is never registered.
        Testing::WriteFileBytes(GetPath(name + ".new"), Testing::ToBytes(name));
        std::filesystem::rename(GetPath(name + ".new"), GetPath(name));
    }

    // Moves the file's modification time by whole seconds: edits within one tick of the file
    // system's clock would otherwise look the same.
    void Touch(const std::string& name)
    {
        // One clock serves all files of a test and only moves forward: touching a, b and a again
        // sets them 10, 20 and 30 s past the start, so the second touch of a differs from its
        // first.
        m_Time += std::chrono::seconds(10);
        std::filesystem::last_write_time(GetPath(name), m_Time);
    }

    // Has to be called inside a Begin/End bracket; RegistrationOutsideABracketIsReported breaks
    // that rule on purpose.
    void Register(const std::string& name)
    {
        m_WatchedFiles.AddWatchedFile(Testing::ToWide(GetPath(name)).c_str(), RecordingFileCallback(&m_Log));
    }

    void Drain()
    {
        RecordingCheckCallback check(m_Log);
        m_WatchedFiles.CheckWatchedFiles(check);
    }

    // Declared first and so destroyed last, after the watcher that looks into it.
    Testing::TemporaryFolder m_Folder;
    WatchedFiles m_WatchedFiles;
    WatchLog m_Log;
    std::filesystem::file_time_type m_Time = std::filesystem::file_time_type::clock::now();
};

// Checks that changes queue up one by one: a file changed twice is reloaded twice, at its place in
// the sequence.
TEST_F(WatchedFilesTest, ChangesFoundBeforeADrainAreReloadedInTheOrderFound)
{
    WriteFile("a.txt");
    WriteFile("b.txt");
    m_WatchedFiles.StartUp();
    ASSERT_TRUE(m_WatchedFiles.IsEnabled());
    m_WatchedFiles.BeginAddingWatchedFiles();
    Register("a.txt");
    Register("b.txt");
    m_WatchedFiles.EndAddingWatchedFiles();
    EXPECT_EQ(m_WatchedFiles.GetWatchedFileCount(), 2);

    // Each touch is awaited before the next one. Without that the watcher could meet several
    // changes in one look, and neither their order nor their number would be certain.
    Touch("a.txt");
    ASSERT_TRUE(Testing::WaitForChangedFiles(m_WatchedFiles, 1));
    Touch("b.txt");
    ASSERT_TRUE(Testing::WaitForChangedFiles(m_WatchedFiles, 2));
    Touch("a.txt");
    ASSERT_TRUE(Testing::WaitForChangedFiles(m_WatchedFiles, 3));
    // A file changed twice stands among the hot files once.
    EXPECT_EQ(m_WatchedFiles.GetHotFileCount(), 2);

    Drain();
    // Three changes give three notice and reload pairs, although only two files are hot.
    EXPECT_EQ(m_Log.calls, (std::vector<std::string>{"notify a.txt", "changed a.txt", "notify b.txt", "changed b.txt",
                                                     "notify a.txt", "changed a.txt"}));
    EXPECT_EQ(m_WatchedFiles.GetChangedFileCount(), 0);

    // A file that disappears changes once, and once more when it comes back.
    m_Log.calls.clear();
    std::filesystem::remove(GetPath("b.txt"));
    // The absence has to be recorded before the file returns. If the file came back too soon, the
    // watcher could miss the gap and count one change instead of two.
    ASSERT_TRUE(Testing::WaitForChangedFiles(m_WatchedFiles, 1));
    WriteFileWhole("b.txt");
    ASSERT_TRUE(Testing::WaitForChangedFiles(m_WatchedFiles, 2));
    Drain();
    EXPECT_EQ(m_Log.calls,
              (std::vector<std::string>{"notify b.txt", "changed b.txt", "notify b.txt", "changed b.txt"}));
}

// Checks that the drain survives callbacks that alter the list it is working from: adding to it,
// emptying it, and restarting the watcher.
TEST_F(WatchedFilesTest, CallbacksMayRegisterRemoveAndShutDownFromInsideTheDrain)
{
    WriteFile("a.txt");
    WriteFile("b.txt");
    WriteFile("c.txt");
    m_WatchedFiles.StartUp();

    // A reload that brings another data file with it registers that file in its own bracket.
    m_WatchedFiles.BeginAddingWatchedFiles();
    // Captured by value below, so the callback carries the path of the file it will register.
    const std::wstring other = Testing::ToWide(GetPath("c.txt"));
    m_WatchedFiles.AddWatchedFile(Testing::ToWide(GetPath("a.txt")).c_str(),
                                  RecordingFileCallback(&m_Log,
                                                        [this, other]
                                                        {
                                                            m_WatchedFiles.BeginAddingWatchedFiles();
                                                            m_WatchedFiles.AddWatchedFile(
                                                                other.c_str(), RecordingFileCallback(&m_Log));
                                                            m_WatchedFiles.EndAddingWatchedFiles();
                                                        }));
    m_WatchedFiles.AddWatchedFile(Testing::ToWide(GetPath("b.txt")).c_str(),
                                  RecordingFileCallback(&m_Log, [this] { m_WatchedFiles.RemoveAllWatchedFiles(); }));
    m_WatchedFiles.EndAddingWatchedFiles();

    Touch("a.txt");
    ASSERT_TRUE(Testing::WaitForChangedFiles(m_WatchedFiles, 1));
    Drain();
    // The reload of a.txt registered c.txt, but being registered is not a change, so c.txt has no
    // entry. It does raise the number of watched files from 2 to 3.
    EXPECT_EQ(m_Log.calls, (std::vector<std::string>{"notify a.txt", "changed a.txt"}));
    EXPECT_EQ(m_WatchedFiles.GetWatchedFileCount(), 3);

    // The callback that removes every file, its own among them, runs to its end.
    m_Log.calls.clear();
    Touch("b.txt");
    ASSERT_TRUE(Testing::WaitForChangedFiles(m_WatchedFiles, 1));
    Touch("c.txt");
    ASSERT_TRUE(Testing::WaitForChangedFiles(m_WatchedFiles, 2));
    // Two changes are waiting, b.txt first. Its callback removes all files, which also drops the
    // waiting change of c.txt, so c.txt gets neither a notice nor a reload.
    Drain();
    EXPECT_EQ(m_Log.calls, (std::vector<std::string>{"notify b.txt", "changed b.txt"}));
    EXPECT_EQ(m_WatchedFiles.GetWatchedFileCount(), 0);

    // A callback may even stop the watcher, and start it again.
    m_Log.calls.clear();
    m_WatchedFiles.BeginAddingWatchedFiles();
    m_WatchedFiles.AddWatchedFile(Testing::ToWide(GetPath("a.txt")).c_str(),
                                  RecordingFileCallback(&m_Log,
                                                        [this]
                                                        {
                                                            // The stop happens while the drain is still inside
                                                            // this callback. The restart leaves the watcher
                                                            // enabled but empty: registrations do not outlive
                                                            // ShutDown, which is why the count below is 0.
                                                            m_WatchedFiles.ShutDown();
                                                            m_WatchedFiles.StartUp();
                                                        }));
    m_WatchedFiles.EndAddingWatchedFiles();
    Touch("a.txt");
    ASSERT_TRUE(Testing::WaitForChangedFiles(m_WatchedFiles, 1));
    Drain();
    EXPECT_EQ(m_Log.calls, (std::vector<std::string>{"notify a.txt", "changed a.txt"}));
    EXPECT_TRUE(m_WatchedFiles.IsEnabled());
    EXPECT_EQ(m_WatchedFiles.GetWatchedFileCount(), 0);
}

// Waits, a bounded while, until the condition holds.
bool WaitForWatcherUntil(const std::function<bool()>& condition)
{
    // A steady clock is not moved by changes to the system time. The condition is tested before
    // the deadline, so one that already holds returns true without sleeping, and one that never
    // holds gives false instead of hanging the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// With every folder watched the thread sleeps until told of a change: an idle game costs no
// wake-ups (it used to look ten times a second).
TEST_F(WatchedFilesTest, AWatchedFolderLetsTheThreadSleepUntilAChange)
{
    WriteFile("a.txt");
    m_WatchedFiles.StartUp();
    m_WatchedFiles.BeginAddingWatchedFiles();
    Register("a.txt");
    m_WatchedFiles.EndAddingWatchedFiles();
    // The folder exists when the file is registered, so the file does not need the timer.
    EXPECT_EQ(m_WatchedFiles.GetPolledFileCount(), 0);
    // The first pass, and the one the registration wakes.
    ASSERT_TRUE(WaitForWatcherUntil([this] { return m_WatchedFiles.GetPassCount() >= 2; }));
    const int passCount = m_WatchedFiles.GetPassCount();
    // Ten looks a second would add about two passes in 200 ms, so an unchanged count shows that no
    // timer is running.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(m_WatchedFiles.GetPassCount(), passCount);

    Touch("a.txt");
    ASSERT_TRUE(Testing::WaitForChangedFiles(m_WatchedFiles, 1));
    // Asks only that the edit woke the thread, not how many passes it took.
    EXPECT_GT(m_WatchedFiles.GetPassCount(), passCount);
    Drain();
    EXPECT_EQ(m_Log.calls, (std::vector<std::string>{"notify a.txt", "changed a.txt"}));
}

// A file whose folder does not exist yet is looked at on the timer, and its folder is watched once
// it exists; a folder deleted and made again is watched again.
TEST_F(WatchedFilesTest, AFolderMadeLaterOrMadeAgainIsStillWatched)
{
    // Only the path is built here; the folder is not created until the file has been registered
    // and found to be polled.
    const std::string folder = GetPath("later");
    m_WatchedFiles.StartUp();
    m_WatchedFiles.BeginAddingWatchedFiles();
    Register("later/c.txt");
    m_WatchedFiles.EndAddingWatchedFiles();
    EXPECT_EQ(m_WatchedFiles.GetPolledFileCount(), 1);

    std::filesystem::create_directory(folder);
    WriteFileWhole("later/c.txt");
    ASSERT_TRUE(Testing::WaitForChangedFiles(m_WatchedFiles, 1));
    // The move from the timer to the folder watch is made by the watcher thread and may come after
    // the change was counted, so it is awaited as well.
    ASSERT_TRUE(WaitForWatcherUntil([this] { return m_WatchedFiles.GetPolledFileCount() == 0; }));

    std::filesystem::remove_all(folder);
    // Deleting the folder takes the file with it, which counts as the second change. Nothing is
    // drained before the end, so the awaited counts run on from 1 to 4.
    ASSERT_TRUE(Testing::WaitForChangedFiles(m_WatchedFiles, 2));
    std::filesystem::create_directory(folder);
    WriteFileWhole("later/c.txt");
    ASSERT_TRUE(Testing::WaitForChangedFiles(m_WatchedFiles, 3));
    ASSERT_TRUE(WaitForWatcherUntil([this] { return m_WatchedFiles.GetPolledFileCount() == 0; }));
    // The polled count is back at 0, so this edit has to be noticed through the watch on the
    // folder that was made again.
    Touch("later/c.txt");
    ASSERT_TRUE(Testing::WaitForChangedFiles(m_WatchedFiles, 4));
    Drain();
    EXPECT_EQ(m_Log.calls,
              (std::vector<std::string>{"notify c.txt", "changed c.txt", "notify c.txt", "changed c.txt",
                                        "notify c.txt", "changed c.txt", "notify c.txt", "changed c.txt"}));
}

TEST_F(WatchedFilesTest, ShutDownStopsTheThreadPromptly)
{
    m_WatchedFiles.StartUp();
    m_WatchedFiles.BeginAddingWatchedFiles();
    for (int i = 0; i < 50; ++i)
    {
        const std::string name = "file" + std::to_string(i) + ".txt";
        WriteFile(name);
        Register(name);
    }
    m_WatchedFiles.EndAddingWatchedFiles();
    Touch("file7.txt");
    // Shows that the thread is at work before it is stopped. The change is never drained, so
    // ShutDown also meets a waiting change.
    ASSERT_TRUE(Testing::WaitForChangedFiles(m_WatchedFiles, 1));

    // Taken after the wait above, so the two seconds limit the stop alone.
    const auto start = std::chrono::steady_clock::now();
    m_WatchedFiles.ShutDown();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_FALSE(m_WatchedFiles.IsEnabled());
    EXPECT_EQ(m_WatchedFiles.GetWatchedFileCount(), 0);
    // Shutting down again does nothing.
    m_WatchedFiles.ShutDown();
}

TEST_F(WatchedFilesTest, SettingOffStartsNothing)
{
    // Has to be set before StartUp, which then leaves the watcher disabled.
    Settings::SetBool(SettingIndex::IsWatchedFilesOn, false);
    WriteFile("a.txt");
    m_WatchedFiles.StartUp();
    EXPECT_FALSE(m_WatchedFiles.IsEnabled());
    m_WatchedFiles.RemoveAllWatchedFiles();
    m_WatchedFiles.BeginAddingWatchedFiles();
    Register("a.txt");
    m_WatchedFiles.EndAddingWatchedFiles();
    EXPECT_EQ(m_WatchedFiles.GetWatchedFileCount(), 0);
    // There is no thread to record the edit, so the drain follows without a wait. The empty log
    // rules out notices as well as reloads.
    Touch("a.txt");
    Drain();
    EXPECT_TRUE(m_Log.calls.empty());
    // A disabled watcher refuses the dump and does not create the file either.
    EXPECT_FALSE(m_WatchedFiles.DumpWatchedFiles(Testing::ToWide(GetPath("dump.txt")).c_str()));
    EXPECT_FALSE(std::filesystem::exists(GetPath("dump.txt")));
}

TEST_F(WatchedFilesTest, RegistrationOutsideABracketIsReported)
{
    WriteFile("a.txt");
    m_WatchedFiles.StartUp();
    Testing::ExpectedReports reports;
    Register("a.txt");
    m_WatchedFiles.EndAddingWatchedFiles();
    m_WatchedFiles.BeginAddingWatchedFiles();
    m_WatchedFiles.BeginAddingWatchedFiles();
    m_WatchedFiles.AddWatchedFile(L"", RecordingFileCallback(&m_Log));
    m_WatchedFiles.EndAddingWatchedFiles();
    // The reports come in call order: adding outside a bracket, ending one that was not begun,
    // beginning one twice, and adding an empty name. The single End after the double Begin reports
    // nothing.
    EXPECT_EQ(reports.GetExpressions(),
              (std::vector<std::wstring>{L"isAddingWatchedFiles", L"isAddingWatchedFiles", L"!isAddingWatchedFiles",
                                         L"String::GetLength(fileName) > 0"}));
    // The file registered outside the bracket is still watched; the empty name is not.
    EXPECT_EQ(m_WatchedFiles.GetWatchedFileCount(), 1);
}

TEST_F(WatchedFilesTest, DumpListsTheWatchedFiles)
{
    m_WatchedFiles.StartUp();
    m_WatchedFiles.BeginAddingWatchedFiles();
    for (const char* name : {"one.txt", "two.txt", "three.txt"})
    {
        WriteFile(name);
        Register(name);
    }
    m_WatchedFiles.EndAddingWatchedFiles();

    const std::string dump = GetPath("Dump-WatchedFiles.txt");
    EXPECT_TRUE(m_WatchedFiles.DumpWatchedFiles(Testing::ToWide(dump).c_str()));
    // The mark and the "3" are separate literals because a hex escape takes in every hex digit
    // that follows: joined, "\xBF3" would be read as one escape. The files are listed in the order
    // they were registered.
    EXPECT_EQ(Testing::ToText(Testing::ReadFileBytes(dump)), "\xEF\xBB\xBF"
                                                             "3 Files...\r\n\r\n\r\n" +
                                                                 GetPath("one.txt") + "\r\n" + GetPath("two.txt") +
                                                                 "\r\n" + GetPath("three.txt") + "\r\n");

    // The folder "missing" does not exist, so the dump cannot be written: it returns false and
    // raises one report.
    Testing::ExpectedReports reports;
    EXPECT_FALSE(m_WatchedFiles.DumpWatchedFiles(Testing::ToWide(GetPath("missing/dump.txt")).c_str()));
    EXPECT_EQ(reports.GetCount(), 1);
}

// The core drains the watched files at the end of every update step.
class WatchedFilesCoreTest : public Testing::CoreTest
{
};

// Runs the whole path through the core: registration, an edit, one update step, and the core's own
// shut-down.
TEST_F(WatchedFilesCoreTest, UpdateStepRunsTheReloads)
{
    StartCore();
    Testing::TemporaryFolder folder;
    const std::string path = folder.GetPath() + "/data.txt";
    Testing::WriteFileBytes(path, Testing::ToBytes("data"));

    WatchLog log;
    WatchedFiles& watchedFiles = g_Core.GetWatchedFiles();
    watchedFiles.StartUp();
    watchedFiles.BeginAddingWatchedFiles();
    watchedFiles.AddWatchedFile(Testing::ToWide(path).c_str(), RecordingFileCallback(&log));
    watchedFiles.EndAddingWatchedFiles();

    // Moves the time on from the file's own stamp, as this test lacks the other fixture's running
    // clock.
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(10));
    ASSERT_TRUE(Testing::WaitForChangedFiles(watchedFiles, 1));
    g_Core.Update(Core::UPDATE_STEP);
    // No "notify" entry here: the core drains with its own callback, and only
    // RecordingCheckCallback logs notices.
    EXPECT_EQ(log.calls, std::vector<std::string>{"changed data.txt"});

    // The core's shut-down stops the watcher with everything else.
    g_Core.Shutdown();
    EXPECT_FALSE(watchedFiles.IsEnabled());
}

} // namespace

} // namespace Yarv

/*
 * Checks the platform layer's services on a POSIX system: the single-instance lock, the crash
 * dump, text conversion and floating-point control. The lock and crash tests point environment
 * variables at temporary folders, and the crash happens in a forked child so that the test process
 * survives to read the dump.
 */
#include "Engine/Platform/Os.h"
#include "Tests/Support/ReportRecorder.h"

#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace Yarv
{

TEST(OsTest, SecondHolderOfTheSingleInstanceLockIsTold)
{
    Testing::TemporaryFolder runtime;
    setenv("XDG_RUNTIME_DIR", runtime.GetPath().c_str(), 1);
    // The result tells whether the lock was already held, so the first caller gets false and the
    // second true.
    EXPECT_FALSE(Platform::AcquireSingleInstanceLock(L"Only One Application Instance Mutex Allowed *Calvorin Ostrel*"));
    EXPECT_TRUE(Platform::AcquireSingleInstanceLock(L"Only One Application Instance Mutex Allowed *Calvorin Ostrel*"));
    unsetenv("XDG_RUNTIME_DIR");
}

TEST(OsTest, CrashWritesADumpFileAndEndsTheProcessWithItsSignal)
{
    Testing::TemporaryFolder temporary;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // Set after the fork, so the parent's own environment stays as it was.
        setenv("TMPDIR", temporary.GetPath().c_str(), 1);
        Platform::InstallCrashHandler(L"Calvorin Dump", L"Ostrel v1.01");
        // Nothing is printed to a test's standard error by the child.
        freopen("/dev/null", "w", stderr);
        raise(SIGSEGV);
        // Reached only if the signal did not end the child; the parent then sees a normal exit and
        // fails.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);

    const std::string folder = temporary.GetPath() + "/Calvorin Dump";
    DIR* pDirectory = opendir(folder.c_str());
    ASSERT_NE(pDirectory, nullptr);
    std::string dumpName;
    while (dirent* pEntry = readdir(pDirectory))
    {
        // Skips the "." and ".." entries, which readdir lists as well.
        if (pEntry->d_name[0] != '.')
        {
            dumpName = pEntry->d_name;
        }
    }
    closedir(pDirectory);
    EXPECT_EQ(dumpName.rfind("Calvorin-Ostrel v1.01-", 0), 0u) << dumpName;
    EXPECT_EQ(dumpName.substr(dumpName.size() - 4), ".dmp");
    EXPECT_NE(dumpName.find("-" + std::to_string(child) + "-"), std::string::npos) << dumpName;

    std::ifstream dump(folder + "/" + dumpName);
    std::stringstream contents;
    contents << dump.rdbuf();
    EXPECT_NE(contents.str().find("signal: SIGSEGV (11)"), std::string::npos);
    EXPECT_NE(contents.str().find("backtrace:"), std::string::npos);
}

TEST(OsTest, Utf8AndWideTextConvertBothWaysAndStayBounded)
{
    struct Case
    {
        const char* utf8;
        std::wstring wide;
    };
    // The characters take one to four bytes in UTF-8. The last one lies beyond 16 bits and fits a
    // single wchar_t only where that type has 32 bits.
    const Case cases[] = {
        {"", L""},
        {"Calvorin", L"Calvorin"},
        {"\xC3\xA9t\xC3\xA9", L"\x00E9t\x00E9"},
        {"\xE2\x82\xAC", L"\x20AC"},
        {"\xF0\x9F\x9A\x80", L"\x1F680"},
    };
    for (const Case& textCase : cases)
    {
        wchar_t wide[64];
        EXPECT_TRUE(Platform::Utf8ToWide(wide, 64, textCase.utf8));
        EXPECT_EQ(std::wstring(wide), textCase.wide);
        char utf8[64];
        EXPECT_TRUE(Platform::WideToUtf8(utf8, 64, textCase.wide.c_str()));
        EXPECT_STREQ(utf8, textCase.utf8);
    }

    // Too long: cut, terminated, and reported as not done; a character is never split.
    char small[4];
    // The text needs 1 + 3 bytes and a terminator, 5 in all. After "a" only two bytes are left
    // beside the terminator, so the three-byte character is dropped whole.
    EXPECT_FALSE(Platform::WideToUtf8(small, 4, L"a\x20AC"));
    EXPECT_STREQ(small, "a");
    wchar_t smallWide[3];
    EXPECT_FALSE(Platform::Utf8ToWide(smallWide, 3, "abc"));
    EXPECT_EQ(std::wstring(smallWide), L"ab");

    // Invalid input becomes the replacement character.
    wchar_t replaced[8];
    EXPECT_FALSE(Platform::Utf8ToWide(replaced, 8, "a\xFFz"));
    EXPECT_EQ(std::wstring(replaced), L"a\xFFFDz");
    // The input ends after two bytes of a three-byte character, which counts as invalid too.
    EXPECT_FALSE(Platform::Utf8ToWide(replaced, 8, "a\xE2\x82"));
}

TEST(OsTest, DeterministicFloatingPointControlRoundsToNearestWithoutFlushing)
{
    Platform::SetDeterministicFloatingPointControl();
    const uint32_t control = Platform::GetFloatingPointControl();
    // In the x86 MXCSR layout these two bits select the rounding mode, and 0 means to nearest. The
    // next mask covers flush-to-zero and denormals-are-zero.
    EXPECT_EQ(control & 0x6000u, 0u);
    EXPECT_EQ(control & 0x8040u, 0u);
    // 1e-40 lies below the smallest normal float, about 1.18e-38, so flushing would turn it into
    // 0. The volatile makes the multiplication happen at run time, under the control word just
    // set.
    volatile float tiny = 1e-40f;
    EXPECT_NE(tiny * 1.0f, 0.0f);
}

} // namespace Yarv

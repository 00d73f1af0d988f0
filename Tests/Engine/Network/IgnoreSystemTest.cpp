/*
 * Exercises a list of ignored names through one file in the settings folder, which the test
 * deletes before and after. One object changes the list, a second one loads the file to show that
 * the changes reached the disk without a separate save call, and the archive is then read directly
 * to check the stored count.
 */
#include "Engine/Network/IgnoreSystem.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/File/Directories.h"
#include "Engine/Platform/Os.h"
#include "Tests/Support/ReportRecorder.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace Yarv
{

namespace IgnoreSystemTestSupport
{

std::wstring GetIgnoreFilePath()
{
    return std::wstring(Directories::GetDirectoryPath(Directories::SETTING).GetText()) + L"/ignore.txt";
}

void RemoveIgnoreFile()
{
    char path[1024];
    Platform::WideToUtf8(path, sizeof(path), GetIgnoreFilePath().c_str());
    std::remove(path);
}

} // namespace IgnoreSystemTestSupport

TEST(IgnoreSystemTest, NamesToggleWithoutRegardToCaseAndSurviveAReload)
{
    // A file left by an earlier run would make the first count differ from 0.
    IgnoreSystemTestSupport::RemoveIgnoreFile();
    IgnoreSystem ignores;
    ignores.Load();
    EXPECT_EQ(ignores.GetCount(), 0);
    EXPECT_FALSE(Platform::DoesFileExist(IgnoreSystemTestSupport::GetIgnoreFilePath().c_str()));

    // Toggle returns the new state: true when it added the name, false when it took it away.
    EXPECT_TRUE(ignores.Toggle(L"Pest"));
    EXPECT_TRUE(ignores.IsIgnored(L"PEST"));
    EXPECT_FALSE(ignores.Toggle(L"pEsT"));
    EXPECT_FALSE(ignores.IsIgnored(L"Pest"));

    ignores.Add(L"First");
    ignores.Add(L"Second One");
    ignores.Remove(L"first");

    IgnoreSystem reloaded;
    reloaded.Load();
    ASSERT_EQ(reloaded.GetCount(), 1);
    EXPECT_STREQ(reloaded.GetName(0), L"Second One");

    FileArchive* pArchive =
        g_Core.GetFileArchiveSystem().OpenForRead(IgnoreSystemTestSupport::GetIgnoreFilePath().c_str(), false);
    ASSERT_NE(pArchive, nullptr);
    // Starts at -1 so that a read which finds nothing cannot pass for the expected 1.
    int count = -1;
    pArchive->ReadInt(L"nameCount", count);
    EXPECT_EQ(count, 1);
    g_Core.GetFileArchiveSystem().CloseArchive(pArchive);

    // Adding a listed name or removing an unlisted one is a caller's fault.
    Testing::ExpectedReports reports;
    reloaded.Add(L"second one");
    reloaded.Remove(L"Nobody");
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"!IsIgnored(name)", L"index != -1"}));
    IgnoreSystemTestSupport::RemoveIgnoreFile();
}

} // namespace Yarv

/*
 * Runs the file layer against a real file system: opening and refusing, path building, tree walks,
 * replacing writes, text translation and the per-user folders. Most tests work in a temporary
 * folder of their own and use plain standard streams to prepare files and to read back results, so
 * an error shared by the layer's own reading and writing cannot hide. Expected failures are
 * compared by the exact text of their reports. The simulated disk space, the per-user folder
 * override and an environment variable belong to the whole process, so the tests that change them
 * put them back for those that follow.
 */
#include "Engine/File/FileSystem.h"
#include "Engine/File/Directories.h"
#include "Engine/File/File.h"
#include "Engine/Platform/Os.h"
#include "Tests/Support/ReportRecorder.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Yarv
{

namespace
{

// The buffer has a fixed size, so the text must stay below 2048 characters; the 300-character data
// home used further down fits with ease.
std::wstring Widen(const std::string& text)
{
    wchar_t wide[2048];
    Platform::Utf8ToWide(wide, 2048, text.c_str());
    return wide;
}

// Binary mode keeps byte order marks and line ends as they lie on disk. A file that cannot be
// opened gives an empty string, not an error.
std::string ReadBytes(const std::string& path)
{
    std::ifstream stream(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// The stream is a temporary, closed at the end of the statement, so the bytes are in the file
// before the next line runs. The folder must exist already.
void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace

TEST(FileSystemTest, MissingFileIsReportedOnceWhenOpenedAndNeverWhenTested)
{
    Testing::TemporaryFolder folder;
    const std::wstring missing = Widen(folder.GetPath() + "/missing.txt");
    EXPECT_FALSE(FileSystem::DoesFileExist(missing.c_str()));
    // A folder exists but is not a file, so the answer is no.
    EXPECT_FALSE(FileSystem::DoesFileExist(folder.GetWidePath().c_str()));
    // Zero is the answer for a missing file, so a size of 0 does not tell it from an empty one.
    EXPECT_EQ(FileSystem::GetFileSize(missing.c_str()), 0u);
    EXPECT_EQ(FileSystem::GetLastWriteTime(missing.c_str()), 0u);

    Testing::ExpectedReports reports;
    EXPECT_EQ(FileSystem::OpenFile(missing.c_str(), FileAccess::Read, FileTranslation::Text), nullptr);
    // A folder is refused in the same words as a missing file.
    EXPECT_EQ(FileSystem::OpenFile(folder.GetWidePath().c_str(), FileAccess::Read, FileTranslation::Binary), nullptr);
    EXPECT_EQ(reports.GetExpressions(),
              (std::vector<std::wstring>{L"Failed to Open File: '" + missing + L"'\r\n",
                                         L"Failed to Open File: '" + folder.GetWidePath() + L"'\r\n"}));
    // A refused open must not be counted, as there is no File to close afterwards.
    EXPECT_EQ(FileSystem::GetOpenFileCount(), 0);
}

TEST(FileSystemTest, PathsAreBuiltAndSplit)
{
    struct Case
    {
        const wchar_t* folder;
        const wchar_t* name;
        const wchar_t* extension;
        const wchar_t* expected;
    };
    // A slash is added only when the folder is not empty and does not end in one. An extension
    // without a dot gets one, and a null or empty extension adds nothing. Backslashes already in
    // the folder stay as they are.
    const Case joins[] = {
        {L"/data/a", L"b", L".txt", L"/data/a/b.txt"},
        {L"/data/a/", L"b", L".txt", L"/data/a/b.txt"},
        {L"Save\\Single", L"b", L"txt", L"Save\\Single/b.txt"},
        {L"", L"b.txt", nullptr, L"b.txt"},
        {L"a", L"b", L"", L"a/b"},
    };
    for (const Case& testCase : joins)
    {
        FixedString<260> path;
        FileSystem::MakeFullFileName(path.GetStringBuffer(), testCase.folder, testCase.name, testCase.extension);
        EXPECT_EQ(std::wstring(path), testCase.expected);
    }

    struct Split
    {
        const wchar_t* path;
        const wchar_t* withoutExtension;
        const wchar_t* nameWithExtension;
        const wchar_t* title;
        const wchar_t* extension;
    };
    // Only the last dot of the last path part starts the extension: "Brush.v2.brush" has the title
    // "Brush.v2", while "dir.d/name" has no extension because its dot belongs to the folder.
    // Either kind of slash ends a folder.
    const Split splits[] = {
        {L"/data/a/b.txt", L"/data/a/b", L"b.txt", L"b", L".txt"},
        {L"Window\\Brush.v2.brush", L"Window\\Brush.v2", L"Brush.v2.brush", L"Brush.v2", L".brush"},
        {L"dir.d/name", L"dir.d/name", L"name", L"name", L""},
        {L"plain", L"plain", L"plain", L"plain", L""},
    };
    for (const Split& testCase : splits)
    {
        // One buffer serves all four calls, so each must replace what the call before left. For
        // "plain" the empty extension has to clear the title.
        FixedString<260> out;
        FileSystem::RemoveExtension(out.GetStringBuffer(), testCase.path);
        EXPECT_EQ(std::wstring(out), testCase.withoutExtension);
        FileSystem::GetFileNameWithExtension(out.GetStringBuffer(), testCase.path);
        EXPECT_EQ(std::wstring(out), testCase.nameWithExtension);
        FileSystem::GetFileTitle(out.GetStringBuffer(), testCase.path);
        EXPECT_EQ(std::wstring(out), testCase.title);
        FileSystem::GetExtension(out.GetStringBuffer(), testCase.path);
        EXPECT_EQ(std::wstring(out), testCase.extension);
    }

    FixedString<260> name;
    Platform::LocalTime time{};
    time.month = 12;
    time.day = 13;
    time.hour = 9;
    time.minute = 5;
    // Month, day, hour and minute take two digits each, so 13 December, 09:05 becomes 12130905;
    // the year is not part of the name. The flag puts a hyphen before the digits, and a null
    // extension adds nothing.
    FileSystem::MakeTimeStampedName(name.GetStringBuffer(), L"PlayerEconomy", true, L".stats", time);
    EXPECT_EQ(std::wstring(name), L"PlayerEconomy-12130905.stats");
    FileSystem::MakeTimeStampedName(name.GetStringBuffer(), L"Record", false, nullptr, time);
    EXPECT_EQ(std::wstring(name), L"Record12130905");
}

TEST(FileSystemTest, FindFilesFiltersByExtensionIgnoringCaseInNameOrder)
{
    Testing::TemporaryFolder folder;
    const std::string root = folder.GetPath();
    std::filesystem::create_directories(root + "/sub/deeper");
    std::filesystem::create_directories(root + "/.hidden");
    // Written out of name order, so a sorted result comes from the walk and not from the order of
    // creation. Each file has five bytes, which the size check below relies on.
    for (const char* name :
         {"b.Txt", "a.txt", "c.txt.bak", ".secret.txt", "sub/deeper/d.TXT", "sub/e.dat", ".hidden/f.txt"})
    {
        WriteBytes(root + "/" + name, "12345");
    }

    DynamicVector<FileSystem::FileInfo, 1> found;
    // The filter looks at the last extension only, so "c.txt.bak" is left out. The last argument
    // decides whether names keep their extension; here they lose it.
    FileSystem::FindFiles(&found, folder.GetWidePath().c_str(), L".TXT", true, FileSystem::PATH_STYLE_NAME, false);
    std::vector<std::wstring> names;
    for (int i = 0; i < found.Size(); ++i)
    {
        names.push_back(found[i].m_Name.GetText());
    }
    // The filter takes hidden files too; folders (hidden ones as well) are walked depth first, in name
    // order.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"f", L".secret", L"a", L"b", L"d"}));

    DynamicVector<FileSystem::FileInfo, 1> all;
    // Without the filter, six of the seven files come back: ".secret.txt" is left out, yet the
    // folder ".hidden" is still entered.
    FileSystem::FindFiles(&all, folder.GetWidePath().c_str(), L"", false, FileSystem::PATH_STYLE_FULL, true);
    names.clear();
    for (int i = 0; i < all.Size(); ++i)
    {
        names.push_back(all[i].m_Name.GetText());
        EXPECT_GT(all[i].GetLastWriteTime(), 0u);
    }
    const std::wstring base = folder.GetWidePath();
    EXPECT_EQ(names,
              (std::vector<std::wstring>{base + L"/.hidden/f.txt", base + L"/a.txt", base + L"/b.Txt",
                                         base + L"/c.txt.bak", base + L"/sub/deeper/d.TXT", base + L"/sub/e.dat"}));
    // Six files of five bytes each, as many as the unfiltered walk lists; all seven would give 35.
    EXPECT_EQ(FileSystem::GetFolderContentSize(base.c_str()), 30u);

    DynamicVector<FilePath, 1> subFolders;
    // Only direct children are listed, by bare name and in name order, so "deeper" is not among
    // them.
    FileSystem::ListSubFolders(base.c_str(), subFolders);
    ASSERT_EQ(subFolders.Size(), 2);
    EXPECT_EQ(std::wstring(subFolders[0]), L".hidden");
    EXPECT_EQ(std::wstring(subFolders[1]), L"sub");

    FixedString<260> path;
    EXPECT_TRUE(FileSystem::FindFileInTree(path.GetStringBuffer(), base.c_str(), L"d.TXT"));
    EXPECT_EQ(std::wstring(path), base + L"/sub/deeper/d.TXT");
    // This search does not enter hidden folders, though FindFiles does: "f.txt" exists only below
    // ".hidden".
    EXPECT_FALSE(FileSystem::FindFileInTree(path.GetStringBuffer(), base.c_str(), L"f.txt"));
}

// Two links in each folder lead back up the tree: unchecked, a walk would enter 2^32 folders. Each
// walk enters every folder once, so every file is found once.
TEST(FileSystemTest, WalksEnterEveryFolderOnceWhateverLinksLeadBack)
{
    Testing::TemporaryFolder folder;
    const std::string root = folder.GetPath();
    std::filesystem::create_directories(root + "/data/sub");
    WriteBytes(root + "/data/a.txt", "123");
    WriteBytes(root + "/data/sub/b.txt", "4567");
    std::filesystem::create_directory_symlink(".", root + "/data/self");
    std::filesystem::create_directory_symlink("..", root + "/data/sub/up");
    std::filesystem::create_directory_symlink("../data", root + "/data/sub/again");
    const std::wstring base = Widen(root + "/data");

    DynamicVector<FileSystem::FileInfo, 1> found;
    FileSystem::FindFiles(&found, base.c_str(), L".txt", true, FileSystem::PATH_STYLE_NAME, true);
    std::vector<std::wstring> names;
    for (int i = 0; i < found.Size(); ++i)
    {
        names.push_back(found[i].m_Name.GetText());
    }
    EXPECT_EQ(names, (std::vector<std::wstring>{L"a.txt", L"b.txt"}));
    // 3 + 4 bytes: a walk that came back through a link would count a file again and give more.
    EXPECT_EQ(FileSystem::GetFolderContentSize(base.c_str()), 7u);

    FilePath path;
    // A missing name is the hardest case, since the search can end only after the whole tree has
    // been walked.
    EXPECT_FALSE(FileSystem::FindFileInTree(path.GetStringBuffer(), base.c_str(), L"missing.txt"));
    EXPECT_TRUE(FileSystem::FindFileInTree(path.GetStringBuffer(), base.c_str(), L"b.txt"));
    // The path runs through the real folder "sub" and not through the link "self".
    EXPECT_EQ(std::wstring(path), base + L"/sub/b.txt");
}

// A FIFO would hold an open until another program opens its other end; no such entry is opened,
// for any access, and the report names it.
TEST(FileSystemTest, EntriesThatAreNoRegularFileAreRefusedAtOnce)
{
    Testing::TemporaryFolder folder;
    const std::string fifo = folder.GetPath() + "/pipe";
    // Nothing below means anything without the FIFO, so a failure here ends the test.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::wstring path = Widen(fifo);
    for (const FileAccess access : {FileAccess::Read, FileAccess::Write, FileAccess::Replace})
    {
        SCOPED_TRACE(static_cast<int>(access));
        // A new recorder for each access, so each must give exactly one report.
        Testing::ExpectedReports reports;
        EXPECT_EQ(FileSystem::OpenFile(path.c_str(), access, FileTranslation::Binary), nullptr);
        EXPECT_EQ(reports.GetExpressions(),
                  (std::vector<std::wstring>{L"Failed to Open File: '" + path + L"' is not a regular file.\r\n"}));
    }
    struct stat info;
    ASSERT_EQ(stat(fifo.c_str(), &info), 0);
    // The entry must still be a FIFO: a replacing open that had put a new file in its place would
    // show here.
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(std::filesystem::directory_iterator(folder.GetPath())->path().filename(), "pipe");
    EXPECT_EQ(FileSystem::GetOpenFileCount(), 0);
}

// A replacing write that fails at any point (here the disk fills up) leaves the previous file byte
// for byte and no temporary file behind, and is reported with the system's reason.
TEST(FileSystemTest, ReplacingWriteIsWholeOrLeavesThePreviousFile)
{
    const std::string previous = "the previous file, which must survive";
    const std::string content(10000, 'n');
    // The content is 10000 bytes, so a limit of 5000 stops it halfway, 100 stops it within the
    // first piece, and 0 lets nothing through.
    const struct
    {
        const char* name;
        int64_t diskSpace; // negative: no limit
        bool hasPreviousFile;
        int expectedError;
    } CASES[] = {
        {"room enough", -1, true, 0},
        {"room enough, new file", -1, false, 0},
        {"full after half the bytes", 5000, true, ENOSPC},
        {"full from the start", 0, true, ENOSPC},
        {"full, new file", 100, false, ENOSPC},
    };
    for (const auto& testCase : CASES)
    {
        SCOPED_TRACE(testCase.name);
        Testing::TemporaryFolder folder;
        const std::string target = folder.GetPath() + "/saved.sav";
        const std::wstring path = Widen(target);
        if (testCase.hasPreviousFile)
        {
            WriteBytes(target, previous);
        }
        File* pFile = FileSystem::OpenFile(path.c_str(), FileAccess::Replace, FileTranslation::Binary);
        ASSERT_NE(pFile, nullptr);
        // Set after the open, so that the open succeeds and only the writing meets the full disk.
        File::SetDiskSpaceForTesting(testCase.diskSpace);
        // Written in pieces, as archives write: the failure falls in the middle of one.
        for (size_t i = 0; i < content.size(); i += 1000)
        {
            // The result is not looked at, because the file must remember the failure and give it
            // out when it is closed.
            pFile->Write(content.data() + i, 1, 1000);
        }
        Testing::ExpectedReports reports;
        // Closing decides the outcome: it returns 0 or the system's error number.
        EXPECT_EQ(FileSystem::CloseFile(pFile), testCase.expectedError);
        // The limit is static and would otherwise hold for files written later in the run.
        File::SetDiskSpaceForTesting(-1);

        std::vector<std::string> entries;
        // The iterator lists hidden entries too, so a temporary file left behind would show up.
        for (const auto& entry : std::filesystem::directory_iterator(folder.GetPath()))
        {
            entries.push_back(entry.path().filename().string());
        }
        if (testCase.expectedError == 0)
        {
            EXPECT_EQ(reports.GetCount(), 0);
            EXPECT_EQ(ReadBytes(target), content);
            EXPECT_EQ(entries, std::vector<std::string>{"saved.sav"});
            continue;
        }
        EXPECT_EQ(reports.GetExpressions(),
                  (std::vector<std::wstring>{L"Failed to Write File: '" + path +
                                             L"' (No space left on device). The previous file is kept.\r\n"}));
        if (testCase.hasPreviousFile)
        {
            // Reading the bytes back shows that the target was not touched before the new content
            // was whole.
            EXPECT_EQ(ReadBytes(target), previous);
            EXPECT_EQ(entries, std::vector<std::string>{"saved.sav"});
        }
        else
        {
            // With no previous file, a failed write must leave the folder empty instead of a
            // partial file.
            EXPECT_EQ(entries, std::vector<std::string>{});
        }
    }
    EXPECT_EQ(FileSystem::GetOpenFileCount(), 0);
}

// A write stopped by a crash or a kill leaves its hidden temporary file. The next write into that
// folder removes ours whose process has ended; those of a process that runs (this one, another
// instance), other hidden files and every other file stay.
TEST(FileSystemTest, StaleTemporariesOfStoppedWritesGoWhenTheFolderIsNextWritten)
{
    // A child that exits at once yields the number of a process that has ended. Waiting for it is
    // needed: until then it stays in the process table and its number is still taken.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0)
    {
        // Leaves without running exit handlers or flushing streams, which the child shares as
        // copies with the test program.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const std::string ended = std::to_string(child);
    // The parent process is still running, so it can play the other instance.
    const std::string running = std::to_string(getppid());
    const std::string self = std::to_string(getpid());

    Testing::TemporaryFolder folder;
    // The form that is removed: a leading dot, the target's name, a dot, the process number, a
    // hyphen, a number, and ".tmp" at the very end.
    const std::vector<std::string> stale = {".AutoSave-1.save." + ended + "-0.tmp",
                                            ".Settings.setting." + ended + "-17.tmp"};
    // Each of these misses one condition. The first two belong to running processes, AutoSave-4
    // has no leading dot, AutoSave-5 has no hyphen and number, AutoSave-6 goes on after ".tmp",
    // and the other two do not have the form at all.
    const std::vector<std::string> kept = {".AutoSave-2.save." + running + "-0.tmp",
                                           ".AutoSave-3.save." + self + "-4.tmp",
                                           ".hidden",
                                           "AutoSave-4.save." + ended + "-0.tmp",
                                           ".AutoSave-5.save." + ended + ".tmp",
                                           ".AutoSave-6.save." + ended + "-0.tmp.bak",
                                           "Kept.save"};
    for (const std::vector<std::string>* pNames : {&stale, &kept})
    {
        for (const std::string& name : *pNames)
        {
            WriteBytes(folder.GetPath() + "/" + name, "left behind");
        }
    }

    // The new file shares its name with none of the leftovers, so the cleaning has to cover the
    // folder and not just the target's own temporaries.
    File* pFile = FileSystem::OpenFile(Widen(folder.GetPath() + "/New.save").c_str(), FileAccess::Replace,
                                       FileTranslation::Binary);
    ASSERT_NE(pFile, nullptr);
    EXPECT_TRUE(pFile->Write("new", 1, 3));
    EXPECT_EQ(FileSystem::CloseFile(pFile), 0);

    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(folder.GetPath()))
    {
        entries.push_back(entry.path().filename().string());
    }
    // A directory iterator promises no order, so both lists are sorted before they are compared.
    std::sort(entries.begin(), entries.end());
    std::vector<std::string> expected = kept;
    expected.push_back("New.save");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entries, expected);
}

// The file a link names is replaced; the link stays, and so do the old file's permissions.
TEST(FileSystemTest, ReplacingWriteThroughALinkKeepsTheLink)
{
    Testing::TemporaryFolder folder;
    const std::string target = folder.GetPath() + "/real.setting";
    const std::string link = folder.GetPath() + "/linked.setting";
    WriteBytes(target, "old");
    // Differs from the common default of 0644, so kept permissions can be told from those of a
    // newly made file.
    chmod(target.c_str(), 0640);
    // The link holds a relative name, which has to be resolved from the link's own folder and not
    // from the working directory.
    std::filesystem::create_symlink("real.setting", link);

    File* pFile = FileSystem::OpenFile(Widen(link).c_str(), FileAccess::Replace, FileTranslation::Binary);
    ASSERT_NE(pFile, nullptr);
    EXPECT_TRUE(pFile->Write("new", 1, 3));
    EXPECT_EQ(FileSystem::CloseFile(pFile), 0);
    // A rename onto the link's own path would have left a regular file here.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadBytes(link), "new");
    struct stat info;
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    // The mask drops the file type, which stat stores in the same field.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

// A file written in place that meets a full disk is reported as failed, never as written.
TEST(FileSystemTest, FailedWriteInPlaceIsReported)
{
    Testing::TemporaryFolder folder;
    const std::wstring path = Widen(folder.GetPath() + "/in-place.txt");
    File* pFile = FileSystem::OpenFile(path.c_str(), FileAccess::Write, FileTranslation::Text);
    ASSERT_NE(pFile, nullptr);
    // Set once the file is open; the line below is longer than ten bytes, so it cannot fit.
    File::SetDiskSpaceForTesting(10);
    pFile->WriteText(L"more than ten bytes of text\n");
    File::SetDiskSpaceForTesting(-1);
    // The limit is already lifted here, so the error must have been kept by the file; closing
    // returns it once more.
    EXPECT_EQ(pFile->GetWriteError(), ENOSPC);
    Testing::ExpectedReports reports;
    EXPECT_EQ(FileSystem::CloseFile(pFile), ENOSPC);
    // Nothing is said of a previous file, because writing in place does not keep one.
    EXPECT_EQ(reports.GetExpressions(),
              (std::vector<std::wstring>{L"Failed to Write File: '" + path + L"' (No space left on device).\r\n"}));
}

TEST(FileSystemTest, TextFilesAreWrittenAsUtf8WithByteOrderMarkAndCrLf)
{
    Testing::TemporaryFolder folder;
    const std::string path = folder.GetPath() + "/text.txt";
    File* pFile = FileSystem::OpenFile(Widen(path).c_str(), FileAccess::Write, FileTranslation::Text);
    ASSERT_NE(pFile, nullptr);
    pFile->Printf(L"TXT\n");
    // Here %s takes a wide string, whereas the standard wide printf functions expect a narrow one
    // for it.
    pFile->Printf(L"%s %d\n", L"\u00e9t\u00e9", 42);
    FileSystem::CloseFile(pFile);
    // The byte order mark EF BB BF comes once, before the first line and not with each call. Every
    // "\n" becomes CR LF, and the accented letter becomes the two bytes C3 A9.
    EXPECT_EQ(ReadBytes(path), "\xEF\xBB\xBFTXT\r\n\xC3\xA9t\xC3\xA9 42\r\n");
}

TEST(FileSystemTest, LinesAreReadWhateverTheirEndsAndEncoding)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        std::vector<std::wstring> lines;
        // Counts the reads that ended without a newline, be it at the end of the file or because
        // the buffer was full.
        int missingNewlineReports;
    };
    // The byte order marks are literals of their own because a following "a" would be read as part
    // of the hex escape. The UTF-16 row gives its length, 2 + 5 * 2 = 12, since its zero bytes
    // would otherwise end the string. In the broken row each bad byte becomes one replacement
    // character, and the "(" after the first survives.
    const Case cases[] = {
        {"UTF-8 with byte order mark, CR LF",
         "\xEF\xBB\xBF"
         "a\r\nb\r\n",
         {L"a\n", L"b\n"},
         0},
        {"LF only, no byte order mark", "a\nb\n", {L"a\n", L"b\n"}, 0},
        {"lone CR is kept", "a\rb\n", {L"a\rb\n"}, 0},
        {"UTF-16 little-endian",
         std::string("\xFF\xFE"
                     "a\0\r\0\n\0\xE9\0\n\0",
                     12),
         {L"a\n", L"\u00e9\n"},
         0},
        {"last line without newline", "a\nlast", {L"a\n", L"last"}, 1},
        {"broken UTF-8 becomes replacement characters", "\xC3(\xFF\n", {L"\uFFFD(\uFFFD\n"}, 0},
        {"long line comes in pieces", std::string(10, 'x') + "\n", {L"xxxxxxx", L"xxx\n"}, 1},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        Testing::TemporaryFolder folder;
        const std::string path = folder.GetPath() + "/lines.txt";
        WriteBytes(path, testCase.bytes);
        Testing::ExpectedReports reports;
        File* pFile = FileSystem::OpenFile(Widen(path).c_str(), FileAccess::Read, FileTranslation::Text);
        ASSERT_NE(pFile, nullptr);
        std::vector<std::wstring> lines;
        // Room for seven characters and the terminator: ten "x" come as seven without a newline,
        // which is reported, and then three with it.
        wchar_t buffer[8];
        // GetString returns false while it delivers a line and true once there is none left, hence
        // the negation.
        while (!pFile->GetString(buffer))
        {
            lines.push_back(buffer);
        }
        EXPECT_TRUE(pFile->IsAtEnd());
        FileSystem::CloseFile(pFile);
        EXPECT_EQ(lines, testCase.lines);
        EXPECT_EQ(reports.GetCount(), testCase.missingNewlineReports);
    }
}

TEST(FileSystemTest, DeleteTestWriteAndReadOnly)
{
    Testing::TemporaryFolder folder;
    const std::wstring path = Widen(folder.GetPath() + "/file.txt");
    // The file does not exist yet, so testing for write access creates it, as the next line shows.
    EXPECT_TRUE(FileSystem::TestWrite(path.c_str()));
    EXPECT_TRUE(FileSystem::DoesFileExist(path.c_str()));

    FileSystem::SetReadOnly(path.c_str(), true);
    struct stat info;
    ASSERT_EQ(stat((folder.GetPath() + "/file.txt").c_str(), &info), 0);
    // The permission bit is checked instead of trying a write, since the superuser may write to a
    // read-only file anyway.
    EXPECT_EQ(info.st_mode & S_IWUSR, 0u);
    FileSystem::SetReadOnly(path.c_str(), false);

    EXPECT_TRUE(FileSystem::DeleteFile(path.c_str()));
    EXPECT_FALSE(FileSystem::DoesFileExist(path.c_str()));
    // A second delete finds nothing and says so through its result.
    EXPECT_FALSE(FileSystem::DeleteFile(path.c_str()));
    // Missing folders are not created for the test write, so it fails.
    EXPECT_FALSE(FileSystem::TestWrite(Widen(folder.GetPath() + "/no/such/folder.txt").c_str()));

    Testing::ExpectedReports reports;
    // The file is gone by now, so its permissions cannot be changed, and the failed condition is
    // reported by its text.
    FileSystem::SetReadOnly(path.c_str(), false);
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"bResult == TRUE"}));
}

TEST(DirectoriesTest, PerUserFoldersAreCreatedUnderTheProductFolder)
{
    wchar_t dataHome[1024];
    Platform::GetLocalAppDataFolder(dataHome, 1024);
    const std::wstring root = std::wstring(dataHome) + L"/Tavrel Games/Calvorin/";
    // Removes folders left by earlier tests, so that those found below were made by the calls
    // here. It deletes the whole product folder, so the tests must run with a data home whose
    // content may be lost.
    std::filesystem::remove_all(std::filesystem::path(std::wstring(dataHome) + L"/Tavrel Games"));

    struct Case
    {
        int entry;
        std::wstring expected;
    };
    const Case cases[] = {
        {Directories::SETTING, root + L"Setting"},
        {Directories::DEBUG_FILES, root + L"Debug"},
        {Directories::MODS, root + L"Mods-Ostrel v1.01"},
        {Directories::CACHE, root + L"Cache"},
        {Directories::SAVE_MULTI_PLAYER, root + L"Save-MultiPlayer"},
        {Directories::FONT, L"Font"},
        {Directories::GAME_INFO, L"GameInfo"},
        {Directories::TEXTURE_ANIMATIONS, L"TextureAnimations"},
    };
    for (const Case& testCase : cases)
    {
        const FilePath path = Directories::GetDirectoryPath(testCase.entry);
        EXPECT_EQ(std::wstring(path), testCase.expected);
        // Relative entries are bare folder names with no root, so there is no folder on disk to
        // expect for them.
        if (Directories::GetDirectoryInfo(testCase.entry).m_Kind != Directories::KIND_RELATIVE)
        {
            EXPECT_TRUE(Platform::DoesFolderExist(path));
        }
    }
    // Asking for the relative entry must not have made a folder in the working directory.
    EXPECT_FALSE(Platform::DoesFolderExist(L"Font"));

    // A folder deleted while the program runs comes back at the next call.
    std::filesystem::remove_all(std::filesystem::path(root + L"Setting"));
    EXPECT_TRUE(Platform::DoesFolderExist(Directories::GetDirectoryPath(Directories::SETTING)));
    // The entry count used as an index names no entry and gives an info with an empty name.
    EXPECT_EQ(Directories::GetDirectoryInfo(Directories::ENTRY_COUNT).m_Name.GetLength(), 0);
}

// Per-user paths hold what the system allows: a data home of 300 characters holds the per-user
// folders. One that does not fit a path at all is one report, and no folder or file anywhere.
TEST(DirectoriesTest, LongDataHomesAreHeldWholeOrRefused)
{
    wchar_t previous[1024];
    Platform::GetLocalAppDataFolder(previous, 1024);
    Testing::TemporaryFolder folder;
    std::string home = folder.GetPath();
    // Each turn adds 37 characters, and the result is then cut to exactly 300. Many short folders
    // are used because common file systems limit a single name to 255 bytes.
    while (home.size() < 300)
    {
        home += "/abcdefghijklmnopqrstuvwxyz0123456789";
    }
    home.resize(300);
    Platform::SetLocalAppDataFolderOverride(Widen(home).c_str());
    const FilePath settings = Directories::GetDirectoryPath(Directories::SETTING);
    EXPECT_EQ(std::wstring(settings), Widen(home) + L"/Tavrel Games/Calvorin/Setting");
    EXPECT_TRUE(Platform::DoesFolderExist(settings));

    // Too long for any path: the system's own variable, as a player would set it.
    const std::string tooLong(MAX_FILE_PATH_LENGTH + 10, 'x');
    // An empty override gives way to the environment variable set below.
    Platform::SetLocalAppDataFolderOverride(L"");
    const char* environment = getenv("XDG_DATA_HOME");
    // Copied because the pointer from getenv may no longer be valid after setenv.
    const std::string saved = environment != nullptr ? environment : "";
    setenv("XDG_DATA_HOME", ("/" + tooLong).c_str(), 1);
    {
        Testing::ExpectedReports reports;
        // An empty path is the refusal; a shortened one would lead to some other folder.
        EXPECT_TRUE(Directories::GetDirectoryPath(Directories::SETTING).IsEmpty());
        EXPECT_TRUE(Directories::GetDirectoryPath(Directories::MODS).IsEmpty());
        // Once for the run, whoever asks first.
        EXPECT_LE(reports.GetCount(), 1);
    }
    // A variable that was not set must be removed again, as an empty value is not the same as
    // none.
    if (environment != nullptr)
    {
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    }
    else
    {
        unsetenv("XDG_DATA_HOME");
    }
    // Done last, so that the tests that follow get the earlier data home whatever the variable
    // holds.
    Platform::SetLocalAppDataFolderOverride(previous);
}

} // namespace Yarv

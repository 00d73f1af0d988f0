/*
 * Covers how archive files are recognised, opened, counted and closed, and how a settings file
 * with a version is brought up to date. The kind comes from the first characters of the file, not
 * from its name. Opening raises the system's count and closing lowers it, while a failed open
 * reports once and leaves it alone. VersionedFileArchive builds on this: its Load makes sure that
 * a file of the current version exists, then passes the values to the derived class.
 */
#include "Engine/Archive/VersionedFileArchive.h"
#include "Engine/Core/Core.h"
#include "Engine/File/FileSystem.h"
#include "Tests/Engine/Archive/ArchiveTestSupport.h"

#include <gtest/gtest.h>

namespace Yarv
{

namespace
{

using Testing::ArchiveFile;
using Testing::Bytes;

// A user file of two values with a version of its own.
class KeyBindings : public VersionedFileArchive
{
public:
    KeyBindings(const wchar_t* fileName, int version) : VersionedFileArchive(fileName, version) {}

    // Receives the archive with the version line already consumed, so only the values are read
    // here. This overload and the Save below hide the base class functions of the same name, which
    // is why both are brought back with using declarations.
    void Load(Archive& archive, int versionFromFile) override
    {
        ++loadCount;
        archive.ReadInt(L"scrollSpeed", scrollSpeed);
        archive.ReadBool(L"isInverted", isInverted);
    }

    // Writes the values alone; the version line in front of them comes from the base class.
    void Save(Archive& archive) override
    {
        archive.WriteInt(L"scrollSpeed", scrollSpeed);
        archive.WriteBool(L"isInverted", isInverted);
    }

    using VersionedFileArchive::Load;
    using VersionedFileArchive::Save;

    int scrollSpeed = 10;
    bool isInverted = false;
    // Shows how often the base class handed over an archive.
    int loadCount = 0;
};

} // namespace

TEST(FileArchiveSystemTest, KindIsDetectedFromTheHeader)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
        int expected;
    };
    // TXT is found with or without a byte order mark, after other characters on the line, and in
    // UTF-16, where a zero byte follows each letter. A file with neither mark is unknown, not
    // taken as text by default.
    const Case cases[] = {
        {"binary", {'B', 'I', 'N', '\n', 1, 0, 0, 0}, FileArchiveSystem::KIND_BINARY},
        {"text with byte order mark", Testing::ToBytes("\xEF\xBB\xBFTXT\r\ncount 1\r\n"), FileArchiveSystem::KIND_TEXT},
        {"text without byte order mark", Testing::ToBytes("TXT\n"), FileArchiveSystem::KIND_TEXT},
        {"TXT after other characters", Testing::ToBytes("  TXT version 2\n"), FileArchiveSystem::KIND_TEXT},
        {"UTF-16 text", {0xFF, 0xFE, 'T', 0, 'X', 0, 'T', 0, '\r', 0, '\n', 0}, FileArchiveSystem::KIND_TEXT},
        {"neither", Testing::ToBytes("hello\n"), FileArchiveSystem::KIND_UNKNOWN},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        ArchiveFile file;
        Testing::WriteFileBytes(file.GetPath(), testCase.bytes);
        EXPECT_EQ(file.GetSystem().DetectKind(file.GetWidePath()), testCase.expected);
        // Detection opens the file to look at it and must close it again.
        EXPECT_EQ(FileSystem::GetOpenFileCount(), 0);
    }
}

TEST(FileArchiveSystemTest, EmptyOrMissingFileOpensNothing)
{
    ArchiveFile file;
    Testing::WriteFileBytes(file.GetPath(), {});
    {
        Testing::ExpectedReports reports;
        EXPECT_EQ(file.OpenForRead(), nullptr);
        // One report: the header is never read past the end of a file shorter than it.
        const std::vector<Testing::RecordedBox>& boxes = reports.Get();
        // An ASSERT, because the next line uses the first element.
        ASSERT_EQ(boxes.size(), 1u);
        // Position 0 means the message starts with this text; what follows is left open.
        EXPECT_EQ(boxes[0].text.find(L"Could not detect if Archive File is Binary or Text: "), 0u);
    }
    {
        Testing::ExpectedReports reports;
        const std::wstring missing = std::wstring(file.GetWidePath()) + L".missing";
        EXPECT_EQ(file.GetSystem().OpenForRead(missing.c_str(), false), nullptr);
        const std::vector<Testing::RecordedBox>& boxes = reports.Get();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text.find(L"Failed to Open File: '"), 0u);
    }
    EXPECT_EQ(file.GetSystem().GetFileArchiveCount(), 0);
}

TEST(FileArchiveSystemTest, ArchivesAreCountedUntilClosed)
{
    ArchiveFile text;
    ArchiveFile binary("archive.bin");
    // A system of its own, so the counts below include only the two archives opened here. The
    // ArchiveFile objects just supply paths.
    FileArchiveSystem system;
    FileArchive* pText = system.OpenForWrite(text.GetWidePath(), FileArchiveSystem::KIND_TEXT, false);
    FileArchive* pBinary = system.OpenForWrite(binary.GetWidePath(), FileArchiveSystem::KIND_BINARY, false);
    EXPECT_EQ(system.GetFileArchiveCount(), 2);
    system.CloseArchive(pBinary);
    // CloseArchive takes the pointer by reference and clears it, which makes the second call below
    // harmless: it gets null and leaves the count at 1.
    EXPECT_EQ(pBinary, nullptr);
    EXPECT_EQ(system.GetFileArchiveCount(), 1);
    system.CloseArchive(pBinary);
    EXPECT_EQ(system.GetFileArchiveCount(), 1);
    system.CloseArchive(pText);
    EXPECT_EQ(system.GetFileArchiveCount(), 0);

    // The header is written even when no value follows, so an empty archive can still be
    // recognised by its kind.
    EXPECT_EQ(Testing::ReadFileBytes(text.GetPath()), Testing::ToBytes("\xEF\xBB\xBFTXT\r\n"));
    EXPECT_EQ(Testing::ReadFileBytes(binary.GetPath()), (Bytes{0x42, 0x49, 0x4E, 0x0A}));
    EXPECT_EQ(system.DetectKind(text.GetWidePath()), FileArchiveSystem::KIND_TEXT);
    EXPECT_EQ(system.DetectKind(binary.GetWidePath()), FileArchiveSystem::KIND_BINARY);

    Testing::ExpectedReports reports;
    // 7 is not one of the kinds, so nothing is opened, the count stays 0 and one report is raised.
    EXPECT_EQ(system.OpenForWrite(text.GetWidePath(), 7, false), nullptr);
    EXPECT_EQ(system.GetFileArchiveCount(), 0);
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"false"}));
}

TEST(VersionedFileArchiveTest, MissingOldAndCurrentFiles)
{
    Testing::TemporaryFolder folder;
    const std::string path = folder.GetPath() + "/keys.setting";
    wchar_t fileName[1024];
    Platform::Utf8ToWide(fileName, 1024, path.c_str());

    // Missing: created with the current values, then read.
    KeyBindings missing(fileName, 4);
    // Differs from the default of 10, so the file must have been created from this object and not
    // from a fresh one.
    missing.scrollSpeed = 25;
    missing.Load();
    EXPECT_EQ(missing.loadCount, 1);
    EXPECT_EQ(missing.scrollSpeed, 25);
    EXPECT_EQ(Testing::ToText(Testing::ReadFileBytes(path)),
              "\xEF\xBB\xBFTXT\r\nVersion 4\r\nscrollSpeed 25\r\nisInverted FALSE\r\n");

    // Current: the file's values are read.
    Testing::WriteFileBytes(path, Testing::ToBytes("TXT\nVersion 4\nscrollSpeed 3\nisInverted TRUE\n"));
    KeyBindings current(fileName, 4);
    current.Load();
    EXPECT_EQ(current.scrollSpeed, 3);
    EXPECT_TRUE(current.isInverted);

    // Old: rewritten with the current version and the object's values, which are read back.
    Testing::WriteFileBytes(path, Testing::ToBytes("TXT\nVersion 3\nscrollSpeed 99\nisInverted TRUE\n"));
    KeyBindings old(fileName, 4);
    old.Load();
    // The 99 of the old file is dropped, not carried over: the file is replaced before the values
    // are read, so the object ends up with its own defaults.
    EXPECT_EQ(old.scrollSpeed, 10);
    EXPECT_FALSE(old.isInverted);
    EXPECT_EQ(Testing::ToText(Testing::ReadFileBytes(path)),
              "\xEF\xBB\xBFTXT\r\nVersion 4\r\nscrollSpeed 10\r\nisInverted FALSE\r\n");

    // The versioned files go through the system in g_Core, so a leaked archive would show in that
    // count.
    EXPECT_EQ(g_Core.GetFileArchiveSystem().GetFileArchiveCount(), 0);
    EXPECT_EQ(FileSystem::GetOpenFileCount(), 0);
}

} // namespace Yarv

/*
 * Tests how an entity definition's name resolves to its index in the loaded manifest, and how
 * single names and lists of names pass through text archives. The lookup test has to load a data
 * set first, since indices come from the manifest, while the archive tests work on texts alone and
 * load none. RoundTrip covers what the code writes and reads back itself, and ReadFrom feeds it
 * hand-written bodies, broken ones included.
 */
#include "Kt/Entity/EntityDefName.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Tests/Kt/Entity/EntityDataFixture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace Yarv
{

namespace
{

using Testing::EntityDataTest;
using Testing::ExpectedReports;

class EntityDefNameTest : public EntityDataTest
{
protected:
    // Writes through a text archive what the function writes, and reads it back through another.
    template <typename WriteFunction, typename ReadFunction>
    std::string RoundTrip(WriteFunction write, ReadFunction read)
    {
        const std::string path = GetPath("names.txt");
        const std::wstring widePath = Testing::ToWide(path);
        FileArchive* pArchive =
            g_Core.GetFileArchiveSystem().OpenForWrite(widePath.c_str(), FileArchiveSystem::KIND_TEXT, false);
        write(*pArchive);
        // The writer is closed before the same path is opened for reading, so that the reader
        // finds the finished file.
        g_Core.GetFileArchiveSystem().CloseArchive(pArchive);
        pArchive = g_Core.GetFileArchiveSystem().OpenForRead(widePath.c_str(), false);
        read(*pArchive);
        g_Core.GetFileArchiveSystem().CloseArchive(pArchive);
        // The file is read once more as raw bytes, so that a test can check the exact text, with
        // the \r\n line ends that a text-mode stream could translate.
        std::ifstream stream(path, std::ios::binary);
        std::stringstream text;
        text << stream.rdbuf();
        return text.str();
    }

    // Answers "failed" or "read" from the archive's own failure flag. The names already in the
    // list stay the caller's, which lets a test see whether loading touched them.
    std::string ReadFrom(const std::string& body, EntityDefNameDynamicVector& names)
    {
        WriteFile("list.txt", "TXT\r\n" + body);
        const std::wstring widePath = Testing::ToWide(GetPath("list.txt"));
        FileArchive* pArchive = g_Core.GetFileArchiveSystem().OpenForRead(widePath.c_str(), false);
        names.Load(*pArchive);
        // Asked before CloseArchive, which ends the use of the pointer.
        const bool hasFailed = pArchive->HasFailed();
        g_Core.GetFileArchiveSystem().CloseArchive(pArchive);
        return hasFailed ? "failed" : "read";
    }
};

TEST_F(EntityDefNameTest, LookupsIgnoreCaseWhileUnresolvedNamesCompareAsWritten)
{
    WriteDefinition("Cruiser.entity", "Fleet");
    WriteManifest({"Cruiser.entity"});
    Load();

    EntityDefName exact(L"Cruiser");
    EntityDefName shouted(L"CRUISER");
    EXPECT_TRUE(exact != shouted);
    // Resolving one side is not enough: exact now has index 0 but shouted has none, so their texts
    // still decide. Once shouted resolves to 0 too, the equal indices make them equal in spite of
    // the case.
    EXPECT_EQ(exact.GetIndex(), 0);
    EXPECT_TRUE(exact != shouted); // one side still unresolved
    EXPECT_EQ(shouted.GetIndex(), 0);
    EXPECT_TRUE(exact == shouted);

    // Assigning a text forgets the cached index.
    shouted = L"Cruiser";
    EXPECT_TRUE(shouted == exact);
    // Frigate is not in the manifest. Had index 0 outlived the assignment, the two names would
    // still compare equal.
    shouted = L"Frigate";
    EXPECT_TRUE(shouted != exact);

    struct Case
    {
        const wchar_t* text;
        bool isValid;
    };
    // IsValid tells whether there is a text, not whether the manifest knows it: Ghost is valid and
    // still has index -1.
    for (const Case& testCase : {Case{L"", false}, Case{L"Ghost", true}})
    {
        const EntityDefName name(testCase.text);
        EXPECT_EQ(name.IsValid(), testCase.isValid);
        EXPECT_EQ(name.GetIndex(), -1);
        EXPECT_EQ(name.GetIndex(), -1);
    }

    // A name that was unknown is found once the manifest holds it: failures are not cached.
    const EntityDefName late(L"Drill");
    EXPECT_EQ(late.GetIndex(), -1);
    m_EntitySystem.Unload();
    WriteDefinition("Drill.entity", "Formation");
    WriteManifest({"Cruiser.entity", "Drill.entity"});
    // The search path is already set up, so only the entity system loads again. Drill is listed
    // after Cruiser, which has 0, and before the fixture's own definitions, hence index 1.
    m_EntitySystem.Load();
    EXPECT_EQ(late.GetIndex(), 1);
}

TEST_F(EntityDefNameTest, NamesAndListsStoreThemselves)
{
    EntityDefNameDynamicVector written;
    written.PushBack(EntityDefName(L"ResourceAsteroidMetal"));
    written.PushBack(EntityDefName(L""));
    // Starts with a text, so that its being invalid at the end can only come from the read.
    EntityDefName invalid(L"Placeholder");
    EntityDefNameDynamicVector read;
    read.PushBack(EntityDefName(L"AlreadyThere"));
    const std::string text = RoundTrip(
        [&](Archive& archive)
        {
            written.Save(archive);
            archive.WriteString(L"other", L"Invalid", EntityDefName::BUFFER_SIZE);
        },
        [&](Archive& archive)
        {
            read.Load(archive);
            archive.ReadSingleLine(L"other", invalid);
        });
    // An empty name is stored as an entry of its own and counted, so the positions in the list
    // survive.
    EXPECT_NE(text.find("count 2\r\nentityDefName \"ResourceAsteroidMetal\"\r\nentityDefName \"\"\r\n"),
              std::string::npos);
    // Loading appends; "Invalid" is the empty name.
    ASSERT_EQ(read.Size(), 3);
    EXPECT_EQ(std::wstring(read[0].GetText()), L"AlreadyThere");
    EXPECT_EQ(std::wstring(read[1].GetText()), L"ResourceAsteroidMetal");
    EXPECT_FALSE(read[2].IsValid());
    EXPECT_FALSE(invalid.IsValid());

    // A list without a count, or with a count of 0, is left as it is; an impossible count fails the
    // file before anything is read.
    struct Case
    {
        const char* body;
        const char* result;
        int size;
        int reportCount;
    };
    // Each list starts with one name, so size 1 means that nothing was added. A different key in
    // place of the count raises one report without failing the archive; the count of 100000 fails
    // it without a report.
    const Case cases[] = {
        {"count 0\r\n", "read", 1, 0},
        {"other 3\r\n", "read", 1, 1},
        {"count 100000\r\nentityDefName \"A\"\r\n", "failed", 1, 0},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.body);
        EntityDefNameDynamicVector names;
        names.PushBack(EntityDefName(L"Kept"));
        ExpectedReports reports;
        EXPECT_EQ(ReadFrom(testCase.body, names), testCase.result);
        EXPECT_EQ(names.Size(), testCase.size);
        EXPECT_EQ(reports.GetCount(), testCase.reportCount);
    }
}

TEST_F(EntityDefNameTest, NameTooLongForItsBufferKeepsWhatFits)
{
    // 90 characters are more than MAX_LENGTH, so the read raises exactly one report and the name
    // holds the first MAX_LENGTH characters instead of staying empty.
    const std::string longName(90, 'x');
    WriteFile("long.txt", "TXT\r\nname \"" + longName + "\"\r\n");
    const std::wstring widePath = Testing::ToWide(GetPath("long.txt"));
    FileArchive* pArchive = g_Core.GetFileArchiveSystem().OpenForRead(widePath.c_str(), false);
    EntityDefName name;
    ExpectedReports reports;
    pArchive->ReadSingleLine(L"name", name);
    g_Core.GetFileArchiveSystem().CloseArchive(pArchive);
    EXPECT_EQ(reports.GetExpressions(), std::vector<std::wstring>{L"numCharsCopied < bufferSize"});
    EXPECT_EQ(std::wstring(name.GetText()), std::wstring(EntityDefName::MAX_LENGTH, L'x'));
}

} // namespace

} // namespace Yarv

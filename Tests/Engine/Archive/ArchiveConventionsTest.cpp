/*
 * Checks the storage conventions that containers and small value types share when they go through
 * an archive. The tests write data to a scratch text or binary file or to an in-memory bit stream,
 * read it back into fresh or prefilled objects, and compare both the values and the reports raised
 * on the way. Several tests put one more value after a list, since reading it correctly shows that
 * the list consumed its own data. Hand-written counts and headers cover the input a reader has to
 * refuse.
 */
#include "Engine/Archive/ArchiveArray.h"
#include "Engine/Archive/ArchiveEnum.h"
#include "Engine/Archive/BitStreamArchive.h"
#include "Engine/DataStructures/FixedLoopVector.h"
#include "Engine/String/DynamicString.h"
#include "Engine/Time/TimeSystem.h"
#include "Engine/Time/Timer.h"
#include "Tests/Engine/Archive/ArchiveTestSupport.h"

#include <gtest/gtest.h>

namespace Yarv
{

namespace
{

using Testing::ArchiveFile;

// Count gives the tests the number of names to look up; it has no name of its own.
enum class FontId
{
    ButtonLabel,
    Title,
    Count
};

// The returned text is what the archive stores, so changing a string here changes the expected
// file contents. The value -1 has the name "Invalid", while Count and other values without a name
// give null.
const wchar_t* GetFontIdName(FontId id)
{
    // -1 is no enumerator: the switch would warn of it.
    if (id == static_cast<FontId>(-1))
    {
        return L"Invalid";
    }
    switch (id)
    {
        case FontId::ButtonLabel:
            return L"ButtonLabel";
        case FontId::Title:
            return L"Title";
        default:
            return nullptr;
    }
}

// Load and Save use the same labels in the same order and must be changed together.
struct Requirement : public Archivable
{
    int level = 0;
    FixedString<32> name;

    void Load(Archive& a) override
    {
        a.ReadInt(L"level", level);
        // The text goes straight into the string's own buffer, so the limit passed here must not
        // exceed the capacity of FixedString<32>.
        a.ReadString(L"name", name.GetText(), 32);
    }

    void Save(Archive& a) const override
    {
        a.WriteInt(L"level", level);
        a.WriteString(L"name", name, 32);
    }
};

// Twelve requirements and a value after them, in either file form.
void WriteTwelve(ArchiveFile& file, int kind)
{
    FileArchive& archive = file.OpenForWrite(kind);
    DynamicVector<Requirement, 1> requirements;
    for (int i = 0; i < 12; ++i)
    {
        // Each element is appended first and then filled in place. Index i gets level i + 1 and
        // the matching name, so index 9 holds level 10 and "r10", which the reading test relies
        // on.
        Requirement* pRequirement = requirements.PushBackDefault();
        pRequirement->level = i + 1;
        pRequirement->name = String::FormatStatic(L"r%d", i + 1);
    }
    ArchiveArray::Write(archive, L"levelRequirementCount", L"levelRequirement", requirements);
    archive.WriteInt(L"after", 99);
    file.Close();
}

} // namespace

// Name matching is exact, including case: "Title" converts, while "title" gives -1 and a report.
// The stored word "Invalid" also gives -1 but without a report, because it is the proper name of
// that value.
TEST(ArchiveConventionsTest, EnumerationsAreStoredByName)
{
    struct Case
    {
        const wchar_t* text;
        FontId expected;
        bool isReported;
    };
    const Case cases[] = {
        {L"Title", FontId::Title, false},
        {L"ButtonLabel", FontId::ButtonLabel, false},
        {L"Invalid", static_cast<FontId>(-1), false},
        {L"invalid", static_cast<FontId>(-1), true},
        {L"title", static_cast<FontId>(-1), true},
        {L"", static_cast<FontId>(-1), true},
    };
    for (const Case& testCase : cases)
    {
        // Declared inside the loop so that each case is compared with its own reports.
        Testing::ExpectedReports reports;
        EXPECT_EQ(StringToEnum(testCase.text, static_cast<int>(FontId::Count), GetFontIdName), testCase.expected);
        const std::vector<std::wstring> expectedReports =
            testCase.isReported ? std::vector<std::wstring>{std::wstring(L"Failed to convert '") + testCase.text +
                                                            L"' to an enum value.\r\n"}
                                : std::vector<std::wstring>{};
        EXPECT_EQ(reports.GetExpressions(), expectedReports);
    }

    ArchiveFile file;
    ArchiveEnum::Write(file.OpenForWrite(FileArchiveSystem::KIND_TEXT), L"labelFontId", FontId::ButtonLabel,
                       GetFontIdName);
    file.Close();
    EXPECT_EQ(file.GetBody(), "labelFontId \"ButtonLabel\"\r\n");
    // Starts at the other enumerator, so a read that leaves the variable untouched fails the check
    // below.
    FontId read = FontId::Title;
    ArchiveEnum::Read(*file.OpenForRead(), L"labelFontId", read, static_cast<int>(FontId::Count), GetFontIdName);
    EXPECT_EQ(read, FontId::ButtonLabel);

    // A missing label is read as the empty name: the old value goes, and the author hears of it.
    Testing::ExpectedReports reports;
    ArchiveEnum::Read(*file.OpenForRead(), L"otherFontId", read, static_cast<int>(FontId::Count), GetFontIdName);
    EXPECT_EQ(read, static_cast<FontId>(-1));
    const std::vector<std::wstring> expressions = reports.GetExpressions();
    ASSERT_EQ(expressions.size(), 2u);
    // Only the start of the first message is compared; rfind with position 0 acts as a test for a
    // prefix.
    EXPECT_EQ(expressions[0].rfind(L"Text FileArchive missing Label.", 0), 0u);
    EXPECT_EQ(expressions[1], L"Failed to convert '' to an enum value.\r\n");
}

// Twelve stored elements meet a capacity of ten: the first ten are kept, one report names both
// numbers, and elements 11 and 12 must not keep the value behind the list from being read as 99.
TEST(ArchiveConventionsTest, FixedCapacityKeepsTheFirstElementsAndStaysInStep)
{
    for (const int kind : {FileArchiveSystem::KIND_TEXT, FileArchiveSystem::KIND_BINARY})
    {
        SCOPED_TRACE(kind);
        ArchiveFile file;
        WriteTwelve(file, kind);

        Testing::ExpectedReports reports;
        FixedVector<Requirement, 10> requirements;
        int after = 0;
        FileArchive* pArchive = file.OpenForRead();
        ArchiveArray::Read(*pArchive, L"levelRequirementCount", L"levelRequirement", requirements);
        pArchive->ReadInt(L"after", after);
        EXPECT_EQ(
            reports.GetExpressions(),
            (std::vector<std::wstring>{L"levelRequirementCount exceeds the maximum allowed. 12 requested but only "
                                       L"10 allowed. If a larger number is needed bug a programmer!\r\n"}));
        ASSERT_EQ(requirements.Size(), 10);
        EXPECT_EQ(requirements[9].level, 10);
        EXPECT_EQ(std::wstring(requirements[9].name), L"r10");
        EXPECT_EQ(after, 99);

        // Into a growable container and a fixed array as well.
        DynamicVector<Requirement, 1> all;
        FixedArray<Requirement, 4> firstFour;
        // Opening again closes the previous archive and starts from the beginning of the file, so
        // the same list can be read into another container.
        pArchive = file.OpenForRead();
        ArchiveArray::Read(*pArchive, L"levelRequirementCount", L"levelRequirement", all);
        EXPECT_EQ(all.Size(), 12);
        EXPECT_EQ(all[11].level, 12);
        pArchive = file.OpenForRead();
        ArchiveArray::Read(*pArchive, L"levelRequirementCount", L"levelRequirement", firstFour);
        pArchive->ReadInt(L"after", after);
        EXPECT_EQ(firstFour[3].level, 4);
        EXPECT_EQ(after, 99);
        // The count is still the one report from the ten-element vector. The growable container
        // took all twelve, and the array of four dropped the last eight without a report.
        EXPECT_EQ(reports.GetCount(), 1);
        file.Close();
    }
}

// A stored count of 0 empties the target, so "old" must be gone afterwards. The body has plain LF
// line ends and no byte order mark, which the text reader has to accept as well.
TEST(ArchiveConventionsTest, EmptyListReadsNothing)
{
    ArchiveFile file;
    file.SetBody("enabledModNameCount 0\nafter 5\n");
    FixedVector<FixedString<260>, 8> names;
    names.PushBack(L"old");
    int after = 0;
    FileArchive* pArchive = file.OpenForRead();
    ArchiveArray::Read(*pArchive, L"enabledModNameCount", L"enabledModName", names);
    pArchive->ReadInt(L"after", after);
    EXPECT_EQ(names.Size(), 0);
    EXPECT_EQ(after, 5);
}

// A count is checked before storage is reserved for it. A single value follows each count, so 1000
// is more than the stream can hold; the maximum size of 0 afterwards shows that no room was made.
TEST(ArchiveConventionsTest, ImpossibleCountsFailBeforeAnythingIsAllocated)
{
    struct Case
    {
        const char* name;
        int count;
    };
    const Case cases[] = {
        {"negative", -3},
        {"more than the input holds", 1000},
        {"beyond any sane list", 0x7FFFFFFF},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        BitStreamArchive writer;
        writer.WriteInt(L"count", testCase.count);
        writer.WriteInt(L"value", 1);
        BitStreamArchive reader(writer.GetData(), writer.GetSize());
        DynamicVector<int, 1> values;
        ArchiveArray::Read(reader, L"count", L"value", values);
        EXPECT_TRUE(reader.HasFailed());
        EXPECT_EQ(values.Size(), 0);
        EXPECT_EQ(values.MaxSize(), 0);
    }
}

// Two lists lie back to back, so the names come out right only if reading the numbers stops
// exactly at their end. The names are read into a vector type with a different second template
// argument than the one written.
TEST(ArchiveConventionsTest, ListOfValuesAndStringsRoundTrips)
{
    BitStreamArchive writer;
    FixedVector<int, 4> numbers;
    numbers.PushBack(-1);
    numbers.PushBack(7);
    DynamicVector<FixedString<16>, 1> names;
    names.PushBack(L"alpha");
    names.PushBack(L"beta");
    ArchiveArray::Write(writer, L"numberCount", L"number", numbers);
    ArchiveArray::Write(writer, L"nameCount", L"name", names);

    BitStreamArchive reader(writer.GetData(), writer.GetSize());
    FixedVector<int, 4> readNumbers;
    DynamicVector<FixedString<16>, 0> readNames;
    ArchiveArray::Read(reader, L"numberCount", L"number", readNumbers);
    ArchiveArray::Read(reader, L"nameCount", L"name", readNames);
    ASSERT_EQ(readNumbers.Size(), 2);
    EXPECT_EQ(readNumbers[0], -1);
    EXPECT_EQ(readNumbers[1], 7);
    ASSERT_EQ(readNames.Size(), 2);
    EXPECT_EQ(std::wstring(readNames[1]), L"beta");
    EXPECT_FALSE(reader.HasFailed());
}

TEST(ArchiveConventionsTest, GameTimersLoopVectorsAndDynamicStringsStoreThemselves)
{
    g_TimeSystem.SetGameTime(1000, 10.0);
    Timer<1> timer;
    FixedLoopVector<float, 8> history;
    // With a maximum of three, samples 1, 2 and 3 fill slots 0 to 2, then 4 and 5 overwrite slots
    // 0 and 1. The oldest sample left is 3 in slot 2, hence the begin index of 2 and the stored
    // order 3, 4, 5.
    history.SetMaxSize(3);
    for (float sample : {1.0f, 2.0f, 3.0f, 4.0f, 5.0f})
    {
        history.PushBackDroppingOldest(sample);
    }
    ArchiveFile file;
    {
        // The bit-exact form adds the raw float bits after the rounded decimal text, so the reader
        // has to be opened with the same flag.
        FileArchive& archive = file.OpenForWrite(FileArchiveSystem::KIND_TEXT, true);
        timer.Save(archive);
        history.Save(archive);
        archive.WriteString(L"ID", L"IDS_HELLO", 1024);
        file.Close();
    }
    EXPECT_EQ(file.GetBody(), "IsValid TRUE\r\nStartTime 10.00 Bits=1092616192\r\nbeginIndex 2\r\ncurrentSize 3\r\n"
                              "maxSize 3\r\nvalue 3.00 Bits=1077936128\r\nvalue 4.00 Bits=1082130432\r\n"
                              "value 5.00 Bits=1084227584\r\nID \"IDS_HELLO\"\r\n");

    g_TimeSystem.SetGameTime(1250, 12.5);
    Timer<1> loadedTimer;
    FixedLoopVector<float, 8> loadedHistory;
    DynamicString id;
    FileArchive* pArchive = file.OpenForRead(true);
    loadedTimer.Load(*pArchive);
    loadedHistory.Load(*pArchive);
    id.Read(*pArchive, L"ID");
    EXPECT_FLOAT_EQ(loadedTimer.GetElapsedTime(), 2.5f);
    EXPECT_EQ(loadedHistory.GetBeginIndex(), 2);
    ASSERT_EQ(loadedHistory.Size(), 3);
    EXPECT_EQ(loadedHistory[0], 3.0f);
    EXPECT_EQ(loadedHistory[2], 5.0f);
    EXPECT_EQ(std::wstring(id.GetText()), L"IDS_HELLO");
    file.Close();
    // The game time is global, so it is set back to zero for whatever runs next.
    g_TimeSystem.SetGameTime(0, 0.0);

    // A real-time timer is never stored.
    Testing::ExpectedReports reports;
    BitStreamArchive stream;
    Timer<0> realTimer(true);
    realTimer.Save(stream);
    EXPECT_EQ(stream.GetSize(), 0);
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"false"}));
}

// The three numbers are begin index, current size and maximum size. In turn they hold a size of 9
// in a ring of 8, a begin index of 5 in a ring of 3, a negative size, and a maximum of 99 above
// the capacity of 8.
TEST(ArchiveConventionsTest, LoopVectorHeaderOutsideItsRingIsDropped)
{
    const int headers[][3] = {{0, 9, 8}, {5, 1, 3}, {0, -1, 3}, {0, 1, 99}};
    for (const auto& header : headers)
    {
        BitStreamArchive writer;
        for (int value : header)
        {
            writer.WriteInt(L"header", value);
        }
        // The second and fourth headers ask for one element and find it here, so their failure
        // comes from the header and not from a stream that ran out.
        writer.WriteInt(L"value", 1);
        BitStreamArchive reader(writer.GetData(), writer.GetSize());
        FixedLoopVector<int, 8> loaded;
        loaded.Load(reader);
        EXPECT_TRUE(reader.HasFailed());
        EXPECT_EQ(loaded.Size(), 0);
        // The rejected maximum must not stick: the vector ends with its full capacity of 8, not
        // with 3 or 99.
        EXPECT_EQ(loaded.MaxSize(), 8);
    }
}

} // namespace Yarv

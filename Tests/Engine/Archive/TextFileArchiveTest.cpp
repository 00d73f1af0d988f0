/*
 * Checks the text archive from both sides: values are written and the file body is compared with
 * exact text, or a hand-made body is read and the resulting values and reports are compared.
 * ArchiveFile carries each test. OpenForWrite or SetBody fills the file, and OpenForRead returns
 * the archive, whose reads move through the lines from top to bottom. Reads therefore have to ask
 * for labels in the order in which they were written. Tests that expect failures create an
 * ExpectedReports before reading, so that the reports are collected and can be compared
 * afterwards.
 */
#include "Engine/Archive/TextFileArchive.h"
#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/Point.h"
#include "Engine/Math/IntSize.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Matrix44.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Render/Color.h"
#include "Tests/Engine/Archive/ArchiveTestSupport.h"

#include <functional>
#include <gtest/gtest.h>

namespace Yarv
{

namespace
{

using Testing::ArchiveFile;

// A block of two values, nested once more when asked.
class Weapon : public Archivable
{
public:
    float range = 0.0f;
    int damage = 0;
    // Not owned: the tests point it at another Weapon on the stack, which has to outlive the
    // archive call. Null ends the nesting.
    Weapon* pInner = nullptr;

    // Asks for the labels in the order Save writes them, because a text read looks only at the
    // next line. Whether an inner block is read depends on pInner and not on the file, so the
    // caller has to build the same nesting before loading.
    void Load(Archive& archive) override
    {
        archive.ReadFloat(L"range", range);
        archive.ReadInt(L"damage", damage);
        if (pInner != nullptr)
        {
            archive.ReadBlock(L"inner", *pInner);
        }
    }

    // Writes the two values, then the nested object through WriteBlock, which comes back to this
    // method with the inner Weapon. The order of the labels and the test of pInner have to stay in
    // step with Load.
    void Save(Archive& archive) const override
    {
        archive.WriteFloat(L"range", range);
        archive.WriteInt(L"damage", damage);
        if (pInner != nullptr)
        {
            archive.WriteBlock(L"inner", *pInner);
        }
    }
};

// One row of the table of written forms: write runs on a newly opened archive, and the file body
// has to equal expected byte for byte, CR LF line ends and UTF-8 bytes included.
struct WriteCase
{
    const char* name;
    // Selects the form that prints two decimals and adds the raw bits as a signed integer. For
    // example, -2.0f has the bits 0xC0000000, which read as a signed 32-bit number are
    // -1073741824. Integers look the same in both forms.
    bool isBitExact;
    std::function<void(Archive&)> write;
    const char* expected;
};

// Error boxes of a missing label, as label and line number.
std::vector<std::pair<std::wstring, int>> GetMissingLabels(Testing::ExpectedReports& reports)
{
    std::vector<std::pair<std::wstring, int>> missing;
    for (const Testing::RecordedBox& box : reports.Get())
    {
        const std::wstring& text = box.text;
        // The result has to be 0, so the box must begin with this text. Boxes about anything else
        // are passed over and do not disturb the comparison.
        if (text.find(L"Text FileArchive missing Label.") != 0)
        {
            continue;
        }
        // The added numbers are the lengths of the searched words, 7 for "Label: " and 12 for
        // "Line Number:", so both indices stand just behind them. The opening "missing Label." is
        // no match, as a full stop follows the word there instead of a colon.
        const size_t label = text.find(L"Label: ") + 7;
        const size_t line = text.find(L"Line Number:") + 12;
        // The label ends at the next CR LF, so its length is that position minus its start.
        // std::stoi skips leading blanks and stops at the first character that is not a digit, so
        // text after the number does not matter.
        missing.emplace_back(text.substr(label, text.find(L"\r\n", label) - label), std::stoi(text.substr(line)));
    }
    return missing;
}

} // namespace

TEST(TextFileArchiveTest, ValuesAreWrittenInTheirTextForms)
{
    // The plain form prints six decimals. A colour is one hexadecimal number ordered alpha, red,
    // green, blue without leading zeros: green with alpha 0 is 0000ff00 and is written ff00. A
    // rectangle is written as left, top, width and height, so the edges 10, 20, 110, 70 end in 100
    // and 50. An unsigned value goes out as a signed one, 0xFFFFFFFF as -1.
    const WriteCase cases[] = {
        {"int", false, [](Archive& a) { a.WriteInt(L"count", 5); }, "count 5\r\n"},
        {"negative int", false, [](Archive& a) { a.WriteInt(L"offset", -12); }, "offset -12\r\n"},
        {"unsigned as signed", false, [](Archive& a) { a.WriteInt(L"mask", 0xFFFFFFFFu); }, "mask -1\r\n"},
        {"float", false, [](Archive& a) { a.WriteFloat(L"range", 5000.0f); }, "range 5000.000000\r\n"},
        {"double", false, [](Archive& a) { a.WriteDouble(L"seconds", 0.25); }, "seconds 0.250000\r\n"},
        {"bool", false, [](Archive& a) { a.WriteBool(L"isEnabled", true); }, "isEnabled TRUE\r\n"},
        {"bool false", false, [](Archive& a) { a.WriteBool(L"isEnabled", false); }, "isEnabled FALSE\r\n"},
        {"string", false, [](Archive& a) { a.WriteString(L"name", L"Alpha Beta", 256); }, "name \"Alpha Beta\"\r\n"},
        {"wide string", false, [](Archive& a) { a.WriteString(L"name", L"\u00e9t\u00e9", 256); },
         "name \"\xC3\xA9t\xC3\xA9\"\r\n"},
        {"vector", false, [](Archive& a) { a.WriteVector3(L"position", Vector3(1.0f, 2.5f, -3.0f)); },
         "position [ 1.000000 2.500000 -3.000000 ]\r\n"},
        {"four floats", false,
         [](Archive& a)
         {
             const float values[4] = {0.25f, 0.5f, 1.0f, 0.0f};
             a.WriteFloat4(L"viewport", values);
         },
         "viewport [ 0.250000 0.500000 1.000000 0.000000 ]\r\n"},
        {"colour", false, [](Archive& a) { a.WriteColor(L"color", Color(0.0f, 1.0f, 0.0f, 0.0f)); }, "color ff00\r\n"},
        {"opaque colour", false, [](Archive& a) { a.WriteColor(L"color", Color(1.0f, 0.0f, 0.0f, 1.0f)); },
         "color ffff0000\r\n"},
        {"size", false,
         [](Archive& a) {
             a.WriteIntPair(L"frameSize", IntSize{128, 64});
         },
         "frameSize [ 128 , 64 ]\r\n"},
        {"point", false,
         [](Archive& a) {
             a.WriteIntPair(L"startTopLeft", Point{3, -4});
         },
         "startTopLeft [ 3 , -4 ]\r\n"},
        {"rectangle", false, [](Archive& a) { a.WriteRect(L"area", Rectangle(10, 20, 110, 70)); },
         "area [ 10 , 20 , 100 , 50 ]\r\n"},
        {"matrix33", false, [](Archive& a) { a.WriteMatrix33(L"orientation", Matrix33()); },
         "orientation\r\n\t [ 1.000000 0.000000 0.000000 ]\r\n\t [ 0.000000 1.000000 0.000000 ]\r\n"
         "\t [ 0.000000 0.000000 1.000000 ]\r\n"},
        {"matrix44", false, [](Archive& a) { a.WriteMatrix44(L"transform", Matrix44()); },
         "transform\r\n\t [ 1.000000 0.000000 0.000000 0.000000 ]\r\n\t [ 0.000000 1.000000 0.000000 0.000000 ]\r\n"
         "\t [ 0.000000 0.000000 1.000000 0.000000 ]\r\n\t [ 0.000000 0.000000 0.000000 1.000000 ]\r\n"},
        {"block in block", false,
         [](Archive& a)
         {
             // A block's label stands alone on its line, and each level of nesting puts one more
             // tab before the lines inside. The value written after the block has no tab, which
             // shows that the depth returns to zero when the outer block ends.
             Weapon inner;
             inner.range = 1.5f;
             inner.damage = 2;
             Weapon outer;
             outer.range = 5000.0f;
             outer.damage = 7;
             outer.pInner = &inner;
             a.WriteBlock(L"weapon", outer);
             a.WriteInt(L"after", 1);
         },
         "weapon\r\n\trange 5000.000000\r\n\tdamage 7\r\n\tinner\r\n\t\trange 1.500000\r\n\t\tdamage 2\r\n"
         "after 1\r\n"},
        {"bit-exact float", true, [](Archive& a) { a.WriteFloat(L"speed", 0.1f); }, "speed 0.10 Bits=1036831949\r\n"},
        {"bit-exact negative float", true, [](Archive& a) { a.WriteFloat(L"speed", -2.0f); },
         "speed -2.00 Bits=-1073741824\r\n"},
        {"bit-exact double", true, [](Archive& a) { a.WriteDouble(L"seconds", 0.1); },
         "seconds 0.10 Bits=4591870180066957722\r\n"},
        {"bit-exact vector", true, [](Archive& a) { a.WriteVector3(L"position", Vector3(0.5f, 1.0f, -2.0f)); },
         "position [ 0.50 1.00 -2.00 ] Bits=[ 1056964608 , 1065353216 , -1073741824 ]\r\n"},
        {"bit-exact int", true, [](Archive& a) { a.WriteInt(L"count", 5); }, "count 5\r\n"},
    };
    for (const WriteCase& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        // A new file for each row keeps the text of one row out of the body of the next.
        ArchiveFile file;
        testCase.write(file.OpenForWrite(FileArchiveSystem::KIND_TEXT, testCase.isBitExact));
        // Closing comes first, so that the comparison sees the finished file and not one still
        // being written.
        file.Close();
        EXPECT_EQ(file.GetBody(), testCase.expected);
    }
}

// Writes one value of each kind and reads them back under the same labels in the same order, once
// in each form. The scalar targets start at zero or false, unlike the written values, so a read
// that did nothing would show.
TEST(TextFileArchiveTest, EveryKindReadsBackWhatWasWritten)
{
    for (const bool isBitExact : {false, true})
    {
        SCOPED_TRACE(isBitExact ? "bit-exact" : "decimals");
        ArchiveFile file;
        {
            // The inner scope ends before Close, so this reference cannot be used once the file is
            // closed.
            FileArchive& archive = file.OpenForWrite(FileArchiveSystem::KIND_TEXT, isBitExact);
            archive.WriteInt(L"int", -7);
            // Beyond the signed range: it goes out as 4000000000 - 4294967296 = -294967296 and has
            // to wrap back to the same unsigned value when read.
            archive.WriteInt(L"unsigned", 4000000000u);
            archive.WriteFloat(L"float", 0.1f);
            archive.WriteDouble(L"double", 0.1);
            archive.WriteBool(L"bool", true);
            archive.WriteString(L"string", L"two words", 256);
            archive.WriteVector3(L"vector", Vector3(0.1f, -2.0f, 3.5f));
            const float four[4] = {0.1f, 0.2f, 0.3f, 0.4f};
            archive.WriteFloat4(L"four", four);
            archive.WriteColor(L"color", Color(0.0f, 1.0f, 0.0f, 0.0f));
            archive.WriteIntPair(L"size", IntSize{640, 480});
            archive.WriteIntPair(L"point", Point{-1, 2});
            archive.WriteRect(L"rect", Rectangle(10, 20, 110, 70));
            Matrix33 rotation;
            rotation.SetRotationZ(0.3f);
            archive.WriteMatrix33(L"rotation", rotation);
            Matrix44 transform;
            // This element is zero in the identity matrix that a new Matrix44 holds, so a target
            // left unread would differ.
            transform(3, 0) = 0.1f;
            archive.WriteMatrix44(L"transform", transform);
        }
        file.Close();

        // Reading uses the same flag as writing, since the two forms lay out floating-point values
        // differently. The assertion stops the test on null, because the reads below go through
        // the pointer.
        FileArchive* pArchive = file.OpenForRead(isBitExact);
        ASSERT_NE(pArchive, nullptr);
        int intValue = 0;
        uint32_t unsignedValue = 0;
        float floatValue = 0.0f;
        double doubleValue = 0.0;
        bool boolValue = false;
        wchar_t stringValue[256] = L"";
        Vector3 vector;
        float four[4] = {};
        Color color;
        IntSize size;
        Point point;
        Rectangle rect;
        Matrix33 rotation;
        Matrix44 transform;
        pArchive->ReadInt(L"int", intValue);
        pArchive->ReadInt(L"unsigned", unsignedValue);
        pArchive->ReadFloat(L"float", floatValue);
        pArchive->ReadDouble(L"double", doubleValue);
        pArchive->ReadBool(L"bool", boolValue);
        pArchive->ReadString(L"string", stringValue, 256);
        pArchive->ReadVector3(L"vector", vector);
        pArchive->ReadFloat4(L"four", four);
        pArchive->ReadColor(L"color", color);
        pArchive->ReadIntPair(L"size", size);
        pArchive->ReadIntPair(L"point", point);
        pArchive->ReadRect(L"rect", rect);
        pArchive->ReadMatrix33(L"rotation", rotation);
        pArchive->ReadMatrix44(L"transform", transform);

        EXPECT_EQ(intValue, -7);
        EXPECT_EQ(unsignedValue, 4000000000u);
        EXPECT_EQ(std::wstring(stringValue), L"two words");
        EXPECT_TRUE(boolValue);
        EXPECT_EQ(color, Color(0.0f, 1.0f, 0.0f, 0.0f));
        EXPECT_EQ(size, (IntSize{640, 480}));
        EXPECT_EQ(point, (Point{-1, 2}));
        // The file holds a width of 100 and a height of 50, so the right and bottom edges have to
        // be rebuilt as 10 + 100 and 20 + 50.
        EXPECT_EQ(rect.m_Left, 10);
        EXPECT_EQ(rect.m_Top, 20);
        EXPECT_EQ(rect.m_Right, 110);
        EXPECT_EQ(rect.m_Bottom, 70);
        // Built by the same call as the written matrix, so the comparison holds whichever sign
        // convention SetRotationZ follows.
        Matrix33 expectedRotation;
        expectedRotation.SetRotationZ(0.3f);
        if (isBitExact)
        {
            // Bit for bit, whatever the decimals say.
            EXPECT_EQ(floatValue, 0.1f);
            EXPECT_EQ(doubleValue, 0.1);
            EXPECT_EQ(vector.x, 0.1f);
            EXPECT_EQ(four[3], 0.4f);
            EXPECT_EQ(rotation(0, 1), expectedRotation(0, 1));
            EXPECT_EQ(transform(3, 0), 0.1f);
        }
        else
        {
            // Six decimals: 0.1 comes back as the float nearest to 0.100000.
            EXPECT_EQ(floatValue, 0.1f);
            // Rounding to six decimals moves a value by at most 0.0000005, which the tolerance of
            // 1e-6 covers.
            EXPECT_NEAR(doubleValue, 0.1, 1e-6);
            EXPECT_NEAR(rotation(0, 1), expectedRotation(0, 1), 1e-6);
            EXPECT_EQ(transform(3, 0), 0.1f);
        }
        // -2 and 3.5 have exact short decimal forms, so equality holds in both modes.
        EXPECT_EQ(vector.y, -2.0f);
        EXPECT_EQ(vector.z, 3.5f);
        EXPECT_FALSE(pArchive->HasFailed());
        file.Close();
    }
}

// With six decimals 1.0e-7 is written as 0.000000 and reads back as zero, while the added bits
// bring back the exact float.
TEST(TextFileArchiveTest, DecimalsLoseWhatTheBitExactFormKeeps)
{
    ArchiveFile file;
    file.OpenForWrite(FileArchiveSystem::KIND_TEXT).WriteFloat(L"tiny", 1.0e-7f);
    file.Close();
    // Starts at 5 so that the zero expected below can only come from the read, not from a value
    // left alone.
    float value = 5.0f;
    file.OpenForRead()->ReadFloat(L"tiny", value);
    EXPECT_EQ(value, 0.0f);

    // Opening for writing again replaces the first body. Were it kept, the next read would meet
    // the old zero line first.
    file.OpenForWrite(FileArchiveSystem::KIND_TEXT, true).WriteFloat(L"tiny", 1.0e-7f);
    file.Close();
    file.OpenForRead(true)->ReadFloat(L"tiny", value);
    EXPECT_EQ(value, 1.0e-7f);
}

TEST(TextFileArchiveTest, LabelsAreMatchedOnTheNextLineOnly)
{
    struct ReadCase
    {
        const char* name;
        const char* body;
        // One ReadInt is made for each label, so expected needs as many entries; missing lists
        // just the reads that fail.
        std::vector<const wchar_t*> labels;
        std::vector<int> expected; // the value of each read, 0 when it stayed at its default
        // Label and line number; the archive counts the lines after the header.
        std::vector<std::pair<std::wstring, int>> missing;
    };
    // A tab before the label and several blanks before the value are accepted, but at least one
    // blank has to part the two, and a label without a value counts as missing. Blank lines and
    // lines starting with # are not skipped: they hold up each later read at the same line. Past
    // the end the reported number stays at 2, however many reads follow.
    const ReadCase cases[] = {
        {"tab before the label", "\tcount 5\n", {L"count"}, {5}, {}},
        {"several blanks before the value", "count    5\n", {L"count"}, {5}, {}},
        {"CR LF line ends", "count 5\r\nnext 6\r\n", {L"count", L"next"}, {5, 6}, {}},
        {"label and value run together", "count5\n", {L"count"}, {0}, {{L"count", 1}}},
        {"label alone on the last line", "count", {L"count"}, {0}, {{L"count", 1}}},
        {"label of another case", "Count 5\n", {L"count"}, {0}, {{L"count", 1}}},
        {"blank line stops the reads", "a 1\n\nb 2\n", {L"a", L"b"}, {1, 0}, {{L"b", 2}}},
        {"read out of order", "a 1\nb 2\n", {L"a", L"c", L"b"}, {1, 0, 2}, {{L"c", 2}}},
        {"comment line", "# note\na 1\n", {L"a", L"a"}, {0, 0}, {{L"a", 1}, {L"a", 1}}},
        {"past the last line", "a 1\n", {L"a", L"b", L"c"}, {1, 0, 0}, {{L"b", 2}, {L"c", 2}}},
    };
    for (const ReadCase& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        ArchiveFile file;
        file.SetBody(testCase.body);
        // Has to exist before the reads, so that the boxes they raise are recorded here.
        Testing::ExpectedReports reports;
        FileArchive* pArchive = file.OpenForRead();
        ASSERT_NE(pArchive, nullptr);
        std::vector<int> values;
        for (const wchar_t* label : testCase.labels)
        {
            // Set anew for each label: a failed read leaves it untouched, so a 0 in the results
            // marks a miss and not the value of the read before.
            int value = 0;
            pArchive->ReadInt(label, value);
            values.push_back(value);
        }
        EXPECT_EQ(values, testCase.expected);
        EXPECT_EQ(GetMissingLabels(reports), testCase.missing);
        file.Close();
    }
}

TEST(TextFileArchiveTest, LastLineWithoutLineEndIsReadAndReported)
{
    ArchiveFile file;
    file.SetBody("count 5");
    Testing::ExpectedReports reports;
    int value = 0;
    file.OpenForRead()->ReadInt(L"count", value);
    EXPECT_EQ(value, 5);
    // An assertion that ends the test, because the next line indexes the first report.
    ASSERT_EQ(reports.GetCount(), 1);
    // Position 0 fixes the start of the message and leaves open what follows it.
    EXPECT_EQ(reports.Get()[0].text.find(L"Missing \\n in "), 0u);
}

// TRUE and FALSE count only in capitals. A string is the text between the first two quotes, so a
// second quoted text on the line is ignored without a report. Without a closing quote the text
// runs on through the line end, which becomes part of the string.
TEST(TextFileArchiveTest, BoolsAndStringsFollowTheirRules)
{
    struct Case
    {
        const char* name;
        const char* body;
        bool expectedBool;
        std::wstring expectedString;
        // Passed to ReadString in place of the array's real size. With 4, "abcdef" is cut to "abc"
        // and the terminating zero. It must not exceed 256, the length of the array below.
        int stringBufferSize;
        std::vector<std::wstring> reports;
    };
    const Case cases[] = {
        {"TRUE", "flag TRUE\nname \"one\"\n", true, L"one", 256, {}},
        {"FALSE", "flag FALSE\nname \"\"\n", false, L"", 256, {}},
        {"mixed case is neither", "flag True\nname \"one\"\n", false, L"one", 256, {L"false"}},
        {"two quoted texts", "flag TRUE\nname \"one\" \"two\"\n", true, L"one", 256, {}},
        {"overlong string is cut", "flag TRUE\nname \"abcdef\"\n", true, L"abc", 4, {L"numCharsCopied < bufferSize"}},
        {"unterminated string keeps the line end",
         "flag TRUE\nname \"one\n",
         true,
         L"one\n",
         256,
         {L"*stringSrc == _T('\\\"')"}},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        ArchiveFile file;
        file.SetBody(testCase.body);
        Testing::ExpectedReports reports;
        FileArchive* pArchive = file.OpenForRead();
        bool flag = false;
        // Preset to text that no row expects, so the row with an empty string proves that the
        // buffer is really overwritten.
        wchar_t name[256] = L"unchanged";
        pArchive->ReadBool(L"flag", flag);
        pArchive->ReadString(L"name", name, testCase.stringBufferSize);
        EXPECT_EQ(flag, testCase.expectedBool);
        EXPECT_EQ(std::wstring(name), testCase.expectedString);
        EXPECT_EQ(reports.GetExpressions(), testCase.reports);
        file.Close();
    }
}

TEST(TextFileArchiveTest, StringWithoutQuotesIsReportedAndEmptied)
{
    ArchiveFile file;
    file.SetBody("name one\n");
    Testing::ExpectedReports reports;
    wchar_t name[16] = L"unchanged";
    file.OpenForRead()->ReadString(L"name", name, 16);
    // The old text is gone, unlike with a failed ReadInt, which leaves its target as it was.
    EXPECT_EQ(std::wstring(name), L"");
    ASSERT_EQ(reports.GetCount(), 1);
    EXPECT_EQ(reports.Get()[0].text.find(L"\" not found wrapping data string: one"), 0u);
}

// Values are converted from left to right up to the first one that fails. Those before it are
// stored, those after it keep their presets, and the report names the count that was expected: 1
// for the integer, 3 for the vector, 4 for the rectangle.
TEST(TextFileArchiveTest, MalformedValuesKeepWhatWasNotConverted)
{
    ArchiveFile file;
    file.SetBody("count many\nposition [ 1.0 2.0 oops ]\narea [ 5 , 6 ]\n");
    Testing::ExpectedReports reports;
    FileArchive* pArchive = file.OpenForRead();
    int count = 3;
    Vector3 position(7.0f, 8.0f, 9.0f);
    Rectangle area(1, 1, 1, 1);
    pArchive->ReadInt(L"count", count);
    pArchive->ReadVector3(L"position", position);
    pArchive->ReadRect(L"area", area);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(position.x, 1.0f);
    EXPECT_EQ(position.y, 2.0f);
    EXPECT_EQ(position.z, 9.0f);
    // Width and height were preset to -1.
    EXPECT_EQ(area.m_Left, 5);
    EXPECT_EQ(area.m_Top, 6);
    // Right is left plus width, 5 - 1 = 4, and bottom is 6 - 1 = 5. The caller's own edges of 1 do
    // not survive, although two numbers are missing in the file.
    EXPECT_EQ(area.m_Right, 4);
    EXPECT_EQ(area.m_Bottom, 5);
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"result == 1", L"result == 3", L"result == 4"}));
}

// Tabs and blanks play no part in reading a block. Its extent follows from the labels that
// Weapon::Load asks for, so "after" is read next although no line marks the end of the blocks.
TEST(TextFileArchiveTest, NestedBlocksReadWhateverTheirIndentation)
{
    ArchiveFile file;
    file.SetBody("weapon\nrange 12.5\n   damage 3\n\t\t\tinner\nrange 1\ndamage 2\nafter 9\n");
    Weapon inner;
    Weapon outer;
    // Set before ReadBlock, since Load asks for the inner block only when this pointer is not
    // null.
    outer.pInner = &inner;
    int after = 0;
    FileArchive* pArchive = file.OpenForRead();
    pArchive->ReadBlock(L"weapon", outer);
    pArchive->ReadInt(L"after", after);
    EXPECT_EQ(outer.range, 12.5f);
    EXPECT_EQ(outer.damage, 3);
    EXPECT_EQ(inner.range, 1.0f);
    EXPECT_EQ(inner.damage, 2);
    EXPECT_EQ(after, 9);
    // Each block entered has been left again, whatever tabs the file itself had. The cast relies
    // on the body being in text form.
    EXPECT_EQ(static_cast<TextFileArchive*>(pArchive)->GetTabDepth(), 0);
}

TEST(TextFileArchiveTest, UnicodeTextFilesAreRead)
{
    // UTF-16 little-endian with its byte order mark, CR LF line ends.
    ArchiveFile file;
    // The TXT header line is spelled out because these bytes make up the whole file, whereas the
    // bodies given to SetBody go without it.
    const std::u16string text = u"TXT\r\nname \"\u00e9\U0001F600\"\r\ncount 4\r\n";
    Testing::Bytes bytes = {0xFF, 0xFE};
    for (char16_t unit : text)
    {
        // Low byte first, as the mark FF FE announces. U+1F600 takes two units here, D83D and
        // DE00, and so becomes the bytes 3D D8 00 DE.
        bytes.push_back(static_cast<unsigned char>(unit & 0xFF));
        bytes.push_back(static_cast<unsigned char>(unit >> 8));
    }
    Testing::WriteFileBytes(file.GetPath(), bytes);
    FileArchive* pArchive = file.OpenForRead();
    ASSERT_NE(pArchive, nullptr);
    wchar_t name[16] = L"";
    int count = 0;
    pArchive->ReadString(L"name", name, 16);
    pArchive->ReadInt(L"count", count);
    EXPECT_EQ(std::wstring(name), L"\u00e9\U0001F600");
    EXPECT_EQ(count, 4);
}

// Strings come from peers and files (a player's name, a save's name): every one reads back as it
// was written. A string the plain form can hold is written as it always was, backslashes and all;
// one holding a quote, a line break, another control character, a lone surrogate or a value beyond
// Unicode takes the escaped form, which keeps it on its line.
TEST(TextFileArchiveTest, EveryStringReadsBackAsWrittenAndPlainOnesKeepTheirForm)
{
    struct Case
    {
        const char* name;
        // The row beyond Unicode needs a wchar_t wider than 16 bits, as 0x110000 would otherwise
        // be cut to 0.
        std::wstring text;
        // The line as written, after the label and its blank.
        const char* written;
    };
    // An E before the opening quote marks the escaped form, so a plain text that itself begins
    // with E, inside the quotes, is not mistaken for it. Backslashes are doubled only in the
    // escaped form. Code values take four hexadecimal digits, or eight above FFFF. The last row
    // has 255 quotes, which become 510 characters between the outer quotes but still fit a buffer
    // of 256 when read.
    const Case cases[] = {
        {"plain", L"Commander Vos", "\"Commander Vos\""},
        {"a backslashed path stays plain", L"Textures\\ship.dds", "\"Textures\\ship.dds\""},
        {"plain text that looks like the escaped form", L"E\\u0041", "\"E\\u0041\""},
        {"astral and accented", L"\u00e9\U0001F680", "\"\xC3\xA9\xF0\x9F\x9A\x80\""},
        {"a quote", L"Say \"hi\"", "E\"Say \\\"hi\\\"\""},
        {"CR LF", L"Eve\r\nForged", "E\"Eve\\r\\nForged\""},
        {"tab and backslash once escaped", L"a\tb\\c", "E\"a\\tb\\\\c\""},
        {"other control characters", std::wstring(L"x\x01\x1b\x7f\x85", 5), "E\"x\\u0001\\u001B\\u007F\\u0085\""},
        {"a lone surrogate", std::wstring(1, static_cast<wchar_t>(0xD800)), "E\"\\uD800\""},
        {"beyond Unicode", std::wstring(1, static_cast<wchar_t>(0x110000)), "E\"\\U00110000\""},
        {"an escaped string at its longest", std::wstring(255, L'"'), nullptr},
    };
    for (const bool isBitExact : {false, true})
    {
        ArchiveFile file;
        {
            FileArchive& archive = file.OpenForWrite(FileArchiveSystem::KIND_TEXT, isBitExact);
            for (const Case& c : cases)
            {
                archive.WriteString(L"name", c.text.c_str(), 256);
                // A number after each string shows that the string kept to its own line and that
                // the reader stands on the next one.
                archive.WriteInt(L"after", 7);
            }
        }
        file.Close();
        const std::string body = file.GetBody();
        FileArchive* pArchive = file.OpenForRead(isBitExact);
        ASSERT_NE(pArchive, nullptr);
        size_t lineAt = 0;
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            const size_t lineEnd = body.find("\r\n", lineAt);
            ASSERT_NE(lineEnd, std::string::npos);
            if (c.written != nullptr)
            {
                EXPECT_EQ(body.substr(lineAt, lineEnd - lineAt), std::string("name ") + c.written);
            }
            // Steps over two lines: lineEnd + 2 is the start of the "after" line, and 2 beyond its
            // CR LF the next string's line begins.
            lineAt = body.find("\r\n", lineEnd + 2) + 2;
            wchar_t read[256] = L"unchanged";
            int after = 0;
            pArchive->ReadString(L"name", read, 256);
            pArchive->ReadInt(L"after", after);
            EXPECT_EQ(std::wstring(read), c.text);
            EXPECT_EQ(after, 7);
        }
        EXPECT_FALSE(pArchive->HasFailed());
    }
}

} // namespace Yarv

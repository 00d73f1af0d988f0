/*
 * Pins down the byte layout of binary archives and what a reader gets when the data is too short
 * or a string too long. Values go out through an ArchiveFile, which is closed before its bytes are
 * compared or read back. The file holds bare values behind a four-byte header, with no names or
 * tags, so a reader has to ask for them in the order and with the types they were written. Once a
 * read fails, the archive stays failed and the later reads deliver nothing.
 */
#include "Engine/Archive/BinaryFileArchive.h"
#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/Point.h"
#include "Engine/Math/IntSize.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Matrix44.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Render/Color.h"
#include "Tests/Engine/Archive/ArchiveTestSupport.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace Yarv
{

namespace
{

using Testing::ArchiveFile;
using Testing::Bytes;

// The characters BIN and a line feed, which come before the first value.
const Bytes BINARY_HEADER = {0x42, 0x49, 0x4E, 0x0A};

// Starts from a copy of the header so that the shared constant stays as it is and the cases list
// only the bytes after it.
Bytes WithHeader(const Bytes& body)
{
    Bytes bytes = BINARY_HEADER;
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

// Every kind at once, with values whose bits matter.
struct AllKinds : public Archivable
{
    int integer = 0;
    uint32_t unsignedInteger = 0;
    float number = 0.0f;
    double precise = 0.0;
    bool flag = false;
    // The length 32 is repeated in Load and Save and includes the terminator; change all three
    // together.
    wchar_t text[32] = L"";
    Vector3 vector;
    float four[4] = {};
    Color color;
    IntSize size;
    Point point;
    Rectangle rect;
    Matrix33 rotation;
    Matrix44 transform;

    // Has to mirror Save in order and type. The names passed here are not in the file, so swapping
    // two reads would go unnoticed by the archive and give wrong values.
    void Load(Archive& a) override
    {
        a.ReadInt(L"integer", integer);
        a.ReadInt(L"unsignedInteger", unsignedInteger);
        a.ReadFloat(L"number", number);
        a.ReadDouble(L"precise", precise);
        a.ReadBool(L"flag", flag);
        a.ReadString(L"text", text, 32);
        a.ReadVector3(L"vector", vector);
        a.ReadFloat4(L"four", four);
        a.ReadColor(L"color", color);
        a.ReadIntPair(L"size", size);
        a.ReadIntPair(L"point", point);
        a.ReadRect(L"rect", rect);
        a.ReadMatrix33(L"rotation", rotation);
        a.ReadMatrix44(L"transform", transform);
    }

    void Save(Archive& a) const override
    {
        a.WriteInt(L"integer", integer);
        a.WriteInt(L"unsignedInteger", unsignedInteger);
        a.WriteFloat(L"number", number);
        a.WriteDouble(L"precise", precise);
        a.WriteBool(L"flag", flag);
        a.WriteString(L"text", text, 32);
        a.WriteVector3(L"vector", vector);
        a.WriteFloat4(L"four", four);
        a.WriteColor(L"color", color);
        a.WriteIntPair(L"size", size);
        a.WriteIntPair(L"point", point);
        a.WriteRect(L"rect", rect);
        a.WriteMatrix33(L"rotation", rotation);
        a.WriteMatrix44(L"transform", transform);
    }

    // Picks values that would change if they went through rounded decimal text, a signed type or a
    // plain comparison on the way.
    void Fill()
    {
        integer = -123456;
        // Above INT32_MAX, so it only survives if the unsigned overload keeps all 32 bits.
        unsignedInteger = 0xDEADBEEF;
        number = 0.1f;
        precise = 1.0 / 3.0;
        flag = true;
        // Five UTF-16 units in the file for four characters, because the last one lies beyond
        // U+FFFF and takes a surrogate pair.
        wcscpy(text, L"Ab\u00e9\U0001F600");
        vector = Vector3(0.1f, -0.2f, 1.0e-30f);
        // The float directly above 1.0, which differs from it in the lowest bit alone.
        four[0] = std::nextafter(1.0f, 2.0f);
        // Compares equal to 0.0f, so only its sign bit can show whether it was kept.
        four[3] = -0.0f;
        color = Color(0.2f, 0.4f, 0.6f, 0.8f);
        size = IntSize{1920, 1080};
        point = Point{-5, 7};
        rect = Rectangle(10, 20, 110, 70);
        rotation.SetRotationZ(0.7f);
        transform(3, 1) = 123.456f;
    }
};

} // namespace

TEST(BinaryFileArchiveTest, ValuesAreStoredAsLittleEndianBytes)
{
    struct Case
    {
        const char* name;
        std::function<void(Archive&)> write;
        Bytes expected;
    };
    // Strings are a 32-bit count of UTF-16 units, then two bytes per unit and no terminator:
    // "Alpha" takes 4 + 10 = 14 bytes. U+1F600 becomes the pair D83D DE00, so its count is 2 and
    // its bytes are 3D D8 00 DE. A bool takes one byte, while WriteBits takes a full four whatever
    // bit count it is given.
    const Case cases[] = {
        {"int 1", [](Archive& a) { a.WriteInt(L"x", 1); }, {0x01, 0x00, 0x00, 0x00}},
        {"int -1", [](Archive& a) { a.WriteInt(L"x", -1); }, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"unsigned", [](Archive& a) { a.WriteInt(L"x", 0x12345678u); }, {0x78, 0x56, 0x34, 0x12}},
        {"bits ignore their count", [](Archive& a) { a.WriteBits(L"x", 5, 3); }, {0x05, 0x00, 0x00, 0x00}},
        {"float 1", [](Archive& a) { a.WriteFloat(L"x", 1.0f); }, {0x00, 0x00, 0x80, 0x3F}},
        {"double 1", [](Archive& a) { a.WriteDouble(L"x", 1.0); }, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
        {"true", [](Archive& a) { a.WriteBool(L"x", true); }, {0x01}},
        {"false", [](Archive& a) { a.WriteBool(L"x", false); }, {0x00}},
        {"string",
         [](Archive& a) { a.WriteString(L"x", L"Alpha", 256); },
         {0x05, 0x00, 0x00, 0x00, 0x41, 0x00, 0x6C, 0x00, 0x70, 0x00, 0x68, 0x00, 0x61, 0x00}},
        {"empty string", [](Archive& a) { a.WriteString(L"x", L"", 256); }, {0x00, 0x00, 0x00, 0x00}},
        {"string beyond the basic plane",
         [](Archive& a) { a.WriteString(L"x", L"\U0001F600", 256); },
         {0x02, 0x00, 0x00, 0x00, 0x3D, 0xD8, 0x00, 0xDE}},
        {"rectangle as its edges",
         [](Archive& a) { a.WriteRect(L"x", Rectangle(10, 20, 110, 70)); },
         {10, 0, 0, 0, 20, 0, 0, 0, 110, 0, 0, 0, 70, 0, 0, 0}},
        {"size pair",
         [](Archive& a) {
             a.WriteIntPair(L"x", IntSize{2, 3});
         },
         {2, 0, 0, 0, 3, 0, 0, 0}},
        {"colour red, green, blue, alpha",
         [](Archive& a) { a.WriteColor(L"x", Color(1.0f, 0.0f, 0.5f, 1.0f)); },
         {0, 0, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0x3F, 0, 0, 0x80, 0x3F}},
        {"vector",
         [](Archive& a) { a.WriteVector3(L"x", Vector3(1.0f, 0.0f, -2.0f)); },
         {0, 0, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0xC0}},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        ArchiveFile file("archive.bin");
        testCase.write(file.OpenForWrite(FileArchiveSystem::KIND_BINARY));
        // The bytes are compared only after closing, when the whole file has been written out.
        file.Close();
        EXPECT_EQ(Testing::ReadFileBytes(file.GetPath()), WithHeader(testCase.expected));
    }
}

TEST(BinaryFileArchiveTest, ObjectReadsBackBitForBit)
{
    AllKinds saved;
    saved.Fill();
    ArchiveFile file("archive.bin");
    saved.Save(file.OpenForWrite(FileArchiveSystem::KIND_BINARY));
    file.Close();

    AllKinds loaded;
    FileArchive* pArchive = file.OpenForRead();
    ASSERT_NE(pArchive, nullptr);
    loaded.Load(*pArchive);
    EXPECT_FALSE(pArchive->HasFailed());
    // Zero means Load has used up what Save wrote. A value missing from Load would leave bytes
    // behind here.
    EXPECT_EQ(pArchive->GetMaxRemainingValueCount(), 0);

    // Saving the loaded object again gives the same bytes.
    ArchiveFile again("again.bin");
    loaded.Save(again.OpenForWrite(FileArchiveSystem::KIND_BINARY));
    again.Close();
    // Comparing the two files covers each field down to its bits, without needing an equality
    // operator for the vector, matrix and colour types.
    EXPECT_EQ(Testing::ReadFileBytes(again.GetPath()), Testing::ReadFileBytes(file.GetPath()));
    EXPECT_EQ(std::wstring(loaded.text), L"Ab\u00e9\U0001F600");
    EXPECT_TRUE(std::signbit(loaded.four[3]));
}

TEST(BinaryFileArchiveTest, OverlongStringIsCutAndTheValuesAfterItStayInStep)
{
    ArchiveFile file("archive.bin");
    FileArchive& writer = file.OpenForWrite(FileArchiveSystem::KIND_BINARY);
    writer.WriteString(L"name", L"abcdefghij", 256);
    writer.WriteInt(L"after", 42);
    file.Close();

    Testing::ExpectedReports reports;
    FileArchive* pArchive = file.OpenForRead();
    wchar_t buffer[8];
    // A marker just behind the four characters that ReadString is told about. The real buffer is
    // larger, so an overrun would show up here instead of damaging the stack.
    buffer[4] = L'#';
    int after = 0;
    pArchive->ReadString(L"name", buffer, 4);
    pArchive->ReadInt(L"after", after);
    EXPECT_EQ(std::wstring(buffer), L"abc");
    EXPECT_EQ(buffer[4], L'#');
    // Three of the ten characters are kept with a terminator. The other seven, 14 bytes, must
    // still be stepped over, or this int would be read from the middle of the text.
    EXPECT_EQ(after, 42);
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"numChars < bufferSize"}));
}

TEST(BinaryFileArchiveTest, ShortFileFailsOnceAndLeavesTheRestUnchanged)
{
    struct Case
    {
        const char* name;
        Bytes body;
        // A string count is checked against the bytes left before anything is read: the file's
        // rest is never walked, and no short read is reported.
        int reportCount;
    };
    // The counts aim at the arithmetic of the length check. 2^31 units of two bytes are 2^32
    // bytes, which wraps to 0 in 32 bits and would seem to fit. A count of 2 needs four bytes
    // where two are left, and 0xFFFFFFFE is -2 when taken as signed.
    const Case cases[] = {
        {"int cut in half", {0x07, 0x00}, 1},
        {"string count beyond the file", {0xFF, 0xFF, 0xFF, 0x7F, 0x41, 0x00}, 0},
        {"string count of 2^31", {0x00, 0x00, 0x00, 0x80, 0x41, 0x00}, 0},
        {"string count one unit beyond the file", {0x02, 0x00, 0x00, 0x00, 0x41, 0x00}, 0},
        {"negative string count", {0xFE, 0xFF, 0xFF, 0xFF, 0x41, 0x00}, 0},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        ArchiveFile file("archive.bin");
        Testing::WriteFileBytes(file.GetPath(), WithHeader(testCase.body));
        Testing::ExpectedReports reports;
        FileArchive* pArchive = file.OpenForRead();
        ASSERT_NE(pArchive, nullptr);
        // The start values are ones the file does not contain, so an untouched variable can be
        // told from one set to zero.
        int first = -1;
        wchar_t text[8] = L"keep";
        int second = -1;
        float third = -1.0f;
        // The int case is the only one with a two-byte body, so the size is enough to choose the
        // first read.
        if (testCase.body.size() == 2)
        {
            pArchive->ReadInt(L"first", first);
        }
        else
        {
            pArchive->ReadString(L"text", text, 8);
        }
        pArchive->ReadInt(L"second", second);
        pArchive->ReadFloat(L"third", third);
        EXPECT_TRUE(pArchive->HasFailed());
        EXPECT_EQ(first, -1);
        EXPECT_EQ(second, -1);
        EXPECT_EQ(third, -1.0f);
        if (testCase.body.size() != 2)
        {
            // A string that fails is emptied, unlike a number, which keeps its old value.
            EXPECT_STREQ(text, L"");
        }
        // The reads after the failure add no reports of their own, although the bytes left could
        // not hold an int either.
        EXPECT_EQ(reports.GetCount(), testCase.reportCount);
        file.Close();
    }
}

} // namespace Yarv

/*
 * Checks that a Variant keeps its type and value through an archive file, and that its type is
 * decided by its setters and not by the file. The archive tests fill an ArchiveFile, close it,
 * open it for reading and read into variants. Failed engine checks are caught by ExpectedReports,
 * whose list of expressions is then compared.
 */
#include "Engine/Core/Variant.h"
#include "Tests/Engine/Archive/ArchiveTestSupport.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>

namespace Yarv
{

TEST(VariantTest, EveryTypeReadsBackWhatItWrote)
{
    // The same round trip runs for both file kinds, so a value must survive as text and as binary.
    for (const int kind : {FileArchiveSystem::KIND_TEXT, FileArchiveSystem::KIND_BINARY})
    {
        SCOPED_TRACE(kind);
        Variant<16> text, number, fraction, flag, color;
        text.SetString(L"Nine Suns");
        number.SetInt(-42);
        fraction.SetFloat(0.25f);
        flag.SetBool(true);
        color.SetColor(Color(1.0f, 0.0f, 0.0f, 1.0f));

        Testing::ArchiveFile file;
        Archive& writer = file.OpenForWrite(kind);
        // All five values share one label, so only their order tells them apart. The reading loop
        // below must keep the same order.
        for (const Variant<16>* pValue : {&text, &number, &fraction, &flag, &color})
        {
            writer.WriteSingleLine(L"value", *pValue);
        }
        file.Close();

        // The readers' types come from their own defaults, never from the file.
        Variant<16> readText, readNumber, readFraction, readFlag, readColor;
        readText.SetString(L"");
        readNumber.SetInt(0);
        readFraction.SetFloat(0.0f);
        readFlag.SetBool(false);
        readColor.SetColor(Color());
        FileArchive* pReader = file.OpenForRead();
        ASSERT_NE(pReader, nullptr);
        for (Variant<16>* pValue : {&readText, &readNumber, &readFraction, &readFlag, &readColor})
        {
            pReader->ReadSingleLine(L"value", *pValue);
        }
        file.Close();
        EXPECT_STREQ(readText.GetString(), L"Nine Suns");
        EXPECT_EQ(readNumber.GetInt(), -42);
        // An exact comparison works because 0.25 is a power of two, which a float holds without
        // rounding.
        EXPECT_EQ(readFraction.GetFloat(), 0.25f);
        EXPECT_TRUE(readFlag.GetBool());
        EXPECT_EQ(readColor.GetColor(), Color(1.0f, 0.0f, 0.0f, 1.0f));
    }
}

// The label matches but its quoted text is no integer. The failed read is reported once, and the
// variant stays an INT holding 5.
TEST(VariantTest, FileCannotChangeTheType)
{
    Testing::ArchiveFile file;
    file.SetBody("value \"text\"\n");
    Variant<16> number;
    number.SetInt(5);
    FileArchive* pReader = file.OpenForRead();
    ASSERT_NE(pReader, nullptr);
    Testing::ExpectedReports reports;
    pReader->ReadSingleLine(L"value", number);
    file.Close();
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"result == 1"}));
    EXPECT_EQ(number.GetDataType(), DataType::INT);
    EXPECT_EQ(number.GetInt(), 5);
}

// Neither label read here is in the file, which holds only "other". The integer keeps its 5, while
// the white colour ends with all four components at zero, alpha included.
TEST(VariantTest, MissingLabelKeepsAValueButBlanksAColour)
{
    Testing::ArchiveFile file;
    file.SetBody("other 1\n");
    Variant<16> number, color;
    number.SetInt(5);
    color.SetColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
    FileArchive* pReader = file.OpenForRead();
    ASSERT_NE(pReader, nullptr);
    Testing::ExpectedReports reports;
    pReader->ReadSingleLine(L"number", number);
    pReader->ReadSingleLine(L"color", color);
    file.Close();
    EXPECT_EQ(reports.GetCount(), 2);
    EXPECT_EQ(number.GetInt(), 5);
    EXPECT_EQ(color.GetColor(), Color(0.0f, 0.0f, 0.0f, 0.0f));
}

TEST(VariantTest, SettersChangeTheTypeAndGettersAskForIt)
{
    Variant<8> value;
    EXPECT_FALSE(value.HasValue());
    EXPECT_EQ(value.GetDataType(), DataType::NONE);

    value.SetString(L"abc");
    // The second setter replaces both text and type, so the getters below, GetString among them,
    // ask for the wrong type.
    value.SetBool(true);
    EXPECT_EQ(value.GetDataType(), DataType::BOOL);
    Testing::ExpectedReports reports;
    value.GetString();
    value.GetInt();
    value.GetFloat();
    value.GetColor();
    EXPECT_EQ(reports.GetExpressions(),
              (std::vector<std::wstring>{L"m_DataType == DataType::STRING", L"m_DataType == DataType::INT",
                                         L"m_DataType == DataType::FLOAT", L"m_DataType == DataType::COLOR"}));

    // A text longer than the variant holds is cut to N - 1 characters.
    value.SetString(L"far too long");
    // GetExpressions above has already taken the four getter reports, so these two come from
    // SetString alone. With N = 8, seven characters remain: "far too".
    EXPECT_EQ(reports.GetCount(), 2);
    EXPECT_STREQ(value.GetString(), L"far too");
}

// With no type set there is no format to use, so Write adds nothing to the file and Read leaves
// the variant without a value. Each call makes one report.
TEST(VariantTest, VariantWithoutAValueIsNeitherReadNorWritten)
{
    Testing::ArchiveFile file;
    Variant<8> empty;
    Testing::ExpectedReports reports;
    empty.Write(L"value", file.OpenForWrite(FileArchiveSystem::KIND_TEXT));
    file.Close();
    EXPECT_EQ(file.GetBody(), "");

    file.SetBody("value 1\n");
    FileArchive* pReader = file.OpenForRead();
    ASSERT_NE(pReader, nullptr);
    empty.Read(L"value", *pReader);
    file.Close();
    EXPECT_FALSE(empty.HasValue());
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"false", L"false"}));
}

} // namespace Yarv

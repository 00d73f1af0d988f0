/*
 * Checks a string whose capacity is a template argument that includes the terminator. Construction
 * from an overlong or null text reports and still leaves a terminated string, while
 * AssignTruncated is the way to cut on purpose. The remaining checks cover copying,
 * self-assignment and direct access to the buffer.
 */
#include "Engine/String/FixedString.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{

namespace
{

TEST(FixedStringTest, ConstructionCopiesAndCuts)
{
    EXPECT_EQ(std::wstring(FixedString<8>().GetText()), L"");
    EXPECT_EQ(std::wstring(FixedString<8>(L"fleet").GetText()), L"fleet");
    // Start 1 and count 3 take "bcd" out of "abcdef".
    EXPECT_EQ(std::wstring(FixedString<8>(L"abcdef", 1, 3).GetText()), L"bcd");

    Testing::ExpectedReports reports;
    // Six characters meet room for three. Two reports follow in this order: the length check, then
    // the failed copy.
    FixedString<4> cut(L"abcdef");
    EXPECT_EQ(std::wstring(cut.GetText()), L"abc");
    EXPECT_EQ(reports.GetExpressions(),
              (std::vector<std::wstring>{L"GetLength( source ) < destination.m_BufferSize", L"! FAILED( hr )"}));
}

TEST(FixedStringTest, NullTextIsReportedAndLeavesTheStringEmpty)
{
    Testing::ExpectedReports reports;
    FixedString<8> text(static_cast<const wchar_t*>(nullptr));
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"s != NULL"}));
}

TEST(FixedStringTest, AssignTruncatedCutsSilently)
{
    FixedString<21> name;
    const std::wstring longText(30, L'n');
    // A capacity of 21 keeps 20 of the 30 characters.
    name.AssignTruncated(longText.c_str());
    EXPECT_EQ(std::wstring(name.GetText()), std::wstring(20, L'n'));
    name.AssignTruncated(L"short");
    EXPECT_EQ(std::wstring(name.GetText()), L"short");
}

TEST(FixedStringTest, AssignmentAppendAndClear)
{
    FixedString<16> text;
    text = L"abc";
    text.Append(L"def");
    EXPECT_EQ(std::wstring(text.GetText()), L"abcdef");
    EXPECT_EQ(text.GetLength(), 6);
    text = text; // the same buffer: nothing happens
    text = text.GetText();
    EXPECT_EQ(std::wstring(text.GetText()), L"abcdef");
    FixedString<16> other;
    other = text;
    EXPECT_TRUE(other == L"abcdef");
    text.Clear();
    EXPECT_TRUE(text.IsEmpty());
    // The assignment copied the characters, so clearing the source leaves this string alone.
    EXPECT_EQ(std::wstring(other.GetText()), L"abcdef");

    const StringBuffer buffer = other.GetStringBuffer();
    EXPECT_EQ(buffer.m_Buffer, other.GetText());
    EXPECT_EQ(buffer.m_BufferSize, 16);
}

} // namespace

} // namespace Yarv

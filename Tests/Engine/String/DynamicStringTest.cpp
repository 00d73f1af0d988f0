/*
 * Checks a growable wide string by watching its text together with its buffer size. The size
 * counts the terminator, rises only as far as the text needs and stays put when the text gets
 * shorter. Sources that lie inside the string's own buffer get separate checks, since growing or
 * moving could destroy them in mid-copy.
 */
#include "Engine/String/DynamicString.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>
#include <string>

namespace Yarv
{

namespace
{

TEST(DynamicStringTest, GrowsToExactlyTheSizeNeeded)
{
    DynamicString text(L"");
    EXPECT_EQ(text.GetBufferSize(), 1);
    EXPECT_EQ(std::wstring(text.GetText()), L"");
    // Three characters and the terminator make 4; two more make 6, so growth leaves no spare room.
    text.Append(L"abc");
    EXPECT_EQ(text.GetBufferSize(), 4);
    EXPECT_EQ(std::wstring(text.GetText()), L"abc");
    text.Append(L"de");
    EXPECT_EQ(text.GetBufferSize(), 6);
    EXPECT_EQ(std::wstring(text.GetText()), L"abcde");

    DynamicString made(L"fleet");
    EXPECT_EQ(made.GetBufferSize(), 6);
    DynamicString defaulted;
    EXPECT_EQ(defaulted.GetBufferSize(), 1);
}

TEST(DynamicStringTest, NeverShrinks)
{
    DynamicString text(L"a longer text");
    const int size = text.GetBufferSize();
    text.Assign(L"short");
    EXPECT_EQ(text.GetBufferSize(), size);
    EXPECT_EQ(std::wstring(text.GetText()), L"short");
    text.Clear();
    EXPECT_EQ(text.GetBufferSize(), size);
    EXPECT_EQ(std::wstring(text.GetText()), L"");
    text.Append(L"abc");
    EXPECT_EQ(text.GetBufferSize(), size);
    EXPECT_EQ(std::wstring(text.GetText()), L"abc");
}

TEST(DynamicStringTest, AssignGrowsAndSkipsItsOwnText)
{
    DynamicString text(L"ab");
    text.Assign(L"a much longer text");
    EXPECT_EQ(std::wstring(text.GetText()), L"a much longer text");
    EXPECT_EQ(text.GetBufferSize(), 19);
    text.Assign(text.GetText());
    EXPECT_EQ(std::wstring(text.GetText()), L"a much longer text");
    // A tail of its own text moves to the front.
    text.Assign(text.GetText() + 7);
    EXPECT_EQ(std::wstring(text.GetText()), L"longer text");
}

TEST(DynamicStringTest, AppendingItsOwnTextWhileGrowingReadsNoFreedMemory)
{
    DynamicString text(L"abc");
    // This needs 7 elements where 4 exist, so the source sits in the very buffer that growth
    // replaces.
    text.Append(text.GetText());
    EXPECT_EQ(std::wstring(text.GetText()), L"abcabc");
    EXPECT_EQ(text.GetBufferSize(), 7);
}

TEST(DynamicStringTest, ConvertNewlineEscapes)
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* expected;
    };
    // Only a backslash directly followed by n changes. With two backslashes and an n, the first
    // stays and the second joins the n.
    const Case cases[] = {
        {L"A\\nB", L"A\nB"},  {L"A\\tB", L"A\\tB"}, {L"\\n\\n", L"\n\n"}, {L"\\", L"\\"},
        {L"end\\", L"end\\"}, {L"\\\\n", L"\\\n"},  {L"", L""},           {L"no escapes", L"no escapes"},
    };
    for (const Case& c : cases)
    {
        DynamicString text(c.text);
        const int size = text.GetBufferSize();
        text.ConvertNewlineEscapes();
        EXPECT_EQ(std::wstring(text.GetText()), c.expected) << c.text;
        EXPECT_EQ(text.GetBufferSize(), size);
    }
}

TEST(DynamicStringTest, StringBufferWritesIntoTheString)
{
    DynamicString text(L"0123456789");
    // Format writes around the string's own methods, so GetLength must then find 3, not the
    // earlier 10.
    String::Format(text.GetStringBuffer(), L"%d-%d", 4, 2);
    EXPECT_EQ(std::wstring(text.GetText()), L"4-2");
    EXPECT_EQ(text.GetLength(), 3);
}

} // namespace

} // namespace Yarv

/*
 * Checks the functions of String that copy, edit, compare, search and convert wide text in buffers
 * of a fixed size. A StringBuffer pairs a buffer with its capacity, which counts the terminator;
 * text that does not fit is cut and still terminated, and the failed checks are reported.
 * Testing::ExpectedReports collects the reports as the text of the failed expression, in the order
 * they were made, and the tests compare that list along with the buffer.
 */
#include "Engine/String/String.h"
#include "Engine/String/FixedString.h"
#include "Tests/Support/ReportRecorder.h"

#include <cwctype>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{

namespace
{

// Reports are compared as text, blanks included, so rewording one of these checks in String means
// changing the constant here too.
const wchar_t* const LENGTH_REPORT = L"GetLength( source ) < destination.m_BufferSize";
const wchar_t* const APPEND_REPORT =
    L"GetLength( destination.m_Buffer ) + GetLength( source ) < destination.m_BufferSize";
// Follows the report of a failed size check when the text was cut, so these cases list two
// entries.
const wchar_t* const FAILED_REPORT = L"! FAILED( hr )";

using Reports = std::vector<std::wstring>;

TEST(StringTest, CopyCutsAnOverlongTextAndReportsIt)
{
    struct Case
    {
        const wchar_t* source;
        // Includes the terminator: a capacity of 4 keeps three characters of "abcdef", and a
        // capacity of 1 keeps none of "a" but still ends the text. It is smaller than the real
        // buffer of 16.
        int capacity;
        const wchar_t* expected;
        Reports reports;
    };
    const Case cases[] = {
        {L"abcdef", 4, L"abc", {LENGTH_REPORT, FAILED_REPORT}},
        {L"abc", 4, L"abc", {}},
        {L"", 1, L"", {}},
        {L"a", 1, L"", {LENGTH_REPORT, FAILED_REPORT}},
    };
    for (const Case& c : cases)
    {
        Testing::ExpectedReports reports;
        wchar_t buffer[16];
        String::Copy(StringBuffer(buffer, c.capacity), c.source);
        EXPECT_EQ(std::wstring(buffer), c.expected) << c.source;
        EXPECT_EQ(reports.GetExpressions(), c.reports) << c.source;
    }
}

TEST(StringTest, CopyIntoNoRoomWritesNothing)
{
    Testing::ExpectedReports reports;
    // With a capacity of 0 there is no place even for a terminator, so the x has to survive.
    wchar_t buffer[2] = {L'x', 0};
    String::Copy(StringBuffer(buffer, 0), L"a");
    EXPECT_EQ(buffer[0], L'x');
    // The empty buffer is reported first; then the length check fails as well, since 1 < 0 is
    // false, and the copy fails with it.
    EXPECT_EQ(reports.GetExpressions(), (Reports{L"destination.m_BufferSize >= 1", LENGTH_REPORT, FAILED_REPORT}));
}

TEST(StringTest, CopyOntoItselfIsReportedAndKeepsTheText)
{
    Testing::ExpectedReports reports;
    wchar_t buffer[8] = L"abc";
    String::Copy(StringBuffer(buffer), buffer);
    EXPECT_EQ(std::wstring(buffer), L"abc");
    // The only report: a source that is the destination itself is caught by comparing the
    // pointers, before any size check.
    EXPECT_EQ(reports.GetExpressions(), (Reports{L"destination.m_Buffer != source"}));
}

TEST(StringTest, CopySubStringCopiesAtMostTheCount)
{
    wchar_t buffer[8];
    // The last two arguments are the start and the count: from index 2, three characters.
    String::CopySubString(StringBuffer(buffer), L"abcdef", 2, 3);
    EXPECT_EQ(std::wstring(buffer), L"cde");
    // Stops early at the end of the source.
    String::CopySubString(StringBuffer(buffer), L"abcdef", 4, 5);
    EXPECT_EQ(std::wstring(buffer), L"ef");
    String::CopySubString(StringBuffer(buffer), L"abcdef", 0, 0);
    EXPECT_EQ(std::wstring(buffer), L"");

    Testing::ExpectedReports reports;
    // The check looks at the count asked for, 4 < 3, and the copy then keeps the two characters
    // that fit beside the terminator.
    String::CopySubString(StringBuffer(buffer, 3), L"abcdef", 0, 4);
    EXPECT_EQ(std::wstring(buffer), L"ab");
    EXPECT_EQ(reports.GetExpressions(), (Reports{L"nCount < destination.m_BufferSize", FAILED_REPORT}));
}

TEST(StringTest, AppendIsBoundedByTheCapacity)
{
    struct Case
    {
        int capacity;
        const wchar_t* expected;
        Reports reports;
    };
    // "ab" and "cd" need 5 places with the terminator. At 4 the check 2 + 2 < 4 fails and only the
    // c fits; at 3 the buffer is already full and nothing is added.
    const Case cases[] = {
        {5, L"abcd", {}},
        {4, L"abc", {APPEND_REPORT, FAILED_REPORT}},
        {3, L"ab", {APPEND_REPORT, FAILED_REPORT}},
    };
    for (const Case& c : cases)
    {
        Testing::ExpectedReports reports;
        wchar_t buffer[8] = L"ab";
        String::Append(StringBuffer(buffer, c.capacity), L"cd");
        EXPECT_EQ(std::wstring(buffer), c.expected) << c.capacity;
        EXPECT_EQ(reports.GetExpressions(), c.reports) << c.capacity;
    }
}

TEST(StringTest, AppendToAnUnterminatedBufferLeavesItUnchanged)
{
    Testing::ExpectedReports reports;
    // All four places hold letters, so there is no end to append at. Searching beyond the capacity
    // for a terminator would read outside the buffer.
    wchar_t buffer[4] = {L'w', L'x', L'y', L'z'};
    String::Append(StringBuffer(buffer), L"a");
    EXPECT_EQ(std::wstring(buffer, 4), L"wxyz");
    EXPECT_EQ(reports.GetExpressions(), (Reports{APPEND_REPORT, FAILED_REPORT}));
}

TEST(StringTest, AppendCharAndAppendRepeated)
{
    wchar_t buffer[4] = L"ab";
    String::AppendChar(L'c', StringBuffer(buffer));
    EXPECT_EQ(std::wstring(buffer), L"abc");
    // A full destination is left as it is, silently.
    String::AppendChar(L'd', StringBuffer(buffer));
    EXPECT_EQ(std::wstring(buffer), L"abc");

    wchar_t repeated[16] = L"";
    String::AppendRepeated(3, StringBuffer(repeated), L"ab");
    EXPECT_EQ(std::wstring(repeated), L"ababab");
    String::AppendRepeated(0, StringBuffer(repeated), L"x");
    // A negative number of repeats adds nothing, like 0.
    String::AppendRepeated(-2, StringBuffer(repeated), L"x");
    EXPECT_EQ(std::wstring(repeated), L"ababab");
}

TEST(StringTest, CompareUsesCodeUnitsNotLetters)
{
    // The code of a is 0x61 and that of B is 0x42, so a comes after B, unlike in a dictionary. The
    // result is exactly -1, 0 or 1 and not a difference of codes.
    EXPECT_EQ(String::Compare(L"a", L"B"), 1);
    EXPECT_EQ(String::Compare(L"ab", L"abc"), -1);
    EXPECT_EQ(String::Compare(L"abc", L"ab"), 1);
    EXPECT_EQ(String::Compare(L"fleet", L"fleet"), 0);
    EXPECT_EQ(String::Compare(L"", L""), 0);
    EXPECT_EQ(String::Compare(L"\x00E9", L"z"), 1);
    // Characters beyond 16 bits are whole characters: they neither end the text nor equal the
    // character of their low bits.
    EXPECT_EQ(String::Compare(L"\U00010000a", L"\U00010000b"), -1);
    // The low 16 bits of 0x10041 are 0x41, the code of A, so a comparison that cut characters to
    // 16 bits would call these equal.
    EXPECT_EQ(String::Compare(L"\U00010041", L"A"), 1);
    EXPECT_TRUE(String::IsEqual(L"x", L"x"));
    EXPECT_FALSE(String::IsEqual(L"x", L"X"));
}

TEST(StringTest, IsEqualNoCase)
{
    EXPECT_TRUE(String::IsEqualNoCase(L"Fleet", L"FLEET"));
    EXPECT_FALSE(String::IsEqualNoCase(L"Fleet", L"Fleets"));
    EXPECT_TRUE(String::IsEqualNoCase(L"", L""));
    EXPECT_FALSE(String::IsEqualNoCase(L"a", L"b"));
}

TEST(StringTest, LettersBeyondAsciiFoldTheirCase)
{
    // Latin, Greek and Cyrillic keep their capitals 32 below the small letters.
    EXPECT_EQ(String::ToUpper(L'\x00E9'), L'\x00C9');
    EXPECT_EQ(String::ToUpper(L'\x03B1'), L'\x0391');
    EXPECT_EQ(String::ToUpper(L'\x0430'), L'\x0410');
    EXPECT_EQ(String::ToUpper(L'\x00C9'), L'\x00C9');
    EXPECT_TRUE(String::IsEqualNoCase(L"\x00C4rger", L"\x00E4RGER"));
    EXPECT_TRUE(String::IsEqualNoCase(L"\x0424\x043B\x043E\x0442", L"\x0444\x041B\x041E\x0422"));
    wchar_t text[] = L"\x00C0\x00C9\x0391\x0416Z";
    // Adds 32 to each capital, whatever its alphabet: 0xC0 becomes 0xE0 and 0x416 becomes 0x436.
    String::ToLower(text);
    EXPECT_EQ(std::wstring(text), L"\x00E0\x00E9\x03B1\x0436z");
    EXPECT_EQ(String::GetNameDistance(L"\x00C9lan", L"\x00E9LAN"), 0);
}

TEST(StringTest, InsertMovesTheRestRight)
{
    wchar_t buffer[8] = L"bc";
    String::Insert(StringBuffer(buffer), 0, L'a');
    EXPECT_EQ(std::wstring(buffer), L"abc");
    // A position equal to the length is allowed and appends; one more is out of range, as the full
    // buffer shows below.
    String::Insert(StringBuffer(buffer), 3, L'd');
    EXPECT_EQ(std::wstring(buffer), L"abcd");
    String::Insert(StringBuffer(buffer), 2, L'-');
    EXPECT_EQ(std::wstring(buffer), L"ab-cd");

    Testing::ExpectedReports reports;
    wchar_t full[4] = L"abc";
    // Three letters and the new one need 5 places with the terminator and the buffer has 4, so
    // nothing is moved or written.
    String::Insert(StringBuffer(full), 1, L'x');
    EXPECT_EQ(std::wstring(full), L"abc");
    String::Insert(StringBuffer(full), 4, L'x');
    String::Insert(StringBuffer(full), -1, L'x');
    EXPECT_EQ(std::wstring(full), L"abc");
    // Five reports from three calls: the first fails on size alone, the other two on their
    // position and then on size too, because the buffer is full each time.
    EXPECT_EQ(
        reports.GetExpressions(),
        (Reports{L"newLength < destination.m_BufferSize", L"position <= GetLength( destination.m_Buffer )",
                 L"newLength < destination.m_BufferSize", L"position >= 0", L"newLength < destination.m_BufferSize"}));
}

TEST(StringTest, ReplaceDoesNotOverlapOrRescan)
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* search;
        const wchar_t* replacement;
        const wchar_t* expected;
    };
    // The search runs from left to right and goes on behind the inserted text. "aaa" gives "ba",
    // as only one a is left after the first match; replacing a by aa ends at "aaaa" because
    // inserted letters are not searched again.
    const Case cases[] = {
        {L"aaaa", L"aa", L"b", L"bb"},  {L"aaa", L"aa", L"b", L"ba"}, {L"a\nb\n", L"\n", L"\r\n", L"a\r\nb\r\n"},
        {L"abc", L"x", L"y", L"abc"},   {L"", L"x", L"y", L""},       {L"aa", L"a", L"aa", L"aaaa"},
        {L"hello", L"hello", L"", L""},
    };
    for (const Case& c : cases)
    {
        wchar_t buffer[32];
        String::Copy(StringBuffer(buffer), c.text);
        String::Replace(StringBuffer(buffer), c.search, c.replacement);
        EXPECT_EQ(std::wstring(buffer), c.expected) << c.text;
    }
}

TEST(StringTest, ReplaceCutsAGrowingTextAtTheCapacity)
{
    Testing::ExpectedReports reports;
    wchar_t buffer[6] = L"a.b.c";
    String::Replace(StringBuffer(buffer), L".", L"--");
    // The whole result "a--b--c" has seven characters, and a capacity of 6 keeps the first five.
    EXPECT_EQ(std::wstring(buffer), L"a--b-");
    EXPECT_FALSE(reports.GetExpressions().empty());
    // How many reports are made is left open; only their kind is fixed, since any piece that no
    // longer fits may add its own.
    for (const std::wstring& expression : reports.GetExpressions())
    {
        EXPECT_TRUE(expression == APPEND_REPORT || expression == FAILED_REPORT) << expression;
    }
}

TEST(StringTest, ReplaceWorksOnTheFirst2023Characters)
{
    std::vector<wchar_t> buffer(3000);
    const std::wstring text(2500, L'a');
    String::Copy(StringBuffer(buffer.data(), 3000), text.c_str());
    Testing::ExpectedReports reports;
    String::Replace(StringBuffer(buffer.data(), 3000), L"a", L"b");
    // The text shrinks to 2023 characters although the buffer has room for all 2500. The reports
    // are the ones Copy makes when it cuts.
    EXPECT_EQ(std::wstring(buffer.data()), std::wstring(2023, L'b'));
    EXPECT_EQ(reports.GetExpressions(), (Reports{LENGTH_REPORT, FAILED_REPORT}));
}

TEST(StringTest, FindFindCharAndFindLastChar)
{
    const wchar_t* text = L"one\\two\\three";
    EXPECT_EQ(String::Find(text, L"two"), text + 4);
    EXPECT_EQ(String::Find(text, L"four"), nullptr);
    EXPECT_EQ(String::FindChar(text, L'w'), text + 5);
    EXPECT_EQ(String::FindChar(text, L'z'), nullptr);
    // Without a second argument the last backslash is searched for, here at index 7.
    EXPECT_EQ(String::FindLastChar(text), text + 7);
    EXPECT_EQ(String::FindLastChar(L"no separators"), nullptr);
}

TEST(StringTest, CaseAndCharacterClasses)
{
    EXPECT_EQ(String::ToUpper(L'a'), L'A');
    EXPECT_EQ(String::ToUpper(L'Z'), L'Z');
    EXPECT_EQ(String::ToUpper(L'1'), L'1');
    wchar_t text[] = L"MiXeD 42";
    // Works in place and returns the pointer it was given.
    EXPECT_EQ(String::ToLower(text), text);
    EXPECT_EQ(std::wstring(text), L"mixed 42");

    // An empty text counts as whitespace, as it holds nothing else.
    EXPECT_TRUE(String::IsWhitespace(L""));
    EXPECT_TRUE(String::IsWhitespace(L" \t\r\n"));
    EXPECT_FALSE(String::IsWhitespace(L" x "));
    // Goes through every ASCII code, control characters included, so IsSpace must agree with the C
    // library on vertical tab and form feed as well.
    for (wchar_t c = 0; c < 0x80; ++c)
    {
        EXPECT_EQ(String::IsSpace(c), iswspace(static_cast<wint_t>(c)) != 0) << static_cast<int>(c);
    }
    EXPECT_TRUE(String::IsSpace(L'\t'));
    EXPECT_TRUE(String::IsDigit(L'7'));
    EXPECT_FALSE(String::IsDigit(L'x'));
    EXPECT_TRUE(String::IsAlphaNumeric(L'x'));
    EXPECT_FALSE(String::IsAlphaNumeric(L'-'));
}

TEST(StringTest, TokenizeKeepsItsPosition)
{
    wchar_t text[] = L"a, b,,c";
    std::vector<std::wstring> tokens;
    // The first call passes the text, the later ones null to go on from the kept position. Comma
    // and blank both separate, and several in a row count as one, so "b,,c" yields no empty token.
    for (wchar_t* token = String::Tokenize(text, L", "); token != nullptr; token = String::Tokenize(nullptr, L", "))
    {
        tokens.push_back(token);
    }
    EXPECT_EQ(tokens, (std::vector<std::wstring>{L"a", L"b", L"c"}));
}

TEST(StringTest, GetLengthOfRange)
{
    const wchar_t* text = L"abcdef";
    // The end pointer is not part of the range: 4 - 1 = 3.
    EXPECT_EQ(String::GetLengthOfRange(text + 1, text + 4), 3);
    Testing::ExpectedReports reports;
    // Only the report is checked for a range given backwards, not the value that comes back.
    String::GetLengthOfRange(text + 4, text + 1);
    EXPECT_EQ(reports.GetExpressions(), (Reports{L"pStringBegin < pStringEnd"}));
}

TEST(StringTest, NameDistanceIsZeroOnlyForNamesEqualWithoutCase)
{
    EXPECT_EQ(String::GetNameDistance(L"Vortex", L"vORTEX"), 0);
    EXPECT_EQ(String::GetNameDistance(L"", L""), 0);
    EXPECT_GT(String::GetNameDistance(L"Vortex", L"Vortez"), 0);
    EXPECT_GT(String::GetNameDistance(L"Vortex", L"Vortexx"), 0);
    // A differing first letter counts, not only the last one.
    EXPECT_GT(String::GetNameDistance(L"Aaaa", L"Baaa"), 0);
    // The distance has to rank names as well: one wrong letter is nearer than another word.
    EXPECT_LT(String::GetNameDistance(L"Vortex", L"Vortez"), String::GetNameDistance(L"Vortex", L"Xyz"));
    // Never negative, however long or odd the names.
    const std::wstring longName(5000, L'\x10FFFF');
    // A plain sum of these character codes would be 5000 * 1114111 = 5570555000, more than a
    // 32-bit int holds, so it must not wrap below zero.
    EXPECT_GE(String::GetNameDistance(longName.c_str(), L""), 0);
}

TEST(StringTest, ToIntAndToFloat)
{
    // Leading blanks are skipped and reading stops at the first character that is no part of the
    // number.
    EXPECT_EQ(String::ToInt(L"  42abc"), 42);
    EXPECT_EQ(String::ToInt(L"-17"), -17);
    // Text without a number gives 0, so a caller cannot tell it from "0".
    EXPECT_EQ(String::ToInt(L"abc"), 0);
    EXPECT_EQ(String::ToInt(L""), 0);
    EXPECT_EQ(String::ToFloat(L" 2.5x"), 2.5f);
    EXPECT_EQ(String::ToFloat(L"0.1"), static_cast<float>(0.1));
    EXPECT_EQ(String::ToFloat(L"junk"), 0.0f);
}

} // namespace

} // namespace Yarv

/*
 * Checks the wide text formatter against the C library. Narrow lets snprintf print a value, Widen
 * turns that into wide text, and Wide runs String::Format on the same directive, so the two
 * results can be compared directly. Where arguments are missing, mistyped or null, or a directive
 * is malformed, the expected text is written out instead. The later tests use small buffers and a
 * report recorder to check cutting, termination and reporting. Two generators with fixed seeds add
 * broad input that repeats exactly from run to run.
 */
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Tests/Support/ReportRecorder.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{

namespace
{

// Turns each byte into one wide character without decoding UTF-8, so it suits the ASCII that the
// comparisons use. The step through unsigned char keeps a byte above 127 from being extended as a
// negative number.
std::wstring Widen(const std::string& narrow)
{
    std::wstring wide;
    for (const char character : narrow)
    {
        wide += static_cast<wchar_t>(static_cast<unsigned char>(character));
    }
    return wide;
}

// The C library's own narrow text for one directive and value.
template <typename Value>
std::string Narrow(const char* directive, Value value)
{
    // The longest text expected here is a value near DBL_MAX with 20 decimals, about 330
    // characters, so snprintf cuts nothing.
    char buffer[4096];
    snprintf(buffer, sizeof(buffer), directive, value);
    return buffer;
}

// This form passes a '*' count ahead of the value, in the order snprintf reads them.
template <typename Value>
std::string Narrow(const char* directive, int star, Value value)
{
    char buffer[4096];
    snprintf(buffer, sizeof(buffer), directive, star, value);
    return buffer;
}

// The arguments go on with their own types, which lets tests pass a text object or a deliberately
// wrong kind. Reading the result back stops at the first null character.
template <typename... Arguments>
std::wstring Wide(const std::wstring& format, const Arguments&... arguments)
{
    wchar_t buffer[4096];
    String::Format(StringBuffer(buffer), format.c_str(), arguments...);
    return buffer;
}

const char* const INT_DIRECTIVES[] = {"%d",   "%i",    "%5d",  "%-5d",  "%05d",  "%+d", "% d",  "%.3d", "%.0d",
                                      "%x",   "%X",    "%#x",  "%#X",   "%o",    "%#o", "%u",   "%02d", "%04d",
                                      "%11d", "%-10d", "%+5d", "%-+5d", "% 05d", "%4X", "%.5x", "%8.3d"};

// Zero matters because "%.0d" prints nothing for it and "%#x" leaves out the prefix. INT_MIN
// matters because its magnitude does not fit in an int.
const int INT_VALUES[] = {0, 1, -1, 7, -42, 255, 123456, INT_MIN, INT_MAX};

TEST(StringFormatterTest, IntegersMatchTheCLibrary)
{
    for (const char* directive : INT_DIRECTIVES)
    {
        for (const int value : INT_VALUES)
        {
            EXPECT_EQ(Wide(Widen(directive), value), Widen(Narrow(directive, value))) << directive << " of " << value;
        }
    }
}

TEST(StringFormatterTest, UnsignedAndLongLongMatchTheCLibrary)
{
    // Values above INT_MAX show whether the formatter reads them as unsigned: 4000000000 would
    // otherwise print as -294967296.
    const unsigned unsignedValues[] = {0u, 1u, 4000000000u, UINT_MAX};
    for (const char* directive : {"%u", "%x", "%X", "%#x", "%o", "%10u", "%-10u"})
    {
        for (const unsigned value : unsignedValues)
        {
            EXPECT_EQ(Wide(Widen(directive), value), Widen(Narrow(directive, value))) << directive << " of " << value;
        }
    }

    const long long longValues[] = {0, -1, 5000000000LL, LLONG_MIN, LLONG_MAX};
    // The pairs differ where the formatter accepts more than standard C. It knows "%I64d", and a
    // plain "%d" prints a long long in full, because the argument's own type sets the size.
    const struct
    {
        const char* wide;
        const char* narrow;
    } longDirectives[] = {{"%lld", "%lld"}, {"%I64d", "%lld"},    {"%ld", "%ld"},          {"%d", "%lld"},
                          {"%llx", "%llx"}, {"%20lld", "%20lld"}, {"%-+22lld", "%-+22lld"}};
    for (const auto& directive : longDirectives)
    {
        for (const long long value : longValues)
        {
            EXPECT_EQ(Wide(Widen(directive.wide), value), Widen(Narrow(directive.narrow, value)))
                << directive.wide << " of " << value;
        }
    }
}

TEST(StringFormatterTest, NarrowIntegersAreReadAsTheCPromotionsWidenThem)
{
    EXPECT_EQ(Wide(L"%d", static_cast<unsigned char>(200)), L"200");
    // The short widens to an int first, hence eight digits and not four.
    EXPECT_EQ(Wide(L"%x", static_cast<short>(-1)), L"ffffffff");
    // The same 32 bits are read as signed: 4000000000 - 4294967296 = -294967296.
    EXPECT_EQ(Wide(L"%d", 4000000000u), L"-294967296");
    EXPECT_EQ(Wide(L"%x", -1), L"ffffffff");
    // Sixteen digits appear without any length letters, since the argument is 64 bits wide.
    EXPECT_EQ(Wide(L"%x", -1LL), L"ffffffffffffffff");
    EXPECT_EQ(Wide(L"%d %d", true, false), L"1 0");
}

const char* const DOUBLE_DIRECTIVES[] = {
    "%f",     "%.2f", "%.0f", "%.1f",  "%.3f",  "%.02f",  "%0.2f",   "%e",      "%.3e",   "%E",     "%g",
    "%.10g",  "%#g",  "%G",   "%+.2f", "% f",   "%10.3f", "%-10.3f", "%010.3f", "%02.0f", "%01.0f", "%+-.0f",
    "%+-.2f", "%a",   "%A",   "%#.0f", "%.20f", "%F",     "%-20.2f", "%-8.1f",  "%.17g",  "%#.0e"};

// The halves test ties to even: "%.0f" of 2.5 is 2, and "%.2f" of 0.125 is 0.12 but of 0.375 is
// 0.38. Others only look like ties: 1.005 is stored slightly below that, so two decimals give
// 1.00. The rest covers both zeros, the ends of the range, a subnormal number, infinities and NaNs
// of both signs.
const double DOUBLE_VALUES[] = {0.0,
                                -0.0,
                                0.1,
                                1e300,
                                -1e300,
                                1e-300,
                                0.5,
                                1.5,
                                2.5,
                                -2.5,
                                3.5,
                                0.125,
                                0.375,
                                5000.0,
                                100.0,
                                123456789.125,
                                1e15,
                                1e16,
                                1e21,
                                DBL_MAX,
                                DBL_MIN / 4,
                                DBL_MIN,
                                static_cast<double>(0.256f),
                                59.5,
                                -0.05 * 100,
                                INFINITY,
                                -INFINITY,
                                NAN,
                                -NAN,
                                0.005,
                                0.015,
                                1.005};

TEST(StringFormatterTest, DoublesMatchTheCLibrary)
{
    for (const char* directive : DOUBLE_DIRECTIVES)
    {
        for (const double value : DOUBLE_VALUES)
        {
            EXPECT_EQ(Wide(Widen(directive), value), Widen(Narrow(directive, value))) << directive << " of " << value;
        }
    }
}

TEST(StringFormatterTest, RandomDoublesMatchTheCLibrary)
{
    // The seed must not be zero, because shifts and exclusive ors would then return zero for ever.
    uint64_t state = 0x2545F4914F6CDD1Dull;
    const auto next = [&state]()
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    const char* const directives[] = {"%f", "%.2f", "%.0f", "%e", "%g", "%.17g", "%+-.2f", "%a"};
    for (int i = 0; i < 2000; ++i)
    {
        // Random bit patterns cover every exponent; scaled small integers cover exact ties.
        const uint64_t bits = next();
        double value;
        // Copying the bytes reinterprets the pattern as a double; a cast would convert the number
        // instead.
        std::memcpy(&value, &bits, sizeof(value));
        if (i % 2 == 0)
        {
            // The numerator runs from -100000 to 100000, and division by 1024 is exact in binary.
            // A numerator of 512 gives 0.5, a tie for "%.0f", and 128 gives 0.125, a tie for
            // "%.2f". The cast to a signed type comes before the subtraction, which would wrap
            // around in unsigned arithmetic.
            value = static_cast<double>(static_cast<int64_t>(bits % 200001) - 100000) / 1024.0;
        }
        for (const char* directive : directives)
        {
            // ASSERT ends the test at the first mismatch, where EXPECT could log up to 16000.
            ASSERT_EQ(Wide(Widen(directive), value), Widen(Narrow(directive, value))) << directive << " of " << value;
        }
    }
}

TEST(StringFormatterTest, FloatsWidenToDouble)
{
    EXPECT_EQ(Wide(L"%f", 0.1f), Widen(Narrow("%f", static_cast<double>(0.1f))));
    // Twenty decimals show the float's real value, 0.10000000149011611938, so a formatter that
    // shortened it to 0.1 would fail.
    EXPECT_EQ(Wide(L"%.20f", 0.1f), Widen(Narrow("%.20f", static_cast<double>(0.1f))));
}

TEST(StringFormatterTest, StarWidthAndPrecisionMatchTheCLibrary)
{
    // A negative width means left alignment, so -5 prints 42 followed by three spaces. A negative
    // precision counts as none given, so "%.*f" falls back to six decimals.
    for (const int star : {0, 1, 5, 12, -5, -12})
    {
        EXPECT_EQ(Wide(L"[%*d]", star, 42), Widen(Narrow("[%*d]", star, 42))) << star;
        EXPECT_EQ(Wide(L"[%-*d]", star, -42), Widen(Narrow("[%-*d]", star, -42))) << star;
        EXPECT_EQ(Wide(L"[%.*f]", star, 3.14159), Widen(Narrow("[%.*f]", star, 3.14159))) << star;
        EXPECT_EQ(Wide(L"[%*s]", star, L"abc"), Widen(Narrow("[%*s]", star, "abc"))) << star;
        EXPECT_EQ(Wide(L"[%-*s]", star, L"abc"), Widen(Narrow("[%-*s]", star, "abc"))) << star;
    }
    // The stars take 10 and then 2 before the value is read; four characters are padded with six
    // spaces.
    EXPECT_EQ(Wide(L"[%*.*f]", 10, 2, 3.14159), L"[      3.14]");
}

TEST(StringFormatterTest, TextsMatchTheCLibrary)
{
    // Precision cuts before width pads: "%10.2s" of "Calvorin" gives eight spaces and "Ca".
    const char* const directives[] = {"%s", "%10s", "%-10s", "%.2s", "%10.2s", "%-10.2s", "%.0s", "%05s", "%2s"};
    for (const char* directive : directives)
    {
        for (const char* text : {"", "a", "Calvorin", "with spaces"})
        {
            const std::wstring wideText = Widen(text);
            const std::wstring expected = Widen(Narrow(directive, text));
            EXPECT_EQ(Wide(Widen(directive), wideText.c_str()), expected) << directive << " of " << text;

            // %S takes a narrow text; the same directive gives the same text.
            std::string narrowDirective = directive;
            // The conversion letter is the last character of each directive in the list, so
            // swapping that one is enough.
            narrowDirective.back() = 'S';
            EXPECT_EQ(Wide(Widen(narrowDirective), text), expected) << narrowDirective << " of " << text;
        }
    }
}

TEST(StringFormatterTest, CharactersMatchTheCLibrary)
{
    for (const char* directive : {"%c", "%5c", "%-5c"})
    {
        EXPECT_EQ(Wide(Widen(directive), L'A'), Widen(Narrow(directive, 'A'))) << directive;
    }
    // The expected text is written out because this character is not ASCII and Widen could not
    // produce it.
    EXPECT_EQ(Wide(L"%c", L'\x00E9'), L"\x00E9");
}

TEST(StringFormatterTest, WideAndNarrowTextsKeepEveryCharacter)
{
    EXPECT_EQ(Wide(L"%s|%S", L"\x00E9t\x00E9 \x65E5", "\xC3\xA9t\xC3\xA9 \xE6\x97\xA5"),
              L"\x00E9t\x00E9 \x65E5|\x00E9t\x00E9 \x65E5");
    // Malformed UTF-8 reads as replacement characters, never past the end.
    EXPECT_EQ(Wide(L"[%S]", "a\xC3"), L"[a\xFFFD]");
    // The sequence lacks its third byte, and each of the two stranded bytes becomes its own
    // replacement character.
    EXPECT_EQ(Wide(L"[%S]", "\xE6\x97"), L"[\xFFFD\xFFFD]");
    // Either letter prints either kind of text.
    EXPECT_EQ(Wide(L"%S %s", L"wide", "narrow"), L"wide narrow");
    // A text class prints through GetText().
    EXPECT_EQ(Wide(L"<%s>", FixedString<16>(L"fleet")), L"<fleet>");
}

TEST(StringFormatterTest, LiteralsAndPercentSigns)
{
    EXPECT_EQ(Wide(L"no directives"), L"no directives");
    EXPECT_EQ(Wide(L"%d%% done", 50), L"50% done");
    EXPECT_EQ(Wide(L"%%%d%%", 5), L"%5%");
    EXPECT_EQ(Wide(L""), L"");
}

TEST(StringFormatterTest, ArgumentsThatAreMissingOrOfTheWrongKindPrintNothing)
{
    EXPECT_EQ(Wide(L"[%d] [%s]"), L"[] []");
    // Nothing is converted between kinds: a double does not print as an integer, nor an integer as
    // a double.
    EXPECT_EQ(Wide(L"[%d]", 1.5), L"[]");
    EXPECT_EQ(Wide(L"[%f]", 3), L"[]");
    EXPECT_EQ(Wide(L"[%s]", 5), L"[]");
    EXPECT_EQ(Wide(L"[%c]", L"text"), L"[]");
    // The width is dropped too, so the brackets do not enclose ten spaces.
    EXPECT_EQ(Wide(L"[%10d]", L"text"), L"[]");
    // A wrong argument is still used up: later directives keep their own.
    EXPECT_EQ(Wide(L"%d %d", L"x", 7), L" 7");
    // A '*' without a usable count: the directive prints nothing.
    EXPECT_EQ(Wide(L"[%*d]"), L"[]");
    // The 1.5 is no valid count, and the 3 behind it is not printed in its place.
    EXPECT_EQ(Wide(L"[%*d]", 1.5, 3), L"[]");
    // The star uses up the only argument, which leaves no text to print.
    EXPECT_EQ(Wide(L"[%-*s]", 5), L"[]");
    // Directives past the last argument do not shift onto earlier ones.
    EXPECT_EQ(Wide(L"%s=%d, %s=%d", L"a", 1), L"a=1, =");
}

TEST(StringFormatterTest, OddDirectivesAreHarmless)
{
    // An unknown letter makes the percent sign ordinary text and uses up no argument, so the 3
    // still reaches "%d".
    EXPECT_EQ(Wide(L"50%! %d", 3), L"50%! 3");
    EXPECT_EQ(Wide(L"%y", 3), L"%y");
    EXPECT_EQ(Wide(L"100%"), L"100");
    // The format ends before a conversion letter appears, so everything from the percent sign on
    // is left out.
    EXPECT_EQ(Wide(L"100%-5"), L"100");
    EXPECT_EQ(Wide(L"%5%"), L"%");
    // %n never writes through its argument.
    int count = 17;
    // The pointer is used up although nothing is stored, so "%d" prints the 5.
    EXPECT_EQ(Wide(L"ab%n%d", &count, 5), L"ab5");
    EXPECT_EQ(count, 17);
    EXPECT_EQ(Wide(L"[%s]", static_cast<const wchar_t*>(nullptr)), L"[(null)]");
    EXPECT_EQ(Wide(L"[%S]", static_cast<const char*>(nullptr)), L"[(null)]");
    // A zero character is skipped rather than written; otherwise the text would end before the
    // closing bracket.
    EXPECT_EQ(Wide(L"[%c]", 0), L"[]");
    // The look of a null pointer varies between C libraries, so the expected text is asked for and
    // not written out.
    EXPECT_EQ(Wide(L"%p", static_cast<const void*>(nullptr)), Widen(Narrow("%p", static_cast<void*>(nullptr))));
}

TEST(StringFormatterTest, OverflowCutsToCapacityAndReports)
{
    struct Case
    {
        const wchar_t* format;
        int value;
        int capacity;
        const wchar_t* expected;
    };
    // The capacity counts the terminator, so 8 keeps seven digits and 1 keeps none. Padding is cut
    // like other text: "%08d" of -42 is "-0000042", and a capacity of 5 leaves "-000".
    const Case cases[] = {
        {L"%d", 123456789, 8, L"1234567"}, {L"abc%d", 5, 4, L"abc"},    {L"%d", 5, 1, L""},
        {L"%08d", -42, 5, L"-000"},        {L"%-8d|", 42, 6, L"42   "},
    };
    for (const Case& c : cases)
    {
        // A recorder for each case proves that each overflow reports exactly once.
        Testing::ExpectedReports reports;
        wchar_t buffer[64];
        String::Format(StringBuffer(buffer, c.capacity), c.format, c.value);
        EXPECT_EQ(std::wstring(buffer), c.expected) << c.format;
        EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"! FAILED( hr )"})) << c.format;
    }
}

TEST(StringFormatterTest, ExactFitIsNotAnOverflow)
{
    wchar_t buffer[4];
    String::Format(StringBuffer(buffer), L"%d", 123);
    EXPECT_EQ(std::wstring(buffer), L"123");
}

TEST(StringFormatterTest, ZeroCapacityWritesNothingAndReports)
{
    Testing::ExpectedReports reports;
    wchar_t buffer[2] = {L'x', L'y'};
    // With a capacity of 0 there is not even room for a terminator, so the buffer must keep its
    // old contents.
    String::Format(StringBuffer(buffer, 0), L"%d", 1);
    EXPECT_EQ(buffer[0], L'x');
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"! FAILED( hr )"}));
}

// Absurd widths and precisions (a format from a data file) cost no time, and what fits is the C
// library's text all the same.
TEST(StringFormatterTest, HugeWidthsAndPrecisionsShowWhatTheCLibraryWould)
{
    struct Case
    {
        const char* directive;
        double value;
    };
    // Some of these fit in the larger buffers and some fit in none. "%.99999g" of 0.1 drops
    // trailing zeros and needs only 57 characters, while the "#" form keeps them and overflows all
    // three capacities.
    const Case doubleCases[] = {
        {"%.5000f", 1e-300}, {"%.1500e", 0.1},   {"%.99999g", 0.1},   {"%#.99999g", 0.1},
        {"%3000.2f", 1.5},   {"%-3000.2f", 1.5}, {"%03000.2f", -1.5}, {"%.4000f", 123.456},
    };
    for (const Case& c : doubleCases)
    {
        // "%.1500e" of 0.1 needs 1506 characters, so it is cut at 1200 and fits at 2400.
        for (const int capacity : {16, 1200, 2400})
        {
            Testing::ExpectedReports reports;
            std::vector<wchar_t> buffer(static_cast<size_t>(capacity));
            String::Format(StringBuffer(buffer.data(), capacity), Widen(c.directive).c_str(), c.value);

            std::vector<char> narrow(static_cast<size_t>(capacity));
            // snprintf returns the length of the full text even when it cuts. A length equal to
            // the capacity is already an overflow, because the terminator needs a place.
            const int length = snprintf(narrow.data(), narrow.size(), c.directive, c.value);
            EXPECT_EQ(std::wstring(buffer.data()), Widen(narrow.data())) << c.directive << " in " << capacity;
            EXPECT_EQ(reports.GetCount(), length >= capacity ? 1 : 0) << c.directive << " in " << capacity;
        }
    }

    for (const wchar_t* format : {L"%999999999d", L"%-999999999d", L"%0999999999d", L"%.999999999d",
                                  L"%99999999999999999999d", L"%.99999999999999999999f", L"%999999999s"})
    {
        Testing::ExpectedReports reports;
        wchar_t buffer[16];
        // The conversion letter at the end decides which kind of argument is passed; a wrong kind
        // would print nothing and hide the width handling.
        if (format[String::GetLength(format) - 1] == L's')
        {
            String::Format(StringBuffer(buffer), format, L"x");
        }
        else if (format[String::GetLength(format) - 1] == L'f')
        {
            String::Format(StringBuffer(buffer), format, 1.0);
        }
        else
        {
            String::Format(StringBuffer(buffer), format, 5);
        }
        // Each of these texts is far longer than the buffer, so exactly 15 characters must remain.
        // Some counts exceed an int and must still act as huge ones, not wrap to something small.
        EXPECT_EQ(String::GetLength(buffer), 15) << format;
        EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"! FAILED( hr )"})) << format;
    }

    Testing::ExpectedReports reports;
    wchar_t buffer[16];
    String::Format(StringBuffer(buffer), L"%*d", INT_MAX, 5);
    EXPECT_EQ(std::wstring(buffer), std::wstring(15, L' '));
    // INT_MIN asks for left alignment, but its magnitude is one more than an int can hold. The
    // digit comes first and spaces fill the rest.
    String::Format(StringBuffer(buffer), L"%*d", INT_MIN, 5);
    EXPECT_EQ(std::wstring(buffer), L"5" + std::wstring(14, L' '));
    EXPECT_EQ(reports.GetCount(), 2);
}

// Formats made of directive characters in any order (a broken string table or mod): every one
// ends, stays inside its buffer, and reads only the arguments it was given.
TEST(StringFormatterTest, RandomFormatsAreSafe)
{
    // The percent sign appears five times so that directives start often.
    const wchar_t alphabet[] = L"%%%%-+ #0123.*lhIdiuxXfeEgGaAsScCpn%!y";
    const int alphabetSize = static_cast<int>(sizeof(alphabet) / sizeof(alphabet[0])) - 1;
    uint64_t state = 777;
    int count = 17;
    for (int i = 0; i < 5000; ++i)
    {
        wchar_t format[20];
        for (int c = 0; c < 19; ++c)
        {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            // The upper bits choose the character, because the low bits of this kind of generator
            // repeat after short periods.
            format[c] = alphabet[(state >> 33) % static_cast<uint64_t>(alphabetSize)];
        }
        format[19] = 0;
        wchar_t buffer[512];
        // This element lies just past the capacity passed below, so a write beyond the end would
        // change it.
        buffer[511] = L'#';
        Testing::ExpectedReports reports;
        // The argument list mixes integers, doubles, wide and narrow texts, a character and a
        // pointer, so most directives meet a wrong kind sooner or later. Nothing is asserted about
        // reports, as a random width may or may not overflow.
        String::Format(StringBuffer(buffer, 511), format, 42, L"wide", -1.5, "narrow", &count, 'c', 7u, 1e300);
        EXPECT_LT(String::GetLength(buffer), 511) << format;
        EXPECT_EQ(buffer[511], L'#');
        EXPECT_EQ(count, 17);
    }
}

TEST(StringFormatterTest, FormatStaticCutsAnOverlongTextTo2399Characters)
{
    const std::wstring longText(3000, L'q');
    Testing::ExpectedReports reports;
    // The static buffer holds 2400 elements, one of them for the terminator.
    const wchar_t* result = String::FormatStatic(L"%s", longText.c_str());
    EXPECT_EQ(std::wstring(result), std::wstring(2399, L'q'));
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"! FAILED( hr )"}));
}

TEST(StringFormatterTest, FormatStaticReturnsOneBufferThatTheNextCallOverwrites)
{
    const wchar_t* first = String::FormatStatic(L"%d", 1);
    const wchar_t* second = String::FormatStatic(L"%d", 2);
    EXPECT_EQ(first, second);
    EXPECT_EQ(std::wstring(first), L"2");
}

TEST(StringFormatterTest, ReportLinesFormatAsTheReportingPathExpects)
{
    // The location has 30 characters, so "%-*s" with 50 adds 20 spaces and the colons line up.
    const std::wstring location = L"c:\\src\\Engine\\Debug\\Report(32)";
    EXPECT_EQ(Wide(L"%-*s: %s", 50, location.c_str(), L"assert! [x]\n"),
              location + std::wstring(50 - location.size(), L' ') + L": assert! [x]\n");
    // A width only sets a minimum: 60 characters pass through uncut and without padding.
    const std::wstring longLocation(60, L'p');
    EXPECT_EQ(Wide(L"%-*s: %s", 50, longLocation.c_str(), L"t"), longLocation + L": t");
}

} // namespace

} // namespace Yarv

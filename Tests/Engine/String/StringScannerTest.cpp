/*
 * Checks String::Scan and String::ScanCount, which read fields from wide text by a scanf-style
 * format and return how many they stored. Part of the tests give the same text and format to the C
 * library's sscanf and compare count and outputs; the rest state fixed results, above all where
 * our scanner is stricter, as with integers too large for their output. Outputs start from marker
 * values, so a field that was not converted can be seen to be untouched. The random tests start
 * from fixed seeds, so a failing text comes back on the next run. Scan also reports a short count,
 * which the last test records.
 */
#include "Engine/String/String.h"
#include "Tests/Support/ReportRecorder.h"

#include <bit>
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

// Widens each char by its value and decodes nothing, which is right only for ASCII. The number
// texts and formats passed here are ASCII, so both scanners see the same characters.
std::wstring WidenText(const std::string& narrow)
{
    return std::wstring(narrow.begin(), narrow.end());
}

// The forms a value takes in a text file, including slightly wrong ones; each is scanned by our
// scanner and by the C library's own narrow scanner, which must agree on the count and the values.
const char* const NUMBER_TEXTS[] = {
    "5",
    "-17",
    "+8",
    "  42\n",
    "\t7 rest",
    "0",
    "-0",
    "007",
    "2147483647",
    "-2147483648",
    "5000.000000\n",
    "0.100000",
    "1e3",
    "1E-3",
    "-2.5e+2",
    ".5",
    "5.",
    "-.5",
    "1e",
    "1e+",
    "0x1A",
    "0x",
    "0x1.8p1",
    "inf",
    "-INF",
    "infinity",
    "nan",
    "-nan",
    "nan(123)",
    "1e999",
    "-1e999",
    "1e-999",
    "abc",
    "",
    "   ",
    "-",
    "+",
    ".",
    "1.2.3",
    "12abc",
    "--5",
    "+-5",
    "3.40282347e+38",
    "3.40282357e+38",
    "1.17549435e-38",
    "4e-46",
    "0.1000000000000000055511151231257827021181583404541015625",
};

// Runs one conversion through both scanners. Both outputs start from the same initial value, so a
// failed conversion must leave both alike, and a stray store by one of them shows up as a
// difference. The format has to name Value exactly, because sscanf trusts the format alone about
// how many bytes to write.
template <typename Value>
void ExpectSameAsTheCLibrary(const char* format, const char* text, Value initial)
{
    Value ours = initial;
    Value theirs = initial;
    // The widened strings are temporaries that live until the end of this statement, so both
    // pointers stay valid throughout the call.
    const int ourCount = String::ScanCount(WidenText(text).c_str(), WidenText(format).c_str(), &ours);
    const int theirCount = sscanf(text, format, &theirs);
    EXPECT_EQ(ourCount, theirCount) << format << " of '" << text << "'";
    if constexpr (std::is_floating_point_v<Value>)
    {
        // Equal bytes are demanded, which tells -0 from 0 and catches an error in the last bit.
        // Two NaNs pass with differing payloads, as "nan(123)" may leave different low bits.
        EXPECT_TRUE(std::memcmp(&ours, &theirs, sizeof(Value)) == 0 || (std::isnan(ours) && std::isnan(theirs)))
            << format << " of '" << text << "': " << ours << " and " << theirs;
        // The payload of a NaN is free but its sign is not: "-nan" has to come back negative from
        // both.
        EXPECT_EQ(std::signbit(ours), std::signbit(theirs)) << format << " of '" << text << "'";
    }
    else
    {
        EXPECT_EQ(ours, theirs) << format << " of '" << text << "'";
    }
}

TEST(StringScannerTest, NumbersMatchTheCLibrary)
{
    // Every text goes through every conversion, fitting or not: "abc" under %d and "0x1A" under %f
    // are as much a part of the comparison as the plain numbers. The marker 99 occurs in none of
    // the texts.
    for (const char* text : NUMBER_TEXTS)
    {
        ExpectSameAsTheCLibrary<int>("%d", text, -99);
        // %i takes the base from the prefix: "0x1A" is 26 here, while %d stops after the 0 and
        // stores 0.
        ExpectSameAsTheCLibrary<int>("%i", text, -99);
        ExpectSameAsTheCLibrary<long long>("%lld", text, -99);
        ExpectSameAsTheCLibrary<float>("%f", text, -99.0f);
        ExpectSameAsTheCLibrary<double>("%lf", text, -99.0);
        // Ten hexadecimal digits overflow 32 bits: the C scanner wraps them, ours reads nothing.
        const std::string digits = text;
        if (digits != "2147483647" && digits != "-2147483648")
        {
            ExpectSameAsTheCLibrary<unsigned>("%x", text, 99u);
        }
        // %u accepts a sign in the C library: "-17" is stored as 4294967296 - 17 = 4294967279, so
        // ours has to wrap negative input in the same way.
        ExpectSameAsTheCLibrary<unsigned>("%u", text, 99u);
    }
}

// Many decimal texts of every length and exponent, near halfway points included: the values must
// be the C library's to the bit.
TEST(StringScannerTest, RandomDecimalTextsMatchTheCLibrary)
{
    // A fixed start value makes every run draw the same 20000 texts.
    uint64_t state = 0x9E3779B97F4A7C15ull;
    const auto next = [&state]()
    {
        // Unsigned arithmetic wraps modulo 2 to the 64th, which this generator relies on; a signed
        // state would overflow with undefined behaviour.
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // Drops the low 33 bits, which repeat soonest in a generator of this kind, and keeps 31.
        // The result therefore never has its top bit set.
        return static_cast<unsigned>(state >> 33);
    };
    for (int i = 0; i < 20000; ++i)
    {
        std::string text;
        if (next() % 4 == 0)
        {
            text += '-';
        }
        // 0 to 11 digits before the point; with 0 the text starts at the point, as in ".5".
        const int integerDigits = static_cast<int>(next() % 12);
        for (int d = 0; d < integerDigits; ++d)
        {
            text += static_cast<char>('0' + next() % 10);
        }
        const int fractionDigits = static_cast<int>(next() % 30);
        // Without integer digits the point is written even when no fraction digits were drawn, and
        // the loop below then adds one digit. Zero of both gives a text such as ".7", never an
        // empty one or a lone point.
        if (fractionDigits > 0 || integerDigits == 0)
        {
            text += '.';
            for (int d = 0; d < fractionDigits + (integerDigits == 0 ? 1 : 0); ++d)
            {
                text += static_cast<char>('0' + next() % 10);
            }
        }
        if (next() % 3 == 0)
        {
            // The exponent runs from 0 - 45 = -45 to 89 - 45 = 44, enough to push floats into
            // underflow and overflow. to_string supplies the minus sign itself.
            text += 'e' + std::to_string(static_cast<int>(next() % 90) - 45);
        }
        // Exact text of a float's neighbour midpoint, the hardest case to round.
        if (i % 7 == 0)
        {
            // The drawn number has 31 bits, so the float is never negative. Patterns of infinity
            // and NaN do occur and are skipped, since they have no neighbour to halve the way to.
            const float value = std::bit_cast<float>(next());
            if (std::isfinite(value))
            {
                char midpoint[128];
                // Neighbouring floats and their midpoint fit a double's 53 mantissa bits, so the
                // sum and the halving add no rounding of their own. For the largest float the
                // neighbour is infinity and the text becomes "inf", which is still a valid input.
                snprintf(midpoint, sizeof(midpoint), "%.60g",
                         (static_cast<double>(value) + static_cast<double>(std::nextafter(value, INFINITY))) / 2);
                // Replaces the whole random text, its sign and exponent included.
                text = midpoint;
            }
        }
        ExpectSameAsTheCLibrary<float>("%f", text.c_str(), -99.0f);
        ExpectSameAsTheCLibrary<double>("%lf", text.c_str(), -99.0);
        // Stops at the first text that fails, since one rounding error would otherwise repeat over
        // thousands of texts and bury the useful message.
        if (HasFailure())
        {
            break;
        }
    }
}

TEST(StringScannerTest, TheTextArchiveFormsMatchTheCLibrary)
{
    const char* const pairTexts[] = {
        "[ 3 , 4 ]\n", "[3,4]", "[ -1 , 2147483647 ]", "[ 3 , x ]", "[ 3 ", "( 3 , 4 )", "", "[ ", " [ 3 , 4 ]"};
    for (const char* text : pairTexts)
    {
        int ours[2] = {-1, -1};
        int theirs[2] = {-1, -1};
        // A blank in the format matches any run of blanks, even none, so "[3,4]" gives 2 like "[ 3
        // , 4 ]". The bracket itself skips nothing: " [ 3 , 4 ]" gives 0 because this format has
        // no blank before it. "" and "[ " end before the first number and give -1.
        EXPECT_EQ(String::ScanCount(WidenText(text).c_str(), L"[ %d , %d ]", &ours[0], &ours[1]),
                  sscanf(text, "[ %d , %d ]", &theirs[0], &theirs[1]))
            << text;
        EXPECT_EQ(ours[0], theirs[0]) << text;
        EXPECT_EQ(ours[1], theirs[1]) << text;
    }

    const char* const vectorTexts[] = {" [ 1.000000 2.000000 3.000000 ]\n",
                                       "[ 1 2 3 ]",
                                       "\t[ -0.5 1e2 inf ]",
                                       " [ 1 2 ]",
                                       " [ 1 2",
                                       " [ 1 x 3 ]",
                                       "",
                                       "1 2 3",
                                       " [1 2 3]"};
    for (const char* text : vectorTexts)
    {
        float ours[3] = {-1, -1, -1};
        float theirs[3] = {-1, -1, -1};
        // The blank that opens this format lets the bracket follow spaces, a tab or nothing at
        // all.
        EXPECT_EQ(String::ScanCount(WidenText(text).c_str(), L" [ %f %f %f ]", &ours[0], &ours[1], &ours[2]),
                  sscanf(text, " [ %f %f %f ]", &theirs[0], &theirs[1], &theirs[2]))
            << text;
        for (int i = 0; i < 3; ++i)
        {
            // Plain equality is enough here: the texts hold an infinity, which equals itself, but
            // no NaN.
            EXPECT_EQ(ours[i], theirs[i]) << text;
        }
    }
}

TEST(StringScannerTest, ReadsEveryTextArchiveForm)
{
    int i = 0;
    // Scan is used instead of ScanCount because each line in this test is complete, so the count
    // always reaches the number of fields asked for.
    EXPECT_EQ(String::Scan(L"5\n", L"%d", &i), 1);
    EXPECT_EQ(i, 5);

    float f = 0;
    EXPECT_EQ(String::Scan(L"5000.000000\n", L"%f", &f), 1);
    EXPECT_EQ(f, 5000.0f);

    int pair[2] = {};
    EXPECT_EQ(String::Scan(L"[ 3 , -4 ]\n", L"[ %d , %d ]", &pair[0], &pair[1]), 2);
    EXPECT_EQ(pair[0], 3);
    EXPECT_EQ(pair[1], -4);

    int bits = 0;
    // The decimals are there for a reader, the integer carries the exact value: 1036831949 is
    // 0x3DCCCCCD, the bit pattern of 0.1f.
    EXPECT_EQ(String::Scan(L"0.10 Bits=1036831949\n", L"%f Bits=%d", &f, &bits), 2);
    EXPECT_EQ(f, 0.1f);
    EXPECT_EQ(bits, 1036831949);

    double d = 0;
    long long bits64 = 0;
    // %f fills a double here, and with full precision, as the comparison with 0.1 shows. Our
    // scanner goes by the type of the output; the C library would need %lf for the same call.
    EXPECT_EQ(String::Scan(L"0.10 Bits=4591870180066957722\n", L"%f Bits=%lld", &d, &bits64), 2);
    EXPECT_EQ(d, 0.1);
    EXPECT_EQ(bits64, 4591870180066957722LL);

    float v[4] = {};
    EXPECT_EQ(String::Scan(L"\t[ 1.000000 -2.500000 3.250000 ]\n", L" [ %f %f %f ]", &v[0], &v[1], &v[2]), 3);
    EXPECT_EQ(v[0], 1.0f);
    EXPECT_EQ(v[1], -2.5f);
    EXPECT_EQ(v[2], 3.25f);

    int rectangle[4] = {};
    EXPECT_EQ(String::Scan(L"[ 10 , 20 , 100 , 50 ]\n", L"[ %d , %d , %d , %d ]", &rectangle[0], &rectangle[1],
                           &rectangle[2], &rectangle[3]),
              4);
    EXPECT_EQ(rectangle[3], 50);

    // Whole numbers without a point are valid input for %f.
    EXPECT_EQ(String::Scan(L" [ 1 2 3 4 ]", L" [ %f %f %f %f ]", &v[0], &v[1], &v[2], &v[3]), 4);
    EXPECT_EQ(v[3], 4.0f);

    int vectorBits[4] = {};
    // The three integers are the patterns of 1.0f, 2.0f and 3.0f: 0x3F800000, 0x40000000 and
    // 0x40400000. Three floats and three integers make a count of 6; the brackets and the word
    // Bits add nothing to it.
    EXPECT_EQ(String::Scan(L" [ 1.00 2.00 3.00 ] Bits=[ 1065353216 , 1073741824 , 1077936128 ]\n",
                           L" [ %f %f %f ] Bits=[ %d , %d , %d ]", &v[0], &v[1], &v[2], &vectorBits[0], &vectorBits[1],
                           &vectorBits[2]),
              6);
    EXPECT_EQ(vectorBits[2], 1077936128);

    EXPECT_EQ(String::Scan(L" [ 1.00 2.00 3.00 4.00 ] Bits=[ 1065353216 , 1073741824 , 1077936128 , 1082130432 ]\n",
                           L" [ %f %f %f %f ] Bits=[ %d , %d , %d , %d ]", &v[0], &v[1], &v[2], &v[3], &vectorBits[0],
                           &vectorBits[1], &vectorBits[2], &vectorBits[3]),
              8);
    EXPECT_EQ(v[3], 4.0f);
    EXPECT_EQ(vectorBits[3], 1082130432);

    unsigned color = 0;
    EXPECT_EQ(String::Scan(L"ff00\n", L"%x", &color), 1);
    EXPECT_EQ(color, 0xFF00u);
    int signedColor = 0;
    // Eight hexadecimal digits fill all 32 bits of a signed output and are accepted, so ffffffff
    // is -1. The limit for %x is the width of the output, not the largest positive int.
    EXPECT_EQ(String::Scan(L"ffffffff", L"%x", &signedColor), 1);
    EXPECT_EQ(signedColor, -1);
}

TEST(StringScannerTest, BitExactValuesComeBackBitForBit)
{
    // The values sit at the edges of float: negative zero, the smallest subnormal and the largest
    // finite number among them.
    const float floats[] = {0.1f, -0.0f, 1e-45f, 3.4028235e38f, 123.456f, -7.0f};
    for (const float value : floats)
    {
        wchar_t line[128];
        // Two decimals lose most of the value, and 1e-45f is even written as 0.00. Only the
        // pattern behind Bits= can bring it back.
        String::Format(StringBuffer(line), L"%.2f Bits=%d", value, std::bit_cast<int32_t>(value));
        float decimals = 0;
        int bits = 0;
        EXPECT_EQ(String::Scan(line, L"%f Bits=%d", &decimals, &bits), 2) << line;
        EXPECT_EQ(std::bit_cast<float>(bits), value) << line;
        // The line above compares values, and -0.0f equals 0.0f there; comparing the patterns
        // tells them apart. The pattern of -0.0f is written as -2147483648, so the scanner has to
        // accept the smallest int.
        EXPECT_EQ(std::bit_cast<uint32_t>(std::bit_cast<float>(bits)), std::bit_cast<uint32_t>(value)) << line;
    }

    const double doubles[] = {0.1, -0.0, 5e-324, 1.7976931348623157e308, -123.456};
    for (const double value : doubles)
    {
        // The largest double takes 309 digits before the point under %.2f, so a line of 128
        // characters would not hold it.
        wchar_t line[512];
        String::Format(StringBuffer(line), L"%.2f Bits=%lld", value, std::bit_cast<long long>(value));
        double decimals = 0;
        long long bits = 0;
        EXPECT_EQ(String::Scan(line, L"%f Bits=%lld", &decimals, &bits), 2) << line;
        EXPECT_EQ(std::bit_cast<uint64_t>(bits), std::bit_cast<uint64_t>(value)) << line;
    }

    // Six decimals, as the plain float form writes them.
    float plain = 0;
    wchar_t line[64];
    String::Format(StringBuffer(line), L"%f", 0.1f);
    EXPECT_EQ(std::wstring(line), L"0.100000");
    String::Scan(line, L"%f", &plain);
    EXPECT_EQ(plain, 0.1f);
}

TEST(StringScannerTest, MalformedTextsConvertFewerFieldsAndLeaveTheRestAlone)
{
    struct Case
    {
        const wchar_t* text;
        // The count to return: -1 when the text ends before the first field could be tried, 0 when
        // something in it did not match, otherwise the number of fields stored before the scan
        // stopped.
        int expected;
    };
    // A mismatch ends the whole scan. "[ 1 2 ]" stores 1 and stops because 2 stands where the
    // comma is due; "[ -2147483649 , 2 ]" gives 0 although its second number is fine. Three blanks
    // and a newline give 0, not -1, because the format opens with a bracket that meets a blank.
    const Case cases[] = {
        {L"", -1},
        {L"   \n", 0},
        {L"garbage", 0},
        {L"[ 1", 1},
        {L"[ 1 ,", 1},
        {L"[ 1 , 2", 2},
        {L"[ 1 , x ]", 1},
        {L"[ 1 , 99999999999 ]", 1},
        {L"[ -2147483649 , 2 ]", 0},
        {L"[ 2147483648 , 2 ]", 0},
        {L"1 , 2 ]", 0},
        {L"[ , ]", 0},
        {L"[ 1 2 ]", 1},
    };
    for (const Case& c : cases)
    {
        // -7 is a value that no text in the table contains, so finding it afterwards proves that
        // nothing was stored.
        int values[2] = {-7, -7};
        EXPECT_EQ(String::ScanCount(c.text, L"[ %d , %d ]", &values[0], &values[1]), c.expected) << c.text;
        if (c.expected < 1)
        {
            EXPECT_EQ(values[0], -7) << c.text;
        }
        if (c.expected < 2)
        {
            EXPECT_EQ(values[1], -7) << c.text;
        }
    }
}

TEST(StringScannerTest, HugeNumbers)
{
    // An integer that does not fit its output is not converted (the C scanner would wrap it).
    int i = 3;
    EXPECT_EQ(String::ScanCount(L"99999999999", L"%d", &i), 0);
    // 23 digits exceed 64 bits as well. The scanner must notice the overflow while it adds up
    // digits, or the wrapped sum could land back inside the range of int.
    EXPECT_EQ(String::ScanCount(L"-99999999999999999999999", L"%d", &i), 0);
    EXPECT_EQ(i, 3);
    long long ll = 3;
    EXPECT_EQ(String::ScanCount(L"9223372036854775807", L"%lld", &ll), 1);
    EXPECT_EQ(ll, LLONG_MAX);
    EXPECT_EQ(String::ScanCount(L"-9223372036854775808", L"%lld", &ll), 1);
    EXPECT_EQ(ll, LLONG_MIN);
    // One more than LLONG_MAX is refused, while both limits themselves were accepted above.
    EXPECT_EQ(String::ScanCount(L"9223372036854775808", L"%lld", &ll), 0);
    unsigned u = 3;
    // Nine digits need 33 bits. Cutting them to 32 would store ffffffff, so the untouched 3 shows
    // that the value was refused and not shortened.
    EXPECT_EQ(String::ScanCount(L"1ffffffff", L"%x", &u), 0);
    EXPECT_EQ(u, 3u);

    // Thousands of digits: floats round as the C library rounds them.
    const std::wstring large = L"1" + std::wstring(5000, L'0');
    const std::wstring tiny = L"0." + std::wstring(5000, L'0') + L"1";
    // Lies above 0.5 by far less than half a step of a double, so the nearest double is 0.5
    // itself.
    const std::wstring exact = L"0.5" + std::wstring(3000, L'0') + L"1";
    float f = 0;
    EXPECT_EQ(String::ScanCount(large.c_str(), L"%f", &f), 1);
    EXPECT_EQ(f, INFINITY);
    EXPECT_EQ(String::ScanCount(tiny.c_str(), L"%f", &f), 1);
    EXPECT_EQ(f, 0.0f);
    double d = 0;
    EXPECT_EQ(String::ScanCount(exact.c_str(), L"%lf", &d), 1);
    EXPECT_EQ(d, 0.5);
    EXPECT_EQ(String::ScanCount(large.c_str(), L"%d", &i), 0);

    // A long run of blanks or digits ends in time and reads nothing it should not.
    const std::wstring blanks(100000, L' ');
    // The blank in the format consumes the whole text, which then ends before the bracket: -1.
    // Without that blank the first space would be a mismatch and give 0.
    EXPECT_EQ(String::ScanCount(blanks.c_str(), L" [ %f", &f), -1);
}

TEST(StringScannerTest, OutputsAndDirectivesThatDoNotFitStopTheScan)
{
    int i = 5;
    float f = 5;
    // Fewer outputs than directives: the missing output is never written.
    EXPECT_EQ(String::ScanCount(L"1 2", L"%d %d", &i), 1);
    EXPECT_EQ(i, 1);
    // An output of another kind.
    EXPECT_EQ(String::ScanCount(L"1.5", L"%d", &f), 0);
    // The kind of each output is checked against its directive before anything is stored: %d
    // refuses a float and %f refuses an int, and both keep their old values.
    EXPECT_EQ(String::ScanCount(L"1.5", L"%f", &i), 0);
    EXPECT_EQ(f, 5.0f);
    EXPECT_EQ(i, 1);
    // Texts are not read.
    wchar_t character = L'x';
    EXPECT_EQ(String::ScanCount(L"abc", L"%s", &character), 0);
    EXPECT_EQ(character, L'x');
    // A null output or null text.
    EXPECT_EQ(String::ScanCount(L"1", L"%d", static_cast<int*>(nullptr)), 0);
    // Null text gives -1, the same as empty text.
    EXPECT_EQ(String::ScanCount(nullptr, L"%d", &i), -1);
    // An unfinished directive.
    EXPECT_EQ(String::ScanCount(L"1", L"%", &i), 0);
}

TEST(StringScannerTest, WidthsSuppressionCharactersAndPercent)
{
    int a = 0;
    int b = 0;
    // A width counts characters: %3d ends after 123, and the next directive starts at the 4.
    EXPECT_EQ(String::ScanCount(L"123456", L"%3d%d", &a, &b), 2);
    EXPECT_EQ(a, 123);
    EXPECT_EQ(b, 456);

    unsigned vendor = 0;
    EXPECT_EQ(String::ScanCount(L"VID_045E&PID_028E", L"VID_%4X", &vendor), 1);
    EXPECT_EQ(vendor, 0x045Eu);

    float f = 0;
    // The width ends the number after "1.5", so the exponent behind it is not applied; without the
    // width the value would be 1500.
    EXPECT_EQ(String::ScanCount(L"1.5e3x", L"%3f", &f), 1);
    EXPECT_EQ(f, 1.5f);

    // The star converts the 7 and throws it away. It uses up no output and does not count, so the
    // 8 goes to the first output.
    EXPECT_EQ(String::ScanCount(L"7 8", L"%*d %d", &a), 1);
    EXPECT_EQ(a, 8);

    wchar_t character = 0;
    // %c takes the next character as it is, a blank included, whereas the number directives skip
    // blanks first.
    EXPECT_EQ(String::ScanCount(L" x", L"%c", &character), 1);
    EXPECT_EQ(character, L' ');
    // %% has to match a percent sign in the text but stores nothing, so the count stays 1.
    EXPECT_EQ(String::ScanCount(L"50 %", L"%d %%", &a), 1);
    EXPECT_EQ(a, 50);
}

// A field width is honoured however large: the number ends at the width, as the C library ends it,
// and the next field starts there.
TEST(StringScannerTest, LargeWidthsEndFloatingPointFields)
{
    // 1030 zeros are more than a width of 1024, so that field ends inside them: %f reads 1024
    // zeros as 0, and %d reads the last 6 with the digits behind them, "00000025", as 25. With
    // widths of 1500 and 2000 the number ends at the blank first, and %d reads the 7. In the
    // hexadecimal text the prefix takes 2 of the 1024, and %d gets 1.
    const std::string zeros(1030, '0');
    const struct
    {
        const char* format;
        std::string text;
    } CASES[] = {
        {"%1024f%d", zeros + "25"},    {"%1024lf%d", zeros + "25"},        {"%1500f%d", "1." + zeros + "25 7"},
        {"%2000lf%d", zeros + "25 7"}, {"%1024f%d", "0x" + zeros + "1p3"},
    };
    for (const auto& testCase : CASES)
    {
        SCOPED_TRACE(testCase.format);
        const std::wstring text = WidenText(testCase.text.c_str());
        const std::wstring format = WidenText(testCase.format);
        int ourRest = -1;
        int theirRest = -1;
        // sscanf needs a double for %lf and a float for %f, so the format itself decides which
        // pair of outputs is passed.
        if (strstr(testCase.format, "lf") != nullptr)
        {
            double ours = -1.0;
            double theirs = -1.0;
            EXPECT_EQ(String::ScanCount(text.c_str(), format.c_str(), &ours, &ourRest),
                      sscanf(testCase.text.c_str(), testCase.format, &theirs, &theirRest));
            EXPECT_EQ(ours, theirs);
        }
        else
        {
            float ours = -1.0f;
            float theirs = -1.0f;
            EXPECT_EQ(String::ScanCount(text.c_str(), format.c_str(), &ours, &ourRest),
                      sscanf(testCase.text.c_str(), testCase.format, &theirs, &theirRest));
            EXPECT_EQ(ours, theirs);
        }
        // Shows where the first field ended, which its value alone would not: leading zeros leave
        // it at 0 wherever the cut falls.
        EXPECT_EQ(ourRest, theirRest);
    }
}

// Texts made of the characters numbers and archive lines are made of, in any order: every scan
// ends, stores no more than it was given, and never reads past the terminator.
TEST(StringScannerTest, RandomTextsAreReadSafely)
{
    const wchar_t alphabet[] = L"0123456789+-.eExXpPinfaINFAN()[], \t\nBits=%";
    // Leaves out the terminator of the literal; drawn into a text, it would end that text early.
    const int alphabetSize = static_cast<int>(sizeof(alphabet) / sizeof(alphabet[0])) - 1;
    // The position of a format is tied to the case of the same number in the switch below, which
    // passes outputs of the kinds it names. A new format needs its own case and a larger modulus.
    const wchar_t* const formats[] = {L"%d",
                                      L"%f",
                                      L"[ %d , %d ]",
                                      L"%f Bits=%d",
                                      L"%f Bits=%lld",
                                      L" [ %f %f %f ]",
                                      L" [ %f %f %f ] Bits=[ %d , %d , %d ]",
                                      L"%x",
                                      L"%i",
                                      L"%3f%2d%c%%"};
    uint64_t state = 12345;
    for (int i = 0; i < 20000; ++i)
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        const int length = static_cast<int>((state >> 40) % 24);
        // Sized to the text and its terminator exactly, so a read past the end leaves the
        // allocation, where a memory checker can notice it.
        std::vector<wchar_t> text(static_cast<size_t>(length) + 1, 0);
        for (int c = 0; c < length; ++c)
        {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            text[static_cast<size_t>(c)] = alphabet[(state >> 33) % static_cast<uint64_t>(alphabetSize)];
        }
        float f[3] = {};
        int n[3] = {};
        long long ll = 0;
        double d = 0;
        wchar_t character = 0;
        const wchar_t* format = formats[i % 10];
        int count = 0;
        // Each case passes exactly as many outputs as its format has storing directives, and that
        // number is the upper bound for the count. Cases 0, 7 and 8 share a call because %d, %x
        // and %i all fill one int.
        switch (i % 10)
        {
            case 0:
            case 7:
            case 8:
                count = String::ScanCount(text.data(), format, &n[0]);
                EXPECT_LE(count, 1);
                break;
            case 1:
                count = String::ScanCount(text.data(), format, &f[0]);
                EXPECT_LE(count, 1);
                break;
            case 2:
                count = String::ScanCount(text.data(), format, &n[0], &n[1]);
                EXPECT_LE(count, 2);
                break;
            case 3:
                count = String::ScanCount(text.data(), format, &f[0], &n[0]);
                EXPECT_LE(count, 2);
                break;
            case 4:
                count = String::ScanCount(text.data(), format, &d, &ll);
                EXPECT_LE(count, 2);
                break;
            case 5:
                count = String::ScanCount(text.data(), format, &f[0], &f[1], &f[2]);
                EXPECT_LE(count, 3);
                break;
            case 6:
                count = String::ScanCount(text.data(), format, &f[0], &f[1], &f[2], &n[0], &n[1], &n[2]);
                EXPECT_LE(count, 6);
                break;
            default:
                count = String::ScanCount(text.data(), format, &f[0], &n[0], &character);
                EXPECT_LE(count, 3);
                break;
        }
        // -1 is the lowest result a scan may give, however broken the text.
        EXPECT_GE(count, -1);
    }
}

TEST(StringScannerTest, ScanReportsAMissingField)
{
    // Has to exist before the scans, since it collects the reports they make.
    Testing::ExpectedReports reports;
    int i = 9;
    EXPECT_EQ(String::Scan(L"abc", L"%d", &i), 0);
    EXPECT_EQ(i, 9);
    float v[3] = {};
    EXPECT_EQ(String::Scan(L" [ 1 2 ]", L" [ %f %f %f ]", &v[0], &v[1], &v[2]), 2);
    // One report for each short scan, in the order of the calls. The number in it is the count
    // that was expected, 1 and 3, not the one reached.
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"result == 1", L"result == 3"}));
}

} // namespace

} // namespace Yarv

/*
 * Checks conversion between wide text and UTF-8, both into a caller's buffer and into static ones.
 * Text that is too long is cut at a whole character, terminated and reported. The static results
 * belong to the calling thread, and a later call on that thread can overwrite them. Each read of
 * the recorded expressions returns only what was reported since the last read.
 */
#include "Engine/String/StringConvert.h"
#include "Tests/Support/ReportRecorder.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace Yarv
{

namespace
{

using Reports = std::vector<std::wstring>;

TEST(StringConvertTest, RoundTripsThroughUtf8)
{
    const wchar_t* text = L"Calvorin \x00E9t\x00E9 \x65E5\x672C \U0001F680";
    const std::string multiByte = StringConvert::ToMultiByte(text);
    // The accented letters take two bytes each, the two ideographs three each and the last symbol
    // four.
    EXPECT_EQ(multiByte, "Calvorin \xC3\xA9t\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x9A\x80");
    EXPECT_EQ(std::wstring(StringConvert::ToWideStatic(multiByte.c_str())), text);

    wchar_t wide[32];
    StringConvert::ToWide(StringBuffer(wide), "plain");
    EXPECT_EQ(std::wstring(wide), L"plain");
    StringConvert::ToWide(StringBuffer(wide), L"wide");
    EXPECT_EQ(std::wstring(wide), L"wide");
}

TEST(StringConvertTest, ToMultiByteCutsAnOverlongTextAndReportsIt)
{
    Testing::ExpectedReports reports;
    const std::wstring longText(300, L'm');
    const char* result = StringConvert::ToMultiByte(longText.c_str());
    // The exact cut is left open: at most 255 bytes, and the next check wants them to be an
    // unbroken run of the input.
    EXPECT_LE(std::strlen(result), 255u);
    EXPECT_EQ(std::string(result), std::string(std::strlen(result), 'm'));
    EXPECT_EQ(reports.GetExpressions(), (Reports{L"nResult != 0"}));

    // A character whose bytes do not all fit is dropped whole, never split.
    const std::wstring wideCharacters(200, L'\x00E9');
    result = StringConvert::ToMultiByte(wideCharacters.c_str());
    // Each character takes two bytes, so an odd length would reveal half of one. The 400 bytes
    // needed can thus be cut to 254 at most.
    EXPECT_EQ(std::strlen(result) % 2, 0u);
    EXPECT_LE(std::strlen(result), 255u);
    EXPECT_EQ(reports.GetExpressions(), (Reports{L"nResult != 0"}));
}

TEST(StringConvertTest, MultiByteToWideAlwaysTerminates)
{
    Testing::ExpectedReports reports;
    // Filling the buffer first makes a forgotten terminator show up in the last element.
    wchar_t buffer[4] = {L'x', L'x', L'x', L'x'};
    StringConvert::MultiByteToWide(buffer, 4, "abcdef");
    EXPECT_EQ(buffer[3], 0);
    EXPECT_EQ(std::wstring(buffer), L"abc");
    EXPECT_EQ(reports.GetExpressions(), (Reports{L"nResult != 0"}));

    // Invalid UTF-8 is reported; the text around it is kept.
    StringConvert::MultiByteToWide(buffer, 4, "a\xFF");
    EXPECT_EQ(std::wstring(buffer), L"a\xFFFD");
    EXPECT_EQ(reports.GetExpressions(), (Reports{L"nResult != 0"}));

    // No room at all: reported, nothing written.
    wchar_t untouched = L'u';
    StringConvert::MultiByteToWide(&untouched, 0, "a");
    EXPECT_EQ(untouched, L'u');
    EXPECT_EQ(reports.GetExpressions(), (Reports{L"destinationSize >= 1"}));
}

TEST(StringConvertTest, ToWideStaticHolds1023Characters)
{
    Testing::ExpectedReports reports;
    const std::string longText(2000, 'w');
    EXPECT_EQ(std::wstring(StringConvert::ToWideStatic(longText.c_str())), std::wstring(1023, L'w'));
    EXPECT_EQ(reports.GetExpressions(), (Reports{L"nResult != 0"}));
}

TEST(StringConvertTest, StaticBuffersArePerThread)
{
    const char* mainResult = StringConvert::ToMultiByte(L"main");
    std::string otherResult;
    const char* otherBuffer = nullptr;
    std::thread worker(
        [&]()
        {
            otherBuffer = StringConvert::ToMultiByte(L"worker");
            // The text is copied while the worker still runs, because its buffer may end with the
            // thread. After the join only the address is compared.
            otherResult = otherBuffer;
        });
    worker.join();
    EXPECT_NE(mainResult, otherBuffer);
    EXPECT_EQ(std::string(mainResult), "main");
    EXPECT_EQ(otherResult, "worker");
}

} // namespace

} // namespace Yarv

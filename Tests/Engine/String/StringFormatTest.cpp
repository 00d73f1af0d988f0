/*
 * Checks how numbers and durations become display text. FormatNumber works by style,
 * Float::ToString maps a type to such a text, and SplitSeconds breaks a total into the parts that
 * FormatTime and FormatMinutesSeconds print. Results come back in static storage, so a pointer
 * from one call can show the text of a later one. The cases concentrate on rounding ties, signs,
 * whole days and values that no int can hold.
 */
#include "Engine/String/StringFormat.h"
#include "Engine/String/Float.h"
#include "Engine/String/String.h"
#include "Tests/Support/ReportRecorder.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{

namespace
{

TEST(StringFormatTest, FormatNumberInEveryStyle)
{
    // The index is the numeric style value, so reordering the enum breaks this table.
    const wchar_t* const expected[] = {L"0", L"0", L"0", L"0.3", L"0.26", L"26%", L"+26%", L"25.60%", L"+25.60%"};
    for (int style = 0; style < 9; ++style)
    {
        EXPECT_EQ(std::wstring(StringFormat::FormatNumber(0.256f, static_cast<NumberStyle>(style))), expected[style])
            << style;
    }
}

TEST(StringFormatTest, FormatNumberRoundingAndSigns)
{
    struct Case
    {
        float value;
        NumberStyle style;
        const wchar_t* expected;
    };
    // Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Floor goes
    // towards minus infinity, so -0.5 gives -1. Percent styles multiply by 100 first, and a signed
    // zero shows a plus.
    const Case cases[] = {
        {2.5f, NUMBER_STYLE_ROUND, L"2"},
        {3.5f, NUMBER_STYLE_ROUND, L"4"},
        {-2.5f, NUMBER_STYLE_ROUND, L"-2"},
        {-0.5f, NUMBER_STYLE_FLOOR, L"-1"},
        {1.999f, NUMBER_STYLE_FLOOR, L"1"},
        {-0.05f, NUMBER_STYLE_SIGNED_PERCENT, L"-5%"},
        {0.0f, NUMBER_STYLE_SIGNED_PERCENT, L"+0%"},
        {0.5f, NUMBER_STYLE_SIGNED_PERCENT_TWO_DECIMALS, L"+50.00%"},
        {2.5f, NUMBER_STYLE_NO_DECIMALS, L"2"},
        {1234.5678f, NUMBER_STYLE_TWO_DECIMALS, L"1234.57"},
        // No int for these: the processor's answer, the smallest int.
        {3e9f, NUMBER_STYLE_FLOOR, L"-2147483648"},
        {NAN, NUMBER_STYLE_ROUND, L"-2147483648"},
        {INFINITY, NUMBER_STYLE_PERCENT, L"inf%"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(std::wstring(StringFormat::FormatNumber(c.value, c.style)), c.expected)
            << c.value << " in style " << c.style;
    }
}

TEST(StringFormatTest, UnknownStyleKeepsThePreviousResult)
{
    // This leaves "75%" in the result buffer. Style 9 is one past the last, so the next call
    // reports, writes nothing and returns that old text.
    StringFormat::FormatNumber(0.75f, NUMBER_STYLE_PERCENT);
    Testing::ExpectedReports reports;
    EXPECT_EQ(std::wstring(StringFormat::FormatNumber(1.0f, static_cast<NumberStyle>(9))), L"75%");
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"false"}));
}

TEST(StringFormatTest, FloatToStringChoosesTheStyleByType)
{
    const wchar_t* const expected[] = {L"1", L"2", L"175%", L"175.00%", L"1.8"};
    for (int type = 0; type < 5; ++type)
    {
        EXPECT_EQ(std::wstring(Float::ToString(type, 1.75f)), expected[type]) << type;
    }
    Testing::ExpectedReports reports;
    // An unknown type reports and then gives the same text as type 0.
    EXPECT_EQ(std::wstring(Float::ToString(7, 1.75f)), L"1");
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"false"}));
}

TEST(StringFormatTest, FormatIntAndIntToString)
{
    EXPECT_EQ(std::wstring(StringFormat::FormatInt(-42)), L"-42");
    const int value = 2147483647;
    EXPECT_EQ(std::wstring(IntToString(&value)), L"2147483647");
}

TEST(StringFormatTest, SplitSecondsAndClockTexts)
{
    struct Case
    {
        float total;
        float hours;
        float minutes;
        float seconds;
        const wchar_t* time;
        const wchar_t* minutesSeconds;
    };
    // Days are dropped only while the total is above one day: 90061 loses 86400 and leaves 3661,
    // which is 1:01:01. A total of exactly one or two days therefore shows 24:00:00, not zero.
    // Seconds are rounded just for printing and carry nothing over, so 59.6 prints as 60 while the
    // minutes stay 0.
    const Case cases[] = {
        {3725.0f, 1, 2, 5, L"1:02:05", L"02:05"},     {90061.0f, 1, 1, 1, L"1:01:01", L"01:01"},
        {86400.0f, 24, 0, 0, L"24:00:00", L"00:00"},  {172800.0f, 24, 0, 0, L"24:00:00", L"00:00"},
        {0.0f, 0, 0, 0, L"0:00:00", L"00:00"},        {59.6f, 0, 0, 59.6f, L"0:00:60", L"00:60"},
        {86401.5f, 0, 0, 1.5f, L"0:00:02", L"00:02"},
    };
    for (const Case& c : cases)
    {
        const StringFormat::ClockTime time = StringFormat::SplitSeconds(c.total);
        EXPECT_EQ(time.m_Hours, c.hours) << c.total;
        EXPECT_EQ(time.m_Minutes, c.minutes) << c.total;
        EXPECT_FLOAT_EQ(time.m_Seconds, c.seconds) << c.total;
        EXPECT_EQ(std::wstring(StringFormat::FormatTime(time)), c.time) << c.total;
        EXPECT_EQ(std::wstring(StringFormat::FormatMinutesSeconds(time)), c.minutesSeconds) << c.total;
    }
}

TEST(StringFormatTest, SplitSecondsEndsForAnyTotal)
{
    // Subtracting a day at a time would never finish for these.
    for (const float total : {1e30f, 3.4e38f, INFINITY, NAN, -5.0f, -1e30f})
    {
        const StringFormat::ClockTime time = StringFormat::SplitSeconds(total);
        StringFormat::FormatTime(time);
        // For infinity, NaN and negative totals the calls only have to return; the hour range
        // holds for finite positive ones.
        if (std::isfinite(total) && total > 0)
        {
            EXPECT_GE(time.m_Hours, 0.0f) << total;
            EXPECT_LE(time.m_Hours, 24.0f) << total;
        }
    }
    const StringFormat::ClockTime negative = StringFormat::SplitSeconds(-5.0f);
    // The hours round down: -5 becomes -1 hour plus 3595 seconds, which is 59 minutes and 55
    // seconds.
    EXPECT_EQ(negative.m_Hours, -1.0f);
    EXPECT_EQ(negative.m_Minutes, 59.0f);
    EXPECT_EQ(negative.m_Seconds, 55.0f);
}

TEST(StringFormatTest, TwoFormatStaticCallsShareOneBuffer)
{
    const StringFormat::ClockTime time = StringFormat::SplitSeconds(3725.0f);
    const wchar_t* first = StringFormat::FormatTime(time);
    const wchar_t* second = StringFormat::FormatMinutesSeconds(time);
    EXPECT_EQ(first, second);
    // The first call produced "1:02:05", which the second replaced in the shared buffer.
    EXPECT_EQ(std::wstring(first), L"02:05");
}

} // namespace

} // namespace Yarv

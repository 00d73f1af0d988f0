#include "Engine/String/StringFormat.h"

#include "Engine/Debug/Report.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/Float.h"

#include <cmath>

namespace Yarv
{

namespace
{

constexpr float SECONDS_PER_DAY = 86400.0f;

// A float to int as the processor converts it: a value that has no int (too large, or not a
// number) becomes the smallest int instead of being undefined.
int ConvertToInt(float value)
{
    if (!(value >= -2147483648.0f && value < 2147483648.0f))
    {
        return static_cast<int>(0x80000000u);
    }
    return static_cast<int>(value);
}

// floor(numerator / denominator) through the steps the clock display has always taken: the
// quotient in double, narrowed to float, floored, truncated to int and back to float.
float FloorQuotient(float numerator, double denominator)
{
    const float quotient = static_cast<float>(static_cast<double>(numerator) / denominator);
    return static_cast<float>(ConvertToInt(std::floor(quotient)));
}

} // namespace

namespace StringFormat
{

const wchar_t* FormatInt(int value)
{
    thread_local FixedString<256> buffer;
    String::Format(buffer.GetStringBuffer(), L"%d", value);
    return buffer;
}

const wchar_t* FormatNumber(float value, NumberStyle style)
{
    thread_local FixedString<256> buffer;
    const StringBuffer destination = buffer.GetStringBuffer();
    const double percent = static_cast<double>(value) * 100.0;
    switch (style)
    {
        case NUMBER_STYLE_FLOOR:
            String::Format(destination, L"%d", ConvertToInt(std::floor(value)));
            break;
        case NUMBER_STYLE_ROUND:
            String::Format(destination, L"%d", ConvertToInt(std::nearbyint(value)));
            break;
        case NUMBER_STYLE_NO_DECIMALS:
            String::Format(destination, L"%.0f", value);
            break;
        case NUMBER_STYLE_ONE_DECIMAL:
            String::Format(destination, L"%.1f", value);
            break;
        case NUMBER_STYLE_TWO_DECIMALS:
            String::Format(destination, L"%.2f", value);
            break;
        case NUMBER_STYLE_PERCENT:
            String::Format(destination, L"%.0f%%", percent);
            break;
        case NUMBER_STYLE_SIGNED_PERCENT:
            String::Format(destination, L"%+-.0f%%", percent);
            break;
        case NUMBER_STYLE_PERCENT_TWO_DECIMALS:
            String::Format(destination, L"%.2f%%", percent);
            break;
        case NUMBER_STYLE_SIGNED_PERCENT_TWO_DECIMALS:
            String::Format(destination, L"%+-.2f%%", percent);
            break;
        default:
            ASSERT(false);
            break;
    }
    return buffer;
}

ClockTime SplitSeconds(float totalSeconds)
{
    float seconds = totalSeconds;
    if (seconds > SECONDS_PER_DAY && std::isfinite(seconds))
    {
        // The whole days subtracted one at a time, in one exact step: what remains is in
        // (0, 86400], so a whole number of days shows as 24 hours. A remainder is exact in IEEE
        // arithmetic, and so is every subtraction of 86,400 below 2^31, so the two agree wherever
        // subtracting would ever finish.
        seconds = std::fmod(seconds, SECONDS_PER_DAY);
        if (seconds == 0.0f)
        {
            seconds = SECONDS_PER_DAY;
        }
    }
    ClockTime time;
    time.m_Hours = FloorQuotient(seconds, 3600.0);
    const float rest = static_cast<float>(static_cast<double>(seconds) - static_cast<double>(time.m_Hours) * 3600.0);
    time.m_Minutes = FloorQuotient(rest, 60.0);
    time.m_Seconds = static_cast<float>(static_cast<double>(rest) - static_cast<double>(time.m_Minutes) * 60.0);
    return time;
}

const wchar_t* FormatTime(const ClockTime& time)
{
    return String::FormatStatic(L"%01.0f:%02.0f:%02.0f", time.m_Hours, time.m_Minutes, time.m_Seconds);
}

const wchar_t* FormatMinutesSeconds(const ClockTime& time)
{
    return String::FormatStatic(L"%02.0f:%02.0f", time.m_Minutes, time.m_Seconds);
}

} // namespace StringFormat

const wchar_t* IntToString(const int* pValue)
{
    return StringFormat::FormatInt(*pValue);
}

const wchar_t* Float::ToString(int formatType, Float value)
{
    NumberStyle style = NUMBER_STYLE_FLOOR;
    switch (formatType)
    {
        case FORMAT_FLOOR:
            style = NUMBER_STYLE_FLOOR;
            break;
        case FORMAT_ROUND:
            style = NUMBER_STYLE_ROUND;
            break;
        case FORMAT_PERCENT:
            style = NUMBER_STYLE_PERCENT;
            break;
        case FORMAT_PERCENT_TWO_DECIMALS:
            style = NUMBER_STYLE_PERCENT_TWO_DECIMALS;
            break;
        case FORMAT_ONE_DECIMAL:
            style = NUMBER_STYLE_ONE_DECIMAL;
            break;
        default:
            ASSERT(false);
            break;
    }
    return StringFormat::FormatNumber(value.GetValue(), style);
}

} // namespace Yarv

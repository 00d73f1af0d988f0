#pragma once

namespace Yarv
{

// The number styles of StringFormat::FormatNumber. The percent styles show the value times 100.
enum NumberStyle
{
    NUMBER_STYLE_FLOOR = 0,                  // "%d" of the value rounded down
    NUMBER_STYLE_ROUND = 1,                  // "%d" of the value rounded to nearest, ties to even
    NUMBER_STYLE_NO_DECIMALS = 2,            // "%.0f"
    NUMBER_STYLE_ONE_DECIMAL = 3,            // "%.1f"
    NUMBER_STYLE_TWO_DECIMALS = 4,           // "%.2f"
    NUMBER_STYLE_PERCENT = 5,                // "%.0f%%"
    NUMBER_STYLE_SIGNED_PERCENT = 6,         // "%+-.0f%%"
    NUMBER_STYLE_PERCENT_TWO_DECIMALS = 7,   // "%.2f%%"
    NUMBER_STYLE_SIGNED_PERCENT_TWO_DECIMALS // "%+-.2f%%"
};

// The shared formatting of numbers and clock times for the interface. Each function returns a
// buffer of its own per thread that stays valid until its next call on the same thread; a caller
// that keeps a result copies it.
namespace StringFormat
{

// A span of time split for display.
struct ClockTime
{
    float m_Seconds;
    float m_Minutes;
    float m_Hours;
};

const wchar_t* FormatInt(int value);
const wchar_t* FormatNumber(float value, NumberStyle style);

// Whole days are dropped first (exactly one day stays, showing as 24 hours).
ClockTime SplitSeconds(float totalSeconds);
// "%01.0f:%02.0f:%02.0f" of hours, minutes and seconds, through String::FormatStatic.
const wchar_t* FormatTime(const ClockTime& time);
// "%02.0f:%02.0f" of minutes and seconds (hours not shown), through String::FormatStatic.
const wchar_t* FormatMinutesSeconds(const ClockTime& time);

} // namespace StringFormat

// StringFormat::FormatInt of the int pointed to.
const wchar_t* IntToString(const int* pValue);

} // namespace Yarv

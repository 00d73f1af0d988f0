#pragma once

namespace Yarv
{

// A float as the interface's value texts take it.
class Float
{
public:
    enum FormatType
    {
        FORMAT_FLOOR = 0,                // number style 0
        FORMAT_ROUND = 1,                // number style 1
        FORMAT_PERCENT = 2,              // number style 5
        FORMAT_PERCENT_TWO_DECIMALS = 3, // number style 7
        FORMAT_ONE_DECIMAL = 4,          // number style 3
    };

    Float(float value) : m_Value(value) {}
    float GetValue() const { return m_Value; }

    // StringFormat::FormatNumber of the value in the number style of the format type; an unknown
    // type is reported and formats as type 0.
    static const wchar_t* ToString(int formatType, Float value);

private:
    float m_Value;
};

} // namespace Yarv

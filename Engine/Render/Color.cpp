#include "Engine/Render/Color.h"

#include "Engine/Debug/Report.h"
#include "Engine/String/String.h"

namespace Yarv
{

namespace
{

uint32_t ToByte(float component)
{
    if (component >= 1.0f)
    {
        return 255;
    }
    if (!(component > 0.0f))
    {
        return 0; // also NaN
    }
    return static_cast<uint32_t>(component * 255.0f + 0.5f);
}

int GetHexDigitValue(wchar_t character)
{
    if (character >= L'0' && character <= L'9')
    {
        return character - L'0';
    }
    if (character >= L'a' && character <= L'f')
    {
        return character - L'a' + 10;
    }
    if (character >= L'A' && character <= L'F')
    {
        return character - L'A' + 10;
    }
    return -1;
}

} // namespace

Color::Color(NamedColor name) : Color(name, 1.0f) {}

Color::Color(NamedColor name, float alpha) : r(0.0f), g(0.0f), b(0.0f), a(alpha)
{
    switch (name)
    {
        case NAMED_COLOR_BLACK:
            break;
        case NAMED_COLOR_GREEN:
            g = 0.5f;
            break;
        case NAMED_COLOR_IVORY:
            r = 1.0f;
            g = 1.0f;
            b = 0.94f;
            break;
        case NAMED_COLOR_LIGHT_GREY:
            r = 0.83f;
            g = 0.83f;
            b = 0.83f;
            break;
        case NAMED_COLOR_RED:
            r = 1.0f;
            break;
        case NAMED_COLOR_WHITE:
            r = 1.0f;
            g = 1.0f;
            b = 1.0f;
            break;
        case NAMED_COLOR_YELLOW:
            r = 1.0f;
            g = 1.0f;
            break;
        default:
            ASSERT(false);
            break;
    }
}

uint32_t Color::ToARGB() const
{
    return (ToByte(a) << 24) | (ToByte(r) << 16) | (ToByte(g) << 8) | ToByte(b);
}

void Color::SetFromARGB(uint32_t argb)
{
    a = static_cast<float>((argb >> 24) & 255) / 255.0f;
    r = static_cast<float>((argb >> 16) & 255) / 255.0f;
    g = static_cast<float>((argb >> 8) & 255) / 255.0f;
    b = static_cast<float>(argb & 255) / 255.0f;
}

const wchar_t* Color::ToHexString() const
{
    thread_local wchar_t buffer[16];
    String::Format(buffer, L"%x", ToARGB());
    return buffer;
}

bool Color::Read(Color& color, const wchar_t* text)
{
    if (text == nullptr)
    {
        return false;
    }
    // As the C library's hexadecimal scan: blanks, an optional sign, an optional 0x, then digits;
    // the value wraps to 32 bits as an unsigned conversion does.
    const wchar_t* p = text;
    while (String::IsSpace(*p))
    {
        ++p;
    }
    bool isNegative = false;
    if (*p == L'+' || *p == L'-')
    {
        isNegative = *p == L'-';
        ++p;
    }
    if (p[0] == L'0' && (p[1] == L'x' || p[1] == L'X') && GetHexDigitValue(p[2]) >= 0)
    {
        p += 2;
    }
    if (GetHexDigitValue(*p) < 0)
    {
        return false;
    }
    uint32_t value = 0;
    for (int digit = GetHexDigitValue(*p); digit >= 0; digit = GetHexDigitValue(*++p))
    {
        value = (value << 4) | static_cast<uint32_t>(digit);
    }
    color.SetFromARGB(isNegative ? 0u - value : value);
    return true;
}

} // namespace Yarv

/*
 * Converts colors between four float channels, packed 32-bit ARGB values, hexadecimal text and a
 * table of named colors, and blends them. The packed form is the hub for text: ToHexString formats
 * what ToARGB packs, and Read parses digits into a value that FromARGB unpacks. Named colors are
 * found by using the enum value as an index into a constant table, so the order of the table and
 * of the enum must agree. The only state that changes between calls is a per-thread text buffer in
 * ToHexString.
 */
#include "Engine/Render/Color.h"

#include "Engine/Debug/Report.h"
#include "Engine/String/String.h"

namespace Yarv
{

namespace
{

// One row of the table below. It has no alpha, because the constructor that reads a row takes the
// alpha from its caller.
struct NamedColorEntry
{
    const wchar_t* name;
    float r;
    float g;
    float b;
};

// Each channel is the keyword's 0..255 value divided by 255, rounded to two decimals.
const NamedColorEntry NAMED_COLORS[NAMED_COLOR_COUNT] = {
    {L"AliceBlue", 0.94f, 0.97f, 1.00f},
    {L"AntiqueWhite", 0.98f, 0.92f, 0.84f},
    {L"Aqua", 0.00f, 1.00f, 1.00f},
    {L"Aquamarine", 0.50f, 1.00f, 0.83f},
    {L"Azure", 0.94f, 1.00f, 1.00f},
    {L"Beige", 0.96f, 0.96f, 0.86f},
    {L"Bisque", 1.00f, 0.89f, 0.77f},
    {L"Black", 0.00f, 0.00f, 0.00f},
    {L"BlanchedAlmond", 1.00f, 0.92f, 0.80f},
    {L"Blue", 0.00f, 0.00f, 1.00f},
    {L"BlueViolet", 0.54f, 0.17f, 0.89f},
    {L"Brown", 0.65f, 0.16f, 0.16f},
    {L"BurlyWood", 0.87f, 0.72f, 0.53f},
    {L"CadetBlue", 0.37f, 0.62f, 0.63f},
    {L"Chartreuse", 0.50f, 1.00f, 0.00f},
    {L"Chocolate", 0.82f, 0.41f, 0.12f},
    {L"Coral", 1.00f, 0.50f, 0.31f},
    {L"Cornsilk", 1.00f, 0.97f, 0.86f},
    {L"Crimson", 0.86f, 0.08f, 0.24f},
    {L"Cyan", 0.00f, 1.00f, 1.00f},
    {L"DarkBlue", 0.00f, 0.00f, 0.55f},
    {L"DarkCyan", 0.00f, 0.55f, 0.55f},
    {L"DarkGoldenrod", 0.72f, 0.53f, 0.04f},
    {L"DarkGray", 0.66f, 0.66f, 0.66f},
    {L"DarkGreen", 0.00f, 0.39f, 0.00f},
    {L"DarkKhaki", 0.74f, 0.72f, 0.42f},
    {L"DarkMagenta", 0.55f, 0.00f, 0.55f},
    {L"DarkOliveGreen", 0.33f, 0.42f, 0.18f},
    {L"DarkOrange", 1.00f, 0.55f, 0.00f},
    {L"DarkOrchid", 0.60f, 0.20f, 0.80f},
    {L"DarkRed", 0.55f, 0.00f, 0.00f},
    {L"DarkSalmon", 0.91f, 0.59f, 0.48f},
    {L"DarkSeaGreen", 0.56f, 0.74f, 0.56f},
    {L"DarkSlateBlue", 0.28f, 0.24f, 0.55f},
    {L"DarkSlateGray", 0.18f, 0.31f, 0.31f},
    {L"DarkTurquoise", 0.00f, 0.81f, 0.82f},
    {L"DarkViolet", 0.58f, 0.00f, 0.83f},
    {L"DeepPink", 1.00f, 0.08f, 0.58f},
    {L"DeepSkyBlue", 0.00f, 0.75f, 1.00f},
    {L"DimGray", 0.41f, 0.41f, 0.41f},
    {L"DodgerBlue", 0.12f, 0.56f, 1.00f},
    {L"FireBrick", 0.70f, 0.13f, 0.13f},
    {L"FloralWhite", 1.00f, 0.98f, 0.94f},
    {L"ForestGreen", 0.13f, 0.55f, 0.13f},
    {L"Fuchsia", 1.00f, 0.00f, 1.00f},
    {L"Gainsboro", 0.86f, 0.86f, 0.86f},
    {L"GhostWhite", 0.97f, 0.97f, 1.00f},
    {L"Gold", 1.00f, 0.84f, 0.00f},
    {L"Goldenrod", 0.85f, 0.65f, 0.13f},
    {L"Gray", 0.50f, 0.50f, 0.50f},
    {L"Green", 0.00f, 0.50f, 0.00f},
    {L"GreenYellow", 0.68f, 1.00f, 0.18f},
    {L"Honeydew", 0.94f, 1.00f, 0.94f},
    {L"HotPink", 1.00f, 0.41f, 0.71f},
    {L"IndianRed", 0.80f, 0.36f, 0.36f},
    {L"Indigo", 0.29f, 0.00f, 0.51f},
    {L"Ivory", 1.00f, 1.00f, 0.94f},
    {L"Khaki", 0.94f, 0.90f, 0.55f},
    {L"Lavender", 0.90f, 0.90f, 0.98f},
    {L"LavenderBlush", 1.00f, 0.94f, 0.96f},
    {L"LawnGreen", 0.49f, 0.99f, 0.00f},
    {L"LemonChiffon", 1.00f, 0.98f, 0.80f},
    {L"LightBlue", 0.68f, 0.85f, 0.90f},
    {L"LightCoral", 0.94f, 0.50f, 0.50f},
    {L"LightCyan", 0.88f, 1.00f, 1.00f},
    {L"LightGoldenrodYellow", 0.98f, 0.98f, 0.82f},
    {L"LightGray", 0.83f, 0.83f, 0.83f},
    {L"LightGreen", 0.56f, 0.93f, 0.56f},
    {L"LightPink", 1.00f, 0.71f, 0.76f},
    {L"LightSalmon", 1.00f, 0.63f, 0.48f},
    {L"LightSeaGreen", 0.13f, 0.70f, 0.67f},
    {L"LightSkyBlue", 0.53f, 0.81f, 0.98f},
    {L"LightSlateGray", 0.47f, 0.53f, 0.60f},
    {L"LightSteelBlue", 0.69f, 0.77f, 0.87f},
    {L"LightYellow", 1.00f, 1.00f, 0.88f},
    {L"Lime", 0.00f, 1.00f, 0.00f},
    {L"LimeGreen", 0.20f, 0.80f, 0.20f},
    {L"Linen", 0.98f, 0.94f, 0.90f},
    {L"Magenta", 1.00f, 0.00f, 1.00f},
    {L"Maroon", 0.50f, 0.00f, 0.00f},
    {L"MediumAquamarine", 0.40f, 0.80f, 0.67f},
    {L"MediumBlue", 0.00f, 0.00f, 0.80f},
    {L"MediumOrchid", 0.73f, 0.33f, 0.83f},
    {L"MediumPurple", 0.58f, 0.44f, 0.86f},
    {L"MediumSeaGreen", 0.24f, 0.70f, 0.44f},
    {L"MediumSlateBlue", 0.48f, 0.41f, 0.93f},
    {L"MediumSpringGreen", 0.00f, 0.98f, 0.60f},
    {L"MediumTurquoise", 0.28f, 0.82f, 0.80f},
    {L"MediumVioletRed", 0.78f, 0.08f, 0.52f},
    {L"MidnightBlue", 0.10f, 0.10f, 0.44f},
    {L"MintCream", 0.96f, 1.00f, 0.98f},
    {L"MistyRose", 1.00f, 0.89f, 0.88f},
    {L"Moccasin", 1.00f, 0.89f, 0.71f},
    {L"NavajoWhite", 1.00f, 0.87f, 0.68f},
    {L"Navy", 0.00f, 0.00f, 0.50f},
    {L"OldLace", 0.99f, 0.96f, 0.90f},
    {L"Olive", 0.50f, 0.50f, 0.00f},
    {L"OliveDrab", 0.42f, 0.56f, 0.14f},
    {L"Orange", 1.00f, 0.65f, 0.00f},
    {L"OrangeRed", 1.00f, 0.27f, 0.00f},
    {L"Orchid", 0.85f, 0.44f, 0.84f},
    {L"PaleGoldenrod", 0.93f, 0.91f, 0.67f},
    {L"PaleGreen", 0.60f, 0.98f, 0.60f},
    {L"PaleTurquoise", 0.69f, 0.93f, 0.93f},
    {L"PaleVioletRed", 0.86f, 0.44f, 0.58f},
    {L"PapayaWhip", 1.00f, 0.94f, 0.84f},
    {L"PeachPuff", 1.00f, 0.85f, 0.73f},
    {L"Peru", 0.80f, 0.52f, 0.25f},
    {L"Pink", 1.00f, 0.75f, 0.80f},
    {L"Plum", 0.87f, 0.63f, 0.87f},
    {L"PowderBlue", 0.69f, 0.88f, 0.90f},
    {L"Purple", 0.50f, 0.00f, 0.50f},
    {L"Red", 1.00f, 0.00f, 0.00f},
    {L"RosyBrown", 0.74f, 0.56f, 0.56f},
    {L"RoyalBlue", 0.25f, 0.41f, 0.88f},
    {L"SaddleBrown", 0.55f, 0.27f, 0.07f},
    {L"Salmon", 0.98f, 0.50f, 0.45f},
    {L"SandyBrown", 0.96f, 0.64f, 0.38f},
    {L"SeaGreen", 0.18f, 0.55f, 0.34f},
    {L"SeaShell", 1.00f, 0.96f, 0.93f},
    {L"Sienna", 0.63f, 0.32f, 0.18f},
    {L"Silver", 0.75f, 0.75f, 0.75f},
    {L"SkyBlue", 0.53f, 0.81f, 0.92f},
    {L"SlateBlue", 0.42f, 0.35f, 0.80f},
    {L"SlateGray", 0.44f, 0.50f, 0.56f},
    {L"Snow", 1.00f, 0.98f, 0.98f},
    {L"SpringGreen", 0.00f, 1.00f, 0.50f},
    {L"SteelBlue", 0.27f, 0.51f, 0.71f},
    {L"Tan", 0.82f, 0.71f, 0.55f},
    {L"Teal", 0.00f, 0.50f, 0.50f},
    {L"Thistle", 0.85f, 0.75f, 0.85f},
    {L"Tomato", 1.00f, 0.39f, 0.28f},
    {L"Turquoise", 0.25f, 0.88f, 0.82f},
    {L"Violet", 0.93f, 0.51f, 0.93f},
    {L"Wheat", 0.96f, 0.87f, 0.70f},
    {L"White", 1.00f, 1.00f, 1.00f},
    {L"WhiteSmoke", 0.96f, 0.96f, 0.96f},
    {L"Yellow", 1.00f, 1.00f, 0.00f},
    {L"YellowGreen", 0.60f, 0.80f, 0.20f},
};

// Maps a channel to 0..255, clamping out-of-range input and rounding to nearest: 0.5 gives 127.5 +
// 0.5 = 128. The result never exceeds 255, which lets ToARGB combine the channels without one
// spilling into the next. Two-decimal table values can land one off the keyword's byte: DarkBlue's
// 0.55 gives 140, where the keyword has 139.
uint32_t ToByte(float component)
{
    if (component >= 1.0f)
    {
        return 255;
    }
    // Written as a negated comparison because every comparison with NaN is false. Converting NaN
    // or a negative float to an unsigned integer would be undefined, so both must leave here.
    if (!(component > 0.0f))
    {
        return 0; // also NaN
    }
    return static_cast<uint32_t>(component * 255.0f + 0.5f);
}

// Returns 0..15, or -1 for anything else, including the terminating zero. Read relies on that -1
// to find the end of the digits.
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

// The channels start at zero so that an index outside the table, if execution continues past the
// assertion, leaves transparent black instead of uninitialized values.
Color::Color(NamedColor name, float alpha) : r(0.0f), g(0.0f), b(0.0f), a(0.0f)
{
    const int index = static_cast<int>(name);
    if (index < 0 || index >= NAMED_COLOR_COUNT)
    {
        ASSERT(false);
        return;
    }
    const NamedColorEntry& entry = NAMED_COLORS[index];
    r = entry.r;
    g = entry.g;
    b = entry.b;
    // Table colors count as fully opaque, so the caller's alpha becomes the result as it is,
    // without clamping.
    a = 1.0f * alpha;
}

Color Color::FromARGB(uint32_t argb)
{
    return Color(static_cast<float>((argb >> 16) & 255) / 255.0f, static_cast<float>((argb >> 8) & 255) / 255.0f,
                 static_cast<float>(argb & 255) / 255.0f, static_cast<float>((argb >> 24) & 255) / 255.0f);
}

uint32_t Color::ToARGB() const
{
    return (ToByte(a) << 24) | (ToByte(r) << 16) | (ToByte(g) << 8) | ToByte(b);
}

// The returned text lives in a buffer of the calling thread and is overwritten by that thread's
// next call, so copy it to keep it. The digits are not padded: opaque red gives "ffff0000", but
// blue with zero alpha gives just "ff". Read still restores the same packed value from the short
// form.
const wchar_t* Color::ToHexString() const
{
    thread_local wchar_t buffer[16];
    String::Format(buffer, L"%x", ToARGB());
    return buffer;
}

// Returns false and leaves color untouched when the text is null or has no digit after the
// optional parts. Anything after the last digit is ignored. Six digits do not imply opacity:
// "ff0000" is red with zero alpha.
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
    // The prefix is skipped only when a digit follows it. Otherwise "0x" alone is read as the
    // digit 0, with parsing ending at the x. The checks run left to right, so p[2] is not read
    // beyond the end of a shorter string.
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
        // Each digit pushes the earlier ones up four bits, so past eight digits only the last
        // eight count: "123456789" gives 0x23456789.
        value = (value << 4) | static_cast<uint32_t>(digit);
    }
    // Unsigned subtraction wraps, so "-1" becomes 0xFFFFFFFF, opaque white.
    color = FromARGB(isNegative ? 0u - value : value);
    return true;
}

// Blends all four channels, alpha included. t is not clamped, so values outside 0..1 extrapolate
// and can leave the channel range.
Color Color::Lerp(const Color& from, const Color& to, float t)
{
    return Color(from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                 from.a + (to.a - from.a) * t);
}

Color Color::Lerp3(const Color& first, const Color& middle, const Color& last, float t)
{
    if (t < 0.5f)
    {
        return Lerp(first, middle, 2.0f * t);
    }
    return Lerp(middle, last, 2.0f * (t - 0.5f));
}

// Expects n to be zero or more: the remainder keeps the sign of n, and the constructor rejects a
// negative index.
Color Color::GetNamedColorCycled(int n)
{
    return Color(static_cast<NamedColor>(n % (NAMED_COLOR_COUNT - 1)));
}

// Returns a string literal, so the pointer stays valid and must not be freed. An unknown value
// yields "Invalid" without asserting, unlike the constructor.
const wchar_t* Color::GetName(NamedColor name)
{
    const int index = static_cast<int>(name);
    return index >= 0 && index < NAMED_COLOR_COUNT ? NAMED_COLORS[index].name : L"Invalid";
}

} // namespace Yarv

#pragma once

#include <cstdint>

namespace Yarv
{

// The named colours: the web colour keywords in alphabetical order, each name once (Gray, not its
// other spelling), without CornflowerBlue.
enum NamedColor
{
    NAMED_COLOR_ALICE_BLUE = 0,
    NAMED_COLOR_ANTIQUE_WHITE = 1,
    NAMED_COLOR_AQUA = 2,
    NAMED_COLOR_AQUAMARINE = 3,
    NAMED_COLOR_AZURE = 4,
    NAMED_COLOR_BEIGE = 5,
    NAMED_COLOR_BISQUE = 6,
    NAMED_COLOR_BLACK = 7,
    NAMED_COLOR_BLANCHED_ALMOND = 8,
    NAMED_COLOR_BLUE = 9,
    NAMED_COLOR_BLUE_VIOLET = 10,
    NAMED_COLOR_BROWN = 11,
    NAMED_COLOR_BURLY_WOOD = 12,
    NAMED_COLOR_CADET_BLUE = 13,
    NAMED_COLOR_CHARTREUSE = 14,
    NAMED_COLOR_CHOCOLATE = 15,
    NAMED_COLOR_CORAL = 16,
    NAMED_COLOR_CORNSILK = 17,
    NAMED_COLOR_CRIMSON = 18,
    NAMED_COLOR_CYAN = 19,
    NAMED_COLOR_DARK_BLUE = 20,
    NAMED_COLOR_DARK_CYAN = 21,
    NAMED_COLOR_DARK_GOLDENROD = 22,
    NAMED_COLOR_DARK_GRAY = 23,
    NAMED_COLOR_DARK_GREEN = 24,
    NAMED_COLOR_DARK_KHAKI = 25,
    NAMED_COLOR_DARK_MAGENTA = 26,
    NAMED_COLOR_DARK_OLIVE_GREEN = 27,
    NAMED_COLOR_DARK_ORANGE = 28,
    NAMED_COLOR_DARK_ORCHID = 29,
    NAMED_COLOR_DARK_RED = 30,
    NAMED_COLOR_DARK_SALMON = 31,
    NAMED_COLOR_DARK_SEA_GREEN = 32,
    NAMED_COLOR_DARK_SLATE_BLUE = 33,
    NAMED_COLOR_DARK_SLATE_GRAY = 34,
    NAMED_COLOR_DARK_TURQUOISE = 35,
    NAMED_COLOR_DARK_VIOLET = 36,
    NAMED_COLOR_DEEP_PINK = 37,
    NAMED_COLOR_DEEP_SKY_BLUE = 38,
    NAMED_COLOR_DIM_GRAY = 39,
    NAMED_COLOR_DODGER_BLUE = 40,
    NAMED_COLOR_FIRE_BRICK = 41,
    NAMED_COLOR_FLORAL_WHITE = 42,
    NAMED_COLOR_FOREST_GREEN = 43,
    NAMED_COLOR_FUCHSIA = 44,
    NAMED_COLOR_GAINSBORO = 45,
    NAMED_COLOR_GHOST_WHITE = 46,
    NAMED_COLOR_GOLD = 47,
    NAMED_COLOR_GOLDENROD = 48,
    NAMED_COLOR_GRAY = 49,
    NAMED_COLOR_GREEN = 50,
    NAMED_COLOR_GREEN_YELLOW = 51,
    NAMED_COLOR_HONEYDEW = 52,
    NAMED_COLOR_HOT_PINK = 53,
    NAMED_COLOR_INDIAN_RED = 54,
    NAMED_COLOR_INDIGO = 55,
    NAMED_COLOR_IVORY = 56,
    NAMED_COLOR_KHAKI = 57,
    NAMED_COLOR_LAVENDER = 58,
    NAMED_COLOR_LAVENDER_BLUSH = 59,
    NAMED_COLOR_LAWN_GREEN = 60,
    NAMED_COLOR_LEMON_CHIFFON = 61,
    NAMED_COLOR_LIGHT_BLUE = 62,
    NAMED_COLOR_LIGHT_CORAL = 63,
    NAMED_COLOR_LIGHT_CYAN = 64,
    NAMED_COLOR_LIGHT_GOLDENROD_YELLOW = 65,
    NAMED_COLOR_LIGHT_GRAY = 66,
    NAMED_COLOR_LIGHT_GREEN = 67,
    NAMED_COLOR_LIGHT_PINK = 68,
    NAMED_COLOR_LIGHT_SALMON = 69,
    NAMED_COLOR_LIGHT_SEA_GREEN = 70,
    NAMED_COLOR_LIGHT_SKY_BLUE = 71,
    NAMED_COLOR_LIGHT_SLATE_GRAY = 72,
    NAMED_COLOR_LIGHT_STEEL_BLUE = 73,
    NAMED_COLOR_LIGHT_YELLOW = 74,
    NAMED_COLOR_LIME = 75,
    NAMED_COLOR_LIME_GREEN = 76,
    NAMED_COLOR_LINEN = 77,
    NAMED_COLOR_MAGENTA = 78,
    NAMED_COLOR_MAROON = 79,
    NAMED_COLOR_MEDIUM_AQUAMARINE = 80,
    NAMED_COLOR_MEDIUM_BLUE = 81,
    NAMED_COLOR_MEDIUM_ORCHID = 82,
    NAMED_COLOR_MEDIUM_PURPLE = 83,
    NAMED_COLOR_MEDIUM_SEA_GREEN = 84,
    NAMED_COLOR_MEDIUM_SLATE_BLUE = 85,
    NAMED_COLOR_MEDIUM_SPRING_GREEN = 86,
    NAMED_COLOR_MEDIUM_TURQUOISE = 87,
    NAMED_COLOR_MEDIUM_VIOLET_RED = 88,
    NAMED_COLOR_MIDNIGHT_BLUE = 89,
    NAMED_COLOR_MINT_CREAM = 90,
    NAMED_COLOR_MISTY_ROSE = 91,
    NAMED_COLOR_MOCCASIN = 92,
    NAMED_COLOR_NAVAJO_WHITE = 93,
    NAMED_COLOR_NAVY = 94,
    NAMED_COLOR_OLD_LACE = 95,
    NAMED_COLOR_OLIVE = 96,
    NAMED_COLOR_OLIVE_DRAB = 97,
    NAMED_COLOR_ORANGE = 98,
    NAMED_COLOR_ORANGE_RED = 99,
    NAMED_COLOR_ORCHID = 100,
    NAMED_COLOR_PALE_GOLDENROD = 101,
    NAMED_COLOR_PALE_GREEN = 102,
    NAMED_COLOR_PALE_TURQUOISE = 103,
    NAMED_COLOR_PALE_VIOLET_RED = 104,
    NAMED_COLOR_PAPAYA_WHIP = 105,
    NAMED_COLOR_PEACH_PUFF = 106,
    NAMED_COLOR_PERU = 107,
    NAMED_COLOR_PINK = 108,
    NAMED_COLOR_PLUM = 109,
    NAMED_COLOR_POWDER_BLUE = 110,
    NAMED_COLOR_PURPLE = 111,
    NAMED_COLOR_RED = 112,
    NAMED_COLOR_ROSY_BROWN = 113,
    NAMED_COLOR_ROYAL_BLUE = 114,
    NAMED_COLOR_SADDLE_BROWN = 115,
    NAMED_COLOR_SALMON = 116,
    NAMED_COLOR_SANDY_BROWN = 117,
    NAMED_COLOR_SEA_GREEN = 118,
    NAMED_COLOR_SEA_SHELL = 119,
    NAMED_COLOR_SIENNA = 120,
    NAMED_COLOR_SILVER = 121,
    NAMED_COLOR_SKY_BLUE = 122,
    NAMED_COLOR_SLATE_BLUE = 123,
    NAMED_COLOR_SLATE_GRAY = 124,
    NAMED_COLOR_SNOW = 125,
    NAMED_COLOR_SPRING_GREEN = 126,
    NAMED_COLOR_STEEL_BLUE = 127,
    NAMED_COLOR_TAN = 128,
    NAMED_COLOR_TEAL = 129,
    NAMED_COLOR_THISTLE = 130,
    NAMED_COLOR_TOMATO = 131,
    NAMED_COLOR_TURQUOISE = 132,
    NAMED_COLOR_VIOLET = 133,
    NAMED_COLOR_WHEAT = 134,
    NAMED_COLOR_WHITE = 135,
    NAMED_COLOR_WHITE_SMOKE = 136,
    NAMED_COLOR_YELLOW = 137,
    NAMED_COLOR_YELLOW_GREEN = 138,
    NAMED_COLOR_COUNT = 139,
};

// The program's one colour value: red, green, blue and alpha as floats, nominally 0 to 1. Values
// outside that range stay as they are and are clamped only on conversion to ARGB. The default
// colour is all zero (transparent black).
class Color
{
public:
    float r;
    float g;
    float b;
    float a;

    Color() : r(0.0f), g(0.0f), b(0.0f), a(0.0f) {}
    Color(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}
    // A named colour with alpha 1, or with the table's alpha times the given one. An index outside
    // the table is reported and leaves the colour zero.
    explicit Color(NamedColor name);
    Color(NamedColor name, float alpha);

    static Color FromARGB(uint32_t argb);
    // Alpha in bits 24 to 31, red 16 to 23, green 8 to 15, blue 0 to 7; each component at 1 or above
    // gives 255, at 0 or below 0, otherwise the integer part of component * 255 + 0.5.
    uint32_t ToARGB() const;
    void SetFromARGB(uint32_t argb) { *this = FromARGB(argb); }

    // ToARGB in lower-case hexadecimal without prefix or leading zeros, in a buffer of this thread
    // that the next call overwrites. Text archives write colours with it.
    const wchar_t* ToHexString() const;

    // Reads one hexadecimal number (as "%x" would) from the text as an ARGB value; false, with the
    // colour unchanged, when the text holds none.
    static bool Read(Color& color, const wchar_t* text);

    // Each channel from + (to - from) * t, not clamped.
    static Color Lerp(const Color& from, const Color& to, float t);
    // First to middle over t in [0, 0.5), middle to last from 0.5 on.
    static Color Lerp3(const Color& first, const Color& middle, const Color& last, float t);
    // The named colour of n modulo 138: the cycle runs over indices 0 to 137, so the last colour of
    // the table never comes out of it. A negative n is refused as any bad index is.
    static Color GetNamedColorCycled(int n);
    // The keyword of a named colour, "Invalid" outside the table.
    static const wchar_t* GetName(NamedColor name);

    bool operator==(const Color& other) const { return r == other.r && g == other.g && b == other.b && a == other.a; }
    bool operator!=(const Color& other) const { return !(*this == other); }
};

} // namespace Yarv

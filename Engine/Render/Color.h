#pragma once

#include <cstdint>

namespace Yarv
{

// Indices of the named colours. The engine foundation uses these; the full table belongs to the
// renderer and keeps these indices.
enum NamedColor
{
    NAMED_COLOR_BLACK = 7,
    NAMED_COLOR_GREEN = 50,
    NAMED_COLOR_IVORY = 56,
    NAMED_COLOR_LIGHT_GREY = 66,
    NAMED_COLOR_RED = 112,
    NAMED_COLOR_WHITE = 135,
    NAMED_COLOR_YELLOW = 137,
};

// A colour of four floats, red, green, blue and alpha, each from 0 to 1.
class Color
{
public:
    float r;
    float g;
    float b;
    float a;

    Color() : r(0.0f), g(0.0f), b(0.0f), a(1.0f) {}
    Color(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}
    // A named colour with alpha 1, or with the given alpha; an unknown index is reported and
    // gives black.
    explicit Color(NamedColor name);
    Color(NamedColor name, float alpha);

    // Alpha in bits 24 to 31, red 16 to 23, green 8 to 15, blue 0 to 7; each component clamped
    // to [0, 1] and rounded to the nearest of 0..255.
    uint32_t ToARGB() const;
    void SetFromARGB(uint32_t argb);

    // ToARGB in lower-case hexadecimal without prefix or leading zeros, in a buffer of this thread
    // that the next call overwrites.
    const wchar_t* ToHexString() const;

    // Reads one hexadecimal number (as "%x" would) from the text as an ARGB value; false, with
    // the colour unchanged, when the text holds none.
    static bool Read(Color& color, const wchar_t* text);

    bool operator==(const Color& other) const { return r == other.r && g == other.g && b == other.b && a == other.a; }
    bool operator!=(const Color& other) const { return !(*this == other); }
};

} // namespace Yarv

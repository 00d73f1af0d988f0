#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Typefaces rasterised with FreeType: a face opened from a font file at a pixel height gives its
// vertical metrics and, per character, the advance and an 8-bit coverage bitmap. Works the same on
// both backends (no graphics device is involved).

namespace Yarv::Platform
{

struct GlyphBitmap
{
    int width = 0;
    int height = 0;
    // From the pen position on the baseline to the bitmap's top-left corner (y up).
    int left = 0;
    int top = 0;
    // Pixels the pen moves after the character.
    int advance = 0;
    // width * height coverage values, top row first.
    std::vector<uint8_t> coverage;
};

class FontFace
{
public:
    // The face of the file at the character height in pixels, or null with the reason.
    static FontFace* Open(const char* path, int pixelHeight, std::string& error);

    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // Pixels above and below the baseline (both positive) that the face's characters reach.
    int GetAscent() const { return m_Ascent; }
    int GetDescent() const { return m_Descent; }
    // The advance of a character (the face's replacement glyph for one it lacks).
    int GetAdvance(uint32_t character);
    bool RenderGlyph(uint32_t character, GlyphBitmap& glyph);
    const std::string& GetFamilyName() const { return m_FamilyName; }

private:
    FontFace() = default;

    void* m_pFace = nullptr;
    int m_Ascent = 0;
    int m_Descent = 0;
    std::string m_FamilyName;
};

// The file of an installed typeface by its name: "DejaVu Sans" finds DejaVuSans.ttf, "DejaVu Sans
// Bold" DejaVuSans-Bold.ttf (blanks, hyphens and case do not count). Searches the user's and the
// system's font folders.
bool FindInstalledFontFile(const char* typeFaceName, std::string& path);

} // namespace Yarv::Platform

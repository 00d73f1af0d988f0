#pragma once

#include "Engine/Platform/GfxTypes.h"
#include "Engine/Render/Texture/Texture.h"

#include <map>
#include <string>

namespace Yarv
{

namespace Platform
{
class FontFace;
class GfxTexture;
} // namespace Platform

// The glyphs of one typeface at one pixel height, rasterised on first use into one texture that
// every font of that face and height shares: white with the glyph's coverage as alpha, so that a
// vertex colour tints it. Printable ASCII is placed when the atlas is made; other characters as they
// are first drawn. The picture lives in memory for the whole run; its texture follows the device.
class GlyphAtlas : public Texture
{
public:
    static constexpr int INITIAL_SIZE = 256;
    static constexpr int MAX_SIZE = 2048;

    struct Glyph
    {
        int advance = 0;
        int width = 0;
        int height = 0;
        // From the pen on the baseline to the bitmap's top-left corner, y down.
        int offsetX = 0;
        int offsetY = 0;
        // Texels of the bitmap in the atlas.
        int atlasX = 0;
        int atlasY = 0;
        bool isPlaced = false;
    };

    // The face must stay open as long as the atlas lives; the atlas owns it.
    GlyphAtlas(Platform::FontFace* pFace, int id, const wchar_t* name);
    ~GlyphAtlas() override;
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    const wchar_t* GetName() const override { return m_Name; }
    Platform::GfxTexture* GetD3DTexture() const override { return m_pTexture; }
    void OnCreateDevice() override;
    void OnDestroyDevice() override;

    // The glyph of a character, rasterised and placed when first asked for.
    const Glyph& GetGlyph(uint32_t character);
    int GetAscent() const;
    int GetDescent() const;
    int GetSize() const { return m_Size; }
    int GetId() const { return m_Id; }
    // Sends the glyphs placed since the last upload to the device.
    void Upload();

private:
    bool Place(uint32_t character, Glyph& glyph);
    void Grow();

    Platform::FontFace* m_pFace;
    int m_Id;
    FixedString<256> m_Name;
    int m_Size = INITIAL_SIZE;
    // Shelf packing: the pen and the tallest glyph of the current row.
    int m_PenX = 1;
    int m_PenY = 1;
    int m_RowHeight = 0;
    bool m_IsFull = false;
    bool m_IsDirty = true;
    std::map<uint32_t, Glyph> m_Glyphs;
    Platform::GfxImage m_Image;
    Platform::GfxTexture* m_pTexture = nullptr;
};

} // namespace Yarv

/*
 * Rasterises characters into a square picture in memory and mirrors that picture in a device
 * texture. GetGlyph does the work on a character's first request: it renders the bitmap, lets
 * Place find room, calls Grow while there is none, writes the texels and marks the picture dirty.
 * Upload later sends the whole picture if it is dirty and a texture exists. Because the memory
 * copy is the master, the texture can be dropped and remade at any time without losing glyphs.
 */
#include "Engine/Render/Font/GlyphAtlas.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Platform/FontRasterizer.h"
#include "Engine/Platform/GfxDevice.h"
#include "Engine/Platform/Os.h"

#include <cstring>

namespace Yarv
{

GlyphAtlas::GlyphAtlas(Platform::FontFace* pFace, int id, const wchar_t* name) : m_pFace(pFace), m_Id(id), m_Name(name)
{
    m_Image.format = Platform::GfxFormat::A8R8G8B8;
    m_Image.width = m_Size;
    m_Image.height = m_Size;
    m_Image.levelCount = 1;
    m_Image.Allocate();
    // Characters 32 to 126, 95 in all, are placed before any texture exists; their pixels wait in
    // the image for the first upload.
    for (uint32_t character = 32; character < 127; ++character)
    {
        GetGlyph(character);
    }
}

GlyphAtlas::~GlyphAtlas()
{
    delete m_pTexture;
    delete m_pFace;
}

int GlyphAtlas::GetAscent() const
{
    return m_pFace != nullptr ? m_pFace->GetAscent() : 0;
}

int GlyphAtlas::GetDescent() const
{
    return m_pFace != nullptr ? m_pFace->GetDescent() : 0;
}

const GlyphAtlas::Glyph& GlyphAtlas::GetGlyph(uint32_t character)
{
    auto found = m_Glyphs.find(character);
    if (found != m_Glyphs.end())
    {
        return found->second;
    }
    // The entry is made before rasterising, so a character that fails is remembered as an empty
    // glyph and not tried again. References into a std::map stay valid when others are inserted.
    Glyph& glyph = m_Glyphs[character];
    // Line breaks and other controls take no room and draw nothing.
    if (character < 32 || m_pFace == nullptr)
    {
        return glyph;
    }
    Platform::GlyphBitmap bitmap;
    if (!m_pFace->RenderGlyph(character, bitmap))
    {
        return glyph;
    }
    glyph.advance = bitmap.advance;
    glyph.width = bitmap.width;
    glyph.height = bitmap.height;
    glyph.offsetX = bitmap.left;
    // The bitmap's top counts upwards from the baseline and the glyph's offset downwards: a top of
    // 10 becomes -10.
    glyph.offsetY = -bitmap.top;
    if (glyph.width == 0 || glyph.height == 0)
    {
        return glyph;
    }
    // Each failure doubles the picture, from 256 up to 2048 in three steps. At the limit the glyph
    // keeps its advance but stays unplaced, so the text spacing holds.
    while (!Place(character, glyph))
    {
        if (m_Size >= MAX_SIZE)
        {
            if (!m_IsFull)
            {
                m_IsFull = true;
                LOG(L"The glyph atlas %s is full: further characters are drawn as blanks.\n", m_Name.GetText());
            }
            return glyph;
        }
        Grow();
    }
    // White, with the coverage as alpha.
    std::vector<uint8_t>& pixels = m_Image.GetLevel(0, 0);
    for (int y = 0; y < glyph.height; ++y)
    {
        for (int x = 0; x < glyph.width; ++x)
        {
            // Four bytes per texel, row by row: in a 256 wide picture the texel at (1, 1) starts
            // at byte (1 * 256 + 1) * 4 = 1028.
            uint8_t* p = &pixels[(static_cast<size_t>(glyph.atlasY + y) * static_cast<size_t>(m_Size) +
                                  static_cast<size_t>(glyph.atlasX + x)) *
                                 4];
            p[0] = 255;
            p[1] = 255;
            p[2] = 255;
            p[3] = bitmap.coverage[static_cast<size_t>(y) * static_cast<size_t>(glyph.width) + static_cast<size_t>(x)];
        }
    }
    glyph.isPlaced = true;
    m_IsDirty = true;
    return glyph;
}

bool GlyphAtlas::Place(uint32_t, Glyph& glyph)
{
    // One texel of space around every glyph, so that filtering never reads a neighbour.
    if (m_PenX + glyph.width + 1 > m_Size)
    {
        m_PenX = 1;
        m_PenY += m_RowHeight + 1;
        m_RowHeight = 0;
    }
    if (m_PenY + glyph.height + 1 > m_Size || glyph.width + 2 > m_Size)
    {
        return false;
    }
    glyph.atlasX = m_PenX;
    glyph.atlasY = m_PenY;
    m_PenX += glyph.width + 1;
    m_RowHeight = glyph.height > m_RowHeight ? glyph.height : m_RowHeight;
    return true;
}

void GlyphAtlas::Grow()
{
    // The placed glyphs keep their texels: the old picture becomes the top-left quarter.
    const int oldSize = m_Size;
    // A copy, not a reference, because Allocate below replaces the storage it would refer to.
    const std::vector<uint8_t> oldPixels = m_Image.GetLevel(0, 0);
    m_Size *= 2;
    m_Image.width = m_Size;
    m_Image.height = m_Size;
    m_Image.Allocate();
    std::vector<uint8_t>& pixels = m_Image.GetLevel(0, 0);
    for (int y = 0; y < oldSize; ++y)
    {
        // Rows are copied one at a time because their length changes: growing from 256 to 512, row
        // 3 moves from byte 3072 to byte 6144.
        std::memcpy(&pixels[static_cast<size_t>(y) * static_cast<size_t>(m_Size) * 4],
                    &oldPixels[static_cast<size_t>(y) * static_cast<size_t>(oldSize) * 4],
                    static_cast<size_t>(oldSize) * 4);
    }
    // New rows start below the old picture.
    m_PenX = 1;
    m_PenY = oldSize;
    m_RowHeight = 0;
    if (m_pTexture != nullptr)
    {
        delete m_pTexture;
        // OnCreateDevice returns early while a texture is set, so the pointer must be null before
        // the call.
        m_pTexture = nullptr;
        OnCreateDevice();
    }
    m_IsDirty = true;
}

void GlyphAtlas::OnCreateDevice()
{
    Platform::GfxDevice* pDevice = g_Core.GetD3D9() != nullptr ? g_Core.GetD3D9()->GetDevice() : nullptr;
    if (pDevice == nullptr || m_pTexture != nullptr)
    {
        return;
    }
    m_pTexture = pDevice->CreateTexture(Platform::GfxTextureType::TEXTURE_2D, Platform::GfxFormat::A8R8G8B8, m_Size,
                                        m_Size, 1, 1);
    if (m_pTexture != nullptr)
    {
        char name[256];
        Platform::WideToUtf8(name, sizeof(name), m_Name);
        m_pTexture->SetDebugName(name);
    }
    // A new texture holds none of the glyphs, so the whole picture has to be sent even if nothing
    // changed since the last upload.
    m_IsDirty = true;
    Upload();
}

void GlyphAtlas::OnDestroyDevice()
{
    delete m_pTexture;
    m_pTexture = nullptr;
}

void GlyphAtlas::Upload()
{
    // Without a texture the dirty mark stays set, and the pixels go out once there is one.
    if (!m_IsDirty || m_pTexture == nullptr)
    {
        return;
    }
    const std::vector<uint8_t>& pixels = m_Image.GetLevel(0, 0);
    m_pTexture->SetLevelData(0, 0, pixels.data(), pixels.size());
    m_IsDirty = false;
}

} // namespace Yarv

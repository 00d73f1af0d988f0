#pragma once

#include "Engine/DirectX/DynamicIndexBuffer.h"
#include "Engine/DirectX/DynamicVertexBuffer.h"
#include "Engine/Render/Prim2D.h"

#include <vector>

namespace Yarv
{

class GlyphAtlas;

// The one batch through which all text of a frame is drawn: glyph quads gathered between Begin and
// End, then drawn sorted by atlas (in the order the atlases were made) with alpha blending, through
// "TransformedNoLight.fx".
class FontSprite
{
public:
    struct Quad
    {
        GlyphAtlas* pAtlas;
        // Screen pixels and atlas texels.
        float left;
        float top;
        float right;
        float bottom;
        float texelLeft;
        float texelTop;
        float texelRight;
        float texelBottom;
        uint32_t color;
    };

    FontSprite();
    ~FontSprite();
    FontSprite(const FontSprite&) = delete;
    FontSprite& operator=(const FontSprite&) = delete;

    bool Create(Platform::GfxDevice* pDevice);
    void Release();
    bool IsCreated() const { return m_VertexBuffer.IsCreated(); }

    bool Begin();
    void Draw(const Quad& quad) { m_Quads.push_back(quad); }
    bool End();
    bool IsBegun() const { return m_IsBegun; }
    int GetQueuedQuadCount() const { return static_cast<int>(m_Quads.size()); }

private:
    void Flush();

    DynamicVertexBuffer<Prim2D::Vertex> m_VertexBuffer;
    DynamicIndexBuffer<uint16_t> m_IndexBuffer;
    std::vector<Quad> m_Quads;
    Platform::GfxDevice* m_pDevice = nullptr;
    bool m_IsBegun = false;
};

} // namespace Yarv

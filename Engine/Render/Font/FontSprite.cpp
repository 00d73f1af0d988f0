/*
 * Draws batches of textured glyph quads, grouped by atlas so that few draw calls are needed.
 * Create must succeed before Begin is accepted, and End flushes the quads held in m_Quads. Flush
 * sorts them, cuts them into runs of one atlas and sends each run through the shared vertex and
 * index buffers.
 */
#include "Engine/Render/Font/FontSprite.h"

#include "Engine/Render/Font/GlyphAtlas.h"
#include "Engine/Render/PipelineEffect/PipelineEffectSystem.h"

#include <algorithm>

namespace Yarv
{

namespace
{
// Sizes both buffers: 3996 vertices, well within 16-bit indices, and 5994 indices. Flush splits
// longer runs, so 2500 quads of one atlas take draws of 999, 999 and 502.
constexpr int MAX_QUADS_PER_DRAW = 999;
}

FontSprite::FontSprite()
    : m_VertexBuffer(Prim2D::VERTEX_FORMAT, MAX_QUADS_PER_DRAW * 4), m_IndexBuffer(MAX_QUADS_PER_DRAW * 6)
{
}

FontSprite::~FontSprite()
{
    Release();
}

bool FontSprite::Create(Platform::GfxDevice* pDevice)
{
    m_pDevice = pDevice;
    m_VertexBuffer.Create(pDevice);
    return m_IndexBuffer.Create(pDevice) && m_VertexBuffer.IsCreated();
}

// Checks each buffer by itself, so it also cleans up after a Create that half failed, and may run
// again from the destructor.
void FontSprite::Release()
{
    if (m_VertexBuffer.IsCreated())
    {
        m_VertexBuffer.Release();
    }
    if (m_IndexBuffer.IsCreated())
    {
        m_IndexBuffer.Release();
    }
    m_Quads.clear();
    m_pDevice = nullptr;
}

bool FontSprite::Begin()
{
    if (m_IsBegun || !IsCreated())
    {
        return false;
    }
    m_IsBegun = true;
    m_Quads.clear();
    return true;
}

bool FontSprite::End()
{
    if (!m_IsBegun)
    {
        return false;
    }
    Flush();
    m_IsBegun = false;
    return true;
}

void FontSprite::Flush()
{
    if (m_Quads.empty())
    {
        return;
    }
    // The sort must be stable: quads of one atlas keep their order, which leaves a shadow under
    // its text. Between atlases the id decides, not the order of drawing.
    std::stable_sort(m_Quads.begin(), m_Quads.end(),
                     [](const Quad& a, const Quad& b) { return a.pAtlas->GetId() < b.pAtlas->GetId(); });
    PipelineEffect* pEffect = g_PipelineEffectSystem.GetPipelineEffectPtr(PipelineEffectID::TRANSFORMED_NO_LIGHT);
    if (pEffect == nullptr || !pEffect->HasValidTechnique())
    {
        // Without a usable effect the quads are dropped, not kept for a later flush.
        m_Quads.clear();
        return;
    }
    pEffect->Begin();
    for (int pass = 0; pass < pEffect->GetNumPasses(); ++pass)
    {
        pEffect->BeginPass(pass);
        size_t first = 0;
        while (first < m_Quads.size())
        {
            GlyphAtlas* pAtlas = m_Quads[first].pAtlas;
            size_t end = first;
            while (end < m_Quads.size() && m_Quads[end].pAtlas == pAtlas && end - first < MAX_QUADS_PER_DRAW)
            {
                ++end;
            }
            pAtlas->Upload();
            pEffect->SetTexture(PipelineEffectParam::g_TextureDiffuse0, pAtlas);
            pEffect->CommitChanges();
            const int count = static_cast<int>(end - first);
            // Turns texels into texture coordinates for a square atlas: texel 128 of 512 gives
            // 0.25.
            const float scale = 1.0f / static_cast<float>(pAtlas->GetSize());
            m_VertexBuffer.Discard();
            m_IndexBuffer.Discard();
            Prim2D::Vertex* pVertices = m_VertexBuffer.Lock(count * 4);
            uint16_t* pIndices = m_IndexBuffer.Lock(count * 6);
            if (pVertices != nullptr && pIndices != nullptr)
            {
                for (int i = 0; i < count; ++i)
                {
                    const Quad& quad = m_Quads[first + static_cast<size_t>(i)];
                    const float xs[4] = {quad.left, quad.right, quad.right, quad.left};
                    const float ys[4] = {quad.top, quad.top, quad.bottom, quad.bottom};
                    const float us[4] = {quad.texelLeft, quad.texelRight, quad.texelRight, quad.texelLeft};
                    const float vs[4] = {quad.texelTop, quad.texelTop, quad.texelBottom, quad.texelBottom};
                    for (int corner = 0; corner < 4; ++corner)
                    {
                        // Pixel edges sit half a pixel before the pixel centres.
                        pVertices[i * 4 + corner] =
                            Prim2D::Vertex{xs[corner] - 0.5f,  ys[corner] - 0.5f, 0.0f, 1.0f, quad.color, 0,
                                           us[corner] * scale, vs[corner] * scale};
                    }
                    // Quad 2 owns vertices 8 to 11 and indices 12 to 17, counted from the start of
                    // this run.
                    Prim2D::WriteQuadIndices(pIndices + i * 6, i * 4);
                }
            }
            if (m_VertexBuffer.IsLocked())
            {
                m_VertexBuffer.Unlock();
            }
            if (m_IndexBuffer.IsLocked())
            {
                m_IndexBuffer.Unlock();
            }
            m_VertexBuffer.DrawIndexedTriangleList(m_pDevice, &m_IndexBuffer, count * 6);
            first = end;
        }
        pEffect->EndPass();
    }
    pEffect->End();
    // Cleared only here, since each pass walks all the quads again.
    m_Quads.clear();
}

} // namespace Yarv

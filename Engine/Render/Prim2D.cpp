/*
 * Draws screen-space rectangles and lines through one pair of vertex and index buffers. Between
 * Start and Stop an effect pass stays open while rectangles collect in a queue; Flush turns them
 * into quads and DrawBuffers submits them, when the texture changes, the queue fills up or the
 * batch stops. BeginLines and EndLines bracket a separate mode that draws line segments as thin
 * quads at once, and it must not overlap a rectangle batch. The buffers exist from OnResetDevice
 * to OnLostDevice, and drawing outside that span is dropped. ViewportChange swaps the device's
 * viewport for a while and converts points between world and screen.
 */
#include "Engine/Render/Prim2D.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/File.h"
#include "Engine/Math/Matrix44.h"
#include "Engine/Render/PipelineEffect/PipelineEffectSystem.h"
#include "Engine/Render/Texture/Texture.h"

#include <cmath>

namespace Yarv
{

Prim2D g_Prim2D;

// Fixes the vertex format and the capacities; the buffers themselves are created in OnResetDevice.
Prim2D::Prim2D() : m_VertexBuffer(VERTEX_FORMAT, Prim2DConst::N_MAX_VERTICES), m_IndexBuffer(Prim2DConst::N_MAX_INDICES)
{
}

Prim2D::~Prim2D()
{
    // A batch must have been stopped, and the device destroyed, before the object goes away.
    ASSERT_TEXT(m_pCurrentTexture == NULL, L"m_pCurrentTexture == NULL");
    ASSERT_TEXT(m_pCurrentPipelineEffect == NULL, L"m_pCurrentPipelineEffect == NULL");
    ASSERT_TEXT(!m_IsLineDeviceReady, L"m_pD3DXLine == NULL");
}

bool Prim2D::Setup()
{
    // Set before registering, because the callbacks get their device through GetDevice.
    m_pDeviceOwner = g_Core.GetD3D9();
    m_IsStartedUp = true;
    if (m_pDeviceOwner != nullptr)
    {
        m_pDeviceOwner->AddDeviceChangeCallback(this);
    }
    return true;
}

void Prim2D::ShutDown()
{
    if (!BeginShutDown())
    {
        return;
    }
    if (m_pDeviceOwner != nullptr)
    {
        m_pDeviceOwner->RemoveDeviceChangeCallback(this);
        m_pDeviceOwner = nullptr;
    }
}

Platform::GfxDevice* Prim2D::GetDevice() const
{
    // Null before Setup and after ShutDown, so callers have to allow for a missing device.
    return m_pDeviceOwner != nullptr ? m_pDeviceOwner->GetDevice() : nullptr;
}

void Prim2D::WriteQuadIndices(uint16_t* pOut, int base)
{
    // Corners run top left, top right, bottom right, bottom left, and the two triangles share the
    // diagonal from 0 to 2. With base 4 the indices are 4, 5, 6, 6, 7, 4. They are 16 bits wide,
    // so base + 3 must not exceed 65535.
    static constexpr int CORNERS[6] = {0, 1, 2, 2, 3, 0};
    for (int k = 0; k < 6; ++k)
    {
        pOut[k] = static_cast<uint16_t>(base + CORNERS[k]);
    }
}

Prim2D::TextureCoords Prim2D::GetDefaultTextureCoords()
{
    // In the corner order of the quads: (0,0), (1,0), (1,1), (0,1), which spreads the whole
    // texture over the rectangle.
    return TextureCoords{{0.0f, 1.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 1.0f}};
}

void Prim2D::Start()
{
    Start(PipelineEffectID::PRIM_2D);
}

void Prim2D::Start(PipelineEffectID::Enum effect)
{
    if (m_pTraceFile != nullptr)
    {
        m_pTraceFile->Printf(L"Prim2D:Start\n");
    }
    ASSERT_TEXT(!m_IsStarted, L"! m_IsStarted");
    // Set before the SetTexture call below, which asserts it. It stays set when the effect pointer
    // is null, so Stop is still due.
    m_IsStarted = true;
    ASSERT_TEXT(m_pCurrentPipelineEffect == NULL, L"m_pCurrentPipelineEffect == NULL");
    m_pCurrentPipelineEffect = g_PipelineEffectSystem.GetPipelineEffectPtr(effect);
    if (m_pCurrentPipelineEffect == nullptr)
    {
        return;
    }
    m_pCurrentPipelineEffect->Begin();
    // An effect that did not load has no passes: its rectangles are dropped at the flush.
    ASSERT_TEXT(m_pCurrentPipelineEffect->GetNumPasses() == 1 ||
                    m_pCurrentPipelineEffect->ForPipelineEffectSystem_GetD3DXEffectPtr() == nullptr,
                L"m_pCurrentPipelineEffect->GetNumPasses() == 1");
    // The pass stays open until Stop; the flushes in between draw inside it.
    m_pCurrentPipelineEffect->BeginPass(0);
    ASSERT_TEXT(m_pCurrentTexture == NULL, L"m_pCurrentTexture == NULL");
    // Begins the batch with no texture, so that none is left in the effect from an earlier use.
    SetTexture(nullptr);
}

void Prim2D::SetTexture(const Texture* pTexture)
{
    if (m_pTraceFile != nullptr)
    {
        m_pTraceFile->Printf(L"Prim2D:SetTexture - %s\n", pTexture != nullptr ? pTexture->GetName() : L"NULL");
    }
    ASSERT_TEXT(m_IsStarted, L"m_IsStarted");
    // What is queued belongs to the old texture and must be drawn before the effect gets the new
    // one.
    Flush();
    if (m_pCurrentPipelineEffect != nullptr)
    {
        m_pCurrentPipelineEffect->SetTexture(PipelineEffectParam::g_TextureDiffuse0, pTexture);
        // The pass is already open, and a value changed inside a pass reaches the device only when
        // it is committed.
        m_pCurrentPipelineEffect->CommitChanges();
    }
    m_pCurrentTexture = pTexture;
}

void Prim2D::SetTextureIfChanged(const Texture* pTexture)
{
    // Saves a flush when the texture stays the same. Rectangles with textures A, A, B need one
    // switch to A and one to B, so grouping by texture keeps batches large.
    if (pTexture != m_pCurrentTexture)
    {
        SetTexture(pTexture);
    }
}

void Prim2D::Stop()
{
    ASSERT_TEXT(m_IsStarted, L"m_IsStarted");
    // Must come before EndPass, since the queued rectangles need the open pass.
    Flush();
    // Takes the texture out of the effect, so the effect does not hold on to it after the batch.
    // This needs m_IsStarted to be still true.
    SetTexture(nullptr);
    m_pCurrentTexture = nullptr;
    if (m_pCurrentPipelineEffect != nullptr)
    {
        m_pCurrentPipelineEffect->EndPass();
        m_pCurrentPipelineEffect->End();
    }
    m_pCurrentPipelineEffect = nullptr;
    m_IsStarted = false;
    if (m_pTraceFile != nullptr)
    {
        m_pTraceFile->Printf(L"Prim2D:Stop\n");
    }
}

void Prim2D::QueueRectangle(const CachedRectangle& rectangle)
{
    ASSERT_TEXT(m_IsStarted, L"m_IsStarted");
    if (!m_IsStarted)
    {
        return;
    }
    // A full queue is drawn early and the new rectangle starts the next load, so nothing is lost
    // and the drawing order holds. The log line appears once per run, not once per overflow.
    if (m_Rectangles.Size() >= Prim2DConst::N_MAX_CACHED_RECTANGLES)
    {
        if (!m_HasReportedCacheFull)
        {
            m_HasReportedCacheFull = true;
            LOG(L"*** Prim2D has run out of cache space for rectangles ***\n");
        }
        Flush();
    }
    m_Rectangles.PushBack(rectangle);
}

void Prim2D::RenderRectangle(const Rectangle& rect, const Color& color)
{
    // Depth 0 and the full texture range; the current texture still applies, so a plain color
    // needs a null texture.
    RenderTexturedRectangle(rect, color, 0.0f, GetDefaultTextureCoords());
}

void Prim2D::RenderTexturedRectangle(const Rectangle& rect, const Color& color, float depth,
                                     const TextureCoords& textureCoords)
{
    CachedRectangle rectangle;
    // Clockwise from the top left, the order that the texture coordinates and WriteQuadIndices
    // rely on.
    rectangle.x[0] = rect.m_Left;
    rectangle.y[0] = rect.m_Top;
    rectangle.x[1] = rect.m_Right;
    rectangle.y[1] = rect.m_Top;
    rectangle.x[2] = rect.m_Right;
    rectangle.y[2] = rect.m_Bottom;
    rectangle.x[3] = rect.m_Left;
    rectangle.y[3] = rect.m_Bottom;
    rectangle.z = depth;
    rectangle.color = color;
    rectangle.textureCoords = textureCoords;
    QueueRectangle(rectangle);
}

void Prim2D::RenderRotatedRectangle(const Rectangle& rect, float depth, const Color& color,
                                    const TextureCoords& textureCoords, float angle)
{
    // Integer halves: edges 0 and 5 give a center of 2, so an odd size turns about a point
    // slightly off the middle.
    const int centerX = rect.m_Left + (rect.m_Right - rect.m_Left) / 2;
    const int centerY = rect.m_Top + (rect.m_Bottom - rect.m_Top) / 2;
    const float cosine = std::cos(angle);
    const float sine = std::sin(angle);
    const int cornersX[4] = {rect.m_Left, rect.m_Right, rect.m_Right, rect.m_Left};
    const int cornersY[4] = {rect.m_Top, rect.m_Top, rect.m_Bottom, rect.m_Bottom};
    CachedRectangle rectangle;
    for (int i = 0; i < 4; ++i)
    {
        const float dx = static_cast<float>(cornersX[i] - centerX);
        const float dy = static_cast<float>(cornersY[i] - centerY);
        // Turns the corner's offset about the center. As y grows downward, a positive angle is
        // clockwise: at a quarter turn the offset (-5, -2) becomes (2, -5), up and to the right.
        // The cast cuts toward zero, so an offset of -2.7 ends at -2.
        rectangle.x[i] = centerX + static_cast<int>(dx * cosine - dy * sine);
        rectangle.y[i] = centerY + static_cast<int>(dx * sine + dy * cosine);
    }
    rectangle.z = depth;
    rectangle.color = color;
    rectangle.textureCoords = textureCoords;
    QueueRectangle(rectangle);
}

void Prim2D::RenderRectangleOutline(const Rectangle& rect, int thickness, const Color& color)
{
    const int t = thickness;
    // The four bands lie inside the rectangle. For (0, 0, 100, 50) and thickness 2 they cover y 0
    // to 2, x 98 to 100, y 48 to 50 and x 0 to 2. The corner squares are covered twice, which can
    // show with a translucent color.
    RenderRectangle(Rectangle(rect.m_Left, rect.m_Top, rect.m_Right, rect.m_Top + t), color);
    RenderRectangle(Rectangle(rect.m_Right - t, rect.m_Top, rect.m_Right, rect.m_Bottom), color);
    RenderRectangle(Rectangle(rect.m_Left, rect.m_Bottom - t, rect.m_Right, rect.m_Bottom), color);
    RenderRectangle(Rectangle(rect.m_Left, rect.m_Top, rect.m_Left + t, rect.m_Bottom), color);
}

void Prim2D::Flush()
{
    if (m_pTraceFile != nullptr)
    {
        m_pTraceFile->Printf(L"Prim2D:Flush - %d Rectangles\n", m_Rectangles.Size());
    }
    // Checked once: a full queue, at 4 vertices and 6 indices per rectangle, must fit into empty
    // buffers. The room check further down depends on it.
    if (!m_HasCheckedBufferSizes)
    {
        m_HasCheckedBufferSizes = true;
        const int maxNumVerticesRequired = Prim2DConst::N_MAX_CACHED_RECTANGLES * 4;
        const int maxNumIndicesRequired = Prim2DConst::N_MAX_CACHED_RECTANGLES * 6;
        ASSERT(maxNumVerticesRequired < Prim2DConst::N_MAX_VERTICES);
        ASSERT(maxNumIndicesRequired < Prim2DConst::N_MAX_INDICES);
    }
    const int count = m_Rectangles.Size();
    // SetTexture and Stop flush whether or not anything is queued, so an empty queue must cost
    // nothing.
    if (count == 0)
    {
        return;
    }
    // While the device is lost the rectangles are thrown away, not kept, or the queue would carry
    // stale ones into a later frame.
    if (!m_VertexBuffer.IsCreated() || !m_IndexBuffer.IsCreated())
    {
        m_Rectangles.Clear();
        return;
    }
    const int verticesNeeded = count * 4;
    const int indicesNeeded = count * 6;
    // Submits and discards what the buffers still hold to make room for the whole queue, which is
    // written in one piece.
    if (verticesNeeded > m_VertexBuffer.GetVerticesAvailableCount() ||
        indicesNeeded > m_IndexBuffer.GetIndicesAvailableCount())
    {
        DrawBuffers();
    }
    ASSERT_TEXT(verticesNeeded <= m_VertexBuffer.GetVerticesAvailableCount(),
                L"verticesNeeded <= m_VertexBuffer.GetVerticesAvailableCount()");
    ASSERT_TEXT(indicesNeeded <= m_IndexBuffer.GetIndicesAvailableCount(),
                L"indicesNeeded <= m_IndexBuffer.GetIndicesAvailableCount()");
    // Indices count from the start of the buffer, so the first new quad begins at the number of
    // vertices already there.
    int base = m_VertexBuffer.GetVerticesUsedCount();
    Vertex* pVertices = m_VertexBuffer.Lock(verticesNeeded);
    uint16_t* pIndices = m_IndexBuffer.Lock(indicesNeeded);
    if (pVertices != nullptr && pIndices != nullptr)
    {
        for (int i = 0; i < count; ++i)
        {
            const CachedRectangle& rectangle = m_Rectangles[i];
            const uint32_t diffuse = rectangle.color.ToARGB();
            // Placeholder: while the galaxy camera takes a tiled high-resolution screenshot, every
            // corner is scaled by the tile factor and shifted by the current tile, once that camera
            // exists.
            for (int corner = 0; corner < 4; ++corner)
            {
                Vertex& vertex = pVertices[i * 4 + corner];
                // Direct3D 9 puts pixel centers at whole coordinates, so the half-pixel shift
                // lines texels up with pixels: an edge at 10 goes to 9.5.
                vertex.x = static_cast<float>(rectangle.x[corner]) - 0.5f;
                vertex.y = static_cast<float>(rectangle.y[corner]) - 0.5f;
                vertex.z = rectangle.z;
                // The positions are already in screen space, and an rhw of 1 means no perspective.
                vertex.rhw = 1.0f;
                vertex.diffuse = diffuse;
                vertex.specular = 0;
                vertex.u = rectangle.textureCoords.u[corner];
                vertex.v = rectangle.textureCoords.v[corner];
            }
            WriteQuadIndices(pIndices + i * 6, base);
            // With an empty buffer, the third rectangle fills vertices 8 to 11 and its indices
            // start from 8.
            base += 4;
        }
    }
    // Each buffer is tested by itself, because one lock may have worked while the other failed.
    // Both must be unlocked before the draw.
    if (m_VertexBuffer.IsLocked())
    {
        m_VertexBuffer.Unlock();
    }
    if (m_IndexBuffer.IsLocked())
    {
        m_IndexBuffer.Unlock();
    }
    m_Rectangles.Clear();
    DrawBuffers();
}

void Prim2D::DrawBuffers()
{
    // An effect that did not load has no passes; the draw is skipped, but the buffers are
    // discarded all the same so that the quads do not turn up in a later batch.
    if (m_IndexBuffer.GetIndicesUsedCount() > 0 && m_pCurrentPipelineEffect != nullptr &&
        m_pCurrentPipelineEffect->GetNumPasses() > 0)
    {
        m_VertexBuffer.DrawIndexedTriangleList(GetDevice(), &m_IndexBuffer, m_IndexBuffer.GetIndicesUsedCount());
    }
    m_VertexBuffer.Discard();
    m_IndexBuffer.Discard();
}

void Prim2D::BeginLines()
{
    ASSERT_TEXT(!m_IsStarted, L"! m_IsStarted");
    ASSERT_TEXT(!m_HasStartedLines, L"! m_HasStartedLines");
    // A second call without EndLines must not open the effect again.
    if (m_HasStartedLines)
    {
        return;
    }
    // Set even if the lines are going to be dropped, so that the matching EndLines finds its pair.
    m_HasStartedLines = true;
    if (m_IsStarted)
    {
        // The rectangle batch holds the effect: lines drawn now are dropped.
        return;
    }
    Platform::GfxDevice* pDevice = GetDevice();
    if (pDevice != nullptr)
    {
        Platform::GfxRenderState state = pDevice->GetRenderState();
        // Lines leave the depth buffer unchanged, so they do not hide what is drawn after them.
        state.zWriteEnable = false;
        pDevice->SetRenderState(state);
    }
    m_pLineEffect = g_PipelineEffectSystem.GetPipelineEffectPtr(PipelineEffectID::PRIM_2D);
    if (m_pLineEffect != nullptr)
    {
        m_pLineEffect->Begin();
        m_pLineEffect->BeginPass(0);
        // Lines have a color but no texture. As the pass is already open, the change has to be
        // committed.
        m_pLineEffect->SetTexture(PipelineEffectParam::g_TextureDiffuse0, static_cast<const Texture*>(nullptr));
        m_pLineEffect->CommitChanges();
    }
}

void Prim2D::EndLines()
{
    ASSERT_TEXT(m_HasStartedLines, L"m_HasStartedLines");
    // Remembered before the pointer is cleared: if BeginLines gave way to a rectangle batch, it
    // did not touch the depth state, and neither may this method.
    const bool wasDrawing = m_pLineEffect != nullptr;
    if (m_pLineEffect != nullptr)
    {
        m_pLineEffect->EndPass();
        m_pLineEffect->End();
        m_pLineEffect = nullptr;
    }
    Platform::GfxDevice* pDevice = GetDevice();
    if (pDevice != nullptr && wasDrawing)
    {
        Platform::GfxRenderState state = pDevice->GetRenderState();
        // Depth writing is switched on, not put back to its earlier value, so code that had it off
        // must turn it off again.
        state.zWriteEnable = true;
        pDevice->SetRenderState(state);
    }
    m_HasStartedLines = false;
}

void Prim2D::DrawLineQuads(const float (*pPoints)[2], int count, const Color& color)
{
    // One point makes no segment, and a null line effect means that BeginLines has not opened the
    // pass.
    if (count < 2 || m_pLineEffect == nullptr || !m_VertexBuffer.IsCreated() || !m_IndexBuffer.IsCreated())
    {
        return;
    }
    // Each segment is a band of the line's width around it; consecutive bands overlap at the joints.
    const uint32_t diffuse = color.ToARGB();
    const float halfWidth = Prim2DConst::LINE_WIDTH * 0.5f;
    for (int first = 0; first + 1 < count;)
    {
        // At most 900 segments, or 3600 vertices and 5400 indices, go into one draw. For 2001
        // points there are 2000 segments, drawn as 900, 900 and 200. Each part starts at the point
        // where the last one ended, so the line has no gap.
        const int segments = count - 1 - first < 900 ? count - 1 - first : 900;
        // Each part starts with empty buffers, which is why its indices can count from s * 4
        // without a base.
        m_VertexBuffer.Discard();
        m_IndexBuffer.Discard();
        Vertex* pVertices = m_VertexBuffer.Lock(segments * 4);
        uint16_t* pIndices = m_IndexBuffer.Lock(segments * 6);
        if (pVertices != nullptr && pIndices != nullptr)
        {
            for (int s = 0; s < segments; ++s)
            {
                const float* a = pPoints[first + s];
                const float* b = pPoints[first + s + 1];
                float dx = b[0] - a[0];
                float dy = b[1] - a[1];
                const float length = std::sqrt(dx * dx + dy * dy);
                // Two equal points have no direction. Skipping the division avoids a NaN, and the
                // quad shrinks to a point that covers nothing.
                if (length > 0.0f)
                {
                    dx /= length;
                    dy /= length;
                }
                // The direction turned by 90 degrees and scaled to half the width. From (0,0) to
                // (10,0) the direction is (1,0) and the normal (0, halfWidth), so the band reaches
                // that far to either side of the segment.
                const float nx = -dy * halfWidth;
                const float ny = dx * halfWidth;
                const float corners[4][2] = {
                    {a[0] + nx, a[1] + ny}, {b[0] + nx, b[1] + ny}, {b[0] - nx, b[1] - ny}, {a[0] - nx, a[1] - ny}};
                for (int c = 0; c < 4; ++c)
                {
                    Vertex& vertex = pVertices[s * 4 + c];
                    vertex.x = corners[c][0] - 0.5f;
                    vertex.y = corners[c][1] - 0.5f;
                    vertex.z = 0.0f;
                    vertex.rhw = 1.0f;
                    vertex.diffuse = diffuse;
                    vertex.specular = 0;
                    vertex.u = 0.0f;
                    vertex.v = 0.0f;
                }
                WriteQuadIndices(pIndices + s * 6, s * 4);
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
        if (m_pLineEffect->GetNumPasses() > 0)
        {
            m_VertexBuffer.DrawIndexedTriangleList(GetDevice(), &m_IndexBuffer, segments * 6);
        }
        // Leaves nothing behind that a later rectangle flush would draw along with its own quads.
        m_VertexBuffer.Discard();
        m_IndexBuffer.Discard();
        first += segments;
    }
}

void Prim2D::RenderLines(const LineCoords& points, const Color& color)
{
    ASSERT_TEXT(m_HasStartedLines, L"m_HasStartedLines");
    if (points.Size() < 2)
    {
        return;
    }
    // Flattened to x, y, x, y, the layout that the cast below reads as pairs: (3,4), (5,6) becomes
    // 3, 4, 5, 6.
    std::vector<float> coords(static_cast<size_t>(points.Size()) * 2);
    for (int i = 0; i < points.Size(); ++i)
    {
        coords[static_cast<size_t>(i) * 2] = static_cast<float>(points[i].x);
        coords[static_cast<size_t>(i) * 2 + 1] = static_cast<float>(points[i].y);
    }
    DrawLineQuads(reinterpret_cast<const float(*)[2]>(coords.data()), points.Size(), color);
}

void Prim2D::RenderLinesTransformed(const float (*pPoints)[3], int count, const Matrix44& transform, const Color& color)
{
    ASSERT_TEXT(m_HasStartedLines, L"m_HasStartedLines");
    Platform::GfxDevice* pDevice = GetDevice();
    if (count <= 0 || pDevice == nullptr)
    {
        return;
    }
    // Uses the viewport set on the device at this moment, so lines drawn during a ViewportChange
    // land inside its area.
    const Platform::GfxViewport& viewport = pDevice->GetViewport();
    std::vector<float> coords;
    for (int i = 0; i < count; ++i)
    {
        const float in[4] = {pPoints[i][0], pPoints[i][1], pPoints[i][2], 1.0f};
        float clip[4];
        transform.Transform(in, clip);
        // Dividing by a w of zero or less would give a meaningless position. The point is left
        // out, and the points kept on either side of it are joined directly.
        if (clip[3] <= 0.0f)
        {
            continue; // behind the eye
        }
        // Maps -1 to 1 onto the viewport's width: at x 0 and width 800, a value of 0 gives 400 and
        // 1 gives 800.
        coords.push_back(static_cast<float>(viewport.x) +
                         (1.0f + clip[0] / clip[3]) * 0.5f * static_cast<float>(viewport.width));
        // The sign is flipped because clip space points up and the screen down, so +1 is the top
        // edge.
        coords.push_back(static_cast<float>(viewport.y) +
                         (1.0f - clip[1] / clip[3]) * 0.5f * static_cast<float>(viewport.height));
    }
    // The count is that of the points kept; with fewer than two, nothing is drawn.
    DrawLineQuads(reinterpret_cast<const float(*)[2]>(coords.data()), static_cast<int>(coords.size() / 2), color);
}

void Prim2D::GenerateLineCoords(LineCoords& lineCoords, const Rectangle& rect, const LineCoordGenerator& generator)
{
    ASSERT_TEXT(lineCoords.Size() == 0, L"lineCoords->Size() == 0");
    const float xPercStartOffset = generator.GetXPercStartOffset();
    ASSERT_TEXT(xPercStartOffset <= 1.f, L"xPercStartOffset <= 1.f");
    // An offset of 0.25 in a rectangle from 100 to 300 starts the line at 150.
    const int startX =
        rect.m_Left + static_cast<int>(std::floor(static_cast<float>(rect.m_Right - rect.m_Left) * xPercStartOffset));
    // Without data the result is a flat line along the bottom edge.
    if (!generator.HasData())
    {
        lineCoords.PushBack(Point{startX, rect.m_Bottom});
        lineCoords.PushBack(Point{rect.m_Right, rect.m_Bottom});
        return;
    }
    const float width = static_cast<float>(rect.m_Right - startX);
    const float height = static_cast<float>(rect.m_Bottom - rect.m_Top);
    int previousPy = 0;
    for (int i = 0; i < Prim2DConst::N_MAX_LINE_COORDS; ++i)
    {
        // Runs from 0 up to, but not including, 1, so the last sample lies one step short of the
        // right edge.
        const float x = static_cast<float>(i) / static_cast<float>(Prim2DConst::N_MAX_LINE_COORDS);
        const float y = generator.GetYPerc(x);
        const int px = static_cast<int>(std::lround(x * width));
        const int py = static_cast<int>(std::lround(y * height));
        // A sample becomes a point when its pixel height differs from the sample before; the first
        // and last are kept in any case. If the heights were 5, 5, 5, 7, 7, samples 0, 3 and 4
        // would remain. This keeps flat stretches from filling the list.
        if (i == 0 || py != previousPy || i == Prim2DConst::N_MAX_LINE_COORDS - 1)
        {
            // Height is measured up from the bottom and stays at least one pixel above it: with
            // the bottom at 200, a height of 0 gives 199 and 30 gives 170. The top has no such
            // limit, so a value above 1 leaves the rectangle.
            const int pointY = rect.m_Bottom - py < rect.m_Bottom - 1 ? rect.m_Bottom - py : rect.m_Bottom - 1;
            lineCoords.PushBack(Point{startX + px, pointY});
        }
        previousPy = py;
    }
}

void Prim2D::OnCreateDevice()
{
    ASSERT_TEXT(!m_IsLineDeviceReady, L"m_pD3DXLine == NULL");
    // Just a flag, with no resource behind it; the asserts use it to check that creation and
    // destruction come in pairs.
    m_IsLineDeviceReady = true;
}

void Prim2D::OnDestroyDevice()
{
    m_IsLineDeviceReady = false;
}

void Prim2D::OnResetDevice()
{
    // The buffers last from here until OnLostDevice. In between Flush and DrawLineQuads can draw;
    // outside it their IsCreated tests stop them.
    m_VertexBuffer.Create(GetDevice());
    m_IndexBuffer.Create(GetDevice());
}

void Prim2D::OnLostDevice()
{
    m_VertexBuffer.Release();
    m_IndexBuffer.Release();
}

ViewportChange::ViewportChange(int left, int top, int right, int bottom, float minZ, float maxZ)
{
    const int screenWidth = g_Core.GetScreenWidth();
    const int screenHeight = g_Core.GetScreenHeight();
    auto clamp = [](int value, int high) { return value < 0 ? 0 : (value > high ? high : value); };
    // Clamping keeps the area on the screen: with a width of 1024, edges -20 and 300 become 0 and
    // 300, while 1100 and 1200 both become 1024 and leave a width of 0.
    left = clamp(left, screenWidth);
    right = clamp(right, screenWidth);
    top = clamp(top, screenHeight);
    bottom = clamp(bottom, screenHeight);
    m_NewViewport.x = static_cast<uint32_t>(left);
    m_NewViewport.y = static_cast<uint32_t>(top);
    // Swapped edges give 0 as well; an unsigned difference below zero would wrap to a huge size.
    m_NewViewport.width = static_cast<uint32_t>(right > left ? right - left : 0);
    m_NewViewport.height = static_cast<uint32_t>(bottom > top ? bottom - top : 0);
    m_NewViewport.minZ = minZ;
    m_NewViewport.maxZ = maxZ;
}

ViewportChange::~ViewportChange()
{
    // The destructor does not restore the viewport; Stop has to be called first.
    ASSERT_TEXT(!m_IsStarted, L"! m_IsStarted");
}

bool ViewportChange::Start()
{
    ASSERT_TEXT(!m_IsStarted, L"! m_IsStarted");
    Platform::GfxDevice* pDevice = g_Core.GetD3D9() != nullptr ? g_Core.GetD3D9()->GetDevice() : nullptr;
    // An empty area is refused and the device stays as it was. The caller has to check the result
    // and call Stop only after true.
    if (m_NewViewport.width != 0 && m_NewViewport.height != 0 && pDevice != nullptr)
    {
        // Saved at the start, not at construction, so that Stop returns to what was set just
        // before. Nested changes must therefore stop in reverse order.
        m_OldViewport = pDevice->GetViewport();
        pDevice->SetViewport(m_NewViewport);
        m_IsStarted = true;
    }
    return m_IsStarted;
}

void ViewportChange::Stop()
{
    ASSERT_TEXT(m_IsStarted, L"m_IsStarted");
    Platform::GfxDevice* pDevice = g_Core.GetD3D9() != nullptr ? g_Core.GetD3D9()->GetDevice() : nullptr;
    if (m_IsStarted && pDevice != nullptr)
    {
        pDevice->SetViewport(m_OldViewport);
    }
    m_IsStarted = false;
}

Platform::GfxViewport ViewportChange::BuildViewport(int width, int height)
{
    Platform::GfxViewport viewport;
    viewport.x = 0;
    viewport.y = 0;
    // The sizes must not be negative, as the cast to unsigned would turn -1 into a huge value.
    viewport.width = static_cast<uint32_t>(width);
    viewport.height = static_cast<uint32_t>(height);
    viewport.minZ = 0.0f;
    viewport.maxZ = 1.0f;
    return viewport;
}

Platform::GfxViewport ViewportChange::ClearViewport()
{
    Platform::GfxViewport viewport;
    // Sets the far depth to 0; the other fields keep the defaults of GfxViewport.
    viewport.maxZ = 0.0f;
    return viewport;
}

void ViewportChange::ProjectPoint(float (&out)[3], const float (&point)[3], const Platform::GfxViewport& viewport,
                                  const Matrix44& projection, const Matrix44& view, const Matrix44& world)
{
    // The world matrix applies first and the projection last, so the product must be written in
    // this order.
    const Matrix44 transform = world * view * projection;
    const float in[4] = {point[0], point[1], point[2], 1.0f};
    float clip[4];
    transform.Transform(in, clip);
    // Guards the division against a w of zero. Points behind the eye are not rejected here, unlike
    // in RenderLinesTransformed.
    const float w = clip[3] != 0.0f ? clip[3] : 1.0f;
    // In an 800 by 600 viewport at the origin, a divided position of (0.5, 0.5) gives x 600 and y
    // 150.
    out[0] = static_cast<float>(viewport.x) + (1.0f + clip[0] / w) * 0.5f * static_cast<float>(viewport.width);
    out[1] = static_cast<float>(viewport.y) + (1.0f - clip[1] / w) * 0.5f * static_cast<float>(viewport.height);
    out[2] = viewport.minZ + clip[2] / w * (viewport.maxZ - viewport.minZ);
}

void ViewportChange::UnprojectPoint(float (&out)[3], const float (&point)[3], const Platform::GfxViewport& viewport,
                                    const Matrix44& projection, const Matrix44& view, const Matrix44& world)
{
    Matrix44 inverse;
    (world * view * projection).GetInverse(inverse);
    const float width = viewport.width != 0 ? static_cast<float>(viewport.width) : 1.0f;
    const float height = viewport.height != 0 ? static_cast<float>(viewport.height) : 1.0f;
    const float depthRange = viewport.maxZ - viewport.minZ != 0.0f ? viewport.maxZ - viewport.minZ : 1.0f;
    // Undoes ProjectPoint step by step: in the same 800 by 600 viewport, x 600 and y 150 lead back
    // to (0.5, 0.5). The depth goes from the viewport's range back to 0 to 1.
    const float clip[4] = {(point[0] - static_cast<float>(viewport.x)) / width * 2.0f - 1.0f,
                           1.0f - (point[1] - static_cast<float>(viewport.y)) / height * 2.0f,
                           (point[2] - viewport.minZ) / depthRange, 1.0f};
    float result[4];
    inverse.Transform(clip, result);
    // The inverse of a perspective transform yields a w other than 1, so the result must be
    // divided by it to be a position.
    const float w = result[3] != 0.0f ? result[3] : 1.0f;
    out[0] = result[0] / w;
    out[1] = result[1] / w;
    out[2] = result[2] / w;
}

} // namespace Yarv

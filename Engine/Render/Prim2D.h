#pragma once

#include "Engine/Core/StartableSystem.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/DataStructures/Point.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/DirectX/DynamicIndexBuffer.h"
#include "Engine/DirectX/DynamicVertexBuffer.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/PipelineEffect/PipelineEffectTypes.h"

namespace Yarv
{

class File;
class Matrix44;
class PipelineEffect;
class Texture;

namespace Prim2DConst
{
constexpr int N_MAX_VERTICES = 4000;
constexpr int N_MAX_INDICES = 6000;
constexpr int N_MAX_CACHED_RECTANGLES = 999;
constexpr int N_MAX_LINE_COORDS = 100;
constexpr float LINE_WIDTH = 2.0f;
} // namespace Prim2DConst

// The one renderer of screen-space rectangles and lines. Windows, brushes, the cursor, the HUD and
// the debug overlays queue textured, coloured rectangles between Start and Stop; all rectangles
// between two texture changes go out as one indexed draw through the dynamic buffers and one
// effect ("Prim2D.fx" unless another is given), flushed at every texture change, at 999 queued
// rectangles and at Stop. Lines (two pixels wide) are drawn between BeginLines and EndLines, only
// while no rectangle batch runs.
class Prim2D : public StartableSystem, public D3D9DeviceChangeCallback
{
public:
    struct Vertex
    {
        float x;
        float y;
        float z;
        float rhw;
        uint32_t diffuse;
        uint32_t specular;
        float u;
        float v;
    };

    static constexpr uint32_t VERTEX_FORMAT = Platform::GfxVertexFormat::XYZRHW | Platform::GfxVertexFormat::DIFFUSE |
                                              Platform::GfxVertexFormat::SPECULAR | Platform::GfxVertexFormat::TEX1;

    struct TextureCoords
    {
        float u[4];
        float v[4];
    };

    // The data of a graph line (statistics and market graphs).
    class LineCoordGenerator
    {
    public:
        virtual ~LineCoordGenerator() = default;
        // Where the line starts, as a fraction of the width (at most 1).
        virtual float GetXPercStartOffset() const = 0;
        virtual bool HasData() const = 0;
        // The height fraction (0..1) at a fraction of the width.
        virtual float GetYPerc(float xPerc) const = 0;
    };

    using LineCoords = DynamicVector<Point, 1>;

    Prim2D();
    ~Prim2D() override;

    bool Setup();
    void ShutDown();

    void Start();
    void Start(PipelineEffectID::Enum effect);
    void Stop();
    bool IsStarted() const { return m_IsStarted; }

    void SetTexture(const Texture* pTexture);
    void SetTextureIfChanged(const Texture* pTexture);
    const Texture* GetTexture() const { return m_pCurrentTexture; }

    void RenderRectangle(const Rectangle& rect, const Color& color);
    void RenderTexturedRectangle(const Rectangle& rect, const Color& color, float depth,
                                 const TextureCoords& textureCoords);
    void RenderRotatedRectangle(const Rectangle& rect, float depth, const Color& color,
                                const TextureCoords& textureCoords, float angle);
    void RenderRectangleOutline(const Rectangle& rect, int thickness, const Color& color);
    void RenderRectangleBorder(const Rectangle& rect, int thickness, const Color& color)
    {
        RenderRectangleOutline(rect, thickness, color);
    }

    void BeginLines();
    void EndLines();
    void RenderLines(const LineCoords& points, const Color& color);
    // Points in a space that the matrix carries to the device's clip space.
    void RenderLinesTransformed(const float (*pPoints)[3], int count, const Matrix44& transform, const Color& color);

    // Fills at most 100 points of a graph line in the rectangle.
    static void GenerateLineCoords(LineCoords& lineCoords, const Rectangle& rect, const LineCoordGenerator& generator);

    // The window painter's trace, for the length of its render (not owned).
    void SetTraceFile(File* pFile) { m_pTraceFile = pFile; }

    static TextureCoords GetDefaultTextureCoords();
    // The six indices of the two triangles of the quad whose corners start at vertex base (corners
    // in order around the quad), written to pOut.
    static void WriteQuadIndices(uint16_t* pOut, int base);

    void OnCreateDevice() override;
    void OnDestroyDevice() override;
    void OnResetDevice() override;
    void OnLostDevice() override;

    int GetCachedRectangleCount() const { return m_Rectangles.Size(); }
    // What the last flush wrote (the bytes stay after the draw).
    const Vertex* GetWrittenVertices() const
    {
        return m_VertexBuffer.IsCreated() ? reinterpret_cast<const Vertex*>(m_VertexBuffer.GetBuffer()->GetData())
                                          : nullptr;
    }

private:
    struct CachedRectangle
    {
        int x[4];
        int y[4];
        float z;
        Color color;
        TextureCoords textureCoords;
    };

    void QueueRectangle(const CachedRectangle& rectangle);
    void Flush();
    void DrawBuffers();
    void DrawLineQuads(const float (*pPoints)[2], int count, const Color& color);
    Platform::GfxDevice* GetDevice() const;

    bool m_IsStarted = false;
    bool m_HasStartedLines = false;
    const Texture* m_pCurrentTexture = nullptr;
    PipelineEffect* m_pCurrentPipelineEffect = nullptr;
    PipelineEffect* m_pLineEffect = nullptr;
    DynamicVertexBuffer<Vertex> m_VertexBuffer;
    DynamicIndexBuffer<uint16_t> m_IndexBuffer;
    bool m_IsLineDeviceReady = false;
    FixedVector<CachedRectangle, Prim2DConst::N_MAX_CACHED_RECTANGLES> m_Rectangles;
    File* m_pTraceFile = nullptr;
    bool m_HasReportedCacheFull = false;
    bool m_HasCheckedBufferSizes = false;
    D3D9* m_pDeviceOwner = nullptr;
};

extern Prim2D g_Prim2D;

// Restricts drawing to a screen rectangle (cut to the screen) for a while and puts the previous
// viewport back afterwards.
class ViewportChange
{
public:
    ViewportChange(int left, int top, int right, int bottom, float minZ = 0.0f, float maxZ = 1.0f);
    ~ViewportChange();
    ViewportChange(const ViewportChange&) = delete;
    ViewportChange& operator=(const ViewportChange&) = delete;

    // True when the new viewport is in force; an empty rectangle changes nothing (then Stop must
    // not be called).
    bool Start();
    void Stop();
    const Platform::GfxViewport& GetNewViewport() const { return m_NewViewport; }

    // A viewport at 0, 0 of the size with the depth range 0..1, and one all zero.
    static Platform::GfxViewport BuildViewport(int width, int height);
    static Platform::GfxViewport ClearViewport();
    // A point carried by world, view and projection onto the viewport (x, y in pixels, z in the
    // viewport's depth range), and back.
    static void ProjectPoint(float (&out)[3], const float (&point)[3], const Platform::GfxViewport& viewport,
                             const Matrix44& projection, const Matrix44& view, const Matrix44& world);
    static void UnprojectPoint(float (&out)[3], const float (&point)[3], const Platform::GfxViewport& viewport,
                               const Matrix44& projection, const Matrix44& view, const Matrix44& world);

private:
    bool m_IsStarted = false;
    Platform::GfxViewport m_NewViewport;
    Platform::GfxViewport m_OldViewport;
};

} // namespace Yarv

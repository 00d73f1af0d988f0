/*
 * Draws lines, points, triangles and quads in 3D as batches, and spheres, cylinders and boxes from
 * ready-made meshes. A batch runs from one of the Start methods to Stop: quads wait in a cache,
 * other primitives go straight into the dynamic buffers, and flushing draws the buffers with the
 * batch's effect and primitive type. The shapes need no batch, as each call scales and places a
 * unit mesh and runs its own effect. Meshes live from device creation to destruction, the dynamic
 * buffers from device reset to loss. The Billboard functions build a quad's corners from two axes
 * and an anchor, then queue it in the running batch.
 */
#include "Engine/Render/Prim3D.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Render/PipelineEffect/PipelineEffectSystem.h"
#include "Engine/Render/Prim2D.h"
#include "Engine/Render/Texture/Texture.h"

#include <cmath>
#include <vector>

namespace Yarv
{

// Billboard::Render queues its quads here, so the batch that is to draw them must have been
// started on this instance.
Prim3D g_Prim3D;

// A fixed indexed triangle mesh, filled once by the constructor and then only drawn. It owns its
// two buffers through raw pointers, so pass it by pointer: a copy would delete the same buffers a
// second time.
class Prim3D::ShapeMesh
{
public:
    // The member order has to match VERTEX_FORMAT, where the position comes before the normal;
    // DrawSubset also passes the size of this struct as the stride.
    struct Vertex
    {
        float position[3];
        float normal[3];
    };

    static constexpr uint32_t VERTEX_FORMAT = Platform::GfxVertexFormat::XYZ | Platform::GfxVertexFormat::NORMAL;

    // A buffer that can't be created is not reported here. Its pointer stays null and DrawSubset
    // returns false for the mesh from then on.
    ShapeMesh(Platform::GfxDevice& device, const std::vector<Vertex>& vertices, const std::vector<uint16_t>& indices)
        : m_VertexCount(static_cast<int>(vertices.size())), m_IndexCount(static_cast<int>(indices.size()))
    {
        m_pVertexBuffer = device.CreateBuffer(Platform::GfxBufferKind::VERTEX, vertices.size() * sizeof(Vertex));
        m_pIndexBuffer = device.CreateBuffer(Platform::GfxBufferKind::INDEX16, indices.size() * sizeof(uint16_t));
        if (m_pVertexBuffer != nullptr)
        {
            void* pData = m_pVertexBuffer->Lock(0, vertices.size() * sizeof(Vertex), true);
            std::copy(vertices.begin(), vertices.end(), static_cast<Vertex*>(pData));
            m_pVertexBuffer->Unlock();
        }
        if (m_pIndexBuffer != nullptr)
        {
            void* pData = m_pIndexBuffer->Lock(0, indices.size() * sizeof(uint16_t), true);
            std::copy(indices.begin(), indices.end(), static_cast<uint16_t*>(pData));
            m_pIndexBuffer->Unlock();
        }
    }

    ~ShapeMesh()
    {
        delete m_pVertexBuffer;
        delete m_pIndexBuffer;
    }

    bool DrawSubset(Platform::GfxDevice& device) const
    {
        if (m_pVertexBuffer == nullptr || m_pIndexBuffer == nullptr)
        {
            return false;
        }
        device.SetStreamSource(m_pVertexBuffer, static_cast<int>(sizeof(Vertex)));
        device.SetVertexFormat(VERTEX_FORMAT);
        device.SetIndices(m_pIndexBuffer);
        // The count is in triangles, not indices: the 36 indices of the box make 12 triangles.
        return device.DrawIndexedPrimitive(Platform::GfxPrimitiveType::TRIANGLE_LIST, 0, 0, m_VertexCount, 0,
                                           m_IndexCount / 3);
    }

    // Radius 1 about the origin; stacks run from the pole on +z to the one on -z.
    static ShapeMesh* CreateSphere(Platform::GfxDevice& device, int slices, int stacks)
    {
        // Builds stacks + 1 rows of slices + 1 vertices. With 8 slices and 4 stacks that is 5 * 9
        // = 45 vertices and 4 * 8 * 6 = 192 indices. Indices are 16 bits wide, so the vertex count
        // must not pass 65536.
        std::vector<Vertex> vertices;
        std::vector<uint16_t> indices;
        for (int stack = 0; stack <= stacks; ++stack)
        {
            const float phi = static_cast<float>(M_PI) * static_cast<float>(stack) / static_cast<float>(stacks);
            // The loop runs to slices inclusive, so the last column repeats the position of the
            // first at a full turn. AddGrid relies on this extra column to close the surface
            // without wrapping its indices.
            for (int slice = 0; slice <= slices; ++slice)
            {
                const float theta =
                    2.0f * static_cast<float>(M_PI) * static_cast<float>(slice) / static_cast<float>(slices);
                const float x = std::sin(phi) * std::cos(theta);
                const float y = std::sin(phi) * std::sin(theta);
                const float z = std::cos(phi);
                // On a sphere of radius 1 about the origin the outward unit normal equals the
                // position, so the same three numbers serve for both.
                vertices.push_back(Vertex{{x, y, z}, {x, y, z}});
            }
        }
        AddGrid(indices, stacks, slices);
        return new ShapeMesh(device, vertices, indices);
    }

    // Radius 1 and length 1 along z, centred on the origin, with closed ends.
    static ShapeMesh* CreateCylinder(Platform::GfxDevice& device, int slices, int stacks)
    {
        // The side comes first, as a grid like the sphere's, then one triangle fan for each end.
        // With 8 slices and 1 stack the side takes vertices 0 to 17, the first end has its centre
        // at 18 and its rim at 19 to 27, and the second centre is 28.
        std::vector<Vertex> vertices;
        std::vector<uint16_t> indices;
        for (int stack = 0; stack <= stacks; ++stack)
        {
            const float z = 0.5f - static_cast<float>(stack) / static_cast<float>(stacks);
            for (int slice = 0; slice <= slices; ++slice)
            {
                const float theta =
                    2.0f * static_cast<float>(M_PI) * static_cast<float>(slice) / static_cast<float>(slices);
                const float x = std::cos(theta);
                const float y = std::sin(theta);
                // The side normal has no z part, since the wall runs parallel to the z axis.
                vertices.push_back(Vertex{{x, y, z}, {x, y, 0.0f}});
            }
        }
        AddGrid(indices, stacks, slices);
        // The ends get rim vertices of their own instead of sharing those of the side, because a
        // vertex holds one normal and the rim needs one pointing outwards and one along z.
        for (int end = 0; end < 2; ++end)
        {
            const float z = end == 0 ? 0.5f : -0.5f;
            // Taken before the centre is pushed, so it is the centre's own index and the rim
            // starts at center + 1.
            const uint16_t center = static_cast<uint16_t>(vertices.size());
            // z is 0.5 or -0.5, so doubling it gives the unit normal 1 or -1 that points out of
            // this end.
            vertices.push_back(Vertex{{0.0f, 0.0f, z}, {0.0f, 0.0f, z * 2.0f}});
            for (int slice = 0; slice <= slices; ++slice)
            {
                const float theta =
                    2.0f * static_cast<float>(M_PI) * static_cast<float>(slice) / static_cast<float>(slices);
                vertices.push_back(Vertex{{std::cos(theta), std::sin(theta), z}, {0.0f, 0.0f, z * 2.0f}});
            }
            for (int slice = 0; slice < slices; ++slice)
            {
                const uint16_t a = static_cast<uint16_t>(center + 1 + slice);
                // The two ends are seen from opposite sides, so the fan order is swapped between
                // them. Both then wind like the side wall when looked at from outside.
                if (end == 0)
                {
                    AddTriangle(indices, center, static_cast<uint16_t>(a + 1), a);
                }
                else
                {
                    AddTriangle(indices, center, a, static_cast<uint16_t>(a + 1));
                }
            }
        }
        return new ShapeMesh(device, vertices, indices);
    }

    // 1 x 1 x 1 about the origin: four corners per face, its normal out of it.
    static ShapeMesh* CreateBox(Platform::GfxDevice& device)
    {
        // Corners are not shared between faces because each face needs its own normal: 6 faces
        // give 24 vertices and 36 indices.
        std::vector<Vertex> vertices;
        std::vector<uint16_t> indices;
        for (int axis = 0; axis < 3; ++axis)
        {
            for (const float sign : {1.0f, -1.0f})
            {
                // Two axes across the face, turned with the sign so that every face winds alike.
                const int across = (axis + 1) % 3;
                const int along = (axis + 2) % 3;
                const uint16_t base = static_cast<uint16_t>(vertices.size());
                const float corners[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
                for (const float(&corner)[2] : corners)
                {
                    Vertex vertex{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
                    vertex.position[axis] = 0.5f * sign;
                    // Only this coordinate is mirrored by the sign. For axis 0 the first corner is
                    // (0.5, -0.5, -0.5) on the positive face and (-0.5, 0.5, -0.5) on the negative
                    // one.
                    vertex.position[across] = 0.5f * corner[0] * sign;
                    vertex.position[along] = 0.5f * corner[1];
                    vertex.normal[axis] = sign;
                    vertices.push_back(vertex);
                }
                AddQuad(indices, base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2),
                        static_cast<uint16_t>(base + 3));
            }
        }
        return new ShapeMesh(device, vertices, indices);
    }

private:
    static void AddTriangle(std::vector<uint16_t>& indices, uint16_t a, uint16_t b, uint16_t c)
    {
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    }

    // Splits the quad along the diagonal from a to c. The corners must come in order around the
    // quad; both triangles then keep that direction.
    static void AddQuad(std::vector<uint16_t>& indices, uint16_t a, uint16_t b, uint16_t c, uint16_t d)
    {
        AddTriangle(indices, a, b, c);
        AddTriangle(indices, c, d, a);
    }

    // The quads between rows of columns + 1 vertices each, the vertices row after row.
    static void AddGrid(std::vector<uint16_t>& indices, int rows, int columns)
    {
        // A row holds one vertex more than it has quads. With 8 columns a row is 9 long, so row 1,
        // column 2 gives a = 11 and b = 20, and the quad 11, 12, 21, 20.
        const int rowLength = columns + 1;
        for (int row = 0; row < rows; ++row)
        {
            for (int column = 0; column < columns; ++column)
            {
                const uint16_t a = static_cast<uint16_t>(row * rowLength + column);
                const uint16_t b = static_cast<uint16_t>(a + rowLength);
                AddQuad(indices, a, static_cast<uint16_t>(a + 1), static_cast<uint16_t>(b + 1), b);
            }
        }
    }

    Platform::GfxBuffer* m_pVertexBuffer = nullptr;
    Platform::GfxBuffer* m_pIndexBuffer = nullptr;
    int m_VertexCount;
    int m_IndexCount;
};

Prim3D::Prim3D() : m_VertexBuffer(VERTEX_FORMAT, Prim3DConst::N_MAX_VERTICES), m_IndexBuffer(Prim3DConst::N_MAX_INDICES)
{
}

// Covers meshes that OnDestroyDevice has not already freed; it leaves null pointers behind, and
// deleting null does nothing.
Prim3D::~Prim3D()
{
    delete m_pSphereMesh;
    delete m_pCylinderMesh;
    delete m_pBoxMesh;
}

// Succeeds even without a D3D9 object. GetDevice then returns null and the drawing code skips its
// work.
bool Prim3D::Setup()
{
    m_pDeviceOwner = g_Core.GetD3D9();
    m_IsStartedUp = true;
    if (m_pDeviceOwner != nullptr)
    {
        m_pDeviceOwner->AddDeviceChangeCallback(this);
    }
    return true;
}

void Prim3D::ShutDown()
{
    if (!BeginShutDown())
    {
        return;
    }
    // The owner is forgotten after unregistering, so GetDevice returns null from here on.
    if (m_pDeviceOwner != nullptr)
    {
        m_pDeviceOwner->RemoveDeviceChangeCallback(this);
        m_pDeviceOwner = nullptr;
    }
}

Platform::GfxDevice* Prim3D::GetDevice() const
{
    return m_pDeviceOwner != nullptr ? m_pDeviceOwner->GetDevice() : nullptr;
}

// Packs the colour into one ARGB value. The two trailing floats are zero for every vertex built
// here.
Prim3D::Vertex Prim3D::MakeVertex(const Vector3& position, const Color& color, float u, float v)
{
    return Vertex{position.x, position.y, position.z, color.ToARGB(), u, v, 0.0f, 0.0f};
}

// Opens a batch. Batches do not nest: the asserts expect that Stop has closed the previous one. If
// the effect is not found, the type stays set but the effect is null, and FlushVertices then
// discards the queued vertices without drawing them.
void Prim3D::Start(Primative::Type type, const Matrix44& viewProjection, PipelineEffectID::Enum effect,
                   const Texture* pTexture)
{
    if (!m_IsStartedUp)
    {
        return;
    }
    ASSERT_TEXT(m_CurrentPrimativeType == Primative::NONE, L"m_CurrentPrimativeType == Primative::NONE");
    ASSERT_TEXT(m_pCurrentPrimativePipelineEffect == NULL, L"m_pCurrentPrimativePipelineEffect == NULL");
    m_CurrentPrimativeType = type;
    m_pCurrentPrimativePipelineEffect = g_PipelineEffectSystem.GetPipelineEffectPtr(effect);
    if (m_pCurrentPrimativePipelineEffect == nullptr)
    {
        return;
    }
    m_pCurrentPrimativePipelineEffect->Begin();
    m_pCurrentPrimativePipelineEffect->SetMatrix(PipelineEffectParam::g_WorldViewProjection, viewProjection);
    m_pCurrentPrimativePipelineEffect->SetTexture(PipelineEffectParam::g_TextureDiffuse0, pTexture);
    m_pCurrentPrimativePipelineEffect->CommitChanges();
}

// Starts a triangle batch with both textures empty, for callers that choose them later through
// SetTextures. Start sets only g_TextureDiffuse0, so g_TextureDiffuse1 is cleared here first.
void Prim3D::StartTextured(PipelineEffectID::Enum effect, const Matrix44& viewProjection)
{
    if (!m_IsStartedUp)
    {
        return;
    }
    PipelineEffect* pEffect = g_PipelineEffectSystem.GetPipelineEffectPtr(effect);
    if (pEffect != nullptr)
    {
        pEffect->SetTexture(PipelineEffectParam::g_TextureDiffuse1, static_cast<const Texture*>(nullptr));
    }
    Start(Primative::TRIANGLE, viewProjection, effect, nullptr);
}

void Prim3D::StartBeam(const Matrix44& viewProjection, const Texture* pTexture, const Matrix44& textureUVTransform)
{
    if (!m_IsStartedUp)
    {
        return;
    }
    // The texture transform is set before Start, so the CommitChanges in there comes after it.
    PipelineEffect* pEffect = g_PipelineEffectSystem.GetPipelineEffectPtr(PipelineEffectID::BEAM_ADDITIVE);
    if (pEffect != nullptr)
    {
        pEffect->SetMatrix(PipelineEffectParam::g_TextureUVTransform, textureUVTransform);
    }
    Start(Primative::TRIANGLE, viewProjection, PipelineEffectID::BEAM_ADDITIVE, pTexture);
}

void Prim3D::Stop()
{
    if (!m_IsStartedUp)
    {
        return;
    }
    // The order matters: FlushQuads only moves the cached quads into the buffers, and
    // FlushVertices draws them. Both must run before End and before the type is reset, because the
    // draw needs the effect and the type.
    FlushQuads();
    FlushVertices();
    ASSERT_TEXT(m_pCurrentPrimativePipelineEffect != NULL, L"m_pCurrentPrimativePipelineEffect != NULL");
    if (m_pCurrentPrimativePipelineEffect != nullptr)
    {
        m_pCurrentPrimativePipelineEffect->End();
        m_pCurrentPrimativePipelineEffect = nullptr;
    }
    ASSERT_TEXT(m_CurrentPrimativeType != Primative::NONE, L"m_CurrentPrimativeType != Primative::NONE");
    m_CurrentPrimativeType = Primative::NONE;
}

void Prim3D::SetTextures(const Texture* pTexture0, const Texture* pTexture1)
{
    if (!m_IsStartedUp)
    {
        return;
    }
    // What is queued so far belongs to the old textures, so it has to be drawn before they are
    // replaced.
    FlushQuads();
    FlushVertices();
    if (m_pCurrentPrimativePipelineEffect != nullptr)
    {
        m_pCurrentPrimativePipelineEffect->SetTexture(PipelineEffectParam::g_TextureDiffuse0, pTexture0);
        m_pCurrentPrimativePipelineEffect->SetTexture(PipelineEffectParam::g_TextureDiffuse1, pTexture1);
        m_pCurrentPrimativePipelineEffect->CommitChanges();
    }
}

// Copies vertices into the dynamic buffer, drawing what is already there if the new ones don't
// fit. Only triangles pass isIndexed, since lines and points are drawn without indices. One call
// must fit into an empty buffer, which the asserts check. Without created buffers the vertices are
// dropped.
void Prim3D::AddVertices(const Vertex* pVertices, int count, bool isIndexed)
{
    const int indexCount = isIndexed ? count : 0;
    if (!m_VertexBuffer.IsCreated() || !m_IndexBuffer.IsCreated())
    {
        return;
    }
    if (count > m_VertexBuffer.GetVerticesAvailableCount() || indexCount > m_IndexBuffer.GetIndicesAvailableCount())
    {
        FlushVertices();
    }
    ASSERT_TEXT(count <= m_VertexBuffer.GetVerticesAvailableCount(),
                L"numVertices <= m_VertexBuffer.GetVerticesAvailableCount()");
    ASSERT_TEXT(indexCount <= m_IndexBuffer.GetIndicesAvailableCount(),
                L"numIndices <= m_IndexBuffer.GetIndicesAvailableCount()");
    // Read after the possible flush, which discards the buffer contents; an earlier value would
    // point the indices at the wrong vertices. With 30 vertices in use, a triangle gets the
    // indices 30, 31 and 32.
    const int base = m_VertexBuffer.GetVerticesUsedCount();
    Vertex* pTarget = m_VertexBuffer.Lock(count);
    if (pTarget != nullptr)
    {
        std::copy(pVertices, pVertices + count, pTarget);
    }
    if (m_VertexBuffer.IsLocked())
    {
        m_VertexBuffer.Unlock();
    }
    if (indexCount > 0)
    {
        uint16_t* pIndices = m_IndexBuffer.Lock(indexCount);
        if (pIndices != nullptr)
        {
            for (int i = 0; i < indexCount; ++i)
            {
                pIndices[i] = static_cast<uint16_t>(base + i);
            }
        }
        if (m_IndexBuffer.IsLocked())
        {
            m_IndexBuffer.Unlock();
        }
    }
}

void Prim3D::RenderLine(const Vector3& from, const Vector3& to, const Color& color)
{
    RenderGradientLine(from, to, color, color);
}

// Needs a LINE batch, in which each pair of consecutive vertices forms a separate line. The colour
// blends between the two ends.
void Prim3D::RenderGradientLine(const Vector3& from, const Vector3& to, const Color& fromColor, const Color& toColor)
{
    if (!m_IsStartedUp)
    {
        return;
    }
    ASSERT_TEXT(m_CurrentPrimativeType == Primative::LINE, L"m_CurrentPrimativeType == Primative::LINE");
    const Vertex vertices[2] = {MakeVertex(from, fromColor, 0.0f, 0.0f), MakeVertex(to, toColor, 0.0f, 0.0f)};
    AddVertices(vertices, 2, false);
}

// Takes the rows of the orientation as the three axis directions. It goes through RenderLine, so a
// LINE batch must be running.
void Prim3D::RenderAxes(const Vector3& position, const Matrix33& orientation, float length, const Color& color0,
                        const Color& color1, const Color& color2)
{
    RenderLine(position, position + orientation.GetRow(0) * length, color0);
    RenderLine(position, position + orientation.GetRow(1) * length, color1);
    RenderLine(position, position + orientation.GetRow(2) * length, color2);
}

void Prim3D::RenderPoint(const Vector3& position, const Color& color)
{
    if (!m_IsStartedUp)
    {
        return;
    }
    ASSERT_TEXT(m_CurrentPrimativeType == Primative::POINT, L"m_CurrentPrimativeType == Primative::POINT");
    const Vertex vertex = MakeVertex(position, color, 0.0f, 0.0f);
    AddVertices(&vertex, 1, false);
}

// Needs a TRIANGLE batch. The vertices go into the buffer at once while quads wait in their cache,
// so a triangle can be drawn before quads that were queued earlier in the same batch.
void Prim3D::RenderTriangle(const Vector3& a, const Vector3& b, const Vector3& c, const Color& color)
{
    if (!m_IsStartedUp)
    {
        return;
    }
    // The batch draws indexed triangles: the triangle's own three indices come with it.
    const Vertex vertices[3] = {MakeVertex(a, color, 0.0f, 0.0f), MakeVertex(b, color, 1.0f, 0.0f),
                                MakeVertex(c, color, 1.0f, 1.0f)};
    AddVertices(vertices, 3, true);
}

// One colour all over and the whole texture, with the corners in order around the quad from the
// top left of the texture.
void Prim3D::RenderQuad(const Vector3 (&corners)[4], const Color& color)
{
    const TextureCoord textureCoords[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    RenderQuad(corners, color, color, textureCoords);
}

// Only caches the quad; FlushQuads turns it into vertices and indices later. Corners 0 and 1 take
// the top colour, 2 and 3 the bottom one. The batch has to be of type TRIANGLE for the indices to
// be used.
void Prim3D::RenderQuad(const Vector3 (&corners)[4], const Color& topColor, const Color& bottomColor,
                        const TextureCoord (&textureCoords)[4])
{
    if (!m_IsStartedUp)
    {
        return;
    }
    // A full cache loses nothing: it is emptied into the buffers and the new quad goes into the
    // freed space. The message is logged only the first time.
    if (m_Quads.Size() >= Prim3DConst::N_MAX_CACHED_QUADS)
    {
        if (!m_HasReportedCacheFull)
        {
            m_HasReportedCacheFull = true;
            LOG(L"*** Prim3D has run out of cache space for rectangles ***\n");
        }
        FlushQuads();
    }
    CachedQuad* pQuad = m_Quads.PushBackDefault();
    for (int i = 0; i < 4; ++i)
    {
        pQuad->corners[i] = corners[i];
        pQuad->textureCoords[i] = textureCoords[i];
    }
    pQuad->topColor = topColor;
    pQuad->bottomColor = bottomColor;
}

// Moves the cached quads into the dynamic buffers without drawing them, unless the buffers lack
// room and FlushVertices has to empty them first. If the buffers are not created, the quads are
// dropped so that the cache does not stay full.
void Prim3D::FlushQuads()
{
    if (!m_HasCheckedBufferSizes)
    {
        m_HasCheckedBufferSizes = true;
        const int maxNumVerticesRequired = Prim3DConst::N_MAX_CACHED_QUADS * 4;
        const int maxNumIndicesRequired = Prim3DConst::N_MAX_CACHED_QUADS * 6;
        // A full cache must fit into the empty buffers in one go, as the quads are written under a
        // single lock of each buffer.
        ASSERT(maxNumVerticesRequired < Prim3DConst::N_MAX_VERTICES);
        ASSERT(maxNumIndicesRequired < Prim3DConst::N_MAX_INDICES);
    }
    const int count = m_Quads.Size();
    if (count == 0)
    {
        return;
    }
    if (!m_VertexBuffer.IsCreated() || !m_IndexBuffer.IsCreated())
    {
        m_Quads.Clear();
        return;
    }
    if (count * 4 > m_VertexBuffer.GetVerticesAvailableCount() || count * 6 > m_IndexBuffer.GetIndicesAvailableCount())
    {
        FlushVertices();
    }
    // As in AddVertices, this is read after the possible flush. Quad i uses the four vertices from
    // base + i * 4 and the six indices from i * 6 within the locked range.
    int base = m_VertexBuffer.GetVerticesUsedCount();
    Vertex* pVertices = m_VertexBuffer.Lock(count * 4);
    uint16_t* pIndices = m_IndexBuffer.Lock(count * 6);
    if (pVertices != nullptr && pIndices != nullptr)
    {
        for (int i = 0; i < count; ++i)
        {
            const CachedQuad& quad = m_Quads[i];
            for (int corner = 0; corner < 4; ++corner)
            {
                const Color& color = corner < 2 ? quad.topColor : quad.bottomColor;
                pVertices[i * 4 + corner] =
                    MakeVertex(quad.corners[corner], color, quad.textureCoords[corner].u, quad.textureCoords[corner].v);
            }
            Prim2D::WriteQuadIndices(pIndices + i * 6, base);
            base += 4;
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
    m_Quads.Clear();
}

// Draws the buffer contents once per effect pass and then discards them. Cached quads are not
// included, so callers that want those drawn run FlushQuads first.
void Prim3D::FlushVertices()
{
    if (m_VertexBuffer.GetVerticesUsedCount() == 0)
    {
        return;
    }
    PipelineEffect* pEffect = m_pCurrentPrimativePipelineEffect;
    Platform::GfxDevice* pDevice = GetDevice();
    if (pEffect != nullptr && pDevice != nullptr)
    {
        for (int pass = 0; pass < pEffect->GetNumPasses(); ++pass)
        {
            pEffect->BeginPass(pass);
            switch (m_CurrentPrimativeType)
            {
                case Primative::LINE:
                    m_VertexBuffer.DrawLineList(pDevice);
                    break;
                case Primative::TRIANGLE:
                    // Vertices without indices (a line in a triangle batch) draw nothing.
                    if (m_IndexBuffer.GetIndicesUsedCount() > 0)
                    {
                        m_VertexBuffer.DrawIndexedTriangleList(pDevice, &m_IndexBuffer,
                                                               m_IndexBuffer.GetIndicesUsedCount());
                    }
                    break;
                case Primative::POINT:
                    m_VertexBuffer.DrawPointList(pDevice);
                    break;
                default:
                    ASSERT(false);
                    break;
            }
            pEffect->EndPass();
        }
    }
    // Done even when there was no effect or device to draw with, because AddVertices and
    // FlushQuads count on having room after this call. Both buffers go together, since the indices
    // refer to positions in the vertex buffer.
    m_VertexBuffer.Discard();
    m_IndexBuffer.Discard();
}

// Draws one mesh straight away with its own effect, independent of the type and effect of a batch.
// The colour is an effect parameter because mesh vertices carry none.
void Prim3D::RenderShape(const ShapeMesh* pShape, const Matrix44& world, const Color& color,
                         const Matrix44& viewProjection)
{
    Platform::GfxDevice* pDevice = GetDevice();
    PipelineEffect* pEffect = g_PipelineEffectSystem.GetPipelineEffectPtr(PipelineEffectID::PRIM_3D_MESH);
    if (!m_IsStartedUp || pShape == nullptr || pDevice == nullptr || pEffect == nullptr)
    {
        return;
    }
    // The product applies its left factor first: a point goes through world, then through the view
    // and projection.
    pEffect->SetMatrix(PipelineEffectParam::g_WorldViewProjection, world * viewProjection);
    pEffect->SetColor(PipelineEffectParam::g_MaterialAmbient, color);
    pEffect->CommitChanges();
    pEffect->Begin();
    for (int pass = 0; pass < pEffect->GetNumPasses(); ++pass)
    {
        pEffect->BeginPass(pass);
        DX_VERIFY(pShape->DrawSubset(*pDevice), L"((ID3DXMesh*)pMesh)->DrawSubset(0UL)");
        pEffect->EndPass();
    }
    pEffect->End();
}

// The mesh has radius 1, so the radius itself is the scale. Scaling comes before the translation;
// the other way round, the position would be scaled too.
void Prim3D::RenderSphere(const Vector3& position, float radius, const Color& color, const Matrix44& viewProjection)
{
    const Matrix44 world =
        Matrix44::GetScale(radius, radius, radius) * Matrix44::GetTranslation(position.x, position.y, position.z);
    RenderShape(m_pSphereMesh, world, color, viewProjection);
}

// The length scales the mesh's z axis before the rotation, so the cylinder lies along the
// orientation's third row. The position is its middle: a length of 4 reaches 2 to either side.
void Prim3D::RenderCylinder(const Vector3& position, const Matrix33& orientation, float radius, float length,
                            const Color& color, const Matrix44& viewProjection)
{
    const Matrix44 world = Matrix44::GetScale(radius, radius, length) * Matrix44::FromMatrix33(orientation) *
                           Matrix44::GetTranslation(position.x, position.y, position.z);
    RenderShape(m_pCylinderMesh, world, color, viewProjection);
}

// The sizes are full edge lengths, not half extents: a sizeX of 4 reaches from -2 to 2 about the
// position along the box's own first axis.
void Prim3D::RenderBox(const Vector3& position, const Matrix33& orientation, float sizeX, float sizeY, float sizeZ,
                       const Color& color, const Matrix44& viewProjection)
{
    const Matrix44 world = Matrix44::GetScale(sizeX, sizeY, sizeZ) * Matrix44::FromMatrix33(orientation) *
                           Matrix44::GetTranslation(position.x, position.y, position.z);
    RenderShape(m_pBoxMesh, world, color, viewProjection);
}

// The asserts expect that OnDestroyDevice has cleared the meshes of an earlier device; otherwise
// their pointers would be overwritten and the meshes leaked.
void Prim3D::OnCreateDevice()
{
    ASSERT_TEXT(m_pSphereMesh == NULL, L"m_pSphereMesh == NULL");
    ASSERT_TEXT(m_pCylinderMesh == NULL, L"m_pCylinderMesh == NULL");
    ASSERT_TEXT(m_pBoxMesh == NULL, L"m_pBoxMesh == NULL");
    Platform::GfxDevice* pDevice = GetDevice();
    if (pDevice == nullptr)
    {
        return;
    }
    m_pSphereMesh = ShapeMesh::CreateSphere(*pDevice, Prim3DConst::N_SPHERE_SLICES, Prim3DConst::N_SPHERE_STACKS);
    m_pCylinderMesh =
        ShapeMesh::CreateCylinder(*pDevice, Prim3DConst::N_CYLINDER_SLICES, Prim3DConst::N_CYLINDER_STACKS);
    m_pBoxMesh = ShapeMesh::CreateBox(*pDevice);
}

void Prim3D::OnDestroyDevice()
{
    delete m_pSphereMesh;
    delete m_pCylinderMesh;
    delete m_pBoxMesh;
    // Cleared so that the next OnCreateDevice passes its asserts and the destructor does not
    // delete the meshes again.
    m_pSphereMesh = nullptr;
    m_pCylinderMesh = nullptr;
    m_pBoxMesh = nullptr;
}

// Dynamic Direct3D 9 buffers do not survive a device reset, so they are made here and released in
// OnLostDevice, apart from the meshes.
void Prim3D::OnResetDevice()
{
    m_VertexBuffer.Create(GetDevice());
    m_IndexBuffer.Create(GetDevice());
}

void Prim3D::OnLostDevice()
{
    m_VertexBuffer.Release();
    m_IndexBuffer.Release();
}

namespace Billboard
{

// Gives the edges of a billboard relative to its position, in units of its width and height. Each
// row spans exactly 1 both ways, so the anchor shifts the billboard without resizing it. Anchor 0
// centres it; anchor 3 puts the position at its top left corner. Values outside 0 to 8 assert and
// give a default AnchorOffsets.
AnchorOffsets GetAnchorOffsets(int anchor)
{
    static const AnchorOffsets OFFSETS[] = {
        {-0.5f, 0.5f, 0.5f, -0.5f}, {0.0f, 0.5f, 1.0f, -0.5f},  {-1.0f, 0.5f, 0.0f, -0.5f},
        {0.0f, 0.0f, 1.0f, -1.0f},  {-0.5f, 0.0f, 0.5f, -1.0f}, {-1.0f, 0.0f, 0.0f, -1.0f},
        {-1.0f, 1.0f, 0.0f, 0.0f},  {-0.5f, 1.0f, 0.5f, 0.0f},  {0.0f, 1.0f, 1.0f, 0.0f},
    };
    if (anchor < 0 || anchor > 8)
    {
        ASSERT(false);
        return AnchorOffsets();
    }
    return OFFSETS[anchor];
}

namespace
{
// Spins both axes about the given axis. Callers pass the direction perpendicular to the billboard,
// which keeps the axes in its plane. An angle of exactly zero returns them unchanged and saves
// building the matrix.
Axes Turn(const Axes& axes, const Vector3& axis, float angle)
{
    if (std::fabs(angle) <= 0.0f)
    {
        return axes;
    }
    const Matrix33 rotation = Matrix33::CreateRotationAboutAxis(axis, angle);
    return Axes{axes.right * rotation, axes.up * rotation};
}
} // namespace

// Carries the x and y unit vectors through the camera's rotation, so the billboard lies parallel
// to the screen. The angle turns it about the rotated z axis.
Axes GetCameraFacingAxes(const Quaternion& cameraRotation, float angle)
{
    const Axes axes{Vector3(1.0f, 0.0f, 0.0f).RotateByQuaternion(cameraRotation),
                    Vector3(0.0f, 1.0f, 0.0f).RotateByQuaternion(cameraRotation)};
    return Turn(axes, Vector3(0.0f, 0.0f, 1.0f).RotateByQuaternion(cameraRotation), angle);
}

// Keeps the up axis on the given axis and turns the width across the view. The cross product is
// not normalised: with unit vectors 30 degrees apart the right axis has length 0.5, and it is zero
// when they are parallel. A non-zero angle then tilts both axes about the reversed view direction.
Axes GetAxialAxes(const Vector3& axis, const Vector3& viewDirection, float angle)
{
    const Axes axes{Vector3::GetCross(viewDirection, axis), axis};
    return Turn(axes, -viewDirection, angle);
}

// Spans the billboard over rows 0 and 2 of the basis, so it is row 1 that it turns about.
Axes GetCameraPlaneAxes(const Matrix33& cameraBasis, float angle)
{
    return Turn(Axes{cameraBasis.GetRow(0), cameraBasis.GetRow(2)}, cameraBasis.GetRow(1), angle);
}

// With right negated, the left and right corners change places against row 0, and the texture runs
// the other way across the billboard.
Axes GetMirroredCameraAxes(const Matrix33& cameraBasis, float angle)
{
    return Turn(Axes{-cameraBasis.GetRow(0), cameraBasis.GetRow(1)}, cameraBasis.GetRow(2), angle);
}

// Corners relative to the position, in the order top left, top right, bottom right, bottom left.
// RenderQuad's top and bottom colours and the texture coordinates depend on this order. Centred at
// width 4 and height 2, corner 0 is -2 along right and 1 along up.
void GetCorners(const Axes& axes, const AnchorOffsets& offsets, float width, float height, Vector3 (&corners)[4])
{
    corners[0] = axes.right * offsets.left * width + axes.up * offsets.top * height;
    corners[1] = axes.right * offsets.right * width + axes.up * offsets.top * height;
    corners[2] = axes.right * offsets.right * width + axes.up * offsets.bottom * height;
    corners[3] = axes.right * offsets.left * width + axes.up * offsets.bottom * height;
}

void Render(const Vector3& position, const Axes& axes, const AnchorOffsets& offsets, float width, float height,
            const Color& color)
{
    const Prim3D::TextureCoord textureCoords[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    Render(position, axes, offsets, width, height, color, color, textureCoords);
}

// The corners are moved to the position only after they are built, so the axes and offsets stay
// independent of it. A TRIANGLE batch has to be running on g_Prim3D.
void Render(const Vector3& position, const Axes& axes, const AnchorOffsets& offsets, float width, float height,
            const Color& topColor, const Color& bottomColor, const Prim3D::TextureCoord (&textureCoords)[4])
{
    Vector3 corners[4];
    GetCorners(axes, offsets, width, height, corners);
    for (Vector3& corner : corners)
    {
        corner = corner + position;
    }
    g_Prim3D.RenderQuad(corners, topColor, bottomColor, textureCoords);
}

} // namespace Billboard

} // namespace Yarv

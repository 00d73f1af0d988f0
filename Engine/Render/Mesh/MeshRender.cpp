// The device side of a mesh: its render info, drawing and developer drawing.
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/Math/Matrix44.h"
#include "Engine/Platform/GfxDevice.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/Render/PipelineEffect/PipelineEffect.h"
#include "Engine/Render/PipelineEffect/PipelineEffectSystem.h"
#include "Engine/Render/Prim3D.h"
#include "Engine/Render/Texture/TextureSystem.h"

#include <algorithm>
#include <atomic>

namespace Yarv
{

// The flags describe Vertex member by member: three vectors of 3 floats, then two texture
// coordinate pairs, 3 + 3 + 3 + 2 + 2 = 13 floats. A change to Vertex has to be made here too.
const uint32_t Mesh::DEVICE_VERTEX_FORMAT = Platform::GfxVertexFormat::XYZ | Platform::GfxVertexFormat::NORMAL |
                                            Platform::GfxVertexFormat::TANGENT | Platform::GfxVertexFormat::TEX2;

namespace
{

// 13 floats of 4 bytes are 52. Vertices are copied into the device buffer as they stand and
// sizeof(Vertex) is the stride when drawing, so padding or an added member would shift everything
// the device reads. The check catches a changed size, not a changed member order.
static_assert(sizeof(Mesh::Vertex) == 52, "a mesh vertex is the device's 13 floats");

// Warnings of meshes without vertices, at most this many a run.
constexpr int MAX_NO_VERTEX_WARNINGS = 100;
// Needed because Render calls CreateRenderInfo again on each draw of a mesh that has no vertex
// buffer, which would otherwise log every time.
std::atomic<int> s_MeshNoVertexWarningCount{0};

// Null when there is no Direct3D object; callers then leave the mesh as plain data and draw
// nothing.
Platform::GfxDevice* GetMeshDevice()
{
    return g_Core.GetD3D9() != nullptr ? g_Core.GetD3D9()->GetDevice() : nullptr;
}

// An empty name gives null instead of a request to the texture system, and a negative quality
// index picks the overload without a quality setting.
FileTexture* GetMeshTexture(const FixedString<Mesh::TEXT_LENGTH>& name, bool hasMipMaps, int qualitySettingIndex)
{
    if (name.GetLength() == 0)
    {
        return nullptr;
    }
    return qualitySettingIndex >= 0 ? g_TextureSystem.GetFileTexture(name, hasMipMaps, qualitySettingIndex)
                                    : g_TextureSystem.GetFileTexture(name, hasMipMaps);
}

// Each non-null entry came from its own GetFileTexture call and is handed back once, even when two
// materials name the same file. The list must end up empty, since CreateRenderInfo appends to it.
void ReleaseMeshTextures(std::vector<FileTexture*>& textures)
{
    for (FileTexture* pTexture : textures)
    {
        if (pTexture != nullptr)
        {
            g_TextureSystem.ReleaseFileTexture(pTexture);
        }
    }
    textures.clear();
}

// Null stands for a material without this texture, for an index out of range such as -1, and for a
// mesh without render info, whose lists are empty.
FileTexture* GetMeshTextureAt(const std::vector<FileTexture*>& textures, int material)
{
    return material >= 0 && material < static_cast<int>(textures.size()) ? textures[static_cast<size_t>(material)]
                                                                         : nullptr;
}

// Per-vertex tangents from the texture coordinates: each triangle adds the direction in which u
// grows, and the sum is made square to the normal. A vertex whose triangles give no direction
// takes any direction square to its normal.
void ComputeMeshTangents(std::vector<Mesh::Vertex>& vertices, const DynamicVector<Mesh::Triangle, 1>& triangles)
{
    std::vector<Vector3> sums(vertices.size(), Vector3(0.0f, 0.0f, 0.0f));
    for (int i = 0; i < triangles.Size(); ++i)
    {
        const Mesh::Triangle& triangle = triangles[i];
        const Mesh::Vertex& a = vertices[static_cast<size_t>(triangle.iVertex0)];
        const Mesh::Vertex& b = vertices[static_cast<size_t>(triangle.iVertex1)];
        const Mesh::Vertex& c = vertices[static_cast<size_t>(triangle.iVertex2)];
        const Vector3 edge1 = b.position - a.position;
        const Vector3 edge2 = c.position - a.position;
        const float du1 = b.u0 - a.u0;
        const float dv1 = b.v0 - a.v0;
        const float du2 = c.u0 - a.u0;
        const float dv2 = c.v0 - a.v0;
        // Zero when the three texture coordinates lie on one line or coincide. No direction of
        // growing u can be solved from them, and the division below would fail, so the triangle
        // adds nothing.
        const float determinant = du1 * dv2 - du2 * dv1;
        if (determinant == 0.0f)
        {
            continue;
        }
        // Solves edge = du * tangent + dv * bitangent for both edges. With edges (2,0,0) and
        // (0,2,0) and coordinates (0,0), (1,0), (0,1), the determinant is 1 and the tangent
        // (2,0,0). It is not normalized, so triangles with the texture stretched wider weigh more
        // in the sum.
        const Vector3 tangent = (edge1 * dv2 - edge2 * dv1) / determinant;
        sums[static_cast<size_t>(triangle.iVertex0)] += tangent;
        sums[static_cast<size_t>(triangle.iVertex1)] += tangent;
        sums[static_cast<size_t>(triangle.iVertex2)] += tangent;
    }
    for (size_t i = 0; i < vertices.size(); ++i)
    {
        const Vector3& normal = vertices[i].normal;
        // Takes out the part along the normal, which must be of unit length for this to work:
        // normal (0,0,1) and sum (3,0,4) leave (3,0,0), normalized below to (1,0,0).
        Vector3 tangent = sums[i] - normal * Vector3::GetDot(normal, sums[i]);
        if (tangent.GetLengthSquared() < 1e-12f)
        {
            // Picks an axis well away from the normal, so that the projection cannot vanish for a
            // unit normal: (1,0,0) has a squared x of 1, takes the Y axis and gets the tangent
            // (0,1,0).
            const Vector3 axis = normal.x * normal.x < 0.5f ? Vector3(1.0f, 0.0f, 0.0f) : Vector3(0.0f, 1.0f, 0.0f);
            tangent = axis - normal * Vector3::GetDot(normal, axis);
        }
        // A NaN fails this comparison as well, so such a tangent also becomes the fixed X axis.
        vertices[i].tangent = tangent.GetLengthSquared() > 0.0f ? tangent.GetNormalized() : Vector3(1.0f, 0.0f, 0.0f);
    }
}

} // namespace

// The vertex buffer is what marks render info as present, so every early return leaves it null and
// a later Render tries again. Textures are requested last, once the buffers exist, so a failed
// buffer leaves no texture to give back.
void Mesh::CreateRenderInfo()
{
    ASSERT_TEXT(!HasInfoForRendering(), L"!HasInfoForRendering()");
    Platform::GfxDevice* pDevice = GetMeshDevice();
    if (HasInfoForRendering() || pDevice == nullptr)
    {
        return;
    }
    if (m_Data.m_Vertices.Size() == 0)
    {
        if (s_MeshNoVertexWarningCount.fetch_add(1) < MAX_NO_VERTEX_WARNINGS)
        {
            LOG(L"Warning: Mesh (%s) has no vertices...\n", m_Data.fileName.GetText());
        }
        return;
    }
    // Working on a copy keeps computed tangents out of m_Data, which goes on holding what the file
    // gave.
    std::vector<Vertex> vertices(m_Data.m_Vertices.Begin(), m_Data.m_Vertices.End());
    if (!m_Data.hasValidTangents)
    {
        ComputeMeshTangents(vertices, m_Data.m_Triangles);
    }

    // Triangles sorted by material, so that each material is one run of indices.
    std::vector<int> order(static_cast<size_t>(m_Data.m_Triangles.Size()));
    for (size_t i = 0; i < order.size(); ++i)
    {
        order[i] = static_cast<int>(i);
    }
    // The stable sort keeps file order within a material. Triangles with materials 1, 0, 1, 0
    // become the order 1, 3, 0, 2, giving one subset with faceStart 0 and one with faceStart 2,
    // two faces each. Material -1 sorts to the front.
    std::stable_sort(order.begin(), order.end(),
                     [this](int a, int b)
                     { return m_Data.m_Triangles[a].iMaterial < m_Data.m_Triangles[b].iMaterial; });
    std::vector<uint16_t> indices;
    indices.reserve(order.size() * 3);
    m_Subsets.clear();
    for (size_t i = 0; i < order.size(); ++i)
    {
        const Triangle& triangle = m_Data.m_Triangles[order[i]];
        // Relies on the sort: comparing with the last subset alone is enough to give one subset
        // per material. The vertex range starts at the triangle's first vertex with a count of 0,
        // which the loop below turns into 1.
        if (m_Subsets.empty() || m_Subsets.back().attributeId != triangle.iMaterial)
        {
            Subset subset;
            subset.attributeId = triangle.iMaterial;
            subset.faceStart = static_cast<int>(i);
            subset.vertexStart = triangle.iVertex0;
            m_Subsets.push_back(subset);
        }
        Subset& subset = m_Subsets.back();
        ++subset.faceCount;
        for (const int index : {triangle.iVertex0, triangle.iVertex1, triangle.iVertex2})
        {
            indices.push_back(static_cast<uint16_t>(index));
            // Widens the range to take in the index. For vertices 7, 5, 9 it goes from start 7
            // count 1, to start 5 count 3, to start 5 count 5. The old end must be worked out
            // before vertexStart moves.
            const int last = subset.vertexStart + subset.vertexCount - 1;
            const int first = std::min(subset.vertexStart, index);
            subset.vertexCount = std::max(last, index) - first + 1;
            subset.vertexStart = first;
        }
    }

    const size_t vertexBytes = vertices.size() * sizeof(Vertex);
    m_pVertexBuffer = pDevice->CreateBuffer(Platform::GfxBufferKind::VERTEX, vertexBytes);
    // A mesh with vertices but no triangles still gets render info, only without an index buffer,
    // and Render then draws nothing.
    m_pIndexBuffer = indices.empty()
                         ? nullptr
                         : pDevice->CreateBuffer(Platform::GfxBufferKind::INDEX16, indices.size() * sizeof(uint16_t));
    ASSERT_TEXT(m_pVertexBuffer != NULL, L"D3DXCreateMesh");
    if (m_pVertexBuffer == nullptr)
    {
        delete m_pIndexBuffer;
        m_pIndexBuffer = nullptr;
        m_Subsets.clear();
        return;
    }
    void* pVertices = m_pVertexBuffer->Lock(0, vertexBytes, true);
    std::copy(vertices.begin(), vertices.end(), static_cast<Vertex*>(pVertices));
    m_pVertexBuffer->Unlock();
    if (m_pIndexBuffer != nullptr)
    {
        void* pIndices = m_pIndexBuffer->Lock(0, indices.size() * sizeof(uint16_t), true);
        std::copy(indices.begin(), indices.end(), static_cast<uint16_t*>(pIndices));
        m_pIndexBuffer->Unlock();
    }

    ASSERT(m_DiffuseTexturePtrs.empty() && m_SelfIlluminationTexturePtrs.empty() && m_NormalTexturePtrs.empty() &&
           m_DisplacementTexturePtrs.empty() && m_TeamColorTexturePtrs.empty());
    const bool hasMipMaps = m_TextureLoadInfo.hasMipMaps;
    // Every list gets one entry per material, null included, so that a subset's attributeId
    // indexes them all directly.
    for (int i = 0; i < m_Data.m_Materials.Size(); ++i)
    {
        const Material& material = m_Data.m_Materials[i];
        m_DiffuseTexturePtrs.push_back(
            GetMeshTexture(material.diffuseTextureFileName, hasMipMaps, m_TextureLoadInfo.diffuseQualitySettingIndex));
        m_SelfIlluminationTexturePtrs.push_back(GetMeshTexture(material.selfIlluminationTextureFileName, hasMipMaps,
                                                               m_TextureLoadInfo.selfIlluminationQualitySettingIndex));
        m_NormalTexturePtrs.push_back(
            GetMeshTexture(material.normalTextureFileName, hasMipMaps, m_TextureLoadInfo.normalQualitySettingIndex));
        m_DisplacementTexturePtrs.push_back(GetMeshTexture(material.displacementTextureFileName, hasMipMaps, -1));
        m_TeamColorTexturePtrs.push_back(GetMeshTexture(material.teamColorTextureFileName, hasMipMaps, -1));
    }
}

// Clearing the flag makes the next render info finish its own textures before its first draw. With
// the vertex buffer null again, the next Render rebuilds everything from m_Data. Calling this
// without render info does no harm.
void Mesh::ReleaseRenderInfo()
{
    m_AreTexturesEnsured = false;
    ReleaseMeshTextures(m_DiffuseTexturePtrs);
    ReleaseMeshTextures(m_SelfIlluminationTexturePtrs);
    ReleaseMeshTextures(m_NormalTexturePtrs);
    ReleaseMeshTextures(m_DisplacementTexturePtrs);
    ReleaseMeshTextures(m_TeamColorTexturePtrs);
    m_Subsets.clear();
    delete m_pIndexBuffer;
    m_pIndexBuffer = nullptr;
    delete m_pVertexBuffer;
    m_pVertexBuffer = nullptr;
}

void Mesh::Render(PipelineEffect* pEffect)
{
    if (!HasInfoForRendering())
    {
        CreateRenderInfo();
    }
    Platform::GfxDevice* pDevice = GetMeshDevice();
    if (!HasInfoForRendering() || m_pIndexBuffer == nullptr || pDevice == nullptr)
    {
        return;
    }
    // Textures still on the background loader's way are finished before the mesh is first drawn.
    if (!m_AreTexturesEnsured)
    {
        EnsureTexturesLoaded();
        m_AreTexturesEnsured = true;
    }
    pDevice->SetStreamSource(m_pVertexBuffer, static_cast<int>(sizeof(Vertex)));
    pDevice->SetVertexFormat(DEVICE_VERTEX_FORMAT);
    pDevice->SetIndices(m_pIndexBuffer);
    const PipelineEffect* pShipEffect = g_PipelineEffectSystem.GetPipelineEffectPtr(PipelineEffectID::KT_SHIP);
    for (const Subset& subset : m_Subsets)
    {
        const int material = subset.attributeId;
        // Without an effect only geometry is drawn, under whatever state the caller set. Triangles
        // of material -1 come first in the sorted order, so they draw with the effect's values as
        // they were before this call.
        if (pEffect != nullptr && material != -1)
        {
            const Material& data = m_Data.m_Materials[material];
            FileTexture* pSelfIllumination = GetSelfIlluminationTexture(material);
            ASSERT_TEXT(pEffect != pShipEffect || pSelfIllumination != NULL,
                        L"the ship effect draws with a self-illumination texture");
            pEffect->SetTexture(PipelineEffectParam::g_TextureDiffuse0, GetDiffuseTexture(material));
            pEffect->SetTexture(PipelineEffectParam::g_TextureSelfIllumination, pSelfIllumination);
            pEffect->SetTexture(PipelineEffectParam::g_TextureNormal, GetNormalTexture(material));
            // A team logo material leaves the slot to the caller, who binds the player's logo.
            pEffect->SetTexture(PipelineEffectParam::g_TextureTeamColor,
                                data.usesTeamLogo ? nullptr : GetTeamColorTexture(material));
            pEffect->SetColor(PipelineEffectParam::g_MaterialAmbient, data.Ambient);
            pEffect->SetColor(PipelineEffectParam::g_MaterialDiffuse, data.Diffuse);
            pEffect->SetColor(PipelineEffectParam::g_MaterialSpecular, data.Specular);
            pEffect->SetColor(PipelineEffectParam::g_MaterialEmmisive, data.Emissive);
            pEffect->SetFloat(PipelineEffectParam::g_MaterialGlossiness, data.Glossiness);
            pEffect->CommitChanges();
        }
        // The base vertex is 0 because indices count from the start of the whole vertex buffer.
        // Faces become indices by threes: a subset with faceStart 2 begins at index 6.
        pDevice->DrawIndexedPrimitive(Platform::GfxPrimitiveType::TRIANGLE_LIST, 0, subset.vertexStart,
                                      subset.vertexCount, subset.faceStart * 3, subset.faceCount);
    }
}

// Leaves m_AreTexturesEnsured alone, so after an early call from outside, the first Render still
// walks the lists once.
void Mesh::EnsureTexturesLoaded()
{
    for (const std::vector<FileTexture*>* pTextures :
         {&m_DiffuseTexturePtrs, &m_SelfIlluminationTexturePtrs, &m_NormalTexturePtrs, &m_DisplacementTexturePtrs,
          &m_TeamColorTexturePtrs})
    {
        for (FileTexture* pTexture : *pTextures)
        {
            if (pTexture != nullptr)
            {
                pTexture->EnsureLoaded();
            }
        }
    }
}

FileTexture* Mesh::GetDiffuseTexture(int material) const
{
    return GetMeshTextureAt(m_DiffuseTexturePtrs, material);
}

FileTexture* Mesh::GetSelfIlluminationTexture(int material) const
{
    return GetMeshTextureAt(m_SelfIlluminationTexturePtrs, material);
}

FileTexture* Mesh::GetNormalTexture(int material) const
{
    return GetMeshTextureAt(m_NormalTexturePtrs, material);
}

// For a team logo material this can still return the file's own texture; it is Render that passes
// null instead.
FileTexture* Mesh::GetTeamColorTexture(int material) const
{
    return GetMeshTextureAt(m_TeamColorTexturePtrs, material);
}

// Reads only m_Data, so it works without render info. Points are in mesh space, so the matrix has
// to include the mesh's world transform.
void Mesh::RenderMeshPoints(const Matrix44& worldViewProjection, float axisLength) const
{
    g_Prim3D.Start(Primative::LINE, worldViewProjection, PipelineEffectID::PRIM_3D_PRIMATIVE, nullptr);
    for (int i = 0; i < m_Data.m_Points.Size(); ++i)
    {
        const Point& point = m_Data.m_Points[i];
        g_Prim3D.RenderAxes(point.m_Position, point.m_Orientation, axisLength, Color(NAMED_COLOR_RED),
                            Color(NAMED_COLOR_LIME), Color(NAMED_COLOR_BLUE));
    }
    g_Prim3D.Stop();
}

void Mesh::RenderTriangle(int triangleIndex, const Color& color, const Matrix44& worldViewProjection) const
{
    // An index out of range, such as -1 for no triangle, draws nothing.
    if (triangleIndex < 0 || triangleIndex >= m_Data.m_Triangles.Size())
    {
        return;
    }
    const Triangle& triangle = m_Data.m_Triangles[triangleIndex];
    g_Prim3D.Start(Primative::TRIANGLE, worldViewProjection, PipelineEffectID::PRIM_3D_PRIMATIVE, nullptr);
    g_Prim3D.RenderTriangle(m_Data.m_Vertices[triangle.iVertex0].position,
                            m_Data.m_Vertices[triangle.iVertex1].position,
                            m_Data.m_Vertices[triangle.iVertex2].position, color);
    g_Prim3D.Stop();
}

} // namespace Yarv

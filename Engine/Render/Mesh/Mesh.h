#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/Math/Direction.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Primatives/OrientedBox.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Render/Color.h"
#include "Engine/String/FixedString.h"

#include <vector>

namespace Yarv
{

class Archive;
class FileTexture;
class Matrix44;
class PipelineEffect;
class Ray;

namespace Platform
{
class GfxBuffer;
} // namespace Platform

// One model of the game: a ship, a body, a module, a rock, an effect shape. Its data (materials,
// named points, vertices, triangles, bounds and the vertex lists by facing) is read from a ".mesh"
// archive on the processor, with or without a graphics device: the simulation takes sizes and
// named points (weapons, hangars, bombs, exhausts, effect attach points) from it, the same on
// every machine. Meshes are owned, shared and counted by the mesh system.
//
// A mesh file is outside input. Every count is checked against what can still follow and against
// the limits below before anything is allocated, every index against what it indexes, every bound
// and point for finite values and every point orientation for a left-handed orthonormal basis; a
// file that fails any check is refused whole, with a report naming the file and the fault.
class Mesh
{
public:
    // Meshes draw with 16-bit indices, so no mesh may hold more vertices.
    static constexpr int MAX_VERTICES = 65536;
    static constexpr int MAX_TRIANGLES = 1 << 18;
    static constexpr int MAX_MATERIALS = 256;
    static constexpr int MAX_POINTS = 1024;
    static constexpr int TEXT_LENGTH = 256;

    // Also the layout of a vertex on the graphics device: 13 floats.
    struct Vertex
    {
        Vector3 position;
        Vector3 normal;
        Vector3 tangent;
        float u0 = 0.0f;
        float v0 = 0.0f;
        float u1 = 0.0f;
        float v1 = 0.0f;
    };

    // The archive form of a vertex: one "Vertex" block. Its "Color" is read and dropped, and
    // written as zero.
    class ArchivableVertex final : public Vertex, public Archivable
    {
    public:
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;
    };

    struct Triangle
    {
        int iVertex0 = -1;
        int iVertex1 = -1;
        int iVertex2 = -1;
        int iMaterial = -1;
    };

    class Material final : public Archivable
    {
    public:
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;

        FixedString<TEXT_LENGTH> diffuseTextureFileName;
        FixedString<TEXT_LENGTH> selfIlluminationTextureFileName;
        FixedString<TEXT_LENGTH> normalTextureFileName;
        FixedString<TEXT_LENGTH> displacementTextureFileName;
        FixedString<TEXT_LENGTH> teamColorTextureFileName;
        Color Ambient = Color(0.0f, 0.0f, 0.0f, 0.0f);
        Color Diffuse = Color(0.0f, 0.0f, 0.0f, 0.0f);
        Color Specular = Color(0.0f, 0.0f, 0.0f, 0.0f);
        Color Emissive = Color(0.0f, 0.0f, 0.0f, 0.0f);
        float Glossiness = 0.0f;
        // Set on load when the team colour texture's file title is "TeamLogo": the caller then
        // supplies the player's logo in its place.
        bool usesTeamLogo = false;
    };

    // A named place on the mesh, in mesh space: the name says what it is for ("Weapon-0",
    // "Hangar", "Bomb", "Exhaust", "Above", ...), the orientation's forward row where it faces.
    class Point
    {
    public:
        FixedString<TEXT_LENGTH> m_DataString;
        Vector3 m_Position;
        Matrix33 m_Orientation;
    };

    class Data final : public Archivable
    {
    public:
        using VertexIndexVector = DynamicVector<int, 1>;

        Data();

        // Reads the keys of the "MeshData" block. A damaged archive is marked failed; Validate
        // then finds what is wrong with values that did read.
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;

        // Null when the data is sound, else what is wrong with it.
        const wchar_t* Validate() const;
        // Back to the state before loading.
        void Clear();

        // The extents and radius (about the origin) of the vertices; with no vertex, all zero.
        void ComputeBounds();
        // Size and bounding box from the extents.
        void ComputeDerivedBounds();
        // The six lists of vertices by facing, from the vertices and the radius.
        void ComputeCachedVertexIndices();

        bool isLoaded = false;
        FixedString<260> fileName;
        bool hasValidTangents = false;
        DynamicVector<Vertex, 1> m_Vertices;
        DynamicVector<Material, 1> m_Materials;
        DynamicVector<Triangle, 1> m_Triangles;
        DynamicVector<Point, 1> m_Points;
        float BoundingRadius;
        Vector3 MaxBoundingExtents;
        Vector3 MinBoundingExtents;
        Vector3 size;
        OrientedBox boundingBox;
        VertexIndexVector m_CachedVertexIndices[Direction::Count];
    };

    // What the renderer needs to load the textures of the mesh: mip maps, and the settings that
    // give the quality of the diffuse, self-illumination and normal textures (-1 for none).
    struct TextureLoadInfo
    {
        bool hasMipMaps = true;
        int diffuseQualitySettingIndex = -1;
        int selfIlluminationQualitySettingIndex = -1;
        int normalQualitySettingIndex = -1;
    };

    explicit Mesh(const TextureLoadInfo& textureLoadInfo);
    ~Mesh();

    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // Reads the file named by the data's file name. False, with a report and empty data (loaded,
    // no vertices, no points, zero bounds), when the file is missing or refused.
    bool LoadData();
    // Reads the "MeshData" block from an open archive; false when it was refused (not reported).
    bool LoadData(Archive& archive, const wchar_t** pReason);
    // Writes the "MeshData" block, the vertex lists by facing computed afresh.
    void SaveData(Archive& archive);
    // Moves whenever any mesh's data is read afresh: a reader that copies the sizes of meshes knows
    // its copy holds while the count stands.
    static uint32_t GetDataLoadCount() { return s_DataLoadCount; }

    const Data& GetData() const { return m_Data; }
    Data& GetData() { return m_Data; }
    const TextureLoadInfo& GetTextureLoadInfo() const { return m_TextureLoadInfo; }
    bool HasLoadFailed() const { return m_HasLoadFailed; }

    // The point at the index; an index past the last point gives the default point (no name, at
    // the origin, identity orientation).
    const Point& GetMeshPoint(int meshPointIndex) const;
    int GetNumMeshPoints() const { return m_Data.m_Points.Size(); }

    bool HasAnyTextureFileName() const;

    // Tests the ray against every triangle. With pNearestDistance, the nearest hit's ray parameter
    // and, with pTriangleIndex, its triangle; true when any triangle was hit.
    bool Intersect(const Ray& ray, float* pNearestDistance, int* pTriangleIndex) const;

    // The triangles of one material on the device: a run of the index buffer and the vertices it
    // reaches.
    struct Subset
    {
        int attributeId = -1;
        int faceStart = 0;
        int faceCount = 0;
        int vertexStart = 0;
        int vertexCount = 0;
    };

    // The vertex layout of a mesh on the device.
    static const uint32_t DEVICE_VERTEX_FORMAT;

    // Render info: the mesh on the device, its triangles sorted by material (one subset each), and
    // the textures of every material from the texture system. Tangents are computed from the
    // texture coordinates when the file's are not valid. A mesh without vertices gets none (logged).
    bool HasInfoForRendering() const { return m_pVertexBuffer != nullptr; }
    void CreateRenderInfo();
    void ReleaseRenderInfo();
    // Draws every subset, making the render info first when there is none. With an effect, each
    // subset's material (textures and colours) is set on it and committed before the subset is
    // drawn; the effect's pass must be begun. The first draw of a render info loads its textures
    // still waiting on the background loader.
    void Render(PipelineEffect* pEffect);
    // Loads at once every texture of the render info still on its way from the background loader.
    void EnsureTexturesLoaded();
    const std::vector<Subset>& GetSubsets() const { return m_Subsets; }
    const Platform::GfxBuffer* GetVertexBuffer() const { return m_pVertexBuffer; }
    // The material's textures in the render info (null for none).
    FileTexture* GetDiffuseTexture(int material) const;
    FileTexture* GetSelfIlluminationTexture(int material) const;
    FileTexture* GetNormalTexture(int material) const;
    FileTexture* GetTeamColorTexture(int material) const;

    // Developer drawing: the axes of every point, and one triangle highlighted.
    void RenderMeshPoints(const Matrix44& worldViewProjection, float axisLength) const;
    void RenderTriangle(int triangleIndex, const Color& color, const Matrix44& worldViewProjection) const;

    void AddRef() { ++m_RefCount; }
    void DropRef();
    int GetRefCount() const { return m_RefCount; }

    // Made by the mock mode: freed on release instead of being kept.
    bool IsStandalone() const { return m_IsStandalone; }
    void SetStandalone() { m_IsStandalone = true; }

private:
    static inline uint32_t s_DataLoadCount = 0;
    TextureLoadInfo m_TextureLoadInfo;
    Data m_Data;
    int m_RefCount = 0;
    std::vector<FileTexture*> m_DiffuseTexturePtrs;
    std::vector<FileTexture*> m_SelfIlluminationTexturePtrs;
    std::vector<FileTexture*> m_NormalTexturePtrs;
    std::vector<FileTexture*> m_DisplacementTexturePtrs;
    std::vector<FileTexture*> m_TeamColorTexturePtrs;
    Platform::GfxBuffer* m_pVertexBuffer = nullptr;
    Platform::GfxBuffer* m_pIndexBuffer = nullptr;
    std::vector<Subset> m_Subsets;
    // The render info's textures were made final before its first draw.
    bool m_AreTexturesEnsured = false;
    bool m_IsStandalone = false;
    bool m_HasLoadFailed = false;
};

} // namespace Yarv

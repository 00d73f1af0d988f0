/*
 * Reads, checks, derives and writes the data of a mesh, and answers ray and point queries on it.
 * Loading runs through one path: the data is cleared, filled from an archive block, refused if the
 * archive failed or Validate finds a fault, and then given its derived box. A file that cannot be
 * used leaves an empty mesh that counts as loaded. Saving first rebuilds the vertex lists by
 * facing, which depend on the bounding radius. The queries index the arrays directly and so rely
 * on the checks made while loading.
 */
#include "Engine/Render/Mesh/Mesh.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveArray.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/Primatives/PrimitiveIntersector.h"
#include "Engine/Math/Primatives/Ray.h"
#include "Engine/String/String.h"

#include <algorithm>
#include <limits>

namespace Yarv
{

namespace
{

const wchar_t* const MESH_DATA_KEY = L"MeshData";

// Infinity minus infinity and NaN minus NaN are both NaN, which compares unequal to zero; a finite
// value such as 3.5 gives exactly 0. This needs IEEE arithmetic, so it would break under compiler
// options that assume there are no NaNs.
bool IsFinite(float value)
{
    return (value - value) == 0.0f;
}

// The count under the key, or -1 (the archive marked failed) when it is impossible or above the
// limit. ReadCount already refuses a count larger than what can follow.
int ReadLimitedCount(Archive& archive, const wchar_t* countKey, int maxCount)
{
    const int count = ArchiveArray::ReadCount(archive, countKey);
    if (archive.HasFailed())
    {
        return -1;
    }
    // Checked before the caller sizes an array by the count, so a damaged file cannot ask for more
    // than the mesh's own limit. Marking the archive failed also stops the caller's later loops.
    if (count > maxCount)
    {
        LOG(L"%s holds the count %d, above the limit of %d for a mesh.\n", countKey, count, maxCount);
        archive.SetFailed();
        return -1;
    }
    return count;
}

// One shared object that outlives its callers, so that GetMeshPoint can return a reference even
// when there is no such point.
const Mesh::Point& GetDefaultPoint()
{
    static const Mesh::Point defaultPoint;
    return defaultPoint;
}

} // namespace

void Mesh::ArchivableVertex::Load(Archive& archive)
{
    archive.ReadVector3(L"Position", position);
    archive.ReadVector3(L"Normal", normal);
    archive.ReadVector3(L"Tangent", tangent);
    // The file holds a colour for each vertex that the mesh does not keep. It is read into a
    // throwaway, and Save writes zeros under the same key, so the layout of the block stays the
    // same.
    Color unusedColor(0.0f, 0.0f, 0.0f, 0.0f);
    archive.ReadColor(L"Color", unusedColor);
    archive.ReadFloat(L"U0", u0);
    archive.ReadFloat(L"V0", v0);
    archive.ReadFloat(L"U1", u1);
    archive.ReadFloat(L"V1", v1);
}

void Mesh::ArchivableVertex::Save(Archive& archive) const
{
    archive.WriteVector3(L"Position", position);
    archive.WriteVector3(L"Normal", normal);
    archive.WriteVector3(L"Tangent", tangent);
    archive.WriteColor(L"Color", Color(0.0f, 0.0f, 0.0f, 0.0f));
    archive.WriteFloat(L"U0", u0);
    archive.WriteFloat(L"V0", v0);
    archive.WriteFloat(L"U1", u1);
    archive.WriteFloat(L"V1", v1);
}

void Mesh::Material::Load(Archive& archive)
{
    archive.ReadString(L"DiffuseTextureFileName", diffuseTextureFileName.GetText(), TEXT_LENGTH);
    archive.ReadString(L"SelfIlluminationTextureFileName", selfIlluminationTextureFileName.GetText(), TEXT_LENGTH);
    archive.ReadString(L"NormalTextureFileName", normalTextureFileName.GetText(), TEXT_LENGTH);
    archive.ReadString(L"DisplacementTextureFileName", displacementTextureFileName.GetText(), TEXT_LENGTH);
    archive.ReadString(L"TeamColorTextureFileName", teamColorTextureFileName.GetText(), TEXT_LENGTH);
    archive.ReadColor(L"Diffuse", Diffuse);
    archive.ReadColor(L"Ambient", Ambient);
    archive.ReadColor(L"Specular", Specular);
    archive.ReadColor(L"Emissive", Emissive);
    archive.ReadFloat(L"Glossiness", Glossiness);

    // usesTeamLogo is not stored in the file. It follows from the title of the team colour
    // texture, so it can only be set after that name has been read.
    FixedString<260> title;
    FileSystem::GetFileTitle(title.GetStringBuffer(), teamColorTextureFileName);
    usesTeamLogo = String::Compare(title, L"TeamLogo") == 0;
}

void Mesh::Material::Save(Archive& archive) const
{
    archive.WriteString(L"DiffuseTextureFileName", diffuseTextureFileName, TEXT_LENGTH);
    archive.WriteString(L"SelfIlluminationTextureFileName", selfIlluminationTextureFileName, TEXT_LENGTH);
    archive.WriteString(L"NormalTextureFileName", normalTextureFileName, TEXT_LENGTH);
    archive.WriteString(L"DisplacementTextureFileName", displacementTextureFileName, TEXT_LENGTH);
    archive.WriteString(L"TeamColorTextureFileName", teamColorTextureFileName, TEXT_LENGTH);
    archive.WriteColor(L"Diffuse", Diffuse);
    archive.WriteColor(L"Ambient", Ambient);
    archive.WriteColor(L"Specular", Specular);
    archive.WriteColor(L"Emissive", Emissive);
    archive.WriteFloat(L"Glossiness", Glossiness);
}

Mesh::Data::Data()
{
    Clear();
}

// Puts the data in the state before loading. The extents are inside out, the maximum at the lowest
// float and the minimum at the highest, and the radius is -1, which Validate refuses. Code that
// wants a usable empty mesh must therefore set the bounds itself, as LoadData does after a
// failure.
void Mesh::Data::Clear()
{
    isLoaded = false;
    hasValidTangents = false;
    m_Vertices.Clear();
    m_Materials.Clear();
    m_Triangles.Clear();
    m_Points.Clear();
    BoundingRadius = -1.0f;
    MaxBoundingExtents = Vector3(std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest(),
                                 std::numeric_limits<float>::lowest());
    MinBoundingExtents = Vector3(std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                                 std::numeric_limits<float>::max());
    size = Vector3();
    boundingBox = OrientedBox(Vector3(), Vector3(), Matrix33::GetIdentity());
    for (VertexIndexVector& indices : m_CachedVertexIndices)
    {
        indices.Clear();
    }
}

// Reads the parts in the order in which Save writes them. Each loop ends as soon as the archive
// fails, so the arrays may be left partly filled; LoadData checks for that afterwards. Indices are
// stored here as they come and are checked by Validate, once all arrays are known.
void Mesh::Data::Load(Archive& archive)
{
    archive.ReadBool(L"hasValidTangents", hasValidTangents);
    archive.ReadFloat(L"BoundingRadius", BoundingRadius);
    archive.ReadVector3(L"MaxBoundingExtents", MaxBoundingExtents);
    archive.ReadVector3(L"MinBoundingExtents", MinBoundingExtents);

    const int materialCount = ReadLimitedCount(archive, L"NumMaterials", MAX_MATERIALS);
    // A refused count of -1 becomes size 0 here, and the loop after it does not run. The other
    // arrays follow the same pattern.
    m_Materials.Resize(materialCount > 0 ? materialCount : 0, false);
    for (int i = 0; i < materialCount && !archive.HasFailed(); ++i)
    {
        archive.ReadBlock(L"Material", *m_Materials.PushBackDefault());
    }

    const int pointCount = ReadLimitedCount(archive, L"NumPoints", MAX_POINTS);
    m_Points.Resize(pointCount > 0 ? pointCount : 0, false);
    for (int i = 0; i < pointCount && !archive.HasFailed(); ++i)
    {
        // A point is a block of its own in the file, without an object of its own to read it.
        struct PointReader final : public Archivable
        {
            explicit PointReader(Point& point) : m_Point(point) {}
            void Load(Archive& pointArchive) override
            {
                pointArchive.ReadString(L"DataString", m_Point.m_DataString.GetText(), TEXT_LENGTH);
                pointArchive.ReadVector3(L"Position", m_Point.m_Position);
                pointArchive.ReadMatrix33(L"Orientation", m_Point.m_Orientation);
            }
            void Save(Archive&) const override {}
            Point& m_Point;
        };
        // The reader holds a reference to the new element and fills it in place. The reference is
        // used only until the next element is added, since growth may move the array.
        PointReader reader(*m_Points.PushBackDefault());
        archive.ReadBlock(L"Point", reader);
    }

    const int vertexCount = ReadLimitedCount(archive, L"NumVertices", MAX_VERTICES);
    m_Vertices.Resize(vertexCount > 0 ? vertexCount : 0, false);
    for (int i = 0; i < vertexCount && !archive.HasFailed(); ++i)
    {
        ArchivableVertex vertex;
        archive.ReadBlock(L"Vertex", vertex);
        // Only the plain Vertex part is stored; ArchivableVertex adds what is needed to read a
        // block and is dropped after each turn.
        m_Vertices.PushBack(static_cast<const Vertex&>(vertex));
    }

    const int triangleCount = ReadLimitedCount(archive, L"NumTriangles", MAX_TRIANGLES);
    m_Triangles.Resize(triangleCount > 0 ? triangleCount : 0, false);
    for (int i = 0; i < triangleCount && !archive.HasFailed(); ++i)
    {
        struct TriangleReader final : public Archivable
        {
            explicit TriangleReader(Triangle& triangle) : m_Triangle(triangle) {}
            void Load(Archive& triangleArchive) override
            {
                triangleArchive.ReadInt(L"iVertex0", m_Triangle.iVertex0);
                triangleArchive.ReadInt(L"iVertex1", m_Triangle.iVertex1);
                triangleArchive.ReadInt(L"iVertex2", m_Triangle.iVertex2);
                triangleArchive.ReadInt(L"iMaterial", m_Triangle.iMaterial);
            }
            void Save(Archive&) const override {}
            Triangle& m_Triangle;
        };
        TriangleReader reader(*m_Triangles.PushBackDefault());
        archive.ReadBlock(L"Triangle", reader);
    }

    // The vertices must be read before these lists, because their number is the limit for the
    // length of each list.
    for (int direction = 0; direction < Direction::Count && !archive.HasFailed(); ++direction)
    {
        FixedString<64> countKey;
        String::Format(countKey.GetStringBuffer(), L"NumCachedVertexIndicesInDirection:%s",
                       Direction::GetName(static_cast<Direction::Type>(direction)));
        // A list names each vertex at most once.
        const int count = ReadLimitedCount(archive, countKey, m_Vertices.Size());
        VertexIndexVector& indices = m_CachedVertexIndices[direction];
        indices.Resize(count > 0 ? count : 0, false);
        for (int i = 0; i < count && !archive.HasFailed(); ++i)
        {
            // Starts at -1, a value Validate refuses, so an index that was never filled in cannot
            // pass for vertex 0.
            int index = -1;
            archive.ReadInt(L"Index", index);
            indices.PushBack(index);
        }
    }
}

// Must write the same keys in the same order as Load reads them; a change to one needs the same
// change in the other. The size and the bounding box are left out, since ComputeDerivedBounds
// rebuilds them from the extents after loading.
void Mesh::Data::Save(Archive& archive) const
{
    archive.WriteBool(L"hasValidTangents", hasValidTangents);
    archive.WriteFloat(L"BoundingRadius", BoundingRadius);
    archive.WriteVector3(L"MaxBoundingExtents", MaxBoundingExtents);
    archive.WriteVector3(L"MinBoundingExtents", MinBoundingExtents);

    archive.WriteInt(L"NumMaterials", m_Materials.Size());
    for (int materialIndex = 0; materialIndex < m_Materials.Size(); ++materialIndex)
    {
        const Material& material = m_Materials[materialIndex];
        archive.WriteBlock(L"Material", material);
    }

    archive.WriteInt(L"NumPoints", m_Points.Size());
    for (int pointIndex = 0; pointIndex < m_Points.Size(); ++pointIndex)
    {
        const Point& point = m_Points[pointIndex];
        struct PointWriter final : public Archivable
        {
            explicit PointWriter(const Point& point) : m_Point(point) {}
            void Load(Archive&) override {}
            void Save(Archive& pointArchive) const override
            {
                pointArchive.WriteString(L"DataString", m_Point.m_DataString, TEXT_LENGTH);
                pointArchive.WriteVector3(L"Position", m_Point.m_Position);
                pointArchive.WriteMatrix33(L"Orientation", m_Point.m_Orientation);
            }
            const Point& m_Point;
        };
        archive.WriteBlock(L"Point", PointWriter(point));
    }

    archive.WriteInt(L"NumVertices", m_Vertices.Size());
    for (int vertexIndex = 0; vertexIndex < m_Vertices.Size(); ++vertexIndex)
    {
        const Vertex& vertex = m_Vertices[vertexIndex];
        ArchivableVertex archivable;
        // Copies the vertex into an object that can write itself as a block, the reverse of the
        // slicing done in Load.
        static_cast<Vertex&>(archivable) = vertex;
        archive.WriteBlock(L"Vertex", archivable);
    }

    archive.WriteInt(L"NumTriangles", m_Triangles.Size());
    for (int triangleIndex = 0; triangleIndex < m_Triangles.Size(); ++triangleIndex)
    {
        const Triangle& triangle = m_Triangles[triangleIndex];
        struct TriangleWriter final : public Archivable
        {
            explicit TriangleWriter(const Triangle& triangle) : m_Triangle(triangle) {}
            void Load(Archive&) override {}
            void Save(Archive& triangleArchive) const override
            {
                triangleArchive.WriteInt(L"iVertex0", m_Triangle.iVertex0);
                triangleArchive.WriteInt(L"iVertex1", m_Triangle.iVertex1);
                triangleArchive.WriteInt(L"iVertex2", m_Triangle.iVertex2);
                triangleArchive.WriteInt(L"iMaterial", m_Triangle.iMaterial);
            }
            const Triangle& m_Triangle;
        };
        archive.WriteBlock(L"Triangle", TriangleWriter(triangle));
    }

    for (int direction = 0; direction < Direction::Count; ++direction)
    {
        FixedString<64> countKey;
        String::Format(countKey.GetStringBuffer(), L"NumCachedVertexIndicesInDirection:%s",
                       Direction::GetName(static_cast<Direction::Type>(direction)));
        const VertexIndexVector& indices = m_CachedVertexIndices[direction];
        archive.WriteInt(countKey, indices.Size());
        for (int i = 0; i < indices.Size(); ++i)
        {
            archive.WriteInt(L"Index", indices[i]);
        }
    }
}

// Returns null for usable data, otherwise the reason for the first fault found. The reasons are
// string literals, so the pointer stays valid after the data and the archive are gone. Nothing is
// changed or repaired.
const wchar_t* Mesh::Data::Validate() const
{
    if (!IsFinite(BoundingRadius) || BoundingRadius < 0.0f)
    {
        return L"the bounding radius is negative or not a number";
    }
    if (!MaxBoundingExtents.IsFinite() || !MinBoundingExtents.IsFinite())
    {
        return L"a bounding extent is not a number";
    }
    const int vertexCount = m_Vertices.Size();
    const int materialCount = m_Materials.Size();
    for (int pointIndex = 0; pointIndex < m_Points.Size(); ++pointIndex)
    {
        const Point& point = m_Points[pointIndex];
        if (!point.m_Position.IsFinite())
        {
            return L"a point's position is not a number";
        }
        // Weapon banks and effects read the rows as the point's axes.
        if (!point.m_Orientation.IsOrthonormal())
        {
            return L"a point's orientation is not left-handed and normalised";
        }
    }
    for (int triangleIndex = 0; triangleIndex < m_Triangles.Size(); ++triangleIndex)
    {
        const Triangle& triangle = m_Triangles[triangleIndex];
        // Intersect uses these indices without a check of its own, so this test is what keeps its
        // reads inside the vertex array. With 3 vertices the valid indices are 0 to 2.
        if (triangle.iVertex0 < 0 || triangle.iVertex0 >= vertexCount || triangle.iVertex1 < 0 ||
            triangle.iVertex1 >= vertexCount || triangle.iVertex2 < 0 || triangle.iVertex2 >= vertexCount)
        {
            return L"a triangle names a vertex that does not exist";
        }
        // Without a material a triangle draws without its own textures and colours.
        if (triangle.iMaterial < -1 || triangle.iMaterial >= materialCount)
        {
            return L"a triangle names a material that does not exist";
        }
    }
    for (const VertexIndexVector& indices : m_CachedVertexIndices)
    {
        for (int i = 0; i < indices.Size(); ++i)
        {
            if (indices[i] < 0 || indices[i] >= vertexCount)
            {
                return L"a vertex list by facing names a vertex that does not exist";
            }
        }
    }
    return nullptr;
}

// Measures the box and the radius from the vertices. The radius is taken from the mesh's origin
// and not from the centre of the box: vertices at (3, 0, 4) and (1, 0, 0) give a radius of 5, with
// extents from (1, 0, 0) to (3, 0, 4). The size and the oriented box are not updated here;
// ComputeDerivedBounds must follow.
void Mesh::Data::ComputeBounds()
{
    // Without vertices there is no first position to start from, so the bounds become a point at
    // the origin.
    if (m_Vertices.Size() == 0)
    {
        BoundingRadius = 0.0f;
        MaxBoundingExtents = Vector3();
        MinBoundingExtents = Vector3();
        return;
    }
    float radiusSquared = 0.0f;
    MaxBoundingExtents = m_Vertices[0].position;
    MinBoundingExtents = m_Vertices[0].position;
    for (int vertexIndex = 0; vertexIndex < m_Vertices.Size(); ++vertexIndex)
    {
        const Vertex& vertex = m_Vertices[vertexIndex];
        for (int axis = 0; axis < 3; ++axis)
        {
            MaxBoundingExtents[axis] = std::max(MaxBoundingExtents[axis], vertex.position[axis]);
            MinBoundingExtents[axis] = std::min(MinBoundingExtents[axis], vertex.position[axis]);
        }
        // Squared lengths are compared, so a single square root at the end is enough.
        radiusSquared = std::max(radiusSquared, vertex.position.GetLengthSquared());
    }
    // The square root is exact in IEEE arithmetic, so the radius is the same on every machine.
    BoundingRadius = Math::Sqrt(radiusSquared);
}

// Needs the extents to be set, by Load or by ComputeBounds. Extents from (1, 0, 0) to (3, 2, 4)
// give the size (2, 2, 4) and a box with its centre at (2, 1, 2) and half sizes (1, 1, 2).
void Mesh::Data::ComputeDerivedBounds()
{
    size = MaxBoundingExtents - MinBoundingExtents;
    boundingBox = OrientedBox((MaxBoundingExtents + MinBoundingExtents) * 0.5f, size * 0.5f, Matrix33::GetIdentity());
}

// Builds one list of vertices for each direction: those whose normal lies in the direction's cone,
// ordered by their distance along its axis and thinned so that close neighbours are dropped.
// BoundingRadius must be up to date, since both the distances and the spacing use it. The previous
// lists are replaced.
void Mesh::Data::ComputeCachedVertexIndices()
{
    const Matrix33 worldAxes = Matrix33::GetIdentity();
    // One hundredth of the radius: a mesh of radius 50 drops a vertex nearer than 0.5 to the one
    // kept before it.
    const float minimumSpacing = 0.01f * BoundingRadius;
    for (int d = 0; d < Direction::Count; ++d)
    {
        const Direction::Type direction = static_cast<Direction::Type>(d);
        DynamicVector<int, 1> facing;
        for (int i = 0; i < m_Vertices.Size(); ++i)
        {
            if (Direction::IsInCone(worldAxes, m_Vertices[i].normal, direction))
            {
                facing.PushBack(i);
            }
        }
        // The sort is stable, so vertices at equal distance stay in index order and the same mesh
        // gives the same list each time.
        std::stable_sort(facing.Begin(), facing.End(),
                         [&](int a, int b)
                         {
                             return Direction::GetAxisDistance(direction, m_Vertices[a].position, BoundingRadius) <
                                    Direction::GetAxisDistance(direction, m_Vertices[b].position, BoundingRadius);
                         });

        VertexIndexVector& kept = m_CachedVertexIndices[d];
        kept.Clear();
        for (int i = 0; i < facing.Size(); ++i)
        {
            const int index = facing[i];
            // Compared only with the vertex kept last, not with all kept ones. With a spacing of 1
            // and vertices at 0, 0.6 and 1.2 on a line, the second is dropped and the third is
            // kept, because it is 1.2 away from the first. With a radius of 0 nothing is dropped.
            if (kept.Size() > 0 &&
                (m_Vertices[index].position - m_Vertices[kept[kept.Size() - 1]].position).GetLength() < minimumSpacing)
            {
                continue;
            }
            kept.PushBack(index);
        }
    }
}

Mesh::Mesh(const TextureLoadInfo& textureLoadInfo) : m_TextureLoadInfo(textureLoadInfo) {}

Mesh::~Mesh()
{
    ASSERT(m_RefCount == 0);
    ASSERT_TEXT(m_pVertexBuffer == NULL, L"m_pD3DXMesh == NULL");
    // A mesh never drawn through its system's release still gives its device objects back.
    ReleaseRenderInfo();
}

// Loads the mesh from the file named in its data, which must not be loaded yet. On failure it
// reports the reason and returns false, but still leaves a mesh that can be used: no vertices, no
// triangles and bounds of zero.
bool Mesh::LoadData()
{
    ASSERT(!m_Data.isLoaded);
    const FixedString<260> path = m_Data.fileName;
    FileArchiveSystem& fileArchiveSystem = g_Core.GetFileArchiveSystem();
    // An unreadable file is reported by the archive system itself.
    FileArchive* pArchive = fileArchiveSystem.OpenForRead(path, false);
    // Stands unless the archive opens; after that, a failing LoadData overwrites it with its own
    // reason.
    const wchar_t* reason = L"the file could not be opened as an archive";
    bool isLoaded = false;
    if (pArchive != nullptr)
    {
        isLoaded = LoadData(*pArchive, &reason);
        fileArchiveSystem.CloseArchive(pArchive);
    }
    if (!isLoaded)
    {
        Report::ErrorBox(L"Mesh file refused: %s\n%s\n", path.GetText(), reason);
        m_Data.Clear();
        m_Data.fileName = path;
        // Clear leaves the extents inside out, and subtracting them would overflow to minus
        // infinity, so they are zeroed before the box is derived.
        m_Data.BoundingRadius = 0.0f;
        m_Data.MaxBoundingExtents = Vector3();
        m_Data.MinBoundingExtents = Vector3();
        m_Data.ComputeDerivedBounds();
        // Marked as loaded although it is empty; m_HasLoadFailed is what tells it from a mesh that
        // really loaded.
        m_Data.isLoaded = true;
        m_HasLoadFailed = true;
        ++s_DataLoadCount;
    }
    return isLoaded;
}

// Fills the data from an open archive, which the caller keeps and closes. On failure the data
// stays as far as it was read, and the reason is stored if the caller passed a place for it; on
// success that place is not touched. Only data that passes gets its derived bounds.
bool Mesh::LoadData(Archive& archive, const wchar_t** pReason)
{
    ++s_DataLoadCount;
    const FixedString<260> fileName = m_Data.fileName;
    m_Data.Clear();
    m_Data.fileName = fileName;
    // Set after Clear, which resets the flag; the block itself does not carry it.
    m_Data.isLoaded = true;
    archive.ReadBlock(MESH_DATA_KEY, m_Data);
    // The archive's own failure is tested first, since checking half-read data would name a
    // misleading reason.
    const wchar_t* reason = archive.HasFailed() ? L"the file is damaged or cut short" : m_Data.Validate();
    if (reason != nullptr)
    {
        if (pReason != nullptr)
        {
            *pReason = reason;
        }
        return false;
    }
    m_Data.ComputeDerivedBounds();
    m_HasLoadFailed = false;
    return true;
}

void Mesh::SaveData(Archive& archive)
{
    // Rebuilt just before writing, so that the lists in the file match the current vertices. The
    // bounds are written as they stand, so after a change to the vertices ComputeBounds has to run
    // before this.
    m_Data.ComputeCachedVertexIndices();
    archive.WriteBlock(MESH_DATA_KEY, m_Data);
}

const Mesh::Point& Mesh::GetMeshPoint(int meshPointIndex) const
{
    ASSERT(meshPointIndex >= 0);
    // A negative index is a caller's mistake and asserts; one past the end quietly gives the
    // default point, as an index into a mesh with fewer points would.
    if (meshPointIndex < 0 || meshPointIndex >= m_Data.m_Points.Size())
    {
        return GetDefaultPoint();
    }
    return m_Data.m_Points[meshPointIndex];
}

bool Mesh::HasAnyTextureFileName() const
{
    for (int i = 0; i < m_Data.m_Materials.Size(); ++i)
    {
        const Material& material = m_Data.m_Materials[i];
        if (material.diffuseTextureFileName.GetLength() > 0 ||
            material.selfIlluminationTextureFileName.GetLength() > 0 ||
            material.normalTextureFileName.GetLength() > 0 || material.displacementTextureFileName.GetLength() > 0 ||
            material.teamColorTextureFileName.GetLength() > 0)
        {
            return true;
        }
    }
    return false;
}

// Tests the triangles one by one against the stored positions, so the ray must be in the mesh's
// own space. The outputs are written only on a hit.
bool Mesh::Intersect(const Ray& ray, float* pNearestDistance, int* pTriangleIndex) const
{
    bool isHit = false;
    float nearest = 0.0f;
    int nearestTriangle = -1;
    for (int i = 0; i < m_Data.m_Triangles.Size(); ++i)
    {
        const Triangle& triangle = m_Data.m_Triangles[i];
        IntersectionResult<1> result;
        if (!PrimitiveIntersector::IntersectRayTriangle(&result, ray, m_Data.m_Vertices[triangle.iVertex0].position,
                                                        m_Data.m_Vertices[triangle.iVertex1].position,
                                                        m_Data.m_Vertices[triangle.iVertex2].position))
        {
            continue;
        }
        // A caller that wants no distance only asks whether anything is hit, so the first hit ends
        // the search; pTriangleIndex is not written in that case.
        if (pNearestDistance == nullptr)
        {
            return true;
        }
        const float distance = result.m_IntersectionPoints[0];
        // The first hit must be taken whatever its distance, because nearest starts at 0. After
        // that only a strictly nearer one replaces it: hits at 7, 4 and 4 on triangles 2, 5 and 9
        // give distance 4 and triangle 5.
        if (!isHit || distance < nearest)
        {
            nearest = distance;
            nearestTriangle = i;
        }
        isHit = true;
    }
    if (isHit)
    {
        *pNearestDistance = nearest;
        if (pTriangleIndex != nullptr)
        {
            *pTriangleIndex = nearestTriangle;
        }
    }
    return isHit;
}

// Only counts; the mesh is not freed here when the count reaches zero. A drop too many asserts and
// is then put back to 0, so that later references count from the right place.
void Mesh::DropRef()
{
    --m_RefCount;
    ASSERT(m_RefCount >= 0);
    if (m_RefCount < 0)
    {
        m_RefCount = 0;
    }
}

} // namespace Yarv

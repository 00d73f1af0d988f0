/*
 * Writes a box mesh to a file, loads it into another mesh and compares the two, and checks the
 * geometry queries on a box built in memory. Every test starts from BuildBoxMesh, so the vertex
 * and triangle numbers in the expectations hold only for the order in which it lays out the faces.
 * Loading goes through LoadMeshFile, which must put the path into the mesh's data first because
 * LoadData takes no argument. Where a fault is expected, an ExpectedReports object is set up
 * before the call and asked afterwards.
 */
#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/Math/Primatives/Ray.h"
#include "Tests/Engine/Archive/ArchiveTestSupport.h"
#include "Tests/Engine/File/DataTreeFixture.h"
#include "Tests/Engine/Render/Mesh/MeshTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace Yarv
{

namespace
{

// The three lengths differ, so swapped axes show up in a comparison. The full box is 4 by 2 by 8
// about the origin.
const Vector3 BOX_HALF_EXTENTS(2.0f, 1.0f, 4.0f);

// Reads the file into a fresh mesh as the mesh system does.
bool LoadMeshFile(Mesh& mesh, const std::wstring& path)
{
    mesh.GetData().fileName = path.c_str();
    return mesh.LoadData();
}

// Compares exactly, with no tolerance, so callers need values that come through storage and
// arithmetic unrounded. A failure is reported at a line in here; the SCOPED_TRACE of a caller's
// loop tells which round it came from.
void ExpectSameVector(const Vector3& actual, const Vector3& expected)
{
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.z, expected.z);
}

} // namespace

// Every value written comes back in each archive form. The values are exact in six decimals and
// the colours in eight bits a component, so the text forms keep them too.
TEST(MeshTest, FileRoundTripKeepsEveryValue)
{
    Mesh written(Mesh::TextureLoadInfo{});
    Mesh::Data& data = written.GetData();
    Testing::BuildBoxMesh(data, BOX_HALF_EXTENTS);
    data.hasValidTangents = true;
    // BuildBoxMesh left the square root of 21 here, which has no exact six-decimal form. 5 has
    // one, so the text form can be compared exactly too.
    data.BoundingRadius = 5.0f;
    data.m_Vertices[5].tangent = Vector3(0.0f, 0.0f, 1.0f);
    Mesh::Material& material = *data.m_Materials.PushBackDefault();
    material.diffuseTextureFileName = L"Hull_Diffuse.dds";
    material.selfIlluminationTextureFileName = L"Hull_Lights.dds";
    material.normalTextureFileName = L"Hull_Normal.dds";
    material.displacementTextureFileName = L"Hull_Height.dds";
    material.teamColorTextureFileName = L"Textures/Team/TeamLogo.tga";
    // Eight bits hold these components without loss: 0.2, 0.4, 0.6 and 0.8 are 51, 102, 153 and
    // 204 out of 255.
    material.Ambient = Color(0.2f, 0.4f, 0.6f, 1.0f);
    material.Specular = Color(1.0f, 1.0f, 1.0f, 0.8f);
    material.Emissive = Color(0.0f, 0.2f, 0.0f, 1.0f);
    material.Glossiness = 12.5f;
    data.m_Triangles[11].iMaterial = 1;
    Mesh::Point& weapon = *data.m_Points.PushBackDefault();
    weapon.m_DataString = L"Weapon-0";
    weapon.m_Position = Vector3(-1.5f, 0.25f, 4.0f);
    Mesh::Point& exhaust = *data.m_Points.PushBackDefault();
    exhaust.m_DataString = L"Exhaust";
    exhaust.m_Position = Vector3(0.0f, 0.0f, -4.0f);
    // A half turn about the y axis: two signs flip, so the determinant stays 1. Loading refuses a
    // stretched or mirrored orientation, so a point's matrix has to be a proper rotation.
    exhaust.m_Orientation = Matrix33(Vector3(-1.0f, 0.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f), Vector3(0.0f, 0.0f, -1.0f));

    const struct
    {
        const char* name;
        int kind;
        bool isBitExact;
    } FORMS[] = {
        {"binary", FileArchiveSystem::KIND_BINARY, false},
        {"text", FileArchiveSystem::KIND_TEXT, false},
        {"bit-exact text", FileArchiveSystem::KIND_TEXT, true},
    };
    for (const auto& form : FORMS)
    {
        SCOPED_TRACE(form.name);
        Testing::TemporaryFolder folder;
        const std::wstring path = Testing::ToWide(folder.GetPath() + "/Box.mesh");
        ASSERT_TRUE(Testing::WriteMeshFile(path.c_str(), written, form.kind, form.isBitExact));

        Mesh read(Mesh::TextureLoadInfo{});
        // The loader is handed only a path, and the file has the same name in each round, so the
        // form must be recognised from the contents.
        ASSERT_TRUE(LoadMeshFile(read, path));
        const Mesh::Data& loaded = read.GetData();
        EXPECT_TRUE(loaded.isLoaded);
        EXPECT_FALSE(read.HasLoadFailed());
        EXPECT_TRUE(loaded.hasValidTangents);
        EXPECT_EQ(loaded.BoundingRadius, data.BoundingRadius);
        ExpectSameVector(loaded.MaxBoundingExtents, data.MaxBoundingExtents);
        ExpectSameVector(loaded.MinBoundingExtents, data.MinBoundingExtents);

        ASSERT_EQ(loaded.m_Materials.Size(), 2);
        for (int i = 0; i < 2; ++i)
        {
            const Mesh::Material& a = loaded.m_Materials[i];
            const Mesh::Material& b = data.m_Materials[i];
            EXPECT_STREQ(a.diffuseTextureFileName, b.diffuseTextureFileName);
            EXPECT_STREQ(a.selfIlluminationTextureFileName, b.selfIlluminationTextureFileName);
            EXPECT_STREQ(a.normalTextureFileName, b.normalTextureFileName);
            EXPECT_STREQ(a.displacementTextureFileName, b.displacementTextureFileName);
            EXPECT_STREQ(a.teamColorTextureFileName, b.teamColorTextureFileName);
            EXPECT_EQ(a.Ambient, b.Ambient);
            EXPECT_EQ(a.Diffuse, b.Diffuse);
            EXPECT_EQ(a.Specular, b.Specular);
            EXPECT_EQ(a.Emissive, b.Emissive);
            EXPECT_EQ(a.Glossiness, b.Glossiness);
        }
        // The test sets no usesTeamLogo flag itself. Only material 1, which names TeamLogo.tga, is
        // expected to come back with it.
        EXPECT_FALSE(loaded.m_Materials[0].usesTeamLogo);
        EXPECT_TRUE(loaded.m_Materials[1].usesTeamLogo);
        EXPECT_TRUE(read.HasAnyTextureFileName());

        ASSERT_EQ(read.GetNumMeshPoints(), 2);
        for (int i = 0; i < 2; ++i)
        {
            EXPECT_STREQ(read.GetMeshPoint(i).m_DataString, data.m_Points[i].m_DataString);
            ExpectSameVector(read.GetMeshPoint(i).m_Position, data.m_Points[i].m_Position);
            EXPECT_EQ(read.GetMeshPoint(i).m_Orientation, data.m_Points[i].m_Orientation);
        }

        ASSERT_EQ(loaded.m_Vertices.Size(), data.m_Vertices.Size());
        for (int i = 0; i < data.m_Vertices.Size(); ++i)
        {
            const Mesh::Vertex& a = loaded.m_Vertices[i];
            const Mesh::Vertex& b = data.m_Vertices[i];
            ExpectSameVector(a.position, b.position);
            ExpectSameVector(a.normal, b.normal);
            ExpectSameVector(a.tangent, b.tangent);
            EXPECT_EQ(a.u0, b.u0);
            EXPECT_EQ(a.v0, b.v0);
            EXPECT_EQ(a.u1, b.u1);
            EXPECT_EQ(a.v1, b.v1);
        }
        ASSERT_EQ(loaded.m_Triangles.Size(), data.m_Triangles.Size());
        for (int i = 0; i < data.m_Triangles.Size(); ++i)
        {
            EXPECT_EQ(loaded.m_Triangles[i].iVertex0, data.m_Triangles[i].iVertex0);
            EXPECT_EQ(loaded.m_Triangles[i].iVertex1, data.m_Triangles[i].iVertex1);
            EXPECT_EQ(loaded.m_Triangles[i].iVertex2, data.m_Triangles[i].iVertex2);
            EXPECT_EQ(loaded.m_Triangles[i].iMaterial, data.m_Triangles[i].iMaterial);
        }
        // Writing computed the lists by facing; reading brings the same ones back.
        for (int d = 0; d < Direction::Count; ++d)
        {
            const Mesh::Data::VertexIndexVector& a = loaded.m_CachedVertexIndices[d];
            const Mesh::Data::VertexIndexVector& b = data.m_CachedVertexIndices[d];
            // Two empty lists would pass the comparison below without checking anything.
            EXPECT_GT(b.Size(), 0);
            ASSERT_EQ(a.Size(), b.Size());
            for (int i = 0; i < a.Size(); ++i)
            {
                EXPECT_EQ(a[i], b[i]);
            }
        }
        // Twice the half extents on each axis: 2, 1, 4 gives 4, 2, 8. The two extents differ only
        // in sign, so the centre is exactly zero.
        ExpectSameVector(loaded.size, Vector3(4.0f, 2.0f, 8.0f));
        ExpectSameVector(loaded.boundingBox.m_Center, Vector3());
        ExpectSameVector(loaded.boundingBox.m_HalfExtents, BOX_HALF_EXTENTS);
    }
}

// Covers the box straight from BuildBoxMesh, with no file involved, and the lookup of points
// inside, beyond and below the list.
TEST(MeshTest, BoundsAndPointsOfABoxAndTheDefaultPoint)
{
    Mesh mesh(Mesh::TextureLoadInfo{});
    Testing::BuildBoxMesh(mesh.GetData(), BOX_HALF_EXTENTS);
    const Mesh::Data& data = mesh.GetData();
    // The radius is the distance to a corner: 4 + 1 + 16 = 21. That sum is exact in a float, so
    // the root can be compared without a tolerance.
    EXPECT_EQ(data.BoundingRadius, std::sqrt(21.0f));
    ExpectSameVector(data.MaxBoundingExtents, BOX_HALF_EXTENTS);
    ExpectSameVector(data.MinBoundingExtents, -BOX_HALF_EXTENTS);
    EXPECT_FALSE(mesh.HasAnyTextureFileName());

    // Past the last point comes the default one: no name, at the origin, facing forward.
    mesh.GetData().m_Points.PushBackDefault()->m_DataString = L"Hangar";
    EXPECT_STREQ(mesh.GetMeshPoint(0).m_DataString, L"Hangar");
    for (const int index : {1, 7})
    {
        const Mesh::Point& point = mesh.GetMeshPoint(index);
        EXPECT_STREQ(point.m_DataString, L"");
        ExpectSameVector(point.m_Position, Vector3());
        EXPECT_EQ(point.m_Orientation, Matrix33::GetIdentity());
    }
    // A negative index, unlike one past the end, breaks a stated condition and is reported. The
    // call still returns a point with an empty name.
    Testing::ExpectedReports reports;
    EXPECT_STREQ(mesh.GetMeshPoint(-1).m_DataString, L"");
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"meshPointIndex >= 0"}));
}

// Each list holds the vertices whose normals face its way, the one nearest the far end of the
// sort axis (z for up, down, left and right; x for front and back) first, equal ones in vertex
// order, and leaves out a vertex within a hundredth of the radius of the one kept before it.
TEST(MeshTest, VertexListsByFacingHoldFacingVerticesFarEndFirst)
{
    Mesh mesh(Mesh::TextureLoadInfo{});
    Mesh::Data& data = mesh.GetData();
    Testing::BuildBoxMesh(data, BOX_HALF_EXTENTS);
    // The top face is vertices 8 to 11 at z -4, 4, 4, -4; the front face 16 to 19 at x -2, 2, 2, -2.
    data.ComputeCachedVertexIndices();
    const auto toVector = [](const Mesh::Data::VertexIndexVector& indices)
    {
        std::vector<int> values;
        for (int i = 0; i < indices.Size(); ++i)
        {
            values.push_back(indices[i]);
        }
        return values;
    };
    // Vertices 9 and 10 share z 4 and keep their vertex order; 8 and 11 follow at z -4.
    EXPECT_EQ(toVector(data.m_CachedVertexIndices[Direction::Up]), (std::vector<int>{9, 10, 8, 11}));
    EXPECT_EQ(toVector(data.m_CachedVertexIndices[Direction::Front]), (std::vector<int>{17, 18, 16, 19}));
    // The back face uses the same corner table, so vertices 20 to 23 also lie at x -2, 2, 2, -2
    // and sort like the front ones, not mirrored.
    EXPECT_EQ(toVector(data.m_CachedVertexIndices[Direction::Back]), (std::vector<int>{21, 22, 20, 23}));

    // The radius is about 4.583, so the limit is about 0.0458. Vertex 10 now sits 0.04 from vertex
    // 9, the one kept just before it, and drops out.
    data.m_Vertices[10].position = data.m_Vertices[9].position + Vector3(0.04f, 0.0f, 0.0f);
    // The lists do not follow a moved vertex. Computing them again must replace the old entries,
    // not add to them.
    data.ComputeCachedVertexIndices();
    EXPECT_EQ(toVector(data.m_CachedVertexIndices[Direction::Up]), (std::vector<int>{9, 8, 11}));
}

// Distance counts in lengths of the ray's direction: from z 10 with direction -2, the face at z 4
// is reached at 3, since 10 - 2 * 3 = 4. A ray through the box crosses two faces and the nearer
// must win: from z -10 the back face is at 6 and the front one at 14. From inside the box, a face
// met from behind still counts as a hit.
TEST(MeshTest, IntersectFindsTheNearestTriangleAlongTheRay)
{
    Mesh mesh(Mesh::TextureLoadInfo{});
    Testing::BuildBoxMesh(mesh.GetData(), BOX_HALF_EXTENTS);

    const struct
    {
        const char* name;
        Vector3 origin;
        Vector3 direction;
        bool isHit;
        float distance;
        // Checked in place of a triangle number, because a ray through the centre of a face meets
        // the diagonal its two triangles share, and either may be the answer.
        Vector3 faceNormal;
    } CASES[] = {
        {"head on through the back face", {0, 0, -10}, {0, 0, 1}, true, 6.0f, {0, 0, -1}},
        {"a longer direction scales the distance", {0, 0, 10}, {0, 0, -2}, true, 3.0f, {0, 0, 1}},
        {"off centre", {1.5f, 0.5f, -10}, {0, 0, 1}, true, 6.0f, {0, 0, -1}},
        {"from inside, the way out", {0, 0, 0}, {1, 0, 0}, true, 2.0f, {1, 0, 0}},
        {"from above, down", {0.5f, 9, 1}, {0, -1, 0}, true, 8.0f, {0, 1, 0}},
        {"passing over the box", {0, 5, -10}, {0, 0, 1}, false, 0.0f, {}},
        {"pointing away", {0, 0, -10}, {0, 0, -1}, false, 0.0f, {}},
    };
    for (const auto& testCase : CASES)
    {
        SCOPED_TRACE(testCase.name);
        const Ray ray(testCase.origin, testCase.direction);
        // Values no hit can give, so that the miss cases can check that both outputs were left
        // alone.
        float distance = -1.0f;
        int triangleIndex = -1;
        EXPECT_EQ(mesh.Intersect(ray, &distance, &triangleIndex), testCase.isHit);
        EXPECT_EQ(mesh.Intersect(ray, nullptr, nullptr), testCase.isHit);
        if (testCase.isHit)
        {
            EXPECT_NEAR(distance, testCase.distance, 1e-5f);
            ASSERT_GE(triangleIndex, 0);
            const Mesh::Triangle& triangle = mesh.GetData().m_Triangles[triangleIndex];
            // All four corners of a face carry its normal, so the first corner of the triangle is
            // enough.
            ExpectSameVector(mesh.GetData().m_Vertices[triangle.iVertex0].normal, testCase.faceNormal);
        }
        else
        {
            EXPECT_EQ(distance, -1.0f);
            EXPECT_EQ(triangleIndex, -1);
        }
    }

    Mesh empty(Mesh::TextureLoadInfo{});
    float distance = -1.0f;
    EXPECT_FALSE(empty.Intersect(Ray(Vector3(0, 0, -10), Vector3(0, 0, 1)), &distance, nullptr));
}

// A damaged or hostile file is refused whole, with one report naming it and the fault, and leaves
// an empty mesh (no vertices, no points, zero bounds) rather than half of one.
TEST(MeshTest, DamagedFilesAreRefusedWithAReport)
{
    using Testing::Bytes;
    // The lists by facing are computed here because the write below does not do it. The offsets
    // depend on this content: another material or a longer point name would move the vertex count.
    const auto makeMesh = [](Mesh& mesh)
    {
        Testing::BuildBoxMesh(mesh.GetData(), BOX_HALF_EXTENTS);
        mesh.GetData().m_Points.PushBackDefault()->m_DataString = L"Weapon-0";
        mesh.GetData().ComputeCachedVertexIndices();
    };
    // Offsets in the binary form: the header (4), tangents flag (1), radius (4), two extents (24),
    // then the material count; one material of five empty names, four colours and a float (88);
    // the point count; the point "Weapon-0" (4 + 16 + 12 + 36); the vertex count.
    constexpr size_t RADIUS_OFFSET = 5;
    constexpr size_t MATERIAL_COUNT_OFFSET = 33;
    // The 88 is five name lengths of 4, four colours of 16 and a float of 4. The 68 includes 16
    // bytes for the eight characters of the point's name. In all 33 + 4 + 88 + 4 + 68 = 197.
    constexpr size_t VERTEX_COUNT_OFFSET = MATERIAL_COUNT_OFFSET + 4 + 88 + 4 + 68;

    const struct
    {
        const char* name;
        const wchar_t* reason;
        // Applied to the mesh before it is written; null leaves it as built. Some cases aim just
        // past the end, such as vertex 24 of 24 or material 1 of 1. The mirrored row keeps its
        // length of 1 but makes the determinant -1.
        void (*changeData)(Mesh::Data& data);
        // Applied to the bytes of the finished file; null leaves them as written. The lambdas
        // capture nothing, as a plain function pointer requires, and can still use the offsets
        // because those are constexpr.
        void (*changeBytes)(Bytes& bytes);
    } CASES[] = {
        {"not an archive", L"could not be opened", nullptr, [](Bytes& bytes) { bytes = Testing::ToBytes("mesh"); }},
        {"cut after the header", L"damaged or cut short", nullptr, [](Bytes& bytes) { bytes.resize(4); }},
        {"cut in the vertices", L"damaged or cut short", nullptr, [](Bytes& bytes) { bytes.resize(bytes.size() / 2); }},
        {"cut in the last list", L"damaged or cut short", nullptr,
         [](Bytes& bytes) { bytes.resize(bytes.size() - 2); }},
        {"negative material count", L"damaged or cut short", nullptr,
         [](Bytes& bytes)
         {
             for (int i = 0; i < 4; ++i)
             {
                 // Four bytes of 0xFF read as the signed count -1.
                 bytes[MATERIAL_COUNT_OFFSET + i] = 0xFF;
             }
         }},
        {"material count beyond the file", L"damaged or cut short", nullptr,
         [](Bytes& bytes) { bytes[MATERIAL_COUNT_OFFSET + 3] = 0x40; }},
        {"material count above the limit", L"damaged or cut short", nullptr,
         [](Bytes& bytes)
         {
             // The count is stored lowest byte first, so 01 01 reads as 257. In the case above,
             // 0x40 in the highest byte turns the count of 1 into more than a billion.
             bytes[MATERIAL_COUNT_OFFSET] = 0x01;
             bytes[MATERIAL_COUNT_OFFSET + 1] = 0x01;
         }},
        {"vertex count beyond the file", L"damaged or cut short", nullptr,
         [](Bytes& bytes) { bytes[VERTEX_COUNT_OFFSET + 2] = 0x01; }},
        {"radius not a number", L"bounding radius", nullptr,
         [](Bytes& bytes)
         {
             // With 0x7F in the highest byte and 0xC0 below it, the exponent bits are all ones and
             // the fraction is not zero: a NaN, whatever the two low bytes hold.
             bytes[RADIUS_OFFSET + 2] = 0xC0;
             bytes[RADIUS_OFFSET + 3] = 0x7F;
         }},
        {"negative radius", L"bounding radius", [](Mesh::Data& data) { data.BoundingRadius = -3.0f; }, nullptr},
        {"infinite extent", L"bounding extent",
         [](Mesh::Data& data) { data.MaxBoundingExtents.y = std::numeric_limits<float>::infinity(); }, nullptr},
        {"triangle past the vertices", L"names a vertex", [](Mesh::Data& data) { data.m_Triangles[3].iVertex1 = 24; },
         nullptr},
        {"negative vertex index", L"names a vertex", [](Mesh::Data& data) { data.m_Triangles[0].iVertex2 = -1; },
         nullptr},
        {"material past the materials", L"names a material",
         [](Mesh::Data& data) { data.m_Triangles[2].iMaterial = 1; }, nullptr},
        {"facing list past the vertices", L"by facing names a vertex",
         [](Mesh::Data& data) { data.m_CachedVertexIndices[Direction::Left][0] = 99; }, nullptr},
        {"point orientation stretched", L"orientation",
         [](Mesh::Data& data) { data.m_Points[0].m_Orientation.SetRow(0, Vector3(2.0f, 0.0f, 0.0f)); }, nullptr},
        {"point orientation mirrored", L"orientation",
         [](Mesh::Data& data) { data.m_Points[0].m_Orientation.SetRow(0, Vector3(-1.0f, 0.0f, 0.0f)); }, nullptr},
        {"point position not a number", L"position",
         [](Mesh::Data& data) { data.m_Points[0].m_Position.x = std::numeric_limits<float>::quiet_NaN(); }, nullptr},
    };
    for (const auto& testCase : CASES)
    {
        SCOPED_TRACE(testCase.name);
        Testing::TemporaryFolder folder;
        const std::string path = folder.GetPath() + "/Damaged.mesh";
        Mesh source(Mesh::TextureLoadInfo{});
        makeMesh(source);
        if (testCase.changeData != nullptr)
        {
            testCase.changeData(source.GetData());
        }
        // Written without computing the lists afresh, so that a damaged list stays as it is.
        FileArchiveSystem& system = g_Core.GetFileArchiveSystem();
        FileArchive* pArchive =
            system.OpenForWrite(Testing::ToWide(path).c_str(), FileArchiveSystem::KIND_BINARY, false);
        ASSERT_NE(pArchive, nullptr);
        pArchive->WriteBlock(L"MeshData", source.GetData());
        // The archive has to be closed before the file's bytes are read back and changed below.
        system.CloseArchive(pArchive);
        if (testCase.changeBytes != nullptr)
        {
            Bytes bytes = Testing::ReadFileBytes(path);
            testCase.changeBytes(bytes);
            Testing::WriteFileBytes(path, bytes);
        }

        Mesh mesh(Mesh::TextureLoadInfo{});
        // Set up after the file is written, so it gathers only what loading reports.
        Testing::ExpectedReports reports;
        EXPECT_FALSE(LoadMeshFile(mesh, Testing::ToWide(path)));
        const std::vector<std::wstring> texts = reports.GetExpressions();
        ASSERT_FALSE(texts.empty());
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // report begins with the prefix and the path.
        EXPECT_EQ(texts.back().rfind(L"Mesh file refused: " + Testing::ToWide(path), 0), 0U)
            << Testing::ToNarrow(texts.back().c_str());
        EXPECT_NE(texts.back().find(testCase.reason), std::wstring::npos) << Testing::ToNarrow(texts.back().c_str());
        EXPECT_TRUE(mesh.HasLoadFailed());
        const Mesh::Data& data = mesh.GetData();
        // A refused mesh still counts as loaded, so isLoaded alone does not tell success;
        // HasLoadFailed does.
        EXPECT_TRUE(data.isLoaded);
        EXPECT_EQ(data.m_Vertices.Size(), 0);
        EXPECT_EQ(data.m_Triangles.Size(), 0);
        EXPECT_EQ(mesh.GetNumMeshPoints(), 0);
        // The radius stands early in the file, ahead of faults such as a bad list by facing, so a
        // refusal has to clear values that were good in themselves.
        EXPECT_EQ(data.BoundingRadius, 0.0f);
        ExpectSameVector(data.size, Vector3());
    }
}

} // namespace Yarv

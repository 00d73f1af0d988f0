#include "Engine/Render/Mesh/MeshSystem.h"
#include "Tests/Engine/Archive/ArchiveTestSupport.h"
#include "Tests/Engine/File/DataTreeFixture.h"
#include "Tests/Engine/Render/Mesh/MeshTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{

class MeshSystemTest : public Testing::DataTreeTest
{
protected:
    void SetUp() override
    {
        DataTreeTest::SetUp();
        SetupSearchPath();
        m_System.Setup();
    }

    void TearDown() override
    {
        m_System.ClearMock();
        m_System.ShutDown();
        DataTreeTest::TearDown();
    }

    // A box mesh file below the scratch folder.
    void WriteBoxMesh(const std::string& relative, const Vector3& halfExtents) const
    {
        const std::filesystem::path path(GetPath(relative));
        std::filesystem::create_directories(path.parent_path());
        Mesh mesh(Mesh::TextureLoadInfo{});
        Testing::BuildBoxMesh(mesh.GetData(), halfExtents);
        mesh.GetData().m_Points.PushBackDefault()->m_DataString = L"Hangar";
        ASSERT_TRUE(
            Testing::WriteMeshFile(Testing::ToWide(path.string()).c_str(), mesh, FileArchiveSystem::KIND_BINARY));
    }

    Mesh* Get(const wchar_t* name) { return m_System.GetMesh(name, Mesh::TextureLoadInfo{}); }

    MeshSystem m_System;
};

// Only the title of a name counts, looked up in the mesh folder of the search path whatever its
// case, so a name from a definition or a mod can reach no other file.
TEST_F(MeshSystemTest, NamesResolveByTheirTitleInTheMeshFolder)
{
    WriteBoxMesh("dev/DataSource/Mesh/Ships/Frigate_A.mesh", Vector3(1, 1, 1));
    WriteBoxMesh("dev/DataSource/GameInfo/Secret.mesh", Vector3(1, 1, 1));
    const struct
    {
        const wchar_t* name;
        bool isFound;
    } CASES[] = {
        {L"Frigate_A", true},
        {L"Frigate_A.mesh", true},
        {L"Other/Folder/Frigate_A.mesh", true},
        {L"FRIGATE_a", true},
        {L"..\\..\\Frigate_A", true},
        {L"../GameInfo/Secret", false},
        {L"Missing", false},
        {L"", false},
    };
    for (const auto& testCase : CASES)
    {
        EXPECT_EQ(m_System.DoesMeshFileExist(testCase.name), testCase.isFound) << Testing::ToNarrow(testCase.name);
    }
}

TEST_F(MeshSystemTest, OneMeshIsSharedByNameAndPathAndKeptAtNoReference)
{
    WriteBoxMesh("dev/DataSource/Mesh/Frigate_A.mesh", Vector3(1, 2, 3));
    Mesh* const pByName = Get(L"Frigate_A");
    ASSERT_NE(pByName, nullptr);
    EXPECT_TRUE(pByName->GetData().isLoaded);
    EXPECT_EQ(pByName->GetData().MaxBoundingExtents, Vector3(1, 2, 3));
    const FixedString<260> path = pByName->GetData().fileName;
    EXPECT_EQ(Get(path), pByName);
    EXPECT_EQ(pByName->GetRefCount(), 2);
    EXPECT_EQ(m_System.GetNumMeshes(), 1);

    m_System.ReleaseMesh(pByName);
    m_System.ReleaseMesh(pByName);
    EXPECT_EQ(pByName->GetRefCount(), 0);
    // Cached: the same object comes back, and the file is not read again.
    WriteBoxMesh("dev/DataSource/Mesh/Frigate_A.mesh", Vector3(5, 5, 5));
    EXPECT_EQ(Get(L"Frigate_A"), pByName);
    EXPECT_EQ(pByName->GetData().MaxBoundingExtents, Vector3(1, 2, 3));
    EXPECT_EQ(pByName->GetRefCount(), 1);
    m_System.ReleaseMesh(pByName);
}

TEST_F(MeshSystemTest, DeferredMeshesAreReadByLoadAllOrTheNextRequest)
{
    WriteBoxMesh("dev/DataSource/Mesh/Frigate_A.mesh", Vector3(1, 2, 3));
    WriteBoxMesh("dev/DataSource/Mesh/Frigate_B.mesh", Vector3(3, 2, 1));
    m_System.SetLoadImmediately(false);
    Mesh* const pA = Get(L"Frigate_A");
    Mesh* const pB = Get(L"Frigate_B");
    ASSERT_NE(pA, nullptr);
    ASSERT_NE(pB, nullptr);
    EXPECT_FALSE(pA->GetData().isLoaded);
    EXPECT_EQ(pA->GetData().BoundingRadius, -1.0f);
    EXPECT_EQ(pA->GetRefCount(), 1);

    m_System.SetLoadImmediately(true);
    EXPECT_EQ(Get(L"Frigate_B"), pB);
    EXPECT_TRUE(pB->GetData().isLoaded);
    EXPECT_FALSE(pA->GetData().isLoaded);
    m_System.LoadAllMeshData();
    EXPECT_TRUE(pA->GetData().isLoaded);
    EXPECT_EQ(pA->GetData().MaxBoundingExtents, Vector3(1, 2, 3));
    EXPECT_EQ(pA->GetMeshPoint(0).m_DataString, L"Hangar");

    m_System.ReleaseMesh(pA);
    m_System.ReleaseMesh(pB);
    m_System.ReleaseMesh(pB);
}

TEST_F(MeshSystemTest, MissingAndRefusedMeshesGiveNullWithAReport)
{
    Testing::ExpectedReports reports;
    EXPECT_EQ(Get(L"Missing"), nullptr);
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"Could not find Mesh: Missing\r\n"}));

    WriteFile("dev/DataSource/Mesh/Broken.mesh", "BIN\n\x01");
    EXPECT_EQ(Get(L"Broken"), nullptr);
    // The file layer reports the short read first.
    const std::vector<std::wstring> texts = reports.GetExpressions();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back().rfind(L"Mesh file refused: ", 0), 0U);
    // A refused file is not read again on every request.
    EXPECT_EQ(Get(L"Broken"), nullptr);
    EXPECT_EQ(reports.GetCount(), 0);
}

// Before the start there is no mesh folder: a tool names its mesh file by path.
TEST_F(MeshSystemTest, BeforeTheStartAMeshIsNamedByItsPath)
{
    WriteBoxMesh("elsewhere/Tool.mesh", Vector3(1, 2, 3));
    MeshSystem system;
    const std::wstring path = Testing::ToWide(GetPath("elsewhere/Tool.mesh"));
    Mesh* const pMesh = system.GetMesh(path.c_str(), Mesh::TextureLoadInfo{});
    ASSERT_NE(pMesh, nullptr);
    EXPECT_EQ(pMesh->GetData().MaxBoundingExtents, Vector3(1, 2, 3));
    {
        // A started system looks the title up in its mesh folder, where there is no such file.
        Testing::ExpectedReports reports;
        EXPECT_EQ(m_System.GetMesh(path.c_str(), Mesh::TextureLoadInfo{}), nullptr);
        EXPECT_EQ(reports.GetCount(), 1);
    }
    system.ReleaseMesh(pMesh);
    system.ShutDown();
    EXPECT_EQ(system.GetNumMeshes(), 0);
}

TEST_F(MeshSystemTest, MockModeGivesEveryRequestItsOwnStandInMesh)
{
    DynamicVector<FixedString<Mesh::TEXT_LENGTH>, 1> names;
    names.PushBack(L"Hangar");
    names.PushBack(L"Weapon-0");
    m_System.SetMock(100.0f, names);
    EXPECT_TRUE(m_System.IsMock());

    Mesh* const pFirst = Get(L"Frigate_NoSuchFile");
    Mesh* const pSecond = Get(L"Frigate_NoSuchFile");
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    EXPECT_NE(pFirst, pSecond);
    EXPECT_EQ(m_System.GetNumMeshes(), 0);
    for (const Mesh* pMesh : {pFirst, pSecond})
    {
        const Mesh::Data& data = pMesh->GetData();
        EXPECT_TRUE(pMesh->IsStandalone());
        EXPECT_TRUE(data.isLoaded);
        EXPECT_EQ(pMesh->GetRefCount(), 0);
        EXPECT_EQ(data.BoundingRadius, 100.0f);
        EXPECT_EQ(data.MaxBoundingExtents, Vector3(100, 100, 100));
        EXPECT_EQ(data.MinBoundingExtents, Vector3(-100, -100, -100));
        EXPECT_EQ(data.size, Vector3(200, 200, 200));
        ASSERT_EQ(pMesh->GetNumMeshPoints(), 2);
        EXPECT_EQ(pMesh->GetMeshPoint(0).m_DataString, L"Hangar");
        EXPECT_EQ(pMesh->GetMeshPoint(1).m_DataString, L"Weapon-0");
        EXPECT_EQ(pMesh->GetMeshPoint(1).m_Orientation, Matrix33::GetIdentity());
        EXPECT_EQ(data.m_Vertices.Size(), 0);
    }
    // Freed on release (the sanitizer build would see a leak otherwise).
    m_System.ReleaseMesh(pFirst);
    m_System.ReleaseMesh(pSecond);
}

namespace
{

// The game's own meshes, as the test program finds them through the search path.
std::vector<std::filesystem::path> FindShippedMeshFiles()
{
    std::vector<std::filesystem::path> files;
    const std::string tree = Testing::ToNarrow(g_Core.GetDataFileSystem().GetDevelopmentTree());
    if (tree.empty())
    {
        return files;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(tree) / "Mesh"))
    {
        if (entry.is_regular_file() && entry.path().extension() == ".mesh")
        {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

// Every shipped mesh loads without a report, and the generator that made it agrees with the game
// to the bit: the bounds and the lists by facing in the file are what the game computes.
TEST(MeshSystemDataTest, EveryShippedMeshLoadsAndAgreesWithTheGame)
{
    DataFileSystem& dataFileSystem = g_Core.GetDataFileSystem();
    dataFileSystem.Clear();
    dataFileSystem.Setup();
    MeshSystem system;
    system.Setup();

    const std::vector<std::filesystem::path> files = FindShippedMeshFiles();
    EXPECT_FALSE(files.empty());
    for (const std::filesystem::path& file : files)
    {
        const std::wstring title = Testing::ToWide(file.stem().string());
        SCOPED_TRACE(file.filename().string());
        Mesh* const pMesh = system.GetMesh(title.c_str(), Mesh::TextureLoadInfo{});
        ASSERT_NE(pMesh, nullptr);
        Mesh::Data recomputed = pMesh->GetData();
        EXPECT_GT(recomputed.m_Vertices.Size(), 0);
        EXPECT_GT(recomputed.m_Triangles.Size(), 0);
        recomputed.ComputeBounds();
        EXPECT_EQ(recomputed.BoundingRadius, pMesh->GetData().BoundingRadius);
        EXPECT_EQ(recomputed.MaxBoundingExtents, pMesh->GetData().MaxBoundingExtents);
        EXPECT_EQ(recomputed.MinBoundingExtents, pMesh->GetData().MinBoundingExtents);
        recomputed.ComputeCachedVertexIndices();
        for (int d = 0; d < Direction::Count; ++d)
        {
            const Mesh::Data::VertexIndexVector& stored = pMesh->GetData().m_CachedVertexIndices[d];
            const Mesh::Data::VertexIndexVector& computed = recomputed.m_CachedVertexIndices[d];
            EXPECT_EQ(stored.Size(), computed.Size()) << Direction::GetName(static_cast<Direction::Type>(d));
            for (int i = 0; i < stored.Size() && stored.Size() == computed.Size(); ++i)
            {
                EXPECT_EQ(stored[i], computed[i]);
            }
        }
        system.ReleaseMesh(pMesh);
    }
    system.ShutDown();
    dataFileSystem.Clear();
}

// The size and the named points of a generated hull follow its line in the generator's table:
// 90 x 50 x 360, points placed in fractions of the half size and facing their way.
TEST(MeshSystemDataTest, GeneratedHullHasTheSizeAndPointsOfItsTableLine)
{
    DataFileSystem& dataFileSystem = g_Core.GetDataFileSystem();
    dataFileSystem.Clear();
    dataFileSystem.Setup();
    MeshSystem system;
    system.Setup();
    Mesh* const pMesh = system.GetMesh(L"CapitalShip_Halden_Battleship", Mesh::TextureLoadInfo{});
    ASSERT_NE(pMesh, nullptr);
    const Mesh::Data& data = pMesh->GetData();
    const float TOLERANCE = 0.001f;
    EXPECT_NEAR(data.size.x, 90.0f, TOLERANCE);
    EXPECT_NEAR(data.size.y, 50.0f, TOLERANCE);
    EXPECT_NEAR(data.size.z, 360.0f, TOLERANCE);
    EXPECT_NEAR(data.boundingBox.m_Center.GetLength(), 0.0f, TOLERANCE);
    // The farthest corner is at the stern: 0.8 and 0.7 of the half width and height.
    EXPECT_NEAR(data.BoundingRadius, Math::Sqrt(36.0f * 36.0f + 17.5f * 17.5f + 180.0f * 180.0f), TOLERANCE);

    const struct
    {
        int index;
        const wchar_t* name;
        Vector3 position;
        Vector3 forward;
    } POINTS[] = {
        {0, L"Weapon-0", {-27, 10, 144}, {0, 0, 1}},     {2, L"Weapon-0", {-45, 0, 36}, {-1, 0, 0}},
        {5, L"Weapon-0", {45, 0, -54}, {1, 0, 0}},       {6, L"Weapon-1", {0, 15, -162}, {0, 0, -1}},
        {8, L"Hangar", {0, -25, 0}, {0, -1, 0}},         {9, L"Bomb", {0, -25, 90}, {0, -1, 0}},
        {10, L"Exhaust", {-22.5f, 0, -198}, {0, 0, -1}}, {12, L"Above", {0, 35, 0}, {0, 1, 0}},
        {17, L"Ability-2", {0, -25, 108}, {0, -1, 0}},
    };
    EXPECT_EQ(pMesh->GetNumMeshPoints(), 18);
    for (const auto& expected : POINTS)
    {
        const Mesh::Point& point = pMesh->GetMeshPoint(expected.index);
        SCOPED_TRACE(expected.index);
        EXPECT_STREQ(point.m_DataString, expected.name);
        EXPECT_NEAR((point.m_Position - expected.position).GetLength(), 0.0f, TOLERANCE);
        EXPECT_EQ(point.m_Orientation.GetForward(), expected.forward);
        EXPECT_TRUE(point.m_Orientation.IsOrthonormal());
    }
    system.ReleaseMesh(pMesh);
    system.ShutDown();
    dataFileSystem.Clear();
}

// Where a name's file lies is looked up on disk once from start to stop (a dying ship asks for its
// debris meshes by name): a file written later is found after the next start, and a name found
// nowhere is reported at every request all the same.
TEST_F(MeshSystemTest, ANamesFileIsLookedUpOnceFromStartToStop)
{
    EXPECT_FALSE(m_System.DoesMeshFileExist(L"Late"));
    WriteBoxMesh("dev/DataSource/Mesh/Late.mesh", Vector3(1, 2, 3));
    EXPECT_FALSE(m_System.DoesMeshFileExist(L"Late"));
    {
        Testing::ExpectedReports reports;
        EXPECT_EQ(Get(L"Late"), nullptr);
        EXPECT_EQ(Get(L"Late"), nullptr);
        EXPECT_EQ(reports.GetExpressions(),
                  (std::vector<std::wstring>{L"Could not find Mesh: Late\r\n", L"Could not find Mesh: Late\r\n"}));
    }

    m_System.ShutDown();
    m_System.Setup();
    EXPECT_TRUE(m_System.DoesMeshFileExist(L"Late"));
    Mesh* const pMesh = Get(L"Late");
    ASSERT_NE(pMesh, nullptr);
    EXPECT_EQ(pMesh->GetData().MaxBoundingExtents, Vector3(1, 2, 3));
    // Found once, the file answers the name until the next start, even once it is gone.
    std::filesystem::remove(GetPath("dev/DataSource/Mesh/Late.mesh"));
    EXPECT_TRUE(m_System.DoesMeshFileExist(L"Late"));
    EXPECT_EQ(Get(L"Late"), pMesh);
    m_System.ReleaseMesh(pMesh);
    m_System.ReleaseMesh(pMesh);
}

} // namespace Yarv

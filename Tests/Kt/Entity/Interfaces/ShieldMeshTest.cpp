#include "Engine/Math/Direction.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Tests/Engine/File/DataTreeFixture.h"
#include "Tests/Engine/Render/RenderTestFixture.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <utility>

namespace Yarv
{
namespace
{

using ShieldMeshTest = Testing::RenderTest;

// The shipped shield bubbles, one for each hull shape: each closes around its hull with room to
// spare, in the hull's proportions, smooth and untextured, and offers shots a place to land on every
// side. The radii are worked out by hand from the hull table: the hull's extents scaled so that its
// farthest vertex (in those proportions) lies on the bubble, then a tenth wider.
TEST_F(ShieldMeshTest, EachHullShapeGetsAClosedBubbleAroundIt)
{
    struct Case
    {
        const wchar_t* hull;
        float shieldRadius;
    };
    const Case cases[] = {
        // Sphere of radius 140: the farthest vertex is the radius itself; 140 x 1.1.
        {L"StarBase_Sorr", 154.0f},
        // Box 240x120x240: the corners reach sqrt(3) in the box's proportions; 120 x sqrt(3) x 1.1.
        {L"StarBase_Halden", 228.6307f},
        // Hull 24x12x80: the full-size section 20 behind the middle reaches sqrt(1 + 1 + 0.25) = 1.5;
        // 40 x 1.5 x 1.1.
        {L"Frigate_Halden_Light", 66.0f},
        // Spindle 80x60x380: the widest section 57 behind the middle reaches sqrt(0.25 + 1 + 0.09);
        // 190 x sqrt(1.34) x 1.1.
        {L"CapitalShip_Sorr_Battleship", 241.9351f},
    };
    for (const Case& c : cases)
    {
        const std::wstring shieldName = std::wstring(L"Shield_") + c.hull;
        SCOPED_TRACE(Testing::ToNarrow(shieldName.c_str()));
        Mesh* const pHull = g_MeshSystem.GetMesh(c.hull, Mesh::TextureLoadInfo());
        Mesh* const pShield = g_MeshSystem.GetMesh(shieldName.c_str(), Mesh::TextureLoadInfo());
        ASSERT_NE(pHull, nullptr);
        ASSERT_NE(pShield, nullptr);
        const Mesh::Data& shield = pShield->GetData();
        const Mesh::Data& hull = pHull->GetData();

        EXPECT_NEAR(shield.BoundingRadius, c.shieldRadius, 0.01f);
        EXPECT_GT(shield.BoundingRadius, hull.BoundingRadius);
        EXPECT_LT(shield.BoundingRadius, hull.BoundingRadius * 2.0f);
        EXPECT_FALSE(pShield->HasAnyTextureFileName());
        EXPECT_EQ(shield.m_Points.Size(), 0);
        // Fine enough to be round, few enough to draw by the hundred.
        EXPECT_GE(shield.m_Vertices.Size(), 100);
        EXPECT_LE(shield.m_Vertices.Size(), 400);

        // Closed and wound one way: every edge runs once each way, so each is shared by exactly two
        // triangles that face the same side.
        std::map<std::pair<int, int>, int> edges;
        for (int t = 0; t < shield.m_Triangles.Size(); ++t)
        {
            const Mesh::Triangle& triangle = shield.m_Triangles[t];
            const int corners[3] = {triangle.iVertex0, triangle.iVertex1, triangle.iVertex2};
            for (int k = 0; k < 3; ++k)
            {
                ++edges[{corners[k], corners[(k + 1) % 3]}];
            }
        }
        for (const auto& [edge, count] : edges)
        {
            EXPECT_EQ(count, 1) << edge.first << "-" << edge.second;
            const auto reverse = edges.find({edge.second, edge.first});
            EXPECT_TRUE(reverse != edges.end() && reverse->second == 1) << edge.first << "-" << edge.second;
        }
        // Euler's count for a closed surface of genus 0: V - E + F = 2.
        EXPECT_EQ(shield.m_Vertices.Size() - static_cast<int>(edges.size()) / 2 + shield.m_Triangles.Size(), 2);

        for (int v = 0; v < shield.m_Vertices.Size(); ++v)
        {
            const Mesh::Vertex& vertex = shield.m_Vertices[v];
            EXPECT_GT(Vector3::GetDot(vertex.normal, vertex.position), 0.0f) << "vertex " << v << " faces inward";
        }
        // The bubble is convex: the whole hull lies behind the plane of every one of its triangles.
        int outside = 0;
        for (int t = 0; t < shield.m_Triangles.Size(); ++t)
        {
            const Mesh::Triangle& triangle = shield.m_Triangles[t];
            const Vector3& p0 = shield.m_Vertices[triangle.iVertex0].position;
            const Vector3 facing = Vector3::GetCross(shield.m_Vertices[triangle.iVertex1].position - p0,
                                                     shield.m_Vertices[triangle.iVertex2].position - p0);
            EXPECT_GT(Vector3::GetDot(facing, p0), 0.0f) << "triangle " << t << " is wound inward";
            for (int v = 0; v < hull.m_Vertices.Size(); ++v)
            {
                outside += Vector3::GetDot(facing, hull.m_Vertices[v].position - p0) >= 0.0f ? 1 : 0;
            }
        }
        EXPECT_EQ(outside, 0) << "hull vertices outside the bubble";

        for (int direction = 0; direction < Direction::Count; ++direction)
        {
            EXPECT_GT(shield.m_CachedVertexIndices[direction].Size(), 0) << "no shot lands facing " << direction;
        }
        g_MeshSystem.ReleaseMesh(pShield);
        g_MeshSystem.ReleaseMesh(pHull);
    }
}

} // namespace
} // namespace Yarv

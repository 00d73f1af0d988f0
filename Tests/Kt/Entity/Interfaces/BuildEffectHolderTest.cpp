#include "Kt/Entity/Interfaces/IBuildEffectHolder.h"

#include "Engine/Render/Mesh/Mesh.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

// A mesh point is a build point when it is named "Build" or begins "Build-"; the first "ShipBuild"
// is where the ship under construction stands; past ten build points the rest show nothing.
TEST(BuildEffectHolderPointsTest, BuildPointsArePlainOrDashedUpToTenAndTheFirstShipBuildStands)
{
    struct Case
    {
        const char* name;
        std::vector<const wchar_t*> points;
        std::vector<int> expectedBuildPoints;
        int expectedShipBuild;
    };
    const std::vector<const wchar_t*> twelveBuild(12, L"Build");
    const Case cases[] = {
        {"plain, dashed and the ship's point",
         {L"Build", L"Above", L"Build-Sparks", L"Build-Smoke", L"ShipBuild"},
         {0, 2, 3},
         4},
        {"names that only look alike", {L"Center", L"BuildX", L"Builder", L"ShipBuilding", L"build"}, {}, -1},
        {"the first ship's point counts", {L"ShipBuild", L"Build", L"ShipBuild"}, {1}, 0},
        {"twelve build points", twelveBuild, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, -1},
        {"no points", {}, {}, -1},
    };
    for (const Case& c : cases)
    {
        Mesh mesh(Mesh::TextureLoadInfo{});
        for (const wchar_t* point : c.points)
        {
            mesh.GetData().m_Points.PushBackDefault()->m_DataString = point;
        }
        FixedVector<int, IBuildEffectHolder::MAX_BUILD_EFFECTS> buildPoints;
        buildPoints.PushBack(99); // left from an earlier mesh
        const int shipBuild = IBuildEffectHolder::FindBuildPoints(mesh, buildPoints);
        std::vector<int> found;
        for (int i = 0; i < buildPoints.Size(); ++i)
        {
            found.push_back(buildPoints[i]);
        }
        EXPECT_EQ(found, c.expectedBuildPoints) << c.name;
        EXPECT_EQ(shipBuild, c.expectedShipBuild) << c.name;
    }
}

} // namespace
} // namespace Yarv

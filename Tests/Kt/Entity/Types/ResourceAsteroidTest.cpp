#include "Kt/Entity/Types/ResourceAsteroid.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Kt/Entity/Interfaces/IMesh.h"
#include "Kt/Entity/Interfaces/IResourceAsteroid.h"
#include "Tests/Kt/Entity/Interfaces/MovementFixture.h"

#include <gtest/gtest.h>

namespace Yarv
{
namespace
{

using ResourceAsteroidTest = Testing::MovementTest;

// An extractor stands on its asteroid's "Extractor" point, turned with the asteroid: a rock lying
// on its side carries the extractor out along its own up axis, not the galaxy's.
TEST_F(ResourceAsteroidTest, AnExtractorStandsOnTheAsteroidsExtractorPointTurnedWithIt)
{
    Entity* const pAsteroid = GetGalaxy().CreateEntity(EntityDefName(L"ResourceAsteroidMetal"));
    ASSERT_NE(pAsteroid, nullptr);
    GalaxyBasis basis = At(Vector3(3000.0f, 200.0f, -500.0f));
    basis.rotation.SetOrientation(Vector3(0.0f, 0.0f, 1.0f), Vector3(1.0f, 0.0f, 0.0f));
    static_cast<ResourceAsteroid*>(pAsteroid)->SetBasis(basis);
    Entity* const pExtractor = GetGalaxy().CreateEntity(EntityDefName(L"PLANETMODULE_TECHORBITALMETALEXTRACTOR"));
    ASSERT_NE(pExtractor, nullptr);
    GetGalaxy().FlushCreatedEntities();

    const Mesh* const pMesh = IMesh::GetEntityMesh(pAsteroid);
    ASSERT_NE(pMesh, nullptr) << "the asteroid's look loads in every backend";
    const int pointIndex = IResourceAsteroid::FindExtractorPoint(*pMesh);
    ASSERT_NE(pointIndex, -1);
    const float height = pMesh->GetMeshPoint(pointIndex).m_Position.GetLength();
    ASSERT_GT(height, 0.0f);

    pAsteroid->GetIResourceAsteroidPtr()->SetExtractor(pExtractor);
    const Vector3 offset =
        GalaxyPosition::Difference(ISpatial::GetEntityPosition(pAsteroid), ISpatial::GetEntityPosition(pExtractor));
    EXPECT_NEAR(offset.GetLength(), height, height * 1e-5f);
    EXPECT_NEAR(Vector3::GetDot(offset, basis.rotation.GetUp()), height, height * 1e-5f);
    EXPECT_NEAR(offset.x, height, height * 1e-5f) << "the rock's up axis is the galaxy's x axis";

    // Neither stands at a planet that would let it go with the galaxy.
    pAsteroid->GetIResourceAsteroidPtr()->ClearExtractorIf(pExtractor);
    GetGalaxy().ReleaseEntity(pExtractor);
    GetGalaxy().ReleaseEntity(pAsteroid);
    GetGalaxy().FlushReleasedEntities();
}

} // namespace
} // namespace Yarv

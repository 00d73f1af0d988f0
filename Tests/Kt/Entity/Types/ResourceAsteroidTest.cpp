#include "Kt/Entity/Types/ResourceAsteroid.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IMesh.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IResourceAsteroid.h"
#include "Tests/Kt/Entity/Interfaces/MovementFixture.h"

#include <gtest/gtest.h>

namespace Yarv
{
namespace
{

using ResourceAsteroidTest = Testing::MovementTest;

// An asteroid is as large as its mesh: a spot within its rock is taken for whatever the well
// places there, one clear of it is free.
TEST_F(ResourceAsteroidTest, AnAsteroidIsAsLargeAsItsMeshAndPlacementKeepsClearOfIt)
{
    Entity* const pPlanet = CreateWell(L"Planet_Barren", Vector3());
    Entity* const pAsteroid = GetGalaxy().CreateEntity(EntityDefName(L"ResourceAsteroidMetal"));
    ASSERT_NE(pAsteroid, nullptr);
    static_cast<ResourceAsteroid*>(pAsteroid)->SetBasis(At(Vector3(12000.0f, 0.0f, 0.0f)));
    pAsteroid->GetIChildPtr()->SetParent(pPlanet);
    GetGalaxy().FlushCreatedEntities();

    const Mesh* const pMesh = IMesh::GetEntityMesh(pAsteroid);
    ASSERT_NE(pMesh, nullptr);
    const float radius = ISpatial::GetEntityRadius(pAsteroid);
    EXPECT_GT(radius, 0.0f);
    EXPECT_FLOAT_EQ(radius, pMesh->GetData().BoundingRadius);

    const GalaxyPosition center = ISpatial::GetEntityPosition(pAsteroid);
    EXPECT_FALSE(IOrbitBody::IsSpotFree(center + Vector3(0.5f * radius, 0.0f, 0.0f), pPlanet, 0.0f));
    EXPECT_FALSE(IOrbitBody::IsSpotFree(center + Vector3(1.5f * radius, 0.0f, 0.0f), pPlanet, radius));
    EXPECT_TRUE(IOrbitBody::IsSpotFree(center + Vector3(2.5f * radius, 0.0f, 0.0f), pPlanet, radius));
}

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

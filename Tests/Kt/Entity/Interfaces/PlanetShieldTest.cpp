#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityPool.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IMesh.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IShield.h"
#include "Kt/Entity/Interfaces/ISpatialModification.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Render/CameraSystem.h"
#include "Kt/Render/Effect/EffectSystem.h"
#include "Kt/Render/Effect/ShieldEffect.h"
#include "Tests/Engine/File/DataTreeFixture.h"
#include "Tests/Engine/Render/RenderTestFixture.h"
#include "Tests/Support/DrawLog.h"
#include "Tests/Support/SeeingEffectView.h"

#include <gtest/gtest.h>

namespace Yarv
{
namespace
{

// The shipped planets in a galaxy on the null device, with the mesh system up as in any game.
class PlanetShieldTest : public Testing::RenderTest
{
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        m_Entities.Load();
        m_Pool.StartUp();
        g_TimeSystem.SetGameTime(0, 0.0);
        m_Galaxy.StartUp();
        Platform::GfxViewport viewport;
        viewport.width = 800;
        viewport.height = 600;
        m_Cameras.SetViewport(CameraID::MainView, viewport);
        m_Cameras.StartUp(m_Galaxy);
    }

    void TearDown() override
    {
        m_Cameras.ShutDown();
        m_Galaxy.ShutDown(false);
        m_Pool.ShutDown();
        m_Entities.Unload();
        RenderTest::TearDown();
    }

    Entity* CreatePlanet(const wchar_t* defName)
    {
        Entity* const pPlanet = m_Galaxy.CreateEntity(EntityDefName(defName));
        EXPECT_NE(pPlanet, nullptr) << Testing::ToNarrow(defName);
        if (pPlanet != nullptr)
        {
            m_Galaxy.FlushCreatedEntities();
        }
        return pPlanet;
    }

    void Release(Entity* pEntity)
    {
        m_Galaxy.ReleaseEntity(pEntity);
        m_Galaxy.FlushReleasedEntities();
    }

    EntitySystem m_Entities;
    EntityPool m_Pool;
    Galaxy m_Galaxy{m_Pool};
    CameraSystem m_Cameras;
};

// Every shipped planet makes a bubble around its own mesh when it is made, in every game (this one
// draws nothing), and lets it go when it goes. Impacts on a shielded planet land on the bubble,
// others on the surface below it, along the direction asked for. The radii follow the mesh table: a
// sphere planet's vertices lie on rings 20 degrees apart, so its farthest vertex in its own
// proportions reaches 1.0297 of its radius and the bubble, a tenth wider, 1.1327 of it; a rock's
// reach depends on its bumps.
TEST_F(PlanetShieldTest, EveryPlanetHasABubbleAboveItsSurfaceOnWhichShieldedImpactsLand)
{
    struct Case
    {
        const wchar_t* defName;
        const wchar_t* shieldMesh;
        float planetRadius;
        float shieldRadius;
    };
    const Case cases[] = {
        {L"Planet_Terran", L"Shield_Planet_Terran", 1800.0f, 2038.830f},
        {L"Planet_GasGiant", L"Shield_Planet_GasGiant", 3200.0f, 3624.587f},
        // The raiders' base is a volcanic world, bubble and all.
        {L"Planet_PirateBase", L"Shield_Planet_Volcanic", 1300.0f, 1472.489f},
        {L"Planet_Barren", L"Shield_Planet_Barren", 900.0f, 1106.832f},
        {L"Planet_AsteroidBelt", L"Shield_Planet_AsteroidBelt", 500.0f, 580.448f},
    };
    const Vector3 directions[] = {Vector3(1.0f, 0.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f),
                                  Vector3(1.0f, 1.0f, 1.0f).GetNormalized()};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Testing::ToNarrow(c.defName));
        Entity* const pPlanet = CreatePlanet(c.defName);
        ASSERT_NE(pPlanet, nullptr);
        const IShield* const pShield = pPlanet->GetIShieldPtr();
        ASSERT_NE(pShield, nullptr);
        ASSERT_NE(pShield->GetShieldMesh(), nullptr);
        EXPECT_STREQ(pShield->GetShieldDefinition()->shieldMeshName.GetText(), c.shieldMesh);
        EXPECT_TRUE(pShield->IsShieldRendered());
        EXPECT_FALSE(pShield->GetShieldMesh()->HasAnyTextureFileName());
        EXPECT_NEAR(pShield->GetShieldRadius(), c.shieldRadius, 0.01f);
        const Mesh* const pSurface = IMesh::GetEntityMesh(pPlanet);
        ASSERT_NE(pSurface, nullptr);
        EXPECT_NEAR(pSurface->GetData().BoundingRadius, c.planetRadius, 0.01f);

        const IPlanet& planet = *pPlanet->GetIPlanetPtr();
        for (const Vector3& direction : directions)
        {
            const GalaxyPositionOffset onShield = planet.GetSurfaceImpactOffset(direction, 0.0f, true);
            const GalaxyPositionOffset onSurface = planet.GetSurfaceImpactOffset(direction, 0.0f, false);
            EXPECT_EQ(onShield.space, GALAXY_SPACE_ABSOLUTE);
            EXPECT_NEAR(onShield.offset.GetLength(), c.shieldRadius, 0.01f);
            EXPECT_NEAR(Vector3::GetDot(onShield.offset.GetNormalized(), direction), 1.0f, 1e-5f);
            EXPECT_NEAR(Vector3::GetDot(onSurface.offset.GetNormalized(), direction), 1.0f, 1e-5f);
            // The surface lies within the planet's mesh, rock bumps and all, and well below the bubble.
            EXPECT_LE(onSurface.offset.GetLength(), c.planetRadius + 0.01f);
            EXPECT_GT(onSurface.offset.GetLength(), 0.7f * c.planetRadius);
            EXPECT_LT(onSurface.offset.GetLength(), onShield.offset.GetLength());
        }

        Mesh* const pBubble = const_cast<Mesh*>(pShield->GetShieldMesh());
        const int references = pBubble->GetRefCount();
        Release(pPlanet);
        EXPECT_EQ(pBubble->GetRefCount(), references - 1);
    }
}

// Where an impact shows is all the bubble changes: a shielded and an unshielded impact take the same
// draws from the simulation's stream, so every machine goes on drawing alike whichever it shows.
TEST_F(PlanetShieldTest, AnImpactOnTheBubbleDrawsFromTheSimulationStreamAsOneOnTheSurface)
{
    Entity* const pPlanet = CreatePlanet(L"Planet_Terran");
    ASSERT_NE(pPlanet, nullptr);
    const IPlanet& planet = *pPlanet->GetIPlanetPtr();
    RandomStream& stream = g_Core.GetDeterministicRandomStream();
    const Vector3 direction = Vector3(0.0f, 0.6f, 0.8f);
    int32_t after[2] = {};
    GalaxyPositionOffset impacts[2];
    for (int onShield = 0; onShield < 2; ++onShield)
    {
        stream.Seed(1234);
        impacts[onShield] = planet.GetSurfaceImpactOffset(direction, 0.3f, onShield == 1);
        after[onShield] = stream.GetState();
    }
    EXPECT_EQ(after[0], after[1]);
    // The same direction drawn, at two heights.
    EXPECT_NEAR(Vector3::GetDot(impacts[0].offset.GetNormalized(), impacts[1].offset.GetNormalized()), 1.0f, 1e-5f);
    EXPECT_GT(impacts[1].offset.GetLength(), impacts[0].offset.GetLength());
    EXPECT_LT(Vector3::GetDot(impacts[1].offset.GetNormalized(), direction), 0.9999f);
    Release(pPlanet);
}

// A hit on a shielded planet lights its bubble with the impact shader, as a hit lights a ship's; a
// planet without a bubble would have its sound and nothing drawn.
TEST_F(PlanetShieldTest, AHitOnAPlanetsShieldLightsItsBubble)
{
    Entity* const pPlanet = CreatePlanet(L"Planet_Ice");
    ASSERT_NE(pPlanet, nullptr);
    Testing::SeeingEffectView view(true);
    g_EffectSystem.Clear();
    g_EffectSystem.SetView(&view);
    const auto drawnImpactTriangles = [this]()
    {
        GetDevice().ClearDrawLog();
        g_EffectSystem.Render();
        return Testing::CountDrawnPrimitives(GetDevice(), "Kt_ShieldImpact.fx");
    };
    ShieldEffectInfo info;
    info.pEntity = pPlanet;
    info.impactPoint = Vector3(0.0f, 0.0f, pPlanet->GetIShieldPtr()->GetShieldRadius());
    ASSERT_NE(g_EffectSystem.CreateShieldEffect(info, nullptr, 0.0f), nullptr);
    g_EffectSystem.Update(0.0f);
    // The bubble is an icosphere split twice: 20 x 4 x 4 triangles.
    EXPECT_EQ(drawnImpactTriangles(), 320);
    g_EffectSystem.OnEntityRemoved(*pPlanet, true);
    Release(pPlanet);
    EXPECT_EQ(drawnImpactTriangles(), 0);
    g_EffectSystem.Clear();
    g_EffectSystem.SetView(nullptr);
}

} // namespace
} // namespace Yarv

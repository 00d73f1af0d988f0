#include "Kt/Render/EntityMeshRenderer.h"

#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityPool.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IBuildEffectHolder.h"
#include "Kt/Entity/Interfaces/IMesh.h"
#include "Kt/Entity/Interfaces/IRender.h"
#include "Kt/Entity/Interfaces/ISpatialModification.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Render/CameraSystem.h"
#include "Tests/Engine/Render/RenderTestFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace Yarv
{
namespace
{

// The shipped data on the null device: a Halden frigate factory ahead of the main view's camera,
// which looks along +z from the origin.
class EntityMeshRendererBuildTest : public Testing::RenderTest
{
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        m_Entities.Load();
        m_Pool.StartUp();
        g_TimeSystem.SetGameTime(0, 0.0);
        m_Galaxy.StartUp();
        m_pFactory = m_Galaxy.CreateEntity(EntityDefName(L"PlanetModule_Halden_FrigateFactory"));
        ASSERT_NE(m_pFactory, nullptr);
        GalaxyBasis basis;
        basis.position = GalaxyPosition(0, 0, 0, Vector3(0.0f, 0.0f, 1000.0f));
        m_pFactory->GetISpatialModificationPtr()->SetSpatialBasis(basis);
        m_pFactory->GetIRenderPtr()->ResetBasis();
        m_pFactory->GetIMeshPtr()->GetMeshVisibility().Update(0, 0.0f, 500.0f);
        m_Galaxy.FlushCreatedEntities();
        Platform::GfxViewport viewport;
        viewport.width = 800;
        viewport.height = 600;
        m_Cameras.SetViewport(CameraID::MainView, viewport);
        m_Cameras.StartUp(m_Galaxy);
        CameraController& controller = m_Cameras.GetMainCameraController();
        controller.ResetAngles();
        controller.SetDistanceToTarget(100.0f);
        GalaxyBasis target;
        target.position = GalaxyPosition(0, 0, 0, Vector3(0.0f, 0.0f, 100.0f));
        controller.SetTargetBasis(target);
    }

    void TearDown() override
    {
        if (m_pFactory != nullptr)
        {
            m_pFactory->GetIBuildEffectHolderPtr()->StopBuildEffects();
        }
        m_Cameras.ShutDown();
        m_Galaxy.ShutDown(false);
        m_Pool.ShutDown();
        m_Entities.Unload();
        g_TimeSystem.SetGameTime(0, 0.0);
        RenderTest::TearDown();
    }

    // One frame of the main view's meshes: the primitives drawn with the building effect, and what
    // the renderer listed as building ships.
    int DrawFrame(std::vector<Entity*>& shipsBuilding)
    {
        GetDevice().ClearDrawLog();
        m_Cameras.Update(m_Galaxy, 0, 0.0f);
        shipsBuilding = m_Cameras.GetEntityMeshRenderer(CameraID::MainView).GetCachedShipsBuilding();
        m_Cameras.RenderEntityMeshes(CameraID::MainView, false);
        m_Cameras.EndFrame();
        int primitives = 0;
        for (const Platform::GfxDrawRecord& record : GetDevice().GetDrawLog())
        {
            primitives += record.effectName == "Kt_ShipBuilding.fx" ? record.primitiveCount : 0;
        }
        return primitives;
    }

    EntitySystem m_Entities;
    EntityPool m_Pool;
    Galaxy m_Galaxy{m_Pool};
    CameraSystem m_Cameras;
    Entity* m_pFactory = nullptr;
};

// While the factory builds a frigate, the frigate's mesh is drawn with the building effect beside
// the factory's own (still under construction, drawn with the same effect); once it stops, only the
// factory's.
TEST_F(EntityMeshRendererBuildTest, TheShipAFactoryBuildsIsDrawnWhileItBuilds)
{
    std::vector<Entity*> shipsBuilding;
    const int idlePrimitives = DrawFrame(shipsBuilding);
    EXPECT_TRUE(shipsBuilding.empty());
    ASSERT_GT(idlePrimitives, 0) << "the unfinished factory draws with the building effect";

    IShipBuilder::ShipRequest request;
    request.frigateType = EntityDefName(L"Frigate_Halden_Light");
    request.requestingPlayerIndex = 0;
    request.constructionPercentage = 0.5f;
    IBuildEffectHolder& holder = *m_pFactory->GetIBuildEffectHolderPtr();
    holder.SetBuildingRequest(nullptr, &request);
    const Mesh* const pFrigateMesh = EntityMeshRenderer::GetShipBuildingMesh(*m_pFactory);
    ASSERT_NE(pFrigateMesh, nullptr);
    EXPECT_EQ(pFrigateMesh, IMesh::GetEntityMesh(m_Entities.GetEntityRef(request.frigateType)));
    ASSERT_GT(pFrigateMesh->GetData().m_Triangles.Size(), 0);

    const int buildingPrimitives = DrawFrame(shipsBuilding);
    EXPECT_EQ(shipsBuilding, (std::vector<Entity*>{m_pFactory}));
    EXPECT_EQ(buildingPrimitives - idlePrimitives, pFrigateMesh->GetData().m_Triangles.Size());

    holder.StopBuildEffects();
    EXPECT_EQ(EntityMeshRenderer::GetShipBuildingMesh(*m_pFactory), nullptr);
    EXPECT_EQ(DrawFrame(shipsBuilding), idlePrimitives);
    EXPECT_TRUE(shipsBuilding.empty());
}

} // namespace
} // namespace Yarv

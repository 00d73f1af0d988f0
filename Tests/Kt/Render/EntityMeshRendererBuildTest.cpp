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
#include "Kt/Render/Effect/FlairEffects.h"
#include "Tests/Engine/File/DataTreeFixture.h"
#include "Tests/Engine/Render/RenderTestFixture.h"
#include "Tests/Kt/Render/MainViewTestSupport.h"
#include "Tests/Support/DrawLog.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

// The shipped data on the null device: a Halden star base, still under construction, ahead of the
// main view's camera, which looks along +z from the origin. Its mesh has two "Build" points (the
// ninth and tenth of its points) and a "ShipBuild" point 96 units below its centre.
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
        m_pFactory = m_Galaxy.CreateEntity(EntityDefName(L"StarBase_Halden"));
        ASSERT_NE(m_pFactory, nullptr);
        Testing::PlaceDrawnEntity(*m_pFactory, Vector3(0.0f, 0.0f, 1000.0f), true);
        m_Galaxy.FlushCreatedEntities();
        m_Cameras.SetViewport(CameraID::MainView, Testing::MakeTestViewport(800, 600));
        m_Cameras.StartUp(m_Galaxy);
        Testing::LookAlongZFromOrigin(m_Cameras);
    }

    void TearDown() override
    {
        m_Cameras.ShutDown();
        if (m_pFactory != nullptr)
        {
            m_pFactory->GetIBuildEffectHolderPtr()->StopBuildEffects();
            m_Galaxy.ReleaseEntity(m_pFactory);
            m_Galaxy.FlushReleasedEntities();
        }
        MeshEffectPresentation::SetPresenter(nullptr);
        m_Galaxy.ShutDown(false);
        m_Pool.ShutDown();
        m_Entities.Unload();
        g_TimeSystem.SetGameTime(0, 0.0);
        RenderTest::TearDown();
    }

    // One frame of the main view's meshes: the primitives drawn with the building effect, and what
    // the renderer listed as building ships.
    static IShipBuilder::ShipRequest MakeFrigateRequest(float percentage)
    {
        IShipBuilder::ShipRequest request;
        request.frigateType = EntityDefName(L"Frigate_Halden_Light");
        request.requestingPlayerIndex = 0;
        request.constructionPercentage = percentage;
        return request;
    }

    int DrawFrame(std::vector<Entity*>& shipsBuilding)
    {
        GetDevice().ClearDrawLog();
        m_Cameras.Update(m_Galaxy, 0, 0.0f);
        shipsBuilding = m_Cameras.GetEntityMeshRenderer(CameraID::MainView).GetCachedShipsBuilding();
        m_Cameras.RenderEntityMeshes(CameraID::MainView, false);
        m_Cameras.EndFrame();
        return Testing::CountDrawnPrimitives(GetDevice(), "Kt_ShipBuilding.fx");
    }

    EntitySystem m_Entities;
    EntityPool m_Pool;
    Galaxy m_Galaxy{m_Pool};
    CameraSystem m_Cameras;
    Entity* m_pFactory = nullptr;
};

// While the star base builds a frigate, the frigate's mesh is drawn with the building effect beside
// the base's own (still under construction, drawn with the same effect); once it stops, only the
// base's.
TEST_F(EntityMeshRendererBuildTest, TheShipAFactoryBuildsIsDrawnWhileItBuilds)
{
    std::vector<Entity*> shipsBuilding;
    const int idlePrimitives = DrawFrame(shipsBuilding);
    EXPECT_TRUE(shipsBuilding.empty());
    ASSERT_GT(idlePrimitives, 0) << "the unfinished base draws with the building effect";

    const IShipBuilder::ShipRequest request = MakeFrigateRequest(0.5f);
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

// What a window's effect system is asked: "start <particle> <point>", "keep <effect>", "stop <effect>".
class BuildEffectCallRecorder : public MeshEffectPresenter
{
public:
    int StartFlairEffect(Entity&, const wchar_t*, int, float) override { return 0; }
    void AdvanceFlairEffect(int) override {}
    void StopFlairEffect(int) override {}
    void PlayAttachedEffect(Entity&, const wchar_t*) override {}
    int StartBuildEffect(Entity&, const wchar_t* particleName, int meshPointIndex) override
    {
        calls.push_back("start '" + Testing::ToNarrow(particleName) + "' " + std::to_string(meshPointIndex));
        return ++m_Last;
    }
    void KeepBuildEffectAlive(int effect) override { calls.push_back("keep " + std::to_string(effect)); }
    void StopBuildEffect(int effect) override { calls.push_back("stop " + std::to_string(effect)); }

    std::vector<std::string> calls;

private:
    int m_Last = 0;
};

// The base's two build points start their effects on the first frame drawn after it begins a ship,
// keep them alive on the next, stop them at once when it stops, and start none while it is idle.
// The ship under construction stands at "ShipBuild", turned with the base.
TEST_F(EntityMeshRendererBuildTest, BuildPointsShowEffectsWhileTheBaseBuildsAndTheShipStandsAtItsPoint)
{
    BuildEffectCallRecorder recorder;
    MeshEffectPresentation::SetPresenter(&recorder);
    IBuildEffectHolder& holder = *m_pFactory->GetIBuildEffectHolderPtr();
    EXPECT_EQ(holder.GetNumBuildEffectPoints(), 2);
    EXPECT_EQ(holder.GetShipBuildPointIndex(), 10);
    std::vector<Entity*> shipsBuilding;
    DrawFrame(shipsBuilding);
    EXPECT_TRUE(recorder.calls.empty()) << "idle: nothing to show";

    const IShipBuilder::ShipRequest request = MakeFrigateRequest(0.25f);
    holder.SetBuildingRequest(nullptr, &request);
    DrawFrame(shipsBuilding);
    DrawFrame(shipsBuilding);
    EXPECT_EQ(holder.GetNumRunningBuildEffects(), 2);
    holder.StopBuildEffects();
    EXPECT_EQ(holder.GetNumRunningBuildEffects(), 0);
    DrawFrame(shipsBuilding);
    EXPECT_EQ(recorder.calls,
              (std::vector<std::string>{"start '' 8", "start '' 9", "keep 1", "keep 2", "stop 1", "stop 2"}));

    GalaxyBasis turned;
    turned.position = GalaxyPosition(0, 0, 0, Vector3(1000.0f, 1000.0f, 1000.0f));
    turned.rotation = Matrix33(Vector3(0.0f, 1.0f, 0.0f), Vector3(-1.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f));
    const GalaxyBasis shipBuild = holder.GetShipBuildBasis(turned);
    // 1.6 half-heights (60 units each) below the centre; turned a quarter about the forward axis,
    // below becomes right.
    const Vector3 offset = GalaxyPosition::Difference(turned.position, shipBuild.position);
    EXPECT_NEAR(offset.x, 96.0f, 1e-3f);
    EXPECT_NEAR(offset.y, 0.0f, 1e-3f);
    EXPECT_NEAR(offset.z, 0.0f, 1e-3f);
    EXPECT_NEAR(shipBuild.rotation.GetCross().y, 1.0f, 1e-5f);
    EXPECT_NEAR(shipBuild.rotation.GetUp().x, -1.0f, 1e-5f);
    EXPECT_NEAR(shipBuild.rotation.GetForward().z, 1.0f, 1e-5f);
}

} // namespace
} // namespace Yarv

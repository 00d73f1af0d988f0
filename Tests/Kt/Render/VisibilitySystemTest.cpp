#include "Kt/Render/VisibilitySystem.h"

#include "Engine/Debug/Profiler.h"
#include "Engine/Math/MathConst.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityPool.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IMainViewIcon.h"
#include "Kt/Entity/Interfaces/IMesh.h"
#include "Kt/Entity/Interfaces/IRender.h"
#include "Kt/Entity/Interfaces/ISpatialModification.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/SpatialSystem.h"
#include "Kt/Render/CameraSystem.h"
#include "Kt/Render/MeshVisibilityHelper.h"
#include "Tests/Kt/Galaxy/GalaxyDataFixture.h"
#include "Tests/Kt/Render/MainViewTestSupport.h"
#include "Tests/Support/FakeClock.h"
#include "Tests/Support/ReportRecorder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace Yarv
{
namespace
{

TEST(MeshVisibilityHelperTest, DecisionHoldsWithinTenUnitsOfTheThreshold)
{
    struct Step
    {
        float distance;
        float threshold;
        bool expectedNear;
        float expectedRatio;
    };
    // One helper through the steps in order: each starts from the previous decision.
    const Step steps[] = {
        {495.0f, 500.0f, false, 0.99f},  // inside the band: stays off
        {489.0f, 500.0f, true, 0.978f},  // below it: on
        {495.0f, 500.0f, true, 0.99f},   // inside: stays on
        {511.0f, 500.0f, false, 1.022f}, // above: off
        {10.0f, 0.0f, false, 1.022f},    // no threshold: nothing changes, not even the ratio
        {10.0f, -5.0f, false, 1.022f},   {489.0f, 500.0f, true, 0.978f}, {5000.0f, 0.0f, true, 0.978f},
    };
    MeshVisibilityHelper helper;
    EXPECT_FALSE(helper.IsNear(0));
    for (const Step& s : steps)
    {
        EXPECT_EQ(helper.Update(0, s.distance, s.threshold), s.expectedNear) << s.distance << " " << s.threshold;
        EXPECT_NEAR(helper.GetRatio(0), s.expectedRatio, 1e-5f) << s.distance << " " << s.threshold;
    }
}

// A galaxy of three stars around a camera at the origin that looks along +z.
class VisibilitySystemTest : public Testing::GalaxyDataTest
{
protected:
    void SetUp() override
    {
        GalaxyDataTest::SetUp();
        m_pAhead = AddStar(Vector3(0.0f, 0.0f, 5000.0f), true);
        m_pBehind = AddStar(Vector3(0.0f, 0.0f, -5000.0f), true);
        m_pFar = AddStar(Vector3(100.0f, 0.0f, 8000.0f), false);
        m_Galaxy.FlushCreatedEntities();
        m_Cameras.SetViewport(CameraID::MainView, Testing::MakeTestViewport(800, 600));
    }

    void TearDown() override
    {
        m_Cameras.ShutDown();
        GalaxyDataTest::TearDown();
    }

    Entity* AddStar(const Vector3& position, bool isNear)
    {
        Entity* const pStar = m_Galaxy.CreateEntity(L"TestStar");
        Testing::PlaceDrawnEntity(*pStar, position, isNear);
        return pStar;
    }

    void LookAlongZFromOrigin() { Testing::LookAlongZFromOrigin(m_Cameras); }

    CameraSystem m_Cameras;
    Entity* m_pAhead = nullptr;
    Entity* m_pBehind = nullptr;
    Entity* m_pFar = nullptr;
};

TEST_F(VisibilitySystemTest, ListsWhatTheCameraSeesUntilTheFrameEnds)
{
    VisibilitySystem& visibility = m_Cameras.GetVisibilitySystem(CameraID::MainView);
    // Not started: the frame is counted, nothing is listed.
    m_Cameras.Update(m_Galaxy, 0, 0.0f);
    EXPECT_EQ(visibility.GetFrameNumber(), 1u);
    EXPECT_TRUE(visibility.GetPotentials().empty());

    m_Cameras.StartUp(m_Galaxy);
    LookAlongZFromOrigin();
    m_Cameras.Update(m_Galaxy, 0, 0.0f);
    EXPECT_EQ(visibility.GetFrameNumber(), 2u);
    EXPECT_EQ(visibility.GetPotentials(), (std::vector<Entity*>{m_pAhead, m_pBehind, m_pFar}));
    // Near enough but behind the camera: no mesh, still a near orbit body; too far: neither.
    EXPECT_EQ(visibility.GetMeshList(), (std::vector<Entity*>{m_pAhead}));
    EXPECT_EQ(visibility.GetNearPlanets(), (std::vector<Entity*>{m_pAhead, m_pBehind}));
    const RenderCameraRecord& ahead = m_pAhead->GetIRenderPtr()->GetCameraRecord(0);
    EXPECT_EQ(ahead.meshFrame, 2u);
    EXPECT_NEAR(ahead.distanceToCamera, 5000.0f, 1e-2f);
    EXPECT_TRUE(ahead.isProjected);
    EXPECT_EQ(ahead.screenX, 400);
    EXPECT_EQ(ahead.screenY, 300);
    EXPECT_FALSE(m_pBehind->GetIRenderPtr()->GetCameraRecord(0).isProjected);
    EXPECT_EQ(m_pFar->GetIRenderPtr()->GetCameraRecord(0).meshFrame, 0u);

    // The stars have no mesh: no pass draws them, but the near orbit bodies go on to the renderer.
    const EntityMeshRenderer& renderer = m_Cameras.GetEntityMeshRenderer(CameraID::MainView);
    EXPECT_EQ(EntityMeshRenderer::GetMeshRenderType(*m_pAhead), MeshRenderType::Star);
    EXPECT_TRUE(renderer.GetCachedStars().empty());
    EXPECT_EQ(renderer.GetCachedNearPlanets(), (std::vector<Entity*>{m_pAhead, m_pBehind}));

    m_Cameras.EndFrame();
    EXPECT_TRUE(renderer.GetCachedNearPlanets().empty());
    EXPECT_TRUE(visibility.GetMeshList().empty());
    EXPECT_TRUE(visibility.GetNearPlanets().empty());
}

// A game without a screen keeps no drawing samples; its frames (a scripted hand picks on them) must
// still see each entity where it stands, not where its last reset left it.
TEST_F(VisibilitySystemTest, AGalaxyKeepingNoSamplesIsSeenWhereTheSimulationHasIt)
{
    struct Case
    {
        bool isDrawn;
        bool isSeenMoved;
    };
    // The star moves 1000 units sideways at 5000 ahead; the reset left its samples at the centre.
    const Case cases[] = {{true, false}, {false, true}};
    m_Cameras.StartUp(m_Galaxy);
    GalaxyBasis moved;
    moved.position = GalaxyPosition(0, 0, 0, Vector3(1000.0f, 0.0f, 5000.0f));
    for (const Case& c : cases)
    {
        m_pAhead->GetIRenderPtr()->ResetBasis();
        m_pAhead->GetISpatialModificationPtr()->SetSpatialBasis(moved);
        m_Galaxy.GetSpatialSystem().SetIsDrawn(c.isDrawn);
        LookAlongZFromOrigin();
        m_Cameras.Update(m_Galaxy, 0, 0.0f);
        const RenderCameraRecord& record = m_pAhead->GetIRenderPtr()->GetCameraRecord(0);
        EXPECT_TRUE(record.isProjected) << c.isDrawn;
        EXPECT_EQ(std::abs(record.screenX - 400) > 50, c.isSeenMoved) << c.isDrawn << " " << record.screenX;
        EXPECT_EQ(record.screenY, 300) << c.isDrawn;
        m_Cameras.EndFrame();
        GalaxyBasis home;
        home.position = GalaxyPosition(0, 0, 0, Vector3(0.0f, 0.0f, 5000.0f));
        m_pAhead->GetISpatialModificationPtr()->SetSpatialBasis(home);
    }
    m_Galaxy.GetSpatialSystem().SetIsDrawn(true);
}

// The frame-rate benchmark reads these two nodes to split the frame's time.
TEST_F(VisibilitySystemTest, EachActiveCameraTimesItsVisibilityPassIconsAndMeshListsForTheProfiler)
{
    ASSERT_EQ(g_profiler.GetRoot(), nullptr);
    g_profiler.CreateRoot();
    // The tree goes however the test ends, so that no later test finds it.
    struct TreeOwner
    {
        ~TreeOwner() { g_profiler.DestroyTree(); }
    } treeOwner;
    const ProfilerNode* const pRoot = g_profiler.GetRoot();
    // No active camera: nothing is measured.
    m_Cameras.Update(m_Galaxy, 0, 0.0f);
    EXPECT_EQ(pRoot->GetChildCount(), 0);

    m_Cameras.StartUp(m_Galaxy);
    LookAlongZFromOrigin();
    for (int frame = 1; frame <= 2; ++frame)
    {
        m_Cameras.Update(m_Galaxy, 0, 0.0f);
        m_Cameras.EndFrame();
        // The measurements are closed again when the update returns, once each for the main view.
        EXPECT_TRUE(g_profiler.IsRoot());
        ASSERT_EQ(pRoot->GetChildCount(), 3);
        EXPECT_STREQ(pRoot->GetChild(0)->GetName(), L"Visibility");
        EXPECT_STREQ(pRoot->GetChild(1)->GetName(), L"Icons");
        EXPECT_STREQ(pRoot->GetChild(2)->GetName(), L"MeshLists");
        EXPECT_EQ(pRoot->GetChild(0)->m_FrameSample.calls, frame);
        EXPECT_EQ(pRoot->GetChild(1)->m_FrameSample.calls, frame);
        EXPECT_EQ(pRoot->GetChild(2)->m_FrameSample.calls, frame);
        EXPECT_EQ(pRoot->GetChild(0)->GetChildCount(), 0);
    }
}

TEST_F(VisibilitySystemTest, ForgettingTheZoomTargetClearsItAndOtherEntitiesChangeNothing)
{
    m_Cameras.StartUp(m_Galaxy);
    LookAlongZFromOrigin();
    CameraController& controller = m_Cameras.GetMainCameraController();
    controller.SetZoomTarget(m_pAhead);
    m_Cameras.ForgetEntity(m_pFar);
    EXPECT_EQ(controller.GetZoomTarget(), m_pAhead);
    m_Cameras.ForgetEntity(m_pAhead);
    EXPECT_EQ(controller.GetZoomTarget(), nullptr);
}

TEST_F(VisibilitySystemTest, EntitiesLeftToTheirIconsAreListedFarthestFirstWhileTheyFade)
{
    Testing::FakeClock clock;
    // Farther than the far star, and a system seen from afar (beyond ten times 1.5e6): its star
    // stands for it as an icon however near its mesh decision says it is.
    Entity* const pFarther = AddStar(Vector3(0.0f, 0.0f, 9000.0f), false);
    Entity* const pSystemAfar = AddStar(Vector3(0.0f, 0.0f, 2.0e7f), true);
    m_Galaxy.FlushCreatedEntities();
    m_Cameras.StartUp(m_Galaxy);
    LookAlongZFromOrigin();
    const VisibilitySystem& visibility = m_Cameras.GetVisibilitySystem(CameraID::MainView);
    auto frame = [&](double seconds)
    {
        clock.Advance(seconds);
        m_Cameras.EndFrame();
        m_Cameras.Update(m_Galaxy, 0, 0.0f);
    };

    frame(0.0);
    // The star drawn this frame and the one near enough behind the camera show no icon.
    EXPECT_EQ(visibility.GetIconList(), (std::vector<Entity*>{pSystemAfar, pFarther, m_pFar}));
    EXPECT_EQ(visibility.GetMeshList(), (std::vector<Entity*>{m_pAhead}));
    const RenderCameraRecord& farRecord = m_pFar->GetIRenderPtr()->GetCameraRecord(0);
    EXPECT_EQ(farRecord.renderBasisFrame, visibility.GetFrameNumber()) << "an icon is placed where it is drawn";
    EXPECT_EQ(farRecord.screenFrame, visibility.GetFrameNumber());

    // Hidden entities are neither drawn nor iconised; an icon on its way out stays listed until gone.
    frame(0.25);
    m_pFar->GetIRenderPtr()->SetHidden(true);
    m_pAhead->GetIRenderPtr()->SetHidden(true);
    frame(0.0);
    EXPECT_TRUE(visibility.GetMeshList().empty());
    EXPECT_EQ(visibility.GetNearPlanets(), (std::vector<Entity*>{m_pBehind, pSystemAfar}));
    EXPECT_EQ(visibility.GetIconList(), (std::vector<Entity*>{pSystemAfar, pFarther, m_pFar}));
    EXPECT_NEAR(m_pFar->GetIMainViewIconPtr()->GetVisibility(0).GetFade(), 0.5f, 1e-4f);
    frame(0.3);
    EXPECT_EQ(visibility.GetIconList(), (std::vector<Entity*>{pSystemAfar, pFarther}));

    // Shown again, it fades back in from nothing and is listed at once.
    m_pFar->GetIRenderPtr()->SetHidden(false);
    m_pAhead->GetIRenderPtr()->SetHidden(false);
    frame(0.1);
    EXPECT_EQ(visibility.GetIconList(), (std::vector<Entity*>{pSystemAfar, pFarther, m_pFar}));
    EXPECT_EQ(visibility.GetMeshList(), (std::vector<Entity*>{m_pAhead}));
    m_Cameras.EndFrame();
}

} // namespace
} // namespace Yarv

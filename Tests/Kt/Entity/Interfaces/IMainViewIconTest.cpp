#include "Kt/Entity/Interfaces/IMainViewIcon.h"

#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IFleet.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IRender.h"
#include "Kt/Entity/Interfaces/IStar.h"
#include "Kt/Render/CameraSystem.h"
#include "Tests/Kt/Entity/Interfaces/MovementFixture.h"
#include "Tests/Support/FakeClock.h"
#include "Tests/Support/ReportRecorder.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace Yarv
{
namespace
{

TEST(MainViewIconTest, RectanglesAreCentredWithIntegerHalves)
{
    const MainViewIconRectangle even = IMainViewIcon::MakeRectangle(20, 20, 100, 100);
    EXPECT_EQ(even.left, 90);
    EXPECT_EQ(even.right, 110);
    EXPECT_EQ(even.top, 90);
    EXPECT_EQ(even.bottom, 110);
    // An odd side loses its odd pixel: 21 wide spans 20.
    const MainViewIconRectangle odd = IMainViewIcon::MakeRectangle(21, 11, 100, 50);
    EXPECT_EQ(odd.left, 90);
    EXPECT_EQ(odd.right, 110);
    EXPECT_EQ(odd.top, 45);
    EXPECT_EQ(odd.bottom, 55);
    // Edges belong to the rectangle, for the cursor and for a band box alike.
    EXPECT_TRUE(even.Contains(90, 110));
    EXPECT_FALSE(even.Contains(89, 100));
    EXPECT_TRUE(even.Overlaps(110, 110, 200, 200));
    EXPECT_FALSE(even.Overlaps(111, 0, 200, 200));
}

TEST(MainViewIconTest, IconsOverTheirWellFanOutByEntityId)
{
    struct Case
    {
        int entityID;
        int parentX;
        int parentY;
        int expectedMoveX;
        int expectedMoveY;
    };
    // A 20-pixel icon centred on (100, 100): its radius is 10, and it moves by the radius less the
    // distance to the well's icon, along (0, -1) turned by 40 + (id mod 20) * 14 degrees.
    const Case cases[] = {
        {0, 100, 100, 6, -8},    // 40 degrees
        {3, 100, 100, 10, -1},   // 82 degrees
        {23, 100, 100, 10, -1},  // ids 20 apart share a direction
        {4, 100, 100, 10, 1},    // 96 degrees: 14 past id 3
        {0, 106, 100, 3, -3},    // the well 6 pixels off centre: moved by 4
        {0, 200, 200, 0, 0},     // the well outside the icon: it stays
        {-17, 100, 100, 10, -1}, // a negative id turns as its residue 3
    };
    for (const Case& c : cases)
    {
        MainViewIconRectangle rectangle = IMainViewIcon::MakeRectangle(20, 20, 100, 100);
        IMainViewIcon::PlaceAwayFromParent(rectangle, c.entityID, c.parentX, c.parentY);
        EXPECT_EQ(rectangle.left - 90, c.expectedMoveX) << "id " << c.entityID << " well " << c.parentX;
        EXPECT_EQ(rectangle.top - 90, c.expectedMoveY) << "id " << c.entityID << " well " << c.parentX;
        EXPECT_EQ(rectangle.right - rectangle.left, 20);
        EXPECT_EQ(rectangle.bottom - rectangle.top, 20);
    }
}

TEST(MainViewIconTest, ThePlaceHoldsOnlyInTheFrameThatGaveIt)
{
    MainViewIconVisibility visibility;
    EXPECT_FALSE(visibility.IsCacheValid(0));
    const MainViewIconRectangle rectangle = IMainViewIcon::MakeRectangle(10, 10, 50, 60);
    visibility.SetCache(7, rectangle, 3);
    ASSERT_TRUE(visibility.IsCacheValid(7));
    EXPECT_EQ(visibility.GetCachedRectangle(7).left, 45);
    EXPECT_EQ(visibility.GetCachedValue(7), 3);
    EXPECT_FALSE(visibility.IsCacheValid(8));

    Testing::ExpectedReports reports;
    visibility.GetCachedRectangle(8);
    visibility.SetCache(7, rectangle, 4);
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"IsCacheValid()", L"!IsCacheValid()"}));
}

TEST(MainViewIconTest, TheFadeTakesHalfASecondEachWayAndNeverStartsHidden)
{
    Testing::FakeClock clock;
    MainViewIconVisibility visibility;
    // Never asked to show: nothing starts and the icon counts as hidden.
    visibility.UpdateFade(false);
    EXPECT_FALSE(visibility.IsFadeStarted());
    EXPECT_TRUE(visibility.IsFadedOut());

    struct Step
    {
        double seconds;
        bool isFadeIn;
        float expectedFade;
        bool expectedFadedOut;
    };
    const Step steps[] = {
        {0.0, true, 0.0f, false},   // starts at 0, already on its way in: listed
        {0.25, true, 0.5f, false},  // 2 per second
        {0.5, true, 1.0f, false},   // held at 1
        {0.0, false, 1.0f, false},  // turning costs no time
        {0.25, false, 0.5f, false}, // still on its way out: still listed
        {0.3, false, 0.0f, true},   // out
        {0.1, true, 0.0f, false},   // turning back in starts from where it stood
        {0.1, true, 0.2f, false},
    };
    for (const Step& s : steps)
    {
        clock.Advance(s.seconds);
        visibility.UpdateFade(s.isFadeIn);
        EXPECT_TRUE(visibility.IsFadeStarted());
        EXPECT_NEAR(visibility.GetFade(), s.expectedFade, 1e-4f) << s.seconds << " " << s.isFadeIn;
        EXPECT_EQ(visibility.IsFadedOut(), s.expectedFadedOut) << s.seconds << " " << s.isFadeIn;
    }
}

// A warship over a planet of a star system, and a camera that backs away from it along -z.
class MainViewIconDistanceTest : public Testing::MovementTest
{
protected:
    static constexpr float BASE_X = 250000.0f;

    void SetUp() override
    {
        MovementTest::SetUp();
        m_pStar = CreateWell(L"Star_Yellow", Vector3(BASE_X, 0.0f, -60000.0f));
        m_pHome = CreateWell(L"Planet_Barren", Vector3(BASE_X, 0.0f, 0.0f));
        m_pHome->GetIChildPtr()->SetParent(m_pStar);
        m_pShip = CreateShip(L"CapitalShip_Halden_Battleship", 0, m_pHome, Vector3(0.0f, 2000.0f, 0.0f));
        for (Entity* pEntity : {m_pStar, m_pHome, m_pShip})
        {
            pEntity->GetIRenderPtr()->ResetBasis();
        }
        Platform::GfxViewport viewport;
        viewport.width = 800;
        viewport.height = 600;
        m_Cameras.SetViewport(CameraID::MainView, viewport);
        m_Cameras.StartUp(GetGalaxy());
    }

    void TearDown() override
    {
        m_Cameras.EndFrame();
        m_Cameras.ShutDown();
        MovementTest::TearDown();
    }

    // One frame with the camera the distance behind the ship; whether the ship's icon may show.
    bool IsShipIconShownFrom(float distance)
    {
        CameraController& controller = m_Cameras.GetMainCameraController();
        controller.ResetAngles();
        controller.SetDistanceToTarget(100.0f);
        GalaxyBasis target;
        target.position = ISpatial::GetEntityPosition(m_pShip) + Vector3(0.0f, 0.0f, 100.0f - distance);
        controller.SetTargetBasis(target);
        m_Cameras.EndFrame();
        m_Cameras.Update(GetGalaxy(), 0, 0.0f);
        const VisibilitySystem& visibility = m_Cameras.GetVisibilitySystem(CameraID::MainView);
        MainViewIconCamera camera;
        camera.frame = visibility.GetFrameNumber();
        const bool isShown = m_pShip->GetIMainViewIconPtr()->IsIconVisibleToCamera(camera);
        const std::vector<Entity*>& icons = visibility.GetIconList();
        EXPECT_EQ(std::find(icons.begin(), icons.end(), m_pShip) != icons.end(), isShown) << distance;
        return isShown;
    }

    CameraSystem m_Cameras;
    Entity* m_pStar = nullptr;
    Entity* m_pHome = nullptr;
    Entity* m_pShip = nullptr;
};

TEST_F(MainViewIconDistanceTest, AShipShowsItsIconBetweenItsMeshAndItsWellsPipClouds)
{
    Testing::FakeClock clock;
    const float meshDistance = VisibilitySystem::GetMeshDistanceThreshold(*m_pShip);
    const float childrenDistance = m_pHome->GetIOrbitBodyPtr()->GetChildrenIconDistance();
    const float systemDistance = IStar::FAR_DISTANCE_EXTENTS * m_pStar->GetIStarPtr()->GetFarRadius();
    ASSERT_GT(meshDistance, 100.0f);
    ASSERT_GT(childrenDistance, meshDistance + 1000.0f) << "the data leaves room for the ship's own icon";
    ASSERT_GT(systemDistance, childrenDistance);

    // Drawn as a mesh: no icon. Past the mesh distance: the icon replaces it.
    EXPECT_FALSE(IsShipIconShownFrom(meshDistance * 0.5f));
    EXPECT_TRUE(IsShipIconShownFrom(meshDistance + 100.0f));
    // Past the planet's children icon distance, the planet's pip clouds stand for the ship.
    EXPECT_FALSE(IsShipIconShownFrom(childrenDistance + 100.0f));
    EXPECT_TRUE(IsShipIconShownFrom(meshDistance + 100.0f));
    // Hidden, it shows nothing, and the camera lists it only while its icon fades out.
    m_pShip->GetIRenderPtr()->SetHidden(true);
    EXPECT_FALSE(m_pShip->GetIMainViewIconPtr()->IsIconVisibleToCamera(
        MainViewIconCamera{0, m_Cameras.GetVisibilitySystem(CameraID::MainView).GetFrameNumber(), false}));
    m_pShip->GetIRenderPtr()->SetHidden(false);
    // The front end hides every icon.
    EXPECT_FALSE(m_pShip->GetIMainViewIconPtr()->IsIconVisibleToCamera(
        MainViewIconCamera{0, m_Cameras.GetVisibilitySystem(CameraID::MainView).GetFrameNumber(), true}));
    // Seen from afar, the star system is one icon: the star's.
    EXPECT_FALSE(IsShipIconShownFrom(systemDistance + 60000.0f + 100.0f));
    MainViewIconCamera camera;
    camera.frame = m_Cameras.GetVisibilitySystem(CameraID::MainView).GetFrameNumber();
    EXPECT_TRUE(m_pStar->GetIMainViewIconPtr()->IsIconVisibleToCamera(camera));
    MainViewIconLayerInfo layer;
    EXPECT_TRUE(m_pStar->GetIMainViewIconPtr()->IsLayerDrawn(0));
    EXPECT_FALSE(m_pStar->GetIMainViewIconPtr()->IsLayerDrawn(1));
    EXPECT_TRUE(m_pShip->GetIMainViewIconPtr()->GetLayeredIconInfo(1, layer));
    EXPECT_TRUE(layer.isHUDSkinMarker) << "a capital ship's second layer is its race's marker";
    EXPECT_EQ(layer.uniqueID, m_pShip->GetEntityID());
    EXPECT_FALSE(m_pShip->GetIMainViewIconPtr()->GetLayeredIconInfo(2, layer));
}

TEST_F(MainViewIconDistanceTest, AFleetWithMembersOnScreenIsListedOnceWhetherDrawnOrIconised)
{
    Testing::FakeClock clock;
    Entity* const pWingman = CreateShip(L"CapitalShip_Halden_Battleship", 0, m_pHome, Vector3(300.0f, 2000.0f, 0.0f));
    pWingman->GetIRenderPtr()->ResetBasis();
    Entity* const pFleet = IFleet::CreateFleet({m_pShip, pWingman});
    GetGalaxy().FlushCreatedEntities();
    ASSERT_NE(pFleet, nullptr);
    const VisibilitySystem& visibility = m_Cameras.GetVisibilitySystem(CameraID::MainView);
    const float meshDistance = VisibilitySystem::GetMeshDistanceThreshold(*m_pShip);
    EXPECT_FALSE(IsShipIconShownFrom(meshDistance * 0.5f));
    EXPECT_EQ(visibility.GetFleetList(), (std::vector<Entity*>{pFleet}));
    EXPECT_TRUE(IsShipIconShownFrom(meshDistance + 600.0f));
    EXPECT_EQ(visibility.GetFleetList(), (std::vector<Entity*>{pFleet}));
    m_Cameras.EndFrame();
    EXPECT_TRUE(visibility.GetFleetList().empty());
}

} // namespace
} // namespace Yarv

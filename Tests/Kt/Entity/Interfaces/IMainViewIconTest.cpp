#include "Kt/Entity/Interfaces/IMainViewIcon.h"

#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IFleet.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPipCloud.h"
#include "Kt/Entity/Interfaces/IPipCloudContainer.h"
#include "Kt/Entity/Interfaces/IRender.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISpatialModification.h"
#include "Kt/Entity/Interfaces/IStar.h"
#include "Kt/Entity/Support/PipCloudContainer.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/SensorSystem.h"
#include "Kt/Render/CameraSystem.h"
#include "Kt/Render/MainViewIconSystem.h"
#include "Kt/Render/MoveToRenderer.h"
#include "Kt/Render/VisibilitySystem.h"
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
        m_Cameras.StartUp(m_Game.GetWindowDefs(), GetGalaxy());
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

    // One frame with the camera the distance straight behind the entity, looking at it along +z.
    void LookFrom(const Entity& entity, float distance)
    {
        CameraController& controller = m_Cameras.GetMainCameraController();
        controller.ResetAngles();
        controller.SetDistanceToTarget(100.0f);
        GalaxyBasis target;
        target.position = ISpatial::GetEntityPosition(&entity) + Vector3(0.0f, 0.0f, 100.0f - distance);
        controller.SetTargetBasis(target);
        m_Cameras.EndFrame();
        m_Cameras.Update(GetGalaxy(), 0, 0.0f);
    }

    const MainViewIconSystem::IconEntry* FindIcon(const Entity* pEntity)
    {
        for (const MainViewIconSystem::IconEntry& entry : m_Cameras.GetIconSystem(CameraID::MainView).GetIcons())
        {
            if (entry.pEntity == pEntity)
            {
                return &entry;
            }
        }
        return nullptr;
    }

    bool IsPlaced(const Entity* pEntity)
    {
        const std::vector<Entity*>& placed = m_Cameras.GetVisibilitySystem(CameraID::MainView).GetPlacedIconList();
        return std::find(placed.begin(), placed.end(), pEntity) != placed.end();
    }

    CameraSystem m_Cameras;
    Entity* m_pStar = nullptr;
    Entity* m_pHome = nullptr;
    Entity* m_pShip = nullptr;
};

// Seen from afar, the system is its star's icon with its planets about it: each planet where its
// offset from the star is seen from two extents away, so the arrangement keeps one size on screen
// however far off the camera is, and picking finds the planets there.
TEST_F(MainViewIconDistanceTest, AFarSystemsPlanetsKeepTheirPlaceAboutTheStarAtAnyDistance)
{
    Testing::FakeClock clock;
    m_Cameras.SetPlanetPseudoCameraSpaceMultiplier(2.0f);
    // The planet lies 60000 units in front of the star along +z; put it to the star's right instead.
    GalaxyBasis beside;
    beside.position = ISpatial::GetEntityPosition(m_pStar) + Vector3(300000.0f, 0.0f, 0.0f);
    m_pHome->GetISpatialModificationPtr()->SetSpatialBasis(beside);
    const float systemDistance = IStar::FAR_DISTANCE_EXTENTS * m_pStar->GetIStarPtr()->GetFarRadius();
    int planetX[2] = {};
    int index = 0;
    for (const float distance : {2.0e8f, 4.0e8f})
    {
        ASSERT_GT(distance, systemDistance * 1.5f) << "the far icons have faded in";
        LookFrom(*m_pStar, distance);
        const MainViewIconSystem::IconEntry* const pStar = FindIcon(m_pStar);
        const MainViewIconSystem::IconEntry* const pPlanet = FindIcon(m_pHome);
        ASSERT_NE(pStar, nullptr) << distance;
        ASSERT_NE(pPlanet, nullptr) << distance;
        // The star straight ahead: the middle of the 800 x 600 view.
        EXPECT_FLOAT_EQ(pStar->x, 400.0f) << distance;
        EXPECT_FLOAT_EQ(pStar->y, 300.0f) << distance;
        EXPECT_FLOAT_EQ(pStar->size, 40.0f) << "a far system's icon";
        EXPECT_FLOAT_EQ(pStar->alpha, 1.0f);
        // The planet to its right at the height of the star, a far system's planet's size.
        EXPECT_GT(pPlanet->x, 400.0f) << distance;
        EXPECT_FLOAT_EQ(pPlanet->y, 300.0f) << distance;
        EXPECT_FLOAT_EQ(pPlanet->size, 12.0f);
        EXPECT_FLOAT_EQ(pPlanet->alpha, 1.0f);
        EXPECT_TRUE(IsPlaced(m_pHome)) << "picking finds the planet";
        const std::vector<Entity*>& listed = m_Cameras.GetVisibilitySystem(CameraID::MainView).GetIconList();
        EXPECT_EQ(std::find(listed.begin(), listed.end(), m_pHome), listed.end()) << "its star lays it out";
        planetX[index++] = static_cast<int>(pPlanet->x);
    }
    EXPECT_EQ(planetX[0], planetX[1]) << "twice as far, the planet stands in the same place";
    // Without the far-star data's multiplier the star shows alone.
    m_Cameras.SetPlanetPseudoCameraSpaceMultiplier(0.0f);
    LookFrom(*m_pStar, 2.0e8f);
    EXPECT_NE(FindIcon(m_pStar), nullptr);
    EXPECT_EQ(FindIcon(m_pHome), nullptr);
    m_Cameras.EndFrame();
}

// Beyond its children's icon distance a well's pip clouds stand for its ships: the cloud of the kind
// is laid out in its icon area about the well's icon, drawn after the meshes, and picked there.
TEST_F(MainViewIconDistanceTest, AFarWellShowsItsShipsPipCloudAboutItsIcon)
{
    Testing::FakeClock clock;
    // The sensors look, and the clouds are filled from what they saw.
    GetGalaxy().GetSensorSystem().UpdateDetection();
    const PipCloudContainer* const pContainer = m_pHome->GetIPipCloudContainerPtr()->GetPipCloudContainer();
    ASSERT_NE(pContainer, nullptr);
    Entity* const pCloud = pContainer->GetCloud(PipCloudType::FriendlyShips);
    ASSERT_NE(pCloud, nullptr);
    ASSERT_EQ(pCloud->GetIPipCloudPtr()->GetEntities().Size(), 1);
    const float childrenDistance = m_pHome->GetIOrbitBodyPtr()->GetChildrenIconDistance();
    // Near, the ship shows its own icon and no cloud is laid out.
    LookFrom(*m_pHome, VisibilitySystem::GetMeshDistanceThreshold(*m_pShip) + 2000.0f);
    EXPECT_EQ(FindIcon(pCloud), nullptr);
    // Far, where the planet is drawn as its icon too: the well's icon, and the cloud about it.
    const float farDistance =
        std::max(childrenDistance, VisibilitySystem::GetMeshDistanceThreshold(*m_pHome)) * 1.5f + 1000.0f;
    ASSERT_LT(farDistance, IStar::FAR_DISTANCE_EXTENTS * m_pStar->GetIStarPtr()->GetFarRadius() * 0.5f);
    for (int frame = 0; frame < 3; ++frame)
    {
        clock.Advance(0.5);
        LookFrom(*m_pHome, farDistance);
    }
    const MainViewIconSystem::IconEntry* const pHome = FindIcon(m_pHome);
    const MainViewIconSystem::IconEntry* const pCloudIcon = FindIcon(pCloud);
    ASSERT_NE(pHome, nullptr);
    ASSERT_NE(pCloudIcon, nullptr);
    EXPECT_EQ(FindIcon(m_pShip), nullptr);
    // The definition's area [ -24 , -24 , 48 , 48 ]: 48 pixels about the well's icon centre.
    EXPECT_FLOAT_EQ(pCloudIcon->x, pHome->x);
    EXPECT_FLOAT_EQ(pCloudIcon->y, pHome->y);
    EXPECT_FLOAT_EQ(pCloudIcon->size, 48.0f);
    EXPECT_TRUE(pCloudIcon->isDrawnLate);
    EXPECT_EQ(pCloudIcon->value, static_cast<int>(PipCloudType::FriendlyShips));
    EXPECT_TRUE(IsPlaced(pCloud));
    m_Cameras.EndFrame();
}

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

// A phase lane shows as strongly as the more visible of its ends: an end drawn as a mesh is fully
// there, one shown as an icon as far as the icon has faded in.
TEST_F(MainViewIconDistanceTest, ALaneEndIsAsVisibleAsItsMeshOrItsIconsFade)
{
    Testing::FakeClock clock;
    const float meshDistance = VisibilitySystem::GetMeshDistanceThreshold(*m_pShip);
    ASSERT_FALSE(IsShipIconShownFrom(meshDistance * 0.5f));
    uint32_t frame = m_Cameras.GetVisibilitySystem(CameraID::MainView).GetFrameNumber();
    EXPECT_EQ(MoveToRenderer::GetLaneEndAlpha(*m_pShip, frame), 1.0f);
    // Iconised: the icon has only begun to fade in on its first frame.
    ASSERT_TRUE(IsShipIconShownFrom(meshDistance + 600.0f));
    frame = m_Cameras.GetVisibilitySystem(CameraID::MainView).GetFrameNumber();
    const float fade = m_pShip->GetIMainViewIconPtr()->GetVisibility(0).GetFade();
    EXPECT_LT(fade, 1.0f);
    EXPECT_EQ(MoveToRenderer::GetLaneEndAlpha(*m_pShip, frame), fade);
    // The home planet's system is not seen from afar, and its star is its own system's.
    EXPECT_FALSE(MoveToRenderer::IsInCollapsedSystem(*m_pHome, frame));
    EXPECT_EQ(MoveToRenderer::GetSystemStar(*m_pHome), m_pStar);
    EXPECT_EQ(MoveToRenderer::GetSystemStar(*m_pStar), m_pStar);
}

// A fleet of the local player shows its icon on its leader's icon's top-right corner, drawn after the
// meshes, where picking finds it; another player's fleet shows none.
TEST_F(MainViewIconDistanceTest, OnlyTheLocalPlayersFleetShowsAnIconBesideItsLeadersIcon)
{
    Entity* const pWingman = CreateShip(L"CapitalShip_Halden_Battleship", 0, m_pHome, Vector3(300.0f, 2000.0f, 0.0f));
    Entity* const pOther = CreateShip(L"CapitalShip_Sorr_Battleship", 1, m_pHome, Vector3(-300.0f, 2000.0f, 0.0f));
    Entity* const pOtherWingman =
        CreateShip(L"CapitalShip_Sorr_Battleship", 1, m_pHome, Vector3(-600.0f, 2000.0f, 0.0f));
    for (Entity* pEntity : {pWingman, pOther, pOtherWingman})
    {
        pEntity->GetIRenderPtr()->ResetBasis();
    }
    Entity* const pFleet = IFleet::CreateFleet({m_pShip, pWingman});
    Entity* const pOtherFleet = IFleet::CreateFleet({pOther, pOtherWingman});
    GetGalaxy().FlushCreatedEntities();
    ASSERT_NE(pFleet, nullptr);
    ASSERT_NE(pOtherFleet, nullptr);
    GetGalaxy().GetSensorSystem().UpdateDetection();
    ASSERT_TRUE(IsShipIconShownFrom(VisibilitySystem::GetMeshDistanceThreshold(*m_pShip) + 600.0f));
    const VisibilitySystem& visibility = m_Cameras.GetVisibilitySystem(CameraID::MainView);
    const uint32_t frame = visibility.GetFrameNumber();
    const Entity* const pLeader = pFleet->GetIFleetPtr()->GetLeader();
    ASSERT_NE(pLeader, nullptr);
    const MainViewIconVisibility& leaderIcon = pLeader->GetIMainViewIconPtr()->GetVisibility(0);
    const MainViewIconVisibility& fleetIcon = pFleet->GetIMainViewIconPtr()->GetVisibility(0);
    ASSERT_TRUE(leaderIcon.IsCacheValid(frame));
    ASSERT_TRUE(fleetIcon.IsCacheValid(frame));
    const MainViewIconRectangle& leader = leaderIcon.GetCachedRectangle(frame);
    const MainViewIconRectangle& placed = fleetIcon.GetCachedRectangle(frame);
    // The shipped layout's 22 pixels of a fleet icon, at the full scale of a frame without a focus.
    EXPECT_EQ(placed.right - placed.left, 22);
    EXPECT_EQ(placed.left, leader.right);
    EXPECT_EQ(placed.bottom, leader.top);
    const std::vector<MainViewIconSystem::IconEntry>& icons = m_Cameras.GetIconSystem(CameraID::MainView).GetIcons();
    const auto isListed = [&icons](const Entity* pEntity)
    {
        return std::any_of(icons.begin(), icons.end(),
                           [pEntity](const MainViewIconSystem::IconEntry& entry)
                           { return entry.pEntity == pEntity && entry.isDrawnLate; });
    };
    EXPECT_TRUE(isListed(pFleet));
    EXPECT_FALSE(isListed(pOtherFleet));
    const std::vector<Entity*>& placedIcons = visibility.GetPlacedIconList();
    EXPECT_NE(std::find(placedIcons.begin(), placedIcons.end(), pFleet), placedIcons.end());
    EXPECT_EQ(std::find(placedIcons.begin(), placedIcons.end(), pOtherFleet), placedIcons.end());
    EXPECT_FALSE(pOtherFleet->GetIMainViewIconPtr()->GetVisibility(0).IsCacheValid(frame));
}

} // namespace
} // namespace Yarv

#include "Kt/Core/Game.h"
#include "Kt/Debug/GameDebugMenu.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/IUserInterface.h"
#include "Kt/Render/CameraController.h"
#include "Kt/Render/CameraSystem.h"
#include "Tests/Kt/Entity/Interfaces/MovementFixture.h"

#include <gtest/gtest.h>

namespace Yarv
{
namespace
{

// Looking at an entity keeps the camera as far from it as its user interface asks: a multiple of
// its radius that its definition gives ("minZoomDistanceMult" is 1.5 for both the light frigate
// and the barren planet), or 1.4 radii for a planet behind the front end.
class CameraZoomDistanceTest : public Testing::MovementTest
{
protected:
    void SetUp() override
    {
        MovementTest::SetUp();
        m_pWell = CreateWell(L"Planet_Barren", Vector3(0.0f, 0.0f, 0.0f));
        m_pShip = CreateShip(L"Frigate_Halden_Light", 0, m_pWell, Vector3(3000.0f, 0.0f, 0.0f));
    }

    void TearDown() override
    {
        Controller().LeaveFrontEnd();
        g_Game.GetDebugMenu().m_MinDistanceDisabled.SetValue(false);
        MovementTest::TearDown();
    }

    CameraController& Controller() { return g_CameraSystem.GetMainCameraController(); }
    static float Radius(const Entity* pEntity) { return pEntity->GetISpatialPtr()->GetSpatialRadius(); }

    Entity* m_pWell = nullptr;
    Entity* m_pShip = nullptr;
};

TEST_F(CameraZoomDistanceTest, ZoomingCloserThanTheEntityAllowsStopsAtItsZoomDistance)
{
    struct Case
    {
        Entity* pEntity;
        float radii;
    };
    const Case cases[] = {{m_pShip, 1.5f}, {m_pWell, 1.5f}};
    for (const Case& c : cases)
    {
        ASSERT_GT(Radius(c.pEntity), 0.0f);
        EXPECT_FLOAT_EQ(c.pEntity->GetIUserInterfacePtr()->GetMinZoomDistance(), c.radii * Radius(c.pEntity));
        Controller().ZoomToEntity(c.pEntity, false, true, 1.0f);
        EXPECT_FLOAT_EQ(Controller().GetDistanceToTarget(), c.radii * Radius(c.pEntity));
        // Asked for more, the camera keeps the distance asked for.
        Controller().ZoomToEntity(c.pEntity, false, true, 100.0f * Radius(c.pEntity));
        EXPECT_FLOAT_EQ(Controller().GetDistanceToTarget(), 100.0f * Radius(c.pEntity));
    }
}

TEST_F(CameraZoomDistanceTest, NoEntityKeepsTheCameraTwentyAwayAndTheDeveloperSwitchLetsItComeToOne)
{
    EXPECT_FLOAT_EQ(Controller().GetMinimumDistanceToTarget(nullptr), 20.0f);
    g_Game.GetDebugMenu().m_MinDistanceDisabled.SetValue(true);
    EXPECT_FLOAT_EQ(Controller().GetMinimumDistanceToTarget(m_pShip), 1.0f);
    Controller().ZoomToEntity(m_pShip, false, true, 1.0f);
    EXPECT_FLOAT_EQ(Controller().GetDistanceToTarget(), 1.0f);
}

TEST_F(CameraZoomDistanceTest, APlanetBehindTheFrontEndIsFramedAtOnePointFourRadii)
{
    Controller().EnterFrontEnd();
    EXPECT_FLOAT_EQ(Controller().GetMinimumDistanceToTarget(m_pWell), 1.4f * Radius(m_pWell));
    Controller().LeaveFrontEnd();
    EXPECT_FLOAT_EQ(Controller().GetMinimumDistanceToTarget(m_pWell), 1.5f * Radius(m_pWell));
}

// A new game looks at the home planet from 25 of its radii.
TEST_F(CameraZoomDistanceTest, FocusingOnAnEntityLooksFromTwentyFiveRadii)
{
    Controller().FocusOnEntity(m_pWell);
    EXPECT_FLOAT_EQ(Controller().GetDistanceToTarget(), 25.0f * Radius(m_pWell));
}

} // namespace
} // namespace Yarv

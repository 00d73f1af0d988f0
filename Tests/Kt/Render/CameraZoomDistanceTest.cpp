#include "Kt/Core/Game.h"
#include "Kt/Debug/GameDebugMenu.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/IUserInterface.h"
#include "Kt/Render/CameraController.h"
#include "Kt/Render/CameraSystem.h"
#include "Tests/Kt/Render/CameraGameFixture.h"

#include <gtest/gtest.h>

namespace Yarv
{
namespace
{

// Looking at an entity keeps the camera as far from it as its user interface asks: a multiple of
// its radius that its definition gives ("minZoomDistanceMult" is 1.5 for both the light frigate
// and the barren planet), or 1.4 radii for a planet behind the front end.
class CameraZoomDistanceTest : public Testing::CameraGameTest
{
protected:
    void TearDown() override
    {
        Controller().LeaveFrontEnd();
        g_Game.GetDebugMenu().m_MinDistanceDisabled.SetValue(false);
        CameraGameTest::TearDown();
    }

    static float Radius(const Entity* pEntity) { return pEntity->GetISpatialPtr()->GetSpatialRadius(); }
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

// A new game looks at its entity from 25 of the distances its user interface keeps (1.5 radii for
// both here): 37.5 radii.
TEST_F(CameraZoomDistanceTest, FocusingOnAnEntityLooksFromTwentyFiveOfItsZoomDistances)
{
    for (Entity* pEntity : {m_pWell, m_pShip})
    {
        Controller().FocusOnEntity(pEntity);
        EXPECT_FLOAT_EQ(Controller().GetDistanceToTarget(), 37.5f * Radius(pEntity));
    }
}

} // namespace
} // namespace Yarv

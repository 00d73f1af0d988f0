#include "Engine/Math/Vector3.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Render/MoveToRenderer.h"
#include "Tests/Kt/Entity/Interfaces/MovementFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace Yarv
{
namespace
{

// A move order aimed at a planet of another well previews the phase-lane route the ship would take:
// the wells it jumps to, the target's well last; a well no lane reaches gives no route.
class MoveToPreviewRouteTest : public Testing::MovementTest
{
};

TEST_F(MoveToPreviewRouteTest, TheRouteRunsThroughTheWellsOfThePhaseLanes)
{
    Entity* const pHome = CreateWell(L"Planet_Terran", Vector3(0.0f, 0.0f, 0.0f));
    Entity* const pMiddle = CreateWell(L"Planet_Terran", Vector3(200000.0f, 0.0f, 0.0f));
    Entity* const pFar = CreateWell(L"Planet_Terran", Vector3(400000.0f, 0.0f, 0.0f));
    Entity* const pAlone = CreateWell(L"Planet_Terran", Vector3(0.0f, 0.0f, 400000.0f));
    Connect(pHome, pMiddle);
    Connect(pMiddle, pFar);
    Entity* const pShip = CreateShip(L"Frigate_Halden_Light", 0, pHome, Vector3(3000.0f, 0.0f, 0.0f));
    std::vector<Entity*> route;
    ASSERT_TRUE(MoveToRenderer::FindPreviewRoute(*pShip, *pFar, route));
    EXPECT_EQ(route, (std::vector<Entity*>{pMiddle, pFar}));
    EXPECT_FALSE(MoveToRenderer::FindPreviewRoute(*pShip, *pAlone, route));
}

} // namespace
} // namespace Yarv

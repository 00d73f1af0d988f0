#include "Engine/Time/TimeSystem.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Command/Types/SetCapitalShipsMoveToTargetCommand.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IPlanetConnection.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

Entity* FindCapitalShipOf(Galaxy& galaxy, int playerIndex)
{
    const EntityList& ships = galaxy.GetEntityListOfType(EntityType::CapitalShip);
    for (EntityList::ConstIterator i = ships.Begin(); i != ships.End(); ++i)
    {
        if (IPlayerOwned::GetEntityPlayerOwnerIndex(*i) == playerIndex)
        {
            return *i;
        }
    }
    return nullptr;
}

std::vector<std::wstring> SegmentKinds(const Entity& ship)
{
    std::vector<std::wstring> kinds;
    const IMove::MoveSegmentList& segments = ship.GetIMovePtr()->GetSegments();
    for (IMove::MoveSegmentList::ConstIterator i = segments.Begin(); i != segments.End(); ++i)
    {
        kinds.push_back((*i).GetKindName());
    }
    return kinds;
}

// A generated single-player game: the player orders its battleship from its home world to the
// gravity well at the other end of one of the home world's lanes (its view of its home well, which
// the sensors will give it, is set by the test). The command reaches the ship
// through the command system; the ship's order and its planned legs (leave the home well, turn to
// the jump, jump, reach the well) stand, and the ship's staggered AI updates keep them while it
// makes its way.
class GameOrdersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        game.Setup();
        game.CreateGame();
        Determinism::Harness::SetUpGalaxy(game, Determinism::Harness::GalaxyKind::Generated, 4711);
    }

    void TearDown() override
    {
        game.ReleaseGame(false);
        game.Shutdown();
        g_TimeSystem.SetGameTime(0, 0.0);
    }

    Determinism::Harness harness{{}};
    Game game;
};

TEST_F(GameOrdersTest, AMoveCommandPlansAShipsJumpToAnotherWell)
{
    Galaxy& galaxy = game.GetGalaxy();
    Entity* const pShip = FindCapitalShipOf(galaxy, 0);
    ASSERT_NE(pShip, nullptr);
    Entity* const pHome = IChild::GetEntityOrbitBody(pShip);
    ASSERT_NE(pHome, nullptr);
    const EntityList& lanes = pHome->GetIOrbitBodyPtr()->GetPhaseLaneConnections();
    ASSERT_GT(lanes.Size(), 0);
    Entity* const pNeighbour = (*lanes.Begin())->GetIPlanetConnectionPtr()->GetOtherEndPoint(pHome);
    ASSERT_NE(pNeighbour, nullptr);

    // The sensors that show a player its home well are not built: the player's view is set here.
    pHome->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(0)->MarkDetected();
    SetCapitalShipsMoveToTargetCommand move;
    move.moverIDs.PushBack(pShip->GetEntityID());
    move.targetID = pNeighbour->GetEntityID();
    game.GetCommandSystem().SendCommand(move);
    for (int tick = 0; tick < 3; ++tick)
    {
        game.UpdateSimulation();
    }
    ASSERT_EQ(game.GetCommandSystem().GetExecutedCount(CommandID::SET_CAPITAL_SHIPS_MOVE_TO_TARGET), 1);

    const IOrder& orders = *pShip->GetIOrderPtr();
    ASSERT_EQ(orders.GetCurrentOrderType(), OrderType::MOVETOLERANCE);
    EXPECT_EQ(orders.GetCurrentOrderSegment()->m_target, pNeighbour);
    const std::vector<std::wstring> legs = {L"m_exitGravityWell", L"m_rotateToCharge", L"m_hyperspaceToPosition",
                                            L"m_goToPosition"};
    EXPECT_EQ(SegmentKinds(*pShip), legs);
    const IMove& shipMove = *pShip->GetIMovePtr();
    EXPECT_EQ(shipMove.GetCurrentMoveSegment()->m_target, pHome);
    EXPECT_EQ(shipMove.GetCurrentMoveSegment()->m_hyperspaceTarget, pNeighbour);
    EXPECT_EQ(shipMove.GetHyperspaceSegment()->m_hyperspaceTarget, pNeighbour);

    // A second of the game: every unit has had its fast and slow order steps.
    for (int tick = 0; tick < 100; ++tick)
    {
        game.UpdateSimulation();
    }
    EXPECT_EQ(orders.GetCurrentOrderType(), OrderType::MOVETOLERANCE);
    EXPECT_EQ(SegmentKinds(*pShip), legs);
}

} // namespace
} // namespace Yarv

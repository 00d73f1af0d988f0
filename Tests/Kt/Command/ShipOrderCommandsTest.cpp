/*
 * Checks that ship and squad commands act only on units of the player who sent them, and that the
 * resulting orders and settings are right. The fixture puts units of two players at one planet and
 * links it to a second. Most tests name units of both players and the id of a ship that is gone,
 * pass the command through the peer helper, and compare the units' order lists or settings. The
 * prediction test instead calls Predict, RevertPrediction and Execute itself, to tell the user
 * interface's view from the simulation's.
 */
#include "Kt/Command/Types/ChangeAutoAttackRangeCommand.h"
#include "Kt/Command/Types/LaunchOrDockSquadCommand.h"
#include "Kt/Command/Types/MoveToRallyPointCommand.h"
#include "Kt/Command/Types/SetCapitalShipsAttackTargetCommand.h"
#include "Kt/Command/Types/SetCapitalShipsMoveToTargetCommand.h"
#include "Kt/Command/Types/SetCapitalShipsStopCommand.h"
#include "Kt/Command/Types/SetGroupHyperspaceStateCommand.h"
#include "Kt/Command/Types/SetShipsRetreatCommand.h"
#include "Kt/Command/Types/ToggleAutoAttackCommand.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/IFormationMember.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Tests/Kt/Command/PeerCommand.h"
#include "Tests/Kt/Entity/Interfaces/MovementFixture.h"

#include <functional>
#include <memory>

namespace Yarv
{
namespace
{

using OT = OrderType::Enum;
using Orders = std::vector<OT>;

// Player 0's battleship and squad and player 1's battleship and squad at planet A, an unowned
// planet B one lane away, and the id of a ship that has left the galaxy.
class ShipOrderCommandsTest : public Testing::MovementTest
{
protected:
    // The base fixture is set up first, then the planets, then the units, because ships and squads
    // are placed at planet A.
    void SetUp() override
    {
        MovementTest::SetUp();
        m_pA = CreateWell(L"Planet_Barren", Vector3());
        m_pB = CreateWell(L"Planet_Desert", Vector3(100000.0f, 0.0f, 0.0f));
        // This lane is what makes B a destination: the retreat test expects B as its target.
        Connect(m_pA, m_pB);
        // Only A gets an owner here. It is the ship builder named by player 0 in the rally point
        // case.
        m_pA->GetIPlayerOwnedPtr()->SetPlayerIndex(0, true);
        // Player 0 sees the well, and so the enemy it attacks there.
        GetGalaxy().GetPlayerSystem().GetNormalPlayer(0)->GetIPlayerPtr()->AddDetectedOrbitBody(*m_pA);
        m_pOwn = CreateShip(L"CapitalShip_Halden_Battleship", 0, m_pA, Vector3(3000.0f, 0.0f, 0.0f));
        m_pOther = CreateShip(L"CapitalShip_Sorr_Battleship", 1, m_pA, Vector3(-3000.0f, 0.0f, 0.0f));
        m_pOwnSquad = CreateSquad(0);
        m_pOtherSquad = CreateSquad(1);
        Entity* const pGone = CreateShip(L"Frigate_Halden_Light", 0, m_pA, Vector3(0.0f, 3000.0f, 0.0f));
        // The id is read while the ship still exists. After the flush it names no entity, and the
        // commands must skip it without disturbing the units listed beside it.
        m_GoneID = pGone->GetEntityID();
        GetGalaxy().ReleaseEntity(pGone);
        GetGalaxy().FlushReleasedEntities();
    }

    // Both squads come from one definition and sit at planet A, so they differ only in their
    // owner. Owner and parent are set before the flush, and planet A must already exist.
    Entity* CreateSquad(int ownerIndex)
    {
        Entity* const pSquad = GetGalaxy().CreateEntity(EntityDefName(L"Squad_Halden_Bomber"));
        pSquad->GetIPlayerOwnedPtr()->SetPlayerIndex(ownerIndex, true);
        pSquad->GetIChildPtr()->SetParent(m_pA);
        GetGalaxy().FlushCreatedEntities();
        return pSquad;
    }

    // The sender is passed in apart from the command, as the command system would stamp it. The
    // qualified call reaches the shared helper that this method hides.
    void ExecuteFromPeer(const Command& sent, int senderPlayerIndex)
    {
        Testing::ExecuteFromPeer(sent, senderPlayerIndex, GetGalaxy());
    }

    // Appends in the given order and does not clear the list first. The order counts for the
    // auto-attack commands, where the first unit decides the value.
    void Name(EntityIDList& ids, std::initializer_list<int> entityIDs)
    {
        for (const int id : entityIDs)
        {
            ids.PushBack(id);
        }
    }

    // Needs a live entity, which is why the id of the released ship is kept in a member instead.
    int Id(const Entity* pEntity) const { return pEntity->GetEntityID(); }

    Entity* m_pA = nullptr;
    Entity* m_pB = nullptr;
    Entity* m_pOwn = nullptr;
    Entity* m_pOther = nullptr;
    Entity* m_pOwnSquad = nullptr;
    Entity* m_pOtherSquad = nullptr;
    // Holds -1 only until SetUp stores the id of the released ship.
    int m_GoneID = -1;
};

// Each of the seven commands, sent by player 0 and naming player 0's units, player 1's units and a
// ship that has left the galaxy: only player 0's units take orders; the rest are skipped.
TEST_F(ShipOrderCommandsTest, EachCommandOrdersOnlyItsSendersUnits)
{
    // The two order lists are the complete orders expected afterwards on player 0's battleship and
    // squad; an empty list means the unit must have none.
    struct Case
    {
        const char* name;
        std::function<void()> prepare;
        std::function<std::unique_ptr<Command>()> make;
        Orders own;
        Orders ownSquad;
    };
    // The lambdas capture by reference and run inside the loop, so each command is built after the
    // orders have been cleared and prepared.
    const Case cases[] = {
        {"move",
         [] {},
         [&]
         {
             auto command = std::make_unique<SetCapitalShipsMoveToTargetCommand>();
             Name(command->moverIDs, {Id(m_pOwn), Id(m_pOther), m_GoneID});
             command->targetID = Id(m_pB);
             return command;
         },
         {OrderType::MOVETOLERANCE},
         {}},
        {"attack",
         [] {},
         [&]
         {
             auto command = std::make_unique<SetCapitalShipsAttackTargetCommand>();
             Name(command->attackerIDs, {Id(m_pOwn), Id(m_pOther), m_GoneID});
             // Ownership limits who may be ordered, not who may be attacked: player 1's ship is a
             // valid target here although it takes no order as an attacker.
             Name(command->targetIDs, {Id(m_pOther), m_GoneID});
             return command;
         },
         {OrderType::ATTACK},
         {}},
        {"stop",
         [&]
         {
             // Both battleships get an order, so the stop has one to remove from player 0's ship
             // and one it must leave on player 1's.
             m_pOwn->GetIOrderPtr()->PushMoveArbitraryOrder(Vector3(), m_pA, IOrder::Keep);
             m_pOther->GetIOrderPtr()->PushMoveArbitraryOrder(Vector3(), m_pA, IOrder::Keep);
         },
         [&]
         {
             auto command = std::make_unique<SetCapitalShipsStopCommand>();
             Name(command->moverIDs, {Id(m_pOwn), Id(m_pOther), m_GoneID});
             return command;
         },
         {},
         {}},
        {"retreat",
         [] {},
         [&]
         {
             auto command = std::make_unique<SetShipsRetreatCommand>();
             // Names squads as well as ships, because they react differently: the battleship gets
             // a retreat order, the squad a dock order.
             Name(command->moverIDs, {Id(m_pOwn), Id(m_pOwnSquad), Id(m_pOther), Id(m_pOtherSquad), m_GoneID});
             return command;
         },
         {OrderType::Retreat},
         {OrderType::DOCK}},
        {"dock",
         [] {},
         [&]
         {
             auto command = std::make_unique<LaunchOrDockSquadCommand>();
             Name(command->entityIDs, {Id(m_pOwnSquad), Id(m_pOtherSquad), m_GoneID});
             // The same command type serves both directions, and this flag decides which order the
             // squad receives.
             command->isLaunch = false;
             return command;
         },
         {},
         {OrderType::DOCK}},
        {"launch",
         [&] { m_pOwnSquad->GetIOrderPtr()->PushDockOrder(IOrder::Keep); },
         [&]
         {
             // Player 0's squad enters this case with a dock order, and the expected list holds
             // the launch order alone, so launching replaces docking.
             auto command = std::make_unique<LaunchOrDockSquadCommand>();
             Name(command->entityIDs, {Id(m_pOwnSquad), Id(m_pOtherSquad), m_GoneID});
             command->isLaunch = true;
             return command;
         },
         {},
         {OrderType::LAUNCH}},
        // The group hyperspace flag and the rally point change no orders, for anyone.
        {"group hyperspace",
         [] {},
         [&]
         {
             // Only the absence of orders is checked here; the flag itself has a test of its own
             // below.
             auto command = std::make_unique<SetGroupHyperspaceStateCommand>();
             Name(command->entityIDs, {Id(m_pOwn), Id(m_pOther), m_GoneID});
             command->isEnabled = true;
             return command;
         },
         {},
         {}},
        {"rally point",
         [] {},
         [&]
         {
             // Takes no list of units: it names the builder, the player who sets the point and the
             // target.
             auto command = std::make_unique<MoveToRallyPointCommand>();
             command->shipBuilderID = Id(m_pA);
             command->rallySettingPlayerIndex = 0;
             command->targetID = Id(m_pB);
             return command;
         },
         {},
         {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Orders left from one case would spoil the next. The retreat case, for example, leaves a
        // retreat order on the battleship, while the dock case expects it to have none.
        for (Entity* pUnit : {m_pOwn, m_pOther, m_pOwnSquad, m_pOtherSquad})
        {
            pUnit->GetIOrderPtr()->ClearOrders();
        }
        // Gives player 1's squad an order that can be lost. A launch that reached it would turn
        // the dock order into a launch order, as it does for player 0's squad.
        m_pOtherSquad->GetIOrderPtr()->PushDockOrder(IOrder::Keep);
        c.prepare();
        // Taken after the preparation, because the stop case gives this ship a move order that
        // must survive. In the other cases the list is empty.
        const Orders otherBeforeCommand = OrderTypes(m_pOther);

        ExecuteFromPeer(*c.make(), 0);
        EXPECT_EQ(OrderTypes(m_pOwn), c.own);
        EXPECT_EQ(OrderTypes(m_pOwnSquad), c.ownSquad);
        EXPECT_EQ(OrderTypes(m_pOther), otherBeforeCommand) << "another player's ship is skipped";
        EXPECT_EQ(OrderTypes(m_pOtherSquad), Orders{OrderType::DOCK}) << "another player's squad is skipped";
    }
    // The last case leaves the battleship without orders, and the current segment is then null
    // rather than an empty order.
    EXPECT_EQ(m_pOwn->GetIOrderPtr()->GetCurrentOrderSegment(), nullptr);
}

// The auto-attack switch and range, sent by player 0 for its own battleship and player 1's: the
// first named unit's value decides, and only the sender's unit takes the new value. The range
// steps None, LocalArea, GravityWell and round again.
TEST_F(ShipOrderCommandsTest, AutoAttackSettingsChangeOnlyForTheSendersUnits)
{
    IAttacker& own = *m_pOwn->GetIAttackerPtr();
    IAttacker& other = *m_pOther->GetIAttackerPtr();
    // The steps below are counted from these starting values, so a different default has to stop
    // the test here.
    ASSERT_TRUE(own.IsAutoAttackEnabled(UISimulationContext::Simulation));
    ASSERT_EQ(own.GetAutoAttackRange(UISimulationContext::Simulation), AutoAttackRange::GravityWell);
    // Player 1's settings are recorded rather than assumed, as the test only requires that they
    // don't change.
    const bool isOtherEnabled = other.IsAutoAttackEnabled(UISimulationContext::Simulation);
    const AutoAttackRange::Enum otherRange = other.GetAutoAttackRange(UISimulationContext::Simulation);

    ToggleAutoAttackCommand toggle;
    Name(toggle.entityIDs, {Id(m_pOwn), Id(m_pOther), m_GoneID});
    ExecuteFromPeer(toggle, 0);
    EXPECT_FALSE(own.IsAutoAttackEnabled(UISimulationContext::Simulation));
    // The same command is sent twice with opposite results, on to off and off to on: the new value
    // is worked out from the unit's state when the command executes.
    ExecuteFromPeer(toggle, 0);
    EXPECT_TRUE(own.IsAutoAttackEnabled(UISimulationContext::Simulation));

    // Starting at GravityWell, the first step wraps round to None. Four steps through three values
    // end one step past the start, so a ship that had been moved along would show a different
    // range.
    const AutoAttackRange::Enum steps[] = {AutoAttackRange::None, AutoAttackRange::LocalArea,
                                           AutoAttackRange::GravityWell, AutoAttackRange::None};
    for (const AutoAttackRange::Enum expected : steps)
    {
        ChangeAutoAttackRangeCommand change;
        Name(change.entityIDs, {Id(m_pOwn), Id(m_pOther), m_GoneID});
        ExecuteFromPeer(change, 0);
        EXPECT_EQ(own.GetAutoAttackRange(UISimulationContext::Simulation), expected);
    }
    EXPECT_EQ(other.IsAutoAttackEnabled(UISimulationContext::Simulation), isOtherEnabled);
    EXPECT_EQ(other.GetAutoAttackRange(UISimulationContext::Simulation), otherRange);

    // A sender who names only another player's unit changes nothing.
    ToggleAutoAttackCommand forged;
    // Player 1's ship is the first and only name, so no unit of the sender is there to supply a
    // value or to take one.
    Name(forged.entityIDs, {Id(m_pOther)});
    ExecuteFromPeer(forged, 0);
    EXPECT_EQ(other.IsAutoAttackEnabled(UISimulationContext::Simulation), isOtherEnabled);
}

// The local player's auto-attack commands show their values in the user interface before they
// execute, and the revert takes each prediction back.
TEST_F(ShipOrderCommandsTest, AutoAttackSettingsArePredictedUntilTheyExecute)
{
    IAttacker& own = *m_pOwn->GetIAttackerPtr();
    ToggleAutoAttackCommand toggle;
    // These commands don't pass through the peer helper, so the sender has to be set by hand
    // before they are predicted or executed.
    toggle.SetSenderPlayerIndex(0);
    Name(toggle.entityIDs, {Id(m_pOwn)});
    toggle.Predict(&GetGalaxy());
    EXPECT_FALSE(own.IsAutoAttackEnabled(UISimulationContext::UI));
    EXPECT_TRUE(own.IsAutoAttackEnabled(UISimulationContext::Simulation));

    ChangeAutoAttackRangeCommand change;
    change.SetSenderPlayerIndex(0);
    Name(change.entityIDs, {Id(m_pOwn)});
    change.Predict(&GetGalaxy());
    // One object stands for two clicks. The second prediction builds on the first: GravityWell
    // becomes None, then LocalArea, while the simulation stays at GravityWell.
    change.Predict(&GetGalaxy());
    EXPECT_EQ(own.GetAutoAttackRange(UISimulationContext::UI), AutoAttackRange::LocalArea);
    EXPECT_EQ(own.GetAutoAttackRange(UISimulationContext::Simulation), AutoAttackRange::GravityWell);

    // Each command's prediction is taken back just before it executes, so its value passes from
    // the pending list to the simulation and isn't applied twice.
    toggle.RevertPrediction(&GetGalaxy());
    toggle.Execute(&GetGalaxy());
    change.RevertPrediction(&GetGalaxy());
    change.Execute(&GetGalaxy());
    EXPECT_FALSE(own.IsAutoAttackEnabled(UISimulationContext::UI));
    // One of the two range steps has executed, taking the simulation from GravityWell to None. The
    // other is still predicted, so the user interface goes on showing LocalArea.
    EXPECT_EQ(own.GetAutoAttackRange(UISimulationContext::Simulation), AutoAttackRange::None);
    EXPECT_EQ(own.GetAutoAttackRange(UISimulationContext::UI), AutoAttackRange::LocalArea) << "one still pending";
    change.RevertPrediction(&GetGalaxy());
    change.Execute(&GetGalaxy());
    // The value shown is the same as before, but it now comes from the simulation, which has made
    // the second step.
    EXPECT_EQ(own.GetAutoAttackRange(UISimulationContext::UI), AutoAttackRange::LocalArea);
    // With nothing pending, the user interface can only be showing what was executed.
    EXPECT_EQ(own.GetPendingAutoAttackRange().GetPendingCount(), 0);
    EXPECT_EQ(own.GetPendingAutoAttackEnabled().GetPendingCount(), 0);
}

// A player who has lost (a surrender takes the same path) leaves its capital ships and frigates
// without orders; another player's ships keep theirs.
TEST_F(ShipOrderCommandsTest, ALosersShipsDropTheirOrders)
{
    // The fixture has no living frigate, so one is added to cover that kind of ship beside the
    // battleship.
    Entity* const pFrigate = CreateShip(L"Frigate_Halden_Light", 0, m_pA, Vector3(0.0f, -3000.0f, 0.0f));
    for (Entity* pShip : {m_pOwn, m_pOther, pFrigate})
    {
        pShip->GetIOrderPtr()->PushMoveArbitraryOrder(Vector3(), m_pB, IOrder::Keep);
        // Makes sure there is an order to drop; otherwise the empty lists below would prove
        // nothing.
        ASSERT_EQ(OrderTypes(pShip).size(), 1u);
    }
    const Orders otherBefore = OrderTypes(m_pOther);

    // The loss is set directly on the player, without a command, and the orders must be gone as
    // soon as the call returns.
    GetGalaxy().GetPlayerSystem().GetNormalPlayer(0)->GetIPlayerPtr()->SetHasLost(true);
    EXPECT_EQ(OrderTypes(m_pOwn), Orders{});
    EXPECT_EQ(OrderTypes(pFrigate), Orders{});
    EXPECT_EQ(OrderTypes(m_pOther), otherBefore);
}

// The group hyperspace command sets the waiting-for-the-formation flag of the sender's own ships
// only, and clears it again.
TEST_F(ShipOrderCommandsTest, GroupHyperspaceSetsTheSendersShipsFlag)
{
    SetGroupHyperspaceStateCommand command;
    Name(command.entityIDs, {Id(m_pOwn), Id(m_pOther), m_GoneID});
    command.isEnabled = true;
    ExecuteFromPeer(command, 0);
    EXPECT_TRUE(m_pOwn->GetIFormationMemberPtr()->IsMovingWithFormation());
    EXPECT_FALSE(m_pOther->GetIFormationMemberPtr()->IsMovingWithFormation());
    // Sending leaves the command as it was, so the same names go out again with only the flag
    // changed.
    command.isEnabled = false;
    ExecuteFromPeer(command, 0);
    EXPECT_FALSE(m_pOwn->GetIFormationMemberPtr()->IsMovingWithFormation());
}

// The orders carry what the commands say: the move's target and reach distance or offset, the
// attack's target, the retreat's planet; with stopAllOrders clear a move waits behind the current
// order, and a mover named as the target gets none.
TEST_F(ShipOrderCommandsTest, OrdersCarryTheCommandsTargets)
{
    SetCapitalShipsMoveToTargetCommand move;
    Name(move.moverIDs, {Id(m_pOwn)});
    move.targetID = Id(m_pB);
    ExecuteFromPeer(move, 0);
    // This segment belongs to the battleship's order list, so it is read before the next command
    // changes that list.
    const IOrder::OrderSegment* pOrder = m_pOwn->GetIOrderPtr()->GetCurrentOrderSegment();
    ASSERT_NE(pOrder, nullptr);
    EXPECT_EQ(pOrder->m_target, m_pB);
    // No reach distance is set on the command; the order takes it from the target planet's move
    // area.
    EXPECT_EQ(pOrder->m_reachTolerance, m_pB->GetIOrbitBodyPtr()->GetMoveAreaRadius());

    SetCapitalShipsMoveToTargetCommand queued;
    // The squad is both a mover and the target, while the battleship is an ordinary mover, so one
    // command shows both outcomes.
    Name(queued.moverIDs, {Id(m_pOwn), Id(m_pOwnSquad)});
    queued.targetID = Id(m_pOwnSquad);
    queued.useTargetOffset = true;
    queued.targetOffset = Vector3(0.0f, 0.0f, 750.0f);
    // Keeps the move to planet B in place, so the new order goes behind it instead of replacing
    // it.
    queued.stopAllOrders = false;
    ExecuteFromPeer(queued, 0);
    // The offset also changes the kind of order: the move to the planet is MOVETOLERANCE, the one
    // with an offset is MOVEARBITRARY.
    EXPECT_EQ(OrderTypes(m_pOwn), (Orders{OrderType::MOVETOLERANCE, OrderType::MOVEARBITRARY}));
    EXPECT_EQ(m_pOwn->GetIOrderPtr()->GetNextOrderSegment()->m_offset, Vector3(0.0f, 0.0f, 750.0f));
    EXPECT_EQ(OrderTypes(m_pOwnSquad), Orders{}) << "the target is not ordered to itself";

    SetShipsRetreatCommand retreat;
    Name(retreat.moverIDs, {Id(m_pOwn)});
    ExecuteFromPeer(retreat, 0);
    // The battleship had two orders waiting; the retreat drops both and stands alone.
    ASSERT_EQ(OrderTypes(m_pOwn), Orders{OrderType::Retreat});
    // The command names no destination. Planet B is the one at the other end of the lane from A,
    // where the ship is.
    EXPECT_EQ(m_pOwn->GetIOrderPtr()->GetCurrentOrderSegment()->m_target, m_pB);
}

} // namespace
} // namespace Yarv

#include "Kt/Core/GameSaveSystem.h"
#include "Kt/Entity/Interfaces/ICheckSum.h"
#include "Kt/Entity/Interfaces/IHyperspace.h"
#include "Kt/Entity/Interfaces/IUserInterface.h"
#include "Tests/Kt/Entity/Interfaces/MovementFixture.h"
#include "Tests/Support/ReportRecorder.h"

namespace Yarv
{
namespace
{

using OT = OrderType::Enum;

// Three planets in a row, 100,000 apart and joined by lanes, and player 0's battleship near the
// first, beside a second ship of its own that serves as a target in the same well.
class IOrderTest : public Testing::MovementTest
{
protected:
    void SetUp() override
    {
        MovementTest::SetUp();
        m_pWellA = CreateWell(L"Planet_Barren", Vector3(0.0f, 0.0f, 0.0f));
        m_pWellB = CreateWell(L"Planet_Desert", Vector3(100000.0f, 0.0f, 0.0f));
        Connect(m_pWellA, m_pWellB);
        m_pShip = CreateShip(L"CapitalShip_Halden_Battleship", 0, m_pWellA, Vector3(3000.0f, 0.0f, 0.0f));
        m_pFriend = CreateShip(L"Frigate_Halden_Light", 0, m_pWellA, Vector3(6000.0f, 0.0f, 0.0f));
    }

    IOrder& Orders() { return *m_pShip->GetIOrderPtr(); }

    Entity* m_pWellA = nullptr;
    Entity* m_pWellB = nullptr;
    Entity* m_pShip = nullptr;
    Entity* m_pFriend = nullptr;
};

// A push that keeps the queue appends behind the unit's move; one that clears it drops the move and
// its segments and starts the new order at once.
TEST_F(IOrderTest, PushModesKeepOrClearTheQueue)
{
    struct Case
    {
        int mode;
        std::vector<OT> orders;
        int moveSegments;
    };
    const Case cases[] = {
        {IOrder::Keep, {OrderType::MOVETOLERANCE, OrderType::ATTACK}, 1},
        {IOrder::Clear, {OrderType::ATTACK}, 0},
        {IOrder::ClearAndLeaveFormation, {OrderType::ATTACK}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        Orders().PushMoveToleranceOrder(m_pWellA, 500.0f, IOrder::ClearAndLeaveFormation);
        ASSERT_EQ(OrderTypes(m_pShip), std::vector<OT>{OrderType::MOVETOLERANCE});
        ASSERT_EQ(m_pShip->GetIMovePtr()->GetSegmentCount(), 1);

        Orders().PushAttackOrder(m_pFriend, c.mode);
        EXPECT_EQ(OrderTypes(m_pShip), c.orders);
        EXPECT_EQ(m_pShip->GetIMovePtr()->GetSegmentCount(), c.moveSegments);
        Orders().ClearOrders();
    }
}

// An automatic ability order goes in front and starts, and the move it interrupts waits behind it.
// The battleship has no mine field ability, so the order's missing ability is reported, by the
// order's start and by the use-ability routine that starts with it.
TEST_F(IOrderTest, AnAbilityOrderGoesInFrontOfTheCurrentOne)
{
    Orders().PushMoveToleranceOrder(m_pFriend, 500.0f, IOrder::ClearAndLeaveFormation);
    {
        Testing::ExpectedReports missingAbility;
        Orders().PushUseTargetAbilityAutoOrder(Vector3(), EntityDefName(L"Ability_Halden_MineField"), m_pFriend,
                                               IOrder::Keep);
        EXPECT_EQ(missingAbility.GetExpressions(),
                  (std::vector<std::wstring>{L"ability != 0", L"ability != NULL", L"ability != NULL"}));
    }
    EXPECT_EQ(OrderTypes(m_pShip), (std::vector<OT>{OrderType::USETARGETABILITYAUTO, OrderType::MOVETOLERANCE}));
    EXPECT_EQ(Orders().GetCurrentOrderSegment()->m_abilityIndex, -1);
}

// A ship charging its jump keeps the order that took it there at the front, aimed at the jump's
// destination, when its orders are cleared; its move segments stay, and what it is told next waits
// behind the jump.
TEST_F(IOrderTest, AShipLockedInHyperspaceKeepsItsJumpOrderAfterAClear)
{
    Orders().PushMoveToleranceOrder(m_pWellB, 500.0f, IOrder::ClearAndLeaveFormation);
    m_pShip->GetIMovePtr()->Update();
    const std::vector<std::wstring> route = {L"m_exitGravityWell", L"m_rotateToCharge", L"m_hyperspaceToPosition",
                                             L"m_goToPosition"};
    ASSERT_EQ(SegmentKinds(m_pShip), route);
    m_pShip->GetIHyperspacePtr()->SetState(IHyperspace::STATE_CHARGING);

    Orders().ClearOrders();
    ASSERT_EQ(OrderTypes(m_pShip), std::vector<OT>{OrderType::MOVETOLERANCE});
    EXPECT_EQ(Orders().GetCurrentOrderSegment()->m_target, m_pWellB);
    EXPECT_EQ(SegmentKinds(m_pShip), route);

    Orders().PushMoveArbitraryOrder(Vector3(), m_pWellA, IOrder::ClearAndLeaveFormation);
    EXPECT_EQ(OrderTypes(m_pShip), (std::vector<OT>{OrderType::MOVETOLERANCE, OrderType::MOVEARBITRARY}));
    EXPECT_EQ(SegmentKinds(m_pShip), route);
    m_pShip->GetIHyperspacePtr()->SetState(IHyperspace::STATE_NONE);
}

// LAUNCH counts as automatic: it does not stamp the squad's last user-order time, and clearing the
// queue for it records where the squad was left only when the order it replaces was a user order.
TEST_F(IOrderTest, LaunchIsAutomaticForTheUserOrderTimeAndTheLeftPosition)
{
    Entity* const pSquad = GetGalaxy().CreateEntity(EntityDefName(L"Squad_Halden_Bomber"));
    pSquad->GetIPlayerOwnedPtr()->SetPlayerIndex(0, true);
    pSquad->GetIChildPtr()->SetParent(m_pWellA);
    GetGalaxy().FlushCreatedEntities();
    IOrder& squad = *pSquad->GetIOrderPtr();
    const IUserInterface& userInterface = *pSquad->GetIUserInterfacePtr();

    squad.PushLaunchOrder(IOrder::Clear);
    EXPECT_EQ(userInterface.GetLastUserOrderTime(), -1.0);
    EXPECT_EQ(squad.GetPreAutoActionTarget(), nullptr) << "nothing was current: nothing to record";

    squad.PushDockOrder(IOrder::Clear);
    EXPECT_NE(userInterface.GetLastUserOrderTime(), -1.0);
    EXPECT_EQ(squad.GetPreAutoActionTarget(), m_pWellA) << "a user order always records";

    squad.SetPreAutoActionPosition(nullptr, GalaxyPositionOffset());
    squad.PushLaunchOrder(IOrder::Clear);
    EXPECT_EQ(squad.GetPreAutoActionTarget(), m_pWellA) << "the docking it replaces was a user order";
    EXPECT_EQ(OrderTypes(pSquad), std::vector<OT>{OrderType::LAUNCH});
}

// The flash of an order or a selection starts at 1 and fades out over three real seconds; a
// selection's flash counts only while the entity stays selected, and a selection also counts as an
// order. An entity never ordered nor selected does not flash.
TEST_F(IOrderTest, AnOrderOrASelectionFlashesForThreeSecondsAndADeselectedEntityShowsNoSelectionFlash)
{
    IUserInterface& userInterface = *m_pShip->GetIUserInterfacePtr();
    EXPECT_EQ(userInterface.GetFlash(100.0), 0.0f);

    struct Case
    {
        double at;
        float flash;
    };
    userInterface.SetLastUserOrderTime(10.0);
    for (const Case& c : {Case{10.0, 1.0f}, Case{11.5, 0.5f}, Case{13.0, 0.0f}, Case{20.0, 0.0f}})
    {
        EXPECT_FLOAT_EQ(userInterface.GetFlash(c.at), c.flash) << c.at;
    }

    // Selecting at 20 flashes as an order would; deselecting at 21 leaves the order's flash alone.
    userInterface.SetSelected(true, 20.0);
    EXPECT_FLOAT_EQ(userInterface.GetFlash(20.75), 0.75f);
    userInterface.SetSelected(true, 22.0);
    EXPECT_FLOAT_EQ(userInterface.GetFlash(22.0), 1.0f / 3.0f) << "staying selected is no new change";
    userInterface.SetLastUserOrderTime(-1.0);
    EXPECT_FLOAT_EQ(userInterface.GetFlash(21.5), 0.5f) << "the selection's own flash";
    userInterface.SetSelected(false, 21.0);
    EXPECT_FALSE(userInterface.IsSelected());
    EXPECT_EQ(userInterface.GetFlash(21.5), 0.0f) << "a deselected entity shows no selection flash";
}

// Removing the target of the second and fourth orders leaves the first and third in order, and the
// first goes on as it was: it is not started again.
TEST_F(IOrderTest, RemovingATargetKeepsTheOtherOrdersWithoutRestartingTheFirst)
{
    Entity* const pOther = CreateShip(L"Frigate_Halden_Light", 0, m_pWellA, Vector3(-6000.0f, 0.0f, 0.0f));
    Orders().PushMoveArbitraryOrder(Vector3(100.0f, 0.0f, 0.0f), m_pWellA, IOrder::Keep);
    Orders().PushMoveToleranceOrder(pOther, 300.0f, IOrder::Keep);
    Orders().PushMoveToleranceOrder(m_pFriend, 300.0f, IOrder::Keep);
    Orders().PushAttackOrder(pOther, IOrder::Keep);
    IMove::MoveSegment* const pLeg = m_pShip->GetIMovePtr()->GetCurrentMoveSegment();
    ASSERT_NE(pLeg, nullptr);
    pLeg->m_tolerance = 1234.0f;

    Orders().RemoveOrdersWithTarget(pOther);
    EXPECT_EQ(OrderTypes(m_pShip), (std::vector<OT>{OrderType::MOVEARBITRARY, OrderType::MOVETOLERANCE}));
    EXPECT_EQ(Orders().GetNextOrderSegment()->m_target, m_pFriend);
    ASSERT_EQ(m_pShip->GetIMovePtr()->GetCurrentMoveSegment(), pLeg);
    EXPECT_EQ(pLeg->m_tolerance, 1234.0f);
}

// Releasing a target of the queue at the front starts the next order; released ships leave the
// order and move systems.
TEST_F(IOrderTest, ATargetLeavingTheGalaxyStartsTheNextOrder)
{
    Orders().PushMoveToleranceOrder(m_pFriend, 300.0f, IOrder::Keep);
    Orders().PushMoveArbitraryOrder(Vector3(), m_pWellA, IOrder::Keep);
    GetGalaxy().ReleaseEntity(m_pFriend);
    GetGalaxy().FlushReleasedEntities();
    EXPECT_EQ(OrderTypes(m_pShip), std::vector<OT>{OrderType::MOVEARBITRARY});
    ASSERT_EQ(m_pShip->GetIMovePtr()->GetSegmentCount(), 1);
    EXPECT_EQ(m_pShip->GetIMovePtr()->GetCurrentMoveSegment()->m_target, m_pWellA);
}

// A saved queue loads into the same orders in the same order, with the same checksum.
TEST_F(IOrderTest, ASavedQueueLoadsInOrderWithItsCheckSum)
{
    Orders().PushMoveArbitraryOrder(Vector3(100.0f, 0.0f, 0.0f), m_pWellA, IOrder::Keep);
    Orders().PushMoveToleranceOrder(m_pFriend, 300.0f, IOrder::Keep);
    Orders().PushAttackOrder(m_pFriend, IOrder::Keep);
    const int shipID = m_pShip->GetEntityID();
    const int friendID = m_pFriend->GetEntityID();
    const std::vector<OT> orders = OrderTypes(m_pShip);
    ASSERT_EQ(orders.size(), 3u);
    const uint32_t checkSum = m_pShip->GetICheckSumPtr()->GetCheckSum();
    const CheckSum queueCheckSum = Orders().GetCheckSum();

    ASSERT_TRUE(m_Game.GetSaveSystem().Save(GameSaveType::SavedSinglePlayer, L"Orders", GetGalaxy(), false));
    m_Game.ReleaseGame(false);
    m_Game.CreateGame();
    ASSERT_TRUE(m_Game.StartSimulationFromSave(GameSaveType::SavedSinglePlayer, L"Orders"));
    const Entity* const pLoaded = GetGalaxy().GetEntityByID(shipID);
    ASSERT_NE(pLoaded, nullptr);
    EXPECT_EQ(OrderTypes(pLoaded), orders);
    EXPECT_EQ(pLoaded->GetIOrderPtr()->GetCheckSum(), queueCheckSum);
    EXPECT_EQ(pLoaded->GetICheckSumPtr()->GetCheckSum(), checkSum);
    EXPECT_EQ(pLoaded->GetIOrderPtr()->GetNextOrderSegment()->m_target->GetEntityID(), friendID);
}

} // namespace
} // namespace Yarv

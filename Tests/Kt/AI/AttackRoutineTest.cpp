#include "Kt/AI/Routine_CapitalShip_AttackTarget.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Tests/Kt/Entity/Interfaces/CombatFixture.h"

#include <cmath>

namespace Yarv
{
namespace
{

using Testing::CombatShipValues;

// Capital ships with one weapon reaching 1000 in each layout (guns forward; guns on the sides, which
// makes a broadside ship; guns forward tilted by 20 degrees), and an unarmed frigate to shoot at.
class AttackRoutineTest : public Testing::CombatTest
{
protected:
    std::vector<std::pair<std::string, CombatShipValues>> GetShips() const override
    {
        CombatShipValues forward;
        forward.isCapitalShip = true;
        forward.weapons.push_back(Testing::MakeTestWeapon(10.0f, 1000.0f, 1.0f));
        CombatShipValues broadside = forward;
        broadside.weapons.clear();
        broadside.weapons.push_back(Testing::MakeTestWeapon(0.0f, 1000.0f, 1.0f, WeaponType::Projectile, 0.0f, 10.0f));
        CombatShipValues tilted = forward;
        tilted.alignment = FiringAlignmentType::TiltForward;
        tilted.tiltAngle = 20.0f * MathConst::Pi() / 180.0f;
        CombatShipValues target;
        target.hull = 100000.0f;
        return {{"Forward", forward}, {"Broadside", broadside}, {"Tilted", tilted}, {"Target", target}};
    }

    static const IMove::MoveSegment* Front(Entity* pShip) { return pShip->GetIMovePtr()->GetCurrentMoveSegment(); }
};

// Ordered to attack a target 3000 ahead, a ship with guns reaching 1000 closes in to 900 of it (a
// target that can move is approached a little inside the range). Once within range it stops closing
// and turns so that its weapons bear: straight at the target, at the target tilted 20 degrees about its
// own right axis, or with its side to the target. The ships face along z, the target lies along z.
TEST_F(AttackRoutineTest, AShipKeepsInRangeAndTurnsItsWeaponsToBearByItsLayout)
{
    struct Case
    {
        const wchar_t* kind;
        Vector3 facing;
    };
    const float tiltCos = 0.93969262f; // cos 20 degrees
    const float tiltSin = 0.34202014f;
    const Case cases[] = {
        {L"Forward", Vector3(0.0f, 0.0f, 1.0f)},
        {L"Tilted", Vector3(0.0f, -tiltSin, tiltCos)},
        {L"Broadside", Vector3(1.0f, 0.0f, 0.0f)},
    };
    float x = 0.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Testing::ToNarrow(c.kind));
        x += 20000.0f;
        Entity* const pShip = Spawn(c.kind, 0, Vector3(x, 0.0f, 0.0f));
        Entity* const pTarget = Spawn(L"Target", 1, Vector3(x, 0.0f, 3000.0f));
        pShip->GetIOrderPtr()->PushAttackOrder(pTarget, IOrder::ClearAndLeaveFormation);
        ASSERT_EQ(pShip->GetIAttackerPtr()->GetCurrentTarget(), pTarget);
        const IMove::MoveSegment* pMove = Front(pShip);
        ASSERT_NE(pMove, nullptr);
        EXPECT_TRUE(pMove->m_goToPosition);
        EXPECT_EQ(pMove->m_target, pTarget);
        EXPECT_FLOAT_EQ(pMove->m_tolerance, 900.0f);

        // Arrived within range (500 apart, edge to edge, the ships have no size): it faces.
        pShip->GetIMovePtr()->Stop();
        GalaxyBasis basis = ISpatial::GetEntityBasis(pShip);
        basis.position = GalaxyPosition(0, 0, 0, Vector3(x, 0.0f, 2500.0f));
        pShip->GetISpatialModificationPtr()->SetSpatialBasis(basis);
        pShip->GetIOrderPtr()->GetOrderAI().GetRoutine(OrderType::ATTACK)->Update(0.0f);
        const IMove::MoveSegment* pFace = Front(pShip);
        ASSERT_NE(pFace, nullptr);
        ASSERT_TRUE(pFace->m_faceDirection);
        EXPECT_NEAR(pFace->m_direction.x, c.facing.x, 1e-5f);
        EXPECT_NEAR(pFace->m_direction.y, c.facing.y, 1e-5f);
        EXPECT_NEAR(pFace->m_direction.z, c.facing.z, 1e-5f);
        EXPECT_EQ(pShip->GetIOrderPtr()->GetCurrentOrderType(), OrderType::ATTACK);
    }
}

// A fleeing target is chased through a point half a range short of it and never counts as reached;
// a target that stops fleeing is approached again. With its auto-attack range None, a ship on an
// automatic attack holds its place and only turns. A target that can no longer be attacked ends the
// routine.
TEST_F(AttackRoutineTest, AShipChasesAFleeingTargetHoldsPositionUnderRangeNoneAndEndsWithItsTarget)
{
    Entity* const pShip = Spawn(L"Forward", 0, Vector3());
    Entity* const pTarget = Spawn(L"Target", 1, Vector3(0.0f, 0.0f, 3000.0f));
    SetVelocity(pTarget, Vector3(0.0f, 0.0f, 100.0f));
    ASSERT_TRUE(Routine_CapitalShip_AttackTarget::IsTargetMovingAway(pShip, pTarget));
    pShip->GetIOrderPtr()->PushAttackOrder(pTarget, IOrder::ClearAndLeaveFormation);
    const IMove::MoveSegment* pChase = Front(pShip);
    ASSERT_NE(pChase, nullptr);
    EXPECT_TRUE(pChase->m_goThruPosition);
    EXPECT_NEAR(pChase->m_offset.z, -500.0f, 1e-3f);

    SetVelocity(pTarget, Vector3(0.0f, 0.0f, -100.0f));
    Routine* const pRoutine = pShip->GetIOrderPtr()->GetOrderAI().GetRoutine(OrderType::ATTACK);
    pRoutine->Update(0.0f);
    const IMove::MoveSegment* pApproach = Front(pShip);
    ASSERT_NE(pApproach, nullptr);
    EXPECT_TRUE(pApproach->m_goToPosition) << "a target no longer fleeing is approached to range";

    Entity* const pHolder = Spawn(L"Forward", 0, Vector3(20000.0f, 0.0f, 0.0f));
    pHolder->GetIAttackerPtr()->SetAutoAttackRange(AutoAttackRange::None);
    Entity* const pFar = Spawn(L"Target", 1, Vector3(23000.0f, 0.0f, 0.0f));
    pHolder->GetIOrderPtr()->PushAttackAutoOrder(pFar, IOrder::Clear, false);
    ASSERT_EQ(pHolder->GetIOrderPtr()->GetCurrentOrderType(), OrderType::ATTACKAUTO);
    pHolder->GetIOrderPtr()->GetOrderAI().GetRoutine(OrderType::ATTACKAUTO)->Update(0.0f);
    const IMove::MoveSegment* pTurn = Front(pHolder);
    ASSERT_NE(pTurn, nullptr);
    EXPECT_TRUE(pTurn->m_faceDirection) << "no move, only the turn";
    EXPECT_NEAR(pTurn->m_direction.x, 1.0f, 1e-5f);

    pShip->GetIAttackerPtr()->ClearUserTarget();
    pShip->GetIAttackerPtr()->ClearAITarget();
    pRoutine->Update(0.0f);
    EXPECT_TRUE(pRoutine->IsDone());
    EXPECT_TRUE(pShip->GetIMovePtr()->IsSegmentListEmpty());
}

} // namespace
} // namespace Yarv

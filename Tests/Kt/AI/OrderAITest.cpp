#include "Kt/AI/OrderAI.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/AI/Routine.h"
#include "Kt/Entity/Interfaces/IAbility.h"
#include "Kt/Entity/Interfaces/IAbilityContainer.h"
#include "Kt/Entity/Interfaces/IAntiMatterPool.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/IAutoRotate.h"
#include "Kt/Entity/Interfaces/IBombPlanet.h"
#include "Kt/Entity/Interfaces/IBuildOverTime.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IFleet.h"
#include "Kt/Entity/Interfaces/IFleetMember.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Support/PlanetResources.h"
#include "Tests/Engine/Archive/ArchiveTestSupport.h"
#include "Tests/Kt/Entity/Interfaces/MovementFixture.h"

#include <string>

namespace Yarv
{
namespace
{

// Counts its hooks; may finish itself as it starts.
class CountingRoutine : public Routine
{
public:
    explicit CountingRoutine(bool isFinishingAtStart) : Routine(nullptr), m_IsFinishingAtStart(isFinishingAtStart) {}
    void Update(float) override {}

    int starts = 0;
    int finishes = 0;

protected:
    void OnStart() override
    {
        ++starts;
        if (m_IsFinishingAtStart)
        {
            Finish();
        }
    }
    void OnFinish() override { ++finishes; }

private:
    bool m_IsFinishingAtStart;
};

// A routine never started counts as done and saves so; the finish hook runs once per start however
// often the routine is finished, also when its own start hook finishes it.
TEST(RoutineTest, StartAndFinishRunTheirHooksOncePerRun)
{
    CountingRoutine routine(false);
    EXPECT_TRUE(routine.IsDone());
    EXPECT_EQ(routine.GetCheckSum(), 1u);
    Testing::ArchiveFile file;
    routine.Save(file.OpenForWrite(FileArchiveSystem::KIND_TEXT));
    file.Close();
    EXPECT_EQ(file.GetBody(), "isDone TRUE\r\n");

    routine.Finish();
    EXPECT_EQ(routine.finishes, 0) << "a routine never started has nothing to finish";
    routine.Start();
    EXPECT_FALSE(routine.IsDone());
    EXPECT_EQ(routine.GetCheckSum(), 0u);
    routine.Finish();
    routine.Finish();
    EXPECT_EQ(routine.finishes, 1);

    CountingRoutine quitter(true);
    quitter.Start();
    EXPECT_TRUE(quitter.IsDone());
    EXPECT_EQ(quitter.starts, 1);
    EXPECT_EQ(quitter.finishes, 1);
}

class OrderAITest : public Testing::MovementTest
{
protected:
    void SetUp() override
    {
        MovementTest::SetUp();
        m_pWell = CreateWell(L"Planet_Barren", Vector3());
        m_pShip = CreateShip(L"CapitalShip_Halden_Battleship", 0, m_pWell, Vector3(3000.0f, 0.0f, 0.0f));
    }

    IOrder& Orders() { return *m_pShip->GetIOrderPtr(); }

    Entity* m_pWell = nullptr;
    Entity* m_pShip = nullptr;
};

// The fast update completes an order once its routine is done: a move whose leg ended as it started
// finishes its routine at the first update and is completed at the next, and so is an espionage
// order given to a ship that is no envoy; an order kind that no routine serves never completes.
TEST_F(OrderAITest, TheFastUpdateCompletesOrdersWhoseRoutineIsDone)
{
    struct Case
    {
        const char* name;
        OrderType::Enum order;
        int updatesToComplete; // 0: never
    };
    const Case cases[] = {
        {"move ended at once", OrderType::MOVETOLERANCE, 2},
        {"espionage without an envoy", OrderType::ENVOYESPIONAGE, 2},
        {"no routine", OrderType::DOCK, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        IOrder::OrderSegment segment;
        segment.m_owner = m_pShip;
        segment.m_order = c.order;
        if (c.order == OrderType::MOVETOLERANCE)
        {
            // The well's centre is nearer than the tolerance: the leg is done as it starts.
            segment.m_target = m_pWell;
            segment.m_reachTolerance = 5000.0f;
        }
        Orders().PushNewOrder(segment, true, IOrder::ClearAndLeaveFormation);
        ASSERT_EQ(Orders().GetCurrentOrderType(), c.order);
        for (int update = 1; update <= 3; ++update)
        {
            Orders().FastAIUpdate(0.0f);
            const bool isCompleted = c.updatesToComplete != 0 && update >= c.updatesToComplete;
            EXPECT_EQ(Orders().GetCurrentOrderType(), isCompleted ? OrderType::NONE : c.order) << "update " << update;
        }
        Orders().ClearOrders();
    }
}

// An idle unit turns to the heading of its last order, levelled into its gravity well's plane.
TEST_F(OrderAITest, AnIdleUnitFacesItsLastHeadingInItsWellsPlane)
{
    Entity* const pMark = CreateShip(L"Frigate_Halden_Light", 0, m_pWell, Vector3(3000.0f, 4000.0f, 3000.0f));
    Orders().PushMoveToleranceOrder(pMark, 10.0f, IOrder::ClearAndLeaveFormation);
    Orders().FastAIUpdate(0.0f);
    Orders().ClearOrders();

    Orders().SlowAIUpdate();
    const IMove::MoveSegment* const pFace = m_pShip->GetIMovePtr()->GetCurrentMoveSegment();
    ASSERT_NE(pFace, nullptr);
    EXPECT_TRUE(pFace->m_faceDirection);
    EXPECT_NEAR(pFace->m_direction.x, 0.0f, 1e-6f);
    EXPECT_NEAR(pFace->m_direction.y, 0.0f, 1e-6f);
    EXPECT_NEAR(pFace->m_direction.z, 1.0f, 1e-6f);
}

// An idle star base turns to its heading like a ship while its auto-rotation faces no way; one whose
// auto-rotation faces its gravity well is left to that turning. (Our star bases face no way, so the
// test turns the definition for the second look and puts it back.)
TEST_F(OrderAITest, AnIdleStructureFacingItsWellIsLeftToItsAutoRotation)
{
    Entity* const pBase = CreateShip(L"StarBase_Halden", 0, m_pWell, Vector3(5000.0f, 0.0f, 0.0f));
    // Pitched up out of the well's plane: levelled, its heading is no longer where it faces.
    GalaxyBasis pitched = ISpatial::GetEntityBasis(pBase);
    pitched.rotation.SetOrientation(Vector3(0.0f, 0.6f, 0.8f), Vector3(0.0f, 0.8f, -0.6f));
    pBase->GetISpatialModificationPtr()->SetSpatialBasis(pitched);
    pBase->GetIBuildOverTimePtr()->FinishConstructionAtOnce(0);
    IOrder& orders = *pBase->GetIOrderPtr();
    IMove& move = *pBase->GetIMovePtr();
    auto& def = const_cast<IAutoRotateDef&>(pBase->GetIAutoRotatePtr()->GetAutoRotateDef());
    ASSERT_EQ(def.rotateFacingType, RotateFacingType::None);
    orders.SlowAIUpdate();
    ASSERT_NE(move.GetCurrentMoveSegment(), nullptr);
    EXPECT_TRUE(move.GetCurrentMoveSegment()->m_faceDirection);

    move.Stop();
    def.rotateFacingType = RotateFacingType::TowardsOrbitBody;
    orders.SlowAIUpdate();
    def.rotateFacingType = RotateFacingType::None;
    EXPECT_EQ(move.GetCurrentMoveSegment(), nullptr);
}

// The routine that serves each order kind, by its class.
std::string RoutineKind(const Routine* pRoutine)
{
    if (pRoutine == nullptr)
    {
        return "none";
    }
    if (dynamic_cast<const Routine_CapitalShip_AttackTarget*>(pRoutine) != nullptr)
    {
        return "attack";
    }
    if (dynamic_cast<const Routine_CapitalShip_BombPlanet*>(pRoutine) != nullptr)
    {
        return "bomb";
    }
    if (dynamic_cast<const Routine_CapitalShip_Explore*>(pRoutine) != nullptr)
    {
        return "explore";
    }
    if (dynamic_cast<const Routine_MoveToTarget*>(pRoutine) != nullptr)
    {
        return "move";
    }
    if (dynamic_cast<const Routine_CapitalShip_UseTargetAbility*>(pRoutine) != nullptr)
    {
        return "ability";
    }
    if (dynamic_cast<const Routine_EnvoyEspionage*>(pRoutine) != nullptr)
    {
        return "espionage";
    }
    return "other";
}

TEST_F(OrderAITest, EachOrderKindIsServedByItsRoutine)
{
    const char* const expected[OrderType::Count] = {
        "none",    "attack",  "attack", "bomb", "bomb", "explore", "move", "move", "move",
        "ability", "ability", "none",   "none", "none", "move",    "move", "move", "espionage",
    };
    OrderAI& ai = Orders().GetOrderAI();
    for (int type = 0; type < OrderType::Count; ++type)
    {
        EXPECT_EQ(RoutineKind(ai.GetRoutine(static_cast<OrderType::Enum>(type))), expected[type])
            << OrderType::ToString(static_cast<OrderType::Enum>(type));
    }
}

// An idle ship whose auto-attack is on engages an enemy that comes within reach by itself; with
// auto-attack off it does not. Taken beyond its leash on that automatic attack, it drops its target
// and walks back to where it was left; so does an idle ship pushed more than four of its radii away.
TEST_F(OrderAITest, AnIdleShipEngagesAnEnemyInReachAndWalksBackBeyondItsLeash)
{
    for (int player = 0; player < 2; ++player)
    {
        GetGalaxy().GetPlayerSystem().GetNormalPlayer(player)->GetIPlayerPtr()->AddDetectedOrbitBody(*m_pWell);
    }
    IAttacker& attacker = *m_pShip->GetIAttackerPtr();
    attacker.SetAutoAttackRange(AutoAttackRange::LocalArea);
    Entity* const pEnemy = CreateShip(L"Frigate_Sorr_Light", 1, m_pWell, Vector3(4000.0f, 0.0f, 0.0f));

    attacker.SetAutoAttackEnabled(false);
    Orders().SlowAIUpdate();
    EXPECT_EQ(Orders().GetCurrentOrderType(), OrderType::NONE) << "auto-attack off";

    attacker.SetAutoAttackEnabled(true);
    Orders().SlowAIUpdate();
    ASSERT_EQ(Orders().GetCurrentOrderType(), OrderType::ATTACKAUTO);
    EXPECT_EQ(Orders().GetCurrentOrderSegment()->m_target, pEnemy);
    EXPECT_EQ(attacker.GetCurrentTarget(), pEnemy);
    EXPECT_FALSE(m_pShip->GetIMovePtr()->IsSegmentListEmpty()) << "the attack routine closes in";

    // Chased 9000 from where it was left (beyond the local area's 7500), it turns back.
    auto moveShipTo = [this](const Vector3& offset)
    {
        GalaxyBasis basis = ISpatial::GetEntityBasis(m_pShip);
        basis.position = ISpatial::GetEntityPosition(m_pWell) + offset;
        m_pShip->GetISpatialModificationPtr()->SetSpatialBasis(basis);
    };
    moveShipTo(Vector3(12000.0f, 0.0f, 0.0f));
    pEnemy->GetISpatialModificationPtr()->SetSpatialBasis(At(Vector3(13000.0f, 0.0f, 0.0f)));
    Orders().SlowAIUpdate();
    ASSERT_EQ(Orders().GetCurrentOrderType(), OrderType::MOVEARBITRARYAUTO);
    const IOrder::OrderSegment* const pBack = Orders().GetCurrentOrderSegment();
    EXPECT_EQ(pBack->m_target, m_pWell);
    EXPECT_NEAR(pBack->m_offset.x, 3000.0f, 1e-2f);
    EXPECT_EQ(attacker.GetAITarget(), nullptr);

    // Idle, 4 radii is the leash.
    Orders().ClearOrders();
    attacker.SetAutoAttackEnabled(false);
    Orders().RecordPreAutoActionPosition();
    const float radius = ISpatial::GetEntityRadius(m_pShip);
    moveShipTo(Vector3(12000.0f + 3.9f * radius, 0.0f, 0.0f));
    Orders().SlowAIUpdate();
    EXPECT_NE(Orders().GetCurrentOrderType(), OrderType::MOVEARBITRARYAUTO) << "within its leash";
    moveShipTo(Vector3(12000.0f + 4.1f * radius, 0.0f, 0.0f));
    Orders().SlowAIUpdate();
    ASSERT_EQ(Orders().GetCurrentOrderType(), OrderType::MOVEARBITRARYAUTO);
    EXPECT_NEAR(Orders().GetCurrentOrderSegment()->m_offset.x, 12000.0f, 1e-2f);
}

// A fleet follower that may not move to attack keeps to its automatic order while its leader stays in
// its gravity well, and walks back to where it was left once the leader is ordered to another well.
TEST_F(OrderAITest, AFleetFollowerWithoutAChaseWalksBackWhenItsLeaderHeadsForAnotherWell)
{
    Entity* const pOtherWell = CreateWell(L"Planet_Barren", Vector3(200000.0f, 0.0f, 0.0f));
    Entity* const pFollower = CreateShip(L"Frigate_Halden_Light", 0, m_pWell, Vector3(3000.0f, 0.0f, 1000.0f));
    IFleet::CreateFleet(m_pShip, {m_pShip, pFollower});
    ASSERT_TRUE(IFleetMember::IsEntityFleetFollower(pFollower));
    pFollower->GetIAttackerPtr()->SetCanMoveToAttack(false);
    IOrder& follower = *pFollower->GetIOrderPtr();
    follower.RecordPreAutoActionPosition();
    follower.PushMoveArbitraryAutoOrder(Vector3(5000.0f, 0.0f, 5000.0f), m_pWell, IOrder::Clear);

    follower.SlowAIUpdate();
    ASSERT_EQ(follower.GetCurrentOrderType(), OrderType::MOVEARBITRARYAUTO);
    EXPECT_NEAR(follower.GetCurrentOrderSegment()->m_offset.z, 5000.0f, 1e-2f) << "the leader stays";

    Orders().PushMoveToleranceOrder(pOtherWell, 10.0f, IOrder::ClearAndLeaveFormation);
    follower.SlowAIUpdate();
    ASSERT_EQ(follower.GetCurrentOrderType(), OrderType::MOVEARBITRARYAUTO);
    EXPECT_EQ(follower.GetCurrentOrderSegment()->m_target, m_pWell);
    EXPECT_NEAR(follower.GetCurrentOrderSegment()->m_offset.x, 3000.0f, 1e-2f);
    EXPECT_NEAR(follower.GetCurrentOrderSegment()->m_offset.z, 1000.0f, 1e-2f);
}

// A ship on its way casts its repair field by itself only once the friendly ships within the field's
// reach have lost 500 hull between them (the field's budget at its level 0): with the fleet whole, or
// 300 hull lost, the ship keeps its move; 300 more, lost by a second ship, start the cast.
TEST_F(OrderAITest, ARepairFieldIsCastByItselfOnlyOnceTheShipsAroundHaveLostEnoughHull)
{
    Entity* const pFirst = CreateShip(L"Frigate_Halden_Light", 0, m_pWell, Vector3(4000.0f, 0.0f, 0.0f));
    Entity* const pSecond = CreateShip(L"Frigate_Halden_Light", 0, m_pWell, Vector3(3000.0f, 0.0f, 1000.0f));
    Entity* const pMark = CreateShip(L"Frigate_Halden_Light", 0, m_pWell, Vector3(-9000.0f, 0.0f, 0.0f));
    const IAbilityContainer& abilities = *m_pShip->GetIAbilityContainerPtr();
    const int slot = abilities.GetAbilityIndex(EntityDefName(L"Ability_Halden_RepairField"));
    ASSERT_NE(slot, -1);
    IAbility& field = *abilities.GetAbility(slot)->GetIAbilityPtr();
    ASSERT_TRUE(field.IsAutoCastEnabled(UISimulationContext::Simulation)) << "on by default";
    // A capital ship learns its field's first level with a point.
    ASSERT_EQ(field.GetLevel(UISimulationContext::Simulation), -1);
    field.IncreaseLevel();
    m_pShip->GetIAntiMatterPoolPtr()->AddAntiMatter(300.0f);
    ASSERT_TRUE(field.CanUseAbility(false, false, UISimulationContext::Simulation));
    Orders().PushMoveToleranceOrder(pMark, 10.0f, IOrder::ClearAndLeaveFormation);

    struct Step
    {
        const char* name;
        Entity* pDamaged;
        OrderType::Enum order;
    };
    const Step steps[] = {
        {"the fleet whole", nullptr, OrderType::MOVETOLERANCE},
        {"300 lost", pFirst, OrderType::MOVETOLERANCE},
        {"600 lost", pSecond, OrderType::USETARGETABILITYAUTO},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        if (step.pDamaged != nullptr)
        {
            IDamage& damage = *step.pDamaged->GetIDamagePtr();
            ASSERT_FLOAT_EQ(damage.GetMaxHullPoints(), 900.0f);
            damage.SetCurrentHullPoints(600.0f);
        }
        Orders().SlowAIUpdate();
        EXPECT_EQ(Orders().GetCurrentOrderType(), step.order);
    }
    EXPECT_EQ(Orders().GetCurrentOrderSegment()->m_abilityIndex, slot);
}

// A ship ordered to bomb an enemy planet from 12,000 out flies into its bombing range (3,000, edge to
// edge) and bombs it, one bomb every 8 seconds: each takes 60 of the planet's infrastructure and one
// of its people, of which the planet wins back a little in between. The order stays on all along.
TEST_F(OrderAITest, AShipOrderedToBombAPlanetFliesIntoRangeAndBombsIt)
{
    IPlanet& planet = *m_pWell->GetIPlanetPtr();
    planet.StartColonizing(1, 0.0f, true, false);
    GetGalaxy().FlushCreatedEntities();
    ASSERT_EQ(IPlayerOwned::GetEntityPlayerOwnerIndex(m_pWell), 1);
    planet.AdjustHealth(planet.GetMaxHealth() - planet.GetHealth());
    // More than the planet holds: it keeps as many as it can.
    planet.GetPlanetResources().SetPopulation(50.0f);
    GetGalaxy().GetPlayerSystem().GetNormalPlayer(0)->GetIPlayerPtr()->AddDetectedOrbitBody(*m_pWell);
    GalaxyBasis basis = ISpatial::GetEntityBasis(m_pShip);
    basis.position = ISpatial::GetEntityPosition(m_pWell) + Vector3(12000.0f, 0.0f, 0.0f);
    m_pShip->GetISpatialModificationPtr()->SetSpatialBasis(basis);
    m_pShip->GetIAttackerPtr()->SetAutoAttackEnabled(false);
    auto tick = [this]()
    {
        GetGalaxy().Update();
        g_TimeSystem.Tick();
    };
    // The sensors find the planet first.
    for (int i = 0; i < 100; ++i)
    {
        tick();
    }
    const float healthAtOrder = planet.GetHealth();
    const float peopleAtOrder = planet.GetPlanetResources().GetPopulation();
    ASSERT_GT(peopleAtOrder, 3.0f);

    Orders().PushBombOrder(m_pWell, IOrder::ClearAndLeaveFormation);
    ASSERT_EQ(m_pShip->GetIBombPlanetPtr()->GetBombTarget(), m_pWell);
    float nearest = ISpatial::GetDistance(m_pShip, m_pWell, true);
    int bombs = 0;
    // 60 seconds: time to close in and for several bombs.
    for (int i = 0; i < 6000; ++i)
    {
        const float healthBefore = planet.GetHealth();
        tick();
        bombs += planet.GetHealth() < healthBefore ? 1 : 0;
        const float distance = ISpatial::GetDistance(m_pShip, m_pWell, true);
        nearest = distance < nearest ? distance : nearest;
        ASSERT_EQ(Orders().GetCurrentOrderType(), OrderType::BOMB) << "tick " << i;
    }
    EXPECT_LE(nearest, 3000.0f) << "it closed in to its bombing range";
    EXPECT_GE(bombs, 3);
    EXPECT_LE(planet.GetHealth(), healthAtOrder - 60.0f * static_cast<float>(bombs) + 0.5f * 60.0f);
    EXPECT_LT(planet.GetPlanetResources().GetPopulation(), peopleAtOrder - 0.5f * static_cast<float>(bombs));
}

} // namespace
} // namespace Yarv

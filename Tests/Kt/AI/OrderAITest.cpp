#include "Kt/AI/OrderAI.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Kt/AI/Routine.h"
#include "Tests/Engine/Archive/ArchiveTestSupport.h"
#include "Tests/Kt/Entity/Interfaces/MovementFixture.h"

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
// finishes its routine at the first update and is completed at the next; an order kind whose
// routine is not built completes at the first; an order kind that no routine serves never does.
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
        {"routine not built", OrderType::EXPLORE, 1},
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

} // namespace
} // namespace Yarv

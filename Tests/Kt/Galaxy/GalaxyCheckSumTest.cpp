#include "Engine/Archive/CheckSum.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityPool.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISpatialModification.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Tests/Kt/Galaxy/GalaxyDataFixture.h"

#include <gtest/gtest.h>

namespace Yarv
{

class GalaxyCheckSumTest : public Testing::GalaxyDataTest
{
protected:
    struct Totals
    {
        int32_t values[4];
    };

    Totals GetBreakdown() const
    {
        CheckSum totals[4];
        m_Galaxy.GetCheckSumBreakdown(totals);
        return {{totals[0].GetValue(), totals[1].GetValue(), totals[2].GetValue(), totals[3].GetValue()}};
    }
};

// The sync log's breakdown tells where two machines part: a change to where an entity is moves the
// bases' total, a change to what else it holds moves only the entities' total, and the totals are
// sums that a caller adds to.
TEST_F(GalaxyCheckSumTest, EachChangeMovesItsOwnTotal)
{
    Entity* const pStar = m_Galaxy.CreateEntity(L"TestStar");
    Entity* const pOther = m_Galaxy.CreateEntity(L"TestStar");
    ASSERT_NE(pStar, nullptr);
    ASSERT_NE(pOther, nullptr);
    m_Galaxy.FlushCreatedEntities();
    GalaxyBasis apart;
    apart.SetLookAt(GalaxyPosition(0, 0, 0, Vector3(-40.0f, 0.0f, 10.0f)), Vector3(0.0f, 0.0f, 1.0f));
    pOther->GetISpatialModificationPtr()->SetSpatialBasis(apart);

    const Totals start = GetBreakdown();
    EXPECT_EQ(start.values[1],
              (CheckSum::FromGalaxyBasis(pStar->GetISpatialPtr()->GetSpatialBasis()) + CheckSum::FromGalaxyBasis(apart))
                  .GetValue());

    // Where an entity is.
    GalaxyBasis moved;
    moved.SetLookAt(GalaxyPosition(1, 0, -2, Vector3(125.0f, 0.0f, 50.0f)), Vector3(0.0f, 0.0f, 1.0f));
    pStar->GetISpatialModificationPtr()->SetSpatialBasis(moved);
    const Totals afterMove = GetBreakdown();
    EXPECT_NE(afterMove.values[1], start.values[1]);
    EXPECT_NE(afterMove.values[0], start.values[0]);

    // What an entity holds besides where it is.
    pStar->GetIOrbitBodyPtr()->SetAvailableHyperspaceNode(!pStar->GetIOrbitBodyPtr()->IsAvailableHyperspaceNode());
    const Totals afterState = GetBreakdown();
    EXPECT_NE(afterState.values[0], afterMove.values[0]);
    EXPECT_EQ(afterState.values[1], afterMove.values[1]);

    // The totals are added to, and no entity here has a damage or an order part.
    CheckSum totals[4] = {CheckSum(5), CheckSum(6), CheckSum(7), CheckSum(8)};
    m_Galaxy.GetCheckSumBreakdown(totals);
    EXPECT_EQ(totals[0].GetValue(), (CheckSum(afterState.values[0]) + CheckSum(5)).GetValue());
    EXPECT_EQ(totals[1].GetValue(), (CheckSum(afterState.values[1]) + CheckSum(6)).GetValue());
    EXPECT_EQ(totals[2].GetValue(), 7);
    EXPECT_EQ(totals[3].GetValue(), 8);
}

} // namespace Yarv

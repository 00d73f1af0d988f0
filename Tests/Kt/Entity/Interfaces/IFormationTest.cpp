#include "Kt/Entity/Interfaces/IFormation.h"
#include "Kt/Entity/Interfaces/ICapitalShip.h"
#include "Kt/Entity/Interfaces/IFormationMember.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Tests/Kt/Entity/Interfaces/MovementFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace Yarv
{
namespace
{

using FormationTest = Testing::MovementTest;

std::vector<Entity*> FormationShips(const Entity* pFormation)
{
    std::vector<Entity*> ships;
    const EntityList& list = pFormation->GetIFormationPtr()->GetShips();
    for (EntityList::ConstIterator i = list.Begin(); i != list.End(); ++i)
    {
        ships.push_back(*i);
    }
    return ships;
}

// Eight frigates of equal firepower facing +z (so the formation's right is +x), placed from left
// to right: the first leads, and the slots run down two columns 250 apart. Before the leader shift
// the rows lie at x = -375, -125, 125, 375; the leader stands in the first row at y = 0.
TEST_F(FormationTest, EightFrigatesStandInTwoColumnsBesideTheirLeader)
{
    Entity* const pWell = CreateWell(L"Planet_Barren", Vector3());
    std::vector<Entity*> ships;
    for (int i = 0; i < 8; ++i)
    {
        ships.push_back(CreateShip(L"Frigate_Halden_Light", 0, pWell,
                                   Vector3(4000.0f + 100.0f * static_cast<float>(i), 0.0f, 0.0f)));
    }
    Entity* const pFormation = IFormation::CreateFormation(ships);
    ASSERT_NE(pFormation, nullptr);
    GetGalaxy().FlushCreatedEntities();
    EXPECT_EQ(pFormation->GetIFormationPtr()->GetLeader(), ships[0]);
    EXPECT_EQ(FormationShips(pFormation), ships);
    const Vector3 expected[] = {
        Vector3(0.0f, 0.0f, 0.0f),     Vector3(0.0f, 250.0f, 0.0f),   Vector3(250.0f, 0.0f, 0.0f),
        Vector3(250.0f, 250.0f, 0.0f), Vector3(500.0f, 0.0f, 0.0f),   Vector3(500.0f, 250.0f, 0.0f),
        Vector3(750.0f, 0.0f, 0.0f),   Vector3(750.0f, 250.0f, 0.0f),
    };
    for (int i = 0; i < 8; ++i)
    {
        const IFormationMember* const pMember = ships[i]->GetIFormationMemberPtr();
        EXPECT_EQ(pMember->GetFormation(), pFormation) << i;
        EXPECT_EQ(pMember->GetFormationLeader(), ships[0]) << i;
        EXPECT_EQ(pMember->GetOffset(), expected[i]) << i;
        const Vector3 world = pMember->GetSlotWorldOffset();
        EXPECT_NEAR(world.x, expected[i].x, 0.01f) << i;
        EXPECT_NEAR(world.y, expected[i].y, 0.01f) << i;
    }

    // The leader leaves: the best of the others leads and the slots stay as they were.
    ships[0]->GetIFormationMemberPtr()->LeaveFormation();
    EXPECT_EQ(ships[0]->GetIFormationMemberPtr()->GetFormation(), nullptr);
    EXPECT_EQ(ships[0]->GetIFormationMemberPtr()->GetOffset(), Vector3());
    EXPECT_EQ(pFormation->GetIFormationPtr()->GetLeader(), ships[1]);
    EXPECT_EQ(ships[7]->GetIFormationMemberPtr()->GetOffset(), expected[7]);

    // The last member leaving releases the formation; a member taking a clearing order leaves.
    for (int i = 1; i < 7; ++i)
    {
        ships[i]->GetIOrderPtr()->ClearOrders();
        EXPECT_EQ(ships[i]->GetIFormationMemberPtr()->GetFormation(), nullptr) << i;
    }
    EXPECT_FALSE(GetGalaxy().IsEntityReleased(pFormation));
    ships[7]->GetIFormationMemberPtr()->LeaveFormation();
    EXPECT_TRUE(GetGalaxy().IsEntityReleased(pFormation));
    GetGalaxy().FlushReleasedEntities();
}

// Capital ships lead by experience level and before any frigate; one ship alone forms nothing and
// only leaves the formation it was in. A rank 2 ship stands 3000 behind the front rank.
TEST_F(FormationTest, LeadersAreChosenByLevelAndKindAndRanksStandBehind)
{
    Entity* const pWell = CreateWell(L"Planet_Barren", Vector3());
    Entity* const pFrigate = CreateShip(L"Frigate_Halden_Light", 0, pWell, Vector3(4000.0f, 0.0f, 0.0f));
    Entity* const pLow = CreateShip(L"CapitalShip_Halden_Battleship", 0, pWell, Vector3(4000.0f, 0.0f, 500.0f));
    Entity* const pHigh = CreateShip(L"CapitalShip_Halden_Battleship", 0, pWell, Vector3(4000.0f, 0.0f, 1000.0f));
    Entity* const pColony = CreateShip(L"CapitalShip_Halden_Colony", 0, pWell, Vector3(4000.0f, 0.0f, 1500.0f));
    pLow->GetICapitalShipPtr()->SetExperienceLevel(3, false);
    pHigh->GetICapitalShipPtr()->SetExperienceLevel(5, false);
    EXPECT_EQ(IFormation::GetBestLeader({pFrigate, pLow, pHigh}), pHigh);
    EXPECT_EQ(IFormation::GetBestLeader({pFrigate, pLow}), pLow);
    EXPECT_EQ(IFormation::GetBestLeader({}), nullptr);

    Entity* const pFormation = IFormation::CreateFormation({pHigh, pColony});
    ASSERT_NE(pFormation, nullptr);
    GetGalaxy().FlushCreatedEntities();
    EXPECT_EQ(pColony->GetIFormationMemberPtr()->GetFormationRank(), 2);
    EXPECT_FLOAT_EQ(pColony->GetIFormationMemberPtr()->GetOffset().z, -3000.0f);

    EXPECT_EQ(IFormation::CreateFormation({pColony}), nullptr);
    EXPECT_EQ(pColony->GetIFormationMemberPtr()->GetFormation(), nullptr);
    EXPECT_EQ(FormationShips(pFormation), std::vector<Entity*>{pHigh});
    pHigh->GetIFormationMemberPtr()->LeaveFormation();
    EXPECT_TRUE(GetGalaxy().IsEntityReleased(pFormation));
    GetGalaxy().FlushReleasedEntities();
}

} // namespace
} // namespace Yarv

#include "Kt/Entity/Interfaces/IFleet.h"
#include "Kt/Command/Types/ChangeCohesionRangeCommand.h"
#include "Kt/Command/Types/CreateFleetCommand.h"
#include "Kt/Command/Types/DisbandFleetCommand.h"
#include "Kt/Entity/Interfaces/ICheckSum.h"
#include "Kt/Entity/Interfaces/IFleetMember.h"
#include "Kt/Entity/Interfaces/IFormationMember.h"
#include "Tests/Kt/Entity/Interfaces/MovementFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace Yarv
{
namespace
{

using FleetTest = Testing::MovementTest;

// A capital ship and two frigates ordered into a fleet by their owner: the capital ship leads the
// fleet and its formation, whose members return to their slots beside it. Another player's
// command makes nothing. Disbanding the leader hands the lead on; disbanding the rest releases
// the fleet.
TEST_F(FleetTest, CommandsMakeAndUnmakeFleetsOnlyForTheirSender)
{
    Entity* const pWell = CreateWell(L"Planet_Barren", Vector3());
    Entity* const pFrigate = CreateShip(L"Frigate_Halden_Light", 0, pWell, Vector3(4000.0f, 0.0f, 0.0f));
    Entity* const pCapital = CreateShip(L"CapitalShip_Halden_Battleship", 0, pWell, Vector3(4000.0f, 0.0f, 800.0f));
    Entity* const pOther = CreateShip(L"Frigate_Halden_Light", 0, pWell, Vector3(4500.0f, 0.0f, 0.0f));
    CreateFleetCommand create;
    create.leaderID = -1;
    for (const Entity* pShip : {pFrigate, pCapital, pOther})
    {
        create.shipIDs.PushBack(pShip->GetEntityID());
    }
    create.SetSenderPlayerIndex(1);
    create.Execute(&GetGalaxy());
    EXPECT_EQ(IFleetMember::GetEntityFleet(pFrigate), nullptr) << "another player's ships";

    create.SetSenderPlayerIndex(0);
    create.Execute(&GetGalaxy());
    GetGalaxy().FlushCreatedEntities();
    Entity* const pFleet = IFleetMember::GetEntityFleet(pFrigate);
    ASSERT_NE(pFleet, nullptr);
    EXPECT_EQ(pFleet->GetIFleetPtr()->GetLeader(), pCapital);
    EXPECT_EQ(IPlayerOwned::GetEntityPlayerOwnerIndex(pFleet), 0);
    EXPECT_TRUE(pCapital->GetIFleetMemberPtr()->IsFleetLeader());
    EXPECT_TRUE(IFleetMember::IsEntityFleetFollower(pOther));
    EXPECT_EQ(IFormationMember::GetEntityFormationLeader(pOther), pCapital);
    EXPECT_EQ(pOther->GetIOrderPtr()->GetPreAutoActionTarget(), pCapital) << "followers return beside the leader";
    EXPECT_TRUE(IFleetMember::AreAllInOneFleet({pFrigate, pOther}));
    EXPECT_FALSE(IFleetMember::AreAllFleetLeadersIncluded({pFrigate, pOther}));
    EXPECT_TRUE(IFleetMember::AreAllFleetLeadersIncluded({pFrigate, pCapital}));

    DisbandFleetCommand disband;
    disband.SetSenderPlayerIndex(0);
    disband.shipIDs.PushBack(pCapital->GetEntityID());
    disband.Execute(&GetGalaxy());
    EXPECT_EQ(IFleetMember::GetEntityFleet(pCapital), nullptr);
    EXPECT_EQ(pFleet->GetIFleetPtr()->GetLeader(), pFrigate) << "equal frigates: the earlier leads";
    EXPECT_EQ(pCapital->GetIOrderPtr()->GetPreAutoActionTarget(), pWell) << "it returns where it left";

    disband.shipIDs.PushBack(pFrigate->GetEntityID());
    disband.shipIDs.PushBack(pOther->GetEntityID());
    disband.Execute(&GetGalaxy());
    EXPECT_TRUE(GetGalaxy().IsEntityReleased(pFleet));
    GetGalaxy().FlushReleasedEntities();
}

// The cohesion range cycles None, Near, Far, None through the command; a new fleet starts Near.
// Each range has its distance.
TEST_F(FleetTest, CohesionCyclesThroughItsRangesAndDistances)
{
    Entity* const pWell = CreateWell(L"Planet_Barren", Vector3());
    Entity* const pA = CreateShip(L"Frigate_Halden_Light", 0, pWell, Vector3(4000.0f, 0.0f, 0.0f));
    Entity* const pB = CreateShip(L"Frigate_Halden_Light", 0, pWell, Vector3(4500.0f, 0.0f, 0.0f));
    Entity* const pFleet = IFleet::CreateFleet({pA, pB});
    ASSERT_NE(pFleet, nullptr);
    GetGalaxy().FlushCreatedEntities();
    IFleet& fleet = *pFleet->GetIFleetPtr();
    EXPECT_EQ(fleet.GetCohesionRange(), CohesionRange::Near);
    ChangeCohesionRangeCommand change;
    change.SetSenderPlayerIndex(0);
    change.entityIDs.PushBack(pB->GetEntityID());
    const CohesionRange::Enum expected[] = {CohesionRange::Far, CohesionRange::None, CohesionRange::Near};
    for (const CohesionRange::Enum range : expected)
    {
        change.Execute(&GetGalaxy());
        EXPECT_EQ(fleet.GetCohesionRange(), range);
    }
    EXPECT_EQ(IFleet::GetCohesionDistance(CohesionRange::None), 2500.0f);
    EXPECT_EQ(IFleet::GetCohesionDistance(CohesionRange::Near), 5000.0f);
    EXPECT_EQ(IFleet::GetCohesionDistance(CohesionRange::Far), 7500.0f);

    const uint32_t before = pFleet->GetICheckSumPtr()->GetCheckSum();
    change.Execute(&GetGalaxy());
    EXPECT_NE(pFleet->GetICheckSumPtr()->GetCheckSum(), before) << "the range is summed";
    fleet.RemoveAllShips(true);
    GetGalaxy().FlushReleasedEntities();
}

} // namespace
} // namespace Yarv

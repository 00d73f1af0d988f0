#include "Kt/Entity/Interfaces/IFleet.h"
#include "Kt/Command/Types/ChangeCohesionRangeCommand.h"
#include "Kt/Command/Types/CreateFleetCommand.h"
#include "Kt/Command/Types/DisbandFleetCommand.h"
#include "Kt/Command/Types/ToggleAutoJoinFleetCommand.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/ICapitalShip.h"
#include "Kt/Entity/Interfaces/ICheckSum.h"
#include "Kt/Entity/Interfaces/IFleetMember.h"
#include "Kt/Entity/Interfaces/IFormationMember.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IShipBuilder.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Tests/Kt/Entity/Interfaces/MovementFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

class FleetTest : public Testing::MovementTest
{
protected:
    // A fleet of the owner's new ships of the kinds at the well, led as the fleet chooses.
    Entity* CreateFleetOf(const std::vector<const wchar_t*>& kinds, int ownerIndex, Entity* pWell)
    {
        std::vector<Entity*> ships;
        for (const wchar_t* kind : kinds)
        {
            m_NextOffset += 300.0f;
            ships.push_back(CreateShip(kind, ownerIndex, pWell, Vector3(4000.0f, 0.0f, m_NextOffset)));
        }
        Entity* const pFleet = IFleet::CreateFleet(ships);
        GetGalaxy().FlushCreatedEntities();
        return pFleet;
    }

    float m_NextOffset = 0.0f;
};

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

// A ship that joins by itself takes, of its owner's fleets at its well, the one with the most
// members of its kind: capital ships count capital ships, frigates the roles they share with each
// frigate. When none suits, the largest; of fleets that suit equally, the first. Another player's
// fleet at the well, larger and first, is never taken. The newcomer takes its place in the
// leader's formation and the leader's auto-attack range.
TEST_F(FleetTest, AShipJoiningByItselfTakesTheFleetThatSuitsItBest)
{
    struct Case
    {
        const char* what;
        std::vector<std::vector<const wchar_t*>> fleets;
        const wchar_t* newcomer;
        size_t expected;
    };
    const wchar_t* const battleship = L"CapitalShip_Halden_Battleship";
    const wchar_t* const carrier = L"CapitalShip_Halden_Carrier";
    const wchar_t* const light = L"Frigate_Halden_Light";
    const wchar_t* const heavy = L"Frigate_Halden_Heavy";
    const Case cases[] = {
        {"capital ships go to capital ships",
         {{battleship, carrier}, {light, light, light, light, light}},
         battleship,
         0},
        {"with no capital ship anywhere, the larger", {{heavy, heavy}, {light, light, light}}, battleship, 1},
        {"frigates go where their roles are", {{battleship, heavy, heavy}, {light, light}}, light, 1},
        {"an equal score keeps the first", {{battleship}, {battleship, light, light}}, carrier, 0},
    };
    float x = 0.0f;
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        x += 100000.0f;
        Entity* const pWell = CreateWell(L"Planet_Barren", Vector3(x, 0.0f, 0.0f));
        CreateFleetOf({light, light, light, light, light, light}, 2, pWell);
        std::vector<Entity*> fleets;
        for (const std::vector<const wchar_t*>& kinds : test.fleets)
        {
            fleets.push_back(CreateFleetOf(kinds, 0, pWell));
            ASSERT_NE(fleets.back(), nullptr);
        }
        Entity* const pChosen = fleets[test.expected];
        Entity* const pLeader = pChosen->GetIFleetPtr()->GetLeader();
        pLeader->GetIAttackerPtr()->SetAutoAttackRange(AutoAttackRange::None);
        const int before = pChosen->GetIFleetPtr()->GetShips().Size();

        Entity* const pShip = CreateShip(test.newcomer, 0, pWell, Vector3(5000.0f, 0.0f, 0.0f));
        ASSERT_TRUE(IFleetMember::TryAutoJoinFleet(pShip));
        EXPECT_EQ(IFleetMember::GetEntityFleet(pShip), pChosen);
        EXPECT_EQ(pChosen->GetIFleetPtr()->GetShips().Size(), before + 1);
        EXPECT_EQ(pChosen->GetIFleetPtr()->GetLeader(), pLeader) << "the newcomer follows";
        EXPECT_EQ(IFormationMember::GetEntityFormationLeader(pShip), pLeader);
        EXPECT_EQ(pShip->GetIAttackerPtr()->GetAutoAttackRange(UISimulationContext::Simulation), AutoAttackRange::None);
    }
}

// No ship joins by itself whose switch is off, that builds modules or star bases, carries cargo,
// already has a fleet or belongs to a computer player, nor one whose owner has no fleet at its well.
TEST_F(FleetTest, OnlyAShipFreeToJoinJoinsByItself)
{
    Entity* const pWell = CreateWell(L"Planet_Barren", Vector3());
    Entity* const pFleet = CreateFleetOf({L"Frigate_Halden_Light", L"Frigate_Halden_Light"}, 0, pWell);
    Entity* const pComputerFleet = CreateFleetOf({L"Frigate_Sorr_Light", L"Frigate_Sorr_Light"}, 1, pWell);
    Entity* const pOtherFleet = CreateFleetOf({L"Frigate_Halden_Light"}, 0, pWell);
    ASSERT_NE(pComputerFleet, nullptr);
    struct Case
    {
        const char* what;
        const wchar_t* kind;
        int owner;
        bool isSwitchedOn;
    };
    const Case cases[] = {
        {"switched off", L"Frigate_Halden_Light", 0, false},
        {"a module and star base constructor", L"Frigate_Halden_Constructor", 0, true},
        {"a cargo ship", L"Frigate_Halden_Cargo", 0, true},
        {"a computer player's ship", L"Frigate_Sorr_Light", 1, true},
        {"an owner with no fleet here", L"Frigate_Halden_Light", 3, true},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        Entity* const pShip = CreateShip(test.kind, test.owner, pWell, Vector3(5000.0f, 0.0f, 0.0f));
        pShip->GetIFleetMemberPtr()->SetAutoJoinFleetEnabled(test.isSwitchedOn);
        EXPECT_FALSE(IFleetMember::TryAutoJoinFleet(pShip));
        EXPECT_EQ(IFleetMember::GetEntityFleet(pShip), nullptr);
    }
    Entity* const pMember = pOtherFleet->GetIFleetPtr()->GetLeader();
    EXPECT_FALSE(IFleetMember::TryAutoJoinFleet(pMember)) << "already in a fleet";
    EXPECT_EQ(IFleetMember::GetEntityFleet(pMember), pOtherFleet);
    EXPECT_EQ(pFleet->GetIFleetPtr()->GetShips().Size(), 2);
}

// A ship the well's builder launches joins its owner's fleet there when its kind's definition
// switches joining on (a light frigate, a rally point in the same well); a scout's definition
// switches it off. A ship bound for a rally point at another well flies there alone.
TEST_F(FleetTest, ABuiltShipJoinsTheFleetAtItsWellWhenItsDefinitionSaysSo)
{
    Entity* const pWell = CreateWell(L"Planet_Barren", Vector3());
    Entity* const pElsewhere = CreateWell(L"Planet_Desert", Vector3(100000.0f, 0.0f, 0.0f));
    Connect(pWell, pElsewhere);
    Entity* const pFleet = CreateFleetOf({L"CapitalShip_Halden_Battleship", L"Frigate_Halden_Heavy"}, 0, pWell);
    IShipBuilder& builder = *pWell->GetIShipBuilderPtr();

    Entity* const pLight = builder.LaunchShip(EntityDefName(L"Frigate_Halden_Light"), 0, nullptr, false);
    ASSERT_NE(pLight, nullptr);
    EXPECT_TRUE(pLight->GetIFleetMemberPtr()->IsAutoJoinFleetEnabled());
    EXPECT_EQ(IFleetMember::GetEntityFleet(pLight), pFleet);
    EXPECT_TRUE(OrderTypes(pLight).empty());

    Entity* const pScout = builder.LaunchShip(EntityDefName(L"Frigate_Halden_Scout"), 0, nullptr, false);
    ASSERT_NE(pScout, nullptr);
    EXPECT_FALSE(pScout->GetIFleetMemberPtr()->IsAutoJoinFleetEnabled());
    EXPECT_EQ(IFleetMember::GetEntityFleet(pScout), nullptr);

    builder.SetRallyTarget(0, pWell);
    Entity* const pRallied = builder.LaunchShip(EntityDefName(L"Frigate_Halden_Light"), 0, nullptr, false);
    EXPECT_EQ(IFleetMember::GetEntityFleet(pRallied), pFleet) << "a rally point in its own well";
    EXPECT_TRUE(OrderTypes(pRallied).empty());

    builder.SetRallyTarget(0, pElsewhere);
    Entity* const pSent = builder.LaunchShip(EntityDefName(L"Frigate_Halden_Light"), 0, nullptr, false);
    EXPECT_EQ(IFleetMember::GetEntityFleet(pSent), nullptr);
    EXPECT_EQ(OrderTypes(pSent), std::vector<OrderType::Enum>{OrderType::MOVETOLERANCE});
    EXPECT_EQ(pFleet->GetIFleetPtr()->GetShips().Size(), 4);
}

// A ship that ends a jump at the well it was sent to joins its owner's fleet there; one that only
// passes through on its way further does not.
TEST_F(FleetTest, AShipArrivingWhereItWasSentJoinsTheFleetThereAndOnePassingThroughDoesNot)
{
    Entity* const pHome = CreateWell(L"Planet_Barren", Vector3());
    Entity* const pNext = CreateWell(L"Planet_Desert", Vector3(100000.0f, 0.0f, 0.0f));
    Entity* const pFar = CreateWell(L"Planet_Barren", Vector3(200000.0f, 0.0f, 0.0f));
    Connect(pHome, pNext);
    Connect(pNext, pFar);
    Entity* const pFleet = CreateFleetOf({L"Frigate_Halden_Heavy", L"Frigate_Halden_Heavy"}, 0, pNext);
    Entity* const pSent = CreateShip(L"Frigate_Halden_Light", 0, pHome, Vector3(12000.0f, 0.0f, 0.0f));
    Entity* const pPassing = CreateShip(L"Frigate_Halden_Light", 0, pHome, Vector3(12000.0f, 0.0f, 600.0f));
    pSent->GetIOrderPtr()->PushMoveToleranceOrder(pNext, 500.0f, IOrder::ClearAndLeaveFormation);
    pPassing->GetIOrderPtr()->PushMoveToleranceOrder(pFar, 500.0f, IOrder::ClearAndLeaveFormation);

    ASSERT_TRUE(RunUntil([&] { return IChild::GetEntityOrbitBody(pPassing) == pNext; }, 20000));
    EXPECT_EQ(IFleetMember::GetEntityFleet(pPassing), nullptr);
    ASSERT_TRUE(RunUntil([&] { return IChild::GetEntityOrbitBody(pSent) == pNext; }, 20000));
    EXPECT_EQ(IFleetMember::GetEntityFleet(pSent), pFleet);
}

// The local player's toggle and cohesion commands show their new values in the user interface at
// once, before they execute, and take them back when reverted. A cohesion command naming two
// members of one fleet predicts for that fleet twice and reverts both.
TEST_F(FleetTest, SettingCommandsPredictTheirValuesUntilTheyExecute)
{
    Entity* const pWell = CreateWell(L"Planet_Barren", Vector3());
    Entity* const pFleet = CreateFleetOf({L"Frigate_Halden_Light", L"Frigate_Halden_Light"}, 0, pWell);
    IFleet& fleet = *pFleet->GetIFleetPtr();
    Entity* const pA = *fleet.GetShips().Begin();
    Entity* const pB = *(++fleet.GetShips().Begin());
    const IFleetMember& member = *pA->GetIFleetMemberPtr();

    ToggleAutoJoinFleetCommand toggle;
    toggle.SetSenderPlayerIndex(0);
    toggle.entityIDs.PushBack(pA->GetEntityID());
    toggle.entityIDs.PushBack(pB->GetEntityID());
    toggle.Predict(&GetGalaxy());
    EXPECT_FALSE(member.IsAutoJoinFleetEnabled(UISimulationContext::UI));
    EXPECT_TRUE(member.IsAutoJoinFleetEnabled(UISimulationContext::Simulation));
    toggle.Predict(&GetGalaxy());
    EXPECT_TRUE(member.IsAutoJoinFleetEnabled(UISimulationContext::UI)) << "the second toggle flips the first";
    toggle.RevertPrediction(&GetGalaxy());
    toggle.Execute(&GetGalaxy());
    EXPECT_FALSE(member.IsAutoJoinFleetEnabled(UISimulationContext::Simulation));
    EXPECT_TRUE(member.IsAutoJoinFleetEnabled(UISimulationContext::UI)) << "the second is still pending";
    EXPECT_FALSE(pB->GetIFleetMemberPtr()->IsAutoJoinFleetEnabled(UISimulationContext::Simulation));
    toggle.RevertPrediction(&GetGalaxy());
    toggle.Execute(&GetGalaxy());
    EXPECT_TRUE(member.IsAutoJoinFleetEnabled(UISimulationContext::UI));
    EXPECT_EQ(pA->GetIFleetMemberPtr()->GetPendingAutoJoinFleetEnabled().GetPendingCount(), 0);

    ChangeCohesionRangeCommand change;
    change.SetSenderPlayerIndex(0);
    change.entityIDs.PushBack(pA->GetEntityID());
    change.entityIDs.PushBack(pB->GetEntityID());
    change.Predict(&GetGalaxy());
    EXPECT_EQ(fleet.GetCohesionRange(UISimulationContext::UI), CohesionRange::Far);
    EXPECT_EQ(fleet.GetCohesionRange(UISimulationContext::Simulation), CohesionRange::Near);
    EXPECT_EQ(fleet.GetPendingCohesionRange().GetPendingCount(), 2);
    change.RevertPrediction(&GetGalaxy());
    EXPECT_EQ(fleet.GetPendingCohesionRange().GetPendingCount(), 0);
    EXPECT_EQ(fleet.GetCohesionRange(UISimulationContext::UI), CohesionRange::Near);
    change.Execute(&GetGalaxy());
    EXPECT_EQ(fleet.GetCohesionRange(UISimulationContext::UI), CohesionRange::Far);
}

// The fleet's followers return to their slots beside the leader and never chase a moving target
// (the leader does); a ship that leaves the fleet returns to where it left.
TEST_F(FleetTest, FollowersReturnToTheirSlotsAndDoNotChaseWhileTheLeaderDoes)
{
    Entity* const pWell = CreateWell(L"Planet_Barren", Vector3());
    Entity* const pFleet =
        CreateFleetOf({L"Frigate_Halden_Light", L"CapitalShip_Halden_Battleship", L"Frigate_Halden_Light"}, 0, pWell);
    ASSERT_NE(pFleet, nullptr);
    Entity* const pLeader = pFleet->GetIFleetPtr()->GetLeader();
    ASSERT_NE(pLeader->GetICapitalShipPtr(), nullptr);
    std::vector<Entity*> followers;
    for (auto it = pFleet->GetIFleetPtr()->GetShips().Begin(); it != pFleet->GetIFleetPtr()->GetShips().End(); ++it)
    {
        if (*it != pLeader)
        {
            followers.push_back(*it);
        }
    }
    ASSERT_EQ(followers.size(), 2u);
    for (Entity* pFollower : followers)
    {
        const IOrder& order = *pFollower->GetIOrderPtr();
        const Vector3& slot = pFollower->GetIFormationMemberPtr()->GetOffset();
        EXPECT_EQ(order.GetPreAutoActionTarget(), pLeader);
        EXPECT_EQ(order.GetPreAutoActionOffset().space, GALAXY_SPACE_RELATIVE);
        EXPECT_EQ(order.GetPreAutoActionOffset().offset, slot);
        EXPECT_GT(slot.GetLength(), 0.0f);
    }

    // A ship of the same owner outside the fleet, that moves.
    Entity* const pTarget = CreateShip(L"Frigate_Halden_Light", 0, pWell, Vector3(-6000.0f, 0.0f, 0.0f));
    for (Entity* pShip : {followers[0], pLeader})
    {
        pShip->GetIOrderPtr()->PushMoveToleranceOrder(pTarget, 500.0f, IOrder::Clear);
    }
    EXPECT_FALSE(followers[0]->GetIMovePtr()->IsFollowing()) << "a follower keeps to its fleet";
    EXPECT_EQ(followers[0]->GetIOrderPtr()->GetPreAutoActionTarget(), pLeader);
    EXPECT_TRUE(pLeader->GetIMovePtr()->IsFollowing());

    Entity* const pLeaving = followers[1];
    const GalaxyPosition leftAt = ISpatial::GetEntityPosition(pLeaving);
    pFleet->GetIFleetPtr()->RemoveShip(pLeaving, true);
    EXPECT_EQ(pLeaving->GetIOrderPtr()->GetPreAutoActionTarget(), pWell);
    EXPECT_LT(GalaxyPosition::Difference(leftAt, pLeaving->GetIOrderPtr()->GetPreAutoActionPosition()).GetLength(),
              0.01f);
    pLeaving->GetIOrderPtr()->PushMoveToleranceOrder(pTarget, 500.0f, IOrder::Clear);
    EXPECT_TRUE(pLeaving->GetIMovePtr()->IsFollowing()) << "out of the fleet it follows like any ship";
}

// Computer-player missions group their ships by well: one new fleet per listed well that has any of
// the ships, in the order of the wells; ships at wells not listed stay out.
TEST_F(FleetTest, FleetsAreCreatedAtEachListedWellThatHasShips)
{
    Entity* const pA = CreateWell(L"Planet_Barren", Vector3());
    Entity* const pB = CreateWell(L"Planet_Desert", Vector3(100000.0f, 0.0f, 0.0f));
    Entity* const pEmpty = CreateWell(L"Planet_Barren", Vector3(200000.0f, 0.0f, 0.0f));
    Entity* const pUnlisted = CreateWell(L"Planet_Desert", Vector3(300000.0f, 0.0f, 0.0f));
    Entity* const pAtB = CreateShip(L"Frigate_Halden_Light", 0, pB, Vector3(4000.0f, 0.0f, 0.0f));
    Entity* const pAtA1 = CreateShip(L"Frigate_Halden_Light", 0, pA, Vector3(4000.0f, 0.0f, 0.0f));
    Entity* const pAtA2 = CreateShip(L"CapitalShip_Halden_Battleship", 0, pA, Vector3(4500.0f, 0.0f, 0.0f));
    Entity* const pAway = CreateShip(L"Frigate_Halden_Light", 0, pUnlisted, Vector3(4000.0f, 0.0f, 0.0f));
    std::vector<Entity*> created;
    IFleetMember::CreateFleetsAtOrbitBodies({pA, pEmpty, pB}, {pAtB, pAtA1, pAtA2, pAway}, created);
    GetGalaxy().FlushCreatedEntities();
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(created[0]->GetIFleetPtr()->GetLeader(), pAtA2);
    EXPECT_EQ(IFleetMember::GetEntityFleet(pAtA1), created[0]);
    EXPECT_EQ(IFleetMember::GetEntityFleet(pAtB), created[1]);
    EXPECT_EQ(IFleetMember::GetEntityFleet(pAway), nullptr);
    EXPECT_TRUE(IFleetMember::AreAllFleetLeadersIncluded({pAtA1, pAtA2}));
}

} // namespace
} // namespace Yarv

#include "Engine/Math/Vector3.h"
#include "Kt/AI/AICommands.h"
#include "Kt/AI/ExpansionMission.h"
#include "Kt/AI/MissionManagement.h"
#include "Kt/AI/PlayerAttackAI.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IFleetMember.h"
#include "Kt/Entity/Interfaces/IFormationMember.h"
#include "Kt/Entity/Interfaces/IMission.h"
#include "Kt/Entity/Interfaces/IMissionRosterMember.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Support/AttackMissionType.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Entity/Types/Mission_AttackPlanet.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"
#include "Tests/Kt/Entity/Interfaces/MovementFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace Yarv
{
namespace
{

constexpr int STAGING_DEFENDER = 0;
constexpr int STAGING_ATTACKER = 1;
// More defenders than the attack can take on: the mission stays assembling.
constexpr int STAGING_DEFENDING_FRIGATES = 8;

// The attacker's planet, a star and the defender's planet in a row: an attack on the defender's
// planet stages at the attacker's planet, the last well before the star. The defender's frigates
// at its planet keep the attack from being ready.
class AttackMissionStagingTest : public Testing::MovementTest
{
protected:
    void SetUp() override
    {
        MovementTest::SetUp();
        m_pTarget = CreateWell(L"Planet_Terran", Vector3(300000.0f, 0.0f, 0.0f));
        m_pTarget->GetIPlanetPtr()->ChangeOwner(STAGING_DEFENDER, IPlanet::OWNER_CHANGE_OTHER);
        m_pStar = CreateWell(L"Star_Yellow", Vector3(600000.0f, 0.0f, 0.0f));
        m_pHome = CreateWell(L"Planet_Terran", Vector3(900000.0f, 0.0f, 0.0f));
        m_pHome->GetIPlanetPtr()->ChangeOwner(STAGING_ATTACKER, IPlanet::OWNER_CHANGE_OTHER);
        Connect(m_pHome, m_pStar);
        Connect(m_pStar, m_pTarget);
        for (Entity* const pWell : {m_pTarget, m_pStar, m_pHome})
        {
            Player(STAGING_ATTACKER).AddDetectedOrbitBody(*pWell);
        }
        for (int i = 0; i < STAGING_DEFENDING_FRIGATES; ++i)
        {
            CreateShip(L"Frigate_Halden_Light", STAGING_DEFENDER, m_pTarget,
                       Vector3(4000.0f + 1000.0f * static_cast<float>(i), 0.0f, 3000.0f));
        }
    }

    void TearDown() override
    {
        Player(STAGING_ATTACKER).GetMissionManagement().RemoveAllMissions();
        MovementTest::TearDown();
    }

    IPlayer& Player(int index) { return *GetGalaxy().GetPlayerSystem().GetAnyPlayer(index)->GetIPlayerPtr(); }

    Entity* AddAttacker(Entity* pWell)
    {
        return CreateShip(L"Frigate_Halden_Light", STAGING_ATTACKER, pWell,
                          Vector3(4000.0f + 1500.0f * static_cast<float>(m_ShipCount++), 0.0f, -3000.0f));
    }

    static void SendTo(Entity* pShip, Entity* pWell)
    {
        pShip->GetIOrderPtr()->PushMoveToleranceOrder(pWell, IMove::GetReachDistance(pShip, pWell), IOrder::Clear);
    }

    // A new attack on the defender's planet, after one update: its roster pass has taken the
    // attacker's ships.
    Mission_AttackPlanet& StartAttack()
    {
        for (Entity* const pWell : {m_pTarget, m_pStar, m_pHome})
        {
            pWell->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(STAGING_ATTACKER)->Refresh();
        }
        Entity* const pMission = Player(STAGING_ATTACKER)
                                     .GetMissionManagement()
                                     .CreateAttackPlanetMission(AttackMissionType::AttackPlanet, m_pTarget);
        EXPECT_NE(pMission, nullptr);
        GetGalaxy().FlushCreatedEntities();
        pMission->GetIMissionPtr()->Update(0.0f);
        GetGalaxy().FlushCreatedEntities();
        return *static_cast<Mission_AttackPlanet*>(pMission);
    }

    Entity* m_pTarget = nullptr;
    Entity* m_pStar = nullptr;
    Entity* m_pHome = nullptr;
    int m_ShipCount = 0;
};

// While the attack assembles, only the roster ships not yet at their staging well are sent there.
// A ship at its staging well keeps the order it has; the first roster ship heading for the target
// is the mission's scout and goes on, also when it is passing the star on the way; any other ship
// at the star is called back to the staging well.
TEST_F(AttackMissionStagingTest, OnlyShipsNotYetAtTheirStagingWellAreCalledThere)
{
    struct Case
    {
        const char* name;
        bool isAtStar;
        bool headsForTarget;
        // Where the ship's last order points after the update: null for no order.
        enum Expected
        {
            NoOrder,
            Target,
            Staging
        } expected;
    };
    const Case cases[] = {
        {"a ship at its staging well with no order is left alone", false, false, Case::NoOrder},
        {"the scout at the staging well keeps going to the target", false, true, Case::Target},
        {"the scout passing the star keeps going to the target", true, true, Case::Target},
        {"a ship at the star is called back to the staging well", true, false, Case::Staging},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        // A second roster ship at the staging well, so the assembly counts ships there.
        AddAttacker(m_pHome);
        Entity* const pShip = AddAttacker(testCase.isAtStar ? m_pStar : m_pHome);
        if (testCase.headsForTarget)
        {
            SendTo(pShip, m_pTarget);
        }
        Mission_AttackPlanet& mission = StartAttack();
        ASSERT_EQ(IMissionRosterMember::GetMissionOf(pShip), &mission);
        ASSERT_EQ(mission.GetState(), AttackPlanetState::AssembleForLaunch);
        const Entity* const pExpected = testCase.expected == Case::NoOrder  ? nullptr
                                        : testCase.expected == Case::Target ? m_pTarget
                                                                            : m_pHome;
        EXPECT_EQ(pShip->GetIOrderPtr()->GetLastOrderTarget(), pExpected);
        EXPECT_EQ(IChild::GetEntityOrbitBody(pShip), testCase.isAtStar ? m_pStar : m_pHome);
        Player(STAGING_ATTACKER).GetMissionManagement().RemoveAllMissions();
        pShip->GetIOrderPtr()->ClearOrders();
    }
}

// A fleet gathered at its staging well waits at the side of the well that faces the target: when
// the ships come in, still under way, the leader is ordered out of the staging well towards the
// target (to the point from which its jump there would start), and the others follow it. The next
// update leaves those orders alone.
TEST_F(AttackMissionStagingTest, TheGatheredFleetLeavesItsStagingWellTowardsTheTarget)
{
    std::vector<Entity*> ships;
    for (int i = 0; i < 3; ++i)
    {
        ships.push_back(AddAttacker(m_pHome));
        SendTo(ships.back(), m_pHome);
    }
    Mission_AttackPlanet& mission = StartAttack();
    ASSERT_EQ(mission.GetState(), AttackPlanetState::AssembleForLaunch);
    ASSERT_EQ(mission.GetRoster().Size(), 3);
    Entity* const pLeader = ships.front()->GetIFormationMemberPtr()->GetFormationLeader();
    ASSERT_NE(pLeader, nullptr);
    const IOrder::OrderSegment* const pExit = pLeader->GetIOrderPtr()->GetCurrentOrderSegment();
    ASSERT_NE(pExit, nullptr);
    EXPECT_EQ(pExit->m_order, OrderType::EXITGRAVITYWELL);
    EXPECT_EQ(pExit->m_target, m_pHome) << "the well it leaves";
    EXPECT_EQ(pExit->m_exitGravityWellTarget, m_pTarget) << "the well it would jump to";
    const IMove::MoveSegment* const pMove = pLeader->GetIMovePtr()->GetCurrentMoveSegment();
    ASSERT_NE(pMove, nullptr);
    ASSERT_TRUE(pMove->m_exitGravityWell);
    const GalaxyPosition exitPoint = IMove::MoveSegment::GetDestinationPosition(*pMove, false);
    const float homeToTarget = ISpatial::GetDistance(m_pHome, m_pTarget);
    EXPECT_LT(GalaxyPosition::Difference(exitPoint, ISpatial::GetEntityPosition(m_pTarget)).GetLength(),
              homeToTarget - 10000.0f)
        << "the leader waits well out on the side of the target";
    std::vector<bool> followsInFormation;
    for (const Entity* const pShip : ships)
    {
        followsInFormation.push_back(pShip->GetIFormationMemberPtr()->IsMovingWithFormation());
        if (pShip != pLeader)
        {
            EXPECT_EQ(pShip->GetIOrderPtr()->GetCurrentOrderType(), OrderType::MOVEARBITRARY);
            EXPECT_EQ(pShip->GetIOrderPtr()->GetLastOrderTarget(), pLeader);
        }
    }

    mission.GetIMissionPtr()->Update(0.0f);
    EXPECT_EQ(pLeader->GetIOrderPtr()->GetCurrentOrderType(), OrderType::EXITGRAVITYWELL);
    for (size_t i = 0; i < ships.size(); ++i)
    {
        EXPECT_EQ(ships[i]->GetIFormationMemberPtr()->IsMovingWithFormation(), followsInFormation[i]);
        if (ships[i] != pLeader)
        {
            EXPECT_EQ(ships[i]->GetIOrderPtr()->GetLastOrderTarget(), pLeader);
        }
    }
}

// At a contested staging well the gathering keeps its ships there to fight: a ship whose current
// move leads out of the well is stopped, whatever it was told to do after it; a ship moving within
// the well goes on, whatever it was told to do next.
TEST_F(AttackMissionStagingTest, AtAContestedStagingWellOnlyShipsMovingOutAreStopped)
{
    struct Case
    {
        const char* name;
        bool movesOutFirst;
        bool queuesASecondOrder;
        bool isStopped;
    };
    const Case cases[] = {
        {"moving out to the star, then back home", true, true, true},
        {"moving out to the star", true, false, true},
        {"moving within the home well, then out to the star", false, true, false},
        {"moving within the home well", false, false, false},
    };
    // An enemy frigate at the attacker's home makes it contested: as strong as the one roster ship.
    CreateShip(L"Frigate_Halden_Light", STAGING_DEFENDER, m_pHome, Vector3(-6000.0f, 0.0f, 3000.0f));
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        Entity* const pShip = AddAttacker(m_pHome);
        IOrder& order = *pShip->GetIOrderPtr();
        const auto moveOut = [&](int mode)
        { order.PushMoveToleranceOrder(m_pStar, IMove::GetReachDistance(pShip, m_pStar), mode); };
        const auto moveWithin = [&](int mode)
        { order.PushMoveArbitraryOrder(Vector3(0.0f, 0.0f, 9000.0f), m_pHome, mode); };
        if (testCase.movesOutFirst)
        {
            moveOut(IOrder::Clear);
        }
        else
        {
            moveWithin(IOrder::Clear);
        }
        if (testCase.queuesASecondOrder)
        {
            if (testCase.movesOutFirst)
            {
                moveWithin(IOrder::Keep);
            }
            else
            {
                moveOut(IOrder::Keep);
            }
        }
        const int ordersBefore = order.GetOrders().Size();
        ASSERT_EQ(ordersBefore, testCase.queuesASecondOrder ? 2 : 1);
        Mission_AttackPlanet& mission = StartAttack();
        ASSERT_EQ(IMissionRosterMember::GetMissionOf(pShip), &mission);
        ASSERT_EQ(mission.GetState(), AttackPlanetState::AssembleForLaunch);
        ASSERT_EQ(Mission_AttackPlanet::ClassifyWell(STAGING_ATTACKER, m_pHome, m_pTarget), 1) << "contested";
        EXPECT_EQ(order.GetOrders().Size(), testCase.isStopped ? 0 : ordersBefore);
        Player(STAGING_ATTACKER).GetMissionManagement().RemoveAllMissions();
        order.ClearOrders();
        pShip->GetIDamagePtr()->Kill();
    }
}

// A raid sets out as an attack launches: the raiders at one well are made one fleet, and all are
// ordered to the raid's target. (The raid here is the attacking seat's: this game has no pirates.)
TEST_F(AttackMissionStagingTest, RaidersSetOutInOneFleetFromTheWellTheyAreAt)
{
    MissionManagement& missions = Player(STAGING_ATTACKER).GetMissionManagement();
    Entity* const pRaid = missions.CreateRaidMission(STAGING_DEFENDER, m_pTarget, m_pHome, false);
    ASSERT_NE(pRaid, nullptr);
    GetGalaxy().FlushCreatedEntities();
    std::vector<Entity*> raiders;
    for (int i = 0; i < 3; ++i)
    {
        raiders.push_back(CreateShip(L"Frigate_Halden_Raider", STAGING_ATTACKER, m_pHome,
                                     Vector3(4000.0f + 1500.0f * static_cast<float>(i), 0.0f, 6000.0f)));
        pRaid->GetIMissionPtr()->AddToRoster(raiders.back());
    }
    pRaid->GetIMissionPtr()->Update(0.0f);
    GetGalaxy().FlushCreatedEntities();
    const Entity* const pFleet = raiders.front()->GetIFleetMemberPtr()->GetFleet();
    EXPECT_NE(pFleet, nullptr);
    for (const Entity* const pRaider : raiders)
    {
        EXPECT_EQ(pRaider->GetIFleetMemberPtr()->GetFleet(), pFleet);
        EXPECT_EQ(pRaider->GetIOrderPtr()->GetLastOrderTarget(), m_pTarget);
    }
    missions.RemoveAllMissions();
}

// A planet of the attacker's with a pirate frigate in its well, and a ship of the attacker's
// elsewhere: the attacker clears the planet's orbit.
class AttackMissionPirateRetreatTest : public AttackMissionStagingTest
{
protected:
    bool HasPirates() const override { return true; }

    int PirateIndex() { return GetGalaxy().GetPlayerSystem().GetPirateRaiderPlayer()->GetIPlayerPtr()->GetIndex(); }
};

// The defence of a planet is lost to the pirates when pirate ships are at it and none of the
// owner's own ships: the mission retreats and ends. The owner's structures at the planet and its
// allies' ships there do not hold it; one ship of its own does.
TEST_F(AttackMissionPirateRetreatTest, TheDefenceIsLostWhenPiratesMeetNoneOfTheOwnersShips)
{
    constexpr int ALLY = 2;
    struct Case
    {
        const char* name;
        bool hasOwnShip;
        bool hasOwnModule;
        bool hasAllyShip;
        bool isLost;
    };
    const Case cases[] = {
        {"nothing of the owner's there", false, false, false, true},
        {"a ship of the owner's there", true, false, false, false},
        {"only the owner's gun platform there", false, true, false, true},
        {"only an ally's ship there", false, false, true, true},
        {"an ally's ship and one of the owner's there", true, false, true, false},
    };
    for (AllianceType::Enum type : {AllianceType::CeaseFire, AllianceType::PeaceTreaty})
    {
        Player(STAGING_ATTACKER).ChangeAlliance(ALLY, type, true);
        Player(ALLY).ChangeAlliance(STAGING_ATTACKER, type, true);
    }
    ASSERT_TRUE(Player(STAGING_ATTACKER).IsAtPeaceWith(ALLY));
    AddAttacker(m_pStar);
    CreateShip(L"Frigate_Halden_Light", PirateIndex(), m_pHome, Vector3(-6000.0f, 0.0f, 3000.0f));
    IPlanet& home = *m_pHome->GetIPlanetPtr();
    const EntityDefName platformName(L"PlanetModule_Halden_GunPlatform");
    const float distance = 0.5f * (home.modules.GetNearPlacementDistance(platformName) +
                                   home.modules.GetFarPlacementDistance(platformName));
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        std::vector<Entity*> placed;
        if (testCase.hasOwnShip)
        {
            placed.push_back(AddAttacker(m_pHome));
        }
        if (testCase.hasAllyShip)
        {
            placed.push_back(CreateShip(L"Frigate_Halden_Light", ALLY, m_pHome, Vector3(0.0f, 6000.0f, 3000.0f)));
        }
        if (testCase.hasOwnModule)
        {
            placed.push_back(
                home.modules.AddModule(ISpatial::GetEntityPosition(m_pHome) + Vector3(0.0f, 0.0f, distance), nullptr,
                                       platformName, true, false));
            ASSERT_NE(placed.back(), nullptr);
            GetGalaxy().FlushCreatedEntities();
        }
        m_pHome->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(STAGING_ATTACKER)->Refresh();
        Entity* const pMission = Player(STAGING_ATTACKER)
                                     .GetMissionManagement()
                                     .CreateAttackPlanetMission(AttackMissionType::ClearOrbit, m_pHome);
        ASSERT_NE(pMission, nullptr);
        GetGalaxy().FlushCreatedEntities();
        pMission->GetIMissionPtr()->Update(0.0f);
        GetGalaxy().FlushCreatedEntities();
        EXPECT_EQ(pMission->GetIMissionPtr()->IsDone(), testCase.isLost);
        if (!testCase.isLost)
        {
            EXPECT_GT(pMission->GetIMissionPtr()->GetRoster().Size(), 0) << "the defence goes on";
        }
        Player(STAGING_ATTACKER).GetMissionManagement().RemoveAllMissions();
        for (Entity* const pEntity : placed)
        {
            pEntity->GetIDamagePtr()->Kill();
        }
        GetGalaxy().FlushCreatedEntities();
    }
}

constexpr int FLEET_OWNER = 0;

using AttackMissionFleetTest = Testing::MovementTest;

// A computer player's fleet is led by its best leader, whatever the order the mission lists its
// ships in: a capital ship before any frigate, then the frigate that deals the most damage. A
// siege frigate listed first used to lead, and its fleet stayed within reach of the planet it
// bombed while the star base that kept the planet from falling stood beyond it.
TEST_F(AttackMissionFleetTest, AFleetIsLedByItsBestShipNotByTheFirstListed)
{
    struct Case
    {
        const char* name;
        std::vector<const wchar_t*> ships;
        // The index in ships of the expected leader.
        size_t leader;
    };
    const Case cases[] = {
        {"a siege frigate listed first follows a heavy frigate", {L"Frigate_Halden_Siege", L"Frigate_Halden_Heavy"}, 1},
        {"a heavy frigate listed first leads a siege frigate", {L"Frigate_Halden_Heavy", L"Frigate_Halden_Siege"}, 0},
        {"a capital ship leads frigates listed before it",
         {L"Frigate_Halden_Siege", L"Frigate_Halden_Heavy", L"CapitalShip_Halden_Battleship"},
         2},
    };
    Entity* const pWell = CreateWell(L"Planet_Terran", Vector3(0.0f, 0.0f, 0.0f));
    float offset = 4000.0f;
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        std::vector<Entity*> ships;
        for (const wchar_t* const definition : testCase.ships)
        {
            ships.push_back(CreateShip(definition, FLEET_OWNER, pWell, Vector3(offset, 0.0f, 3000.0f)));
            offset += 1500.0f;
        }
        GetGalaxy().FlushCreatedEntities();

        AICommands::FormFleet(FLEET_OWNER, ships);
        GetGalaxy().FlushCreatedEntities();

        const Entity* const pFleet = ships.front()->GetIFleetMemberPtr()->GetFleet();
        ASSERT_NE(pFleet, nullptr);
        for (const Entity* const pShip : ships)
        {
            EXPECT_EQ(pShip->GetIFleetMemberPtr()->GetFleet(), pFleet);
            EXPECT_EQ(pShip->GetIFleetMemberPtr()->GetFleetLeader(), ships[testCase.leader]);
        }
    }
}

// The attacker's planet, the defender's planet and the pirates' base, as AttackMissionStagingTest,
// with a planet nobody owns next to the attacker's; light frigates hold each of them.
class AttackMissionReachTest : public AttackMissionStagingTest
{
protected:
    bool HasPirates() const override { return true; }

    int PirateIndex() { return GetGalaxy().GetPlayerSystem().GetPirateRaiderPlayer()->GetIPlayerPtr()->GetIndex(); }
};

// A clearing at a well nobody owns, or an attack on the pirates' base, is planned, and keeps its
// ships, only while the player's whole war fleet is more than 1.25 times as strong as the defence
// it knows of there. Eight light frigates hold each: the attacker's eight are as strong (1.0), nine
// are (9/8)^2 = 1.27 times. Below that, a running clearing lets its ships go at its next update, and
// a colonisation of the well asks for no clearing. The player's own planet is cleared, and another
// player's planet attacked, whatever the odds.
TEST_F(AttackMissionReachTest, AClearingOrPirateAttackNoWarFleetCouldWinIsNoPlanAndHoldsNoShips)
{
    Entity* const pWild = CreateWell(L"Planet_Terran", Vector3(900000.0f, 300000.0f, 0.0f));
    Connect(m_pHome, pWild);
    Player(STAGING_ATTACKER).AddDetectedOrbitBody(*pWild);
    for (int i = 0; i < STAGING_DEFENDING_FRIGATES; ++i)
    {
        CreateShip(L"Frigate_Halden_Light", STAGING_DEFENDER, pWild,
                   Vector3(4000.0f + 1000.0f * static_cast<float>(i), 0.0f, 3000.0f));
    }
    Entity* const pPirateBase = CreateWell(L"Planet_Terran", Vector3(1200000.0f, 0.0f, 0.0f));
    pPirateBase->GetIPlanetPtr()->ChangeOwner(PirateIndex(), IPlanet::OWNER_CHANGE_OTHER);
    Connect(m_pHome, pPirateBase);
    Player(STAGING_ATTACKER).AddDetectedOrbitBody(*pPirateBase);
    for (int i = 0; i < STAGING_DEFENDING_FRIGATES; ++i)
    {
        CreateShip(L"Frigate_Halden_Light", PirateIndex(), pPirateBase,
                   Vector3(4000.0f + 1000.0f * static_cast<float>(i), 0.0f, 3000.0f));
    }
    struct Case
    {
        const char* name;
        int attackers;
        bool isWithinReach;
    };
    const Case cases[] = {
        {"no warship", 0, false},
        {"half the defence", 4, false},
        {"as strong as the defence", 8, false},
        {"one frigate more", 9, true},
    };
    MissionManagement& missions = Player(STAGING_ATTACKER).GetMissionManagement();
    Entity* const pColonist =
        CreateShip(L"Frigate_Halden_Colony", STAGING_ATTACKER, m_pHome, Vector3(0.0f, 0.0f, -9000.0f));
    std::vector<Entity*> fleet;
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        while (static_cast<int>(fleet.size()) < testCase.attackers)
        {
            fleet.push_back(AddAttacker(m_pHome));
        }
        for (Entity* const pWell : {m_pTarget, m_pStar, m_pHome, pWild, pPirateBase})
        {
            pWell->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(STAGING_ATTACKER)->Refresh();
        }
        const IPlayer& attacker = Player(STAGING_ATTACKER);
        ASSERT_TRUE(PlayerAttackAI::IsAttackTargetValid(attacker, pWild, AttackMissionType::ClearOrbit));
        for (const int attackType : {AttackMissionType::ClearOrbit, AttackMissionType::ClearOrbitForColonize,
                                     AttackMissionType::ClearOrbitForCaptureResources})
        {
            EXPECT_EQ(Mission_AttackPlanet::IsWithinWarFleetReach(attacker, pWild, attackType), testCase.isWithinReach)
                << AttackMissionType::ToString(attackType);
        }
        EXPECT_EQ(Mission_AttackPlanet::IsWithinWarFleetReach(attacker, pPirateBase, AttackMissionType::AttackPlanet),
                  testCase.isWithinReach);
        EXPECT_TRUE(Mission_AttackPlanet::IsWithinWarFleetReach(attacker, m_pTarget, AttackMissionType::AttackPlanet));
        EXPECT_TRUE(Mission_AttackPlanet::IsWithinWarFleetReach(attacker, m_pTarget, AttackMissionType::DefendPlanet));

        EntityList candidates;
        Player(STAGING_ATTACKER).GetAttackAI().GatherCandidates(AttackMissionType::ClearOrbit, candidates);
        bool isPlanned = false;
        for (EntityList::ConstIterator it = candidates.Begin(); it != candidates.End(); ++it)
        {
            isPlanned = isPlanned || *it == pWild;
        }
        EXPECT_EQ(isPlanned, testCase.isWithinReach);
        EntityList attacks;
        Player(STAGING_ATTACKER).GetAttackAI().GatherCandidates(AttackMissionType::AttackPlanet, attacks);
        bool isPirateBasePlanned = false;
        bool isEnemyPlanetPlanned = false;
        for (EntityList::ConstIterator it = attacks.Begin(); it != attacks.End(); ++it)
        {
            isPirateBasePlanned = isPirateBasePlanned || *it == pPirateBase;
            isEnemyPlanetPlanned = isEnemyPlanetPlanned || *it == m_pTarget;
        }
        EXPECT_EQ(isPirateBasePlanned, testCase.isWithinReach);
        EXPECT_TRUE(isEnemyPlanetPlanned);

        Entity* const pMission = missions.CreateAttackPlanetMission(AttackMissionType::ClearOrbit, pWild);
        ASSERT_NE(pMission, nullptr);
        GetGalaxy().FlushCreatedEntities();
        pMission->GetIMissionPtr()->Update(0.0f);
        EXPECT_EQ(pMission->GetIMissionPtr()->IsDone(), !testCase.isWithinReach);
        EXPECT_EQ(pMission->GetIMissionPtr()->GetRoster().Size(), testCase.isWithinReach ? testCase.attackers : 0);
        for (const Entity* const pShip : fleet)
        {
            EXPECT_EQ(IMissionRosterMember::GetMissionOf(pShip) != nullptr, testCase.isWithinReach);
        }
        missions.RemoveAllMissions();

        // A colonisation of the well asks for its clearing on the same terms.
        Entity* const pColonize = missions.CreateColonizeMission(pWild);
        ASSERT_NE(pColonize, nullptr);
        GetGalaxy().FlushCreatedEntities();
        pColonize->GetIMissionPtr()->TakeShip(pColonist);
        EXPECT_FALSE(ExpansionMission::RequestRouteClearing(*pColonize->GetIMissionPtr(),
                                                            AttackMissionType::ClearOrbitForColonize));
        const Entity* const pClearing = missions.FindMission(pWild, MissionType::AttackPlanet);
        EXPECT_EQ(pClearing != nullptr, testCase.isWithinReach);
        missions.RemoveAllMissions();
    }
    // The player's own planet is cleared whatever the odds.
    m_pTarget->GetIPlanetPtr()->ChangeOwner(STAGING_ATTACKER, IPlanet::OWNER_CHANGE_OTHER);
    m_pTarget->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(STAGING_ATTACKER)->Refresh();
    EXPECT_TRUE(Mission_AttackPlanet::IsWithinWarFleetReach(Player(STAGING_ATTACKER), m_pTarget,
                                                            AttackMissionType::ClearOrbit));
}

// A fleet that set out on an old sighting turns back to gather when it learns that the target is held
// beyond the retreat threshold (0.3 in the shipped data). Twelve light frigates set out against the
// eight at a planet; with eight more there they are (12/16)^2 = 0.56 times as strong and go on, with
// forty more (12/48)^2 = 0.06 times and they gather again.
TEST_F(AttackMissionStagingTest, AFleetSettingOutTurnsBackWhenTheTargetIsKnownFarStronger)
{
    struct Case
    {
        const char* name;
        int addedDefenders;
        AttackPlanetState::Enum expected;
    };
    const Case cases[] = {
        {"as seen when it set out", 0, AttackPlanetState::Launching},
        {"eight more defenders", 8, AttackPlanetState::Launching},
        {"forty more defenders", 40, AttackPlanetState::AssembleForLaunch},
    };
    for (int i = 0; i < 12; ++i)
    {
        AddAttacker(m_pHome);
    }
    float y = 200000.0f;
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        Entity* const pTarget = CreateWell(L"Planet_Terran", Vector3(300000.0f, y, 0.0f));
        y += 200000.0f;
        pTarget->GetIPlanetPtr()->ChangeOwner(STAGING_DEFENDER, IPlanet::OWNER_CHANGE_OTHER);
        Connect(m_pStar, pTarget);
        Player(STAGING_ATTACKER).AddDetectedOrbitBody(*pTarget);
        for (int i = 0; i < STAGING_DEFENDING_FRIGATES; ++i)
        {
            CreateShip(L"Frigate_Halden_Light", STAGING_DEFENDER, pTarget,
                       Vector3(4000.0f + 1000.0f * static_cast<float>(i), 0.0f, 3000.0f));
        }
        for (Entity* const pWell : {pTarget, m_pStar, m_pHome})
        {
            pWell->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(STAGING_ATTACKER)->Refresh();
        }
        Entity* const pMission = Player(STAGING_ATTACKER)
                                     .GetMissionManagement()
                                     .CreateAttackPlanetMission(AttackMissionType::AttackPlanet, pTarget);
        ASSERT_NE(pMission, nullptr);
        GetGalaxy().FlushCreatedEntities();
        Mission_AttackPlanet& mission = *static_cast<Mission_AttackPlanet*>(pMission);
        mission.GetIMissionPtr()->Update(0.0f);
        ASSERT_EQ(mission.GetRoster().Size(), 12);
        ASSERT_EQ(mission.GetState(), AttackPlanetState::Launching);
        mission.GetIMissionPtr()->Update(0.0f);
        ASSERT_EQ(mission.GetState(), AttackPlanetState::Launching);

        for (int i = 0; i < testCase.addedDefenders; ++i)
        {
            CreateShip(L"Frigate_Halden_Light", STAGING_DEFENDER, pTarget,
                       Vector3(-4000.0f - 800.0f * static_cast<float>(i % 20), 0.0f,
                               -3000.0f - 800.0f * static_cast<float>(i / 20)));
        }
        pTarget->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(STAGING_ATTACKER)->Refresh();
        mission.GetIMissionPtr()->Update(0.0f);
        EXPECT_EQ(mission.GetState(), testCase.expected);
        Player(STAGING_ATTACKER).GetMissionManagement().RemoveAllMissions();
    }
}

} // namespace
} // namespace Yarv

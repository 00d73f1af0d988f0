#include "Kt/AI/PlayerAttackAI.h"
#include "Kt/AI/MissionManagement.h"
#include "Kt/AI/PlayerAI.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IMission.h"
#include "Kt/Entity/Interfaces/IMissionAttackPlanet.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Support/AttackMissionType.h"
#include "Kt/Entity/Types/Mission_AttackPlanet.h"
#include "Kt/Player/PlayerConst.h"
#include "Kt/Player/PlayerSystem.h"
#include "Tests/Kt/Entity/Interfaces/GravityWellFixture.h"

#include <cfloat>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace Yarv
{
namespace
{

// Planets 0-1-2-3 in a row and planet 4 on its own. Player 0 owns planet 0, player 1 owns planets 2
// and 4, planet 3 belongs to the pirates and planet 1 to nobody; player 0 has explored them all.
class PlayerAttackAITest : public Testing::GravityWellTest
{
protected:
    static constexpr int PLANET_COUNT = 5;

    std::vector<std::pair<std::string, std::string>> GetExtraDefinitions() const override
    {
        return {{"MissionAttackPlanet", "entityType \"MissionAttackPlanet\"\nmissionType \"AttackPlanet\"\n"}};
    }

    void SetUp() override
    {
        GravityWellTest::SetUp();
        for (Entity*& pPlanet : m_Planets)
        {
            pPlanet = CreateOwned(L"TestPlanet", -1);
            pPlanet->GetIOrbitBodyPtr()->SetUpPlayerInfo();
        }
        for (int i = 0; i < 3; ++i)
        {
            Connect(m_Planets[i], m_Planets[i + 1]);
        }
        m_Galaxy.FlushCreatedEntities();
        SetOwner(*m_Planets[0], 0);
        SetOwner(*m_Planets[2], 1);
        SetOwner(*m_Planets[4], 1);
        SetOwner(*m_Planets[3], PirateIndex());
        for (Entity* pPlanet : m_Planets)
        {
            Explore(pPlanet, 0);
        }
    }

    void TearDown() override
    {
        PlayerAt(0).GetMissionManagement().RemoveAllMissions();
        GravityWellTest::TearDown();
    }

    int PirateIndex() { return Players().GetPirateRaiderPlayer()->GetIPlayerPtr()->GetIndex(); }

    Entity* m_Planets[PLANET_COUNT] = {};
};

// The planner's priorities: defence and ally requests above clearing the way for an expansion,
// those above clearing or attacking; clearing an owned planet's orbit ranks just below defence.
TEST_F(PlayerAttackAITest, AttackPrioritiesFollowTheAttackType)
{
    struct Case
    {
        int attackType;
        int planet;
        float expected;
    };
    const Case cases[] = {
        {AttackMissionType::AttackPlanet, 2, 10.0f},
        {AttackMissionType::DefendPlanet, 0, 15.0f},
        {AttackMissionType::ClearOrbit, 0, 14.0f},
        {AttackMissionType::ClearOrbit, 2, 10.0f},
        {AttackMissionType::ClearOrbitForCaptureResources, 1, 12.0f},
        {AttackMissionType::ClearOrbitForColonize, 1, 12.0f},
        {AttackMissionType::AllyRequestAttackPlanet, 2, 16.0f},
        {AttackMissionType::AllyRequestDefendPlanet, 2, 16.0f},
        {AttackMissionType::AttackQuest, 2, 16.0f},
    };
    for (const Case& testCase : cases)
    {
        EXPECT_FLOAT_EQ(PlayerAttackAI::GetAttackPriority(m_Planets[testCase.planet], PlayerAt(0), testCase.attackType),
                        testCase.expected)
            << AttackMissionType::ToString(testCase.attackType) << " on planet " << testCase.planet;
    }
}

// Which planets the player may plan an attack of each type on, as it knows them: an enemy's planet
// it may attack but not clear without enemies seen there, nor defend; its own planet it defends
// only where it has a module (it has none here); nothing unreachable; nothing of a player it is at
// peace with.
TEST_F(PlayerAttackAITest, TargetValidityFollowsOwnerPeaceModulesAndReach)
{
    struct Case
    {
        const char* name;
        int planet;
        int attackType;
        bool atPeace;
        bool expected;
    };
    const Case cases[] = {
        {"an enemy planet may be attacked", 2, AttackMissionType::AttackPlanet, false, true},
        {"but not cleared with no enemy seen there", 2, AttackMissionType::ClearOrbit, false, false},
        {"nor defended", 2, AttackMissionType::DefendPlanet, false, false},
        {"an attack quest is never planned", 2, AttackMissionType::AttackQuest, false, false},
        {"an unreachable enemy planet is no target", 4, AttackMissionType::AttackPlanet, false, false},
        {"a pirate planet may be attacked", 3, AttackMissionType::AttackPlanet, false, true},
        {"an own planet without a module is not defended", 0, AttackMissionType::DefendPlanet, false, false},
        {"an own planet is no attack target once clear", 0, AttackMissionType::ClearOrbit, false, false},
        {"a partner at peace is not attacked", 2, AttackMissionType::AttackPlanet, true, false},
        {"an empty planet needs a colonise mission to be cleared", 1, AttackMissionType::ClearOrbitForColonize, false,
         false},
    };
    for (const Case& testCase : cases)
    {
        if (testCase.atPeace)
        {
            MakePeace(0, 1);
        }
        EXPECT_EQ(PlayerAttackAI::IsAttackTargetValid(PlayerAt(0), m_Planets[testCase.planet], testCase.attackType),
                  testCase.expected)
            << testCase.name;
        if (testCase.atPeace)
        {
            PlayerAt(0).ChangeAlliance(1, AllianceType::CeaseFire, false);
            PlayerAt(1).ChangeAlliance(0, AllianceType::CeaseFire, false);
        }
    }
}

// The order of competing targets: never a pirate planet first, never one before itself, a home
// planet first among those to defend; the same planet stands for its attack mission.
TEST_F(PlayerAttackAITest, TargetPreferencePutsPiratesLastAndTheHomeFirst)
{
    PlayerAt(0).SetHomePlanet(m_Planets[0]);
    Entity* pOtherOwn = CreateOwned(L"TestPlanet", 0);
    pOtherOwn->GetIOrbitBodyPtr()->SetUpPlayerInfo();
    m_Galaxy.FlushCreatedEntities();
    Entity* pMission =
        PlayerAt(0).GetMissionManagement().CreateAttackPlanetMission(AttackMissionType::AttackPlanet, m_Planets[2]);
    ASSERT_NE(pMission, nullptr);
    struct Case
    {
        const char* name;
        const Entity* pA;
        int attackType;
        const Entity* pB;
        bool expected;
    };
    const Case cases[] = {
        {"a planet against itself", m_Planets[2], AttackMissionType::AttackPlanet, m_Planets[2], false},
        {"a mission against its own target", pMission, AttackMissionType::AttackPlanet, m_Planets[2], false},
        {"a pirate planet never first", m_Planets[3], AttackMissionType::AttackPlanet, m_Planets[2], false},
        {"equal strength seen: no order", m_Planets[2], AttackMissionType::AttackPlanet, m_Planets[1], false},
        {"the home first", m_Planets[0], AttackMissionType::DefendPlanet, pOtherOwn, true},
        {"nothing before the home", pOtherOwn, AttackMissionType::DefendPlanet, m_Planets[0], false},
    };
    for (const Case& testCase : cases)
    {
        EXPECT_EQ(PlayerAttackAI::IsTargetPreferredTo(testCase.pA, 0, testCase.attackType, testCase.pB),
                  testCase.expected)
            << testCase.name;
    }
}

// A plan replaces a running mission on the same planet only with a strictly higher priority: an
// attack (10) leaves a clearing for colonisation (12) and an equal attack alone, and takes over a
// mission of lower priority.
TEST_F(PlayerAttackAITest, APlanReplacesAMissionOnlyWithAHigherPriority)
{
    MissionManagement& missions = PlayerAt(0).GetMissionManagement();
    struct Case
    {
        const char* name;
        float existingPriority;
        bool isReplaced;
    };
    const Case cases[] = {
        {"a higher priority stays", 12.0f, false},
        {"an equal priority stays", 10.0f, false},
        {"a lower priority is replaced", 5.0f, true},
    };
    for (const Case& testCase : cases)
    {
        Entity* pExisting = missions.CreateAttackPlanetMission(AttackMissionType::ClearOrbitForColonize, m_Planets[2]);
        pExisting->GetIMissionPtr()->SetPriority(testCase.existingPriority);
        PlayerAt(0).GetAttackAI().PlanAttacks(AttackMissionType::AttackPlanet);
        Entity* pNow = missions.FindMission(m_Planets[2], MissionType::AttackPlanet);
        ASSERT_NE(pNow, nullptr) << testCase.name;
        EXPECT_EQ(pNow != pExisting, testCase.isReplaced) << testCase.name;
        EXPECT_EQ(pNow->GetIMissionAttackPlanetPtr()->GetAttackType(),
                  testCase.isReplaced ? AttackMissionType::AttackPlanet : AttackMissionType::ClearOrbitForColonize)
            << testCase.name;
        missions.RemoveAllMissions();
    }
}

// When the attack search finds no target any more, the running attacks are finished; a defence is
// not the attack pass's to finish.
TEST_F(PlayerAttackAITest, AttacksWithoutATargetAreFinishedButDefencesStay)
{
    MissionManagement& missions = PlayerAt(0).GetMissionManagement();
    Entity* pAttack = missions.CreateAttackPlanetMission(AttackMissionType::AttackPlanet, m_Planets[2]);
    Entity* pDefence = missions.CreateAttackPlanetMission(AttackMissionType::DefendPlanet, m_Planets[0]);
    MakePeace(0, 1);
    SetOwner(*m_Planets[3], -1);
    PlayerAt(0).GetAttackAI().PlanAttacks(AttackMissionType::AttackPlanet);
    EXPECT_TRUE(pAttack->GetIMissionPtr()->IsDone());
    EXPECT_FALSE(pDefence->GetIMissionPtr()->IsDone());
}

// A roster is complete once its tally is more than 1.5 times as strong as the enemy at the target
// and destroys the enemy's hit points within 300 seconds; exactly 1.5 is not enough.
TEST(AttackAssemblyRulesTest, ARosterIsCompleteAboveOneAndAHalfWithinFiveMinutes)
{
    const struct
    {
        float superiority;
        float timeToDestroy;
        bool isComplete;
    } cases[] = {
        {1.5f, 100.0f, false}, {1.51f, 300.0f, true}, {1.51f, 300.5f, false},
        {FLT_MAX, 0.0f, true}, {1.0f, 10.0f, false},  {40.0f, FLT_MAX, false},
    };
    for (const auto& testCase : cases)
    {
        EXPECT_EQ(Mission_AttackPlanet::IsStrongEnoughToComplete(testCase.superiority, testCase.timeToDestroy),
                  testCase.isComplete)
            << testCase.superiority << " " << testCase.timeToDestroy;
    }
}

// With the assembly factor of 1.25: the whole complete roster gathered is ready whatever its
// strength; otherwise the gathered ships and the allies must be more than 1.25 times as strong.
TEST(AttackAssemblyRulesTest, AssemblyIsDoneByTheWholeRosterOrByStrengthAboveTheFactor)
{
    const struct
    {
        bool isRosterComplete;
        bool isAllHere;
        float superiority;
        AssemblyDoneReason::Enum reason;
    } cases[] = {
        {true, true, 0.1f, AssemblyDoneReason::RosterReady},  {true, false, 1.25f, AssemblyDoneReason::Invalid},
        {true, false, 1.26f, AssemblyDoneReason::WillDefeat}, {false, true, 2.0f, AssemblyDoneReason::WillDefeat},
        {false, true, 1.0f, AssemblyDoneReason::Invalid},     {false, false, 0.0f, AssemblyDoneReason::Invalid},
    };
    for (const auto& testCase : cases)
    {
        EXPECT_EQ(Mission_AttackPlanet::GetAssemblyStrengthReason(testCase.isRosterComplete, testCase.isAllHere,
                                                                  testCase.superiority, 1.25f),
                  testCase.reason)
            << testCase.isRosterComplete << testCase.isAllHere << " " << testCase.superiority;
    }
}

// A fleet that would go waits for a mine sweeper only when it wants one, has none while the enemy
// has mines, and the ship planner may still add one (its cap is above what is gathered).
TEST(AttackAssemblyRulesTest, TheFleetWaitsForASweeperOnlyAgainstMinesWhileOneCanCome)
{
    const struct
    {
        bool wantsAntiMine;
        float sweepers;
        bool enemyHasMines;
        float cap;
        bool isWaiting;
    } cases[] = {
        {true, 0.0f, true, 50.0f, true},   {true, 1.0f, true, 50.0f, false}, {true, 0.0f, false, 50.0f, false},
        {false, 0.0f, true, 50.0f, false}, {true, 0.0f, true, 0.0f, false},
    };
    for (const auto& testCase : cases)
    {
        EXPECT_EQ(Mission_AttackPlanet::IsWaitingForSweepers(testCase.wantsAntiMine, testCase.sweepers,
                                                             testCase.enemyHasMines, testCase.cap),
                  testCase.isWaiting)
            << testCase.wantsAntiMine << " " << testCase.sweepers << " " << testCase.enemyHasMines << " "
            << testCase.cap;
    }
}

// Once nothing is worth waiting for, a quarter of the factor 1.25 (0.3125) suffices, strictly.
TEST(AttackAssemblyRulesTest, AfterWaitingAQuarterOfTheFactorSuffices)
{
    EXPECT_FALSE(Mission_AttackPlanet::IsStrongEnoughAfterWaiting(0.3125f, 1.25f));
    EXPECT_TRUE(Mission_AttackPlanet::IsStrongEnoughAfterWaiting(0.32f, 1.25f));
    EXPECT_FALSE(Mission_AttackPlanet::IsStrongEnoughAfterWaiting(0.0f, 1.25f));
    EXPECT_TRUE(Mission_AttackPlanet::IsStrongEnoughAfterWaiting(1.0f, 1.25f));
}

// The siege test: bombers bringing 10 damage a second take a planet of 1000 health down in 100 s,
// so defenders that need at least 100 s for the survivors lose the planet. With nothing bombing only
// defenders that cannot hurt the survivors at all let the siege pass.
TEST(AttackAssemblyRulesTest, TheSiegePassesWhenTheBombersOutlastTheDefence)
{
    const struct
    {
        float bombingRate;
        float health;
        float defenceTime;
        bool canTakeOut;
    } cases[] = {
        {10.0f, 1000.0f, 100.0f, true}, {10.0f, 1000.0f, 99.9f, false}, {0.0f, 1000.0f, FLT_MAX, true},
        {0.0f, 1000.0f, 1.0e6f, false}, {50.0f, 0.0f, 0.0f, true},      {4.0f, 1000.0f, 0.0f, false},
    };
    for (const auto& testCase : cases)
    {
        EXPECT_EQ(
            Mission_AttackPlanet::CanBombersOutlastDefence(testCase.bombingRate, testCase.health, testCase.defenceTime),
            testCase.canTakeOut)
            << testCase.bombingRate << " " << testCase.health << " " << testCase.defenceTime;
    }
}

// The siege test's threat at the target: what cannot shoot always counts (its hit points stand in
// the way); an armed ship or structure counts when it is built and its weapon range of 5000 about
// it meets the planet of radius 2000, that is up to 7000 away. A weapon defence still being built
// does not count, however near.
TEST(AttackAssemblyRulesTest, TheSiegeThreatIsWhatIsBuiltAndInRangeOrUnarmed)
{
    const struct
    {
        const char* name;
        bool isArmed;
        bool isUnderConstruction;
        float distance;
        bool isThreat;
    } cases[] = {
        {"an unarmed cargo ship far off", false, false, 90000.0f, true},
        {"an unarmed structure being built", false, true, 90000.0f, true},
        {"a built weapon defence at 7000", true, false, 7000.0f, true},
        {"a built weapon defence at 7001", true, false, 7001.0f, false},
        {"a weapon defence still being built at 3000", true, true, 3000.0f, false},
        {"a frigate beside the planet", true, false, 0.0f, true},
    };
    for (const auto& testCase : cases)
    {
        EXPECT_EQ(Mission_AttackPlanet::IsSiegeThreat(testCase.isArmed, testCase.isUnderConstruction, testCase.distance,
                                                      5000.0f, 2000.0f),
                  testCase.isThreat)
            << testCase.name;
    }
}

// At the target the fleet is ready when it is strong enough, a siege can take the planet out or it
// brings a star base; failing all three, only to fight for the owner's home or last planet under
// siege.
TEST(AttackAssemblyRulesTest, ReadyByStrengthSiegeStarBaseOrAnOwnPlanetUnderSiege)
{
    const struct
    {
        bool isStrong;
        bool canSiege;
        bool hasStarBase;
        bool isOwnUnderSiege;
        bool isReady;
    } cases[] = {
        {false, false, false, false, false}, {true, false, false, false, true}, {false, true, false, false, true},
        {false, false, true, false, true},   {false, false, false, true, true},
    };
    for (const auto& testCase : cases)
    {
        EXPECT_EQ(Mission_AttackPlanet::IsReadyBy(testCase.isStrong, testCase.canSiege, testCase.hasStarBase,
                                                  testCase.isOwnUnderSiege),
                  testCase.isReady);
    }
}

// The walk along a staging route: the classes of the wells from where the ships stand towards the
// target (-1 none: the target or a star; 0 safe; 1 contested; 2 dangerous). The fleet stages at the
// last well before the first that is none or dangerous, contested wells included; a route whose
// first well after the start is the target stages at the start.
TEST(AttackAssemblyRulesTest, TheStagingWellIsTheLastBeforeTheTargetAStarOrDanger)
{
    const struct
    {
        const char* name;
        std::vector<int> wellClasses;
        int staging;
    } cases[] = {
        {"start, then the target", {0, -1}, 0},
        {"three safe wells, then the target", {0, 0, 0, -1}, 2},
        {"a contested well passed, a dangerous one not", {0, 1, 0, 2, 0, -1}, 2},
        {"a star halfway", {0, 0, -1, 0, -1}, 1},
        {"a dangerous start", {2, 0, -1}, -1},
        {"the start is a star", {-1, 0, -1}, -1},
        {"contested all the way", {1, 1, -1}, 1},
        {"no route at all", {}, -1},
    };
    for (const auto& testCase : cases)
    {
        EXPECT_EQ(Mission_AttackPlanet::FindStagingIndex(testCase.wellClasses), testCase.staging) << testCase.name;
    }
}

// The first attack of the list stops waiting for reinforcements once none can come: the supply has
// no room for the race's largest frigate (12 here), or for its largest capital ship (30) while the
// planner may add one; no frigate factory stands; or the next frigate cannot be paid for within
// 300 seconds. Any later attack always waits.
TEST(AttackAssemblyRulesTest, OnlyTheFirstAttackStopsWaitingWhenNoShipCanCome)
{
    using Outlook = Mission_AttackPlanet::ReinforcementOutlook;
    const auto outlook =
        [](float supply, bool canAddCapitalShip, bool hasFactory, bool isNextAFrigate, bool canPay, float secondsToPay)
    {
        Outlook result;
        result.availableSupply = supply;
        result.highestFrigateSupply = 12.0f;
        result.highestCapitalShipSupply = 30.0f;
        result.canAddCapitalShip = canAddCapitalShip;
        result.hasFrigateFactory = hasFactory;
        result.isNextShipAFrigate = isNextAFrigate;
        result.canPayNextShipNow = canPay;
        result.secondsUntilNextShipAffordable = secondsToPay;
        return result;
    };
    const struct
    {
        const char* name;
        bool isFirst;
        Outlook outlook;
        bool isWorthWaiting;
    } cases[] = {
        {"a later attack without supply or factory", false, outlook(0.0f, true, false, true, false, 1.0e6f), true},
        {"room for every ship, a factory, the frigate paid", true, outlook(40.0f, true, true, true, true, 0.0f), true},
        {"supply short of the largest frigate", true, outlook(11.0f, false, true, true, true, 0.0f), false},
        {"room for a frigate, not a capital ship, which may come", true, outlook(12.0f, true, true, true, true, 0.0f),
         false},
        {"room for a frigate, no capital ship may come", true, outlook(12.0f, false, true, true, true, 0.0f), true},
        {"no frigate factory", true, outlook(40.0f, false, false, true, true, 0.0f), false},
        {"the next frigate paid for in exactly 300 s", true, outlook(40.0f, false, true, true, false, 300.0f), true},
        {"the next frigate paid for in 301 s", true, outlook(40.0f, false, true, true, false, 301.0f), false},
        {"a capital ship next, paid for in an hour", true, outlook(40.0f, false, true, false, false, 3600.0f), true},
        {"nothing to build next", true, outlook(40.0f, false, true, false, false, 0.0f), true},
    };
    for (const auto& testCase : cases)
    {
        EXPECT_EQ(Mission_AttackPlanet::AreReinforcementsWorthWaitingFor(testCase.isFirst, testCase.outlook),
                  testCase.isWorthWaiting)
            << testCase.name;
    }
}

// An incomplete roster asks the local ally for help with the defence above 5000 of enemy strength
// and with the attack above 10000; the other kinds of attack, ally requests among them, never ask.
TEST(AttackAssemblyRulesTest, AnOutmatchedDefenceOrAttackAsksForHelpAboveItsThreshold)
{
    const struct
    {
        int attackType;
        float enemyStrength;
        TauntType::Enum taunt;
    } cases[] = {
        {AttackMissionType::DefendPlanet, 5000.0f, TauntType::Invalid},
        {AttackMissionType::DefendPlanet, 5001.0f, TauntType::AllyDefenseRequest},
        {AttackMissionType::AttackPlanet, 5001.0f, TauntType::Invalid},
        {AttackMissionType::AttackPlanet, 10000.0f, TauntType::Invalid},
        {AttackMissionType::AttackPlanet, 10001.0f, TauntType::AllyAttackRequest},
        {AttackMissionType::ClearOrbit, 50000.0f, TauntType::Invalid},
        {AttackMissionType::ClearOrbitForColonize, 50000.0f, TauntType::Invalid},
        {AttackMissionType::AllyRequestDefendPlanet, 50000.0f, TauntType::Invalid},
        {AttackMissionType::AllyRequestAttackPlanet, 50000.0f, TauntType::Invalid},
        {AttackMissionType::AttackQuest, 50000.0f, TauntType::Invalid},
    };
    for (const auto& testCase : cases)
    {
        EXPECT_EQ(Mission_AttackPlanet::GetHelpRequestTaunt(testCase.attackType, testCase.enemyStrength),
                  testCase.taunt)
            << AttackMissionType::ToString(testCase.attackType) << " " << testCase.enemyStrength;
    }
}

} // namespace
} // namespace Yarv

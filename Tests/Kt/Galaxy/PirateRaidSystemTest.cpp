#include "Kt/Galaxy/PirateRaidSystem.h"

#include "Engine/Time/TimeSystem.h"
#include "Kt/AI/BuildAI.h"
#include "Kt/AI/BuildBountyAI.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Galaxy/PirateRaidDef.h"
#include "Kt/Player/PlayerSensorInfo.h"
#include "Kt/Player/PlayerStats.h"
#include "Tests/Kt/Entity/Interfaces/MovementFixture.h"

#include <gtest/gtest.h>

namespace Yarv
{
namespace
{

// The shipped game of the movement tests (players 0 and 1 in play) with the pirate faction.
class PirateRaidSystemTest : public Testing::MovementTest
{
protected:
    void SetUp() override
    {
        m_Game.Setup();
        m_Game.CreateGame();
        m_Game.GetPlayerSetup() = Determinism::Harness::MakeLobbySetup();
        m_Game.StartSimulation(1);
        Determinism::Harness::PlaceShippedData(m_Game, true);
        PlayerSystem& players = GetGalaxy().GetPlayerSystem();
        players.SetActivePlayerIndex(0);
        m_PirateIndex = players.GetPirateRaiderPlayer()->GetIPlayerPtr()->GetIndex();
    }

    PirateRaidSystem& Raids() { return GetGalaxy().GetPirateRaidSystem(); }
    IPlayer& Player(int index) { return *GetGalaxy().GetPlayerSystem().GetAnyPlayer(index)->GetIPlayerPtr(); }
    int TargetIndex()
    {
        Entity* const pTarget = Raids().GetCurrentTargetPlayer();
        return pTarget != nullptr ? pTarget->GetIPlayerPtr()->GetIndex() : -1;
    }
    Entity* CreatePlanet(int ownerIndex)
    {
        m_NextX += 300000.0f;
        Entity* const pPlanet = CreateWell(L"Planet_Terran", Vector3(m_NextX, 0.0f, 0.0f));
        pPlanet->GetIPlanetPtr()->ChangeOwner(ownerIndex, IPlanet::OWNER_CHANGE_OTHER);
        return pPlanet;
    }

    int m_PirateIndex = -1;
    float m_NextX = 0.0f;
};

// Bounties placed through the economy move the target: the highest bounty is chosen, an equal one
// does not take the target away, a higher one does, and a player who lost drops out.
TEST_F(PirateRaidSystemTest, TheTargetFollowsTheHighestBountyAndChangesOnlyWhenExceeded)
{
    ASSERT_EQ(Raids().GetState(), PirateRaidState::WaitingToWarn);
    Player(2).IncreaseBounty(0, 100.0f, false);
    EXPECT_EQ(TargetIndex(), 0);
    Player(2).IncreaseBounty(1, 100.0f, false);
    EXPECT_EQ(TargetIndex(), 0);
    Player(2).IncreaseBounty(1, 0.5f, false);
    EXPECT_EQ(TargetIndex(), 1);
    Player(1).SetHasLost(true);
    Raids().ChooseTarget();
    EXPECT_EQ(TargetIndex(), 0);
}

// The raid strength shares the planets, cargo ships and bounty among the players in play (two
// here) and is scaled down to 1; supply runs from 40 to 400 and the level follows the thresholds
// 0, 0.15, 0.35, 0.6 and 1. Each case adds to what the one before left.
TEST_F(PirateRaidSystemTest, RaidStrengthGivesTheSupplyAndLevel)
{
    struct Case
    {
        const char* name;
        int addedPlanets;
        float addedBounty;
        float expectedTotal;
        float expectedSupply;
        int expectedLevel;
    };
    const Case cases[] = {
        {"nothing owned", 0, 0.0f, 0.0f, 40.0f, 0},
        // 0.0002 x 2500 / 2 = 0.25.
        {"a bounty", 0, 2500.0f, 0.25f, 130.0f, 1},
        // 0.025 x 4 / 2 = 0.05, with the bounty 0.3.
        {"planets and a bounty", 4, 0.0f, 0.3f, 148.0f, 1},
        // 0.05 + 0.0002 x 20000 / 2 = 2.05, scaled down to exactly 1.
        {"beyond full strength", 0, 17500.0f, 1.0f, 400.0f, 4},
    };
    const PirateRaidDef& def = g_GameplayConstantsSystem.GetPirateRaidDef();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < c.addedPlanets; ++i)
        {
            CreatePlanet(i % 2);
        }
        if (c.addedBounty > 0.0f)
        {
            Player(2).IncreaseBounty(0, c.addedBounty, false);
        }
        const PirateRaidStrength strength = Raids().ComputeRaidStrength();
        EXPECT_NEAR(strength.GetTotal(), c.expectedTotal, 1.0e-5f);
        EXPECT_NEAR(PirateRaidSystem::GetRaidSupply(def, strength), c.expectedSupply, 1.0e-3f);
        EXPECT_EQ(PirateRaidSystem::GetRaidLevel(def, strength), c.expectedLevel);
    }
}

// The displayed strength of a pirate fleet: the highest threshold reached (0, 60, 140, 260, 400),
// none below the first, with the colour of each level and one for none.
TEST_F(PirateRaidSystemTest, FleetStrengthLevelsFollowTheirThresholds)
{
    struct Case
    {
        float value;
        int level;
        int colour;
    };
    const Case cases[] = {{-1.0f, -1, 135}, {0.0f, 0, 50},   {59.9f, 0, 50},
                          {60.0f, 1, 9},    {399.0f, 3, 98}, {1.0e6f, 4, 112}};
    const PirateRaidDef& def = g_GameplayConstantsSystem.GetPirateRaidDef();
    for (const Case& c : cases)
    {
        const int level = PirateRaidSystem::GetFleetStrengthLevel(def, c.value);
        EXPECT_EQ(level, c.level) << c.value;
        EXPECT_EQ(PirateRaidSystem::GetFleetStrengthColourIndex(level), c.colour) << c.value;
    }
    EXPECT_STREQ(PirateRaidSystem::GetFleetStrengthTextID(4), L"IDS_PIRATEFLEETSTRENGTH_OVERWHELMING");
}

// A warning that falls due without a target is held back and the timer keeps waiting; a launch
// whose target no pirate planet can reach raids nothing and counts nothing, but the timer starts
// waiting to warn again; losing the last pirate planet stops the timer for good.
TEST_F(PirateRaidSystemTest, TheTimerWaitsWithoutATargetSkipsAnUnreachableOneAndStopsWithoutPirates)
{
    CreatePlanet(m_PirateIndex);
    Entity* const pHome = CreatePlanet(0);
    // With nobody in play there is no target, and the warning waits.
    GetGalaxy().GetPlayerSystem().GetNormalPlayer(0)->GetIPlayerPtr()->SetHasLost(true);
    GetGalaxy().GetPlayerSystem().GetNormalPlayer(1)->GetIPlayerPtr()->SetHasLost(true);
    Raids().ForceNextStep();
    g_TimeSystem.SetGameTime(100, 1.0);
    Raids().Update(1.0f);
    EXPECT_EQ(Raids().GetState(), PirateRaidState::WaitingToWarn);
    EXPECT_EQ(Raids().GetCurrentTargetPlayer(), nullptr);

    // Player 0 is back; no lane joins its planet to the pirates'.
    GetGalaxy().GetPlayerSystem().GetNormalPlayer(0)->GetIPlayerPtr()->SetHasLost(false);
    g_TimeSystem.SetGameTime(200, 2.0);
    Raids().Update(1.0f);
    ASSERT_EQ(Raids().GetState(), PirateRaidState::WaitingToLaunch);
    EXPECT_EQ(TargetIndex(), 0);
    Raids().ForceNextStep();
    g_TimeSystem.SetGameTime(300, 3.0);
    Raids().Update(1.0f);
    EXPECT_EQ(Raids().GetState(), PirateRaidState::WaitingToWarn);
    EXPECT_FLOAT_EQ(Raids().GetFinishWaitingTime(), 603.0f);
    EXPECT_FLOAT_EQ(Raids().GetTimeToNextStep(), 600.0f);
    EXPECT_FLOAT_EQ(Player(0).GetPlayerStats().GetMiscStat(PlayerStats::CHOSEN_AS_PIRATE_TARGET_STAT), 0.0f);
    EXPECT_EQ(GetGalaxy().GetEntityListOfType(EntityType::Frigate).Size(), 0);
    EXPECT_EQ(Player(0).GetOwnedPlanets().Size(), 1);
    EXPECT_EQ(*Player(0).GetOwnedPlanets().ConstBegin(), pHome);

    const EntityList& lairs = Player(m_PirateIndex).GetOwnedPlanets();
    (*lairs.ConstBegin())->GetIPlanetPtr()->ChangeOwner(-1, IPlanet::OWNER_CHANGE_OTHER);
    g_TimeSystem.SetGameTime(400, 4.0);
    Raids().Update(1.0f);
    EXPECT_EQ(Raids().GetState(), PirateRaidState::Inactive);
    EXPECT_EQ(Raids().GetCurrentTargetPlayer(), nullptr);
    EXPECT_FLOAT_EQ(Raids().GetTimeToNextStep(), 0.0f);
}

// A paid raid keeps its payer waiting for the cooldown (300 s) even when no pirate planet reaches
// the target; the wait runs down with the timer's seconds.
TEST_F(PirateRaidSystemTest, APirateQuestHoldsItsPayerForTheCooldown)
{
    CreatePlanet(m_PirateIndex);
    Entity* const pTarget = CreatePlanet(1);
    Raids().LaunchPirateQuest(0, pTarget, 800.0f);
    EXPECT_TRUE(Raids().IsDoingPirateQuest(0));
    EXPECT_FLOAT_EQ(Raids().GetPirateQuestTime(0), 300.0f);
    EXPECT_FALSE(Raids().IsDoingPirateQuest(1));
    for (int second = 0; second < 299; ++second)
    {
        Raids().Update(1.0f);
    }
    EXPECT_TRUE(Raids().IsDoingPirateQuest(0));
    Raids().Update(1.0f);
    EXPECT_FALSE(Raids().IsDoingPirateQuest(0));
}

// A quest names a player's planet, but the planet can be lost to no one before the pirates answer:
// then there is no one to raid. The owned planet beside it is raided as the quest asks.
TEST_F(PirateRaidSystemTest, APirateQuestOnAPlanetLostToNoOneRaidsNobody)
{
    Entity* const pLair = CreatePlanet(m_PirateIndex);
    Entity* const pTarget = CreatePlanet(1);
    Connect(pLair, pTarget);

    pTarget->GetIPlanetPtr()->ChangeOwner(-1, IPlanet::OWNER_CHANGE_OTHER);
    Raids().LaunchPirateQuest(0, pTarget, 800.0f);
    EXPECT_EQ(Raids().GetCurrentRaidMissions().Size(), 0);
    EXPECT_EQ(GetGalaxy().GetEntityListOfType(EntityType::Frigate).Size(), 0);
    EXPECT_FLOAT_EQ(Raids().GetPirateQuestTime(0), 300.0f);

    pTarget->GetIPlanetPtr()->ChangeOwner(1, IPlanet::OWNER_CHANGE_OTHER);
    Raids().LaunchPirateQuest(2, pTarget, 800.0f);
    EXPECT_EQ(Raids().GetCurrentRaidMissions().Size(), 1);
    EXPECT_FLOAT_EQ(Player(1).GetPlayerStats().GetMiscStat(PlayerStats::CHOSEN_AS_PIRATE_TARGET_STAT), 1.0f);
}

// The bounty planner draws its first bids at the computer player's first planning pass. Player 1,
// a computer player with a planet, carries 1000 credits of bounty, so the pirates' next raid waits
// to set out against it; it has met player 0, a human with no bounty on it, and has just the 1000
// credits. At its first planning pass the bounty planner asks for the turn before the planners
// ahead of it in turn order can spend the credits, and closes the gap in ten steps of 100: 1000
// credits of bounty on player 0. (Without its bids drawn it would wait for its turn in planner
// order, and place nothing at this pass.)
TEST_F(PirateRaidSystemTest, AComputerPlayerTheRaidAwaitsBidsOnAHumanAtItsFirstPlanningPass)
{
    CreatePlanet(m_PirateIndex);
    CreatePlanet(0);
    CreatePlanet(1);
    IPlayer& computer = Player(1);
    computer.SetPlayerAIControlled(true);
    Player(0).SetPlayerAIControlled(false);
    Player(2).IncreaseBounty(1, 1000.0f, false);
    Raids().ForceNextStep();
    g_TimeSystem.SetGameTime(100, 1.0);
    Raids().Update(1.0f);
    ASSERT_EQ(Raids().GetState(), PirateRaidState::WaitingToLaunch);
    ASSERT_EQ(TargetIndex(), 1);
    computer.GetSensorInfo().MarkPlayerDiscovered(0);
    computer.AddResource(ResourceType::Credits, 1000.0f - computer.GetResourceAmount(ResourceType::Credits),
                         ResourceChangeContext::GainedFromDebug);
    BuildAI& buildAI = computer.GetBuildAI();
    ASSERT_EQ(buildAI.GetLastTimeUpdated(), 0.0f) << "no planning pass yet";
    ASSERT_EQ(buildAI.GetBountyAI().GetBidCount(), 0);

    g_TimeSystem.SetGameTime(10000, 100.0);
    buildAI.Update();
    EXPECT_EQ(computer.GetBountyOnPlayer(0, UISimulationContext::Simulation), 1000.0f);
    EXPECT_EQ(buildAI.GetSpending(BuildSpendingType::Bounty), 1000.0f);
}

} // namespace
} // namespace Yarv

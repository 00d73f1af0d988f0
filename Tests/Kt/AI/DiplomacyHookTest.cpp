#include "Engine/Math/Vector3.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/AI/AllyRequestManager.h"
#include "Kt/AI/MissionManagement.h"
#include "Kt/AI/PlayerAI.h"
#include "Kt/AI/PlayerDiplomacyAI.h"
#include "Kt/AI/PlayerDiplomacyAIDef.h"
#include "Kt/Core/GameOptions.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IHyperspace.h"
#include "Kt/Entity/Interfaces/IMission.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IPing.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Support/AttackMissionType.h"
#include "Kt/Entity/Support/DamageInfo.h"
#include "Kt/Entity/Support/OrderType.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Entity/Types/Mission_AttackPlanet.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyGameOver.h"
#include "Kt/Galaxy/GalaxySetup.h"
#include "Kt/Galaxy/SimulationSwitches.h"
#include "Kt/Player/PlayerConst.h"
#include "Kt/Player/PlayerSetup.h"
#include "Kt/Player/PlayerSystem.h"
#include "Tests/Kt/Entity/Interfaces/MovementFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace Yarv
{
namespace
{

constexpr int HUMAN = 0;
constexpr int WARLORD = 1;
constexpr int ALLY = 2;
constexpr int RIVAL = 3;
constexpr int OTHER_HUMAN = 4;

// A running game on the shipped data (whose races hold taunt lines). Player 0 is the local human;
// players 1 to 3 are computer players that have met it, player 4 another human. Player 2 is the
// human's ally under a peace treaty; player 3 is at war with it.
class DiplomacyHookTest : public Testing::MovementTest
{
protected:
    void SetUp() override
    {
        MovementTest::SetUp();
        for (int i = 0; i < 5; ++i)
        {
            Player(i).SetPlayerAIControlled(i != HUMAN && i != OTHER_HUMAN);
            Player(i).GetSensorInfo().MarkPlayerDiscovered(HUMAN);
        }
        for (int i : {HUMAN, ALLY})
        {
            const int other = i == HUMAN ? ALLY : HUMAN;
            Player(i).GetDiplomacyAI().ChangeRelationship(other, RelationshipChangeType::DiplomaticAction, 30.0f);
        }
        for (AllianceType::Enum type : {AllianceType::CeaseFire, AllianceType::PeaceTreaty})
        {
            Player(HUMAN).ChangeAlliance(ALLY, type, true);
            Player(ALLY).ChangeAlliance(HUMAN, type, true);
        }
        ASSERT_TRUE(Player(HUMAN).HasMutualAllianceType(ALLY, AllianceType::PeaceTreaty));
    }

    IPlayer& Player(int index) { return *GetGalaxy().GetPlayerSystem().GetAnyPlayer(index)->GetIPlayerPtr(); }
    float Factor(int from, int to, RelationshipModType::Enum factor)
    {
        return Player(from).GetDiplomacyAI().GetRelationshipFactor(to, factor);
    }
    static void SetTime(float seconds) { g_TimeSystem.SetGameTime(static_cast<int>(seconds * 100.0f), seconds); }

    // A planet of the owner (none for -1) that the human sees.
    Entity* CreateSeenPlanet(int ownerIndex, float spacing = 300000.0f)
    {
        m_NextX += spacing;
        Entity* const pPlanet = CreateWell(L"Planet_Terran", Vector3(m_NextX, 0.0f, 0.0f));
        if (ownerIndex != -1)
        {
            pPlanet->GetIPlanetPtr()->ChangeOwner(ownerIndex, IPlanet::OWNER_CHANGE_OTHER);
        }
        pPlanet->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(HUMAN)->MarkDetected();
        return pPlanet;
    }

    // The player's regard of the other at the value, through its diplomatic actions.
    void SetRegard(int from, int to, float value)
    {
        PlayerDiplomacyAI& diplomacy = Player(from).GetDiplomacyAI();
        diplomacy.ChangeRelationship(to, RelationshipChangeType::DiplomaticAction,
                                     value - diplomacy.GetRelationshipScore(to));
        ASSERT_FLOAT_EQ(diplomacy.GetRelationshipScore(to), value);
    }

private:
    float m_NextX = 0.0f;
};

// Each event has its computer player say its line to the local human: the human's timer of that
// taunt and the speaker's own timer both read the moment. Nobody else speaks, and a human or a
// player who has no part in it says nothing.
TEST_F(DiplomacyHookTest, EachEventHasItsComputerPlayerTauntTheLocalHuman)
{
    struct Case
    {
        const char* name;
        std::function<void()> raise;
        TauntType::Enum taunt; // Invalid: nobody speaks
        int speaker;
    };
    const Case cases[] = {
        {"an ally's planet taken: the taker gloats",
         [&] { CreateSeenPlanet(ALLY)->GetIPlanetPtr()->ChangeOwner(WARLORD, IPlanet::OWNER_CHANGE_OTHER); },
         TauntType::AllyPlanetLost, WARLORD},
        {"an ally's planet taken by a human: no word",
         [&] { CreateSeenPlanet(ALLY)->GetIPlanetPtr()->ChangeOwner(OTHER_HUMAN, IPlanet::OWNER_CHANGE_OTHER); },
         TauntType::Invalid, -1},
        {"an enemy planet the human bombed out, taken by another: the new owner speaks",
         [&]
         {
             Entity* const pPlanet = CreateSeenPlanet(RIVAL);
             Entity* const pBomber = CreateShip(L"Frigate_Halden_Light", HUMAN, pPlanet, Vector3(3000.0f, 0.0f, 0.0f));
             pPlanet->GetIPlanetPtr()->OnBombed(pBomber, 1.0f, 0.0f);
             pPlanet->GetIPlanetPtr()->ChangeOwner(WARLORD, IPlanet::OWNER_CHANGE_OTHER);
         },
         TauntType::HostilePlanetDestroyed, WARLORD},
        {"an enemy planet the human bombed out, left to nobody: no word",
         [&]
         {
             Entity* const pPlanet = CreateSeenPlanet(RIVAL);
             Entity* const pBomber = CreateShip(L"Frigate_Halden_Light", HUMAN, pPlanet, Vector3(3000.0f, 0.0f, 0.0f));
             pPlanet->GetIPlanetPtr()->OnBombed(pBomber, 1.0f, 0.0f);
             pPlanet->GetIPlanetPtr()->ChangeOwner(-1, IPlanet::OWNER_CHANGE_OTHER);
         },
         TauntType::Invalid, -1},
        {"an ally's planet bombed: the ally calls for help",
         [&]
         {
             Entity* const pPlanet = CreateSeenPlanet(ALLY);
             Entity* const pBomber = CreateShip(L"Frigate_Halden_Light", RIVAL, pPlanet, Vector3(3000.0f, 0.0f, 0.0f));
             pPlanet->GetIPlanetPtr()->OnBombed(pBomber, 1.0f, 0.0f);
         },
         TauntType::AllyPlanetUnderAttack, ALLY},
        {"a planet of a stranger taken: no word",
         [&] { CreateSeenPlanet(RIVAL)->GetIPlanetPtr()->ChangeOwner(WARLORD, IPlanet::OWNER_CHANGE_OTHER); },
         TauntType::Invalid, -1},
    };
    float now = 1000.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Past every cooldown and the one-line-a-minute rule of the last case.
        now += 100.0f;
        SetTime(now);
        c.raise();
        for (int type = 0; type < TauntType::Count; ++type)
        {
            const auto taunt = static_cast<TauntType::Enum>(type);
            const float heard = Player(HUMAN).GetDiplomacyAI().GetTauntTime(taunt);
            EXPECT_EQ(heard == now, taunt == c.taunt) << TauntType::ToName(taunt);
        }
        for (int i = 1; i < 5; ++i)
        {
            EXPECT_EQ(Player(i).GetDiplomacyAI().GetLastTauntTime() == now, i == c.speaker) << "player " << i;
        }
    }
}

// Ships jumping between wells and hits on an ally's planet module have their computer players taunt
// the local human, each at its moment:
// - an ally's frigate leaving the human's home for the well next door, where the human's and a
//   rival's frigates meet, says help is on its way; its arrival a little under a minute later says
//   nothing more, a computer player saying at most one timed line a minute;
// - another frigate of the ally, leaving a well the human does not see, arrives at the human's
//   outpost where a rival waits and says help is here;
// - a warlord whose planet the human's frigate heads for says it has seen it coming (it sees ships in
//   transit by the external vision it shares with the human: no shipped research follows jumps);
// - the warlord arriving at the human's home, with nothing there that outweighs it, gloats;
// - the ally whose gun platform a rival hits calls for help once the damage system pays the hit out.
// The jumps are seen where the ship leaves or arrives: in transit it lies in no well. Each step
// starts a minute and more after the one before. The computer players' strategy is switched off and
// nobody fires by himself, so the ships go only where the steps send them and the hit is the step's
// own.
TEST_F(DiplomacyHookTest, JumpsAndHitsHaveTheirComputerPlayersTauntTheLocalHuman)
{
    Entity* const pHome = CreateSeenPlanet(HUMAN);
    Entity* const pFront = CreateSeenPlanet(-1, 100000.0f);
    Entity* const pWarlordHome = CreateSeenPlanet(WARLORD, 100000.0f);
    Entity* const pHidden = CreateSeenPlanet(-1);
    Entity* const pOutpost = CreateSeenPlanet(HUMAN, 100000.0f);
    Entity* const pAllyPlanet = CreateSeenPlanet(ALLY);
    Connect(pHome, pFront);
    Connect(pHidden, pOutpost);
    Connect(pFront, pWarlordHome);
    Connect(pWarlordHome, pHome);
    Entity* const pAllyShip = CreateShip(L"Frigate_Halden_Light", ALLY, pHome, Vector3(3000.0f, 0.0f, 0.0f));
    Entity* const pAllyRelief = CreateShip(L"Frigate_Halden_Light", ALLY, pHidden, Vector3(3000.0f, 0.0f, 0.0f));
    Entity* const pHumanShip = CreateShip(L"Frigate_Halden_Light", HUMAN, pFront, Vector3(3000.0f, 0.0f, 0.0f));
    CreateShip(L"Frigate_Halden_Light", RIVAL, pFront, Vector3(-3000.0f, 0.0f, 0.0f));
    CreateShip(L"Frigate_Halden_Light", RIVAL, pOutpost, Vector3(-3000.0f, 0.0f, 0.0f));
    Entity* const pWarlordShip =
        CreateShip(L"Frigate_Halden_Light", WARLORD, pWarlordHome, Vector3(-3000.0f, 0.0f, 0.0f));
    // The human watches the ally's planet with a frigate of its own; a rival frigate stands there too.
    CreateShip(L"Frigate_Halden_Light", HUMAN, pAllyPlanet, Vector3(3000.0f, 0.0f, 0.0f));
    Entity* const pRivalRaider = CreateShip(L"Frigate_Halden_Light", RIVAL, pAllyPlanet, Vector3(-3000.0f, 0.0f, 0.0f));
    IPlanet& allyPlanet = *pAllyPlanet->GetIPlanetPtr();
    const EntityDefName platformName(L"PlanetModule_Halden_GunPlatform");
    const float distance = 0.5f * (allyPlanet.modules.GetNearPlacementDistance(platformName) +
                                   allyPlanet.modules.GetFarPlacementDistance(platformName));
    Entity* const pPlatform = allyPlanet.modules.AddModule(
        ISpatial::GetEntityPosition(pAllyPlanet) + Vector3(0.0f, 0.0f, distance), nullptr, platformName, true, false);
    ASSERT_NE(pPlatform, nullptr);
    GetGalaxy().FlushCreatedEntities();
    GetGalaxy().GetSimulationSwitches().Set(SimulationSwitches::Switch::AutoAttackDisabled, true);
    struct StrategyOff
    {
        StrategyOff() { PlayerAI::SetPlayerAISwitchOn(false); }
        ~StrategyOff() { PlayerAI::SetPlayerAISwitchOn(true); }
    } strategyOff;
    SetRegard(WARLORD, HUMAN, 10.0f);
    Player(HUMAN).ChangeAlliance(WARLORD, AllianceType::ExternalVision, true);
    Player(WARLORD).ChangeAlliance(HUMAN, AllianceType::ExternalVision, true);
    const auto jump = [&](Entity* pShip, Entity* pWell)
    {
        pShip->GetIOrderPtr()->PushMoveToleranceOrder(pWell, 1000.0f, 0);
        return RunUntil(
            [&] { return IHyperspace::IsInNormalSpace(pShip) && IChild::GetEntityOrbitBody(pShip) == pWell; }, 30000);
    };

    struct Step
    {
        const char* name;
        std::function<bool()> run; // false: the moment never came
        TauntType::Enum taunt;
        int speaker;
    };
    const Step steps[] = {
        {"the ally jumps to the well next door where the human meets the rival",
         [&] { return jump(pAllyShip, pFront); }, TauntType::AllyBackUpEnRoute, ALLY},
        {"an unseen frigate of the ally arrives at the human's outpost, where a rival waits",
         [&] { return jump(pAllyRelief, pOutpost); }, TauntType::AllyBackUpArrived, ALLY},
        {"the human's frigate heads for the warlord's planet", [&] { return jump(pHumanShip, pWarlordHome); },
         TauntType::PlayerDetectedEnroute, WARLORD},
        {"the warlord arrives at the human's home", [&] { return jump(pWarlordShip, pHome); },
         TauntType::HostileFleetArrived, WARLORD},
        {"a rival frigate hits the ally's gun platform",
         [&]
         {
             IDamage& platform = *pPlatform->GetIDamagePtr();
             const float health = platform.GetCurrentHullPoints() + platform.GetCurrentShieldPoints();
             const DamageInfo hit(AttackType::COMPOSITE, DamageAffectType::AFFECTS_SHIELDS_AND_HULL,
                                  DamageApplyType::BACKLOADED, DamageType::PHYSICAL, WeaponClassType::AUTOCANNON,
                                  100.0f);
             platform.TakeDamageFromEffect(pRivalRaider, hit, 0.0f, 0.0f, false, true);
             return RunUntil(
                 [&] { return platform.GetCurrentHullPoints() + platform.GetCurrentShieldPoints() < health; }, 300);
         },
         TauntType::AllyPlanetUnderAttack, ALLY},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.name);
        RunUntil([] { return false; }, 6100);
        const float start = g_TimeSystem.GetGameTime();
        ASSERT_TRUE(s.run());
        for (int type = 0; type < TauntType::Count; ++type)
        {
            const auto taunt = static_cast<TauntType::Enum>(type);
            EXPECT_EQ(Player(HUMAN).GetDiplomacyAI().GetTauntTime(taunt) >= start, taunt == s.taunt)
                << TauntType::ToName(taunt);
        }
        for (int i = 1; i < 5; ++i)
        {
            EXPECT_EQ(Player(i).GetDiplomacyAI().GetLastTauntTime() >= start, i == s.speaker) << "player " << i;
        }
    }
}

// Envoys' work on a planet shows in its owner's regard of the envoys' player, and goes with the
// planet: the old owner forgets it. Shipped maximum 1.
TEST_F(DiplomacyHookTest, EnvoyBonusesMoveTheOwnersRegardAndLeaveWithThePlanet)
{
    SetTime(100.0f);
    Entity* const pPlanet = CreateSeenPlanet(ALLY);
    IPlanet& planet = *pPlanet->GetIPlanetPtr();
    planet.AddEnvoyBonus(WARLORD, 0.25f);
    planet.AddEnvoyBonus(WARLORD, 0.5f);
    EXPECT_FLOAT_EQ(Factor(ALLY, WARLORD, RelationshipModType::EnvoyBonus), 0.75f);
    planet.AddEnvoyBonus(WARLORD, 1.0f); // capped at 1: only 0.25 more
    planet.AddEnvoyBonus(RIVAL, 1.0f);
    planet.AddEnvoyBonus(ALLY, 1.0f);   // the owner's own envoys count nothing
    planet.AddEnvoyBonus(-1, 1.0f);     // nor do nobody's
    planet.AddEnvoyBonus(RIVAL, -3.0f); // never below 0: only 1 less
    EXPECT_FLOAT_EQ(Factor(ALLY, WARLORD, RelationshipModType::EnvoyBonus), 1.0f);
    EXPECT_FLOAT_EQ(Factor(ALLY, RIVAL, RelationshipModType::EnvoyBonus), 0.0f);
    EXPECT_FLOAT_EQ(Factor(ALLY, ALLY, RelationshipModType::EnvoyBonus), 0.0f);
    EXPECT_EQ(planet.GetEnvoyBonusCount(), 2);

    // Decay after the 600 s timeout at 0.01 a second: the first step only stamps, the next one
    // 50 s later takes 0.5.
    SetTime(801.0f);
    planet.SlowAIUpdate();
    SetTime(851.0f);
    planet.SlowAIUpdate();
    EXPECT_FLOAT_EQ(Factor(ALLY, WARLORD, RelationshipModType::EnvoyBonus), 0.5f);

    planet.ChangeOwner(RIVAL, IPlanet::OWNER_CHANGE_OTHER);
    EXPECT_FLOAT_EQ(Factor(ALLY, WARLORD, RelationshipModType::EnvoyBonus), 0.0f);
    EXPECT_FLOAT_EQ(Factor(RIVAL, WARLORD, RelationshipModType::EnvoyBonus), 0.0f);
    EXPECT_EQ(planet.GetEnvoyBonusCount(), 0);
}

// Bombing a planet re-checks the pacts between its owner and the bomber's owner: bombing that
// leaves the planet some health is held against nobody and the pact stands; bombing that leaves it
// none lowers the owner's regard by 1 (4.0 from 5.0), and a trade pact that the regard of neither
// side carries any more (the shipped requirement 5) ends there and then.
TEST_F(DiplomacyHookTest, BombingThatLowersTheRegardBelowAPactsRequirementEndsIt)
{
    SetRegard(WARLORD, OTHER_HUMAN, 5.0f);
    SetRegard(OTHER_HUMAN, WARLORD, 0.0f);
    Player(WARLORD).ChangeAlliance(OTHER_HUMAN, AllianceType::Trade, true);
    Player(OTHER_HUMAN).ChangeAlliance(WARLORD, AllianceType::Trade, true);
    ASSERT_TRUE(Player(WARLORD).HasMutualAllianceType(OTHER_HUMAN, AllianceType::Trade));
    Entity* const pPlanet = CreateSeenPlanet(WARLORD);
    Entity* const pBomber = CreateShip(L"Frigate_Halden_Light", OTHER_HUMAN, pPlanet, Vector3(3000.0f, 0.0f, 0.0f));
    IPlanet& planet = *pPlanet->GetIPlanetPtr();
    planet.AdjustHealth(planet.GetMaxHealth());
    ASSERT_GT(planet.GetHealth(), 1.0f);

    planet.OnBombed(pBomber, 1.0f, 0.0f);
    ASSERT_GT(planet.GetHealth(), 0.0f);
    EXPECT_FLOAT_EQ(Factor(WARLORD, OTHER_HUMAN, RelationshipModType::MilitaryActions), 0.0f);
    EXPECT_TRUE(Player(WARLORD).HasMutualAllianceType(OTHER_HUMAN, AllianceType::Trade));

    planet.OnBombed(pBomber, 1.0e9f, 0.0f);
    ASSERT_LE(planet.GetHealth(), 0.0f);
    EXPECT_FLOAT_EQ(Factor(WARLORD, OTHER_HUMAN, RelationshipModType::MilitaryActions), -1.0f);
    EXPECT_FLOAT_EQ(Player(WARLORD).GetDiplomacyAI().GetRelationshipScore(OTHER_HUMAN), 4.0f);
    EXPECT_FALSE(Player(WARLORD).HasAllianceTypeWith(OTHER_HUMAN, AllianceType::Trade));
    EXPECT_FALSE(Player(OTHER_HUMAN).HasAllianceTypeWith(WARLORD, AllianceType::Trade));
}

// A kill away from the killer's own wells is held against the killer's player: by the victim's
// player unless the two are at cease fire, and by every other player that holds no cease fire
// towards the victim's player, each by the frigate's share scaled by the data's kill ratio. The
// human's ally (at cease fire with it) takes no offence at the loss of the human's frigate.
TEST_F(DiplomacyHookTest, AKillIsHeldAgainstTheKillerByTheVictimAndByThoseNotAtPeaceWithIt)
{
    const PlayerDiplomacyAIDef& def = PlayerDiplomacyAI::GetDef();
    const float frigate =
        PlayerDiplomacyAI::GetEventRelationshipChange(5) * def.killEnemiesRatio * def.militaryActionModifier;
    ASSERT_LT(frigate, 0.0f);
    constexpr int SEATS[] = {HUMAN, WARLORD, ALLY, RIVAL, OTHER_HUMAN};
    for (const int seat : SEATS)
    {
        GetGalaxy().GetPlayerSystem().GetPlayerSetup().GetSlot(seat).status =
            seat == HUMAN || seat == OTHER_HUMAN ? PlayerSetupSlotStatus::Human : PlayerSetupSlotStatus::AI;
    }
    const struct
    {
        const char* name;
        int killer;
        int victim;
        int wellOwner;
        // Per seat of SEATS: whether it now thinks worse of the killer.
        bool held[5];
    } cases[] = {
        {"the warlord kills the human's frigate at a free planet",
         WARLORD,
         HUMAN,
         -1,
         {true, false, false, true, true}},
        {"the warlord kills it at the warlord's own planet",
         WARLORD,
         HUMAN,
         WARLORD,
         {false, false, false, false, false}},
        {"the ally, at cease fire with the human, kills it", ALLY, HUMAN, -1, {false, true, false, true, true}},
        {"the human kills the rival's frigate at the rival's planet",
         HUMAN,
         RIVAL,
         RIVAL,
         {false, true, true, true, true}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Entity* const pWell = CreateSeenPlanet(c.wellOwner);
        Entity* const pVictim = CreateShip(L"Frigate_Halden_Light", c.victim, pWell, Vector3(3000.0f, 0.0f, 0.0f));
        Entity* const pKiller = CreateShip(L"Frigate_Halden_Light", c.killer, pWell, Vector3(-3000.0f, 0.0f, 0.0f));
        float before[5];
        for (int s = 0; s < 5; ++s)
        {
            before[s] = Factor(SEATS[s], c.killer, RelationshipModType::MilitaryActions);
        }
        const DamageInfo hit(AttackType::COMPOSITE, DamageAffectType::AFFECTS_ONLY_HULL, DamageApplyType::BACKLOADED,
                             DamageType::PHYSICAL, WeaponClassType::AUTOCANNON, 1.0e6f);
        pVictim->GetIDamagePtr()->TakeDamageFromEffect(pKiller, hit, 0.0f, 0.0f, false, true);
        ASSERT_TRUE(RunUntil([&] { return IDamage::IsEntityDead(pVictim); }, 300));
        for (int s = 0; s < 5; ++s)
        {
            const float change = Factor(SEATS[s], c.killer, RelationshipModType::MilitaryActions) - before[s];
            EXPECT_FLOAT_EQ(change, c.held[s] ? frigate : 0.0f) << "seat " << SEATS[s];
        }
    }
}

// An envoy that reaches another player's planet wins its owner over while it stays there: its
// visiting manner adds 0.1 every 5 s to the planet's envoy bonus, which the owner counts as regard
// of the envoy's player, 0.4 in 20 s. The planet keeps it when the envoy has gone. Envoys at their
// own planet or at a free one win nobody over.
TEST_F(DiplomacyHookTest, AnEnvoyAtAForeignPlanetWinsItsOwnerOver)
{
    Entity* const pHome = CreateSeenPlanet(WARLORD);
    Entity* const pForeign = CreateSeenPlanet(ALLY);
    Entity* const pFree = CreateSeenPlanet(-1);
    Connect(pHome, pForeign);
    Entity* const pEnvoy = CreateShip(L"Frigate_Halden_Envoy", WARLORD, pHome, Vector3(3000.0f, 0.0f, 0.0f));
    CreateShip(L"Frigate_Sorr_Envoy", ALLY, pForeign, Vector3(-3000.0f, 0.0f, 0.0f));
    CreateShip(L"Frigate_Halden_Envoy", RIVAL, pFree, Vector3(3000.0f, 0.0f, 0.0f));
    const auto regard = [&] { return Factor(ALLY, WARLORD, RelationshipModType::EnvoyBonus); };

    pEnvoy->GetIOrderPtr()->PushMoveToleranceOrder(pForeign, 1000.0f, 0);
    ASSERT_TRUE(RunUntil([&] { return IChild::GetEntityOrbitBody(pEnvoy) == pForeign; }, 20000));
    const float onArrival = regard();
    EXPECT_LE(onArrival, 0.1f);
    RunUntil([] { return false; }, 2000);
    EXPECT_NEAR(regard() - onArrival, 0.4f, 1e-5f);
    EXPECT_FLOAT_EQ(pForeign->GetIPlanetPtr()->GetEnvoyBonus(WARLORD), regard());
    const float score = Player(ALLY).GetDiplomacyAI().GetRelationshipScore(WARLORD);

    pEnvoy->GetIOrderPtr()->PushMoveToleranceOrder(pHome, 1000.0f, 0);
    ASSERT_TRUE(RunUntil([&] { return IChild::GetEntityOrbitBody(pEnvoy) == pHome; }, 20000));
    const float kept = regard();
    RunUntil([] { return false; }, 2000);
    EXPECT_FLOAT_EQ(regard(), kept);
    EXPECT_GE(Player(ALLY).GetDiplomacyAI().GetRelationshipScore(WARLORD), score);
    EXPECT_EQ(pHome->GetIPlanetPtr()->GetEnvoyBonusCount(), 0);
    EXPECT_EQ(pForeign->GetIPlanetPtr()->GetEnvoyBonusCount(), 1);
    EXPECT_EQ(pFree->GetIPlanetPtr()->GetEnvoyBonusCount(), 0);
    EXPECT_FLOAT_EQ(Factor(ALLY, RIVAL, RelationshipModType::EnvoyBonus), 0.0f);
}

// A planet changing hands across a lane: the neighbour and the new owner now border each other,
// the neighbour and the old owner no longer. The border reads as the shipped -2 while it holds.
TEST_F(DiplomacyHookTest, PlanetsChangingHandsMoveTheBordersOfTheirNeighbours)
{
    Entity* const pHome = CreateSeenPlanet(WARLORD);
    Entity* const pNeighbour = CreateSeenPlanet(-1);
    Entity* const pFar = CreateSeenPlanet(-1);
    Connect(pHome, pNeighbour);
    Connect(pNeighbour, pFar);
    using F = RelationshipModType::Enum;
    struct Step
    {
        const char* name;
        Entity* pPlanet;
        int newOwner;
        float warlordRival;
        float rivalWarlord;
        float warlordAlly;
        float allyWarlord;
    };
    const Step steps[] = {
        {"the rival settles next door", pNeighbour, RIVAL, -2.0f, -2.0f, 0.0f, 0.0f},
        {"a planet one lane further borders nobody of theirs", pFar, ALLY, -2.0f, -2.0f, 0.0f, 0.0f},
        {"the ally takes the planet next door", pNeighbour, ALLY, 0.0f, 0.0f, -2.0f, -2.0f},
        {"it falls to nobody", pNeighbour, -1, 0.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.name);
        s.pPlanet->GetIPlanetPtr()->ChangeOwner(s.newOwner, IPlanet::OWNER_CHANGE_OTHER);
        EXPECT_FLOAT_EQ(Factor(WARLORD, RIVAL, F::AdjacentTerritory), s.warlordRival);
        EXPECT_FLOAT_EQ(Factor(RIVAL, WARLORD, F::AdjacentTerritory), s.rivalWarlord);
        EXPECT_FLOAT_EQ(Factor(WARLORD, ALLY, F::AdjacentTerritory), s.warlordAlly);
        EXPECT_FLOAT_EQ(Factor(ALLY, WARLORD, F::AdjacentTerritory), s.allyWarlord);
    }
    // The ally and the rival bordered each other across the far lane while both held their planets.
    EXPECT_FLOAT_EQ(Factor(ALLY, RIVAL, F::AdjacentTerritory), 0.0f);
}

// A computer player answers an ally's request for help by its regard of the asker, of the target's
// owner and of whoever asked before, and by whether it can reach the target; a human asker hears
// the answer. Attacks need a regard of 7.5 and 2.5 more than for the target's owner, defence 6.
TEST_F(DiplomacyHookTest, AComputerPlayerAnswersRequestsForHelpByItsRules)
{
    AllyRequestManager& requests = Player(ALLY).GetDiplomacyAI().GetAllyRequestManager();
    const auto setRegard = [&](int from, int to, float value)
    {
        PlayerDiplomacyAI& diplomacy = Player(from).GetDiplomacyAI();
        diplomacy.ChangeRelationship(to, RelationshipChangeType::DiplomaticAction,
                                     value - diplomacy.GetRelationshipTotal(to));
        ASSERT_FLOAT_EQ(diplomacy.GetRelationshipValue(to), value);
    };
    Entity* const pRivalPlanet = CreateSeenPlanet(RIVAL);
    Entity* const pHumanPlanet = CreateSeenPlanet(HUMAN);
    Entity* const pFreePlanet = CreateSeenPlanet(-1);
    Entity* pAllyPlanet = nullptr;
    struct Case
    {
        const char* name;
        std::function<void()> arrange;
        int request;
        std::function<Entity*()> target;
        bool isAccepted;
        TauntType::Enum answer;
    };
    constexpr int ATTACK = AllyRequestManager::REQUEST_ATTACK;
    constexpr int DEFEND = AllyRequestManager::REQUEST_DEFEND;
    const Case cases[] = {
        {"an attack asked by a player liked at 7", [&] { setRegard(ALLY, HUMAN, 7.0f); }, ATTACK,
         [&] { return pRivalPlanet; }, false, TauntType::AllyRequestRejectionNotHappyEnough},
        {"an attack on a friend", [&] { setRegard(ALLY, HUMAN, 20.0f); }, ATTACK, [&] { return pHumanPlanet; }, false,
         TauntType::AllyRequestRejectionAttackingFriend},
        {"an attack on a player liked 2 less", [&] { setRegard(ALLY, RIVAL, 18.0f); }, ATTACK,
         [&] { return pRivalPlanet; }, false, TauntType::AllyRequestRejectionNotHappyEnough},
        {"an attack on a player liked 3 less, but out of reach", [&] { setRegard(ALLY, RIVAL, 17.0f); }, ATTACK,
         [&] { return pRivalPlanet; }, false, TauntType::AllyRequestRejectionNoPath},
        {"defence asked by a player liked at 5.9", [&] { setRegard(ALLY, HUMAN, 5.9f); }, DEFEND,
         [&] { return pFreePlanet; }, false, TauntType::AllyRequestRejectionNotHappyEnough},
        {"defence of an enemy", [&] { setRegard(ALLY, HUMAN, 6.0f); }, DEFEND, [&] { return pRivalPlanet; }, false,
         TauntType::AllyRequestRejectionDefendingEnemy},
        {"defence of a planet it cannot reach", [] {}, DEFEND, [&] { return pFreePlanet; }, false,
         TauntType::AllyRequestRejectionNoPath},
        {"defence of its own planet", [&] { pAllyPlanet = CreateSeenPlanet(ALLY); }, DEFEND,
         [&] { return pAllyPlanet; }, true, TauntType::AllyRequestAccept},
        {"a request while helping a player liked better",
         [&]
         {
             setRegard(ALLY, WARLORD, 30.0f);
             requests.HandleAllyRequest(WARLORD, DEFEND, pAllyPlanet);
             ASSERT_NE(requests.GetMission(), nullptr);
         },
         DEFEND, [&] { return pAllyPlanet; }, false, TauntType::AllyRequestRejectionHasBetterOffer},
        {"a request while helping a player liked as well", [&] { setRegard(ALLY, HUMAN, 30.0f); }, DEFEND,
         [&] { return pAllyPlanet; }, true, TauntType::AllyRequestAccept},
    };
    float now = 1000.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        now += 1.0f;
        SetTime(now);
        c.arrange();
        EXPECT_EQ(requests.ShouldAcceptAllyRequest(HUMAN, c.request, c.target()), c.isAccepted);
        for (int type = TauntType::AllyRequestAccept; type <= TauntType::AllyRequestOverridden; ++type)
        {
            const auto taunt = static_cast<TauntType::Enum>(type);
            EXPECT_EQ(Player(HUMAN).GetDiplomacyAI().GetTauntTime(taunt) == now, taunt == c.answer)
                << TauntType::ToName(taunt);
        }
    }
    // The human's request, taken, ends the warlord's mission: the warlord is told nothing (it is no
    // local player), and the new mission serves the human.
    const Entity* const pWarlordMission = requests.GetMission();
    requests.HandleAllyRequest(HUMAN, DEFEND, pAllyPlanet);
    ASSERT_NE(requests.GetMission(), nullptr);
    EXPECT_NE(requests.GetMission(), pWarlordMission);
    EXPECT_EQ(requests.GetMission()->GetIMissionPtr()->GetSourcePlayerIndex(), HUMAN);
    // A withdrawal by another player leaves it; the human's own ends it.
    requests.HandleAllyRequest(WARLORD, AllyRequestManager::REQUEST_WITHDRAW, nullptr);
    EXPECT_FALSE(requests.GetMission()->GetIMissionPtr()->IsDone());
    requests.HandleAllyRequest(HUMAN, AllyRequestManager::REQUEST_WITHDRAW, nullptr);
    EXPECT_TRUE(requests.GetMission() == nullptr || requests.GetMission()->GetIMissionPtr()->IsDone());
}

// A foster mission sends its envoy to the planet with the espionage order, whose first leg is the
// move there; to a planet its espionage may not target (a friend's) the envoy only moves.
TEST_F(DiplomacyHookTest, AFosterMissionSendsItsEnvoyOnEspionageWhereItMay)
{
    const struct
    {
        const char* name;
        int sender;
        int targetOwner;
        OrderType::Enum order;
    } cases[] = {
        {"to a stranger's planet", WARLORD, RIVAL, OrderType::ENVOYESPIONAGE},
        {"to a friend's planet", ALLY, HUMAN, OrderType::MOVETOLERANCE},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Entity* const pHome = CreateSeenPlanet(c.sender);
        Entity* const pTarget = CreateSeenPlanet(c.targetOwner);
        Connect(pHome, pTarget);
        Entity* const pEnvoy = CreateShip(L"Frigate_Halden_Envoy", c.sender, pHome, Vector3(3000.0f, 0.0f, 0.0f));
        Entity* const pMission = Player(c.sender).GetMissionManagement().CreateFosterRelationshipsMission(pTarget);
        ASSERT_NE(pMission, nullptr);
        ASSERT_TRUE(RunUntil([&] { return !OrderTypes(pEnvoy).empty(); }, 2000));
        EXPECT_EQ(OrderTypes(pEnvoy).front(), c.order);
        EXPECT_EQ(pMission->GetIMissionPtr()->GetRoster().Size(), 1);
    }
}

// The last two players still at war sign their peace treaty on a tick that is no check tick: the
// game is decided there and then, not at the next periodic check; with the victors locked, every
// player at peace with all the others wins.
TEST_F(DiplomacyHookTest, TheLastPeaceTreatyWinsTheGameOnTheTickItIsSigned)
{
    GetGalaxy().GetGalaxySetup().gameOptions.numberOfVictors = NumberOfVictors::Locked;
    // Four seats play: the human and three computer players, none of whom owns a planet (losses wait
    // for the periodic check).
    for (int i = HUMAN; i <= RIVAL; ++i)
    {
        GetGalaxy().GetPlayerSystem().GetPlayerSetup().GetSlot(i).status =
            i == HUMAN ? PlayerSetupSlotStatus::Human : PlayerSetupSlotStatus::AI;
    }
    std::vector<int> active;
    for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
    {
        const Entity* const pPlayer = GetGalaxy().GetPlayerSystem().GetNormalPlayer(i);
        if (pPlayer != nullptr && GalaxySetup::IsPlayerActive(*pPlayer, false))
        {
            active.push_back(i);
        }
    }
    ASSERT_EQ(active, (std::vector<int>{HUMAN, WARLORD, ALLY, RIVAL}));
    g_TimeSystem.SetGameTime(1234, 12.34);
    std::vector<std::pair<int, int>> signatures;
    for (size_t a = 0; a < active.size(); ++a)
    {
        for (size_t b = 0; b < active.size(); ++b)
        {
            if (a == b)
            {
                continue;
            }
            Player(active[a]).GetDiplomacyAI().ChangeRelationship(active[b], RelationshipChangeType::DiplomaticAction,
                                                                  30.0f);
            if (!Player(active[a]).HasAllianceTypeWith(active[b], AllianceType::PeaceTreaty))
            {
                signatures.emplace_back(active[a], active[b]);
            }
        }
    }
    ASSERT_FALSE(signatures.empty());
    for (size_t i = 0; i < signatures.size(); ++i)
    {
        for (int player : active)
        {
            EXPECT_FALSE(Player(player).HasWon()) << "before signature " << i << ", player " << player;
        }
        const auto [from, to] = signatures[i];
        Player(from).ChangeAlliance(to, AllianceType::CeaseFire, true);
        Player(from).ChangeAlliance(to, AllianceType::PeaceTreaty, true);
    }
    EXPECT_EQ(g_TimeSystem.GetTick(), 1234);
    for (int player : active)
    {
        EXPECT_TRUE(Player(player).HasWon()) << "player " << player;
        EXPECT_EQ(Player(player).GetVictoryKind(), GalaxyGameOver::WIN_LAST_ALLIANCE) << "player " << player;
    }
}

// A computer player whose attack roster cannot yet outmatch the enemy asks the local human for help
// when the two hold a peace treaty both ways and it sees the planet: the defence of its planet
// against more than 5000 of enemy strength and the attack on a planet held by more than 10000. The
// planet is marked for the human when the line is said. A player without a treaty with the human,
// and a defence against a weaker enemy, ask nothing.
TEST_F(DiplomacyHookTest, AnOutmatchedAllyAsksTheLocalHumanForHelpAndMarksThePlanet)
{
    struct Case
    {
        const char* name;
        int asker;
        int owner;
        int attackType;
        int battleships;
        TauntType::Enum taunt; // Invalid: nobody asks
    };
    const Case cases[] = {
        {"the ally's planet under a strong enemy", ALLY, ALLY, AttackMissionType::DefendPlanet, 45,
         TauntType::AllyDefenseRequest},
        {"the ally's planet under a weak enemy", ALLY, ALLY, AttackMissionType::DefendPlanet, 1, TauntType::Invalid},
        {"a strongly held enemy planet the ally attacks", ALLY, RIVAL, AttackMissionType::AttackPlanet, 90,
         TauntType::AllyAttackRequest},
        {"the warlord's planet under a strong enemy: no treaty with the human", WARLORD, WARLORD,
         AttackMissionType::DefendPlanet, 45, TauntType::Invalid},
    };
    float now = 1000.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Past the three minutes of the request taunts and a speaker's minute.
        now += 200.0f;
        SetTime(now);
        Entity* const pPlanet = CreateSeenPlanet(c.owner);
        for (int i = 0; i < c.battleships; ++i)
        {
            CreateShip(
                L"CapitalShip_Halden_Battleship", RIVAL, pPlanet,
                Vector3(4000.0f + 1500.0f * static_cast<float>(i % 10), 0.0f, 1500.0f * static_cast<float>(i / 10)));
        }
        PlayerOrbitBodyInfo* const pView = pPlanet->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(c.asker);
        pView->MarkDetected();
        pView->Refresh();
        const float enemy = pView->GetLastDetectedFleetInfoOfEnemyEntities().GetTotalStrength();
        const float threshold = c.attackType == AttackMissionType::DefendPlanet ? 5000.0f : 10000.0f;
        ASSERT_EQ(enemy > threshold, c.battleships > 1) << "enemy strength " << enemy;
        Entity* const pMission =
            Player(c.asker).GetMissionManagement().CreateAttackPlanetMission(c.attackType, pPlanet);
        ASSERT_NE(pMission, nullptr);
        static_cast<Mission_AttackPlanet*>(pMission)->AssignAttackFleet(true);
        EXPECT_FALSE(pMission->GetIMissionPtr()->IsRosterComplete());
        for (const TauntType::Enum taunt : {TauntType::AllyDefenseRequest, TauntType::AllyAttackRequest})
        {
            EXPECT_EQ(Player(HUMAN).GetDiplomacyAI().GetTauntTime(taunt) == now, taunt == c.taunt)
                << TauntType::ToName(taunt);
        }
        EXPECT_EQ(pPlanet->GetIPingPtr()->GetLastPingTime() != -1.0, c.taunt != TauntType::Invalid);
        Player(c.asker).GetMissionManagement().RemoveMission(pMission);
    }
}

// An attack of more than ten ships that sets upon the local human's planet warns the human; ten
// ships do not.
TEST_F(DiplomacyHookTest, AnAttackOfMoreThanTenShipsOnTheHumansPlanetWarnsTheHuman)
{
    Entity* const pWarlordPlanet = CreateSeenPlanet(WARLORD);
    Entity* const pTarget = CreateSeenPlanet(HUMAN);
    Connect(pWarlordPlanet, pTarget);
    Player(WARLORD).AddDetectedOrbitBody(*pTarget);
    int ships = 0;
    float now = 1000.0f;
    for (const int fleet : {10, 11})
    {
        SCOPED_TRACE(fleet);
        now += 200.0f;
        SetTime(now);
        for (; ships < fleet; ++ships)
        {
            CreateShip(L"Frigate_Halden_Light", WARLORD, pTarget,
                       Vector3(4000.0f + 1000.0f * static_cast<float>(ships), 0.0f, 0.0f));
        }
        pTarget->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(WARLORD)->Refresh();
        Entity* const pMission =
            Player(WARLORD).GetMissionManagement().CreateAttackPlanetMission(AttackMissionType::AttackPlanet, pTarget);
        ASSERT_NE(pMission, nullptr);
        pMission->GetIMissionPtr()->Update(0.0f);
        const Mission_AttackPlanet& attack = *static_cast<Mission_AttackPlanet*>(pMission);
        EXPECT_EQ(attack.GetRoster().Size(), fleet);
        EXPECT_EQ(attack.GetState(), AttackPlanetState::Attack);
        EXPECT_EQ(Player(HUMAN).GetDiplomacyAI().GetTauntTime(TauntType::HostileFleetEnrouteForAttack) == now,
                  fleet > Mission_AttackPlanet::LARGE_FLEET_WARNING_SIZE);
        Player(WARLORD).GetMissionManagement().RemoveMission(pMission);
    }
}

} // namespace
} // namespace Yarv

#include "Engine/Math/RandomStream.h"
#include "Kt/Entity/Interfaces/IBuffDef.h"
#include "Kt/Entity/Interfaces/ICapitalShip.h"
#include "Kt/Entity/Interfaces/IDebris.h"
#include "Kt/Entity/Interfaces/IParent.h"
#include "Kt/Entity/Interfaces/IStats.h"
#include "Kt/Galaxy/DebrisSystem.h"
#include "Kt/Player/PlayerStats.h"
#include "Tests/Kt/Entity/Interfaces/CombatFixture.h"

#include <cmath>
#include <limits>
#include <string>

namespace Yarv
{
namespace
{

using Testing::CombatShipValues;

// Shields with a mitigation floor of 0.25, armour of 0, 10 and -10 (5 % more hull per point), a
// frigate worth 90 experience and 1000 credits of salvage, and capital ships that share experience.
class DamageTest : public Testing::CombatTest
{
protected:
    std::vector<std::pair<std::string, CombatShipValues>> GetShips() const override
    {
        CombatShipValues plain;
        plain.shields = 500.0f;
        CombatShipValues armored = plain;
        armored.armor = 10.0f;
        CombatShipValues brittle = plain;
        brittle.armor = -10.0f;
        CombatShipValues prize = plain;
        prize.experience = 90.0f;
        prize.credits = 1000.0f;
        prize.largeDebris = 2;
        prize.smallDebris = 3;
        CombatShipValues capital = plain;
        capital.isCapitalShip = true;
        return {{"Plain", plain}, {"Armored", armored}, {"Brittle", brittle}, {"Prize", prize}, {"Capital", capital}};
    }

    // A research subject of one level, researched from the start, with the given modifiers.
    static std::string MakeResearchSubject(int modifierCount, const std::string& modifiers)
    {
        return "TXT\nentityType \"ResearchSubject\"\nNameStringID \"IDS_TEST\"\nDescriptionStringID \"\"\n"
               "researchWindowLocation\n\tblock 0\n\tpos [ 0 , 0 ]\nResearchField \"Combat\"\nPrerequisites\n"
               "\tNumResearchPrerequisites 0\nMinimumArtifactLevel -1\nBaseUpgradeTime 10.0\nPerLevelUpgradeTime 0.0\n"
               "BaseCost\n\tcredits 100.0\n\tmetal 10.0\n\tcrystal 0.0\n"
               "PerLevelCostIncrease\n\tcredits 50.0\n\tmetal 0.0\n\tcrystal 0.0\n"
               "Tier 0\nonlyWorksIfTierLabsExist FALSE\nMaxNumResearchLevels 1\npriority 1.0\n"
               "researchBoolModifiers 0\nresearchFloatModifiers " +
               std::to_string(modifierCount) + "\n" + modifiers + "artifactPicture \"\"\n";
    }

    std::vector<std::pair<std::string, std::string>> GetExtraFiles() const override
    {
        return {// Half of a wreck's price as salvage, from the start.
                {"TestSalvage", MakeResearchSubject(1, "researchModifier\n"
                                                       "\tmodifierType \"SalvageWreckagePercent\"\n\tbaseValue 0.5\n"
                                                       "\tperLevelValue 0.0\n")},
                // Ten points of armour and a quarter more shield mitigation, from the start.
                {"TestHardening", MakeResearchSubject(2, "researchModifier\n"
                                                         "\tmodifierType \"ArmorBaseAdjustment\"\n\tbaseValue 10.0\n"
                                                         "\tperLevelValue 0.0\n"
                                                         "researchModifier\n"
                                                         "\tmodifierType \"ShieldMaxMitigationAdjustment\"\n"
                                                         "\tbaseValue 0.25\n\tperLevelValue 0.0\n")}};
    }

    float GetShieldMitigationFloor() const override { return 0.25f; }

    // A ship whose shield bonus already stands at the race's floor.
    Entity* SpawnSettled(const wchar_t* kind, int owner = 1, const Vector3& position = Vector3(0.0f, 0.0f, 0.0f))
    {
        Entity* pShip = Spawn(kind, owner, position);
        pShip->GetIDamagePtr()->FastUpdate();
        return pShip;
    }

    static float Credits(IPlayer& player) { return player.GetResourceAmount(ResourceType::Credits); }
};

// One hit of 100 on a ship at the mitigation floor of 0.25: the mitigated quarter is lost, the
// shields take what they hold of the rest, and armour thins what reaches the hull by a·k/(a·k + 1).
TEST_F(DamageTest, AHitPaysOutThroughShieldsArmourAndHull)
{
    struct Case
    {
        const char* name;
        const wchar_t* kind;
        float shields;
        float amount;
        DamageAffectType::Enum affect;
        float expectedShields;
        float expectedHull;
    } const cases[] = {
        {"shields down", L"Plain", 0.0f, 100.0f, DamageAffectType::AFFECTS_SHIELDS_AND_HULL, 0.0f, 925.0f},
        {"shields hold", L"Plain", 500.0f, 100.0f, DamageAffectType::AFFECTS_SHIELDS_AND_HULL, 425.0f, 1000.0f},
        {"shields break", L"Plain", 40.0f, 100.0f, DamageAffectType::AFFECTS_SHIELDS_AND_HULL, 0.0f, 965.0f},
        {"shields only", L"Plain", 500.0f, 100.0f, DamageAffectType::AFFECTS_ONLY_SHIELDS, 425.0f, 1000.0f},
        // Armour 10: a reduction of 0.5 / 1.5, so 150 leaves 100.
        {"armour 10", L"Armored", 500.0f, 150.0f, DamageAffectType::AFFECTS_ONLY_HULL, 500.0f, 900.0f},
        // Armour -10: 100 x (2 - 0.95^10) = 140.126.
        {"armour -10", L"Brittle", 500.0f, 100.0f, DamageAffectType::AFFECTS_ONLY_HULL, 500.0f, 859.874f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Entity* pShip = SpawnSettled(c.kind);
        IDamage& damage = *pShip->GetIDamagePtr();
        EXPECT_FLOAT_EQ(damage.GetShieldMitigation(), 0.25f);
        damage.SetCurrentShieldPoints(c.shields);
        Hit(pShip, nullptr, c.amount, c.affect);
        EXPECT_FLOAT_EQ(damage.GetCurrentHullPoints(), 1000.0f) << "queued, not yet paid";
        SetTime(0.01);
        damage.FastUpdate();
        EXPECT_NEAR(damage.GetCurrentShieldPoints(), c.expectedShields, 0.001f);
        EXPECT_NEAR(damage.GetCurrentHullPoints(), c.expectedHull, 0.001f);
        EXPECT_EQ(damage.GetDamageAppliers().Size(), 0);
        EXPECT_FLOAT_EQ(damage.GetTotalPendingDamage(), 0.0f);
        SetTime(0.0);
    }
}

// Queued damage kills when the effective hit points fall below three quarters of it, and those
// count the owner's research in both the armour and the mitigation: 500 shields and 1000 hull
// behind armour 10 (a reduction of 1/3) and a mitigation of 0.25 + 0.25 make 4000, where leaving
// out either research would make 3000 or less.
TEST_F(DamageTest, QueuedDamageKillsByTheOwnersResearchedArmourAndMitigation)
{
    const EntityDefName hardening(L"TestHardening");
    Player(1).CreateResearchSubjects(&hardening, 1);
    struct Case
    {
        const char* name;
        float pending;
        bool willDie;
    } const cases[] = {
        {"nothing queued", 0.0f, false},
        {"three quarters of it short of 4000", 5200.0f, false},
        {"three quarters of it beyond 4000", 5600.0f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Entity* pShip = SpawnSettled(L"Plain");
        IDamage& damage = *pShip->GetIDamagePtr();
        ASSERT_FLOAT_EQ(damage.GetShieldMitigation(), 0.5f);
        ASSERT_FLOAT_EQ(damage.GetEffectiveHitPoints(), 4000.0f);
        if (c.pending > 0.0f)
        {
            Hit(pShip, nullptr, c.pending, DamageAffectType::AFFECTS_SHIELDS_AND_HULL);
        }
        ASSERT_FLOAT_EQ(damage.GetTotalPendingDamage(), c.pending);
        EXPECT_EQ(IDamage::WillDieFromPendingDamage(pShip), c.willDie);
        m_Galaxy.ReleaseEntity(pShip);
        m_Galaxy.FlushReleasedEntities();
    }
}

// Damage over time pays the part of each update's interval that lies inside its duration; an
// interval longer than the whole duration pays everything at once.
TEST_F(DamageTest, OverTimeDamagePaysByTheSecondAndOnlyInsideItsDuration)
{
    Entity* pShip = SpawnSettled(L"Plain");
    IDamage& damage = *pShip->GetIDamagePtr();
    Hit(pShip, nullptr, 100.0f, DamageAffectType::AFFECTS_ONLY_HULL, DamageApplyType::OVERTIME, 10.0f);
    for (int second = 1; second <= 9; ++second)
    {
        SetTime(second);
        damage.FastUpdate();
        EXPECT_NEAR(damage.GetCurrentHullPoints(), 1000.0f - 10.0f * static_cast<float>(second), 0.001f) << second;
    }
    // From 9 to 10.5: only the second up to 10 counts.
    SetTime(10.5);
    damage.FastUpdate();
    EXPECT_NEAR(damage.GetCurrentHullPoints(), 900.0f, 0.001f);
    EXPECT_EQ(damage.GetDamageAppliers().Size(), 0);

    Hit(pShip, nullptr, 100.0f, DamageAffectType::AFFECTS_ONLY_HULL, DamageApplyType::OVERTIME, 10.0f);
    SetTime(21.5);
    damage.FastUpdate();
    EXPECT_NEAR(damage.GetCurrentHullPoints(), 800.0f, 0.001f);
    EXPECT_EQ(damage.GetDamageAppliers().Size(), 0);
}

// With "Damage Disabled" a hit still rolls (the same draws, the same answers to the weapon) but is
// never paid out.
TEST_F(DamageTest, WithDamageDisabledHitsRollButNeverApply)
{
    for (const bool isDisabled : {false, true})
    {
        SCOPED_TRACE(isDisabled);
        m_Galaxy.GetSimulationSwitches().Set(SimulationSwitches::Switch::DamageDisabled, isDisabled);
        Entity* pShip = SpawnSettled(L"Plain");
        IDamage& damage = *pShip->GetIDamagePtr();
        RandomStream& stream = g_Core.GetDeterministicRandomStream();
        stream.Seed(77);
        bool reachesHull = false;
        bool shieldsAbsorb = false;
        const DamageInfo info(AttackType::COMPOSITE, DamageAffectType::AFFECTS_SHIELDS_AND_HULL,
                              DamageApplyType::BACKLOADED, DamageType::PHYSICAL, WeaponClassType::AUTOCANNON, 100.0f);
        damage.TakeDamage(&reachesHull, &shieldsAbsorb, nullptr, info, 0.0f, 0.0f, false, true, true);
        // The chance to hit and the chance to ignore shields: two draws.
        RandomStream expected;
        expected.Seed(77);
        expected.GetUnitFloat();
        expected.GetUnitFloat();
        EXPECT_EQ(stream.GetState(), expected.GetState());
        EXPECT_FALSE(reachesHull);
        EXPECT_TRUE(shieldsAbsorb);
        SetTime(0.01);
        damage.FastUpdate();
        EXPECT_FLOAT_EQ(damage.GetCurrentShieldPoints(), isDisabled ? 500.0f : 425.0f);
        SetTime(0.0);
    }
}

// A self-destruct time of 5 s kills in the first fast update at or after it, with death effects but
// with no dealer: nobody is paid and nobody counts a kill.
TEST_F(DamageTest, AnExpiryTimeKillsAtTheFirstFastUpdateAfterItWithoutBounty)
{
    Player(2).AddResource(ResourceType::Credits, 1000.0f, ResourceChangeContext::GainedFromQuest);
    Player(2).IncreaseBounty(1, 500.0f, true);
    Entity* pShip = SpawnSettled(L"Prize");
    IDamage& damage = *pShip->GetIDamagePtr();
    damage.SetExpiryTime(5.0f);
    const float credits = Credits(Player(0));
    SetTime(4.99);
    damage.FastUpdate();
    EXPECT_FALSE(damage.IsDead());
    SetTime(5.0);
    damage.FastUpdate();
    EXPECT_TRUE(damage.IsDead());
    EXPECT_TRUE(damage.ShouldPlayDeathEffects());
    EXPECT_EQ(Credits(Player(0)), credits);
    EXPECT_EQ(
        Player(1).GetPlayerStats().GetEntityCount(PlayerEntityCountKind::Lost, PlayerEntityCountType::AllFrigates), 0);
    EXPECT_EQ(m_Galaxy.GetDamageSystem().GetDeadEntities().Size(), 1);
    // Killing it again changes nothing.
    damage.Kill();
    EXPECT_EQ(m_Galaxy.GetDamageSystem().GetDeadEntities().Size(), 1);
}

// A kill by a player's ship: the dealer's player collects the bounty the others placed, the
// dealer's side at the well shares the experience, both players count it, the dealer's ship counts
// the kill; at the end of the tick the wreck leaves the systems, then its debris spawns.
TEST_F(DamageTest, AKillPaysBountyAndExperienceCountsAndLeavesDebris)
{
    Player(2).AddResource(ResourceType::Credits, 1000.0f, ResourceChangeContext::GainedFromQuest);
    Player(2).IncreaseBounty(1, 150.0f, true);
    Entity* pVictim = SpawnSettled(L"Prize", 1);
    Entity* pKiller = SpawnSettled(L"Plain", 0, Vector3(1000.0f, 0.0f, 0.0f));
    Entity* const pReceivers[] = {SpawnSettled(L"Capital", 0, Vector3(0.0f, 1000.0f, 0.0f)),
                                  SpawnSettled(L"Capital", 0, Vector3(0.0f, 2000.0f, 0.0f)),
                                  SpawnSettled(L"Capital", 0, Vector3(0.0f, 3000.0f, 0.0f))};
    Entity* pEnemyCapital = SpawnSettled(L"Capital", 1, Vector3(0.0f, 4000.0f, 0.0f));
    const float credits = Credits(Player(0));

    pVictim->GetIDamagePtr()->SetCurrentShieldPoints(0.0f);
    Hit(pVictim, pKiller, 5000.0f, DamageAffectType::AFFECTS_ONLY_HULL);
    SetTime(0.01);
    pVictim->GetIDamagePtr()->FastUpdate();
    ASSERT_TRUE(pVictim->GetIDamagePtr()->IsDead());

    // 90 experience at 1.5 credits a point (the bounty on the victim's owner is at the lower
    // threshold), out of the 150 placed.
    EXPECT_FLOAT_EQ(Credits(Player(0)) - credits, 135.0f);
    for (Entity* pReceiver : pReceivers)
    {
        EXPECT_FLOAT_EQ(pReceiver->GetICapitalShipPtr()->GetExperiencePoints(), 30.0f);
    }
    EXPECT_FLOAT_EQ(pEnemyCapital->GetICapitalShipPtr()->GetExperiencePoints(), 0.0f);
    EXPECT_EQ(
        Player(0).GetPlayerStats().GetEntityCount(PlayerEntityCountKind::Killed, PlayerEntityCountType::AllFrigates),
        1);
    EXPECT_EQ(
        Player(1).GetPlayerStats().GetEntityCount(PlayerEntityCountKind::Lost, PlayerEntityCountType::AllFrigates), 1);
    EXPECT_FLOAT_EQ(pKiller->GetIStatsPtr()->GetStat(IStats::NumFrigatesKilled), 1.0f);
    EXPECT_FLOAT_EQ(pKiller->GetIStatsPtr()->GetStat(IStats::HullDamageDone), 1000.0f);

    // Still a child of the well until the tick ends; then among its dead children, and released
    // with its wreckage spawned at the next damage step.
    EXPECT_TRUE(m_pStar->GetIParentPtr()->GetChildren().Contains(pVictim));
    m_Galaxy.GetDamageSystem().RemoveDeadEntitiesFromSystems();
    EXPECT_TRUE(m_pStar->GetIParentPtr()->GetDeadChildren().Contains(pVictim));
    m_Galaxy.GetDamageSystem().Update();
    m_Galaxy.FlushCreatedEntities();
    m_Galaxy.FlushReleasedEntities();
    const EntityList& fragments = m_Galaxy.GetEntityListOfType(EntityType::Debris);
    ASSERT_EQ(fragments.Size(), 5);
    int large = 0;
    for (auto it = fragments.Begin(); it != fragments.End(); ++it)
    {
        EXPECT_EQ(IPlayerOwned::GetEntityPlayerOwnerIndex(*it), 1);
        EXPECT_EQ((*it)->GetIChildPtr()->GetParent(), m_pStar);
        large += String::IsEqual((*it)->GetIDebrisPtr()->GetMeshName().GetText(), L"TestDebrisLarge") ? 1 : 0;
    }
    EXPECT_EQ(large, 2);
    EXPECT_EQ(m_Galaxy.GetDamageSystem().GetDeadEntities().Size(), 0);
}

// Salvage goes once to each other player with a living ship at the well, and never puts an amount
// that is not a finite positive number into a stock.
TEST_F(DamageTest, SalvageGoesToThePlayersPresentAndOnlyInSoundAmounts)
{
    const EntityDefName salvage(L"TestSalvage");
    for (int player : {0, 2, 3})
    {
        Player(player).CreateResearchSubjects(&salvage, 1);
        ASSERT_FLOAT_EQ(Player(player).GetResearchFloatModifier(ResearchFloatModifierType::SalvageWreckagePercent),
                        0.5f);
    }
    Entity* pWreck = SpawnSettled(L"Prize", 1);
    SpawnSettled(L"Plain", 0, Vector3(1000.0f, 0.0f, 0.0f));
    SpawnSettled(L"Plain", 0, Vector3(2000.0f, 0.0f, 0.0f));
    Entity* pDead = SpawnSettled(L"Plain", 3, Vector3(3000.0f, 0.0f, 0.0f));
    pDead->GetIDamagePtr()->Kill(false);
    const float before[] = {Credits(Player(0)), Credits(Player(2)), Credits(Player(3))};

    pWreck->GetIDamagePtr()->Kill();
    EXPECT_FLOAT_EQ(Credits(Player(0)) - before[0], 500.0f);
    EXPECT_FLOAT_EQ(Credits(Player(2)) - before[1], 0.0f) << "no ship at the well";
    EXPECT_FLOAT_EQ(Credits(Player(3)) - before[2], 0.0f) << "only a dead one";

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    Entity* pOther = SpawnSettled(L"Prize", 1, Vector3(0.0f, 0.0f, 5000.0f));
    pOther->GetIDamagePtr()->GiveSalvage(Price(nan, -100.0f, infinity), 1.0f);
    EXPECT_FLOAT_EQ(Credits(Player(0)) - before[0], 500.0f);
    EXPECT_FLOAT_EQ(Player(0).GetResourceAmount(ResourceType::Metal), 0.0f);
    EXPECT_FLOAT_EQ(Player(0).GetResourceAmount(ResourceType::Crystal), 0.0f);
}

// A fragment lives exactly its average lifetime without variance, keeps its speed without drag,
// and halves it over a second of small steps at a drag of 0.5.
TEST_F(DamageTest, DebrisDriftsSpinsAndLapsesAsItsDefinitionSays)
{
    IDebrisDef definition;
    definition.averageLifetime = 3.0f;
    definition.minLinearSpeed = 10.0f;
    definition.maxLinearSpeed = 20.0f;
    definition.dragRate = 0.5f;
    class TestDebris : public IDebris
    {
    public:
        TestDebris(Entity* pOwner, const IDebrisDef& def) : IDebris(pOwner, def) {}
        ~TestDebris() override = default;
    };
    Entity* pSource = SpawnSettled(L"Plain");
    TestDebris debris(pSource, definition);
    debris.SetUp(L"", *pSource);
    EXPECT_FLOAT_EQ(debris.GetLifetime(), 3.0f);
    const float speed = debris.GetLinearVelocity().GetLength();
    EXPECT_GE(speed, 10.0f);
    EXPECT_LE(speed, 20.0f);
    for (int step = 1; step <= 100; ++step)
    {
        SetTime(0.01 * step);
        EXPECT_FALSE(debris.Update());
    }
    // (1 - 0.005)^100 = 0.6058.
    EXPECT_NEAR(debris.GetLinearVelocity().GetLength(), speed * 0.6058f, speed * 0.001f);
    debris.SetLifetime(0.0f);
    SetTime(1.01);
    EXPECT_TRUE(debris.Update());
}

// Buff actions deal their damage through the damage part (sure to hit, of the ability attack type,
// which the shipped constants scale by 1 against these ships), restore hull and shields, strike back
// at a dealer and kill.
TEST_F(DamageTest, BuffActionsDamageRestoreRetaliateAndKillThroughTheDamagePart)
{
    Entity* pShip = SpawnSettled(L"Plain");
    Entity* pDealer = SpawnSettled(L"Plain", 2, Vector3(500.0f, 0.0f, 0.0f));
    IDamage& damage = *pShip->GetIDamagePtr();
    BuffInstantActionParams params;
    params.owner = pShip;
    params.firstSpawner = pDealer;
    params.level = 0;
    // Each action is paid out at the next tick's fast update.
    double now = 0.0;
    auto payOut = [&]()
    {
        now += 0.01;
        SetTime(now);
        damage.FastUpdate();
        pDealer->GetIDamagePtr()->FastUpdate();
    };
    auto run = [&](BuffInstantActionType::Enum type, float amount)
    {
        BuffInstantAction action;
        action.buffInstantActionType = type;
        action.damage.SetAllLevels(amount);
        action.hull.SetAllLevels(amount);
        action.damageRetaliationPerc.SetAllLevels(amount);
        action.damageType = DamageType::ENERGY;
        action.damageAffectType = DamageAffectType::AFFECTS_ONLY_HULL;
        action.Execute(params);
        payOut();
    };
    run(BuffInstantActionType::DoDamage, 40.0f);
    EXPECT_NEAR(damage.GetCurrentHullPoints(), 960.0f, 0.001f);
    run(BuffInstantActionType::DoDamagePercOfCurrentHull, 0.5f);
    EXPECT_NEAR(damage.GetCurrentHullPoints(), 480.0f, 0.001f);
    run(BuffInstantActionType::RestoreHullPoints, 100.0f);
    EXPECT_NEAR(damage.GetCurrentHullPoints(), 580.0f, 0.001f);

    // Half of a 200 hit goes back to its dealer, on shields and hull: the settled quarter is mitigated
    // and the dealer's 500 shields take the other 75.
    params.damageDealer = pDealer;
    params.totalDamage = 200.0f;
    run(BuffInstantActionType::RetaliateDamage, 0.5f);
    EXPECT_NEAR(pDealer->GetIDamagePtr()->GetCurrentShieldPoints(), 425.0f, 0.001f);
    EXPECT_NEAR(pDealer->GetIDamagePtr()->GetCurrentHullPoints(), 1000.0f, 0.001f);
    EXPECT_NEAR(damage.GetCurrentHullPoints(), 580.0f, 0.001f);

    // Over time: 10 a second over a half-second step, on the owner or on the target.
    BuffOverTimeAction overTime;
    overTime.buffOverTimeActionType = BuffOverTimeActionType::DoDamageToTarget;
    overTime.damageRate.SetAllLevels(10.0f);
    overTime.damageType = DamageType::ENERGY;
    overTime.damageAffectType = DamageAffectType::AFFECTS_ONLY_HULL;
    BuffOverTimeActionParams overTimeParams;
    overTimeParams.owner = pDealer;
    overTimeParams.firstSpawner = pDealer;
    overTimeParams.target = pShip;
    overTimeParams.level = 0;
    overTimeParams.timeStep = 0.5f;
    overTime.Execute(overTimeParams);
    payOut();
    EXPECT_NEAR(damage.GetCurrentHullPoints(), 575.0f, 0.001f);

    run(BuffInstantActionType::MakeDead, 0.0f);
    EXPECT_TRUE(IDamage::IsEntityDead(pShip));
    EXPECT_FALSE(IDamage::IsEntityDead(pDealer));
}

} // namespace
} // namespace Yarv

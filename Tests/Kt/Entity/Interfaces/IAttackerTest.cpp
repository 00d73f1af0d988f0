#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/MathConst.h"
#include "Engine/Math/RandomStream.h"
#include "Kt/Entity/Interfaces/IBuffContainer.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISpatialModification.h"
#include "Kt/Entity/Interfaces/IWeaponOwner.h"
#include "Kt/Entity/Support/CombatLinks.h"
#include "Kt/Entity/Support/CombatRules.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Entity/Support/WeaponBank.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Galaxy/SimulationSwitches.h"
#include "Tests/Kt/Entity/Interfaces/CombatFixture.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

using Testing::CombatShipValues;

// Gunners with one beam of 60 every 10 s reaching 10000 (one focused, one scattering its fire) and a
// short gunner whose beam reaches 7000, and unarmed targets in two armour classes; the shipped constants make composite
// hits worth 1.1 against pirate armour and 1 against heavy armour.
class AttackerTest : public Testing::CombatTest
{
protected:
    std::vector<std::pair<std::string, CombatShipValues>> GetShips() const override
    {
        CombatShipValues gunner;
        gunner.weapons.push_back(Testing::MakeTestWeapon(60.0f, 10000.0f, 10.0f, WeaponType::Beam));
        CombatShipValues scatter = gunner;
        scatter.prefersToFocusFire = false;
        CombatShipValues shortGunner;
        shortGunner.weapons.push_back(Testing::MakeTestWeapon(60.0f, 7000.0f, 10.0f, WeaponType::Beam));
        CombatShipValues heavy;
        heavy.armorType = L"Heavy";
        CombatShipValues pirate;
        pirate.armorType = L"Pirate";
        CombatShipValues armedHeavy = gunner;
        armedHeavy.armorType = L"Heavy";
        CombatShipValues armedPirate = gunner;
        armedPirate.armorType = L"Pirate";
        // Beams on every side, one target a bank, and two a bank.
        CombatShipValues allRound;
        allRound.weapons.push_back(Testing::MakeTestWeapon(60.0f, 10000.0f, 10.0f, WeaponType::Beam, 60.0f, 60.0f));
        allRound.targetsPerBank = 1;
        CombatShipValues allRoundTwo = allRound;
        allRoundTwo.targetsPerBank = 2;
        return {{"Gunner", gunner},           {"Scatter", scatter},
                {"ShortGunner", shortGunner}, {"Heavy", heavy},
                {"Pirate", pirate},           {"ArmedHeavy", armedHeavy},
                {"ArmedPirate", armedPirate}, {"AllRound", allRound},
                {"AllRoundTwo", allRoundTwo}};
    }

    // A buff that has its holder passed over by target choice: every draw falls below its chance.
    std::vector<std::pair<std::string, std::string>> GetExtraFiles() const override
    {
        const std::string evasive =
            "TXT\nentityType \"Buff\"\nonReapplyDuplicateType \"PrioritizeNewBuffs\"\n"
            "buffStackingLimitType \"ForAllPlayers\"\nstackingLimit 0\nbuffExclusivityForAIType \"NotExclusive\"\n"
            "isInterruptable FALSE\nisChannelling FALSE\nnumInstantActions 0\nnumPeriodicActions 0\n"
            "numOverTimeActions 0\nnumEntityModifiers 1\nentityModifier\n"
            "\tbuffEntityModifierType \"ChanceToBeNotOptimallyTargetted\"\n\tvalue\n\t\tLevel:0 1.0\n\t\tLevel:1 1.0\n"
            "\t\tLevel:2 1.0\nnumEntityBoolModifiers 0\nnumFinishConditions 0\n";
        return {{"TestEvasive", evasive}};
    }

    void MakeEvasive(Entity& ship)
    {
        ship.GetIBuffContainerPtr()->ApplyBuff(EntityDefName(L"TestEvasive"), &ship, nullptr, &ship, nullptr, 0, 0.0f,
                                               0.0f);
        m_Galaxy.FlushCreatedEntities();
        ship.GetIBuffContainerPtr()->Update(0.5f);
    }

    static EntityList ListOf(const std::vector<Entity*>& entities)
    {
        EntityList list;
        for (Entity* pEntity : entities)
        {
            list.PushBack(pEntity);
        }
        return list;
    }

    // A point straight ahead of the gunner at the origin.
    static Vector3 Ahead(float distance) { return Vector3(0.0f, 0.0f, distance); }

    // The enemies player 0 can attack in the gunner's well, in the well's order: the list a walk
    // over the whole well stands for.
    static const EntityList& WellOrder(const Entity* pGunner)
    {
        return IChild::GetEntityOrbitBody(pGunner)
            ->GetIOrbitBodyPtr()
            ->GetPlayerOrbitBodyInfo(0)
            ->GetAttackableEnemyChildren();
    }
};

// Choosing by hand looks at the nearest distance band first (edge to edge, up to 5000 the first), inside
// a band at the armour the attack hurts most, and prefers armed targets to unarmed ones.
TEST_F(AttackerTest, TargetChoiceGoesByCombatValueThenBandThenArmour)
{
    struct Case
    {
        const char* name;
        const wchar_t* nearKind;
        float nearDistance;
        const wchar_t* farKind;
        float farDistance;
        bool isFarChosen;
    } const cases[] = {
        {"heavy at 4999 before pirate at 5001", L"Heavy", 4999.0f, L"Pirate", 5001.0f, false},
        {"pirate before heavy in one band", L"Heavy", 3000.0f, L"Pirate", 4999.0f, true},
        {"pirate in the next band still after heavy", L"Heavy", 5001.0f, L"Pirate", 10001.0f, false},
        {"armed heavy before a nearer unarmed pirate", L"Pirate", 1000.0f, L"ArmedHeavy", 9000.0f, true},
    };
    Entity* pGunner = Spawn(L"Gunner", 0, Vector3(0.0f, 0.0f, 0.0f));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Entity* pNear = Spawn(c.nearKind, 1, Ahead(c.nearDistance));
        Entity* pFar = Spawn(c.farKind, 1, Ahead(c.farDistance));
        // The order of the candidates decides nothing.
        EXPECT_EQ(pGunner->GetIAttackerPtr()->ChooseTarget(ListOf({pNear, pFar})), c.isFarChosen ? pFar : pNear);
        EXPECT_EQ(pGunner->GetIAttackerPtr()->ChooseTarget(ListOf({pFar, pNear})), c.isFarChosen ? pFar : pNear);
        m_Galaxy.ReleaseEntity(pNear);
        m_Galaxy.ReleaseEntity(pFar);
        m_Galaxy.FlushReleasedEntities();
    }
}

// Among equally good targets a focused attacker always takes the first; one that scatters its fire
// draws among them.
TEST_F(AttackerTest, FocusedFireTakesTheFirstOfEqualsAndScatteredFireDraws)
{
    Entity* pFocused = Spawn(L"Gunner", 0, Vector3(0.0f, 0.0f, 0.0f));
    Entity* pScatter = Spawn(L"Scatter", 0, Vector3(0.0f, 0.0f, 0.0f));
    const EntityList candidates =
        ListOf({Spawn(L"Heavy", 1, Vector3(-100.0f, 0.0f, 2000.0f)), Spawn(L"Heavy", 1, Vector3(0.0f, 0.0f, 2000.0f)),
                Spawn(L"Heavy", 1, Vector3(100.0f, 0.0f, 2000.0f))});
    std::set<Entity*> focusedChoices;
    std::set<Entity*> scatteredChoices;
    for (int i = 0; i < 30; ++i)
    {
        focusedChoices.insert(pFocused->GetIAttackerPtr()->ChooseTarget(candidates));
        scatteredChoices.insert(pScatter->GetIAttackerPtr()->ChooseTarget(candidates));
    }
    EXPECT_EQ(focusedChoices, std::set<Entity*>({*candidates.Begin()}));
    EXPECT_GT(scatteredChoices.size(), 1u);
    EXPECT_EQ(scatteredChoices.count(nullptr), 0u);
}

// A taunt outranks the player's order, which outranks the attacker's own choice; forgetting a target
// falls back to the next, and forgetting the attacker itself empties every slot and bank.
TEST_F(AttackerTest, ATauntOutranksAnOrderWhichOutranksTheAttackersOwnChoice)
{
    Entity* pGunner = Spawn(L"Gunner", 0, Vector3(0.0f, 0.0f, 0.0f));
    IAttacker& attacker = *pGunner->GetIAttackerPtr();
    Entity* pOwn = Spawn(L"Heavy", 1, Ahead(1000.0f));
    Entity* pOrdered = Spawn(L"Heavy", 1, Ahead(2000.0f));
    Entity* pTaunter = Spawn(L"Heavy", 1, Ahead(3000.0f));

    attacker.SetAITarget(pOwn);
    EXPECT_EQ(attacker.GetCurrentTarget(), pOwn);
    // An order takes effect at once: the ordered ship fills the bank that faces it.
    attacker.SetUserTarget(pOrdered);
    EXPECT_EQ(attacker.GetCurrentTarget(), pOrdered);
    EXPECT_EQ(*attacker.GetBankTargets(WeaponBank::FRONT).Begin(), pOrdered);
    attacker.SetTauntTarget(pTaunter);
    EXPECT_EQ(attacker.GetCurrentTarget(), pTaunter);
    attacker.RemoveTarget(pTaunter);
    EXPECT_EQ(attacker.GetCurrentTarget(), pOrdered);
    attacker.RemoveTarget(pOrdered);
    EXPECT_FALSE(attacker.DoesBankHaveTarget(pOrdered, WeaponBank::FRONT));

    attacker.RemoveTarget(pGunner);
    EXPECT_EQ(attacker.GetCurrentTarget(), nullptr);
    EXPECT_EQ(attacker.GetUserTarget(), nullptr);
    EXPECT_EQ(attacker.GetAITarget(), nullptr);
    EXPECT_EQ(attacker.GetBankTargetCount(WeaponBank::FRONT), 0);
}

// The attacker reaches as far as its weapons beyond its auto-attack distance: nothing more at None,
// 7500 at LocalArea, the whole well at GravityWell.
TEST_F(AttackerTest, ReachIsWeaponRangeBeyondTheAutoAttackDistance)
{
    struct Case
    {
        AutoAttackRange::Enum range;
        float distance;
        bool isInRange;
    } const cases[] = {
        {AutoAttackRange::None, 10000.0f, true},         {AutoAttackRange::None, 10010.0f, false},
        {AutoAttackRange::LocalArea, 17500.0f, true},    {AutoAttackRange::LocalArea, 17510.0f, false},
        {AutoAttackRange::GravityWell, 500000.0f, true},
    };
    Entity* pGunner = Spawn(L"Gunner", 0, Vector3(0.0f, 0.0f, 0.0f));
    IAttacker& attacker = *pGunner->GetIAttackerPtr();
    for (const Case& c : cases)
    {
        attacker.SetAutoAttackRange(c.range);
        Entity* pTarget = Spawn(L"Heavy", 1, Ahead(c.distance));
        EXPECT_EQ(attacker.IsInAttackRange(pTarget), c.isInRange)
            << AutoAttackRange::ToString(c.range) << " at " << c.distance;
    }
}

// Why a target may not be attacked, in the order the checks run.
TEST_F(AttackerTest, TheAttackStatusNamesWhatStandsInTheWay)
{
    Entity* pGunner = Spawn(L"Gunner", 0, Vector3(0.0f, 0.0f, 0.0f));
    Entity* pDead = Spawn(L"Heavy", 1, Ahead(1000.0f));
    pDead->GetIDamagePtr()->Kill();
    const struct
    {
        const char* name;
        Entity* pTarget;
        AttackTargetStatus::Enum expected;
    } cases[] = {
        {"an enemy in range", Spawn(L"Heavy", 1, Ahead(9000.0f)), AttackTargetStatus::CanAttack},
        {"nothing", nullptr, AttackTargetStatus::NotDamagable},
        {"the star", m_pStar, AttackTargetStatus::NotDamagable},
        {"a dead enemy", pDead, AttackTargetStatus::TargetDead},
        {"its own player's ship", Spawn(L"Heavy", 0, Ahead(1000.0f)), AttackTargetStatus::NotEnemy},
        // A frigate can move to a target beyond its guns.
        {"an enemy out of range", Spawn(L"Heavy", 1, Ahead(11000.0f)), AttackTargetStatus::CanAttack},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(pGunner->GetIAttackerPtr()->GetAttackTargetStatus(c.pTarget), c.expected) << c.name;
    }
    EXPECT_EQ(AttackTargetStatus::GetMessageStringID(AttackTargetStatus::CanAttack), nullptr);
}

// A search works out what it asks of the attacker once and reads each candidate as it stands: a
// second search at the same tick sees a change made since the first, whether to the candidate (it
// changes sides, dies or queues fatal damage), to the attacker (it changes sides) or between the
// players (a cease-fire comes and goes), never an answer kept from the first search.
TEST_F(AttackerTest, ASecondSearchInTheSameTickSeesWhatChangedSinceTheFirst)
{
    struct Case
    {
        const char* name;
        void (*change)(Entity& gunner, Entity& armed);
        // The armed heavy's status after the change, and the target chosen by hand after it.
        AttackTargetStatus::Enum armedStatus;
        bool isPirateChosen;
    } const cases[] = {
        {"the armed heavy joins the gunner's player",
         [](Entity&, Entity& armed) { armed.GetIPlayerOwnedPtr()->SetPlayerIndex(0, true); },
         AttackTargetStatus::NotEnemy, true},
        {"the armed heavy dies", [](Entity&, Entity& armed) { armed.GetIDamagePtr()->Kill(); },
         AttackTargetStatus::TargetDead, true},
        {"the gunner joins the targets' player",
         [](Entity& gunner, Entity&) { gunner.GetIPlayerOwnedPtr()->SetPlayerIndex(1, true); },
         AttackTargetStatus::NotEnemy, false},
    };
    SetTime(20.0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Entity* pGunner = Spawn(L"Gunner", 0, Vector3(0.0f, 0.0f, 0.0f));
        Entity* pPirate = Spawn(L"Pirate", 1, Ahead(1000.0f));
        Entity* pArmed = Spawn(L"ArmedHeavy", 1, Ahead(9000.0f));
        IAttacker& attacker = *pGunner->GetIAttackerPtr();
        const EntityList candidates = ListOf({pPirate, pArmed});
        ASSERT_EQ(attacker.ChooseTarget(candidates), pArmed);
        c.change(*pGunner, *pArmed);
        EXPECT_EQ(attacker.GetAttackTargetStatus(pArmed), c.armedStatus);
        EXPECT_EQ(attacker.ChooseTarget(candidates), c.isPirateChosen ? pPirate : nullptr);
        for (Entity* pEntity : {pGunner, pPirate, pArmed})
        {
            m_Galaxy.ReleaseEntity(pEntity);
        }
        m_Galaxy.FlushReleasedEntities();
    }

    // Damage queued on the armed heavy beyond what it can take turns the well's search to the pirate
    // at once (a search by hand ignores queued damage).
    Entity* pGunner = Spawn(L"Gunner", 0, Vector3(0.0f, 0.0f, 0.0f));
    Entity* pPirate = Spawn(L"Pirate", 1, Ahead(1000.0f));
    Entity* pArmed = Spawn(L"ArmedHeavy", 1, Ahead(9000.0f));
    IAttacker& attacker = *pGunner->GetIAttackerPtr();
    ASSERT_EQ(attacker.GetBestTargetAtGravityWell(nullptr), pArmed);
    Entity* pOtherGunner = Spawn(L"Gunner", 0, Ahead(8000.0f));
    const float fatal = pArmed->GetIDamagePtr()->GetEffectiveHitPoints() * 2.0f;
    Hit(pArmed, pOtherGunner, fatal, DamageAffectType::AFFECTS_SHIELDS_AND_HULL);
    ASSERT_TRUE(IDamage::WillDieFromPendingDamage(pArmed));
    EXPECT_EQ(attacker.GetBestTargetAtGravityWell(nullptr), pPirate);

    // A cease-fire between the two players turns the search away from every ship of the targets'
    // player, and its end turns it back.
    for (const bool isAgreed : {true, false})
    {
        Player(0).ChangeAlliance(1, AllianceType::CeaseFire, isAgreed);
        Player(1).ChangeAlliance(0, AllianceType::CeaseFire, isAgreed);
        EXPECT_EQ(attacker.GetBestTargetAtGravityWell(nullptr), isAgreed ? nullptr : pPirate);
    }
}

// A well search files the targets its weapons reach and the ones beyond them alike, in the well's
// order: when they share a group, a band and an armour, a focused attacker takes whichever comes
// first in the well, and only the ones in reach go on the output list.
TEST_F(AttackerTest, AWellSearchKeepsTheWellsOrderAcrossTargetsWithinAndBeyondWeaponRange)
{
    struct Case
    {
        const char* name;
        bool isBeyondSpawnedFirst;
    } const cases[] = {
        {"the one beyond reach spawned first", true},
        {"the one within reach spawned first", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Entity* pGunner = Spawn(L"ShortGunner", 0, Vector3(0.0f, 0.0f, 0.0f));
        // Both unarmed and heavy, in the band from 5000 to 10000; the beam reaches 7000.
        Entity* pBeyond = nullptr;
        Entity* pWithin = nullptr;
        if (c.isBeyondSpawnedFirst)
        {
            pBeyond = Spawn(L"Heavy", 1, Ahead(8000.0f));
            pWithin = Spawn(L"Heavy", 1, Ahead(6000.0f));
        }
        else
        {
            pWithin = Spawn(L"Heavy", 1, Ahead(6000.0f));
            pBeyond = Spawn(L"Heavy", 1, Ahead(8000.0f));
        }
        const PlayerOrbitBodyInfo* pInfo =
            IChild::GetEntityOrbitBody(pGunner)->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(0);
        ASSERT_NE(pInfo, nullptr);
        const EntityList& wellOrder = pInfo->GetAttackableEnemyChildren();
        ASSERT_EQ(wellOrder.Size(), 2);
        EntityList output;
        EXPECT_EQ(pGunner->GetIAttackerPtr()->GetBestTargetAtGravityWell(&output), *wellOrder.Begin());
        ASSERT_EQ(output.Size(), 1);
        EXPECT_EQ(*output.Begin(), pWithin);
        for (Entity* pEntity : {pGunner, pBeyond, pWithin})
        {
            m_Galaxy.ReleaseEntity(pEntity);
        }
        m_Galaxy.FlushReleasedEntities();
    }
}

// A well search measures its reach from the point the attacker returns to, and its weapon range from
// where it stands: what lies beyond the reach is left out however near the attacker has drifted to
// it, within weapon range or not, and what the reach holds is chosen though the weapons do not
// reach it yet.
TEST_F(AttackerTest, AWellSearchMeasuresItsReachFromTheReturnPoint)
{
    struct Case
    {
        AutoAttackRange::Enum range;
        const char* expected;
        bool isNearListed;
    } const cases[] = {
        // The reach is the beam's 10000 around the return point: only the far heavy.
        {AutoAttackRange::None, "far", false},
        // The whole well: the near heavy, the nearest, and the only one within weapon range.
        {AutoAttackRange::GravityWell, "near", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(AutoAttackRange::ToString(c.range));
        Entity* pGunner = Spawn(L"Gunner", 0, Vector3(0.0f, 0.0f, 0.0f));
        IAttacker& attacker = *pGunner->GetIAttackerPtr();
        ASSERT_TRUE(attacker.CanMoveToAttack());
        attacker.SetAutoAttackRange(c.range);
        pGunner->GetIOrderPtr()->RecordPreAutoActionPosition();
        pGunner->GetISpatialModificationPtr()->GetBasis().position = GalaxyPosition(0, 0, 0, Ahead(-20000.0f));
        // From the return point and from the gunner: 9000 and 29000, 35000 and 15000, 25000 and 5000.
        Entity* pFar = Spawn(L"Heavy", 1, Ahead(9000.0f));
        Entity* pBehind = Spawn(L"Heavy", 1, Ahead(-35000.0f));
        Entity* pNear = Spawn(L"Heavy", 1, Ahead(-25000.0f));
        EntityList output;
        const Entity* pChosen = attacker.GetBestTargetAtGravityWell(&output);
        const std::string chosen = pChosen == pFar      ? "far"
                                   : pChosen == pBehind ? "behind"
                                   : pChosen == pNear   ? "near"
                                                        : "none";
        EXPECT_EQ(chosen, c.expected);
        EXPECT_EQ(output.Size(), c.isNearListed ? 1 : 0);
        EXPECT_EQ(output.Contains(pNear), c.isNearListed);
        for (Entity* pEntity : {pGunner, pFar, pBehind, pNear})
        {
            m_Galaxy.ReleaseEntity(pEntity);
        }
        m_Galaxy.FlushReleasedEntities();
    }
}

// A target that is passed over (its one draw falls below its chance) is chosen only when nothing else
// is left, wherever the others stand; it is not listed though in weapon range, and the search draws
// once for it, however far the choice has to look for the others.
TEST_F(AttackerTest, AWellSearchDrawsOnceForATargetItMayPassOver)
{
    struct Case
    {
        const char* name;
        bool hasOther;
    } const cases[] = {
        {"beside a heavy beyond weapon range", true},
        {"alone", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Whether an entity left by another test somewhere may be passed over.
        const bool wasAnyEvasive = IBuffContainer::MayAnyBeNotOptimallyTargetted();
        Entity* pGunner = Spawn(L"Gunner", 0, Vector3(0.0f, 0.0f, 0.0f));
        Entity* pEvasive = Spawn(L"Heavy", 1, Ahead(2000.0f));
        MakeEvasive(*pEvasive);
        ASSERT_GT(CombatBuffs::GetChanceToBeNotOptimallyTargetted(pEvasive), 0.0f);
        EXPECT_TRUE(IBuffContainer::MayAnyBeNotOptimallyTargetted());
        Entity* pOther = c.hasOther ? Spawn(L"Heavy", 1, Ahead(15000.0f)) : nullptr;
        RandomStream expected = CombatRules::GetSimulationStream();
        expected.GetUnitFloat();
        EntityList output;
        EXPECT_EQ(pGunner->GetIAttackerPtr()->GetBestTargetAtGravityWell(&output), c.hasOther ? pOther : pEvasive);
        EXPECT_EQ(output.Size(), 0);
        EXPECT_EQ(CombatRules::GetSimulationStream().GetUnitFloat(), expected.GetUnitFloat());
        for (Entity* pEntity : {pGunner, pEvasive, pOther})
        {
            if (pEntity != nullptr)
            {
                m_Galaxy.ReleaseEntity(pEntity);
            }
        }
        m_Galaxy.FlushReleasedEntities();
        EXPECT_EQ(IBuffContainer::MayAnyBeNotOptimallyTargetted(), wasAnyEvasive);
    }
}

// A well search finds the ships in weapon range among the well's places without measuring the far
// ones, and looks at the nearest band alone before the whole well where it can: it answers as a walk
// over the whole list does, output list and all, whatever the ships stand just inside or just beyond
// the beam or a band's edge, in another sector, or move between two searches of one tick, with none
// in range, and whether the well holds few ships or enough for the places' grid; and so does a
// search whose reach ends at the beam's range, around the gunner or around a return point elsewhere.
TEST_F(AttackerTest, AWellSearchAnswersAsTheWalkOverTheWholeListDoes)
{
    struct Target
    {
        const wchar_t* kind;
        int sector;
        Vector3 position;
    };
    struct Case
    {
        const char* name;
        std::vector<Target> targets;
    };
    // Unarmed ships every 150 along rings from 8000 to 38000 (over a thousand of them, so that the
    // places file them in their grid), an armed one far out beyond them.
    Case crowd{"a crowd beyond the beam, the armed one farthest", {}};
    for (float radius = 8000.0f; radius < 38000.0f; radius += 2500.0f)
    {
        const int count = static_cast<int>(MathConst::TwoPi() * radius / 1500.0f);
        for (int i = 0; i < count; ++i)
        {
            const float angle = MathConst::TwoPi() * static_cast<float>(i) / static_cast<float>(count);
            crowd.targets.push_back({i % 2 == 0 ? L"Heavy" : L"Pirate", 0,
                                     Vector3(radius * Math::Cos(angle), 0.0f, radius * Math::Sin(angle))});
        }
    }
    crowd.targets.push_back({L"ArmedHeavy", 0, Ahead(-60000.0f)});
    const Case cases[] = {
        {"at the beam's end, either side",
         {{L"Heavy", 0, Ahead(6999.5f)},
          {L"Pirate", 0, Ahead(7000.0f)},
          {L"ArmedHeavy", 0, Ahead(7000.5f)},
          {L"Pirate", 0, Vector3(-7001.0f, 0.0f, 0.0f)},
          {L"Heavy", 0, Vector3(0.0f, 4949.0f, 4950.0f)}}},
        {"only far ones", {{L"Pirate", 0, Ahead(7500.0f)}, {L"ArmedHeavy", 0, Ahead(-40000.0f)}}},
        {"an armed heavy in the nearest band, armed and unarmed ones beyond",
         {{L"Pirate", 0, Ahead(20000.0f)},
          {L"ArmedHeavy", 0, Vector3(0.0f, 0.0f, -12000.0f)},
          {L"ArmedHeavy", 0, Vector3(3000.0f, 0.0f, 0.0f)},
          {L"Heavy", 0, Ahead(40000.0f)}}},
        {"across a sector's edge",
         {{L"Heavy", 1, Vector3(-93500.0f, 0.0f, 0.0f)},
          {L"ArmedHeavy", -1, Vector3(93500.0f, 0.0f, 0.0f)},
          {L"Pirate", 1, Vector3(-92000.0f, 0.0f, 0.0f)}}},
        {"many, near and far",
         {{L"Pirate", 0, Ahead(3000.0f)},
          {L"Heavy", 0, Ahead(20000.0f)},
          {L"ArmedHeavy", 0, Vector3(5000.0f, 0.0f, 4000.0f)},
          {L"Heavy", 0, Vector3(-6000.0f, 0.0f, 3000.0f)},
          {L"Pirate", 0, Vector3(0.0f, 0.0f, -9000.0f)},
          {L"ArmedHeavy", 0, Vector3(12000.0f, 0.0f, 0.0f)}}},
        {"none in range, the armed one two bands out",
         {{L"Heavy", 0, Ahead(9000.0f)},
          {L"Pirate", 0, Vector3(0.0f, 0.0f, -9500.0f)},
          {L"ArmedHeavy", 0, Vector3(25000.0f, 0.0f, 0.0f)},
          {L"ArmedHeavy", 0, Vector3(0.0f, 0.0f, 15000.0f)},
          {L"Pirate", 0, Vector3(-15000.0f, 0.0f, 0.0f)}}},
        {"none in range, at a band's edge either side",
         {{L"Heavy", 0, Ahead(9999.0f)},
          {L"Pirate", 0, Ahead(-10000.0f)},
          {L"Pirate", 0, Vector3(10001.0f, 0.0f, 0.0f)},
          {L"Heavy", 0, Vector3(0.0f, 10000.5f, 0.0f)},
          {L"Heavy", 0, Vector3(-20000.0f, 0.0f, 0.0f)}}},
        {"all in range, none of the armour the beam hurts most",
         {{L"Heavy", 0, Ahead(2000.0f)},
          {L"ArmedHeavy", 0, Ahead(-3000.0f)},
          {L"Heavy", 0, Vector3(1000.0f, 0.0f, 0.0f)},
          {L"ArmedHeavy", 0, Vector3(0.0f, 0.0f, 6000.0f)}}},
        {"ties: equal kinds at equal distances, in range and beyond",
         {{L"ArmedHeavy", 0, Vector3(2000.0f, 0.0f, 0.0f)},
          {L"ArmedHeavy", 0, Vector3(-2000.0f, 0.0f, 0.0f)},
          {L"Pirate", 0, Vector3(0.0f, 0.0f, 2000.0f)},
          {L"Pirate", 0, Vector3(0.0f, 0.0f, -2000.0f)},
          {L"Heavy", 0, Vector3(0.0f, 8000.0f, 0.0f)},
          {L"Heavy", 0, Vector3(0.0f, -8000.0f, 0.0f)}}},
        {"none in range, unarmed only, the nearest band farthest out",
         {{L"Heavy", 0, Ahead(45000.0f)},
          {L"Pirate", 0, Ahead(-52000.0f)},
          {L"Heavy", 1, Vector3(-90000.0f, 0.0f, 0.0f)}}},
        crowd,
    };
    const auto toVector = [](const EntityList& list)
    {
        std::vector<Entity*> entities;
        for (auto it = list.Begin(); it != list.End(); ++it)
        {
            entities.push_back(*it);
        }
        return entities;
    };
    const auto expectSameAnswers = [&](Entity* pGunner)
    {
        IAttacker& attacker = *pGunner->GetIAttackerPtr();
        const EntityList& wellOrder = WellOrder(pGunner);
        EntityList walked;
        Entity* pWalked = attacker.GetBestTarget(wellOrder, &walked, false);
        EntityList found;
        EXPECT_EQ(attacker.GetBestTargetAtGravityWell(&found), pWalked);
        EXPECT_EQ(toVector(found), toVector(walked));
        EXPECT_EQ(attacker.GetBestTargetAtGravityWell(nullptr), attacker.GetBestTarget(wellOrder, nullptr, false));
        return toVector(found);
    };
    const auto move = [](Entity* pShip, int sector, const Vector3& position)
    {
        GalaxyBasis basis = ISpatial::GetEntityBasis(pShip);
        basis.position = GalaxyPosition(sector, 0, 0, position);
        basis.position.Normalize();
        pShip->GetISpatialModificationPtr()->SetSpatialBasis(basis);
    };
    // The whole well; the beam's reach around the gunner; the beam's reach around a return point
    // 3000 ahead of the gunner.
    struct Reach
    {
        const char* name;
        AutoAttackRange::Enum range;
        bool isAwayFromReturnPoint;
    } const reaches[] = {
        {"the whole well", AutoAttackRange::GravityWell, false},
        {"the beam's reach", AutoAttackRange::None, false},
        {"the beam's reach from a return point ahead", AutoAttackRange::None, true},
    };
    for (const Reach& r : reaches)
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(r.name);
            Entity* pGunner = Spawn(L"ShortGunner", 0, Vector3(0.0f, 0.0f, 0.0f));
            pGunner->GetIAttackerPtr()->SetAutoAttackRange(r.range);
            if (r.isAwayFromReturnPoint)
            {
                pGunner->GetIOrderPtr()->RecordPreAutoActionPosition();
                pGunner->GetISpatialModificationPtr()->GetBasis().position = GalaxyPosition(0, 0, 0, Ahead(-3000.0f));
            }
            std::vector<Entity*> ships = {pGunner};
            for (const Target& target : c.targets)
            {
                Entity* pShip = Spawn(target.kind, 1, Vector3());
                move(pShip, target.sector, target.position);
                ships.push_back(pShip);
            }
            expectSameAnswers(pGunner);
            // In the same tick the last ship comes within range and the first leaves it.
            Entity* pCloser = ships.back();
            move(pCloser, 0, Ahead(100.0f));
            move(ships[1], 0, Ahead(-30000.0f));
            const std::vector<Entity*> found = expectSameAnswers(pGunner);
            EXPECT_NE(std::find(found.begin(), found.end(), pCloser), found.end());
            for (Entity* pEntity : ships)
            {
                m_Galaxy.ReleaseEntity(pEntity);
            }
            m_Galaxy.FlushReleasedEntities();
        }
}

// With auto-attack on, an update finds the enemy in the well, keeps it as its own target, puts it in
// the bank that faces it and fires; the "Auto Attack Disabled" switch makes it let go again.
TEST_F(AttackerTest, AnUpdateChoosesAnEnemyFillsTheFacingBankAndFires)
{
    Entity* pGunner = Spawn(L"Gunner", 0, Vector3(0.0f, 0.0f, 0.0f));
    Entity* pAhead = Spawn(L"Heavy", 1, Ahead(4000.0f));
    Entity* pBehind = Spawn(L"Pirate", 1, Ahead(-3000.0f));
    IAttacker& attacker = *pGunner->GetIAttackerPtr();
    SetTime(20.0);
    attacker.Update();
    // The pirate is the better target; the gunner's only weapon faces forward, so the heavy one
    // ahead is what it fires at.
    EXPECT_EQ(attacker.GetAITarget(), pBehind);
    EXPECT_EQ(attacker.GetBankTargetCount(WeaponBank::BACK), 0);
    ASSERT_EQ(attacker.GetBankTargetCount(WeaponBank::FRONT), 1);
    EXPECT_EQ(*attacker.GetBankTargets(WeaponBank::FRONT).Begin(), pAhead);
    EXPECT_EQ(pAhead->GetIDamagePtr()->GetDamageAppliers().Size(), 1);
    EXPECT_TRUE(attacker.IsInCombat());

    m_Galaxy.GetSimulationSwitches().Set(SimulationSwitches::Switch::AutoAttackDisabled, true);
    attacker.Update();
    EXPECT_EQ(attacker.GetAITarget(), nullptr);
}

// An update's banks hold what the walk over its search's list gives, every ship of it tested as
// the walk comes to it: the current target first, in every bank with room that bears on it; then
// each listed ship in the list's order, while a bank has room, in the bank with room whose arc holds
// it at the smallest angle (the earlier bank on a tie). The ships that will die of the damage on
// its way are not listed. Worked out here from the list and the arcs alone, for ships all round,
// crowds where only full banks bear, dying ships where banks have room, and ships between two arcs.
TEST_F(AttackerTest, AnUpdatesBanksHoldWhatTheWalkOverItsListGives)
{
    struct Ship
    {
        // Degrees from ahead towards the gunner's right (+x), and the distance from its centre.
        float degrees;
        float distance;
        bool isDying;
    };
    struct Case
    {
        const char* name;
        const wchar_t* gunner;
        std::vector<Ship> ships;
    };
    std::vector<Ship> crowdAhead;
    for (int i = 0; i < 12; ++i)
    {
        crowdAhead.push_back(
            {-30.0f + 5.0f * static_cast<float>(i), 2000.0f + 100.0f * static_cast<float>(i), i % 3 == 1});
    }
    crowdAhead.push_back({180.0f, 4000.0f, false});
    crowdAhead.push_back({90.0f, 4500.0f, false});
    std::vector<Ship> ring;
    for (int i = 0; i < 24; ++i)
    {
        ring.push_back({15.0f * static_cast<float>(i), 3000.0f, i % 5 == 0});
    }
    const Case cases[] = {
        {"one ship a side",
         L"AllRound",
         {{0.0f, 2000.0f, false}, {90.0f, 2100.0f, false}, {180.0f, 2200.0f, false}, {270.0f, 2300.0f, false}}},
        {"a crowd ahead where the front bank is full, then one behind and one right", L"AllRound", crowdAhead},
        {"a crowd ahead, two a bank", L"AllRoundTwo", crowdAhead},
        {"dying ships where banks have room, a live one after them",
         L"AllRound",
         {{90.0f, 2000.0f, true},
          {95.0f, 2100.0f, true},
          {180.0f, 2200.0f, true},
          {100.0f, 2300.0f, false},
          {0.0f, 2400.0f, false}}},
        {"between two arcs",
         L"AllRound",
         {{45.0f, 2000.0f, false}, {-45.0f, 2000.0f, false}, {135.0f, 2000.0f, false}, {60.0f, 2500.0f, false}}},
        {"a ring, some dying", L"AllRound", ring},
        {"a ring, some dying, two a bank", L"AllRoundTwo", ring},
        {"only full banks bear on the rest", L"Gunner", crowdAhead},
    };
    const auto getBanks = [](const IAttacker& attacker)
    {
        std::vector<std::vector<Entity*>> banks(WeaponBank::Count);
        for (int bank = 0; bank < WeaponBank::Count; ++bank)
        {
            const EntityList& targets = attacker.GetBankTargets(static_cast<WeaponBank::Enum>(bank));
            for (auto it = targets.Begin(); it != targets.End(); ++it)
            {
                banks[static_cast<size_t>(bank)].push_back(*it);
            }
        }
        return banks;
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetTime(20.0);
        Entity* pGunner = Spawn(c.gunner, 0, Vector3(0.0f, 0.0f, 0.0f));
        // The dying ships take their fatal damage from a gunner far behind, out of every arc's reach.
        Entity* pDealer = Spawn(L"Gunner", 0, Ahead(-60000.0f));
        std::vector<Entity*> ships = {pGunner, pDealer};
        for (const Ship& ship : c.ships)
        {
            const float radians = ship.degrees * MathConst::Pi() / 180.0f;
            Entity* pShip = Spawn(
                L"Heavy", 1, Vector3(ship.distance * Math::Sin(radians), 0.0f, ship.distance * Math::Cos(radians)));
            if (ship.isDying)
            {
                Hit(pShip, pDealer, pShip->GetIDamagePtr()->GetEffectiveHitPoints() * 2.0f,
                    DamageAffectType::AFFECTS_SHIELDS_AND_HULL);
            }
            ships.push_back(pShip);
        }
        IAttacker& attacker = *pGunner->GetIAttackerPtr();
        // The list the update's search stands for, every ship tested as it is listed.
        const EntityList& wellOrder = WellOrder(pGunner);
        EntityList walked;
        attacker.GetBestTarget(wellOrder, &walked, false);
        attacker.Update();
        Entity* const pCurrent = attacker.GetCurrentTarget();
        ASSERT_NE(pCurrent, nullptr);

        const IWeaponOwner& weapons = *pGunner->GetIWeaponOwnerPtr();
        const Matrix33& rotation = ISpatial::GetEntityBasis(pGunner).rotation;
        const GalaxyPosition& from = ISpatial::GetEntityPosition(pGunner);
        std::vector<std::vector<Entity*>> expected(WeaponBank::Count);
        const auto hasRoom = [&](int bank)
        {
            const WeaponBank::Enum bankValue = static_cast<WeaponBank::Enum>(bank);
            return weapons.BankHasWeapons(bankValue) && static_cast<int>(expected[static_cast<size_t>(bank)].size()) <
                                                            weapons.GetTargetCountPerBank(bankValue);
        };
        const auto getAngle = [&](Entity* pTarget, int bank, float& angle)
        {
            const Vector3 direction =
                GalaxyPosition::Difference(from, ISpatial::GetEntityPosition(pTarget)).GetNormalized();
            return WeaponBank::IsInArc(direction,
                                       WeaponBank::GetDirection(static_cast<WeaponBank::Enum>(bank), rotation), &angle);
        };
        for (int bank = 0; bank < WeaponBank::Count; ++bank)
        {
            float angle = 0.0f;
            if (hasRoom(bank) && getAngle(pCurrent, bank, angle))
            {
                expected[static_cast<size_t>(bank)].push_back(pCurrent);
            }
        }
        for (auto it = walked.Begin(); it != walked.End(); ++it)
        {
            int best = -1;
            float bestAngle = 0.0f;
            bool isAnyRoom = false;
            for (int bank = 0; bank < WeaponBank::Count; ++bank)
            {
                isAnyRoom = isAnyRoom || hasRoom(bank);
                const std::vector<Entity*>& held = expected[static_cast<size_t>(bank)];
                float angle = 0.0f;
                if (hasRoom(bank) && std::find(held.begin(), held.end(), *it) == held.end() &&
                    getAngle(*it, bank, angle) && (best == -1 || angle < bestAngle))
                {
                    best = bank;
                    bestAngle = angle;
                }
            }
            if (!isAnyRoom)
            {
                break;
            }
            if (best != -1)
            {
                expected[static_cast<size_t>(best)].push_back(*it);
            }
        }
        EXPECT_EQ(getBanks(attacker), expected);
        for (Entity* pEntity : ships)
        {
            m_Galaxy.ReleaseEntity(pEntity);
        }
        m_Galaxy.FlushReleasedEntities();
    }
}

// An update's search lists the ships in weapon range before it knows whether each may be attacked
// and outlives the damage on its way; the banks take only those that do, in the list's order, also
// after one that passed and when many dying ones come first, and a list of none such counts as
// empty, so the banks' last targets come back.
TEST_F(AttackerTest, AnUpdatesBanksTakeOnlyListedShipsThatOutliveTheDamageOnItsWay)
{
    struct Case
    {
        const char* name;
        // Ships ahead, within the beam, that will die of the damage on its way, listed before the
        // live heavy ahead (when there is one).
        int dyingAhead;
        bool hasLiveAhead;
        // Whether the update is the gunner's second, after a first in which the live heavy went into
        // its front bank, and every ship in range then took fatal damage.
        bool isSecondUpdate;
    } const cases[] = {
        {"a dying ship listed before a live one", 1, true, false},
        {"many dying ships listed before a live one", 130, true, false},
        {"every ship in range dying: the bank's last target comes back", 0, true, true},
        {"only dying ships ahead", 3, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetTime(20.0);
        Entity* pGunner = Spawn(L"Gunner", 0, Vector3(0.0f, 0.0f, 0.0f));
        Entity* pOtherGunner = Spawn(L"Gunner", 0, Ahead(-9000.0f));
        std::vector<Entity*> ships = {pGunner, pOtherGunner};
        const auto killSlowly = [&](Entity* pShip)
        {
            const float fatal = pShip->GetIDamagePtr()->GetEffectiveHitPoints() * 2.0f;
            Hit(pShip, pOtherGunner, fatal, DamageAffectType::AFFECTS_SHIELDS_AND_HULL);
            ASSERT_TRUE(IDamage::WillDieFromPendingDamage(pShip));
        };
        // Listed first, and passing: behind the gunner, where no bank bears.
        Entity* pFirst = Spawn(L"Heavy", 1, Ahead(-2000.0f));
        ships.push_back(pFirst);
        for (int i = 0; i < c.dyingAhead; ++i)
        {
            ships.push_back(Spawn(L"Heavy", 1, Ahead(2000.0f + 10.0f * static_cast<float>(i))));
            killSlowly(ships.back());
        }
        Entity* pLive = c.hasLiveAhead ? Spawn(L"Heavy", 1, Ahead(4000.0f)) : nullptr;
        // The best target, armed and of the armour the beam hurts most, behind the gunner, whose only
        // weapon faces forward: the choice takes it without asking after the others.
        Entity* pBehind = Spawn(L"ArmedPirate", 1, Ahead(-3000.0f));
        ships.push_back(pLive);
        ships.push_back(pBehind);
        IAttacker& attacker = *pGunner->GetIAttackerPtr();
        attacker.Update();
        EXPECT_EQ(attacker.GetAITarget(), pBehind);
        if (c.isSecondUpdate)
        {
            ASSERT_EQ(attacker.GetBankTargetCount(WeaponBank::FRONT), 1);
            for (Entity* pShip : {pFirst, pLive, pBehind})
            {
                killSlowly(pShip);
            }
            // Within the evaluation period: the dying target is dropped and the search finds none.
            SetTime(21.0);
            attacker.Update();
            EXPECT_EQ(attacker.GetAITarget(), nullptr);
        }
        const EntityList& front = attacker.GetBankTargets(WeaponBank::FRONT);
        EXPECT_EQ(front.Size(), pLive != nullptr ? 1 : 0);
        EXPECT_TRUE(pLive == nullptr || front.Contains(pLive));
        for (Entity* pEntity : ships)
        {
            if (pEntity != nullptr)
            {
                m_Galaxy.ReleaseEntity(pEntity);
            }
        }
        m_Galaxy.FlushReleasedEntities();
    }
}

} // namespace
} // namespace Yarv

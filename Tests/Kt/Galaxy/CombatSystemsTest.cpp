#include "Kt/Galaxy/CombatSystems.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/ISpatialModification.h"
#include "Kt/Entity/Support/DamageInfo.h"
#include "Kt/Galaxy/DamageSystem.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Tests/Kt/Entity/Interfaces/CombatFixture.h"

#include <algorithm>
#include <vector>

namespace Yarv
{
namespace
{

using Testing::CombatShipValues;

// Armed ships of two players, and an unarmed one.
class CombatSystemsTest : public Testing::CombatTest
{
protected:
    std::vector<std::pair<std::string, CombatShipValues>> GetShips() const override
    {
        CombatShipValues gunner;
        gunner.weapons.push_back(Testing::MakeTestWeapon(60.0f, 10000.0f, 10.0f, WeaponType::Beam));
        return {{"Gunner", gunner}, {"Hulk", CombatShipValues()}};
    }

    const EntityList& Attackers() const { return m_Galaxy.GetCombatSystems().attack.GetEntities(); }
    const EntityList& Damageable() const { return m_Galaxy.GetDamageSystem().GetUpdater().GetEntities(); }
};

// A ship that dies stays in the attack list, and its attackers keep it, until the dead leave the
// systems at the end of the tick; it stays in the damage updater until it is released.
TEST_F(CombatSystemsTest, TheDeadLeaveTheAttackersAtTheEndOfTheTickAndTheDamageUpdaterOnRelease)
{
    Entity* pHunter = Spawn(L"Gunner", 0, Vector3(0.0f, 0.0f, 0.0f));
    Entity* pPrey = Spawn(L"Gunner", 1, Vector3(0.0f, 0.0f, 2000.0f));
    IAttacker& hunter = *pHunter->GetIAttackerPtr();
    hunter.SetAITarget(pPrey);
    EXPECT_TRUE(Attackers().Contains(pPrey));

    pPrey->GetIDamagePtr()->Kill();
    EXPECT_TRUE(Attackers().Contains(pPrey));
    EXPECT_EQ(hunter.GetAITarget(), pPrey);

    m_Galaxy.GetDamageSystem().RemoveDeadEntitiesFromSystems();
    EXPECT_FALSE(Attackers().Contains(pPrey));
    EXPECT_EQ(hunter.GetAITarget(), nullptr);
    EXPECT_TRUE(Damageable().Contains(pPrey));

    m_Galaxy.ReleaseEntity(pPrey);
    m_Galaxy.FlushReleasedEntities();
    EXPECT_FALSE(Damageable().Contains(pPrey));
    EXPECT_TRUE(Attackers().Contains(pHunter));
}

// Only an entity with queued hits can name a dealer, so only those are told of a dealer's release:
// the list of them holds every damageable entity with a queued hit (the truth found by walking
// them all), and a released dealer is named by no queued hit anywhere afterwards.
TEST_F(CombatSystemsTest, AReleasedDealerIsForgottenByEveryQueuedHit)
{
    Entity* pDealer = Spawn(L"Gunner", 0, Vector3(0.0f, 0.0f, 0.0f));
    Entity* pOther = Spawn(L"Gunner", 0, Vector3(0.0f, 0.0f, 500.0f));
    std::vector<Entity*> hulks;
    for (int i = 0; i < 4; ++i)
    {
        hulks.push_back(Spawn(L"Hulk", 1, Vector3(1000.0f * static_cast<float>(i), 0.0f, 3000.0f)));
    }
    const DamageInfo hit(AttackType::COMPOSITE, DamageAffectType::AFFECTS_SHIELDS_AND_HULL, DamageApplyType::BACKLOADED,
                         DamageType::PHYSICAL, WeaponClassType::AUTOCANNON, 10.0f);
    // Far in the future: the hits stay queued through the test.
    hulks[0]->GetIDamagePtr()->TakeDamageFromEffect(pDealer, hit, 1000.0f, 0.0f, false, false);
    hulks[1]->GetIDamagePtr()->TakeDamageFromEffect(pOther, hit, 1000.0f, 0.0f, false, false);
    hulks[1]->GetIDamagePtr()->TakeDamageFromEffect(pDealer, hit, 1000.0f, 0.0f, false, false);
    hulks[3]->GetIDamagePtr()->TakeDamageFromEffect(pDealer, hit, 1000.0f, 0.0f, false, false);

    const auto namesDealer = [](const Entity* pHolder, const Entity* pNamed)
    {
        const auto& appliers = pHolder->GetIDamagePtr()->GetDamageAppliers();
        for (int i = 0; i < appliers.Size(); ++i)
        {
            if (appliers[i].m_pDamageDealer == pNamed)
            {
                return true;
            }
        }
        return false;
    };
    const IndexedEntityList& noted = m_Galaxy.GetDamageSystem().GetEntitiesWithDamageAppliers();
    int withHits = 0;
    for (auto i = Damageable().Begin(); i != Damageable().End(); ++i)
    {
        if ((*i)->GetIDamagePtr()->GetDamageAppliers().Size() > 0)
        {
            ++withHits;
            EXPECT_TRUE(noted.Contains(*i));
        }
    }
    EXPECT_EQ(withHits, 3);
    EXPECT_EQ(noted.Size(), 3);
    ASSERT_TRUE(namesDealer(hulks[1], pDealer));

    m_Galaxy.ReleaseEntity(pDealer);
    m_Galaxy.FlushReleasedEntities();
    for (auto i = Damageable().Begin(); i != Damageable().End(); ++i)
    {
        EXPECT_FALSE(namesDealer(*i, pDealer));
    }
    EXPECT_TRUE(namesDealer(hulks[1], pOther));
    EXPECT_EQ(hulks[1]->GetIDamagePtr()->GetDamageAppliers().Size(), 2);

    // A released holder leaves the list.
    m_Galaxy.ReleaseEntity(hulks[3]);
    m_Galaxy.FlushReleasedEntities();
    EXPECT_FALSE(noted.Contains(hulks[3]));
}

// A released dealer is forgotten through the dealers' index of the entities that noted its hits, not
// by a walk of every entity with queued hits: the index must hold every entity that the walk would
// find naming the dealer, whatever befell the holders since their hits were noted (paid out,
// released, hit twice in a row, more holders than a sweep keeps), and after the release no queued
// hit anywhere names the dealer.
TEST_F(CombatSystemsTest, TheDealersIndexHoldsEveryEntityWhoseQueuedHitsNameTheDealer)
{
    Entity* pDealer = Spawn(L"Gunner", 0, Vector3(0.0f, 0.0f, 0.0f));
    Entity* pOther = Spawn(L"Gunner", 0, Vector3(0.0f, 0.0f, 500.0f));
    std::vector<Entity*> hulks;
    for (int i = 0; i < 30; ++i)
    {
        hulks.push_back(Spawn(L"Hulk", 1, Vector3(500.0f * static_cast<float>(i), 0.0f, 3000.0f)));
    }
    const DamageInfo hit(AttackType::COMPOSITE, DamageAffectType::AFFECTS_SHIELDS_AND_HULL, DamageApplyType::BACKLOADED,
                         DamageType::PHYSICAL, WeaponClassType::AUTOCANNON, 1.0f);
    const DamageSystem& damage = m_Galaxy.GetDamageSystem();
    const auto namesDealer = [](const Entity* pHolder, const Entity* pNamed)
    {
        const auto& appliers = pHolder->GetIDamagePtr()->GetDamageAppliers();
        for (int i = 0; i < appliers.Size(); ++i)
        {
            if (appliers[i].m_pDamageDealer == pNamed)
            {
                return true;
            }
        }
        return false;
    };
    // The walk's truth against the index: every damageable entity naming the dealer is listed.
    const auto expectIndexHoldsTheWalksHolders = [&](const Entity* pNamed, int expectedHolders)
    {
        const std::vector<int>* const pIndexed = damage.FindHoldersOfDealer(*pNamed);
        int holders = 0;
        for (auto i = Damageable().Begin(); i != Damageable().End(); ++i)
        {
            if (namesDealer(*i, pNamed))
            {
                ++holders;
                ASSERT_NE(pIndexed, nullptr);
                EXPECT_NE(std::find(pIndexed->begin(), pIndexed->end(), (*i)->GetEntityID()), pIndexed->end());
            }
        }
        EXPECT_EQ(holders, expectedHolders);
    };

    // Hulks 0-9 take hits due far ahead, hulk 0 two in a row and hulks 0-4 the other dealer's too.
    for (int i = 0; i < 10; ++i)
    {
        hulks[i]->GetIDamagePtr()->TakeDamageFromEffect(pDealer, hit, 1000.0f, 0.0f, false, false);
    }
    hulks[0]->GetIDamagePtr()->TakeDamageFromEffect(pDealer, hit, 1000.0f, 0.0f, false, false);
    for (int i = 0; i < 5; ++i)
    {
        hulks[i]->GetIDamagePtr()->TakeDamageFromEffect(pOther, hit, 1000.0f, 0.0f, false, false);
    }
    expectIndexHoldsTheWalksHolders(pDealer, 10);
    expectIndexHoldsTheWalksHolders(pOther, 5);

    // Hulks 10-19 take hits due at once and pay them out: they no longer name the dealer.
    for (int i = 10; i < 20; ++i)
    {
        hulks[i]->GetIDamagePtr()->TakeDamageFromEffect(pDealer, hit, 0.5f, 0.0f, false, false);
    }
    expectIndexHoldsTheWalksHolders(pDealer, 20);
    SetTime(1.0);
    for (int i = 10; i < 20; ++i)
    {
        hulks[i]->GetIDamagePtr()->FastUpdate();
        EXPECT_FALSE(namesDealer(hulks[i], pDealer));
    }
    expectIndexHoldsTheWalksHolders(pDealer, 10);

    // Hulks 5-9 leave the galaxy, then hulks 20-29 take hits (the dealer's list is swept on the
    // way: what stays must still be every holder).
    for (int i = 5; i < 10; ++i)
    {
        m_Galaxy.ReleaseEntity(hulks[i]);
    }
    m_Galaxy.FlushReleasedEntities();
    expectIndexHoldsTheWalksHolders(pDealer, 5);
    for (int i = 20; i < 30; ++i)
    {
        hulks[i]->GetIDamagePtr()->TakeDamageFromEffect(pDealer, hit, 1000.0f, 0.0f, false, false);
        expectIndexHoldsTheWalksHolders(pDealer, 5 + (i - 19));
    }
    EXPECT_LE(damage.FindHoldersOfDealer(*pDealer)->size(), 20u);

    m_Galaxy.ReleaseEntity(pDealer);
    m_Galaxy.FlushReleasedEntities();
    EXPECT_EQ(damage.FindHoldersOfDealer(*pDealer), nullptr);
    expectIndexHoldsTheWalksHolders(pDealer, 0);
    // The other dealer's hits stay, and it is still found.
    expectIndexHoldsTheWalksHolders(pOther, 5);
    EXPECT_EQ(hulks[0]->GetIDamagePtr()->GetDamageAppliers().Size(), 3);
}

// An entity that joins the galaxy's systems with hits queued (as a loaded one does) leaves the dealers' index
// to be built again at the next damage step; a dealer released before that is still forgotten by it.
TEST_F(CombatSystemsTest, ADealerReleasedBeforeTheIndexIsBuiltAgainIsStillForgotten)
{
    Entity* pDealer = Spawn(L"Gunner", 0, Vector3(0.0f, 0.0f, 0.0f));
    const DamageInfo hit(AttackType::COMPOSITE, DamageAffectType::AFFECTS_SHIELDS_AND_HULL, DamageApplyType::BACKLOADED,
                         DamageType::PHYSICAL, WeaponClassType::AUTOCANNON, 1.0f);
    // Hit while created, before it joins the systems.
    Entity* pHulk = m_Galaxy.CreateEntity(EntityDefName(L"Hulk"));
    GalaxyBasis basis;
    basis.position = GalaxyPosition(0, 0, 0, Vector3(0.0f, 0.0f, 3000.0f));
    pHulk->GetISpatialModificationPtr()->SetSpatialBasis(basis);
    pHulk->GetIChildPtr()->SetParent(m_pStar);
    pHulk->GetIPlayerOwnedPtr()->SetPlayerIndex(1, true);
    pHulk->GetIDamagePtr()->TakeDamageFromEffect(pDealer, hit, 1000.0f, 0.0f, false, false);
    m_Galaxy.FlushCreatedEntities();
    ASSERT_EQ(pHulk->GetIDamagePtr()->GetDamageAppliers().Size(), 1);

    m_Galaxy.ReleaseEntity(pDealer);
    m_Galaxy.FlushReleasedEntities();
    EXPECT_EQ(pHulk->GetIDamagePtr()->GetDamageAppliers().Size(), 1);
    EXPECT_EQ(pHulk->GetIDamagePtr()->GetDamageAppliers()[0].m_pDamageDealer, nullptr);
}

// A target that passes to its attacker's own player is dropped at once, one that passes to another
// enemy is kept; a released one is forgotten.
TEST_F(CombatSystemsTest, AttackersDropATargetThatNoLongerQualifies)
{
    Entity* pHunter = Spawn(L"Gunner", 0, Vector3(0.0f, 0.0f, 0.0f));
    Entity* pHulk = Spawn(L"Hulk", 1, Vector3(0.0f, 0.0f, 1000.0f));
    Entity* pPrey = Spawn(L"Gunner", 1, Vector3(0.0f, 0.0f, 2000.0f));
    EXPECT_EQ(Attackers().Size(), 3);
    IAttacker& hunter = *pHunter->GetIAttackerPtr();

    hunter.SetAITarget(pHulk);
    pHulk->GetIPlayerOwnedPtr()->SetPlayerIndex(2, false);
    EXPECT_EQ(hunter.GetAITarget(), pHulk);
    pHulk->GetIPlayerOwnedPtr()->SetPlayerIndex(0, false);
    EXPECT_EQ(hunter.GetAITarget(), nullptr);

    hunter.SetAITarget(pPrey);
    m_Galaxy.NotifyEntityChanged(*pPrey);
    EXPECT_EQ(hunter.GetAITarget(), pPrey);
    m_Galaxy.ReleaseEntity(pPrey);
    m_Galaxy.FlushReleasedEntities();
    EXPECT_EQ(hunter.GetAITarget(), nullptr);
    EXPECT_EQ(Attackers().Size(), 2);
}

// Whichever slot holds the target (user, AI, taunt or a weapon bank), the attacker drops it when it
// passes to the attacker's own player, and keeps it while it stays an enemy's.
TEST_F(CombatSystemsTest, ATargetInAnySlotIsDroppedWhenItPassesToTheAttackersSide)
{
    const struct
    {
        const char* slot;
        void (*hold)(IAttacker&, Entity*);
        bool (*holds)(const IAttacker&, const Entity*);
    } cases[] = {
        {"user", [](IAttacker& a, Entity* p) { a.SetUserTarget(p); },
         [](const IAttacker& a, const Entity* p) { return a.GetUserTarget() == p; }},
        {"AI", [](IAttacker& a, Entity* p) { a.SetAITarget(p); },
         [](const IAttacker& a, const Entity* p) { return a.GetAITarget() == p; }},
        {"taunt", [](IAttacker& a, Entity* p) { a.SetTauntTarget(p); },
         [](const IAttacker& a, const Entity* p) { return a.GetTauntTarget() == p; }},
        {"bank", [](IAttacker& a, Entity* p) { a.AddTargetToBank(WeaponBank::FRONT, p); },
         [](const IAttacker& a, const Entity* p) { return a.DoesBankHaveTarget(p, WeaponBank::FRONT); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.slot);
        Entity* pHunter = Spawn(L"Gunner", 0, Vector3(0.0f, 0.0f, 0.0f));
        Entity* pHulk = Spawn(L"Hulk", 1, Vector3(0.0f, 0.0f, 1000.0f));
        IAttacker& hunter = *pHunter->GetIAttackerPtr();
        c.hold(hunter, pHulk);
        ASSERT_TRUE(c.holds(hunter, pHulk));
        pHulk->GetIPlayerOwnedPtr()->SetPlayerIndex(2, false);
        EXPECT_TRUE(c.holds(hunter, pHulk));
        pHulk->GetIPlayerOwnedPtr()->SetPlayerIndex(0, false);
        EXPECT_FALSE(c.holds(hunter, pHulk));
        m_Galaxy.ReleaseEntity(pHulk);
        m_Galaxy.ReleaseEntity(pHunter);
        m_Galaxy.FlushReleasedEntities();
    }
    EXPECT_EQ(Attackers().Size(), 0);
}

} // namespace
} // namespace Yarv

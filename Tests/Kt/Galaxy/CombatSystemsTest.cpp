#include "Kt/Galaxy/CombatSystems.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Support/DamageInfo.h"
#include "Kt/Galaxy/DamageSystem.h"
#include "Tests/Kt/Entity/Interfaces/CombatFixture.h"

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

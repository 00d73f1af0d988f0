#include "Kt/Entity/Interfaces/IWeapon.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/RandomStream.h"
#include "Tests/Kt/Entity/Interfaces/CombatFixture.h"

#include <cmath>
#include <vector>

namespace Yarv
{
namespace
{

using Testing::CombatShipValues;

// A gunner whose one beam deals 60 from the front bank every 10 s at up to 10000, and targets
// without guns; every mesh has the front points the test asks for.
class WeaponTest : public Testing::CombatTest
{
protected:
    std::vector<std::pair<std::string, CombatShipValues>> GetShips() const override
    {
        CombatShipValues gunner;
        gunner.weapons.push_back(Testing::MakeTestWeapon(60.0f, 10000.0f, 10.0f, WeaponType::Beam));
        // Two weapons: the beam, and a gun of 30 ahead and 15 behind every 3 s.
        CombatShipValues twoGuns = gunner;
        twoGuns.weapons.push_back(Testing::MakeTestWeapon(30.0f, 5000.0f, 3.0f, WeaponType::Projectile, 15.0f));
        return {{"Gunner", gunner}, {"TwoGuns", twoGuns}, {"Target", CombatShipValues()}};
    }

    // The hits each target has queued, as their amounts.
    static std::vector<float> Queued(Entity* pTarget)
    {
        std::vector<float> amounts;
        const auto& appliers = pTarget->GetIDamagePtr()->GetDamageAppliers();
        for (int i = 0; i < appliers.Size(); ++i)
        {
            amounts.push_back(appliers[i].m_DamageDealt);
        }
        return amounts;
    }

    static void FireFront(Entity* pShooter, const std::vector<Entity*>& targets)
    {
        EntityList front;
        for (Entity* pTarget : targets)
        {
            front.PushBack(pTarget);
        }
        const EntityList empty;
        const EntityList* const banks[WeaponBank::Count] = {&front, &empty, &empty, &empty};
        pShooter->GetIWeaponOwnerPtr()->FireWeapons(banks);
    }
};

// A bank's points are shared among its targets in list order; each target fired at takes the bank's
// whole damage over its points, and a target passed over hands its points on to the next one.
TEST_F(WeaponTest, ABanksPointsAreSharedAmongItsTargets)
{
    struct Case
    {
        const char* name;
        int points;
        bool isMiddleBehind;
        std::vector<std::vector<float>> expected;
    } const cases[] = {
        {"six points, three targets", 6, false, {{30.0f, 30.0f}, {30.0f, 30.0f}, {30.0f, 30.0f}}},
        {"the middle one out of the arc", 6, true, {{30.0f, 30.0f}, {}, {15.0f, 15.0f, 15.0f, 15.0f}}},
        {"one point, three targets", 1, false, {{60.0f}, {60.0f}, {60.0f}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetMockMesh(0.0f, c.points);
        SetTime(0.0);
        Entity* pGunner = Spawn(L"Gunner", 0, Vector3(0.0f, 0.0f, 0.0f));
        std::vector<Entity*> targets = {Spawn(L"Target", 1, Vector3(-300.0f, 0.0f, 2000.0f)),
                                        Spawn(L"Target", 1, Vector3(0.0f, 0.0f, c.isMiddleBehind ? -2000.0f : 2000.0f)),
                                        Spawn(L"Target", 1, Vector3(300.0f, 0.0f, 2000.0f))};
        // Past the longest cooldown the spread can draw.
        SetTime(20.0);
        FireFront(pGunner, targets);
        for (size_t i = 0; i < targets.size(); ++i)
        {
            EXPECT_EQ(Queued(targets[i]), c.expected[i]) << "target " << i;
        }
        // The next case's mesh has other points, read afresh once no ship holds the old ones.
        m_Galaxy.ReleaseEntity(pGunner);
        for (Entity* pTarget : targets)
        {
            m_Galaxy.ReleaseEntity(pTarget);
        }
        m_Galaxy.FlushReleasedEntities();
    }
}

// The arc of a bank reaches 67.5 degrees either side of its direction, and no further.
TEST_F(WeaponTest, ATargetAt67Point5DegreesIsInTheArcAndAt67Point6IsNot)
{
    Entity* pGunner = Spawn(L"Gunner", 0, Vector3(0.0f, 0.0f, 0.0f));
    const IWeapon& weapon = *pGunner->GetIWeaponOwnerPtr()->GetWeapon(0)->GetIWeaponPtr();
    for (const double degrees : {67.5, 67.6})
    {
        const double radians = degrees * 3.14159265358979323846 / 180.0;
        Entity* pTarget = Spawn(L"Target", 1,
                                Vector3(static_cast<float>(1000.0 * std::sin(radians)), 0.0f,
                                        static_cast<float>(1000.0 * std::cos(radians))));
        EXPECT_EQ(weapon.CanFireAtTarget(pTarget), degrees == 67.5) << degrees;
    }
}

// A new weapon's banks stand one cooldown in the past; from then on each check draws the spread
// anew, so a bank with a 10 s cooldown fires again after 8 to 12 s.
TEST_F(WeaponTest, ACooldownOf10FiresSoonAfterCreationAndThenEvery8To12Seconds)
{
    Entity* pGunner = Spawn(L"Gunner", 0, Vector3(0.0f, 0.0f, 0.0f));
    Entity* pTarget = Spawn(L"Target", 1, Vector3(0.0f, 0.0f, 2000.0f));
    const IWeapon& weapon = *pGunner->GetIWeaponOwnerPtr()->GetWeapon(0)->GetIWeaponPtr();
    EXPECT_FLOAT_EQ(weapon.GetLastFireTime(WeaponBank::FRONT), -10.0f);
    std::vector<double> fireTimes;
    for (int tenth = 0; tenth <= 600; ++tenth)
    {
        const double now = tenth / 10.0;
        SetTime(now);
        FireFront(pGunner, {pTarget});
        if (weapon.GetLastFireTime(WeaponBank::FRONT) == static_cast<float>(now))
        {
            fireTimes.push_back(now);
        }
    }
    ASSERT_GE(fireTimes.size(), 5u);
    EXPECT_LE(fireTimes[0], 2.0);
    for (size_t i = 1; i < fireTimes.size(); ++i)
    {
        const double interval = fireTimes[i] - fireTimes[i - 1];
        EXPECT_GE(interval, 8.0 - 1e-6) << i;
        EXPECT_LE(interval, 12.1 + 1e-6) << i;
    }
}

// Strength and reach: a weapon's damage per second counts every bank it has damage in, its range is
// the owner's attack range, and a bank without points still fires from its default point.
TEST_F(WeaponTest, AnOwnerAnswersRangeDamageRateAndWhereItsBanksPoint)
{
    Entity* pGunner = Spawn(L"Gunner", 0, Vector3(0.0f, 0.0f, 0.0f));
    const IWeaponOwner& weapons = *pGunner->GetIWeaponOwnerPtr();
    EXPECT_FLOAT_EQ(weapons.GetTotalDamagePerSecond(), 6.0f);
    EXPECT_FLOAT_EQ(weapons.GetWeaponRange(), 10000.0f);
    EXPECT_EQ(weapons.GetNumWeaponPoints(0, WeaponBank::FRONT), 1);
    EXPECT_EQ(weapons.GetNumWeaponPoints(0, WeaponBank::BACK), 0);
    EXPECT_TRUE(weapons.BankHasWeapons(WeaponBank::FRONT));
    EXPECT_FALSE(weapons.BankHasWeapons(WeaponBank::LEFT));
    EXPECT_EQ(weapons.GetMainAttackType(), AttackType::COMPOSITE);

    // Over several weapons the rate is the sum of each one's: 60 / 10 + (30 + 15) / 3.
    Entity* pTwoGuns = Spawn(L"TwoGuns", 0, Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(pTwoGuns->GetIWeaponOwnerPtr()->GetTotalDamagePerSecond(), 21.0f);
}

} // namespace
} // namespace Yarv

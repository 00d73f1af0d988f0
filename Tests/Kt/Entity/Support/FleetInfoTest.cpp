#include "Kt/Entity/Support/FleetInfo.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/String/StringConvert.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Galaxy/SensorSystem.h"
#include "Tests/Kt/Entity/Interfaces/CombatFixture.h"
#include "Tests/Support/ReportRecorder.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

using Testing::CombatShipValues;

// Ships of every kind the views and the summaries tell apart, all with 1000 hull and no shields or
// armour, so each counts 1000 hit points: a gunboat (Light) dealing 6 per second, a colony frigate,
// a scout with the same gun, a capital ship dealing 12 per second and an unarmed hulk of 4000.
class FleetInfoTest : public Testing::CombatTest
{
protected:
    std::vector<std::pair<std::string, CombatShipValues>> GetShips() const override
    {
        CombatShipValues gunboat;
        gunboat.credits = 300.0f;
        gunboat.roles = {FrigateRoleType::Light};
        gunboat.weapons.push_back(Testing::MakeTestWeapon(60.0f, 10000.0f, 10.0f));
        CombatShipValues colony;
        colony.credits = 500.0f;
        colony.roles = {FrigateRoleType::Colony};
        CombatShipValues scout = gunboat;
        scout.credits = 100.0f;
        scout.roles = {FrigateRoleType::Scout};
        CombatShipValues capital;
        capital.isCapitalShip = true;
        capital.credits = 2000.0f;
        capital.weapons.push_back(Testing::MakeTestWeapon(120.0f, 10000.0f, 10.0f));
        CombatShipValues hulk;
        hulk.isCapitalShip = true;
        hulk.hull = 4000.0f;
        // Roles whose fleet roles stand elsewhere in their list than the frigate roles do, and one
        // with no fleet role.
        CombatShipValues escort = gunboat;
        escort.credits = 400.0f;
        escort.roles = {FrigateRoleType::Carrier, FrigateRoleType::Heavy, FrigateRoleType::Support,
                        FrigateRoleType::AntiModule};
        return {{"Gunboat", gunboat}, {"Colony", colony}, {"Scout", scout},
                {"Capital", capital}, {"Hulk", hulk},     {"Escort", escort}};
    }

    PlayerOrbitBodyInfo& View(int player) { return *m_pStar->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(player); }

    Entity* Place(const wchar_t* kind, int owner) { return Spawn(kind, owner, Vector3(0.0f, 0.0f, 0.0f)); }

    void Remove(Entity* pShip)
    {
        pShip->GetIChildPtr()->SetParent(nullptr);
        m_Galaxy.ReleaseEntity(pShip);
        m_Galaxy.FlushReleasedEntities();
    }

    static std::vector<Entity*> Items(const EntityList& list)
    {
        std::vector<Entity*> items;
        for (auto it = list.Begin(); it != list.End(); ++it)
        {
            items.push_back(*it);
        }
        return items;
    }

    static FleetInfo Summary(const std::vector<Entity*>& entities)
    {
        FleetInfo info;
        EntityList list;
        for (Entity* pEntity : entities)
        {
            list.PushBack(pEntity);
        }
        info.AddEntities(list, entities.front()->GetGalaxy()->GetPlayerSystem().GetNormalPlayer(0));
        return info;
    }
};

// Each player files the well's ships from its own side: what it owns, whom it must leave alone (its
// own and its partners') and whom it may attack, with the enemy capital ships and colony frigates
// apart. A ship that leaves the well leaves every list, and a change of alliance sorts them again.
TEST_F(FleetInfoTest, EachPlayersViewFilesTheWellsShipsFromItsSide)
{
    Player(0).ChangeAlliance(2, AllianceType::CeaseFire, true);
    Player(2).ChangeAlliance(0, AllianceType::CeaseFire, true);
    Entity* pColony = Place(L"Colony", 0);
    Entity* pCapital = Place(L"Capital", 1);
    Entity* pGunboat = Place(L"Gunboat", 2);
    using List = std::vector<Entity*>;

    struct Case
    {
        int player;
        List owned;
        List ownedCapitalShips;
        List ownedShips;
        List friendly;
        List enemy;
        List enemyCapitalShips;
        List enemyColonyShips;
    } const cases[] = {
        {0, {pColony}, {}, {pColony}, {pColony, pGunboat}, {pCapital}, {pCapital}, {}},
        {1, {pCapital}, {pCapital}, {pCapital}, {pCapital}, {pColony, pGunboat}, {}, {pColony}},
        {2, {pGunboat}, {}, {pGunboat}, {pColony, pGunboat}, {pCapital}, {pCapital}, {}},
        {3, {}, {}, {}, {}, {pColony, pCapital, pGunboat}, {pCapital}, {pColony}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.player);
        const PlayerOrbitBodyInfo& view = View(c.player);
        EXPECT_EQ(Items(view.GetOwnedChildren()), c.owned);
        EXPECT_EQ(Items(view.GetOwnedCapitalShips()), c.ownedCapitalShips);
        EXPECT_EQ(Items(view.GetOwnedCapitalShipsAndFrigates()), c.ownedShips);
        EXPECT_EQ(Items(view.GetAttackableFriendlyChildren()), c.friendly);
        EXPECT_EQ(Items(view.GetAttackableEnemyChildren()), c.enemy);
        EXPECT_EQ(Items(view.GetEnemyCapitalShips()), c.enemyCapitalShips);
        EXPECT_EQ(Items(view.GetAttackableEnemyColonyShips()), c.enemyColonyShips);
    }

    // The cease-fire ends: player 2's gunboat becomes an enemy to player 0 and the colony one to 2.
    Player(0).ChangeAlliance(2, AllianceType::CeaseFire, false);
    EXPECT_EQ(Items(View(0).GetAttackableFriendlyChildren()), (List{pColony}));
    EXPECT_EQ(Items(View(0).GetAttackableEnemyChildren()), (List{pCapital, pGunboat}));
    EXPECT_EQ(Items(View(2).GetAttackableEnemyColonyShips()), (List{pColony}));

    Remove(pCapital);
    for (int player = 0; player < 4; ++player)
    {
        SCOPED_TRACE(player);
        EXPECT_FALSE(View(player).GetOwnedChildren().Contains(pCapital));
        EXPECT_FALSE(View(player).GetAttackableFriendlyChildren().Contains(pCapital));
        EXPECT_FALSE(View(player).GetAttackableEnemyChildren().Contains(pCapital));
        EXPECT_EQ(View(player).GetEnemyCapitalShips().Size(), 0);
    }
}

// A summary counts what fights by its attack type (6 per second for the gunboat, 12 for the capital
// ship) and its hit points by armour class; a scout counts only as hit points that do not fight, even
// armed, and a ship's worth goes to its role: a Light frigate to Light in both tables, a capital ship
// to CapitalShip.
TEST_F(FleetInfoTest, ASummaryCountsDamageHitPointsAndWorthByRole)
{
    Entity* pGunboat = Place(L"Gunboat", 0);
    Entity* pScout = Place(L"Scout", 0);
    Entity* pCapital = Place(L"Capital", 0);
    const FleetInfo info = Summary({pGunboat, pScout, pCapital});

    EXPECT_FLOAT_EQ(info.GetDamagePerSecond(AttackType::COMPOSITE), 18.0f);
    EXPECT_FLOAT_EQ(info.GetTotalStrength(), 18.0f);
    EXPECT_TRUE(info.HasAnyStrength());
    EXPECT_FLOAT_EQ(info.GetCombatHitPoints()[ArmorType::CapitalShip], 2000.0f);
    EXPECT_FLOAT_EQ(info.GetNonCombatHitPoints()[ArmorType::CapitalShip], 1000.0f);
    EXPECT_FLOAT_EQ(info.GetRoleValue(FleetRoleType::Light), 300.0f);
    EXPECT_FLOAT_EQ(info.GetFrigateRoleValue(FrigateRoleType::Light), 300.0f);
    EXPECT_FLOAT_EQ(info.GetRoleValue(FleetRoleType::CapitalShip), 2000.0f);
    EXPECT_FLOAT_EQ(info.GetFrigateRoleValue(FrigateRoleType::Scout), 0.0f);
    EXPECT_FALSE(info.HasMines());
    EXPECT_FALSE(info.HasStarBase());

    // A dead ship adds nothing; the sum of two summaries adds every entry.
    FleetInfo twice = info;
    twice.Add(info);
    EXPECT_FLOAT_EQ(twice.GetCombatHitPoints()[ArmorType::CapitalShip], 4000.0f);
    pGunboat->GetIDamagePtr()->Kill(false);
    EXPECT_FLOAT_EQ(Summary({pGunboat, pCapital}).GetTotalStrength(), 12.0f);
}

// A summary is saved under one key an entry, "<name>-dps", "<name>-hp" (the fighting table, then the
// other), "<name>-tt" and "<name>-frt", in that order, and a load reads every entry back; the keys
// are what saves already written hold.
TEST_F(FleetInfoTest, ASummaryIsSavedUnderItsEntriesKeysAndLoadsBackWhole)
{
    FleetInfo info = Summary({Place(L"Gunboat", 0), Place(L"Scout", 0), Place(L"Capital", 0)});
    info.Add(Summary({Place(L"Escort", 0)}));
    Testing::TemporaryFolder folder;
    const std::wstring path = folder.GetWidePath() + L"/fleet.txt";
    for (int round = 0; round < 2; ++round)
    {
        FileArchive* pArchive =
            g_Core.GetFileArchiveSystem().OpenForWrite(path.c_str(), FileArchiveSystem::KIND_TEXT, false);
        pArchive->WriteBlock(L"fleet", info);
        g_Core.GetFileArchiveSystem().CloseArchive(pArchive);

        FleetInfo loaded;
        pArchive = g_Core.GetFileArchiveSystem().OpenForRead(path.c_str(), false);
        pArchive->ReadBlock(L"fleet", loaded);
        EXPECT_FALSE(pArchive->HasFailed());
        g_Core.GetFileArchiveSystem().CloseArchive(pArchive);
        EXPECT_EQ(loaded.GetCheckSum(), info.GetCheckSum());
        EXPECT_EQ(loaded.GetDamagePerSecond(AttackType::COMPOSITE), 24.0f);
        EXPECT_EQ(loaded.GetNonCombatHitPoints()[ArmorType::CapitalShip], 1000.0f);
        EXPECT_EQ(loaded.GetFrigateRoleValue(FrigateRoleType::Heavy), 400.0f);
        EXPECT_EQ(loaded.GetRoleValue(FleetRoleType::CapitalShip), 2000.0f);
    }

    std::vector<std::string> expected;
    for (int i = 0; i < AttackType::Count; ++i)
    {
        expected.push_back(StringConvert::ToUtf8(AttackType::ToString(static_cast<AttackType::Enum>(i))) + "-dps");
    }
    for (int table = 0; table < 2; ++table)
    {
        for (int i = 0; i < ArmorType::Count; ++i)
        {
            expected.push_back(StringConvert::ToUtf8(ArmorType::ToString(static_cast<ArmorType::Enum>(i))) + "-hp");
        }
    }
    for (int i = 0; i < FleetRoleType::Count; ++i)
    {
        expected.push_back(StringConvert::ToUtf8(FleetRoleType::ToString(static_cast<FleetRoleType::Enum>(i))) + "-tt");
    }
    for (int i = 0; i < FrigateRoleType::Count; ++i)
    {
        expected.push_back(StringConvert::ToUtf8(FrigateRoleType::ToString(static_cast<FrigateRoleType::Enum>(i))) +
                           "-frt");
    }
    std::ifstream file(StringConvert::ToUtf8(path.c_str()), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    size_t at = 0;
    for (const std::string& key : expected)
    {
        const size_t found = text.find(key + " ", at);
        ASSERT_NE(found, std::string::npos) << key;
        at = found + key.size();
    }
}

// A summary's checksum, kept once summed, follows every change: after each change it is the sum of
// the same summary changed alike but never summed before. A summary of nothing sums its 57 entries,
// each 0.0f summing to 0xFFFFFFFF, to -57.
TEST_F(FleetInfoTest, ASummarysKeptChecksumFollowsEveryChange)
{
    const Entity* const pPlayer = m_Galaxy.GetPlayerSystem().GetNormalPlayer(0);
    Entity* pGunboat = Place(L"Gunboat", 0);
    Entity* pCapital = Place(L"Capital", 0);
    const FleetInfo other = Summary({pCapital});
    Testing::TemporaryFolder folder;
    const std::wstring path = folder.GetWidePath() + L"/other.txt";
    FileArchive* pArchive =
        g_Core.GetFileArchiveSystem().OpenForWrite(path.c_str(), FileArchiveSystem::KIND_TEXT, false);
    pArchive->WriteBlock(L"fleet", other);
    g_Core.GetFileArchiveSystem().CloseArchive(pArchive);

    struct Change
    {
        const char* name;
        std::function<void(FleetInfo&)> apply;
    };
    const Change changes[] = {
        {"an entity added", [&](FleetInfo& info) { info.AddEntity(pCapital, &m_Galaxy, false, pPlayer, true); }},
        {"a summary added", [&](FleetInfo& info) { info.Add(other); }},
        {"cleared", [](FleetInfo& info) { info.Clear(); }},
        {"loaded",
         [&](FleetInfo& info)
         {
             FileArchive* pRead = g_Core.GetFileArchiveSystem().OpenForRead(path.c_str(), false);
             pRead->ReadBlock(L"fleet", info);
             g_Core.GetFileArchiveSystem().CloseArchive(pRead);
         }},
    };
    for (const Change& change : changes)
    {
        SCOPED_TRACE(change.name);
        FleetInfo summed = Summary({pGunboat});
        const CheckSum before = summed.GetCheckSum();
        FleetInfo unsummed = Summary({pGunboat});
        change.apply(summed);
        change.apply(unsummed);
        EXPECT_NE(summed.GetCheckSum(), before);
        EXPECT_EQ(summed.GetCheckSum(), unsummed.GetCheckSum());
    }
    EXPECT_EQ(FleetInfo().GetCheckSum().GetValue(), -57);
}

// Each frigate role adds the frigate's worth to the fleet role of the same name, whatever place
// either holds in its list; a frigate role with no fleet role of its name adds to none.
TEST_F(FleetInfoTest, FrigateRolesCountUnderTheFleetRolesOfTheSameName)
{
    const FleetInfo info = Summary({Place(L"Escort", 0)});
    for (FrigateRoleType::Enum role :
         {FrigateRoleType::Carrier, FrigateRoleType::Heavy, FrigateRoleType::Support, FrigateRoleType::AntiModule})
    {
        EXPECT_FLOAT_EQ(info.GetFrigateRoleValue(role), 400.0f) << FrigateRoleType::ToString(role);
    }
    const float expected[FleetRoleType::Count] = {0.0f,   0.0f, 0.0f, 400.0f, 0.0f, 0.0f, 400.0f,
                                                  400.0f, 0.0f, 0.0f, 0.0f,   0.0f, 0.0f, 0.0f};
    for (int role = 0; role < FleetRoleType::Count; ++role)
    {
        EXPECT_FLOAT_EQ(info.GetRoleValue(static_cast<FleetRoleType::Enum>(role)), expected[role]) << role;
    }
}

// Summaries made through one cache of entity facts (as every player's view of a well is refreshed in
// one sensor pass) count every entry as summaries that read each entity themselves: fighting ships
// (a capital ship fights even unarmed, so the hulk's 4000 count with them), an armed scout that does
// not fight, a dead gunboat, each player's race giving the worth. A fact kept from the wrong entity,
// or one left out, shows in the totals.
TEST_F(FleetInfoTest, SummariesSharingEntityFactsCountAsSummariesReadingEachEntity)
{
    Entity* pDead = Place(L"Gunboat", 0);
    pDead->GetIDamagePtr()->Kill(false);
    const std::vector<Entity*> entities = {Place(L"Gunboat", 0), Place(L"Scout", 0), pDead,
                                           Place(L"Capital", 1), Place(L"Hulk", 1),  Place(L"Escort", 2)};
    FleetInfo::EntityFactsCache cache;
    for (int player = 0; player < 2; ++player)
    {
        SCOPED_TRACE(player);
        const Entity* const pPlayer = m_Galaxy.GetPlayerSystem().GetNormalPlayer(player);
        FleetInfo alone;
        FleetInfo shared;
        for (const Entity* pEntity : entities)
        {
            alone.AddEntity(pEntity, &m_Galaxy, false, pPlayer, true);
            shared.AddEntity(pEntity, &m_Galaxy, false, pPlayer, true, &cache);
        }
        EXPECT_EQ(shared.GetCheckSum().GetValue(), alone.GetCheckSum().GetValue());
        EXPECT_FLOAT_EQ(shared.GetTotalStrength(), 24.0f);
        EXPECT_FLOAT_EQ(shared.GetCombatHitPoints()[ArmorType::CapitalShip], 7000.0f);
        EXPECT_FLOAT_EQ(shared.GetNonCombatHitPoints()[ArmorType::CapitalShip], 1000.0f);
        EXPECT_FLOAT_EQ(shared.GetRoleValue(FleetRoleType::CapitalShip), 2000.0f);
    }
}

// Time to destroy: hit points over the damage that hurts their class (the composite guns do full
// damage to the capital ship class). The ratio is how long first needs over how long second needs:
// a gunboat (6/s, 1000) against a capital ship (12/s, 1000) needs 1000/6 s where the capital ship
// needs 1000/12 s, a ratio of 2; against a hulk that cannot hurt it the ratio is the largest float,
// and a side with no fighting hit points is destroyed at once.
TEST_F(FleetInfoTest, StrengthRatioWeighsTheTimeEachSideNeeds)
{
    const FleetInfo gunboat = Summary({Place(L"Gunboat", 0)});
    const FleetInfo capital = Summary({Place(L"Capital", 1)});
    const FleetInfo hulk = Summary({Place(L"Hulk", 1)});
    const FleetInfo nothing;

    EXPECT_NEAR(FleetInfo::GetTimeToDestroy(gunboat, capital.GetCombatHitPoints()), 1000.0f / 6.0f, 0.01f);
    EXPECT_NEAR(FleetInfo::GetStrengthRatio(gunboat, capital), 2.0f, 1e-4f);
    EXPECT_NEAR(FleetInfo::GetStrengthRatio(capital, gunboat), 0.5f, 1e-4f);
    EXPECT_TRUE(FleetInfo::IsStrengthRatioAbove(gunboat, capital, 1.5f));
    EXPECT_FALSE(FleetInfo::IsStrengthRatioAbove(capital, gunboat, 1.5f));
    // The hulk (a capital ship without guns) cannot hurt the gunboat at all.
    EXPECT_EQ(FleetInfo::GetTimeToDestroy(hulk, gunboat.GetCombatHitPoints()), std::numeric_limits<float>::max());
    EXPECT_EQ(FleetInfo::GetStrengthRatio(nothing, capital), std::numeric_limits<float>::max());
    EXPECT_EQ(FleetInfo::GetTimeToDestroy(capital, nothing.GetCombatHitPoints()), 0.0f);
}

// What a player last saw of a well: the sensor pass stamps it, the staggered refresh re-reads the
// strength of its own, allied and hostile ships. Out of sight the view keeps what it last saw (the
// enemy capital ship that has left still counts); seen again, it forgets what is no longer there.
TEST_F(FleetInfoTest, AViewRemembersTheStrengthItLastSawAndForgetsItWhenItLooksAgain)
{
    SensorSystem& sensors = m_Galaxy.GetSensorSystem();
    sensors.AddEntity(*m_pStar);
    Entity* pGunboat = Place(L"Gunboat", 0);
    Entity* pCapital = Place(L"Capital", 1);
    auto runTo = [&](int tick)
    {
        for (int t = g_TimeSystem.GetTick() + 1; t <= tick; ++t)
        {
            g_TimeSystem.SetGameTime(t, t * 0.01);
            sensors.Update();
        }
    };
    runTo(60);
    const PlayerOrbitBodyInfo& view = View(0);
    EXPECT_TRUE(view.IsDetected());
    EXPECT_FLOAT_EQ(view.GetLastDetectedFleetInfoOfOwnedEntities().GetTotalStrength(), 6.0f);
    EXPECT_FLOAT_EQ(view.GetLastDetectedFleetInfoOfEnemyEntities().GetTotalStrength(), 12.0f);
    EXPECT_FALSE(view.GetLastDetectedFleetInfoOfAlliedEntities().HasAnyStrength());

    // Player 0 leaves; the enemy leaves after it. Nobody of player 0's is there to see it go.
    pGunboat->GetIChildPtr()->SetParent(nullptr);
    runTo(110);
    Remove(pCapital);
    runTo(160);
    EXPECT_FALSE(view.IsDetected());
    EXPECT_EQ(view.GetAttackableEnemyChildren().Size(), 0);
    EXPECT_FLOAT_EQ(view.GetLastDetectedFleetInfoOfEnemyEntities().GetTotalStrength(), 12.0f);
    EXPECT_FLOAT_EQ(view.GetTimeSinceLastDetected(), 1.1f);

    pGunboat->GetIChildPtr()->SetParent(m_pStar);
    runTo(210);
    EXPECT_TRUE(view.IsDetected());
    EXPECT_FALSE(view.GetLastDetectedFleetInfoOfEnemyEntities().HasAnyStrength());
    EXPECT_FLOAT_EQ(view.GetLastDetectedFleetInfoOfOwnedEntities().GetTotalStrength(), 6.0f);
    sensors.RemoveEntity(*m_pStar, true);
}

} // namespace
} // namespace Yarv

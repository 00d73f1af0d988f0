#include "Engine/Math/Vector3.h"
#include "Kt/AI/MissionManagement.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IMission.h"
#include "Kt/Entity/Interfaces/IMissionAttackPlanet.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Support/ArmorType.h"
#include "Kt/Entity/Support/AttackMissionType.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Entity/Types/Mission_AttackPlanet.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"
#include "Tests/Kt/Entity/Interfaces/MovementFixture.h"

#include <cwchar>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

constexpr int DEFENDER = 0;
constexpr int ATTACKER = 1;

struct ArmorLine
{
    std::wstring armor;
    float enemyHitPoints = -1.0f;
    float rosterTime = -1.0f;
    float rosterHitPoints = -1.0f;
    float enemyTime = -1.0f;
};

std::vector<ArmorLine> ParseArmorLines(const std::wstring& text)
{
    std::vector<ArmorLine> lines;
    std::wistringstream stream(text);
    std::wstring line;
    while (std::getline(stream, line))
    {
        ArmorLine parsed;
        wchar_t armor[64] = {};
        EXPECT_EQ(std::swscanf(line.c_str(), L"Armor %63ls HpD %f TkD %f HpA %f TkA %f", armor, &parsed.enemyHitPoints,
                               &parsed.rosterTime, &parsed.rosterHitPoints, &parsed.enemyTime),
                  5)
            << "the line reads: " << std::string(line.begin(), line.end());
        parsed.armor = armor;
        lines.push_back(parsed);
    }
    return lines;
}

// An attack mission of player 1 on a planet of player 0, on the shipped data, with light frigates of
// the same kind on both sides at the target.
class AttackMissionDebugTextTest : public Testing::MovementTest
{
protected:
    void SetUp() override
    {
        MovementTest::SetUp();
        m_pTarget = CreateWell(L"Planet_Terran", Vector3(300000.0f, 0.0f, 0.0f));
        m_pTarget->GetIPlanetPtr()->ChangeOwner(DEFENDER, IPlanet::OWNER_CHANGE_OTHER);
        // The attacker's own planet next to it: the target is in reach.
        Entity* const pHome = CreateWell(L"Planet_Terran", Vector3(600000.0f, 0.0f, 0.0f));
        pHome->GetIPlanetPtr()->ChangeOwner(ATTACKER, IPlanet::OWNER_CHANGE_OTHER);
        Connect(pHome, m_pTarget);
        Player(ATTACKER).AddDetectedOrbitBody(*m_pTarget);
    }

    void TearDown() override
    {
        Player(ATTACKER).GetMissionManagement().RemoveAllMissions();
        MovementTest::TearDown();
    }

    IPlayer& Player(int index) { return *GetGalaxy().GetPlayerSystem().GetAnyPlayer(index)->GetIPlayerPtr(); }

    void AddLightFrigates(int owner, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            CreateShip(L"Frigate_Halden_Light", owner, m_pTarget,
                       Vector3(4000.0f + 1000.0f * static_cast<float>(m_ShipCount++), 0.0f,
                               owner == DEFENDER ? 3000.0f : -3000.0f));
        }
    }

    // The attack's lines once its roster pass has taken the attacker's ships at the target.
    std::vector<ArmorLine> LinesOfANewAttack()
    {
        m_pTarget->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(ATTACKER)->Refresh();
        MissionManagement& missions = Player(ATTACKER).GetMissionManagement();
        missions.RemoveAllMissions();
        m_pMission = missions.CreateAttackPlanetMission(AttackMissionType::AttackPlanet, m_pTarget);
        EXPECT_NE(m_pMission, nullptr);
        GetGalaxy().FlushCreatedEntities();
        m_pMission->GetIMissionPtr()->Update(0.0f);
        GetGalaxy().FlushCreatedEntities();
        return ParseArmorLines(m_pMission->GetIMissionAttackPlanetPtr()->GetArmorDebugText());
    }

    Entity* m_pTarget = nullptr;
    Entity* m_pMission = nullptr;
    int m_ShipCount = 0;
};

// One line per armour type in the armour types' order. The two light frigates of either side have
// one armour type: its line shows the same hit points and the same time both ways, every other line
// nothing. Two more attackers double the roster's hit points, halve its time to destroy the enemy's
// and double the enemy's time against it; with no defender left, the enemy's time is out of reach.
TEST_F(AttackMissionDebugTextTest, EachArmorLineWeighsTheRosterAgainstTheEnemyAtTheTargetBothWays)
{
    AddLightFrigates(DEFENDER, 2);
    AddLightFrigates(ATTACKER, 2);
    const std::vector<ArmorLine> even = LinesOfANewAttack();
    ASSERT_EQ(m_pMission->GetIMissionPtr()->GetRoster().Size(), 2);
    ASSERT_EQ(static_cast<int>(even.size()), ArmorType::Count);
    int armored = -1;
    for (int i = 0; i < ArmorType::Count; ++i)
    {
        EXPECT_EQ(even[i].armor, ArmorType::ToString(static_cast<ArmorType::Enum>(i)));
        if (even[i].rosterHitPoints > 0.0f)
        {
            EXPECT_EQ(armored, -1) << "a light frigate has one armour type";
            armored = i;
            continue;
        }
        EXPECT_EQ(even[i].enemyHitPoints, 0.0f);
        EXPECT_EQ(even[i].rosterTime, 0.0f);
        EXPECT_EQ(even[i].enemyTime, 0.0f);
    }
    ASSERT_NE(armored, -1);
    const ArmorLine& line = even[armored];
    EXPECT_NEAR(line.enemyHitPoints, line.rosterHitPoints, 0.01f);
    EXPECT_GT(line.rosterTime, 0.0f);
    EXPECT_LT(line.rosterTime, 9999.0f);
    EXPECT_NEAR(line.rosterTime, line.enemyTime, 0.01f);

    AddLightFrigates(ATTACKER, 2);
    const ArmorLine doubled = LinesOfANewAttack()[armored];
    ASSERT_EQ(m_pMission->GetIMissionPtr()->GetRoster().Size(), 4);
    EXPECT_NEAR(doubled.rosterHitPoints, 2.0f * line.rosterHitPoints, 0.05f);
    EXPECT_NEAR(doubled.rosterTime, 0.5f * line.rosterTime, 0.01f);
    EXPECT_NEAR(doubled.enemyTime, 2.0f * line.enemyTime, 0.02f);

    const EntityList& frigates = Player(DEFENDER).GetOwnedFrigates();
    std::vector<Entity*> defenders;
    for (auto it = frigates.Begin(); it != frigates.End(); ++it)
    {
        defenders.push_back(*it);
    }
    for (Entity* pDefender : defenders)
    {
        GetGalaxy().ReleaseEntity(pDefender);
    }
    GetGalaxy().FlushReleasedEntities();
    const ArmorLine alone = LinesOfANewAttack()[armored];
    EXPECT_EQ(alone.enemyHitPoints, 0.0f);
    EXPECT_EQ(alone.rosterTime, 0.0f);
    EXPECT_EQ(alone.enemyTime, 9999.0f);
}

// The mission's own line of the overlay names its kind of attack, its state, why its assembly last
// counted as done and whether its roster is complete.
TEST_F(AttackMissionDebugTextTest, TheMissionLineNamesTheAttackItsStateAndItsAssembly)
{
    AddLightFrigates(ATTACKER, 2);
    LinesOfANewAttack();
    const std::wstring text = m_pMission->GetIMissionPtr()->GetDebugText();
    EXPECT_NE(text.find(L"\n     Obj: AttackPlanet State: Attack IsDoneAssemblyReason: Invalid IsRosterComplete TRUE"),
              std::wstring::npos)
        << std::string(text.begin(), text.end());
}

} // namespace
} // namespace Yarv

#include "Kt/AI/BuildAI.h"
#include "Kt/AI/BuildShipsAI.h"
#include "Kt/AI/MissionManagement.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IFrigate.h"
#include "Kt/Entity/Interfaces/IMission.h"
#include "Kt/Entity/Interfaces/IMissionAttackPlanet.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Support/AttackMissionType.h"
#include "Kt/Entity/Support/CombatRules.h"
#include "Kt/Entity/Support/FrigateRoleType.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Entity/Types/Mission_AttackPlanet.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"

#include <gtest/gtest.h>
#include <vector>

namespace Yarv
{
namespace
{

using Determinism::Harness;

constexpr int FLEET_BUILD_PLANNER = 0;
constexpr int FLEET_BUILD_ENEMY = 1;

// What one of the ship planner's lists holds: siege frigates, and the warships (frigates of a
// fighting role other than siege and scout) that a given attack mission would take.
struct PlannedShips
{
    int siege = 0;
    int warships = 0;
    int warshipsForTheAttack = 0;
};

PlannedShips CountPlanned(const IPlayer& player, const BuildRefList& list, const IMissionAttackPlanet* pAttack)
{
    PlannedShips planned;
    for (const Entity* const pRef : list)
    {
        if (CombatRules::IsFrigateOfRole(pRef, FrigateRoleType::Siege))
        {
            ++planned.siege;
            continue;
        }
        if (pRef->GetIFrigatePtr() == nullptr || CombatRules::IsFrigateOfRole(pRef, FrigateRoleType::Scout) ||
            !Mission_AttackPlanet::IsAttackFleetShip(pRef, false, false, true, true))
        {
            continue;
        }
        ++planned.warships;
        planned.warshipsForTheAttack +=
            pAttack != nullptr && BuildShipsAI::IsAcceptedByMission(player, *pAttack, *pRef) ? 1 : 0;
    }
    return planned;
}

struct ShipPlans
{
    PlannedShips priority;
    PlannedShips extra;
};

ShipPlans Plan(IPlayer& player, const IMissionAttackPlanet* pAttack)
{
    BuildShipsAI& ships = player.GetBuildAI().GetShipsAI();
    ships.BuildPriorityList();
    ships.BuildExtraList();
    return {CountPlanned(player, ships.GetPriorityBuildList(), pAttack),
            CountPlanned(player, ships.GetExtraBuildList(), pAttack)};
}

// A computer player of the generated small map at the start of the game, its ships at home and its
// fleet supply free. Without an attack its ship planner plans no warship at all: nothing else in
// the game asks for one. Once it sees the other player's home and sends an attack there that its
// ships cannot yet win, the planner reads the attack: a siege frigate for the planet (one, the
// square root of its one planet) and, in both lists, warships that counter what defends the
// target, every one of them a ship that attack takes, no more than the player's ship build weight.
TEST(AttackFleetBuildGameTest, AnAttackThatLacksShipsHasTheShipPlannerPlanItsFleet)
{
    Harness::Options options{4711, 0, Harness::GalaxyKind::Generated};
    options.humanName = nullptr;
    options.isCommanding = false;
    options.seatCount = 2;
    ShipPlans before;
    ShipPlans after;
    bool isAttackIncomplete = false;
    int buildWeight = 0;
    options.setUp = [&](Game& game)
    {
        PlayerSystem& players = game.GetGalaxy().GetPlayerSystem();
        IPlayer& player = *players.GetNormalPlayer(FLEET_BUILD_PLANNER)->GetIPlayerPtr();
        Entity* const pTarget = players.GetNormalPlayer(FLEET_BUILD_ENEMY)->GetIPlayerPtr()->GetHomePlanet();
        ASSERT_NE(pTarget, nullptr);
        buildWeight = player.GetBuildWeight(BuildWeightKind::BuildShip);
        before = Plan(player, nullptr);

        PlayerOrbitBodyInfo* const pView = pTarget->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(FLEET_BUILD_PLANNER);
        pView->SetExplored(true);
        pView->MarkDetected();
        ASSERT_TRUE(pView->GetLastDetectedFleetInfoOfEnemyEntities().HasAnyStrength()) << "the home is defended";
        Entity* const pMission =
            player.GetMissionManagement().CreateAttackPlanetMission(AttackMissionType::AttackPlanet, pTarget);
        ASSERT_NE(pMission, nullptr);
        isAttackIncomplete = !pMission->GetIMissionPtr()->IsRosterComplete();
        after = Plan(player, pMission->GetIMissionAttackPlanetPtr());
        game.GetGalaxy().FlushCreatedEntities();
    };
    Harness harness(options);
    harness.RunNewGame(1);

    EXPECT_EQ(before.priority.siege + before.extra.siege, 0);
    EXPECT_EQ(before.priority.warships + before.extra.warships, 0);

    ASSERT_TRUE(isAttackIncomplete);
    ASSERT_GT(buildWeight, 0);
    EXPECT_EQ(after.priority.siege, 1);
    EXPECT_EQ(after.extra.siege, 1);
    for (const PlannedShips& planned : {after.priority, after.extra})
    {
        EXPECT_GT(planned.warships, 0);
        EXPECT_LE(planned.warships, buildWeight);
        EXPECT_EQ(planned.warshipsForTheAttack, planned.warships);
    }
}

} // namespace
} // namespace Yarv

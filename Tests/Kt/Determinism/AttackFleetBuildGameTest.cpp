#include "Engine/DataStructures/UISimulationContext.h"
#include "Engine/Math/Vector3.h"
#include "Kt/AI/BuildAI.h"
#include "Kt/AI/BuildBountyAI.h"
#include "Kt/AI/BuildPlanetModulesAI.h"
#include "Kt/AI/BuildPlanetUpgradesAI.h"
#include "Kt/AI/BuildResearchAI.h"
#include "Kt/AI/BuildShipsAI.h"
#include "Kt/AI/BuildStarBaseUpgradesAI.h"
#include "Kt/AI/MissionManagement.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/UserActionSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IFrigate.h"
#include "Kt/Entity/Interfaces/IMission.h"
#include "Kt/Entity/Interfaces/IMissionAttackPlanet.h"
#include "Kt/Entity/Interfaces/IModuleConstructor.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Support/AttackMissionType.h"
#include "Kt/Entity/Support/CombatRules.h"
#include "Kt/Entity/Support/FrigateRoleType.h"
#include "Kt/Entity/Support/PlanetModuleRoleType.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Entity/Types/Mission_AttackPlanet.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"
#include "Tests/Kt/Determinism/HomeSystemPlanets.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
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

struct CivilianRow
{
    const char* name;
    // Cargo ships (as trade ports keep them) and constructors (as grown planets keep them) placed at
    // the home planet.
    int cargoShips;
    int constructors;
};

// The ship planner plans reinforcements in its priority list while three quarters of the player's
// fleet supply exceed what its ships use. Civilian ships come with the empire's size, launched by
// its trade ports (four cargo ships each) and its planets (up to four constructors each), so they
// must leave that room: cargo ships take no supply, constructors one. The Halden seat starts with
// 41 of its 60 supply in use, below the 45 of three quarters; the cargo ships of three trade ports
// add nothing and three constructors three, so the priority list still plans warships for the
// attack, all of them ships the attack takes. (At one supply a cargo ship and four a constructor,
// the seat started at 44 and the dozen cargo ships alone filled the room.)
TEST(AttackFleetBuildGameTest, AGrownEmpiresCivilianShipsLeaveSupplyForTheAttacksReinforcements)
{
    const CivilianRow rows[] = {
        {"no civilians", 0, 0},
        {"three trade ports' cargo ships", 12, 0},
        {"cargo ships and three constructors", 12, 3},
    };
    for (const CivilianRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        Harness::Options options{4711, 0, Harness::GalaxyKind::Generated};
        options.humanName = nullptr;
        options.isCommanding = false;
        options.seatCount = 2;
        ShipPlans plans;
        float used = -1.0f;
        float most = -1.0f;
        options.setUp = [&](Game& game)
        {
            PlayerSystem& players = game.GetGalaxy().GetPlayerSystem();
            IPlayer& player = *players.GetNormalPlayer(FLEET_BUILD_PLANNER)->GetIPlayerPtr();
            Entity& home = *player.GetHomePlanet();
            const std::wstring name = player.GetOwner()->GetEntityDef()->GetName().GetText();
            const std::wstring race = name.substr(name.find(L'_') + 1);
            for (int i = 0; i < row.cargoShips + row.constructors; ++i)
            {
                const std::wstring type = L"Frigate_" + race + (i < row.cargoShips ? L"_Cargo" : L"_Constructor");
                ASSERT_NE(Harness::PlaceShip(game, home, type.c_str(), FLEET_BUILD_PLANNER,
                                             Vector3(2500.0f * static_cast<float>(i), 0.0f, -26000.0f),
                                             Vector3(0.0f, 0.0f, 1.0f)),
                          nullptr);
            }
            game.GetGalaxy().FlushCreatedEntities();
            player.RecalculateShipSlots();
            used = player.GetSupplySlotsUsedByShips(UISimulationContext::Simulation);
            most = player.GetMaxSupplySlots(false);
            Entity* const pTarget = players.GetNormalPlayer(FLEET_BUILD_ENEMY)->GetIPlayerPtr()->GetHomePlanet();
            PlayerOrbitBodyInfo* const pView = pTarget->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(FLEET_BUILD_PLANNER);
            pView->SetExplored(true);
            pView->MarkDetected();
            Entity* const pMission =
                player.GetMissionManagement().CreateAttackPlanetMission(AttackMissionType::AttackPlanet, pTarget);
            ASSERT_NE(pMission, nullptr);
            plans = Plan(player, pMission->GetIMissionAttackPlanetPtr());
            game.GetGalaxy().FlushCreatedEntities();
        };
        Harness harness(options);
        harness.RunNewGame(1);

        EXPECT_LT(used, 0.75f * most);
        EXPECT_GT(plans.priority.warships, 0);
        EXPECT_EQ(plans.priority.warshipsForTheAttack, plans.priority.warships);
    }
}

constexpr int CHOICE_PLANNER = 1;

// How many entries of a ship planner's list are of the kind: a frigate role, or capital ships for -1.
int CountOfKind(const BuildRefList& list, int role)
{
    int count = 0;
    for (const Entity* const pRef : list)
    {
        count += role < 0 ? (BuildShipsAI::IsCapitalShipRef(*pRef) ? 1 : 0)
                          : (CombatRules::IsFrigateOfRole(pRef, static_cast<FrigateRoleType::Enum>(role)) ? 1 : 0);
    }
    return count;
}

struct ShipChoice
{
    int capitalShips = 0;
    int scouts = 0;
    int colonyShips = 0;
    int extraScouts = 0;
    int extraColonyShips = 0;
};

ShipChoice PlanShips(IPlayer& player)
{
    BuildShipsAI& ships = player.GetBuildAI().GetShipsAI();
    ships.BuildPriorityList();
    ships.BuildExtraList();
    ShipChoice choice;
    choice.capitalShips = CountOfKind(ships.GetPriorityBuildList(), -1);
    choice.scouts = CountOfKind(ships.GetPriorityBuildList(), FrigateRoleType::Scout);
    choice.colonyShips = CountOfKind(ships.GetPriorityBuildList(), FrigateRoleType::Colony);
    choice.extraScouts = CountOfKind(ships.GetExtraBuildList(), FrigateRoleType::Scout);
    choice.extraColonyShips = CountOfKind(ships.GetExtraBuildList(), FrigateRoleType::Colony);
    return choice;
}

// The roles of the module planner's priority list, in order.
std::vector<int> PlanModules(IPlayer& player, PlanetModuleBuildType::Enum buildType)
{
    BuildPlanetModulesAI& modules = player.GetBuildAI().GetModulesAI(buildType);
    modules.BuildList(true);
    std::vector<int> roles;
    for (const Entity* const pRef : modules.GetPriorityBuildList())
    {
        roles.push_back(IPlanetModule::GetEntityRoleType(pRef));
    }
    return roles;
}

int CountGalaxyTravelPlanned(IPlayer& player)
{
    BuildResearchAI& research = player.GetBuildAI().GetResearchAI();
    research.BuildList(true);
    int count = 0;
    for (const Entity* const pSubject : research.GetGroup(BuildResearchAI::GALAXY_TRAVEL))
    {
        count += static_cast<int>(
            std::count(research.GetPriorityBuildList().begin(), research.GetPriorityBuildList().end(), pSubject));
    }
    return count;
}

// The planners' next choices for the computer seat of the generated small map at the start of the
// game, and again as its empire changes, each worked out from the planners' rules.
//
// At the start the Sorr player holds its home and no module. Its civilian module planner plans
// nothing while no module constructor waits at the home (no planet can take a module); with one
// there it plans a frigate factory first (it has none), then a capital ship factory (none either)
// and, after the extractors its home's free asteroids call for, one trade port last (no port yet,
// and one planet is more than none).
//
// The home is one of the five colonisable planets of its star, of
// which three are free; two capital ships below level 2, a scout and no colony ship; and two
// exploring missions. So
// the ship planner wants no capital ship (it has some, below level 2), one more scout (two
// exploring missions, one scout) and one colony ship (one, plus one from four planets), and its
// extra list one colony ship (the square root of one planet) and no scout (no attack wants one).
// Holding three more planets of its star, it wants two colony ships in both lists (four planets;
// the square root of four); the research planner, its home system now four fifths its own (at
// least three quarters), lists the research that opens travel between stars, which a fifth did
// not. The planet upgrade planner has nothing pressing until the home planet is lost; then it
// plans a new home first. The star base upgrade planner, without star bases, passes its turn and
// buys nothing. The bounty planner pays in steps of one press of the shipped pirate screen's
// bounty button, 100 credits.
TEST(BuildPlannerChoiceGameTest, EachPlannerChoosesByTheRulesForTheEmpireItHas)
{
    Harness::Options options{4711, 0, Harness::GalaxyKind::Generated};
    options.isCommanding = false;
    options.seatCount = 2;
    int exploreMissions = -1;
    ShipChoice atStart;
    ShipChoice withFourPlanets;
    int galaxyTravelAtStart = -1;
    int galaxyTravelHeld = -1;
    int freeHomePlanets = -1;
    int upgradesAtStart = -1;
    PlanetUpgradePathType::Enum headWithoutHome = PlanetUpgradePathType::Count;
    bool starBasePassed = false;
    float starBaseSpending = -1.0f;
    std::vector<int> civilianWithoutConstructor;
    std::vector<int> civilian;
    options.setUp = [&](Game& game)
    {
        IPlayer& player = *game.GetGalaxy().GetPlayerSystem().GetNormalPlayer(CHOICE_PLANNER)->GetIPlayerPtr();
        ASSERT_EQ(player.GetOwnedPlanets().Size(), 1);
        ASSERT_EQ(player.GetOwnedCapitalShips().Size(), 2);
        ASSERT_EQ(player.GetOwnedPlanetModules().Size(), 0);
        civilianWithoutConstructor = PlanModules(player, PlanetModuleBuildType::Civilian);
        // The player's constructor frigate joins its home's module constructors, as a launched one does.
        Entity* pConstructor = nullptr;
        for (auto it = player.GetOwnedFrigates().Begin(); it != player.GetOwnedFrigates().End(); ++it)
        {
            pConstructor = IModuleConstructor::IsEntityModuleConstructor(*it) ? *it : pConstructor;
        }
        ASSERT_NE(pConstructor, nullptr);
        player.GetHomePlanet()->GetIPlanetPtr()->modules.AddModuleConstructor(pConstructor);
        civilian = PlanModules(player, PlanetModuleBuildType::Civilian);
        EntityList missions;
        player.GetMissionManagement().GetMissionsOfType(MissionType::Explore, missions);
        exploreMissions = missions.Size();
        atStart = PlanShips(player);
        galaxyTravelAtStart = CountGalaxyTravelPlanned(player);
        BuildPlanetUpgradesAI& upgrades = player.GetBuildAI().GetPlanetUpgradesAI();
        upgrades.BuildList(true);
        upgradesAtStart = upgrades.GetPriorityBuildList().Size();

        const std::vector<Entity*> free = Testing::FreeHomeSystemPlanets(game.GetGalaxy(), player);
        freeHomePlanets = static_cast<int>(free.size());
        for (size_t i = 0; i < 3 && i < free.size(); ++i)
        {
            free[i]->GetIPlanetPtr()->ChangeOwner(CHOICE_PLANNER, IPlanet::OWNER_CHANGE_OTHER);
        }
        withFourPlanets = PlanShips(player);
        galaxyTravelHeld = CountGalaxyTravelPlanned(player);

        BuildStarBaseUpgradesAI& starBases = player.GetBuildAI().GetStarBaseUpgradesAI();
        starBasePassed = starBases.ProcessTurn();
        starBaseSpending = player.GetBuildAI().GetSpending(BuildSpendingType::StarBaseUpgrade);

        player.SetHomePlanet(nullptr);
        upgrades.BuildList(true);
        if (upgrades.GetPriorityBuildList().Size() > 0)
        {
            headWithoutHome = *upgrades.GetPriorityBuildList().Begin();
        }
        game.GetGalaxy().FlushCreatedEntities();
    };
    Harness harness(options);
    harness.RunNewGame(1);

    using Role = PlanetModuleRoleType::Enum;
    EXPECT_TRUE(civilianWithoutConstructor.empty());
    ASSERT_GE(civilian.size(), 3u);
    EXPECT_EQ(civilian.front(), Role::FRIGATEFACTORY);
    EXPECT_EQ(civilian[1], Role::CAPITALSHIPFACTORY);
    EXPECT_EQ(civilian.back(), Role::TRADEPORT);

    EXPECT_EQ(exploreMissions, 2);
    EXPECT_EQ(atStart.capitalShips, 0);
    EXPECT_EQ(atStart.scouts, 1);
    EXPECT_EQ(atStart.colonyShips, 1);
    EXPECT_EQ(atStart.extraScouts, 0);
    EXPECT_EQ(atStart.extraColonyShips, 1);
    ASSERT_EQ(freeHomePlanets, 3);
    EXPECT_EQ(withFourPlanets.capitalShips, 0);
    EXPECT_EQ(withFourPlanets.colonyShips, 2);
    EXPECT_EQ(withFourPlanets.extraColonyShips, 2);

    EXPECT_EQ(galaxyTravelAtStart, 0);
    EXPECT_EQ(galaxyTravelHeld, 1);

    EXPECT_EQ(upgradesAtStart, 0);
    EXPECT_EQ(headWithoutHome, PlanetUpgradePathType::Home);

    EXPECT_TRUE(starBasePassed);
    EXPECT_EQ(starBaseSpending, 0.0f);

    EXPECT_EQ(g_UserActionSystem.GetPressAmount(PressAmountKind::Bounty).smallAmount, 100.0f);
    EXPECT_EQ(BuildBountyAI::GetBountyStep(), 100.0f);
}

} // namespace
} // namespace Yarv

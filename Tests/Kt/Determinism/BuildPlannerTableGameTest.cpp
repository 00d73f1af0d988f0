#include "Engine/DataStructures/UISimulationContext.h"
#include "Engine/Math/Vector3.h"
#include "Kt/AI/BuildAI.h"
#include "Kt/AI/BuildPlanetModulesAI.h"
#include "Kt/AI/BuildPlanetUpgradesAI.h"
#include "Kt/AI/BuildResearchAI.h"
#include "Kt/AI/BuildShipsAI.h"
#include "Kt/AI/BuildStarBaseUpgradesAI.h"
#include "Kt/AI/PlayerAISharedDef.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IModuleConstructor.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IResearchSubject.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/IStarBase.h"
#include "Kt/Entity/Interfaces/IStarBaseUpgrade.h"
#include "Kt/Entity/Support/PlanetModuleRoleType.h"
#include "Kt/Entity/Support/PlanetModules.h"
#include "Kt/Entity/Support/PlanetResources.h"
#include "Kt/Entity/Support/PlanetUpgrade.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSetup.h"
#include "Kt/Player/PlayerSystem.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"
#include "Tests/Kt/Determinism/HomeSystemPlanets.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

using Determinism::Harness;

constexpr int TABLE_PLAYER = 0;

std::wstring TableRaceOf(const Entity& player)
{
    const std::wstring name = player.GetEntityDef()->GetName().GetText();
    const size_t underscore = name.find(L'_');
    return underscore == std::wstring::npos ? name : name.substr(underscore + 1);
}

// A game of the generated small map whose first seat, a computer player of the given style, is set
// up by the test before the first tick.
Harness::Options TableGame(PlayerAIStyle::Enum style)
{
    Harness::Options options{4711, 0, Harness::GalaxyKind::Generated};
    options.humanName = nullptr;
    options.isCommanding = false;
    options.seatCount = 2;
    options.chooseInLobby = [style](GalaxySetup&, PlayerSetup& playerSetup)
    { playerSetup.GetSlot(TABLE_PLAYER).aiStyle = style; };
    return options;
}

// Star bases of the player's race, deployed by constructors at its home planet, as the deploy
// ability does.
void DeployStarBases(Game& game, IPlayer& player, int count)
{
    Entity& home = *player.GetHomePlanet();
    const std::wstring constructor = L"Frigate_" + TableRaceOf(*player.GetOwner()) + L"_Constructor";
    const EntityDefName starBase = player.GetDef().entities.GetStarBases()[0];
    for (int i = 0; i < count; ++i)
    {
        Entity* const pConstructor =
            Harness::PlaceShip(game, home, constructor.c_str(), player.GetIndex(),
                               Vector3(8000.0f * static_cast<float>(i + 1), 0.0f, 20000.0f), Vector3(1.0f, 0.0f, 0.0f));
        ASSERT_NE(pConstructor, nullptr);
        ASSERT_NE(IStarBase::CreateFromConstructor(*pConstructor, starBase), nullptr);
    }
    game.GetGalaxy().FlushCreatedEntities();
}

void EmptyStocks(IPlayer& player)
{
    for (const ResourceType::Enum type : {ResourceType::Credits, ResourceType::Metal, ResourceType::Crystal})
    {
        player.AddResource(type, -player.GetResourceAmount(type), ResourceChangeContext::GainedFromQuest);
    }
}

void FillStocks(IPlayer& player)
{
    for (const ResourceType::Enum type : {ResourceType::Credits, ResourceType::Metal, ResourceType::Crystal})
    {
        player.AddResource(type, 100000.0f, ResourceChangeContext::GainedFromQuest);
    }
}

struct StarBaseTurnRow
{
    const char* name;
    PlayerAIStyle::Enum style;
    int starBases;
    bool isRich;
    // The player has lost its home planet, so the planet upgrade planner asks for the turn first.
    bool isAnotherPlannerAsking;
    bool isPassed;
    int stagesQueued;
};

// Each star base of our races has five upgrades of three stages, the first built with it; the
// Defensive style buys seven stages a turn, the Economic two (the build weight for star base
// upgrades at Medium difficulty).
//
// One star base offers five open upgrades: the turn queues one stage on each, finds no open upgrade
// for the sixth purchase and passes the turn on. Two offer ten: all seven purchases are made, no
// upgrade twice, and the planner keeps the turn to buy again. Without money the first purchase
// waits and the planner keeps the turn; with another planner asking for the turn, or with no star
// base, it passes at once and buys nothing.
TEST(BuildPlannerTableGameTest, TheStarBasePlannerSpreadsItsPurchasesOverTheOpenUpgrades)
{
    const StarBaseTurnRow rows[] = {
        {"no star base", PlayerAIStyle::Defensive, 0, true, false, true, 0},
        {"one star base, seven purchases", PlayerAIStyle::Defensive, 1, true, false, true, 5},
        {"two star bases, seven purchases", PlayerAIStyle::Defensive, 2, true, false, false, 7},
        {"one star base, two purchases", PlayerAIStyle::Economic, 1, true, false, false, 2},
        {"no money", PlayerAIStyle::Defensive, 1, false, false, false, 0},
        {"another planner asks first", PlayerAIStyle::Defensive, 1, true, true, true, 0},
    };
    for (const StarBaseTurnRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        Harness::Options options = TableGame(row.style);
        bool isPassed = !row.isPassed;
        int stagesQueued = -1;
        int mostOnOneUpgrade = -1;
        float spending = -1.0f;
        float pricesQueued = 0.0f;
        options.setUp = [&](Game& game)
        {
            IPlayer& player = *game.GetGalaxy().GetPlayerSystem().GetNormalPlayer(TABLE_PLAYER)->GetIPlayerPtr();
            ASSERT_EQ(player.GetOwnedStarBases().Size(), 0);
            DeployStarBases(game, player, row.starBases);
            ASSERT_EQ(player.GetOwnedStarBases().Size(), row.starBases);
            if (row.isRich)
            {
                FillStocks(player);
            }
            else
            {
                EmptyStocks(player);
            }
            BuildAI& buildAI = player.GetBuildAI();
            if (row.isAnotherPlannerAsking)
            {
                const std::vector<Entity*> free = Testing::FreeHomeSystemPlanets(game.GetGalaxy(), player);
                ASSERT_FALSE(free.empty());
                free.front()->GetIPlanetPtr()->ChangeOwner(TABLE_PLAYER, IPlanet::OWNER_CHANGE_OTHER);
                player.SetHomePlanet(nullptr);
                buildAI.GetPlanetUpgradesAI().BuildList(true);
            }
            ASSERT_EQ(buildAI.HasAnyPriorityRequest(), row.isAnotherPlannerAsking);
            isPassed = buildAI.GetStarBaseUpgradesAI().ProcessTurn();
            stagesQueued = 0;
            mostOnOneUpgrade = 0;
            const EntityList& starBases = player.GetOwnedStarBases();
            for (auto it = starBases.Begin(); it != starBases.End(); ++it)
            {
                const IStarBase& starBase = *(*it)->GetIStarBasePtr();
                ASSERT_EQ(starBase.GetUpgradeCount(), 5);
                for (int i = 0; i < starBase.GetUpgradeCount(); ++i)
                {
                    const IStarBaseUpgrade& upgrade = *starBase.GetUpgrade(i)->GetIStarBaseUpgradePtr();
                    const int queued = upgrade.GetQueuedStageCount(UISimulationContext::Simulation);
                    stagesQueued += queued;
                    mostOnOneUpgrade = std::max(mostOnOneUpgrade, queued);
                    if (queued > 0)
                    {
                        pricesQueued += upgrade.GetStagePrice(1).credits;
                    }
                }
            }
            spending = buildAI.GetSpending(BuildSpendingType::StarBaseUpgrade);
            game.GetGalaxy().FlushCreatedEntities();
        };
        Harness harness(options);
        harness.RunNewGame(1);

        EXPECT_EQ(isPassed, row.isPassed);
        EXPECT_EQ(stagesQueued, row.stagesQueued);
        EXPECT_LE(mostOnOneUpgrade, 1) << "no upgrade is bought twice in a turn";
        EXPECT_EQ(spending, pricesQueued) << "the credits paid are recorded";
    }
}

// Warships of the player's race placed at its home planet, each taking fleet supply.
void PlaceWarships(Game& game, IPlayer& player, const wchar_t* kind, int count)
{
    Entity& home = *player.GetHomePlanet();
    const std::wstring type = L"Frigate_" + TableRaceOf(*player.GetOwner()) + L"_" + kind;
    for (int i = 0; i < count; ++i)
    {
        ASSERT_NE(Harness::PlaceShip(game, home, type.c_str(), player.GetIndex(),
                                     Vector3(3000.0f * static_cast<float>(i), 0.0f, 26000.0f),
                                     Vector3(0.0f, 0.0f, -1.0f)),
                  nullptr);
    }
    game.GetGalaxy().FlushCreatedEntities();
}

// Where each research subject of the fleet supply group, and its first unmet prerequisite, stand in
// the research planner's list (-1 when not listed).
struct SupplyResearchPlan
{
    float headSupplyCost = 0.0f;
    float availableSupply = 0.0f;
    int supplySubject = -1;
    int prerequisite = -1;
};

SupplyResearchPlan PlanSupplyResearch(IPlayer& player, bool isPriority)
{
    BuildAI& buildAI = player.GetBuildAI();
    BuildShipsAI& ships = buildAI.GetShipsAI();
    if (isPriority)
    {
        ships.BuildPriorityList();
    }
    else
    {
        ships.BuildExtraList();
    }
    SupplyResearchPlan plan;
    const Entity* const pHead = ships.GetHead(isPriority);
    plan.headSupplyCost = pHead != nullptr ? BuildShipsAI::GetSupplyCost(*pHead, player.GetIndex()) : -1.0f;
    plan.availableSupply = player.GetAvailableSupplySlots(false, UISimulationContext::Simulation);
    BuildResearchAI& research = buildAI.GetResearchAI();
    research.BuildList(isPriority);
    const BuildResearchAI::SubjectList& list =
        isPriority ? research.GetPriorityBuildList() : research.GetExtraBuildList();
    const BuildResearchAI::SubjectList& group = research.GetGroup(BuildResearchAI::FLEET_SUPPLY);
    if (group.empty())
    {
        return plan;
    }
    const auto indexOf = [&list](const Entity* pSubject)
    {
        const auto it = std::find(list.begin(), list.end(), pSubject);
        return it == list.end() ? -1 : static_cast<int>(it - list.begin());
    };
    plan.supplySubject = indexOf(group.front());
    plan.prerequisite = indexOf(
        player.FindFirstUnmetPrerequisite(group.front()->GetIResearchSubjectPtr()->GetDefinition().prerequisites));
    return plan;
}

struct SupplyResearchRow
{
    const char* name;
    // Heavy frigates placed at home before the planners look.
    int heavyFrigates;
    bool isPriority;
    bool isSupplyListed;
};

// The research planner asks for fleet supply when the ship planner's next ship does not fit in what
// is left of it. The computer seat starts with its logistics subject (our races' only fleet supply
// subject, at its lowest tier) at level 0 and its hull plating, which logistics needs first, unbought.
// With its supply free the next ship fits and neither is listed; with heavy frigates filling the
// supply the next ship does not fit, and logistics is listed with hull plating in front of it, in
// either list of the planner.
TEST(BuildPlannerTableGameTest, TheResearchPlannerAsksForFleetSupplyWhenTheNextShipDoesNotFit)
{
    const SupplyResearchRow rows[] = {
        {"supply free, priority list", 0, true, false},
        {"supply free, extra list", 0, false, false},
        {"supply full, priority list", 8, true, true},
        {"supply full, extra list", 8, false, true},
    };
    for (const SupplyResearchRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        Harness::Options options = TableGame(PlayerAIStyle::Aggressive);
        SupplyResearchPlan plan;
        int groupSize = -1;
        options.setUp = [&](Game& game)
        {
            IPlayer& player = *game.GetGalaxy().GetPlayerSystem().GetNormalPlayer(TABLE_PLAYER)->GetIPlayerPtr();
            PlaceWarships(game, player, L"Heavy", row.heavyFrigates);
            // The player's economy counts the supply its ships use, as its periodic step does.
            player.RecalculateShipSlots();
            groupSize =
                static_cast<int>(player.GetBuildAI().GetResearchAI().GetGroup(BuildResearchAI::FLEET_SUPPLY).size());
            plan = PlanSupplyResearch(player, row.isPriority);
        };
        Harness harness(options);
        harness.RunNewGame(1);

        ASSERT_EQ(groupSize, 1);
        ASSERT_GT(plan.headSupplyCost, 0.0f) << "the ship planner has a next ship";
        ASSERT_EQ(plan.headSupplyCost > plan.availableSupply, row.isSupplyListed) << "the next ship does not fit";
        if (row.isSupplyListed)
        {
            EXPECT_GE(plan.supplySubject, 0);
            EXPECT_GE(plan.prerequisite, 0);
            EXPECT_LT(plan.prerequisite, plan.supplySubject) << "hull plating comes first";
        }
        else
        {
            EXPECT_EQ(plan.supplySubject, -1);
        }
    }
}

struct DefenceRow
{
    const char* name;
    PlayerAIStyle::Enum style;
    bool isPriority;
    bool isThreatened;
    // Light frigates placed at home beside the starting fleet: two capital ships and two armed
    // frigates.
    int lightFrigates;
    int modules;
};

// The defence module planner plans no cannon in its priority list (our races have no cannon
// module) and nothing else there. In its extra list it plans defences only while an owned planet
// is threatened, as many as the style's tactical module weight allows (Defensive 30, Economic 8)
// but no more than the player's capital ships and warships, each a gun platform or a hangar, the
// defence modules of our races.
TEST(BuildPlannerTableGameTest, TheDefencePlannerPlansDefencesForAThreatAsItsShipsAllow)
{
    const DefenceRow rows[] = {
        {"priority list", PlayerAIStyle::Defensive, true, true, 0, 0},
        {"no threat", PlayerAIStyle::Defensive, false, false, 3, 0},
        {"threat, the starting fleet", PlayerAIStyle::Defensive, false, true, 0, 4},
        {"threat, the starting fleet and three frigates", PlayerAIStyle::Defensive, false, true, 3, 7},
        {"threat, more ships than the weight", PlayerAIStyle::Economic, false, true, 9, 8},
    };
    for (const DefenceRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        Harness::Options options = TableGame(row.style);
        std::vector<int> roles;
        bool isThreatened = !row.isThreatened;
        options.setUp = [&](Game& game)
        {
            PlayerSystem& players = game.GetGalaxy().GetPlayerSystem();
            IPlayer& player = *players.GetNormalPlayer(TABLE_PLAYER)->GetIPlayerPtr();
            Entity& home = *player.GetHomePlanet();
            // The player's constructor frigate joins its home's module constructors, as a launched one does.
            for (auto it = player.GetOwnedFrigates().Begin(); it != player.GetOwnedFrigates().End(); ++it)
            {
                if (IModuleConstructor::IsEntityModuleConstructor(*it))
                {
                    home.GetIPlanetPtr()->modules.AddModuleConstructor(*it);
                }
            }
            PlaceWarships(game, player, L"Light", row.lightFrigates);
            if (row.isThreatened)
            {
                const int enemy = 1 - TABLE_PLAYER;
                const std::wstring raider = L"Frigate_" + TableRaceOf(*players.GetNormalPlayer(enemy)) + L"_Light";
                ASSERT_NE(Harness::PlaceShip(game, home, raider.c_str(), enemy, Vector3(0.0f, 0.0f, 15000.0f),
                                             Vector3(0.0f, 0.0f, -1.0f)),
                          nullptr);
                game.GetGalaxy().FlushCreatedEntities();
            }
            home.GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(TABLE_PLAYER)->Refresh();
            isThreatened = BuildPlanetModulesAI::IsWellThreatened(home, TABLE_PLAYER);
            BuildPlanetModulesAI& defence = player.GetBuildAI().GetModulesAI(PlanetModuleBuildType::Defense);
            defence.BuildList(row.isPriority);
            for (const Entity* const pRef :
                 row.isPriority ? defence.GetPriorityBuildList() : defence.GetExtraBuildList())
            {
                roles.push_back(IPlanetModule::GetEntityRoleType(pRef));
            }
        };
        Harness harness(options);
        harness.RunNewGame(1);

        ASSERT_EQ(isThreatened, row.isThreatened);
        EXPECT_EQ(static_cast<int>(roles.size()), row.modules);
        for (const int role : roles)
        {
            EXPECT_TRUE(role == PlanetModuleRoleType::WEAPONDEFENSE || role == PlanetModuleRoleType::HANGARDEFENSE)
                << role;
        }
    }
}

enum class PopulationPick
{
    None,
    InDebt,
    Fresh,
};

struct PopulationRow
{
    const char* name;
    bool isPriority;
    // Whether the planet with its first population stage built has no people yet: the stage's
    // development tax then costs more than its people pay.
    bool isOneInDebt;
    PopulationPick pick;
};

// The population path's planet, chosen by the planet upgrade planner. The player holds its home
// (population stage 1, with people) and two more planets of its home star: a fresh one at stage 0
// without people, whose income is nothing, and one that has stage 1 built, with people or without
// (then it pays its development tax with no one to tax). The priority form takes the planet whose
// income is negative, and none when no planet's is; the extra form takes the planet whose next
// stage is the cheapest: the fresh planet's first stage, cheaper than any second stage.
TEST(BuildPlannerTableGameTest, ThePopulationPathGoesToThePlanetInDebtOrToTheCheapestStage)
{
    const PopulationRow rows[] = {
        {"priority, no planet in debt", true, false, PopulationPick::None},
        {"priority, a planet in debt", true, true, PopulationPick::InDebt},
        {"extra, a planet in debt", false, true, PopulationPick::Fresh},
        {"extra, no planet in debt", false, false, PopulationPick::Fresh},
    };
    for (const PopulationRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        Harness::Options options = TableGame(PlayerAIStyle::Economic);
        const Entity* pChosen = nullptr;
        const Entity* pStaged = nullptr;
        const Entity* pFresh = nullptr;
        bool isFreshCheapest = false;
        bool isStagedInDebt = !row.isOneInDebt;
        options.setUp = [&](Game& game)
        {
            IPlayer& player = *game.GetGalaxy().GetPlayerSystem().GetNormalPlayer(TABLE_PLAYER)->GetIPlayerPtr();
            const std::vector<Entity*> free = Testing::FreeHomeSystemPlanets(game.GetGalaxy(), player);
            ASSERT_GE(free.size(), 2u);
            pStaged = free[0];
            pFresh = free[1];
            for (Entity* pPlanet : {free[0], free[1]})
            {
                pPlanet->GetIPlanetPtr()->ChangeOwner(TABLE_PLAYER, IPlanet::OWNER_CHANGE_OTHER);
                pPlanet->GetIPlanetPtr()->GetPlanetResources().SetPopulation(0.0f);
            }
            IPlanet& staged = *free[0]->GetIPlanetPtr();
            staged.GetPlanetUpgrade().GetPath(PlanetUpgradePathType::Population)->SetCurrentStageDirectly(1);
            staged.GetPlanetResources().SetPopulation(row.isOneInDebt ? 0.0f : 20.0f);
            PlanetTaxIncomeInfo income;
            staged.GetPlanetResources().GetTaxIncomeInfo(income);
            isStagedInDebt = staged.GetPlanetResources().ComputeTaxIncome(income) < 0.0f;
            const auto nextPrice = [&player](const Entity& planet)
            {
                return player.GetPriceValueInCredits(planet.GetIPlanetPtr()
                                                         ->GetPlanetUpgrade()
                                                         .GetPath(PlanetUpgradePathType::Population)
                                                         ->GetNextStagePrice(UISimulationContext::Simulation));
            };
            isFreshCheapest = true;
            const EntityList& planets = player.GetOwnedPlanets();
            for (auto it = planets.Begin(); it != planets.End(); ++it)
            {
                isFreshCheapest = isFreshCheapest && (*it == pFresh || nextPrice(**it) > nextPrice(*pFresh));
            }
            pChosen = player.GetBuildAI().GetPlanetUpgradesAI().ChoosePlanetForPath(PlanetUpgradePathType::Population,
                                                                                    row.isPriority);
            game.GetGalaxy().FlushCreatedEntities();
        };
        Harness harness(options);
        harness.RunNewGame(1);

        ASSERT_EQ(isStagedInDebt, row.isOneInDebt);
        ASSERT_TRUE(isFreshCheapest);
        const Entity* const pExpected = row.pick == PopulationPick::InDebt  ? pStaged
                                        : row.pick == PopulationPick::Fresh ? pFresh
                                                                            : nullptr;
        EXPECT_EQ(pChosen, pExpected);
    }
}

enum class TacticalPick
{
    None,
    Outpost,
    Home,
};

struct TacticalRow
{
    const char* name;
    // Every owned planet's tactical slots are taken, so that the defence the module planner wants
    // has no room anywhere.
    bool areSlotsFull;
    // The module planner's last refused order was at the outpost.
    bool hasFailedAtOutpost;
    // The outpost's tactical path has reached its last stage, so that it can take no stage.
    bool isOutpostAtLastStage;
    TacticalPick pick;
};

// The tactical slot path's planet, chosen by the planet upgrade planner. The player holds its home,
// where an enemy frigate stands, and an outpost of its home star; the defence module planner plans
// a defence for the threat (a tactical module). While any owned planet has a tactical slot for it,
// the path is not wanted. Without one, the path goes to the planet on which the module planner's
// order was refused, when that planet can still take a stage; otherwise to a threatened planet that
// can, which here is the home (the outpost is not threatened).
TEST(BuildPlannerTableGameTest, TheTacticalPathGoesToThePlanetTheDefenceFailedOnOrToAThreatenedOne)
{
    const TacticalRow rows[] = {
        {"a slot left for the defence", false, true, false, TacticalPick::None},
        {"no slot, the defence failed at the outpost", true, true, false, TacticalPick::Outpost},
        {"no slot, no failed order", true, false, false, TacticalPick::Home},
        {"no slot, the defence failed at an outpost at its last stage", true, true, true, TacticalPick::Home},
    };
    for (const TacticalRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        Harness::Options options = TableGame(PlayerAIStyle::Defensive);
        const Entity* pChosen = nullptr;
        const Entity* pHome = nullptr;
        const Entity* pOutpost = nullptr;
        bool isDefencePlanned = false;
        bool isSlotLeft = row.areSlotsFull;
        options.setUp = [&](Game& game)
        {
            PlayerSystem& players = game.GetGalaxy().GetPlayerSystem();
            IPlayer& player = *players.GetNormalPlayer(TABLE_PLAYER)->GetIPlayerPtr();
            Entity& home = *player.GetHomePlanet();
            pHome = &home;
            const std::vector<Entity*> free = Testing::FreeHomeSystemPlanets(game.GetGalaxy(), player);
            ASSERT_GE(free.size(), 1u);
            Entity& outpost = *free[0];
            pOutpost = &outpost;
            outpost.GetIPlanetPtr()->ChangeOwner(TABLE_PLAYER, IPlanet::OWNER_CHANGE_OTHER);
            PlanetUpgradePath& outpostPath =
                *outpost.GetIPlanetPtr()->GetPlanetUpgrade().GetPath(PlanetUpgradePathType::TacticalModules);
            if (row.isOutpostAtLastStage)
            {
                outpostPath.SetCurrentStageDirectly(outpostPath.GetMaxLevel());
            }
            // The home's constructor joins its module constructors, as a launched one does: the
            // defence planner plans only what can be built.
            for (auto it = player.GetOwnedFrigates().Begin(); it != player.GetOwnedFrigates().End(); ++it)
            {
                if (IModuleConstructor::IsEntityModuleConstructor(*it))
                {
                    home.GetIPlanetPtr()->modules.AddModuleConstructor(*it);
                }
            }
            const int enemy = 1 - TABLE_PLAYER;
            const std::wstring raider = L"Frigate_" + TableRaceOf(*players.GetNormalPlayer(enemy)) + L"_Light";
            ASSERT_NE(Harness::PlaceShip(game, home, raider.c_str(), enemy, Vector3(0.0f, 0.0f, 15000.0f),
                                         Vector3(0.0f, 0.0f, -1.0f)),
                      nullptr);
            game.GetGalaxy().FlushCreatedEntities();
            home.GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(TABLE_PLAYER)->Refresh();
            outpost.GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(TABLE_PLAYER)->Refresh();
            ASSERT_TRUE(BuildPlanetModulesAI::IsWellThreatened(home, TABLE_PLAYER));
            ASSERT_FALSE(BuildPlanetModulesAI::IsWellThreatened(outpost, TABLE_PLAYER));

            BuildPlanetModulesAI& defence = player.GetBuildAI().GetModulesAI(PlanetModuleBuildType::Defense);
            defence.BuildList(false);
            const Entity* const pHead = defence.GetHead(false);
            isDefencePlanned =
                pHead != nullptr && pHead->GetIPlanetModulePtr()->GetDefinition().planetUpgradeSlotType ==
                                        PlanetUpgradeModuleSlotType::Tactical;
            if (!isDefencePlanned)
            {
                return;
            }
            const EntityDefName& defenceType = pHead->GetEntityDef()->GetName();
            const EntityDefName filler(
                (L"PlanetModule_" + TableRaceOf(*player.GetOwner()) + L"_HangarDefense").c_str());
            isSlotLeft = false;
            for (Entity* pPlanet : {&home, &outpost})
            {
                PlanetModules& modules = pPlanet->GetIPlanetPtr()->modules;
                const float distance =
                    0.5f * (modules.GetNearPlacementDistance(filler) + modules.GetFarPlacementDistance(filler));
                for (int i = 0; row.areSlotsFull && i < 20 &&
                                modules.HasModuleSlotAvailable(defenceType, true, false, true, false, nullptr);
                     ++i)
                {
                    const float angle = 0.6f * static_cast<float>(i);
                    const GalaxyPosition at = ISpatial::GetEntityPosition(pPlanet) +
                                              Vector3(distance * std::cos(angle), 0.0f, distance * std::sin(angle));
                    ASSERT_NE(modules.AddModule(at, nullptr, filler, true, false), nullptr);
                }
                isSlotLeft =
                    isSlotLeft || modules.HasModuleSlotAvailable(defenceType, true, false, true, false, nullptr);
            }
            game.GetGalaxy().FlushCreatedEntities();
            defence.SetPlanetToUpgrade(row.hasFailedAtOutpost ? &outpost : nullptr);
            pChosen = player.GetBuildAI().GetPlanetUpgradesAI().ChoosePlanetForPath(
                PlanetUpgradePathType::TacticalModules, false);
        };
        Harness harness(options);
        harness.RunNewGame(1);

        ASSERT_TRUE(isDefencePlanned);
        ASSERT_EQ(isSlotLeft, !row.areSlotsFull);
        const Entity* const pExpected = row.pick == TacticalPick::Outpost ? pOutpost
                                        : row.pick == TacticalPick::Home  ? pHome
                                                                          : nullptr;
        EXPECT_EQ(pChosen, pExpected);
    }
}

} // namespace
} // namespace Yarv

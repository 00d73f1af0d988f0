#include "Engine/DataStructures/UISimulationContext.h"
#include "Engine/Math/Vector3.h"
#include "Kt/AI/BuildAI.h"
#include "Kt/AI/BuildPlanetModulesAI.h"
#include "Kt/AI/BuildPlanetUpgradesAI.h"
#include "Kt/AI/BuildShipsAI.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/ICapitalShip.h"
#include "Kt/Entity/Interfaces/IModuleConstructor.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Support/FrigateRoleType.h"
#include "Kt/Entity/Support/PlanetModuleRoleType.h"
#include "Kt/Entity/Support/PlanetModules.h"
#include "Kt/Entity/Support/PlanetUpgrade.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSetup.h"
#include "Kt/Player/PlayerSystem.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"
#include "Tests/Kt/Determinism/HomeSystemPlanets.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{
// Its own namespace: the test files are compiled in batches, and their helpers' names may meet.
namespace CapitalShipPlanner
{

using Determinism::Harness;

constexpr int SEAT = 0;
constexpr int ENEMY = 1;

std::wstring RaceOf(const Entity& player)
{
    const std::wstring name = player.GetEntityDef()->GetName().GetText();
    return name.substr(name.find(L'_') + 1);
}

EntityDefName ModuleName(const IPlayer& player, const wchar_t* kind)
{
    return EntityDefName((L"PlanetModule_" + RaceOf(*player.GetOwner()) + L"_" + kind).c_str());
}

// The generated small map with two computer seats, the first set up by the test before the first
// tick. Each seat starts with two capital ships at level 0, the first seat with no capital ship
// factory, at Medium difficulty (no level bonus), with logistics unresearched: its capital ships
// may be trained to level 1 and it has two capital ship slots.
Harness::Options SeatGame()
{
    Harness::Options options{4711, 0, Harness::GalaxyKind::Generated};
    options.humanName = nullptr;
    options.isCommanding = false;
    options.seatCount = 2;
    options.chooseInLobby = [](GalaxySetup&, PlayerSetup& playerSetup)
    { playerSetup.GetSlot(SEAT).aiDifficulty = PlayerAIDifficulty::Medium; };
    return options;
}

IPlayer& Seat(Game& game, int index)
{
    return *game.GetGalaxy().GetPlayerSystem().GetNormalPlayer(index)->GetIPlayerPtr();
}

// A module of the kind standing finished at the planet, at the angle in the middle of its ring.
Entity* PlaceModule(Entity& planet, const EntityDefName& type, float angle)
{
    PlanetModules& modules = planet.GetIPlanetPtr()->modules;
    const float distance = 0.5f * (modules.GetNearPlacementDistance(type) + modules.GetFarPlacementDistance(type));
    const GalaxyPosition at =
        ISpatial::GetEntityPosition(&planet) + Vector3(distance * std::cos(angle), 0.0f, distance * std::sin(angle));
    return modules.AddModule(at, nullptr, type, true, false);
}

void SetStocks(IPlayer& player, bool isRich)
{
    for (const ResourceType::Enum type : {ResourceType::Credits, ResourceType::Metal, ResourceType::Crystal})
    {
        player.AddResource(type, (isRich ? 100000.0f : 0.0f) - player.GetResourceAmount(type),
                           ResourceChangeContext::GainedFromQuest);
    }
}

int CountCapitalShipFactories(const IPlayer& player)
{
    return player.GetNumOwnedModulesOfRole(PlanetModuleRoleType::CAPITALSHIPFACTORY, false);
}

struct ShipPlannerRow
{
    const char* name;
    // Of the two starting capital ships, how many the seat keeps, and the level they have reached.
    int capitalShips;
    int level;
    bool hasFactory;
    // Heavy frigates fill the fleet supply until a capital ship no longer fits.
    bool isSupplyFull;
    bool isRich;
    // The seat has not built a capital ship yet, so its first one costs nothing.
    bool isFirstFree;
    // What the ship planner does with the seat's empire.
    bool wantsCapitalShip;
    bool isPassed;
    int capitalShipRequests;
    // Levels bought for the kept capital ships.
    int levelsBought;
};

// The ship planner's next choice for a fixed empire. A seat that owns and queues no capital ship
// always wants one: it heads the priority list, is ordered at a capital ship factory when the seat
// is rich (or when it has never built one: the first costs nothing), is dropped when the seat has
// no factory, waits with the turn kept when the seat cannot pay, and at the supply cap the turn
// passes with nothing ordered (the head does not fit). A seat
// that owns capital ships wants another only while a capital ship slot is free, it has a factory
// and every capital ship has reached level 2; levels are bought for a ship below its trainable
// level (1 here) when the credits exceed (level + 1) times the level's price.
TEST(CapitalShipPlannerGameTest, TheShipPlannersNextChoiceFollowsFactorySupplySlotsLevelsAndMoney)
{
    const ShipPlannerRow rows[] = {
        {"lost every capital ship, factory, rich", 0, 0, true, false, true, false, true, true, 1, 0},
        {"lost every capital ship, no factory", 0, 0, false, false, true, false, true, true, 0, 0},
        {"lost every capital ship, supply full", 0, 0, true, true, true, false, true, true, 0, 0},
        {"lost every capital ship, poor", 0, 0, true, false, false, false, true, false, 0, 0},
        {"lost every capital ship, poor, the first one free", 0, 0, true, false, false, true, true, true, 1, 0},
        {"two at level 0, rich: levels bought", 2, 0, true, false, true, false, false, true, 0, 2},
        {"two at level 0, poor", 2, 0, true, false, false, false, false, true, 0, 0},
        {"one at level 1, its trainable level", 1, 1, true, false, true, false, false, true, 0, 0},
        {"one at level 2, factory, rich", 1, 2, true, false, true, false, true, true, 1, 0},
        {"one at level 2, no factory", 1, 2, false, false, true, false, false, true, 0, 0},
        {"two at level 2, no free slot", 2, 2, true, false, true, false, false, true, 0, 0},
        {"one at level 2, poor", 1, 2, true, false, false, false, true, false, 0, 0},
    };
    for (const ShipPlannerRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        Harness::Options options = SeatGame();
        bool wantsCapitalShip = !row.wantsCapitalShip;
        bool isCapitalShipHead = !row.wantsCapitalShip;
        bool isPassed = !row.isPassed;
        int capitalShipRequests = -1;
        int frigateRequests = -1;
        int levelsBought = -1;
        float spending = -1.0f;
        float supplyLeft = -1.0f;
        float capitalShipSupply = -1.0f;
        options.setUp = [&](Game& game)
        {
            IPlayer& player = Seat(game, SEAT);
            Entity& home = *player.GetHomePlanet();
            ASSERT_EQ(CountCapitalShipFactories(player), 0);
            // Frigates in the planner's list have no factory to be ordered at and are dropped.
            ASSERT_EQ(player.GetNumOwnedModulesOfRole(PlanetModuleRoleType::FRIGATEFACTORY, false), 0);
            player.SetHasBuiltFirstCapitalShip(!row.isFirstFree);
            if (row.hasFactory)
            {
                ASSERT_NE(PlaceModule(home, ModuleName(player, L"CapitalFactory"), 0.5f), nullptr);
            }
            std::vector<Entity*> owned;
            for (auto it = player.GetOwnedCapitalShips().Begin(); it != player.GetOwnedCapitalShips().End(); ++it)
            {
                owned.push_back(*it);
            }
            ASSERT_EQ(owned.size(), 2u);
            for (size_t i = static_cast<size_t>(row.capitalShips); i < owned.size(); ++i)
            {
                game.GetGalaxy().ReleaseEntity(owned[i]);
            }
            game.GetGalaxy().FlushCreatedEntities();
            game.GetGalaxy().FlushReleasedEntities();
            ASSERT_EQ(player.GetOwnedCapitalShips().Size(), row.capitalShips);
            for (auto it = player.GetOwnedCapitalShips().Begin(); it != player.GetOwnedCapitalShips().End(); ++it)
            {
                ICapitalShip& ship = *(*it)->GetICapitalShipPtr();
                ASSERT_EQ(ship.GetExperienceLevel(), 0);
                if (row.level > 0)
                {
                    ship.SetExperienceLevel(row.level, false);
                }
            }
            const std::wstring heavy = L"Frigate_" + RaceOf(*player.GetOwner()) + L"_Heavy";
            // The race's capital ships all take the same supply.
            const Entity* const pCapitalShip =
                EntitySystem::GetActive()->GetEntityRef(player.GetDef().entities.GetCapitalShipInfo()[0], SEAT);
            ASSERT_NE(pCapitalShip, nullptr);
            capitalShipSupply = BuildShipsAI::GetSupplyCost(*pCapitalShip, SEAT);
            player.RecalculateShipSlots();
            for (int i = 0; row.isSupplyFull && i < 40 &&
                            player.GetAvailableSupplySlots(false, UISimulationContext::Simulation) >= capitalShipSupply;
                 ++i)
            {
                ASSERT_NE(Harness::PlaceShip(game, home, heavy.c_str(), SEAT,
                                             Vector3(3000.0f * static_cast<float>(i), 0.0f, 26000.0f),
                                             Vector3(0.0f, 0.0f, -1.0f)),
                          nullptr);
                game.GetGalaxy().FlushCreatedEntities();
                player.RecalculateShipSlots();
            }
            supplyLeft = player.GetAvailableSupplySlots(false, UISimulationContext::Simulation);
            SetStocks(player, row.isRich);

            BuildAI& buildAI = player.GetBuildAI();
            BuildShipsAI& ships = buildAI.GetShipsAI();
            wantsCapitalShip = ships.WantsCapitalShip();
            ships.BuildPriorityList();
            isCapitalShipHead = ships.GetHead(true) != nullptr && BuildShipsAI::IsCapitalShipRef(*ships.GetHead(true));
            isPassed = ships.ProcessTurn();
            capitalShipRequests = player.GetNumCapitalShipRequests();
            frigateRequests = 0;
            for (int role = 0; role < FrigateRoleType::Count; ++role)
            {
                frigateRequests += player.GetNumFrigateRequestsOfRole(static_cast<FrigateRoleType::Enum>(role));
            }
            levelsBought = 0;
            for (auto it = player.GetOwnedCapitalShips().Begin(); it != player.GetOwnedCapitalShips().End(); ++it)
            {
                levelsBought += (*it)->GetICapitalShipPtr()->GetQueuedPurchasedLevels(UISimulationContext::Simulation);
            }
            spending = buildAI.GetSpending(BuildSpendingType::CapitalShip);
        };
        Harness harness(options);
        harness.RunNewGame(1);

        ASSERT_GT(capitalShipSupply, 0.0f);
        ASSERT_EQ(supplyLeft < capitalShipSupply, row.isSupplyFull) << supplyLeft;
        EXPECT_EQ(wantsCapitalShip, row.wantsCapitalShip);
        EXPECT_EQ(isCapitalShipHead, row.wantsCapitalShip) << "a wanted capital ship heads the priority list";
        EXPECT_EQ(isPassed, row.isPassed);
        EXPECT_EQ(capitalShipRequests, row.capitalShipRequests);
        EXPECT_EQ(spending > 0.0f, row.capitalShipRequests > 0 && !row.isFirstFree)
            << "the credits paid for a capital ship are recorded";
        EXPECT_EQ(levelsBought, row.levelsBought);
        if (row.isSupplyFull)
        {
            EXPECT_EQ(frigateRequests, 0) << "nothing behind the head is ordered";
        }
    }
}

// The player's constructor frigates join its home's module constructors, as launched ones do.
void JoinConstructors(IPlayer& player)
{
    Entity& home = *player.GetHomePlanet();
    for (auto it = player.GetOwnedFrigates().Begin(); it != player.GetOwnedFrigates().End(); ++it)
    {
        if (IModuleConstructor::IsEntityModuleConstructor(*it))
        {
            home.GetIPlanetPtr()->modules.AddModuleConstructor(*it);
        }
    }
}

// Trade ports stand at the planet until no module of the type finds a civilian slot there.
void FillCivilianSlots(Entity& planet, const IPlayer& player, const EntityDefName& type)
{
    PlanetModules& modules = planet.GetIPlanetPtr()->modules;
    for (int i = 0; i < 20 && modules.HasModuleSlotAvailable(type, true, false, true, false, nullptr); ++i)
    {
        ASSERT_NE(PlaceModule(planet, ModuleName(player, L"Trade"), 1.0f + 0.6f * static_cast<float>(i)), nullptr);
    }
}

bool HasCivilianSlot(const Entity& planet, const EntityDefName& type)
{
    return planet.GetIPlanetPtr()->modules.HasModuleSlotAvailable(type, true, false, true, false, nullptr);
}

// Enemy heavy frigates at the planet, stronger than the player's starting fleet there, and the
// player's view of the planet refreshed.
void ThreatenPlanet(Game& game, Entity& planet)
{
    const std::wstring heavy = L"Frigate_" + RaceOf(*Seat(game, ENEMY).GetOwner()) + L"_Heavy";
    for (int i = 0; i < 12; ++i)
    {
        ASSERT_NE(Harness::PlaceShip(game, planet, heavy.c_str(), ENEMY,
                                     Vector3(2500.0f * static_cast<float>(i), 0.0f, 15000.0f),
                                     Vector3(0.0f, 0.0f, -1.0f)),
                  nullptr);
    }
    game.GetGalaxy().FlushCreatedEntities();
    planet.GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(SEAT)->Refresh();
}

bool IsListed(const BuildRefList& list, int role)
{
    for (const Entity* pRef : list)
    {
        if (IPlanetModule::GetEntityRoleType(pRef) == role)
        {
            return true;
        }
    }
    return false;
}

struct FactoryRow
{
    const char* name;
    bool hasFactory;
    // Stronger enemy forces stand at the home, the seat's only planet.
    bool isHomeThreatened;
    // The home's civilian slots are taken; its civilian slot path can still take a stage.
    bool isHomeFull;
    bool isListed;
    // The turn orders the factory at the home.
    bool isOrdered;
    // The planet upgrade planner raises the home's civilian slots for the listed factory.
    bool isHomeUpgraded;
};

// The civilian module planner's choice of a capital ship factory. A seat with none lists one when
// some planet of its can take it: a planet with a free civilian slot where the seat's forces are more
// than 1.25 times the enemy's, or failing that one whose slots can still grow. The turn orders it
// there, and the planner lists no second one while the first is built. With the stronger enemy at
// the only planet nothing is listed. With the only planet's slots taken the factory is listed, the
// turn orders nothing (no planet has a free slot), and the planet upgrade planner raises that
// planet's civilian slots for it.
TEST(CapitalShipPlannerGameTest, TheCivilianPlannerOrdersACapitalShipFactoryWhereItIsSafeAndHasRoom)
{
    const FactoryRow rows[] = {
        {"no factory", false, false, false, true, true, false},
        {"a factory", true, false, false, false, false, false},
        {"no factory, the home threatened", false, true, false, false, false, false},
        {"no factory, the home's slots taken", false, false, true, true, false, true},
    };
    for (const FactoryRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        Harness::Options options = SeatGame();
        bool isListed = !row.isListed;
        int factoriesAfterTurn = -1;
        bool isListedAgain = true;
        float spending = -1.0f;
        float factoryPrice = -1.0f;
        const Entity* pUpgraded = nullptr;
        const Entity* pHome = nullptr;
        options.setUp = [&](Game& game)
        {
            IPlayer& player = Seat(game, SEAT);
            Entity& home = *player.GetHomePlanet();
            pHome = &home;
            ASSERT_EQ(player.GetOwnedPlanets().Size(), 1);
            JoinConstructors(player);
            const EntityDefName factory = ModuleName(player, L"CapitalFactory");
            // A frigate factory, so that the capital ship factory heads the list.
            ASSERT_NE(PlaceModule(home, ModuleName(player, L"FrigateFactory"), 2.5f), nullptr);
            if (row.hasFactory)
            {
                ASSERT_NE(PlaceModule(home, factory, 0.5f), nullptr);
            }
            if (row.isHomeThreatened)
            {
                ThreatenPlanet(game, home);
                ASSERT_FALSE(BuildPlanetModulesAI::AreForcesStronger(home, SEAT, 1.25f));
            }
            if (row.isHomeFull)
            {
                FillCivilianSlots(home, player, factory);
            }
            game.GetGalaxy().FlushCreatedEntities();
            ASSERT_TRUE(row.hasFactory || HasCivilianSlot(home, factory) == !row.isHomeFull);
            SetStocks(player, true);
            factoryPrice = home.GetIPlanetPtr()->modules.GetModulePrice(factory).credits;

            BuildAI& buildAI = player.GetBuildAI();
            BuildPlanetModulesAI& civilian = buildAI.GetModulesAI(PlanetModuleBuildType::Civilian);
            civilian.BuildList(true);
            isListed = IsListed(civilian.GetPriorityBuildList(), PlanetModuleRoleType::CAPITALSHIPFACTORY);
            pUpgraded = buildAI.GetPlanetUpgradesAI().ChoosePlanetForPath(PlanetUpgradePathType::CivilianModules, true);
            civilian.ProcessTurn();
            factoriesAfterTurn = CountCapitalShipFactories(player);
            spending = buildAI.GetSpending(BuildSpendingType::PlanetModuleLogistics);
            civilian.BuildList(true);
            isListedAgain = IsListed(civilian.GetPriorityBuildList(), PlanetModuleRoleType::CAPITALSHIPFACTORY);
            game.GetGalaxy().FlushCreatedEntities();
        };
        Harness harness(options);
        harness.RunNewGame(1);

        EXPECT_EQ(isListed, row.isListed);
        EXPECT_EQ(factoriesAfterTurn, row.hasFactory || row.isOrdered ? 1 : 0);
        if (row.isOrdered)
        {
            EXPECT_GE(spending, factoryPrice) << "the credits paid are recorded";
        }
        EXPECT_EQ(isListedAgain, row.isListed && !row.isOrdered) << "one factory is enough";
        if (row.isListed)
        {
            EXPECT_EQ(pUpgraded, row.isHomeUpgraded ? pHome : nullptr);
        }
    }
}

enum class Waiting
{
    // No order waits for a planet.
    Nothing,
    // The factory's order waits at the outpost.
    AtOutpost,
    // The outpost it waited at has been taken by the enemy.
    AtLostOutpost,
    // The outpost's civilian slots are at their last stage.
    AtFullGrownOutpost,
};

struct WaitRow
{
    const char* name;
    Waiting waiting;
    // The module planner finds a free slot for the factory (and so orders it rather than wait).
    bool hasFreeSlot;
    // The planet upgrade planner raises the outpost's civilian slots for it.
    bool isOutpostUpgraded;
};

// The capital ship factory's order, refused at an outpost for want of a civilian slot, waits for
// that outpost. The home has a slot free, but the module planner's planet choice did not take it
// (a planet where the seat's forces do not outmatch the enemy's is not taken, nor one that already
// has the module the planner wants). The planet upgrade planner raises the slots of the planet the
// order waits at, even though another planet has a slot: it asks the module planner's own question.
// A planet lost since, or one whose civilian slots can grow no more, holds the order no longer:
// the module planner looks at every owned planet again and finds the home's slot.
TEST(CapitalShipPlannerGameTest, TheCivilianSlotsGrowWhereTheFactoryOrderWaits)
{
    const WaitRow rows[] = {
        {"nothing waits", Waiting::Nothing, true, false},
        {"the order waits at the outpost", Waiting::AtOutpost, false, true},
        {"the outpost it waited at is lost", Waiting::AtLostOutpost, true, false},
        {"the outpost's slots can grow no more", Waiting::AtFullGrownOutpost, true, false},
    };
    for (const WaitRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        Harness::Options options = SeatGame();
        bool isFactoryHead = false;
        bool hasFreeSlot = !row.hasFreeSlot;
        const Entity* pUpgraded = nullptr;
        const Entity* pOutpost = nullptr;
        options.setUp = [&](Game& game)
        {
            IPlayer& player = Seat(game, SEAT);
            Entity& home = *player.GetHomePlanet();
            JoinConstructors(player);
            const EntityDefName factory = ModuleName(player, L"CapitalFactory");
            ASSERT_NE(PlaceModule(home, ModuleName(player, L"FrigateFactory"), 2.5f), nullptr);
            const std::vector<Entity*> free = Testing::FreeHomeSystemPlanets(game.GetGalaxy(), player);
            ASSERT_GE(free.size(), 1u);
            Entity& outpost = *free[0];
            pOutpost = &outpost;
            outpost.GetIPlanetPtr()->ChangeOwner(SEAT, IPlanet::OWNER_CHANGE_OTHER);
            PlanetUpgradePath& path =
                *outpost.GetIPlanetPtr()->GetPlanetUpgrade().GetPath(PlanetUpgradePathType::CivilianModules);
            if (row.waiting == Waiting::AtFullGrownOutpost)
            {
                path.SetCurrentStageDirectly(path.GetMaxLevel());
            }
            FillCivilianSlots(outpost, player, factory);
            ASSERT_FALSE(HasCivilianSlot(outpost, factory));
            ASSERT_TRUE(HasCivilianSlot(home, factory));
            ASSERT_EQ(path.GetCanQueueNextStageStatus(false, UISimulationContext::Simulation) ==
                          PlanetUpgradePathCanQueueNextStageStatus::LASTSTAGEUPGRADED,
                      row.waiting == Waiting::AtFullGrownOutpost);
            if (row.waiting == Waiting::AtLostOutpost)
            {
                outpost.GetIPlanetPtr()->ChangeOwner(ENEMY, IPlanet::OWNER_CHANGE_OTHER);
            }
            game.GetGalaxy().FlushCreatedEntities();
            SetStocks(player, true);

            BuildAI& buildAI = player.GetBuildAI();
            BuildPlanetModulesAI& civilian = buildAI.GetModulesAI(PlanetModuleBuildType::Civilian);
            civilian.BuildList(true);
            const Entity* const pHead = civilian.GetHead(true);
            isFactoryHead =
                pHead != nullptr && IPlanetModule::GetEntityRoleType(pHead) == PlanetModuleRoleType::CAPITALSHIPFACTORY;
            if (!isFactoryHead)
            {
                return;
            }
            civilian.SetPlanetToUpgrade(row.waiting == Waiting::Nothing ? nullptr : &outpost);
            hasFreeSlot = civilian.HasFreeSlotSomewhere(*pHead);
            pUpgraded = buildAI.GetPlanetUpgradesAI().ChoosePlanetForPath(PlanetUpgradePathType::CivilianModules, true);
        };
        Harness harness(options);
        harness.RunNewGame(1);

        ASSERT_TRUE(isFactoryHead);
        EXPECT_EQ(hasFreeSlot, row.hasFreeSlot);
        EXPECT_EQ(pUpgraded, row.isOutpostUpgraded ? pOutpost : nullptr);
    }
}

} // namespace CapitalShipPlanner
} // namespace
} // namespace Yarv

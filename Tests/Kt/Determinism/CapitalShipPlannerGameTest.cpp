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

} // namespace CapitalShipPlanner
} // namespace
} // namespace Yarv

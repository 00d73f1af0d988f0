#include "Kt/Command/CommandSystem.h"
#include "Kt/Command/Types/CreateFleetCommand.h"
#include "Kt/Command/Types/ToggleAutoJoinFleetCommand.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/Interfaces/IFleet.h"
#include "Kt/Entity/Interfaces/IFleetMember.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IShipBuilder.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"

#include <gtest/gtest.h>
#include <vector>

namespace Yarv
{
namespace
{

using Determinism::CheckSums;
using Determinism::FirstDifference;
using Determinism::Harness;

// The fleet is ordered at tick 2 and stands by the save; the scout's switch is toggled before the
// save, the ships that may join are launched after it.
constexpr int FLEET_GAME_TICKS = 120;
constexpr int FLEET_GAME_SAVE_TICK = 30;
constexpr int FLEET_ORDER_TICK = 2;
constexpr int FIRST_SCOUT_TICK = 8;
constexpr int TOGGLE_TICK = 10;
constexpr int LAUNCH_TICK = 40;

// The ids of what the script made, the same in every run.
struct FleetGameSeen
{
    int firstScoutID = -1;
    int lightID = -1;
    int secondScoutID = -1;
    int computerLightID = -1;
    int computerFleetID = -1;
};

// What the end of a run shows of them.
struct FleetGameOutcome
{
    int playerFleetSize = 0;
    bool isLightInPlayerFleet = false;
    bool isSecondScoutInFleet = true;
    bool isFirstScoutSwitchedOn = false;
    bool isComputerLightInFleet = true;
};

Entity* GetStar(Galaxy& galaxy)
{
    return *galaxy.GetEntityListOfType(EntityType::Star).Begin();
}

std::vector<Entity*> GetPlayerShips(Galaxy& galaxy, int playerIndex)
{
    std::vector<Entity*> ships;
    for (const EntityType::Enum type : {EntityType::CapitalShip, EntityType::Frigate})
    {
        const EntityList& list = galaxy.GetEntityListOfType(type);
        for (EntityList::ConstIterator i = list.Begin(); i != list.End(); ++i)
        {
            if (IPlayerOwned::GetEntityPlayerOwnerIndex(*i) == playerIndex)
            {
                ships.push_back(*i);
            }
        }
    }
    return ships;
}

int Launch(Galaxy& galaxy, const wchar_t* definition, int playerIndex)
{
    Entity* const pShip =
        GetStar(galaxy)->GetIShipBuilderPtr()->LaunchShip(EntityDefName(definition), playerIndex, nullptr, false);
    return pShip != nullptr ? pShip->GetEntityID() : -1;
}

// The Halden (this machine's player) order their five at the star into a fleet; the computer's Sorr
// get one from the game. Ships built at the star then join by their definitions' switches: a light
// frigate joins, a scout does not, and the computer's new frigate never does; a scout switched on by
// command keeps its switch. Two runs agree on every tick, and so does a run continued from
// a save taken between the fleet's making and the launches.
TEST(FleetGameTest, BuiltShipsJoinTheFleetAtTheirStarAlikeInEveryRunAndAcrossASave)
{
    FleetGameSeen seen;
    FleetGameOutcome outcome;
    Harness::Options options{4711, 0, Harness::GalaxyKind::Skirmish};
    options.isOrderingShips = false;
    options.script = [&seen](Game& game, int tick)
    {
        Galaxy& galaxy = game.GetGalaxy();
        const int local = galaxy.GetPlayerSystem().GetActivePlayerIndex();
        ASSERT_EQ(local, 0);
        if (tick == FLEET_ORDER_TICK)
        {
            CreateFleetCommand create;
            for (const Entity* pShip : GetPlayerShips(galaxy, local))
            {
                create.shipIDs.PushBack(pShip->GetEntityID());
            }
            game.GetCommandSystem().SendCommand(create);
            Entity* const pFleet = IFleet::CreateFleet(GetPlayerShips(galaxy, 1));
            ASSERT_NE(pFleet, nullptr);
            seen.computerFleetID = pFleet->GetEntityID();
        }
        if (tick == FIRST_SCOUT_TICK)
        {
            seen.firstScoutID = Launch(galaxy, L"Frigate_Halden_Scout", local);
        }
        if (tick == TOGGLE_TICK)
        {
            ToggleAutoJoinFleetCommand toggle;
            toggle.entityIDs.PushBack(seen.firstScoutID);
            game.GetCommandSystem().SendCommand(toggle);
        }
        if (tick == LAUNCH_TICK)
        {
            seen.lightID = Launch(galaxy, L"Frigate_Halden_Light", local);
            seen.secondScoutID = Launch(galaxy, L"Frigate_Halden_Scout", local);
            seen.computerLightID = Launch(galaxy, L"Frigate_Sorr_Light", 1);
        }
    };
    options.inspectAtEnd = [&seen, &outcome](Game& game)
    {
        Galaxy& galaxy = game.GetGalaxy();
        const Entity* const pLight = galaxy.GetEntityByID(seen.lightID);
        const Entity* const pFleet = IFleetMember::GetEntityFleet(pLight);
        outcome.playerFleetSize = pFleet != nullptr ? pFleet->GetIFleetPtr()->GetShips().Size() : 0;
        outcome.isLightInPlayerFleet = pFleet != nullptr && IPlayerOwned::GetEntityPlayerOwnerIndex(pFleet) == 0;
        outcome.isSecondScoutInFleet =
            IFleetMember::GetEntityFleet(galaxy.GetEntityByID(seen.secondScoutID)) != nullptr;
        const Entity* const pFirstScout = galaxy.GetEntityByID(seen.firstScoutID);
        outcome.isFirstScoutSwitchedOn =
            pFirstScout != nullptr && pFirstScout->GetIFleetMemberPtr()->IsAutoJoinFleetEnabled();
        outcome.isComputerLightInFleet =
            IFleetMember::GetEntityFleet(galaxy.GetEntityByID(seen.computerLightID)) != nullptr;
    };
    Harness harness(options);

    const CheckSums first = harness.RunNewGame(FLEET_GAME_TICKS, FLEET_GAME_SAVE_TICK, L"FleetGame");
    EXPECT_TRUE(outcome.isLightInPlayerFleet);
    EXPECT_EQ(outcome.playerFleetSize, 6);
    EXPECT_FALSE(outcome.isSecondScoutInFleet);
    EXPECT_TRUE(outcome.isFirstScoutSwitchedOn) << "the toggle executed";
    EXPECT_FALSE(outcome.isComputerLightInFleet);

    const CheckSums second = harness.RunNewGame(FLEET_GAME_TICKS);
    EXPECT_EQ(FirstDifference(first, second), -1);

    outcome = FleetGameOutcome();
    const CheckSums continued = harness.ContinueSavedGame(L"FleetGame", FLEET_GAME_TICKS);
    ASSERT_EQ(continued.size(), first.size() - FLEET_GAME_SAVE_TICK);
    EXPECT_EQ(FirstDifference(continued, CheckSums(first.begin() + FLEET_GAME_SAVE_TICK, first.end())), -1);
    EXPECT_TRUE(outcome.isLightInPlayerFleet);
    EXPECT_EQ(outcome.playerFleetSize, 6);
    EXPECT_FALSE(outcome.isSecondScoutInFleet);
    EXPECT_TRUE(outcome.isFirstScoutSwitchedOn) << "the save kept the switch";
}

} // namespace
} // namespace Yarv

#include "Engine/Math/Vector3.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Command/Types/SetCapitalShipUseAbilityCommand.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/Interfaces/IAbility.h"
#include "Kt/Entity/Interfaces/IAbilityContainer.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISpatialModification.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Galaxy/GalaxyPosition.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"

#include <gtest/gtest.h>

namespace Yarv
{
namespace
{

using Determinism::CheckSums;
using Determinism::Harness;

constexpr int COLONIZE_ORDER_TICK = 2;
// The colonists land some 10 s after the cast: the save falls between the cast and the landing.
constexpr int COLONIZE_SAVE_TICK = 500;
constexpr int COLONIZE_GAME_TICKS = 2500;
const wchar_t* const HALDEN_COLONIZE = L"Ability_Halden_Colonize";

// Set by the galaxy's set-up, the same in every run.
int g_ColonizedPlanetID = -1;
int g_ColonyShipID = -1;

// Puts the ship beside the planet, in its gravity well.
void PlaceBesidePlanet(Entity& ship, Entity& planet)
{
    const float clear = ISpatial::GetEntityRadius(&planet) + 2000.0f;
    GalaxyBasis basis;
    basis.rotation.SetOrientation(Vector3(-1.0f, 0.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f));
    basis.position = ISpatial::GetEntityPosition(&planet) + Vector3(clear, 0.0f, 0.0f);
    ship.GetISpatialModificationPtr()->SetSpatialBasis(basis);
    ship.GetIChildPtr()->SetParent(&planet);
}

// A Halden colony ship of player 0 waits beside the first planet of the galaxy that nobody holds
// and that it may settle.
void PlaceColonyShip(Game& game)
{
    Galaxy& galaxy = game.GetGalaxy();
    Entity& star = **galaxy.GetEntityListOfType(EntityType::Star).Begin();
    Entity* pShip = Harness::PlaceShip(game, star, L"Frigate_Halden_Colony", 0, Vector3(0.0f, 0.0f, 20000.0f),
                                       Vector3(1.0f, 0.0f, 0.0f));
    galaxy.FlushCreatedEntities();
    g_ColonyShipID = pShip->GetEntityID();
    g_ColonizedPlanetID = -1;
    const IAbility& colonize =
        *pShip->GetIAbilityContainerPtr()->FindAbility(EntityDefName(HALDEN_COLONIZE))->GetIAbilityPtr();
    const EntityList& planets = galaxy.GetEntityListOfType(EntityType::Planet);
    for (auto it = planets.Begin(); it != planets.End() && g_ColonizedPlanetID == -1; ++it)
    {
        if (IPlayerOwned::GetEntityPlayerOwnerIndex(*it) != -1)
        {
            continue;
        }
        PlaceBesidePlanet(*pShip, **it);
        if (colonize.CanTargetEntity(*it, false, false, false, false))
        {
            g_ColonizedPlanetID = (*it)->GetEntityID();
            Harness::PrepareWellForBattle(game, **it);
        }
    }
    galaxy.FlushCreatedEntities();
    ASSERT_NE(g_ColonizedPlanetID, -1);
}

struct ColonizeOutcome
{
    int colonizingPlayer = -2;
    int owner = -2;
};

ColonizeOutcome InspectColonizedPlanet(Game& game)
{
    ColonizeOutcome outcome;
    Entity* pPlanet = game.GetGalaxy().GetEntityByID(g_ColonizedPlanetID);
    if (pPlanet != nullptr)
    {
        outcome.colonizingPlayer = pPlanet->GetIPlanetPtr()->GetColonizingPlayerIndex();
        outcome.owner = IPlayerOwned::GetEntityPlayerOwnerIndex(pPlanet);
    }
    return outcome;
}

// Player 0 orders its colony ship to settle a free planet; the ship casts, the colonists land and
// the planet becomes player 0's. Two runs agree on every tick, and so does one continued from a save
// taken after the cast and before the landing, which settles the planet all the same.
TEST(ColonizeGameTest, AColonyShipSettlesAPlanetByItsAbilityAlikeInEveryRunAndAcrossASaveMidCast)
{
    Harness::Options options{4711, 0, Harness::GalaxyKind::Shipped};
    options.localPlayerIndex = 0;
    options.isCommanding = false;
    options.setUp = &PlaceColonyShip;
    ColonizeOutcome atSave;
    options.script = [&atSave](Game& game, int tick)
    {
        if (tick == COLONIZE_ORDER_TICK)
        {
            SetCapitalShipUseAbilityCommand use;
            use.targetterID = g_ColonyShipID;
            use.targetID = g_ColonizedPlanetID;
            use.abilityType = EntityDefName(HALDEN_COLONIZE);
            game.GetCommandSystem().SendCommand(use);
        }
        else if (tick == COLONIZE_SAVE_TICK)
        {
            atSave = InspectColonizedPlanet(game);
        }
    };
    ColonizeOutcome outcome;
    options.inspectAtEnd = [&outcome](Game& game) { outcome = InspectColonizedPlanet(game); };
    Harness harness(options);

    const CheckSums first = harness.RunNewGame(COLONIZE_GAME_TICKS, COLONIZE_SAVE_TICK, L"ColonizeGame");
    EXPECT_EQ(atSave.colonizingPlayer, 0) << "the save falls while the colonists are on their way";
    EXPECT_EQ(atSave.owner, -1);
    EXPECT_EQ(outcome.owner, 0);

    const CheckSums second = harness.RunNewGame(COLONIZE_GAME_TICKS);
    ASSERT_EQ(Determinism::FirstDifference(first, second), -1);

    outcome = ColonizeOutcome();
    const CheckSums continued = harness.ContinueSavedGame(L"ColonizeGame", COLONIZE_GAME_TICKS);
    ASSERT_EQ(continued.size(), first.size() - COLONIZE_SAVE_TICK);
    for (size_t i = 0; i < continued.size(); ++i)
    {
        ASSERT_EQ(continued[i], first[COLONIZE_SAVE_TICK + i]) << "tick " << COLONIZE_SAVE_TICK + i;
    }
    EXPECT_EQ(outcome.owner, 0);
}

} // namespace
} // namespace Yarv

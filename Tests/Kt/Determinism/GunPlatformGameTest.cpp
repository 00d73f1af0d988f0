/*
 * Plays a 1500-tick game in which a planet's gun platform shoots at an enemy frigate, and checks
 * that a second run and a run continued from a save match the first one. The harness calls the
 * script on each tick, which builds the platform early and brings in the raider later; at the end
 * of a run the inspection hook copies the result into one shared outcome. The save falls between
 * the two events, so the continued run gets its platform from the save but its raider from the
 * script.
 */
#include "Engine/Math/Vector3.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/IBuildOverTime.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/IWeaponOwner.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyPosition.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"

#include <gtest/gtest.h>
#include <string>

namespace Yarv
{
namespace
{

using Determinism::CheckSums;
using Determinism::Harness;

// The order matters: build (2), save (300), raid (400), end (1500). A save after the raid would no
// longer show that a loaded platform opens fire on a newcomer.
constexpr int GUN_PLATFORM_BUILD_TICK = 2;
constexpr int GUN_PLATFORM_SAVE_TICK = 300;
constexpr int GUN_PLATFORM_RAID_TICK = 400;
constexpr int GUN_PLATFORM_GAME_TICKS = 1500;
constexpr const wchar_t* GUN_PLATFORM = L"PlanetModule_Halden_GunPlatform";

// Looks the planet up by its definition's name in whichever game it is given, so no entity pointer
// is carried from one run to the next. The first match wins; null if there is none.
Entity* FindGunPlatformPlanet(Game& game)
{
    const EntityList& planets = game.GetGalaxy().GetEntityListOfType(EntityType::Planet);
    for (EntityList::ConstIterator it = planets.ConstBegin(); it != planets.ConstEnd(); ++it)
    {
        if (std::wstring((*it)->GetEntityDef()->GetName().GetText()) == L"Planet_Barren")
        {
            return *it;
        }
    }
    return nullptr;
}

Entity* FindGunPlatform(Game& game)
{
    Entity* const pPlanet = FindGunPlatformPlanet(game);
    const EntityList& modules = pPlanet->GetIPlanetPtr()->modules.GetAllModules();
    for (EntityList::ConstIterator it = modules.ConstBegin(); it != modules.ConstEnd(); ++it)
    {
        // The platform is told from other modules by its weapon interface, not by its name.
        if ((*it)->GetIWeaponOwnerPtr() != nullptr)
        {
            return *it;
        }
    }
    return nullptr;
}

// The middle of the placement ring: edges at 1000 and 2000 would give 1500. Building and raiding
// both use it, which keeps the raider's offset measured from the platform.
float GetGunPlatformDistance(Entity& planet)
{
    const EntityDefName type(GUN_PLATFORM);
    const PlanetModules& modules = planet.GetIPlanetPtr()->modules;
    return 0.5f * (modules.GetNearPlacementDistance(type) + modules.GetFarPlacementDistance(type));
}

// Player 0 holds the barren planet and has a finished gun platform there, half way between the near
// and far edges of its ring.
void BuildGunPlatform(Game& game)
{
    Entity* const pPlanet = FindGunPlatformPlanet(game);
    // A failed ASSERT leaves only this helper; the test itself runs on and fails at its later
    // checks.
    ASSERT_NE(pPlanet, nullptr);
    IPlanet& planet = *pPlanet->GetIPlanetPtr();
    planet.ChangeOwner(0, IPlanet::OWNER_CHANGE_OTHER);
    Harness::PrepareWellForBattle(game, *pPlanet);
    const GalaxyPosition at =
        ISpatial::GetEntityPosition(pPlanet) + Vector3(GetGunPlatformDistance(*pPlanet), 0.0f, 0.0f);
    ASSERT_NE(planet.modules.AddModule(at, nullptr, EntityDefName(GUN_PLATFORM), true, false), nullptr);
    game.GetGalaxy().FlushCreatedEntities();
}

// A Sorr light frigate comes out 1200 beyond the platform, within the gun's reach.
void PlaceGunPlatformRaider(Game& game)
{
    Entity* const pPlanet = FindGunPlatformPlanet(game);
    ASSERT_NE(pPlanet, nullptr);
    // Same +x axis as the platform, with the last vector pointing back towards it. Owner 2 is the
    // index the inspection looks for.
    Harness::PlaceShip(game, *pPlanet, L"Frigate_Sorr_Light", 2,
                       Vector3(GetGunPlatformDistance(*pPlanet) + 1200.0f, 0.0f, 0.0f), Vector3(-1.0f, 0.0f, 0.0f));
    game.GetGalaxy().FlushCreatedEntities();
}

// The defaults fail the first run's expectations, so a platform that was never found cannot pass.
struct GunPlatformOutcome
{
    int weaponCount = 0;
    bool isFinished = false;
    float raiderDamageTaken = 0.0f;
};

GunPlatformOutcome InspectGunPlatform(Game& game)
{
    GunPlatformOutcome outcome;
    if (Entity* const pPlatform = FindGunPlatform(game))
    {
        outcome.weaponCount = pPlatform->GetIWeaponOwnerPtr()->GetNumWeapons();
        outcome.isFinished = pPlatform->GetIBuildOverTimePtr()->IsConstructionFinished();
    }
    const EntityList& frigates = game.GetGalaxy().GetEntityListOfType(EntityType::Frigate);
    for (EntityList::ConstIterator it = frigates.ConstBegin(); it != frigates.ConstEnd(); ++it)
    {
        if (IPlayerOwned::GetEntityPlayerOwnerIndex(*it) == 2)
        {
            const IDamage& damage = *(*it)->GetIDamagePtr();
            // Lost hull and lost shields both count: 50 hull and 80 shield points down add 130.
            outcome.raiderDamageTaken += damage.GetMaxHullPoints() - damage.GetCurrentHullPoints() +
                                         damage.GetMaxShieldPoints() - damage.GetCurrentShieldPoints();
        }
    }
    return outcome;
}

// A finished gun platform makes its gun with it and fires at an enemy frigate within its reach by
// itself; two runs agree on every tick, and a game loaded from a save keeps the platform firing.
TEST(GunPlatformGameTest, AGunPlatformFiresAtAnEnemyShipAlikeInEveryRunAndAfterALoad)
{
    Harness::Options options{4711, 0, Harness::GalaxyKind::Shipped};
    options.localPlayerIndex = 0;
    options.isCommanding = false;
    options.script = [](Game& game, int tick)
    {
        if (tick == GUN_PLATFORM_BUILD_TICK)
        {
            BuildGunPlatform(game);
        }
        else if (tick == GUN_PLATFORM_RAID_TICK)
        {
            PlaceGunPlatformRaider(game);
        }
    };
    GunPlatformOutcome outcome;
    options.inspectAtEnd = [&outcome](Game& game) { outcome = InspectGunPlatform(game); };
    Harness harness(options);

    const CheckSums first = harness.RunNewGame(GUN_PLATFORM_GAME_TICKS, GUN_PLATFORM_SAVE_TICK, L"GunPlatformGame");
    // Copied now because the hook overwrites the shared outcome at the end of every run.
    const GunPlatformOutcome firstOutcome = outcome;
    EXPECT_EQ(firstOutcome.weaponCount, 1);
    EXPECT_TRUE(firstOutcome.isFinished);
    EXPECT_GT(firstOutcome.raiderDamageTaken, 0.0f);

    const CheckSums second = harness.RunNewGame(GUN_PLATFORM_GAME_TICKS);
    ASSERT_EQ(Determinism::FirstDifference(first, second), -1);

    // Loaded before the raider came, the platform fires at it shot for shot as in the uninterrupted
    // game: its hull and shields (which the raider's fire wears down) came back with it.
    const CheckSums continued = harness.ContinueSavedGame(L"GunPlatformGame", GUN_PLATFORM_GAME_TICKS);
    // One sum per tick leaves 1500 - 300 = 1200 here, and the first continued sum lines up with
    // index 300 of the full run.
    ASSERT_EQ(continued.size(), first.size() - GUN_PLATFORM_SAVE_TICK);
    EXPECT_EQ(Determinism::FirstDifference(continued, CheckSums(first.begin() + GUN_PLATFORM_SAVE_TICK, first.end())),
              -1);
    EXPECT_EQ(outcome.weaponCount, firstOutcome.weaponCount);
    EXPECT_EQ(outcome.isFinished, firstOutcome.isFinished);
    // Compared exactly, without a tolerance, since the continued run must repeat the same
    // arithmetic.
    EXPECT_EQ(outcome.raiderDamageTaken, firstOutcome.raiderDamageTaken);
}

} // namespace
} // namespace Yarv

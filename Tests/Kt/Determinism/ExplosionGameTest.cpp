#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IMesh.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Render/Effect/ExplosionEffect.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Yarv
{
namespace
{

using Determinism::CheckSums;
using Determinism::Harness;

// The Halden battleship of the duel dies at KILL_TICK with death effects; the save falls while its
// explosion plays (every capital ship explosion lasts at least three seconds), and the runs go on
// until well after it was released. The duel's own first death comes much later.
constexpr int KILL_TICK = 100;
constexpr int SAVE_TICK = 200;
constexpr int END_TICK = 700;

// What each tick showed of the battleship, seen before the tick ran.
struct Sighting
{
    bool isPresent = false;
    bool isDead = false;
    bool isMeshVisible = false;
    bool isTargeted = false;
    int debris = 0;
};

struct Watch
{
    int victimID = -1;
    float totalPlayTime = 0.0f;
    float makeMeshInvisibleTime = 0.0f;
    std::vector<Sighting> sightings;
};

Entity* FindHaldenBattleship(Galaxy& galaxy)
{
    const EntityList& ships = galaxy.GetEntityListOfType(EntityType::CapitalShip);
    for (auto it = ships.Begin(); it != ships.End(); ++it)
    {
        if (IPlayerOwned::GetEntityPlayerOwnerIndex(*it) == 0)
        {
            return *it;
        }
    }
    return nullptr;
}

void Look(Game& game, int tick, Watch& watch)
{
    Galaxy& galaxy = game.GetGalaxy();
    if (tick == KILL_TICK)
    {
        Entity* const pVictim = FindHaldenBattleship(galaxy);
        ASSERT_NE(pVictim, nullptr);
        watch.victimID = pVictim->GetEntityID();
        pVictim->GetIDamagePtr()->Kill(true);
        const ExplosionEffectDef* const pDef = pVictim->GetIDamagePtr()->GetDeathExplosion()->GetCurrentDefinition();
        ASSERT_NE(pDef, nullptr) << "the shipped battleship explodes";
        watch.totalPlayTime = pDef->totalPlayTime;
        watch.makeMeshInvisibleTime = pDef->makeMeshInvisibleTime;
    }
    Sighting sighting;
    sighting.debris = galaxy.GetEntityListOfType(EntityType::Debris).Size();
    Entity* const pVictim = watch.victimID >= 0 ? galaxy.GetEntityByID(watch.victimID) : nullptr;
    if (pVictim != nullptr)
    {
        sighting.isPresent = true;
        sighting.isDead = IDamage::IsEntityDead(pVictim);
        sighting.isMeshVisible = pVictim->GetIMeshPtr()->IsMeshVisible();
        const EntityList& frigates = galaxy.GetEntityListOfType(EntityType::Frigate);
        for (auto it = frigates.Begin(); it != frigates.End(); ++it)
        {
            const IAttacker* const pAttacker = (*it)->GetIAttackerPtr();
            sighting.isTargeted |= pAttacker != nullptr && pAttacker->GetCurrentTarget() == pVictim;
        }
    }
    watch.sightings.push_back(sighting);
}

// A ship killed with death effects stays where it died, dead, while its explosion plays: nobody aims
// at it, its hull disappears at the explosion's make-invisible time, and it is
// released (leaving its debris) once the explosion's total play time has passed. Two runs agree on
// every tick, and so does a run continued from a save taken in mid-explosion.
TEST(ExplosionGameTest, AShipKilledWithEffectsExplodesForItsPlayTimeThenGoesAlikeInEveryRunAndAcrossASave)
{
    Watch watch;
    Harness::Options options{4711, 0, Harness::GalaxyKind::Duel};
    options.script = [&watch](Game& game, int tick) { Look(game, tick, watch); };
    Harness harness(options);

    const CheckSums first = harness.RunNewGame(END_TICK, SAVE_TICK, L"Explosion");
    ASSERT_EQ(static_cast<int>(watch.sightings.size()), END_TICK);
    ASSERT_GE(watch.victimID, 0);
    EXPECT_GE(watch.totalPlayTime, 1.5f);
    EXPECT_LE(watch.totalPlayTime, 4.0f);

    int releaseTick = -1;
    int hideTick = -1;
    for (int tick = KILL_TICK + 1; tick < END_TICK; ++tick)
    {
        const Sighting& sighting = watch.sightings[tick];
        if (!sighting.isPresent)
        {
            releaseTick = tick;
            break;
        }
        EXPECT_TRUE(sighting.isDead) << "tick " << tick;
        EXPECT_FALSE(sighting.isTargeted) << "tick " << tick;
        EXPECT_EQ(sighting.debris, 0) << "the wreck is left when the explosion ends, tick " << tick;
        if (hideTick < 0 && !sighting.isMeshVisible)
        {
            hideTick = tick;
        }
        if (hideTick >= 0)
        {
            EXPECT_FALSE(sighting.isMeshVisible) << "tick " << tick;
        }
    }
    // Each tick plays 0.01 s of the explosion, from the tick of the death on.
    const int playTicks = static_cast<int>(std::lround(watch.totalPlayTime * 100.0f));
    const int hideTicks = static_cast<int>(std::lround(watch.makeMeshInvisibleTime * 100.0f));
    ASSERT_GT(releaseTick, 0) << "the ship was never released";
    EXPECT_GE(releaseTick - KILL_TICK, playTicks);
    EXPECT_LE(releaseTick - KILL_TICK, playTicks + 2);
    EXPECT_GE(hideTick - KILL_TICK, hideTicks);
    EXPECT_LE(hideTick - KILL_TICK, hideTicks + 2);
    EXPECT_GT(watch.sightings[releaseTick].debris, 0);
    EXPECT_LT(SAVE_TICK, releaseTick) << "the save must fall inside the explosion";

    const Watch firstWatch = watch;
    watch = Watch();
    const CheckSums second = harness.RunNewGame(END_TICK);
    ASSERT_EQ(Determinism::FirstDifference(first, second), -1);
    EXPECT_EQ(watch.totalPlayTime, firstWatch.totalPlayTime);

    // The continued game starts past the kill: it learns the victim from the first run.
    watch = Watch();
    watch.victimID = firstWatch.victimID;
    watch.sightings.resize(SAVE_TICK);
    const CheckSums continued = harness.ContinueSavedGame(L"Explosion", END_TICK);
    ASSERT_EQ(continued.size(), first.size() - SAVE_TICK);
    for (size_t i = 0; i < continued.size(); ++i)
    {
        ASSERT_EQ(continued[i], first[SAVE_TICK + i]) << "tick " << SAVE_TICK + i;
    }
    ASSERT_EQ(watch.sightings.size(), firstWatch.sightings.size());
    for (int tick = SAVE_TICK; tick < END_TICK; ++tick)
    {
        EXPECT_EQ(watch.sightings[tick].isPresent, firstWatch.sightings[tick].isPresent) << "tick " << tick;
        EXPECT_EQ(watch.sightings[tick].isMeshVisible, firstWatch.sightings[tick].isMeshVisible) << "tick " << tick;
    }
}

} // namespace
} // namespace Yarv

#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/ICapitalShip.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IFleetMember.h"
#include "Kt/Entity/Interfaces/IMesh.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IParent.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerStats.h"
#include "Kt/Player/PlayerSystem.h"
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

// The Halden battleship of the duel dies at EXPLOSION_KILL_TICK with death effects; the save falls while its
// explosion plays (every capital ship explosion lasts at least three seconds), and the runs go on
// until well after it was released. The duel's own first death comes much later.
constexpr int EXPLOSION_KILL_TICK = 100;
constexpr int EXPLOSION_SAVE_TICK = 200;
constexpr int EXPLOSION_END_TICK = 700;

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
    if (tick == EXPLOSION_KILL_TICK)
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

    const CheckSums first = harness.RunNewGame(EXPLOSION_END_TICK, EXPLOSION_SAVE_TICK, L"Explosion");
    ASSERT_EQ(static_cast<int>(watch.sightings.size()), EXPLOSION_END_TICK);
    ASSERT_GE(watch.victimID, 0);
    EXPECT_GE(watch.totalPlayTime, 1.5f);
    EXPECT_LE(watch.totalPlayTime, 4.0f);

    int releaseTick = -1;
    int hideTick = -1;
    for (int tick = EXPLOSION_KILL_TICK + 1; tick < EXPLOSION_END_TICK; ++tick)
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
    EXPECT_GE(releaseTick - EXPLOSION_KILL_TICK, playTicks);
    EXPECT_LE(releaseTick - EXPLOSION_KILL_TICK, playTicks + 2);
    EXPECT_GE(hideTick - EXPLOSION_KILL_TICK, hideTicks);
    EXPECT_LE(hideTick - EXPLOSION_KILL_TICK, hideTicks + 2);
    EXPECT_GT(watch.sightings[releaseTick].debris, 0);
    EXPECT_LT(EXPLOSION_SAVE_TICK, releaseTick) << "the save must fall inside the explosion";

    const Watch firstWatch = watch;
    watch = Watch();
    const CheckSums second = harness.RunNewGame(EXPLOSION_END_TICK);
    ASSERT_EQ(Determinism::FirstDifference(first, second), -1);
    EXPECT_EQ(watch.totalPlayTime, firstWatch.totalPlayTime);

    // The continued game starts past the kill: it learns the victim from the first run.
    watch = Watch();
    watch.victimID = firstWatch.victimID;
    watch.sightings.resize(EXPLOSION_SAVE_TICK);
    const CheckSums continued = harness.ContinueSavedGame(L"Explosion", EXPLOSION_END_TICK);
    ASSERT_EQ(continued.size(), first.size() - EXPLOSION_SAVE_TICK);
    for (size_t i = 0; i < continued.size(); ++i)
    {
        ASSERT_EQ(continued[i], first[EXPLOSION_SAVE_TICK + i]) << "tick " << EXPLOSION_SAVE_TICK + i;
    }
    ASSERT_EQ(watch.sightings.size(), firstWatch.sightings.size());
    for (int tick = EXPLOSION_SAVE_TICK; tick < EXPLOSION_END_TICK; ++tick)
    {
        EXPECT_EQ(watch.sightings[tick].isPresent, firstWatch.sightings[tick].isPresent) << "tick " << tick;
        EXPECT_EQ(watch.sightings[tick].isMeshVisible, firstWatch.sightings[tick].isMeshVisible) << "tick " << tick;
    }
}

// What the galaxy, the well and the owner make of the battleship, seen before a tick ran (and before
// the script's kill and record use of that tick).
struct DyingShipStanding
{
    bool isLiveChild = false;
    bool isLiveCapitalShipOfWell = false;
    bool isDeadChild = false;
    bool isOwnedAtWell = false;
    bool isInFleet = false;
    bool isListedByOwner = false;
    int usedCapitalShipSlots = 0;
    int currentCapitalShips = 0;
    int deadShipLevel = 0;
};

struct DyingShipRoll
{
    int victimID = -1;
    EntityDefName victimType;
    Entity* pWell = nullptr;
    std::vector<DyingShipStanding> standings;
};

// The battleship climbs to level 3 and dies at EXPLOSION_KILL_TICK; a little later its owner's resurrection
// record is used up, as by a rebuilt ship of its type (EXPLOSION_RECORD_USED_TICK, before the save).
constexpr int EXPLOSION_DYING_LEVEL = 3;
constexpr int EXPLOSION_RECORD_USED_TICK = EXPLOSION_KILL_TICK + 20;

void StandDyingShip(Game& game, int tick, DyingShipRoll& dyingRoll)
{
    Galaxy& galaxy = game.GetGalaxy();
    IPlayer& owner = *galaxy.GetPlayerSystem().GetNormalPlayer(0)->GetIPlayerPtr();
    if (tick == EXPLOSION_KILL_TICK)
    {
        Entity* const pVictim = FindHaldenBattleship(galaxy);
        ASSERT_NE(pVictim, nullptr);
        dyingRoll.victimID = pVictim->GetEntityID();
        dyingRoll.victimType = pVictim->GetEntityDef()->GetName();
        dyingRoll.pWell = IChild::GetEntityOrbitBody(pVictim);
        ASSERT_NE(dyingRoll.pWell, nullptr);
    }
    DyingShipStanding standing;
    standing.usedCapitalShipSlots = owner.GetUsedCapitalShipSlots(UISimulationContext::Simulation);
    standing.currentCapitalShips =
        owner.GetPlayerStats().GetEntityCount(PlayerEntityCountKind::Current, PlayerEntityCountType::AllCapitalShips);
    if (dyingRoll.victimID >= 0)
    {
        standing.deadShipLevel = owner.GetDeadShipLevel(dyingRoll.victimType);
    }
    Entity* const pVictim = dyingRoll.victimID >= 0 ? galaxy.GetEntityByID(dyingRoll.victimID) : nullptr;
    if (pVictim != nullptr && dyingRoll.pWell != nullptr)
    {
        const IParent& well = *dyingRoll.pWell->GetIParentPtr();
        standing.isLiveChild = well.GetChildren().Contains(pVictim);
        standing.isLiveCapitalShipOfWell = well.GetCapitalShips().Contains(pVictim);
        standing.isDeadChild = well.GetDeadChildren().Contains(pVictim);
        const PlayerOrbitBodyInfo* const pInfo = dyingRoll.pWell->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(0);
        standing.isOwnedAtWell = pInfo != nullptr && (pInfo->GetOwnedChildren().Contains(pVictim) ||
                                                      pInfo->GetOwnedCapitalShips().Contains(pVictim));
        standing.isInFleet = pVictim->GetIFleetMemberPtr()->GetFleet() != nullptr;
        standing.isListedByOwner = owner.GetOwnedCapitalShips().Contains(pVictim);
    }
    dyingRoll.standings.push_back(standing);
    // What the tick is seen with happens after the sighting.
    if (tick == EXPLOSION_KILL_TICK)
    {
        pVictim->GetICapitalShipPtr()->SetExperienceLevel(EXPLOSION_DYING_LEVEL, false);
        pVictim->GetIDamagePtr()->Kill(true);
    }
    if (tick == EXPLOSION_RECORD_USED_TICK)
    {
        owner.ClearDeadShipLevel(dyingRoll.victimType);
    }
}

// From the end of the tick it died in, a dying battleship is gone from its well's living children,
// its owner's view of the well, its fleet, the ship slots and the count of living capital ships,
// and its level waits for a rebuilt ship; it stays on its owner's list of capital ships until it is
// released. A save taken in mid-explosion leaves the record as the owner left it: after a rebuilt
// ship used it up, the continued game does not record the death a second time.
TEST(ExplosionGameTest, ADyingShipCountsForNothingAndItsDeathIsRecordedOnceAcrossASave)
{
    DyingShipRoll dyingRoll;
    Harness::Options options{4711, 0, Harness::GalaxyKind::Duel};
    options.script = [&dyingRoll](Game& game, int tick) { StandDyingShip(game, tick, dyingRoll); };
    Harness harness(options);

    const CheckSums first = harness.RunNewGame(EXPLOSION_END_TICK, EXPLOSION_SAVE_TICK, L"DyingShip");
    ASSERT_EQ(static_cast<int>(dyingRoll.standings.size()), EXPLOSION_END_TICK);
    const DyingShipStanding& before = dyingRoll.standings[EXPLOSION_KILL_TICK];
    EXPECT_TRUE(before.isLiveChild);
    EXPECT_TRUE(before.isLiveCapitalShipOfWell);
    EXPECT_TRUE(before.isOwnedAtWell);
    EXPECT_TRUE(before.isListedByOwner);
    EXPECT_GE(before.usedCapitalShipSlots, 1);

    int releaseTick = -1;
    for (int tick = EXPLOSION_KILL_TICK + 1; tick < EXPLOSION_END_TICK && releaseTick < 0; ++tick)
    {
        const DyingShipStanding& dying = dyingRoll.standings[tick];
        if (!dying.isDeadChild && !dying.isListedByOwner)
        {
            releaseTick = tick;
            break;
        }
        EXPECT_FALSE(dying.isLiveChild) << "tick " << tick;
        EXPECT_FALSE(dying.isLiveCapitalShipOfWell) << "tick " << tick;
        EXPECT_TRUE(dying.isDeadChild) << "tick " << tick;
        EXPECT_FALSE(dying.isOwnedAtWell) << "tick " << tick;
        EXPECT_FALSE(dying.isInFleet) << "tick " << tick;
        EXPECT_TRUE(dying.isListedByOwner) << "tick " << tick;
        EXPECT_EQ(dying.currentCapitalShips, before.currentCapitalShips - 1) << "tick " << tick;
        EXPECT_EQ(dying.deadShipLevel, tick <= EXPLOSION_RECORD_USED_TICK ? EXPLOSION_DYING_LEVEL : 0)
            << "tick " << tick;
    }
    ASSERT_GT(releaseTick, EXPLOSION_SAVE_TICK) << "the save must fall inside the explosion";
    // The owner's ship slots are counted again on its next update after the death.
    EXPECT_EQ(dyingRoll.standings[EXPLOSION_SAVE_TICK].usedCapitalShipSlots, before.usedCapitalShipSlots - 1);
    EXPECT_EQ(dyingRoll.standings[EXPLOSION_END_TICK - 1].deadShipLevel, 0);

    const DyingShipRoll firstDyingRoll = dyingRoll;
    dyingRoll = DyingShipRoll();
    dyingRoll.victimID = firstDyingRoll.victimID;
    dyingRoll.victimType = firstDyingRoll.victimType;
    dyingRoll.pWell = nullptr;
    dyingRoll.standings.resize(EXPLOSION_SAVE_TICK);
    const CheckSums continued = harness.ContinueSavedGame(L"DyingShip", EXPLOSION_END_TICK);
    ASSERT_EQ(continued.size(), first.size() - EXPLOSION_SAVE_TICK);
    for (size_t i = 0; i < continued.size(); ++i)
    {
        ASSERT_EQ(continued[i], first[EXPLOSION_SAVE_TICK + i]) << "tick " << EXPLOSION_SAVE_TICK + i;
    }
    ASSERT_EQ(dyingRoll.standings.size(), firstDyingRoll.standings.size());
    for (int tick = EXPLOSION_SAVE_TICK; tick < EXPLOSION_END_TICK; ++tick)
    {
        EXPECT_EQ(dyingRoll.standings[tick].deadShipLevel, 0) << "tick " << tick;
        EXPECT_EQ(dyingRoll.standings[tick].usedCapitalShipSlots, firstDyingRoll.standings[tick].usedCapitalShipSlots)
            << "tick " << tick;
    }
}

// The frigates whose moves name the entity, and those whose orders do.
struct NamingFrigates
{
    int moving = 0;
    int ordered = 0;
};

NamingFrigates CountFrigatesNaming(Galaxy& galaxy, const Entity* pTarget)
{
    NamingFrigates count;
    const EntityList& frigates = galaxy.GetEntityListOfType(EntityType::Frigate);
    for (auto it = frigates.Begin(); it != frigates.End(); ++it)
    {
        const IMove::MoveSegmentList& segments = (*it)->GetIMovePtr()->GetSegments();
        bool isNaming = false;
        for (auto segment = segments.Begin(); segment != segments.End(); ++segment)
        {
            isNaming = isNaming || (*segment).m_target == pTarget;
        }
        count.moving += isNaming ? 1 : 0;
        count.ordered += (*it)->GetIOrderPtr()->NamesEntity(pTarget) ? 1 : 0;
    }
    return count;
}

// A move taken after a death may still name the wreck while its explosion plays, as a fighter
// forming up on its dead carrier flies to the carrier's place; so may an order. Saved in
// mid-explosion, the move and the order come back with the load: the loaded game sums as the saved
// one and plays on alike on every tick, the first included.
TEST(ExplosionGameTest, AMoveAndAnOrderTowardsAWreckMadeAfterItsDeathComeBackWithTheLoad)
{
    constexpr int moveTick = 150;
    int victimID = -1;
    // What the save's tick finds, before it runs: in the first run as saved, in the continued one
    // as loaded.
    NamingFrigates atSave;
    Harness::Options options{4711, 0, Harness::GalaxyKind::Duel};
    options.script = [&](Game& game, int tick)
    {
        Galaxy& galaxy = game.GetGalaxy();
        if (tick == EXPLOSION_KILL_TICK)
        {
            Entity* const pVictim = FindHaldenBattleship(galaxy);
            ASSERT_NE(pVictim, nullptr);
            victimID = pVictim->GetEntityID();
            pVictim->GetIDamagePtr()->Kill(true);
        }
        Entity* const pWreck = victimID >= 0 ? galaxy.GetEntityByID(victimID) : nullptr;
        if (tick == moveTick && pWreck != nullptr)
        {
            // The Sorr's light frigate moves there by itself, its scout by an order.
            std::vector<Entity*> sorr;
            const EntityList& frigates = galaxy.GetEntityListOfType(EntityType::Frigate);
            for (auto it = frigates.Begin(); it != frigates.End(); ++it)
            {
                if (IPlayerOwned::GetEntityPlayerOwnerIndex(*it) == 1)
                {
                    sorr.push_back(*it);
                }
            }
            ASSERT_EQ(sorr.size(), 2u);
            sorr[0]->GetIMovePtr()->GoToTargetWithOffset(Vector3(0.0f, 300.0f, 0.0f), pWreck);
            sorr[1]->GetIOrderPtr()->PushMoveArbitraryOrder(Vector3(0.0f, -300.0f, 0.0f), pWreck, IOrder::Clear);
        }
        if (tick == EXPLOSION_SAVE_TICK && pWreck != nullptr && IDamage::IsEntityDead(pWreck))
        {
            atSave = CountFrigatesNaming(galaxy, pWreck);
        }
    };
    Harness harness(options);

    const CheckSums first = harness.RunNewGame(EXPLOSION_END_TICK, EXPLOSION_SAVE_TICK, L"MoveToWreck");
    EXPECT_EQ(atSave.moving, 2) << "at the save the wreck still explodes and two frigates move to it";
    EXPECT_EQ(atSave.ordered, 1) << "one of them by an order";

    const NamingFrigates saved = atSave;
    atSave = NamingFrigates();
    const CheckSums continued = harness.ContinueSavedGame(L"MoveToWreck", EXPLOSION_END_TICK);
    EXPECT_EQ(atSave.moving, saved.moving);
    EXPECT_EQ(atSave.ordered, saved.ordered);
    ASSERT_EQ(continued.size(), first.size() - EXPLOSION_SAVE_TICK);
    EXPECT_EQ(Determinism::FirstDifference(CheckSums(first.begin() + EXPLOSION_SAVE_TICK, first.end()), continued), -1);
}

} // namespace
} // namespace Yarv

#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"
#include "Tests/Kt/Galaxy/EntityNamesIndexCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

using Determinism::CheckSums;
using Determinism::Harness;

constexpr int SKIRMISH_TICKS = 6000;
// After the fleets have closed in and the first shots, before the fight is decided.
constexpr int SKIRMISH_SAVE_TICK = 2000;
constexpr int SKIRMISH_NAMES_CHECK_PERIOD = 10;

struct SkirmishOutcome
{
    int livingShips[2] = {0, 0};
    // The living ships' nearest approach to the middle between the fleets' starts, along the axis
    // they started on.
    float nearestToMiddle[2] = {1e30f, 1e30f};
};

SkirmishOutcome InspectSkirmish(Game& game)
{
    SkirmishOutcome outcome;
    Galaxy& galaxy = game.GetGalaxy();
    const Entity* const pStar = *galaxy.GetEntityListOfType(EntityType::Star).Begin();
    for (const EntityType::Enum type : {EntityType::CapitalShip, EntityType::Frigate})
    {
        const EntityList& ships = galaxy.GetEntityListOfType(type);
        for (auto it = ships.Begin(); it != ships.End(); ++it)
        {
            const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(*it);
            if (IDamage::IsEntityDead(*it) || owner < 0 || owner > 1)
            {
                continue;
            }
            ++outcome.livingShips[owner];
            const float x = ISpatial::GetVectorBetween(pStar, *it).x;
            const float fromMiddle = x < 0.0f ? -x : x;
            outcome.nearestToMiddle[owner] =
                fromMiddle < outcome.nearestToMiddle[owner] ? fromMiddle : outcome.nearestToMiddle[owner];
        }
    }
    return outcome;
}

// Two fleets of five stand at one star out of each other's weapon range, and no command is sent:
// their order AI finds the enemy, closes in and fights until ships die. Two runs agree on every
// tick, and so does a run continued from a save taken in mid-fight. All along, the indexes that
// tell the attackers, units and movers of a ship that dies or goes hold every one that names it.
TEST(SkirmishTest, FleetsAtOneWellEngageByThemselvesAlikeInEveryRunAndAcrossASave)
{
    Harness::Options options{4711, 0, Harness::GalaxyKind::Skirmish};
    options.isCommanding = false;
    SkirmishOutcome outcome;
    options.inspectAtEnd = [&outcome](Game& game) { outcome = InspectSkirmish(game); };
    int mostTargetsHeld = 0;
    std::vector<std::string> faults;
    options.script = [&mostTargetsHeld, &faults](Game& game, int tick)
    {
        if (tick % SKIRMISH_NAMES_CHECK_PERIOD == 0)
        {
            const Testing::EntityNamesTally tally = Testing::CheckEntityNamesIndexes(game.GetGalaxy());
            mostTargetsHeld = std::max(mostTargetsHeld, tally.attackerTargets);
            for (const std::string& fault : tally.faults)
            {
                if (faults.size() < 20)
                {
                    faults.push_back("tick " + std::to_string(tick) + ": " + fault);
                }
            }
        }
    };
    Harness harness(options);

    const CheckSums first = harness.RunNewGame(SKIRMISH_TICKS, SKIRMISH_SAVE_TICK, L"Skirmish");
    const SkirmishOutcome firstOutcome = outcome;
    for (int player = 0; player < 2; ++player)
    {
        SCOPED_TRACE(player);
        // Both sides lost ships and both still stand: they fought each other, not a helpless target.
        EXPECT_LT(firstOutcome.livingShips[player], 5);
        EXPECT_GT(firstOutcome.livingShips[player], 0);
        // They started 3500 from the middle at least; they closed in to fire.
        EXPECT_LT(firstOutcome.nearestToMiddle[player], 3000.0f);
    }

    const CheckSums second = harness.RunNewGame(SKIRMISH_TICKS);
    ASSERT_EQ(second.size(), first.size());
    EXPECT_EQ(Determinism::FirstDifference(first, second), -1);

    const CheckSums continued = harness.ContinueSavedGame(L"Skirmish", SKIRMISH_TICKS);
    ASSERT_EQ(continued.size(), first.size() - SKIRMISH_SAVE_TICK);
    const CheckSums rest(first.begin() + SKIRMISH_SAVE_TICK, first.end());
    EXPECT_EQ(Determinism::FirstDifference(rest, continued), -1);
    EXPECT_EQ(outcome.livingShips[0], firstOutcome.livingShips[0]);
    EXPECT_EQ(outcome.livingShips[1], firstOutcome.livingShips[1]);
    EXPECT_GT(mostTargetsHeld, 0);
    EXPECT_EQ(faults, std::vector<std::string>());
}

} // namespace
} // namespace Yarv

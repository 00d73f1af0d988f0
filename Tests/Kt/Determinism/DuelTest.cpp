#include "Engine/DataStructures/UISimulationContext.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/ICapitalShip.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IStats.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerStats.h"
#include "Kt/Player/PlayerSystem.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"

#include <gtest/gtest.h>

namespace Yarv
{
namespace
{

using Determinism::CheckSums;
using Determinism::Harness;

// Long enough for the Sorr pair to die and for the wreckage of the last to be still drifting; the
// save falls after the first shots and before the first death.
constexpr int DUEL_TICKS = 4000;
constexpr int DUEL_SAVE_TICK = 1000;

// What a finished duel left in the galaxy.
struct Outcome
{
    int livingShips[2] = {0, 0};
    int killedFrigates = 0;
    int lostFrigates = 0;
    float battleshipExperience = 0.0f;
    float battleshipKills = 0.0f;
    float bountyOnLoser = 0.0f;
    int debris = 0;
};

Outcome Inspect(Game& game)
{
    Outcome outcome;
    Galaxy& galaxy = game.GetGalaxy();
    for (const EntityType::Enum type : {EntityType::CapitalShip, EntityType::Frigate})
    {
        const EntityList& ships = galaxy.GetEntityListOfType(type);
        for (auto it = ships.Begin(); it != ships.End(); ++it)
        {
            const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(*it);
            if (!IDamage::IsEntityDead(*it) && owner >= 0 && owner < 2)
            {
                ++outcome.livingShips[owner];
            }
            if (type == EntityType::CapitalShip && owner == 0)
            {
                outcome.battleshipExperience = (*it)->GetICapitalShipPtr()->GetExperiencePoints();
                outcome.battleshipKills = (*it)->GetIStatsPtr()->GetStat(IStats::NumFrigatesKilled);
            }
        }
    }
    PlayerSystem& players = galaxy.GetPlayerSystem();
    const PlayerStats& haldenStats = players.GetNormalPlayer(0)->GetIPlayerPtr()->GetPlayerStats();
    const PlayerStats& sorrStats = players.GetNormalPlayer(1)->GetIPlayerPtr()->GetPlayerStats();
    outcome.killedFrigates =
        haldenStats.GetEntityCount(PlayerEntityCountKind::Killed, PlayerEntityCountType::AllFrigates);
    outcome.lostFrigates = sorrStats.GetEntityCount(PlayerEntityCountKind::Lost, PlayerEntityCountType::AllFrigates);
    outcome.bountyOnLoser = players.GetTotalBountyOnPlayer(1, UISimulationContext::Simulation);
    outcome.debris = galaxy.GetEntityListOfType(EntityType::Debris).Size();
    return outcome;
}

// A Halden battleship and heavy frigate meet a Sorr light frigate and scout at rest, in range. They
// fight by themselves until the Sorr pair is dead: the Halden collect the bounty on the Sorr and
// the battleship its experience, both sides count the kills, the wrecks leave debris. Two runs of
// the seed agree on every tick, and so does a run continued from a save taken in mid-fight.
TEST(DuelTest, TwoFleetsFightToOneSidesDeathAlikeInEveryRunAndAcrossASave)
{
    Harness::Options options{4711, 0, Harness::GalaxyKind::Duel};
    Outcome outcome;
    options.inspectAtEnd = [&outcome](Game& game) { outcome = Inspect(game); };
    Harness harness(options);

    const CheckSums first = harness.RunNewGame(DUEL_TICKS, DUEL_SAVE_TICK, L"Duel");
    const Outcome firstOutcome = outcome;
    EXPECT_EQ(firstOutcome.livingShips[1], 0);
    EXPECT_EQ(firstOutcome.livingShips[0], 2);
    EXPECT_EQ(firstOutcome.killedFrigates, 2);
    EXPECT_EQ(firstOutcome.lostFrigates, 2);
    EXPECT_GT(firstOutcome.battleshipExperience, 0.0f);
    EXPECT_LT(firstOutcome.bountyOnLoser, 300.0f);
    EXPECT_GT(firstOutcome.debris, 0);

    const CheckSums second = harness.RunNewGame(DUEL_TICKS);
    ASSERT_EQ(second.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i)
    {
        ASSERT_EQ(second[i], first[i]) << "tick " << i;
    }

    const CheckSums continued = harness.ContinueSavedGame(L"Duel", DUEL_TICKS);
    ASSERT_EQ(continued.size(), first.size() - DUEL_SAVE_TICK);
    for (size_t i = 0; i < continued.size(); ++i)
    {
        ASSERT_EQ(continued[i], first[DUEL_SAVE_TICK + i]) << "tick " << DUEL_SAVE_TICK + i;
    }
    EXPECT_EQ(outcome.killedFrigates, firstOutcome.killedFrigates);
    EXPECT_EQ(outcome.debris, firstOutcome.debris);
}

} // namespace
} // namespace Yarv

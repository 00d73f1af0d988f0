#include "Kt/AI/PlayerAI.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/IMission.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace Yarv
{
namespace
{

using Determinism::Harness;

// Eight of each player's AI updates (every 1000 ticks) fall in this run.
constexpr int PLAYER_AI_GAME_TICKS = 8200;

// What one player's mission list holds.
struct MissionCensus
{
    int missions = 0;
    int explore = 0;
    // Missions per kind and target: a target has at most one mission of a kind.
    std::map<std::pair<int, int>, int> perKindAndTarget;
    int frigatesAndCapitalShipsWithoutAutoAttack = 0;
};

MissionCensus TakeMissionCensus(Game& game, int playerIndex)
{
    MissionCensus census;
    const IPlayer& player = *game.GetGalaxy().GetPlayerSystem().GetNormalPlayer(playerIndex)->GetIPlayerPtr();
    const EntityList& missions = player.GetMissionManagement().GetMissions();
    for (EntityList::ConstIterator it = missions.ConstBegin(); it != missions.ConstEnd(); ++it)
    {
        const IMission& mission = *(*it)->GetIMissionPtr();
        ++census.missions;
        census.explore += mission.GetMissionType() == MissionType::Explore ? 1 : 0;
        if (mission.GetTarget() != nullptr)
        {
            ++census.perKindAndTarget[{mission.GetMissionType(), mission.GetTarget()->GetEntityID()}];
        }
    }
    for (const EntityList* pShips : {&player.GetOwnedFrigates(), &player.GetOwnedCapitalShips()})
    {
        for (EntityList::ConstIterator it = pShips->ConstBegin(); it != pShips->ConstEnd(); ++it)
        {
            const IAttacker* const pAttacker = (*it)->GetIAttackerPtr();
            census.frigatesAndCapitalShipsWithoutAutoAttack +=
                pAttacker != nullptr &&
                        pAttacker->GetAutoAttackRange(UISimulationContext::Simulation) == AutoAttackRange::None
                    ? 1
                    : 0;
        }
    }
    return census;
}

// A human and a computer seat on the small random map. The human's AI stays idle: it makes no
// mission. The computer keeps two explore missions for its one planet, and however often its
// creators run, a planet gets at most one mission of each kind.
TEST(PlayerAIGameTest, OnlyTheComputerSeatMakesMissionsAndNoTargetGetsTwoOfAKind)
{
    Harness::Options options{4711, 0, Harness::GalaxyKind::Generated};
    // No run is compared: the game keeps its own checksum settings instead of summing the whole
    // galaxy on every tick.
    options.isSummedEveryTick = false;
    options.isCommanding = false;
    MissionCensus human;
    MissionCensus computer;
    options.inspectAtEnd = [&](Game& game)
    {
        human = TakeMissionCensus(game, 0);
        computer = TakeMissionCensus(game, 1);
    };
    Harness harness(options);
    harness.RunNewGame(PLAYER_AI_GAME_TICKS);

    EXPECT_EQ(human.missions, 0);
    EXPECT_EQ(computer.explore, 2);
    EXPECT_GT(computer.perKindAndTarget.size(), 0u) << "the computer wants to settle or capture somewhere";
    for (const auto& [kindAndTarget, count] : computer.perKindAndTarget)
    {
        EXPECT_EQ(count, 1) << "mission kind " << kindAndTarget.first << " on target " << kindAndTarget.second;
    }
}

// Sets the developer switch of every player AI and puts it back on at the end of the scope.
class PlayerAISwitch
{
public:
    explicit PlayerAISwitch(bool isOn) { PlayerAI::SetPlayerAISwitchOn(isOn); }
    ~PlayerAISwitch() { PlayerAI::SetPlayerAISwitchOn(true); }
    PlayerAISwitch(const PlayerAISwitch&) = delete;
    PlayerAISwitch& operator=(const PlayerAISwitch&) = delete;
};

// With the developer switch turned off halfway, the computer seat's next update releases all its
// missions and leaves none of its ships without auto-attack.
TEST(PlayerAIGameTest, TheDeveloperSwitchOffReleasesTheComputerSeatsMissions)
{
    Harness::Options options{4711, 0, Harness::GalaxyKind::Generated};
    // No run is compared: the game keeps its own checksum settings instead of summing the whole
    // galaxy on every tick.
    options.isSummedEveryTick = false;
    options.isCommanding = false;
    MissionCensus computer;
    int missionsBeforeSwitch = 0;
    options.script = [&missionsBeforeSwitch](Game& game, int tick)
    {
        if (tick == PLAYER_AI_GAME_TICKS / 2)
        {
            missionsBeforeSwitch = TakeMissionCensus(game, 1).missions;
            PlayerAI::SetPlayerAISwitchOn(false);
        }
    };
    options.inspectAtEnd = [&](Game& game) { computer = TakeMissionCensus(game, 1); };
    const PlayerAISwitch restore(true);
    Harness harness(options);
    harness.RunNewGame(PLAYER_AI_GAME_TICKS);

    EXPECT_GT(missionsBeforeSwitch, 0);
    EXPECT_EQ(computer.missions, 0);
    EXPECT_EQ(computer.frigatesAndCapitalShipsWithoutAutoAttack, 0);
}

} // namespace
} // namespace Yarv

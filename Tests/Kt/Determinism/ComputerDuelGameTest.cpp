#include "Engine/Math/Vector3.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IMission.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlanetConnection.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

using Determinism::CheckSums;
using Determinism::Harness;

constexpr int DUEL_ATTACKER = 0;
constexpr int DUEL_DEFENDER = 1;
constexpr int DUEL_GAME_TICKS_PER_MINUTE = 6000;
// The defender's home falls a little after three minutes since the defender buys research: four
// leave the siege time to finish.
constexpr int COMPUTER_DUEL_TICKS = 4 * DUEL_GAME_TICKS_PER_MINUTE;
// The siege the attacker starts with: bombers and their escort at the defender's home.
constexpr int DUEL_SIEGE_FRIGATES = 6;
constexpr int DUEL_HEAVY_FRIGATES = 6;

Entity* FindDuelOutpost(const Entity& home)
{
    // The wells one lane from the home, then those one lane further: the first planet met.
    std::vector<const Entity*> ring = {&home};
    std::vector<const Entity*> seen = {&home};
    for (int depth = 0; depth < 3; ++depth)
    {
        std::vector<const Entity*> next;
        for (const Entity* pWell : ring)
        {
            const EntityList& lanes = pWell->GetIOrbitBodyPtr()->GetPhaseLaneConnections();
            for (auto it = lanes.Begin(); it != lanes.End(); ++it)
            {
                Entity* const pOther = (*it)->GetIPlanetConnectionPtr()->GetOtherEndPoint(pWell);
                if (pOther == nullptr || std::find(seen.begin(), seen.end(), pOther) != seen.end())
                {
                    continue;
                }
                if (pOther->GetIPlanetPtr() != nullptr)
                {
                    return pOther;
                }
                seen.push_back(pOther);
                next.push_back(pOther);
            }
        }
        ring = next;
    }
    return nullptr;
}

std::wstring DuelRaceOf(const Entity& player)
{
    const std::wstring name = player.GetEntityDef()->GetName().GetText();
    const size_t underscore = name.find(L'_');
    return underscore == std::wstring::npos ? name : name.substr(underscore + 1);
}

// The head start, so that the duel is decided within CI seconds: the attacker holds a planet near
// the defender's home, knows the whole map, and has a siege fleet of its own race standing at the
// defender's home. Everything else (finding the
// target, planning the attack, staffing the mission, bombing, and the game's end) is the game's.
void GiveTheAttackerAHeadStart(Game& game)
{
    Galaxy& galaxy = game.GetGalaxy();
    PlayerSystem& players = galaxy.GetPlayerSystem();
    IPlayer& attacker = *players.GetNormalPlayer(DUEL_ATTACKER)->GetIPlayerPtr();
    IPlayer& defender = *players.GetNormalPlayer(DUEL_DEFENDER)->GetIPlayerPtr();
    ASSERT_TRUE(attacker.IsPlayerAIControlled());
    ASSERT_TRUE(defender.IsPlayerAIControlled());
    Entity* const pHome = defender.GetHomePlanet();
    ASSERT_NE(pHome, nullptr);
    Entity* const pOutpost = FindDuelOutpost(*pHome);
    ASSERT_NE(pOutpost, nullptr);
    pOutpost->GetIPlanetPtr()->ChangeOwner(DUEL_ATTACKER, IPlanet::OWNER_CHANGE_OTHER);
    for (const EntityType::Enum type : {EntityType::Planet, EntityType::Star})
    {
        const EntityList& wells = galaxy.GetEntityListOfType(type);
        for (auto it = wells.Begin(); it != wells.End(); ++it)
        {
            (*it)->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(DUEL_ATTACKER)->MarkDetected();
        }
    }
    const std::wstring race = DuelRaceOf(*players.GetNormalPlayer(DUEL_ATTACKER));
    const std::wstring siege = L"Frigate_" + race + L"_Siege";
    const std::wstring heavy = L"Frigate_" + race + L"_Heavy";
    for (int i = 0; i < DUEL_SIEGE_FRIGATES + DUEL_HEAVY_FRIGATES; ++i)
    {
        const float offset = 3000.0f * static_cast<float>(i - (DUEL_SIEGE_FRIGATES + DUEL_HEAVY_FRIGATES) / 2);
        Harness::PlaceShip(game, *pHome, (i < DUEL_SIEGE_FRIGATES ? siege : heavy).c_str(), DUEL_ATTACKER,
                           Vector3(offset, 0.0f, 30000.0f), Vector3(0.0f, 0.0f, -1.0f));
    }
    galaxy.FlushCreatedEntities();
}

struct ComputerDuelOutcome
{
    int attackerPlanets = 0;
    int defenderPlanets = 0;
    bool hasDefenderLost = false;
    bool hasAttackerWon = false;
    int attackMissionsSeen = 0;
};

// Two computer players and no human on the generated small map, the attacker with a head start.
// The attacker's planner finds the defender's home, an attack mission takes the siege fleet and
// bombs the planet until it falls; the defender, left without a planet, is defeated and the game's
// end names the attacker the winner. The record of the whole game plays back with the same
// checksum on every tick, and a second run agrees with the first.
TEST(ComputerDuelGameTest, AComputerPlayerTakesTheOtherOutAndTheRecordPlaysBackAlike)
{
    Harness::Options options{4711, 0, Harness::GalaxyKind::Generated};
    options.humanName = nullptr;
    options.isCommanding = false;
    options.seatCount = 2;
    options.setUp = [](Game& game) { GiveTheAttackerAHeadStart(game); };
    int attackMissionsSeen = 0;
    options.script = [&attackMissionsSeen](Game& game, int tick)
    {
        if (tick % 1000 != 999)
        {
            return;
        }
        const IPlayer& attacker = *game.GetGalaxy().GetPlayerSystem().GetNormalPlayer(DUEL_ATTACKER)->GetIPlayerPtr();
        const EntityList& missions = attacker.GetMissionManagement().GetMissions();
        for (auto it = missions.Begin(); it != missions.End(); ++it)
        {
            attackMissionsSeen += (*it)->GetIMissionPtr()->GetMissionType() == MissionType::AttackPlanet ? 1 : 0;
        }
    };
    ComputerDuelOutcome outcome;
    options.inspectAtEnd = [&outcome](Game& game)
    {
        PlayerSystem& players = game.GetGalaxy().GetPlayerSystem();
        const IPlayer& attacker = *players.GetNormalPlayer(DUEL_ATTACKER)->GetIPlayerPtr();
        const IPlayer& defender = *players.GetNormalPlayer(DUEL_DEFENDER)->GetIPlayerPtr();
        outcome.attackerPlanets = attacker.GetOwnedPlanets().Size();
        outcome.defenderPlanets = defender.GetOwnedPlanets().Size();
        outcome.hasDefenderLost = defender.HasLost();
        outcome.hasAttackerWon = attacker.HasWon();
    };
    Harness harness(options);

    const CheckSums first = harness.RunNewGame(COMPUTER_DUEL_TICKS, -1, nullptr, L"ComputerDuel");
    const ComputerDuelOutcome firstOutcome = outcome;
    EXPECT_GT(attackMissionsSeen, 0) << "the attacker planned an attack";
    EXPECT_EQ(firstOutcome.defenderPlanets, 0);
    EXPECT_TRUE(firstOutcome.hasDefenderLost);
    EXPECT_TRUE(firstOutcome.hasAttackerWon);
    EXPECT_GT(firstOutcome.attackerPlanets, 0);

    const CheckSums second = harness.RunNewGame(COMPUTER_DUEL_TICKS);
    EXPECT_EQ(Determinism::FirstDifference(first, second), -1);

    int mismatches = -1;
    const CheckSums played = harness.PlayBackRecord(L"ComputerDuel", mismatches);
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(Determinism::FirstDifference(first, played), -1);
    EXPECT_TRUE(outcome.hasDefenderLost) << "the played-back game ends alike";
}

} // namespace
} // namespace Yarv

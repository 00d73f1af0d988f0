#pragma once

#include "Tests/Kt/Determinism/DeterminismHarness.h"

#include <memory>
#include <string>
#include <vector>

namespace Yarv
{

class Game;

namespace Determinism
{

// A game played as a player plays it, through the commands alone: on the generated "Random-Small"
// map the human (the local player) upgrades its home planet, builds a frigate factory and a capital
// ship factory, researches the star charts, buys on the market, pays a third player and offers it a
// cease fire, forms a fleet, moves its flagship, orders frigates, sends every ship to the planet
// beside its home where two of the enemy's light frigates wait, orders the attack on them and
// destroys them, uses its flagship's ability, docks and launches squads where a carrier holds them,
// spends its flagship's first ability point on an ability and scuttles a ship at the end. The
// computer players play their own game beside it. Before the first tick the harness makes the map
// known to the human, as the scouting would, and puts the enemy's raiders at that planet, as an
// enemy raid would: every other enemy lies stars away, beyond what ships cross in a game this long.
//
// Each step sends its command at its tick, from what the galaxy holds then (so a game continued
// from a save sends the same), and notes a measure of what the command changes before it is sent
// and a while after: a step whose measure did not move did not act.
class ScriptedGame
{
public:
    static constexpr int TICK_COUNT = 20000;
    static constexpr int SEAT_COUNT = 3;

    struct StepOutcome
    {
        std::wstring name;
        int tick = 0;
        // Whether the step found what it acts on (a carrier, a capital ship) and sent its command.
        bool isSent = false;
        bool isMeasured = false;
        double before = 0.0;
        double after = 0.0;
        bool isRiseExpected = false;
        bool HasActed() const { return isSent && isMeasured && (isRiseExpected ? after > before : before != after); }
    };

    ScriptedGame();
    ~ScriptedGame();
    ScriptedGame(const ScriptedGame&) = delete;
    ScriptedGame& operator=(const ScriptedGame&) = delete;

    // The harness's options for this game: the harness's own resource commands come with the
    // steps' when the game is commanded, neither when it is not (the same galaxy left alone). The
    // seed's map puts the enemy's home where the force closes on it from the first jump on.
    Harness::Options MakeOptions(bool isCommanding, int seed = 3);

    // What every step saw in the runs since the outcomes were last cleared.
    const std::vector<StepOutcome>& GetOutcomes() const { return m_Outcomes; }
    void ClearOutcomes();
    // Ships and planets hit or destroyed so far in the runs' galaxies, at the last tick seen.
    int GetDamagedCount() const { return m_DamagedCount; }
    // Frigates and capital ships destroyed by another player's ships so far, at the last tick seen.
    int GetKillCount() const { return m_KillCount; }
    int GetFirstCombatTick() const { return m_FirstCombatTick; }

    // Plays the steps of the tick into the game (sent before the tick runs).
    void Play(Game& game, int tick);

private:
    struct Step;
    // What the harness does to every new game alike, commanded or not, before its record starts.
    static void Prepare(Game& game);
    void Measure(Game& game, int tick);

    std::vector<Step> m_Steps;
    std::vector<StepOutcome> m_Outcomes;
    int m_DamagedCount = 0;
    int m_KillCount = 0;
    int m_FirstCombatTick = -1;
};

} // namespace Determinism
} // namespace Yarv

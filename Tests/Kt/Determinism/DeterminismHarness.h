#pragma once

#include "Kt/Core/GameSaveSystem.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Yarv
{

class Game;

namespace Determinism
{

// The per-tick checksums of a run: entry i is the checksum cached in the run's i-th tick.
using CheckSums = std::vector<int32_t>;

// Runs whole games the way the program runs them (the game's own tick, commands through the command
// system, saves and records through their files) with the full galaxy checksum on every tick, so
// that two runs can be compared tick by tick. Whatever the simulation comes to hold, these runs
// cover it: a field left out of a save, a draw from the wrong random stream or a dependence on
// addresses shows as a difference.
//
// The harness sets the settings up for its runs and puts them back to their defaults afterwards.
// Files go to the per-user folders of the running program (a scratch folder under test).
class Harness
{
public:
    // Where a new game's galaxy comes from.
    enum class GalaxyKind
    {
        // The shipped data placed directly: ten players, a few stars and planets.
        Shipped,
        // The generator's "Random-Small" map from the run's seed, with a human and a computer seat,
        // as the start-game command builds it.
        Generated,
    };

    struct Options
    {
        int seed = 4711;
        // Save form: 0 text, 1 binary.
        int archiveKind = 0;
        GalaxyKind galaxy = GalaxyKind::Shipped;
        // The player this machine plays, once the galaxy is built; -1 keeps the start's choice.
        // Another machine of the same game differs only in this.
        int localPlayerIndex = -1;
        // The script's commands, for the local player: resource changes, and orders to its first
        // capital ship. Commands act for the player who sends them, so runs that stand for other
        // players' machines leave them out.
        bool isCommanding = true;
    };

    explicit Harness(const Options& options);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // A new game of tickCount ticks. With saveTick >= 0 the game is also saved under saveName when
    // saveTick ticks have run; with a record name, the game's record is written under it at the end.
    CheckSums RunNewGame(int tickCount, int saveTick = -1, const wchar_t* saveName = nullptr,
                         const wchar_t* recordName = nullptr);
    // The saved game loaded into a fresh game and run on until tick endTick: the checksums of the
    // ticks from the save's tick on. Empty when the save did not load.
    CheckSums ContinueSavedGame(const wchar_t* saveName, int endTick);
    // The record played back in a fresh game until its ticks are used up; mismatches counts the
    // ticks whose checksum differed from the recorded one. Empty when the record was refused.
    CheckSums PlayBackRecord(const wchar_t* recordName, int& mismatches);

    // What the games' save systems tell and ask of the game around them, in place of the game's
    // own (a test that stops the writer); null puts the game's own back.
    void SetSaveEnvironment(const GameSaveSystem::Environment* pEnvironment) { m_pSaveEnvironment = pEnvironment; }

    // Starts the simulation of a new game from the seed on a galaxy of the kind.
    static void SetUpGalaxy(Game& game, GalaxyKind kind, int seed);
    // Places the shipped data into the started simulation of a game (the benchmarks build on it).
    static void PlaceShippedData(Game& game);

    // The commands the harness's games are given: the same ones at the same ticks in every run.
    static void SendScriptedCommands(Game& game, int tick, bool isCommanding);

private:
    void StartGame();
    void StopGame();
    CheckSums RunTicks(int count, int saveTick, const wchar_t* saveName);

    Options m_Options;
    const GameSaveSystem::Environment* m_pSaveEnvironment = nullptr;
    std::unique_ptr<Game> m_pGame;
};

} // namespace Determinism
} // namespace Yarv

#pragma once

#include "Kt/Core/GameSaveSystem.h"
#include "Kt/Galaxy/GalaxyScenarioFileSystem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Yarv
{

class Entity;
class Game;
class GalaxySetup;
class PlayerSetup;
class Vector3;

namespace Determinism
{

// The per-tick checksums of a run: entry i is the checksum cached in the run's i-th tick.
using CheckSums = std::vector<int32_t>;

// The index of the first tick whose checksums differ, -1 when none do: a failure names the tick.
int FirstDifference(const CheckSums& a, const CheckSums& b);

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
        // The shipped data with two small fleets facing each other at the yellow star: a Halden
        // battleship and heavy frigate against a Sorr light frigate and scout, a third player's bounty on
        // the Sorr.
        Duel,
        // The shipped data with the two first players' fleets of five placed apart at the yellow star,
        // out of each other's weapon range: the Halden (the human seat) in the west, the Sorr (the
        // computer seat) in the east.
        Skirmish,
        // The shipped data with a Halden carrier (the human seat's) at the yellow star and a Sorr light
        // frigate out of the carrier's weapon range: only fighters reach it at first.
        Carrier,
        // The shipped data with the pirate faction among the players, holding nothing yet.
        Pirates,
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
        // More of the script: called every tick of every run, after the harness's own commands
        // and before the tick runs, in a new game and in a continued one alike.
        std::function<void(Game& game, int tick)> script;
        // Called on a new game once its galaxy is built, before its first tick: the game's record
        // starts from what it leaves.
        std::function<void(Game&)> setUp;
        // Shown the game at the end of each run, before it stops.
        std::function<void(Game&)> inspectAtEnd;
        // The ticks a game's record may hold before it is full; -1 keeps the game's own limit.
        int maxRecordedTicks = -1;
        // Whether the game keeps what only drawing reads, as a game with a screen does; the harness's
        // games have none.
        bool isDrawn = false;
        // The script's commands, for the local player: resource changes, and orders to its first
        // capital ship. Commands act for the player who sends them, so runs that stand for other
        // players' machines leave them out.
        bool isCommanding = true;
        // Of the script's commands, the orders to the local player's first capital ship.
        bool isOrderingShips = true;
        // The built-in map a generated galaxy comes from, and where it lies.
        const wchar_t* mapName = GENERATED_MAP;
        int mapLocation = GalaxyScenarioFileLocation::BuiltInSmall;
        // Whether the whole galaxy is summed on every tick, as the comparisons need; otherwise the
        // game's own checksum settings hold (the benchmarks).
        bool isSummedEveryTick = true;
        // What is summed on every tick, as the setting "CalculateCheckSumDetail" names it: 3 the whole
        // galaxy, 2 the random stream and every entity's place (the quick sum, for long games).
        int checkSumDetail = 3;
        // In a long game summed by its own settings, the ticks from summedEveryTickFrom up to (not
        // including) summedEveryTickUntil are summed as isSummedEveryTick sums them: whatever a load
        // got wrong shows at the first tick after it, in every part of the galaxy.
        int summedEveryTickFrom = -1;
        int summedEveryTickUntil = -1;
        // The seats taken in a generated galaxy: the human's, then computer players'.
        int seatCount = 2;
        // The name of the human seat, as the lobby took it (from a peer, it may hold anything); null
        // seats a computer player there too.
        const wchar_t* humanName = HUMAN_NAME;
        // The host's further choices in the lobby of a generated galaxy (game options, the computer
        // seats' difficulty), made before the galaxy is built; every run and every loaded game of
        // the harness is given the same lobby.
        std::function<void(GalaxySetup&, PlayerSetup&)> chooseInLobby;
        // The lobby a saved game is continued from, made from the seats the save holds; without it
        // a continued game is given the lobby of the new one, every human back in their seat.
        std::function<void(const PlayerSetup& saved, PlayerSetup& lobby)> continueInLobby;
    };

    static constexpr const wchar_t* GENERATED_MAP = L"Random-Small";
    static constexpr const wchar_t* HUMAN_NAME = L"Harness";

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
    static void SetUpGalaxy(Game& game, GalaxyKind kind, int seed, const wchar_t* mapName = GENERATED_MAP,
                            const wchar_t* humanName = HUMAN_NAME);
    // Starts the simulation of a new game on the built-in map generated from the seed, with the
    // human's seat and computer players' up to the seat count.
    static void GenerateGalaxy(Game& game, const wchar_t* mapName, int mapLocation, int seatCount, int seed,
                               const wchar_t* humanName = HUMAN_NAME);
    // The seats of the harness's lobby, which a game holds when it loads a save as the harness does.
    static PlayerSetup MakeLobbySetup(const wchar_t* humanName = HUMAN_NAME, int seatCount = 2);
    // Places the shipped data into the started simulation of a game (the benchmarks build on it),
    // with the pirate faction as the first player after the ten normal ones when asked.
    static void PlaceShippedData(Game& game, bool hasPirates = false);
    // The well's views for the players, and the first two players seeing it: a fight there can
    // start (the sensors that would find it are not built).
    static void PrepareWellForBattle(Game& game, Entity& well);
    // A ship of the definition for the player, at the offset from the well facing along forward, set
    // up as the galaxy sets up a new ship.
    static Entity* PlaceShip(Game& game, Entity& well, const wchar_t* definition, int playerIndex,
                             const Vector3& offset, const Vector3& forward);
    // The ability's buff put on the caster at level 0 as the caster's own use of it puts it, without
    // the use's cost or wait: the mines of a minefield are laid, the ships of a creating ability made.
    static void ApplyAbilityBuff(Entity& caster, const Entity& ability);

    // The commands the harness's games are given: the same ones at the same ticks in every run.
    static void SendScriptedCommands(Game& game, int tick, bool isCommanding, bool isOrderingShips);

private:
    void StartGame();
    void StopGame();
    static void PlaceDuelFleets(Game& game);
    static void PlaceSkirmishFleets(Game& game);
    static void PlaceCarrierFleets(Game& game);
    CheckSums RunTicks(int count, int saveTick, const wchar_t* saveName);
    // The checksum settings for the tick: every tick summed, or the game's own.
    void SetCheckSumSettings(int tick) const;

    Options m_Options;
    const GameSaveSystem::Environment* m_pSaveEnvironment = nullptr;
    std::unique_ptr<Game> m_pGame;
    // The game's own checksum settings, for the ticks not summed every tick.
    int m_GameCheckSumDetail = 0;
    int m_GameCheckSumTickFrequency = 0;
};

} // namespace Determinism
} // namespace Yarv

#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/String/FixedString.h"
#include "Kt/Core/GameOptions.h"
#include "Kt/Galaxy/GalaxyGameOver.h"
#include "Kt/Galaxy/GalaxyScenario.h"

#include <cstdint>

namespace Yarv
{

class Entity;
class Galaxy;
class PlayerSystem;

// Which game is played: a map file or a random map, a preview, a saved game or a tutorial, the
// lobby's options and the rules for players who have lost. The galaxy holds one; it is the first
// block of the galaxy in a save. Every 100 ticks it decides who has won and who has lost.
class GalaxySetup : public Archivable
{
public:
    // No saved game: the setup builds its galaxy from a scenario.
    static constexpr int32_t SAVED_GAME_TYPE_INVALID = -1;

    GalaxySetup() = default;
    GalaxySetup(const GalaxySetup& other) = default;
    GalaxySetup& operator=(const GalaxySetup& other) = default;
    virtual ~GalaxySetup() = default;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // The scenario of a new game: a copy of the random map's parameters, or the map file named by
    // the location and the name. A name that is not a bare file name is refused with a report
    // (names come from the host). Answers whether the output holds the map: false when the file
    // is missing, damaged or of another version.
    bool GetScenario(GalaxyScenario& scenario) const;

    // The options that decide the game's end, copied into the facts the decision reads.
    void ApplyGameOverOptions(GalaxyGameOver::State& state) const;

    // On the ticks that check (every 100th, not in a preview or a tutorial, not suspended by the
    // debug switch): decides defeats and victories from the facts. Answers whether it checked.
    bool CheckGameOver(int tick, bool isSuspended, GalaxyGameOver::State& state) const;
    // The same from the galaxy's players: their facts are gathered, decided on, and every new win
    // or defeat is given to its player in the order it was decided. The game is networked while
    // the galaxy's game has its client connected.
    bool CheckGameOver(Galaxy& galaxy, int tick, bool isSuspended) const;
    bool CheckGameOver(Galaxy& galaxy, int tick, bool isSuspended, bool isNetworked) const;
    // The victories at once, on any tick (a pact made or broken may end the game there and then);
    // still never in a preview or a tutorial. Planet losses wait for the periodic check. Answers
    // whether it checked.
    bool CheckVictoryNow(Galaxy& galaxy) const;

    // A decided result reaches its player once: the win or the loss is recorded, a loser's AI stops
    // playing it, and the notice names the player. A player already decided is left alone.
    static void SetPlayerHasWon(Galaxy& galaxy, int playerIndex, int kind);
    static void SetPlayerHasBeenDefeated(Galaxy& galaxy, int playerIndex, int kind);

    // A normal player still playing: in a seat, not lost, and a computer, or a human who in a
    // networked game still has a client in the seat (one who has left counts no longer).
    static bool IsPlayerActive(const Entity& player, bool isNetworked);
    // A networked game: the game client is connected. A record of a networked game plays back
    // without a connection, so there its seats tell: the game was networked when a seat still
    // holds a network player, and the record decides as the game it recorded did.
    static bool IsNetworkedGame(const Galaxy& galaxy);
    static bool IsNetworkedGame(bool isClientConnected, bool isPlayingBackRecord, const PlayerSystem& players);
    // What the players hold that decides the game's end: seats, results, planets and treaties.
    static void GatherGameOverState(const Galaxy& galaxy, bool isNetworked, GalaxyGameOver::State& state);

    bool isPreview = false;
    bool useRandomScenario = false;
    GalaxyScenario randomScenario;
    FixedString<256> scenarioFileName;
    int32_t scenarioFileLocation = -1;
    FixedString<256> savedGameFileName;
    int32_t savedGameType = SAVED_GAME_TYPE_INVALID;
    int32_t tutorialType = -1;
    GameOptions gameOptions;
    bool arePlayerIndicesRandomized = true;
    bool isFullVisibilityEnabledWhenLost = true;
    bool isChatEnabledWhenLost = false;
    // Read by the user interface; not saved.
    bool isUserInterfaceFlagA = true;
    bool isUserInterfaceFlagB = false;

private:
    // Gathers the players' facts, decides, and gives every new result to its player.
    void DecideGameOver(Galaxy& galaxy, bool isNetworked, bool isPlanetLossDecided) const;
};

} // namespace Yarv

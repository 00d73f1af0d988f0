#pragma once

namespace Yarv
{

// Who has won and who has lost, decided every 100 ticks from what the players hold. The facts are
// gathered from the players, their alliances and the lobby by the galaxy setup's check; the
// decision itself depends on nothing else, so every machine decides the same.
class GalaxyGameOver
{
public:
    static constexpr int PLAYER_COUNT = 10;
    static constexpr int CHECK_PERIOD = 100;
    // The number-of-victors option: 0 (One) to 8 (Nine), or Locked (any alliance of players at
    // peace wins together).
    static constexpr int VICTORS_LOCKED = -1;

    enum Result
    {
        UNDECIDED = 0,
        WON = 1,
        LOST = 2,
    };
    enum Kind
    {
        KIND_NONE = 0,
        WIN_LAST_ALLIANCE = 1,
        WIN_DIPLOMATIC = 2,
        LOST_NO_PLANETS = 1,
        LOST_TO_DIPLOMACY = 2,
    };

    struct Player
    {
        // Human or computer slot.
        bool isSlotInUse = false;
        bool isInPlay = false;
        // In play, not lost, and a computer or a human still connected.
        bool isActive = false;
        int ownedPlanets = 0;
        // Points and the points that win, as the player's diplomacy holds them: a fraction short
        // of the threshold is short of it.
        float diplomaticPoints = 0.0f;
        float diplomaticVictoryThreshold = 0.0f;
        int result = UNDECIDED;
        int kind = KIND_NONE;
    };

    struct State
    {
        Player players[PLAYER_COUNT];
        // Mutual peace treaty between two normal players.
        bool isAtPeace[PLAYER_COUNT][PLAYER_COUNT] = {};
        bool areTeamsLocked = false;
        bool isDiplomaticVictoryEnabled = false;
        int numberOfVictors = 0;
        // The players decided by this check, in the order they were decided: each at most once,
        // as a decided player is never decided again.
        int decided[PLAYER_COUNT] = {};
        int decidedCount = 0;
    };

    static bool IsCheckTick(int tick, bool isPreview, int tutorialType, bool isSuspended)
    {
        return tick % CHECK_PERIOD == 0 && !isPreview && tutorialType == -1 && !isSuspended;
    }

    // Defeats, then diplomatic victories, then the victory of the last alliance. A player already
    // decided is never decided again. Without the planet count only the victories are decided (a
    // pact made or broken changes no planet's owner).
    static void Decide(State& state, bool isPlanetLossDecided = true);

    static void SetWon(State& state, int player, int kind, bool isPassedOn);
    static void SetDefeated(State& state, int player, int kind);
};

} // namespace Yarv

/*
 * Turns a snapshot of the players' holdings and treaties into wins and losses, in the order planet
 * loss, diplomacy, last alliance. The passes share one State, and their order matters: a loser is
 * made inactive at once, so the later passes no longer count it. Both setters change a result only
 * while it is undecided and then append the player to the decided list, which Decide empties
 * first.
 */
#include "Kt/Galaxy/GalaxyGameOver.h"

namespace Yarv
{

// A diplomatic win is passed on one step, to the partners at mutual peace, because the inner call
// turns passing on off. If 0 is at peace with 1, and 1 with 2 but not 0, a win of 0 reaches 1 and
// stops there.
void GalaxyGameOver::SetWon(State& state, int player, int kind, bool isPassedOn)
{
    Player& winner = state.players[player];
    if (winner.result == UNDECIDED)
    {
        winner.result = WON;
        winner.kind = kind;
        state.decided[state.decidedCount++] = player;
    }
    if (!isPassedOn || kind != WIN_DIPLOMATIC)
    {
        return;
    }
    for (int i = 0; i < PLAYER_COUNT; ++i)
    {
        Player& partner = state.players[i];
        if (i != player && partner.isActive && partner.result != WON && state.isAtPeace[player][i] &&
            state.isAtPeace[i][player])
        {
            SetWon(state, i, WIN_DIPLOMATIC, false);
        }
    }
}

void GalaxyGameOver::SetDefeated(State& state, int player, int kind)
{
    Player& loser = state.players[player];
    if (loser.result != UNDECIDED)
    {
        return;
    }
    loser.result = LOST;
    loser.kind = kind;
    loser.isActive = false;
    state.decided[state.decidedCount++] = player;
}

void GalaxyGameOver::Decide(State& state, bool isPlanetLossDecided)
{
    state.decidedCount = 0;
    for (int i = 0; i < PLAYER_COUNT && isPlanetLossDecided; ++i)
    {
        if (!state.players[i].isSlotInUse)
        {
            continue;
        }
        int planets = state.players[i].ownedPlanets;
        // With locked teams a player survives on its partners' planets: one who holds 0 beside a
        // partner who holds 3 counts 3 and is not defeated.
        if (state.areTeamsLocked)
        {
            for (int j = 0; j < PLAYER_COUNT; ++j)
            {
                if (j != i && state.isAtPeace[i][j] && state.isAtPeace[j][i])
                {
                    planets += state.players[j].ownedPlanets;
                }
            }
        }
        if (planets == 0)
        {
            SetDefeated(state, i, LOST_NO_PLANETS);
        }
    }

    if (state.isDiplomaticVictoryEnabled)
    {
        bool hasDiplomaticWinner = false;
        for (int i = 0; i < PLAYER_COUNT; ++i)
        {
            const Player& player = state.players[i];
            if (player.isActive && player.diplomaticPoints >= player.diplomaticVictoryThreshold && player.result != WON)
            {
                SetWon(state, i, WIN_DIPLOMATIC, true);
                hasDiplomaticWinner = true;
            }
        }
        if (hasDiplomaticWinner)
        {
            for (int i = 0; i < PLAYER_COUNT; ++i)
            {
                if (state.players[i].isSlotInUse && state.players[i].result == UNDECIDED)
                {
                    SetDefeated(state, i, LOST_TO_DIPLOMACY);
                }
            }
        }
    }

    // One active pair without mutual peace ends the check; a lone active player forms no pair and
    // goes on to win.
    int peacePairs = 0;
    for (int i = 0; i < PLAYER_COUNT; ++i)
    {
        for (int j = 0; j < PLAYER_COUNT; ++j)
        {
            if (i == j || !state.players[i].isActive || !state.players[j].isActive)
            {
                continue;
            }
            if (!(state.isAtPeace[i][j] && state.isAtPeace[j][i]))
            {
                return;
            }
            ++peacePairs;
        }
    }
    if (state.numberOfVictors != VICTORS_LOCKED && peacePairs > state.numberOfVictors + 1)
    {
        return;
    }
    // A human who has left neither blocks the alliance's victory nor shares it.
    for (int i = 0; i < PLAYER_COUNT; ++i)
    {
        if (state.players[i].isInPlay && state.players[i].isActive && state.players[i].result != LOST)
        {
            SetWon(state, i, WIN_LAST_ALLIANCE, false);
        }
    }
}

} // namespace Yarv

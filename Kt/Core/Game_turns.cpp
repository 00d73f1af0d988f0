// Lockstep turns: the host releases ticks in turns and paces them to its slowest player, every
// connected machine runs them close behind and reports its progress and checksum, and a player's
// pause request holds the whole game.

#include "Kt/Core/Game.h"

#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/String/String.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Command/Types/SimulationUpdatedCommand.h"
#include "Kt/Command/Types/TogglePausedMessageCommand.h"
#include "Kt/Command/Types/UpdatePlayerClientInfoCommand.h"
#include "Kt/Core/CheckSumSystem.h"
#include "Kt/Core/NetworkSystem.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerStats.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Window/Screens/EscapeMenuScreen.h"
#include "Kt/Window/Support/HUD.h"

namespace Yarv
{

namespace
{

// The fallback counts only while no settings are set up at all; once they are, the stored value is
// used whatever it is.
int GetIntSetting(int index, int fallback)
{
    return Settings::IsSetup() ? Settings::GetInt(index) : fallback;
}

// What a player's machine counted of its user actions, as its statistic holds it.
float GetTurnsUserActionStat(Galaxy* pGalaxy, int playerIndex)
{
    // Without a galaxy there are no players to ask, so the count is 0.
    return pGalaxy != nullptr
               ? PlayerStats::GetPlayerMiscStat(pGalaxy->GetPlayerSystem(), playerIndex, PlayerStats::USER_ACTIONS_STAT)
               : 0.0f;
}

} // namespace

// Rebuilds the host's picture of the slots from scratch. UpdateServerTurn and
// GetHostTurnTickTarget both go through it, so that they compute the tick target from the same
// kind of input.
void Game::FillSeats(ServerUpdateState::Seats& seats)
{
    for (int slot = 0; slot < ServerUpdateState::PLAYER_COUNT; ++slot)
    {
        const int networkId = GetSlotNetworkId(slot);
        const bool hasNetworkPlayer = networkId != GameProtocol::INVALID_PLAYER_ID;
        seats[slot].isConnectedHuman = hasNetworkPlayer && GetSlotStatus(slot) == SLOT_HUMAN;
        // Latency can be asked for only with a valid network id; a slot without one counts as 0
        // seconds.
        seats[slot].latency = hasNetworkPlayer ? m_pNetworkSystem->GetGameServer().GetPlayerLatency(networkId) : 0.0f;
    }
}

// Runs once per update on the host, in a fixed order: the lag verdict first, since the client info
// sent next and the decision to release a turn both read it.
void Game::UpdateServerTurn()
{
    ServerUpdateState::Seats seats;
    FillSeats(seats);
    ServerUpdateState& state = m_ServerUpdateState;
    // The previous verdict goes back in as the last argument, so the flag must survive from one
    // update to the next.
    state.isAnyPlayerLagging = ServerUpdateState::RunLagTest(
        m_PlayerSimulations, seats, GetActivePlayerIndex(),
        GetIntSetting(SettingIndex::LaggingPlayersToleranceForDropping, 500), state.isAnyPlayerLagging);

    const double now = g_TimeSystem.GetRealTime();
    if (now > state.nextClientInfoTime)
    {
        for (int slot = 0; slot < ServerUpdateState::PLAYER_COUNT; ++slot)
        {
            const int networkId = GetSlotNetworkId(slot);
            if (networkId == GameProtocol::INVALID_PLAYER_ID)
            {
                // Slots without a network player, such as a computer's, get no message.
                continue;
            }
            const PlayerSimulation& player = m_PlayerSimulations[slot];
            UpdatePlayerClientInfoCommand command;
            command.playerIndex = slot;
            command.clientInfo.averageTickUpdateTime = player.simulationUpdateTime;
            command.clientInfo.isLagging = player.isLagging;
            command.clientInfo.isMigrating = m_pNetworkSystem->IsPlayerMigrating(networkId);
            command.clientInfo.latency = seats[slot].latency;
            command.clientInfo.lastKnownTick = player.lastKnownTick;
            command.clientInfo.userActionCount = GetTurnsUserActionStat(m_pGalaxy, slot);
            m_pCommandSystem->SendCommand(command);
        }
        // The next round is counted from now and not from the time it was due, so a long hitch is
        // followed by one round of messages and not by a burst.
        state.nextClientInfoTime = now + ServerUpdateState::CLIENT_INFO_PERIOD_SECONDS;
    }

    const int target = ServerUpdateState::GetHostTurnTickTarget(m_PlayerSimulations, seats);
    // At most one turn goes out per update. With a target of 3, a queue of 3 still releases a turn
    // and a queue of 4 waits. The queue itself is not raised here, only the total of ticks sent.
    if (!m_IsMultiPlayerPaused && state.ticksQueued <= target && !state.isAnyPlayerLagging)
    {
        m_pCommandSystem->SendHostTurn();
        state.totalSentTicks += ServerUpdateState::TURN_TICKS;
    }
}

// Gives the target UpdateServerTurn would use, from freshly filled seats, without running the lag
// test.
int Game::GetHostTurnTickTarget()
{
    ServerUpdateState::Seats seats;
    FillSeats(seats);
    return ServerUpdateState::GetHostTurnTickTarget(m_PlayerSimulations, seats);
}

// Runs the released ticks of a connected machine, the host's own included. An update with nothing
// queued counts as a wait; any other settles the wait's bookkeeping first and simulates
// afterwards.
void Game::UpdateClientSimulation()
{
    ServerUpdateState& state = m_ServerUpdateState;
    const int ticks = ServerUpdateState::GetClientTicksPerUpdate(state.ticksQueued);
    if (ticks == 0)
    {
        ++state.waitCounter;
        // The comparison is strict: the page opens on the first update past the threshold. The
        // flag keeps the same stall from opening it again on the next update.
        if (state.waitCounter > ServerUpdateState::WAIT_NOTICE_UPDATES && !state.isWaitNoticeShown)
        {
            ShowNetworkStatusPage();
            // Ticks from the host close it again, unless the player closed it meanwhile.
            if (EscapeMenuScreen* const pEscapeMenu = g_HUD.GetEscapeMenu())
            {
                pEscapeMenu->MarkOpenedForStall();
            }
            state.isEscapeMenuOpenedByWait = true;
            state.isWaitNoticeShown = true;
        }
        state.history.Add(ServerUpdateState::HISTORY_WAITED);
    }
    else
    {
        // Only a menu that the wait brought up is closed here; one the player opened without a
        // stall is left alone.
        if (state.isEscapeMenuOpenedByWait)
        {
            if (EscapeMenuScreen* const pEscapeMenu = g_HUD.GetEscapeMenu())
            {
                pEscapeMenu->CloseIfOpenedForStall();
            }
            state.isEscapeMenuOpenedByWait = false;
        }
        state.hasRunTick = true;
        state.waitCounter = 0;
        state.history.Add(ticks == 1 ? ServerUpdateState::HISTORY_ONE_TICK : ServerUpdateState::HISTORY_TWO_TICKS);
    }
    // The whole batch leaves the queue before its first tick runs, so ticks released while it runs
    // are added to a count that is already right.
    state.ticksQueued -= ticks;
    ASSERT_TEXT(state.ticksQueued >= 0, L"serverUpdateTicksQueued >= 0");
    for (int i = 0; i < ticks; ++i)
    {
        RunClientTick();
    }
}

void Game::RunClientTick()
{
    const int tick = g_TimeSystem.GetTick();
    const int playerIndex = GetActivePlayerIndex();
    // The report goes out before the tick is simulated, so its checksum is the one cached by an
    // earlier tick's checksum step. Testing the game tick, not a local counter, makes all machines
    // report at the same points of the game. A machine without a normal player's seat reports
    // nothing.
    if (tick % ServerUpdateState::REPORT_PERIOD_TICKS == 0 && PlayerSystem::IsNormalPlayerIndex(playerIndex))
    {
        SimulationUpdatedCommand report;
        report.playerIndex = playerIndex;
        report.gameTimeTick = tick;
        report.checkSum = m_pCheckSumSystem->GetCachedCheckSum();
        report.simulationUpdateTime = m_TickTimeHistory.GetAverage();
        report.userActionCount = GetTurnsUserActionStat(m_pGalaxy, playerIndex);
        m_pCommandSystem->SendCommand(report);
    }
    // Only the simulation is timed, not the sending of the report; the average of these times is
    // what the next report carries.
    m_TickTimeHistory.tickStartTime = g_TimeSystem.GetRealTime();
    SimulationTick();
    m_TickTimeHistory.Add(static_cast<float>(g_TimeSystem.GetRealTime() - m_TickTimeHistory.tickStartTime));
}

// While the host migrates, UpdateSimulation calls this and returns, so no turn is released. Ticks
// already queued are worked off one per update, without progress reports or timing.
void Game::UpdateMigrationSimulation()
{
    if (m_ServerUpdateState.ticksQueued > 0)
    {
        LOG(L"doing migration simulation update.\n");
        --m_ServerUpdateState.ticksQueued;
        SimulationTick();
    }
}

void Game::AddReleasedTicks()
{
    m_ServerUpdateState.AddReleasedTicks();
}

// The reported tick is passed on together with this machine's own tick. The index comes from a
// player's report and selects an array element, so it is checked first.
void Game::ReportClientTick(int playerIndex, int tick, float updateTime)
{
    if (PlayerSystem::IsNormalPlayerIndex(playerIndex))
    {
        m_PlayerSimulations[playerIndex].ReportTick(g_TimeSystem.GetTick(), tick, updateTime);
    }
}

// Clears pacing, timing and per-player progress. The pause flag and the counts of pauses used are
// not part of it.
void Game::ResetTurnState()
{
    m_ServerUpdateState.Reset();
    m_TickTimeHistory.Clear();
    for (int i = 0; i < ServerUpdateState::PLAYER_COUNT; ++i)
    {
        m_PlayerSimulations[i].Reset();
    }
}

void Game::ToggleIsMultiPlayerPaused(int playerIndex)
{
    if (m_pCheckSumSystem->IsSyncLogOpen())
    {
        wchar_t line[64];
        String::Format(StringBuffer(line, 64), L"ToggleIsMultiPlayerPaused: GameTimeTick:%d\n", g_TimeSystem.GetTick());
        m_pCheckSumSystem->WriteToSyncLog(line);
    }
    ASSERT_TEXT(IsServerSetup(), L"g_Game.networkSystem->GetGameServer().IsSetup()");
    // The check repeats the assertion because the index is used on m_PausesUsed below, and only
    // the host may decide on a pause.
    if (!IsServerSetup() || !PlayerSystem::IsNormalPlayerIndex(playerIndex))
    {
        return;
    }
    TogglePausedMessageCommand message;
    message.playerIndex = playerIndex;
    // Any normal player may lift the pause, whoever asked for it, and lifting it uses up nothing.
    if (m_IsMultiPlayerPaused)
    {
        m_IsMultiPlayerPaused = false;
        message.isPaused = false;
        message.remainingPauseCount = 0;
    }
    else
    {
        // With 10 pauses allowed, a player who has used 9 still has 1 and gets it; after 10 the
        // remainder is 0 and the request is refused.
        const int remaining = GetIntSetting(SettingIndex::MultiPlayerMaxPauseCount, 10) - m_PausesUsed[playerIndex];
        if (remaining <= 0)
        {
            LOG(L"Game: player %d has used all %d pauses: the pause is refused.\n", playerIndex,
                m_PausesUsed[playerIndex]);
            // Leaves before any state changes, so a refused request sends no message and the game
            // runs on.
            return;
        }
        ++m_PausesUsed[playerIndex];
        m_IsMultiPlayerPaused = true;
        message.isPaused = true;
        message.remainingPauseCount = remaining;
    }
    m_pCommandSystem->SendCommand(message);
}

int Game::GetPausesUsed(int playerIndex) const
{
    return PlayerSystem::IsNormalPlayerIndex(playerIndex) ? m_PausesUsed[playerIndex] : 0;
}

} // namespace Yarv

/*
 * Does the arithmetic of lockstep turns: it averages tick durations, decides how many queued ticks
 * a client runs, sizes the host's send target and marks lagging players. RunLagTest writes
 * isLagging into the players it is given, and its caller passes the last result back in as
 * wasAnyPlayerLagging.
 */
#include "Kt/Core/ServerUpdateState.h"

namespace Yarv
{

float TickTimeHistory::GetAverage() const
{
    const int count = m_Durations.GetCount();
    if (count == 0)
    {
        return 0.0f;
    }
    float sum = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        sum += m_Durations.GetRecent(i);
    }
    return sum / static_cast<float>(count);
}

int ServerUpdateState::GetClientTicksPerUpdate(int32_t ticksQueued)
{
    if (ticksQueued > CATCH_UP_QUEUED_TICKS)
    {
        return 2;
    }
    return ticksQueued > 0 ? 1 : 0;
}

int ServerUpdateState::GetHostTurnTickTarget(const Players& players, const Seats& seats)
{
    int furthest = -1;
    int32_t mostBehind = 0;
    for (int i = 0; i < PLAYER_COUNT; ++i)
    {
        if (seats[i].isConnectedHuman && players[i].ticksBehind > mostBehind)
        {
            furthest = i;
            mostBehind = players[i].ticksBehind;
        }
    }
    if (furthest == -1)
    {
        return TURN_TICKS;
    }
    // The floor of 0.01 keeps the division below finite when no update time is known. With latency
    // 0.5, update time 0.0625 and 8 ticks behind, 0.25 / 0.0625 gives 4, so the target is 5 + 4 =
    // 9.
    const float tickTime =
        players[furthest].simulationUpdateTime > 0.01f ? players[furthest].simulationUpdateTime : 0.01f;
    const int32_t latencyTicks = static_cast<int32_t>(seats[furthest].latency * 0.5f / tickTime);
    return TURN_TICKS + (mostBehind < latencyTicks ? mostBehind : latencyTicks);
}

bool ServerUpdateState::RunLagTest(Players& players, const Seats& seats, int hostPlayerIndex, int32_t tolerance,
                                   bool wasAnyPlayerLagging)
{
    // Zero tolerance after a lag stops the state from flickering around the threshold.
    const int32_t threshold = wasAnyPlayerLagging ? 0 : tolerance;
    // With -1 nobody whose last tick is -1 or more can lag.
    const int32_t hostTick =
        hostPlayerIndex >= 0 && hostPlayerIndex < PLAYER_COUNT ? players[hostPlayerIndex].lastKnownTick : -1;
    bool isAnyLagging = false;
    for (int i = 0; i < PLAYER_COUNT; ++i)
    {
        if (!seats[i].isConnectedHuman)
        {
            continue;
        }
        players[i].isLagging = hostTick - players[i].lastKnownTick > threshold;
        isAnyLagging = isAnyLagging || players[i].isLagging;
    }
    return isAnyLagging;
}

void ServerUpdateState::AddReleasedTicks()
{
    ticksQueued += TURN_TICKS;
    totalReleasedTicks += TURN_TICKS;
}

} // namespace Yarv

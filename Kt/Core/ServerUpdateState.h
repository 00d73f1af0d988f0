#pragma once

#include "Engine/DataStructures/FixedArray.h"
#include "Kt/Player/PlayerClientInfo.h"

#include <cstdint>

namespace Yarv
{

// A ring of the last N values, oldest overwritten first.
template <typename T, int N>
class HistoryRing
{
public:
    void Add(T value)
    {
        m_Values[m_Next] = value;
        m_Next = (m_Next + 1) % N;
        if (m_Count < N)
        {
            ++m_Count;
        }
    }
    int GetCount() const { return m_Count; }
    // The newest value first.
    T GetRecent(int age) const { return m_Values[(m_Next - 1 - age + 2 * N) % N]; }
    void Clear()
    {
        m_Next = 0;
        m_Count = 0;
    }

private:
    T m_Values[N] = {};
    int m_Next = 0;
    int m_Count = 0;
};

// The real durations of the last simulation ticks, in seconds.
class TickTimeHistory
{
public:
    static constexpr int SIZE = 100;

    void Add(float seconds) { m_Durations.Add(seconds); }
    // 0 while empty.
    float GetAverage() const;
    void Clear() { m_Durations.Clear(); }

    double tickStartTime = 0.0;

private:
    HistoryRing<float, SIZE> m_Durations;
};

// The lockstep turn state of one machine: the ticks the host has released and this machine has
// not run yet, and how its client updates have kept pace. The host releases ticks in turns of
// TURN_TICKS; clients run 0, 1 or 2 of them per update to stay close behind it.
class ServerUpdateState
{
public:
    static constexpr int TURN_TICKS = 5;
    // Above this many queued ticks a client runs two per update to catch up.
    static constexpr int CATCH_UP_QUEUED_TICKS = 100;
    // Client updates in a row without a tick before the network status page opens.
    static constexpr int WAIT_NOTICE_UPDATES = 100;
    // Clients report their progress and checksum on every multiple of this tick.
    static constexpr int REPORT_PERIOD_TICKS = 100;
    static constexpr double CLIENT_INFO_PERIOD_SECONDS = 5.0;
    static constexpr int PLAYER_COUNT = 10;

    // History entries of a client update.
    static constexpr int32_t HISTORY_WAITED = 1;
    static constexpr int32_t HISTORY_TWO_TICKS = 2;
    static constexpr int32_t HISTORY_ONE_TICK = 3;

    // What the host knows of one seat when it decides its turns.
    struct Seat
    {
        // A human seat held by a connected machine.
        bool isConnectedHuman = false;
        // The game server's measured round trip to the seat's machine, in seconds.
        float latency = 0.0f;
    };
    using Seats = FixedArray<Seat, PLAYER_COUNT>;
    using Players = FixedArray<PlayerSimulation, PLAYER_COUNT>;

    // Ticks a client runs in one update with this many released ticks queued.
    static int GetClientTicksPerUpdate(int32_t ticksQueued);
    // The host sends a turn while its own queued ticks are at most this: 5, plus room for the
    // connected human furthest behind, as far as its latency covers in ticks of its speed.
    static int GetHostTurnTickTarget(const Players& players, const Seats& seats);
    // Marks each connected human as lagging when the host's own last report is more than the
    // tolerance ahead of its; after a lag the tolerance is 0 until nobody is behind. True when
    // some player lags.
    static bool RunLagTest(Players& players, const Seats& seats, int hostPlayerIndex, int32_t tolerance,
                           bool wasAnyPlayerLagging);

    // A turn executed on this machine: its ticks may run.
    void AddReleasedTicks();
    void Reset() { *this = ServerUpdateState(); }

    int32_t ticksQueued = 0;
    int32_t totalReleasedTicks = 0;
    // On the host: ticks of the turns it has sent, which its own client may not have read yet.
    int32_t totalSentTicks = 0;
    HistoryRing<int32_t, 100> history;
    int32_t waitCounter = 0;
    bool isAnyPlayerLagging = false;
    double nextClientInfoTime = 0.0;
    bool isWaitNoticeShown = false;
    bool isEscapeMenuOpenedByWait = false;
    bool hasRunTick = false;
};

} // namespace Yarv

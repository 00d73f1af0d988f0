#pragma once

#include "Engine/Platform/Os.h"

#include <cstdint>

namespace Yarv
{

// The calendar time in the local time zone.
using LocalTimeRecord = Platform::LocalTime;

// The program's clocks: real time since start-up, game time (advanced only by simulation ticks,
// the same on every machine and saved with a game) and the count of fixed update steps.
//
// Real time is kept in double seconds: a host that runs for days must still tell 0.01 s steps
// apart, which float seconds stop doing after a few hours.
class TimeSystem
{
public:
    // One tick of game time: the float 0.01 widened to double, as every machine adds it.
    static constexpr double TICK_SECONDS = static_cast<double>(0.01f);

    TimeSystem();
    ~TimeSystem();

    double GetRealTime() const;
    float GetGameTime() const;
    double GetGameSeconds() const { return m_GameSeconds; }
    int GetTick() const;
    int GetUpdateCount() const;

    void Tick();
    void CountUpdate();
    void SetGameTime(int tick, double seconds);

    static LocalTimeRecord GetLocalTime();

    // Starts real time again at 0 (tests that drive the main loop on a clock of their own).
    void RestartRealTime();

private:
    int32_t m_Tick;
    double m_GameSeconds;
    int32_t m_UpdateCount;
    int64_t m_StartTime; // nanoseconds of the platform clock
    bool m_IsValid;
};

extern TimeSystem g_TimeSystem;

namespace Math
{
// Ticks as float seconds, with the same tick length as game time.
float HundredthsToFloat(int ticks);
} // namespace Math

} // namespace Yarv

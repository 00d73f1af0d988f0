/*
 * Keeps real time as the platform clock's distance from a stored start, apart from game time,
 * which changes only when Tick adds one fixed step or SetGameTime overwrites it.
 */
#include "Engine/Time/TimeSystem.h"

#include "Engine/Debug/Report.h"
#include "Engine/Platform/Os.h"

namespace Yarv
{

TimeSystem g_TimeSystem;

TimeSystem::TimeSystem() : m_Tick(0), m_GameSeconds(0.0), m_UpdateCount(0), m_StartTime(0), m_IsValid(true)
{
    m_StartTime = Platform::GetNanoseconds();
}

TimeSystem::~TimeSystem()
{
    m_IsValid = false;
}

double TimeSystem::GetRealTime() const
{
    ASSERT(m_IsValid);
    return Platform::NanosecondsToSeconds(Platform::GetNanoseconds() - m_StartTime);
}

float TimeSystem::GetGameTime() const
{
    ASSERT(m_IsValid);
    return static_cast<float>(m_GameSeconds);
}

int TimeSystem::GetTick() const
{
    ASSERT(m_IsValid);
    return m_Tick;
}

int TimeSystem::GetUpdateCount() const
{
    ASSERT(m_IsValid);
    return m_UpdateCount;
}

void TimeSystem::Tick()
{
    ++m_Tick;
    m_GameSeconds += TICK_SECONDS;
}

void TimeSystem::CountUpdate()
{
    ++m_UpdateCount;
}

// Takes the seconds as well as the tick because they are a running sum, whose rounding can differ
// from tick times step.
void TimeSystem::SetGameTime(int tick, double seconds)
{
    LOG(L"TimeSystem: GameTime Set. [Tick=%d] [Seconds=%.2f]\n", tick, seconds);
    m_Tick = tick;
    m_GameSeconds = seconds;
}

LocalTimeRecord TimeSystem::GetLocalTime()
{
    return Platform::GetLocalTime();
}

void TimeSystem::RestartRealTime()
{
    m_StartTime = Platform::GetNanoseconds();
}

namespace Math
{

float HundredthsToFloat(int ticks)
{
    // Multiplies in double and narrows once, so 250 ticks give about 2.5.
    return static_cast<float>(static_cast<double>(ticks) * TimeSystem::TICK_SECONDS);
}

} // namespace Math

} // namespace Yarv

#pragma once

#include "Engine/Platform/Os.h"

#include <cmath>

namespace Yarv::Testing
{

// A clock that moves only when told to, or when someone sleeps on it. Installed for its lifetime.
class FakeClock : public Platform::Clock
{
public:
    // Starts where the system clock stands, so that clocks read before and after it never run back.
    FakeClock() : m_Nanoseconds(Platform::GetNanoseconds()) { Platform::SetClock(this); }
    ~FakeClock() override { Platform::SetClock(nullptr); }

    int64_t GetNanoseconds() override { return m_Nanoseconds; }
    void Sleep(int milliseconds) override
    {
        m_Nanoseconds += static_cast<int64_t>(milliseconds) * 1000000;
        m_SleptMilliseconds += milliseconds;
        ++m_SleepCount;
    }

    void Advance(double seconds) { m_Nanoseconds += static_cast<int64_t>(std::llround(seconds * 1e9)); }
    int GetSleptMilliseconds() const { return m_SleptMilliseconds; }
    int GetSleepCount() const { return m_SleepCount; }

private:
    int64_t m_Nanoseconds;
    int m_SleptMilliseconds = 0;
    int m_SleepCount = 0;
};

} // namespace Yarv::Testing

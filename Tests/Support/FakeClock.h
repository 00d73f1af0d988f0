#pragma once

#include "Engine/Platform/Os.h"

namespace Yarv::Testing
{

// A clock that moves only when told to, or when someone sleeps on it. Installed for its lifetime.
class FakeClock : public Platform::Clock
{
public:
    // Starts where the system clock stands, so that clocks read before and after it never run back.
    FakeClock() : m_Seconds(Platform::GetSeconds()) { Platform::SetClock(this); }
    ~FakeClock() override { Platform::SetClock(nullptr); }

    uint32_t GetMilliseconds() override { return static_cast<uint32_t>(static_cast<uint64_t>(m_Seconds * 1000.0)); }
    double GetSeconds() override { return m_Seconds; }
    void Sleep(int milliseconds) override
    {
        m_Seconds += milliseconds * 0.001;
        m_SleptMilliseconds += milliseconds;
    }

    void Advance(double seconds) { m_Seconds += seconds; }
    int GetSleptMilliseconds() const { return m_SleptMilliseconds; }

private:
    double m_Seconds;
    int m_SleptMilliseconds = 0;
};

} // namespace Yarv::Testing

#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/Time/TimeSystem.h"

#include <type_traits>

namespace Yarv
{

// A stopwatch. Timer<0> measures real time and is never stored; Timer<1> measures game time and is
// saved and loaded with its owner, so a loaded game resumes its timers where they stood.
template <int A>
class Timer : public Archivable
{
    static_assert(A == 0 || A == 1, "a timer measures real time (0) or game time (1)");

    // Real time runs in double seconds; game time keeps the float seconds that saves hold.
    using TimeValue = std::conditional_t<A == 0, double, float>;

public:
    explicit Timer(bool isStarted = (A == 1)) : m_IsValid(false), m_StartTime(0)
    {
        if (isStarted || A == 1)
        {
            Start();
        }
    }

    // A game-time timer is stored as "IsValid" and "StartTime"; a real-time one is never stored.
    void Load(Archive& archive) override
    {
        if constexpr (A == 0)
        {
            ASSERT(false);
        }
        else
        {
            archive.ReadBool(L"IsValid", m_IsValid);
            archive.ReadFloat(L"StartTime", m_StartTime);
        }
    }

    void Save(Archive& archive) const override
    {
        if constexpr (A == 0)
        {
            ASSERT(false);
        }
        else
        {
            archive.WriteBool(L"IsValid", m_IsValid);
            archive.WriteFloat(L"StartTime", m_StartTime);
        }
    }

    virtual ~Timer() = default;

    void Start()
    {
        m_StartTime = GetNow();
        m_IsValid = true;
    }

    float GetElapsedTime() const
    {
        ASSERT(m_IsValid);
        const float timeElapsed = static_cast<float>(GetNow() - m_StartTime);
        ASSERT(timeElapsed >= -0.1f);
        return timeElapsed < 0.0f ? 0.0f : timeElapsed;
    }

    bool IsValid() const { return m_IsValid; }

private:
    static TimeValue GetNow()
    {
        if constexpr (A == 0)
        {
            return g_TimeSystem.GetRealTime();
        }
        else
        {
            return g_TimeSystem.GetGameTime();
        }
    }

    bool m_IsValid;
    TimeValue m_StartTime;
};

} // namespace Yarv

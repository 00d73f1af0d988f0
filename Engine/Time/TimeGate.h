#pragma once

#include "Engine/Debug/Report.h"
#include "Engine/Time/Timer.h"

namespace Yarv
{

// A value between 0 and 1 that moves towards one end at a rate per second of real time: towards 1
// while opening, towards 0 while closing. The building block of the interface's fades and pulses;
// with bouncing on, it reverses by itself at each end. It measures real time, so it keeps moving
// while the game is paused, and it is never saved.
class TimeGate
{
public:
    TimeGate() : m_IsOpening(false), m_Value(0.0f), m_IsValueSet(false), m_Timer(false) {}

    // Open and Close restart a running timer even when the direction does not change: owners that
    // must keep the time since their last update test IsOpening first.
    void Open()
    {
        m_IsOpening = true;
        RestartIfStarted();
    }

    void Close()
    {
        m_IsOpening = false;
        RestartIfStarted();
    }

    bool IsOpening() const { return m_IsOpening; }

    // Unchecked and unclamped; the next update reports a change.
    void SetValue(float value)
    {
        m_Value = value;
        m_IsValueSet = true;
    }

    float GetValue() const { return m_Value; }
    bool IsClosed() const { return !m_IsOpening && m_Value <= 0.0f; }

    // Moves the value by the real time since the last update; true when it changed.
    bool Update(float percentageChangePerSecond, bool bounce)
    {
        ASSERT(percentageChangePerSecond > 0.0f);
        if (!m_Timer.IsValid())
        {
            m_Timer.Start();
        }
        const float step = m_Timer.GetElapsedTime() * percentageChangePerSecond;
        m_Timer.Start();

        bool isChanged = false;
        if (m_IsOpening)
        {
            if (m_Value < 1.0f)
            {
                m_Value += step;
                if (m_Value > 1.0f)
                {
                    m_Value = 1.0f;
                }
                isChanged = true;
            }
            if (bounce && m_Value >= 1.0f)
            {
                m_IsOpening = false;
            }
        }
        else
        {
            if (m_Value > 0.0f)
            {
                m_Value -= step;
                if (!(m_Value > 0.0f))
                {
                    m_Value = 0.0f;
                }
                isChanged = true;
            }
            if (bounce && m_Value <= 0.0f)
            {
                m_IsOpening = true;
            }
        }

        if (m_IsValueSet)
        {
            m_IsValueSet = false;
            return true;
        }
        return isChanged;
    }

private:
    void RestartIfStarted()
    {
        if (m_Timer.IsValid())
        {
            m_Timer.Start();
        }
    }

    bool m_IsOpening;
    float m_Value;
    bool m_IsValueSet;
    Timer<0> m_Timer;
};

} // namespace Yarv

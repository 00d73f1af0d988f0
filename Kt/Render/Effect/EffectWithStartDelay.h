#pragma once

namespace Yarv
{

// The start of a pooled effect: it waits out its delay, then starts once. The delay keeps running
// after the start, so its negation is the time since the start. An effect that nobody gives a
// delay waits for ever.
class EffectWithStartDelay
{
public:
    EffectWithStartDelay() = default;
    virtual ~EffectWithStartDelay() = default;
    EffectWithStartDelay(const EffectWithStartDelay&) = delete;
    EffectWithStartDelay& operator=(const EffectWithStartDelay&) = delete;

    // Seconds; asserts a delay below zero.
    void SetStartDelay(float startDelay);
    void UpdateStartDelay(float dt) { m_StartDelay -= dt; }
    float GetStartDelay() const { return m_StartDelay; }
    float GetTimeSinceStart() const { return -m_StartDelay; }
    // Starts the effect once its delay has run out, unless a stop came first.
    void CheckStart();
    bool IsStarted() const { return m_IsStarted; }
    // An effect that has not started yet never will.
    void RequestStop() { m_IsStopRequested = true; }
    bool IsStopRequested() const { return m_IsStopRequested; }

protected:
    virtual void OnStart() = 0;

private:
    float m_StartDelay = 3.402823466e+38f;
    bool m_IsStarted = false;
    bool m_IsStopRequested = false;
};

} // namespace Yarv

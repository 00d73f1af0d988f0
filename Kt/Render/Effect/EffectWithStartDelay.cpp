/*
 * Sets the start delay and fires OnStart once, when the delay has run down to zero and no stop was
 * requested.
 */
#include "Kt/Render/Effect/EffectWithStartDelay.h"

#include "Engine/Debug/Report.h"

namespace Yarv
{

void EffectWithStartDelay::SetStartDelay(float startDelay)
{
    ASSERT_TEXT(startDelay >= 0.0f, L"startDelay >= 0.f");
    m_StartDelay = startDelay;
}

void EffectWithStartDelay::CheckStart()
{
    if (!m_IsStarted && !m_IsStopRequested && m_StartDelay <= 0.0f)
    {
        OnStart();
        m_IsStarted = true;
    }
}

} // namespace Yarv

/*
 * Keeps at most one looping sound per entity running, by comparing the sound wanted now with the
 * one remembered from the last call.
 */
#include "Kt/Entity/Interfaces/IMovingSound.h"

#include "Kt/Sound/EntitySound.h"
#include "Kt/Sound/GameSound.h"

namespace Yarv
{

void IMovingSound::Update()
{
    EntitySound* const pSound = GetCurrentLoopSound();
    if (pSound != m_pCurrSound)
    {
        if (m_pPrevSound != nullptr)
        {
            GameSound::StopEntitySound(*m_pPrevSound);
        }
        m_pPrevSound = m_pCurrSound;
        m_pCurrSound = pSound;
    }
    // The sound just replaced stops in the same call, before the new one is updated, so
    // m_pPrevSound is null again whenever Update returns.
    if (m_pPrevSound != nullptr)
    {
        GameSound::StopEntitySound(*m_pPrevSound);
        m_pPrevSound = nullptr;
    }
    if (m_pCurrSound != nullptr)
    {
        GameSound::UpdateEntitySound(*GetOwner(), *m_pCurrSound);
    }
}

void IMovingSound::Stop()
{
    if (m_pPrevSound != nullptr)
    {
        GameSound::StopEntitySound(*m_pPrevSound);
        m_pPrevSound = nullptr;
    }
    if (m_pCurrSound != nullptr)
    {
        GameSound::StopEntitySound(*m_pCurrSound);
        m_pCurrSound = nullptr;
    }
}

} // namespace Yarv

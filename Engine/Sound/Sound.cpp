/*
 * Carries a sound from start to stop on one mixer channel. Start takes a paused channel, as
 * SoundData::Play returns it, sets volume and position, then lets it run; Ramp sets a target that
 * Update moves towards; Stop gives the channel back. SetVolume passes the requested volume through
 * CalculateActualVolume before sending it. The sound data entry counts its running sounds, so a
 * started sound must be stopped or handed on even when its channel has ended by itself.
 */
#include "Engine/Sound/Sound.h"

#include "Engine/Debug/Report.h"
#include "Engine/Sound/AudioSystem.h"
#include "Engine/Sound/SoundData.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/String/String.h"

#include <cmath>

namespace Yarv
{

// A managed sound must have given up its channel, through Stop or ForgetChannel, before it is
// destroyed.
Sound::~Sound()
{
    ASSERT_TEXT((m_IsManagedBySoundSystem && m_Channel == -1) || !m_IsManagedBySoundSystem,
                L"(m_IsManagedBySoundSystem && m_Channel == -1) || !m_IsManagedBySoundSystem");
}

// After the copy both sounds name the same channel. One must call ForgetChannel, since a Stop on
// both would lower the entry's play count twice. The sound data entry and the applied volume are
// not copied.
void Sound::CopyState(const Sound& other)
{
    m_Channel = other.m_Channel;
    m_Volume = other.m_Volume;
    m_TargetVolume = other.m_TargetVolume;
    m_VolumeChangePerSecond = other.m_VolumeChangePerSecond;
    m_IsManagedBySoundSystem = other.m_IsManagedBySoundSystem;
}

float Sound::CalculateActualVolume(float volume) const
{
    if (m_pSoundData == nullptr)
    {
        return 0.0f;
    }
    float categoryVolume = g_SoundSystem.GetCategoryVolume(m_pSoundData->GetType());
    // The front end's own track plays louder than the game's music.
    if (m_pSoundData->GetType() == SoundDataType::Music &&
        String::IsEqual(m_pSoundData->GetName(), SoundSystem::FRONT_END_TRACK_NAME))
    {
        // The doubled factor is held within 0..1: 0.4 becomes 0.8, and 0.7 becomes 1.
        categoryVolume = std::fmin(1.0f, std::fmax(0.0f, 2.0f * categoryVolume));
    }
    // Rounding up keeps a faint sound off 0, which would stop its channel: 0.5 x 127.5 is 63.75
    // and gives 64, while 0.01 x 20 is 0.2 and gives 1.
    const float actual = std::ceil(categoryVolume * volume);
    return std::fmin(static_cast<float>(AudioSystem::Constants::MAX_CHANNEL_VOLUME), std::fmax(0.0f, actual));
}

void Sound::SetVolume(float volume)
{
    m_Volume = volume;
    const float actual = CalculateActualVolume(volume);
    if (actual != m_AppliedVolume && m_pSoundData != nullptr && m_Channel != -1)
    {
        m_pSoundData->SetChannelVolume(m_Channel, actual);
        m_AppliedVolume = actual;
    }
}

void Sound::Start(int channel, float startVolume)
{
    ASSERT_TEXT(channel != -1, L"channel != -1");
    ASSERT_TEXT(m_Channel == -1, L"m_Channel == -1");
    ASSERT_TEXT(m_pSoundData != NULL, L"m_pSoundData != NULL");
    // Set before the calls below, which do nothing while the channel is -1.
    m_Channel = channel;
    ASSERT_TEXT(CalculateActualVolume(startVolume) > 0.f, L"CalculateActualVolume(startVolume) > 0.f");
    // An actual volume is 0 or more, so -1 makes SetVolume send it even if it equals the last one
    // sent.
    m_AppliedVolume = -1.0f;
    SetVolume(startVolume);
    ApplyChannelAttributes();
    if (m_pSoundData != nullptr)
    {
        m_pSoundData->StartChannel(channel);
    }
    // With 0 noted as the last value sent, the next update sends a nonzero volume once more.
    m_AppliedVolume = 0.0f;
}

void Sound::Ramp(float destination, float seconds)
{
    ASSERT_TEXT(destination <= AudioSystem::Constants::MAX_CHANNEL_VOLUME,
                L"destination <= AudioSystem::Constants::MAX_CHANNEL_VOLUME");
    m_TargetVolume = destination;
    const float difference = destination - m_Volume;
    // From 20 to 120 in 2 seconds gives a rate of 50 per second. A time of zero, which cannot be
    // divided by, or a step under 0.1 takes effect at once.
    if (seconds != 0.0f && std::fabs(difference) >= 0.1f)
    {
        m_VolumeChangePerSecond = difference / seconds;
        return;
    }
    m_VolumeChangePerSecond = 0.0f;
    SetVolume(destination);
}

void Sound::UpdateVolume(float elapsed)
{
    // The volume is sent again even when it does not move: the category volume may have.
    if (m_Volume != m_TargetVolume)
    {
        const float change = m_VolumeChangePerSecond * elapsed;
        const float difference = m_TargetVolume - m_Volume;
        // At 50 per second, 0.1 seconds make a change of 5; with 3 left to go, the volume lands on
        // the target and does not pass it. A rate of 0 also jumps there, so a sound started at
        // another volume needs a Ramp to fade.
        if (std::fabs(change) > std::fabs(difference) || m_VolumeChangePerSecond == 0.0f)
        {
            m_VolumeChangePerSecond = 0.0f;
            m_Volume = m_TargetVolume;
        }
        else
        {
            m_Volume += change;
        }
    }
    SetVolume(m_Volume);
}

void Sound::Update(float elapsed)
{
    if (IsStreaming() && m_Channel != -1)
    {
        // A stream that ran out may come back on another channel. On -1 the entry has already
        // lowered its play count, and storing the -1 keeps Stop from lowering it again.
        m_Channel = m_pSoundData->GetStreamChannel();
        ASSERT_TEXT(m_Channel != -1, L"m_Channel != -1");
    }
    UpdateVolume(elapsed);
}

void Sound::Stop()
{
    if (m_Channel != -1)
    {
        if (m_pSoundData != nullptr)
        {
            m_pSoundData->StopChannel(m_Channel);
        }
        m_Channel = -1;
    }
}

void Sound::Pause(bool isPaused)
{
    if (m_pSoundData == nullptr || m_Channel == -1)
    {
        return;
    }
    m_pSoundData->PauseChannel(m_Channel, isPaused);
    if (!isPaused)
    {
        // Makes SetVolume send the volume on resume, so a category volume changed during the pause
        // takes effect at once.
        m_AppliedVolume = -1.0f;
        SetVolume(m_Volume);
    }
}

bool Sound::IsPlaying() const
{
    return g_AudioSystem.IsChannelPlaying(m_Channel);
}

bool Sound::IsStreaming() const
{
    return m_pSoundData != nullptr && m_pSoundData->IsStreaming();
}

void Sound::SetStreamTime(float seconds)
{
    if (!IsStreaming())
    {
        ASSERT(false);
        return;
    }
    m_pSoundData->SetStreamTime(seconds);
}

void Sound3D::ApplyChannelAttributes()
{
    if (GetSoundData() == nullptr || GetChannel() == -1)
    {
        return;
    }
    if (m_HasVelocity)
    {
        GetSoundData()->SetChannelPositionAndVelocity(GetChannel(), m_Position, m_Velocity);
    }
    else
    {
        GetSoundData()->SetChannelPosition(GetChannel(), m_Position);
    }
}

void Sound3D::CopyFrom(const Sound3D& other)
{
    CopyState(other);
    m_Position = other.m_Position;
    m_Velocity = other.m_Velocity;
    m_HasVelocity = other.m_HasVelocity;
}

void Sound3D::SetPosition(const Vector3& position)
{
    // Kept even without a channel, because Start sends the stored position through
    // ApplyChannelAttributes.
    m_Position = position;
    if (GetChannel() != -1 && GetSoundData() != nullptr)
    {
        GetSoundData()->SetChannelPosition(GetChannel(), position);
    }
}

} // namespace Yarv

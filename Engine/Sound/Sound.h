#pragma once

#include "Engine/Math/Vector3.h"

namespace Yarv
{

class SoundData;

// One playing instance of a sound data entry, on one channel. It carries a requested volume
// (0..255, before its category's volume) with a linear ramp, and sends the channel a volume only
// when the whole-number value changes; a channel volume of 0 stops the channel, so every fade to
// silence ends the sound by itself.
class Sound
{
public:
    enum Kind
    {
        KIND_STEREO = 0,
        KIND_3D = 1,
        KIND_MUSIC = 2,
    };

    virtual ~Sound();

    virtual void CopyState(const Sound& other);
    virtual void ApplyChannelAttributes() {}

    int GetKind() const { return m_Kind; }
    void SetSoundData(SoundData* pSoundData) { m_pSoundData = pSoundData; }
    SoundData* GetSoundData() const { return m_pSoundData; }
    int GetChannel() const { return m_Channel; }
    float GetVolume() const { return m_Volume; }
    float GetTargetVolume() const { return m_TargetVolume; }
    float GetVolumeChangePerSecond() const { return m_VolumeChangePerSecond; }
    float GetAppliedVolume() const { return m_AppliedVolume; }
    bool IsManagedBySoundSystem() const { return m_IsManagedBySoundSystem; }
    void SetManagedBySoundSystem(bool isManaged) { m_IsManagedBySoundSystem = isManaged; }

    // The channel volume for a requested volume: ceiling of category volume x volume.
    float CalculateActualVolume(float volume) const;
    void SetVolume(float volume);
    void Start(int channel, float startVolume);
    void Ramp(float destination, float seconds);
    void UpdateVolume(float elapsed);
    void Update(float elapsed);
    void Stop();
    void ForgetChannel() { m_Channel = -1; }
    void Pause(bool isPaused);
    bool IsPlaying() const;
    bool IsStreaming() const;
    void SetStreamTime(float seconds);

protected:
    Sound(int kind, SoundData* pSoundData) : m_Kind(kind), m_pSoundData(pSoundData) {}

private:
    int m_Kind;
    SoundData* m_pSoundData;
    int m_Channel = -1;
    float m_Volume = 127.5f;
    float m_AppliedVolume = -1.0f;
    float m_TargetVolume = 127.5f;
    float m_VolumeChangePerSecond = 0.0f;
    bool m_IsManagedBySoundSystem = false;
};

// Without a position: interface sounds, notices, unit voices, dialogue.
class SoundStereo : public Sound
{
public:
    explicit SoundStereo(SoundData* pSoundData = nullptr) : Sound(KIND_STEREO, pSoundData) {}
};

// At a position in the listener's frame (relative to the main camera).
class Sound3D : public Sound
{
public:
    explicit Sound3D(SoundData* pSoundData = nullptr) : Sound(KIND_3D, pSoundData) {}

    void ApplyChannelAttributes() override;
    void CopyFrom(const Sound3D& other);
    void SetPosition(const Vector3& position);
    const Vector3& GetPosition() const { return m_Position; }

private:
    Vector3 m_Position{0.0f, 0.0f, 0.0f};
    Vector3 m_Velocity{0.0f, 0.0f, 0.0f};
    bool m_HasVelocity = false;
};

// The streamed music track.
class SoundMusic : public Sound
{
public:
    explicit SoundMusic(SoundData* pSoundData = nullptr) : Sound(KIND_MUSIC, pSoundData) {}

    void CopyFrom(const SoundMusic& other) { CopyState(other); }
};

} // namespace Yarv

#pragma once

#include "Engine/Core/StartableSystem.h"
#include "Engine/Platform/Window.h"

#include <memory>
#include <set>
#include <string>

namespace Yarv
{

class Vector3;

namespace Platform
{
class AudioDevice;
struct AudioClip;
} // namespace Platform

// A decoded sound file, loaded whole: its clip and how it plays.
struct AudioSample
{
    std::shared_ptr<const Platform::AudioClip> clip;
    bool is3D = false;
    bool isLooping = false;
    int priority = 0;
    float minAttenuationDistance = 0.0f;
};

// A music track: its clip and the one channel it plays on while it plays.
struct AudioStream
{
    std::shared_ptr<const Platform::AudioClip> clip;
    bool is3D = false;
    bool isLooping = false;
    float minAttenuationDistance = 0.0f;
    int channel = -1;
};

// The engine's only door to sound output. It opens the device (the sound card, or the silent null
// device on a headless game or a machine without one), loads samples, opens streams, and starts,
// pauses, stops and places channels. Every channel starts paused, so that its volume and position
// are set before anything is heard. Every operation is a quiet no-op while it is not started.
class AudioSystem : public StartableSystem
{
public:
    struct Constants
    {
        static constexpr int MAX_CHANNEL_VOLUME = 255;
        static constexpr int MIN_SAMPLE_PRIORITY = 0;
        static constexpr int MAX_SAMPLE_PRIORITY = 255;
        static constexpr float MAX_ATTENUATION_DISTANCE = 1000000000.0f;
    };

    AudioSystem();
    ~AudioSystem();

    // Stores the window and initialises; true even without sound, so that the start chain goes on.
    bool Setup(Platform::WindowHandle window);
    void ShutDown();
    bool Init(bool useHardware);
    // Starts on the given device instead of the one the backend picks (tests, tools).
    bool InitWithDevice(std::unique_ptr<Platform::AudioDevice> device, bool useHardware);
    void Close();
    void Update();
    bool IsStarted() const { return m_IsStarted; }
    bool GetUseHardware() const { return m_UseHardware; }
    // True when the device plays nothing aloud (the null device).
    bool IsSilent() const;

    AudioSample* LoadSample(const wchar_t* path, bool is3D, bool isLooping, int priority, float minAttenuationDistance);
    void ReleaseSample(AudioSample* pSample);
    AudioStream* OpenStream(const wchar_t* path, bool is3D, bool isLooping, float minAttenuationDistance);
    void ReleaseStream(AudioStream* pStream);
    int GetStreamTime(const AudioStream* pStream) const;
    void SetStreamTime(AudioStream* pStream, int milliseconds);
    int GetStreamLengthMs(const AudioStream* pStream) const;

    int PlaySample(AudioSample* pSample);
    int PlayStream(AudioStream* pStream);
    void PlayChannel(int channel);
    void PauseChannel(int channel, bool isPaused);
    void StopChannel(int channel);
    void SetVolume(int channel, int volume);
    bool IsChannelPlaying(int channel) const;
    void SetPosition(int channel, const Vector3& position);
    void SetPositionAndVelocity(int channel, const Vector3& position, const Vector3& velocity);

    float GetCPUUsage() const;
    int GetNumChannelsPlaying() const { return m_NumChannelsPlaying; }
    int GetMaxChannels() const;
    int GetNumHardware2DChannels() const { return 0; }
    int GetNumHardware3DChannels() const { return 0; }
    int GetNumSoftwareChannels() const { return GetMaxChannels(); }
    static const wchar_t* GetErrorText(int code);

    // The loads that failed so far, one per file: each is reported once, by name.
    int GetFailedLoadCount() const { return static_cast<int>(m_FailedPaths.size()); }

private:
    std::shared_ptr<const Platform::AudioClip> Decode(const wchar_t* path, int& errorCode);
    void CheckChannel(int channel) const;

    std::unique_ptr<Platform::AudioDevice> m_pDevice;
    Platform::WindowHandle m_Window = nullptr;
    int m_NumChannelsPlaying = 0;
    bool m_UseHardware = false;
    bool m_IsStarted = false;
    std::set<std::wstring> m_FailedPaths;
};

extern AudioSystem g_AudioSystem;

} // namespace Yarv

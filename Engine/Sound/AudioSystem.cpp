/*
 * Wraps one output device and its mixer behind calls that take samples, streams and channel
 * numbers. Init picks a device and hands it to InitWithDevice, which replaces the one in use;
 * Update then drives it. LoadSample and OpenStream decode a file whole into a shared clip,
 * PlaySample and PlayStream give the clip to the mixer and return a channel, and the volume, pause
 * and position calls act on that number. m_IsStarted is true while a device is held, and calls
 * that need the mixer check it first. The caller owns samples and streams until it passes them to
 * ReleaseSample or ReleaseStream.
 */
#include "Engine/Sound/AudioSystem.h"

#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Platform/Audio.h"
#include "Engine/Platform/Os.h"

#include <cmath>
#include <cwchar>
#include <vector>

namespace Yarv
{

AudioSystem g_AudioSystem;

namespace
{

Platform::AudioVector ToAudioVector(const Vector3& vector)
{
    return Platform::AudioVector{vector.x, vector.y, vector.z};
}

std::string ToUtf8(const wchar_t* text)
{
    // One code point takes at most 4 bytes in UTF-8, so 4 per wide character plus the terminator
    // fits the longest result: a path of 10 characters gets 41 bytes.
    std::vector<char> buffer(wcslen(text) * 4 + 1);
    Platform::WideToUtf8(buffer.data(), static_cast<int>(buffer.size()), text);
    return buffer.data();
}

} // namespace

// Defined here because the header has just a forward declaration of AudioDevice, and unique_ptr
// needs the full type to destroy it.
AudioSystem::AudioSystem() = default;
AudioSystem::~AudioSystem() = default;

bool AudioSystem::Setup(Platform::WindowHandle window)
{
    m_Window = window;
    // The two flags differ: m_IsStarted tells whether a device is open, while m_IsStartedUp, from
    // the base class, is set whatever Init returned, so a game without sound still counts as
    // started up.
    m_IsStarted = Init(false);
    m_IsStartedUp = true;
    return true;
}

void AudioSystem::ShutDown()
{
    if (!BeginShutDown())
    {
        return;
    }
    Close();
}

bool AudioSystem::Init(bool useHardware)
{
    // A game with a window plays through the sound card; a headless one, or one whose card cannot
    // be opened, plays through the silent device, which still runs every sound to its end.
    std::unique_ptr<Platform::AudioDevice> device;
    if (Platform::GetBackend() == Platform::Backend::SDL)
    {
        std::string errorText;
        device = Platform::OpenSdlAudioDevice(Settings::GetInt(SettingIndex::SoundStreamBufferSize), errorText);
        if (device == nullptr)
        {
            // Static, so that repeated Init calls log the missing device once per run.
            static bool s_IsReported = false;
            if (!s_IsReported)
            {
                s_IsReported = true;
                LOG(L"AudioSystem: no sound device (%S); the game plays silently.\n", errorText.c_str());
            }
        }
    }
    if (device == nullptr)
    {
        device = Platform::OpenNullAudioDevice();
    }
    return InitWithDevice(std::move(device), useHardware);
}

bool AudioSystem::InitWithDevice(std::unique_ptr<Platform::AudioDevice> device, bool useHardware)
{
    m_UseHardware = useHardware;
    // The old device is stopped and destroyed before the new one is taken over. A null device
    // leaves the system not started, and the call returns false.
    Close();
    m_pDevice = std::move(device);
    m_IsStarted = m_pDevice != nullptr;
    m_NumChannelsPlaying = 0;
    return m_IsStarted;
}

void AudioSystem::Close()
{
    if (m_pDevice != nullptr)
    {
        // The mixer is reached through the device, so its channels must be stopped before the
        // reset below.
        m_pDevice->GetMixer().StopAll();
    }
    m_pDevice.reset();
    m_IsStarted = false;
}

void AudioSystem::Update()
{
    if (!m_IsStarted)
    {
        return;
    }
    m_pDevice->Update();
    // Read after the device's update: GetNumChannelsPlaying answers with the count of the last
    // Update, not of the moment it is called.
    m_NumChannelsPlaying = m_pDevice->GetMixer().GetChannelsPlaying();
}

bool AudioSystem::IsSilent() const
{
    // No device counts as silent too, so this can be asked before Setup.
    return m_pDevice == nullptr || m_pDevice->IsSilent();
}

// Null on failure, with the reason left in errorCode for GetErrorText.
std::shared_ptr<const Platform::AudioClip> AudioSystem::Decode(const wchar_t* path, int& errorCode)
{
    auto clip = std::make_shared<Platform::AudioClip>();
    errorCode = Platform::DecodeAudioFile(ToUtf8(path).c_str(), *clip);
    if (errorCode != Platform::AudioError::NONE)
    {
        return nullptr;
    }
    return clip;
}

// A file that fails to load is reported once by name; the sound it stands for stays silent.
AudioSample* AudioSystem::LoadSample(const wchar_t* path, bool is3D, bool isLooping, int priority,
                                     float minAttenuationDistance)
{
    if (!m_IsStarted)
    {
        return nullptr;
    }
    int errorCode = 0;
    std::shared_ptr<const Platform::AudioClip> clip = Decode(path, errorCode);
    if (clip == nullptr)
    {
        // insert gives true just for a path not yet in the set. The set is shared with OpenStream,
        // so a file that failed there first is not reported again here.
        if (m_FailedPaths.insert(path).second)
        {
            Report::ErrorBox(L"AudioSystem: LoadSample Failure: %s : %s\n", GetErrorText(errorCode), path);
        }
        return nullptr;
    }
    auto* pSample = new AudioSample;
    pSample->clip = std::move(clip);
    pSample->is3D = is3D;
    pSample->isLooping = isLooping;
    // A sample without a position keeps the default distance of 0; the argument is then neither
    // checked nor stored.
    if (is3D)
    {
        ASSERT_TEXT(std::isfinite(minAttenuationDistance), L"Math::IsFinite( minAttenuationDistance )");
        pSample->minAttenuationDistance = minAttenuationDistance;
    }
    ASSERT_TEXT(priority >= Constants::MIN_SAMPLE_PRIORITY && priority <= Constants::MAX_SAMPLE_PRIORITY,
                L"( priority >= Constants::MIN_SAMPLE_PRIORITY ) &&( priority <= Constants::MAX_SAMPLE_PRIORITY )");
    pSample->priority = priority;
    return pSample;
}

void AudioSystem::ReleaseSample(AudioSample* pSample)
{
    if (pSample == nullptr)
    {
        return;
    }
    // Channels still playing it keep the clip alive until they end.
    delete pSample;
}

AudioStream* AudioSystem::OpenStream(const wchar_t* path, bool is3D, bool isLooping, float minAttenuationDistance)
{
    if (!m_IsStarted)
    {
        return nullptr;
    }
    int errorCode = 0;
    std::shared_ptr<const Platform::AudioClip> clip = Decode(path, errorCode);
    if (clip == nullptr)
    {
        if (m_FailedPaths.insert(path).second)
        {
            LOG(L"AudioSystem: OpenStream Failure: %s : %s\n", GetErrorText(errorCode), path);
        }
        return nullptr;
    }
    auto* pStream = new AudioStream;
    pStream->clip = std::move(clip);
    pStream->is3D = is3D;
    pStream->isLooping = isLooping;
    pStream->minAttenuationDistance = is3D ? minAttenuationDistance : 0.0f;
    return pStream;
}

void AudioSystem::ReleaseStream(AudioStream* pStream)
{
    if (pStream == nullptr)
    {
        return;
    }
    // Unlike a sample, a stream is stopped when it is released. One that has not been played has
    // channel -1 and nothing to stop.
    if (m_IsStarted && pStream->channel != -1)
    {
        m_pDevice->GetMixer().Stop(pStream->channel);
    }
    delete pStream;
}

// In milliseconds. A 0 can mean the start of the track, a null stream or a system that is not
// started.
int AudioSystem::GetStreamTime(const AudioStream* pStream) const
{
    if (!m_IsStarted || pStream == nullptr)
    {
        return 0;
    }
    return m_pDevice->GetMixer().GetTimeMilliseconds(pStream->channel);
}

void AudioSystem::SetStreamTime(AudioStream* pStream, int milliseconds)
{
    if (!m_IsStarted || pStream == nullptr)
    {
        return;
    }
    // The time can be moved on a playing channel. For a stream that has not started or has run
    // out, the call is logged and dropped.
    if (!m_pDevice->GetMixer().IsPlaying(pStream->channel))
    {
        LOG(L"AudioSystem: StreamSetTime Failure: %s\n", GetErrorText(Platform::AudioError::INVALID_PARAMETER));
        return;
    }
    m_pDevice->GetMixer().SetTimeMilliseconds(pStream->channel, milliseconds);
}

int AudioSystem::GetStreamLengthMs(const AudioStream* pStream) const
{
    return pStream != nullptr ? pStream->clip->GetLengthMilliseconds() : 0;
}

void AudioSystem::CheckChannel(int channel) const
{
    // A channel is -1 for none, or a number above 4095 with the sign bit masked off: 4096 passes
    // and 4095 does not. A handle with the top bit set is negative as an int, and the mask lets it
    // be judged by its other bits.
    ASSERT_TEXT((channel & 0x7FFFFFFF) > 4095 || channel == -1, L"(( channel & 0x7FFFFFFF ) > 4095 ) || channel == -1");
}

int AudioSystem::PlaySample(AudioSample* pSample)
{
    if (!m_IsStarted || pSample == nullptr)
    {
        return -1;
    }
    // Each call starts the clip anew, so one sample can be playing several times. The sample keeps
    // no record of the channel; the caller must hold it.
    const int channel =
        m_pDevice->GetMixer().Play(pSample->clip, pSample->is3D, pSample->isLooping, pSample->minAttenuationDistance);
    CheckChannel(channel);
    return channel;
}

// A stream that already plays answers with its channel and keeps playing.
int AudioSystem::PlayStream(AudioStream* pStream)
{
    if (!m_IsStarted || pStream == nullptr)
    {
        return -1;
    }
    Platform::AudioMixer& mixer = m_pDevice->GetMixer();
    // The stored number stays after the track has ended, so a value other than -1 does not prove
    // that it plays. An ended track is started again here on a new channel, and
    // SoundData::GetStreamChannel relies on that.
    if (pStream->channel != -1 && mixer.IsPlaying(pStream->channel))
    {
        return pStream->channel;
    }
    pStream->channel = mixer.Play(pStream->clip, pStream->is3D, pStream->isLooping, pStream->minAttenuationDistance);
    CheckChannel(pStream->channel);
    return pStream->channel;
}

void AudioSystem::PlayChannel(int channel)
{
    // Starting a channel means lifting the pause it was created with, so this also resumes one
    // that was paused later.
    PauseChannel(channel, false);
}

void AudioSystem::PauseChannel(int channel, bool isPaused)
{
    if (m_IsStarted)
    {
        m_pDevice->GetMixer().SetPaused(channel, isPaused);
    }
}

void AudioSystem::StopChannel(int channel)
{
    if (m_IsStarted)
    {
        m_pDevice->GetMixer().Stop(channel);
    }
}

// A volume of 0 stops the channel: a sound that fades to silence ends by itself.
void AudioSystem::SetVolume(int channel, int volume)
{
    if (!m_IsStarted)
    {
        return;
    }
    ASSERT_TEXT(volume <= Constants::MAX_CHANNEL_VOLUME, L"volume <= Constants::MAX_CHANNEL_VOLUME");
    m_pDevice->GetMixer().SetVolume(channel, volume);
    // A caller that fades a sound out must expect the channel to be gone after this call; raising
    // the volume later does not bring it back.
    if (volume <= 0)
    {
        StopChannel(channel);
    }
}

bool AudioSystem::IsChannelPlaying(int channel) const
{
    return m_IsStarted && m_pDevice->GetMixer().IsPlaying(channel);
}

void AudioSystem::SetPosition(int channel, const Vector3& position)
{
    if (!m_IsStarted)
    {
        return;
    }
    ASSERT_TEXT(position.IsFinite(), L"position->IsFinite()");
    // The assert reports a bad position; this test keeps it from the mixer, so the channel stays
    // at the last place it was given.
    if (position.IsFinite())
    {
        m_pDevice->GetMixer().SetPosition(channel, ToAudioVector(position));
    }
}

// Our mixer has no Doppler shift: the velocity is checked and otherwise unused.
void AudioSystem::SetPositionAndVelocity(int channel, const Vector3& position, const Vector3& velocity)
{
    if (!m_IsStarted)
    {
        return;
    }
    ASSERT_TEXT(position.IsFinite() && velocity.IsFinite(), L"position->IsFinite() && velocity->IsFinite()");
    if (position.IsFinite())
    {
        m_pDevice->GetMixer().SetPosition(channel, ToAudioVector(position));
    }
}

float AudioSystem::GetCPUUsage() const
{
    return m_IsStarted ? m_pDevice->GetCpuUsage() : 0.0f;
}

int AudioSystem::GetMaxChannels() const
{
    // The mixer's fixed limit, not the number of channels free at the moment.
    return m_IsStarted ? Platform::AudioMixer::MAX_CHANNELS : 0;
}

const wchar_t* AudioSystem::GetErrorText(int code)
{
    // The code is the index into this table, so the order of the texts must stay: 9 gives "File
    // not found". With 19 entries, a code below 0 or above 18 gives "Unknown error".
    static const wchar_t* const TEXTS[] = {
        L"No errors",
        L"Cannot call this command after FSOUND_Init.  Call FSOUND_Close first.",
        L"This command failed because FSOUND_Init was not called",
        L"Error initializing output device.",
        L"The output device is already in use and cannot be reused.",
        L"Playing the sound failed.",
        L"Soundcard does not support the features needed for this soundsystem (16bit stereo output)",
        L"Error setting cooperative level for hardware.",
        L"Error creating hardware sound buffer.",
        L"File not found",
        L"Unknown file format",
        L"Error loading file",
        L"Not enough memory ",
        L"The version number of this file format is not supported",
        L"An invalid parameter was passed to this function",
        L"Tried to use an EAX command on a non EAX enabled channel or output.",
        L"Failed to allocate a new channel",
        L"Recording not supported on this device",
        L"Required Mediaplayer codec is not installed",
    };
    if (code < 0 || code >= static_cast<int>(sizeof(TEXTS) / sizeof(TEXTS[0])))
    {
        return L"Unknown error";
    }
    return TEXTS[code];
}

} // namespace Yarv

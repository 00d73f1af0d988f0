#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Sound output: decoded clips, a mixer of our own with a fixed number of channels, and the device
// that drains it. The sdl backend plays the mix through SDL2's audio; the null backend (headless
// games, machines without an audio device, tests) mixes nothing but still moves every channel on by
// the clock's time, so that sounds end when they would have been heard to end.
//
// The mixer's listener sits at the origin looking along +z with +y up (so +x is to the right).
// 3D channels fade with distance beyond their minimum distance (rolloff 0.7) and pan by the side
// they lie on; volumes are whole numbers 0..255.

namespace Yarv::Platform
{

// The error codes of the audio layer; AudioErrorText gives their texts.
namespace AudioError
{
enum Code : int
{
    NONE = 0,
    INIT = 3,
    PLAY = 5,
    FILE_NOT_FOUND = 9,
    FILE_FORMAT = 10,
    FILE_LOAD = 11,
    MEMORY = 12,
    INVALID_PARAMETER = 14,
    NO_CHANNEL = 16,
};
} // namespace AudioError

// 16-bit PCM, one or two channels interleaved, at its own rate.
struct AudioClip
{
    int rate = 0;
    int channelCount = 0;
    std::vector<int16_t> samples;

    int64_t GetFrameCount() const { return channelCount > 0 ? static_cast<int64_t>(samples.size()) / channelCount : 0; }
    int GetLengthMilliseconds() const { return rate > 0 ? static_cast<int>(GetFrameCount() * 1000 / rate) : 0; }
};

// The longest clip the decoders accept, in frames (ten minutes at 48 kHz): a file that claims more is
// refused before anything is allocated.
constexpr int64_t MAX_CLIP_FRAMES = 48000LL * 600;

// Reads a RIFF WAV (16-bit PCM) or an Ogg Vorbis file by its UTF-8 path. Returns AudioError::NONE or
// the error code; a damaged file never crashes or allocates without bound.
int DecodeAudioFile(const char* path, AudioClip& clip);
int DecodeWav(const uint8_t* data, size_t size, AudioClip& clip);
int DecodeVorbis(const uint8_t* data, size_t size, AudioClip& clip);

struct AudioVector
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

class AudioMixer
{
public:
    static constexpr int MAX_CHANNELS = 64;
    static constexpr int OUTPUT_RATE = 44100;
    static constexpr int MAX_VOLUME = 255;
    static constexpr float ROLLOFF = 0.7f;
    static constexpr float MAX_DISTANCE = 1000000000.0f;

    // A new channel for the clip, paused; -1 when every channel is busy. A handle's low 31 bits are
    // always above 4095, so a handle is never a bare channel index.
    int Play(const std::shared_ptr<const AudioClip>& clip, bool is3D, bool isLooping, float minDistance);
    void SetPaused(int channel, bool isPaused);
    void Stop(int channel);
    void SetVolume(int channel, int volume);
    void SetPosition(int channel, const AudioVector& position);
    // Playing or paused, and not yet at the end of a clip that does not loop.
    bool IsPlaying(int channel) const;
    int GetTimeMilliseconds(int channel) const;
    void SetTimeMilliseconds(int channel, int milliseconds);
    int GetChannelsPlaying() const;
    void StopAll();

    // Adds the playing channels into interleaved stereo 16-bit output (the sdl backend's callback).
    void Mix(int16_t* output, int frameCount);
    // Moves every unpaused channel on by the frames, producing nothing (the null backend).
    void Advance(int64_t frameCount);

    // The gains a 3D channel at the position gets, left and right, before its volume.
    static void GetSpatialGains(const AudioVector& position, float minDistance, float& left, float& right);

private:
    struct Channel
    {
        std::shared_ptr<const AudioClip> clip;
        uint32_t generation = 0;
        bool isActive = false;
        bool isPaused = true;
        bool is3D = false;
        bool isLooping = false;
        bool hasMixed = false;
        int volume = MAX_VOLUME;
        float minDistance = 1.0f;
        AudioVector position;
        // Frames in 32.32 fixed point, and the step per output frame.
        uint64_t cursor = 0;
        uint64_t step = 0;
        float lastLeft = 0.0f;
        float lastRight = 0.0f;
    };

    Channel* Find(int channel);
    const Channel* Find(int channel) const;
    static void AdvanceChannel(Channel& channel, int64_t frameCount);

    mutable std::mutex m_Mutex;
    Channel m_Channels[MAX_CHANNELS];
    std::vector<int32_t> m_Accumulator;
};

class AudioDevice
{
public:
    virtual ~AudioDevice() = default;
    AudioMixer& GetMixer() { return m_Mixer; }
    // True for the null backend: nothing is heard.
    virtual bool IsSilent() const = 0;
    // Once per sound update: the null backend moves the mixer on by the clock's time since the last
    // call; the sdl backend's own thread drains the mixer and needs nothing.
    virtual void Update() = 0;
    // Percent of one core spent mixing, over the last second or so.
    virtual float GetCpuUsage() const = 0;

protected:
    AudioMixer m_Mixer;
};

// The silent device.
std::unique_ptr<AudioDevice> OpenNullAudioDevice();
// A device that writes what it mixes to a WAV file (16-bit stereo at the output rate) by its UTF-8
// path, moving on by the clock's time at each update as the null device does; null when the file
// cannot be written (the reason goes to errorText).
std::unique_ptr<AudioDevice> OpenFileAudioDevice(const char* path, std::string& errorText);
// The sound card through SDL2 (SDL_AUDIODRIVER picks the driver), or null when it cannot be opened
// (the reason goes to errorText).
std::unique_ptr<AudioDevice> OpenSdlAudioDevice(int bufferMilliseconds, std::string& errorText);

} // namespace Yarv::Platform

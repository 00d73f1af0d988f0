// The sound card through SDL2's audio: a callback on SDL's thread drains our mixer.

#include "Engine/Platform/Audio.h"

#include <SDL.h>

#include <chrono>

namespace Yarv::Platform
{

namespace
{

// The callback runs on SDL's thread while the other methods run on the caller's; both reach the
// same m_Mixer.
class SdlAudioDevice : public AudioDevice
{
public:
    ~SdlAudioDevice() override
    {
        // Zero is SDL's number for no device, which is what m_Device holds when Open failed. The
        // device has to be closed here, before the base class destroys the mixer that the callback
        // still drains.
        if (m_Device != 0)
        {
            SDL_CloseAudioDevice(m_Device);
        }
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool Open(int bufferMilliseconds, std::string& errorText)
    {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        {
            errorText = SDL_GetError();
            return false;
        }
        SDL_AudioSpec wanted{};
        wanted.freq = AudioMixer::OUTPUT_RATE;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 2;
        // A short device buffer keeps sounds on time; the setting's buffer is the most it may be.
        int frames = 1024;
        const int settingFrames = bufferMilliseconds * AudioMixer::OUTPUT_RATE / 1000;
        // At 44100 Hz a setting of 10 ms is 441 frames: 1024 halves to 512, still above 441, then
        // to 256. The size stays a power of two and never goes below 256, even for a setting of
        // zero.
        while (frames > 256 && frames > settingFrames)
        {
            frames /= 2;
        }
        wanted.samples = static_cast<Uint16>(frames);
        wanted.callback = &SdlAudioDevice::Callback;
        wanted.userdata = this;
        SDL_AudioSpec obtained{};
        // The last argument allows no changes, so SDL converts for the card itself and the
        // callback keeps getting 16-bit stereo at OUTPUT_RATE, as Mix expects.
        m_Device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
        if (m_Device == 0)
        {
            errorText = SDL_GetError();
            return false;
        }
        // SDL opens a device paused; the callback is first called after this.
        SDL_PauseAudioDevice(m_Device, 0);
        return true;
    }

    bool IsSilent() const override { return false; }
    void Update() override {}
    float GetCpuUsage() const override { return m_CpuUsage; }

private:
    static void Callback(void* userData, Uint8* stream, int length)
    {
        SdlAudioDevice& device = *static_cast<SdlAudioDevice*>(userData);
        const auto begin = std::chrono::steady_clock::now();
        // A frame is two 16-bit samples, so four bytes.
        const int frames = length / 4;
        device.m_Mixer.Mix(reinterpret_cast<int16_t*>(stream), frames);
        const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        // The time the buffer lasts when played: 512 frames take about 11.6 ms, so a mix that took
        // 0.116 ms counts as 1 percent.
        const double period = static_cast<double>(frames) / AudioMixer::OUTPUT_RATE;
        // Smoothed over about a second of buffers.
        device.m_CpuUsage = static_cast<float>(0.98 * device.m_CpuUsage + 0.02 * (100.0 * spent / period));
    }

    SDL_AudioDeviceID m_Device = 0;
    float m_CpuUsage = 0.0f;
};

} // namespace

std::unique_ptr<AudioDevice> OpenSdlAudioDevice(int bufferMilliseconds, std::string& errorText)
{
    auto device = std::make_unique<SdlAudioDevice>();
    if (!device->Open(bufferMilliseconds, errorText))
    {
        return nullptr;
    }
    return device;
}

} // namespace Yarv::Platform

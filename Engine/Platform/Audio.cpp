/*
 * Decodes audio files into 16-bit clips, mixes playing clips into stereo, and provides two devices
 * that need no sound card. Play puts a clip on a free channel and returns a handle, which the
 * other calls use to reach that channel. A device's Update turns elapsed time into frames and
 * either mixes them or only moves the channels forward. The public mixer calls take m_Mutex, which
 * is not recursive, so they must not call one another; Find and AdvanceChannel rely on the caller
 * holding it.
 */
#include "Engine/Platform/Audio.h"

#include "Engine/Platform/Os.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace Yarv::Platform
{

namespace
{

// A handle holds the channel index in its low 12 bits and the generation in the 19 above. Together
// they fill 31 bits, so a valid handle is never negative and -1 can mean failure.
constexpr int GENERATION_SHIFT = 12;
constexpr uint32_t GENERATION_MASK = 0x7FFFF;
constexpr uint64_t ONE_FRAME = 1ULL << 32;

// Builds the value from single bytes, low byte first, so neither the alignment of p nor the byte
// order of the machine matters.
uint32_t ReadU32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

uint16_t ReadU16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

bool IsValidFormat(int rate, int channelCount)
{
    return rate >= 1000 && rate <= 192000 && (channelCount == 1 || channelCount == 2);
}

} // namespace

// Walks the RIFF chunks, remembers the format from "fmt " and copies the samples at the first
// "data" chunk; other chunks are skipped. The clip is written only once every check has passed, so
// a failed call leaves it as it was.
int DecodeWav(const uint8_t* data, size_t size, AudioClip& clip)
{
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
    {
        return AudioError::FILE_FORMAT;
    }
    int rate = 0;
    int channelCount = 0;
    int bits = 0;
    size_t offset = 12;
    while (offset + 8 <= size)
    {
        const uint8_t* chunk = data + offset;
        const uint32_t chunkSize = ReadU32(chunk + 4);
        const size_t bodyOffset = offset + 8;
        // The loop condition keeps bodyOffset within size, so the subtraction cannot wrap, while
        // adding an unchecked chunkSize to the offset could where size_t has 32 bits.
        if (chunkSize > size - bodyOffset)
        {
            return AudioError::FILE_LOAD;
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0)
        {
            // The fields read below end at byte 24 of the chunk, the 8-byte chunk head plus 16.
            // Only format tag 1, plain PCM, is accepted.
            if (chunkSize < 16 || ReadU16(chunk + 8) != 1)
            {
                return AudioError::FILE_FORMAT;
            }
            channelCount = ReadU16(chunk + 10);
            rate = static_cast<int>(ReadU32(chunk + 12));
            bits = ReadU16(chunk + 22);
        }
        else if (std::memcmp(chunk, "data", 4) == 0)
        {
            // bits is still 0 if no "fmt " chunk came first, so a file with its data ahead of its
            // format is refused here.
            if (bits != 16 || !IsValidFormat(rate, channelCount))
            {
                return AudioError::FILE_FORMAT;
            }
            // A frame is one 16-bit sample per channel: 4000 bytes of stereo are 1000 frames. Odd
            // bytes at the end are dropped.
            const int64_t frames = chunkSize / (2 * channelCount);
            if (frames > MAX_CLIP_FRAMES)
            {
                return AudioError::FILE_LOAD;
            }
            clip.rate = rate;
            clip.channelCount = channelCount;
            clip.samples.resize(static_cast<size_t>(frames * channelCount));
            const uint8_t* body = data + bodyOffset;
            for (size_t i = 0; i < clip.samples.size(); ++i)
            {
                clip.samples[i] = static_cast<int16_t>(ReadU16(body + 2 * i));
            }
            return AudioError::NONE;
        }
        // Chunks start at even offsets: a body of 5 bytes is followed by one pad byte, so the next
        // chunk begins 14 bytes after this one.
        offset = bodyOffset + chunkSize + (chunkSize & 1);
    }
    return AudioError::FILE_FORMAT;
}

// Reads the whole file, then chooses the decoder by its first four bytes and not by the file name.
// An empty file goes to DecodeWav, which refuses it by size before reading any data.
int DecodeAudioFile(const char* path, AudioClip& clip)
{
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
    {
        return AudioError::FILE_NOT_FOUND;
    }
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    size_t read = 0;
    // Twice the largest clip as 16-bit stereo is more than any compressed file of it needs.
    constexpr size_t MAX_FILE_SIZE = static_cast<size_t>(MAX_CLIP_FRAMES) * 4 * 2;
    while ((read = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
    {
        if (bytes.size() + read > MAX_FILE_SIZE)
        {
            std::fclose(file);
            return AudioError::FILE_LOAD;
        }
        bytes.insert(bytes.end(), buffer, buffer + read);
    }
    std::fclose(file);
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0)
    {
        return DecodeVorbis(bytes.data(), bytes.size(), clip);
    }
    return DecodeWav(bytes.data(), bytes.size(), clip);
}

// Turns a handle back into its channel: 4099 means index 3, generation 1. Returns null when the
// channel has stopped or has since been given to another sound, so a stale handle cannot touch its
// successor. The caller must hold m_Mutex.
AudioMixer::Channel* AudioMixer::Find(int channel)
{
    if (channel < 0)
    {
        return nullptr;
    }
    const int index = channel & ((1 << GENERATION_SHIFT) - 1);
    const uint32_t generation = (static_cast<uint32_t>(channel) >> GENERATION_SHIFT) & GENERATION_MASK;
    if (index >= MAX_CHANNELS || !m_Channels[index].isActive || m_Channels[index].generation != generation)
    {
        return nullptr;
    }
    return &m_Channels[index];
}

const AudioMixer::Channel* AudioMixer::Find(int channel) const
{
    return const_cast<AudioMixer*>(this)->Find(channel);
}

// Takes the first free channel, and returns -1 when none is free or the clip is null, empty or of
// an unsupported format. The channel shares ownership of the clip, so the caller may drop its own
// pointer while the sound plays.
int AudioMixer::Play(const std::shared_ptr<const AudioClip>& clip, bool is3D, bool isLooping, float minDistance)
{
    if (clip == nullptr || clip->GetFrameCount() == 0 || !IsValidFormat(clip->rate, clip->channelCount))
    {
        return -1;
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    for (int index = 0; index < MAX_CHANNELS; ++index)
    {
        Channel& channel = m_Channels[index];
        if (channel.isActive)
        {
            continue;
        }
        // Runs from 1 to GENERATION_MASK and then back to 1, never 0. It is worked out before the
        // reset below wipes the channel's old generation.
        const uint32_t generation = channel.generation % GENERATION_MASK + 1;
        channel = Channel();
        channel.clip = clip;
        channel.generation = generation;
        channel.isActive = true;
        channel.is3D = is3D;
        channel.isLooping = isLooping;
        channel.minDistance = minDistance > 0.0f ? minDistance : 1.0f;
        // Clip frames per output frame as 32.32 fixed point. A clip at half the output rate gets a
        // step of one half, so each of its frames is used twice.
        channel.step = (static_cast<uint64_t>(clip->rate) << 32) / OUTPUT_RATE;
        return static_cast<int>((generation << GENERATION_SHIFT) | static_cast<uint32_t>(index));
    }
    return -1;
}

void AudioMixer::SetPaused(int channel, bool isPaused)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (Channel* pChannel = Find(channel))
    {
        pChannel->isPaused = isPaused;
    }
}

void AudioMixer::Stop(int channel)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (Channel* pChannel = Find(channel))
    {
        // The generation stays, so that the next Play on this channel moves on from it and the old
        // handle remains invalid.
        pChannel->isActive = false;
        pChannel->clip.reset();
    }
}

void AudioMixer::SetVolume(int channel, int volume)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (Channel* pChannel = Find(channel))
    {
        pChannel->volume = std::clamp(volume, 0, MAX_VOLUME);
    }
}

void AudioMixer::SetPosition(int channel, const AudioVector& position)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (Channel* pChannel = Find(channel))
    {
        pChannel->position = position;
    }
}

// A paused channel still counts as playing here, whereas GetChannelsPlaying leaves it out.
bool AudioMixer::IsPlaying(int channel) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return Find(channel) != nullptr;
}

int AudioMixer::GetTimeMilliseconds(int channel) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    const Channel* pChannel = Find(channel);
    if (pChannel == nullptr)
    {
        return 0;
    }
    // The upper 32 bits of the cursor are whole clip frames: frame 22050 at rate 44100 is 500 ms.
    return static_cast<int>(static_cast<int64_t>(pChannel->cursor >> 32) * 1000 / pChannel->clip->rate);
}

void AudioMixer::SetTimeMilliseconds(int channel, int milliseconds)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    Channel* pChannel = Find(channel);
    if (pChannel == nullptr || milliseconds < 0)
    {
        return;
    }
    // Rounds down to a whole frame: 1 ms at rate 44100 is frame 44, which reads back as 0 ms. A
    // time at or past the end is ignored, which keeps the cursor inside the clip.
    const int64_t frame = static_cast<int64_t>(milliseconds) * pChannel->clip->rate / 1000;
    if (frame < pChannel->clip->GetFrameCount())
    {
        pChannel->cursor = static_cast<uint64_t>(frame) << 32;
    }
}

int AudioMixer::GetChannelsPlaying() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    int count = 0;
    for (const Channel& channel : m_Channels)
    {
        count += channel.isActive && !channel.isPaused ? 1 : 0;
    }
    return count;
}

void AudioMixer::StopAll()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    for (Channel& channel : m_Channels)
    {
        channel.isActive = false;
        channel.clip.reset();
    }
}

// Works from a position relative to the listener, with positive x to the right. Distance lowers
// both sides alike, then the pan lowers the far one: at full volume with pan 0.5, left is 0.65 and
// right is 1.
void AudioMixer::GetSpatialGains(const AudioVector& position, float minDistance, float& left, float& right)
{
    const float distance = std::sqrt(position.x * position.x + position.y * position.y + position.z * position.z);
    float attenuation = 1.0f;
    if (distance > minDistance)
    {
        const float clamped = std::min(distance, MAX_DISTANCE);
        // Equals 1 at minDistance, so the gain does not jump where the fall-off begins. Beyond
        // MAX_DISTANCE it falls no further.
        attenuation = minDistance / (minDistance + ROLLOFF * (clamped - minDistance));
    }
    // Full on the near side, fading to 0.3 on the far one; a sound at the listener sits in the middle.
    const float pan = distance > 0.0f ? std::clamp(position.x / distance, -1.0f, 1.0f) : 0.0f;
    left = attenuation * (pan <= 0.0f ? 1.0f : 1.0f - 0.7f * pan);
    right = attenuation * (pan >= 0.0f ? 1.0f : 1.0f + 0.7f * pan);
}

// Moves the cursor as Mix would, without reading samples. The channel must be active, since its
// clip is used unchecked.
void AudioMixer::AdvanceChannel(Channel& channel, int64_t frameCount)
{
    const uint64_t end = static_cast<uint64_t>(channel.clip->GetFrameCount()) << 32;
    channel.cursor += channel.step * static_cast<uint64_t>(frameCount);
    if (channel.cursor >= end)
    {
        if (channel.isLooping)
        {
            // The remainder keeps the overshoot, so a loop stays in time even when one step spans
            // several rounds of the clip.
            channel.cursor %= end;
        }
        else
        {
            channel.isActive = false;
            channel.clip.reset();
        }
    }
}

void AudioMixer::Advance(int64_t frameCount)
{
    if (frameCount <= 0)
    {
        return;
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    for (Channel& channel : m_Channels)
    {
        if (channel.isActive && !channel.isPaused)
        {
            AdvanceChannel(channel, frameCount);
        }
    }
}

// Writes frameCount stereo frames, which must be more than 0 because the gain steps divide by it.
// Channels are summed in 32 bits and clamped once at the end; clamping after each channel would
// distort sums that later channels bring back into range. With nothing playing, the output is
// silence.
void AudioMixer::Mix(int16_t* output, int frameCount)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Accumulator.assign(static_cast<size_t>(frameCount) * 2, 0);
    for (Channel& channel : m_Channels)
    {
        if (!channel.isActive || channel.isPaused)
        {
            continue;
        }
        const AudioClip& clip = *channel.clip;
        float left = 1.0f;
        float right = 1.0f;
        if (channel.is3D)
        {
            GetSpatialGains(channel.position, channel.minDistance, left, right);
        }
        const float volume = static_cast<float>(channel.volume) / MAX_VOLUME;
        left *= volume;
        right *= volume;
        // A sound's first buffer starts at its target gains, with no ramp from the channel's
        // initial values.
        if (!channel.hasMixed)
        {
            channel.lastLeft = left;
            channel.lastRight = right;
            channel.hasMixed = true;
        }
        // Gains move linearly across the buffer, so that volume and position changes never click.
        const float stepLeft = (left - channel.lastLeft) / static_cast<float>(frameCount);
        const float stepRight = (right - channel.lastRight) / static_cast<float>(frameCount);
        float gainLeft = channel.lastLeft;
        float gainRight = channel.lastRight;
        const int64_t clipFrames = clip.GetFrameCount();
        const uint64_t end = static_cast<uint64_t>(clipFrames) << 32;
        const bool isStereo = clip.channelCount == 2;
        int32_t* out = m_Accumulator.data();
        for (int frame = 0; frame < frameCount; ++frame)
        {
            // The cursor stays below end, through the check in SetTimeMilliseconds and the wrap
            // below, so this index is inside the clip. The nearest earlier frame is taken, without
            // interpolation.
            const size_t source = static_cast<size_t>(channel.cursor >> 32);
            float sampleLeft;
            float sampleRight;
            if (isStereo)
            {
                sampleLeft = clip.samples[source * 2];
                sampleRight = clip.samples[source * 2 + 1];
                if (channel.is3D)
                {
                    // A positioned sound is a single point, so its two channels are averaged and
                    // only the gains place it left or right.
                    sampleLeft = sampleRight = 0.5f * (sampleLeft + sampleRight);
                }
            }
            else
            {
                sampleLeft = sampleRight = clip.samples[source];
            }
            // Stepped before use, so the last frame reaches the target: from 0.5 to 1 over 4
            // frames the gains are 0.625, 0.75, 0.875 and 1.
            gainLeft += stepLeft;
            gainRight += stepRight;
            out[frame * 2] += static_cast<int32_t>(sampleLeft * gainLeft);
            out[frame * 2 + 1] += static_cast<int32_t>(sampleRight * gainRight);
            channel.cursor += channel.step;
            if (channel.cursor >= end)
            {
                if (!channel.isLooping)
                {
                    channel.isActive = false;
                    break;
                }
                channel.cursor %= end;
            }
        }
        channel.lastLeft = left;
        channel.lastRight = right;
        if (!channel.isActive)
        {
            // Let go only after the loop, because clip above is a reference into the object that
            // this pointer may be the last to hold.
            channel.clip.reset();
        }
    }
    for (size_t i = 0; i < m_Accumulator.size(); ++i)
    {
        output[i] = static_cast<int16_t>(std::clamp(m_Accumulator[i], -32768, 32767));
    }
}

namespace
{

// Plays nothing but moves the channels with the clock, so that sounds still end on time and
// IsPlaying and the play positions stay true to it.
class NullAudioDevice : public AudioDevice
{
public:
    NullAudioDevice() : m_LastNanoseconds(GetNanoseconds()) {}

    bool IsSilent() const override { return true; }

    void Update() override
    {
        const int64_t now = GetNanoseconds();
        const int64_t elapsed = now - m_LastNanoseconds;
        if (elapsed <= 0)
        {
            return;
        }
        // Whole frames only; the remainder waits for the next update, so no time is lost.
        const int64_t frames = elapsed * AudioMixer::OUTPUT_RATE / 1000000000LL;
        // Moves on by the time those frames take, not to now: if 2.5 frames have passed, 2 are
        // played and the half is counted next time.
        m_LastNanoseconds += frames * 1000000000LL / AudioMixer::OUTPUT_RATE;
        m_Mixer.Advance(frames);
    }

    float GetCpuUsage() const override { return 0.0f; }

private:
    int64_t m_LastNanoseconds;
};

// Mixes as the clock moves, as the null device counts, and writes the mix to a WAV file (16-bit
// stereo at the output rate): what a sound card would have played, tick for tick with the game's
// clock, whatever the machine's speed. The sizes in the header are written when the device closes.
class FileAudioDevice : public AudioDevice
{
public:
    ~FileAudioDevice() override
    {
        // Open may have failed, and then there is nothing to finish or close.
        if (m_pFile == nullptr)
        {
            return;
        }
        WriteHeader();
        fclose(m_pFile);
    }

    bool Open(const char* path, std::string& errorText)
    {
        m_pFile = fopen(path, "wb");
        if (m_pFile == nullptr)
        {
            errorText = std::string("cannot write ") + path;
            return false;
        }
        m_LastNanoseconds = GetNanoseconds();
        // Reserves the 44 header bytes with sizes of 0, so that samples follow directly after
        // them.
        WriteHeader();
        return true;
    }

    bool IsSilent() const override { return false; }

    void Update() override
    {
        const int64_t elapsed = GetNanoseconds() - m_LastNanoseconds;
        if (elapsed <= 0)
        {
            return;
        }
        const int64_t frames = elapsed * AudioMixer::OUTPUT_RATE / 1000000000LL;
        m_LastNanoseconds += frames * 1000000000LL / AudioMixer::OUTPUT_RATE;
        for (int64_t done = 0; done < frames;)
        {
            // Long gaps are cut to the size of m_Block: 10000 frames become blocks of 4096, 4096
            // and 1808.
            const int count = static_cast<int>(std::min<int64_t>(frames - done, BLOCK_FRAMES));
            m_Mixer.Mix(m_Block, count);
            // A full disk ends the recording; the game plays on.
            if (!m_IsWriteFailed &&
                fwrite(m_Block, sizeof(int16_t) * 2, static_cast<size_t>(count), m_pFile) != static_cast<size_t>(count))
            {
                m_IsWriteFailed = true;
            }
            m_FrameCount += count;
            done += count;
        }
    }

    float GetCpuUsage() const override { return 0.0f; }

private:
    static constexpr int BLOCK_FRAMES = 4096;

    void WriteHeader()
    {
        // A stereo frame takes 4 bytes: 1000 frames give a data size of 4000 and a RIFF size of
        // 4036. The limit keeps a very long recording from wrapping the 32-bit field.
        const uint32_t dataBytes = static_cast<uint32_t>(std::min<int64_t>(m_FrameCount * 4, 0x7FFFFFF0LL));
        uint8_t header[44] = {'R', 'I', 'F', 'F', 0,  0, 0,   0,   'W', 'A', 'V', 'E', 'f', 'm', 't',
                              ' ', 16,  0,   0,   0,  1, 0,   2,   0,   0,   0,   0,   0,   0,   0,
                              0,   0,   4,   0,   16, 0, 'd', 'a', 't', 'a', 0,   0,   0,   0};
        const auto put32 = [&header](int offset, uint32_t value)
        {
            for (int i = 0; i < 4; ++i)
            {
                header[offset + i] = static_cast<uint8_t>(value >> (8 * i));
            }
        };
        put32(4, 36 + dataBytes);
        put32(24, AudioMixer::OUTPUT_RATE);
        put32(28, AudioMixer::OUTPUT_RATE * 4);
        put32(40, dataBytes);
        // At opening the end is 0, and the position stays just after the header, ready for
        // samples. At closing it goes back to the end of the recording.
        const long end = ftell(m_pFile);
        fseek(m_pFile, 0, SEEK_SET);
        fwrite(header, 1, sizeof(header), m_pFile);
        if (end > static_cast<long>(sizeof(header)))
        {
            fseek(m_pFile, end, SEEK_SET);
        }
    }

    FILE* m_pFile = nullptr;
    int64_t m_LastNanoseconds = 0;
    int64_t m_FrameCount = 0;
    bool m_IsWriteFailed = false;
    int16_t m_Block[BLOCK_FRAMES * 2] = {};
};

} // namespace

// Returns null and fills errorText when the file cannot be opened for writing.
std::unique_ptr<AudioDevice> OpenFileAudioDevice(const char* path, std::string& errorText)
{
    auto device = std::make_unique<FileAudioDevice>();
    if (!device->Open(path, errorText))
    {
        return nullptr;
    }
    return device;
}

std::unique_ptr<AudioDevice> OpenNullAudioDevice()
{
    return std::make_unique<NullAudioDevice>();
}

} // namespace Yarv::Platform

/*
 * Drives the mixer and the audio file readers directly, without a sound card. Clips and WAV images
 * are built in memory, and playback moves on just when a test passes a number of output frames to
 * Advance or Mix. Play hands back a handle to a paused channel, so a test must unpause it before
 * it can expect movement or sound, and later calls name the channel by that handle.
 */
#include "Engine/Platform/Audio.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Yarv::Platform
{
namespace
{

// Each sample holds the same value, so a test can predict the mixed output whatever the play
// position is. The length is given in frames: a clip of 10 frames with two channels holds 20
// samples.
std::shared_ptr<const AudioClip> MakeClip(int frames, int16_t value, int channelCount = 1, int rate = 44100)
{
    auto clip = std::make_shared<AudioClip>();
    clip->rate = rate;
    clip->channelCount = channelCount;
    clip->samples.assign(static_cast<size_t>(frames * channelCount), value);
    return clip;
}

TEST(AudioMixerTest, HandlesAreNeverBareIndicesAndChannelsStartPaused)
{
    AudioMixer mixer;
    const int channel = mixer.Play(MakeClip(100, 1000), false, false, 0.0f);
    ASSERT_NE(channel, -1);
    // The mask drops the sign bit and -1 would pass this check, which is why the refusal is ruled
    // out first. Values up to 4095 are left to plain indices.
    EXPECT_GT(channel & 0x7FFFFFFF, 4095);
    EXPECT_TRUE(mixer.IsPlaying(channel));
    EXPECT_EQ(mixer.GetChannelsPlaying(), 0);
    // Paused channels do not move.
    mixer.Advance(1000);
    EXPECT_TRUE(mixer.IsPlaying(channel));
    mixer.SetPaused(channel, false);
    EXPECT_EQ(mixer.GetChannelsPlaying(), 1);
    // The clip has 100 frames at the output rate. After 99 it still has one to go and the next
    // call ends it, which also proves that the 1000 frames passed while paused were not counted.
    mixer.Advance(99);
    EXPECT_TRUE(mixer.IsPlaying(channel));
    mixer.Advance(1);
    EXPECT_FALSE(mixer.IsPlaying(channel));
}

TEST(AudioMixerTest, AReusedChannelDoesNotAnswerToTheOldHandle)
{
    AudioMixer mixer;
    const int first = mixer.Play(MakeClip(10, 1), false, false, 0.0f);
    mixer.Stop(first);
    const int second = mixer.Play(MakeClip(10, 1), false, false, 0.0f);
    EXPECT_NE(first, second);
    EXPECT_FALSE(mixer.IsPlaying(first));
    EXPECT_TRUE(mixer.IsPlaying(second));
    // The stale handle must not reach the sound that came after it. Were the volume set to 0 on
    // the new channel, the sample mixed below would be 0 and not 1.
    mixer.SetVolume(first, 0);
    mixer.SetPaused(second, false);
    int16_t out[2] = {};
    mixer.Mix(out, 1);
    EXPECT_EQ(out[0], 1);
}

TEST(AudioMixerTest, ALoopingClipWrapsAndAClipAtAnotherRateStepsByItsRate)
{
    AudioMixer mixer;
    const int looping = mixer.Play(MakeClip(441, 1), false, true, 0.0f);
    const int halfRate = mixer.Play(MakeClip(441, 1, 1, 22050), false, false, 0.0f);
    mixer.SetPaused(looping, false);
    mixer.SetPaused(halfRate, false);
    // 1333 output frames take the loop three times round to frame 10, about 0.2 ms in, which reads
    // as 0 ms. The clip at half the rate needs 441 x 2 = 882 output frames, so it is over by then.
    mixer.Advance(441 * 3 + 10);
    EXPECT_TRUE(mixer.IsPlaying(looping));
    EXPECT_EQ(mixer.GetTimeMilliseconds(looping), 0);
    EXPECT_FALSE(mixer.IsPlaying(halfRate));

    const int slow = mixer.Play(MakeClip(22050, 1, 1, 22050), false, false, 0.0f);
    mixer.SetPaused(slow, false);
    // 22050 output frames are half a second. The clip moves 11025 of its own frames meanwhile, and
    // 11025 / 22050 gives the 500 ms: time is counted at the clip's rate, not the output's.
    mixer.Advance(44100 / 2);
    EXPECT_EQ(mixer.GetTimeMilliseconds(slow), 500);
}

TEST(AudioMixerTest, EveryChannelBusyRefusesTheNextSound)
{
    AudioMixer mixer;
    for (int i = 0; i < AudioMixer::MAX_CHANNELS; ++i)
    {
        // None of these channels is unpaused, so a paused channel counts as busy too.
        ASSERT_NE(mixer.Play(MakeClip(10, 1), false, false, 0.0f), -1);
    }
    EXPECT_EQ(mixer.Play(MakeClip(10, 1), false, false, 0.0f), -1);
}

TEST(AudioMixerTest, MixAppliesVolumeAndClipsTheSum)
{
    AudioMixer mixer;
    const int quiet = mixer.Play(MakeClip(64, 10000), false, false, 0.0f);
    // Volume runs to 255: 51 / 255 is one fifth, which turns 10000 into 2000. The mono clip goes
    // equally to both sides of the interleaved output.
    mixer.SetVolume(quiet, 51);
    mixer.SetPaused(quiet, false);
    int16_t out[8] = {};
    mixer.Mix(out, 4);
    EXPECT_EQ(out[0], 2000);
    EXPECT_EQ(out[1], 2000);

    const int loud = mixer.Play(MakeClip(64, 31000), false, false, 0.0f);
    mixer.SetPaused(loud, false);
    // The quiet clip still plays, so the sum is 2000 + 31000 = 33000. It must stop at 32767, as
    // wrapping round in 16 bits would give a loud negative sample.
    mixer.Mix(out, 4);
    EXPECT_EQ(out[6], 32767);
}

struct SpatialCase
{
    AudioVector position;
    float minDistance;
    float left;
    float right;
};

// The listener looks along +z with +y up: +x is on the right. Beyond the minimum distance d the gain
// is d / (d + 0.7 (r - d)).
TEST(AudioMixerTest, SpatialGainsFollowSideAndDistance)
{
    // A sound straight to one side reaches the far ear at 0.3 of the near ear's gain. The last row
    // joins both rules: 100 / (100 + 700) = 0.125 on the left and 0.125 x 0.3 = 0.0375 on the
    // right. At the listener there is no direction to take, so both gains stay 1.
    const SpatialCase cases[] = {
        {{0.0f, 0.0f, 50.0f}, 100.0f, 1.0f, 1.0f},       // ahead, within the minimum distance
        {{0.0f, 0.0f, 0.0f}, 100.0f, 1.0f, 1.0f},        // at the listener
        {{0.0f, 0.0f, 1100.0f}, 100.0f, 0.125f, 0.125f}, // 100 / (100 + 700)
        {{80.0f, 0.0f, 0.0f}, 100.0f, 0.3f, 1.0f},       // right
        {{-80.0f, 0.0f, 0.0f}, 100.0f, 1.0f, 0.3f},      // left
        {{-1100.0f, 0.0f, 0.0f}, 100.0f, 0.125f, 0.0375f},
    };
    for (const SpatialCase& c : cases)
    {
        float left = 0.0f;
        float right = 0.0f;
        AudioMixer::GetSpatialGains(c.position, c.minDistance, left, right);
        EXPECT_NEAR(left, c.left, 1e-5f) << c.position.x << " " << c.position.z;
        EXPECT_NEAR(right, c.right, 1e-5f) << c.position.x << " " << c.position.z;
    }
}

// The size written in the header and the number of body bytes are separate arguments, so a test
// can build a file that promises more data than it holds.
std::vector<uint8_t> MakeWav(int channelCount, int bits, int rate, uint32_t dataSize, size_t bodyBytes)
{
    std::vector<uint8_t> bytes;
    // WAV numbers are little-endian whatever the host is: 22050 (0x5622) goes out as 22 56 00 00.
    auto put32 = [&bytes](uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
        {
            bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
        }
    };
    auto put16 = [&bytes](uint16_t value)
    {
        bytes.push_back(static_cast<uint8_t>(value));
        bytes.push_back(static_cast<uint8_t>(value >> 8));
    };
    bytes.insert(bytes.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size counts what follows this field: 4 bytes for WAVE, 24 for the format chunk and
    // 8 for the data chunk's header, then the data.
    put32(36 + dataSize);
    bytes.insert(bytes.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(16);
    put16(1);
    put16(static_cast<uint16_t>(channelCount));
    put32(static_cast<uint32_t>(rate));
    put32(static_cast<uint32_t>(rate * channelCount * bits / 8));
    put16(static_cast<uint16_t>(channelCount * bits / 8));
    put16(static_cast<uint16_t>(bits));
    bytes.insert(bytes.end(), {'d', 'a', 't', 'a'});
    put32(dataSize);
    bytes.resize(bytes.size() + bodyBytes, 0x10);
    return bytes;
}

TEST(AudioMixerTest, WavReaderTakesGoodFilesAndRefusesDamagedOnes)
{
    AudioClip clip;
    // Two channels of 16 bits make 4 bytes a frame, so 8 bytes are 2 frames. The fill byte 0x10
    // makes each sample 0x1010.
    std::vector<uint8_t> good = MakeWav(2, 16, 22050, 8, 8);
    ASSERT_EQ(DecodeWav(good.data(), good.size(), clip), AudioError::NONE);
    EXPECT_EQ(clip.rate, 22050);
    EXPECT_EQ(clip.channelCount, 2);
    EXPECT_EQ(clip.GetFrameCount(), 2);
    EXPECT_EQ(clip.samples[0], 0x1010);

    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        int error;
    };
    // A file that ends before its headers or data do gives FILE_LOAD; one whose contents are not
    // accepted gives FILE_FORMAT. The cut at 20 bytes falls just after the format chunk's size, so
    // the chunk's body is absent.
    const Case cases[] = {
        {"data longer than the file", MakeWav(1, 16, 22050, 4000, 8), AudioError::FILE_LOAD},
        {"8-bit samples", MakeWav(1, 8, 22050, 8, 8), AudioError::FILE_FORMAT},
        {"three channels", MakeWav(3, 16, 22050, 12, 12), AudioError::FILE_FORMAT},
        {"a rate of 0", MakeWav(1, 16, 0, 8, 8), AudioError::FILE_FORMAT},
        {"a cut header", std::vector<uint8_t>(good.begin(), good.begin() + 20), AudioError::FILE_LOAD},
        {"no RIFF", std::vector<uint8_t>(8, 0), AudioError::FILE_FORMAT},
    };
    for (const Case& c : cases)
    {
        AudioClip damaged;
        EXPECT_EQ(DecodeWav(c.bytes.data(), c.bytes.size(), damaged), c.error) << c.what;
    }
}

TEST(AudioMixerTest, VorbisReaderRefusesGarbageAfterTheOggMark)
{
    // The right first four bytes alone must not be enough: the rest is no Ogg page, and the reader
    // has to report that instead of handing back a clip.
    std::vector<uint8_t> bytes = {'O', 'g', 'g', 'S'};
    bytes.resize(4096, 0x5A);
    AudioClip clip;
    EXPECT_EQ(DecodeVorbis(bytes.data(), bytes.size(), clip), AudioError::FILE_FORMAT);
    EXPECT_EQ(DecodeAudioFile("/nonexistent/sound.ogg", clip), AudioError::FILE_NOT_FOUND);
}

} // namespace
} // namespace Yarv::Platform

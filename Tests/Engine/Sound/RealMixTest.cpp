#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Platform/Audio.h"
#include "Engine/Sound/AudioSystem.h"
#include "Engine/Sound/SoundData.h"
#include "Engine/Sound/SoundSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace Yarv
{
namespace
{

// The generator's lengths of the two sounds played ("ui_notice" and "ui_click").
constexpr int NOTICE_MS = 600;
constexpr int PRESS_MS = 80;
// The written mix is judged in windows of 20 ms; a window is silent when every sample is 0.
constexpr int WINDOW_FRAMES = Platform::AudioMixer::OUTPUT_RATE / 50;
constexpr int WINDOW_MS = 20;

struct Burst
{
    int firstWindow = 0;
    int lastWindow = 0;
};

// The runs of windows that hold sound, in order; gaps shorter than a window's worth are not split.
std::vector<Burst> FindBursts(const std::vector<int16_t>& samples)
{
    std::vector<Burst> bursts;
    const size_t windowSamples = static_cast<size_t>(WINDOW_FRAMES) * 2;
    const int windowCount = static_cast<int>(samples.size() / windowSamples);
    for (int window = 0; window < windowCount; ++window)
    {
        bool isSilent = true;
        for (size_t i = 0; i < windowSamples && isSilent; ++i)
        {
            isSilent = samples[static_cast<size_t>(window) * windowSamples + i] == 0;
        }
        if (isSilent)
        {
            continue;
        }
        if (!bursts.empty() && bursts.back().lastWindow == window - 1)
        {
            bursts.back().lastWindow = window;
        }
        else
        {
            bursts.push_back({window, window});
        }
    }
    return bursts;
}

// SDL's file-writing audio driver stands in for the sound card: it drains the mixer at the card's
// pace and writes what it gets. The game's sound system plays a notice, then, after a pause, a
// button press; the file holds silence before the first, two bursts of sound of about the sounds'
// lengths with silence between, and silence after the second.
TEST(RealMixTest, TheDiskDriverWritesSoundWhereSoundsPlayAndSilenceElsewhere)
{
    const std::string path = testing::TempDir() + "RealMixTest-" + std::to_string(getpid()) + ".raw";
    std::remove(path.c_str());
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    std::string errorText;
    std::unique_ptr<Platform::AudioDevice> device = Platform::OpenSdlAudioDevice(20, errorText);
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    ASSERT_NE(device, nullptr) << errorText;

    Settings::Setup();
    Settings::SetDefaults(Settings::GROUP_ALL);
    g_Core.GetDataFileSystem().Clear();
    g_Core.GetDataFileSystem().Setup();
    SoundDataPool::ResetNotFoundReport();
    ASSERT_TRUE(g_AudioSystem.InitWithDevice(std::move(device), false));
    g_SoundSystem.Setup();
    g_SoundSystem.ResetCategoryLevels();
    g_SoundSystem.OnWindowMinimized(false);
    g_SoundSystem.OnWindowActivated(true);
    // The category levels rise to the settings: nothing plays meanwhile.
    for (int i = 0; i < 151; ++i)
    {
        g_SoundSystem.Update(0.01f);
    }
    const SoundData* pNotice = g_SoundSystem.FindSoundData(L"UI_COMMON_DEFAULTNOTICE");
    const SoundData* pPress = g_SoundSystem.FindSoundData(L"BUTTONPRESS");
    ASSERT_NE(pNotice, nullptr);
    ASSERT_NE(pPress, nullptr);

    const auto updateFor = [](int milliseconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < end)
        {
            g_SoundSystem.Update(0.01f);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    };
    updateFor(400);
    g_SoundSystem.PlaySoundByName(L"UI_COMMON_DEFAULTNOTICE");
    EXPECT_EQ(g_SoundSystem.GetPlayingCount(), 1);
    updateFor(1200);
    g_SoundSystem.PlaySoundByName(L"BUTTONPRESS");
    EXPECT_EQ(g_SoundSystem.GetPlayingCount(), 1);
    updateFor(600);

    g_SoundSystem.OnWindowActivated(false);
    g_SoundSystem.ShutDown();
    // Closing the device flushes and closes the file.
    g_AudioSystem.Close();
    g_Core.GetDataFileSystem().Clear();
    Settings::SetDefaults(Settings::GROUP_ALL);
    Settings::Shutdown();

    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file.good()) << path;
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i)
    {
        samples[i] = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint8_t>(bytes[2 * i])) |
                                          static_cast<uint16_t>(static_cast<uint8_t>(bytes[2 * i + 1])) << 8);
    }
    std::remove(path.c_str());
    // About 2.2 s were written, at the card's pace (the driver's pace is close to it, not exact, and
    // a busy machine may hold its thread back: the silences may come out shorter than they were).
    const int windowCount = static_cast<int>(samples.size() / (2 * WINDOW_FRAMES));
    EXPECT_GT(windowCount * WINDOW_MS, 1000);

    const std::vector<Burst> bursts = FindBursts(samples);
    ASSERT_EQ(bursts.size(), 2u);
    // Silence before the first sound (it started 400 ms in), between the two, and after the second.
    EXPECT_GE(bursts[0].firstWindow * WINDOW_MS, 100);
    const int noticeLength = (bursts[0].lastWindow - bursts[0].firstWindow + 1) * WINDOW_MS;
    EXPECT_GE(noticeLength, NOTICE_MS / 2);
    EXPECT_LE(noticeLength, NOTICE_MS + 2 * WINDOW_MS);
    EXPECT_GE((bursts[1].firstWindow - bursts[0].lastWindow) * WINDOW_MS, 200);
    const int pressLength = (bursts[1].lastWindow - bursts[1].firstWindow + 1) * WINDOW_MS;
    EXPECT_LE(pressLength, PRESS_MS + 2 * WINDOW_MS);
    EXPECT_GE((windowCount - 1 - bursts[1].lastWindow) * WINDOW_MS, 100);
}

} // namespace
} // namespace Yarv

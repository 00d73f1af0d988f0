#pragma once

#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Platform/Audio.h"
#include "Engine/Sound/AudioSystem.h"
#include "Engine/Sound/SoundData.h"
#include "Engine/Sound/SoundSystem.h"
#include "Tests/Support/FakeClock.h"

#include <gtest/gtest.h>

namespace Yarv::Testing
{

// The sound layer on the silent device, with the game's own sound data, a fake clock and the window
// active. Step() is one update step of 10 ms: the clock moves, then the sound system updates.
class SoundTest : public ::testing::Test
{
protected:
    class PauseHooks : public SoundSystemHooks
    {
    public:
        bool IsGamePaused() const override { return isPaused; }
        void UpdateSoundPositions() override { ++positionUpdates; }
        bool isPaused = false;
        int positionUpdates = 0;
    };

    void SetUp() override
    {
        Settings::Setup();
        Settings::SetDefaults(Settings::GROUP_ALL);
        g_Core.GetDataFileSystem().Clear();
        g_Core.GetDataFileSystem().Setup();
        SoundDataPool::ResetNotFoundReport();
        g_AudioSystem.InitWithDevice(Platform::OpenNullAudioDevice(), false);
        g_SoundSystem.Setup();
        g_SoundSystem.ResetCategoryLevels();
        g_SoundSystem.SetHooks(&m_Hooks);
        g_SoundSystem.OnWindowMinimized(false);
        g_SoundSystem.OnWindowActivated(true);
    }

    void TearDown() override
    {
        g_SoundSystem.SetHooks(nullptr);
        g_SoundSystem.OnWindowActivated(false);
        g_SoundSystem.ShutDown();
        g_AudioSystem.Close();
        g_Core.GetDataFileSystem().Clear();
        Settings::SetDefaults(Settings::GROUP_ALL);
        Settings::Shutdown();
    }

    void Step(int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            m_Clock.Advance(0.01);
            g_SoundSystem.Update(0.01f);
        }
    }

    // Lets the category levels rise to their settings (at most 1.5 s).
    void SettleLevels() { Step(151); }

    // An effect entry of our own on one of the shipped files.
    SoundData& AddEntry(const wchar_t* name, const wchar_t* fileName, SoundDataType::Enum type, int maxPlaying = 8)
    {
        SoundData& data = *g_SoundSystem.GetPool().Add();
        data.m_Name = name;
        data.m_FileName = fileName;
        data.m_Type = type;
        data.m_MaxNumPlayingSimultaneously = maxPlaying;
        return data;
    }

    FakeClock m_Clock;
    PauseHooks m_Hooks;
};

} // namespace Yarv::Testing

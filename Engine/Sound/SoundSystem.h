#pragma once

#include "Engine/Core/Settings.h"
#include "Engine/Core/StartableSystem.h"
#include "Engine/Sound/SoundData.h"

#include <vector>

namespace Yarv
{

class Sound;
class SoundMusic;
class Sound3D;
class Vector3;

namespace UISoundType
{
enum Enum : int
{
    ButtonPress = 0,
    ButtonHover = 1,
    WindowOpen = 2,
    WindowClose = 3,
};
} // namespace UISoundType

// What the sound system asks of the game above the engine: whether the game is paused, and the
// refresh of the sounds that move with entities.
class SoundSystemHooks
{
public:
    virtual ~SoundSystemHooks() = default;
    virtual bool IsGamePaused() const = 0;
    virtual void UpdateSoundPositions() = 0;
};

// The game's sound layer. It owns the sound data, the sounds being played (at most 64) and the
// fire-and-forget sounds it plays itself; keeps four category volumes that follow the volume
// settings smoothly (a change from 0 to 1 takes 1.5 s); and pauses sounds while the game is paused
// (effects and dialogue only), while the window is minimised, and, when the player asks for it,
// while the window lacks the focus. It never touches simulation state.
class SoundSystem : public StartableSystem, public SettingsCallback
{
public:
    static constexpr int MAX_NUM_SOUNDS = 64;
    static constexpr int SOUND_POSITION_UPDATE_INTERVAL = 50;
    static constexpr float LEVEL_STEP = 1.0f / 150.0f;
    static constexpr const wchar_t* FRONT_END_TRACK_NAME = L"MUSIC_FRONTEND";

    SoundSystem();
    ~SoundSystem() override;

    bool Setup();
    void ShutDown();
    void ReloadSoundData();
    void Update(float elapsed);

    void SetHooks(SoundSystemHooks* pHooks) { m_pHooks = pHooks; }
    // The music system's sound, which StartMusic and StopMusicWithFadeOut act on.
    void SetMusicSound(SoundMusic* pMusic) { m_pMusicSound = pMusic; }

    void SetUISoundsEnabled(bool isEnabled) { m_AreInterfaceSoundsEnabled = isEnabled; }
    void SetInterfaceSoundsEnabled(bool isEnabled) { m_AreInterfaceSoundsEnabled = isEnabled; }
    bool AreInterfaceSoundsEnabled() const { return m_AreInterfaceSoundsEnabled; }

    void PlayUISound(int type);
    void PlaySoundByName(const wchar_t* name);
    void PlaySound3D(const wchar_t* name, const Vector3& position);
    bool StartSound(Sound& sound);
    bool StartMusic(float fadeSeconds, float volume);
    bool Start(Sound& sound, float fadeSeconds, float volume, float streamStartSeconds);
    void FadeOut(Sound& sound);
    void FadeTo0(Sound& sound, float seconds);
    void StopSoundWithFadeOut(Sound3D& sound);
    // Stops a caller-owned sound at once and takes it off the playing list, so that its owner may go.
    void StopSound(Sound& sound);
    void StopMusicWithFadeOut(float seconds);
    void StopAllSounds();
    void StopAllNonMusicSounds();

    bool HasSoundData(const wchar_t* name) const { return m_Pool.Find(name, false) != nullptr; }
    SoundData* FindSoundData(const wchar_t* name) const { return m_Pool.Find(name, false); }
    void AssignSoundData(Sound& sound, const wchar_t* name);
    bool IsSoundDataPlaying(const SoundData* pData) const;
    bool IsDialoguePlaying() const { return m_IsDialoguePlaying; }
    float GetCategoryVolume(int type) const;
    bool CanSoundsPlayNow() const;
    // Back to the levels of a fresh start (0, rising to the settings).
    void ResetCategoryLevels()
    {
        for (float& level : m_Levels)
        {
            level = 0.0f;
        }
    }

    void OnWindowMinimized(bool isMinimized);
    void OnWindowActivated(bool isActive);
    bool IsMinimized() const { return m_IsHeldPaused; }
    bool HasFocus() const { return m_IsWindowActive; }

    void SetHoveredWindow(const void* pWindow) { m_pHoveredWindow = pWindow; }
    void UpdateHoverSound();

    void OnSettingChanged(int index) override;

    // The developer tools' stress test: 40 random 3D sounds every 30th update step.
    void UpdateStressTest();
    void RequestStopAllSounds() { m_IsStopAllRequested = true; }

    SoundDataPool& GetPool() { return m_Pool; }
    int GetPlayingCount() const { return static_cast<int>(m_SoundsBeingPlayed.size()); }
    const Sound* GetPlayingSound(int index) const { return m_SoundsBeingPlayed[static_cast<size_t>(index)]; }
    int GetManagedSoundCount() const { return m_ManagedSoundCount; }

private:
    bool CanPlay(const SoundData& data) const;
    void AddSound(Sound* pSound);
    void RemoveSound(Sound* pSound);
    void FreeManaged(Sound* pSound);
    void PauseSounds(bool isPaused, bool isMusicAndUIOnly);
    bool IsGamePaused() const { return m_pHooks != nullptr && m_pHooks->IsGamePaused(); }

    std::vector<Sound*> m_SoundsBeingPlayed;
    SoundDataPool m_Pool;
    SoundSystemHooks* m_pHooks = nullptr;
    SoundMusic* m_pMusicSound = nullptr;
    int m_ManagedSoundCount = 0;
    bool m_IsHeldPaused = false;
    bool m_IsWindowActive = false;
    bool m_IsSetUp = false;
    bool m_AreInterfaceSoundsEnabled = true;
    bool m_IsDialoguePlaying = false;
    bool m_IsGamePaused = false;
    bool m_IsPauseChangePending = false;
    bool m_IsStressTestRunning = false;
    bool m_IsStopAllRequested = false;
    bool m_IsCallbackRegistered = false;
    const void* m_pHoveredWindow = nullptr;
    const void* m_pLastHoveredWindow = nullptr;
    float m_Levels[SoundDataType::Count] = {};
};

extern SoundSystem g_SoundSystem;

} // namespace Yarv

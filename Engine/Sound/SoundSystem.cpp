/*
 * Keeps the list of sounds now playing, decides whether a new one may start, and carries each
 * listed sound through fading, pausing and removal. Start is the common gate: it runs the checks,
 * obtains a channel from the sound's data entry and puts the sound in the list, where Update later
 * drops it once it has ended. Some sounds belong to their callers; others are managed, meaning
 * they are created here, counted, and deleted when they leave the list. Sounds point at entries
 * owned by the pool, so listed sounds have to be stopped before the pool is unloaded or reloaded.
 */
#include "Engine/Sound/SoundSystem.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Sound/AudioSystem.h"
#include "Engine/Sound/Sound.h"
#include "Engine/Time/TimeSystem.h"

#include <algorithm>
#include <cmath>

namespace Yarv
{

SoundSystem g_SoundSystem;

namespace
{

// The music's sound outlives the entries: it must not point at one that is gone.
void UnloadSoundDataPool(SoundDataPool& pool, Sound* pMusicSound)
{
    if (pMusicSound != nullptr)
    {
        // Stop comes first, while the sound still has its entry attached.
        pMusicSound->Stop();
        pMusicSound->SetSoundData(nullptr);
    }
    pool.Unload();
}

// Both tables are indexed by SoundDataType, so their order must follow the enum. A type added
// before Count without a factor here would get 0 and make GetCategoryVolume return 0.
const float CATEGORY_FACTORS[SoundDataType::Count] = {0.8f, 1.0f, 1.0f, 1.0f};
const int CATEGORY_SETTINGS[SoundDataType::Count] = {SettingIndex::SoundMusicVolume, SettingIndex::SoundEffectVolume,
                                                     SettingIndex::SoundDialogueVolume, SettingIndex::SoundUIVolume};
// PlayUISound uses its type argument as the index, so the order has to match the UISoundType
// values.
const wchar_t* const UI_SOUND_NAMES[] = {L"BUTTONPRESS", L"BUTTONHOVER", L"WINDOWOPEN", L"WINDOWCLOSE"};

// A sound without data counts as neither, so it is paused along with the game.
bool IsMusicOrUI(const Sound& sound)
{
    const SoundData* pData = sound.GetSoundData();
    return pData != nullptr && (pData->GetType() == SoundDataType::Music || pData->GetType() == SoundDataType::UI);
}

} // namespace

SoundSystem::SoundSystem() = default;

// Only drops the pointers. Stopping the sounds and deleting the managed ones happens in ShutDown,
// through StopAllSounds.
SoundSystem::~SoundSystem()
{
    m_SoundsBeingPlayed.clear();
}

// Can be called again: the flag prevents a second callback registration, and the old entries are
// unloaded before the files are read. The list of playing sounds is expected to be empty by then.
bool SoundSystem::Setup()
{
    if (!m_IsCallbackRegistered)
    {
        Settings::AddCallback(this);
        m_IsCallbackRegistered = true;
    }
    UnloadSoundDataPool(m_Pool, m_pMusicSound);
    m_Pool.Load();
    ASSERT_TEXT(m_SoundsBeingPlayed.empty(), L"m_SoundsBeingPlayed.Size() == 0");
    m_IsSetUp = true;
    m_IsStartedUp = true;
    return true;
}

void SoundSystem::ShutDown()
{
    if (!BeginShutDown())
    {
        return;
    }
    if (m_IsCallbackRegistered)
    {
        Settings::RemoveCallback(this);
        m_IsCallbackRegistered = false;
    }
    // Must come before the unload, because RemoveSound reads the type of each sound's entry.
    StopAllSounds();
    UnloadSoundDataPool(m_Pool, m_pMusicSound);
    m_IsSetUp = false;
}

void SoundSystem::ReloadSoundData()
{
    StopAllSounds();
    UnloadSoundDataPool(m_Pool, m_pMusicSound);
    m_Pool.Load();
}

void SoundSystem::Update(float elapsed)
{
    // Without audio output nothing below runs, so a stop-all request or a pending pause change
    // waits for a later call.
    if (!g_AudioSystem.IsStarted())
    {
        return;
    }
    const bool isGamePaused = IsGamePaused();
    if (isGamePaused != m_IsGamePaused)
    {
        // The change is only noted here and applied at the end of the update, when ended sounds
        // have left the list.
        m_IsGamePaused = isGamePaused;
        m_IsPauseChangePending = true;
    }
    ASSERT_TEXT(static_cast<int>(m_SoundsBeingPlayed.size()) <= MAX_NUM_SOUNDS,
                L"m_SoundsBeingPlayed.Size() <= MAX_NUM_SOUNDS");
    if (m_IsStopAllRequested)
    {
        m_IsStopAllRequested = false;
        StopAllSounds();
    }
    // Each category level moves towards its setting by at most LEVEL_STEP per call, regardless of
    // elapsed, so a volume change is heard as a glide. The min and max prevent overshoot: with a
    // step of 0.1, a level of 0.95 and a target of 1.0 give 1.0, not 1.05.
    for (int type = 0; type < SoundDataType::Count; ++type)
    {
        const float target = Settings::GetFloat(CATEGORY_SETTINGS[type]);
        float& level = m_Levels[type];
        if (level < target)
        {
            level = std::min(target, level + LEVEL_STEP);
        }
        else if (level > target)
        {
            level = std::max(target, level - LEVEL_STEP);
        }
    }
    // Runs ahead of the audio system's own update, so that update already sees the refreshed
    // positions.
    if (g_TimeSystem.GetUpdateCount() % SOUND_POSITION_UPDATE_INTERVAL == 0 && m_pHooks != nullptr)
    {
        m_pHooks->UpdateSoundPositions();
    }
    g_AudioSystem.Update();
    // A sound that ended (or faded to 0) leaves the list; the walk goes on with the next one.
    for (size_t i = 0; i < m_SoundsBeingPlayed.size();)
    {
        Sound* pSound = m_SoundsBeingPlayed[i];
        if (pSound->IsPlaying())
        {
            pSound->Update(elapsed);
            ++i;
        }
        else
        {
            // Erasing moves the next sound into slot i, so i stays as it is. A managed sound is
            // deleted by this call, and pSound must not be used afterwards.
            RemoveSound(pSound);
        }
    }
    if (m_IsPauseChangePending)
    {
        m_IsPauseChangePending = false;
        for (Sound* pSound : m_SoundsBeingPlayed)
        {
            if (!IsMusicOrUI(*pSound))
            {
                pSound->Pause(m_IsGamePaused);
            }
        }
    }
}

// The fixed category factor times the gliding level: music at level 0.5 gives 0.8 * 0.5 = 0.4.
// Invalid (-1) and Count (4) return 0 instead of indexing outside the tables.
float SoundSystem::GetCategoryVolume(int type) const
{
    if (type < 0 || type >= SoundDataType::Count)
    {
        return 0.0f;
    }
    return CATEGORY_FACTORS[type] * m_Levels[type];
}

// Being held paused outranks the focus setting, and a running stress test outranks both.
// Otherwise, an inactive window blocks sounds only if the setting to stop on lost focus is on.
bool SoundSystem::CanSoundsPlayNow() const
{
    if (m_IsHeldPaused)
    {
        return m_IsStressTestRunning;
    }
    return m_IsWindowActive || !Settings::GetBool(SettingIndex::SoundStopWhenWindowLosesFocus) || m_IsStressTestRunning;
}

// Three limits apply: room in the list, the entry's own CanStart, and one dialogue at a time.
bool SoundSystem::CanPlay(const SoundData& data) const
{
    if (static_cast<int>(m_SoundsBeingPlayed.size()) >= MAX_NUM_SOUNDS || !data.CanStart())
    {
        return false;
    }
    return data.GetType() != SoundDataType::Dialogue || !m_IsDialoguePlaying;
}

// Returns true only if the sound got a channel and is in the list. On false the caller still has
// to deal with the sound, which is why the managed paths free it themselves.
bool SoundSystem::Start(Sound& sound, float fadeSeconds, float volume, float streamStartSeconds)
{
    SoundData* pData = sound.GetSoundData();
    if (pData == nullptr)
    {
        return false;
    }
    if (IsGamePaused() && pData->GetType() != SoundDataType::Music && pData->GetType() != SoundDataType::UI)
    {
        return false;
    }
    // A restart first leaves the list. This frees its slot and clears the dialogue flag, so
    // CanPlay does not refuse the sound because of itself, and AddSound does not meet it twice. If
    // a later check fails, the sound stays stopped.
    if (sound.GetChannel() != -1)
    {
        RemoveSound(&sound);
    }
    // Written as a negated comparison so that NaN is refused as well as zero and negative volumes.
    if (!(sound.CalculateActualVolume(1.0f) > 0.0f))
    {
        return false;
    }
    if (!CanPlay(*pData))
    {
        return false;
    }
    const bool canPlayNow = CanSoundsPlayNow();
    if (!canPlayNow && !m_IsStressTestRunning)
    {
        return false;
    }
    const int channel = pData->Play();
    float startVolume = 1.0f;
    if (pData->IsStreaming())
    {
        // A track still fading out on another sound goes on at its loudness under the new one.
        for (Sound* pOther : m_SoundsBeingPlayed)
        {
            if (pOther != &sound && pOther->GetSoundData() == pData && pOther->GetChannel() != -1)
            {
                startVolume = std::max(1.0f, pOther->GetVolume());
                // The channel now belongs to the new sound, so the old one must let go of it
                // without stopping it.
                pOther->ForgetChannel();
                pData->DropPlayingCount();
                break;
            }
        }
    }
    if (channel == -1)
    {
        return false;
    }
    sound.Start(channel, startVolume);
    // -1 means no start position was asked for.
    if (streamStartSeconds != -1.0f)
    {
        sound.SetStreamTime(streamStartSeconds);
    }
    sound.Ramp(volume, fadeSeconds);
    AddSound(&sound);
    if (!canPlayNow)
    {
        sound.Pause(true);
    }
    return true;
}

bool SoundSystem::StartSound(Sound& sound)
{
    const SoundData* pData = sound.GetSoundData();
    // Missing data gives a fade of 0 here; Start then refuses the sound.
    return Start(sound, pData != nullptr ? pData->GetFadeInTime() : 0.0f, 255.0f, -1.0f);
}

bool SoundSystem::StartMusic(float fadeSeconds, float volume)
{
    return m_pMusicSound != nullptr && Start(*m_pMusicSound, fadeSeconds, volume, -1.0f);
}

void SoundSystem::PlayUISound(int type)
{
    if (!m_AreInterfaceSoundsEnabled)
    {
        return;
    }
    if (type < 0 || type >= static_cast<int>(sizeof(UI_SOUND_NAMES) / sizeof(UI_SOUND_NAMES[0])))
    {
        ASSERT(false);
        return;
    }
    PlaySoundByName(UI_SOUND_NAMES[type]);
}

void SoundSystem::PlaySoundByName(const wchar_t* name)
{
    // Without sound output (or before the sound data is loaded) nothing plays, quietly.
    if (!g_AudioSystem.IsStarted() || !m_IsSetUp)
    {
        return;
    }
    SoundData* pData = m_Pool.Find(name, true);
    if (pData == nullptr)
    {
        return;
    }
    ASSERT_TEXT(!pData->IsStreaming(), L"!pData->IsStreaming()");
    ASSERT_TEXT(!pData->Is3D(), L"!pData->Is3D()");
    // Checked before anything is allocated. Managed sounds have a limit of their own besides the
    // length of the list.
    if (!CanPlay(*pData) || m_ManagedSoundCount >= MAX_NUM_SOUNDS)
    {
        return;
    }
    auto* pSound = new SoundStereo(pData);
    pSound->SetManagedBySoundSystem(true);
    // Counted before the start, because FreeManaged takes one off again if the start fails.
    ++m_ManagedSoundCount;
    // A sound that failed to start never entered the list, so Update would not find it and it has
    // to be freed here.
    if (!StartSound(*pSound))
    {
        FreeManaged(pSound);
    }
}

void SoundSystem::PlaySound3D(const wchar_t* name, const Vector3& position)
{
    // Without sound output (or before the sound data is loaded) nothing plays, quietly.
    if (!g_AudioSystem.IsStarted() || !m_IsSetUp)
    {
        return;
    }
    SoundData* pData = m_Pool.Find(name, true);
    if (pData == nullptr)
    {
        return;
    }
    ASSERT_TEXT(pData->Is3D(), L"pData->Is3D()");
    if (!CanPlay(*pData) || m_ManagedSoundCount >= MAX_NUM_SOUNDS)
    {
        return;
    }
    // The length of position itself is the distance, so position is relative to the listener. The
    // comparison is strict: (3, 4, 0) has length 5 and is dropped at a threshold of 5 but played
    // at 6.
    if (!pData->IsWithinThreshold(position.GetLength()))
    {
        return;
    }
    auto* pSound = new Sound3D(pData);
    pSound->SetManagedBySoundSystem(true);
    ++m_ManagedSoundCount;
    pSound->SetPosition(position);
    if (!StartSound(*pSound))
    {
        FreeManaged(pSound);
    }
}

// Only starts the ramp to 0; the sound stays in the list until Update finds it no longer playing.
// Without data the ramp takes 0 seconds.
void SoundSystem::FadeOut(Sound& sound)
{
    const SoundData* pData = sound.GetSoundData();
    sound.Ramp(0.0f, pData != nullptr ? pData->GetFadeOutTime() : 0.0f);
}

void SoundSystem::FadeTo0(Sound& sound, float seconds)
{
    sound.Ramp(0.0f, seconds);
}

// Hands the channel to a managed copy that finishes the fade, so the caller's sound is free again
// as soon as this returns. If no further managed sound is allowed, a sound with data is stopped at
// once, without the fade.
void SoundSystem::StopSoundWithFadeOut(Sound3D& sound)
{
    if (sound.GetChannel() == -1)
    {
        // Nothing to fade; a sound whose channel has ended still leaves the list.
        StopSound(sound);
        return;
    }
    FadeOut(sound);
    const auto found = std::find(m_SoundsBeingPlayed.begin(), m_SoundsBeingPlayed.end(), &sound);
    if (found != m_SoundsBeingPlayed.end())
    {
        // Erased directly, since RemoveSound would also stop the channel that is to fade. It also
        // makes room for the copy in a full list.
        m_SoundsBeingPlayed.erase(found);
    }
    if (m_ManagedSoundCount < MAX_NUM_SOUNDS)
    {
        auto* pCopy = new Sound3D(sound.GetSoundData());
        ++m_ManagedSoundCount;
        pCopy->CopyFrom(sound);
        pCopy->SetManagedBySoundSystem(true);
        FadeOut(*pCopy);
        AddSound(pCopy);
    }
    else if (sound.GetSoundData() != nullptr)
    {
        sound.Stop();
        return;
    }
    // The copy owns the channel from here on; stopping the caller's sound later must not cut the
    // fade short.
    sound.ForgetChannel();
}

// A listed sound goes through RemoveSound, which also updates the dialogue flag and deletes a
// managed sound, so the reference may be dead afterwards.
void SoundSystem::StopSound(Sound& sound)
{
    if (std::find(m_SoundsBeingPlayed.begin(), m_SoundsBeingPlayed.end(), &sound) != m_SoundsBeingPlayed.end())
    {
        RemoveSound(&sound);
        return;
    }
    sound.Stop();
}

// The same hand-over as in StopSoundWithFadeOut, with the fade time given by the caller. The music
// sound can take a new track while the copy fades out the old one.
void SoundSystem::StopMusicWithFadeOut(float seconds)
{
    if (m_pMusicSound == nullptr)
    {
        return;
    }
    Sound& music = *m_pMusicSound;
    if (music.GetChannel() == -1)
    {
        return;
    }
    FadeTo0(music, seconds);
    const auto found = std::find(m_SoundsBeingPlayed.begin(), m_SoundsBeingPlayed.end(), &music);
    if (found != m_SoundsBeingPlayed.end())
    {
        m_SoundsBeingPlayed.erase(found);
    }
    if (m_ManagedSoundCount < MAX_NUM_SOUNDS)
    {
        auto* pCopy = new SoundMusic(music.GetSoundData());
        ++m_ManagedSoundCount;
        pCopy->CopyFrom(*m_pMusicSound);
        pCopy->SetManagedBySoundSystem(true);
        FadeTo0(*pCopy, seconds);
        AddSound(pCopy);
        music.ForgetChannel();
    }
    else
    {
        music.Stop();
    }
}

void SoundSystem::StopAllSounds()
{
    // RemoveSound erases the front element each time, so the loop ends; iterating over the list
    // instead would break as it shrinks.
    while (!m_SoundsBeingPlayed.empty())
    {
        RemoveSound(m_SoundsBeingPlayed.front());
    }
}

void SoundSystem::StopAllNonMusicSounds()
{
    for (size_t i = 0; i < m_SoundsBeingPlayed.size();)
    {
        Sound* pSound = m_SoundsBeingPlayed[i];
        // A sound without data counts as non-music and is removed too.
        if (pSound->GetSoundData() == nullptr || pSound->GetSoundData()->GetType() != SoundDataType::Music)
        {
            RemoveSound(pSound);
        }
        else
        {
            ++i;
        }
    }
}

void SoundSystem::AssignSoundData(Sound& sound, const wchar_t* name)
{
    // If the name is not found the sound is left without data, and Start refuses it.
    sound.SetSoundData(m_Pool.Find(name, true));
}

bool SoundSystem::IsSoundDataPlaying(const SoundData* pData) const
{
    for (const Sound* pSound : m_SoundsBeingPlayed)
    {
        if (pSound->GetSoundData() == pData)
        {
            return true;
        }
    }
    return false;
}

// The sound must not be null or already listed, and the list must have room. The list does not own
// it unless it is managed.
void SoundSystem::AddSound(Sound* pSound)
{
    ASSERT_TEXT(pSound != NULL, L"pSound != NULL");
    ASSERT_TEXT(static_cast<int>(m_SoundsBeingPlayed.size()) < MAX_NUM_SOUNDS,
                L"m_SoundsBeingPlayed.Size() < MAX_NUM_SOUNDS");
    ASSERT_TEXT(std::find(m_SoundsBeingPlayed.begin(), m_SoundsBeingPlayed.end(), pSound) == m_SoundsBeingPlayed.end(),
                L"Algorithm::Find(m_SoundsBeingPlayed.ConstBegin(), m_SoundsBeingPlayed.ConstEnd(), pSound) == "
                L"m_SoundsBeingPlayed.ConstEnd()");
    m_SoundsBeingPlayed.push_back(pSound);
    if (pSound->GetSoundData() != nullptr && pSound->GetSoundData()->GetType() == SoundDataType::Dialogue)
    {
        m_IsDialoguePlaying = true;
    }
}

// Also accepts a sound that is not listed. The entry's type is read before the managed sound is
// deleted, and callers must treat the pointer as dead if it was managed.
void SoundSystem::RemoveSound(Sound* pSound)
{
    const auto found = std::find(m_SoundsBeingPlayed.begin(), m_SoundsBeingPlayed.end(), pSound);
    if (found != m_SoundsBeingPlayed.end())
    {
        m_SoundsBeingPlayed.erase(found);
    }
    if (pSound->GetSoundData() != nullptr && pSound->GetSoundData()->GetType() == SoundDataType::Dialogue)
    {
        // One flag is enough because CanPlay refuses a second dialogue while one is playing.
        m_IsDialoguePlaying = false;
    }
    pSound->Stop();
    if (pSound->IsManagedBySoundSystem())
    {
        FreeManaged(pSound);
    }
}

// The sound must already be out of the list, or never have entered it, otherwise a dangling
// pointer would stay there.
void SoundSystem::FreeManaged(Sound* pSound)
{
    --m_ManagedSoundCount;
    pSound->ForgetChannel();
    delete pSound;
}

void SoundSystem::PauseSounds(bool isPaused, bool isMusicAndUIOnly)
{
    for (Sound* pSound : m_SoundsBeingPlayed)
    {
        if (!isMusicAndUIOnly || IsMusicOrUI(*pSound))
        {
            pSound->Pause(isPaused);
        }
    }
}

void SoundSystem::OnWindowMinimized(bool isMinimized)
{
    // Acts only on a change, so a repeated notification does not pause or resume again.
    if (isMinimized != m_IsHeldPaused)
    {
        PauseSounds(isMinimized, false);
    }
    m_IsHeldPaused = isMinimized;
}

void SoundSystem::OnWindowActivated(bool isActive)
{
    // While the window is minimized, a stress test runs or the setting is off, only the new state
    // is recorded, for CanSoundsPlayNow to read.
    if (!m_IsHeldPaused && !m_IsStressTestRunning && Settings::GetBool(SettingIndex::SoundStopWhenWindowLosesFocus))
    {
        if (isActive && !m_IsWindowActive)
        {
            // Effects and dialogue stay paused with the game.
            PauseSounds(false, IsGamePaused());
        }
        else if (!isActive && m_IsWindowActive)
        {
            PauseSounds(true, false);
        }
    }
    m_IsWindowActive = isActive;
}

// Plays once when the hovered window changes. The pointer is cleared after every call and must be
// set again while the hover lasts: calls seeing A, A, null, A play on the first and the fourth.
void SoundSystem::UpdateHoverSound()
{
    if (m_pHoveredWindow != nullptr && m_pHoveredWindow != m_pLastHoveredWindow)
    {
        PlayUISound(UISoundType::ButtonHover);
    }
    m_pLastHoveredWindow = m_pHoveredWindow;
    m_pHoveredWindow = nullptr;
}

void SoundSystem::OnSettingChanged(int index)
{
    if (index != SettingIndex::SoundUseHardware || !m_IsSetUp)
    {
        return;
    }
    const bool useHardware = Settings::GetBool(SettingIndex::SoundUseHardware);
    // Switching stops the sounds and unloads the entries before Init, so nothing loaded under the
    // old audio setup is carried over; the pool is read again afterwards.
    if (useHardware != g_AudioSystem.GetUseHardware())
    {
        StopAllSounds();
        UnloadSoundDataPool(m_Pool, m_pMusicSound);
        g_AudioSystem.Init(useHardware);
        m_Pool.Load();
    }
}

void SoundSystem::UpdateStressTest()
{
    // Set only for the duration of this call, so that its sounds may start even when the window is
    // minimized or inactive, while other sounds keep to the usual rules.
    m_IsStressTestRunning = true;
    if (g_TimeSystem.GetUpdateCount() % 30 == 0 && m_Pool.Size() > 0)
    {
        RandomStream& random = g_Core.GetNonDeterministicRandomStream();
        // Up to 40 tries on every 30th update count; a draw that is not 3D is skipped, not
        // repeated. The origin gives distance 0, which is within any positive threshold.
        for (int i = 0; i < 40; ++i)
        {
            SoundData* pData = m_Pool.Get(random.GetIndex(m_Pool.Size()));
            if (pData->Is3D())
            {
                PlaySound3D(pData->GetName(), Vector3(0.0f, 0.0f, 0.0f));
            }
        }
    }
    m_IsStressTestRunning = false;
}

} // namespace Yarv

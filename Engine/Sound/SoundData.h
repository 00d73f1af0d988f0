#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/String/FixedString.h"

#include <memory>
#include <vector>

namespace Yarv
{

class Vector3;
struct AudioSample;
struct AudioStream;

namespace SoundDataType
{
enum Enum : int
{
    Invalid = -1,
    Music = 0,
    Effect = 1,
    Dialogue = 2,
    UI = 3,
    Count = 4,
};
const wchar_t* ToString(Enum type);
// -1 (with the enum-conversion warning) for an unknown text.
Enum FromString(const wchar_t* text);
} // namespace SoundDataType

// One named sound: its file, category and how it is loaded and played. The file is loaded (or, for
// music, opened as a stream) when the entry is first played and let go again when its last channel
// stops, unless it is resident. An entry limits how many of it play at once and how soon it may
// start again; the members of an alternate group share that respawn window.
class SoundData
{
public:
    static constexpr int NAME_SIZE = 64;
    static constexpr int GROUP_SIZE = 256;
    static constexpr int MAX_ALTERNATES = 3;

    SoundData() = default;
    ~SoundData();
    SoundData(const SoundData&) = delete;
    SoundData& operator=(const SoundData&) = delete;

    bool IsStreaming() const { return m_IsStreaming; }
    bool Is3D() const { return m_Is3D; }
    bool IsLooping() const { return m_IsLooping; }
    bool IsResident() const { return m_IsResident; }
    const wchar_t* GetName() const { return m_Name.GetText(); }
    const wchar_t* GetFileName() const { return m_FileName.GetText(); }
    SoundDataType::Enum GetType() const { return m_Type; }
    float GetThreshold() const { return m_Threshold; }
    bool IsWithinThreshold(float distance) const { return distance < m_Threshold; }
    float GetFadeInTime() const { return m_FadeInTime; }
    float GetFadeOutTime() const { return m_FadeOutTime; }
    int GetPlayingCount() const { return m_SoundPlayingCount; }
    bool IsLoaded() const { return m_pSample != nullptr || m_pStream != nullptr; }
    int GetAlternateCount() const { return static_cast<int>(m_Alternates.size()); }
    const wchar_t* GetAlternateGroup() const { return m_AlternateGroup.GetText(); }
    float GetActionLevel() const { return m_ActionLevel; }
    float GetEmotionLevel() const { return m_EmotionLevel; }
    float GetActionRange() const { return m_ActionRange; }
    float GetEmotionRange() const { return m_EmotionRange; }
    float GetLastStartTime() const { return m_LastStartTime; }

    int Play();
    int GetStreamChannel();
    void StartChannel(int channel);
    void StopChannel(int channel);
    void PauseChannel(int channel, bool isPaused);
    void SetChannelVolume(int channel, float volume);
    void SetChannelPosition(int channel, const Vector3& position);
    void SetChannelPositionAndVelocity(int channel, const Vector3& position, const Vector3& velocity);
    float GetStreamTime() const;
    void SetStreamTime(float seconds);
    float GetTotalTime() const { return static_cast<float>(m_TotalTime) / 1000.0f; }
    float GetStreamTimeRemaining() const;
    bool CanStart() const;
    void Release();
    void AddAlternate(SoundData* pAlternate);
    // Another sound took over this entry's stream channel: one fewer is counted.
    void DropPlayingCount() { --m_SoundPlayingCount; }

    // Filled by the pool's readers (and by tests).
    FixedString<NAME_SIZE> m_Name;
    FixedString<NAME_SIZE> m_FileName;
    bool m_Is3D = false;
    bool m_IsStreaming = false;
    bool m_IsLooping = false;
    int m_Priority = 0;
    float m_Threshold = 0.0f;
    float m_MinAttenuationDist = 0.0f;
    int m_MaxNumPlayingSimultaneously = 1;
    float m_MinRespawnTime = 0.0f;
    bool m_IsResident = false;
    float m_FadeInTime = 0.0f;
    float m_FadeOutTime = 0.0f;
    SoundDataType::Enum m_Type = SoundDataType::Invalid;
    FixedString<GROUP_SIZE> m_AlternateGroup;
    float m_ActionLevel = -1.0f;
    float m_EmotionLevel = -1.0f;
    float m_ActionRange = -1.0f;
    float m_EmotionRange = -1.0f;

private:
    void ReleaseIfIdle();

    AudioSample* m_pSample = nullptr;
    AudioStream* m_pStream = nullptr;
    int m_SoundPlayingCount = 0;
    float m_LastStartTime = -1.0f;
    int m_TotalTime = -1;
    // Set once the file failed to load: the failure is reported once and the entry stays silent.
    bool m_HasFailedToLoad = false;
    std::vector<SoundData*> m_Alternates;
};

// Every sound data entry of the game, read from the music, effects and dialogue files under
// "GameInfo".
class SoundDataPool
{
public:
    static constexpr int MAX_SIZE = 2000;

    SoundDataPool() = default;
    ~SoundDataPool();
    SoundDataPool(const SoundDataPool&) = delete;
    SoundDataPool& operator=(const SoundDataPool&) = delete;

    bool Load();
    // Reads one file's blocks from an open archive: music, effects or dialogue.
    void LoadMusic(Archive& archive);
    void LoadEffects(Archive& archive);
    void LoadDialogue(Archive& archive);
    void LinkAlternateGroups();
    void Unload();
    SoundData* Find(const wchar_t* name, bool isReported) const;
    int Size() const { return static_cast<int>(m_SoundDataVector.size()); }
    SoundData* Get(int index) const { return m_SoundDataVector[static_cast<size_t>(index)].get(); }
    // Appends an entry; null (and a log line) once the pool is full.
    SoundData* Add();

    // The one-time "Sound not found" report: tests start it afresh.
    static void ResetNotFoundReport();

    // The file records, read whole before they become entries.
    struct MusicData : Archivable
    {
        FixedString<256> name;
        FixedString<256> fileName;
        bool isLooping = false;
        float actionLevel = 0.0f;
        float actionRange = 0.0f;
        float emotionLevel = 0.0f;
        float emotionRange = 0.0f;
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;
    };
    struct EffectData : Archivable
    {
        FixedString<256> name;
        FixedString<256> fileName;
        FixedString<64> type;
        bool is3D = false;
        int priority = 0;
        float threshold = 0.0f;
        float minAttenuationDist = 0.0f;
        int maxNumPlayingSimultaneously = 1;
        bool isLooping = false;
        bool isResident = false;
        float minRespawnTime = 0.0f;
        float fadeInTime = 0.0f;
        float fadeOutTime = 0.0f;
        FixedString<256> alternateGroup;
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;
    };
    struct DialogueData : Archivable
    {
        FixedString<256> name;
        FixedString<256> fileName;
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;
    };

private:
    bool LoadFile(const wchar_t* fileName, void (SoundDataPool::*pRead)(Archive&));

    std::vector<std::unique_ptr<SoundData>> m_SoundDataVector;
};

} // namespace Yarv

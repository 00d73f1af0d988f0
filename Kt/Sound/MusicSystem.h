#pragma once

#include "Engine/Sound/Sound.h"
#include "Engine/Sound/SoundID.h"

#include <string>
#include <vector>

namespace Yarv
{

class Entity;
class SoundData;

// What the music asks of the game: the clock, where the camera is, what it sees and which races
// play. The game implements it; tests give their own.
class MusicEnvironment
{
public:
    // A race's three lists of music names.
    enum class RaceList
    {
        Themes,
        ScareThemes,
        Announcements,
    };

    virtual ~MusicEnvironment() = default;
    virtual double GetGameTime() const = 0;
    virtual int GetActivePlayerIndex() const = 0;
    // The names of one of the player's race lists; empty when the player has none.
    virtual void GetRaceList(int playerIndex, RaceList list, std::vector<std::wstring>& names) const = 0;
    // The orbit body the camera is at, or null for deep space.
    virtual const Entity* GetLocation() const = 0;
    // True while the game-over window shows; hasWon tells how it ended for the active player.
    virtual bool IsGameOverShown(bool& hasWon) const = 0;
    // The owner of the cannon shell the camera follows, or -1.
    virtual int GetFollowedCannonShellOwner() const = 0;
    virtual float GetCameraZoomDistance() const = 0;
    virtual float GetCameraZoomSpeed() const = 0;
    // The action and emotion targets at a location, and its strongest enemy (or -1).
    virtual void ComputeLocationTargets(const Entity& location, float& action, float& emotion,
                                        int& scarePlayer) const = 0;
};

// Chooses and plays the music. It keeps a context for each place the camera has been lately (a
// planet's gravity well, or deep space), each remembering its track and how far it got; measures
// action (0..1) and emotion (-1..1) around the camera; keeps a track only while its ranges hold
// those levels, and otherwise fades it out and picks among the four best fitting tracks, those not
// heard lately first. It also plays short race announcements, sets the loudness by battle and
// zoom, and plays one track of its own in the front end. Presentation only.
class MusicSystem
{
public:
    static constexpr int UPDATE_INTERVAL = 5;
    static constexpr int CHOICE_COUNT = 4;
    static constexpr double FIRST_PICK_GAME_TIME = 4.0;
    static constexpr int MAX_CONTEXTS = 5;
    static constexpr float CHANGE_TIME = 30.0f;
    static constexpr float MIN_REMAINING_TIME = 20.0f;

    struct MusicContext
    {
        const Entity* location = nullptr;
        std::wstring track;
        float position = 0.0f;
        float actionTarget = 0.0f;
        float emotionTarget = 0.0f;
        double lastVisited = -1000000.0;
        float fadeOutTime = 1.5f;
        float fadeInTime = 0.0f;
        float startVolume = 0.0f;
        int scarePlayer = -1;
        bool isSettling = false;
        bool isLocked = false;
        bool isResume = false;
        bool isTemporary = false;
        bool isAnnouncement = false;
    };

    struct ValidMusic
    {
        SoundData* pData;
        float score;
    };

    MusicSystem();
    ~MusicSystem();
    MusicSystem(const MusicSystem&) = delete;
    MusicSystem& operator=(const MusicSystem&) = delete;

    // Also hands the music's sound to the sound system (not at static construction, whose order
    // between the two is not fixed).
    void SetEnvironment(MusicEnvironment* pEnvironment);
    // With the update count of this step: works on every fifth.
    void Update(int updateCount);
    void ReloadMusicData();
    void LoadThemes();
    void SetIsMusicAllowed(bool isAllowed) { m_IsMusicAllowed = isAllowed; }
    bool IsMusicAllowed() const { return m_IsMusicAllowed; }
    void EnterFrontEnd();
    void LeaveFrontEnd();
    bool IsInFrontEnd() const { return m_IsFrontEndMode; }
    void ResetForNewGame();
    void ClearContexts();
    void QueueAnnouncement(int playerIndex);
    void RequestSkip() { m_IsSkipRequested = true; }
    static const wchar_t* GetFrontEndTrackName() { return L"MUSIC_FRONTEND"; }

    void PlayTrack(const wchar_t* name);
    void StopMusic(float seconds);
    void PlayContextTrack(MusicContext& context);

    bool IsTrackValid(const SoundData* pData, float action, float emotion) const;
    bool IsTrackEnding(float seconds) const;
    bool ShouldChangeTrack(const MusicContext& context, bool hasContextChanged) const;
    void ChooseTrack(MusicContext& context);
    std::vector<ValidMusic> BuildValidMusic(const wchar_t* excludedName, float action, float emotion,
                                            bool includeAll) const;
    float GetBestVolume() const;
    void ApplyMusicVolume();

    // The levels, for the developer tools and tests.
    float GetAction() const { return m_Action; }
    float GetEmotion() const { return m_Emotion; }
    void SetLevels(float action, float emotion)
    {
        m_Action = action;
        m_Emotion = emotion;
    }
    const SoundMusic& GetMusicSound() const { return m_MusicSound; }
    SoundMusic& GetMusicSound() { return m_MusicSound; }
    int GetContextCount() const { return static_cast<int>(m_Contexts.size()); }
    const MusicContext* GetCurrentContext() const { return m_pCurrentContext; }
    const SoundIDVector& GetThemes() const { return m_Themes; }

private:
    void UpdateContext();
    void ComputeTargets();
    void UpdateLevels();
    MusicContext* GetContext(const Entity* location, bool reuse);
    void DeleteContext(MusicContext* pContext);
    void PlayRandomTheme(MusicContext& context);
    double Now() const;
    float GetChangeTimerSeconds() const { return static_cast<float>(Now() - m_ChangeTimerStart); }

    MusicEnvironment* m_pEnvironment = nullptr;
    SoundMusic m_MusicSound;
    SoundIDVector m_Themes;
    std::vector<MusicContext*> m_Contexts;
    MusicContext* m_pCurrentContext = nullptr;
    std::wstring m_PendingAnnouncement;
    bool m_IsSkipRequested = false;
    bool m_IsMusicAllowed = false;
    bool m_IsNewGame = false;
    bool m_IsFrontEndMode = true;
    bool m_HasContextChanged = false;
    double m_ChangeTimerStart = 0.0;
    float m_Action = 0.0f;
    float m_Emotion = 0.0f;
};

extern MusicSystem g_MusicSystem;

} // namespace Yarv

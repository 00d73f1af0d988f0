#pragma once

#include "Engine/Debug/DebugTextRender.h"
#include "Engine/Sound/Sound.h"
#include "Engine/Sound/SoundID.h"

#include <string>
#include <vector>

namespace Yarv
{

class Entity;
class SoundData;

// What the game counts at a place for the music: the supply weights of the active player's own, of
// its attackable friendly and of its attackable enemy units there, the fleet supply its ships use
// across the galaxy, and what else tells how much the place matters and how hot it is.
struct MusicLocationCounts
{
    float ownSupply = 0.0f;
    float friendlySupply = 0.0f;
    float enemySupply = 0.0f;
    float supplySlotsUsedByShips = 0.0f;
    bool isOwnedByActivePlayer = false;
    int activePlayerPlanetCount = 0;
    // 1 when the camera sits on a fighter of the place, falling to 0 from 200 to 2000 away.
    float fighterZoom = 0.0f;
    int strongestEnemy = -1;
    // The share of the enemies' order targets that lie in another gravity well.
    float passingFraction = 0.0f;
    int weaponEffectCount = 0;
    bool isFriendlyDamagedRecently = false;
};

// The levels the music aims at for a place, and the parts they were made of (the developer
// read-out shows them).
struct MusicLocationScore
{
    float actionTarget = 0.0f;
    float emotionTarget = 0.0f;
    int scarePlayer = -1;
    float danger = -1.0f;
    float importance = 0.2f;
    float actionFromWeaponFire = 0.0f;
    float actionFromSupply = 0.0f;
    float fighterZoom = 0.0f;
    float localFriendlySupply = 0.0f;
    float localEnemySupply = 0.0f;
    float importantSupply = 1.0f;
};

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
    // The action and emotion targets at a location and its strongest enemy (left as it comes when
    // there is no battle), with their parts.
    virtual void ComputeLocationTargets(const Entity& location, MusicLocationScore& score) const = 0;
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
    // The targets of a place from what the game counts there.
    static MusicLocationScore ScoreLocation(const MusicLocationCounts& counts, int scarePlayer);
    const MusicLocationScore& GetLocationScore() const { return m_LocationScore; }

    // The developer read-out: the state, the levels, the track and its ranges, the last place's
    // parts, the contexts and, when asked, the tracks a pick would choose among.
    void BuildDebugLines(DebugTextRender::StringInfoVector& list, bool areChoicesShown) const;
    // The developer menu's "Show Music" switch draws it each frame (with its "Show valid music
    // tracks" switch for the choices).
    void DrawDebugInfo(bool areChoicesShown) const;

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
    MusicLocationScore m_LocationScore;
};

extern MusicSystem g_MusicSystem;

} // namespace Yarv

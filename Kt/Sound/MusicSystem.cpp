/*
 * Picks the game's music and keeps it in step with the play. A context remembers the track,
 * position, fades and mood targets for one place, with a null location standing for open space,
 * the front end or an announcement. Each working pass first settles which context is current, then
 * derives the wanted action and emotion, then replaces the track if it is ending or no longer
 * fits, and last adjusts the volume. The later steps dereference the current context, so that
 * order must hold. Everything about the running game comes through the environment, and without
 * one the pass does nothing.
 */
#include "Kt/Sound/MusicSystem.h"

#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Sound/AudioSystem.h"
#include "Engine/Sound/SoundData.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/String/String.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IName.h"

#include <algorithm>
#include <cmath>

namespace Yarv
{

MusicSystem g_MusicSystem;

namespace
{

float ClampFloat(float value, float low, float high)
{
    return std::min(high, std::max(low, value));
}

} // namespace

MusicSystem::MusicSystem() = default;

// Must be called with null before the environment is destroyed, because the pointer is kept and
// used on later updates. The sound is stopped before its data is taken away, and the sound
// system's pointer to it is withdrawn last.
void MusicSystem::SetEnvironment(MusicEnvironment* pEnvironment)
{
    if (pEnvironment == nullptr)
    {
        // The game goes: its track stops, and the sound keeps no entry that a later unload frees.
        g_SoundSystem.StopSound(m_MusicSound);
        m_MusicSound.SetSoundData(nullptr);
    }
    m_pEnvironment = pEnvironment;
    g_SoundSystem.SetMusicSound(pEnvironment != nullptr ? &m_MusicSound : nullptr);
}

MusicSystem::~MusicSystem()
{
    ClearContexts();
}

// Game time, not real time, so visit times and the change timer follow the game's clock. Without
// an environment it is 0.
double MusicSystem::Now() const
{
    return m_pEnvironment != nullptr ? m_pEnvironment->GetGameTime() : 0.0;
}

// The list is emptied first, so a missing or unopenable file leaves no themes rather than the old
// ones. An archive that was opened is closed here after reading.
void MusicSystem::LoadThemes()
{
    m_Themes.Clear();
    DataFileSystem::Path path;
    if (!g_Core.GetDataFileSystem().FindFile(path, L"GameInfo", L"Game.musicdata", false))
    {
        return;
    }
    FileArchiveSystem& archives = g_Core.GetFileArchiveSystem();
    FileArchive* pArchive = archives.OpenForRead(path.GetText(), false);
    if (pArchive == nullptr)
    {
        return;
    }
    m_Themes.Read(*pArchive, L"musicThemeCount", L"musicTheme");
    archives.CloseArchive(pArchive);
}

// Contexts go as well as themes, so no remembered track name outlives the data it came from. The
// next working update builds a new current context.
void MusicSystem::ReloadMusicData()
{
    ClearContexts();
    LoadThemes();
}

void MusicSystem::EnterFrontEnd()
{
    ClearContexts();
    g_SoundSystem.StopAllNonMusicSounds();
    m_IsFrontEndMode = true;
}

// Forgetting the track makes the next choice start afresh instead of looking up the menu's track
// again.
void MusicSystem::LeaveFrontEnd()
{
    m_IsFrontEndMode = false;
    if (m_pCurrentContext != nullptr)
    {
        m_pCurrentContext->track.clear();
    }
}

// Setting the start a million seconds back makes the change timer count as long expired. The
// new-game flag narrows the next choice to the active player's own themes, until Update has made a
// pick.
void MusicSystem::ResetForNewGame()
{
    m_ChangeTimerStart = Now() - 1000000.0;
    m_IsNewGame = true;
}

// Leaves the playing sound alone. The current pointer must be cleared with the list, since it
// points to one of the deleted contexts.
void MusicSystem::ClearContexts()
{
    for (MusicContext* pContext : m_Contexts)
    {
        delete pContext;
    }
    m_Contexts.clear();
    m_pCurrentContext = nullptr;
}

// The context must be in the list, which owns it. Deleting the current one leaves no current
// context until another is set.
void MusicSystem::DeleteContext(MusicContext* pContext)
{
    m_Contexts.erase(std::find(m_Contexts.begin(), m_Contexts.end(), pContext));
    if (pContext == m_pCurrentContext)
    {
        m_pCurrentContext = nullptr;
    }
    delete pContext;
}

void MusicSystem::Update(int updateCount)
{
    // Only updates whose count is a multiple of the interval do any work, which is why
    // UpdateLevels scales its step by that interval.
    if (updateCount % UPDATE_INTERVAL != 0 || !g_AudioSystem.IsStarted() || m_pEnvironment == nullptr)
    {
        return;
    }
    UpdateContext();
    ComputeTargets();
    UpdateLevels();
    // UpdateContext has made the current context non-null by now, so it can be dereferenced here.
    if (ShouldChangeTrack(*m_pCurrentContext, m_HasContextChanged))
    {
        StopMusic(m_pCurrentContext->fadeOutTime);
        // Outside the front end nothing is picked in the first moments of game time. The flags and
        // timer are then left as they are, so a later pass can still act on the changed context.
        if (Now() > FIRST_PICK_GAME_TIME || m_IsFrontEndMode)
        {
            ChooseTrack(*m_pCurrentContext);
            m_IsNewGame = false;
            m_ChangeTimerStart = Now();
            m_HasContextChanged = false;
        }
    }
    ApplyMusicVolume();
}

bool MusicSystem::IsTrackValid(const SoundData* pData, float action, float emotion) const
{
    ASSERT_TEXT(pData != NULL, L"data != NULL");
    if (pData == nullptr)
    {
        return false;
    }
    // The front-end track and the game's tracks exclude each other: in the front end only that one
    // track is valid, and elsewhere it never is, whatever its levels.
    const bool isFrontEndTrack = String::IsEqual(pData->GetName(), GetFrontEndTrackName());
    if (m_IsFrontEndMode || isFrontEndTrack)
    {
        return m_IsFrontEndMode && isFrontEndTrack;
    }
    // Both levels must lie within the track's own range. A track with action level 0.6 and range
    // 0.2 accepts a wanted 0.5, being 0.1 away, but not 0.9, being 0.3 away.
    return std::fabs(pData->GetActionLevel() - action) <= pData->GetActionRange() &&
           std::fabs(pData->GetEmotionLevel() - emotion) <= pData->GetEmotionRange();
}

// Silence counts as ending, so a missing or finished track leads to a new choice through
// ShouldChangeTrack. Callers pass their fade-out time, so that the fade can begin while enough of
// the track is left.
bool MusicSystem::IsTrackEnding(float seconds) const
{
    const SoundData* pData = m_MusicSound.GetSoundData();
    if (m_MusicSound.GetChannel() == -1 || !m_MusicSound.IsPlaying() || pData == nullptr)
    {
        return true;
    }
    return pData->GetStreamTimeRemaining() <= seconds;
}

bool MusicSystem::ShouldChangeTrack(const MusicContext& context, bool hasContextChanged) const
{
    // A started announcement may not be interrupted, even by a skip request. While isResume is
    // still set it has not been started, so it passes on to the forced case below; ChooseTrack
    // clears the flag once it has handed the track over.
    if (context.isAnnouncement && !context.isResume)
    {
        return false;
    }
    const SoundData* pData = m_MusicSound.GetSoundData();
    const bool isUnfit = pData != nullptr && !IsTrackValid(pData, m_Action, m_Emotion);
    const bool isTimed = GetChangeTimerSeconds() > CHANGE_TIME || hasContextChanged;
    // A track that merely stopped fitting is replaced only after the change time or a change of
    // context, and not while the action level is still moving or the context is locked. This keeps
    // brief swings of mood from cutting tracks short.
    const bool isWanted = isUnfit && isTimed && !context.isSettling && !context.isLocked;
    // These cases ignore both the timer and the lock.
    const bool isForced = IsTrackEnding(context.fadeOutTime) || m_IsSkipRequested || context.isResume;
    return isForced || isWanted;
}

// Collects the candidate names, drops those that do not fit the wanted mood or match the excluded
// name, and scores the rest; a lower score is better. The result is unsorted, so callers sort it.
// A name found in two lists is entered twice.
std::vector<MusicSystem::ValidMusic> MusicSystem::BuildValidMusic(const wchar_t* excludedName, float action,
                                                                  float emotion, bool includeAll) const
{
    std::vector<std::wstring> names;
    const int activePlayer = m_pEnvironment != nullptr ? m_pEnvironment->GetActivePlayerIndex() : -1;
    auto append = [&names, this](int playerIndex, MusicEnvironment::RaceList list)
    {
        std::vector<std::wstring> raceNames;
        m_pEnvironment->GetRaceList(playerIndex, list, raceNames);
        names.insert(names.end(), raceNames.begin(), raceNames.end());
    };
    if (activePlayer != -1)
    {
        append(activePlayer, MusicEnvironment::RaceList::Themes);
    }
    if (includeAll)
    {
        // The scare themes belong to the player whose forces threaten the current place, as set by
        // ComputeTargets or the location's score.
        if (m_pCurrentContext != nullptr && m_pCurrentContext->scarePlayer != -1)
        {
            append(m_pCurrentContext->scarePlayer, MusicEnvironment::RaceList::ScareThemes);
        }
        for (int i = 0; i < m_Themes.Size(); ++i)
        {
            names.push_back(m_Themes[i].GetText());
        }
    }
    // Real time is used here, unlike the game time in Now, because it is compared with the track's
    // last start time.
    const double now = g_TimeSystem.GetRealTime();
    std::vector<ValidMusic> valid;
    for (const std::wstring& name : names)
    {
        SoundData* pData = g_SoundSystem.FindSoundData(name.c_str());
        if (pData == nullptr)
        {
            ASSERT_TEXT(pData != NULL, L"data != NULL");
            continue;
        }
        if (!IsTrackValid(pData, action, emotion) || String::IsEqual(pData->GetName(), excludedName))
        {
            continue;
        }
        // A track heard in the last half hour carries a penalty that falls with the time since.
        const float recent =
            ClampFloat(static_cast<float>((1800.0 - (now - pData->GetLastStartTime())) / 1800.0), 0.0f, 1.0f);
        // Emotion counts half as much as action. A track started 900 seconds ago has a penalty of
        // 0.5; if it is off by 0.2 in action and 0.4 in emotion, it scores 0.5 + 0.2 + 0.2 = 0.9.
        // Unheard for half an hour, the same track scores 0.4.
        const float score =
            recent + std::fabs(pData->GetActionLevel() - action) + 0.5f * std::fabs(pData->GetEmotionLevel() - emotion);
        valid.push_back(ValidMusic{pData, score});
    }
    return valid;
}

// Tries in turn the front-end track, the context's own remembered track, a fitting track
// remembered by another context, and a draw from the best-scored candidates. If all fail, a random
// theme is used. A skip request rules out the remembered tracks, except that a resuming context
// keeps its own.
void MusicSystem::ChooseTrack(MusicContext& context)
{
    std::wstring name;
    float startPosition = 0.0f;
    if (m_IsFrontEndMode)
    {
        name = GetFrontEndTrackName();
    }
    else if (!context.track.empty())
    {
        const SoundData* pData = g_SoundSystem.FindSoundData(context.track.c_str());
        ASSERT_TEXT(pData != NULL, L"contextData != NULL");
        bool isKept = pData != nullptr;
        // A remembered track with too little left is dropped, since it would soon have to be
        // replaced again. Resuming overrides this, so an announcement or an interrupted track is
        // taken up even when short.
        if (pData != nullptr && (pData->GetTotalTime() - context.position < MIN_REMAINING_TIME || m_IsSkipRequested) &&
            !context.isResume)
        {
            context.track.clear();
            isKept = false;
        }
        // Resuming also bypasses the mood check, which is how an announcement plays whatever the
        // action and emotion are.
        if (isKept && (context.isResume || IsTrackValid(pData, m_Action, m_Emotion)))
        {
            name = context.track;
            startPosition = context.position;
        }
    }
    if (name.empty() && !m_IsSkipRequested && !m_IsFrontEndMode)
    {
        // Taking over another context's track together with its position lets the same piece carry
        // on between places instead of beginning anew.
        for (const MusicContext* pOther : m_Contexts)
        {
            if (pOther == &context || pOther->track.empty())
            {
                continue;
            }
            const SoundData* pData = g_SoundSystem.FindSoundData(pOther->track.c_str());
            if (pData != nullptr && IsTrackValid(pData, m_Action, m_Emotion) &&
                pData->GetTotalTime() - pOther->position > MIN_REMAINING_TIME)
            {
                name = pOther->track;
                startPosition = pOther->position;
                break;
            }
        }
    }
    if (name.empty())
    {
        context.track.clear();
        std::vector<ValidMusic> valid = BuildValidMusic(L"", m_Action, m_Emotion, !m_IsNewGame);
        ASSERT_TEXT(valid.size() != 0, L"valid.Size() != 0");
        if (!valid.empty())
        {
            std::stable_sort(valid.begin(), valid.end(),
                             [](const ValidMusic& a, const ValidMusic& b) { return a.score < b.score; });
            // Drawing among the few best keeps the choice varied while still near the wanted mood.
            // The count is capped by the list's size, so two candidates give an index of 0 or 1.
            const int count = std::min(static_cast<int>(valid.size()), CHOICE_COUNT);
            name =
                valid[static_cast<size_t>(g_Core.GetNonDeterministicRandomStream().GetIndex(count))].pData->GetName();
            startPosition = 0.0f;
        }
    }
    if (!name.empty())
    {
        context.track = name;
        // A track that has run out starts again from the beginning.
        const SoundData* pData = g_SoundSystem.FindSoundData(name.c_str());
        context.position = pData != nullptr && startPosition < pData->GetTotalTime() ? startPosition : 0.0f;
        PlayContextTrack(context);
        context.isResume = false;
    }
    else
    {
        PlayRandomTheme(context);
    }
}

// The last resort when no candidate fits: the theme is taken with no check of its mood. With no
// themes loaded, nothing is started.
void MusicSystem::PlayRandomTheme(MusicContext& context)
{
    if (m_Themes.Size() == 0)
    {
        return;
    }
    std::wstring name;
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        name = m_Themes[g_Core.GetNonDeterministicRandomStream().GetIndex(m_Themes.Size())].GetText();
        if (name != context.track)
        {
            break;
        }
    }
    context.track = name;
    PlayContextTrack(context);
}

void MusicSystem::PlayContextTrack(MusicContext& context)
{
    // A sound that still holds a playing channel is not replaced, so callers stop the music first.
    // On this early return the skip request and the change timer stay untouched.
    if (!m_IsMusicAllowed || context.track.empty() || (m_MusicSound.GetChannel() != -1 && m_MusicSound.IsPlaying()))
    {
        return;
    }
    g_SoundSystem.AssignSoundData(m_MusicSound, context.track.c_str());
    // Data that is already playing is started without a position, so the remembered one is not
    // applied to it. Otherwise the position is passed on, with 0 turned into -1.
    if (g_SoundSystem.IsSoundDataPlaying(m_MusicSound.GetSoundData()))
    {
        g_SoundSystem.StartMusic(context.fadeInTime, context.startVolume);
    }
    else
    {
        g_SoundSystem.Start(m_MusicSound, context.fadeInTime, context.startVolume,
                            context.position > 0.0f ? context.position : -1.0f);
    }
    m_ChangeTimerStart = Now();
    m_IsSkipRequested = false;
    ASSERT_TEXT(&context == m_pCurrentContext, L"context == currentContext");
}

void MusicSystem::StopMusic(float seconds)
{
    if (m_MusicSound.GetChannel() != -1)
    {
        g_SoundSystem.StopMusicWithFadeOut(seconds);
    }
}

// The music stops even when there is no current context to hold the new track. The lock keeps the
// named track from being replaced for not fitting, though its end or a skip request still replaces
// it.
void MusicSystem::PlayTrack(const wchar_t* name)
{
    StopMusic(0.0f);
    if (m_pCurrentContext == nullptr)
    {
        return;
    }
    m_pCurrentContext->isLocked = true;
    m_pCurrentContext->track = name;
    m_pCurrentContext->position = 0.0f;
    PlayContextTrack(*m_pCurrentContext);
}

// With reuse, returns the first context at this location; otherwise makes a new one. The list
// keeps ownership, so the caller must not delete the result. The limit is soft: if no context
// qualifies for removal, the new one is added all the same.
MusicSystem::MusicContext* MusicSystem::GetContext(const Entity* location, bool reuse)
{
    if (reuse)
    {
        for (MusicContext* pContext : m_Contexts)
        {
            if (pContext->location == location)
            {
                return pContext;
            }
        }
    }
    if (static_cast<int>(m_Contexts.size()) >= MAX_CONTEXTS)
    {
        // The context visited longest ago goes, never the current one, and none visited just now.
        MusicContext* pOldest = nullptr;
        for (MusicContext* pContext : m_Contexts)
        {
            if (pContext != m_pCurrentContext && pContext->lastVisited < Now() &&
                (pOldest == nullptr || pContext->lastVisited < pOldest->lastVisited))
            {
                pOldest = pContext;
            }
        }
        if (pOldest != nullptr)
        {
            DeleteContext(pOldest);
        }
    }
    auto* pContext = new MusicContext;
    pContext->location = location;
    m_Contexts.push_back(pContext);
    return pContext;
}

void MusicSystem::UpdateContext()
{
    bool hasAnnouncementEnded = false;
    if (!m_PendingAnnouncement.empty())
    {
        // An announcement gets a context of its own, without reuse, because its null location
        // would otherwise match the one for open space and overwrite that context's track.
        MusicContext* pNew = GetContext(nullptr, false);
        // The resume flag gets the track started regardless of mood, and the temporary flag has
        // the context deleted below once another becomes current.
        pNew->isLocked = pNew->isResume = pNew->isTemporary = pNew->isAnnouncement = true;
        pNew->track = m_PendingAnnouncement;
        pNew->fadeOutTime = 2.0f;
        pNew->startVolume = m_MusicSound.GetVolume();
        m_PendingAnnouncement.clear();
        m_HasContextChanged = true;
        m_pCurrentContext = pNew;
    }
    else
    {
        bool isStaying = false;
        if (m_pCurrentContext != nullptr && m_pCurrentContext->isAnnouncement)
        {
            // The announcement is left two seconds before its end, matching the fade-out time it
            // was given.
            if (!IsTrackEnding(2.0f))
            {
                isStaying = true;
            }
            else
            {
                hasAnnouncementEnded = true;
            }
        }
        if (!isStaying)
        {
            const Entity* location = m_IsFrontEndMode ? nullptr : m_pEnvironment->GetLocation();
            if (m_pCurrentContext == nullptr || hasAnnouncementEnded || m_pCurrentContext->location != location)
            {
                // This pointer stays valid across GetContext, which never removes the current
                // context to make room.
                MusicContext* pPrevious = m_pCurrentContext;
                MusicContext* pContext = GetContext(location, true);
                pContext->lastVisited = Now();
                m_HasContextChanged = true;
                pContext->fadeOutTime = 1.5f;
                pContext->fadeInTime = 1.5f;
                // No remembered position means there is nothing to return to. After an
                // announcement the music rises from silence; otherwise the new track takes over at
                // the present volume without a fade-in.
                if (pContext->position <= 0.0f)
                {
                    if (hasAnnouncementEnded)
                    {
                        pContext->startVolume = 0.0f;
                        pContext->isResume = true;
                    }
                    else
                    {
                        pContext->fadeInTime = 0.0f;
                        pContext->startVolume = m_MusicSound.GetVolume();
                    }
                }
                else if (location != nullptr && pPrevious != nullptr && pPrevious->location != nullptr &&
                         m_pEnvironment->GetCameraZoomSpeed() == 0.0f && !hasAnnouncementEnded)
                {
                    // Moving directly between two places with the camera's zoom at rest keeps the
                    // volume level. A change to or from space, or during a zoom, takes the other
                    // branch and fades in from silence.
                    pContext->startVolume = m_MusicSound.GetVolume();
                }
                else
                {
                    pContext->startVolume = 0.0f;
                    pContext->isResume = pContext->isResume || hasAnnouncementEnded;
                }
                m_pCurrentContext = pContext;
            }
        }
    }
    MusicContext& current = *m_pCurrentContext;
    current.lastVisited = Now();
    const SoundData* pPlaying = m_MusicSound.GetSoundData();
    // A context with no track adopts the one now playing, so arriving somewhere new does not by
    // itself change the music. An announcement that has just ended and the front-end track are not
    // adopted.
    if (current.track.empty() && pPlaying != nullptr && !hasAnnouncementEnded &&
        !String::IsEqual(pPlaying->GetName(), GetFrontEndTrackName()) && m_MusicSound.GetChannel() != -1)
    {
        current.track = pPlaying->GetName();
        current.position = pPlaying->GetStreamTime();
    }
    // The index advances only when nothing is deleted, because a deletion moves the next context
    // into the same slot.
    for (size_t i = 0; i < m_Contexts.size();)
    {
        if (m_Contexts[i]->isTemporary && m_Contexts[i] != m_pCurrentContext)
        {
            DeleteContext(m_Contexts[i]);
        }
        else
        {
            ++i;
        }
    }
    // Every context that shares the playing track has its position brought up to date, so a later
    // return continues from where the track was last heard.
    if (pPlaying != nullptr && m_MusicSound.GetChannel() != -1)
    {
        for (MusicContext* pContext : m_Contexts)
        {
            if (pContext->track == pPlaying->GetName())
            {
                pContext->position = pPlaying->GetStreamTime();
            }
        }
    }
    ASSERT_TEXT(m_pCurrentContext != NULL, L"currentContext != NULL");
}

// The first matching case wins: a shown game-over screen, then a followed cannon shell, then open
// space, and last the location's own score. These are only targets; UpdateLevels turns them into
// the levels that tracks are matched against.
void MusicSystem::ComputeTargets()
{
    ASSERT_TEXT(m_pCurrentContext != 0, L"currentContext != 0");
    MusicContext& context = *m_pCurrentContext;
    bool hasWon = false;
    const int shellOwner = m_pEnvironment->GetFollowedCannonShellOwner();
    if (m_pEnvironment->IsGameOverShown(hasWon))
    {
        context.actionTarget = 0.0f;
        context.emotionTarget = hasWon ? 1.0f : -1.0f;
    }
    else if (shellOwner != -1)
    {
        context.scarePlayer = shellOwner;
        context.actionTarget = 1.0f;
        context.emotionTarget = -0.3f;
    }
    else if (context.location == nullptr)
    {
        context.scarePlayer = -1;
        context.actionTarget = 0.0f;
        context.emotionTarget = -0.1f;
    }
    else
    {
        MusicLocationScore score;
        // The earlier scare player is handed in as the starting value, so it persists unless the
        // environment's scoring replaces it.
        score.scarePlayer = context.scarePlayer;
        m_pEnvironment->ComputeLocationTargets(*context.location, score);
        context.actionTarget = score.actionTarget;
        context.emotionTarget = score.emotionTarget;
        context.scarePlayer = score.scarePlayer;
        m_LocationScore = score;
    }
}

MusicLocationScore MusicSystem::ScoreLocation(const MusicLocationCounts& counts, int scarePlayer)
{
    MusicLocationScore score;
    score.scarePlayer = scarePlayer;
    float importance = 0.2f;
    float danger = -1.0f;
    float zoom = 0.0f;
    float supplyWeight = 0.2f;
    bool isInCombat = false;
    int effectCount = 0;
    // The supply that counts as fully important is two thirds of what the ships use. The floor of
    // 1 keeps the divisions below valid when there are no ships.
    const float importantSupply = std::max(1.0f, 0.66f * counts.supplySlotsUsedByShips);
    float share = ClampFloat(counts.friendlySupply / importantSupply, 0.0f, 1.0f);
    if (counts.enemySupply > 0.0f && counts.ownSupply > 0.0f)
    {
        // A battle where the player has forces.
        zoom = counts.fighterZoom;
        score.scarePlayer = counts.strongestEnemy;
        supplyWeight = 0.5f;
        share = ClampFloat(counts.enemySupply / importantSupply, 0.0f, 1.0f);
        const float strength = ClampFloat(0.66f * counts.friendlySupply / counts.enemySupply, 0.0f, 2.0f);
        // Even sides give a strength of 0.66 and so a danger of 0.34; danger reaches zero only
        // when the friendly supply is about one and a half times the enemy's. Passing forces
        // soften the result in either direction, down to a quarter when the fraction is 1.
        danger = ClampFloat((1.0f - strength) * (1.0f - 0.75f * counts.passingFraction), -1.0f, 1.0f);
        importance = ClampFloat(counts.enemySupply / importantSupply, 0.0f, 1.0f);
        if (counts.isOwnedByActivePlayer)
        {
            importance = ClampFloat(importance + 0.3f, 0.0f, 1.0f);
            // The lower bound is 0 here, not -1, so a battle at the player's own place never
            // produces a cheerful emotion. A danger of -0.5 becomes -0.2 and is then raised to 0.
            danger = ClampFloat(danger + 0.3f, 0.0f, 1.0f);
        }
        effectCount = counts.weaponEffectCount;
        isInCombat = counts.isFriendlyDamagedRecently || effectCount > 0;
        if (counts.isOwnedByActivePlayer && counts.activePlayerPlanetCount < 2)
        {
            importance = ClampFloat(importance + 0.3f, 0.0f, 1.0f);
        }
    }
    else if (counts.enemySupply > 0.0f)
    {
        // Enemies where the player has nothing to fight with.
        importance = 0.3f;
        danger = ClampFloat(counts.enemySupply / importantSupply, 0.0f, 1.0f);
    }
    // Danger lowers emotion, and more steeply than its absence raises it. With danger 0.5 and
    // importance 0.5 the target is -0.5 * 0.5 * 1.5 = -0.375.
    score.emotionTarget = ClampFloat(-danger * importance * (danger > 0.0f ? 1.5f : 0.7f), -1.0f, 1.0f);
    // Combat alone gives 0.3, and effects add to it up to a total of 0.5. Fifty effects give 0.3 +
    // 0.1 = 0.4, and from a hundred on the addition stays at 0.2.
    score.actionFromWeaponFire = isInCombat ? 0.3f + std::min(0.002f * static_cast<float>(effectCount), 0.2f) : 0.0f;
    score.actionFromSupply = importance * share * supplyWeight;
    const float action = score.actionFromWeaponFire + score.actionFromSupply;
    // The zoom moves the action towards 1 by its own share of the remaining gap. An action of 0.5
    // with a zoom of 0.5 becomes 0.5 + 0.5 * 0.5 = 0.75.
    score.actionTarget = ClampFloat(std::max(action, zoom + action * (1.0f - zoom)), 0.0f, 1.0f);
    score.danger = danger;
    score.importance = importance;
    score.fighterZoom = zoom;
    score.localFriendlySupply = counts.friendlySupply;
    score.localEnemySupply = counts.enemySupply;
    score.importantSupply = importantSupply;
    return score;
}

// At a location both levels jump straight to their targets. In open space emotion jumps but action
// glides, and the settling flag holds back mood-driven track changes until it arrives. During a
// fast zoom the glide pauses while the flag stays set.
void MusicSystem::UpdateLevels()
{
    MusicContext& context = *m_pCurrentContext;
    context.isSettling = false;
    if (context.location != nullptr)
    {
        m_Action = context.actionTarget;
        m_Emotion = context.emotionTarget;
        return;
    }
    m_Emotion = context.emotionTarget;
    if (m_Action != context.actionTarget)
    {
        context.isSettling = true;
        if (m_pEnvironment->GetCameraZoomSpeed() < 0.5f)
        {
            // At most 0.25 a second.
            const float step = UPDATE_INTERVAL * 0.01f * 0.25f;
            const float difference = context.actionTarget - m_Action;
            // The clamp keeps the last step from passing the target. Going from 0.8 to 0 takes
            // about 3.2 seconds.
            m_Action += ClampFloat(difference, -step, step);
        }
    }
}

float MusicSystem::GetBestVolume() const
{
    float base = m_IsFrontEndMode ? 1.0f : 0.7f;
    if (Settings::GetBool(SettingIndex::ChangeMusicVolumeInBattle))
    {
        if (m_Action > 0.1f && m_pEnvironment != nullptr)
        {
            // Close battles are louder: full at 5000 or nearer, the base from 20000 out.
            const float distance = ClampFloat(m_pEnvironment->GetCameraZoomDistance(), 5000.0f, 20000.0f);
            // Halfway, at 12500 with a base of 0.7, this gives 1 - 0.3 * 0.5 = 0.85. Dialogue then
            // takes it down to 0.55, or about 140 on the scale of 255.
            base = 1.0f + (base - 1.0f) * (distance - 5000.0f) / 15000.0f;
        }
        if (g_SoundSystem.IsDialoguePlaying())
        {
            base -= 0.3f;
        }
    }
    return base * 255.0f;
}

void MusicSystem::ApplyMusicVolume()
{
    const float best = GetBestVolume();
    // Comparing with the target volume, not the present one, keeps a running ramp from being
    // restarted on each pass. Lowering is immediate, so dialogue is not drowned, while raising
    // takes 1.5 seconds.
    if (m_MusicSound.GetTargetVolume() > best)
    {
        m_MusicSound.Ramp(best, 0.0f);
    }
    else if (m_MusicSound.GetTargetVolume() < best)
    {
        m_MusicSound.Ramp(best, 1.5f);
    }
}

// Only stores a name; the next UpdateContext makes the context that plays it. Requests are ignored
// while an announcement is current, but a second one made before that update replaces the first. A
// player without announcements queues nothing.
void MusicSystem::QueueAnnouncement(int playerIndex)
{
    if (playerIndex == -1 || m_pCurrentContext == nullptr || m_pCurrentContext->isAnnouncement ||
        m_pEnvironment == nullptr)
    {
        return;
    }
    std::vector<std::wstring> names;
    m_pEnvironment->GetRaceList(playerIndex, MusicEnvironment::RaceList::Announcements, names);
    if (names.empty())
    {
        return;
    }
    m_PendingAnnouncement =
        names[static_cast<size_t>(g_Core.GetNonDeterministicRandomStream().GetIndex(static_cast<int>(names.size())))];
}

// Shows the state left by the last update without changing it. The score lines keep the values of
// the last location scored, even while the current context is open space.
void MusicSystem::BuildDebugLines(DebugTextRender::StringInfoVector& list, bool areChoicesShown) const
{
    const auto yesNo = [](bool value) { return value ? L"True" : L"False"; };
    const SoundData* pData = m_MusicSound.GetSoundData();
    DebugTextRender::AddWhiteString(list, L"AllowMusic: %s IsPlaying: %s", yesNo(m_IsMusicAllowed),
                                    yesNo(m_MusicSound.GetChannel() != -1 && m_MusicSound.IsPlaying()));
    DebugTextRender::AddWhiteString(list, L"ChangeTimer: %.2f ", GetChangeTimerSeconds());
    const bool isLocal = m_pCurrentContext != nullptr && m_pCurrentContext->location != nullptr;
    DebugTextRender::AddWhiteString(list, L"Local: %s BestVolume: %.2f", isLocal ? L"Yes" : L"No",
                                    GetBestVolume() / 255.0f);
    DebugTextRender::AddWhiteString(list, L"Current Action: %.2f Emotion: %.2f ", m_Action, m_Emotion);
    if (pData != nullptr)
    {
        DebugTextRender::AddWhiteString(list, L"Track: %s IsValid: %s ", pData->GetName(),
                                        yesNo(IsTrackValid(pData, m_Action, m_Emotion)));
        const float action = pData->GetActionLevel();
        const float actionRange = pData->GetActionRange();
        DebugTextRender::AddWhiteString(list, L"Action  level: %.2f Range: %.2f - %.2f", action,
                                        ClampFloat(action - actionRange, 0.0f, 1.0f),
                                        ClampFloat(action + actionRange, 0.0f, 1.0f));
        const float emotion = pData->GetEmotionLevel();
        const float emotionRange = pData->GetEmotionRange();
        DebugTextRender::AddWhiteString(list, L"Emotion level: %.2f Range: %.2f - %.2f", emotion,
                                        ClampFloat(emotion - emotionRange, -1.0f, 1.0f),
                                        ClampFloat(emotion + emotionRange, -1.0f, 1.0f));
    }
    else
    {
        DebugTextRender::AddWhiteString(list, L"No track playing");
    }
    const MusicLocationScore& score = m_LocationScore;
    DebugTextRender::AddWhiteString(list, L"Danger: %.2f Importance: %.2f", score.danger, score.importance);
    DebugTextRender::AddWhiteString(list, L"Action from weaponfire: %.2f supply: %.2f, fighterZoom: %.2f",
                                    score.actionFromWeaponFire, score.actionFromSupply, score.fighterZoom);
    DebugTextRender::AddWhiteString(list, L"LocalFriendlySupply: %.0f LocalEnemySupply: %.0f ImportantSupply: %.0f",
                                    score.localFriendlySupply, score.localEnemySupply, score.importantSupply);
    DebugTextRender::AddWhiteString(list, L"");
    DebugTextRender::AddWhiteString(list, L"**Contexts");
    for (const MusicContext* pContext : m_Contexts)
    {
        // A location may have no name interface, in which case its place is shown as blank.
        const IName* pName = pContext->location != nullptr ? pContext->location->GetINamePtr() : nullptr;
        const wchar_t* place = pContext->location == nullptr ? L"Space" : pName != nullptr ? pName->GetName() : L"";
        DebugTextRender::AddWhiteString(list, L"%s %s Track: %s Position: %.1f LastVisited: %.2f Scare: %d",
                                        pContext == m_pCurrentContext ? L"*" : L" ", place, pContext->track.c_str(),
                                        pContext->position, pContext->lastVisited, pContext->scarePlayer);
    }
    if (!areChoicesShown || m_pEnvironment == nullptr || m_pEnvironment->GetActivePlayerIndex() == -1)
    {
        return;
    }
    DebugTextRender::AddWhiteString(list, L"");
    DebugTextRender::AddWhiteString(list, L"**Choices");
    // Uses the same filter and order as ChooseTrack but leaves out the playing track. The stars
    // mark the entries that lie within the number a choice draws from.
    std::vector<ValidMusic> valid =
        BuildValidMusic(pData != nullptr ? pData->GetName() : L"", m_Action, m_Emotion, !m_IsNewGame);
    std::stable_sort(valid.begin(), valid.end(),
                     [](const ValidMusic& a, const ValidMusic& b) { return a.score < b.score; });
    for (size_t i = 0; i < valid.size(); ++i)
    {
        DebugTextRender::AddWhiteString(list, L"%s %s Correlation: %.2f",
                                        static_cast<int>(i) < CHOICE_COUNT ? L"*" : L" ", valid[i].pData->GetName(),
                                        valid[i].score);
    }
}

void MusicSystem::DrawDebugInfo(bool areChoicesShown) const
{
    DebugTextRender::StringInfoVector list;
    BuildDebugLines(list, areChoicesShown);
    DebugTextRender::RenderList(5, 10, list, DebugTextRender::ALIGN_RIGHT);
}

} // namespace Yarv

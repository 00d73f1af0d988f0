/*
 * Holds the sound entries read from the data files and decides when their audio is in memory.
 * SoundDataPool::Load turns the records of three archives into SoundData entries and links those
 * of one alternate group; Find hands them out by name. An entry loads its file when Play first
 * needs it and counts its users: a Play that returns a channel raises m_SoundPlayingCount,
 * StopChannel lowers it, and at zero an entry that is not resident frees its sample or stream.
 * CanStart limits how many run at once and how soon they repeat. SoundIDVector deals out a list of
 * sound names in turn.
 */
#include "Engine/Sound/SoundData.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveArray.h"
#include "Engine/Archive/ArchiveEnum.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Sound/AudioSystem.h"
#include "Engine/Sound/SoundID.h"
#include "Engine/String/String.h"
#include "Engine/Time/TimeSystem.h"

#include <cstdlib>

namespace Yarv
{

namespace
{

// FromString casts the index in this table to the enum, so the order here must match the enum's
// values.
const wchar_t* const TYPE_NAMES[] = {L"Music", L"Effect", L"Dialogue", L"UI"};
const wchar_t* const SOUND_FOLDER = L"Sound";
const wchar_t* const DATA_FOLDER = L"GameInfo";

// Shared by every pool: after one missing sound has been reported, further ones stay quiet until
// ResetNotFoundReport.
bool s_IsNotFoundReported = false;

float Now()
{
    return static_cast<float>(g_TimeSystem.GetRealTime());
}

// A longer text is reported and cut to the entry's buffer.
template <int N, int M>
void CopyBounded(FixedString<N>& destination, const FixedString<M>& source)
{
    ASSERT_TEXT(String::GetLength(source.GetText()) < N, L"GetLength( source ) < destination.m_BufferSize");
    destination.AssignTruncated(source.GetText());
}

} // namespace

const wchar_t* SoundDataType::ToString(Enum type)
{
    return ArchiveEnum::NameOf(type, TYPE_NAMES);
}

SoundDataType::Enum SoundDataType::FromString(const wchar_t* text)
{
    for (int i = 0; i < Count; ++i)
    {
        if (String::IsEqual(text, TYPE_NAMES[i]))
        {
            return static_cast<Enum>(i);
        }
    }
    // "Invalid" is an accepted spelling of the Invalid value and passes without a report; other
    // unknown names are reported and give the same result.
    if (!String::IsEqual(text, L"Invalid"))
    {
        ArchiveEnum::ReportUnknownName(text);
    }
    return Invalid;
}

// The entry does not free its audio here: Release must have run, and each counted sound must have
// been stopped, before it is destroyed.
SoundData::~SoundData()
{
    ASSERT_TEXT(m_pSample == NULL, L"m_pSample == NULL");
    ASSERT_TEXT(m_pStream == NULL, L"m_pStream == NULL");
    ASSERT_TEXT(m_SoundPlayingCount == 0, L"m_SoundPlayingCount == 0");
}

// Links one way; LinkAlternateGroups calls it on both entries of a pair. Past MAX_ALTERNATES the
// link is dropped.
void SoundData::AddAlternate(SoundData* pAlternate)
{
    ASSERT_TEXT(static_cast<int>(m_Alternates.size()) < MAX_ALTERNATES, L"m_CurrentSize < MAX_SIZE");
    if (static_cast<int>(m_Alternates.size()) < MAX_ALTERNATES)
    {
        m_Alternates.push_back(pAlternate);
    }
}

// The channel comes back paused: the caller sets its volume and position, then starts it.
int SoundData::Play()
{
    // Counted before the outcome is known; the failure branch at the end takes it back, so a
    // return of -1 needs no StopChannel.
    ++m_SoundPlayingCount;
    int channel = -1;
    // A resident entry loads once and skips this afterwards. One that is not resident comes
    // through here again after its count has dropped to zero and its audio was freed.
    if (!m_HasFailedToLoad && !IsLoaded())
    {
        DataFileSystem::Path path;
        const bool isFound = g_Core.GetDataFileSystem().FindFile(path, SOUND_FOLDER, m_FileName.GetText(), false);
        const float minDistance = m_Is3D ? m_MinAttenuationDist : 0.0f;
        if (m_IsStreaming)
        {
            // When the search finds nothing, the bare file name is passed on, so that the failed
            // load is reported under that name.
            m_pStream = g_AudioSystem.OpenStream(isFound ? path.GetText() : m_FileName.GetText(), m_Is3D, m_IsLooping,
                                                 minDistance);
            if (m_pStream != nullptr)
            {
                // In milliseconds, kept after the stream is released; SetStreamTime and
                // GetStreamTimeRemaining depend on it.
                m_TotalTime = g_AudioSystem.GetStreamLengthMs(m_pStream);
            }
        }
        else
        {
            m_pSample = g_AudioSystem.LoadSample(isFound ? path.GetText() : m_FileName.GetText(), m_Is3D, m_IsLooping,
                                                 m_Priority, minDistance);
        }
        // The audio system reported the file once; the entry stays silent from now on.
        m_HasFailedToLoad = g_AudioSystem.IsStarted() && !IsLoaded();
    }
    if (m_pStream != nullptr)
    {
        channel = g_AudioSystem.PlayStream(m_pStream);
    }
    else if (m_pSample != nullptr)
    {
        channel = g_AudioSystem.PlaySample(m_pSample);
    }
    ASSERT_TEXT(channel == -1 || g_AudioSystem.IsChannelPlaying(channel) || !g_AudioSystem.IsStarted(),
                L"channel == -1 || g_AudioSystem.IsChannelPlaying(channel) || !g_AudioSystem.IsStarted()");
    if (channel == -1)
    {
        --m_SoundPlayingCount;
        // If the file loaded but no channel was given, an idle entry that is not resident lets go
        // of the audio again.
        ReleaseIfIdle();
    }
    return channel;
}

// Asks PlayStream again, which answers with the running channel or restarts a track that has
// ended. On -1 the count is lowered here, so the caller must drop its channel without calling
// StopChannel.
int SoundData::GetStreamChannel()
{
    ASSERT_TEXT(m_IsStreaming, L"m_IsStreaming");
    ASSERT_TEXT(m_pStream != NULL, L"m_pStream != NULL");
    ASSERT_TEXT(m_SoundPlayingCount > 0, L"m_SoundPlayingCount > 0");
    const int channel = g_AudioSystem.PlayStream(m_pStream);
    if (channel == -1)
    {
        --m_SoundPlayingCount;
        ReleaseIfIdle();
    }
    return channel;
}

void SoundData::StartChannel(int channel)
{
    g_AudioSystem.PlayChannel(channel);
    const float now = Now();
    m_LastStartTime = now;
    // The alternates take the same start time, so the whole group waits: after one of three
    // footsteps has started, CanStart holds the other two to their own m_MinRespawnTime as well.
    for (SoundData* pAlternate : m_Alternates)
    {
        pAlternate->m_LastStartTime = now;
    }
}

// Must be called once for each channel Play returned. The count falls even when the channel has
// already ended by itself; otherwise the entry would stay loaded and CanStart would in time refuse
// new sounds.
void SoundData::StopChannel(int channel)
{
    ASSERT_TEXT(channel != -1, L"channel != -1");
    --m_SoundPlayingCount;
    ASSERT_TEXT(m_SoundPlayingCount >= 0, L"m_SoundPlayingCount >= 0");
    // The channel is stopped before ReleaseIfIdle may free the sample or stream it came from.
    if (g_AudioSystem.IsChannelPlaying(channel))
    {
        g_AudioSystem.StopChannel(channel);
    }
    ReleaseIfIdle();
}

void SoundData::ReleaseIfIdle()
{
    if (m_SoundPlayingCount <= 0 && !m_IsResident)
    {
        Release();
    }
}

// Frees the audio whatever the play count says. The release calls accept null and the pointer is
// cleared, so a second call changes nothing. Releasing a stream stops its channel, while channels
// of a released sample play on to their end.
void SoundData::Release()
{
    if (m_IsStreaming)
    {
        ASSERT_TEXT(m_pSample == NULL || !g_AudioSystem.IsStarted(),
                    L"m_pSample == NULL || !g_AudioSystem.IsStarted()");
        g_AudioSystem.ReleaseStream(m_pStream);
        m_pStream = nullptr;
    }
    else
    {
        ASSERT_TEXT(m_pStream == NULL || !g_AudioSystem.IsStarted(),
                    L"m_pStream == NULL || !g_AudioSystem.IsStarted()");
        g_AudioSystem.ReleaseSample(m_pSample);
        m_pSample = nullptr;
    }
}

void SoundData::PauseChannel(int channel, bool isPaused)
{
    // The sound may have ended since the caller stored the channel, so this and the calls below
    // pass over a channel that no longer plays.
    if (g_AudioSystem.IsChannelPlaying(channel))
    {
        g_AudioSystem.PauseChannel(channel, isPaused);
    }
}

void SoundData::SetChannelVolume(int channel, float volume)
{
    if (g_AudioSystem.IsChannelPlaying(channel))
    {
        // Sound sends whole numbers, rounded up beforehand, so the cast loses nothing. A 0 makes
        // the audio system stop the channel, but the play count stays until StopChannel.
        g_AudioSystem.SetVolume(channel, static_cast<int>(volume));
    }
}

void SoundData::SetChannelPosition(int channel, const Vector3& position)
{
    if (g_AudioSystem.IsChannelPlaying(channel))
    {
        g_AudioSystem.SetPosition(channel, position);
    }
}

void SoundData::SetChannelPositionAndVelocity(int channel, const Vector3& position, const Vector3& velocity)
{
    if (g_AudioSystem.IsChannelPlaying(channel))
    {
        g_AudioSystem.SetPositionAndVelocity(channel, position, velocity);
    }
}

float SoundData::GetStreamTime() const
{
    if (!m_IsStreaming)
    {
        ASSERT(false);
        return 0.0f;
    }
    return static_cast<float>(g_AudioSystem.GetStreamTime(m_pStream)) / 1000.0f;
}

void SoundData::SetStreamTime(float seconds)
{
    // 1.5 seconds become 1500 milliseconds. A time at or past the end of the track is not sent, so
    // the stream stays where it is.
    const int milliseconds = static_cast<int>(seconds * 1000.0f);
    ASSERT_TEXT(milliseconds < m_TotalTime, L"ms < totalTime");
    if (milliseconds < m_TotalTime)
    {
        g_AudioSystem.SetStreamTime(m_pStream, milliseconds);
    }
}

// Needs the length that Play stores when it opens the stream; an m_TotalTime of -1 means there is
// none yet.
float SoundData::GetStreamTimeRemaining() const
{
    const float totalTimeInS = m_TotalTime == -1 ? -1.0f : GetTotalTime();
    ASSERT_TEXT(totalTimeInS != -1.f, L"totalTimeInS != -1.f");
    return totalTimeInS - GetStreamTime();
}

bool SoundData::CanStart() const
{
    ASSERT_TEXT(m_SoundPlayingCount >= 0, L"m_SoundPlayingCount >= 0");
    if (m_SoundPlayingCount >= m_MaxNumPlayingSimultaneously)
    {
        return false;
    }
    const float sinceStart = Now() - m_LastStartTime;
    // With a respawn time of 0.1, a sound started at 20.0 is refused at 20.05 and allowed again at
    // 20.2. A last start of 0 or less counts as not started yet, and a negative difference means
    // the clock went back; both let the sound start, so that an old time cannot block it.
    return sinceStart >= m_MinRespawnTime || m_LastStartTime <= 0.0f || sinceStart < 0.0f;
}

// Save writes the same fields with the same keys, order and lengths; a change to one belongs in
// the other. The same goes for the record pairs below.
void SoundDataPool::MusicData::Load(Archive& archive)
{
    archive.ReadString(L"name", name.GetText(), 256);
    archive.ReadString(L"fileName", fileName.GetText(), 256);
    archive.ReadBool(L"isLooping", isLooping);
    archive.ReadFloat(L"actionLevel", actionLevel);
    archive.ReadFloat(L"actionRange", actionRange);
    archive.ReadFloat(L"emotionLevel", emotionLevel);
    archive.ReadFloat(L"emotionRange", emotionRange);
}

void SoundDataPool::MusicData::Save(Archive& archive) const
{
    archive.WriteString(L"name", name.GetText(), 256);
    archive.WriteString(L"fileName", fileName.GetText(), 256);
    archive.WriteBool(L"isLooping", isLooping);
    archive.WriteFloat(L"actionLevel", actionLevel);
    archive.WriteFloat(L"actionRange", actionRange);
    archive.WriteFloat(L"emotionLevel", emotionLevel);
    archive.WriteFloat(L"emotionRange", emotionRange);
}

void SoundDataPool::EffectData::Load(Archive& archive)
{
    archive.ReadString(L"name", name.GetText(), 256);
    archive.ReadString(L"fileName", fileName.GetText(), 256);
    // The type travels as text; LoadEffects turns it into the enum with FromString.
    archive.ReadString(L"type", type.GetText(), 64);
    archive.ReadBool(L"is3D", is3D);
    archive.ReadInt(L"priority", priority);
    archive.ReadFloat(L"threshold", threshold);
    archive.ReadFloat(L"minAttenuationDist", minAttenuationDist);
    archive.ReadInt(L"maxNumPlayingSimultaneously", maxNumPlayingSimultaneously);
    archive.ReadBool(L"isLooping", isLooping);
    archive.ReadBool(L"isResident", isResident);
    archive.ReadFloat(L"minRespawnTime", minRespawnTime);
    archive.ReadFloat(L"fadeInTime", fadeInTime);
    archive.ReadFloat(L"fadeOutTime", fadeOutTime);
    archive.ReadString(L"alternateGroup", alternateGroup.GetText(), 256);
}

void SoundDataPool::EffectData::Save(Archive& archive) const
{
    archive.WriteString(L"name", name.GetText(), 256);
    archive.WriteString(L"fileName", fileName.GetText(), 256);
    archive.WriteString(L"type", type.GetText(), 64);
    archive.WriteBool(L"is3D", is3D);
    archive.WriteInt(L"priority", priority);
    archive.WriteFloat(L"threshold", threshold);
    archive.WriteFloat(L"minAttenuationDist", minAttenuationDist);
    archive.WriteInt(L"maxNumPlayingSimultaneously", maxNumPlayingSimultaneously);
    archive.WriteBool(L"isLooping", isLooping);
    archive.WriteBool(L"isResident", isResident);
    archive.WriteFloat(L"minRespawnTime", minRespawnTime);
    archive.WriteFloat(L"fadeInTime", fadeInTime);
    archive.WriteFloat(L"fadeOutTime", fadeOutTime);
    archive.WriteString(L"alternateGroup", alternateGroup.GetText(), 256);
}

void SoundDataPool::DialogueData::Load(Archive& archive)
{
    archive.ReadString(L"name", name.GetText(), 256);
    archive.ReadString(L"fileName", fileName.GetText(), 256);
}

void SoundDataPool::DialogueData::Save(Archive& archive) const
{
    archive.WriteString(L"name", name.GetText(), 256);
    archive.WriteString(L"fileName", fileName.GetText(), 256);
}

SoundDataPool::~SoundDataPool()
{
    // Unload should have run by now, because releasing an entry goes through g_AudioSystem, which
    // must still exist. The call below covers a pool that was not emptied.
    ASSERT_TEXT(m_SoundDataVector.empty(), L"m_SoundDataVector.Size() == 0");
    Unload();
}

// The vector holds pointers, so an entry keeps its address while the pool grows. Pointers from
// Find and the alternate links stay valid until Unload. Null when the pool is full.
SoundData* SoundDataPool::Add()
{
    ASSERT_TEXT(Size() < MAX_SIZE, L"m_CurrentSize < MAX_SIZE");
    if (Size() >= MAX_SIZE)
    {
        return nullptr;
    }
    m_SoundDataVector.push_back(std::make_unique<SoundData>());
    return m_SoundDataVector.back().get();
}

void SoundDataPool::LoadMusic(Archive& archive)
{
    const int count = ArchiveArray::ReadCount(archive, L"numMusic");
    for (int i = 0; i < count && !archive.HasFailed(); ++i)
    {
        MusicData record;
        archive.ReadBlock(L"music", record);
        SoundData* pData = Add();
        if (pData == nullptr)
        {
            // The record has been read already, so a full pool skips it and the archive keeps its
            // place for the next one.
            continue;
        }
        CopyBounded(pData->m_Name, record.name);
        CopyBounded(pData->m_FileName, record.fileName);
        pData->m_Type = SoundDataType::Music;
        pData->m_IsStreaming = true;
        pData->m_IsLooping = record.isLooping;
        // Up to three sounds may count on the entry at once. They share its single stream, and
        // PlayStream gives them the same channel while the track plays.
        pData->m_MaxNumPlayingSimultaneously = 3;
        pData->m_ActionLevel = record.actionLevel;
        pData->m_ActionRange = record.actionRange;
        pData->m_EmotionLevel = record.emotionLevel;
        pData->m_EmotionRange = record.emotionRange;
    }
}

void SoundDataPool::LoadEffects(Archive& archive)
{
    const int count = ArchiveArray::ReadCount(archive, L"numEffects");
    for (int i = 0; i < count && !archive.HasFailed(); ++i)
    {
        EffectData record;
        archive.ReadBlock(L"effect", record);
        SoundData* pData = Add();
        if (pData == nullptr)
        {
            continue;
        }
        CopyBounded(pData->m_Name, record.name);
        CopyBounded(pData->m_FileName, record.fileName);
        // An entry with an unknown type is still added, with the type Invalid.
        pData->m_Type = SoundDataType::FromString(record.type.GetText());
        pData->m_Is3D = record.is3D;
        // The library's priorities run 0..255; a value outside is brought into range.
        pData->m_Priority = record.priority < 0 ? 0 : (record.priority > 255 ? 255 : record.priority);
        pData->m_Threshold = record.threshold;
        pData->m_MinAttenuationDist = record.minAttenuationDist;
        pData->m_MaxNumPlayingSimultaneously = record.maxNumPlayingSimultaneously;
        pData->m_IsLooping = record.isLooping;
        pData->m_IsResident = record.isResident;
        pData->m_MinRespawnTime = record.minRespawnTime;
        pData->m_FadeInTime = record.fadeInTime;
        pData->m_FadeOutTime = record.fadeOutTime;
        pData->m_AlternateGroup = record.alternateGroup.GetText();
    }
}

// Dialogue files use the keys of the effects file, but a record holds just a name and a file name.
// The other settings are fixed here: top priority, one instance at a time and at least 0.1 seconds
// between starts.
void SoundDataPool::LoadDialogue(Archive& archive)
{
    const int count = ArchiveArray::ReadCount(archive, L"numEffects");
    for (int i = 0; i < count && !archive.HasFailed(); ++i)
    {
        DialogueData record;
        archive.ReadBlock(L"effect", record);
        SoundData* pData = Add();
        if (pData == nullptr)
        {
            continue;
        }
        CopyBounded(pData->m_Name, record.name);
        CopyBounded(pData->m_FileName, record.fileName);
        pData->m_Type = SoundDataType::Dialogue;
        pData->m_Priority = 255;
        pData->m_MaxNumPlayingSimultaneously = 1;
        pData->m_MinRespawnTime = 0.1f;
    }
}

// pRead is the member that reads this kind of file into the pool. False means the file was not
// found or could not be opened; a read that fails partway still gives true and keeps the entries
// added so far.
bool SoundDataPool::LoadFile(const wchar_t* fileName, void (SoundDataPool::*pRead)(Archive&))
{
    DataFileSystem::Path path;
    if (!g_Core.GetDataFileSystem().FindFile(path, DATA_FOLDER, fileName, false))
    {
        return false;
    }
    FileArchiveSystem& archives = g_Core.GetFileArchiveSystem();
    FileArchive* pArchive = archives.OpenForRead(path.GetText(), false);
    if (pArchive == nullptr)
    {
        return false;
    }
    (this->*pRead)(*pArchive);
    archives.CloseArchive(pArchive);
    return true;
}

bool SoundDataPool::Load()
{
    // The results are not used: a missing file adds no entries and the others still load. Entries
    // are added to those already in the pool, so a reload needs Unload first.
    LoadFile(L"SoundMusic.sounddata", &SoundDataPool::LoadMusic);
    LoadFile(L"SoundEffects.sounddata", &SoundDataPool::LoadEffects);
    LoadFile(L"SoundDialogue.sounddata", &SoundDataPool::LoadDialogue);
    // Comes after the three reads, because a group can have members from anywhere in the pool.
    LinkAlternateGroups();
    return true;
}

void SoundDataPool::LinkAlternateGroups()
{
    for (int i = 0; i < Size(); ++i)
    {
        SoundData& first = *m_SoundDataVector[static_cast<size_t>(i)];
        // An empty name means no group; without this test, the entries that have none would be
        // linked to each other.
        if (first.m_AlternateGroup[0] == 0)
        {
            continue;
        }
        // Starting at i + 1 visits a pair once and links it both ways. For A, B and C in one group
        // the pairs are A-B, A-C and B-C, which leaves each with two alternates and none linked to
        // itself.
        for (int j = i + 1; j < Size(); ++j)
        {
            SoundData& second = *m_SoundDataVector[static_cast<size_t>(j)];
            if (String::IsEqual(first.m_AlternateGroup.GetText(), second.m_AlternateGroup.GetText()))
            {
                first.AddAlternate(&second);
                second.AddAlternate(&first);
            }
        }
    }
}

void SoundDataPool::Unload()
{
    for (std::unique_ptr<SoundData>& pData : m_SoundDataVector)
    {
        // Frees the audio first, since the SoundData destructor asserts that none is held. The
        // play counts are not reset here, so running sounds must be stopped before the pool is
        // unloaded.
        pData->Release();
    }
    m_SoundDataVector.clear();
}

// Searches in load order, so of two entries with one name the first loaded is found: music, then
// effects, then dialogue. Null when there is none; isReported asks for an error box in that case.
SoundData* SoundDataPool::Find(const wchar_t* name, bool isReported) const
{
    for (const std::unique_ptr<SoundData>& pData : m_SoundDataVector)
    {
        if (String::IsEqual(pData->GetName(), name))
        {
            return pData.get();
        }
    }
    if (isReported && !s_IsNotFoundReported)
    {
        s_IsNotFoundReported = true;
        Report::ErrorBox(L"Sound not found: %s", name);
    }
    return nullptr;
}

void SoundDataPool::ResetNotFoundReport()
{
    s_IsNotFoundReported = false;
}

void SoundID::Read(const wchar_t* label, Archive& archive)
{
    archive.ReadString(label, m_Name.GetText(), TEXT_SIZE);
}

void SoundID::Write(const wchar_t* label, Archive& archive) const
{
    archive.WriteString(label, m_Name.GetText(), TEXT_SIZE);
}

void SoundIDVector::Load(Archive& archive)
{
    Read(archive, L"soundCount", L"sound");
}

void SoundIDVector::Save(Archive& archive) const
{
    Write(archive, L"soundCount", L"sound");
}

void SoundIDVector::Read(Archive& archive, const wchar_t* countKey, const wchar_t* elementKey)
{
    // The old list goes first, so reading replaces it. If the archive fails partway, the list ends
    // up shorter than the stored count.
    m_Sounds.clear();
    const int count = ArchiveArray::ReadCount(archive, countKey);
    for (int i = 0; i < count && !archive.HasFailed(); ++i)
    {
        SoundID sound;
        archive.ReadSingleLine(elementKey, sound);
        m_Sounds.push_back(sound);
    }
}

void SoundIDVector::Write(Archive& archive, const wchar_t* countKey, const wchar_t* elementKey) const
{
    // The count goes ahead of the elements because Read needs it to know how many follow.
    archive.WriteInt(countKey, Size());
    for (const SoundID& sound : m_Sounds)
    {
        archive.WriteSingleLine(elementKey, sound);
    }
}

// Goes round the list: with 3 sounds, index 2 is followed by (2 + 1) % 3 = 0. The reference points
// into the list and is valid until the list changes.
const SoundID& SoundIDVector::GetNextSoundID()
{
    // Static, so that an empty list can return a reference that outlives the call; it also keeps
    // the modulo below from dividing by zero.
    static const SoundID s_Empty;
    if (m_Sounds.empty())
    {
        return s_Empty;
    }
    // The modulo also brings an index left over from a longer list back into range, and abs keeps
    // the result from being negative.
    m_LastIndex = std::abs((m_LastIndex + 1) % Size());
    return m_Sounds[static_cast<size_t>(m_LastIndex)];
}

} // namespace Yarv

#include "Kt/Core/GameRecordSystem.h"

#include "Engine/Archive/CacheArchive.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/Directories.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Platform/Os.h"
#include "Engine/String/String.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Core/CheckSumSystem.h"
#include "Kt/Core/GameSaveSystem.h"

namespace Yarv
{

namespace
{

bool GetRecordSettingBool(int index, bool defaultValue)
{
    return Settings::IsSetup() ? Settings::GetBool(index) : defaultValue;
}

int GetRecordArchiveKind()
{
    const int format = Settings::IsSetup() ? Settings::GetInt(SettingIndex::RecordedGameFileFormat) : 0;
    return format == 1 ? FileArchiveSystem::KIND_BINARY : FileArchiveSystem::KIND_TEXT;
}

void FormatTickLabel(wchar_t (&label)[32], int index)
{
    String::Format(StringBuffer(label, 32), L"Tick:%d", index);
}

} // namespace

namespace GameRecordMode
{

const wchar_t* GetName(Enum mode)
{
    switch (mode)
    {
        case Recording:
            return L"Recording";
        case Playing:
            return L"Playing";
        default:
            ASSERT(false);
            return nullptr;
    }
}

} // namespace GameRecordMode

GameRecordSystem::GameRecordSystem(GameSaveSystem& saveSystem, CommandSystem& commandSystem,
                                   const CheckSumSystem& checkSumSystem)
    : m_SaveSystem(saveSystem), m_CommandSystem(commandSystem), m_CheckSumSystem(checkSumSystem),
      m_pEnvironment(&m_DefaultEnvironment)
{
}

void GameRecordSystem::SetEnvironment(const Environment* environment)
{
    m_pEnvironment = environment != nullptr ? environment : &m_DefaultEnvironment;
}

FilePath GameRecordSystem::GetCachePath()
{
    const FilePath folder = Directories::GetDirectoryPath(Directories::CACHE);
    FilePath path;
    if (!folder.IsEmpty())
    {
        String::Format(path.GetStringBuffer(), L"%s/%s", folder.GetText(), CACHE_FILE_NAME);
    }
    return path;
}

bool GameRecordSystem::CanPlaybackAdvance() const
{
    ASSERT_TEXT(m_Mode == GameRecordMode::Playing, L"mode == GameRecordMode::Playing");
    return m_PlaybackSimulationUpdateCount > 0;
}

void GameRecordSystem::StartRecord(const Galaxy& galaxy)
{
    ASSERT_TEXT(m_Mode == GameRecordMode::Invalid, L"mode == GameRecordMode::Invalid");
    ASSERT_TEXT(m_SavedTickCheckSums.Size() == 0, L"savedTickCheckSums.Size() == 0");
    ASSERT_TEXT(m_StartTick == -1, L"startTick == -1");
    FileSystem::MakeTimeStampedName(m_RecordStamp.GetStringBuffer(), L"", false, L"", Platform::GetLocalTime());
    FixedString<GameSaveSystem::MAX_FILENAME_SIZE> name;
    String::Format(name.GetStringBuffer(), L"AutoRecord-%s%s", m_RecordStamp.GetText(), L"");
    m_RecordPath = m_SaveSystem.GetPath(m_SaveSystem.GetRecordType(true), name, true);

    const FilePath cachePath = GetCachePath();
    if (!cachePath.IsEmpty())
    {
        CacheArchive cache;
        cache.BeginWrite(cachePath);
        if (cache.IsWriting())
        {
            m_SaveSystem.WriteSaveBody(cache, galaxy);
            cache.EndWrite();
        }
    }
    m_Mode = GameRecordMode::Recording;
    m_StartTick = g_TimeSystem.GetTick();
    m_pEnvironment->SaveEventSnapshot(L"Recording", L"StartRecord", galaxy);
}

void GameRecordSystem::UpdateTick()
{
    const int32_t currentCheckSum = m_CheckSumSystem.GetCachedCheckSum();
    if (m_Mode == GameRecordMode::Recording)
    {
        ASSERT_TEXT((g_TimeSystem.GetTick() - m_StartTick) == m_SavedTickCheckSums.Size(),
                    L"(g_TimeSystem.GetGameTimeTick() - startTick) == savedTickCheckSums.Size()");
        if (m_SavedTickCheckSums.Size() < MAX_RECORDED_TICKS)
        {
            m_SavedTickCheckSums.PushBack(currentCheckSum);
        }
    }
    else if (m_Mode == GameRecordMode::Playing)
    {
        const int index = g_TimeSystem.GetTick() - m_StartTick;
        if (index >= 0 && index < m_SavedTickCheckSums.Size())
        {
            const int32_t savedCheckSum = m_SavedTickCheckSums[index];
            if (savedCheckSum != currentCheckSum)
            {
                ++m_PlaybackMismatchCount;
                LOG(L"GameRecordSystem: tick %d plays back with the checksum %d, recorded as %d.\n",
                    g_TimeSystem.GetTick(), currentCheckSum, savedCheckSum);
            }
            ASSERT_TEXT(savedCheckSum == currentCheckSum, L"savedCheckSum == currentCheckSum");
        }
        --m_PlaybackSimulationUpdateCount;
        ASSERT_TEXT(m_PlaybackSimulationUpdateCount >= 0, L"playbackSimulationUpdateCount >= 0");
        if (m_PlaybackSimulationUpdateCount == 0)
        {
            m_pEnvironment->PostHudNotice(L"IDS_NOTIFY_RECORDED_GAME_PLAYBACK_FINISHED");
        }
    }
}

void GameRecordSystem::Stop(const Galaxy&)
{
    if (m_Mode == GameRecordMode::Recording && GetRecordSettingBool(SettingIndex::IsAutoRecordOn, true) &&
        !m_RecordPath.IsEmpty())
    {
        WriteRecord(m_RecordPath);
    }
    ClearPlayback();
    m_Mode = GameRecordMode::Invalid;
    m_StartTick = -1;
    m_RecordStamp.Clear();
    m_RecordPath.Clear();
}

void GameRecordSystem::ClearPlayback()
{
    m_SavedTickCheckSums.Clear();
    m_PlaybackSimulationUpdateCount = 0;
    m_PlaybackMismatchCount = 0;
}

bool GameRecordSystem::WriteRecord(const wchar_t* path) const
{
    ASSERT_TEXT(m_Mode == GameRecordMode::Recording, L"mode == GameRecordMode::Recording");
    if (m_Mode != GameRecordMode::Recording)
    {
        return false;
    }
    FileArchiveSystem archives;
    FileArchive* archive = archives.OpenForWrite(path, GetRecordArchiveKind(), true, FileAccess::Replace);
    if (archive == nullptr)
    {
        return false;
    }
    // A cache cut short cannot start a record: the record would not load, so none is written.
    CacheArchive cache;
    const FilePath cachePath = GetCachePath();
    if (cachePath.IsEmpty() || !FileSystem::DoesFileExist(cachePath) || !cache.Replay(cachePath, *archive))
    {
        LOG(L"GameRecordSystem: the record cache is missing or damaged: no record is written.\n");
        archives.DestroyArchive(archive);
        return false;
    }
    const int count = m_SavedTickCheckSums.Size();
    archive->WriteInt(L"CheckSumTickCount", count);
    for (int i = 0; i < count; ++i)
    {
        wchar_t label[32];
        FormatTickLabel(label, i);
        archive->WriteInt(label, m_SavedTickCheckSums[i]);
    }
    m_CommandSystem.WriteClumps(*archive);
    return archives.CloseArchive(archive) == 0;
}

bool GameRecordSystem::ReadRecord(Galaxy& galaxy, const wchar_t* path)
{
    FileArchiveSystem archives;
    FileArchive* archive = archives.OpenForRead(path, true);
    if (archive == nullptr)
    {
        return false;
    }
    const GameSaveSystem::ReadResult result = m_SaveSystem.ReadSaveBody(*archive, galaxy);
    bool isRead = result == GameSaveSystem::ReadResult::Loaded;
    if (isRead)
    {
        int count = -1;
        archive->ReadInt(L"CheckSumTickCount", count);
        // Every checksum takes at least one value of the file.
        if (archive->HasFailed() || count < 0 || count > MAX_RECORDED_TICKS ||
            count > archive->GetMaxRemainingValueCount())
        {
            LOG(L"GameRecordSystem: a record of %d ticks cannot be right: refused.\n", count);
            isRead = false;
        }
        else
        {
            m_SavedTickCheckSums.Resize(count, false);
            for (int i = 0; i < count; ++i)
            {
                wchar_t label[32];
                FormatTickLabel(label, i);
                int32_t checkSum = -1;
                archive->ReadInt(label, checkSum);
                m_SavedTickCheckSums.PushBack(checkSum);
            }
            isRead = !archive->HasFailed() && m_CommandSystem.ReadClumps(*archive);
        }
    }
    archives.CloseArchive(archive);
    if (!isRead)
    {
        m_SavedTickCheckSums.Clear();
    }
    return isRead;
}

bool GameRecordSystem::StartPlayback(Galaxy& galaxy, const wchar_t* path)
{
    ASSERT_TEXT(m_Mode == GameRecordMode::Invalid, L"mode == GameRecordMode::Invalid");
    ASSERT_TEXT(m_SavedTickCheckSums.Size() == 0, L"savedTickCheckSums.Size() == 0");
    ASSERT_TEXT(m_StartTick == -1, L"startTick == -1");
    ClearPlayback();
    // A record whose start does not give back the recorded state cannot reproduce one tick of it:
    // it is refused as a whole, with the load's report, rather than played into mismatches.
    const bool isPlayable = ReadRecord(galaxy, path);
    m_pEnvironment->SaveEventSnapshot(L"Recording", L"StartPlayback", galaxy);
    m_Mode = GameRecordMode::Playing;
    m_StartTick = g_TimeSystem.GetTick();
    m_PlaybackSimulationUpdateCount = isPlayable ? m_SavedTickCheckSums.Size() : 0;
    LOG(L"GameRecordSystem: StartUp PlayBack [%s][NumTicks=%d]\n", path, m_PlaybackSimulationUpdateCount);
    if (!isPlayable)
    {
        LOG(L"GameRecordSystem: the record '%s' cannot be played back.\n", path);
        return false;
    }
    FixedString<128> notice;
    String::Format(notice.GetStringBuffer(), L"IDS_NOTIFY_RECORDED_GAME_PLAYBACK_STARTED %.2f",
                   static_cast<double>(m_PlaybackSimulationUpdateCount) * 0.01);
    m_pEnvironment->PostHudNotice(notice);
    return true;
}

} // namespace Yarv

/*
 * Records a game as its starting save body, one checksum per tick, the command clumps and the
 * developer menu's changes, and plays such a record back while comparing checksums. StartRecord
 * puts the body into a cache file, UpdateTick appends the checksums, and Stop has WriteRecord join
 * the cached body with the rest. StartPlayback goes the other way through ReadRecord, after which
 * UpdateTick counts the recorded ticks down. Both directions share the checksum list, the start
 * tick and the developer changes, so Stop must bring the system back to idle before it starts
 * again.
 */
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
#include "Engine/String/StringSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Core/CheckSumSystem.h"
#include "Kt/Core/GameSaveSystem.h"
#include "Kt/Window/Support/InfoCardStringInfo.h"

namespace Yarv
{

namespace
{

bool GetRecordSettingBool(int index, bool defaultValue)
{
    // Before the settings are set up the caller's default decides, so that a simulation run
    // without them can still record.
    return Settings::IsSetup() ? Settings::GetBool(index) : defaultValue;
}

int GetRecordArchiveKind()
{
    // Only the value 1 picks the binary form; 0, which also serves when the settings are not set
    // up, and other values give text.
    const int format = Settings::IsSetup() ? Settings::GetInt(SettingIndex::RecordedGameFileFormat) : 0;
    return format == 1 ? FileArchiveSystem::KIND_BINARY : FileArchiveSystem::KIND_TEXT;
}

// The index counts from the record's first tick, not from the game's tick 0. WriteRecord and
// ReadRecord both build their labels here, so the two cannot drift apart. The longest label of a
// full record is "Tick:8639999", 12 characters and a terminator, well within the 32.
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

FilePath GameRecordSystem::GetCachePath() const
{
    const FilePath folder = Directories::GetDirectoryPath(Directories::CACHE);
    FilePath path;
    // Without a cache folder the path stays empty: StartRecord then writes no cache, and
    // WriteRecord refuses to write a record.
    if (!folder.IsEmpty())
    {
        String::Format(path.GetStringBuffer(), L"%s/%s%s%s", folder.GetText(), CACHE_FILE_TITLE,
                       m_SaveSystem.IsSecondInstance() ? L" - copy" : L"", CACHE_FILE_EXTENSION);
    }
    return path;
}

// To be asked before each tick of a playback, as UpdateTick takes one off the count and asserts
// that it does not fall below 0. After a refused StartPlayback the count is 0, so the answer is
// false from the start.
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
    // The stamp is taken at the start and fixes the record's name and path for the whole game, so
    // the file written at the end carries the time the game began.
    FileSystem::MakeTimeStampedName(m_RecordStamp.GetStringBuffer(), L"", false, L"", Platform::GetLocalTime());
    FixedString<GameSaveSystem::MAX_FILENAME_SIZE> name;
    String::Format(name.GetStringBuffer(), L"AutoRecord-%s%s", m_RecordStamp.GetText(), L"");
    m_RecordPath = m_SaveSystem.GetPath(m_SaveSystem.GetRecordType(true), name, true);

    const FilePath cachePath = GetCachePath();
    if (!cachePath.IsEmpty())
    {
        // The body has to be captured now: the galaxy changes with the first tick, while
        // WriteRecord runs later and needs the state the game began with.
        CacheArchive cache;
        cache.BeginWrite(cachePath);
        if (cache.IsWriting())
        {
            m_SaveSystem.WriteSaveBody(cache, galaxy);
            cache.EndWrite();
        }
    }
    m_DeveloperChanges.Clear();
    m_DeveloperChanges.switchesOnAtStart = m_pEnvironment->GetDeveloperSwitchesOn();
    m_Mode = GameRecordMode::Recording;
    m_IsEndedByCommands = false;
    // A checksum's index is its tick minus this one. A game loaded at tick 30000 stores the
    // checksum of tick 30000 at index 0.
    m_StartTick = g_TimeSystem.GetTick();
    m_pEnvironment->SaveEventSnapshot(L"Recording", L"StartRecord", galaxy);
}

void GameRecordSystem::UpdateTick()
{
    // Read before the playback branch applies the tick's developer changes, so the comparison uses
    // the value cached before them.
    const int32_t currentCheckSum = m_CheckSumSystem.GetCachedCheckSum();
    if (m_Mode == GameRecordMode::Recording)
    {
        const int recordedTicks = m_SavedTickCheckSums.Size();
        if (recordedTicks >= m_MaxRecordedTicks || m_IsEndedByCommands)
        {
            // A full record keeps what it holds; the game goes on.
            return;
        }
        // The command system keeps no more clumps from its record's end on: the record ends there
        // too, without the ticks it has already taken from that end on.
        const int endTick = m_CommandSystem.GetRecordEndTick();
        // With a start at tick 100 and 40 checksums held, an end at tick 135 keeps 35 and drops
        // the last 5. An end at tick 140 drops none but still closes the record, because tick 140
        // would be the next one added. An end at or before the start keeps 0.
        if (endTick <= m_StartTick + recordedTicks)
        {
            const int keptTicks = endTick > m_StartTick ? endTick - m_StartTick : 0;
            int32_t dropped = 0;
            while (m_SavedTickCheckSums.Size() > keptTicks)
            {
                m_SavedTickCheckSums.PopBack(dropped);
            }
            m_IsEndedByCommands = true;
            LOG(L"GameRecordSystem: the record holds all the commands it may; the game goes on, and the record keeps "
                L"the ticks before tick %d.\n",
                m_StartTick + keptTicks);
            return;
        }
        // The list holds no tick numbers, only one entry per tick without gaps. A skipped or
        // repeated call would shift the later entries against their ticks and make playback
        // compare the wrong ones.
        ASSERT_TEXT((g_TimeSystem.GetTick() - m_StartTick) == recordedTicks,
                    L"(g_TimeSystem.GetGameTimeTick() - startTick) == savedTickCheckSums.Size()");
        m_SavedTickCheckSums.PushBack(currentCheckSum);
        // Reached once per record: from the next tick on, the size check at the top returns first.
        if (m_SavedTickCheckSums.Size() == m_MaxRecordedTicks)
        {
            LOG(L"GameRecordSystem: the record is full after %d ticks; the game goes on, and the record keeps the "
                L"ticks before tick %d.\n",
                m_MaxRecordedTicks, m_StartTick + m_MaxRecordedTicks);
        }
    }
    else if (m_Mode == GameRecordMode::Playing)
    {
        ApplyDeveloperChanges();
        const int index = g_TimeSystem.GetTick() - m_StartTick;
        if (index >= 0 && index < m_SavedTickCheckSums.Size())
        {
            // The recorded checksums come from the file: a difference is reported once, at the
            // first tick it shows, and the others are counted (the playback goes on).
            const int32_t savedCheckSum = m_SavedTickCheckSums[index];
            if (savedCheckSum != currentCheckSum)
            {
                if (m_PlaybackMismatchCount == 0)
                {
                    Report::ErrorBox(L"The record plays back differently from how it was recorded, from tick %d on "
                                     L"(checksum %d, recorded as %d): it is damaged, or was made with other data.\n",
                                     g_TimeSystem.GetTick(), currentCheckSum, savedCheckSum);
                }
                ++m_PlaybackMismatchCount;
            }
        }
        // Counts down whether the checksum matched or not. The tick that brings the count to 0
        // logs the total of mismatches and posts the notice.
        --m_PlaybackSimulationUpdateCount;
        ASSERT_TEXT(m_PlaybackSimulationUpdateCount >= 0, L"playbackSimulationUpdateCount >= 0");
        if (m_PlaybackSimulationUpdateCount == 0)
        {
            if (m_PlaybackMismatchCount > 0)
            {
                LOG(L"GameRecordSystem: %d ticks played back with a checksum other than the recorded one.\n",
                    m_PlaybackMismatchCount);
            }
            m_pEnvironment->PostHudNotice(L"IDS_NOTIFY_RECORDED_GAME_PLAYBACK_FINISHED");
        }
    }
}

void GameRecordSystem::RecordDeveloperChange(const DeveloperChangeEntry& change)
{
    // These are the conditions under which UpdateTick adds no more checksums; a change made then
    // would belong to a tick the record does not hold.
    if (m_Mode != GameRecordMode::Recording || m_IsEndedByCommands || m_SavedTickCheckSums.Size() >= m_MaxRecordedTicks)
    {
        return;
    }
    if (static_cast<int>(m_DeveloperChanges.changes.size()) >= DeveloperChangeRecord::MAX_CHANGES)
    {
        // The record can no longer reproduce the game from here on: it ends here.
        LOG(L"GameRecordSystem: the record holds all the developer's changes it may; the game goes on, and the "
            L"record keeps the ticks before tick %d.\n",
            g_TimeSystem.GetTick());
        // The flag is the one a full command list sets, so UpdateTick adds no further checksums.
        // Going on without the change that did not fit would give a record that plays back
        // differently from that point.
        m_IsEndedByCommands = true;
        return;
    }
    DeveloperChangeEntry entry = change;
    // The caller's tick is replaced by the current one. Entries are therefore appended in tick
    // order, which ApplyDeveloperChanges needs to walk the list once from front to back.
    entry.tick = g_TimeSystem.GetTick();
    m_DeveloperChanges.changes.push_back(entry);
}

void GameRecordSystem::ApplyDeveloperChanges()
{
    if (!m_HasDeveloperChanges)
    {
        return;
    }
    if (!m_AreSwitchesReplaced)
    {
        // The switches as they stood when the record began; the machine's own come back at the end.
        m_SwitchesBeforePlayback = m_pEnvironment->GetDeveloperSwitchesOn();
        m_pEnvironment->SetDeveloperSwitchesOn(m_DeveloperChanges.switchesOnAtStart);
        m_AreSwitchesReplaced = true;
    }
    const int tick = g_TimeSystem.GetTick();
    const std::vector<DeveloperChangeEntry>& changes = m_DeveloperChanges.changes;
    // Testing for at most the current tick, not for equality, keeps an entry whose tick has
    // already passed from holding up those behind it. With changes at ticks 100, 100 and 250, tick
    // 100 makes the first two and the third waits until 250.
    while (m_NextDeveloperChange < changes.size() && changes[m_NextDeveloperChange].tick <= tick)
    {
        m_pEnvironment->ApplyDeveloperChange(changes[m_NextDeveloperChange]);
        ++m_NextDeveloperChange;
    }
}

void GameRecordSystem::Stop(const Galaxy&)
{
    if (m_Mode == GameRecordMode::Recording && GetRecordSettingBool(SettingIndex::IsAutoRecordOn, true) &&
        !m_RecordPath.IsEmpty())
    {
        // Must come before ClearPlayback, which empties the checksums and developer changes
        // WriteRecord reads, and before the mode changes, as WriteRecord works only while
        // recording.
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
    // This also runs after a recording and before a playback, so the machine's switches are set
    // back only if ApplyDeveloperChanges replaced them.
    if (m_AreSwitchesReplaced)
    {
        m_pEnvironment->SetDeveloperSwitchesOn(m_SwitchesBeforePlayback);
        m_SwitchesBeforePlayback.clear();
        m_AreSwitchesReplaced = false;
    }
    m_DeveloperChanges.Clear();
    m_HasDeveloperChanges = false;
    m_NextDeveloperChange = 0;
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
    // The body goes in first, because ReadRecord hands the archive to ReadSaveBody before it asks
    // for the checksum count. The archive is already open here, so a failure has to give it up
    // before returning.
    if (cachePath.IsEmpty() || !FileSystem::DoesFileExist(cachePath) || !cache.Replay(cachePath, *archive))
    {
        LOG(L"GameRecordSystem: the record cache is missing or damaged: no record is written.\n");
        archives.DestroyArchive(archive);
        return false;
    }
    // The record ends before the first clump a reader would not take, and takes the clumps of its
    // ticks alone: a clump past its end would execute nowhere.
    int count = m_SavedTickCheckSums.Size();
    if (m_CommandSystem.GetClumpCount() > CommandSystem::MAX_CLUMPS)
    {
        // The clump at index MAX_CLUMPS is the first that does not fit. If it executes at tick 600
        // of a game recorded from tick 100, firstLeftOut is 500: 800 held ticks shrink to 500,
        // while 300 stay 300. A value below 0 becomes 0.
        const int firstLeftOut = m_CommandSystem.GetClump(CommandSystem::MAX_CLUMPS).executeTick - m_StartTick;
        count = firstLeftOut < count ? (firstLeftOut > 0 ? firstLeftOut : 0) : count;
    }
    archive->WriteInt(L"CheckSumTickCount", count);
    for (int i = 0; i < count; ++i)
    {
        wchar_t label[32];
        FormatTickLabel(label, i);
        archive->WriteInt(label, m_SavedTickCheckSums[i]);
    }
    m_CommandSystem.WriteClumps(*archive, m_StartTick + count);
    // The changes made before a tick the record holds; a change after its last tick plays nowhere.
    DeveloperChangeRecord kept;
    kept.switchesOnAtStart = m_DeveloperChanges.switchesOnAtStart;
    for (const DeveloperChangeEntry& change : m_DeveloperChanges.changes)
    {
        // The bound is the first tick the record does not hold, the same one given to WriteClumps.
        // With a start at tick 100 and a count of 500 it is 600: a change at 599 is kept, one at
        // 600 is dropped.
        if (change.tick < m_StartTick + count)
        {
            kept.changes.push_back(change);
        }
    }
    archive->WriteInt(L"recordVersion", RECORD_VERSION);
    archive->WriteBlock(L"developerChanges", kept);
    // The record counts as written only when closing the archive succeeds too.
    return archives.CloseArchive(archive) == 0;
}

GameFileReadOutcome GameRecordSystem::ReadRecord(Galaxy& galaxy, const wchar_t* path)
{
    FileArchiveSystem archives;
    FileArchive* archive = archives.OpenForRead(path, true);
    if (archive == nullptr)
    {
        return GameFileReadOutcome();
    }
    GameFileReadOutcome outcome = m_SaveSystem.ReadSaveBody(*archive, galaxy);
    // A start whose checksum does not match stops here as well, since only Loaded goes on to the
    // ticks.
    if (outcome.result == GameFileReadResult::Loaded)
    {
        // Collects the faults reported while the checksums, clumps and changes are read. A single
        // one refuses the record below, even if the reads themselves went through.
        Report::Gathering gathering;
        int count = -1;
        archive->ReadInt(L"CheckSumTickCount", count);
        // Every checksum takes at least one value of the file.
        if (archive->HasFailed() || count < 0 || count > MAX_RECORDED_TICKS ||
            count > archive->GetMaxRemainingValueCount())
        {
            LOG(L"GameRecordSystem: a record of %d ticks cannot be right: refused.\n", count);
            outcome.result = GameFileReadResult::Damaged;
            String::Format(outcome.fault.GetStringBuffer(), L"a record of %d ticks cannot be right.", count);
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
            const bool areClumpsRead = !archive->HasFailed() && m_CommandSystem.ReadClumps(*archive);
            // A record that ends with its clumps is older than the developer's changes in records.
            bool areChangesRead = areClumpsRead;
            if (areClumpsRead && archive->GetMaxRemainingValueCount() > 0)
            {
                int version = -1;
                archive->ReadInt(L"recordVersion", version);
                // Another version number leaves m_HasDeveloperChanges false, and the record is
                // then refused instead of being played without its changes.
                if (!archive->HasFailed() && version == RECORD_VERSION)
                {
                    archive->ReadBlock(L"developerChanges", m_DeveloperChanges);
                    m_HasDeveloperChanges = !archive->HasFailed();
                }
                areChangesRead = m_HasDeveloperChanges;
            }
            // Whatever follows was never written by a record.
            const bool isWhole = areChangesRead && archive->GetMaxRemainingValueCount() == 0;
            if (!isWhole || gathering.GetCount() > 0)
            {
                LOG(L"GameRecordSystem: the record's checksums or commands are damaged: refused.\n");
                outcome.result = GameFileReadResult::Damaged;
                // The reason is the first gathered report if there is one, otherwise the stage at
                // which reading stopped, tested from the last stage back to the first.
                outcome.fault.AssignTruncated(gathering.GetCount() > 0 ? gathering.GetFirstText()
                                              : areChangesRead         ? L"it goes on after its last command."
                                              : areClumpsRead          ? L"its developer changes cannot be read."
                                                                       : L"its commands cannot be read.");
            }
            else if (count == 0)
            {
                LOG(L"GameRecordSystem: the record holds no tick: refused.\n");
                outcome.result = GameFileReadResult::NoTicks;
            }
        }
    }
    archives.CloseArchive(archive);
    if (outcome.result != GameFileReadResult::Loaded)
    {
        // StartPlayback enters the playing mode even after a refusal, so nothing of the refused
        // record may stay behind.
        m_SavedTickCheckSums.Clear();
        m_DeveloperChanges.Clear();
        m_HasDeveloperChanges = false;
    }
    return outcome;
}

GameFileReadOutcome GameRecordSystem::StartPlayback(Galaxy& galaxy, const wchar_t* path)
{
    ASSERT_TEXT(m_Mode == GameRecordMode::Invalid, L"mode == GameRecordMode::Invalid");
    ASSERT_TEXT(m_SavedTickCheckSums.Size() == 0, L"savedTickCheckSums.Size() == 0");
    ASSERT_TEXT(m_StartTick == -1, L"startTick == -1");
    ClearPlayback();
    // A record whose start does not give back the recorded state cannot reproduce one tick of it:
    // it is refused as a whole, with the load's report, rather than played into mismatches.
    const GameFileReadOutcome outcome = ReadRecord(galaxy, path);
    const bool isPlayable = outcome.result == GameFileReadResult::Loaded;
    m_pEnvironment->SaveEventSnapshot(L"Recording", L"StartPlayback", galaxy);
    // Set for a refused record too, which then has 0 ticks to play; Stop leads back to idle in
    // both cases.
    m_Mode = GameRecordMode::Playing;
    // Taken after ReadRecord, because reading the body moves the clock to the saved tick. An
    // earlier value would put each checksum at the wrong index.
    m_StartTick = g_TimeSystem.GetTick();
    m_PlaybackSimulationUpdateCount = isPlayable ? m_SavedTickCheckSums.Size() : 0;
    LOG(L"GameRecordSystem: StartUp PlayBack [%s][NumTicks=%d]\n", path, m_PlaybackSimulationUpdateCount);
    if (!isPlayable)
    {
        LOG(L"GameRecordSystem: the record '%s' cannot be played back.\n", path);
        return outcome;
    }
    // The notice's text comes from the string table, its token the recorded time in seconds.
    FixedString<32> seconds;
    // A tick is a hundredth of a second, so 12345 ticks show as "123.45".
    String::Format(seconds.GetStringBuffer(), L"%.2f", static_cast<double>(m_PlaybackSimulationUpdateCount) * 0.01);
    const wchar_t* const values[] = {seconds};
    const wchar_t* const format = g_StringSystem.IsStartedUp()
                                      ? g_StringSystem.GetString(L"IDS_NOTIFY_RECORDED_GAME_PLAYBACK_STARTED")
                                      : L"IDS_NOTIFY_RECORDED_GAME_PLAYBACK_STARTED *VALUE0*";
    m_pEnvironment->PostHudNotice(InfoCardStringInfo::FormatText(format, values, 1));
    return outcome;
}

} // namespace Yarv

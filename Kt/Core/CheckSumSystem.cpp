/*
 * Computes a checksum of the running simulation at set ticks, compares the values that clients
 * report, and writes text files of the state when two of them differ. Game state is read through
 * m_pSource, which points at a built-in default until SetSource gives another. A mismatch found in
 * ReportClientCheckSum only sends a command; OnSyncErrorDetected, called when that command runs,
 * records the error and writes the snapshot. From then on reports are refused until Reset. The
 * sync log is a separate file that stays open from OpenSyncLog to CloseSyncLog.
 */
#include "Kt/Core/CheckSumSystem.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/Directories.h"
#include "Engine/File/File.h"
#include "Engine/File/FileSystem.h"
#include "Engine/String/String.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Command/Types/SyncErrorDetectedCommand.h"

namespace Yarv
{

namespace
{

// A period of zero or less means off, and testing it first keeps the modulo from dividing by zero.
// Tick 0 is a multiple of every positive period.
bool IsMultipleOf(int tick, int period)
{
    return period > 0 && tick % period == 0;
}

// A simulation run before the settings are set up (tools, tests of the game's tick) uses the
// settings' defaults.
int GetSettingInt(int index, int defaultValue)
{
    return Settings::IsSetup() ? Settings::GetInt(index) : defaultValue;
}

constexpr int DEFAULT_TICK_FREQUENCY = 50;
constexpr int DEFAULT_DETAIL = 2;

} // namespace

CheckSumSystem::CheckSumSystem() : m_pSource(&m_DefaultSource)
{
    m_ReportedCheckSums.Resize(10000, false);
}

CheckSumSystem::~CheckSumSystem()
{
    CloseSyncLog();
}

// Only the pointer is kept, so the source must outlive its use here. The fallback for null lets
// the other methods use m_pSource unchecked.
void CheckSumSystem::SetSource(const Source* source)
{
    m_pSource = source != nullptr ? source : &m_DefaultSource;
}

// At the default frequency of 50 each report tick is also a due tick. A frequency that does not
// divide REPORT_PERIOD leaves an older value cached there: with 30, tick 100 still holds the sum
// of tick 90. With 0, only forced calls compute.
bool CheckSumSystem::CacheCheckSum(const Galaxy* galaxy, bool isForced)
{
    const int tick = g_TimeSystem.GetTick();
    const bool isDue = isForced || IsMultipleOf(tick, GetSettingInt(SettingIndex::CalculateCheckSumTickFrequency,
                                                                    DEFAULT_TICK_FREQUENCY));
    if (isDue)
    {
        const CheckSum randomState(m_pSource->GetRandomStreamState());
        switch (GetSettingInt(SettingIndex::CalculateCheckSumDetail, DEFAULT_DETAIL))
        {
            case 0:
                m_CachedCheckSum = 0;
                break;
            case 1:
                m_CachedCheckSum = randomState.GetValue();
                break;
            case 2:
                // Detail 2 asks for a full galaxy checksum only when the call is forced, while
                // detail 3 asks for one each time.
                m_CachedCheckSum = (randomState + m_pSource->GetGalaxyCheckSum(galaxy, isForced)).GetValue();
                break;
            case 3:
                m_CachedCheckSum = (randomState + m_pSource->GetGalaxyCheckSum(galaxy, true)).GetValue();
                break;
            default:
                m_CachedCheckSum = randomState.GetValue();
                break;
        }
    }
    // Logged on each call, so on a tick that was not due the line repeats the value cached
    // earlier.
    if (m_pSyncLog != nullptr)
    {
        m_pSyncLog->Printf(L"CheckSumCached: %d. (WasForced=%d)\n", m_CachedCheckSum, isForced ? 1 : 0);
    }
    return isDue;
}

void CheckSumSystem::SaveTickSnapshot(const Galaxy* galaxy)
{
    const int tick = g_TimeSystem.GetTick();
    if (!IsMultipleOf(tick, GetSettingInt(SettingIndex::SaveCheckSumSnapShotsInGameTickFrequency, 0)))
    {
        return;
    }
    FixedString<260> name;
    // The suffixes keep a recording, its playback and a second instance from sharing one file:
    // tick 500 played back by a second instance gives SnapShot-500-Playing-dup.
    String::Format(name.GetStringBuffer(), L"SnapShot-%d-%s%s", tick,
                   m_pSource->IsPlayingBackRecord() ? L"Playing" : L"Recording",
                   m_pSource->IsSecondInstance() ? L"-dup" : L"");
    WriteSnapshot(name, galaxy, nullptr);
}

void CheckSumSystem::LogTick(const Galaxy* galaxy)
{
    if (m_pSyncLog == nullptr)
    {
        return;
    }
    CheckSum totals[4];
    m_pSource->GetGalaxyCheckSumBreakdown(galaxy, totals);
    m_pSyncLog->Printf(L"%5d - Tl=%11d , Sp=%11d , Da=%11d , Od=%11d\n", g_TimeSystem.GetTick(), totals[0].GetValue(),
                       totals[1].GetValue(), totals[2].GetValue(), totals[3].GetValue());
}

void CheckSumSystem::SaveEventSnapshot(const wchar_t* name, const wchar_t* event, const Galaxy* galaxy)
{
    if (!Settings::GetBool(SettingIndex::SaveCheckSumSnapShotsOnSave))
    {
        return;
    }
    FixedString<260> fileName;
    String::Format(fileName.GetStringBuffer(), L"SnapShot-%s-%s", name, event);
    WriteSnapshot(fileName, galaxy, nullptr);
}

int32_t CheckSumSystem::Source::GetLastReportableTick() const
{
    return g_TimeSystem.GetTick();
}

// The first report of a period becomes its reference. If player 1 reports 77 for tick 300 and
// player 2 then reports 78, index 3 holds 77 and the command names players 1 and 2. A report that
// differs is still taken, so the result is true.
bool CheckSumSystem::ReportClientCheckSum(int32_t tick, int32_t playerIndex, int32_t checkSum)
{
    // A report names its tick; a peer could name any, so only periods this host has reached are
    // taken, and the list grows no further than the game has run.
    if (tick < 0 || tick > m_pSource->GetLastReportableTick() || tick % REPORT_PERIOD != 0)
    {
        LOG(L"CheckSumSystem: a report of player %d for tick %d: refused.\n", playerIndex, tick);
        return false;
    }
    if (m_SyncErrorInfo.isDetected)
    {
        return false;
    }
    const int index = tick / REPORT_PERIOD;
    // Periods without a report yet are filled with -1. With an empty list, tick 300 gives index 3
    // and the loop adds four entries.
    while (m_ReportedCheckSums.Size() <= index)
    {
        m_ReportedCheckSums.PushBack(-1);
    }
    if (m_ReportedCheckSums[index] == -1)
    {
        m_ReportedCheckSums[index] = checkSum;
        m_FirstReporter = playerIndex;
    }
    else if (m_ReportedCheckSums[index] != checkSum && m_pCommandSystem != nullptr)
    {
        SyncErrorDetectedCommand command;
        command.info.isDetected = true;
        command.info.playerIndexA = m_FirstReporter;
        command.info.playerIndexB = playerIndex;
        command.info.tick = tick;
        // The error is not recorded here, so another mismatch before the command runs sends
        // another command, and OnSyncErrorDetected ignores the repeats.
        m_pCommandSystem->SendCommand(command);
    }
    return true;
}

void CheckSumSystem::OnSyncErrorDetected(const SyncErrorInfo& info, const Galaxy* galaxy)
{
    ASSERT_TEXT(info.isDetected, L"_info.isDetected");
    if (m_SyncErrorInfo.isDetected)
    {
        return;
    }
    // Stored before the snapshot is written, because WriteSnapshot is handed this member and puts
    // it at the head of the file.
    m_SyncErrorInfo = info;
    FixedString<260> name;
    String::Format(name.GetStringBuffer(), L"SyncError-Tick%d-Player%d%s", g_TimeSystem.GetTick(),
                   m_pSource->GetActivePlayerIndex(), m_pSource->IsPlayingBackRecord() ? L"-Playback" : L"");
    WriteSnapshot(name, galaxy, &m_SyncErrorInfo);
    const FilePath path = GetSnapshotPath(name);
    FixedString<300> notice;
    String::Format(notice.GetStringBuffer(), L"Saved SyncError: %s", path.GetText());
    LOG(L"%s\n", notice.GetText());
    m_pSource->PostHudNotice(notice);
}

FilePath CheckSumSystem::GetSnapshotPath(const wchar_t* name)
{
    const FilePath folder = Directories::GetDirectoryPath(Directories::CHECKSUM);
    FilePath path;
    String::Format(path.GetStringBuffer(), L"%s/%s.txt", folder.GetText(), name);
    return path;
}

void CheckSumSystem::WriteSnapshot(const wchar_t* name, const Galaxy* galaxy, const SyncErrorInfo* info) const
{
    const FilePath path = GetSnapshotPath(name);
    FileArchiveSystem archives;
    FileArchive* archive = archives.OpenForWrite(path, FileArchiveSystem::KIND_TEXT, false);
    if (archive == nullptr)
    {
        return;
    }
    if (info != nullptr)
    {
        archive->WriteBlock(L"SyncErrorInfo", *info);
    }
    m_pSource->SaveGameBody(galaxy, *archive);
    File& file = *archive->GetFile();
    file.Printf(L"Tick:%d\n", g_TimeSystem.GetTick());
    // This value may have been cached at an earlier tick than the one printed above, whereas the
    // Galaxy line is computed in full now.
    file.Printf(L"CheckSum:%d\n", m_CachedCheckSum);
    file.Printf(L"DRandomStream:%d\n", m_pSource->GetRandomStreamState());
    file.Printf(L"Galaxy:%d\n", m_pSource->GetGalaxyCheckSum(galaxy, true).GetValue());
    m_pSource->PrintGalaxyCheckSum(galaxy, file);
    archives.CloseArchive(archive);
}

void CheckSumSystem::OpenSyncLog()
{
    // Closing first keeps a second call from losing an open file, and a call with the setting off
    // leaves no log open.
    CloseSyncLog();
    if (!Settings::GetBool(SettingIndex::IsCheckSumLoggingOn))
    {
        return;
    }
    FixedString<260> name;
    String::Format(name.GetStringBuffer(), L"SyncLog-Player%d%s", m_pSource->GetActivePlayerIndex(),
                   m_pSource->IsPlayingBackRecord() ? L"-Playback" : L"");
    m_pSyncLog = FileSystem::OpenFile(GetSnapshotPath(name), FileAccess::Write, FileTranslation::Text);
}

void CheckSumSystem::WriteToSyncLog(const wchar_t* line)
{
    ASSERT_TEXT(m_pSyncLog != nullptr, L"syncLog != 0");
    if (m_pSyncLog != nullptr)
    {
        m_pSyncLog->Printf(L"%s", line);
    }
}

void CheckSumSystem::CloseSyncLog()
{
    if (m_pSyncLog != nullptr)
    {
        FileSystem::CloseFile(m_pSyncLog);
        // Cleared so that a later close, such as the destructor's after Reset, finds nothing to
        // do.
        m_pSyncLog = nullptr;
    }
}

// The source and the command system stay as set. Clearing m_SyncErrorInfo is what lets reports be
// taken again.
void CheckSumSystem::Reset()
{
    m_CachedCheckSum = 0;
    m_SyncErrorInfo = SyncErrorInfo();
    m_ReportedCheckSums.Clear();
    m_FirstReporter = -1;
    CloseSyncLog();
}

} // namespace Yarv

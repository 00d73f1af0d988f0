#pragma once

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/File/FilePath.h"
#include "Engine/String/FixedString.h"
#include "Kt/Core/DeveloperChangeRecord.h"
#include "Kt/Core/GameFileReadOutcome.h"

#include <cstdint>

namespace Yarv
{

class CheckSumSystem;
class CommandSystem;
class Galaxy;
class GameSaveSystem;

namespace GameRecordMode
{
enum Enum
{
    Invalid = 0,
    Recording = 1,
    Playing = 2,
};
// Null, after a report, for Invalid and any other value.
const wchar_t* GetName(Enum mode);
} // namespace GameRecordMode

// Every game that is not itself a record is recorded: at the start the save body goes into the
// record cache, each tick adds the checksum cached by the checksum system, and when the simulation
// stops the record file is written (setting "IsAutoRecordOn"): the cached body, "CheckSumTickCount"
// and one "Tick:%d" per tick, then every command clump with its execute tick, then "recordVersion"
// and the developer menu's switches at the start and its changes with their ticks. Loading the body,
// executing the same clumps and making the same changes at the same ticks reproduces the game;
// playback checks every tick against its recorded checksum. A record that ends after its clumps
// was made before the developer's changes were kept: it plays back with the machine's own switches.
//
// Idle (Invalid) -> Recording (StartRecord) -> Idle (Stop); Idle -> Playing (StartPlayback) -> Idle
// (Stop). A playback is over when its recorded ticks are used up.
//
// A record holds at most a day of play (MAX_RECORDED_TICKS), the command clumps a reader takes
// (CommandSystem::MAX_CLUMPS) and the commands the command system keeps for it
// (CommandSystem::MAX_RECORDED_COMMANDS, after which its GetRecordEndTick ends the record). A game that runs longer
// goes on as before: its record is full, keeps the ticks it holds (said once in the log) and is written with the clumps
// of those ticks alone, so that it plays back whole.
class GameRecordSystem
{
public:
    // A record of more ticks than a day of play, or than its file can hold, is a damaged file.
    static constexpr int MAX_RECORDED_TICKS = 100 * 60 * 60 * 24;
    static constexpr const wchar_t* CACHE_FILE_TITLE = L"AutoRecord";
    static constexpr const wchar_t* CACHE_FILE_EXTENSION = L".cache";

    // What playback tells of the game around it; the defaults go nowhere.
    class Environment
    {
    public:
        virtual ~Environment() = default;
        virtual void PostHudNotice(const wchar_t* text) const {}
        virtual void SaveEventSnapshot(const wchar_t* name, const wchar_t* event, const Galaxy& galaxy) const {}
        // The developer switches on now, by their menu names, and all of them set so.
        virtual std::vector<std::wstring> GetDeveloperSwitchesOn() const { return {}; }
        virtual void SetDeveloperSwitchesOn(const std::vector<std::wstring>& names) const {}
        // A recorded change of the developer menu made again.
        virtual void ApplyDeveloperChange(const DeveloperChangeEntry& change) const {}
    };

    // The version of a record that keeps the developer's changes; a record without one is older.
    static constexpr int RECORD_VERSION = 2;

    GameRecordSystem(GameSaveSystem& saveSystem, CommandSystem& commandSystem, const CheckSumSystem& checkSumSystem);
    GameRecordSystem(const GameRecordSystem&) = delete;
    GameRecordSystem& operator=(const GameRecordSystem&) = delete;

    // Not owned; null restores the defaults.
    void SetEnvironment(const Environment* environment);

    GameRecordMode::Enum GetMode() const { return m_Mode; }
    int GetStartTick() const { return m_StartTick; }
    int GetRecordedTickCount() const { return m_SavedTickCheckSums.Size(); }
    // The ticks a record may hold; a test sets fewer to reach the limit quickly.
    void SetMaxRecordedTicks(int maxTicks) { m_MaxRecordedTicks = maxTicks; }
    int32_t GetRecordedCheckSum(int index) const { return m_SavedTickCheckSums[index]; }
    bool IsAllVisible() const { return m_Mode == GameRecordMode::Playing && m_IsAllVisible; }
    void SetAllVisible(bool isAllVisible) { m_IsAllVisible = isAllVisible; }
    bool CanPlaybackAdvance() const;
    int GetPlaybackTicksLeft() const { return m_PlaybackSimulationUpdateCount; }
    // Ticks of this playback whose checksum differed from the recorded one.
    int GetPlaybackMismatchCount() const { return m_PlaybackMismatchCount; }
    const wchar_t* GetRecordPath() const { return m_RecordPath; }

    // At the start of every game that is not a record.
    void StartRecord(const Galaxy& galaxy);
    // Once per simulation tick, its first step.
    void UpdateTick();
    // When the simulation stops: the automatic record is written, and the system is idle again.
    void Stop(const Galaxy& galaxy);
    // A change of the developer menu, made now to the game being recorded, goes into the record with
    // the tick it comes before; nothing while no record is made, or once it is full.
    void RecordDeveloperChange(const DeveloperChangeEntry& change);
    const DeveloperChangeRecord& GetDeveloperChanges() const { return m_DeveloperChanges; }
    // The record so far, into a file written whole or not at all; false when it was not written.
    bool WriteRecord(const wchar_t* path) const;
    // Into a started, empty galaxy. Refused when the record cannot be played: it could not be read,
    // it holds no tick, or its start no longer gives the state it was recorded from (the data
    // changed); playback then has no tick to play. Shows no box: the caller reports the outcome.
    GameFileReadOutcome StartPlayback(Galaxy& galaxy, const wchar_t* path);

    // The cache of the record being written: the cache file's name, with " - copy" for a program
    // that found another instance of itself running, so that each keeps its own.
    FilePath GetCachePath() const;

private:
    GameFileReadOutcome ReadRecord(Galaxy& galaxy, const wchar_t* path);
    void ClearPlayback();
    // In playback, before the tick's checksum: the switches of the record's start at its first
    // tick, then the changes made before this tick.
    void ApplyDeveloperChanges();

    GameSaveSystem& m_SaveSystem;
    CommandSystem& m_CommandSystem;
    const CheckSumSystem& m_CheckSumSystem;
    const Environment* m_pEnvironment;
    Environment m_DefaultEnvironment;

    GameRecordMode::Enum m_Mode = GameRecordMode::Invalid;
    int32_t m_StartTick = -1;
    FixedString<260> m_RecordStamp;
    DynamicVector<int32_t, 1> m_SavedTickCheckSums;
    int32_t m_MaxRecordedTicks = MAX_RECORDED_TICKS;
    // The command system's clumps ended the record before its ticks did.
    bool m_IsEndedByCommands = false;
    bool m_IsAllVisible = false;
    int32_t m_PlaybackSimulationUpdateCount = 0;
    int32_t m_PlaybackMismatchCount = 0;
    FilePath m_RecordPath;
    DeveloperChangeRecord m_DeveloperChanges;
    // In playback: whether the record kept the developer's changes, the next one to make, and the
    // machine's own switches, set again when the playback stops.
    bool m_HasDeveloperChanges = false;
    size_t m_NextDeveloperChange = 0;
    bool m_AreSwitchesReplaced = false;
    std::vector<std::wstring> m_SwitchesBeforePlayback;
};

} // namespace Yarv

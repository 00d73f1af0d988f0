#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/File/FilePath.h"
#include "Engine/File/FileSystem.h"
#include "Engine/String/FixedString.h"
#include "Kt/Core/GameFileReadOutcome.h"
#include "Kt/Core/GameOptions.h"

#include <cstdint>

namespace Yarv
{

class Archive;
class CommandSystem;
class Galaxy;
class GameEventSystem;
class GameRecordSystem;
class PlayerSetup;
class QueuedCommandClumps;

// The eight kinds of saved game. The kind decides the per-user folder and the extension.
namespace GameSaveType
{
enum Enum : int
{
    Invalid = -1,
    SavedSinglePlayer = 0,
    SavedMultiPlayer = 1,
    AutoSavedSinglePlayer = 2,
    AutoSavedMultiPlayer = 3,
    RecordedSinglePlayer = 4,
    RecordedMultiPlayer = 5,
    AutoRecordedSinglePlayer = 6,
    AutoRecordedMultiPlayer = 7,
    Count = 8,
};

bool IsValid(Enum type);
// Null, after a report, for a value that is no kind.
const wchar_t* GetName(Enum type);
Enum FromName(const wchar_t* name);
bool IsRecorded(Enum type);
// The bare folder name and the extension with its dot.
const wchar_t* GetFolderName(Enum type);
const wchar_t* GetExtension(Enum type);
// The entry of the folder table.
int GetDirectoryEntry(Enum type);
} // namespace GameSaveType

// The header of a save, read alone by the screens that list saves.
class GameSaveInfo : public Archivable
{
public:
    // 31 added the start-of-game player setup; a file of 30 loads without it. 32 keeps what each
    // well held when the local player last saw it as sums by kind and owner, where 31 and 30 kept
    // the entities themselves (read past: the sums are made again at the next sighting).
    static constexpr int32_t VERSION_NUMBER = 32;
    static constexpr int32_t OLDEST_READABLE_VERSION_NUMBER = 30;
    static bool IsReadableVersion(int32_t version)
    {
        return version >= OLDEST_READABLE_VERSION_NUMBER && version <= VERSION_NUMBER;
    }

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    bool isValid = false;
    // As read: a header of another version is not valid, and reading stops after this.
    int32_t versionNumber = -1;
    FixedString<256> browsePictureName;
    int32_t playerCount = 0;
    float gameTime = 0.0f;
    GameOptions gameOptions;
};

// Writes the whole state of a running game into one archive file and reads it back into a fresh
// galaxy; lists, inspects and erases saves; writes the autosave on its period. The same save body
// opens every record and every checksum snapshot.
//
// A save is written only between ticks, so that what it holds is the state the next tick starts
// from: "gameTick" is that next tick. A save file is written whole or not at all: the bytes go to a
// temporary file beside it that takes its name only when everything reached the disk, and a failed
// save says so.
//
// Names come from the user or from a peer: a name that is not a bare file name of 1 to 63
// characters (no separators, "..", colons or control characters) is refused.
class GameSaveSystem
{
public:
    // What a save reads and tells of the game around it. The defaults stand for a single-player
    // game without HUD, snapshots or statistics until those systems answer here.
    class Environment
    {
    public:
        virtual ~Environment() = default;
        virtual bool IsClientConnected() const { return false; }
        // Another instance of the program was running at start-up: its saves get " - copy".
        virtual bool IsSecondInstance() const { return false; }
        virtual GameEventSystem* GetGameEventSystem() const { return nullptr; }
        virtual void PostHudNotice(const wchar_t* text) const {}
        // A message window with a string id title and a string id text formatted with a path.
        virtual void ShowFileError(const wchar_t* textId, const wchar_t* path) const {}
        virtual void SaveEventSnapshot(const wchar_t* name, const wchar_t* event, const Galaxy& galaxy) const {}
        // The game statistics: the newest sample inside a save, the whole history (isFull) in its
        // ".stats" companion.
        virtual void WriteStatistics(Archive& archive, bool isFull) const {}
        virtual void ReadStatistics(Archive& archive, bool isFull) const {}
        // The commands sent and not executed yet go with a save, and a game loaded from the save
        // takes them back (a record holds its own): the game's command system, and whether it
        // turns its own pending commands into clumps (a game without a host's turns).
        virtual CommandSystem* GetCommandSystem() const { return nullptr; }
        virtual bool ArePendingCommandsKept() const { return false; }
    };

    // File names are 1 to MAX_FILENAME_SIZE - 1 characters.
    static constexpr int MAX_FILENAME_SIZE = 64;
    static constexpr const wchar_t* VERSION_TEXT = L"Ostrel v1.01";
    static constexpr const wchar_t* STATS_EXTENSION = L".stats";

    GameSaveSystem();
    ~GameSaveSystem();
    GameSaveSystem(const GameSaveSystem&) = delete;
    GameSaveSystem& operator=(const GameSaveSystem&) = delete;

    // Not owned; null restores the defaults.
    void SetEnvironment(const Environment* environment);
    void SetRecordSystem(GameRecordSystem* recordSystem) { m_pRecordSystem = recordSystem; }

    // A bare file name of 1 to 63 characters.
    static bool IsValidSaveName(const wchar_t* fileName);
    // The kind's folder, the name and the kind's extension; a program that found another instance
    // of itself running writes under the name + " - copy". Empty for a kind or name refused.
    FilePath GetPath(GameSaveType::Enum saveType, const wchar_t* fileName, bool isWriting) const;
    // Another instance of the program was running at this one's start: what it writes gets " - copy".
    bool IsSecondInstance() const { return m_pEnvironment->IsSecondInstance(); }
    static FilePath GetStatsPath(const wchar_t* savePath);

    // True when the whole save reached its file. A recorded kind writes the record instead.
    bool Save(GameSaveType::Enum saveType, const wchar_t* fileName, const Galaxy& galaxy, bool showNotice);
    // Into a started, empty galaxy. A recorded kind starts its playback. False when the save could
    // not be read whole; the galaxy then holds what was read and is to be shut down. A file is
    // outside input: whatever it holds, the reports raised while it is read are gathered, and a
    // refused file gets one error box naming it and the reason (its version, or its first fault);
    // a saved game whose checksum differs gets the mismatch box and goes on.
    bool Load(GameSaveType::Enum saveType, const wchar_t* fileName, Galaxy& galaxy);

    bool ReadSaveInfo(GameSaveType::Enum saveType, const wchar_t* fileName, GameSaveInfo& info) const;
    bool ReadPlayerSetup(GameSaveType::Enum saveType, const wchar_t* fileName, PlayerSetup& playerSetup) const;
    // The files of the kind's folder with its extension, newest first.
    void ListSavedGames(GameSaveType::Enum saveType, DynamicVector<FileSystem::FileInfo, 1>& saves) const;
    bool DoesSaveExist(GameSaveType::Enum saveType, const wchar_t* fileName) const;
    // Also removes the ".stats" companion; a failed erase leaves both.
    bool EraseSave(GameSaveType::Enum saveType, const wchar_t* fileName) const;

    GameSaveType::Enum GetSaveType(bool isAuto) const;
    GameSaveType::Enum GetRecordType(bool isAuto) const;

    bool IsArchivingLocalState() const { return m_IsArchivingLocalState; }
    // The systems that write machine-local state into the body follow this too.
    void SetArchivingLocalState(bool isArchiving);

    // Once per simulation tick. A due autosave is written when the tick is over (WritePendingSave),
    // since a save holds the state between ticks.
    void CheckAutoSave(const Galaxy& galaxy);
    // After the tick's last step: the autosave that the tick asked for, if any.
    void WritePendingSave(const Galaxy& galaxy);
    void ArmAutoSaveSkip() { m_IsAutoSaveSkipArmed = true; }
    bool IsAutoSaveSkipArmed() const { return m_IsAutoSaveSkipArmed; }

    // The body of a save, in its order; also the start of a record and of a snapshot.
    void WriteSaveBody(Archive& archive, const Galaxy& galaxy) const;
    // Shows no box: the reports raised while the body is read make it Damaged, the first one its
    // fault. When refused, the galaxy holds what was read.
    GameFileReadOutcome ReadSaveBody(Archive& archive, Galaxy& galaxy) const;
    // The lobby's setup that the last body read was saved with. A loaded game keeps the setup its
    // start command brought; a record, which has no lobby, plays with this one.
    const PlayerSetup& GetReadPlayerSetup() const { return *m_pReadPlayerSetup; }
    // The setup the game of the last body read was started with (its computers' difficulty and
    // the other fixed facts of its seats); false for a file older than the block.
    bool HasReadStartPlayerSetup() const { return m_HasReadStartPlayerSetup; }
    // The version of the save whose body any save system is reading; the current one at any other
    // time. Asked by the blocks whose form changed between versions.
    static int32_t GetReadVersionNumber() { return s_ReadVersionNumber; }
    // Whether the save being written keeps what only this machine knows, as the last save system
    // told to archive set it (the blocks of the galaxy ask it without a save system at hand).
    static bool IsArchivingLocalStateNow() { return s_IsArchivingLocalState; }
    const PlayerSetup& GetReadStartPlayerSetup() const { return *m_pReadStartPlayerSetup; }

private:
    void BuildSaveInfo(const Galaxy& galaxy, GameSaveInfo& info) const;
    bool WriteSaveFile(const wchar_t* path, const Galaxy& galaxy) const;
    GameFileReadOutcome ReadSaveFile(const wchar_t* path, const wchar_t* fileName, Galaxy& galaxy) const;
    static void ReportReadOutcome(const wchar_t* path, bool isRecord, const GameFileReadOutcome& outcome);
    GameFileReadResult ReadBody(Archive& archive, Galaxy& galaxy, GameFileReadOutcome& outcome) const;
    void WriteStatsFile(const wchar_t* savePath) const;
    void ReadStatsFile(const wchar_t* savePath) const;

    const Environment* m_pEnvironment;
    Environment m_DefaultEnvironment;
    GameRecordSystem* m_pRecordSystem = nullptr;
    bool m_IsAutoSaveSkipArmed = true;
    bool m_IsArchivingLocalState = true;
    FixedString<MAX_FILENAME_SIZE> m_PendingAutoSaveName;
    PlayerSetup* m_pReadPlayerSetup;
    PlayerSetup* m_pReadStartPlayerSetup;
    mutable bool m_HasReadStartPlayerSetup = false;
    static int32_t s_ReadVersionNumber;
    static bool s_IsArchivingLocalState;
    // The queued commands of the last body read, until the loading game takes them.
    QueuedCommandClumps* m_pReadQueuedClumps;
};

} // namespace Yarv

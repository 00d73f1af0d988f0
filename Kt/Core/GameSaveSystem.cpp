/*
 * Writes a galaxy and the state around it as a fixed sequence of named blocks, and reads that
 * sequence back with checks before the game may use it. Save and the record cache share
 * WriteSaveBody. Load goes through ReadSaveFile, or the record system for a record, into
 * ReadSaveBody and ReadBody, which return an outcome that Load turns into at most one error box.
 * Queued commands and player setups read on the way are kept in members beside the galaxy.
 * Autosaves take two steps: CheckAutoSave picks a name and WritePendingSave writes the file later.
 */
#include "Kt/Core/GameSaveSystem.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/Directories.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/AI/PlayerDiplomacyAI.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Core/GameEventSystem.h"
#include "Kt/Core/GameRecordSystem.h"
#include "Kt/Core/GameSetup.h"
#include "Kt/Core/Selection.h"
#include "Kt/Core/UserInterface.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IParent.h"
#include "Kt/Entity/Support/EntityArchive.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyScenario.h"
#include "Kt/Galaxy/GalaxyScenarioFileSystem.h"
#include "Kt/Galaxy/GalaxySetup.h"
#include "Kt/Player/PlayerSetup.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Render/CameraSystem.h"
#include "Kt/Window/Support/HUD.h"
#include "Kt/Window/Support/InfoCardStringInfo.h"

#include <algorithm>

namespace Yarv
{

// Differs from the current version only while ReadBody is past the header of an older save.
// ReadSaveBody puts the current version back however the read ends, so one file's version does not
// affect the next.
int32_t GameSaveSystem::s_ReadVersionNumber = GameSaveInfo::VERSION_NUMBER;
// The static counterpart of m_IsArchivingLocalState; SetArchivingLocalState sets both together.
bool GameSaveSystem::s_IsArchivingLocalState = true;

namespace
{

// The first version whose saves hold the block "startPlayerSetup".
constexpr int32_t START_PLAYER_SETUP_VERSION_NUMBER = 31;

// The commands sent and not executed yet, as the block "queuedCommands" of a save.
class QueuedCommandsBlock final : public Archivable
{
public:
    QueuedCommandsBlock(const CommandSystem* pCommandSystem, bool isPendingKept)
        : m_pCommandSystem(pCommandSystem), m_IsPendingKept(isPendingKept)
    {
    }
    // The block is only written. ReadBody reads "queuedCommands" into m_pReadQueuedClumps instead,
    // and Load passes the clumps on once the game is accepted.
    void Load(Archive&) override {}
    void Save(Archive& archive) const override
    {
        CommandSystem::WriteQueuedCommands(archive, m_pCommandSystem, m_IsPendingKept);
    }

private:
    const CommandSystem* m_pCommandSystem;
    bool m_IsPendingKept;
};

struct SaveTypeInfo
{
    const wchar_t* name;
    const wchar_t* folder;
    const wchar_t* extension;
    int directoryEntry;
};

// Indexed by the enum's value, so the rows must stand in the enum's order. A type added to the
// enum without a row here would leave null names at the end of the table.
const SaveTypeInfo SAVE_TYPES[GameSaveType::Count] = {
    {L"SavedSinglePlayer", L"Save-SinglePlayer", L".save", Directories::SAVE_SINGLE_PLAYER},
    {L"SavedMultiPlayer", L"Save-MultiPlayer", L".save", Directories::SAVE_MULTI_PLAYER},
    {L"AutoSavedSinglePlayer", L"AutoSave-SinglePlayer", L".save", Directories::AUTO_SAVE_SINGLE_PLAYER},
    {L"AutoSavedMultiPlayer", L"AutoSave-MultiPlayer", L".save", Directories::AUTO_SAVE_MULTI_PLAYER},
    {L"RecordedSinglePlayer", L"Record-SinglePlayer", L".record", Directories::RECORD_SINGLE_PLAYER},
    {L"RecordedMultiPlayer", L"Record-MultiPlayer", L".record", Directories::RECORD_MULTI_PLAYER},
    {L"AutoRecordedSinglePlayer", L"AutoRecord-SinglePlayer", L".record", Directories::AUTO_RECORD_SINGLE_PLAYER},
    {L"AutoRecordedMultiPlayer", L"AutoRecord-MultiPlayer", L".record", Directories::AUTO_RECORD_MULTI_PLAYER},
};

// Blocks of the body whose systems keep no state of their own yet.
class EmptyBlock : public Archivable
{
public:
    // Reads nothing and writes nothing. It keeps the "gameEventSystem" block in its place in the
    // sequence when the environment has no event system.
    void Load(Archive&) override {}
    void Save(Archive&) const override {}
};

// The galaxy's contents as the "galaxy" block of the body.
class GalaxyBlock : public Archivable
{
public:
    // A galaxy passed as const can only be written: the read pointer stays null, and Load asserts
    // and does nothing. ReadBody passes its galaxy as non-const and so gets the other constructor.
    explicit GalaxyBlock(const Galaxy& galaxy) : m_pGalaxy(&galaxy), m_pReadGalaxy(nullptr) {}
    explicit GalaxyBlock(Galaxy& galaxy) : m_pGalaxy(&galaxy), m_pReadGalaxy(&galaxy) {}

    void Load(Archive& archive) override
    {
        ASSERT(m_pReadGalaxy != nullptr);
        if (m_pReadGalaxy != nullptr)
        {
            m_pReadGalaxy->ReadContents(archive);
        }
    }
    void Save(Archive& archive) const override { m_pGalaxy->WriteContents(archive); }

private:
    const Galaxy* m_pGalaxy;
    Galaxy* m_pReadGalaxy;
};

// A simulation run before the settings are set up (tools, tests of the game's tick) uses the
// settings' defaults.
int GetSaveSettingInt(int index, int defaultValue)
{
    return Settings::IsSetup() ? Settings::GetInt(index) : defaultValue;
}

bool GetSaveSettingBool(int index, bool defaultValue)
{
    return Settings::IsSetup() ? Settings::GetBool(index) : defaultValue;
}

// Every entity a parent lists names that parent as its own. A damaged save can break this, and a
// parent would then keep an entity that goes without telling it.
bool AreParentLinksConsistent(const Galaxy& galaxy)
{
    for (int entityType = 0; entityType < EntityType::Count; ++entityType)
    {
        const EntityList& entities = galaxy.GetEntityListOfType(static_cast<EntityType::Enum>(entityType));
        for (EntityList::ConstIterator i = entities.Begin(); i != entities.End(); ++i)
        {
            const IParent* const pParent = (*i)->GetIParentPtr();
            // Entities that are no parents have no lists to check.
            if (pParent == nullptr)
            {
                continue;
            }
            // The lists are checked one by one, as an entity may stand in several of them, such as
            // the children and the planets, and a damaged file may break just one.
            const EntityList* const lists[] = {&pParent->GetChildren(),
                                               &pParent->GetPlanets(),
                                               &pParent->GetCapitalShips(),
                                               &pParent->GetStarBases(),
                                               &pParent->GetCapitalShipsAndFrigatesAndStarBases(),
                                               &pParent->GetSensorShips(),
                                               &pParent->GetResourceAsteroids(),
                                               &pParent->GetDeadChildren()};
            for (const EntityList* pList : lists)
            {
                for (EntityList::ConstIterator child = pList->Begin(); child != pList->End(); ++child)
                {
                    const IChild* const pChild = *child != nullptr ? (*child)->GetIChildPtr() : nullptr;
                    // A null entry, an entry that cannot be a child and a child that names another
                    // parent all make the galaxy inconsistent. Empty lists pass.
                    if (pChild == nullptr || pChild->GetParent() != *i)
                    {
                        return false;
                    }
                }
            }
        }
    }
    return true;
}

// A game started without a map (a tool, a test) names no map file.
bool NamesMapFile(const GalaxySetup& setup)
{
    // The setup may come straight from a save, so the location is range checked here before it is
    // used to look for the file. BuildSaveInfo asks this before it opens the scenario, ReadBody
    // before it requires the map to exist.
    return !setup.useRandomScenario && setup.scenarioFileLocation >= 0 &&
           setup.scenarioFileLocation < GalaxyScenarioFileLocation::Count && !setup.scenarioFileName.IsEmpty();
}

int GetArchiveKind(int settingIndex)
{
    // Only the setting's value 1 means binary. The default of 0 and other values give text.
    return GetSaveSettingInt(settingIndex, 0) == 1 ? FileArchiveSystem::KIND_BINARY : FileArchiveSystem::KIND_TEXT;
}

} // namespace

namespace GameSaveType
{

bool IsValid(Enum type)
{
    // Guards the lookups in SAVE_TYPES, since a type can be a value outside the table, such as the
    // Invalid that FromName returns.
    return type >= 0 && type < Count;
}

const wchar_t* GetName(Enum type)
{
    ASSERT(IsValid(type));
    return IsValid(type) ? SAVE_TYPES[type].name : nullptr;
}

Enum FromName(const wchar_t* name)
{
    // The null test is part of the loop's condition, so a null name compares with nothing and
    // gives Invalid, as an unknown name does.
    for (int i = 0; i < Count && name != nullptr; ++i)
    {
        if (String::IsEqual(SAVE_TYPES[i].name, name))
        {
            return static_cast<Enum>(i);
        }
    }
    return Invalid;
}

bool IsRecorded(Enum type)
{
    // A range test: it holds only while the record types stay next to each other in the enum, with
    // these two at the ends.
    return type >= RecordedSinglePlayer && type <= AutoRecordedMultiPlayer;
}

const wchar_t* GetFolderName(Enum type)
{
    return IsValid(type) ? SAVE_TYPES[type].folder : L"";
}

const wchar_t* GetExtension(Enum type)
{
    return IsValid(type) ? SAVE_TYPES[type].extension : L"";
}

int GetDirectoryEntry(Enum type)
{
    return IsValid(type) ? SAVE_TYPES[type].directoryEntry : -1;
}

} // namespace GameSaveType

void GameSaveInfo::Load(Archive& archive)
{
    // Stays false on each early return. The version number is kept even then, because ReadBody
    // uses it to tell a newer or older save from a damaged one.
    isValid = false;
    versionNumber = -1;
    archive.ReadInt(L"versionNumber", versionNumber);
    if (versionNumber > VERSION_NUMBER)
    {
        LOG(L"Ignoring newer Saved File - has newer version...\n");
        return;
    }
    if (!IsReadableVersion(versionNumber))
    {
        LOG(L"Ignoring old Saved File - has old version...\n");
        return;
    }
    archive.ReadString(L"browsePictureName", browsePictureName.GetText(), browsePictureName.BUFFER_SIZE);
    archive.ReadInt(L"playerCount", playerCount);
    archive.ReadFloat(L"gameTime", gameTime);
    archive.ReadBlock(L"gameOptions", gameOptions);
    // A header with a readable version that breaks off in a later field is not valid either.
    isValid = !archive.HasFailed();
}

void GameSaveInfo::Save(Archive& archive) const
{
    // Writes the current version, not the member: a header loaded from an older save and written
    // again describes the format it is now written in.
    archive.WriteInt(L"versionNumber", VERSION_NUMBER);
    archive.WriteString(L"browsePictureName", browsePictureName.GetText(), browsePictureName.BUFFER_SIZE);
    archive.WriteInt(L"playerCount", playerCount);
    archive.WriteFloat(L"gameTime", gameTime);
    archive.WriteBlock(L"gameOptions", gameOptions);
}

// The three objects belong to this class and are deleted by the destructor. They hold what
// ReadBody reads beside the galaxy and outlive that call, so that it can be fetched after the
// load.
GameSaveSystem::GameSaveSystem()
    : m_pEnvironment(&m_DefaultEnvironment), m_pReadPlayerSetup(new PlayerSetup()),
      m_pReadStartPlayerSetup(new PlayerSetup()), m_pReadQueuedClumps(new QueuedCommandClumps())
{
}

GameSaveSystem::~GameSaveSystem()
{
    delete m_pReadQueuedClumps;
    delete m_pReadStartPlayerSetup;
    delete m_pReadPlayerSetup;
}

void GameSaveSystem::SetEnvironment(const Environment* environment)
{
    m_pEnvironment = environment != nullptr ? environment : &m_DefaultEnvironment;
}

bool GameSaveSystem::IsValidSaveName(const wchar_t* fileName)
{
    // MAX_FILENAME_SIZE counts the terminator and the other limit does not. If the two drifted
    // apart, a name could pass the check and not fit the buffers here.
    static_assert(GameSetup::MAX_FILE_NAME_LENGTH == MAX_FILENAME_SIZE - 1, "a save name is a bare file name");
    return GameSetup::IsBareFileName(fileName);
}

// An empty path is the sign of failure, which callers have to test: the type or name was refused,
// or the folder is not known.
FilePath GameSaveSystem::GetPath(GameSaveType::Enum saveType, const wchar_t* fileName, bool isWriting) const
{
    FilePath path;
    if (!GameSaveType::IsValid(saveType) || !IsValidSaveName(fileName))
    {
        LOG(L"GameSaveSystem: the save name '%s' is refused: a save is named by 1 to %d characters, without "
            L"folders.\n",
            fileName != nullptr ? fileName : L"", MAX_FILENAME_SIZE - 1);
        return path;
    }
    const FilePath folder = Directories::GetDirectoryPath(GameSaveType::GetDirectoryEntry(saveType));
    if (folder.IsEmpty())
    {
        return path;
    }
    // Only writing adds the suffix. A second instance saving "Test" writes "Test - copy.save", so
    // two programs do not write the same file; reading takes the name as given and finds that save
    // under "Test - copy".
    const bool isCopy = isWriting && m_pEnvironment->IsSecondInstance();
    String::Format(path.GetStringBuffer(), L"%s/%s%s%s", folder.GetText(), fileName, isCopy ? L" - copy" : L"",
                   GameSaveType::GetExtension(saveType));
    return path;
}

// Built from the finished save path, not from the name, so the companion of "Test - copy.save"
// also carries the " - copy" and stays beside its save.
FilePath GameSaveSystem::GetStatsPath(const wchar_t* savePath)
{
    FilePath path;
    FileSystem::RemoveExtension(path.GetStringBuffer(), savePath);
    path.Append(STATS_EXTENSION);
    return path;
}

GameSaveType::Enum GameSaveSystem::GetSaveType(bool isAuto) const
{
    // Being connected as a client is what makes a game multiplayer here; the answer picks the
    // folder the save goes to.
    const bool isConnected = m_pEnvironment->IsClientConnected();
    if (isAuto)
    {
        return isConnected ? GameSaveType::AutoSavedMultiPlayer : GameSaveType::AutoSavedSinglePlayer;
    }
    return isConnected ? GameSaveType::SavedMultiPlayer : GameSaveType::SavedSinglePlayer;
}

GameSaveType::Enum GameSaveSystem::GetRecordType(bool isAuto) const
{
    const bool isConnected = m_pEnvironment->IsClientConnected();
    if (isAuto)
    {
        return isConnected ? GameSaveType::AutoRecordedMultiPlayer : GameSaveType::AutoRecordedSinglePlayer;
    }
    return isConnected ? GameSaveType::RecordedMultiPlayer : GameSaveType::RecordedSinglePlayer;
}

bool GameSaveSystem::Save(GameSaveType::Enum saveType, const wchar_t* fileName, const Galaxy& galaxy, bool showNotice)
{
    const FilePath path = GetPath(saveType, fileName, true);
    if (path.IsEmpty())
    {
        return false;
    }
    bool isSaved = false;
    if (GameSaveType::IsRecorded(saveType))
    {
        // A record does not use the galaxy passed in: the record system writes the start it cached
        // and the ticks since then. Without a record system this counts as a failed save.
        isSaved = m_pRecordSystem != nullptr && m_pRecordSystem->WriteRecord(path);
    }
    else
    {
        isSaved = WriteSaveFile(path, galaxy);
        if (isSaved)
        {
            m_pEnvironment->SaveEventSnapshot(fileName, L"Save", galaxy);
            // The statistics go either into this companion file or, with the setting off, into the
            // save body itself (hasMostRecentGameStats in WriteSaveBody). A companion that cannot
            // be written does not make the save fail.
            if (GetSaveSettingBool(SettingIndex::SaveStats, true))
            {
                WriteStatsFile(path);
            }
        }
    }
    if (!isSaved)
    {
        LOG(L"GameSaveSystem: the game could not be saved to '%s'.\n", path.GetText());
        m_pEnvironment->ShowFileError(L"IDS_NOTIFY_FAILED_TO_OPEN_FILE_FOR_SAVE", path);
        return false;
    }
    if (showNotice)
    {
        // The notice's text comes from the string table, its token naming the save.
        const wchar_t* const values[] = {fileName};
        const wchar_t* const format =
            g_StringSystem.IsStartedUp() ? g_StringSystem.GetString(L"IDS_NOTIFY_SAVED_GAME") : L"*VALUE0*";
        m_pEnvironment->PostHudNotice(InfoCardStringInfo::FormatText(format, values, 1));
    }
    return true;
}

bool GameSaveSystem::WriteSaveFile(const wchar_t* path, const Galaxy& galaxy) const
{
    FileArchiveSystem archives;
    // Text saves keep every float's bits, so that a loaded game goes on exactly as it was saved.
    FileArchive* archive =
        archives.OpenForWrite(path, GetArchiveKind(SettingIndex::SavedGameFileFormat), true, FileAccess::Replace);
    if (archive == nullptr)
    {
        return false;
    }
    WriteSaveBody(*archive, galaxy);
    // The replacement takes the old file's place only when every byte reached the disk.
    return archives.CloseArchive(archive) == 0;
}

void GameSaveSystem::WriteStatsFile(const wchar_t* savePath) const
{
    const FilePath statsPath = GetStatsPath(savePath);
    FileArchiveSystem archives;
    // The companion is binary whatever format the settings choose for saves.
    FileArchive* archive = archives.OpenForWrite(statsPath, FileArchiveSystem::KIND_BINARY, true, FileAccess::Replace);
    if (archive == nullptr)
    {
        return;
    }
    m_pEnvironment->WriteStatistics(*archive, true);
    archives.CloseArchive(archive);
}

void GameSaveSystem::ReadStatsFile(const wchar_t* savePath) const
{
    const FilePath statsPath = GetStatsPath(savePath);
    // No fault: saves made with the SaveStats setting off have no companion.
    if (!FileSystem::DoesFileExist(statsPath))
    {
        return;
    }
    // The statistics only show the game's history: a damaged companion is logged, not boxed.
    Report::Gathering gathering;
    FileArchiveSystem archives;
    FileArchive* archive = archives.OpenForRead(statsPath, true);
    if (archive == nullptr)
    {
        return;
    }
    m_pEnvironment->ReadStatistics(*archive, true);
    archives.CloseArchive(archive);
    if (gathering.GetCount() > 0)
    {
        LOG(L"GameSaveSystem: the statistics '%s' are damaged (%d faults).\n", statsPath.GetText(),
            gathering.GetCount());
    }
}

// The event system, the camera and the diplomacy AI have flags of their own. Changing the setting
// through this one method keeps them in step; otherwise some blocks of a save would hold
// machine-local state and others not.
void GameSaveSystem::SetArchivingLocalState(bool isArchiving)
{
    m_IsArchivingLocalState = isArchiving;
    s_IsArchivingLocalState = isArchiving;
    GameEventSystem::SetArchivingLocalState(isArchiving);
    CameraSystem::SetArchivingLocalState(isArchiving);
    PlayerDiplomacyAI::SetArchivingLocalState(isArchiving);
}

void GameSaveSystem::BuildSaveInfo(const Galaxy& galaxy, GameSaveInfo& info) const
{
    const GalaxySetup& setup = galaxy.GetGalaxySetup();
    info.browsePictureName.Clear();
    // A game without a random scenario or a map file has no scenario to open, so its picture name
    // stays empty, as it does when the scenario cannot be read.
    if (setup.useRandomScenario || NamesMapFile(setup))
    {
        GalaxyScenario scenario;
        if (setup.GetScenario(scenario))
        {
            info.browsePictureName.AssignTruncated(scenario.browsePictureName.GetText());
        }
    }
    info.playerCount = galaxy.GetPlayerSystem().CountInUseNormalSlots();
    info.gameTime = static_cast<float>(g_TimeSystem.GetGameSeconds());
    info.gameOptions = setup.gameOptions;
}

// The order of the blocks is the file format: ReadBody asks for them in the same order. A new
// block therefore needs a new version number and a test on reading, as "startPlayerSetup" has from
// version 31 on.
void GameSaveSystem::WriteSaveBody(Archive& archive, const Galaxy& galaxy) const
{
    GameSaveInfo info;
    BuildSaveInfo(galaxy, info);
    info.isValid = true;
    archive.WriteBlock(L"gameSaveInfo", info);
    archive.WriteBlock(L"playerSetup", galaxy.GetPlayerSystem().GetPlayerSetup());
    archive.WriteBlock(L"startPlayerSetup", galaxy.GetPlayerSystem().GetStartPlayerSetup());
    archive.WriteString(L"calvorinVersion", VERSION_TEXT, 64);
    // The clock goes in ahead of the galaxy, so that ReadBody can set the game's time before it
    // reads the entities.
    const int gameTick = g_TimeSystem.GetTick();
    const double gameSeconds = g_TimeSystem.GetGameSeconds();
    archive.WriteInt(L"gameTick", gameTick);
    archive.WriteDouble(L"gameSeconds", gameSeconds);
    // The camera, the selection, the user interface and the HUD write their blocks here, their
    // machine-local state only while IsArchivingLocalState.
    const EmptyBlock emptyBlock;
    archive.WriteBlock(L"cameraSystem", g_CameraSystem);
    Selection::Saved selection;
    g_Selection.GetSaved(m_IsArchivingLocalState, selection);
    archive.WriteBlock(L"selection", selection);
    UserInterface::SavedHotKeyGroups hotKeyGroups;
    g_UserInterface.GetSavedHotKeyGroups(m_IsArchivingLocalState, hotKeyGroups);
    archive.WriteBlock(L"userInterface", hotKeyGroups);
    archive.WriteBlock(L"hud", g_HUD);
    const GameEventSystem* const pEvents = m_pEnvironment->GetGameEventSystem();
    if (pEvents != nullptr)
    {
        archive.WriteBlock(L"gameEventSystem", *pEvents);
    }
    else
    {
        archive.WriteBlock(L"gameEventSystem", emptyBlock);
    }
    archive.WriteBlock(L"galaxy", GalaxyBlock(galaxy));
    archive.WriteBlock(L"randomStream", g_Core.GetDeterministicRandomStream());
    // Computed from the galaxy as it was just written. ReadBody computes it again from the loaded
    // galaxy to find out whether the same state came back.
    archive.WriteInt(L"checkSum", galaxy.GetCheckSum(true));
    // True when no companion file is written, so the statistics are in one place or the other.
    const bool hasMostRecentGameStats = !GetSaveSettingBool(SettingIndex::SaveStats, true);
    archive.WriteBool(L"hasMostRecentGameStats", hasMostRecentGameStats);
    if (hasMostRecentGameStats)
    {
        m_pEnvironment->WriteStatistics(archive, false);
    }
    // Last: a command sent before the save and due after it executes in the loaded game too.
    archive.WriteBlock(L"queuedCommands", QueuedCommandsBlock(m_pEnvironment->GetCommandSystem(),
                                                              m_pEnvironment->ArePendingCommandsKept()));
}

GameFileReadOutcome GameSaveSystem::ReadSaveBody(Archive& archive, Galaxy& galaxy) const
{
    GameFileReadOutcome outcome;
    // Faults reported while the body is read are collected here instead of each raising its own
    // box, and a single one is enough to refuse the save.
    Report::Gathering gathering;
    outcome.result = ReadBody(archive, galaxy, outcome);
    s_ReadVersionNumber = GameSaveInfo::VERSION_NUMBER;
    if (gathering.GetCount() > 0)
    {
        LOG(L"GameSaveSystem: %d faults were reported while the save was read: refused.\n", gathering.GetCount());
        // A reported fault outweighs a body that seemed to load or only missed its checksum. The
        // results for an older or newer version stay, as they say more than "damaged" would.
        if (outcome.result == GameFileReadResult::Loaded || outcome.result == GameFileReadResult::CheckSumMismatch)
        {
            outcome.result = GameFileReadResult::Damaged;
        }
        if (outcome.result == GameFileReadResult::Damaged)
        {
            // The first report replaces the text ReadBody chose. This is how the missing map's
            // message reaches the player: its ErrorBox is gathered here and becomes the fault.
            outcome.fault.AssignTruncated(gathering.GetFirstText());
        }
    }
    return outcome;
}

GameFileReadResult GameSaveSystem::ReadBody(Archive& archive, Galaxy& galaxy, GameFileReadOutcome& outcome) const
{
    // Emptied first, so that a save refused before its last block does not leave the commands of
    // an earlier file behind.
    m_pReadQueuedClumps->Clear();
    GameSaveInfo info;
    archive.ReadBlock(L"gameSaveInfo", info);
    if (!info.isValid)
    {
        outcome.versionNumber = info.versionNumber;
        // Tells damage from a version that cannot be read. A version of 0 or less was never a real
        // one, and a readable version in an invalid header means that the rest of the header
        // failed.
        if (archive.HasFailed() || info.versionNumber <= 0 || GameSaveInfo::IsReadableVersion(info.versionNumber))
        {
            return GameFileReadResult::Damaged;
        }
        return info.versionNumber > GameSaveInfo::VERSION_NUMBER ? GameFileReadResult::NewerVersion
                                                                 : GameFileReadResult::OlderVersion;
    }
    s_ReadVersionNumber = info.versionNumber;
    // The game's own player setup came with the start command and stays in use.
    *m_pReadPlayerSetup = PlayerSetup();
    archive.ReadBlock(L"playerSetup", *m_pReadPlayerSetup);
    // The setup a game began with outlives the seats' changes since (a computer that took over a
    // human's seat plays it at Hard, but the seat's income stays as it began).
    *m_pReadStartPlayerSetup = PlayerSetup();
    // A save of version 30 has no such block, so it is not asked for, and the flag tells that the
    // setup beside it holds only defaults.
    m_HasReadStartPlayerSetup = info.versionNumber >= START_PLAYER_SETUP_VERSION_NUMBER;
    if (m_HasReadStartPlayerSetup)
    {
        archive.ReadBlock(L"startPlayerSetup", *m_pReadStartPlayerSetup);
    }
    FixedString<64> version;
    archive.ReadString(L"calvorinVersion", version.GetText(), version.BUFFER_SIZE);
    int gameTick = -1;
    double gameSeconds = -1.0;
    archive.ReadInt(L"gameTick", gameTick);
    archive.ReadDouble(L"gameSeconds", gameSeconds);
    // Written as a negated comparison so that a time that is not a number is refused too: NaN
    // fails every comparison, and a plain test for less than 0 would let it through.
    if (archive.HasFailed() || gameTick < 0 || !(gameSeconds >= 0.0))
    {
        LOG(L"GameSaveSystem: a save at tick %d cannot be right: refused.\n", gameTick);
        String::Format(outcome.fault.GetStringBuffer(), L"a save at tick %d cannot be right.", gameTick);
        return GameFileReadResult::Damaged;
    }
    // A later refusal does not put the old time back. The record system's StartPlayback takes its
    // start tick from the time set here.
    g_TimeSystem.SetGameTime(gameTick, gameSeconds);

    // Opens the collecting of entity references, which ResolveFixups can settle only when the
    // whole galaxy is there, since one entity may refer to another read after it. Each way out
    // below has to close it with EndLoad.
    EntityArchive::BeginLoad();
    EmptyBlock emptyBlock;
    archive.ReadBlock(L"cameraSystem", g_CameraSystem);
    // Read aside: the selection takes it once the galaxy is whole.
    Selection::Saved selection;
    archive.ReadBlock(L"selection", selection);
    UserInterface::SavedHotKeyGroups hotKeyGroups;
    archive.ReadBlock(L"userInterface", hotKeyGroups);
    archive.ReadBlock(L"hud", g_HUD);
    GameEventSystem* const pEvents = m_pEnvironment->GetGameEventSystem();
    if (pEvents != nullptr)
    {
        archive.ReadBlock(L"gameEventSystem", *pEvents);
    }
    else
    {
        archive.ReadBlock(L"gameEventSystem", emptyBlock);
    }
    GalaxyBlock galaxyBlock(galaxy);
    archive.ReadBlock(L"galaxy", galaxyBlock);
    // Covers the blocks read since the clock, from the camera on; their failures are not tested
    // one by one.
    if (archive.HasFailed())
    {
        // The references of a galaxy read in part are never resolved: its lists end empty.
        EntityArchive::EndLoad();
        return GameFileReadResult::Damaged;
    }
    const bool isResolved = EntityArchive::ResolveFixups(&galaxy);
    EntityArchive::EndLoad();
    if (!isResolved)
    {
        outcome.fault = L"it refers to entities it does not hold.";
        return GameFileReadResult::Damaged;
    }
    // From here on the references are resolved, so the checks can follow them. They come before
    // the derived state is rebuilt, which would otherwise be built on players and parents that
    // contradict each other.
    if (!galaxy.GetPlayerSystem().ValidateLoadedPlayers())
    {
        LOG(L"GameSaveSystem: the saved players do not fit together: refused.\n");
        outcome.fault = L"the saved players do not fit together.";
        return GameFileReadResult::Damaged;
    }
    if (!AreParentLinksConsistent(galaxy))
    {
        LOG(L"GameSaveSystem: a saved entity is listed by a parent it does not name: refused.\n");
        outcome.fault = L"a saved entity is listed by a parent it does not name.";
        return GameFileReadResult::Damaged;
    }
    // The game opens the map again whenever it saves or records (for the picture its saves show).
    const GalaxySetup& setup = galaxy.GetGalaxySetup();
    if (setup.savedGameType != GalaxySetup::SAVED_GAME_TYPE_INVALID)
    {
        LOG(L"GameSaveSystem: the saved galaxy names a saved game to start from: refused.\n");
        outcome.fault = L"its galaxy names a saved game to start from, as only a start in the lobby does.";
        return GameFileReadResult::Damaged;
    }
    if (NamesMapFile(setup) &&
        !GalaxyScenarioFileSystem::DoesScenarioFileExist(setup.scenarioFileName, setup.scenarioFileLocation))
    {
        Report::ErrorBox(L"The game was played on the map '%s', which the game's data does not hold: it cannot be "
                         L"loaded.\n",
                         setup.scenarioFileName.GetText());
        return GameFileReadResult::Damaged;
    }
    if (pEvents != nullptr)
    {
        // The events were read before the galaxy, so their entities can be looked up only now.
        pEvents->ResolveLoadedEntities();
    }
    // The file holds no derived state. It is rebuilt before the checksum below is computed and
    // before the selection and hot key groups come back.
    galaxy.RebuildDerivedState();
    galaxy.RefreshPlayerOwnership();
    g_Selection.Restore(selection);
    g_UserInterface.RestoreHotKeyGroups(hotKeyGroups);

    // Read aside: a damaged stream must not leave the simulation's stream half replaced.
    RandomStream randomStream;
    archive.ReadBlock(L"randomStream", randomStream);
    if (archive.HasFailed())
    {
        return GameFileReadResult::Damaged;
    }
    // Replaced after the galaxy is rebuilt, so the simulation goes on from the saved place in the
    // stream whatever was drawn from it until now.
    g_Core.GetDeterministicRandomStream() = randomStream;

    int checkSum = -1;
    archive.ReadInt(L"checkSum", checkSum);
    GameFileReadResult result = GameFileReadResult::Loaded;
    // A mismatch does not end the reading: the statistics and queued commands still follow.
    // Whether it refuses the file is left to the outcome's IsRefused, which is told if the file is
    // a record.
    if (checkSum != galaxy.GetCheckSum(true))
    {
        m_pEnvironment->SaveEventSnapshot(L"InvalidChecksum", L"Load", galaxy);
        LOG(L"GameSaveSystem: the loaded game's checksum %d is not the saved %d.\n", galaxy.GetCheckSum(true),
            checkSum);
        result = GameFileReadResult::CheckSumMismatch;
    }
    bool hasMostRecentGameStats = false;
    archive.ReadBool(L"hasMostRecentGameStats", hasMostRecentGameStats);
    if (hasMostRecentGameStats)
    {
        m_pEnvironment->ReadStatistics(archive, false);
    }
    archive.ReadBlock(L"queuedCommands", *m_pReadQueuedClumps);
    // A failure in the last blocks outweighs a checksum mismatch found before them.
    return archive.HasFailed() ? GameFileReadResult::Damaged : result;
}

GameFileReadOutcome GameSaveSystem::ReadSaveFile(const wchar_t* path, const wchar_t* fileName, Galaxy& galaxy) const
{
    FileArchiveSystem archives;
    FileArchive* archive = archives.OpenForRead(path, true);
    if (archive == nullptr)
    {
        return GameFileReadOutcome();
    }
    const GameFileReadOutcome outcome = ReadSaveBody(*archive, galaxy);
    // The archive is closed after the snapshot, but the outcome is already fixed, so neither step
    // can change it.
    if (!outcome.IsRefused(false))
    {
        m_pEnvironment->SaveEventSnapshot(fileName, L"Load", galaxy);
    }
    archives.CloseArchive(archive);
    return outcome;
}

bool GameSaveSystem::Load(GameSaveType::Enum saveType, const wchar_t* fileName, Galaxy& galaxy)
{
    const FilePath path = GetPath(saveType, fileName, false);
    if (path.IsEmpty())
    {
        return false;
    }
    const bool isRecord = GameSaveType::IsRecorded(saveType);
    // Declared outside the block below, which ends the gathering before ReportReadOutcome runs.
    // Inside it the final box would be gathered too instead of being shown.
    GameFileReadOutcome outcome;
    {
        // One box per file, raised below; a fault met outside the readers' own gathering (the
        // file's form) is the reason when they name none.
        Report::Gathering gathering;
        if (!isRecord)
        {
            outcome = ReadSaveFile(path, fileName, galaxy);
        }
        else if (m_pRecordSystem != nullptr)
        {
            outcome = m_pRecordSystem->StartPlayback(galaxy, path);
        }
        // Keeps a reason the readers gave, and otherwise takes the first fault reported outside
        // them.
        if (outcome.fault.IsEmpty())
        {
            outcome.fault.AssignTruncated(gathering.GetFirstText());
        }
    }
    const bool isLoaded = !outcome.IsRefused(isRecord);
    // A record's clump list holds every command of its game, the queued ones of its start too.
    CommandSystem* const pCommandSystem = m_pEnvironment->GetCommandSystem();
    if (isLoaded && !isRecord && pCommandSystem != nullptr)
    {
        // Done only once the game is accepted, so that a refused save leaves the command system's
        // queue alone.
        pCommandSystem->TakeQueuedClumps(*m_pReadQueuedClumps);
    }
    // Needed after a record too: its start was read by the same ReadSaveBody, which filled the
    // clumps.
    m_pReadQueuedClumps->Clear();
    ReportReadOutcome(path, isRecord, outcome);
    if (!isRecord)
    {
        if (!isLoaded)
        {
            LOG(L"GameSaveSystem: the saved game '%s' could not be loaded.\n", path.GetText());
        }
        ReadStatsFile(path);
        // The first autosave period after a load is not written: the game was just saved.
        m_IsAutoSaveSkipArmed = true;
    }
    return isLoaded;
}

void GameSaveSystem::ReportReadOutcome(const wchar_t* path, bool isRecord, const GameFileReadOutcome& outcome)
{
    if (outcome.result == GameFileReadResult::Loaded)
    {
        // A clean load shows nothing. The other results give one box each.
        return;
    }
    if (outcome.result == GameFileReadResult::CheckSumMismatch)
    {
        Report::ErrorBox(
            L"Error - the state of the game loaded in isn't the same as the state of the game saved out.\n");
        return;
    }
    FixedString<256> reason;
    switch (outcome.result)
    {
        case GameFileReadResult::OlderVersion:
        case GameFileReadResult::NewerVersion:
            String::Format(reason.GetStringBuffer(),
                           L"it was saved by %s version of the game (file version %d; this version reads %d to %d).",
                           outcome.result == GameFileReadResult::NewerVersion ? L"a newer" : L"an older",
                           outcome.versionNumber, GameSaveInfo::OLDEST_READABLE_VERSION_NUMBER,
                           GameSaveInfo::VERSION_NUMBER);
            break;
        case GameFileReadResult::NoTicks:
            reason = L"it holds no tick to play back.";
            break;
        case GameFileReadResult::Damaged:
            // The second wording ends with a colon because the fault's text is added after it,
            // below an empty line.
            reason = outcome.fault.IsEmpty()
                         ? L"it is damaged: it ends too soon, or holds a value that cannot be right."
                         : L"it is damaged:";
            break;
        default:
            reason = L"it cannot be opened, or it is not a saved game.";
            break;
    }
    // The first fault is a report's finished text, its own outside parts escaped already: its
    // lines stay lines.
    FixedString<1024> text;
    // For a saved game with a fault this gives "The saved game '<path>' cannot be loaded: it is
    // damaged:", an empty line and the fault. Without one, both last parts are empty and the
    // reason ends the text.
    String::Format(text.GetStringBuffer(), L"The %s '%s' cannot be loaded: %s%s%s\n",
                   isRecord ? L"record" : L"saved game", path, reason.GetText(),
                   outcome.fault.IsEmpty() ? L"" : L"\n\n", outcome.fault.GetText());
    Report::ShowErrorText(text);
}

// The caller has to go by the returned value: when the file is missing or cannot be opened, info
// is left as it came in, its isValid included.
bool GameSaveSystem::ReadSaveInfo(GameSaveType::Enum saveType, const wchar_t* fileName, GameSaveInfo& info) const
{
    const FilePath path = GetPath(saveType, fileName, false);
    if (path.IsEmpty() || !FileSystem::DoesFileExist(path))
    {
        return false;
    }
    // The screens list every save of a folder: a damaged one is shown as not loadable, without a
    // box of its own (its load would give the one box).
    Report::Gathering gathering;
    FileArchiveSystem archives;
    FileArchive* archive = archives.OpenForRead(path, true);
    if (archive == nullptr)
    {
        return false;
    }
    // Only the first block is read, so listing a folder does not load the galaxies in it.
    archive->ReadBlock(L"gameSaveInfo", info);
    archives.CloseArchive(archive);
    if (gathering.GetCount() > 0)
    {
        info.isValid = false;
    }
    return info.isValid;
}

bool GameSaveSystem::ReadPlayerSetup(GameSaveType::Enum saveType, const wchar_t* fileName,
                                     PlayerSetup& playerSetup) const
{
    const FilePath path = GetPath(saveType, fileName, false);
    if (path.IsEmpty() || !FileSystem::DoesFileExist(path))
    {
        return false;
    }
    // As the list's headers: a damaged file is not offered, without a box of its own.
    Report::Gathering gathering;
    FileArchiveSystem archives;
    FileArchive* archive = archives.OpenForRead(path, true);
    if (archive == nullptr)
    {
        return false;
    }
    GameSaveInfo info;
    // The header has to be read first even though only the setup is wanted: it stands ahead of the
    // setup and tells whether the version can be read.
    archive->ReadBlock(L"gameSaveInfo", info);
    bool isRead = false;
    if (info.isValid)
    {
        // Read aside: a damaged file leaves the caller's setup as it was.
        PlayerSetup read;
        archive->ReadBlock(L"playerSetup", read);
        isRead = !archive->HasFailed() && gathering.GetCount() == 0;
        if (isRead)
        {
            playerSetup = read;
        }
    }
    archives.CloseArchive(archive);
    return isRead;
}

void GameSaveSystem::ListSavedGames(GameSaveType::Enum saveType, DynamicVector<FileSystem::FileInfo, 1>& saves) const
{
    // Emptied before the checks, so an invalid type or a missing folder gives an empty list and
    // not the previous one.
    saves.Clear();
    if (!GameSaveType::IsValid(saveType))
    {
        return;
    }
    const FilePath folder = Directories::GetDirectoryPath(GameSaveType::GetDirectoryEntry(saveType));
    if (folder.IsEmpty())
    {
        return;
    }
    FileSystem::FindFiles(&saves, folder, GameSaveType::GetExtension(saveType), true, FileSystem::PATH_STYLE_NAME,
                          false);
    // Newest first; files of one time keep the folder's name order.
    std::stable_sort(saves.Begin(), saves.End(),
                     [](const FileSystem::FileInfo& a, const FileSystem::FileInfo& b)
                     { return a.GetLastWriteTime() > b.GetLastWriteTime(); });
}

bool GameSaveSystem::DoesSaveExist(GameSaveType::Enum saveType, const wchar_t* fileName) const
{
    const FilePath path = GetPath(saveType, fileName, false);
    return !path.IsEmpty() && FileSystem::DoesFileExist(path);
}

bool GameSaveSystem::EraseSave(GameSaveType::Enum saveType, const wchar_t* fileName) const
{
    const FilePath path = GetPath(saveType, fileName, false);
    if (path.IsEmpty())
    {
        return false;
    }
    // The save goes first. If it cannot be deleted, its statistics stay with it.
    if (!FileSystem::DeleteFile(path))
    {
        m_pEnvironment->ShowFileError(L"IDS_NOTIFY_FAILED_TO_ERASE_FILE", path);
        return false;
    }
    const FilePath statsPath = GetStatsPath(path);
    if (FileSystem::DoesFileExist(statsPath))
    {
        // The result is not looked at: with the save gone, the erasing counts as done even if the
        // companion stays.
        FileSystem::DeleteFile(statsPath);
    }
    return true;
}

// Only chooses the name and tells the player; WritePendingSave writes the file. Tutorials and
// playbacks are not autosaved: any tutorialType other than -1 stops it here.
void GameSaveSystem::CheckAutoSave(const Galaxy& galaxy)
{
    if (!GetSaveSettingBool(SettingIndex::IsAutoSaveOn, true) || galaxy.GetGalaxySetup().tutorialType != -1 ||
        (m_pRecordSystem != nullptr && m_pRecordSystem->GetMode() == GameRecordMode::Playing))
    {
        return;
    }
    // A period of 0 seconds or less turns the autosave off.
    const int seconds = GetSaveSettingInt(SettingIndex::AutoSaveTickFrequency, 150);
    if (seconds <= 0)
    {
        return;
    }
    // There are 100 ticks to a second, so the default of 150 seconds gives a period of 15000
    // ticks. The test above has ruled out a period of 0, by which the tick could not be divided.
    const int period = seconds * 100;
    const int tick = g_TimeSystem.GetTick();
    if (tick % period != 0)
    {
        return;
    }
    // The skip is used up at a period's end, not at the load. A game loaded at tick 31000 with a
    // period of 15000 skips tick 45000 and is next saved at tick 60000.
    if (m_IsAutoSaveSkipArmed)
    {
        m_IsAutoSaveSkipArmed = false;
        return;
    }
    // The number is the count of whole periods since the game's tick 0: tick 30000 with a period
    // of 15000 gives "AutoSave-2". It goes on from the loaded tick after a load.
    String::Format(m_PendingAutoSaveName.GetStringBuffer(), L"AutoSave-%d", tick / period);
    // The notice's text comes from the string table, its token naming the save.
    const wchar_t* const values[] = {m_PendingAutoSaveName.GetText()};
    const wchar_t* const format =
        g_StringSystem.IsStartedUp() ? g_StringSystem.GetString(L"IDS_NOTIFY_AUTOSAVING") : L"*VALUE0*";
    m_pEnvironment->PostHudNotice(InfoCardStringInfo::FormatText(format, values, 1));
    // Placeholder: the HUD's entity tree refreshes and one frame is forced here, so that the notice
    // shows before the save (HUD and renderer).
}

void GameSaveSystem::WritePendingSave(const Galaxy& galaxy)
{
    // An empty name means that no autosave is due, so this may be called when nothing is pending.
    if (m_PendingAutoSaveName.IsEmpty())
    {
        return;
    }
    // Copied because the pending name is cleared before the save. Clearing it first means that a
    // save that fails is not tried again on the next call, with an error each time.
    const FixedString<MAX_FILENAME_SIZE> name = m_PendingAutoSaveName;
    m_PendingAutoSaveName.Clear();
    // No notice here, as CheckAutoSave has already posted one for this save.
    Save(GetSaveType(true), name, galaxy, false);
}

} // namespace Yarv

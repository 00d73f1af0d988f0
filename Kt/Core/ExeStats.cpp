/*
 * Builds the record that two machines compare before sharing a game, and carries the host's copy
 * with its settings to the clients. ComputeLocal gathers this machine's values through the three
 * Calculate functions and stores them with Compute. The host's record then passes through Save and
 * Load, and GetFirstDifference turns a mismatch into one text id. HostExeInfo wraps such a record
 * with seven settings, which its constructor reads on the host and ApplySettings writes back on a
 * client. A field added to either class has to be handled in both its Load and its Save.
 */
#include "Kt/Core/ExeStats.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Core/Settings.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/File/File.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Platform/Os.h"
#include "Engine/String/String.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/EntitySystem.h"

#include <string>
#include <vector>

namespace Yarv
{

ExeStats::ExeStats() : gameVersion(GAME_VERSION) {}

void ExeStats::Compute(int exeCheckSumValue, int meshCheckSumValue, int gameInfoCheckSumValue, int modCheckSumValue)
{
    gameVersion = GAME_VERSION;
    exeCheckSum = exeCheckSumValue;
    meshCheckSum = meshCheckSumValue;
    gameInfoCheckSum = gameInfoCheckSumValue;
    // No mod name is passed in, so one left from earlier use must not survive. Two records filled
    // here therefore agree on the name, and a difference in mods shows in modCheckSum.
    modName.Clear();
    modCheckSum = modCheckSumValue;
}

void ExeStats::ComputeLocal(const DataFileSystem& dataFileSystem, const EntitySystem& entitySystem,
                            const GameplayConstantsSystem& constants, uint32_t namePoolsCheckSum)
{
    wchar_t exePath[FileSystem::MAX_PATH_LENGTH];
    Platform::GetExecutablePath(exePath, FileSystem::MAX_PATH_LENGTH);
    // The entity definitions, constants and mods must be loaded by now, since their current values
    // are read. The mods are represented by their total content size, not by a checksum of their
    // bytes.
    Compute(CalculateFileCheckSum(exePath), CalculateMeshCheckSum(dataFileSystem),
            CalculateGameInfoCheckSum(entitySystem, constants, namePoolsCheckSum),
            static_cast<int>(dataFileSystem.GetModsContentSize()));
}

int ExeStats::CalculateFileCheckSum(const wchar_t* path)
{
    // Checked first: a missing file is an answer here, not an error to report.
    if (path == nullptr || path[0] == 0 || !FileSystem::DoesFileExist(path))
    {
        return 0;
    }
    File* pFile = FileSystem::OpenFile(path, FileAccess::Read, FileTranslation::Binary);
    if (pFile == nullptr)
    {
        return 0;
    }
    // Summed a block at a time: a program file is far larger than it is worth holding at once.
    // Every block but the last is whole words; the last is padded with zeros.
    constexpr int BLOCK_BYTES = 1 << 16;
    std::vector<unsigned char> block(BLOCK_BYTES);
    uint32_t remaining = FileSystem::GetFileSize(path);
    CheckSum sum;
    // Turns false when a read fails, which ends the loop without an early return, so the file is
    // still closed below.
    bool isWhole = true;
    while (remaining > 0 && isWhole)
    {
        const int count = remaining < static_cast<uint32_t>(BLOCK_BYTES) ? static_cast<int>(remaining) : BLOCK_BYTES;
        isWhole = pFile->Read(block.data(), 1, count);
        // Rounds up to whole four-byte words. A file of 65541 bytes is read as 65536 bytes and
        // then 5; the 5 give (5 + 3) / 4 = 2 words, and bytes 5 to 7 are zeroed.
        const int words = (count + 3) / 4;
        for (int i = count; i < 4 * words; ++i)
        {
            // The buffer is reused, so without this the tail would still hold bytes of the
            // previous block and change the sum.
            block[static_cast<size_t>(i)] = 0;
        }
        sum += CheckSum::Calculate(block.data(), words);
        remaining -= static_cast<uint32_t>(count);
    }
    FileSystem::CloseFile(pFile);
    // A partial sum would look like a real checksum, so a failed read gives 0 instead.
    return isWhole ? sum.GetValue() : 0;
}

int ExeStats::CalculateMeshCheckSum(const DataFileSystem& dataFileSystem)
{
    // Content sizes are added up, not mesh bytes. The sum is unsigned so that it wraps on overflow
    // instead of being undefined.
    uint32_t sum = dataFileSystem.GetFixedPathsContentSize(L"Mesh");
    const DataFileSystem::Path& developmentTree = dataFileSystem.GetDevelopmentTree();
    // Without a development tree, only the fixed paths count.
    if (!developmentTree.IsEmpty())
    {
        const std::wstring meshFolder = std::wstring(developmentTree.GetText()) + L"/Mesh";
        sum += FileSystem::GetFolderContentSize(meshFolder.c_str());
    }
    return static_cast<int>(sum);
}

int ExeStats::CalculateGameInfoCheckSum(const EntitySystem& entitySystem, const GameplayConstantsSystem& constants,
                                        uint32_t namePoolsCheckSum)
{
    // The tally is made unsigned before adding, so overflow wraps the same way everywhere: a tally
    // of -1 becomes 4294967295, and adding 3 and 0 gives 2.
    return static_cast<int>(static_cast<uint32_t>(entitySystem.GetDataTally()) + constants.GetDataCheckSum() +
                            namePoolsCheckSum);
}

// Compares the same six fields as GetFirstDifference, so this is true exactly when that returns
// null. Keep the two in step.
bool ExeStats::IsEqual(const ExeStats& other) const
{
    return String::IsEqual(gameVersion, other.gameVersion) && exeCheckSum == other.exeCheckSum &&
           meshCheckSum == other.meshCheckSum && gameInfoCheckSum == other.gameInfoCheckSum &&
           String::IsEqual(modName, other.modName) && modCheckSum == other.modCheckSum;
}

// The first mismatch wins and later ones go unreported: if both the executable and the meshes
// differ, only the executable's id is returned.
const wchar_t* ExeStats::GetFirstDifference(const ExeStats& host, const ExeStats& local)
{
    if (!String::IsEqual(host.gameVersion, local.gameVersion))
    {
        return L"IDS_NETWORKERROR_GAMEVERSIONDIFFERFROMHOST";
    }
    if (host.exeCheckSum != local.exeCheckSum)
    {
        return L"IDS_NETWORKERROR_EXEDIFFERFROMHOST";
    }
    if (!String::IsEqual(host.modName, local.modName))
    {
        // The names differ here, so at most one of them is empty. An empty host name means that
        // only the local machine names a mod, and the next test covers the reverse.
        if (host.modName.IsEmpty())
        {
            return L"IDS_NETWORKERROR_HOSTISNOTRUNNINGMOD";
        }
        if (local.modName.IsEmpty())
        {
            return L"IDS_NETWORKERROR_HOSTISRUNNINGMOD";
        }
        return L"IDS_NETWORKERROR_MODNAMEDIFFERSFROMHOST";
    }
    if (host.modCheckSum != local.modCheckSum)
    {
        return L"IDS_NETWORKERROR_MODCHECKSUMDIFFERSFROMHOST";
    }
    if (host.meshCheckSum != local.meshCheckSum)
    {
        return L"IDS_NETWORKERROR_MESHESDIFFERFROMHOST";
    }
    if (host.gameInfoCheckSum != local.gameInfoCheckSum)
    {
        return L"IDS_NETWORKERROR_GAMEINFODIFFERFROMHOST";
    }
    return nullptr;
}

void ExeStats::Load(Archive& archive)
{
    // Reads straight into the string's own buffer, so the limit must not exceed the 256 that the
    // field is declared with.
    archive.ReadString(L"gameVersionString", gameVersion.GetText(), 256);
    archive.ReadInt(L"exeCheckSum", exeCheckSum);
    archive.ReadInt(L"meshCheckSum", meshCheckSum);
    archive.ReadInt(L"gameInfoCheckSum", gameInfoCheckSum);
    archive.ReadString(L"modName", modName.GetText(), 256);
    archive.ReadInt(L"modCheckSum", modCheckSum);
}

void ExeStats::Save(Archive& archive) const
{
    archive.WriteString(L"gameVersionString", gameVersion, 256);
    archive.WriteInt(L"exeCheckSum", exeCheckSum);
    archive.WriteInt(L"meshCheckSum", meshCheckSum);
    archive.WriteInt(L"gameInfoCheckSum", gameInfoCheckSum);
    archive.WriteString(L"modName", modName, 256);
    archive.WriteInt(L"modCheckSum", modCheckSum);
}

HostExeInfo::HostExeInfo(const ExeStats& stats, const wchar_t* savedGameName) : exeStats(stats)
{
    // A null name is stored as empty, and one too long for the field is cut.
    savedGameFileName.AssignTruncated(savedGameName != nullptr ? savedGameName : L"");
    // Without a settings table the seven values keep their defaults of 0 and false.
    if (Settings::IsSetup())
    {
        calculateCheckSumTickFrequency = Settings::GetInt(SettingIndex::CalculateCheckSumTickFrequency);
        calculateCheckSumDetail = Settings::GetInt(SettingIndex::CalculateCheckSumDetail);
        saveCheckSumSnapShotsInGameTickFrequency =
            Settings::GetInt(SettingIndex::SaveCheckSumSnapShotsInGameTickFrequency);
        isCheckSumLoggingOn = Settings::GetBool(SettingIndex::IsCheckSumLoggingOn);
        isAutoSaveOn = Settings::GetBool(SettingIndex::IsAutoSaveOn);
        autoSaveTickFrequency = Settings::GetInt(SettingIndex::AutoSaveTickFrequency);
        isGameServerMigrationEnabled = Settings::GetBool(SettingIndex::IsGameServerMigrationEnabled);
    }
}

// Only fills this object, with the same names and order as Save. The machine's settings stay as
// they are until ApplySettings is called.
void HostExeInfo::Load(Archive& archive)
{
    archive.ReadBlock(L"exeStats", exeStats);
    archive.ReadString(L"savedGameFileName", savedGameFileName.GetText(), 256);
    archive.ReadInt(L"calculateCheckSumTickFrequency", calculateCheckSumTickFrequency);
    archive.ReadInt(L"calculateCheckSumDetail", calculateCheckSumDetail);
    archive.ReadInt(L"saveCheckSumSnapShotsInGameTickFrequency", saveCheckSumSnapShotsInGameTickFrequency);
    archive.ReadBool(L"isCheckSumLoggingOn", isCheckSumLoggingOn);
    archive.ReadBool(L"isAutoSaveOn", isAutoSaveOn);
    archive.ReadInt(L"autoSaveTickFrequency", autoSaveTickFrequency);
    archive.ReadBool(L"isGameServerMigrationEnabled", isGameServerMigrationEnabled);
}

void HostExeInfo::Save(Archive& archive) const
{
    archive.WriteBlock(L"exeStats", exeStats);
    archive.WriteString(L"savedGameFileName", savedGameFileName, 256);
    archive.WriteInt(L"calculateCheckSumTickFrequency", calculateCheckSumTickFrequency);
    archive.WriteInt(L"calculateCheckSumDetail", calculateCheckSumDetail);
    archive.WriteInt(L"saveCheckSumSnapShotsInGameTickFrequency", saveCheckSumSnapShotsInGameTickFrequency);
    archive.WriteBool(L"isCheckSumLoggingOn", isCheckSumLoggingOn);
    archive.WriteBool(L"isAutoSaveOn", isAutoSaveOn);
    archive.WriteInt(L"autoSaveTickFrequency", autoSaveTickFrequency);
    archive.WriteBool(L"isGameServerMigrationEnabled", isGameServerMigrationEnabled);
}

// Writes the seven settings alone; exeStats and savedGameFileName are left for the caller. On a
// default-constructed object that was never loaded, this would overwrite the machine's settings
// with 0 and false.
void HostExeInfo::ApplySettings() const
{
    if (!Settings::IsSetup())
    {
        return;
    }
    Settings::SetInt(SettingIndex::CalculateCheckSumTickFrequency, calculateCheckSumTickFrequency);
    Settings::SetInt(SettingIndex::CalculateCheckSumDetail, calculateCheckSumDetail);
    Settings::SetInt(SettingIndex::SaveCheckSumSnapShotsInGameTickFrequency, saveCheckSumSnapShotsInGameTickFrequency);
    Settings::SetBool(SettingIndex::IsCheckSumLoggingOn, isCheckSumLoggingOn);
    Settings::SetBool(SettingIndex::IsAutoSaveOn, isAutoSaveOn);
    Settings::SetInt(SettingIndex::AutoSaveTickFrequency, autoSaveTickFrequency);
    Settings::SetBool(SettingIndex::IsGameServerMigrationEnabled, isGameServerMigrationEnabled);
}

} // namespace Yarv

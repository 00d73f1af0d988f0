#include "Kt/Core/ExeStats.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Settings.h"
#include "Engine/String/String.h"

namespace Yarv
{

ExeStats::ExeStats() : gameVersion(GAME_VERSION) {}

void ExeStats::Compute(int exeCheckSumValue, int meshCheckSumValue, int gameInfoCheckSumValue, int modCheckSumValue)
{
    gameVersion = GAME_VERSION;
    exeCheckSum = exeCheckSumValue;
    meshCheckSum = meshCheckSumValue;
    gameInfoCheckSum = gameInfoCheckSumValue;
    modName.Clear();
    modCheckSum = modCheckSumValue;
}

bool ExeStats::IsEqual(const ExeStats& other) const
{
    return String::IsEqual(gameVersion, other.gameVersion) && exeCheckSum == other.exeCheckSum &&
           meshCheckSum == other.meshCheckSum && gameInfoCheckSum == other.gameInfoCheckSum &&
           String::IsEqual(modName, other.modName) && modCheckSum == other.modCheckSum;
}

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
    savedGameFileName.AssignTruncated(savedGameName != nullptr ? savedGameName : L"");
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

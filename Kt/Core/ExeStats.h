#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/String/FixedString.h"

#include <cstdint>

namespace Yarv
{

class DataFileSystem;
class EntitySystem;
class GameplayConstantsSystem;

// What makes two machines run the same game: the version text and checksums of the executable,
// the meshes, the game data and the enabled mods. Every client compares the host's with its own
// before it may take part.
class ExeStats : public Archivable
{
public:
    static constexpr const wchar_t* GAME_VERSION = L"Ostrel v1.01";

    ExeStats();

    // The version text and the four checksums as given.
    void Compute(int exeCheckSumValue, int meshCheckSumValue, int gameInfoCheckSumValue, int modCheckSumValue);
    // This machine's identity, once its data is loaded: the program's own file, the "Mesh" data
    // folders, the game data (the entity definitions, the gameplay constants and the string table's
    // name pools, given as their checksum), and the enabled mods.
    void ComputeLocal(const DataFileSystem& dataFileSystem, const EntitySystem& entitySystem,
                      const GameplayConstantsSystem& constants, uint32_t namePoolsCheckSum);

    // The checksum of a file's bytes; 0 for a file that is missing or cannot be read whole.
    static int CalculateFileCheckSum(const wchar_t* path);
    // The value the "Mesh" folders of the installation and of the development tree add up to.
    static int CalculateMeshCheckSum(const DataFileSystem& dataFileSystem);
    // The game data's value: what the entity definitions and the constants file read, and what the
    // string table decides of the simulation's draws (the name pools).
    static int CalculateGameInfoCheckSum(const EntitySystem& entitySystem, const GameplayConstantsSystem& constants,
                                         uint32_t namePoolsCheckSum);

    bool IsEqual(const ExeStats& other) const;
    bool IsNotEqual(const ExeStats& other) const { return !IsEqual(other); }
    // The text id that tells a client why its game differs from the host's, in the order the
    // player should fix things; null when they are equal.
    static const wchar_t* GetFirstDifference(const ExeStats& host, const ExeStats& local);

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    FixedString<256> gameVersion;
    int exeCheckSum = 0;
    int meshCheckSum = 0;
    int gameInfoCheckSum = 0;
    FixedString<256> modName;
    int modCheckSum = 0;
};

// The host's identity and the settings every machine of a game must share, sent inside the host's
// setup command.
class HostExeInfo : public Archivable
{
public:
    HostExeInfo() = default;
    // The seven settings are read from the settings table when it is set up.
    HostExeInfo(const ExeStats& stats, const wchar_t* savedGameName);

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    // A client takes the host's settings over.
    void ApplySettings() const;

    ExeStats exeStats;
    FixedString<256> savedGameFileName;
    int calculateCheckSumTickFrequency = 0;
    int calculateCheckSumDetail = 0;
    int saveCheckSumSnapShotsInGameTickFrequency = 0;
    bool isCheckSumLoggingOn = false;
    bool isAutoSaveOn = false;
    int autoSaveTickFrequency = 0;
    bool isGameServerMigrationEnabled = false;
};

} // namespace Yarv

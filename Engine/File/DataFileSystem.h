#pragma once

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/File/FilePath.h"

#include <cstdint>
#include <string>

namespace Yarv
{

// The data search path: where is the data file with this name in this data folder?
//
// Roots, searched in this order, the first that has the file winning:
//   1. the enabled mods, in the player's order: <mods folder>/<mod>/<data folder>/<file>, where
//      the mods folder is the per-user "Mods-Ostrel v1.01" folder and each of its sub-folders is
//      one mod;
//   2. the installation's fixed folders <primary>/Ostrel, <primary>/Helvath and <primary> itself,
//      each as <root>/<data folder>/<file>;
//   3. the development tree <secondary>/<data folder>, searched below that folder at any depth
//      (depth first, sub-folders in name order, hidden ones skipped, each folder entered once
//      however many links lead back to it), so a data file may sit in any sub-folder of its data
//      folder there.
//
// <primary> and <secondary> are the settings "PrimaryPath" (".\") and "SecondaryPath"
// ("..\..\DataSource\"), taken relative to the folder of the program itself (not the working
// folder), or as they stand when absolute. So an installed game keeps its data beside the
// program, and a player or a tool may start it from anywhere. When the development tree named
// by "SecondaryPath" does not exist, the nearest folder of the same name ("DataSource") in the
// program's folder or one of its parents is used: a build run from build/ (or build/Tests/)
// inside the source tree finds the tree's own DataSource/, wherever the build folder sits.
//
// Names are found whatever their case: data written on case-insensitive systems names its files
// freely, so a path component that is missing as spelt is looked up among its folder's entries
// ignoring case (the first in name order wins). A name that would climb out of its folder ("..")
// is never followed.
//
// The player's ordered list of enabled mods is kept in "<mods folder>/EnabledMods.txt". Names
// read from that file are bare folder names (no separators, no "..", at most MAX_MOD_NAME_LENGTH
// characters); any other is dropped and logged. Editing the list takes effect for FindFile at
// once; ApplyModChanges makes the next update step restart the engine systems, so that every
// system reloads its data through the new search order.
//
// Paths hold as much as the system allows (FilePath). Without a per-user folder (reported once by
// the file system) there are no mods and no list of them.
//
// Nothing is cached: every lookup asks the file system again.
class DataFileSystem
{
public:
    // As long as the system allows: roots come from the program's folder and the data home.
    using Path = FilePath;

    static constexpr int MAX_MOD_NAME_LENGTH = 100;

    DataFileSystem() = default;
    virtual ~DataFileSystem() = default;

    DataFileSystem(const DataFileSystem&) = delete;
    DataFileSystem& operator=(const DataFileSystem&) = delete;

    // Builds the roots, lists the available mods and reads the enabled ones.
    void Setup();
    // Forgets the roots, both mod lists and any edit not yet applied.
    void Clear();

    // The full path of the file in the data folder, from the first root that has it. A file found
    // nowhere is reported ("Failed to find data file") when isReported is set.
    bool FindFile(Path& path, const wchar_t* dataFolder, const wchar_t* fileName, bool isReported) const;

    void GetModsFolder(Path& path) const;
    int GetAvailableModCount() const { return m_AvailableModNames.Size(); }
    Path GetAvailableModName(int index) const;
    int GetEnabledModCount() const { return m_EnabledModNames.Size(); }
    Path GetEnabledModName(int index) const;
    bool IsModEnabled(const wchar_t* name) const;

    // The options screen's edits of the enabled list.
    void EnableMod(const wchar_t* name);
    void DisableMod(const wchar_t* name);
    void MoveModUp(int index);
    void MoveModDown(int index);
    void ApplyModChanges();
    bool IsModListChanged() const { return m_IsModListChanged; }
    bool IsRestartPending() const { return m_IsRestartPending; }

    // At the start of every update step: restarts the engine systems after applied changes.
    void Update();
    void SaveEnabledMods();

    // Cheap identity values of the data that hosts and clients compare. The mods' value weighs
    // each mod by its place in the list, so the order of the mods counts.
    uint32_t GetModsContentSize() const;
    uint32_t GetFixedPathsContentSize(const wchar_t* dataFolder) const;

    int GetFixedPathCount() const { return m_FixedPaths.Size(); }
    const Path& GetFixedPath(int index) const { return m_FixedPaths[index]; }
    // Empty when no development tree was found.
    const Path& GetDevelopmentTree() const { return m_DevelopmentTree; }
    // Where FindFile looks, in its order, in words for a player or a server host: the mods folder
    // with the enabled mods, the fixed folders and the development tree (or where it was sought).
    std::wstring DescribeSearchPath() const;

    // A name that stays inside the folder it is meant for: not empty, at most maxLength
    // characters, no separator, no "..", no control character.
    static bool IsBareName(const wchar_t* name, int maxLength);

private:
    class EnabledModsVersionedFileArchive;

    void GetEnabledModsFilePath(Path& path) const;

    DynamicVector<Path, 1> m_FixedPaths;
    DynamicVector<Path, 1> m_AvailableModNames;
    DynamicVector<Path, 1> m_EnabledModNames;
    bool m_IsModListChanged = false;
    bool m_IsRestartPending = false;
    Path m_DevelopmentTree;
    // The development tree that "SecondaryPath" names, kept to tell where it was sought when it is
    // not there.
    Path m_SoughtDevelopmentTree;
};

} // namespace Yarv

#pragma once

#include "Engine/File/FilePath.h"

namespace Yarv
{

// The program's one table of named folders. Every subsystem that reads data files or writes
// per-user files names its folder through this table instead of spelling a path.
//
// Data folders (kind RELATIVE) are bare names that the data search path resolves against the mod
// and data folders. Per-user folders live under "<data home>/Tavrel Games/Calvorin/", and are
// created (with every missing level) each time their path is asked for, so that a folder the user
// deleted while the program runs comes back.
class Directories
{
public:
    enum Kind
    {
        KIND_RELATIVE = 0,
        KIND_USER = 1,
        KIND_COMMON = 2,
    };

    // The entries, in table order.
    enum Entry
    {
        MINI_DUMP,
        SETTING,
        FONT,
        MESH,
        TEXTURES,
        PARTICLE,
        PIPELINE_EFFECT,
        STRING,
        SOUND,
        MOVIE,
        WINDOW,
        GAME_INFO,
        SCREEN_SHOT,
        CHECKSUM,
        SAVE_SINGLE_PLAYER,
        SAVE_MULTI_PLAYER,
        AUTO_SAVE_SINGLE_PLAYER,
        AUTO_SAVE_MULTI_PLAYER,
        RECORD_SINGLE_PLAYER,
        RECORD_MULTI_PLAYER,
        AUTO_RECORD_SINGLE_PLAYER,
        AUTO_RECORD_MULTI_PLAYER,
        TUTORIAL,
        STATS,
        GALAXY,
        MAP_DESIGNER,
        STARLOOM,
        TEXTURE_ANIMATIONS,
        DEBUG_FILES,
        MODS,
        CACHE,
        ENTRY_COUNT
    };

    static constexpr int MAX_ENTRIES = 32;

    struct DirectoryInfo
    {
        int m_Kind = KIND_RELATIVE;
        FixedString<260> m_Name;
    };

    // The folder of an entry: its bare name for a data folder, else the full path of the per-user
    // folder, created when missing. Empty when the per-user folder cannot be made (reported once
    // for the run): nothing of the user's is then read or written anywhere.
    static FilePath GetDirectoryPath(int entry);
    static const DirectoryInfo& GetDirectoryInfo(int entry);
};

} // namespace Yarv

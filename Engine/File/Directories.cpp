/*
 * Turns an entry number into a folder name or path by way of one table, built once and then
 * shared. BuildTable pairs each entry with a kind and a name, GetTable holds the result, and both
 * public lookups index it. A data folder comes back as its bare name, while a per-user one goes
 * through FileSystem::GetUserDataFolder below the product folder.
 */
#include "Engine/File/Directories.h"

#include "Engine/DataStructures/FixedArray.h"
#include "Engine/File/FileSystem.h"

namespace Yarv
{

namespace
{

// Ends up in the name of the mods folder, so a change here makes the program look for mods in a
// different folder.
const wchar_t* const VERSION_TEXT = L"Ostrel v1.01";
const wchar_t* const PRODUCT_FOLDER = L"Calvorin/";

FixedArray<Directories::DirectoryInfo, Directories::MAX_ENTRIES> BuildTable()
{
    struct Row
    {
        int kind;
        const wchar_t* name;
    };
    // Rows match Directories::Entry by position alone, so a new entry needs its row at the same
    // index. The null name marks the one composed below: index 29, MODS, becomes "Mods-Ostrel
    // v1.01".
    static const Row ROWS[Directories::ENTRY_COUNT] = {
        {Directories::KIND_USER, L"MiniDump"},
        {Directories::KIND_USER, L"Setting"},
        {Directories::KIND_RELATIVE, L"Font"},
        {Directories::KIND_RELATIVE, L"Mesh"},
        {Directories::KIND_RELATIVE, L"Textures"},
        {Directories::KIND_RELATIVE, L"Particle"},
        {Directories::KIND_RELATIVE, L"PipelineEffect"},
        {Directories::KIND_RELATIVE, L"String"},
        {Directories::KIND_RELATIVE, L"Sound"},
        {Directories::KIND_RELATIVE, L"Movie"},
        {Directories::KIND_RELATIVE, L"Window"},
        {Directories::KIND_RELATIVE, L"GameInfo"},
        {Directories::KIND_USER, L"ScreenShot"},
        {Directories::KIND_USER, L"Checksum"},
        {Directories::KIND_USER, L"Save-SinglePlayer"},
        {Directories::KIND_USER, L"Save-MultiPlayer"},
        {Directories::KIND_USER, L"AutoSave-SinglePlayer"},
        {Directories::KIND_USER, L"AutoSave-MultiPlayer"},
        {Directories::KIND_USER, L"Record-SinglePlayer"},
        {Directories::KIND_USER, L"Record-MultiPlayer"},
        {Directories::KIND_USER, L"AutoRecord-SinglePlayer"},
        {Directories::KIND_USER, L"AutoRecord-MultiPlayer"},
        {Directories::KIND_USER, L"Tutorial"},
        {Directories::KIND_USER, L"Stats"},
        {Directories::KIND_RELATIVE, L"Galaxy"},
        {Directories::KIND_USER, L"MapDesigner"},
        {Directories::KIND_USER, L"Starloom"},
        {Directories::KIND_RELATIVE, L"TextureAnimations"},
        {Directories::KIND_USER, L"Debug"},
        {Directories::KIND_USER, nullptr},
        {Directories::KIND_USER, L"Cache"},
    };
    FixedArray<Directories::DirectoryInfo, Directories::MAX_ENTRIES> table;
    for (int i = 0; i < Directories::ENTRY_COUNT; ++i)
    {
        table[i].m_Kind = ROWS[i].kind;
        if (ROWS[i].name != nullptr)
        {
            table[i].m_Name = ROWS[i].name;
        }
        else
        {
            String::Format(table[i].m_Name.GetStringBuffer(), L"Mods-%s", VERSION_TEXT);
        }
    }
    return table;
}

// Filled on first use, which is before anything else can ask, and never changed afterwards.
const FixedArray<Directories::DirectoryInfo, Directories::MAX_ENTRIES>& GetTable()
{
    // Threads that arrive together on the first call wait here until one of them has built the
    // table.
    static const FixedArray<Directories::DirectoryInfo, Directories::MAX_ENTRIES> s_Table = BuildTable();
    return s_Table;
}

} // namespace

// The entry indexes the table directly, so it must lie from 0 to ENTRY_COUNT - 1. The reference
// lasts as long as the static table.
const Directories::DirectoryInfo& Directories::GetDirectoryInfo(int entry)
{
    return GetTable()[entry];
}

FilePath Directories::GetDirectoryPath(int entry)
{
    const DirectoryInfo& info = GetDirectoryInfo(entry);
    FilePath path;
    if (info.m_Kind == KIND_RELATIVE)
    {
        String::Format(path.GetStringBuffer(), L"%s%s", L"", info.m_Name);
        return path;
    }
    FixedString<260> subPath;
    // PRODUCT_FOLDER brings its own slash, so CACHE gives "Calvorin/Cache".
    String::Format(subPath.GetStringBuffer(), L"%s%s", PRODUCT_FOLDER, info.m_Name);
    FileSystem::GetUserDataFolder(path.GetStringBuffer(), subPath, info.m_Kind == KIND_COMMON);
    return path;
}

} // namespace Yarv

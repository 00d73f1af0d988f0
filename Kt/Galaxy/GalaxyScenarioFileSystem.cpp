/*
 * Finds, lists, loads, saves and checksums map files, with a location number choosing the folder.
 * A name and a location first pass through GetScenarioPath, which refuses bad names and unknown
 * locations; opening, existence tests, saving and deleting all build on it. Listing gathers
 * candidate names from the manifest or from a folder, loads the ones that exist to learn their
 * player and star counts, then filters, sorts and hands back names only.
 */
#include "Kt/Galaxy/GalaxyScenarioFileSystem.h"

#include "Engine/Archive/ArchiveArray.h"
#include "Engine/Archive/BitStreamArchive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/File/Directories.h"
#include "Engine/File/FileSystem.h"
#include "Engine/String/String.h"
#include "Kt/Galaxy/GalaxyScenario.h"

#include <algorithm>
#include <cstring>

namespace Yarv
{

const wchar_t* GalaxyScenarioFileSystem::GetLocationName(int location)
{
    switch (location)
    {
        case GalaxyScenarioFileLocation::BuiltInSmall:
            return L"BuiltInSmall";
        case GalaxyScenarioFileLocation::BuiltInMedium:
            return L"BuiltInMedium";
        case GalaxyScenarioFileLocation::BuiltInLarge:
            return L"BuiltInLarge";
        case GalaxyScenarioFileLocation::UserGenerated:
            return L"UserGenerated";
        case GalaxyScenarioFileLocation::Starloom:
            return L"Starloom";
        default:
            ASSERT(false);
            return nullptr;
    }
}

// Rests on the order of the location enum: the built-in values come first, 0 to 2, so one
// comparison is enough. A built-in location added after BuiltInLarge would be taken for an
// ordinary folder here and in GetLocationDirectory.
bool GalaxyScenarioFileSystem::IsBuiltIn(int location)
{
    if (location < 0 || location >= GalaxyScenarioFileLocation::Count)
    {
        ASSERT(false);
        return false;
    }
    return location <= GalaxyScenarioFileLocation::BuiltInLarge;
}

// The built-in locations share one directory. An unknown location gives -1, which callers have to
// test before they ask for a directory path.
int GalaxyScenarioFileSystem::GetLocationDirectory(int location)
{
    if (location < 0 || location >= GalaxyScenarioFileLocation::Count)
    {
        ASSERT(false);
        return -1;
    }
    if (location <= GalaxyScenarioFileLocation::BuiltInLarge)
    {
        return Directories::GALAXY;
    }
    return location == GalaxyScenarioFileLocation::UserGenerated ? Directories::MAP_DESIGNER : Directories::STARLOOM;
}

bool GalaxyScenarioFileSystem::IsScenarioName(const wchar_t* name)
{
    const int length = String::GetLength(name);
    // With at most 200 characters, the name and the seven of the extension make 207, which fits
    // the 260 of the Name that GetScenarioPath formats.
    if (length == 0 || length > 200)
    {
        return false;
    }
    for (int i = 0; i < length; ++i)
    {
        const wchar_t c = name[i];
        // A single dot is allowed: "a.b" passes and "a..b" does not. At the last character, name[i
        // + 1] is the terminating zero, so the look ahead stays inside the string.
        if (c < 0x20 || c == L'/' || c == L'\\' || c == L':' || (c == L'.' && name[i + 1] == L'.'))
        {
            return false;
        }
    }
    return true;
}

bool GalaxyScenarioFileSystem::GetScenarioPath(Path& path, const wchar_t* name, int location)
{
    // Cleared before any test so that a refusal leaves no old path behind; SaveUserScenario tells
    // by the empty path that it has only the name to log.
    path.Clear();
    const int directory = GetLocationDirectory(location);
    if (directory < 0 || !IsScenarioName(name))
    {
        return false;
    }
    Name fileName;
    String::Format(fileName.GetStringBuffer(), L"%s%s", name, EXTENSION);
    // Built-in maps are searched for, so true means found. For the other locations the path is
    // only put together, and true says nothing about whether the file exists.
    if (IsBuiltIn(location))
    {
        return g_Core.GetDataFileSystem().FindFile(path, Directories::GetDirectoryPath(directory), fileName, false);
    }
    FileSystem::MakeFullFileName(path.GetStringBuffer(), Directories::GetDirectoryPath(directory), name, EXTENSION);
    return true;
}

bool GalaxyScenarioFileSystem::DoesScenarioFileExist(const wchar_t* name, int location)
{
    Path path;
    return GetScenarioPath(path, name, location) && FileSystem::DoesFileExist(path);
}

// A missing file asserts here, so a caller that may meet one asks DoesScenarioFileExist first. The
// archive handed back has to be closed through CloseArchive, as LoadScenario does.
FileArchive* GalaxyScenarioFileSystem::OpenScenarioFile(const wchar_t* name, int location)
{
    Path path;
    const bool exists = GetScenarioPath(path, name, location) && FileSystem::DoesFileExist(path);
    ASSERT_TEXT(exists, L"g_FileSystem.DoesFileExist(fullFileName, false)");
    if (!exists)
    {
        return nullptr;
    }
    return g_Core.GetFileArchiveSystem().OpenForRead(path, false);
}

// Saves the map into a memory stream and sums the result, so exactly what GalaxyScenario::Save
// writes takes part in the sum.
int32_t GalaxyScenarioFileSystem::CalculateCheckSum(const GalaxyScenario& scenario)
{
    BitStreamArchive stream;
    scenario.Save(stream);
    // The sum runs over whole 32-bit values: the last one is padded with zeros.
    const int byteCount = stream.GetSize();
    DynamicVector<uint32_t, 1> values;
    values.Resize((byteCount + 3) / 4, false);
    // The zeros are pushed first so that the elements exist before the copy and the tail is
    // already padded: 10 bytes give (10 + 3) / 4 = 3 values, the last ending in two zero bytes.
    for (int i = 0; i < (byteCount + 3) / 4; ++i)
    {
        values.PushBack(0u);
    }
    if (byteCount > 0)
    {
        memcpy(values.Begin(), stream.GetData(), static_cast<size_t>(byteCount));
    }
    return CheckSum::Calculate(values.Begin(), values.Size()).GetValue();
}

bool GalaxyScenarioFileSystem::LoadScenario(GalaxyScenario& scenario, int location, const wchar_t* name)
{
    FileArchive* pArchive = OpenScenarioFile(name, location);
    if (pArchive == nullptr)
    {
        return false;
    }
    scenario.SetFileName(name);
    scenario.Load(*pArchive);
    // The failure state and the running sum belong to the archive, so both are read before it is
    // closed.
    const bool hasFailed = pArchive->HasFailed();
    const int32_t fileCheckSum = static_cast<int32_t>(pArchive->GetRunningSum());
    g_Core.GetFileArchiveSystem().CloseArchive(pArchive);
    if (hasFailed)
    {
        LOG(L"GalaxyScenario '%s' is damaged or holds more than a map may hold; it is not used.\n", name);
        // A failed read may have filled part of the scenario. It is replaced by a fresh one on the
        // same definition, and the name has to be set again.
        const GalaxyScenarioDef* const pDef = scenario.GetDef();
        scenario = GalaxyScenario(pDef);
        scenario.SetFileName(name);
    }
    scenario.RepairReferences();
    scenario.SetFileCheckSum(fileCheckSum);
    // False does not have to mean empty: a readable map of another version stays loaded in the
    // scenario.
    return !hasFailed && scenario.IsCurrentVersion();
}

void GalaxyScenarioFileSystem::GetScenarioDisplayName(const GalaxyScenarioDef* pDef, int location, const wchar_t* name,
                                                      FixedString<256>& displayName)
{
    // A missing file leaves displayName as it was. The answer of LoadScenario is not used below,
    // so a map of another version still gives its name.
    if (!DoesScenarioFileExist(name, location))
    {
        return;
    }
    GalaxyScenario scenario(pDef);
    LoadScenario(scenario, location, name);
    scenario.GetDisplayName(displayName);
}

// The built-in ranges are 1 to 3, 4 to 7 and 8 to 10 players. A built-in map with none or with
// more than ten is in no list; the other locations take any count.
bool GalaxyScenarioFileSystem::IsInLocationPlayerRange(int location, const GalaxyScenario& scenario)
{
    const int playerCount = scenario.GetPlayerCount();
    switch (location)
    {
        case GalaxyScenarioFileLocation::BuiltInSmall:
            return playerCount >= 1 && playerCount < 4;
        case GalaxyScenarioFileLocation::BuiltInMedium:
            return playerCount >= 4 && playerCount < 8;
        case GalaxyScenarioFileLocation::BuiltInLarge:
            return playerCount >= 8 && playerCount < 11;
        default:
            return true;
    }
}

int GalaxyScenarioFileSystem::CompareScenarios(const GalaxyScenario& a, const GalaxyScenario& b)
{
    if (a.GetPlayerCount() != b.GetPlayerCount())
    {
        return a.GetPlayerCount() < b.GetPlayerCount() ? -1 : 1;
    }
    if (a.GetStarCount() != b.GetStarCount())
    {
        return a.GetStarCount() < b.GetStarCount() ? -1 : 1;
    }
    return String::Compare(a.GetFileName(), b.GetFileName());
}

// Appends to names without clearing them. A manifest that is missing or cannot be opened adds
// nothing.
void GalaxyScenarioFileSystem::ReadManifest(DynamicVector<Name, 1>& names)
{
    DataFileSystem::Path path;
    if (!g_Core.GetDataFileSystem().FindFile(path, L"", MANIFEST_NAME, false))
    {
        return;
    }
    FileArchive* pArchive = g_Core.GetFileArchiveSystem().OpenForRead(path, false);
    if (pArchive == nullptr)
    {
        return;
    }
    int count = 0;
    pArchive->ReadInt(L"fileCount", count);
    // The count comes from the file, so it is checked against a fixed limit and against what the
    // archive can still hold before it drives the loop.
    if (count < 0 || count > MAX_MANIFEST_FILES || count > pArchive->GetMaxRemainingValueCount())
    {
        LOG(L"%s lists %d maps, more than it can hold; it is not used.\n", MANIFEST_NAME, count);
        count = 0;
    }
    for (int i = 0; i < count && !pArchive->HasFailed(); ++i)
    {
        Name name;
        pArchive->ReadString(L"fileName", name.GetText(), Name::BUFFER_SIZE);
        // Asked again after the read, so that the text of a failed read is not listed; names read
        // before it stay.
        if (!pArchive->HasFailed())
        {
            names.PushBack(name);
        }
    }
    g_Core.GetFileArchiveSystem().CloseArchive(pArchive);
}

void GalaxyScenarioFileSystem::GetScenarioFileNames(const GalaxyScenarioDef* pDef, DynamicVector<Name, 1>& names,
                                                    int location)
{
    DynamicVector<Name, 1> candidates;
    if (IsBuiltIn(location))
    {
        ReadManifest(candidates);
    }
    else if (GetLocationDirectory(location) >= 0)
    {
        DynamicVector<FileSystem::FileInfo, 1> files;
        FileSystem::FindFiles(&files, Directories::GetDirectoryPath(GetLocationDirectory(location)), EXTENSION, true,
                              FileSystem::PATH_STYLE_NAME, false);
        for (const FileSystem::FileInfo* pFile = files.ConstBegin(); pFile != files.ConstEnd(); ++pFile)
        {
            // A name too long for a scenario name is no scenario of ours; never list it cut short.
            if (pFile->m_Name.GetLength() < Name::BUFFER_SIZE)
            {
                candidates.PushBack(Name(pFile->m_Name.GetText()));
            }
        }
    }

    // Each candidate is loaded in full, because the player count, the star count and isBrowsable
    // are known only from the map itself.
    DynamicVector<GalaxyScenario, 1> kept;
    for (const Name* pName = candidates.ConstBegin(); pName != candidates.ConstEnd(); ++pName)
    {
        GalaxyScenario scenario(pDef);
        // The manifest may name a map that is not there; asking first avoids the assert in
        // OpenScenarioFile.
        if (DoesScenarioFileExist(*pName, location))
        {
            LoadScenario(scenario, location, *pName);
        }
        if (IsInLocationPlayerRange(location, scenario))
        {
            kept.PushBack(scenario);
        }
    }
    // Stable, so maps that compare equal, such as a name listed twice, keep the order in which
    // they were gathered.
    std::stable_sort(kept.Begin(), kept.End(),
                     [](const GalaxyScenario& a, const GalaxyScenario& b) { return CompareScenarios(a, b) < 0; });

    names.Clear();
    for (const GalaxyScenario* pScenario = kept.ConstBegin(); pScenario != kept.ConstEnd(); ++pScenario)
    {
        if (pScenario->isBrowsable)
        {
            names.PushBack(Name(pScenario->GetFileName()));
        }
    }
}

bool GalaxyScenarioFileSystem::SaveUserScenario(const wchar_t* name, const Archivable& scenario)
{
    Path path;
    // The order of the two tests matters: the path is filled only once GetScenarioPath has
    // answered true.
    bool isSaved =
        GetScenarioPath(path, name, GalaxyScenarioFileLocation::UserGenerated) && FileSystem::TestWrite(path);
    if (isSaved)
    {
        // The player's map is written whole or not at all: a failed write keeps the map it replaces.
        FileArchive* pArchive =
            g_Core.GetFileArchiveSystem().OpenForWrite(path, FileArchiveSystem::KIND_TEXT, false, FileAccess::Replace);
        isSaved = pArchive != nullptr;
        if (isSaved)
        {
            scenario.Save(*pArchive);
            // The save counts only when closing returns 0, so the answer is not known before the
            // archive is closed.
            isSaved = g_Core.GetFileArchiveSystem().CloseArchive(pArchive) == 0;
        }
    }
    if (!isSaved)
    {
        // The caller that writes for the player (the random map editor) shows the failure in its
        // message window.
        LOG(L"IDS_NOTIFY_FAILED_TO_OPEN_FILE_FOR_SAVE: the map could not be saved to '%s'.\n",
            path.IsEmpty() ? name : path.GetText());
    }
    return isSaved;
}

bool GalaxyScenarioFileSystem::DeleteUserScenario(const wchar_t* name)
{
    Path path;
    if (!GetScenarioPath(path, name, GalaxyScenarioFileLocation::UserGenerated))
    {
        return false;
    }
    return FileSystem::DeleteFile(path);
}

} // namespace Yarv

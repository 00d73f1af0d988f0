#pragma once

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/File/FilePath.h"
#include "Engine/String/FixedString.h"

#include <cstdint>

namespace Yarv
{

class Archivable;
class FileArchive;
class GalaxyScenario;
class GalaxyScenarioDef;

namespace GalaxyScenarioFileLocation
{
enum Enum
{
    Invalid = -1,
    BuiltInSmall,
    BuiltInMedium,
    BuiltInLarge,
    UserGenerated,
    Starloom,
    Count
};
} // namespace GalaxyScenarioFileLocation

// Where maps are: three built-in locations in the game data, which share the list of
// "galaxy.manifest" and split it by player count, the player's own folder (the only one the game
// writes) and a folder the game only reads. Keeps no state: each call looks at the folders as they
// are now.
class GalaxyScenarioFileSystem
{
public:
    using Path = FilePath;
    using Name = FixedString<260>;

    static constexpr const wchar_t* EXTENSION = L".galaxy";
    static constexpr const wchar_t* MANIFEST_NAME = L"galaxy.manifest";
    static constexpr int MAX_MANIFEST_FILES = 4096;

    static const wchar_t* GetLocationName(int location);
    static bool IsBuiltIn(int location);
    static int GetLocationDirectory(int location);

    // A scenario name names a file in its folder and nothing else: not empty, no separator, no
    // "..", no colon, no control character. Names from the host and from files pass through it.
    static bool IsScenarioName(const wchar_t* name);

    // False, with the path empty, when the name is not a scenario name or a built-in file is not
    // found.
    static bool GetScenarioPath(Path& path, const wchar_t* name, int location);
    static bool DoesScenarioFileExist(const wchar_t* name, int location);
    static FileArchive* OpenScenarioFile(const wchar_t* name, int location);

    // A file that cannot be opened leaves the scenario as it was. A damaged file, or one holding
    // more than a map may hold, is refused whole: the scenario is emptied (its name and checksum
    // still set) and the refusal is logged. Lanes and templates that point nowhere are dropped
    // with a report. Answers whether a map of the current version was read.
    static bool LoadScenario(GalaxyScenario& scenario, int location, const wchar_t* name);
    static void GetScenarioDisplayName(const GalaxyScenarioDef* pDef, int location, const wchar_t* name,
                                       FixedString<256>& displayName);
    // A sum over every value of a map as it stands, the same on every machine: what a generated
    // map is compared by. (A loaded map keeps the sum of the values its file archive read, which
    // the lobby compares with the host's.)
    static int32_t CalculateCheckSum(const GalaxyScenario& scenario);
    static bool IsInLocationPlayerRange(int location, const GalaxyScenario& scenario);
    // -1, 0 or 1: by player count, then star count, then file name by character codes.
    static int CompareScenarios(const GalaxyScenario& a, const GalaxyScenario& b);
    static void GetScenarioFileNames(const GalaxyScenarioDef* pDef, DynamicVector<Name, 1>& names, int location);

    // The player's own folder only; false when nothing was written or deleted.
    static bool SaveUserScenario(const wchar_t* name, const Archivable& scenario);
    static bool DeleteUserScenario(const wchar_t* name);

private:
    static void ReadManifest(DynamicVector<Name, 1>& names);
};

} // namespace Yarv

/*
 * Turns a mission type into its name by indexing a table, after the none value and values outside
 * the table are caught.
 */
#include "Kt/Entity/Support/MissionType.h"

#include "Engine/Debug/Report.h"

namespace Yarv::MissionType
{

namespace
{

// Entries stand in the enum's order, since the value is the index.
const wchar_t* const MISSION_TYPE_NAMES[Count] = {
    L"AttackPlanet", L"CaptureResources", L"Colonize", L"BuildStarBase",
    L"BuildMines",   L"Explore",          L"Raid",     L"FosterRelationships",
};

} // namespace

const wchar_t* ToString(Enum value)
{
    if (value == Invalid)
    {
        return L"Invalid";
    }
    if (value < 0 || value >= Count)
    {
        ASSERT(false);
        return nullptr;
    }
    return MISSION_TYPE_NAMES[value];
}

} // namespace Yarv::MissionType

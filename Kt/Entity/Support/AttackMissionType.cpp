/*
 * Names attack missions for printing by looking the value up in a table that runs parallel to the
 * enum.
 */
#include "Kt/Entity/Support/AttackMissionType.h"

#include "Engine/Debug/Report.h"

namespace Yarv::AttackMissionType
{

namespace
{

const wchar_t* const ATTACK_MISSION_TYPE_NAMES[Count] = {
    L"AttackPlanet",
    L"DefendPlanet",
    L"ClearOrbit",
    L"ClearOrbitForCaptureResources",
    L"ClearOrbitForColonize",
    L"AllyRequestAttackPlanet",
    L"AllyRequestDefendPlanet",
    L"AttackQuest",
};

} // namespace

const wchar_t* ToString(int value)
{
    if (value == Invalid)
    {
        return L"Invalid";
    }
    // The parameter is a plain int, so it can hold numbers outside the enum; this check keeps them
    // from indexing past the table.
    if (value < 0 || value >= Count)
    {
        ASSERT(false);
        return nullptr;
    }
    return ATTACK_MISSION_TYPE_NAMES[value];
}

} // namespace Yarv::AttackMissionType

/*
 * Looks a value's name up in a table indexed by the enum, so entries must keep the enum's order;
 * ToString answers Invalid and out-of-range values before it reaches the table.
 */
#include "Kt/Entity/Support/StarBaseUpgradeBoolPropertyType.h"

#include "Engine/Debug/Report.h"

namespace Yarv::StarBaseUpgradeBoolPropertyType
{

namespace
{

const wchar_t* const STAR_BASE_UPGRADE_BOOL_PROPERTY_TYPE_NAMES[Count] = {
    L"CanPreventEnemyColonize",
    L"CanPreventPlanetLossByBombing",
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
    return STAR_BASE_UPGRADE_BOOL_PROPERTY_TYPE_NAMES[value];
}

} // namespace Yarv::StarBaseUpgradeBoolPropertyType

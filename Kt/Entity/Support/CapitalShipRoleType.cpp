/*
 * Finds role names in a table indexed by the enum's value, so its order must match the enum's.
 */
#include "Kt/Entity/Support/CapitalShipRoleType.h"

#include "Engine/Debug/Report.h"

namespace Yarv::CapitalShipRoleType
{

namespace
{

const wchar_t* const CAPITAL_SHIP_ROLE_TYPE_NAMES[Count] = {
    L"COLONY",
};

} // namespace

const wchar_t* ToString(Enum value)
{
    // Tested first: the range check below would assert on -1.
    if (value == Invalid)
    {
        return L"Invalid";
    }
    if (value < 0 || value >= Count)
    {
        ASSERT(false);
        return nullptr;
    }
    return CAPITAL_SHIP_ROLE_TYPE_NAMES[value];
}

} // namespace Yarv::CapitalShipRoleType

/*
 * Gives the names of the fire constraints through a table whose order must follow the enum, with
 * Invalid answered before the table is indexed.
 */
#include "Kt/Entity/Support/FireConstraintType.h"

#include "Engine/Debug/Report.h"

namespace Yarv::FireConstraintType
{

namespace
{

const wchar_t* const NAMES[Count] = {
    L"CanAlwaysFire",
    L"Research",
    L"StarBaseUpgradeLevel",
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
    return NAMES[value];
}

} // namespace Yarv::FireConstraintType

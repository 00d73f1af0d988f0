/*
 * Gives each auto-attack range its name and its reach; both depend on the enum, so a new range
 * needs a table entry and a case here.
 */
#include "Kt/Entity/Support/AutoAttackRange.h"

#include "Engine/Debug/Report.h"

namespace Yarv::AutoAttackRange
{

namespace
{

const wchar_t* const NAMES[Count] = {
    L"None",
    L"LocalArea",
    L"GravityWell",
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

float GetDistance(Enum value)
{
    switch (value)
    {
        case None:
            return 0.0f;
        case LocalArea:
            return 7500.0f;
        case GravityWell:
            // The largest finite float, so no finite distance exceeds it.
            return 3.4028235e38f;
        default:
            ASSERT(false);
            return -1.0f;
    }
}

} // namespace Yarv::AutoAttackRange

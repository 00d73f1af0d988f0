/*
 * Gives the way damage lands in time its name, by table lookup once -1 and bad values are dealt
 * with.
 */
#include "Kt/Entity/Support/DamageApplyType.h"

#include "Engine/Debug/Report.h"

namespace Yarv::DamageApplyType
{

namespace
{

// Indexed by the enum value: 1 gives OVERTIME.
const wchar_t* const DAMAGE_APPLY_TYPE_NAMES[Count] = {
    L"BACKLOADED",
    L"OVERTIME",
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
    return DAMAGE_APPLY_TYPE_NAMES[value];
}

} // namespace Yarv::DamageApplyType

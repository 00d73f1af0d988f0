/*
 * Gives the hull and shield reach of a hit the name that files hold, by table lookup once -1 and
 * bad values are dealt with.
 */
#include "Kt/Entity/Support/DamageAffectType.h"

#include "Engine/Debug/Report.h"

namespace Yarv::DamageAffectType
{

namespace
{

// The enum value is the index, so the order must match the enum.
const wchar_t* const DAMAGE_AFFECT_TYPE_NAMES[Count] = {
    L"AFFECTS_ONLY_HULL",
    L"AFFECTS_ONLY_SHIELDS",
    L"AFFECTS_SHIELDS_AND_HULL",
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
    return DAMAGE_AFFECT_TYPE_NAMES[value];
}

} // namespace Yarv::DamageAffectType

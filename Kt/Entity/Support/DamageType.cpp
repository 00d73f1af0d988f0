/*
 * Gives the nature of damage its name, by table lookup once -1 and bad values are dealt with.
 */
#include "Kt/Entity/Support/DamageType.h"

#include "Engine/Debug/Report.h"

namespace Yarv::DamageType
{

namespace
{

// The enum value is the index: 0 gives ENERGY.
const wchar_t* const DAMAGE_TYPE_NAMES[Count] = {
    L"ENERGY",
    L"PHYSICAL",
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
    return DAMAGE_TYPE_NAMES[value];
}

} // namespace Yarv::DamageType

/*
 * Gives the name under which a weapon type is written, from a table that must follow the enum's
 * order.
 */
#include "Kt/Entity/Support/WeaponType.h"

#include "Engine/Debug/Report.h"

namespace Yarv::WeaponType
{

namespace
{

const wchar_t* const WEAPON_TYPE_NAMES[Count] = {
    L"Beam",
    L"Missile",
    L"Projectile",
};

} // namespace

const wchar_t* ToString(Enum value)
{
    if (value == Invalid)
    {
        return L"Invalid";
    }
    // Invalid has already returned, so a value caught here is no enumerator with a name, Count
    // included.
    if (value < 0 || value >= Count)
    {
        ASSERT(false);
        return nullptr;
    }
    return WEAPON_TYPE_NAMES[value];
}

} // namespace Yarv::WeaponType

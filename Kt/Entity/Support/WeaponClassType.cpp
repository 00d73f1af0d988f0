/*
 * Maps the weapon classes to two fixed texts: the name used in files and the string id that names
 * the class to the player. Both lookups index a table by the enum value after a range check, so
 * the tables must stay in the enum's order.
 */
#include "Kt/Entity/Support/WeaponClassType.h"

#include "Engine/Debug/Report.h"

namespace Yarv::WeaponClassType
{

namespace
{

// The seventh entry, L"GAUSS", belongs to GAUSS, whose value is 6. A class added to the enum
// without an entry here still compiles and leaves a null pointer at the end.
const wchar_t* const WEAPON_CLASS_TYPE_NAMES[Count] = {
    L"AUTOCANNON", L"BEAM",        L"CAPITALABILITY", L"CHAOSBOLT", L"DART",         L"FLASHBEAM",         L"GAUSS",
    L"ION",        L"LASERTECH",   L"LASERPSI",       L"MISSILE",   L"PHASEMISSILE", L"PLANETBOMBARDMENT", L"PLASMA",
    L"PULSEGUN",   L"SPIRITBLADE", L"WAVE",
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
    return WEAPON_CLASS_TYPE_NAMES[value];
}

namespace
{

const wchar_t* const WEAPON_CLASS_STRING_IDS[Count] = {
    L"IDS_WEAPONCLASSTYPE_AUTOCANNON",
    L"IDS_WEAPONCLASSTYPE_BEAM",
    L"IDS_WEAPONCLASSTYPE_CAPITALABILITY",
    L"IDS_WEAPONCLASSTYPE_CHAOSBOLT",
    L"IDS_WEAPONCLASSTYPE_DART",
    L"IDS_WEAPONCLASSTYPE_FLASHBEAM",
    L"IDS_WEAPONCLASSTYPE_GAUSS",
    L"IDS_WEAPONCLASSTYPE_ION",
    L"IDS_WEAPONCLASSTYPE_LASERTECH",
    L"IDS_WEAPONCLASSTYPE_LASERPSI",
    L"IDS_WEAPONCLASSTYPE_MISSILE",
    L"IDS_WEAPONCLASSTYPE_PHASEMISSILE",
    L"IDS_WEAPONCLASSTYPE_PLANETBOMBARDMENT",
    L"IDS_WEAPONCLASSTYPE_PLASMA",
    L"IDS_WEAPONCLASSTYPE_PULSEGUN",
    L"IDS_WEAPONCLASSTYPE_SPIRITBLADE",
    L"IDS_WEAPONCLASSTYPE_WAVE",
};

} // namespace

const wchar_t* GetStringID(Enum value)
{
    // Unlike ToString, this reports nothing: Invalid (-1) and Count both quietly give null, so the
    // caller has to check.
    return value >= 0 && value < Count ? WEAPON_CLASS_STRING_IDS[value] : nullptr;
}

} // namespace Yarv::WeaponClassType

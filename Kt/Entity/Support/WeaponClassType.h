#pragma once

namespace Yarv
{

// The families of weapons, which research and buffs improve together. Written by name in definition files and saves; -1
// is none.
namespace WeaponClassType
{

enum Enum
{
    Invalid = -1,
    AUTOCANNON,
    BEAM,
    CAPITALABILITY,
    CHAOSBOLT,
    DART,
    FLASHBEAM,
    GAUSS,
    ION,
    LASERTECH,
    LASERPSI,
    MISSILE,
    PHASEMISSILE,
    PLANETBOMBARDMENT,
    PLASMA,
    PULSEGUN,
    SPIRITBLADE,
    WAVE,
    Count
};

// The name of the value, "Invalid" for -1; null, reported, for anything else.
const wchar_t* ToString(Enum value);

// The string id naming the weapon class; null outside the classes.
const wchar_t* GetStringID(Enum value);

} // namespace WeaponClassType

} // namespace Yarv

#pragma once

namespace Yarv
{

// How a weapon's shot travels. Written by name in definition files and saves; -1 is none.
namespace WeaponType
{

enum Enum
{
    Invalid = -1,
    Beam,
    Missile,
    Projectile,
    Count
};

// The name of the value, "Invalid" for -1; null, reported, for anything else.
const wchar_t* ToString(Enum value);

} // namespace WeaponType

} // namespace Yarv

#pragma once

namespace Yarv
{

// The armour classes that weapons and buffs are matched against. Written by name in definition files and saves; -1 is
// none.
namespace ArmorType
{

enum Enum
{
    Invalid = -1,
    CapitalShip,
    VeryLight,
    Light,
    Medium,
    Heavy,
    VeryHeavy,
    Module,
    Pirate,
    Count
};

// The name of the value, "Invalid" for -1; null, reported, for anything else.
const wchar_t* ToString(Enum value);

} // namespace ArmorType

} // namespace Yarv

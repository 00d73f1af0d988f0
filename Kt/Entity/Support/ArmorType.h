#pragma once

#include <cstdint>

namespace Yarv
{

// How a target takes damage: the damage tables give each attack type a bonus per armor type.
namespace ArmorType
{

enum Enum : int32_t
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

// The name that data files use; "Invalid" for -1, null (asserted) outside the range.
const wchar_t* ToString(Enum value);

} // namespace ArmorType

} // namespace Yarv

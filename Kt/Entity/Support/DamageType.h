#pragma once

namespace Yarv
{

// The two natures of damage. Written by name in definition files and saves; -1 is none.
namespace DamageType
{

enum Enum
{
    Invalid = -1,
    ENERGY,
    PHYSICAL,
    Count
};

// The name of the value, "Invalid" for -1; null, reported, for anything else.
const wchar_t* ToString(Enum value);

} // namespace DamageType

} // namespace Yarv

#pragma once

namespace Yarv
{

// Which of hull and shields a damage reaches. Written by name in definition files and saves; -1 is none.
namespace DamageAffectType
{

enum Enum
{
    Invalid = -1,
    AFFECTS_ONLY_HULL,
    AFFECTS_ONLY_SHIELDS,
    AFFECTS_SHIELDS_AND_HULL,
    Count
};

// The name of the value, "Invalid" for -1; null, reported, for anything else.
const wchar_t* ToString(Enum value);

} // namespace DamageAffectType

} // namespace Yarv

#pragma once

namespace Yarv
{

// When a weapon may fire: always, once research allows it, or from a star base weapon level.
// Written by name in definition files; -1 is none.
namespace FireConstraintType
{

enum Enum
{
    Invalid = -1,
    CanAlwaysFire,
    Research,
    StarBaseUpgradeLevel,
    Count
};

// The name of the value, "Invalid" for -1; null, reported, for anything else.
const wchar_t* ToString(Enum value);

} // namespace FireConstraintType

} // namespace Yarv

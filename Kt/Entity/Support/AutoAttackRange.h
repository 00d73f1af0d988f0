#pragma once

namespace Yarv
{

// How far from the place its player left it a unit looks for targets by itself. Written by name
// in definition files and saves; -1 is none.
namespace AutoAttackRange
{

enum Enum
{
    Invalid = -1,
    None,
    LocalArea,
    GravityWell,
    Count
};

// The name of the value, "Invalid" for -1; null, reported, for anything else.
const wchar_t* ToString(Enum value);

// The reach of the range: 0, 7500 or the largest float; -1, reported, for anything else.
float GetDistance(Enum value);

} // namespace AutoAttackRange

} // namespace Yarv

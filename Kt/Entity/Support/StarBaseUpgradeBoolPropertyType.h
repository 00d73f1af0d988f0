#pragma once

namespace Yarv
{

// The abilities a star base upgrade switches on. Written by name in definition files and saves; -1 is none.
namespace StarBaseUpgradeBoolPropertyType
{

enum Enum
{
    Invalid = -1,
    CanPreventEnemyColonize,
    CanPreventPlanetLossByBombing,
    Count
};

// The name of the value, "Invalid" for -1; null, reported, for anything else.
const wchar_t* ToString(Enum value);

} // namespace StarBaseUpgradeBoolPropertyType

} // namespace Yarv

#pragma once

namespace Yarv
{

// What a weapon is built to hit, which sets its damage against each armour class. Written by name in definition files
// and saves; -1 is none.
namespace AttackType
{

enum Enum
{
    Invalid = -1,
    ANTIVERYLIGHT,
    ANTILIGHT,
    ANTIMEDIUM,
    ANTIHEAVY,
    ANTIVERYHEAVY,
    ANTIMODULE,
    COMPOSITE,
    CAPITALSHIP,
    CAPITALABILITY,
    Count
};

// The name of the value, "Invalid" for -1; null, reported, for anything else.
const wchar_t* ToString(Enum value);

} // namespace AttackType

} // namespace Yarv

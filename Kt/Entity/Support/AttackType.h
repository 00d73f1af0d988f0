#pragma once

#include <cstdint>

namespace Yarv
{

// What a weapon is made to hit: chooses the chance-to-hit and damage-bonus rows of the damage tables.
namespace AttackType
{

enum Enum : int32_t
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

// The name that data files use; "Invalid" for -1, null (asserted) outside the range.
const wchar_t* ToString(Enum value);

} // namespace AttackType

} // namespace Yarv

#pragma once

namespace Yarv
{

// What a fighter squad is meant to engage. Written by name in definition files and saves; -1 is none.
namespace TargetType
{

enum Enum
{
    Invalid = -1,
    CAPITALSHIP,
    INTERCEPTOR,
    BOMBER,
    Count
};

// The name of the value, -1 has no name; null, reported, for anything else.
const wchar_t* ToString(Enum value);

} // namespace TargetType

} // namespace Yarv

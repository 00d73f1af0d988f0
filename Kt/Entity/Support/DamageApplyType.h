#pragma once

namespace Yarv
{

// Whether damage lands at once at the end or is spread over its time. Written by name in definition files and saves; -1
// is none.
namespace DamageApplyType
{

enum Enum
{
    Invalid = -1,
    BACKLOADED,
    OVERTIME,
    Count
};

// The name of the value, "Invalid" for -1; null, reported, for anything else.
const wchar_t* ToString(Enum value);

} // namespace DamageApplyType

} // namespace Yarv

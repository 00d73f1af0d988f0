#pragma once

#include <cstdint>

namespace Yarv
{

// The kinds of target that chances to hit are given for.
namespace TargetType
{

enum Enum : int32_t
{
    Invalid = -1,
    CAPITALSHIP,
    INTERCEPTOR,
    BOMBER,
    Count
};

// The name that data files use; no name for -1, null (asserted) outside the range.
const wchar_t* ToString(Enum value);

} // namespace TargetType

} // namespace Yarv

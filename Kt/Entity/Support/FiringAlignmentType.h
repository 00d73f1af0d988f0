#pragma once

namespace Yarv
{

// How a weapon owner turns to bring its guns to bear. Written by name in definition files; -1
// is none. BroadSide is derived from the weapons and never written.
namespace FiringAlignmentType
{

enum Enum
{
    Invalid = -1,
    Default,
    BroadSide,
    TiltForward,
    Count
};

// The name of the value, "Invalid" for -1; null, reported, for anything else.
const wchar_t* ToString(Enum value);

} // namespace FiringAlignmentType

} // namespace Yarv

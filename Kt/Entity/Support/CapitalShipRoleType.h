#pragma once

namespace Yarv
{

// The special roles a capital ship may have. Written by name in definition files and saves; -1 is none.
namespace CapitalShipRoleType
{

enum Enum
{
    Invalid = -1,
    COLONY,
    Count
};

// The name of the value, "Invalid" for -1; null, reported, for anything else.
const wchar_t* ToString(Enum value);

} // namespace CapitalShipRoleType

} // namespace Yarv

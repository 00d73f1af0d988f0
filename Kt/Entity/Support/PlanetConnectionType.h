#pragma once

namespace Yarv
{

// The two kinds of connection between gravity wells, written by name.
namespace PlanetConnectionType
{

enum Enum
{
    Invalid = -1,
    PhaseLane,
    Wormhole,
    Count
};

const wchar_t* ToString(Enum value);

} // namespace PlanetConnectionType

} // namespace Yarv

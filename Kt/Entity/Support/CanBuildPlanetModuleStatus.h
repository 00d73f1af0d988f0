#pragma once

#include <cstdint>

namespace Yarv
{

// The answer to "may this player build this module here": CAN_BUILD or the first reason why not.
namespace CanBuildPlanetModuleStatus
{

enum Enum : int32_t
{
    CAN_BUILD,
    NOTENOUGHCREDITS,
    NOTENOUGHMETAL,
    NOTENOUGHCRYSTAL,
    NOT_RESEARCHED,
    NOT_OWNED_BY_PLAYER,
    NO_SPACE_AVAILABLE,
    NOAVAILABLERESOURCEASTEROIDS,
    NOTACTICALSLOTAVAILABLE,
    NOCIVILIANSLOTAVAILABLE,
    NOSPACEMINESLOTAVAILABLE,
    Count
};

// The shown text of the status; null, asserted, for a value outside the range.
const wchar_t* ToStringID(Enum status);

} // namespace CanBuildPlanetModuleStatus

} // namespace Yarv

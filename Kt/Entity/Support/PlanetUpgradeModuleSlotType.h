#pragma once

#include <cstdint>

namespace Yarv
{

// Which of a planet's two kinds of module slot a module takes. Written by name; -1 is none.
namespace PlanetUpgradeModuleSlotType
{

enum Enum : int32_t
{
    Invalid = -1,
    Civilian,
    Tactical,
    Count
};

const wchar_t* ToString(Enum type);
// The shown name of the slot kind; null, asserted, for none.
const wchar_t* ToStringID(Enum type);

} // namespace PlanetUpgradeModuleSlotType

} // namespace Yarv

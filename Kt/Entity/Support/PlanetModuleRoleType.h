#pragma once

namespace Yarv
{

// What a planet module is for. Written by name in definition files and saves; -1 is none.
namespace PlanetModuleRoleType
{

enum Enum
{
    Invalid = -1,
    FRIGATEFACTORY,
    CAPITALSHIPFACTORY,
    CULTURE,
    TRADEPORT,
    REFINERY,
    CRYSTALEXTRACTOR,
    METALEXTRACTOR,
    JUMPBLOCKER,
    WEAPONDEFENSE,
    HANGARDEFENSE,
    RESEARCHCOMBAT,
    RESEARCHNONCOMBAT,
    ANTIMATTERRECHARGER,
    NANOWEAPONJAMMER,
    REPAIRPLATFORM,
    PHASEGATE,
    SHIELDGENERATOR,
    CANNON,
    SPACEMINE,
    Count
};

// The name of the value, "Invalid" for -1; null, reported, for anything else.
const wchar_t* ToString(Enum value);

} // namespace PlanetModuleRoleType

} // namespace Yarv

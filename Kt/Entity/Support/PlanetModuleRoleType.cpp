/*
 * Turns a module role into its name through a table indexed by the enum value, with Invalid
 * answered separately because it has no entry there.
 */
#include "Kt/Entity/Support/PlanetModuleRoleType.h"

#include "Engine/Debug/Report.h"

namespace Yarv::PlanetModuleRoleType
{

namespace
{

// The order must follow the enum. A name left out still compiles and leaves a null at the end of
// the table.
const wchar_t* const PLANET_MODULE_ROLE_TYPE_NAMES[Count] = {
    L"FRIGATEFACTORY",      L"CAPITALSHIPFACTORY", L"CULTURE",
    L"TRADEPORT",           L"REFINERY",           L"CRYSTALEXTRACTOR",
    L"METALEXTRACTOR",      L"JUMPBLOCKER",        L"WEAPONDEFENSE",
    L"HANGARDEFENSE",       L"RESEARCHCOMBAT",     L"RESEARCHNONCOMBAT",
    L"ANTIMATTERRECHARGER", L"NANOWEAPONJAMMER",   L"REPAIRPLATFORM",
    L"PHASEGATE",           L"SHIELDGENERATOR",    L"CANNON",
    L"SPACEMINE",
};

} // namespace

const wchar_t* ToString(Enum value)
{
    if (value == Invalid)
    {
        return L"Invalid";
    }
    if (value < 0 || value >= Count)
    {
        ASSERT(false);
        return nullptr;
    }
    return PLANET_MODULE_ROLE_TYPE_NAMES[value];
}

} // namespace Yarv::PlanetModuleRoleType

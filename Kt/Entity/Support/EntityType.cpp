/*
 * Turns an entity type value into the name that definition files use for it, by a range check and
 * a table lookup.
 */
#include "Kt/Entity/Support/EntityType.h"

#include "Engine/Debug/Report.h"

namespace Yarv::EntityType
{

namespace
{

// Indexed by the enum value, so a name must stand at the same place as its value in EntityType.h.
// One name too few would leave a null pointer at the end without a compile error.
const wchar_t* const ENTITY_TYPE_NAMES[Count] = {
    L"Ability",
    L"Buff",
    L"EmpireWindowNode",
    L"Fighter",
    L"Squad",
    L"Debris",
    L"Weapon",
    L"CannonShell",
    L"CapitalShip",
    L"EntryVehicle",
    L"Fleet",
    L"Formation",
    L"Frigate",
    L"MissionAttackPlanet",
    L"MissionCaptureResources",
    L"MissionColonize",
    L"MissionBuildStarBase",
    L"MissionBuildMines",
    L"MissionExplore",
    L"MissionRaid",
    L"PipCloud",
    L"Planet",
    L"PlanetBonus",
    L"PlanetConnection",
    L"PlanetModuleHangarDefense",
    L"PlanetModuleShipFactory",
    L"PlanetModuleStandard",
    L"PlanetModuleTradePort",
    L"PlanetModuleRefinery",
    L"PlanetModuleSpaceMine",
    L"PlanetModuleUserAbilityModule",
    L"PlanetModuleWeaponDefense",
    L"Player",
    L"Quest",
    L"ResearchSubject",
    L"ResourceAsteroid",
    L"SpaceMine",
    L"Star",
    L"StarBase",
    L"StarBaseUpgrade",
    L"MissionFosterRelationships",
};

} // namespace

const wchar_t* ToString(Enum value)
{
    if (value == Invalid)
    {
        return L"Invalid";
    }
    // Count is the table's size, so it is out of range too.
    if (value < 0 || value >= Count)
    {
        ASSERT(false);
        return nullptr;
    }
    return ENTITY_TYPE_NAMES[value];
}

} // namespace Yarv::EntityType

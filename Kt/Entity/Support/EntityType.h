#pragma once

namespace Yarv
{

// The kinds of entity that a definition file names under "entityType", written by name. The value
// indexes the creation tables of the entity system and the entity pool.
namespace EntityType
{

enum Enum
{
    Invalid = -1,
    Ability,
    Buff,
    EmpireWindowNode,
    Fighter,
    Squad,
    Debris,
    Weapon,
    CannonShell,
    CapitalShip,
    EntryVehicle,
    Fleet,
    Formation,
    Frigate,
    MissionAttackPlanet,
    MissionCaptureResources,
    MissionColonize,
    MissionBuildStarBase,
    MissionBuildMines,
    MissionExplore,
    MissionRaid,
    PipCloud,
    Planet,
    PlanetBonus,
    PlanetConnection,
    PlanetModuleHangarDefense,
    PlanetModuleShipFactory,
    PlanetModuleStandard,
    PlanetModuleTradePort,
    PlanetModuleRefinery,
    PlanetModuleSpaceMine,
    PlanetModuleUserAbilityModule,
    PlanetModuleWeaponDefense,
    Player,
    Quest,
    ResearchSubject,
    ResourceAsteroid,
    SpaceMine,
    Star,
    StarBase,
    StarBaseUpgrade,
    MissionFosterRelationships,
    Count
};

// The name of the value, "Invalid" for -1; null, reported, for anything else.
const wchar_t* ToString(Enum value);

// Types that the data may name but that have no classes: no definition or entity is ever made
// for them.
inline bool IsSupported(Enum value)
{
    return value >= 0 && value < Count && value != PlanetModuleSpaceMine && value != PlanetModuleUserAbilityModule;
}

} // namespace EntityType

} // namespace Yarv

/*
 * Maps an entity type value, known at run time, to its pair of entity and definition classes,
 * known at compile time. A caller passes a visitor whose call operator is a template; the switch
 * picks one case and calls the operator with that pair, at most once per call. The result tells
 * whether a pair was found, not what the visitor did with it. The class headers are all included
 * because a visitor that creates or measures the classes needs them complete.
 */
#pragma once

#include "Kt/Entity/Support/EntityType.h"
#include "Kt/Entity/Types/Ability.h"
#include "Kt/Entity/Types/Buff.h"
#include "Kt/Entity/Types/CannonShell.h"
#include "Kt/Entity/Types/CapitalShip.h"
#include "Kt/Entity/Types/Debris.h"
#include "Kt/Entity/Types/EmpireWindowNode.h"
#include "Kt/Entity/Types/EntryVehicle.h"
#include "Kt/Entity/Types/Fighter.h"
#include "Kt/Entity/Types/Fleet.h"
#include "Kt/Entity/Types/Formation.h"
#include "Kt/Entity/Types/Frigate.h"
#include "Kt/Entity/Types/Mission_AttackPlanet.h"
#include "Kt/Entity/Types/Mission_BuildMines.h"
#include "Kt/Entity/Types/Mission_BuildStarBase.h"
#include "Kt/Entity/Types/Mission_CaptureResources.h"
#include "Kt/Entity/Types/Mission_Colonize.h"
#include "Kt/Entity/Types/Mission_Explore.h"
#include "Kt/Entity/Types/Mission_FosterRelationships.h"
#include "Kt/Entity/Types/Mission_Raid.h"
#include "Kt/Entity/Types/PipCloud.h"
#include "Kt/Entity/Types/Planet.h"
#include "Kt/Entity/Types/PlanetBonus.h"
#include "Kt/Entity/Types/PlanetConnection.h"
#include "Kt/Entity/Types/PlanetModuleOrbit_HangarDefense.h"
#include "Kt/Entity/Types/PlanetModuleOrbit_Refinery.h"
#include "Kt/Entity/Types/PlanetModuleOrbit_ShipFactory.h"
#include "Kt/Entity/Types/PlanetModuleOrbit_Standard.h"
#include "Kt/Entity/Types/PlanetModuleOrbit_TradePort.h"
#include "Kt/Entity/Types/PlanetModuleOrbit_WeaponDefense.h"
#include "Kt/Entity/Types/Player.h"
#include "Kt/Entity/Types/Quest.h"
#include "Kt/Entity/Types/ResearchSubject.h"
#include "Kt/Entity/Types/ResourceAsteroid.h"
#include "Kt/Entity/Types/SpaceMine.h"
#include "Kt/Entity/Types/Squad.h"
#include "Kt/Entity/Types/Star.h"
#include "Kt/Entity/Types/StarBase.h"
#include "Kt/Entity/Types/StarBaseUpgrade.h"
#include "Kt/Entity/Types/Weapon.h"

namespace Yarv
{

// Calls visitor.operator()<EntityClass, DefinitionClass>() for the classes of an entity type; false,
// with nothing called, for a type that has no classes. The one place that turns a type value into
// classes: creation of definitions, reference entities and pooled entities all go through it.
template <typename Visitor>
bool VisitEntityTypeClasses(EntityType::Enum type, Visitor&& visitor)
{
    // The case is chosen at run time, but the compiler builds the visitor's call for every pair
    // below. So the visitor's body has to compile for each of these classes, even for types that a
    // given caller never passes.
    switch (type)
    {
        case EntityType::Ability:
            // The word template is needed because the visitor's type is itself a template
            // parameter: without it the compiler would read the following < as a comparison. The
            // operator takes no arguments, so the classes reach it through the angle brackets
            // alone.
            visitor.template operator()<Ability, AbilityDef>();
            // True means that a pair exists for the type. What the visitor's operator returns is
            // dropped, so a visitor that makes something must store it in a variable it holds or
            // captures.
            return true;
        case EntityType::Buff:
            visitor.template operator()<Buff, BuffDef>();
            return true;
        case EntityType::EmpireWindowNode:
            visitor.template operator()<EmpireWindowNode, EmpireWindowNodeDef>();
            return true;
        // Each case names the entity class first and its definition second. Swapping the two may
        // still compile in some visitors, so the order deserves a look when a case is added.
        case EntityType::Fighter:
            visitor.template operator()<Fighter, FighterDef>();
            return true;
        case EntityType::Squad:
            visitor.template operator()<Squad, SquadDef>();
            return true;
        case EntityType::Debris:
            visitor.template operator()<Debris, DebrisDef>();
            return true;
        case EntityType::Weapon:
            visitor.template operator()<Weapon, WeaponDef>();
            return true;
        case EntityType::CannonShell:
            visitor.template operator()<CannonShell, CannonShellDef>();
            return true;
        case EntityType::CapitalShip:
            visitor.template operator()<CapitalShip, CapitalShipDef>();
            return true;
        case EntityType::EntryVehicle:
            visitor.template operator()<EntryVehicle, EntryVehicleDef>();
            return true;
        case EntityType::Fleet:
            visitor.template operator()<Fleet, FleetDef>();
            return true;
        case EntityType::Formation:
            visitor.template operator()<Formation, FormationDef>();
            return true;
        case EntityType::Frigate:
            visitor.template operator()<Frigate, FrigateDef>();
            return true;
        // The enum values of the missions have no underscore while their classes do, so
        // MissionAttackPlanet stands for Mission_AttackPlanet. The same holds for the other
        // missions.
        case EntityType::MissionAttackPlanet:
            visitor.template operator()<Mission_AttackPlanet, Mission_AttackPlanetDef>();
            return true;
        case EntityType::MissionCaptureResources:
            visitor.template operator()<Mission_CaptureResources, Mission_CaptureResourcesDef>();
            return true;
        case EntityType::MissionColonize:
            visitor.template operator()<Mission_Colonize, Mission_ColonizeDef>();
            return true;
        case EntityType::MissionBuildStarBase:
            visitor.template operator()<Mission_BuildStarBase, Mission_BuildStarBaseDef>();
            return true;
        case EntityType::MissionBuildMines:
            visitor.template operator()<Mission_BuildMines, Mission_BuildMinesDef>();
            return true;
        case EntityType::MissionExplore:
            visitor.template operator()<Mission_Explore, Mission_ExploreDef>();
            return true;
        case EntityType::MissionRaid:
            visitor.template operator()<Mission_Raid, Mission_RaidDef>();
            return true;
        case EntityType::PipCloud:
            visitor.template operator()<PipCloud, PipCloudDef>();
            return true;
        case EntityType::Planet:
            visitor.template operator()<Planet, PlanetDef>();
            return true;
        case EntityType::PlanetBonus:
            visitor.template operator()<PlanetBonus, PlanetBonusDef>();
            return true;
        case EntityType::PlanetConnection:
            visitor.template operator()<PlanetConnection, PlanetConnectionDef>();
            return true;
        // The module types drop the Orbit part of the class names: PlanetModuleHangarDefense maps
        // to PlanetModuleOrbit_HangarDefense. The six module types each have classes of their own,
        // so there is no shared case for modules in general.
        case EntityType::PlanetModuleHangarDefense:
            visitor.template operator()<PlanetModuleOrbit_HangarDefense, PlanetModuleOrbit_HangarDefenseDef>();
            return true;
        case EntityType::PlanetModuleShipFactory:
            visitor.template operator()<PlanetModuleOrbit_ShipFactory, PlanetModuleOrbit_ShipFactoryDef>();
            return true;
        case EntityType::PlanetModuleStandard:
            visitor.template operator()<PlanetModuleOrbit_Standard, PlanetModuleOrbit_StandardDef>();
            return true;
        case EntityType::PlanetModuleTradePort:
            visitor.template operator()<PlanetModuleOrbit_TradePort, PlanetModuleOrbit_TradePortDef>();
            return true;
        case EntityType::PlanetModuleRefinery:
            visitor.template operator()<PlanetModuleOrbit_Refinery, PlanetModuleOrbit_RefineryDef>();
            return true;
        case EntityType::PlanetModuleWeaponDefense:
            visitor.template operator()<PlanetModuleOrbit_WeaponDefense, PlanetModuleOrbit_WeaponDefenseDef>();
            return true;
        // A player is an entity like the others here, with its own definition class, so code that
        // goes through the visitor needs no special path for it.
        case EntityType::Player:
            visitor.template operator()<Player, PlayerDef>();
            return true;
        case EntityType::Quest:
            visitor.template operator()<Quest, QuestDef>();
            return true;
        case EntityType::ResearchSubject:
            visitor.template operator()<ResearchSubject, ResearchSubjectDef>();
            return true;
        case EntityType::ResourceAsteroid:
            visitor.template operator()<ResourceAsteroid, ResourceAsteroidDef>();
            return true;
        case EntityType::SpaceMine:
            visitor.template operator()<SpaceMine, SpaceMineDef>();
            return true;
        case EntityType::Star:
            visitor.template operator()<Star, StarDef>();
            return true;
        // A star base and its upgrade are two types with separate classes; a visitor called for
        // StarBase does not see StarBaseUpgrade, which has its own case below.
        case EntityType::StarBase:
            visitor.template operator()<StarBase, StarBaseDef>();
            return true;
        case EntityType::StarBaseUpgrade:
            visitor.template operator()<StarBaseUpgrade, StarBaseUpgradeDef>();
            return true;
        // Stands apart from the other missions. The place makes no difference, as the case values
        // are distinct and each case returns.
        case EntityType::MissionFosterRelationships:
            visitor.template operator()<Mission_FosterRelationships, Mission_FosterRelationshipsDef>();
            return true;
        // Reached by values without a case, such as one newly added to the enum. The visitor is
        // not called, so whatever it was to fill in keeps its earlier value, and the caller has to
        // test the result before using it. Because of this default a compiler need not warn about
        // a missing case: a new entity type must be given one here by hand.
        default:
            return false;
    }
}

} // namespace Yarv

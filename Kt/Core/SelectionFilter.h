#pragma once

#include <cstdint>

namespace Yarv
{

class Entity;

// The parts of the selection that the user actions apply to: an attack order goes to the selected
// entities that can attack, a build request to the sub-selected builder, and so on. Each filter
// names a test on an entity and, when asked, the control rule: whether the local player may command
// it. Main thread only; nothing here changes the simulation.
namespace SelectionFilter
{
enum Enum : int32_t
{
    Any,
    CapitalShips,
    Frigates,
    Planets,
    ResourceAsteroids,
    StarBases,
    AbilityUsers,
    Attackers,
    CapitalShipBuilders,
    FrigateBuilders,
    ModuleBuilders,
    FormationMembers,
    FleetMembers,
    Movers,
    Scuttlers,
    Nameables,
    SquadOwners,
    // No entity ever passes this value.
    Unnamed,
    Squads,
    ShipBuilders,
    Stoppables,
    MovingAttackers,
    TacticsShips,
    FleetLeaders,
    COUNT,
};
} // namespace SelectionFilter

// False for a null entity; else the filter's test, then, when asked, the control rule. The context
// is the selected entity a related entity stands in for (null for a direct test).
bool IsEntityInSelectionFilter(const Entity* pEntity, const Entity* pContext, SelectionFilter::Enum filter,
                               bool applyControlRule);
// Whether the local player may command the entity under the filter.
bool CanLocalPlayerControlEntity(const Entity* pEntity, SelectionFilter::Enum filter);
// The entity that acts for a selected entity under the filter (the planet of a factory module, the
// planet a constructor builds at, the body of the local player's star base); null when none.
Entity* GetRelatedEntityForSelectionFilter(const Entity* pEntity, SelectionFilter::Enum filter);
// The entity itself when it passes with the control rule, else its related entity when that passes
// with the entity as context, else null.
Entity* GetEntityForSelectionFilter(Entity* pEntity, SelectionFilter::Enum filter);
// A capital ship, frigate, squad or star base that is no cargo ship and can move.
bool IsEntityMovable(const Entity* pEntity);
// Anything but a frigate whose roles all lie among the support roles.
bool IsCombatShip(const Entity* pEntity);

} // namespace Yarv

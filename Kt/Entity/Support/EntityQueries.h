#pragma once

#include "Kt/Entity/Support/CapitalShipRoleType.h"
#include "Kt/Entity/Support/FrigateRoleType.h"
#include "Kt/Galaxy/GalaxyPosition.h"

#include <limits>

namespace Yarv
{

class Entity;

// Small function objects applied to lists of entities by the computer players, the missions, the
// order code, the camera and the interface: the nearest entity, range and role tests, and the
// orders by distance and for display. Distances are ISpatial's, edge to edge where a query says so.
namespace EntityQueries
{

// Keeps the entity strictly nearest to the target, edge to edge; the first of equal ones wins.
struct FindNearestEntity
{
    explicit FindNearestEntity(const Entity* pTarget) : m_pTarget(pTarget) {}
    void operator()(Entity* pEntity);

    const Entity* m_pTarget;
    bool m_IsEdgeToEdge = true;
    float m_BestDistance = std::numeric_limits<float>::max();
    Entity* m_pBestEntity = nullptr;
};

// Keeps the entity strictly nearest to the position among those the local player can zoom to.
struct FindNearestZoomableEntity
{
    explicit FindNearestZoomableEntity(const GalaxyPosition& position) : m_Position(position) {}
    void operator()(Entity* pEntity);

    GalaxyPosition m_Position;
    float m_BestDistance = std::numeric_limits<float>::max();
    Entity* m_pBestEntity = nullptr;
};

// Within the range of the target, edge to edge (the range itself counts).
struct IsWithinRange
{
    IsWithinRange(const Entity* pTarget, float range) : m_pTarget(pTarget), m_Range(range) {}
    bool operator()(const Entity* pEntity) const;

    const Entity* m_pTarget;
    float m_Range;
    bool m_IsEdgeToEdge = true;
};

// The nearer to the target first, edge to edge.
struct CompareDistanceToEntity
{
    explicit CompareDistanceToEntity(const Entity* pTarget) : m_pTarget(pTarget) {}
    bool operator()(const Entity* pA, const Entity* pB) const;

    const Entity* m_pTarget;
    bool m_IsEdgeToEdge = true;
};

// A planet with a module of the role among those the planet owns (finished ones only when asked).
struct HasPlanetOwnedModuleOfRole
{
    HasPlanetOwnedModuleOfRole(int role, bool isConstructedOnly) : m_Role(role), m_IsConstructedOnly(isConstructedOnly)
    {
    }
    bool operator()(const Entity* pEntity) const;

    int m_Role;
    bool m_IsConstructedOnly;
};

struct IsCapitalShipWithRole
{
    explicit IsCapitalShipWithRole(CapitalShipRoleType::Enum role) : m_Role(role) {}
    bool operator()(const Entity* pEntity) const;

    CapitalShipRoleType::Enum m_Role;
};

struct IsFrigateWithRole
{
    explicit IsFrigateWithRole(FrigateRoleType::Enum role) : m_Role(role) {}
    bool operator()(const Entity* pEntity) const;

    FrigateRoleType::Enum m_Role;
};

// The order of the selection and the HUD's lists: fleets first, then by selection category, planets
// by owner (or for the local player by when it took them, others by how recently it saw them),
// ships of one owner by experience, movability, price and type, the local player's entities before
// those of its friends and those before the rest; entity ids break every tie.
struct CompareEntitiesForDisplay
{
    explicit CompareEntitiesForDisplay(bool isGroupingPlanetsByOwner)
        : m_IsGroupingPlanetsByOwner(isGroupingPlanetsByOwner)
    {
    }
    bool operator()(const Entity* pA, const Entity* pB) const;

    bool m_IsGroupingPlanetsByOwner;
};

} // namespace EntityQueries

} // namespace Yarv

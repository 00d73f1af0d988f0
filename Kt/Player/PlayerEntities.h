#pragma once

#include "Kt/Galaxy/Galaxy.h"

#include <cstdint>

namespace Yarv
{

class Archive;
class Entity;
class IPlayer;

// What a player owns, sorted by kind, and its home planet. Other systems read these lists instead
// of walking the galaxy; the owner change of every entity and the galaxy's releases keep them
// current. A list holds an entity at most once and does not own it.
class PlayerEntities
{
public:
    explicit PlayerEntities(IPlayer& owner) : m_Owner(owner) {}

    // Run on every player's component whenever an entity's owner index is set.
    void OnEntityOwnerChanged(Entity& entity, int previousOwnerIndex);
    // Does nothing unless the entity is released.
    void OnEntityRemoved(Entity& entity, bool isReleased);
    void SetHomePlanet(Entity* pPlanet) { m_pHomePlanet = pPlanet; }

    Entity* GetHomePlanet() const { return m_pHomePlanet; }
    const EntityList& GetOwnedFleets() const { return m_OwnedFleets; }
    const EntityList& GetOwnedPlanets() const { return m_OwnedPlanets; }
    const EntityList& GetOwnedFrigates() const { return m_OwnedFrigates; }
    const EntityList& GetOwnedCapitalShips() const { return m_OwnedCapitalShips; }
    const EntityList& GetOwnedPlanetModules() const { return m_OwnedPlanetModules; }
    const EntityList& GetOwnedStarBases() const { return m_OwnedStarBases; }
    int GetMaxOwnedPlanetsCount() const { return m_MaxOwnedPlanetsCount; }

    uint32_t GetCheckSum() const;
    void Load(Archive& archive);
    void Save(Archive& archive) const;

protected:
    ~PlayerEntities() = default;

private:
    void Leave(Entity& entity);
    void Join(Entity& entity);

    IPlayer& m_Owner;
    Entity* m_pHomePlanet = nullptr;
    EntityList m_OwnedFleets;
    EntityList m_OwnedPlanets;
    EntityList m_OwnedFrigates;
    EntityList m_OwnedCapitalShips;
    EntityList m_OwnedPlanetModules;
    EntityList m_OwnedStarBases;
    int32_t m_MaxOwnedPlanetsCount = 0;
};

} // namespace Yarv

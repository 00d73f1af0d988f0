#pragma once

#include "Kt/Entity/Support/PlanetModuleRoleType.h"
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

    // Active trade ports (trade port modules, star bases with trade) and the orbit body each stands
    // at. An orbit body is a trade port site as long as one of the player's trade ports stands
    // there. Each change rebuilds the player's trade network.
    void AddTradePort(Entity& tradePort, Entity& orbitBody);
    void RemoveTradePort(Entity& tradePort);
    const EntityList& GetOwnedTradePorts() const { return m_OwnedTradePorts; }
    const EntityList& GetOwnedTradePortOrbitBodies() const { return m_OwnedTradePortOrbitBodies; }

    // Labs and other modules of a role that are not dead, and finished when asked.
    int GetNumOwnedModulesOfRole(PlanetModuleRoleType::Enum role, bool isFinishedOnly) const;

    Entity* GetHomePlanet() const { return m_pHomePlanet; }
    const EntityList& GetOwnedFleets() const { return m_OwnedFleets; }
    const EntityList& GetOwnedPlanets() const { return m_OwnedPlanets; }
    const EntityList& GetOwnedFrigates() const { return m_OwnedFrigates; }
    const EntityList& GetOwnedCapitalShips() const { return m_OwnedCapitalShips; }
    const EntityList& GetOwnedPlanetModules() const { return m_OwnedPlanetModules; }
    const EntityList& GetOwnedStarBases() const { return m_OwnedStarBases; }
    int GetMaxOwnedPlanetsCount() const { return m_MaxOwnedPlanetsCount; }

    uint32_t GetCheckSum() const;
    // After a load: every trade port with its site, every site among the trade port orbit bodies.
    bool ValidateLoaded() const;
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
    EntityList m_OwnedTradePorts;
    // The orbit body of each trade port, in the order of the trade ports.
    EntityList m_TradePortSites;
    EntityList m_OwnedTradePortOrbitBodies;
    int32_t m_MaxOwnedPlanetsCount = 0;
};

} // namespace Yarv

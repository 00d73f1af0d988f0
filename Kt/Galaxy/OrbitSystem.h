#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/CheckSum.h"
#include "Kt/Galaxy/Galaxy.h"

namespace Yarv
{

class Entity;
class File;
class Vector3;
template <typename T, int G>
class DynamicVector;

// The gravity wells' bookkeeping: the orbit bodies, the entities that orbit under gravity, and the
// ships travelling in hyperspace between wells. Every half second the orbiters move along their
// orbits, the planets turn about their axes and culture spreads from well to well along the phase
// lanes. It also places the ships spawned together at an orbit body.
//
// Culture: each well's culture record says which player leads it and at what rate; that rate flows
// out over the well's lanes, weakened by what resists it at the far end, and where that player holds
// a lane it flows on beyond it, decaying, until it falls to the least rate worth carrying.
//
// Only the ships in hyperspace are saved; the other lists are rebuilt as the loaded entities join.
class OrbitSystem : public Archivable
{
public:
    explicit OrbitSystem(Galaxy& galaxy);
    OrbitSystem(const OrbitSystem&) = delete;
    OrbitSystem& operator=(const OrbitSystem&) = delete;
    virtual ~OrbitSystem();

    void AddEntity(Entity& entity);
    void RemoveEntity(Entity& entity);
    // A jump starts: the ship leaves its parent and is announced to its destination.
    void AddShipInHyperspace(Entity* pShip, Entity* pDestination);
    // A jump ends: the ship becomes the destination's child.
    void RemoveShipInHyperspace(Entity* pShip, Entity* pDestination);

    void Update(float dt);
    static void UpdateOrbiters(const EntityList& orbiters, float dt);
    static void TurnPlanets(Galaxy& galaxy, float dt);
    static void UpdateCulture(Galaxy& galaxy, float dt);

    // Ships spawned together stand at the orbit body moved by the offset, facing the body: the first
    // leads, the others take its rotation and their places beside it. Each counts the body as where
    // it was left.
    static void PlaceShips(const DynamicVector<Entity*, 1>& ships, Entity* pOrbitBody, const Vector3& offset);

    const EntityList& GetShipsInHyperspace() const { return m_shipsInHyperspace; }
    const EntityList& GetOrbitersAffectedByGravity() const { return m_orbitersAffectedByGravity; }
    const EntityList& GetOrbitBodies() const { return m_OrbitBodies; }

    CheckSum GetCheckSum() const;
    void PrintCheckSum(File& file) const;
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

private:
    Galaxy& m_Galaxy;
    EntityList m_shipsInHyperspace;
    EntityList m_orbitersAffectedByGravity;
    EntityList m_OrbitBodies;
};

} // namespace Yarv

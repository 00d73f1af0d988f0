#pragma once

#include "Engine/Archive/CheckSum.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"
#include "Kt/Galaxy/Galaxy.h"

namespace Yarv
{

class Archive;

// The parent end of the entity tree. Every living child is in m_children and in the kind lists it
// belongs to (a child may be in several); a child that was dead when it joined waits in the dead
// children until it is released. Children join and leave only through IChild::SetParent.
class IParent : public EntityInterface
{
public:
    explicit IParent(Entity* pOwner) : EntityInterface(pOwner) {}

    const EntityList& GetChildren() const { return m_Children; }
    const EntityList& GetPlanets() const { return m_Planets; }
    const EntityList& GetCapitalShips() const { return m_CapitalShips; }
    const EntityList& GetStarBases() const { return m_StarBases; }
    const EntityList& GetCapitalShipsAndFrigatesAndStarBases() const { return m_CapitalShipsAndFrigatesAndStarBases; }
    const EntityList& GetSensorShips() const { return m_SensorShips; }
    const EntityList& GetResourceAsteroids() const { return m_ResourceAsteroids; }
    const EntityList& GetDeadChildren() const { return m_DeadChildren; }
    // The planet modules of a planet; an empty list for any other parent.
    const EntityList& GetPlanetModules() const;

    // Depth first, each child before its own children; the dead after the living at each level.
    void CollectDescendants(EntityList& out, bool includeDead) const;
    // The same, except that children that are gravity wells are skipped with everything below them.
    void CollectDescendantsOutsideWells(EntityList& out, bool includeDead) const;

    // Every child lets go of this parent, which keeps none; for a parent that leaves the galaxy.
    void DetachAllChildren();
    // After a load: a listed child without a parent takes this one; one that names another parent
    // leaves these lists.
    void RepairChildLinks();
    // After a load, once every parent has repaired its lists: a child that names a parent which
    // does not list it lets go of that parent.
    static void RepairParentLink(Entity& child);

    void Load(Archive& archive);
    void Save(Archive& archive) const;
    CheckSum GetCheckSum() const;

protected:
    // The galaxy detaches the children of an entity it releases; the lists are only emptied here.
    virtual ~IParent();

private:
    friend class IChild;

    void AddChild(Entity* pChild);
    void RemoveChild(Entity* pChild);

    EntityList m_Children;
    EntityList m_Planets;
    EntityList m_CapitalShips;
    EntityList m_StarBases;
    EntityList m_CapitalShipsAndFrigatesAndStarBases;
    EntityList m_SensorShips;
    EntityList m_ResourceAsteroids;
    EntityList m_DeadChildren;
};

} // namespace Yarv

#pragma once

#include "Engine/DataStructures/List.h"
#include "Engine/DataStructures/ListNodeFactory_Pool.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"

#include <vector>

namespace Yarv
{

class Archive;
class Entity;
struct GalaxyEntityListTag;
using EntityList = List<Entity*, ListNodeFactory_Pool<Entity*, 500000, GalaxyEntityListTag, 1>>;

// The formation part of a formation entity: its members in the order they joined and the one that
// leads. Members keep their slots relative to the leader, fly at the slowest member's speed and jump
// together once enough of them are aligned.
class IFormation : public EntityInterface
{
public:
    explicit IFormation(Entity* pOwner) : EntityInterface(pOwner) {}

    const EntityList& GetShips() const { return m_Ships; }
    Entity* GetLeader() const { return m_pLeader; }

    void AddShip(Entity* pShip);
    // A leader that leaves hands the lead to the best of the others, whose slots stay; the last
    // ship leaving releases the formation when asked to.
    void RemoveShip(Entity* pShip, bool releaseWhenEmpty);
    void RemoveAllShips(bool releaseWhenEmpty);
    // Takes the listed ships out of their formations into this one and lays out their slots; an
    // empty list empties and releases the formation.
    void SetShips(Entity* pLeader, const std::vector<Entity*>& ships);
    void SetLeader(Entity* pLeader);
    void UpdateSlots();

    // The slowest positive top speed of the members; the largest float when none moves.
    float GetMaxSpeed() const;
    // Whether the asking ship may jump: at once unless it waits for its formation, else when nine
    // tenths of the supply of the members in its gravity well are aligned or already jumping.
    bool IsReadyForGroupJump(const Entity* pShip) const;

    // Capital ships by experience level, frigates by damage per second, capital ships before
    // frigates; the earlier ship on a tie. Null for no ships.
    static Entity* GetBestLeader(const std::vector<Entity*>& ships);
    // One ship only leaves its formation (and the answer is null); more form a new formation led by
    // the best of them.
    static Entity* CreateFormation(const std::vector<Entity*>& ships);
    // One formation per gravity well of the ships, in the order the wells are first seen; the
    // formations made are appended to the output.
    static void CreateFormationsAtOrbitBodies(const std::vector<Entity*>& ships, std::vector<Entity*>* pFormations);
    // A newly built ship that is in no formation joins its companion's (the factory it left), laid
    // out again; a companion in no formation leads a new formation of the two. The formation, or
    // null when none could be made.
    static Entity* JoinCompanion(Entity* pShip, Entity* pCompanion);

    void Read(Archive& archive);
    void Write(Archive& archive) const;

private:
    EntityList m_Ships;
    Entity* m_pLeader = nullptr;
};

} // namespace Yarv

#pragma once

#include "Engine/DataStructures/FixedArray.h"
#include "Kt/Entity/Support/EntityType.h"

namespace Yarv
{

class Entity;
class EntityDefName;
class Pool;

// Where galaxy entities live: one fixed block per group of entity types, so that entities that
// come and go all through a game neither fragment memory nor cost heap traffic. A used-up block
// falls back on the heap (logged once per pool); creation never fails for lack of room. Players,
// planets, stars and research subjects are few and long-lived: they are allocated one by one.
//
// The galaxy is the only client. Reference entities never come from here.
class EntityPool
{
public:
    enum PoolIndex
    {
        POOL_ABILITY,
        POOL_BUFF,
        POOL_CANNON_SHELL,
        POOL_CAPITAL_SHIP,
        POOL_ENTRY_VEHICLE,
        POOL_FRIGATE,
        POOL_MISSION,
        POOL_PLANET_MODULE,
        POOL_DEBRIS,
        POOL_WEAPON,
        POOL_EMPIRE_WINDOW_NODE,
        POOL_SQUAD,
        POOL_FIGHTER,
        POOL_PLANET_BONUS,
        POOL_PLANET_CONNECTION,
        POOL_RESOURCE_ASTEROID,
        POOL_PIP_CLOUD,
        POOL_QUEST,
        POOL_FLEET,
        POOL_FORMATION,
        POOL_SPACE_MINE,
        POOL_STAR_BASE,
        POOL_STAR_BASE_UPGRADE,
        POOL_COUNT,
        POOL_NONE = -1
    };

    EntityPool();
    virtual ~EntityPool();

    EntityPool(const EntityPool&) = delete;
    EntityPool& operator=(const EntityPool&) = delete;

    // Gives every pool its block.
    void StartUp();
    // Frees every block; the entities of the game must all have been released.
    void ShutDown();

    // A new entity of the named definition, constructed from it, with no galaxy and id -1. Null,
    // reported, for a name missing from the manifest or a type without classes.
    Entity* CreateEntity(const EntityDefName& name);
    void ReleaseEntity(Entity* pEntity);

    int GetNumEntitiesCreated() const { return m_NumEntitiesCreated; }

    // The pool that serves a type; POOL_NONE for the unpooled types and those without classes.
    static PoolIndex GetPoolIndex(EntityType::Enum entityType);
    static int GetPoolCapacity(PoolIndex poolIndex);
    const Pool& GetPool(PoolIndex poolIndex) const { return *m_Pools[poolIndex]; }

private:
    FixedArray<Pool*, POOL_COUNT> m_Pools;
    int m_NumEntitiesCreated;
};

} // namespace Yarv

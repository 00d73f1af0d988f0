/*
 * Creates and releases galaxy entities, taking their memory from one pool per group of entity
 * types or, for types without a pool, from the heap. The constructor sizes each pool's elements,
 * StartUp gives the pools their capacity, and ShutDown takes it back once the entities are gone.
 * Creation and release both derive the pool from the type held in the entity's definition, so an
 * entity returns to where it came from. A count of live entities ties the two together and must be
 * back at zero on destruction.
 */
#include "Kt/Entity/EntityPool.h"

#include "Engine/DataStructures/Pool.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/EntityTypeClasses.h"

#include <algorithm>

namespace Yarv
{

namespace
{

// The entries stand in the order of PoolIndex and must move with it. An entry too many does not
// compile, but a missing one at the end silently becomes a capacity of 0.
constexpr int POOL_CAPACITIES[EntityPool::POOL_COUNT] = {
    5815,  // abilities
    10000, // buffs
    25,    // cannon shells
    160,   // capital ships
    250,   // entry vehicles
    3750,  // frigates
    1000,  // missions of every kind
    1050,  // planet modules of every kind
    5000,  // debris
    19605, // weapons
    100,   // empire-window nodes
    3000,  // squads
    15000, // fighters
    105,   // planet bonuses
    315,   // planet connections
    315,   // resource asteroids
    420,   // pip clouds
    25,    // quests
    3910,  // fleets
    3910,  // formations
    10500, // space mines
    125,   // star bases
    1125,  // star base upgrades
};

// Each pool's elements are as large as the largest class it serves.
unsigned GetLargestElementSize(EntityPool::PoolIndex poolIndex)
{
    // Only class sizes are compared and nothing is constructed. If a pool served two classes of
    // 400 and 640 bytes, its elements would get 640.
    size_t largest = 0;
    for (int type = 0; type < EntityType::Count; ++type)
    {
        if (EntityPool::GetPoolIndex(static_cast<EntityType::Enum>(type)) != poolIndex)
        {
            continue;
        }
        VisitEntityTypeClasses(static_cast<EntityType::Enum>(type),
                               [&largest]<typename EntityClass, typename DefClass>()
                               { largest = std::max(largest, sizeof(EntityClass)); });
    }
    return static_cast<unsigned>(largest);
}

} // namespace

EntityPool::EntityPool() : m_NumEntitiesCreated(0)
{
    for (int i = 0; i < POOL_COUNT; ++i)
    {
        const unsigned maxElementSize = GetLargestElementSize(static_cast<PoolIndex>(i));
        // A size of 0 means that no type with classes maps to this pool, as when a PoolIndex is
        // added without its case in GetPoolIndex.
        ASSERT(maxElementSize > 0U);
        m_Pools[i] = new Pool(maxElementSize);
        // POOL_CAPACITIES is thus a budget rather than a limit, and CreateEntity does not test for
        // a full pool.
        m_Pools[i]->SetCanExceedMaxNumElements(true);
    }
}

EntityPool::~EntityPool()
{
    ASSERT(m_NumEntitiesCreated == 0);
    for (int i = 0; i < POOL_COUNT; ++i)
    {
        // A block never freed by ShutDown is freed here rather than reported a second time.
        if (m_Pools[i]->GetFixedElementMaxCount() != 0 && m_Pools[i]->GetFixedElementCount() == 0)
        {
            m_Pools[i]->Release();
        }
        delete m_Pools[i];
        m_Pools[i] = nullptr;
    }
}

void EntityPool::StartUp()
{
    for (int i = 0; i < POOL_COUNT; ++i)
    {
        // The capacity counts elements, not bytes; the element size was settled in the
        // constructor.
        m_Pools[i]->Setup(static_cast<unsigned>(POOL_CAPACITIES[i]));
    }
}

void EntityPool::ShutDown()
{
    for (int i = 0; i < POOL_COUNT; ++i)
    {
        m_Pools[i]->Release();
    }
}

EntityPool::PoolIndex EntityPool::GetPoolIndex(EntityType::Enum entityType)
{
    switch (entityType)
    {
        case EntityType::Ability:
            return POOL_ABILITY;
        case EntityType::Buff:
            return POOL_BUFF;
        case EntityType::CannonShell:
            return POOL_CANNON_SHELL;
        case EntityType::CapitalShip:
            return POOL_CAPITAL_SHIP;
        case EntityType::EntryVehicle:
            return POOL_ENTRY_VEHICLE;
        case EntityType::Frigate:
            return POOL_FRIGATE;
        case EntityType::MissionAttackPlanet:
        case EntityType::MissionCaptureResources:
        case EntityType::MissionColonize:
        case EntityType::MissionBuildStarBase:
        case EntityType::MissionBuildMines:
        case EntityType::MissionExplore:
        case EntityType::MissionRaid:
        case EntityType::MissionFosterRelationships:
            return POOL_MISSION;
        case EntityType::PlanetModuleHangarDefense:
        case EntityType::PlanetModuleShipFactory:
        case EntityType::PlanetModuleStandard:
        case EntityType::PlanetModuleTradePort:
        case EntityType::PlanetModuleRefinery:
        case EntityType::PlanetModuleWeaponDefense:
            return POOL_PLANET_MODULE;
        case EntityType::Debris:
            return POOL_DEBRIS;
        case EntityType::Weapon:
            return POOL_WEAPON;
        case EntityType::EmpireWindowNode:
            return POOL_EMPIRE_WINDOW_NODE;
        case EntityType::Squad:
            return POOL_SQUAD;
        case EntityType::Fighter:
            return POOL_FIGHTER;
        case EntityType::PlanetBonus:
            return POOL_PLANET_BONUS;
        case EntityType::PlanetConnection:
            return POOL_PLANET_CONNECTION;
        case EntityType::ResourceAsteroid:
            return POOL_RESOURCE_ASTEROID;
        case EntityType::PipCloud:
            return POOL_PIP_CLOUD;
        case EntityType::Quest:
            return POOL_QUEST;
        case EntityType::Fleet:
            return POOL_FLEET;
        case EntityType::Formation:
            return POOL_FORMATION;
        case EntityType::SpaceMine:
            return POOL_SPACE_MINE;
        case EntityType::StarBase:
            return POOL_STAR_BASE;
        case EntityType::StarBaseUpgrade:
            return POOL_STAR_BASE_UPGRADE;
        // Types that live on the heap and types without classes both end here. ReleaseEntity tells
        // them apart with EntityType::IsSupported.
        default:
            return POOL_NONE;
    }
}

int EntityPool::GetPoolCapacity(PoolIndex poolIndex)
{
    // POOL_NONE is -1 and fails the first test, so an unpooled type has a capacity of 0 instead of
    // reading before the table.
    return poolIndex >= 0 && poolIndex < POOL_COUNT ? POOL_CAPACITIES[poolIndex] : 0;
}

Entity* EntityPool::CreateEntity(const EntityDefName& name)
{
    EntitySystem* const pEntitySystem = EntitySystem::GetActive();
    // A name from a save or a command that the data does not hold is refused here, before its
    // type is looked up.
    if (pEntitySystem == nullptr || name.GetIndex() == -1)
    {
        Report::ErrorBox(L"Entity Ref not found: %s\n", name.GetText());
        return nullptr;
    }
    // The check above left the position cached in the name, so this needs no second search of the
    // manifest.
    const EntityDef* const pDef = pEntitySystem->GetEntityDef(name);
    const EntityType::Enum entityType = pDef->GetEntityType();
    const PoolIndex poolIndex = GetPoolIndex(entityType);

    Entity* newEntity = nullptr;
    VisitEntityTypeClasses(entityType,
                           [&]<typename EntityClass, typename DefClass>()
                           {
                               // CreateEntityDef chose the definition's class for this same type
                               // through the same visitor, so the cast matches the object's real
                               // class.
                               const DefClass& def = static_cast<const DefClass&>(*pDef);
                               if (poolIndex == POOL_NONE)
                               {
                                   newEntity = new EntityClass(def);
                               }
                               else
                               {
                                   newEntity = m_Pools[poolIndex]->New<EntityClass>(def);
                               }
                           });
    // A type without classes never runs the lambda: the pointer is still null, and the count stays
    // as it was.
    ASSERT(newEntity != NULL);
    if (newEntity != nullptr)
    {
        ++m_NumEntitiesCreated;
    }
    return newEntity;
}

void EntityPool::ReleaseEntity(Entity* pEntity)
{
    if (pEntity == nullptr)
    {
        return;
    }
    // The type is read through the definition, so it must be fetched before the entity is deleted,
    // and entities must be released before the entity system unloads its definitions.
    const EntityType::Enum entityType = pEntity->GetEntityDef()->GetEntityType();
    const PoolIndex poolIndex = GetPoolIndex(entityType);
    if (poolIndex != POOL_NONE)
    {
        m_Pools[poolIndex]->Delete(pEntity);
    }
    else if (EntityType::IsSupported(entityType))
    {
        delete pEntity;
    }
    else
    {
        ASSERT(false);
        // CreateEntity makes and counts nothing for a type without classes, so the decrement below
        // is skipped to keep the count true.
        return;
    }
    --m_NumEntitiesCreated;
}

} // namespace Yarv

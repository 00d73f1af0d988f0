/*
 * Checks how EntityPool hands out entities from fixed-size pools, when it turns to the heap, and
 * how its counters follow creation and release. The fixture writes four definitions and a
 * manifest, loads them, then starts the pool, so that the tests create entities by name. Shells
 * are made past their pool's capacity, missions exactly up to it, and a planet is made outside the
 * pools. Entities are released through the same pool object, which should bring its counters back
 * to zero before it shuts down. A separate test without the fixture checks the static mapping from
 * type to pool and capacity.
 */
#include "Kt/Entity/EntityPool.h"
#include "Engine/DataStructures/Pool.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Types/CannonShell.h"
#include "Tests/Engine/Archive/ArchiveTestSupport.h"
#include "Tests/Kt/Entity/EntityDataFixture.h"
#include "Tests/Kt/Entity/Types/PlanetTestData.h"

#include <gtest/gtest.h>
#include <vector>

namespace Yarv
{

namespace
{

using Testing::EntityDataTest;
using Testing::ExpectedReports;

const char* const ENTITY_POOL_FALLBACK_LINE =
    "*** Pool's Allocated Space has been used up.  new / delete is being used as a fallback. ***\n";

int CountEntityPoolFallbackLines(const std::string& output)
{
    int count = 0;
    // The search resumes one character past the last match, so the loop moves on; two printed
    // lines count as 2, and none as 0.
    for (size_t at = output.find(ENTITY_POOL_FALLBACK_LINE); at != std::string::npos;
         at = output.find(ENTITY_POOL_FALLBACK_LINE, at + 1))
    {
        ++count;
    }
    return count;
}

class EntityPoolTest : public EntityDataTest
{
protected:
    // The order matters: definitions and manifest have to be on disk before Load reads them, and
    // the pool starts only once the data is loaded.
    void SetUp() override
    {
        EntityDataTest::SetUp();
        Testing::ArchiveFile shell;
        CannonShellDef().Save(shell.OpenForWrite(FileArchiveSystem::KIND_TEXT));
        // Closed before GetBody, so that the text taken over is the finished archive.
        shell.Close();
        WriteDefinition("Shell.entity", "CannonShell", shell.GetBody());
        WriteDefinition("Siege.entity", "MissionAttackPlanet", "missionType \"AttackPlanet\"\r\n");
        WriteDefinition("Settle.entity", "MissionColonize", "missionType \"Colonize\"\r\n");
        WriteDefinition("Terra.entity", "Planet", Testing::MakePlanetDefinitionKeys(Testing::PlanetTestDefinition()));
        WriteManifest({"Shell.entity", "Siege.entity", "Settle.entity", "Terra.entity"});
        Load();
        m_Pool.StartUp();
    }

    void TearDown() override
    {
        // The reverse of SetUp: the pool goes down while the data its entities were made from is
        // still there.
        m_Pool.ShutDown();
        EntityDataTest::TearDown();
    }

    // Returns the pointers in creation order, so back() is the newest entity. A refused creation
    // would show up as a null element, not as a shorter list.
    std::vector<Entity*> Create(const wchar_t* name, int count)
    {
        std::vector<Entity*> entities;
        for (int i = 0; i < count; ++i)
        {
            entities.push_back(m_Pool.CreateEntity(EntityDefName(name)));
        }
        return entities;
    }

    void Release(const std::vector<Entity*>& entities)
    {
        for (Entity* pEntity : entities)
        {
            m_Pool.ReleaseEntity(pEntity);
        }
    }

    EntityPool m_Pool;
};

TEST_F(EntityPoolTest, UsedUpPoolFallsBackOnTheHeapAndGivesItBack)
{
    const Pool& shells = m_Pool.GetPool(EntityPool::POOL_CANNON_SHELL);
    testing::internal::CaptureStderr();
    // The shell pool has room for 25, so the 26th is the first to come from the heap: 25 fixed, 1
    // dynamic, and the last pointer lies outside the block.
    std::vector<Entity*> created = Create(L"Shell", 26);
    EXPECT_EQ(shells.GetFixedElementCount(), 25u);
    EXPECT_EQ(shells.GetDynamicElementCount(), 1u);
    EXPECT_FALSE(shells.IsInBlock(created.back()));
    created.push_back(m_Pool.CreateEntity(EntityDefName(L"Shell")));
    // Two shells, the 26th and the 27th, came from the heap, yet the warning is printed once.
    EXPECT_EQ(CountEntityPoolFallbackLines(testing::internal::GetCapturedStderr()), 1);
    EXPECT_EQ(m_Pool.GetNumEntitiesCreated(), 27);

    for (Entity* pEntity : created)
    {
        ASSERT_NE(pEntity, nullptr);
        EXPECT_NE(pEntity->GetICannonShellPtr(), nullptr);
        EXPECT_EQ(pEntity->GetEntityID(), -1);
        EXPECT_EQ(pEntity->GetGalaxy(), nullptr);
    }
    // The two heap shells go first, so the dynamic count must reach 0 while the 25 block shells
    // still live. Each is popped as well, or Release would hand it back a second time.
    m_Pool.ReleaseEntity(created.back());
    created.pop_back();
    m_Pool.ReleaseEntity(created.back());
    created.pop_back();
    EXPECT_EQ(shells.GetDynamicElementCount(), 0u);
    Release(created);
    EXPECT_EQ(shells.GetFixedElementCount(), 0u);
    EXPECT_EQ(m_Pool.GetNumEntitiesCreated(), 0);
}

TEST_F(EntityPoolTest, MissionsOfEveryKindShareOnePool)
{
    const Pool& missions = m_Pool.GetPool(EntityPool::POOL_MISSION);
    std::vector<Entity*> sieges = Create(L"Siege", 600);
    std::vector<Entity*> settlers = Create(L"Settle", 400);
    // 600 + 400 fills the mission capacity of 1000 exactly, so the boundary itself must not reach
    // the heap.
    EXPECT_EQ(missions.GetFixedElementCount(), 1000u);
    EXPECT_EQ(missions.GetDynamicElementCount(), 0u);
    EXPECT_NE(sieges.front()->GetIMissionAttackPlanetPtr(), nullptr);
    EXPECT_NE(settlers.front()->GetIMissionColonizePtr(), nullptr);

    // Planets are not pooled.
    Entity* const pPlanet = m_Pool.CreateEntity(EntityDefName(L"Terra"));
    ASSERT_NE(pPlanet, nullptr);
    EXPECT_NE(pPlanet->GetIPlanetPtr(), nullptr);
    // The counter covers entities outside the pools too: 1000 missions and one planet.
    EXPECT_EQ(m_Pool.GetNumEntitiesCreated(), 1001);

    Release(sieges);
    Release(settlers);
    m_Pool.ReleaseEntity(pPlanet);
    EXPECT_EQ(missions.GetFixedElementCount(), 0u);
    EXPECT_EQ(m_Pool.GetNumEntitiesCreated(), 0);
}

TEST_F(EntityPoolTest, NameOutsideTheDataIsRefused)
{
    ExpectedReports reports;
    EXPECT_EQ(m_Pool.CreateEntity(EntityDefName(L"Ghost")), nullptr);
    EXPECT_EQ(m_Pool.CreateEntity(EntityDefName()), nullptr);
    EXPECT_EQ(reports.GetExpressions(),
              (std::vector<std::wstring>{L"Entity Ref not found: Ghost\r\n", L"Entity Ref not found: \r\n"}));
    // A refused name must leave the counter alone, since there is no entity that could be released
    // later.
    EXPECT_EQ(m_Pool.GetNumEntitiesCreated(), 0);
}

TEST(EntityPoolCapacityTest, PoolsServeTheirTypesWithTheirCapacities)
{
    struct Case
    {
        EntityType::Enum type;
        EntityPool::PoolIndex pool;
        int capacity;
    };
    const Case cases[] = {
        {EntityType::Ability, EntityPool::POOL_ABILITY, 5815},
        {EntityType::Weapon, EntityPool::POOL_WEAPON, 19605},
        {EntityType::MissionFosterRelationships, EntityPool::POOL_MISSION, 1000},
        {EntityType::PlanetModuleWeaponDefense, EntityPool::POOL_PLANET_MODULE, 1050},
        {EntityType::StarBaseUpgrade, EntityPool::POOL_STAR_BASE_UPGRADE, 1125},
        {EntityType::Planet, EntityPool::POOL_NONE, 0},
        {EntityType::Player, EntityPool::POOL_NONE, 0},
        {EntityType::ResearchSubject, EntityPool::POOL_NONE, 0},
        {EntityType::Star, EntityPool::POOL_NONE, 0},
        {EntityType::PlanetModuleSpaceMine, EntityPool::POOL_NONE, 0},
    };
    for (const Case& testCase : cases)
    {
        EXPECT_EQ(EntityPool::GetPoolIndex(testCase.type), testCase.pool) << testCase.type;
        // POOL_NONE is a valid argument here and answers 0.
        EXPECT_EQ(EntityPool::GetPoolCapacity(testCase.pool), testCase.capacity) << testCase.type;
    }
    // Every type with classes but the four kept apart has a pool.
    int pooledTypeCount = 0;
    for (int type = 0; type < EntityType::Count; ++type)
    {
        // The comparison adds 1 for a pooled type and 0 otherwise. The loop also visits types
        // without classes, which must answer POOL_NONE for the total to hold.
        pooledTypeCount += EntityPool::GetPoolIndex(static_cast<EntityType::Enum>(type)) != EntityPool::POOL_NONE;
    }
    EXPECT_EQ(pooledTypeCount, 35);
}

} // namespace

} // namespace Yarv

/*
 * Drives a galaxy over a small data set and checks how entities join, are found, leave and are
 * destroyed. CreateEntity hands out an id and leaves the entity pending until
 * FlushCreatedEntities; ReleaseEntity queues it until FlushReleasedEntities, and Update does both
 * flushes, created ones first. A recorder attached as the galaxy's systems logs each add and
 * remove as text, which the tests compare with expected orders. Ids count up from 0 in order of
 * creation, so the tests name entities by literal ids. The last test uses the game's own galaxy to
 * follow event references to entities that leave.
 */
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameEvent.h"
#include "Kt/Core/GameEventSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/EntityPool.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Tests/Engine/Archive/ArchiveTestSupport.h"
#include "Tests/Kt/Entity/Types/CapitalShipTestData.h"
#include "Tests/Kt/Galaxy/GalaxyDataFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

using Testing::ExpectedReports;

// Stands in for the galaxy-wide systems: records what each is told, and runs a test's own work in
// an update step or when an entity leaves (a system that releases what the entity owns).
class EntityRecordingGalaxySystems : public GalaxySystems
{
public:
    void RunUpdateStep(Galaxy& galaxy, GalaxyUpdateStep step, const GalaxyStepTime&) override
    {
        // The other steps are ignored. The callback is tested first because calling an empty
        // std::function throws.
        if (step == GalaxyUpdateStep::SPATIAL && onSpatialStep)
        {
            onSpatialStep(galaxy);
        }
    }

    void AddEntity(Galaxy&, GalaxySystem system, Entity& entity) override
    {
        // An entry is verb, id and system name with single spaces between, such as "add 1 Movers".
        // LogOf and the test of nested releases cut entries apart by this layout, so a change here
        // must be made there too.
        log.push_back(L"add " + std::to_wstring(entity.GetEntityID()) + L" " + GetGalaxySystemName(system));
    }

    void RemoveEntity(Galaxy& galaxy, GalaxySystem system, Entity& entity, bool isReleased) override
    {
        // An entity that leaves through the release queue is logged as "release"; one taken out of
        // the systems with isReleased false is logged as "dead".
        log.push_back(std::wstring(isReleased ? L"release " : L"dead ") + std::to_wstring(entity.GetEntityID()) + L" " +
                      GetGalaxySystemName(system));
        // A leaving entity is passed to one system after another. Acting on a single system
        // releases its children once instead of once per system.
        if (system == GalaxySystem::PARENT)
        {
            const auto children = childrenOf.find(entity.GetEntityID());
            if (children != childrenOf.end())
            {
                for (Entity* pChild : children->second)
                {
                    // This runs while the galaxy is flushing its releases, so the children are
                    // added to the queue that is being worked through.
                    galaxy.ReleaseEntity(pChild);
                }
            }
        }
    }

    // The entries of the log about one entity.
    std::vector<std::wstring> LogOf(int entityID, const wchar_t* verb) const
    {
        std::vector<std::wstring> entries;
        // The space at the end keeps ids apart: without it the prefix "add 1" would also match the
        // entries of entity 10.
        const std::wstring prefix = std::wstring(verb) + L" " + std::to_wstring(entityID) + L" ";
        for (const std::wstring& entry : log)
        {
            if (entry.compare(0, prefix.size(), prefix) == 0)
            {
                // What is left is the bare system name, so the result compares directly with
                // AddOrder or RemoveOrder.
                entries.push_back(entry.substr(prefix.size()));
            }
        }
        return entries;
    }

    // Holds the entries of all entities in the order of the calls, and is not cleared during a
    // test.
    std::vector<std::wstring> log;
    // Tests that capture their own locals by reference empty this again after the update, so that
    // no later step calls into them.
    std::function<void(Galaxy&)> onSpatialStep;
    // Keyed by the parent's id. The pointers are not owned; the galaxy destroys the entities.
    std::map<int, std::vector<Entity*>> childrenOf;
};

// A started galaxy over a small data set of our own: a star, a debris fragment, a capital ship and
// an ability.
class GalaxyEntitiesTest : public Testing::GalaxyDataTest
{
protected:
    void WriteEntityData() override
    {
        // The count must match the number of entityName lines that follow, so a new definition
        // needs its name, a higher count and its own file below.
        WriteFile("dev/DataSource/entity.manifest", "TXT\nentityNameCount 4\nentityName \"TestStar.entity\"\n"
                                                    "entityName \"TestDebris.entity\"\n"
                                                    "entityName \"TestCapitalShip.entity\"\n"
                                                    "entityName \"TestAbility.entity\"\n");
        WriteFile("dev/DataSource/GameInfo/TestStar.entity", "TXT\nentityType \"Star\"\n");
        WriteFile("dev/DataSource/GameInfo/TestDebris.entity", "TXT\nentityType \"Debris\"\n");
        WriteFile("dev/DataSource/GameInfo/TestCapitalShip.entity", Testing::CapitalShipDefinitionText());
        WriteFile("dev/DataSource/GameInfo/TestAbility.entity", "TXT\nentityType \"Ability\"\n");
    }

    void SetUp() override
    {
        // Attached before the base set-up, because that starts the galaxy.
        m_Galaxy.SetSystems(&m_Systems);
        GalaxyDataTest::SetUp();
    }

    void TearDown() override
    {
        // The galaxy is shut down while the recorder is still attached. The recorder must be
        // detached afterwards, since as a member of the derived class it is destroyed before the
        // galaxy in the base class.
        GalaxyDataTest::TearDown();
        m_Galaxy.SetSystems(nullptr);
    }

    // The ids come in the list's own order and are not sorted, so the tests check the order of the
    // list as well.
    std::vector<int> IdsOfType(EntityType::Enum entityType) const
    {
        std::vector<int> ids;
        const EntityList& list = m_Galaxy.GetEntityListOfType(entityType);
        for (EntityList::ConstIterator i = list.Begin(); i != list.End(); ++i)
        {
            ids.push_back((*i)->GetEntityID());
        }
        return ids;
    }

    static std::vector<std::wstring> AddOrder()
    {
        // Written out by hand instead of taken from the enum, so that a change to the order of
        // joining fails a test. It is not the list of all systems: "Players", for one, is told of
        // leaving entities but not of new ones.
        return {L"Attackers",      L"PlanetBombers", L"Buffs",         L"CannonShells", L"Damage",   L"AntiMatterPools",
                L"Movers",         L"Orbits",        L"Orders",        L"Cargo",        L"Debris",   L"Spatial",
                L"SoundPositions", L"Squads",        L"PlanetModules", L"Sensors",      L"AIUpdates"};
    }

    static std::vector<std::wstring> RemoveOrder()
    {
        std::vector<std::wstring> names;
        // An entity leaves each system in the order of the enum, so a new system is covered here
        // without an edit. This needs values that run from 0 to COUNT without gaps.
        for (int i = 0; i < static_cast<int>(GalaxySystem::COUNT); ++i)
        {
            names.push_back(GetGalaxySystemName(static_cast<GalaxySystem>(i)));
        }
        return names;
    }

    EntityRecordingGalaxySystems m_Systems;
};

TEST_F(GalaxyEntitiesTest, EntityCreatedInATickIsFoundOnlyAfterTheFlush)
{
    const EntityDefName star(L"TestStar");
    Entity* pBefore = m_Galaxy.CreateEntity(star);
    m_Galaxy.FlushCreatedEntities();

    Entity* pCreated = nullptr;
    // The star made before the tick has id 0; the step creates debris with id 1 and a star with id
    // 2. Inside the step the new entities already have an id and a galaxy, but neither the lookup
    // nor the list by type shows them until the update flushes.
    m_Systems.onSpatialStep = [&](Galaxy& galaxy)
    {
        pCreated = galaxy.CreateEntity(L"TestDebris");
        galaxy.CreateEntity(star);
        EXPECT_EQ(pCreated->GetEntityID(), 1);
        EXPECT_EQ(pCreated->GetGalaxy(), &galaxy);
        EXPECT_EQ(galaxy.GetEntityByID(1), nullptr);
        EXPECT_EQ(galaxy.GetEntityByID(2), nullptr);
        EXPECT_EQ(galaxy.GetEntityByID(0), pBefore);
        EXPECT_TRUE(galaxy.GetEntityListOfType(EntityType::Debris).Size() == 0);
    };
    m_Galaxy.Update();
    m_Systems.onSpatialStep = nullptr;

    ASSERT_NE(pCreated, nullptr);
    EXPECT_EQ(m_Galaxy.GetEntityByID(1), pCreated);
    EXPECT_EQ(IdsOfType(EntityType::Star), (std::vector<int>{0, 2}));
    EXPECT_EQ(IdsOfType(EntityType::Debris), (std::vector<int>{1}));
    EXPECT_EQ(m_Systems.LogOf(1, L"add"), AddOrder());
    EXPECT_EQ(pCreated->GetEntityDef()->GetCreateCount(), 1);
    // Ids 0, 1 and 2 are used up, so the next is 3.
    EXPECT_EQ(m_Galaxy.GetNextEntityID(), 3);
}

TEST_F(GalaxyEntitiesTest, LookupAnswersOnlyForLiveEntities)
{
    Entity* pLive = m_Galaxy.CreateEntity(L"TestDebris");
    Entity* pReleased = m_Galaxy.CreateEntity(L"TestDebris");
    m_Galaxy.FlushCreatedEntities();
    Entity* pPending = m_Galaxy.CreateEntity(L"TestDebris");
    // From here on the entity counts as released and the lookup no longer finds it, although it is
    // destroyed only at the flush.
    m_Galaxy.ReleaseEntity(pReleased);

    struct Case
    {
        int entityID;
        Entity* pExpected;
    };
    // In turn: below the range, live, queued for release, still pending, the next id not yet
    // handed out, and an id far past the end. Only the live one is found.
    const Case cases[] = {{-1, nullptr}, {0, pLive}, {1, nullptr}, {2, nullptr}, {3, nullptr}, {1 << 30, nullptr}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.entityID);
        EXPECT_EQ(m_Galaxy.GetEntityByID(c.entityID), c.pExpected);
    }
    EXPECT_EQ(pPending->GetEntityID(), 2);
    EXPECT_TRUE(m_Galaxy.IsEntityReleased(pReleased));
    EXPECT_FALSE(m_Galaxy.IsEntityReleased(pLive));
    EXPECT_FALSE(m_Galaxy.IsEntityReleased(pPending));
    m_Galaxy.FlushCreatedEntities();
    m_Galaxy.FlushReleasedEntities();
    EXPECT_EQ(m_Galaxy.GetEntityByID(2), pPending);
}

TEST_F(GalaxyEntitiesTest, ReleasingTwiceQueuesOnceAndTheEntityLeavesAtTheFlush)
{
    Entity* pFirst = m_Galaxy.CreateEntity(L"TestCapitalShip");
    Entity* pSecond = m_Galaxy.CreateEntity(L"TestCapitalShip");
    Entity* pThird = m_Galaxy.CreateEntity(L"TestCapitalShip");
    m_Galaxy.FlushCreatedEntities();
    // Despite its name the counter falls when an entity is destroyed, so it serves as the number
    // of entities in existence.
    const int created = m_Pool.GetNumEntitiesCreated();

    m_Galaxy.ReleaseEntity(pSecond);
    m_Galaxy.ReleaseEntity(pSecond);
    // Queued, not yet gone: still in memory and in its list, but no longer found.
    EXPECT_EQ(m_Galaxy.GetEntityByID(1), nullptr);
    EXPECT_EQ(m_Pool.GetNumEntitiesCreated(), created);
    EXPECT_EQ(IdsOfType(EntityType::CapitalShip), (std::vector<int>{0, 1, 2}));

    m_Galaxy.FlushReleasedEntities();
    // Equality with one full pass over the systems also proves that the second release added
    // nothing; a double removal would list the names twice.
    EXPECT_EQ(m_Systems.LogOf(1, L"release"), RemoveOrder());
    EXPECT_EQ(m_Pool.GetNumEntitiesCreated(), created - 1);
    EXPECT_EQ(IdsOfType(EntityType::CapitalShip), (std::vector<int>{0, 2}));
    EXPECT_EQ(m_Galaxy.GetEntityByID(0), pFirst);
    EXPECT_EQ(m_Galaxy.GetEntityByID(2), pThird);
}

TEST_F(GalaxyEntitiesTest, EntityCreatedAndReleasedInOneTickJoinsAndLeavesInTheSameFlushes)
{
    const int created = m_Pool.GetNumEntitiesCreated();
    // The entity is released while still pending. As the update flushes created entities before
    // released ones, it joins every system and then leaves, and no report is raised.
    m_Systems.onSpatialStep = [](Galaxy& galaxy) { galaxy.ReleaseEntity(galaxy.CreateEntity(L"TestDebris")); };
    m_Galaxy.Update();
    m_Systems.onSpatialStep = nullptr;

    EXPECT_EQ(m_Systems.LogOf(0, L"add"), AddOrder());
    EXPECT_EQ(m_Systems.LogOf(0, L"release"), RemoveOrder());
    EXPECT_EQ(m_Pool.GetNumEntitiesCreated(), created);
    EXPECT_TRUE(m_Galaxy.GetEntityListOfType(EntityType::Debris).Size() == 0);
    // The next update finds nothing pending.
    m_Galaxy.Update();
}

TEST_F(GalaxyEntitiesTest, EntitiesReleasedWhileOthersLeaveGoInTheSameFlush)
{
    Entity* pParent = m_Galaxy.CreateEntity(L"TestCapitalShip");
    Entity* pChild = m_Galaxy.CreateEntity(L"TestDebris");
    Entity* pOtherChild = m_Galaxy.CreateEntity(L"TestDebris");
    Entity* pGrandChild = m_Galaxy.CreateEntity(L"TestDebris");
    m_Galaxy.CreateEntity(L"TestDebris");
    m_Galaxy.FlushCreatedEntities();
    // Entity 0 releases 1 and 2 as it leaves, entity 1 then releases 3, and 2 releases itself
    // while already leaving. Entity 4 belongs to nobody and must stay.
    m_Systems.childrenOf[0] = {pChild, pOtherChild};
    m_Systems.childrenOf[1] = {pGrandChild};
    // A child released twice, by its parent and by itself, still leaves once.
    m_Systems.childrenOf[2] = {pOtherChild};
    const int created = m_Pool.GetNumEntitiesCreated();

    m_Galaxy.ReleaseEntity(pParent);
    m_Galaxy.FlushReleasedEntities();

    EXPECT_EQ(m_Pool.GetNumEntitiesCreated(), created - 4);
    EXPECT_EQ(IdsOfType(EntityType::Debris), (std::vector<int>{4}));
    EXPECT_TRUE(m_Galaxy.GetEntityListOfType(EntityType::CapitalShip).Size() == 0);
    std::vector<std::wstring> leaving;
    for (const std::wstring& entry : m_Systems.log)
    {
        // Picks one entry per leaving entity, the one for "Players". The id starts after the 8
        // characters of "release " and ends at the next space, so "release 3 Players" gives "3".
        if (entry.compare(0, 8, L"release ") == 0 && entry.find(L" Players") != std::wstring::npos)
        {
            leaving.push_back(entry.substr(8, entry.find(L' ', 8) - 8));
        }
    }
    // First in, first out: both children of 0 leave before the grandchild that 1 added behind
    // them.
    EXPECT_EQ(leaving, (std::vector<std::wstring>{L"0", L"1", L"2", L"3"}));
}

TEST_F(GalaxyEntitiesTest, EntityDestroyedBeforeItJoinedIsDroppedFromThePendingList)
{
    const int created = m_Pool.GetNumEntitiesCreated();
    Entity* pEntity = m_Galaxy.CreateEntity(L"TestDebris");
    m_Galaxy.ReleaseEntity(pEntity);
    {
        // Here the released entities are flushed first, the reverse of what Update does. The
        // galaxy reports the condition that failed, still destroys the entity and takes it off the
        // pending list, so the later flush of created entities has nothing to add.
        ExpectedReports reports;
        m_Galaxy.FlushReleasedEntities();
        EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"!m_CreatedEntities.Contains(*i)"}));
    }
    m_Galaxy.FlushCreatedEntities();
    EXPECT_EQ(m_Pool.GetNumEntitiesCreated(), created);
    EXPECT_TRUE(m_Galaxy.GetEntityListOfType(EntityType::Debris).Size() == 0);
    EXPECT_TRUE(m_Systems.LogOf(0, L"add").empty());
}

TEST_F(GalaxyEntitiesTest, ShutDownDestroysEveryEntityAndTheNextGameCountsFromZero)
{
    for (const wchar_t* name : {L"TestStar", L"TestDebris", L"TestCapitalShip", L"TestStar"})
    {
        m_Galaxy.CreateEntity(name);
    }
    m_Galaxy.FlushCreatedEntities();
    // Pending entities go too.
    m_Galaxy.CreateEntity(L"TestDebris");
    m_Galaxy.ShutDown(false);

    EXPECT_FALSE(m_Galaxy.IsStartedUp());
    EXPECT_EQ(m_Pool.GetNumEntitiesCreated(), 0);
    EXPECT_EQ(m_Galaxy.GetNextEntityID(), 0);
    for (int entityType = 0; entityType < EntityType::Count; ++entityType)
    {
        EXPECT_EQ(m_Galaxy.GetEntityListOfType(static_cast<EntityType::Enum>(entityType)).Size(), 0);
    }
    EXPECT_EQ(m_Galaxy.GetEntityByID(0), nullptr);
    // A galaxy that a refused load shut down is shut down again by the game's release: nothing is
    // left to do.
    {
        // The recorder of reports proves the second shut-down silent: a count of 0 means that no
        // check failed.
        ExpectedReports reports;
        m_Galaxy.ShutDown(false);
        EXPECT_EQ(reports.GetCount(), 0);
    }
    EXPECT_FALSE(m_Galaxy.IsStartedUp());

    m_Galaxy.StartUp();
    EXPECT_EQ(m_Galaxy.CreateEntity(L"TestStar")->GetEntityID(), 0);
    m_Galaxy.FlushCreatedEntities();
    EXPECT_EQ(IdsOfType(EntityType::Star), (std::vector<int>{0}));
}

// Abilities go with their carriers; one left behind by its owner is reported at shut-down and
// destroyed all the same, so that the next game starts empty.
TEST_F(GalaxyEntitiesTest, ShutDownDestroysEntitiesTheirOwnersLeftBehind)
{
    m_Galaxy.CreateEntity(L"TestAbility");
    m_Galaxy.CreateEntity(L"TestDebris");
    m_Galaxy.FlushCreatedEntities();
    {
        // Two entities are left, but a single report is expected: the debris is destroyed in the
        // normal course, and only the list of abilities is found not empty.
        ExpectedReports reports;
        m_Galaxy.ShutDown(false);
        EXPECT_EQ(reports.GetExpressions(),
                  (std::vector<std::wstring>{L"m_EntityListOfType.At(entityType).Size() == 0"}));
    }
    EXPECT_EQ(m_Pool.GetNumEntitiesCreated(), 0);
    EXPECT_EQ(m_Galaxy.GetEntityListOfType(EntityType::Ability).Size(), 0);
    m_Galaxy.StartUp();
    EXPECT_EQ(m_Galaxy.CreateEntity(L"TestDebris")->GetEntityID(), 0);
}

TEST_F(GalaxyEntitiesTest, UpdateOfAStoppedGalaxyRunsNoStep)
{
    // The fixture's TearDown shuts down only a started galaxy, so stopping it here is not repeated
    // there.
    m_Galaxy.ShutDown(false);
    bool hasRun = false;
    m_Systems.onSpatialStep = [&hasRun](Galaxy&) { hasRun = true; };
    m_Galaxy.Update();
    EXPECT_FALSE(hasRun);
}

// A saved game's events, one per category, each about one entity.
class SavedGameEvents : public Archivable
{
public:
    // Empty because this class only writes. The saved block is read back by the GameEventSystem
    // itself.
    void Load(Archive&) override {}
    void Save(Archive& archive) const override
    {
        // The names and the order of these entries have to match what GameEventSystem reads from
        // its block.
        archive.WriteInt(L"nextInstanceId", GameEventCategory::Count);
        for (int category = 0; category < GameEventCategory::Count; ++category)
        {
            archive.WriteBlock(GameEventCategory::ToString(static_cast<GameEventCategory::Enum>(category)),
                               categories[category]);
        }
    }

    GameEventSystem::CategoryInfo categories[GameEventCategory::Count];
};

// The game's galaxy tells the game of every entity that leaves it, released or dead, and the
// game's events stop pointing at it; the others keep their entity.
TEST_F(GalaxyEntitiesTest, GameForgetsTheEntitiesThatLeaveItsGalaxy)
{
    // The game's galaxy is used instead of the fixture's, so this test must start and stop it and
    // its entity pool itself.
    Galaxy& galaxy = g_Game.GetGalaxy();
    g_Game.GetEntityPool().StartUp();
    galaxy.StartUp();
    Entity* const pReleased = galaxy.CreateEntity(L"TestCapitalShip");
    Entity* const pDead = galaxy.CreateEntity(L"TestCapitalShip");
    Entity* const pKept = galaxy.CreateEntity(L"TestStar");
    galaxy.FlushCreatedEntities();

    GameEventSystem& events = g_Game.GetGameEventSystem();
    {
        SavedGameEvents saved;
        Entity* const focus[] = {pReleased, pDead, pKept};
        for (int i = 0; i < 3; ++i)
        {
            // Categories 0, 1 and 2 get one event each, with the instance ids 0, 1 and 2, all
            // below the nextInstanceId that is saved.
            GameEvent event(GameEventType::GameStart, L"notice", focus[i]);
            event.instanceId = i;
            saved.categories[i].gameEvents.PushBack(event);
        }
        Testing::ArchiveFile file;
        file.OpenForWrite(FileArchiveSystem::KIND_TEXT).WriteBlock(L"gameEventSystem", saved);
        // Closed before it is opened for reading, so that the whole text is in the file.
        file.Close();
        file.OpenForRead()->ReadBlock(L"gameEventSystem", events);
        events.ResolveLoadedEntities();
    }
    const auto focusEntities = [&events]()
    {
        std::vector<Entity*> entities;
        for (int category = 0; category < 3; ++category)
        {
            const auto categoryEnum = static_cast<GameEventCategory::Enum>(category);
            EXPECT_EQ(events.GetEventCount(categoryEnum), 1);
            // The count is checked before the access, so an empty category gives a null entry and
            // a failed expectation instead of a read past the end.
            entities.push_back(events.GetEventCount(categoryEnum) > 0 ? events.GetEvent(categoryEnum, 0).focusEntity
                                                                      : nullptr);
        }
        return entities;
    };
    ASSERT_EQ(focusEntities(), (std::vector<Entity*>{pReleased, pDead, pKept}));

    // The dead entity leaves the systems but is not queued for release, so it still exists when
    // its event lets go of it. The shut-down below destroys it.
    galaxy.RemoveEntityFromSystems(*pDead, false);
    galaxy.ReleaseEntity(pReleased);
    galaxy.FlushReleasedEntities();
    EXPECT_EQ(focusEntities(), (std::vector<Entity*>{nullptr, nullptr, pKept}));

    events.Reset();
    galaxy.ShutDown(false);
    g_Game.GetEntityPool().ShutDown();
}

} // namespace
} // namespace Yarv

/*
 * Checks how game events are listed, dropped, expired, cycled and saved, and how a fleet is
 * classified. Most tests write their rules as definitions into a text archive, let the system read
 * them back, add events, and then look at the category lists, the stamps on the planets and the
 * sounds noted by a fake environment. Definitions must be changed before they are loaded, since
 * the system only sees what was in the file. The global clock and the static switch for archiving
 * local state are shared by all tests, so whoever changes them has to put them back.
 */
#include "Kt/Core/GameEventSystem.h"

#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Core/GameEventEnvironment.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IArchive.h"
#include "Kt/Entity/Interfaces/ICapitalShip.h"
#include "Kt/Entity/Interfaces/ICheckSum.h"
#include "Kt/Entity/Interfaces/IFrigate.h"
#include "Kt/Entity/Interfaces/IGameEvent.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Tests/Engine/Archive/ArchiveTestSupport.h"
#include "Tests/Engine/File/DataTreeFixture.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace Yarv
{

// Named rather than anonymous: the fixture below holds these types.
namespace GameEventSystemTesting
{

using Type = GameEventType::Enum;

class TestDef : public EntityDef
{
public:
    void Load(Archive&) override {}
    void Save(Archive&) const override {}
};

// One definition serves all the test entities. It is made on the first call and lives until the
// program ends, so it outlasts any entity built in a test body.
const TestDef& GetTestDef()
{
    static TestDef def;
    return def;
}

// An entity that is its own orbit body and can hold event stamps. The getters for the two
// interfaces return this, and FakeEnvironment::GetOrbitBody relies on that: a non-null orbit body
// pointer is how it tells a planet from a ship.
class TestPlanet : public Entity, public IOrbitBody, public IGameEvent
{
public:
    explicit TestPlanet(int entityID) : Entity(GetTestDef()), IOrbitBody(this), IGameEvent(this)
    {
        // The id is set without a galaxy, so these entities can be made on the stack and found
        // only through the maps of the fake environment.
        SetGalaxyAndEntityID(entityID, nullptr);
    }
    IOrbitBody* GetIOrbitBodyPtr() override { return this; }
    const IOrbitBody* GetIOrbitBodyPtr() const override { return this; }
    IGameEvent* GetIGameEventPtr() override { return this; }
    const IGameEvent* GetIGameEventPtr() const override { return this; }
};

class TestFrigate : public Entity, public IFrigate
{
public:
    // The definition is static because the base parts are built before any ordinary member: it
    // already exists when it is handed to IFrigate here.
    explicit TestFrigate(int entityID) : Entity(GetTestDef()), IFrigate(this, m_Definition)
    {
        SetGalaxyAndEntityID(entityID, nullptr);
    }
    IFrigate* GetIFrigatePtr() override { return this; }
    const IFrigate* GetIFrigatePtr() const override { return this; }

private:
    // Only referred to until the frigate part reads it.
    static inline const IFrigateDefinition m_Definition{};
};

// Built like TestFrigate, but it answers as a capital ship, which lets the fleet tests tell the
// two apart by interface and not by strength alone.
class TestCapitalShip : public Entity, public ICapitalShip
{
public:
    explicit TestCapitalShip(int entityID) : Entity(GetTestDef()), ICapitalShip(this, m_Definition)
    {
        SetGalaxyAndEntityID(entityID, nullptr);
    }
    ICapitalShip* GetICapitalShipPtr() override { return this; }
    const ICapitalShip* GetICapitalShipPtr() const override { return this; }

private:
    static inline const ICapitalShipDefinition m_Definition{};
};

// A world of a few planets and ships, a local player, a camera and a selection, all set by the test.
class FakeEnvironment : public GameEventEnvironment
{
public:
    int32_t GetLocalPlayerIndex() const override { return localPlayer; }
    bool IsSimulationStarted() const override { return isSimulationStarted; }
    Entity* GetOrbitBody(Entity* pEntity) const override
    {
        // An orbit body is its own place, so it needs no entry in location. Anything else is
        // looked up there, and an entity without an entry, or a null one, has no orbit body.
        if (pEntity != nullptr && pEntity->GetIOrbitBodyPtr() != nullptr)
        {
            return pEntity;
        }
        const auto found = location.find(pEntity);
        return found != location.end() ? found->second : nullptr;
    }
    // A ship's parent is the planet it is at; an orbit body has none.
    Entity* GetParent(Entity* pEntity) const override
    {
        const auto found = location.find(pEntity);
        return found != location.end() ? found->second : nullptr;
    }
    Entity* GetCameraFocusEntity() const override { return pCameraFocus; }
    // Near means exactly the focused entity here, so one pointer sets both the focus and the view
    // conditions of a test.
    bool IsCameraNearOrbitBody(Entity* pOrbitBody) const override { return pOrbitBody == pCameraFocus; }
    bool IsSelected(Entity* pEntity) const override { return selection.count(pEntity) > 0; }
    bool IsAnySelected() const override { return !selection.empty(); }
    void ClearSelection() override { selection.clear(); }
    void AddToSelection(Entity* pEntity) override { selection.insert(pEntity); }
    void RemoveFromSelection(Entity* pEntity) override { selection.erase(pEntity); }
    bool IsShiftDown() const override { return false; }
    bool IsActionTargeting() const override { return false; }
    void SetActionTarget(Entity*) override {}
    void OnRespondedToGameEvent() override {}
    void PerformFocusAction(const GameEvent&) override {}
    // Sounds are kept in the order they were asked for, which also shows the events that were
    // accepted but not listed. Resetting the event system does not empty this list.
    void PlayEventSound(Type type, int32_t) override { sounds.push_back(type); }
    void OnNewPlanetDiscovered(int32_t) override {}
    int32_t GetOwnerPlayerIndex(Entity*) const override { return -1; }
    bool IsFriendlyOrbitBody(Entity* pOrbitBody) const override { return friendlyOrbitBodies.count(pOrbitBody) > 0; }
    // Both the place and the player are ignored: whatever the test put into fleet is returned, in
    // that order. The output is cleared first, so entries left from an earlier call cannot be
    // counted again.
    void GetPlayerEntitiesAtOrbitBody(Entity*, int32_t, DynamicVector<Entity*, 1>& entities) const override
    {
        entities.Clear();
        for (Entity* pEntity : fleet)
        {
            entities.PushBack(pEntity);
        }
    }
    // An entity without an entry counts as strength 0, so a test has to give a strength to each
    // ship that should weigh in.
    float GetFleetStrength(Entity* pEntity) const override
    {
        return strength.count(pEntity) ? strength.at(pEntity) : 0.0f;
    }
    bool IsScout(Entity* pEntity) const override { return scouts.count(pEntity) > 0; }
    bool IsFriendlyEntityDetected(Entity*) const override { return false; }
    Entity* FindEntity(int32_t entityID) const override
    {
        const auto found = byID.find(entityID);
        return found != byID.end() ? found->second : nullptr;
    }

    int32_t localPlayer = 0;
    bool isSimulationStarted = true;
    Entity* pCameraFocus = nullptr;
    std::map<Entity*, Entity*> location;
    std::set<Entity*> selection;
    std::vector<Type> sounds;
    std::set<Entity*> friendlyOrbitBodies;
    std::vector<Entity*> fleet;
    std::map<Entity*, float> strength;
    std::set<Entity*> scouts;
    std::map<int32_t, Entity*> byID;
};

// The plain form of a cull list as the tests write it. The order of the kinds matters, because it
// decides which of them get the places first.
struct CullListData
{
    int maxCount;
    std::vector<Type> kinds;
};

// The event system's data written as its file, with the given definitions and cull lists, and
// read back through the system's own reader.
void LoadTestData(GameEventSystem& system, const std::map<Type, GameEventDef*>& defs,
                  const std::vector<CullListData>& cullLists)
{
    Testing::ArchiveFile file("test.gameeventdata");
    FileArchive& writer = file.OpenForWrite(FileArchiveSystem::KIND_TEXT);
    writer.WriteFloat(L"resetSelectedGameEventTime", 8.0f);
    writer.WriteFloat(L"showNewGameEventTime", 6.0f);
    writer.WriteFloat(L"fadeGameEventTime", 2.0f);
    // The expiry test depends on this value: an event added at 1.0 seconds is due for removal from
    // 301.0 on.
    writer.WriteFloat(L"removeExpiredGameEventTime", 300.0f);
    const GameEventDef plain;
    wchar_t key[96];
    // A block is written for every kind, not only for those in defs. A kind the test leaves out
    // gets a default definition, so the reader finds each key it could ask for.
    for (int type = 0; type < GameEventType::Count; ++type)
    {
        const auto found = defs.find(static_cast<Type>(type));
        String::Format(key, L"GameEventDef:%s", GameEventType::ToString(static_cast<Type>(type)));
        writer.WriteBlock(key, found != defs.end() ? *found->second : plain);
    }
    // The count goes ahead of the blocks and is taken from the test's list as it is, even above
    // what the system can hold. The test of surplus cull lists needs that.
    writer.WriteInt(L"cullLists", static_cast<int>(cullLists.size()));
    for (const CullListData& wanted : cullLists)
    {
        GameEventCullList cullList;
        cullList.maxCount = wanted.maxCount;
        for (Type kind : wanted.kinds)
        {
            cullList.eventTypes.PushBack(kind);
        }
        writer.WriteBlock(L"cullList", cullList);
    }
    // Closing ends the writing before the same file is opened for reading. The system gets its own
    // values from it, so changing a GameEventDef of the test afterwards has no effect until the
    // next load.
    file.Close();
    system.ReadData(*file.OpenForRead());
}

// The throttle time defaults to 0, so a test can add the same kind repeatedly without waiting
// unless it asks for a throttle.
GameEventDef MakeDef(GameEventCategory::Enum category, float entityThrottleTime = 0.0f)
{
    GameEventDef def;
    def.categoryId = category;
    def.hudButtonBrush = L"GameEvent_Test";
    def.entityThrottleTime = entityThrottleTime;
    return def;
}

// Three different kinds whose rules come from the test and not from the game's data. Their
// listing, throttling and removal follow the definitions loaded for them.
constexpr Type KIND_A = GameEventType::ModuleComplete;
constexpr Type KIND_B = GameEventType::ResearchComplete;
constexpr Type KIND_C = GameEventType::PlanetUpgradeComplete;

// Reads a category from index 0, the oldest event, to the newest, so a whole list can be compared
// with an expected sequence in one check.
std::vector<Type> KindsOf(const GameEventSystem& system, GameEventCategory::Enum category)
{
    std::vector<Type> kinds;
    for (int i = 0; i < system.GetEventCount(category); ++i)
    {
        kinds.push_back(system.GetEvent(category, i).type);
    }
    return kinds;
}

} // namespace GameEventSystemTesting

using namespace GameEventSystemTesting;

// Gives each test a fresh system with a fake environment and three definitions it may alter before
// loading. The environment is declared ahead of the system because the system is constructed from
// it, and members are destroyed in the reverse order, so it also outlives the system.
class GameEventSystemTest : public ::testing::Test
{
protected:
    // Starts each test at 1.0 seconds, the stamp several tests expect on events added without
    // moving the clock. TearDown returns the shared clock to zero for the tests that follow.
    void SetUp() override { SetTime(100, 1.0); }
    void TearDown() override { SetTime(0, 0.0); }

    // Sets tick and seconds together; the tests keep them at 100 ticks a second, as in 30150 and
    // 301.5. Whatever the clock writes to stderr during the change is captured and dropped, so
    // jumps in time do not fill the test output.
    static void SetTime(int tick, double seconds)
    {
        testing::internal::CaptureStderr();
        g_TimeSystem.SetGameTime(tick, seconds);
        testing::internal::GetCapturedStderr();
    }

    // Three kinds in the Production list; more rules per test.
    void LoadProductionKinds(const std::vector<CullListData>& cullLists = {})
    {
        LoadTestData(m_System, {{KIND_A, &m_DefA}, {KIND_B, &m_DefB}, {KIND_C, &m_DefC}}, cullLists);
    }

    FakeEnvironment m_Environment;
    GameEventSystem m_System{m_Environment};
    GameEventDef m_DefA = MakeDef(GameEventCategory::Production);
    GameEventDef m_DefB = MakeDef(GameEventCategory::Production);
    GameEventDef m_DefC = MakeDef(GameEventCategory::Production);
};

// Cull lists keep at most maxCount events of their kinds, counted together; the kinds listed first
// win the places, and kinds outside every list are left alone.
TEST_F(GameEventSystemTest, CullListsKeepTheRightEvents)
{
    // Kinds written as letters: A, B and C, oldest event first.
    struct Case
    {
        const char* name;
        int maxCount;
        const char* listKinds;
        const char* added;
        const char* kept;
    };
    // In the first case four events compete for two places: A is listed first, both A events take
    // them and both B events go. With the order BA the same events leave BB. In the third case the
    // older A goes, while C stays because no list names it. A count of -1 removes even the last A.
    const Case cases[] = {
        {"two places for A and B: the A events take both", 2, "AB", "ABAB", "AA"},
        {"two places, B listed first", 2, "BA", "ABAB", "BB"},
        {"the newest ones stay", 1, "A", "ACA", "CA"},
        {"no places: every event of the kinds goes", -1, "A", "ACAB", "CB"},
        {"no kinds: nothing culled", 0, "", "AB", "AB"},
    };
    const auto toKinds = [](const char* letters)
    {
        std::vector<Type> kinds;
        for (const char* p = letters; *p != 0; ++p)
        {
            // Any letter other than A or B becomes kind C, so a new case must keep to these three
            // letters.
            kinds.push_back(*p == 'A' ? KIND_A : (*p == 'B' ? KIND_B : KIND_C));
        }
        return kinds;
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        // The same system is used for all cases, so the events of the previous case have to go
        // before the new lists are loaded.
        m_System.Reset();
        LoadProductionKinds({{testCase.maxCount, toKinds(testCase.listKinds)}});
        for (Type kind : toKinds(testCase.added))
        {
            m_System.AddEvent(GameEvent(kind, L"notice"));
        }
        EXPECT_EQ(KindsOf(m_System, GameEventCategory::Production), toKinds(testCase.kept));
    }
}

// The eleventh event of a category pushes out the oldest; a kind that replaces similar events
// removes them only after that push.
TEST_F(GameEventSystemTest, EleventhEventPushesOutTheOldest)
{
    // This must be set before LoadProductionKinds, which is what carries it into the system.
    m_DefB.shouldRemoveAllSimilarEvents = true;
    LoadProductionKinds();
    TestPlanet planet(7);
    for (int i = 0; i < 10; ++i)
    {
        m_System.AddEvent(GameEvent(KIND_A, L"notice"));
    }
    ASSERT_EQ(m_System.GetEventCount(GameEventCategory::Production), 10);
    m_System.AddEvent(GameEvent(KIND_A, L"eleventh"));
    ASSERT_EQ(m_System.GetEventCount(GameEventCategory::Production), 10);
    // Ids start at 0, so eleven events got 0 to 10. With 0 pushed out, the oldest left is 1 and
    // the next free id is 11. The push does not renumber the others.
    EXPECT_EQ(m_System.GetEvent(GameEventCategory::Production, 0).instanceId, 1);
    EXPECT_STREQ(m_System.GetEvent(GameEventCategory::Production, 9).contextString.GetText(), L"eleventh");
    EXPECT_EQ(m_System.GetNextInstanceId(), 11);

    // Similar events are those of the kind about the same place.
    m_System.Reset();
    // The reset empties the lists but keeps the loaded rules, so kind B still removes similar
    // events. When "here again" arrives, only "here" matches in both kind and planet. "there" is
    // about another planet and "other kind" is of kind A, so both stay.
    TestPlanet otherPlanet(8);
    m_System.AddEvent(GameEvent(KIND_B, L"here", &planet));
    m_System.AddEvent(GameEvent(KIND_B, L"there", &otherPlanet));
    m_System.AddEvent(GameEvent(KIND_A, L"other kind", &planet));
    m_System.AddEvent(GameEvent(KIND_B, L"here again", &planet));
    const std::vector<Type> kept = {KIND_B, KIND_A, KIND_B};
    EXPECT_EQ(KindsOf(m_System, GameEventCategory::Production), kept);
    EXPECT_STREQ(m_System.GetEvent(GameEventCategory::Production, 0).contextString.GetText(), L"there");
}

// Events about one planet within the throttle time are dropped; exactly at it, accepted. The stamps
// live on the planet, shared kinds stamp each other, and an unlisted kind stamps and sounds only.
TEST_F(GameEventSystemTest, ThrottlePerOrbitBody)
{
    m_DefA.entityThrottleTime = 30.0f;
    // An accepted event of kind A also stamps kind B on the same planet. Kind B is then measured
    // against that stamp with its own 20 seconds, not the 30 of kind A.
    m_DefA.thottleSharedGameEventId = KIND_B;
    m_DefB.entityThrottleTime = 20.0f;
    m_DefC.categoryId = GameEventCategory::Invalid;
    m_DefC.entityThrottleTime = 30.0f;
    LoadProductionKinds();
    TestPlanet planet(1);
    TestPlanet otherPlanet(2);
    TestFrigate frigate(3);
    m_Environment.location[&frigate] = &planet;

    struct Step
    {
        const char* name;
        double time;
        Type kind;
        Entity* pFocus;
        bool isListed;
    };
    // Kind A is stamped at 100, so 129.75 is 29.75 seconds later and dropped, while 130 is exactly
    // 30 and accepted. That stamps kind B at 130 too: 149.75 is 19.75 later and dropped, 150 is 20
    // and accepted. A dropped event must not stamp, or the retry a quarter second later would
    // fail. All times are multiples of a quarter, which floats hold exactly.
    const Step steps[] = {
        {"first event at the planet", 100.0, KIND_A, &planet, true},
        {"a ship at the same planet, just inside the throttle", 129.75, KIND_A, &frigate, false},
        {"another planet is not throttled", 129.75, KIND_A, &otherPlanet, true},
        {"exactly the throttle time later", 130.0, KIND_A, &frigate, true},
        {"the shared kind is stamped too", 149.75, KIND_B, &planet, false},
        {"the shared kind after its own throttle", 150.0, KIND_B, &planet, true},
        {"an unlisted kind is never listed", 150.0, KIND_C, &planet, false},
    };
    int listedCount = 0;
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        SetTime(static_cast<int>(step.time * 100.0), step.time);
        const int32_t nextId = m_System.GetNextInstanceId();
        m_System.AddEvent(GameEvent(step.kind, L"notice", step.pFocus));
        listedCount += step.isListed ? 1 : 0;
        EXPECT_EQ(m_System.GetEventCount(GameEventCategory::Production), listedCount);
        // An event that is throttled or unlisted must not use up an instance id either.
        EXPECT_EQ(m_System.GetNextInstanceId(), nextId + (step.isListed ? 1 : 0));
    }
    EXPECT_EQ(planet.GetLastEventTime(KIND_C), 150.0f);
    // Seven steps give five sounds: the two throttled events are silent, and the unlisted kind C
    // is heard although it is in no list.
    const std::vector<Type> sounded = {KIND_A, KIND_A, KIND_A, KIND_B, KIND_C};
    EXPECT_EQ(m_Environment.sounds, sounded);

    // Watching without a seat, or before the simulation runs, changes nothing at all.
    for (int i = 0; i < 2; ++i)
    {
        // The first pass has no local player but a running simulation, the second a player but no
        // simulation, so each condition is tested alone. At 500 seconds the throttle from 129.75
        // is long over and cannot be what stops the event.
        m_Environment.localPlayer = i == 0 ? -1 : 0;
        m_Environment.isSimulationStarted = i == 0;
        SetTime(50000, 500.0);
        m_System.AddEvent(GameEvent(KIND_A, L"unseen", &otherPlanet));
        EXPECT_EQ(otherPlanet.GetLastEventTime(KIND_A), 129.75f);
        EXPECT_EQ(m_System.GetEventCount(GameEventCategory::Production), listedCount);
    }
}

// The conditions of a kind that drop an event the player needs no telling about. An event dropped
// because the camera is on its planet still counts against a repeat there.
TEST_F(GameEventSystemTest, ConditionsOfAKind)
{
    enum Condition
    {
        NOT_FOCUSED,
        SELECTED,
        NOT_IN_VIEW
    };
    struct Case
    {
        const char* name;
        Condition condition;
        bool isCameraOnPlanet;
        bool isShipSelected;
        bool isListed;
        bool isStamped;
    };
    // Only the focus condition stamps the planet while dropping the event. The selection and view
    // conditions leave no stamp, so a later event there is not held back by one that was never
    // shown.
    const Case cases[] = {
        {"not if focused, camera on the planet", NOT_FOCUSED, true, false, false, true},
        {"not if focused, camera elsewhere", NOT_FOCUSED, false, false, true, true},
        {"only if selected, not selected", SELECTED, false, false, false, false},
        {"only if selected, selected", SELECTED, false, true, true, true},
        {"not if in view, camera near the planet", NOT_IN_VIEW, true, false, false, false},
        {"not if in view, camera elsewhere", NOT_IN_VIEW, false, false, true, true},
    };
    TestPlanet planet(1);
    TestPlanet elsewhere(2);
    TestFrigate frigate(3);
    m_Environment.location[&frigate] = &planet;
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        GameEventDef def = MakeDef(GameEventCategory::Threat, 10.0f);
        // Exactly one of the three conditions is on in each case, so a dropped event can be traced
        // to it.
        def.onlyAddIfNotFocused = testCase.condition == NOT_FOCUSED;
        def.onlyAddIfSelected = testCase.condition == SELECTED;
        def.onlyAddIfNotInView = testCase.condition == NOT_IN_VIEW;
        m_System.Reset();
        LoadTestData(m_System, {{KIND_A, &def}}, {});
        // The planet is shared by all cases and the clock stands still, so a stamp from the case
        // before would throttle this event with its 10 seconds. NEVER also serves as the mark for
        // a planet that was not stamped.
        planet.SetLastEventTime(KIND_A, IGameEvent::NEVER);
        m_Environment.pCameraFocus = testCase.isCameraOnPlanet ? static_cast<Entity*>(&planet) : &elsewhere;
        m_Environment.selection.clear();
        if (testCase.isShipSelected)
        {
            m_Environment.selection.insert(&frigate);
        }
        // The event is about the ship while the camera looks at planets, so the focus and view
        // conditions have to go through the orbit body of the ship. The selection is checked on
        // the ship itself.
        m_System.AddEvent(GameEvent(KIND_A, L"notice", &frigate));
        EXPECT_EQ(m_System.GetEventCount(GameEventCategory::Threat), testCase.isListed ? 1 : 0);
        EXPECT_EQ(planet.GetLastEventTime(KIND_A), testCase.isStamped ? 1.0f : IGameEvent::NEVER);
    }
}

// An entity that leaves the galaxy is forgotten by every event: a focus falls back to what held the
// entity (a ship's planet), or to nothing; a throttle entity is dropped.
TEST_F(GameEventSystemTest, ReleasedEntityIsNoLongerPointedAt)
{
    LoadProductionKinds();
    TestPlanet planet(1);
    TestPlanet otherPlanet(2);
    TestFrigate frigate(3);
    m_Environment.location[&frigate] = &planet;
    for (const Type kind : {KIND_A, KIND_B, KIND_C})
    {
        planet.SetLastEventTime(kind, IGameEvent::NEVER);
        otherPlanet.SetLastEventTime(kind, IGameEvent::NEVER);
    }
    m_System.AddEvent(GameEvent(KIND_A, L"ship", &frigate));
    m_System.AddEvent(GameEvent(KIND_B, L"planet", &planet));
    // The last argument is the throttle entity, separate from the focus. It lets the test release
    // an entity that an event refers to without being about it.
    m_System.AddEvent(GameEvent(KIND_C, L"built", &otherPlanet, &frigate));
    ASSERT_EQ(m_System.GetEventCount(GameEventCategory::Production), 3);
    // Collects the pointers anew on each call, because every release changes the events in place.
    const auto focusAndThrottle = [this]()
    {
        std::vector<std::pair<Entity*, Entity*>> pointers;
        for (int i = 0; i < m_System.GetEventCount(GameEventCategory::Production); ++i)
        {
            const GameEvent& event = m_System.GetEvent(GameEventCategory::Production, i);
            pointers.emplace_back(event.focusEntity, event.throttleEntity);
        }
        return pointers;
    };

    m_System.OnEntityReleased(&frigate);
    using Pointers = std::vector<std::pair<Entity*, Entity*>>;
    // The ship's event now points at the planet, while the throttle entity of the third event
    // becomes null without any fallback. The parentheses around the expected value keep the
    // preprocessor from splitting it at the commas inside the braces.
    EXPECT_EQ(focusAndThrottle(), (Pointers{{&planet, nullptr}, {&planet, nullptr}, {&otherPlanet, nullptr}}));

    // The fake environment gives a planet no parent, so both events that point at it end up with
    // no focus. This includes the first one, which had only just fallen back to it.
    m_System.OnEntityReleased(&planet);
    EXPECT_EQ(focusAndThrottle(), (Pointers{{nullptr, nullptr}, {nullptr, nullptr}, {&otherPlanet, nullptr}}));
}

// The lists, their order and the instance counter survive a save and a load; the focus entity comes
// back by its id once the galaxy is loaded. A save without local state holds nothing of it.
TEST_F(GameEventSystemTest, SaveAndLoadKeepTheLists)
{
    m_DefB.categoryId = GameEventCategory::Threat;
    m_DefC.categoryId = GameEventCategory::Ping;
    LoadTestData(m_System,
                 {{KIND_A, &m_DefA}, {GameEventType::PlayerPlanetUnderAttack, &m_DefB}, {GameEventType::Ping, &m_DefC}},
                 {});
    TestPlanet planet(42);
    m_Environment.byID[42] = &planet;
    m_System.AddEvent(GameEvent(KIND_A, L"built"));
    m_System.AddEvent(GameEvent(GameEventType::PlayerPlanetUnderAttack, L"attacked", &planet));
    m_System.AddEvent(
        GameEvent(GameEventType::Ping, L"look", GameEventFocusAction::OpenResearchWindow(ResearchField::Diplomacy)));
    m_System.AddEvent(GameEvent(KIND_A, L"built again"));

    // Both archive kinds are tried, since the text and the binary form each have to carry the
    // lists in full.
    for (int kind : {FileArchiveSystem::KIND_TEXT, FileArchiveSystem::KIND_BINARY})
    {
        SCOPED_TRACE(kind);
        Testing::ArchiveFile file;
        file.OpenForWrite(kind).WriteBlock(L"gameEventSystem", m_System);
        file.Close();

        // The loaded system has its own environment and no definitions, so what it lists comes
        // from the save alone. The same planet is registered under id 42, which makes the focus
        // pointers comparable between the two systems.
        FakeEnvironment environment;
        environment.byID[42] = &planet;
        GameEventSystem loaded(environment);
        file.OpenForRead()->ReadBlock(L"gameEventSystem", loaded);
        // Must follow the read: until then the focus is known only by its id, which is looked up
        // through the environment.
        loaded.ResolveLoadedEntities();

        // Four events were added across three categories with one shared counter, so they hold ids
        // 0 to 3 and the next is 4.
        EXPECT_EQ(loaded.GetNextInstanceId(), 4);
        for (int category = 0; category < GameEventCategory::Count; ++category)
        {
            const auto categoryEnum = static_cast<GameEventCategory::Enum>(category);
            ASSERT_EQ(loaded.GetEventCount(categoryEnum), m_System.GetEventCount(categoryEnum));
            for (int i = 0; i < loaded.GetEventCount(categoryEnum); ++i)
            {
                const GameEvent& original = m_System.GetEvent(categoryEnum, i);
                const GameEvent& copy = loaded.GetEvent(categoryEnum, i);
                EXPECT_EQ(copy.type, original.type);
                EXPECT_EQ(copy.instanceId, original.instanceId);
                EXPECT_EQ(copy.gameTime, original.gameTime);
                EXPECT_STREQ(copy.contextString.GetText(), original.contextString.GetText());
                EXPECT_EQ(copy.focusEntity, original.focusEntity);
                EXPECT_EQ(copy.focusAction.type, original.focusAction.type);
                EXPECT_EQ(copy.focusAction.researchField, original.focusAction.researchField);
            }
        }
    }

    // The switch is static and affects every system, so it is turned back on as soon as the file
    // is closed, before the result is checked.
    GameEventSystem::SetArchivingLocalState(false);
    Testing::ArchiveFile file;
    m_System.Save(file.OpenForWrite(FileArchiveSystem::KIND_TEXT));
    file.Close();
    GameEventSystem::SetArchivingLocalState(true);
    // The system still holds four events here. The save keeps its usual layout, but with a counter
    // of 0 and an empty list for each of the five categories.
    std::string expected = "nextInstanceId 0\r\n";
    for (const char* category : {"Default", "Ping", "Production", "Alliance", "Threat"})
    {
        expected += std::string(category) + "\r\n\tgameEvents\r\n\t\teventCount 0\r\n";
    }
    EXPECT_EQ(file.GetBody(), expected);
}

// Events expire on the once-a-second pass; cycling forward from the newest wraps to the oldest.
TEST_F(GameEventSystemTest, ExpiryAndCycling)
{
    LoadProductionKinds();
    TestPlanet planet(5);
    SetTime(100, 1.0);
    m_System.AddEvent(GameEvent(KIND_A, L"old", &planet));
    SetTime(20000, 200.0);
    m_System.AddEvent(GameEvent(KIND_B, L"new"));

    // With nothing selected, the first step forward lands on the oldest event and also selects its
    // planet. The next step goes to the newer event, and the third wraps round to the oldest
    // again.
    m_System.CycleCategory(GameEventCategory::Production, true);
    EXPECT_EQ(m_System.GetSelectedEvent(GameEventCategory::Production)->instanceId, 0);
    EXPECT_TRUE(m_Environment.IsSelected(&planet));
    m_System.CycleCategory(GameEventCategory::Production, true);
    EXPECT_EQ(m_System.GetSelectedEvent(GameEventCategory::Production)->instanceId, 1);
    m_System.CycleCategory(GameEventCategory::Production, true);
    EXPECT_EQ(m_System.GetSelectedEvent(GameEventCategory::Production)->instanceId, 0);

    // The old event is 300.5 seconds old and past its limit, but tick 30150 falls between two
    // passes, so it has to stay until tick 30200. The new event is only 102 seconds old by then
    // and survives.
    SetTime(30150, 301.5);
    m_System.Update();
    EXPECT_EQ(m_System.GetEventCount(GameEventCategory::Production), 2) << "not a tick of the pass";
    SetTime(30200, 302.0);
    m_System.Update();
    ASSERT_EQ(m_System.GetEventCount(GameEventCategory::Production), 1);
    EXPECT_STREQ(m_System.GetEvent(GameEventCategory::Production, 0).contextString.GetText(), L"new");
    // The event selected last was the one that expired. The selection must come back as null and
    // not slide over to the event that took its index.
    EXPECT_EQ(m_System.GetSelectedEvent(GameEventCategory::Production), nullptr);
}

// The throttle stamps follow this machine's camera and selection: they go with this machine's saves,
// but a snapshot that machines compare holds zeros in their place and no checksum reads them, so
// that machines stay in step whatever they look at.
TEST_F(GameEventSystemTest, StampsGoWithSavesButStayOutOfSnapshotsAndCheckSums)
{
    m_DefA.entityThrottleTime = 10.0f;
    LoadProductionKinds();
    Testing::TemporaryFolder folder;
    const std::string path = folder.GetPath() + "/body.save";
    // Saves one entity with the switch set as asked and returns the bytes of the file. The archive
    // is closed before the file is read, and the switch is turned back on before returning, so
    // each call leaves the shared state as it found it.
    const auto saveBytes = [&path](Entity& entity, bool isLocalStateArchived)
    {
        GameEventSystem::SetArchivingLocalState(isLocalStateArchived);
        FileArchive* pArchive = g_Core.GetFileArchiveSystem().OpenForWrite(Testing::ToWide(path).c_str(),
                                                                           FileArchiveSystem::KIND_BINARY, false);
        entity.GetIArchivePtr()->Save(*pArchive);
        g_Core.GetFileArchiveSystem().CloseArchive(pArchive);
        GameEventSystem::SetArchivingLocalState(true);
        return Testing::ReadFileBytes(path);
    };
    for (const EntityType::Enum type : {EntityType::Planet, EntityType::Star})
    {
        SCOPED_TRACE(EntityType::ToString(type));
        // Declared before the body that is made from it, so that the body is destroyed first.
        const std::unique_ptr<EntityDef> pDef(EntitySystem::CreateEntityDef(type, EntityDefName(L"Body")));
        ASSERT_NE(pDef, nullptr);
        const std::unique_ptr<Entity> pBody(EntitySystem::CreateRefEntity(*pDef));
        ASSERT_NE(pBody->GetIGameEventPtr(), nullptr);
        ASSERT_NE(pBody->GetIOrbitBodyPtr(), nullptr);
        // The checksum and both kinds of save are taken before the event, as the state to compare
        // with after the stamp is set.
        const uint32_t checkSum = pBody->GetICheckSumPtr()->GetCheckSum();
        const Testing::Bytes saved = saveBytes(*pBody, true);
        const Testing::Bytes snapshot = saveBytes(*pBody, false);

        m_System.AddEvent(GameEvent(KIND_A, L"notice", pBody.get()));
        EXPECT_EQ(pBody->GetIGameEventPtr()->GetLastEventTime(KIND_A), 1.0f);
        EXPECT_EQ(pBody->GetICheckSumPtr()->GetCheckSum(), checkSum);
        // The ordinary save has to change, which proves that the stamp is really written. Without
        // this check, the unchanged snapshot below could also come from a stamp that no archive
        // contains.
        EXPECT_NE(saveBytes(*pBody, true), saved);
        EXPECT_EQ(saveBytes(*pBody, false), snapshot);
    }
}

// Checks the class given to a fleet at a planet from the number of ships, their strength, the
// scouts among them and whether the planet is friendly.
TEST_F(GameEventSystemTest, ClassifyFleet)
{
    TestPlanet planet(1);
    TestCapitalShip capitalShip(2);
    // The elements are built in place without a copy. That matters because each frigate hands its
    // own address to its base parts in the constructor.
    TestFrigate frigates[3] = {TestFrigate(3), TestFrigate(4), TestFrigate(5)};
    m_Environment.strength[&capitalShip] = 40.0f;
    for (TestFrigate& frigate : frigates)
    {
        m_Environment.strength[&frigate] = 10.0f;
    }
    m_Environment.scouts.insert(&frigates[2]);

    struct Case
    {
        const char* name;
        std::vector<Entity*> fleet;
        bool isFriendly;
        GameEventFleetType::Enum expected;
    };
    // A single ship is named by what it is, even a capital ship of strength 40, and whether the
    // planet is friendly makes no difference to it. For several ships at an enemy planet, two
    // frigates add up to 20 and count as small, while three reach 30 and count as large. An empty
    // fleet still gets a class, which depends on the planet.
    const Case cases[] = {
        {"nothing at an enemy planet", {}, false, GameEventFleetType::ScoutingParty},
        {"nothing at a friendly planet", {}, true, GameEventFleetType::Defense},
        {"one scout", {&frigates[2]}, false, GameEventFleetType::Scout},
        {"one frigate", {&frigates[0]}, true, GameEventFleetType::Ship},
        {"two frigates at an enemy planet", {&frigates[0], &frigates[1]}, false, GameEventFleetType::Small},
        {"two frigates at a friendly planet", {&frigates[0], &frigates[1]}, true, GameEventFleetType::Defense},
        {"one capital ship at an enemy planet", {&capitalShip}, false, GameEventFleetType::CapitalShip},
        {"one capital ship at a friendly planet", {&capitalShip}, true, GameEventFleetType::CapitalShip},
        {"a capital ship with escorts", {&capitalShip, &frigates[0]}, false, GameEventFleetType::Large},
        {"three frigates of strength 30", {&frigates[0], &frigates[1], &frigates[2]}, false, GameEventFleetType::Large},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        // The fake environment returns this list for any planet and player, so the player index
        // passed below does not affect the result.
        m_Environment.fleet = testCase.fleet;
        m_Environment.friendlyOrbitBodies.clear();
        if (testCase.isFriendly)
        {
            m_Environment.friendlyOrbitBodies.insert(&planet);
        }
        EXPECT_EQ(m_System.ClassifyFleet(&planet, 3), testCase.expected);
    }
}

// The game's own data file, found as the game finds it: it loads without a report, defines every
// kind, and writes back to the same text.
TEST(GameEventDataTest, ShippedFileLoadsWithoutReportAndWritesBackTheSameText)
{
    DataFileSystem& data = g_Core.GetDataFileSystem();
    // The data file system is shared by the whole program, so it is set up afresh here and cleared
    // again once the data is loaded.
    data.Clear();
    data.Setup();
    DataFileSystem::Path path;
    ASSERT_TRUE(data.FindFile(path, GameEventSystem::DATA_FOLDER, GameEventSystem::DATA_FILE_NAME, true));
    FakeEnvironment environment;
    GameEventSystem system(environment);
    testing::internal::CaptureStderr();
    system.LoadData();
    const std::string log = testing::internal::GetCapturedStderr();
    data.Clear();
    // Only the brush key is searched for, so other lines in the log do not fail the test. The full
    // log is printed if the key turns up.
    EXPECT_EQ(log.find("hudButtonBrush"), std::string::npos) << log;

    EXPECT_EQ(system.GetDef(GameEventType::PlayerPlanetUnderAttack).categoryId, GameEventCategory::Threat);
    EXPECT_EQ(system.GetDef(GameEventType::Ping).categoryId, GameEventCategory::Ping);
    EXPECT_GT(system.GetCullLists().Size(), 0);
    for (int type = 0; type < GameEventType::Count; ++type)
    {
        EXPECT_FALSE(system.GetDef(static_cast<Type>(type)).hudButtonBrush.IsEmpty()) << type;
    }

    Testing::ArchiveFile written("written.gameeventdata");
    system.WriteData(written.OpenForWrite(FileArchiveSystem::KIND_TEXT));
    written.Close();
    // Comparing bytes and not values also fixes the order of the keys, the number format and the
    // line ends of the writer.
    EXPECT_EQ(Testing::ReadFileBytes(written.GetPath()), Testing::ReadFileBytes(Testing::ToNarrow(path)));
}

// More cull lists than the system holds: the first ten are kept, with one report naming the count.
TEST(GameEventDataTest, SurplusCullListsAreReportedByTheirKey)
{
    FakeEnvironment environment;
    GameEventSystem system(environment);
    std::vector<CullListData> cullLists;
    for (int i = 0; i < 12; ++i)
    {
        // Each list gets its own index as maxCount, so the check at the end can tell which lists
        // were kept: the tenth must hold 9, not 11.
        cullLists.push_back({i, {KIND_A}});
    }
    // Has to exist before the data is loaded, so that the report made while reading is recorded by
    // it.
    Testing::ExpectedReports reports;
    LoadTestData(system, {}, cullLists);
    const std::vector<Testing::RecordedBox>& boxes = reports.Get();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find(L"cullLists"), std::wstring::npos);
    ASSERT_EQ(system.GetCullLists().Size(), 10);
    EXPECT_EQ(system.GetCullLists()[9].maxCount, 9);
}

} // namespace Yarv

/*
 * Drives an EntityStaggerUpdater on the global game clock and records which entities its fast and
 * slow callbacks visit. The fast rate spreads one round of the list over its period and carries
 * the fraction still owed from tick to tick; the slow rate visits one entity each time its period
 * comes round. Each rate has its own cursor into one shared list, and the tests follow those
 * cursors through forced updates, removals, a duplicate and a save. All fixtures share the clock,
 * so ticks count from the fixture made last.
 */
#include "Kt/Entity/Support/EntityStaggerUpdater.h"
#include "Engine/Archive/BitStreamArchive.h"
#include "Engine/Time/TimeSystem.h"
#include "Tests/Kt/Entity/Support/EntityReferenceFixture.h"
#include "Tests/Support/ReportRecorder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace Yarv
{

namespace
{

// Keeps the ids in visit order, since the tests compare whole sequences. With both removeOnVisit
// and updater set, it takes the visited entity out of the list while that updater is still inside
// Update.
class RecordingCallback : public EntityStaggerUpdateCallback
{
public:
    void OnUpdateEntity(Entity* entity) override
    {
        visits.push_back(entity->GetEntityID());
        if (entity == removeOnVisit && updater != nullptr)
        {
            updater->RemoveEntity(entity);
        }
    }

    std::vector<int> visits;
    Entity* removeOnVisit = nullptr;
    EntityStaggerUpdater* updater = nullptr;
};

// Ids run from 0, so in a fresh fixture an id is also the entity's index in the updater's list;
// after a removal the two drift apart.
std::vector<int> MakeIds(int count)
{
    std::vector<int> ids;
    for (int i = 0; i < count; ++i)
    {
        ids.push_back(i);
    }
    return ids;
}

// An updater over its own entities, run on the game clock from tick 0.
class StaggerFixture
{
public:
    explicit StaggerFixture(int count) : entities(MakeIds(count))
    {
        for (int i = 0; i < count; ++i)
        {
            updater.AddEntity(entities[i]);
        }
        g_TimeSystem.SetGameTime(0, 0.0);
    }

    // Tests may have removed some entities already, so removing an absent one must be harmless.
    // One call takes out one entry, so a test that adds an entity twice has to remove the extra
    // entry itself.
    ~StaggerFixture()
    {
        for (int i = 0; i < entities.GetCount(); ++i)
        {
            updater.RemoveEntity(entities[i]);
        }
        g_TimeSystem.SetGameTime(0, 0.0);
    }

    // Update comes before Tick, so the first update sees the current tick: from 0, a count of 70
    // covers ticks 0 to 69.
    void RunTicks(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            updater.Update(false);
            g_TimeSystem.Tick();
        }
    }

    // Declared before the updater, so the entities outlive it.
    Testing::TestEntities entities;
    EntityStaggerUpdater updater;
    RecordingCallback fast;
    RecordingCallback slow;
};

// An id that was not visited has no entry, so the map shows repeats but not omissions; the visit
// totals catch those.
std::map<int, int> CountVisits(const std::vector<int>& visits)
{
    std::map<int, int> counts;
    for (int id : visits)
    {
        ++counts[id];
    }
    return counts;
}

} // namespace

TEST(EntityStaggerUpdaterTest, VisitCounts)
{
    struct Case
    {
        const char* name;
        int entityCount;
        int fastPeriod;
        int slowPeriod;
        int ticks;
        int fastVisits;
        int slowVisits;
    };
    // 500 entities over 250 ticks owe 2 visits a tick; 100 over 250 owe 0.4, which makes 100 after
    // 250 ticks. A slow period of 10 falls due on ticks 0, 10 and so on to 60, so 70 ticks give 7
    // visits. No row goes beyond one round, which the once-only checks below rely on.
    const Case cases[] = {
        {"two fast updates a tick", 500, 250, 0, 1, 2, 0},
        {"every entity once per fast period", 100, 250, 0, 250, 100, 0},
        {"one slow update every 10 ticks", 7, 0, 10, 70, 0, 7},
        {"a slow update on tick 0", 7, 0, 10, 1, 0, 1},
    };
    for (const Case& c : cases)
    {
        StaggerFixture fixture(c.entityCount);
        // A period of 0 leaves that rate unset, and its callback must then record nothing.
        if (c.fastPeriod > 0)
        {
            fixture.updater.SetFastUpdate(c.fastPeriod, &fixture.fast);
        }
        if (c.slowPeriod > 0)
        {
            fixture.updater.SetSlowUpdate(c.slowPeriod, &fixture.slow);
        }
        fixture.RunTicks(c.ticks);
        EXPECT_EQ(static_cast<int>(fixture.fast.visits.size()), c.fastVisits) << c.name;
        EXPECT_EQ(static_cast<int>(fixture.slow.visits.size()), c.slowVisits) << c.name;
        // A round visits every entity once before any twice.
        for (const auto& [id, count] : CountVisits(fixture.fast.visits))
        {
            EXPECT_EQ(count, 1) << c.name << ": entity " << id;
        }
        for (const auto& [id, count] : CountVisits(fixture.slow.visits))
        {
            EXPECT_EQ(count, 1) << c.name << ": entity " << id;
        }
    }
}

TEST(EntityStaggerUpdaterTest, UpdateAllThenPausesForAboutAPeriod)
{
    StaggerFixture fixture(10);
    fixture.updater.SetFastUpdate(10, &fixture.fast);
    // The forced round is charged to the carry, which drops below zero. Ten entities over 10 ticks
    // earn one visit a tick, so nine updates only pay off the debt and the tenth visits entity 0,
    // where the cursor stands after a full round.
    fixture.updater.Update(true);
    EXPECT_EQ(fixture.fast.visits.size(), 10u);
    EXPECT_LT(fixture.updater.GetFastCarry(), 0.0f);
    fixture.fast.visits.clear();
    fixture.RunTicks(9);
    EXPECT_TRUE(fixture.fast.visits.empty());
    fixture.RunTicks(1);
    EXPECT_EQ(fixture.fast.visits, (std::vector<int>{0}));
}

TEST(EntityStaggerUpdaterTest, RemovingEntitiesMovesTheCursors)
{
    StaggerFixture fixture(5);
    fixture.updater.SetFastUpdate(5, &fixture.fast);
    fixture.RunTicks(2);
    ASSERT_EQ(fixture.fast.visits, (std::vector<int>{0, 1}));
    ASSERT_EQ(fixture.updater.GetFastIndex(), 2);

    // The entity at the cursor: the next visit is its successor (four entities owe 0.8 a tick).
    fixture.updater.RemoveEntity(fixture.entities[2]);
    // 0.8 + 0.8 = 1.6 gives one visit and leaves 0.6 in the carry.
    fixture.RunTicks(2);
    EXPECT_EQ(fixture.fast.visits.back(), 3);

    // A callback may remove the entity it is given.
    fixture.fast.updater = &fixture.updater;
    fixture.fast.removeOnVisit = fixture.entities[4];
    // The first tick has 0.6 + 0.8 = 1.4 and visits entity 4, whose removal leaves three entities
    // and sends the cursor back to 0. The second has 0.4 + 3/5 = 1.0 and visits entity 0.
    fixture.RunTicks(2);
    EXPECT_EQ(fixture.fast.visits, (std::vector<int>{0, 1, 3, 4, 0}));
    EXPECT_EQ(fixture.updater.GetEntities().Size(), 3);

    // Removing the last entity wraps the cursor; emptying the list forgets the carry.
    StaggerFixture single(1);
    single.updater.SetFastUpdate(3, &single.fast);
    // One entity over 3 ticks owes a third of a visit, so the carry is positive before anything is
    // visited.
    single.RunTicks(1);
    EXPECT_GT(single.updater.GetFastCarry(), 0.0f);
    single.updater.RemoveEntity(single.entities[0]);
    EXPECT_EQ(single.updater.GetFastCarry(), 0.0f);
    single.updater.RemoveEntity(single.entities[0]);
}

// Every machine must keep updating the same entities on the same ticks whatever leaves the list
// and in whatever order: the others keep their order, and the cursor keeps its index (so one
// past a removed entity moves on by one, and one past the end starts again).
TEST(EntityStaggerUpdaterTest, RemovalsInAnyOrderKeepTheOthersOrder)
{
    constexpr int COUNT = 6;
    // Applies the removals with the cursor at index 2, then returns the visits of two full rounds.
    // At least one entity must survive, because the cursor is dereferenced and the new period is
    // the number left.
    const auto removeAndVisit = [](const std::vector<int>& removals)
    {
        StaggerFixture fixture(COUNT);
        fixture.updater.SetFastUpdate(COUNT, &fixture.fast);
        fixture.RunTicks(2);
        for (int id : removals)
        {
            fixture.updater.RemoveEntity(fixture.entities[id]);
        }
        const int survivors = COUNT - static_cast<int>(removals.size());
        // The index that the checksum and the save take is where the cursor stands.
        const EntityList& list = fixture.updater.GetEntities();
        // Read before the next update, so RemoveEntity itself must have wrapped the cursor: once
        // 3, 4, 5 and 2 have left, index 2 is past the end of {0, 1} and has to be 0 already.
        const int standing = (*list.GetConstIterator(fixture.updater.GetFastIndex()))->GetEntityID();
        fixture.fast.visits.clear();
        // With the period equal to the number left, each tick makes exactly one visit.
        fixture.updater.SetFastUpdate(survivors, &fixture.fast);
        fixture.RunTicks(2 * survivors);
        EXPECT_EQ(fixture.fast.visits.front(), standing);
        return fixture.fast.visits;
    };

    // Worked by hand: the cursor stands at index 2 (entity 2) when the removals begin.
    struct Case
    {
        std::vector<int> removals;
        std::vector<int> visits;
    };
    // Removing 0 leaves 1, 2, 3, 4, 5, where index 2 holds entity 3. Removing 5, 4 and 3 leaves 0,
    // 1, 2, where it still holds entity 2.
    const Case cases[] = {
        {{0}, {3, 4, 5, 1, 2, 3, 4, 5, 1, 2}}, {{2}, {3, 4, 5, 0, 1, 3, 4, 5, 0, 1}},
        {{4}, {2, 3, 5, 0, 1, 2, 3, 5, 0, 1}}, {{5, 4, 3}, {2, 0, 1, 2, 0, 1}},
        {{1, 0}, {4, 5, 2, 3, 4, 5, 2, 3}},    {{3, 4, 5, 2}, {0, 1, 0, 1}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(removeAndVisit(c.removals), c.visits) << ::testing::PrintToString(c.removals);
    }

    // Any three of six, in every order: each round visits the others once, in their order.
    for (int a = 0; a < COUNT; ++a)
    {
        for (int b = 0; b < COUNT; ++b)
        {
            for (int c = 0; c < COUNT; ++c)
            {
                if (a == b || b == c || a == c)
                {
                    continue;
                }
                const std::vector<int> removals = {a, b, c};
                std::vector<int> others;
                for (int id = 0; id < COUNT; ++id)
                {
                    if (id != a && id != b && id != c)
                    {
                        others.push_back(id);
                    }
                }
                const std::vector<int> visits = removeAndVisit(removals);
                ASSERT_EQ(visits.size(), 2 * others.size());
                // If the first visit is not a survivor, find returns the end and start equals
                // others.size(), which the assertion below stops.
                const size_t start =
                    static_cast<size_t>(std::find(others.begin(), others.end(), visits.front()) - others.begin());
                ASSERT_LT(start, others.size()) << ::testing::PrintToString(removals);
                for (size_t i = 0; i < visits.size(); ++i)
                {
                    EXPECT_EQ(visits[i], others[(start + i) % others.size()]) << ::testing::PrintToString(removals);
                }
            }
        }
    }
}

TEST(EntityStaggerUpdaterTest, AnEntityAddedTwiceLeavesItsFirstPlaceFirst)
{
    StaggerFixture fixture(4);
    fixture.updater.AddEntity(fixture.entities[1]);
    fixture.updater.SetFastUpdate(5, &fixture.fast);
    fixture.RunTicks(5);
    EXPECT_EQ(fixture.fast.visits, (std::vector<int>{0, 1, 2, 3, 1}));
    fixture.fast.visits.clear();
    // Only the first entry goes: 0, 1, 2, 3, 1 becomes 0, 2, 3, 1. The cursor is back at 0 after
    // five visits, so the next round shows the new order from its start.
    fixture.updater.RemoveEntity(fixture.entities[1]);
    fixture.updater.SetFastUpdate(4, &fixture.fast);
    fixture.RunTicks(4);
    EXPECT_EQ(fixture.fast.visits, (std::vector<int>{0, 2, 3, 1}));
}

TEST(EntityStaggerUpdaterTest, SaveAndLoadInTheMiddleOfARound)
{
    StaggerFixture original(8);
    original.updater.SetFastUpdate(20, &original.fast);
    original.updater.SetSlowUpdate(1, &original.slow);
    // The fast rate owes 8 / 20 = 0.4 a tick, 4.4 in all: four visits, cursor at 4. The slow rate
    // visits one entity a tick, so 11 visits over 8 entities leave its cursor at 3.
    original.RunTicks(11);
    BitStreamArchive stream;
    original.updater.Save(stream);
    const int tick = g_TimeSystem.GetTick();
    const CheckSum checkSum = original.updater.GetCheckSum();
    EXPECT_EQ(original.updater.GetFastIndex(), 4);
    EXPECT_EQ(original.updater.GetSlowIndex(), 3);

    // The owning system rebuilds the list; the cursors come back from the save.
    EntityStaggerUpdater loaded;
    RecordingCallback fast;
    RecordingCallback slow;
    loaded.SetFastUpdate(20, &fast);
    loaded.SetSlowUpdate(1, &slow);
    BitStreamArchive received(stream.GetData(), stream.GetSize());
    // Load runs while the list is still empty, so the cursors 4 and 3 have no entity until the
    // loop below adds them in the original order. FixUpAfterLoad must wait until the list is
    // whole.
    loaded.Load(received);
    for (int i = 0; i < original.entities.GetCount(); ++i)
    {
        loaded.AddEntity(original.entities[i]);
    }
    loaded.FixUpAfterLoad();
    EXPECT_EQ(loaded.GetCheckSum(), checkSum);

    original.fast.visits.clear();
    original.slow.visits.clear();
    for (int i = 0; i < 30; ++i)
    {
        // Both updaters must see the same tick, so RunTicks, which moves the clock after updating
        // one, cannot be used. Thirty ticks make 12 fast and 30 slow visits, enough for both
        // cursors to pass the end of the list.
        original.updater.Update(false);
        loaded.Update(false);
        g_TimeSystem.Tick();
    }
    EXPECT_EQ(fast.visits, original.fast.visits);
    EXPECT_EQ(slow.visits, original.slow.visits);
    EXPECT_EQ(loaded.GetCheckSum(), original.updater.GetCheckSum());
    EXPECT_EQ(g_TimeSystem.GetTick(), tick + 30);
    for (int i = 0; i < original.entities.GetCount(); ++i)
    {
        // This updater has no fixture to empty it, so its list is cleared here while original
        // still owns the entities.
        loaded.RemoveEntity(original.entities[i]);
    }

    // Saved empty, loaded empty: the cursors stand at the start without a report.
    EntityStaggerUpdater empty;
    BitStreamArchive emptyStream;
    empty.Save(emptyStream);
    BitStreamArchive emptyReceived(emptyStream.GetData(), emptyStream.GetSize());
    EntityStaggerUpdater emptyLoaded;
    emptyLoaded.Load(emptyReceived);
    emptyLoaded.FixUpAfterLoad();
    EXPECT_EQ(emptyLoaded.GetCheckSum(), empty.GetCheckSum());
}

} // namespace Yarv

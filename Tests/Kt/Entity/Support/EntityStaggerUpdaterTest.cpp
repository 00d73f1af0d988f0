#include "Kt/Entity/Support/EntityStaggerUpdater.h"
#include "Engine/Archive/BitStreamArchive.h"
#include "Engine/Time/TimeSystem.h"
#include "Tests/Kt/Entity/Support/EntityReferenceFixture.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace Yarv
{

namespace
{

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

    ~StaggerFixture()
    {
        for (int i = 0; i < entities.GetCount(); ++i)
        {
            updater.RemoveEntity(entities[i]);
        }
        g_TimeSystem.SetGameTime(0, 0.0);
    }

    void RunTicks(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            updater.Update(false);
            g_TimeSystem.Tick();
        }
    }

    Testing::TestEntities entities;
    EntityStaggerUpdater updater;
    RecordingCallback fast;
    RecordingCallback slow;
};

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
    const Case cases[] = {
        {"two fast updates a tick", 500, 250, 0, 1, 2, 0},
        {"every entity once per fast period", 100, 250, 0, 250, 100, 0},
        {"one slow update every 10 ticks", 7, 0, 10, 70, 0, 7},
        {"a slow update on tick 0", 7, 0, 10, 1, 0, 1},
    };
    for (const Case& c : cases)
    {
        StaggerFixture fixture(c.entityCount);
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
    fixture.RunTicks(2);
    EXPECT_EQ(fixture.fast.visits.back(), 3);

    // A callback may remove the entity it is given.
    fixture.fast.updater = &fixture.updater;
    fixture.fast.removeOnVisit = fixture.entities[4];
    fixture.RunTicks(2);
    EXPECT_EQ(fixture.fast.visits, (std::vector<int>{0, 1, 3, 4, 0}));
    EXPECT_EQ(fixture.updater.GetEntities().Size(), 3);

    // Removing the last entity wraps the cursor; emptying the list forgets the carry.
    StaggerFixture single(1);
    single.updater.SetFastUpdate(3, &single.fast);
    single.RunTicks(1);
    EXPECT_GT(single.updater.GetFastCarry(), 0.0f);
    single.updater.RemoveEntity(single.entities[0]);
    EXPECT_EQ(single.updater.GetFastCarry(), 0.0f);
    single.updater.RemoveEntity(single.entities[0]);
}

TEST(EntityStaggerUpdaterTest, SaveAndLoadInTheMiddleOfARound)
{
    StaggerFixture original(8);
    original.updater.SetFastUpdate(20, &original.fast);
    original.updater.SetSlowUpdate(1, &original.slow);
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

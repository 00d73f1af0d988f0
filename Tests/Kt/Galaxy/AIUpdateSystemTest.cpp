/*
 * Drives the system that spreads units' periodic order steps over the ticks, and watches the fast
 * and slow cursors of its updaters move. Ships created in the fixture's galaxy are expected in the
 * updater of their class, and each simulated tick advances the clock before running one update.
 * The second test also carries the cursors through an archive into a separate system and checks
 * that a released ship leaves its updater.
 */
#include "Kt/Galaxy/AIUpdateSystem.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Tests/Engine/Archive/ArchiveTestSupport.h"
#include "Tests/Kt/Entity/Interfaces/MovementFixture.h"

namespace Yarv
{
namespace
{

class AIUpdateSystemTest : public Testing::MovementTest
{
protected:
    void SetUp() override
    {
        // The base fixture has to be set up first, since the well is created in its galaxy.
        MovementTest::SetUp();
        m_pWell = CreateWell(L"Planet_Barren", Vector3());
    }

    AIUpdateSystem& AIUpdates() { return GetGalaxy().GetAIUpdateSystem(); }

    // Moves the global clock on by one tick and then updates. The time is computed from the tick
    // number, not accumulated, so the two cannot drift apart.
    void RunTick()
    {
        const int tick = g_TimeSystem.GetTick() + 1;
        g_TimeSystem.SetGameTime(tick, static_cast<double>(tick) * TimeSystem::TICK_SECONDS);
        AIUpdates().Update();
    }

    Entity* m_pWell = nullptr;
};

// With 100 capital ships, each tick gives two of them their fast order step (100 / 50) and one its
// slow step; three frigates owe 0.06 of a fast step a tick, so one gets it every 17 ticks.
TEST_F(AIUpdateSystemTest, UnitsShareTheirOrderStepsOutOverTheTicks)
{
    for (int i = 0; i < 100; ++i)
    {
        CreateShip(L"CapitalShip_Halden_Battleship", 0, m_pWell,
                   Vector3(3000.0f, 0.0f, 100.0f * static_cast<float>(i)));
    }
    for (int i = 0; i < 3; ++i)
    {
        CreateShip(L"Frigate_Halden_Light", 0, m_pWell, Vector3(-3000.0f, 0.0f, 100.0f * static_cast<float>(i)));
    }
    const EntityStaggerUpdater& ships = AIUpdates().GetUpdater(AIUpdateSystem::CAPITAL_SHIPS);
    const EntityStaggerUpdater& frigates = AIUpdates().GetUpdater(AIUpdateSystem::FRIGATES);
    // The cursor arithmetic below wraps at 100, so a wrong count ends the test here.
    ASSERT_EQ(ships.GetEntities().Size(), 100);
    ASSERT_EQ(frigates.GetEntities().Size(), 3);
    for (int tick = 1; tick <= 17; ++tick)
    {
        // Read before the tick, because each expectation is relative: over 17 ticks the fast
        // cursor moves 34 places and the slow one 17.
        const int fast = ships.GetFastIndex();
        const int slow = ships.GetSlowIndex();
        RunTick();
        EXPECT_EQ(ships.GetFastIndex(), (fast + 2) % 100) << "tick " << tick;
        EXPECT_EQ(ships.GetSlowIndex(), (slow + 1) % 100) << "tick " << tick;
        // After 16 ticks the frigates have gathered 16 * 0.06 = 0.96 of a step, still less than
        // one; the 17th brings 1.02 and moves the cursor to 1.
        EXPECT_EQ(frigates.GetFastIndex(), tick < 17 ? 0 : 1) << "tick " << tick;
    }
    EXPECT_EQ(AIUpdates().GetUpdater(AIUpdateSystem::ALL_PLAYERS).GetEntities().Size(),
              GetGalaxy().GetPlayerSystem().GetPlayerCount());
    EXPECT_EQ(AIUpdates().GetUpdater(AIUpdateSystem::NORMAL_PLAYERS).GetEntities().Size(), 10);
    EXPECT_EQ(AIUpdates().GetUpdater(AIUpdateSystem::PLANETS).GetEntities().Size(),
              GetGalaxy().GetEntityListOfType(EntityType::Planet).Size());
}

// A released unit leaves its updater; the cursors the system saves bring a loaded game's next slow
// step to the unit the uninterrupted game would give it.
TEST_F(AIUpdateSystemTest, ReleasedUnitsLeaveAndSavedCursorsComeBack)
{
    std::vector<Entity*> ships;
    for (int i = 0; i < 5; ++i)
    {
        ships.push_back(
            CreateShip(L"Frigate_Halden_Light", 0, m_pWell, Vector3(100.0f * static_cast<float>(i), 0.0f, 0.0f)));
    }
    for (int tick = 0; tick < 3; ++tick)
    {
        RunTick();
    }
    const EntityStaggerUpdater& frigates = AIUpdates().GetUpdater(AIUpdateSystem::FRIGATES);
    // One slow step a tick: three ticks served indices 0, 1 and 2, so index 3 is next.
    ASSERT_EQ(frigates.GetSlowIndex(), 3);
    const uint32_t checkSum = AIUpdates().GetCheckSum().GetBits();

    Testing::ArchiveFile file;
    AIUpdates().Save(file.OpenForWrite(FileArchiveSystem::KIND_TEXT));
    // Closed before the same file is opened again for reading.
    file.Close();
    AIUpdateSystem loaded;
    loaded.Load(*file.OpenForRead());
    // A cursor is a position, not a unit, so the ships are added in their creation order to make
    // index 3 mean the same ship. The loaded cursor must survive the time when the updater is
    // still empty.
    for (Entity* pShip : ships)
    {
        loaded.AddEntity(*pShip);
    }
    loaded.OnLoaded();
    EXPECT_EQ(loaded.GetUpdater(AIUpdateSystem::FRIGATES).GetSlowIndex(), 3);
    EXPECT_EQ(loaded.GetCheckSum().GetBits(), checkSum);
    // The ships also remain in the galaxy's own system, which is the one the release below acts
    // on.
    for (Entity* pShip : ships)
    {
        loaded.RemoveEntity(*pShip, true);
    }

    GetGalaxy().ReleaseEntity(ships[1]);
    // The updater is inspected only after the flush, which completes the release.
    GetGalaxy().FlushReleasedEntities();
    EXPECT_EQ(frigates.GetEntities().Size(), 4);
    EXPECT_FALSE(frigates.GetEntities().Contains(ships[1]));
}

} // namespace
} // namespace Yarv

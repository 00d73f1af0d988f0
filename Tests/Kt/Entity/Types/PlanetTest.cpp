/*
 * Drives planets through upgrades, resource asteroids, colonisation, bombing, culture, envoy
 * bonuses and saving, and checks them together with their players' credits and statistics. A test
 * makes its planets, sets the game clock by hand and then calls an update of the planet, one of
 * its parts or the galaxy. Clock and step are separate inputs: the clock decides what is due and
 * when something was queued, while the seconds passed to Update are the work done. Derived
 * fixtures alter planetDefinition before the base SetUp, so their planets are made from the
 * altered data.
 */
#include "Kt/Entity/Types/Planet.h"
#include "Kt/Command/Types/ChangePlanetUpgradeQueuedLevelCommand.h"

#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Kt/Entity/Support/EntityArchive.h"
#include "Kt/Entity/Support/IsPlanetValid.h"
#include "Kt/Entity/Support/PlanetContext.h"
#include "Kt/Player/PlayerStats.h"
#include "Tests/Engine/Archive/ArchiveTestSupport.h"
#include "Tests/Kt/Player/PlayerSystemFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

using Testing::PlayerSystemTest;

class PlanetTest : public PlayerSystemTest
{
protected:
    void TearDown() override
    {
        // The view source is set through a static function and would stay in place for later
        // tests, so it is cleared here, before the base takes down the rest.
        PlanetContext::SetPlayerViewSource(nullptr);
        PlayerSystemTest::TearDown();
    }

    // An index of -1 makes an unowned planet. The flush takes the planet out of the creation queue
    // before the test works with it, and the unchecked cast needs TestPlanet to be a planet
    // definition.
    Planet& MakePlanet(int ownerIndex)
    {
        Entity* pEntity = CreateOwned(L"TestPlanet", ownerIndex);
        m_Galaxy.FlushCreatedEntities();
        return *static_cast<Planet*>(pEntity);
    }

    // One tick is a hundredth of a second, so 2.5 s becomes tick 250. The cast cuts off any part
    // of a tick.
    static void SetTime(float seconds) { g_TimeSystem.SetGameTime(static_cast<int>(seconds * 100.0f), seconds); }

    // The planet answers null for a type outside the enum's paths, so the type passed here must be
    // a real one.
    static PlanetUpgradePath& Path(Planet& planet, PlanetUpgradePathType::Enum type)
    {
        return *planet.GetPlanetUpgrade().GetPath(type);
    }
};

// Stages of the test planet's Population path cost 100, 200 and 300 credits and take 10, 20 and 30 s.
TEST_F(PlanetTest, CancelRefundsQueuedStagesInFullAndTheOneInWorkByItsProgress)
{
    Planet& planet = MakePlanet(0);
    Give(0, 1000.0f, 0.0f, 0.0f);
    PlanetUpgradePath& path = Path(planet, PlanetUpgradePathType::Population);
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(path.QueueNextStage());
    }
    // Each stage is paid for when it is queued: 1000 - 100 - 200 - 300 = 400.
    EXPECT_FLOAT_EQ(Stocks(0).credits, 400.0f);
    // All three stages are queued but none is built, which is a different status from the one a
    // finished path gives.
    EXPECT_EQ(path.GetCanQueueNextStageStatus(false, UISimulationContext::Simulation),
              PlanetUpgradePathCanQueueNextStageStatus::LASTSTAGEQUEUED);

    SetTime(5.0f);
    // Five of the first stage's 10 seconds make a progress of 0.5.
    planet.GetPlanetUpgrade().Update(5.0f);
    EXPECT_FLOAT_EQ(path.GetQueuedProgress(UISimulationContext::Simulation), 0.5f);

    // Cancelling works back from the stage queued last, so the one in work is the last to go.
    // Stages 3 and 2 have had no work done and return their full 300 and 200.
    ASSERT_TRUE(path.CancelQueue(0));
    EXPECT_FLOAT_EQ(Stocks(0).credits, 700.0f); // stage 3, in full
    ASSERT_TRUE(path.CancelQueue(0));
    EXPECT_FLOAT_EQ(Stocks(0).credits, 900.0f); // stage 2, in full
    // The expected refund is asked of the player with the same price and progress, so the test
    // does not fix the share itself. It does require that less than the 100 paid comes back once
    // work has begun.
    const Price inWork = PlayerAt(0).GetRefund(&planet, Price(100.0f, 0.0f, 0.0f), 0.5f);
    ASSERT_TRUE(path.CancelQueue(0));
    EXPECT_FLOAT_EQ(Stocks(0).credits, 900.0f + inWork.credits);
    EXPECT_LT(inWork.credits, 100.0f);
    EXPECT_EQ(path.GetQueuedStageCount(UISimulationContext::Simulation), 0);
    EXPECT_EQ(path.GetCurrentStage(), 0);

    // Nothing left to cancel: refused, reported, and no credits appear.
    {
        Testing::ExpectedReports refused;
        EXPECT_FALSE(path.CancelQueue(0));
        refused.Get();
    }
    EXPECT_FLOAT_EQ(Stocks(0).credits, 900.0f + inWork.credits);
}

TEST_F(PlanetTest, QueueStatusNamesTheFirstReasonItCannotQueue)
{
    Planet& owned = MakePlanet(0);
    Planet& neutral = MakePlanet(-1);
    PlanetUpgradePath& path = Path(owned, PlanetUpgradePathType::Infrastructure);
    // The neutral planet is turned down for its missing owner, and the owned one, whose player has
    // been given nothing yet, for its missing credits.
    EXPECT_EQ(Path(neutral, PlanetUpgradePathType::Infrastructure)
                  .GetCanQueueNextStageStatus(false, UISimulationContext::Simulation),
              PlanetUpgradePathCanQueueNextStageStatus::NOTOWNEDBYPLAYER);
    EXPECT_EQ(path.GetCanQueueNextStageStatus(false, UISimulationContext::Simulation),
              PlanetUpgradePathCanQueueNextStageStatus::NOTENOUGHCREDITS);
    Give(0, 100.0f, 0.0f, 0.0f);
    ASSERT_TRUE(path.QueueNextStage());
    SetTime(10.0f);
    // Ten seconds finish the only stage this path has. From then on the status says that the last
    // stage is built, so a finished path can be told from one that merely lacks credits.
    owned.GetPlanetUpgrade().Update(10.0f);
    EXPECT_EQ(path.GetCurrentStage(), 1);
    EXPECT_EQ(path.GetCanQueueNextStageStatus(false, UISimulationContext::Simulation),
              PlanetUpgradePathCanQueueNextStageStatus::LASTSTAGEUPGRADED);
    EXPECT_FLOAT_EQ(owned.GetPlanetUpgrade().GetBaseMaxHealth(), 2000.0f);
    Testing::ExpectedReports outOfRange;
    // 6 is not a path type: the planet reports it and returns null instead of reading past its
    // paths.
    EXPECT_EQ(owned.GetPlanetUpgrade().GetPath(static_cast<PlanetUpgradePathType::Enum>(6)), nullptr);
    outOfRange.Get();
}

TEST_F(PlanetTest, PlanetBuildsTheStageQueuedFirstAndTheLowerPathOnATie)
{
    struct Case
    {
        float populationQueuedAt;
        float civilianQueuedAt;
        PlanetUpgradePathType::Enum builtFirst;
    };
    const Case cases[] = {
        {0.0f, 0.0f, PlanetUpgradePathType::Population},
        {1.0f, 0.0f, PlanetUpgradePathType::CivilianModules},
        {0.0f, 1.0f, PlanetUpgradePathType::Population},
    };
    for (const Case& c : cases)
    {
        SetTime(0.0f);
        Planet& planet = MakePlanet(0);
        // Enough for the first stage of both paths, so the order of work is decided by the
        // queueing and not by the credits.
        Give(0, 200.0f, 0.0f, 0.0f);
        const std::pair<float, PlanetUpgradePathType::Enum> queues[] = {
            {c.populationQueuedAt, PlanetUpgradePathType::Population},
            {c.civilianQueuedAt, PlanetUpgradePathType::CivilianModules},
        };
        for (int i : {0, 1})
        {
            // Picks the earlier stage first, so that the clock does not run backwards while
            // queueing. For the times 1 and 0 the first pass queues CivilianModules at 0 s and the
            // second Population at 1 s; on a tie Population goes first.
            const int first = queues[0].first <= queues[1].first ? 0 : 1;
            const auto& q = queues[i == 0 ? first : 1 - first];
            SetTime(q.first);
            ASSERT_TRUE(Path(planet, q.second).QueueNextStage());
        }
        // A completed stage counts in its path's statistic (34 population, 35 civilian modules),
        // never in the research statistics just below them.
        const PlayerStats& stats = PlayerAt(0).GetPlayerStats();
        // Player 0 and its statistics carry over from case to case while the planet is new each
        // time, so the checks compare differences and not totals.
        const float before[] = {stats.GetMiscStat(34), stats.GetMiscStat(35), stats.GetMiscStat(30),
                                stats.GetMiscStat(31)};
        SetTime(12.0f);
        // The 10 seconds of work are just enough for one first stage. One path therefore reaches
        // stage 1 while the other stays at 0, which shows that the planet builds one stage at a
        // time.
        planet.GetPlanetUpgrade().Update(10.0f);
        const bool isPopulation = c.builtFirst == PlanetUpgradePathType::Population;
        EXPECT_EQ(stats.GetMiscStat(34) - before[0], isPopulation ? 1.0f : 0.0f);
        EXPECT_EQ(stats.GetMiscStat(35) - before[1], isPopulation ? 0.0f : 1.0f);
        EXPECT_EQ(stats.GetMiscStat(30), before[2]);
        EXPECT_EQ(stats.GetMiscStat(31), before[3]);
        const PlanetUpgradePathType::Enum other = c.builtFirst == PlanetUpgradePathType::Population
                                                      ? PlanetUpgradePathType::CivilianModules
                                                      : PlanetUpgradePathType::Population;
        EXPECT_EQ(Path(planet, c.builtFirst).GetCurrentStage(), 1) << c.populationQueuedAt << " " << c.civilianQueuedAt;
        EXPECT_EQ(Path(planet, other).GetCurrentStage(), 0) << c.populationQueuedAt << " " << c.civilianQueuedAt;
    }
}

TEST_F(PlanetTest, HomeStageMovesThePlayersHomePlanet)
{
    Planet& first = MakePlanet(0);
    Planet& second = MakePlanet(0);
    Give(0, 1000.0f, 0.0f, 0.0f);
    // The order of the planets matters. The first pass makes the first planet the home; the second
    // moves the home to the second planet, which sets the first one's Home path back to stage 0.
    for (Planet* pPlanet : {&first, &second})
    {
        ASSERT_TRUE(Path(*pPlanet, PlanetUpgradePathType::Home).QueueNextStage());
        // The clock stays where it is: the seconds passed in are enough to finish the stage.
        pPlanet->GetPlanetUpgrade().Update(10.0f);
        EXPECT_EQ(PlayerAt(0).GetHomePlanet(), pPlanet);
        EXPECT_TRUE(pPlanet->GetPlanetUpgrade().IsHomePlanet());
    }
    EXPECT_EQ(Path(first, PlanetUpgradePathType::Home).GetCurrentStage(), 0);
    EXPECT_FALSE(first.GetPlanetUpgrade().IsHomePlanet());
    EXPECT_FLOAT_EQ(second.GetPlanetUpgrade().GetIncomeBonus(ResourceType::Metal), 0.5f);

    // Losing the home planet leaves the player without one; the artifact level survives a retake.
    Give(0, 100.0f, 0.0f, 0.0f);
    ASSERT_TRUE(Path(second, PlanetUpgradePathType::ArtifactLevel).QueueNextStage());
    second.GetPlanetUpgrade().Update(10.0f);
    second.ChangeOwner(-1, IPlanet::OWNER_CHANGE_OTHER);
    EXPECT_EQ(PlayerAt(0).GetHomePlanet(), nullptr);
    // The same player gets the planet back, yet its Home path stays at 0. A retaken planet does
    // not become the home again by itself, while the artifact level belongs to the planet and
    // outlasts its owners.
    second.ChangeOwner(0, IPlanet::OWNER_CHANGE_OTHER);
    EXPECT_EQ(Path(second, PlanetUpgradePathType::ArtifactLevel).GetCurrentStage(), 1);
    EXPECT_EQ(Path(second, PlanetUpgradePathType::Home).GetCurrentStage(), 0);
}

TEST_F(PlanetTest, AsteroidsAreKeptApartAndEveryAttemptTakesItsDraws)
{
    AsteroidPlacementInput input;
    input.planetRadius = 1000.0f;
    input.hyperspaceExitRadius = 1000.0f;
    input.asteroidRadius = 50.0f;
    input.angleVariance = 0.0f;
    // One asteroid is already placed, 1000 from the default position. The cases below change its
    // radius and nothing else.
    input.placed.push_back({GalaxyPosition() + Vector3(0.0f, 0.0f, 1000.0f), 50.0f});

    struct Case
    {
        float otherRadius;
        bool isApart;
    };
    // A radius of 50 leaves room around the planet. One of 1.0e6 covers every place the search can
    // reach, so each attempt fails, and the search stops at its limit and still returns a
    // position.
    for (const Case& c : {Case{50.0f, true}, Case{1.0e6f, false}})
    {
        input.placed[0].radius = c.otherRadius;
        RandomStream stream;
        stream.Seed(77);
        // Copied after seeding, so both streams give the same numbers and the copy can be used to
        // count draws.
        RandomStream replay = stream;
        int attempts = 0;
        const GalaxyBasis basis = PlanetResources::PlaceAsteroid(input, stream, &attempts);
        const float distance = GalaxyPosition::Difference(basis.position, input.placed[0].position).GetLength();
        if (c.isApart)
        {
            EXPECT_GE(distance, 300.0f);
        }
        else
        {
            EXPECT_EQ(attempts, PlanetResources::MAX_PLACEMENT_ATTEMPTS);
        }
        // Each attempt takes four draws and the placement takes one more: one attempt makes 5
        // draws, three make 13. A different number would shift every later value taken from the
        // same stream.
        for (int i = 0; i < attempts * 4 + 1; ++i)
        {
            replay.GetUnitFloat();
        }
        // The next values agree when both streams stand at the same point, so this checks the
        // number of draws without seeing them.
        EXPECT_EQ(replay.GetInt(0, 1 << 30), stream.GetInt(0, 1 << 30));
    }
}

class PlanetResourcesTest : public PlanetTest
{
protected:
    void SetUp() override
    {
        // The total of 3 is smaller than the 2 metal and 2 crystal asteroids asked for, so
        // something has to be cut. Equal ends fix those counts at 2, whatever number is drawn; the
        // neutral metal range is left open to show that its count is drawn even with no room left.
        planetDefinition.totalMaxResourceAsteroids = 3;
        planetDefinition.metal[0] = planetDefinition.metal[1] = 2;
        planetDefinition.crystal[0] = planetDefinition.crystal[1] = 2;
        planetDefinition.neutralMetal[0] = 0;
        planetDefinition.neutralMetal[1] = 3;
        PlanetTest::SetUp();
    }
};

TEST_F(PlanetResourcesTest, TotalCutsTheLaterKindsButEveryCountIsStillDrawn)
{
    Planet& planet = MakePlanet(-1);
    g_Core.GetDeterministicRandomStream().Seed(1234);
    // Seeding after the planet is made and copying before the set-up limits the replay to the
    // draws of that one call.
    RandomStream replay = g_Core.GetDeterministicRandomStream();
    planet.SetUpRingsAndResources();

    const PlanetResources& resources = planet.GetPlanetResources();
    EXPECT_EQ(resources.GetResourceAsteroids().Size(), 3);
    // Metal comes first and takes its 2 of the 3 places. Crystal gets the 1 that is left, and the
    // neutral kinds get none.
    EXPECT_EQ(resources.CountFreeAsteroids(ResourceType::Metal), 2);
    EXPECT_EQ(resources.CountFreeAsteroids(ResourceType::Crystal), 1);
    EXPECT_FLOAT_EQ(resources.GetPopulation(),
                    g_GameplayConstantsSystem.GetPlanetData().startingPopulationPercOfMax * 50.0f);

    // Rings, then per kind its count and five draws per asteroid placed at the first attempt.
    replay.GetUnitFloat();
    const int asteroidsPerKind[] = {2, 1, 0, 0};
    for (int placed : asteroidsPerKind)
    {
        // The range here does not match that of every kind, so the replay relies on GetInt taking
        // one draw whatever its range. In all that makes 1 draw for the rings, 4 for the counts
        // and 15 for the three asteroids, 20 together.
        replay.GetInt(0, 1);
        for (int i = 0; i < placed * 5; ++i)
        {
            replay.GetUnitFloat();
        }
    }
    EXPECT_EQ(replay.GetInt(0, 1 << 30), g_Core.GetDeterministicRandomStream().GetInt(0, 1 << 30));
}

// An asteroid that leaves the galaxy leaves its planet's list too: the planet keeps no pointer to
// what is gone.
TEST_F(PlanetResourcesTest, AReleasedAsteroidLeavesItsPlanet)
{
    Planet& planet = MakePlanet(-1);
    planet.SetUpRingsAndResources();
    m_Galaxy.FlushCreatedEntities();
    // Held by reference, so the checks after the release see the planet's own list and not an
    // earlier copy.
    const EntityList& asteroids = planet.GetPlanetResources().GetResourceAsteroids();
    ASSERT_EQ(asteroids.Size(), 3);
    // After the flush this pointer serves as an address to look for and must not be followed.
    Entity* const pGone = *asteroids.Begin();
    m_Galaxy.ReleaseEntity(pGone);
    m_Galaxy.FlushReleasedEntities();
    EXPECT_EQ(asteroids.Size(), 2);
    EXPECT_FALSE(asteroids.Contains(pGone));
}

// A save is outside input: a planet's list that names one asteroid twice, or an entity of another
// kind, keeps each of its asteroids once after the load, so releasing one leaves no pointer behind
// (releasing such a game once read a destroyed asteroid).
TEST_F(PlanetResourcesTest, ALoadedListKeepsEachAsteroidOnceAndForgetsItWhenReleased)
{
    Planet& planet = MakePlanet(-1);
    planet.SetUpRingsAndResources();
    // This planet never sets up asteroids of its own, so what its list holds in the end comes from
    // the text below.
    Planet& other = MakePlanet(-1);
    m_Galaxy.FlushCreatedEntities();
    std::vector<Entity*> asteroids;
    for (auto it = planet.GetPlanetResources().GetResourceAsteroids().Begin();
         it != planet.GetPlanetResources().GetResourceAsteroids().End(); ++it)
    {
        asteroids.push_back(*it);
    }
    ASSERT_EQ(asteroids.size(), 3u);
    const auto id = [](const Entity* pEntity) { return std::to_string(pEntity->GetEntityID()); };
    // Four ids are listed: asteroid 0 twice, asteroid 2, and the planet, which is not an asteroid.
    // Dropping the repeat and the planet leaves two.
    WriteFile("user/resources.txt", "TXT\nresourceAsteroids\n\tnumEntities 4\n\tid " + id(asteroids[0]) + "\n\tid " +
                                        id(asteroids[0]) + "\n\tid " + id(asteroids[2]) + "\n\tid " + id(&planet) +
                                        "\npopulation 1.00 Bits=1065353216\n");

    FileArchive* pIn =
        g_Core.GetFileArchiveSystem().OpenForRead(Testing::ToWide(GetPath("user/resources.txt")).c_str(), true);
    ASSERT_NE(pIn, nullptr);
    // The order of the calls matters. The list is read before any entity is registered, so its ids
    // can become pointers only in ResolveFixups, which needs every listed entity registered by
    // then; EndLoad closes the load.
    EntityArchive::BeginLoad();
    other.GetPlanetResources().Load(*pIn);
    EXPECT_FALSE(pIn->HasFailed());
    g_Core.GetFileArchiveSystem().CloseArchive(pIn);
    // Asteroid 1 is registered although no id names it, so an entity that is merely known must not
    // turn up in the list.
    for (Entity* pEntity : {asteroids[0], asteroids[1], asteroids[2], static_cast<Entity*>(&planet)})
    {
        EntityArchive::RegisterEntity(pEntity, pEntity->GetEntityID());
    }
    ASSERT_TRUE(EntityArchive::ResolveFixups(&m_Galaxy));
    EntityArchive::EndLoad();

    const EntityList& loaded = other.GetPlanetResources().GetResourceAsteroids();
    ASSERT_EQ(loaded.Size(), 2);
    // The entries that remain keep the order in which the text first names them.
    EXPECT_EQ(*loaded.Begin(), asteroids[0]);
    EXPECT_EQ(*++loaded.Begin(), asteroids[2]);
    // Asteroid 0 is now in the lists of two planets, the one that made it and the one that loaded
    // it, and has to leave both.
    m_Galaxy.ReleaseEntity(asteroids[0]);
    m_Galaxy.FlushReleasedEntities();
    EXPECT_EQ(loaded.Size(), 1);
    EXPECT_FALSE(loaded.Contains(asteroids[0]));
    EXPECT_FALSE(planet.GetPlanetResources().GetResourceAsteroids().Contains(asteroids[0]));
}

TEST_F(PlanetTest, MissingAsteroidDefinitionSpawnsNothingAndIsLogged)
{
    Planet& planet = MakePlanet(-1);
    PlanetResourceAsteroidSetupInfo setup;
    // The setup asks for exactly two, so the result of 0 comes from the unknown name and not from
    // a count drawn as zero.
    setup.minCount = setup.maxCount = 2;
    EXPECT_EQ(planet.GetPlanetResources().SpawnAsteroids(5, L"NoSuchAsteroid", setup, 0.1f, false), 0);
    EXPECT_EQ(planet.GetPlanetResources().GetResourceAsteroids().Size(), 0);
}

TEST_F(PlanetTest, ColonisationOwnershipAndLossRunThroughOneRoutine)
{
    Planet& planet = MakePlanet(-1);
    EXPECT_EQ(planet.GetCanColonizeStatus(0, false), PlanetColonizeStatus::CanColonize);
    // Started at 0 s and due at 2 s: the update at 1.5 s changes nothing, and the one at 2.5 s
    // hands the planet over.
    planet.StartColonizing(0, 2.0f, false, true);
    EXPECT_EQ(planet.GetCanColonizeStatus(1, false), PlanetColonizeStatus::AlreadyBeingColonized);

    SetTime(1.5f);
    // The qualified name calls this base's update directly and bypasses any override in Planet.
    planet.IPlanet::Update(0.5f);
    EXPECT_EQ(planet.IPlayerOwned::GetPlayerIndex(), -1);
    SetTime(2.5f);
    planet.IPlanet::Update(0.5f);
    ASSERT_EQ(planet.IPlayerOwned::GetPlayerIndex(), 0);
    EXPECT_EQ(planet.GetColonizingPlayerIndex(), -1);
    const float onColonize = g_GameplayConstantsSystem.GetPlanetData().healthOnColonize;
    // Colonised health, then the same update's regeneration.
    const float colonised = onColonize < planet.GetMaxHealth() ? onColonize : planet.GetMaxHealth();
    EXPECT_FLOAT_EQ(planet.GetHealth(), colonised + planet.GetHealthRegenRate() * 0.5f);
    EXPECT_FLOAT_EQ(planet.GetLastTimePlayerOwnerChanged(), 2.5f);
    EXPECT_EQ(planet.GetCanColonizeStatus(1, false), PlanetColonizeStatus::AlreadyOwned);
    EXPECT_FLOAT_EQ(PlayerAt(0).GetPlayerStats().GetMiscStat(6), 1.0f);

    // A queued stage is refunded to the owner who loses the planet.
    Give(0, 100.0f, 0.0f, 0.0f);
    ASSERT_TRUE(Path(planet, PlanetUpgradePathType::Population).QueueNextStage());
    EXPECT_FLOAT_EQ(Stocks(0).credits, 0.0f);
    // A bonus from another player is kept, while one from the planet's own owner is ignored and
    // reads as 0.
    planet.AddEnvoyBonus(1, 0.75f);
    EXPECT_FLOAT_EQ(planet.GetEnvoyBonus(1), 0.75f);
    planet.AddEnvoyBonus(0, 0.75f);
    EXPECT_FLOAT_EQ(planet.GetEnvoyBonus(0), 0.0f);

    // No work was done on the stage, so its full 100 comes back. The loss also empties the
    // planet's health and clears the envoy bonuses held against the former owner.
    planet.ChangeOwner(-1, IPlanet::OWNER_CHANGE_LOST_TO_CULTURE);
    EXPECT_FLOAT_EQ(Stocks(0).credits, 100.0f);
    EXPECT_FLOAT_EQ(planet.GetHealth(), 0.0f);
    EXPECT_EQ(planet.GetEnvoyBonusCount(), 0);
    EXPECT_FLOAT_EQ(PlayerAt(0).GetPlayerStats().GetMiscStat(8), 1.0f);
}

// The local player's planet upgrade commands show at once in its view: the stage queued and its
// price taken, the last stage cancelled and its price back; each revert before the execution leaves
// the view as the simulation then makes it.
TEST_F(PlanetTest, AnUpgradeCommandSentShowsAtOnceInTheLocalPlayersView)
{
    constexpr UISimulationContext VIEW = UISimulationContext::UI;
    Planet& planet = MakePlanet(0);
    m_Galaxy.GetPlayerSystem().SetActivePlayerIndex(0);
    Give(0, 1000.0f, 0.0f, 0.0f);
    PlanetUpgradePath& path = Path(planet, PlanetUpgradePathType::Population);
    // The view goes from 1000 to 900 and 700 as stages of 100 and 200 are queued. Cancelling the
    // second, which has seen no work, brings back its 200.
    const struct
    {
        bool doIncrease;
        int shownCount;
        float shownCredits;
    } steps[] = {{true, 1, 900.0f}, {true, 2, 700.0f}, {false, 1, 900.0f}};
    for (const auto& step : steps)
    {
        ChangePlanetUpgradeQueuedLevelCommand command;
        command.planetID = planet.GetEntityID();
        command.pathType = PlanetUpgradePathType::Population;
        command.doIncrease = step.doIncrease;
        command.SetSenderPlayerIndex(0);
        // Taken before the prediction, which may change the view but must leave the simulation's
        // stage count and credits as they are.
        const int simulatedCount = path.GetQueuedStageCount(UISimulationContext::Simulation);
        const float simulatedCredits = Stocks(0).credits;
        command.Predict(&m_Galaxy);
        EXPECT_EQ(path.GetQueuedStageCount(VIEW), step.shownCount);
        EXPECT_FLOAT_EQ(PlayerAt(0).GetResources(VIEW).credits, step.shownCredits);
        EXPECT_EQ(path.GetQueuedStageCount(UISimulationContext::Simulation), simulatedCount);
        EXPECT_FLOAT_EQ(Stocks(0).credits, simulatedCredits);
        // The prediction has to be taken back before the command runs. With both in place the view
        // would count the same stage and its price twice.
        command.RevertPrediction(&m_Galaxy);
        command.Execute(&m_Galaxy);
        EXPECT_EQ(path.GetQueuedStageCount(VIEW), step.shownCount);
        EXPECT_FLOAT_EQ(PlayerAt(0).GetResources(VIEW).credits, step.shownCredits);
    }
    EXPECT_EQ(path.GetPendingQueuedStageCount().GetPendingCount(), 0);
}

// Enemy culture at the well lengthens every build at the planet by the same rule that slows its
// modules: a penalty of -1 doubles the time, -3 makes it four times as long, none leaves it.
TEST_F(PlanetTest, EnemyCultureAtTheWellSlowsShipBuilding)
{
    Planet& planet = MakePlanet(0);
    EXPECT_FLOAT_EQ(planet.GetBuildTimeFactor(), 1.0f);
    // The cases fit a factor of 1 - penalty: 1 + 3 = 4 for -3. The 0.0 case comes last to show
    // that the slowdown goes away again once the penalty does.
    const struct
    {
        const char* penalty;
        float factor;
    } cases[] = {{"-1.0", 2.0f}, {"-3.0", 4.0f}, {"0.0", 1.0f}};
    for (const auto& c : cases)
    {
        // The well's cached penalty as a save brings it back.
        Testing::ArchiveFile file;
        // Saving first gives a complete record, so the load finds all its keys. One value is then
        // exchanged in the text, from its key up to the end of that line.
        planet.GetCultureInfo().Save(file.OpenForWrite(FileArchiveSystem::KIND_TEXT));
        file.Close();
        std::string body = file.GetBody();
        const std::string key = "cachedEnemyCultureBuildRatePenalty ";
        const std::size_t start = body.find(key);
        ASSERT_NE(start, std::string::npos);
        const std::size_t end = body.find('\r', start);
        body.replace(start, end - start, key + c.penalty);
        file.SetBody(body);
        FileArchive* pIn = file.OpenForRead();
        ASSERT_NE(pIn, nullptr);
        planet.GetCultureInfo().Load(*pIn);
        file.Close();
        // Makes sure the edited value really arrived, so that a wrong factor below points to the
        // rule and not to the load.
        ASSERT_FLOAT_EQ(planet.GetCultureInfo().GetCachedEnemyCultureBuildRatePenalty(), std::stof(c.penalty));
        EXPECT_FLOAT_EQ(planet.GetBuildTimeFactor(), c.factor) << c.penalty;
    }
}

TEST_F(PlanetTest, BombingToZeroLosesThePlanetAtTheNextUpdate)
{
    Planet& planet = MakePlanet(-1);
    // Called like this, with no time to wait and the third argument true, the planet changes hands
    // within the call, before any update.
    planet.StartColonizing(1, 0.0f, true, false);
    ASSERT_EQ(planet.IPlayerOwned::GetPlayerIndex(), 1);
    Planet& bomberHome = MakePlanet(0);
    // Player 2's bounty on the owner is smaller than the planet is worth, so all of it is paid.
    PlayerAt(2).IncreaseBounty(1, 5.0f, false);
    ASSERT_GT(PlayerAt(0).GetBountyValueOfEntity(planet), 5.0f);
    const float creditsBefore = Stocks(0).credits;
    // Far more damage than the planet has health, and the health stops at 0. The call also records
    // the bomber; the update that follows finds the health at 0, takes the planet from its owner
    // and credits the recorded player.
    planet.OnBombed(&bomberHome, 1.0e9f, 10.0f);
    EXPECT_FLOAT_EQ(planet.GetHealth(), 0.0f);
    EXPECT_EQ(planet.GetLastBomberPlayerIndex(), 0);
    planet.IPlanet::Update(0.5f);
    EXPECT_EQ(planet.IPlayerOwned::GetPlayerIndex(), -1);
    EXPECT_FLOAT_EQ(PlayerAt(0).GetPlayerStats().GetMiscStat(9), 1.0f);
    EXPECT_FLOAT_EQ(Stocks(0).credits, creditsBefore + 5.0f) << "the last bomber collects the bounty";
    EXPECT_FLOAT_EQ(PlayerAt(2).GetBountyOnPlayer(1, UISimulationContext::Simulation), 0.0f);

    // An unowned planet takes no bombs.
    planet.OnBombed(&bomberHome, 10.0f, 1.0f);
    EXPECT_EQ(planet.GetLastBomberPlayerIndex(), 0);
    EXPECT_FLOAT_EQ(planet.GetHealth(), 0.0f);
}

// What a bomb takes from a planet is counted as damage taken for the planet's owner and as damage done
// for the bomber's owner, bomb after bomb; a bomber of no player and a planet of no player count
// nothing on their side.
TEST_F(PlanetTest, BombingCountsItsDamageAsDoneByTheBomberAndTakenByTheOwner)
{
    // Index numbers as GetMiscStat takes them; they have to follow the numbering of the player
    // statistics.
    constexpr int DAMAGE_DONE = 13;
    constexpr int DAMAGE_TAKEN = 14;
    Planet& target = MakePlanet(1);
    Planet& bomberHome = MakePlanet(0);
    Planet& strayBomber = MakePlanet(-1);
    Planet& neutral = MakePlanet(-1);
    // No bomb below takes more than 50, so a fully healed target loses the whole damage and no
    // count is cut short at a health of 0.
    ASSERT_GT(target.GetMaxHealth(), 50.0f);
    struct Case
    {
        const char* name;
        Planet& planet;
        Planet& bomber;
        float damage;
        float doneByZero;
        float takenByOne;
    };
    // The expected values are running totals, so the cases depend on their order. Player 0 has
    // done 30 and then 30 + 45 = 75. The stray bomber adds 20 to what player 1 has taken, 95, and
    // nothing to player 0; the bomb on the neutral planet adds to neither.
    const Case cases[] = {
        {"a first bomb", target, bomberHome, 30.0f, 30.0f, 30.0f},
        {"a second bomb adds to the first", target, bomberHome, 45.0f, 75.0f, 75.0f},
        {"a bomber of no player", target, strayBomber, 20.0f, 75.0f, 95.0f},
        {"a planet of no player", neutral, bomberHome, 50.0f, 75.0f, 95.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Adding the whole maximum makes up for what earlier bombs took, so each case starts from
        // full health.
        c.planet.AdjustHealth(c.planet.GetMaxHealth());
        const float healthBefore = c.planet.GetHealth();
        c.planet.OnBombed(&c.bomber, c.damage, 0.0f);
        EXPECT_FLOAT_EQ(PlayerAt(0).GetPlayerStats().GetMiscStat(DAMAGE_DONE), c.doneByZero);
        EXPECT_FLOAT_EQ(PlayerAt(1).GetPlayerStats().GetMiscStat(DAMAGE_TAKEN), c.takenByOne);
        EXPECT_FLOAT_EQ(PlayerAt(0).GetPlayerStats().GetMiscStat(DAMAGE_TAKEN), 0.0f);
        EXPECT_FLOAT_EQ(PlayerAt(1).GetPlayerStats().GetMiscStat(DAMAGE_DONE), 0.0f);
        // The neutral planet is left out because an unowned planet takes no bombs, so its health
        // does not drop by the damage.
        if (&c.planet == &target)
        {
            EXPECT_FLOAT_EQ(c.planet.GetHealth(), healthBefore - c.damage);
        }
    }
}

// Handed over as the source of every player's view. Player 1 has explored and detected nothing,
// yet the owner index is still filled in for it, so a predicate that looked at the owner without
// asking whether the well was explored would give itself away.
PlanetContext::PlayerWellView UnexploredByPlayerOne(const Entity& well, int playerIndex)
{
    PlanetContext::PlayerWellView view;
    view.isExplored = playerIndex != 1;
    view.isDetected = playerIndex != 1;
    // Player 2 last saw the well before anyone held it.
    view.lastDetectedOwnerIndex = playerIndex == 2 ? -1 : PlanetContext::GetOwnerIndex(well);
    return view;
}

TEST_F(PlanetTest, PredicatesJudgeFromThePlayersOwnView)
{
    PlanetContext::SetPlayerViewSource(&UnexploredByPlayerOne);
    Planet& enemy = MakePlanet(3);
    Planet& own = MakePlanet(2);
    Planet& neutral = MakePlanet(-1);
    struct Case
    {
        // A reference, because each case uses a different type derived from IsPlanetValid. The
        // predicates are temporaries, and brace initialisation of this aggregate extends their
        // life to that of the array; giving Case a constructor would end that and leave the
        // references dangling.
        const IsPlanetValid& predicate;
        const Planet& planet;
        bool expected;
    };
    // For player 2 the enemy planet is attackable and neutral at once: the attackable test follows
    // the real owner, and the neutral test the owner last seen, which is none. An owned planet is
    // also not colonisable now, but still counts as one that can ever be colonised.
    const Case cases[] = {
        {IsPlanetAny(1), enemy, true},
        {IsPlanetUnexplored(1), enemy, true},
        {IsPlanetUnexplored(2), enemy, false},
        {IsPlanetAttackable(1), enemy, false}, // never explored
        {IsPlanetAttackable(2), enemy, true},
        {IsPlanetAttackable(2), neutral, false},
        {IsPlanetAttackableExcludePirates(2), enemy, true},
        {IsPlanetAttackableOnlyPirates(2), enemy, false},
        {IsPlanetNeutral(2), enemy, true}, // last seen unowned
        {IsPlanetNeutral(0), enemy, false},
        {IsPlanetFriendly(0), own, false},
        {IsPlanetFriendly(3), enemy, true}, // its own planet
        {IsPlanetFriendly(1), enemy, false},
        {IsPlanetColonizeable(0), neutral, true},
        {IsPlanetColonizeable(0), enemy, false},
        {IsPlanetEverColonizable(0), enemy, true},
        {IsPlanetNeutralAndEverColonizeable(0), neutral, true},
        {IsPlanetClearable(0), enemy, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        EXPECT_EQ(cases[i].predicate(cases[i].planet), cases[i].expected) << "case " << i;
    }
}

TEST_F(PlanetTest, SaveAndLoadRestoreThePlanetAndItsChecksum)
{
    Planet& planet = MakePlanet(-1);
    planet.StartColonizing(0, 0.0f, true, false);
    Give(0, 1000.0f, 0.0f, 0.0f);
    // The steps from here on move the parts of the planet away from their starting values, since a
    // part left at its default would match in the copy even if it were not saved.
    SetTime(3.0f);
    ASSERT_TRUE(Path(planet, PlanetUpgradePathType::Infrastructure).QueueNextStage());
    ASSERT_TRUE(Path(planet, PlanetUpgradePathType::Population).QueueNextStage());
    // Both stages were queued at 3 s, and on a tie the lower path goes first, so these 2 seconds
    // of work go to Population.
    planet.GetPlanetUpgrade().Update(2.0f);
    planet.AddEnvoyBonus(4, 0.75f);
    planet.AdjustHealth(-1.0f);
    planet.GetPlanetRuin().GetProgressInfo(1)->isStarted = true;

    const std::string path = GetPath("user/planet.txt");
    FileArchive* pOut =
        g_Core.GetFileArchiveSystem().OpenForWrite(Testing::ToWide(path).c_str(), FileArchiveSystem::KIND_TEXT, true);
    ASSERT_NE(pOut, nullptr);
    planet.Save(*pOut);
    g_Core.GetFileArchiveSystem().CloseArchive(pOut);

    // The copy is made in a second galaxy, whose players have to exist before a planet owned by
    // player 0 is loaded into it.
    StartPlayers(m_OtherGalaxy);
    Entity* pCopyEntity = m_OtherGalaxy.CreateEntity(EntityDefName(L"TestPlanet"));
    Planet& copy = *static_cast<Planet*>(pCopyEntity);
    FileArchive* pIn = g_Core.GetFileArchiveSystem().OpenForRead(Testing::ToWide(path).c_str(), true);
    ASSERT_NE(pIn, nullptr);
    EntityArchive::BeginLoad();
    copy.Load(*pIn);
    // Resolved before anything is compared, as references to entities are settled at this point
    // and not during Load.
    EntityArchive::ResolveFixups(nullptr);
    EntityArchive::EndLoad();
    EXPECT_FALSE(pIn->HasFailed());
    g_Core.GetFileArchiveSystem().CloseArchive(pIn);

    EXPECT_EQ(copy.GetCheckSum(), planet.GetCheckSum());
    // The base's sum is compared on its own as well, so differences that cancel out in the total
    // can still show.
    EXPECT_EQ(copy.IPlanet::GetCheckSum(), planet.IPlanet::GetCheckSum());
    EXPECT_EQ(copy.GetMeshNameIndex(), planet.GetMeshNameIndex());
    EXPECT_FLOAT_EQ(copy.GetEnvoyBonus(4), 0.75f);
    // A stage in work still counts as queued, so the count is 1 although 2 of its 10 seconds are
    // done.
    EXPECT_EQ(copy.GetPlanetUpgrade()
                  .GetPath(PlanetUpgradePathType::Population)
                  ->GetQueuedStageCount(UISimulationContext::Simulation),
              1);
    // The sync-log line differs only by the entity id.
    std::wstring line = planet.FormatCheckSumLine();
    // Searching backwards from position 0 can match only there, so this tests what the line begins
    // with.
    EXPECT_EQ(line.rfind(L"Planet ID-", 0), 0u);
    EXPECT_EQ(line.substr(line.find(L", C-")),
              copy.FormatCheckSumLine().substr(copy.FormatCheckSumLine().find(L", C-")));
}

// The sync-log line names every part of the planet's sum but the scuttle state's: the total is the
// sum of the parts after it and that, the spatial part among them, so that a planet moved to another
// place no longer sums the same.
TEST_F(PlanetTest, TheChecksumIsTheSumOfThePartsTheSyncLineNames)
{
    Planet& planet = MakePlanet(0);
    const std::wstring line = planet.FormatCheckSumLine();
    std::vector<uint32_t> parts;
    for (size_t at = line.find(L", C-"); at != std::wstring::npos; at = line.find(L", ", at + 1))
    {
        // Skips the comma and the space, then takes the first - or = as the end of the part's
        // name. A minus sign of the value itself is kept: ", C--5" is read as -5.
        const size_t value = line.find_first_of(L"-=", at + 2) + 1;
        // The conversion stops at the first character that is not part of the number. The cast
        // turns a negative value back into its unsigned bits, so -1 becomes 4294967295.
        parts.push_back(static_cast<uint32_t>(std::stol(line.substr(value))));
    }
    ASSERT_EQ(parts.size(), 12u) << Testing::ToNarrow(line.c_str());
    uint32_t sum = 0;
    // Starts at 1 because part 0 is the total itself. Unsigned addition wraps around, so a sum
    // past 32 bits still compares correctly.
    for (size_t i = 1; i < parts.size(); ++i)
    {
        sum += parts[i];
    }
    sum += planet.GetScuttleCheckSum();
    EXPECT_EQ(parts[0], sum) << Testing::ToNarrow(line.c_str());
    EXPECT_EQ(parts[0], planet.GetCheckSum());
    EXPECT_EQ(parts[10], ISpatial::GetSpatialCheckSum(&planet).GetBits());
    // Keeps the comparison above from passing merely because both sides are zero.
    EXPECT_NE(parts[10], 0u);
}

// Envoys raise a bonus up to the diplomacy data's maximum; once none came for the timeout the bonus
// changes at the data's rate (the shipped one decays) from the step after, and goes when it
// reaches 0.
TEST_F(PlanetTest, EnvoyBonusesAreCappedAndDecayAfterTheTimeout)
{
    const PlayerDiplomacyAIDef& diplomacy = g_GameplayConstantsSystem.GetPlayerDiplomacyAIDef();
    ASSERT_GT(diplomacy.planetaryEnvoyBonusMax, 0.0f);
    const float decayRate = diplomacy.planetaryEnvoyBonusDecayRate;
    // The times below are worked out from the data and need a positive maximum and a negative
    // rate; otherwise the decay time would not be a positive number.
    ASSERT_LT(decayRate, 0.0f);
    SetTime(0.0f);
    Planet& planet = MakePlanet(0);
    planet.AddEnvoyBonus(1, 1000.0f);
    planet.AddEnvoyBonus(2, 0.25f * diplomacy.planetaryEnvoyBonusMax);
    EXPECT_FLOAT_EQ(planet.GetEnvoyBonus(1), diplomacy.planetaryEnvoyBonusMax);

    const float timeout = diplomacy.planetaryEnvoyBonusTimeout;
    // Exactly at the timeout the bonus does not count as timed out yet, so nothing changes.
    SetTime(timeout);
    planet.SlowAIUpdate();
    EXPECT_FLOAT_EQ(planet.GetEnvoyBonus(1), diplomacy.planetaryEnvoyBonusMax);
    SetTime(timeout + 1.0f); // past the timeout: only the stamp
    planet.SlowAIUpdate();
    EXPECT_FLOAT_EQ(planet.GetEnvoyBonus(1), diplomacy.planetaryEnvoyBonusMax);
    // Half the maximum's worth of decay later.
    const float halfway = 0.5f * diplomacy.planetaryEnvoyBonusMax / -decayRate;
    // Decay is measured from the stamp of the update before, not from the timeout. The time chosen
    // takes off half the maximum: the full bonus falls to half, while the one of a quarter would
    // drop below 0 and is removed.
    SetTime(timeout + 1.0f + halfway);
    planet.SlowAIUpdate();
    EXPECT_FLOAT_EQ(planet.GetEnvoyBonus(1), diplomacy.planetaryEnvoyBonusMax + halfway * decayRate);
    // The small bonus is used up and its entry goes; the other keeps its place.
    EXPECT_EQ(planet.GetEnvoyBonusCount(), 1);
    EXPECT_EQ(planet.GetEnvoyBonus(2), 0.0f);
}

// The galaxy's planet step runs every half second: a colonisation due at 0.3 s ends at tick 50.
TEST_F(PlanetTest, TheGalaxyUpdatesEveryPlanetEveryHalfSecond)
{
    SetTime(0.0f);
    Planet& planet = MakePlanet(-1);
    planet.StartColonizing(0, 0.3f, false, false);
    // At tick 49 the clock shows 0.49 s, past the 0.3 s at which the colonisation is due, yet the
    // planet is still unowned because its step has not come round. Tick 50 brings that step.
    for (int tick = 1; tick < 50; ++tick)
    {
        g_TimeSystem.SetGameTime(tick, tick * 0.01);
        m_Galaxy.Update();
    }
    EXPECT_EQ(planet.IPlayerOwned::GetPlayerIndex(), -1);
    g_TimeSystem.SetGameTime(50, 0.5);
    m_Galaxy.Update();
    EXPECT_EQ(planet.IPlayerOwned::GetPlayerIndex(), 0);
}

// A planet kind that names the ice type needs the research that unlocks it, for a player whose race
// researches that at all; a race without such a subject colonises it freely.
class IcePlanetTest : public PlanetTest
{
protected:
    void SetUp() override
    {
        // Set ahead of the base SetUp, so that TestPlanet already names this type when the test
        // makes its planet.
        planetDefinition.planetTypeForResearch = "Ice";
        PlanetTest::SetUp();
    }
};

TEST_F(IcePlanetTest, ColonisingWaitsForTheResearchOfThePlanetsType)
{
    GiveResearch(0);
    Planet& planet = MakePlanet(-1);
    EXPECT_EQ(planet.GetCanColonizeStatus(0, false), PlanetColonizeStatus::NeedsResearch);
    // Player 3 takes the part of the race without such a subject: it may colonise at once, and no
    // missing subject is named for it below.
    EXPECT_EQ(planet.GetCanColonizeStatus(3, false), PlanetColonizeStatus::CanColonize);
    // The subject named as missing is the one whose research opens the type.
    EXPECT_EQ(planet.GetColonizePrerequisiteResearch(0), SubjectOf(0, L"TestColonizeIce").GetOwner());
    EXPECT_EQ(planet.GetColonizePrerequisiteResearch(3), nullptr);
    SubjectOf(0, L"TestColonizeIce").SetToMaxLevel(true);
    // What a player may colonise is derived from its research, so it has to be rebuilt after the
    // level is raised and before the status is asked again.
    PlayerAt(0).RebuildDerived();
    EXPECT_EQ(planet.GetCanColonizeStatus(0, false), PlanetColonizeStatus::CanColonize);
}

} // namespace
} // namespace Yarv

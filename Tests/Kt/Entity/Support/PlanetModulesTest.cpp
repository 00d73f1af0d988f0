/*
 * Checks a planet's module register through a test fixture: whether a module may be built, what it
 * costs, where it stands, who owns it, and what its arrival or removal changes for players,
 * asteroids and phase lanes. A test sets the owner with SetPlanetOwner, fills stocks with Give,
 * alters the limits and obstacles in m_Site, calls Modules(), then reads back lists, stocks and
 * entities. The planet stands at the origin, so the coordinates given to At are also offsets from
 * it. Entities created or released go through the galaxy's flush calls before lists that depend on
 * them are read. Random placement is checked against a second stream in the same state.
 */
#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Kt/AI/BuildPlanetModulesAI.h"
#include "Kt/Core/GameOptions.h"
#include "Kt/Entity/Interfaces/IBuildOverTime.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IParent.h"
#include "Kt/Entity/Interfaces/IPlanetBonus.h"
#include "Kt/Entity/Interfaces/IPlanetConnection.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IResearchSubject.h"
#include "Kt/Entity/Interfaces/IShipPhysics.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Types/PlanetModuleOrbit.h"
#include "Kt/Galaxy/OrbitSystem.h"
#include "Tests/Kt/Entity/Support/PlanetModulesFixture.h"

#include <functional>
#include <utility>

namespace Yarv
{
namespace
{

using Status = CanBuildPlanetModuleStatus::Enum;
using Testing::ExpectedReports;
using Testing::PlanetModulesTest;

// The first refusal wins, in the register's order of tests: owner, research, slots, mines, funds,
// asteroids.
TEST_F(PlanetModulesTest, CanBuildStatusGivesTheFirstReason)
{
    struct Case
    {
        const char* name;
        // Runs just before the row's check. What it changes is not undone, so it also holds for
        // the rows below.
        std::function<void()> arrange;
        const wchar_t* moduleType;
        bool ignoreOwner;
        // The unowned row sets this together with ignoreOwner, because a planet without an owner
        // has no player whose stocks could pay.
        bool ignoreResearchAndCost;
        // The row that sets this still has the half slot left by the row above it, so its
        // CAN_BUILD comes from the flag and not from free room.
        bool ignoreSlots;
        Status expected;
    };
    // The rows share one planet and depend on their order. The owner set in the third row stays,
    // and the stocks given by the next three add up: a factory costs 100 credits, 20 metal and 10
    // crystal, so each Give removes one shortage and uncovers the next until the price is met
    // exactly. From the module of no slots onward the rows ignore research and cost, which leaves
    // slots, mine room or asteroids to decide.
    const Case cases[] = {
        {"unowned planet", [] {}, FACTORY, false, false, false, CanBuildPlanetModuleStatus::NOT_OWNED_BY_PLAYER},
        {"unowned, owner ignored", [] {}, FACTORY, true, true, false, CanBuildPlanetModuleStatus::CAN_BUILD},
        {"no credits", [&] { SetPlanetOwner(0); }, FACTORY, false, false, false,
         CanBuildPlanetModuleStatus::NOTENOUGHCREDITS},
        {"credits but no metal", [&] { Give(0, 100, 0, 0); }, FACTORY, false, false, false,
         CanBuildPlanetModuleStatus::NOTENOUGHMETAL},
        {"no crystal", [&] { Give(0, 0, 20, 0); }, FACTORY, false, false, false,
         CanBuildPlanetModuleStatus::NOTENOUGHCRYSTAL},
        {"funds complete", [&] { Give(0, 0, 0, 10); }, FACTORY, false, false, false,
         CanBuildPlanetModuleStatus::CAN_BUILD},
        {"half a civilian slot left", [&] { m_Site.civilianSlots = 0.5f; }, FACTORY, false, false, false,
         CanBuildPlanetModuleStatus::NOCIVILIANSLOTAVAILABLE},
        {"slots ignored", [] {}, FACTORY, false, false, true, CanBuildPlanetModuleStatus::CAN_BUILD},
        {"a module of no slots over the limit", [&] { m_Site.civilianSlots = -3.0f; }, FREE_SLOT, false, true, false,
         CanBuildPlanetModuleStatus::CAN_BUILD},
        {"no tactical slot", [&] { m_Site.tacticalSlots = 0.0f; }, GUN, false, true, false,
         CanBuildPlanetModuleStatus::NOTACTICALSLOTAVAILABLE},
        {"mine limit reached", [&] { m_Site.hasMineRoom = false; }, MINE, false, true, false,
         CanBuildPlanetModuleStatus::NOSPACEMINESLOTAVAILABLE},
        {"extractor without an asteroid", [] {}, METAL_EXTRACTOR, false, true, false,
         CanBuildPlanetModuleStatus::NOAVAILABLERESOURCEASTEROIDS},
        {"extractor with only crystal", [&] { AddAsteroid(CRYSTAL_ASTEROID, Vector3(2000, 0, 0)); }, METAL_EXTRACTOR,
         false, true, false, CanBuildPlanetModuleStatus::NOAVAILABLERESOURCEASTEROIDS},
        {"extractor with a free metal asteroid", [&] { AddAsteroid(METAL_ASTEROID, Vector3(0, 0, 2000)); },
         METAL_EXTRACTOR, false, true, false, CanBuildPlanetModuleStatus::CAN_BUILD},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        testCase.arrange();
        EXPECT_EQ(Modules().CheckCanBuildModule(EntityDefName(testCase.moduleType), testCase.ignoreOwner,
                                                testCase.ignoreResearchAndCost, testCase.ignoreSlots, false, nullptr),
                  testCase.expected);
    }
}

// A factory takes one civilian slot. Both builds are forced, which is how two factories fit on a
// planet that has room for 1.5.
TEST_F(PlanetModulesTest, SlotsCountEveryLivingModuleAndTheStrictFormNeedsRoomForOne)
{
    SetPlanetOwner(0);
    m_Site.civilianSlots = 1.5f;
    ASSERT_NE(Modules().AddModule(At(2000, 0, 0), nullptr, EntityDefName(FACTORY), true, false), nullptr);
    // Another player's module takes the planet's slots as well.
    Entity* pOther = Modules().AddModule(At(-2000, 0, 0), nullptr, EntityDefName(FACTORY), true, false);
    ASSERT_NE(pOther, nullptr);
    // The second factory changes hands but stays on the planet, so the used count below is still
    // 2.0 and not 1.0.
    pOther->GetIPlayerOwnedPtr()->SetPlayerIndex(3, false);
    EXPECT_FLOAT_EQ(Modules().GetUsedSlotCount(PlanetUpgradeModuleSlotType::Civilian, true), 2.0f);
    EXPECT_FLOAT_EQ(Modules().GetUsedSlotCount(PlanetUpgradeModuleSlotType::Tactical, true), 0.0f);

    // Two slots are used and half a slot is left. The strict form asks for room for one more
    // factory, 2 + 1 = 3 against 2.5, and refuses with a reason; the other form accepts the same
    // state.
    m_Site.civilianSlots = 2.5f;
    Status status = CanBuildPlanetModuleStatus::CAN_BUILD;
    EXPECT_FALSE(Modules().HasModuleSlotAvailable(EntityDefName(FACTORY), true, true, true, false, &status));
    EXPECT_EQ(status, CanBuildPlanetModuleStatus::NOCIVILIANSLOTAVAILABLE);
    // The status pointer may be null when the caller wants only the yes or no.
    EXPECT_TRUE(Modules().HasModuleSlotAvailable(EntityDefName(FACTORY), false, true, true, false, nullptr));
}

// Follows one paid build through everything it touches: the owner's stocks, the module's own
// links, the planet's lists and counts, the player's list, and the room left in the ring.
TEST_F(PlanetModulesTest, CreatingAModulePaysListsOwnsAndPlacesIt)
{
    SetPlanetOwner(0);
    Give(0, 500, 100, 50);
    Entity* pModule = Modules().AddModule(At(2000, 0, 0), nullptr, EntityDefName(FACTORY), false, false);
    ASSERT_NE(pModule, nullptr);
    // The new entity goes through the galaxy's creation step before the lists and counts below are
    // read.
    m_Galaxy.FlushCreatedEntities();

    // The stocks drop by the factory's price once: 500 - 100, 100 - 20 and 50 - 10.
    EXPECT_EQ(Stocks(0).credits, 400.0f);
    EXPECT_EQ(Stocks(0).metal, 80.0f);
    EXPECT_EQ(Stocks(0).crystal, 40.0f);
    EXPECT_EQ(pModule->GetIPlayerOwnedPtr()->GetPlayerIndex(), 0);
    EXPECT_EQ(pModule->GetIPlanetModulePtr()->GetPlanet(), m_pPlanet);
    EXPECT_TRUE(Modules().GetAllModules().Contains(pModule));
    EXPECT_TRUE(Modules().GetModulesOwnedByPlanet().Contains(pModule));
    EXPECT_EQ(Modules().GetPlayerModuleCount(0), 1);
    // Placed unbuilt: it counts among the factories, but works only once finished.
    EXPECT_EQ(Modules().CountPlanetOwnedModulesOfRole(PlanetModuleRoleType::FRIGATEFACTORY, false), 1);
    EXPECT_EQ(Modules().CountPlanetOwnedModulesOfRole(PlanetModuleRoleType::FRIGATEFACTORY, true), 0);
    EXPECT_FALSE(pModule->GetIBuildOverTimePtr()->IsConstructionFinished());
    EXPECT_TRUE(PlayerAt(0).GetOwnedPlanetModules().Contains(pModule));

    // It stands in its ring and faces away from the planet; the spot is no longer free.
    const GalaxyBasis& basis = PlanetModuleOrbit::FromEntity(pModule)->GetBasis();
    const float distance = Distance(GalaxyPosition(), basis.position);
    EXPECT_GE(distance, 1500.0f);
    EXPECT_LE(distance, 4000.0f);
    // The module was ordered along positive x from the origin, so that axis points away from the
    // planet. A dot product above 0.99 allows about eight degrees of deviation.
    EXPECT_GT(Vector3::GetDot(basis.rotation.GetForward(), Vector3(1, 0, 0)), 0.99f);
    // The module blocks its own spot for another factory, while the opposite side of the planet,
    // some thousands of units away, stays open.
    EXPECT_FALSE(Modules().IsSpaceAvailable(EntityDefName(FACTORY), basis.position));
    EXPECT_TRUE(Modules().IsSpaceAvailable(EntityDefName(FACTORY), At(-2000, 0, 0)));
}

// Refusals create nothing and charge nothing: without force a refusal is a caller's error; force
// overrides money, research and slots, never a missing owner or a lack of room.
TEST_F(PlanetModulesTest, RefusedBuildsCreateNothingAndChargeNothing)
{
    // The next entity id shows whether a refused build created an entity even for a moment;
    // looking at the module list alone would miss one that was made and dropped again.
    const int entitiesBefore = m_Galaxy.GetNextEntityID();
    {
        // The refusal is expected to raise exactly one report, with the expression false. The
        // scope ends before the forced build below, which is refused without an expected report.
        ExpectedReports reports;
        EXPECT_EQ(Modules().AddModule(At(2000, 0, 0), nullptr, EntityDefName(FACTORY), false, false), nullptr);
        EXPECT_EQ(reports.GetExpressions(), std::vector<std::wstring>{L"false"});
    }
    EXPECT_EQ(Modules().AddModule(At(2000, 0, 0), nullptr, EntityDefName(FACTORY), true, false), nullptr);
    SetPlanetOwner(0);
    // 50 credits are less than the factory's 100, so the later checks can tell a build that was
    // not charged from one that was. The owner is set first, so that the next refusal comes from
    // the place and not from a missing owner.
    Give(0, 50, 0, 0);
    EXPECT_EQ(Modules().AddModule(At(200, 0, 0), nullptr, EntityDefName(FACTORY), true, false), nullptr)
        << "inside the planet";
    {
        // Neither name can yield a module: the first has no definition, and the second defines a
        // planet. Force and ignoreOwner do not help the second. The count is a lower bound,
        // because one bad name may raise more than one report.
        ExpectedReports reports;
        EXPECT_EQ(Modules().AddModule(At(2000, 0, 0), nullptr, EntityDefName(L"NoSuchModule"), false, false), nullptr);
        EXPECT_EQ(Modules().AddModule(At(2000, 0, 0), nullptr, EntityDefName(L"TestPlanet"), true, true), nullptr);
        EXPECT_GE(reports.GetCount(), 2);
    }
    EXPECT_EQ(m_Galaxy.GetNextEntityID(), entitiesBefore);
    EXPECT_EQ(Stocks(0).credits, 50.0f);
    EXPECT_EQ(Modules().GetAllModules().Size(), 0);

    // Forced, and free, builds go ahead on an owned planet without funds and pay nothing.
    EXPECT_NE(Modules().AddModule(At(2000, 0, 0), nullptr, EntityDefName(FACTORY), true, false), nullptr);
    // The last argument is the one that makes this build free; nothing here forces it, yet it
    // succeeds with 50 credits in stock.
    EXPECT_NE(Modules().CreateModule(At(-2000, 0, 0), nullptr, EntityDefName(FACTORY), false, false, false, true),
              nullptr);
    EXPECT_EQ(Stocks(0).credits, 50.0f);
    // A forced build on an unowned planet is refused unless the owner is ignored as well.
    SetPlanetOwner(-1);
    EXPECT_EQ(Modules().AddModule(At(0, 0, 2000), nullptr, EntityDefName(FACTORY), true, false), nullptr);
    EXPECT_NE(Modules().AddModule(At(0, 0, 2000), nullptr, EntityDefName(FACTORY), true, true), nullptr);
}

// A finished mine module whose definition names a space mine gives its place to one of that type
// for its owner and dies quietly; a module naming none stays.
TEST_F(PlanetModulesTest, AFinishedModuleNamingASpaceMineBecomesThatMine)
{
    // Both modules are paid for in the ordinary way so that they start unbuilt. The change into a
    // mine hangs on the construction being finished, and that moment has to be reached separately.
    SetPlanetOwner(0);
    Give(0, 1000, 1000, 1000);
    Entity* pKept = Modules().AddModule(At(0, 0, 2000), nullptr, EntityDefName(MINE), false, false);
    ASSERT_NE(pKept, nullptr);
    Entity* pSwapped = Modules().AddModule(At(2000, 0, 0), nullptr, EntityDefName(SWAP_MINE), false, false);
    ASSERT_NE(pSwapped, nullptr);
    m_Galaxy.FlushCreatedEntities();
    EXPECT_EQ(m_Galaxy.GetEntityListOfType(EntityType::SpaceMine).Size(), 0) << "not before it is finished";
    pKept->GetIBuildOverTimePtr()->FinishConstruction(0);
    pSwapped->GetIBuildOverTimePtr()->FinishConstruction(0);
    // The mine is created while construction finishes, so a second flush comes before the galaxy's
    // list of space mines is read.
    m_Galaxy.FlushCreatedEntities();

    EXPECT_FALSE(IDamage::IsEntityDead(pKept));
    EXPECT_TRUE(IDamage::IsEntityDead(pSwapped));
    const EntityList& mines = m_Galaxy.GetEntityListOfType(EntityType::SpaceMine);
    // Only one mine may exist although two modules were finished. The assertion also guards the
    // dereference of the first list entry below.
    ASSERT_EQ(mines.Size(), 1);
    Entity* const pMine = *mines.Begin();
    EXPECT_EQ(pMine->GetEntityDef()->GetName(), EntityDefName(SPACE_MINE));
    EXPECT_EQ(IPlayerOwned::GetEntityPlayerOwnerIndex(pMine), 0);
    EXPECT_EQ(IChild::GetEntityOrbitBody(pMine), m_pPlanet);
    EXPECT_TRUE(m_pPlanet->GetIParentPtr()->GetChildren().Contains(pMine));
    // The dead module can still be read at this point, which lets the test compare its spot with
    // the mine's. The mine takes over the exact position and no new place is searched.
    EXPECT_FLOAT_EQ(
        Distance(ISpatial::GetEntityPosition(pMine), PlanetModuleOrbit::FromEntity(pSwapped)->GetBasis().position),
        0.0f);
    EXPECT_TRUE(pMine->GetIShipPhysicsPtr()->IsDone());
}

// An extractor and its asteroid point at each other. The test makes the link, checks it from both
// ends, and then checks that removal clears both ends.
TEST_F(PlanetModulesTest, AnExtractorStandsOnItsAsteroidAndLeavesItFreeWhenRemoved)
{
    SetPlanetOwner(0);
    Entity* pCrystal = AddAsteroid(CRYSTAL_ASTEROID, Vector3(2000, 0, 0));
    Entity* pMetal = AddAsteroid(METAL_ASTEROID, Vector3(0, 0, 2000));
    // Naming an asteroid of the wrong kind is refused even with force, and the free metal asteroid
    // is not taken in its place.
    EXPECT_EQ(Modules().AddModule(At(0, 0, 0), pCrystal, EntityDefName(METAL_EXTRACTOR), true, false), nullptr);

    // With no asteroid named, the build picks a fitting one itself. Only the metal asteroid
    // qualifies, so the result does not depend on search order.
    Entity* pExtractor = Modules().AddModule(At(0, 0, 0), nullptr, EntityDefName(METAL_EXTRACTOR), true, false);
    ASSERT_NE(pExtractor, nullptr);
    EXPECT_EQ(pMetal->GetIResourceAsteroidPtr()->GetExtractor(), pExtractor);
    EXPECT_EQ(pExtractor->GetIPlanetModulePtr()->GetResourceAsteroid(), pMetal);
    // It stands where its asteroid stands, not at the spot the order named.
    EXPECT_FLOAT_EQ(Distance(PlanetModuleOrbit::FromEntity(pExtractor)->GetBasis().position, At(0, 0, 2000)), 0.0f);
    // Naming the occupied asteroid gives the same answer as having none at all; research and cost
    // are ignored so that they cannot be the reason.
    EXPECT_EQ(Modules().CheckCanBuildModule(EntityDefName(METAL_EXTRACTOR), false, true, false, false, pMetal),
              CanBuildPlanetModuleStatus::NOAVAILABLERESOURCEASTEROIDS);

    // Removal takes the module out of the register and clears its links, but the entity lives on.
    // That is why its planet and asteroid can still be read below, and why the test releases it
    // itself at the end.
    Modules().RemoveModule(pExtractor, true);
    EXPECT_EQ(pMetal->GetIResourceAsteroidPtr()->GetExtractor(), nullptr);
    EXPECT_EQ(pExtractor->GetIPlanetModulePtr()->GetResourceAsteroid(), nullptr);
    EXPECT_EQ(pExtractor->GetIPlanetModulePtr()->GetPlanet(), nullptr);
    EXPECT_EQ(Modules().GetAllModules().Size(), 0);
    EXPECT_EQ(Modules().GetPlayerModuleCount(0), 0);
    m_Galaxy.ReleaseEntity(pExtractor);
}

// Three events move a module between counts: the module changes owner, the planet changes owner,
// or the module is released. The list of all modules changes only with the last of these.
TEST_F(PlanetModulesTest, OwnerChangesSortTheListsAndRecountThePlayers)
{
    SetPlanetOwner(0);
    Entity* pFirst = Modules().AddModule(At(2000, 0, 0), nullptr, EntityDefName(FACTORY), true, false);
    Entity* pSecond = Modules().AddModule(At(-2000, 0, 0), nullptr, EntityDefName(GUN), true, false);
    ASSERT_NE(pSecond, nullptr);
    m_Galaxy.FlushCreatedEntities();

    // A module changing hands is recounted for the planet.
    pSecond->GetIPlayerOwnedPtr()->SetPlayerIndex(4, false);
    EXPECT_EQ(Modules().GetPlayerModuleCount(0), 1);
    EXPECT_EQ(Modules().GetPlayerModuleCount(4), 1);

    // The planet changing hands: the new owner's modules become the planet's, the old owner keeps
    // its finished module.
    SetPlanetOwner(4);
    // The gun already belonged to player 4, so it becomes the planet's own module. The factory
    // drops out of this list but stays among all modules under player 0.
    EXPECT_EQ(Modules().GetModulesOwnedByPlanet().Size(), 1);
    EXPECT_TRUE(Modules().GetModulesOwnedByPlanet().Contains(pSecond));
    EXPECT_TRUE(Modules().GetAllModules().Contains(pFirst));
    EXPECT_EQ(pFirst->GetIPlayerOwnedPtr()->GetPlayerIndex(), 0);
    EntityList ofPlayer;
    Modules().GetModulesOfPlayer(ofPlayer, 0);
    EXPECT_EQ(ofPlayer.Size(), 1);

    // Released, a module leaves the register.
    m_Galaxy.ReleaseEntity(pFirst);
    // Release takes effect in two steps, so the register is read only after the flush.
    m_Galaxy.FlushReleasedEntities();
    EXPECT_EQ(Modules().GetAllModules().Size(), 1);
    EXPECT_EQ(Modules().GetPlayerModuleCount(0), 0);
    // Indices such as -1 and 10 give a scalar of 0 instead of failing.
    EXPECT_EQ(Modules().GetCachedResourceFocusScalar(-1), 0.0f);
    EXPECT_EQ(Modules().GetCachedResourceFocusScalar(10), 0.0f);
}

// The spot of a new module: the requested point brought onto the planet's plane and lifted by a
// drawn height, retried ten times, else the plane itself after a twelfth draw.
TEST_F(PlanetModulesTest, ModuleBuildBasisDrawsItsHeightsFromTheStream)
{
    const GalaxyPosition requested = At(2500, 300, 0);
    const GalaxyPosition onPlane = At(2500, 0, 0);
    // A mine draws from half the range of a factory: about -333 to 667 instead of -667 to 1333.
    for (const bool isMine : {false, true})
    {
        SCOPED_TRACE(isMine ? "mine" : "factory");
        const EntityDefName moduleType(isMine ? MINE : FACTORY);
        const float scale = isMine ? 0.5f : 1.0f;
        g_Core.GetDeterministicRandomStream().Seed(1234);
        // The copy starts in the same state as the global stream, so drawing from it predicts the
        // height the build will draw. It must be taken after seeding and before the build.
        RandomStream reference = g_Core.GetDeterministicRandomStream();
        GalaxyBasis basis;
        Modules().GetModuleBuildBasis(basis, requested, moduleType);
        const float height = reference.GetFloat(static_cast<float>(-666.6666259765625 * scale),
                                                static_cast<float>(1333.3333740234375 * scale));
        EXPECT_GE(height, -666.67f * scale);
        EXPECT_LE(height, 1333.34f * scale);
        // The requested height of 300 is gone: the result has only the drawn height above the
        // plane, not 300 plus that height.
        EXPECT_LT(Distance(basis.position, At(2500, height, 0)), 0.01f);
        EXPECT_EQ(g_Core.GetDeterministicRandomStream().GetState(), reference.GetState()) << "one draw";
    }

    // Everything around the planet is taken.
    m_Site.obstacles.push_back({GalaxyPosition(), 10000.0f});
    g_Core.GetDeterministicRandomStream().Seed(99);
    RandomStream reference = g_Core.GetDeterministicRandomStream();
    GalaxyBasis basis;
    {
        ExpectedReports reports;
        Modules().GetModuleBuildBasis(basis, requested, EntityDefName(FACTORY));
        // The search still fills the basis when it finds no room, and reports the failed space
        // check once.
        EXPECT_EQ(reports.GetExpressions(), std::vector<std::wstring>{L"IsSpaceAvailable(pos, moduleType)"});
    }
    // One first draw, ten retries and the twelfth add up to twelve steps. Only the number of draws
    // matters for the state, so plain unit draws serve as the reference.
    for (int i = 0; i < 12; ++i)
    {
        reference.GetUnitFloat();
    }
    EXPECT_EQ(g_Core.GetDeterministicRandomStream().GetState(), reference.GetState());
    EXPECT_EQ(g_Core.GetDeterministicRandomStream().GetLast(), reference.GetLast());
    EXPECT_LT(Distance(basis.position, onPlane), 0.01f);
    EXPECT_GT(Vector3::GetDot(basis.rotation.GetForward(), Vector3(1, 0, 0)), 0.99f);
}

// The same stream is used throughout, so each search goes on from where the last one stopped.
TEST_F(PlanetModulesTest, FreeSpotSearchStaysInTheRingOrGivesUp)
{
    SetPlanetOwner(0);
    RandomStream stream;
    stream.Seed(7);
    GalaxyPosition spot;
    for (int i = 0; i < 20; ++i)
    {
        ASSERT_TRUE(
            BuildPlanetModulesAI::FindModulePosition(m_pPlanet, EntityDefName(FACTORY), stream, At(3000, 0, 0), spot));
        EXPECT_TRUE(Modules().IsSpaceAvailable(EntityDefName(FACTORY), spot));
        // Each spot found is occupied at once, which makes the next search avoid one more module.
        // The build is forced so that slots and funds cannot end the loop before twenty are
        // placed.
        ASSERT_NE(Modules().AddModule(spot, nullptr, EntityDefName(FACTORY), true, false), nullptr);
    }
    // This form takes no preferred position, and it too must avoid the twenty modules already
    // standing.
    ASSERT_TRUE(BuildPlanetModulesAI::FindModulePosition(m_pPlanet, EntityDefName(FACTORY), stream, spot));
    EXPECT_TRUE(Modules().IsSpaceAvailable(EntityDefName(FACTORY), spot));

    m_Site.obstacles.push_back({GalaxyPosition(), 10000.0f});
    EXPECT_FALSE(
        BuildPlanetModulesAI::FindModulePosition(m_pPlanet, EntityDefName(FACTORY), stream, At(3000, 0, 0), spot));
    {
        ExpectedReports reports;
        // An extractor takes its place from its asteroid, so asking for a free spot for one is a
        // caller's error: it is reported and the search gives up.
        EXPECT_FALSE(BuildPlanetModulesAI::FindModulePosition(m_pPlanet, EntityDefName(METAL_EXTRACTOR), stream,
                                                              At(3000, 0, 0), spot));
        EXPECT_EQ(reports.GetExpressions(),
                  std::vector<std::wstring>{L"orbitBody->GetIPlanetPtr()->modules.DoesModuleNeedPos(moduleType)"});
    }
}

// The module's spot comes from the gravity well's placement search: a free preferred spot in the
// ring is kept as it stands, without a draw; one outside the ring is walked straight along the line
// to the well's centre, two to eight placement radii (100 to 400) a step, until it is inside. The
// test module's ring runs 1500 to 4000 from the planet at the origin.
TEST_F(PlanetModulesTest, AModuleSpotIsWalkedIntoItsRingAlongTheLineToTheWellsCentre)
{
    SetPlanetOwner(0);
    const struct
    {
        float preferred;
        // Lower and upper bound of the resulting x offset, sign included. For the spot at -4500
        // the lower bound of -4000 is therefore the one farther from the planet.
        float nearest;
        float farthest;
    } cases[] = {{2500.0f, 2500.0f, 2500.0f},
                 {4500.0f, 3600.0f, 4000.0f},
                 {500.0f, 1500.0f, 1900.0f},
                 {-4500.0f, -4000.0f, -3600.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.preferred);
        RandomStream stream;
        stream.Seed(5);
        // Seeded like the stream in use but never drawn from, so equal states at the end mean that
        // the search made no draw.
        RandomStream untouched;
        untouched.Seed(5);
        GalaxyPosition spot;
        ASSERT_TRUE(BuildPlanetModulesAI::FindModulePosition(m_pPlanet, EntityDefName(FACTORY), stream,
                                                             At(c.preferred, 0, 0), spot));
        const Vector3 offset = GalaxyPosition::Difference(GalaxyPosition(), spot);
        EXPECT_GE(offset.x, c.nearest);
        EXPECT_LE(offset.x, c.farthest);
        // The preferred spots lie on the x axis, and so does the line to the centre; a walk along
        // it must leave y and z at exactly zero.
        EXPECT_EQ(offset.y, 0.0f);
        EXPECT_EQ(offset.z, 0.0f);
        EXPECT_EQ(stream.GetState() == untouched.GetState(), c.nearest == c.farthest) << "draws only when it steps";
    }
}

// One order for this mine type places three modules. The stock covers the price once, so the
// credits end at zero and the two further modules must come without charge.
TEST_F(PlanetModulesTest, AModuleSpawnedThreeTimesIsPaidOnce)
{
    SetPlanetOwner(0);
    Give(0, 100, 20, 10);
    ASSERT_NE(Modules().AddModule(At(2000, 0, 0), nullptr, EntityDefName(MINE), false, false), nullptr);
    EXPECT_EQ(Modules().GetAllModules().Size(), 3);
    EXPECT_EQ(Stocks(0).credits, 0.0f);
    // AddModule returns a single entity, so the modules are taken from the register to check that
    // each has its own place in the ring and the same owner.
    for (EntityList::ConstIterator i = Modules().GetAllModules().Begin(); i != Modules().GetAllModules().End(); ++i)
    {
        const float distance = Distance(GalaxyPosition(), PlanetModuleOrbit::FromEntity(*i)->GetBasis().position);
        EXPECT_GE(distance, 1500.0f);
        EXPECT_LE(distance, 4000.0f);
        EXPECT_EQ((*i)->GetIPlayerOwnedPtr()->GetPlayerIndex(), 0);
    }
}

// The bonus divides the price instead of subtracting from it, which keeps a lowered price above
// zero: 100 / 1.5 is about 66.67 credits and 20 / 1.5 about 13.33 metal.
TEST_F(PlanetModulesTest, ModulePriceFollowsThePlanetsBonusesAndIsNeverNegative)
{
    const Price base = Modules().GetModulePrice(EntityDefName(FACTORY));
    EXPECT_EQ(base.credits, 100.0f);
    SetPlanetOwner(0);
    Entity* pBonus = m_Galaxy.CreateEntity(EntityDefName(L"TestBonusLevel2"));
    pBonus->GetIPlanetBonusPtr()->ChooseUpgradeLevelNeeded(g_Core.GetDeterministicRandomStream());
    m_pPlanet->GetIPlanetPtr()->bonuses.AddBonus(pBonus);
    EXPECT_EQ(Modules().GetModulePrice(EntityDefName(FACTORY)).credits, 100.0f) << "not yet uncovered";
    // The bonus needs level 2. Raising the planet's stage to 2 brings it into force without adding
    // it again, so the price is worked out from the current stage on each call.
    m_Site.artifactStage = 2;
    const Price lowered = Modules().GetModulePrice(EntityDefName(FACTORY));
    EXPECT_FLOAT_EQ(lowered.credits, 100.0f / 1.5f);
    EXPECT_FLOAT_EQ(lowered.metal, 20.0f / 1.5f);
    EXPECT_TRUE(lowered.IsSpendable());
}

// An owned planet below its constructor limit launches one a full respawn interval after the limit
// was last reached, the owner last changed or the last one was launched.
TEST_F(PlanetModulesTest, ConstructorsAreLaunchedOneIntervalApart)
{
    const float interval = g_GameplayConstantsSystem.GetPlanetData().moduleConstructorRespawnTime;
    // The check one second before the interval is up has to fall after the previous update at 3.5
    // intervals, and this holds only if an interval is longer than one second.
    ASSERT_GT(interval, 1.0f);
    auto updateAt = [&](double seconds)
    {
        // The clock is set directly, with 100 ticks to the second. The launch times below follow
        // this clock and not the half second passed to Update.
        g_TimeSystem.SetGameTime(static_cast<int>(seconds * 100.0), seconds);
        Modules().Update(0.5f);
    };
    updateAt(interval * 3.0);
    EXPECT_TRUE(m_Site.launches.empty()) << "unowned";
    SetPlanetOwner(2);
    // With a limit of zero the planet counts as full, so this update restarts the wait. The next
    // launch is due at 4.5 intervals, which the two checks on either side of that moment confirm.
    updateAt(interval * 3.5);
    EXPECT_TRUE(m_Site.launches.empty()) << "at its limit of none";
    m_Site.maxConstructors = 1;
    updateAt(interval * 4.5 - 1.0);
    EXPECT_TRUE(m_Site.launches.empty()) << "not yet a full interval";
    updateAt(interval * 4.5 + 1.0);
    // The fixture records the player for whom each constructor was launched.
    EXPECT_EQ(m_Site.launches, std::vector<int>{2});
    EXPECT_FLOAT_EQ(Modules().GetModuleConstructorLastSpawnTime(), interval * 4.5f + 1.0f);
    // Less than half an interval has passed since the launch, so no second one follows.
    updateAt(interval * 5.0);
    EXPECT_EQ(m_Site.launches.size(), 1u);
    // The clock is global and outlives the fixture, so it goes back to zero for the tests that run
    // afterwards.
    g_TimeSystem.SetGameTime(0, 0.0);
}

} // namespace
} // namespace Yarv

namespace Yarv
{
namespace
{

// A module type's research gate is the owner's research: queued levels are not yet research done,
// and leaving research out (the computer's placement) skips the gate.
TEST_F(PlanetModulesTest, ALabIsBuiltOnlyOnceItsResearchIsDone)
{
    SetPlanetOwner(0);
    // The stocks are ample, so a refusal below comes from research and not from funds.
    Give(0, 1000, 200, 100);
    const auto status = [&](bool ignoreResearchAndCost)
    { return Modules().CheckCanBuildModule(EntityDefName(LAB), false, ignoreResearchAndCost, false, false, nullptr); };
    EXPECT_EQ(status(false), CanBuildPlanetModuleStatus::NOT_RESEARCHED) << "no such subject yet";

    const EntityDefName subjects[] = {EntityDefName(LAB_RESEARCH)};
    PlayerAt(0).CreateResearchSubjects(subjects, 1);
    Entity* pSubjectEntity = PlayerAt(0).FindSubjectByName(EntityDefName(LAB_RESEARCH));
    ASSERT_NE(pSubjectEntity, nullptr);
    IResearchSubject& subject = *pSubjectEntity->GetIResearchSubjectPtr();
    // Buying the level only starts the research. The gate opens at CompleteLevel, and the check
    // between the two keeps these states apart.
    ASSERT_TRUE(subject.BuyUpgrade(true));
    EXPECT_EQ(status(false), CanBuildPlanetModuleStatus::NOT_RESEARCHED) << "researching is not researched";
    EXPECT_EQ(status(true), CanBuildPlanetModuleStatus::CAN_BUILD);

    subject.CompleteLevel();
    EXPECT_EQ(status(false), CanBuildPlanetModuleStatus::CAN_BUILD);
    EXPECT_EQ(Modules().CheckCanBuildModule(EntityDefName(FACTORY), false, false, false, false, nullptr),
              CanBuildPlanetModuleStatus::CAN_BUILD)
        << "a module without prerequisites stays open";
}

// The player's labs are its living modules of the lab roles: each one built, given away or
// released moves the counts its research fields read.
TEST_F(PlanetModulesTest, LabsOfAPlayerAreCountedForItsResearchFields)
{
    SetPlanetOwner(0);
    Entity* pLab = Modules().AddModule(At(2000, 0, 0), nullptr, EntityDefName(LAB), true, false);
    Entity* pSecondLab = Modules().AddModule(At(-2000, 0, 0), nullptr, EntityDefName(LAB), true, false);
    ASSERT_NE(pSecondLab, nullptr);
    ASSERT_NE(Modules().AddModule(At(0, 0, 2000), nullptr, EntityDefName(FACTORY), true, false), nullptr);
    m_Galaxy.FlushCreatedEntities();

    struct Expected
    {
        int firstOwner;
        int secondOwner;
    };
    // Both players are checked after each change, so a lab that was added to one count without
    // leaving the other would show up.
    const auto check = [&](const char* when, const Expected& labs)
    {
        SCOPED_TRACE(when);
        for (const auto& [index, count] : {std::pair{0, labs.firstOwner}, std::pair{4, labs.secondOwner}})
        {
            IPlayer& player = PlayerAt(index);
            // The first count asks for finished modules only, the second for all. They agree here
            // because the labs were placed by force and not left under construction.
            EXPECT_EQ(player.GetNumOwnedModulesOfRole(PlanetModuleRoleType::RESEARCHNONCOMBAT, true), count);
            EXPECT_EQ(player.GetNumOwnedModulesOfRole(PlanetModuleRoleType::RESEARCHNONCOMBAT, false), count);
            EXPECT_EQ(player.GetBuiltModuleCount(ResearchField::NonCombat), count);
            // A lab of the non-combat role counts for the fleet field as well as its own, but not
            // for combat.
            EXPECT_EQ(player.GetBuiltModuleCount(ResearchField::Fleet), count);
            EXPECT_EQ(player.GetBuiltModuleCount(ResearchField::Combat), 0);
        }
        // The factory acts as a control: moving or releasing labs must leave the count of another
        // role at 1.
        EXPECT_EQ(PlayerAt(0).GetNumOwnedModulesOfRole(PlanetModuleRoleType::FRIGATEFACTORY, true), 1);
    };
    check("two labs built", {2, 0});

    pSecondLab->GetIPlayerOwnedPtr()->SetPlayerIndex(4, false);
    check("one lab given away", {1, 1});

    m_Galaxy.ReleaseEntity(pLab);
    m_Galaxy.FlushReleasedEntities();
    check("a lab released", {0, 1});
}

// A culture centre of 6 on a planet with three phase lanes pushes (1 + 1) x 6 / 3 = 4 into each lane
// for its owner (the planet's buff part and the owner's research each count 1); the orbit step
// carries it, and once the centre is gone the planet pushes nothing.
TEST_F(PlanetModulesTest, ACultureCentrePushesItsRateIntoEveryLaneOfItsPlanet)
{
    SetPlanetOwner(0);
    // The lanes are given the reference length from the game's constants, so that length does not
    // shift the expected rate of 4.
    const float length = g_GameplayConstantsSystem.GetCultureSpeedData(GameOptions()).cultureConnectionReferenceLength;
    std::vector<IPlanetConnection*> lanes;
    for (int i = 0; i < 3; ++i)
    {
        Entity* pOther = m_Galaxy.CreateEntity(EntityDefName(L"TestPlanet"));
        Entity* pLane = m_Galaxy.CreateEntity(EntityDefName(LANE));
        pLane->GetIPlanetConnectionPtr()->SetUp(PlanetConnectionType::PhaseLane, m_pPlanet, pOther, length);
        // A lane is added to the planets at both of its ends. The tested planet is passed first to
        // SetUp, so its push is read from the lane's A side.
        m_pPlanet->GetIOrbitBodyPtr()->AddConnection(pLane);
        pOther->GetIOrbitBodyPtr()->AddConnection(pLane);
        lanes.push_back(pLane->GetIPlanetConnectionPtr());
    }
    // Held by reference, so the later checks see the current rates without fetching the object
    // again.
    const OrbitBodyCultureInfo& culture = m_pPlanet->GetIOrbitBodyPtr()->GetCultureInfo();
    Entity* pCentre = Modules().AddModule(At(2000, 0, 0), nullptr, EntityDefName(CULTURE_CENTRE), true, false);
    ASSERT_NE(pCentre, nullptr);
    m_Galaxy.FlushCreatedEntities();
    EXPECT_FLOAT_EQ(culture.GetCultureRatePerConnection(0), 4.0f);

    OrbitSystem::UpdateCulture(m_Galaxy, 0.5f);
    for (const IPlanetConnection* pLane : lanes)
    {
        EXPECT_FLOAT_EQ(pLane->GetPlayerCultureInfoFromA(0)->cultureRate, 4.0f);
        EXPECT_EQ(pLane->GetLeaderInfoFromA().playerIndex, 0);
        // The orbit step covers half a second: a rate of 4 times 0.5 gives 2 culture points.
        EXPECT_FLOAT_EQ(pLane->GetLeaderInfoFromA().culturePoints, 2.0f);
    }

    // A centre that changes hands pushes for its new owner.
    pCentre->GetIPlayerOwnedPtr()->SetPlayerIndex(3, false);
    // No orbit step runs between the change of owner and this check; the planet's rates are
    // recounted at once.
    EXPECT_EQ(culture.GetCultureRatePerConnection(0), 0.0f);
    EXPECT_FLOAT_EQ(culture.GetCultureRatePerConnection(3), 4.0f);

    Modules().RemoveModule(pCentre, true);
    EXPECT_EQ(culture.GetCultureRatePerConnection(3), 0.0f);
    m_Galaxy.ReleaseEntity(pCentre);
}

} // namespace
} // namespace Yarv

/*
 * Checks the lists a player keeps of its planet modules and the totals it draws from its planets.
 * The first three tests give the planet an owner, add modules through the planet, flush the
 * created entities, and then compare the lists before and after a module is released or changes
 * hands. A planet is listed beside its refineries, extractors or trade ports for as long as the
 * player has one there, so the two kinds of list have to change together. The last test compares
 * population and income with the planet's own figures.
 */
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Support/PlanetResources.h"
#include "Tests/Kt/Entity/Support/PlanetModulesFixture.h"

#include <gtest/gtest.h>

namespace Yarv
{
namespace
{

using Testing::PlanetModulesTest;

// Two refineries of one player at one planet list the planet once; it stays while one of them
// stands and leaves with the last.
TEST_F(PlanetModulesTest, RefineriesListTheirPlanetOnceUntilTheLastGoes)
{
    // AddModule is given no player; the modules end up with player 0 because the planet's owner is
    // set first.
    SetPlanetOwner(0);
    Entity* pFirst = Modules().AddModule(At(2000, 0, 0), nullptr, EntityDefName(REFINERY), true, false);
    Entity* pSecond = Modules().AddModule(At(-2000, 0, 0), nullptr, EntityDefName(REFINERY), true, false);
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    m_Galaxy.FlushCreatedEntities();
    const IPlayer& player = PlayerAt(0);
    EXPECT_EQ(player.GetOwnedRefineries().Size(), 2);
    ASSERT_EQ(player.GetOwnedRefineryPlanets().Size(), 1);
    EXPECT_EQ(*player.GetOwnedRefineryPlanets().Begin(), m_pPlanet);
    // A refinery is listed as such and among the planet modules, but not as a resource extractor.
    EXPECT_EQ(player.GetOwnedResourceExtractors().Size(), 0);
    EXPECT_EQ(player.GetOwnedPlanetModules().Size(), 2);

    // After this release the second refinery still holds the planet in the list, so removing a
    // module can't simply remove its planet too. The lists are read after the flush.
    m_Galaxy.ReleaseEntity(pFirst);
    m_Galaxy.FlushReleasedEntities();
    EXPECT_EQ(player.GetOwnedRefineries().Size(), 1);
    EXPECT_EQ(player.GetOwnedRefineryPlanets().Size(), 1);
    m_Galaxy.ReleaseEntity(pSecond);
    m_Galaxy.FlushReleasedEntities();
    EXPECT_EQ(player.GetOwnedRefineries().Size(), 0);
    EXPECT_EQ(player.GetOwnedRefineryPlanets().Size(), 0);
}

// A captured extractor leaves its old owner's lists, and its planet with it, and joins the new
// owner's; the checksum of both players follows.
TEST_F(PlanetModulesTest, ACapturedExtractorMovesWithItsPlanetToTheNewOwner)
{
    SetPlanetOwner(0);
    // An extractor is built on an asteroid, here at the module's own position, whereas the
    // refineries above are added with a null one.
    Entity* pAsteroid = AddAsteroid(METAL_ASTEROID, Vector3(0, 0, 2000));
    Entity* pExtractor = Modules().AddModule(At(0, 0, 2000), pAsteroid, EntityDefName(METAL_EXTRACTOR), true, false);
    ASSERT_NE(pExtractor, nullptr);
    m_Galaxy.FlushCreatedEntities();
    ASSERT_EQ(PlayerAt(0).GetOwnedResourceExtractors().Size(), 1);
    ASSERT_EQ(PlayerAt(0).GetOwnedResourceExtractorPlanets().Size(), 1);
    // Taken from the new owner after the flush, so that the capture is the one change between the
    // two checksums.
    const uint32_t before = PlayerAt(3).GetPlayerCheckSum();

    // The lists of both players change within this call; no flush comes before they are checked.
    pExtractor->GetIPlayerOwnedPtr()->SetPlayerIndex(3, false);
    EXPECT_EQ(PlayerAt(0).GetOwnedResourceExtractors().Size(), 0);
    EXPECT_EQ(PlayerAt(0).GetOwnedResourceExtractorPlanets().Size(), 0);
    EXPECT_FALSE(PlayerAt(0).GetOwnedPlanetModules().Contains(pExtractor));
    EXPECT_TRUE(PlayerAt(3).GetOwnedResourceExtractors().Contains(pExtractor));
    EXPECT_TRUE(PlayerAt(3).GetOwnedResourceExtractorPlanets().Contains(m_pPlanet));
    EXPECT_NE(PlayerAt(3).GetPlayerCheckSum(), before);
}

// A trade port module trades for whoever owns it, at its planet.
TEST_F(PlanetModulesTest, TradePortModulesTradeForTheirOwnerAtTheirPlanet)
{
    SetPlanetOwner(0);
    Entity* pPort = Modules().AddModule(At(2000, 0, 0), nullptr, EntityDefName(TRADE_PORT), true, false);
    ASSERT_NE(pPort, nullptr);
    // A second module that is civilian but no trade port: it raises the slot count to 2 while the
    // trade port lists stay at one entry.
    Entity* pFactory = Modules().AddModule(At(-2000, 0, 0), nullptr, EntityDefName(FACTORY), true, false);
    ASSERT_NE(pFactory, nullptr);
    m_Galaxy.FlushCreatedEntities();
    ASSERT_EQ(PlayerAt(0).GetOwnedTradePorts().Size(), 1);
    EXPECT_EQ(*PlayerAt(0).GetOwnedTradePorts().Begin(), pPort);
    EXPECT_EQ(PlayerAt(0).GetNumPlanetsWithTradePortModule(), 1);
    EXPECT_EQ(PlayerAt(0).GetNumOwnedModulesOfSlotType(PlanetUpgradeModuleSlotType::Civilian), 2);
    EXPECT_EQ(PlayerAt(0).GetNumOwnedModulesOfSlotType(PlanetUpgradeModuleSlotType::Tactical), 0);
    // Each module counts under its own class, all modules and its slot's class.
    const PlayerStats& stats = PlayerAt(0).GetPlayerStats();
    EXPECT_EQ(stats.GetEntityCount(PlayerEntityCountKind::Built, PlayerEntityCountType::ModuleUtility), 2);
    EXPECT_EQ(stats.GetEntityCount(PlayerEntityCountKind::Built, PlayerEntityCountType::AllModules), 2);
    EXPECT_EQ(stats.GetEntityCount(PlayerEntityCountKind::Built, PlayerEntityCountType::AllCivilianModules), 2);
    EXPECT_EQ(stats.GetEntityCount(PlayerEntityCountKind::Built, PlayerEntityCountType::AllTacticalModules), 0);
    EXPECT_TRUE(PlayerAt(0).GetOwnedTradePortOrbitBodies().Contains(m_pPlanet));

    // Only the module changes hands. The planet still belongs to player 0, so player 2 lists a
    // trade port's planet that it does not own.
    pPort->GetIPlayerOwnedPtr()->SetPlayerIndex(2, false);
    EXPECT_EQ(PlayerAt(0).GetOwnedTradePorts().Size(), 0);
    EXPECT_EQ(PlayerAt(0).GetOwnedTradePortOrbitBodies().Size(), 0);
    EXPECT_EQ(PlayerAt(2).GetOwnedTradePorts().Size(), 1);
    EXPECT_TRUE(PlayerAt(2).ValidateLoaded());
    // Released while player 2 owns it, so it has to leave that player's lists, and the planet goes
    // with it.
    m_Galaxy.ReleaseEntity(pPort);
    m_Galaxy.FlushReleasedEntities();
    EXPECT_EQ(PlayerAt(2).GetOwnedTradePorts().Size(), 0);
    EXPECT_EQ(PlayerAt(2).GetOwnedTradePortOrbitBodies().Size(), 0);
}

// The player's population is its planets', and its planet income their tax.
TEST_F(PlanetModulesTest, PopulationAndPlanetIncomeComeFromTheOwnedPlanets)
{
    SetPlanetOwner(1);
    m_pPlanet->GetIPlanetPtr()->GetPlanetResources().SetPopulation(40.0f);
    PlayerAt(1).RecalculatePopulation();
    EXPECT_FLOAT_EQ(PlayerAt(1).GetPopulation(), 40.0f);
    // The planet belongs to player 1, so the same recalculation gives player 0 nothing.
    PlayerAt(0).RecalculatePopulation();
    EXPECT_FLOAT_EQ(PlayerAt(0).GetPopulation(), 0.0f);

    // The expected income is worked out from the planet directly: its resources fill the info, and
    // the income is computed from that.
    PlanetTaxIncomeInfo info;
    const PlanetResources& resources = m_pPlanet->GetIPlanetPtr()->GetPlanetResources();
    resources.GetTaxIncomeInfo(info);
    const float income = resources.ComputeTaxIncome(info);
    PlayerAt(1).Recalculate();
    // Tax and upkeep are both amounts of zero or more, and their difference is the planet's
    // income. A planet that costs more than it brings would show as upkeep larger than tax.
    EXPECT_FLOAT_EQ(PlayerAt(1).GetPlanetTaxIncomeRate(false) - PlayerAt(1).GetPlanetUpkeepRate(), income);
    EXPECT_GE(PlayerAt(1).GetPlanetTaxIncomeRate(false), 0.0f);
    EXPECT_GE(PlayerAt(1).GetPlanetUpkeepRate(), 0.0f);
}

} // namespace
} // namespace Yarv

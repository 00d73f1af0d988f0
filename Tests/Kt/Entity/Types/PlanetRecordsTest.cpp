/*
 * Tests how planet definitions are read from text keys and how planets made from the test
 * definition behave in upgrades, ruin, allegiance, cargo ships, elevators and zoom. The fixture
 * writes keys to a file and loads the target through its Load method, while MakePlanet creates a
 * planet in the fixture's galaxy and flushes the creation queue before handing it out. The
 * negative price fixture changes the definition before the base SetUp, so the planet made later
 * carries the change. Reads that are expected to complain run while an ExpectedReports object is
 * alive.
 */
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Kt/Entity/Support/CargoShipController.h"
#include "Kt/Entity/Support/PointInfo.h"
#include "Kt/Entity/Types/Planet.h"
#include "Tests/Kt/Player/PlayerSystemFixture.h"

#include <gtest/gtest.h>

namespace Yarv
{
namespace
{

using Testing::PlayerSystemTest;

class PlanetRecordsTest : public PlayerSystemTest
{
protected:
    // An ownerIndex of -1 makes a planet without an owner. The cast is unchecked and relies on
    // TestPlanet being a planet definition.
    Planet& MakePlanet(int ownerIndex)
    {
        Entity* pEntity = CreateOwned(L"TestPlanet", ownerIndex);
        m_Galaxy.FlushCreatedEntities();
        return *static_cast<Planet*>(pEntity);
    }

    // Reads the text into the target from a file of the test's own.
    template <typename T>
    void ReadText(const std::string& keys, T& target)
    {
        WriteFile("user/record.txt", "TXT\r\n" + keys);
        FileArchive* pArchive =
            g_Core.GetFileArchiveSystem().OpenForRead(Testing::ToWide(GetPath("user/record.txt")).c_str(), false);
        // A fatal assertion leaves just this helper: the calling test goes on with a target that
        // was not loaded.
        ASSERT_NE(pArchive, nullptr);
        target.Load(*pArchive);
        g_Core.GetFileArchiveSystem().CloseArchive(pArchive);
    }
};

TEST_F(PlanetRecordsTest, DefinitionKeepsFiveLooksAndNeedsOne)
{
    Testing::PlanetTestDefinition data;
    data.meshInfoCount = 6;
    IPlanetDefinition six;
    {
        // The inner scope ends this collector before the second one is made, so each load has its
        // own reports.
        Testing::ExpectedReports exceeded;
        ReadText(Testing::MakePlanetDefinitionKeys(data), six);
        EXPECT_FALSE(exceeded.Get().empty());
    }
    EXPECT_EQ(six.meshInfo.Size(), IPlanetDefinition::MAX_MESH_INFOS);
    // Index 4 still holds the fifth look, so the surplus is dropped from the end of the list.
    EXPECT_STREQ(six.meshInfo[4].typeNameStringID.GetText(), L"IDS_TEST_PLANET_4");
    // The keys after the surplus look are still read in step.
    EXPECT_EQ(six.planetTypeForResearch, ResearchPlanetType::Terran);
    EXPECT_EQ(six.planetUpgradeDef.GetPath(PlanetUpgradePathType::Population).stages.Size(), 4);

    data.meshInfoCount = 0;
    IPlanetDefinition none;
    Testing::ExpectedReports missing;
    ReadText(Testing::MakePlanetDefinitionKeys(data), none);
    EXPECT_FALSE(missing.Get().empty());
    EXPECT_EQ(none.meshInfo.Size(), 0);
}

TEST_F(PlanetRecordsTest, DefinitionWithoutColonisableKeyIsColonisable)
{
    std::string keys = Testing::MakePlanetDefinitionKeys(Testing::PlanetTestDefinition());
    // The key has to be in the generated text: find would otherwise give npos, and erase throws
    // std::out_of_range for that position.
    keys.erase(keys.find("isColonizable TRUE\r\n"), std::string("isColonizable TRUE\r\n").size());
    IPlanetDefinition definition;
    // Set beforehand, so the check after the load shows that a missing key does not turn the flag
    // to false.
    definition.isColonizable = true;
    Testing::ExpectedReports missingKey;
    ReadText(keys, definition);
    missingKey.Get();
    EXPECT_TRUE(definition.isColonizable);
    EXPECT_EQ(definition.requiredPlanetBonuses.Size(), 0);
    EXPECT_EQ(definition.possibleRandomPlanetBonuses.Size(), 0);
}

// The planet's whole definition reads its shield between the planet's keys and the well's, and its
// ability list after the render block; a planet made from it carries both.
TEST_F(PlanetRecordsTest, DefinitionReadsTheShieldAndTheAbilitiesInPlace)
{
    std::string keys = Testing::MakePlanetDefinitionKeys(Testing::PlanetTestDefinition());
    const auto replace = [&keys](const std::string& from, const std::string& to)
    {
        const size_t at = keys.find(from);
        // Without this check a changed key text would leave the defaults in place, and the
        // failures further down would not say why.
        ASSERT_NE(at, std::string::npos) << from;
        keys.replace(at, from.size(), to);
    };
    replace("ShieldMeshName \"\"\r\nrenderShield TRUE", "ShieldMeshName \"Bubble\"\r\nrenderShield FALSE");
    replace("ability:1 \"\"", "ability:1 \"Ability_Pulse\"");
    PlanetDef definition;
    ReadText(keys, definition);
    EXPECT_STREQ(definition.shieldDef.shieldMeshName.GetText(), L"Bubble");
    EXPECT_FALSE(definition.shieldDef.renderShield);
    // The keys after the shield are still read in step.
    EXPECT_EQ(definition.orbitBodyDef.maxSpaceMineCountPerPlayer, 4);
    EXPECT_FLOAT_EQ(definition.renderDef.maxShadow, 1.0f);
    // Slot 0 stays empty while slot 1 gets the name, so an ability keeps the index of its key and
    // the list is not packed.
    EXPECT_EQ(definition.abilityContainerDef.abilities[0], EntityDefName());
    EXPECT_EQ(definition.abilityContainerDef.abilities[1], EntityDefName(L"Ability_Pulse"));

    const Planet& planet = MakePlanet(-1);
    const PlanetDef& made = static_cast<const PlanetDef&>(*planet.GetEntityDef());
    // Compared by address: the planet hands out the parts of its own definition, not copies of
    // them.
    EXPECT_EQ(planet.GetShieldDefinition(), &made.shieldDef);
    EXPECT_EQ(planet.GetAbilityContainerDefinition(), &made.abilityContainerDef);
}

class NegativePriceTest : public PlanetRecordsTest
{
protected:
    void SetUp() override
    {
        // This is the stage a fresh Population path offers next, and it has to be set before the
        // base SetUp.
        planetDefinition.paths[0][1].credits = -500.0f;
        PlanetRecordsTest::SetUp();
    }
};

TEST_F(NegativePriceTest, StagePriceFromDataIsNeverNegative)
{
    Planet& planet = MakePlanet(0);
    Give(0, 10.0f, 0.0f, 0.0f);
    PlanetUpgradePath& path = *planet.GetPlanetUpgrade().GetPath(PlanetUpgradePathType::Population);
    // Taken as it stands, a price of -500 would pay the player for queueing. Held at 0, queueing
    // and cancelling end with the same 10 credits.
    const Price price = path.GetNextStagePrice(UISimulationContext::Simulation);
    EXPECT_EQ(price.credits, 0.0f);
    ASSERT_TRUE(path.QueueNextStage());
    ASSERT_TRUE(path.CancelQueue(0));
    EXPECT_FLOAT_EQ(Stocks(0).credits, 10.0f);
}

TEST_F(PlanetRecordsTest, RuinsFinishingTogetherLeaveTheHigherType)
{
    Planet& planet = MakePlanet(0);
    PlanetRuin& ruin = planet.GetPlanetRuin();
    for (int type : {0, 2})
    {
        // Both types have 0.25 s left. The first update of 0.2 s leaves 0.05 s, so the mesh name
        // is still empty; the second finishes both in one step, where type 2 wins and type 0 is no
        // longer started.
        ruin.GetProgressInfo(type)->isStarted = true;
        ruin.GetProgressInfo(type)->timeRemaining = 0.25f;
    }
    ruin.Update(0.2f);
    EXPECT_STREQ(planet.GetMeshName(), L"");
    ruin.Update(0.2f);
    EXPECT_EQ(ruin.GetCurrentRuinType(), 2);
    EXPECT_FALSE(ruin.GetProgressInfo(0)->isStarted);
    EXPECT_STREQ(planet.GetMeshName(), Planet::RUINED_MESH_NAME);
}

TEST_F(PlanetRecordsTest, AllegianceDriftsBackToTheBaseOfItsDistance)
{
    const GameplayConstantsSystem::PlanetData& data = g_GameplayConstantsSystem.GetPlanetData();
    Planet& planet = MakePlanet(-1);
    planet.StartColonizing(0, 0.0f, true, false);
    const float base = IPlanet::GetBaseAllegianceAtDistance(-1);
    // A negative distance gets the same base as a very long one.
    EXPECT_FLOAT_EQ(base, IPlanet::GetBaseAllegianceAtDistance(1000));
    ASSERT_FLOAT_EQ(planet.GetAllegiance(), base);

    // No culture at a well without lanes: the rate is 0 at the base.
    planet.UpdateAllegiance(1.0f);
    EXPECT_FLOAT_EQ(planet.GetAllegianceRate(), 0.0f);
    EXPECT_FLOAT_EQ(planet.GetAllegiance(), base);

    // Below the base the passive gain applies, and half a second adds half the rate. The sum holds
    // as long as that gain does not reach past the base.
    planet.AdjustAllegiance(-0.05f);
    planet.UpdateAllegiance(0.5f);
    EXPECT_FLOAT_EQ(planet.GetAllegianceRate(), data.allegiancePassiveGainRate);
    EXPECT_FLOAT_EQ(planet.GetAllegiance(), base - 0.05f + data.allegiancePassiveGainRate * 0.5f);

    // Far more than is left, so the allegiance stops at 0, and at 0 the takeover check removes the
    // owner.
    planet.AdjustAllegiance(-10.0f);
    EXPECT_FLOAT_EQ(planet.GetAllegiance(), 0.0f);
    planet.CheckCultureTakeover(0.5f);
    EXPECT_EQ(planet.IPlayerOwned::GetPlayerIndex(), -1);
}

TEST_F(PlanetRecordsTest, CargoControllerWithoutShipsSavesAndSums)
{
    Planet& owner = MakePlanet(0);
    CargoShipControllerDef def;
    // With no ships allowed, the update at 100 s creates none and leaves the next spawn time at
    // the 2 s of construction, instead of moving it on by 30 s.
    def.maxCargoShipCount = 0;
    def.cargoShipRespawnTime = 30.0f;
    g_TimeSystem.SetGameTime(200, 2.0f);
    CargoShipController controller(def, &owner);
    EXPECT_FLOAT_EQ(controller.GetNextSpawnTime(), 2.0f);
    g_TimeSystem.SetGameTime(10000, 100.0f);
    controller.Update(true, &owner);
    EXPECT_EQ(controller.GetCargoShips().Size(), 0);
    EXPECT_FLOAT_EQ(controller.GetNextSpawnTime(), 2.0f);

    CargoShipController copy(def, &owner);
    // The copy is built at 100 s, so its state has to come from the text. The 2.0 is the first
    // controller's next spawn time, not the definition's interval of 30.
    ReadText("cargoShips\r\n\tnumEntities 0\r\ncargoShipRespawnTime 2.0\r\n", copy);
    EXPECT_EQ(copy.GetCheckSum(), controller.GetCheckSum());

    PointInfo point;
    ReadText("rot\r\n\t[ 1.0 0.0 0.0 ]\r\n\t[ 0.0 1.0 0.0 ]\r\n\t[ 0.0 0.0 1.0 ]\r\npos [ 1.0 2.0 3.0 ]\r\n", point);
    EXPECT_EQ(point.pos, Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(point.rot, Matrix33::GetIdentity());
}

TEST_F(PlanetRecordsTest, ElevatorsFollowThePopulationOfAnOwnedPlanet)
{
    struct Case
    {
        float population;
        bool isOwned;
        int elevators;
    };
    for (const Case& c : {Case{349.0f, true, 19}, Case{350.0f, true, 20}, Case{350.0f, false, 0}, Case{0.0f, true, 0}})
    {
        EXPECT_EQ(IPlanet::GetElevatorCount(c.population, c.isOwned), c.elevators) << c.population;
    }
    int slots[IPlanet::ELEVATOR_SLOT_COUNT];
    // Nine over seven slots is one each with two left over, and the first two slots take those.
    IPlanet::GetElevatorSlotCounts(9, slots);
    const int expected[IPlanet::ELEVATOR_SLOT_COUNT] = {2, 2, 1, 1, 1, 1, 1};
    for (int i = 0; i < IPlanet::ELEVATOR_SLOT_COUNT; ++i)
    {
        EXPECT_EQ(slots[i], expected[i]) << i;
    }
}

TEST_F(PlanetRecordsTest, FrontEndZoomIgnoresTheDefinition)
{
    Planet& planet = MakePlanet(-1);
    // A planet without a mesh is as large as its look's null-mesh radius of 500, and takes up half
    // again as much room: 750.
    EXPECT_FLOAT_EQ(planet.GetPlanetRadius(), 500.0f);
    EXPECT_FLOAT_EQ(planet.GetSpatialRadius(), 750.0f);
    // With true the factor is a fixed 1.4, which gives 1050; with false it comes from the
    // definition.
    EXPECT_FLOAT_EQ(planet.GetClosestZoomDistance(true), 1.4f * 750.0f);
    EXPECT_FLOAT_EQ(planet.GetClosestZoomDistance(false), planet.GetDefinition().minZoomDistanceMult * 750.0f);
    EXPECT_EQ(planet.GetMeshKind(), 3);
}

} // namespace
} // namespace Yarv

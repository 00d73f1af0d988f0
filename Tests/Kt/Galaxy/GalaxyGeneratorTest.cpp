#include "Kt/Galaxy/GalaxyGenerator.h"

#include "Engine/Core/Core.h"
#include "Engine/DataStructures/UISimulationContext.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Command/Types/RenameEntityCommand.h"
#include "Kt/Core/GameEventText.h"
#include "Kt/Core/GameOptions.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Core/NameSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/EntityPool.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IAntiMatterPool.h"
#include "Kt/Entity/Interfaces/ICapitalShip.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IMesh.h"
#include "Kt/Entity/Interfaces/IName.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlanetConnection.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IResearchSubject.h"
#include "Kt/Entity/Interfaces/IResourceAsteroid.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Galaxy/GalaxyGeneratorRecord.h"
#include "Kt/Galaxy/GalaxyScenarioDef.h"
#include "Kt/Galaxy/GalaxyScenarioFileSystem.h"
#include "Kt/Galaxy/GalaxySetup.h"
#include "Kt/Galaxy/PirateRaidSystem.h"
#include "Kt/Player/PlayerResearch.h"
#include "Kt/Player/PlayerSetup.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Render/Effect/ExplosionEffectSystem.h"
#include "Kt/Research/ResearchModifierTypes.h"
#include "Tests/Support/ReportRecorder.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

using Location = GalaxyScenarioFileLocation::Enum;

// Seats: 'H' human, 'A' computer, anything else closed; races alternate over the data's players.
PlayerSetup MakePlayerSetup(const char* seats, const std::vector<int>& teams = {})
{
    PlayerSetup setup;
    const EntityDefNameDynamicVector& races = EntitySystem::GetActive()->GetPlayerEntityDefNames();
    for (int i = 0; i < PlayerSetup::SLOT_COUNT; ++i)
    {
        PlayerSetupSlot& slot = setup.GetSlot(i);
        const char seat = seats[i];
        slot.status = seat == 'H' ? PlayerSetupSlotStatus::Human
                                  : (seat == 'A' ? PlayerSetupSlotStatus::AI : PlayerSetupSlotStatus::Closed);
        slot.actualRace = races[i % races.Size()];
        slot.name = (std::wstring(L"Seat") + std::to_wstring(i)).c_str();
        slot.teamIndex = i < static_cast<int>(teams.size()) ? teams[i] : i;
    }
    return setup;
}

// The game's shipped data: the entity set, the scenario definition and the maps.
class GalaxyGeneratorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DataFileSystem& dataFileSystem = g_Core.GetDataFileSystem();
        dataFileSystem.Clear();
        dataFileSystem.Setup();
        ASSERT_TRUE(g_StringSystem.Setup());
        // As in the program: meshes are read on the processor and give bodies their sizes.
        ASSERT_TRUE(g_MeshSystem.Setup());
        m_NameSystem.SetUp(g_StringSystem);
        g_GameplayConstantsSystem.StartUp();
        // Each new ship or module picks its death explosion from the simulation's stream.
        g_ExplosionEffectSystem.Load();
        m_EntitySystem.Load();
        m_Pool.StartUp();
        ASSERT_TRUE(m_Def.LoadFile());
        m_Galaxy.GetGeneratorRecord().LoadDefinitions(10000, 5000);
        g_TimeSystem.SetGameTime(0, 0.0);
    }

    void TearDown() override
    {
        StopGalaxy();
        m_Pool.ShutDown();
        m_EntitySystem.Unload();
        g_MeshSystem.ShutDown();
        g_GameplayConstantsSystem.ShutDown();
        g_ExplosionEffectSystem.Clear();
        m_NameSystem.Clear();
        g_StringSystem.ShutDown();
        g_Core.GetDataFileSystem().Clear();
    }

    void StopGalaxy()
    {
        if (m_Galaxy.IsStartedUp())
        {
            m_Galaxy.ShutDown(false);
        }
    }

    // A new galaxy of the setups from the seed; answers its dump.
    std::wstring Generate(const GalaxySetup& galaxySetup, const PlayerSetup& playerSetup, int seed,
                          const GalaxyScenario* pScenario = nullptr)
    {
        StopGalaxy();
        m_Galaxy.GetPlayerSystem().SetPlayerSetup(playerSetup);
        m_Galaxy.StartUp();
        m_Stream.Seed(seed);
        GalaxyGenerator generator(m_Galaxy, m_Def, &m_NameSystem, m_Stream);
        if (pScenario != nullptr)
        {
            generator.GenerateFromScenario(galaxySetup, *pScenario);
        }
        else
        {
            generator.Generate(galaxySetup);
        }
        return GalaxyGeneratorRecord::DumpGalaxy(m_Galaxy);
    }

    static GalaxySetup MapSetup(const wchar_t* name, Location location)
    {
        GalaxySetup setup;
        setup.scenarioFileName = name;
        setup.scenarioFileLocation = location;
        return setup;
    }

    IPlayer& PlayerAt(int index) { return *m_Galaxy.GetPlayerSystem().GetAnyPlayer(index)->GetIPlayerPtr(); }

    struct ShippedMap
    {
        std::wstring name;
        Location location;
    };

    // Every map the game ships, Random-Small first.
    std::vector<ShippedMap> GetShippedMaps() const
    {
        std::vector<ShippedMap> maps = {{L"Random-Small", Location::BuiltInSmall}};
        for (int location = Location::BuiltInSmall; location <= Location::BuiltInLarge; ++location)
        {
            DynamicVector<GalaxyScenarioFileSystem::Name, 1> names;
            GalaxyScenarioFileSystem::GetScenarioFileNames(&m_Def, names, location);
            for (const GalaxyScenarioFileSystem::Name* pName = names.ConstBegin(); pName != names.ConstEnd(); ++pName)
            {
                if (!String::IsEqual(pName->GetText(), L"Random-Small"))
                {
                    maps.push_back({pName->GetText(), static_cast<Location>(location)});
                }
            }
        }
        return maps;
    }

    EntitySystem m_EntitySystem;
    EntityPool m_Pool;
    Galaxy m_Galaxy{m_Pool};
    GalaxyScenarioDef m_Def;
    NameSystem m_NameSystem;
    RandomStream& m_Stream = g_Core.GetDeterministicRandomStream();
};

// The same seed and setups build the same galaxy entity for entity (ids, positions, owners,
// names, bonuses, artifacts); another seed builds another. The hashes are golden: they change
// on purpose when generation changes, and with it every machine's galaxy.
TEST_F(GalaxyGeneratorTest, TheSameSeedBuildsTheSameGalaxyAndShippedMapsKeepTheirHashes)
{
    struct Case
    {
        const wchar_t* map;
        Location location;
        const char* seats;
        int32_t goldenHash;
    };
    const Case cases[] = {
        {L"Random-Small", Location::BuiltInSmall, "HA........", -437940651},
        {L"Twin Reach", Location::BuiltInSmall, "HA........", 962706652},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.map, c.map + std::wcslen(c.map)));
        const GalaxySetup setup = MapSetup(c.map, c.location);
        const PlayerSetup players = MakePlayerSetup(c.seats);
        const std::wstring first = Generate(setup, players, 4242);
        const int32_t firstHash = GalaxyGeneratorRecord::GetDumpCheckSum(m_Galaxy);
        EXPECT_GT(m_Galaxy.GetStars().Size(), 0);
        EXPECT_GT(m_Galaxy.GetEntityListOfType(EntityType::Planet).Size(), 0);
        EXPECT_GT(m_Galaxy.GetEntityListOfType(EntityType::PlanetConnection).Size(), 0);
        const std::wstring second = Generate(setup, players, 4242);
        EXPECT_EQ(first, second);
        EXPECT_NE(first, Generate(setup, players, 4243));
        EXPECT_EQ(firstHash, c.goldenHash) << "golden hash of the entity dump, seed 4242";
    }
}

// Every shipped map gives the raiders one base of their own, guarded, which their raids set out
// from: with pirates on, the raid system keeps waiting to warn a seat after its first update; with
// pirates off it falls idle.
TEST_F(GalaxyGeneratorTest, TheRaidersHoldABaseOnEveryShippedMapAndRaidFromItWhenPiratesAreOn)
{
    const EntityDefName pirateBase(L"Planet_PirateBase");
    for (const ShippedMap& map : GetShippedMaps())
    {
        for (const bool arePiratesActive : {true, false})
        {
            SCOPED_TRACE(std::string(map.name.begin(), map.name.end()) + (arePiratesActive ? ", on" : ", off"));
            GameOptions options;
            options.arePiratesActive = arePiratesActive;
            m_Galaxy.GetPlayerSystem().SetGameOptions(options);
            Generate(MapSetup(map.name.c_str(), map.location), MakePlayerSetup("HA........"), 4242);
            const Entity* const pRaiders = m_Galaxy.GetPlayerSystem().GetPirateRaiderPlayer();
            ASSERT_NE(pRaiders, nullptr);
            const int raiderIndex = pRaiders->GetIPlayerPtr()->GetIndex();
            const Entity* pBase = nullptr;
            int baseCount = 0;
            const EntityList& planets = m_Galaxy.GetEntityListOfType(EntityType::Planet);
            for (EntityList::ConstIterator it = planets.ConstBegin(); it != planets.ConstEnd(); ++it)
            {
                if ((*it)->GetEntityDef()->GetName() == pirateBase)
                {
                    pBase = *it;
                    ++baseCount;
                }
            }
            ASSERT_EQ(baseCount, 1);
            EXPECT_EQ(pBase->GetIPlayerOwnedPtr()->GetPlayerIndex(), raiderIndex);
            const EntityList& owned = pRaiders->GetIPlayerPtr()->GetOwnedPlanets();
            ASSERT_EQ(owned.Size(), 1);
            EXPECT_EQ(*owned.ConstBegin(), pBase);
            int guards = 0;
            const EntityList& modules = m_Galaxy.GetEntityListOfType(EntityType::PlanetModuleWeaponDefense);
            for (EntityList::ConstIterator it = modules.ConstBegin(); it != modules.ConstEnd(); ++it)
            {
                guards += (*it)->GetIPlanetModulePtr()->GetPlanet() == pBase &&
                                  (*it)->GetIPlayerOwnedPtr()->GetPlayerIndex() == raiderIndex
                              ? 1
                              : 0;
            }
            EXPECT_EQ(guards, 2) << "the base's gun platforms";

            PirateRaidSystem& raids = m_Galaxy.GetPirateRaidSystem();
            raids.Update(0.01f);
            EXPECT_EQ(raids.GetState(), arePiratesActive ? PirateRaidState::WaitingToWarn : PirateRaidState::Inactive);
            if (!arePiratesActive)
            {
                continue;
            }

            // The raiders reach every seat's home from their base once their star charts are
            // bought (free, as their raids buy them); before, only homes at the base's own star.
            std::vector<const Entity*> homes;
            for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
            {
                const Entity* const pSeat = m_Galaxy.GetPlayerSystem().GetNormalPlayer(i);
                const EntityList* const pOwned =
                    pSeat != nullptr ? &pSeat->GetIPlayerPtr()->GetOwnedPlanets() : nullptr;
                if (pOwned != nullptr && pOwned->Size() > 0)
                {
                    homes.push_back(*pOwned->ConstBegin());
                }
            }
            ASSERT_EQ(homes.size(), 2u) << "both seats hold a home";
            const Entity* const pBaseStar = pBase->GetIChildPtr()->GetStar();
            int homesAway = 0;
            for (const Entity* pHome : homes)
            {
                const bool isAway = pHome->GetIChildPtr()->GetStar() != pBaseStar;
                homesAway += isAway ? 1 : 0;
                EXPECT_EQ(raids.FindNearestPiratePlanet(*pHome), isAway ? nullptr : pBase) << "without charts";
            }
            EXPECT_GT(homesAway, 0) << "the raiders' base lies at a star of its own";
            IPlayer& raiders = *m_Galaxy.GetPlayerSystem().GetPirateRaiderPlayer()->GetIPlayerPtr();
            Entity* const pCharts = raiders.FindSubjectByName(EntityDefName(L"Research_Marauder_StarCharts"));
            ASSERT_NE(pCharts, nullptr);
            IResearchSubject& charts = *pCharts->GetIResearchSubjectPtr();
            EXPECT_TRUE(raiders.CanMakePurchase(charts.GetNextLevelPrice(UISimulationContext::Simulation), false,
                                                UISimulationContext::Simulation))
                << "the raiders start with nothing";
            ASSERT_TRUE(charts.BuyLevelAtOnce());
            EXPECT_TRUE(raiders.GetResearchBoolModifier(ResearchBoolModifierType::AllowGalaxyTravel));
            for (const Entity* pHome : homes)
            {
                EXPECT_EQ(raids.FindNearestPiratePlanet(*pHome), pBase) << "with charts";
            }
        }
    }
}

// A map's artifact density is the share of the planets open to artifacts (colonisable, not a
// home) that get one, rounded half to even. The artifacts are dealt out so that none lies twice
// before each lies once, each at a stage from its own minimum to the planet's last, unfound.
TEST_F(GalaxyGeneratorTest, TheArtifactDensityHidesThatShareOfArtifactsAwayFromHomes)
{
    const EntityDefNameDynamicVector& artifacts = m_EntitySystem.GetArtifactResearchSubjectEntityDefNames();
    ASSERT_EQ(artifacts.Size(), 6);
    EXPECT_EQ(m_EntitySystem.GetPactBonusResearchSubjectEntityDefNames().Size(), 0);
    GalaxyScenario scenario(&m_Def);
    ASSERT_TRUE(GalaxyScenarioFileSystem::LoadScenario(scenario, Location::BuiltInSmall, L"Random-Small"));
    EXPECT_GT(scenario.planetArtifactDensity, 0.0f) << "the shipped maps hide artifacts";
    for (const float density : {0.0f, 0.25f, 0.5f, 1.0f})
    {
        SCOPED_TRACE(density);
        scenario.planetArtifactDensity = density;
        Generate(MapSetup(L"Random-Small", Location::BuiltInSmall), MakePlayerSetup("HA........"), 4242, &scenario);
        int candidates = 0;
        std::vector<int> perArtifact(artifacts.Size(), 0);
        const EntityList& planets = m_Galaxy.GetEntityListOfType(EntityType::Planet);
        for (EntityList::ConstIterator it = planets.ConstBegin(); it != planets.ConstEnd(); ++it)
        {
            const IPlanet& planet = *(*it)->GetIPlanetPtr();
            const bool isCandidate =
                planet.GetDefinition().isColonizable &&
                planet.GetPlanetUpgrade().GetPath(PlanetUpgradePathType::Home)->GetCurrentStage() == 0;
            candidates += isCandidate ? 1 : 0;
            if (!planet.artifacts.HasArtifact())
            {
                continue;
            }
            EXPECT_TRUE(isCandidate) << "planet " << (*it)->GetEntityID();
            EXPECT_FALSE(planet.artifacts.HasArtifactBeenDiscoveredByAnyPlayer());
            EXPECT_EQ(planet.artifacts.GetHolderIndex(), -1);
            int index = 0;
            while (index < artifacts.Size() && !(artifacts[index] == planet.artifacts.GetArtifactDefName()))
            {
                ++index;
            }
            ASSERT_LT(index, artifacts.Size());
            ++perArtifact[index];
            const IResearchSubjectDefinition& artifact =
                m_EntitySystem.GetEntityRef(artifacts[index])->GetIResearchSubjectPtr()->GetDefinition();
            EXPECT_GE(planet.artifacts.GetArtifactLevel(), artifact.minimumArtifactLevel);
            EXPECT_LE(planet.artifacts.GetArtifactLevel(),
                      planet.GetPlanetUpgrade().GetPath(PlanetUpgradePathType::ArtifactLevel)->GetMaxLevel());
        }
        ASSERT_GT(candidates, 2 * artifacts.Size()) << "enough planets to deal every artifact twice";
        int placed = 0;
        for (const int count : perArtifact)
        {
            placed += count;
        }
        EXPECT_EQ(placed, static_cast<int>(std::nearbyint(static_cast<float>(candidates) * density)));
        const auto [fewest, most] = std::minmax_element(perArtifact.begin(), perArtifact.end());
        EXPECT_LE(*most - *fewest, 1) << "dealt out evenly";
    }
}

// Stars and planets take up half again the room of their meshes, and a planet's height above its
// star's plane is drawn within the star's size: the generated planets stand at heights.
TEST_F(GalaxyGeneratorTest, BodiesTakeHalfAgainTheirMeshSizeAndPlanetsStandAtHeights)
{
    Generate(MapSetup(L"Random-Small", Location::BuiltInSmall), MakePlayerSetup("HA........"), 4242);
    int starsSeen = 0;
    for (auto it = m_Galaxy.GetStars().Begin(); it != m_Galaxy.GetStars().End(); ++it)
    {
        const Entity& star = **it;
        ASSERT_NE(star.GetIMeshPtr()->GetMesh(), nullptr);
        EXPECT_GT(star.GetIMeshPtr()->GetMeshRadius(), 1000.0f);
        EXPECT_FLOAT_EQ(star.GetISpatialPtr()->GetSpatialRadius(), 1.5f * star.GetIMeshPtr()->GetMeshRadius());
        ++starsSeen;
    }
    EXPECT_GT(starsSeen, 0);
    int planetsAboveOrBelow = 0;
    const EntityList& planets = m_Galaxy.GetEntityListOfType(EntityType::Planet);
    for (auto it = planets.Begin(); it != planets.End(); ++it)
    {
        const Entity& planet = **it;
        ASSERT_NE(planet.GetIMeshPtr()->GetMesh(), nullptr);
        EXPECT_FLOAT_EQ(planet.GetISpatialPtr()->GetSpatialRadius(), 1.5f * planet.GetIMeshPtr()->GetMeshRadius());
        const Entity* const pStar = IChild::GetEntityStar(&planet);
        const GalaxyBasis& starBasis = pStar->GetISpatialPtr()->GetSpatialBasis();
        const Vector3 offset =
            GalaxyPosition::Difference(starBasis.position, planet.GetISpatialPtr()->GetSpatialPosition());
        planetsAboveOrBelow += Vector3::GetDot(offset, starBasis.rotation.GetUp()) != 0.0f ? 1 : 0;
    }
    EXPECT_EQ(planetsAboveOrBelow, planets.Size());
}

// A map without random starts gives the k-th playing seat the k-th normal player of the map; other
// seats still get players, without a start, resources or a design name; a seat beyond the map's
// players plays without a start.
TEST_F(GalaxyGeneratorTest, PlayingSeatsTakeTheMapsPlayersInOrder)
{
    GalaxyScenario scenario(&m_Def);
    scenario.randomizeStartingPositions = false;
    for (int i = 0; i < 2; ++i)
    {
        GalaxyScenarioPlayer* const pPlayer = scenario.players.PushBackDefault();
        pPlayer->nameInfo.designName = i == 0 ? L"First" : L"Second";
        pPlayer->isNormalPlayer = true;
        pPlayer->startingCredits = 100 * (i + 1);
    }
    const std::wstring dump = Generate(GalaxySetup(), MakePlayerSetup("A.HH......"), 1, &scenario);
    EXPECT_EQ(m_Galaxy.GetPlayerSystem().GetPlayerCount(),
              10 + m_Def.autoAddPlayers.Size() + m_Def.autoAddMiltiaPlayerCountPerGalaxy);
    const GalaxyGeneratorRecord& record = m_Galaxy.GetGeneratorRecord();
    EXPECT_STREQ(record.GetPlayerDesignName(0), L"First");
    EXPECT_STREQ(record.GetPlayerDesignName(1), L"");
    EXPECT_STREQ(record.GetPlayerDesignName(2), L"Second");
    EXPECT_STREQ(record.GetPlayerDesignName(3), L"");
    EXPECT_EQ(PlayerAt(0).GetResourceAmount(ResourceType::Credits), 100.0f);
    EXPECT_EQ(PlayerAt(1).GetResourceAmount(ResourceType::Credits), 0.0f);
    EXPECT_EQ(PlayerAt(2).GetResourceAmount(ResourceType::Credits), 200.0f);
    EXPECT_EQ(PlayerAt(3).GetResourceAmount(ResourceType::Credits), 0.0f);
    EXPECT_TRUE(PlayerAt(0).IsPlayerAIControlled());
    EXPECT_FALSE(PlayerAt(2).IsPlayerAIControlled());
}

// Random starts match seat teams to map teams by size whatever the draws: two seat teams of 2 and
// 3 against map teams of 3 and 2 each land on the map team of their own size.
TEST(GalaxyGeneratorMappingTest, TeamsAreMatchedBySize)
{
    GalaxyGenerator::ScenarioPlayers scenarioPlayers;
    const int scenarioTeams[] = {0, 0, 0, 1, 1};
    for (const int team : scenarioTeams)
    {
        GalaxyScenarioPlayer player;
        player.isNormalPlayer = true;
        player.teamIndex = team;
        scenarioPlayers.PushBack(player);
    }
    PlayerSetup setup;
    const int seatTeams[] = {4, 4, 7, 7, 7};
    for (int i = 0; i < 5; ++i)
    {
        setup.GetSlot(i).status = PlayerSetupSlotStatus::Human;
        setup.GetSlot(i).teamIndex = seatTeams[i];
    }
    for (int seed = 1; seed <= 40; ++seed)
    {
        RandomStream stream;
        stream.Seed(seed);
        const GalaxyGenerator::PlayerMapping mapping =
            GalaxyGenerator::CreatePlayerMappings(scenarioPlayers, setup, stream);
        ASSERT_EQ(mapping.Size(), 5) << seed;
        for (int i = 0; i < 5; ++i)
        {
            const int expectedTeam = seatTeams[i] == 4 ? 1 : 0;
            EXPECT_EQ(scenarioPlayers[mapping[i]].teamIndex, expectedTeam) << "seed " << seed << " seat " << i;
        }
    }
}

// A map made by hand is outside input: lanes and items that point nowhere, a template that
// includes itself and more seats than players are each reported or left out, and the rest of the
// galaxy is built.
TEST_F(GalaxyGeneratorTest, ABadMapIsBuiltWithoutItsBadParts)
{
    GalaxyScenario scenario(&m_Def);
    scenario.randomizeStartingPositions = false;
    GalaxyScenarioPlayer* const pPlayer = scenario.players.PushBackDefault();
    pPlayer->nameInfo.designName = L"Only";
    pPlayer->isNormalPlayer = true;
    for (int s = 0; s < 3; ++s)
    {
        GalaxyScenarioStar* const pStar = scenario.stars.PushBackDefault();
        pStar->type = L"Yellow";
        pStar->pos = Point(s * 10, 0);
        // The second star never spawns, which shifts the index of the third.
        pStar->spawnProbability = s == 1 ? 0.0f : 1.0f;
        GalaxyScenarioPlanet* const pPlanet = pStar->planets.PushBackDefault();
        pPlanet->nameInfo.designName = (std::wstring(L"Planet") + std::to_wstring(s)).c_str();
        pPlanet->type = L"Terran";
        pPlanet->pos = Point(s * 10 + 1, 0);
        pPlanet->useDefaultTemplate = false;
        pPlanet->planetItems.subTemplates.PushBack(L"Loop");
        GalaxyScenarioConnection* const pLane = pStar->connections.PushBackDefault();
        pLane->planetIndexA = -1;
        pLane->planetIndexB = s == 0 ? 0 : 999;
        pLane->type = GalaxyScenarioConnectionType::PhaseLane;
        // A lane from the star to itself leads nowhere.
        GalaxyScenarioConnection* const pSelfLane = pStar->connections.PushBackDefault();
        pSelfLane->planetIndexA = -1;
        pSelfLane->planetIndexB = -1;
    }
    GalaxyScenarioPlanetItemsTemplate* const pLoop = scenario.templates.PushBackDefault();
    pLoop->templateName = L"Loop";
    pLoop->subTemplates.PushBack(L"Loop");
    // Templates of the map and of the game's definition that name each other in a ring.
    pLoop->subTemplates.PushBack(L"DefinitionLoop");
    GalaxyScenarioPlanetItemsTemplate* const pDefinitionLoop = m_Def.planetItemsTemplates.PushBackDefault();
    pDefinitionLoop->templateName = L"DefinitionLoop";
    pDefinitionLoop->subTemplates.PushBack(L"Loop");
    pDefinitionLoop->groups.PushBackDefault()->items.PushBack(L"DeepOre");
    const auto addInterStar = [&](int a, int b)
    {
        GalaxyScenarioInterStarConnection* const pLane = scenario.interStarConnections.PushBackDefault();
        pLane->starIndexA = a;
        pLane->starIndexB = b;
        pLane->type = GalaxyScenarioConnectionType::Wormhole;
    };
    addInterStar(0, 999);
    // Valid in the map, but star 2 is the galaxy's second star: this lane names no star.
    addInterStar(0, 2);
    addInterStar(0, 1);
    // A lane between systems from a star to itself leads nowhere either.
    addInterStar(1, 1);

    Testing::ExpectedReports reports;
    Generate(GalaxySetup(), MakePlayerSetup("HAA......."), 7, &scenario);
    EXPECT_EQ(reports.GetCount(), 0);
    EXPECT_EQ(m_Galaxy.GetStars().Size(), 2);
    EXPECT_EQ(m_Galaxy.GetEntityListOfType(EntityType::Planet).Size(), 2);
    // The valid in-system lane, the lane between the two stars, and the one wormhole left; no lane
    // joins a body to itself.
    EXPECT_EQ(m_Galaxy.GetEntityListOfType(EntityType::PlanetConnection).Size(), 3);
    // Each planet applies the ring once: one bonus each.
    EXPECT_EQ(m_Galaxy.GetEntityListOfType(EntityType::PlanetBonus).Size(), 2);
    EXPECT_STREQ(m_Galaxy.GetGeneratorRecord().GetPlayerDesignName(0), L"Only");
    EXPECT_STREQ(m_Galaxy.GetGeneratorRecord().GetPlayerDesignName(1), L"");
    EXPECT_STREQ(m_Galaxy.GetGeneratorRecord().GetPlayerDesignName(2), L"");
}

// Items the data cannot build are reported, one box each, and nothing else stops: a module under
// "NoOwner" and an unknown item.
TEST_F(GalaxyGeneratorTest, UnbuildableItemsAreReported)
{
    GalaxyScenario scenario(&m_Def);
    GalaxyScenarioStar* const pStar = scenario.stars.PushBackDefault();
    pStar->type = L"Yellow";
    GalaxyScenarioPlanet* const pPlanet = pStar->planets.PushBackDefault();
    pPlanet->nameInfo.designName = L"P";
    pPlanet->type = L"Terran";
    pPlanet->useDefaultTemplate = false;
    GalaxyScenarioPlanetItemsGroup* const pGroup = pPlanet->planetItems.groups.PushBackDefault();
    pGroup->items.PushBack(L"HaldenGunPlatform");
    pGroup->items.PushBack(L"NoSuchItem");
    pGroup->items.PushBack(L"DeepOre");
    pPlanet->planetItems.subTemplates.PushBack(L"NoSuchTemplate");

    Testing::ExpectedReports reports;
    Generate(GalaxySetup(), MakePlayerSetup("H........."), 3, &scenario);
    const std::vector<std::wstring> texts = reports.GetExpressions();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_NE(texts[0].find(L"No Template 'NoSuchTemplate'"), std::wstring::npos);
    EXPECT_NE(texts[1].find(L"Unsupported EntityRef found for 'PlanetModule_Halden_GunPlatform'"), std::wstring::npos);
    EXPECT_NE(texts[2].find(L"Undefined entity type: NoSuchItem"), std::wstring::npos);
    EXPECT_EQ(m_Galaxy.GetEntityListOfType(EntityType::PlanetBonus).Size(), 1);
}

// An extractor item stands on a free asteroid of the resource it extracts, one asteroid each; once
// the planet has no free one left, the item builds nothing.
TEST_F(GalaxyGeneratorTest, ExtractorItemsStandOnFreeAsteroidsOfTheirResource)
{
    GalaxyScenarioDef::SingleEntityTypeInfo* const pItem = m_Def.planetItemTypes.PushBackDefault();
    pItem->designName = L"MetalExtractor";
    pItem->entityDefName = L"PLANETMODULE_TECHORBITALMETALEXTRACTOR";
    GalaxyScenario scenario(&m_Def);
    scenario.randomizeStartingPositions = false;
    GalaxyScenarioPlayer* const pPlayer = scenario.players.PushBackDefault();
    pPlayer->nameInfo.designName = L"Only";
    pPlayer->isNormalPlayer = true;
    GalaxyScenarioStar* const pStar = scenario.stars.PushBackDefault();
    pStar->type = L"Yellow";
    GalaxyScenarioPlanet* const pPlanet = pStar->planets.PushBackDefault();
    pPlanet->nameInfo.designName = L"P";
    pPlanet->type = L"Terran";
    pPlanet->pos = Point(1, 0);
    pPlanet->owner = L"Only";
    pPlanet->useDefaultTemplate = false;
    GalaxyScenarioPlanetItemsGroup* const pGroup = pPlanet->planetItems.groups.PushBackDefault();
    pGroup->condition.type = GalaxyScenarioSpawnConditionType::Always;
    pGroup->owner = L"PlanetOwner";
    for (int i = 0; i < 4; ++i)
    {
        pGroup->items.PushBack(L"MetalExtractor");
    }

    Generate(GalaxySetup(), MakePlayerSetup("H........."), 5, &scenario);
    const Entity& planet = **m_Galaxy.GetEntityListOfType(EntityType::Planet).ConstBegin();
    int metalAsteroids = 0;
    const EntityList& asteroids = planet.GetIPlanetPtr()->GetPlanetResources().GetResourceAsteroids();
    for (EntityList::ConstIterator it = asteroids.ConstBegin(); it != asteroids.ConstEnd(); ++it)
    {
        const IResourceAsteroid& asteroid = *(*it)->GetIResourceAsteroidPtr();
        if (asteroid.GetDefinition().resource == ResourceType::Metal)
        {
            ++metalAsteroids;
            ASSERT_NE(asteroid.GetExtractor(), nullptr);
            EXPECT_EQ(asteroid.GetExtractor()->GetIPlanetModulePtr()->GetResourceAsteroid(), *it);
        }
    }
    EXPECT_GT(metalAsteroids, 0);
    EXPECT_LT(metalAsteroids, 4);
    // Other extractors may stand on the planet's asteroids of other resources; the metal ones are
    // the items'.
    int extractors = 0;
    for (int type = EntityType::PlanetModuleHangarDefense; type <= EntityType::PlanetModuleWeaponDefense; ++type)
    {
        const EntityList& modules = m_Galaxy.GetEntityListOfType(static_cast<EntityType::Enum>(type));
        for (EntityList::ConstIterator it = modules.ConstBegin(); it != modules.ConstEnd(); ++it)
        {
            const Entity* const pAsteroid = (*it)->GetIPlanetModulePtr()->GetResourceAsteroid();
            extractors += pAsteroid != nullptr &&
                                  pAsteroid->GetIResourceAsteroidPtr()->GetDefinition().resource == ResourceType::Metal
                              ? 1
                              : 0;
        }
    }
    EXPECT_EQ(extractors, metalAsteroids);
}

// Whatever the map and the draws, lanes join two different gravity wells (planets or stars) and
// every bonus hangs on the planet that lists it: the entities that planet set-up creates on the
// way (resource asteroids, modules, ships) must never shift what a lane or a bonus points at.
TEST_F(GalaxyGeneratorTest, LanesJoinWellsAndBonusesBelongToPlanetsOnEveryShippedMap)
{
    const std::vector<ShippedMap> maps = GetShippedMaps();
    ASSERT_GT(maps.size(), 2u);
    const auto isWell = [](const Entity* pEntity)
    {
        if (pEntity == nullptr || pEntity->GetIOrbitBodyPtr() == nullptr)
        {
            return false;
        }
        const EntityType::Enum type = pEntity->GetEntityDef()->GetEntityType();
        return type == EntityType::Planet || type == EntityType::Star;
    };
    for (const ShippedMap& map : maps)
    {
        for (const int seed : {4242, 17, 90001})
        {
            SCOPED_TRACE(std::string(map.name.begin(), map.name.end()) + " seed " + std::to_string(seed));
            Generate(MapSetup(map.name.c_str(), map.location), MakePlayerSetup("HA........"), seed);
            const GalaxyGeneratorRecord& record = m_Galaxy.GetGeneratorRecord();

            const EntityList& lanes = m_Galaxy.GetEntityListOfType(EntityType::PlanetConnection);
            EXPECT_GT(lanes.Size(), 0);
            for (EntityList::ConstIterator it = lanes.ConstBegin(); it != lanes.ConstEnd(); ++it)
            {
                const IPlanetConnection& lane = *(*it)->GetIPlanetConnectionPtr();
                const Entity* const pA = lane.GetEndPointA();
                const Entity* const pB = lane.GetEndPointB();
                EXPECT_TRUE(isWell(pA) && isWell(pB)) << "lane " << (*it)->GetEntityID();
                EXPECT_NE(pA, pB) << "lane " << (*it)->GetEntityID();
                const GalaxyGeneratorRecord::Body* const pBody = record.Find((*it)->GetEntityID());
                ASSERT_NE(pBody, nullptr);
                EXPECT_EQ(pBody->laneEndA, pA != nullptr ? pA->GetEntityID() : -2);
                EXPECT_EQ(pBody->laneEndB, pB != nullptr ? pB->GetEntityID() : -2);
            }

            const EntityList& bonuses = m_Galaxy.GetEntityListOfType(EntityType::PlanetBonus);
            for (EntityList::ConstIterator it = bonuses.ConstBegin(); it != bonuses.ConstEnd(); ++it)
            {
                const GalaxyGeneratorRecord::Body* const pBody = record.Find((*it)->GetEntityID());
                ASSERT_NE(pBody, nullptr);
                const Entity* const pParent = m_Galaxy.GetEntityByID(pBody->parentID);
                ASSERT_TRUE(pParent != nullptr && pParent->GetIPlanetPtr() != nullptr)
                    << "bonus " << (*it)->GetEntityID() << " parent " << pBody->parentID;
                const EntityList& listed = pParent->GetIPlanetPtr()->bonuses.GetBonuses();
                bool isListed = false;
                for (EntityList::ConstIterator b = listed.ConstBegin(); b != listed.ConstEnd(); ++b)
                {
                    isListed = isListed || *b == *it;
                }
                EXPECT_TRUE(isListed) << "bonus " << (*it)->GetEntityID() << " parent " << pBody->parentID;
            }
        }
    }
}

// A game starts the way a player expects on every shipped map, in a normal or a quick start: each
// seat on a home planet of its own, fully settled for its upgrades; every star, planet and faction
// named; computer players named from their race's list, in the game and in the lobby's seats.
TEST_F(GalaxyGeneratorTest, EverySeatStartsOnAFullHomePlanetOfANamedGalaxy)
{
    for (const ShippedMap& map : GetShippedMaps())
    {
        for (const bool isQuickStart : {false, true})
        {
            SCOPED_TRACE(std::string(map.name.begin(), map.name.end()) + (isQuickStart ? " quick" : " normal"));
            GalaxySetup setup = MapSetup(map.name.c_str(), map.location);
            setup.gameOptions.useQuickStart = isQuickStart;
            Generate(setup, MakePlayerSetup("HA........"), 4242);
            for (int seat = 0; seat < 2; ++seat)
            {
                const Entity* const pHome = PlayerAt(seat).GetHomePlanet();
                ASSERT_NE(pHome, nullptr) << "seat " << seat;
                EXPECT_EQ(pHome->GetIPlayerOwnedPtr()->GetPlayerIndex(), seat);
                const IPlanet& planet = *pHome->GetIPlanetPtr();
                EXPECT_GT(planet.GetPlanetUpgrade().GetPath(PlanetUpgradePathType::Home)->GetCurrentStage(), 0);
                float population[4] = {};
                planet.GetPlanetUpgrade().GetPopulationValues(population);
                EXPECT_GT(population[1], 0.0f);
                EXPECT_EQ(planet.GetPlanetResources().GetPopulation(), population[1]) << "seat " << seat;

                // The starting fleet waits at home, of the seat's own race, placed by the orbit system
                // on the planet's forward axis halfway out to where jumps start, facing the planet.
                const float distance =
                    0.5f * (ISpatial::GetEntityRadius(pHome) + pHome->GetIOrbitBodyPtr()->GetHyperspaceExitRadius());
                ASSERT_GT(distance, 0.0f);
                EXPECT_EQ(PlayerAt(seat).GetOwnedCapitalShips().Size(), 2) << "seat " << seat;
                EXPECT_EQ(PlayerAt(seat).GetOwnedFrigates().Size(), isQuickStart ? 7 : 4) << "seat " << seat;
                for (const EntityList* pShips :
                     {&PlayerAt(seat).GetOwnedCapitalShips(), &PlayerAt(seat).GetOwnedFrigates()})
                {
                    for (EntityList::ConstIterator it = pShips->ConstBegin(); it != pShips->ConstEnd(); ++it)
                    {
                        EXPECT_EQ((*it)->GetIChildPtr()->GetParent(), pHome);
                        const Vector3 fromHome = ISpatial::GetVectorBetween(pHome, *it);
                        EXPECT_NEAR(fromHome.GetLength(), distance, 0.01f);
                        EXPECT_NEAR(Vector3::GetDot(fromHome.GetNormalized(),
                                                    ISpatial::GetEntityBasis(*it).rotation.GetForward()),
                                    -1.0f, 1e-5f);
                        const std::wstring race =
                            std::wstring(
                                m_Galaxy.GetPlayerSystem().GetNormalPlayer(seat)->GetEntityDef()->GetName().GetText())
                                .substr(7);
                        EXPECT_NE(std::wstring((*it)->GetEntityDef()->GetName().GetText()).find(L"_" + race + L"_"),
                                  std::wstring::npos);
                    }
                }
                // A starting capital ship is set up as a built one: level 0, its antimatter full and
                // the one point that learns its first ability.
                const EntityList& capitalShips = PlayerAt(seat).GetOwnedCapitalShips();
                for (EntityList::ConstIterator it = capitalShips.ConstBegin(); it != capitalShips.ConstEnd(); ++it)
                {
                    SCOPED_TRACE(testing::Message() << "seat " << seat << " ship " << (*it)->GetEntityID());
                    const ICapitalShip& ship = *(*it)->GetICapitalShipPtr();
                    EXPECT_EQ(ship.GetExperienceLevel(), 0);
                    EXPECT_EQ(ship.GetUnspentAbilityPoints(UISimulationContext::Simulation), 1);
                    const IAntiMatterPool& antiMatter = *(*it)->GetIAntiMatterPoolPtr();
                    EXPECT_GT(antiMatter.GetMaxAntiMatter(), 0.0f);
                    EXPECT_EQ(antiMatter.GetCurrentAntiMatter(), antiMatter.GetMaxAntiMatter());
                }
            }

            const IPlayer& computer = PlayerAt(1);
            const DynamicVector<std::wstring, 1>& aiNames = computer.GetDef().data.aiNameData.names;
            ASSERT_GT(aiNames.Size(), 0);
            bool isFromList = false;
            for (int i = 0; i < aiNames.Size(); ++i)
            {
                isFromList = isFromList || computer.GetName() == aiNames[i];
            }
            // The name enters as its string id, the same on every machine, and shows in the table's text.
            EXPECT_TRUE(isFromList) << std::string(computer.GetName().begin(), computer.GetName().end());
            EXPECT_EQ(std::wstring(g_StringSystem.Localize(computer.GetName().c_str())),
                      g_StringSystem.GetString(computer.GetName().c_str()));
            EXPECT_NE(std::wstring(g_StringSystem.Localize(computer.GetName().c_str())), computer.GetName());
            EXPECT_EQ(computer.GetName(), m_Galaxy.GetPlayerSystem().GetPlayerSetupSlot(1).name.GetText());
            EXPECT_EQ(PlayerAt(0).GetName(), L"Seat0");
            for (int p = PlayerSystem::NORMAL_PLAYER_COUNT; p < m_Galaxy.GetPlayerSystem().GetPlayerCount(); ++p)
            {
                EXPECT_FALSE(PlayerAt(p).GetName().empty()) << "faction " << p;
            }

            for (const EntityType::Enum type : {EntityType::Star, EntityType::Planet})
            {
                const EntityList& bodies = m_Galaxy.GetEntityListOfType(type);
                for (EntityList::ConstIterator it = bodies.ConstBegin(); it != bodies.ConstEnd(); ++it)
                {
                    EXPECT_GT(String::GetLength((*it)->GetINamePtr()->GetName()), 0)
                        << "entity " << (*it)->GetEntityID();
                    // A pool's name or a map's string id shows as the table's text, never as its id.
                    const std::wstring shown = GameEventText::EntityName(*it);
                    EXPECT_FALSE(shown.empty() || shown.rfind(L"IDS", 0) == 0)
                        << "entity " << (*it)->GetEntityID() << " shows as " << std::string(shown.begin(), shown.end());
                }
            }
        }
    }
}

// A generated galaxy's bodies are renamed by their owners only, and a peer's text is held to what
// the rename window allows: the planet's 13 characters, no control characters.
TEST_F(GalaxyGeneratorTest, OnlyTheOwnerRenamesABodyAndAPeersTextIsMadeSafe)
{
    Generate(MapSetup(L"Random-Small", Location::BuiltInSmall), MakePlayerSetup("HA........"), 4242);
    Entity* const pHome = PlayerAt(0).GetHomePlanet();
    ASSERT_NE(pHome, nullptr);
    Entity* const pStar = *m_Galaxy.GetStars().ConstBegin();
    const std::wstring homeName = pHome->GetINamePtr()->GetName();
    const std::wstring starName = pStar->GetINamePtr()->GetName();
    const auto rename = [this](int sender, const Entity& entity, const wchar_t* text)
    {
        RenameEntityCommand command;
        command.entityID = entity.GetEntityID();
        command.newName = text;
        command.SetSenderPlayerIndex(sender);
        command.Execute(&m_Galaxy);
    };

    rename(1, *pHome, L"Stolen");
    rename(0, *pStar, L"Mine");
    EXPECT_EQ(pHome->GetINamePtr()->GetName(), homeName);
    EXPECT_EQ(pStar->GetINamePtr()->GetName(), starName);

    rename(0, *pHome, L"New\tHaven\x1B of the Reach");
    EXPECT_STREQ(pHome->GetINamePtr()->GetName(), L"NewHaven of t");
    EXPECT_EQ(pHome->GetINamePtr()->GetMaxNameLength(), 13);
    EXPECT_EQ(pStar->GetINamePtr()->GetMaxNameLength(), 24);
}

TEST(GalaxyGeneratorDrawTest, PickCountsRoundHalfToEvenAndChancesDrawOnlyAboveZero)
{
    struct Case
    {
        int candidates;
        float density;
        int picks;
    };
    const Case cases[] = {{5, 0.5f, 2}, {7, 0.5f, 4}, {4, 0.25f, 1}, {10, 0.0f, 0}, {3, 5.0f, 3}, {0, 1.0f, 0}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(GalaxyGenerator::GetPickCount(c.candidates, c.density), c.picks) << c.candidates << " " << c.density;
    }

    struct Roll
    {
        float probability;
        int draws;
        bool alwaysPasses;
    };
    const Roll rolls[] = {{0.0f, 0, false}, {-1.0f, 0, false}, {1.0f, 1, true}, {2.0f, 1, true}};
    for (const Roll& roll : rolls)
    {
        RandomStream stream;
        RandomStream reference;
        const bool passed = GalaxyGenerator::RollChance(stream, roll.probability);
        for (int i = 0; i < roll.draws; ++i)
        {
            reference.GetUnitFloat();
        }
        EXPECT_EQ(stream.GetState(), reference.GetState()) << roll.probability;
        EXPECT_EQ(passed, roll.alwaysPasses) << roll.probability;
    }
}

} // namespace
} // namespace Yarv

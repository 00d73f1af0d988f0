#include "Kt/Entity/Interfaces/IBuffDef.h"
#include "Kt/Entity/Interfaces/IBuildOverTime.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IResourceAsteroid.h"
#include "Kt/Entity/Support/EntityArchive.h"
#include "Kt/Entity/Support/PlanetResources.h"
#include "Kt/Entity/Types/Planet.h"
#include "Tests/Kt/Entity/Interfaces/CombatFixture.h"
#include "Tests/Kt/Entity/Support/PlanetModulesFixture.h"
#include "Tests/Kt/Galaxy/GalaxyFileCopy.h"

#include <string>
#include <vector>

namespace Yarv
{
namespace
{

using Testing::CombatShipValues;

// A planet nobody holds, whose free metal and crystal asteroids the test chooses, a race that builds
// one extractor of each kind on its first build page, and a plain frigate.
class SpawnExtractorsTest : public Testing::CombatTest
{
protected:
    std::vector<std::pair<std::string, CombatShipValues>> GetShips() const override
    {
        return {{"Plain", CombatShipValues()}};
    }

    std::vector<std::pair<std::string, std::string>> GetExtraFiles() const override
    {
        Testing::ModuleKeys metal;
        metal.slotCount = 0.0f;
        metal.role = "METALEXTRACTOR";
        metal.extraction = "Metal";
        metal.nearOffset = 0.0f;
        metal.farOffset = 0.0f;
        Testing::ModuleKeys crystal = metal;
        crystal.role = "CRYSTALEXTRACTOR";
        crystal.extraction = "Crystal";
        return {
            {"TestPlanet", "TXT\nentityType \"Planet\"\n"},
            {"ResourceAsteroidMetal", "TXT\nentityType \"ResourceAsteroid\"\n" + Testing::GetAsteroidKeys("Metal", 1)},
            {"ResourceAsteroidCrystal",
             "TXT\nentityType \"ResourceAsteroid\"\n" + Testing::GetAsteroidKeys("Crystal", 1)},
            {"TestMetalExtractor", "TXT\nentityType \"" + metal.entityType + "\"\n" + metal.GetKeys()},
            {"TestCrystalExtractor", "TXT\nentityType \"" + crystal.entityType + "\"\n" + crystal.GetKeys()}};
    }

    std::string GetRaceEntities() const override
    {
        return "planetModuleInfo\n\tPage:0\n\t\tcount 2\n\t\tentityDefName \"TestMetalExtractor\"\n"
               "\t\tentityDefName \"TestCrystalExtractor\"\n\tPage:1\n\t\tcount 0\n"
               "capitalShipInfo\n\tPage:0\n\t\tcount 0\n"
               "frigateInfo\n\tPage:0\n\t\tcount 0\n\tPage:1\n\t\tcount 0\n\tNotOnPage\n\t\tcount 0\n"
               "researchInfo\n\tcount 0\nstarBaseInfo\n\tcount 0\n";
    }

    void TearDown() override
    {
        if (m_OtherGalaxy.IsStartedUp())
        {
            m_OtherGalaxy.ShutDown(false);
        }
        Testing::CombatTest::TearDown();
    }

    Entity* MakePlanet(int metalCount, int crystalCount)
    {
        Entity* pPlanet = m_Galaxy.CreateEntity(EntityDefName(L"TestPlanet"));
        GalaxyBasis basis;
        basis.position = GalaxyPosition(0, 0, 0, Vector3(0.0f, 0.0f, 40000.0f));
        static_cast<Planet*>(pPlanet)->SetBasis(basis);
        m_Galaxy.FlushCreatedEntities();
        PlanetResources& resources = pPlanet->GetIPlanetPtr()->GetPlanetResources();
        PlanetResourceAsteroidSetupInfo setup;
        setup.extractionRate = 1.0f;
        for (const auto& [name, count] : {std::make_pair(L"ResourceAsteroidMetal", metalCount),
                                          std::make_pair(L"ResourceAsteroidCrystal", crystalCount)})
        {
            setup.minCount = count;
            setup.maxCount = count;
            EXPECT_EQ(resources.SpawnAsteroids(count, name, setup, 0.0f, false), count);
        }
        m_Galaxy.FlushCreatedEntities();
        return pPlanet;
    }

    // The ability of player 1 spends itself on the planet.
    void SpawnExtractors(Entity& planet, float count)
    {
        BuffInstantAction action;
        action.buffInstantActionType = BuffInstantActionType::SpawnResourceExtractors;
        action.instantActionTriggerType = InstantActionTriggerType::OnAbilityUsed;
        action.count.SetAllLevels(count);
        BuffInstantActionParams params;
        params.owner = &planet;
        params.firstSpawnerPlayerOwner = m_Galaxy.GetPlayerSystem().GetNormalPlayer(1);
        params.level = 0;
        action.Execute(params);
        m_Galaxy.FlushCreatedEntities();
    }

    // The galaxy written as a save writes it and read into the other galaxy.
    void CopyGalaxy() { Testing::CopyGalaxyThroughFile(m_Galaxy, m_OtherGalaxy, GetPath("user/galaxy.txt")); }

    Galaxy m_OtherGalaxy{m_Pool};
};

struct ExtractorCase
{
    const char* name;
    int freeMetal;
    int freeCrystal;
    float numExtractors;
    int metalExtractors;
    int crystalExtractors;
};

// Whichever kind a draw picks, the other one stands in when the picked kind has no free asteroid
// left, and the spawning stops when neither has: the counts below hold for every draw. Each
// extractor is player 1's, finished, on its own asteroid of its kind, under the planet; the galaxy
// reads back from a save with the same checksum.
TEST_F(SpawnExtractorsTest, ExtractorsTakeTheFreeAsteroidsOfEitherKindForTheAbilitysPlayer)
{
    const std::vector<ExtractorCase> cases = {
        {"more asked than asteroids", 2, 0, 3.0f, 2, 0},
        {"one of each kind", 1, 1, 5.0f, 1, 1},
        {"fewer asked than asteroids", 0, 3, 2.0f, 0, 2},
        {"a count below one", 2, 2, 0.9f, 0, 0},
        {"no asteroids", 0, 0, 2.0f, 0, 0},
    };
    for (const ExtractorCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Entity* const pPlanet = MakePlanet(c.freeMetal, c.freeCrystal);
        SpawnExtractors(*pPlanet, c.numExtractors);
        const IPlanet& planet = *pPlanet->GetIPlanetPtr();
        int counts[2] = {0, 0};
        const EntityList& modules = planet.modules.GetAllModules();
        for (auto it = modules.Begin(); it != modules.End(); ++it)
        {
            Entity* const pModule = *it;
            const bool isMetal = pModule->GetEntityDef()->GetName() == EntityDefName(L"TestMetalExtractor");
            ++counts[isMetal ? 0 : 1];
            EXPECT_EQ(IPlayerOwned::GetEntityPlayerOwnerIndex(pModule), 1);
            EXPECT_TRUE(pModule->GetIBuildOverTimePtr()->IsConstructionFinished());
            EXPECT_EQ(pModule->GetIChildPtr()->GetParent(), pPlanet);
            int standsOn = 0;
            const EntityList& asteroids = planet.GetPlanetResources().GetResourceAsteroids();
            for (auto a = asteroids.Begin(); a != asteroids.End(); ++a)
            {
                const IResourceAsteroid& asteroid = *(*a)->GetIResourceAsteroidPtr();
                if (asteroid.GetExtractor() == pModule)
                {
                    ++standsOn;
                    EXPECT_EQ(asteroid.GetDefinition().resource, isMetal ? ResourceType::Metal : ResourceType::Crystal);
                }
            }
            EXPECT_EQ(standsOn, 1);
        }
        EXPECT_EQ(counts[0], c.metalExtractors);
        EXPECT_EQ(counts[1], c.crystalExtractors);
        m_Galaxy.ReleaseEntity(pPlanet);
        m_Galaxy.FlushReleasedEntities();
    }

    Entity* const pPlanet = MakePlanet(1, 1);
    SpawnExtractors(*pPlanet, 2.0f);
    ASSERT_EQ(pPlanet->GetIPlanetPtr()->modules.GetAllModules().Size(), 2);
    CopyGalaxy();
    EXPECT_EQ(m_OtherGalaxy.GetCheckSum(true), m_Galaxy.GetCheckSum(true));
    const Entity* const pCopy = m_OtherGalaxy.GetEntityByID(pPlanet->GetEntityID());
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(pCopy->GetIPlanetPtr()->modules.GetAllModules().Size(), 2);
}

// A shell or frigate type that names no entity of its kind, or none at all, and a frigate that clones
// itself where its type is no frigate's: each is reported once and nothing is made.
TEST_F(SpawnExtractorsTest, ATypeOfTheWrongKindIsReportedAndMakesNothing)
{
    Entity* const pPlanet = MakePlanet(1, 0);
    Entity* const pTarget = MakePlanet(0, 0);
    Entity* const pFrigate = Spawn(L"Plain", 1, Vector3(0.0f, 0.0f, 20000.0f));
    struct WrongType
    {
        const char* name;
        BuffInstantActionType::Enum type;
        const wchar_t* entityType;
        Entity* pOwner;
    };
    const WrongType cases[] = {
        {"a shell of a module type", BuffInstantActionType::CreateCannonShell, L"TestMetalExtractor", pPlanet},
        {"a shell of no type", BuffInstantActionType::CreateCannonShell, L"", pPlanet},
        {"a frigate of a module type", BuffInstantActionType::CreateFrigateAtTarget, L"TestCrystalExtractor", pFrigate},
        {"a frigate of no type", BuffInstantActionType::CreateFrigate, L"", pFrigate},
        {"a clone of a planet", BuffInstantActionType::CreateClonedFrigate, L"", pPlanet},
    };
    // The planet is its player's for the clone to have an owner to clone for.
    pPlanet->GetIPlayerOwnedPtr()->SetPlayerIndex(1, true);
    for (const WrongType& c : cases)
    {
        SCOPED_TRACE(c.name);
        BuffInstantAction action;
        action.buffInstantActionType = c.type;
        action.instantActionTriggerType = InstantActionTriggerType::OnAbilityUsed;
        action.entityTypeToCreate = EntityDefName(c.entityType);
        action.count.SetAllLevels(1.0f);
        BuffInstantActionParams params;
        params.owner = c.pOwner;
        params.target = pTarget;
        params.firstSpawnerPlayerOwner = m_Galaxy.GetPlayerSystem().GetNormalPlayer(1);
        const int nextID = m_Galaxy.GetNextEntityID();
        Testing::ExpectedReports reports;
        action.Execute(params);
        EXPECT_EQ(reports.GetCount(), 1);
        EXPECT_EQ(m_Galaxy.GetNextEntityID(), nextID);
    }
}

} // namespace
} // namespace Yarv

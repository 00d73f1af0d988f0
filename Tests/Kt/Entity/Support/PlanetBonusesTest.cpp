#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Kt/Entity/Interfaces/IArchive.h"
#include "Kt/Entity/Interfaces/IBuffContainer.h"
#include "Kt/Entity/Interfaces/ICheckSum.h"
#include "Kt/Entity/Interfaces/IParent.h"
#include "Kt/Entity/Interfaces/IPlanetBonus.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IResearchSubject.h"
#include "Kt/Entity/Support/EntityArchive.h"
#include "Kt/Entity/Types/PlanetModuleOrbit.h"
#include "Kt/Player/PlayerStats.h"
#include "Tests/Kt/Entity/Support/PlanetModulesFixture.h"

#include <string>
#include <vector>

namespace Yarv
{
namespace
{

using Testing::ExpectedReports;
using Testing::PlanetModulesTest;

class PlanetBonusesTest : public PlanetModulesTest
{
protected:
    Entity* AddBonus(const wchar_t* defName)
    {
        Entity* pBonus = m_Galaxy.CreateEntity(EntityDefName(defName));
        pBonus->GetIPlanetBonusPtr()->ChooseUpgradeLevelNeeded(g_Core.GetDeterministicRandomStream());
        Bonuses().AddBonus(pBonus);
        return pBonus;
    }

    PlanetBonuses& Bonuses() { return m_pPlanet->GetIPlanetPtr()->bonuses; }
    PlanetArtifacts& Artifacts() { return m_pPlanet->GetIPlanetPtr()->artifacts; }
};

TEST_F(PlanetBonusesTest, OnlyUncoveredBonusesCount)
{
    AddBonus(L"TestBonusLevel0");
    AddBonus(L"TestBonusLevel2");
    AddBonus(L"TestBonusLevel2");
    struct Case
    {
        int stage;
        float metalSum;
        float metalMultiplier;
        float moduleCostMultiplier;
        int constructors;
        int ponies;
    };
    const Case cases[] = {
        {0, 0.25f, 1.25f, 1.0f, 0, 2},
        {1, 0.25f, 1.25f, 1.0f, 0, 2},
        {2, 1.25f, 2.25f, 1.0f / 2.0f, 2, 2},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.stage);
        m_Site.artifactStage = testCase.stage;
        EXPECT_FLOAT_EQ(Bonuses().GetFloatBonusSum(PlanetBonusFloatType::MetalIncomePerc), testCase.metalSum);
        EXPECT_FLOAT_EQ(Bonuses().GetMultiplier(PlanetBonusFloatType::MetalIncomePerc), testCase.metalMultiplier);
        EXPECT_FLOAT_EQ(Bonuses().GetMultiplier(PlanetBonusFloatType::ModuleBuildCostPerc),
                        testCase.moduleCostMultiplier);
        EXPECT_EQ(Bonuses().GetIntBonusSum(PlanetBonusIntType::ModuleConstructors), testCase.constructors);
        EXPECT_EQ(Bonuses().GetIntBonusSum(PlanetBonusIntType::SpacePonies), testCase.ponies);
    }

    // Stage completions reach 1 and up: the starting bonus is never found by one.
    EXPECT_FALSE(Bonuses().OnArtifactLevelReached(1));
    EXPECT_TRUE(Bonuses().OnArtifactLevelReached(2));
    EXPECT_FALSE(Bonuses().OnArtifactLevelReached(3));
}

TEST_F(PlanetBonusesTest, AnEntityThatIsNoBonusIsReportedAndAddsNothing)
{
    Entity* pNotABonus = m_Galaxy.CreateEntity(EntityDefName(FACTORY));
    {
        ExpectedReports reports;
        Bonuses().AddBonus(pNotABonus);
        EXPECT_EQ(reports.GetExpressions(), std::vector<std::wstring>{L"bonus->GetIPlanetBonusPtr() != NULL"});
    }
    EXPECT_EQ(Bonuses().GetBonuses().Size(), 1);
    EXPECT_EQ(Bonuses().GetFloatBonusSum(PlanetBonusFloatType::MetalIncomePerc), 0.0f);
    EXPECT_FALSE(Bonuses().OnArtifactLevelReached(0));
}

TEST_F(PlanetBonusesTest, AnArtifactIsFoundAtItsOwnStageOnly)
{
    EXPECT_FALSE(Artifacts().HasArtifact());
    EXPECT_FALSE(Artifacts().TryDiscover(0, true));
    Artifacts().SetArtifact(EntityDefName(L"TestBonusLevel0"), 2);
    Artifacts().SetArtifact(EntityDefName(L"TestBonusLevel2"), 5);
    EXPECT_EQ(Artifacts().GetArtifactDefName(), EntityDefName(L"TestBonusLevel0"));
    EXPECT_EQ(Artifacts().GetArtifactLevel(), 2);

    EXPECT_FALSE(Artifacts().TryDiscover(-1, true));
    m_Site.highestReached = 3;
    EXPECT_FALSE(Artifacts().TryDiscover(0, false)) << "past its stage";
    EXPECT_TRUE(Artifacts().HasPlayerDiscoveredArtifact(0));
    EXPECT_FALSE(Artifacts().HasArtifactBeenDiscoveredByAnyPlayer());
    m_Site.highestReached = 2;
    EXPECT_TRUE(Artifacts().TryDiscover(0, false));
    EXPECT_TRUE(Artifacts().HasArtifactBeenDiscoveredByAnyPlayer());
    m_Site.highestReached = -1;
    EXPECT_TRUE(Artifacts().TryDiscover(1, true));
    EXPECT_FALSE(Artifacts().HasPlayerDiscoveredArtifact(1));
}

// The owner who explores a planet down to its artifact holds it: its research carries the
// artifact's modifier while the planet stays its own. Losing the planet lets go of it; a new owner
// holds it only once it has explored that deep there itself, and an owner who takes it back holds
// it again. However often it is found (a stage, a colonisation, the game's start), it counts once.
TEST_F(PlanetBonusesTest, TheOwnerWhoFindsAnArtifactHoldsItWhileOwningThePlanet)
{
    const auto metalModifier = [this](int player) {
        return PlayerAt(player).GetResearchFloatModifier(ResearchFloatModifierType::ExtractionRateMetalAdjustment,
                                                         false);
    };
    const auto holds = [this](int player)
    {
        const Entity* const pSubject = PlayerAt(player).FindSubjectByName(EntityDefName(ARTIFACT));
        return pSubject != nullptr && pSubject->GetIResearchSubjectPtr()->IsArtifactOwned();
    };
    ASSERT_NE(PlayerAt(0).FindSubjectByName(EntityDefName(ARTIFACT)), nullptr) << "every race may hold artifacts";

    SetPlanetOwner(0);
    Artifacts().SetArtifact(EntityDefName(ARTIFACT), 1);
    m_Site.highestReachedOf = {{0, 0}, {1, -1}};
    EXPECT_FALSE(Artifacts().TryDiscover(0, false)) << "not explored deep enough";
    EXPECT_FALSE(holds(0));
    m_Site.highestReachedOf[0] = 1;
    EXPECT_TRUE(Artifacts().TryDiscover(0, false));
    EXPECT_TRUE(holds(0));
    EXPECT_FLOAT_EQ(metalModifier(0), 0.2f);
    EXPECT_FLOAT_EQ(PlayerAt(0).GetPlayerStats().GetMiscStat(PlayerStats::ARTIFACT_RESEARCH_UPGRADES_DONE_STAT), 1.0f);
    // Found again as a colonisation or the game's start finds it: still held once.
    EXPECT_TRUE(Artifacts().TryDiscover(0, true));

    struct Step
    {
        int newOwner;
        int newOwnersHighestStage;
        int holder;
    };
    const Step steps[] = {
        {1, -1, -1}, // taken by a player who never explored it
        {0, 1, 0},   // taken back
        {1, 2, 1},   // taken by a player who explored deeper before
        {-1, -1, -1},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.newOwner);
        if (step.newOwner != -1)
        {
            m_Site.highestReachedOf[step.newOwner] = step.newOwnersHighestStage;
        }
        SetPlanetOwner(step.newOwner);
        // A colonisation finds it for the new owner as well: that must not count it twice.
        Artifacts().TryDiscover(step.newOwner, false);
        EXPECT_EQ(Artifacts().GetHolderIndex(), step.holder);
        for (const int player : {0, 1})
        {
            EXPECT_EQ(holds(player), player == step.holder) << player;
            EXPECT_FLOAT_EQ(metalModifier(player), player == step.holder ? 0.2f : 0.0f) << player;
        }
    }
}

// Saves the planet, its asteroid, its modules and its bonus, loads them into a second galaxy under
// the same ids, and compares every checksum and link.
TEST_F(PlanetBonusesTest, SavedEntitiesLoadWithTheSameCheckSums)
{
    SetPlanetOwner(0);
    Entity* pAsteroid = AddAsteroid(METAL_ASTEROID, Vector3(0, 0, 2000));
    pAsteroid->GetIResourceAsteroidPtr()->Init(1.5f, 2.5f, 2);
    Entity* pExtractor = Modules().AddModule(At(0, 0, 0), nullptr, EntityDefName(METAL_EXTRACTOR), true, false);
    Entity* pFactory = Modules().AddModule(At(2000, 0, 0), nullptr, EntityDefName(FACTORY), true, false);
    Entity* pBonus = AddBonus(L"TestBonusLevel2");
    Artifacts().SetArtifact(EntityDefName(ARTIFACT), 3);
    m_Site.highestReached = 3;
    ASSERT_TRUE(Artifacts().TryDiscover(0, false));
    m_Galaxy.FlushCreatedEntities();
    // One refinery draws from it, as a refinery of the owner nearby would count it (the owner's
    // economy recounts when the extractor joins, so the count comes after).
    pAsteroid->GetIResourceAsteroidPtr()->IncrementRefineryCount();
    ASSERT_NE(pExtractor, nullptr);
    ASSERT_NE(pFactory, nullptr);
    const std::vector<Entity*> saved = {m_pPlanet, pAsteroid, pExtractor, pFactory, pBonus};

    // Saves are binary: the text form rounds the placed module's position.
    {
        const int kind = FileArchiveSystem::KIND_BINARY;
        const std::wstring path = Testing::ToWide(GetPath("user/planet.save"));
        FileArchive* pArchive = g_Core.GetFileArchiveSystem().OpenForWrite(path.c_str(), kind, false);
        for (Entity* pEntity : saved)
        {
            pEntity->GetIArchivePtr()->Save(*pArchive);
        }
        // The well's child lists, which a whole save holds with the planet.
        m_pPlanet->GetIParentPtr()->Save(*pArchive);
        g_Core.GetFileArchiveSystem().CloseArchive(pArchive);

        Galaxy other(m_Pool);
        other.StartUp();
        for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
        {
            other.GetPlayerSystem().CreateNormalPlayer(i, EntityDefName(L"TestPlayer"));
        }
        other.GetPlayerSystem().BuildAllPlayersArray();
        std::vector<Entity*> loaded;
        pArchive = g_Core.GetFileArchiveSystem().OpenForRead(path.c_str(), false);
        EntityArchive::BeginLoad();
        for (Entity* pEntity : saved)
        {
            Entity* pCopy = other.CreateEntity(pEntity->GetEntityDef()->GetName());
            ASSERT_EQ(pCopy->GetEntityID(), pEntity->GetEntityID());
            pCopy->GetIArchivePtr()->Load(*pArchive);
            EntityArchive::RegisterEntity(pCopy, pEntity->GetEntityID());
            loaded.push_back(pCopy);
        }
        loaded[0]->GetIParentPtr()->Load(*pArchive);
        EXPECT_FALSE(pArchive->HasFailed());
        g_Core.GetFileArchiveSystem().CloseArchive(pArchive);
        EntityArchive::ResolveFixups(&other);
        EntityArchive::EndLoad();

        for (size_t i = 0; i < saved.size(); ++i)
        {
            SCOPED_TRACE(saved[i]->GetDebugName().GetText());
            EXPECT_EQ(loaded[i]->GetICheckSumPtr()->GetCheckSum(), saved[i]->GetICheckSumPtr()->GetCheckSum());
        }
        EXPECT_NE(Modules().GetCheckSum(), 0u);
        const PlanetModules& loadedModules = loaded[0]->GetIPlanetPtr()->modules;
        EXPECT_EQ(loadedModules.GetCheckSum(), Modules().GetCheckSum());
        EXPECT_EQ(loadedModules.GetAllModules().Size(), 2);
        EXPECT_EQ(loadedModules.GetPlayerModuleCount(0), 2);
        EXPECT_EQ(loaded[0]->GetIPlanetPtr()->bonuses.GetBonuses().Size(), 1);
        EXPECT_EQ(loaded[0]->GetIPlanetPtr()->artifacts.GetArtifactLevel(), 3);
        EXPECT_EQ(loaded[0]->GetIPlanetPtr()->artifacts.GetHolderIndex(), 0);
        EXPECT_EQ(loaded[1]->GetIResourceAsteroidPtr()->GetExtractor(), loaded[2]);
        EXPECT_EQ(loaded[1]->GetIResourceAsteroidPtr()->GetRefineryRate(), 2.5f);
        EXPECT_EQ(loaded[2]->GetIPlanetModulePtr()->GetResourceAsteroid(), loaded[1]);
        EXPECT_EQ(loaded[3]->GetIPlanetModulePtr()->GetPlanet(), loaded[0]);
        EXPECT_LT(Distance(PlanetModuleOrbit::FromEntity(loaded[3])->GetBasis().position,
                           PlanetModuleOrbit::FromEntity(pFactory)->GetBasis().position),
                  0.001f);
        EXPECT_EQ(loaded[4]->GetIPlanetBonusPtr()->GetUpgradeLevelNeeded(), 2);
        other.ShutDown(false);
    }
}

TEST_F(PlanetBonusesTest, AnAsteroidSharesItsRefineryRateAndScalesItsExtraction)
{
    Entity* pAsteroid = AddAsteroid(METAL_ASTEROID, Vector3(0, 0, 2000));
    IResourceAsteroid& asteroid = *pAsteroid->GetIResourceAsteroidPtr();
    asteroid.Init(2.0f, 3.0f, 2);
    const float expectedShare[] = {0.0f, 1.0f, 1.0f, 2.0f / 3.0f};
    for (int refineries = 0; refineries <= 3; ++refineries)
    {
        asteroid.ClearRefineryCount();
        for (int i = 0; i < refineries; ++i)
        {
            asteroid.IncrementRefineryCount();
        }
        EXPECT_FLOAT_EQ(asteroid.GetRefineryShare(), expectedShare[refineries]) << refineries;
        EXPECT_FLOAT_EQ(asteroid.GetRefineryRate(), 3.0f * expectedShare[refineries]) << refineries;
    }

    const GameOptions options = m_Galaxy.GetPlayerSystem().GetGameOptions();
    const float paced =
        2.0f * ModifierToMultiplier(g_GameplayConstantsSystem.GetIncomeSpeedData(options).incomeRateGameSpeedScalar);
    const float far = g_GameplayConstantsSystem.GetPlanetData()
                          .planetBaseAllegianceAtDistance[GameplayConstantsSystem::ALLEGIANCE_DISTANCE_COUNT - 1];
    Entity* pPlayer0 = m_Galaxy.GetPlayerSystem().GetAnyPlayer(0);
    EXPECT_EQ(IResourceAsteroid::GetExtractionRate(nullptr, pPlayer0), 0.0f);
    EXPECT_FLOAT_EQ(IResourceAsteroid::GetExtractionRate(pAsteroid, pPlayer0), paced * far);

    // On the owner's planet, with the uncovered metal bonus: the rate times the bonus and the
    // allegiance (full here); for anybody else the far allegiance.
    SetPlanetOwner(0);
    AddBonus(L"TestBonusLevel0");
    Entity* pExtractor = Modules().AddModule(At(0, 0, 0), nullptr, EntityDefName(METAL_EXTRACTOR), true, false);
    ASSERT_NE(pExtractor, nullptr);
    EXPECT_FLOAT_EQ(IResourceAsteroid::GetExtractionRate(pAsteroid, pPlayer0), paced * 1.25f);
    EXPECT_FLOAT_EQ(pExtractor->GetIPlanetModulePtr()->GetExtractionRate(), paced * 1.25f);
    EXPECT_FLOAT_EQ(IResourceAsteroid::GetExtractionRate(pAsteroid, m_Galaxy.GetPlayerSystem().GetAnyPlayer(3)),
                    paced * far);

    // A buff on the extractor that raises extraction by half raises it for the owner and for
    // anybody else; one that makes the extractor capturable spares everybody the far allegiance.
    Entity* pPlayer3 = m_Galaxy.GetPlayerSystem().GetAnyPlayer(3);
    IBuffContainer& extractorBuffs = *pExtractor->GetIBuffContainerPtr();
    extractorBuffs.ApplyBuff(EntityDefName(L"TestRichVein"), pExtractor, nullptr, pExtractor, nullptr, 0, 0.0f, 0.0f);
    m_Galaxy.FlushCreatedEntities();
    ASSERT_FLOAT_EQ(extractorBuffs.GetFloatModifierMultiplier(BuffEntityModifierType::ResourceExtractionRate), 1.5f);
    EXPECT_FLOAT_EQ(IResourceAsteroid::GetExtractionRate(pAsteroid, pPlayer0), paced * 1.25f * 1.5f);
    EXPECT_FLOAT_EQ(IResourceAsteroid::GetExtractionRate(pAsteroid, pPlayer3), paced * far * 1.5f);
    extractorBuffs.ApplyBuff(EntityDefName(L"TestCapturable"), pExtractor, nullptr, pExtractor, nullptr, 0, 0.0f, 0.0f);
    m_Galaxy.FlushCreatedEntities();
    EXPECT_FLOAT_EQ(IResourceAsteroid::GetExtractionRate(pAsteroid, pPlayer3), paced * 1.5f);
    EXPECT_FLOAT_EQ(IResourceAsteroid::GetExtractionRate(pAsteroid, pPlayer0), paced * 1.25f * 1.5f);
}

} // namespace
} // namespace Yarv

#include "Kt/Entity/Interfaces/IBuildOverTime.h"
#include "Engine/Archive/BitStreamArchive.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Entity/Interfaces/IBuffDef.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IScuttle.h"
#include "Kt/Entity/Support/BuffLevelFloatTable.h"
#include "Kt/Entity/Types/PlanetModuleOrbit.h"
#include "Tests/Kt/Entity/Support/PlanetModulesFixture.h"

namespace Yarv
{
namespace
{

using Testing::PlanetModulesTest;

class BuildOverTimeTest : public PlanetModulesTest
{
protected:
    // An unbuilt factory of player 0 (10 s to build), paid for.
    Entity* PlaceFactory(const GalaxyPosition& at)
    {
        Give(0, 500, 100, 50);
        Entity* pModule = Modules().AddModule(at, nullptr, EntityDefName(FACTORY), false, false);
        m_Galaxy.FlushCreatedEntities();
        return pModule;
    }

    // A constructor's work buff on the module, free of charge, at the build rates of its three levels.
    static BuffOverTimeAction ModuleConstructionWork(const BuffLevelFloatTable& buildRate)
    {
        BuffOverTimeAction work;
        work.buffOverTimeActionType = BuffOverTimeActionType::DoModuleConstruction;
        work.buildRate = buildRate;
        work.moduleCostFraction = BuffLevelFloatTable(0.0f, 0.0f, 0.0f);
        return work;
    }

    static BuffOverTimeActionParams WorkOn(Entity* pModule, int level, float timeStep)
    {
        BuffOverTimeActionParams params;
        params.owner = pModule;
        params.target = pModule;
        params.level = level;
        params.timeStep = timeStep;
        return params;
    }

    // Game time moves on one step before each construction step, as the planet's updates do.
    void Step(IBuildOverTime& build, int steps, float seconds)
    {
        for (int i = 0; i < steps; ++i)
        {
            m_Tick += static_cast<int>(seconds * 100.0f + 0.5f);
            g_TimeSystem.SetGameTime(m_Tick, static_cast<double>(m_Tick) * 0.01);
            build.UpdateConstruction(seconds);
        }
    }

    int m_Tick = 0;
};

// Steps of 1.25 s give increments of exactly an eighth.
TEST_F(BuildOverTimeTest, AModuleOfTenSecondsFinishesAfterEightStepsOfAnEighth)
{
    SetPlanetOwner(0);
    Entity* pModule = PlaceFactory(At(2000, 0, 0));
    ASSERT_NE(pModule, nullptr);
    IBuildOverTime& build = *pModule->GetIBuildOverTimePtr();
    EXPECT_FLOAT_EQ(build.GetBuildTime(), 10.0f);
    EXPECT_TRUE(build.IsConstructionPercZero());
    EXPECT_EQ(build.GetInactiveReason(), IBuildOverTime::UNFINISHED);
    // Unseen by the others until work begins; its owner sees it placed.
    EXPECT_TRUE(build.IsShownAsPlacedToLocalPlayer());

    Step(build, 4, 1.25f);
    // The display trails the simulation by one sample: halfway, it reads the step before.
    EXPECT_FLOAT_EQ(build.GetSimulationConstructionPerc(), 0.5f);
    EXPECT_FLOAT_EQ(build.GetConstructionPerc(), 0.375f);
    EXPECT_FALSE(build.IsActive());

    Step(build, 3, 1.25f);
    EXPECT_FALSE(build.IsConstructionFinished());
    Step(build, 1, 1.25f);
    EXPECT_TRUE(build.IsConstructionFinished());
    EXPECT_TRUE(build.IsActive());
    EXPECT_FLOAT_EQ(build.GetConstructionPerc(), 1.0f);
    EXPECT_EQ(Modules().CountPlanetOwnedModulesOfRole(PlanetModuleRoleType::FRIGATEFACTORY, true), 1);
    // Nothing takes a finished structure back to building.
    Step(build, 5, 1.25f);
    EXPECT_TRUE(build.IsConstructionFinished());
}

TEST_F(BuildOverTimeTest, ConstructionStateTravelsThroughSaveAndChecksum)
{
    SetPlanetOwner(0);
    Entity* pModule = PlaceFactory(At(2000, 0, 0));
    ASSERT_NE(pModule, nullptr);
    IBuildOverTime& build = *pModule->GetIBuildOverTimePtr();
    const uint32_t placed = build.GetBuildOverTimeCheckSum();
    Step(build, 3, 0.5f);
    EXPECT_NE(build.GetBuildOverTimeCheckSum(), placed);

    // A second module takes the first's saved keys and reads the same.
    Entity* pCopy = PlaceFactory(At(-2000, 0, 0));
    ASSERT_NE(pCopy, nullptr);
    BitStreamArchive archive;
    build.SaveBuildOverTime(archive);
    archive.Rewind();
    pCopy->GetIBuildOverTimePtr()->LoadBuildOverTime(archive);
    EXPECT_EQ(pCopy->GetIBuildOverTimePtr()->GetBuildOverTimeCheckSum(), build.GetBuildOverTimeCheckSum());
    EXPECT_FLOAT_EQ(pCopy->GetIBuildOverTimePtr()->GetConstructionPerc(), build.GetConstructionPerc());
}

TEST_F(BuildOverTimeTest, ANewOwnerTakesDownThePreviousOwnersUnfinishedModulesOnly)
{
    SetPlanetOwner(0);
    Entity* pFinished = PlaceFactory(At(2000, 0, 0));
    Entity* pUnfinished = PlaceFactory(At(-2000, 0, 0));
    ASSERT_NE(pFinished, nullptr);
    ASSERT_NE(pUnfinished, nullptr);
    pFinished->GetIBuildOverTimePtr()->FinishConstructionAtOnce(0);
    Step(*pUnfinished->GetIBuildOverTimePtr(), 2, 1.0f);
    const Price beforeScuttle = Stocks(0);

    SetPlanetOwner(1);
    EXPECT_FALSE(pFinished->GetIScuttlePtr()->IsScuttled());
    ASSERT_TRUE(pUnfinished->GetIScuttlePtr()->IsScuttled());
    // An unfinished module takes no time to take down; its owner gets back the unbuilt part.
    EXPECT_FLOAT_EQ(pUnfinished->GetIScuttlePtr()->GetScuttleDuration(), 0.0f);
    pUnfinished->GetIScuttlePtr()->UpdateScuttle();
    EXPECT_TRUE(IDamage::IsEntityDead(pUnfinished));
    // The damage system's step for the dead lets it go.
    pUnfinished->GetIDamagePtr()->UpdateDead(0.5f);
    m_Galaxy.FlushReleasedEntities();
    EXPECT_FALSE(Modules().GetAllModules().Contains(pUnfinished));
    EXPECT_TRUE(Modules().GetAllModules().Contains(pFinished));
    EXPECT_GT(Stocks(0).credits, beforeScuttle.credits);
    EXPECT_LT(Stocks(0).credits, beforeScuttle.credits + 100.0f);
}

// The constructor's work buff advances its module by the step times the build rate of its level,
// free where the data asks no share of the price, and nothing once the module is being taken down.
TEST_F(BuildOverTimeTest, AConstructorsWorkAdvancesItsModuleByTheRateOfItsLevel)
{
    SetPlanetOwner(0);
    Entity* pModule = PlaceFactory(At(2000, 0, 0));
    ASSERT_NE(pModule, nullptr);
    IBuildOverTime& build = *pModule->GetIBuildOverTimePtr();
    const BuffOverTimeAction work = ModuleConstructionWork(BuffLevelFloatTable(1.0f, 2.0f, 4.0f));
    const Price before = Stocks(0);

    // 10 s to build: 2.5 s at level 1 (twice the rate) is half of it.
    BuffOverTimeActionParams params = WorkOn(pModule, 1, 2.5f);
    work.Execute(params);
    EXPECT_FLOAT_EQ(build.GetSimulationConstructionPerc(), 0.5f);
    EXPECT_FLOAT_EQ(Stocks(0).credits, before.credits);

    pModule->GetIScuttlePtr()->ToggleScuttle();
    ASSERT_TRUE(pModule->GetIScuttlePtr()->IsScuttled());
    work.Execute(params);
    EXPECT_FLOAT_EQ(build.GetSimulationConstructionPerc(), 0.5f);

    pModule->GetIScuttlePtr()->ToggleScuttle();
    params.level = 2;
    params.timeStep = 1.25f;
    work.Execute(params);
    EXPECT_TRUE(build.IsConstructionFinished());
}

// A module destroyed while a constructor works on it: its builder's work stops with it. While it
// dies the work builds nothing; once it is released the work's target reads as null, which is no
// broken invariant (the work ends by its "NoTarget" condition after that update).
TEST_F(BuildOverTimeTest, AConstructorsWorkBuildsNothingOnceItsModuleIsDestroyed)
{
    SetPlanetOwner(0);
    Entity* pModule = PlaceFactory(At(2000, 0, 0));
    ASSERT_NE(pModule, nullptr);
    IBuildOverTime& build = *pModule->GetIBuildOverTimePtr();
    const BuffOverTimeAction work = ModuleConstructionWork(BuffLevelFloatTable(1.0f, 1.0f, 1.0f));
    BuffOverTimeActionParams params = WorkOn(pModule, 0, 2.5f);
    work.Execute(params);
    ASSERT_FLOAT_EQ(build.GetSimulationConstructionPerc(), 0.25f);

    pModule->GetIDamagePtr()->Kill(false);
    ASSERT_TRUE(IDamage::IsEntityDead(pModule));
    work.Execute(params);
    EXPECT_FLOAT_EQ(build.GetSimulationConstructionPerc(), 0.25f);
    EXPECT_FALSE(build.IsConstructionFinished());

    params.target = nullptr;
    work.Execute(params);
}

} // namespace
} // namespace Yarv

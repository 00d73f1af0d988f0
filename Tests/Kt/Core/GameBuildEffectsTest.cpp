#include "Engine/Math/RandomStream.h"
#include "Kt/AI/BuildPlanetModulesAI.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IBuildEffectHolder.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IShipBuilder.h"
#include "Kt/Entity/Support/PlanetModules.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Render/Effect/FlairEffects.h"
#include "Tests/Engine/File/DataTreeFixture.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

using Determinism::CheckSums;
using Determinism::FirstDifference;
using Determinism::Harness;

// A light frigate takes 25 s; the planet's production steps come every 50 ticks.
constexpr int BUILD_EFFECTS_TICK_COUNT = 3000;

// What a window's effect system would be asked to show of the build effects; flair is left out.
class BuildEffectRecorder : public MeshEffectPresenter
{
public:
    int StartFlairEffect(Entity&, const wchar_t*, int, float) override { return 0; }
    void AdvanceFlairEffect(int) override {}
    void StopFlairEffect(int) override {}
    void PlayAttachedEffect(Entity&, const wchar_t*) override {}

    int StartBuildEffect(Entity& entity, const wchar_t* particleName, int meshPointIndex) override
    {
        starts.push_back(std::to_string(entity.GetEntityID()) + " '" + Testing::ToNarrow(particleName) + "' " +
                         std::to_string(meshPointIndex));
        running[m_Next] = &entity;
        return m_Next++;
    }
    void KeepBuildEffectAlive(int effect) override
    {
        EXPECT_EQ(running.count(effect), 1u) << "kept alive after it stopped: " << effect;
        ++keepAliveCount;
    }
    void StopBuildEffect(int effect) override
    {
        EXPECT_EQ(running.erase(effect), 1u) << "stopped twice: " << effect;
        ++stopCount;
    }

    std::vector<std::string> starts;
    std::map<int, const Entity*> running;
    int keepAliveCount = 0;
    int stopCount = 0;

private:
    int m_Next = 1;
};

// Installs the recorder for one scope, as a windowed game installs its effect system.
class ScopedBuildEffectPresenter
{
public:
    explicit ScopedBuildEffectPresenter(MeshEffectPresenter* pPresenter)
    {
        MeshEffectPresentation::SetPresenter(pPresenter);
    }
    ~ScopedBuildEffectPresenter() { MeshEffectPresentation::SetPresenter(nullptr); }
    ScopedBuildEffectPresenter(const ScopedBuildEffectPresenter&) = delete;
    ScopedBuildEffectPresenter& operator=(const ScopedBuildEffectPresenter&) = delete;
};

Entity* FindBuildEffectsHomePlanet(Galaxy& galaxy, int playerIndex)
{
    const EntityList& planets = galaxy.GetEntityListOfType(EntityType::Planet);
    for (EntityList::ConstIterator i = planets.Begin(); i != planets.End(); ++i)
    {
        if (IPlayerOwned::GetEntityPlayerOwnerIndex(*i) == playerIndex)
        {
            return *i;
        }
    }
    return nullptr;
}

bool IsLocalPlayerSorr(Galaxy& galaxy)
{
    const int playerIndex = galaxy.GetPlayerSystem().GetActivePlayerIndex();
    return std::wstring(galaxy.GetPlayerSystem().GetNormalPlayer(playerIndex)->GetEntityDef()->GetName().GetText())
               .find(L"Sorr") != std::wstring::npos;
}

// Finished frigate factories on the local player's home planet, the money for the frigates, and
// the frigates queued at the planet.
std::vector<Entity*> SetUpFrigateFactories(Galaxy& galaxy, int factoryCount, int frigateCount)
{
    std::vector<Entity*> factories;
    const int playerIndex = galaxy.GetPlayerSystem().GetActivePlayerIndex();
    Entity* const pPlanet = FindBuildEffectsHomePlanet(galaxy, playerIndex);
    EXPECT_NE(pPlanet, nullptr);
    if (pPlanet == nullptr)
    {
        return factories;
    }
    const bool isSorr = IsLocalPlayerSorr(galaxy);
    const EntityDefName factory(isSorr ? L"PlanetModule_Sorr_FrigateFactory" : L"PlanetModule_Halden_FrigateFactory");
    RandomStream placing;
    for (int i = 0; i < factoryCount; ++i)
    {
        GalaxyPosition position;
        EXPECT_TRUE(BuildPlanetModulesAI::FindModulePosition(pPlanet, factory, placing, position));
        factories.push_back(pPlanet->GetIPlanetPtr()->modules.AddModule(position, nullptr, factory, true, true));
        EXPECT_NE(factories.back(), nullptr);
    }
    IPlayer& player = *galaxy.GetPlayerSystem().GetNormalPlayer(playerIndex)->GetIPlayerPtr();
    player.AddResource(ResourceType::Credits, 5000.0f, ResourceChangeContext::GainedFromQuest);
    player.AddResource(ResourceType::Metal, 5000.0f, ResourceChangeContext::GainedFromQuest);
    const EntityDefName frigate(isSorr ? L"Frigate_Sorr_Light" : L"Frigate_Halden_Light");
    IShipBuilder& builder = *pPlanet->GetIShipBuilderPtr();
    for (int i = 0; i < frigateCount; ++i)
    {
        EXPECT_EQ(builder.GetCanRequestShipStatusForFrigate(frigate, playerIndex, false, false, false,
                                                            UISimulationContext::Simulation),
                  CanRequestShipStatus::Ok);
        builder.AddFrigateRequest(frigate, playerIndex);
    }
    return factories;
}

int CountBuildEffectsFrigates(Galaxy& galaxy, int playerIndex)
{
    int count = 0;
    const EntityList& frigates = galaxy.GetEntityListOfType(EntityType::Frigate);
    for (EntityList::ConstIterator i = frigates.Begin(); i != frigates.End(); ++i)
    {
        count += IPlayerOwned::GetEntityPlayerOwnerIndex(*i) == playerIndex ? 1 : 0;
    }
    return count;
}

// What one run saw of one factory building one frigate, tick by tick.
struct FactorySeen
{
    int firstProgressTick = -1;
    int firstBuildingTick = -1;
    int launchTick = -1;
    // Ticks on which what the factory showed disagreed with the queue: idle while the request was
    // under way, building without one, a percentage other than the request's, or effects missing.
    std::vector<int> disagreements;
    int lastBuildingTick = -1;
    // Where the ship under construction stands from a factory turned a quarter about its forward
    // axis, relative to the factory.
    Vector3 shipBuildOffset;
    Matrix33 shipBuildRotation;
    bool isSorr = false;
    int buildEffectPointCount = -1;
};

Harness::Options MakeBuildEffectsOptions(FactorySeen& seen)
{
    Harness::Options options{4711, 0, Harness::GalaxyKind::Generated};
    options.isCommanding = false;
    auto factories = std::make_shared<std::vector<Entity*>>();
    auto frigatesAtStart = std::make_shared<int>(-1);
    options.script = [&seen, factories, frigatesAtStart](Game& game, int tick)
    {
        Galaxy& galaxy = game.GetGalaxy();
        const int playerIndex = galaxy.GetPlayerSystem().GetActivePlayerIndex();
        if (tick == 1)
        {
            *frigatesAtStart = CountBuildEffectsFrigates(galaxy, playerIndex);
            *factories = SetUpFrigateFactories(galaxy, 1, 1);
            seen.isSorr = IsLocalPlayerSorr(galaxy);
            return;
        }
        if (factories->empty())
        {
            return;
        }
        IBuildEffectHolder& holder = *(*factories)[0]->GetIBuildEffectHolderPtr();
        // A frame drawn: the factory's effects are started or kept alive.
        holder.UpdateBuildEffects();
        const IShipBuilder& builder = *FindBuildEffectsHomePlanet(galaxy, playerIndex)->GetIShipBuilderPtr();
        const bool isUnderWay = builder.GetNumRequests() > 0 && builder.GetRequest(0).constructionPercentage > 0.0f;
        if (isUnderWay && seen.firstProgressTick == -1)
        {
            seen.firstProgressTick = tick;
        }
        if (holder.IsBuilding())
        {
            seen.lastBuildingTick = tick;
            if (seen.firstBuildingTick == -1)
            {
                seen.firstBuildingTick = tick;
                GalaxyBasis turned;
                turned.position = GalaxyPosition(0, 0, 0, Vector3(1000.0f, 1000.0f, 1000.0f));
                turned.rotation =
                    Matrix33(Vector3(0.0f, 1.0f, 0.0f), Vector3(-1.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f));
                const GalaxyBasis shipBuild = holder.GetShipBuildBasis(turned);
                seen.shipBuildOffset = GalaxyPosition::Difference(turned.position, shipBuild.position);
                seen.shipBuildRotation = shipBuild.rotation;
                seen.buildEffectPointCount = holder.GetNumBuildEffectPoints();
            }
        }
        const bool agrees = holder.IsBuilding() == isUnderWay &&
                            (!isUnderWay || (holder.GetBuildingRequest()->constructionPercentage ==
                                                 builder.GetRequest(0).constructionPercentage &&
                                             holder.GetNumRunningBuildEffects() == holder.GetNumBuildEffectPoints()));
        if (!agrees)
        {
            seen.disagreements.push_back(tick);
        }
        if (seen.launchTick == -1 && CountBuildEffectsFrigates(galaxy, playerIndex) > *frigatesAtStart)
        {
            seen.launchTick = tick;
        }
    };
    return options;
}

// A factory shows the frigate it builds from the first production step that builds it until the
// step that launches it, and nothing after. The shipped frigate factories' meshes have two build
// points, each starting one effect that lives until the launch, and a "ShipBuild" point above the
// factory (1.8 half heights up, facing front) where the ship under construction stands. Showing all
// this changes nothing in the game: a run without anything to show it on sums the same on every
// tick.
TEST(GameBuildEffectsTest, AFactoryShowsItsFrigateFromTheFirstStepUntilLaunchAndTheGameSumsAlikeWithoutIt)
{
    FactorySeen seen;
    BuildEffectRecorder recorder;
    CheckSums shownSums;
    {
        ScopedBuildEffectPresenter presenter(&recorder);
        Harness harness(MakeBuildEffectsOptions(seen));
        shownSums = harness.RunNewGame(BUILD_EFFECTS_TICK_COUNT);
    }
    ASSERT_NE(seen.firstProgressTick, -1) << "the frigate was built";
    ASSERT_NE(seen.launchTick, -1) << "and launched";
    EXPECT_EQ(seen.firstBuildingTick, seen.firstProgressTick);
    EXPECT_EQ(seen.lastBuildingTick, seen.launchTick - 1) << "building up to the launch, idle from it on";
    EXPECT_TRUE(seen.disagreements.empty()) << "first disagreement at tick " << seen.disagreements.front();

    EXPECT_EQ(seen.buildEffectPointCount, 2);
    EXPECT_EQ(recorder.starts.size(), 2u) << "each build point's effect starts once and is kept alive";
    EXPECT_GT(recorder.keepAliveCount, 0);
    EXPECT_EQ(recorder.stopCount, 2);
    EXPECT_TRUE(recorder.running.empty()) << "every effect stops at the launch";
    // The point's height: the Halden factory's half height is 25, the Sorr factory's radius 45. The
    // factory's up axis is turned onto -x.
    const float shipBuildHeight = 1.8f * (seen.isSorr ? 45.0f : 25.0f);
    EXPECT_NEAR(seen.shipBuildOffset.x, -shipBuildHeight, 1e-2f);
    EXPECT_NEAR(seen.shipBuildOffset.y, 0.0f, 1e-2f);
    EXPECT_NEAR(seen.shipBuildOffset.z, 0.0f, 1e-2f);
    // The point faces front, so the ship keeps the factory's own turn: a quarter about its forward
    // axis.
    EXPECT_NEAR(seen.shipBuildRotation.GetCross().y, 1.0f, 1e-5f);
    EXPECT_NEAR(seen.shipBuildRotation.GetUp().x, -1.0f, 1e-5f);
    EXPECT_NEAR(seen.shipBuildRotation.GetForward().z, 1.0f, 1e-5f);

    FactorySeen unseen;
    CheckSums headlessSums;
    {
        Harness harness(MakeBuildEffectsOptions(unseen));
        headlessSums = harness.RunNewGame(BUILD_EFFECTS_TICK_COUNT);
    }
    EXPECT_EQ(FirstDifference(shownSums, headlessSums), -1);
    EXPECT_EQ(unseen.launchTick, seen.launchTick);
    EXPECT_EQ(unseen.lastBuildingTick, seen.lastBuildingTick) << "the holder keeps the same state headless";
}

// Two factories build two equal frigates side by side, at the same percentage. Cancelling the
// later request stops the effects of the factory building it, at once, and of no other; the other
// factory goes on showing the first request until that too is cancelled. A factory that dies stops
// showing what it built.
TEST(GameBuildEffectsTest, ACancelledBuildStopsTheEffectsOfTheFactoryBuildingItAndNoOther)
{
    struct Seen
    {
        int stepTick = -1;
        int buildingBefore = -1;
        bool isFirstStillShown = false;
        int buildingAfterFirstCancel = -1;
        int buildingAfterSecondCancel = -1;
        bool isShownAfterDeath = true;
    } seen;
    Harness::Options options{4711, 0, Harness::GalaxyKind::Generated};
    options.isCommanding = false;
    std::vector<Entity*> factories;
    options.script = [&](Game& game, int tick)
    {
        Galaxy& galaxy = game.GetGalaxy();
        const int playerIndex = galaxy.GetPlayerSystem().GetActivePlayerIndex();
        if (tick == 1)
        {
            factories = SetUpFrigateFactories(galaxy, 2, 2);
            return;
        }
        IShipBuilder& builder = *FindBuildEffectsHomePlanet(galaxy, playerIndex)->GetIShipBuilderPtr();
        if (seen.stepTick != -1 || factories.size() != 2 || builder.GetNumRequests() != 2 ||
            builder.GetRequest(1).constructionPercentage <= 0.0f)
        {
            return;
        }
        seen.stepTick = tick;
        const auto countBuilding = [&factories]
        {
            int count = 0;
            for (Entity* pFactory : factories)
            {
                count += pFactory->GetIBuildEffectHolderPtr()->IsBuilding() ? 1 : 0;
            }
            return count;
        };
        seen.buildingBefore = countBuilding();
        ASSERT_EQ(builder.GetRequest(0).constructionPercentage, builder.GetRequest(1).constructionPercentage);
        const IShipBuilder::ShipRequest first = builder.GetRequest(0);
        const EntityDefName type = first.frigateType;

        builder.RemoveFrigateRequest(type, playerIndex);
        seen.buildingAfterFirstCancel = countBuilding();
        for (Entity* pFactory : factories)
        {
            const IBuildEffectHolder& holder = *pFactory->GetIBuildEffectHolderPtr();
            seen.isFirstStillShown = seen.isFirstStillShown || holder.IsShowingRequest(builder, first);
        }

        builder.RemoveFrigateRequest(type, playerIndex);
        seen.buildingAfterSecondCancel = countBuilding();

        // Building again, then the factory dies.
        builder.AddFrigateRequest(type, playerIndex);
        builder.UpdateShipBuilder(0.5f);
        Entity* const pBuilding = factories[0]->GetIBuildEffectHolderPtr()->IsBuilding() ? factories[0] : factories[1];
        ASSERT_TRUE(pBuilding->GetIBuildEffectHolderPtr()->IsBuilding());
        pBuilding->GetIDamagePtr()->Kill();
        seen.isShownAfterDeath = pBuilding->GetIBuildEffectHolderPtr()->IsBuilding();
    };
    Harness harness(options);
    harness.RunNewGame(200);
    ASSERT_NE(seen.stepTick, -1);
    EXPECT_EQ(seen.buildingBefore, 2);
    EXPECT_EQ(seen.buildingAfterFirstCancel, 1);
    EXPECT_TRUE(seen.isFirstStillShown) << "the request left in the queue is still shown";
    EXPECT_EQ(seen.buildingAfterSecondCancel, 0);
    EXPECT_FALSE(seen.isShownAfterDeath);
}

} // namespace
} // namespace Yarv

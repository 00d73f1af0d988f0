#include "Engine/File/Directories.h"
#include "Engine/Math/RandomStream.h"
#include "Kt/AI/BuildPlanetModulesAI.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Command/Types/AddRemovePlanetModuleCommand.h"
#include "Kt/Command/Types/ChangeMarketCommand.h"
#include "Kt/Command/Types/ChangePlanetUpgradeQueuedLevelCommand.h"
#include "Kt/Command/Types/ToggleScuttleCapitalShipCommand.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameSaveSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IBuffContainer.h"
#include "Kt/Entity/Interfaces/IBuffDef.h"
#include "Kt/Entity/Interfaces/IBuildOverTime.h"
#include "Kt/Entity/Interfaces/ICargoShip.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IModuleConstructor.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IParent.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlanetConnection.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IRefinery.h"
#include "Kt/Entity/Interfaces/IResourceAsteroid.h"
#include "Kt/Entity/Interfaces/IScuttle.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ITradePort.h"
#include "Kt/Entity/Support/PlanetModules.h"
#include "Kt/Entity/Support/PlanetResources.h"
#include "Kt/Entity/Support/PlanetUpgrade.h"
#include "Kt/Entity/Support/TargetFilter.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/Market.h"
#include "Kt/Player/PlayerSystem.h"
#include "Tests/Engine/File/DataTreeFixture.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"
#include "Tests/Support/ReportRecorder.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>

namespace Yarv
{
namespace
{

using Determinism::CheckSums;
using Determinism::FirstDifference;
using Determinism::Harness;

// The money comes at tick 1, the module and forged orders go out at tick 10, the upgrade at tick 210
// and the scuttle order at tick 1010; the save falls between them.
constexpr int MODULES_MONEY_TICK = 1;
constexpr int MODULES_ORDER_TICK = 10;
constexpr int MODULES_UPGRADE_TICK = 210;
constexpr int MODULES_SCUTTLE_TICK = 1010;
constexpr int MODULES_SAVE_TICK = 500;
constexpr int MODULES_TICK_COUNT = 1300;

Entity* FindModulesHomePlanet(Galaxy& galaxy, int playerIndex)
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

// The modules of the type that stand at the planet.
int CountModulesOfType(const Entity& planet, const std::wstring& type, Entity** ppLast = nullptr)
{
    int count = 0;
    const EntityList& modules = planet.GetIPlanetPtr()->modules.GetAllModules();
    for (EntityList::ConstIterator i = modules.Begin(); i != modules.End(); ++i)
    {
        if (type == (*i)->GetEntityDef()->GetName().GetText() && !IDamage::IsEntityDead(*i))
        {
            ++count;
            if (ppLast != nullptr)
            {
                *ppLast = *i;
            }
        }
    }
    return count;
}

// The module type of the kind that the player's race builds ("PlanetModule_Sorr_Refinery").
std::wstring RaceModuleType(Galaxy& galaxy, int playerIndex, const wchar_t* kind)
{
    const std::wstring race =
        std::wstring(galaxy.GetPlayerSystem().GetNormalPlayer(playerIndex)->GetEntityDef()->GetName().GetText())
                    .find(L"Sorr") != std::wstring::npos
            ? L"Sorr"
            : L"Halden";
    return L"PlanetModule_" + race + L"_" + kind;
}

// A finished module of the type at a free spot around the planet, without a constructor or a price.
void PlaceFinishedModule(Entity* pPlanet, const std::wstring& type)
{
    GalaxyPosition position;
    RandomStream placing;
    ASSERT_TRUE(BuildPlanetModulesAI::FindModulePosition(pPlanet, EntityDefName(type.c_str()), placing, position));
    ASSERT_NE(pPlanet->GetIPlanetPtr()->modules.AddModule(position, nullptr, EntityDefName(type.c_str()), true, true),
              nullptr);
}

// A script of these games, shown at every tick the active player (whose commands the game sends), as a
// player too, and its home planet.
using ModulesScript =
    std::function<void(Game& game, Galaxy& galaxy, int tick, int playerIndex, IPlayer& player, Entity* pPlanet)>;

// A game on the map generated from the seed, played by the script at the active player's home planet.
Harness::Options MakeModulesGameOptions(int seed, const ModulesScript& script)
{
    Harness::Options options{seed, 0, Harness::GalaxyKind::Generated};
    // Only the script's commands change this player's stocks.
    options.isCommanding = false;
    options.script = [script](Game& game, int tick)
    {
        Galaxy& galaxy = game.GetGalaxy();
        const int playerIndex = galaxy.GetPlayerSystem().GetActivePlayerIndex();
        Entity* const pPlanet = FindModulesHomePlanet(galaxy, playerIndex);
        ASSERT_NE(pPlanet, nullptr);
        IPlayer& player = *galaxy.GetPlayerSystem().GetNormalPlayer(playerIndex)->GetIPlayerPtr();
        script(game, galaxy, tick, playerIndex, player, pPlanet);
    };
    return options;
}

struct ModulesSeen
{
    int factoriesAtHomeBefore = -1;
    int factoriesAtHomeAfterOrder = -1;
    int factoriesAtForeignBefore = -1;
    int factoriesAtForeignAfterOrder = -1;
    float creditsBeforeOrder = 0.0f;
    float metalBeforeOrder = 0.0f;
    float creditsAfterOrder = 0.0f;
    float metalAfterOrder = 0.0f;
    int queuedPopulationStages = -1;
    int foreignQueuedPopulationStages = -1;
    float constructionAtScuttle = -1.0f;
    float creditsBeforeScuttleEnds = 0.0f;
    float metalBeforeScuttleEnds = 0.0f;
    float creditRefund = -1.0f;
    float metalRefund = -1.0f;
    int scuttleEndTick = -1;
    bool isForeignPlanetScuttled = false;
    int factoryID = -1;
    float creditsBeforeUpgrade = 0.0f;
    float metalBeforeUpgrade = 0.0f;
    float crystalBeforeUpgrade = 0.0f;
    Price upgradeCost;
    int upgradeStage = -1;
};

Harness::Options MakeModulesOptions(ModulesSeen& seen)
{
    const ModulesScript script =
        [&seen](Game& game, Galaxy& galaxy, int tick, int playerIndex, IPlayer& player, Entity* pPlanet)
    {
        const int otherIndex = playerIndex == 0 ? 1 : 0;
        Entity* const pForeign = FindModulesHomePlanet(galaxy, otherIndex);
        ASSERT_NE(pForeign, nullptr);
        const std::wstring factory = RaceModuleType(galaxy, playerIndex, L"FrigateFactory");
        const std::wstring foreignFactory = RaceModuleType(galaxy, otherIndex, L"FrigateFactory");
        const auto credits = [&player] { return player.GetResourceAmount(ResourceType::Credits); };
        const auto metal = [&player] { return player.GetResourceAmount(ResourceType::Metal); };
        const auto queuedPopulation = [](Entity& planet)
        {
            return planet.GetIPlanetPtr()
                ->GetPlanetUpgrade()
                .GetPath(PlanetUpgradePathType::Population)
                ->GetQueuedStageCount(UISimulationContext::Simulation);
        };
        if (tick == MODULES_MONEY_TICK)
        {
            // Room to pay for everything: the player's own income is too slow for the test.
            player.AddResource(ResourceType::Credits, 5000.0f, ResourceChangeContext::GainedFromQuest);
            player.AddResource(ResourceType::Metal, 5000.0f, ResourceChangeContext::GainedFromQuest);
            player.AddResource(ResourceType::Crystal, 5000.0f, ResourceChangeContext::GainedFromQuest);
        }
        if (tick == MODULES_ORDER_TICK)
        {
            seen.factoriesAtHomeBefore = CountModulesOfType(*pPlanet, factory);
            seen.factoriesAtForeignBefore = CountModulesOfType(*pForeign, foreignFactory);
            seen.creditsBeforeOrder = credits();
            seen.metalBeforeOrder = metal();
            AddRemovePlanetModuleCommand build;
            build.planetID = pPlanet->GetEntityID();
            build.pos = pPlanet->GetISpatialPtr()->GetSpatialPosition();
            build.moduleType = factory.c_str();
            build.count = 1;
            build.assignPositions = true;
            game.GetCommandSystem().SendCommand(build);
            // Forged: a module at another player's planet, which that player would pay for.
            AddRemovePlanetModuleCommand forgedBuild;
            forgedBuild.planetID = pForeign->GetEntityID();
            forgedBuild.pos = pForeign->GetISpatialPtr()->GetSpatialPosition();
            forgedBuild.moduleType = foreignFactory.c_str();
            forgedBuild.count = 1;
            forgedBuild.assignPositions = true;
            game.GetCommandSystem().SendCommand(forgedBuild);
            ChangePlanetUpgradeQueuedLevelCommand forgedUpgrade;
            forgedUpgrade.planetID = pForeign->GetEntityID();
            forgedUpgrade.pathType = PlanetUpgradePathType::Population;
            forgedUpgrade.doIncrease = true;
            game.GetCommandSystem().SendCommand(forgedUpgrade);
            // Forged: the other player's home planet scuttled by this one.
            ToggleScuttleCapitalShipCommand forgedScuttle;
            forgedScuttle.entityID = pForeign->GetEntityID();
            game.GetCommandSystem().SendCommand(forgedScuttle);
        }
        if (tick == MODULES_UPGRADE_TICK)
        {
            seen.creditsBeforeUpgrade = credits();
            seen.metalBeforeUpgrade = metal();
            seen.crystalBeforeUpgrade = player.GetResourceAmount(ResourceType::Crystal);
            seen.upgradeStage = pPlanet->GetIPlanetPtr()
                                    ->GetPlanetUpgrade()
                                    .GetPath(PlanetUpgradePathType::Population)
                                    ->GetCurrentStage();
            ChangePlanetUpgradeQueuedLevelCommand upgrade;
            upgrade.planetID = pPlanet->GetEntityID();
            upgrade.pathType = PlanetUpgradePathType::Population;
            upgrade.doIncrease = true;
            game.GetCommandSystem().SendCommand(upgrade);
        }
        if (tick == MODULES_UPGRADE_TICK + 50)
        {
            seen.upgradeCost = Price(seen.creditsBeforeUpgrade - credits(), seen.metalBeforeUpgrade - metal(),
                                     seen.crystalBeforeUpgrade - player.GetResourceAmount(ResourceType::Crystal));
            seen.queuedPopulationStages = queuedPopulation(*pPlanet);
        }
        if (tick == MODULES_ORDER_TICK + 50)
        {
            Entity* pFactory = nullptr;
            seen.factoriesAtHomeAfterOrder = CountModulesOfType(*pPlanet, factory, &pFactory);
            seen.factoriesAtForeignAfterOrder = CountModulesOfType(*pForeign, foreignFactory);
            seen.creditsAfterOrder = credits();
            seen.metalAfterOrder = metal();
            seen.foreignQueuedPopulationStages = queuedPopulation(*pForeign);
            seen.isForeignPlanetScuttled = pForeign->GetIScuttlePtr()->IsScuttled();
        }
        if (tick == MODULES_SCUTTLE_TICK)
        {
            Entity* pFactory = nullptr;
            CountModulesOfType(*pPlanet, factory, &pFactory);
            ASSERT_NE(pFactory, nullptr);
            seen.factoryID = pFactory->GetEntityID();
            seen.constructionAtScuttle = pFactory->GetIBuildOverTimePtr()->GetSimulationConstructionPerc();
            AddRemovePlanetModuleCommand scuttle;
            scuttle.removeEntityIds.PushBack(seen.factoryID);
            game.GetCommandSystem().SendCommand(scuttle);
        }
        Entity* const pFactory = seen.factoryID != -1 ? galaxy.GetEntityByID(seen.factoryID) : nullptr;
        if (tick > MODULES_SCUTTLE_TICK && seen.scuttleEndTick == -1)
        {
            if (pFactory == nullptr || IDamage::IsEntityDead(pFactory))
            {
                seen.scuttleEndTick = tick;
                seen.creditRefund = credits() - seen.creditsBeforeScuttleEnds;
                seen.metalRefund = metal() - seen.metalBeforeScuttleEnds;
            }
            seen.creditsBeforeScuttleEnds = credits();
            seen.metalBeforeScuttleEnds = metal();
        }
    };
    return MakeModulesGameOptions(4711, script);
}

// The game of the options played three ways: a first run saved at the save tick, a second run, and
// the save continued. The second and the continued game agree with the first on every tick; the
// first run's view is handed back, and the continued one's.
template <typename Seen>
void ExpectAlikeInEveryRun(Harness::Options (*makeOptions)(Seen&), int tickCount, int saveTick, const wchar_t* saveName,
                           Seen& first, Seen& continued)
{
    CheckSums firstSums;
    {
        Harness harness(makeOptions(first));
        firstSums = harness.RunNewGame(tickCount, saveTick, saveName);
    }
    Seen second;
    CheckSums secondSums;
    {
        Harness again(makeOptions(second));
        secondSums = again.RunNewGame(tickCount);
    }
    EXPECT_EQ(FirstDifference(firstSums, secondSums), -1);
    CheckSums continuedSums;
    {
        Harness loaded(makeOptions(continued));
        continuedSums = loaded.ContinueSavedGame(saveName, tickCount);
    }
    ASSERT_EQ(continuedSums.size(), static_cast<size_t>(tickCount - saveTick));
    EXPECT_EQ(FirstDifference(CheckSums(firstSums.begin() + saveTick, firstSums.end()), continuedSums), -1);
}

// A module and a planet upgrade ordered by command are paid and started at the sender's own planet
// only; the module scuttled by command while still building dies at the next module step and
// refunds its unbuilt part in full and its built part at the salvage rate. Forged orders for the
// other player's planet change nothing. Two runs agree on every tick, and so does the game saved in
// the middle of the build and continued.
TEST(GameModulesTest, AModuleBuiltAndScuttledByCommandIsPaidAndRefundedAlikeInEveryRun)
{
    ModulesSeen first;
    ModulesSeen continued;
    ExpectAlikeInEveryRun(&MakeModulesOptions, MODULES_TICK_COUNT, MODULES_SAVE_TICK, L"Modules", first, continued);
    EXPECT_EQ(first.factoriesAtHomeAfterOrder, first.factoriesAtHomeBefore + 1);
    EXPECT_EQ(first.factoriesAtForeignAfterOrder, first.factoriesAtForeignBefore) << "a forged build is dropped";
    EXPECT_EQ(first.queuedPopulationStages, 1);
    EXPECT_EQ(first.foreignQueuedPopulationStages, 0) << "a forged upgrade is dropped";
    EXPECT_FALSE(first.isForeignPlanetScuttled) << "a forged scuttle is dropped";
    // The frigate factory's base price, and the home planet's second population stage.
    EXPECT_FLOAT_EQ(first.creditsBeforeOrder - first.creditsAfterOrder, 500.0f);
    EXPECT_FLOAT_EQ(first.metalBeforeOrder - first.metalAfterOrder, 132.0f);
    EXPECT_EQ(first.upgradeStage, 1);
    EXPECT_FLOAT_EQ(first.upgradeCost.credits, 650.0f);
    EXPECT_FLOAT_EQ(first.upgradeCost.metal, 162.5f);
    EXPECT_FLOAT_EQ(first.upgradeCost.crystal, 65.0f);
    // No constructor has worked on it: nothing is built, so everything comes back, and an unfinished
    // module takes no time to scuttle: it goes at the next module step (tick 1050), seen before 1051.
    EXPECT_FLOAT_EQ(first.constructionAtScuttle, 0.0f);
    EXPECT_EQ(first.scuttleEndTick, 1051);
    EXPECT_FLOAT_EQ(first.creditRefund, 500.0f);
    EXPECT_FLOAT_EQ(first.metalRefund, 132.0f);

    EXPECT_EQ(continued.scuttleEndTick, first.scuttleEndTick);
}

struct ConstructorSeen
{
    int moduleID = -1;
    int firstConstructorTick = -1;
    int constructorID = -1;
    bool isConstructorOfItsRole = false;
    int constructionStartTick = -1;
    int finishedTick = -1;
    float constructionAtSave = -1.0f;
    int constructorsAtEnd = -1;
    bool isConstructorBuildingAtEnd = true;
};

// The gun platform is ordered at tick 10. The home planet's first constructor leaves its ship builder
// at the first module step past 45 s (tick 4550), somewhere in the well, flies to the platform (about
// 20 s) and builds it over its 40 s; the save falls in the middle of the work.
constexpr int CONSTRUCTOR_ORDER_TICK = 10;
constexpr int CONSTRUCTOR_SAVE_TICK = 9000;
constexpr int CONSTRUCTOR_TICK_COUNT = 12100;

Harness::Options MakeConstructorOptions(ConstructorSeen& seen)
{
    const ModulesScript script =
        [&seen](Game& game, Galaxy& galaxy, int tick, int playerIndex, IPlayer& player, Entity* pPlanet)
    {
        const std::wstring platform = RaceModuleType(galaxy, playerIndex, L"GunPlatform");
        const PlanetModules& modules = pPlanet->GetIPlanetPtr()->modules;
        if (tick == 1)
        {
            player.AddResource(ResourceType::Credits, 5000.0f, ResourceChangeContext::GainedFromQuest);
        }
        if (tick == CONSTRUCTOR_ORDER_TICK)
        {
            AddRemovePlanetModuleCommand build;
            build.planetID = pPlanet->GetEntityID();
            build.pos = pPlanet->GetISpatialPtr()->GetSpatialPosition();
            build.moduleType = platform.c_str();
            build.count = 1;
            build.assignPositions = true;
            game.GetCommandSystem().SendCommand(build);
        }
        if (seen.moduleID == -1 && tick >= CONSTRUCTOR_ORDER_TICK + 50)
        {
            // Here too in a continued game, which starts after the order.
            Entity* pModule = nullptr;
            ASSERT_EQ(CountModulesOfType(*pPlanet, platform, &pModule), 1);
            seen.moduleID = pModule->GetEntityID();
        }
        Entity* const pModule = seen.moduleID != -1 ? galaxy.GetEntityByID(seen.moduleID) : nullptr;
        if (pModule == nullptr)
        {
            return;
        }
        const IBuildOverTime& build = *pModule->GetIBuildOverTimePtr();
        if (seen.firstConstructorTick == -1 && modules.GetModuleConstructorCount() > 0)
        {
            Entity* const pConstructor = *modules.GetModuleConstructors().Begin();
            seen.firstConstructorTick = tick;
            seen.constructorID = pConstructor->GetEntityID();
            seen.isConstructorOfItsRole = IModuleConstructor::IsEntityModuleConstructor(pConstructor) &&
                                          pConstructor->GetIModuleConstructorPtr()->GetPlanet() == pPlanet;
        }
        if (seen.constructionStartTick == -1 && build.GetSimulationConstructionPerc() > 0.0f)
        {
            seen.constructionStartTick = tick;
        }
        if (seen.finishedTick == -1 && build.IsConstructionFinished())
        {
            seen.finishedTick = tick;
        }
        if (tick == CONSTRUCTOR_SAVE_TICK)
        {
            seen.constructionAtSave = build.GetSimulationConstructionPerc();
        }
        Entity* const pConstructor = seen.constructorID != -1 ? galaxy.GetEntityByID(seen.constructorID) : nullptr;
        seen.constructorsAtEnd = modules.GetModuleConstructorCount();
        seen.isConstructorBuildingAtEnd =
            pConstructor != nullptr && pConstructor->GetIBuffContainerPtr()->GetConstructingBuff() != nullptr;
    };
    return MakeModulesGameOptions(4711, script);
}

// A module ordered by command stands unbuilt until the planet's first module constructor leaves the
// ship builder; the constructor flies to it and builds it over the module's build time to the end,
// then stops working. Two runs agree on every tick, and so does the game saved half way through the
// work and continued.
TEST(GameModulesTest, AModuleOrderedByCommandIsBuiltByTheModuleConstructorAlikeInEveryRun)
{
    ConstructorSeen first;
    ConstructorSeen continued;
    ExpectAlikeInEveryRun(&MakeConstructorOptions, CONSTRUCTOR_TICK_COUNT, CONSTRUCTOR_SAVE_TICK, L"Constructor", first,
                          continued);
    // The module step runs at ticks 50, 100, ...: the first past 45 s launches the constructor.
    EXPECT_EQ(first.firstConstructorTick, 4551);
    EXPECT_TRUE(first.isConstructorOfItsRole);
    EXPECT_GT(first.constructionStartTick, first.firstConstructorTick);
    EXPECT_GT(first.constructionAtSave, 0.0f);
    EXPECT_LT(first.constructionAtSave, 1.0f);
    // 40 s of work at the constructor's rate of 1 while it works alone; the second constructor, out
    // 45 s after the first, may join it for the last part, which only shortens the work.
    ASSERT_NE(first.finishedTick, -1);
    EXPECT_NEAR(first.constructionAtSave * 4000.0f,
                static_cast<float>(CONSTRUCTOR_SAVE_TICK - first.constructionStartTick), 60.0f);
    EXPECT_LE(first.finishedTick - first.constructionStartTick, 4060);
    // The home planet keeps two: the second leaves 45 s after the first.
    EXPECT_EQ(first.constructorsAtEnd, 2);
    EXPECT_FALSE(first.isConstructorBuildingAtEnd);

    EXPECT_EQ(continued.finishedTick, first.finishedTick);
    EXPECT_EQ(continued.constructorsAtEnd, 2);
}

struct ExtractorSeen
{
    std::wstring extractorType;
    int orderStatus = -1;
    int asteroidID = -1;
    int foreignAsteroidID = -1;
    bool isForeignAsteroidTakenAfterOrder = true;
    float creditsPaid = -1.0f;
    float crystalPaid = -1.0f;
    int extractorsBeforeOrder = -1;
    int extractorsAfterOrder = -1;
    int extractorID = -1;
    bool isOnAsteroid = false;
    float distanceToAsteroid = -1.0f;
    float distanceAtEnd = -1.0f;
    int constructionStartTick = -1;
    int finishedTick = -1;
    float constructionAtSave = -1.0f;
    // The player's metal income just before the extractor is finished, a second after, and the
    // extractor's own rate then.
    float incomeBeforeFinish = -1.0f;
    float incomeAfterFinish = -1.0f;
    float extractorRateAfterFinish = -1.0f;
};

// The extractor is ordered at tick 10 on a free metal asteroid of the home planet, by the command
// that the build-extractor action sends. No module constructor is out before tick 4551; on this map
// the work starts at about tick 5800 and takes the extractor's 30 s, to about tick 8800; the save
// falls in the middle of the work.
constexpr int EXTRACTOR_ORDER_TICK = 10;
constexpr int EXTRACTOR_SAVE_TICK = 7300;
constexpr int EXTRACTOR_TICK_COUNT = 10800;

Harness::Options MakeExtractorOptions(ExtractorSeen& seen)
{
    const ModulesScript script =
        [&seen](Game& game, Galaxy& galaxy, int tick, int playerIndex, IPlayer& player, Entity* pPlanet)
    {
        const int otherIndex = playerIndex == 0 ? 1 : 0;
        Entity* const pForeign = FindModulesHomePlanet(galaxy, otherIndex);
        ASSERT_NE(pForeign, nullptr);
        Entity* const pPlayerEntity = galaxy.GetPlayerSystem().GetNormalPlayer(playerIndex);
        if (tick == 1)
        {
            player.AddResource(ResourceType::Credits, 5000.0f, ResourceChangeContext::GainedFromQuest);
            player.AddResource(ResourceType::Crystal, 5000.0f, ResourceChangeContext::GainedFromQuest);
        }
        if (tick == EXTRACTOR_ORDER_TICK)
        {
            Entity* const pAsteroid =
                pPlanet->GetIPlanetPtr()->GetPlanetResources().FindFreeAsteroid(ResourceType::Metal);
            Entity* const pForeignAsteroid =
                pForeign->GetIPlanetPtr()->GetPlanetResources().FindFreeAsteroid(ResourceType::Metal);
            ASSERT_NE(pAsteroid, nullptr);
            ASSERT_NE(pForeignAsteroid, nullptr);
            seen.asteroidID = pAsteroid->GetEntityID();
            // The map may have given the home planet extractors of its own.
            seen.extractorsBeforeOrder = CountModulesOfType(*pPlanet, L"PLANETMODULE_TECHORBITALMETALEXTRACTOR");
            seen.foreignAsteroidID = pForeignAsteroid->GetEntityID();
            // The race's extractor for the asteroid, as the build-extractor action asks for it.
            const EntityDefName type = IResourceAsteroid::GetExtractorType(
                pAsteroid->GetIResourceAsteroidPtr()->GetDefinition(), pPlayerEntity);
            ASSERT_TRUE(type.IsValid());
            seen.extractorType = type.GetText();
            seen.orderStatus =
                pPlanet->GetIPlanetPtr()->modules.GetCanBuildModuleStatus(type, false, false, false, false, pAsteroid);
            const float credits = player.GetResourceAmount(ResourceType::Credits);
            const float crystal = player.GetResourceAmount(ResourceType::Crystal);
            AddRemovePlanetModuleCommand build;
            build.planetID = pPlanet->GetEntityID();
            build.moduleType = type;
            build.count = 1;
            build.assignPositions = false;
            build.resourceAsteroidID = pAsteroid->GetEntityID();
            game.GetCommandSystem().SendCommand(build);
            // Forged: an extractor on the other player's asteroid, which that player would pay for.
            AddRemovePlanetModuleCommand forged;
            forged.planetID = pForeign->GetEntityID();
            forged.moduleType = type;
            forged.count = 1;
            forged.resourceAsteroidID = pForeignAsteroid->GetEntityID();
            game.GetCommandSystem().SendCommand(forged);
            // The price is taken when the command runs; what was paid is seen 50 ticks on.
            seen.creditsPaid = credits;
            seen.crystalPaid = crystal;
        }
        if (tick == EXTRACTOR_ORDER_TICK + 50)
        {
            seen.creditsPaid -= player.GetResourceAmount(ResourceType::Credits);
            seen.crystalPaid -= player.GetResourceAmount(ResourceType::Crystal);
            seen.extractorsAfterOrder = CountModulesOfType(*pPlanet, L"PLANETMODULE_TECHORBITALMETALEXTRACTOR");
            seen.isForeignAsteroidTakenAfterOrder =
                galaxy.GetEntityByID(seen.foreignAsteroidID)->GetIResourceAsteroidPtr()->GetExtractor() != nullptr;
        }
        if (seen.extractorID == -1 && tick >= EXTRACTOR_ORDER_TICK + 50)
        {
            // Here too in a continued game, which starts after the order.
            const EntityDefName type =
                player.GetDef().entities.GetPlanetModulesOfRole(PlanetModuleRoleType::METALEXTRACTOR)[0];
            // The ordered extractor is the one still being built; any the map gave are finished.
            Entity* pExtractor = nullptr;
            const EntityList& modules = pPlanet->GetIPlanetPtr()->modules.GetAllModules();
            for (EntityList::ConstIterator i = modules.Begin(); i != modules.End(); ++i)
            {
                if (type == (*i)->GetEntityDef()->GetName() && !(*i)->GetIBuildOverTimePtr()->IsConstructionFinished())
                {
                    ASSERT_EQ(pExtractor, nullptr) << "one extractor is being built";
                    pExtractor = *i;
                }
            }
            ASSERT_NE(pExtractor, nullptr);
            seen.extractorID = pExtractor->GetEntityID();
            const Entity* const pAsteroid = pExtractor->GetIPlanetModulePtr()->GetResourceAsteroid();
            ASSERT_NE(pAsteroid, nullptr);
            seen.asteroidID = pAsteroid->GetEntityID();
            seen.isOnAsteroid = pAsteroid->GetIResourceAsteroidPtr()->GetExtractor() == pExtractor;
            seen.distanceToAsteroid = GalaxyPosition::Difference(ISpatial::GetEntityPosition(pExtractor),
                                                                 ISpatial::GetEntityPosition(pAsteroid))
                                          .GetLength();
        }
        Entity* const pExtractor = seen.extractorID != -1 ? galaxy.GetEntityByID(seen.extractorID) : nullptr;
        if (pExtractor == nullptr)
        {
            return;
        }
        seen.distanceAtEnd =
            GalaxyPosition::Difference(ISpatial::GetEntityPosition(pExtractor),
                                       ISpatial::GetEntityPosition(galaxy.GetEntityByID(seen.asteroidID)))
                .GetLength();
        const IBuildOverTime& build = *pExtractor->GetIBuildOverTimePtr();
        const float income = player.GetTotalIncomeRate(ResourceType::Metal, false);
        if (seen.constructionStartTick == -1 && build.GetSimulationConstructionPerc() > 0.0f)
        {
            seen.constructionStartTick = tick;
        }
        if (tick == EXTRACTOR_SAVE_TICK)
        {
            seen.constructionAtSave = build.GetSimulationConstructionPerc();
        }
        if (!build.IsConstructionFinished())
        {
            seen.incomeBeforeFinish = income;
        }
        else if (seen.finishedTick == -1)
        {
            seen.finishedTick = tick;
        }
        if (seen.finishedTick != -1 && tick == seen.finishedTick + 100)
        {
            seen.incomeAfterFinish = income;
            seen.extractorRateAfterFinish = pExtractor->GetIPlanetModulePtr()->GetExtractionRate();
        }
    };
    Harness::Options options = MakeModulesGameOptions(4711, script);
    // The computer seat stays idle: where the home planet's constructor leaves its ship builder is
    // drawn from the game's random stream, which a computer player's planners draw from too, so its
    // play would move the constructor's flight, and with it the work's start, past the save.
    options.setUp = [](Game& game)
    {
        PlayerSystem& players = game.GetGalaxy().GetPlayerSystem();
        for (int index = 0; index < PlayerSystem::NORMAL_PLAYER_COUNT; ++index)
        {
            Entity* const pPlayer = players.GetNormalPlayer(index);
            if (pPlayer != nullptr && index != players.GetActivePlayerIndex())
            {
                pPlayer->GetIPlayerPtr()->SetPlayerAIControlled(false);
            }
        }
    };
    return options;
}

// A metal extractor ordered by command on a free metal asteroid of the sender's home planet, with the
// type the race's build pages give the asteroid, is paid, stands on the asteroid and is built there
// by the planet's module constructor over its build time. It earns nothing until finished; then the
// player's metal income rises by its extraction rate. A forged order for the other player's asteroid
// changes nothing. Two runs agree on every tick, and so does the game saved in the middle of the
// work and continued.
TEST(GameModulesTest, AnExtractorOrderedByCommandIsBuiltOnItsAsteroidAndRaisesTheIncomeAlikeInEveryRun)
{
    ExtractorSeen first;
    ExtractorSeen continued;
    ExpectAlikeInEveryRun(&MakeExtractorOptions, EXTRACTOR_TICK_COUNT, EXTRACTOR_SAVE_TICK, L"Extractor", first,
                          continued);
    EXPECT_EQ(first.extractorType, L"PLANETMODULE_TECHORBITALMETALEXTRACTOR");
    EXPECT_EQ(first.orderStatus, CanBuildPlanetModuleStatus::CAN_BUILD);
    // The extractor's base price.
    EXPECT_FLOAT_EQ(first.creditsPaid, 300.0f);
    EXPECT_FLOAT_EQ(first.crystalPaid, 40.0f);
    EXPECT_FALSE(first.isForeignAsteroidTakenAfterOrder) << "a forged build is dropped";
    EXPECT_EQ(first.extractorsAfterOrder, first.extractorsBeforeOrder + 1);
    EXPECT_TRUE(first.isOnAsteroid);
    // It stands on the asteroid mesh's "Extractor" point, above the rock's centre.
    EXPECT_GT(first.distanceToAsteroid, 0.0f);
    EXPECT_FLOAT_EQ(first.distanceAtEnd, first.distanceToAsteroid) << "the extractor stays on its asteroid";
    // No work before the first constructor is out (tick 4551); then 30 s of work.
    EXPECT_GT(first.constructionStartTick, 4551);
    EXPECT_GT(first.constructionAtSave, 0.0f);
    EXPECT_LT(first.constructionAtSave, 1.0f);
    ASSERT_NE(first.finishedTick, -1);
    EXPECT_GT(first.finishedTick, EXTRACTOR_SAVE_TICK);
    EXPECT_NEAR(first.constructionAtSave * 3000.0f,
                static_cast<float>(EXTRACTOR_SAVE_TICK - first.constructionStartTick), 60.0f);
    EXPECT_LE(first.finishedTick - first.constructionStartTick, 3060);
    // Unfinished, it earns nothing; finished, the income rises by its rate.
    EXPECT_GT(first.extractorRateAfterFinish, 0.0f);
    EXPECT_NEAR(first.incomeAfterFinish - first.incomeBeforeFinish, first.extractorRateAfterFinish,
                first.extractorRateAfterFinish * 1e-3f);

    EXPECT_EQ(continued.finishedTick, first.finishedTick);
    EXPECT_FLOAT_EQ(continued.incomeAfterFinish, first.incomeAfterFinish);
}

struct RefinerySeen
{
    int extractorsLinked = -1;
    int refineryCountOnAsteroid = -1;
    int firstShipTick = -1;
    int shipsAtEnd = -1;
    // The states every refinery ship has been seen in, one bit each.
    int statesSeen = 0;
    float refinedMetal = -1.0f;
    float incomeWithOneShip = -1.0f;
    float incomeAtEnd = -1.0f;
    // The first ship the script meets, and the states it has been seen in, one bit each from Invalid.
    int firstShipID = -1;
    int firstShipStatesSeen = 0;
    // The first ship's run: the state it was in at the last tick, the tick it turned for home from
    // its pickup, the tick it was back home, and the owner's refinery income then.
    int firstShipState = CargoShipState::Invalid;
    int firstShipPickedUpTick = -1;
    int firstShipHomeTick = -1;
    float incomeWhenHome = -1.0f;
    // The refinery's income as counted at its own planet, at a planet one lane away and at one
    // further off, metal and crystal.
    float metalAtHome = -1.0f;
    float crystalAtHome = -1.0f;
    float metalOneLaneAway = -1.0f;
    float metalFarAway = -1.0f;
    // How the rest of the game takes the first ship once launched: as linked to the refinery and
    // not to the planet, as a cargo ship, as one that flies through enemy space, as no sensor ship.
    int linkedToRefinery = -1;
    int linkedToPlanet = -1;
    int takenForCargoShip = -1;
    int avoidsEnemyPlanets = -1;
    int isSensorShip = -1;
};

// A filter for the player's own frigates in normal space that must meet the one constraint.
TargetFilter MakeOwnFrigateFilter(TargetConstraintType::Enum constraint)
{
    TargetFilter filter;
    filter.ownerships.PushBack(TargetOwnershipType::Player);
    filter.objects.PushBack(TargetObjectType::Frigate);
    filter.spaces.PushBack(TargetSpaceType::Normal);
    filter.constraints.PushBack(constraint);
    return filter;
}

// A planet joined to the planet by a phase lane, and one that is neither it nor joined to it.
void FindModulesNeighbourPlanets(Galaxy& galaxy, const Entity* pPlanet, Entity*& pNeighbour, Entity*& pFar)
{
    pNeighbour = nullptr;
    pFar = nullptr;
    const EntityList& lanes = pPlanet->GetIOrbitBodyPtr()->GetPhaseLaneConnections();
    for (EntityList::ConstIterator i = lanes.Begin(); i != lanes.End() && pNeighbour == nullptr; ++i)
    {
        Entity* const pOther = (*i)->GetIPlanetConnectionPtr()->GetOtherEndPoint(pPlanet);
        pNeighbour = pOther != nullptr && pOther->GetIPlanetPtr() != nullptr ? pOther : nullptr;
    }
    const EntityList& planets = galaxy.GetEntityListOfType(EntityType::Planet);
    for (EntityList::ConstIterator i = planets.Begin(); i != planets.End() && pFar == nullptr; ++i)
    {
        bool isJoined = *i == pPlanet;
        for (EntityList::ConstIterator lane = lanes.Begin(); lane != lanes.End(); ++lane)
        {
            isJoined = isJoined || (*lane)->GetIPlanetConnectionPtr()->GetOtherEndPoint(pPlanet) == *i;
        }
        pFar = isJoined ? nullptr : *i;
    }
}

// A finished refinery and a metal extractor stand at the home planet from tick 1; the refinery's
// ships leave one by one, 20 s apart. The first looks for a pickup once 15 s have passed, flies to
// the extractor, far round the planet from the refinery (which stands at the outer edge of its ring,
// toward a neighbour), turns for home at about tick 5700 and is home at about tick 8900. The save
// falls with one ship out.
constexpr int REFINERY_TICK_COUNT = 9500;
constexpr int REFINERY_SAVE_TICK = 1500;
constexpr int REFINERY_ONE_SHIP_TICK = 1000;

// The refinery game on the map generated from the seed.
Harness::Options MakeRefineryOptionsForSeed(RefinerySeen& seen, int seed)
{
    const ModulesScript script =
        [&seen](Game&, Galaxy& galaxy, int tick, int playerIndex, IPlayer& player, Entity* pPlanet)
    {
        const std::wstring refineryType = RaceModuleType(galaxy, playerIndex, L"Refinery");
        PlanetModules& modules = pPlanet->GetIPlanetPtr()->modules;
        if (tick == 1)
        {
            PlaceFinishedModule(pPlanet, refineryType);
            Entity* const pAsteroid =
                pPlanet->GetIPlanetPtr()->GetPlanetResources().FindFreeAsteroid(ResourceType::Metal);
            ASSERT_NE(pAsteroid, nullptr);
            ASSERT_NE(modules.AddModule(ISpatial::GetEntityBasis(pAsteroid).position, pAsteroid,
                                        EntityDefName(L"PLANETMODULE_TECHORBITALMETALEXTRACTOR"), true, true),
                      nullptr);
        }
        Entity* pRefinery = nullptr;
        CountModulesOfType(*pPlanet, refineryType, &pRefinery);
        if (pRefinery == nullptr)
        {
            return;
        }
        const IRefinery& refinery = *pRefinery->GetIRefineryPtr();
        const EntityList& ships = refinery.GetCargoShipController().GetCargoShips();
        if (tick == 200)
        {
            seen.extractorsLinked = refinery.GetResourceExtractors().Size();
            if (seen.extractorsLinked > 0)
            {
                const Entity* const pExtractor = *refinery.GetResourceExtractors().Begin();
                const Entity* const pAsteroid = pExtractor->GetIPlanetModulePtr()->GetResourceAsteroid();
                seen.refineryCountOnAsteroid = pAsteroid->GetIResourceAsteroidPtr()->GetRefineryCount();
            }
            seen.refinedMetal = refinery.GetRefinedAmount(ResourceType::Metal);
        }
        if (seen.firstShipTick == -1 && ships.Size() > 0)
        {
            seen.firstShipTick = tick;
            Entity* const pShip = *ships.Begin();
            Entity* const pPlayer = galaxy.GetPlayerSystem().GetNormalPlayer(playerIndex);
            const TargetFilter linked = MakeOwnFrigateFilter(TargetConstraintType::LinkedCargoShip);
            const TargetFilter cargo = MakeOwnFrigateFilter(TargetConstraintType::IsCargoShip);
            seen.linkedToRefinery =
                linked.IsValidTarget(pShip, pRefinery, pPlayer, nullptr, false, false, TargetRangeInfo());
            seen.linkedToPlanet =
                linked.IsValidTarget(pShip, pPlanet, pPlayer, nullptr, false, false, TargetRangeInfo());
            seen.takenForCargoShip =
                cargo.IsValidTarget(pShip, pRefinery, pPlayer, nullptr, false, false, TargetRangeInfo());
            seen.avoidsEnemyPlanets = IMove::ShouldAvoidEnemyPlanets(pShip);
            const Entity* const pParent = IChild::GetEntityParent(pShip);
            if (pParent != nullptr && pParent->GetIParentPtr() != nullptr)
            {
                seen.isSensorShip = pParent->GetIParentPtr()->GetSensorShips().Contains(pShip);
            }
        }
        for (EntityList::ConstIterator i = ships.Begin(); i != ships.End(); ++i)
        {
            const int state = (*i)->GetICargoShipPtr()->GetCargoShipState();
            seen.statesSeen |= state >= 0 ? 1 << state : 0;
            if (seen.firstShipID == -1)
            {
                seen.firstShipID = (*i)->GetEntityID();
            }
            if ((*i)->GetEntityID() == seen.firstShipID)
            {
                seen.firstShipStatesSeen |= 1 << (state - CargoShipState::Invalid);
                if (seen.firstShipState == CargoShipState::Pickup && state == CargoShipState::FindDropoffModule &&
                    seen.firstShipPickedUpTick == -1)
                {
                    seen.firstShipPickedUpTick = tick;
                }
                if (seen.firstShipState == CargoShipState::Dropoff && state == CargoShipState::FindPickupModule &&
                    seen.firstShipHomeTick == -1)
                {
                    seen.firstShipHomeTick = tick;
                    seen.incomeWhenHome = player.GetRefineryIncomeRate(ResourceType::Metal, false);
                }
                seen.firstShipState = state;
            }
        }
        if (tick == REFINERY_ONE_SHIP_TICK)
        {
            seen.incomeWithOneShip = player.GetRefineryIncomeRate(ResourceType::Metal, false);
        }
        seen.shipsAtEnd = ships.Size();
        seen.incomeAtEnd = player.GetRefineryIncomeRate(ResourceType::Metal, false);
        Entity* pNeighbour = nullptr;
        Entity* pFar = nullptr;
        FindModulesNeighbourPlanets(galaxy, pPlanet, pNeighbour, pFar);
        ASSERT_NE(pNeighbour, nullptr);
        ASSERT_NE(pFar, nullptr);
        seen.metalAtHome = player.GetRefineryIncomeAtPlanet(*pPlanet, ResourceType::Metal);
        seen.crystalAtHome = player.GetRefineryIncomeAtPlanet(*pPlanet, ResourceType::Crystal);
        seen.metalOneLaneAway = player.GetRefineryIncomeAtPlanet(*pNeighbour, ResourceType::Metal);
        seen.metalFarAway = player.GetRefineryIncomeAtPlanet(*pFar, ResourceType::Metal);
    };
    return MakeModulesGameOptions(seed, script);
}

Harness::Options MakeRefineryOptions(RefinerySeen& seen)
{
    return MakeRefineryOptionsForSeed(seen, 1);
}

// A refinery serves the extractor on its planet's asteroid: the link is made by the owner's economy,
// its ships leave one by one and run between the extractor and the refinery, and the metal it earns
// grows with the share of its ships alive. Two runs agree on every tick, and so does the game saved
// with one ship out and continued.
TEST(GameModulesTest, ARefinerysShipsRunBetweenExtractorAndRefineryAndEarnByTheirShareAlikeInEveryRun)
{
    RefinerySeen first;
    RefinerySeen continued;
    ExpectAlikeInEveryRun(&MakeRefineryOptions, REFINERY_TICK_COUNT, REFINERY_SAVE_TICK, L"Refinery", first, continued);
    EXPECT_EQ(first.extractorsLinked, 1);
    EXPECT_EQ(first.refineryCountOnAsteroid, 1);
    EXPECT_GT(first.refinedMetal, 0.0f);
    EXPECT_EQ(first.firstShipTick, 51);
    EXPECT_EQ(first.statesSeen, 0xF) << "every state of the run, up to the flight home";
    EXPECT_EQ(first.shipsAtEnd, 3);
    EXPECT_FLOAT_EQ(first.incomeWithOneShip, first.refinedMetal / 3.0f);
    EXPECT_FLOAT_EQ(first.incomeAtEnd, first.refinedMetal);
    // The planet's card counts the refinery at its planet and one lane away, for metal only.
    EXPECT_FLOAT_EQ(first.metalAtHome, first.incomeAtEnd);
    EXPECT_FLOAT_EQ(first.metalOneLaneAway, first.incomeAtEnd);
    EXPECT_EQ(first.crystalAtHome, 0.0f);
    EXPECT_EQ(first.metalFarAway, 0.0f);
    EXPECT_EQ(first.linkedToRefinery, 1);
    EXPECT_EQ(first.linkedToPlanet, 0);
    EXPECT_EQ(first.takenForCargoShip, 1);
    EXPECT_EQ(first.avoidsEnemyPlanets, 0);
    EXPECT_EQ(first.isSensorShip, 0);

    EXPECT_EQ(continued.shipsAtEnd, first.shipsAtEnd);
    EXPECT_FLOAT_EQ(continued.incomeAtEnd, first.incomeAtEnd);
}

// On every map the refinery's first ship runs its whole trip, though the extractor and the
// refinery are carried round the planet by the orbit and the ship may have to catch them up from
// behind: it turns for home at the extractor and comes back to the refinery, which earns by then.
TEST(GameModulesTest, ARefinerysFirstShipComesHomeFromItsPickupOnEveryMap)
{
    // The first search comes 15 s after the ship leaves (tick 51); the pickup is made by tick 5000
    // and the ship is home within the ticks below on these maps, where the extractor's asteroid may lie
    // far round the planet from the refinery, which the ship then chases along its orbit and meets at
    // its hull.
    constexpr int TRIP_TICK_COUNT = 14000;
    for (const int seed : {1, 4711, 4712, 4713, 99})
    {
        SCOPED_TRACE(seed);
        RefinerySeen seen;
        Harness::Options options = MakeRefineryOptionsForSeed(seen, seed);
        // Only the trip is looked at, no run is compared: the game keeps its own checksum settings
        // instead of summing the whole galaxy on every tick.
        options.isSummedEveryTick = false;
        Harness harness(options);
        harness.RunNewGame(TRIP_TICK_COUNT);
        ASSERT_EQ(seen.firstShipTick, 51);
        EXPECT_GT(seen.firstShipPickedUpTick, 1551);
        EXPECT_GT(seen.firstShipHomeTick, seen.firstShipPickedUpTick) << seen.firstShipHomeTick;
        EXPECT_GT(seen.incomeWhenHome, 0.0f);
    }
}

// A refinery ship saved with no place in its run (state -1, as no running game writes) takes its run
// up again once loaded, from a pickup search to the flight home, instead of idling for good.
TEST(GameModulesTest, ARefineryShipLoadedWithNoPlaceInItsRunTakesItUpAgain)
{
    RefinerySeen first;
    {
        Harness harness(MakeRefineryOptions(first));
        harness.RunNewGame(REFINERY_SAVE_TICK, REFINERY_SAVE_TICK, L"CargoWithoutState");
    }
    const std::string path =
        Testing::ToNarrow(
            Directories::GetDirectoryPath(GameSaveType::GetDirectoryEntry(GameSaveType::SavedSinglePlayer)).GetText()) +
        "/CargoWithoutState" + Testing::ToNarrow(GameSaveType::GetExtension(GameSaveType::SavedSinglePlayer));
    std::string save;
    {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        save = bytes.str();
    }
    // The cargo block: its state line stands right before the pickup link.
    const std::regex cargoState("state [0-9]+(\\r?\\n[ \\t]*pickupModule)");
    ASSERT_TRUE(std::regex_search(save, cargoState));
    std::ofstream(path, std::ios::binary) << std::regex_replace(save, cargoState, "state -1$1");

    RefinerySeen continued;
    Harness loaded(MakeRefineryOptions(continued));
    CheckSums sums;
    {
        // The changed state no longer matches the saved checksum, which the load reports.
        Testing::ExpectedReports mismatch;
        sums = loaded.ContinueSavedGame(L"CargoWithoutState", REFINERY_TICK_COUNT);
    }
    ASSERT_FALSE(sums.empty());
    ASSERT_EQ(continued.firstShipID, first.firstShipID);
    constexpr int INVALID_BIT = 1;
    constexpr int PICKUP_BIT = 1 << (CargoShipState::Pickup + 1);
    constexpr int DROPOFF_BIT = 1 << (CargoShipState::Dropoff + 1);
    EXPECT_EQ(continued.firstShipStatesSeen & (INVALID_BIT | PICKUP_BIT | DROPOFF_BIT),
              INVALID_BIT | PICKUP_BIT | DROPOFF_BIT);
}

struct TradeSeen
{
    float creditsBeforeBuy = 0.0f;
    float creditsAfterBuy = 0.0f;
    float metalBeforeBuy = 0.0f;
    float metalAfterBuy = 0.0f;
    float metalShiftAfterBuy = -1.0f;
    int cargoShipsAtEnd = -1;
    float tradeIncomeAtEnd = -1.0f;
    float tradeIncomeWithOneShip = -1.0f;
    int firstCargoTick = -1;
    float otherCreditsBeforeBuy = 0.0f;
    float otherCreditsChange = -1.0f;
    // The trade income counted at the port's planet, at the star that holds it and at a planet one
    // lane away.
    float incomeAtPlanet = -1.0f;
    float incomeAtStar = -1.0f;
    float incomeAtNeighbour = -1.0f;
};

// The trade port is finished at tick 1 with the money to trade; the market order goes out at tick
// 10; the port's first cargo ship leaves at the first module step that finds it (tick 50), the next
// 20 s later (tick 2050). The save falls between the two.
constexpr int TRADE_TICK_COUNT = 2600;
constexpr int TRADE_SAVE_TICK = 1200;
constexpr int TRADE_ONE_SHIP_TICK = 1500;

Harness::Options MakeTradeOptions(TradeSeen& seen)
{
    const ModulesScript script =
        [&seen](Game& game, Galaxy& galaxy, int tick, int playerIndex, IPlayer& player, Entity* pPlanet)
    {
        const std::wstring port = RaceModuleType(galaxy, playerIndex, L"Trade");
        if (tick == 1)
        {
            PlaceFinishedModule(pPlanet, port);
            player.AddResource(ResourceType::Credits, 5000.0f, ResourceChangeContext::GainedFromQuest);
        }
        if (tick == 10)
        {
            seen.creditsBeforeBuy = player.GetResourceAmount(ResourceType::Credits);
            seen.metalBeforeBuy = player.GetResourceAmount(ResourceType::Metal);
            ChangeMarketCommand buy;
            buy.action = ChangeMarketAction::Buy;
            buy.playerIndex = playerIndex;
            buy.resource = ResourceType::Metal;
            buy.value = 100.0f;
            game.GetCommandSystem().SendCommand(buy);
            // Forged: this player buys with another's money.
            ChangeMarketCommand forged;
            forged.action = ChangeMarketAction::Buy;
            forged.playerIndex = playerIndex == 0 ? 1 : 0;
            forged.resource = ResourceType::Metal;
            forged.value = 100.0f;
            game.GetCommandSystem().SendCommand(forged);
            seen.otherCreditsBeforeBuy = galaxy.GetPlayerSystem()
                                             .GetNormalPlayer(forged.playerIndex)
                                             ->GetIPlayerPtr()
                                             ->GetResourceAmount(ResourceType::Credits);
        }
        if (tick == 60)
        {
            seen.creditsAfterBuy = player.GetResourceAmount(ResourceType::Credits);
            seen.metalAfterBuy = player.GetResourceAmount(ResourceType::Metal);
            seen.metalShiftAfterBuy = galaxy.GetMarket().GetShift(ResourceType::Metal);
            seen.otherCreditsChange = galaxy.GetPlayerSystem()
                                          .GetNormalPlayer(playerIndex == 0 ? 1 : 0)
                                          ->GetIPlayerPtr()
                                          ->GetResourceAmount(ResourceType::Credits) -
                                      seen.otherCreditsBeforeBuy;
        }
        Entity* pPort = nullptr;
        CountModulesOfType(*pPlanet, port, &pPort);
        if (pPort == nullptr)
        {
            return;
        }
        const ITradePort& tradePort = *pPort->GetITradePortPtr();
        const int cargoShips = tradePort.GetCargoShipController().GetCargoShips().Size();
        if (seen.firstCargoTick == -1 && cargoShips > 0)
        {
            seen.firstCargoTick = tick;
        }
        if (tick == TRADE_ONE_SHIP_TICK)
        {
            seen.tradeIncomeWithOneShip = player.GetTradeNetworkIncomeRate(false);
        }
        seen.cargoShipsAtEnd = cargoShips;
        seen.tradeIncomeAtEnd = player.GetTradeNetworkIncomeRate(false);
        Entity* pNeighbour = nullptr;
        Entity* pFar = nullptr;
        FindModulesNeighbourPlanets(galaxy, pPlanet, pNeighbour, pFar);
        Entity* const pStar = IChild::GetEntityStar(pPlanet);
        ASSERT_NE(pNeighbour, nullptr);
        ASSERT_NE(pStar, nullptr);
        seen.incomeAtPlanet = player.GetTradeIncomeAtOrbitBody(*pPlanet);
        seen.incomeAtStar = player.GetTradeIncomeAtOrbitBody(*pStar);
        seen.incomeAtNeighbour = player.GetTradeIncomeAtOrbitBody(*pNeighbour);
    };
    return MakeModulesGameOptions(4711, script);
}

// A player trades on the market by command and its trade port sends out its cargo ships one by one,
// each adding to the player's trade income, while a forged purchase with another player's money is
// dropped; two runs agree on every tick, and so does the game saved with one ship out and continued.
TEST(GameModulesTest, ATradePortsCargoShipsEarnTradeIncomeAndMarketOrdersPayAlikeInEveryRun)
{
    TradeSeen first;
    TradeSeen continued;
    ExpectAlikeInEveryRun(&MakeTradeOptions, TRADE_TICK_COUNT, TRADE_SAVE_TICK, L"Trade", first, continued);
    // 100 units bought at a price between 2 + 3 x 0.3 and 2 + 3 x 0.7 a unit, the drift's range; the
    // buy pushes the shift to 1 for the rest of its tick only.
    EXPECT_FLOAT_EQ(first.metalAfterBuy - first.metalBeforeBuy, 100.0f);
    EXPECT_GE(first.creditsBeforeBuy - first.creditsAfterBuy, 290.0f);
    EXPECT_LE(first.creditsBeforeBuy - first.creditsAfterBuy, 410.0f);
    EXPECT_LT(first.metalShiftAfterBuy, 1.0f);
    EXPECT_EQ(first.otherCreditsChange, 0.0f) << "a purchase with another player's money is dropped";
    EXPECT_EQ(first.firstCargoTick, 51);
    // 1.5 credits a second with all four ships out: one of four gives 0.375, two give 0.75.
    EXPECT_FLOAT_EQ(first.tradeIncomeWithOneShip, 0.375f);
    EXPECT_EQ(first.cargoShipsAtEnd, 2);
    EXPECT_FLOAT_EQ(first.tradeIncomeAtEnd, 0.75f);
    // The planet's card counts the port at its planet and at the star around it, nowhere else.
    EXPECT_FLOAT_EQ(first.incomeAtPlanet, 0.75f);
    EXPECT_FLOAT_EQ(first.incomeAtStar, 0.75f);
    EXPECT_EQ(first.incomeAtNeighbour, 0.0f);

    EXPECT_EQ(continued.cargoShipsAtEnd, first.cargoShipsAtEnd);
    EXPECT_FLOAT_EQ(continued.tradeIncomeAtEnd, first.tradeIncomeAtEnd);
}

// A buff that steals a planet's production pays the thief a share of the planet's credit income for
// the time passed, and takes nothing from the planet's owner; a planet that yields nothing gives
// nothing to steal.
TEST(GameModulesTest, AStolenPlanetProductionPaysTheThiefAShareOfThePlanetsIncome)
{
    float income = -1.0f;
    float thiefGain = -1.0f;
    float ownerChange = -1.0f;
    float gainFromUnowned = -1.0f;
    Harness::Options options{4711, 0, Harness::GalaxyKind::Generated};
    options.isCommanding = false;
    options.script = [&](Game& game, int tick)
    {
        if (tick != 5)
        {
            return;
        }
        Galaxy& galaxy = game.GetGalaxy();
        const int ownerIndex = galaxy.GetPlayerSystem().GetActivePlayerIndex();
        const int thiefIndex = ownerIndex == 0 ? 1 : 0;
        Entity* const pPlanet = FindModulesHomePlanet(galaxy, ownerIndex);
        ASSERT_NE(pPlanet, nullptr);
        IPlayer& owner = *galaxy.GetPlayerSystem().GetNormalPlayer(ownerIndex)->GetIPlayerPtr();
        IPlayer& thief = *galaxy.GetPlayerSystem().GetNormalPlayer(thiefIndex)->GetIPlayerPtr();
        PlanetTaxIncomeInfo info;
        pPlanet->GetIPlanetPtr()->GetPlanetResources().GetTaxIncomeInfo(info);
        income = pPlanet->GetIPlanetPtr()->GetPlanetResources().ComputeTaxIncome(info);

        BuffOverTimeAction steal;
        steal.buffOverTimeActionType = BuffOverTimeActionType::StealPlanetProduction;
        steal.stolenPlanetProductionPerc.SetAllLevels(0.25f);
        BuffOverTimeActionParams params;
        params.owner = pPlanet;
        params.firstSpawnerPlayerOwner = thief.GetOwner();
        params.level = 0;
        params.timeStep = 2.0f;
        const float thiefBefore = thief.GetResourceAmount(ResourceType::Credits);
        const float ownerBefore = owner.GetResourceAmount(ResourceType::Credits);
        steal.Execute(params);
        thiefGain = thief.GetResourceAmount(ResourceType::Credits) - thiefBefore;
        ownerChange = owner.GetResourceAmount(ResourceType::Credits) - ownerBefore;

        // A planet nobody lives on yields nothing: an unowned one, emptied of its people (not every
        // map has a world that nobody can live on).
        const EntityList& planets = galaxy.GetEntityListOfType(EntityType::Planet);
        for (EntityList::ConstIterator i = planets.Begin(); i != planets.End(); ++i)
        {
            if (IPlayerOwned::GetEntityPlayerOwnerIndex(*i) < 0)
            {
                (*i)->GetIPlanetPtr()->GetPlanetResources().SetPopulation(0.0f);
                params.owner = *i;
                const float before = thief.GetResourceAmount(ResourceType::Credits);
                steal.Execute(params);
                gainFromUnowned = thief.GetResourceAmount(ResourceType::Credits) - before;
                break;
            }
        }
    };
    Harness harness(options);
    ASSERT_FALSE(harness.RunNewGame(6).empty());
    // The home planet yields 6.6 credits a second: a quarter of it for two seconds is 3.3, less the
    // rounding of a stock in the thousands.
    EXPECT_NEAR(income, 6.6f, 0.0001f);
    EXPECT_NEAR(thiefGain, 3.3f, 0.001f);
    EXPECT_EQ(ownerChange, 0.0f);
    EXPECT_EQ(gainFromUnowned, 0.0f);
}

// A refinery whose links hold an extractor on a home planet asteroid: when the extractor is
// released the refinery forgets it, and the game ends without reporting a fault, though the
// planet unlinks its extractor from the asteroid before the refinery goes.
TEST(GameModulesTest, AGameWhoseRefineryIsLinkedToAnExtractorEndsWithoutAFault)
{
    int extractorsLinked = -1;
    Entity* pExtractor = nullptr;
    bool isReleasedExtractorLinked = true;
    const ModulesScript script = [&extractorsLinked, &pExtractor, &isReleasedExtractorLinked](
                                     Game&, Galaxy& galaxy, int tick, int playerIndex, IPlayer& player, Entity* pPlanet)
    {
        if (tick == 5)
        {
            Entity* const pAsteroid =
                pPlanet->GetIPlanetPtr()->GetPlanetResources().FindFreeAsteroid(ResourceType::Metal);
            ASSERT_NE(pAsteroid, nullptr);
            const EntityDefName type =
                IResourceAsteroid::GetExtractorType(pAsteroid->GetIResourceAsteroidPtr()->GetDefinition(),
                                                    galaxy.GetPlayerSystem().GetNormalPlayer(playerIndex));
            ASSERT_NE(pPlanet->GetIPlanetPtr()->modules.AddModule(GalaxyPosition(), pAsteroid, type, true, true),
                      nullptr);
            PlaceFinishedModule(pPlanet, RaceModuleType(galaxy, playerIndex, L"Refinery"));
        }
        if (tick == 20)
        {
            ASSERT_EQ(player.GetOwnedRefineries().Size(), 1);
            const EntityList& extractors =
                (*player.GetOwnedRefineries().Begin())->GetIRefineryPtr()->GetResourceExtractors();
            extractorsLinked = extractors.Size();
            // The extractor goes: the refinery forgets it in the tick that releases it.
            if (extractorsLinked == 1)
            {
                pExtractor = *extractors.Begin();
                galaxy.ReleaseEntity(pExtractor);
            }
        }
        if (tick == 21)
        {
            ASSERT_EQ(player.GetOwnedRefineries().Size(), 1);
            isReleasedExtractorLinked =
                (*player.GetOwnedRefineries().Begin())->GetIRefineryPtr()->GetResourceExtractors().Contains(pExtractor);
        }
    };
    {
        Harness harness(MakeModulesGameOptions(4711, script));
        harness.RunNewGame(30);
    }
    EXPECT_EQ(extractorsLinked, 1);
    EXPECT_FALSE(isReleasedExtractorLinked);
}

} // namespace
} // namespace Yarv

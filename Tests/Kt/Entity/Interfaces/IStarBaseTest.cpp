#include "Kt/Entity/Interfaces/IStarBase.h"
#include "Engine/DataStructures/UISimulationContext.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Command/Types/ChangeStarBaseUpgradeQueueCommand.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IBuildOverTime.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IStarBaseUpgrade.h"
#include "Kt/Entity/Support/StarBaseLevelRequirements.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Yarv
{
namespace
{

using UpgradeStatus = StarBaseUpgradeCanQueueNextStageStatus::Enum;
using Property = StarBaseUpgradePropertyType::Enum;

// The Halden star base's upgrades, in the order of its definition.
enum HaldenUpgrade
{
    ARMOR,
    SHIELDS,
    WEAPONS,
    LOGISTICS,
    CULTURE,
};

// The shipped galaxy with a Halden constructor of player 0 spent on a finished star base at the
// first star, and the player rich enough for every stage.
class IStarBaseTest : public ::testing::Test
{
public:
    void SetUp() override { StartGame(); }
    void TearDown() override { StopGame(); }

    // A table's cases each start from a new game.
    void Restart()
    {
        StopGame();
        StartGame();
    }

    void StartGame()
    {
        pGame = std::make_unique<Game>();
        Game& game = *pGame;
        game.Setup();
        game.CreateGame();
        Determinism::Harness::SetUpGalaxy(game, Determinism::Harness::GalaxyKind::Shipped, 4711);
        Galaxy& galaxy = game.GetGalaxy();
        Entity& star = **galaxy.GetEntityListOfType(EntityType::Star).Begin();
        Entity* pConstructor = Determinism::Harness::PlaceShip(game, star, L"Frigate_Halden_Constructor", 0,
                                                               Vector3(0.0f, 0.0f, 20000.0f), Vector3(1.0f, 0, 0));
        galaxy.FlushCreatedEntities();
        pStarBase = IStarBase::CreateFromConstructor(*pConstructor, EntityDefName(L"StarBase_Halden"));
        galaxy.FlushCreatedEntities();
        ASSERT_NE(pStarBase, nullptr);
        pStarBase->GetIBuildOverTimePtr()->FinishConstructionAtOnce(0);
        pOwner = galaxy.GetPlayerSystem().GetNormalPlayer(0)->GetIPlayerPtr();
        SetStock(10000.0f, 10000.0f, 10000.0f);
    }

    void StopGame()
    {
        pGame->ReleaseGame(false);
        pGame->Shutdown();
        pGame.reset();
        g_TimeSystem.SetGameTime(0, 0.0);
    }

    IStarBase& StarBase() { return *pStarBase->GetIStarBasePtr(); }
    IStarBaseUpgrade& Upgrade(HaldenUpgrade index) { return *StarBase().GetUpgrade(index)->GetIStarBaseUpgradePtr(); }

    void SetStock(float credits, float metal, float crystal)
    {
        const float amounts[3] = {credits, metal, crystal};
        const ResourceType::Enum types[3] = {ResourceType::Credits, ResourceType::Metal, ResourceType::Crystal};
        for (int i = 0; i < 3; ++i)
        {
            pOwner->AddResource(types[i], amounts[i] - pOwner->GetResourceAmount(types[i]),
                                ResourceChangeContext::GainedFromQuest);
        }
    }

    void Queue(HaldenUpgrade index, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            ASSERT_TRUE(Upgrade(index).QueueNextStage());
        }
    }

    // Star base steps of half a second until the upgrade reaches the stage; false after far too many.
    bool UpdateUntilStage(HaldenUpgrade index, int stage)
    {
        for (int step = 0; step < 1000 && Upgrade(index).GetCurrentStage() < stage; ++step)
        {
            StarBase().Update(0.5f);
        }
        return Upgrade(index).GetCurrentStage() >= stage;
    }

    Determinism::Harness harness{{}};
    std::unique_ptr<Game> pGame;
    Entity* pStarBase = nullptr;
    IPlayer* pOwner = nullptr;
};

// A fresh Halden star base stands with stage 0 of each upgrade. Most figures add up over the
// upgrades (hull: 4000 of the armour and 500 of the logistics); mitigation is the best single value
// (armour 0.1, shields 0.3), not their sum. A queued stage shows only in the projected figures.
TEST_F(IStarBaseTest, PropertiesAddUpOverUpgradesExceptMitigationWhichTakesTheLargest)
{
    struct Case
    {
        Property type;
        float current;
        float projectedWithArmourStage1;
    };
    const Case cases[] = {
        {StarBaseUpgradePropertyType::MaxHullPoints, 4500.0f, 6500.0f},
        {StarBaseUpgradePropertyType::MaxShieldMitigation, 0.3f, 0.3f},
        {StarBaseUpgradePropertyType::MaxShieldPoints, 1000.0f, 1000.0f},
        {StarBaseUpgradePropertyType::WeaponUpgradeLevel, 1.0f, 1.0f},
        {StarBaseUpgradePropertyType::MaxAntiMatterPoints, 100.0f, 100.0f},
        {StarBaseUpgradePropertyType::FrigateBuildRate, 0.0f, 0.0f},
    };
    Queue(ARMOR, 1);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(StarBaseUpgradePropertyType::ToString(c.type));
        EXPECT_FLOAT_EQ(StarBase().GetUpgradePropertyValue(c.type, false), c.current);
        EXPECT_FLOAT_EQ(StarBase().GetUpgradePropertyValue(c.type, true), c.projectedWithArmourStage1);
    }
    // The entity's own figures are the sums.
    EXPECT_FLOAT_EQ(pStarBase->GetIDamagePtr()->GetMaxHullPoints(), 4500.0f);
    EXPECT_FLOAT_EQ(pStarBase->GetIDamagePtr()->GetCurrentHullPoints(), 4500.0f);

    // Raising the shields past the armour's mitigation moves the maximum; a completed armour stage
    // keeps the hull's share (full) of the larger maximum.
    ASSERT_TRUE(UpdateUntilStage(ARMOR, 1));
    Queue(SHIELDS, 2);
    ASSERT_TRUE(UpdateUntilStage(SHIELDS, 2));
    EXPECT_FLOAT_EQ(StarBase().GetUpgradePropertyValue(StarBaseUpgradePropertyType::MaxShieldMitigation, false), 0.5f);
    EXPECT_FLOAT_EQ(pStarBase->GetIDamagePtr()->GetMaxHullPoints(), 6500.0f);
    EXPECT_FLOAT_EQ(pStarBase->GetIDamagePtr()->GetCurrentHullPoints(), 6500.0f);
}

// Stages bought on two upgrades build one at a time: the one bought first (the armour, first in
// list order on a tie) completes before the shields make any progress.
TEST_F(IStarBaseTest, OnlyTheEarliestQueuedUpgradeBuilds)
{
    Queue(ARMOR, 1);
    Queue(SHIELDS, 1);
    ASSERT_TRUE(UpdateUntilStage(ARMOR, 1));
    EXPECT_EQ(Upgrade(SHIELDS).GetCurrentStage(), 0);
    EXPECT_EQ(Upgrade(SHIELDS).GetQueuedStageCount(UISimulationContext::Simulation), 1);
    EXPECT_EQ(Upgrade(ARMOR).GetQueuedStageCount(UISimulationContext::Simulation), 0);
    ASSERT_TRUE(UpdateUntilStage(SHIELDS, 1));
    EXPECT_EQ(StarBase().GetUsedUpgradeLevels(true, UISimulationContext::Simulation), 2);
}

// The can-queue status of the armour upgrade in each situation, checked in the order the rules
// give: upgrade points, last stage done, last stage bought, then the price resource by resource.
TEST_F(IStarBaseTest, CanQueueStatusFollowsPointsLastStageAndPrice)
{
    struct Case
    {
        const char* name;
        void (*arrange)(IStarBaseTest& test);
        UpgradeStatus expected;
    };
    const Case cases[] = {
        {"rich and free", [](IStarBaseTest&) {}, StarBaseUpgradeCanQueueNextStageStatus::CANQUEUE},
        {"no credits", [](IStarBaseTest& t) { t.SetStock(299.0f, 10000.0f, 10000.0f); },
         StarBaseUpgradeCanQueueNextStageStatus::NOTENOUGHCREDITS},
        {"no metal", [](IStarBaseTest& t) { t.SetStock(10000.0f, 119.0f, 10000.0f); },
         StarBaseUpgradeCanQueueNextStageStatus::NOTENOUGHMETAL},
        {"no crystal for stage 2",
         [](IStarBaseTest& t)
         {
             t.Queue(ARMOR, 1);
             t.SetStock(10000.0f, 10000.0f, 39.0f);
         },
         StarBaseUpgradeCanQueueNextStageStatus::NOTENOUGHCRYSTAL},
        {"last stage bought", [](IStarBaseTest& t) { t.Queue(ARMOR, 2); },
         StarBaseUpgradeCanQueueNextStageStatus::LASTSTAGEQUEUED},
        {"last stage built",
         [](IStarBaseTest& t)
         {
             t.Queue(ARMOR, 2);
             t.UpdateUntilStage(ARMOR, 2);
         },
         StarBaseUpgradeCanQueueNextStageStatus::LASTSTAGEUPGRADED},
        // Eight stages in all over the upgrades: the four others at their last stage use them up.
        {"no upgrade points",
         [](IStarBaseTest& t)
         {
             t.Queue(SHIELDS, 2);
             t.Queue(WEAPONS, 2);
             t.Queue(LOGISTICS, 2);
             t.Queue(CULTURE, 2);
         },
         StarBaseUpgradeCanQueueNextStageStatus::NOTENOUGHUPGRADEPOINTS},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Restart();
        c.arrange(*this);
        EXPECT_EQ(Upgrade(ARMOR).GetCanQueueNextStageStatus(false, false, UISimulationContext::Simulation), c.expected);
    }
}

// A stage already bought goes on building when the points are used up, and buying is paid for;
// cancelling a stage not yet started gives the whole price back.
TEST_F(IStarBaseTest, QueueingPaysAndCancellingAnUnstartedStageRefundsAll)
{
    Queue(ARMOR, 1);
    EXPECT_FLOAT_EQ(pOwner->GetResourceAmount(ResourceType::Credits), 9700.0f);
    EXPECT_FLOAT_EQ(pOwner->GetResourceAmount(ResourceType::Metal), 9880.0f);
    Queue(ARMOR, 1);
    ASSERT_TRUE(Upgrade(ARMOR).CancelQueue(0));
    EXPECT_FLOAT_EQ(pOwner->GetResourceAmount(ResourceType::Credits), 9700.0f);
    EXPECT_FLOAT_EQ(pOwner->GetResourceAmount(ResourceType::Crystal), 10000.0f);
    EXPECT_EQ(Upgrade(ARMOR).GetQueuedStageCount(UISimulationContext::Simulation), 1);
}

// The command acts only for its stamped sender on that sender's own star base, and a named entity
// that is no upgrade is ignored.
TEST_F(IStarBaseTest, UpgradeQueueCommandActsOnlyForTheOwnerOfTheStarBase)
{
    struct Case
    {
        const char* name;
        int sender;
        bool isUpgradeNamed;
        int expectedQueued;
        float expectedCredits;
    };
    const Case cases[] = {
        {"owner", 0, true, 1, 9700.0f},
        {"another player", 1, true, 0, 10000.0f},
        {"no sender", -1, true, 0, 10000.0f},
        {"the star base itself named", 0, false, 0, 10000.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Restart();
        ChangeStarBaseUpgradeQueueCommand command;
        command.upgradeEntityID =
            c.isUpgradeNamed ? StarBase().GetUpgrade(ARMOR)->GetEntityID() : pStarBase->GetEntityID();
        command.isIncrease = true;
        command.SetSenderPlayerIndex(c.sender);
        command.Execute(&pGame->GetGalaxy());
        EXPECT_EQ(Upgrade(ARMOR).GetQueuedStageCount(UISimulationContext::Simulation), c.expectedQueued);
        EXPECT_FLOAT_EQ(pOwner->GetResourceAmount(ResourceType::Credits), c.expectedCredits);
    }
    // The owner's decrease cancels what it bought and refunds it.
    ChangeStarBaseUpgradeQueueCommand cancel;
    cancel.upgradeEntityID = StarBase().GetUpgrade(ARMOR)->GetEntityID();
    cancel.SetSenderPlayerIndex(0);
    Queue(ARMOR, 1);
    cancel.Execute(&pGame->GetGalaxy());
    EXPECT_EQ(Upgrade(ARMOR).GetQueuedStageCount(UISimulationContext::Simulation), 0);
    EXPECT_FLOAT_EQ(pOwner->GetResourceAmount(ResourceType::Credits), 10000.0f);
}

// Level requirements of the star base's changing meshes: every listed level must be reached, the
// upgrade value rounded down (the weapon level is 1, the hull 4500).
TEST_F(IStarBaseTest, LevelRequirementsNeedEveryListedLevel)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<Property, int>> requirements;
        bool expected;
    };
    const Case cases[] = {
        {"none", {}, true},
        {"weapon level 1", {{StarBaseUpgradePropertyType::WeaponUpgradeLevel, 1}}, true},
        {"weapon level 2", {{StarBaseUpgradePropertyType::WeaponUpgradeLevel, 2}}, false},
        {"hull and weapons",
         {{StarBaseUpgradePropertyType::MaxHullPoints, 4500}, {StarBaseUpgradePropertyType::WeaponUpgradeLevel, 1}},
         true},
        {"hull too high",
         {{StarBaseUpgradePropertyType::WeaponUpgradeLevel, 1}, {StarBaseUpgradePropertyType::MaxHullPoints, 4501}},
         false},
        {"mitigation rounded down", {{StarBaseUpgradePropertyType::MaxShieldMitigation, 1}}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        StarBaseLevelRequirements requirements;
        for (const auto& [type, level] : c.requirements)
        {
            StarBaseLevelRequirement requirement;
            requirement.upgradePropertyType = type;
            requirement.upgradeLevel = level;
            requirements.requirements.PushBack(requirement);
        }
        EXPECT_EQ(requirements.AreMet(*pStarBase), c.expected);
    }
}

} // namespace
} // namespace Yarv
